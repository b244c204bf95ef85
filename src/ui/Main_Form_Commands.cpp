/*
 * Carries out the commands of the main window's menus on what the menu was opened for:
 * FPageTarget, seen as a block through TargetBlock or as a comment through TargetComment, and the
 * position FPagePoint. A handler whose target is of another kind does nothing. New and pasted
 * blocks both go through InsertAtArrow, which places them by the target's red arrow. Cut, copy,
 * paste, removal and undo share two stores kept by TBlock, the copy object and the undo object;
 * they refer to objects rather than hold text, so the order in which they are set and cleared
 * matters.
 */
#include "ui/Main_Form.h"

#include "flowchart/BlockFactory.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Comment.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareChecks.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "flowchart/XMLProcessor.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/MemoEditor_Form.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

namespace {

// Holds a flowchart's drawing for the length of a command, also when it is left by an error.
class TDrawingLock final
{
public:
    // A null block is accepted: the lock then does nothing at either end.
    explicit TDrawingLock(TBlock *ABlock)
        : FBlock(ABlock)
    {
        if (FBlock)
            FBlock->LockDrawing();
    }
    ~TDrawingLock()
    {
        if (FBlock)
            FBlock->UnlockDrawing();
    }
    // A copy would unlock the same block a second time for a single lock.
    TDrawingLock(const TDrawingLock &) = delete;
    TDrawingLock &operator=(const TDrawingLock &) = delete;

private:
    // Turns null if the block is destroyed while it is locked, so the destructor does not call
    // into a deleted object.
    QPointer<TBlock> FBlock;
};

void ProjectChanged()
{
    if (TProject *project = TProject::Instance())
        project->SetChanged();
}

} // namespace

void TMainForm::InsertBlockClick(TBlockType AKind)
{
    InsertAtArrow(TargetBlock(), AKind);
}

// Tries the sources in a fixed order: a removed function waiting for undo comes before whatever
// was copied, then a copied comment, then a copied block. The first two are placed at FPagePoint
// and need no target; only a block needs a red arrow.
void TMainForm::miPasteClick()
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    TBlockTabSheet *page = project->ActivePage() ? project->ActivePage() : project->MainPage();
    // A removed function's body comes back at the point, on the active page.
    if (auto *function = qobject_cast<TUserFunction *>(TBlock::UndoObject())) {
        if (TMainBlock *body = function->Body()) {
            // The body is moved while it is still removed, because miUndoRemoveClick makes the
            // function active again and then empties the undo store.
            body->SetPage(page);
            body->move(FPagePoint);
        }
        miUndoRemoveClick();
        project->SetChanged();
        return;
    }
    if (auto *comment = qobject_cast<TComment *>(TBlock::CopyObject())) {
        if (page) {
            TComment *copy = comment->Clone(page, FPagePoint);
            copy->show();
        }
        project->SetChanged();
        return;
    }
    // blUnknown tells InsertAtArrow to clone the copy object instead of creating a block of a
    // given kind.
    InsertAtArrow(TargetBlock(), blUnknown);
}

