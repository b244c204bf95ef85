/*
 * Checks the Pascal generator against the shipped Pascal definition, on a project with a main
 * flowchart. Some tests call single hooks of the language and compare the lines they add; others
 * run TInfra::GenerateProgram and look at the finished text, where Pascal hooks and template
 * sections come together. Much turns on whether a main block exists: with one the result is a
 * program, and after MakeUnit it is a unit with an interface and an implementation.
 */
#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "codegen/Pascal_Generator.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareList.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// A project in the shipped Pascal definition.
class PascalGeneratorTest : public FlowchartFixture
{
protected:
    // Points at the definitions in the source tree instead of a test folder, so an edit to the
    // shipped Pascal file can change what these tests see.
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
    QString SettingsLines() const override
    {
        return QStringLiteral("CurrentLanguageName=Pascal\n");
    }
    void SetUp() override
    {
        // The base class has to run first, since it provides the registry and the project used
        // below. A failed ASSERT in SetUp keeps the test body from running, so tests may use FLang
        // and FVars without null checks.
        FlowchartFixture::SetUp();
        FLang = GInfra->CurrentLang();
        ASSERT_EQ(FLang->Name(), QStringLiteral("Pascal"));
        FProject->Name = QStringLiteral("demo");
        FVars = FProject->GlobalVars();
        ASSERT_NE(FVars, nullptr);
    }
    // Fills the list's edit fields and then adds the row from them, the way the form does. A type
    // missing from the combo box gives index -1, which leaves nothing selected. The ASSERT leaves
    // only this helper, so the calling test goes on after a failure.
    void DeclareVar(TVarDeclareList *AList, const QString &AName, const QString &AType,
                    const QString &ASize = QStringLiteral("1"), const QString &AInit = {})
    {
        AList->edtName->setText(AName);
        AList->cbType->setCurrentIndex(AList->cbType->findText(AType));
        AList->edtSize->setText(ASize);
        AList->edtInit->setText(AInit);
        ASSERT_TRUE(AList->AddItem()) << AName.toStdString();
    }
    // Keeps only the text of each line; tests that care which object a line belongs to read Obj
    // from the original list.
    static QStringList Texts(const TOutputLines &ALines)
    {
        QStringList texts;
        for (const TOutputLine &line : ALines)
            texts << line.Text;
        return texts;
    }
    // Calls the hook straight into a fresh list, so the result holds nothing but the variable
    // section. AList may be null.
    QStringList VarSection(TVarDeclareList *AList)
    {
        TOutputLines lines;
        FLang->Hooks.VarSectionGenerator(lines, AList);
        return Texts(lines);
    }
    // The main flowchart is dropped from the project: what is left is a unit.
    void MakeUnit()
    {
        // The main function is made inactive, not deleted. GetMainBlock then returns null, which
        // is what the header and section hooks react to.
        for (TUserFunction *function : FProject->GetUserFunctions()) {
            if (function->IsMain())
                function->SetActive(false);
        }
        ASSERT_EQ(FProject->GetMainBlock(), nullptr);
    }

    // Both pointers are borrowed, from the registry and the project, and are not freed here.
    TLangDefinition *FLang = nullptr;
    TVarDeclareList *FVars = nullptr;
};

TEST_F(PascalGeneratorTest, HooksOfItsPartAreFilled)
{
    // Only whether a slot is filled is tested. An empty one matters as much as a full one, because
    // CurrentHook falls back to the template language for it; filling it would hide the template's
    // generator.
    const TLangHooks &hooks = FLang->Hooks;
    EXPECT_TRUE(hooks.BeforeProgramGenerator);
    EXPECT_TRUE(hooks.ProgramHeaderSectionGenerator);
    EXPECT_TRUE(hooks.VarSectionGenerator);
    EXPECT_TRUE(hooks.MainFunctionSectionGenerator);
    EXPECT_TRUE(hooks.GetConstantType);
    EXPECT_TRUE(hooks.SkipFuncBodyGen);
    // The library and function sections are the template's, read for the units they call.
    EXPECT_TRUE(hooks.LibSectionGenerator);
    EXPECT_TRUE(hooks.UserFunctionsSectionGenerator);
    // Constants, data types and single functions stay with the template generator.
    EXPECT_FALSE(hooks.ConstSectionGenerator);
    EXPECT_FALSE(hooks.UserFunctionGenerator);
}

