/*
 * Keeps the one open project: its components, global declarations, object ids and changed flag,
 * and answers questions about them for the windows and code generation. GetInstance builds the
 * project on demand and installs the callbacks through which blocks reach its variables and
 * functions, while Instance only looks and may give null. Components join through AddComponent and
 * leave through their destroyed signal, and queries such as GetUserFunctions filter and sort that
 * list afresh. ChangingOn gates the changed flag and its callbacks. A statement refresh asked for
 * during a tab batch waits for FinishBatch.
 */
#include "project/Project.h"

#include "lang/LangDefinition.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Statement.h"
#include "flowchart/Comment.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Return_Block.h"
#include "project/DeclareChecks.h"
#include "project/DeclarationsHost.h"
#include "project/DeclareList.h"
#include "project/SizeEdit.h"
#include "project/TabHost.h"
#include "project/TabStrip.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Base_Form.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QSplitter>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

#include <algorithm>

namespace {

// Set by GetInstance and cleared by the destructor, so no stale pointer remains however the
// project is deleted.
TProject *ProjectInstance = nullptr;

// Works on a copy, so that "&Main" and "Main" compare as equal while the caption itself keeps its
// ampersand.
QString WithoutAccelerators(const QString &ACaption)
{
    QString result = ACaption;
    return result.remove(QLatin1Char('&'));
}

// The local variables of the function whose body holds ABlock; none in the main program.
TVarDeclareList *LocalVarsOf(const TBlock *ABlock)
{
    // A block without a top parent stands for itself, so a body passed in directly is found too.
    const TBlock *top = ABlock ? ABlock->TopParentBlock() : nullptr;
    const auto *body = qobject_cast<const TMainBlock *>(top ? top : ABlock);
    TUserFunctionHeader *header =
        body && body->UserFunction ? body->UserFunction->Header() : nullptr;
    return header ? header->BuiltLocalVars() : nullptr;
}

// The for block's loop variables come from the global and then the local variables.
void ConnectLoopVariables()
{
    // The project is looked up at each call and not captured, because the callback stays installed
    // after the project that set it has closed.
    TForDoBlock::IsValidLoopVar = [](const TForDoBlock *ABlock, const QString &AText) {
        TProject *project = TProject::Instance();
        if (!project)
            return false;
        if (TVarDeclareList *vars = project->GlobalVars(); vars && vars->IsValidLoopVar(AText))
            return true;
        TVarDeclareList *locals = LocalVarsOf(ABlock);
        return locals && locals->IsValidLoopVar(AText);
    };
    TForDoBlock::LoopVarList = [](const TForDoBlock *ABlock) {
        QStringList result;
        TProject *project = TProject::Instance();
        if (!project)
            return result;
        if (TVarDeclareList *vars = project->GlobalVars())
            vars->FillForList(result);
        if (TVarDeclareList *locals = LocalVarsOf(ABlock))
            locals->FillForList(result);
        return result;
    };
}

// What code generation reads of the function a body belongs to.
void ConnectFunctionBodies()
{
    TMainBlock::BodyName = [](const TMainBlock *ABody) {
        TUserFunctionHeader *header = ABody->UserFunction ? ABody->UserFunction->Header() : nullptr;
        return header ? header->GetName() : QString();
    };
    TMainBlock::BodyVariables = [](const TMainBlock *ABody) { return LocalVarsOf(ABody); };
    // The label above a function body: its one-line description, with the description text when
    // the header asks for it in the flowchart.
    TMainBlock::HeaderLabelText = [](const TUserFunction *AFunction) {
        TUserFunctionHeader *header = AFunction->Header();
        // The hook is tested together with the header, so a language without one gives an empty
        // label.
        const auto &description = GInfra->CurrentHook(&TLangHooks::GetUserFuncDesc);
        if (!header || !description)
            return QString();
        return description(header, false, header->IncludesDescInFlow());
    };
    // Names the function only if it is active and has a return type; otherwise the block gets an
    // empty string.
    TReturnBlock::ReturningFunction = [](const TReturnBlock *ABlock) {
        const auto *body = qobject_cast<const TMainBlock *>(ABlock->TopParentBlock());
        TUserFunction *function = body ? body->UserFunction : nullptr;
        TUserFunctionHeader *header = function && function->Active() ? function->Header() : nullptr;
        return header && header->HasReturnType() ? header->GetName() : QString();
    };
}

} // namespace

