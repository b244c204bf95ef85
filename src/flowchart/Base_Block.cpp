/*
 * Holds the behaviour that flowchart blocks share as widgets: geometry, selection, the comments
 * lying over them, removal and undo, focus, XML and code generation. Most of it reaches the
 * block's text through GetTextControl, which may be null, and asks the current project and
 * language, which may be missing too. A comment has canvas coordinates while it is shown and
 * block-relative ones while it is pinned, and hiding, cloning and saving a block all go through
 * that change. Removed and copied objects wait in two file-wide stores with one place each.
 */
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
#include "flowchart/XMLProcessor.h"
#include "lang/XMLValues.h"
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

namespace BlockShared {

// Null as long as there is no infrastructure object, so callers check the result before use.
const TLangDefinition *CurrentLang()
{
    return GInfra ? GInfra->CurrentLang() : nullptr;
}

void SetChangedProject()
{
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        project->SetChanged();
}

} // namespace BlockShared

using BlockShared::CurrentLang;
using BlockShared::SetChangedProject;

namespace {

// A guarded pointer: if the stored object is destroyed elsewhere, for instance along with its
// parent, the store reads as empty instead of dangling.
QPointer<QObject> UndoStore;
QPointer<QObject> CopyStore;

// Font height in pixels, as the one-line edits measure it.
int FontPixelHeight(const QFont &AFont)
{
    if (AFont.pixelSize() > 0)
        return AFont.pixelSize();
    // Points become pixels at 96 dots per inch: 10 pt gives 13.33, rounded to 13, and LineHeight
    // then returns 19.
    return qRound(AFont.pointSizeF() * 96.0 / 72.0);
}

// The text of a text control: a memo's, a statement's or a plain edit's.
QString ControlText(const QObject *AControl)
{
    if (auto *memo = qobject_cast<const TMemoEx *>(AControl))
        return memo->Text();
    if (auto *statement = qobject_cast<const TStatement *>(AControl))
        return statement->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(AControl))
        return edit->text();
    return QString();
}

// A control of another kind, or null, is passed over silently; ControlText answers an empty string
// for it.
void SetControlText(QObject *AControl, const QString &AText)
{
    if (auto *memo = qobject_cast<TMemoEx *>(AControl))
        memo->SetText(AText);
    else if (auto *statement = qobject_cast<TStatement *>(AControl))
        statement->setText(AText);
    else if (auto *edit = qobject_cast<QLineEdit *>(AControl))
        edit->setText(AText);
}

