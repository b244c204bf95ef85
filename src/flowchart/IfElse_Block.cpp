/*
 * Lays out, stores and draws a flowchart condition whose two branches hang left and right of a
 * diamond and meet again on a line below. ResizeHorz pushes the branches apart until their
 * contents clear the middle axis, ResizeVert takes the height from the taller branch, and both
 * pass the resize on to the parent block when asked. Paint draws from the hooks and join points
 * these passes leave behind, and SaveInXML writes them out. While the block is folded, the passes
 * leave its geometry alone and FFoldParms holds the x of the false hook.
 */
#include "flowchart/IfElse_Block.h"
#include <QDomElement>

#include <climits>
#include <QPainter>

TIfElseBlock::TIfElseBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TGroupBlock(ABranch, AParms, shpDiamond, yymCondition, Qt::AlignHCenter)
{
    FInitParms.Width = 240;
    FInitParms.Height = 101;
    FInitParms.BottomHook = 120;
    FInitParms.BranchPoint.setX(5);
    FInitParms.BottomPoint.setX(120);
    FInitParms.P2X = 229;
    setMinimumSize(FInitParms.Width, FInitParms.Height);
    FFixedBranches = 2;
    // FalseBranch() is GetBranch(2), so the methods that use it depend on this second branch being
    // added during construction.
    AddBranch(AParms.br2);
    BottomHook = AParms.bh;
    TopHook = QPoint(AParms.th, 30);
    BottomPoint = QPoint(AParms.bh, height() - 1);
    IPoint = QPoint(AParms.th + 30, 50);
    TrueHook = AParms.trh;
    FalseHook = AParms.flh;
    PlaceInDiamond();
}

// The arguments follow the order used in GetBlockParms and describe the empty layout: 240 by 101,
// branch hooks at (5, 70) and (229, 70), top and bottom hooks at 120, joins at 5 and 229.
TIfElseBlock::TIfElseBlock(TBranch *ABranch)
    : TIfElseBlock(ABranch,
                   TBlockParms(blIfElse, 0, 0, 240, 101, 5, 70, 120, 120, 229, 70, 5, 229, -1))
{
}

TBlock *TIfElseBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TIfElseBlock(ABranch, AParms);
}

QPoint TIfElseBlock::GetDiamondTop() const
{
    return QPoint(TopHook.x(), 0);
}

TBlockParms TIfElseBlock::GetBlockParms() const
{
    return TBlockParms(FType, x(), y(), width(), height(), Branch->Hook.x(), Branch->Hook.y(),
                       BottomHook, TopHook.x(), FalseBranch()->Hook.x(), FalseBranch()->Hook.y(),
                       TrueHook, FalseHook, -1);
}

void TIfElseBlock::ResizeHorz(bool AContinue)
{
    if (!FExpanded) {
        if (FParentBlock && AContinue)
            FParentBlock->ResizeHorz(true);
        return;
    }
    TBranch *trueBranch = TrueBranch();
    TBranch *falseBranch = FalseBranch();
    // x of a branch's outgoing line in this block's coordinates. Last() is dereferenced without a
    // test, so call it for a non-empty branch only.
    const auto lastJoin = [](const TBranch *ABranch) {
        const TBlock *last = ABranch->Last();
        return last->Left() + last->BottomPoint.x();
    };
    // With nothing to measure, the horizontal layout returns to the same numbers the constructor
    // starts from; the height is left to ResizeVert.
    if (trueBranch->IsEmpty() && falseBranch->IsEmpty()) {
        SetBounds(x(), y(), FInitParms.Width, height());
        trueBranch->Hook = QPoint(5, 70);
        falseBranch->Hook = QPoint(229, 70);
        BottomPoint.setX(120);
        BottomHook = 120;
        TopHook.setX(width() / 2);
        TrueHook = trueBranch->Hook.x();
        FalseHook = falseBranch->Hook.x();
        PlaceStatement();
        if (FParentBlock && AContinue)
            FParentBlock->ResizeHorz(true);
        return;
    }

    LinkBlocks();
    if (FRedArrow != 2 && !trueBranch->IsEmpty()) {
        // Shifts the branch right only when its content starts left of 10: a leftmost edge of -25
        // moves the hook by 35, one of 40 moves nothing. The relink comes before MostRightEdge is
        // read, as that has to see the shifted blocks.
        const int a = qMin(10, MostLeft(trueBranch));
        trueBranch->Hook.rx() += 10 - a;
        LinkBranch(trueBranch);
        // Keeps the middle axis at least 30 to the right of the true branch. With BottomHook 120
        // and a right edge of 150, b is 60 and the axis moves to 180; with an edge of 90 or less,
        // b is 0. The top hook and the false hook move by the same b, so the right side keeps its
        // distance from the axis.
        const int m = qMax(BottomHook - 30, MostRightEdge(trueBranch));
        const int b = m - BottomHook + 30;
        TopHook.rx() += b;
        BottomHook = m + 30;
        BottomPoint.setX(m + 30);
        SetBounds(x(), y(), width() + b + 10, height());
        falseBranch->Hook.rx() += b;
        LinkBlocks();
        TrueHook = lastJoin(trueBranch);
        if (falseBranch->IsEmpty()) {
            FalseHook = falseBranch->Hook.x();
            SetBounds(x(), y(), falseBranch->Hook.x() + 11, height());
        } else {
            FalseHook = lastJoin(falseBranch);
        }
    }
    if (FRedArrow != 1 && !falseBranch->IsEmpty()) {
        // Mirror of the step above: the false branch must start at least 30 right of the axis.
        // With BottomHook 120 and a leftmost edge of 100, the hook moves by 50 and the content
        // then starts at 150.
        const int m = qMin(BottomHook + 30, MostLeft(falseBranch));
        falseBranch->Hook.rx() += BottomHook - m + 30;
        LinkBlocks();
        SetBounds(x(), y(), MostRightEdge(falseBranch) + 10, height());
        LinkBlocks();
        FalseHook = lastJoin(falseBranch);
        TrueHook = trueBranch->IsEmpty() ? trueBranch->Hook.x() : lastJoin(trueBranch);
    }
    PlaceStatement();
    if (FParentBlock && AContinue)
        FParentBlock->ResizeHorz(true);
}

