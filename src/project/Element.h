#pragma once

#include "services/Types.h"

#include <QLineEdit>
#include <QWidget>

class QComboBox;
class QDomElement;
class QHBoxLayout;
class QPushButton;
class ITabHost;
class TTabComponent;

// The verdict colour of an edit: shown as its text colour and kept as a value.
void SetEditColor(QWidget *AEdit, TColor AColor);
TColor EditColor(const QWidget *AEdit);

// What a row of a tab holds, read from its controls or kept as plain values by a tab whose
// controls are not built yet.
struct TElementRow
{
    // The name as typed (untrimmed), the type selector's text, the name's verdict.
    QString Name;
    QString Type;
    TColor NameColor = clRed;
    QString NameHint;
    // A parameter's default value as typed, "array" and "by reference".
    QString Default;
    bool Table = false;
    bool Reference = false;
    // A field's size as shown (upper case) and whether it fails to read.
    QString Size = QStringLiteral("1");
    bool SizeRed = false;
};

// The name edit of an element row: leaving it runs its check once more, so that an empty name
// is tolerated while typed and flagged once the user moves on.
class TNameEdit final : public QLineEdit
{
    Q_OBJECT

public:
    explicit TNameEdit(QWidget *AParent);

signals:
    void Left();

protected:
    void focusOutEvent(QFocusEvent *AEvent) override;
};

// One row of a tab's element list: a parameter of a function or a field of a data type.
// Rows are ordered by their position in the list; dragging one onto another swaps them.
class TElement : public QWidget
{
    Q_OBJECT

public:
    // Without APopulateTypes the type selector is left empty for the row to fill.
    explicit TElement(TTabComponent *AParentTab, bool APopulateTypes = true);

    TTabComponent *ParentTab() const { return FParentTab; }
    ITabHost *ParentForm() const { return FParentForm; }
    QString TypeId() const { return FTypeId; }
    QString HintStr() const { return FHintStr; }
    // Not removed by its remove button: shown whenever the list is.
    bool IsShown() const;
    // The trimmed name.
    QString Name() const;

    virtual void TypeChanged();
    virtual void NameChanged();
    // The row's values; setting them changes no verdict and runs no handler.
    virtual TElementRow Row() const;
    virtual void ApplyRow(const TElementRow &ARow);
    // The project file: the row's element appended to ANode, as its tab writes rows.
    QDomElement ExportToXML(QDomElement &ANode);
    virtual bool IsValid() const;
    // The verdict key of a name: "OkIdD" for a valid one. An empty name is tolerated while the
    // user is typing it (AFocused).
    static QString NameVerdictKey(const QString &AText, bool AFocused, bool ADuplicated);
    // Selects a type kept while a row or tab had no controls, adding it to the list if the list
    // lacks it.
    static void SelectKeptType(QComboBox *ACombo, const QString &ATypeName);
    // The remove button: the row hides, the tab re-checks its rows, and the row is destroyed
    // once the current event is over.
    void RemoveClicked();
    // Swaps this row with AOther of the same list.
    bool DropOn(TElement *AOther);

    TNameEdit *edtName;
    QComboBox *cbType;
    QPushButton *btnRemove;

protected:
    // Adds a control of a derived row before the remove button.
    void AddControl(QWidget *AControl, int AWidth);
    // Selects ATypeName in the type list, or its first entry when the list lacks it.
    static void SelectType(QComboBox *ACombo, const QString &ATypeName);

    // Colour and hint of the name for a verdict key ("OkIdD" for a valid name).
    void ShowNameVerdict(const QString &AKey);
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

    QString FTypeId;
    QString FHintStr;
    TTabComponent *FParentTab;
    ITabHost *FParentForm;

private:
    QHBoxLayout *FLayout;
    bool FDragging = false;
    bool FRemoved = false;
};
