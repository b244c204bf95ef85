/*
 * Manages the tabs of the user data types and carries their changes to the rest of the project. A
 * type may use only types of earlier tabs, so the order of the tabs decides what its fields offer;
 * RefreshTabs works this out for all tabs at once, TypesBefore for a single one. Changes made here
 * reach variables, functions and statements through PropagateTypeChanges, which runs when the
 * window is deactivated. FLastTypes and FLastTypesOwner serve only while a batch is running, and
 * FinishBatch drops them.
 */
#include "ui/DataTypes_Form.h"

#include "lang/LangDefinition.h"
#include "project/DeclareChecks.h"
#include "project/DeclareList.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"

#include <QLineEdit>
#include <QTabWidget>

TDataTypesForm::TDataTypesForm(QWidget *AParent)
    : TPageControlForm(AParent, QStringLiteral("DataTypesForm"), QStringLiteral("struct_"))
{
    setWindowTitle(QStringLiteral("Data Types"));
    setFixedWidth(330);
    setMinimumHeight(323);
    resize(330, 323);
}

void TDataTypesForm::ResetForm()
{
    TPageControlForm::ResetForm();
    resize(width(), 323);
    FPrefix = QStringLiteral("struct_");
}

void TDataTypesForm::miAddClick()
{
    AddUserDataType();
}

TUserDataType *TDataTypesForm::AddUserDataType()
{
    if (!TProject::Instance())
        return nullptr;
    auto *dataType = new TUserDataType(this);
    SetCurrentTab(dataType);
    dataType->edtName->setFocus();
    dataType->NameChanged();
    ::UpdateCodeEditor(nullptr);
    return dataType;
}

void TDataTypesForm::pgcTabsChange()
{
    // Each row offers the user types of earlier tabs only.
    RefreshTabs();
    TPageControlForm::pgcTabsChange();
}

TError TDataTypesForm::ImportTabsFromXML(const QDomElement &ANode, TImportMode AImportMode)
{
    TProject *project = TProject::Instance();
    return project ? project->ImportUserDataTypesFromXML(ANode, AImportMode) : errNone;
}

bool TDataTypesForm::IsEnabled() const
{
    return GInfra->CurrentLang()->EnabledUserDataTypes;
}

void TDataTypesForm::FormDeactivate()
{
    PropagateTypeChanges();
}

void TDataTypesForm::RefreshTabs()
{
    // One pass in tab order: each type's fields offer what the types before it add to the
    // native types, so no type is named more than once.
    QStringList items = TInfra::DataTypeComboItems(0, false);
    for (TTabComponent *tab : Tabs()) {
        auto *dataType = qobject_cast<TUserDataType *>(tab);
        if (!dataType)
            continue;
        // The fields get the list before the type itself is appended, so a type never offers
        // itself. With tabs A, B, C, A gets the native types, B also A, and C also A and B.
        dataType->SetFieldTypes(items);
        TInfra::AppendDataTypeItems(items, dataType);
    }
}

void TDataTypesForm::PropagateTypeChanges()
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    if (TVarDeclareList *vars = project->GlobalVars())
        TInfra::PopulateDataTypeCombo(vars->cbType, 100);
    // The type sets and combos are renewed before the variables' types are read again, and the
    // statements come last, once all they may refer to is up to date.
    project->PopulateDataTypeSets();
    project->PopulateDataTypeCombos();
    project->RefreshVarTypes();
    if (TFunctionsForm *functions = GetFunctionsForm())
        functions->RefreshTabs();
    project->RefreshStatements();
}

QStringList TDataTypesForm::TypesBefore(const TUserDataType *ADataType)
{
    const int index = ADataType->TabIndex();
    QStringList types;
    // The kept list fits only when its owner sits directly before this tab; otherwise the list is
    // built in full. For tab 3 after tab 2, the kept list covers tabs 0 and 1, and appending tab 2
    // completes it. The QPointer turns null when the owner is deleted, which also leads to the
    // full list.
    if (InBatch() && FLastTypesOwner && index > 0 &&
        pgcTabs->widget(index - 1) == FLastTypesOwner.data()) {
        types = FLastTypes;
        TInfra::AppendDataTypeItems(types, FLastTypesOwner);
    } else {
        types = TInfra::DataTypeComboItems(index, false);
    }
    if (InBatch()) {
        // Kept without ADataType itself, whose fields may still be unread; the next call appends
        // it.
        FLastTypesOwner = const_cast<TUserDataType *>(ADataType);
        FLastTypes = types;
    }
    return types;
}

void TDataTypesForm::FinishBatch()
{
    FLastTypesOwner = nullptr;
    FLastTypes.clear();
    TPageControlForm::FinishBatch();
}