// The hint of a text control; statements keep theirs as the verdict of their check.
QString ControlHint(const QObject *AControl)
{
    if (auto *statement = qobject_cast<const TStatement *>(AControl))
        return statement->Hint();
    auto *widget = qobject_cast<const QWidget *>(AControl);
    return widget ? widget->toolTip() : QString();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TBlock

TBlock::TBlock(TBranch *ABranch, const TBlockParms &AParms, TColorShape AShape, TYYMode AParserMode,
               Qt::Alignment AAlignment)
    : QWidget(ABranch->ParentBlock())
    , FParentBlock(ABranch->ParentBlock())
    , FParentBranch(ABranch)
    , FType(AParms.bt)
    , FTopParentBlock(FParentBlock->TopParentBlock())
    , FShape(AShape)
{
    // A block shares its parent's font (no copy of its own) while it has the flowchart family.
    if (FParentBlock->font().family() != GSettings->FlowchartFontName()) {
        QFont blockFont = FParentBlock->font();
        blockFont.setFamily(GSettings->FlowchartFontName());
        setFont(blockFont);
    }
    FColor = FParentBlock->Color();
    setGeometry(AParms.x, AParms.y, AParms.w, AParms.h);
    // The project hands out the block's id, given the one wanted in AParms.bid. The destructor
    // takes the registration back.
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        FId = project->Register(this, AParms.bid);
    FStatement = new TStatement(this, AParserMode, AAlignment);
    FStatement->resize(FStatement->width(), LineHeight());
    FStatement->EditorAction = [this](TStatement *AEdit) { UpdateEditor(AEdit); };
    FStatement->SetBackColor(GSettings->GetShapeColor(AShape));
    setMouseTracking(true);
    setAcceptDrops(true);
    // Tells Qt not to erase the background first, so the paint event has to cover the block's
    // whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// For a block that lies in no branch: font family and colour come from the settings instead of a
// parent block, and neither parent nor statement is set here. Code that walks up through
// FParentBlock or uses FStatement has to allow for null.
TBlock::TBlock(QWidget *ABox, const TBlockParms &AParms, TColorShape AShape)
    : QWidget(ABox)
    , FType(AParms.bt)
    , FShape(AShape)
{
    QFont blockFont = ABox ? ABox->font() : font();
    blockFont.setFamily(GSettings->FlowchartFontName());
    setFont(blockFont);
    FColor = GSettings->DesktopColor();
    setGeometry(AParms.x, AParms.y, AParms.w, AParms.h);
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        FId = project->Register(this, AParms.bid);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TBlock::~TBlock()
{
    // The comments pinned to the block (a folded, hidden or removed block) go with it: left
    // alive they would be saved at page level with positions relative to a block that is gone.
    const QList<TComment *> pinned = GetPinComments();
    // The loop runs over a list of its own, so it does not depend on what happens to the project's
    // comment list while comments are deleted.
    for (TComment *comment : pinned)
        delete comment;
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        project->UnRegister(this);
}

// The pointer is cleared as well, since GetTextControl hands it out and its callers test it for
// null. After this BlockText is empty.
void TBlock::FreeStatement()
{
    delete FStatement;
    FStatement = nullptr;
}

QObject *TBlock::UndoObject()
{
    return UndoStore;
}

// Only replaces the pointer. The object stored before is not deleted, so a caller that wants it
// gone calls FreeUndoObject first, as Remove does.
void TBlock::SetUndoObject(QObject *AObject)
{
    UndoStore = AObject;
    if (Hooks.UndoStoreChanged)
        Hooks.UndoStoreChanged();
}

void TBlock::FreeUndoObject()
{
    QObject *object = UndoStore;
    // The store is emptied before the delete, so code that runs during the destruction finds no
    // undo object rather than one that is half destroyed.
    UndoStore = nullptr;
    delete object;
    if (Hooks.UndoStoreChanged)
        Hooks.UndoStoreChanged();
}

QObject *TBlock::CopyObject()
{
    return CopyStore;
}

void TBlock::SetCopyObject(QObject *AObject)
{
    CopyStore = AObject;
}

int TBlock::LineHeight() const
{
    return FontPixelHeight(font()) + 6;
}

void TBlock::SetFrame(bool AValue)
{
    if (AValue == FFrame)
        return;
    // Set before DeSelect, which reads the flag: a block that has just been framed keeps its code
    // selected, one that has lost its frame gives it up. An unchanged value returned earlier, so
    // it does not mark the project as changed.
    FFrame = AValue;
    SetChangedProject();
    DeSelect();
    update();
    if (Hooks.SelectCode)
        Hooks.SelectCode(this, FFrame);
}

void TBlock::SetBreakpoint(bool AValue)
{
    if (AValue == FBreakpoint)
        return;
    FBreakpoint = AValue;
    SetChangedProject();
    update();
}

TBlock *TBlock::Next() const
{
    if (!FParentBranch)
        return nullptr;
    // A removed block still knows its branch but is no longer in it; the index is then negative
    // and there is no next block.
    const int index = FParentBranch->IndexOf(this);
    if (index < 0 || index + 1 >= FParentBranch->Count())
        return nullptr;
    return FParentBranch->Blocks()[index + 1];
}

void TBlock::MoveTo(int ALeft, int ATop)
{
    if (ALeft == x() && ATop == y())
        return;
    // The comments go first: MoveComments works out the offset from the block's old position and
    // finds the comments by its old area.
    MoveComments(ALeft, ATop);
    move(ALeft, ATop);
}

// Moving and resizing are separate steps. When CanResize refuses the new size the block has still
// moved, and its old size stays.
void TBlock::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    MoveTo(ALeft, ATop);
    if (AWidth == width() && AHeight == height())
        return;
    if (CanResize(AWidth, AHeight))
        resize(AWidth, AHeight);
}

// More than a question: during a horizontal resize it also moves the connection points to the new
// middle. A width of 200 puts BottomPoint and TopHook at 100 and IPoint at 130. A size below the
// minimum is refused before anything is touched.
bool TBlock::CanResize(int ANewWidth, int ANewHeight)
{
    if (ANewWidth < minimumWidth() || ANewHeight < minimumHeight())
        return false;
    if (FHResize) {
        BottomPoint.setX(ANewWidth / 2);
        TopHook.setX(ANewWidth / 2);
        IPoint.setX(ANewWidth / 2 + 30);
    }
    return true;
}

// Widens the block in whole steps while its statement is typed into, and narrows it again when
// text goes, but not below AWidthBefore or the minimum width. It ignores other statements, blocks
// that do not widen, and a horizontal resize already under way.
void TBlock::FitTypedStatement(const TStatement *AStatement, int AWidthBefore)
{
    if (!AStatement || AStatement != FStatement || !WidensWithStatement() || FHResize ||
        AWidthBefore <= 0)
        return;
    const QFontMetrics metrics = AStatement->fontMetrics();
    const int charWidth = qMax(1, metrics.averageCharWidth());
    const int extras =
        AStatement->LMargin() + AStatement->RMargin() + 2 * TStatementEditor::TextInset + charWidth;
    const QString text = AStatement->text();
    // A text that fits however wide its characters are is not measured: most statements are
    // short, and shaping a text costs more than the rest of a keystroke.
    if (width() == AWidthBefore &&
        text.size() * qint64(metrics.maxWidth()) + extras <= AStatement->width())
        return;
    // The text with the statement's margins, the line edit's insets and room for the caret.
    const int textRoom = metrics.horizontalAdvance(text) + extras;
    // What the block holds beside its statement.
    const int frame = width() - AStatement->width();
    const int needed = frame + textRoom;
    const int step = TypedWidthStepChars * charWidth;
    int wanted = AWidthBefore;
    // Rounds the missing width up to whole steps, so that the block does not change size with
    // every character. With a step of 40, a width of 140 and a need of 165, (25 + 39) / 40 * 40 is
    // 40 and the block becomes 180 wide.
    if (needed > AWidthBefore)
        wanted += (needed - AWidthBefore + step - 1) / step * step;
    // The limit for typed text never pushes a block below the width it already had, because the
    // larger of the two counts.
    wanted = qMin(wanted, qMax(AWidthBefore, frame + MaxTypedChars * charWidth));
    wanted = qMax(wanted, minimumWidth());
    if (wanted == width())
        return;
    // Locking the top block holds the repaint back until this block and its parents have their new
    // widths.
    TBlock *top = FTopParentBlock ? FTopParentBlock : this;
    top->LockDrawing();
    // The flag is raised just for this call, so that CanResize recentres the connection points.
    // BottomHook then follows BottomPoint.
    FHResize = true;
    SetBounds(x(), y(), wanted, height());
    FHResize = false;
    BottomHook = BottomPoint.x();
    if (FParentBlock)
        FParentBlock->ResizeHorz(true);
    if (Hooks.RepaintOverview)
        Hooks.RepaintOverview();
    top->UnlockDrawing();
}

// The answer comes from the top block. A block that is its own top would call itself without end
// here, so it gets null.
TBlockTabSheet *TBlock::Page() const
{
    return FTopParentBlock && FTopParentBlock != this ? FTopParentBlock->Page() : nullptr;
}

void TBlock::MoveComments(int ALeft, int ATop)
{
    const int oldLeft = x();
    const int oldTop = y();
    // A coordinate of 0, old or new, leaves the comments where they are. Otherwise they shift by
    // the block's own offset: when it goes from (50, 80) to (70, 110), a comment at (60, 90) goes
    // to (80, 120).
    if (ALeft == 0 || ATop == 0 || oldLeft == 0 || oldTop == 0)
        return;
    if (ALeft == oldLeft && ATop == oldTop)
        return;
    for (TComment *comment : GetComments(true)) {
        if (comment->isHidden())
            continue;
        comment->move(comment->x() + ALeft - oldLeft, comment->y() + ATop - oldTop);
        comment->raise();
    }
}

QPoint TBlock::PagePos() const
{
    const TBlockTabSheet *page = Page();
    if (!page)
        return pos();
    // mapTo needs the canvas to be an ancestor of the block. Without a page the position within
    // the parent is returned instead.
    return mapTo(page->Box->Canvas(), QPoint(0, 0));
}

QList<TComment *> TBlock::GetComments(bool AInFront) const
{
    QList<TComment *> result;
    IFlowchartOwner *project = IFlowchartOwner::Current();
    const TBlockTabSheet *page = Page();
    // A hidden block has no comments by this rule, so pinning must happen before a block is
    // hidden.
    if (!project || !project->HasComments() || !page || isHidden())
        return result;
    const QRect area(PagePos(), size());
    const QWidget *canvas = page->Box->Canvas();
    const QObjectList stack = canvas->children();
    // Qt keeps sibling widgets in stacking order in the children list, the topmost last. A comment
    // with a lower index than the flowchart therefore lies behind it. If the top block is not
    // found the index is -1 and no comment is left out.
    const qsizetype flowchartIndex =
        FTopParentBlock ? stack.indexOf(static_cast<QObject *>(FTopParentBlock)) : -1;
    for (TComment *comment : project->CommentList()) {
        if (comment->Page() != page || comment->PinControl() || !comment->GetActive())
            continue;
        // Only the comment's top left corner counts; a comment that merely overlaps the block from
        // outside does not belong to it.
        if (!area.contains(comment->pos()))
            continue;
        if (AInFront && stack.indexOf(static_cast<QObject *>(comment)) < flowchartIndex)
            continue;
        result.append(comment);
    }
    return result;
}

QList<TComment *> TBlock::GetPinComments() const
{
    QList<TComment *> result;
    if (IFlowchartOwner *project = IFlowchartOwner::Current()) {
        for (TComment *comment : project->CommentList()) {
            if (comment->PinControl() == this)
                result.append(comment);
        }
    }
    return result;
}

// Hides the comments and makes their positions relative to the block: with the block at (100, 60),
// a comment at (120, 90) is kept at (20, 30). UnPinComments adds the block's position at that
// time, so they come back at the same place on it even if it has moved. Returns how many were
// pinned now, without those pinned earlier.
int TBlock::PinComments()
{
    const QPoint origin = PagePos();
    const QList<TComment *> comments = GetComments();
    for (TComment *comment : comments) {
        comment->hide();
        comment->move(comment->pos() - origin);
        comment->SetPinControl(this);
    }
    return static_cast<int>(comments.size());
}

// Calling it again does nothing, since no comment is pinned to the block any more.
void TBlock::UnPinComments()
{
    const QPoint origin = PagePos();
    for (TComment *comment : GetPinComments()) {
        comment->move(comment->pos() + origin);
        comment->show();
        comment->SetPinControl(nullptr);
        comment->raise();
    }
}

void TBlock::CloneComments(TBlock *ASource)
{
    if (!ASource || !Page())
        return;
    // A cut or dragged source is hidden and keeps its comments pinned: unpinning them would
    // show them at the old place beside their copies.
    const bool sourceShown = !ASource->isHidden();
    ASource->PinComments();
    for (TComment *comment : ASource->GetPinComments()) {
        // The source's comments are pinned, so the copies get block-relative positions. Once
        // pinned to this block, the final UnPinComments places them over it just as the originals
        // lie over the source.
        TComment *copy = comment->Clone(Page(), comment->pos());
        copy->hide();
        copy->SetPinControl(this);
    }
    if (sourceShown)
        ASource->UnPinComments();
    UnPinComments();
}

void TBlock::BringAllToFront()
{
    raise();
    for (TComment *comment : GetComments())
        comment->raise();
}

void TBlock::BringToFrontWithCommentsInFront()
{
    // Taken before the block rises: those behind it stay behind, the others keep their order.
    QList<TComment *> inFront = GetComments(true);
    if (const TBlockTabSheet *page = Page()) {
        const QObjectList stack = page->Box->Canvas()->children();
        // The project's list need not be in stacking order. Raising one after another puts the
        // last on top, so the list is first sorted from back to front.
        std::stable_sort(inFront.begin(), inFront.end(), [&stack](TComment *a, TComment *b) {
            return stack.indexOf(a) < stack.indexOf(b);
        });
    }
    raise();
    for (TComment *comment : inFront)
        comment->raise();
}

TBlockParms TBlock::GetBlockParms() const
{
    // Passes -1 in place of FId, so a clone made from these values does not ask for the id of its
    // source.
    return TBlockParms(FType, x(), y(), width(), height(), -1);
}

void TBlock::SetColor(TColor AColor)
{
    FColor = AColor;
    update();
}

void TBlock::ChangeColor(TColor AColor)
{
    SetColor(AColor);
    for (TComment *comment : GetComments()) {
        if (!comment->isHidden())
            comment->SetBackColor(AColor);
    }
    const TColor shapeColor = GSettings->GetShapeColor(FShape);
    // A shape with a colour of its own keeps it behind the text; one in the desktop colour lets
    // the text follow the block. Selecting such a block therefore tints its text as well.
    const TColor editColor = shapeColor == GSettings->DesktopColor() ? AColor : shapeColor;
    SetTextBackColor(editColor);
}

void TBlock::SetTextBackColor(TColor AColor)
{
    if (auto *statement = qobject_cast<TStatement *>(GetTextControl()))
        statement->SetBackColor(AColor);
    else if (auto *memo = qobject_cast<TMemoEx *>(GetTextControl()))
        memo->SetBackColor(AColor);
}

QObject *TBlock::GetTextControl() const
{
    return FStatement;
}

QString TBlock::BlockText() const
{
    return ControlText(GetTextControl());
}

void TBlock::SetBlockText(const QString &AText)
{
    SetControlText(GetTextControl(), AText);
}

// The font colour carries the verdict of the check: red is an error and olive a warning for
// CountErrWarn and GetTreeNodeText. A missing control gives clNone.
TColor TBlock::ControlFontColor(const QObject *AControl)
{
    if (auto *statement = qobject_cast<const TStatement *>(AControl))
        return statement->FontColor();
    if (auto *memo = qobject_cast<const TMemoEx *>(AControl))
        return memo->FontColor();
    // Plain edits that carry a verdict keep it in a property.
    const QVariant color = AControl ? AControl->property("fontColor") : QVariant();
    return color.isValid() ? color.toInt() : clNone;
}

bool TBlock::ControlCanFocus(const QObject *AControl)
{
    if (auto *statement = qobject_cast<const TStatement *>(AControl))
        return !statement->isHidden() && statement->isEnabled();
    auto *widget = qobject_cast<const QWidget *>(AControl);
    // Asks isHidden and not isVisible: a control on a page that is not in front is not hidden
    // itself, and still counts as able to take the focus.
    return widget && !widget->isHidden() && widget->isEnabled();
}

TColor TBlock::GetFocusColor() const
{
    const QObject *control = GetTextControl();
    return control && control->parent() ? ControlFontColor(control) : clGreen;
}

bool TBlock::CanInsertReturnBlock() const
{
    // Arrow 0 is the place right after the block. A return block can only go at the end of a
    // branch, so the block has to be its last one.
    return FRedArrow == 0 && FParentBranch && !FParentBranch->IsEmpty() &&
           FParentBranch->Last() == this;
}

TErrWarnCount TBlock::CountErrWarn() const
{
    TErrWarnCount result;
    if (const QObject *control = GetTextControl()) {
        const TColor color = ControlFontColor(control);
        if (color == clRed)
            ++result.ErrorCount;
        else if (color == clOlive)
            ++result.WarningCount;
    }
    return result;
}

void TBlock::SetVisible(bool AVisible, bool ASetComments)
{
    // The comments are pinned before the block is hidden, because GetComments finds none for a
    // hidden block.
    if (AVisible != !isHidden() && ASetComments) {
        if (AVisible)
            UnPinComments();
        else
            PinComments();
    }
    setVisible(AVisible);
    // Covers a block that was already shown, for which the first step was skipped; otherwise
    // nothing is left to unpin.
    if (AVisible && ASetComments)
        UnPinComments();
}

// Copies the look, and the text only where both blocks have a statement. Text in another kind of
// control is not copied here.
void TBlock::CloneFrom(const TBlock *ABlock)
{
    if (!ABlock)
        return;
    CloneLookFrom(ABlock);
    auto *source = qobject_cast<TStatement *>(ABlock->GetTextControl());
    auto *target = qobject_cast<TStatement *>(GetTextControl());
    if (source && target) {
        target->setText(source->text());
        target->setGeometry(source->geometry());
        target->setVisible(!source->isHidden());
        target->setCursorPosition(source->cursorPosition());
    }
}

void TBlock::CloneLookFrom(const TBlock *ABlock)
{
    setVisible(!ABlock->isHidden());
    setFont(ABlock->font());
    // Written directly, so cloning neither marks the project as changed nor selects code as
    // SetFrame would.
    FFrame = ABlock->FFrame;
}

TBlock *TBlock::Clone(TBranch *ABranch) const
{
    TBlock *copy = NewInstance(ABranch, GetBlockParms());
    if (copy)
        copy->CloneFrom(this);
    return copy;
}

// With AClearRedArrow false only the drawn arrow goes. FRedArrow stays, and CanInsertReturnBlock
// and ImportFromXML can still read which arrow was meant. A resize under way is ended.
void TBlock::OnMouseLeave(bool AClearRedArrow)
{
    unsetCursor();
    DeSelect();
    if (FShownRedArrow >= 0) {
        FShownRedArrow = -1;
        update();
    }
    if (AClearRedArrow)
        FRedArrow = -1;
    if (FHResize || FVResize)
        EndUserResize();
}

TBlock *TBlock::FindSelectedBlock()
{
    return IsSelected() ? this : nullptr;
}

// There is no separate flag: a block is selected while it has the selection colour. Whatever sets
// FColor therefore also changes the selection.
bool TBlock::IsSelected() const
{
    return FColor == GSettings->SelectColor();
}

void TBlock::DeSelect()
{
    if (!IsSelected())
        return;
    TBlockTabSheet *page = Page();
    ChangeColor(page ? page->Box->Color() : GSettings->DesktopColor());
    // A framed block keeps its code selected.
    if (!FFrame && Hooks.SelectCode)
        Hooks.SelectCode(this, false);
    if (Hooks.RepaintOverview)
        Hooks.RepaintOverview();
}

// Puts a removed block back into its branch. It fails, leaving the undo store as it is, when the
// parent is folded or cannot be focused, when the branch has gained a return block meanwhile and
// this is one too, or when the branch refuses. On success the store is only emptied; the block
// itself lives on.
bool TBlock::UndoRemove()
{
    if (FParentBlock) {
        if (!FParentBlock->Expanded() || !FParentBlock->CanBeFocused())
            return false;
        if (FType == blReturn && FParentBranch->FindInstanceOf(blReturn) >= 0)
            return false;
        if (!FParentBranch->UndoRemove(this))
            return false;
        FParentBlock->ResizeWithDrawLock();
    }
    SetVisible(true, true);
    SetUndoObject(nullptr);
    return true;
}

bool TBlock::Remove(QTreeWidgetItem *)
{
    if (!CanRemove())
        return false;
    // Frees the object of the previous removal, as the store has room for one only. The block is
    // then deselected and hidden with its comments pinned, taken out of its branch, and kept for
    // UndoRemove rather than deleted.
    FreeUndoObject();
    DeSelect();
    SetVisible(false, true);
    if (FParentBranch) {
        FParentBranch->Remove(this);
        FParentBlock->ResizeWithDrawLock();
    }
    SetUndoObject(GetUndoObject());
    return true;
}

void TBlock::PerformRefreshStatements()
{
    // The old value is restored instead of false, so a call made while refresh mode is already on
    // does not end it early.
    const bool refreshMode = FRefreshMode;
    FRefreshMode = true;
    if (FStatement)
        FStatement->Change();
    FRefreshMode = refreshMode;
}

void TBlock::LockDrawing()
{
    ++FDrawLock;
}

void TBlock::UnlockDrawing()
{
    // Locks nest and only the last unlock repaints: after two locks the first unlock goes from 2
    // to 1 silently, the second reaches 0. An unlock without a lock is ignored.
    if (FDrawLock > 0 && --FDrawLock == 0) {
        if (IFlowchartOwner *project = IFlowchartOwner::Current())
            project->RepaintFlowcharts();
        else
            RepaintAll();
    }
}

void TBlock::RepaintAll()
{
    // Qt paints the children lying in a widget's dirty area with it: one update covers the
    // whole flowchart, and only its part in view is painted.
    update();
}

namespace {

// Places the caret or selection that a focus record describes: the selected text where the
// control holds it, else the column of the record (1-based, counted from the first character
// of the control's text within the code row).
void ApplyFocusCaret(QObject *AControl, const TFocusInfo &AInfo)
{
    if (auto *statement = qobject_cast<TStatement *>(AControl)) {
        const QString text = statement->text();
        // The selected text is looked for without regard to case, and its first occurrence wins.
        // Only when it is empty or absent does the column decide.
        const int found =
            AInfo.SelText.isEmpty()
                ? -1
                : static_cast<int>(text.indexOf(AInfo.SelText, 0, Qt::CaseInsensitive));
        if (found >= 0) {
            statement->setSelection(found, static_cast<int>(AInfo.SelText.size()));
            return;
        }
        const QString trimmed = text.trimmed();
        const int start =
            trimmed.isEmpty() ? -1 : static_cast<int>(AInfo.LineText.indexOf(trimmed));
        const int leading = static_cast<int>(text.indexOf(trimmed));
        // Turns a column of the code row into one of the statement. With the row "    x = 1;" and
        // the text " x = 1", the trimmed text starts at 4 and has 1 leading blank, so SelStart 7
        // gives 7 - 1 - 4 + 1 = 3, the equals sign in both. The bound below catches columns
        // outside the text.
        const int column = AInfo.SelStart - 1 - qMax(0, start) + qMax(0, leading);
        statement->setCursorPosition(qBound(0, column, static_cast<int>(text.size())));
        return;
    }
    if (auto *memo = qobject_cast<TMemoEx *>(AControl)) {
        // The record's line counts from the first code row of the block.
        QTextCursor cursor(memo->document()->findBlockByNumber(qMax(0, AInfo.RelativeLine)));
        if (cursor.isNull())
            return;
        const QString row = cursor.block().text();
        const int found =
            AInfo.SelText.isEmpty()
                ? -1
                : static_cast<int>(row.indexOf(AInfo.SelText, 0, Qt::CaseInsensitive));
        int leading = 0;
        while (leading < row.size() && row[leading].isSpace())
            ++leading;
        // SelStart counts from the first character that is not a space: in the row "  a := b" a
        // SelStart of 3 gives 2 + 2 = 4, the place before the colon.
        const int column = found >= 0 ? found : leading + qMax(0, AInfo.SelStart - 1);
        cursor.setPosition(cursor.block().position() +
                           qBound(0, column, static_cast<int>(row.size())));
        if (found >= 0)
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                                static_cast<int>(AInfo.SelText.size()));
        memo->setTextCursor(cursor);
    }
}

} // namespace

bool TBlock::RetrieveFocus(TFocusInfo &AInfo)
{
    // The record may name a control, which then takes precedence over the block's own.
    QObject *control = AInfo.FocusEdit ? AInfo.FocusEdit : GetTextControl();
    if (!control)
        return false;
    // The block's page becomes the current page of its window.
    if (TBlockTabSheet *page = Page()) {
        for (QWidget *parent = page->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(parent)) {
                tabs->setCurrentWidget(page);
                break;
            }
        }
    }
    return FocusOnTextControl(control, AInfo);
}

