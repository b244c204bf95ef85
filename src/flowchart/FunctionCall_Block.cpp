#include "flowchart/FunctionCall_Block.h"

TFunctionCallBlock::TFunctionCallBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TInstrBlock(ABranch, AParms, shpRoutine, yymFuncCall, 10, 1)
{
}

TFunctionCallBlock::TFunctionCallBlock(TBranch *ABranch)
    : TFunctionCallBlock(ABranch, TBlockParms(blFuncCall, 0, 0, 140, 51, -1))
{
}

TBlock *TFunctionCallBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TFunctionCallBlock(ABranch, AParms);
}
