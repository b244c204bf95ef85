#pragma once

class TLangDefinition;

// The built-in generator of the language "Python 3": fills the hook slots its language refines.
namespace PythonGenerator {

// Attaches the hooks to the definition named "Python 3"; nothing when there is none.
void Attach();

} // namespace PythonGenerator
