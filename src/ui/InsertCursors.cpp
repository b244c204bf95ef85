/*
 * Draws the small block symbols used as insertion cursors and as toolbox pictures, and remembers
 * which cursor number is current. A number is turned into a block kind by KindOfCursor, and
 * DrawGlyph draws that kind's shape scaled to the given area, so CursorOf and GlyphOf share one
 * set of drawings. Number 0 and numbers out of range stand for no block and give the plain arrow.
 * DrawGlyph sets no pen or brush, so its callers must do so first.
 */
#include "ui/InsertCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>

namespace TInsertCursors {

namespace {

// The number chosen last, 0 for none; SetCurrent keeps it within the valid range.
int CurrentNumber = 0;

// Cursor numbers in the order the toolbox lists them: 1 if-else, 2 for, 3 repeat, 4 while,
// 5 instruction, 6 multiple instructions, 7 if, 8 function call, 9 input, 10 output, 11 case,
// 12 return, 13 text, 14 folder.
constexpr std::array<TBlockType, Count> CursorKinds{
    blUnknown,  blIfElse, blFor,    blRepeat, blWhile,  blInstr, blMultiInstr, blIf,
    blFuncCall, blInput,  blOutput, blCase,   blReturn, blText,  blFolder};

// Joins the middles of the four sides of ARect, so the diamond touches each side once.
void DrawDiamond(QPainter &APainter, const QRectF &ARect)
{
    const QPointF c = ARect.center();
    APainter.drawPolygon(QPolygonF({QPointF(c.x(), ARect.top()), QPointF(ARect.right(), c.y()),
                                    QPointF(c.x(), ARect.bottom()), QPointF(ARect.left(), c.y())}));
}

void DrawParallelogram(QPainter &APainter, const QRectF &ARect)
{
    // The top edge starts a quarter of the width in and the bottom edge ends a quarter short: with
    // a width of 16, the top runs from 4 to 16 and the bottom from 0 to 12.
    const qreal slant = ARect.width() / 4;
    APainter.drawPolygon(
        QPolygonF({QPointF(ARect.left() + slant, ARect.top()), ARect.topRight(),
                   QPointF(ARect.right() - slant, ARect.bottom()), ARect.bottomLeft()}));
}

// A loop: the condition shape with the flow line returning to its top on the left.
void DrawLoopBack(QPainter &APainter, const QRectF &ARect, qreal AFromY)
{
    // Only the flow line is drawn here, from the centre at AFromY to the left edge and up to the
    // top; the caller draws the diamond beforehand.
    APainter.drawPolyline(
        QPolygonF({QPointF(ARect.center().x(), AFromY), QPointF(ARect.left(), AFromY),
                   QPointF(ARect.left(), ARect.top())}));
}

// The glyph of a block shape inside AArea (its lines one pixel wide).
void DrawGlyph(QPainter &APainter, int ANumber, const QRectF &AArea)
{
    const qreal w = AArea.width();
    const qreal h = AArea.height();
    // All shapes are derived from these two frames. For an 18 by 18 area, box is 16 wide and 9
    // high, and diamond is 13.5 each way.
    const QRectF box = AArea.adjusted(1, h / 4, -1, -h / 4);
    const QRectF diamond = AArea.adjusted(w / 8, h / 8, -w / 8, -h / 8);
    switch (KindOfCursor(ANumber)) {
    case blIfElse:
        DrawDiamond(APainter, diamond.adjusted(w / 8, 0, -w / 8, -h / 4));
        APainter.drawLine(QPointF(AArea.left(), diamond.top() + h * 5 / 16),
                          QPointF(AArea.left(), AArea.bottom()));
        APainter.drawLine(QPointF(AArea.right(), diamond.top() + h * 5 / 16),
                          QPointF(AArea.right(), AArea.bottom()));
        APainter.drawLine(QPointF(AArea.left(), diamond.top() + h * 5 / 16),
                          QPointF(AArea.right(), diamond.top() + h * 5 / 16));
        break;
    case blIf:
        DrawDiamond(APainter, diamond);
        break;
    case blCase:
        DrawDiamond(APainter, diamond.adjusted(0, 0, 0, -h / 4));
        for (int i = 0; i < 3; ++i) {
            // Spreads three branches evenly with one unit kept free at each side: with a width of
            // 18 they stand at 1, 9 and 17 from the left.
            const qreal x = AArea.left() + 1 + i * (w - 2) / 2;
            APainter.drawLine(QPointF(x, AArea.bottom() - h / 4), QPointF(x, AArea.bottom()));
        }
        break;
    case blWhile:
        DrawDiamond(APainter, diamond.adjusted(w / 8, 0, -w / 8, -h / 4));
        // The line starts at the bottom of the area, below the diamond, so the whole loop runs
        // around the condition.
        DrawLoopBack(APainter, AArea, AArea.bottom());
        break;
    case blRepeat:
        DrawDiamond(APainter, diamond.adjusted(w / 8, h / 4, -w / 8, 0));
        // Here the diamond sits lower and the line leaves it near its middle. With a height of 16
        // the diamond spans 6 to 14 and the line starts at 9.
        DrawLoopBack(APainter, AArea, diamond.top() + h * 7 / 16);
        break;
    case blFor: {
        // Makes the frame taller than box, from half the area's height to three quarters of it, to
        // leave room for the slanted ends.
        const QRectF hexagon = box.adjusted(0, -h / 8, 0, h / 8);
        const qreal cut = hexagon.width() / 5;
        APainter.drawPolygon(QPolygonF({QPointF(hexagon.left() + cut, hexagon.top()),
                                        QPointF(hexagon.right() - cut, hexagon.top()),
                                        QPointF(hexagon.right(), hexagon.center().y()),
                                        QPointF(hexagon.right() - cut, hexagon.bottom()),
                                        QPointF(hexagon.left() + cut, hexagon.bottom()),
                                        QPointF(hexagon.left(), hexagon.center().y())}));
        break;
    }
    case blInstr:
        APainter.drawRect(box);
        break;
    case blMultiInstr:
        // Two equal boxes, the first shifted up and right, the second down and left. The second
        // must come last: its fill covers part of the first, which makes them look stacked.
        APainter.drawRect(box.adjusted(w / 8, -h / 8, 0, -h / 8));
        APainter.drawRect(box.adjusted(0, h / 8, -w / 8, h / 8));
        break;
    case blFuncCall:
        APainter.drawRect(box);
        APainter.drawLine(QPointF(box.left() + w / 6, box.top()),
                          QPointF(box.left() + w / 6, box.bottom()));
        APainter.drawLine(QPointF(box.right() - w / 6, box.top()),
                          QPointF(box.right() - w / 6, box.bottom()));
        break;
    case blInput:
        DrawParallelogram(APainter, box);
        // The short line enters from above for input; output has it leaving below, which tells the
        // two parallelograms apart.
        APainter.drawLine(QPointF(AArea.center().x(), AArea.top()),
                          QPointF(AArea.center().x(), box.top()));
        break;
    case blOutput:
        DrawParallelogram(APainter, box);
        APainter.drawLine(QPointF(AArea.center().x(), box.bottom()),
                          QPointF(AArea.center().x(), AArea.bottom()));
        break;
    case blReturn:
        APainter.drawEllipse(box);
        break;
    case blText: {
        const qreal fold = w / 4;
        const QRectF page = AArea.adjusted(w / 8, 1, -w / 8, -1);
        APainter.drawPolygon(QPolygonF({page.topLeft(), QPointF(page.right() - fold, page.top()),
                                        QPointF(page.right(), page.top() + fold),
                                        page.bottomRight(), page.bottomLeft()}));
        for (int i = 1; i <= 3; ++i) {
            // Quarters of the page height: in an area 16 high the page runs from 1 to 15 and the
            // lines lie at 4.5, 8 and 11.5.
            const qreal y = page.top() + i * page.height() / 4;
            APainter.drawLine(QPointF(page.left() + 2, y), QPointF(page.right() - 2, y));
        }
        break;
    }
    case blFolder:
        // The larger frame goes first, because the fill of a later rectangle would hide a smaller
        // one drawn before it.
        APainter.drawRect(box.adjusted(-1, -1, 1, 1));
        APainter.drawRect(box.adjusted(1, 1, -1, -1));
        break;
    default: {
        // The normal arrow of the toolbox's first button.
        QPainterPath arrow;
        arrow.moveTo(AArea.left() + w / 4, AArea.top());
        arrow.lineTo(AArea.left() + w / 4, AArea.bottom() - h / 8);
        arrow.lineTo(AArea.left() + w * 7 / 16, AArea.bottom() - h * 5 / 16);
        arrow.lineTo(AArea.left() + w * 5 / 8, AArea.bottom());
        arrow.lineTo(AArea.left() + w * 11 / 16, AArea.bottom() - h / 16);
        arrow.lineTo(AArea.left() + w / 2, AArea.bottom() - h * 3 / 8);
        arrow.lineTo(AArea.left() + w * 3 / 4, AArea.bottom() - h * 3 / 8);
        arrow.closeSubpath();
        APainter.drawPath(arrow);
        break;
    }
    }
}

QCursor MakeCursor(int ANumber)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The pointer at the hot spot: white with a black outline, so it shows on any page.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // The tip is at pixel (0, 0), which must match the hot spot given to QCursor below.
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 13), QPoint(3, 10), QPoint(6, 15),
                                  QPoint(8, 14), QPoint(6, 9), QPoint(10, 9)}));
    painter.setBrush(Qt::white);
    // The glyph takes the lower right part, from 12.5 to 30.5, which keeps it clear of the pointer
    // and inside the 32 pixels.
    DrawGlyph(painter, ANumber, QRectF(12.5, 12.5, 18, 18));
    painter.end();
    return QCursor(pixmap, 0, 0);
}

} // namespace

