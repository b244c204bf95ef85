/*
 * Exports blocks, the whole page and a fake object to picture files and opens the results again to
 * compare their size, content or pixels. A test queues the answer of the save dialog first and
 * then calls the export, which picks the format from the filter index. The parameterized tests run
 * once for each of five picture formats; XML and cancelling have tests of their own. Some tests
 * call the picture writers directly, without a dialog, to check the page and the writing in bands.
 */
#include "support/FlowchartFixture.h"

#include "support/ScriptedDialogService.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/IfElse_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/WhileDo_Block.h"
#include "project/Project.h"
#include "services/BandedPicture.h"
#include "services/GraphicExport.h"
#include "services/Infrastructure.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {

// An exportable object without a painter of its own: pictures are its bitmap.
class TFakeExport final : public IExportable
{
public:
    QString GetExportFileName() const override { return QStringLiteral("flow"); }
    // Answers with an error on purpose: the caller must hand this value back unchanged, which a
    // plain success would not show.
    TError ExportToXMLFile(const QString &AFile) override
    {
        XmlFiles << AFile;
        return errImport;
    }
    void ExportToGraphic(QImage &AGraphic) override
    {
        // A new QImage holds undefined pixels until it is filled.
        AGraphic = QImage(30, 20, QImage::Format_RGB32);
        AGraphic.fill(Qt::red);
    }
    void ExportCode(TOutputLines &) override {}

    QStringList XmlFiles;
};

// The size a saved picture has when it is opened again; empty when it cannot be read.
QSize ReopenedSize(const QString &AFile, TGraphicFormat AFormat)
{
    if (AFormat == gfSVG) {
        // In picture pixels; the width and height attributes give the same at 96 per inch.
        QSvgRenderer renderer(AFile);
        return renderer.isValid() ? renderer.viewBox().size() : QSize();
    }
    if (AFormat == gfPDF) {
        QFile file(AFile);
        if (!file.open(QIODevice::ReadOnly))
            return QSize();
        // Latin-1 turns each byte into one character, so the binary parts of the PDF do no harm to
        // the search.
        const QString text = QString::fromLatin1(file.readAll());
        if (!text.startsWith(QStringLiteral("%PDF")))
            return QSize();
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                .match(text);
        if (!box.hasMatch())
            return QSize();
        // Whole points back to picture pixels at 96 per inch: the page may be up to one
        // point larger than the picture, never smaller.
        return QSize(static_cast<int>(box.captured(1).toDouble() * 96 / 72),
                     static_cast<int>(box.captured(2).toDouble() * 96 / 72));
    }
    // The reader can recognise the format from the content, so a file without a suffix works too.
    // A file that cannot be read gives 0 x 0.
    return QImage(AFile).size();
}

// Whether the picture in AFile opens again at ASize; a PDF page may be up to one pixel larger.
::testing::AssertionResult OpensAtSize(const QString &AFile, TGraphicFormat AFormat,
                                       const QSize &ASize)
{
    const QSize size = ReopenedSize(AFile, AFormat);
    // PDF pages are measured in whole points. A width of 31 pixels is 23.25 points, so a page of
    // 24 points reads back as 32 pixels, one too many. A width of 30 pixels is 22.5 points; 23
    // points give 30.67, cut to 30.
    const int slack = AFormat == gfPDF ? 1 : 0;
    // How much larger the reopened picture is than expected. A negative value means a picture cut
    // short, which is refused for each format.
    const QSize extra = size - ASize;
    if (size.isValid() && extra.width() >= 0 && extra.height() >= 0 && extra.width() <= slack &&
        extra.height() <= slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "opens at " << size.width() << " x " << size.height() << ", expected "
           << ASize.width() << " x " << ASize.height();
}

struct TFormatCase
{
    // Counts from 1 in the order of the dialog's filter list, where XML comes first, so the
    // pictures start at 2.
    int FilterIndex;
    TGraphicFormat Format;
    const char *Suffix;
};

// GoogleTest finds this by the argument's type and names a failing case by its suffix instead of
// dumping its bytes.
void PrintTo(const TFormatCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Suffix;
}

class ExportTest : public FlowchartFixture
{
protected:
    // The user picks AFile with the filter AFilterIndex in the export dialog.
    static void AnswerSaveDialog(const QString &AFile, int AFilterIndex)
    {
        // Has to run before the export that opens the dialog. Answers are queued, so two exports
        // in one test need two calls.
        TFileDialogResult answer;
        answer.Accepted = true;
        answer.FileName = AFile;
        answer.FilterIndex = AFilterIndex;
        TScriptedDialogService::Current().FileAnswers.append(answer);
    }
};

class ExportFormatTest : public ExportTest, public ::testing::WithParamInterface<TFormatCase>
{
};

TEST_P(ExportFormatTest, BlockPictureOpensAgainAtItsSize)
{
    // The nested block gives the loop some content, so the second export is the picture of a group
    // block that lies inside another one.
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    Insert(loop->Branch, blInstr);
    const QString file = TempPath(QStringLiteral("flow.") + QLatin1String(GetParam().Suffix));
    AnswerSaveDialog(file, GetParam().FilterIndex);
    ASSERT_EQ(TInfra::ExportToFile(FMain), errNone);
    EXPECT_TRUE(OpensAtSize(file, GetParam().Format, FMain->GraphicSize()));
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());

    AnswerSaveDialog(file, GetParam().FilterIndex);
    ASSERT_EQ(TInfra::ExportToFile(loop), errNone);
    // The picture of an inner block is two pixels wider and higher than the block itself, while
    // the main block above reports its own picture size.
    EXPECT_TRUE(OpensAtSize(file, GetParam().Format, loop->size() + QSize(2, 2)));
}

