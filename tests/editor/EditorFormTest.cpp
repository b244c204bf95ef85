/*
 * Checks that the code editor stays in step with the flowchart whose code it shows. A test inserts
 * blocks under the main block, sets their texts and calls ShowAndGenerate to fill the editor. It
 * then acts on one side, by typing, clicking, folding, dropping or loading, and reads the other
 * side back as rows, row objects, caret or selection. Rows are found by their text and ownership
 * is checked by comparing pointers. The parameterised suites repeat one test body for several
 * languages, whose names reach the project through the fixture's settings.
 */
#include "editor/EditorSupport.h"

#include "editor/CodeFolding.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Comment.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareChecks.h"
#include "services/Settings.h"

#include <Qsci/qscilexer.h>

#include <QAction>
#include <QDomDocument>
#include <QDropEvent>
#include <QMimeData>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// How a test reaches the edit that the user types into, and what it starts with.
struct TTypingCase
{
    const char *Name;
    TBlockType Kind;
    const char *Start;
    const char *Typed;
};

// The edit of a block that a case types into: the statement, the start of a for loop, the
// memo of a multi-line block, or the first value of a case block.
QObject *EditOf(TBlock *ABlock, bool ACaseValue)
{
    // qobject_cast gives null for another type, so the checks fall through until one fits. Blocks
    // without a special edit end at their own statement.
    if (auto *loop = qobject_cast<TForDoBlock *>(ABlock))
        return loop->edtStart;
    if (auto *multi = qobject_cast<TMultiLineBlock *>(ABlock))
        return multi->Memo();
    // Without ACaseValue a case block falls through to its own statement, the case expression.
    // Branch 2 is the value branch the typing test adds with InsertNewBranch, so that call has to
    // come before this one.
    if (auto *caseBlock = qobject_cast<TCaseBlock *>(ABlock); caseBlock && ACaseValue)
        return caseBlock->GetBranch(2)->Statement;
    return ABlock->Statement();
}

// Replaces the whole text from code, to set the starting state; TypeAtEnd sends key events
// instead. An object of another type is left as it is.
void SetEditText(QObject *AEdit, const QString &AText)
{
    if (auto *statement = qobject_cast<TStatement *>(AEdit))
        statement->setText(AText);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(AEdit))
        memo->setPlainText(AText);
    else if (auto *line = qobject_cast<QLineEdit *>(AEdit))
        line->setText(AText);
}

// Types AText at the end of an edit as the user would; a statement is typed into through the
// line edit that lies over it while it is edited.
void TypeAtEnd(QObject *AControl, const QString &AText)
{
    // A memo or line edit is a widget already and is used directly. For a statement the result is
    // replaced below by its line edit.
    auto *AEdit = qobject_cast<QWidget *>(AControl);
    if (auto *statement = qobject_cast<TStatement *>(AControl)) {
        statement->BeginEdit();
        AEdit = statement->Edit();
    }
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_NE(AEdit, nullptr);
    // The caret has to stand behind the existing text, or the keys would land inside it. Passing
    // false to end() moves without selecting, so the keys append instead of overwriting a
    // selection.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(AEdit))
        memo->moveCursor(QTextCursor::End);
    else if (auto *line = qobject_cast<QLineEdit *>(AEdit))
        line->end(false);
    QTest::keyClicks(AEdit, AText);
}

// The parameter pairs a language name with a typing case. The fixture writes Language() into the
// settings during set-up, so the project already uses that language when the test body starts.
class EditorTypingTest : public EditorFixture,
                         public ::testing::WithParamInterface<std::tuple<const char *, TTypingCase>>
{
protected:
    QString Language() const override { return QString::fromLatin1(std::get<0>(GetParam())); }
};

