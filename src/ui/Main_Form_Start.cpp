// The main window's start panel, and projects opened as new ones: an example's copy, a
// converted project.
#include "ui/Main_Form.h"

#include "editor/Editor_Form.h"
#include "lang/LangDefinition.h"
#include "lang/XMLFileReader.h"
#include "project/Project.h"
#include "services/Examples.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/History.h"
#include "ui/StartPanel.h"
#include "ui/UndoHistory.h"

#include <QAction>
#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

void TMainForm::CreateStartPanel()
{
    FStartPanel = new TStartPanel(pgcPages);
    pgcPages->installEventFilter(this);
    // The panel's commands are the menu's: the same steps, the same questions.
    connect(FStartPanel, &TStartPanel::NewRequested, this,
            [this] { MenuItem(QStringLiteral("miNew"))->trigger(); });
    connect(FStartPanel, &TStartPanel::OpenRequested, this,
            [this] { MenuItem(QStringLiteral("miOpen"))->trigger(); });
    connect(FStartPanel, &TStartPanel::RecentRequested, this,
            [this](const QString &AFilePath) { OpenProject(AFilePath); });
    connect(FStartPanel, &TStartPanel::ExampleRequested, this,
            [this](const QString &AFilePath) { OpenExample(AFilePath); });
}

void TMainForm::UpdateStartPanel()
{
    if (!FStartPanel)
        return;
    if (TProject::Instance()) {
        FStartPanel->hide();
        return;
    }
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    FStartPanel->Refresh(FHistoryMenu ? FHistoryMenu->Files() : QStringList(), Examples::Folder(),
                         lang ? lang->Name() : QString());
    FStartPanel->setGeometry(pgcPages->rect());
    FStartPanel->show();
    FStartPanel->raise();
}

bool TMainForm::OpenAsNewProject(const QDomDocument &ADocument, const QString &AName, bool AChanged)
{
    const QString language = ADocument.documentElement().attribute(QStringLiteral("language"));
    TLangDefinition *definition = GInfra ? GInfra->GetLangDefinition(language) : nullptr;
    if (!definition) {
        TInfra::ShowErrorBox(QStringLiteral("LngNoSprt"), {language}, errValidate);
        return false;
    }
    // The copy replaces the project in the window: a changed project is offered for saving
    // first.
    if (!CloseProject())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (GSettings)
        GSettings->SetCurrentLangName(definition->Name());
    // A code pane's text kept in the document is not this project's program (a converted
    // project kept its source's): the pane shows the program of the flowchart.
    QDomElement root = ADocument.documentElement().cloneNode(true).toElement();
    for (QDomElement line = root.firstChildElement(QStringLiteral("text_line")); !line.isNull();
         line = root.firstChildElement(QStringLiteral("text_line")))
        root.removeChild(line);
    TProject *project = TProject::GetInstance();
    project->Name = AName;
    SetProjectMenu(true);
    TError result = errNone;
    {
        const TEditorHold hold;
        result = project->ImportFromXML(root, impAll);
    }
    project->ChangingOn = true;
    if (AChanged)
        project->SetChanged();
    else
        project->SetNotChanged();
    QApplication::restoreOverrideCursor();
    if (result != errNone) {
        TInfra::ShowErrorBox(ImportErrorText, result);
        TInfra::Reset();
        return false;
    }
    FUndoHistory->Start();
    if (TEditorForm *editor = GetEditorForm())
        editor->NoteStoredText();
    emit ProjectStarted();
    return true;
}

bool TMainForm::OpenExample(const QString &AFilePath)
{
    QFile file(AFilePath);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file)) {
        TInfra::ShowErrorBox(QStringLiteral("FileError"), {AFilePath}, errImport);
        return false;
    }
    // The example is named as its file, so that Save As offers that name; it has no file of
    // its own until saved.
    return OpenAsNewProject(document, QFileInfo(AFilePath).completeBaseName(), false);
}
