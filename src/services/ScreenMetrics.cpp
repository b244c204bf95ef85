/*
 * Measures text and scales sizes meant for 96 pixels per inch to a widget's resolution or, without
 * one, to the primary screen's.
 */
#include "services/Infrastructure.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

int TInfra::GetTextWidth(const QString &AText, const QWidget *AControl)
{
    const QFont font = AControl ? AControl->font() : QGuiApplication::font();
    return QFontMetrics(font).horizontalAdvance(AText);
}

int TInfra::Scaled(int on96, int APixelsPerInch)
{
    if (APixelsPerInch == 96 || APixelsPerInch <= 0)
        return on96;
    // 10 at 120 pixels per inch is 12.5, rounded to 13.
    return qRound(on96 * APixelsPerInch / 96.0);
}

int TInfra::Scaled(const QWidget *AWinControl, int on96)
{
    int pixelsPerInch = 96;
    if (AWinControl)
        pixelsPerInch = AWinControl->logicalDpiY();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        pixelsPerInch = qRound(screen->logicalDotsPerInchY());
    return Scaled(on96, pixelsPerInch);
}
