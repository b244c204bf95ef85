/*
 * Computes shape sizes and edit positions for the flowchart as pure integer results, without
 * keeping any state.
 */
#include "flowchart/Geometry.h"

#include <cmath>

namespace Geometry {

QSize EllipseHalfAxes(int ATextWidth, int ATextHeight, double AScale)
{
    int rx = static_cast<int>(ATextWidth * AScale / M_SQRT2);
    int ry = static_cast<int>(ATextHeight * AScale / M_SQRT2);
    // Flat text is scaled up to a half-height of 15 in proportion: 100 by 10 gives 70 and 7, then
    // 150 and 15. A zero ry would divide by zero, hence the fixed 30.
    if (ry < 15) {
        rx = ry == 0 ? 30 : rx * 15 / ry;
        ry = 15;
    }
    return QSize(rx, ry);
}

QRect EllipseRect(int ACenterX, int ABottom, const QSize &AHalfAxes)
{
    return QRect(QPoint(ACenterX - AHalfAxes.width(), ABottom - 2 * AHalfAxes.height()),
                 QPoint(ACenterX + AHalfAxes.width(), ABottom));
}

TDiamond DiamondAround(const QPoint &ATop, int AEditWidth, int AEditHeight)
{
    // The diamond is twice as wide as high, so a 60 by 20 edit gives d = 26 and a 104 by 52
    // diamond.
    const int b = (AEditHeight + AEditWidth / 2) / 2;
    const int d = b + 1;
    TDiamond diamond;
    diamond.Top = ATop;
    diamond.Bottom = QPoint(ATop.x(), ATop.y() + 2 * d);
    diamond.Right = QPoint(ATop.x() + 2 * d, ATop.y() + d);
    diamond.Left = QPoint(ATop.x() - 2 * d, ATop.y() + d);
    return diamond;
}

QPoint DiamondEditPos(const TDiamond &ADiamond, int AEditWidth, int AEditHeight)
{
    const int height = ADiamond.Bottom.y() - ADiamond.Top.y();
    return QPoint(ADiamond.Top.x() - AEditWidth / 2,
                  ADiamond.Top.y() + height / 2 - AEditHeight / 2);
}

QRect CaseValueEditRect(int AHookX, int APrevHookX, int ATopHookY, int AEditHeight)
{
    const int width = qMin(AHookX - APrevHookX - 10, 300);
    return QRect(AHookX - width - 5, ATopHookY + 1, width, AEditHeight);
}

} // namespace Geometry
