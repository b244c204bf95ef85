#pragma once

#include "services/Types.h"
#include "flowchart/BlockTabSheet.h"
#include "services/Base_Form.h"
#include "services/GraphicExport.h"

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QPointer>

#include <functional>

class QAction;
class QDockWidget;
class QDomDocument;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTabWidget;
class QStatusBar;
class TBlock;
class TBlockTabSheet;
class THistoryMenu;
class TStartPanel;
class TUndoHistory;
struct TUndoBlockRange;
struct TNativeFunction;

// The main window: the flowchart pages, the main menu, the page, tab and statement-edit menus
// and every editing command behind them, and the project life cycle.
//
// Files by responsibility: Main_Form.cpp (window, menus, keys, tool windows),
// Main_Form_Project.cpp (new, open, save, close, print, errors), Main_Form_PageMenu.cpp (the
// page menu's rules), Main_Form_Commands.cpp (the editing commands), Main_Form_Tabs.cpp (the
// tab menu and tab dragging), Main_Form_Edits.cpp (the statement-edit menu).
class TConvertFindingsForm;
class TMainForm final : public TBaseForm
{
    Q_OBJECT

public:
    enum TClockPos
    {
        cp12,
        cp3,
        cp6,
        cp9
    };
    // The style bits of the Font > Style items, as fonts are stored.
    enum TStyleBit
    {
        fsBold = 1,
        fsItalic = 2,
        fsUnderline = 4,
        fsStrikeOut = 8
    };

    explicit TMainForm(QWidget *AParent = nullptr);
    ~TMainForm() override;

    // After the window texts were applied, the docked panes, flowcharts and statements follow
    // the new language.
    void Localize(const TIniLines &AList) override;
    void ResetForm() override;

    // The flowchart pages.
    QTabWidget *PageControl() const { return pgcPages; }
    QStatusBar *StatusBar() const { return stbStatusBar; }
    THistoryMenu *HistoryMenu() const { return FHistoryMenu; }
    // A menu item of any of the window's menus by its component name; null when unknown.
    QAction *MenuItem(const QString &AName) const;
    QMenu *PageMenu() const { return pmPages; }
    QMenu *TabMenu() const { return pmTabs; }
    QMenu *EditMenu() const { return pmEdits; }
    QMenu *FuncMenu() const { return FInsertFuncMenu; }

    static inline const QString AppName = QStringLiteral("Tessaline");

    // --- Menu construction, open to the windows and panes built later (a Build menu, say).
    // A top-level menu named AName ("miBuild") before the top-level menu ABefore ("miOptions"),
    // or last when ABefore names none; the menu already named AName when there is one.
    QMenu *AddTopMenu(const QString &AName, const QString &AText,
                      const QString &ABefore = QString());
    // A menu item named AName with its text and shortcut; MenuItem finds it by name.
    QAction *AddItem(QMenu *AMenu, const QString &AName, const QString &AText,
                     const QKeySequence &AShortcut, std::function<void()> AHandler);
    QMenu *AddSubMenu(QMenu *AMenu, const QString &AName, const QString &AText);

    // --- Tool windows. An item toggles the window registered for it; an item with neither a
    // window nor a handler stays disabled. The windows built later join with one call each.
    void RegisterToolWindow(const QString &AItemName, QWidget *AWindow);
    void RegisterCommand(const QString &AItemName, std::function<void()> AHandler);
    bool HasHandler(const QString &AItemName) const;
    // Hides a registered window the user sees; shows one that is hidden, minimized or covered
    // by another window, and brings it to the front.
    void ToggleToolWindow(const QString &AItemName);
    // The main window owns AWindow: the window stays above it and comes to the front with it.
    // A modal window becomes a dialog of the main window, any other a tool window.
    void OwnWindow(QWidget *AWindow, bool AModal = false);
    bool OwnsWindow(const QWidget *AWindow) const;
    // The global commands (project, window toggles, build) answer their keys in AWindow too,
    // except keys AWindow has commands of its own for.
    void ShareGlobalKeys(QWidget *AWindow);
    // Closes every other window of the program (when the main window closes).
    void CloseOtherWindows();