// Takes the rows before and after typing and compares them one by one. The typed text adds no
// line, so exactly one row may differ, and it must lie in the block's own range.
TEST_P(EditorTypingTest, TypingRewritesExactlyTheRowOfTheBlock)
{
    const TTypingCase &testCase = std::get<1>(GetParam());
    // Two cases share the kind blCase, so the name decides which edit is meant. Wrapping it in
    // QByteArray compares the characters, not the pointers.
    const bool caseValue = QByteArray(testCase.Name) == "case value";
    TBlock *block = Insert(FMain->Branch, testCase.Kind);
    ASSERT_NE(block, nullptr);
    // Gives the case block an expression and one value branch, so that both case entries work on
    // the same complete structure. The starting text set further down then overwrites one of the
    // two.
    if (auto *caseBlock = qobject_cast<TCaseBlock *>(block)) {
        caseBlock->Statement()->setText(QStringLiteral("x"));
        caseBlock->InsertNewBranch(-1)->Statement->setText(QStringLiteral("1"));
    }
    // The start value is the edit under test; the variable and the stop value are filled in here
    // so that the loop header is complete.
    if (auto *loop = qobject_cast<TForDoBlock *>(block)) {
        loop->edtVar->setText(QStringLiteral("i"));
        loop->edtStop->setText(QStringLiteral("9"));
    }
    QObject *edit = EditOf(block, caseValue);
    ASSERT_NE(edit, nullptr);
    SetEditText(edit, QString::fromLatin1(testCase.Start));

    // Generation comes after the starting text is set, so the baseline contains it and the typed
    // characters are the only difference measured later.
    FEditor->ShowAndGenerate();
    const QStringList before = Rows();
    // If the editor already differed from a fresh generation here, the comparison after typing
    // would prove nothing.
    ASSERT_EQ(before, GeneratedRows());

    TypeAtEnd(edit, QString::fromLatin1(testCase.Typed));

    const QStringList after = Rows();
    // The editor holds what a fresh generation gives, and only the block's rows changed.
    EXPECT_EQ(after, GeneratedRows());
    // Fatal because the loop below indexes both lists with the same row number.
    ASSERT_EQ(after.size(), before.size());
    QList<int> changed;
    for (int row = 0; row < after.size(); ++row) {
        if (after[row] != before[row])
            changed << row;
    }
    ASSERT_EQ(changed.size(), 1) << before.join(QLatin1Char('\n')).toStdString() << "\n--\n"
                                 << after.join(QLatin1Char('\n')).toStdString();
    // Both ends of the range are inclusive. The block may own several rows, such as a loop header
    // and its end, so the test asks for a row inside the range and not for a particular one.
    const TCodeRange range = FEditor->SelectCodeRange(block, false);
    EXPECT_GE(changed.first(), range.FirstRow);
    EXPECT_LE(changed.first(), range.LastRow);
    // Every row keeps its object through the rewrite.
    for (int row = 0; row < after.size(); ++row)
        EXPECT_EQ(FEditor->RowObjects()->Object(row), TInfra::GenerateProgram()[row].Obj) << row;
    // The caret follows the typing into the changed row.
    int line = 0;
    // The column counts the characters before the caret, so index - 1 is the last one typed. If
    // the text x := 10 starts at column 2, the caret stands at 9 and mid(8, 1) gives the 0.
    int index = 0;
    Text()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, changed.first()) << after.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(after[line].mid(index - 1, 1), QString::fromLatin1(testCase.Typed).right(1))
        << after[line].toStdString() << " at " << index;
}

// Typed is appended to Start: x := 1 and 0 make x := 10. It must not contain a line break, since
// the test expects the row count to stay the same. The name "case value" is also compared in the
// test body, so renaming that entry would send its typing to the case expression.
const TTypingCase TypingCases[] = {
    {"instruction", blInstr, "x := 1", "0"},
    {"input", blInput, "x", "y"},
    {"output", blOutput, "x", "y"},
    {"function call", blFuncCall, "f(1)", "2"},
    {"while", blWhile, "x < 1", "0"},
    {"repeat", blRepeat, "x > 1", "0"},
    {"if", blIf, "x = 1", "0"},
    {"if else", blIfElse, "x = 1", "0"},
    {"for", blFor, "1", "0"},
    {"case expression", blCase, "x", "y"},
    {"case value", blCase, "1", "0"},
    {"multi-line", blMultiInstr, "x := 1", "0"},
};

