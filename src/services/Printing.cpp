/*
 * Prints a picture over one or more pages with a footer on each page. The printing routine obtains
 * a printer, lets the user adjust it in the setup dialog, gathers page size, resolutions and
 * settings into a request, and draws the tiles that the layout computation returns. That
 * computation works from the request alone and touches no device. Two replaceable functions decide
 * whether a printer exists and how one is created; where there is none, the output goes to a PDF
 * file.
 */
#include "services/Printing.h"

#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>

namespace {

// The static lives inside the function, so it is built on first use, even when that use comes
// during static initialisation. An empty function means that the system is asked.
std::function<bool()> &PrinterCheckSlot()
{
    static std::function<bool()> check;
    return check;
}

std::function<std::unique_ptr<QPrinter>()> &PrinterFactorySlot()
{
    static std::function<std::unique_ptr<QPrinter>()> factory;
    return factory;
}

std::unique_ptr<QPrinter> NewPrinter()
{
    if (const auto &factory = PrinterFactorySlot())
        return factory();
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

QString Translate(const QString &AKey)
{
    return i18Manager ? i18Manager->GetString(AKey) : AKey;
}

// Rounds up without adding to AValue first, so a large value cannot overflow: 1600 by 735 is 2
// with a remainder, hence 3. ADivisor must be positive.
int CeilDiv(int AValue, int ADivisor)
{
    return AValue / ADivisor + (AValue % ADivisor != 0 ? 1 : 0);
}

// The whole-number ratio of two resolutions, the larger over the smaller; at least 1.
int ResolutionRatio(int AFirst, int ASecond)
{
    const int larger = qMax(AFirst, ASecond);
    const int smaller = qMax(1, qMin(AFirst, ASecond));
    return qMax(1, larger / smaller);
}

void ShowPrinterError(const QString &AReason)
{
    TInfra::ShowErrorBox(QStringLiteral("PrinterError"), {QStringLiteral("\n"), AReason},
                         errPrinter);
}

// Reads errno before any other call can change it. The callers set it to 0 before the operation,
// so 0 here means that the system gave no reason.
QString SystemReason()
{
    const int code = errno;
    return code != 0 ? qt_error_string(code) : Translate(QStringLiteral("Unknown"));
}

} // namespace

namespace Printing {

TPrintLayout ComputePrintLayout(const TPrintRequest &ARequest)
{
    TPrintLayout layout;
    const int lineHeight = ARequest.LineHeight;
    // One percent of the page in whole pixels: a width of 4960 gives 49, so margins of 5 and 95
    // lie at 245 and 4655.
    const int px = ARequest.PageSize.width() / 100;
    const int py = ARequest.PageSize.height() / 100;
    const int left = ARequest.Margins.Left * px;
    const int top = ARequest.Margins.Top * py;
    const int right = ARequest.Margins.Right * px;
    // Raised by one line so that the lowest footer line, whose top is here, still ends at the
    // bottom margin.
    const int bottom = ARequest.Margins.Bottom * py - lineHeight;
    layout.FooterOrigin = QPoint(right, bottom);
    int areaWidth = qMax(1, right - left);
    int areaHeight = bottom - top;

    const int pictureWidth = qMax(1, ARequest.PictureSize.width());
    const int pictureHeight = qMax(1, ARequest.PictureSize.height());
    int tileWidth = pictureWidth;
    int tileHeight = pictureHeight;
    if (ARequest.MultiPages) {
        // The area already stops above one footer line. Page numbering adds a second, and the
        // column and row lines two more, so these deductions must match the lines appended to
        // Footer below.
        areaHeight -= lineHeight;
        if (ARequest.SplitHorz) {
            areaHeight -= 2 * lineHeight;
            // A picture pixel takes a whole number of printer pixels: 600 over 96 gives 6, so an
            // area 4410 wide holds 735 picture pixels.
            const int sx = ResolutionRatio(ARequest.PrinterDpiX, ARequest.PictureDpiX);
            const int sy = ResolutionRatio(ARequest.PrinterDpiY, ARequest.PictureDpiY);
            tileWidth = areaWidth / sx;
            tileHeight = qMax(1, areaHeight) / sy;
        } else {
            // Scaled to the page width and cut into strips.
            tileHeight = static_cast<int>(static_cast<qint64>(pictureWidth) * qMax(1, areaHeight) /
                                          areaWidth);
        }
        // An area smaller than the ratio divides to 0, and CeilDiv and the scales below divide by
        // the tile size.
        tileWidth = qMax(1, tileWidth);
        tileHeight = qMax(1, tileHeight);
        layout.Columns = CeilDiv(pictureWidth, tileWidth);
        layout.Rows = CeilDiv(pictureHeight, tileHeight);
    }
    // Tight margins or tall footer lines can leave no height, and the aspect test divides by it.
    areaHeight = qMax(1, areaHeight);
    layout.TileWidth = tileWidth;
    layout.TileHeight = tileHeight;

    // The tile keeps its aspect; the area keeps its top-left corner.
    if (static_cast<double>(tileWidth) / tileHeight > static_cast<double>(areaWidth) / areaHeight)
        areaHeight = static_cast<int>(static_cast<qint64>(areaWidth) * tileHeight / tileWidth);
    else
        areaWidth = static_cast<int>(static_cast<qint64>(areaHeight) * tileWidth / tileHeight);
    // A tile of 735 x 983 in an area of 4410 x 5900 shrinks the height to 5898, which makes both
    // scales 6.
    layout.Area = QRect(left, top, areaWidth, areaHeight);

    const QRect picture(0, 0, pictureWidth, pictureHeight);
    const double scaleX = static_cast<double>(areaWidth) / tileWidth;
    const double scaleY = static_cast<double>(areaHeight) / tileHeight;
    const int pageCount = layout.Columns * layout.Rows;
    // Columns outside and rows inside: the page number below counts on this order.
    for (int c = 1; c <= layout.Columns; ++c) {
        for (int r = 1; r <= layout.Rows; ++r) {
            TPrintTile tile;
            tile.Column = c;
            tile.Row = r;
            const QRect whole((c - 1) * tileWidth, (r - 1) * tileHeight, tileWidth, tileHeight);
            // A last tile that reaches past the picture prints the rest blank, at the same scale.
            tile.Source = whole.intersected(picture);
            // A tile starts inside the picture, so clipping shortens it at the right or bottom.
            // With tiles 735 wide, the third one of a picture 1600 wide keeps 130 pixels and at
            // scale 6 prints 780 wide.
            tile.Target = QRectF(left + (tile.Source.x() - whole.x()) * scaleX,
                                 top + (tile.Source.y() - whole.y()) * scaleY,
                                 tile.Source.width() * scaleX, tile.Source.height() * scaleY);
            tile.Footer.append(ARequest.Title);
            // With 2 rows, column 2 row 1 is page (2 - 1) * 2 + 1 = 3.
            if (ARequest.MultiPages)
                tile.Footer.append(
                    FormatText(ARequest.PageFormat, {(c - 1) * layout.Rows + r, pageCount}));
            if (ARequest.MultiPages && ARequest.SplitHorz) {
                tile.Footer.append(FormatText(ARequest.ColumnFormat, {c, layout.Columns}));
                tile.Footer.append(FormatText(ARequest.RowFormat, {r, layout.Rows}));
            }
            layout.Tiles.append(tile);
        }
    }
    return layout;
}

} // namespace Printing

// Passing an empty function brings back the system's own behaviour. ANewPrinter must return a
// printer, since PrintBitmap dereferences the result.
void TInfra::SetPrinterSource(std::function<bool()> AIsPrinter,
                              std::function<std::unique_ptr<QPrinter>()> ANewPrinter)
{
    PrinterCheckSlot() = std::move(AIsPrinter);
    PrinterFactorySlot() = std::move(ANewPrinter);
}

std::unique_ptr<QPrinter> TInfra::CreatePrinter()
{
    return NewPrinter();
}

bool TInfra::IsPrinter()
{
    if (const auto &check = PrinterCheckSlot())
        return check();
    return !QPrinterInfo::availablePrinters().isEmpty();
}

// Leaves APrinter alone when a printer exists. Otherwise a file name already set is kept, and a
// blank document name becomes untitled.pdf in the home folder.
void TInfra::PrintToPdfWithoutPrinter(QPrinter &APrinter, const QString &ADocName)
{
    if (IsPrinter())
        return;
    APrinter.setOutputFormat(QPrinter::PdfFormat);
    if (!APrinter.outputFileName().isEmpty())
        return;
    const QString name = ADocName.trimmed().isEmpty() ? QStringLiteral("untitled") : ADocName;
    APrinter.setOutputFileName(QDir::home().filePath(name + QStringLiteral(".pdf")));
}

void TInfra::PrintBitmap(const QImage &ABitmap, const QString &ATitle)
{
    std::unique_ptr<QPrinter> printer = NewPrinter();
    // Comes before the dialog, so that the dialog starts from the output that will be used.
    PrintToPdfWithoutPrinter(*printer, ATitle);
    if (!Dialogs().PrintSetup(*printer))
        return;
    const QImage picture = ABitmap.convertToFormat(QImage::Format_RGB888);
    // Replaces an orientation picked in the dialog. It has to be settled before painting begins
    // and before the page size is read for the layout.
    printer->setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    errno = 0;
    if (!painter.begin(printer.get())) {
        ShowPrinterError(SystemReason());
        return;
    }
    QFont footerFont(QStringLiteral("Tahoma"));
    // 12 points at 72 to the inch: 600 dpi gives 100 pixels.
    footerFont.setPixelSize(qMax(1, printer->logicalDpiY() * 12 / 72));
    painter.setFont(footerFont);
    // Measured for the printer, so that text sizes are in the same pixels as the layout.
    const QFontMetrics metrics(footerFont, printer.get());
    const int textHeight = metrics.height();

    TPrintRequest request;
    request.PageSize = QSize(printer->width(), printer->height());
    request.PictureSize = picture.size();
    request.PrinterDpiX = printer->logicalDpiX();
    request.PrinterDpiY = printer->logicalDpiY();
    request.PictureDpiX = picture.logicalDpiX();
    request.PictureDpiY = picture.logicalDpiY();
    request.Margins = GSettings->PrintRect();
    request.MultiPages = GSettings->PrintMultPages();
    request.SplitHorz = GSettings->PrintMultPagesHorz();
    // Adds 8 percent of spacing: a height of 120 gives 129.
    request.LineHeight = textHeight + textHeight * 8 / 100;
    request.Title = ATitle;
    request.PageFormat = Translate(QStringLiteral("PageCount"));
    request.ColumnFormat = Translate(QStringLiteral("ColumnCount"));
    request.RowFormat = Translate(QStringLiteral("RowCount"));
    const TPrintLayout layout = Printing::ComputePrintLayout(request);

    for (qsizetype i = 0; i < layout.Tiles.size(); ++i) {
        const TPrintTile &tile = layout.Tiles[i];
        errno = 0;
        // The first page is already open after begin. The reason is taken before abort and end,
        // which may change errno.
        if (i > 0 && !printer->newPage()) {
            const QString reason = SystemReason();
            printer->abort();
            painter.end();
            ShowPrinterError(reason);
            return;
        }
        painter.drawImage(tile.Target, picture, tile.Source);
        // The lines share one left edge, set so that the widest ends at the footer origin.
        int widest = 0;
        for (const QString &line : tile.Footer)
            widest = qMax(widest, metrics.horizontalAdvance(line));
        // Right-aligned lines upward from the footer origin, the last line lowest.
        const int x = layout.FooterOrigin.x() - widest;
        for (qsizetype k = 0; k < tile.Footer.size(); ++k) {
            // With 4 lines, the first is drawn 3 line heights above the origin and the last one on
            // it.
            const qsizetype fromBottom = tile.Footer.size() - 1 - k;
            const int y =
                layout.FooterOrigin.y() - static_cast<int>(fromBottom) * request.LineHeight;
            // drawText takes the baseline, while y is the top of the line.
            painter.drawText(QPoint(x, y + metrics.ascent()), tile.Footer[k]);
        }
    }
    painter.end();
}
