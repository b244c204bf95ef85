#pragma once

#include "services/Interfaces.h"
#include "services/Types.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QDomElement;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TElement;
class TPageControlForm;

// A tab of the functions or data types window: a named, possibly external item of a library,
// with a list of element rows. Function headers and user data types build on it.
class TTabComponent : public QWidget,
                      public IGenericComparable,
                      public IWithFocus,
                      public IWithSizeEdits,
                      public IWithName,
                      public IWithTab,
                      public IWithId,
                      public IXMLable,
                      public IExportable
{
    Q_OBJECT

public:
    explicit TTabComponent(TPageControlForm *AParentForm);
    ~TTabComponent() override;

    int Id() const { return FId; }
    bool Active() const { return FActive; }
    QObject *ParentObject() const { return FParentObject; }
    TPageControlForm *ParentForm() const { return FParentForm; }
    QString ElementTypeId() const { return FElementTypeId; }
    int ScrollPos() const;
    // Position of the tab in its window's tab set (hidden tabs count).
    int TabIndex() const;

    void SetActive(bool AValue) override;
    bool GetActive() const override { return FActive; }
    // The add button: a new row at the bottom, its name focused and checked.
    virtual TElement *AddElement();
    virtual TElement *CreateElement() = 0;
    virtual void DeclarationChanged();
    virtual void NameChanged();
    void ExportCode(TOutputLines &ALines) override = 0;
    // The project file: ExportToXML appends the item's element to ANode; ImportFromXML reads
    // the item's element ANode.
    void ExportToXML(QDomElement &ANode) override = 0;
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode) override = 0;
    void RefreshSizeEdits() override = 0;
    QString GetTreeNodeText(int ANodeOffset = 0) const override;
    // The tab's explorer node under ANode.
    void GenerateTree(QTreeWidgetItem *ANode);
    virtual void RefreshElements();
    virtual QString GetExternModifier() const = 0;

    // Another visible tab of the window has the same trimmed name.
    bool IsDuplicated(const QLineEdit *ANameEdit) const;
    // Another visible row of this tab has the same trimmed name.
    bool IsDuplicatedElement(const TElement *AElement) const;
    bool HasInvalidElement() const;
    // The caption colour: red with an invalid row, else the name's colour.
    void RefreshFontColor();
    // The same for the tab at AIndex, which it is.
    void RefreshFontColor(int AIndex);
    TColor TabColor() const;
    bool IsRed() const { return TabColor() == clRed; }
    // The visible rows, top first.
    QList<TElement *> GetElements() const;
    // The code editor refreshes this object's code, unless external items stay out of the code
    // and this one is external.
    void UpdateCodeEditor();

    // Empty while the tab is inactive or red.
    QString GetName() const override;
    QString GetLibrary() const override;
    QWidget *GetTab() const override { return const_cast<TTabComponent *>(this); }
    int GetId() const override { return FId; }
    int GetCompareValue(int ACompareType) const override;

    // IExportable: the file name is the name field's text; the file holds the item's element
    // alone; the picture is the tab.
    QString GetExportFileName() const override;
    TError ExportToXMLFile(const QString &AFile) override;
    void ExportToGraphic(QImage &AGraphic) override;

    // IWithFocus
    bool RetrieveFocus(TFocusInfo &AInfo) override;
    bool CanBeFocused() const override { return FActive; }
    TColor GetFocusColor() const override { return TabColor(); }
    bool Remove(QTreeWidgetItem *ANode) override;
    bool CanRemove() const override { return FActive; }
    bool IsBoldDesc() const override { return false; }

    // The rows' list: element rows are stacked in it, top to bottom.
    QVBoxLayout *ElementsLayout() const { return FElementsLayout; }
    // The row list is as high as its rows, up to its maximum height; beyond that it scrolls.
    void UpdateElementsHeight();
    void SetElementsMaxHeight(int AHeight);
    int ElementsMaxHeight() const { return FElementsMaxHeight; }
    // Exchanges two rows of the list.
    void SwapElements(TElement *A, TElement *B);

    QScrollArea *sbxElements;
    QLineEdit *edtName;
    QCheckBox *chkExternal;
    QLineEdit *edtLibrary;
    QLabel *lblName;
    QLabel *lblLibrary;
    QPushButton *btnAddElement;

protected:
    // The tab may already be on screen when a derived tab lays out its controls: they are shown
    // at the end of its construction.
    void ShowControls();
    // What headers and data types share in the file: id, name, external state, library and
    // the element rows (read rows are added at the bottom, in file order).
    void WriteTabXML(QDomElement &AItem);
    void ReadTabXML(const QDomElement &AItem);

    TPageControlForm *FParentForm;
    int FId = -1;
    QObject *FParentObject;
    bool FActive = true;
    bool FCodeIncludeExtern = false;
    QString FElementTypeId;

private:
    QWidget *FElementsBox;
    QVBoxLayout *FElementsLayout;
    int FElementsMaxHeight = 200;
};
