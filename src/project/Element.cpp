/*
 * Builds and runs one editable row of a tab's element list: a name, a type selector and a remove
 * button. Edits to the name pass through a check whose verdict is stored on the edit itself as a
 * colour, and validity and row snapshots read that colour back. Changes are then passed to the
 * parent tab, which refreshes its code, and in most cases to the project, which is marked changed.
 * Rows also travel as plain values, so a tab can save or restore them without running the edit
 * handlers. Removal and drag-and-drop swapping work through the parent tab too.
 */
#include "project/Element.h"

#include "flowchart/Statement.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "project/TabComponent.h"
#include "project/TabHost.h"
#include "lang/XMLValues.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

#include <QComboBox>
#include <QDomDocument>
#include <QDomElement>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int RowHeight = 22;

} // namespace

void SetEditColor(QWidget *AEdit, TColor AColor)
{
    QPalette palette = AEdit->palette();
    palette.setColor(QPalette::Text, ToQColor(AColor));
    AEdit->setPalette(palette);
    // The dynamic property is the copy EditColor reads; the palette only affects display. Setting
    // the palette alone would leave IsValid and Row with the old verdict.
    AEdit->setProperty("fontColor", AColor);
}

TColor EditColor(const QWidget *AEdit)
{
    const QVariant color = AEdit->property("fontColor");
    return color.isValid() ? color.toInt() : clBlack;
}

TNameEdit::TNameEdit(QWidget *AParent)
    : QLineEdit(AParent)
{
}

void TNameEdit::focusOutEvent(QFocusEvent *AEvent)
{
    // When focus moves to another widget, hasFocus() is already false here, so the check run by
    // Left turns an empty name from tolerated to bad.
    QLineEdit::focusOutEvent(AEvent);
    emit Left();
}

TElement::TElement(TTabComponent *AParentTab, bool APopulateTypes)
    : QWidget(nullptr)
    , FTypeId(AParentTab->ElementTypeId())
    , FHintStr(i18Manager->GetString(FTypeId + QStringLiteral("HintStr")))
    , FParentTab(AParentTab)
    , FParentForm(AParentTab->ParentForm())
{
    setToolTip(FHintStr);
    setFixedHeight(RowHeight);
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(2, 1, 2, 1);
    FLayout->setSpacing(3);
    edtName = new TNameEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setFixedWidth(80);
    SetEditColor(edtName, clRed);
    edtName->setToolTip(i18Manager->GetString(QStringLiteral("BadIdD")));
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    if (APopulateTypes)
        TInfra::PopulateDataTypeCombo(cbType, 100);
    btnRemove = new QPushButton(i18Manager->GetString(QStringLiteral("btnRemove")), this);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    // Half the natural width plus 20, but at least 60: a hint of 120 gives 80, a hint of 70 gives
    // 55 and so 60.
    btnRemove->setFixedWidth(qMax(60, btnRemove->sizeHint().width() / 2 + 20));
    FLayout->addWidget(edtName);
    FLayout->addWidget(cbType);
    FLayout->addStretch();
    FLayout->addWidget(btnRemove);

    AParentTab->ElementsLayout()->insertWidget(AParentTab->ElementsLayout()->count() - 1, this);
    // A row of a tab not on screen appears with the tab.
    if (AParentTab->isVisible())
        show();

    // Connected last, so filling the type selector above runs no handler. The lambdas make virtual
    // calls, so overrides in derived rows are reached.
    connect(edtName, &QLineEdit::textChanged, this, [this] { NameChanged(); });
    connect(edtName, &TNameEdit::Left, this, [this] { NameChanged(); });
    connect(cbType, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { RemoveClicked(); });
}

// Uses the flag rather than isVisible(), because a row on a tab that is not on screen still counts
// as part of the list.
bool TElement::IsShown() const
{
    return !FRemoved;
}

QString TElement::Name() const
{
    return edtName->text().trimmed();
}

// With the four initial layout items the first control goes to index 2, the next to index 3, so
// added controls keep their call order. A width of 0 or less leaves the control's size free.
void TElement::AddControl(QWidget *AControl, int AWidth)
{
    if (AWidth > 0)
        AControl->setFixedWidth(AWidth);
    // Before the stretch that keeps the remove button at the right.
    FLayout->insertWidget(FLayout->count() - 2, AControl);
}

void TElement::TypeChanged()
{
    QWidget *window = FParentForm->HostWindow();
    if (window->isVisible() && window->isEnabled())
        window->activateWindow();
    cbType->setToolTip(cbType->currentText());
    if (!FParentTab->IsRed())
        FParentTab->UpdateCodeEditor();
}

// Any key other than "OkIdD" colours the name red, and the same key selects the hint text.
void TElement::ShowNameVerdict(const QString &AKey)
{
    SetEditColor(edtName, AKey == QLatin1String("OkIdD") ? clGreen : clRed);
    edtName->setToolTip(i18Manager->GetString(AKey));
    FParentForm->RepaintTabs();
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    if (FParentForm->UpdateCodeEditor)
        FParentTab->UpdateCodeEditor();
}

