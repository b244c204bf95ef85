#pragma once

#include "services/Types.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

// What decides how a picture is laid out on printed pages.
struct TPrintRequest
{
    QSize PageSize;    // the printable page in printer pixels
    QSize PictureSize; // in picture pixels
    int PrinterDpiX = 600;
    int PrinterDpiY = 600;
    int PictureDpiX = 96;
    int PictureDpiY = 96;
    TRect Margins{5, 5, 95, 95}; // edges of the print area in percent of the page
    bool MultiPages = false;
    bool SplitHorz = false;
    int LineHeight = 0; // one footer line in printer pixels
    QString Title;      // the topmost footer line
    // Footer texts with two numbers each ("Page %d/%d").
    QString PageFormat = QStringLiteral("Page %d/%d");
    QString ColumnFormat = QStringLiteral("Column %d/%d");
    QString RowFormat = QStringLiteral("Row %d/%d");
};

// One printed page: the part of the picture and where it goes, and its footer.
struct TPrintTile
{
    int Column = 1;
    int Row = 1;
    // The part of the picture on this page (clipped to the picture) and the printer rectangle
    // it is stretched into; every page has the same scale.
    QRect Source;
    QRectF Target;
    // The footer lines, topmost first; the last one is the lowest.
    QStringList Footer;
};

struct TPrintLayout
{
    QRect Area;          // where tiles are printed, in printer pixels
    QPoint FooterOrigin; // the footer's right edge and the top of its lowest line
    int TileWidth = 0;   // picture pixels per page
    int TileHeight = 0;
    int Columns = 1;
    int Rows = 1;
    QList<TPrintTile> Tiles; // column by column, rows inside each column
};

namespace Printing {

// The pages of a printed picture: the print area from the margins, the tile size and count,
// the aspect-kept area and every page's footer.
TPrintLayout ComputePrintLayout(const TPrintRequest &ARequest);

} // namespace Printing
