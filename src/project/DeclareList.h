#pragma once

#include "services/Interfaces.h"
#include "services/Types.h"

#include <QGroupBox>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTableWidget>

#include <array>

class QComboBox;
class QDomElement;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class TSizeEdit;
class TXMLAttributes;

// The table of a declaration list; knows the narrowest width that still shows every column.
class TStringGridEx final : public QTableWidget
{
    Q_OBJECT

public:
    explicit TStringGridEx(QWidget *AParent);
    // Left position + 3 + the column widths and grid lines.
    int GetMinWidth() const;
};

// A list of declared variables or constants: a table of items, one empty row always after the
// last, and an editing area below it where items are entered, changed and checked.
class TDeclareList : public QGroupBox, public IWithId, public IWithFocus
{
    Q_OBJECT

public:
    // AShort is "Var" or "Const": the prefix of the column-caption keys.
    TDeclareList(QWidget *AParent, int ADispRowCount, int AColCount, const QString &AShort,
                 const QString &ANodeName);
    ~TDeclareList() override;

    int Id() const { return FId; }
    int GetId() const override { return FId; }
    // The caption is the message of ATitleKey, taken again when the translation changes.
    void SetTitleKey(const QString &ATitleKey);
    // Makes column AExternalCol the column of the external check boxes, when it exists.
    void SetExternalColumn(int AExternalCol);
    int ExternalCol() const { return FExternalCol; }
    // Keeps the splitter next to the list (owned) and holds the list at its minimum width.
    void SetSplitter(QSplitter *ASplitter);
    QSplitter *Splitter() const;
    // The narrowest the list may be: its table at its minimum width, and every caption and
    // field of its editing area whole.
    int MinimumListWidth() const;
    QString ShortName() const { return FShort; }
    QString NodeName() const { return FNodeName; }

    // Items are the table rows 0 .. ItemCount() - 1; the row after them is always empty.
    int ItemCount() const;
    QString Cell(int ACol, int ARow) const;
    // Row of the item of that name (without regard to case), -1 when none.
    int FindRow(const QString &AName) const;
    QStringList Names() const;
    TCheckBoxState GetExternalState(int ARow) const;
    void SetExternalState(int ARow, TCheckBoxState AState);
    // The language's modifier for the row's external state.
    QString GetExternalModifier(int ARow) const;
    bool IsModifying() const { return FModifying; }
    int SelectedRow() const;
    void SelectRow(int ARow);
    virtual bool IsGlobal() const = 0;

    // Add (button or Enter): validates the editing area, then inserts; false when refused.
    bool AddItem();
    // Change (button or double click): copies the selected item into the editing area.
    void ChangeItem();
    // Remove (button): deletes the selected item.
    void RemoveItem();
    // Moves item AFrom to position ATo (Shift-dragging a row onto another).
    bool MoveRow(int AFrom, int ATo);
    // The name field takes the focus unless the window's focused control is an edit already.
    void SetDefaultFocus();

    // The project file: the items as children of ANode (the project, or a function header),
    // then the column widths and the width of the list.
    virtual TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode);
    virtual void ExportToXML(QDomElement &ANode);
    // The column widths (INT_MIN where the file had no number) and the list width (0 for none)
    // read under ANode, kept as plain data for a list built later.
    struct TLayout
    {
        QList<int> ColWidths;
        int Width = 0;
    };
    static TLayout ReadLayout(const QDomElement &ANode, const QString &AShort);
    void ApplyLayout(const TLayout &ALayout);
    // The width read from a file, given to the list once its window has its size: the
    // splitter and the window's own size, applied later, would otherwise share it out anew.
    void ApplyStoredWidth();
    virtual void ExportItemToXML(QDomElement &ANode, int idx);
    // The first item element under ANode.
    virtual QDomElement GetImportNode(const QDomElement &ANode) const;
    // The Import and Export buttons.
    void ImportClick();
    void ExportClick();

    // IWithFocus
    bool RetrieveFocus(TFocusInfo &AInfo) override;
    bool CanBeFocused() const override { return true; }
    TColor GetFocusColor() const override { return clGreen; }
    bool Remove(QTreeWidgetItem *) override { return false; }
    bool CanRemove() const override { return false; }
    bool IsBoldDesc() const override { return true; }
    QString GetTreeNodeText(int ANodeOffset) const override;

    // The other global list: names must be unique across both.
    QPointer<TDeclareList> AssociatedList;

    TStringGridEx *sgList;
    QPushButton *btnRemove;
    QPushButton *btnChange;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnImport;
    QPushButton *btnExport;
    QGroupBox *gbBox;
    QLabel *lblName;
    QLineEdit *edtName;