int ComponentCompareValue(QObject *AComponent, int ACompareType)
{
    if (auto *comparable = dynamic_cast<IGenericComparable *>(AComponent))
        return comparable->GetCompareValue(ACompareType);
    // An object that cannot be compared gets -1, which lies below the index of any tab.
    return -1;
}

TProject *TProject::GetInstance()
{
    if (!ProjectInstance) {
        // The pointer is stored before the setup, so code that calls Instance or GetInstance
        // meanwhile gets this project and not null or a second one.
        ProjectInstance = new TProject;
        SetCurrent(ProjectInstance);
        // Must come before PopulateDataTypeSets, which reads the type names from the combo of the
        // global variables and stops early without that list.
        ProjectInstance->SetGlobalDeclarations(DeclarationsHost());
        ProjectInstance->PopulateDataTypeSets();
        ConnectLoopVariables();
        ConnectFunctionBodies();
    }
    return ProjectInstance;
}

TProject *TProject::Instance()
{
    return ProjectInstance;
}

void TProject::Close()
{
    // The destructor clears the pointer; with no project open this deletes null and does nothing.
    delete ProjectInstance;
}

TProject::TProject() = default;

TProject::~TProject()
{
    // With this off, edits set off by the teardown neither mark the project changed nor reach the
    // edit callbacks.
    ChangingOn = false;
    FClosing = true;
    // Held to the end of the body, past the point where ProjectInstance and Current are cleared,
    // so whatever runs at its end no longer reaches this project through them.
    const ITabHost::TBatch batch;
    // Components leave the list as they are destroyed, so free them from a copy; a component may
    // free others (a function body frees the comments pinned to its blocks).
    QList<QPointer<QObject>> components;
    for (QObject *component : FComponentList)
        components.append(component);
    // The tabs leave their windows at once: each freed on its own would bring another to front.
    for (TBaseForm *form : TBaseForm::GetBaseForms()) {
        if (auto *tabs = dynamic_cast<ITabHost *>(form))
            tabs->TakeTabsOf(FComponentList);
    }
    // A QPointer turns null when its object dies, so a component already freed along with an
    // earlier one is not deleted twice.
    for (const QPointer<QObject> &component : components)
        delete component.data();
    FComponentList.clear();
    FComponentSet.clear();
    FComments.clear();
    // When both lists exist the splitter is their parent widget, so they go first and it is empty
    // when its turn comes.
    delete FGlobalConsts.data();
    delete FGlobalVars.data();
    delete FDeclSplitter.data();
    // A project that is not the registered one must leave the pointers of the one in use alone.
    if (ProjectInstance == this)
        ProjectInstance = nullptr;
    if (Current() == this)
        SetCurrent(nullptr);
}

// The member hides the free function of the same name; without the leading colons the call would
// look for the member.
void TProject::UpdateCodeEditor()
{
    ::UpdateCodeEditor(nullptr);
}

QTabWidget *TProject::PageControl()
{
    // The callback may be unset, so callers have to expect null.
    return MainPages ? MainPages() : nullptr;
}

QList<TComment *> TProject::CommentList() const
{
    return GetComponents<TComment>();
}

void TProject::DeleteFunctionsOnPage(const TBlockTabSheet *APage)
{
    // The loop runs over a list of its own, so the deletions, which shrink FComponentList through
    // ForgetComponent, do not disturb it.
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Body() && function->Body()->Page() == APage)
            delete function;
    }
}

