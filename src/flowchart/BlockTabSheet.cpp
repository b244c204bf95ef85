/*
 * Provides a flowchart page as a tab whose scroll box holds one canvas widget, with the blocks and
 * comments as the canvas's children. At scale 1 the canvas sits directly in the scroll area. At
 * any other scale it moves into a zoom view laid over the viewport, and an empty spacer of the
 * scaled size takes its place to give the scroll bars their range. Positions are kept in unscaled
 * page pixels throughout, with FPageScroll as the remembered top-left point, so what is saved does
 * not depend on the scale. Changes of canvas size, scale or scroll position have to reach spacer,
 * bars and zoom view in that order.
 */
#include "flowchart/BlockTabSheet.h"
#include "flowchart/MultiInstr_Block.h"

#include "flowchart/Base_Block.h"
#include "flowchart/Comment.h"
#include "flowchart/Geometry.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/FlowchartOwner.h"
#include "flowchart/ZoomView.h"
#include "lang/XMLValues.h"
#include "services/Settings.h"

#include <QDomDocument>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

TScrollBoxEx::TScrollBoxEx(TBlockTabSheet *APage)
    : QScrollArea(APage)
    , FPage(APage)
{
    setFrameShape(QFrame::NoFrame);
    // The canvas gets its size from SetScrollBars and from the import. A resizable widget would be
    // stretched by the scroll area instead.
    setWidgetResizable(false);
    FCanvas = new QWidget;
    FCanvas->setObjectName(QStringLiteral("canvas"));
    QFont canvasFont = font();
    canvasFont.setPointSize(GSettings->FlowchartFontSize());
    canvasFont.setFamily(GSettings->FlowchartFontName());
    // Set on the canvas so that the widgets placed on it inherit the flowchart font.
    FCanvas->setFont(canvasFont);
    setWidget(FCanvas);
    FCanvas->installEventFilter(this);
    SetColor(GSettings->DesktopColor());
    FCanvas->resize(viewport()->size());
}

TScrollBoxEx::~TScrollBoxEx()
{
    // A canvas in the zoom view has no parent to take it along.
    if (FZoomView)
        delete FZoomView->Release();
}

bool TScrollBoxEx::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Two sizes have to be followed while scaled: a new canvas size changes the spacer and so the
    // scroll range, and a new viewport size changes the zoom view that covers it.
    if (FZoomView && AEvent->type() == QEvent::Resize) {
        if (AWatched == FCanvas)
            FollowCanvasSize();
        else if (AWatched == viewport())
            FZoomView->setGeometry(viewport()->rect());
    }
    // A right-button release over an empty part of the page opens the page menu there. The
    // press is taken, so that the release comes here on a scaled page too (the zoom view
    // passes the release only to whoever took the press).
    if (FZoomView && AWatched == FCanvas && AEvent->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(AEvent)->button() == Qt::RightButton)
        return true;
    if (AWatched == FCanvas && AEvent->type() == QEvent::MouseButtonRelease) {
        auto *mouseEvent = static_cast<QMouseEvent *>(AEvent);
        if (mouseEvent->button() == Qt::RightButton && TBlock::Hooks.PopupPageMenu) {
            TBlock::Hooks.PopupPageMenu(FCanvas,
                                        ScreenPointOf(FCanvas, PixelAt(mouseEvent->position())));
            return true;
        }
    }
    return QScrollArea::eventFilter(AWatched, AEvent);
}

void TScrollBoxEx::SetColor(TColor AColor)
{
    // Kept besides the palette because PaintToCanvas fills with it when it draws the page into
    // another painter.
    FColor = AColor;
    QPalette palette = FCanvas->palette();
    palette.setColor(QPalette::Window, ToQColor(AColor));
    FCanvas->setPalette(palette);
    FCanvas->setAutoFillBackground(true);
}

