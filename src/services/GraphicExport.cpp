/*
 * Saves a project object as XML or as a picture in the format picked in the export dialog.
 * ExportToFile asks for a name and format, then passes an object that can paint itself to
 * SavePicture, which chooses vector, banded or whole-image writing; any other object first yields
 * a bitmap. Every saving function answers an empty text for success, and ExportToFile turns any
 * other text into an error box. Files opened here go through TSafeFile with Commit as the last
 * step, so an early return leaves without committing.
 */
#include "services/GraphicExport.h"

#include "services/BandedPicture.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/Interfaces.h"
#include "services/LocalizationManager.h"
#include "services/SafeSave.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace {

// Pictures are drawn at the screen's 96 pixels per inch, so one picture pixel is one pixel.
constexpr int PictureResolution = 96;

// Without a translation manager the key itself is the text, so a failure still has a reason to
// show.
QString Translate(const QString &AKey)
{
    return i18Manager ? i18Manager->GetString(AKey) : AKey;
}

// These names serve twice: as the format given to QImageWriter and, through FormatSuffix, as the
// file extension. A change here alters both.
QByteArray BitmapFormatName(TGraphicFormat AFormat)
{
    switch (AFormat) {
    case gfBMP:
        return "bmp";
    case gfPNG:
        return "png";
    case gfJPEG:
        return "jpg";
    default:
        return QByteArray();
    }
}

// Opens AFileName for writing and paints into a vector picture of ASize on it.
QString PaintVector(const QString &AFileName, TGraphicFormat AFormat, const QSize &ASize,
                    const QString &ATitle, const std::function<void(QPainter &)> &APaint)
{
    TSafeFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.Failure();
    QPainter painter;
    bool started = false;
    if (AFormat == gfSVG) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(ASize);
        // The view box equals the size, so one unit of the painter is one pixel of the picture.
        generator.setViewBox(QRect(QPoint(0, 0), ASize));
        generator.setResolution(PictureResolution);
        generator.setTitle(ATitle);
        started = painter.begin(&generator);
        if (started) {
            APaint(painter);
            // The generator dies at the end of this block while the painter lives on, so painting
            // must end here. Ending it also completes the document before the file is committed.
            painter.end();
        }
    } else {
        QPdfWriter writer(&file);
        writer.setTitle(ATitle);
        writer.setCreator(QStringLiteral("Tessaline"));
        // QPdfWriter's default resolution is far finer; without this the picture would shrink into
        // a corner of the page.
        writer.setResolution(PictureResolution);
        // Page sizes are whole points: round up so that nothing of the picture is cut off.
        const QSize points(static_cast<int>(std::ceil(ASize.width() * 72.0 / PictureResolution)),
                           static_cast<int>(std::ceil(ASize.height() * 72.0 / PictureResolution)));
        // A width of 100 pixels gives 75 points; 101 gives 75.75 and becomes 76. ExactMatch keeps
        // the page from snapping to a standard size close to it.
        writer.setPageSize(QPageSize(points, QString(), QPageSize::ExactMatch));
        // With margins, the painter's origin would move inwards and the picture would no longer
        // fit the page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        started = painter.begin(&writer);
        if (started) {
            APaint(painter);
            painter.end();
        }
    }
    // An empty answer would mean success, so a painter that did not start needs a text even when
    // the file has no reason of its own.
    if (!started)
        return file.Failure().isEmpty() ? Translate(QStringLiteral("Unknown")) : file.Failure();
    return file.Commit();
}

} // namespace