// Inserts a block where the target's red arrow stands; a negative arrow means there is no such
// place. On a group a positive arrow is a branch number: with arrow 2 the block goes into
// GetBranch(2), with no block to follow. With arrow 0, or on a block that is not a group, it goes
// into the target's own parent branch, right after the target.
void TMainForm::InsertAtArrow(TBlock *ATarget, TBlockType AKind)
{
    if (!ATarget || ATarget->RedArrow() < 0)
        return;
    TGroupBlock *group = nullptr;
    TBranch *branch = nullptr;
    TBlock *after = nullptr;
    if (auto *targetGroup = qobject_cast<TGroupBlock *>(ATarget);
        targetGroup && ATarget->RedArrow() > 0) {
        group = targetGroup;
        branch = targetGroup->GetBranch(ATarget->RedArrow());
    } else {
        group = ATarget->ParentBlock();
        branch = ATarget->ParentBranch();
        after = ATarget;
    }
    // A target without a parent has no branch to follow it in, so arrow 0 there inserts nothing.
    if (!group || !branch)
        return;
    TBlock *top = group->TopParentBlock() ? group->TopParentBlock() : group;
    TBlock *newBlock = nullptr;
    {
        // The lock covers the whole diagram from its topmost group. Its scope ends before the
        // focus and the overview are dealt with, and the early returns inside release it too.
        TDrawingLock lock(top);
        bool pasted = false;
        if (AKind == blUnknown) {
            auto *source = qobject_cast<TBlock *>(TBlock::CopyObject());
            // The copy store may be empty or hold something that is no block; a main block is
            // refused because it cannot stand inside a branch.
            if (!source || !TInfra::IsValidControl(source) || source->BType() == blMain)
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            newBlock = source->Clone(branch);
            QApplication::restoreOverrideCursor();
            pasted = newBlock != nullptr;
            // The kind is checked on the finished clone. It is not yet in the branch at this
            // point, so deleting it is all that is needed to give up.
            if (pasted && newBlock->BType() == blReturn && !ATarget->CanInsertReturnBlock()) {
                delete newBlock;
                return;
            }
            if (!newBlock)
                return;
        } else {
            newBlock = TBlockFactory::Create(branch, AKind);
            if (!newBlock)
                return;
            // A new for block lists the variables it may count with.
            newBlock->PopulateComboBoxes();
        }
        // The block must be in the branch before the group is resized, or the new size would not
        // allow for it.
        branch->InsertAfter(newBlock, after);
        group->ResizeHorz(true);
        group->ResizeVert(true);
        if (newBlock->isHidden()) {
            newBlock->SetVisible(true, false);
            newBlock->PerformRefreshStatements();
        }
        if (pasted) {
            if (auto *source = qobject_cast<TBlock *>(TBlock::CopyObject()))
                newBlock->CloneComments(source);
        }
        UpdateCodeEditor(newBlock);
        TProject::GetInstance()->SetChanged();
    }
    if (AKind == blUnknown) {
        TFocusInfo focus;
        newBlock->RetrieveFocus(focus);
    } else {
        // A new block's statement takes the keyboard, so that its text is typed right away, once
        // the click or the menu that inserted it has let go of the keyboard.
        QPointer<QObject> text(newBlock->GetTextControl());
        // The zero timer runs the lambda from the event loop, after this handler has returned. If
        // the text control is deleted in between, the pointer is null, both casts fail and the
        // focus stays where it is.
        QTimer::singleShot(0, this, [text] {
            if (auto *statement = qobject_cast<TStatement *>(text.data()))
                statement->setFocus(Qt::OtherFocusReason);
            else if (auto *widget = qobject_cast<QWidget *>(text.data());
                     widget && widget->isVisible())
                widget->setFocus(Qt::OtherFocusReason);
        });
    }
    // The hook is optional, hence the test; the call comes after the drawing lock is released.
    if (TBlock::Hooks.RepaintOverview)
        TBlock::Hooks.RepaintOverview();
}

void TMainForm::miNewFlowchartClick()
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    TBlockTabSheet *page = project->ActivePage() ? project->ActivePage() : project->MainPage();
    NewMainBlock(page, FPagePoint);
    project->SetChanged();
}

void TMainForm::miNewFunctionClick()
{
    if (TFunctionsForm *functions = GetFunctionsForm())
        functions->AddUserFunction(FPagePoint);
}

void TMainForm::miCommentClick()
{
    TProject *project = TProject::Instance();
    TBlockTabSheet *page = TargetPage();
    if (!project || !page)
        return;
    auto *comment = new TComment(page, FPagePoint.x(), FPagePoint.y(), 150, 50);
    comment->show();
    comment->raise();
    // The caret shows where the user types.
    comment->BeginEdit();
    project->SetChanged();
}

// With a red arrow on the target block, the file is imported at that block; otherwise the project
// imports user functions from it. The code editor is refreshed only when a path comes back.
void TMainForm::miImportClick()
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    TBlock *block = TargetBlock();
    QString path;
    if (block && block->RedArrow() >= 0) {
        // The callback runs after a file has been chosen, so it holds a guarded pointer and
        // reports errImport if the block is gone by then.
        QPointer<TBlock> target = block;
        path = TXMLProcessor::ImportFromXMLFile(
            [target](const QDomElement &ARoot, TImportMode AMode) {
                return target ? target->ImportFromXML(ARoot, AMode) : errImport;
            },
            impSelectPopup, QString());
    } else {
        path = TXMLProcessor::ImportFromXMLFile(
            [project](const QDomElement &ARoot, TImportMode AMode) {
                return project->ImportUserFunctionsFromXML(ARoot, AMode);
            },
            impSelectPopup, QString());
    }
    if (!path.isEmpty())
        UpdateCodeEditor(nullptr);
}

// AStyle is a bit to toggle, and 0 clears all styles. If the old style is 3, a click with 2 gives
// 3 ^ 2 = 1, and a second click gives 1 ^ 2 = 3 again.
void TMainForm::miStyleClick(int AStyle)
{
    QWidget *target = FPageTarget;
    if (!target)
        return;
    QFont targetFont = target->font();
    const int oldStyle = TInfra::EncodeFontStyle(targetFont);
    const int newStyle = AStyle == 0 ? 0 : oldStyle ^ AStyle;
    if (auto *block = TargetBlock()) {
        block->SetFontStyle(newStyle);
        // The exclusive or leaves the bits that changed, so the editor is refreshed when
        // strike-out goes on or off, also when it is cleared by style 0, but not for a mere change
        // to bold.
        if ((oldStyle ^ newStyle) & fsStrikeOut)
            UpdateCodeEditor(block);
    } else if (TargetComment()) {
        TInfra::DecodeFontStyle(newStyle, targetFont);
        target->setFont(targetFont);
    } else {
        return;
    }
    ProjectChanged();
}