// Combine crosses the two lists: 2 languages with 12 cases make 24 tests.
INSTANTIATE_TEST_SUITE_P(
    Languages, EditorTypingTest,
    ::testing::Combine(::testing::Values("Pascal", "Python 3"), ::testing::ValuesIn(TypingCases)),
    [](const auto &AInfo) {
        // Google Test accepts only letters, digits and underscores in a parameter name, and names
        // must be unique within the suite. "Python 3" with "function call" becomes
        // Python_3_function_call.
        QString name = QString::fromLatin1(std::get<0>(AInfo.param)) + QLatin1Char('_') +
                       QString::fromLatin1(std::get<1>(AInfo.param).Name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// Keeps the fixture's default language, Pascal, which is why the expected rows use := and comments
// in braces.
class EditorFormTest : public EditorFixture
{
};

// Follows the block inside the loop through a selection, lines added above it, their removal and a
// break inside its row. The row objects have to move with the text without a new generation.
TEST_F(EditorFormTest, FramingABlockSelectsItsRowsAndRowsKeepObjectsThroughEdits)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    first->Statement()->setText(QStringLiteral("a := 1"));
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor, first);
    loop->edtVar->setText(QStringLiteral("i"));
    loop->edtStart->setText(QStringLiteral("1"));
    loop->edtStop->setText(QStringLiteral("3"));
    TBlock *inner = Insert(loop->Branch, blInstr);
    inner->Statement()->setText(QStringLiteral("b := i"));
    FEditor->ShowAndGenerate();

    // Framing a block in the flowchart selects its code in the editor. The selection must end on
    // the same line, not at the start of the next one.
    inner->SetFrame(true);
    int lineFrom = -1, indexFrom = -1, lineTo = -1, indexTo = -1;
    Text()->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    EXPECT_EQ(lineFrom, RowOf(QStringLiteral("b := i")));
    EXPECT_EQ(lineTo, lineFrom);
    inner->SetFrame(false);

    // Lines typed into the text above a block move its object with it.
    const int row = RowOf(QStringLiteral("b := i"));
    Text()->insertAt(QStringLiteral("{ one }\n{ two }\n"), RowOf(QStringLiteral("a := 1")), 0);
    // Two line breaks went in above the block, so its object is expected two rows lower: from row
    // 5, for instance, to row 7.
    EXPECT_EQ(FEditor->RowObjects()->Object(row + 2), inner);
    EXPECT_EQ(FEditor->SelectCodeRange(inner, false).FirstRow, row + 2);
    // Deleting those lines brings it back.
    Text()->setSelection(RowOf(QStringLiteral("{ one }")), 0, RowOf(QStringLiteral("a := 1")), 0);
    // The selection runs from the start of the first added line to the start of a := 1, so it
    // takes both line breaks with it and the rows below move up by two.
    Text()->removeSelectedText();
    EXPECT_EQ(FEditor->RowObjects()->Object(row), inner);
    // A line broken inside a row leaves the object with the row's start.
    Text()->insertAt(QStringLiteral("\n"), row, 2);
    EXPECT_EQ(FEditor->RowObjects()->Object(row), inner);
    // The part split off becomes a row without an object, yet it still has an entry, so there are
    // as many row objects as text rows.
    EXPECT_EQ(FEditor->RowObjects()->Object(row + 1), nullptr);
    EXPECT_EQ(FEditor->RowObjects()->Count(), FEditor->RowCount());
}

TEST_F(EditorFormTest, AClickOrAnArrowKeyInAMemoMovesTheCaretToItsRow)
{
    auto *multi = InsertAs<TMultiInstrBlock>(FMain->Branch, blMultiInstr);
    multi->Memo()->SetText(QStringLiteral("a := 1\nb := 2\nc := 3"));
    FEditor->ShowAndGenerate();
    TMemoEx *memo = multi->Memo();
    // The click below needs real geometry, so the window has to be on screen before cursorRect is
    // used.
    FPage->Box->Canvas()->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(memo->window()));
    const auto caretRow = [this] {
        int line = -1, index = -1;
        Text()->getCursorPosition(&line, &index);
        return line;
    };
    // Parks the caret on row 0, so that a later match can only come from the click or the key.
    Text()->setCursorPosition(0, 0);
    // Block numbers start at 0, so 2 is the third memo line, c := 3.
    QTextCursor third(memo->document()->findBlockByNumber(2));
    // cursorRect is given in viewport coordinates, so the click goes to the viewport and not to
    // the memo itself. The arrow key further down goes to the memo and moves from the third line
    // to the second.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier,
                      memo->cursorRect(third).center());
    EXPECT_EQ(caretRow(), RowOf(QStringLiteral("c := 3")));
    QTest::keyClick(memo, Qt::Key_Up);
    EXPECT_EQ(caretRow(), RowOf(QStringLiteral("b := 2")));
}

