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
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <utility>

// The memo of a comment, filling it: moves and resizes its comment with the mouse, starts the
// drag of its text and opens the page menu for it.
class TCommentMemo final : public TMemoEx
{
public:
    explicit TCommentMemo(TComment *AComment)
        : TMemoEx(AComment)
        , FComment(AComment)
    {
        viewport()->setMouseTracking(true);
    }

    // The border shows while the mouse is on the comment, while it has the focus, and while it
    // is empty, so that an empty comment can be seen and found.
    void UpdateBorder()
    {
        SetHoverBorder(underMouse() || FMouseAction != TMouseAction::None || hasFocus() ||
                       Text().isEmpty());
    }
    // The single border shown while the mouse is over the comment.
    void SetHoverBorder(bool AValue);

protected:
    void enterEvent(QEnterEvent *AEvent) override
    {
        TMemoEx::enterEvent(AEvent);
        SetHoverBorder(true);
    }
    void leaveEvent(QEvent *AEvent) override
    {
        TMemoEx::leaveEvent(AEvent);
        // The border stays while the left button holds a move or a resize.
        if (FMouseAction == TMouseAction::None)
            UpdateBorder();
    }
    void focusInEvent(QFocusEvent *AEvent) override
    {
        TMemoEx::focusInEvent(AEvent);
        UpdateBorder();
    }
    void focusOutEvent(QFocusEvent *AEvent) override
    {
        TMemoEx::focusOutEvent(AEvent);
        UpdateBorder();
    }
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override
    {
        // The page menu, with the comment as its target (its Memo and Comment commands).
        if (TBlock::Hooks.PopupPageMenu)
            TBlock::Hooks.PopupPageMenu(FComment, AEvent->globalPos());
    }

private:
    // What a left press started.
    enum class TMouseAction
    {
        None,
        Press,
        Move,
        Resize
    };

    void ShowCursorAt(const QPoint &APos);
    void EndMoveOrResize();

    TComment *FComment;
    TMouseAction FMouseAction = TMouseAction::None;
    Qt::Edges FResizeEdges;
    // Where the press was on the page: the distance the mouse goes on the page, at any scale.
    QPoint FPressPoint;
    QRect FPressGeometry;
};

namespace {

// One memo that is never shown on screen paints every comment whose memo is not made, so that
// such a comment looks as its own memo would make it look.
TMemoEx *CommentPaintingMemo()
{
    static QPointer<TMemoEx> memo;
    if (!memo) {
        memo = new TMemoEx;
        memo->setAttribute(Qt::WA_DontShowOnScreen);
        // Shown (off screen) so that its scroll bars come and go with the text as a made
        // memo's do, and are drawn with it.
        memo->show();
    }
    return memo;
}

} // namespace

TComment::TComment(TBlockTabSheet *APage, int ALeft, int ATop, int AWidth, int AHeight)
    : QWidget(APage->Box->Canvas())
    , FBackColor(APage->Box->Color())
    , FPage(APage)
{
    QFont commentFont = font();
    commentFont.setFamily(GSettings->FlowchartFontName());
    commentFont.setPointSize(GSettings->FlowchartFontSize());
    setFont(commentFont);
    setMinimumSize(25, 25);
    setGeometry(ALeft, ATop, AWidth, AHeight);
    show();
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        project->AddComponent(this);
}

TComment *TComment::CreateDefault(TBlockTabSheet *APage)
{
    return new TComment(APage, 20, 20, 150, 50);
}

TComment::~TComment()
{
    hide();
    // The memo goes first: it follows the comment to the end.
    delete std::exchange(FMemo, nullptr);
    if (IFlowchartOwner *project = IFlowchartOwner::Current()) {
        if (project->GetHeaderComment() == this)
            project->SetHeaderComment(nullptr);
    }
    if (FPage)
        FPage->Box->SetScrollBars();
}

TMemoEx *TComment::ExistingMemo() const
{
    return FMemo;
}

