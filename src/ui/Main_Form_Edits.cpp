#include "ui/Main_Form.h"

#include "lang/LangDefinition.h"
#include "editor/Editor_Form.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "ui/Forms.h"
#include "ui/UndoHistory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

namespace {

// What an entry of the Insert Function menu inserts: a native function, or a user function
// with the library its header names.
struct TFuncEntry
{
    // Null marks a user function. Otherwise it points into the language definition's own list, so
    // an entry may be used only while that list stays unchanged.
    const TNativeFunction *Native = nullptr;
    QString Library;
};

// Works on a copy and drops each '&', so "&Sin" becomes "Sin". Sorting and insertion both need the
// name without the menu's mnemonic marks.
QString WithoutMarks(const QString &ACaption)
{
    QString caption = ACaption;
    return caption.remove(QLatin1Char('&'));
}

} // namespace

// Lets the struct travel in a QAction's data as a QVariant. The macro specializes a Qt template,
// so it must stand outside the unnamed namespace and after the full definition.
Q_DECLARE_METATYPE(TFuncEntry)

void TMainForm::CreateEditMenu()
{
    pmEdits = new QMenu(this);
    pmEdits->setObjectName(QStringLiteral("pmEdits"));
    // The keys a line edit answers to, shown beside its commands.
    const auto textItem = [this](const QString &AName, const QString &AText,
                                 QKeySequence::StandardKey AKey,
                                 std::function<void(QLineEdit *)> ACommand) {
        // The command is captured by value because this lambda outlives CreateEditMenu. The target
        // is looked up on triggering, so one set of items serves whichever edit was prepared last.
        QAction *item = AddItem(pmEdits, AName, AText, QKeySequence(), [this, ACommand] {
            if (FEditTarget)
                ACommand(FEditTarget);
        });
        // The item is created without a key and gets it here, so that it is bound with the narrow
        // context ShowKey sets.
        ShowKey(item, QKeySequence(AKey));
        return item;
    };
    textItem(QStringLiteral("miUndo"), QStringLiteral("Undo"), QKeySequence::Undo,
             [](QLineEdit *AEdit) { AEdit->undo(); });
    pmEdits->addSeparator();
    textItem(QStringLiteral("miCut1"), QStringLiteral("Cut"), QKeySequence::Cut,
             [](QLineEdit *AEdit) { AEdit->cut(); });
    textItem(QStringLiteral("miCopy1"), QStringLiteral("Copy"), QKeySequence::Copy,
             [](QLineEdit *AEdit) { AEdit->copy(); });
    textItem(QStringLiteral("miPaste1"), QStringLiteral("Paste"), QKeySequence::Paste,
             [](QLineEdit *AEdit) { AEdit->paste(); });
    textItem(QStringLiteral("miRemove1"), QStringLiteral("Remove"), QKeySequence::Delete,
             [](QLineEdit *AEdit) { AEdit->del(); });
    textItem(QStringLiteral("miSelectAll1"), QStringLiteral("Select All"), QKeySequence::SelectAll,
             [](QLineEdit *AEdit) { AEdit->selectAll(); });
    pmEdits->addSeparator();
    // Kept in a field because BuildFuncMenu empties and refills this submenu; its entries depend
    // on the project and the language.
    FInsertFuncMenu =
        AddSubMenu(pmEdits, QStringLiteral("miInsertFunc"), QStringLiteral("Insert Function"));
}

void TMainForm::ShowKey(QAction *AItem, const QKeySequence &AKey)
{
    // Shown in the menu; it acts only while the menu itself has the keyboard, where the key
    // does what the entry does.
    AItem->setShortcut(AKey);
    // With the default window-wide context these keys would compete with the edit that already
    // handles them itself.
    AItem->setShortcutContext(Qt::WidgetShortcut);
}

// Preparing comes first because it removes the block commands of the previous opening. popup()
// returns at once, so the choice arrives later and finds its edit through FEditTarget.
void TMainForm::PopupEditMenu(QLineEdit *AEdit, const QPoint &AGlobalPos)
{
    PrepareEditMenu(AEdit);
    // A statement's line edit lies on its block: the block's commands come with the text's.
    if (auto *block = AEdit ? qobject_cast<TBlock *>(AEdit->parentWidget()) : nullptr)
        AddBlockCommands(pmEdits, block);
    pmEdits->popup(AGlobalPos);
}

