/*
 * Checks that a memo can keep its text outside the QTextDocument, and that a multi-instruction
 * block can hold text without a memo widget, while both save, generate and paint the same as
 * before. The tests put text in with SetText or SetBlockText, record what the block gives, then
 * force the fill or the creation of the memo and compare. HasPendingText and ExistingMemo tell
 * which state a block is in. Tests that need visible widgets show the main window themselves. The
 * multi-instruction tests also share the static TStatement::Validator, which SetUp installs and
 * TearDown clears.
 */
#include "support/FlowchartFixture.h"

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/Statement.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Text_Block.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/MemoEditor_Form.h"

#include <QApplication>
#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <ostream>

namespace {

// Memos whose text is kept out of the document while they are off screen: what they save,
// generate, show and edit.
class MemoTest : public FlowchartFixture
{
protected:
    TTextBlock *NewTextBlock() { return InsertAs<TTextBlock>(FMain->Branch, blText); }
    // The memo's options and text as a block element.
    static QString Saved(TBlock *ABlock)
    {
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("block"));
        // toString writes out the whole document, so an element that was never attached would be
        // missing from the compared text.
        document.appendChild(element);
        ABlock->SaveInXML(element);
        return document.toString();
    }
    // Each generated line is reduced to its Text, so two results are equal when their texts and
    // order are; anything else a line carries is not compared.
    static QStringList Generated(TBlock *ABlock)
    {
        TOutputLines lines;
        ABlock->GenerateCode(lines, GInfra->TemplateLang()->Name(), 1);
        QStringList texts;
        for (const TOutputLine &line : lines)
            texts << line.Text;
        return texts;
    }
    // Returns void because the ASSERT macros need that. A failed ASSERT leaves only this helper:
    // the calling test goes on with the failure recorded.
    void ShowMainWindow()
    {
        GetMainForm()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(GetMainForm()));
    }
};

struct TTextCase
{
    // Becomes the suffix of the test name, so it must be unique in the suite and made of letters
    // and digits.
    const char *Name;
    QString Text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TTextCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const TTextCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Name;
}

class MemoTextTest : public MemoTest, public ::testing::WithParamInterface<TTextCase>
{
};

TEST_P(MemoTextTest, ATextKeptAsideSavesAndGeneratesAsTheFilledDocument)
{
    TTextBlock *block = NewTextBlock();
    TMemoEx *memo = block->Memo();
    memo->SetText(GetParam().Text);
    // If the text were not pending here, both halves of the test would look at a filled document
    // and the comparison would prove nothing.
    ASSERT_TRUE(memo->HasPendingText());
    EXPECT_EQ(memo->Text(), GetParam().Text);
    // Both results are taken before FillDocument and serve as the expected values after it, so the
    // test compares two states of one block and needs no fixed XML or code.
    const QString saved = Saved(block);
    const QStringList generated = Generated(block);
    memo->FillDocument();
    EXPECT_FALSE(memo->HasPendingText());
    EXPECT_EQ(memo->Text(), GetParam().Text);
    EXPECT_EQ(Saved(block), saved);
    EXPECT_EQ(Generated(block), generated);
}

// An empty text has to count as kept aside too, since the test asserts HasPendingText for it.
// "one\n\n" is three lines, the last two empty, and would show a trailing break lost on the way
// into or out of the document.
INSTANTIATE_TEST_SUITE_P(
    Texts, MemoTextTest,
    ::testing::Values(TTextCase{"Empty", QString()}, TTextCase{"OneLine", QStringLiteral("a note")},
                      TTextCase{"Lines", QStringLiteral("one\ntwo\nthree")},
                      TTextCase{"TrailingBreaks", QStringLiteral("one\n\n")},
                      TTextCase{"LongLine", QString(200000, QLatin1Char('x'))}),
    [](const ::testing::TestParamInfo<TTextCase> &AInfo) { return std::string(AInfo.param.Name); });

