#include "services/BandedPicture.h"

#include "services/GraphicExport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSysInfo>
#include <QtEndian>

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace {

constexpr qint64 BandBytes = 16 * 1024 * 1024;
// 96 pixels per inch in pixels per metre, as the pictures are drawn.
constexpr png_uint_32 PixelsPerMetre = 3780;

// Paints the bands of ASource from the top (or from the bottom with ABottomUp) and hands each
// to AWrite with its first row; stops when AWrite fails.
template<typename TWrite>
bool ForEachBand(IGraphicPainter &ASource, int ABandRows, bool ABottomUp, TWrite AWrite)
{
    const QSize size = ASource.GraphicSize();
    const int rows = ABandRows > 0 ? ABandRows : BandedPicture::BandRows(size.width());
    const int count = (size.height() + rows - 1) / rows;
    QImage band(size.width(), qMin(rows, size.height()), QImage::Format_RGB32);
    if (band.isNull())
        return false;
    for (int k = 0; k < count; ++k) {
        const int index = ABottomUp ? count - 1 - k : k;
        const int top = index * rows;
        const int height = qMin(rows, size.height() - top);
        if (height != band.height())
            band = QImage(size.width(), height, QImage::Format_RGB32);
        BandedPicture::PaintBand(ASource, band, top);
        if (!AWrite(band))
            return false;
    }
    return true;
}

// The PNG writer. libpng reports its errors by a long jump back into the method that called
// it, so each method keeps only plain values in its own frame.
class TPngWriter
{
public:
    explicit TPngWriter(QIODevice *ADevice)
        : FDevice(ADevice)
    {
        FPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (FPng)
            FInfo = png_create_info_struct(FPng);
    }
    ~TPngWriter()
    {
        if (FPng)
            png_destroy_write_struct(&FPng, FInfo ? &FInfo : nullptr);
    }

    bool Begin(int AWidth, int AHeight)
    {
        if (!FPng || !FInfo)
            return false;
        if (setjmp(png_jmpbuf(FPng)))
            return false;
        png_set_write_fn(FPng, this, &TPngWriter::WriteData, &TPngWriter::FlushData);
        png_set_IHDR(FPng, FInfo, static_cast<png_uint_32>(AWidth),
                     static_cast<png_uint_32>(AHeight), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(FPng, FInfo, PixelsPerMetre, PixelsPerMetre, PNG_RESOLUTION_METER);
        // Flowchart pictures are mostly large areas of one colour with thin lines: runs
        // compress best, and the "up" filter turns repeated rows into runs of zeros.
        png_set_filter(FPng, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_strategy(FPng, Z_RLE);
        png_set_compression_level(FPng, 6);
        png_write_info(FPng, FInfo);
        // Format_RGB32 pixels are 32-bit 0xffRRGGBB values: the filler byte is dropped.
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            png_set_bgr(FPng);
            png_set_filler(FPng, 0, PNG_FILLER_AFTER);
        } else {
            png_set_filler(FPng, 0, PNG_FILLER_BEFORE);
        }
        return !FFailed;
    }

    bool WriteBand(const QImage &ABand)
    {
        if (setjmp(png_jmpbuf(FPng)))
            return false;
        for (int row = 0; row < ABand.height(); ++row)
            png_write_row(FPng, ABand.constScanLine(row));
        return !FFailed;
    }

    bool End()
    {
        if (setjmp(png_jmpbuf(FPng)))
            return false;
        png_write_end(FPng, nullptr);
        return !FFailed;
    }

private:
    static void WriteData(png_structp APng, png_bytep AData, size_t ALength)
    {
        auto *self = static_cast<TPngWriter *>(png_get_io_ptr(APng));
        if (self->FDevice->write(reinterpret_cast<const char *>(AData),
                                 static_cast<qint64>(ALength)) != static_cast<qint64>(ALength)) {
            self->FFailed = true;
            png_error(APng, "write failed");
        }
    }
    static void FlushData(png_structp) {}

    QIODevice *FDevice;
    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
    bool FFailed = false;
};

QString FailureOf(const QFile &AFile)
{
    return AFile.errorString().isEmpty() || AFile.error() == QFileDevice::NoError
               ? QStringLiteral("write failed")
               : AFile.errorString();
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
    return static_cast<int>(qMax<qint64>(16, BandBytes / rowBytes));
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
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    TPngWriter writer(&file);
    const bool written =
        writer.Begin(size.width(), size.height()) &&
        ForEachBand(ASource, ABandRows, false,
                    [&writer](const QImage &ABand) { return writer.WriteBand(ABand); }) &&
        writer.End();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        return FailureOf(file);
    return QString();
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
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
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
    written = written && ForEachBand(ASource, ABandRows, true, [&](const QImage &ABand) {
                  for (int y = ABand.height() - 1; y >= 0; --y) {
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
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        return FailureOf(file);
    return QString();
}

} // namespace BandedPicture