TEST_P(ExportFormatTest, PagePictureCoversTheUsedArea)
{
    Insert(FMain->Branch, blInstr);
    const QString file = TempPath(QStringLiteral("page.") + QLatin1String(GetParam().Suffix));
    // The picture starts at the page's origin, so the coordinates of the bottom right corner are
    // also its width and height.
    const QPoint bottomRight = FPage->Box->GetBottomRight();
    const QSize used(bottomRight.x(), bottomRight.y());
    ASSERT_EQ(FProject->GraphicSize(), used);
    QString failure;
    // Vector formats are painted straight into the file by the project, while bitmap formats need
    // a finished image first. Both ways answer with a text that describes the failure, so no text
    // means success.
    if (GetParam().Format == gfSVG || GetParam().Format == gfPDF) {
        failure = GraphicExport::SaveVector(*FProject, file, GetParam().Format, FProject->Name);
    } else {
        QImage page;
        FProject->ExportToGraphic(page);
        failure = GraphicExport::SaveBitmap(page, file, GetParam().Format);
    }
    EXPECT_EQ(failure, QString());
    EXPECT_TRUE(OpensAtSize(file, GetParam().Format, used));
}

TEST_P(ExportFormatTest, PictureThatCannotBeSavedIsReportedAndTheProjectStaysOpen)
{
    // The test does not create the folder "missing", so opening the file for writing fails in each
    // format.
    const QString file =
        TempPath(QStringLiteral("missing/flow.") + QLatin1String(GetParam().Suffix));
    AnswerSaveDialog(file, GetParam().FilterIndex);
    EXPECT_EQ(TInfra::ExportToFile(FMain), errIO);
    const auto &messages = TScriptedDialogService::Current().Messages;
    // The failure must reach the user exactly once, with the file name in the text.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].Caption, QStringLiteral("Input/Output Error"));
    EXPECT_TRUE(messages[0].Text.startsWith(QStringLiteral("An error occured while saving file ") +
                                            file + QLatin1Char(':')))
        << messages[0].Text.toStdString();
    // A failed export must leave the current project in place and no partial file behind.
    EXPECT_EQ(TProject::Instance(), FProject);
    EXPECT_FALSE(QFile::exists(file));
}

// Each index has to match its format's place in the filter string checked further down, or the
// export would write another format than the one expected.
INSTANTIATE_TEST_SUITE_P(Formats, ExportFormatTest,
                         ::testing::Values(TFormatCase{2, gfBMP, "bmp"},
                                           TFormatCase{3, gfPNG, "png"},
                                           TFormatCase{4, gfJPEG, "jpg"},
                                           TFormatCase{5, gfSVG, "svg"},
                                           TFormatCase{6, gfPDF, "pdf"}));

TEST_F(ExportTest, VectorPicturesOfBlocksKeepTheirLines)
{
    Insert(FMain->Branch, blWhile);
    const QString file = TempPath(QStringLiteral("flow.svg"));
    AnswerSaveDialog(file, 5);
    ASSERT_EQ(TInfra::ExportToFile(FMain), errNone);
    QFile svg(file);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray content = svg.readAll();
    // Lines may be written as polylines or as paths, so either will do. An image element would
    // mean that the block was put in as a bitmap and had lost its vector form.
    EXPECT_TRUE(content.contains("<polyline") || content.contains("<path"));
    EXPECT_FALSE(content.contains("<image"));
}

