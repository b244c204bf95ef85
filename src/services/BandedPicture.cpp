#include "services/BandedPicture.h"

#include "services/GraphicExport.h"
#include "services/PaintRecorder.h"
#include "services/PngStream.h"
#include "services/SafeSave.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QtEndian>

#include <algorithm>
#include <vector>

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

using TSpan = TPngStream::TSpan;

// Where a picture draws anything but its background, found by painting it once into a recorder
// (which costs its drawing, not its pixels), and answered band by band.
class TDrawnPlaces final
{
public:
    TDrawnPlaces(IGraphicPainter &ASource, const QSize &ASize, const QColor &ABackground,
                 int ABandRows, int ABandCount)
        : FBands(static_cast<size_t>(ABandCount))
    {
        TPaintRecorder recorder(ASize, ABackground);
        {
            QPainter painter(&recorder);
            ASource.PaintGraphic(painter);
        }
        FRects = recorder.Drawn();
        // Each band knows the places of its rows and margins, and the row just above them.
        for (qsizetype i = 0; i < FRects.size(); ++i) {
            const QRect &rect = FRects[i];
            const int first = qMax(0, (rect.top() - BandMargin) / ABandRows - 1);
            const int last = qMin(ABandCount - 1, (rect.bottom() + 1 + BandMargin) / ABandRows + 1);
            for (int band = first; band <= last; ++band) {
                const int top = band * ABandRows - BandMargin - 1;
                const int bottom = (band + 1) * ABandRows + BandMargin;
                if (rect.bottom() >= top && rect.top() < bottom)
                    FBands[static_cast<size_t>(band)].append(i);
            }
        }
    }

    // The places a band may draw on, in picture rows.
    QList<QRect> InBand(int ABand) const
    {
        QList<QRect> result;
        for (const qsizetype index : FBands[static_cast<size_t>(ABand)])
            result.append(FRects[index]);
        return result;
    }

    // The columns drawn on in row AY or the row above it, merged, from the places of its band.
    static QList<TSpan> SpansOf(const QList<QRect> &APlaces, int AY)
    {
        QList<TSpan> spans;
        for (const QRect &rect : APlaces) {
            if (rect.top() <= AY && rect.bottom() >= AY - 1)
                spans.append({rect.left(), rect.right() + 1});
        }
        std::sort(spans.begin(), spans.end());
        QList<TSpan> merged;
        for (const TSpan &span : spans) {
            if (!merged.isEmpty() && span.first <= merged.last().second)
                merged.last().second = qMax(merged.last().second, span.second);
            else
                merged.append(span);
        }
        return merged;
    }

    // The rows of a band at which the set of places over a row (or the one above) changes.
    static QList<int> ChangesOf(const QList<QRect> &APlaces)
    {
        QList<int> changes;
        for (const QRect &rect : APlaces) {
            changes.append(rect.top());
            changes.append(rect.bottom() + 2);
        }
        std::sort(changes.begin(), changes.end());
        changes.erase(std::unique(changes.begin(), changes.end()), changes.end());
        return changes;
    }

private:
    QList<QRect> FRects;
    std::vector<QList<qsizetype>> FBands;
};

