/*
 * Checks the generator that writes a flowchart project as TI-Basic text, first section by section
 * and then as a whole program. The section tests set up names, variables, functions and
 * statements, call one static generator function with a list of output lines, and compare the text
 * of the lines and, in several cases, the object a line points back to. The last two tests go
 * through TInfra::GenerateProgram, which puts the sections together for the current language. That
 * language is chosen by the fixture's settings text, so it must be in place before a test body
 * runs.
 */
#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "lang/LangDefinition.h"
#include "codegen/TiBasic68k_Generator.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareList.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A project in the shipped "TIBASIC" language.
class TiBasicGeneratorTest : public FlowchartFixture
{
protected:
    QString DefinitionsDir() const override
    {
        // The definitions come from the source tree and not from a copy made for the test, so an
        // edit to the shipped language file can change these results.
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
    QString SettingsLines() const override
    {
        return QStringLiteral("CurrentLanguageName=TIBASIC\n");
    }
    void SetUp() override
    {
        // The base set-up has to come first, because the current language is taken from GInfra
        // right after it.
        FlowchartFixture::SetUp();
        FLang = GInfra->CurrentLang();
        // Stops here if another language was selected. A fatal failure in SetUp keeps the test
        // body from running, so no test compares the output of a wrong language.
        ASSERT_EQ(FLang->Name(), QStringLiteral("TIBASIC"));
    }

    // Drops the object of each line, so that texts can be compared as one list and the objects
    // apart from them.
    static QStringList Texts(const TOutputLines &ALines)
    {
        QStringList texts;
        for (const TOutputLine &line : ALines)
            texts << line.Text;
        return texts;
    }
    // Takes the indent from the settings, so the expected lines hold for whatever indent is
    // configured.
    static QString Indent(int ADepth) { return GSettings->IndentString(ADepth); }

    // Goes through the name field of the list, from which AddItem takes the name. The ASSERT
    // leaves this helper and not the calling test, which goes on after a failure.
    void AddVariable(TVarDeclareList *AList, const QString &AName)
    {
        AList->edtName->setText(AName);
        ASSERT_TRUE(AList->AddItem()) << AName.toStdString();
    }
    // Builds the function through the controls of its header, as a user would. The caller may
    // delete the returned function, as the test of both kinds does between its cases.
    TUserFunction *AddFunction(const QString &AName, const QStringList &AParameters,
                               bool AReturnsValue)
    {
        TUserFunction *function = GetFunctionsForm()->AddUserFunction(QPoint(300, 20));
        TUserFunctionHeader *header = function->Header();
        header->edtName->setText(AName);
        for (const QString &parameter : AParameters) {
            header->btnAddElement->click();
            // Relies on the click having appended exactly one parameter, so that the last one is
            // the new one.
            header->GetParameters().last()->edtName->setText(parameter);
        }
        // Index 0 stands for no return value and gives a Prgm block; index 1 is a return type and
        // gives a Func block.
        header->cbType->setCurrentIndex(AReturnsValue ? 1 : 0);
        return function;
    }
    // Adds an instruction block to the first level of a body. The tests leave out AAfter for the
    // first statement of a body and pass the block before it for the next one, which fixes the
    // order of the generated lines.
    TBlock *Statement(TMainBlock *ABody, const QString &AText, TBlock *AAfter = nullptr)
    {
        TBlock *block = Insert(ABody->Branch, blInstr, AAfter);
        block->Statement()->setText(AText);
        return block;
    }

    TLangDefinition *FLang = nullptr;
};

TEST_F(TiBasicGeneratorTest, AttachFillsTheProgramBlockSlotsOnly)
{
    // The empty slots count as much as the filled ones. With no ProgramGenerator, for example, the
    // whole program is still put together from its sections, as the GenerateProgram tests below
    // show.
    const TLangHooks &hooks = FLang->Hooks;
    EXPECT_TRUE(hooks.ProgramHeaderSectionGenerator);
    EXPECT_TRUE(hooks.VarSectionGenerator);
    EXPECT_TRUE(hooks.UserFunctionGenerator);
    EXPECT_TRUE(hooks.UserFunctionsSectionGenerator);
    EXPECT_TRUE(hooks.MainFunctionSectionGenerator);
    EXPECT_FALSE(hooks.ProgramGenerator);
    EXPECT_FALSE(hooks.ConstSectionGenerator);
    EXPECT_FALSE(hooks.LibSectionGenerator);
    EXPECT_FALSE(hooks.SetHLighterAttrs);
    EXPECT_FALSE(hooks.GetConstantType);
    EXPECT_FALSE(hooks.SkipFuncBodyGen);
    EXPECT_FALSE(hooks.Parse);
}

TEST_F(TiBasicGeneratorTest, HeaderNamesTheProgram)
{
    const struct
    {
        const char *Name;
        QStringList Lines;
    } cases[] = {{"area", {QStringLiteral("area()"), QStringLiteral("Prgm")}},
                 // A project never saved is still a program with a name.
                 {"", {QStringLiteral("untitled()"), QStringLiteral("Prgm")}}};
    for (const auto &testCase : cases) {
        FProject->Name = QString::fromLatin1(testCase.Name);
        TOutputLines lines;
        TiBasicGenerator::ProgramHeaderSectionGenerator(lines);
        EXPECT_EQ(Texts(lines), testCase.Lines) << testCase.Name;
        // The Prgm line leads back to the main block, while the line with the name belongs to no
        // object.
        EXPECT_EQ(lines.last().Obj, FMain);
        EXPECT_EQ(lines.first().Obj, nullptr);
    }
}

TEST_F(TiBasicGeneratorTest, LocalLineListsEveryVariableExternalOnesToo)
{
    TVarDeclareList *vars = FProject->GlobalVars();
    TOutputLines lines;
    // A missing list and an empty one both give no line at all, not a bare "Local". The same
    // output list is used again below, so the one line expected there also shows that nothing was
    // left over.
    TiBasicGenerator::VarSectionGenerator(lines, nullptr);
    TiBasicGenerator::VarSectionGenerator(lines, vars);
    EXPECT_TRUE(lines.isEmpty());

    AddVariable(vars, QStringLiteral("r"));
    AddVariable(vars, QStringLiteral("h"));
    // Being external does not take a variable off the line: both names are still expected, joined
    // by a comma and a blank.
    vars->SetExternalState(1, cbChecked);
    TiBasicGenerator::VarSectionGenerator(lines, vars);
    EXPECT_EQ(Texts(lines), QStringList{QStringLiteral("Local r, h")});
    EXPECT_EQ(lines.first().Obj, vars);
}

TEST_F(TiBasicGeneratorTest, FunctionIsADefineBlockOfItsKind)
{
    const struct
    {
        bool ReturnsValue;
        const char *Define;
        const char *End;
    } cases[] = {{true, "Define sq(x)=Func", "EndFunc"}, {false, "Define sq(x)=Prgm", "EndPrgm"}};
    // For a returning function the lines are "Define sq(x)=Func", "Local y", two body lines
    // indented by one level, "EndFunc" and an empty line that sets it off from what follows.
    // Without a return value just the first and the fifth line change.
    for (const auto &testCase : cases) {
        TUserFunction *function =
            AddFunction(QStringLiteral("sq"), {QStringLiteral("x")}, testCase.ReturnsValue);
        AddVariable(function->Header()->LocalVars(), QStringLiteral("y"));
        TBlock *first = Statement(function->Body(), QStringLiteral("x*x→y"));
        Statement(function->Body(), QStringLiteral("Return y"), first);
        TOutputLines lines;
        TiBasicGenerator::UserFunctionGenerator(lines, function, true);
        EXPECT_EQ(Texts(lines),
                  (QStringList{QString::fromUtf8(testCase.Define), QStringLiteral("Local y"),
                               Indent(1) + QStringLiteral("x*x→y"),
                               Indent(1) + QStringLiteral("Return y"),
                               QString::fromLatin1(testCase.End), QString()}));
        ASSERT_EQ(lines.size(), 6);
        // The opening and closing lines point to the header, the Local line to the variable list,
        // a statement to its own block, and the empty line to nothing.
        EXPECT_EQ(lines[0].Obj, function->Header());
        EXPECT_EQ(lines[1].Obj, function->Header()->LocalVars());
        EXPECT_EQ(lines[2].Obj, first);
        EXPECT_EQ(lines[4].Obj, function->Header());
        EXPECT_EQ(lines[5].Obj, nullptr);
        // Removes the function so that the next case adds its own "sq" to a project that no longer
        // holds this one.
        delete function;
    }
}

TEST_F(TiBasicGeneratorTest, ParametersAreJoinedWithoutBlanks)
{
    TUserFunction *function =
        AddFunction(QStringLiteral("area"), {QStringLiteral("a"), QStringLiteral("b")}, true);
    TOutputLines lines;
    TiBasicGenerator::UserFunctionGenerator(lines, function, false);
    // Fatal, because first() may not be called on an empty list.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().Text, QStringLiteral("Define area(a,b)=Func"));
}

TEST_F(TiBasicGeneratorTest, FunctionWithoutBodyGivesItsDescriptionAndTheDefineBlock)
{
    auto *header = new TUserFunctionHeader(GetFunctionsForm());
    // Built by hand with a null body, which AddFunction cannot give. The generator has to manage
    // without a block to take statements from.
    auto *function = new TUserFunction(header, nullptr);
    header->edtName->setText(QStringLiteral("later"));
    // The description is split at its line break and put above the Define line just as written:
    // the comment mark is part of the text and is not added by the generator.
    header->memDesc->setPlainText(QStringLiteral("©first\n©second"));
    header->chkInclDescCode->setChecked(true);
    TOutputLines lines;
    TiBasicGenerator::UserFunctionGenerator(lines, function, false);
    EXPECT_EQ(Texts(lines), (QStringList{QStringLiteral("©first"), QStringLiteral("©second"),
                                         QStringLiteral("Define later()=Prgm"),
                                         QStringLiteral("EndPrgm"), QString()}));
}

TEST_F(TiBasicGeneratorTest, NamelessOrExternalFunctionIsLeftOut)
{
    TUserFunction *nameless = AddFunction(QString(), {}, false);
    TUserFunction *external = AddFunction(QStringLiteral("ext"), {}, false);
    external->Header()->chkExternal->setCheckState(Qt::Checked);
    TOutputLines lines;
    // Both calls append to the same list, so one check covers the function with an empty name and
    // the external one.
    TiBasicGenerator::UserFunctionGenerator(lines, nameless, false);
    TiBasicGenerator::UserFunctionGenerator(lines, external, false);
    EXPECT_TRUE(lines.isEmpty());

    // The flag belongs to the language and not to the function. It is set back before the ASSERT,
    // which would leave the test at once on failure and skip a later reset.
    FLang->CodeIncludeExternFunction = true;
    TiBasicGenerator::UserFunctionGenerator(lines, external, false);
    FLang->CodeIncludeExternFunction = false;
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().Text, QStringLiteral("Define ext()=Prgm"));
}

