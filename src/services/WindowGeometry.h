#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Window places and sizes read from a file fit the screen before any window takes them: a
// window is never larger than the screen's available area nor smaller than a sane minimum, and
// lies wholly on that area.

// The smallest window a file can ask for.
inline constexpr QSize MinimumWindowSize{120, 80};

// The rectangle (AX, AY, AWidth, AHeight) made to fit AAvailable: its size within
// [AMinimum, AAvailable's size] and moved onto AAvailable. Any int is a valid input.
QRect FitWindowRect(qint64 AX, qint64 AY, qint64 AWidth, qint64 AHeight, const QRect &AAvailable,
                    const QSize &AMinimum = MinimumWindowSize);

// The available area of the screen that shows the point (AX, AY), else of the main screen.
QRect AvailableScreenArea(qint64 AX, qint64 AY);

// AWindow's frame moved to (AX, AY) as QWidget::move does, kept on the screen there; its size
// is left as it is (fit it first).
void MoveFitted(QWidget *AWindow, qint64 AX, qint64 AY);

// AWindow placed at (AX, AY) with size AWidth × AHeight, fitted to the screen there.
void SetFittedGeometry(QWidget *AWindow, qint64 AX, qint64 AY, qint64 AWidth, qint64 AHeight);
