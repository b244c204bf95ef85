#pragma once

#include "flowchart/Instr_Block.h"

// A call of a routine: the statement between two narrow side bars.
class TFunctionCallBlock final : public TInstrBlock
{
    Q_OBJECT

public:
    TFunctionCallBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TFunctionCallBlock(TBranch *ABranch);

protected:
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void Paint(QPainter &APainter) override;
};