// Saves an editor whose text was changed by hand and has a fold closed, resets it and loads it
// again. Text, fold and row objects must then all come from the XML.
TEST_F(EditorFormTest, FoldedRowsTextAndObjectsComeBackFromTheProjectFile)
{
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    loop->edtVar->setText(QStringLiteral("i"));
    loop->edtStart->setText(QStringLiteral("1"));
    loop->edtStop->setText(QStringLiteral("3"));
    TBlock *inner = Insert(loop->Branch, blInstr);
    inner->Statement()->setText(QStringLiteral("b := i"));
    FEditor->ShowAndGenerate();
    ASSERT_TRUE(FEditor->Folding()->Enabled());
    // Guards the call to last() below, which needs a list that is not empty.
    ASSERT_FALSE(FEditor->Folding()->Ranges().isEmpty());
    const int folded = FEditor->Folding()->Ranges().last().FirstRow;
    FEditor->Folding()->Collapse(folded);
    // Taken before the manual change, to prove later that loading did not simply generate the code
    // again. The inserted comment has no line break, so row numbers, and with them the folded row,
    // stay valid.
    const QStringList rows = Rows();
    // The text differs from a fresh generation: the saved text wins on load.
    Text()->insertAt(QStringLiteral("{ mine }"), 0, 0);

    QDomDocument doc;
    QDomElement node = doc.createElement(QStringLiteral("project"));
    doc.appendChild(node);
    FEditor->ExportToXML(node);
    const QStringList saved = Rows();
    // Clearing and hiding the window first makes sure that what is checked after the import was
    // restored and not just left over.
    FEditor->ResetForm();
    FEditor->hide();
    ASSERT_EQ(FEditor->ImportFromXML(node, impAll), errNone);

    EXPECT_TRUE(FEditor->isVisible());
    EXPECT_EQ(Rows(), saved);
    EXPECT_NE(Rows(), rows);
    EXPECT_EQ(FEditor->Folding()->CollapsedRows(), QList<int>{folded});
    // Only the editor was reset. The flowchart still holds the same block, so the restored row can
    // be compared with the old pointer.
    EXPECT_EQ(FEditor->RowObjects()->Object(RowOf(QStringLiteral("b := i"))), inner);
}

