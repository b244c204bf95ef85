#pragma once

// The built-in generator of the language "Python 3". Every section of a Python program comes
// from the template generator; this one only gives the Python highlighter its colours.
namespace PythonGenerator {

// Attaches the hooks to the definition named "Python 3"; nothing when there is none.
void Attach();

// Gives the Python highlighter of the "Python 3" definition the editor colours of the
// settings; nothing when the definition has no highlighter or one of another syntax.
void SetHLighterAttrs();

} // namespace PythonGenerator
