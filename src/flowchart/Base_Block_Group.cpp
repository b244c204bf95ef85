// TGroupBlock, the block with branches, and TBranch, the row of blocks in a branch.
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

using BlockShared::SetChangedProject;

namespace {

// Null and objects that are not widgets are passed over without effect. The statement is tried
// first so that the call goes through its own type.
void SetControlVisible(QObject *AControl, bool AVisible)
{
    if (auto *statement = qobject_cast<TStatement *>(AControl))
        statement->setVisible(AVisible);
    else if (auto *widget = qobject_cast<QWidget *>(AControl))
        widget->setVisible(AVisible);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TGroupBlock

TGroupBlock::TGroupBlock(TBranch *ABranch, const TBlockParms &AParms, TColorShape AShape,
                         TYYMode AParserMode, Qt::Alignment AAlignment)
    : TBlock(ABranch, AParms, AShape, AParserMode, AAlignment)
{
    InitGroup(AParms);
}

TGroupBlock::TGroupBlock(QWidget *ABox, const TBlockParms &AParms, TColorShape AShape)
    : TBlock(ABox, AParms, AShape)
{
    // A block made straight in a box has no branch above it, so it is its own top block.
    // ResizeWithDrawLock takes the drawing lock on this pointer, and Paint leaves out the bottom
    // arrow of a folded block that is its own top.
    FTopParentBlock = this;
    InitGroup(AParms);
}

// Shared by both constructors. It leaves the block expanded, with one empty branch that
// RemoveBranch will refuse to delete.
void TGroupBlock::InitGroup(const TBlockParms &AParms)
{
    if (FStatement)
        FStatement->resize(65, FStatement->height());
    FExpanded = true;
    FFixedBranches = 1;
    // FFoldParms keeps the size of the state the block is not in. While the block is expanded that
    // is the folded size, here 140 by 91 to begin with, and ExpandFold swaps it with the current
    // size.
    FFoldParms.Width = 140;
    FFoldParms.Height = 91;
    // The qualified calls name the version that runs: while this constructor is at work, an
    // override in a derived class is not reached.
    TGroupBlock::RetranslateLabels();
    // Index 0 stays null so that branches are numbered from 1, like the %b1 markers of the code
    // templates. Loops over the list therefore start at 1.
    FBranchList.append(nullptr);
    Branch = TGroupBlock::AddBranch(AParms.br, -1, -1);
}

void TGroupBlock::RetranslateLabels()
{
    FTrueLabel = i18Manager->GetString(QStringLiteral("CaptionTrue"));
    FFalseLabel = i18Manager->GetString(QStringLiteral("CaptionFalse"));
}

// The fold note is created on first use, so a block that was never folded and has no stored note
// may have none. Code that must not create it tests FMemoFolder instead.
TMemoEx *TGroupBlock::GetMemoEx() const
{
    if (!FMemoFolder) {
        auto *self = const_cast<TGroupBlock *>(this);
        FMemoFolder = new TMemoEx(self);
        FMemoFolder->setVisible(!FExpanded);
        // This fits the initial folded size: 140 - 8 = 132 wide and 91 - 36 = 55 high, the same
        // margins that ExpandFold and resizeEvent use.
        FMemoFolder->setGeometry(4, 4, 132, 55);
        const TColor shapeColor = GSettings->GetShapeColor(shpFolder);
        // A folder colour equal to the desktop colour counts as not set, and the note then takes
        // the block's own colour. ChangeColor follows the same rule.
        FMemoFolder->SetBackColor(shapeColor == GSettings->DesktopColor() ? FColor : shapeColor);
        FMemoFolder->SetFontColor(clNavy);
    }
    return FMemoFolder;
}

TGroupBlock::~TGroupBlock()
{
    hide();
    // A main block under destruction answers no page here; its page follows in its own time.
    if (TBlockTabSheet *page = Page())
        page->Box->SetScrollBars();
    // The branches free their blocks before the widget frees its remaining children.
    const QList<TBranch *> branches = FBranchList;
    // The list is emptied before the first delete, so that a lookup made while a branch is being
    // destroyed finds no branch instead of a half-destroyed one. Deleting the null entry at index
    // 0 has no effect.
    FBranchList.clear();
    for (TBranch *branch : branches)
        delete branch;
    Branch = nullptr;
}

// Index 0, negative numbers and numbers past the end all give null, so callers can pass an
// unchecked index and test the result.
TBranch *TGroupBlock::GetBranch(int AIndex) const
{
    if (AIndex >= 1 && AIndex < FBranchList.size())
        return FBranchList[AIndex];
    return nullptr;
}

int TGroupBlock::GetBranchIndexByControl(const QObject *AControl) const
{
    for (int i = 1; i < FBranchList.size(); ++i) {
        // Without the test of AControl, a null control would match the first branch that has no
        // statement.
        if (AControl && FBranchList[i]->Statement == AControl)
            return i;
    }
    return -1;
}

// Gives the blocks lying directly in the branches, in branch order and then from top to bottom.
// Blocks nested deeper are not included, so callers recurse through them. The result is a separate
// list, which stays valid when a branch changes during the loop.
QList<TBlock *> TGroupBlock::GetAllBlocks() const
{
    QList<TBlock *> result;
    for (int i = 1; i < FBranchList.size(); ++i)
        result += FBranchList[i]->Blocks();
    return result;
}

// The new branch goes to the end of the list, so its number is the list's size before the call.
// The unnamed third parameter, the statement's id, is not used at this level.
TBranch *TGroupBlock::AddBranch(const QPoint &AHook, int ABranchId, int)
{
    auto *branch = new TBranch(this, AHook, ABranchId);
    FBranchList.append(branch);
    return branch;
}

// Refuses the first FFixedBranches branches and numbers that do not exist, including the -1 of
// GetBranchIndexByControl. After a removal the later branches move down by one number.
bool TGroupBlock::RemoveBranch(int AIndex)
{
    TBranch *branch = GetBranch(AIndex);
    if (!branch || AIndex <= FFixedBranches)
        return false;
    // A block taken out by TBranch::Remove still points to its branch so that it can be put back.
    // If that branch is about to be deleted, the waiting undo has to go first, or it would be left
    // with a pointer to freed memory.
    if (auto *undoBlock = qobject_cast<TBlock *>(UndoObject());
        undoBlock && undoBlock->ParentBranch() == branch) {
        FreeUndoObject();
    }
    FBranchList.removeAt(AIndex);
    delete branch;
    AfterRemovingBranch();
    return true;
}

void TGroupBlock::AfterRemovingBranch()
{
    ResizeWithDrawLock();
}

bool TGroupBlock::HasFoldedBlocks() const
{
    if (!FExpanded)
        return true;
    for (TBlock *block : GetAllBlocks()) {
        if (auto *group = qobject_cast<TGroupBlock *>(block); group && group->HasFoldedBlocks())
            return true;
    }
    return false;
}

// Opens this block before the ones inside it. Each opening relays out the parent through
// ExpandFold(true).
void TGroupBlock::ExpandAll()
{
    if (!FExpanded)
        ExpandFold(true);
    for (TBlock *block : GetAllBlocks()) {
        if (auto *group = qobject_cast<TGroupBlock *>(block))
            group->ExpandAll();
    }
}

// An empty branch gives INT_MAX, and MostRightEdge gives INT_MIN, so test for an empty branch
// before using either as a coordinate.
int TGroupBlock::MostLeft(const TBranch *ABranch)
{
    int result = INT_MAX;
    for (const TBlock *block : ABranch->Blocks())
        result = qMin(result, block->Left());
    return result;
}

int TGroupBlock::MostRightEdge(const TBranch *ABranch)
{
    int result = INT_MIN;
    for (const TBlock *block : ABranch->Blocks())
        result = qMax(result, block->Right());
    return result;
}

// Stacks the blocks from the hook downwards so that each one's top hook lies under the exit of the
// one before. With the hook at x 70, a block whose top hook is at 50 gets left 20. If its exit is
// also at 50, the line stays at 70, and a next block with its top hook at 30 gets left 40.
void TGroupBlock::LinkBranch(TBranch *ABranch)
{
    if (!ABranch)
        return;
    const TBlock *previous = nullptr;
    for (TBlock *block : ABranch->Blocks()) {
        if (!previous)
            block->MoveTo(ABranch->Hook.x() - block->TopHook.x(), ABranch->Hook.y() + 1);
        else
            block->MoveTo(previous->Left() + previous->BottomPoint.x() - block->TopHook.x(),
                          previous->Bottom());
        previous = block;
    }
}

void TGroupBlock::LinkBlocks()
{
    for (int i = 1; i < FBranchList.size(); ++i)
        LinkBranch(FBranchList[i]);
}

// Does nothing at this level: ResizeHorz passes the right edge of the branch's contents here, and
// a derived class can turn it into a width.
void TGroupBlock::SetWidth(int) {}

// Lays out the first branch across and, with AContinue, goes on to the parent, whose width depends
// on this block. RelayoutAll passes false because it visits the parents itself.
void TGroupBlock::ResizeHorz(bool AContinue)
{
    // A folded block keeps its folded size; only the blocks around it move.
    if (!FExpanded) {
        if (FParentBlock && AContinue)
            FParentBlock->ResizeHorz(true);
        return;
    }
    // Starting again from the initial hook lets the block shrink after a wide child has gone.
    // Going on from the current hook would keep the earlier shift.
    Branch->Hook.setX(FInitParms.BranchPoint.x());
    TopHook.setX(Branch->Hook.x());
    LinkBranch(Branch);
    if (!Branch->IsEmpty()) {
        // Keeps the contents at least 30 pixels from the left edge. With the hook at 80 and the
        // leftmost block at 10, m is 10, the hook moves to 100 and the block to 30. With the
        // leftmost block at 50, m is 30 and nothing moves.
        const int m = qMin(30, MostLeft(Branch));
        Branch->Hook.setX(Branch->Hook.x() - m + 30);
        TopHook.setX(Branch->Hook.x());
        // The hook may have moved, so the blocks are linked again before their edges are read
        // below.
        LinkBranch(Branch);
        const TBlock *last = Branch->Last();
        BottomHook = last->Left() + last->BottomPoint.x();
        SetWidth(MostRightEdge(Branch));
    } else {
        SetBounds(x(), y(), FInitParms.Width, height());
        BottomHook = FInitParms.BottomHook;
        BottomPoint.setX(FInitParms.BottomPoint.x());
    }
    PlaceStatement();
    if (FParentBlock && AContinue)
        FParentBlock->ResizeHorz(true);
}

void TGroupBlock::ResizeVert(bool AContinue)
{
    if (!FExpanded) {
        if (FParentBlock && AContinue)
            FParentBlock->ResizeVert(true);
        return;
    }
    // The height is the space above the hook, the stacked blocks and the fixed part below them.
    // With the hook at y 40, blocks of 100 and 60 and a HeightAffix of 20, that makes 220.
    SetBounds(x(), y(), width(), Branch->Height() + Branch->Hook.y() + FInitParms.HeightAffix);
    LinkBranch(Branch);
    PlaceAfterResizeVert();
    if (FParentBlock && AContinue)
        FParentBlock->ResizeVert(true);
}

// Works from the innermost groups outwards, since a group's size is taken from the sizes of its
// children. It takes no drawing lock of its own.
void TGroupBlock::RelayoutAll()
{
    for (TBlock *block : GetAllBlocks()) {
        if (auto *group = qobject_cast<TGroupBlock *>(block))
            group->RelayoutAll();
    }
    ResizeHorz(false);
    ResizeVert(false);
}

// The lock is on the top block because both passes climb up to it through the parents. Keep the
// two lock calls paired: a return added between them would leave drawing locked.
void TGroupBlock::ResizeWithDrawLock()
{
    TBlock *top = FTopParentBlock ? FTopParentBlock : this;
    top->LockDrawing();
    ResizeHorz(true);
    ResizeVert(true);
    top->UnlockDrawing();
}

// More than a test: when it accepts a size it also moves the hooks and points to suit. Expanded
// blocks move by the difference from the current width and height, so it has to run once for a
// change, before the new size is applied. A second call would add the difference twice.
bool TGroupBlock::CanResize(int ANewWidth, int ANewHeight)
{
    if (ANewWidth < minimumWidth() || ANewHeight < minimumHeight())
        return false;
    if (FHResize) {
        if (FExpanded) {
            if (MovesBottomPointWithWidth())
                BottomPoint.rx() += ANewWidth - width();
        } else {
            // A folded block has its line in the middle, so the points are set outright: a new
            // width of 200 gives 100 for both hooks and 130 for IPoint.
            BottomPoint.setX(ANewWidth / 2);
            TopHook.setX(ANewWidth / 2);
            IPoint.setX(ANewWidth / 2 + 30);
        }
    }
    if (FVResize) {
        if (FExpanded) {
            MoveBranchHooksY(ANewHeight - height());
        } else {
            // Matches what ExpandFold sets when folding: for a height of 91 the note is 55 high
            // and 55 + 15 = 70, which is also 91 - 21.
            IPoint.setY(ANewHeight - 21);
            BottomPoint.setY(ANewHeight - 28);
        }
    }
    return true;
}

void TGroupBlock::MoveBranchHooksY(int ADelta)
{
    Branch->Hook.ry() += ADelta;
}

// Answers the number of the branch whose entry line is within 5 pixels of the point, measured
// between the top hook's height and the branch's hook. These are the lines DrawBranchArrow draws.
// If two are in reach, the lower number wins; otherwise, and for folded blocks, the base class
// decides.
int TGroupBlock::InsertionPointAt(const QPoint &APos) const
{
    if (FExpanded) {
        for (int i = 1; i < FBranchList.size(); ++i) {
            const QPoint &hook = FBranchList[i]->Hook;
            if (qAbs(APos.x() - hook.x()) <= 5 && APos.y() >= TopHook.y() && APos.y() <= hook.y())
                return i;
        }
    }
    return TBlock::InsertionPointAt(APos);
}

// The x at which the line leaves the branch: the exit of its last block, or the hook itself if the
// branch is empty.
int TGroupBlock::BranchEndX(const TBranch *ABranch)
{
    const TBlock *last = ABranch->Last();
    return last ? last->Left() + last->BottomPoint.x() : ABranch->Hook.x();
}

int TGroupBlock::BranchBottom(const TBranch *ABranch)
{
    const TBlock *last = ABranch->Last();
    // An empty branch ends one pixel below its hook, where LinkBranch would put a first block.
    return last ? last->Bottom() : ABranch->Hook.y() + 1;
}

void TGroupBlock::Paint(QPainter &APainter)
{
    TBlock::Paint(APainter);
    if (FExpanded)
        return;
    // The fold note in a double frame: 3 pixels outside it with a 2-pixel pen, 1 pixel
    // outside it with a 1-pixel pen.
    const QRect note =
        FMemoFolder ? FMemoFolder->geometry() : QRect(4, 4, width() - 8, height() - 36);
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.setPen(QPen(PenColor(), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    APainter.setBrush(ShapeBrush(shpFolder));
    // The note starts at 4, so this line is centred on 1 and its 2-pixel pen covers 0 to 2, which
    // keeps it inside the widget on the left and at the top.
    APainter.drawRect(QRectF(note).adjusted(-3, -3, 3, 3));
    APainter.setPen(QPen(PenColor(), 1));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(QRectF(note).adjusted(-0.5, -0.5, 0.5, 0.5));
    APainter.restore();
    if (FTopParentBlock != this)
        DrawBottomArrow(APainter);
}

void TGroupBlock::DrawBranchArrow(QPainter &APainter, int AIndex) const
{
    const TBranch *branch = GetBranch(AIndex);
    if (!branch)
        return;
    DrawArrow(APainter, QPoint(branch->Hook.x(), TopHook.y()), branch->Hook, false,
              FShownRedArrow == AIndex);
}

void TGroupBlock::DrawDiamond(QPainter &APainter) const
{
    const QPoint corners[4] = {FDiamond.Top, FDiamond.Right, FDiamond.Bottom, FDiamond.Left};
    BeginCrisp(APainter);
    SetShapePens(APainter);
    APainter.drawPolygon(corners, 4);
    APainter.restore();
}

// The diamond is computed from the size of the statement, and only then can the statement be
// placed within it. Call it again whenever that size changes.
void TGroupBlock::PlaceInDiamond()
{
    if (!FStatement)
        return;
    FDiamond = Geometry::DiamondAround(GetDiamondTop(), FStatement->width(), FStatement->height());
    FStatement->move(Geometry::DiamondEditPos(FDiamond, FStatement->width(), FStatement->height()));
}

// Switches between the two states and swaps the current size with the one in FFoldParms. While the
// block is folded, FFoldParms also holds the hooks and points of the expanded layout, to be put
// back on opening. AResize is false while a file is being read, so that the parent is not laid out
// yet.
void TGroupBlock::ExpandFold(bool AResize)
{
    SetChangedProject();
    // The comments lying on the block stay pinned and hidden for as long as it is folded.
    if (FExpanded)
        PinComments();
    // From here on FExpanded is the new state, and every test below refers to it.
    FExpanded = !FExpanded;
    SetControlVisible(GetTextControl(), FExpanded);
    // Folding creates the note if needed; expanding merely hides one that exists.
    if (!FExpanded || FMemoFolder)
        GetMemoEx()->setVisible(!FExpanded);
    SetFoldedControlsVisible(FExpanded);
    for (TBlock *block : GetAllBlocks())
        block->setVisible(FExpanded);

    if (FExpanded) {
        // The folded size is taken before SetBounds changes it, then stored for the next folding.
        // With 140 by 91 on screen and 300 by 400 stored, the block becomes 300 by 400 and 140 by
        // 91 is stored.
        const int foldedWidth = width();
        const int foldedHeight = height();
        RestoreFoldKindParms();
        setMinimumSize(FInitParms.Width, FInitParms.Height);
        SetBounds(x(), y(), FFoldParms.Width, FFoldParms.Height);
        FFoldParms.Width = foldedWidth;
        FFoldParms.Height = foldedHeight;
        // The points are restored after SetBounds, so that nothing the resize does to them
        // survives.
        BottomHook = FFoldParms.BottomHook;
        TopHook.setX(FFoldParms.TopHook);
        BottomPoint = FFoldParms.BottomPoint;
        Branch->Hook.setX(FFoldParms.BranchPoint.x());
        IPoint = FFoldParms.IPoint;
        PerformRefreshStatements();
    } else {
        const int foldedWidth = FFoldParms.Width;
        const int foldedHeight = FFoldParms.Height;
        FFoldParms.Width = width();
        FFoldParms.Height = height();
        FFoldParms.BottomHook = BottomHook;
        FFoldParms.TopHook = TopHook.x();
        FFoldParms.BottomPoint = BottomPoint;
        FFoldParms.BranchPoint.setX(Branch->Hook.x());
        FFoldParms.IPoint = IPoint;
        SaveFoldKindParms();
        // The minimum is lowered before the resize, because Qt does not let a widget become
        // smaller than its minimum size.
        setMinimumSize(140, 54);
        SetBounds(x(), y(), foldedWidth, foldedHeight);
        GetMemoEx()->setGeometry(4, 4, width() - 8, height() - 36);
        BottomHook = width() / 2;
        BottomPoint.setX(width() / 2);
        TopHook.setX(width() / 2);
        BottomPoint.setY(height() - 28);
        IPoint = QPoint(width() / 2 + 30, FMemoFolder->height() + 15);
    }
    if (AResize && FParentBlock)
        FParentBlock->ResizeWithDrawLock();
    // Unpinned after the layout, so that they land relative to where the block is now.
    if (FExpanded)
        UnPinComments();
}

void TGroupBlock::resizeEvent(QResizeEvent *AEvent)
{
    TBlock::resizeEvent(AEvent);
    // Keeps the note filling a folded block that the user resizes, with the same margins as when
    // it was folded.
    if (!FExpanded && FMemoFolder)
        FMemoFolder->setGeometry(4, 4, width() - 8, height() - 36);
    // The diamond of a user-resized block follows the new size.
    if (FExpanded)
        PlaceStatement();
}

// The blocks inside a folded block are left as they are, so they show their former colours when it
// is opened.
void TGroupBlock::ChangeColor(TColor AColor)
{
    TBlock::ChangeColor(AColor);
    if (FExpanded) {
        for (TBlock *block : GetAllBlocks())
            block->ChangeColor(AColor);
    }
    if (FMemoFolder) {
        const TColor shapeColor = GSettings->GetShapeColor(shpFolder);
        FMemoFolder->SetBackColor(shapeColor == GSettings->DesktopColor() ? AColor : shapeColor);
    }
}

void TGroupBlock::PopulateComboBoxes()
{
    for (TBlock *block : GetAllBlocks())
        block->PopulateComboBoxes();
}

TErrWarnCount TGroupBlock::CountErrWarn() const
{
    TErrWarnCount result = TBlock::CountErrWarn();
    for (TBlock *block : GetAllBlocks())
        result += block->CountErrWarn();
    return result;
}

// A return ends its branch, so a branch takes one only while it is empty; blocks below it would
// never be reached. Arrow 0, the one after this block, is left to the base class, and a negative
// value means that no arrow is chosen.
bool TGroupBlock::CanInsertReturnBlock() const
{
    if (FRedArrow >= 1) {
        const TBranch *branch = GetBranch(FRedArrow);
        return branch && branch->IsEmpty();
    }
    if (FRedArrow == 0)
        return TBlock::CanInsertReturnBlock();
    return false;
}

void TGroupBlock::SetVisible(bool AVisible, bool)
{
    // The caller's second argument is replaced by the expanded state of this block.
    TBlock::SetVisible(AVisible, FExpanded);
}

// Copies the state first and then the contents of each branch. A source that is not a group ends
// after the base class's part.
void TGroupBlock::CloneFrom(const TBlock *ABlock)
{
    TBlock::CloneFrom(ABlock);
    const auto *source = qobject_cast<const TGroupBlock *>(ABlock);
    if (!source)
        return;
    if (source->FMemoFolder)
        GetMemoEx()->CloneFrom(source->FMemoFolder);
    if (source->FExpanded) {
        FFoldParms.Width = source->FFoldParms.Width;
        FFoldParms.Height = source->FFoldParms.Height;
    } else {
        // The folded state is set by hand rather than through ExpandFold, which would store this
        // new block's size over the expanded geometry just copied. The lines below repeat its
        // folding layout, so keep the two in step.
        FExpanded = false;
        FFoldParms = source->FFoldParms;
        setMinimumSize(140, 54);
        SetBounds(x(), y(), source->width(), source->height());
        GetMemoEx()->setGeometry(4, 4, width() - 8, height() - 36);
        BottomHook = width() / 2;
        BottomPoint = QPoint(width() / 2, height() - 28);
        IPoint = QPoint(width() / 2 + 30, FMemoFolder->height() + 15);
        TopHook.setX(width() / 2);
        FMemoFolder->show();
        SetControlVisible(GetTextControl(), false);
        SetFoldedControlsVisible(false);
    }
    for (int i = 1; i < source->FBranchList.size(); ++i) {
        const TBranch *sourceBranch = source->FBranchList[i];
        // Branches made by the constructor are reused, and only those beyond them are added.
        TBranch *branch = GetBranch(i);
        if (!branch)
            branch = AddBranch(sourceBranch->Hook);
        TBlock *previous = nullptr;
        for (const TBlock *sourceBlock : sourceBranch->Blocks()) {
            TBlock *copy = sourceBlock->Clone(branch);
            // A block that gives no copy is left out, and the next copy follows the last one that
            // was inserted.
            if (!copy)
                continue;
            branch->InsertAfter(copy, previous);
            previous = copy;
        }
    }
}

void TGroupBlock::PerformRefreshStatements()
{
    // MayUpdateEditor refuses while this flag is set, so the refresh does not write rows to the
    // code editor. The former value is put back at the end, so that a call made within a refresh
    // does not end it early.
    const bool refreshMode = FRefreshMode;
    FRefreshMode = true;
    TBlock::PerformRefreshStatements();
    for (int i = 1; i < FBranchList.size(); ++i) {
        if (FBranchList[i]->Statement)
            FBranchList[i]->Statement->Change();
    }
    QObject *undo = UndoObject();
    for (TBlock *block : GetAllBlocks()) {
        if (block != undo)
            block->PerformRefreshStatements();
    }
    FRefreshMode = refreshMode;
}

// Looks at the block itself and then depth first through its children. Those of a folded block are
// hidden and are not searched.
TBlock *TGroupBlock::FindSelectedBlock()
{
    if (IsSelected())
        return this;
    if (FExpanded) {
        for (TBlock *block : GetAllBlocks()) {
            if (TBlock *selected = block->FindSelectedBlock())
                return selected;
        }
    }
    return nullptr;
}

// If the tree node stands for the statement of a removable branch, just that branch goes. For a
// fixed branch or any other control, RemoveBranch returns false and the base class handles the
// removal.
bool TGroupBlock::Remove(QTreeWidgetItem *ANode)
{
    if (ANode) {
        QObject *control = ANode->data(0, Qt::UserRole).value<QObject *>();
        if (RemoveBranch(GetBranchIndexByControl(control)))
            return true;
    }
    return TBlock::Remove(ANode);
}

bool TGroupBlock::CanBeFocused() const
{
    return FExpanded && TBlock::CanBeFocused();
}

TBlockParms TGroupBlock::GetBlockParms() const
{
    TBlockParms parms = TBlock::GetBlockParms();
    parms.br = Branch->Hook;
    parms.bh = BottomHook;
    return parms;
}

namespace {

int LeadingTabs(const QString &AText)
{
    int tabs = 0;
    while (tabs < AText.size() && AText[tabs] == QLatin1Char('\t'))
        ++tabs;
    return tabs;
}

} // namespace

// Writes the template line by line and puts a branch's code in place of each line with a valid %b
// marker. The tabs before the marker add to the depth: "\t%b1" at ADeep 2 gives the code of branch
// 1 at depth 3. A marker with no number, or with one that has no branch, is written as ordinary
// text.
void TGroupBlock::GenerateTemplateSection(TOutputLines &ALines, const TOutputLines &ATemplate,
                                          const QString &ALangId, int ADeep)
{
    const QString indent = GSettings->IndentString(ADeep);
    const int firstLine = static_cast<int>(ALines.size());
    // Empty bodies are completed once, by the outermost group block being generated, over
    // every line of the blocks inside it: a completion per level would scan a deep flowchart
    // once per level.
    thread_local int generatingGroups = 0;
    // The destructor lowers the count on every way out, including the early return below. A count
    // left too high would stop the completion for the rest of the thread's life.
    struct TNesting
    {
        int &Count;
        explicit TNesting(int &ACount)
            : Count(++ACount)
        {
        }
        ~TNesting() { --Count; }
        TNesting(const TNesting &) = delete;
        TNesting &operator=(const TNesting &) = delete;
    } nesting(generatingGroups);
    // Above 0 while the rest of a body is being dropped after a return. With "\t%b2", "\tbreak;"
    // and "}" it becomes 1 once branch 2 ends with a return, so "\tbreak;" is dropped, and "}"
    // with no tabs ends the skipping.
    int skipTabs = 0;
    for (qsizetype row = 0; row < ATemplate.size(); ++row) {
        const TOutputLine &line = ATemplate[row];
        const qsizetype marker = line.Text.indexOf(QLatin1String("%b"));
        int branchNumber = 0;
        if (marker >= 0) {
            qsizetype pos = marker + 2;
            // isDigit also accepts the digits of other scripts, so the second test limits the
            // number to ASCII.
            while (pos < line.Text.size() && line.Text[pos].isDigit() &&
                   line.Text[pos].unicode() < 128) {
                branchNumber = branchNumber * 10 + line.Text[pos].digitValue();
                // Keeps a long run of digits from overflowing: the largest value reached is 100000
                // * 10 + 9 = 1000009.
                if (branchNumber > 100000)
                    break;
                ++pos;
            }
        }
        if (skipTabs > 0) {
            // A line that opens a body of its own stays with it ("if %s1:" over "break" of a
            // repeat loop): it holds the block's statement, which the code editor looks for.
            const bool opensBody = row + 1 < ATemplate.size() &&
                                   LeadingTabs(ATemplate[row + 1].Text) > LeadingTabs(line.Text);
            if (LeadingTabs(line.Text) >= skipTabs && !opensBody)
                continue;
            skipTabs = 0;
        }
        if (marker >= 0 && branchNumber >= 1 && branchNumber < BranchListCount()) {
            // Gives the line above the branch to the branch if it has no owner yet. Lines written
            // by the other half of this test do have one.
            if (!ALines.isEmpty() && !ALines.last().Obj)
                ALines.last().Obj = GetBranch(branchNumber);
            const int tabs = LeadingTabs(line.Text);
            GenerateNestedCode(ALines, branchNumber, ADeep + tabs, ALangId);
            // What the template puts after the branch's code in the same body ("break;" of a
            // case value) is never reached after a return, and some compilers refuse it.
            if (GetBranch(branchNumber)->EndsWithReturn())
                skipTabs = tabs;
        } else {
            ALines.append(
                {indent + TInfra::ReplaceXMLIndents(line.Text), line.Obj ? line.Obj : this});
        }
    }
    // A branch that gave no code may leave a body the language does not accept empty.
    if (nesting.Count > 1)
        return;
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    if (lang && lang->Hooks.FillEmptyBodies)
        lang->Hooks.FillEmptyBodies(ALines, firstLine);
}

int TGroupBlock::GenerateNestedCode(TOutputLines &ALines, int ABranchInd, int ADeep,
                                    const QString &ALangId)
{
    const TBranch *branch = GetBranch(ABranchInd);
    if (!branch)
        return 0;
    int count = 0;
    for (TBlock *block : branch->Blocks())
        count += block->GenerateCode(ALines, ALangId, ADeep, -1);
    return count;
}

// Asks the last block of each branch and takes the greatest row, since the branch with the highest
// number need not be the lowest in the code.
int TGroupBlock::FindLastRow(int AStart, const TOutputLines &ALines) const
{
    int result = TBlock::FindLastRow(AStart, ALines);
    for (int i = 1; i < BranchListCount(); ++i) {
        if (const TBlock *last = GetBranch(i)->Last())
            result = qMax(result, last->FindLastRow(AStart, ALines));
    }
    return result;
}

// While the block is folded its comments stay pinned, whoever calls this; they are released once
// it is open again.
void TGroupBlock::UnPinComments()
{
    if (FExpanded)
        TBlock::UnPinComments();
}

namespace {

// Whether the document holds the element of this comment already (a comment is written once).
bool CommentAlreadySaved(const QDomElement &ANode, const TComment *AComment)
{
    const QDomNodeList comments =
        ANode.ownerDocument().elementsByTagName(QStringLiteral("comment"));
    for (int i = 0; i < comments.size(); ++i) {
        const QDomElement element = comments.at(i).toElement();
        if (element.attribute(QStringLiteral("ZOrdVal")).toInt() != AComment->GetZOrder())
            continue;
        const QString tab = element.attribute(QStringLiteral("tab"));
        // The z-order value is compared within a page, as comments on different pages may share
        // one. An element with no tab attribute counts as lying on the main page, and a comment
        // without a page is never taken as saved.
        const TBlockTabSheet *page = AComment->Page();
        if ((page && tab == page->Caption()) || (tab.isEmpty() && page && page->IsMain()))
            return true;
    }
    return false;
}

} // namespace

void TGroupBlock::SaveInXML(QDomElement &ANode)
{
    using XMLValues::BoolText;
    TBlock::SaveInXML(ANode);
    // An expanded block pins its comments just for the time of saving and releases them at the
    // end. Those of a folded block are pinned already and have to stay so, which is why pinned is
    // false for it.
    const bool pinned = FExpanded && PinComments() > 0;
    // The file keeps the expanded size in w and h and the folded size in fw and fh, whatever the
    // state. GetFromXML relies on this, since it builds the block expanded and folds it
    // afterwards.
    if (!FExpanded) {
        ANode.setAttribute(QStringLiteral("h"), FFoldParms.Height);
        ANode.setAttribute(QStringLiteral("w"), FFoldParms.Width);
        ANode.setAttribute(QStringLiteral("bh"), FFoldParms.BottomHook);
    }
    // Needs no folded variant like brx below, because ExpandFold changes only the x of the hook.
    ANode.setAttribute(QStringLiteral("bry"), Branch->Hook.y());
    ANode.setAttribute(QStringLiteral("brx"),
                       FExpanded ? Branch->Hook.x() : FFoldParms.BranchPoint.x());
    ANode.setAttribute(QStringLiteral("fw"), FExpanded ? FFoldParms.Width : width());
    ANode.setAttribute(QStringLiteral("fh"), FExpanded ? FFoldParms.Height : height());
    ANode.setAttribute(QStringLiteral("folded"), BoolText(!FExpanded));
    if (FMemoFolder && !FMemoFolder->Text().isEmpty())
        XMLValues::AppendCDataElement(ANode, QStringLiteral("foldtext"),
                                      XMLValues::EncodeLineBreaks(FMemoFolder->Text()));
    for (TComment *comment : GetPinComments()) {
        if (!CommentAlreadySaved(ANode, comment))
            comment->ExportToXML2(ANode);
    }
    QDomDocument document = ANode.ownerDocument();
    for (int i = 1; i < FBranchList.size(); ++i) {
        const TBranch *branch = FBranchList[i];
        QDomElement branchNode = document.createElement(QStringLiteral("branch"));
        branchNode.setAttribute(QStringLiteral("hash"), branch->GetId());
        if (branch->Statement)
            branchNode.setAttribute(QStringLiteral("bstmnt_hash"), branch->Statement->GetId());
        XMLValues::AppendTextElement(branchNode, QStringLiteral("x"),
                                     QString::number(branch->Hook.x()));
        XMLValues::AppendTextElement(branchNode, QStringLiteral("y"),
                                     QString::number(branch->Hook.y()));
        for (TBlock *block : branch->Blocks()) {
            QDomElement blockNode = document.createElement(QStringLiteral("block"));
            branchNode.appendChild(blockNode);
            block->SaveInXML(blockNode);
        }
        ANode.appendChild(branchNode);
    }
    if (pinned)
        UnPinComments();
}

TError TGroupBlock::GetFromXML(const TXMLNode &ANode)
{
    using namespace XMLValues;
    TError result = TBlock::GetFromXML(ANode);
    // Counts the branch elements from 1 in file order, matching the numbers of GetBranch, so their
    // order in the file decides which branch receives which blocks.
    int k = 1;
    for (TXMLNode branchNode = ANode.firstChildElement(QStringLiteral("branch"));
         !branchNode.isNull();
         branchNode = branchNode.nextSiblingElement(QStringLiteral("branch")), ++k) {
        const int hookX = ChildInt(branchNode, QStringLiteral("x"), 0);
        const int hookY = ChildInt(branchNode, QStringLiteral("y"), 0);
        const int id = RequiredId(branchNode, QStringLiteral("hash"));
        const int statementId = OptionalId(branchNode, QStringLiteral("bstmnt_hash"));
        if (TBranch *existing = GetBranch(k)) {
            // A branch made by the constructor takes its stored id when that is free, so that
            // it does not hold an id that a later block of the file was saved with.
            existing->RequestId(id);
            if (existing->Statement && statementId != -1)
                existing->Statement->RequestId(statementId);
        } else {
            AddBranch(QPoint(hookX, hookY), id, statementId);
        }
        const TXMLNode firstBlock = branchNode.firstChildElement(QStringLiteral("block"));
        if (!firstBlock.isNull()) {
            TError error = errNone;
            TXMLProcessor::ImportFlowchartFromXML(firstBlock, this, nullptr, k, error);
            // An error ends the reading of branches, but the fold data below is still read and the
            // error is returned at the end.
            if (error != errNone) {
                result = error;
                break;
            }
        }
    }
    const TXMLNode foldText = ANode.firstChildElement(QStringLiteral("foldtext"));
    if (!foldText.isNull())
        GetMemoEx()->SetText(DecodeLineBreaks(ElementText(foldText)));
    // The folded size has to be in place before ExpandFold, which takes it from FFoldParms and
    // stores the expanded size there instead.
    FFoldParms.Width = RequiredInt(ANode, QStringLiteral("fw"));
    FFoldParms.Height = RequiredInt(ANode, QStringLiteral("fh"));
    if (RequiredBool(ANode, QStringLiteral("folded")))
        ExpandFold(false);
    return result;
}

// ---------------------------------------------------------------------------------------------
// TBranch

TBranch::TBranch(TGroupBlock *AParent, const QPoint &AHook, int AId)
    : Hook(AHook)
    , FParentBlock(AParent)
{
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        FId = project->Register(this, AId);
}

TBranch::~TBranch()
{
    // The list is emptied and each block marked as unlisted before its deletion, so that IndexOf
    // answers -1 for a block on its way out and nothing is removed from a list being walked.
    const QList<TBlock *> blocks = FBlocks;
    FBlocks.clear();
    for (TBlock *block : blocks) {
        block->FListed = false;
        delete block;
    }
    delete Statement;
    Statement = nullptr;
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        project->UnRegister(this);
}

void TBlock::RequestId(int AId)
{
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        FId = project->Register(this, AId);
}

// The id kept is the one Register returns, so read it back rather than assuming that AId was
// granted.
void TBranch::RequestId(int AId)
{
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        FId = project->Register(this, AId);
}

// Tries the last position found, its neighbours and the end before searching, so walking a branch
// in either direction stays cheap. With the hint at 4, the block at 5 is found on the second
// guess. Each guess is checked against the list, so an outdated hint costs a search but never a
// wrong answer.
int TBranch::IndexOf(const TBlock *ABlock) const
{
    // A block that is not here (one being read, not inserted yet) is answered without a search.
    if (!ABlock || ABlock->FParentBranch != this || !ABlock->FListed)
        return -1;
    const int count = Count();
    for (const int guess : {FIndexHint, FIndexHint + 1, FIndexHint - 1, count - 1}) {
        if (guess >= 0 && guess < count && FBlocks[guess] == ABlock) {
            FIndexHint = guess;
            return guess;
        }
    }
    const int index = static_cast<int>(FBlocks.indexOf(const_cast<TBlock *>(ABlock)));
    if (index >= 0)
        FIndexHint = index;
    return index;
}

// A plain sum is enough, because LinkBranch stacks the blocks without gaps.
int TBranch::Height() const
{
    int result = 0;
    for (const TBlock *block : FBlocks)
        result += block->height();
    return result;
}

// Starts from the hook, so an empty branch gives a usable coordinate, unlike MostRightEdge.
int TBranch::GetMostRight() const
{
    int result = Hook.x();
    for (const TBlock *block : FBlocks)
        result = qMax(result, block->Right());
    return result;
}

void TBranch::InsertAfter(TBlock *ANewBlock, TBlock *ABlock)
{
    // A block is in one branch at one place at most: inserting it again moves it.
    if (TBranch *current = ANewBlock->FParentBranch) {
        const int currentIndex = current->IndexOf(ANewBlock);
        if (currentIndex >= 0)
            current->FBlocks.removeAt(currentIndex);
    }
    // Looked up after the removal above, which may have shifted the positions. Moving A behind C
    // in A, B, C leaves B, C with C at 1, so A goes in at 2. With ABlock null or not in this
    // branch, the block goes to the front.
    const int index = ABlock ? IndexOf(ABlock) : -1;
    FBlocks.insert(index < 0 ? 0 : index + 1, ANewBlock);
    ANewBlock->FListed = true;
    ANewBlock->FParentBranch = this;
    ANewBlock->FParentBlock = FParentBlock;
}

// The block keeps its parent branch and its position is remembered, which is what UndoRemove
// needs. One position is kept, so a later removal replaces it.
void TBranch::Remove(TBlock *ABlock)
{
    const int index = IndexOf(ABlock);
    if (index < 0)
        return;
    FBlocks.removeAt(index);
    ABlock->FListed = false;
    FRemovedBlockIdx = index;
}

// Unlike Remove, this records no position, so an undo position remembered earlier is left as it
// was.
void TBranch::Detach(TBlock *ABlock)
{
    const int index = IndexOf(ABlock);
    if (index >= 0) {
        FBlocks.removeAt(index);
        ABlock->FListed = false;
    }
}

bool TBranch::UndoRemove(TBlock *ABlock)
{
    if (!ABlock || ABlock->ParentBranch() != this || FRemovedBlockIdx < 0)
        return false;
    // The branch may have become shorter since the removal: a block taken from 3 goes in at 2, the
    // end, if two blocks are left. The position is then cleared, so a second call without a new
    // removal does nothing.
    FBlocks.insert(qMin(FRemovedBlockIdx, Count()), ABlock);
    ABlock->FListed = true;
    FRemovedBlockIdx = -1;
    return true;
}

// Tells whether control can never run past the end of the branch; GenerateTemplateSection uses it
// to drop what follows. It looks for the last block that counts, skipping struck-out and text
// blocks, and that block decides. An empty branch gives false, so an if/else with one empty side
// does not end with a return.
bool TBranch::EndsWithReturn() const
{
    for (auto block = FBlocks.crbegin(); block != FBlocks.crend(); ++block) {
        if ((*block)->IsStruckOut() || (*block)->BType() == blText)
            continue;
        const auto *group = qobject_cast<const TGroupBlock *>(*block);
        // Safe to build with a null group, since it is called only after group has been tested.
        const auto allBranchesReturn = [group] {
            for (const TBranch *branch : group->Branches()) {
                if (!branch->EndsWithReturn())
                    return false;
            }
            return true;
        };
        switch ((*block)->BType()) {
        case blReturn:
            return true;
        // A case ends every way only through its default branch, branch 1.
        case blIfElse:
        case blFolder:
        case blCase:
            return group && allBranchesReturn();
        // Other kinds of block count as letting control pass on, even if there is a return
        // somewhere inside them.
        default:
            return false;
        }
    }
    return false;
}

// Gives the position of the first block of this type directly in the branch, or -1. Blocks nested
// in groups are not searched.
int TBranch::FindInstanceOf(TBlockType AType) const
{
    for (int i = 0; i < FBlocks.size(); ++i) {
        if (FBlocks[i]->BType() == AType)
            return i;
    }
    return -1;
}
