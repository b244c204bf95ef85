/*
 * Holds one user data type of a project as a tab: its kind, an optional pointer type and its rows
 * of fields or values. The state has two homes: until the controls are built it lies in FKind,
 * FAddPointer and FRows, afterwards in the widgets, so a method that reads or changes it must
 * first know which one is in force. A change of kind, by a click or from XML, passes through
 * KindChanged, which brings the controls in line and then tells the project and the window. TField
 * is the widget of one row and exchanges its contents as a TElementRow.
 */
#include "project/UserDataType.h"

#include "lang/LangDefinition.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "project/TabHost.h"
#include "lang/XMLValues.h"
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

// Indexed by TUserDataTypeKind, so the order must follow the enum. The strings also serve as
// translation keys, object names and the kind attribute in XML: a renamed entry would make saved
// types of that kind read as records.
const char *const KindNames[] = {"dtInt", "dtRecord", "dtArray", "dtReal", "dtOther", "dtEnum"};

// These kinds use the first row alone; for an array it holds the element type and the dimensions.
bool HasOneRow(TUserDataTypeKind AKind)
{
    return AKind == dtArray || AKind == dtOther;
}

} // namespace

TUserDataType::TUserDataType(ITabHost *AParentForm)
    : TTabComponent(AParentForm)
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    FElementTypeId = QStringLiteral("field");
    FCodeIncludeExtern = lang->CodeIncludeExternDataType;
    FExternalTristate = lang->AllowTransExternDataType;
    FinishConstruction();
    // Joining the project is the last step, when the tab's own fields are set; with no project it
    // is skipped.
    if (TProject *project = TProject::Instance())
        project->AddComponent(this);
}

QString TUserDataType::KindCaption(TUserDataTypeKind AKind)
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    // Only the record's caption can come from the language definition; an empty label falls back
    // on the translation.
    if (AKind == dtRecord && !lang->RecordLabel.isEmpty())
        return lang->RecordLabel;
    return Translate(QString::fromLatin1(KindNames[AKind]));
}

// The rule ApplyKindToRow sets on the widgets, worked out from the kind alone so that rows can be
// judged without controls. For dtArray row 0 is enabled and row 1 is not; for dtInt no row is.
bool TUserDataType::RowEnabled(TUserDataTypeKind AKind, int AIndex)
{
    return AKind != dtInt && AKind != dtReal && (AIndex == 0 || !HasOneRow(AKind));
}

bool TUserDataType::RowNameEnabled(TUserDataTypeKind AKind, int AIndex)
{
    return RowEnabled(AKind, AIndex) && AKind != dtArray;
}

// Stands for the size as well: type and size are enabled together, and RowValid asks this before
// it looks at the size.
bool TUserDataType::RowTypeEnabled(TUserDataTypeKind AKind, int AIndex)
{
    return RowEnabled(AKind, AIndex) && (AKind == dtRecord || AKind == dtArray);
}

// Matches the enabled state ApplyKind gives chkAddPtrType, for use while that box does not exist
// yet.
bool TUserDataType::PointerEnabled() const
{
    return GInfra->CurrentLang()->EnabledPointers && Kind() != dtEnum;
}

