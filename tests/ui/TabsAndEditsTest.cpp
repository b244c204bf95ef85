/*
 * Drives the main form's page tabs and the popup menu of a line edit through menu items found by
 * name. The tab tests first queue the answers that the input and message boxes will give, then
 * prepare the menu for a page, trigger an item and compare captions, page count or the project's
 * changed flag. The edit tests pass a local line edit to the form, and the items triggered
 * afterwards act on that edit. The clipboard is shared by the whole application, so each edit test
 * sets or clears it before preparing the menu.
 */
#include "ui/MainFormFixture.h"

#include "flowchart/BlockTabSheet.h"
#include "project/Project.h"
#include "services/DialogService.h"
#include "ui/Main_Form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {

QStringList Captions(const QTabWidget *APages)
{
    QStringList result;
    for (int i = 0; i < APages->count(); ++i)
        result.append(APages->tabText(i));
    return result;
}

} // namespace

class TabsTest : public MainFormFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first; the new project then supplies the page "main" at index 0,
        // which the tests count on.
        MainFormFixture::SetUp();
        NewProject();
    }
    // The tab menu opened on page AIndex, then AItem chosen.
    void ChooseOnTab(int AIndex, const QString &AItem)
    {
        // The items work on the page the menu was last prepared for, so this has to come before
        // the trigger.
        FForm->PrepareTabMenu(qobject_cast<TBlockTabSheet *>(FForm->PageControl()->widget(AIndex)));
        Trigger(AItem);
    }
    // The answers of the next input boxes.
    void Answer(const QStringList &AAnswers) const { Dialogs().TextAnswers = AAnswers; }
};

