/*
 * Checks how a picture is laid out on printed pages, first as plain arithmetic and then through
 * real PDF output. The layout tests feed one request builder into ComputePrintLayout and compare
 * the tiles, the area and the footers with numbers worked out by hand. The bitmap tests start the
 * process objects with chosen settings, hand TInfra a PDF printer, let the scripted dialog answer,
 * and then count the pages in the file or read the recorded messages. Subclasses change the
 * settings through a virtual hook that is read before the start.
 */
#include "support/ScriptedDialogService.h"
#include "support/TestSupport.h"

#include "services/Infrastructure.h"
#include "services/Printing.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>

namespace {

// A US letter page at 600 pixels per inch with 5 % margins and 100-pixel footer lines.
TPrintRequest LetterRequest(const QSize &APicture, bool AMultiPages, bool ASplitHorz)
{
    // With these numbers the printable area runs from (240, 330) to (4560, 6270), that is 4320 x
    // 5940 printer pixels, and the expected values below rest on it.
    TPrintRequest request;
    request.PageSize = QSize(4800, 6600);
    request.PictureSize = APicture;
    request.PrinterDpiX = 600;
    request.PrinterDpiY = 600;
    request.PictureDpiX = 96;
    request.PictureDpiY = 96;
    request.Margins = TRect{5, 5, 95, 95};
    request.MultiPages = AMultiPages;
    request.SplitHorz = ASplitHorz;
    request.LineHeight = 100;
    request.Title = QStringLiteral("demo");
    return request;
}

// One row of the layout table. TileWidth and TileHeight are in picture pixels, while Area is the
// size of a full tile in printer pixels.
struct TLayoutCase
{
    const char *Name;
    QSize Picture;
    bool MultiPages;
    bool SplitHorz;
    int Columns;
    int Rows;
    int TileWidth;
    int TileHeight;
    QSize Area;
};

void PrintTo(const TLayoutCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Name;
}

class PrintLayoutTest : public ::testing::TestWithParam<TLayoutCase>
{
};

TEST_P(PrintLayoutTest, TilesAndAreaFollowTheSettings)
{
    const TLayoutCase &c = GetParam();
    const TPrintLayout layout =
        Printing::ComputePrintLayout(LetterRequest(c.Picture, c.MultiPages, c.SplitHorz));
    EXPECT_EQ(layout.Columns, c.Columns);
    EXPECT_EQ(layout.Rows, c.Rows);
    EXPECT_EQ(layout.TileWidth, c.TileWidth);
    EXPECT_EQ(layout.TileHeight, c.TileHeight);
    // The area starts at the left and top margins and keeps the tile's aspect.
    EXPECT_EQ(layout.Area, QRect(QPoint(240, 330), c.Area));
    // The footer's lowest line sits one line above the bottom margin, at the right margin.
    EXPECT_EQ(layout.FooterOrigin, QPoint(4560, 6170));
    // Fatal, because the loop below takes its length from Tiles and would say little about a list
    // of the wrong size.
    ASSERT_EQ(layout.Tiles.size(), c.Columns * c.Rows);

    // The tiles cover the picture exactly once, column by column, all at the same scale.
    const double scale = layout.Area.width() / static_cast<double>(layout.TileWidth);
    // Summed in 64 bits. Together with the corner checks in the loop, an equal total shows that
    // the edge tiles are cut to the picture: BigSplit's last column is 1500 - 2 * 720 = 60 pixels
    // wide.
    qint64 covered = 0;
    for (int i = 0; i < layout.Tiles.size(); ++i) {
        const TPrintTile &tile = layout.Tiles[i];
        // With three rows, index 5 gives column 5 / 3 + 1 = 2 and row 5 % 3 + 1 = 3.
        EXPECT_EQ(tile.Column, i / c.Rows + 1);
        EXPECT_EQ(tile.Row, i % c.Rows + 1);
        EXPECT_EQ(tile.Source.topLeft(),
                  QPoint((tile.Column - 1) * c.TileWidth, (tile.Row - 1) * c.TileHeight));
        EXPECT_NEAR(tile.Target.width(), tile.Source.width() * scale, 1e-6);
        EXPECT_EQ(tile.Target.topLeft(), QPointF(layout.Area.topLeft()));
        covered += static_cast<qint64>(tile.Source.width()) * tile.Source.height();
    }
    EXPECT_EQ(covered, static_cast<qint64>(c.Picture.width()) * c.Picture.height());
}

// The heights leave room for the footer. Tall has two footer lines, so 5940 - 200 = 5740 remain;
// at 4320 / 1000 that is 1328 whole picture pixels, printed 5736 high, and 5000 / 1328 rounds up
// to 4 rows. The split cases have four lines: 5540 / 6 gives 923 whole pixels, printed 923 * 6 =
// 5538 high, and 4320 / 6 gives the width of 720.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PrintLayoutTest,
    ::testing::Values(
        // One page: the whole picture scaled into the area.
        TLayoutCase{"OnePage", QSize(800, 600), false, false, 1, 1, 800, 600, QSize(4320, 3240)},
        // A tall flowchart: page-wide strips.
        TLayoutCase{"Tall", QSize(1000, 5000), true, false, 1, 4, 1000, 1328, QSize(4320, 5736)},
        // A wide flowchart split both ways at the whole-number ratio 600 / 96 = 6.
        TLayoutCase{"WideSplit", QSize(5000, 800), true, true, 7, 1, 720, 923, QSize(4320, 5538)},
        TLayoutCase{"BigSplit", QSize(1500, 2000), true, true, 3, 3, 720, 923, QSize(4320, 5538)}));

