/*
 * Keeps a tab's name, library, external state and element rows in one of two forms: plain values
 * at first, then widgets once the tab is shown or a control is used. BuildControls makes the
 * switch once and moves the values over, and the accessors read whichever form is current. Edits
 * pass through NameChanged and DeclarationChanged, which mark the project changed and refresh the
 * code editor when allowed. The tab's colour combines the name's verdict with those of the rows,
 * and a red tab gives out no name or library. A derived class must call FinishConstruction at the
 * end of its constructor, because nothing can be built before that.
 */
#include "project/TabComponent.h"

#include "flowchart/Base_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareChecks.h"
#include "project/Element.h"
#include "project/Project.h"
#include "project/TabHost.h"
#include "project/TabStrip.h"
#include "flowchart/XMLProcessor.h"
#include "lang/XMLValues.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QDomElement>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

// The tab registers and joins its window while FBuildable is still false. Building from here would
// reach CreateControls, which is pure virtual until the derived constructor runs.
TTabComponent::TTabComponent(ITabHost *AParentForm)
    : QWidget(nullptr)
    , FParentForm(AParentForm)
    , FParentObject(this)
{
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, -1);
    FNameHint = i18Manager->GetString(QStringLiteral("BadIdD"));
    FParentForm->AddTab(this);
}

// Call it last in the derived constructor. A request to build made earlier was ignored, so a tab
// already on screen has to be built here.
void TTabComponent::FinishConstruction()
{
    FBuildable = true;
    if (isVisible() || BuildAtOnce)
        BuildControls();
}

void TTabComponent::setVisible(bool AVisible)
{
    // The front tab of a window not on screen is told to show as well: it builds when the
    // window shows.
    if (AVisible && (!parentWidget() || parentWidget()->isVisible()))
        BuildControls();
    QWidget::setVisible(AVisible);
}

void TTabComponent::showEvent(QShowEvent *AEvent)
{
    // Catches the tab that was told to show while its window was hidden, when setVisible put the
    // building off.
    BuildControls();
    QWidget::showEvent(AEvent);
}

void TTabComponent::CreateSharedControls()
{
    lblName.Set(new QLabel(i18Manager->GetString(QStringLiteral("lblName")), this));
    edtName.Set(new QLineEdit(this));
    edtName->setObjectName(QStringLiteral("edtName"));
    chkExternal.Set(new QCheckBox(this));
    chkExternal->setObjectName(QStringLiteral("chkExternal"));
    lblLibrary.Set(new QLabel(i18Manager->GetString(QStringLiteral("lblLibrary")), this));
    edtLibrary.Set(new QLineEdit(this));
    edtLibrary->setObjectName(QStringLiteral("edtLibrary"));
    btnAddElement.Set(new QPushButton(this));
    btnAddElement->setObjectName(QStringLiteral("btnAddElement"));

    sbxElements.Set(new QScrollArea(this));
    sbxElements->setObjectName(QStringLiteral("sbxElements"));
    sbxElements->setWidgetResizable(true);
    sbxElements->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    FElementsBox = new QWidget;
    FElementsLayout = new QVBoxLayout(FElementsBox);
    FElementsLayout->setContentsMargins(0, 0, 0, 0);
    FElementsLayout->setSpacing(0);
    // The stretch keeps a short list of rows at the top. It is a layout item without a widget, so
    // code that walks the layout has to allow for a null widget.
    FElementsLayout->addStretch();
    sbxElements->setWidget(FElementsBox);
}

void TTabComponent::ConnectSharedControls()
{
    // The window hears of the new name before NameChanged runs.
    connect(edtName, &QLineEdit::textChanged, this, [this] {
        FParentForm->TabNameChanged(this);
        NameChanged();
    });
    connect(chkExternal, &QCheckBox::stateChanged, this, [this] { DeclarationChanged(); });
    connect(edtLibrary, &QLineEdit::textChanged, this, [this] {
        if (TProject *project = TProject::Instance())
            project->SetChanged();
        if (!IsRed())
            UpdateCodeEditor();
    });
    connect(btnAddElement, &QPushButton::clicked, this, [this] { AddElement(); });
}

