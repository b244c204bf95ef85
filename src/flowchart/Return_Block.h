#pragma once

#include "flowchart/Base_Block.h"

// Leaves the function: the RETURN ellipse with the returned value under it. Nothing follows it.
class TReturnBlock final : public TBlock
{
    Q_OBJECT

public:
    TReturnBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TReturnBlock(TBranch *ABranch);

    void ChangeColor(TColor AColor) override;
    bool CanInsertReturnBlock() const override { return false; }
    QSize EllipseHalfAxes() const;

protected:
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void Paint(QPainter &APainter) override;
    // A return block only selects: nothing follows it and it has no resize zones.
    void MouseMoveAt(const QPoint &APos) override;
    int InsertionPointAt(const QPoint &) const override { return -1; }

private:
    QString FReturnLabel;
};
