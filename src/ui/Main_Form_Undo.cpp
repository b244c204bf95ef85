// The Edit menu and the undo history: which commands are steps, what they are called, and how
// the project comes back from a step.
#include "ui/Main_Form.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "lang/XMLFileReader.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "services/LocalizationManager.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "project/UserFunction.h"
#include "ui/UndoBlockSteps.h"
#include "ui/UndoHistory.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDomDocument>
#include <QMenu>
#include <QSet>
#include <QTabWidget>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

namespace {

QString Localized(const QString &AKey, const QString &ADefault)
{
    return TUndoHistory::LocalText(AKey, ADefault);
}

QString Formatted(const QString &AKey, const QString &ADefault, const QString &AArgument)
{
    QString format = Localized(AKey, ADefault);
    return format.replace(QStringLiteral("%s"), AArgument);
}

// Items that change nothing of the project: they are no steps.
bool IsEditingItem(const QString &AName)
{
    static const QSet<QString> others = {
        QStringLiteral("miNew"),
        QStringLiteral("miOpen"),
        QStringLiteral("miSave"),
        QStringLiteral("miSaveAs"),
        QStringLiteral("miClose"),
        QStringLiteral("miPrint"),
        QStringLiteral("miExit"),
        QStringLiteral("miDataTypes"),
        QStringLiteral("miSubRoutines"),
        QStringLiteral("miDeclarations"),
        QStringLiteral("miExplorer"),
        QStringLiteral("miNavigator"),
        QStringLiteral("miGenerate"),
        QStringLiteral("miToolbox"),
        QStringLiteral("miSettings"),
        QStringLiteral("miAbout"),
        QStringLiteral("miExport"),
        QStringLiteral("miPrint2"),
        QStringLiteral("miCopy"),
        QStringLiteral("miEditUndo"),
        QStringLiteral("miEditRedo"),
        QStringLiteral("miEditHistory"),
        // The statement-edit menu edits the text of the edit: part of its typing.
        QStringLiteral("miUndo"),
        QStringLiteral("miCut1"),
        QStringLiteral("miCopy1"),
        QStringLiteral("miPaste1"),
        QStringLiteral("miRemove1"),
        QStringLiteral("miSelectAll1"),
    };
    return !others.contains(AName) && !AName.startsWith(QStringLiteral("miFuncEntry"));
}

// Items of the page menu that change their target block alone.
bool IsBlockItem(const QString &AName)
{
    static const QSet<QString> items = {
        QStringLiteral("miFrame"),        QStringLiteral("miFoldUnfold"),
        QStringLiteral("miUnfoldAll"),    QStringLiteral("miAddBranch"),
        QStringLiteral("miInsertBranch"), QStringLiteral("miRemoveBranch"),
        QStringLiteral("miForAsc"),       QStringLiteral("miForDesc"),
    };
    return items.contains(AName) || AName.startsWith(QStringLiteral("miStyle")) ||
           AName.startsWith(QStringLiteral("miFontSize")) ||
           AName.startsWith(QStringLiteral("miMemo"));
}

// Items of the Insert menu that make one block at the target's insertion arrow.
bool IsBlockKindItem(const QString &AName)
{
    static const QSet<QString> items = {
        QStringLiteral("miInstr"),  QStringLiteral("miMultiInstr"),  QStringLiteral("miInput"),
        QStringLiteral("miOutput"), QStringLiteral("miIf"),          QStringLiteral("miIfElse"),
        QStringLiteral("miCase"),   QStringLiteral("miRoutineCall"), QStringLiteral("miReturn"),
        QStringLiteral("miFor"),    QStringLiteral("miWhile"),       QStringLiteral("miRepeat"),
        QStringLiteral("miText"),   QStringLiteral("miFolder"),
    };
    return items.contains(AName);
}

// Where a block inserted at ATarget's insertion arrow goes, as InsertAtArrow puts it.
bool InsertRange(TBlock *ATarget, TUndoBlockRange &ARange)
{
    if (!ATarget || ATarget->RedArrow() < 0)
        return false;
    if (auto *group = qobject_cast<TGroupBlock *>(ATarget); group && ATarget->RedArrow() > 0) {
        ARange = {group->GetBranch(ATarget->RedArrow()), 0, 0};
    } else {
        TBranch *branch = ATarget->ParentBranch();
        ARange = {branch, branch ? branch->IndexOf(ATarget) + 1 : 0, 0};
    }
    return ARange.Branch != nullptr;
}

// A paste that makes a block alone: a copied block whose comments stay where they are.
bool PastesABlockAlone()
{
    const auto *source = qobject_cast<TBlock *>(TBlock::CopyObject());
    return source && !qobject_cast<TUserFunction *>(TBlock::UndoObject()) &&
           !UndoBlockSteps::HoldsComments(source->Page());
}

// An item's text as a step's name: without accelerator marks, dots and padding.
QString PlainText(QString text)
{
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text.trimmed();
}

QString PlainText(const QAction *AItem)
{
    return PlainText(AItem->text());
}

} // namespace

