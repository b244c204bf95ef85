// The statement checker at work in the program: block edits, declarations and the Pascal
// generator, driven through the windows in the shipped Pascal definition.
#include "support/FlowchartFixture.h"

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "codegen/Pascal_Generator.h"
#include "flowchart/Case_Block.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "ui/DataTypes_Form.h"
#include "project/DeclareList.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the program with the shipped language definitions and enters everything through the same
// edits, lists and buttons a user has, so the checks are started by the program's own events.
// Tests read the outcome from the font colour and the tooltip of an edit. Derived fixtures change
// the language by overriding LangName.
class ProjectValidationTest : public FlowchartFixture
{
protected:
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
    // Goes into the settings the program starts with and is compared with the loaded language in
    // SetUp, so it has to be the exact name of a shipped definition.
    virtual QString LangName() const { return QStringLiteral("Pascal"); }
    QString SettingsLines() const override
    {
        return QStringLiteral("CurrentLanguageName=") + LangName() +
               QStringLiteral("\nParseAssign=1\nParseMulAssign=1\nParseFor=1\nParseCase=1\n");
    }
    void SetUp() override
    {
        // The base class comes first: it starts the program, and without that there is neither a
        // current language nor a project to take the lists from.
        FlowchartFixture::SetUp();
        // Guards against testing the wrong checker if the definition was not loaded. A fatal
        // failure here keeps the test body from running, so the tests use FVars and FConsts
        // without checking them.
        ASSERT_EQ(GInfra->CurrentLang()->Name(), LangName());
        FVars = FProject->GlobalVars();
        FConsts = FProject->GlobalConsts();
        ASSERT_NE(FVars, nullptr);
        ASSERT_NE(FConsts, nullptr);
    }

    static void TypeInto(QWidget *AEdit, const QString &AText)
    {
        // Only a line edit is emptied first; in another widget the keys would be added to what it
        // already holds.
        if (auto *edit = qobject_cast<QLineEdit *>(AEdit))
            edit->clear();
        QTest::keyClicks(AEdit, AText);
    }
    // Types into the shared line edit put on the statement.
    static void TypeInto(TStatement *AStatement, const QString &AText)
    {
        // The keys go to the shared edit, not to the statement, so BeginEdit has to put that edit
        // in place before Edit() is used.
        AStatement->clear();
        AStatement->BeginEdit();
        QTest::keyClicks(AStatement->Edit(), AText);
    }
    // Fills in the row as a user would and presses Add. The type has to be in the combo box
    // already, because findText gives -1 for an unknown one and that leaves nothing selected. A
    // failed assertion leaves only this helper, so the test itself runs on.
    static void DeclareVar(TVarDeclareList *AList, const QString &AName, const QString &AType,
                           const QString &ASize = QStringLiteral("1"))
    {
        TypeInto(AList->edtName, AName);
        AList->cbType->setCurrentIndex(AList->cbType->findText(AType));
        TypeInto(AList->edtSize, ASize);
        AList->btnAdd->click();
        ASSERT_GE(AList->FindRow(AName), 0) << AName.toStdString();
    }
    void DeclareConst(const QString &AName, const QString &AValue)
    {
        TypeInto(FConsts->edtName, AName);
        TypeInto(FConsts->edtValue, AValue);
        FConsts->btnAdd->click();
        ASSERT_GE(FConsts->FindRow(AName), 0) << AName.toStdString();
    }
    // Each call adds a new block, so earlier statements stay in the flowchart and are checked
    // again along with it. The block belongs to the flowchart; the returned statement must not be
    // used once the block is gone.
    TStatement *TypeInstruction(TMainBlock *ABody, const QString &AText)
    {
        TBlock *block = Insert(ABody->Branch, blInstr);
        TypeInto(block->Statement(), AText);
        return block->Statement();
    }
    // Asks for both signs, the normal colour and the message, because an edit that was never
    // checked could have the normal colour too.
    static bool IsValid(const TStatement *AEdit)
    {
        return AEdit->FontColor() == GSettings->FontColor() &&
               AEdit->toolTip().endsWith(QStringLiteral("Statement valid"));
    }

    // Both lists belong to the open project and are only borrowed here.
    TVarDeclareList *FVars = nullptr;
    TConstDeclareList *FConsts = nullptr;
};

