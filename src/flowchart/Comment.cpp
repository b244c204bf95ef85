#include "flowchart/Comment.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/FlowchartOwner.h"
#include "lang/XMLValues.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include "flowchart/Geometry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

TComment::TComment(TBlockTabSheet *APage, int ALeft, int ATop, int AWidth, int AHeight)
    : TMemoEx(APage->Box->Canvas())
    , FPage(APage)
{
    SetBackColor(APage->Box->Color());
    QFont commentFont = font();
    commentFont.setFamily(GSettings->FlowchartFontName());
    commentFont.setPointSize(GSettings->FlowchartFontSize());
    setFont(commentFont);
    SetFontColor(clNavy);
    setMinimumSize(25, 25);
    setGeometry(ALeft, ATop, AWidth, AHeight);
    show();
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        project->AddComponent(this);
    viewport()->setMouseTracking(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        IFlowchartOwner *project = IFlowchartOwner::Current();
        if (project)
            project->SetChanged();
        // The header comment is part of the generated program.
        if (project && IsHeader())
            project->UpdateCodeEditor();
        UpdateBorder();
    });
    UpdateBorder();
}

TComment *TComment::CreateDefault(TBlockTabSheet *APage)
{
    return new TComment(APage, 20, 20, 150, 50);
}

TComment::~TComment()
{
    hide();
    if (IFlowchartOwner *project = IFlowchartOwner::Current()) {
        if (project->GetHeaderComment() == this)
            project->SetHeaderComment(nullptr);
    }
    if (FPage)
        FPage->Box->SetScrollBars();
}

TComment *TComment::Clone(TBlockTabSheet *APage, const QPoint &ATopLeft) const
{
    auto *copy = new TComment(APage, ATopLeft.x(), ATopLeft.y(), width(), height());
    copy->CloneFrom(this);
    return copy;
}

void TComment::SetPage(TBlockTabSheet *APage)
{
    if (!APage || APage == FPage)
        return;
    // A pinned comment waits hidden on its new page until its block unpins it.
    const bool visible = !isHidden();
    FPage = APage;
    setParent(APage->Box->Canvas());
    setVisible(visible);
}

bool TComment::IsHeader() const
{
    IFlowchartOwner *project = IFlowchartOwner::Current();
    return project && project->GetHeaderComment() == this;
}

void TComment::SetIsHeader(bool AValue)
{
    IFlowchartOwner *project = IFlowchartOwner::Current();
    if (!project)
        return;
    if (AValue)
        project->SetHeaderComment(this);
    else if (project->GetHeaderComment() == this)
        project->SetHeaderComment(nullptr);
}

QWidget *TComment::GetHandle() const
{
    return isVisible() ? const_cast<TComment *>(this) : nullptr;
}

void TComment::SetZOrder(int AValue)
{
    FZOrder = AValue + 100 * (FPage ? FPage->PageIndex() : 0);
}

void TComment::SetActive(bool AValue)
{
    FActive = AValue;
    setVisible(AValue);
}

void TComment::ExportToXML(QDomElement &ANode)
{
    // Comments over a flowchart are saved with its blocks.
    IFlowchartOwner *project = IFlowchartOwner::Current();
    if (FPinControl || (project && project->FindMainBlockForControl(this)))
        return;
    ExportToXML2(ANode);
    // Files keep page-level positions relative to the scrolled view.
    if (FPage) {
        QDomElement element = ANode.lastChildElement(QStringLiteral("comment"));
        const QPoint scroll = FPage->Box->ScrollPos();
        element.setAttribute(QStringLiteral("x"), x() - scroll.x());
        element.setAttribute(QStringLiteral("y"), y() - scroll.y());
    }
}

