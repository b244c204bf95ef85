#pragma once

#include "project/DeclareList.h"
#include "project/Element.h"
#include "project/TabComponent.h"
#include "services/Interfaces.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class ITabHost;
class TMainBlock;
class TUserFunctionHeader;

// A function of the program being designed: an optional header and a flowchart body. A function
// without header is a stand-alone flowchart; the first active one is the main program.
class TUserFunction final : public QObject,
                            public IGenericComparable,
                            public IWinControl,
                            public IWithSizeEdits,
                            public IWithId,
                            public IWithName,
                            public IWithTab,
                            public IXMLable
{
    Q_OBJECT

public:
    // Takes ownership of both; registers with the project's components.
    TUserFunction(TUserFunctionHeader *AHeader, TMainBlock *ABody);
    ~TUserFunction() override;

    TUserFunctionHeader *Header() const { return FHeader; }
    TMainBlock *Body() const;
    bool Active() const { return FActive; }
    void SetActive(bool AValue) override;
    bool GetActive() const override { return FActive; }
    bool IsMain() const { return FHeader == nullptr; }

    int GetCompareValue(int ACompareType) const override;
    int GetId() const override;
    QString GetName() const override;
    QString GetLibrary() const override;
    QWidget *GetTab() const override;
    void RefreshSizeEdits() override;
    // The function's entry in the project tree: the language's description of its header, or
    // of the main program.
    QString GetTreeNodeText() const;
    // The function's explorer node under ANode, holding the nodes of its flowchart.
    void GenerateTree(QTreeWidgetItem *ANode);

    // A function with header is written by its header; the main program as a routine holding
    // its body. Functions are built by the project's function import, so reading does nothing.
    void ExportToXML(QDomElement &ANode) override;
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode) override;

    // IWinControl: those of the body.
    QWidget *GetHandle() const override;
    void BringAllToFront() override;
    void SetZOrder(int AValue) override;
    int GetZOrder() const override;

private:
    QPointer<TUserFunctionHeader> FHeader;
    QPointer<TMainBlock> FBody;
    bool FActive = true;
};

// The page list of a header; refilled each time it drops down.
class TPageComboBox final : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void AboutToDropDown();
};

// The declaration of a user function on its tab of the functions window: name, return type,
// parameters, options, description and local variables.
class TUserFunctionHeader final : public TTabComponent
{
    Q_OBJECT

public:
    explicit TUserFunctionHeader(ITabHost *AParentForm);
    ~TUserFunctionHeader() override;

    TUserFunction *UserFunction() const { return FUserFunction; }
    void SetUserFunction(TUserFunction *AFunction);
    // The local variable list, built when first asked for: a header read with no local
    // variable keeps it unbuilt until its tab shows or something needs the list itself.
    TVarDeclareList *LocalVars() const;
    // The list if built; nullptr while it is not, and then it holds no variable. Readers that
    // only go through the variables take this one.
    TVarDeclareList *BuiltLocalVars() const { return FLocalVars; }
    int ParameterCount() const;