bool TBlock::FocusOnTextControl(QObject *AControl, const TFocusInfo &AInfo)
{
    auto *statement = qobject_cast<TStatement *>(AControl);
    auto *widget = qobject_cast<QWidget *>(AControl);
    // Refuses controls of other blocks. isAncestorOf does not count the block itself, so a
    // statement lying directly in it needs the second test.
    const bool ours =
        statement ? isAncestorOf(statement->parentWidget()) || statement->parentWidget() == this
                  : widget && isAncestorOf(widget);
    if (!ours || !ControlCanFocus(AControl))
        return false;
    TBlockTabSheet *page = Page();
    if (page)
        page->Box->show();
    raise();
    for (TComment *comment : GetComments())
        comment->raise();
    if (page && statement) {
        const QWidget *canvas = page->Box->Canvas();
        page->Box->ShowPageArea(QRect(statement->mapTo(canvas, QPoint(0, 0)), statement->size()),
                                50);
    } else if (page) {
        page->Box->ShowWidget(widget);
    }
    if (statement)
        statement->setFocus(Qt::OtherFocusReason);
    else
        widget->setFocus(Qt::OtherFocusReason);
    ApplyFocusCaret(AControl, AInfo);
    // The control flashes in the highlight colour, then shows its caret again and the
    // record's callback runs.
    const TColor backColor = statement ? statement->BackColor() : clNone;
    if (statement)
        statement->SetBackColor(FromQColor(QApplication::palette().color(QPalette::Highlight)));
    QPointer<QObject> control(AControl);
    // Copied because the caller's record may be gone when the timer fires. The control is also the
    // timer's context, so the callback does not run once the control has been destroyed.
    const TFocusInfo info = AInfo;
    QTimer::singleShot(FlashMilliseconds, AControl, [control, info, backColor]() {
        if (!control)
            return;
        if (auto *flashed = qobject_cast<TStatement *>(control.data()))
            flashed->SetBackColor(backColor);
        ApplyFocusCaret(control, info);
        if (info.FocusEditCallBack)
            info.FocusEditCallBack(control);
    });
    return true;
}

