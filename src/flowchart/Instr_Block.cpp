/*
 * Lays out and draws a block that holds one statement in a rectangle, with the outgoing arrow
 * under it. The protected constructor lets derived blocks choose shape, mode, left offset and
 * margins while sharing this layout. LayoutStatement derives the block's hooks and points from the
 * statement, and Paint takes the frame's height from it too.
 */
#include "flowchart/Instr_Block.h"

#include "flowchart/Statement.h"
#include <QPainter>

TInstrBlock::TInstrBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TInstrBlock(ABranch, AParms, shpRectangle, yymAssign, 1, 2)
{
}

TInstrBlock::TInstrBlock(TBranch *ABranch)
    : TInstrBlock(ABranch, TBlockParms(blInstr, 0, 0, 140, 51, -1))
{
}

TInstrBlock::TInstrBlock(TBranch *ABranch, const TBlockParms &AParms, TColorShape AShape,
                         TYYMode AMode, int AStatementLeft, int AMargin)
    : TBlock(ABranch, AParms, AShape, AMode, Qt::AlignLeft)
    , FStatementLeft(AStatementLeft)
{
    setMinimumSize(140, 51);
    FStatement->SetLRMargins(AMargin, AMargin);
    LayoutStatement();
}

TBlock *TInstrBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TInstrBlock(ABranch, AParms);
}

void TInstrBlock::LayoutStatement()
{
    // With a width of 140, an offset of 1 and a line height of 20, the statement is 138 wide and
    // ends at y 21, which puts BottomPoint at 70, 22 and IPoint at 100, 30.
    FStatement->setGeometry(FStatementLeft, 1, width() - 2 * FStatementLeft, LineHeight());
    const int statementBottom = FStatement->y() + FStatement->height();
    BottomHook = width() / 2;
    BottomPoint = QPoint(width() / 2, statementBottom + 1);
    TopHook.setX(width() / 2);
    IPoint = QPoint(width() / 2 + 30, statementBottom + 9);
}

void TInstrBlock::OnFontChanged()
{
    LayoutStatement();
}

void TInstrBlock::resizeEvent(QResizeEvent *AEvent)
{
    TBlock::resizeEvent(AEvent);
    // The statement is anchored to the left and right edges.
    FStatement->resize(width() - 2 * FStatementLeft, FStatement->height());
}

void TInstrBlock::Paint(QPainter &APainter)
{
    TBlock::Paint(APainter);
    // The rectangle frames the statement; the outgoing arrow starts right under it.
    const int shapeBottom = FStatement->y() + FStatement->height();
    DrawShapeRect(APainter, QRect(0, 0, width(), shapeBottom + 1));
    DrawBottomArrow(APainter);
    DrawBlockLabel(APainter, QPoint(BottomPoint.x() - 5, shapeBottom + 2));
}
