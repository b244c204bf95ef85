/*
 * Checks that a project written to XML reads back unchanged, that functions, data types and
 * declaration lists can be exported and imported on their own, and that window places and sizes
 * are kept. Tests build items through the window controls, save to a temporary file, reopen or
 * import it, and compare the controls with the rows they started from. Some edit the XML in
 * between to see how the reader takes a missing attribute or an unknown type. The import selection
 * dialog is replaced by a hook that records what was offered and returns the test's answer. Items
 * must be built in order of use: constants and data types before whatever names them.
 */
#include "ProjectFixture.h"

#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "lang/LangDefinition.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Main_Block.h"
#include "ui/DataTypes_Form.h"
#include "ui/Declarations_Form.h"
#include "project/DeclareList.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "ui/SelectImport_Form.h"
#include "project/SizeEdit.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "flowchart/XMLProcessor.h"
#include "lang/XMLValues.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDomDocument>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>

namespace {

// A declared variable or constant as its list shows it. A constant uses Name, External and Init,
// which holds its value; its Type and Size stay empty.
struct TVarRow
{
    QString Name, Type, Size, Init;
    TCheckBoxState External;
};

// A field as it is typed in and later expected back. Name is empty where the kind needs none, as
// for the element of the array TRow.
struct TFieldRow
{
    QString Name, Type, Size;
};

// A data type to build and then to compare with. Pointer is the box that adds a matching pointer
// type, so TPoint with it set also makes ^TPoint available to variables.
struct TDataTypeCase
{
    QString Name;
    TUserDataTypeKind Kind;
    QList<TFieldRow> Fields;
    bool Pointer;
};

// A function parameter; the two flags mirror its check boxes and Default may be empty.
struct TParameterRow
{
    QString Name, Type, Default;
    bool Table, Reference;
};

// Adds the steps the tests share: declaring items through the edits, reading lists back as rows,
// saving, reopening and importing. Objects fetched from the project before Open belong to the
// closed one and have to be looked up again.
class ProjectXMLTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        // Takes the place of the modal dialog, which would otherwise wait for a user. The checked
        // names are noted before the answer runs, so FOffered holds what was ticked on opening,
        // not what the test left ticked. Without an answer the dialog counts as accepted with its
        // boxes untouched.
        TSelectImportForm::RunDialog = [this](TSelectImportForm &AForm) {
            ++FSelectionShown;
            FOffered = AForm.CheckedNames();
            return FSelectionAnswer ? FSelectionAnswer(AForm) : true;
        };
    }
    void TearDown() override
    {
        // The hook is static and captures this fixture, so it must be gone before the fixture is
        // destroyed.
        TSelectImportForm::RunDialog = nullptr;
        ProjectFixture::TearDown();
    }

    // A failed export is reported without stopping, and the path is returned either way. The same
    // name gives the same file, so a test that compares two saves has to pass two names.
    QString Save(const char *AName = "project.xml")
    {
        const QString path = TempPath(AName);
        EXPECT_EQ(FProject->ExportToXMLFile(path), errNone);
        return path;
    }

    // Closes the project and opens the file as Open does.
    bool Open(const QString &APath) { return ReopenProject(FProject, APath); }

    // Fills the edits above the global variable list and adds the item. The type must already be
    // offered there: findText gives -1 for an unknown one, which leaves the box with no selection.
    // A fatal failure leaves only this helper; the calling test runs on.
    void DeclareVar(const TVarRow &ARow)
    {
        TVarDeclareList *vars = FProject->GlobalVars();
        TypeInto(vars->edtName, ARow.Name);
        vars->cbType->setCurrentIndex(vars->cbType->findText(ARow.Type));
        TypeInto(vars->edtSize, ARow.Size);
        TypeInto(vars->edtInit, ARow.Init);
        ASSERT_TRUE(vars->AddItem()) << qPrintable(MessageTexts().join(QLatin1Char('|')));
        // The external state belongs to an item, not to the edits, so it is set once the item
        // exists; a new item is the last one.
        vars->SetExternalState(vars->ItemCount() - 1, ARow.External);
    }

    // Same steps as for a variable, with Init typed as the value; Type and Size of the row are
    // ignored.
    void DeclareConst(const TVarRow &ARow)
    {
        TConstDeclareList *consts = FProject->GlobalConsts();
        TypeInto(consts->edtName, ARow.Name);
        TypeInto(consts->edtValue, ARow.Init);
        ASSERT_TRUE(consts->AddItem()) << qPrintable(MessageTexts().join(QLatin1Char('|')));
        consts->SetExternalState(consts->ItemCount() - 1, ARow.External);
    }

    // Turns a list into rows that can be compared with those it was built from. Variables keep
    // name, type, size and initial value in columns 0 to 3, whereas constants have the value in
    // column 1, so the caller must say which list it passes.
    static QList<TVarRow> Rows(const TDeclareList *AList, bool AConstants)
    {
        QList<TVarRow> result;
        for (int row = 0; row < AList->ItemCount(); ++row) {
            if (AConstants)
                result.append({AList->Cell(0, row),
                               {},
                               {},
                               AList->Cell(1, row),
                               AList->GetExternalState(row)});
            else
                result.append({AList->Cell(0, row), AList->Cell(1, row), AList->Cell(2, row),
                               AList->Cell(3, row), AList->GetExternalState(row)});
        }
        return result;
    }

    // Creates the type as a record whatever the case asks for, fills its fields and applies the
    // wanted kind last. The types of the fields must be on offer already, so a type such as TRow
    // has to be made after TPoint.
    TUserDataType *MakeDataType(const TDataTypeCase &ACase)
    {
        TUserDataType *dataType = AddDataType(ACase.Name, dtRecord);
        for (const TFieldRow &row : ACase.Fields) {
            // AddElement returns the general element type; the elements of a data type are fields,
            // as those of a function header are parameters.
            auto *field = static_cast<TField *>(dataType->AddElement());
            TypeInto(field->edtName, row.Name);
            field->cbType->setCurrentIndex(field->cbType->findText(row.Type));
            TypeInto(field->edtSize, row.Size);
        }
        dataType->chkAddPtrType->setChecked(ACase.Pointer);
        // Applied after the fields are filled, so that they are typed in under the record layout
        // for each kind alike.
        dataType->SetKind(ACase.Kind);
        // Leaving the window makes the type known to the other lists.
        FDataTypes->PropagateTypeChanges();
        return dataType;
    }

    // Adds a function, picks its return type and types in its parameters in the given order. A
    // function without a result takes "none", which is an entry of the type box like the others.
    // Types used by the parameters must exist beforehand.
    TUserFunction *MakeFunction(const QString &AName, const QString &AReturnType,
                                const QList<TParameterRow> &AParameters)
    {
        TUserFunction *function = AddFunction(AName);
        TUserFunctionHeader *header = function->Header();
        header->cbType->setCurrentIndex(header->cbType->findText(AReturnType));
        for (const TParameterRow &row : AParameters) {
            auto *parameter = static_cast<TParameter *>(header->AddElement());
            TypeInto(parameter->edtName, row.Name);
            parameter->cbType->setCurrentIndex(parameter->cbType->findText(row.Type));
            TypeInto(parameter->edtDefault, row.Default);
            parameter->chkTable->setChecked(row.Table);
            parameter->chkReference->setChecked(row.Reference);
        }
        return function;
    }

    // Reads the parameters back from their controls in header order, in the form MakeFunction
    // accepts, so both sides can be compared row by row.
    static QList<TParameterRow> Parameters(const TUserFunction *AFunction)
    {
        QList<TParameterRow> result;
        for (TParameter *parameter : AFunction->Header()->GetParameters())
            result.append({parameter->Name(), parameter->cbType->currentText(),
                           parameter->edtDefault->text(), parameter->chkTable->isChecked(),
                           parameter->chkReference->isChecked()});
        return result;
    }

    // A small project with one item of each kind that is read with required attributes.
    void BuildSmallProject()
    {
        DeclareConst({QStringLiteral("N"), {}, {}, QStringLiteral("10"), cbUnchecked});
        DeclareVar(
            {QStringLiteral("v"), QStringLiteral("integer"), QStringLiteral("1"), {}, cbUnchecked});
        MakeDataType({QStringLiteral("TRec"),
                      dtRecord,
                      {{QStringLiteral("x"), QStringLiteral("integer"), QStringLiteral("1")}},
                      false});
        TUserFunction *function =
            MakeFunction(QStringLiteral("f"), QStringLiteral("integer"),
                         {{QStringLiteral("a"), QStringLiteral("integer"), {}, false, false}});
        // Only the name is typed, so the local variable takes the type and size its list currently
        // has set.
        TVarDeclareList *locals = function->Header()->LocalVars();
        TypeInto(locals->edtName, QStringLiteral("tmp"));
        ASSERT_TRUE(locals->AddItem());
    }

    // Compares with the text in the header's name edit. Functions without a header are passed
    // over, and null means that no function has this name.
    TUserFunction *Function(const QString &AName) const
    {
        for (TUserFunction *function : FProject->GetUserFunctions()) {
            if (function->Header() && function->Header()->edtName->text() == AName)
                return function;
        }
        return nullptr;
    }

    QStringList FunctionNames() const
    {
        QStringList result;
        for (TUserFunction *function : FProject->GetUserFunctions()) {
            if (function->Header())
                result.append(function->Header()->edtName->text());
        }
        return result;
    }

    QStringList DataTypeNames() const
    {
        QStringList result;
        for (TUserDataType *dataType : FProject->GetUserDataTypes())
            result.append(dataType->edtName->text());
        return result;
    }

    // The Import command of a window reading APath.
    void ImportInto(TPageControlForm *AForm, const QString &APath)
    {
        // The answer has to be in place before the command runs, because the command asks for the
        // file at once. The assignment also drops answers left from an earlier step.
        TScriptedDialogService::Current().FileAnswers = {{true, APath, 1}};
        AForm->miImport->trigger();
    }

    // Removes the ids of flowchart blocks and branches so that two saves can be compared as text.
    // Other elements keep theirs, so a changed header or data type id still shows. Both texts pass
    // through the same parser and writer, which evens out their layout.
    static QString WithoutFlowchartIds(const QString &AText)
    {
        QDomDocument document;
        document.setContent(AText);
        for (const char *tag : {"block", "branch"}) {
            const QDomNodeList nodes = document.elementsByTagName(QString::fromLatin1(tag));
            for (int i = 0; i < nodes.size(); ++i)
                nodes.at(i).toElement().removeAttribute(QStringLiteral("hash"));
        }
        return document.toString();
    }

    // Counts the selection dialogs since the fixture was set up. Nothing resets it between
    // imports, so a test that imports repeatedly has to zero it itself.
    int FSelectionShown = 0;
    QStringList FOffered;
    std::function<bool(TSelectImportForm &)> FSelectionAnswer;
};