// One statement is followed through four states: undeclared, declared, undeclared again, and
// declared but given a value of the wrong type. In the first three its text is not touched, so a
// change of colour can come only from the declaration list.
TEST_F(ProjectValidationTest, UndeclaredVariableIsRedUntilItIsDeclared)
{
    TStatement *edit = TypeInstruction(FMain, QStringLiteral("x := 1"));
    EXPECT_EQ(edit->FontColor(), clRed);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("x := 1\nERROR: Unknown identifier \"x\""));
    EXPECT_EQ(FMain->CountErrWarn().ErrorCount, 1);

    // Entering the declaration checks the flowcharts again.
    DeclareVar(FVars, QStringLiteral("x"), QStringLiteral("integer"));
    EXPECT_TRUE(IsValid(edit)) << edit->toolTip().toStdString();

    // So does removing it.
    FVars->SelectRow(FVars->FindRow(QStringLiteral("x")));
    FVars->btnRemove->click();
    EXPECT_EQ(edit->FontColor(), clRed);

    // A value of the wrong type for the declared one.
    DeclareVar(FVars, QStringLiteral("x"), QStringLiteral("integer"));
    // The real 1.5 does not fit the integer x, so the name is now known but the types are at
    // fault.
    TypeInto(edit, QStringLiteral("x := 1.5"));
    EXPECT_EQ(edit->FontColor(), clRed);
    EXPECT_TRUE(edit->toolTip().contains(QStringLiteral("Incompatible types")))
        << edit->toolTip().toStdString();
}

// Both z and q are undeclared, but only the first bad line is reported.
TEST_F(ProjectValidationTest, MultiInstructionBlockNamesTheFirstBadLine)
{
    DeclareVar(FVars, QStringLiteral("x"), QStringLiteral("integer"));
    auto *block = InsertAs<TMultiInstrBlock>(FMain->Branch, blMultiInstr);
    block->Memo()->setPlainText(QStringLiteral("x := 1\nz := 2\nq := 3"));
    EXPECT_EQ(block->Memo()->FontColor(), clRed);
    EXPECT_EQ(block->ErrLine(), 1);
    EXPECT_EQ(block->Memo()->toolTip(),
              QStringLiteral("Line 2: z := 2\nERROR: Unknown identifier \"z\""));
}

// The same text is typed in both places, so only the place can make the difference: y is in the
// local list of f and not among the global variables.
TEST_F(ProjectValidationTest, LocalVariableIsSeenOnlyInItsFunctionsBody)
{
    TUserFunction *function = GetFunctionsForm()->AddUserFunction(QPoint(300, 20));
    ASSERT_NE(function, nullptr);
    TypeInto(function->Header()->edtName, QStringLiteral("f"));
    DeclareVar(function->Header()->LocalVars(), QStringLiteral("y"), QStringLiteral("real"));

    TStatement *inFunction = TypeInstruction(function->Body(), QStringLiteral("y := 2.5"));
    TStatement *inMain = TypeInstruction(FMain, QStringLiteral("y := 2.5"));
    EXPECT_TRUE(IsValid(inFunction)) << inFunction->toolTip().toStdString();
    EXPECT_EQ(inMain->FontColor(), clRed);
    EXPECT_TRUE(inMain->toolTip().contains(QStringLiteral("Unknown identifier \"y\"")));
}

// The second label is typed with a leading blank and still counts as the same value, and the
// tooltip shows it without the blank.
TEST_F(ProjectValidationTest, DuplicatedCaseValueIsRefused)
{
    DeclareVar(FVars, QStringLiteral("i"), QStringLiteral("integer"));
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    TypeInto(caseBlock->Statement(), QStringLiteral("i"));
    TStatement *first = caseBlock->InsertNewBranch(-1)->Statement;
    TStatement *second = caseBlock->InsertNewBranch(-1)->Statement;
    TypeInto(first, QStringLiteral("1"));
    TypeInto(second, QStringLiteral(" 1"));
    EXPECT_EQ(second->FontColor(), clRed);
    EXPECT_EQ(second->toolTip(), QStringLiteral("1\nERROR: Duplicated case label"));

    // Once the second label differs, both branches have to be valid, so no mark may be left behind
    // on either of them.
    TypeInto(second, QStringLiteral("2"));
    EXPECT_TRUE(IsValid(second)) << second->toolTip().toStdString();
    EXPECT_TRUE(IsValid(first)) << first->toolTip().toStdString();
}

// The selector is checked against the values of the case's branches as they stand.
TEST_F(ProjectValidationTest, CaseSelectorFitsTheBranchValues)
{
    DeclareVar(FVars, QStringLiteral("s"), QStringLiteral("string"));
    DeclareVar(FVars, QStringLiteral("c"), QStringLiteral("char"));
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    TStatement *value = caseBlock->InsertNewBranch(-1)->Statement;
    // The branch value is entered while the selector is still empty. Its own state is looked at
    // only after s has been entered.
    TypeInto(value, QStringLiteral("'abc'"));
    TypeInto(caseBlock->Statement(), QStringLiteral("s"));
    EXPECT_TRUE(IsValid(caseBlock->Statement())) << caseBlock->Statement()->toolTip().toStdString();
    EXPECT_TRUE(IsValid(value)) << value->toolTip().toStdString();

    // The branch still holds 'abc', a string of three characters that a char cannot match, so the
    // selector is refused although c itself is declared.
    TypeInto(caseBlock->Statement(), QStringLiteral("c"));
    EXPECT_EQ(caseBlock->Statement()->FontColor(), clRed);
    EXPECT_TRUE(caseBlock->Statement()->toolTip().contains(QStringLiteral("Incompatible types")))
        << caseBlock->Statement()->toolTip().toStdString();
}

