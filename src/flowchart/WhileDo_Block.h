#pragma once

#include "flowchart/Base_Block.h"

// A loop that tests its condition first; the body hangs below the diamond, the exit leaves on
// the right.
class TWhileDoBlock final : public TGroupBlock
{
    Q_OBJECT

public:
    TWhileDoBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TWhileDoBlock(TBranch *ABranch);

    void SetWidth(int AMinX) override;
    QPoint GetDiamondTop() const override;

protected:
    void PlaceStatement() override { PlaceInDiamond(); }
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void Paint(QPainter &APainter) override;
};
