// The project file: the top level of the project element in its write and read order.
#include "project/Project.h"

#include "codegen/LangDefinition.h"
#include "codegen/XMLFileReader.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "project/UserFunction.h"
#include "project/XMLProcessor.h"
#include "project/XMLValues.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"
#include "ui/Base_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QDomDocument>
#include <QTabWidget>

#include <algorithm>

namespace {

QList<TBlockTabSheet *> Pages()
{
    QList<TBlockTabSheet *> result;
    if (TMainForm *mainForm = GetMainForm()) {
        QTabWidget *pages = mainForm->PageControl();
        for (int i = 0; i < pages->count(); ++i) {
            if (auto *page = qobject_cast<TBlockTabSheet *>(pages->widget(i)))
                result.append(page);
        }
    }
    return result;
}

// The routine element of a function: its body's flowchart.
void WriteRoutine(QDomElement &ANode, TUserFunction *AFunction)
{
    QDomElement routine = ANode.ownerDocument().createElement(QStringLiteral("routine"));
    if (TMainBlock *body = AFunction->Body())
        body->ExportToXML(routine);
    ANode.appendChild(routine);
}

} // namespace

TError TProject::ExportToXMLFile(const QString &AFile)
{
    const bool changingOn = ChangingOn;
    ChangingOn = false;
    const TError result =
        TXMLProcessor::ExportToXMLFile([this](QDomElement &ARoot) { ExportToXML(ARoot); }, AFile);
    ChangingOn = changingOn;
    if (result == errNone) {
        FChanged = false;
        if (OnSaved)
            OnSaved(AFile);
    }
    return result;
}

void TProject::ExportToXML(QDomElement &ANode)
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    ANode.setAttribute(QStringLiteral("language"), lang ? lang->Name() : QString());
    ANode.setAttribute(QStringLiteral("tslnVersion"), TInfra::AppVersion());

    QDomElement pages = ANode.ownerDocument().createElement(QStringLiteral("pages"));
    ANode.appendChild(pages);
    const QList<TBlockTabSheet *> allPages = Pages();
    for (TBlockTabSheet *page : allPages)
        page->ExportToXML(pages);
    TBlockTabSheet *front = ActivePage();
    if (front && !front->IsMain())
        ANode.setAttribute(QStringLiteral("pageFront"), front->Caption());

    for (TBlockTabSheet *page : allPages)
        UpdateZOrder(page->Box->Canvas());

    // The main program first, then the others by tab index or stacking order.
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Active() && function->IsMain())
            WriteRoutine(ANode, function);
    }
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Active() && !function->IsMain())
            WriteRoutine(ANode, function);
    }
    for (TComment *comment : GetComponents<TComment>(0)) {
        if (comment->GetActive())
            comment->ExportToXML(ANode);
    }
    for (TBaseForm *form : TBaseForm::GetBaseForms())
        form->ExportToXML(ANode);
}

TError TProject::ImportFromXML(const QDomElement &ANode, TImportMode AImportMode)
{
    const QString language = ANode.attribute(QStringLiteral("language"));
    TLangDefinition *fileLang = GInfra ? GInfra->GetLangDefinition(language) : nullptr;
    if (!fileLang) {
        ImportErrorText = i18Manager->GetFormattedString(QStringLiteral("LngNoSprt"), {language});
        return errValidate;
    }
    const QString version = ANode.attribute(QStringLiteral("tslnVersion"));
    if (TInfra::CompareWithAppVersion(version) > 0)
        TInfra::ShowWarningBox(QStringLiteral("OldVerMsg"), {version});
    const TLangDefinition *current = GInfra->CurrentLang();
    if (current && current->Name().compare(fileLang->Name(), Qt::CaseInsensitive) != 0) {
        const bool plain = fileLang == GInfra->TemplateLang();
        const int answer = TInfra::ShowQuestionBox(
            plain ? QStringLiteral("ChangeLngNone") : QStringLiteral("ChangeLngAsk"),
            {fileLang->Name().trimmed(), QStringLiteral("\n")},
            TMsgFlags::YesNo | TMsgFlags::IconQuestion);
        if (answer == TMsgResult::Yes && GSettings)
            GSettings->SetCurrentLangName(fileLang->Name());
    }
    ImportPagesFromXML(ANode);
    const TError result = ImportUserFunctionsFromXML(ANode, AImportMode);
    if (result != errNone)
        return result;
    RefreshStatements();
    ImportCommentsFromXML(ANode);
    RestoreZOrder();
    for (TBaseForm *form : TBaseForm::GetBaseForms())
        form->ImportFromXML(ANode, AImportMode);
    return errNone;
}

