#include "ui/Forms.h"

#include "project/DataTypes_Form.h"
#include "project/Declarations_Form.h"
#include "project/Functions_Form.h"
#include "services/Infrastructure.h"
#include "ui/Explorer_Form.h"
#include "ui/Main_Form.h"
#include "ui/Navigator_Form.h"
#include "ui/Settings_Form.h"
#include "ui/Toolbox_Form.h"

namespace {

TMainForm *MainFormInstance = nullptr;
TDataTypesForm *DataTypesFormInstance = nullptr;
TDeclarationsForm *DeclarationsFormInstance = nullptr;
TFunctionsForm *FunctionsFormInstance = nullptr;
TSettingsForm *SettingsFormInstance = nullptr;
TToolboxForm *ToolboxFormInstance = nullptr;
TExplorerForm *ExplorerFormInstance = nullptr;
TNavigatorForm *NavigatorFormInstance = nullptr;

} // namespace

bool CreateApplicationForms()
{
    MainFormInstance = new TMainForm;
    SettingsFormInstance = new TSettingsForm;
    ToolboxFormInstance = new TToolboxForm;
    DataTypesFormInstance = new TDataTypesForm;
    DeclarationsFormInstance = new TDeclarationsForm;
    FunctionsFormInstance = new TFunctionsForm;
    ExplorerFormInstance = new TExplorerForm;
    NavigatorFormInstance = new TNavigatorForm;
    return TInfra::LoadWindowLabels();
}

void DestroyApplicationForms()
{
    delete NavigatorFormInstance;
    NavigatorFormInstance = nullptr;
    delete ExplorerFormInstance;
    ExplorerFormInstance = nullptr;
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
