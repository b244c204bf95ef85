#pragma once

#include "flowchart/Base_Block.h"

// A loop that tests its condition after the body; the diamond lies below the body.
class TRepeatUntilBlock final : public TGroupBlock
{
    Q_OBJECT

public:
    TRepeatUntilBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TRepeatUntilBlock(TBranch *ABranch);

    void SetWidth(int AMinX) override;
    QPoint GetDiamondTop() const override;
    QString GetDescTemplate(const QString &ALangId) const override;
    // The captions drawn left and right of the diamond.
    QString LeftLabel() const;
    QString RightLabel() const;

protected:
    void PlaceAfterResizeVert() override;
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void Paint(QPainter &APainter) override;
    void PlaceStatement() override { PlaceInDiamond(); }
};