TEST_F(MemoTest, ShowingFillsTheDocumentWithoutAChangeAndAtTheStoredScroll)
{
    TTextBlock *block = NewTextBlock();
    TMemoEx *memo = block->Memo();
    // A QPlainTextEdit scrolls vertically by lines, so position 7 can be reached only with clearly
    // more lines than the memo shows at once; 40 leave room for that.
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("line %1").arg(i);
    memo->SetText(lines.join(QLatin1Char('\n')));
    memo->SetScrollPos(QPoint(0, 7));
    // Saved while aside: the position is not lost to the empty document's scroll range.
    EXPECT_TRUE(Saved(block).contains(QStringLiteral("mem_vscroll_pos=\"7\"")));
    // Clears the flag that inserting and filling in the block may have raised, so that a change
    // seen below can come only from showing the window.
    FProject->SetNotChanged();
    ShowMainWindow();
    EXPECT_FALSE(memo->HasPendingText());
    EXPECT_FALSE(FProject->IsChanged());
    EXPECT_EQ(memo->verticalScrollBar()->value(), 7);
    // The call is bound to QPlainTextEdit, past anything TMemoEx does on access, so the 40 lines
    // must already have been put there by showing the memo.
    EXPECT_EQ(memo->QPlainTextEdit::document()->blockCount(), 40);
}

TEST_F(MemoTest, AFilledMemoEditsAndUndoesBackToTheReadText)
{
    TTextBlock *block = NewTextBlock();
    TMemoEx *memo = block->Memo();
    memo->SetText(QStringLiteral("read"));
    ShowMainWindow();
    memo->setFocus();
    // textCursor returns a copy; moving it has no effect on the memo until setTextCursor hands it
    // back.
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::End);
    memo->setTextCursor(cursor);
    QTest::keyClicks(memo, QStringLiteral(" typed"));
    EXPECT_EQ(memo->Text(), QStringLiteral("read typed"));
    EXPECT_TRUE(FProject->IsChanged());
    // Typed keys may be merged into one undo step or form several, so the loop runs until no step
    // is left. Had the fill been recorded as well, it would go on to an empty text.
    while (memo->QPlainTextEdit::document()->isUndoAvailable())
        memo->undo();
    // Filling the document is no step the user can undo.
    EXPECT_EQ(memo->Text(), QStringLiteral("read"));
}

TEST_F(MemoTest, EveryWayIntoTheDocumentSeesTheTextKeptAside)
{
    // Each route into the document fills it, so SetText is called again before the next one to put
    // the text aside anew.
    TMemoEx *memo = NewTextBlock()->Memo();
    const QString text = QStringLiteral("first\nsecond");
    memo->SetText(text);
    EXPECT_EQ(memo->toPlainText(), text);
    // Blocks are numbered from 0, so number 1 is the second line. In an unfilled document that
    // block would not exist and its text would be empty.
    EXPECT_EQ(memo->document()->findBlockByNumber(1).text(), QStringLiteral("second"));

    memo->SetText(text);
    memo->selectAll();
    // QTextCursor gives line breaks in a selection as U+2029, not as "\n".
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("first\u2029second"));

    memo->SetText(text);
    memo->appendPlainText(QStringLiteral("third"));
    EXPECT_EQ(memo->Text(), QStringLiteral("first\nsecond\nthird"));

    // The edit's own slot replaces the text kept aside rather than leaving it to come back.
    memo->SetText(text);
    // setPlainText is not virtual, so through the base pointer no method of TMemoEx with that name
    // is called; the memo has to notice in another way that its pending text is out of date.
    static_cast<QPlainTextEdit *>(memo)->setPlainText(QStringLiteral("other"));
    EXPECT_FALSE(memo->HasPendingText());
    EXPECT_EQ(memo->Text(), QStringLiteral("other"));
}

