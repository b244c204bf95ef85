/*
 * Editable tables of declared variables and constants, with entry fields below each table and XML
 * as the stored form. The base list runs every operation and calls virtual methods where the two
 * kinds differ: fields to row and back, XML to row and back, and the news to the project
 * afterwards. A blank spare row closes the table, so items occupy rows 0 to ItemCount() - 1 and
 * new ones go in before it. FFilling marks writes made by the code, and FModifying with FChangeRow
 * marks the row whose values are being edited in the fields.
 */
#include "project/DeclareList.h"

#include "lang/LangDefinition.h"
#include "lang/XMLFileReader.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "project/UserDataType.h"
#include "flowchart/XMLProcessor.h"
#include "lang/XMLValues.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QComboBox>
#include <QDomDocument>
#include <QDomElement>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>
#include <utility>

namespace {

// In pixels. The constructor uses it for the rows and for the fixed table height, so that the two
// stay in step.
constexpr int RowHeight = 16;

QString Translate(const QString &AKey)
{
    return i18Manager->GetString(AKey);
}

TLangDefinition *CurrentLang()
{
    return GInfra->CurrentLang();
}

// The text an error message quotes. A field that is neither a line edit nor a combo box gives an
// empty text.
QString FieldText(const QWidget *AField)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(AField))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(AField))
        return combo->currentText();
    return QString();
}

// Typing in the edit comes out in upper case.
void ForceUpperCase(QLineEdit *AEdit)
{
    QObject::connect(AEdit, &QLineEdit::textChanged, AEdit, [AEdit](const QString &AText) {
        const QString upper = AText.toUpper();
        // The setText below emits textChanged again; that nested call finds nothing left to change
        // and ends here.
        if (upper == AText)
            return;
        // setText puts the cursor at the end, so its place is restored. Typing b between A and C
        // gives AbC with the cursor at 2, and after the change to ABC it is at 2 again, not at 3.
        const int cursor = AEdit->cursorPosition();
        AEdit->setText(upper);
        AEdit->setCursorPosition(cursor);
    });
}

// Type ids can be negative, such as -2 for an unknown type. The range check must come before the
// cast, which would turn such an id into a huge index.
bool InSet(const TTypesSet &ASet, int AType)
{
    return AType >= 0 && AType <= 255 && ASet.test(static_cast<size_t>(AType));
}

// A cell of a declaration list. It keeps a copy of its text, so that reading a cell (the code
// generators read every cell of every row) takes no look-up among the item's values.
class TDeclareCell final : public QTableWidgetItem
{
public:
    // Cell() compares type() with this value before it casts an item to TDeclareCell, so no other
    // item class in the table may use it.
    static constexpr int CellType = QTableWidgetItem::UserType + 1;

    TDeclareCell()
        : QTableWidgetItem(CellType)
    {
    }

    // setText arrives here as well, so the copy in FText follows each change of the text. Check
    // states and other roles leave it alone.
    void setData(int ARole, const QVariant &AValue) override
    {
        QTableWidgetItem::setData(ARole, AValue);
        // Both roles store the value as it is given.
        if (ARole == Qt::DisplayRole || ARole == Qt::EditRole)
            FText = AValue.toString();
    }

    // The copy constructor of QTableWidgetItem does not carry type() over, so Cell() reads a clone
    // through text() and gets the same string.
    QTableWidgetItem *clone() const override { return new TDeclareCell(*this); }

    const QString &Text() const { return FText; }

private:
    QString FText;
};

// A required attribute of an item element, which may be a placeholder of the reader: a missing
// one throws as for a built element.
QString Required(const TXMLAttributes &AAttributes, const QString &AName)
{
    if (AAttributes.Has(AName))
        return AAttributes.Value(AName);
    return XMLValues::RequiredString(AAttributes.Element(), AName);
}

Qt::CheckState ToCheckState(TCheckBoxState AState)
{
    // NewCell() makes a box tristate only where the language allows it. For other languages a
    // grayed state, for instance from a file, becomes a plain checked one.
    if (AState == cbGrayed && !CurrentLang()->AllowTransExternVarConst)
        AState = cbChecked;
    return AState == cbChecked  ? Qt::Checked
           : AState == cbGrayed ? Qt::PartiallyChecked
                                : Qt::Unchecked;
}

} // namespace

TStringGridEx::TStringGridEx(QWidget *AParent)
    : QTableWidget(AParent)
{
}

// Adds the table's left offset, 3 pixels, both frame edges and the columns with their grid lines.
// With x() 6, a frame of 1 and three columns of 100 with a grid this is 6 + 3 + 2 + 303 = 314.
int TStringGridEx::GetMinWidth() const
{
    int width = x() + 3 + 2 * frameWidth();
    for (int col = 0; col < columnCount(); ++col)
        width += columnWidth(col) + (showGrid() ? 1 : 0);
    return width;
}

