#include "project/UserDataType.h"

#include "codegen/LangDefinition.h"
#include "project/DataTypes_Form.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "project/XMLValues.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QDomElement>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString Translate(const QString &AKey)
{
    return i18Manager->GetString(AKey);
}

const char *const KindNames[] = {"dtInt", "dtRecord", "dtArray", "dtReal", "dtOther", "dtEnum"};

bool HasOneRow(TUserDataTypeKind AKind)
{
    return AKind == dtArray || AKind == dtOther;
}

} // namespace

TUserDataType::TUserDataType(TDataTypesForm *AParentForm)
    : TTabComponent(AParentForm)
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    FElementTypeId = QStringLiteral("field");
    FCodeIncludeExtern = lang->CodeIncludeExternDataType;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    top->addWidget(lblName);
    top->addWidget(edtName);
    top->addWidget(lblLibrary);
    top->addWidget(edtLibrary);
    layout->addLayout(top);

    rgTypeBox = new QGroupBox(Translate(QStringLiteral("rgTypeBox")), this);
    rgTypeBox->setObjectName(QStringLiteral("rgTypeBox"));
    auto *kinds = new QGridLayout(rgTypeBox);
    FKindButtons = new QButtonGroup(this);
    const bool enabled[] = {lang->EnabledUserDataTypeInt,   true,
                            lang->EnabledUserDataTypeArray, lang->EnabledUserDataTypeReal,
                            lang->EnabledUserDataTypeOther, lang->EnabledUserDataTypeEnum};
    for (int kind = dtInt; kind <= dtEnum; ++kind) {
        QString caption = Translate(QString::fromLatin1(KindNames[kind]));
        if (kind == dtRecord && !lang->RecordLabel.isEmpty())
            caption = lang->RecordLabel;
        auto *button = new QRadioButton(caption, rgTypeBox);
        button->setObjectName(QString::fromLatin1(KindNames[kind]));
        button->setEnabled(enabled[kind]);
        FKindButtons->addButton(button, kind);
        kinds->addWidget(button, kind / 2, kind % 2);
    }
    FKindButtons->button(dtRecord)->setChecked(true);
    layout->addWidget(rgTypeBox);
    auto *boxes = new QHBoxLayout;
    chkAddPtrType = new QCheckBox(Translate(QStringLiteral("chkAddPtrType")), this);
    chkAddPtrType->setObjectName(QStringLiteral("chkAddPtrType"));
    chkAddPtrType->setEnabled(lang->EnabledPointers);
    chkExternal->setTristate(lang->AllowTransExternDataType);
    chkExternal->setText(lang->ExternalLabel.isEmpty() ? Translate(QStringLiteral("chkExternal"))
                                                       : lang->ExternalLabel);
    if (!FCodeIncludeExtern)
        chkExternal->setToolTip(Translate(QStringLiteral("chkExternal.Hint")));
    edtLibrary->setToolTip(
        i18Manager->GetFormattedString(QStringLiteral("edtLibraryHint"), {lang->LibraryExt}));
    boxes->addWidget(chkAddPtrType);
    boxes->addWidget(chkExternal);
    boxes->addStretch();
    layout->addLayout(boxes);

    btnAddElement->setText(Translate(QStringLiteral("btnAddField")));
    layout->addWidget(btnAddElement, 0, Qt::AlignLeft);
    auto *captions = new QHBoxLayout;
    lblName2 = new QLabel(Translate(QStringLiteral("lblField")), this);
    lblType = new QLabel(Translate(QStringLiteral("lblType")), this);
    lblSize = new QLabel(Translate(QStringLiteral("lblSize")), this);
    captions->addWidget(lblName2);
    captions->addWidget(lblType);
    captions->addWidget(lblSize);
    captions->addStretch();
    layout->addLayout(captions);
    layout->addWidget(sbxElements, 1);
    SetElementsMaxHeight(2 * 323 - 148);

    connect(chkAddPtrType, &QCheckBox::clicked, this, [this] { DeclarationChanged(); });
    connect(FKindButtons, &QButtonGroup::idClicked, this, [this] { KindChanged(); });

    ShowControls();
    if (TProject *project = TProject::Instance())
        project->AddComponent(this);
}

TUserDataTypeKind TUserDataType::Kind() const
{
    const int kind = FKindButtons->checkedId();
    return kind >= dtInt && kind <= dtEnum ? static_cast<TUserDataTypeKind>(kind) : dtRecord;
}

void TUserDataType::SetKind(TUserDataTypeKind AKind)
{
    if (QAbstractButton *button = FKindButtons->button(AKind))
        button->setChecked(true);
    KindChanged();
}

int TUserDataType::FieldCount() const
{
    return static_cast<int>(GetElements().size());
}

