/*
 * Adds functions to the open project and keeps the tab in front in step with the flowchart. A
 * function is a header tab in this window and a body block on a flowchart page, joined by a
 * TUserFunction. Adding builds body, header and function in that order; switching tabs then leads
 * from the header through its function to the body and brings that into view. Without an open
 * project, adding yields null and importing reports no error.
 */
#include "ui/Functions_Form.h"

#include "lang/LangDefinition.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QTabWidget>

TFunctionsForm::TFunctionsForm(QWidget *AParent)
    : TPageControlForm(AParent, QStringLiteral("FunctionsForm"), QStringLiteral("func_"))
{
    setWindowTitle(QStringLiteral("Functions"));
    setFixedWidth(413);
    setMinimumHeight(625);
    resize(413, 625);
}

void TFunctionsForm::ResetForm()
{
    TPageControlForm::ResetForm();
    // The width is fixed, so only the height goes back to its starting value.
    resize(width(), 625);
    FPrefix = QStringLiteral("func_");
}

void TFunctionsForm::miAddClick()
{
    // Fallback position: in a page control 900 wide, x becomes (900 - 100) / 2 = 400 and y stays
    // 20; with no main window either, x stays 0.
    QPoint topLeft(0, 20);
    if (NextBodyTopLeft) {
        topLeft = NextBodyTopLeft();
    } else if (TMainForm *mainForm = GetMainForm()) {
        topLeft.setX((mainForm->PageControl()->width() - 100) / 2);
    }
    AddUserFunction(topLeft);
}

TUserFunction *TFunctionsForm::AddUserFunction(const QPoint &ABodyTopLeft)
{
    TProject *project = TProject::Instance();
    if (!project)
        return nullptr;
    show();
    TBlockTabSheet *page = project->ActivePage();
    if (!page)
        page = project->MainPage();
    if (!page)
        return nullptr;
    auto *body = new TMainBlock(page, ABodyTopLeft);
    body->show();
    auto *header = new TUserFunctionHeader(this);
    auto *function = new TUserFunction(header, body);
    activateWindow();
    SetCurrentTab(header);
    header->edtName->setFocus();
    header->NameChanged();
    if (!header->IsRed())
        header->UpdateCodeEditor();
    project->SetChanged();
    return function;
}

void TFunctionsForm::pgcTabsChange()
{
    TPageControlForm::pgcTabsChange();
    auto *header = qobject_cast<TUserFunctionHeader *>(CurrentTab());
    // AddUserFunction makes the header before the TUserFunction that joins it to its body, so a
    // tab change in between has nothing to follow.
    if (!header || !header->UserFunction())
        return;
    TMainBlock *body = header->UserFunction()->Body();
    // Visibility is asked relative to the parent: a body on a page that is not in front still
    // counts, and only one hidden itself is passed over.
    if (!body || !body->isVisibleTo(body->parentWidget()))
        return;
    if (TMainForm *mainForm = GetMainForm())
        mainForm->PageControl()->setCurrentWidget(body->Page());
    body->Page()->Box->ShowWidget(body);
    body->BringAllToFront();
}

TError TFunctionsForm::ImportTabsFromXML(const QDomElement &ANode, TImportMode AImportMode)
{
    TProject *project = TProject::Instance();
    return project ? project->ImportUserFunctionsFromXML(ANode, AImportMode) : errNone;
}

bool TFunctionsForm::IsEnabled() const
{
    return GInfra->CurrentLang()->EnabledUserFunctionHeader;
}

void TFunctionsForm::RefreshTabs()
{
    // Headers change no data type: every selector takes the same lists.
    const TInfra::TDataTypeItemsHold hold;
    for (TTabComponent *tab : Tabs()) {
        auto *header = qobject_cast<TUserFunctionHeader *>(tab);
        if (!header)
            continue;
        // A list not built yet fills its selector when it is.
        if (TVarDeclareList *locals = header->BuiltLocalVars())
            TInfra::PopulateDataTypeCombo(locals->cbType, 100);
        header->RefreshTypes();
    }
}
