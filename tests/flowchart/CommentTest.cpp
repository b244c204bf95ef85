#include "support/FlowchartFixture.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "flowchart/WhileDo_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"

#include <QPointer>

namespace {

// Comments lying on blocks while the blocks are edited, folded, recoloured and destroyed.
class CommentTest : public FlowchartFixture
{
protected:
    // A comment whose top-left lies AOffset inside ABlock.
    TComment *CommentOn(TBlock *ABlock, const QPoint &AOffset)
    {
        const QPoint at = ABlock->PagePos() + AOffset;
        return new TComment(FPage, at.x(), at.y(), 60, 30);
    }
    // Whether AUpper is stacked above ALower on the page.
    bool StackedAbove(QWidget *AUpper, QWidget *ALower) const
    {
        const QObjectList stack = FPage->Box->Canvas()->children();
        return stack.indexOf(AUpper) > stack.indexOf(ALower);
    }
};

TEST_F(CommentTest, ADestroyedBlockFreesThePinnedComments)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    QPointer<TComment> onLoop = CommentOn(loop, QPoint(10, 10));
    QPointer<TComment> elsewhere = CommentOn(FMain, QPoint(2, 2));
    ASSERT_TRUE(loop->Remove());
    EXPECT_EQ(onLoop->PinControl(), loop);

    TBlock::FreeUndoObject();
    EXPECT_TRUE(onLoop.isNull());
    ASSERT_FALSE(elsewhere.isNull());
    EXPECT_EQ(FProject->GetComponents<TComment>(), QList<TComment *>{elsewhere.data()});
}

TEST_F(CommentTest, FoldingHidesTheCommentsUntilUnfolded)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    TComment *comment = CommentOn(loop, QPoint(12, 8));
    loop->ExpandFold(true);
    EXPECT_TRUE(comment->isHidden());
    EXPECT_EQ(comment->PinControl(), loop);

    // The block moves while folded; the comment comes back at its place on the block.
    FMain->MoveTo(FMain->x() + 30, FMain->y() + 40);
    loop->ExpandFold(true);
    EXPECT_FALSE(comment->isHidden());
    EXPECT_EQ(comment->PinControl(), nullptr);
    EXPECT_EQ(comment->pos(), loop->PagePos() + QPoint(12, 8));
}

TEST_F(CommentTest, CommentsStayInFrontOfTheirFlowchartAfterEdits)
{
    TComment *inFront = CommentOn(FMain, QPoint(5, 5));
    TComment *behind = CommentOn(FMain, QPoint(8, 30));
    behind->lower();
    ASSERT_TRUE(StackedAbove(inFront, FMain));
    // A new flowchart on top of everything, then an edit of the first one.
    auto *other = new TMainBlock(FPage, QPoint(400, 10));
    new TUserFunction(nullptr, other);
    ASSERT_TRUE(StackedAbove(other, inFront));
    Insert(FMain->Branch, blInstr);
    EXPECT_TRUE(StackedAbove(FMain, other));
    EXPECT_TRUE(StackedAbove(inFront, FMain));
    EXPECT_TRUE(StackedAbove(FMain, behind));

    // The next drag of the flowchart takes the comment in front along.
    const QPoint before = inFront->pos();
    FMain->MoveTo(FMain->x() + 10, FMain->y() + 20);
    EXPECT_EQ(inFront->pos(), before + QPoint(10, 20));
}

TEST_F(CommentTest, RecolouringABlockRecoloursItsComments)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    TComment *onLoop = CommentOn(loop, QPoint(10, 10));
    TComment *elsewhere = new TComment(FPage, 600, 500, 40, 30);
    const TColor pageColor = FPage->Box->Color();
    loop->ChangeColor(clRed);
    EXPECT_EQ(onLoop->BackColor(), clRed);
    EXPECT_EQ(elsewhere->BackColor(), pageColor);
}

TEST_F(CommentTest, DestroyingABodyRecomputesTheScrollRange)
{
    auto *far = new TMainBlock(FPage, QPoint(3000, 2000));
    auto *function = new TUserFunction(nullptr, far);
    FPage->Box->SetScrollBars();
    ASSERT_GT(FPage->Box->Canvas()->width(), 3000);
    delete function;
    EXPECT_LT(FPage->Box->Canvas()->width(), 3000);
    EXPECT_LT(FPage->Box->Canvas()->height(), 2000);
}

} // namespace
