#pragma once

#include <QColor>
#include <QSize>
#include <QString>

class QImage;
class QPainter;

// An exported object that can paint its picture into any painter, so that vector pictures
// (SVG, PDF) keep lines and text sharp at any zoom. Objects without it are exported to those
// formats as their bitmap.
class IGraphicPainter
{
public:
    virtual ~IGraphicPainter() = default;
    // Size of the picture in pixels.
    virtual QSize GraphicSize() = 0;
    // Paints the picture with its top-left at the painter's origin.
    virtual void PaintGraphic(QPainter &APainter) = 0;
    // The colour of every pixel the picture draws nothing on, so that a large picture is
    // painted only where it holds something; invalid when the picture has no such colour.
    virtual QColor GraphicBackground() { return QColor(); }
};

// The picture formats of the export dialog, in the order of its filter.
enum TGraphicFormat
{
    gfXML,
    gfBMP,
    gfPNG,
    gfJPEG,
    gfSVG,
    gfPDF
};

namespace GraphicExport {

// The format of a 1-based filter index of the export dialog; gfXML for anything unknown.
TGraphicFormat FormatFromFilterIndex(int AFilterIndex);

// The picture format a file name asks for by its extension (.png .jpg .jpeg .bmp .svg .pdf,
// without regard to case); false for any other name.
bool FormatOfFileName(const QString &AFileName, TGraphicFormat &AFormat);
// The extension a picture of AFormat is saved with ("png"); empty for gfXML.
QString FormatSuffix(TGraphicFormat AFormat);

// Saves the picture of a painter-capable object as SVG or PDF; an empty text on success,
// otherwise the reason.
QString SaveVector(IGraphicPainter &ASource, const QString &AFileName, TGraphicFormat AFormat,
                   const QString &ATitle);
// The same for a bitmap, drawn into the vector picture at its size.
QString SaveVector(const QImage &AImage, const QString &AFileName, TGraphicFormat AFormat,
                   const QString &ATitle);
// Saves a bitmap as BMP, PNG or JPEG; an empty text on success, otherwise the reason.
QString SaveBitmap(const QImage &AImage, const QString &AFileName, TGraphicFormat AFormat);
// The largest picture, in pixels, that is painted whole for a JPEG file (its writer takes the
// whole image); PNG and BMP are written band by band at any size.
constexpr qint64 JpegPixelLimit = 64LL * 1024 * 1024;
// Saves the picture of a painter-capable object in any format: vector pictures as they are
// painted, PNG and BMP band by band, JPEG whole up to JpegPixelLimit.
QString SavePicture(IGraphicPainter &ASource, const QString &AFileName, TGraphicFormat AFormat,
                    const QString &ATitle);

} // namespace GraphicExport
