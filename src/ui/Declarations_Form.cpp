/*
 * Holds the project's global variable and constant lists in one window and saves its place and
 * size. The project builds the lists inside FHost; this class doesn't keep them but asks the
 * project for them through Lists at each use. Import and export share the "var_win_" attributes:
 * the size is written in every case, the position and the minimized state only for a visible
 * window. Showing the window applies the stored widths of the lists and sets the focus.
 */
#include "ui/Declarations_Form.h"

#include "lang/LangDefinition.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "lang/XMLValues.h"
#include "services/Infrastructure.h"
#include "services/WindowGeometry.h"

#include <QDomElement>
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

TError TDeclarationsForm::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    const int windowHeight = XMLValues::RequiredInt(ANode, QStringLiteral("var_win_h"));
    const int windowWidth = XMLValues::RequiredInt(ANode, QStringLiteral("var_win_w"));
    // The size is taken over even when the window stays hidden, so it has its saved size when
    // opened later.
    resize(
        FitWindowRect(x(), y(), windowWidth, windowHeight, AvailableScreenArea(x(), y())).size());
    // A hidden window is saved without a position, so x and y are asked for only past this test. A
    // language with neither variables nor constants keeps the window closed whatever the file
    // says.
    if (!XMLValues::OptionalBool(ANode, QStringLiteral("var_win_show"), false) || !IsEnabled())
        return errNone;
    const int left = XMLValues::RequiredInt(ANode, QStringLiteral("var_win_x"));
    const int top = XMLValues::RequiredInt(ANode, QStringLiteral("var_win_y"));
    MoveFitted(this, left, top);
    if (XMLValues::OptionalBool(ANode, QStringLiteral("var_win_min"), false))
        showMinimized();
    else
        show();
    return errNone;
}

void TDeclarationsForm::ExportToXML(QDomElement &ANode)
{
    ANode.setAttribute(QStringLiteral("var_win_h"), height());
    ANode.setAttribute(QStringLiteral("var_win_w"), width());
    // Leaving var_win_show out is enough to keep the window closed on import, where it defaults to
    // false.
    if (!isVisible())
        return;
    ANode.setAttribute(QStringLiteral("var_win_show"), XMLValues::BoolText(true));
    ANode.setAttribute(QStringLiteral("var_win_x"), x());
    ANode.setAttribute(QStringLiteral("var_win_y"), y());
    if (isMinimized())
        ANode.setAttribute(QStringLiteral("var_win_min"), XMLValues::BoolText(true));
}

bool TDeclarationsForm::IsEnabled() const
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    return lang->EnabledVars || lang->EnabledConsts;
}

QList<TDeclareList *> TDeclarationsForm::Lists() const
{
    QList<TDeclareList *> result;
    // Variables come before constants, which also makes the variable list the one to get the focus
    // in showEvent. Without a project the result is empty.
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
    // The lists stand side by side, so their minimum widths add up: two lists of 280 and 290 give
    // 16 + 280 + 290 = 586.
    int width = 16;
    for (TDeclareList *list : lists)
        width += list->MinimumListWidth();
    setMinimumWidth(width);
}

void TDeclarationsForm::showEvent(QShowEvent *AEvent)
{
    TBaseForm::showEvent(AEvent);
    const QList<TDeclareList *> lists = Lists();
    // The widths read from the file, now that the window has its size.
    for (TDeclareList *list : lists)
        list->ApplyStoredWidth();
    if (!lists.isEmpty())
        lists.first()->SetDefaultFocus();
}
