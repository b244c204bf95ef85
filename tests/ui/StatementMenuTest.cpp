// The menu of a block's statement or memo: the text's commands and, apart from them, the
// commands the block's grip menu offers, acting as they do there.
#include "ui/MainFormFixture.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "ui/Main_Form.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// Looked up afresh on each call, so a test that replaces the project does not go on using the old
// main block. Null while there is no project.
TMainBlock *Main()
{
    return TProject::Instance() ? TProject::Instance()->GetMainBlock() : nullptr;
}

// Counts only the blocks directly in the main block's branch, not those nested in a loop or a
// case. A position past the end gives null rather than an assertion, so check the count before
// using the result.
TBlock *Top(int APosition)
{
    return Main() ? Main()->Branch->Blocks().value(APosition, nullptr) : nullptr;
}

// A right click on APos of AWidget: the menu it opens.
QMenu *RightClick(QWidget *AWidget, const QPoint &APos)
{
    // Sent straight to AWidget and handled before sendEvent returns. This works only while the
    // menu is shown without blocking: a menu run with exec() would hold the test here until it
    // closed.
    QContextMenuEvent event(QContextMenuEvent::Mouse, APos, AWidget->mapToGlobal(APos));
    QApplication::sendEvent(AWidget, &event);
    // Null when nothing popped up, and also when the open popup is not a QMenu.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// The geometry of a child widget is in its parent's coordinates, so the point fits an event sent
// to the block that holds the statement, not one sent to the statement.
QPoint Middle(const TStatement *AStatement)
{
    return AStatement->geometry().center();
}

// The names of the shown entries of AMenu, headings as "[text]", separators as "-".
QStringList Entries(const QMenu *AMenu)
{
    QStringList entries;
    for (const QAction *item : AMenu->actions()) {
        // Hidden actions are left out, so the list is what a user would see.
        if (!item->isVisible())
            continue;
        // A menu section is a separator that carries text, so the separator test has to come
        // before the name is read: a section with the text "Block" gives "[Block]", a plain line
        // gives "-".
        if (item->isSeparator())
            entries << (item->text().isEmpty() ? QStringLiteral("-")
                                               : QStringLiteral("[%1]").arg(item->text()));
        else
            entries << item->objectName();
    }
    return entries;
}

// Searches hidden entries too, unlike Entries(), so finding an action here does not prove that it
// is shown. Null when no entry has the name.
QAction *Entry(const QMenu *AMenu, const QString &AName)
{
    for (QAction *item : AMenu->actions()) {
        if (item->objectName() == AName)
            return item;
    }
    return nullptr;
}

} // namespace

// Each test starts with a new project. StatementMenu() hands back a menu that is still open and
// that the caller closes; ChooseInStatementMenu() opens, closes and triggers in one go.
class StatementMenuTest : public MainFormFixture
{
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        ASSERT_NE(NewProject(), nullptr);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT leaves its menu open; it is closed here, before the
        // form is torn down, so that it cannot be taken for the menu of the next test.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        MainFormFixture::TearDown();
    }
    // The statement menu of ABlock's statement AStatement, opened as a right click on it does.
    QMenu *StatementMenu(TBlock *ABlock, TStatement *AStatement = nullptr)
    {
        TStatement *statement = AStatement ? AStatement : ABlock->Statement();
        // The event goes to the block, with the statement given only by the position inside it.
        QMenu *menu = RightClick(ABlock, Middle(statement));
        // ASSERT cannot be used in a function that returns a value, so a missing menu is only
        // recorded here and callers must still check for null.
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    // Chooses AName in ABlock's statement menu.
    void ChooseInStatementMenu(TBlock *ABlock, const QString &AName,
                               TStatement *AStatement = nullptr)
    {
        // The ASSERTs below leave only this helper: after a failure the calling test carries on
        // with its next line.
        QMenu *menu = StatementMenu(ABlock, AStatement);
        ASSERT_NE(menu, nullptr);
        QAction *item = Entry(menu, AName);
        ASSERT_NE(item, nullptr) << AName.toStdString();
        // Triggering a disabled action silently does nothing, so without this check the failure
        // would show up later as an unchanged flowchart.
        ASSERT_TRUE(item->isEnabled()) << AName.toStdString();
        // Closed first, as when a user picks an entry; the action is used afterwards, so closing
        // must not destroy the menu's actions.
        menu->close();
        item->trigger();
        QApplication::processEvents();
    }
};