TDeclareList::TDeclareList(QWidget *AParent, int ADispRowCount, int AColCount,
                           const QString &AShort, const QString &ANodeName)
    : QGroupBox(AParent)
    , FShort(AShort)
    , FNodeName(ANodeName)
{
    // ImportFromXML() registers the list again, with the id found in the file.
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, -1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);

    sgList = new TStringGridEx(this);
    sgList->setObjectName(QStringLiteral("sgList"));
    sgList->setColumnCount(AColCount);
    // The empty labels create the header items. Retranslate() and SetExternalColumn() write to
    // them without a null check.
    sgList->setHorizontalHeaderLabels(QStringList(AColCount, QString()));
    sgList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sgList->horizontalHeader()->setHighlightSections(false);
    // The caption row in money green.
    sgList->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #C0DCC0; }"));
    sgList->verticalHeader()->hide();
    sgList->verticalHeader()->setDefaultSectionSize(RowHeight);
    sgList->verticalHeader()->setMinimumSectionSize(RowHeight);
    sgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgList->setSelectionMode(QAbstractItemView::SingleSelection);
    sgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keys stay with the entry fields, where Enter adds the item.
    sgList->setFocusPolicy(Qt::NoFocus);
    // The columns share 300 pixels by integer division, so four columns start at 75 each.
    // AColCount must not be 0.
    sgList->horizontalHeader()->setDefaultSectionSize(300 / AColCount);
    sgList->setFixedHeight(sgList->horizontalHeader()->sizeHint().height() +
                           ADispRowCount * RowHeight + 2 * sgList->frameWidth() + 2);
    // This is the spare row. InitRow() gives it cells without flags, so it can be neither selected
    // nor ticked.
    sgList->setRowCount(1);
    InitRow(0, false);
    // A table receives its mouse events on the viewport, so the filter for moving rows has to sit
    // there and not on the table.
    sgList->viewport()->installEventFilter(this);
    layout->addWidget(sgList);

    auto *buttons = new QHBoxLayout;
    btnRemove = new QPushButton(this);
    btnChange = new QPushButton(this);
    btnImport = new QPushButton(this);
    btnExport = new QPushButton(this);
    for (QPushButton *button : {btnRemove, btnChange, btnImport, btnExport})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    gbBox = new QGroupBox(this);
    FFieldsLayout = new QGridLayout(gbBox);
    FFieldsLayout->setContentsMargins(4, 2, 4, 2);
    FFieldsLayout->setVerticalSpacing(2);
    layout->addWidget(gbBox);
    lblName = new QLabel(gbBox);
    edtName = new QLineEdit(gbBox);
    edtName->setObjectName(QStringLiteral("edtName"));
    // btnAdd does not exist yet, which AddField() tests for. The button is placed below by hand
    // and then moves down as derived lists add their fields.
    AddField(lblName, edtName);
    btnAdd = new QPushButton(gbBox);
    FFieldsLayout->addWidget(btnAdd, 0, 4);

    connect(btnAdd, &QPushButton::clicked, this, [this] { AddItem(); });
    connect(btnChange, &QPushButton::clicked, this, [this] { ChangeItem(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { RemoveItem(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { ImportClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { ExportClick(); });
    connect(sgList, &QTableWidget::cellDoubleClicked, this, [this](int ARow, int) {
        // A double click on the spare row must not start a change.
        if (ARow < ItemCount()) {
            SelectRow(ARow);
            ChangeItem();
        }
    });
    connect(sgList, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });
    connect(sgList, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *AItem) {
        // Writes by the code itself are kept from the code editor by FFilling. What passes is a
        // change of an external box, such as a click or a call of SetExternalState().
        if (!FFilling && AItem->column() == FExternalCol)
            UpdateCodeEditor(this);
    });
    connect(sgList->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // The minimum width depends on the column widths, so it is worked out anew when a column
        // is resized. Without a splitter the list sets no minimum of its own.
        if (FSplitter)
            setMinimumWidth(MinimumListWidth());
    });
    UpdateButtons();
    // No override can run while the base is being constructed. The derived lists call their own
    // Retranslate() at the end of their constructors, once their labels exist.
    TDeclareList::Retranslate();
}

void TDeclareList::Retranslate()
{
    for (int col = 0; col < sgList->columnCount(); ++col) {
        // The key is built from the short name and the column: Var and column 0 give
        // sgVarListCol0.
        sgList->horizontalHeaderItem(col)->setText(Translate(
            QStringLiteral("sg") + FShort + QStringLiteral("ListCol") + QString::number(col)));
    }
    // The language's own label replaces the translated caption, so this has to follow the loop.
    if (FExternalCol >= 0 && !CurrentLang()->ExternalLabel.isEmpty())
        sgList->horizontalHeaderItem(FExternalCol)->setText(CurrentLang()->ExternalLabel);
    btnRemove->setText(Translate(QStringLiteral("btnRemove")));
    btnChange->setText(Translate(QStringLiteral("btnChange")));
    btnImport->setText(Translate(QStringLiteral("btnImport")));
    btnExport->setText(Translate(QStringLiteral("btnExport")));
    lblName->setText(Translate(QStringLiteral("sgVarListCol0")));
    btnAdd->setText(Translate(QStringLiteral("btnAdd")));
    if (!FTitleKey.isEmpty())
        setTitle(Translate(FTitleKey));
}

void TDeclareList::changeEvent(QEvent *AEvent)
{
    QGroupBox::changeEvent(AEvent);
    // Retranslate() is virtual, so the captions of the derived list are renewed too.
    if (AEvent->type() == QEvent::LanguageChange)
        Retranslate();
}

void TDeclareList::SetTitleKey(const QString &ATitleKey)
{
    // The key is kept, not just its text, so that Retranslate() can look it up again after a
    // change of language.
    FTitleKey = ATitleKey;
    setTitle(Translate(ATitleKey));
}

TDeclareList::~TDeclareList()
{
    if (TProject *project = TProject::Instance())
        project->UnRegister(this);
}

// Makes a cell that the caller hands to the table, which then owns it. AItem is false for the
// spare row, whose cells get no flags. AState matters only in the external column.
QTableWidgetItem *TDeclareList::NewCell(int ACol, bool AItem, Qt::CheckState AState) const
{
    auto *item = new TDeclareCell;
    Qt::ItemFlags flags = AItem ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    if (AItem && ACol == FExternalCol) {
        flags |= Qt::ItemIsUserCheckable;
        if (CurrentLang()->AllowTransExternVarConst)
            flags |= Qt::ItemIsUserTristate;
        // An item shows a box only once it has a check state, so cells of other columns are never
        // given one.
        item->setCheckState(AState);
    }
    item->setFlags(flags);
    return item;
}

void TDeclareList::InitRow(int ARow, bool AItem)
{
    // The old value is put back instead of false, so that a call made during a larger filling does
    // not end that filling early.
    const bool filling = FFilling;
    FFilling = true;
    for (int col = 0; col < sgList->columnCount(); ++col)
        sgList->setItem(ARow, col, NewCell(col, AItem, Qt::Unchecked));
    FFilling = filling;
}

// Turns an existing column into the one with the external boxes; a number outside the table is
// ignored. Rows added later get their box from NewCell().
void TDeclareList::SetExternalColumn(int AExternalCol)
{
    if (AExternalCol < 0 || AExternalCol >= sgList->columnCount())
        return;
    FExternalCol = AExternalCol;
    const QString label = CurrentLang()->ExternalLabel;
    if (!label.isEmpty())
        sgList->horizontalHeaderItem(AExternalCol)->setText(label);
    // Rows already there get their boxes.
    for (int row = 0; row < ItemCount(); ++row) {
        QTableWidgetItem *item = sgList->item(row, AExternalCol);
        Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
        if (CurrentLang()->AllowTransExternVarConst)
            flags |= Qt::ItemIsUserTristate;
        item->setFlags(flags);
        // Setting the state is what makes the box appear. It also means that an earlier choice in
        // this column is reset.
        item->setCheckState(Qt::Unchecked);
    }
}

void TDeclareList::SetSplitter(QSplitter *ASplitter)
{
    FSplitter = ASplitter;
    if (FSplitter)
        setMinimumWidth(MinimumListWidth());
}

// The greater of two needs: the full table with the layout margins, and the buttons and fields as
// the layout measures them.
int TDeclareList::MinimumListWidth() const
{
    return qMax(sgList->GetMinWidth() + 2 * layout()->contentsMargins().left(),
                layout()->minimumSize().width());
}

QSplitter *TDeclareList::Splitter() const
{
    return FSplitter;
}

int TDeclareList::ItemCount() const
{
    // The spare row is not an item.
    return sgList->rowCount() - 1;
}

// Takes the column first and the row second, the reverse of QTableWidget::item(). A missing cell
// reads as an empty text.
QString TDeclareList::Cell(int ACol, int ARow) const
{
    const QTableWidgetItem *item = sgList->item(ARow, ACol);
    if (!item)
        return QString();
    if (item->type() == TDeclareCell::CellType)
        return static_cast<const TDeclareCell *>(item)->Text();
    return item->text();
}

// Column first, as in Cell(). The write is marked as filling, so it reaches neither the code
// editor nor the project; telling them is left to the caller. A cell that does not exist is
// ignored.
void TDeclareList::SetCell(int ACol, int ARow, const QString &AText)
{
    if (QTableWidgetItem *item = sgList->item(ARow, ACol)) {
        const bool filling = FFilling;
        FFilling = true;
        item->setText(AText);
        FFilling = filling;
    }
}

// Compares without regard to case and outer blanks, whatever the language, so " Count" finds
// "count". The first match wins, and -1 means none. The spare row is left out, so an empty name
// does not match its blank cell.
int TDeclareList::FindRow(const QString &AName) const
{
    const QString name = AName.trimmed();
    for (int row = 0; row < ItemCount(); ++row) {
        if (Cell(0, row).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

QStringList TDeclareList::Names() const
{
    QStringList result;
    for (int row = 0; row < ItemCount(); ++row)
        result.append(Cell(0, row));
    return result;
}

TCheckBoxState TDeclareList::GetExternalState(int ARow) const
{
    // A list without external boxes and a row outside the items both count as not external.
    if (FExternalCol < 0 || ARow < 0 || ARow >= ItemCount())
        return cbUnchecked;
    switch (sgList->item(ARow, FExternalCol)->checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TDeclareList::SetExternalState(int ARow, TCheckBoxState AState)
{
    if (FExternalCol < 0 || ARow < 0 || ARow >= ItemCount())
        return;
    // FFilling is not set here, so a state that really changes goes through itemChanged and
    // refreshes the code.
    sgList->item(ARow, FExternalCol)->setCheckState(ToCheckState(AState));
}

QString TDeclareList::GetExternalModifier(int ARow) const
{
    // The state itself is the index, so the texts set in the derived constructors must stand in
    // the order of the TCheckBoxState values.
    return FExternalModifiers[GetExternalState(ARow)];
}

// Gives -1 when nothing is selected and also when the current cell lies in the spare row, so
// callers need no second check.
int TDeclareList::SelectedRow() const
{
    const int row = sgList->currentRow();
    return row >= 0 && row < ItemCount() ? row : -1;
}

void TDeclareList::SelectRow(int ARow)
{
    if (ARow >= 0 && ARow < ItemCount())
        sgList->setCurrentCell(ARow, 0);
    // Runs for a refused row too, so the buttons match the selection in either case.
    UpdateButtons();
}

void TDeclareList::UpdateButtons()
{
    // During a change both buttons are off, since a second change would overwrite FChangeRow and a
    // removal would shift the rows under it.
    const bool enabled = !FModifying && SelectedRow() >= 0;
    btnChange->setEnabled(enabled);
    btnRemove->setEnabled(enabled);
}

void TDeclareList::AddField(QLabel *ALabel, QWidget *AField)
{
    // Two fields to a row.
    const int index = FFieldCount++;
    // Index 0 goes to row 0, columns 0 and 1; index 3 goes to row 1, columns 2 and 3. Column 4
    // stays free for the add button.
    FFieldsLayout->addWidget(ALabel, index / 2, (index % 2) * 2);
    FFieldsLayout->addWidget(AField, index / 2, (index % 2) * 2 + 1);
    // The add button closes the last row of fields.
    if (btnAdd) {
        FFieldsLayout->removeWidget(btnAdd);
        FFieldsLayout->addWidget(btnAdd, index / 2, 4);
    }
    // The filter lets Enter in this field add the item.
    AField->installEventFilter(this);
}

bool TDeclareList::IsDuplicate(const QString &AName) const
{
    const QString name = AName.trimmed();
    for (int row = 0; row < ItemCount(); ++row) {
        // The row being changed does not count against itself, so an item can be stored again
        // under its old name.
        if (FModifying && row == FChangeRow)
            continue;
        if (Cell(0, row).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    // Names must also be unique across the associated list, if there is one.
    return AssociatedList && AssociatedList->FindRow(name) >= 0;
}

// Turns a result of ValidateEntry() into a message and puts the focus on the field that failed.
// Code 0 stands for a bad size, and the -2 of the constant list ends in the default case.
void TDeclareList::ShowError(int ACode, QWidget *AField)
{
    QString key;
    switch (ACode) {
    case -6:
        key = QStringLiteral("BadId");
        break;
    case -8:
        key = QStringLiteral("IncorrectIdKeyword");
        break;
    case -7:
        key = QStringLiteral("DupId");
        break;
    case 0:
        key = QStringLiteral("BadSize");
        break;
    case -9:
        key = QStringLiteral("BadInitVal");
        break;
    default:
        key = QStringLiteral("BadCVal");
        break;
    }
    TInfra::ShowErrorBox(key, {FieldText(AField), CurrentLang()->Name()}, errDeclare);
    AField->setFocus();
}

// Serves the add button and Enter, and finishes a change as well as adding a new item. A refused
// entry leaves the fields, the table and a change in progress as they were.
bool TDeclareList::AddItem()
{
    QWidget *field = edtName;
    // Must run before FModifying is cleared below, because IsDuplicate() needs it to skip the row
    // being changed.
    const int code = ValidateEntry(field);
    if (code != 1) {
        ShowError(code, field);
        return false;
    }
    int row;
    if (FModifying) {
        row = FChangeRow;
        FModifying = false;
        FChangeRow = -1;
        sgList->setEnabled(true);
    } else {
        // The new row goes in before the spare one: with three items it becomes row 3 and the
        // spare row moves to 4.
        row = ItemCount();
        sgList->insertRow(row);
        InitRow(row, true);
    }
    SetCell(0, row, edtName->text());
    edtName->clear();
    edtName->setFocus();
    // Fills the remaining columns from the derived list's fields and resets those fields, so the
    // entry can be read only once.
    StoreEntry(row);
    UpdateButtons();
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    // Comes last, when the row is complete, because it makes the project and the code editor read
    // the list.
    AfterItemsChanged();
    return true;
}

void TDeclareList::ChangeItem()
{
    const int row = SelectedRow();
    if (row < 0 || FModifying)
        return;
    FModifying = true;
    FChangeRow = row;
    // AddItem() enables the table again once the entry is accepted. Until then the row keeps its
    // old cells, and only the fields hold the new values.
    sgList->setEnabled(false);
    edtName->setText(Cell(0, row));
    LoadEntry(row);
    UpdateButtons();
    edtName->setFocus();
}

void TDeclareList::RemoveItem()
{
    const int row = SelectedRow();
    // Removing a row during a change could leave FChangeRow pointing at another item.
    if (row < 0 || FModifying)
        return;
    sgList->removeRow(row);
    // The selection never rests on the empty last row.
    if (sgList->currentRow() >= ItemCount() && ItemCount() > 0)
        sgList->setCurrentCell(ItemCount() - 1, 0);
    else if (ItemCount() == 0)
        sgList->setCurrentCell(-1, -1);
    UpdateButtons();
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    edtName->setFocus();
    AfterItemsChanged();
}

bool TDeclareList::MoveRow(int AFrom, int ATo)
{
    // Neither end may be the spare row. A drag released on it, or below the table where rowAt()
    // gives -1, therefore changes nothing.
    if (AFrom == ATo || AFrom < 0 || ATo < 0 || AFrom >= ItemCount() || ATo >= ItemCount())
        return false;
    const bool filling = FFilling;
    FFilling = true;
    QList<QTableWidgetItem *> items;
    // takeItem() hands the cells over, so removeRow() does not delete them and texts and boxes
    // move along unchanged.
    for (int col = 0; col < sgList->columnCount(); ++col)
        items.append(sgList->takeItem(AFrom, col));
    sgList->removeRow(AFrom);
    // ATo is the final position, counted after the removal. Moving row 0 of A B C D to 2 first
    // leaves B C D and then gives B C A D.
    sgList->insertRow(ATo);
    for (int col = 0; col < sgList->columnCount(); ++col)
        sgList->setItem(ATo, col, items[col]);
    FFilling = filling;
    SelectRow(ATo);
    // The order of the rows is the order of the generated declarations and of the file.
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    UpdateCodeEditor(this);
    return true;
}

void TDeclareList::SetDefaultFocus()
{
    // This is the widget that holds the focus within the window, even while the window is
    // inactive. A line edit already in use keeps it.
    QWidget *focused = window()->focusWidget();
    if (!qobject_cast<QLineEdit *>(focused))
        edtName->setFocus();
}

// Handles two kinds of watched objects: the table's viewport, where a drag with Shift moves a row,
// and the entry fields, where Enter adds the item.
bool TDeclareList::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == sgList->viewport()) {
        if (AEvent->type() == QEvent::MouseButtonPress) {
            auto *event = static_cast<QMouseEvent *>(AEvent);
            edtName->setFocus();
            const int row = sgList->rowAt(event->position().toPoint().y());
            if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) &&
                row >= 0 && row < ItemCount()) {
                FDragRow = row;
                SelectRow(row);
                // The press is swallowed, so the table does not select the row itself; that is why
                // SelectRow() is called above. A plain click falls through to the table.
                return true;
            }
        } else if (AEvent->type() == QEvent::MouseButtonRelease && FDragRow >= 0) {
            auto *event = static_cast<QMouseEvent *>(AEvent);
            const int from = FDragRow;
            // Cleared before the move, so the drag is over even if MoveRow() refuses the target.
            FDragRow = -1;
            MoveRow(from, sgList->rowAt(event->position().toPoint().y()));
            return true;
        }
        return false;
    }
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddItem();
            return true;
        }
    }
    return QGroupBox::eventFilter(AWatched, AEvent);
}

// Looks for the name in this list, then in the associated one, then among the user data types. The
// list that holds the row is the one selected and brought to the front, which may not be this one.
bool TDeclareList::RetrieveFocus(TFocusInfo &AInfo)
{
    const QString name = AInfo.SelText.trimmed();
    TDeclareList *list = this;
    int row = FindRow(name);
    if (row < 0 && AssociatedList) {
        list = AssociatedList;
        row = list->FindRow(name);
    }
    if (row < 0) {
        TProject *project = TProject::Instance();
        if (TUserDataType *dataType = project ? project->GetUserDataType(name) : nullptr)
            return dataType->RetrieveFocus(AInfo);
        return false;
    }
    list->SelectRow(row);
    list->show();
    list->window()->show();
    list->window()->raise();
    return true;
}

QString TDeclareList::GetTreeNodeText(int) const
{
    return title();
}

TDeclareList::TLayout TDeclareList::ReadLayout(const QDomElement &ANode, const QString &AShort)
{
    TLayout result;
    // INT_MIN marks a width that gives no number. It keeps its place in the list, so that in 80,
    // unreadable, 60 the last value still goes to column 2.
    for (QDomElement node = ANode.firstChildElement(AShort + QStringLiteral("colwidth"));
         !node.isNull(); node = node.nextSiblingElement(AShort + QStringLiteral("colwidth")))
        result.ColWidths.append(XMLValues::TextInt(node, INT_MIN));
    result.Width = XMLValues::TextInt(ANode.firstChildElement(AShort + QStringLiteral("width")), 0);
    return result;
}

void TDeclareList::ApplyLayout(const TLayout &ALayout)
{
    // Surplus widths are ignored, and columns without a stored width keep the one they have.
    for (int col = 0; col < ALayout.ColWidths.size() && col < sgList->columnCount(); ++col) {
        if (ALayout.ColWidths[col] != INT_MIN)
            sgList->setColumnWidth(col, ALayout.ColWidths[col]);
    }
    if (ALayout.Width <= 0)
        return;
    // Kept beyond the resize below, because a layout may still override it. ExportToXML() writes
    // this value until ApplyStoredWidth() has used it.
    FStoredWidth = ALayout.Width;
    resize(FStoredWidth, height());
    // A window on screen may still take its size from the same file: the width goes after it.
    if (window()->isVisible())
        QTimer::singleShot(0, this, [this] { ApplyStoredWidth(); });
}

void TDeclareList::ApplyStoredWidth()
{
    // Taking the width also clears it, so a second call does nothing and later exports write the
    // real width.
    const int width = std::exchange(FStoredWidth, 0);
    if (width <= 0)
        return;
    // The splitter first takes its share of the window as it is now.
    if (QLayout *windowLayout = window()->layout())
        windowLayout->activate();
    // Pending layout work of the surrounding widget is done now; left for later, it could undo the
    // resize.
    if (QWidget *host = parentWidget() ? parentWidget()->parentWidget() : nullptr;
        host && host->layout())
        host->layout()->activate();
    resize(width, height());
    // Beside the other global list, the splitter decides the width.
    if (auto *splitter = qobject_cast<QSplitter *>(parentWidget());
        splitter && splitter->orientation() == Qt::Horizontal) {
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(this);
        int total = 0;
        for (int size : sizes)
            total += size;
        // Only a pair of panes is shared out, and only when something is left for the other one.
        // With sizes 300 and 500, this list first and a width of 200, the result is 200 and 600.
        if (index >= 0 && sizes.size() == 2 && total > width) {
            sizes[index] = width;
            sizes[1 - index] = total - width;
            splitter->setSizes(sizes);
        }
    }
}

// Adds the items of the file to those already in the list. AfterItemsChanged() is not called here;
// the import button does that itself.
TError TDeclareList::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    // A header carries its own id, which is taken: the list then keeps the id it has.
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, XMLValues::OptionalId(ANode, QStringLiteral("hash")));
    ApplyLayout(ReadLayout(ANode, FShort));
    // The case-folded names of the items, so that telling a duplicate takes no search of the
    // rows.
    QSet<QString> names;
    // Starting with the present rows makes them win over items of the same name in the file.
    for (int row = 0; row < ItemCount(); ++row)
        names.insert(Cell(0, row).trimmed().toCaseFolded());
    // The items are read first and then become rows all at once. An item that cannot be read
    // throws: those read before it are still added.
    QList<TImportItem> items;
    try {
        // The first node comes from a virtual method, since variables may lie deeper in the file.
        // The rest are its siblings.
        for (QDomElement node = GetImportNode(ANode); !node.isNull();
             node = node.nextSiblingElement(FNodeName)) {
            TImportItem item;
            if (ReadImportItem(node, names, item))
                items.append(std::move(item));
        }
    } catch (...) {
        AppendItems(items);
        throw;
    }
    AppendItems(items);
    return errNone;
}

