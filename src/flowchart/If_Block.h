/*
 * Declares the one-way condition block, which supplies its own width, diamond position and
 * painting to the shared group layout.
 */
#pragma once

#include "flowchart/Base_Block.h"

// A condition with one branch taken when it holds.
class TIfBlock final : public TGroupBlock
{
    Q_OBJECT

public:
    TIfBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TIfBlock(TBranch *ABranch);

    void SetWidth(int AMinX) override;
    QPoint GetDiamondTop() const override;

protected:
    void PlaceAfterResizeVert() override;
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void Paint(QPainter &APainter) override;
    // SetWidth puts BottomPoint on BottomHook itself, so the point stays on the centre line.
    bool MovesBottomPointWithWidth() const override { return false; }
    void PlaceStatement() override { PlaceInDiamond(); }
};
