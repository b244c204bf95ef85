#include "flowchart/BlockTabSheet.h"
#include "flowchart/MultiInstr_Block.h"

#include "flowchart/Base_Block.h"
#include "flowchart/Comment.h"
#include "flowchart/Geometry.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/FlowchartOwner.h"
#include "lang/XMLValues.h"
#include "services/Settings.h"

#include <QDomDocument>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

TScrollBoxEx::TScrollBoxEx(TBlockTabSheet *APage)
    : QScrollArea(APage)
    , FPage(APage)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    FCanvas = new QWidget;
    FCanvas->setObjectName(QStringLiteral("canvas"));
    QFont canvasFont = font();
    canvasFont.setPointSize(GSettings->FlowchartFontSize());
    canvasFont.setFamily(GSettings->FlowchartFontName());
    FCanvas->setFont(canvasFont);
    setWidget(FCanvas);
    FCanvas->installEventFilter(this);
    SetColor(GSettings->DesktopColor());
    FCanvas->resize(viewport()->size());
}

bool TScrollBoxEx::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // A right-button release over an empty part of the page opens the page menu there.
    if (AWatched == FCanvas && AEvent->type() == QEvent::MouseButtonRelease) {
        auto *mouseEvent = static_cast<QMouseEvent *>(AEvent);
        if (mouseEvent->button() == Qt::RightButton && TBlock::Hooks.PopupPageMenu) {
            TBlock::Hooks.PopupPageMenu(FCanvas, mouseEvent->globalPosition().toPoint());
            return true;
        }
    }
    return QScrollArea::eventFilter(AWatched, AEvent);
}

void TScrollBoxEx::SetColor(TColor AColor)
{
    FColor = AColor;
    QPalette palette = FCanvas->palette();
    palette.setColor(QPalette::Window, ToQColor(AColor));
    FCanvas->setPalette(palette);
    FCanvas->setAutoFillBackground(true);
}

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

void TScrollBoxEx::SetScrollBars()
{
    const QPoint bottomRight = GetBottomRight();
    const QSize wanted(qMax(viewport()->width(), bottomRight.x()),
                       qMax(viewport()->height(), bottomRight.y()));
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

QSize TScrollBoxEx::CaptionHalfAxes(const QFont &AFont, const QString &AText) const
{
    for (const TCaptionMeasure &measure : FCaptionMeasures) {
        if (!measure.Text.isNull() && measure.Text == AText && measure.Font == AFont)
            return measure.HalfAxes;
    }
    const QSize result = MeasureCaption(AFont, AText);
    FCaptionMeasures[FNextCaptionMeasure] = {AFont, AText, result};
    FNextCaptionMeasure = (FNextCaptionMeasure + 1) % FCaptionMeasures.size();
    return result;
}

QSize CaptionHalfAxes(const TBlockTabSheet *APage, const QFont &AFont, const QString &AText)
{
    return APage ? APage->Box->CaptionHalfAxes(AFont, AText) : MeasureCaption(AFont, AText);
}

void TScrollBoxEx::PaintToCanvas(QPainter &APainter) const
{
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
    TMultiLineBlock::MakeMemosFor(AWidget, APainter);
    AWidget->render(&APainter, AAt + part.topLeft(), QRegion(part), QWidget::DrawChildren);
}

QRect TScrollBoxEx::GetDisplayRect() const
{
    const QPoint pos = ScrollPos();
    return QRect(pos.x(), pos.y(), viewport()->width(), viewport()->height());
}

QPoint TScrollBoxEx::ScrollPos() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TScrollBoxEx::SetScrollPos(const QPoint &APos)
{
    horizontalScrollBar()->setValue(APos.x());
    verticalScrollBar()->setValue(APos.y());
}

bool TScrollBoxEx::BoxKeyDown(int AKey, Qt::KeyboardModifiers AShift, bool AFromMainForm)
{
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
    element.setAttribute(QStringLiteral("name"),
                         IsMain() ? IFlowchartOwner::MainPageMarker : Caption());
    element.setAttribute(QStringLiteral("hScrollRange"), Box->Canvas()->width());
    element.setAttribute(QStringLiteral("vScrollRange"), Box->Canvas()->height());
    const QPoint scroll = Box->ScrollPos();
    element.setAttribute(QStringLiteral("hScrollPos"), scroll.x());
    element.setAttribute(QStringLiteral("vScrollPos"), scroll.y());
    ANode.appendChild(element);
}

void TBlockTabSheet::ImportFromXML(const QDomElement &ANode)
{
    using XMLValues::RequiredInt;
    // The canvas size is the scroll range; ranges come before positions.
    const int horizontalRange = RequiredInt(ANode, QStringLiteral("hScrollRange"));
    const int horizontalPos = RequiredInt(ANode, QStringLiteral("hScrollPos"));
    const int verticalRange = RequiredInt(ANode, QStringLiteral("vScrollRange"));
    const int verticalPos = RequiredInt(ANode, QStringLiteral("vScrollPos"));
    Box->Canvas()->resize(qMax(horizontalRange, Box->viewport()->width()),
                          qMax(verticalRange, Box->viewport()->height()));
    Box->SetScrollPos(QPoint(horizontalPos, verticalPos));
}