// Starts from everything disabled and the function submenu hidden, then enables what the edit
// allows. A null edit stops after the first half, which leaves no text command usable.
void TMainForm::PrepareEditMenu(QLineEdit *AEdit)
{
    RemoveBlockCommands(pmEdits);
    FEditTarget = AEdit;
    for (const QString &name :
         {QStringLiteral("miUndo"), QStringLiteral("miCut1"), QStringLiteral("miCopy1"),
          QStringLiteral("miPaste1"), QStringLiteral("miRemove1"), QStringLiteral("miSelectAll1")})
        SetEnabled(name, false);
    SetVisible(QStringLiteral("miInsertFunc"), false);
    if (!AEdit)
        return;
    const bool selected = AEdit->hasSelectedText();
    // The clipboard may have no data to offer, hence the null test where Paste is enabled. These
    // states are a snapshot taken at the opening.
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    SetEnabled(QStringLiteral("miUndo"), AEdit->isUndoAvailable());
    SetEnabled(QStringLiteral("miCut1"), selected);
    SetEnabled(QStringLiteral("miCopy1"), selected);
    SetEnabled(QStringLiteral("miRemove1"), selected);
    SetEnabled(QStringLiteral("miPaste1"), clipboard && clipboard->hasText());
    SetEnabled(QStringLiteral("miSelectAll1"), !AEdit->text().isEmpty());
    // The call also refills the submenu; its count decides whether the submenu is shown, so an
    // empty one does not appear.
    SetVisible(QStringLiteral("miInsertFunc"), BuildFuncMenu() > 0);
}

namespace {

// Marks what AddBlockCommands put into a menu, for RemoveBlockCommands.
const char *const BlockCommandProperty = "blockCommand";

QAction *MarkBlockCommand(QAction *AItem)
{
    AItem->setProperty(BlockCommandProperty, true);
    return AItem;
}

} // namespace

