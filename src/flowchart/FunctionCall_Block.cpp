/*
 * Draws a routine call as an instruction block with a vertical bar near each side, leaving layout
 * and the frame itself to TInstrBlock.
 */
#include "flowchart/FunctionCall_Block.h"
#include "flowchart/Statement.h"
#include <QPainter>

// The statement starts 10 pixels in, which leaves room for the bar at x 4 and its mirror at
// width() - 5.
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

void TFunctionCallBlock::Paint(QPainter &APainter)
{
    TInstrBlock::Paint(APainter);
    // The routine's side bars, 3 pixels wide inside the frame.
    const int shapeBottom = FStatement->y() + FStatement->height();
    DrawLine(APainter, QPoint(4, 0), QPoint(4, shapeBottom));
    DrawLine(APainter, QPoint(width() - 5, 0), QPoint(width() - 5, shapeBottom));
}