    // --- Docked panes (Main_Form_Docks.cpp). The panes show while a project is open; the
    // layout they had is kept for the next project and, in the settings store, for the next
    // start.
    // APane becomes a pane under the name ADockName in AArea when the window first shows (a
    // pane docked in a window never shown could not be seen); its own menu bar stays, and its
    // keys act while the focus is in it (the window's own keys yield to them there).
    void AddPane(TBaseForm *APane, const QString &ADockName, Qt::DockWidgetArea AArea);
    // Docks the panes added and reads the layout kept in the settings store (once).
    void DockPanes();
    QDockWidget *PaneDock(const QString &ADockName) const;
    void SaveLayout();
    // The panes as a new user first sees them: the code editor beside the flowchart and the
    // toolbox on the left; the explorer, navigator and build pane closed.
    void ResetLayout();
    // Closes every pane; while no project is open, the next project opens without panes.
    void ClosePanes();
    // The layout as saveState gives it (the kept one while no project is open).
    QByteArray PanesLayout() const;

    // --- Project life cycle (Main_Form_Project.cpp).
    // 6 yes, 7 no, 2 cancel; 2 without a project.
    int ConfirmSave();
    QPoint GetMainBlockNextTopLeft();
    TClockPos ClockPos() const { return FClockPos; }
    void AcceptFile(const QString &AFilePath);
    void SetChanged();
    void UpdateTabsColor(TColor AColor);
    void SetProjectMenu(bool AEnabled);
    bool ConfirmProjectClose();
    bool CloseProject();
    bool StartProject();
    // The file path of the caption; empty for a new project.
    QString CurrentFilePath() const;

    void miNewClick();
    // An empty path asks with the open dialog; answers whether a project was opened.
    bool OpenProject(const QString &AFilePath = QString());
    void miSaveClick();
    void miSaveAsClick();
    void miCloseClick();
    void miPrintClick();
    // File > Export Picture (Main_Form_Export.cpp): the page in front as a picture file; true
    // when one was written.
    bool miExportPictureClick();
    // The dialog's filter, PNG first; the format a chosen name asks for by its extension, else
    // the chosen filter's, whose extension AChosenFile then gains.
    static QString PictureFilter();
    static TGraphicFormat PictureFormatOf(const QString &AFileName, int AFilterIndex,
                                          QString &AChosenFile);
    void miExitClick();
    void miAddMainClick();
    void miUndoRemoveClick();
    // Generate Code shows the code editor (never hides it): the command registered for
    // "miGenerate" runs, else the window registered for it is shown or brought back.
    void miGenerateClick();
    void miAboutClick();
    // The Project menu refines Add Main Program, Undo Remove and Convert To each time it opens.
    void miProjectPopup();
    // A copy of the Pascal project in the language ADefinitionName, its statements and
    // declarations translated, opened as a new unsaved project; false when none was opened.
    bool ConvertProjectTo(const QString &ADefinitionName);
    // The list of what the last conversion left untranslated; made when first asked for, it
    // empties and hides when another project starts.
    TConvertFindingsForm *ConvertFindings();

    // --- Start panel (Main_Form_Start.cpp): shown in the page area while no project is open.
    TStartPanel *StartPanel() const { return FStartPanel; }
    // Shows the panel, its lists read again, while no project is open; hides it otherwise.
    void UpdateStartPanel();
    // A copy of the shipped example AFilePath opened as a new project that has no file yet
    // (the example itself is only read), in the example's language; false when none opened.
    bool OpenExample(const QString &AFilePath);
    // The project of ADocument opened as a new one without a file, named AName, in the
    // language the document names (made the current one); AChanged: it counts as changed.
    bool OpenAsNewProject(const QDomDocument &ADocument, const QString &AName, bool AChanged);

    // An error nothing else handled: the error box, Save As for an open project, then reset.
    void OnException(const QString &AMessage);
    // The display check after the first show: a warning above 120 pixels per inch.
    void CheckDisplayDensity(int APixelsPerInch);

    // Delete, F10, F11 and F12 with a selected block; other keys scroll the active page.
    // True when the key was used.
    bool KeyDown(int AKey, Qt::KeyboardModifiers AShift);

    // --- Page menu (Main_Form_PageMenu.cpp). APoint is in the target page's canvas.
    void PopupPageMenu(QWidget *ATarget, const QPoint &AGlobalPos);
    // Sets the target and point and decides which items are offered (as opening does).
    void PreparePageMenu(QWidget *ATarget, const QPoint &APoint);
    QWidget *PageMenuTarget() const { return FPageTarget; }
    // A rule for items another part adds to the page menu, run with the target after the
    // menu's own rules each time it is prepared.
    void AddPageMenuRule(std::function<void(QWidget *ATarget)> ARule)
    {
        FPageMenuRules.append(std::move(ARule));
    }
    QPoint PageMenuPoint() const { return FPagePoint; }

