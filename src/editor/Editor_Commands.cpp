// The commands of the code editor that work on its text: paste as comment, find and replace,
// Find in Project, dropping code, hints, save, export, compile, print and help.

#include "editor/Editor_Form.h"

#include "lang/LangDefinition.h"
#include "editor/Bookmarks.h"
#include "editor/CodeFolding.h"
#include "editor/Find_Dialog.h"
#include "editor/EditorExport.h"
#include "editor/EditorText.h"
#include "editor/Find_Dialog.h"
#include "editor/GoTo_Form.h"
#include "editor/Help_Form.h"
#include "editor/MatchHighlighter.h"
#include "editor/RowObjects.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/SafeSave.h"
#include "services/Settings.h"
#include "validation/ParserHelper.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>

namespace {

// Without a string manager the key itself is the answer, so callers get text to show in either
// case.
QString Localized(const QString &AKey)
{
    return i18Manager ? i18Manager->GetString(AKey) : AKey;
}

// The static lives inside the function and is handed out by reference: SetProcessStarter assigns
// through it, and StartDetached reads it at each start. It begins empty.
TEditorForm::TProcessStarter &ProcessStarter()
{
    static TEditorForm::TProcessStarter starter;
    return starter;
}

// The terminal emulator to run a command in: x-terminal-emulator, else $TERMINAL.
QString FindTerminal()
{
    const QString alternative =
        QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (!alternative.isEmpty())
        return alternative;
    // TERMINAL must resolve to an executable as a whole. When it is unset or not found the answer
    // is empty, which CreateDOSProcess takes to mean that there is no terminal.
    const QString terminal = qEnvironmentVariable("TERMINAL");
    return terminal.isEmpty() ? QString() : QStandardPaths::findExecutable(terminal);
}

// Starts a program without waiting for it. True means only that the start worked; how the program
// ends is not known here. A starter that has been set takes the place of QProcess altogether.
bool StartDetached(const QString &AProgram, const QStringList &AArguments, const QString &ADir)
{
    if (const auto &starter = ProcessStarter())
        return starter(AProgram, AArguments, ADir);
    QProcess process;
    process.setProgram(AProgram);
    process.setArguments(AArguments);
    process.setWorkingDirectory(ADir);
    return process.startDetached();
}

// The object that a drag from the flowchart or the tool windows carries: a block, or another
// exportable object (a function, a data type) given by its id.
IExportable *DraggedExportable(const QMimeData *AData)
{
    TProject *project = TProject::Instance();
    if (!AData || !project || !AData->hasFormat(TBlock::DragMimeType))
        return nullptr;
    // Data that is no number is turned down here, since toInt would otherwise answer 0, which
    // could be taken for an id.
    bool isNumber = false;
    const int id = AData->data(TBlock::DragMimeType).toInt(&isNumber);
    // The cast goes sideways from the found object to its IExportable side; an unknown id or an
    // object without that side gives null.
    return isNumber ? dynamic_cast<IExportable *>(project->FindObject(id)) : nullptr;
}

// A comment's drag carries its text.
bool IsCommentDrag(const QMimeData *AData)
{
    return AData && AData->hasFormat(TComment::DragMimeType);
}

} // namespace

// Replaces how programs are started, for the whole process and not for one editor. An empty
// function brings QProcess back.
void TEditorForm::SetProcessStarter(TProcessStarter AStarter)
{
    ProcessStarter() = std::move(AStarter);
}

// For a command still in one string: it is split by the quoting rules of SplitCommandLine. Callers
// that already hold separate words use the other overload, so that a file name with blanks is not
// split again.
bool TInfra::CreateDOSProcess(const QString &ACommand, const QString &ADir)
{
    return CreateDOSProcess(EditorText::SplitCommandLine(ACommand), ADir);
}

// Runs the words in a terminal when one is found, else directly. False when there is no program to
// run or the start fails.
bool TInfra::CreateDOSProcess(const QStringList &AWords, const QString &ADir)
{
    const QStringList &words = AWords;
    if (words.isEmpty() || words.first().isEmpty())
        return false;
    // A folder that does not exist is replaced by the current one, so that a wrong folder alone
    // does not make the start fail.
    const QString dir = QDir(ADir).exists() ? ADir : QDir::currentPath();
    const QString terminal = FindTerminal();
    if (terminal.isEmpty())
        return StartDetached(words.first(), words.mid(1), dir);
    // The terminal runs the program itself with its arguments: "-e" takes the words as they are.
    return StartDetached(terminal, QStringList{QStringLiteral("-e")} + words, dir);
}