TEST_F(StatementMenuTest, TheTextCommandsComeFirstAndTheBlocksApartUnderTheirOwnHeading)
{
    TBlock *instr = InsertFirst(Main(), QStringLiteral("miInstr"));
    instr->Statement()->setText(QStringLiteral("a := 1"));
    QMenu *menu = StatementMenu(instr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("pmEdits"));
    const QStringList expected = {
        QStringLiteral("[Text]"),
        QStringLiteral("miUndo"),
        QStringLiteral("-"),
        QStringLiteral("miCut1"),
        QStringLiteral("miCopy1"),
        QStringLiteral("miPaste1"),
        QStringLiteral("miRemove1"),
        QStringLiteral("miSelectAll1"),
        QStringLiteral("-"),
        QStringLiteral("miInsertFunc"),
        QStringLiteral("[Block]"),
        QStringLiteral("miFont"),
        QStringLiteral("miBlockFrame"),
        QStringLiteral("-"),
        QStringLiteral("miBlockCut"),
        QStringLiteral("miBlockCopy"),
        QStringLiteral("miBlockPaste"),
        QStringLiteral("miBlockRemove"),
        QStringLiteral("-"),
        QStringLiteral("miBlockExport"),
        QStringLiteral("miBlockPrint"),
    };
    EXPECT_EQ(Entries(menu), expected);
    // The block's commands say that they act on the block, and show the grip menu's keys.
    EXPECT_EQ(Entry(menu, QStringLiteral("miBlockCut"))->text(), QStringLiteral("Cut Block"));
    EXPECT_EQ(Entry(menu, QStringLiteral("miBlockRemove"))->shortcut(),
              QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(Entry(menu, QStringLiteral("miBlockFrame"))->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(Item(QStringLiteral("miRemove"))->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(Entry(menu, QStringLiteral("miSelectAll1"))->shortcut(),
              QKeySequence(QKeySequence::SelectAll));
    // Nothing is copied yet: Paste Below waits for a copy.
    EXPECT_FALSE(Entry(menu, QStringLiteral("miBlockPaste"))->isEnabled());
    menu->close();

    // Opened again, the menu holds the block's commands once.
    menu = StatementMenu(instr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu), expected);
}

// Each kind's statement menu offers what its grip menu offers.
TEST_F(StatementMenuTest, EachKindOffersWhatItsGripMenuOffers)
{
    // Shown lists only entries that must be there, not the whole menu; the exact order is checked
    // in the test above for one kind.
    struct TCase
    {
        QString Item;
        QStringList Shown;
    };
    const QList<TCase> cases = {
        {QStringLiteral("miWhile"),
         {QStringLiteral("miBlockFoldUnfold"), QStringLiteral("miBlockCut"),
          QStringLiteral("miBlockExport")}},
        {QStringLiteral("miCase"),
         {QStringLiteral("miBlockFoldUnfold"), QStringLiteral("miBlockAddBranch")}},
        {QStringLiteral("miFor"),
         {QStringLiteral("miBlockFoldUnfold"), QStringLiteral("miBlockForAsc"),
          QStringLiteral("miBlockForDesc")}},
        {QStringLiteral("miInput"),
         {QStringLiteral("miBlockCopy"), QStringLiteral("miBlockPrint")}},
    };
    for (const TCase &entry : cases) {
        SCOPED_TRACE(entry.Item.toStdString());
        TBlock *block = InsertFirst(Main(), entry.Item);
        ASSERT_NE(block, nullptr);
        TStatement *statement = block->Statement();
        // A for block is clicked on its edtStart rather than on what Statement() returns.
        if (auto *forBlock = qobject_cast<TForDoBlock *>(block))
            statement = forBlock->edtStart;
        ASSERT_NE(statement, nullptr);
        QMenu *menu = StatementMenu(block, statement);
        ASSERT_NE(menu, nullptr);
        // Taken as names before the grip menu is prepared below, so the comparison keeps the
        // statement menu as it was when opened.
        const QStringList shown = Entries(menu);
        for (const QString &name : entry.Shown)
            EXPECT_TRUE(shown.contains(name)) << name.toStdString();
        // Every block command stands for a grip menu item that the grip shows too.
        FForm->PreparePageMenu(block, GripPoint(block) + QPoint(0, 5));
        for (const QString &name : shown) {
            // The prefix drops headings, separators and the text commands, such as miCut1. Paste
            // is left out of the comparison.
            if (!name.startsWith(QStringLiteral("miBlock")) ||
                name == QStringLiteral("miBlockPaste"))
                continue;
            // Drops the seven letters of "miBlock" and puts "mi" back: miBlockCut becomes miCut,
            // the name of the grip menu's item.
            const QString source = QStringLiteral("mi") + name.mid(7);
            QAction *item = FForm->MenuItem(source);
            ASSERT_NE(item, nullptr) << source.toStdString();
            EXPECT_TRUE(item->isVisible()) << source.toStdString();
        }
        menu->close();
        // A fold from the statement's menu folds the block, as the grip menu's Fold does.
        if (auto *group = qobject_cast<TGroupBlock *>(block)) {
            ChooseInStatementMenu(block, QStringLiteral("miBlockFoldUnfold"), statement);
            EXPECT_FALSE(group->Expanded());
            // The page menu is prepared for this block again before its item is triggered. The
            // same item now unfolds, so the two menus are shown to share one state.
            FForm->PreparePageMenu(block, GripPoint(block) + QPoint(0, 5));
            Trigger(QStringLiteral("miFoldUnfold"));
            EXPECT_TRUE(group->Expanded());
        }
    }
}

TEST_F(StatementMenuTest, RemoveRemovesTheBlockAndUndoRemoveBringsItBack)
{
    TBlock *instr = InsertFirst(Main(), QStringLiteral("miInstr"));
    ChooseInStatementMenu(instr, QStringLiteral("miBlockRemove"));
    EXPECT_TRUE(Main()->Branch->IsEmpty());
    // The removed block itself is kept, not a copy, which is why the same pointer can be expected
    // back in the flowchart below.
    EXPECT_EQ(TBlock::UndoObject(), instr);
    Trigger(QStringLiteral("miUndoRemove"));
    EXPECT_EQ(Top(0), instr);
}

TEST_F(StatementMenuTest, CopyThenPasteBelowGivesACopyUnderTheBlock)
{
    TBlock *first = InsertFirst(Main(), QStringLiteral("miInstr"));
    ChooseAtArrow(first, 0, QStringLiteral("miOutput"));
    first->Statement()->setText(QStringLiteral("a := 1"));
    ChooseInStatementMenu(first, QStringLiteral("miBlockCopy"));
    EXPECT_EQ(TBlock::CopyObject(), first);
    ChooseInStatementMenu(first, QStringLiteral("miBlockPaste"));
    ASSERT_EQ(Main()->Branch->Count(), 3);
    // The copy goes between the original and the output block, which moves from position 1 to 2.
    TBlock *copy = Top(1);
    EXPECT_NE(copy, first);
    EXPECT_EQ(copy->BType(), blInstr);
    EXPECT_EQ(copy->Statement()->text(), QStringLiteral("a := 1"));
    EXPECT_EQ(Top(2)->BType(), blOutput);
    // Cut takes the block away; pasted below another block it comes back there.
    ChooseInStatementMenu(first, QStringLiteral("miBlockCut"));
    EXPECT_EQ(Main()->Branch->Count(), 2);
    // After the cut the copy is at 0 and the output block at 1, so pasting below the latter puts
    // the block at 2.
    ChooseInStatementMenu(Top(1), QStringLiteral("miBlockPaste"));
    ASSERT_EQ(Main()->Branch->Count(), 3);
    EXPECT_EQ(Top(2)->Statement()->text(), QStringLiteral("a := 1"));
}

TEST_F(StatementMenuTest, TheTextCommandsActOnTheText)
{
    TBlock *instr = InsertFirst(Main(), QStringLiteral("miInstr"));
    instr->Statement()->setText(QStringLiteral("a := 1"));
    QMenu *menu = StatementMenu(instr);
    ASSERT_NE(menu, nullptr);
    QAction *selectAll = Entry(menu, QStringLiteral("miSelectAll1"));
    ASSERT_NE(selectAll, nullptr);
    menu->close();
    selectAll->trigger();
    EXPECT_EQ(instr->Statement()->selectedText(), QStringLiteral("a := 1"));
    // Opened anew because Cut depends on the selection: the right click must leave the selected
    // text selected, or the entry would be disabled.
    menu = StatementMenu(instr);
    ASSERT_NE(menu, nullptr);
    QAction *cut = Entry(menu, QStringLiteral("miCut1"));
    ASSERT_TRUE(cut->isEnabled());
    menu->close();
    cut->trigger();
    EXPECT_TRUE(instr->Statement()->text().isEmpty());
    // The text command empties the statement but leaves the block in place, unlike miBlockCut.
    EXPECT_EQ(Top(0), instr);
}

TEST_F(StatementMenuTest, AMemoOffersItsTextCommandsAndTheBlocks)
{
    auto *multi =
        qobject_cast<TMultiLineBlock *>(InsertFirst(Main(), QStringLiteral("miMultiInstr")));
    ASSERT_NE(multi, nullptr);
    TMemoEx *memo = multi->Memo();
    ASSERT_NE(memo, nullptr);
    // A scroll area receives its mouse and context menu events through the viewport, so the click
    // is sent there and not to the memo.
    QMenu *menu = RightClick(memo->viewport(), QPoint(10, 10));
    ASSERT_NE(menu, nullptr);
    const QStringList shown = Entries(menu);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("[Text]"));
    const qsizetype heading = shown.indexOf(QStringLiteral("[Block]"));
    // A missing heading gives -1 and fails here too. Above 1 means that at least one entry stands
    // between "[Text]" at 0 and "[Block]".
    ASSERT_GT(heading, 1);
    // The memo's own commands (undo, copy, select all...) before the heading.
    EXPECT_GE(menu->actions().indexOf(Entry(menu, QStringLiteral("miBlockRemove"))), heading);
    EXPECT_TRUE(shown.contains(QStringLiteral("miMemo")));
    QAction *remove = Entry(menu, QStringLiteral("miBlockRemove"));
    ASSERT_NE(remove, nullptr);
    menu->close();
    remove->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Main()->Branch->IsEmpty());
}