// The far corner of what is visible on the page, plus 50 pixels of room. A single block at (100,
// 200) of 80 by 60 gives (230, 310); an empty page gives (50, 50).
QPoint TScrollBoxEx::GetBottomRight() const
{
    int right = 0;
    int bottom = 0;
    // Called for each body read or removed: the children are told by their widget flag, which
    // costs far less than a cast through the meta-object.
    for (QObject *child : FCanvas->children()) {
        if (!child->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(child);
        if (widget->isHidden())
            continue;
        right = qMax(right, widget->x() + widget->width());
        bottom = qMax(bottom, widget->y() + widget->height());
    }
    return QPoint(right + 50, bottom + 50);
}

// The canvas grows with its content and shrinks again, but never below the unscaled viewport, so
// that empty parts of the page still take clicks. With a viewport 800 wide, content ending at 230
// leaves it at 800 and content ending at 1050 widens it to 1050.
void TScrollBoxEx::SetScrollBars()
{
    const QPoint bottomRight = GetBottomRight();
    const QSize client = PageViewportSize();
    const QSize wanted(qMax(client.width(), bottomRight.x()),
                       qMax(client.height(), bottomRight.y()));
    if (FCanvas->size() != wanted)
        FCanvas->resize(wanted);
}

namespace {

QSize MeasureCaption(const QFont &AFont, const QString &AText)
{
    const QFontMetrics metrics(AFont);
    return Geometry::EllipseHalfAxes(metrics.horizontalAdvance(AText), metrics.height());
}

} // namespace

// Looks the text up among the last few measured ones, since measuring with font metrics is costly
// to repeat on each paint. Font and text both have to match, so a changed font needs no clearing
// of the store.
QSize TScrollBoxEx::CaptionHalfAxes(const QFont &AFont, const QString &AText) const
{
    for (const TCaptionMeasure &measure : FCaptionMeasures) {
        // A null text marks a slot not yet filled. A null AText is therefore never found and is
        // measured each time.
        if (!measure.Text.isNull() && measure.Text == AText && measure.Font == AFont)
            return measure.HalfAxes;
    }
    const QSize result = MeasureCaption(AFont, AText);
    FCaptionMeasures[FNextCaptionMeasure] = {AFont, AText, result};
    // The slots are refilled in turn, so the oldest measure is the one replaced.
    FNextCaptionMeasure = (FNextCaptionMeasure + 1) % FCaptionMeasures.size();
    return result;
}

QSize CaptionHalfAxes(const TBlockTabSheet *APage, const QFont &AFont, const QString &AText)
{
    return APage ? APage->Box->CaptionHalfAxes(AFont, AText) : MeasureCaption(AFont, AText);
}

void TScrollBoxEx::PaintToCanvas(QPainter &APainter) const
{
    // A clip limits the work to the part asked for. toAlignedRect rounds outwards, so pixels
    // covered only in part are painted too.
    const QRect area = APainter.hasClipping() ? APainter.clipBoundingRect().toAlignedRect()
                                              : QRect(QPoint(0, 0), FCanvas->size());
    APainter.fillRect(area, ToQColor(FColor));
    // The canvas holds page positions, so each child is painted where it lies.
    for (QObject *child : FCanvas->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isHidden())
            RenderWidgetPart(widget, APainter, widget->pos(), area);
    }
}

void TScrollBoxEx::scrollContentsBy(int ADx, int ADy)
{
    QScrollArea::scrollContentsBy(ADx, ADy);
    // The user scrolled (or the range took the position back).
    if (!FSettingZoom)
        FPageScroll = QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()) / FZoom;
    if (FZoomView)
        FZoomView->FollowScroll(
            QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    if (TBlock::Hooks.RepaintOverview)
        TBlock::Hooks.RepaintOverview();
}