void TUserDataType::CreateControls()
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    top->addWidget(lblName);
    top->addWidget(edtName);
    top->addWidget(lblLibrary);
    top->addWidget(edtLibrary);
    layout->addLayout(top);

    rgTypeBox.Set(new QGroupBox(Translate(QStringLiteral("rgTypeBox")), this));
    rgTypeBox->setObjectName(QStringLiteral("rgTypeBox"));
    auto *kinds = new QGridLayout(rgTypeBox);
    FKindButtons.Set(new QButtonGroup(this));
    // Indexed by kind like KindNames. Records have no switch in the language definition and can be
    // chosen in every language.
    const bool enabled[] = {lang->EnabledUserDataTypeInt,   true,
                            lang->EnabledUserDataTypeArray, lang->EnabledUserDataTypeReal,
                            lang->EnabledUserDataTypeOther, lang->EnabledUserDataTypeEnum};
    for (int kind = dtInt; kind <= dtEnum; ++kind) {
        auto *button =
            new QRadioButton(KindCaption(static_cast<TUserDataTypeKind>(kind)), rgTypeBox);
        button->setObjectName(QString::fromLatin1(KindNames[kind]));
        button->setEnabled(enabled[kind]);
        // The button's id is the kind itself, which lets Kind turn checkedId back into the enum.
        FKindButtons->addButton(button, kind);
        kinds->addWidget(button, kind / 2, kind % 2);
    }
    FKindButtons->button(FKind)->setChecked(true);
    layout->addWidget(rgTypeBox);
    auto *boxes = new QHBoxLayout;
    chkAddPtrType.Set(new QCheckBox(Translate(QStringLiteral("chkAddPtrType")), this));
    chkAddPtrType->setObjectName(QStringLiteral("chkAddPtrType"));
    chkAddPtrType->setEnabled(lang->EnabledPointers);
    chkAddPtrType->setChecked(FAddPointer);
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
    lblName2.Set(new QLabel(Translate(QStringLiteral("lblField")), this));
    lblType.Set(new QLabel(Translate(QStringLiteral("lblType")), this));
    lblSize.Set(new QLabel(Translate(QStringLiteral("lblSize")), this));
    captions->addWidget(lblName2);
    captions->addWidget(lblType);
    captions->addWidget(lblSize);
    captions->addStretch();
    layout->addLayout(captions);
    layout->addWidget(sbxElements, 1);
    SetElementsMaxHeight(2 * 323 - 148);
}

// Captions and enabled states are fitted to the kind here without KindChanged, which would mark
// the project as changed merely because the controls were built.
void TUserDataType::ControlsCreated()
{
    ApplyKind();
}

// Both signals come from clicks and not from setChecked, so SetKind, ApplyKind and ImportFromXML
// can set the buttons without starting these handlers. SetKind therefore calls KindChanged itself.
void TUserDataType::ConnectControls()
{
    connect(chkAddPtrType, &QCheckBox::clicked, this, [this] { DeclarationChanged(); });
    connect(FKindButtons, &QButtonGroup::idClicked, this, [this] { KindChanged(); });
}

TUserDataTypeKind TUserDataType::Kind() const
{
    if (!ControlsBuilt())
        return FKind;
    const int kind = FKindButtons.Built()->checkedId();
    // With no button checked the id is -1, which the range check turns into dtRecord.
    return kind >= dtInt && kind <= dtEnum ? static_cast<TUserDataTypeKind>(kind) : dtRecord;
}

void TUserDataType::SetKind(TUserDataTypeKind AKind)
{
    if (!ControlsBuilt())
        FKind = AKind;
    else if (QAbstractButton *button = FKindButtons->button(AKind))
        button->setChecked(true);
    // Runs even when AKind was already set, so the project is marked as changed in that case too.
    KindChanged();
}

int TUserDataType::FieldCount() const
{
    return RowCount();
}

bool TUserDataType::AddsPointerType() const
{
    return ControlsBuilt() ? chkAddPtrType.Built()->isChecked() : FAddPointer;
}

// The window hands on its edits first, and only then do its tabs refresh what they offer. An
// unchanged value returns early and causes neither.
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
    BuildControls();
    // The row about to be added is the only one these kinds take, so the button goes off before it
    // comes.
    if (HasOneRow(Kind()) && GetElements().isEmpty())
        btnAddElement->setEnabled(false);
    return TTabComponent::AddElement();
}

TElement *TUserDataType::CreateElement()
{
    auto *field = new TField(this);
    // A new row needs the enabled states of the kind at once: ApplyKind is called for a change of
    // kind, not for an added row.
    ApplyKindToRow(field, GetElements().size() <= 1);
    return field;
}

