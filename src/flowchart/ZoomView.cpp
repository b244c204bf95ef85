#include "flowchart/ZoomView.h"

#include "flowchart/BlockTabSheet.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 16> Ladder = {0.25, 1.0 / 3, 0.5,  2.0 / 3, 0.75, 0.9, 1.0, 1.1,
                                           1.25, 1.5,     1.75, 2.0,     2.5,  3.0, 3.5, 4.0};
// Scales closer than this are the same step.
constexpr double Tolerance = 0.005;

} // namespace

namespace Zoom {

double Clamped(double AZoom)
{
    if (!std::isfinite(AZoom))
        return 1.0;
    return qBound(Min, AZoom, Max);
}

double Stepped(double AZoom, int ASteps)
{
    double zoom = Clamped(AZoom);
    for (; ASteps > 0; --ASteps) {
        for (double step : Ladder) {
            if (step > zoom + Tolerance) {
                zoom = step;
                break;
            }
        }
    }
    for (; ASteps < 0; ++ASteps) {
        for (auto step = Ladder.rbegin(); step != Ladder.rend(); ++step) {
            if (*step < zoom - Tolerance) {
                zoom = *step;
                break;
            }
        }
    }
    return zoom;
}

double Fitting(const QSize &APage, const QSize &AView)
{
    if (APage.isEmpty() || AView.isEmpty())
        return 1.0;
    const double fit =
        qMin(double(AView.width()) / APage.width(), double(AView.height()) / APage.height());
    return qBound(Min, fit, 1.0);
}

int Percent(double AZoom)
{
    return qRound(AZoom * 100);
}

} // namespace Zoom

TZoomView::TZoomView(TScrollBoxEx *ABox)
    : QGraphicsView(ABox->viewport())
    , FBox(ABox)
    , FScene(new QGraphicsScene(this))
{
    setObjectName(QStringLiteral("zoomView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    // Blocks repaint themselves often (hover, the caret): only what changed is drawn again.
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setAcceptDrops(true);
    setScene(FScene);
}

TZoomView::~TZoomView()
{
    // The canvas belongs to the box, not to the scene.
    Release();
}

void TZoomView::Embed(QWidget *ACanvas)
{
    FProxy = FScene->addWidget(ACanvas);
    FProxy->setAcceptDrops(true);
    FProxy->setPos(0, 0);
    setBackgroundBrush(ACanvas->palette().color(QPalette::Window));
    FollowCanvas();
    // Keys typed while the view has the keyboard reach the statement being edited.
    FScene->setFocusItem(FProxy);
}

QWidget *TZoomView::Release()
{
    if (!FProxy)
        return nullptr;
    QWidget *canvas = FProxy->widget();
    FProxy->setWidget(nullptr);
    FScene->removeItem(FProxy);
    delete FProxy;
    FProxy = nullptr;
    return canvas;
}

void TZoomView::SetScale(double AZoom)
{
    FZoom = AZoom;
    setTransform(QTransform::fromScale(AZoom, AZoom));
    ShowPagePart();
}

void TZoomView::FollowCanvas()
{
    if (!FProxy || !FProxy->widget())
        return;
    setBackgroundBrush(FProxy->widget()->palette().color(QPalette::Window));
    ShowPagePart();
}

void TZoomView::FollowScroll(const QPoint &AScroll)
{
    FScroll = AScroll;
    ShowPagePart();
}

void TZoomView::ShowPagePart()
{
    // The scene shows exactly the part of the page in view, so the view never scrolls itself:
    // its top-left is the page point at the box's scroll position.
    const QSizeF shown = QSizeF(viewport()->size()) / FZoom;
    setSceneRect(QRectF(QPointF(FScroll) / FZoom, shown));
}

void TZoomView::resizeEvent(QResizeEvent *AEvent)
{
    QGraphicsView::resizeEvent(AEvent);
    ShowPagePart();
}

void TZoomView::wheelEvent(QWheelEvent *AEvent)
{
    // Ctrl scales the page wherever the mouse is; without it a memo under the mouse scrolls
    // its text.
    if (AEvent->modifiers() & Qt::ControlModifier) {
        if (TScrollBoxEx::WheelZoom)
            TScrollBoxEx::WheelZoom(FBox, AEvent->angleDelta().y(),
                                    mapTo(FBox->viewport(), AEvent->position().toPoint()));
        AEvent->accept();
        return;
    }
    QGraphicsView::wheelEvent(AEvent);
    if (AEvent->isAccepted())
        return;
    // What the page's controls leave unused scrolls the page, as the box does at scale 1.
    const bool across = AEvent->angleDelta().y() == 0 && AEvent->angleDelta().x() != 0;
    QWheelEvent copy(AEvent->position(), AEvent->globalPosition(), AEvent->pixelDelta(),
                     AEvent->angleDelta(), AEvent->buttons(), AEvent->modifiers(), AEvent->phase(),
                     AEvent->inverted());
    QCoreApplication::sendEvent(across ? FBox->horizontalScrollBar() : FBox->verticalScrollBar(),
                                &copy);
    AEvent->accept();
}

void TZoomView::keyPressEvent(QKeyEvent *AEvent)
{
    // The statement being edited takes its keys; the rest go to the page and the window, as
    // they do at scale 1 (the view's own scrolling would move it off the box's scroll bars).
    if (scene() && scene()->focusItem()) {
        AEvent->ignore();
        QCoreApplication::sendEvent(scene(), AEvent);
        if (AEvent->isAccepted())
            return;
    }
    AEvent->ignore();
}