TMemoEx *TComment::Memo() const
{
    if (FMemo)
        return FMemo;
    auto *self = const_cast<TComment *>(this);
    auto *memo = new TCommentMemo(self);
    memo->setGeometry(rect());
    memo->SetBackColor(FBackColor);
    memo->SetFontColor(FFontColor);
    // Kept aside until the memo shows: the text was announced when it was set.
    {
        const QSignalBlocker blocker(memo);
        memo->SetText(std::exchange(self->FText, QString()));
    }
    memo->SetOptions(FOptions);
    FMemo = memo;
    self->setFocusProxy(memo);
    connect(memo, &QPlainTextEdit::textChanged, self, [self] { self->TextChanged(); });
    memo->UpdateBorder();
    memo->show();
    return memo;
}

void TComment::BeginEdit()
{
    Memo()->setFocus();
}

QString TComment::Text() const
{
    return FMemo ? FMemo->Text() : FText;
}

void TComment::SetText(const QString &AText)
{
    if (FMemo) {
        FMemo->SetText(AText);
        return;
    }
    FText = AText;
    // Those who follow the text learn of the change as if a memo had taken it.
    TextChanged();
    update();
}

void TComment::TextChanged()
{
    IFlowchartOwner *project = IFlowchartOwner::Current();
    if (project)
        project->SetChanged();
    // The header comment is part of the generated program.
    if (project && IsHeader())
        project->UpdateCodeEditor();
    if (FMemo)
        FMemo->UpdateBorder();
}

TColor TComment::FontColor() const
{
    return FMemo ? FMemo->FontColor() : FFontColor;
}

void TComment::SetFontColor(TColor AColor)
{
    if (FMemo) {
        FMemo->SetFontColor(AColor);
        return;
    }
    FFontColor = AColor;
    update();
}

TColor TComment::BackColor() const
{
    return FMemo ? FMemo->BackColor() : FBackColor;
}

void TComment::SetBackColor(TColor AColor)
{
    if (FMemo) {
        FMemo->SetBackColor(AColor);
        return;
    }
    FBackColor = AColor;
    update();
}

TMemoOptions TComment::Options() const
{
    return FMemo ? FMemo->Options() : FOptions;
}

QFrame::Shape TComment::frameShape() const
{
    if (FMemo)
        return FMemo->frameShape();
    return FText.isEmpty() ? QFrame::Box : QFrame::NoFrame;
}

QTextCursor TComment::textCursor() const
{
    return FMemo ? FMemo->textCursor() : QTextCursor();
}

TComment *TComment::Clone(TBlockTabSheet *APage, const QPoint &ATopLeft) const
{
    auto *copy = new TComment(APage, ATopLeft.x(), ATopLeft.y(), width(), height());
    // Visibility, size (not position), font, text, options and scroll position.
    copy->setVisible(isVisibleTo(parentWidget()));
    copy->resize(size());
    copy->setFont(font());
    copy->SetFontColor(FontColor());
    copy->FOptions = Options();
    copy->SetText(Text());
    return copy;
}

void TComment::SetPage(TBlockTabSheet *APage)
{
    if (!APage || APage == FPage)
        return;
    // A pinned comment waits hidden on its new page until its block unpins it.
    const bool visible = !isHidden();
    // The visible state has to be read before this point, because setParent hides a widget. It is
    // taken from isHidden and not isVisible, since a note on a tab that is not showing is
    // invisible without having been hidden itself.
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
    // isVisible also depends on the parents, so a comment on a tab that is not showing returns
    // null here even though it was not hidden itself.
    return isVisible() ? const_cast<TComment *>(this) : nullptr;
}

void TComment::SetZOrder(int AValue)
{
    // Each page gets its own band of 100: value 3 on the page with index 2 is stored as 203. The
    // stored number already includes the band, which is why ImportFromXML assigns FZOrder directly
    // and does not come through here.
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
    Options().SaveInXML(element, font());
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
    if (FMemo) {
        FMemo->GetFromXML(ANode);
    } else {
        FOptions.GetFromXML(ANode, font());
        update();
    }
    FPinControl = APinControl;
    // A pinned comment waits hidden until its block unpins it.
    setVisible(visible && !APinControl);
    return errNone;
}

