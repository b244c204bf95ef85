// The data-type selectors shared by the declaration windows.
#include "services/Infrastructure.h"

#include "lang/LangDefinition.h"
#include "project/Project.h"
#include "project/TabHost.h"
#include "project/TabStrip.h"
#include "project/UserDataType.h"
#include "services/LocalizationManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QHash>
#include <QStringListModel>
#include <QTabWidget>

namespace {

// The text widths of one font, for the selectors' widths: a thousand selectors of a thousand
// type names would otherwise measure the same names a million times.
int TextWidth(const QFontMetrics &AMetrics, const QString &AFontKey, const QString &AText)
{
    static QString cachedFont;
    static QHash<QString, int> widths;
    // Names come and go as they are typed: the cache starts afresh rather than grow.
    if (AFontKey != cachedFont || widths.size() > 20000) {
        cachedFont = AFontKey;
        widths.clear();
    }
    auto found = widths.constFind(AText);
    if (found == widths.constEnd())
        found = widths.insert(AText, AMetrics.horizontalAdvance(AText));
    return *found;
}

int WidestText(const QFont &AFont, const QString &AFontKey, const QStringList &ATexts)
{
    const QFontMetrics metrics(AFont);
    int widest = 0;
    for (const QString &text : ATexts)
        widest = qMax(widest, TextWidth(metrics, AFontKey, text));
    return widest + 28;
}

// One list of types, shared by every selector that offers exactly it. It lives as long as a
// selector uses it.
class TTypeListModel final : public QStringListModel
{
public:
    explicit TTypeListModel(const QStringList &AItems)
        : QStringListModel(AItems, QCoreApplication::instance())
        , Items(AItems)
    {
    }

    // The selectors' width for a font, measured once.
    int Width(const QFont &AFont)
    {
        const QString key = AFont.key();
        if (key != FWidthFont) {
            FWidthFont = key;
            FWidth = WidestText(AFont, key, Items);
        }
        return FWidth;
    }

    const QStringList Items;
    int Users = 0;

private:
    QString FWidthFont;
    int FWidth = 0;
};

struct TTypeLists
{
    QMultiHash<size_t, TTypeListModel *> Models;
    TTypeListModel *Last = nullptr;
};

TTypeLists &TypeLists()
{
    // Never destroyed: the application may end after the program's statics, taking the last
    // lists along, and each list leaves this register as it goes.
    static auto *lists = new TTypeLists;
    return *lists;
}

// AModel may be in its destruction already: its hash key is given.
void Forget(TTypeListModel *AModel, size_t AKey)
{
    TTypeLists &lists = TypeLists();
    lists.Models.remove(AKey, AModel);
    if (lists.Last == AModel)
        lists.Last = nullptr;
}

TTypeListModel *SharedTypeList(const QStringList &AItems)
{
    TTypeLists &lists = TypeLists();
    if (lists.Last && lists.Last->Items == AItems)
        return lists.Last;
    const size_t key = qHash(AItems);
    for (auto it = lists.Models.constFind(key); it != lists.Models.constEnd() && it.key() == key;
         ++it) {
        if ((*it)->Items == AItems) {
            lists.Last = *it;
            return *it;
        }
    }
    auto *model = new TTypeListModel(AItems);
    lists.Models.insert(key, model);
    lists.Last = model;
    // The application takes its children along when it ends.
    QObject::connect(model, &QObject::destroyed, [model, key] { Forget(model, key); });
    return model;
}

void Release(TTypeListModel *AModel)
{
    if (--AModel->Users > 0)
        return;
    Forget(AModel, qHash(AModel->Items));
    // The selector that let it go may be in the middle of its destruction.
    AModel->deleteLater();
}

// The lists DataTypeComboItems built while a hold lives, by skip index and "none" entry.
struct THeldItems
{
    int Depth = 0;
    QHash<QPair<int, bool>, QStringList> Lists;
};

THeldItems &HeldItems()
{
    static THeldItems held;
    return held;
}

} // namespace