TEST_F(TabsTest, AddRenameAndRemovePages)
{
    QTabWidget *pages = FForm->PageControl();
    // Blanks around the answer are dropped: "  second " becomes the caption "second", and the new
    // page is made the current one.
    Answer({QStringLiteral("  second ")});
    ChooseOnTab(0, QStringLiteral("miAddPage"));
    EXPECT_EQ(Captions(pages), (QStringList{QStringLiteral("main"), QStringLiteral("second")}));
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(Dialogs().TextPrompts.value(0), QStringLiteral("Tab name:"));
    // An existing name (without regard to case) or blanks add nothing.
    Answer({QStringLiteral("SECOND"), QStringLiteral("   ")});
    // Each call uses up one answer: first "SECOND", which clashes with "second", then the three
    // blanks. Both leave the count at 2.
    ChooseOnTab(0, QStringLiteral("miAddPage"));
    ChooseOnTab(0, QStringLiteral("miAddPage"));
    EXPECT_EQ(pages->count(), 2);

    Answer({QStringLiteral("third")});
    ChooseOnTab(1, QStringLiteral("miRenamePage"));
    // The rename box starts out with the page's present caption.
    EXPECT_EQ(Dialogs().TextDefaults.last(), QStringLiteral("second"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("third"));
    // "Main" clashes with "main" on page 0 and " " is blank, so two renames in a row leave "third"
    // in place.
    Answer({QStringLiteral("Main"), QStringLiteral(" ")});
    ChooseOnTab(1, QStringLiteral("miRenamePage"));
    ChooseOnTab(1, QStringLiteral("miRenamePage"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("third"));
    // Its own name is accepted and marks the project changed.
    TProject::Instance()->SetNotChanged();
    FForm->setWindowTitle(TMainForm::AppName);
    // The flag was cleared just above, so a true IsChanged() below comes from this rename. The
    // duplicate test has to leave out the page itself, or "THIRD" would clash with its own
    // "third".
    Answer({QStringLiteral("THIRD")});
    ChooseOnTab(1, QStringLiteral("miRenamePage"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("THIRD"));
    EXPECT_TRUE(TProject::Instance()->IsChanged());

    // Removal asks first: No keeps both pages, Yes leaves one.
    Dialogs().MessageAnswers = {TMsgResult::No};
    ChooseOnTab(1, QStringLiteral("miRemovePage"));
    EXPECT_EQ(pages->count(), 2);
    Dialogs().MessageAnswers = {TMsgResult::Yes};
    ChooseOnTab(1, QStringLiteral("miRemovePage"));
    EXPECT_EQ(pages->count(), 1);
}

TEST_F(TabsTest, TheMainPageCanBeNeitherRenamedNorRemoved)
{
    FForm->PrepareTabMenu(TProject::Instance()->MainPage());
    EXPECT_TRUE(Item(QStringLiteral("miAddPage"))->isEnabled());
    EXPECT_FALSE(Item(QStringLiteral("miRenamePage"))->isEnabled());
    EXPECT_FALSE(Item(QStringLiteral("miRemovePage"))->isEnabled());
    Answer({QStringLiteral("other")});
    // Calling the handler directly goes past the disabled item. If it still renamed the page, the
    // queued answer "other" would show up as the caption.
    FForm->miRenamePageClick();
    EXPECT_EQ(FForm->PageControl()->tabText(0), QStringLiteral("main"));
}

TEST_F(TabsTest, DraggingATabOntoAnotherSwapsThem)
{
    QTabWidget *pages = FForm->PageControl();
    // The menu is opened on page 0 each time, yet the new pages land at the end, giving main, b,
    // c, d.
    for (const char *name : {"b", "c", "d"}) {
        Answer({QString::fromLatin1(name)});
        ChooseOnTab(0, QStringLiteral("miAddPage"));
    }
    ASSERT_EQ(Captions(pages), (QStringList{"main", "b", "c", "d"}));
    QTabBar *bar = pages->tabBar();
    // Both points are taken before the drag starts: index 1 is "b" and index 3 is "d".
    const QPoint from = bar->tabRect(1).center();
    const QPoint to = bar->tabRect(3).center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
    // A move event has no button as its cause but lists the buttons held down. The left button in
    // that second place is what makes this a drag and not a mere hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(bar->mapToGlobal(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
    // The two pages trade places and "c" stays put; moving "b" to the end would have given main,
    // c, d, b instead.
    EXPECT_EQ(Captions(pages), (QStringList{"main", "d", "c", "b"}));
    // Swapping the same two positions again restores the order, and the larger index may come
    // first.
    FForm->SwapPages(3, 1);
    EXPECT_EQ(Captions(pages), (QStringList{"main", "b", "c", "d"}));
    // On itself: nothing moves, the project is marked changed.
    TProject::Instance()->SetNotChanged();
    FForm->SwapPages(2, 2);
    EXPECT_EQ(Captions(pages), (QStringList{"main", "b", "c", "d"}));
    EXPECT_TRUE(TProject::Instance()->IsChanged());
}

using EditMenuTest = MainFormFixture;

TEST_F(EditMenuTest, ItemsFollowTheEditAndTheClipboard)
{
    NewProject();
    QLineEdit edit;
    edit.setText(QStringLiteral("x := 1"));
    QApplication::clipboard()->clear();
    // Setting the text cleared the edit's undo history, nothing is selected and the clipboard is
    // empty, so none of the five items has anything to work on.
    FForm->PrepareEditMenu(&edit);
    for (const char *name : {"miUndo", "miCut1", "miCopy1", "miPaste1", "miRemove1"})
        EXPECT_FALSE(Item(QString::fromLatin1(name))->isEnabled()) << name;
    // Pascal has native functions, so the submenu is there.
    EXPECT_TRUE(Item(QStringLiteral("miInsertFunc"))->isVisible());

    edit.setSelection(0, 1);
    QApplication::clipboard()->setText(QStringLiteral("y"));
    // The items' states are worked out when the menu is prepared, so it has to be prepared again
    // after the selection and the clipboard change.
    FForm->PrepareEditMenu(&edit);
    for (const char *name : {"miCut1", "miCopy1", "miPaste1", "miRemove1"})
        EXPECT_TRUE(Item(QString::fromLatin1(name))->isEnabled()) << name;
    Trigger(QStringLiteral("miRemove1"));
    EXPECT_EQ(edit.text(), QStringLiteral(" := 1"));
    // Removing the selected "x" gave the edit an undo step, which the item shows only after
    // another preparation.
    FForm->PrepareEditMenu(&edit);
    EXPECT_TRUE(Item(QStringLiteral("miUndo"))->isEnabled());
    Trigger(QStringLiteral("miUndo"));
    EXPECT_EQ(edit.text(), QStringLiteral("x := 1"));
}

TEST_F(EditMenuTest, InsertFunctionPutsNameAndBracketsAndGivesTheClipboardBack)
{
    NewProject();
    QLineEdit edit;
    edit.setText(QStringLiteral("y := "));
    edit.setCursorPosition(5);
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    FForm->PrepareEditMenu(&edit);
    QAction *sqrtEntry = nullptr;
    QAction *piEntry = nullptr;
    QStringList captions;
    // Entries are found by caption, and the pointers stay null when a function is missing, which
    // the later asserts catch.
    for (QAction *entry : FForm->FuncMenu()->actions()) {
        captions.append(entry->text());
        if (entry->text() == QStringLiteral("sqrt"))
            sqrtEntry = entry;
        if (entry->text() == QStringLiteral("pi"))
            piEntry = entry;
    }
    QStringList sorted = captions;
    // QString compares by character code, so the menu has to keep that order, with capitals before
    // small letters.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(captions, sorted);
    ASSERT_NE(sqrtEntry, nullptr);
    sqrtEntry->trigger();
    // Five characters of "y := " and six of "sqrt()" make 11, so position 10 below is just before
    // the closing bracket.
    EXPECT_EQ(edit.text(), QStringLiteral("y := sqrt()"));
    // The caret stands between the brackets.
    EXPECT_EQ(edit.cursorPosition(), 10);
    // The insertion goes by way of the clipboard, so the user's earlier text has to be put back
    // afterwards.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    // The edit's own undo takes the insertion back.
    edit.undo();
    EXPECT_EQ(edit.text(), QStringLiteral("y := "));

    // Without text on the clipboard, the inserted text stays there; a cursor offset of 0
    // leaves the caret after the text.
    ASSERT_NE(piEntry, nullptr);
    QApplication::clipboard()->clear();
    // Undo may leave the caret elsewhere, so it is set to the end again; 5 plus the two letters of
    // "pi" gives the expected 7.
    edit.setCursorPosition(5);
    piEntry->trigger();
    EXPECT_EQ(edit.text(), QStringLiteral("y := pi"));
    EXPECT_EQ(edit.cursorPosition(), 7);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("pi"));
}