// N is used as an array size by the variables and data types below, so the constants have to be
// declared first. The two rows cover the checked and the grayed external state.
const QList<TVarRow> GlobalConsts = {
    {QStringLiteral("N"), {}, {}, QStringLiteral("10"), cbChecked},
    {QStringLiteral("GREETING"), {}, {}, QStringLiteral("20"), cbGrayed},
};

// Covers the three external states, an array sized by a constant, one with two dimensions, and a
// variable of a user type and of its pointer type. The last two need TPoint with its pointer box
// set.
const QList<TVarRow> GlobalVars = {
    {QStringLiteral("count"), QStringLiteral("integer"), QStringLiteral("1"), QStringLiteral("0"),
     cbUnchecked},
    {QStringLiteral("row"), QStringLiteral("real"), QStringLiteral("[N]"), {}, cbChecked},
    {QStringLiteral("grid"), QStringLiteral("integer"), QStringLiteral("[10][N]"), {}, cbGrayed},
    {QStringLiteral("point"), QStringLiteral("TPoint"), QStringLiteral("1"), {}, cbUnchecked},
    {QStringLiteral("link"), QStringLiteral("^TPoint"), QStringLiteral("1"), {}, cbUnchecked},
};

// The order matters: TRow refers to TPoint and so comes after it. Other tests pick entries by
// position, the first three for import and numbers 1 and 2 for the window tests, so a new case
// belongs at the end.
const QList<TDataTypeCase> DataTypes = {
    {QStringLiteral("TPoint"),
     dtRecord,
     {{QStringLiteral("x"), QStringLiteral("integer"), QStringLiteral("1")},
      {QStringLiteral("ys"), QStringLiteral("real"), QStringLiteral("[5]")}},
     true},
    {QStringLiteral("TCount"), dtInt, {}, false},
    {QStringLiteral("TMeasure"), dtReal, {}, false},
    {QStringLiteral("TRow"),
     dtArray,
     {{QString(), QStringLiteral("TPoint"), QStringLiteral("[N][2]")}},
     false},
    {QStringLiteral("TColour"),
     dtEnum,
     {{QStringLiteral("RED"), QStringLiteral("integer"), QStringLiteral("1")},
      {QStringLiteral("GREEN"), QStringLiteral("integer"), QStringLiteral("1")}},
     false},
    {QStringLiteral("THandle"),
     dtOther,
     {{QStringLiteral("void *"), QStringLiteral("integer"), QStringLiteral("1")}},
     false},
};