TEST_F(MemoTest, FormatChangesKeepTheTextAside)
{
    TMemoEx *memo = NewTextBlock()->Memo();
    memo->SetText(QStringLiteral("kept"));
    memo->SetAlignment(Qt::AlignRight);
    memo->SetWordWrap(false);
    QFont bigger = memo->font();
    // A size relative to the current one makes sure the font really changes, whatever the default
    // is.
    bigger.setPointSize(bigger.pointSize() + 4);
    memo->setFont(bigger);
    EXPECT_TRUE(memo->HasPendingText());
    memo->FillDocument();
    EXPECT_EQ(memo->Text(), QStringLiteral("kept"));
    // Read from the filled document: the alignment was set while the text was still aside and must
    // hold for the document that receives it.
    EXPECT_EQ(memo->document()->defaultTextOption().alignment(), Qt::AlignRight);
}

TEST_F(MemoTest, ACopyTakesTheTextAndScrollKeptAside)
{
    TTextBlock *source = NewTextBlock();
    source->Memo()->SetText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj"));
    source->Memo()->SetScrollPos(QPoint(0, 4));
    TTextBlock *copy = NewTextBlock();
    copy->CloneFrom(source);
    EXPECT_EQ(copy->Memo()->Text(), source->Memo()->Text());
    EXPECT_EQ(copy->Memo()->ScrollPos(), QPoint(0, 4));
    // CloneFrom has to read the pending text and scroll position without filling the source,
    // otherwise copying would cost every hidden memo its document.
    EXPECT_TRUE(source->Memo()->HasPendingText());
}