// Returns false for an item to be passed over, with a blank name or one already taken. A missing
// attribute throws instead and ends the import.
bool TDeclareList::ReadImportItem(const QDomElement &ANode, QSet<QString> &ANames,
                                  TImportItem &AItem) const
{
    const TXMLAttributes attributes(ANode);
    const QString name = Required(attributes, QStringLiteral("name")).trimmed();
    if (name.isEmpty())
        return false;
    // Folding matches the comparison in FindRow(): Count and COUNT are the same name.
    QString key = name.toCaseFolded();
    if (ANames.contains(key))
        return false;
    AItem.State = cbUnchecked;
    // The attribute is required only of a list that has external boxes.
    if (FExternalCol >= 0)
        AItem.State = TInfra::DecodeCheckBoxState(Required(attributes, QStringLiteral("extern")));
    // Every attribute is read before the item is kept, so a failed read leaves no half item.
    AItem.Cells = ReadItemCells(attributes);
    // ReadItemCells() gives the columns from 1 on; the name in front makes each index equal to its
    // column.
    AItem.Cells.prepend(name);
    // The name is taken only now, after the last read that can throw. From here on a repeat of it
    // within the file is skipped too.
    ANames.insert(std::move(key));
    return true;
}

void TDeclareList::AppendItems(const QList<TImportItem> &AItems)
{
    if (AItems.isEmpty())
        return;
    const bool filling = FFilling;
    FFilling = true;
    // This is the index of the spare row, which the new rows push down. With two items and three
    // new ones they take rows 2 to 4, and the spare row becomes 5.
    const int first = ItemCount();
    const auto count = static_cast<int>(AItems.size());
    QAbstractItemModel *model = sgList->model();
    model->insertRows(first, count);
    // Each cell is made whole before it joins the table, and the table tells its views of the
    // new cells once.
    const int columns = sgList->columnCount();
    // Blocking starts only after insertRows(), whose signals the views need to learn of the new
    // rows. Without it, each setItem() would send a signal of its own.
    const bool blocked = model->blockSignals(true);
    for (int i = 0; i < count; ++i) {
        const TImportItem &source = AItems[i];
        const Qt::CheckState state = ToCheckState(source.State);
        for (int col = 0; col < columns; ++col) {
            QTableWidgetItem *cell = NewCell(col, true, state);
            // A column for which nothing was read keeps an empty text.
            if (col < source.Cells.size())
                cell->setText(source.Cells[col]);
            sgList->setItem(first + i, col, cell);
        }
    }
    model->blockSignals(blocked);
    // Makes up for the blocked signals with a single one for the whole block. The early return for
    // an empty list guarantees that the last row is not before the first.
    emit model->dataChanged(model->index(first, 0), model->index(first + count - 1, columns - 1));
    FFilling = filling;
    UpdateButtons();
}