// Sets the reference and table boxes on different parameters and a default on a third, so a value
// read into the wrong parameter or box is noticed.
const QList<TParameterRow> FirstParameters = {
    {QStringLiteral("a"), QStringLiteral("integer"), {}, false, true},
    {QStringLiteral("list"), QStringLiteral("real"), {}, true, false},
    {QStringLiteral("step"), QStringLiteral("integer"), QStringLiteral("3"), false, false},
};

const QList<TParameterRow> SecondParameters = {
    {QStringLiteral("p"), QStringLiteral("TPoint"), {}, false, true},
};

TEST_F(ProjectXMLTest, WholeProjectReadsBackAsSaved)
{
    // Constants come first because sizes name N, then data types because variables name TPoint and
    // ^TPoint, then the variables.
    for (const TVarRow &row : GlobalConsts)
        DeclareConst(row);
    for (const TDataTypeCase &dataType : DataTypes)
        MakeDataType(dataType);
    for (const TVarRow &row : GlobalVars)
        DeclareVar(row);
    TUserFunction *first =
        MakeFunction(QStringLiteral("first"), QStringLiteral("integer"), FirstParameters);
    TUserFunctionHeader *header = first->Header();
    // Holds a line break inside and one at the end, so the check after reading also covers the
    // trailing one.
    header->memDesc->setPlainText(QStringLiteral("Adds up\nthe list\n"));
    header->chkInclDescCode->setChecked(true);
    header->chkArrayType->setChecked(true);
    TVarDeclareList *locals = header->LocalVars();
    TypeInto(locals->edtName, QStringLiteral("total"));
    locals->cbType->setCurrentIndex(locals->cbType->findText(QStringLiteral("real")));
    TypeInto(locals->edtSize, QStringLiteral("[3]"));
    ASSERT_TRUE(locals->AddItem());
    TUserFunction *second =
        MakeFunction(QStringLiteral("second"), QStringLiteral("none"), SecondParameters);
    second->Header()->chkConstructor->setChecked(true);
    second->Header()->chkExternal->setCheckState(Qt::Checked);
    second->Header()->edtLibrary->setText(QStringLiteral("points"));
    // The box starts checked, so this click hides the body; the reopened function is expected to
    // have it hidden too.
    Click(second->Header()->chkBodyVisible);
    ASSERT_FALSE(second->Header()->IsRed());
    // The ids are noted now because the objects carrying them do not outlive the reopening.
    const int firstId = header->Id();
    const int secondId = second->Header()->Id();
    QList<int> typeIds;
    for (TUserDataType *dataType : FProject->GetUserDataTypes())
        typeIds.append(dataType->Id());

    const QString path = Save();
    ASSERT_TRUE(Open(path));
    // Reading a complete file should raise no message box; if one appears, its text is printed
    // with the failure.
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty())
        << qPrintable(MessageTexts().join(QLatin1Char('|')));

    const QList<TVarRow> consts = Rows(FProject->GlobalConsts(), true);
    // Sizes are compared with a fatal check first, so that the loop never indexes past the shorter
    // list.
    ASSERT_EQ(consts.size(), GlobalConsts.size());
    for (qsizetype i = 0; i < consts.size(); ++i) {
        SCOPED_TRACE(qPrintable(GlobalConsts[i].Name));
        EXPECT_EQ(consts[i].Name, GlobalConsts[i].Name);
        EXPECT_EQ(consts[i].Init, GlobalConsts[i].Init);
        EXPECT_EQ(consts[i].External, GlobalConsts[i].External);
    }
    const QList<TVarRow> vars = Rows(FProject->GlobalVars(), false);
    ASSERT_EQ(vars.size(), GlobalVars.size());
    for (qsizetype i = 0; i < vars.size(); ++i) {
        SCOPED_TRACE(qPrintable(GlobalVars[i].Name));
        EXPECT_EQ(vars[i].Name, GlobalVars[i].Name);
        EXPECT_EQ(vars[i].Type, GlobalVars[i].Type);
        EXPECT_EQ(vars[i].Size, GlobalVars[i].Size);
        EXPECT_EQ(vars[i].Init, GlobalVars[i].Init);
        EXPECT_EQ(vars[i].External, GlobalVars[i].External);
    }
    // The size [10][N] counts as two dimensions even though one of them is a constant's name.
    EXPECT_EQ(FProject->GlobalVars()->GetDimensionCount(QStringLiteral("grid"), false), 2);

    const QList<TUserDataType *> dataTypes = FProject->GetUserDataTypes();
    ASSERT_EQ(dataTypes.size(), DataTypes.size());
    for (qsizetype i = 0; i < dataTypes.size(); ++i) {
        const TDataTypeCase &expected = DataTypes[i];
        SCOPED_TRACE(qPrintable(expected.Name));
        TUserDataType *dataType = dataTypes[i];
        EXPECT_EQ(dataType->GetName(), expected.Name);
        // References elsewhere go by id, so a data type must come back with the id it was saved
        // with, not a fresh one.
        EXPECT_EQ(dataType->Id(), typeIds[i]);
        EXPECT_EQ(dataType->Kind(), expected.Kind);
        EXPECT_EQ(dataType->chkAddPtrType->isChecked(), expected.Pointer);
        const QList<TField *> fields = dataType->GetFields();
        ASSERT_EQ(fields.size(), expected.Fields.size());
        for (qsizetype f = 0; f < fields.size(); ++f) {
            EXPECT_EQ(fields[f]->Name(), expected.Fields[f].Name);
            // The type is compared only where the user could choose one; with the box disabled its
            // text carries no meaning for the field.
            if (fields[f]->cbType->isEnabled()) {
                EXPECT_EQ(fields[f]->cbType->currentText(), expected.Fields[f].Type);
            }
            EXPECT_EQ(fields[f]->edtSize->text(), expected.Fields[f].Size);
        }
    }
    // The element size [N][2] makes the array type itself two-dimensional.
    EXPECT_EQ(FProject->GetUserDataType(QStringLiteral("TRow"))->GetDimensionCount(), 2);
    // The set is indexed by position in the type box, so the position of ^TPoint is looked up
    // there instead of being assumed.
    EXPECT_TRUE(FProject->PointerTypesSet().test(
        static_cast<size_t>(FProject->GlobalVars()->cbType->findText(QStringLiteral("^TPoint")))));

    // The pointers from before the reopening are replaced by the objects read from the file; the
    // checks that follow work on these.
    first = FProject->GetUserFunction(QStringLiteral("first"));
    second = Function(QStringLiteral("second"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FunctionNames(), (QStringList{"first", "second"}));
    header = first->Header();
    EXPECT_EQ(header->Id(), firstId);
    EXPECT_EQ(second->Header()->Id(), secondId);
    // The restored id must also lead to the new header, so registering the object under it is
    // tested along with the number.
    EXPECT_EQ(FProject->FindObject(firstId), header);
    EXPECT_EQ(header->ReturnType(), QStringLiteral("integer"));
    EXPECT_TRUE(header->chkArrayType->isChecked());
    EXPECT_EQ(header->memDesc->toPlainText(), QStringLiteral("Adds up\nthe list\n"));
    EXPECT_TRUE(header->chkInclDescCode->isChecked());
    EXPECT_FALSE(header->chkInclDescFlow->isChecked());
    const QList<TParameterRow> parameters = Parameters(first);
    ASSERT_EQ(parameters.size(), FirstParameters.size());
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        SCOPED_TRACE(qPrintable(FirstParameters[i].Name));
        EXPECT_EQ(parameters[i].Name, FirstParameters[i].Name);
        EXPECT_EQ(parameters[i].Type, FirstParameters[i].Type);
        EXPECT_EQ(parameters[i].Default, FirstParameters[i].Default);
        EXPECT_EQ(parameters[i].Table, FirstParameters[i].Table);
        EXPECT_EQ(parameters[i].Reference, FirstParameters[i].Reference);
    }
    const QList<TVarRow> localRows = Rows(header->LocalVars(), false);
    ASSERT_EQ(localRows.size(), 1);
    EXPECT_EQ(localRows[0].Name, QStringLiteral("total"));
    EXPECT_EQ(localRows[0].Type, QStringLiteral("real"));
    EXPECT_EQ(localRows[0].Size, QStringLiteral("[3]"));
    // The local list keeps an id of its own; the header's is taken.
    EXPECT_NE(header->LocalVars()->Id(), firstId);

    TUserFunctionHeader *secondHeader = second->Header();
    // The type "none" chosen when the function was made reads back as having no return type.
    EXPECT_FALSE(secondHeader->HasReturnType());
    EXPECT_TRUE(secondHeader->chkConstructor->isChecked());
    EXPECT_EQ(secondHeader->chkExternal->checkState(), Qt::Checked);
    EXPECT_EQ(secondHeader->edtLibrary->text(), QStringLiteral("points"));
    EXPECT_FALSE(secondHeader->chkBodyVisible->isChecked());
    // Asks whether the body would show if its parent did, so the result does not depend on the
    // page itself being on screen.
    EXPECT_FALSE(second->Body()->isVisibleTo(second->Body()->parentWidget()));
    EXPECT_EQ(Parameters(second)[0].Type, QStringLiteral("TPoint"));
    ASSERT_NE(FProject->GetMainBlock(), nullptr);

    // Saving again writes the same file; only the ids of flowchart branches are not kept
    // (the main block's branch exists before the file is read).
    const QString again = Save("again.xml");
    // Comparing whole files also catches values that no check above looks at, such as one that is
    // read but not written again.
    EXPECT_EQ(WithoutFlowchartIds(ReadTextFile(again)), WithoutFlowchartIds(ReadTextFile(path)));
}