void TComment::ExportToXML2(QDomElement &ANode)
{
    QDomElement element = ANode.ownerDocument().createElement(QStringLiteral("comment"));
    element.appendChild(ANode.ownerDocument().createCDATASection(Text()));
    element.setAttribute(QStringLiteral("x"), x());
    element.setAttribute(QStringLiteral("y"), y());
    element.setAttribute(QStringLiteral("w"), width());
    element.setAttribute(QStringLiteral("h"), height());
    element.setAttribute(QStringLiteral("fontsize"), font().pointSize());
    element.setAttribute(QStringLiteral("v"), XMLValues::BoolText(!isHidden() || FPinControl));
    element.setAttribute(QStringLiteral("ZOrdVal"), FZOrder);
    element.setAttribute(QStringLiteral("isHeader"), XMLValues::BoolText(IsHeader()));
    if (FPage && !FPage->IsMain())
        element.setAttribute(QStringLiteral("tab"), FPage->Caption());
    const int style = TInfra::EncodeFontStyle(font());
    if (style != 0)
        element.setAttribute(QStringLiteral("fontstyle"), style);
    SaveInXML(element);
    ANode.appendChild(element);
}

TError TComment::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    return ImportFromXML(TXMLNode(ANode), nullptr);
}

TError TComment::ImportFromXML(const TXMLNode &ANode, TBlock *APinControl)
{
    using namespace XMLValues;
    setGeometry(RequiredInt(ANode, QStringLiteral("x")), RequiredInt(ANode, QStringLiteral("y")),
                RequiredInt(ANode, QStringLiteral("w")), RequiredInt(ANode, QStringLiteral("h")));
    const int fontSize = RequiredInt(ANode, QStringLiteral("fontsize"), 0, MaxFontSize);
    QFont commentFont = font();
    if (fontSize >= 8 && fontSize <= 12)
        commentFont.setPointSize(fontSize);
    const int style = OptionalInt(ANode, QStringLiteral("fontstyle"), 0);
    if (style > 0)
        TInfra::DecodeFontStyle(style, commentFont);
    setFont(commentFont);
    const bool visible = RequiredBool(ANode, QStringLiteral("v"));
    FZOrder = RequiredInt(ANode, QStringLiteral("ZOrdVal"));
    SetIsHeader(RequiredBool(ANode, QStringLiteral("isHeader")));
    SetText(ElementText(ANode));
    GetFromXML(ANode);
    FPinControl = APinControl;
    // A pinned comment waits hidden until its block unpins it.
    setVisible(visible && !APinControl);
    return errNone;
}

QMimeData *TComment::CreateDragData() const
{
    auto *dragData = new QMimeData;
    dragData->setText(Text());
    dragData->setData(DragMimeType, Text().toUtf8());
    return dragData;
}