// ---------------------------------------------------------------------------------------------
// Paste as comment and dropped code

void TEditorForm::PasteAsComment(const QString &AText)
{
    // Only a null text means the clipboard; an empty but non-null one is taken as the text itself.
    const QString source = AText.isNull() ? QApplication::clipboard()->text() : AText;
    const QStringList lines = EditorText::CommentLines(source);
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (lines.isEmpty() || !lang)
        return;
    int caretRow = 0;
    int caretCol = 0;
    memCodeEditor->getCursorPosition(&caretRow, &caretCol);
    // The caret may stand in virtual space beyond the end of its row, which getCursorPosition does
    // not count. With a row of 4 characters and the caret 6 columns beyond it, the column becomes
    // 10.
    caretCol += int(
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L));
    QStringList rows;
    // One row is read for each pasted line, before anything is inserted, so CommentPieces decides
    // on the text as it was.
    for (int k = 0; k < lines.size(); ++k)
        rows << RowText(caretRow + k);
    const QList<EditorText::TCommentPiece> pieces =
        EditorText::CommentPieces(lines, rows, caretCol, lang->CommentBegin, lang->CommentEnd);
    // All pieces, with the rows appended for them, form one undo step.
    memCodeEditor->beginUndoAction();
    for (int k = 0; k < pieces.size(); ++k) {
        const int row = caretRow + k;
        // Piece k belongs to row caretRow + k. Near the end of the text that row may not exist
        // yet, so line breaks are appended until it does.
        while (row >= RowCount())
            memCodeEditor->append(QStringLiteral("\n"));
        const EditorText::TCommentPiece &piece = pieces[k];
        if (piece.NewRow) {
            // The line break at the end pushes the present row down, so the piece gets a row of
            // its own and the next piece still belongs one row further on.
            memCodeEditor->insertAt(
                QString(caretCol, QLatin1Char(' ')) + piece.Text + QLatin1Char('\n'), row, 0);
        } else {
            // The piece goes to the end of the row, filled up with blanks to the caret column. At
            // column 10 a row of 4 characters gets 6 blanks first; a row of 12 gets none and the
            // piece follows its last character.
            const int length = int(RowText(row).size());
            memCodeEditor->insertAt(
                QString(qMax(caretCol - length, 0), QLatin1Char(' ')) + piece.Text, row, length);
        }
    }
    memCodeEditor->endUndoAction();
}

// Inserts generated lines as whole rows from ARow on, each moved right by ACol blanks, and ties
// every new row to the object that its line came from. The row that stood at ARow moves down and
// is not split at ACol.
void TEditorForm::InsertCodeAt(const TOutputLines &ALines, int ARow, int ACol)
{
    if (ALines.isEmpty())
        return;
    memCodeEditor->beginUndoAction();
    // Between insertAt and SetObject a new row exists whose object is not set yet; the flag stays
    // up for the whole loop to cover that state.
    FBulkChange = true;
    for (int k = 0; k < ALines.size(); ++k) {
        // A row beyond the end is brought back to RowCount(), which selects the append branch
        // below.
        const int row = qMin(ARow + k, RowCount());
        QString text = ALines[k].Text;
        if (ACol > 0)
            text.prepend(QString(ACol, QLatin1Char(' ')));
        if (row >= RowCount()) {
            // The line break comes first here: it closes the last row, and the text then becomes a
            // new row after it.
            memCodeEditor->append(QLatin1Char('\n') + text);
        } else {
            memCodeEditor->insertAt(text + QLatin1Char('\n'), row, 0);
        }
        // This has to follow the insertion, because only then does this index mean the new row and
        // not the one pushed down.
        FRows->SetObject(row, ALines[k].Obj);
    }
    // Both flags are down before OnChangeEditor is called, once for the whole batch and still
    // inside the undo action.
    FBulkChange = false;
    FRescanPending = false;
    OnChangeEditor();
    memCodeEditor->endUndoAction();
}

// ---------------------------------------------------------------------------------------------
// Find and replace

