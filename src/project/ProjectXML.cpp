// The project file: the top level of the project element in its write and read order.
#include "project/Project.h"

#include "lang/LangDefinition.h"
#include "lang/XMLFileReader.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareList.h"
#include "project/TabHost.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "flowchart/XMLProcessor.h"
#include "lang/XMLValues.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"
#include "services/Base_Form.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QHash>
#include <QSet>
#include <QTabWidget>

#include <algorithm>
#include <climits>

namespace {

// Each new control asks for its layout and more by posted events, and posting one looks
// through every event still waiting: handing them out after every few items read keeps that
// list short (a thousand functions would otherwise wait behind tens of thousands of events).
void HandOutPostedEvents(int &ARead)
{
    // Counts items met, not items imported: the callers call this before they skip an unselected
    // one. Starting from 0, events go out at the 32nd item, the 64th and so on.
    if (++ARead % 32 == 0)
        QCoreApplication::sendPostedEvents();
}

QList<TBlockTabSheet *> Pages()
{
    QList<TBlockTabSheet *> result;
    if (QTabWidget *pages = TProject::PageControl()) {
        for (int i = 0; i < pages->count(); ++i) {
            if (auto *page = qobject_cast<TBlockTabSheet *>(pages->widget(i)))
                result.append(page);
        }
    }
    return result;
}

// Names are matched without regard to case, whatever the current language says about it.
bool ContainsName(const QStringList &AList, const QString &AName)
{
    return AList.contains(AName, Qt::CaseInsensitive);
}

} // namespace

TError TProject::ExportToXMLFile(const QString &AFile)
{
    if (OnSaving)
        OnSaving(AFile);
    const bool changingOn = ChangingOn;
    ChangingOn = false;
    const TError result =
        TXMLProcessor::ExportToXMLFile([this](QDomElement &ARoot) { ExportToXML(ARoot); }, AFile);
    ChangingOn = changingOn;
    if (result == errNone) {
        FChanged = false;
        if (OnSaved)
            OnSaved(AFile);
    } else if (OnSaving && OnSaveFailed) {
        OnSaveFailed();
    }
    return result;
}

void TProject::ExportToXML(QDomElement &ANode, bool AWithWindows)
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

    if (FGlobalVars)
        FGlobalVars->ExportToXML(ANode);
    if (FGlobalConsts)
        FGlobalConsts->ExportToXML(ANode);

    for (TBlockTabSheet *page : allPages)
        UpdateZOrder(page->Box->Canvas());

    // The main program first, then functions and data types by tab index and comments by
    // stacking order.
    for (IXMLable *item : GetComponents<IXMLable>(0)) {
        if (item->GetActive())
            item->ExportToXML(ANode);
    }
    if (!AWithWindows)
        return;
    for (TBaseForm *form : TBaseForm::GetBaseForms())
        form->ExportToXML(ANode);
}

namespace {

// The largest object id stored anywhere below ANode; -1 when none. The walk goes through the
// tree without recursion, so that no nesting can exhaust the stack; ids out of range are left
// to the reader of their element, which refuses them.
int LargestStoredId(const QDomElement &ANode)
{
    const QString names[] = {QStringLiteral("hash"), QStringLiteral("bstmnt_hash")};
    int largest = -1;
    QDomElement element = ANode;
    const auto take = [&largest](QStringView AValue) {
        bool ok = false;
        const int id = AValue.toInt(&ok);
        if (ok && id <= XMLValues::MaxObjectId)
            largest = qMax(largest, id);
    };
    while (!element.isNull()) {
        // A block element kept compact holds the ids of everything inside it.
        const bool deferred =
            VisitDeferredAttributes(element, [&](QStringView AName, QStringView AValue) {
                if (AName == names[0] || AName == names[1])
                    take(AValue);
            });
        if (!deferred) {
            for (const QString &name : names)
                take(element.attribute(name));
        }
        // Depth first: the first child, else the next sibling of the nearest ancestor below ANode.
        QDomElement next = element.firstChildElement();
        while (next.isNull() && element != ANode) {
            next = element.nextSiblingElement();
            if (next.isNull())
                element = element.parentNode().toElement();
            if (element == ANode)
                break;
        }
        element = next;
    }
    return largest;
}

} // namespace