namespace GraphicExport {

// The numbers follow the order of the filter list built in ExportToFile, so the two must change
// together. Index 1, the XML entry, is answered by the default branch.
TGraphicFormat FormatFromFilterIndex(int AFilterIndex)
{
    switch (AFilterIndex) {
    case 2:
        return gfBMP;
    case 3:
        return gfPNG;
    case 4:
        return gfJPEG;
    case 5:
        return gfSVG;
    case 6:
        return gfPDF;
    default:
        return gfXML;
    }
}

// AFormat is left untouched when the answer is false. gfXML is not among the formats tried,
// because its empty suffix would match a name without an extension.
bool FormatOfFileName(const QString &AFileName, TGraphicFormat &AFormat)
{
    const QString suffix = QFileInfo(AFileName).suffix().toLower();
    for (const TGraphicFormat format : {gfPNG, gfJPEG, gfBMP, gfSVG, gfPDF}) {
        // "Photo.JPEG" gives "jpeg", while FormatSuffix knows only "jpg", hence the second test.
        if (suffix == FormatSuffix(format) ||
            (format == gfJPEG && suffix == QLatin1String("jpeg"))) {
            AFormat = format;
            return true;
        }
    }
    return false;
}

QString FormatSuffix(TGraphicFormat AFormat)
{
    switch (AFormat) {
    case gfBMP:
    case gfPNG:
    case gfJPEG:
        return QString::fromLatin1(BitmapFormatName(AFormat));
    case gfSVG:
        return QStringLiteral("svg");
    case gfPDF:
        return QStringLiteral("pdf");
    default:
        return QString();
    }
}

QString SaveVector(IGraphicPainter &ASource, const QString &AFileName, TGraphicFormat AFormat,
                   const QString &ATitle)
{
    return PaintVector(AFileName, AFormat, ASource.GraphicSize(), ATitle,
                       [&ASource](QPainter &APainter) { ASource.PaintGraphic(APainter); });
}

QString SaveVector(const QImage &AImage, const QString &AFileName, TGraphicFormat AFormat,
                   const QString &ATitle)
{
    return PaintVector(AFileName, AFormat, AImage.size(), ATitle,
                       [&AImage](QPainter &APainter) { APainter.drawImage(0, 0, AImage); });
}

QString SaveBitmap(const QImage &AImage, const QString &AFileName, TGraphicFormat AFormat)
{
    TSafeFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.Failure();
    QImageWriter writer(&file, BitmapFormatName(AFormat));
    if (AFormat == gfJPEG)
        writer.setQuality(90);
    // The file's own reason, when it has one, goes before the writer's message.
    if (!writer.write(AImage))
        return file.Failure().isEmpty() ? writer.errorString() : file.Failure();
    return file.Commit();
}

QString SavePicture(IGraphicPainter &ASource, const QString &AFileName, TGraphicFormat AFormat,
                    const QString &ATitle)
{
    switch (AFormat) {
    case gfSVG:
    case gfPDF:
        return SaveVector(ASource, AFileName, AFormat, ATitle);
    case gfPNG:
        return BandedPicture::SavePNG(ASource, AFileName);
    case gfBMP:
        return BandedPicture::SaveBMP(ASource, AFileName);
    default:
        break;
    }
    const QSize size = ASource.GraphicSize();
    // The product is taken in 64 bits, since 65536 by 65536 would overflow an int. A picture of
    // 8192 by 8192 is exactly at the limit and still passes; at four bytes a pixel it takes 256
    // MiB.
    if (static_cast<qint64>(size.width()) * size.height() > JpegPixelLimit)
        return i18Manager ? i18Manager->GetFormattedString(QStringLiteral("PictureTooLarge"),
                                                           {size.width(), size.height()})
                          : QStringLiteral("picture too large");
    QImage image(size, QImage::Format_RGB32);
    // QImage is null when its memory cannot be had or the size is empty; a painter could not begin
    // on it.
    if (image.isNull())
        return Translate(QStringLiteral("Unknown"));
    QPainter painter(&image);
    ASource.PaintGraphic(painter);
    // Painting ends before SaveBitmap reads the image.
    painter.end();
    return SaveBitmap(image, AFileName, AFormat);
}

} // namespace GraphicExport

TError TInfra::ExportToFile(IExportable *AExport)
{
    // No object and a cancelled dialog both count as errNone, so callers cannot tell them from a
    // finished export.
    if (!AExport)
        return errNone;
    TFileDialogRequest request;
    request.FileName = AExport->GetExportFileName();
    // The four formats every exporter knows, then the two vector pictures.
    request.Filter = QStringList{Translate(QStringLiteral("XMLFilesFilter")),
                                 Translate(QStringLiteral("BMPFilesFilter")),
                                 Translate(QStringLiteral("PNGFilesFilter")),
                                 Translate(QStringLiteral("JPGFilesFilter")),
                                 Translate(QStringLiteral("SVGFilesFilter")),
                                 Translate(QStringLiteral("PDFFilesFilter"))}
                         .join(QLatin1Char('|'));
    request.FilterIndex = 1;
    const TFileDialogResult answer = Dialogs().SaveFile(request);
    if (!answer.Accepted)
        return errNone;
    // The chosen filter decides the format; the extension typed into the file name is not looked
    // at.
    const TGraphicFormat format = GraphicExport::FormatFromFilterIndex(answer.FilterIndex);
    if (format == gfXML)
        return AExport->ExportToXMLFile(answer.FileName);

    QString failure;
    const QString title = request.FileName;
    // The two interfaces are not related by inheritance, so only a run-time cast can tell whether
    // this object implements both. It is null otherwise, and the bitmap way is taken.
    auto *painter = dynamic_cast<IGraphicPainter *>(AExport);
    if (painter) {
        failure = GraphicExport::SavePicture(*painter, answer.FileName, format, title);
    } else {
        QImage picture;
        AExport->ExportToGraphic(picture);
        if (format == gfSVG || format == gfPDF)
            failure = GraphicExport::SaveVector(picture, answer.FileName, format, title);
        else
            failure = GraphicExport::SaveBitmap(picture, answer.FileName, format);
    }
    // A picture that cannot be saved is reported here; the project stays open.
    if (!failure.isEmpty()) {
        ShowErrorBox(QStringLiteral("SaveError"), {answer.FileName, QStringLiteral("\n"), failure},
                     errIO);
        return errIO;
    }
    return errNone;
}