// A language where variables, constants, data types and functions take three external states.
class ThreeStateExternalTest : public ProjectXMLTest
{
protected:
    // The language file already allows three states for variables and constants; data types and
    // functions are switched on here, together with the word their grayed state writes.
    void ConfigureLanguage(TLangDefinition &ALang) override
    {
        ALang.AllowTransExternDataType = true;
        ALang.AllowTransExternFunction = true;
        ALang.DataTypeTransExternal = QStringLiteral("shared");
        ALang.FunctionHeaderTransExternal = QStringLiteral("shared");
    }
    // The external states of the global variable and constant, the data type and the function.
    QList<TCheckBoxState> States() const
    {
        // The two lists hand out box states directly, while the data type and the header hold
        // their state in another form that is converted first. One item of each kind must exist,
        // since the first one is read without a check.
        return {FProject->GlobalVars()->GetExternalState(0),
                FProject->GlobalConsts()->GetExternalState(0),
                XMLValues::ToCheckBoxState(FProject->GetUserDataTypes().value(0)->ExternalState()),
                XMLValues::ToCheckBoxState(Header()->ExternalState())};
    }
    // The first function that has a header, which in this test is the one it made itself.
    TUserFunctionHeader *Header() const
    {
        for (TUserFunction *function : FProject->GetUserFunctions()) {
            if (function->Header())
                return function->Header();
        }
        return nullptr;
    }
};

TEST_F(ThreeStateExternalTest, AGrayedStateStaysGrayedThroughReadingAndSaving)
{
    DeclareConst({QStringLiteral("N"), {}, {}, QStringLiteral("10"), cbGrayed});
    DeclareVar({QStringLiteral("v"), QStringLiteral("integer"), QStringLiteral("1"), {}, cbGrayed});
    TUserDataType *dataType = MakeDataType({QStringLiteral("TRec"), dtRecord, {}, false});
    // There is no helper argument for the state of data types and functions, so their boxes are
    // set directly, as a user cycling through the states would leave them.
    dataType->chkExternal->setCheckState(Qt::PartiallyChecked);
    TUserFunction *function = MakeFunction(QStringLiteral("f"), QStringLiteral("integer"), {});
    function->Header()->chkExternal->setCheckState(Qt::PartiallyChecked);
    const QList<TCheckBoxState> grayed(4, cbGrayed);
    ASSERT_NE(Header(), nullptr);
    ASSERT_EQ(States(), grayed);
    EXPECT_EQ(dataType->GetExternModifier(), QStringLiteral("shared"));
    EXPECT_EQ(function->Header()->GetExternModifier(), QStringLiteral("shared"));

    const QString first = ReadTextFile(Save("first.xml"));
    // One grayed mark for each of the four items; a fifth or a missing one would mean that a state
    // was written for something else or lost.
    EXPECT_EQ(first.count(QStringLiteral("\"cbGrayed\"")), 4) << qPrintable(first);
    ASSERT_TRUE(Open(TempPath(QStringLiteral("first.xml"))));
    EXPECT_EQ(States(), grayed);
    EXPECT_EQ(FProject->GetUserDataTypes().value(0)->GetExternModifier(), QStringLiteral("shared"));
    ASSERT_NE(Header(), nullptr);
    EXPECT_EQ(Header()->GetExternModifier(), QStringLiteral("shared"));
    // The second file has to equal the first character for character, with no ids stripped, so
    // reading a grayed state and writing it back changes nothing.
    EXPECT_EQ(ReadTextFile(Save("second.xml")), first);
}

