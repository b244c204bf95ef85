#pragma once

#include <QString>

class QObject;

// The syntax colouring of the code editor: one lexer of the component per built-in syntax,
// found by the name a language definition gives, coloured from the editor colour settings.
namespace Highlighters {

// The lexer for a definition's highlighter name ("SynPasSyn1", "SynCppSyn1", "SynJavaSyn1",
// "SynPythonSyn1"), made once as a child of AOwner; none for any other name.
QObject *Find(QObject *AOwner, const QString &AName);
// Colours every style of a lexer from the settings: comments, documentation comments, strings
// and characters, numbers, keywords (bold), identifiers, and the text colour for the rest, all
// over the editor background, in the editor font. Anything that is not a lexer is left alone.
void ApplyColours(QObject *AHighlighter);

} // namespace Highlighters