// Opens the context menu over a row and triggers the project search from it; the block that owns
// the row has to end up in editing.
TEST_F(EditorFormTest, FindInProjectFromARowFocusesItsBlock)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    first->Statement()->setText(QStringLiteral("a := 1"));
    TBlock *second = Insert(FMain->Branch, blInstr, first);
    second->Statement()->setText(QStringLiteral("b := 22"));
    FEditor->ShowAndGenerate();
    const int row = RowOf(QStringLiteral("b := 22"));
    ASSERT_GE(row, 0);
    // Puts the caret on the 22, the text that the search is to start from.
    Text()->setCursorPosition(row, int(FEditor->RowText(row).indexOf(QLatin1String("22"))));
    const long at = Text()->positionFromLineIndex(row, 4);
    // Scintilla takes the position as the second argument of these messages and ignores the first,
    // hence the 0L. The result is the pixel point of that character.
    const QPoint pos(int(Text()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, at)),
                     int(Text()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, at)));
    // The menu is prepared for this point before the action's enabled state is read and the action
    // is triggered.
    QMenu *menu = FEditor->PrepareContextMenu(pos);
    ASSERT_NE(menu, nullptr);
    QAction *find = FEditor->Action(QStringLiteral("miFindProj"));
    ASSERT_TRUE(find->isEnabled());
    find->trigger();
    // The block's statement takes the focus of its window: it is being edited.
    EXPECT_TRUE(second->Statement()->IsEditing());
}

TEST_F(EditorFormTest, SelectRowAndObjectOfRowServeOtherWindows)
{
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("a := 1"));
    FEditor->ShowAndGenerate();
    const int row = RowOf(QStringLiteral("a := 1"));
    EXPECT_EQ(FEditor->ObjectOfRow(row), block);
    // Valid rows run from 0 to RowCount() - 1. The values just outside both ends must give null,
    // and SelectRow must return false for a row past the end.
    EXPECT_EQ(FEditor->ObjectOfRow(-1), nullptr);
    EXPECT_EQ(FEditor->ObjectOfRow(FEditor->RowCount()), nullptr);
    EXPECT_TRUE(FEditor->SelectRow(row));
    int line = -1;
    int index = -1;
    Text()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, row);
    EXPECT_FALSE(FEditor->SelectRow(FEditor->RowCount() + 3));
}

} // namespace

namespace {

TEST_F(EditorFormTest, AModelChangeRefreshesTheShownCodeOnlyWithAutomaticUpdates)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    first->Statement()->setText(QStringLiteral("a := 1"));
    FEditor->ShowAndGenerate();
    TBlock *added = Insert(FMain->Branch, blInstr, first);
    added->Statement()->setText(QStringLiteral("b := 2"));
    // Setting the statement's text from code does not touch the editor by itself; the new row
    // appears after UpdateCodeEditor.
    ASSERT_EQ(RowOf(QStringLiteral("b := 2")), -1);
    // The seam the model's editors call after a change.
    UpdateCodeEditor(added);
    EXPECT_EQ(Rows(), GeneratedRows());
    EXPECT_EQ(FEditor->ObjectOfRow(RowOf(QStringLiteral("b := 2"))), added);

    GSettings->SetEditorAutoUpdate(false);
    added->Statement()->setText(QStringLiteral("b := 3"));
    UpdateCodeEditor(added);
    // With automatic updates off the same call leaves the old text, so b := 2 is still there and b
    // := 3 is not.
    EXPECT_EQ(RowOf(QStringLiteral("b := 3")), -1);
    EXPECT_GE(RowOf(QStringLiteral("b := 2")), 0);
    // Regenerate (F5) brings the code up to date again.
    FEditor->Action(QStringLiteral("miRegenerate"))->trigger();
    EXPECT_GE(RowOf(QStringLiteral("b := 3")), 0);
}

