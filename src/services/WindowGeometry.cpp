/*
 * Fits requested window places and sizes to a screen. The two functions that act on a widget pick
 * the screen from the requested point, let FitWindowRect compute the rectangle and then apply it.
 * Values stay 64-bit until they are fitted, so sums with extreme input do not overflow an int.
 */
#include "services/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

qint64 Fit(qint64 AValue, qint64 ALow, qint64 AHigh)
{
    // std::clamp is undefined when the upper bound is below the lower one, so ALow wins then: a
    // minimum of 120 on an area 100 wide gives 120.
    return std::clamp(AValue, ALow, std::max(ALow, AHigh));
}

} // namespace

QRect FitWindowRect(qint64 AX, qint64 AY, qint64 AWidth, qint64 AHeight, const QRect &AAvailable,
                    const QSize &AMinimum)
{
    const qint64 width = Fit(AWidth, AMinimum.width(), AAvailable.width());
    const qint64 height = Fit(AHeight, AMinimum.height(), AAvailable.height());
    // The size must be fitted first, as it sets the limit: on an area from 0 to 1920, a width of
    // 800 moves x = 1500 back to 1120.
    const qint64 x = Fit(AX, AAvailable.left(), AAvailable.left() + AAvailable.width() - width);
    const qint64 y = Fit(AY, AAvailable.top(), AAvailable.top() + AAvailable.height() - height);
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                 static_cast<int>(height));
}

QRect AvailableScreenArea(qint64 AX, qint64 AY)
{
    // Clamped before the cast, so a huge coordinate keeps its direction and does not wrap round.
    const QPoint point(static_cast<int>(std::clamp<qint64>(AX, INT_MIN, INT_MAX)),
                       static_cast<int>(std::clamp<qint64>(AY, INT_MIN, INT_MAX)));
    const QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without any screen a window is kept to a common desktop's size.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

void SetFittedGeometry(QWidget *AWindow, qint64 AX, qint64 AY, qint64 AWidth, qint64 AHeight)
{
    if (!AWindow)
        return;
    // The frame the window manager draws around a window it has shown fits on the screen too.
    const QRect client = AWindow->geometry();
    const QRect frame = AWindow->frameGeometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    // setGeometry places the client area without the frame, so the frame's margins come off the
    // screen area first.
    const QRect area = AvailableScreenArea(AX, AY).marginsRemoved(margins);
    AWindow->setGeometry(FitWindowRect(AX, AY, AWidth, AHeight, area));
}

void MoveFitted(QWidget *AWindow, qint64 AX, qint64 AY)
{
    if (!AWindow)
        return;
    // move() positions the frame, so its size is what must fit. A frame larger than the area lands
    // at the area's top left corner, as only the corner is used.
    const QSize frame = AWindow->frameGeometry().size();
    const QRect fitted = FitWindowRect(AX, AY, frame.width(), frame.height(),
                                       AvailableScreenArea(AX, AY), QSize(0, 0));
    AWindow->move(fitted.topLeft());
}