TEST(PrintFooterTest, LinesPerSettingTopmostTheProjectName)
{
    const TPrintLayout single =
        Printing::ComputePrintLayout(LetterRequest(QSize(800, 600), false, false));
    EXPECT_EQ(single.Tiles[0].Footer, QStringList{QStringLiteral("demo")});

    const TPrintLayout tall =
        Printing::ComputePrintLayout(LetterRequest(QSize(1000, 5000), true, false));
    EXPECT_EQ(tall.Tiles[2].Footer,
              (QStringList{QStringLiteral("demo"), QStringLiteral("Page 3/4")}));

    const TPrintLayout split =
        Printing::ComputePrintLayout(LetterRequest(QSize(1500, 2000), true, true));
    // Column 2, row 3 is page (2 - 1) * 3 + 3 of 9.
    EXPECT_EQ(split.Tiles[5].Footer,
              (QStringList{QStringLiteral("demo"), QStringLiteral("Page 6/9"),
                           QStringLiteral("Column 2/3"), QStringLiteral("Row 3/3")}));
}

TEST(PrintFooterTest, LastTilePrintsOnlyWhatIsLeftAtTheSameScale)
{
    const TPrintLayout tall =
        Printing::ComputePrintLayout(LetterRequest(QSize(1000, 5000), true, false));
    // The last strip starts at 3 * 1328 = 3984 and holds 1016 rows, so it prints about 4388 high
    // instead of being stretched to 5736.
    const TPrintTile &last = tall.Tiles.last();
    EXPECT_EQ(last.Source, QRect(0, 3 * 1328, 1000, 5000 - 3 * 1328));
    EXPECT_NEAR(last.Target.height(), last.Source.height() * 5736.0 / 1328, 1e-6);
}

// PrintBitmap against a PDF printer that the test makes, with the scripted print dialog.
class PrintBitmapTest : public TProcessFixture
{
protected:
    void SetUp() override
    {
        TProcessFixture::SetUp();
        // The settings must be on disk before StartProcess. SettingsLines is called from SetUp and
        // not from a constructor, so the override of a derived fixture is the one that runs.
        WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\n") + SettingsLines());
        StartProcess();
        FPdfFile = TempPath(QStringLiteral("print.pdf"));
        // The first function tells whether there is a printer, the second makes one. The second
        // reads FPdfFile when it is called, so a test may still change the path after SetUp.
        TInfra::SetPrinterSource([] { return true; },
                                 [this] {
                                     auto printer =
                                         std::make_unique<QPrinter>(QPrinter::HighResolution);
                                     printer->setOutputFormat(QPrinter::PdfFormat);
                                     printer->setPageSize(QPageSize(QPageSize::A4));
                                     printer->setOutputFileName(FPdfFile);
                                     return printer;
                                 });
        TScriptedDialogService::Current().PrintAnswer = true;
    }
    void TearDown() override
    {
        // The printer function holds a pointer to this fixture, so it is replaced before the
        // fixture goes away.
        TInfra::SetPrinterSource({}, {});
        TProcessFixture::TearDown();
    }
    virtual QString SettingsLines() const { return QString(); }

