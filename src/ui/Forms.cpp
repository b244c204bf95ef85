#include "ui/Forms.h"

#include "build/Build_Pane.h"
#include "editor/Editor_Form.h"
#include "editor/GoTo_Form.h"
#include "editor/Help_Form.h"
#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "ui/DataTypes_Form.h"
#include "ui/Declarations_Form.h"
#include "ui/Functions_Form.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/About_Form.h"
#include "ui/Explorer_Form.h"
#include "ui/LiveCheckHost.h"
#include "ui/Main_Form.h"
#include "ui/MemoEditor_Form.h"
#include "ui/Navigator_Form.h"
#include "ui/SelectImport_Form.h"
#include "ui/Settings_Form.h"
#include "ui/MainToolbar.h"
#include "ui/StatusPanels.h"
#include "ui/Toolbox_Form.h"
#include "ui/TracePane.h"

#include <QApplication>
#include <QPointer>
#include <QEvent>
#include <QTimer>

#include <functional>
#include <initializer_list>

namespace {

// These pointers own the windows: each is created without a parent argument and deleted in
// DestroyApplicationForms. The getters only lend them out, so a caller must not delete what it
// gets.
TMainForm *MainFormInstance = nullptr;
TAboutForm *AboutFormInstance = nullptr;
TSettingsForm *SettingsFormInstance = nullptr;
TToolboxForm *ToolboxFormInstance = nullptr;
TDataTypesForm *DataTypesFormInstance = nullptr;
TDeclarationsForm *DeclarationsFormInstance = nullptr;
TFunctionsForm *FunctionsFormInstance = nullptr;
TEditorForm *EditorFormInstance = nullptr;
TExplorerForm *ExplorerFormInstance = nullptr;
TGoToForm *GoToFormInstance = nullptr;
THelpForm *HelpFormInstance = nullptr;
TNavigatorForm *NavigatorFormInstance = nullptr;
TMemoEditorForm *MemoEditorFormInstance = nullptr;

// Every window belongs to the main window: it stays above it and answers the global keys.
void OwnApplicationWindows()
{
    for (QWidget *dialog : std::initializer_list<QWidget *>{AboutFormInstance, SettingsFormInstance,
                                                            MemoEditorFormInstance})
        MainFormInstance->OwnWindow(dialog, true);
    for (QWidget *window : std::initializer_list<QWidget *>{
             ToolboxFormInstance, DataTypesFormInstance, DeclarationsFormInstance,
             FunctionsFormInstance, EditorFormInstance, ExplorerFormInstance, GoToFormInstance,
             HelpFormInstance, NavigatorFormInstance}) {
        MainFormInstance->OwnWindow(window);
        MainFormInstance->ShareGlobalKeys(window);
    }
}

// The settings tell the windows what changed: a language (fold regions, highlighter, menus)
// and the code editor's look.
void InstallSettingsHooks()
{
    TSettings::Hooks.LanguageChanged = [] {
        MainFormInstance->SetProjectMenu(TProject::Instance() != nullptr);
        EditorFormInstance->ReloadFoldRegions();
        EditorFormInstance->SetFormAttributes();
        if (TMainToolbar *toolbar = GetMainToolbar())
            toolbar->Refresh();
    };
    TSettings::Hooks.EditorLookChanged = [] { EditorFormInstance->SetFormAttributes(); };
}

// Runs its work once, after the next paint of a widget (when the event loop turns again after
// it), or after a second when the widget does not paint.
class TAfterPaint final : public QObject
{
public:
    TAfterPaint(QWidget *AWidget, std::function<void()> AWork)
        : QObject(AWidget)
        , FWork(std::move(AWork))
    {
        AWidget->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { Run(); });
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [this] { Run(); }, Qt::QueuedConnection);
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    void Run()
    {
        if (FDone)
            return;
        FDone = true;
        FWork();
        deleteLater();
    }

    std::function<void()> FWork;
    bool FDone = false;
};

void RunAfterPaint(QWidget *AWidget, std::function<void()> AWork)
{
    new TAfterPaint(AWidget, std::move(AWork));
}

} // namespace

