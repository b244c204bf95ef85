#pragma once

#include "services/Types.h"

#include <QFont>
#include <QPointF>
#include <QScrollArea>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QDomElement;
class QPainter;
class QTabWidget;
class TBlockTabSheet;
class TMainForm;
class TZoomView;

// Paints the part of AWidget and its children that lies in AArea of the painter, the widget's
// top-left corner at AAt; nothing when the widget lies outside AArea.
void RenderWidgetPart(QWidget *AWidget, QPainter &APainter, const QPoint &AAt, const QRect &AArea);

// The scrollable drawing area of a page. Main blocks and comments lie on its canvas, whose
// coordinates are page positions: scrolling moves the view, not the children.
class TScrollBoxEx final : public QScrollArea
{
    Q_OBJECT

public:
    explicit TScrollBoxEx(TBlockTabSheet *APage);
    ~TScrollBoxEx() override;

    TBlockTabSheet *Page() const { return FPage; }
    QWidget *Canvas() const { return FCanvas; }
    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);

    // Largest right and bottom edge of the visible children in page coordinates, + (50, 50).
    QPoint GetBottomRight() const;
    // The scroll ranges cover the client area and every child.
    void SetScrollBars();
    // The client area as the page is laid out at scale 1: while scaled, the scroll bars the
    // scaled page needs do not make the canvas smaller (what is saved stays as it was).
    QSize PageViewportSize() const;
    // The visible part in page coordinates.
    QRect GetDisplayRect() const;
    // The scroll position in page coordinates (the top-left page point in view).
    QPoint ScrollPos() const;
    void SetScrollPos(const QPoint &APos);

    // The view scale: at 1 the canvas itself is in view, at any other scale a zoom view shows
    // it scaled. Nothing on the canvas changes with the scale. AAnchor (in the viewport) keeps
    // the page point under it in place.
    double Zoom() const { return FZoom; }
    void SetZoom(double AZoom, const QPoint &AAnchor = QPoint(0, 0));
    // The point of AWidget (the canvas or a control on it) under the screen point AGlobal.
    QPoint MapFromScreen(const QWidget *AWidget, const QPoint &AGlobal) const;
    // The screen point where APoint of AWidget (the canvas or a control on it) is shown. The
    // screen positions of mouse events passed on by the zoom view are not the screen's:
    // controls on a scaled page take their events' own positions and map them here.
    QPoint ScreenPointOf(const QWidget *AWidget, const QPoint &APoint) const;
    // The pixel of a control holding an event position (on a scaled page it has a fraction).
    static QPoint PixelAt(const QPointF &APosition);
    // Scrolls so that AArea of the canvas, with AMargin around it, is in view.
    void ShowPageArea(const QRect &AArea, int AMargin);
    // Scrolls so that AWidget on the canvas comes into view (as ensureWidgetVisible does).
    void ShowWidget(QWidget *AWidget);
    // Ctrl with the mouse wheel over a page: AAngle eighths of a degree, AAnchor in the
    // viewport. The main window scales every page.
    static inline std::function<void(TScrollBoxEx *, int AAngle, const QPoint &AAnchor)> WheelZoom;
    // Paints the page into APainter in page coordinates: the box colour over the painter's clip
    // (the whole canvas without one), then every visible child from the bottom of the stack up.
    void PaintToCanvas(QPainter &APainter) const;
    // Keyboard scrolling; true when the key was used. AFromMainForm: arrows need Ctrl.
    bool BoxKeyDown(int AKey, Qt::KeyboardModifiers AShift, bool AFromMainForm = false);
    // The half axes of the ellipse drawn around a caption in AFont. Every body on the page
    // measures the same few captions in the same font, so the last answers are kept.
    QSize CaptionHalfAxes(const QFont &AFont, const QString &AText) const;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    // The overview follows every scroll.
    void scrollContentsBy(int ADx, int ADy) override;

private:
    TBlockTabSheet *FPage;
    QWidget *FCanvas;
    TColor FColor = clWhite;
    double FZoom = 1.0;
    // The top-left page point in view, not clamped by the scroll bars (while scaling or
    // setting it, the bars follow it rather than it them).
    QPointF FPageScroll;
    bool FSettingZoom = false;
    QPoint ClampedPageScroll() const;
    // While the scale is not 1: the zoom view over the viewport, and the empty widget of the
    // scaled canvas size that the scroll bars measure.
    TZoomView *FZoomView = nullptr;
    QWidget *FZoomSpacer = nullptr;
    // The viewport and the box's size when the scale left 1.
    QSize FUnscaledViewport;
    QSize FUnscaledBoxSize;
    void FollowCanvasSize();
    struct TCaptionMeasure
    {
        QFont Font;
        QString Text;
        QSize HalfAxes;
    };
    mutable std::array<TCaptionMeasure, 4> FCaptionMeasures;
    mutable size_t FNextCaptionMeasure = 0;
};

// The half axes of the ellipse around a caption in AFont, measured through APage's memo when
// there is a page.
QSize CaptionHalfAxes(const TBlockTabSheet *APage, const QFont &AFont, const QString &AText);

// A page of the main window's page control, holding its scroll box.
class TBlockTabSheet final : public QWidget
{
    Q_OBJECT

public:
    // The page is added as the last tab of APageControl, the main window's page control.
    TBlockTabSheet(TMainForm *AMainForm, QTabWidget *APageControl);
    ~TBlockTabSheet() override;

    QString Caption() const;
    void SetCaption(const QString &ACaption);
    int PageIndex() const;
    bool IsMain() const;
    // The page element: its name ("mainPage#!" for the main page) and scroll state.
    void ExportToXML(QDomElement &ANode) const;
    void ImportFromXML(const QDomElement &ANode);

    TMainForm *FForm;
    QTabWidget *FPageControl;
    bool DrawI = true;
    TScrollBoxEx *Box;
};