TEST_F(ProjectXMLTest, GlobalListWidthsAreRestoredWhenTheWindowShows)
{
    // Within the screen: a size from the file is fitted to it on opening.
    FDeclarations->resize(qMin(1100, FDeclarations->screen()->availableGeometry().width()), 330);
    Activate(FDeclarations);
    QSplitter *splitter = FProject->GlobalVars()->Splitter();
    ASSERT_NE(splitter, nullptr);
    const QList<int> sizes = splitter->sizes();
    // Forty pixels above the left pane's minimum, so the splitter does not push the width back.
    // The right pane takes the rest: panes of 400 and 600 with a wanted 260 become 260 and 740.
    const int wanted = splitter->widget(0)->minimumSizeHint().width() + 40;
    splitter->setSizes({wanted, sizes[0] + sizes[1] - wanted});
    // Pending layout work has to finish before the widths are read, or they would still be the old
    // ones.
    QCoreApplication::processEvents();
    const int varWidth = FProject->GlobalVars()->width();
    const int constWidth = FProject->GlobalConsts()->width();
    // Makes sure the splitter accepted the new width; otherwise the test could pass on a default
    // layout.
    ASSERT_EQ(varWidth, wanted);

    ASSERT_TRUE(Open(Save()));
    // The window is fetched again after reopening instead of relying on the pointer from SetUp.
    FDeclarations = GetDeclarationsForm();
    ASSERT_TRUE(FDeclarations->isVisible());
    // Gives the shown window the chance to lay itself out, since the widths are applied when it
    // shows.
    QCoreApplication::processEvents();
    EXPECT_EQ(FProject->GlobalVars()->width(), varWidth);
    EXPECT_EQ(FProject->GlobalConsts()->width(), constWidth);
    // Saved again before anything moved, the file keeps them.
    const QString saved = ReadTextFile(Save("again.xml"));
    EXPECT_TRUE(saved.contains(QStringLiteral("<Varwidth>%1</Varwidth>").arg(varWidth)));
    EXPECT_TRUE(saved.contains(QStringLiteral("<Constwidth>%1</Constwidth>").arg(constWidth)));
}

TEST_F(ProjectXMLTest, DescriptionLineBreaksAreStoredAsMarks)
{
    TUserFunction *function = MakeFunction(QStringLiteral("f"), QStringLiteral("none"), {});
    // The file marks a line break with "#!", so a two-line description becomes one#!two on a
    // single line.
    function->Header()->memDesc->setPlainText(QStringLiteral("one\ntwo"));
    const QString text = ReadTextFile(Save());
    EXPECT_TRUE(text.contains(QStringLiteral("<desc>one#!two</desc>")));
    EXPECT_TRUE(text.contains(QStringLiteral("type=\"none\"")));
}

// An element and an attribute it cannot be read without. The pair also forms the name of the test.
struct TMissingAttribute
{
    const char *Element;
    const char *Attribute;
};

class MissingAttributeTest : public ProjectXMLTest,
                             public ::testing::WithParamInterface<TMissingAttribute>
{
};

// Saves a good project, removes one attribute from the XML and expects opening to fail with one
// message naming both the attribute and its element.
TEST_P(MissingAttributeTest, OpenFailsNamingTheAttribute)
{
    BuildSmallProject();
    const QString path = Save();
    QDomDocument document;
    ASSERT_TRUE(document.setContent(ReadTextFile(path)));
    const QString element = QString::fromLatin1(GetParam().Element);
    const QString attribute = QString::fromLatin1(GetParam().Attribute);
    // The root element is taken directly; for other names the first match in the document is used,
    // which is why the small project holds an item of each kind.
    QDomElement node = element == QLatin1String("project")
                           ? document.documentElement()
                           : document.elementsByTagName(element).at(0).toElement();
    // Without this check a renamed attribute would go unnoticed: removing nothing leaves a valid
    // file. It also fails when the element itself is absent, as a null element has no attributes.
    ASSERT_TRUE(node.hasAttribute(attribute));
    node.removeAttribute(attribute);
    WriteTextFile(path, document.toString());
    // Drops messages from building the project, so the one counted below comes from opening.
    TScriptedDialogService::Current().Reset();

    EXPECT_FALSE(Open(path));
    ASSERT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
    const QString message = TScriptedDialogService::Current().Messages[0].Text;
    EXPECT_TRUE(message.contains(QStringLiteral("\"%1\"").arg(attribute))) << qPrintable(message);
    EXPECT_TRUE(message.contains(QStringLiteral("<%1>").arg(element))) << qPrintable(message);
}

// Test names may contain only letters, digits and underscores and must differ, so the pair is
// joined with an underscore: header and parmsh give header_parmsh.
INSTANTIATE_TEST_SUITE_P(
    Elements, MissingAttributeTest,
    ::testing::Values(TMissingAttribute{"header", "hash"}, TMissingAttribute{"header", "name"},
                      TMissingAttribute{"header", "show_body"},
                      TMissingAttribute{"header", "parmsh"}, TMissingAttribute{"arg", "table"},
                      TMissingAttribute{"datatype", "kind"},
                      TMissingAttribute{"datatype", "ext_decl"}, TMissingAttribute{"field", "size"},
                      TMissingAttribute{"var", "type"}, TMissingAttribute{"var", "extern"},
                      TMissingAttribute{"const", "value"},
                      TMissingAttribute{"project", "var_win_h"}),
    [](const ::testing::TestParamInfo<TMissingAttribute> &AInfo) {
        return std::string(AInfo.param.Element) + "_" + AInfo.param.Attribute;
    });

