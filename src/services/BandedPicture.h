#pragma once

#include <QString>

class IGraphicPainter;
class QImage;

// Pictures of any size in bounded memory: the source is painted into one band of rows at a
// time and each band is written out before the next is painted.
namespace BandedPicture {

// Rows per band for a picture AWidth pixels wide: about 96 MB of pixels with the margins
// painted around each band, 16 rows at least.
int BandRows(int AWidth);
// Paints rows ATop .. ATop + ABand.height() - 1 of ASource into ABand (Format_RGB32); rows
// outside the picture stay white.
void PaintBand(IGraphicPainter &ASource, QImage &ABand, int ATop);
// PNG and BMP written band by band; an empty text on success, else the reason. ABandRows 0
// chooses by BandRows.
QString SavePNG(IGraphicPainter &ASource, const QString &AFileName, int ABandRows = 0);
QString SaveBMP(IGraphicPainter &ASource, const QString &AFileName, int ABandRows = 0);

} // namespace BandedPicture
