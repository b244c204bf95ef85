/*
 * Joins a flowchart function's declaration tab to its body block and keeps the two in step. A
 * TUserFunction has an optional header and an optional body, and passes naming, activation,
 * z-order and saving on to the one concerned. The header keeps its values in plain members until
 * its controls are built; after that the controls hold them, so the getters first check which
 * state applies. Edits run from control signals to the project's changed mark, the code editor and
 * a repaint of the body. The header reaches the body through its function, so SetUserFunction has
 * to come before BodyVisibleClick can act on it.
 */
#include "project/UserFunction.h"

#include "lang/LangDefinition.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "project/DeclareChecks.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "lang/XMLValues.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QDomElement>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

QString Translate(const QString &AKey)
{
    return i18Manager->GetString(AKey);
}

// The height a local variable list asks for: the same for every header of one language,
// font, style and title, and measuring it lays out the whole list.
int LocalVarsHeight(const QWidget *AList)
{
    // Entries stay for the life of the program, so a new language, font, style or title adds an
    // entry and leaves the old ones in place. Whatever else comes to affect the height has to join
    // the key, or a stale height is returned.
    static QHash<QString, int> heights;
    // The line breaks keep the parts apart: without them "ab" followed by "c" and "a" followed by
    // "bc" would give the same key.
    const QString key = GInfra->CurrentLang()->Name() + QLatin1Char('\n') + AList->font().key() +
                        QLatin1Char('\n') + AList->style()->name() + QLatin1Char('\n') +
                        AList->property("title").toString();
    auto found = heights.constFind(key);
    // Only a miss evaluates sizeHint(). The iterator that insert() returns points at the new
    // entry, so the return below serves both cases.
    if (found == heights.constEnd())
        found = heights.insert(key, AList->sizeHint().height());
    return *found;
}

// A box's state: the box's once built, else the value kept for it.
bool CheckedOr(const TTabControl<QCheckBox> &ABox, bool AKept)
{
    const QCheckBox *box = ABox.Built();
    return box ? box->isChecked() : AKept;
}

// Sets a box, or the value kept for it while the box is not built.
void SetChecked(const TTabControl<QCheckBox> &ABox, bool &AKept, bool AValue)
{
    // setChecked() emits stateChanged on a change but not clicked. Slots tied to clicked, such as
    // BodyVisibleClick, therefore do not run from here, and a caller that needs their effect has
    // to bring it about itself. Once the box is built the kept value is left as it was, since
    // CheckedOr then reads the box.
    if (QCheckBox *box = ABox.Built())
        box->setChecked(AValue);
    else
        AKept = AValue;
}

void MarkChanged()
{
    // Without a current project there is nothing to mark, and the call does nothing.
    if (TProject *project = TProject::Instance())
        project->SetChanged();
}

// What a body asks of its function.
void ConnectBodies()
{
    // The table is static and shared by the bodies, so the lambdas capture nothing and get the
    // function as an argument. It has to be filled before a body calls through it; the first
    // TUserFunction constructed does this.
    TMainBlock::TFunctionHooks &hooks = TMainBlock::Function;
    hooks.Object = [](TUserFunction *AFunction) { return static_cast<QObject *>(AFunction); };
    hooks.IsMain = [](const TUserFunction *AFunction) { return AFunction->IsMain(); };
    hooks.Active = [](const TUserFunction *AFunction) { return AFunction->Active(); };
    hooks.SetActive = [](TUserFunction *AFunction, bool AValue) { AFunction->SetActive(AValue); };
    // A function without a header has no body-visible box, so its body counts as visible.
    // SetActive applies the same rule.
    hooks.BodyVisible = [](const TUserFunction *AFunction) {
        const TUserFunctionHeader *header = AFunction->Header();
        return !header || header->BodyVisible();
    };
    hooks.Name = [](const TUserFunction *AFunction) { return AFunction->GetName(); };
    hooks.ExportToXML = [](TUserFunction *AFunction, QDomElement &ANode) {
        AFunction->ExportToXML(ANode);
    };
    hooks.SetPageCaption = [](TUserFunction *AFunction, const QString &ACaption) {
        if (TUserFunctionHeader *header = AFunction->Header())
            header->SetPageCombo(ACaption);
    };
    // A function without a header is not kept out. With one, either an error colour on its tab or
    // a fully checked external box keeps it out, the latter only where the language does not
    // include external functions in the code. A partially checked box does not count as external
    // here.
    hooks.KeepsOutOfEditor = [](const TUserFunction *AFunction) {
        const TUserFunctionHeader *header = AFunction->Header();
        if (!header)
            return false;
        if (TInfra::IsNOkColor(header->TabColor()))
            return true;
        const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
        return header->ExternalState() == Qt::Checked && lang && !lang->CodeIncludeExternFunction;
    };
}

} // namespace

TUserFunction::TUserFunction(TUserFunctionHeader *AHeader, TMainBlock *ABody)
    : FHeader(AHeader)
    , FBody(ABody)
{
    // A static local is initialised once, when the first function is constructed, so later
    // functions skip the hook set-up. It stands before the body gets its link to this function, so
    // the hooks exist by the time they can be used. The comma expression just gives the variable a
    // value.
    [[maybe_unused]] static const bool connected = (ConnectBodies(), true);
    if (TProject *project = TProject::Instance())
        project->AddComponent(this);
    if (FBody) {
        FBody->UserFunction = this;
        // A body read from a file onto a page already showing is shown here; with a header,
        // the header's body-visible box decides below, and sizes the page then.
        if (!FHeader) {
            FBody->setVisible(FActive);
            FBody->Page()->Box->SetScrollBars();
        }
    }
    if (FHeader) {
        // The order matters: BodyVisibleClick finds the body through the header's function, so
        // with SetUserFunction after it the body would keep its old visibility. The click handler
        // is also what shows or hides a body just read, because reading sets the box without a
        // click. It marks the project as changed too.
        FHeader->SetUserFunction(this);
        if (FBody)
            FHeader->SetPageCombo(FBody->Page()->Caption());
        FHeader->BodyVisibleClick();
    }
}