TEST_F(EditorFormTest, TheCodeOfABlockInACollapsedRangeIsReportedFolded)
{
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    loop->edtVar->setText(QStringLiteral("i"));
    loop->edtStart->setText(QStringLiteral("1"));
    loop->edtStop->setText(QStringLiteral("3"));
    TBlock *inner = Insert(loop->Branch, blInstr);
    inner->Statement()->setText(QStringLiteral("b := i"));
    FEditor->ShowAndGenerate();
    const int innerRow = RowOf(QStringLiteral("b := i"));
    int hiding = -1;
    // The first row of a fold stays visible when it is collapsed, so a range hides only the rows
    // after it: one from 3 to 5 hides 4 and 5. With nested ranges the last match in the list wins.
    for (const TFoldRange &range : FEditor->Folding()->Ranges()) {
        if (range.FirstRow < innerRow && innerRow <= range.LastRow)
            hiding = range.FirstRow;
    }
    ASSERT_GE(hiding, 0);
    FEditor->Folding()->Collapse(hiding);
    EXPECT_FALSE(FEditor->Folding()->IsRowVisible(innerRow));
    const TCodeRange range = FEditor->SelectCodeRange(inner, true);
    EXPECT_TRUE(range.IsFolded);
    // FoldRange names the collapsed range by its first row, the same number that Collapse takes.
    EXPECT_EQ(range.FoldRange, hiding);
    // Selecting the row itself unfolds what hides it.
    EXPECT_TRUE(FEditor->SelectRow(innerRow));
    EXPECT_TRUE(FEditor->Folding()->IsRowVisible(innerRow));
    EXPECT_FALSE(FEditor->SelectCodeRange(inner, false).IsFolded);
}

} // namespace

