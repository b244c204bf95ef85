#pragma once

#include "flowchart/Base_Block.h"

// An instruction: one assignment in a rectangle.
class TInstrBlock : public TBlock
{
    Q_OBJECT

public:
    TInstrBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TInstrBlock(TBranch *ABranch);

    void OnFontChanged() override;
    bool WidensWithStatement() const override { return true; }

protected:
    // Instruction-like blocks with the statement at a left offset and margins.
    TInstrBlock(TBranch *ABranch, const TBlockParms &AParms, TColorShape AShape, TYYMode AMode,
                int AStatementLeft, int AMargin);
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void Paint(QPainter &APainter) override;
    void LayoutStatement();

    int FStatementLeft = 1;
};
