/*
 * Runs the life of the project in the main window: starting, opening, naming, saving and closing
 * it, and the menu items that depend on it. New and opened projects both go through StartProject,
 * which closes the old one by CloseProject before making the next; the callers then start the undo
 * history and emit ProjectStarted. The window title doubles as state: it holds the path of the
 * current file, and CurrentFilePath reads it back. A rename has two steps, TakeName for the
 * project and the code editor and RelabelMain for the flowchart's label, joined by the FRelabel
 * flag.
 */
#include "ui/Main_Form.h"

#include "editor/Editor_Form.h"
#include "lang/LangDefinition.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "flowchart/XMLProcessor.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "ui/About_Form.h"
#include "ui/Forms.h"
#include "ui/History.h"
#include "ui/UndoHistory.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QShowEvent>
#include <QTabWidget>

#include <utility>

namespace {

// CurrentFilePath knows a title that holds a file by this prefix and cuts it off, so a title that
// names a file must be built with it.
const QString CaptionPrefix = QStringLiteral("Tessaline - ");

} // namespace

TEditorHold::TEditorHold()
{
    if (TEditorForm *editor = GetEditorForm())
        editor->HoldUpdates(true);
}

// The editor is looked up again, so no pointer kept from the constructor can outlive it.
TEditorHold::~TEditorHold()
{
    if (TEditorForm *editor = GetEditorForm())
        editor->HoldUpdates(false);
}

int TMainForm::ConfirmSave()
{
    TProject *project = TProject::Instance();
    if (!project)
        return TMsgResult::Cancel;
    return TInfra::ShowQuestionBox(QStringLiteral("ConfirmClose"), {project->NameOrDefault()},
                                   TMsgFlags::YesNoCancel);
}

// Each call moves FClockPos one step on, so blocks made in a row do not cover each other. With
// contents 900 wide x is 400, and from cp12 the points are (400, 20), (420, 40), (400, 60), (380,
// 40), then the first again.
QPoint TMainForm::GetMainBlockNextTopLeft()
{
    // Integer division truncates toward zero, as the positions have always been computed.
    const int x = (pgcPages->contentsRect().width() - 100) / 2;
    QPoint result;
    switch (FClockPos) {
    case cp12:
        result = QPoint(x, 20);
        FClockPos = cp3;
        break;
    case cp3:
        result = QPoint(x + 20, 40);
        FClockPos = cp6;
        break;
    case cp6:
        result = QPoint(x, 60);
        FClockPos = cp9;
        break;
    case cp9:
        result = QPoint(x - 20, 40);
        FClockPos = cp12;
        break;
    }
    return result;
}

// The callers here ask this before the name changes and hand the answer to TakeName, which no
// longer can tell once the project has its new name.
bool TMainForm::EditorFollowsFlowchart() const
{
    const TEditorForm *editor = GetEditorForm();
    return editor && editor->isVisible() && !editor->DiffersFromFlowchart();
}

// Just the last suffix is cut: "sort.xml" names the project "sort", "sort.v2.xml" names it
// "sort.v2".
void TMainForm::TakeFileName(const QString &AFilePath)
{
    TakeName(QFileInfo(AFilePath).completeBaseName(), EditorFollowsFlowchart());
    RelabelMain();
}

void TMainForm::TakeName(const QString &AName, bool AEditorFollows)
{
    TProject *project = TProject::Instance();
    if (!project || AName == project->Name)
        return;
    project->Name = AName;
    // The label is left to RelabelMain, which lets BeforeSave rename the project while the
    // flowchart still shows the old name.
    FRelabel = true;
    // A code editor showing the flowchart's program follows the new name; a text edited by
    // hand stays as it is.
    if (TEditorForm *editor = GetEditorForm(); editor && AEditorFollows)
        editor->RefreshEditorForObject(nullptr);
}