    // --- Editing commands (Main_Form_Commands.cpp); they act on the page menu's target.
    void InsertBlockClick(TBlockType AKind);
    void miPasteClick();
    void miNewFlowchartClick();
    void miNewFunctionClick();
    void miCommentClick();
    void miImportClick();
    // AStyle: 0 clears every style, else the style bit to toggle.
    void miStyleClick(int AStyle);
    void miFontSizeClick(int ASize);
    void miFrameClick();
    void miFoldUnfoldClick();
    void miUnfoldAllClick();
    void miAddBranchClick();
    void miInsertBranchClick();
    void miRemoveBranchClick();
    void miCutClick();
    void miCopyClick();
    void miPasteTextClick();
    void miRemoveClick();
    void miExportClick();
    void miPrint2Click();
    void miForOrderClick(bool ADescOrder);
    void miMemoVScrollClick();
    void miMemoHScrollClick();
    void miMemoWordWrapClick();
    void miMemoAlignRightClick();
    void miMemoEditClick();
    void miIsHeaderClick();
    // The insertion command the blocks call (a toolbox click or a drop): AKind at ATarget's
    // insertion point; blUnknown pastes the copy store.
    void InsertAtArrow(TBlock *ATarget, TBlockType AKind);

    // --- Undo history (Main_Form_Undo.cpp).
    TUndoHistory *UndoHistory() const;
    // Runs AHandler of AItem as one step of the history when the item edits the project.
    void RunItem(QAction *AItem, const std::function<void()> &AHandler);
    void RunNamedItem(const QString &AItemName, const std::function<void()> &AHandler);
    // The name of the step an item makes ("Insert While", "Remove Block").
    QString StepName(const QAction *AItem) const;
    QString InsertStepName(TBlockType AKind) const;
    // The name of a block kind as the page menu's Insert items give it; empty for others.
    QString KindCaption(TBlockType AKind) const;
    // The project as a step of the history wrote it; windows stay as they are.
    void RestoreProject(const QByteArray &AProject);
    // The windows that show the project follow a restore.
    void ShowRestoredProject();
    // The blocks a command of the page menu rewrites, when they are all it changes.
    bool BlockRangeOf(const QAction *AItem, TUndoBlockRange &ARange) const;
    // The insertion at ATarget's arrow as a step.
    void InsertAsStep(TBlock *ATarget, TBlockType AKind);
    // The caption's change mark and the project's changed state follow the history.
    void ShowChangeMark(bool AChanged);
    void ShowHistoryWindow();
    // The commands of a tool window that edits the project name the steps they make.
    void WatchEditsOf(QWidget *AWindow);
    QWidget *HistoryWindow() const { return FHistoryWindow; }

    // --- Tabs (Main_Form_Tabs.cpp).
    void PopupTabMenu(int ATabIndex, const QPoint &AGlobalPos);
    void PrepareTabMenu(TBlockTabSheet *APage);
    TBlockTabSheet *TabMenuTarget() const { return FTabTarget; }
    void miAddPageClick();
    void miRemovePageClick();
    void miRenamePageClick();
    // Swaps the positions of two pages (a tab dropped on another).
    void SwapPages(int AFrom, int ATo);