void TDeclareList::ExportToXML(QDomElement &ANode)
{
    for (int row = 0; row < ItemCount(); ++row)
        ExportItemToXML(ANode, row);
    // Columns can always be resized, so their widths are always kept.
    for (int col = 0; col < sgList->columnCount(); ++col)
        XMLValues::AppendTextElement(ANode, FShort + QStringLiteral("colwidth"),
                                     QString::number(sgList->columnWidth(col)));
    // A stored width that has not been applied yet goes before the present one, so that saving
    // early does not lose it.
    XMLValues::AppendTextElement(ANode, FShort + QStringLiteral("width"),
                                 QString::number(FStoredWidth > 0 ? FStoredWidth : width()));
}

void TDeclareList::ExportItemToXML(QDomElement &ANode, int idx)
{
    // The element has to come from the document it is added to, hence ownerDocument().
    QDomElement item = ANode.ownerDocument().createElement(FNodeName);
    WriteItemCells(item, idx);
    item.setAttribute(QStringLiteral("name"), Cell(0, idx));
    // Written for lists without external boxes too, where GetExternalState() gives the unchecked
    // state.
    item.setAttribute(QStringLiteral("extern"),
                      XMLValues::CheckBoxStateText(GetExternalState(idx)));
    ANode.appendChild(item);
}