void TMainForm::RelabelMain()
{
    TProject *project = TProject::Instance();
    // The exchange comes first, so the flag is lowered even without a project and a pending
    // relabel cannot carry over to a later one.
    if (!std::exchange(FRelabel, false) || !project)
        return;
    // The main program's label names the program: it follows the new name.
    if (TMainBlock *main = project->GetMainBlock()) {
        main->ResizeHorz(true);
        main->RepaintAll();
    }
}

// A project must exist here. The old title and name are kept for SaveFailed, and there is room for
// one save at a time.
void TMainForm::BeforeSave(const QString &AFilePath)
{
    FTitleBeforeSave = windowTitle();
    FNameBeforeSave = TProject::Instance()->Name;
    const bool follows = EditorFollowsFlowchart();
    // The program is named after its file in the code written with it; the flowchart's label
    // follows once the file is written.
    setWindowTitle(CaptionPrefix + AFilePath);
    TakeName(QFileInfo(AFilePath).completeBaseName(), follows);
}

void TMainForm::SaveFailed()
{
    // The project keeps the file and the name it had.
    const bool follows = EditorFollowsFlowchart();
    setWindowTitle(FTitleBeforeSave);
    TakeName(FNameBeforeSave, follows);
    // Putting the old name back raised the flag again, but BeforeSave never touched the label, so
    // there is nothing to redraw.
    FRelabel = false;
}

// The new title also drops the '*'. If BeforeSave has already given the project this name,
// TakeName returns early, and RelabelMain still acts on the flag left from then.
void TMainForm::AcceptFile(const QString &AFilePath)
{
    setWindowTitle(CaptionPrefix + AFilePath);
    TakeFileName(AFilePath);
    FHistoryMenu->AddFile(AFilePath);
}

void TMainForm::SetChanged()
{
    if (TProject::Instance() && !windowTitle().contains(QLatin1Char('*')))
        setWindowTitle(windowTitle() + QLatin1Char('*'));
}

// "Tessaline - /home/a/sort.xml*" gives "/home/a/sort.xml"; a title without the prefix gives an
// empty string. A change to the title's format has to be made here as well.
QString TMainForm::CurrentFilePath() const
{
    QString caption = windowTitle();
    if (!caption.startsWith(CaptionPrefix))
        return QString();
    caption = caption.mid(CaptionPrefix.size());
    if (caption.endsWith(QLatin1Char('*')))
        caption.chop(1);
    return caption;
}

void TMainForm::UpdateTabsColor(TColor AColor)
{
    for (int i = 0; i < pgcPages->count(); ++i) {
        if (auto *page = qobject_cast<TBlockTabSheet *>(pgcPages->widget(i)))
            page->Box->SetColor(AColor);
    }
}