TUserFunction::~TUserFunction()
{
    // The undo object may be this function, and a pointer left there would outlive it.
    if (TBlock::UndoObject() == this)
        TBlock::SetUndoObject(nullptr);
    if (FBody) {
        // The back link is cut first, so that nothing run by the body's deletion can reach this
        // half-destroyed function through it. The page is fetched before the delete because the
        // body can't be asked for it afterwards.
        FBody->UserFunction = nullptr;
        TBlockTabSheet *page = FBody->Page();
        delete FBody.data();
        // The page no longer needs the room the body took (a project closing frees its pages
        // next).
        const TProject *project = TProject::Instance();
        if (page && !(project && project->IsClosing()))
            page->Box->SetScrollBars();
    }
    // The function owns its header as it does its body. Deleting null does nothing, so a function
    // without a header needs no test.
    delete FHeader.data();
}

TMainBlock *TUserFunction::Body() const
{
    return FBody;
}

void TUserFunction::SetActive(bool AValue)
{
    // The function and its header activate each other, and this test with the one in
    // TUserFunctionHeader::SetActive ends the exchange. Going from false to true, FActive becomes
    // true first, then the header is activated; it finds the function already active and does not
    // call back. FActive therefore has to be stored before the header is called.
    if (AValue == FActive)
        return;
    FActive = AValue;
    if (FBody) {
        const bool visible = AValue && (!FHeader || FHeader->BodyVisible());
        // A hidden body keeps its comments pinned, so that they are saved and come back with it.
        FBody->SetVisible(visible, true);
        // Statements are refreshed only for a body that is being shown; the scroll bars are set in
        // both cases, since hiding a body also changes the room its page needs.
        if (visible)
            FBody->PerformRefreshStatements();
        FBody->Page()->Box->SetScrollBars();
    }
    if (FHeader && FHeader->Active() != AValue)
        FHeader->SetActive(AValue);
}

int TUserFunction::GetCompareValue(int ACompareType) const
{
    // Type 1 compares by the body's z-order, the other types by whatever the header makes of them.
    // -1 stands for a missing part, so functions lacking the same part compare as equal.
    if (ACompareType == 1)
        return FBody ? FBody->GetZOrder() : -1;
    return FHeader ? FHeader->GetCompareValue(ACompareType) : -1;
}

int TUserFunction::GetId() const
{
    return FHeader ? FHeader->Id() : -1;
}

QString TUserFunction::GetName() const
{
    return FHeader ? FHeader->GetName() : QString();
}

QString TUserFunction::GetLibrary() const
{
    return FHeader ? FHeader->GetLibrary() : QString();
}

QWidget *TUserFunction::GetTab() const
{
    return FHeader;
}

void TUserFunction::RefreshSizeEdits()
{
    if (FHeader)
        FHeader->RefreshSizeEdits();
}

QString TUserFunction::GetTreeNodeText() const
{
    // The header's text comes first. A function without one takes the language's main program
    // description, but only if the language has function headers enabled and supplies the hook;
    // otherwise it gets the translated "Flowchart".
    if (FHeader)
        return FHeader->GetTreeNodeText();
    const auto &description = GInfra->CurrentHook(&TLangHooks::GetMainProgramDesc);
    if (GInfra->CurrentLang()->EnabledUserFunctionHeader && description)
        return description();
    return Translate(QStringLiteral("Flowchart"));
}

void TUserFunction::ExportToXML(QDomElement &ANode)
{
    // The header writes the routine node and puts the body into it itself, so writing the body
    // here as well would save it twice. Only a body without a header gets its routine node from
    // this method.
    if (FHeader) {
        FHeader->ExportToXML(ANode);
    } else if (FBody) {
        QDomElement routine = ANode.ownerDocument().createElement(QStringLiteral("routine"));
        ANode.appendChild(routine);
        FBody->ExportToXML(routine);
    }
}

// Reads nothing and reports success; a header's values are read by
// TUserFunctionHeader::ImportFromXML.
TError TUserFunction::ImportFromXML(const QDomElement &, TImportMode)
{
    return errNone;
}

QWidget *TUserFunction::GetHandle() const
{
    return FBody ? FBody->GetHandle() : nullptr;
}

void TUserFunction::BringAllToFront()
{
    if (FBody)
        FBody->BringAllToFront();
}

void TUserFunction::SetZOrder(int AValue)
{
    if (FBody)
        FBody->SetZOrder(AValue);
}

int TUserFunction::GetZOrder() const
{
    return FBody ? FBody->GetZOrder() : -1;
}

// ---------------------------------------------------------------------------------------------

void TPageComboBox::showPopup()
{
    // The signal goes out before the list opens, so the connected slot can refill it with the
    // pages as they are now. Emitted after the base call, it would come too late for the list
    // being shown.
    emit AboutToDropDown();
    QComboBox::showPopup();
}

TUserFunctionHeader::TUserFunctionHeader(ITabHost *AParentForm)
    : TTabComponent(AParentForm)
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    FElementTypeId = QStringLiteral("arg");
    // CreateControls reads this flag to decide on the external box's hint, so it has to be set
    // before the controls are built.
    FCodeIncludeExtern = lang->CodeIncludeExternFunction;
    FExternalTristate = lang->AllowTransExternFunction;
    // Twice the parameter group's minimum height, less its captions and button.
    SetElementsMaxHeight(2 * 110 - 66);
    FinishConstruction();
    // A tab on screen already has been shown and polished: its list is built with it.
    if (isVisible())
        LocalVars();
}

