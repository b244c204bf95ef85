/*
 * Builds the main window with its main menu and routes menu clicks, keys and calls from blocks,
 * settings and the project to the commands. Menu items are kept in one hash by name, and tool
 * windows and commands are registered later under the same names, so a click looks up its window
 * or command when it happens. Static hooks lead from the blocks and the project back to this
 * window; the constructor installs them after the menus exist, and the destructor clears them. The
 * rest handles the window's life: docking at the first show, emptying the pages on reset, and an
 * ordered shutdown on close.
 */
#include "ui/Main_Form.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/History.h"
#include "ui/UndoHistory.h"
#include "ui/MainToolbar.h"
#include "ui/StartPanel.h"
#include "ui/StatusPanels.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

TMainForm::TMainForm(QWidget *AParent)
    : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(AppName);
    resize(900, 650);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, Qt::white);
    setPalette(windowPalette);

    pgcPages = new QTabWidget(this);
    pgcPages->setObjectName(QStringLiteral("pgcPages"));
    // The tab bar's events pass through eventFilter first, where TabBarEvent may take them before
    // the bar does.
    pgcPages->tabBar()->installEventFilter(this);
    setCentralWidget(pgcPages);
    stbStatusBar = new QStatusBar(this);
    stbStatusBar->setObjectName(QStringLiteral("stbStatusBar"));
    setStatusBar(stbStatusBar);

    CreateMainMenu();
    CreateUndoMenu();
    CreatePageMenu();
    CreateTabMenu();
    CreateEditMenu();

    // CreateMainMenu has to run before this: it sets FReopenMenu, which is null until then.
    FHistoryMenu =
        new THistoryMenu(FReopenMenu, [this](const QString &AFilePath) { OpenProject(AFilePath); });
    FHistoryMenu->Load();
    FClockPos = cp12;
    CreateStartPanel();
    InstallHooks();
    SetProjectMenu(false);
}

TMainForm::~TMainForm()
{
    // The focus moves while the window's widgets go; the panes' key rule must not follow it
    // into a window that is no longer one.
    disconnect(FPaneFocusConnection);
    delete FUndoHistory;
    FUndoHistory = nullptr;
    // The hooks are static and their functions capture this window. Left in place they would
    // outlive it, and the next call would reach a destroyed object.
    TBlock::Hooks.PopupPageMenu = nullptr;
    TBlock::Hooks.PopupEditMenu = nullptr;
    TBlock::Hooks.AddBlockCommands = nullptr;
    TBlock::Hooks.InsertBlock = nullptr;
    TBlock::Hooks.CopyBlock = nullptr;
    TBlock::Hooks.CutBlock = nullptr;
    TBlock::Hooks.PasteBlock = nullptr;
    TBlock::Hooks.UndoStoreChanged = nullptr;
    TSettings::Hooks.CloseProject = nullptr;
    TProject::OnChanged = nullptr;
    TProject::OnSaved = nullptr;
    TProject::PagePopupPoint = nullptr;
}

// The window owns the action, and FItems makes it findable by name; a name used twice leaves the
// later item findable. The handler runs through RunItem, so a command that edits the project
// becomes one step of the undo history. An empty handler leaves the item without a connection.
QAction *TMainForm::AddItem(QMenu *AMenu, const QString &AName, const QString &AText,
                            const QKeySequence &AShortcut, std::function<void()> AHandler)
{
    auto *item = new QAction(AText, this);
    item->setObjectName(AName);
    item->setProperty("tag", 2);
    if (!AShortcut.isEmpty())
        item->setShortcut(AShortcut);
    if (AHandler)
        connect(item, &QAction::triggered, this,
                [this, item, AHandler] { RunItem(item, AHandler); });
    AMenu->addAction(item);
    FItems.insert(AName, item);
    return item;
}

// The name goes to the action, and the menu itself gets the suffix "Menu": "miReopen" names the
// item and "miReopenMenu" the menu object. SetEnabled with "miReopen" therefore switches the whole
// submenu.
QMenu *TMainForm::AddSubMenu(QMenu *AMenu, const QString &AName, const QString &AText)
{
    auto *menu = new QMenu(AText, this);
    menu->setObjectName(AName + QStringLiteral("Menu"));
    QAction *item = menu->menuAction();
    item->setObjectName(AName);
    item->setProperty("tag", 2);
    AMenu->addAction(item);
    FItems.insert(AName, item);
    return menu;
}

