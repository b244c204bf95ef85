/*
 * Builds the context menu of the flowchart page once and adapts it to what was clicked at each
 * opening. PopupPageMenu turns the screen position into a canvas point and hands it with the
 * target to PreparePageMenu, which stores both in fields for the handlers and then shows, enables
 * and checks items by name. The target is a block, a comment or the page itself, and for a block
 * the red arrow and the clicked spot decide further. The rules registered in FPageMenuRules run
 * last and so have the final word.
 */
#include "ui/Main_Form.h"

#include "lang/LangDefinition.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Comment.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

// The object names given here are the keys by which PreparePageMenu and AddBlockCommands find the
// items, so a renamed item must be renamed there too. Visibility is left to the opening.
void TMainForm::CreatePageMenu()
{
    pmPages = new QMenu(this);
    pmPages->setObjectName(QStringLiteral("pmPages"));
    const auto item = [this](QMenu *AMenu, const QString &AName, const QString &AText,
                             std::function<void()> AHandler) {
        return AddItem(AMenu, AName, AText, QKeySequence(), std::move(AHandler));
    };
    // Makes a handler for one kind of block. The kind is captured by value, since the returned
    // function runs long after this method has ended.
    const auto insert = [this](TBlockType AKind) {
        return [this, AKind] { InsertBlockClick(AKind); };
    };

    QMenu *insertMenu = AddSubMenu(pmPages, QStringLiteral("miInsert"), QStringLiteral("Insert"));
    QMenu *instrs =
        AddSubMenu(insertMenu, QStringLiteral("miInstrs"), QStringLiteral("Instructions"));
    item(instrs, QStringLiteral("miInstr"), QStringLiteral("Instruction"), insert(blInstr));
    item(instrs, QStringLiteral("miMultiInstr"), QStringLiteral("Multiple Instructions"),
         insert(blMultiInstr));
    instrs->addSeparator();
    item(instrs, QStringLiteral("miInput"), QStringLiteral("Input"), insert(blInput));
    item(instrs, QStringLiteral("miOutput"), QStringLiteral("Output"), insert(blOutput));
    instrs->addSeparator();
    item(instrs, QStringLiteral("miIf"), QStringLiteral("If"), insert(blIf));
    item(instrs, QStringLiteral("miIfElse"), QStringLiteral("If..Else"), insert(blIfElse));
    item(instrs, QStringLiteral("miCase"), QStringLiteral("Case"), insert(blCase));
    instrs->addSeparator();
    item(instrs, QStringLiteral("miRoutineCall"), QStringLiteral("Function Call"),
         insert(blFuncCall));
    item(instrs, QStringLiteral("miReturn"), QStringLiteral("Return"), insert(blReturn));
    QMenu *loop = AddSubMenu(insertMenu, QStringLiteral("miLoop"), QStringLiteral("Loop"));
    item(loop, QStringLiteral("miFor"), QStringLiteral("For"), insert(blFor));
    item(loop, QStringLiteral("miWhile"), QStringLiteral("While"), insert(blWhile));
    item(loop, QStringLiteral("miRepeat"), QStringLiteral("Repeat"), insert(blRepeat));
    item(insertMenu, QStringLiteral("miText"), QStringLiteral("Text"), insert(blText));
    item(insertMenu, QStringLiteral("miFolder"), QStringLiteral("Folder"), insert(blFolder));
    // From here on the entries call handlers of their own instead of InsertBlockClick.
    item(insertMenu, QStringLiteral("miNewFlowchart"), QStringLiteral("Flowchart"),
         [this] { miNewFlowchartClick(); });
    item(insertMenu, QStringLiteral("miNewFunction"), QStringLiteral("New Function"),
         [this] { miNewFunctionClick(); });
    item(insertMenu, QStringLiteral("miComment"), QStringLiteral("Comment"),
         [this] { miCommentClick(); });
    insertMenu->addSeparator();
    // This Paste inserts the copied block or comment, or a removed function. The item miPasteText
    // further down has the same caption but is offered for clipboard text in a comment.
    item(insertMenu, QStringLiteral("miPaste"), QStringLiteral("Paste"),
         [this] { miPasteClick(); });
    item(insertMenu, QStringLiteral("miImport"), QStringLiteral("Import..."),
         [this] { miImportClick(); });

    QMenu *fontMenu = AddSubMenu(pmPages, QStringLiteral("miFont"), QStringLiteral("Font"));
    QMenu *style = AddSubMenu(fontMenu, QStringLiteral("miFontStyle"), QStringLiteral("Style"));
    // Zero stands for no style flag at all, which matches the test for Normal in PreparePageMenu.
    // The other items each pass one flag.
    item(style, QStringLiteral("miStyleNormal"), QStringLiteral("Normal"),
         [this] { miStyleClick(0); });
    item(style, QStringLiteral("miStyleBold"), QStringLiteral("Bold"),
         [this] { miStyleClick(fsBold); });
    item(style, QStringLiteral("miStyleItalic"), QStringLiteral("Italic"),
         [this] { miStyleClick(fsItalic); });
    item(style, QStringLiteral("miStyleUnderline"), QStringLiteral("Underlined"),
         [this] { miStyleClick(fsUnderline); });
    item(style, QStringLiteral("miStyleStrikeOut"), QStringLiteral("Strikeout"),
         [this] { miStyleClick(fsStrikeOut); });
    QMenu *size = AddSubMenu(fontMenu, QStringLiteral("miFontSize"), QStringLiteral("Size"));
    // The range 8 to 12 recurs where the items are made checkable and where the current size is
    // checked. The three loops look items up by name and must keep the same bounds.
    for (int fontSize = 8; fontSize <= 12; ++fontSize) {
        // No handler is passed because it needs the entry itself, which exists only after this
        // call. It is connected separately just below.
        QAction *entry = item(size, QStringLiteral("miFontSize%1").arg(fontSize),
                              QString::number(fontSize), nullptr);
        connect(entry, &QAction::triggered, this, [this, entry] {
            RunItem(entry, [this, entry] {
                // The size is read back from the caption. A mnemonic mark has to go first, since
                // "&10" would convert to 0 and not to 10.
                miFontSizeClick(QString(entry->text()).remove(QLatin1Char('&')).toInt());
            });
        });
    }

    item(pmPages, QStringLiteral("miFrame"), QStringLiteral("Resize Frame"),
         [this] { miFrameClick(); });
    // Only the first caption: PreparePageMenu switches it between folding and unfolding according
    // to the block's state.
    item(pmPages, QStringLiteral("miFoldUnfold"), QStringLiteral("Fold"),
         [this] { miFoldUnfoldClick(); });
    item(pmPages, QStringLiteral("miUnfoldAll"), QStringLiteral("Unfold All"),
         [this] { miUnfoldAllClick(); });
    pmPages->addSeparator();
    item(pmPages, QStringLiteral("miAddBranch"), QStringLiteral("Add Case Branch"),
         [this] { miAddBranchClick(); });
    item(pmPages, QStringLiteral("miInsertBranch"), QStringLiteral("Insert Case Branch"),
         [this] { miInsertBranchClick(); });
    item(pmPages, QStringLiteral("miRemoveBranch"), QStringLiteral("Remove Case Branch"),
         [this] { miRemoveBranchClick(); });
    pmPages->addSeparator();
    item(pmPages, QStringLiteral("miCut"), QStringLiteral("Cut"), [this] { miCutClick(); });
    item(pmPages, QStringLiteral("miCopy"), QStringLiteral("Copy"), [this] { miCopyClick(); });
    item(pmPages, QStringLiteral("miPasteText"), QStringLiteral("Paste"),
         [this] { miPasteTextClick(); });
    item(pmPages, QStringLiteral("miRemove"), QStringLiteral("Remove"),
         [this] { miRemoveClick(); });
    pmPages->addSeparator();
    item(pmPages, QStringLiteral("miExport"), QStringLiteral("Export..."),
         [this] { miExportClick(); });
    item(pmPages, QStringLiteral("miPrint2"), QStringLiteral("Print..."),
         [this] { miPrint2Click(); });
    pmPages->addSeparator();
    // The flag is the descending order: false here, true for the next item. At most one of the two
    // is checked at an opening.
    item(pmPages, QStringLiteral("miForAsc"), QStringLiteral("\u00BB"),
         [this] { miForOrderClick(false); });
    item(pmPages, QStringLiteral("miForDesc"), QStringLiteral("\u00AB"),
         [this] { miForOrderClick(true); });
    pmPages->addSeparator();
    QMenu *memo = AddSubMenu(pmPages, QStringLiteral("miMemo"), QStringLiteral("Memo"));
    item(memo, QStringLiteral("miMemoVScroll"), QStringLiteral("Vertical ScrollBar"),
         [this] { miMemoVScrollClick(); });
    item(memo, QStringLiteral("miMemoHScroll"), QStringLiteral("Horizontal ScrollBar"),
         [this] { miMemoHScrollClick(); });
    item(memo, QStringLiteral("miMemoWordWrap"), QStringLiteral("Word Wrap"),
         [this] { miMemoWordWrapClick(); });
    item(memo, QStringLiteral("miMemoAlignRight"), QStringLiteral("Align Right"),
         [this] { miMemoAlignRightClick(); });
    item(memo, QStringLiteral("miMemoEdit"), QStringLiteral("Edit Text"),
         [this] { miMemoEditClick(); });
    pmPages->addSeparator();
    item(pmPages, QStringLiteral("miIsHeader"), QStringLiteral("Program Header"),
         [this] { miIsHeaderClick(); });

    // The keys that do the same to a selected block.
    ShowKey(MenuItem(QStringLiteral("miRemove")), QKeySequence(Qt::Key_Delete));
    // As with Delete above, ShowKey displays the key and lets it act only while the menu has the
    // keyboard, so these lines do not provide the key in the flowchart.
    ShowKey(MenuItem(QStringLiteral("miFrame")), QKeySequence(Qt::Key_F11));
    ShowKey(MenuItem(QStringLiteral("miFoldUnfold")), QKeySequence(Qt::Key_F12));
    ShowKey(MenuItem(QStringLiteral("miUnfoldAll")), QKeySequence(Qt::Key_F10));

    // Check items keep their mark from the rules of the opening, not from Qt's own toggling.
    for (const QString &name :
         {QStringLiteral("miFrame"), QStringLiteral("miStyleNormal"), QStringLiteral("miStyleBold"),
          QStringLiteral("miStyleItalic"), QStringLiteral("miStyleUnderline"),
          QStringLiteral("miStyleStrikeOut"), QStringLiteral("miForAsc"),
          QStringLiteral("miForDesc"), QStringLiteral("miMemoVScroll"),
          QStringLiteral("miMemoHScroll"), QStringLiteral("miMemoWordWrap"),
          QStringLiteral("miMemoAlignRight"), QStringLiteral("miIsHeader")})
        MenuItem(name)->setCheckable(true);
    // The sizes are checkable but form no exclusive group; PreparePageMenu clears all marks and
    // sets the one that matches.
    for (int fontSize = 8; fontSize <= 12; ++fontSize)
        MenuItem(QStringLiteral("miFontSize%1").arg(fontSize))->setCheckable(true);

    // The signal comes however the menu closes, with or without a choice. The form is the timer's
    // context, so a call still waiting is dropped if the form is destroyed.
    connect(pmPages, &QMenu::aboutToHide, this, [this] {
        // The chosen item's command runs after the menu closed: the highlighting goes later.
        QTimer::singleShot(0, this, [this] { PageMenuClosed(); });
    });
}