// Builds the tab from top to bottom: the description in the upper pane of splDesc, and below it
// the body, the header and splParams with the parameters. The last part copies the kept members
// into the new controls. That copying relies on ConnectControls not having run yet; otherwise
// filling in the description alone would mark the project as changed.
void TUserFunctionHeader::CreateControls()
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    splDesc.Set(new QSplitter(Qt::Vertical, this));
    layout->addWidget(splDesc);

    // Description.
    gbDesc.Set(new QGroupBox(Translate(QStringLiteral("gbDesc")), splDesc));
    gbDesc->setMinimumHeight(77);
    auto *descLayout = new QGridLayout(gbDesc);
    memDesc.Set(new QPlainTextEdit(gbDesc));
    memDesc->setObjectName(QStringLiteral("memDesc"));
    memDesc->setLineWrapMode(QPlainTextEdit::NoWrap);
    memDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette descPalette = memDesc->palette();
    descPalette.setColor(QPalette::Text, QColor(0, 128, 0));
    memDesc->setPalette(descPalette);
    chkInclDescCode.Set(new QCheckBox(Translate(QStringLiteral("chkInclDescCode")), gbDesc));
    chkInclDescFlow.Set(new QCheckBox(Translate(QStringLiteral("chkInclDescFlow")), gbDesc));
    btnGenDesc.Set(new QPushButton(Translate(QStringLiteral("btnGenDesc")), gbDesc));
    descLayout->addWidget(memDesc, 0, 0, 1, 3);
    descLayout->addWidget(chkInclDescCode, 1, 0);
    descLayout->addWidget(chkInclDescFlow, 1, 1);
    descLayout->addWidget(btnGenDesc, 1, 2);

    auto *rest = new QWidget(splDesc);
    auto *restLayout = new QVBoxLayout(rest);
    restLayout->setContentsMargins(0, 0, 0, 0);

    // Body.
    gbBody.Set(new QGroupBox(Translate(QStringLiteral("Body")), rest));
    auto *bodyLayout = new QHBoxLayout(gbBody);
    lblBodyPage.Set(new QLabel(Translate(QStringLiteral("lblBodyPage")), gbBody));
    cbBodyPage.Set(new TPageComboBox(gbBody));
    cbBodyPage->setObjectName(QStringLiteral("cbBodyPage"));
    chkBodyVisible.Set(new QCheckBox(Translate(QStringLiteral("Visible")), gbBody));
    chkBodyVisible->setChecked(FBodyVisible);
    bodyLayout->addWidget(lblBodyPage);
    bodyLayout->addWidget(cbBodyPage);
    bodyLayout->addWidget(chkBodyVisible);
    bodyLayout->addStretch();
    restLayout->addWidget(gbBody);

    // Header.
    gbHeader.Set(new QGroupBox(Translate(QStringLiteral("Header")), rest));
    auto *headerLayout = new QGridLayout(gbHeader);
    lblType.Set(new QLabel(Translate(QStringLiteral("lblRetType")), gbHeader));
    cbType.Set(new QComboBox(gbHeader));
    cbType->setObjectName(QStringLiteral("cbType"));
    // "none" comes first in this list.
    cbType->setProperty("tag", -5);
    // With "none" at index 0, the tests for currentIndex() > 0 in this class mean "has a return
    // type". Index -1, nothing selected, counts as none as well.
    TInfra::PopulateDataTypeCombo(cbType, 100);
    chkArrayType.Set(new QCheckBox(Translate(QStringLiteral("chkArrayType")), gbHeader));
    chkExternal->setText(lang->ExternalLabel.isEmpty() ? Translate(QStringLiteral("chkExternal"))
                                                       : lang->ExternalLabel);
    if (!FCodeIncludeExtern)
        chkExternal->setToolTip(Translate(QStringLiteral("chkExternal.Hint")));
    chkStatic.Set(new QCheckBox(lang->StaticLabel, gbHeader));
    // The box is created even for a language without a static label and merely hidden, so code
    // that sets or reads it needs no special case.
    chkStatic->setVisible(!lang->StaticLabel.isEmpty());
    chkConstructor.Set(new QCheckBox(Translate(QStringLiteral("constructor")), gbHeader));
    edtLibrary->setToolTip(
        i18Manager->GetFormattedString(QStringLiteral("edtLibraryHint"), {lang->LibraryExt}));
    headerLayout->addWidget(lblName, 0, 0);
    headerLayout->addWidget(edtName, 0, 1, 1, 2);
    headerLayout->addWidget(lblType, 1, 0);
    headerLayout->addWidget(cbType, 1, 1);
    headerLayout->addWidget(chkArrayType, 1, 2);
    headerLayout->addWidget(chkExternal, 2, 0);
    headerLayout->addWidget(chkStatic, 2, 1);
    headerLayout->addWidget(chkConstructor, 2, 2);
    headerLayout->addWidget(lblLibrary, 3, 0);
    headerLayout->addWidget(edtLibrary, 3, 1, 1, 2);
    restLayout->addWidget(gbHeader);

    splParams.Set(new QSplitter(Qt::Vertical, rest));
    restLayout->addWidget(splParams, 1);

    // Parameters.
    gbParams.Set(new QGroupBox(Translate(QStringLiteral("Params")), splParams));
    gbParams->setMinimumHeight(110);
    auto *paramsLayout = new QVBoxLayout(gbParams);
    auto *captions = new QHBoxLayout;
    lblParam.Set(new QLabel(Translate(QStringLiteral("lblParam")), gbParams));
    lblParamType.Set(new QLabel(Translate(QStringLiteral("lblParamType")), gbParams));
    lblParamDefault.Set(new QLabel(Translate(QStringLiteral("lblParamDefault")), gbParams));
    lblParamArray.Set(new QLabel(Translate(QStringLiteral("lblParamArray")), gbParams));
    lblParamRef.Set(new QLabel(Translate(QStringLiteral("lblParamRef")), gbParams));
    for (QLabel *label : {lblParam.get(), lblParamType.get(), lblParamDefault.get(),
                          lblParamArray.get(), lblParamRef.get()})
        captions->addWidget(label);
    captions->addStretch();
    paramsLayout->addLayout(captions);
    // The row area and the add button are not created here, only moved into this group, and the
    // button gets a caption that fits parameters.
    sbxElements->setParent(gbParams);
    paramsLayout->addWidget(sbxElements, 1);
    btnAddElement->setParent(gbParams);
    btnAddElement->setText(Translate(QStringLiteral("btnAddParm")));
    paramsLayout->addWidget(btnAddElement, 0, Qt::AlignLeft);

    // The local variables join splParams when the list is built.
    memDesc->setPlainText(FDescription);
    chkInclDescCode->setChecked(FInclDescCode);
    chkInclDescFlow->setChecked(FInclDescFlow);
    // An empty kept type means "none", the first entry. If the list itself is empty, -1 leaves
    // nothing selected.
    if (FReturnType.isEmpty())
        cbType->setCurrentIndex(cbType->count() > 0 ? 0 : -1);
    else
        TElement::SelectKeptType(cbType, FReturnType);
    cbType->setToolTip(cbType->currentText());
    chkArrayType->setChecked(FArrayType);
    // An array needs an element type, so with "none" at index 0, or with nothing selected, the box
    // is disabled. ReturnTypeChanged applies the same rule after later changes.
    chkArrayType->setEnabled(cbType->currentIndex() > 0);
    chkStatic->setChecked(FStatic);
    chkConstructor->setChecked(FConstructor);
    // Pane 1 is the part below the description, so extra height goes there and the description
    // keeps its size.
    splDesc->setStretchFactor(1, 1);
    for (QGroupBox *group : {gbDesc.get(), gbBody.get(), gbHeader.get(), gbParams.get()}) {
        group->layout()->setContentsMargins(4, 2, 4, 2);
        group->layout()->setSpacing(2);
    }
}

