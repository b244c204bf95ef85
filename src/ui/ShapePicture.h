#pragma once

#include "services/Types.h"

#include <QImage>
#include <QRect>

// The settings dialog's sample picture of the seven block shapes. The picture itself holds the
// chosen colours: a shape's colour is the pixel at the centre of its rectangle, and choosing a
// colour flood-fills the shape up to its black outline.
class TShapePicture final
{
public:
    static constexpr int Width = 265;
    static constexpr int Height = 67;

    explicit TShapePicture(const QColor &ABackground);

    const QImage &Image() const { return FImage; }
    // The rectangle of a shape in the picture (right and bottom edges included).
    static QRect ShapeRect(TColorShape AShape);
    // The first shape, in shape order, whose rectangle holds APos; -1 when none.
    static int ShapeAt(const QPoint &APos);

    // Draws every shape outlined in black and filled with its colour.
    void DrawShapes(const QColor (&AColors)[ColorShapeCount]);
    QColor GetShapeColor(TColorShape AShape) const;
    void SetShapeColor(TColorShape AShape, const QColor &AColor);

    // Replaces the 4-connected area of APos's colour by AColor.
    static void FloodFill(QImage &AImage, const QPoint &APos, const QColor &AColor);

private:
    QImage FImage;
    QColor FBackground;
};
