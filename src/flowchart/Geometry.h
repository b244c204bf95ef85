#pragma once

#include "services/Types.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Layout arithmetic of the flowchart, free of widgets.
namespace Geometry {

// Half-axes of the ellipse drawn around a caption whose extent is (ATextWidth, ATextHeight).
QSize EllipseHalfAxes(int ATextWidth, int ATextHeight, double AScale = 1.0);
inline int EllipseWidth(int ATextWidth, int ATextHeight, double AScale = 1.0)
{
    return 2 * EllipseHalfAxes(ATextWidth, ATextHeight, AScale).width();
}
inline int EllipseHeight(int ATextWidth, int ATextHeight, double AScale = 1.0)
{
    return 2 * EllipseHalfAxes(ATextWidth, ATextHeight, AScale).height();
}
// The ellipse around a centre x with its bottom at ABottom.
QRect EllipseRect(int ACenterX, int ABottom, const QSize &AHalfAxes);

// The condition diamond whose top corner is ATop around an edit of the given size, and where
// the edit lies so that it is centred in it.
TDiamond DiamondAround(const QPoint &ATop, int AEditWidth, int AEditHeight);
QPoint DiamondEditPos(const TDiamond &ADiamond, int AEditWidth, int AEditHeight);

// Width of a loop or if block from the rightmost content edge (W0: the empty width).
inline int LoopWidth(int AEmptyWidth, int AMinX)
{
    return AMinX < AEmptyWidth - 30 ? AEmptyWidth : AMinX + 30;
}

// Where the value edit of a case branch lies: between the previous branch's hook and this one,
// at most 300 pixels wide.
QRect CaseValueEditRect(int AHookX, int APrevHookX, int ATopHookY, int AEditHeight);

// The y of an input/output statement of height AStatementHeight.
inline int InOutStatementTop(int AStatementHeight)
{
    int a = 34 - AStatementHeight;
    if (a > 5)
        a = 40 - AStatementHeight;
    return a / 2;
}

// Caret position of a new input/output text from the language's cursor setting.
inline int InOutCaretPos(int ATextLength, int ACursorPos)
{
    const int pos = ACursorPos > 0 ? ACursorPos - 1 : ATextLength + ACursorPos;
    return qBound(0, pos, ATextLength);
}

// The resize edges under APos in a control of size ASize: the right and bottom strips
// AZone pixels wide (both in the corner).
inline Qt::Edges ResizeEdgesAt(const QSize &ASize, const QPoint &APos, int AZone = 5)
{
    Qt::Edges edges;
    if (APos.x() >= ASize.width() - AZone && APos.x() < ASize.width())
        edges |= Qt::RightEdge;
    if (APos.y() >= ASize.height() - AZone && APos.y() < ASize.height())
        edges |= Qt::BottomEdge;
    return edges;
}

} // namespace Geometry