void TEditorForm::OpenFindDialog(bool AReplace)
{
    // An earlier dialog is closed first, as the two kinds, find and replace, share one pointer.
    // deleteLater puts its end off to the event loop, so a call that comes out of the dialog
    // itself does not destroy it while its code is running.
    if (FDialog) {
        FDialog->close();
        FDialog->deleteLater();
    }
    auto *dialog = new TFindDialog(this, AReplace);
    FDialog = dialog;
    if (memCodeEditor->hasSelectedText())
        dialog->SetFindText(memCodeEditor->selectedText().trimmed());
    if (AReplace)
        dialog->SetReplaceText(QString());
    // Reads both search fields from the dialog at the time of the call, so one function serves the
    // signal and the first painting.
    auto repaint = [this, dialog] { FMatches->SetSearch(dialog->FindText(), dialog->MatchCase()); };
    connect(dialog, &TFindDialog::SearchChanged, this, repaint);
    connect(dialog, &TFindDialog::Hidden, this, [this] {
        FMatches->Clear();
        memCodeEditor->viewport()->update();
    });
    // The search text was filled in before SearchChanged was connected, so the first marking needs
    // a call of its own.
    repaint();
    dialog->show();
}

// Selects the next or previous occurrence as seen from the selection. The search does not wrap
// round: when nothing is left in that direction the answer is false and the selection stays.
bool TEditorForm::FindNext(const QString &ASearch, bool ADown, bool AMatchCase)
{
    const QString text = memCodeEditor->text();
    const long selFrom = memCodeEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selTo = memCodeEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    // The component counts positions in UTF-8 bytes, EditorText in characters, so the selection is
    // converted before the search. In "é = x" the x is at byte 5 but at character 4.
    const int selStart =
        int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0L, selFrom));
    const int selLength =
        int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, selFrom, selTo));
    const int found = ADown ? EditorText::FindDown(text, ASearch, selStart, selLength, AMatchCase)
                            : EditorText::FindUp(text, ASearch, selStart, AMatchCase);
    if (found < 0)
        return false;
    memCodeEditor->setFocus();
    // The way back: found characters are walked from byte 0 to get a byte position, then the
    // length of the search text from there.
    const long start =
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, 0L, long(found));
    const long end = memCodeEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, start,
                                                  long(ASearch.size()));
    // The hit becomes the selection, which is also where the following search starts and what
    // ReplaceSelection writes over.
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, end);
    return true;
}

void TEditorForm::ReplaceSelection(const QString &AReplace)
{
    if (memCodeEditor->hasSelectedText())
        memCodeEditor->replaceSelectedText(AReplace);
}

// Answers the number of replacements. With 0 the text is not touched and no undo step is made.
int TEditorForm::ReplaceAll(const QString &ASearch, const QString &AReplace, bool AMatchCase)
{
    int count = 0;
    const QString text = memCodeEditor->text();
    const QString replaced = EditorText::ReplaceAll(text, ASearch, AReplace, AMatchCase, &count);
    if (count == 0)
        return 0;
    // Row by row, so that the rows keep their objects.
    const QStringList before = text.split(QLatin1Char('\n'));
    const QStringList after = replaced.split(QLatin1Char('\n'));
    memCodeEditor->beginUndoAction();
    // The number of rows changes when the search or the replacement brings in or removes line
    // breaks; rows can then no longer be paired. When it is equal, only the rows that differ are
    // written: a hit in row 1 of three leaves rows 0 and 2 alone.
    if (before.size() == after.size()) {
        for (int row = 0; row < before.size(); ++row) {
            if (before[row] != after[row])
                ReplaceRowText(row, after[row]);
        }
    } else {
        // The whole text is replaced as one target, so the text is not emptied and filled in two
        // steps.
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_TARGETWHOLEDOCUMENT);
        const QByteArray bytes = replaced.toUtf8();
        // The length is in bytes of the UTF-8 text, not in characters, and must come from the same
        // array as the data.
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(bytes.size()),
                                     bytes.constData());
    }
    memCodeEditor->endUndoAction();
    return count;
}

// ---------------------------------------------------------------------------------------------
// Context menu and Find in Project

QMenu *TEditorForm::PrepareContextMenu(const QPoint &APos)
{
    const bool selected = memCodeEditor->hasSelectedText();
    const bool clipboardText = !QApplication::clipboard()->text().isEmpty();
    Action(QStringLiteral("miCut"))->setEnabled(selected);
    Action(QStringLiteral("miCopy"))->setEnabled(selected);
    Action(QStringLiteral("miRemove"))->setEnabled(selected);
    // Rich text takes its colours from the highlighter, so without one the command is off even
    // when text is selected.
    Action(QStringLiteral("miCopyRichText"))->setEnabled(selected && memCodeEditor->lexer());
    Action(QStringLiteral("miPaste"))->setEnabled(clipboardText);
    Action(QStringLiteral("miPasteComment"))->setEnabled(clipboardText);
    Action(QStringLiteral("miUndo"))->setEnabled(memCodeEditor->isUndoAvailable());
    Action(QStringLiteral("miRedo"))->setEnabled(memCodeEditor->isRedoAvailable());
    // More than a check: the call also stores the object under the mouse that FindInProject will
    // use, so it has to run each time before the menu opens.
    Action(QStringLiteral("miFindProj"))->setEnabled(PrepareFindInProject(APos));
    return pmPopMenu;
}

