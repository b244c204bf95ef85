// The data-type selectors shared by the declaration windows.
#include "services/Infrastructure.h"

#include "codegen/LangDefinition.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "services/LocalizationManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>

int TInfra::GetComboMaxWidth(const QComboBox *ACombo)
{
    if (!ACombo)
        return 0;
    const QFontMetrics metrics(ACombo->font());
    int widest = 0;
    for (int i = 0; i < ACombo->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(ACombo->itemText(i)));
    return widest + 28;
}

void TInfra::PopulateDataTypeCombo(QComboBox *AcbType, int ASkipIndex)
{
    if (!AcbType || !GInfra)
        return;
    const QString previous = AcbType->currentText();
    const QSignalBlocker blocker(AcbType);
    AcbType->clear();
    if (AcbType->property("tag").toInt() == -5)
        AcbType->addItem(i18Manager->GetString(QStringLiteral("NoType")));
    const TLangDefinition *lang = GInfra->CurrentLang();
    for (const TNativeDataType &type : lang->NativeDataTypes)
        AcbType->addItem(type.Name);
    TProject *project = TProject::Instance();
    if (lang->EnabledUserDataTypes && project) {
        const auto &pointerName = GInfra->CurrentHook(&TLangHooks::GetPointerTypeName);
        for (TUserDataType *dataType : project->GetUserDataTypes()) {
            const QString name = dataType->GetName();
            if (dataType->TabIndex() >= ASkipIndex || name.isEmpty())
                continue;
            AcbType->addItem(name);
            if (dataType->chkAddPtrType->isChecked() && lang->EnabledPointers && pointerName)
                AcbType->addItem(pointerName(name));
        }
    }
    const int index = AcbType->findText(previous);
    AcbType->setCurrentIndex(index >= 0 ? index : (AcbType->count() > 0 ? 0 : -1));
    AcbType->setMinimumWidth(GetComboMaxWidth(AcbType));
    AcbType->setMaxVisibleItems(qMax(1, AcbType->count()));
    AcbType->setToolTip(AcbType->currentText());
}
