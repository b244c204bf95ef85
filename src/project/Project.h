#pragma once

#include "services/GraphicExport.h"
#include "services/Interfaces.h"
#include "services/Types.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <bitset>
#include <functional>

class TBlockTabSheet;
class TComment;
class TConstDeclareList;
class TMainBlock;
class TUserDataType;
class TUserFunction;
class TVarDeclareList;
class QWidget;

// A set of type ids 0..255.
using TTypesSet = std::bitset<256>;

// The one open project: its components, the id registry, the type sets and the changed state.
class TProject final : public QObject, public IGraphicPainter
{
    Q_OBJECT

public:
    // The project, created first when there is none.
    static TProject *GetInstance();
    // The project when one is open, else null; never creates one.
    static TProject *Instance();
    // Destroys the open project, if any, and clears the access point.
    static void Close();

    ~TProject() override;

    // Components: user functions, user data types and comments, in creation order.
    void AddComponent(QObject *AComponent);
    QList<QObject *> Components() const;
    // The components of type T (or offering interface T), optionally sorted by compare type.
    template<typename T>
    QList<T *> GetComponents(int ACompareType = -1) const;

    QList<TUserFunction *> GetUserFunctions() const;
    TMainBlock *GetMainBlock() const;

    // Id registry.
    int Register(QObject *AObject, int AId = -1);
    void UnRegister(QObject *AObject);
    QObject *FindObject(int AId) const;

    // Pages of the main window's page control.
    TBlockTabSheet *GetPage(const QString &ACaption, bool ACreate = true);
    TBlockTabSheet *MainPage();
    TBlockTabSheet *ActivePage() const;
    static inline const QString MainPageMarker = QStringLiteral("mainPage#!");

    // Type sets.
    void PopulateDataTypeSets();
    const TTypesSet &IntegerTypesSet() const { return FIntegerTypesSet; }
    const TTypesSet &RealTypesSet() const { return FRealTypesSet; }
    const TTypesSet &BoolTypesSet() const { return FBoolTypesSet; }
    const TTypesSet &OtherTypesSet() const { return FOtherTypesSet; }
    const TTypesSet &PointerTypesSet() const { return FPointerTypesSet; }
    const TTypesSet &RecordTypesSet() const { return FRecordTypesSet; }
    const TTypesSet &EnumTypesSet() const { return FEnumTypesSet; }
    const TTypesSet &ArrayTypesSet() const { return FArrayTypesSet; }
    const TTypesSet &StringTypesSet() const { return FStringTypesSet; }

    void RefreshStatements();
    void RepaintFlowcharts();
    TErrWarnCount CountErrWarn() const;
    QString GetProgramHeader() const;

    // The picture of the active page: as large as its used area, without grip marks.
    void ExportToGraphic(QImage &AGraphic);
    QSize GraphicSize() override;
    void PaintGraphic(QPainter &APainter) override;

    // Change tracking.
    void SetChanged();
    void SetNotChanged();
    bool IsChanged() const { return FChanged; }

    TVarDeclareList *GlobalVars() const { return FGlobalVars; }
    TConstDeclareList *GlobalConsts() const { return FGlobalConsts; }

    QString Name;
    bool ChangingOn = false;
    TComment *HeaderComment = nullptr;
    int LibSectionOffset = -1;

    // Called when the changed state turns on (the main window marks its caption).
    static inline std::function<void()> OnChanged;

private:
    TProject();

    void ForgetComponent(QObject *AComponent);

    TVarDeclareList *FGlobalVars = nullptr;
    TConstDeclareList *FGlobalConsts = nullptr;
    TTypesSet FIntegerTypesSet;
    TTypesSet FRealTypesSet;
    TTypesSet FBoolTypesSet;
    TTypesSet FOtherTypesSet;
    TTypesSet FPointerTypesSet;
    TTypesSet FRecordTypesSet;
    TTypesSet FEnumTypesSet;
    TTypesSet FArrayTypesSet;
    TTypesSet FStringTypesSet;
    QList<QObject *> FComponentList;
    QHash<int, QObject *> FObjectIds;
    QHash<QObject *, int> FIdsOfObjects;
    qint32 FNextObjectId = 0;
    QPointer<TBlockTabSheet> FMainPage;
    bool FChanged = false;
};

// Compare value of a component for a compare type; -1 when it has none.
int ComponentCompareValue(QObject *AComponent, int ACompareType);

template<typename T>
QList<T *> TProject::GetComponents(int ACompareType) const
{
    QList<T *> result;
    QList<QObject *> sources;
    for (QObject *component : FComponentList) {
        if (dynamic_cast<T *>(component))
            sources.append(component);
    }
    if (ACompareType >= 0) {
        // Components without a compare value sort before the others.
        std::stable_sort(sources.begin(), sources.end(), [ACompareType](QObject *a, QObject *b) {
            return ComponentCompareValue(a, ACompareType) < ComponentCompareValue(b, ACompareType);
        });
    }
    for (QObject *component : sources)
        result.append(dynamic_cast<T *>(component));
    return result;
}
