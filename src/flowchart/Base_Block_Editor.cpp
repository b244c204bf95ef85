// How blocks keep their rows in the code editor up to date while the user types.

#include "flowchart/Base_Block.h"

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "flowchart/Case_Block.h"
#include "flowchart/CodeEditorLink.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Return_Block.h"
#include "flowchart/Statement.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// The text of an edit as code takes it: trimmed for one-line edits, as it is for memos.
QString EditText(const QObject *AEdit)
{
    // A memo's text may still be kept out of its document.
    if (const auto *memo = qobject_cast<const TMemoEx *>(AEdit))
        return memo->Text();
    // Tested after TMemoEx, so a TMemoEx answers through its own Text() and not through
    // toPlainText().
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(AEdit))
        return memo->toPlainText();
    if (const auto *statement = qobject_cast<const TStatement *>(AEdit))
        return statement->text().trimmed();
    if (const auto *edit = qobject_cast<const QLineEdit *>(AEdit))
        return edit->text().trimmed();
    // A null pointer or another kind of control ends here, and the placeholder is then filled with
    // nothing.
    return QString();
}

// Null while GInfra is not set, so callers test the result before they use it.
const TLangDefinition *CurrentLang()
{
    return GInfra ? GInfra->CurrentLang() : nullptr;
}

// The code row of AEdit's statement in AObject's code, as the shown code editor finds it.
TChangeLine ChangeLine(QObject *AObject, QObject *AEdit, const QString &ATemplate = QString())
{
    ICodeEditor *editor = TBlock::Hooks.CodeEditor ? TBlock::Hooks.CodeEditor() : nullptr;
    return editor ? editor->GetChangeLine(AObject, AEdit, ATemplate) : TChangeLine();
}

// The row with its %s1 filled and a doubled instruction end stripped, handed to the editor.
void ApplyChangeLine(TBlock *ABlock, TChangeLine ALine, const QString &AText)
{
    ICodeEditor *editor = TBlock::Hooks.CodeEditor ? TBlock::Hooks.CodeEditor() : nullptr;
    if (!editor || ALine.Row < 0)
        return;
    ALine.Text.replace(QStringLiteral("%s1"), AText);
    if (const TLangDefinition *lang = CurrentLang())
        ALine.Text = StripInstrEnd(ALine.Text, lang->InstrEnd);
    editor->UpdateEditorForBlock(ABlock, ALine);
}

} // namespace

bool TBlock::MayUpdateEditor() const
{
    const ICodeEditor *editor = Hooks.CodeEditor ? Hooks.CodeEditor() : nullptr;
    return editor && editor->IsShown() && !FRefreshMode && !IsStruckOut();
}

bool TBlock::ShouldUpdateEditor() const
{
    // The editor is shown (MayUpdateEditor); it follows the edits when it updates itself.
    if (!MayUpdateEditor() || !GSettings || !GSettings->EditorAutoUpdate())
        return false;
    const TBlock *top = TopParentBlock();
    const auto *body = qobject_cast<const TMainBlock *>(top ? top : this);
    return !body || !body->UserFunction ||
           !TMainBlock::Function.KeepsOutOfEditor(body->UserFunction);
}

void TBlock::UpdateEditor(QObject *AEdit)
{
    if (!MayUpdateEditor())
        return;
    ApplyChangeLine(this, ChangeLine(this, AEdit), EditText(AEdit));
}

void TMultiLineBlock::UpdateEditor(QObject *AEdit)
{
    ICodeEditor *editor = TBlock::Hooks.CodeEditor ? TBlock::Hooks.CodeEditor() : nullptr;
    const TLangDefinition *lang = CurrentLang();
    if (!MayUpdateEditor() || !editor || !lang)
        return;
    TChangeLine line = ChangeLine(this, AEdit);
    if (ShouldUpdateEditor() && line.CodeRange.FirstRow >= 0) {
        TOutputLines lines;
        GenerateCode(lines, lang->Name(), editor->GetIndentLevel(line.CodeRange.FirstRow));
        if (GSettings->IndentChar() == 9)
            IndentSpacesToTabs(lines);
        if (!lines.isEmpty()) {
            editor->ReplaceCodeRange(line.CodeRange, lines);
            line = ChangeLine(this, AEdit);
        }
    }
    editor->SetCaretPos(line);
}

void TMultiInstrBlock::MoveEditorCaret()
{
    ICodeEditor *editor = TBlock::Hooks.CodeEditor ? TBlock::Hooks.CodeEditor() : nullptr;
    if (MayUpdateEditor() && editor)
        editor->SetCaretPos(ChangeLine(this, Memo()));
}

