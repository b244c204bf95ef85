#include "ui/Forms.h"

#include "editor/Editor_Form.h"
#include "editor/GoTo_Form.h"
#include "editor/Help_Form.h"
#include "project/DataTypes_Form.h"
#include "project/Declarations_Form.h"
#include "project/Functions_Form.h"
#include "services/Infrastructure.h"
#include "ui/Main_Form.h"

namespace {

TMainForm *MainFormInstance = nullptr;
TDataTypesForm *DataTypesFormInstance = nullptr;
TDeclarationsForm *DeclarationsFormInstance = nullptr;
TFunctionsForm *FunctionsFormInstance = nullptr;
TEditorForm *EditorFormInstance = nullptr;
TGoToForm *GoToFormInstance = nullptr;
THelpForm *HelpFormInstance = nullptr;

} // namespace

bool CreateApplicationForms()
{
    MainFormInstance = new TMainForm;
    DataTypesFormInstance = new TDataTypesForm;
    DeclarationsFormInstance = new TDeclarationsForm;
    FunctionsFormInstance = new TFunctionsForm;
    EditorFormInstance = new TEditorForm;
    GoToFormInstance = new TGoToForm;
    HelpFormInstance = new THelpForm;
    return TInfra::LoadWindowLabels();
}

void DestroyApplicationForms()
{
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
    delete MainFormInstance;
    MainFormInstance = nullptr;
}

TMainForm *GetMainForm()
{
    return MainFormInstance;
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