bool TEditorForm::PrepareFindInProject(const QPoint &APos)
{
    // Cleared first, so that a click on a row without a usable object leaves no target from an
    // earlier click.
    FWithFocus = nullptr;
    FWithFocusObject = nullptr;
    FWithFocusRow = memCodeEditor->lineAt(APos);
    QObject *object = FRows->Object(FWithFocusRow);
    if (!TInfra::IsValidControl(object))
        return false;
    // The row's object is known as a QObject; the cast asks whether its class can take the focus
    // as well.
    auto *withFocus = dynamic_cast<IWithFocus *>(object);
    if (!withFocus || !withFocus->CanBeFocused())
        return false;
    FWithFocus = withFocus;
    FWithFocusObject = object;
    return true;
}

void TEditorForm::FindInProject()
{
    // Asked again because the state may have changed between the opening of the menu and the
    // choice of the command.
    if (!FWithFocus || !FWithFocusObject || !FWithFocus->CanBeFocused()) {
        FWithFocus = nullptr;
        return;
    }
    TFocusInfo info;
    // Counted from 1. A click on no row leaves -1 in FWithFocusRow and so 0 here, and the target
    // then gets a TFocusInfo with its default values.
    const int row = FWithFocusRow + 1;
    if (row >= 1) {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        const bool selected = memCodeEditor->hasSelectedText();
        if (selected)
            memCodeEditor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        else
            memCodeEditor->getCursorPosition(&lineFrom, &indexFrom);
        const int indent = int(EditorText::LeadingWhitespace(RowText(row - 1)).size());
        // The column is counted from 1 without the indentation, because the target's text does not
        // have it. With 4 blanks in front, a selection from index 6 gives 3; a start inside the
        // blanks gives 1.
        info.SelStart = qMax(indexFrom + 1 - indent, 1);
        auto stripped = [](const QString &AText) {
            return AText.mid(EditorText::LeadingWhitespace(AText).size());
        };
        if (selected) {
            if (lineFrom == lineTo) {
                info.SelText = stripped(RowText(lineFrom).mid(indexFrom, indexTo - indexFrom));
            } else {
                // Each row loses its leading whitespace by itself. The first row is cut at the
                // start of the selection before that, and the last one at its end.
                QStringList parts;
                for (int line = lineFrom; line <= lineTo; ++line) {
                    QString part = RowText(line);
                    if (line == lineTo)
                        part = part.left(indexTo);
                    if (line == lineFrom)
                        part = part.mid(indexFrom);
                    parts << stripped(part);
                }
                info.SelText = parts.join(QLatin1Char('\n'));
            }
            // With a selection its first row counts, even when the click was on another row.
            info.Line = lineFrom;
        } else {
            info.Line = row - 1;
        }
        info.LineText = stripped(RowText(info.Line));
        const TCodeRange range = SelectCodeRange(FRows->Object(info.Line), false);
        // Without a code range for the row's object, RelativeLine keeps its default.
        if (range.FirstRow >= 0)
            info.RelativeLine = info.Line - range.FirstRow;
    }
    // The target is forgotten before it is called, so one preparation serves one jump, and code
    // that RetrieveFocus sets off finds no old target.
    IWithFocus *target = FWithFocus;
    FWithFocus = nullptr;
    FWithFocusObject = nullptr;
    target->RetrieveFocus(info);
}

void TEditorForm::ExecuteCopyToClipboard(bool AIfRichText)
{
    if (!memCodeEditor->hasSelectedText())
        return;
    // Without a highlighter the rich text command falls back to plain text.
    if (!AIfRichText || !memCodeEditor->lexer()) {
        QApplication::clipboard()->setText(memCodeEditor->selectedText());
        return;
    }
    // The clipboard takes ownership of this object in setMimeData, so it must not be deleted here.
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("text/rtf"),
                  EditorExport::ToRtf(EditorExport::StyledRuns(memCodeEditor, true),
                                      GSettings ? GSettings->EditorFontSize() : 10));
    // The plain text goes along with the RTF for programs that cannot paste rich text.
    mime->setText(memCodeEditor->selectedText());
    QApplication::clipboard()->setMimeData(mime);
}

