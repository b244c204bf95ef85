#include "editor/EditorKeys.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QShortcut>

#include <functional>
#include <utility>

namespace {

// The component's key for AKey (Qt key and modifiers as one number).
int KeyCode(const QKeySequence &AKey)
{
    return AKey.isEmpty() ? 0 : AKey[0].toCombined();
}

// Takes AKey off whatever command of the component has it.
void Unbind(QsciCommandSet *ACommands, int AKey)
{
    while (QsciCommand *command = ACommands->boundTo(AKey)) {
        if (command->key() == AKey)
            command->setKey(0);
        if (command->alternateKey() == AKey)
            command->setAlternateKey(0);
    }
}

void Bind(QsciCommandSet *ACommands, QsciCommand::Command ACommand, int AKey, int AAlternate)
{
    Unbind(ACommands, AKey);
    if (AAlternate)
        Unbind(ACommands, AAlternate);
    if (QsciCommand *command = ACommands->find(ACommand)) {
        command->setKey(AKey);
        command->setAlternateKey(AAlternate);
    }
}

void AddShortcut(QsciScintilla *AEditor, int AKey, std::function<void()> AHandler)
{
    auto *shortcut = new QShortcut(QKeySequence(AKey), AEditor);
    shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, AEditor, std::move(AHandler));
}

// Moves the rows of the selection (or the caret's row) one indentation level right or left.
void ShiftLines(QsciScintilla *AEditor, bool ARight)
{
    int fromLine = 0, fromIndex = 0, toLine = 0, toIndex = 0;
    if (AEditor->hasSelectedText()) {
        AEditor->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
        // A selection that ends at the start of a row leaves that row alone.
        if (toIndex == 0 && toLine > fromLine)
            --toLine;
    } else {
        AEditor->getCursorPosition(&fromLine, &fromIndex);
        toLine = fromLine;
    }
    AEditor->beginUndoAction();
    for (int line = fromLine; line <= toLine; ++line) {
        if (ARight)
            AEditor->indent(line);
        else
            AEditor->unindent(line);
    }
    AEditor->endUndoAction();
}

// The caret goes to the bracket matching the one after it, else the one before it.
void GoToMatchingBracket(QsciScintilla *AEditor)
{
    const long caret = AEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    for (const long at : {caret, caret - 1}) {
        if (at < 0)
            continue;
        const long match = AEditor->SendScintilla(QsciScintillaBase::SCI_BRACEMATCH, at, 0L);
        if (match >= 0) {
            AEditor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, match);
            return;
        }
    }
}

} // namespace

void EditorKeys::Apply(QsciScintilla *AEditor, const QList<QAction *> &AWindowActions)
{
    QsciCommandSet *commands = AEditor->standardCommands();
    // The window's menu keys (Ctrl+D folding, say) are the menu's, not the component's.
    for (const QAction *action : AWindowActions) {
        for (const QKeySequence &key : action->shortcuts())
            Unbind(commands, KeyCode(key));
    }
    const int ctrl = Qt::CTRL;
    const int shiftCtrl = Qt::SHIFT | Qt::CTRL;
    Bind(commands, QsciCommand::LineDelete, ctrl | Qt::Key_Y, 0);
    Bind(commands, QsciCommand::Redo, shiftCtrl | Qt::Key_Z, 0);
    for (const int key : {shiftCtrl | Qt::Key_I, shiftCtrl | Qt::Key_U})
        Unbind(commands, key);
    AddShortcut(AEditor, shiftCtrl | Qt::Key_I, [AEditor] { ShiftLines(AEditor, true); });
    AddShortcut(AEditor, shiftCtrl | Qt::Key_U, [AEditor] { ShiftLines(AEditor, false); });
    for (const int key : {shiftCtrl | Qt::Key_B, shiftCtrl | Qt::Key_C, shiftCtrl | Qt::Key_L,
                          shiftCtrl | Qt::Key_N})
        Unbind(commands, key);
    AddShortcut(AEditor, shiftCtrl | Qt::Key_B, [AEditor] { GoToMatchingBracket(AEditor); });
    const auto selectionMode = [AEditor](int AMode) {
        return [AEditor, AMode] {
            AEditor->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONMODE, AMode);
        };
    };
    AddShortcut(AEditor, shiftCtrl | Qt::Key_C, selectionMode(QsciScintillaBase::SC_SEL_RECTANGLE));
    AddShortcut(AEditor, shiftCtrl | Qt::Key_L, selectionMode(QsciScintillaBase::SC_SEL_LINES));
    AddShortcut(AEditor, shiftCtrl | Qt::Key_N, selectionMode(QsciScintillaBase::SC_SEL_STREAM));
}