void TProject::AddComponent(QObject *AComponent)
{
    // A component may be listed once only: ForgetComponent takes out a single entry, and a second
    // one would outlive the object.
    if (!AComponent || FComponentSet.contains(AComponent))
        return;
    FComponentList.append(AComponent);
    // The set mirrors the list: it answers membership quickly, while the list keeps the order of
    // arrival.
    FComponentSet.insert(AComponent);
    if (qobject_cast<TComment *>(AComponent))
        FComments.append(AComponent);
    connect(AComponent, &QObject::destroyed, this,
            [this](QObject *AObject) { ForgetComponent(AObject); });
}

// Runs from the destroyed signal, when the derived parts of the object are already gone. The
// pointer serves as a key only, and since a cast to TComment would fail by now, FComments is
// searched without one.
void TProject::ForgetComponent(QObject *AComponent)
{
    if (!FComponentSet.remove(AComponent))
        return;
    FComponentList.removeOne(AComponent);
    FComments.removeOne(AComponent);
}

QList<QObject *> TProject::Components() const
{
    return FComponentList;
}

QList<TUserFunction *> TProject::GetUserFunctions() const
{
    QList<TUserFunction *> result = GetComponents<TUserFunction>();
    // By header tab index; functions without header (the main program) after all others. The
    // indices from one pass over the tabs: asking each header for its own searches them.
    QHash<const QWidget *, int> tabIndex;
    // Without a window for functions the map stays empty, and each header falls back on the
    // compare value below.
    if (const ITabHost *form = FunctionsHost()) {
        const TTabStrip *tabs = form->TabStrip();
        for (int i = 0; i < tabs->count(); ++i)
            tabIndex.insert(tabs->widget(i), i);
    }
    const auto index = [&tabIndex](TUserFunction *AFunction) {
        // Headers on tabs 2 and 0 and a function without header get the keys 2, 0 and INT_MAX, so
        // the order is tab 0, tab 2, then the one without header.
        if (!AFunction->Header())
            return INT_MAX;
        const auto found = tabIndex.constFind(AFunction->Header());
        return found != tabIndex.constEnd() ? *found : AFunction->GetCompareValue(0);
    };
    // Functions with equal keys, such as two without header, keep the order in which GetComponents
    // gave them.
    std::stable_sort(result.begin(), result.end(),
                     [&index](TUserFunction *a, TUserFunction *b) { return index(a) < index(b); });
    return result;
}

QList<TUserDataType *> TProject::GetUserDataTypes() const
{
    // Without the window there are no tabs to read, and the order is left to GetComponents.
    const ITabHost *form = DataTypesHost();
    if (!form)
        return GetComponents<TUserDataType>(0);
    // The tab indices from one pass over the tabs: asking each type for its own searches them.
    QHash<const QWidget *, int> tabIndex;
    const TTabStrip *tabs = form->TabStrip();
    for (int i = 0; i < tabs->count(); ++i)
        tabIndex.insert(tabs->widget(i), i);
    QList<TUserDataType *> result = GetComponents<TUserDataType>();
    std::stable_sort(result.begin(), result.end(), [&tabIndex](TUserDataType *a, TUserDataType *b) {
        // A type that is on no tab gets -1 and comes before the one on tab 0.
        return tabIndex.value(a, -1) < tabIndex.value(b, -1);
    });
    return result;
}

// Returns the first match in the order of GetUserFunctions. A blank name gives null without a
// search.
TUserFunction *TProject::GetUserFunction(const QString &AName) const
{
    const QString name = AName.trimmed();
    if (name.isEmpty())
        return nullptr;
    for (TUserFunction *function : GetUserFunctions()) {
        if (TInfra::SameStrings(function->GetName(), name))
            return function;
    }
    return nullptr;
}