QMenu *TMainForm::AddTopMenu(const QString &AName, const QString &AText, const QString &ABefore)
{
    // A name already on the bar (the build pane's "miBuild", say) gives that menu to add to.
    if (QAction *existing = MenuItem(AName); existing && existing->menu())
        return existing->menu();
    auto *menu = new QMenu(AText, this);
    menu->setObjectName(AName + QStringLiteral("Menu"));
    menu->menuAction()->setObjectName(AName);
    // MenuItem also finds items inside menus, so the result counts as a position only when it is
    // on the bar itself. With "miSave" as ABefore, an action is found but the new menu still goes
    // last.
    QAction *before = ABefore.isEmpty() ? nullptr : MenuItem(ABefore);
    if (before && mmMainMenu->actions().contains(before))
        mmMainMenu->insertMenu(before, menu);
    else
        mmMainMenu->addMenu(menu);
    FItems.insert(AName, menu->menuAction());
    return menu;
}

void TMainForm::CreateMainMenu()
{
    mmMainMenu = menuBar();
    mmMainMenu->setObjectName(QStringLiteral("mmMainMenu"));
    const auto topMenu = [this](const QString &AName, const QString &AText) {
        return AddTopMenu(AName, AText);
    };
    QMenu *file = topMenu(QStringLiteral("miFile"), QStringLiteral("File"));
    AddItem(file, QStringLiteral("miNew"), QStringLiteral("New"),
            QKeySequence(QStringLiteral("Ctrl+N")), [this] { miNewClick(); });
    AddItem(file, QStringLiteral("miOpen"), QStringLiteral("Open..."),
            QKeySequence(QStringLiteral("Ctrl+O")), [this] { OpenProject(); });
    FReopenMenu = AddSubMenu(file, QStringLiteral("miReopen"), QStringLiteral("Reopen"));
    file->addSeparator();
    AddItem(file, QStringLiteral("miSave"), QStringLiteral("Save"),
            QKeySequence(QStringLiteral("Ctrl+S")), [this] { miSaveClick(); });
    AddItem(file, QStringLiteral("miSaveAs"), QStringLiteral("Save As..."), QKeySequence(),
            [this] { miSaveAsClick(); });
    AddItem(file, QStringLiteral("miClose"), QStringLiteral("Close"),
            QKeySequence(QStringLiteral("Ctrl+F4")), [this] { miCloseClick(); });
    file->addSeparator();
    AddItem(file, QStringLiteral("miExportPicture"), QStringLiteral("Export Picture..."),
            QKeySequence(), [this] { miExportPictureClick(); });
    AddItem(file, QStringLiteral("miPrint"), QStringLiteral("Print..."),
            QKeySequence(QStringLiteral("Ctrl+P")), [this] { miPrintClick(); });
    file->addSeparator();
    AddItem(file, QStringLiteral("miExit"), QStringLiteral("Exit"), QKeySequence(),
            [this] { miExitClick(); });

    QMenu *project = topMenu(QStringLiteral("miProject"), QStringLiteral("Project"));
    // Some items depend on the project's state at that moment, so they are set again each time the
    // menu opens.
    connect(project, &QMenu::aboutToShow, this, [this] { miProjectPopup(); });
    // The handler passes a name, not a window, because tool windows register after this menu is
    // built. The lookup happens at the click.
    AddItem(project, QStringLiteral("miDataTypes"), QStringLiteral("Data Types"),
            QKeySequence(Qt::Key_F4), [this] { ToggleToolWindow(QStringLiteral("miDataTypes")); });
    AddItem(project, QStringLiteral("miSubRoutines"), QStringLiteral("Functions"),
            QKeySequence(Qt::Key_F5),
            [this] { ToggleToolWindow(QStringLiteral("miSubRoutines")); });
    AddItem(project, QStringLiteral("miDeclarations"), QStringLiteral("Declarations"),
            QKeySequence(Qt::Key_F6),
            [this] { ToggleToolWindow(QStringLiteral("miDeclarations")); });
    project->addSeparator();
    // Nothing has been removed yet, so the item starts disabled. The UndoStoreChanged hook
    // switches it whenever the store changes.
    AddItem(project, QStringLiteral("miUndoRemove"), QStringLiteral("Undo Remove"),
            QKeySequence(QStringLiteral("Ctrl+U")), [this] { miUndoRemoveClick(); })
        ->setEnabled(false);
    project->addSeparator();
    AddItem(project, QStringLiteral("miAddMain"), QStringLiteral("Add Main Program"),
            QKeySequence(QStringLiteral("Ctrl+M")), [this] { miAddMainClick(); });
    project->addSeparator();
    AddItem(project, QStringLiteral("miExplorer"), QStringLiteral("Explorer"),
            QKeySequence(QStringLiteral("Ctrl+E")),
            [this] { ToggleToolWindow(QStringLiteral("miExplorer")); });
    AddItem(project, QStringLiteral("miNavigator"), QStringLiteral("Navigator"),
            QKeySequence(QStringLiteral("Ctrl+B")),
            [this] { ToggleToolWindow(QStringLiteral("miNavigator")); });
    AddItem(project, QStringLiteral("miGenerate"), QStringLiteral("Generate Code"),
            QKeySequence(QStringLiteral("Ctrl+G")), [this] { miGenerateClick(); });
    // A Pascal project converts into the languages the translator writes; their names stay
    // as the definitions give them.
    QMenu *convert = project->addMenu(QStringLiteral("Convert To"));
    convert->setObjectName(QStringLiteral("miConvertToMenu"));
    QAction *convertItem = convert->menuAction();
    convertItem->setObjectName(QStringLiteral("miConvertTo"));
    convertItem->setProperty("tag", 2);
    FItems.insert(QStringLiteral("miConvertTo"), convertItem);
    // These items are connected directly, without RunItem, and are not entered in FItems; only
    // their parent "miConvertTo" can be found by MenuItem. Spaces are dropped from the object name
    // alone: "Python 3" gives "miConvertTo_Python3", while ConvertProjectTo still receives "Python
    // 3".
    for (const char *language : {"ANSI C", "Java", "Python 3"}) {
        const QString name = QString::fromLatin1(language);
        QAction *item = convert->addAction(name);
        item->setObjectName(QStringLiteral("miConvertTo_") +
                            QString(name).remove(QLatin1Char(' ')));
        connect(item, &QAction::triggered, this, [this, name] { ConvertProjectTo(name); });
    }

    QMenu *view = topMenu(QStringLiteral("miView"), QStringLiteral("View"));
    AddItem(view, QStringLiteral("miResetLayout"), QStringLiteral("Reset Layout"), QKeySequence(),
            [this] { ResetLayout(); });

    QMenu *options = topMenu(QStringLiteral("miOptions"), QStringLiteral("Options"));
    AddItem(options, QStringLiteral("miToolbox"), QStringLiteral("Toolbox"),
            QKeySequence(Qt::Key_F7), [this] { ToggleToolWindow(QStringLiteral("miToolbox")); });
    AddItem(options, QStringLiteral("miSettings"), QStringLiteral("Settings"),
            QKeySequence(Qt::Key_F8), [this] { ToggleToolWindow(QStringLiteral("miSettings")); });
    AddItem(options, QStringLiteral("miAbout"), QStringLiteral("About"), QKeySequence(),
            [this] { miAboutClick(); });
}