    int PdfPageCount() const
    {
        QFile file(FPdfFile);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        // The word boundary keeps the page tree's "/Type /Pages" out of the count. Latin-1 maps
        // each byte to one character, so binary parts of the PDF cannot upset the decoding.
        return static_cast<int>(
            QString::fromLatin1(file.readAll())
                .count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
    }
    static QImage Picture(int AWidth, int AHeight)
    {
        // A new QImage has undefined pixels until it is filled.
        QImage picture(AWidth, AHeight, QImage::Format_RGB32);
        picture.fill(Qt::white);
        return picture;
    }

    QString FPdfFile;
};

TEST_F(PrintBitmapTest, WithoutPrinterThePrintDialogOffersAPdfFile)
{
    TInfra::SetPrinterSource([] { return false; },
                             [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); });
    auto &dialogs = TScriptedDialogService::Current();
    // Refusing the dialog ends the test at the point of interest: the request is recorded with its
    // proposed file name and nothing is printed.
    dialogs.PrintAnswer = false;
    TInfra::PrintBitmap(Picture(100, 100));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    ASSERT_EQ(dialogs.PrintRequests, 1);
    EXPECT_TRUE(dialogs.PrintOutputFiles.value(0).endsWith(QStringLiteral(".pdf")));
}

TEST_F(PrintBitmapTest, CancelledPrintDialogPrintsNothing)
{
    TScriptedDialogService::Current().PrintAnswer = false;
    TInfra::PrintBitmap(Picture(100, 100));
    EXPECT_EQ(TScriptedDialogService::Current().PrintRequests, 1);
    EXPECT_FALSE(QFile::exists(FPdfFile));
}

TEST_F(PrintBitmapTest, OnePageWithoutMultiPagePrinting)
{
    // The same picture takes three pages in MultiPagePrintTest, so the single page here comes from
    // the setting and not from the size.
    TInfra::PrintBitmap(Picture(1000, 3500));
    EXPECT_EQ(PdfPageCount(), 1);
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
}

TEST_F(PrintBitmapTest, PrinterThatCannotStartIsReported)
{
    // The folder "missing" is not created, so the printer cannot open its output file.
    FPdfFile = TempPath(QStringLiteral("missing/print.pdf"));
    TInfra::PrintBitmap(Picture(100, 100));
    const auto &messages = TScriptedDialogService::Current().Messages;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].Text.startsWith(
        QStringLiteral("The following error occurred while printing:\n")));
    EXPECT_EQ(messages[0].Caption, QStringLiteral("Printer Error"));
}

class MultiPagePrintTest : public PrintBitmapTest
{
protected:
    QString SettingsLines() const override { return QStringLiteral("PrintMultiPages=1\n"); }
};

TEST_F(MultiPagePrintTest, TallPictureGoesOnPageWideStrips)
{
    // A4 strips of a 1000-pixel-wide picture are about 1400 pixels high.
    TInfra::PrintBitmap(Picture(1000, 3500));
    // 3500 / 1400 is 2.5, which rounds up to 3 strips.
    EXPECT_EQ(PdfPageCount(), 3);
}

class SplitPrintTest : public PrintBitmapTest
{
protected:
    QString SettingsLines() const override
    {
        return QStringLiteral("PrintMultiPages=1\nPrintMultiPagesHorz=1\n");
    }
};

TEST_F(SplitPrintTest, WidePictureGoesOnColumnsAtPrinterScale)
{
    // At 1200 / 96 = 12 printer pixels per picture pixel an A4 page takes about 740 x 1030.
    TInfra::PrintBitmap(Picture(2000, 500));
    // 2000 / 740 rounds up to 3 columns, and 500 fits into one row of 1030.
    EXPECT_EQ(PdfPageCount(), 3);
}

TEST(ScaledTest, SizesFollowTheScreenResolution)
{
    const struct
    {
        int PixelsPerInch;
        int Expected;
    } cases[] = {{96, 20}, {120, 25}, {144, 30}, {72, 15}};
    // The size grows in proportion to 96 pixels per inch: 20 * 120 / 96 = 25, and 72 shrinks it to
    // 15.
    for (const auto &c : cases)
        EXPECT_EQ(TInfra::Scaled(20, c.PixelsPerInch), c.Expected) << c.PixelsPerInch;
}

} // namespace
