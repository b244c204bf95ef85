/*
 * Exports the page to an image and compares single pixels with the colour expected there. The
 * settings give each kind of shape its own colour, so one pixel tells which shape painted it.
 * PageImage takes the picture and At turns a point of a block into a page pixel; most points come
 * from the layout's own values, such as Diamond, Hook and BottomPoint, so they move with the
 * layout. A picture shows the blocks as they were when it was taken, so it has to be taken after
 * the last change. The grip and dense-screen tests also draw a block on its own.
 */
#include "support/FlowchartFixture.h"

#include "lang/LangDefinition.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Geometry.h"
#include "flowchart/IfElse_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/RepeatUntil_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/WhileDo_Block.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QImage>
#include <QPainter>

namespace {

// Colours that nothing else on a page uses (settings store 0x00BBGGRR).
constexpr TColor PenBlue = 0xFF0000;
// Three equal bytes read the same in either byte order, whereas 0xFF0000 above is blue only
// because the high byte holds blue.
constexpr TColor DesktopGrey = 0xE0E0E0;

// Gives an expected colour the type that pixelColor returns. With blue in the high byte, 0x80FFFF
// becomes red 255, green 255, blue 128.
QColor Q(TColor AColor)
{
    return ToQColor(AColor);
}

// Pages drawn with a blue pen on a grey desktop, each shape in a colour of its own.
class PaintTest : public FlowchartFixture
{
protected:
    QString SettingsLines() const override
    {
        // Each arg call fills the lowest marker left, so the calls must stay in the order %1 to
        // %9. The colours go in as decimal numbers: PenBlue becomes 16711680.
        return QStringLiteral("PenColor=%1\nDesktopColor=%2\nEllipseColor=%3\nInOutColor=%4\n"
                              "DiamondColor=%5\nRectColor=%6\nRoadSignColor=%7\n"
                              "RoutineColor=%8\nFoldColor=%9\n")
            .arg(PenBlue)
            .arg(DesktopGrey)
            .arg(EllipseColor)
            .arg(InOutColor)
            .arg(DiamondColor)
            .arg(RectColor)
            .arg(RoadSignColor)
            .arg(RoutineColor)
            .arg(FoldColor);
    }

    // The image goes in null and the export gives it its size, which PageBackgroundIsTheBoxColour
    // checks against the box.
    QImage PageImage() const
    {
        QImage image;
        FProject->ExportToGraphic(image);
        return image;
    }
    // The page pixel at APoint of ABlock.
    QColor At(const QImage &APage, const TBlock *ABlock, const QPoint &APoint) const
    {
        // mapTo needs the canvas to be an ancestor of the block, at any depth, so blocks inside a
        // loop are mapped the same way as those on the main branch.
        return APage.pixelColor(ABlock->mapTo(FPage->Box->Canvas(), APoint));
    }

    // These colours differ from one another and from the pen and desktop colours. A new one must
    // keep to that, or a pixel no longer tells which shape it belongs to.
    static constexpr TColor EllipseColor = 0x80FFFF;
    static constexpr TColor InOutColor = 0xFFC080;
    static constexpr TColor DiamondColor = 0x00FFFF;
    static constexpr TColor RectColor = 0xC0FFC0;
    static constexpr TColor RoadSignColor = 0xFF80FF;
    static constexpr TColor RoutineColor = 0x80C0FF;
    static constexpr TColor FoldColor = 0xC0C0FF;
};

TEST_F(PaintTest, LinesAndArrowsRunWhereTheLayoutPutsThem)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile, instr);
    TBlock *body = Insert(loop->Branch, blOutput);
    auto *ifElse = InsertAs<TIfElseBlock>(FMain->Branch, blIfElse, loop);
    Insert(ifElse->FalseBranch(), blInstr);
    auto *forLoop = InsertAs<TForDoBlock>(FMain->Branch, blFor, ifElse);
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase, forLoop);
    // Gives the case block a further branch, so that the loop over Branches below also meets
    // arrows standing side by side.
    caseBlock->InsertNewBranch(-1);
    const QImage page = PageImage();

    // The outgoing arrow of each block, just under where it starts and inside its head.
    const QList<const TBlock *> blocks{instr, body, loop, ifElse, forLoop, caseBlock};
    for (const TBlock *block : blocks) {
        // Both samples share the column of the arrow's start, one near its upper end and one 4
        // pixels above the block's lower edge.
        const QPoint start = block->BottomArrowStart();
        EXPECT_EQ(At(page, block, start + QPoint(0, 1)), Q(PenBlue)) << block->BType();
        EXPECT_EQ(At(page, block, QPoint(start.x(), block->height() - 4)), Q(PenBlue))
            << block->BType();
    }
    // Every branch arrow from TopHook down to the hook.
    const QList<const TGroupBlock *> groups{FMain, loop, ifElse, forLoop, caseBlock};
    for (const TGroupBlock *group : groups) {
        // The upper row comes from TopHook, which the group shares, and the column from each
        // branch's own Hook.
        for (const TBranch *branch : group->Branches()) {
            EXPECT_EQ(At(page, group, QPoint(branch->Hook.x(), group->TopHook.y() + 1)), Q(PenBlue))
                << group->BType();
            EXPECT_EQ(At(page, group, branch->Hook - QPoint(0, 3)), Q(PenBlue)) << group->BType();
        }
    }
    // The diamond's corners are on its outline.
    const TDiamond &d = ifElse->Diamond();
    EXPECT_EQ(At(page, ifElse, d.Left), Q(PenBlue));
    EXPECT_EQ(At(page, ifElse, d.Right), Q(PenBlue));
    // Away from every line the page keeps the desktop colour.
    EXPECT_EQ(At(page, instr, QPoint(5, instr->height() - 3)), Q(DesktopGrey));
}