// True only for a block that is in its branch, with itself, if it is a group, and all its parents
// unfolded. Under a main block that block must agree as well.
bool TBlock::CanBeFocused() const
{
    if (FParentBranch && FParentBranch->IndexOf(this) < 0)
        return false;
    if (const auto *group = qobject_cast<const TGroupBlock *>(this); group && !group->Expanded())
        return false;
    for (TGroupBlock *parent = FParentBlock; parent; parent = parent->ParentBlock()) {
        if (!parent->Expanded())
            return false;
    }
    if (auto *main = qobject_cast<TMainBlock *>(FTopParentBlock)) {
        if (!main->CanBeFocusedAsBody())
            return false;
    }
    return true;
}

QString TBlock::GetTreeNodeText(int) const
{
    const QObject *control = GetTextControl();
    if (!control)
        return QString();
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    QString text = GetDescription(lang ? lang->Name() : QString());
    const TColor color = ControlFontColor(control);
    if (color == clRed || color == clOlive) {
        // Only the last line of the hint is appended: a hint of "a" and "b" on two lines adds " -
        // b".
        const QStringList hintLines = ControlHint(control).split(QLatin1Char('\n'));
        text += QStringLiteral(" - ") + hintLines.last();
    }
    return text;
}

TError TBlock::ExportToXMLFile(const QString &AFile)
{
    return TXMLProcessor::ExportToXMLFile([this](QDomElement &ARoot) { ExportToXML(ARoot); },
                                          AFile);
}