// ---------------------------------------------------------------------------------------------
// Events of the text area

bool TEditorForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched != memCodeEditor->viewport())
        return TBaseForm::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
    case QEvent::ContextMenu: {
        auto *event = static_cast<QContextMenuEvent *>(AEvent);
        // popup returns at once, and answering true keeps the component from showing a menu of its
        // own.
        PrepareContextMenu(event->pos())->popup(event->globalPos());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (FDialog) {
            // The word the double click selects goes into the open dialog's search field.
            QTimer::singleShot(0, this, [this] {
                // The filter sees the event before the component does, so the word is selected
                // only after it has been passed on; the zero timer waits for that. The dialog may
                // have closed by then, hence the second check.
                if (FDialog && memCodeEditor->hasSelectedText())
                    FDialog->SetFindText(memCodeEditor->selectedText());
            });
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *event = static_cast<QDragMoveEvent *>(AEvent);
        // Any other drag, such as plain text, is left to the component.
        if (!DraggedExportable(event->mimeData()) && !IsCommentDrag(event->mimeData()))
            return false;
        if (AEvent->type() == QEvent::DragEnter)
            memCodeEditor->setFocus();
        const long position =
            memCodeEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT,
                                         long(event->position().x()), long(event->position().y()));
        // The caret follows the mouse during the drag and shows where the drop will go.
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, position);
        event->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *event = static_cast<QDropEvent *>(AEvent);
        const QMimeData *dropped = event->mimeData();
        IExportable *exportable = DraggedExportable(dropped);
        if (!exportable && !IsCommentDrag(dropped))
            return false;
        const long position =
            memCodeEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT,
                                         long(event->position().x()), long(event->position().y()));
        int row = 0;
        int col = 0;
        memCodeEditor->lineIndexFromPosition(int(position), &row, &col);
        // PasteAsComment writes at the caret, so the caret must be moved before it; InsertCodeAt
        // gets the same place as arguments.
        memCodeEditor->setCursorPosition(row, col);
        if (exportable) {
            TOutputLines lines;
            exportable->ExportCode(lines);
            InsertCodeAt(lines, row, col);
        } else {
            PasteAsComment(QString::fromUtf8(dropped->data(TComment::DragMimeType)));
        }
        event->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

void TEditorForm::OnDwell(int APosition, int AX, int AY)
{
    QToolTip::hideText();
    if (APosition < 0)
        return;
    // A closing bracket that has a hint of its own comes first; the word under the mouse is looked
    // up only when there is none.
    QString hint = FoldedCodeHint(APosition);
    if (hint.isEmpty())
        hint = IdentifierHint(APosition);
    if (hint.isEmpty())
        return;
    QToolTip::showText(memCodeEditor->viewport()->mapToGlobal(QPoint(AX + 3, AY + 3)), hint,
                       memCodeEditor->viewport());
}

// For a closing bracket under the mouse, gives the code from the row of its opening bracket down
// to the row above the closing one, without their common indentation. Empty when there is no match
// or fewer than two rows to show.
QString TEditorForm::FoldedCodeHint(int APosition) const
{
    const char closing =
        char(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, long(APosition)));
    if (closing != ')' && closing != ']' && closing != '}' && closing != '>')
        return QString();
    const long opening =
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_BRACEMATCH, long(APosition), 0L);
    if (opening < 0)
        return QString();
    const int closeRow =
        int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(APosition)));
    int firstRow =
        int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, opening));
    if (firstRow >= closeRow)
        return QString();
    const QString openText = RowText(firstRow);
    // An opening bracket alone on its row says little, so the row above is taken along unless it
    // is blank: for "{" under "void f()" the hint begins with "void f()".
    if (QString(openText).remove(QRegularExpression(QStringLiteral("\\s"))).size() < 2 &&
        firstRow > 0 && !RowText(firstRow - 1).trimmed().isEmpty())
        --firstRow;
    QStringList rows;
    for (int row = firstRow; row < closeRow; ++row)
        rows << RowText(row);
    if (rows.size() < 2)
        return QString();
    const int visible = int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    // Long code is cut to two rows and dots, so that the hint does not fill the screen. With 40
    // visible rows, 21 rows are still shown whole and 22 are cut.
    if (closeRow - 1 - firstRow > visible / 2)
        rows = {rows[0], rows[1], EditorText::LeadingWhitespace(rows[1]) + QStringLiteral("...")};
    int common = -1;
    for (const QString &row : rows) {
        // A blank row would bring the common indentation down to its own, often 0, so it does not
        // count.
        if (row.trimmed().isEmpty())
            continue;
        const int indent = int(EditorText::LeadingWhitespace(row).size());
        common = common < 0 ? indent : qMin(common, indent);
    }
    for (QString &row : rows)
        row = row.mid(qMax(common, 0));
    return rows.join(QStringLiteral("\r\n"));
}

