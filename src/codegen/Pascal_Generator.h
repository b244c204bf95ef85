#pragma once

class TLangDefinition;

// The built-in generator of the language "Pascal": fills the hook slots its language refines.
namespace PascalGenerator {

// Attaches the hooks to the definition named "Pascal"; nothing when there is none.
void Attach();

} // namespace PascalGenerator