TError TProject::ImportFromXML(const QDomElement &ANode, TImportMode AImportMode, bool AWithWindows)
{
    // Any other document (a language definition, an unrelated file) is no project.
    if (ANode.tagName() != QLatin1String("project")) {
        ImportErrorText = i18Manager->GetFormattedString(QStringLiteral("RootNotProject"),
                                                         {CutShort(ANode.tagName())});
        return errValidate;
    }
    // A language that is not loaded ends the read before anything else is looked at.
    const QString language = ANode.attribute(QStringLiteral("language"));
    TLangDefinition *fileLang = GInfra ? GInfra->GetLangDefinition(language) : nullptr;
    if (!fileLang) {
        ImportErrorText =
            i18Manager->GetFormattedString(QStringLiteral("LngNoSprt"), {CutShort(language)});
        return errValidate;
    }
    // Objects that the file does not number (edits, fresh branches) take ids above every stored
    // one, so each stored id is free when its object asks for it again.
    const int largestId = LargestStoredId(ANode);
    // Every statement is checked once, when the whole file is read (the batch's end refreshes
    // the statements; this outlives it).
    const TStatement::TDeferredChecks checks;
    const ITabHost::TBatch batch;
    if (largestId >= FNextObjectId)
        FNextObjectId = largestId + 1;
    const QString version = ANode.attribute(QStringLiteral("tslnVersion"));
    if (TInfra::CompareWithAppVersion(version) > 0)
        TInfra::ShowWarningBox(QStringLiteral("OldVerMsg"), {CutShort(version)});
    const TLangDefinition *current = GInfra->CurrentLang();
    if (current && current->Name().compare(fileLang->Name(), Qt::CaseInsensitive) != 0) {
        const bool plain = fileLang == GInfra->TemplateLang();
        const int answer = TInfra::ShowQuestionBox(
            plain ? QStringLiteral("ChangeLngNone") : QStringLiteral("ChangeLngAsk"),
            {fileLang->Name().trimmed(), QStringLiteral("\n")},
            TMsgFlags::YesNo | TMsgFlags::IconQuestion);
        if (answer == TMsgResult::Yes && GSettings) {
            GSettings->SetCurrentLangName(fileLang->Name());
            // The lists the new language enables take the file's declarations.
            SetGlobalDeclarations(DeclarationsHost());
            PopulateDataTypeSets();
        }
    }
    // Constants first: variable sizes and data types may use them.
    if (FGlobalConsts)
        FGlobalConsts->ImportFromXML(ANode, impAll);
    ImportUserDataTypesFromXML(ANode, impAll);
    ImportPagesFromXML(ANode);
    const TError result = ImportUserFunctionsFromXML(ANode, AImportMode);
    if (result != errNone)
        return result;
    if (FGlobalVars)
        FGlobalVars->ImportFromXML(ANode, impAll);
    PopulateDataTypeCombos();
    RefreshSizeEdits();
    RefreshStatements();
    LayOutUnplacedFlowcharts();
    ImportCommentsFromXML(ANode);
    RestoreZOrder();
    if (!AWithWindows)
        return errNone;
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
    if (front && PageControl())
        PageControl()->setCurrentWidget(front);
}