void TMainForm::SetProjectMenu(bool AEnabled)
{
    FProjectMenuEnabled = AEnabled;
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    // Takes a pointer to the flag, so that the check for a missing language sits in one place:
    // without a language no flag allows anything.
    const auto langAllows = [lang](bool TLangDefinition::*AFlag) { return lang && lang->*AFlag; };
    // Detached while the items change, so that the bar repaints once.
    mmMainMenu->setUpdatesEnabled(false);
    for (const QString &name :
         {QStringLiteral("miSave"), QStringLiteral("miSaveAs"), QStringLiteral("miClose"),
          QStringLiteral("miPrint"), QStringLiteral("miExportPicture"), QStringLiteral("miZoomIn"),
          QStringLiteral("miZoomOut"), QStringLiteral("miZoom100"), QStringLiteral("miZoomFit")})
        SetEnabled(name, AEnabled);
    // Without a page there is nothing to scale.
    if (auto *zoomBox = findChild<QComboBox *>(QStringLiteral("cbZoom")))
        zoomBox->setEnabled(AEnabled);
    // An item that the project and the language allow still stays disabled when HasHandler finds
    // nothing for its name.
    const auto windowItem = [this](const QString &AName, bool AAllowed) {
        SetEnabled(AName, AAllowed && HasHandler(AName));
    };
    windowItem(QStringLiteral("miToolbox"), AEnabled);
    windowItem(QStringLiteral("miNavigator"), AEnabled);
    windowItem(QStringLiteral("miSubRoutines"),
               AEnabled && langAllows(&TLangDefinition::EnabledUserFunctionHeader));
    windowItem(QStringLiteral("miDataTypes"),
               AEnabled && langAllows(&TLangDefinition::EnabledUserDataTypes));
    windowItem(QStringLiteral("miDeclarations"),
               AEnabled && (langAllows(&TLangDefinition::EnabledConsts) ||
                            langAllows(&TLangDefinition::EnabledVars)));
    windowItem(QStringLiteral("miExplorer"),
               AEnabled && langAllows(&TLangDefinition::EnabledExplorer));
    windowItem(QStringLiteral("miGenerate"),
               AEnabled && langAllows(&TLangDefinition::EnabledCodeGenerator));
    SetEnabled(QStringLiteral("miAddMain"),
               AEnabled && langAllows(&TLangDefinition::EnabledMainProgram));
    windowItem(QStringLiteral("miSettings"), true);
    mmMainMenu->setUpdatesEnabled(true);
    // The flag alone does not show the panes, a project must exist too; StartProject therefore
    // makes the project before it calls this method.
    ShowPanes(AEnabled && TProject::Instance());
    UpdateStartPanel();
}

void TMainForm::miProjectPopup()
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    TProject *project = TProject::Instance();
    // Narrower than in SetProjectMenu: the item is also disabled while the project already has a
    // main block.
    SetEnabled(QStringLiteral("miAddMain"),
               lang && lang->EnabledMainProgram && project && !project->GetMainBlock());
    SetEnabled(QStringLiteral("miUndoRemove"), TBlock::UndoObject() != nullptr);
    SetEnabled(QStringLiteral("miConvertTo"),
               project && lang &&
                   lang->Name().compare(QLatin1String("Pascal"), Qt::CaseInsensitive) == 0);
}

bool TMainForm::ConfirmProjectClose()
{
    TProject *project = TProject::Instance();
    if (!project || !project->IsChanged())
        return true;
    switch (ConfirmSave()) {
    case TMsgResult::Cancel:
        return false;
    case TMsgResult::Yes:
        // A save the user cancelled or that failed keeps the project: closing it would lose
        // the changes the user just asked to keep.
        miSaveClick();
        // miSaveClick returns no result, so success is read from the project: still changed means
        // not saved. The instance is fetched anew, since the save may have changed it.
        return !TProject::Instance() || !TProject::Instance()->IsChanged();
    default:
        return true;
    }
}

// False means that the project stays and nothing was touched. Reset runs before the signal, so
// receivers of ProjectClosed act after the project has been reset.
bool TMainForm::CloseProject()
{
    if (!ConfirmProjectClose())
        return false;
    TInfra::Reset();
    emit ProjectClosed();
    return true;
}

bool TMainForm::StartProject()
{
    if (!CloseProject())
        return false;
    TProject::GetInstance();
    SetProjectMenu(true);
    return true;
}

TBlock *TMainForm::NewMainBlock(TBlockTabSheet *APage, const QPoint &APoint)
{
    auto *main = new TMainBlock(APage, APoint);
    new TUserFunction(nullptr, main);
    // Sized before it is shown, so that the block appears at its final size; KeepReachable comes
    // last, when size and place are settled.
    main->ResizeHorz(true);
    main->ResizeVert(true);
    main->show();
    main->KeepReachable();
    return main;
}

void TMainForm::miNewClick()
{
    if (!StartProject())
        return;
    TProject *project = TProject::Instance();
    NewMainBlock(project->MainPage(), GetMainBlockNextTopLeft());
    project->ChangingOn = true;
    FUndoHistory->Start();
    emit ProjectStarted();
}

