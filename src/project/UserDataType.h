#pragma once

#include "project/Element.h"
#include "project/TabComponent.h"

#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class ITabHost;
class TSizeEdit;

// A data type declared by the user on its tab of the data types window: an integer or real type
// of its own, a record, an array, an enumeration or an "other" type whose definition is free text.
class TUserDataType final : public TTabComponent
{
    Q_OBJECT

public:
    // AParentForm is the data types window (an IDataTypesHost as well).
    explicit TUserDataType(ITabHost *AParentForm);

    TUserDataTypeKind Kind() const;
    void SetKind(TUserDataTypeKind AKind);
    int FieldCount() const;
    // The kind's caption, as its choice shows it (without the accelerator mark).
    static QString KindCaption(TUserDataTypeKind AKind);
    // The type adds a pointer type of it to the types offered.
    bool AddsPointerType() const;
    // Whether the row at AIndex of a type of AKind is enabled, and its name and its type and
    // size.
    static bool RowEnabled(TUserDataTypeKind AKind, int AIndex);
    static bool RowNameEnabled(TUserDataTypeKind AKind, int AIndex);
    static bool RowTypeEnabled(TUserDataTypeKind AKind, int AIndex);

    void SetActive(bool AValue) override;
    TElement *AddElement() override;
    TElement *CreateElement() override;
    void NameChanged() override;
    void ExportCode(TOutputLines &ALines) override;
    void RefreshSizeEdits() override;
    QString GetTreeNodeText(int ANodeOffset = 0) const override;
    QString GetExternModifier() const override;
    // A datatype element; reading selects the kind after the rows exist.
    void ExportToXML(QDomElement &ANode) override;
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode) override;

    // The kind group's click: rows, captions and the add button follow the kind's rules.
    void KindChanged();
    // The visible rows, top first; the first of them or none.
    QList<class TField *> GetFields() const;
    TField *GetFirstField() const;
    // For an array type whose first row has a valid size: its dimensions; else 0 and empty.
    int GetDimensionCount() const;
    QString GetDimensions() const;
    // Type id of the name; of the element type for an array.
    int GetOriginalType() const;
    // An enumeration's value of exactly that text.
    bool IsValidEnumValue(const QString &AValue) const;
    // Rows' type lists offer the native types and the user types of earlier tabs.
    void RefreshFieldTypes();
    // The same with the list ATypes.
    void SetFieldTypes(const QStringList &ATypes);

    TTabControl<QCheckBox> chkAddPtrType{this};
    TTabControl<QGroupBox> rgTypeBox{this};
    TTabControl<QButtonGroup> FKindButtons{this};
    TTabControl<QLabel> lblName2{this};
    TTabControl<QLabel> lblType{this};
    TTabControl<QLabel> lblSize{this};

    // What the fields' type selectors offer: the native types and the types of earlier tabs.
    QStringList FieldTypes() const;

    QDomElement WriteRowXML(QDomElement &AItem, const TElementRow &ARow) const override;
    TElementRow ReadRowXML(const QDomElement &ANode) const override;

protected:
    void CreateControls() override;
    void ControlsCreated() override;
    void ConnectControls() override;
    QStringList RowTypes() const override { return FieldTypes(); }
    QString RowNameKey(int AIndex) const override;
    bool RowValid(int AIndex) const override;

private:
    void ApplyKindToRow(TField *AField, bool AFirst) const;
    // Captions and enabling of the controls for the kind.
    void ApplyKind();
    bool PointerEnabled() const;

    bool FReading = false;
    QStringList FReadingTypes;
    TUserDataTypeKind FKind = dtRecord;
    bool FAddPointer = false;
};

// A field row of a data type: name, type and size.
class TField final : public TElement
{
    Q_OBJECT

public:
    explicit TField(TUserDataType *AParentTab);

    void NameChanged() override;
    bool IsValid() const override;
    TElementRow Row() const override;
    void ApplyRow(const TElementRow &ARow) override;
    // The size edit's check.
    void SizeChanged();

    TSizeEdit *edtSize;
};