QDomElement TDeclareList::GetImportNode(const QDomElement &ANode) const
{
    return ANode.firstChildElement(FNodeName);
}

void TDeclareList::ImportClick()
{
    const QString read = TXMLProcessor::ImportFromXMLFile(
        [this](const QDomElement &ARoot, TImportMode AMode) { return ImportFromXML(ARoot, AMode); },
        impAll, QString());
    // An empty result leaves the project unmarked and the statements as they are.
    if (read.isEmpty())
        return;
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    // The new names are known to the flowcharts and the code at once, as after Add.
    AfterItemsChanged();
}

void TDeclareList::ExportClick()
{
    if (ItemCount() == 0)
        return;
    TProject *project = TProject::Instance();
    // A project named Demo and the variable list give Demo_ followed by the translation of the key
    // Vars.
    const QString fileName = (project ? project->Name : QString()) + QLatin1Char('_') +
                             Translate(FShort + QStringLiteral("s"));
    TXMLProcessor::ExportToXMLFile([this](QDomElement &ARoot) { ExportToXML(ARoot); }, fileName);
}

// ---------------------------------------------------------------------------------------------

TVarDeclareList::TVarDeclareList(QWidget *AParent, int ADispRowCount, int AColCount)
    : TDeclareList(AParent, ADispRowCount, AColCount, QStringLiteral("Var"), QStringLiteral("var"))
{
    const TLangDefinition *lang = CurrentLang();
    // The order is that of the states, see GetExternalModifier().
    FExternalModifiers = {lang->VarNotExtern, lang->VarExtern, lang->VarTransExtern};
    lblType = new QLabel(gbBox);
    cbType = new QComboBox(gbBox);
    cbType->setObjectName(QStringLiteral("cbType"));
    lblSize = new QLabel(gbBox);
    edtSize = new TSizeEdit(gbBox);
    edtSize->setObjectName(QStringLiteral("edtSize"));
    lblInit = new QLabel(gbBox);
    edtInit = new QLineEdit(gbBox);
    edtInit->setObjectName(QStringLiteral("edtInit"));
    AddField(lblType, cbType);
    AddField(lblSize, edtSize);
    AddField(lblInit, edtInit);
    // ReadItemCells() looks types up in this combo box, so it must be filled before items are
    // imported.
    TInfra::PopulateDataTypeCombo(cbType, 100);
    TVarDeclareList::Retranslate();
}