    void SetActive(bool AValue) override;
    TElement *CreateElement() override;
    void NameChanged() override;
    void DeclarationChanged() override;
    void RefreshElements() override;
    TElement *AddElement() override;
    void ExportCode(TOutputLines &ALines) override;
    void RefreshSizeEdits() override;
    QString GetTreeNodeText(int ANodeOffset = 0) const override;
    QString GetExternModifier() const override;
    // A routine element with this header and the function's body.
    void ExportToXML(QDomElement &ANode) override;
    // Reads a header element (the body is read by the project).
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode) override;

    // The visible parameter rows, top first (their controls built).
    QList<class TParameter *> GetParameters() const;
    // The description lines for the code, when they go into it.
    void GenerateDescription(QStringList &ALines) const;
    // Refills the page list and selects ACaption (or the page shown before, or the front page).
    void SetPageCombo(const QString &ACaption = QString());
    // The return type text; empty for "none".
    QString ReturnType() const;
    bool HasReturnType() const;
    // What the controls hold, built or not.
    QString Description() const;
    bool IncludesDescInCode() const;
    bool IncludesDescInFlow() const;
    bool BodyVisible() const;
    bool IsArrayType() const;
    bool IsStatic() const;
    bool IsConstructor() const;
    // The return type and the parameters' types take their entries in the current type lists
    // again (a type renamed or removed leaves them on the first entry).
    void RefreshTypes();

    // Handlers of the controls, as the user runs them.
    void ReturnTypeChanged();
    void DescriptionChanged();
    void GenerateDescriptionClick();
    void BodyVisibleClick();
    void BodyPageChosen();

    TTabControl<QComboBox> cbType{this};
    TTabControl<TPageComboBox> cbBodyPage{this};
    TTabControl<QPlainTextEdit> memDesc{this};
    TTabControl<QCheckBox> chkInclDescCode{this};
    TTabControl<QCheckBox> chkInclDescFlow{this};
    TTabControl<QCheckBox> chkBodyVisible{this};
    TTabControl<QCheckBox> chkArrayType{this};
    TTabControl<QCheckBox> chkStatic{this};
    TTabControl<QCheckBox> chkConstructor{this};
    TTabControl<QGroupBox> gbHeader{this};
    TTabControl<QGroupBox> gbBody{this};
    TTabControl<QGroupBox> gbParams{this};
    TTabControl<QGroupBox> gbDesc{this};
    TTabControl<QLabel> lblType{this};
    TTabControl<QLabel> lblBodyPage{this};
    TTabControl<QLabel> lblParam{this};
    TTabControl<QLabel> lblParamType{this};
    TTabControl<QLabel> lblParamDefault{this};
    TTabControl<QLabel> lblParamArray{this};
    TTabControl<QLabel> lblParamRef{this};
    TTabControl<QSplitter> splDesc{this};
    TTabControl<QSplitter> splParams{this};
    TTabControl<QPushButton> btnGenDesc{this};

    // The body redraws its function label.
    void RedrawBodyLabel();
    // A tab about to show builds its local variable list before its layout runs, so that the
    // list takes its share of the room as if it had always been there.
    void setVisible(bool AVisible) override;

    QDomElement WriteRowXML(QDomElement &AItem, const TElementRow &ARow) const override;
    TElementRow ReadRowXML(const QDomElement &ANode) const override;

protected:
    // The heights read from a file take effect when the tab first shows: laying out a tab
    // nobody looks at would measure every control of it.
    void showEvent(QShowEvent *AEvent) override;
    void CreateControls() override;
    void ControlsCreated() override;
    void ConnectControls() override;
    QStringList RowTypes() const override;

private:
    struct THeights
    {
        int Desc, Params, Locals;
    };
    void ApplyReadHeights();
    // Fills the page list and selects ACaption exactly.
    void FillPageCombo(const QString &ACaption);

    TUserFunction *FUserFunction = nullptr;
    mutable TVarDeclareList *FLocalVars = nullptr;
    // Column widths and width read for a list not built yet.
    mutable std::optional<TDeclareList::TLayout> FLocalVarsLayout;
    QString FLastPage;
    // Read and not yet shown: what the file said, and what saving writes again.
    std::optional<THeights> FReadHeights;
    int FReadHeaderHeight = -1;
    // The values of a header whose controls are not built.
    QString FReturnType;
    QString FDescription;
    bool FInclDescCode = false;
    bool FInclDescFlow = false;
    bool FBodyVisible = true;
    bool FArrayType = false;
    bool FStatic = false;
    bool FConstructor = false;
};

// A parameter row: name, type, default value, "array" and "by reference".
class TParameter final : public TElement
{
    Q_OBJECT

public:
    explicit TParameter(TUserFunctionHeader *AParentTab);

    void TypeChanged() override;
    void NameChanged() override;
    TElementRow Row() const override;
    void ApplyRow(const TElementRow &ARow) override;

    QLineEdit *edtDefault;
    QCheckBox *chkTable;
    QCheckBox *chkReference;
};