// Paints the bands of ASource from the top (or from the bottom with ABottomUp) and hands each
// to AWrite with the first of its ACount rows in the band image, the places it drew on (none
// when every place is drawn on) and the picture row of that first row; stops when AWrite
// fails. A picture with a background
// colour is painted only at the places where it draws anything else.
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
    const QColor background = ASource.GraphicBackground();
    if (!background.isValid()) {
        for (int k = 0; k < count; ++k) {
            const int index = ABottomUp ? count - 1 - k : k;
            const int top = index * rows;
            BandedPicture::PaintBand(ASource, band, top - BandMargin);
            if (!AWrite(band, BandMargin, qMin(rows, size.height() - top), nullptr, top))
                return false;
        }
        return true;
    }
    const TDrawnPlaces places(ASource, size, background, rows, count);
    // Outside the places painted the band keeps the background; those of the band before
    // (kept in band rows) are cleared first.
    band.fill(background);
    QList<QRect> painted;
    for (int k = 0; k < count; ++k) {
        const int index = ABottomUp ? count - 1 - k : k;
        const int top = index * rows;
        const int bandTop = top - BandMargin;
        {
            QPainter painter(&band);
            for (const QRect &rect : painted)
                painter.fillRect(rect, background);
        }
        const QList<QRect> inBand = places.InBand(index);
        painted.clear();
        const QRect bandRect(0, bandTop, band.width(), band.height());
        QRegion region;
        for (const QRect &rect : inBand) {
            const QRect part = rect & bandRect;
            if (part.isEmpty())
                continue;
            painted.append(part.translated(0, -bandTop));
            region += part;
        }
        if (!region.isEmpty()) {
            QPainter painter(&band);
            painter.translate(0, -bandTop);
            painter.setClipRegion(region);
            ASource.PaintGraphic(painter);
        }
        if (!AWrite(band, BandMargin, qMin(rows, size.height() - top), &inBand, top))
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
    int row = 0;
    const bool written =
        png.Begin(size.width(), size.height()) &&
        ForEachBand(ASource, ABandRows, false,
                    [&png, &row](const QImage &ABand, int AFirst, int ACount,
                                 const QList<QRect> *APlaces, int) {
                        // Rows between two changes of the places over them share their spans.
                        const QList<int> changes =
                            APlaces ? TDrawnPlaces::ChangesOf(*APlaces) : QList<int>();
                        qsizetype nextChange = 0;
                        QList<TSpan> spans;
                        for (int line = AFirst; line < AFirst + ACount; ++line, ++row) {
                            const auto *pixels =
                                reinterpret_cast<const quint32 *>(ABand.constScanLine(line));
                            if (!APlaces || row == 0) {
                                if (!png.WriteRow(pixels))
                                    return false;
                                continue;
                            }
                            bool changed = line == AFirst;
                            while (nextChange < changes.size() && changes[nextChange] <= row) {
                                changed = true;
                                ++nextChange;
                            }
                            if (changed)
                                spans = TDrawnPlaces::SpansOf(*APlaces, row);
                            if (!png.WriteRow(pixels, spans))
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
    const auto convert = [&row](const QRgb *APixels, int AFrom, int ATo) {
        char *out = row.data() + 3 * static_cast<qsizetype>(AFrom);
        for (int x = AFrom; x < ATo; ++x) {
            *out++ = static_cast<char>(qBlue(APixels[x]));
            *out++ = static_cast<char>(qGreen(APixels[x]));
            *out++ = static_cast<char>(qRed(APixels[x]));
        }
    };
    // With the places drawn on known, the row keeps the background outside them: only the
    // columns drawn on, in this row or the one written before, are converted.
    QList<TSpan> keptSpans;
    bool rowKept = false;
    written =
        written &&
        ForEachBand(
            ASource, ABandRows, true,
            [&](const QImage &ABand, int AFirst, int ACount, const QList<QRect> *APlaces,
                int ATop) {
                // The spans of each row, found from the top as the places change.
                std::vector<QList<TSpan>> spans;
                if (APlaces) {
                    const QList<int> changes = TDrawnPlaces::ChangesOf(*APlaces);
                    qsizetype nextChange = 0;
                    for (int k = 0; k < ACount; ++k) {
                        bool changed = k == 0;
                        while (nextChange < changes.size() && changes[nextChange] <= ATop + k) {
                            changed = true;
                            ++nextChange;
                        }
                        spans.push_back(changed ? TDrawnPlaces::SpansOf(*APlaces, ATop + k)
                                                : spans.back());
                    }
                }
                for (int y = AFirst + ACount - 1; y >= AFirst; --y) {
                    const auto *pixels = reinterpret_cast<const QRgb *>(ABand.constScanLine(y));
                    if (!APlaces) {
                        convert(pixels, 0, ABand.width());
                        rowKept = false;
                    } else {
                        if (!rowKept) {
                            convert(pixels, 0, ABand.width());
                            rowKept = true;
                        } else {
                            for (const TSpan &span : keptSpans)
                                convert(pixels, span.first, span.second);
                        }
                        keptSpans = spans[static_cast<size_t>(y - AFirst)];
                        for (const TSpan &span : keptSpans)
                            convert(pixels, span.first, span.second);
                    }
                    if (file.write(row) != row.size())
                        return false;
                }
                return true;
            });
    return Finish(file, written);
}

} // namespace BandedPicture