void TBlock::SaveInXML(QDomElement &ANode)
{
    ANode.setAttribute(QStringLiteral("type"), BlockTypeToString(FType));
    ANode.setAttribute(QStringLiteral("frame"), XMLValues::BoolText(FFrame));
    // Written only when set: a file without breakpoints reads as it always did.
    if (FBreakpoint)
        ANode.setAttribute(QStringLiteral("breakpoint"), XMLValues::BoolText(true));
    ANode.setAttribute(QStringLiteral("x"), x());
    ANode.setAttribute(QStringLiteral("y"), y());
    ANode.setAttribute(QStringLiteral("h"), height());
    ANode.setAttribute(QStringLiteral("w"), width());
    ANode.setAttribute(QStringLiteral("bh"), BottomHook);
    ANode.setAttribute(QStringLiteral("brx"), BottomPoint.x());
    ANode.setAttribute(QStringLiteral("hash"), FId);
    ANode.setAttribute(QStringLiteral("fontsize"), font().pointSize());
    ANode.setAttribute(QStringLiteral("fontstyle"), TInfra::EncodeFontStyle(font()));
    // A memo that was never made saves the default options without being made now.
    if (TMemoEx *memo = ExistingMemo())
        memo->SaveInXML(ANode);
    else if (MakesMemoOnDemand())
        TMemoEx::SaveDefaultsInXML(ANode);
    const QString text = BlockText();
    if (!text.isEmpty())
        XMLValues::AppendCDataElement(ANode, QStringLiteral("text"),
                                      XMLValues::EncodeLineBreaks(text));
    // Pinning makes the positions relative to the block while the comments are written, and
    // UnPinComments puts them back on the page. Group blocks are left out of this step.
    if (!qobject_cast<TGroupBlock *>(this) && PinComments() > 0) {
        for (TComment *comment : GetPinComments())
            comment->ExportToXML2(ANode);
        UnPinComments();
    }
}