// A malformed name is reported before a duplicate one. Empty text gives "OkIdD" with focus and
// "BadIdD" without; the duplicate flag is ignored for it.
QString TElement::NameVerdictKey(const QString &AText, bool AFocused, bool ADuplicated)
{
    if (!AText.isEmpty()) {
        if (TDeclareChecks::ValidateId(AText) != 1)
            return QStringLiteral("BadIdD");
        if (ADuplicated)
            return QStringLiteral("DupIdD");
    } else if (!AFocused) {
        return QStringLiteral("BadIdD");
    }
    return QStringLiteral("OkIdD");
}

void TElement::NameChanged()
{
    const QString text = edtName->text();
    // The duplicate search is skipped for empty text, so several unnamed rows do not count as
    // duplicates of one another.
    ShowNameVerdict(NameVerdictKey(text, edtName->hasFocus(),
                                   !text.isEmpty() && FParentTab->IsDuplicatedElement(this)));
}

// Fills only the values the base row has controls for; the default value, array, reference and
// size members keep their initial values.
TElementRow TElement::Row() const
{
    TElementRow row;
    row.Name = edtName->text();
    row.Type = cbType->currentText();
    row.NameColor = EditColor(edtName);
    row.NameHint = edtName->toolTip();
    return row;
}

void TElement::ApplyRow(const TElementRow &ARow)
{
    {
        // Blocked signals keep NameChanged and TypeChanged from running, so the stored verdict is
        // restored below instead of being computed again. The blockers end with the inner scope.
        const QSignalBlocker nameBlocker(edtName);
        const QSignalBlocker typeBlocker(cbType);
        edtName->setText(ARow.Name);
        SelectKeptType(cbType, ARow.Type);
    }
    SetEditColor(edtName, ARow.NameColor);
    edtName->setToolTip(ARow.NameHint);
    cbType->setToolTip(cbType->currentText());
}

QDomElement TElement::ExportToXML(QDomElement &ANode)
{
    return FParentTab->WriteRowXML(ANode, Row());
}

void TElement::SelectType(QComboBox *ACombo, const QString &ATypeName)
{
    const int index = ACombo->findText(ATypeName);
    if (index >= 0)
        ACombo->setCurrentIndex(index);
    else if (ACombo->count() > 0)
        ACombo->setCurrentIndex(0);
}

void TElement::SelectKeptType(QComboBox *ACombo, const QString &ATypeName)
{
    // A selector filled while the file was read still shows the type it took then, even when
    // that type has left the lists since (turned invalid): one made later keeps it too.
    if (!ATypeName.isEmpty() && ACombo->findText(ATypeName) < 0) {
        QStringList items;
        for (int i = 0; i < ACombo->count(); ++i)
            items.append(ACombo->itemText(i));
        items.append(ATypeName);
        // The list is refilled with the missing type included, so the selection below finds it
        // instead of falling back to the first entry.
        TInfra::FillDataTypeCombo(ACombo, items);
    }
    SelectType(ACombo, ATypeName);
}

// A disabled name edit always passes. Otherwise a red name fails, and an empty one passes only
// while it has focus; a new row starts red and so is invalid until its name is checked or applied.
bool TElement::IsValid() const
{
    if (!edtName->isEnabled())
        return true;
    return EditColor(edtName) != clRed && (!edtName->text().isEmpty() || edtName->hasFocus());
}

void TElement::RemoveClicked()
{
    // Set before the tab recalculates: the row object exists until deferred deletion, and
    // IsShown() must already report it as gone.
    FRemoved = true;
    hide();
    FParentTab->UpdateElementsHeight();
    FParentTab->RefreshElements();
    FParentForm->RepaintTabs();
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    FParentTab->UpdateCodeEditor();
    // The click that got here is still being handled by the button.
    deleteLater();
}

// Returns false and changes nothing for a null target, the row itself, a row of another tab, or a
// removed row on either side.
bool TElement::DropOn(TElement *AOther)
{
    if (!AOther || AOther == this || AOther->FParentTab != FParentTab || !AOther->IsShown() ||
        !IsShown())
        return false;
    FParentTab->SwapElements(this, AOther);
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    FParentTab->UpdateCodeEditor();
    return true;
}

void TElement::mousePressEvent(QMouseEvent *AEvent)
{
    FDragging = AEvent->button() == Qt::LeftButton;
    QWidget::mousePressEvent(AEvent);
}

void TElement::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (FDragging && parentWidget()) {
        FDragging = false;
        // Qt sends the release to the row that was pressed, even when the cursor is over another
        // one, so the position is mapped to the parent's coordinates to compare with sibling
        // geometries.
        const QPoint point = mapToParent(AEvent->position().toPoint());
        for (QObject *child : parentWidget()->children()) {
            auto *row = qobject_cast<TElement *>(child);
            if (row && row != this && row->IsShown() && row->geometry().contains(point)) {
                DropOn(row);
                // Stops at the first hit, so one release swaps at most once and the child list is
                // not walked further after the swap.
                break;
            }
        }
    }
    QWidget::mouseReleaseEvent(AEvent);
}