TBlockType KindOfCursor(int ANumber)
{
    // Entry 0 of the table is a placeholder, so a number indexes it directly; 5 gives blInstr.
    return ANumber > 0 && ANumber < Count ? CursorKinds[ANumber] : blUnknown;
}

QCursor CursorOf(int ANumber)
{
    if (ANumber <= 0 || ANumber >= Count)
        return QCursor(Qt::ArrowCursor);
    // Made once: the cursor is asked for on every mouse move over an insertion arrow.
    static std::array<QCursor, Count> cursors;
    // A separate flag is needed because a default QCursor is itself a usable arrow and would not
    // show that its slot is still unfilled. Being local, both arrays are set up at the first valid
    // request, not at program start before Qt is ready.
    static std::array<bool, Count> made{};
    if (!made[ANumber]) {
        cursors[ANumber] = MakeCursor(ANumber);
        made[ANumber] = true;
    }
    return cursors[ANumber];
}

QPixmap GlyphOf(int ANumber, int ASize)
{
    QPixmap pixmap(ASize, ASize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // The half-pixel offset puts one-pixel lines on pixel centres, so straight edges stay sharp
    // despite antialiasing. With ASize 16 the area runs from 0.5 to 15.5 and uses the full pixmap.
    DrawGlyph(painter, ANumber, QRectF(0.5, 0.5, ASize - 1.0, ASize - 1.0));
    painter.end();
    return pixmap;
}

int Current()
{
    return CurrentNumber;
}

void SetCurrent(int ANumber)
{
    // A number out of range counts as no choice and becomes 0, so Current can be passed on without
    // another check.
    CurrentNumber = ANumber > 0 && ANumber < Count ? ANumber : 0;
}

} // namespace TInsertCursors