TEST_F(PaintTest, ShapesAreFilledWithTheirColours)
{
    TBlock *call = Insert(FMain->Branch, blFuncCall);
    TBlock *input = Insert(FMain->Branch, blInput, call);
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile, input);
    auto *forLoop = InsertAs<TForDoBlock>(FMain->Branch, blFor, loop);
    TBlock *folder = Insert(FMain->Branch, blFolder, forLoop);
    TBlock *instr = Insert(FMain->Branch, blInstr, folder);
    const QImage page = PageImage();

    // The second argument is the lower edge of the ellipse, so START stands on TopHook.
    const QRect start =
        Geometry::EllipseRect(FMain->Branch->Hook.x(), FMain->TopHook.y(), FMain->StartHalfAxes());
    EXPECT_EQ(At(page, FMain, QPoint(start.left() + 4, start.center().y())), Q(EllipseColor));
    EXPECT_EQ(At(page, call, QPoint(2, 5)), Q(RoutineColor));
    EXPECT_EQ(At(page, input, QPoint(8, 31)), Q(InOutColor));
    // Both diamond points lie a few pixels inside a corner: far enough in to miss the outline,
    // which has the pen colour.
    const TDiamond &d = loop->Diamond();
    EXPECT_EQ(At(page, loop, d.Top + QPoint(0, 3)), Q(DiamondColor));
    EXPECT_EQ(At(page, loop, d.Left + QPoint(4, 0)), Q(DiamondColor));
    // Taken left of the caption, so that no letter is hit.
    EXPECT_EQ(At(page, forLoop, QPoint(forLoop->CaptionRect().x() - 3, 20)), Q(RoadSignColor));
    EXPECT_EQ(At(page, folder, QPoint(4, 16)), Q(FoldColor));
    EXPECT_EQ(At(page, instr, QPoint(instr->width() / 2, 3)), Q(RectColor));
}

// A shape whose colour is the desktop colour shows the block colour through it.
class UnfilledPaintTest : public PaintTest
{
protected:
    QString SettingsLines() const override
    {
        // %2 stands twice and one arg call fills both, which keeps the diamond equal to the
        // desktop. RectColor differs from it, so the rectangle shows the opposite case.
        return QStringLiteral("PenColor=%1\nDesktopColor=%2\nDiamondColor=%2\nRectColor=%3\n")
            .arg(PenBlue)
            .arg(DesktopGrey)
            .arg(RectColor);
    }
};

