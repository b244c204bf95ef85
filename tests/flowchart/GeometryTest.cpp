/*
 * Checks the pure size and position calculations of the flowchart shapes against values worked out
 * by hand, with no window or project.
 */
#include "support/TestSupport.h"

#include "flowchart/Geometry.h"

namespace {

TEST(FlowchartGeometry, EllipseKeepsAtLeastFifteenPixelHalfHeight)
{
    EXPECT_EQ(Geometry::EllipseHalfAxes(0, 0), QSize(30, 15));
    // 40 x 14 gives 28 x 9 before the minimum height stretches the width: 28 * 15 / 9 = 46.
    EXPECT_EQ(Geometry::EllipseHalfAxes(40, 14), QSize(46, 15));
    // Large enough for the plain factor of 0.7: 100 gives 70 and 30 gives 21.
    EXPECT_EQ(Geometry::EllipseHalfAxes(100, 30), QSize(70, 21));
    // The point is the middle of the bottom edge: 50 - 20 = 30 and 50 + 20 = 70 across, 30 - 2 *
    // 15 = 0 at the top.
    EXPECT_EQ(Geometry::EllipseRect(50, 30, QSize(20, 15)), QRect(QPoint(30, 0), QPoint(70, 30)));
}

TEST(FlowchartGeometry, DiamondAroundAnEdit)
{
    // A 65 x 17 edit: b = (17 + 32) / 2 = 24, d = 25.
    const TDiamond diamond = Geometry::DiamondAround(QPoint(100, 19), 65, 17);
    EXPECT_EQ(diamond.Top, QPoint(100, 19));
    EXPECT_EQ(diamond.Bottom, QPoint(100, 69));
    EXPECT_EQ(diamond.Right, QPoint(150, 44));
    EXPECT_EQ(diamond.Left, QPoint(50, 44));
    // Centred on 100, 44: 100 - 65 / 2 = 68 and 44 - 17 / 2 = 36, with halves cut off.
    EXPECT_EQ(Geometry::DiamondEditPos(diamond, 65, 17), QPoint(68, 36));
}

TEST(FlowchartGeometry, LoopWidthFromContent)
{
    // Content needs 30 pixels beside it, and 200 is the minimum: 171 + 30 = 201, but 169 + 30
    // stays at 200.
    const struct
    {
        int MinX, Expected;
    } cases[] = {{330, 360}, {170, 200}, {169, 200}, {171, 201}, {0, 200}};
    for (const auto &testCase : cases)
        EXPECT_EQ(Geometry::LoopWidth(200, testCase.MinX), testCase.Expected) << testCase.MinX;
}

TEST(FlowchartGeometry, CaseValueEditIsAtMost300Wide)
{
    EXPECT_EQ(Geometry::CaseValueEditRect(370, 170, 70, 17), QRect(175, 71, 190, 17));
    // Five pixels stay free at each side: 370 - 170 - 10 = 190. Here 890 is capped at 300 and the
    // edit keeps to the right, 1000 - 5 - 300 = 695.
    EXPECT_EQ(Geometry::CaseValueEditRect(1000, 100, 70, 17), QRect(695, 71, 300, 17));
}

TEST(FlowchartGeometry, InOutCaretFromCursorSetting)
{
    // Zero means the end, positive values count from 1, negative ones from the end, and results
    // stay within the text.
    const struct
    {
        int Length, Cursor, Expected;
    } cases[] = {{10, 0, 10}, {10, 3, 2}, {10, -1, 9}, {5, 9, 5}, {5, -9, 0}};
    for (const auto &testCase : cases)
        EXPECT_EQ(Geometry::InOutCaretPos(testCase.Length, testCase.Cursor), testCase.Expected)
            << testCase.Cursor;
}

} // namespace
