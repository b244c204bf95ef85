#include "flowchart/WhileDo_Block.h"

#include "flowchart/Geometry.h"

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
    BottomPoint.setX(width() - 11);
}

QPoint TWhileDoBlock::GetDiamondTop() const
{
    return QPoint(Branch->Hook.x(), 19);
}