void TComment::BeginDrag()
{
    QMimeData *dragData = CreateDragData();
    if (RunDrag) {
        RunDrag(this, dragData);
        return;
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void TComment::SetHoverBorder(bool AValue)
{
    const QFrame::Shape shape = AValue ? QFrame::Box : QFrame::NoFrame;
    if (frameShape() == shape)
        return;
    // The border takes a pixel from the text area; the text stays where it was scrolled to.
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    setFrameShape(shape);
    setFrameShadow(QFrame::Plain);
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

void TComment::ShowCursorAt(const QPoint &APos)
{
    const Qt::Edges edges = Geometry::ResizeEdgesAt(size(), APos);
    if (edges == (Qt::RightEdge | Qt::BottomEdge))
        viewport()->setCursor(Qt::SizeFDiagCursor);
    else if (edges == Qt::RightEdge)
        viewport()->setCursor(Qt::SizeHorCursor);
    else if (edges == Qt::BottomEdge)
        viewport()->setCursor(Qt::SizeVerCursor);
    else
        viewport()->setCursor(Qt::IBeamCursor);
}

void TComment::enterEvent(QEnterEvent *AEvent)
{
    TMemoEx::enterEvent(AEvent);
    SetHoverBorder(true);
}

void TComment::leaveEvent(QEvent *AEvent)
{
    TMemoEx::leaveEvent(AEvent);
    // The border stays while the left button holds a move or a resize.
    if (FMouseAction == TMouseAction::None)
        UpdateBorder();
}

void TComment::focusInEvent(QFocusEvent *AEvent)
{
    TMemoEx::focusInEvent(AEvent);
    UpdateBorder();
}

void TComment::focusOutEvent(QFocusEvent *AEvent)
{
    TMemoEx::focusOutEvent(AEvent);
    UpdateBorder();
}

void TComment::UpdateBorder()
{
    SetHoverBorder(underMouse() || FMouseAction != TMouseAction::None || hasFocus() ||
                   Text().isEmpty());
}

void TComment::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() != Qt::LeftButton) {
        TMemoEx::mousePressEvent(AEvent);
        return;
    }
    // Event positions are the text area's; the zones are the comment's.
    const QPoint pos = viewport()->mapTo(this, AEvent->position().toPoint());
    FPressGlobal = AEvent->globalPosition().toPoint();
    FPressGeometry = geometry();
    FResizeEdges = Geometry::ResizeEdgesAt(size(), pos);
    if (FResizeEdges) {
        FMouseAction = TMouseAction::Resize;
        SetHoverBorder(true);
        return;
    }
    if (AEvent->modifiers().testFlag(Qt::ShiftModifier) && !Text().isEmpty()) {
        FMouseAction = TMouseAction::None;
        BeginDrag();
        return;
    }
    raise();
    SetHoverBorder(true);
    // A press that does not move places the caret; moving it moves the comment.
    FMouseAction = TMouseAction::Press;
    TMemoEx::mousePressEvent(AEvent);
}

void TComment::mouseMoveEvent(QMouseEvent *AEvent)
{
    const QPoint global = AEvent->globalPosition().toPoint();
    const QPoint delta = global - FPressGlobal;
    if (!(AEvent->buttons() & Qt::LeftButton) || FMouseAction == TMouseAction::None) {
        ShowCursorAt(viewport()->mapTo(this, AEvent->position().toPoint()));
        TMemoEx::mouseMoveEvent(AEvent);
        return;
    }
    if (FMouseAction == TMouseAction::Press &&
        delta.manhattanLength() >= QApplication::startDragDistance())
        FMouseAction = TMouseAction::Move;
    if (FMouseAction == TMouseAction::Move) {
        move(FPressGeometry.topLeft() + delta);
    } else if (FMouseAction == TMouseAction::Resize) {
        const int newWidth = FResizeEdges.testFlag(Qt::RightEdge)
                                 ? FPressGeometry.width() + delta.x()
                                 : FPressGeometry.width();
        const int newHeight = FResizeEdges.testFlag(Qt::BottomEdge)
                                  ? FPressGeometry.height() + delta.y()
                                  : FPressGeometry.height();
        resize(qMax(newWidth, minimumWidth()), qMax(newHeight, minimumHeight()));
    }
}

void TComment::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::LeftButton && FMouseAction != TMouseAction::None)
        EndMoveOrResize();
    TMemoEx::mouseReleaseEvent(AEvent);
}

void TComment::EndMoveOrResize()
{
    const TMouseAction action = FMouseAction;
    FMouseAction = TMouseAction::None;
    UpdateBorder();
    if (action == TMouseAction::Resize)
        UpdateScrolls();
    if (geometry() == FPressGeometry)
        return;
    if (FPage)
        FPage->Box->SetScrollBars();
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        project->SetChanged();
    if (TBlock::Hooks.RepaintOverview)
        TBlock::Hooks.RepaintOverview();
}

void TComment::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::LeftButton) {
        selectAll();
        return;
    }
    TMemoEx::mouseDoubleClickEvent(AEvent);
}

void TComment::contextMenuEvent(QContextMenuEvent *AEvent)
{
    // The page menu, with the comment as its target (its Memo and Comment commands).
    if (TBlock::Hooks.PopupPageMenu)
        TBlock::Hooks.PopupPageMenu(this, AEvent->globalPos());
}
