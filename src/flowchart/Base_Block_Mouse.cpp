// TBlock's mouse, keyboard, drag and drop.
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
#include "flowchart/FlowchartOwner.h"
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

using BlockShared::SetChangedProject;

namespace {

bool IsInsertableKind(TBlockType AKind)
{
    return AKind != blUnknown && AKind != blMain && AKind != blComment;
}

// The block the mouse moves over; a block that gets the mouse takes it from the one before,
// so that a group block lets go of its zones when the mouse moves onto a child.
QPointer<TBlock> HoveredBlock;

// Where the mouse event AEvent is on ABlock's page (its canvas), or on the screen for a block on
// no page: a distance between two of them is the distance the mouse went on the page, at any
// scale.
QPoint PagePointOf(const TBlock *ABlock, const QMouseEvent *AEvent)
{
    const TBlockTabSheet *page = ABlock->Page();
    if (!page || !page->Box->Canvas()->isAncestorOf(ABlock))
        return AEvent->globalPosition().toPoint();
    return ABlock->mapTo(page->Box->Canvas(), TScrollBoxEx::PixelAt(AEvent->position()));
}

// Where the mouse is in ABlock's coordinates, on a page shown at any scale.
QPoint CursorIn(const TBlock *ABlock)
{
    const TBlockTabSheet *page = ABlock->Page();
    return page ? page->Box->MapFromScreen(ABlock, QCursor::pos())
                : ABlock->mapFromGlobal(QCursor::pos());
}

// The innermost block under the mouse, over its own area or one of its controls: it shows
// its grip.
QPointer<TBlock> GripBlock;

void ShowGripOf(TBlock *ABlock)
{
    if (GripBlock == ABlock)
        return;
    QPointer<TBlock> old = GripBlock;
    GripBlock = ABlock;
    if (old)
        old->UpdateGrip();
    if (ABlock)
        ABlock->UpdateGrip();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Mouse, keyboard, drag and drop

bool TBlock::IsAtSelectPos(const QPoint &APos) const
{
    return QRect(IPoint.x() - 5, IPoint.y(), 10, 10).contains(APos);
}

bool TBlock::IsMouseAtSelectPos() const
{
    return IsAtSelectPos(CursorIn(this));
}

bool TBlock::ShowsGrip() const
{
    if (GripBlock == this || FFrame || IsSelected())
        return true;
    const TStatementEditor *editor = TStatementEditor::Existing();
    const TStatement *edited = editor ? editor->Statement() : nullptr;
    return edited && edited->parentWidget() == this;
}

void TBlock::UpdateGrip()
{
    // The 10-pixel mark down from the grip point, with a pixel to spare around it.
    update(QRect(IPoint.x() - 2, IPoint.y() - 1, 5, 13));
}

int TBlock::InsertionPointAt(const QPoint &APos) const
{
    const QPoint start = BottomArrowStart();
    if (qAbs(APos.x() - start.x()) <= 5 && APos.y() >= start.y() && APos.y() < height())
        return 0;
    return -1;
}

void TBlock::ResizeZoneAt(const QPoint &APos, bool &AHorz, bool &AVert) const
{
    const Qt::Edges edges = FFrame ? Geometry::ResizeEdgesAt(size(), APos) : Qt::Edges();
    AHorz = edges.testFlag(Qt::RightEdge);
    AVert = edges.testFlag(Qt::BottomEdge);
}

void TBlock::SetInsertionPoint(int AValue)
{
    if (AValue == FRedArrow && AValue == FShownRedArrow)
        return;
    FRedArrow = AValue;
    FShownRedArrow = AValue;
    update();
}

void TBlock::SelectAtGrip(bool AAtGrip)
{
    if (!AAtGrip) {
        DeSelect();
        return;
    }
    if (IsSelected())
        return;
    ChangeColor(GSettings->SelectColor());
    if (GSettings->EditorAutoSelectBlock() && Hooks.SelectCode)
        Hooks.SelectCode(this, true);
    if (Hooks.RepaintOverview)
        Hooks.RepaintOverview();
}

void TBlock::MouseMoveAt(const QPoint &APos)
{
    // Onto a statement is off the block, under the text cursor.
    if (TStatement::At(this, APos)) {
        if (!FOverStatement) {
            FOverStatement = true;
            ControlEntered();
        }
        setCursor(Qt::IBeamCursor);
        return;
    }
    FOverStatement = false;
    SelectAtGrip(IsAtSelectPos(APos));
    bool horz = false;
    bool vert = false;
    ResizeZoneAt(APos, horz, vert);
    const int arrow = InsertionPointAt(APos);
    SetInsertionPoint(arrow);
    if (arrow >= 0)
        setCursor(Hooks.InsertCursor ? Hooks.InsertCursor() : QCursor(Qt::PointingHandCursor));
    else if (horz && vert)
        setCursor(Qt::SizeFDiagCursor);
    else if (horz)
        setCursor(Qt::SizeHorCursor);
    else if (vert)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void TBlock::mouseMoveEvent(QMouseEvent *AEvent)
{
    // A drag from a press on a statement selects in the shared line edit.
    if (FPressed && !FromStatementEditor) {
        if (AEvent->buttons() & Qt::LeftButton)
            FPressed->EditWith(AEvent, AEvent->position().toPoint());
        return;
    }
    if (AEvent->buttons() & Qt::LeftButton) {
        if (FHResize || FVResize)
            UserResizeTo(PagePointOf(this, AEvent));
        else if (FMovingFlowchart)
            MoveFlowchartTo(PagePointOf(this, AEvent));
        else if (IsFoldedMain())
            MouseMoveAt(AEvent->position().toPoint());
        return;
    }
    if (HoveredBlock != this) {
        if (HoveredBlock)
            HoveredBlock->OnMouseLeave(true);
        HoveredBlock = this;
    }
    ShowGripOf(this);
    MouseMoveAt(AEvent->position().toPoint());
}

void TBlock::mousePressEvent(QMouseEvent *AEvent)
{
    // The right button acts on release (the page menu); the press stays with this block.
    if (AEvent->button() != Qt::LeftButton)
        return;
    // A press passed on by a memo gets no release here; the next press starts afresh.
    FMovingFlowchart = false;
    const QPoint pos = AEvent->position().toPoint();
    if (!FromStatementEditor) {
        if (TStatement *statement = TStatement::At(this, pos)) {
            FPressed = statement;
            statement->EditWith(AEvent, pos);
            return;
        }
    }
    if (IsAtSelectPos(pos)) {
        if (FType != blMain && FType != blReturn)
            BeginDrag();
        return;
    }
    bool horz = false;
    bool vert = false;
    ResizeZoneAt(pos, horz, vert);
    if (horz || vert) {
        FHResize = horz;
        FVResize = vert;
        FPressPoint = PagePointOf(this, AEvent);
        FPressSize = size();
        return;
    }
    // A folded flowchart only selects and resizes: it is not dragged around.
    if (IsFoldedMain())
        return;
    if (FRedArrow >= 0) {
        const TBlockType kind = Hooks.ChosenKind ? Hooks.ChosenKind() : blUnknown;
        if (IsInsertableKind(kind) && (kind != blReturn || CanInsertReturnBlock()) &&
            Hooks.InsertBlock)
            Hooks.InsertBlock(this, kind);
        return;
    }
    if (FTopParentBlock) {
        FMovingFlowchart = true;
        FPressPoint = PagePointOf(this, AEvent);
        FPressTopLeft = FTopParentBlock->pos();
        FPressSize = FTopParentBlock->size();
    }
}

bool TBlock::IsFoldedMain() const
{
    const auto *main = qobject_cast<const TMainBlock *>(this);
    return main && !main->Expanded();
}

void TBlock::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (FPressed && !FromStatementEditor) {
        QPointer<TStatement> pressed = std::exchange(FPressed, nullptr);
        if (AEvent->button() == Qt::LeftButton) {
            pressed->EditWith(AEvent, AEvent->position().toPoint());
            return;
        }
    }
    if (AEvent->button() == Qt::RightButton) {
        if (Hooks.PopupPageMenu) {
            const TBlockTabSheet *page = Page();
            Hooks.PopupPageMenu(this, page ? page->Box->ScreenPointOf(
                                                 this, TScrollBoxEx::PixelAt(AEvent->position()))
                                           : AEvent->globalPosition().toPoint());
        }
        return;
    }
    if (AEvent->button() != Qt::LeftButton)
        return;
    if (FHResize || FVResize) {
        EndUserResize();
    } else if (FMovingFlowchart) {
        FMovingFlowchart = false;
        if (auto *main = qobject_cast<TMainBlock *>(FTopParentBlock)) {
            if (main->pos() != FPressTopLeft)
                SetChangedProject();
            main->KeepReachable();
        }
    }
}

void TBlock::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    const QPoint pos = AEvent->position().toPoint();
    if (TStatement *statement = TStatement::At(this, pos)) {
        FPressed = statement;
        statement->EditWith(AEvent, pos);
        return;
    }
    if (AEvent->button() == Qt::LeftButton && IsAtSelectPos(pos)) {
        ChangeFrame();
        MouseMoveAt(pos);
    }
}

void TBlock::leaveEvent(QEvent *AEvent)
{
    QWidget::leaveEvent(AEvent);
    FOverStatement = false;
    if (HoveredBlock == this)
        HoveredBlock = nullptr;
    if (GripBlock == this)
        ShowGripOf(nullptr);
    // A page menu opened over the block keeps its insertion point for the menu's commands.
    OnMouseLeave(QApplication::activePopupWidget() == nullptr);
}

bool TBlock::event(QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::ToolTip:
        if (TStatement *statement =
                TStatement::At(this, static_cast<QHelpEvent *>(AEvent)->pos())) {
            statement->EditWith(AEvent);
            return true;
        }
        break;
    case QEvent::Hide:
        // A block taken away (removed, folded into its parent) is no longer under the mouse.
        if (GripBlock == this)
            GripBlock = nullptr;
        [[fallthrough]];
    case QEvent::FontChange:
        if (TStatementEditor *editor = TStatementEditor::Existing();
            editor && editor->Statement() && editor->Statement()->parentWidget() == this) {
            if (AEvent->type() == QEvent::Hide)
                editor->Statement()->EndEdit();
            else
                editor->TakeLook();
        }
        break;
    default:
        break;
    }
    return QWidget::event(AEvent);
}

