#pragma once

#include <QList>

class QAction;
class QsciScintilla;

// The keyboard of the code editor is the one its help window lists: the component's own
// bindings that would answer those keys (or the window's menu keys) with something else are
// taken off, and the listed commands the component lacks are added.
namespace EditorKeys {

void Apply(QsciScintilla *AEditor, const QList<QAction *> &AWindowActions);

} // namespace EditorKeys
