/*
 * Checks the C code made through the hooks of the shipped "ANSI C" definition: include lines, the
 * main function, the types of constants and pointer types. The fixture selects that language
 * through the settings and keeps it in FLang. Some tests call a single hook and look at its lines
 * or result; others generate the whole program to see where the include lines land beside those of
 * the template. Functions and statements are entered through the same form and blocks that make up
 * the flowchart.
 */
#include "support/FlowchartFixture.h"

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"

#include <QLineEdit>

namespace {

// A project in the shipped "ANSI C" definition.
class CGeneratorTest : public FlowchartFixture
{
protected:
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
    QString SettingsLines() const override
    {
        return QStringLiteral("CurrentLanguageName=ANSI C\n");
    }
    // The base class comes first, since GInfra and FProject are used right after it. If another
    // language is current, the failed ASSERT makes GoogleTest skip the test body, so no hook of
    // the wrong language is called.
    void SetUp() override
    {
        FlowchartFixture::SetUp();
        FLang = GInfra->CurrentLang();
        ASSERT_EQ(FLang->Name(), QStringLiteral("ANSI C"));
        FProject->Name = QStringLiteral("demo");
    }
    // Fills in the header fields of a new function. The text in edtLibrary is what
    // LibSectionGenerator turns into an include line.
    TUserFunction *AddFunction(const QString &AName, const QString &ALibrary)
    {
        TUserFunction *function = GetFunctionsForm()->AddUserFunction(QPoint(300, 20));
        function->Header()->edtName->setText(AName);
        function->Header()->edtLibrary->setText(ALibrary);
        return function;
    }
    // Drops the Obj of each line; tests that care about the link to a block or to the library
    // object read the lines themselves.
    static QStringList Texts(const TOutputLines &ALines)
    {
        QStringList texts;
        for (const TOutputLine &line : ALines)
            texts << line.Text;
        return texts;
    }

    TLangDefinition *FLang = nullptr;
};

TEST_F(CGeneratorTest, HooksOfItsPartAreFilled)
{
    const TLangHooks &hooks = FLang->Hooks;
    EXPECT_TRUE(hooks.LibSectionGenerator);
    EXPECT_TRUE(hooks.MainFunctionSectionGenerator);
    EXPECT_TRUE(hooks.GetConstantType);
    EXPECT_TRUE(hooks.IsPointerType);
    EXPECT_TRUE(hooks.GetOriginalType);
    // An ASSERT, unlike its neighbours, because the next line calls the hook and must not do so
    // when it is empty.
    ASSERT_TRUE(hooks.SkipFuncBodyGen);
    EXPECT_FALSE(hooks.SkipFuncBodyGen());
    EXPECT_FALSE(hooks.VarSectionGenerator);
    EXPECT_FALSE(hooks.ProgramHeaderSectionGenerator);
}

TEST_F(CGeneratorTest, LibrariesBecomeIncludeLines)
{
    // A bare name gets .h and angle brackets, and a name that already ends in .h is not given
    // another. Quotes are kept, with .h put inside them: "local" becomes "local.h" only if the
    // extension is added, which the expected list does not do. The second math adds no line, and
    // the order is that of first use.
    AddFunction(QStringLiteral("f"), QStringLiteral("math"));
    AddFunction(QStringLiteral("g"), QStringLiteral("stdio"));
    AddFunction(QStringLiteral("h"), QStringLiteral("conio.h"));
    AddFunction(QStringLiteral("k"), QStringLiteral("\"tools.h\""));
    AddFunction(QStringLiteral("m"), QStringLiteral("\"local\""));
    AddFunction(QStringLiteral("n"), QStringLiteral("math"));
    TOutputLines lines;
    FLang->Hooks.LibSectionGenerator(lines);
    EXPECT_EQ(
        Texts(lines),
        (QStringList{QStringLiteral("#include <math.h>"), QStringLiteral("#include <stdio.h>"),
                     QStringLiteral("#include <conio.h>"), QStringLiteral("#include \"tools.h\""),
                     QStringLiteral("#include \"local\"")}));
    // Include lines belong to the shared library object and not to a function: math, for one, is
    // asked for by both f and n.
    for (const TOutputLine &line : lines)
        EXPECT_EQ(line.Obj, GetLibObject());

    // In the program they follow the includes of the program template.
    const QStringList program = Texts(TInfra::GenerateProgram());
    const qsizetype stdlib = program.indexOf(QStringLiteral("#include <stdlib.h>"));
    // indexOf gives -1 for a missing line, and stdlib + 1 would then be 0, which looks like a real
    // position.
    ASSERT_GE(stdlib, 0);
    EXPECT_EQ(program.indexOf(QStringLiteral("#include <math.h>")), stdlib + 1);
    EXPECT_EQ(FProject->LibSectionOffset, stdlib + 1);
}

// The headers of the standard routines the code calls are included without a library field
// naming them, once each: not for a name in a string or a comment.
TEST_F(CGeneratorTest, HeadersOfCalledRoutinesAreIncluded)
{
    // Only sqrt and puts are calls here. If the search went into the string, strcpy would bring in
    // string.h, and toupper in the comment would bring in ctype.h.
    Insert(FMain->Branch, blInstr)
        ->Statement()
        ->setText(QStringLiteral("r = sqrt(x); puts(\"strcpy(x)\") /* toupper(c) */"));
    const QStringList program = Texts(TInfra::GenerateProgram());
    const qsizetype stdlib = program.indexOf(QStringLiteral("#include <stdlib.h>"));
    ASSERT_GE(stdlib, 0);
    EXPECT_EQ(program.indexOf(QStringLiteral("#include <math.h>")), stdlib + 1);
    EXPECT_EQ(program.indexOf(QStringLiteral("#include <string.h>")), -1)
        << program.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(program.indexOf(QStringLiteral("#include <ctype.h>")), -1);
    EXPECT_EQ(program.count(QStringLiteral("#include <math.h>")), 1);
    // puts is stdio's, which the program template includes already.
    EXPECT_EQ(program.count(QStringLiteral("#include <stdio.h>")), 1);
}

TEST_F(CGeneratorTest, MainSectionHoldsOnlyTheMainFlowchart)
{
    // The function f is there to show that its y = 2 stays out of the main section. The statement
    // is entered without a semicolon; the generator adds it, along with the indent and the return.
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("x = 1"));
    TUserFunction *function = AddFunction(QStringLiteral("f"), QString());
    Insert(function->Body()->Branch, blInstr)->Statement()->setText(QStringLiteral("y = 2"));
    TOutputLines lines;
    FLang->Hooks.MainFunctionSectionGenerator(lines, 0);
    EXPECT_EQ(Texts(lines), (QStringList{QStringLiteral("int main(void)"), QStringLiteral("{"),
                                         QStringLiteral("  x = 1;"), QStringLiteral("  return 0;"),
                                         QStringLiteral("}")}));
    // The line carries the block it came from, so generated code can be led back to the flowchart.
    EXPECT_EQ(lines[2].Obj, block);