QString TEditorForm::IdentifierHint(int APosition) const
{
    if (QsciLexer *lexer = memCodeEditor->lexer()) {
        const int style =
            int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, long(APosition)));
        // Words inside string literals are not identifiers. The lexer's description of the style
        // tells them apart, so this depends on the descriptions containing "string".
        if (lexer->description(style).contains(QLatin1String("string"), Qt::CaseInsensitive))
            return QString();
    }
    // The last argument, 1, makes both calls accept word characters only; away from a word, start
    // and end are equal and there is no hint.
    const long start =
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, long(APosition), 1L);
    const long end =
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, long(APosition), 1L);
    if (end <= start || !TProject::Instance())
        return QString();
    int row = 0;
    int from = 0;
    int to = 0;
    memCodeEditor->lineIndexFromPosition(int(start), &row, &from);
    memCodeEditor->lineIndexFromPosition(int(end), &row, &to);
    const QString word = RowText(row).mid(from, to - from);
    // Parameters and local variables of the function the row belongs to come first.
    TBlock *block = nullptr;
    // A header leads to the body of its function, a block stands for itself, and another object is
    // tried through its parent. When none of these gives a block, the lookup runs without one.
    QObject *object = FRows->Object(row);
    if (auto *header = qobject_cast<TUserFunctionHeader *>(object))
        block = header->UserFunction() ? header->UserFunction()->Body() : nullptr;
    else if (!(block = qobject_cast<TBlock *>(object)) && object)
        block = qobject_cast<TBlock *>(object->parent());
    // GetIdentInfo takes no block as an argument, so it is set from outside for this one lookup
    // and taken back at once; otherwise later lookups would still see this function's names.
    TInfra::SetLookupBlock(block);
    const TIdentInfo info = TParserHelper::GetIdentInfo(word);
    TInfra::SetLookupBlock(nullptr);
    QString scope;
    if (info.Scope == -12)
        scope = Localized(QStringLiteral("VarParm"));
    else if (info.Scope == -11)
        scope = Localized(QStringLiteral("VarLocal"));
    auto format = [](const QString &AKey, const QVariantList &AArgs) {
        return i18Manager ? i18Manager->GetFormattedString(AKey, AArgs) : AKey;
    };
    switch (info.IdentType) {
    case 1:
        return format(QStringLiteral("HintVar"), {scope, info.Ident, info.FTypeAsString});
    case 2: {
        QString hint = format(QStringLiteral("HintArray"), {scope, info.DimensCount, info.Ident,
                                                            info.SizeAsString, info.FTypeAsString});
        // The second line appears only when the expanded size says something new, that is when it
        // is not empty and differs from the size as written.
        if (!info.SizeExpArrayAsString.isEmpty() && info.SizeExpArrayAsString != info.SizeAsString)
            hint += QLatin1Char('\n') +
                    format(QStringLiteral("HintArrayExp"),
                           {info.FTypeAsString, QStringLiteral("\n"), scope, info.DimensCount,
                            info.Ident, info.SizeExpArrayAsString, info.FTypeOriginalAsString});
        return hint;
    }
    case 3:
        return format(QStringLiteral("HintConst"), {info.Ident, info.Value});
    case 4:
        return format(QStringLiteral("HintRoutine"), {info.Ident, info.FTypeAsString});
    case 5:
        return format(QStringLiteral("HintEnum"), {info.Ident, info.FTypeAsString});
    // An unknown word gives an empty text, which OnDwell takes as no hint.
    default:
        return QString();
    }
}

// ---------------------------------------------------------------------------------------------
// Save, export, compile, print, help, go to