void TProject::ImportPagesFromXML(const QDomElement &ANode)
{
    const QString pageFront = ANode.attribute(QStringLiteral("pageFront"));
    TBlockTabSheet *front = nullptr;
    const QDomElement pages = ANode.firstChildElement(QStringLiteral("pages"));
    for (QDomElement node = pages.firstChildElement(QStringLiteral("page")); !node.isNull();
         node = node.nextSiblingElement(QStringLiteral("page"))) {
        TBlockTabSheet *page = GetPage(node.attribute(QStringLiteral("name")), true);
        if (!page)
            continue;
        page->ImportFromXML(node);
        if (!front && !pageFront.isEmpty() &&
            page->Caption()
                    .remove(QLatin1Char('&'))
                    .compare(QString(pageFront).remove(QLatin1Char('&')), Qt::CaseInsensitive) == 0)
            front = page;
    }
    if (!front)
        front = MainPage();
    if (front && GetMainForm())
        GetMainForm()->PageControl()->setCurrentWidget(front);
}

TError TProject::ImportUserFunctionsFromXML(const QDomElement &ANode, TImportMode AImportMode)
{
    TError result = errNone;
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    for (QDomElement routine = ANode.firstChildElement(QStringLiteral("routine"));
         !routine.isNull() && result == errNone;
         routine = routine.nextSiblingElement(QStringLiteral("routine"))) {
        const QDomElement header = routine.firstChildElement(QStringLiteral("header"));
        if (header.isNull() && AImportMode != impAll)
            continue;
        const QDomElement blockNode = routine.firstChildElement(QStringLiteral("block"));
        TMainBlock *body = nullptr;
        if (!blockNode.isNull() && lang && lang->EnabledUserFunctionBody) {
            TBlockTabSheet *page = AImportMode == impAll
                                       ? GetPage(blockNode.attribute(QStringLiteral("tab")), true)
                                       : ActivePage();
            if (!page)
                page = MainPage();
            TBlock *created =
                TXMLProcessor::ImportFlowchartFromXML(blockNode, page, nullptr, 1, result);
            body = qobject_cast<TMainBlock *>(created);
        }
        if (body)
            new TUserFunction(nullptr, body);
    }
    return result;
}

void TProject::ImportCommentsFromXML(const QDomElement &ANode)
{
    for (QDomElement node = ANode.firstChildElement(QStringLiteral("comment")); !node.isNull();
         node = node.nextSiblingElement(QStringLiteral("comment"))) {
        TBlockTabSheet *page = GetPage(node.attribute(QStringLiteral("tab")), true);
        if (!page)
            page = MainPage();
        auto *comment = TComment::CreateDefault(page);
        comment->ImportFromXML(node, impAll);
        // Files keep positions relative to the scrolled view.
        comment->move(comment->pos() + page->Box->ScrollPos());
    }
}

void TProject::UpdateZOrder(QWidget *AParent)
{
    if (!AParent)
        return;
    int order = 0;
    for (QObject *child : AParent->children()) {
        if (auto *control = dynamic_cast<IWinControl *>(child))
            control->SetZOrder(order++);
    }
}

void TProject::RestoreZOrder()
{
    QList<IWinControl *> controls;
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Body())
            controls.append(function->Body());
    }
    for (TComment *comment : GetComponents<TComment>())
        controls.append(comment);
    std::stable_sort(controls.begin(), controls.end(), [](IWinControl *a, IWinControl *b) {
        return a->GetZOrder() < b->GetZOrder();
    });
    for (IWinControl *control : controls)
        control->BringAllToFront();
}
