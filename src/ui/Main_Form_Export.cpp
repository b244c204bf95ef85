// The main window's File > Export Picture: the page in front as a PNG, JPEG, BMP, SVG or PDF
// file.
#include "ui/Main_Form.h"

#include "project/Project.h"
#include "services/DialogService.h"
#include "services/GraphicExport.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

// The formats of the dialog's filter, in its order: PNG first, the usual choice.
constexpr TGraphicFormat PictureFormats[] = {gfPNG, gfJPEG, gfBMP, gfSVG, gfPDF};

QString FilterKey(TGraphicFormat AFormat)
{
    switch (AFormat) {
    case gfJPEG:
        return QStringLiteral("JPGFilesFilter");
    case gfBMP:
        return QStringLiteral("BMPFilesFilter");
    case gfSVG:
        return QStringLiteral("SVGFilesFilter");
    case gfPDF:
        return QStringLiteral("PDFFilesFilter");
    default:
        return QStringLiteral("PNGFilesFilter");
    }
}

} // namespace

QString TMainForm::PictureFilter()
{
    QStringList filters;
    for (const TGraphicFormat format : PictureFormats)
        filters.append(i18Manager ? i18Manager->GetString(FilterKey(format)) : FilterKey(format));
    return filters.join(QLatin1Char('|'));
}

TGraphicFormat TMainForm::PictureFormatOf(const QString &AFileName, int AFilterIndex,
                                          QString &AChosenFile)
{
    AChosenFile = AFileName;
    TGraphicFormat format = gfPNG;
    // The file's own extension decides; a name without one takes the filter's format.
    if (GraphicExport::FormatOfFileName(AFileName, format))
        return format;
    const int index = AFilterIndex - 1;
    format = index >= 0 && index < static_cast<int>(std::size(PictureFormats))
                 ? PictureFormats[index]
                 : gfPNG;
    AChosenFile += QLatin1Char('.') + GraphicExport::FormatSuffix(format);
    return format;
}

bool TMainForm::miExportPictureClick()
{
    TProject *project = TProject::Instance();
    if (!project || !project->ActivePage())
        return false;
    TFileDialogRequest request;
    request.FileName = project->NameOrDefault() + QStringLiteral(".png");
    request.Filter = PictureFilter();
    request.FilterIndex = 1;
    const TFileDialogResult answer = TInfra::Dialogs().SaveFile(request);
    if (!answer.Accepted || answer.FileName.isEmpty())
        return false;
    QString fileName;
    const TGraphicFormat format = PictureFormatOf(answer.FileName, answer.FilterIndex, fileName);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The file is replaced only when the whole picture was written: a failure leaves what was
    // there before.
    const QString failure =
        GraphicExport::SavePicture(*project, fileName, format, project->NameOrDefault());
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        TInfra::ShowErrorBox(QStringLiteral("SaveError"), {fileName, QStringLiteral("\n"), failure},
                             errIO);
        return false;
    }
    return true;
}