void TUserDataType::ApplyKindToRow(TField *AField, bool AFirst) const
{
    const TUserDataTypeKind kind = Kind();
    const bool typed = kind == dtRecord || kind == dtArray;
    // Disabling the field disables the edits inside it whatever their own state. For dtEnum the
    // row and its name stay enabled while type and size do not.
    AField->setEnabled(kind != dtInt && kind != dtReal && (AFirst || !HasOneRow(kind)));
    AField->edtName->setEnabled(kind != dtArray);
    AField->cbType->setEnabled(typed);
    AField->edtSize->setEnabled(typed);
}

void TUserDataType::ApplyKind()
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
    // For an array the button is enabled while there is no field; with one field the second
    // condition fails and it goes off.
    btnAddElement->setEnabled(rows && !(HasOneRow(kind) && !fields.isEmpty()));
    // The check mark is removed and not only greyed out. Going back to another kind enables the
    // box again but leaves it unchecked.
    if (kind == dtEnum) {
        chkAddPtrType->setChecked(false);
        chkAddPtrType->setEnabled(false);
    } else {
        chkAddPtrType->setEnabled(GInfra->CurrentLang()->EnabledPointers);
    }
}

void TUserDataType::KindChanged()
{
    // Without controls only the pointer flag needs correcting, since RowEnabled and its relatives
    // work out the rest from the kind on demand.
    if (ControlsBuilt())
        ApplyKind();
    else if (FKind == dtEnum)
        FAddPointer = false;
    // Names are judged by kind, as RowNameKey and TField::NameChanged show, so the rows are
    // refreshed once the new kind is in place.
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

// The first match decides: empty, then duplicated, then the name of a native type. A name of
// blanks is trimmed to nothing and gives BadIdD; only OkIdD shows green.
void TUserDataType::NameChanged()
{
    const QString name = NameText().trimmed();
    QString key = QStringLiteral("OkIdD");
    if (name.isEmpty())
        key = QStringLiteral("BadIdD");
    else if (IsDuplicatedName())
        key = QStringLiteral("DupType");
    else if (GInfra->GetNativeDataType(name))
        key = QStringLiteral("DefNtvType");
    SetNameVerdict(key == QLatin1String("OkIdD") ? clGreen : clRed,
                   i18Manager->GetFormattedString(key, {name}));
    TTabComponent::NameChanged();
}

void TUserDataType::ExportCode(TOutputLines &ALines)
{
    // For a language without this hook ALines stays as it is.
    const auto &generator = GInfra->CurrentHook(&TLangHooks::UserDataTypeGenerator);
    if (generator)
        generator(ALines, this);
}

void TUserDataType::RefreshSizeEdits()
{
    // Without controls the verdict goes straight into SizeRed, and the window and project are told
    // once after the loop. If every size is "1", nobody is told.
    if (!ControlsBuilt()) {
        bool changed = false;
        for (TElementRow &row : FRows) {
            if (row.Size != QLatin1String("1")) {
                row.SizeRed = !TSizeEdit::ParseSizeText(row.Size);
                changed = true;
            }
        }
        if (changed) {
            FParentForm->RepaintTabs();
            if (TProject *project = TProject::Instance())
                project->SetChanged();
        }
        return;
    }
    // SizeChanged updates the code editor only while this flag is true, so the loop sets off no
    // update per field. The former value is put back rather than true, so that a caller's own
    // false survives.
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
    // The hook takes a non-const pointer, hence the cast in a const method; without a hook the
    // base class gives the text.
    const auto &description = GInfra->CurrentHook(&TLangHooks::GetUserTypeDesc);
    if (description)
        return description(const_cast<TUserDataType *>(this)).trimmed();
    return TTabComponent::GetTreeNodeText(ANodeOffset);
}

QString TUserDataType::GetExternModifier() const
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    switch (ExternalState()) {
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
    // A checked but disabled box is not written. The attribute appears only when true, and
    // ImportFromXML takes a missing one as false.
    const bool pointer = ControlsBuilt() ? chkAddPtrType->isEnabled() && chkAddPtrType->isChecked()
                                         : PointerEnabled() && FAddPointer;
    if (pointer)
        node.setAttribute(QStringLiteral("pointer"), XMLValues::BoolText(true));
    node.setAttribute(QStringLiteral("kind"), QString::fromLatin1(KindNames[Kind()]));
}

TError TUserDataType::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    const QString kindName = XMLValues::RequiredString(ANode, QStringLiteral("kind"));
    // The earlier tabs stay as they are while this one is read: its fields share one list.
    auto *typesHost = dynamic_cast<IDataTypesHost *>(FParentForm);
    // Worked out once per read: each field created meanwhile gets this list through FieldTypes
    // instead of having it gathered again. A window that is no IDataTypesHost falls back on the
    // general list.
    FReadingTypes =
        typesHost ? typesHost->TypesBefore(this) : TInfra::DataTypeComboItems(TabIndex(), false);
    FReading = true;
    // Ends the reading state on every way out, after SetKind too, so that FieldTypes cannot go on
    // answering from an old list.
    const auto read = qScopeGuard([this] {
        FReading = false;
        FReadingTypes.clear();
    });
    ReadTabXML(ANode);
    // The pointer flag is set before the kind: if the kind turns out to be dtEnum, SetKind clears
    // the flag again.
    const bool pointer = XMLValues::OptionalBool(ANode, QStringLiteral("pointer"), false);
    if (!ControlsBuilt()) {
        if (PointerEnabled())
            FAddPointer = pointer;
    } else if (chkAddPtrType->isEnabled()) {
        chkAddPtrType->setChecked(pointer);
    }
    // A kind of no known name reads as a record, the kind a new type starts with.
    TUserDataTypeKind kind = dtRecord;
    for (int i = dtInt; i <= dtEnum; ++i) {
        if (kindName == QLatin1String(KindNames[i]))
            kind = static_cast<TUserDataTypeKind>(i);
    }
    SetKind(kind);
    return errNone;
}