    // --- Statement-edit menu (Main_Form_Edits.cpp).
    void PopupEditMenu(QLineEdit *AEdit, const QPoint &AGlobalPos);
    void PrepareEditMenu(QLineEdit *AEdit);
    // Adds ABlock's commands, as its grip menu offers them, to the text menu AMenu of one of its
    // statements or memos, after the text's own commands and apart from them. They run as the
    // grip menu's items do (the page menu's target becomes ABlock); Paste puts the copied block
    // right below ABlock.
    void AddBlockCommands(QMenu *AMenu, TBlock *ABlock);
    void RemoveBlockCommands(QMenu *AMenu);
    // Shows AKey beside AItem; the key acts through the item only while its menu is open.
    static void ShowKey(QAction *AItem, const QKeySequence &AKey);
    int BuildFuncMenu();
    void FuncMenuClick(QAction *AEntry);

signals:
    // A new or opened project is ready for editing; a project was closed.
    void ProjectStarted();
    void ProjectClosed();

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CreateMainMenu();
    void CreatePageMenu();
    void CreateTabMenu();
    void CreateEditMenu();
    void CreateUndoMenu();
    void CreateStartPanel();
    void UpdateUndoItems();
    bool IsInsertItem(const QAction *AItem) const;
    static bool IsInMenu(const QAction *AItem, const QMenu *AMenu);
    void InstallHooks();
    void SetItem(const QString &AName, bool AVisible, bool AEnabled);
    void SetVisible(const QString &AName, bool AVisible);
    void SetEnabled(const QString &AName, bool AEnabled);
    void SetChecked(const QString &AName, bool AChecked);
    // The page menu's target as a block or comment; null otherwise.
    TBlock *TargetBlock() const;
    class TComment *TargetComment() const;
    // The memo a target offers: a block's, or a comment itself; null when none.
    static class TMemoEx *MemoOf(QWidget *ATarget);
    TBlockTabSheet *TargetPage() const;
    // The block's arrow highlighting goes when the page menu has closed.
    void PageMenuClosed();
    bool TabBarEvent(QEvent *AEvent);
    // A main block at APoint on APage, wrapped in a function without header.
    TBlock *NewMainBlock(TBlockTabSheet *APage, const QPoint &APoint);

    QTabWidget *pgcPages;
    QStatusBar *stbStatusBar;
    QMenuBar *mmMainMenu;
    QMenu *pmPages;
    QMenu *pmTabs;
    QMenu *pmEdits;
    QMenu *FReopenMenu = nullptr;
    QMenu *FInsertFuncMenu = nullptr;
    THistoryMenu *FHistoryMenu = nullptr;
    TStartPanel *FStartPanel = nullptr;
    TUndoHistory *FUndoHistory = nullptr;
    QPointer<QWidget> FHistoryWindow;
    QPointer<TConvertFindingsForm> FConvertFindings;
    TClockPos FClockPos = cp12;
    QHash<QString, QAction *> FItems;
    QHash<QString, QPointer<QWidget>> FToolWindows;
    QHash<QString, std::function<void()>> FCommands;
    // Shows the panes with the kept layout when a project opens; keeps it and hides them when
    // it closes.
    void ShowPanes(bool AShow);
    // The window's own keys that the pane holding AFocus uses itself yield to it.
    void FollowPaneKeys(QWidget *AFocus);
    bool InPane(const QWidget *AWidget) const;
    // The keyboard on the active page (the pages when there is none).
    void FocusPage();

    QDockWidget *DockPane(TBaseForm *APane, const QString &ADockName, Qt::DockWidgetArea AArea);
    void LoadLayout();

    struct TPendingPane
    {
        QPointer<TBaseForm> Pane;
        QString DockName;
        Qt::DockWidgetArea Area;
    };
    QList<TPendingPane> FPendingPanes;
    QByteArray FLayout;
    bool FPanesShown = false;
    bool FNoPanesNext = false;
    QList<QPointer<QDockWidget>> FDocks;
    QList<QPointer<TBaseForm>> FPaneForms;
    QMetaObject::Connection FPaneFocusConnection;
    QList<QPair<QPointer<QAction>, QKeySequence>> FYieldedKeys;
    QPointer<QWidget> FPageTarget;
    QList<std::function<void(QWidget *)>> FPageMenuRules;
    QPoint FPagePoint;
    QPointer<TBlockTabSheet> FTabTarget;
    QPointer<QLineEdit> FEditTarget;
    bool FProjectMenuEnabled = false;
    bool FShownOnce = false;
    bool FInException = false;
    // Tab dragging: the pressed tab and where the press was.
    int FDragTab = -1;
    QPoint FDragStart;
    bool FDragging = false;
};

// The code pane holds its updates while a project is read (Main_Form_Project.cpp).
class TEditorHold final
{
public:
    TEditorHold();
    ~TEditorHold();
    TEditorHold(const TEditorHold &) = delete;
    TEditorHold &operator=(const TEditorHold &) = delete;
};

// The first page other than APage whose caption equals ACaption without regard to case and
// accelerator marks; none when there is none or APage is none.
TBlockTabSheet *FindDuplicatedPage(const TBlockTabSheet *APage, const QString &ACaption);