namespace {

// The file dialog's settings shared by saving and compiling. GInfra is used unchecked, so callers
// must have tested it.
TFileDialogRequest SourceSaveRequest()
{
    TFileDialogRequest request;
    const TLangDefinition *lang = GInfra->CurrentLang();
    request.DefaultExt = lang->DefaultExt;
    request.Filter = FormatText(Localized(QStringLiteral("SourceFilesFilter")),
                                {lang->Name(), lang->DefaultExt, lang->DefaultExt});
    const TProject *project = TProject::Instance();
    request.FileName =
        project && !project->Name.isEmpty() ? project->Name : Localized(QStringLiteral("Unknown"));
    return request;
}

// The old file stays whole unless every byte of the new one reached the disk; a failure is
// shown with the system's reason.
bool WriteBytes(const QString &APath, const QByteArray &ABytes)
{
    // An empty answer means success; any other text is the reason of the failure.
    const QString failure = SafeSaveFile(APath, ABytes);
    if (failure.isEmpty())
        return true;
    TInfra::ShowErrorBox(QStringLiteral("SaveError"), {APath, QStringLiteral("\n"), failure},
                         errIO);
    return false;
}

} // namespace

// Writes the rows of FullText() in the encoding of the current language. False when writing
// failed, and the user has then already seen the error. Needs GInfra.
bool TEditorForm::SaveToFile(const QString &APath) const
{
    QStringList rows;
    for (const TOutputLine &line : FullText())
        rows << line.Text;
    return WriteBytes(APath,
                      EditorText::EncodeSource(rows, GInfra->CurrentLang()->GetFileEncoding()));
}

void TEditorForm::SaveCommand()
{
    if (!GInfra)
        return;
    TFileDialogRequest request = SourceSaveRequest();
    const bool exports = memCodeEditor->lexer() != nullptr;
    if (exports)
        request.Filter += QLatin1Char('|') + Localized(QStringLiteral("RTFFilesFilter")) +
                          QLatin1Char('|') + Localized(QStringLiteral("HTMLFilesFilter"));
    const TFileDialogResult answer = TInfra::Dialogs().SaveFile(request);
    if (!answer.Accepted || answer.FileName.isEmpty())
        return;
    // The index counts the filters from 1 in the order they were joined: source, RTF, HTML. The
    // source filter must therefore stay a single entry, or 2 and 3 would mean something else.
    if (exports && answer.FilterIndex == 2) {
        WriteBytes(answer.FileName,
                   EditorExport::ToRtf(EditorExport::StyledRuns(memCodeEditor),
                                       GSettings ? GSettings->EditorFontSize() : 10));
    } else if (exports && answer.FilterIndex == 3) {
        WriteBytes(answer.FileName,
                   EditorExport::ToHtml(EditorExport::StyledRuns(memCodeEditor)).toUtf8());
    } else {
        // The source is also written for any other filter index, and whenever there is no
        // highlighter.
        SaveToFile(answer.FileName);
    }
}

void TEditorForm::CompileCommand()
{
    if (!GInfra)
        return;
    const TLangDefinition *lang = GInfra->CurrentLang();
    const TProject *project = TProject::Instance();
    const bool hasMain = project && project->GetMainBlock();
    // An empty compiler command is accepted when the program has no main block and the language
    // has a command for that case.
    if (lang->CompilerCommand.isEmpty() && (hasMain || lang->CompilerCommandNoMain.isEmpty())) {
        TInfra::ShowErrorBox(QStringLiteral("CompilerNotFound"), {lang->Name()}, errCompile);
        return;
    }
    // Code of a block the flowchart no longer holds is never compiled.
    if (ShowsRemovedCode())
        Regenerate();
    // Text that is not the flowchart's program (edited here, or read from the project file) is
    // compiled only when the user says so.
    if (DiffersFromFlowchart() &&
        TInfra::ShowQuestionBox(QStringLiteral("CompileDiffers"), {QStringLiteral("\n")},
                                TMsgFlags::YesNo | TMsgFlags::IconQuestion) != TMsgResult::Yes)
        return;
    const TFileDialogResult answer = TInfra::Dialogs().SaveFile(SourceSaveRequest());
    if (!answer.Accepted || answer.FileName.isEmpty())
        return;
    // The compiler would otherwise read an old file or none. WriteBytes has already shown the
    // error, so nothing more is said here.
    if (!SaveToFile(answer.FileName))
        return;
    const QFileInfo file(answer.FileName);
    // The name goes in without its folder, because the process is started in that folder.
    const QStringList words = EditorText::CompileArguments(
        lang->CompilerCommand, lang->CompilerCommandNoMain, hasMain, file.fileName());
    // The box appears only when the process could not be started; errors in the compiled code do
    // not come back here.
    if (!TInfra::CreateDOSProcess(words, file.absolutePath()))
        TInfra::ShowErrorBox(QStringLiteral("CompileFail"), {}, errCompile);
}