// Outside a read the list is gathered anew on each call, so it follows changes in the other tabs.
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

// Gives null for a type without fields, so callers must check.
TField *TUserDataType::GetFirstField() const
{
    const QList<TField *> fields = GetFields();
    return fields.isEmpty() ? nullptr : fields.first();
}

// 0 stands for a kind other than array, no row, or a size that does not parse; qMax turns a
// negative count into 0 as well.
int TUserDataType::GetDimensionCount() const
{
    const QList<TElementRow> rows = Rows();
    if (Kind() != dtArray || rows.isEmpty() || !TSizeEdit::ParseSizeText(rows.first().Size))
        return 0;
    return qMax(0, TDeclareChecks::GetDimensionCount(rows.first().Size));
}

// Makes the same checks as GetDimensionCount, so the two reject the same types and sizes.
QString TUserDataType::GetDimensions() const
{
    const QList<TElementRow> rows = Rows();
    if (Kind() != dtArray || rows.isEmpty() || !TSizeEdit::ParseSizeText(rows.first().Size))
        return QString();
    return rows.first().Size.trimmed();
}

// An array answers with its element type: if its first row has type "int", the result is that of
// "int" and not of the array's own name. An array without rows is looked up by its name, like the
// other kinds.
int TUserDataType::GetOriginalType() const
{
    if (Kind() == dtArray) {
        const QList<TElementRow> rows = Rows();
        if (!rows.isEmpty())
            return TDeclareChecks::GetType(rows.first().Type);
    }
    return TDeclareChecks::GetType(NameText().trimmed());
}

bool TUserDataType::IsValidEnumValue(const QString &AValue) const
{
    if (Kind() != dtEnum)
        return false;
    for (const TElementRow &row : Rows()) {
        // The row's name is trimmed but AValue is not, and case counts: a row " RED " matches
        // "RED" but neither "red" nor "RED ".
        if (row.Name.trimmed() == AValue)
            return true;
    }
    return false;
}

void TUserDataType::RefreshFieldTypes()
{
    if (RowCount() > 0)
        SetFieldTypes(FieldTypes());
}

void TUserDataType::SetFieldTypes(const QStringList &ATypes)
{
    // Without controls ATypes is not kept; the type of each row is only resolved against it.
    if (!ControlsBuilt()) {
        for (TElementRow &row : FRows)
            row.Type = ResolveType(ATypes, row.Type);
        return;
    }
    for (TField *field : GetFields())
        TInfra::FillDataTypeCombo(field->cbType, ATypes);
}

