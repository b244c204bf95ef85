#pragma once

#include <QByteArray>

class QObject;

// The built-in generator of the language "Python 3". Every section of a Python program comes
// from the template generator; this one only gives the Python highlighter its colours.
namespace PythonGenerator {

// Attaches the hooks to the definition named "Python 3"; nothing when there is none.
void Attach();

// Gives the Python highlighter of the "Python 3" definition the editor colours of the
// settings; nothing when the definition has no highlighter or one of another syntax.
void SetHLighterAttrs();

// Until the code editor's highlighters exist, the colours are kept on the highlighter object:
// one property per token class and side, named by this function ("stringForeground", ...).
QByteArray ColourPropertyName(const char *ATokenClass, bool ABackground);

} // namespace PythonGenerator