TEST_F(PascalGeneratorTest, HeaderStartsAProgramOrAUnit)
{
    TOutputLines lines;
    FLang->Hooks.ProgramHeaderSectionGenerator(lines);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().Text, QStringLiteral("program demo;"));
    EXPECT_EQ(lines.first().Text, QStringLiteral("// Program: demo"));

    MakeUnit();
    // A space cannot stand in a Pascal identifier, so it becomes an underscore in the unit name.
    // The last three lines are compared, which leaves the comment lines above them open.
    FProject->Name = QStringLiteral("my prog");
    lines.clear();
    FLang->Hooks.ProgramHeaderSectionGenerator(lines);
    const QStringList texts = Texts(lines);
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.mid(texts.size() - 3), (QStringList{QStringLiteral("unit my_prog;"), QString(),
                                                        QStringLiteral("interface")}));

    // Without a project name the unit still needs an identifier, and "untitled" takes its place.
    FProject->Name.clear();
    lines.clear();
    FLang->Hooks.ProgramHeaderSectionGenerator(lines);
    EXPECT_TRUE(Texts(lines).contains(QStringLiteral("unit untitled;")));
}

TEST_F(PascalGeneratorTest, VariablesAreGroupedByTypeWithSpecialOnesFirst)
{
    // The rows are mixed on purpose: a, x, b, c, t, d. Within a type, variables with an initial
    // value or an array size get lines of their own, and the plain ones share a line afterwards.
    // So c and d come before "a, b", and t comes after d although it was declared earlier, because
    // real follows integer.
    DeclareVar(FVars, QStringLiteral("a"), QStringLiteral("integer"));
    DeclareVar(FVars, QStringLiteral("x"), QStringLiteral("real"));
    DeclareVar(FVars, QStringLiteral("b"), QStringLiteral("integer"));
    DeclareVar(FVars, QStringLiteral("c"), QStringLiteral("integer"), QStringLiteral("1"),
               QStringLiteral("3"));
    // Each bracket becomes one dimension counted from 1, so [10][20] turns into 1..10, 1..20.
    // Empty brackets, as for d below, give an open array without bounds.
    DeclareVar(FVars, QStringLiteral("t"), QStringLiteral("real"), QStringLiteral("[10][20]"));
    DeclareVar(FVars, QStringLiteral("d"), QStringLiteral("integer"), QStringLiteral("[]"));
    // Types follow the order of the type list: integer before real.
    EXPECT_EQ(
        VarSection(FVars),
        (QStringList{QStringLiteral("var"), QStringLiteral("  c: integer = 3;"),
                     QStringLiteral("  d: array of integer;"), QStringLiteral("  a, b: integer;"),
                     QStringLiteral("  t: array[1..10, 1..20] of real;"),
                     QStringLiteral("  x: real;")}));
    TOutputLines lines;
    FLang->Hooks.VarSectionGenerator(lines, FVars);
    // The "var" keyword belongs to no object, while each declaration line carries the list it came
    // from.
    EXPECT_EQ(lines[0].Obj, nullptr);
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].Obj, FVars);
}

TEST_F(PascalGeneratorTest, VariablesThatCannotBeDeclaredAreLeftOut)
{
    DeclareVar(FVars, QStringLiteral("a"), QStringLiteral("integer"));
    DeclareVar(FVars, QStringLiteral("e"), QStringLiteral("integer"));
    // Rows count from 0, so this marks e as external; it is declared elsewhere and must not appear
    // in the section.
    FVars->SetExternalState(1, cbChecked);
    // Rows as a file may bring them: a type the project lacks, a size that is not one.
    const int row = FVars->ItemCount();
    // Both rows go in with valid values and are spoiled afterwards in the grid, which gets round
    // the checks in AddItem. The row number was taken before adding, so it belongs to g and the
    // next one to h. Column 1 holds the type and column 2 the size.
    DeclareVar(FVars, QStringLiteral("g"), QStringLiteral("integer"));
    DeclareVar(FVars, QStringLiteral("h"), QStringLiteral("integer"));
    FVars->sgList->item(row, 1)->setText(QStringLiteral("TMissing"));
    FVars->sgList->item(row + 1, 2)->setText(QStringLiteral("[0"));
    EXPECT_EQ(VarSection(FVars),
              (QStringList{QStringLiteral("var"), QStringLiteral("  a: integer;")}));

    // Now a is external as well and nothing is left to declare, so the "var" line has to go too;
    // Pascal does not accept an empty section.
    FVars->SetExternalState(0, cbChecked);
    EXPECT_TRUE(VarSection(FVars).isEmpty());
    EXPECT_TRUE(VarSection(nullptr).isEmpty());
}