void TMainForm::miFontSizeClick(int ASize)
{
    // Qt requires a point size greater than zero.
    if (ASize <= 0)
        return;
    if (TBlock *block = TargetBlock()) {
        block->SetFontSize(ASize);
    } else if (TComment *comment = TargetComment()) {
        QFont commentFont = comment->font();
        commentFont.setPointSize(ASize);
        comment->setFont(commentFont);
    } else {
        return;
    }
    ProjectChanged();
}

void TMainForm::miFrameClick()
{
    if (TBlock *block = TargetBlock())
        block->ChangeFrame();
}

void TMainForm::miFoldUnfoldClick()
{
    if (auto *group = qobject_cast<TGroupBlock *>(TargetBlock())) {
        group->DeSelect();
        group->ExpandFold(true);
    }
}

void TMainForm::miUnfoldAllClick()
{
    if (auto *group = qobject_cast<TGroupBlock *>(TargetBlock())) {
        group->DeSelect();
        // Expanding nested groups one by one would otherwise redraw the diagram at each step.
        TDrawingLock lock(group->TopParentBlock() ? group->TopParentBlock() : group);
        group->ExpandAll();
    }
}

void TMainForm::miAddBranchClick()
{
    if (auto *caseBlock = qobject_cast<TCaseBlock *>(TargetBlock())) {
        TBranch *branch = caseBlock->InsertNewBranch(-1);
        UpdateCodeEditor(branch);
    }
}

void TMainForm::miInsertBranchClick()
{
    if (auto *caseBlock = qobject_cast<TCaseBlock *>(TargetBlock())) {
        // The red arrow gives the branch position here, whereas miAddBranchClick passes -1 and so
        // names none.
        TBranch *branch = caseBlock->InsertNewBranch(caseBlock->RedArrow());
        UpdateCodeEditor(branch);
    }
}

void TMainForm::miRemoveBranchClick()
{
    auto *caseBlock = qobject_cast<TCaseBlock *>(TargetBlock());
    if (!caseBlock)
        return;
    // With ConfirmRemove off the question is not shown at all. When it is shown, only Yes goes on:
    // No and Cancel both keep the branch.
    if (GSettings->ConfirmRemove() &&
        TInfra::ShowQuestionBox(QStringLiteral("ConfirmRemove"), {}, TMsgFlags::YesNoCancel) !=
            TMsgResult::Yes)
        return;
    if (caseBlock->RemoveBranch(caseBlock->RedArrow()))
        UpdateCodeEditor(caseBlock);
}

void TMainForm::miCutClick()
{
    // Text selected inside a comment is cut as text, through the system clipboard, and the comment
    // itself stays; the copy store is not touched.
    if (TComment *comment = TargetComment(); comment && comment->textCursor().hasSelection()) {
        comment->Memo()->cut();
        return;
    }
    QWidget *target = FPageTarget;
    if (!TargetBlock() && !TargetComment())
        return;
    // A block enters the copy store only after its removal, because miRemoveClick empties that
    // store when it refers to the target.
    miRemoveClick();
    TBlock::SetCopyObject(target);
    QApplication::clipboard()->clear();
}

void TMainForm::miCopyClick()
{
    if (TComment *comment = TargetComment(); comment && comment->textCursor().hasSelection()) {
        comment->Memo()->copy();
        return;
    }
    if (!TargetBlock() && !TargetComment())
        return;
    TBlock::SetCopyObject(FPageTarget);
    // Text copied earlier does not stay on the system clipboard beside the newly copied object.
    QApplication::clipboard()->clear();
}

void TMainForm::miPasteTextClick()
{
    // Takes text from the system clipboard, while miPasteClick works from TBlock's stores.
    if (TComment *comment = TargetComment())
        comment->Memo()->paste();
}

void TMainForm::miRemoveClick()
{
    QObject *copyObject = TBlock::CopyObject();
    QObject *undoObject = TBlock::UndoObject();
    // The removal frees what waits in the undo store: the copy store must not refer to it.
    if (copyObject) {
        const auto *function = qobject_cast<TUserFunction *>(undoObject);
        // Three cases make the copy reference stale: it is the target itself, the object waiting
        // for undo, or the body of a function waiting for undo.
        if (copyObject == FPageTarget || copyObject == undoObject ||
            (function && copyObject == function->Body()))
            TBlock::SetCopyObject(nullptr);
    }
    if (TBlock *block = TargetBlock()) {
        block->Remove();
    } else if (TComment *comment = TargetComment()) {
        // The cursor is a copy, but it edits the comment's own document. With a selection only
        // that text goes; without one the whole comment is deleted.
        QTextCursor selection = comment->textCursor();
        if (selection.hasSelection())
            selection.removeSelectedText();
        else
            delete comment;
    } else {
        return;
    }
    ProjectChanged();
}