TEST_F(ProjectXMLTest, OneExportedFunctionImportsWithoutAsking)
{
    TUserFunction *function =
        MakeFunction(QStringLiteral("first"), QStringLiteral("real"), FirstParameters);
    const QString path = TempPath("first.xml");
    EXPECT_EQ(function->Header()->GetExportFileName(), QStringLiteral("first"));
    QImage picture;
    function->Header()->ExportToGraphic(picture);
    // The picture covers the whole header, one pixel for each of its own, whatever part of it the
    // window shows.
    EXPECT_EQ(picture.size(), function->Header()->size());
    ASSERT_EQ(function->Header()->ExportToXMLFile(path), errNone);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(ReadTextFile(path)));
    const QDomElement root = document.documentElement();
    // The file of a single function holds one routine, and that routine includes its flowchart,
    // not just the header.
    EXPECT_EQ(root.childNodes().size(), 1);
    EXPECT_EQ(root.firstChildElement().tagName(), QStringLiteral("routine"));
    EXPECT_FALSE(root.firstChildElement().firstChildElement(QStringLiteral("block")).isNull());
    // Removed so that the function found after the import can only come from the file and its name
    // is free again.
    delete function;

    ImportInto(FFunctions, path);
    // With a single function in the file there is nothing to choose from, so the selection dialog
    // is left out.
    EXPECT_EQ(FSelectionShown, 0);
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty())
        << qPrintable(MessageTexts().join(QLatin1Char('|')));
    EXPECT_EQ(TScriptedDialogService::Current().FileRequests.size(), 1);
    TUserFunction *imported = FProject->GetUserFunction(QStringLiteral("first"));
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->Header()->ReturnType(), QStringLiteral("real"));
    EXPECT_EQ(Parameters(imported).size(), FirstParameters.size());
    // The imported flowchart goes to the page the user is working on, and the tab of the new
    // function comes to the front.
    EXPECT_EQ(imported->Body()->Page(), FProject->ActivePage());
    EXPECT_EQ(FFunctions->CurrentTab(), imported->Header());
}

TEST_F(ProjectXMLTest, AFileWithOnlyAMainProgramImportsNoFunction)
{
    const QString path = Save();
    // The count is taken instead of assuming zero, because the project's list may hold a function
    // without a header.
    const int before = static_cast<int>(FProject->GetUserFunctions().size());
    ImportInto(FFunctions, path);
    EXPECT_EQ(FProject->GetUserFunctions().size(), before);
    // Finding nothing to import is not treated as an error: neither the selection dialog nor a
    // message appears.
    EXPECT_EQ(FSelectionShown, 0);
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
}

TEST_F(ProjectXMLTest, SeveralFunctionsImportWhatTheUserKeeps)
{
    FProject->Name = QStringLiteral("my project");
    for (const char *name : {"alpha", "beta", "gamma"})
        MakeFunction(QString::fromLatin1(name), QStringLiteral("none"), {});
    // The suggested file name is built from the project name, with the blank replaced by an
    // underscore.
    EXPECT_EQ(FFunctions->ExportAllFileName(), QStringLiteral("my_project_Functions"));
    const QString path = TempPath("all.xml");
    ASSERT_EQ(FFunctions->ExportTabsToXML(path), errNone);

    // One way of answering the dialog and the functions that should be in the project afterwards.
    struct TCase
    {
        const char *Name;
        std::function<bool(TSelectImportForm &)> Answer;
        QStringList Imported;
    };
    const QList<TCase> cases = {
        {"subset",
         [](TSelectImportForm &AForm) {
             AForm.Boxes[1]->setChecked(false);
             return true;
         },
         {"alpha", "gamma"}},
        {"select all off then one on",
         [](TSelectImportForm &AForm) {
             // Clearing the common box clears the single ones, so ticking the third afterwards
             // leaves gamma alone. If it had no such effect, all three would be imported.
             AForm.chkSelectAll->setChecked(false);
             AForm.Boxes[2]->setChecked(true);
             return true;
         },
         {"gamma"}},
        {"cancel", [](TSelectImportForm &) { return false; }, {}},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.Name);
        for (TUserFunction *function : FProject->GetUserFunctions()) {
            // Functions without a header are kept, so each case starts with no named function but
            // an otherwise intact project.
            if (function->Header())
                delete function;
        }
        // The count, the answer and the recorded messages carry over from case to case, so they
        // are renewed before each import.
        FSelectionShown = 0;
        FSelectionAnswer = test.Answer;
        TScriptedDialogService::Current().Reset();
        ImportInto(FFunctions, path);
        EXPECT_EQ(FSelectionShown, 1);
        // The names offered are the same in each case, even for the cancelled one, because they
        // are noted before the answer changes a box.
        EXPECT_EQ(FOffered, (QStringList{"alpha", "beta", "gamma"}));
        EXPECT_EQ(FunctionNames(), test.Imported);
        EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
    }
}

TEST_F(ProjectXMLTest, SeveralDataTypesImportWhatTheUserKeeps)
{
    // The first three cases are TPoint, TCount and TMeasure; none of them refers to another data
    // type, so leaving one out does not affect the rest.
    for (const TDataTypeCase &dataType : DataTypes.mid(0, 3))
        MakeDataType(dataType);
    const QString path = TempPath("types.xml");
    ASSERT_EQ(FDataTypes->ExportTabsToXML(path), errNone);
    // The originals are deleted so that the names found later come from the file.
    for (TUserDataType *dataType : FProject->GetUserDataTypes())
        delete dataType;

    FSelectionAnswer = [](TSelectImportForm &AForm) {
        // Unticks TPoint, the first entry, which leaves TCount and TMeasure to be imported.
        AForm.Boxes[0]->setChecked(false);
        return true;
    };
    ImportInto(FDataTypes, path);
    EXPECT_EQ(FSelectionShown, 1);
    EXPECT_EQ(DataTypeNames(), (QStringList{"TCount", "TMeasure"}));
    EXPECT_EQ(FProject->GetUserDataType(QStringLiteral("TCount"))->Kind(), dtInt);
    // The global variables can use the imported types at once.
    EXPECT_GE(FProject->GlobalVars()->cbType->findText(QStringLiteral("TMeasure")), 0);
}

