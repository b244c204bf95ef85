#pragma once

class TLangDefinition;

// The built-in generator of the language "TIBASIC": fills the hook slots its language refines.
namespace TiBasicGenerator {

// Attaches the hooks to the definition named "TIBASIC"; nothing when there is none.
void Attach();

} // namespace TiBasicGenerator