// Fills the static hooks through which blocks, settings and the project call this window. The
// destructor clears the same set, so a hook added here needs its line there as well.
void TMainForm::InstallHooks()
{
    TBlock::Hooks.PopupPageMenu = [this](QWidget *ATarget, const QPoint &AGlobalPos) {
        PopupPageMenu(ATarget, AGlobalPos);
    };
    TBlock::Hooks.PopupEditMenu = [this](QLineEdit *AEdit, const QPoint &AGlobalPos) {
        PopupEditMenu(AEdit, AGlobalPos);
    };
    TBlock::Hooks.AddBlockCommands = [this](QMenu *AMenu, TBlock *ABlock) {
        AddBlockCommands(AMenu, ABlock);
    };
    TBlock::Hooks.InsertBlock = [this](TBlock *ATarget, TBlockType AKind) {
        InsertAsStep(ATarget, AKind);
    };
    // A drop copies or cuts, then pastes: one step of the history.
    TBlock::Hooks.CopyBlock = [this](TBlock *ABlock) {
        // The history is prepared and the step named before anything changes. The step stays open
        // here; the PasteBlock hook ends it with CommitNow.
        FUndoHistory->PrepareEdit();
        FUndoHistory->Announce(
            TUndoHistory::LocalText(QStringLiteral("StepCopyBlock"), QStringLiteral("Copy Block")));
        // The copy command takes no block argument but works on the page menu's target, so the
        // dragged block has to be put there first.
        FPageTarget = ABlock;
        miCopyClick();
    };
    TBlock::Hooks.CutBlock = [this](TBlock *ABlock) {
        FUndoHistory->PrepareEdit();
        FUndoHistory->Announce(
            TUndoHistory::LocalText(QStringLiteral("StepMoveBlock"), QStringLiteral("Move Block")));
        FPageTarget = ABlock;
        miCutClick();
    };
    TBlock::Hooks.PasteBlock = [this](TBlock *ATarget) {
        InsertAtArrow(ATarget, blUnknown);
        FUndoHistory->CommitNow();
    };
    // Ctrl+U works at once, not only after the Project menu was opened.
    TBlock::Hooks.UndoStoreChanged = [this] {
        SetEnabled(QStringLiteral("miUndoRemove"), TBlock::UndoObject() != nullptr);
    };
    TSettings::Hooks.CloseProject = [this] { return CloseProject(); };
    TProject::OnChanged = [this] { SetChanged(); };
    TProject::OnSaved = [this](const QString &AFile) {
        AcceptFile(AFile);
        FUndoHistory->MarkClean();
    };
    TProject::PagePopupPoint = [this] {
        // Both the project and its active page may be absent; the point (-1, -1) then tells the
        // caller that there is no position.
        TBlockTabSheet *page = TProject::Instance() ? TProject::Instance()->ActivePage() : nullptr;
        return page ? page->Box->Canvas()->mapToGlobal(FPagePoint) : QPoint(-1, -1);
    };
}

