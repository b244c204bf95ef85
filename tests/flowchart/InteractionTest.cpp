/*
 * Drives blocks with simulated mouse moves, clicks, drags, drops and key codes, and checks
 * selection, grips, red arrows, cursors, resizing, folding and insertion. Setup replaces the
 * static block hooks with recorders that append to the fixture's lists, so a test reads what a
 * block asked for while the flowchart itself stays as it was. Most tests hover first and then
 * press, because a zone under the mouse sets the state that the press acts on. The drop tests
 * build on the same fixture, either sending a drag move straight to a block or calling its drop
 * method.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/WhileDo_Block.h"
#include "project/Project.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QTest>

#include <memory>

namespace {

// Mouse and keyboard driven through the shown main window; the main window's commands are
// recorded instead of run.
class InteractionTest : public FlowchartFixture
{
protected:
    // All tests here run with this setting on; the expected SelectCode records belong to that
    // state.
    QString SettingsLines() const override { return QStringLiteral("AutoSelectCodeBlock=1\n"); }

    void SetUp() override
    {
        FlowchartFixture::SetUp();
        // Starts from empty hooks, so any command not recorded below has no handler unless a test
        // installs one.
        TBlock::Hooks = TBlockHooks();
        TBlock::Hooks.SelectCode = [this](TBlock *ABlock, bool ASelect) {
            FCodeSelections.append({ABlock, ASelect});
        };
        TBlock::Hooks.InsertBlock = [this](TBlock *ATarget, TBlockType AKind) {
            FInserted.append({ATarget, AKind});
        };
        // Reads the field at the time of the call, so a test can change the kind between two
        // clicks.
        TBlock::Hooks.ChosenKind = [this] { return FChosenKind; };
        GetMainForm()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(GetMainForm()));
    }
    void TearDown() override
    {
        // The recorders capture this fixture, so they are removed before it is torn down.
        TBlock::Hooks = TBlockHooks();
        FlowchartFixture::TearDown();
    }

    static QColor PixelOf(TBlock *ABlock, const QPoint &APoint)
    {
        // The block is rendered into an image of its own, so other windows do not affect the
        // result. The point counts image pixels, which match block coordinates at a device pixel
        // ratio of 1.
        return ABlock->grab().toImage().pixelColor(APoint);
    }
    // Drags with the left button from AFrom in ABlock's coordinates by ADelta on the screen,
    // wherever the block moves meanwhile.
    static void Drag(TBlock *ABlock, const QPoint &AFrom, const QPoint &ADelta)
    {
        // The screen position is taken once, before the press. The later points are mapped back
        // from it because the block may move with the drag, and its local coordinates with it.
        const QPoint start = ABlock->mapToGlobal(AFrom);
        QTest::mouseMove(ABlock, AFrom);
        QTest::mousePress(ABlock, Qt::LeftButton, {}, AFrom);
        QTest::mouseMove(ABlock, ABlock->mapFromGlobal(start + ADelta / 2));
        QTest::mouseMove(ABlock, ABlock->mapFromGlobal(start + ADelta));
        QTest::mouseRelease(ABlock, Qt::LeftButton, {}, ABlock->mapFromGlobal(start + ADelta));
    }

    struct TCodeSelection
    {
        TBlock *Block;
        bool Select;
        // Lets whole lists of records be compared at once, by block address and flag.
        friend bool operator==(const TCodeSelection &, const TCodeSelection &) = default;
    };
    // Kept in call order, so a repeated or missing notification makes the comparison fail.
    QList<TCodeSelection> FCodeSelections;
    QList<QPair<TBlock *, TBlockType>> FInserted;
    // The value blUnknown means that no kind is chosen, and a click on an arrow then inserts
    // nothing.
    TBlockType FChosenKind = blUnknown;
};

TEST_F(InteractionTest, GripSelectsAndLeavingItDeselects)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    // The grip lies around IPoint, so 3 pixels below it is a hit. The later point near the lower
    // left corner is still inside the block but off the grip.
    QTest::mouseMove(instr, instr->IPoint + QPoint(0, 3));
    EXPECT_TRUE(instr->IsSelected());
    // The search starts at the main block and has to find the selection in its branch.
    EXPECT_EQ(FMain->FindSelectedBlock(), instr);
    QTest::mouseMove(instr, QPoint(5, instr->height() - 3));
    EXPECT_FALSE(instr->IsSelected());
    const QList<TCodeSelection> unframed{{instr, true}, {instr, false}};
    EXPECT_EQ(FCodeSelections, unframed);

    // A framed block keeps its code selected when the mouse moves off.
    instr->SetFrame(true);
    // Cleared after framing, so that only the two mouse moves are counted.
    FCodeSelections.clear();
    QTest::mouseMove(instr, instr->IPoint + QPoint(0, 3));
    QTest::mouseMove(instr, QPoint(5, instr->height() - 3));
    EXPECT_FALSE(instr->IsSelected());
    const QList<TCodeSelection> framed{{instr, true}};
    EXPECT_EQ(FCodeSelections, framed);
}

TEST_F(InteractionTest, TheGripShowsOnlyUnderTheMouseWhenSelectedFramedOrEdited)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    TBlock *second = Insert(FMain->Branch, blInstr, first);
    // Editing a statement also makes the grip show, so it is ended in both blocks before hovering
    // is tested.
    first->Statement()->EndEdit();
    second->Statement()->EndEdit();
    // The mark against the block's colour beside it.
    const auto marked = [](TBlock *ABlock) {
        // Compares a pixel 5 below IPoint with one 8 to its right. They differ only when the mark
        // is drawn.
        const QPoint mark = ABlock->IPoint + QPoint(0, 5);
        return PixelOf(ABlock, mark) != PixelOf(ABlock, mark + QPoint(8, 0));
    };
    // Puts the mouse on the main block, so neither inner block is under it.
    QTest::mouseMove(FMain, QPoint(2, 2));
    EXPECT_FALSE(first->ShowsGrip());
    EXPECT_FALSE(marked(first));
    QTest::mouseMove(first, QPoint(5, first->height() - 3));
    EXPECT_TRUE(first->ShowsGrip());
    EXPECT_TRUE(marked(first));
    EXPECT_FALSE(second->ShowsGrip());
    // Over its statement the mouse is still over the block; on the next block it is not.
    QTest::mouseMove(first, first->Statement()->geometry().center());
    EXPECT_TRUE(first->ShowsGrip());
    QTest::mouseMove(second, QPoint(5, second->height() - 3));
    EXPECT_FALSE(first->ShowsGrip());
    EXPECT_FALSE(marked(first));
    EXPECT_TRUE(second->ShowsGrip());
    // The flowchart under the mouse shows its own grip, not those of the blocks in it.
    QTest::mouseMove(FMain, QPoint(2, 2));
    EXPECT_TRUE(FMain->ShowsGrip());
    EXPECT_FALSE(second->ShowsGrip());
    // Away from the mouse: framed, or its statement edited, a block shows it too.
    first->SetFrame(true);
    EXPECT_TRUE(first->ShowsGrip());
    EXPECT_TRUE(marked(first));
    first->SetFrame(false);
    // The mouse is still on the main block, so the grip can only come from the edit and must go
    // when the edit ends.
    second->Statement()->BeginEdit();
    EXPECT_TRUE(second->ShowsGrip());
    second->Statement()->EndEdit();
    EXPECT_FALSE(second->ShowsGrip());
}

TEST_F(InteractionTest, MovingOntoTheStatementLeavesTheBlock)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    // Arrow 0 is the one below the block and -1 stands for none. The first move makes sure there
    // is an arrow to lose.
    QTest::mouseMove(instr, instr->BottomPoint + QPoint(0, 4));
    ASSERT_EQ(instr->RedArrow(), 0);
    QTest::mouseMove(instr, instr->Statement()->pos() + QPoint(10, 5));
    EXPECT_EQ(instr->RedArrow(), -1);
    // The arrow drawn on screen has to be dropped together with the logical one.
    EXPECT_EQ(instr->ShownRedArrow(), -1);
}

TEST_F(InteractionTest, RedArrowFollowsTheMouse)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    TBlock *child = Insert(loop->Branch, blInstr);
    const QColor red = ToQColor(clRed);
    const QColor pen = ToQColor(GSettings->PenColor());
    // Both sample points lie on the drawn lines themselves: the first 2 below the top hook at the
    // branch's x, the second 2 below the bottom point. The mouse is put a few pixels beside them,
    // since a zone is wider than its line.
    const QPoint branchLine(loop->Branch->Hook.x(), loop->TopHook.y() + 2);
    const QPoint bottomLine = loop->BottomPoint + QPoint(0, 2);

    QTest::mouseMove(loop, branchLine + QPoint(3, 5));
    EXPECT_EQ(loop->RedArrow(), 1);
    EXPECT_EQ(PixelOf(loop, branchLine), red);
    EXPECT_EQ(PixelOf(loop, bottomLine), pen);

    // Going straight from one zone to the other must redraw both lines, the new one in red and the
    // old one in the pen colour.
    QTest::mouseMove(loop, bottomLine + QPoint(-4, 10));
    EXPECT_EQ(loop->RedArrow(), 0);
    EXPECT_EQ(PixelOf(loop, bottomLine), red);
    EXPECT_EQ(PixelOf(loop, branchLine), pen);

    QTest::mouseMove(loop, QPoint(20, 40));
    EXPECT_EQ(loop->RedArrow(), -1);
    EXPECT_EQ(PixelOf(loop, bottomLine), pen);

    // Onto the child: its own arrow turns red and the loop lets go of its zones.
    QTest::mouseMove(loop, branchLine + QPoint(0, 5));
    QTest::mouseMove(child, child->BottomPoint + QPoint(0, 4));
    EXPECT_EQ(child->RedArrow(), 0);
    EXPECT_EQ(loop->RedArrow(), -1);
    EXPECT_EQ(loop->ShownRedArrow(), -1);
}

TEST_F(InteractionTest, ReturnBlockNeverShowsTheBottomArrow)
{
    TBlock *exit = Insert(FMain->Branch, blReturn);
    // Tries one point just below the bottom point and one near the block's lower edge, where
    // another block would offer its arrow.
    for (const QPoint &at :
         {exit->BottomPoint + QPoint(0, 3), QPoint(exit->BottomPoint.x(), exit->height() - 2)}) {
        QTest::mouseMove(exit, at);
        EXPECT_EQ(exit->RedArrow(), -1);
    }
}

TEST_F(InteractionTest, ResizeCursorsOnlyOnFramedBlocks)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    // Below the statement, which takes the mouse where it lies.
    const QPoint rightEdge(instr->width() - 2, instr->height() - 10);
    const QPoint corner(instr->width() - 2, instr->height() - 2);
    QTest::mouseMove(instr, rightEdge);
    EXPECT_EQ(instr->cursor().shape(), Qt::ArrowCursor);
    instr->SetFrame(true);
    // One pixel lower than before, so that this is a real change of position; a move to the same
    // point might bring no event.
    QTest::mouseMove(instr, rightEdge + QPoint(0, 1));
    EXPECT_EQ(instr->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(instr, corner);
    EXPECT_EQ(instr->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mouseMove(instr, QPoint(20, instr->height() - 2));
    EXPECT_EQ(instr->cursor().shape(), Qt::SizeVerCursor);
}

TEST_F(InteractionTest, UserResizeWidensAFramedBlockAndItsFlowchart)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    instr->SetFrame(true);
    const QPoint rightEdge(instr->width() - 2, instr->height() - 10);
    // The block must be framed, as an unframed one has no resize zones and the drag would move the
    // flowchart instead.
    Drag(instr, rightEdge, QPoint(60, 0));
    // The block was 140 wide, and 140 + 60 = 200. Its hooks stay in the middle, at 100.
    EXPECT_EQ(instr->width(), 200);
    EXPECT_EQ(instr->TopHook.x(), 100);
    EXPECT_EQ(instr->BottomPoint.x(), 100);
    // The main block laid its branch out again around the wider block.
    EXPECT_EQ(instr->Left(), 30);
    // The branch hook is the block's left edge plus its top hook: 30 + 100 = 130. The flowchart
    // keeps the same margin of 30 on the right.
    EXPECT_EQ(FMain->Branch->Hook.x(), 130);
    EXPECT_EQ(FMain->width(), instr->Right() + 30);
    EXPECT_TRUE(FProject->IsChanged());

    // Never below the minimum size.
    Drag(instr, QPoint(instr->width() - 2, instr->height() - 10), QPoint(-150, 0));
    // The drag asks for 200 - 150 = 50, so the width stops at the minimum.
    EXPECT_EQ(instr->width(), instr->minimumWidth());
}

TEST_F(InteractionTest, ClickOnRedArrowInsertsTheToolboxKind)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    TBlock *last = Insert(FMain->Branch, blInstr, first);
    const auto clickBelow = [](TBlock *ABlock) {
        const QPoint at = ABlock->BottomPoint + QPoint(0, 4);
        // The click acts on the arrow that is red at that moment, so the mouse has to hover there
        // first.
        QTest::mouseMove(ABlock, at);
        QTest::mouseClick(ABlock, Qt::LeftButton, {}, at);
    };
    struct TCase
    {
        TBlockType Kind;
        TBlock *Target;
        bool Inserted;
    };
    // A return block must be the last in its branch: it is refused below the first block, which
    // has a successor, and accepted below the last. Insertions are only recorded, so both targets
    // keep their places throughout.
    const TCase cases[] = {
        {blInstr, first, true}, {blIfElse, first, true},  {blReturn, first, false},
        {blReturn, last, true}, {blUnknown, last, false}, {blFolder, last, true},
    };
    for (const TCase &c : cases) {
        FInserted.clear();
        FChosenKind = c.Kind;
        clickBelow(c.Target);
        EXPECT_EQ(FInserted.size(), c.Inserted ? 1 : 0) << c.Kind;
        // A failed size check does not stop the test, so the list is tested again before its first
        // entry is read.
        if (c.Inserted && !FInserted.isEmpty()) {
            EXPECT_EQ(FInserted[0].first, c.Target);
            EXPECT_EQ(FInserted[0].second, c.Kind);
        }
    }
}

TEST_F(InteractionTest, PressAwayFromZonesMovesTheWholeFlowchart)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    const QPoint before = FMain->pos();
    // The press lands on an unframed inner block, off its grip and arrows, yet the main block is
    // what moves, by the full distance.
    Drag(instr, QPoint(5, instr->height() - 3), QPoint(40, 30));
    EXPECT_EQ(FMain->pos(), before + QPoint(40, 30));
    EXPECT_TRUE(FProject->IsChanged());
}

TEST_F(InteractionTest, AFoldedFlowchartSelectsOnADragButStaysInPlace)
{
    FMain->ExpandFold(true);
    ASSERT_FALSE(FMain->Expanded());
    // Folding came before, so the changed mark is reset to let the last check speak only for the
    // drag.
    FProject->SetNotChanged();
    const QPoint before = FMain->pos();
    const QPoint from(2, FMain->height() - 3);
    // The distance is the difference of two screen points, so the drag starts near the lower left
    // corner and ends on the grip. That end point is what leaves the block selected.
    Drag(FMain, from, FMain->mapToGlobal(FMain->IPoint + QPoint(0, 3)) - FMain->mapToGlobal(from));
    EXPECT_EQ(FMain->pos(), before);
    EXPECT_TRUE(FMain->IsSelected());
    EXPECT_FALSE(FProject->IsChanged());
}

TEST_F(InteractionTest, DoubleClickOnGripTogglesTheFrame)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    const QPoint grip = instr->IPoint + QPoint(0, 3);
    QTest::mouseMove(instr, grip);
    QTest::mouseDClick(instr, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(instr->Frame());
    // Away from the grip a double click does not toggle, so the frame set just before must remain.
    QTest::mouseDClick(instr, Qt::LeftButton, {}, QPoint(5, instr->height() - 3));
    EXPECT_TRUE(instr->Frame());
}

TEST_F(InteractionTest, RightButtonOpensThePageMenuOnTheBlock)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    QWidget *target = nullptr;
    // The hook captures a local by reference; the fixture's teardown removes it.
    TBlock::Hooks.PopupPageMenu = [&target](QWidget *ATarget, const QPoint &) { target = ATarget; };
    QTest::mouseClick(instr, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(target, instr);
}

TEST_F(InteractionTest, FunctionKeysFrameAndFold)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile, instr);
    auto *inner = InsertAs<TWhileDoBlock>(loop->Branch, blWhile);
    EXPECT_TRUE(instr->BlockKeyDown(Qt::Key_F11));
    EXPECT_TRUE(instr->Frame());
    // F12 folds group blocks only, but a plain block takes the key all the same.
    EXPECT_TRUE(instr->BlockKeyDown(Qt::Key_F12));
    EXPECT_TRUE(loop->BlockKeyDown(Qt::Key_F12));
    EXPECT_FALSE(loop->Expanded());
    EXPECT_TRUE(loop->BlockKeyDown(Qt::Key_F12));
    EXPECT_TRUE(loop->Expanded());
    // Folded beforehand so that F10 on the outer loop has something to unfold inside it.
    inner->ExpandFold(true);
    EXPECT_TRUE(loop->BlockKeyDown(Qt::Key_F10));
    EXPECT_TRUE(inner->Expanded());
    // The answer tells whether the block took the key; Delete is left to the caller.
    EXPECT_FALSE(instr->BlockKeyDown(Qt::Key_Delete));
}

// Drops: which are refused, and what a drop asks of the main window.
class DropTest : public InteractionTest
{
protected:
    // Sends a drag move of ASource onto ATarget at APos; answers whether it was accepted.
    static bool DragOver(TBlock *ATarget, TBlock *ASource, const QPoint &APos, bool AShift)
    {
        // The event only borrows the mime data, so the pointer keeps it alive during the call and
        // frees it afterwards. The event is sent through a QObject pointer because event() is
        // public there but protected in QWidget.
        std::unique_ptr<QMimeData> data(ASource->CreateDragData());
        QDragMoveEvent event(APos, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton,
                             AShift ? Qt::ShiftModifier : Qt::NoModifier);
        // Straight to the block: outside a real drag the application drops drag moves.
        static_cast<QObject *>(ATarget)->event(&event);
        return event.isAccepted();
    }
};

TEST_F(DropTest, DropsOntoItselfOrItsContentAreRefusedUnlessCopied)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    TBlock *child = Insert(loop->Branch, blInstr);
    TBlock *after = Insert(FMain->Branch, blInstr, loop);
    TBlock *exit = Insert(FMain->Branch, blReturn, after);
    // The points 4 below the bottom points hit the arrow zones, which a drop needs as its
    // insertion point.
    const QPoint belowChild = child->BottomPoint + QPoint(0, 4);
    const QPoint belowAfter = after->BottomPoint + QPoint(0, 4);
    struct TCase
    {
        TBlock *Target;
        QPoint At;
        TBlock *Source;
        bool Shift;
        bool Accepted;
    };
    // Without Shift the drag is a move. Moving the loop below its own child would put it inside
    // itself, and moving the child below itself has no meaning, so both are refused. With Shift a
    // copy is dropped and the original stays, so the loop's content becomes a valid place. Only
    // drag moves are sent, so no case changes the flowchart for the next.
    const TCase cases[] = {
        {child, belowChild, loop, false, false}, // into its own content
        {child, belowChild, loop, true, true},   // a copy may go there
        {child, belowChild, child, false, false},   {after, belowAfter, child, false, true},
        {after, QPoint(5, 5), child, false, false}, // no insertion point
        {after, belowAfter, exit, true, false},     // return blocks are not dragged
        {after, belowAfter, FMain, true, false},    // nor main blocks
    };
    for (const TCase &c : cases)
        EXPECT_EQ(DragOver(c.Target, c.Source, c.At, c.Shift), c.Accepted)
            << c.Source->BType() << " shift " << c.Shift;
}

TEST_F(DropTest, DropCutsOrCopiesThenPastesKeepingTheStores)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    TBlock *second = Insert(FMain->Branch, blOutput, first);
    // Plain objects are enough here, as only their addresses are compared.
    QObject undoKept;
    QObject copyKept;
    // Whatever the undo and copy stores hold must survive a drop. The hooks check that the store
    // each command would fill is empty while it runs, and the end of the test checks that both old
    // objects are back.
    TBlock::SetUndoObject(&undoKept);
    TBlock::SetCopyObject(&copyKept);
    QStringList calls;
    TBlock::Hooks.CutBlock = [&calls](TBlock *ABlock) {
        calls << QStringLiteral("cut %1").arg(ABlock->BType());
        EXPECT_EQ(TBlock::UndoObject(), nullptr);
    };
    TBlock::Hooks.CopyBlock = [&calls](TBlock *ABlock) {
        calls << QStringLiteral("copy %1").arg(ABlock->BType());
        EXPECT_EQ(TBlock::CopyObject(), nullptr);
    };
    TBlock::Hooks.PasteBlock = [&calls](TBlock *ATarget) {
        calls << QStringLiteral("paste %1 at %2").arg(ATarget->BType()).arg(ATarget->RedArrow());
    };
    // The red arrow is the insertion point that the paste reads. It is set anew for each drop, so
    // the second does not depend on what the first left behind.
    second->SetRedArrow(0);
    second->DropBlock(first, false);
    second->SetRedArrow(0);
    second->DropBlock(first, true);
    // The source must be cut or copied before the paste at the target. Type 1 is the dragged
    // instruction block and 4 the output block it is dropped on.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("cut 1"), QStringLiteral("paste 4 at 0"),
                                  QStringLiteral("copy 1"), QStringLiteral("paste 4 at 0")}));
    EXPECT_EQ(TBlock::UndoObject(), &undoKept);
    EXPECT_EQ(TBlock::CopyObject(), &copyKept);
    // The stores point at locals of this test, so they are emptied before those go out of scope;
    // freeing the stores later would otherwise delete objects on the stack.
    TBlock::SetUndoObject(nullptr);
    TBlock::SetCopyObject(nullptr);
}

} // namespace
