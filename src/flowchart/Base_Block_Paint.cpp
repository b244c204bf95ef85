// TBlock's painting: shapes, arrows, captions and labels.
#include "flowchart/Base_Block.h"

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "flowchart/Base_Block_Shared.h"
#include "flowchart/BlockFactory.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Geometry.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/Statement.h"
#include "flowchart/StatementEditor.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QDomDocument>
#include <QImage>
#include <QLineEdit>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>
#include <climits>

using BlockShared::CurrentLang;

namespace {

// The unit step (-1, 0, 1) from AFrom towards ATo on each axis.
QPoint Direction(const QPoint &AFrom, const QPoint &ATo)
{
    const auto sign = [](int AValue) { return (AValue > 0) - (AValue < 0); };
    return QPoint(sign(ATo.x() - AFrom.x()), sign(ATo.y() - AFrom.y()));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Painting

bool TBlock::DrawingLocked() const
{
    // The count is read from the top parent, so raising it once there stops the painting of each
    // block that points to that parent. A block without a top parent is never locked.
    return FTopParentBlock && FTopParentBlock->FDrawLock > 0;
}

// Layers go from back to front: the block's own drawing by Paint, the dash-dotted frame, the
// insertion line, the statements and last the marks of a run. While drawing is locked nothing is
// painted at all.
void TBlock::paintEvent(QPaintEvent *)
{
    if (DrawingLocked())
        return;
    QPainter painter(this);
    Paint(painter);
    if (FFrame) {
        BeginCrisp(painter);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(PenColor(), 1, Qt::DashDotLine));
        // BeginCrisp shifts by half a pixel, so the size is one less than the widget's: at a width
        // of 100 the sides run at 0.5 and 99.5 and cover columns 0 and 99. A full width would put
        // the right side outside the widget.
        painter.drawRect(QRectF(0, 0, width() - 1, height() - 1));
        painter.restore();
    }
    // DrawI is a switch of the page, so a block without a page shows neither the insertion line
    // nor the marks below.
    TBlockTabSheet *page = Page();
    if (page && page->DrawI && ShowsGrip())
        DrawLine(painter, IPoint, IPoint + QPoint(0, 10));
    // The statements lie on top of the drawing, as controls of the block would.
    for (const TStatement *statement : findChildren<TStatement *>(Qt::FindDirectChildrenOnly))
        statement->Paint(painter);
    // Marks of a run lie on the screen only, never in a picture of the flowchart.
    if (page && page->DrawI) {
        if (FBreakpoint)
            DrawBreakpointMark(painter);
        if (Hooks.PaintOverlay)
            Hooks.PaintOverlay(*this, painter);
    }
}

void TBlock::DrawBreakpointMark(QPainter &APainter) const
{
    BeginCrisp(APainter);
    APainter.setPen(QPen(QColor(0x80, 0, 0), 1));
    APainter.setBrush(QColor(0xd0, 0x10, 0x10));
    // The mark hangs on the right edge: in a block 100 wide it spans columns 87 to 97 and leaves
    // two columns free beside it.
    APainter.drawEllipse(QRectF(width() - 13, 2, 10, 10));
    APainter.restore();
}

void TBlock::Paint(QPainter &APainter)
{
    APainter.fillRect(rect(), ToQColor(FColor));
}

QColor TBlock::PenColor() const
{
    return ToQColor(GSettings->PenColor());
}

// A shape colour equal to the desktop colour means no fill, so whatever Paint laid under the shape
// shows through instead of being covered.
QBrush TBlock::ShapeBrush(TColorShape AShape)
{
    const TColor color = GSettings->GetShapeColor(AShape);
    if (color == GSettings->DesktopColor())
        return Qt::NoBrush;
    return QBrush(ToQColor(color));
}

void TBlock::SetShapePens(QPainter &APainter) const
{
    APainter.setPen(QPen(PenColor(), 1));
    APainter.setBrush(ShapeBrush(FShape));
}

// One painter state stays saved on return, so each caller has to end with restore(). Without it
// the half-pixel shift would pile up and move whatever is drawn next.
void TBlock::BeginCrisp(QPainter &APainter)
{
    // Lines and outlines run through pixel centres: a one-pixel line then covers whole pixels
    // at any device pixel ratio, and lines meet shapes without a seam.
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.translate(0.5, 0.5);
}

void TBlock::DrawLine(QPainter &APainter, const QPoint &AFrom, const QPoint &ATo) const
{
    BeginCrisp(APainter);
    APainter.setPen(QPen(PenColor(), 1));
    APainter.drawLine(AFrom, ATo);
    APainter.restore();
}

void TBlock::DrawPolyline(QPainter &APainter, const QList<QPoint> &APoints) const
{
    BeginCrisp(APainter);
    // The miter join keeps the corner pixel of a bend whole; the default bevel join would cut it
    // off.
    APainter.setPen(QPen(PenColor(), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    APainter.drawPolyline(APoints.constData(), static_cast<int>(APoints.size()));
    APainter.restore();
}

void TBlock::DrawShapeRect(QPainter &APainter, const QRect &APixels) const
{
    BeginCrisp(APainter);
    SetShapePens(APainter);
    // The outline runs through the centres of the border pixels, hence one less each way: a
    // rectangle at 10 with width 20 is drawn from 10.5 to 29.5 and fills columns 10 to 29, just
    // the pixels asked for.
    APainter.drawRect(QRectF(APixels).adjusted(0, 0, -1, -1));
    APainter.restore();
}

// Draws the line first, then a filled head at its end or around its middle. The head's measures
// hold for horizontal and vertical lines, where the step has length one; on a slanted line the
// step is longer and the head grows with it.
void TBlock::DrawArrow(QPainter &APainter, const QPoint &AFrom, const QPoint &ATo, bool AAtMiddle,
                       bool ARed) const
{
    const QColor color = ARed ? ToQColor(clRed) : PenColor();
    const QPoint direction = Direction(AFrom, ATo);
    BeginCrisp(APainter);
    APainter.setPen(QPen(color, 1));
    APainter.drawLine(AFrom, ATo);
    // Takes back the shift of BeginCrisp, because the head below is worked out from pixel edges
    // and adds its own halves. The saved state stays open until the restore at the end.
    APainter.translate(-0.5, -0.5);
    // Equal end points give no direction, so there is no way to point a head and only the line is
    // drawn.
    if (direction != QPoint(0, 0)) {
        // The head is 10 long and 10 wide, its tip on the far edge of the end pixel; pixel
        // centres lie at +0.5 so that the head sits symmetrically on the one-pixel line.
        const QPoint tipPixel = AAtMiddle ? (AFrom + ATo) / 2 + direction * 5 : ATo;
        const QPointF step(direction);
        // The step turned by a quarter, used to spread the base to both sides of the line.
        const QPointF across(-step.y(), step.x());
        // With AAtMiddle, a line from (20, 0) to (20, 40) has its tip pixel at (20, 25): the tip
        // lies at y 26, the base at y 16 and the sides at x 15.5 and 25.5, so the head is centred
        // on the line's middle pixel.
        const QPointF tip = QPointF(tipPixel) + QPointF(0.5, 0.5) + step * 0.5;
        const QPointF base = tip - step * 10.0;
        const QPointF head[3] = {tip, base + across * 5.0, base - across * 5.0};
        APainter.setPen(Qt::NoPen);
        APainter.setBrush(color);
        APainter.drawPolygon(head, 3);
    }
    APainter.restore();
}

void TBlock::DrawBottomArrow(QPainter &APainter) const
{
    const QPoint start = BottomArrowStart();
    // A negative x from BottomArrowStart means that there is no arrow. A start on or below the
    // last row leaves no length to draw.
    if (start.x() < 0 || start.y() >= height() - 1)
        return;
    // The bottom arrow has number 0 in FShownRedArrow, so it turns red just when that number is
    // the one shown.
    DrawArrow(APainter, start, QPoint(start.x(), height() - 1), false, FShownRedArrow == 0);
}

namespace {

// The top-left of a text of ASize placed at APos by AAlign.
QPoint PlacedText(const QPoint &APos, const QSize &ASize, Qt::Alignment AAlign)
{
    // APos is the anchor and AAlign says which side of the text lies on it. A text of 40 by 16 at
    // (100, 50) with AlignHCenter and AlignBottom starts at (80, 34); without such flags APos is
    // the top-left itself.
    int x = APos.x();
    if (AAlign & Qt::AlignRight)
        x -= ASize.width();
    else if (AAlign & Qt::AlignHCenter)
        x -= ASize.width() / 2;
    int y = APos.y();
    if (AAlign & Qt::AlignBottom)
        y -= ASize.height();
    else if (AAlign & Qt::AlignVCenter)
        y -= ASize.height() / 2;
    return QPoint(x, y);
}

} // namespace

void TBlock::DrawCaption(QPainter &APainter, const QPoint &APos, const QString &AText,
                         Qt::Alignment AAlign) const
{
    if (AText.isEmpty())
        return;
    APainter.save();
    APainter.setFont(font());
    APainter.setPen(PenColor());
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(AText), metrics.height());
    // AAlign is used up by PlacedText. The rectangle is just as large as the text, so inside it
    // the text is always set from the left.
    APainter.drawText(QRect(PlacedText(APos, size, AAlign), size), Qt::AlignLeft | Qt::AlignVCenter,
                      AText);
    APainter.restore();
}

void TBlock::DrawEllipsedText(QPainter &APainter, int ACenterX, int ABottom, const QString &AText,
                              const QSize &AHalfAxes) const
{
    const QRect ellipse = Geometry::EllipseRect(ACenterX, ABottom, AHalfAxes);
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, true);
    SetShapePens(APainter);
    // The half-pixel inset puts the outline on pixel centres without the shift of BeginCrisp,
    // which would move the caption drawn below as well.
    APainter.drawEllipse(QRectF(ellipse).adjusted(0.5, 0.5, -0.5, -0.5));
    APainter.setFont(font());
    APainter.drawText(ellipse, Qt::AlignCenter, AText);
    APainter.restore();
}

QString TBlock::BlockLabel() const
{
    const TLangDefinition *lang = CurrentLang();
    if (!lang)
        return QString();
    switch (FType) {
    case blInstr:
        return lang->LabelInstr;
    case blMultiInstr:
        return lang->LabelMultiInstr;
    case blInput:
        return lang->LabelIn;
    case blOutput:
        return lang->LabelOut;
    case blFuncCall:
        return lang->LabelFuncCall;
    case blWhile:
        return lang->LabelWhile;
    case blRepeat:
        return lang->LabelRepeat;
    case blIf:
        return lang->LabelIf;
    case blIfElse:
        return lang->LabelIfElse;
    case blFor:
        return lang->LabelFor;
    case blCase:
        return lang->LabelCase;
    case blText:
        return lang->LabelText;
    case blFolder:
        return lang->LabelFolder;
    // Kinds without a label, such as blMain and blReturn, give an empty text, and DrawBlockLabel
    // then draws nothing.
    default:
        return QString();
    }
}

void TBlock::DrawBlockLabel(QPainter &APainter, const QPoint &APos, Qt::Alignment AAlign) const
{
    const TLangDefinition *lang = CurrentLang();
    if (!lang || !GSettings->ShowBlockLabels())
        return;
    const QString text = BlockLabel();
    if (text.isEmpty())
        return;
    QFont labelFont(lang->LabelFontName);
    // A size of zero or less is no valid point size for QFont, so 10 stands in for it.
    labelFont.setPointSize(lang->LabelFontSize > 0 ? lang->LabelFontSize : 10);
    labelFont.setBold(true);
    // The painter keeps the block font for whatever is drawn after the label.
    APainter.save();
    APainter.setFont(labelFont);
    APainter.setPen(PenColor());
    // Measured with the label font, not the block font, so that the rectangle fits the bold text
    // drawn in it.
    const QFontMetrics metrics(labelFont);
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    APainter.drawText(QRect(PlacedText(APos, size, AAlign), size), Qt::AlignLeft | Qt::AlignVCenter,
                      text);
    APainter.restore();
}