// Offers a block's commands in another menu without repeating their rules: PreparePageMenu sets
// the page menu's items for this block, and each visible one is then mirrored here. A null menu or
// block adds nothing.
void TMainForm::AddBlockCommands(QMenu *AMenu, TBlock *ABlock)
{
    if (!AMenu || !ABlock)
        return;
    // Makes a repeated call on the same menu replace the block commands instead of doubling them.
    RemoveBlockCommands(AMenu);
    // The grip menu's rules decide what is offered: the page menu is made ready at the grip,
    // with no insertion point, and its target is the block.
    ABlock->SetRedArrow(-1);
    TBlockTabSheet *page = ABlock->Page();
    // A point 5 pixels below IPoint, so (100, 40) gives (100, 45) in the block's coordinates. It
    // goes through the screen to the canvas because PreparePageMenu expects canvas coordinates and
    // maps them back to test for the grip.
    const QPoint grip = ABlock->IPoint + QPoint(0, 5);
    const QPoint point =
        page ? page->Box->Canvas()->mapFromGlobal(ABlock->mapToGlobal(grip)) : QPoint();
    PreparePageMenu(ABlock, point);

    // Two groups, each under its heading: the text's commands, then the block's.
    MarkBlockCommand(AMenu->insertSection(
        AMenu->actions().value(0),
        TUndoHistory::LocalText(QStringLiteral("TextCommands"), QStringLiteral("Text"))));
    MarkBlockCommand(AMenu->addSection(
        TUndoHistory::LocalText(QStringLiteral("BlockCommands"), QStringLiteral("Block"))));
    // Mirrors one page menu item and returns null when that item is hidden. Without a text key the
    // source's caption is kept; with one, a more specific caption such as "Cut Block" tells it
    // apart from the text command.
    const auto proxy = [&](const QString &ASource, const QString &AName,
                           const QString &ATextKey = QString(),
                           const QString &ADefault = QString()) -> QAction * {
        QAction *source = MenuItem(ASource);
        if (!source || !source->isVisible())
            return nullptr;
        if (source->menu()) {
            // A submenu is the grip menu's own: its entries act on the target.
            AMenu->addAction(source);
            return MarkBlockCommand(source);
        }
        const QString text =
            ATextKey.isEmpty() ? source->text() : TUndoHistory::LocalText(ATextKey, ADefault);
        auto *item = MarkBlockCommand(new QAction(text, AMenu));
        item->setObjectName(AName);
        item->setEnabled(source->isEnabled());
        item->setCheckable(source->isCheckable());
        item->setChecked(source->isChecked());
        ShowKey(item, source->shortcut());
        // Triggering the source runs the same handler as a choice from the page menu, so the
        // command has a single implementation. With the source as context, the connection ends
        // when the source is destroyed.
        connect(item, &QAction::triggered, source, [source] { source->trigger(); });
        AMenu->addAction(item);
        return item;
    };
    const auto separator = [AMenu] { MarkBlockCommand(AMenu->addSeparator()); };

    proxy(QStringLiteral("miFont"), QString());
    proxy(QStringLiteral("miFrame"), QStringLiteral("miBlockFrame"));
    proxy(QStringLiteral("miFoldUnfold"), QStringLiteral("miBlockFoldUnfold"));
    proxy(QStringLiteral("miUnfoldAll"), QStringLiteral("miBlockUnfoldAll"));
    proxy(QStringLiteral("miAddBranch"), QStringLiteral("miBlockAddBranch"));
    separator();
    proxy(QStringLiteral("miCut"), QStringLiteral("miBlockCut"), QStringLiteral("BlockCut"),
          QStringLiteral("Cut Block"));
    proxy(QStringLiteral("miCopy"), QStringLiteral("miBlockCopy"), QStringLiteral("BlockCopy"),
          QStringLiteral("Copy Block"));
    // Paste puts the copied block where the arrow below the block would.
    auto *copied = qobject_cast<TBlock *>(TBlock::CopyObject());
    // A copied comment fails the cast and leaves Paste Below disabled. So do a main block and a
    // target outside any branch, where no place below exists to insert into.
    bool canPaste = copied && TInfra::IsValidControl(copied) && copied->BType() != blMain &&
                    ABlock->ParentBranch();
    // A return block is not accepted everywhere. The question is asked with the arrow at 0, the
    // value the paste itself uses, and the arrow is then put back to -1.
    if (canPaste && copied->BType() == blReturn) {
        ABlock->SetRedArrow(0);
        canPaste = ABlock->CanInsertReturnBlock();
        ABlock->SetRedArrow(-1);
    }
    auto *paste = MarkBlockCommand(new QAction(
        TUndoHistory::LocalText(QStringLiteral("BlockPaste"), QStringLiteral("Paste Below")),
        AMenu));
    paste->setObjectName(QStringLiteral("miBlockPaste"));
    paste->setEnabled(canPaste);
    // The guarded pointer covers a block deleted between the opening and the choice, and also one
    // deleted by the paste itself, which is why it is tested again afterwards.
    connect(paste, &QAction::triggered, this, [this, target = QPointer<TBlock>(ABlock)] {
        if (!target)
            return;
        // Set again because another preparation may have changed the page menu's target since this
        // item was made.
        FPageTarget = target.data();
        target->SetRedArrow(0);
        RunNamedItem(QStringLiteral("miPaste"), [this, target] {
            if (target)
                InsertAtArrow(target, blUnknown);
        });
        if (target)
            target->SetRedArrow(-1);
    });
    AMenu->addAction(paste);
    proxy(QStringLiteral("miRemove"), QStringLiteral("miBlockRemove"),
          QStringLiteral("BlockRemove"), QStringLiteral("Remove Block"));
    separator();
    proxy(QStringLiteral("miExport"), QStringLiteral("miBlockExport"));
    proxy(QStringLiteral("miPrint2"), QStringLiteral("miBlockPrint"));
    proxy(QStringLiteral("miForAsc"), QStringLiteral("miBlockForAsc"));
    proxy(QStringLiteral("miForDesc"), QStringLiteral("miBlockForDesc"));
    proxy(QStringLiteral("miMemo"), QString());
}

void TMainForm::RemoveBlockCommands(QMenu *AMenu)
{
    // actions() returns a copy of the list, so removing entries inside the loop does not disturb
    // it.
    for (QAction *item : AMenu->actions()) {
        if (!item->property(BlockCommandProperty).toBool())
            continue;
        AMenu->removeAction(item);
        // The grip menu's own submenus stay with it.
        if (item->parent() == AMenu)
            delete item;
    }
}