void TUserFunctionHeader::ControlsCreated()
{
    // A list built before the controls still has the tab as its parent; addWidget makes it the
    // second pane, below the parameters. A list built later is created on the splitter directly,
    // so nothing is moved in that case.
    if (FLocalVars) {
        splParams->addWidget(FLocalVars);
        splParams->setStretchFactor(1, 1);
    }
    // This passes a reference to the very member that FillPageCombo overwrites. It works because
    // FillPageCombo uses the caption for its search before it stores the new FLastPage; keep that
    // order.
    FillPageCombo(FLastPage);
    cbBodyPage->setEnabled(FBodyVisible);
}

void TUserFunctionHeader::ConnectControls()
{
    // currentIndexChanged also fires when code changes the index, as ImportFromXML does, whereas
    // the clicked signals used for most boxes come only from a click.
    connect(cbType, &QComboBox::currentIndexChanged, this, [this] { ReturnTypeChanged(); });
    connect(chkArrayType, &QCheckBox::clicked, this, [this] { ReturnTypeChanged(); });
    connect(memDesc, &QPlainTextEdit::textChanged, this, [this] { DescriptionChanged(); });
    connect(chkInclDescCode, &QCheckBox::clicked, this, [this] {
        MarkChanged();
        // While the tab is marked red the code editor is left alone; the project still counts as
        // changed.
        if (!IsRed())
            UpdateCodeEditor();
    });
    connect(chkInclDescFlow, &QCheckBox::clicked, this, [this] {
        if (GSettings->ShowFuncLabels())
            RedrawBodyLabel();
        MarkChanged();
    });
    connect(btnGenDesc, &QPushButton::clicked, this, [this] { GenerateDescriptionClick(); });
    connect(chkBodyVisible, &QCheckBox::clicked, this, [this] { BodyVisibleClick(); });
    // The current text is passed back in, so the refill keeps the selected page as long as a page
    // with that caption still exists.
    connect(cbBodyPage, &TPageComboBox::AboutToDropDown, this,
            [this] { SetPageCombo(cbBodyPage->currentText()); });
    // activated comes only from the user's choice. With currentIndexChanged, selecting an entry
    // from code could move the body to another page.
    connect(cbBodyPage, &QComboBox::activated, this, [this] { BodyPageChosen(); });
    // stateChanged fires for changes made by code too, so reading a file into built controls can
    // run DeclarationChanged for these two boxes.
    connect(chkStatic, &QCheckBox::stateChanged, this, [this] { DeclarationChanged(); });
    connect(chkConstructor, &QCheckBox::stateChanged, this, [this] { DeclarationChanged(); });
}

TUserFunctionHeader::~TUserFunctionHeader()
{
    // Deletes the list while the header is still whole. A deleted Qt child takes itself off its
    // parent, so the parent does not delete it a second time.
    delete FLocalVars;
}

TVarDeclareList *TUserFunctionHeader::LocalVars() const
{
    // The list is built on first need and then reused. Callers that must not build it, such as
    // RefreshSizeEdits, test FLocalVars instead of calling this method.
    if (FLocalVars)
        return FLocalVars;
    // Until the header's controls are built the list waits on the tab itself; it joins the
    // splitter with them.
    QSplitter *splitter = splParams.Built();
    FLocalVars =
        new TVarDeclareList(splitter ? static_cast<QWidget *>(splitter)
                                     : const_cast<QWidget *>(static_cast<const QWidget *>(this)),
                            3, 4);
    FLocalVars->SetTitleKey(QStringLiteral("LocalDeclare"));
    // The title has to be set before this line, because it is part of the key under which
    // LocalVarsHeight keeps its result.
    FLocalVars->setMinimumHeight(LocalVarsHeight(FLocalVars));
    if (splitter)
        splitter->setStretchFactor(1, 1);
    // The exchange empties the kept layout as it hands it over, so the widths read from a file are
    // applied once and can't later undo the user's own changes.
    if (FLocalVarsLayout)
        FLocalVars->ApplyLayout(*std::exchange(FLocalVarsLayout, std::nullopt));
    // Built on a tab already showing: a control added to a shown parent shows only when told.
    if (isVisible())
        FLocalVars->show();
    return FLocalVars;
}

void TUserFunctionHeader::SetUserFunction(TUserFunction *AFunction)
{
    FUserFunction = AFunction;
    // A header without a function acts as its own parent object.
    FParentObject = AFunction ? static_cast<QObject *>(AFunction) : this;
}

int TUserFunctionHeader::ParameterCount() const
{
    return RowCount();
}

void TUserFunctionHeader::SetActive(bool AValue)
{
    TTabComponent::SetActive(AValue);
    if (FUserFunction && FUserFunction->Active() != AValue)
        FUserFunction->SetActive(AValue);
}

TElement *TUserFunctionHeader::CreateElement()
{
    return new TParameter(this);
}

QStringList TUserFunctionHeader::RowTypes() const
{
    return TInfra::DataTypeComboItems(100, false);
}