TError TBlock::GetFromXML(const TXMLNode &ANode)
{
    using namespace XMLValues;
    const TXMLNode textNode = ANode.firstChildElement(QStringLiteral("text"));
    if (!textNode.isNull()) {
        const bool refreshMode = FRefreshMode;
        // Refresh mode is on while the text is set, and the previous state returns afterwards, as
        // in PerformRefreshStatements.
        FRefreshMode = true;
        SetBlockText(DecodeLineBreaks(ElementText(textNode)));
        FRefreshMode = refreshMode;
    }
    QFont blockFont = font();
    const int fontSize = RequiredInt(ANode, QStringLiteral("fontsize"), 0, MaxFontSize);
    // A size outside 8 to 12 is ignored and the block keeps the size it has.
    if (fontSize >= 8 && fontSize <= 12)
        blockFont.setPointSize(fontSize);
    TInfra::DecodeFontStyle(RequiredInt(ANode, QStringLiteral("fontstyle")) & 15, blockFont);
    if (blockFont != font()) {
        setFont(blockFont);
        OnFontChanged();
    }
    SetFrame(RequiredBool(ANode, QStringLiteral("frame")));
    SetBreakpoint(OptionalBool(ANode, QStringLiteral("breakpoint"), false));
    TMemoEx *memo = ExistingMemo();
    // A memo is made here only if the node holds options of its own, so loading plain blocks does
    // not create one for each.
    if (!memo && MakesMemoOnDemand() && TMemoEx::HasOwnOptions(ANode))
        memo = GetMemoEx();
    if (memo)
        memo->GetFromXML(ANode);
    ImportCommentsFromXML(ANode);
    return errNone;
}