TError TProject::ImportUserFunctionsFromXML(const QDomElement &ANode, TImportMode AImportMode)
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (!lang)
        return errNone;
    const bool selecting = AImportMode != impAll;
    QStringList selection;
    if (selecting) {
        selection = GetSelectList(ANode, QStringLiteral("ImportFunc"), QStringLiteral("routine"),
                                  QStringLiteral("header"));
        if (selection.isEmpty())
            return errNone;
    }
    ITabHost *functionsForm = FunctionsHost();
    // Reading functions changes no data type: their selectors share the lists of types.
    const TInfra::TDataTypeItemsHold hold;
    TError result = errNone;
    TUserFunction *last = nullptr;
    int read = 0;
    for (QDomElement routine = ANode.firstChildElement(QStringLiteral("routine"));
         !routine.isNull() && result == errNone;
         routine = routine.nextSiblingElement(QStringLiteral("routine"))) {
        HandOutPostedEvents(read);
        const QDomElement headerNode = routine.firstChildElement(QStringLiteral("header"));
        TUserFunctionHeader *header = nullptr;
        if (!headerNode.isNull()) {
            if (selecting && !ContainsName(selection, headerNode.attribute(QStringLiteral("name"))))
                continue;
            if (lang->EnabledUserFunctionHeader && functionsForm) {
                header = new TUserFunctionHeader(functionsForm);
                try {
                    header->ImportFromXML(headerNode, AImportMode);
                } catch (...) {
                    // No header stays without its function.
                    delete header;
                    throw;
                }
            }
        } else if (selecting) {
            continue;
        }
        const QDomElement blockNode = routine.firstChildElement(QStringLiteral("block"));
        TMainBlock *body = nullptr;
        if (!blockNode.isNull() && lang->EnabledUserFunctionBody) {
            TBlockTabSheet *page = AImportMode == impAll
                                       ? GetPage(blockNode.attribute(QStringLiteral("tab")), true)
                                       : ActivePage();
            if (!page)
                page = MainPage();
            TBlock *created = nullptr;
            try {
                created =
                    TXMLProcessor::ImportFlowchartFromXML(blockNode, page, nullptr, 1, result);
            } catch (...) {
                delete header;
                throw;
            }
            body = qobject_cast<TMainBlock *>(created);
        }
        if (body)
            last = new TUserFunction(header, body);
        else
            delete header;
    }
    if (last && last->Body()) {
        TMainBlock *body = last->Body();
        if (AImportMode == impSelectPopup) {
            const QPoint point = PagePopupPoint ? PagePopupPoint() : QPoint(-1, -1);
            if (point.x() >= 0 && point.y() >= 0 && body->parentWidget()) {
                body->move(body->parentWidget()->mapFromGlobal(point));
                if (body->isVisible())
                    body->Page()->Box->SetScrollBars();
            }
        } else if (AImportMode == impSelectTab && body->isVisible()) {
            body->Page()->Box->ShowWidget(body);
        }
    }
    if (last && last->Header() && functionsForm)
        functionsForm->SetCurrentTab(last->Header());
    return result;
}

TError TProject::ImportUserDataTypesFromXML(const QDomElement &ANode, TImportMode AImportMode)
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    ITabHost *dataTypesForm = DataTypesHost();
    if (lang && lang->EnabledUserDataTypes && dataTypesForm) {
        const bool selecting = AImportMode != impAll;
        QStringList selection;
        if (selecting) {
            selection =
                GetSelectList(ANode, QStringLiteral("ImportType"), QStringLiteral("datatype"));
            if (selection.isEmpty())
                return errNone;
        }
        TUserDataType *last = nullptr;
        int read = 0;
        for (QDomElement node = ANode.firstChildElement(QStringLiteral("datatype")); !node.isNull();
             node = node.nextSiblingElement(QStringLiteral("datatype"))) {
            HandOutPostedEvents(read);
            if (selecting && !ContainsName(selection, node.attribute(QStringLiteral("name"))))
                continue;
            auto *dataType = new TUserDataType(dataTypesForm);
            dataType->ImportFromXML(node, AImportMode);
            last = dataType;
        }
        if (last)
            dataTypesForm->SetCurrentTab(last);
    }
    if (FGlobalVars)
        TInfra::PopulateDataTypeCombo(FGlobalVars->cbType, 100);
    PopulateDataTypeSets();
    for (TUserDataType *dataType : GetUserDataTypes()) {
        dataType->RefreshSizeEdits();
        dataType->RefreshFontColor();
    }
    return errNone;
}

QStringList TProject::GetSelectList(const QDomElement &ANode, const QString &ACaptionKey,
                                    const QString &ATag, const QString &AChildTag)
{
    QStringList result;
    for (QDomElement node = ANode.firstChildElement(ATag); !node.isNull();
         node = node.nextSiblingElement(ATag)) {
        const QDomElement item = AChildTag.isEmpty() ? node : node.firstChildElement(AChildTag);
        if (!item.isNull())
            result.append(item.attribute(QStringLiteral("name")));
    }
    if (result.size() > 1 && ChooseImport && !ChooseImport(ACaptionKey, result))
        result.clear();
    return result;
}