TEST_F(PascalGeneratorTest, ConstantsAreTypedByTheirLiteral)
{
    // The output argument starts with a leftover text, so the check shows that the hook clears it
    // instead of leaving it alone.
    const auto typeOf = [this](const QString &AValue) {
        QString generic = QStringLiteral("stale");
        const int type = FLang->Hooks.GetConstantType(AValue, generic);
        EXPECT_TRUE(generic.isEmpty());
        return type;
    };
    // A type number is the position in the language's own list. Looking it up by name keeps the
    // table below independent of the order in the definition file.
    const auto id = [this](const char *AName) {
        for (size_t i = 0; i < FLang->NativeDataTypes.size(); ++i) {
            if (FLang->NativeDataTypes[i].Name == QLatin1String(AName))
                return static_cast<int>(i);
        }
        return -2;
    };
    // The length between the quotes decides: 'a' is a char, while 'ab' and '' are strings. A lone
    // quote, a bare word and a decimal comma get no type and give -2. NIL gives 99 in either case,
    // a value that is not looked up in the list.
    const struct
    {
        const char *Value;
        int Type;
    } cases[] = {{"", -2},
                 {"5", id("integer")},
                 {"$1F", id("integer")},
                 {"1.5", id("real")},
                 {"1e3", id("real")},
                 {"TRUE", id("boolean")},
                 {"'a'", id("char")},
                 {"'ab'", id("string")},
                 {"''", id("string")},
                 {"'", -2},
                 {"NIL", 99},
                 {"nil", 99},
                 {"abc", -2},
                 {"1,5", -2}};
    for (const auto &testCase : cases)
        EXPECT_EQ(typeOf(QString::fromLatin1(testCase.Value)), testCase.Type) << testCase.Value;
}

TEST_F(PascalGeneratorTest, PointerTypesStartWithACaret)
{
    EXPECT_TRUE(FLang->Hooks.IsPointerType(QStringLiteral("^integer")));
    // A caret with no type name after it does not count as a pointer.
    EXPECT_FALSE(FLang->Hooks.IsPointerType(QStringLiteral("^")));
    EXPECT_FALSE(FLang->Hooks.IsPointerType(QStringLiteral("integer")));
    EXPECT_EQ(FLang->Hooks.GetOriginalType(QStringLiteral("^TPoint")), QStringLiteral("TPoint"));
    // A type without a caret comes back unchanged, so callers need not test for a pointer first.
    EXPECT_EQ(FLang->Hooks.GetOriginalType(QStringLiteral("real")), QStringLiteral("real"));
}

TEST_F(PascalGeneratorTest, RandomCallsStartTheMainProgramWithRandomize)
{
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("x := random(6)"));
    TOutputLines main;
    // The order matters: the flag is set after this hook because a generation begins by dropping
    // what an earlier one noted, as the second half of the test shows.
    FLang->Hooks.BeforeProgramGenerator();
    // What the statement checker does when it meets the call.
    PascalGenerator::SetRandomUsed(true);
    // Depth 1 indents "begin" by two spaces and the statements by four. In the whole program
    // below, the main part starts at depth 0, so the same kind of statement has two.
    FLang->Hooks.MainFunctionSectionGenerator(main, 1);
    ASSERT_GE(main.size(), 3);
    EXPECT_EQ(main[0].Text, QStringLiteral("  begin"));
    EXPECT_EQ(main[1].Text, QStringLiteral("    Randomize;"));
    // No block of the flowchart stands for this line, so it is tied to the main block.
    EXPECT_EQ(main[1].Obj, FMain);
    EXPECT_EQ(main[2].Text, QStringLiteral("    x := random(6);"));

    // A note left from an earlier generation does not count.
    block->Statement()->setText(QStringLiteral("x := 6"));
    // The flag is still set from above, but no statement calls random any more. The generation has
    // to work it out afresh and end with the flag off.
    const QStringList program = Texts(TInfra::GenerateProgram());
    EXPECT_FALSE(PascalGenerator::IsRandomUsed());
    EXPECT_FALSE(program.contains(QStringLiteral("  Randomize;")));
    EXPECT_TRUE(program.contains(QStringLiteral("  x := 6;")));
}