void RenderWidgetPart(QWidget *AWidget, QPainter &APainter, const QPoint &AAt, const QRect &AArea)
{
    // Only the part inside the area is painted, down to the blocks that lie in it. A widget
    // renders its region with the region's top-left corner at the target offset.
    const QRect part = AArea.translated(-AAt) & AWidget->rect();
    if (part.isEmpty())
        return;
    // Has to run before render, which can only draw the memos that exist by then.
    TMultiLineBlock::MakeMemosFor(AWidget, APainter);
    // A comment is drawn by its memo, which fills it, made for the picture.
    if (auto *comment = qobject_cast<TComment *>(AWidget))
        AWidget = comment->Memo();
    AWidget->render(&APainter, AAt + part.topLeft(), QRegion(part), QWidget::DrawChildren);
}

// The visible part in page pixels: a viewport of 800 by 600 shows 400 by 300 of the page at scale
// 2.
QRect TScrollBoxEx::GetDisplayRect() const
{
    const QPoint pos = ScrollPos();
    if (FZoom == 1.0)
        return QRect(pos.x(), pos.y(), viewport()->width(), viewport()->height());
    return QRect(pos.x(), pos.y(), qRound(viewport()->width() / FZoom),
                 qRound(viewport()->height() / FZoom));
}

QPoint TScrollBoxEx::ScrollPos() const
{
    const QPoint bars(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (FZoom == 1.0)
        return bars;
    // Scaling leaves the top-left page point where it was: what is saved does not change.
    return ClampedPageScroll();
}

// SetZoom may leave a negative page point when scaling down around an anchor. It is kept in
// FPageScroll for the way back, but callers see 0 instead.
QPoint TScrollBoxEx::ClampedPageScroll() const
{
    return QPoint(qMax(0, qRound(FPageScroll.x())), qMax(0, qRound(FPageScroll.y())));
}

void TScrollBoxEx::SetScrollPos(const QPoint &APos)
{
    FPageScroll = APos;
    // Without the flag, moving the first bar would make scrollContentsBy overwrite FPageScroll
    // with the old value of the second.
    const QScopedValueRollback<bool> settingScroll(FSettingZoom, true);
    horizontalScrollBar()->setValue(FZoom == 1.0 ? APos.x() : qRound(APos.x() * FZoom));
    verticalScrollBar()->setValue(FZoom == 1.0 ? APos.y() : qRound(APos.y() * FZoom));
}

// Changes the scale while the page point under AAnchor, given in viewport pixels, stays in place
// as far as the scroll range allows.
void TScrollBoxEx::SetZoom(double AZoom, const QPoint &AAnchor)
{
    const double zoom = Zoom::Clamped(AZoom);
    if (qAbs(zoom - FZoom) < 1e-9)
        return;
    // At scale 1 the bars decide if they no longer agree with the remembered point. If they agree,
    // that point is left alone, since it may hold a negative value or a fraction needed to come
    // back.
    const QPoint bars(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The page point in view at the top-left is kept without the scroll bars' clamping, so that
    // scaling down and up again comes back to the same place.
    if (FZoom == 1.0 && ClampedPageScroll() != bars)
        FPageScroll = bars;
    const QPointF anchor(AAnchor);
    // With a scroll of 100 and an anchor at 400, going from 1 to 2 gives 100 + 400 - 200 = 300.
    // The page point under the anchor is 500 before and after.
    FPageScroll = FPageScroll + anchor / FZoom - anchor / zoom;
    // Exchanging the widgets and resizing the spacer move the bars; the flag keeps those moves
    // from replacing the point just worked out.
    const QScopedValueRollback<bool> settingZoom(FSettingZoom, true);
    if (zoom == 1.0) {
        // The canvas goes back into the scroll area, where it is shown as it is.
        FZoomView->Release();
        delete FZoomView;
        FZoomView = nullptr;
        // What the scroll area holds at this point is the spacer. Its pointer is cleared next,
        // which also turns FollowCanvasSize off.
        delete takeWidget();
        FZoomSpacer = nullptr;
        FZoom = 1.0;
        setWidget(FCanvas);
        FCanvas->installEventFilter(this);
    } else {
        if (!FZoomView) {
            // Both sizes are noted before the spacer goes in, while the viewport is still that of
            // the unscaled page. PageViewportSize works from them as long as the zoom view stands.
            FUnscaledViewport = viewport()->size();
            FUnscaledBoxSize = size();
            // The scroll area lets its widget go with its event filters: this one is ours too.
            takeWidget();
            FZoomSpacer = new QWidget;
            FZoomSpacer->setObjectName(QStringLiteral("zoomSpacer"));
            setWidget(FZoomSpacer);
            FZoomView = new TZoomView(this);
            FZoomView->setGeometry(viewport()->rect());
            FZoomView->Embed(FCanvas);
            FCanvas->installEventFilter(this);
            FCanvas->show();
            viewport()->installEventFilter(this);
            FZoomView->show();
            FZoomView->raise();
        }
        // The new scale must be set before FollowCanvasSize, which multiplies by it.
        FZoom = zoom;
        FZoomView->SetScale(zoom);
        FollowCanvasSize();
    }
    // The bars come after the sizes: set earlier, they would be clamped to the range of the old
    // scale.
    horizontalScrollBar()->setValue(qRound(FPageScroll.x() * FZoom));
    verticalScrollBar()->setValue(qRound(FPageScroll.y() * FZoom));
    // Told directly as well, because a bar whose value did not change triggers no
    // scrollContentsBy, although the scale did change.
    if (FZoomView)
        FZoomView->FollowScroll(
            QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    if (TBlock::Hooks.RepaintOverview)
        TBlock::Hooks.RepaintOverview();
}

void TScrollBoxEx::FollowCanvasSize()
{
    if (!FZoomSpacer)
        return;
    // Rounded up so that the last page column and row can be scrolled to: a canvas 1001 wide at
    // scale 0.5 gets a spacer of 501, not 500.
    FZoomSpacer->resize(int(std::ceil(FCanvas->width() * FZoom)),
                        int(std::ceil(FCanvas->height() * FZoom)));
    FZoomView->FollowCanvas();
}

QSize TScrollBoxEx::PageViewportSize() const
{
    if (!FZoomView)
        return viewport()->size();
    // The unscaled viewport changed by as much as the box has been resized since. Scroll bars that
    // come or go only because of the scale are left out, so they do not alter the canvas size.
    return FUnscaledViewport + (size() - FUnscaledBoxSize);
}

QPoint TScrollBoxEx::MapFromScreen(const QWidget *AWidget, const QPoint &AGlobal) const
{
    if (!FZoomView)
        return AWidget->mapFromGlobal(AGlobal);
    const QPointF onCanvas = FZoomView->mapToScene(FZoomView->viewport()->mapFromGlobal(AGlobal));
    // Rounds down rather than towards zero, so that -0.3, just outside the canvas, becomes -1 and
    // not pixel 0.
    const QPoint canvasPoint(int(std::floor(onCanvas.x())), int(std::floor(onCanvas.y())));
    return AWidget == FCanvas ? canvasPoint : AWidget->mapFrom(FCanvas, canvasPoint);
}

QPoint TScrollBoxEx::PixelAt(const QPointF &APosition)
{
    return QPoint(int(std::floor(APosition.x())), int(std::floor(APosition.y())));
}

QPoint TScrollBoxEx::ScreenPointOf(const QWidget *AWidget, const QPoint &APoint) const
{
    if (!FZoomView)
        return AWidget->mapToGlobal(APoint);
    const QPoint onCanvas = AWidget == FCanvas ? APoint : AWidget->mapTo(FCanvas, APoint);
    // Aims at the middle of the page pixel. Its corner is shared with the neighbouring pixels, and
    // rounding there could end up on one of them.
    return FZoomView->viewport()->mapToGlobal(
        FZoomView->mapFromScene(QPointF(onCanvas) + QPointF(0.5, 0.5)));
}

void TScrollBoxEx::ShowPageArea(const QRect &AArea, int AMargin)
{
    const QPoint centre = AArea.center();
    if (FZoom == 1.0) {
        ensureVisible(centre.x(), centre.y(), AArea.width() / 2 + AMargin,
                      AArea.height() / 2 + AMargin);
        return;
    }
    // On a scaled page: the area with its margin; of an area larger than the view, its start
    // (a block shown large is read from its top-left).
    const auto bringIn = [](QScrollBar *ABar, double AStart, double ALength, int AView,
                            int AMarginPx) {
        const int start = qRound(AStart);
        // An area too long for the view is cut to what fits between the margins. With a view of
        // 400, a margin of 25 and a length of 600 it counts as 350; starting at 1000 it moves the
        // bar from 0 to 975, which puts its start 25 pixels into the view.
        const int length = qMin(qRound(ALength), qMax(0, AView - 2 * AMarginPx));
        if (start - AMarginPx < ABar->value())
            ABar->setValue(start - AMarginPx);
        else if (start + length + AMarginPx > ABar->value() + AView)
            ABar->setValue(start + length + AMarginPx - AView);
    };
    const int margin = qRound(AMargin * FZoom);
    bringIn(horizontalScrollBar(), AArea.x() * FZoom, AArea.width() * FZoom, viewport()->width(),
            margin);
    bringIn(verticalScrollBar(), AArea.y() * FZoom, AArea.height() * FZoom, viewport()->height(),
            margin);
}

void TScrollBoxEx::ShowWidget(QWidget *AWidget)
{
    if (!FZoomView) {
        ensureWidgetVisible(AWidget);
        return;
    }
    // While scaled the scroll area holds the spacer, so the widget's place is worked out on the
    // canvas instead. The margin of 50 is the same that ensureWidgetVisible uses by default, and a
    // widget that is not on the canvas is ignored.
    if (AWidget && FCanvas->isAncestorOf(AWidget))
        ShowPageArea(QRect(AWidget->mapTo(FCanvas, QPoint(0, 0)), AWidget->size()), 50);
}

void TScrollBoxEx::wheelEvent(QWheelEvent *AEvent)
{
    // With no WheelZoom handler set, a turn with Ctrl held falls through to normal scrolling.
    if ((AEvent->modifiers() & Qt::ControlModifier) && WheelZoom) {
        WheelZoom(this, AEvent->angleDelta().y(), AEvent->position().toPoint());
        AEvent->accept();
        return;
    }
    QScrollArea::wheelEvent(AEvent);
}

// Answers whether the key was used, so that the caller can pass on the others. Steps past either
// end need no check, as a scroll bar clamps its value.
bool TScrollBoxEx::BoxKeyDown(int AKey, Qt::KeyboardModifiers AShift, bool AFromMainForm)
{
    // Keys handed on by the main form move the page by arrows only with Ctrl held; the page keys
    // work either way.
    const bool arrowsAllowed = !AFromMainForm || (AShift & Qt::ControlModifier);
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    switch (AKey) {
    case Qt::Key_PageDown:
        vertical->setValue(vertical->value() + 300);
        break;
    case Qt::Key_PageUp:
        vertical->setValue(vertical->value() - 300);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!arrowsAllowed)
            return false;
        horizontal->setValue(horizontal->value() + (AKey == Qt::Key_Left ? -15 : 15));
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!arrowsAllowed)
            return false;
        vertical->setValue(vertical->value() + (AKey == Qt::Key_Up ? -15 : 15));
        break;
    default:
        return false;
    }
    viewport()->update();
    return true;
}

void TScrollBoxEx::keyPressEvent(QKeyEvent *AEvent)
{
    if (!BoxKeyDown(AEvent->key(), AEvent->modifiers()))
        QScrollArea::keyPressEvent(AEvent);
}

void TScrollBoxEx::resizeEvent(QResizeEvent *AEvent)
{
    QScrollArea::resizeEvent(AEvent);
    // Comes after the base class has handled the new size, because the canvas is never smaller
    // than the viewport and has to follow it.
    SetScrollBars();
}

TBlockTabSheet::TBlockTabSheet(TMainForm *AMainForm, QTabWidget *APageControl)
    : QWidget(nullptr)
    , FForm(AMainForm)
    , FPageControl(APageControl)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Box = new TScrollBoxEx(this);
    layout->addWidget(Box);
    // The tab's text is the only place where the caption is kept, so SetCaption has an effect only
    // from here on.
    APageControl->addTab(this, QString());
}

