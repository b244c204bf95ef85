/*
 * Implements a container block with no statement of its own, drawn as a folder around its nested
 * blocks. The constructor frees the statement made by the group base and sets the hooks; the
 * resize overrides then keep the exit point under the bottom hook and 31 pixels above the lower
 * edge. Painting relies on the same height, and a folded block is left to the base class.
 */
#include "flowchart/Folder_Block.h"

#include "flowchart/Geometry.h"
#include <QPainter>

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
    // The distance of 31 is repeated in PlaceAfterResizeVert and the two must agree. At the
    // initial height of 61 the point lies at y 30.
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
    // The exit follows the hook and not the right edge, which is why MovesBottomPointWithWidth
    // returns false.
    BottomPoint.setX(BottomHook);
    SetBounds(x(), y(), Geometry::LoopWidth(FInitParms.Width, AMinX), height());
}

void TFolderBlock::PlaceAfterResizeVert()
{
    BottomPoint.setY(height() - 31);
}

void TFolderBlock::Paint(QPainter &APainter)
{
    TGroupBlock::Paint(APainter);
    if (!FExpanded)
        return;
    // A folder: a tab on the top left of a frame around the contents.
    const int frameTop = 12;
    const int frameBottom = height() - 20;
    const QPoint outline[6] = {QPoint(1, frameTop),
                               QPoint(1, 5),
                               QPoint(30, 5),
                               QPoint(36, frameTop),
                               QPoint(width() - 2, frameTop),
                               QPoint(width() - 2, frameBottom)};
    BeginCrisp(APainter);
    SetShapePens(APainter);
    // The areas are filled without a pen first and the lines are drawn afterwards, so the fill of
    // the frame cannot cover the outline of the tab.
    APainter.setPen(Qt::NoPen);
    APainter.drawRect(QRect(QPoint(1, frameTop), QPoint(width() - 2, frameBottom)));
    APainter.drawPolygon(outline, 4);
    APainter.restore();
    DrawPolyline(APainter, {outline[0], outline[1], outline[2], outline[3]});
    DrawPolyline(APainter,
                 {QPoint(1, frameTop), QPoint(width() - 2, frameTop),
                  QPoint(width() - 2, frameBottom), QPoint(1, frameBottom), QPoint(1, frameTop)});
    DrawBranchArrow(APainter, 1);
    DrawBottomArrow(APainter);
    DrawBlockLabel(APainter, QPoint(6, frameTop + 2), Qt::AlignLeft | Qt::AlignTop);
}
