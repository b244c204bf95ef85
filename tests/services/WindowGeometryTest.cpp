/*
 * Checks how FitWindowRect pulls a window rectangle into the available screen area, with int
 * limits, zeros and negative values among the inputs, and which rule wins when the screen is
 * smaller than the smallest window.
 */
#include "services/WindowGeometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct TFitCase
{
    qint64 X, Y, Width, Height;
    QRect Expected;
};

// A 1600 × 1000 screen whose available area starts below a 30 pixels high panel.
TEST(WindowGeometryTest, FileGeometryFitsTheAvailableArea)
{
    const QRect available(0, 30, 1600, 970);
    // The area ends at x 1600 and y 1000, so a 400 × 300 window can start no further than 1200,
    // 700.
    const TFitCase cases[] = {
        {100, 100, 400, 300, QRect(100, 100, 400, 300)},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, QRect(0, 30, 1600, 970)},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN, QRect(0, 30, 120, 80)},
        {1000000, -1000000, 1000000, 1000000, QRect(0, 30, 1600, 970)},
        // Moved back onto the screen, keeping its size.
        {1500, 950, 400, 300, QRect(1200, 700, 400, 300)},
        {0, 0, 0, 0, QRect(0, 30, 120, 80)},
    };
    for (const TFitCase &fit : cases) {
        EXPECT_EQ(FitWindowRect(fit.X, fit.Y, fit.Width, fit.Height, available), fit.Expected)
            << fit.X << ' ' << fit.Y << ' ' << fit.Width << ' ' << fit.Height;
    }
}

TEST(WindowGeometryTest, ScreenSmallerThanTheMinimumGivesTheMinimum)
{
    EXPECT_EQ(FitWindowRect(50, 50, 500, 500, QRect(0, 0, 100, 60)), QRect(0, 0, 120, 80));
}

} // namespace