TEST_F(ExportTest, DialogOffersEveryFormatAndCancelSavesNothing)
{
    // No answer is queued here, so the dialog counts as cancelled. That is no error, and the
    // exporter is not called.
    TFakeExport fake;
    EXPECT_EQ(TInfra::ExportToFile(&fake), errNone);
    // A reference to the live list, so the last check sees whether another dialog was opened in
    // the meantime.
    const auto &requests = TScriptedDialogService::Current().FileRequests;
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].FileName, QStringLiteral("flow"));
    EXPECT_EQ(requests[0].FilterIndex, 1);
    EXPECT_EQ(requests[0].Filter,
              QStringLiteral("XML documents (*.xml)|*.xml;|Bitmap files (*.bmp)|*.bmp;|"
                             "PNG files (*.png)|*.png;|JPEG files (*.jpg)|*.jpg;|"
                             "SVG pictures (*.svg)|*.svg;|PDF documents (*.pdf)|*.pdf;"));
    EXPECT_TRUE(fake.XmlFiles.isEmpty());
    // Without an object the export returns before it asks for a file, so the number of requests
    // stays at one.
    EXPECT_EQ(TInfra::ExportToFile(nullptr), errNone);
    EXPECT_EQ(requests.size(), 1);
}

// Whether two pictures are equal; else the size or the first pixel that differs.
::testing::AssertionResult SamePixels(const QImage &AActual, const QImage &AExpected)
{
    // Files may come back in another pixel format. The expected picture should already be RGB32,
    // as the caller makes it, so that alpha values cannot differ.
    const QImage actual = AActual.convertToFormat(QImage::Format_RGB32);
    // Has to come before the loops, which use the same coordinates in both pictures.
    if (actual.size() != AExpected.size())
        return ::testing::AssertionFailure()
               << "size " << actual.width() << " x " << actual.height();
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != AExpected.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel " << x << ", " << y << ": " << std::hex << actual.pixel(x, y)
                       << " instead of " << AExpected.pixel(x, y);
    return ::testing::AssertionSuccess();
}

// Bands of a few rows, the last one shorter, give the picture painted whole, pixel for pixel:
// of the page and of a block, as PNG and as BMP.
TEST_F(ExportTest, PictureWrittenInBandsEqualsThePicturePaintedWhole)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    Insert(loop->Branch, blInstr);
    auto *ifElse = InsertAs<TIfElseBlock>(FMain->Branch, blIfElse, loop);
    Insert(ifElse->FalseBranch(), blOutput);
    Insert(FMain->Branch, blInstr, ifElse);
    // The same object seen twice: Source paints the bands and Whole paints the complete picture to
    // compare with.
    const struct
    {
        const char *Name;
        IGraphicPainter *Source;
        IExportable *Whole;
    } sources[] = {{"page", FProject, FProject}, {"block", loop, loop}};
    for (const auto &source : sources) {
        QImage whole;
        source.Whole->ExportToGraphic(whole);
        whole = whole.convertToFormat(QImage::Format_RGB32);
        // With 7 rows in a band these two conditions guarantee at least three full bands and a
        // shorter last one. A height of 100, for example, gives 14 full bands and one of 2 rows.
        // Without them the test could pass and never reach the short band.
        ASSERT_GT(whole.height(), 3 * 7) << source.Name;
        ASSERT_NE(whole.height() % 7, 0) << source.Name;
        const QString png = TempPath(QStringLiteral("bands.png"));
        const QString bmp = TempPath(QStringLiteral("bands.bmp"));
        ASSERT_EQ(BandedPicture::SavePNG(*source.Source, png, 7), QString()) << source.Name;
        ASSERT_EQ(BandedPicture::SaveBMP(*source.Source, bmp, 7), QString()) << source.Name;
        EXPECT_TRUE(SamePixels(QImage(png), whole)) << source.Name;
        EXPECT_TRUE(SamePixels(QImage(bmp), whole)) << source.Name;
    }
}

TEST_F(ExportTest, XmlChoiceGoesToTheExporterWithItsResult)
{
    TFakeExport fake;
    const QString file = TempPath(QStringLiteral("flow.xml"));
    // Index 1 is the XML filter, which leads to the object's own XML export instead of a picture.
    AnswerSaveDialog(file, 1);
    EXPECT_EQ(TInfra::ExportToFile(&fake), errImport);
    EXPECT_EQ(fake.XmlFiles, QStringList{file});
}

TEST_F(ExportTest, ObjectWithoutPainterGoesIntoVectorPicturesAsItsBitmap)
{
    TFakeExport fake;
    for (const auto &[index, format] :
         {std::pair{5, gfSVG}, std::pair{6, gfPDF}, std::pair{3, gfPNG}}) {
        // The name has no suffix, so only the filter index can decide the format, and the file
        // must appear under exactly this name.
        const QString file = TempPath(QStringLiteral("fake%1").arg(index));
        AnswerSaveDialog(file, index);
        ASSERT_EQ(TInfra::ExportToFile(&fake), errNone);
        EXPECT_TRUE(OpensAtSize(file, format, QSize(30, 20))) << index;
    }
}

} // namespace