QDomElement TUserDataType::WriteRowXML(QDomElement &AItem, const TElementRow &ARow) const
{
    QDomElement node = TTabComponent::WriteRowXML(AItem, ARow);
    // QDomElement shares its node, so the attribute set here lands in the element the base class
    // made.
    node.setAttribute(QStringLiteral("size"), ARow.Size.trimmed());
    return node;
}

TElementRow TUserDataType::ReadRowXML(const QDomElement &ANode) const
{
    TElementRow row = TTabComponent::ReadRowXML(ANode);
    const QString size = XMLValues::RequiredString(ANode, QStringLiteral("size")).trimmed();
    // The size edit shows its text in upper case and checks it once it changed from "1".
    row.Size = size.isEmpty() ? QStringLiteral("1") : size.toUpper();
    // An empty size has become "1" and passes unparsed, while " n " has become "N" and is parsed.
    row.SizeRed = row.Size != QLatin1String("1") && !TSizeEdit::ParseSizeText(row.Size);
    return row;
}

// Does for stored rows what TField::NameChanged does for widgets. There is no focus to consider,
// so an empty name is bad at once. AIndex must be a valid index of FRows.
QString TUserDataType::RowNameKey(int AIndex) const
{
    const TUserDataTypeKind kind = Kind();
    if (kind != dtArray && kind != dtOther)
        return TTabComponent::RowNameKey(AIndex);
    // The name holds free text for these kinds.
    return FRows.at(AIndex).Name.isEmpty() ? QStringLiteral("BadIdD") : QStringLiteral("OkIdD");
}

// In an array's first row the name is passed over and a red size fails the row; in an enumeration
// the name counts and a red size does not.
bool TUserDataType::RowValid(int AIndex) const
{
    const TUserDataTypeKind kind = Kind();
    // A disabled name is no fault; a disabled size neither.
    return (!RowNameEnabled(kind, AIndex) || TTabComponent::RowValid(AIndex)) &&
           (!RowTypeEnabled(kind, AIndex) || !FRows.at(AIndex).SizeRed);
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
    // The cast holds because the constructor takes only a TUserDataType as parent tab.
    const TUserDataTypeKind kind = static_cast<TUserDataType *>(FParentTab)->Kind();
    if (kind != dtArray && kind != dtOther) {
        TElement::NameChanged();
        return;
    }
    // The name holds free text for these kinds.
    const bool valid = !edtName->text().isEmpty() || edtName->hasFocus();
    // An empty name passes while the edit has the focus, so it is not shown as bad while the user
    // is still in it.
    ShowNameVerdict(valid ? QStringLiteral("OkIdD") : QStringLiteral("BadIdD"));
}

// The verdict travels with the text, so ApplyRow can show it again without parsing the size.
TElementRow TField::Row() const
{
    TElementRow row = TElement::Row();
    row.Size = edtSize->text();
    row.SizeRed = edtSize->IsRed();
    return row;
}

void TField::ApplyRow(const TElementRow &ARow)
{
    TElement::ApplyRow(ARow);
    // Filling in a stored row is no edit by the user, so the edit's signals are blocked; the
    // verdict is then shown explicitly.
    const QSignalBlocker blocker(edtSize);
    edtSize->setText(ARow.Size);
    edtSize->ShowVerdict(ARow.SizeRed);
}

bool TField::IsValid() const
{
    // A disabled row disables its size edit too, so a red size left over in a row the kind does
    // not use is no fault.
    return TElement::IsValid() && (!edtSize->isEnabled() || !edtSize->IsRed());
}

// The captions and the project's changed state follow every change, the code editor only while no
// bulk refresh such as RefreshSizeEdits holds the flag down.
void TField::SizeChanged()
{
    FParentForm->RepaintTabs();
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    if (FParentForm->UpdateCodeEditor)
        FParentTab->UpdateCodeEditor();
}