// Acts on blocks only. The target stays stored after the menu has closed, so commands can still
// find it.
void TMainForm::PageMenuClosed()
{
    if (TBlock *block = TargetBlock())
        block->OnMouseLeave(false);
}

// Null when there is no target or when it is another kind of widget, so callers can use the result
// as the type test.
TBlock *TMainForm::TargetBlock() const
{
    return qobject_cast<TBlock *>(FPageTarget.data());
}

TComment *TMainForm::TargetComment() const
{
    return qobject_cast<TComment *>(FPageTarget.data());
}

// The target's own page comes first, then the active page, then the main page. The result is null
// when there is no target with a page and no project.
TBlockTabSheet *TMainForm::TargetPage() const
{
    TProject *project = TProject::Instance();
    if (TBlock *block = TargetBlock())
        return block->Page();
    if (TComment *comment = TargetComment())
        return comment->Page();
    if (project && project->ActivePage())
        return project->ActivePage();
    return project ? project->MainPage() : nullptr;
}

// Without a project or a target no menu appears. Without an active page the point falls back to
// (0, 0).
void TMainForm::PopupPageMenu(QWidget *ATarget, const QPoint &AGlobalPos)
{
    TProject *project = TProject::Instance();
    if (!project || !ATarget)
        return;
    TBlockTabSheet *page = project->ActivePage();
    const QPoint point = page ? page->Box->MapFromScreen(page->Box->Canvas(), AGlobalPos) : QPoint();
    PreparePageMenu(ATarget, point);
    pmPages->popup(AGlobalPos);
}

