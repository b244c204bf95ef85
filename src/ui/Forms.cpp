#include "ui/Forms.h"

#include "editor/Editor_Form.h"
#include "editor/GoTo_Form.h"
#include "editor/Help_Form.h"
#include "project/DataTypes_Form.h"
#include "project/Declarations_Form.h"
#include "project/Functions_Form.h"
#include "services/Infrastructure.h"
#include "ui/About_Form.h"
#include "ui/Main_Form.h"
#include "ui/MemoEditor_Form.h"

namespace {

TMainForm *MainFormInstance = nullptr;
TAboutForm *AboutFormInstance = nullptr;
TDataTypesForm *DataTypesFormInstance = nullptr;
TDeclarationsForm *DeclarationsFormInstance = nullptr;
TFunctionsForm *FunctionsFormInstance = nullptr;
TEditorForm *EditorFormInstance = nullptr;
TGoToForm *GoToFormInstance = nullptr;
THelpForm *HelpFormInstance = nullptr;
TMemoEditorForm *MemoEditorFormInstance = nullptr;

} // namespace

bool CreateApplicationForms()
{
    MainFormInstance = new TMainForm;
    AboutFormInstance = new TAboutForm;
    DataTypesFormInstance = new TDataTypesForm;
    DeclarationsFormInstance = new TDeclarationsForm;
    FunctionsFormInstance = new TFunctionsForm;
    EditorFormInstance = new TEditorForm;
    GoToFormInstance = new TGoToForm;
    HelpFormInstance = new THelpForm;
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
    return TInfra::LoadWindowLabels();
}

void DestroyApplicationForms()
{
    delete MemoEditorFormInstance;
    MemoEditorFormInstance = nullptr;
    delete HelpFormInstance;
    HelpFormInstance = nullptr;
    delete GoToFormInstance;
    GoToFormInstance = nullptr;
    delete EditorFormInstance;
    EditorFormInstance = nullptr;
    delete FunctionsFormInstance;
    FunctionsFormInstance = nullptr;
    delete DeclarationsFormInstance;
    DeclarationsFormInstance = nullptr;
    delete DataTypesFormInstance;
    DataTypesFormInstance = nullptr;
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
