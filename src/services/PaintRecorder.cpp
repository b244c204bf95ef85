/*
 * Collects device rectangles from painting calls instead of producing pixels. A QPainter opened on
 * the recorder uses its engine, which learns of state changes through updateState and gets the
 * primitives through the draw functions. These reduce a primitive to a box in painter coordinates;
 * Record maps the box with the current transform, widens it, clips it to the device and adds it to
 * the list. Boxes are kept on the large side, since a missed spot would pass for background.
 */
#include "services/PaintRecorder.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <QTransform>

#include <cmath>

namespace {

// Pixels beyond a primitive's outline that antialiasing may colour.
constexpr int SmoothingMargin = 3;

} // namespace

class TPaintRecorder::TEngine final : public QPaintEngine
{
public:
    TEngine(const QSize &ASize, const QColor &ABackground)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , FBounds(QPoint(0, 0), ASize)
        , FBackground(ABackground.rgb())
    {
    }

    // Resets the painter state but not the list, so a second painting session adds to the
    // rectangles of the first.
    bool begin(QPaintDevice *) override
    {
        FTransform = QTransform();
        FPen = QPen();
        FBrush = QBrush();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &AState) override
    {
        // The state object reports what changed; a field whose flag is unset must keep its last
        // value.
        const DirtyFlags flags = AState.state();
        if (flags & DirtyTransform)
            FTransform = AState.transform();
        if (flags & DirtyPen)
            FPen = AState.pen();
        if (flags & DirtyBrush)
            FBrush = AState.brush();
    }

    void drawRects(const QRectF *ARects, int ACount) override
    {
        // QColor::rgb leaves out the alpha value, hence the separate test: a half-transparent fill
        // in the background colour is recorded.
        const bool backgroundOnly =
            FPen.style() == Qt::NoPen && FBrush.style() == Qt::SolidPattern &&
            FBrush.color().rgb() == FBackground && FBrush.color().alpha() == 255;
        for (int i = 0; i < ACount; ++i) {
            if (!backgroundOnly)
                Record(ARects[i], true);
        }
    }
    void drawRects(const QRect *ARects, int ACount) override
    {
        for (int i = 0; i < ACount; ++i) {
            const QRectF rect(ARects[i]);
            drawRects(&rect, 1);
        }
    }
    void drawLines(const QLineF *ALines, int ACount) override
    {
        // A line drawn leftwards or upwards gives a negative width or height, which normalized()
        // turns round.
        for (int i = 0; i < ACount; ++i)
            Record(QRectF(ALines[i].p1(), ALines[i].p2()).normalized(), true);
    }
    void drawLines(const QLine *ALines, int ACount) override
    {
        for (int i = 0; i < ACount; ++i)
            Record(QRectF(QPointF(ALines[i].p1()), QPointF(ALines[i].p2())).normalized(), true);
    }
    void drawEllipse(const QRectF &ARect) override { Record(ARect, true); }
    void drawEllipse(const QRect &ARect) override { Record(QRectF(ARect), true); }
    // The control points enclose the curve, so their box may be too large but not too small.
    void drawPath(const QPainterPath &APath) override { Record(APath.controlPointRect(), true); }
    void drawPoints(const QPointF *APoints, int ACount) override
    {
        for (int i = 0; i < ACount; ++i)
            Record(QRectF(APoints[i], QSizeF(0, 0)), true);
    }
    void drawPoints(const QPoint *APoints, int ACount) override
    {
        for (int i = 0; i < ACount; ++i)
            Record(QRectF(QPointF(APoints[i]), QSizeF(0, 0)), true);
    }
    void drawPolygon(const QPointF *APoints, int ACount, PolygonDrawMode) override
    {
        Record(QPolygonF(QList<QPointF>(APoints, APoints + ACount)).boundingRect(), true);
    }
    void drawPolygon(const QPoint *APoints, int ACount, PolygonDrawMode) override
    {
        QPolygonF polygon;
        polygon.reserve(ACount);
        for (int i = 0; i < ACount; ++i)
            polygon.append(QPointF(APoints[i]));
        Record(polygon.boundingRect(), true);
    }
    void drawPixmap(const QRectF &ARect, const QPixmap &, const QRectF &) override
    {
        Record(ARect, false);
    }
    void drawTiledPixmap(const QRectF &ARect, const QPixmap &, const QPointF &) override
    {
        Record(ARect, false);
    }
    void drawImage(const QRectF &ARect, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
        Record(ARect, false);
    }
    void drawTextItem(const QPointF &APoint, const QTextItem &AItem) override
    {
        // Glyphs may reach beyond their advance on either side: an ascent's worth is ample.
        const qreal ascent = AItem.ascent();
        // APoint is the left end of the baseline. With ascent 12, descent 3 and width 40 at (100,
        // 50) the box starts at (88, 38) and measures 64 by 16.
        Record(QRectF(APoint.x() - ascent, APoint.y() - ascent, AItem.width() + 2 * ascent,
                      ascent + AItem.descent() + 1),
               false);
    }

    QList<QRect> Drawn;

private:
    // The reach is in device pixels and is therefore added after the mapping. A point at (10, 10),
    // without scaling and with a pen of width 1, has a reach of 3 + 1 = 4 and gives the corners
    // (6, 6) and (14, 14): 9 by 9 pixels, as QRect counts both corners in.
    void Record(const QRectF &ARect, bool AWithPen)
    {
        qreal reach = SmoothingMargin;
        if (AWithPen && FPen.style() != Qt::NoPen)
            reach += FPen.isCosmetic() ? FPen.widthF() : FPen.widthF() * FTransform.m11();
        const QRectF mapped = FTransform.mapRect(ARect);
        // Rounding goes outwards, so a partly touched pixel counts in full: 5.3 to 9.2 becomes 5
        // to 10.
        const QRect rect = QRect(QPoint(static_cast<int>(std::floor(mapped.left() - reach)),
                                        static_cast<int>(std::floor(mapped.top() - reach))),
                                 QPoint(static_cast<int>(std::ceil(mapped.right() + reach)),
                                        static_cast<int>(std::ceil(mapped.bottom() + reach)))) &
                           FBounds;
        if (!rect.isEmpty())
            Drawn.append(rect);
    }

    QRect FBounds;
    QRgb FBackground;
    QTransform FTransform;
    QPen FPen;
    QBrush FBrush;
};

TPaintRecorder::TPaintRecorder(const QSize &ASize, const QColor &ABackground)
    : FSize(ASize)
    , FEngine(std::make_unique<TEngine>(ASize, ABackground))
{
}

// Defined here because the unique_ptr needs the complete TEngine to delete it.
TPaintRecorder::~TPaintRecorder() = default;

// The recorder keeps ownership, so a painter must have ended before the recorder is destroyed.
QPaintEngine *TPaintRecorder::paintEngine() const
{
    return FEngine.get();
}

const QList<QRect> &TPaintRecorder::Drawn() const
{
    return FEngine->Drawn;
}

// With 96 dots per inch and a pixel ratio of 1, sizes do not depend on the screen: a 12-point font
// is 16 pixels, and 960 pixels are 254 mm.
int TPaintRecorder::metric(PaintDeviceMetric AMetric) const
{
    switch (AMetric) {
    case PdmWidth:
        return FSize.width();
    case PdmHeight:
        return FSize.height();
    case PdmWidthMM:
        return qRound(FSize.width() * 25.4 / 96);
    case PdmHeightMM:
        return qRound(FSize.height() * 25.4 / 96);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return 0;
    }
}