void TReturnBlock::UpdateEditor(QObject *AEdit)
{
    ICodeEditor *editor = TBlock::Hooks.CodeEditor ? TBlock::Hooks.CodeEditor() : nullptr;
    const TLangDefinition *lang = CurrentLang();
    if (!MayUpdateEditor() || !editor || !lang)
        return;
    TChangeLine line = ChangeLine(this, AEdit);
    if (line.Row < 0)
        return;
    TOutputLines lines;
    GenerateCode(lines, lang->Name(), 0);
    const QString indent = ExtractIndentString(editor->RowText(line.Row));
    line.Text = indent + (lines.isEmpty() ? QString() : lines.first().Text.trimmed());
    editor->UpdateEditorForBlock(this, line);
}

void TForDoBlock::UpdateEditor(QObject *AEdit)
{
    ICodeEditor *editor = TBlock::Hooks.CodeEditor ? TBlock::Hooks.CodeEditor() : nullptr;
    const TLangDefinition *lang = CurrentLang();
    if (!MayUpdateEditor() || !editor || !lang)
        return;
    TChangeLine line = ChangeLine(this, AEdit);
    if (line.Row < 0)
        return;
    if (!lang->GetBlockTemplate(BType()).isEmpty()) {
        // The caret goes to the edit's own place in the row: after the filled text in front of
        // its placeholder (the loop variable, start or stop).
        const QString placeholder = AEdit == edtStart  ? QStringLiteral("%s2")
                                    : AEdit == edtStop ? QStringLiteral("%s3")
                                                       : QStringLiteral("%s1");
        const qsizetype at = line.Text.indexOf(placeholder);
        if (at >= 0)
            line.Col = int(FillTemplate(lang->Name(), line.Text.left(at)).size()) + 1;
        line.Text = FillTemplate(lang->Name(), line.Text);
    } else {
        // The coded form holds the variable, start and stop in this order.
        const QString indent = ExtractIndentString(editor->RowText(line.Row));
        const QString filled = FillCodedTemplate(lang->Name());
        qsizetype from = 0;
        const std::pair<const QObject *, QString> parts[] = {{edtVar, edtVar->text().trimmed()},
                                                             {edtStart, edtStart->text().trimmed()},
                                                             {edtStop, edtStop->text().trimmed()}};
        for (const auto &[edit, text] : parts) {
            const qsizetype at = filled.indexOf(text, from);
            if (at < 0)
                break;
            if (edit == AEdit)
                line.Col = int(indent.size() + at) + 1;
            from = at + text.size();
        }
        line.Text = indent + filled;
    }
    editor->UpdateEditorForBlock(this, line);
}

void TCaseBlock::UpdateEditor(QObject *AEdit)
{
    ICodeEditor *editor = TBlock::Hooks.CodeEditor ? TBlock::Hooks.CodeEditor() : nullptr;
    const TLangDefinition *lang = CurrentLang();
    if (!MayUpdateEditor() || !editor || !lang)
        return;
    const QString expression = FStatement ? FStatement->text().trimmed() : QString();
    if (AEdit == FStatement) {
        TBlock::UpdateEditor(AEdit);
        // With a first-value template every value row repeats the expression; the caret then
        // goes to the expression in the first value row.
        if (!lang->CaseOfFirstValueTemplate.isEmpty() && BranchListCount() > 2) {
            for (int i = 2; i < BranchListCount(); ++i) {
                if (TStatement *value = GetBranch(i)->Statement)
                    UpdateEditor(value);
            }
            TChangeLine line =
                ChangeLine(this, AEdit, TInfra::ReplaceXMLIndents(lang->CaseOfFirstValueTemplate));
            const qsizetype at = line.Text.indexOf(QLatin1String("%s2"));
            if (line.Row >= 0 && at >= 0) {
                line.Col = int(at) + 1;
                editor->SetCaretPos(line);
            }
        }
        return;
    }
    int branchIndex = -1;
    for (int i = 2; i < BranchListCount(); ++i) {
        if (GetBranch(i)->Statement == AEdit)
            branchIndex = i;
    }
    if (branchIndex < 0)
        return;
    const bool first = branchIndex == 2 && !lang->CaseOfFirstValueTemplate.isEmpty();
    QObject *owner = first ? static_cast<QObject *>(this) : AEdit;
    const QString valueTemplate =
        first ? lang->CaseOfFirstValueTemplate : lang->CaseOfValueTemplate;
    TChangeLine line = ChangeLine(owner, AEdit, TInfra::ReplaceXMLIndents(valueTemplate));
    if (line.Row < 0)
        return;
    // The expression filled in front of the value moves the value's column.
    const qsizetype valueAt = line.Text.indexOf(QLatin1String("%s1"));
    line.Text.replace(QStringLiteral("%s2"), expression);
    if (valueAt >= 0)
        line.Col += int(line.Text.indexOf(QLatin1String("%s1")) - valueAt);
    ApplyChangeLine(this, line, EditText(AEdit));
}