// An unknown name gives null, and the setters below then do nothing. A misspelt name therefore
// shows up as an item that does not change, not as a crash.
QAction *TMainForm::MenuItem(const QString &AName) const
{
    return FItems.value(AName, nullptr);
}

void TMainForm::SetVisible(const QString &AName, bool AVisible)
{
    if (QAction *item = MenuItem(AName))
        item->setVisible(AVisible);
}

void TMainForm::SetEnabled(const QString &AName, bool AEnabled)
{
    if (QAction *item = MenuItem(AName))
        item->setEnabled(AEnabled);
}

void TMainForm::SetChecked(const QString &AName, bool AChecked)
{
    if (QAction *item = MenuItem(AName)) {
        // An action shows a check mark only when it is checkable, so this comes before the state
        // is set.
        item->setCheckable(true);
        item->setChecked(AChecked);
    }
}

void TMainForm::SetItem(const QString &AName, bool AVisible, bool AEnabled)
{
    SetVisible(AName, AVisible);
    SetEnabled(AName, AEnabled);
}

// The window is held by a guarded pointer, so one destroyed later reads as not registered. The
// three windows named here edit the project, so their commands are also watched for the undo
// history. The menu rules run again at the end, because an item without a handler stays disabled
// until one is registered.
void TMainForm::RegisterToolWindow(const QString &AItemName, QWidget *AWindow)
{
    FToolWindows.insert(AItemName, AWindow);
    if (AItemName == QStringLiteral("miDataTypes") ||
        AItemName == QStringLiteral("miDeclarations") ||
        AItemName == QStringLiteral("miSubRoutines"))
        WatchEditsOf(AWindow);
    SetProjectMenu(FProjectMenuEnabled);
}

void TMainForm::RegisterCommand(const QString &AItemName, std::function<void()> AHandler)
{
    FCommands.insert(AItemName, std::move(AHandler));
    SetProjectMenu(FProjectMenuEnabled);
}