void TUserDataType::SetActive(bool AValue)
{
    if (AValue == FActive)
        return;
    TTabComponent::SetActive(AValue);
    FParentForm->FormDeactivate();
    FParentForm->RefreshTabs();
}

TElement *TUserDataType::AddElement()
{
    if (HasOneRow(Kind()) && GetElements().isEmpty())
        btnAddElement->setEnabled(false);
    return TTabComponent::AddElement();
}

TElement *TUserDataType::CreateElement()
{
    auto *field = new TField(this);
    ApplyKindToRow(field, GetElements().size() <= 1);
    return field;
}

void TUserDataType::ApplyKindToRow(TField *AField, bool AFirst) const
{
    const TUserDataTypeKind kind = Kind();
    const bool typed = kind == dtRecord || kind == dtArray;
    AField->setEnabled(kind != dtInt && kind != dtReal && (AFirst || !HasOneRow(kind)));
    AField->edtName->setEnabled(kind != dtArray);
    AField->cbType->setEnabled(typed);
    AField->edtSize->setEnabled(typed);
}

void TUserDataType::KindChanged()
{
    const TUserDataTypeKind kind = Kind();
    const bool rows = kind != dtInt && kind != dtReal;
    const bool typed = kind == dtRecord || kind == dtArray;
    sbxElements->setEnabled(rows);
    lblName2->setText(
        Translate(kind == dtRecord ? QStringLiteral("lblField") : QStringLiteral("lblValue")));
    lblName2->setEnabled(kind == dtRecord || kind == dtEnum || kind == dtOther);
    lblType->setEnabled(typed);
    lblSize->setEnabled(typed);
    const QList<TField *> fields = GetFields();
    for (int i = 0; i < fields.size(); ++i)
        ApplyKindToRow(fields[i], i == 0);
    btnAddElement->setText(Translate(kind == dtRecord ? QStringLiteral("btnAddField")
                                                      : QStringLiteral("btnAddValue")));
    btnAddElement->setEnabled(rows && !(HasOneRow(kind) && !fields.isEmpty()));
    if (kind == dtEnum) {
        chkAddPtrType->setChecked(false);
        chkAddPtrType->setEnabled(false);
    } else {
        chkAddPtrType->setEnabled(GInfra->CurrentLang()->EnabledPointers);
    }
    RefreshElements();
    TProject *project = TProject::Instance();
    if (project) {
        // The kind is part of the declaration.
        project->SetChanged();
        project->RefreshStatements();
    }
    FParentForm->RepaintTabs();
    UpdateCodeEditor();
}

void TUserDataType::NameChanged()
{
    const QString name = edtName->text().trimmed();
    QString key = QStringLiteral("OkIdD");
    if (name.isEmpty())
        key = QStringLiteral("BadIdD");
    else if (IsDuplicated(edtName))
        key = QStringLiteral("DupType");
    else if (GInfra->GetNativeDataType(name))
        key = QStringLiteral("DefNtvType");
    SetEditColor(edtName, key == QLatin1String("OkIdD") ? clGreen : clRed);
    edtName->setToolTip(i18Manager->GetFormattedString(key, {name}));
    TTabComponent::NameChanged();
}

void TUserDataType::ExportCode(TOutputLines &ALines)
{
    const auto &generator = GInfra->CurrentHook(&TLangHooks::UserDataTypeGenerator);
    if (generator)
        generator(ALines, this);
}

void TUserDataType::RefreshSizeEdits()
{
    const bool updateCodeEditor = FParentForm->UpdateCodeEditor;
    FParentForm->UpdateCodeEditor = false;
    for (TField *field : GetFields()) {
        if (field->edtSize->text() != QLatin1String("1"))
            field->edtSize->Change();
    }
    FParentForm->UpdateCodeEditor = updateCodeEditor;
}

QString TUserDataType::GetTreeNodeText(int ANodeOffset) const
{
    const auto &description = GInfra->CurrentHook(&TLangHooks::GetUserTypeDesc);
    if (description)
        return description(const_cast<TUserDataType *>(this)).trimmed();
    return TTabComponent::GetTreeNodeText(ANodeOffset);
}

QString TUserDataType::GetExternModifier() const
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    switch (chkExternal->checkState()) {
    case Qt::Checked:
        return lang->DataTypeExternal;
    case Qt::PartiallyChecked:
        return lang->DataTypeTransExternal;
    default:
        return lang->DataTypeNotExternal;
    }
}

void TUserDataType::ExportToXML(QDomElement &ANode)
{
    QDomElement node = ANode.ownerDocument().createElement(QStringLiteral("datatype"));
    ANode.appendChild(node);
    WriteTabXML(node);
    if (chkAddPtrType->isEnabled() && chkAddPtrType->isChecked())
        node.setAttribute(QStringLiteral("pointer"), XMLValues::BoolText(true));
    node.setAttribute(QStringLiteral("kind"), QString::fromLatin1(KindNames[Kind()]));
}