void TMainForm::CreateUndoMenu()
{
    FUndoHistory = new TUndoHistory(this);
    FUndoHistory->RestoreProject = [this](const QByteArray &AProject) { RestoreProject(AProject); };
    FUndoHistory->ShowChanged = [this](bool AChanged) { ShowChangeMark(AChanged); };
    FUndoHistory->BlocksRestored = [this] { ShowRestoredProject(); };

    QMenu *edit =
        AddTopMenu(QStringLiteral("miEdit"), QStringLiteral("Edit"), QStringLiteral("miProject"));
    QAction *undo = AddItem(edit, QStringLiteral("miEditUndo"), QStringLiteral("Undo"),
                            QKeySequence(), [this] { FUndoHistory->Undo(); });
    undo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Z"))});
    QAction *redo = AddItem(edit, QStringLiteral("miEditRedo"), QStringLiteral("Redo"),
                            QKeySequence(), [this] { FUndoHistory->Redo(); });
    redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    edit->addSeparator();
    AddItem(edit, QStringLiteral("miEditHistory"), QStringLiteral("History"), QKeySequence(),
            [this] { ShowHistoryWindow(); });

    QUndoStack *stack = FUndoHistory->Stack();
    connect(stack, &QUndoStack::indexChanged, this, [this] { UpdateUndoItems(); });
    connect(stack, &QUndoStack::cleanChanged, this, [this] { UpdateUndoItems(); });
    UpdateUndoItems();
}

void TMainForm::UpdateUndoItems()
{
    if (!FUndoHistory)
        return;
    QUndoStack *stack = FUndoHistory->Stack();
    const QString undoText = Localized(QStringLiteral("EditUndo"), QStringLiteral("Undo"));
    const QString redoText = Localized(QStringLiteral("EditRedo"), QStringLiteral("Redo"));
    if (QAction *undo = MenuItem(QStringLiteral("miEditUndo"))) {
        undo->setEnabled(stack->canUndo());
        undo->setText(stack->canUndo() ? Formatted(QStringLiteral("EditUndoStep"),
                                                   QStringLiteral("Undo %s"), stack->undoText())
                                       : undoText);
    }
    if (QAction *redo = MenuItem(QStringLiteral("miEditRedo"))) {
        redo->setEnabled(stack->canRedo());
        redo->setText(stack->canRedo() ? Formatted(QStringLiteral("EditRedoStep"),
                                                   QStringLiteral("Redo %s"), stack->redoText())
                                       : redoText);
    }
    if (FHistoryWindow)
        FHistoryWindow->setWindowTitle(
            Localized(QStringLiteral("HistoryCaption"), QStringLiteral("History")));
}

void TMainForm::ShowHistoryWindow()
{
    if (!FHistoryWindow) {
        FHistoryWindow = new QWidget(this, Qt::Tool);
        FHistoryWindow->setObjectName(QStringLiteral("UndoHistoryForm"));
        auto *layout = new QVBoxLayout(FHistoryWindow);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new QUndoView(FUndoHistory->Stack(), FHistoryWindow);
        view->setObjectName(QStringLiteral("lvHistory"));
        view->setEmptyLabel(Localized(QStringLiteral("HistoryStart"), QStringLiteral("<start>")));
        layout->addWidget(view);
        FHistoryWindow->resize(260, 360);
        // First shown beside the pages' right edge, below the menu.
        FHistoryWindow->move(mapToGlobal(QPoint(qMax(0, width() - 280), 80)));
        UpdateUndoItems();
    }
    FHistoryWindow->show();
    FHistoryWindow->raise();
}