TEST_F(MemoTest, APictureOfAHiddenMemoShowsItsText)
{
    // Two blocks with the same text: one is filled by hand and gives the reference picture, the
    // other is left for the export to deal with.
    TTextBlock *aside = NewTextBlock();
    TTextBlock *filled = NewTextBlock();
    for (TTextBlock *block : {aside, filled})
        block->Memo()->SetText(QStringLiteral("painted text"));
    filled->Memo()->FillDocument();
    QImage asidePicture(aside->size(), QImage::Format_ARGB32);
    QImage filledPicture(filled->size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents. Pixels the export does not touch would differ by chance
    // without the fill.
    asidePicture.fill(Qt::white);
    filledPicture.fill(Qt::white);
    aside->ExportToGraphic(asidePicture);
    filled->ExportToGraphic(filledPicture);
    // The export itself must have filled the memo, as nothing else has touched this block since
    // SetText.
    EXPECT_FALSE(aside->Memo()->HasPendingText());
    EXPECT_EQ(asidePicture, filledPicture);
}

TEST_F(MemoTest, TheMemoEditorEditsATextKeptAside)
{
    TMemoEx *memo = NewTextBlock()->Memo();
    memo->SetText(QStringLiteral("before"));
    TMemoEditorForm *editor = GetMemoEditorForm();
    // Execute comes back while the editor is still in use, so the test can go on to change
    // memEditor and finish with Accept, which carries the new text to the memo.
    editor->Execute(memo);
    EXPECT_EQ(editor->memEditor->toPlainText(), QStringLiteral("before"));
    editor->memEditor->setPlainText(QStringLiteral("after"));
    editor->Accept();
    EXPECT_EQ(memo->Text(), QStringLiteral("after"));
}

TEST(MemoTextRules, LongestUnspacedRunCountsBetweenSpaces)
{
    // Line breaks and tabs end a run just as spaces do: "abcd\nab" gives 4, not 7, and "ab\tabc "
    // gives 3, not 6. A text of spaces only has no run at all and gives 0.
    const struct
    {
        QString Text;
        qsizetype Run;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("   "), 0},
        {QStringLiteral("a bb ccc"), 3},
        {QStringLiteral("abcd\nab"), 4},
        {QStringLiteral("ab\tabc "), 3},
        {QString(50, QLatin1Char('x')), 50},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(LongestUnspacedRun(entry.Text), entry.Run) << entry.Text.toStdString();
}

// A long run without a space is broken anywhere in either mode; laid out at word boundaries it
// costs the square of its length, so such a text is wrapped anywhere.
TEST_F(MemoTest, AVeryLongUnspacedRunIsWrappedAnywhere)
{
    TMemoEx *memo = NewTextBlock()->Memo();
    // The ordinary words in front show that a single long run decides the mode for the whole text.
    const QString longRun = QStringLiteral("words before ") + QString(20000, QLatin1Char('x'));
    memo->SetText(longRun);
    // The editor window opens on the text still kept aside.
    TMemoEditorForm *editor = GetMemoEditorForm();
    editor->Execute(memo);
    EXPECT_EQ(editor->memEditor->wordWrapMode(), QTextOption::WrapAnywhere);
    editor->Cancel();
    EXPECT_EQ(memo->wordWrapMode(), QTextOption::WrapAnywhere);
    // The mode changes only where lines break. The memo's own word wrap option must still read as
    // on.
    EXPECT_TRUE(memo->WordWrap());
    EXPECT_EQ(memo->Text(), longRun);
    ShowMainWindow();
    // The mode has to go back as soon as the long run is gone, not just be switched one way.
    memo->SetText(QStringLiteral("ordinary words"));
    EXPECT_EQ(memo->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Pasting changes the document directly and not through SetText, so the mode must follow edits
    // of a filled memo too.
    QGuiApplication::clipboard()->setText(QString(20000, QLatin1Char('y')));
    memo->paste();
    EXPECT_EQ(memo->wordWrapMode(), QTextOption::WrapAnywhere);
    // "ordinary words" has 14 characters, and the paste replaces none of them as nothing is
    // selected: 20014 in all.
    EXPECT_EQ(memo->Text().size(), 14 + 20000);
}

// Multi-instruction blocks whose memo is made only when first needed: a stand-in check rejects
// lines containing "bad".
class LazyMemoTest : public MemoTest
{
protected:
    QString SettingsLines() const override
    {
        return QStringLiteral("ParseAssign=1\nParseMulAssign=1\n");
    }
    void SetUp() override
    {
        MemoTest::SetUp();
        // Loaded before the tests insert their blocks, so that the texts are checked under the
        // settings above.
        GSettings->Load();
        // The validator is static and outlives the test object, so TearDown must clear it or later
        // tests in the same process would be checked by this lambda.
        TStatement::Validator = [](QObject *AEdit, const QString &AText, TYYMode,
                                   QString &AMessage) {
            // The checked edit belongs to its block, as the parser expects.
            EXPECT_NE(qobject_cast<TBlock *>(AEdit ? AEdit->parent() : nullptr), nullptr);
            // Looks for "bad" anywhere and by exact case: "b := bad" fails, while "a := 1" passes
            // with AMessage left untouched.
            if (!AText.contains(QLatin1String("bad")))
                return true;
            AMessage = QStringLiteral("no good");
            return false;
        };
    }
    void TearDown() override
    {
        TStatement::Validator = nullptr;
        MemoTest::TearDown();
    }
    TMultiInstrBlock *NewMulti(TBlock *AAfter = nullptr)
    {
        return InsertAs<TMultiInstrBlock>(FMain->Branch, blMultiInstr, AAfter);
    }
    // The picture takes its size from GraphicSize, and QImage compares sizes as well as pixels, so
    // a block that changes size fails the comparison too.
    static QImage Picture(TBlock *ABlock)
    {
        QImage picture(ABlock->GraphicSize(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        ABlock->ExportToGraphic(picture);
        return picture;
    }
    // QApplication::focusWidget and typed keys depend on the active window, so waiting for
    // exposure alone, as ShowMainWindow does, is not enough here.
    void ShowActiveMainWindow()
    {
        GetMainForm()->show();
        GetMainForm()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(GetMainForm()));
    }
};

TEST_F(LazyMemoTest, ABlockWithoutItsMemoSavesGeneratesChecksAndPaintsAsWithIt)
{
    // Covers an error in the middle line, a correct single line, an empty text and trailing
    // breaks. Each text gets a block of its own, since a memo once made would spoil the next
    // round.
    const QString texts[] = {QStringLiteral("a := 1\nb := bad\nc := 3"), QStringLiteral("x := 1"),
                             QString(), QStringLiteral("one\n\n")};
    for (const QString &text : texts) {
        TMultiInstrBlock *block = NewMulti();
        block->SetBlockText(text);
        const QString saved = Saved(block);
        const QStringList generated = Generated(block);
        const QImage picture = Picture(block);
        const TColor color = block->MemoFontColor();
        const QString hint = block->MemoHint();
        const int errLine = block->ErrLine();
        // Checked after all the reads above, because any one of them could have made the memo and
        // turned the comparison below into memo against memo.
        ASSERT_EQ(block->ExistingMemo(), nullptr) << text.toStdString();

        TMemoEx *memo = block->Memo();
        EXPECT_EQ(memo->Text(), text);
        EXPECT_EQ(memo->FontColor(), color);
        EXPECT_EQ(memo->toolTip(), hint);
        // The same text now goes in through the memo; error line, colour, code and picture must be
        // those the block reached without it.
        memo->SetText(text);
        EXPECT_EQ(block->ErrLine(), errLine);
        EXPECT_EQ(memo->FontColor(), color);
        EXPECT_EQ(Saved(block), saved);
        EXPECT_EQ(Generated(block), generated);
        EXPECT_EQ(Picture(block), picture) << text.toStdString();
    }
}

TEST_F(LazyMemoTest, TheVerdictIsKeptWithoutTheMemo)
{
    TMultiInstrBlock *block = NewMulti();
    block->SetBlockText(QStringLiteral("a := 1\nb := bad"));
    EXPECT_EQ(block->MemoFontColor(), clRed);
    EXPECT_EQ(block->ErrLine(), 1);
    EXPECT_EQ(block->MemoHint(), QStringLiteral("Line 2: b := bad\nERROR: no good"));
    EXPECT_EQ(block->CountErrWarn(), (TErrWarnCount{1, 0}));
    EXPECT_EQ(block->GetTreeNodeText(1), QStringLiteral("b := bad - ERROR: no good"));
    // A text of spaces only is no error but a warning: olive instead of red, and the count moves
    // from {1, 0} to {0, 1}.
    block->SetBlockText(QStringLiteral("  "));
    EXPECT_EQ(block->MemoFontColor(), clOlive);
    EXPECT_EQ(block->CountErrWarn(), (TErrWarnCount{0, 1}));
    EXPECT_EQ(block->ExistingMemo(), nullptr);
}

TEST_F(LazyMemoTest, ReadingAndCopyingLeaveTheMemoUnmadeUnlessItHasOwnOptions)
{
    TMultiInstrBlock *source = NewMulti();
    source->SetBlockText(QStringLiteral("a := 1\nb := 2"));
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("block"));
    document.appendChild(element);
    source->SaveInXML(element);

    TMultiInstrBlock *read = NewMulti();
    read->GetFromXML(element);
    EXPECT_EQ(read->BlockText(), QStringLiteral("a := 1\nb := 2"));
    // A block saved without a memo must not write options that would force one into being when the
    // element is read back.
    EXPECT_EQ(read->ExistingMemo(), nullptr);

    TMultiInstrBlock *copy = NewMulti();
    copy->CloneFrom(source);
    EXPECT_EQ(copy->BlockText(), source->BlockText());
    EXPECT_EQ(copy->ExistingMemo(), nullptr);

    // Options other than the defaults live in the memo, which is made for them.
    element.setAttribute(QStringLiteral("mem_align"), QStringLiteral("taRightJustify"));
    // This is the element read above plus one attribute, so only the alignment can be the reason
    // for the memo, and the text has to move into it as well.
    TMultiInstrBlock *aligned = NewMulti();
    aligned->GetFromXML(element);
    ASSERT_NE(aligned->ExistingMemo(), nullptr);
    EXPECT_EQ(aligned->Memo()->Alignment(), Qt::AlignRight);
    EXPECT_EQ(aligned->Memo()->Text(), QStringLiteral("a := 1\nb := 2"));
}

TEST_F(LazyMemoTest, AClickMakesTheMemoWithTheTextUndoAndTheCheckColour)
{
    TMultiInstrBlock *block = NewMulti();
    block->SetBlockText(QStringLiteral("a := 1"));
    ShowActiveMainWindow();
    ASSERT_EQ(block->ExistingMemo(), nullptr);
    // The point lies inside MemoRect, 60 pixels right and 5 down from its corner. As no memo is
    // there yet, the block itself gets the click.
    QTest::mouseClick(block, Qt::LeftButton, {}, block->MemoRect().topLeft() + QPoint(60, 5));
    TMemoEx *memo = block->ExistingMemo();
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Text(), QStringLiteral("a := 1"));
    EXPECT_EQ(memo->geometry(), block->MemoRect());
    EXPECT_TRUE(memo->isVisible());
    EXPECT_TRUE(memo->DoubleClickSelectsAll);
    EXPECT_EQ(QApplication::focusWidget(), memo);

    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::End);
    memo->setTextCursor(cursor);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("b := bad"));
    EXPECT_EQ(memo->Text(), QStringLiteral("a := 1\nb := bad"));
    EXPECT_EQ(block->MemoFontColor(), clRed);
    EXPECT_EQ(memo->palette().color(QPalette::Text), ToQColor(clRed));
    // Undo has to run the check again as typing does: with "b := bad" gone, the block must leave
    // red.
    while (memo->QPlainTextEdit::document()->isUndoAvailable())
        memo->undo();
    // Making the memo is no step the user can undo.
    EXPECT_EQ(memo->Text(), QStringLiteral("a := 1"));
    EXPECT_NE(block->MemoFontColor(), clRed);
}