void TBlock::ImportCommentsFromXML(const TXMLNode &ANode)
{
    // While the parent is importing blocks the comments wait: ImportFromXML calls this again once
    // the mode is off and the parent has its new size. Each comment is read for this block, and
    // unpinning at the end turns the positions into page ones.
    if ((FParentBlock && FParentBlock->BlockImportMode()) || !Page())
        return;
    bool any = false;
    for (TXMLNode node = ANode.firstChildElement(QStringLiteral("comment")); !node.isNull();
         node = node.nextSiblingElement(QStringLiteral("comment"))) {
        auto *comment = TComment::CreateDefault(Page());
        comment->ImportFromXML(node, this);
        any = true;
    }
    if (any)
        UnPinComments();
}

void TBlock::ExportToXML(QDomElement &ANode)
{
    QDomDocument document = ANode.ownerDocument();
    QDomElement element = document.createElement(QStringLiteral("block"));
    ANode.appendChild(element);
    SaveInXML(element);
    // The framed blocks that directly follow go along, up to the first without a frame. For A, B
    // and C framed, D not and E framed, exporting A writes A, B and C. The frame of the first
    // block is not asked for.
    for (TBlock *block = Next(); block && block->Frame(); block = block->Next()) {
        QDomElement next = document.createElement(QStringLiteral("block"));
        ANode.appendChild(next);
        block->SaveInXML(next);
    }
}

TError TBlock::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    const TXMLNode first = TXMLNode(ANode).firstChildElement(QStringLiteral("block"));
    const TBlockType type =
        first.isNull() ? blUnknown : BlockTypeFromString(first.attribute(QStringLiteral("type")));
    // Main blocks and comments cannot be placed inside a branch, and a missing or unknown type
    // cannot be created.
    if (type == blUnknown || type == blMain || type == blComment) {
        ImportErrorText = i18Manager->GetString(QStringLiteral("BadImportTag"));
        return errValidate;
    }
    TGroupBlock *targetBlock = nullptr;
    TBlock *previous = nullptr;
    int branchIndex = 0;
    auto *group = qobject_cast<TGroupBlock *>(this);
    // The red arrow picks the place. From 1 up it names a branch of this group, and no previous
    // block is given; 0 means after this block in its parent's branch. With no arrow the import is
    // refused.
    if (FRedArrow >= 1 && group && group->GetBranch(FRedArrow)) {
        targetBlock = group;
        branchIndex = FRedArrow;
    } else if (FRedArrow == 0 && FParentBlock) {
        targetBlock = FParentBlock;
        previous = this;
    }
    if (!targetBlock)
        return errValidate;
    TError error = errNone;
    targetBlock->SetBlockImportMode(true);
    TBlock *created =
        TXMLProcessor::ImportFlowchartFromXML(first, targetBlock, previous, branchIndex, error);
    targetBlock->SetBlockImportMode(false);
    if (created) {
        targetBlock->ResizeWithDrawLock();
        created->ImportCommentsFromXML(first);
    }
    return error;
}

void TBlock::ExportToGraphic(QImage &AGraphic)
{
    // A new QImage has undefined pixels; PaintGraphic fills the whole area before it draws.
    AGraphic = QImage(GraphicSize(), QImage::Format_RGB32);
    QPainter painter(&AGraphic);
    PaintGraphic(painter);
}

void TBlock::ExportCode(TOutputLines &ALines)
{
    if (GInfra && GInfra->CurrentLang())
        GenerateCode(ALines, GInfra->CurrentLang()->Name(), 0, -1);
}