TInfra::TDataTypeItemsHold::TDataTypeItemsHold()
{
    ++HeldItems().Depth;
}

TInfra::TDataTypeItemsHold::~TDataTypeItemsHold()
{
    THeldItems &held = HeldItems();
    if (--held.Depth == 0)
        held.Lists.clear();
}

int TInfra::GetComboMaxWidth(const QComboBox *ACombo)
{
    if (!ACombo)
        return 0;
    QStringList texts;
    texts.reserve(ACombo->count());
    for (int i = 0; i < ACombo->count(); ++i)
        texts.append(ACombo->itemText(i));
    const QFont font = ACombo->font();
    return WidestText(font, font.key(), texts);
}

void TInfra::PopulateDataTypeCombo(QComboBox *AcbType, int ASkipIndex)
{
    if (AcbType && GInfra)
        FillDataTypeCombo(AcbType,
                          DataTypeComboItems(ASkipIndex, AcbType->property("tag").toInt() == -5));
}

QStringList TInfra::DataTypeComboItems(int ASkipIndex, bool ANoType)
{
    THeldItems &held = HeldItems();
    if (held.Depth > 0) {
        const auto found = held.Lists.constFind({ASkipIndex, ANoType});
        if (found != held.Lists.constEnd())
            return *found;
    }
    QStringList items;
    if (!GInfra)
        return items;
    if (ANoType)
        items.append(i18Manager->GetString(QStringLiteral("NoType")));
    for (const TNativeDataType &type : GInfra->CurrentLang()->NativeDataTypes)
        items.append(type.Name);
    const ITabHost *form = TProject::DataTypesHost();
    if (TProject::Instance() && form) {
        // The tabs in order, rather than the project's types sorted by tab index: finding the
        // index of each tab takes a search of the tabs.
        const TTabStrip *tabs = form->TabStrip();
        const int end = qMin(ASkipIndex, tabs->count());
        for (int i = 0; i < end; ++i)
            AppendDataTypeItems(items, qobject_cast<TUserDataType *>(tabs->widget(i)));
    }
    if (held.Depth > 0)
        held.Lists.insert({ASkipIndex, ANoType}, items);
    return items;
}

void TInfra::AppendDataTypeItems(QStringList &AItems, const TUserDataType *ADataType)
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    const QString name = ADataType ? ADataType->GetName() : QString();
    if (!lang || !lang->EnabledUserDataTypes || name.isEmpty())
        return;
    AItems.append(name);
    const auto &pointerName = GInfra->CurrentHook(&TLangHooks::GetPointerTypeName);
    if (ADataType->AddsPointerType() && lang->EnabledPointers && pointerName)
        AItems.append(pointerName(name));
}

void TInfra::FillDataTypeCombo(QComboBox *AcbType, const QStringList &AItems)
{
    if (!AcbType)
        return;
    const QString previous = AcbType->currentText();
    const QSignalBlocker blocker(AcbType);
    auto *old = dynamic_cast<TTypeListModel *>(AcbType->model());
    TTypeListModel *model = old && old->Items == AItems ? old : SharedTypeList(AItems);
    if (model != old) {
        AcbType->setModel(model);
        ++model->Users;
        QObject::connect(AcbType, &QObject::destroyed, model, [model] { Release(model); });
        if (old) {
            QObject::disconnect(AcbType, &QObject::destroyed, old, nullptr);
            Release(old);
        }
    }
    const int index = AItems.indexOf(previous);
    AcbType->setCurrentIndex(index >= 0 ? index : (AcbType->count() > 0 ? 0 : -1));
    AcbType->setMinimumWidth(model->Width(AcbType->font()));
    AcbType->setMaxVisibleItems(qMax(1, AcbType->count()));
    AcbType->setToolTip(AcbType->currentText());
}