// The old project is closed before the file is read, so a failed import leaves the window with no
// project and does not bring the old one back.
bool TMainForm::OpenProject(const QString &AFilePath)
{
    if (!StartProject())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TProject *project = TProject::Instance();
    // Lives to the end of the method: the editor stays held through AcceptFile and the
    // ProjectStarted signal, and is released on either return.
    const TEditorHold hold;
    const QString path = TXMLProcessor::ImportFromXMLFile(
        [project](const QDomElement &ARoot, TImportMode AMode) {
            return project->ImportFromXML(ARoot, AMode);
        },
        impAll, AFilePath);
    // Asked again in place of using the pointer from before the import. SetNotChanged follows the
    // import, so that reading a file does not count as an edit.
    if (TProject *opened = TProject::Instance()) {
        opened->ChangingOn = true;
        opened->SetNotChanged();
    }
    QApplication::restoreOverrideCursor();
    activateWindow();
    if (path.isEmpty()) {
        TInfra::Reset();
        return false;
    }
    AcceptFile(path);
    FUndoHistory->Start();
    if (TEditorForm *editor = GetEditorForm())
        editor->NoteStoredText();
    emit ProjectStarted();
    return true;
}

void TMainForm::miSaveClick()
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    // A new project has no path in the title yet, so it goes to Save As; otherwise the title
    // supplies the path.
    if (project->IsNew())
        miSaveAsClick();
    else
        project->ExportToXMLFile(CurrentFilePath());
}

void TMainForm::miSaveAsClick()
{
    if (TProject *project = TProject::Instance())
        TInfra::ExportToFile(project);
}

void TMainForm::miCloseClick()
{
    CloseProject();
}

void TMainForm::miPrintClick()
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    QImage picture;
    project->ExportToGraphic(picture);
    TInfra::PrintBitmap(picture, project->NameOrDefault());
}

void TMainForm::miExitClick()
{
    close();
}

void TMainForm::miAddMainClick()
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    TBlockTabSheet *page = project->ActivePage() ? project->ActivePage() : project->MainPage();
    TBlock *main = NewMainBlock(page, GetMainBlockNextTopLeft());
    project->SetChanged();
    UpdateCodeEditor(main);
}

void TMainForm::miGenerateClick()
{
    const QString name = QStringLiteral("miGenerate");
    // A command registered under this name wins over a tool window of the same name; with neither,
    // nothing happens.
    if (const auto command = FCommands.value(name)) {
        command();
        return;
    }
    QWidget *editor = FToolWindows.value(name);
    if (!editor)
        return;
    // Read before the window is shown, when the answer still tells the two cases apart: a window
    // just opened gets its show event from Qt, and a second one would repeat the work.
    const bool wasVisible = editor->isVisible();
    if (auto *form = qobject_cast<TBaseForm *>(editor)) {
        form->Show();
    } else {
        editor->show();
        editor->raise();
    }
    // A window already showing runs its show handling again, which regenerates the code.
    if (wasVisible) {
        QShowEvent again;
        QCoreApplication::sendEvent(editor, &again);
    }
}

void TMainForm::miAboutClick()
{
    if (TAboutForm *about = GetAboutForm()) {
        // Set before Show, because Qt does not apply a new modality to a window that is already
        // visible.
        about->setWindowModality(Qt::ApplicationModal);
        about->Show();
    }
}

void TMainForm::OnException(const QString &AMessage)
{
    // An error inside the handling of an error ends here: the box once, no loop.
    if (FInException)
        return;
    FInException = true;
    TInfra::ShowErrorBox(AMessage, errGeneral);
    if (TProject::Instance()) {
        // Save As lets the user choose the file, so the last saved one is not silently written
        // over. The project is reset afterwards whether or not it was saved.
        miSaveAsClick();
        TInfra::Reset();
    }
    FInException = false;
}
