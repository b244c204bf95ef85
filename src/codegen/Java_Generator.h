#pragma once

class TLangDefinition;

// The built-in generator of the language "Java": fills the hook slots its language refines.
namespace JavaGenerator {

// Attaches the hooks to the definition named "Java"; nothing when there is none.
void Attach();

} // namespace JavaGenerator