TEST_F(ProjectValidationTest, ForLoopTakesOnlyAnIntegerControlVariable)
{
    DeclareVar(FVars, QStringLiteral("r"), QStringLiteral("real"));
    DeclareVar(FVars, QStringLiteral("i"), QStringLiteral("integer"));
    auto *forBlock = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    // Pascal offers the loop variables in a list; a name typed into a loaded file lands the same
    // way.
    forBlock->edtVar->setText(QStringLiteral("r"));
    // The control variable's edit keeps its colour in a property, unlike the bounds, which are
    // statements with a FontColor method.
    EXPECT_EQ(forBlock->edtVar->property("fontColor").toInt(), clRed);
    EXPECT_EQ(forBlock->edtVar->toolTip(), QStringLiteral("r\nERROR: Invalid control variable"));

    forBlock->edtVar->setText(QStringLiteral("i"));
    EXPECT_NE(forBlock->edtVar->property("fontColor").toInt(), clRed);
    // The bounds are checked against the control variable's type.
    TypeInto(forBlock->edtStart, QStringLiteral("1"));
    // The variable r is declared, but a real bound does not fit the integer i. The start value 1
    // stays valid, so each bound is judged by itself.
    TypeInto(forBlock->edtStop, QStringLiteral("r"));
    EXPECT_TRUE(IsValid(forBlock->edtStart)) << forBlock->edtStart->toolTip().toStdString();
    EXPECT_EQ(forBlock->edtStop->FontColor(), clRed);
    EXPECT_TRUE(forBlock->edtStop->toolTip().contains(QStringLiteral("Incompatible types")))
        << forBlock->edtStop->toolTip().toStdString();
}

// A size may be a constant expression: with N = 10, [N+1][5] stands for 11 by 5. The others fail
// for different reasons: x is a variable, PI2 is a real, UNKNOWN is not declared, and 0 is an
// integer constant but no usable size.
TEST_F(ProjectValidationTest, SizesTakeIntegerConstantsOnly)
{
    DeclareConst(QStringLiteral("N"), QStringLiteral("10"));
    DeclareConst(QStringLiteral("PI2"), QStringLiteral("6.28"));
    DeclareVar(FVars, QStringLiteral("x"), QStringLiteral("integer"));
    const struct
    {
        const char *Size;
        bool Valid;
    } cases[] = {
        {"[N]", true},    {"[N+1][5]", true},   {"[10]", true}, {"[x]", false},
        {"[PI2]", false}, {"[UNKNOWN]", false}, {"[0]", false},
    };
    for (const auto &c : cases) {
        FVars->edtSize->setText(QString::fromLatin1(c.Size));
        EXPECT_EQ(FVars->edtSize->ParseSize(), c.Valid) << c.Size;
        // The colour has to agree with the result of ParseSize in each case, also when a good size
        // follows a bad one in the same edit.
        EXPECT_EQ(FVars->edtSize->IsRed(), !c.Valid) << c.Size;
    }
}

TEST_F(ProjectValidationTest, ArrayDataTypeLeavesTheStatementCheckWhole)
{
    // Looking a name up reads the dimensions of the array type, which checks its size with the
    // same checker while the statement is being parsed.
    GetDataTypesForm()->miAdd->trigger();
    auto *vector = qobject_cast<TUserDataType *>(GetDataTypesForm()->CurrentTab());
    ASSERT_NE(vector, nullptr);
    TypeInto(vector->edtName, QStringLiteral("TVector"));
    vector->FKindButtons->button(dtArray)->click();
    vector->AddElement();
    vector->GetFirstField()->cbType->setCurrentIndex(
        vector->GetFirstField()->cbType->findText(QStringLiteral("real")));
    TypeInto(vector->GetFirstField()->edtSize, QStringLiteral("[5]"));
    // Has to come before the declarations below, since DeclareVar picks TVector from the list of
    // types.
    GetDataTypesForm()->FormDeactivate();
    DeclareVar(FVars, QStringLiteral("v"), QStringLiteral("TVector"));
    DeclareVar(FVars, QStringLiteral("i"), QStringLiteral("integer"));
    DeclareVar(FVars, QStringLiteral("r"), QStringLiteral("real"));

    // The statements cover a plain variable, an element as the target and elements inside an
    // expression. The last two need the element type of TVector, which is real.
    for (const char *text : {"i := 1", "v[i] := r * 2", "r := v[1] + v[2]"}) {
        TStatement *edit = TypeInstruction(FMain, QString::fromLatin1(text));
        EXPECT_TRUE(IsValid(edit)) << edit->toolTip().toStdString();
    }
    // An element of v is real and i is an integer, so the message shows that the checker took the
    // type of the element and not that of the whole array.
    TStatement *bad = TypeInstruction(FMain, QStringLiteral("i := v[1]"));
    EXPECT_EQ(bad->toolTip(),
              QStringLiteral("i := v[1]\nERROR: Incompatible types: integer and real"));
}