// Sets the whole state of the menu without showing it, which lets AddBlockCommands use it too. It
// first resets everything that depends on the target, then opens up what the target allows, so
// nothing carries over from an earlier opening. The point is in canvas coordinates.
void TMainForm::PreparePageMenu(QWidget *ATarget, const QPoint &APoint)
{
    // The handlers take no target of their own; they work from these fields when an item is
    // chosen.
    FPageTarget = ATarget;
    FPagePoint = APoint;
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    QObject *undoObject = TBlock::UndoObject();
    QObject *copyObject = TBlock::CopyObject();
    // A removed user function waiting in the undo object can be pasted as well. It is checked
    // apart from the copied object because it lifts some of the limits below.
    const bool undoHoldsFunction = qobject_cast<TUserFunction *>(undoObject) != nullptr;
    auto *copyBlock = qobject_cast<TBlock *>(copyObject);
    auto *copyComment = qobject_cast<TComment *>(copyObject);

    // Start: everything that depends on the target hidden or cleared.
    for (const QString &name :
         {QStringLiteral("miFont"), QStringLiteral("miCopy"), QStringLiteral("miCut"),
          QStringLiteral("miRemove"), QStringLiteral("miInsert"), QStringLiteral("miPasteText"),
          QStringLiteral("miFrame"), QStringLiteral("miExport"), QStringLiteral("miFoldUnfold"),
          QStringLiteral("miAddBranch"), QStringLiteral("miInsertBranch"),
          QStringLiteral("miRemoveBranch"), QStringLiteral("miUnfoldAll"),
          QStringLiteral("miPrint2"), QStringLiteral("miForAsc"), QStringLiteral("miForDesc"),
          QStringLiteral("miMemo"), QStringLiteral("miIsHeader")})
        SetVisible(name, false);
    SetVisible(QStringLiteral("miImport"), true);
    for (const QString &name :
         {QStringLiteral("miPaste"), QStringLiteral("miInstrs"), QStringLiteral("miLoop"),
          QStringLiteral("miText"), QStringLiteral("miFolder"), QStringLiteral("miReturn")})
        SetEnabled(name, false);
    // Clears old marks first, so that the code below needs to set only those that apply.
    for (QAction *checkItem : FItems) {
        if (checkItem->isCheckable())
            checkItem->setChecked(false);
    }
    // A folded block may have left the unfold caption behind.
    MenuItem(QStringLiteral("miFoldUnfold"))
        ->setText(i18Manager->GetString(QStringLiteral("miFoldTrue")));
    SetVisible(QStringLiteral("miNewFlowchart"), lang && lang == GInfra->TemplateLang());
    // Needs a language that has both the header and the body of user functions enabled.
    SetVisible(QStringLiteral("miNewFunction"),
               lang && lang->EnabledUserFunctionHeader && lang->EnabledUserFunctionBody);
    // A first answer, before the target is known: something is there to paste. The branches below
    // correct it where the target does not accept what was copied.
    SetEnabled(QStringLiteral("miPaste"),
               undoHoldsFunction || (copyObject && TInfra::IsValidControl(copyObject)));

    // Offered only for a target whose memo is showing. The block branches that offer insertion
    // hide it again.
    TMemoEx *targetMemo = MemoOf(ATarget);
    SetVisible(QStringLiteral("miMemo"), targetMemo && targetMemo->isVisible());

    QFont targetFont;
    bool hasFont = false;
    // A block has three cases: no insertion point with the click on its grip gives the commands
    // for the whole block, no insertion point elsewhere gives a reduced Insert menu, and an arrow
    // of 0 or more gives insertion into the flow.
    if (auto *block = qobject_cast<TBlock *>(ATarget)) {
        hasFont = true;
        targetFont = block->GetFont();
        auto *group = qobject_cast<TGroupBlock *>(block);
        const int arrow = block->RedArrow();
        TBlockTabSheet *page = block->Page();
        // Goes from canvas to screen to block coordinates, because IsAtSelectPos is asked about a
        // point inside the block.
        const QPoint blockPoint =
            page ? block->mapFromGlobal(page->Box->Canvas()->mapToGlobal(APoint)) : QPoint();
        if (arrow < 0 && block->IsAtSelectPos(blockPoint)) {
            SetVisible(QStringLiteral("miRemove"), true);
            SetVisible(QStringLiteral("miFont"), true);
            SetVisible(QStringLiteral("miPrint2"), true);
            SetVisible(QStringLiteral("miCut"), true);
            // A return block can be cut but not exported, and a main block can be cut but not
            // copied.
            SetVisible(QStringLiteral("miExport"), block->BType() != blReturn);
            SetVisible(QStringLiteral("miCopy"), block->BType() != blMain);
            if (group) {
                SetVisible(QStringLiteral("miFoldUnfold"), true);
                MenuItem(QStringLiteral("miFoldUnfold"))
                    ->setText(i18Manager->GetString(group->Expanded()
                                                        ? QStringLiteral("miFoldTrue")
                                                        : QStringLiteral("miFoldFalse")));
                // A new branch can be added only to an expanded case block; a folded one offers
                // unfolding first.
                SetVisible(QStringLiteral("miAddBranch"),
                           block->BType() == blCase && group->Expanded());
                // Needs an expanded group that still holds folded blocks. A folded group has the
                // ordinary unfold item instead.
                SetVisible(QStringLiteral("miUnfoldAll"),
                           group->Expanded() && group->HasFoldedBlocks());
            }
            if (auto *forBlock = qobject_cast<TForDoBlock *>(block)) {
                SetVisible(QStringLiteral("miForAsc"), true);
                SetVisible(QStringLiteral("miForDesc"), true);
                // Both marks come from the same flag, so exactly one of them is set.
                SetChecked(QStringLiteral("miForDesc"), forBlock->DescOrder());
                SetChecked(QStringLiteral("miForAsc"), !forBlock->DescOrder());
            }
        } else if (arrow < 0) {
            SetVisible(QStringLiteral("miMemo"), false);
            // Instructions, loops, text and folders stay disabled from the reset, because without
            // an insertion point a block has no place to go. Comments remain possible.
            SetVisible(QStringLiteral("miInsert"), true);
            SetEnabled(QStringLiteral("miComment"), true);
            // The same reason rules out a copied block here. A copied comment may still be pasted,
            // and so may a removed function.
            if (copyBlock && !undoHoldsFunction)
                SetEnabled(QStringLiteral("miPaste"), false);
        } else {
            SetVisible(QStringLiteral("miMemo"), false);
            SetVisible(QStringLiteral("miInsert"), true);
            for (const QString &name : {QStringLiteral("miInstrs"), QStringLiteral("miLoop"),
                                        QStringLiteral("miText"), QStringLiteral("miFolder")})
                SetEnabled(name, true);
            // Asked once and used twice: for inserting a new return block and for pasting a copied
            // one.
            const bool canReturn = block->CanInsertReturnBlock();
            SetEnabled(QStringLiteral("miReturn"), canReturn);
            // An insertion point takes blocks, so a copied comment is refused, and a copied return
            // block is refused where a new one would be.
            if (copyComment || (copyBlock && copyBlock->BType() == blReturn && !canReturn))
                SetEnabled(QStringLiteral("miPaste"), false);
        }
        SetVisible(QStringLiteral("miFrame"), true);
        SetChecked(QStringLiteral("miFrame"), block->Frame());
        // Only a case block with an arrow above 1 offers these: arrow 2 shows both items, arrows 0
        // and 1 do not.
        if (block->BType() == blCase && arrow > 1) {
            SetVisible(QStringLiteral("miRemoveBranch"), true);
            SetVisible(QStringLiteral("miInsertBranch"), true);
        }
    } else if (auto *comment = qobject_cast<TComment *>(ATarget)) {
        hasFont = true;
        targetFont = comment->font();
        // Asks the system clipboard for text, whereas miPaste goes by the copied object.
        const QMimeData *clipboard = QApplication::clipboard()->mimeData();
        SetVisible(QStringLiteral("miPasteText"), clipboard && clipboard->hasText());
        SetVisible(QStringLiteral("miRemove"), true);
        SetVisible(QStringLiteral("miFont"), true);
        SetVisible(QStringLiteral("miCopy"), true);
        SetVisible(QStringLiteral("miIsHeader"), true);
        // Cut needs selected text in the comment, while Copy and Remove are offered without a
        // selection.
        SetVisible(QStringLiteral("miCut"), comment->textCursor().hasSelection());
        SetChecked(QStringLiteral("miIsHeader"), comment->IsHeader());
        if (copyBlock)
            SetEnabled(QStringLiteral("miPaste"), false);
    } else {
        // Neither a block nor a comment: the page itself. Of the copied blocks only a main block
        // can stand on a page by itself.
        SetVisible(QStringLiteral("miInsert"), true);
        // A removed function's body is pasted back onto a page also over a copied block.
        if (copyBlock && !undoHoldsFunction)
            SetEnabled(QStringLiteral("miPaste"), copyBlock->BType() == blMain);
    }

    // A page has no font of its own here, so its style and size marks stay cleared by the reset.
    if (hasFont) {
        SetChecked(QStringLiteral("miStyleBold"), targetFont.bold());
        SetChecked(QStringLiteral("miStyleItalic"), targetFont.italic());
        SetChecked(QStringLiteral("miStyleUnderline"), targetFont.underline());
        SetChecked(QStringLiteral("miStyleStrikeOut"), targetFont.strikeOut());
        // Set only when the font carries no style flag, so it excludes the four marks above, which
        // can be combined among themselves.
        SetChecked(QStringLiteral("miStyleNormal"), TInfra::EncodeFontStyle(targetFont) == 0);
        // At most one size matches. A 14 point font marks none, and neither does a font set in
        // pixels, whose point size is -1.
        for (int fontSize = 8; fontSize <= 12; ++fontSize)
            SetChecked(QStringLiteral("miFontSize%1").arg(fontSize),
                       targetFont.pointSize() == fontSize);
    }
    // The item's own visibility is asked because a branch above may have hidden it after the memo
    // was found.
    if (MenuItem(QStringLiteral("miMemo"))->isVisible() && targetMemo) {
        SetChecked(QStringLiteral("miMemoVScroll"), targetMemo->HasVScroll());
        SetChecked(QStringLiteral("miMemoHScroll"), targetMemo->HasHScroll());
        SetChecked(QStringLiteral("miMemoWordWrap"), targetMemo->WordWrap());
        // The alignment is a set of flags that can include a vertical part, so the right flag is
        // masked out instead of compared as a whole.
        SetChecked(QStringLiteral("miMemoAlignRight"),
                   (targetMemo->Alignment() & Qt::AlignRight) != 0);
    }
    // Run after the built-in rules so that they can override any state set above. They receive the
    // target also when only AddBlockCommands asked for the state.
    for (const auto &rule : std::as_const(FPageMenuRules))
        rule(ATarget);
}