void TVarDeclareList::Retranslate()
{
    TDeclareList::Retranslate();
    gbBox->setTitle(Translate(QStringLiteral("gbVariable")));
    lblType->setText(Translate(QStringLiteral("sgVarListCol1")));
    lblSize->setText(Translate(QStringLiteral("sgVarListCol2")));
    lblInit->setText(Translate(QStringLiteral("sgVarListCol3")));
    edtInit->setToolTip(Translate(QStringLiteral("DisableFieldValid")));
    edtSize->Retranslate();
}

bool TVarDeclareList::IsGlobal() const
{
    TProject *project = TProject::Instance();
    return project && project->GlobalVars() == this;
}

// The mark is the translated word itself, as RefreshTypes() and ReadItemCells() put it into the
// type column.
bool TVarDeclareList::IsOfUnknownType(int ARow) const
{
    return Cell(1, ARow) == i18Manager->GetString(QStringLiteral("Unknown"));
}

void TVarDeclareList::RefreshTypes()
{
    const QString unknown = Translate(QStringLiteral("Unknown"));
    for (int row = 0; row < ItemCount(); ++row) {
        // The mark replaces the type name in the cell, so the name is gone even if such a type is
        // declared again later.
        if (TDeclareChecks::GetType(Cell(1, row)) == -2)
            SetCell(1, row, unknown);
    }
}