void TIfElseBlock::ResizeVert(bool AContinue)
{
    if (!FExpanded) {
        if (FParentBlock && AContinue)
            FParentBlock->ResizeVert(true);
        return;
    }
    TBranch *trueBranch = TrueBranch();
    TBranch *falseBranch = FalseBranch();
    // The taller branch starts at y 70 and sets the height; the shorter one is lowered so that
    // both end 31 above the bottom edge. For heights 200 and 60 the block becomes 301 high, the
    // hooks lie at 70 and 210, and both branches end at 270. Equal heights give both hooks 70.
    TBranch *taller = trueBranch->Height() > falseBranch->Height() ? trueBranch : falseBranch;
    TBranch *other = taller == trueBranch ? falseBranch : trueBranch;
    taller->Hook.setY(70);
    SetBounds(x(), y(), width(), taller->Height() + 70 + 31);
    other->Hook.setY(height() - other->Height() - 31);
    BottomPoint.setY(height() - 1);
    LinkBlocks();
    if (FParentBlock && AContinue)
        FParentBlock->ResizeVert(true);
}

void TIfElseBlock::MoveBranchHooksY(int ADelta)
{
    TrueBranch()->Hook.ry() += ADelta;
    FalseBranch()->Hook.ry() += ADelta;
}

void TIfElseBlock::SaveFoldKindParms()
{
    FFoldParms.P2X = FalseBranch()->Hook.x();
}

void TIfElseBlock::RestoreFoldKindParms()
{
    FalseBranch()->Hook.setX(FFoldParms.P2X);
}

void TIfElseBlock::SaveInXML(QDomElement &ANode)
{
    TGroupBlock::SaveInXML(ANode);
    // A folded block writes the x values stored for unfolding instead of its live hooks.
    ANode.setAttribute(QStringLiteral("fbrx"),
                       FExpanded ? FalseBranch()->Hook.x() : FFoldParms.P2X);
    ANode.setAttribute(QStringLiteral("th"), FExpanded ? TopHook.x() : FFoldParms.TopHook);
    ANode.setAttribute(QStringLiteral("fbry"), FalseBranch()->Hook.y());
    ANode.setAttribute(QStringLiteral("flh"), FalseHook);
    ANode.setAttribute(QStringLiteral("trh"), TrueHook);
}

TError TIfElseBlock::GetFromXML(const TXMLNode &ANode)
{
    return TGroupBlock::GetFromXML(ANode);
}

QPoint TIfElseBlock::BottomArrowStart() const
{
    return QPoint(BottomPoint.x(), JoinY());
}

namespace {

// An empty branch has no last block and counts as going on, so it still gets its line down to the
// join.
bool EndsWithReturn(const TBranch *ABranch)
{
    return ABranch->Last() && ABranch->Last()->BType() == blReturn;
}

} // namespace

void TIfElseBlock::Paint(QPainter &APainter)
{
    TGroupBlock::Paint(APainter);
    if (!FExpanded)
        return;
    const TDiamond &d = FDiamond;
    const TBranch *trueBranch = TrueBranch();
    const TBranch *falseBranch = FalseBranch();
    DrawDiamond(APainter);
    DrawPolyline(APainter, {d.Left, QPoint(trueBranch->Hook.x(), d.Left.y()),
                            QPoint(trueBranch->Hook.x(), TopHook.y())});
    DrawBranchArrow(APainter, 1);
    DrawPolyline(APainter, {d.Right, QPoint(falseBranch->Hook.x(), d.Right.y()),
                            QPoint(falseBranch->Hook.x(), TopHook.y())});
    DrawBranchArrow(APainter, 2);
    DrawCaption(APainter, QPoint(trueBranch->Hook.x() + 4, d.Left.y() - 1), FTrueLabel,
                Qt::AlignLeft | Qt::AlignBottom);
    DrawCaption(APainter, QPoint(falseBranch->Hook.x() - 4, d.Right.y() - 1), FFalseLabel,
                Qt::AlignRight | Qt::AlignBottom);
    // The branches that go on meet on one line, from which the outgoing arrow leaves.
    const int joinY = JoinY();
    int joinLeft = BottomPoint.x();
    int joinRight = BottomPoint.x();
    // A branch that ends in a return neither draws a line down nor widens the join. If both do,
    // the join line shrinks to the single point above the outgoing arrow.
    const auto join = [&](const TBranch *ABranch, int AEndX) {
        if (EndsWithReturn(ABranch))
            return;
        DrawLine(APainter, QPoint(AEndX, BranchBottom(ABranch)), QPoint(AEndX, joinY));
        joinLeft = qMin(joinLeft, AEndX);
        joinRight = qMax(joinRight, AEndX);
    };
    join(trueBranch, TrueHook);
    join(falseBranch, FalseHook);
    DrawLine(APainter, QPoint(joinLeft, joinY), QPoint(joinRight, joinY));
    DrawBottomArrow(APainter);
    DrawBlockLabel(APainter, d.Left + QPoint(-4, 2));
}
