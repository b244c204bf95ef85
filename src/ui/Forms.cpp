#include "ui/Forms.h"

#include "services/Infrastructure.h"
#include "ui/Main_Form.h"

namespace {

TMainForm *MainFormInstance = nullptr;

} // namespace

bool CreateApplicationForms()
{
    MainFormInstance = new TMainForm;
    return TInfra::LoadWindowLabels();
}

void DestroyApplicationForms()
{
    delete MainFormInstance;
    MainFormInstance = nullptr;
}

TMainForm *GetMainForm()
{
    return MainFormInstance;
}