QDomElement TUserFunctionHeader::WriteRowXML(QDomElement &AItem, const TElementRow &ARow) const
{
    QDomElement node = TTabComponent::WriteRowXML(AItem, ARow);
    node.setAttribute(QStringLiteral("table"), XMLValues::BoolText(ARow.Table));
    node.setAttribute(QStringLiteral("reference"), XMLValues::BoolText(ARow.Reference));
    // A blank default writes no attribute, and ReadRowXML takes a missing one as empty text, so
    // the two agree. Surrounding spaces are lost on saving: " 5 " comes back as "5". The table and
    // reference attributes are written without a condition because reading requires them.
    const QString defaultValue = ARow.Default.trimmed();
    if (!defaultValue.isEmpty())
        node.setAttribute(QStringLiteral("default"), defaultValue);
    return node;
}

TElementRow TUserFunctionHeader::ReadRowXML(const QDomElement &ANode) const
{
    TElementRow row = TTabComponent::ReadRowXML(ANode);
    row.Table = XMLValues::RequiredBool(ANode, QStringLiteral("table"));
    row.Reference = XMLValues::RequiredBool(ANode, QStringLiteral("reference"));
    row.Default = ANode.attribute(QStringLiteral("default"));
    return row;
}

void TUserFunctionHeader::RefreshTypes()
{
    // Built selectors are refilled directly, and the kept values are left alone because they are
    // no longer read. Without controls the members are adjusted to end up as the selectors would
    // have.
    if (ControlsBuilt()) {
        TInfra::PopulateDataTypeCombo(cbType, 100);
        for (TParameter *parameter : GetParameters())
            TInfra::PopulateDataTypeCombo(parameter->cbType, 100);
        return;
    }
    // As a selector keeps its text when its new list has it, else takes the first entry
    // ("none" for the return type).
    const QStringList returnTypes = TInfra::DataTypeComboItems(100, true);
    // The test for <= 0 covers two cases: -1 for a type that is gone and 0 for "none" itself. Both
    // become the empty text that stands for no return type.
    if (!FReturnType.isEmpty() && returnTypes.indexOf(FReturnType) <= 0)
        FReturnType.clear();
    const QStringList types = RowTypes();
    for (TElementRow &row : FRows)
        row.Type = ResolveType(types, row.Type);
}

void TUserFunctionHeader::NameChanged()
{
    // The checks run from general to specific and the first failure sets the message. An invalid
    // identifier is refused in any language. Native and duplicate names are checked only where
    // overloading is not allowed, so with overloading a second function of the same name still
    // gets the green verdict. An empty key at the end means that the name passed.
    const QString name = NameText().trimmed();
    QString key;
    if (TDeclareChecks::ValidateId(name) != 1) {
        key = QStringLiteral("BadIdD");
    } else if (const TLangDefinition *lang = GInfra->CurrentLang();
               !lang->AllowUserFunctionOverload) {
        if (!lang->UserFunctionsShadowNatives && GInfra->GetNativeFunction(name))
            key = QStringLiteral("DefNtvFunc");
        else if (IsDuplicatedName())
            key = QStringLiteral("DupIdD");
    }
    SetNameVerdict(
        key.isEmpty() ? clGreen : clRed,
        i18Manager->GetFormattedString(key.isEmpty() ? QStringLiteral("OkIdD") : key, {name}));
    RedrawBodyLabel();
    // The base handler runs last, when the verdict for the new name is already in place.
    TTabComponent::NameChanged();
}

void TUserFunctionHeader::DeclarationChanged()
{
    TTabComponent::DeclarationChanged();
    RedrawBodyLabel();
}

TElement *TUserFunctionHeader::AddElement()
{
    TElement *element = TTabComponent::AddElement();
    if (GSettings->ShowFuncLabels())
        RedrawBodyLabel();
    MarkChanged();
    return element;
}

void TUserFunctionHeader::RefreshElements()
{
    TTabComponent::RefreshElements();
    if (GSettings->ShowFuncLabels())
        RedrawBodyLabel();
    MarkChanged();
}

void TUserFunctionHeader::ExportCode(TOutputLines &ALines)
{
    // The language supplies the generator. Without one, or without a function to hand to it, no
    // lines are added.
    const auto &generator = GInfra->CurrentHook(&TLangHooks::UserFunctionGenerator);
    if (generator && FUserFunction)
        generator(ALines, FUserFunction, false);
}

void TUserFunctionHeader::RefreshSizeEdits()
{
    // Tests the member rather than calling LocalVars(), since a list not yet built has no size to
    // check again. A size of "1" is skipped; other text has its check run again through Change().
    if (FLocalVars && FLocalVars->edtSize->text() != QLatin1String("1"))
        FLocalVars->edtSize->Change();
}

QString TUserFunctionHeader::GetTreeNodeText(int ANodeOffset) const
{
    // The language's own description is preferred and the base text is the fallback. The hook
    // takes a non-const header, hence the cast.
    const auto &description = GInfra->CurrentHook(&TLangHooks::GetUserFuncDesc);
    if (description)
        return description(const_cast<TUserFunctionHeader *>(this), false, false).trimmed();
    return TTabComponent::GetTreeNodeText(ANodeOffset);
}

QString TUserFunctionHeader::GetExternModifier() const
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    switch (ExternalState()) {
    case Qt::Checked:
        return lang->FunctionHeaderExternal;
    case Qt::PartiallyChecked:
        return lang->FunctionHeaderTransExternal;
    default:
        return lang->FunctionHeaderNotExternal;
    }
}