// A loop variable has the size 1 and an integer type, or an enumeration type where the language
// allows that. A negative row is accepted, so the result of FindRow() can be passed straight in.
bool TVarDeclareList::IsLoopVarRow(int ARow) const
{
    if (ARow < 0 || Cell(2, ARow).trimmed() != QLatin1String("1"))
        return false;
    TProject *project = TProject::Instance();
    if (!project)
        return false;
    const int type = TDeclareChecks::GetType(Cell(1, ARow));
    return InSet(project->IntegerTypesSet(), type) ||
           (CurrentLang()->AllowEnumsInForLoop && InSet(project->EnumTypesSet(), type));
}

void TVarDeclareList::FillForList(QStringList &AList) const
{
    for (int row = 0; row < ItemCount(); ++row) {
        if (IsLoopVarRow(row))
            AList.append(Cell(0, row));
    }
}

bool TVarDeclareList::IsValidLoopVar(const QString &AName) const
{
    return IsLoopVarRow(FindRow(AName));
}

// Gives -1 for a name not in the list and for an invalid size. With AIncludeType the dimensions of
// a user data type are added: two of the variable and one of its type make 3.
int TVarDeclareList::GetDimensionCount(const QString &AVarName, bool AIncludeType) const
{
    const int row = FindRow(AVarName);
    if (row < 0)
        return -1;
    int result = TDeclareChecks::GetDimensionCount(Cell(2, row));
    // An invalid size must stay -1; adding one dimension of the type would turn it into 0, the
    // count of a plain variable.
    if (AIncludeType && result != -1) {
        TProject *project = TProject::Instance();
        if (TUserDataType *dataType = project ? project->GetUserDataType(Cell(1, row)) : nullptr)
            result += dataType->GetDimensionCount();
    }
    return result;
}

QStringList TVarDeclareList::GetDimensions(const QString &AVarName, bool AIncludeType) const
{
    const int row = FindRow(AVarName);
    if (row < 0)
        return {};
    QString size = Cell(2, row);
    if (AIncludeType) {
        TProject *project = TProject::Instance();
        if (TUserDataType *dataType = project ? project->GetUserDataType(Cell(1, row)) : nullptr) {
            const QString dimensions = dataType->GetDimensions();
            // Size 1 means no dimensions of its own, so those of the type take its place;
            // otherwise they follow the variable's. A type with [3] thus gives [3] and not 1[3].
            if (!dimensions.isEmpty())
                size = size.trimmed() == QLatin1String("1") ? dimensions : size + dimensions;
        }
    }
    return TDeclareChecks::GetDimensions(size);
}

// An enumeration accepts only its own values. For other types the value is tried as a literal
// first and then as the name of a global constant, whose value is tested in turn.
bool TVarDeclareList::IsValidInitValue(const QString &AType, const QString &AValue) const
{
    TProject *project = TProject::Instance();
    if (!project)
        return true;
    TUserDataType *dataType = project->GetUserDataType(AType);
    if (dataType && dataType->Kind() == dtEnum)
        return dataType->IsValidEnumValue(AValue);
    const int varType = TDeclareChecks::GetType(AType);
    // The hook is called below without a test, so the caller has to make sure that it is set, as
    // ValidateEntry() does.
    const auto &constantType = GInfra->CurrentHook(&TLangHooks::GetConstantType);
    QString genericType;
    if (TDeclareChecks::AreTypesCompatible(varType, constantType(AValue, genericType)))
        return true;
    // The value may name a declared constant.
    TConstDeclareList *consts = project->GlobalConsts();
    const QString constValue = consts ? consts->GetValue(AValue) : QString();
    // GetValue() gives an empty text for an unknown name too, so both cases are refused.
    if (constValue.isEmpty())
        return false;
    return TDeclareChecks::AreTypesCompatible(varType, constantType(constValue, genericType));
}

// Returns 1 for a valid entry or a code for ShowError(). AField is set before each check, so on
// failure it names the field to blame.
int TVarDeclareList::ValidateEntry(QWidget *&AField)
{
    AField = edtName;
    const int idResult = TDeclareChecks::ValidateId(edtName->text());
    // A keyword keeps its own message; every other failure is reported as a malformed name.
    if (idResult != 1)
        return idResult == -8 ? -8 : -6;
    if (IsDuplicate(edtName->text()))
        return -7;
    AField = edtSize;
    if (!edtSize->ParseSize())
        return 0;
    const QString init = edtInit->text().trimmed();
    TProject *project = TProject::Instance();
    const int type = TDeclareChecks::GetType(cbType->currentText());
    // The initial value is tested only if the setting asks for it, the size is 1, the type is no
    // record and the language has the hook. Values for arrays and records, and an empty one, pass
    // untested.
    if (GSettings->ValidateDeclaration() && edtSize->text().trimmed() == QLatin1String("1") &&
        !(project && InSet(project->RecordTypesSet(), type)) &&
        GInfra->CurrentHook(&TLangHooks::GetConstantType) && !init.isEmpty() &&
        !IsValidInitValue(cbType->currentText(), init)) {
        AField = edtInit;
        return -9;
    }
    return 1;
}

