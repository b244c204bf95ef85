#pragma once

#include "flowchart/Base_Block.h"

// A container that groups blocks without a statement of its own.
class TFolderBlock final : public TGroupBlock
{
    Q_OBJECT

public:
    TFolderBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TFolderBlock(TBranch *ABranch);

    void SetWidth(int AMinX) override;

protected:
    void PlaceAfterResizeVert() override;
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void Paint(QPainter &APainter) override;
    bool MovesBottomPointWithWidth() const override { return false; }
};
