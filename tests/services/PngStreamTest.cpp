#include "support/TestSupport.h"

#include "services/PngStream.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <functional>

namespace {

// Writes AImage row by row and reads the PNG back with Qt's own reader.
QImage WrittenAndReadBack(const QImage &AImage)
{
    // Gives 32 bits per pixel, which is what makes the cast of a scan line to quint32 valid.
    const QImage rgb = AImage.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TPngStream png(&buffer);
    bool written = png.Begin(rgb.width(), rgb.height());
    for (int row = 0; written && row < rgb.height(); ++row)
        written = png.WriteRow(reinterpret_cast<const quint32 *>(rgb.constScanLine(row)));
    written = written && png.End();
    // A null image differs from each picture in the table, so a failed write shows up as a failed
    // comparison.
    if (!written)
        return QImage();
    return QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
}

// Pictures that reach every way a row is coded: long runs of one byte, runs of one colour
// (3-byte periods), rows equal to the one above, noise, and the narrowest widths.
TEST(PngStream, PicturesReadBackPixelForPixel)
{
    // The first case has rows of 1000 pixels, or 3000 colour bytes, while one deflate match covers
    // at most 258 bytes, so a row needs several matches.
    const struct
    {
        const char *Name;
        QSize Size;
        std::function<void(QImage &)> Paint;
    } cases[] = {
        {"one colour, rows longer than a run",
         {1000, 5},
         [](QImage &AImage) { AImage.fill(QColor(200, 30, 70)); }},
        {"lines and shapes",
         {300, 200},
         [](QImage &AImage) {
             AImage.fill(Qt::white);
             QPainter painter(&AImage);
             painter.setRenderHint(QPainter::Antialiasing);
             painter.setPen(Qt::blue);
             painter.setBrush(QColor(255, 255, 128));
             painter.drawEllipse(QRect(20, 20, 200, 90));
             painter.drawLine(0, 150, 299, 199);
             painter.fillRect(QRect(100, 120, 150, 40), QColor(10, 20, 30));
             painter.drawText(QRect(0, 0, 300, 30), Qt::AlignCenter, QStringLiteral("x := 1"));
         }},
        {"noise",
         {97, 31},
         [](QImage &AImage) {
             // The fixed seed makes the noise the same on each run.
             QRandomGenerator random(7);
             for (int y = 0; y < AImage.height(); ++y)
                 for (int x = 0; x < AImage.width(); ++x)
                     AImage.setPixel(x, y, random.generate() | 0xFF000000u);
         }},
        {"one pixel wide",
         {1, 9},
         [](QImage &AImage) {
             for (int y = 0; y < AImage.height(); ++y)
                 AImage.setPixel(0, y, qRgb(y * 20, 0, y < 4 ? 0 : 255));
         }},
        {"two pixels, one row",
         {2, 1},
         [](QImage &AImage) {
             AImage.setPixel(0, 0, qRgb(0, 0, 0));
             AImage.setPixel(1, 0, qRgb(0, 0, 0));
         }},
    };
    for (const auto &testCase : cases) {
        // The pixels are uninitialised at this point, so Paint has to set every one of them.
        QImage image(testCase.Size, QImage::Format_RGB32);
        testCase.Paint(image);
        EXPECT_EQ(WrittenAndReadBack(image), image) << testCase.Name;
    }
}

TEST(PngStream, RowsMustAllBeWrittenBeforeTheEnd)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TPngStream png(&buffer);
    ASSERT_TRUE(png.Begin(4, 2));
    const quint32 row[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u};
    ASSERT_TRUE(png.WriteRow(row));
    // One of two rows is written, so End refuses. The refusal does not close the picture: the
    // second row is still accepted, and a third is turned down.
    EXPECT_FALSE(png.End());
    EXPECT_TRUE(png.WriteRow(row));
    EXPECT_FALSE(png.WriteRow(row));
}

// Rows written with the spans of columns that may differ from the row above give the bytes of
// rows written whole, whatever the spans' cut, and the pixels outside them are never read.
TEST(PngStream, RowsWrittenBySpansGiveTheBytesOfWholeRows)
{
    // Wide enough for runs of many longest matches in a row of one colour.
    QImage image(9000, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        painter.drawRect(QRect(10, 5, 300, 20));
        painter.drawLine(5000, 0, 5003, 39);
        painter.drawText(QRect(8000, 10, 900, 20), QStringLiteral("x := 1"));
    }
    const auto write = [&image](const std::function<QList<TPngStream::TSpan>(int)> &ASpans) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TPngStream png(&buffer);
        bool written = png.Begin(image.width(), image.height());
        QList<quint32> row(image.width());
        for (int y = 0; written && y < image.height(); ++y) {
            const auto *pixels = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            if (!ASpans) {
                written = png.WriteRow(pixels);
                continue;
            }
            const QList<TPngStream::TSpan> spans = ASpans(y);
            // Outside the spans the row holds what the writer must not look at.
            row.fill(0xFF123456u);
            for (const TPngStream::TSpan &span : spans)
                std::copy(pixels + span.first, pixels + span.second, row.begin() + span.first);
            written = png.WriteRow(row.constData(), spans);
        }
        return written && png.End() ? bytes : QByteArray();
    };
    // The columns of a row that differ from the row above, in runs (every column in row 0).
    const auto changed = [&image](int AY, int AGap) {
        QList<TPngStream::TSpan> spans;
        const auto *pixels = reinterpret_cast<const quint32 *>(image.constScanLine(AY));
        const auto *above =
            AY > 0 ? reinterpret_cast<const quint32 *>(image.constScanLine(AY - 1)) : nullptr;
        for (int x = 0; x < image.width(); ++x) {
            if (above && pixels[x] == above[x])
                continue;
            if (!spans.isEmpty() && x <= spans.last().second + AGap)
                spans.last().second = x + 1;
            else
                spans.append({x, x + 1});
        }
        return spans;
    };
    const QByteArray whole = write(nullptr);
    ASSERT_FALSE(whole.isEmpty());
    const struct
    {
        const char *Name;
        std::function<QList<TPngStream::TSpan>(int)> Spans;
    } cuts[] = {
        {"exactly the changed columns", [&](int AY) { return changed(AY, 0); }},
        {"changed columns with equal ones between", [&](int AY) { return changed(AY, 40); }},
        {"spans cut into touching pieces",
         [&](int AY) {
             QList<TPngStream::TSpan> pieces;
             for (const TPngStream::TSpan &span : changed(AY, 40)) {
                 for (int x = span.first; x < span.second; x += 3)
                     pieces.append({x, qMin(x + 3, span.second)});
             }
             return pieces;
         }},
    };
    for (const auto &cut : cuts)
        EXPECT_EQ(write(cut.Spans), whole) << cut.Name;
}

} // namespace
