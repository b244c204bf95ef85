#include "project/Project.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "project/UserFunction.h"
#include "services/LocalizationManager.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QImage>
#include <QPainter>
#include <QTabWidget>

#include <algorithm>

namespace {

TProject *ProjectInstance = nullptr;

QString WithoutAccelerators(const QString &ACaption)
{
    QString result = ACaption;
    return result.remove(QLatin1Char('&'));
}

} // namespace

int ComponentCompareValue(QObject *AComponent, int ACompareType)
{
    if (auto *comparable = dynamic_cast<IGenericComparable *>(AComponent))
        return comparable->GetCompareValue(ACompareType);
    return -1;
}

TProject *TProject::GetInstance()
{
    if (!ProjectInstance) {
        ProjectInstance = new TProject;
        ProjectInstance->PopulateDataTypeSets();
    }
    return ProjectInstance;
}

TProject *TProject::Instance()
{
    return ProjectInstance;
}

void TProject::Close()
{
    delete ProjectInstance;
}

TProject::TProject() = default;

TProject::~TProject()
{
    ChangingOn = false;
    // Components leave the list as they are destroyed, so free them from a copy.
    const QList<QObject *> components = FComponentList;
    for (QObject *component : components)
        delete component;
    FComponentList.clear();
    if (ProjectInstance == this)
        ProjectInstance = nullptr;
}

void TProject::AddComponent(QObject *AComponent)
{
    if (!AComponent || FComponentList.contains(AComponent))
        return;
    FComponentList.append(AComponent);
    connect(AComponent, &QObject::destroyed, this,
            [this](QObject *AObject) { ForgetComponent(AObject); });
}

void TProject::ForgetComponent(QObject *AComponent)
{
    FComponentList.removeOne(AComponent);
}

QList<QObject *> TProject::Components() const
{
    return FComponentList;
}

QList<TUserFunction *> TProject::GetUserFunctions() const
{
    QList<TUserFunction *> result = GetComponents<TUserFunction>();
    // By header tab index; functions without header (the main program) after all others.
    std::stable_sort(result.begin(), result.end(), [](TUserFunction *a, TUserFunction *b) {
        const int va = a->Header() ? a->GetCompareValue(0) : INT_MAX;
        const int vb = b->Header() ? b->GetCompareValue(0) : INT_MAX;
        return va < vb;
    });
    return result;
}

TMainBlock *TProject::GetMainBlock() const
{
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Active() && function->IsMain())
            return function->Body();
    }
    return nullptr;
}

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
            FObjectIds.remove(result);
            FObjectIds.insert(AId, AObject);
            FIdsOfObjects.insert(AObject, AId);
        }
    } else if (usable) {
        FObjectIds.insert(AId, AObject);
        FIdsOfObjects.insert(AObject, AId);
    } else {
        result = FNextObjectId++;
        FObjectIds.insert(result, AObject);
        FIdsOfObjects.insert(AObject, result);
        return result;
    }
    if (usable) {
        if (FNextObjectId <= AId)
            FNextObjectId = AId + 1;
        result = AId;
    }
    return result;
}

void TProject::UnRegister(QObject *AObject)
{
    const auto registered = FIdsOfObjects.find(AObject);
    if (registered == FIdsOfObjects.end())
        return;
    FObjectIds.remove(*registered);
    FIdsOfObjects.erase(registered);
}

QObject *TProject::FindObject(int AId) const
{
    return FObjectIds.value(AId, nullptr);
}

TBlockTabSheet *TProject::GetPage(const QString &ACaption, bool ACreate)
{
    const QString caption = ACaption.trimmed();
    if (caption.isEmpty())
        return nullptr;
    TMainForm *mainForm = GetMainForm();
    if (!mainForm)
        return nullptr;
    QTabWidget *pages = mainForm->PageControl();
    const QString wanted = WithoutAccelerators(caption);
    for (int i = 0; i < pages->count(); ++i) {
        auto *page = qobject_cast<TBlockTabSheet *>(pages->widget(i));
        if (page && WithoutAccelerators(page->Caption()).compare(wanted, Qt::CaseInsensitive) == 0)
            return page;
    }
    if (caption == MainPageMarker)
        return MainPage();
    if (!ACreate)
        return nullptr;
    auto *page = new TBlockTabSheet(mainForm);
    page->SetCaption(caption);
    return page;
}

TBlockTabSheet *TProject::MainPage()
{
    if (!FMainPage)
        FMainPage = GetPage(i18Manager->GetString(QStringLiteral("mainPage")), true);
    return FMainPage;
}

TBlockTabSheet *TProject::ActivePage() const
{
    TMainForm *mainForm = GetMainForm();
    return mainForm ? qobject_cast<TBlockTabSheet *>(mainForm->PageControl()->currentWidget())
                    : nullptr;
}

void TProject::PopulateDataTypeSets()
{
    for (TTypesSet *set :
         {&FIntegerTypesSet, &FRealTypesSet, &FBoolTypesSet, &FOtherTypesSet, &FPointerTypesSet,
          &FRecordTypesSet, &FEnumTypesSet, &FArrayTypesSet, &FStringTypesSet})
        set->reset();
    FPointerTypesSet.set(99);
    // The sets are filled from the data-type list of the global variables once those exist.
    if (!FGlobalVars)
        return;
}

void TProject::RefreshStatements()
{
    const bool changingOn = ChangingOn;
    ChangingOn = false;
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Active() && function->Body())
            function->Body()->PerformRefreshStatements();
    }
    ChangingOn = changingOn;
}

void TProject::RepaintFlowcharts()
{
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Body() && function->Body()->isVisible())
            function->Body()->RepaintAll();
    }
}

TErrWarnCount TProject::CountErrWarn() const
{
    TErrWarnCount result;
    for (TUserFunction *function : GetUserFunctions()) {
        if (function->Active() && function->Body())
            result += function->Body()->CountErrWarn();
    }
    return result;
}

QString TProject::GetProgramHeader() const
{
    return QString();
}

void TProject::SetChanged()
{
    if (ChangingOn && !FChanged) {
        FChanged = true;
        if (OnChanged)
            OnChanged();
    }
}

void TProject::SetNotChanged()
{
    if (ChangingOn)
        FChanged = false;
}

void TProject::ExportToGraphic(QImage &AGraphic)
{
    AGraphic = QImage(GraphicSize(), QImage::Format_RGB32);
    QPainter painter(&AGraphic);
    PaintGraphic(painter);
}

QSize TProject::GraphicSize()
{
    TBlockTabSheet *page = ActivePage();
    if (!page)
        return QSize(1, 1);
    const QPoint bottomRight = page->Box->GetBottomRight();
    return QSize(bottomRight.x(), bottomRight.y());
}

void TProject::PaintGraphic(QPainter &APainter)
{
    TBlockTabSheet *page = ActivePage();
    if (!page)
        return;
    const bool drawI = page->DrawI;
    page->DrawI = false;
    APainter.save();
    APainter.setClipRect(QRect(QPoint(0, 0), GraphicSize()));
    page->Box->PaintToCanvas(APainter);
    APainter.restore();
    page->DrawI = drawI;
}