// Returns the number of entries. User functions come from the open project and native ones from
// the current language; without either, that part is left out.
int TMainForm::BuildFuncMenu()
{
    // The entries are children of this submenu, so clearing it deletes those of the previous
    // opening along with their connections.
    FInsertFuncMenu->clear();
    QList<QAction *> entries;
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (TProject *project = TProject::Instance()) {
        const auto &describe = GInfra->CurrentHook(&TLangHooks::GetUserFuncDesc);
        for (TUserFunction *function : project->GetUserFunctions()) {
            TUserFunctionHeader *header = function->Header();
            const QString name = function->GetName();
            // A function without a header or a name gives nothing to insert, and the header is
            // needed for the library just below.
            if (!header || name.isEmpty())
                continue;
            auto *entry = new QAction(name, FInsertFuncMenu);
            if (describe)
                entry->setStatusTip(describe(header, true, true));
            entry->setToolTip(entry->statusTip());
            entry->setData(
                QVariant::fromValue(TFuncEntry{nullptr, header->GetLibrary().trimmed()}));
            entries.append(entry);
        }
    }
    if (lang) {
        for (const TNativeFunction &native : lang->NativeFunctions) {
            auto *entry = new QAction(native.Caption.isEmpty() ? native.Name : native.Caption,
                                      FInsertFuncMenu);
            entry->setStatusTip(native.Hint);
            entry->setToolTip(native.Hint);
            // The loop variable is a reference, so this is the address of the list's element. With
            // a copy the pointer would dangle after each pass.
            entry->setData(QVariant::fromValue(TFuncEntry{&native, QString()}));
            entries.append(entry);
        }
    }
    // The order is case-sensitive, so "Zeta" comes before "abs". User and native functions are
    // mixed, and entries with equal names may come in either order.
    std::sort(entries.begin(), entries.end(), [](const QAction *a, const QAction *b) {
        return WithoutMarks(a->text()).compare(WithoutMarks(b->text()), Qt::CaseSensitive) < 0;
    });
    for (QAction *entry : entries) {
        connect(entry, &QAction::triggered, this, [this, entry] { FuncMenuClick(entry); });
        FInsertFuncMenu->addAction(entry);
    }
    return static_cast<int>(entries.size());
}

void TMainForm::FuncMenuClick(QAction *AEntry)
{
    QLineEdit *edit = FEditTarget;
    if (!AEntry || !edit)
        return;
    const TFuncEntry funcEntry = AEntry->data().value<TFuncEntry>();
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    QString text = WithoutMarks(AEntry->text());
    // Read before the paste, which moves the cursor.
    const int caret = edit->cursorPosition();
    QString brackets;
    int offset = 0;
    QString library;
    if (const TNativeFunction *native = funcEntry.Native) {
        // A caption is only for display; the code needs the name. Without a caption the entry
        // already shows the name.
        if (!native->Caption.isEmpty())
            text = native->Name;
        brackets = native->Brackets;
        offset = native->BracketsCursorPos;
        library = native->Lib;
    } else {
        brackets = lang ? lang->FuncBrackets : QString();
        offset = lang ? lang->FuncBracketsCursorPos : 0;
        library = funcEntry.Library;
    }
    // Through the clipboard, so that the edit's own undo covers the insertion; the user's
    // clipboard text comes back afterwards.
    QClipboard *clipboard = QApplication::clipboard();
    const QMimeData *held = clipboard->mimeData();
    const bool hadText = held && held->hasText();
    // Copied out now, because the mime data belongs to the clipboard and does not survive the
    // setText below.
    const QString saved = hadText ? clipboard->text() : QString();
    clipboard->setText(text + brackets);
    edit->paste();
    if (hadText)
        clipboard->setText(saved);
    // The offset counts from the end of the name. With nothing selected, the caret at 4, "sin",
    // "()" and offset 1, the cursor goes to 4 + 3 + 1 = 8, between the brackets. Offset 0 leaves
    // it behind the inserted text.
    if (offset != 0)
        edit->setCursorPosition(caret + static_cast<int>(text.size()) + offset);
    // The code editor, when it follows the flowchart, adds the function's library.
    if (TEditorForm *editor = GetEditorForm();
        editor && !library.isEmpty() && TInfra::ShouldUpdateEditor())
        editor->InsertLibraryEntry(library);
}