TEST_F(LazyMemoTest, TheMouseComingOntoTheMemoMakesIt)
{
    TMultiInstrBlock *block = NewMulti();
    block->SetBlockText(QStringLiteral("x := 1"));
    ShowActiveMainWindow();
    // No button is pressed: hovering is enough, so the memo is in place before a first click
    // arrives.
    QTest::mouseMove(block, block->MemoRect().center());
    ASSERT_NE(block->ExistingMemo(), nullptr);
    EXPECT_EQ(block->ExistingMemo()->Text(), QStringLiteral("x := 1"));
}

TEST_F(LazyMemoTest, TabAndRetrieveFocusReachAnUnmadeMemo)
{
    TBlock *before = Insert(FMain->Branch, blInstr);
    TMultiInstrBlock *block = NewMulti(before);
    TBlock *after = Insert(FMain->Branch, blInstr, block);
    block->SetBlockText(QStringLiteral("a := 1"));
    ShowActiveMainWindow();

    before->Statement()->BeginEdit();
    QTest::keyClick(before->Statement()->Edit(), Qt::Key_Tab);
    ASSERT_NE(block->ExistingMemo(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), block->ExistingMemo());
    // The memo must be linked in directly behind its block. Added at the end of the chain, it
    // would break the Tab order between neighbouring blocks.
    EXPECT_EQ(block->nextInFocusChain(), block->ExistingMemo());

    // The same from the other side: Backtab out of the following block must reach a memo that is
    // not made yet.
    TMultiInstrBlock *second = NewMulti(after);
    TBlock *last = Insert(FMain->Branch, blInstr, second);
    last->Statement()->BeginEdit();
    QTest::keyClick(last->Statement()->Edit(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_NE(second->ExistingMemo(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), second->ExistingMemo());

    TMultiInstrBlock *jumped = NewMulti(last);
    jumped->SetBlockText(QStringLiteral("first\ntotal := 2"));
    TFocusInfo info;
    // Lines count from 0, so 1 is "total := 2". The selected text shows that both the line and
    // SelText were used on the new memo.
    info.RelativeLine = 1;
    info.SelText = QStringLiteral("2");
    ASSERT_TRUE(jumped->RetrieveFocus(info));
    ASSERT_NE(jumped->ExistingMemo(), nullptr);
    EXPECT_EQ(jumped->ExistingMemo()->textCursor().selectedText(), QStringLiteral("2"));
}

} // namespace