void TUserFunctionHeader::ExportToXML(QDomElement &ANode)
{
    QDomDocument document = ANode.ownerDocument();
    QDomElement routine = document.createElement(QStringLiteral("routine"));
    ANode.appendChild(routine);
    QDomElement header = document.createElement(QStringLiteral("header"));
    routine.appendChild(header);
    WriteTabXML(header);
    // "none" whatever the interface language.
    header.setAttribute(QStringLiteral("type"),
                        HasReturnType() ? ReturnType() : QStringLiteral("none"));
    const QString description = Description();
    // Line breaks are encoded for the file and decoded again in ImportFromXML, so the two calls
    // have to change together. An empty description writes no node.
    if (!description.isEmpty())
        XMLValues::AppendTextElement(header, QStringLiteral("desc"),
                                     XMLValues::EncodeLineBreaks(description));
    header.setAttribute(QStringLiteral("show_body"), XMLValues::BoolText(BodyVisible()));
    header.setAttribute(QStringLiteral("desc_incl"), XMLValues::BoolText(IncludesDescInCode()));
    header.setAttribute(QStringLiteral("desc_incl_flow"),
                        XMLValues::BoolText(IncludesDescInFlow()));
    // LocalVars() builds the list if need be, and the lines below use FLocalVars directly, so this
    // call has to stay ahead of them.
    LocalVars()->ExportToXML(header);
    // A tab that was never laid out has no heights yet: those it was read with, or the groups'
    // minimum heights, stand in.
    constexpr int DescMinimum = 77;
    constexpr int ParamsMinimum = 110;
    THeights heights{DescMinimum, ParamsMinimum, FLocalVars->minimumHeight()};
    // Heights read but not yet applied win over the actual ones, because the groups do not have
    // them yet. Saving a tab that was read but not shown thus keeps the user's sizes.
    if (FReadHeights)
        heights = *FReadHeights;
    else if (ControlsBuilt())
        heights = THeights{gbDesc->height(), gbParams->height(), FLocalVars->height()};
    // The stored height does not fall below the group's minimum: a description height read as 50
    // is written as 77.
    header.setAttribute(QStringLiteral("descrh"), qMax(heights.Desc, DescMinimum));
    // The header height read from the file is written back while the read heights are pending or
    // the controls are missing. A file with 120 that is saved before the tab is shown keeps 120.
    // Afterwards the group's actual height counts. A negative value means that no height was read.
    const bool readHeader = (FReadHeights || !ControlsBuilt()) && FReadHeaderHeight >= 0;
    header.setAttribute(QStringLiteral("headerh"),
                        readHeader ? FReadHeaderHeight : gbHeader->height());
    header.setAttribute(QStringLiteral("parmsh"), qMax(heights.Params, ParamsMinimum));
    header.setAttribute(QStringLiteral("lvarsh"),
                        qMax(heights.Locals, FLocalVars->minimumHeight()));
    header.setAttribute(QStringLiteral("arrayType"), XMLValues::BoolText(IsArrayType()));
    header.setAttribute(QStringLiteral("constructor"), XMLValues::BoolText(IsConstructor()));
    if (!GInfra->CurrentLang()->StaticLabel.isEmpty())
        header.setAttribute(QStringLiteral("static"), XMLValues::BoolText(IsStatic()));
    // The body goes into the routine node, next to the header node and not inside it.
    if (FUserFunction && FUserFunction->Body())
        FUserFunction->Body()->ExportToXML(routine);
}

TError TUserFunctionHeader::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    // A list built already was given a fresh id with the tab, which may be the id this header
    // had when it was saved: the header comes first, the list takes another id when it reads.
    TProject *project = TProject::Instance();
    if (project && FLocalVars)
        project->UnRegister(FLocalVars);
    ReadTabXML(ANode);
    const bool built = ControlsBuilt();
    const QString type = XMLValues::RequiredString(ANode, QStringLiteral("type"));
    if (built) {
        // findText gives -1 for a type the list lacks, and the selector then falls back to "none",
        // just as the kept value does in the branch for a tab without controls.
        const int typeIndex = type == QLatin1String("none") ? 0 : cbType->findText(type);
        if (typeIndex >= 0)
            cbType->setCurrentIndex(typeIndex);
        else if (cbType->count() > 0)
            cbType->setCurrentIndex(0);
    } else if (type == QLatin1String("none")) {
        FReturnType.clear();
    } else {
        // A type the list lacks reads as its first entry, "none".
        const QStringList types = TInfra::DataTypeComboItems(100, true);
        FReturnType = types.indexOf(type) > 0 ? type : QString();
    }
    // Called explicitly because setCurrentIndex emits nothing when the index stays the same, and
    // the kept value has no signal at all.
    ReturnTypeChanged();
    const QDomElement description = ANode.firstChildElement(QStringLiteral("desc"));
    if (!description.isNull()) {
        const QString text = XMLValues::DecodeLineBreaks(XMLValues::ElementText(description));
        // Changing the edit's text emits textChanged, which leads to DescriptionChanged. The kept
        // text has no signal, so the other branch makes that call itself.
        if (built) {
            memDesc->setPlainText(text);
        } else {
            FDescription = text;
            DescriptionChanged();
        }
    }
    const bool bodyVisible = XMLValues::RequiredBool(ANode, QStringLiteral("show_body"));
    const bool inclDescCode = XMLValues::RequiredBool(ANode, QStringLiteral("desc_incl"));
    const bool inclDescFlow = XMLValues::RequiredBool(ANode, QStringLiteral("desc_incl_flow"));
    SetChecked(chkBodyVisible, FBodyVisible, bodyVisible);
    SetChecked(chkInclDescCode, FInclDescCode, inclDescCode);
    SetChecked(chkInclDescFlow, FInclDescFlow, inclDescFlow);
    // A header with local variables builds its list now, so that a variable the list refuses
    // fails this read; one without keeps only the list's widths until the list is needed.
    if (FLocalVars || !ANode.firstChildElement(QStringLiteral("var")).isNull() ||
        !ANode.firstChildElement(QStringLiteral("routine"))
             .firstChildElement(QStringLiteral("header"))
             .firstChildElement(QStringLiteral("var"))
             .isNull())
        LocalVars()->ImportFromXML(ANode, impAll);
    else
        FLocalVarsLayout = TDeclareList::ReadLayout(ANode, QStringLiteral("Var"));
    const int descHeight = XMLValues::RequiredInt(ANode, QStringLiteral("descrh"));
    FReadHeaderHeight = XMLValues::RequiredInt(ANode, QStringLiteral("headerh"));
    const int paramsHeight = XMLValues::RequiredInt(ANode, QStringLiteral("parmsh"));
    const int localsHeight = XMLValues::RequiredInt(ANode, QStringLiteral("lvarsh"));
    // The heights wait here until ApplyReadHeights uses them; until then ExportToXML writes them
    // back.
    FReadHeights = THeights{descHeight, paramsHeight, localsHeight};
    // A tab read while on screen takes its heights once the reading is over, if it is still
    // the one shown; else when it next shows.
    if (isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Both conditions are tested again because the call is queued: by the time it runs
                // the tab may be hidden, or showEvent may have used the heights already. With this
                // object as the context, Qt drops the call if the tab is destroyed first.
                if (FReadHeights && isVisible())
                    ApplyReadHeights();
            },
            Qt::QueuedConnection);
    // The same 66 is taken off as in the constructor: a parameter group 220 high leaves 154 for
    // the rows, one of 110 leaves 44.
    SetElementsMaxHeight(paramsHeight - 66);
    // These attributes may be absent, in which case they read as false, unlike the required ones
    // above.
    const bool arrayType = XMLValues::OptionalBool(ANode, QStringLiteral("arrayType"), false);
    const bool constructor = XMLValues::OptionalBool(ANode, QStringLiteral("constructor"), false);
    const bool hasStatic = !GInfra->CurrentLang()->StaticLabel.isEmpty();
    const bool isStatic =
        hasStatic && XMLValues::OptionalBool(ANode, QStringLiteral("static"), false);
    SetChecked(chkArrayType, FArrayType, arrayType);
    SetChecked(chkConstructor, FConstructor, constructor);
    if (hasStatic)
        SetChecked(chkStatic, FStatic, isStatic);
    return errNone;
}