void TProject::LayOutUnplacedFlowcharts()
{
    QList<TMainBlock *> unplaced;
    for (TUserFunction *function : GetUserFunctions()) {
        TMainBlock *body = function->Body();
        if (!body || !body->NeedsLayout())
            continue;
        // As the export's relayout does: every group sized around its branches, inside out.
        body->RelayoutAll();
        if (!body->HasStoredGeometry())
            unplaced.append(body);
    }
    // Flowcharts without a stored place go side by side, right of those that have one.
    for (TMainBlock *body : unplaced) {
        TBlockTabSheet *page = body->Page();
        int left = page->Box->ScrollPos().x() + 10;
        for (TUserFunction *function : GetUserFunctions()) {
            const TMainBlock *other = function->Body();
            // Those placed already count; the ones still waiting do not.
            if (other && other != body && other->Page() == page && other->HasStoredGeometry())
                left = qMax(left, other->geometry().right() + 21);
        }
        body->move(left, body->y());
        body->SetStoredGeometry(true);
        body->KeepReachable();
    }
}

void TProject::ImportCommentsFromXML(const QDomElement &ANode)
{
    int read = 0;
    QDomElement next;
    for (QDomElement node = ANode.firstChildElement(QStringLiteral("comment")); !node.isNull();
         node = next) {
        next = node.nextSiblingElement(QStringLiteral("comment"));
        HandOutPostedEvents(read);
        // Kept compact by the file reader: read through its events.
        const TXMLNode element(node);
        TBlockTabSheet *page = GetPage(element.attribute(QStringLiteral("tab")), true);
        if (!page)
            page = MainPage();
        auto *comment = TComment::CreateDefault(page);
        comment->ImportFromXML(element, nullptr);
        // Files keep positions relative to the scrolled view.
        comment->move(comment->pos() + page->Box->ScrollPos());
        // A placeholder is read once: taken out of the document it is freed, as blocks are.
        if (element.IsPlaceholder())
            node.parentNode().removeChild(node);
    }
}

void TProject::UpdateZOrder(QWidget *AParent)
{
    if (!AParent)
        return;
    // Qt keeps sibling widgets in stacking order, the lowest first, so the position among the
    // children gives the number. Other children are passed over without leaving a gap: control,
    // plain widget, control gives 0 and 1.
    int order = 0;
    for (QObject *child : AParent->children()) {
        if (auto *control = dynamic_cast<IWinControl *>(child))
            control->SetZOrder(order++);
    }
}

namespace {

// How many of AWidgets, listed bottom to top, are already stacked so on their parents.
qsizetype ZOrderStackedPrefix(const QList<QWidget *> &AWidgets)
{
    // Per parent: the place of each child, the controls' order, and the last child that is not
    // one of them.
    struct TParentOrder
    {
        QHash<const QObject *, qsizetype> Places;
        qsizetype LastOther = -1;
        qsizetype LastPlace = -1;
    };
    QHash<const QWidget *, TParentOrder> parents;
    for (const QWidget *widget : AWidgets) {
        const QWidget *parent = widget->parentWidget();
        if (!parent || parents.contains(parent))
            continue;
        TParentOrder &order = parents[parent];
        const QObjectList &children = parent->children();
        for (qsizetype i = 0; i < children.size(); ++i)
            order.Places.insert(children[i], i);
    }
    QSet<const QWidget *> listed(AWidgets.cbegin(), AWidgets.cend());
    for (auto it = parents.begin(); it != parents.end(); ++it) {
        const QObjectList &children = it.key()->children();
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            const auto *child = qobject_cast<const QWidget *>(children[i]);
            if (!child || !listed.contains(child)) {
                it->LastOther = i;
                break;
            }
        }
    }
    // A control may stay where it is while every control before it in the order does, it lies
    // above every other child of its parent, and above the control before it on that parent.
    // A control raised lifts every one after it, so the first that must move ends the prefix.
    for (qsizetype k = 0; k < AWidgets.size(); ++k) {
        const QWidget *parent = AWidgets[k]->parentWidget();
        if (!parent)
            return k;
        TParentOrder &order = parents[parent];
        const qsizetype place = order.Places.value(AWidgets[k], -1);
        if (place <= order.LastOther || place <= order.LastPlace)
            return k;
        order.LastPlace = place;
    }
    return AWidgets.size();
}

} // namespace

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
    // Each control alone: a body bringing its comments along would lift those stored behind it.
    // Raising them in order leaves on each page the other children as they were, then the
    // controls in order; those already so stacked are not raised, since each raise goes through
    // every child of the page.
    QList<QWidget *> widgets;
    for (IWinControl *control : controls) {
        if (auto *widget = dynamic_cast<QWidget *>(control))
            widgets.append(widget);
    }
    for (QWidget *widget : widgets.mid(ZOrderStackedPrefix(widgets)))
        widget->raise();
}
