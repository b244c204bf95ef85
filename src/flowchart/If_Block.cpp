/*
 * Lays out and draws a one-way condition: the diamond sits over the branch, and the false line
 * goes round the branch on the right to rejoin the centre line below it. SetWidth and
 * PlaceAfterResizeVert reset BottomPoint when the block changes size, and Paint derives the false
 * line from the current width and height.
 */
#include "flowchart/If_Block.h"

#include "flowchart/Geometry.h"
#include <QPainter>

TIfBlock::TIfBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TGroupBlock(ABranch, AParms, shpDiamond, yymCondition, Qt::AlignHCenter)
{
    FInitParms.Width = 200;
    FInitParms.Height = 121;
    FInitParms.BottomHook = 100;
    FInitParms.BranchPoint.setX(100);
    FInitParms.BottomPoint.setX(100);
    FInitParms.HeightAffix = 32;
    setMinimumSize(FInitParms.Width, FInitParms.Height);
    BottomHook = AParms.bh;
    TopHook = QPoint(AParms.br.x(), 60);
    BottomPoint = QPoint(AParms.bh, height() - 31);
    IPoint = QPoint(AParms.br.x() + 30, 50);
    PlaceInDiamond();
}

TIfBlock::TIfBlock(TBranch *ABranch)
    : TIfBlock(ABranch, TBlockParms(blIf, 0, 0, 200, 121, 100, 89, 100, -1))
{
}

TBlock *TIfBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TIfBlock(ABranch, AParms);
}

void TIfBlock::SetWidth(int AMinX)
{
    BottomPoint.setX(BottomHook);
    // The 30 pixels that LoopWidth adds leave room for the false line: content reaching x 250
    // gives a width of 280 and a line at 269.
    SetBounds(x(), y(), Geometry::LoopWidth(FInitParms.Width, AMinX), height());
}

QPoint TIfBlock::GetDiamondTop() const
{
    return QPoint(Branch->Hook.x(), 0);
}

void TIfBlock::PlaceAfterResizeVert()
{
    BottomPoint.setY(height() - 31);
}

void TIfBlock::Paint(QPainter &APainter)
{
    TGroupBlock::Paint(APainter);
    if (!FExpanded)
        return;
    const TDiamond &d = FDiamond;
    const int hookX = Branch->Hook.x();
    const int rightX = width() - 11;
    // The false line joins 15 pixels below BottomPoint, which is kept at height() - 31, so these
    // offsets have to change together.
    const int joinY = height() - 16;
    DrawDiamond(APainter);
    DrawLine(APainter, d.Bottom, QPoint(hookX, TopHook.y()));
    DrawBranchArrow(APainter, 1);
    // Left of the line: the grip lies right of it.
    DrawCaption(APainter, d.Bottom + QPoint(-4, 1), FTrueLabel, Qt::AlignRight | Qt::AlignTop);
    DrawBottomArrow(APainter);
    // False: around the branch on the right, joining the outgoing line.
    DrawPolyline(APainter, {d.Right, QPoint(rightX, d.Right.y()), QPoint(rightX, joinY)});
    DrawArrow(APainter, QPoint(rightX, joinY), QPoint(BottomPoint.x(), joinY));
    DrawCaption(APainter, d.Right + QPoint(4, -1), FFalseLabel, Qt::AlignLeft | Qt::AlignBottom);
    DrawBlockLabel(APainter, QPoint(d.Left.x() - 4, d.Top.y()));
}
