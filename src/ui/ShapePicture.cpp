/*
 * Paints seven flowchart shapes into an in-memory image and treats its pixels as the record of
 * their colours. One rectangle table drives drawing, hit testing, recolouring and reading back.
 * DrawShapes has to run first, since recolouring floods outward from points inside a shape and
 * relies on the drawn outlines to stop it.
 */
#include "ui/ShapePicture.h"

#include <QPainter>
#include <QPolygon>

#include <vector>

namespace {

constexpr QRect RectOf(int ALeft, int ATop, int ARight, int ABottom)
{
    // Both corners are inclusive, so RectOf(10, 10, 60, 35) is 51 pixels wide and 26 high.
    return QRect(QPoint(ALeft, ATop), QPoint(ARight, ABottom));
}

// Indexed by TColorShape, so the order must follow that enum.
constexpr QRect ShapeRects[ColorShapeCount] = {
    RectOf(10, 10, 60, 35),   // ellipse
    RectOf(10, 45, 60, 65),   // parallelogram
    RectOf(75, 13, 125, 63),  // diamond
    RectOf(140, 10, 190, 35), // rectangle
    RectOf(205, 10, 252, 34), // road sign
    RectOf(140, 40, 190, 65), // routine
    RectOf(205, 40, 255, 65), // folder
};

} // namespace

TShapePicture::TShapePicture(const QColor &ABackground)
    : FImage(Width, Height, QImage::Format_RGB32)
    , FBackground(ABackground)
{
    FImage.fill(ABackground);
}

QRect TShapePicture::ShapeRect(TColorShape AShape)
{
    return ShapeRects[AShape];
}

int TShapePicture::ShapeAt(const QPoint &APos)
{
    // Tests bounding rectangles, edges included, so a click in the empty corner beside the ellipse
    // still hits it. The rectangles don't overlap, so at most one matches.
    for (int shape = 0; shape < ColorShapeCount; ++shape) {
        if (ShapeRects[shape].contains(APos))
            return shape;
    }
    return -1;
}

void TShapePicture::DrawShapes(const QColor (&AColors)[ColorShapeCount])
{
    FImage.fill(FBackground);
    QPainter painter(&FImage);
    // Blended edge pixels would not match the exact colour comparison in FloodFill and would
    // survive as a fringe.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Sets pen and brush as a side effect, so it must be called before the shape it returns the
    // rectangle for is drawn.
    const auto useShape = [&painter, &AColors](TColorShape AShape, int APenWidth = 1) {
        painter.setPen(QPen(Qt::black, APenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(AColors[AShape]);
        return ShapeRects[AShape];
    };
    // Outlines through the edge pixels of the rectangles (QRect's width is one less here).
    const auto outline = [](const QRect &ARect) {
        return QRect(ARect.left(), ARect.top(), ARect.width() - 1, ARect.height() - 1);
    };

    painter.drawEllipse(outline(useShape(shpEllipse)));

    QRect r = useShape(shpParallel);
    painter.drawPolygon(QPolygon({QPoint(r.left() + 10, r.top()), r.topRight(),
                                  QPoint(r.right() - 10, r.bottom()), r.bottomLeft()}));

    r = useShape(shpDiamond);
    const QPoint c = r.center();
    painter.drawPolygon(QPolygon({QPoint(c.x(), r.top()), QPoint(r.right(), c.y()),
                                  QPoint(c.x(), r.bottom()), QPoint(r.left(), c.y())}));

    painter.drawRect(outline(useShape(shpRectangle)));

    r = useShape(shpRoadSign);
    painter.drawPolygon(QPolygon({QPoint(r.left() + 35, r.top()), QPoint(r.right(), r.center().y()),
                                  QPoint(r.left() + 35, r.bottom()), r.bottomLeft(), r.topLeft()}));

    r = useShape(shpRoutine);
    painter.drawRect(outline(r));
    // For the rectangle 140..190 this puts bar lines at x = 145 and 148; the copy shifted by 37
    // has them at 182 and 185.
    const QRect bar(QPoint(r.left() + 5, r.top()), QPoint(r.right() - 42, r.bottom()));
    painter.drawRect(outline(bar));
    painter.drawRect(outline(bar.translated(37, 0)));

    r = useShape(shpFolder, 2);
    painter.drawRect(outline(r).adjusted(1, 1, 0, 0));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(
        outline(QRect(QPoint(r.left() + 2, r.top() + 2), QPoint(r.right() - 3, r.bottom() - 3))));
    painter.end();
}

QColor TShapePicture::GetShapeColor(TColorShape AShape) const
{
    // The centre works as a sample point because no outline crosses it.
    return FImage.pixelColor(ShapeRects[AShape].center());
}

void TShapePicture::SetShapeColor(TColorShape AShape, const QColor &AColor)
{
    const QRect r = ShapeRects[AShape];
    FloodFill(FImage, r.center(), AColor);
    // The bars cut the routine into separate areas, so the side strips need their own seeds, here
    // x = 143 and 187.
    if (AShape == shpRoutine) {
        FloodFill(FImage, QPoint(r.left() + 3, r.top() + 2), AColor);
        FloodFill(FImage, QPoint(r.right() - 3, r.top() + 2), AColor);
    } else if (AShape == shpFolder) {
        FloodFill(FImage, QPoint(r.left() + 1, r.top() + 1), AColor);
    }
}

void TShapePicture::FloodFill(QImage &AImage, const QPoint &APos, const QColor &AColor)
{
    if (!AImage.rect().contains(APos))
        return;
    const QRgb from = AImage.pixel(APos);
    const QRgb to = AColor.rgb();
    // Without this exit the loop would never end, because repainted pixels would still match.
    if (from == to)
        return;
    std::vector<QPoint> pending{APos};
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        // Neighbours are pushed unchecked; those outside the image or already painted are dropped
        // here.
        if (!AImage.rect().contains(p) || AImage.pixel(p) != from)
            continue;
        AImage.setPixel(p, to);
        pending.push_back(QPoint(p.x() + 1, p.y()));
        pending.push_back(QPoint(p.x() - 1, p.y()));
        pending.push_back(QPoint(p.x(), p.y() + 1));
        pending.push_back(QPoint(p.x(), p.y() - 1));
    }
}