namespace {

// Each shipped language's highlighter in the shown editor, coloured from the editor settings.
class EditorHighlightTest
    : public EditorFixture,
      public ::testing::WithParamInterface<std::pair<const char *, const char *>>
{
protected:
    // The parameter holds the language name and the class name of the lexer expected for it.
    QString Language() const override { return QString::fromLatin1(GetParam().first); }
};

TEST_P(EditorHighlightTest, TheLanguageLexerTakesTheEditorColours)
{
    Insert(FMain->Branch, blInstr)->Statement()->setText(QStringLiteral("x := 1"));
    FEditor->ShowAndGenerate();
    QsciLexer *lexer = Text()->lexer();
    const QString expected = QString::fromLatin1(GetParam().second);
    // Where no lexer is expected, the editor must have none and the highlighting action must be
    // disabled. The early return keeps the rest of the test from using a null lexer.
    if (expected.isEmpty()) {
        EXPECT_EQ(lexer, nullptr);
        EXPECT_FALSE(FEditor->Action(QStringLiteral("miRichText"))->isEnabled());
        return;
    }
    ASSERT_NE(lexer, nullptr);
    EXPECT_EQ(QString::fromLatin1(lexer->metaObject()->className()), expected);
    // Style numbers differ between lexers, so the styles are found by their description. The first
    // match is kept and -1 means not found. Keywords need the exact word, while comments match by
    // prefix, because a lexer may describe several kinds of them.
    int keywordStyle = -1;
    int commentStyle = -1;
    for (int style = 0; style < 128; ++style) {
        const QString description = lexer->description(style).toLower();
        if (keywordStyle < 0 && description == QLatin1String("keyword"))
            keywordStyle = style;
        if (commentStyle < 0 && description.startsWith(QLatin1String("comment")))
            commentStyle = style;
    }
    // A keyword style is required, whereas the comment colour is checked only if such a style was
    // found.
    ASSERT_GE(keywordStyle, 0);
    EXPECT_EQ(lexer->color(keywordStyle), ToQColor(GSettings->EditorKeywordColor()));
    EXPECT_TRUE(lexer->font(keywordStyle).bold());
    EXPECT_EQ(lexer->paper(keywordStyle), ToQColor(GSettings->EditorBkgColor()));
    if (commentStyle >= 0) {
        EXPECT_EQ(lexer->color(commentStyle), ToQColor(GSettings->EditorCommentColor()));
    }
    // Turning the colours off leaves plain text.
    FEditor->Action(QStringLiteral("miRichText"))->trigger();
    // The fixture starts with highlighting on, so a single trigger switches it off, and the lexer
    // is then removed altogether.
    EXPECT_EQ(Text()->lexer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, EditorHighlightTest,
    ::testing::Values(std::pair{"Pascal", "QsciLexerPascal"}, std::pair{"ANSI C", "QsciLexerCPP"},
                      std::pair{"Java", "QsciLexerJava"}, std::pair{"Python 3", "QsciLexerPython"},
                      std::pair{"TIBASIC", ""}),
    [](const auto &AInfo) {
        // Spaces are not allowed in test names, so "ANSI C" becomes ANSIC.
        return QString::fromLatin1(AInfo.param.first).remove(QLatin1Char(' ')).toStdString();
    });

} // namespace

namespace {

// Drops AData on the start of ARow of the editor's text.
void DropOnRow(QsciScintilla *AText, QMimeData *AData, int ARow)
{
    // Turns the row start into a pixel point; the small offsets move it off the edge into the
    // first character.
    const long at = AText->positionFromLineIndex(ARow, 0);
    const QPointF pos(
        double(AText->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, at)) + 1,
        double(AText->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, at)) + 2);
    // Qt offers a drag to a widget before dropping on it, so the enter event is sent first. Both
    // go to the viewport, which receives a scroll area's mouse and drag events. The events only
    // borrow AData; the caller keeps it alive and frees it.
    QDragEnterEvent enter(pos.toPoint(), Qt::CopyAction, AData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(AText->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(pos, Qt::CopyAction, AData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(AText->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
}

TEST_F(EditorFormTest, DroppingABlockInsertsItsCodeAndAShiftDraggedCommentItsText)
{
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("a := 1"));
    FEditor->ShowAndGenerate();
    const int row = RowOf(QStringLiteral("a := 1"));

    std::unique_ptr<QMimeData> blockData(block->CreateDragData());
    // The dropped code becomes a new row 1 and pushes the original down by one. Both rows then
    // belong to the same block, at 1 and at row + 1.
    DropOnRow(Text(), blockData.get(), 1);
    EXPECT_EQ(FEditor->RowText(1).trimmed(), QStringLiteral("a := 1;"));
    EXPECT_EQ(FEditor->ObjectOfRow(1), block);
    EXPECT_EQ(FEditor->ObjectOfRow(row + 1), block);

    // The simulated events carry no modifier key; what gets inserted depends on the data made by
    // CreateDragData. The comment's text arrives wrapped in Pascal braces.
    auto *comment = new TComment(FPage, 300, 300, 150, 50);
    comment->setPlainText(QStringLiteral("why"));
    std::unique_ptr<QMimeData> commentData(comment->CreateDragData());
    DropOnRow(Text(), commentData.get(), 0);
    EXPECT_EQ(FEditor->RowText(0), QStringLiteral("{ why }"));
}

} // namespace

namespace {

// Uses ANSI C, whose library entries become include lines.
class EditorLibraryTest : public EditorFixture
{
protected:
    QString Language() const override { return QStringLiteral("ANSI C"); }
};

TEST_F(EditorLibraryTest, ALibraryEntryIsInsertedOnceIntoTheLibrarySection)
{
    Insert(FMain->Branch, blInstr)->Statement()->setText(QStringLiteral("x = 1"));
    FEditor->ShowAndGenerate();
    const int rows = FEditor->RowCount();
    FEditor->InsertLibraryEntry(QStringLiteral("math"));
    const int row = RowOf(QStringLiteral("#include <math.h>"));
    ASSERT_GE(row, 0) << Rows().join(QLatin1Char('\n')).toStdString();
    // Library rows belong to a shared marker object instead of a block.
    EXPECT_EQ(FEditor->ObjectOfRow(row), TInfra::GetLibObject());
    const int after = FEditor->RowCount();
    // The first insertion may add more than the include line itself, so the test asks only for
    // growth. The second insertion of the same entry must leave this count unchanged.
    EXPECT_GT(after, rows);
    FEditor->InsertLibraryEntry(QStringLiteral("math"));
    EXPECT_EQ(FEditor->RowCount(), after);
    // The rows below keep their objects.
    EXPECT_EQ(FEditor->ObjectOfRow(RowOf(QStringLiteral("x = 1"))), FMain->Branch->First());
}

} // namespace