TUserDataType *TProject::GetUserDataType(const QString &AName) const
{
    const QString name = AName.trimmed();
    if (name.isEmpty())
        return nullptr;
    for (TUserDataType *dataType : GetUserDataTypes()) {
        if (TInfra::SameStrings(dataType->GetName(), name))
            return dataType;
    }
    return nullptr;
}

TVarDeclareList *TProject::GlobalVars() const
{
    return FGlobalVars;
}

TConstDeclareList *TProject::GlobalConsts() const
{
    return FGlobalConsts;
}

// Inactive functions are passed over. The result is null if no active main function exists, or if
// it has no body.
TMainBlock *TProject::GetMainBlock() const
{
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Active() && function->IsMain())
            return function->Body();
    }
    return nullptr;
}

// Ties an object to an id, if possible to AId. That id is usable if it is not -1 and nobody holds
// it; otherwise a known object keeps its id and a new one takes the counter. With the counter at
// 5, a new object asking for 9 gets 9 and the counter goes to 10; the next new object asking for 9
// gets 10, and the counter goes to 11.
int TProject::Register(QObject *AObject, int AId)
{
    if (!AObject)
        return -1;
    const bool usable = AId != -1 && !FObjectIds.contains(AId);
    const auto registered = FIdsOfObjects.constFind(AObject);
    int result;
    if (registered != FIdsOfObjects.constEnd()) {
        result = *registered;
        if (usable) {
            // The old id is dropped first, or FindObject would find the object under two ids. The
            // two maps must stay the inverse of each other.
            FObjectIds.remove(result);
            FObjectIds.insert(AId, AObject);
            FIdsOfObjects.insert(AObject, AId);
        }
    } else if (usable) {
        // On this path the result is still unset; it receives AId in the last step.
        FObjectIds.insert(AId, AObject);
        FIdsOfObjects.insert(AObject, AId);
    } else {
        result = FNextObjectId++;
        FObjectIds.insert(result, AObject);
        FIdsOfObjects.insert(AObject, result);
        return result;
    }
    if (usable) {
        // Keeps the counter above the id just given, as it would otherwise reach that number later
        // and hand it out again.
        if (FNextObjectId <= AId)
            FNextObjectId = AId + 1;
        result = AId;
    }
    return result;
}

// ForgetComponent leaves the id maps alone, so an entry stays until this is called. An
// unregistered object is ignored.
void TProject::UnRegister(QObject *AObject)
{
    const auto registered = FIdsOfObjects.find(AObject);
    if (registered == FIdsOfObjects.end())
        return;
    // The id is read through the iterator, so this has to happen before the erase makes the
    // iterator invalid.
    FObjectIds.remove(*registered);
    FIdsOfObjects.erase(registered);
}

QObject *TProject::FindObject(int AId) const
{
    return FObjectIds.value(AId, nullptr);
}

// Finds a page by its caption, ignoring case and ampersands, so "&main" finds "Main". Outer blanks
// of the argument are dropped as well. A missing page is created only on request, and without a
// tab widget the result is null.
TBlockTabSheet *TProject::GetPage(const QString &ACaption, bool ACreate)
{
    const QString caption = ACaption.trimmed();
    if (caption.isEmpty())
        return nullptr;
    QTabWidget *pages = PageControl();
    if (!pages)
        return nullptr;
    const QString wanted = WithoutAccelerators(caption);
    for (int i = 0; i < pages->count(); ++i) {
        auto *page = qobject_cast<TBlockTabSheet *>(pages->widget(i));
        if (page && WithoutAccelerators(page->Caption()).compare(wanted, Qt::CaseInsensitive) == 0)
            return page;
    }
    // Tried after the real captions, so a page with that very caption wins. Unlike them, the
    // marker has to match exactly.
    if (caption == MainPageMarker)
        return MainPage();
    if (!ACreate)
        return nullptr;
    auto *page = new TBlockTabSheet(MainWindow(), pages);
    // The new page keeps the ampersands of the caption; only the comparison drops them.
    page->SetCaption(caption);
    return page;
}

