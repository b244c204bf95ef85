#include "project/TabComponent.h"

#include "flowchart/Base_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareChecks.h"
#include "project/Element.h"
#include "project/PageControl_Form.h"
#include "project/Project.h"
#include "project/XMLProcessor.h"
#include "project/XMLValues.h"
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

TTabComponent::TTabComponent(TPageControlForm *AParentForm)
    : QWidget(nullptr)
    , FParentForm(AParentForm)
    , FParentObject(this)
{
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, -1);
    lblName = new QLabel(i18Manager->GetString(QStringLiteral("lblName")), this);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    SetEditColor(edtName, clRed);
    chkExternal = new QCheckBox(this);
    chkExternal->setObjectName(QStringLiteral("chkExternal"));
    lblLibrary = new QLabel(i18Manager->GetString(QStringLiteral("lblLibrary")), this);
    edtLibrary = new QLineEdit(this);
    edtLibrary->setObjectName(QStringLiteral("edtLibrary"));
    btnAddElement = new QPushButton(this);
    btnAddElement->setObjectName(QStringLiteral("btnAddElement"));

    sbxElements = new QScrollArea(this);
    sbxElements->setObjectName(QStringLiteral("sbxElements"));
    sbxElements->setWidgetResizable(true);
    sbxElements->setFrameShape(QFrame::NoFrame);
    FElementsBox = new QWidget;
    FElementsLayout = new QVBoxLayout(FElementsBox);
    FElementsLayout->setContentsMargins(0, 0, 0, 0);
    FElementsLayout->setSpacing(0);
    FElementsLayout->addStretch();
    sbxElements->setWidget(FElementsBox);
    UpdateElementsHeight();

    FParentForm->AddTab(this);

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
    return sbxElements->verticalScrollBar()->value();
}

int TTabComponent::TabIndex() const
{
    return FParentForm->pgcTabs->indexOf(const_cast<TTabComponent *>(this));
}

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
    FParentForm->UpdateCodeEditor = false;
    for (TTabComponent *tab : FParentForm->Tabs()) {
        if (tab->Active())
            tab->NameChanged();
    }
    FParentForm->UpdateCodeEditor = updateCodeEditor;
}

TElement *TTabComponent::AddElement()
{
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

void TTabComponent::NameChanged()
{
    const int index = TabIndex();
    if (index >= 0)
        FParentForm->pgcTabs->setTabText(index, edtName->text().trimmed());
    FParentForm->RepaintTabs();
    if (FParentForm->UpdateCodeEditor)
        UpdateCodeEditor();
    if (TProject *project = TProject::Instance())
        project->SetChanged();
}

QString TTabComponent::GetTreeNodeText(int) const
{
    const int index = TabIndex();
    return index >= 0 ? FParentForm->pgcTabs->tabText(index) : QString();
}

void TTabComponent::RefreshElements()
{
    const bool updateCodeEditor = FParentForm->UpdateCodeEditor;
    FParentForm->UpdateCodeEditor = false;
    for (TElement *element : GetElements())
        element->NameChanged();
    FParentForm->UpdateCodeEditor = updateCodeEditor;
}

bool TTabComponent::IsDuplicated(const QLineEdit *ANameEdit) const
{
    const QString name = ANameEdit->text().trimmed();
    if (ANameEdit != edtName) {
        for (const TTabComponent *tab : FParentForm->Tabs()) {
            if (tab != this && tab->Active() &&
                TInfra::SameStrings(tab->edtName->text().trimmed(), name))
                return true;
        }
        return false;
    }
    return FParentForm->IsNameOfOtherTab(this, name);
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

bool TTabComponent::HasInvalidElement() const
{
    for (const TElement *element : GetElements()) {
        if (!element->IsValid())
            return true;
    }
    return false;
}

TColor TTabComponent::TabColor() const
{
    return HasInvalidElement() ? clRed : EditColor(edtName);
}

void TTabComponent::RefreshFontColor()
{
    RefreshFontColor(TabIndex());
}

void TTabComponent::RefreshFontColor(int AIndex)
{
    if (AIndex >= 0)
        FParentForm->pgcTabs->tabBar()->setTabTextColor(AIndex, ToQColor(TabColor()));
}

QList<TElement *> TTabComponent::GetElements() const
{
    QList<TElement *> result;
    for (int i = 0; i < FElementsLayout->count(); ++i) {
        auto *element = qobject_cast<TElement *>(FElementsLayout->itemAt(i)->widget());
        if (element && element->IsShown())
            result.append(element);
    }
    return result;
}

void TTabComponent::UpdateCodeEditor()
{
    if (!FCodeIncludeExtern && chkExternal->checkState() == Qt::Checked)
        return;
    ::UpdateCodeEditor(this);
}

QString TTabComponent::GetName() const
{
    return FActive && !IsRed() ? edtName->text().trimmed() : QString();
}

QString TTabComponent::GetLibrary() const
{
    return FActive && !IsRed() ? edtLibrary->text().trimmed() : QString();
}

int TTabComponent::GetCompareValue(int ACompareType) const
{
    return ACompareType == 0 ? TabIndex() : -1;
}

bool TTabComponent::RetrieveFocus(TFocusInfo &AInfo)
{
    if (!FActive)
        return false;
    FParentForm->show();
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
    FParentForm->SetCurrentTab(this);
    FParentForm->miRemoveClick();
    return true;
}

void TTabComponent::ShowControls()
{
    // Controls of a tab not on screen appear with it; showing them now would only style a
    // thousand tabs nobody has looked at yet.
    if (!isVisible())
        return;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    }
}

void TTabComponent::UpdateElementsHeight()
{
    // The list takes the room its rows need, up to its maximum; beyond that it scrolls.
    const int rows = static_cast<int>(GetElements().size());
    const int maximum = qMax(22, FElementsMaxHeight);
    sbxElements->setMinimumHeight(qBound(22, rows * 22 + 2, maximum));
    sbxElements->setMaximumHeight(maximum);
}

void TTabComponent::SetElementsMaxHeight(int AHeight)
{
    FElementsMaxHeight = AHeight;
    UpdateElementsHeight();
}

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
    return edtName->text();
}

