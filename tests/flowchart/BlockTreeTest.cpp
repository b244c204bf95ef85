/*
 * Builds small trees of blocks and branches and checks their links, order, ids, removal, folding
 * and cloning. Insert puts a block behind the one given as its last argument, or at the front of
 * the branch when there is none. Removal and undo work through one static slot,
 * TBlock::UndoObject: Remove hides the block and keeps it there, UndoRemove puts it back and
 * empties the slot, and FreeUndoObject or the next removal destroys it. Because all blocks share
 * that slot, the order of removals decides which block can still be restored.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/IfElse_Block.h"
#include "flowchart/If_Block.h"
#include "flowchart/Instr_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/Statement.h"
#include "flowchart/WhileDo_Block.h"
#include "project/Project.h"

#include <QPointer>

namespace {

class BlockTreeTest : public FlowchartFixture
{
};

TEST_F(BlockTreeTest, RegisterHandsOutFreshIdsAndKeepsFreeRequestedOnes)
{
    // The fixture's blocks took ids already; use a project of our own objects.
    QObject a, b, c, d;
    const int first = FProject->Register(&a);
    EXPECT_EQ(FProject->Register(&b), first + 1);
    // A free id asked for is granted, and the numbering goes on from it: after 1000 the next
    // object gets 1001.
    EXPECT_EQ(FProject->Register(&c, 1000), 1000);
    EXPECT_EQ(FProject->Register(&d), 1001);
    QObject e;
    // 1000 is taken by c, so e gets another id and c keeps its entry.
    const int fresh = FProject->Register(&e, 1000);
    EXPECT_NE(fresh, 1000);
    EXPECT_EQ(FProject->FindObject(1000), &c);
    // Re-registering moves to a free id, keeps the old one when the id is taken.
    EXPECT_EQ(FProject->Register(&a, 2000), 2000);
    EXPECT_EQ(FProject->FindObject(first), nullptr);
    EXPECT_EQ(FProject->FindObject(2000), &a);
    // a now holds 2000, so b stays under the id it already had.
    EXPECT_EQ(FProject->Register(&b, 2000), first + 1);
    FProject->UnRegister(&c);
    EXPECT_EQ(FProject->FindObject(1000), nullptr);
    // These objects live on the stack, so they must leave the registry before the test ends, or it
    // would keep pointers to dead objects. c has left it already.
    for (QObject *object : {&a, &b, &d, &e})
        FProject->UnRegister(object);
}

TEST_F(BlockTreeTest, BlocksBranchesAndEditsAreRegisteredAndLeaveTheRegistry)
{
    auto *ifBlock = InsertAs<TIfBlock>(FMain->Branch, blIf);
    ASSERT_NE(ifBlock, nullptr);
    // The ids are copied first, because the block, its branch and its edit no longer exist when
    // the registry is asked again.
    const int blockId = ifBlock->GetId();
    const int branchId = ifBlock->Branch->GetId();
    const int editId = ifBlock->Statement()->GetId();
    EXPECT_EQ(FProject->FindObject(blockId), ifBlock);
    EXPECT_EQ(FProject->FindObject(branchId), ifBlock->Branch);
    EXPECT_EQ(FProject->FindObject(editId), ifBlock->Statement());
    ifBlock->Remove();
    // Remove alone keeps the block alive for undo; this call destroys it together with its branch
    // and edit.
    TBlock::FreeUndoObject();
    EXPECT_EQ(FProject->FindObject(blockId), nullptr);
    EXPECT_EQ(FProject->FindObject(branchId), nullptr);
    EXPECT_EQ(FProject->FindObject(editId), nullptr);
}

TEST_F(BlockTreeTest, GetBranchAnswersOnlyRealBranches)
{
    auto *ifBlock = InsertAs<TIfBlock>(FMain->Branch, blIf);
    EXPECT_EQ(ifBlock->BranchListCount(), 2);
    // Index 0 holds the placeholder, which is counted in the length of 2 but never handed out.
    // Real branches start at 1, and an index outside the list gives null instead of failing.
    EXPECT_EQ(ifBlock->GetBranch(0), nullptr);
    EXPECT_EQ(ifBlock->GetBranch(2), nullptr);
    EXPECT_EQ(ifBlock->GetBranch(-1), nullptr);
    EXPECT_EQ(ifBlock->GetBranch(1), ifBlock->Branch);
    EXPECT_EQ(ifBlock->Branch->ParentBlock(), ifBlock);
}

TEST_F(BlockTreeTest, TreeLinksAndNext)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    TBlock *second = Insert(FMain->Branch, blOutput, first);
    EXPECT_EQ(first->Next(), second);
    EXPECT_EQ(second->Next(), nullptr);
    EXPECT_EQ(second->ParentBlock(), FMain);
    EXPECT_EQ(second->TopParentBlock(), FMain);
    EXPECT_EQ(FMain->TopParentBlock(), FMain);
    EXPECT_EQ(FMain->ParentBlock(), nullptr);
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile, second);
    TBlock *inner = Insert(loop->Branch, blInstr);
    EXPECT_EQ(inner->ParentBlock(), loop);
    EXPECT_EQ(inner->TopParentBlock(), FMain);
    // Just the direct children are listed, in branch order; inner, inside the loop, is left out.
    EXPECT_EQ(FMain->GetAllBlocks(), (QList<TBlock *>{first, second, loop}));
}

TEST_F(BlockTreeTest, FactoryMakesNoMainOrCommentBlocks)
{
    for (TBlockType type : {blUnknown, blMain, blComment})
        EXPECT_EQ(Insert(FMain->Branch, type), nullptr) << type;
    EXPECT_TRUE(FMain->Branch->IsEmpty());
}

TEST_F(BlockTreeTest, RemoveAndUndoPutTheBlockBackAtItsPosition)
{
    TBlock *a = Insert(FMain->Branch, blInstr);
    TBlock *b = Insert(FMain->Branch, blInstr, a);
    TBlock *c = Insert(FMain->Branch, blInstr, b);
    ASSERT_TRUE(b->Remove());
    EXPECT_EQ(TBlock::UndoObject(), b);
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(FMain->Branch->Blocks(), (QList<TBlock *>{a, c}));
    EXPECT_EQ(FMain->Branch->RemovedBlockIdx(), 1);
    // The branch got another block meanwhile: the recorded position still counts.
    TBlock *d = Insert(FMain->Branch, blInstr);
    ASSERT_TRUE(b->UndoRemove());
    // Removing b left {a, c}, and d went to the front, giving {d, a, c}. The recorded index 1 then
    // puts b between d and a, although it used to follow a.
    EXPECT_EQ(FMain->Branch->Blocks(), (QList<TBlock *>{d, b, a, c}));
    EXPECT_FALSE(b->isHidden());
    EXPECT_EQ(TBlock::UndoObject(), nullptr);
    EXPECT_EQ(FMain->Branch->RemovedBlockIdx(), -1);
}

TEST_F(BlockTreeTest, RemovingLastBlockAndUndoing)
{
    TBlock *only = Insert(FMain->Branch, blInstr);
    // Without blocks the height is the y of the branch hook plus HeightAffix. Each block in the
    // branch adds its own height, which the last check of this test relies on.
    const int emptyHeight = 0 + FMain->Branch->Hook.y() + FMain->InitParms().HeightAffix;
    ASSERT_TRUE(only->Remove());
    EXPECT_EQ(FMain->height(), emptyHeight);
    ASSERT_TRUE(only->UndoRemove());
    EXPECT_EQ(FMain->Branch->Blocks(), (QList<TBlock *>{only}));
    EXPECT_EQ(FMain->height(), emptyHeight + only->height());
}

TEST_F(BlockTreeTest, NextRemovalFreesThePreviousUndoObject)
{
    TBlock *a = Insert(FMain->Branch, blInstr);
    TBlock *b = Insert(FMain->Branch, blInstr, a);
    // QPointer turns null when its object is destroyed, so the test can ask about a without
    // touching freed memory.
    QPointer<TBlock> watch(a);
    ASSERT_TRUE(a->Remove());
    ASSERT_TRUE(b->Remove());
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(TBlock::UndoObject(), b);
}

TEST_F(BlockTreeTest, HiddenBlockCannotBeRemovedAgain)
{
    TBlock *a = Insert(FMain->Branch, blInstr);
    ASSERT_TRUE(a->Remove());
    EXPECT_FALSE(a->Remove());
}

TEST_F(BlockTreeTest, UndoRefusesASecondReturnBlockInABranch)
{
    TBlock *ret = Insert(FMain->Branch, blReturn);
    ASSERT_TRUE(ret->Remove());
    Insert(FMain->Branch, blReturn);
    // The branch got another return block while ret waited, and it may hold just one. The refused
    // undo leaves the branch unchanged.
    EXPECT_FALSE(ret->UndoRemove());
    EXPECT_EQ(FMain->Branch->Count(), 1);
}

TEST_F(BlockTreeTest, UndoRefusedWhileTheParentIsFolded)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    TBlock *inner = Insert(loop->Branch, blInstr);
    ASSERT_TRUE(inner->Remove());
    // Called with true, ExpandFold toggles: this call folds the loop and the next one unfolds it.
    // The refused undo keeps inner waiting, so the second attempt succeeds.
    loop->ExpandFold(true);
    EXPECT_FALSE(inner->UndoRemove());
    loop->ExpandFold(true);
    EXPECT_TRUE(inner->UndoRemove());
}

TEST_F(BlockTreeTest, RemovedCaseBranchFreesItsWaitingUndoBlock)
{
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    TBranch *valueBranch = caseBlock->InsertNewBranch(-1);
    ASSERT_NE(valueBranch, nullptr);
    TBlock *inner = Insert(valueBranch, blInstr);
    QPointer<TBlock> watch(inner);
    ASSERT_TRUE(inner->Remove());
    // The default branch at index 1 cannot be removed, while value branches, from 2 on, can.
    EXPECT_FALSE(caseBlock->RemoveBranch(1));
    EXPECT_TRUE(caseBlock->RemoveBranch(2));
    // The waiting block belonged to the removed branch. It is destroyed with it and the undo slot
    // emptied, as an undo would have no branch to return to.
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(TBlock::UndoObject(), nullptr);
    EXPECT_EQ(caseBlock->BranchListCount(), 2);
}

TEST_F(BlockTreeTest, IfElseBranchesAreFixed)
{
    auto *ifElse = InsertAs<TIfElseBlock>(FMain->Branch, blIfElse);
    EXPECT_EQ(ifElse->BranchListCount(), 3);
    EXPECT_FALSE(ifElse->RemoveBranch(1));
    EXPECT_FALSE(ifElse->RemoveBranch(2));
    EXPECT_FALSE(ifElse->RemoveBranch(3));
    EXPECT_EQ(ifElse->BranchListCount(), 3);
}

TEST_F(BlockTreeTest, ReturnBlockMayOnlyEndABranch)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    TBlock *last = Insert(FMain->Branch, blInstr, first);
    EXPECT_FALSE(last->CanInsertReturnBlock()); // no arrow
    // Arrow 0 stands for the place behind the block, and a return block fits there just when
    // nothing follows. That holds for last but not for first.
    last->SetRedArrow(0);
    EXPECT_TRUE(last->CanInsertReturnBlock());
    first->SetRedArrow(0);
    EXPECT_FALSE(first->CanInsertReturnBlock());

    auto *ifBlock = InsertAs<TIfBlock>(FMain->Branch, blIf, last);
    // A positive arrow is a branch index. Branch 1 accepts a return block while it is empty and
    // refuses it once an instruction stands there, because the arrow points to its start.
    ifBlock->SetRedArrow(1);
    EXPECT_TRUE(ifBlock->CanInsertReturnBlock());
    Insert(ifBlock->Branch, blInstr);
    EXPECT_FALSE(ifBlock->CanInsertReturnBlock());
    ifBlock->SetRedArrow(0);
    EXPECT_TRUE(ifBlock->CanInsertReturnBlock());
    // An if block has no branch 2, so the arrow points nowhere and the answer is false.
    ifBlock->SetRedArrow(2);
    EXPECT_FALSE(ifBlock->CanInsertReturnBlock());
    last->SetRedArrow(0);
    EXPECT_FALSE(last->CanInsertReturnBlock()); // no longer the last block
}

TEST_F(BlockTreeTest, CloneOfFoldedGroupIsFoldedWithItsChildren)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    TBlock *inner = Insert(loop->Branch, blInstr);
    inner->Statement()->setText(QStringLiteral("x := 1"));
    loop->Statement()->setText(QStringLiteral("x < 10"));
    loop->GetMemoEx()->SetText(QStringLiteral("folded loop"));
    loop->ExpandFold(true);
    const QSize foldedSize = loop->size();

    auto *copy = qobject_cast<TWhileDoBlock *>(loop->Clone(FMain->Branch));
    ASSERT_NE(copy, nullptr);
    // Clone does not put the copy in order among the blocks; the caller chooses the place with
    // InsertAfter.
    FMain->Branch->InsertAfter(copy, loop);
    EXPECT_NE(copy->GetId(), loop->GetId());
    EXPECT_FALSE(copy->Expanded());
    EXPECT_EQ(copy->size(), foldedSize);
    EXPECT_EQ(copy->GetMemoEx()->Text(), QStringLiteral("folded loop"));
    EXPECT_EQ(copy->Statement()->text(), QStringLiteral("x < 10"));
    ASSERT_EQ(copy->Branch->Count(), 1);
    EXPECT_EQ(copy->Branch->First()->Statement()->text(), QStringLiteral("x := 1"));
    EXPECT_NE(copy->Branch->First(), inner);
    // Unfolding the copy restores the geometry it took over.
    copy->ExpandFold(true);
    // While loop is folded, its FoldParms hold the unfolded size. The copy must have taken that
    // over too, not just the folded size it shows.
    EXPECT_EQ(copy->size(), QSize(loop->FoldParms().Width, loop->FoldParms().Height));
}

TEST_F(BlockTreeTest, CloneOfCaseCopiesValueBranches)
{
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    TBranch *value = caseBlock->InsertNewBranch(-1);
    value->Statement->setText(QStringLiteral("7"));
    Insert(value, blInstr);
    auto *copy = qobject_cast<TCaseBlock *>(caseBlock->Clone(FMain->Branch));
    ASSERT_NE(copy, nullptr);
    // Placeholder, default branch and one value branch make 3, so the value branch is at index 2.
    ASSERT_EQ(copy->BranchListCount(), 3);
    EXPECT_EQ(copy->GetBranch(2)->Statement->text(), QStringLiteral("7"));
    EXPECT_EQ(copy->GetBranch(2)->Count(), 1);
    // This copy was never inserted into the branch, so the test deletes it itself.
    delete copy;
}

TEST_F(BlockTreeTest, MainBlockCannotBeCloned)
{
    EXPECT_EQ(FMain->Clone(FMain->Branch), nullptr);
}

} // namespace

namespace {

TEST_F(BlockTreeTest, InsertingABlockAgainMovesIt)
{
    TBlock *a = Insert(FMain->Branch, blInstr);
    TBlock *b = Insert(FMain->Branch, blInstr, a);
    // a is already in the branch, so it is taken from its old place first: {a, b} becomes {b, a},
    // with no second entry for a.
    FMain->Branch->InsertAfter(a, b);
    EXPECT_EQ(FMain->Branch->Blocks(), (QList<TBlock *>{b, a}));
}

} // namespace