bool TMainForm::HasHandler(const QString &AItemName) const
{
    return FToolWindows.value(AItemName) || FCommands.contains(AItemName);
}

// A registered command wins over a window registered under the same name. For an unknown name the
// hash returns an empty function, which tests false, and then a null window, so the call does
// nothing.
void TMainForm::ToggleToolWindow(const QString &AItemName)
{
    if (const auto command = FCommands.value(AItemName)) {
        command();
        return;
    }
    QWidget *window = FToolWindows.value(AItemName);
    if (!window)
        return;
    auto *form = qobject_cast<TBaseForm *>(window);
    // Only a window the user sees is hidden: one behind another comes to the front.
    const bool seen =
        window->isVisible() && !window->isMinimized() && !(form && form->IsOverlapped());
    if (seen) {
        window->hide();
    } else if (form) {
        form->Show();
    } else {
        window->show();
        window->raise();
    }
}

// The start panel, status panels, toolbar and project are each tested before use, so a language
// can be applied before they exist. With a project open, the labels of the blocks and the main
// page's caption are renewed before the flowcharts are repainted.
void TMainForm::Localize(const TIniLines &AList)
{
    // The build pane takes its texts with the window; the windows docked as panes take those
    // of their own sections.
    for (QDockWidget *dock : findChildren<QDockWidget *>(Qt::FindDirectChildrenOnly)) {
        auto *pane = qobject_cast<TBaseForm *>(dock->widget());
        if (pane && !FPaneForms.contains(pane))
            pane->Localize(AList);
    }
    UpdateUndoItems();
    if (FStartPanel)
        FStartPanel->Retranslate();
    if (TStatusPanels *panels = GetStatusPanels())
        panels->Refresh();
    if (TMainToolbar *toolbar = GetMainToolbar())
        toolbar->Refresh();
    if (TProject *project = TProject::Instance()) {
        for (TBlock *block : findChildren<TBlock *>())
            block->RetranslateLabels();
        project->MainPage()->SetCaption(i18Manager->GetString(QStringLiteral("mainPage")));
        project->RepaintFlowcharts();
        project->RefreshStatements();
    }
}

// Brings the window back to its state without a project. The history is stopped first, while the
// pages still exist, and the pages are deleted last.
void TMainForm::ResetForm()
{
    if (FUndoHistory)
        FUndoHistory->Stop();
    SetEnabled(QStringLiteral("miUndoRemove"), false);
    setWindowTitle(AppName);
    FClockPos = cp12;
    SetProjectMenu(false);
    if (FInsertFuncMenu)
        FInsertFuncMenu->clear();
    // Deleting a page also takes its tab out of the control, so the count falls on each turn and
    // index 0 is the next page. QTabWidget::clear would drop the tabs but leave the page widgets
    // alive.
    while (pgcPages->count() > 0)
        delete pgcPages->widget(0);
}

// Delete, F10, F11 and F12 go to the selected block; other keys go to the active page, whose
// answer is returned. With a selected block the result is true even when nothing was run: F12 on a
// block that is no group is still used up and goes no further.
bool TMainForm::KeyDown(int AKey, Qt::KeyboardModifiers AShift)
{
    TProject *project = TProject::Instance();
    if (!project)
        return false;
    if (AKey != Qt::Key_Delete && AKey != Qt::Key_F10 && AKey != Qt::Key_F11 &&
        AKey != Qt::Key_F12) {
        TBlockTabSheet *page = project->ActivePage();
        return page && page->Box->BoxKeyDown(AKey, AShift, true);
    }
    TBlock *block = project->FindSelectedBlock();
    if (!block)
        return false;
    // The commands below act on the page menu's target, so the selected block takes that place
    // before they run.
    FPageTarget = block;
    auto *group = qobject_cast<TGroupBlock *>(block);
    switch (AKey) {
    case Qt::Key_Delete:
        // Running the command under its menu item's name lets the key make the same history step
        // as the menu does.
        RunNamedItem(QStringLiteral("miRemove"), [this] { miRemoveClick(); });
        break;
    case Qt::Key_F10:
        // Unfolding applies to an expanded group that holds folded blocks; for other blocks F10
        // changes nothing.
        if (group && group->Expanded() && group->HasFoldedBlocks())
            RunNamedItem(QStringLiteral("miUnfoldAll"), [this] { miUnfoldAllClick(); });
        break;
    case Qt::Key_F11: {
        RunNamedItem(QStringLiteral("miFrame"), [this] { miFrameClick(); });
        // The cursor and resize zones follow the new frame at once.
        TBlockTabSheet *page = block->Page();
        const QPoint local = page ? page->Box->MapFromScreen(block, QCursor::pos())
                                  : block->mapFromGlobal(QCursor::pos());
        // The mouse has not moved, so a move is made up at its present position. It carries no
        // button, so it reads as hovering and not as a drag, and sendEvent delivers it before
        // returning, which lets it live on the stack.
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(QCursor::pos()), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(block, &move);
        break;
    }
    case Qt::Key_F12:
        if (group)
            RunNamedItem(QStringLiteral("miFoldUnfold"), [this] { miFoldUnfoldClick(); });
        break;
    default:
        break;
    }
    return true;
}