TError TTabComponent::ExportToXMLFile(const QString &AFile)
{
    return TXMLProcessor::ExportToXMLFile([this](QDomElement &ARoot) { ExportToXML(ARoot); },
                                          AFile);
}

void TTabComponent::ExportToGraphic(QImage &AGraphic)
{
    AGraphic = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    AGraphic.fill(palette().color(QPalette::Window));
    render(&AGraphic);
}

void TTabComponent::WriteTabXML(QDomElement &AItem)
{
    AItem.setAttribute(QStringLiteral("hash"), FId);
    AItem.setAttribute(QStringLiteral("name"), edtName->text().trimmed());
    AItem.setAttribute(
        QStringLiteral("ext_decl"),
        XMLValues::CheckBoxStateText(XMLValues::ToCheckBoxState(chkExternal->checkState())));
    AItem.setAttribute(QStringLiteral("library"), edtLibrary->text().trimmed());
    for (TElement *element : GetElements())
        element->ExportToXML(AItem);
}

void TTabComponent::ReadTabXML(const QDomElement &AItem)
{
    const int id = XMLValues::RequiredId(AItem, QStringLiteral("hash"));
    const QString name = XMLValues::RequiredString(AItem, QStringLiteral("name")).trimmed();
    const QString external = XMLValues::RequiredString(AItem, QStringLiteral("ext_decl"));
    const QString library = XMLValues::RequiredString(AItem, QStringLiteral("library")).trimmed();
    // References by id elsewhere in the same file (the code editor's marks) find this tab.
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, id);
    edtName->setText(name);
    TCheckBoxState state = TInfra::DecodeCheckBoxState(external);
    if (state == cbGrayed && !chkExternal->isTristate())
        state = cbChecked;
    chkExternal->setCheckState(XMLValues::ToQtCheckState(state));
    edtLibrary->setText(library);
    for (QDomElement node = AItem.firstChildElement(FElementTypeId); !node.isNull();
         node = node.nextSiblingElement(FElementTypeId)) {
        TElement *element = CreateElement();
        element->ImportFromXML(node);
    }
    UpdateElementsHeight();
    // The name check runs even when the text did not change (an empty name).
    NameChanged();
}