void TMainForm::WatchEditsOf(QWidget *AWindow)
{
    if (!AWindow)
        return;
    // Connected after the window's own handlers: the step is named once the command ran.
    for (QAction *item : AWindow->findChildren<QAction *>()) {
        if (item->menu() || item->isSeparator())
            continue;
        connect(item, &QAction::triggered, this,
                [this, item] { FUndoHistory->NameLastChange(PlainText(item)); });
    }
    for (QAbstractButton *button : AWindow->findChildren<QAbstractButton *>()) {
        // Pressed before the window's command runs: the project text before is at hand.
        connect(button, &QAbstractButton::pressed, this, [this] { FUndoHistory->PrepareEdit(); });
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { FUndoHistory->NameLastChange(PlainText(button->text())); });
    }
    for (QMenu *menu : AWindow->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, [this] { FUndoHistory->PrepareEdit(); });
}

TUndoHistory *TMainForm::UndoHistory() const
{
    return FUndoHistory;
}

QString TMainForm::StepName(const QAction *AItem) const
{
    const QString name = AItem->objectName();
    if (name == QStringLiteral("miRemove") || name == QStringLiteral("miCut")) {
        const QString key =
            name == QStringLiteral("miCut") ? QStringLiteral("Cut") : QStringLiteral("Remove");
        if (TargetBlock())
            return Localized(QStringLiteral("Step") + key + QStringLiteral("Block"),
                             PlainText(AItem) + QStringLiteral(" Block"));
        if (TargetComment())
            return Localized(QStringLiteral("Step") + key + QStringLiteral("Comment"),
                             PlainText(AItem) + QStringLiteral(" Comment"));
    }
    // The kinds and the other things the Insert menu makes are named after what came.
    if (IsInsertItem(AItem))
        return Formatted(QStringLiteral("StepInsert"), QStringLiteral("Insert %s"),
                         PlainText(AItem));
    return PlainText(AItem);
}

bool TMainForm::IsInsertItem(const QAction *AItem) const
{
    const QAction *insert = MenuItem(QStringLiteral("miInsert"));
    if (!insert || !insert->menu() || !IsInMenu(AItem, insert->menu()))
        return false;
    // A pasted comment is no block of a kind.
    return AItem->objectName() != QStringLiteral("miPaste") ||
           !qobject_cast<TComment *>(TBlock::CopyObject());
}

void TMainForm::RunItem(QAction *AItem, const std::function<void()> &AHandler)
{
    if (!FUndoHistory || !IsEditingItem(AItem->objectName())) {
        AHandler();
        return;
    }
    // The editing menus' commands and the Project menu's edits are looked at whatever they
    // report; a menu another pane adds makes a step only when it reports a change.
    const bool edits = IsInMenu(AItem, pmPages) || IsInMenu(AItem, pmTabs) ||
                       AItem->objectName() == QStringLiteral("miUndoRemove") ||
                       AItem->objectName() == QStringLiteral("miAddMain");
    TUndoBlockRange range;
    if (edits && BlockRangeOf(AItem, range))
        FUndoHistory->RunBlockCommand(StepName(AItem), range, AHandler);
    else
        FUndoHistory->RunCommand(StepName(AItem), AHandler, edits);
}

bool TMainForm::BlockRangeOf(const QAction *AItem, TUndoBlockRange &ARange) const
{
    TBlock *target = TargetBlock();
    if (!target || !IsInMenu(AItem, pmPages))
        return false;
    const QString name = AItem->objectName();
    if (IsBlockKindItem(name) || (name == QStringLiteral("miPaste") && PastesABlockAlone()))
        return InsertRange(target, ARange);
    TBranch *branch = target->ParentBranch();
    if (!branch || (!IsBlockItem(name) && name != QStringLiteral("miRemove") &&
                    name != QStringLiteral("miCut")))
        return false;
    ARange = {branch, branch->IndexOf(target), 1};
    return true;
}

void TMainForm::InsertAsStep(TBlock *ATarget, TBlockType AKind)
{
    TUndoBlockRange range;
    if (InsertRange(ATarget, range) && (AKind != blUnknown || PastesABlockAlone()))
        FUndoHistory->RunBlockCommand(InsertStepName(AKind), range,
                                      [this, ATarget, AKind] { InsertAtArrow(ATarget, AKind); });
    else
        FUndoHistory->RunCommand(InsertStepName(AKind),
                                 [this, ATarget, AKind] { InsertAtArrow(ATarget, AKind); });
}

bool TMainForm::IsInMenu(const QAction *AItem, const QMenu *AMenu)
{
    // The item or one of the submenus it lies in is in AMenu.
    QList<const QMenu *> menus = {AMenu};
    while (!menus.isEmpty()) {
        const QMenu *menu = menus.takeFirst();
        for (const QAction *entry : menu->actions()) {
            if (entry == AItem)
                return true;
            if (entry->menu())
                menus.append(entry->menu());
        }
    }
    return false;
}