TError TUserDataType::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    const QString kindName = XMLValues::RequiredString(ANode, QStringLiteral("kind"));
    // The earlier tabs stay as they are while this one is read: its fields share one list.
    FReadingTypes = static_cast<TDataTypesForm *>(FParentForm)->TypesBefore(this);
    FReading = true;
    const auto read = qScopeGuard([this] {
        FReading = false;
        FReadingTypes.clear();
    });
    ReadTabXML(ANode);
    if (chkAddPtrType->isEnabled())
        chkAddPtrType->setChecked(XMLValues::OptionalBool(ANode, QStringLiteral("pointer"), false));
    // A kind of no known name reads as a record, the kind a new type starts with.
    TUserDataTypeKind kind = dtRecord;
    for (int i = dtInt; i <= dtEnum; ++i) {
        if (kindName == QLatin1String(KindNames[i]))
            kind = static_cast<TUserDataTypeKind>(i);
    }
    SetKind(kind);
    return errNone;
}

QStringList TUserDataType::FieldTypes() const
{
    return FReading ? FReadingTypes : TInfra::DataTypeComboItems(TabIndex(), false);
}

QList<TField *> TUserDataType::GetFields() const
{
    QList<TField *> result;
    for (TElement *element : GetElements()) {
        if (auto *field = qobject_cast<TField *>(element))
            result.append(field);
    }
    return result;
}

TField *TUserDataType::GetFirstField() const
{
    const QList<TField *> fields = GetFields();
    return fields.isEmpty() ? nullptr : fields.first();
}

int TUserDataType::GetDimensionCount() const
{
    TField *first = GetFirstField();
    if (Kind() != dtArray || !first || !first->edtSize->ParseSize())
        return 0;
    return qMax(0, first->edtSize->GetDimensionCount());
}

QString TUserDataType::GetDimensions() const
{
    TField *first = GetFirstField();
    if (Kind() != dtArray || !first || !first->edtSize->ParseSize())
        return QString();
    return first->edtSize->text().trimmed();
}

int TUserDataType::GetOriginalType() const
{
    TField *first = GetFirstField();
    if (Kind() == dtArray && first)
        return TDeclareChecks::GetType(first->cbType->currentText());
    return TDeclareChecks::GetType(edtName->text().trimmed());
}

bool TUserDataType::IsValidEnumValue(const QString &AValue) const
{
    if (Kind() != dtEnum)
        return false;
    for (TField *field : GetFields()) {
        if (field->Name() == AValue)
            return true;
    }
    return false;
}

void TUserDataType::RefreshFieldTypes()
{
    const QList<TField *> fields = GetFields();
    if (fields.isEmpty())
        return;
    const QStringList types = FieldTypes();
    for (TField *field : fields)
        TInfra::FillDataTypeCombo(field->cbType, types);
}

// ---------------------------------------------------------------------------------------------

TField::TField(TUserDataType *AParentTab)
    : TElement(AParentTab, false)
{
    // Only the types of earlier tabs can be used.
    TInfra::FillDataTypeCombo(cbType, AParentTab->FieldTypes());
    edtSize = new TSizeEdit(this);
    edtSize->setObjectName(QStringLiteral("edtSize"));
    edtSize->setFrame(false);
    edtSize->OnChange = [this] { SizeChanged(); };
    AddControl(edtSize, 70);
}

void TField::NameChanged()
{
    const TUserDataTypeKind kind = static_cast<TUserDataType *>(FParentTab)->Kind();
    if (kind != dtArray && kind != dtOther) {
        TElement::NameChanged();
        return;
    }
    // The name holds free text for these kinds.
    const bool valid = !edtName->text().isEmpty() || edtName->hasFocus();
    ShowNameVerdict(valid ? QStringLiteral("OkIdD") : QStringLiteral("BadIdD"));
}

QDomElement TField::ExportToXML(QDomElement &ANode)
{
    QDomElement node = TElement::ExportToXML(ANode);
    node.setAttribute(QStringLiteral("size"), edtSize->text().trimmed());
    return node;
}

void TField::ImportFromXML(const QDomElement &ANode)
{
    TElement::ImportFromXML(ANode);
    const QString size = XMLValues::RequiredString(ANode, QStringLiteral("size")).trimmed();
    edtSize->setText(size.isEmpty() ? QStringLiteral("1") : size);
}

bool TField::IsValid() const
{
    return TElement::IsValid() && (!edtSize->isEnabled() || !edtSize->IsRed());
}

void TField::SizeChanged()
{
    FParentForm->RepaintTabs();
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    if (FParentForm->UpdateCodeEditor)
        FParentTab->UpdateCodeEditor();
}
