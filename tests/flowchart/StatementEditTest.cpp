/*
 * Drives the editing of statements with simulated keys, clicks and other events, and checks where
 * the shared line edit ends up. The fixture shows and activates the main window, since the line
 * edit needs real focus, and puts two instruction blocks on the page as FFirst and FSecond. Mouse
 * input goes to the block, which hands it to its statement; the line edit then takes over that
 * statement's text, selection and colour and writes changes back. Edited() says which statement
 * that is, and Edit() gives null for a statement the editor has left.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/StatementEditor.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <utility>

namespace {

// Statements edited through the one shared line edit, in a shown window; a stand-in check
// rejects statements containing "bad".
class StatementEditTest : public FlowchartFixture
{
protected:
    QString SettingsLines() const override { return QStringLiteral("ParseAssign=1\n"); }
    void SetUp() override
    {
        FlowchartFixture::SetUp();
        // Start-up leaves the checks off, so the settings are read again after the base SetUp;
        // otherwise ParseAssign would have no effect and nothing would turn red.
        GSettings->Load();
        // Returns true for a valid text and fills AMessage only on a rejection. It is static, so
        // TearDown clears it.
        TStatement::Validator = [](QObject *, const QString &AText, TYYMode, QString &AMessage) {
            if (!AText.contains(QLatin1String("bad")))
                return true;
            AMessage = QStringLiteral("no good");
            return false;
        };
        TBlock *first = Insert(FMain->Branch, blInstr);
        FFirst = first->Statement();
        FSecond = Insert(FMain->Branch, blInstr, first)->Statement();
        GetMainForm()->show();
        GetMainForm()->activateWindow();
        // There is a focus widget only while a window is active; going on without this would make
        // Edited() give null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(GetMainForm()));
    }
    void TearDown() override
    {
        TStatement::Validator = nullptr;
        FlowchartFixture::TearDown();
    }
    static TBlock *Block(TStatement *AStatement)
    {
        return qobject_cast<TBlock *>(AStatement->parentWidget());
    }
    // A click on the statement, which its block passes on.
    static void Click(TStatement *AStatement)
    {
        QTest::mouseClick(Block(AStatement), Qt::LeftButton, {},
                          AStatement->pos() + QPoint(5, AStatement->height() / 2));
    }
    // The statement the shared line edit lies over and has the focus for, if any.
    static TStatement *Edited()
    {
        // Focus alone is not enough: the editor must also be visible and cover its statement
        // exactly, which catches one that was not moved along. The two rectangles compare directly
        // because both are in the block's coordinates.
        auto *editor = qobject_cast<TStatementEditor *>(QApplication::focusWidget());
        return editor && editor->isVisible() &&
                       editor->geometry() == editor->Statement()->geometry()
                   ? editor->Statement()
                   : nullptr;
    }

    TStatement *FFirst = nullptr;
    TStatement *FSecond = nullptr;
};

TEST_F(StatementEditTest, EditingKeepsUndoSelectionAndTheCheckColour)
{
    Click(FFirst);
    ASSERT_EQ(Edited(), FFirst);
    QLineEdit *edit = FFirst->Edit();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("a := bad"));
    EXPECT_EQ(FFirst->text(), QStringLiteral("a := bad"));
    EXPECT_EQ(FFirst->FontColor(), clRed);
    EXPECT_EQ(edit->palette().color(QPalette::Text), ToQColor(clRed));

    // Undo in the line edit goes back through the typed text, and the check follows.
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Three Backspaces take away "bad" and leave "a := ", and the typed 1 makes it "a := 1".
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("1"));
    EXPECT_EQ(FFirst->text(), QStringLiteral("a := 1"));
    EXPECT_NE(FFirst->FontColor(), clRed);
    edit->undo();
    EXPECT_EQ(FFirst->text(), QStringLiteral("a := "));
    // The first undo removed just the 1; this one brings back the three deleted letters in a
    // single step.
    edit->undo();
    EXPECT_EQ(FFirst->text(), QStringLiteral("a := bad"));
    EXPECT_EQ(FFirst->FontColor(), clRed);

    // A selection made while editing is the statement's, and stays with it when the editor
    // moves on to another statement.
    FFirst->setSelection(0, 1);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("a"));
    FSecond->BeginEdit();
    ASSERT_EQ(Edited(), FSecond);
    EXPECT_EQ(FFirst->Edit(), nullptr);
    EXPECT_EQ(FFirst->selectedText(), QStringLiteral("a"));
    EXPECT_EQ(FFirst->text(), QStringLiteral("a := bad"));
    EXPECT_EQ(FFirst->FontColor(), clRed);
    FFirst->BeginEdit();
    EXPECT_EQ(FFirst->Edit()->selectedText(), QStringLiteral("a"));
}

TEST_F(StatementEditTest, LongTextsAreKeptWhole)
{
    // Longer than 32767, the length at which a QLineEdit cuts its text unless told otherwise.
    const QString text(40000, QLatin1Char('x'));
    FFirst->setText(text);
    FFirst->BeginEdit();
    EXPECT_EQ(FFirst->Edit()->text().size(), text.size());
    // Goes to the end first so that the y is appended and does not replace a selection: 40000
    // becomes 40001.
    QTest::keyClick(FFirst->Edit(), Qt::Key_End);
    QTest::keyClicks(FFirst->Edit(), QStringLiteral("y"));
    EXPECT_EQ(FFirst->text().size(), text.size() + 1);
}

TEST_F(StatementEditTest, ClickTabAndRetrieveFocusPutTheEditorOnTheRightStatement)
{
    Click(FSecond);
    EXPECT_EQ(Edited(), FSecond);
    Click(FFirst);
    EXPECT_EQ(Edited(), FFirst);

    // Tab goes on from the edited statement's own place in the focus chain.
    QTest::keyClick(FFirst->Edit(), Qt::Key_Tab);
    EXPECT_EQ(Edited(), FSecond);
    QTest::keyClick(FSecond->Edit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Edited(), FFirst);

    // A jump from the code editor: the selected text of the record is selected.
    FSecond->setText(QStringLiteral("total := total + 1"));
    TFocusInfo info;
    // In "total := total + 1" this text starts at position 9, so the first "total" must stay out
    // of the selection.
    info.SelText = QStringLiteral("total + 1");
    ASSERT_TRUE(FSecond->RetrieveFocus(info));
    EXPECT_EQ(Edited(), FSecond);
    EXPECT_EQ(FSecond->selectedText(), QStringLiteral("total + 1"));
    TFocusInfo caret;
    caret.LineText = QStringLiteral("total := total + 1;");
    // SelStart counts from 1 and the cursor from 0, so 4 becomes position 3. The trailing
    // semicolon of the code line is not part of the statement, but the caret must still be placed.
    caret.SelStart = 4;
    TFocusInfo first = caret;
    // The editor visits FFirst in between, so the jump back must place the caret and drop the
    // selection FSecond had.
    ASSERT_TRUE(FFirst->RetrieveFocus(first));
    EXPECT_EQ(Edited(), FFirst);
    ASSERT_TRUE(FSecond->RetrieveFocus(caret));
    EXPECT_EQ(FSecond->cursorPosition(), 3);
    EXPECT_FALSE(FSecond->hasSelectedText());
}

TEST_F(StatementEditTest, TheBlockPassesTheHintTheEditMenuAndADragToItsStatement)
{
    FFirst->setText(QStringLiteral("a := bad"));
    TBlock *block = Block(FFirst);
    const QPoint at = FFirst->pos() + QPoint(5, FFirst->height() / 2);

    QHelpEvent help(QEvent::ToolTip, at, block->mapToGlobal(at));
    QApplication::sendEvent(block, &help);
    EXPECT_TRUE(FFirst->Hint().contains(QLatin1String("no good")));
    EXPECT_EQ(QToolTip::text(), FFirst->Hint());
    QToolTip::hideText();

    // The hook is static: it is saved here and put back right after the event, because the
    // replacement holds a reference to the local menuEdit.
    const auto menuHook = std::exchange(TBlock::Hooks.PopupEditMenu, nullptr);
    QLineEdit *menuEdit = nullptr;
    TBlock::Hooks.PopupEditMenu = [&menuEdit](QLineEdit *AEdit, const QPoint &) {
        menuEdit = AEdit;
    };
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, block->mapToGlobal(at));
    QApplication::sendEvent(block, &menu);
    TBlock::Hooks.PopupEditMenu = menuHook;
    EXPECT_EQ(Edited(), FFirst);
    // Without this the next check would also pass if both sides were null.
    EXPECT_NE(menuEdit, nullptr);
    EXPECT_EQ(menuEdit, FFirst->Edit());

    // A drag from a press on the statement selects its text; the flowchart stays put.
    const QPoint mainAt = FMain->pos();
    const QPoint end = FFirst->pos() + QPoint(FFirst->width() - 3, FFirst->height() / 2);
    const auto send = [block](QEvent::Type AType, const QPoint &APos, Qt::MouseButtons AButtons) {
        // AButtons are those held after the event, so the release below passes NoButton.
        QMouseEvent event(AType, QPointF(APos), QPointF(block->mapToGlobal(APos)), Qt::LeftButton,
                          AButtons, Qt::NoModifier);
        QApplication::sendEvent(block, &event);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
    EXPECT_EQ(Edited(), FFirst);
    EXPECT_FALSE(FFirst->selectedText().isEmpty());
    EXPECT_EQ(FMain->pos(), mainAt);
}

TEST_F(StatementEditTest, TabReachesTheStatementsOfAForLoopInTheirOrder)
{
    // The loop goes in after FSecond's block, so Tab from FSecond enters it. Its order is
    // edtStart, edtStop, edtVar, with the variable last.
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor, Block(FSecond));
    FSecond->BeginEdit();
    QTest::keyClick(FSecond->Edit(), Qt::Key_Tab);
    EXPECT_EQ(Edited(), loop->edtStart);
    QTest::keyClick(loop->edtStart->Edit(), Qt::Key_Tab);
    EXPECT_EQ(Edited(), loop->edtStop);
    QTest::keyClick(loop->edtStop->Edit(), Qt::Key_Tab);
    EXPECT_EQ(Edited(), loop->edtVar);
    QTest::keyClicks(loop->edtVar->Edit(), QStringLiteral("i"));
    EXPECT_EQ(loop->edtVar->text(), QStringLiteral("i"));
    QTest::keyClick(loop->edtVar->Edit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Edited(), loop->edtStop);
}

TEST_F(StatementEditTest, JumpFlashesTheStatementThenRunsTheCallBack)
{
    // Taken before the jump, as the flash changes the colour and must give back exactly this one.
    const TColor backColor = FFirst->BackColor();
    QObject *calledWith = nullptr;
    TFocusInfo info;
    info.FocusEditCallBack = [&calledWith](QObject *AControl) { calledWith = AControl; };
    ASSERT_TRUE(Block(FFirst)->RetrieveFocus(info));
    EXPECT_NE(FFirst->BackColor(), backColor);
    // The call back comes later from the event loop, which qWaitFor keeps running for up to 5
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calledWith != nullptr; }, 5000));
    EXPECT_EQ(calledWith, FFirst);
    EXPECT_EQ(FFirst->BackColor(), backColor);
}

TEST_F(StatementEditTest, DoubleClickInAMultiInstructionBlockSelectsAllOfIt)
{
    auto *block = InsertAs<TMultiInstrBlock>(FMain->Branch, blMultiInstr);
    TMemoEx *memo = block->Memo();
    memo->SetText(QStringLiteral("a := 1\nb := 2"));
    // Sent as it is, not through the test's click history, which would leave the next
    // presses of later tests counted as part of this click.
    const QPointF at(5, 5);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, memo->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &doubleClick);
    EXPECT_EQ(memo->textCursor().selectionStart(), 0);
    // A Qt text editor normally selects one word on a double click; here it must be the whole text
    // of 6 + 1 + 6 = 13 characters, line break included.
    EXPECT_EQ(memo->textCursor().selectionEnd(), memo->Text().size());
}

} // namespace
