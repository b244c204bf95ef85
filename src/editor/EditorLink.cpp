// The infrastructure's side of the link between statements and the code editor.

#include "services/Infrastructure.h"

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "editor/EditorText.h"
#include "editor/Editor_Form.h"
#include "flowchart/Base_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/Settings.h"

#include <QLineEdit>
#include <QTextBlock>

// Fills only what the kind of widget offers: line and column for a memo, the column alone for
// single-line edits. Null or another kind of object leaves the default result.
TCaretXY TInfra::GetCaretPos(QObject *AEdit)
{
    TCaretXY result;
    // A memo whose text is kept out of its document has its caret at the start, as a filled one.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(AEdit)) {
        const QTextCursor cursor = memo->textCursor();
        result.Line = cursor.blockNumber();
        result.Char = cursor.positionInBlock();
    } else if (auto *statement = qobject_cast<TStatement *>(AEdit)) {
        result.Char = statement->cursorPosition();
    } else if (auto *edit = qobject_cast<QLineEdit *>(AEdit)) {
        result.Char = edit->cursorPosition();
    }
    return result;
}

namespace {

// The indentation of ABlock's code when the editor shows its row empty (a generated program
// writes a line of blanks empty): that of its parent's first row, plus what the parent's own
// code puts before ABlock's first line.
QString IndentOfEmptyRow(const TBlock *ABlock, TEditorForm *AEditor)
{
    TBlock *parent = ABlock->ParentBlock();
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (!parent || !lang)
        return {};
    const TCodeRange parentRange = AEditor->SelectCodeRange(parent, false);
    if (parentRange.FirstRow < 0)
        return {};
    TOutputLines lines;
    parent->GenerateCode(lines, lang->Name(), 0);
    QString parentOwn;
    bool parentFound = false;
    for (const TOutputLine &line : lines) {
        if (!parentFound && line.Obj == parent) {
            parentOwn = EditorText::LeadingWhitespace(line.Text);
            parentFound = true;
        }
        if (line.Obj == ABlock) {
            const QString own = EditorText::LeadingWhitespace(line.Text);
            if (!parentFound || !own.startsWith(parentOwn))
                return {};
            return EditorText::LeadingWhitespace(AEditor->RowText(parentRange.FirstRow)) +
                   own.mid(parentOwn.size());
        }
    }
    return {};
}

} // namespace

TChangeLine TInfra::GetChangeLine(QObject *AObject, QObject *AEdit, const QString &ATemplate)
{
    TChangeLine result;
    result.EditCaretXY = GetCaretPos(AEdit);
    TEditorForm *editor = GetCodeEditor();
    if (!AObject || !editor)
        return result;
    result.CodeRange = editor->SelectCodeRange(AObject, false);
    if (result.CodeRange.FirstRow < 0)
        return result;
    QString templateText = ATemplate;
    if (templateText.isEmpty()) {
        if (auto *block = qobject_cast<TBlock *>(AObject); block && GInfra)
            templateText = GInfra->CurrentLang()->GetBlockTemplate(block->BType());
    }
    if (templateText.isEmpty())
        templateText = QStringLiteral("%s1");
    const QStringList templateLines = templateText.split(QLatin1Char('\n'));
    int found = -1;
    int position = 0;
    for (int i = 0; i < templateLines.size(); ++i) {
        const qsizetype at = templateLines[i].indexOf(QLatin1String("%s1"));
        if (at >= 0) {
            found = i;
            position = int(at) + 1;
            break;
        }
    }
    const TCodeRange &range = result.CodeRange;
    if (found < 0) {
        result.Row = range.FirstRow;
        result.Text = editor->RowText(result.Row);
        result.Col = 0;
        return result;
    }
    // Below a branch the rows are counted from the block's last one: the branch's code has any
    // length ("if %s1:" over "break" after the body of a repeat loop).
    int branchLine = -1;
    for (int i = 0; i < found && branchLine < 0; ++i) {
        if (templateLines[i].contains(QLatin1String("%b")))
            branchLine = i;
    }
    if (branchLine >= 0)
        result.Row = range.LastRow - (int(templateLines.size()) - 1 - found);
    else
        result.Row = (found == templateLines.size() - 1 && found > 0) ? range.LastRow
                                                                      : range.FirstRow + found;
    QString line = templateLines[found];
    line.remove(QLatin1Char('\r'));
    QString indent = EditorText::LeadingWhitespace(editor->RowText(result.Row));
    if (editor->RowText(result.Row).trimmed().isEmpty()) {
        if (auto *block = qobject_cast<TBlock *>(AObject))
            indent = IndentOfEmptyRow(block, editor);
    }
    const QString ownIndent = EditorText::LeadingWhitespace(line);
    result.Text = indent + line.mid(ownIndent.size());
    result.Col = int(indent.size()) + position - int(ownIndent.size());
    return result;
}

TChangeLine TEditorForm::GetChangeLine(QObject *AObject, QObject *AEdit, const QString &ATemplate)
{
    return TInfra::GetChangeLine(AObject, AEdit, ATemplate);
}

bool TInfra::ShouldUpdateEditor()
{
    const TEditorForm *editor = GetCodeEditor();
    return editor && editor->IsShown() && GSettings && GSettings->EditorAutoUpdate();
}

void TInfra::UpdateCodeEditor(QObject *AObject)
{
    if (ShouldUpdateEditor())
        GetCodeEditor()->RefreshEditorForObject(AObject);
    // The project is marked as changed even when the editor is not refreshed.
    if (TProject *project = TProject::Instance())
        project->SetChanged();
}

QObject *TInfra::GetLibObject()
{
    // The leading :: picks the global function; without it the method would call itself forever.
    return ::GetLibObject();
}