void TBlock::contextMenuEvent(QContextMenuEvent *AEvent)
{
    if (TStatement *statement = TStatement::At(this, AEvent->pos())) {
        statement->EditWith(AEvent, AEvent->pos());
        return;
    }
    AEvent->ignore();
}

void TBlock::childEvent(QChildEvent *AEvent)
{
    QWidget::childEvent(AEvent);
    // Controls are watched for the mouse entering them once they are complete and polished
    // (before they are first shown); statements report it themselves, and blocks are blocks.
    QObject *child = AEvent->child();
    if (AEvent->polished() && child->isWidgetType() && !qobject_cast<TBlock *>(child) &&
        !qobject_cast<TStatement *>(child))
        child->installEventFilter(this);
}

bool TBlock::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::Enter && !qobject_cast<TBlock *>(AWatched)) {
        ControlEntered();
        ShowGripOf(this);
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TBlock::ControlEntered()
{
    if (HoveredBlock == this)
        HoveredBlock = nullptr;
    OnMouseLeave(true);
}

void TBlock::UserResizeTo(const QPoint &APagePos)
{
    TBlockTabSheet *page = Page();
    const QPoint delta = APagePos - FPressPoint;
    int newWidth = FHResize ? FPressSize.width() + delta.x() : width();
    int newHeight = FVResize ? FPressSize.height() + delta.y() : height();
    // The block stays inside the visible part of its page.
    if (page && page->Box->Canvas()->isAncestorOf(this)) {
        const QRect shown = page->Box->GetDisplayRect();
        const QPoint onPage = PagePos();
        newWidth = qMin(newWidth, shown.x() + shown.width() - onPage.x());
        newHeight = qMin(newHeight, shown.y() + shown.height() - onPage.y());
    }
    newWidth = qMax(newWidth, minimumWidth());
    newHeight = qMax(newHeight, minimumHeight());
    SetBounds(x(), y(), newWidth, newHeight);
    update();
}

void TBlock::EndUserResize()
{
    const bool horz = FHResize;
    const bool vert = FVResize;
    TBlock *top = FTopParentBlock ? FTopParentBlock : this;
    top->LockDrawing();
    if (horz && FParentBlock)
        FParentBlock->ResizeHorz(true);
    if (vert) {
        if (auto *group = qobject_cast<TGroupBlock *>(this))
            group->LinkBlocks();
        if (FParentBlock)
            FParentBlock->ResizeVert(true);
    }
    FHResize = false;
    FVResize = false;
    SetChangedProject();
    if (auto *main = qobject_cast<TMainBlock *>(this))
        main->KeepReachable();
    if (Hooks.RepaintOverview)
        Hooks.RepaintOverview();
    top->UnlockDrawing();
}

void TBlock::MoveFlowchartTo(const QPoint &APagePos)
{
    const QPoint topLeft = FPressTopLeft + APagePos - FPressPoint;
    FTopParentBlock->MoveTo(topLeft.x(), topLeft.y());
}

bool TBlock::BlockKeyDown(int AKey)
{
    auto *group = qobject_cast<TGroupBlock *>(this);
    switch (AKey) {
    case Qt::Key_F10:
        if (group && group->Expanded() && group->HasFoldedBlocks())
            group->ExpandAll();
        return true;
    case Qt::Key_F11:
        ChangeFrame();
        // The cursor and the resize zones follow the new frame at once.
        MouseMoveAt(CursorIn(this));
        return true;
    case Qt::Key_F12:
        if (group)
            group->ExpandFold(true);
        return true;
    default:
        return false;
    }
}

QMimeData *TBlock::CreateDragData() const
{
    auto *dragData = new QMimeData;
    dragData->setData(DragMimeType, QByteArray::number(FId));
    return dragData;
}

TBlock *TBlock::BlockFromDragData(const QMimeData *AData)
{
    IFlowchartOwner *project = IFlowchartOwner::Current();
    if (!AData || !project || !AData->hasFormat(DragMimeType))
        return nullptr;
    bool isNumber = false;
    const int id = AData->data(DragMimeType).toInt(&isNumber);
    return isNumber ? qobject_cast<TBlock *>(project->FindObject(id)) : nullptr;
}

void TBlock::BeginDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(CreateDragData());
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

bool TBlock::CanDrop(const TBlock *ASource, bool ACopy) const
{
    if (FRedArrow < 0 || !ASource)
        return false;
    if (ASource->BType() == blMain || ASource->BType() == blReturn)
        return false;
    if (!ACopy) {
        // A block cannot move into itself.
        for (const TBlock *block = this; block; block = block->ParentBlock()) {
            if (block == ASource)
                return false;
        }
    }
    return true;
}

void TBlock::DropBlock(TBlock *ASource, bool ACopy)
{
    if (!CanDrop(ASource, ACopy))
        return;
    // The drop uses the stores of Copy, Cut and Paste without losing what the user put there.
    QObject *undoObject = UndoObject();
    QObject *copyObject = CopyObject();
    SetUndoObject(nullptr);
    SetCopyObject(nullptr);
    if (ACopy) {
        if (Hooks.CopyBlock)
            Hooks.CopyBlock(ASource);
    } else {
        TBlock *sourceTop = ASource->TopParentBlock() ? ASource->TopParentBlock() : ASource;
        sourceTop->LockDrawing();
        if (Hooks.CutBlock)
            Hooks.CutBlock(ASource);
        sourceTop->UnlockDrawing();
    }
    if (Hooks.PasteBlock)
        Hooks.PasteBlock(this);
    SetUndoObject(undoObject);
    SetCopyObject(copyObject);
}

void TBlock::dragEnterEvent(QDragEnterEvent *AEvent)
{
    // Accepted for any block, so that the moves that follow can find an insertion point.
    if (BlockFromDragData(AEvent->mimeData()))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TBlock::dragMoveEvent(QDragMoveEvent *AEvent)
{
    TBlock *source = BlockFromDragData(AEvent->mimeData());
    const bool copy = AEvent->modifiers() & Qt::ShiftModifier;
    SetInsertionPoint(InsertionPointAt(AEvent->position().toPoint()));
    if (CanDrop(source, copy)) {
        AEvent->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        AEvent->accept();
    } else {
        AEvent->ignore();
    }
}

void TBlock::dragLeaveEvent(QDragLeaveEvent *)
{
    OnMouseLeave(true);
}

void TBlock::dropEvent(QDropEvent *AEvent)
{
    TBlock *source = BlockFromDragData(AEvent->mimeData());
    const bool copy = AEvent->modifiers() & Qt::ShiftModifier;
    SetInsertionPoint(InsertionPointAt(AEvent->position().toPoint()));
    if (!CanDrop(source, copy)) {
        AEvent->ignore();
        return;
    }
    AEvent->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    AEvent->accept();
    DropBlock(source, copy);
    OnMouseLeave(true);
}