void TUserFunctionHeader::ApplyReadHeights()
{
    // FReadHeights must hold a value, as dereferencing an empty optional is undefined; both
    // callers test it first. The exchange empties it, so the heights are applied once and later
    // showings leave the user's splitter positions alone.
    const THeights heights = *std::exchange(FReadHeights, std::nullopt);
    // The header group takes the height of its controls; the splitters share out the rest.
    if (heights.Desc > 0)
        splDesc->setSizes({heights.Desc, qMax(1, splDesc->height() - heights.Desc)});
    if (heights.Params > 0 && heights.Locals > 0)
        splParams->setSizes({heights.Params, heights.Locals});
}

void TUserFunctionHeader::showEvent(QShowEvent *AEvent)
{
    TTabComponent::showEvent(AEvent);
    // The list has to exist before the heights are applied, since splParams needs its second pane
    // to share out two sizes. Showing a parent reaches this event without a call to setVisible on
    // the tab, so the list is ensured here as well.
    LocalVars();
    if (FReadHeights)
        ApplyReadHeights();
}

void TUserFunctionHeader::setVisible(bool AVisible)
{
    // Built before the base call, the list is already a child when the tab appears and is shown
    // along with it.
    if (AVisible)
        LocalVars();
    TTabComponent::setVisible(AVisible);
}

QList<TParameter *> TUserFunctionHeader::GetParameters() const
{
    QList<TParameter *> result;
    for (TElement *element : GetElements()) {
        if (auto *parameter = qobject_cast<TParameter *>(element))
            result.append(parameter);
    }
    return result;
}

void TUserFunctionHeader::GenerateDescription(QStringList &ALines) const
{
    const QString text = Description();
    if (!IncludesDescInCode() || text.isEmpty())
        return;
    // A description ending with a line break gives one empty line after its lines.
    ALines.append(text.split(QLatin1Char('\n')));
}

QString TUserFunctionHeader::ReturnType() const
{
    // Empty text means no return type, whether the value comes from the selector or from the kept
    // member, so callers do not see the "none" entry.
    if (const QComboBox *types = cbType.Built())
        return types->currentIndex() > 0 ? types->currentText() : QString();
    return FReturnType;
}

bool TUserFunctionHeader::HasReturnType() const
{
    if (const QComboBox *types = cbType.Built())
        return types->currentIndex() > 0;
    return !FReturnType.isEmpty();
}

QString TUserFunctionHeader::Description() const
{
    const QPlainTextEdit *edit = memDesc.Built();
    return edit ? edit->toPlainText() : FDescription;
}

bool TUserFunctionHeader::IncludesDescInCode() const
{
    return CheckedOr(chkInclDescCode, FInclDescCode);
}

bool TUserFunctionHeader::IncludesDescInFlow() const
{
    return CheckedOr(chkInclDescFlow, FInclDescFlow);
}

bool TUserFunctionHeader::BodyVisible() const
{
    return CheckedOr(chkBodyVisible, FBodyVisible);
}

bool TUserFunctionHeader::IsArrayType() const
{
    return CheckedOr(chkArrayType, FArrayType);
}

bool TUserFunctionHeader::IsStatic() const
{
    return CheckedOr(chkStatic, FStatic);
}

bool TUserFunctionHeader::IsConstructor() const
{
    return CheckedOr(chkConstructor, FConstructor);
}

void TUserFunctionHeader::SetPageCombo(const QString &ACaption)
{
    QTabWidget *pages = TProject::PageControl();
    if (!pages)
        return;
    // The caption is chosen in order: the one given, the last page used, then the page now
    // showing. It is a copy, so clearing FLastPage further down does not change the text being
    // searched for.
    QString caption = ACaption;
    if (caption.isEmpty())
        caption = FLastPage;
    if (caption.isEmpty() && pages->currentIndex() >= 0)
        caption = pages->tabText(pages->currentIndex());
    if (ControlsBuilt()) {
        FillPageCombo(caption);
        return;
    }
    // Kept as the page's caption, or none when no page has it, as the list would select it.
    FLastPage.clear();
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->tabText(i) == caption) {
            FLastPage = caption;
            break;
        }
    }
}

void TUserFunctionHeader::FillPageCombo(const QString &ACaption)
{
    QTabWidget *pages = TProject::PageControl();
    if (!pages)
        return;
    // Refilling is not a choice made by the user, so the selector's signals stay blocked until the
    // method returns.
    const QSignalBlocker blocker(cbBodyPage);
    cbBodyPage->clear();
    for (int i = 0; i < pages->count(); ++i)
        cbBodyPage->addItem(pages->tabText(i));
    // If no page has the caption, findText gives -1, nothing is selected, and the current text
    // stored in FLastPage at the end is empty.
    cbBodyPage->setCurrentIndex(cbBodyPage->findText(ACaption));
    cbBodyPage->setMaxVisibleItems(qMax(1, cbBodyPage->count()));
    cbBodyPage->setMinimumWidth(TInfra::GetComboMaxWidth(cbBodyPage));
    FLastPage = cbBodyPage->currentText();
}