// A call of a routine of the math unit names the unit, with every check switched off; a name
// in a string or a comment, or a user function named like the routine, does not.
TEST_F(PascalGeneratorTest, CallsOfUnitRoutinesNameTheirUnit)
{
    // Generates the whole program and keeps the lines containing "uses", so an empty list means
    // that there is no such clause.
    const auto usesLines = [this] {
        return Texts(TInfra::GenerateProgram()).filter(QStringLiteral("uses"));
    };
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("x := 'floor(2)' { power(2, 3) }"));
    EXPECT_EQ(usesLines(), QStringList());

    // Two routines of one unit give a single clause, and Floor is recognised although it is
    // spelled with a capital.
    block->Statement()->setText(QStringLiteral("x := Floor(2.5) + power(2, 3)"));
    EXPECT_EQ(usesLines(), QStringList{QStringLiteral("uses math;")});

    TUserFunction *function = GetFunctionsForm()->AddUserFunction(QPoint(300, 20));
    ASSERT_NE(function, nullptr);
    // Pascal ignores case, so the user's Power hides the unit's power, and the call below no
    // longer needs the unit.
    function->Header()->edtName->setText(QStringLiteral("Power"));
    EXPECT_FALSE(function->Header()->IsRed());
    block->Statement()->setText(QStringLiteral("x := power(2, 3)"));
    EXPECT_EQ(usesLines(), QStringList());

    // In a function body of a unit too.
    TBlock *inFunction = Insert(function->Body()->Branch, blInstr);
    // MakeUnit removes the main flowchart with its own statement, so ceil in the function body is
    // the only call left that can name the unit.
    inFunction->Statement()->setText(QStringLiteral("x := ceil(2.5)"));
    MakeUnit();
    EXPECT_EQ(usesLines(), QStringList{QStringLiteral("uses math;")});
}

TEST_F(PascalGeneratorTest, ProjectWithoutMainProgramIsAUnit)
{
    TUserFunction *function = GetFunctionsForm()->AddUserFunction(QPoint(300, 20));
    ASSERT_NE(function, nullptr);
    function->Header()->edtName->setText(QStringLiteral("Twice"));
    function->Header()->cbType->setCurrentIndex(
        function->Header()->cbType->findText(QStringLiteral("integer")));
    TBlock *block = Insert(function->Body()->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("Result := 2"));
    MakeUnit();
    // Without a main program the hook asks for headers without bodies, which is what the interface
    // part needs.
    EXPECT_TRUE(FLang->Hooks.SkipFuncBodyGen());

    const QStringList program = Texts(TInfra::GenerateProgram());
    const qsizetype unit = program.indexOf(QStringLiteral("unit demo;"));
    const qsizetype interface = program.indexOf(QStringLiteral("interface"));
    const qsizetype implementation = program.indexOf(QStringLiteral("implementation"));
    const QString header = QStringLiteral("function Twice: integer;");
    const qsizetype firstHeader = program.indexOf(header);
    // The same header is expected twice, so the second search starts one line after the first hit.
    const qsizetype secondHeader = program.indexOf(header, firstHeader + 1);
    // Only this position needs its own check against -1. The comparisons below form a rising chain
    // from it, so a missing interface, header or implementation line, being -1, breaks one of
    // them.
    ASSERT_GE(unit, 0) << program.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(interface, unit + 2);
    // The interface holds the header only; the body follows the implementation line.
    EXPECT_LT(interface, firstHeader);
    EXPECT_LT(firstHeader, implementation);
    EXPECT_LT(implementation, secondHeader);
    // The body sits two lines below the second header, with one line between them. The count after
    // this makes sure that it was not also written under the first header.
    EXPECT_EQ(program.indexOf(QStringLiteral("  Result := 2;")), secondHeader + 2);
    EXPECT_EQ(program.count(QStringLiteral("  Result := 2;")), 1);
    EXPECT_EQ(program.last(), QString());
    EXPECT_EQ(program[program.size() - 2], QStringLiteral("end."));
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
}

} // namespace