void TMainForm::keyPressEvent(QKeyEvent *AEvent)
{
    // A key a docked pane left unused is not a flowchart key.
    if (InPane(QApplication::focusWidget())) {
        TBaseForm::keyPressEvent(AEvent);
        return;
    }
    // KeyDown's answer decides who owns the key: a used one stops here, any other goes on to the
    // base class.
    if (KeyDown(AEvent->key(), AEvent->modifiers()))
        AEvent->accept();
    else
        TBaseForm::keyPressEvent(AEvent);
}

void TMainForm::showEvent(QShowEvent *AEvent)
{
    TBaseForm::showEvent(AEvent);
    if (FShownOnce)
        return;
    // Show events come again whenever the window is hidden and shown. The flag keeps the docking
    // and the density check to the first one.
    FShownOnce = true;
    DockPanes();
    SetProjectMenu(TProject::Instance() != nullptr);
    // The zero timer puts the check off until control is back in the event loop, so a warning box
    // cannot come up in the middle of the show event. With this window as context, the call is
    // dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Qt scales by the device pixel ratio: the logical density is what the drawing sees.
        if (const QScreen *display = screen())
            CheckDisplayDensity(qRound(display->logicalDotsPerInch()));
    });
}

// The limit itself passes: 120 gives no warning, 121 does. The caller rounds first, so a density
// of 120.4 counts as 120.
void TMainForm::CheckDisplayDensity(int APixelsPerInch)
{
    constexpr int MaxPixelsPerInch = 120;
    if (APixelsPerInch > MaxPixelsPerInch)
        TInfra::ShowWarningBox(QStringLiteral("OverMaxPPI"),
                               {APixelsPerInch, MaxPixelsPerInch, QStringLiteral("\n")});
}

// Refusing the confirmation leaves the window open with nothing saved or released. After that the
// order matters: the layout is saved while the project is still open, and the blocks kept for
// undoing a removal and for pasting are released before the project closes.
void TMainForm::closeEvent(QCloseEvent *AEvent)
{
    if (!ConfirmProjectClose()) {
        AEvent->ignore();
        return;
    }
    FHistoryMenu->Save();
    if (FUndoHistory)
        FUndoHistory->Stop();
    SaveLayout();
    TBlock::FreeUndoObject();
    TBlock::SetCopyObject(nullptr);
    TProject::Close();
    AEvent->accept();
    CloseOtherWindows();
    // Closing the main window ends the program, whatever else is still running in it.
    QCoreApplication::exit(0);
}

// Returning true keeps a tab bar event from the bar itself. A resize of the page area is only
// observed: the start panel takes the new size, and the event still goes on to the control.
bool TMainForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == pgcPages->tabBar() && TabBarEvent(AEvent))
        return true;
    // The control already has its new geometry when the resize event arrives, so rect() gives the
    // size to fill.
    if (AWatched == pgcPages && AEvent->type() == QEvent::Resize && FStartPanel)
        FStartPanel->setGeometry(pgcPages->rect());
    return TBaseForm::eventFilter(AWatched, AEvent);
}