// The order matters. Controls are made and filled first, then FBuilt is raised so that the rows
// and the height are handled in their widget form, and signals are connected last so that filling
// the controls does not mark the project changed. FBuilding stops a control used along the way
// from starting a second build; a control not yet made reads as null then.
void TTabComponent::BuildControls()
{
    // A tab still in its construction waits for its end; building runs once.
    if (FBuilt || FBuilding || !FBuildable)
        return;
    FBuilding = true;
    CreateSharedControls();
    CreateControls();
    chkExternal->setTristate(FExternalTristate);
    edtName->setText(FName);
    SetEditColor(edtName, FNameColor);
    edtName->setToolTip(FNameHint);
    chkExternal->setCheckState(FExternal);
    edtLibrary->setText(FLibrary);
    FBuilt = true;
    // The kept list is emptied before the row widgets are made, so each row lives in one form
    // only.
    for (const TElementRow &row : std::exchange(FRows, {}))
        CreateElement()->ApplyRow(row);
    UpdateElementsHeight();
    ControlsCreated();
    ConnectSharedControls();
    ConnectControls();
    FBuilding = false;
    // Controls made for a tab on screen show only when told.
    if (isVisible()) {
        // Qt does not show a child added to a visible parent by itself. Children that were
        // explicitly shown or hidden while being made are left as they are.
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
}

// This and the readers below go through Built(), because the control's other accessors would build
// the whole tab just to read a value.
QString TTabComponent::NameText() const
{
    return FBuilt ? edtName.Built()->text() : FName;
}

QString TTabComponent::LibraryText() const
{
    return FBuilt ? edtLibrary.Built()->text() : FLibrary;
}

Qt::CheckState TTabComponent::ExternalState() const
{
    return FBuilt ? chkExternal.Built()->checkState() : FExternal;
}

TColor TTabComponent::NameColor() const
{
    return FBuilt ? EditColor(edtName.Built()) : FNameColor;
}

QString TTabComponent::NameHint() const
{
    return FBuilt ? edtName.Built()->toolTip() : FNameHint;
}

// Kept rows are returned as they are; row widgets are turned back into values, visible ones only.
QList<TElementRow> TTabComponent::Rows() const
{
    if (!FBuilt)
        return FRows;
    QList<TElementRow> rows;
    for (const TElement *element : GetElements())
        rows.append(element->Row());
    return rows;
}

int TTabComponent::RowCount() const
{
    return FBuilt ? static_cast<int>(GetElements().size()) : static_cast<int>(FRows.size());
}

// With types "int" and "real", "real" stays and "char" becomes "int". An empty list gives an empty
// string.
QString TTabComponent::ResolveType(const QStringList &ATypes, const QString &AType)
{
    return ATypes.contains(AType) ? AType : ATypes.value(0);
}

// ACount limits which rows are compared. Passing the full count checks against all the rows, while
// AIndex + 1 checks only against those before it. Names are compared trimmed.
bool TTabComponent::IsDuplicatedRow(int AIndex, int ACount) const
{
    const QString name = FRows.at(AIndex).Name.trimmed();
    for (int i = 0; i < ACount && i < FRows.size(); ++i) {
        if (i != AIndex && TInfra::SameStrings(FRows.at(i).Name.trimmed(), name))
            return true;
    }
    return false;
}

// An empty name is never passed on as a duplicate, even when several rows are empty.
QString TTabComponent::RowNameKey(int AIndex) const
{
    const QString &name = FRows.at(AIndex).Name;
    return TElement::NameVerdictKey(
        name, false, !name.isEmpty() && IsDuplicatedRow(AIndex, static_cast<int>(FRows.size())));
}

bool TTabComponent::RowValid(int AIndex) const
{
    const TElementRow &row = FRows.at(AIndex);
    return row.NameColor != clRed && !row.Name.isEmpty();
}

// A verdict kept here reaches the edit when BuildControls copies it over.
void TTabComponent::SetNameVerdict(TColor AColor, const QString &AHint)
{
    if (QLineEdit *edit = edtName.Built()) {
        SetEditColor(edit, AColor);
        edit->setToolTip(AHint);
    } else {
        FNameColor = AColor;
        FNameHint = AHint;
    }
}

void TTabComponent::SetRowVerdict(int AIndex, const QString &AKey)
{
    TElementRow &row = FRows[AIndex];
    // "OkIdD" is the one key that gives green; any other key is a reason for red, and its message
    // becomes the hint.
    row.NameColor = AKey == QLatin1String("OkIdD") ? clGreen : clRed;
    row.NameHint = i18Manager->GetString(AKey);
}

// The shared undo pointer is cleared first if it names this tab, as it would otherwise point to a
// destroyed object. The window and the project then drop the tab while its own members still
// exist.
TTabComponent::~TTabComponent()
{
    if (TBlock::UndoObject() == this)
        TBlock::SetUndoObject(nullptr);
    FParentForm->TabLeaving(this);
    if (TProject *project = TProject::Instance())
        project->UnRegister(this);
}

int TTabComponent::ScrollPos() const
{
    return FBuilt ? sbxElements.Built()->verticalScrollBar()->value() : 0;
}

int TTabComponent::TabIndex() const
{
    return FParentForm->TabStrip()->PageIndex(this);
}

// Setting the present value again does nothing, so the project is not marked changed for it.
void TTabComponent::SetActive(bool AValue)
{
    if (AValue == FActive)
        return;
    FActive = AValue;
    FParentForm->TabNameChanged(this);
    FParentForm->SetTabVisible(this, AValue);
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    // A name freed or taken by this tab may change another tab's duplicate status.
    const bool updateCodeEditor = FParentForm->UpdateCodeEditor;
    // Lowered so that the name checks below do not refresh the code editor once per tab. The
    // earlier value is put back afterwards, not simply true, so a caller that had already lowered
    // the flag keeps it lowered.
    FParentForm->UpdateCodeEditor = false;
    for (TTabComponent *tab : FParentForm->Tabs()) {
        if (tab->Active())
            tab->NameChanged();
    }
    FParentForm->UpdateCodeEditor = updateCodeEditor;
}

TElement *TTabComponent::AddElement()
{
    // The rows' layout must exist before a row is created, and a tab still held as values has
    // none.
    BuildControls();
    TElement *element = CreateElement();
    UpdateElementsHeight();
    element->edtName->setFocus();
    element->NameChanged();
    FParentForm->RepaintTabs();
    UpdateCodeEditor();
    return element;
}

void TTabComponent::DeclarationChanged()
{
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    if (!IsRed())
        UpdateCodeEditor();
}

// Copies the trimmed name to the caption. The code editor refresh depends on the window's flag,
// which callers lower during bulk work, but the project is marked changed either way.
void TTabComponent::NameChanged()
{
    const int index = TabIndex();
    if (index >= 0)
        FParentForm->TabStrip()->setTabText(index, NameText().trimmed());
    FParentForm->RepaintTabs();
    if (FParentForm->UpdateCodeEditor)
        UpdateCodeEditor();
    if (TProject *project = TProject::Instance())
        project->SetChanged();
}

QString TTabComponent::GetTreeNodeText(int) const
{
    const int index = TabIndex();
    return index >= 0 ? FParentForm->TabStrip()->tabText(index) : QString();
}

void TTabComponent::RefreshElements()
{
    // Kept rows are judged again in place, each against all the others, without making widgets.
    // With no rows there is nothing to repaint or mark.
    if (!FBuilt) {
        for (int i = 0; i < FRows.size(); ++i)
            SetRowVerdict(i, RowNameKey(i));
        if (!FRows.isEmpty()) {
            FParentForm->RepaintTabs();
            if (TProject *project = TProject::Instance())
                project->SetChanged();
        }
        return;
    }
    const bool updateCodeEditor = FParentForm->UpdateCodeEditor;
    // Each row's NameChanged runs with the window's flag lowered, and the flag's earlier value
    // returns after the loop.
    FParentForm->UpdateCodeEditor = false;
    for (TElement *element : GetElements())
        element->NameChanged();
    FParentForm->UpdateCodeEditor = updateCodeEditor;
}

bool TTabComponent::IsDuplicatedName() const
{
    return FParentForm->IsNameOfOtherTab(this, NameText().trimmed());
}

bool TTabComponent::IsDuplicatedElement(const TElement *AElement) const
{
    const QString name = AElement->Name();
    for (const TElement *element : GetElements()) {
        if (element != AElement && TInfra::SameStrings(element->Name(), name))
            return true;
    }
    return false;
}

// The kept rows are tested directly because GetElements would build the controls. TabColor comes
// through here, so asking for a tab's colour leaves it unbuilt.
bool TTabComponent::HasInvalidElement() const
{
    if (!FBuilt) {
        for (int i = 0; i < FRows.size(); ++i) {
            if (!RowValid(i))
                return true;
        }
        return false;
    }
    for (const TElement *element : GetElements()) {
        if (!element->IsValid())
            return true;
    }
    return false;
}

// One invalid row makes the tab red even when its name is good, which also empties GetName and
// GetLibrary.
TColor TTabComponent::TabColor() const
{
    return HasInvalidElement() ? clRed : NameColor();
}

void TTabComponent::RefreshFontColor()
{
    RefreshFontColor(TabIndex());
}

void TTabComponent::RefreshFontColor(int AIndex)
{
    if (AIndex >= 0)
        FParentForm->TabStrip()->tabBar()->setTabTextColor(AIndex, ToQColor(TabColor()));
}

// This builds the tab although it is const, so code that only needs values should use Rows or
// RowCount. Called during a build before the layout exists, it returns an empty list.
QList<TElement *> TTabComponent::GetElements() const
{
    const_cast<TTabComponent *>(this)->BuildControls();
    QList<TElement *> result;
    if (!FElementsLayout)
        return result;
    for (int i = 0; i < FElementsLayout->count(); ++i) {
        auto *element = qobject_cast<TElement *>(FElementsLayout->itemAt(i)->widget());
        // Rows that are not shown stay in the layout but are left out of the result, and so out of
        // the duplicate checks, the file and the row count.
        if (element && element->IsShown())
            result.append(element);
    }
    return result;
}

void TTabComponent::UpdateCodeEditor()
{
    // Only a fully checked box holds the refresh back; the third state still lets it through.
    if (!FCodeIncludeExtern && ExternalState() == Qt::Checked)
        return;
    ::UpdateCodeEditor(this);
}

QString TTabComponent::GetName() const
{
    return FActive && !IsRed() ? NameText().trimmed() : QString();
}

QString TTabComponent::GetLibrary() const
{
    return FActive && !IsRed() ? LibraryText().trimmed() : QString();
}

// Type 0 orders by tab position. Other types give -1 for every tab, so they do not tell tabs
// apart.
int TTabComponent::GetCompareValue(int ACompareType) const
{
    return ACompareType == 0 ? TabIndex() : -1;
}

// The window and tab are brought forward before focus is set. A given edit wins; otherwise the
// selected text is matched against row names, ignoring case, and the first match is used. The
// result is true for an active tab even when no edit could take the focus.
bool TTabComponent::RetrieveFocus(TFocusInfo &AInfo)
{
    if (!FActive)
        return false;
    FParentForm->HostWindow()->show();
    FParentForm->SetCurrentTab(this);
    auto *focusEdit = qobject_cast<QWidget *>(AInfo.FocusEdit);
    const QString selected = AInfo.SelText.trimmed();
    if (!focusEdit && !selected.isEmpty()) {
        for (TElement *element : GetElements()) {
            if (element->Name().compare(selected, Qt::CaseInsensitive) == 0) {
                focusEdit = element->edtName;
                break;
            }
        }
    }
    if (focusEdit && focusEdit->isEnabled() && focusEdit->focusPolicy() != Qt::NoFocus)
        focusEdit->setFocus();
    return true;
}

bool TTabComponent::Remove(QTreeWidgetItem *)
{
    if (!CanRemove())
        return false;
    // RemoveCurrentTab works on the current tab, so this one has to be made current first.
    FParentForm->SetCurrentTab(this);
    FParentForm->RemoveCurrentTab();
    return true;
}

void TTabComponent::UpdateElementsHeight()
{
    // The list takes the room its rows need, up to its maximum; beyond that it scrolls.
    if (!FBuilt)
        return;
    const int rows = static_cast<int>(GetElements().size());
    const int maximum = qMax(22, FElementsMaxHeight);
    // Each row counts 22 pixels, plus 2. With a maximum of 200, no rows give 22, three give 68,
    // and ten would need 202 and are held at 200. Raising the maximum to at least 22 above keeps
    // the bounds in order.
    sbxElements->setMinimumHeight(qBound(22, rows * 22 + 2, maximum));
    sbxElements->setMaximumHeight(maximum);
}

void TTabComponent::SetElementsMaxHeight(int AHeight)
{
    FElementsMaxHeight = AHeight;
    UpdateElementsHeight();
}

// After the exchange of names A is the upper row. For A, x, B at 0 to 2, removing both leaves x,
// inserting B at 0 gives B, x, and inserting A at 2 gives B, x, A. Inserting the lower index first
// is what makes the second one valid again. A row that is not in the layout makes the call do
// nothing.
void TTabComponent::SwapElements(TElement *A, TElement *B)
{
    int first = FElementsLayout->indexOf(A);
    int second = FElementsLayout->indexOf(B);
    if (first < 0 || second < 0 || first == second)
        return;
    if (first > second) {
        std::swap(A, B);
        std::swap(first, second);
    }
    FElementsLayout->removeWidget(A);
    FElementsLayout->removeWidget(B);
    FElementsLayout->insertWidget(first, B);
    FElementsLayout->insertWidget(second, A);
}

QString TTabComponent::GetExportFileName() const
{
    return NameText();
}

TError TTabComponent::ExportToXMLFile(const QString &AFile)
{
    return TXMLProcessor::ExportToXMLFile([this](QDomElement &ARoot) { ExportToXML(ARoot); },
                                          AFile);
}

void TTabComponent::ExportToGraphic(QImage &AGraphic)
{
    BuildControls();
    // At least one pixel each way, because an image of zero size is null and cannot be painted on.
    AGraphic = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    AGraphic.fill(palette().color(QPalette::Window));
    render(&AGraphic);
}

// Writes through the accessors that serve both forms, so saving does not build the tab.
void TTabComponent::WriteTabXML(QDomElement &AItem)
{
    AItem.setAttribute(QStringLiteral("hash"), FId);
    AItem.setAttribute(QStringLiteral("name"), NameText().trimmed());
    AItem.setAttribute(QStringLiteral("ext_decl"),
                       XMLValues::CheckBoxStateText(XMLValues::ToCheckBoxState(ExternalState())));
    AItem.setAttribute(QStringLiteral("library"), LibraryText().trimmed());
    for (const TElementRow &row : Rows())
        WriteRowXML(AItem, row);
}

// The element is returned after being appended, so an override can add its own attributes to the
// same node.
QDomElement TTabComponent::WriteRowXML(QDomElement &AItem, const TElementRow &ARow) const
{
    QDomElement node = AItem.ownerDocument().createElement(FElementTypeId);
    node.setAttribute(QStringLiteral("name"), ARow.Name.trimmed());
    node.setAttribute(QStringLiteral("type"), ARow.Type);
    AItem.appendChild(node);
    return node;
}

TElementRow TTabComponent::ReadRowXML(const QDomElement &ANode) const
{
    TElementRow row;
    row.Name = XMLValues::RequiredString(ANode, QStringLiteral("name")).trimmed();
    row.Type = XMLValues::RequiredString(ANode, QStringLiteral("type"));
    // The starting hint, which a row with an empty name keeps, since ReadTabXML gives such a row
    // no verdict.
    row.NameHint = i18Manager->GetString(QStringLiteral("BadIdD"));
    return row;
}

void TTabComponent::ReadTabXML(const QDomElement &AItem)
{
    // All four values are read before any of them is applied to the tab.
    const int id = XMLValues::RequiredId(AItem, QStringLiteral("hash"));
    const QString name = XMLValues::RequiredString(AItem, QStringLiteral("name")).trimmed();
    const QString external = XMLValues::RequiredString(AItem, QStringLiteral("ext_decl"));
    const QString library = XMLValues::RequiredString(AItem, QStringLiteral("library")).trimmed();
    // References by id elsewhere in the same file (the code editor's marks) find this tab.
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, id);
    TCheckBoxState state = TInfra::DecodeCheckBoxState(external);
    // A tab whose box has no third state takes the grayed value as checked.
    if (state == cbGrayed && !FExternalTristate)
        state = cbChecked;
    if (FBuilt) {
        edtName->setText(name);
        chkExternal->setCheckState(XMLValues::ToQtCheckState(state));
        edtLibrary->setText(library);
    } else {
        FName = name;
        // In a built tab the name edit's signal tells the window about the name; here no edit
        // exists, so it is told directly.
        FParentForm->TabNameChanged(this);
        FExternal = XMLValues::ToQtCheckState(state);
        FLibrary = library;
    }
    const QStringList types = RowTypes();
    for (QDomElement node = AItem.firstChildElement(FElementTypeId); !node.isNull();
         node = node.nextSiblingElement(FElementTypeId)) {
        TElementRow row = ReadRowXML(node);
        // A type the selector does not offer reads as its first entry.
        row.Type = ResolveType(types, row.Type);
        if (FBuilt) {
            TElement *element = CreateElement();
            element->ApplyRow(row);
            if (!row.Name.isEmpty())
                element->NameChanged();
            continue;
        }
        // Each row's name is checked as it comes, against the rows before it.
        FRows.append(row);
        // For rows "a", "b", "a" only the third is marked as a duplicate, as the first was judged
        // before it came. RefreshElements later compares each row with all the others.
        const int index = static_cast<int>(FRows.size()) - 1;
        if (!row.Name.isEmpty())
            SetRowVerdict(index, TElement::NameVerdictKey(row.Name, false,
                                                          IsDuplicatedRow(index, index + 1)));
    }
    UpdateElementsHeight();
    // The name check runs even when the text did not change (an empty name).
    NameChanged();
}
