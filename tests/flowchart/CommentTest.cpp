/*
 * Exercises comment widgets on a flowchart page, first by direct calls and then by simulated mouse
 * input. The first group puts comments on blocks by page position, changes the block or the
 * comment, and reads back the comment's pin, visibility, place, stacking, colour or border. The
 * mouse group inherits those helpers, shows the main window and sends its events mostly to the
 * viewport of the comment's memo, so positions given in comment coordinates are mapped first.
 * Block hooks and the drag handler are static, so that group resets them around each test.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "flowchart/WhileDo_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

namespace {

// Comments lying on blocks while the blocks are edited, folded, recoloured and destroyed.
class CommentTest : public FlowchartFixture
{
protected:
    // A comment whose top-left lies AOffset inside ABlock.
    TComment *CommentOn(TBlock *ABlock, const QPoint &AOffset)
    {
        // A comment is placed in page coordinates, so the block's own page position is added even
        // when the block is nested in another one.
        const QPoint at = ABlock->PagePos() + AOffset;
        return new TComment(FPage, at.x(), at.y(), 60, 30);
    }
    // Whether AUpper is stacked above ALower on the page.
    bool StackedAbove(QWidget *AUpper, QWidget *ALower) const
    {
        // Qt keeps child widgets in stacking order with the topmost last, so a larger index means
        // nearer the front. Both widgets must be direct children of the canvas: indexOf gives -1
        // for others, which would rank them lowest.
        const QObjectList stack = FPage->Box->Canvas()->children();
        return stack.indexOf(AUpper) > stack.indexOf(ALower);
    }
};

TEST_F(CommentTest, ADestroyedBlockFreesThePinnedComments)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    // QPointer turns null when its object is destroyed, which lets the test ask about the comment
    // after it has gone.
    QPointer<TComment> onLoop = CommentOn(loop, QPoint(10, 10));
    QPointer<TComment> elsewhere = CommentOn(FMain, QPoint(2, 2));
    // Removal only moves the loop into the undo store. The loop still exists, so its address can
    // be compared and its comment is pinned to it until the store is freed.
    ASSERT_TRUE(loop->Remove());
    EXPECT_EQ(onLoop->PinControl(), loop);

    TBlock::FreeUndoObject();
    EXPECT_TRUE(onLoop.isNull());
    ASSERT_FALSE(elsewhere.isNull());
    // The freed comment must also have left the project's component list, not only the page.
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
    // The same call toggles: the first folded the loop, this one unfolds it. The expected place is
    // worked out from the loop's new page position, so only the offset (12, 8) has to survive the
    // move.
    loop->ExpandFold(true);
    EXPECT_FALSE(comment->isHidden());
    EXPECT_EQ(comment->PinControl(), nullptr);
    EXPECT_EQ(comment->pos(), loop->PagePos() + QPoint(12, 8));
}

TEST_F(CommentTest, CommentsStayInFrontOfTheirFlowchartAfterEdits)
{
    TComment *inFront = CommentOn(FMain, QPoint(5, 5));
    // Lies on the same flowchart but is lowered beneath it, which shows that stacking, not
    // position alone, decides which comments come along.
    TComment *behind = CommentOn(FMain, QPoint(8, 30));
    behind->lower();
    ASSERT_TRUE(StackedAbove(inFront, FMain));
    // A new flowchart on top of everything, then an edit of the first one.
    auto *other = new TMainBlock(FPage, QPoint(400, 10));
    new TUserFunction(nullptr, other);
    ASSERT_TRUE(StackedAbove(other, inFront));
    // Editing the first flowchart raises it above the other one. The comment in front has to be
    // raised after it, or the flowchart would cover it; the lowered one stays below.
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
    // Far from the blocks, this comment must still have the page colour after every recolouring.
    TComment *elsewhere = new TComment(FPage, 900, 700, 40, 30);
    const TColor pageColor = FPage->Box->Color();
    for (TBlockType kind : {blWhile, blInstr, blReturn}) {
        TBlock *block = Insert(FMain->Branch, kind);
        TComment *onBlock = CommentOn(block, QPoint(10, 10));
        block->ChangeColor(clRed);
        EXPECT_EQ(onBlock->BackColor(), clRed) << "block kind " << kind;
        // The block gets the page colour back and its comment is deleted, so the next kind starts
        // with no comment but its own.
        block->ChangeColor(pageColor);
        delete onBlock;
    }
    EXPECT_EQ(elsewhere->BackColor(), pageColor);
}

TEST_F(CommentTest, DestroyingABodyRecomputesTheScrollRange)
{
    auto *far = new TMainBlock(FPage, QPoint(3000, 2000));
    auto *function = new TUserFunction(nullptr, far);
    // Called by hand once to stretch the canvas over the far block. After the delete there is no
    // such call, so the destruction itself has to shrink the canvas.
    FPage->Box->SetScrollBars();
    ASSERT_GT(FPage->Box->Canvas()->width(), 3000);
    delete function;
    EXPECT_LT(FPage->Box->Canvas()->width(), 3000);
    EXPECT_LT(FPage->Box->Canvas()->height(), 2000);
}

TEST_F(CommentTest, AnEmptyCommentKeepsItsBorderSoThatItCanBeSeen)
{
    // The border follows the text: a box while empty, none once there is text, and a box again
    // after clearing.
    auto *comment = new TComment(FPage, 400, 300, 150, 60);
    EXPECT_EQ(comment->frameShape(), QFrame::Box);
    comment->setPlainText(QStringLiteral("a note"));
    EXPECT_EQ(comment->frameShape(), QFrame::NoFrame);
    comment->clear();
    EXPECT_EQ(comment->frameShape(), QFrame::Box);
}

// Comments driven with the mouse in the shown main window.
class CommentMouseTest : public CommentTest
{
protected:
    void SetUp() override
    {
        CommentTest::SetUp();
        // Default hooks replace whatever was installed, so a test meets only the hooks it sets
        // itself.
        TBlock::Hooks = TBlockHooks();
        GetMainForm()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(GetMainForm()));
        FComment = new TComment(FPage, 400, 300, 150, 60);
        // With text in it the comment starts without a border, which the hovering test relies on.
        FComment->SetText(QStringLiteral("a note"));
        // Creating and filling the comment must not count as a change, so that IsChanged later
        // speaks only for the drag under test.
        FProject->SetNotChanged();
    }
    void TearDown() override
    {
        TBlock::Hooks = TBlockHooks();
        // Handlers set by the tests capture local variables by reference, so none may outlive its
        // test.
        TComment::RunDrag = nullptr;
        CommentTest::TearDown();
    }
    // A left-button drag from AFrom (comment coordinates) by ADelta on the screen.
    void Drag(const QPoint &AFrom, const QPoint &ADelta,
              Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        QWidget *area = FComment->Memo()->viewport();
        // The start is fixed in screen coordinates before anything moves. Each step is mapped back
        // into the viewport anew, because the comment moves or grows under the mouse and a stale
        // local point would distort the distance.
        const QPoint start = FComment->mapToGlobal(AFrom);
        QTest::mouseMove(area, area->mapFromGlobal(start));
        QTest::mousePress(area, Qt::LeftButton, AModifiers, area->mapFromGlobal(start));
        QTest::mouseMove(area, area->mapFromGlobal(start + ADelta / 2));
        QTest::mouseMove(area, area->mapFromGlobal(start + ADelta));
        QTest::mouseRelease(area, Qt::LeftButton, AModifiers, area->mapFromGlobal(start + ADelta));
    }
    QPoint InArea(const QPoint &APos) const
    {
        return FComment->Memo()->viewport()->mapFrom(FComment, APos);
    }

    TComment *FComment = nullptr;
};

TEST_F(CommentMouseTest, HoveringShowsABorderUntilTheMouseLeaves)
{
    // From beside the comment with no button held, whatever an earlier test left behind.
    QTest::mouseClick(FPage->Box->Canvas(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(FComment->frameShape(), QFrame::NoFrame);
    QTest::mouseMove(FComment->Memo()->viewport(), InArea(QPoint(40, 20)));
    EXPECT_EQ(FComment->frameShape(), QFrame::Box);
    QTest::mouseMove(FPage->Box->Canvas(), QPoint(50, 50));
    EXPECT_EQ(FComment->frameShape(), QFrame::NoFrame);
}

TEST_F(CommentMouseTest, TheMouseComingOntoACommentMakesItsMemoAndItsBorderGoesWithTheMouse)
{
    QWidget *canvas = FPage->Box->Canvas();
    // The mouse is parked away first, so the new comment does not appear beneath it. Later, page
    // point (640, 320) lies at (40, 20) inside the comment at (600, 300).
    QTest::mouseMove(canvas, QPoint(50, 50));
    auto *comment = new TComment(FPage, 600, 300, 150, 60);
    comment->SetText(QStringLiteral("untouched"));
    EXPECT_EQ(comment->ExistingMemo(), nullptr);
    EXPECT_EQ(comment->frameShape(), QFrame::NoFrame);
    QTest::mouseMove(canvas, QPoint(640, 320));
    ASSERT_NE(comment->ExistingMemo(), nullptr);
    EXPECT_EQ(comment->frameShape(), QFrame::Box);
    // The text was set before the memo existed and must survive its creation.
    EXPECT_EQ(comment->Text(), QStringLiteral("untouched"));
    QTest::mouseMove(canvas, QPoint(50, 50));
    EXPECT_EQ(comment->frameShape(), QFrame::NoFrame);
}

TEST_F(CommentMouseTest, DraggingMovesTheCommentAndMarksTheProjectChanged)
{
    const QPoint before = FComment->pos();
    Drag(QPoint(40, 20), QPoint(30, 25));
    EXPECT_EQ(FComment->pos(), before + QPoint(30, 25));
    // The press at (40, 20) is far from the edges, so the drag moves the comment and leaves its
    // size alone.
    EXPECT_EQ(FComment->size(), QSize(150, 60));
    EXPECT_TRUE(FProject->IsChanged());
    // A click without moving only places the caret.
    FProject->SetNotChanged();
    QTest::mouseClick(FComment->Memo()->viewport(), Qt::LeftButton, {}, InArea(QPoint(40, 20)));
    EXPECT_EQ(FComment->pos(), before + QPoint(30, 25));
    EXPECT_FALSE(FProject->IsChanged());
}

TEST_F(CommentMouseTest, EdgesShowResizeCursorsAndResize)
{
    struct TCase
    {
        QPoint At;
        Qt::CursorShape Cursor;
        QSize Size;
    };
    // Every case drags by (20, 15) from a 150 by 60 comment. The right edge takes only the width,
    // 150 + 20 = 170; the bottom edge only the height, 60 + 15 = 75; the corner takes both.
    // Inside, the size stays and the position goes from (400, 300) to (420, 315).
    const TCase cases[] = {
        {QPoint(147, 20), Qt::SizeHorCursor, QSize(170, 60)},
        {QPoint(60, 57), Qt::SizeVerCursor, QSize(150, 75)},
        {QPoint(148, 58), Qt::SizeFDiagCursor, QSize(170, 75)},
        {QPoint(60, 20), Qt::IBeamCursor, QSize(150, 60)},
    };
    for (const TCase &testCase : cases) {
        // Each case starts from the same geometry, since the drag before it moved or resized the
        // comment.
        FComment->setGeometry(400, 300, 150, 60);
        QTest::mouseMove(FComment->Memo()->viewport(), InArea(testCase.At));
        EXPECT_EQ(FComment->Memo()->viewport()->cursor().shape(), testCase.Cursor)
            << testCase.At.x();
        // The drag starts from the zone: a resize there, a move elsewhere.
        Drag(testCase.At, QPoint(20, 15));
        EXPECT_EQ(FComment->size(), testCase.Size) << testCase.At.x();
        EXPECT_EQ(FComment->pos(),
                  testCase.Cursor == Qt::IBeamCursor ? QPoint(420, 315) : QPoint(400, 300));
    }
    EXPECT_TRUE(FProject->IsChanged());
}

TEST_F(CommentMouseTest, ShiftDragCarriesTheTextForTheCodeEditor)
{
    QString dragged;
    int drags = 0;
    // The handler owns the data it is given, so it has to delete it.
    TComment::RunDrag = [&](TComment *ASource, QMimeData *AData) {
        EXPECT_EQ(ASource, FComment);
        dragged = AData->text();
        ++drags;
        delete AData;
    };
    const QPoint before = FComment->pos();
    Drag(QPoint(40, 20), QPoint(30, 25), Qt::ShiftModifier);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(dragged, QStringLiteral("a note"));
    EXPECT_EQ(FComment->pos(), before);
    // An empty comment has nothing to give.
    FComment->SetText(QString());
    Drag(QPoint(40, 20), QPoint(30, 25), Qt::ShiftModifier);
    // Still one: the count from the first drag has not grown.
    EXPECT_EQ(drags, 1);
}

TEST_F(CommentMouseTest, DoubleClickSelectsAllAndTheRightButtonOpensThePageMenu)
{
    QTest::mouseDClick(FComment->Memo()->viewport(), Qt::LeftButton, {}, InArea(QPoint(10, 10)));
    EXPECT_EQ(FComment->Memo()->textCursor().selectedText(), QStringLiteral("a note"));

    QWidget *target = nullptr;
    TBlock::Hooks.PopupPageMenu = [&target](QWidget *ATarget, const QPoint &) { target = ATarget; };
    // The event is delivered to the memo's viewport, in its coordinates, yet the hook must be
    // given the comment as the target.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, InArea(QPoint(10, 10)),
                           FComment->Memo()->viewport()->mapToGlobal(InArea(QPoint(10, 10))));
    QCoreApplication::sendEvent(FComment->Memo()->viewport(), &menu);
    EXPECT_EQ(target, FComment);
}

// Records the left presses that reach it.
class TPressRecorder final : public QWidget
{
public:
    // Positions are in the recorder's own coordinates.
    QList<QPoint> Presses;

protected:
    void mousePressEvent(QMouseEvent *AEvent) override
    {
        if (AEvent->button() == Qt::LeftButton)
            Presses.append(AEvent->position().toPoint());
    }
};

TEST_F(CommentMouseTest, AMemoPassesTheLeftPressOnToItsParent)
{
    TPressRecorder parent;
    parent.resize(200, 200);
    // The parent owns the memo and deletes it when the test ends.
    auto *memo = new TMemoEx(&parent);
    memo->setGeometry(30, 40, 100, 50);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseClick(memo->viewport(), Qt::RightButton, {}, QPoint(5, 6));
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(5, 6));
    // Exactly one entry shows that the right click was not passed on. The position must arrive in
    // the parent's coordinates; mapTo counts in the memo's offset (30, 40) and any frame around
    // the viewport.
    EXPECT_EQ(parent.Presses, QList<QPoint>{memo->viewport()->mapTo(&parent, QPoint(5, 6))});
}

} // namespace