TEST_F(TiBasicGeneratorTest, WholeProgramTakesTheProgramBlockForm)
{
    FProject->Name = QStringLiteral("area");
    AddVariable(FProject->GlobalVars(), QStringLiteral("r"));
    TUserFunction *sq = AddFunction(QStringLiteral("sq"), {QStringLiteral("x")}, true);
    Statement(sq->Body(), QStringLiteral("Return x*x"));
    TBlock *input = Statement(FMain, QStringLiteral("Input r"));
    Statement(FMain, QStringLiteral("Disp sq(r)"), input);

    // Fixes the order of the sections: name and Prgm, variables, functions, the main statements,
    // and EndPrgm from the main function section. The empty line after EndFunc comes from the
    // function section.
    const TOutputLines lines = TInfra::GenerateProgram();
    EXPECT_EQ(
        Texts(lines),
        (QStringList{QStringLiteral("area()"), QStringLiteral("Prgm"), QStringLiteral("Local r"),
                     QStringLiteral("Define sq(x)=Func"), Indent(1) + QStringLiteral("Return x*x"),
                     QStringLiteral("EndFunc"), QString(), Indent(1) + QStringLiteral("Input r"),
                     Indent(1) + QStringLiteral("Disp sq(r)"), QStringLiteral("EndPrgm")}));
    EXPECT_EQ(lines.last().Obj, FMain);
    // Generating must not have brought up a message; the scripted dialog service would have
    // recorded it.
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
}

TEST_F(TiBasicGeneratorTest, ProgramWithoutMainFlowchartIsStillClosed)
{
    FProject->Name = QStringLiteral("lib");
    TUserFunction *sq = AddFunction(QStringLiteral("sq"), {QStringLiteral("x")}, true);
    Statement(sq->Body(), QStringLiteral("Return x*x"));
    // Switching off the function that owns the main block makes GetMainBlock return null, which
    // the next line confirms before anything is generated.
    FMain->UserFunction->SetActive(false);
    ASSERT_EQ(FProject->GetMainBlock(), nullptr);

    const TOutputLines lines = TInfra::GenerateProgram();
    EXPECT_EQ(
        Texts(lines),
        (QStringList{QStringLiteral("lib()"), QStringLiteral("Prgm"),
                     QStringLiteral("Define sq(x)=Func"), Indent(1) + QStringLiteral("Return x*x"),
                     QStringLiteral("EndFunc"), QString(), QStringLiteral("EndPrgm")}));
    // With no main block, neither the Prgm line nor the closing EndPrgm line has an object to
    // point to, though both are still written.
    EXPECT_EQ(lines[1].Obj, nullptr);
    EXPECT_EQ(lines.last().Obj, nullptr);
}

} // namespace
