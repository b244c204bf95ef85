#pragma once

class TLangDefinition;

// The built-in generator of the language "ANSI C": fills the hook slots its language refines.
namespace CGenerator {

// Attaches the hooks to the definition named "ANSI C"; nothing when there is none.
void Attach();

} // namespace CGenerator
