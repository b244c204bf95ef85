/*
 * The window that holds the project's global variable and constant lists side by side. It builds
 * an empty host area with a horizontal layout, and asks the project for the lists anew each time
 * it fits its width or sets the focus, so it keeps no pointers to them.
 */
#include "project/Declarations_Form.h"

#include "codegen/LangDefinition.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "services/Infrastructure.h"

#include <QHBoxLayout>

TDeclarationsForm::TDeclarationsForm(QWidget *AParent)
    : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("DeclarationsForm"));
    setWindowTitle(QStringLiteral("Global Declarations"));
    setMinimumHeight(323);
    resize(610, 323);
    FHost = new QWidget(this);
    FHost->setObjectName(QStringLiteral("ListHost"));
    FHostLayout = new QHBoxLayout(FHost);
    FHostLayout->setContentsMargins(2, 2, 2, 2);
    setCentralWidget(FHost);
}

void TDeclarationsForm::ResetForm()
{
    TBaseForm::ResetForm();
    resize(610, 323);
}

bool TDeclarationsForm::IsEnabled() const
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    return lang->EnabledVars || lang->EnabledConsts;
}

// Variables come before constants, which decides where showEvent puts the focus. The result is
// empty without a project.
QList<TDeclareList *> TDeclarationsForm::Lists() const
{
    QList<TDeclareList *> result;
    if (TProject *project = TProject::Instance()) {
        if (project->GlobalVars())
            result.append(project->GlobalVars());
        if (project->GlobalConsts())
            result.append(project->GlobalConsts());
    }
    return result;
}

void TDeclarationsForm::UpdateMinimumWidth()
{
    const QList<TDeclareList *> lists = Lists();
    if (lists.isEmpty()) {
        setMinimumWidth(0);
        return;
    }
    // The left margin is counted for both sides. Lists of 200 and 250 with margins of 4 give 16 +
    // 208 + 258 = 482.
    int width = 16;
    for (TDeclareList *list : lists)
        width += list->sgList->GetMinWidth() + 2 * list->contentsMargins().left();
    setMinimumWidth(width);
}

void TDeclarationsForm::showEvent(QShowEvent *AEvent)
{
    TBaseForm::showEvent(AEvent);
    const QList<TDeclareList *> lists = Lists();
    if (!lists.isEmpty())
        lists.first()->SetDefaultFocus();
}