TEST_F(ProjectXMLTest, DeclarationListsExportAndImportTheirItems)
{
    FProject->Name = QStringLiteral("P");
    for (const TVarRow &row : GlobalConsts)
        DeclareConst(row);
    TConstDeclareList *consts = FProject->GlobalConsts();
    const QString path = TempPath("consts.xml");
    // The export button asks for a file name through the same scripted service as an import, so
    // its answer is queued first.
    TScriptedDialogService::Current().FileAnswers = {{true, path, 1}};
    Click(consts->btnExport);
    ASSERT_EQ(TScriptedDialogService::Current().FileRequests.size(), 1);
    EXPECT_EQ(TScriptedDialogService::Current().FileRequests[0].FileName,
              QStringLiteral("P_Constants"));
    // Takes out N, the first constant, and leaves GREETING in the list, so the import meets one
    // known and one new item.
    consts->SelectRow(0);
    consts->RemoveItem();
    ASSERT_EQ(consts->ItemCount(), 1);

    // Items already in the list are skipped; the others come back at the end.
    TScriptedDialogService::Current().Reset();
    TScriptedDialogService::Current().FileAnswers = {{true, path, 1}};
    Click(consts->btnImport);
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
    const QList<TVarRow> rows = Rows(consts, true);
    ASSERT_EQ(rows.size(), 2);
    // The file holds N and GREETING. GREETING is already there and keeps its place as row 0, while
    // N is appended as row 1, so the order ends up reversed.
    EXPECT_EQ(rows[0].Name, QStringLiteral("GREETING"));
    EXPECT_EQ(rows[1].Name, QStringLiteral("N"));
    // The external state travels with the item; it was checked when N was first declared.
    EXPECT_EQ(rows[1].External, cbChecked);
}

TEST_F(ProjectXMLTest, EmptyListExportsNothing)
{
    Click(FProject->GlobalVars()->btnExport);
    // With no items the export stops before asking for a file name.
    EXPECT_TRUE(TScriptedDialogService::Current().FileRequests.isEmpty());
}

TEST_F(ProjectXMLTest, VariableListTakesTheLocalsOfAnExportedFunction)
{
    TUserFunction *function = MakeFunction(QStringLiteral("f"), QStringLiteral("none"), {});
    // These are the function's own local variables. Only name and size are typed, the type staying
    // as the list has it set.
    TVarDeclareList *locals = function->Header()->LocalVars();
    TypeInto(locals->edtName, QStringLiteral("tmp"));
    TypeInto(locals->edtSize, QStringLiteral("[4]"));
    ASSERT_TRUE(locals->AddItem());
    const QString path = TempPath("f.xml");
    ASSERT_EQ(function->Header()->ExportToXMLFile(path), errNone);

    TScriptedDialogService::Current().FileAnswers = {{true, path, 1}};
    // The file was written for a function, not by a variable list, yet the global list finds the
    // local variables in it and takes them over as its own.
    Click(FProject->GlobalVars()->btnImport);
    const QList<TVarRow> rows = Rows(FProject->GlobalVars(), false);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Name, QStringLiteral("tmp"));
    EXPECT_EQ(rows[0].Size, QStringLiteral("[4]"));
}

TEST_F(ProjectXMLTest, UnknownTypesOfAFileReadAsUnknown)
{
    BuildSmallProject();
    const QString path = Save();
    QDomDocument document;
    ASSERT_TRUE(document.setContent(ReadTextFile(path)));
    // Looks only at direct children of the root, so this is the global variable and not the
    // function's local one, which lies deeper in the file.
    QDomElement var = document.documentElement().firstChildElement(QStringLiteral("var"));
    var.setAttribute(QStringLiteral("type"), QStringLiteral("nosuch"));
    // Arguments sit inside the function's header, so the whole document is searched for the first
    // one.
    QDomElement arg = document.elementsByTagName(QStringLiteral("arg")).at(0).toElement();
    arg.setAttribute(QStringLiteral("type"), QStringLiteral("nosuch"));
    WriteTextFile(path, document.toString());

    ASSERT_TRUE(Open(path));
    // A variable keeps its row and shows "unknown" in the type column, so the project still opens
    // when a type is missing.
    EXPECT_EQ(FProject->GlobalVars()->Cell(1, 0), QStringLiteral("unknown"));
    TUserFunction *function = FProject->GetUserFunction(QStringLiteral("f"));
    ASSERT_NE(function, nullptr);
    // The parameter's type box falls back to its first entry instead of being left without a
    // selection.
    EXPECT_EQ(function->Header()->GetParameters()[0]->cbType->currentIndex(), 0);
}

// Name chooses the window and names the test; Prefix starts the window's attributes in the file,
// so func_ leads to func_win_x.
struct TWindowCase
{
    const char *Name;
    const char *Prefix;
};

class WindowStateTest : public ProjectXMLTest, public ::testing::WithParamInterface<TWindowCase>
{
protected:
    // Any name other than the first two selects the declarations window, so a new case needs its
    // own branch here.
    TBaseForm *Window() const
    {
        const QString name = QString::fromLatin1(GetParam().Name);
        if (name == QLatin1String("functions"))
            return FFunctions;
        if (name == QLatin1String("datatypes"))
            return FDataTypes;
        return FDeclarations;
    }
};

TEST_P(WindowStateTest, PlaceAndVisibilityReadBack)
{
    const QString prefix = QString::fromLatin1(GetParam().Prefix);
    // Two functions and two data types are made so that the tab index means something: the tab
    // added last is current, and choosing index 0 later is a real change.
    MakeFunction(QStringLiteral("f"), QStringLiteral("none"), {});
    MakeFunction(QStringLiteral("g"), QStringLiteral("none"), {});
    MakeDataType(DataTypes[1]);
    MakeDataType(DataTypes[2]);
    // Both windows are hidden first so that the one under test starts from a known state before it
    // is shown and moved.
    FFunctions->hide();
    FDataTypes->hide();
    TBaseForm *window = Window();
    window->resize(window->width(), 650);
    window->show();
    window->move(60, 140);
    // Null for a window without tabs, and the checks of the tab index are skipped for it.
    auto *tabs = qobject_cast<TPageControlForm *>(window);
    if (tabs)
        tabs->pgcTabs->setCurrentIndex(0);

    QString text = ReadTextFile(Save());
    EXPECT_TRUE(text.contains(prefix + QStringLiteral("win_show=\"1\"")));
    EXPECT_TRUE(text.contains(prefix + QStringLiteral("win_x=\"60\"")));
    EXPECT_TRUE(text.contains(prefix + QStringLiteral("win_h=\"650\"")));
    if (tabs) {
        EXPECT_TRUE(text.contains(prefix + QStringLiteral("idx=\"0\"")));
    }
    const QString path = Save();

    // Puts the window back to its initial, hidden state, so that its place and visibility after
    // opening must come from the file.
    window->ResetForm();
    ASSERT_FALSE(window->isVisible());
    ASSERT_TRUE(Open(path));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(60, 140));
    EXPECT_EQ(window->height(), 650);
    if (tabs) {
        EXPECT_EQ(tabs->pgcTabs->currentIndex(), 0);
    }

    // A hidden window writes only its height and stays hidden.
    window->hide();
    text = ReadTextFile(Save());
    EXPECT_FALSE(text.contains(prefix + QStringLiteral("win_show")));
    EXPECT_FALSE(text.contains(prefix + QStringLiteral("win_x")));
    EXPECT_TRUE(text.contains(prefix + QStringLiteral("win_h=\"650\"")));
}