QString TBlock::StatementText() const
{
    const QObject *control = GetTextControl();
    // A memo's text keeps its leading blanks and line breaks, while one-line controls are trimmed.
    if (auto *memo = qobject_cast<const TMemoEx *>(control))
        return memo->Text();
    return ControlText(control).trimmed();
}

QString TBlock::GetBlockTemplate(const QString &ALangId) const
{
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    return lang ? lang->GetBlockTemplate(FType) : QString();
}

// Returns the number of lines generated, which is 0 for a struck out block. The lines are built in
// a list of their own first and then go into ALines at AFromLine.
int TBlock::GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep, int AFromLine)
{
    if (IsStruckOut())
        return 0;
    TOutputLines lines;
    GenerateDefaultTemplate(lines, ALangId, ADeep);
    InsertLinesIntoList(ALines, lines, AFromLine);
    return static_cast<int>(lines.size());
}

void TBlock::GenerateDefaultTemplate(TOutputLines &ALines, const QString &ALangId, int ADeep)
{
    QString blockTemplate = GetBlockTemplate(ALangId);
    if (blockTemplate.isEmpty())
        blockTemplate = QStringLiteral("%s1");
    // The text goes in before the template is split into lines, so a memo of three lines becomes
    // three code rows.
    blockTemplate.replace(QLatin1String("%s1"), StatementText());
    GenerateTemplateSection(ALines, blockTemplate, ALangId, ADeep);
}

void TBlock::GenerateTemplateSection(TOutputLines &ALines, const QString &ATemplate,
                                     const QString &ALangId, int ADeep)
{
    GenerateTemplateSection(ALines, TextToLines(ATemplate), ALangId, ADeep);
}

void TBlock::GenerateTemplateSection(TOutputLines &ALines, const TOutputLines &ATemplate,
                                     const QString &ALangId, int ADeep)
{
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    const QString instrEnd = lang ? lang->InstrEnd : QString();
    const QString indent = GSettings->IndentString(ADeep);
    // A line that names no object is tied to this block, which lets a code row be traced back to
    // the block it came from.
    for (const TOutputLine &line : ATemplate)
        ALines.append({indent + StripInstrEnd(TInfra::ReplaceXMLIndents(line.Text), instrEnd),
                       line.Obj ? line.Obj : this});
}

QString TBlock::FillCodedTemplate(const QString &) const
{
    return BlockText().trimmed();
}

namespace {

// The first line of a block template that holds the statement; "%s1" for an empty template.
QString FirstStatementLine(const QString &ATemplate)
{
    if (ATemplate.isEmpty())
        return QStringLiteral("%s1");
    for (const TOutputLine &line : TextToLines(ATemplate)) {
        if (line.Text.contains(QLatin1String("%s1")))
            return line.Text;
    }
    return QString();
}

} // namespace

// Looks for a template in three steps: the one given, then the first line with "%s1" in the
// language's block template, and last the bare text from FillCodedTemplate. A chosen template
// without "%s1" is returned unchanged.
QString TBlock::FillTemplate(const QString &ALangId, const QString &ATemplate) const
{
    QString chosen = ATemplate;
    if (chosen.isEmpty()) {
        const QString blockTemplate = GetBlockTemplate(ALangId);
        if (!blockTemplate.isEmpty())
            chosen = FirstStatementLine(blockTemplate);
    }
    if (chosen.isEmpty())
        return FillCodedTemplate(ALangId);
    return chosen.replace(QLatin1String("%s1"), FillCodedTemplate(ALangId));
}

QString TBlock::GetDescTemplate(const QString &) const
{
    return QString();
}

QString TBlock::GetDescription(const QString &ALangId) const
{
    return FillTemplate(ALangId, GetDescTemplate(ALangId));
}

int TBlock::FindLastRow(int AStart, const TOutputLines &ALines) const
{
    return ::FindLastRow(this, AStart, ALines);
}

QSize TBlock::GraphicSize()
{
    // One pixel of margin on each side; PaintGraphic draws the block at (1, 1) to match.
    return QSize(width() + 2, height() + 2);
}

QList<QWidget *> TBlock::GetExportComments() const
{
    QList<QWidget *> result;
    for (TComment *comment : GetComments())
        result.append(comment);
    return result;
}

// Draws the block and its comments without their on-screen state: the selection is dropped, and
// the page's DrawI is off while painting and then gets its old value back.
void TBlock::PaintGraphic(QPainter &APainter)
{
    DeSelect();
    TBlockTabSheet *page = Page();
    const bool drawI = page && page->DrawI;
    if (page)
        page->DrawI = false;
    const QColor background = ToQColor(page ? page->Box->Color() : GSettings->DesktopColor());
    // Within a clip of the caller (one band of a picture) only that part is painted.
    QRect area(QPoint(0, 0), GraphicSize());
    if (APainter.hasClipping())
        area &= APainter.clipBoundingRect().toAlignedRect();
    APainter.fillRect(area, background);
    RenderWidgetPart(this, APainter, QPoint(1, 1), area);
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    for (QWidget *comment : GetExportComments()) {
        if (comment->isHidden())
            continue;
        // The comments are not children of the block, so both positions are taken in the window
        // and subtracted. A block at (100, 50) and a comment at (120, 80) put the comment at (21,
        // 31) in the picture, margin included.
        const QPoint at = comment->mapTo(window(), QPoint(0, 0)) - origin + QPoint(1, 1);
        RenderWidgetPart(comment, APainter, at, area);
    }
    if (page)
        page->DrawI = drawI;
}