TEST_F(UnfilledPaintTest, ShapeInTheDesktopColourIsNotFilled)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    TBlock *instr = Insert(FMain->Branch, blInstr, loop);
    // Matches neither the pen, the desktop nor a shape colour, so finding it inside the diamond
    // proves that the block colour shows through.
    constexpr TColor marked = 0x40A040;
    loop->ChangeColor(marked);
    instr->ChangeColor(marked);
    const QImage page = PageImage();
    const TDiamond &d = loop->Diamond();
    EXPECT_EQ(At(page, loop, d.Top + QPoint(0, 3)), Q(marked));
    EXPECT_EQ(At(page, loop, d.Left + QPoint(4, 0)), Q(marked));
    // Its statement takes the block colour too; a filled shape keeps its own.
    EXPECT_EQ(loop->Statement()->BackColor(), marked);
    EXPECT_EQ(At(page, instr, QPoint(instr->width() / 2, 3)), Q(RectColor));
}

TEST_F(PaintTest, FoldedBlockShowsItsNoteInADoubleFrame)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    Insert(loop->Branch, blInstr);
    // ExpandFold(true) folds the block here, and the note is looked up only afterwards, when
    // GetMemoEx gives the one shown in the fold.
    loop->ExpandFold(true);
    const QImage page = PageImage();
    const QRect note = loop->GetMemoEx()->geometry();
    const int y = note.center().y();
    // Going outwards from the note, the frame is pen, fold colour, pen at 1, 2 and 3 pixels.
    // QRect::right is the last column inside the note, so right + 1 matches left - 1 on the other
    // side.
    EXPECT_EQ(At(page, loop, QPoint(note.left() - 1, y)), Q(PenBlue));
    EXPECT_EQ(At(page, loop, QPoint(note.left() - 3, y)), Q(PenBlue));
    EXPECT_EQ(At(page, loop, QPoint(note.right() + 1, y)), Q(PenBlue));
    EXPECT_EQ(At(page, loop, QPoint(note.right() + 3, y)), Q(PenBlue));
    EXPECT_EQ(At(page, loop, QPoint(note.left() - 2, y)), Q(FoldColor));
    // The outgoing arrow, and nothing of the unfolded drawing (no diamond).
    EXPECT_EQ(At(page, loop, loop->BottomPoint + QPoint(0, 1)), Q(PenBlue));
    EXPECT_EQ(At(page, loop, QPoint(5, loop->height() - 11)), Q(DesktopGrey));
}

TEST_F(PaintTest, MainBlockEndingWithReturnHasNoStop)
{
    const QSize axes = FMain->StopHalfAxes();
    // Inside the STOP ellipse, which starts under the last block.
    const auto insideStop = [&] {
        // The lower edge is the last block's bottom plus the full height. With a bottom of 200 and
        // a half height of 20 that is 240, so the ellipse spans 200 to 240 and is sampled at 220.
        const QRect stop = Geometry::EllipseRect(
            FMain->BottomHook, FMain->Branch->Last()->Bottom() + 2 * axes.height(), axes);
        return QPoint(stop.left() + 4, stop.center().y());
    };
    TBlock *instr = Insert(FMain->Branch, blInstr);
    EXPECT_EQ(At(PageImage(), FMain, insideStop()), Q(EllipseColor));
    Insert(FMain->Branch, blReturn, instr);
    // The point now lies under the return block, where STOP would stand if it were still drawn.
    EXPECT_EQ(At(PageImage(), FMain, insideStop()), Q(DesktopGrey));
}

TEST_F(PaintTest, GripMarksShowOnlyOnScreen)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    const QPoint mark = instr->IPoint + QPoint(0, 5);
    FPage->DrawI = true;
    // A framed block shows its grip wherever the mouse is.
    instr->SetFrame(true);
    ASSERT_TRUE(instr->ShowsGrip());
    // grab draws the widget as the screen shows it, unlike the export used by PageImage.
    EXPECT_EQ(instr->grab().toImage().pixelColor(mark), Q(PenBlue));
    // Exported pictures never show them, and the page keeps its setting.
    EXPECT_EQ(At(PageImage(), instr, mark), Q(DesktopGrey));
    // The export has to leave the grip out without leaving DrawI switched off behind it.
    EXPECT_TRUE(FPage->DrawI);
    // The block is still framed, so only this switch can take the mark away.
    FPage->DrawI = false;
    EXPECT_EQ(instr->grab().toImage().pixelColor(mark), Q(DesktopGrey));
}