// Each window is tested under its own name, with the attribute prefix it uses in the file.
INSTANTIATE_TEST_SUITE_P(Windows, WindowStateTest,
                         ::testing::Values(TWindowCase{"functions", "func_"},
                                           TWindowCase{"datatypes", "struct_"},
                                           TWindowCase{"declarations", "var_"}),
                         [](const ::testing::TestParamInfo<TWindowCase> &AInfo) {
                             return std::string(AInfo.param.Name);
                         });

} // namespace

namespace {

// The heights of a header's groups, as a file keeps them.
struct THeaderHeights
{
    // Kept in the file as the header attributes descrh, parmsh and lvarsh, in this order.
    int Desc, Params, Locals;
    // Lets a single check compare the three heights together.
    bool operator==(const THeaderHeights &) const = default;
};

// Reads the heights of the first header in the file, so the project should hold just one. An
// attribute that is absent reads as 0, because empty text converts to zero.
THeaderHeights SavedHeights(const QString &APath)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent(ReadTextFile(APath)));
    const QDomElement header =
        document.elementsByTagName(QStringLiteral("header")).at(0).toElement();
    return {header.attribute(QStringLiteral("descrh")).toInt(),
            header.attribute(QStringLiteral("parmsh")).toInt(),
            header.attribute(QStringLiteral("lvarsh")).toInt()};
}

} // namespace

TEST_F(ProjectXMLTest, AHeaderNeverShownSavesTheHeightsItWasReadWith)
{
    BuildSmallProject();
    // Hidden before the project is reopened, so the header's groups get no layout on screen that
    // could replace the heights read.
    FFunctions->hide();
    const QString path = Save();
    QDomDocument document;
    ASSERT_TRUE(document.setContent(ReadTextFile(path)));
    QDomElement header = document.elementsByTagName(QStringLiteral("header")).at(0).toElement();
    // Three different values, so heights stored under each other's attribute would be noticed.
    header.setAttribute(QStringLiteral("descrh"), 140);
    header.setAttribute(QStringLiteral("parmsh"), 170);
    header.setAttribute(QStringLiteral("lvarsh"), 210);
    WriteTextFile(path, document.toString());
    ASSERT_TRUE(Open(path));

    // Read into a window nobody opened: saving writes the heights of the file again.
    EXPECT_EQ(SavedHeights(Save("unshown.xml")), (THeaderHeights{140, 170, 210}));

    // Once the tab shows, the heights on screen are those saved.
    TUserFunction *function = Function(QStringLiteral("f"));
    ASSERT_TRUE(function);
    FFunctions->show();
    FFunctions->SetCurrentTab(function->Header());
    // The tab has to be laid out before its heights are read; until then they need not match what
    // the user would see.
    QCoreApplication::processEvents();
    const TUserFunctionHeader *shown = function->Header();
    EXPECT_EQ(SavedHeights(Save("shown.xml")),
              (THeaderHeights{shown->gbDesc->height(), shown->gbParams->height(),
                              shown->LocalVars()->height()}));
}

TEST_F(ProjectXMLTest, ReadTypesOfferTheTypesOfEarlierTabsToTheirFields)
{
    // The pointer box is set, so fields of later tabs should be offered both A and ^A.
    MakeDataType({QStringLiteral("A"), dtRecord, {{"x", "integer", "1"}}, true});
    // A type without a valid name is offered to no field.
    MakeDataType({QStringLiteral("integer"), dtRecord, {{"y", "integer", "1"}}, false});
    MakeDataType({QStringLiteral("B"), dtRecord, {{"a", "A", "1"}}, false});
    MakeDataType({QStringLiteral("C"), dtRecord, {{"b", "B", "1"}, {"c", "A", "1"}}, false});
    ASSERT_TRUE(Open(Save()));

    QList<QStringList> offers;
    QStringList chosen;
    // Collects the fields in tab order: x of A, y of the type named integer, a of B, then b and c
    // of C, five in all. The checks below refer to these positions.
    for (TUserDataType *dataType : FProject->GetUserDataTypes()) {
        for (TField *field : dataType->GetFields()) {
            QStringList offer;
            for (int i = 0; i < field->cbType->count(); ++i)
                offer.append(field->cbType->itemText(i));
            offers.append(offer);
            chosen.append(field->cbType->currentText());
        }
    }
    ASSERT_EQ(offers.size(), 5);
    // No tab stands before the first, so its field shows the bare list on which the others are
    // built.
    const QStringList native = offers[0];
    const QString pointer = GInfra->CurrentLang()->Hooks.GetPointerTypeName(QStringLiteral("A"));
    EXPECT_FALSE(native.contains(QStringLiteral("A")));
    EXPECT_EQ(offers[1], (native + QStringList{"A", pointer}));
    // B comes after the type named integer, yet its field is offered no more than that type's own
    // field, because the invalid name adds nothing.
    EXPECT_EQ(offers[2], (native + QStringList{"A", pointer}));
    // B is added at the end without a pointer type, since its pointer box was left clear.
    EXPECT_EQ(offers[3], (native + QStringList{"A", pointer, "B"}));
    // The fields of one type share one list.
    EXPECT_EQ(offers[4], offers[3]);
    // The chosen types must survive as well: each field points to a type of an earlier tab, which
    // has to be on offer by the time the field is read.
    EXPECT_EQ(chosen, (QStringList{"integer", "integer", "A", "B", "A"}));
}
