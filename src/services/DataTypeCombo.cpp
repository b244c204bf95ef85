// The data-type selectors shared by the declaration windows.
#include "services/Infrastructure.h"

#include "codegen/LangDefinition.h"
#include "project/DataTypes_Form.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "services/LocalizationManager.h"
#include "ui/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QTabWidget>

namespace {

// The text widths of one font, for the selectors' widths: a thousand selectors of a thousand
// type names would otherwise measure the same names a million times.
int TextWidth(const QFontMetrics &AMetrics, const QFont &AFont, const QString &AText)
{
    static QString cachedFont;
    static QHash<QString, int> widths;
    const QString font = AFont.key();
    // Names come and go as they are typed: the cache starts afresh rather than grow.
    if (font != cachedFont || widths.size() > 20000) {
        cachedFont = font;
        widths.clear();
    }
    auto found = widths.constFind(AText);
    if (found == widths.constEnd())
        found = widths.insert(AText, AMetrics.horizontalAdvance(AText));
    return *found;
}

} // namespace

int TInfra::GetComboMaxWidth(const QComboBox *ACombo)
{
    if (!ACombo)
        return 0;
    const QFont font = ACombo->font();
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int i = 0; i < ACombo->count(); ++i)
        widest = qMax(widest, TextWidth(metrics, font, ACombo->itemText(i)));
    return widest + 28;
}

void TInfra::PopulateDataTypeCombo(QComboBox *AcbType, int ASkipIndex)
{
    if (AcbType && GInfra)
        FillDataTypeCombo(AcbType,
                          DataTypeComboItems(ASkipIndex, AcbType->property("tag").toInt() == -5));
}

QStringList TInfra::DataTypeComboItems(int ASkipIndex, bool ANoType)
{
    QStringList items;
    if (!GInfra)
        return items;
    if (ANoType)
        items.append(i18Manager->GetString(QStringLiteral("NoType")));
    for (const TNativeDataType &type : GInfra->CurrentLang()->NativeDataTypes)
        items.append(type.Name);
    const TDataTypesForm *form = GetDataTypesForm();
    if (TProject::Instance() && form) {
        // The tabs in order, rather than the project's types sorted by tab index: finding the
        // index of each tab takes a search of the tabs.
        const int end = qMin(ASkipIndex, form->pgcTabs->count());
        for (int i = 0; i < end; ++i)
            AppendDataTypeItems(items, qobject_cast<TUserDataType *>(form->pgcTabs->widget(i)));
    }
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
    if (ADataType->chkAddPtrType->isChecked() && lang->EnabledPointers && pointerName)
        AItems.append(pointerName(name));
}

void TInfra::FillDataTypeCombo(QComboBox *AcbType, const QStringList &AItems)
{
    if (!AcbType)
        return;
    const QString previous = AcbType->currentText();
    const QSignalBlocker blocker(AcbType);
    AcbType->clear();
    AcbType->addItems(AItems);
    const int index = AItems.indexOf(previous);
    AcbType->setCurrentIndex(index >= 0 ? index : (AcbType->count() > 0 ? 0 : -1));
    AcbType->setMinimumWidth(GetComboMaxWidth(AcbType));
    AcbType->setMaxVisibleItems(qMax(1, AcbType->count()));
    AcbType->setToolTip(AcbType->currentText());
}