TBlockTabSheet *TProject::MainPage()
{
    // Looked up or created once and then kept. A failed attempt, say without a tab widget, leaves
    // the member null, and the next call tries again.
    if (!FMainPage)
        FMainPage = GetPage(i18Manager->GetString(QStringLiteral("mainPage")), true);
    return FMainPage;
}

TBlockTabSheet *TProject::ActivePage() const
{
    QTabWidget *pages = PageControl();
    return pages ? qobject_cast<TBlockTabSheet *>(pages->currentWidget()) : nullptr;
}

// Sorts the entries of the type combo of the global variables by kind. An id is the position of
// the entry, so the sets fit only as long as the combo keeps its order, and they are rebuilt as a
// whole. If entry 3 is a native type of kind tpReal, bit 3 is set in FRealTypesSet.
void TProject::PopulateDataTypeSets()
{
    for (TTypesSet *set :
         {&FIntegerTypesSet, &FRealTypesSet, &FBoolTypesSet, &FOtherTypesSet, &FPointerTypesSet,
          &FRecordTypesSet, &FEnumTypesSet, &FArrayTypesSet, &FStringTypesSet})
        set->reset();
    // Stands before the early return, so this bit is set even without a list of global variables.
    FPointerTypesSet.set(99);
    if (!FGlobalVars)
        return;
    const TLangDefinition *lang = GInfra->CurrentLang();
    const QComboBox *types = FGlobalVars->cbType;
    // Entries beyond position 255 go into no set.
    for (int id = 0; id < types->count() && id <= 255; ++id) {
        const QString name = types->itemText(id);
        TTypesSet *set = &FOtherTypesSet;
        // A native type comes before a user type of the same name, and the pointer test of the
        // language comes last. What none of them claims stays in FOtherTypesSet.
        if (const TNativeDataType *native = GInfra->GetNativeDataType(name)) {
            switch (native->Kind) {
            case tpInt:
                set = &FIntegerTypesSet;
                break;
            case tpReal:
                set = &FRealTypesSet;
                break;
            case tpString:
                set = &FStringTypesSet;
                break;
            case tpBool:
                set = &FBoolTypesSet;
                break;
            case tpPtr:
                set = &FPointerTypesSet;
                break;
            default:
                break;
            }
        } else if (const TUserDataType *dataType = GetUserDataType(name)) {
            switch (dataType->Kind()) {
            case dtInt:
                set = &FIntegerTypesSet;
                break;
            case dtReal:
                set = &FRealTypesSet;
                break;
            case dtRecord:
                set = &FRecordTypesSet;
                break;
            case dtArray:
                set = &FArrayTypesSet;
                break;
            case dtEnum:
                set = &FEnumTypesSet;
                break;
            case dtOther:
                break;
            }
        } else if (lang->Hooks.IsPointerType && lang->Hooks.IsPointerType(name)) {
            set = &FPointerTypesSet;
        }
        set->set(static_cast<size_t>(id));
    }
}

void TProject::PopulateDataTypeCombos()
{
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Body())
            function->Body()->PopulateComboBoxes();
    }
}

void TProject::RefreshSizeEdits()
{
    // Change is called without an edit, to run the handling of the field again on the same text. A
    // size of 1 is passed over.
    if (FGlobalVars && FGlobalVars->edtSize->text() != QLatin1String("1"))
        FGlobalVars->edtSize->Change();
    for (IWithSizeEdits *component : GetComponents<IWithSizeEdits>())
        component->RefreshSizeEdits();
}

void TProject::RefreshVarTypes()
{
    if (FGlobalVars)
        FGlobalVars->RefreshTypes();
    for (TUserFunction *function : GetUserFunctions()) {
        // A function may lack a header, and a header may give no local list; both are skipped.
        if (TVarDeclareList *locals =
                function->Header() ? function->Header()->BuiltLocalVars() : nullptr)
            locals->RefreshTypes();
    }
}