protected:
    // Captions, buttons, labels and hints from the messages of the translation.
    virtual void Retranslate();
    void changeEvent(QEvent *AEvent) override;

    // Checks the editing area: 1 when valid, else an error code with the offending field.
    virtual int ValidateEntry(QWidget *&AField) = 0;
    // Writes the editing area into the cells of ARow and clears it.
    virtual void StoreEntry(int ARow) = 0;
    // Copies the cells of ARow into the editing area.
    virtual void LoadEntry(int ARow) = 0;
    // What follows an insertion or a removal: refreshes of the project.
    virtual void AfterItemsChanged() = 0;
    // The cells after the name of an item element, in column order; throws TXMLValueError
    // for a missing attribute. WriteItemCells writes them back.
    virtual QStringList ReadItemCells(const TXMLAttributes &AAttributes) const = 0;
    virtual void WriteItemCells(QDomElement &ANode, int ARow) const = 0;

    void AddField(QLabel *ALabel, QWidget *AField);
    void SetCell(int ACol, int ARow, const QString &AText);
    // Whether another item of this list (the one being changed aside) or of the associated list
    // has the name.
    bool IsDuplicate(const QString &AName) const;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

    std::array<QString, 3> FExternalModifiers;
    bool FModifying = false;
    int FId = -1;
    int FDragRow = -1;
    int FExternalCol = -1;
    int FChangeRow = -1;
    QString FShort;
    QString FNodeName;
    QPointer<QSplitter> FSplitter;
    // The width read from the file while the window was hidden; 0 once applied.
    int FStoredWidth = 0;

private:
    QString FTitleKey;
    // An item element read: the cells in column order, from the name on, and the external state.
    struct TImportItem
    {
        QStringList Cells;
        TCheckBoxState State = cbUnchecked;
    };
    // Reads an item element; false when it has no name or one of ANames (case-folded), which
    // then takes the item's name.
    bool ReadImportItem(const QDomElement &ANode, QSet<QString> &ANames, TImportItem &AItem) const;
    // Adds the items as rows before the empty last one.
    void AppendItems(const QList<TImportItem> &AItems);
    // A new cell of column ACol; an item's external cell is checkable, in AState.
    QTableWidgetItem *NewCell(int ACol, bool AItem, Qt::CheckState AState) const;
    void InitRow(int ARow, bool AItem);
    void UpdateButtons();
    void ShowError(int ACode, QWidget *AField);

    QGridLayout *FFieldsLayout;
    int FFieldCount = 0;
    bool FFilling = false;
};

// Variables: name, type, size, initial value and, for the global list, the external box.
class TVarDeclareList final : public TDeclareList
{
    Q_OBJECT

public:
    TVarDeclareList(QWidget *AParent, int ADispRowCount, int AColCount);

    bool IsGlobal() const override;
    // Items whose type is no longer known show the "unknown" text as their type.
    void RefreshTypes();
    // Whether the item's type is not known (it shows the "unknown" text): every generator
    // leaves such a variable out of the code, and the project counts it as an error.
    bool IsOfUnknownType(int ARow) const;
    // Adds the names fit for a for-loop: an integer type (or an enumeration, where the language
    // allows it) and size "1".
    void FillForList(QStringList &AList) const;
    bool IsValidLoopVar(const QString &AName) const;
    // -1 when the name is not declared here; with AIncludeType the dimensions of an array user
    // type are counted too.
    int GetDimensionCount(const QString &AVarName, bool AIncludeType) const;
    QStringList GetDimensions(const QString &AVarName, bool AIncludeType) const;

    TSizeEdit *edtSize;
    QComboBox *cbType;
    QLineEdit *edtInit;
    QLabel *lblType;
    QLabel *lblSize;
    QLabel *lblInit;

protected:
    void Retranslate() override;
    int ValidateEntry(QWidget *&AField) override;
    void StoreEntry(int ARow) override;
    void LoadEntry(int ARow) override;
    void AfterItemsChanged() override;
    QStringList ReadItemCells(const TXMLAttributes &AAttributes) const override;
    void WriteItemCells(QDomElement &ANode, int ARow) const override;

public:
    // Also finds the local variables of an exported function.
    QDomElement GetImportNode(const QDomElement &ANode) const override;

private:
    bool IsLoopVarRow(int ARow) const;
    bool IsValidInitValue(const QString &AType, const QString &AValue) const;
};

// Constants: name, value and, for the global list, the external box.
class TConstDeclareList final : public TDeclareList
{
    Q_OBJECT

public:
    TConstDeclareList(QWidget *AParent, int ADispRowCount, int AColCount);

    bool IsGlobal() const override;
    // The value of the constant named AIdent (without regard to case); empty when none.
    QString GetValue(const QString &AIdent) const;

    QLineEdit *edtValue;
    QLabel *lblValue;

protected:
    void Retranslate() override;
    int ValidateEntry(QWidget *&AField) override;
    void StoreEntry(int ARow) override;
    void LoadEntry(int ARow) override;
    void AfterItemsChanged() override;
    QStringList ReadItemCells(const TXMLAttributes &AAttributes) const override;
    void WriteItemCells(QDomElement &ANode, int ARow) const override;
};