QMimeData *TComment::CreateDragData() const
{
    // The text goes in twice: as plain text for general drop targets, and under the comment's own
    // type so that a target can tell it from other text. The caller takes over the returned
    // object.
    auto *dragData = new QMimeData;
    dragData->setText(Text());
    dragData->setData(DragMimeType, Text().toUtf8());
    return dragData;
}

void TComment::BeginDrag()
{
    QMimeData *dragData = CreateDragData();
    // The hook replaces the system drag completely and takes over the data. Without it, QDrag
    // becomes the owner, and exec returns only when the drag is over.
    if (RunDrag) {
        RunDrag(this, dragData);
        return;
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void TComment::paintEvent(QPaintEvent *)
{
    if (FMemo)
        return;
    // Drawn as the memo would draw it: with its border, options and scroll position.
    TMemoEx *memo = CommentPaintingMemo();
    memo->setPalette(palette());
    memo->setFont(font());
    memo->resize(size());
    memo->SetBackColor(FBackColor);
    memo->SetFontColor(FFontColor);
    memo->setFrameShape(frameShape());
    memo->setFrameShadow(QFrame::Plain);
    if (memo->Text() != FText)
        memo->SetText(FText);
    memo->SetOptions(FOptions);
    // Drawn apart and laid on: a widget rendered within another's painting loses where that
    // one lies on the device.
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    memo->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.drawImage(QPoint(0, 0), image);
}

void TComment::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    if (FMemo)
        FMemo->setGeometry(rect());
}

void TComment::enterEvent(QEnterEvent *AEvent)
{
    QWidget::enterEvent(AEvent);
    // The memo, made now, shows its border at once and takes the events that follow.
    if (!FMemo)
        static_cast<TCommentMemo *>(Memo())->SetHoverBorder(true);
}

void TComment::leaveEvent(QEvent *AEvent)
{
    QWidget::leaveEvent(AEvent);
    if (!FMemo)
        return;
    // A memo shown under the mouse is told of its coming but not always of its going: the
    // mouse that left the comment left the memo inside it.
    FMemo->setAttribute(Qt::WA_UnderMouse, false);
    FMemo->UpdateBorder();
}

void TComment::PassToMemo(QMouseEvent *AEvent)
{
    TMemoEx *memo = Memo();
    QWidget *viewport = memo->viewport();
    if (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseButtonDblClick)
        memo->setFocus(Qt::MouseFocusReason);
    const QPointF local = viewport->mapFrom(this, AEvent->position().toPoint());
    QMouseEvent event(AEvent->type(), local, AEvent->globalPosition(), AEvent->button(),
                      AEvent->buttons(), AEvent->modifiers());
    QCoreApplication::sendEvent(viewport, &event);
    AEvent->accept();
}

void TComment::mousePressEvent(QMouseEvent *AEvent)
{
    if (!FMemo) {
        PassToMemo(AEvent);
        return;
    }
    // The memo's left press, which it passes on to the page as a comment's always went.
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QPointF local = mapTo(parent, AEvent->position().toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, local, AEvent->globalPosition(), AEvent->button(),
                      AEvent->buttons(), AEvent->modifiers());
    QCoreApplication::sendEvent(parent, &press);
    AEvent->accept();
}

void TComment::mouseMoveEvent(QMouseEvent *AEvent)
{
    if (!FMemo) {
        PassToMemo(AEvent);
        return;
    }
    QWidget::mouseMoveEvent(AEvent);
}

void TComment::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    if (!FMemo) {
        PassToMemo(AEvent);
        return;
    }
    QWidget::mouseDoubleClickEvent(AEvent);
}