void TProject::UpdateHeadersBody(TBlockTabSheet *APage)
{
    if (!APage)
        return;
    // Brings the page choice in the headers into line with the caption of the page on which their
    // bodies lie.
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Header() && function->Body() && function->Body()->Page() == APage)
            function->Header()->SetPageCombo(APage->Caption());
    }
}

// Collects the libraries in the order of the components. Where duplicates are not allowed the
// first one stays: in a language that ignores case, "Math" and "math" give one entry, tied to the
// tab of the first.
QList<TLibraryEntry> TProject::GetLibraryList() const
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    const Qt::CaseSensitivity sensitivity =
        lang->CaseSensitiveSyntax ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QList<TLibraryEntry> result;
    for (IWithTab *component : GetComponents<IWithTab>(0)) {
        const QString library = component->GetLibrary();
        if (library.isEmpty())
            continue;
        const bool listed =
            std::any_of(result.cbegin(), result.cend(), [&](const TLibraryEntry &AEntry) {
                return AEntry.Name.compare(library, sensitivity) == 0;
            });
        if (listed && !lang->AllowDuplicatedLibs)
            continue;
        result.append({library, component->GetTab()});
    }
    return result;
}

// Replaces the lists of global variables and constants, or only removes them if the host is null.
// The members must read null after the deletion, because a list that the language leaves out is
// recognized below by its null pointer.
void TProject::SetGlobalDeclarations(IDeclarationsHost *AParent)
{
    delete FGlobalConsts.data();
    delete FGlobalVars.data();
    delete FDeclSplitter.data();
    if (!AParent)
        return;
    const TLangDefinition *lang = GInfra->CurrentLang();
    QWidget *host = AParent->ListHost();
    if (lang->EnabledVars) {
        FGlobalVars = new TVarDeclareList(host, 6, 5);
        FGlobalVars->SetTitleKey(lang->GlobalVarsLabelKey);
        FGlobalVars->SetExternalColumn(4);
    }
    if (lang->EnabledConsts) {
        FGlobalConsts = new TConstDeclareList(host, 6, 3);
        FGlobalConsts->SetTitleKey(lang->GlobalConstsLabelKey);
        FGlobalConsts->SetExternalColumn(2);
    }
    if (FGlobalVars && FGlobalConsts) {
        // Needed only when both lists exist. Adding them makes the splitter their parent, so it
        // alone goes into the layout.
        FDeclSplitter = new QSplitter(Qt::Horizontal, host);
        FDeclSplitter->setChildrenCollapsible(false);
        FDeclSplitter->addWidget(FGlobalVars);
        FDeclSplitter->addWidget(FGlobalConsts);
        // Index 1 is the list of constants, which takes the stretch when the splitter grows.
        FDeclSplitter->setStretchFactor(1, 1);
        AParent->ListLayout()->addWidget(FDeclSplitter);
        FGlobalVars->SetSplitter(FDeclSplitter);
        FGlobalVars->AssociatedList = FGlobalConsts.data();
        FGlobalConsts->AssociatedList = FGlobalVars.data();
    } else if (FGlobalVars) {
        AParent->ListLayout()->addWidget(FGlobalVars);
    } else if (FGlobalConsts) {
        AParent->ListLayout()->addWidget(FGlobalConsts);
    }
    AParent->UpdateMinimumWidth();
    // The minimum is read after UpdateMinimumWidth, so a window too narrow for the new lists is
    // widened; its height stays.
    QWidget *window = AParent->HostWindow();
    if (window->width() < window->minimumWidth())
        window->resize(window->minimumWidth(), window->height());
}

