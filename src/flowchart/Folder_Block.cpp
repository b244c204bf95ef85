#include "flowchart/Folder_Block.h"

#include "flowchart/Geometry.h"

TFolderBlock::TFolderBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TGroupBlock(ABranch, AParms, shpFolder, yymUndefined, Qt::AlignLeft)
{
    FreeStatement();
    FInitParms.Width = 140;
    FInitParms.Height = 61;
    FInitParms.BottomHook = 70;
    FInitParms.BranchPoint.setX(70);
    FInitParms.BottomPoint.setX(70);
    FInitParms.HeightAffix = 32;
    setMinimumSize(FInitParms.Width, FInitParms.Height);
    BottomHook = AParms.bh;
    TopHook = QPoint(AParms.br.x(), 0);
    BottomPoint = QPoint(AParms.bh, height() - 31);
    IPoint = QPoint(AParms.br.x() + 30, 8);
}

TFolderBlock::TFolderBlock(TBranch *ABranch)
    : TFolderBlock(ABranch, TBlockParms(blFolder, 0, 0, 140, 61, 70, 30, 70, -1))
{
}

TBlock *TFolderBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TFolderBlock(ABranch, AParms);
}

void TFolderBlock::SetWidth(int AMinX)
{
    BottomPoint.setX(BottomHook);
    SetBounds(x(), y(), Geometry::LoopWidth(FInitParms.Width, AMinX), height());
}

void TFolderBlock::ResizeVert(bool AContinue)
{
    TGroupBlock::ResizeVert(false);
    if (!FExpanded) {
        if (FParentBlock && AContinue)
            FParentBlock->ResizeVert(true);
        return;
    }
    BottomPoint.setY(height() - 31);
    if (FParentBlock && AContinue)
        FParentBlock->ResizeVert(true);
}
