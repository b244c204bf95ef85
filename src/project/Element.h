#pragma once

#include "services/Types.h"

#include <QLineEdit>
#include <QWidget>

class QComboBox;
class QDomElement;
class QHBoxLayout;
class QPushButton;
class TPageControlForm;
class TTabComponent;

// The verdict colour of an edit: shown as its text colour and kept as a value.
void SetEditColor(QWidget *AEdit, TColor AColor);
TColor EditColor(const QWidget *AEdit);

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
    TPageControlForm *ParentForm() const { return FParentForm; }
    QString TypeId() const { return FTypeId; }
    QString HintStr() const { return FHintStr; }
    // Not removed by its remove button: shown whenever the list is.
    bool IsShown() const;
    // The trimmed name.
    QString Name() const;

    virtual void TypeChanged();
    virtual void NameChanged();
    // The project file: one element named by the row's kind ("arg" or "field") appended to
    // ANode, holding the row's name and type; answers that element.
    virtual QDomElement ExportToXML(QDomElement &ANode);
    virtual void ImportFromXML(const QDomElement &ANode);
    virtual bool IsValid() const;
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
    TPageControlForm *FParentForm;

private:
    QHBoxLayout *FLayout;
    bool FDragging = false;
    bool FRemoved = false;
};