// Finds the active body whose rectangle holds the top left corner of the control. Both positions
// are relative to the parent widget, so they can be compared only if control and body share it.
TMainBlock *TProject::FindMainBlockForControl(const QWidget *AControl) const
{
    if (!AControl)
        return nullptr;
    for (TUserFunction *function : GetUserFunctions()) {
        TMainBlock *body = function->Body();
        // For a body at 100, 50 that is 200 wide and 300 high, a control at 120, 60 lies inside;
        // one at 90, 60 does not, even if it reaches into the body.
        if (function->Active() && body && body->parentWidget() == AControl->parentWidget() &&
            body->geometry().contains(AControl->pos()))
            return body;
    }
    return nullptr;
}

void TProject::FinishBatch()
{
    // The flag is cleared before the call, so if another batch is still open, RefreshStatements
    // can set it again and the request is not lost.
    if (std::exchange(FStatementsRefreshPending, false))
        RefreshStatements();
}

void TProject::RefreshStatements()
{
    // However many requests come during a batch, they leave one flag and lead to one refresh.
    if (ITabHost::InBatch()) {
        FStatementsRefreshPending = true;
        return;
    }
    const bool changingOn = ChangingOn;
    // The refresh is no edit by the user, so a SetChanged call it sets off must have no effect.
    ChangingOn = false;
    const TStatement::TChecksNow checksNow;
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Active() && function->Body())
            function->Body()->PerformRefreshStatements();
    }
    // Puts back the earlier value and not simply true, as the caller may have switched it off
    // already.
    ChangingOn = changingOn;
}

TBlock *TProject::FindSelectedBlock() const
{
    for (TUserFunction *function : GetUserFunctions()) {
        if (TMainBlock *body = function->Body()) {
            if (TBlock *selected = body->FindSelectedBlock())
                return selected;
        }
    }
    return nullptr;
}

QString TProject::NameOrDefault() const
{
    // A name of blanks counts as missing, but a real name is returned with its blanks.
    return Name.trimmed().isEmpty() ? DefaultName : Name;
}

bool TProject::IsNew() const
{
    // Without the callback the project counts as new.
    return !CaptionNamesNoFile || CaptionNamesNoFile();
}

void TProject::ChangeDesktopColor(TColor AColor)
{
    if (UpdateTabsColor)
        UpdateTabsColor(AColor);
    for (TUserFunction *function : GetUserFunctions()) {
        if (TMainBlock *body = function->Body())
            body->ChangeColor(AColor);
    }
    for (TComment *comment : GetComponents<TComment>())
        comment->SetBackColor(AColor);
}

void TProject::RepaintFlowcharts()
{
    for (TUserFunction *function : GetUserFunctions()) {
        // A body on a page that is not shown is not visible to Qt either, so the work is limited
        // to the flowcharts on screen.
        if (function->Body() && function->Body()->isVisible())
            function->Body()->RepaintAll();
    }
}

// Reads the verdict from the tab colors: red is an error, olive a warning, any other color
// nothing. A red header over a body with two errors counts as three. Inactive functions and types
// are left out.
TErrWarnCount TProject::CountErrWarn() const
{
    TErrWarnCount result;
    const auto countTab = [&result](const TTabComponent *ATab) {
        const TColor color = ATab->TabColor();
        if (color == clRed)
            ++result.ErrorCount;
        else if (color == clOlive)
            ++result.WarningCount;
    };
    for (TUserFunction *function : GetUserFunctions()) {
        if (!function->Active())
            continue;
        if (function->Header())
            countTab(function->Header());
        if (function->Body())
            result += function->Body()->CountErrWarn();
    }
    for (TUserDataType *dataType : GetUserDataTypes()) {
        if (dataType->Active())
            countTab(dataType);
    }
    return result;
}

