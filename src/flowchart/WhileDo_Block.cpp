/*
 * Lays out and paints a loop that tests its condition first: a diamond on top, the body below it
 * from TopHook, and the way out at the right. The constructor and SetWidth keep BottomPoint 11
 * pixels inside the right edge. Paint draws its lines from these points and the diamond, so they
 * must be up to date before it runs.
 */
#include "flowchart/WhileDo_Block.h"

#include "flowchart/Geometry.h"
#include <QPainter>

TWhileDoBlock::TWhileDoBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TGroupBlock(ABranch, AParms, shpDiamond, yymCondition, Qt::AlignHCenter)
{
    FInitParms.Width = 200;
    FInitParms.Height = 131;
    FInitParms.BottomHook = 100;
    FInitParms.BranchPoint.setX(100);
    FInitParms.BottomPoint.setX(189);
    FInitParms.HeightAffix = 22;
    setMinimumSize(FInitParms.Width, FInitParms.Height);
    BottomHook = AParms.bh;
    TopHook = QPoint(AParms.br.x(), 79);
    BottomPoint = QPoint(width() - 11, 50);
    IPoint = QPoint(AParms.br.x() + 30, 69);
    PlaceInDiamond();
}

TWhileDoBlock::TWhileDoBlock(TBranch *ABranch)
    : TWhileDoBlock(ABranch, TBlockParms(blWhile, 0, 0, 200, 131, 100, 109, 100, -1))
{
}

TBlock *TWhileDoBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TWhileDoBlock(ABranch, AParms);
}

void TWhileDoBlock::SetWidth(int AMinX)
{
    SetBounds(x(), y(), Geometry::LoopWidth(FInitParms.Width, AMinX), height());
    // Follows SetBounds because it needs the new width: a block 260 wide gets its way out at x
    // 249.
    BottomPoint.setX(width() - 11);
}

QPoint TWhileDoBlock::GetDiamondTop() const
{
    return QPoint(Branch->Hook.x(), 19);
}

void TWhileDoBlock::Paint(QPainter &APainter)
{
    TGroupBlock::Paint(APainter);
    // A folded block is drawn by the base class alone.
    if (!FExpanded)
        return;
    const TDiamond &d = FDiamond;
    const int hookX = Branch->Hook.x();
    // At height 131 the return line runs at y 120; it goes left to x 5, up to y 9 and right into
    // the entry line, above the diamond's top at y 19.
    const int loopY = height() - 11;
    DrawLine(APainter, QPoint(d.Top.x(), 0), d.Top);
    DrawDiamond(APainter);
    // True: down into the body.
    DrawLine(APainter, d.Bottom, QPoint(hookX, TopHook.y()));
    DrawBranchArrow(APainter, 1);
    // Left of the line: the grip lies right of it.
    DrawCaption(APainter, d.Bottom + QPoint(-4, 1), FTrueLabel, Qt::AlignRight | Qt::AlignTop);
    // False: out on the right.
    DrawPolyline(APainter, {d.Right, QPoint(BottomPoint.x(), d.Right.y()), BottomPoint});
    DrawBottomArrow(APainter);
    DrawCaption(APainter, d.Right + QPoint(4, -1), FFalseLabel, Qt::AlignLeft | Qt::AlignBottom);
    // From the end of the body back above the diamond.
    DrawPolyline(APainter, {QPoint(BottomHook, BranchBottom(Branch)), QPoint(BottomHook, loopY),
                            QPoint(5, loopY), QPoint(5, 9)});
    DrawArrow(APainter, QPoint(5, 9), QPoint(d.Top.x(), 9));
    DrawBlockLabel(APainter, QPoint(d.Left.x() - 4, d.Top.y()));
}