bool CreateApplicationForms()
{
    TBaseForm::MainWindow = [] { return static_cast<QWidget *>(GetMainForm()); };
    TProject::MainWindow = [] { return GetMainForm(); };
    TProject::MainPages = [] {
        TMainForm *mainForm = GetMainForm();
        return mainForm ? mainForm->PageControl() : nullptr;
    };
    TProject::CaptionNamesNoFile = [] {
        const TMainForm *mainForm = GetMainForm();
        if (!mainForm)
            return true;
        const QString caption = mainForm->windowTitle();
        return caption.compare(TMainForm::AppName, Qt::CaseInsensitive) == 0 ||
               caption.compare(TMainForm::AppName + QLatin1Char('*'), Qt::CaseInsensitive) == 0;
    };
    TProject::UpdateTabsColor = [](TColor AColor) {
        if (TMainForm *mainForm = GetMainForm())
            mainForm->UpdateTabsColor(AColor);
    };
    TProject::DataTypesWindow = [] { return static_cast<ITabHost *>(GetDataTypesForm()); };
    TProject::DeclarationsWindow = [] {
        return static_cast<IDeclarationsHost *>(GetDeclarationsForm());
    };
    TProject::FunctionsWindow = [] { return static_cast<ITabHost *>(GetFunctionsForm()); };
    TProject::ChooseImport = &TSelectImportForm::Choose;
    TBaseForm::MainKeyDown = [](int AKey, Qt::KeyboardModifiers AShift) {
        TMainForm *mainForm = GetMainForm();
        return mainForm && mainForm->KeyDown(AKey, AShift);
    };
    MainFormInstance = new TMainForm;
    AboutFormInstance = new TAboutForm;
    SettingsFormInstance = new TSettingsForm;
    ToolboxFormInstance = new TToolboxForm;
    DataTypesFormInstance = new TDataTypesForm;
    DeclarationsFormInstance = new TDeclarationsForm;
    FunctionsFormInstance = new TFunctionsForm;
    EditorFormInstance = new TEditorForm;
    ExplorerFormInstance = new TExplorerForm;
    GoToFormInstance = new TGoToForm;
    HelpFormInstance = new THelpForm;
    NavigatorFormInstance = new TNavigatorForm;
    MemoEditorFormInstance = new TMemoEditorForm;
    MainFormInstance->RegisterToolWindow(QStringLiteral("miDataTypes"), DataTypesFormInstance);
    MainFormInstance->RegisterToolWindow(QStringLiteral("miDeclarations"),
                                         DeclarationsFormInstance);
    MainFormInstance->RegisterToolWindow(QStringLiteral("miSubRoutines"), FunctionsFormInstance);
    // Generate Code: the code editor, brought back when minimized, shows the program anew.
    MainFormInstance->RegisterCommand(QStringLiteral("miGenerate"), [] {
        if (EditorFormInstance->isMinimized())
            EditorFormInstance->setWindowState(EditorFormInstance->windowState() &
                                               ~Qt::WindowMinimized);
        EditorFormInstance->ShowAndGenerate();
        EditorFormInstance->raise();
    });
    // The tool windows: explorer, navigator and toolbox toggle; the settings dialog is modal.
    MainFormInstance->RegisterToolWindow(QStringLiteral("miExplorer"), ExplorerFormInstance);
    MainFormInstance->RegisterToolWindow(QStringLiteral("miNavigator"), NavigatorFormInstance);
    MainFormInstance->RegisterToolWindow(QStringLiteral("miToolbox"), ToolboxFormInstance);
    MainFormInstance->RegisterCommand(QStringLiteral("miSettings"),
                                      [] { SettingsFormInstance->ShowModal(); });
    AddTracePane(MainFormInstance, AddBuildPane(MainFormInstance));
    // The code editor beside the flowchart, the toolbox and explorer on the left, the navigator
    // under the code editor: panes of the main window.
    MainFormInstance->AddPane(EditorFormInstance, QStringLiteral("dckEditor"),
                              Qt::RightDockWidgetArea);
    MainFormInstance->AddPane(NavigatorFormInstance, QStringLiteral("dckNavigator"),
                              Qt::RightDockWidgetArea);
    MainFormInstance->AddPane(ToolboxFormInstance, QStringLiteral("dckToolbox"),
                              Qt::LeftDockWidgetArea);
    MainFormInstance->AddPane(ExplorerFormInstance, QStringLiteral("dckExplorer"),
                              Qt::LeftDockWidgetArea);
    AddLiveCheck(MainFormInstance);
    // The code pane beside the flowchart shows the program of a project just made or read,
    // unless the project file brought its own code. The program is generated once the window
    // has painted the flowchart, so that a large project shows at once; a project closed or
    // replaced before then is not generated.
    QObject::connect(MainFormInstance, &TMainForm::ProjectStarted, EditorFormInstance, [] {
        static quint64 started = 0;
        const quint64 current = ++started;
        TProject *opened = TProject::Instance();
        const auto generate = [current, opened] {
            TProject *project = TProject::Instance();
            if (current != started || !project || project != opened)
                return;
            // What the pane showed while the project was read (a data type's rows, say) is
            // replaced by the whole program.
            if (!EditorFormInstance->isVisible() || EditorFormInstance->ShowsStoredText())
                return;
            // Showing the code changes nothing in the project, nor takes the keyboard from
            // the page.
            const bool changing = project->ChangingOn;
            project->ChangingOn = false;
            const QPointer<QWidget> focus = QApplication::focusWidget();
            EditorFormInstance->LoadLines(TInfra::GenerateProgram(), true);
            if (focus && QApplication::focusWidget() != focus)
                focus->setFocus(Qt::OtherFocusReason);
            project->ChangingOn = changing;
        };
        // The main program is what the user looks at first; without one, the page.
        TBlockTabSheet *page = opened ? opened->ActivePage() : nullptr;
        QWidget *watched = MainFormInstance;
        if (TMainBlock *main = opened ? opened->GetMainBlock() : nullptr;
            main && main->Page() == page)
            watched = main;
        else if (page)
            watched = page->Box->Canvas();
        RunAfterPaint(watched, generate);
    });
    AddStatusPanels(MainFormInstance);
    // The navigator shows the check colours and the status bar counts them: a statement checked
    // repaints the one and counts again soon in the other.
    TStatement::AfterCheck = [] {
        TNavigatorForm::RepaintAfterCheck();
        if (TStatusPanels *panels = GetStatusPanels())
            panels->Schedule();
    };
    // The toolbar takes the menu items and the panes' commands made above.
    AddMainToolbar(MainFormInstance);
    OwnApplicationWindows();
    InstallSettingsHooks();
    // New function bodies go round the clock positions as new main programs do.
    TFunctionsForm::NextBodyTopLeft = [] { return MainFormInstance->GetMainBlockNextTopLeft(); };
    // The code editor follows every removal and its undo.
    TBlock::Hooks.UndoStoreChanged = [undoStoreChanged = TBlock::Hooks.UndoStoreChanged] {
        if (undoStoreChanged)
            undoStoreChanged();
        if (EditorFormInstance)
            EditorFormInstance->FlowchartRemovalChanged();
    };
    return TInfra::LoadWindowLabels();
}