void TVarDeclareList::StoreEntry(int ARow)
{
    SetCell(1, ARow, cbType->currentText());
    SetCell(2, ARow, edtSize->text().trimmed());
    SetCell(3, ARow, edtInit->text().trimmed());
    // The size goes back to 1, a plain variable, while the type stays chosen for the next entry.
    edtSize->setText(QStringLiteral("1"));
    edtInit->clear();
}

void TVarDeclareList::LoadEntry(int ARow)
{
    // The comparison ignores case. A type missing from the combo box, such as the unknown mark,
    // leaves the present choice standing.
    const int index = cbType->findText(Cell(1, ARow), Qt::MatchFixedString);
    if (index >= 0)
        cbType->setCurrentIndex(index);
    edtSize->setText(Cell(2, ARow));
    edtInit->setText(Cell(3, ARow));
}

// The order is that of columns 1 to 3. A type the combo box does not offer, here compared with
// case, is replaced by the unknown mark, while the item itself is kept.
QStringList TVarDeclareList::ReadItemCells(const TXMLAttributes &AAttributes) const
{
    QString type = Required(AAttributes, QStringLiteral("type"));
    if (cbType->findText(type) < 0)
        type = Translate(QStringLiteral("Unknown"));
    return {type, Required(AAttributes, QStringLiteral("size")),
            Required(AAttributes, QStringLiteral("init"))};
}

// The attribute names must match those ReadItemCells() asks for, since it throws on a missing one.
void TVarDeclareList::WriteItemCells(QDomElement &ANode, int ARow) const
{
    ANode.setAttribute(QStringLiteral("type"), Cell(1, ARow));
    ANode.setAttribute(QStringLiteral("size"), Cell(2, ARow));
    ANode.setAttribute(QStringLiteral("init"), Cell(3, ARow));
}

QDomElement TVarDeclareList::GetImportNode(const QDomElement &ANode) const
{
    // If the node has no variables of its own, those in the header of its first routine are taken.
    // A missing level gives a null element, which the next call passes on as null.
    QDomElement result = TDeclareList::GetImportNode(ANode);
    if (result.isNull())
        result = ANode.firstChildElement(QStringLiteral("routine"))
                     .firstChildElement(QStringLiteral("header"))
                     .firstChildElement(FNodeName);
    return result;
}

// Runs after an item is added, changed or removed and after the import button. Moving a row
// refreshes only the code, as the names and types stay the same.
void TVarDeclareList::AfterItemsChanged()
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    project->PopulateDataTypeCombos();
    project->RefreshStatements();
    UpdateCodeEditor(this);
}

// ---------------------------------------------------------------------------------------------

TConstDeclareList::TConstDeclareList(QWidget *AParent, int ADispRowCount, int AColCount)
    : TDeclareList(AParent, ADispRowCount, AColCount, QStringLiteral("Const"),
                   QStringLiteral("const"))
{
    const TLangDefinition *lang = CurrentLang();
    FExternalModifiers = {lang->ConstNotExtern, lang->ConstExtern, lang->ConstTransExtern};
    lblValue = new QLabel(gbBox);
    edtValue = new QLineEdit(gbBox);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    AddField(lblValue, edtValue);
    // Affects what is typed or loaded into the field. Names imported from a file go straight into
    // the cells as written.
    if (lang->UpperCaseConstId)
        ForceUpperCase(edtName);
    TConstDeclareList::Retranslate();
}

void TConstDeclareList::Retranslate()
{
    TDeclareList::Retranslate();
    gbBox->setTitle(Translate(QStringLiteral("gbConstant")));
    lblValue->setText(Translate(QStringLiteral("sgConstListCol1")));
    edtValue->setToolTip(Translate(QStringLiteral("DisableFieldValid")));
}

bool TConstDeclareList::IsGlobal() const
{
    TProject *project = TProject::Instance();
    return project && project->GlobalConsts() == this;
}

// An unknown name and a constant with an empty value both give an empty text.
QString TConstDeclareList::GetValue(const QString &AIdent) const
{
    const int row = FindRow(AIdent);
    return row < 0 ? QString() : Cell(1, row);
}

int TConstDeclareList::ValidateEntry(QWidget *&AField)
{
    AField = edtName;
    const int idResult = TDeclareChecks::ValidateConstId(edtName->text());
    if (idResult != 1)
        return idResult == -8 ? -8 : -6;
    if (IsDuplicate(edtName->text()))
        return -7;
    const auto &constantType = GInfra->CurrentHook(&TLangHooks::GetConstantType);
    if (GSettings->ValidateDeclaration() && constantType) {
        QString genericType;
        // The hook gives -2 when it finds no type for the value. The code is passed on as the
        // result, and ShowError() handles it in its default case.
        if (constantType(edtValue->text().trimmed(), genericType) == -2) {
            AField = edtValue;
            return -2;
        }
    }
    return 1;
}

void TConstDeclareList::StoreEntry(int ARow)
{
    SetCell(1, ARow, edtValue->text());
    edtValue->clear();
}

void TConstDeclareList::LoadEntry(int ARow)
{
    edtValue->setText(Cell(1, ARow));
}

// The single cell becomes column 1 once ReadImportItem() has put the name in front.
QStringList TConstDeclareList::ReadItemCells(const TXMLAttributes &AAttributes) const
{
    return {Required(AAttributes, QStringLiteral("value"))};
}

void TConstDeclareList::WriteItemCells(QDomElement &ANode, int ARow) const
{
    ANode.setAttribute(QStringLiteral("value"), Cell(1, ARow));
}

// Differs from the variable list in what it refreshes: the size fields instead of the type combo
// boxes.
void TConstDeclareList::AfterItemsChanged()
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    project->RefreshStatements();
    project->RefreshSizeEdits();
    UpdateCodeEditor(this);
}