// The checker keeps the variable list's types between checks; a type added after a check is
// known to the next one.
TEST_F(ProjectValidationTest, ATypeAddedAfterACheckIsKnownToTheNext)
{
    DeclareVar(FVars, QStringLiteral("r"), QStringLiteral("real"));
    // This check has to run before TPoint exists. Otherwise no types would have been kept yet, and
    // the test would pass even if the kept ones were never renewed.
    EXPECT_TRUE(IsValid(TypeInstruction(FMain, QStringLiteral("r := 1"))));

    GetDataTypesForm()->miAdd->trigger();
    auto *point = qobject_cast<TUserDataType *>(GetDataTypesForm()->CurrentTab());
    ASSERT_NE(point, nullptr);
    TypeInto(point->edtName, QStringLiteral("TPoint"));
    point->FKindButtons->button(dtRecord)->click();
    point->AddElement();
    TypeInto(point->GetFirstField()->edtName, QStringLiteral("x"));
    point->GetFirstField()->cbType->setCurrentIndex(
        point->GetFirstField()->cbType->findText(QStringLiteral("integer")));
    GetDataTypesForm()->FormDeactivate();
    DeclareVar(FVars, QStringLiteral("pt"), QStringLiteral("TPoint"));

    // The field x is an integer, so it takes 2 but refuses the real r. The refusal shows that the
    // field's type is known and not just its name.
    EXPECT_TRUE(IsValid(TypeInstruction(FMain, QStringLiteral("pt.x := 2"))));
    EXPECT_EQ(TypeInstruction(FMain, QStringLiteral("pt.x := r"))->toolTip(),
              QStringLiteral("pt.x := r\nERROR: Incompatible types: integer and real"));
}

TEST_F(ProjectValidationTest, RandomCallStartsTheProgramWithRandomize)
{
    DeclareVar(FVars, QStringLiteral("x"), QStringLiteral("integer"));
    TStatement *edit = TypeInstruction(FMain, QStringLiteral("x := random(6)"));
    ASSERT_TRUE(IsValid(edit)) << edit->toolTip().toStdString();
    // Generates the whole program anew on each call, so the second look reflects the changed
    // statement. The lines are trimmed because their indentation does not matter here.
    const auto program = [] {
        QStringList texts;
        for (const TOutputLine &line : TInfra::GenerateProgram())
            texts << line.Text.trimmed();
        return texts;
    };
    EXPECT_TRUE(program().contains(QStringLiteral("Randomize;")));

    // Replaces the only call of random in the project. The Randomize line has to go with it, as it
    // depends on the statements as they stand now.
    TypeInto(edit, QStringLiteral("x := 6"));
    EXPECT_FALSE(program().contains(QStringLiteral("Randomize;")));
}

// A language without a statement parser: statements are not checked, sizes still are.
class OtherLanguageValidationTest : public ProjectValidationTest
{
protected:
    QString LangName() const override { return QStringLiteral("ANSI C"); }
};

// The name undeclared is never declared, yet its statement passes, because no parser looks at it.
// The size check works without that parser: the constant N is accepted and the variable x is
// refused, just as in Pascal.
TEST_F(OtherLanguageValidationTest, StatementsPassAndSizesAreStillChecked)
{
    TStatement *edit = TypeInstruction(FMain, QStringLiteral("undeclared = 1;"));
    EXPECT_TRUE(IsValid(edit)) << edit->toolTip().toStdString();

    DeclareConst(QStringLiteral("N"), QStringLiteral("10"));
    DeclareVar(FVars, QStringLiteral("x"), QStringLiteral("int"));
    FVars->edtSize->setText(QStringLiteral("[N]"));
    EXPECT_TRUE(FVars->edtSize->ParseSize());
    FVars->edtSize->setText(QStringLiteral("[x]"));
    EXPECT_FALSE(FVars->edtSize->ParseSize());
}

} // namespace