void TEditorForm::PrintCommand()
{
    const TProject *project = TProject::Instance();
    if (!project)
        return;
    // The printer source decides where the pages go; the component's printer prints them.
    const std::unique_ptr<QPrinter> source = TInfra::CreatePrinter();
    QsciPrinter printer(QPrinter::HighResolution);
    // Output format and target are copied from the source before the dialog opens, so they are
    // what it starts from.
    printer.setOutputFormat(source->outputFormat());
    if (source->outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(source->outputFileName());
    else
        printer.setPrinterName(source->printerName());
    TInfra::PrintToPdfWithoutPrinter(printer, project->Name);
    if (!TInfra::Dialogs().PrintSetup(printer))
        return;
    printer.setDocName(project->Name);
    // Left, top, right and bottom: 25 mm on each side but the right, which has 15.
    printer.setPageMargins(QMarginsF(25, 25, 15, 25), QPageLayout::Millimeter);
    printer.setMagnification(0);
    printer.setWrapMode(QsciScintilla::WrapWord);
    // The pages take their margin from the editor itself, so its width is changed for the printing
    // and put back afterwards. The text "00000" gives room for row numbers of five digits.
    const int oldWidth = memCodeEditor->marginWidth(0);
    if (!GSettings || !GSettings->EditorShowGutter())
        memCodeEditor->setMarginWidth(0, 0);
    else
        memCodeEditor->setMarginWidth(0, QStringLiteral("00000"));
    // The number of copies chosen in the dialog stays on the printer, which makes them.
    printer.printRange(memCodeEditor);
    memCodeEditor->setMarginWidth(0, oldWidth);
}

void TEditorForm::ToggleHelp()
{
    if (THelpForm *help = GetHelpForm())
        help->Toggle();
}

void TEditorForm::OpenGoTo()
{
    if (TGoToForm *goTo = GetGoToForm())
        goTo->Open();
}

TFindDialog *TEditorForm::FindDialog() const
{
    return FDialog;
}

void TEditorForm::FlowchartRemovalChanged()
{
    // A removal frees the previous undo object and stores the new one: one refresh for both,
    // after the command has also deactivated a removed function.
    if (FRemovalRefreshPending)
        return;
    FRemovalRefreshPending = true;
    // Closing the project or loading the text kept in its file cancels the refresh.
    const int ticket = FRemovalTicket;
    // The delay of 0 lets the running command finish first. The ticket is copied at scheduling: if
    // it was 3 and CancelRemovalRefresh has made it 4, the call ends without touching the flag,
    // which may by then belong to a newer request.
    QTimer::singleShot(0, this, [this, ticket] {
        if (ticket != FRemovalTicket)
            return;
        FRemovalRefreshPending = false;
        // Looked up when the timer fires and not when it was set, as the project may have gone or
        // begun to close in between.
        const TProject *project = TProject::Instance();
        if (project && !project->IsClosing() && isVisible())
            RefreshEditorForObject(nullptr);
    });
}

void TEditorForm::CancelRemovalRefresh()
{
    // A timer already set cannot be taken back, so its ticket is made out of date. Clearing the
    // flag as well lets the next removal schedule its refresh at once.
    ++FRemovalTicket;
    FRemovalRefreshPending = false;
}

// True when at least one row still belongs to the removed object kept for undo. CompileCommand
// asks this to decide whether the code must be generated again.
bool TEditorForm::ShowsRemovedCode() const
{
    QObject *removed = TBlock::UndoObject();
    if (!removed)
        return false;
    QList<const QObject *> owners{removed};
    // Rows of a function may carry its body or its header, so both are looked for besides the
    // function itself.
    if (const auto *function = qobject_cast<TUserFunction *>(removed))
        owners << function->Body() << function->Header();
    for (int row = 0; row < RowCount(); ++row) {
        // Climbing through the parents also finds rows of blocks nested in the removed one, whose
        // own object is not in the list.
        for (const QObject *object = FRows->Object(row); object; object = object->parent()) {
            if (owners.contains(object))
                return true;
        }
    }
    return false;
}