TEST_F(PaintTest, LinesStayOneDevicePixelStepOnDenseScreens)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    // Twice the size at a ratio of 2: the block draws in its usual coordinates, and each unit
    // covers two device pixels.
    QImage dense(instr->size() * 2, QImage::Format_RGB32);
    dense.setDevicePixelRatio(2);
    {
        QPainter painter(&dense);
        // DrawWindowBackground is left out, so the grey beside the line must come from the block's
        // own painting.
        instr->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
    }
    // Times 2 turns block coordinates into device pixels. For a line at x = 75, columns 150 and
    // 151 must be blue, and 149 and 152 grey.
    const QPoint on = (instr->BottomPoint + QPoint(0, 2)) * 2;
    // The one-pixel line covers two device pixels exactly, unblended; its neighbours are clear.
    EXPECT_EQ(dense.pixelColor(on), Q(PenBlue));
    EXPECT_EQ(dense.pixelColor(on + QPoint(1, 0)), Q(PenBlue));
    EXPECT_EQ(dense.pixelColor(on + QPoint(2, 0)), Q(DesktopGrey));
    EXPECT_EQ(dense.pixelColor(on - QPoint(1, 0)), Q(DesktopGrey));
}

// Block labels come from the current language and show only when the settings say so.
class LabelPaintTest : public PaintTest, public ::testing::WithParamInterface<bool>
{
protected:
    QString SettingsLines() const override
    {
        // Adds to the lines of PaintTest instead of replacing them, as the search for pen pixels
        // still needs the distinct colours.
        return PaintTest::SettingsLines() +
               QStringLiteral("ShowBlockLabels=%1\n").arg(GetParam() ? 1 : 0);
    }
};

TEST_P(LabelPaintTest, LabelIsDrawnBesideTheBlockOnlyWhenSwitchedOn)
{
    // Must be set before the page is drawn. Wide letters with thick strokes are more likely to
    // leave pixels in the unblended pen colour.
    GInfra->CurrentLang()->LabelInstr = QStringLiteral("WWWW");
    TBlock *instr = Insert(FMain->Branch, blInstr);
    const QImage page = PageImage();
    // The label lies left of the outgoing arrow, under the rectangle.
    const int shapeBottom = instr->Statement()->geometry().bottom() + 1;
    int penPixels = 0;
    // Stops short of the outgoing arrow and starts below the rectangle, since both have pen pixels
    // of their own that would count as a label.
    for (int x = 1; x < instr->BottomPoint.x() - 6; ++x) {
        for (int y = shapeBottom + 1; y < instr->height(); ++y)
            penPixels += At(page, instr, QPoint(x, y)) == Q(PenBlue) ? 1 : 0;
    }
    // How many pixels the text covers depends on the font, so only none or some is compared. With
    // labels off, a single pen pixel fails the test.
    EXPECT_EQ(penPixels > 0, GetParam());
}

INSTANTIATE_TEST_SUITE_P(ShowBlockLabels, LabelPaintTest, ::testing::Bool());

TEST_F(PaintTest, RepeatCaptionsFollowTheLanguage)
{
    auto *repeat = InsertAs<TRepeatUntilBlock>(FMain->Branch, blRepeat);
    TLangDefinition *lang = GInfra->CurrentLang();
    // The block already exists when the flag changes, so the labels have to be looked up at each
    // call. A repeat-until loop is left when its condition is true and a do-while loop goes on,
    // which is why the two labels change places.
    lang->RepeatUntilAsDoWhile = false;
    EXPECT_EQ(repeat->LeftLabel(), QStringLiteral("FALSE"));
    EXPECT_EQ(repeat->RightLabel(), QStringLiteral("TRUE"));
    lang->RepeatUntilAsDoWhile = true;
    EXPECT_EQ(repeat->LeftLabel(), QStringLiteral("TRUE"));
    EXPECT_EQ(repeat->RightLabel(), QStringLiteral("FALSE"));
}

TEST_F(PaintTest, PageBackgroundIsTheBoxColour)
{
    const QImage page = PageImage();
    const QPoint bottomRight = FPage->Box->GetBottomRight();
    // The corner's x and y serve as width and height, so the last pixel is at x - 1, y - 1 and the
    // sample at width - 2 is still on the page.
    EXPECT_EQ(page.size(), QSize(bottomRight.x(), bottomRight.y()));
    EXPECT_EQ(page.pixelColor(2, 2), Q(DesktopGrey));
    EXPECT_EQ(page.pixelColor(page.width() - 2, page.height() - 2), Q(DesktopGrey));
}

} // namespace
