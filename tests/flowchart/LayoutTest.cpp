/*
 * Checks the pixel geometry that flowchart blocks take on when content is added, removed, folded
 * or resized. The usual path is to insert a block under FMain, fill its branches through Instr and
 * compare positions with exact numbers. Instr makes blocks 51 high and resizes the owner of the
 * branch after each insertion, so the expectations read a finished layout. Heights written as sums
 * keep the parts apart: in 109 + 51 + 22 the middle term is the content and the others are the
 * loop's own space above and below it.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/BlockFactory.h"
#include "flowchart/Case_Block.h"
#include "flowchart/IfElse_Block.h"
#include "flowchart/Instr_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/Statement.h"
#include "flowchart/WhileDo_Block.h"

namespace {

class LayoutTest : public FlowchartFixture
{
protected:
    // An instruction of the given width in ABranch.
    TBlock *Instr(TBranch *ABranch, int AWidth, TBlock *AAfter = nullptr)
    {
        auto *block = new TInstrBlock(ABranch, TBlockParms(blInstr, 0, 0, AWidth, 51, -1));
        ABranch->InsertAfter(block, AAfter);
        // Only the block that owns the branch is resized here. Blocks further out have to follow
        // from that call, which is what the nested test checks.
        ABranch->ParentBlock()->ResizeWithDrawLock();
        return block;
    }
};

TEST_F(LayoutTest, WhileShiftsWideContentToThirtyPixels)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    TBlock *child = Instr(loop->Branch, 300);
    EXPECT_EQ(child->Left(), 30);
    EXPECT_EQ(child->Right(), 330);
    // The content has 30 pixels on either side: 30 + 300 + 30 = 360. The bottom point lies 11
    // pixels inside the right edge, at 349.
    EXPECT_EQ(loop->width(), 360);
    EXPECT_EQ(loop->BottomPoint.x(), 349);
    EXPECT_EQ(child->Top(), 110);
    EXPECT_EQ(loop->height(), 109 + 51 + 22);
}

TEST_F(LayoutTest, WhileWithNarrowContentKeepsItsWidth)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    TBlock *child = Instr(loop->Branch, 140);
    EXPECT_EQ(child->Left(), 30);
    // 30 + 140 + 30 is exactly the loop's minimum width of 200, so nothing grows. The hook sits
    // over the middle of the child, 30 + 70 = 100.
    EXPECT_EQ(loop->width(), 200);
    EXPECT_EQ(loop->Branch->Hook.x(), 100);
}

TEST_F(LayoutTest, BlocksChainUnderEachOther)
{
    TBlock *first = Instr(FMain->Branch, 140);
    TBlock *second = Instr(FMain->Branch, 200, first);
    EXPECT_EQ(first->Top(), FMain->Branch->Hook.y() + 1);
    // There is no gap between neighbours: the lower block starts at the coordinate where the upper
    // one ends.
    EXPECT_EQ(second->Top(), first->Bottom());
    // Both hang from the same vertical line.
    EXPECT_EQ(first->Left() + first->TopHook.x(), second->Left() + second->TopHook.x());
    EXPECT_EQ(FMain->height(), 59 + 51 + 51 + 42);
}

TEST_F(LayoutTest, CaseBranchesSitSideBySide)
{
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    caseBlock->InsertNewBranch(-1);
    caseBlock->InsertNewBranch(-1);
    QList<TBlock *> children;
    // Branch numbers start at 1. Two branches were inserted, and together with the one a case
    // block starts with they make three.
    for (int k = 1; k <= 3; ++k)
        children << Instr(caseBlock->GetBranch(k), 140);
    // Each hook is 70 pixels right of its child's left edge, the middle of a width of 140.
    // Neighbouring columns are 200 apart, which leaves 60 pixels between children, and the last
    // one ends 30 before the block's edge: 500 + 140 + 30 = 670.
    const int lefts[] = {100, 300, 500};
    const int hooks[] = {170, 370, 570};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(children[k]->Left(), lefts[k]) << k;
        EXPECT_EQ(caseBlock->GetBranch(k + 1)->Hook.x(), hooks[k]) << k;
    }
    EXPECT_EQ(caseBlock->width(), 670);
    EXPECT_EQ(caseBlock->height(), 51 + 131);
    // Value edits lie between the hooks, above their branch.
    const QRect edit = caseBlock->GetBranch(3)->Statement->geometry();
    EXPECT_EQ(edit.width(), 190);
    // The edit fills the space between the hooks at 370 and 570 with 5 pixels free at both ends,
    // so it runs from 375 to 565.
    EXPECT_EQ(edit.x(), 570 - 190 - 5);
    EXPECT_EQ(edit.y(), caseBlock->TopHook.y() + 1);
}

TEST_F(LayoutTest, CaseBranchesEndOnOneLine)
{
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    TBranch *value = caseBlock->InsertNewBranch(-1);
    TBlock *tall = Instr(value, 140);
    Instr(value, 140, tall);
    TBlock *shortBlock = Instr(caseBlock->DefaultBranch(), 140);
    EXPECT_EQ(value->Hook.y(), 99);
    // The taller branch sets the height: two instructions give 102, and 131 is the block's own
    // share.
    EXPECT_EQ(caseBlock->height(), 102 + 131);
    // The single block is pushed down rather than left at the top: the tall branch runs from 100
    // to 202, so the short block covers 151 to 202.
    EXPECT_EQ(shortBlock->Bottom(), value->Last()->Bottom());
}

TEST_F(LayoutTest, IfElseBranchesEndOnTheSameLine)
{
    auto *ifElse = InsertAs<TIfElseBlock>(FMain->Branch, blIfElse);
    TBlock *f1 = Instr(ifElse->FalseBranch(), 140);
    Instr(ifElse->FalseBranch(), 140, f1);
    EXPECT_EQ(ifElse->FalseBranch()->Hook.y(), 70);
    EXPECT_EQ(ifElse->height(), 102 + 70 + 31);
    // The true branch is still empty, so its hook drops to the joining line at 203 - 31 = 172.
    EXPECT_EQ(ifElse->TrueBranch()->Hook.y(), ifElse->height() - 31);
    TBlock *t1 = Instr(ifElse->TrueBranch(), 140);
    EXPECT_EQ(t1->Bottom(), ifElse->FalseBranch()->Last()->Bottom());
}

TEST_F(LayoutTest, IfElseWithOneTrueBlockMovesTheDiamondRight)
{
    auto *ifElse = InsertAs<TIfElseBlock>(FMain->Branch, blIfElse);
    TBlock *t1 = Instr(ifElse->TrueBranch(), 140);
    EXPECT_EQ(t1->Left(), 10);
    // The child ends at 10 + 140 = 150 and the diamond's centre keeps 30 pixels from it, giving
    // 180. The right half stays 120 wide as in an empty block, so the width is 300 and the false
    // hook is at 300 - 11 = 289.
    EXPECT_EQ(ifElse->TopHook.x(), 180);
    EXPECT_EQ(ifElse->BottomHook, 180);
    EXPECT_EQ(ifElse->FalseBranch()->Hook.x(), 289);
    EXPECT_EQ(ifElse->width(), 300);
    EXPECT_EQ(ifElse->TrueHook, 80);
    EXPECT_EQ(ifElse->FalseHook, 289);
    // A second resize with the same content changes nothing.
    ifElse->ResizeWithDrawLock();
    EXPECT_EQ(ifElse->width(), 300);
    EXPECT_EQ(ifElse->TopHook.x(), 180);
}

TEST_F(LayoutTest, EmptyIfElseReturnsToItsEmptyGeometry)
{
    auto *ifElse = InsertAs<TIfElseBlock>(FMain->Branch, blIfElse);
    TBlock *t1 = Instr(ifElse->TrueBranch(), 300);
    // The 300 wide child has stretched the block, so the checks below fail if removal leaves any
    // of that width behind.
    ASSERT_TRUE(t1->Remove());
    EXPECT_EQ(ifElse->width(), 240);
    EXPECT_EQ(ifElse->TrueBranch()->Hook, QPoint(5, 70));
    EXPECT_EQ(ifElse->FalseBranch()->Hook, QPoint(229, 70));
    EXPECT_EQ(ifElse->TopHook.x(), 120);
}

TEST_F(LayoutTest, FoldingAndUnfoldingRestoreTheGeometry)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    loop->SetBounds(loop->x(), loop->y(), 400, 500);
    const int bottomHook = loop->BottomHook;
    const QPoint bottomPoint = loop->BottomPoint;
    const QPoint iPoint = loop->IPoint;
    // The same call folds and unfolds, depending on the current state. The block keeps a separate
    // size for each state.
    loop->ExpandFold(true);
    EXPECT_FALSE(loop->Expanded());
    EXPECT_EQ(loop->size(), QSize(140, 91));
    EXPECT_EQ(loop->GetMemoEx()->geometry(), QRect(4, 4, 132, 55));
    EXPECT_FALSE(loop->GetMemoEx()->isHidden());
    EXPECT_TRUE(loop->Statement()->isHidden());
    EXPECT_EQ(loop->BottomHook, 70);
    EXPECT_EQ(loop->BottomPoint, QPoint(70, 63));
    EXPECT_EQ(loop->IPoint, QPoint(100, 70));
    EXPECT_EQ(loop->minimumSize(), QSize(140, 54));

    // A folded block can shrink to 140 x 54 but not below.
    loop->SetBounds(loop->x(), loop->y(), 150, 54);
    EXPECT_EQ(loop->size(), QSize(150, 54));
    // One dimension below the minimum refuses the whole request: the width stays 150 and is not
    // clamped to 140.
    loop->SetBounds(loop->x(), loop->y(), 139, 54);
    EXPECT_EQ(loop->size(), QSize(150, 54));

    loop->ExpandFold(true);
    EXPECT_TRUE(loop->Expanded());
    EXPECT_EQ(loop->size(), QSize(400, 500));
    EXPECT_EQ(loop->BottomHook, bottomHook);
    EXPECT_EQ(loop->BottomPoint, bottomPoint);
    EXPECT_EQ(loop->IPoint, iPoint);
    EXPECT_EQ(loop->minimumSize(), QSize(200, 131));
    EXPECT_FALSE(loop->Statement()->isHidden());

    // Folding again brings back the 150 x 54 set while folded, not the initial 140 x 91.
    loop->ExpandFold(true);
    EXPECT_EQ(loop->size(), QSize(150, 54));
}

TEST_F(LayoutTest, FoldingHidesTheContentAndResizesTheParent)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    TBlock *inner = Instr(loop->Branch, 300);
    const int unfoldedMainHeight = FMain->height();
    loop->ExpandFold(true);
    // isHidden reads the widget's own state, whereas isVisible would also need all its ancestors
    // to be shown.
    EXPECT_TRUE(inner->isHidden());
    EXPECT_LT(FMain->height(), unfoldedMainHeight);
    EXPECT_EQ(FMain->height(), 59 + 91 + 42);
    EXPECT_TRUE(FMain->HasFoldedBlocks());
    FMain->ExpandAll();
    EXPECT_FALSE(inner->isHidden());
    EXPECT_FALSE(FMain->HasFoldedBlocks());
    EXPECT_EQ(FMain->height(), unfoldedMainHeight);
}

TEST_F(LayoutTest, BlocksRefuseSizesBelowTheirMinimum)
{
    // Each size must be refused outright. For the while block only the height is too small, 130
    // against a minimum of 131.
    const struct
    {
        TBlockType Type;
        QSize Tried;
    } cases[] = {{blInstr, {139, 51}},
                 {blWhile, {200, 130}},
                 {blIfElse, {239, 101}},
                 {blMultiInstr, {140, 47}},
                 {blFolder, {139, 70}}};
    for (const auto &testCase : cases) {
        TBlock *block = TBlockFactory::Create(FMain->Branch, testCase.Type);
        const QSize before = block->size();
        block->SetBounds(0, 0, testCase.Tried.width(), testCase.Tried.height());
        EXPECT_EQ(block->size(), before) << testCase.Type;
        delete block;
    }
}

TEST_F(LayoutTest, NestedResizePropagatesToTheMainBlock)
{
    auto *outer = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    auto *inner = InsertAs<TWhileDoBlock>(outer->Branch, blWhile);
    Instr(inner->Branch, 300);
    EXPECT_EQ(inner->width(), 360);
    // Only the inner loop was resized directly. Its width of 360 becomes content of the outer one,
    // 30 + 360 + 30 = 420, and its height of 182 makes the outer one 109 + 182 + 22 = 313 high.
    EXPECT_EQ(outer->width(), 30 + 360 + 30);
    EXPECT_EQ(FMain->width(), FMain->Branch->GetMostRight() + 30);
    EXPECT_EQ(FMain->height(), 59 + outer->height() + 42);
}

} // namespace