void DestroyApplicationForms()
{
    TSettings::Hooks.LanguageChanged = nullptr;
    TSettings::Hooks.EditorLookChanged = nullptr;
    TFunctionsForm::NextBodyTopLeft = nullptr;
    delete MemoEditorFormInstance;
    MemoEditorFormInstance = nullptr;
    delete NavigatorFormInstance;
    NavigatorFormInstance = nullptr;
    TStatement::AfterCheck = nullptr;
    delete HelpFormInstance;
    HelpFormInstance = nullptr;
    delete GoToFormInstance;
    GoToFormInstance = nullptr;
    delete ExplorerFormInstance;
    ExplorerFormInstance = nullptr;
    delete EditorFormInstance;
    EditorFormInstance = nullptr;
    delete FunctionsFormInstance;
    FunctionsFormInstance = nullptr;
    delete DeclarationsFormInstance;
    DeclarationsFormInstance = nullptr;
    delete DataTypesFormInstance;
    DataTypesFormInstance = nullptr;
    delete ToolboxFormInstance;
    ToolboxFormInstance = nullptr;
    delete SettingsFormInstance;
    SettingsFormInstance = nullptr;
    delete AboutFormInstance;
    AboutFormInstance = nullptr;
    delete MainFormInstance;
    MainFormInstance = nullptr;
}

TMainForm *GetMainForm()
{
    return MainFormInstance;
}

TAboutForm *GetAboutForm()
{
    return AboutFormInstance;
}

TDataTypesForm *GetDataTypesForm()
{
    return DataTypesFormInstance;
}

TDeclarationsForm *GetDeclarationsForm()
{
    return DeclarationsFormInstance;
}

TFunctionsForm *GetFunctionsForm()
{
    return FunctionsFormInstance;
}

TEditorForm *GetEditorForm()
{
    return EditorFormInstance;
}

TMemoEditorForm *GetMemoEditorForm()
{
    return MemoEditorFormInstance;
}

TToolboxForm *GetToolboxForm()
{
    return ToolboxFormInstance;
}

TSettingsForm *GetSettingsForm()
{
    return SettingsFormInstance;
}

TExplorerForm *GetExplorerForm()
{
    return ExplorerFormInstance;
}

TNavigatorForm *GetNavigatorForm()
{
    return NavigatorFormInstance;
}