TBlockTabSheet::~TBlockTabSheet()
{
    // The functions whose bodies lie on this page go with it.
    if (IFlowchartOwner *project = IFlowchartOwner::Current()) {
        project->DeleteFunctionsOnPage(this);
        // So do its comments, while the box they measure the page in still stands.
        for (TComment *comment : project->CommentList()) {
            if (comment->Page() == this)
                delete comment;
        }
    }
}

QString TBlockTabSheet::Caption() const
{
    // A page that is not in the tab control has index -1; its caption reads as empty and setting
    // one does nothing.
    const int index = PageIndex();
    return index >= 0 ? FPageControl->tabText(index) : QString();
}

void TBlockTabSheet::SetCaption(const QString &ACaption)
{
    const int index = PageIndex();
    if (index >= 0)
        FPageControl->setTabText(index, ACaption);
}

int TBlockTabSheet::PageIndex() const
{
    return FPageControl->indexOf(const_cast<TBlockTabSheet *>(this));
}

bool TBlockTabSheet::IsMain() const
{
    IFlowchartOwner *project = IFlowchartOwner::Current();
    return project && project->MainPage() == this;
}

void TBlockTabSheet::ExportToXML(QDomElement &ANode) const
{
    QDomElement element = ANode.ownerDocument().createElement(QStringLiteral("page"));
    // The main page is stored under a fixed marker instead of its caption, so it can be told apart
    // whatever its tab says.
    element.setAttribute(QStringLiteral("name"),
                         IsMain() ? IFlowchartOwner::MainPageMarker : Caption());
    element.setAttribute(QStringLiteral("hScrollRange"), Box->Canvas()->width());
    element.setAttribute(QStringLiteral("vScrollRange"), Box->Canvas()->height());
    // In page pixels at any scale, so a page saved while zoomed gives the same numbers.
    const QPoint scroll = Box->ScrollPos();
    element.setAttribute(QStringLiteral("hScrollPos"), scroll.x());
    element.setAttribute(QStringLiteral("vScrollPos"), scroll.y());
    ANode.appendChild(element);
}

// Restores canvas size and scroll position; the name is not read here. All four values are fetched
// before the page is touched.
void TBlockTabSheet::ImportFromXML(const QDomElement &ANode)
{
    using XMLValues::RequiredInt;
    // The canvas size is the scroll range; ranges come before positions.
    const int horizontalRange = RequiredInt(ANode, QStringLiteral("hScrollRange"));
    const int horizontalPos = RequiredInt(ANode, QStringLiteral("hScrollPos"));
    const int verticalRange = RequiredInt(ANode, QStringLiteral("vScrollRange"));
    const int verticalPos = RequiredInt(ANode, QStringLiteral("vScrollPos"));
    const QSize client = Box->PageViewportSize();
    // A stored range smaller than the present view is raised to it: 1200 in a view of 1400 becomes
    // 1400. This has to precede SetScrollPos, whose bars would otherwise clamp the position to the
    // old range.
    Box->Canvas()->resize(qMax(horizontalRange, client.width()),
                          qMax(verticalRange, client.height()));
    Box->SetScrollPos(QPoint(horizontalPos, verticalPos));
}