void TMainForm::RunNamedItem(const QString &AItemName, const std::function<void()> &AHandler)
{
    if (QAction *item = MenuItem(AItemName))
        RunItem(item, AHandler);
    else
        AHandler();
}

QString TMainForm::KindCaption(TBlockType AKind) const
{
    static const QHash<int, QString> items = {
        {blInstr, QStringLiteral("miInstr")},   {blMultiInstr, QStringLiteral("miMultiInstr")},
        {blInput, QStringLiteral("miInput")},   {blOutput, QStringLiteral("miOutput")},
        {blIf, QStringLiteral("miIf")},         {blIfElse, QStringLiteral("miIfElse")},
        {blCase, QStringLiteral("miCase")},     {blFuncCall, QStringLiteral("miRoutineCall")},
        {blReturn, QStringLiteral("miReturn")}, {blFor, QStringLiteral("miFor")},
        {blWhile, QStringLiteral("miWhile")},   {blRepeat, QStringLiteral("miRepeat")},
        {blText, QStringLiteral("miText")},     {blFolder, QStringLiteral("miFolder")},
        {blUnknown, QStringLiteral("miPaste")},
    };
    const QAction *item = MenuItem(items.value(AKind));
    return item ? PlainText(item) : QString();
}

QString TMainForm::InsertStepName(TBlockType AKind) const
{
    return Formatted(QStringLiteral("StepInsert"), QStringLiteral("Insert %s"), KindCaption(AKind));
}

void TMainForm::ShowChangeMark(bool AChanged)
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    if (AChanged) {
        project->SetChanged();
        SetChanged();
        return;
    }
    project->SetNotChanged();
    QString caption = windowTitle();
    if (caption.endsWith(QLatin1Char('*'))) {
        caption.chop(1);
        setWindowTitle(caption);
    }
}

void TMainForm::RestoreProject(const QByteArray &AProject)
{
    TProject *old = TProject::Instance();
    // Read as Open reads a file: each flowchart's blocks are built as they are read.
    QDomDocument document;
    TXMLParseError error;
    if (!old || !ReadXMLDocument(AProject, false, document, error, true))
        return;
    const QString name = old->Name;
    const QString caption = windowTitle();
    // A copied block is found again by its id; the removed one waiting for Undo Remove is gone
    // with the project it lay in.
    const auto *copied = qobject_cast<TBlock *>(TBlock::CopyObject());
    const int copiedId = copied && copied->isVisible() ? copied->GetId() : -1;
    const int activeIndex = pgcPages->currentIndex();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    TBlock::FreeUndoObject();
    TBlock::SetCopyObject(nullptr);
    TProject::Close();
    while (pgcPages->count() > 0)
        delete pgcPages->widget(0);
    TProject *project = TProject::GetInstance();
    // As Open does: the name comes after the reading.
    project->ImportFromXML(document.documentElement(), impAll, false);
    project->Name = name;
    project->ChangingOn = true;
    if (copiedId >= 0) {
        if (auto *block = qobject_cast<TBlock *>(project->FindObject(copiedId)))
            TBlock::SetCopyObject(block);
    }
    if (document.documentElement().attribute(QStringLiteral("pageFront")).isEmpty() &&
        activeIndex >= 0 && activeIndex < pgcPages->count())
        pgcPages->setCurrentIndex(activeIndex);
    setWindowTitle(caption);
    // Each page takes its size and scroll bars first, as it had them when it was shown: its
    // extent is measured in them. A page control sizes only the page it shows.
    const int current = pgcPages->currentIndex();
    for (int i = 0; i < pgcPages->count(); ++i) {
        pgcPages->setCurrentIndex(i);
        QCoreApplication::sendPostedEvents();
        if (auto *page = qobject_cast<TBlockTabSheet *>(pgcPages->widget(i)))
            page->Box->SetScrollBars();
    }
    pgcPages->setCurrentIndex(current);
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    ShowRestoredProject();
}

void TMainForm::ShowRestoredProject()
{
    // The explorer's nodes and the code editor's rows refer to the objects made now.
    if (TExplorerForm *explorer = GetExplorerForm(); explorer && explorer->isVisible())
        explorer->BuildTree();
    UpdateCodeEditor(nullptr);
    if (TBlock::Hooks.RepaintOverview)
        TBlock::Hooks.RepaintOverview();
}
