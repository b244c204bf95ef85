#include "services/BandedPicture.h"

#include "services/GraphicExport.h"
#include "services/PngStream.h"
#include "services/SafeSave.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

namespace {

// Each band is painted in one pass over the window's widgets, whose cost grows with their
// number: bands are few and large.
constexpr qint64 BandBytes = 96 * 1024 * 1024;
// 96 pixels per inch in pixels per metre, as the pictures are drawn.
constexpr quint32 PixelsPerMetre = 3780;

// Rows painted above and below each band and not written. A slanted antialiased line cut by
// the edge of a band is stepped from the cut, and its pixels would differ from those of the
// picture painted whole; the slanted sides of the shapes are shorter than the margin.
constexpr int BandMargin = 64;

// Paints the bands of ASource from the top (or from the bottom with ABottomUp) and hands each
// to AWrite with the first of its ACount rows in the band image; stops when AWrite fails.
template<typename TWrite>
bool ForEachBand(IGraphicPainter &ASource, int ABandRows, bool ABottomUp, TWrite AWrite)
{
    const QSize size = ASource.GraphicSize();
    const int rows =
        qMin(ABandRows > 0 ? ABandRows : BandedPicture::BandRows(size.width()), size.height());
    const int count = (size.height() + rows - 1) / rows;
    QImage band(size.width(), rows + 2 * BandMargin, QImage::Format_RGB32);
    if (band.isNull())
        return false;
    for (int k = 0; k < count; ++k) {
        const int index = ABottomUp ? count - 1 - k : k;
        const int top = index * rows;
        BandedPicture::PaintBand(ASource, band, top - BandMargin);
        if (!AWrite(band, BandMargin, qMin(rows, size.height() - top)))
            return false;
    }
    return true;
}

// The picture's file takes the written bytes only when all of them were written.
QString Finish(TSafeFile &AFile, bool AWritten)
{
    if (!AWritten && AFile.Failure().isEmpty())
        return QStringLiteral("write failed");
    return AFile.Commit();
}

void PutLE16(QByteArray &AOut, int AOffset, quint16 AValue)
{
    qToLittleEndian(AValue, AOut.data() + AOffset);
}

void PutLE32(QByteArray &AOut, int AOffset, quint32 AValue)
{
    qToLittleEndian(AValue, AOut.data() + AOffset);
}

} // namespace

namespace BandedPicture {

int BandRows(int AWidth)
{
    const qint64 rowBytes = qMax<qint64>(1, static_cast<qint64>(AWidth) * 4);
    return static_cast<int>(qMax<qint64>(16, BandBytes / rowBytes - 2 * BandMargin));
}

void PaintBand(IGraphicPainter &ASource, QImage &ABand, int ATop)
{
    ABand.fill(Qt::white);
    QPainter painter(&ABand);
    painter.translate(0, -ATop);
    // The clip tells the source which rows it paints.
    painter.setClipRect(QRect(0, ATop, ABand.width(), ABand.height()));
    ASource.PaintGraphic(painter);
}

QString SavePNG(IGraphicPainter &ASource, const QString &AFileName, int ABandRows)
{
    const QSize size = ASource.GraphicSize();
    if (size.isEmpty())
        return QStringLiteral("empty picture");
    TSafeFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.Failure();
    TPngStream png(&file);
    const bool written =
        png.Begin(size.width(), size.height()) &&
        ForEachBand(
            ASource, ABandRows, false,
            [&png](const QImage &ABand, int AFirst, int ACount) {
                for (int row = AFirst; row < AFirst + ACount; ++row) {
                    if (!png.WriteRow(reinterpret_cast<const quint32 *>(ABand.constScanLine(row))))
                        return false;
                }
                return true;
            }) &&
        png.End();
    return Finish(file, written);
}

QString SaveBMP(IGraphicPainter &ASource, const QString &AFileName, int ABandRows)
{
    const QSize size = ASource.GraphicSize();
    if (size.isEmpty())
        return QStringLiteral("empty picture");
    // 24 bits per pixel, rows padded to 4 bytes, stored from the bottom row up.
    const qint64 stride = (static_cast<qint64>(size.width()) * 3 + 3) & ~qint64(3);
    const qint64 pixelBytes = stride * size.height();
    constexpr int headerBytes = 14 + 40;
    if (pixelBytes + headerBytes > 0xFFFFFFFFLL)
        return QStringLiteral("the picture is too large for a BMP file (%1 x %2 pixels)")
            .arg(size.width())
            .arg(size.height());
    TSafeFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.Failure();
    QByteArray header(headerBytes, '\0');
    header[0] = 'B';
    header[1] = 'M';
    PutLE32(header, 2, static_cast<quint32>(pixelBytes + headerBytes));
    PutLE32(header, 10, headerBytes);
    PutLE32(header, 14, 40);
    PutLE32(header, 18, static_cast<quint32>(size.width()));
    PutLE32(header, 22, static_cast<quint32>(size.height()));
    PutLE16(header, 26, 1);
    PutLE16(header, 28, 24);
    PutLE32(header, 34, static_cast<quint32>(pixelBytes));
    PutLE32(header, 38, PixelsPerMetre);
    PutLE32(header, 42, PixelsPerMetre);
    bool written = file.write(header) == header.size();
    QByteArray row(static_cast<qsizetype>(stride), '\0');
    written =
        written &&
        ForEachBand(ASource, ABandRows, true, [&](const QImage &ABand, int AFirst, int ACount) {
            for (int y = AFirst + ACount - 1; y >= AFirst; --y) {
                const auto *pixels = reinterpret_cast<const QRgb *>(ABand.constScanLine(y));
                char *out = row.data();
                for (int x = 0; x < ABand.width(); ++x) {
                    *out++ = static_cast<char>(qBlue(pixels[x]));
                    *out++ = static_cast<char>(qGreen(pixels[x]));
                    *out++ = static_cast<char>(qRed(pixels[x]));
                }
                if (file.write(row) != row.size())
                    return false;
            }
            return true;
        });
    return Finish(file, written);
}

} // namespace BandedPicture