void TUserFunctionHeader::ReturnTypeChanged()
{
    // ImportFromXML also calls this for a tab without controls, so only the updates of the
    // controls depend on the selector being there; the rest runs in both states.
    if (QComboBox *types = cbType.Built()) {
        chkArrayType->setEnabled(types->currentIndex() > 0);
        types->setToolTip(types->currentText());
    }
    if (!IsRed())
        UpdateCodeEditor();
    MarkChanged();
    RedrawBodyLabel();
}

void TUserFunctionHeader::DescriptionChanged()
{
    MarkChanged();
    // The label and the code are refreshed only when the matching box includes the description
    // there, so typing in a description used in neither place just marks the project as changed.
    if (GSettings->ShowFuncLabels() && IncludesDescInFlow())
        RedrawBodyLabel();
    if (!IsRed() && IncludesDescInCode())
        UpdateCodeEditor();
}

void TUserFunctionHeader::GenerateDescriptionClick()
{
    const auto &generator = GInfra->CurrentHook(&TLangHooks::GetUserFuncHeaderDesc);
    if (!generator)
        return;
    QString text = generator(this);
    // Trailing white space is cut, so "Adds two\n\n" becomes "Adds two". A text of nothing but
    // white space ends up empty, and the test below then keeps the description already there.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.isEmpty())
        return;
    memDesc->setPlainText(text);
    MarkChanged();
}

void TUserFunctionHeader::BodyVisibleClick()
{
    // Also called by the TUserFunction constructor, not just by a click. The box alone does not
    // show the body: the function has to be active too, the same rule as in
    // TUserFunction::SetActive.
    const bool visible = BodyVisible();
    if (FUserFunction && FUserFunction->Body()) {
        TMainBlock *body = FUserFunction->Body();
        body->SetVisible(visible && FUserFunction->Active(), true);
        body->Page()->Box->SetScrollBars();
    }
    if (TPageComboBox *pages = cbBodyPage.Built())
        pages->setEnabled(visible);
    MarkChanged();
}

void TUserFunctionHeader::BodyPageChosen()
{
    TProject *project = TProject::Instance();
    // Without a body there is nothing to move, so the choice changes only the selector.
    if (!project || !FUserFunction || !FUserFunction->Body())
        return;
    TBlockTabSheet *page = project->GetPage(cbBodyPage->currentText(), true);
    if (!page)
        return;
    TMainBlock *body = FUserFunction->Body();
    // The body changes page first and that page is then made current, so ShowWidget is called on a
    // page that already holds the body.
    body->SetPage(page);
    FLastPage = cbBodyPage->currentText();
    if (QTabWidget *pages = TProject::PageControl())
        pages->setCurrentWidget(page);
    page->Box->ShowWidget(body);
    MarkChanged();
}

void TUserFunctionHeader::RedrawBodyLabel()
{
    // update() only schedules a repaint, and Qt merges several requests into one, so the change
    // handlers can call this freely, even more than once for one edit.
    if (FUserFunction && FUserFunction->Body())
        FUserFunction->Body()->update();
}

// ---------------------------------------------------------------------------------------------

TParameter::TParameter(TUserFunctionHeader *AParentTab)
    : TElement(AParentTab)
{
    edtDefault = new QLineEdit(this);
    edtDefault->setObjectName(QStringLiteral("edtDefault"));
    QPalette palette = edtDefault->palette();
    palette.setColor(QPalette::Text, QColor(0, 128, 0));
    edtDefault->setPalette(palette);
    chkTable = new QCheckBox(this);
    chkTable->setObjectName(QStringLiteral("chkTable"));
    chkReference = new QCheckBox(this);
    chkReference->setObjectName(QStringLiteral("chkReference"));
    // Added in the order of the captions that CreateControls lays out above the rows: default,
    // array, reference. A change of order has to be made in both places.
    AddControl(edtDefault, 60);
    AddControl(chkTable, 0);
    AddControl(chkReference, 0);
    // All three controls report through TypeChanged, so changing a default or a flag is handled
    // like changing the type. The signals also fire for changes made by code, which is why
    // ApplyRow blocks them.
    connect(edtDefault, &QLineEdit::textChanged, this, [this] { TypeChanged(); });
    connect(chkTable, &QCheckBox::stateChanged, this, [this] { TypeChanged(); });
    connect(chkReference, &QCheckBox::stateChanged, this, [this] { TypeChanged(); });
}

void TParameter::TypeChanged()
{
    TElement::TypeChanged();
    // The cast holds because the constructor accepts nothing but a TUserFunctionHeader as the
    // parent tab.
    static_cast<TUserFunctionHeader *>(FParentTab)->RedrawBodyLabel();
}

TElementRow TParameter::Row() const
{
    TElementRow row = TElement::Row();
    row.Default = edtDefault->text();
    row.Table = chkTable->isChecked();
    row.Reference = chkReference->isChecked();
    return row;
}

void TParameter::ApplyRow(const TElementRow &ARow)
{
    TElement::ApplyRow(ARow);
    // The blockers cover the three controls set below. Without them one row applied could run
    // TypeChanged up to three times, partly with values of the old row still in place. They end
    // with the method, so a caller that wants the change reported has to see to it.
    const QSignalBlocker defaultBlocker(edtDefault);
    const QSignalBlocker tableBlocker(chkTable);
    const QSignalBlocker referenceBlocker(chkReference);
    edtDefault->setText(ARow.Default);
    chkTable->setChecked(ARow.Table);
    chkReference->setChecked(ARow.Reference);
}

void TParameter::NameChanged()
{
    TElement::NameChanged();
    // The body is repainted after the base class has handled the new name, as TypeChanged does for
    // the other controls.
    static_cast<TUserFunctionHeader *>(FParentTab)->RedrawBodyLabel();
}
