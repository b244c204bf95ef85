#include "ui/Forms.h"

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
TMemoEditorForm *MemoEditorFormInstance = nullptr;

} // namespace

bool CreateApplicationForms()
{
    MainFormInstance = new TMainForm;
    AboutFormInstance = new TAboutForm;
    DataTypesFormInstance = new TDataTypesForm;
    DeclarationsFormInstance = new TDeclarationsForm;
    FunctionsFormInstance = new TFunctionsForm;
    MemoEditorFormInstance = new TMemoEditorForm;
    MainFormInstance->RegisterToolWindow(QStringLiteral("miDataTypes"), DataTypesFormInstance);
    MainFormInstance->RegisterToolWindow(QStringLiteral("miDeclarations"),
                                         DeclarationsFormInstance);
    MainFormInstance->RegisterToolWindow(QStringLiteral("miSubRoutines"), FunctionsFormInstance);
    return TInfra::LoadWindowLabels();
}

void DestroyApplicationForms()
{
    delete MemoEditorFormInstance;
    MemoEditorFormInstance = nullptr;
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

TMemoEditorForm *GetMemoEditorForm()
{
    return MemoEditorFormInstance;
}