void TComment::contextMenuEvent(QContextMenuEvent *AEvent)
{
    if (TBlock::Hooks.PopupPageMenu)
        TBlock::Hooks.PopupPageMenu(this, AEvent->globalPos());
    AEvent->accept();
}

void TCommentMemo::SetHoverBorder(bool AValue)
{
    const QFrame::Shape shape = AValue ? QFrame::Box : QFrame::NoFrame;
    if (frameShape() == shape)
        return;
    // The border takes a pixel from the text area; the text stays where it was scrolled to.
    const QPoint scroll = ScrollPos();
    setFrameShape(shape);
    setFrameShadow(QFrame::Plain);
    SetScrollPos(scroll);
}

void TCommentMemo::ShowCursorAt(const QPoint &APos)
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

void TCommentMemo::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() != Qt::LeftButton) {
        TMemoEx::mousePressEvent(AEvent);
        return;
    }
    // Event positions are the text area's; the zones are the comment's.
    const QPoint pos = viewport()->mapTo(this, AEvent->position().toPoint());
    FPressPoint = FComment->mapToParent(mapToParent(pos));
    FPressGeometry = FComment->geometry();
    FResizeEdges = Geometry::ResizeEdgesAt(size(), pos);
    if (FResizeEdges) {
        FMouseAction = TMouseAction::Resize;
        SetHoverBorder(true);
        return;
    }
    if (AEvent->modifiers().testFlag(Qt::ShiftModifier) && !Text().isEmpty()) {
        FMouseAction = TMouseAction::None;
        FComment->BeginDrag();
        return;
    }
    FComment->raise();
    SetHoverBorder(true);
    // A press that does not move places the caret; moving it moves the comment.
    FMouseAction = TMouseAction::Press;
    TMemoEx::mousePressEvent(AEvent);
}

void TCommentMemo::mouseMoveEvent(QMouseEvent *AEvent)
{
    const QPoint delta =
        FComment->mapToParent(mapToParent(viewport()->mapTo(this, AEvent->position().toPoint()))) -
        FPressPoint;
    if (!(AEvent->buttons() & Qt::LeftButton) || FMouseAction == TMouseAction::None) {
        ShowCursorAt(viewport()->mapTo(this, AEvent->position().toPoint()));
        TMemoEx::mouseMoveEvent(AEvent);
        return;
    }
    if (FMouseAction == TMouseAction::Press &&
        delta.manhattanLength() >= QApplication::startDragDistance())
        FMouseAction = TMouseAction::Move;
    if (FMouseAction == TMouseAction::Move) {
        FComment->move(FPressGeometry.topLeft() + delta);
    } else if (FMouseAction == TMouseAction::Resize) {
        const int newWidth = FResizeEdges.testFlag(Qt::RightEdge)
                                 ? FPressGeometry.width() + delta.x()
                                 : FPressGeometry.width();
        const int newHeight = FResizeEdges.testFlag(Qt::BottomEdge)
                                  ? FPressGeometry.height() + delta.y()
                                  : FPressGeometry.height();
        FComment->resize(qMax(newWidth, FComment->minimumWidth()),
                         qMax(newHeight, FComment->minimumHeight()));
    }
}

void TCommentMemo::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::LeftButton && FMouseAction != TMouseAction::None)
        EndMoveOrResize();
    TMemoEx::mouseReleaseEvent(AEvent);
}

void TCommentMemo::EndMoveOrResize()
{
    const TMouseAction action = FMouseAction;
    FMouseAction = TMouseAction::None;
    UpdateBorder();
    if (action == TMouseAction::Resize)
        UpdateScrolls();
    if (FComment->geometry() == FPressGeometry)
        return;
    if (TBlockTabSheet *page = FComment->Page())
        page->Box->SetScrollBars();
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        project->SetChanged();
    if (TBlock::Hooks.RepaintOverview)
        TBlock::Hooks.RepaintOverview();
}

void TCommentMemo::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::LeftButton) {
        selectAll();
        return;
    }
    TMemoEx::mouseDoubleClickEvent(AEvent);
}