// Gives names for display: a global x appears as "x", and an x local to the function calc as "x
// (calc)".
QStringList TProject::VariablesOfUnknownType() const
{
    QStringList result;
    const auto collect = [&](const TVarDeclareList *AList, const QString &AFunction) {
        // The null test is part of the loop condition, so a missing list simply gives no rounds.
        for (int row = 0; AList && row < AList->ItemCount(); ++row) {
            if (AList->IsOfUnknownType(row))
                result.append(AFunction.isEmpty() ? AList->Cell(0, row)
                                                  : AList->Cell(0, row) + QStringLiteral(" (") +
                                                        AFunction + QLatin1Char(')'));
        }
    };
    collect(GlobalVars(), QString());
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Active() && function->Header())
            collect(function->Header()->BuiltLocalVars(), function->Header()->GetName());
    }
    return result;
}

QString TProject::GetProgramHeader() const
{
    if (!HeaderComment)
        return QString();
    // This is a copy, so the break added below does not reach the comment: "A" with one break
    // after it comes back with two.
    QString text = HeaderComment->Text();
    // A text that ends with a line break keeps that last (empty) line in the code.
    if (text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text;
}

// The first two callbacks run at every call, but OnChanged only when the flag goes from false to
// true. With ChangingOn off nothing happens.
void TProject::SetChanged()
{
    if (ChangingOn && OnEdited)
        OnEdited();
    if (ChangingOn && OnEditedForUndo)
        OnEditedForUndo();
    if (ChangingOn && !FChanged) {
        // Set before the callback, so a SetChanged call from within OnChanged does not raise it
        // again.
        FChanged = true;
        if (OnChanged)
            OnChanged();
    }
}

// Works like SetChanged but leaves out OnEditedForUndo, for changes that mark the project without
// being reported for undo.
void TProject::SetSavedStateChanged()
{
    if (ChangingOn && OnEdited)
        OnEdited();
    if (ChangingOn && !FChanged) {
        FChanged = true;
        if (OnChanged)
            OnChanged();
    }
}

void TProject::SetNotChanged()
{
    // While ChangingOn is off the flag can neither be set nor cleared through these methods.
    if (ChangingOn)
        FChanged = false;
}

void TProject::ExportToGraphic(QImage &AGraphic)
{
    AGraphic = QImage(GraphicSize(), QImage::Format_RGB32);
    // The painter is local and ends its work on return, before the caller uses the image.
    QPainter painter(&AGraphic);
    PaintGraphic(painter);
}

void TProject::ExportCode(TOutputLines &ALines)
{
    if (ProgramCode)
        ALines.append(ProgramCode());
}

QSize TProject::GraphicSize()
{
    TBlockTabSheet *page = ActivePage();
    // An image of size zero is null in Qt and cannot be painted on, hence 1 by 1 without a page.
    if (!page)
        return QSize(1, 1);
    // The page is measured from its origin, so the corner gives the size directly: a corner at
    // 640, 480 means 640 by 480.
    const QPoint bottomRight = page->Box->GetBottomRight();
    return QSize(bottomRight.x(), bottomRight.y());
}

QColor TProject::GraphicBackground()
{
    TBlockTabSheet *page = ActivePage();
    // An invalid color tells the caller that no page is active.
    return page ? ToQColor(page->Box->Color()) : QColor();
}

void TProject::PaintGraphic(QPainter &APainter)
{
    TBlockTabSheet *page = ActivePage();
    if (!page)
        return;
    // Switched off for this painting only; the earlier value is put back at the end, so the page
    // itself goes on as before.
    const bool drawI = page->DrawI;
    page->DrawI = false;
    // The clip set below is undone by the restore. If the caller clips to rows 100 to 199, only
    // that band of the page is painted, and the same clip holds again afterwards.
    APainter.save();
    // Within a clip of the caller (one band of a picture) only that part is painted.
    APainter.setClipRect(QRect(QPoint(0, 0), GraphicSize()),
                         APainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    page->Box->PaintToCanvas(APainter);
    APainter.restore();
    page->DrawI = drawI;
}
