#pragma once

#include "project/Element.h"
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
class ITabHost;
class TTabComponent;

// A control of a tab, made with the tab's other controls the first time any of them is used: a
// tab read from a file keeps what it shows as plain values until it is shown or a control of it
// is asked for (a thousand tabs nobody looks at would otherwise build and tear down tens of
// thousands of widgets).
template<class T>
class TTabControl
{
public:
    explicit TTabControl(TTabComponent *AOwner)
        : FOwner(AOwner)
    {
    }
    TTabControl(const TTabControl &) = delete;
    TTabControl &operator=(const TTabControl &) = delete;

    // The control, built with its tab's controls when they are not yet.
    T *get() const;
    T *operator->() const { return get(); }
    operator T *() const { return get(); }
    // The control if built, else nullptr: what the tab's own code reads.
    T *Built() const { return FControl; }
    void Set(T *AControl) { FControl = AControl; }

private:
    TTabComponent *FOwner;
    T *FControl = nullptr;
};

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
    explicit TTabComponent(ITabHost *AParentForm);
    ~TTabComponent() override;

    // Makes the tab's controls from the values it keeps, once; the first use of a control or the
    // first show of the tab runs it.
    void BuildControls();
    bool ControlsBuilt() const { return FBuilt; }
    // Tabs build their controls as soon as they are made: tests compare tabs read as plain
    // values with tabs read into their controls.
    static inline bool BuildAtOnce = false;
    // What the controls hold, built or not: the name and library as typed, the external state,
    // the name's verdict colour, and the visible rows, top first.
    QString NameText() const;
    QString LibraryText() const;
    Qt::CheckState ExternalState() const;
    TColor NameColor() const;
    // Why the name has its colour: the name edit's hint.
    QString NameHint() const;
    QList<TElementRow> Rows() const;
    int RowCount() const;

    int Id() const { return FId; }
    bool Active() const { return FActive; }
    QObject *ParentObject() const { return FParentObject; }
    // The window the tab lies on.
    ITabHost *ParentForm() const { return FParentForm; }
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

    // Another visible tab of the window has the same trimmed name as this one.
    bool IsDuplicatedName() const;
    // Another visible row of this tab has the same trimmed name.
    bool IsDuplicatedElement(const TElement *AElement) const;
    bool HasInvalidElement() const;
    // The caption colour: red with an invalid row, else the name's colour.
    void RefreshFontColor();
    // The same for the tab at AIndex, which it is.
    void RefreshFontColor(int AIndex);
    TColor TabColor() const;
    bool IsRed() const { return TabColor() == clRed; }
    // The visible rows, top first (their controls built).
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

    // A row in the file: one element named by the row's kind ("arg" or "field") appended to
    // AItem; and a row read from one.
    virtual QDomElement WriteRowXML(QDomElement &AItem, const TElementRow &ARow) const;
    virtual TElementRow ReadRowXML(const QDomElement &ANode) const;

    TTabControl<QScrollArea> sbxElements{this};
    TTabControl<QLineEdit> edtName{this};
    TTabControl<QCheckBox> chkExternal{this};
    TTabControl<QLineEdit> edtLibrary{this};
    TTabControl<QLabel> lblName{this};
    TTabControl<QLabel> lblLibrary{this};
    TTabControl<QPushButton> btnAddElement{this};

    // A tab about to show builds its controls first, so that they show with it.
    void setVisible(bool AVisible) override;

protected:
    // A tab shown with its window builds then.
    void showEvent(QShowEvent *AEvent) override;
    // The end of a derived tab's construction: from now on the tab may build its controls, and
    // it does at once when it is already on screen.
    void FinishConstruction();
    // A derived tab makes and lays out its own controls (the shared ones exist already) and
    // gives them the values it keeps; then, once the rows exist, it sets what depends on them.
    virtual void CreateControls() = 0;
    virtual void ControlsCreated() {}
    // Connects the signals of the controls, once they hold their values.
    virtual void ConnectControls() {}
    // What headers and data types share in the file: id, name, external state, library and
    // the element rows (read rows are added at the bottom, in file order).
    void WriteTabXML(QDomElement &AItem);
    void ReadTabXML(const QDomElement &AItem);
    // The types a row's selector offers; a row kept as values takes the first of them when its
    // type is not among them, as a selector does.
    virtual QStringList RowTypes() const = 0;
    static QString ResolveType(const QStringList &ATypes, const QString &AType);
    // The verdict key of the name of the kept row at AIndex, checked against every other row;
    // whether a kept row is valid.
    virtual QString RowNameKey(int AIndex) const;
    virtual bool RowValid(int AIndex) const;
    // The name's verdict colour and hint, on the name edit or kept for it.
    void SetNameVerdict(TColor AColor, const QString &AHint);
    // Gives the kept row at AIndex the verdict of AKey.
    void SetRowVerdict(int AIndex, const QString &AKey);
    // Another kept row than AIndex, among the first ACount, has the same trimmed name.
    bool IsDuplicatedRow(int AIndex, int ACount) const;

    ITabHost *FParentForm;
    int FId = -1;
    QObject *FParentObject;
    bool FActive = true;
    bool FCodeIncludeExtern = false;
    QString FElementTypeId;

    // The values of a tab whose controls are not built; the rows move into row controls when
    // they are.
    QString FName;
    QString FLibrary;
    Qt::CheckState FExternal = Qt::Unchecked;
    // The external box has a third state, "transitively external".
    bool FExternalTristate = false;
    TColor FNameColor = clRed;
    QString FNameHint;
    QList<TElementRow> FRows;

private:
    void CreateSharedControls();
    void ConnectSharedControls();

    QWidget *FElementsBox = nullptr;
    QVBoxLayout *FElementsLayout = nullptr;
    int FElementsMaxHeight = 200;
    bool FBuilt = false;
    bool FBuilding = false;
    bool FBuildable = false;
};

template<class T>
T *TTabControl<T>::get() const
{
    if (!FControl)
        FOwner->BuildControls();
    return FControl;
}