void TMainForm::miExportClick()
{
    // The interface is reached by a dynamic cast, which gives null for a null target or one that
    // cannot be exported.
    if (auto *exportable = dynamic_cast<IExportable *>(FPageTarget.data()))
        TInfra::ExportToFile(exportable);
}

void TMainForm::miPrint2Click()
{
    if (TBlock *block = TargetBlock()) {
        QImage picture;
        block->ExportToGraphic(picture);
        TInfra::PrintBitmap(picture, TProject::Instance() ? TProject::Instance()->Name : QString());
    }
}

void TMainForm::miForOrderClick(bool ADescOrder)
{
    if (auto *forBlock = qobject_cast<TForDoBlock *>(TargetBlock()))
        forBlock->SetDescOrder(ADescOrder);
}

// The order of the casts decides which memo is returned, and whether one may be made for the
// purpose. Null means the target has no memo, and the callers then do nothing.
TMemoEx *TMainForm::MemoOf(QWidget *ATarget)
{
    // A multi-line block's memo is made for the menu; a fold memo only once folded.
    if (auto *multi = qobject_cast<TMultiLineBlock *>(ATarget))
        return multi->Memo();
    if (auto *block = qobject_cast<TBlock *>(ATarget))
        return block->ExistingMemo();
    if (auto *memo = qobject_cast<TMemoEx *>(ATarget))
        return memo;
    // A comment makes its memo for the menu.
    if (auto *withMemo = dynamic_cast<IMemoEx *>(ATarget))
        return withMemo->GetMemoEx();
    return nullptr;
}

void TMainForm::miMemoVScrollClick()
{
    if (TMemoEx *memo = MemoOf(FPageTarget)) {
        memo->SetHasVScroll(!memo->HasVScroll());
        ProjectChanged();
    }
}

void TMainForm::miMemoHScrollClick()
{
    if (TMemoEx *memo = MemoOf(FPageTarget)) {
        memo->SetHasHScroll(!memo->HasHScroll());
        ProjectChanged();
    }
}

void TMainForm::miMemoWordWrapClick()
{
    if (TMemoEx *memo = MemoOf(FPageTarget)) {
        memo->SetWordWrap(!memo->WordWrap());
        ProjectChanged();
    }
}

void TMainForm::miMemoAlignRightClick()
{
    if (TMemoEx *memo = MemoOf(FPageTarget)) {
        // Tests only the right-align bit, as the value may carry other flags. Centred text counts
        // as not right-aligned: it goes to the right first, then switches between left and right.
        memo->SetAlignment((memo->Alignment() & Qt::AlignRight) ? Qt::AlignLeft : Qt::AlignRight);
        ProjectChanged();
    }
}

void TMainForm::miMemoEditClick()
{
    TMemoEx *memo = MemoOf(FPageTarget);
    if (TMemoEditorForm *editor = GetMemoEditorForm(); editor && memo)
        editor->Execute(memo);
}

void TMainForm::miIsHeaderClick()
{
    if (TComment *comment = TargetComment()) {
        comment->SetIsHeader(!comment->IsHeader());
        UpdateCodeEditor(comment);
    }
}

// Restores the single object in the undo store. A block that still has a parent goes back through
// UndoRemove; anything else, such as a function, is made active again through IXMLable.
void TMainForm::miUndoRemoveClick()
{
    QObject *undoObject = TBlock::UndoObject();
    if (!undoObject)
        return;
    auto *block = qobject_cast<TBlock *>(undoObject);
    if (block && block->ParentBlock()) {
        // On failure the undo store and the menu item stay as they are, so the command can be
        // tried again.
        if (!block->UndoRemove())
            return;
        if (TBlock::Hooks.RepaintOverview)
            TBlock::Hooks.RepaintOverview();
    } else if (auto *xmlable = dynamic_cast<IXMLable *>(undoObject)) {
        xmlable->SetActive(true);
    }
    UpdateCodeEditor(undoObject);
    // The body is part of the flowchart again, so a copy store that refers to it is emptied.
    if (auto *function = qobject_cast<TUserFunction *>(undoObject)) {
        if (function->Body() && TBlock::CopyObject() == function->Body())
            TBlock::SetCopyObject(nullptr);
    }
    TBlock::SetUndoObject(nullptr);
    // The store holds one object, so nothing is left to undo until the next removal.
    SetEnabled(QStringLiteral("miUndoRemove"), false);
    ProjectChanged();
}