    // With the main function inactive the section is empty, without even the braces. The lines are
    // cleared first so that those of the first call cannot be mistaken for new ones.
    for (TUserFunction *candidate : FProject->GetUserFunctions()) {
        if (candidate->IsMain())
            candidate->SetActive(false);
    }
    lines.clear();
    FLang->Hooks.MainFunctionSectionGenerator(lines, 0);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(CGeneratorTest, ConstantsAreTypedByTheirLiteral)
{
    // A type's number is its index in NativeDataTypes, so it is looked up by name and the table
    // does not depend on the order in the definition.
    const auto id = [this](const char *AName) {
        for (size_t i = 0; i < FLang->NativeDataTypes.size(); ++i) {
            if (FLang->NativeDataTypes[i].Name == QLatin1String(AName))
                return static_cast<int>(i);
        }
        return -2;
    };
    // A hexadecimal number is an int, while a point or an exponent makes a float. Character quotes
    // must hold one character, so 'ab' gets -2 like the lone quote and the plain name x. NULL is
    // recognised only in capitals.
    const struct
    {
        const char *Value;
        int Type;
    } cases[] = {{"", -2},
                 {"42", id("int")},
                 {"0x1f", id("int")},
                 {"2.5", id("float")},
                 {"-1e-3", id("float")},
                 {"\"abc\"", id("char*")},
                 {"\"\"", id("char*")},
                 {"\"", -2},
                 {"'a'", id("char")},
                 {"'ab'", -2},
                 {"NULL", 99},
                 {"null", -2},
                 {"x", -2}};
    for (const auto &testCase : cases) {
        // Starts with a leftover text so that the check below proves the hook empties it, also for
        // values that get no type.
        QString generic = QStringLiteral("stale");
        EXPECT_EQ(FLang->Hooks.GetConstantType(QString::fromLatin1(testCase.Value), generic),
                  testCase.Type)
            << testCase.Value;
        EXPECT_TRUE(generic.isEmpty());
    }
}

TEST_F(CGeneratorTest, PointerTypesEndWithAStar)
{
    // One star is taken off at a time, so int** leads to int* and not to int. A star with no type
    // before it is no pointer type, and a type without a star comes back unchanged.
    EXPECT_TRUE(FLang->Hooks.IsPointerType(QStringLiteral("int**")));
    EXPECT_EQ(FLang->Hooks.GetOriginalType(QStringLiteral("int**")), QStringLiteral("int*"));
    EXPECT_FALSE(FLang->Hooks.IsPointerType(QStringLiteral("*")));
    EXPECT_FALSE(FLang->Hooks.IsPointerType(QStringLiteral("int")));
    EXPECT_EQ(FLang->Hooks.GetOriginalType(QStringLiteral("int")), QStringLiteral("int"));
}

} // namespace
