/*
 * Checks what the Python 3 generator makes of programs, declarations and editor colours, using the
 * language definition from the source tree. The fixture starts with that language selected and
 * keeps it in FLang. Some tests call a hook or a static generator function directly with a table
 * of inputs; others build blocks, functions and types through the real windows and compare the
 * lines of a generated program. Edits made in the windows must be finished before generation
 * starts. The table checks are non-fatal, so one failing row does not hide the rows after it.
 */
#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "lang/LangDefinition.h"
#include "codegen/Python_Generator.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "ui/DataTypes_Form.h"
#include "project/DeclareList.h"
#include "project/SizeEdit.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <Qsci/qscilexerpython.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

namespace {

// A project in the shipped "Python 3" language, with editor colours that differ per token class.
class PythonGeneratorTest : public FlowchartFixture
{
protected:
    // The macro has to expand to a string literal, because the path is joined to it by literal
    // concatenation at compile time.
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
    // Each colour gets its own number, so a lexer style that took the wrong setting shows up as a
    // wrong number. The language name must match the definition's name exactly, or SetUp stops the
    // test.
    QString SettingsLines() const override
    {
        return QStringLiteral("CurrentLanguageName=Python 3\n"
                              "EditorBkgColor=1\nEditorStringColor=2\nEditorNumberColor=3\n"
                              "EditorCommentColor=4\nEditorKeywordColor=5\nEditorIdentColor=6\n"
                              "EditorFontColor=7\nEditorDocumentColor=8\n");
    }
    void SetUp() override
    {
        // The base set-up has to run first, since the current language is read from GInfra right
        // after it. A failed assertion here keeps the test body from running with another
        // language.
        FlowchartFixture::SetUp();
        FLang = GInfra->CurrentLang();
        ASSERT_EQ(FLang->Name(), QStringLiteral("Python 3"));
    }
    // Binds AHighlighter to every definition naming AName.
    void BindHighlighter(QObject *AHighlighter, const QString &AName)
    {
        // The callback captures the pointer and the name by value and answers nullptr for all
        // other names. It takes no ownership, so the caller must clear the pointer from the
        // definitions before the object dies.
        GInfra->SetHLighters([AHighlighter, AName](const QString &AWanted) -> QObject * {
            return AWanted == AName ? AHighlighter : nullptr;
        });
    }
    // Colours a plain object would carry if the hook wrongly treated it as a highlighter.
    static QVariant Colour(const QObject &AHighlighter, const char *ATokenClass, bool ABackground)
    {
        // The property name is the token class plus a suffix: "string" with ABackground false
        // reads "stringForeground". QObject returns an invalid QVariant for a property nobody set,
        // which is how a test sees that no colour was written.
        return AHighlighter.property(
            (QByteArray(ATokenClass) + (ABackground ? "Background" : "Foreground")).constData());
    }

    // A user data type made in the data types window, known to the type lists.
    static TUserDataType *AddDataType(const QString &AName, TUserDataTypeKind AKind,
                                      const QStringList &AFields = {})
    {
        TDataTypesForm *form = GetDataTypesForm();
        // The new type is found as the form's current tab, so nothing may switch tabs between this
        // trigger and the cast below.
        form->miAdd->trigger();
        auto *dataType = qobject_cast<TUserDataType *>(form->CurrentTab());
        if (!dataType)
            return nullptr;
        dataType->edtName->setText(AName);
        // A new type is taken to start as a record, so only the other kinds click their button.
        // The kind's enum value serves as the button's id in the group.
        if (AKind != dtRecord)
            dataType->FKindButtons->button(AKind)->click();
        // Each click appends one field, which is why last() is the one to name. An empty list adds
        // no field here, while a list holding one empty string adds one field without a name.
        for (const QString &field : AFields) {
            dataType->btnAddElement->click();
            dataType->GetFields().last()->edtName->setText(field);
        }
        // Leaving the form completes the edits. A test that changes the type after this helper
        // returns has to call FormDeactivate again.
        form->FormDeactivate();
        return dataType;
    }
    TLangDefinition *FLang = nullptr;
};

TEST_F(PythonGeneratorTest, AttachFillsTheColourValueAndBodySlotsOnly)
{
    // The empty slots count as much as the filled ones: a hook set by mistake would take over a
    // section that is meant to come from the templates.
    const TLangHooks &hooks = FLang->Hooks;
    EXPECT_TRUE(hooks.SetHLighterAttrs);
    EXPECT_TRUE(hooks.GetDeclarationValue);
    EXPECT_TRUE(hooks.FillEmptyBodies);
    EXPECT_TRUE(hooks.UserDataTypeGenerator);
    EXPECT_TRUE(hooks.CompleteLibSection);
    EXPECT_FALSE(hooks.ProgramGenerator);
    EXPECT_FALSE(hooks.ProgramHeaderSectionGenerator);
    EXPECT_FALSE(hooks.VarSectionGenerator);
    EXPECT_FALSE(hooks.UserFunctionGenerator);
    EXPECT_FALSE(hooks.MainFunctionSectionGenerator);
    EXPECT_FALSE(hooks.GetConstantType);
    EXPECT_FALSE(hooks.SkipFuncBodyGen);
    EXPECT_FALSE(hooks.Parse);
    EXPECT_FALSE(hooks.AreTypesCompatible);
}

// Without a statement parser a constant is typed from its literal alone.
TEST_F(PythonGeneratorTest, ConstantsAreTypedFromTheirLiterals)
{
    // The language's own GetConstantType slot is empty, yet CurrentHook must still deliver
    // something callable, so the lookup has to fall back on another definition's hook.
    const auto &typing = GInfra->CurrentHook(&TLangHooks::GetConstantType);
    ASSERT_TRUE(typing);
    // A null type marks text that is no literal of a known type and must give -2. Lower-case true
    // is only a name in Python, and 'it's' begins and ends with a quote but has a bare quote
    // inside.
    const std::pair<const char *, const char *> cases[] = {
        {"3", "int"},     {"3.14", "float"}, {"'abc'", "str"},   {"\"abc\"", "str"},
        {"True", "bool"}, {"true", nullptr}, {"x + 1", nullptr}, {"'it's'", nullptr}};
    for (const auto &[value, type] : cases) {
        QString generic;
        // Expected ids are looked up by type name, so reordering the types in the definition does
        // not break the test.
        EXPECT_EQ(typing(QString::fromLatin1(value), generic),
                  type ? FLang->NativeTypeId(QString::fromLatin1(type)) : -2)
            << value;
    }
}

TEST_F(PythonGeneratorTest, PythonHighlighterTakesTheEditorColoursOfItsTokenClasses)
{
    // The code editor bound the component's Python lexer when the windows were made.
    auto *lexer = qobject_cast<QsciLexerPython *>(FLang->HighLighter);
    // This must be a fatal check, because everything below dereferences the lexer.
    ASSERT_NE(lexer, nullptr);
    GInfra->SetLangHiglighterAttributes();
    // Foreground holds the number given in SettingsLines. Number, for example, expects 3, the
    // value of EditorNumberColor, and all three string styles share 2.
    const struct
    {
        int Style;
        int Foreground;
    } cases[] = {{QsciLexerPython::DoubleQuotedString, 2},
                 {QsciLexerPython::SingleQuotedString, 2},
                 {QsciLexerPython::TripleDoubleQuotedString, 2},
                 {QsciLexerPython::Number, 3},
                 {QsciLexerPython::Comment, 4},
                 {QsciLexerPython::CommentBlock, 4},
                 {QsciLexerPython::Keyword, 5},
                 {QsciLexerPython::Identifier, 6},
                 {QsciLexerPython::Operator, 7},
                 {QsciLexerPython::Default, 7}};
    for (const auto &testCase : cases) {
        EXPECT_EQ(lexer->color(testCase.Style), ToQColor(testCase.Foreground)) << testCase.Style;
        // The paper is 1, the value of EditorBkgColor, for every style in the table; a style left
        // out by the hook would show as an odd patch in the editor.
        EXPECT_EQ(lexer->paper(testCase.Style), ToQColor(1)) << testCase.Style;
    }
    // Weight is part of what the hook sets up: keywords stand out in bold while identifiers stay
    // regular.
    EXPECT_TRUE(lexer->font(QsciLexerPython::Keyword).bold());
    EXPECT_FALSE(lexer->font(QsciLexerPython::Identifier).bold());
}

TEST_F(PythonGeneratorTest, HighlighterOfAnotherSyntaxKeepsItsOwnColours)
{
    QObject highlighter;
    // Renaming the highlighter variable makes the Python definition point at another syntax. The
    // binding below then hands it a plain QObject, which is not a Python lexer.
    FLang->HighLighterVarName = QStringLiteral("SynPasSyn1");
    BindHighlighter(&highlighter, QStringLiteral("SynPasSyn1"));
    ASSERT_EQ(FLang->HighLighter, &highlighter);
    // The hook is called directly, so the outcome depends on its own check of the highlighter's
    // type. It must leave the object without any colour property.
    FLang->Hooks.SetHLighterAttrs();
    EXPECT_FALSE(Colour(highlighter, "string", false).isValid());

    // Without any highlighter the hook does nothing at all.
    FLang->HighLighter = nullptr;
    // The name is back to the Python one while the pointer is null, so the hook has to cope with
    // the missing object itself.
    FLang->HighLighterVarName = QStringLiteral("SynPythonSyn1");
    FLang->Hooks.SetHLighterAttrs();
    // Every language of that syntax took the highlighter: none keeps it past its end.
    for (TLangDefinition *lang : GInfra->LangArray()) {
        if (lang->HighLighter == &highlighter)
            lang->HighLighter = nullptr;
    }
}

// The modules of the standard routines the code calls are imported without a library field
// naming them, once each, in the order first called; a module's name in a string is no call.
TEST_F(PythonGeneratorTest, ModulesOfCalledRoutinesAreImported)
{
    // One line holds two calls and one plain attribute of math. It must give import random first,
    // then a single import math, although math is named twice.
    Insert(FMain->Branch, blInstr)
        ->Statement()
        ->setText(QStringLiteral("r = random.randrange(6) + math.sqrt(2) * math.pi"));
    Insert(FMain->Branch, blOutput)->Statement()->setText(QStringLiteral("print('sys.exit()')"));
    QStringList texts;
    for (const TOutputLine &line : TInfra::GenerateProgram())
        texts << line.Text;
    // indexOf compares whole lines, so an import joined with other text would not be found. The
    // position must be valid before random + 1 below means anything.
    const qsizetype random = texts.indexOf(QStringLiteral("import random"));
    ASSERT_GE(random, 0) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texts.indexOf(QStringLiteral("import math")), random + 1);
    EXPECT_EQ(texts.count(QStringLiteral("import math")), 1);
    EXPECT_EQ(texts.indexOf(QStringLiteral("import sys")), -1);
}

TEST_F(PythonGeneratorTest, ProgramComesFromTheTemplatesWithTheCodedForLoop)
{
    FProject->Name = QStringLiteral("demo");
    // No type is chosen for total, so the expected "total: int = 0" also relies on int being
    // preselected in the list.
    TVarDeclareList *vars = FProject->GlobalVars();
    vars->edtName->setText(QStringLiteral("total"));
    ASSERT_TRUE(vars->AddItem());

    TUserFunction *twice = GetFunctionsForm()->AddUserFunction(QPoint(300, 20));
    TUserFunctionHeader *header = twice->Header();
    header->edtName->setText(QStringLiteral("twice"));
    // The click appends the parameter, and last() then fetches it. findText gives -1 for an
    // unknown type, which would clear the selection, so int must be among the types offered.
    header->btnAddElement->click();
    TParameter *parameter = header->GetParameters().last();
    parameter->edtName->setText(QStringLiteral("x"));
    parameter->cbType->setCurrentIndex(parameter->cbType->findText(QStringLiteral("int")));
    // This combo box belongs to the header itself and sets the result type, seen in the output as
    // "-> int".
    header->cbType->setCurrentIndex(header->cbType->findText(QStringLiteral("int")));
    Insert(twice->Body()->Branch, blReturn)->Statement()->setText(QStringLiteral("2 * x"));

    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    ASSERT_NE(loop, nullptr);
    // Start and stop enter range() as typed: 1 and 4 give range(1, 4), which runs for 1, 2 and 3.
    loop->edtVar->setText(QStringLiteral("i"));
    loop->edtStart->setText(QStringLiteral("1"));
    loop->edtStop->setText(QStringLiteral("4"));
    Insert(loop->Branch, blInstr)->Statement()->setText(QStringLiteral("total += twice(i)"));
    // Passing the loop as the third argument places the output block after it, so print(total)
    // ends up outside the loop body.
    Insert(FMain->Branch, blOutput, loop)->Statement()->setText(QStringLiteral("print(total)"));

    QStringList texts;
    for (const TOutputLine &line : TInfra::GenerateProgram())
        texts << line.Text;
    const QString in1 = GSettings->IndentString(1);
    // The complete list is compared, so blank lines count too: two separate the variables from the
    // function and two separate the function from the main code.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("# Program: demo"),
                                  QStringLiteral("# Generated by Tessaline (Python 3)"), QString(),
                                  QStringLiteral("total: int = 0"), QString(), QString(),
                                  QStringLiteral("def twice(x: int) -> int:"),
                                  in1 + QStringLiteral("return 2 * x"), QString(), QString(),
                                  QStringLiteral("for i in range(1, 4):"),
                                  in1 + QStringLiteral("total += twice(i)"),
                                  QStringLiteral("print(total)")}))
        << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
}

// The value a declaration starts with reads as a person writes it, and behaves as the type's
// own conversion did: a whole number for a real stays a real, a value that is not a literal of the
// type keeps its conversion, and an element that could be changed in place is made once per
// element.
TEST_F(PythonGeneratorTest, DeclarationsStartWithPlainValues)
{
    // Both types must exist before the table runs, because its rows refer to them by name. Point
    // becomes a constructor call, while Age, an integer kind, starts as a plain 0.
    ASSERT_NE(AddDataType(QStringLiteral("Point"), dtRecord), nullptr);
    ASSERT_NE(AddDataType(QStringLiteral("Age"), dtInt), nullptr);
    const struct
    {
        const char *Type;
        // An empty text means no initial value was given, so the type's own default is expected.
        const char *Init;
        // Sizes run from the outermost dimension inwards: 3 and 4 give three rows of four, "[[0] *
        // 4 for _ in range(3)]". An empty list stands for a single value.
        QStringList Dimensions;
        // Repetition with * copies references, so it only suits immutable elements; lists and
        // Point objects need a comprehension to be distinct. "str(input())" is also repeated by
        // comprehension, as each element reads its own line. The size "N + 1" needs brackets,
        // since "[0] * N + 1" would multiply first and then add 1 to a list.
        const char *Expected;
    } cases[] = {
        {"int", "", {}, "0"},
        {"float", "", {}, "0.0"},
        {"str", "", {}, "''"},
        {"bool", "", {}, "False"},
        {"list", "", {}, "[]"},
        {"dict", "", {}, "{}"},
        {"set", "", {}, "set()"},
        {"Point", "", {}, "Point()"},
        {"Age", "", {}, "0"},
        {"Age", "3", {}, "3"},
        {"int", "5", {}, "5"},
        {"int", "-5", {}, "-5"},
        {"float", "5", {}, "5.0"},
        {"float", "2.5", {}, "2.5"},
        {"float", "1e3", {}, "1e3"},
        {"int", "2.7", {}, "int(2.7)"},
        {"int", "007", {}, "int(007)"},
        {"int", "n + 1", {}, "int(n + 1)"},
        {"str", "'a'", {}, "'a'"},
        {"str", "\"a\" + b", {}, "str(\"a\" + b)"},
        {"str", "5", {}, "str(5)"},
        {"bool", "True", {}, "True"},
        {"bool", "1", {}, "bool(1)"},
        {"int", "", {QStringLiteral("20")}, "[0] * 20"},
        {"int", "", {QStringLiteral("3"), QStringLiteral("4")}, "[[0] * 4 for _ in range(3)]"},
        {"int",
         "",
         {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
         "[[[0] * 4 for _ in range(3)] for _ in range(2)]"},
        {"int", "", {QStringLiteral("N + 1")}, "[0] * (N + 1)"},
        {"int", "", {QStringLiteral("SIZE")}, "[0] * SIZE"},
        {"float", "1.5", {QStringLiteral("4")}, "[1.5] * 4"},
        {"str", "input()", {QStringLiteral("3")}, "[str(input()) for _ in range(3)]"},
        {"list", "", {QStringLiteral("2")}, "[[] for _ in range(2)]"},
        {"Point", "", {QStringLiteral("2")}, "[Point() for _ in range(2)]"},
    };
    for (const auto &testCase : cases) {
        EXPECT_EQ(PythonGenerator::GetDeclarationValue(QString::fromUtf8(testCase.Type),
                                                       QString::fromUtf8(testCase.Init),
                                                       testCase.Dimensions),
                  QString::fromUtf8(testCase.Expected))
            << testCase.Type << " " << testCase.Init << " "
            << testCase.Dimensions.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(PythonGeneratorTest, PassFillsOnlyABodyThatWouldStayEmpty)
{
    const QString in1 = GSettings->IndentString(1);
    // This text already carries one indent level, so in1 + pass in the table stands two levels
    // deep, as the body of an indented while needs.
    const QString pass = in1 + QStringLiteral("pass");
    const struct
    {
        QStringList Lines;
        // Index of the first line to complete. With 1, the header at index 0 stays without a body
        // although it would otherwise get one.
        int FromLine;
        QStringList Expected;
    } cases[] = {
        {{QStringLiteral("if a:")}, 0, {QStringLiteral("if a:"), pass}},
        {{QStringLiteral("if a:"), in1 + QStringLiteral("x = 1")},
         0,
         {QStringLiteral("if a:"), in1 + QStringLiteral("x = 1")}},
        // A body after which only blank lines and a line of the outer level follow.
        {{QStringLiteral("def f():"), QString(), QStringLiteral("x = 1")},
         0,
         {QStringLiteral("def f():"), pass, QString(), QStringLiteral("x = 1")}},
        {{QStringLiteral("if a:"), in1 + QStringLiteral("x = 1"), QStringLiteral("else:"),
          QStringLiteral("y = 2")},
         0,
         {QStringLiteral("if a:"), in1 + QStringLiteral("x = 1"), QStringLiteral("else:"), pass,
          QStringLiteral("y = 2")}},
        {{in1 + QStringLiteral("while x > 0:")},
         0,
         {in1 + QStringLiteral("while x > 0:"), in1 + pass}},
        // The loop of a repeat block holds its own exit test.
        {{QStringLiteral("while True:"), in1 + QStringLiteral("if c: break")},
         0,
         {QStringLiteral("while True:"), in1 + QStringLiteral("if c: break")}},
        // Lines that end with a colon but open no body, and text inside a triple-quoted string.
        {{QStringLiteral("print('a:')"), QStringLiteral("label:"), QStringLiteral("\"\"\"Note"),
          QStringLiteral("if x:"), QStringLiteral("\"\"\"")},
         0,
         {QStringLiteral("print('a:')"), QStringLiteral("label:"), QStringLiteral("\"\"\"Note"),
          QStringLiteral("if x:"), QStringLiteral("\"\"\"")}},
        // Lines before the first one to complete are left as they are.
        {{QStringLiteral("if a:"), QStringLiteral("if b:")},
         1,
         {QStringLiteral("if a:"), QStringLiteral("if b:"), pass}},
    };
    for (const auto &testCase : cases) {
        TOutputLines lines;
        for (const QString &text : testCase.Lines)
            lines.append({text, nullptr});
        // The lines are completed in place, so each row builds a fresh list. They carry no object
        // here, since only the text is compared.
        PythonGenerator::FillEmptyBodies(lines, testCase.FromLine);
        EXPECT_EQ(LineTexts(lines), testCase.Expected)
            << testCase.Lines.join(QLatin1Char('|')).toStdString();
    }
}

// The pass of an empty branch belongs to the block, so that its row selects the block.
TEST_F(PythonGeneratorTest, EmptyBranchOfAnIfGetsAPassOfTheBlock)
{
    TBlock *ifElse = Insert(FMain->Branch, blIfElse);
    ifElse->Statement()->setText(QStringLiteral("a > 1"));
    auto *group = dynamic_cast<TGroupBlock *>(ifElse);
    ASSERT_NE(group, nullptr);
    // Branch 2 is the else side, as the expected text shows. The first branch stays empty on
    // purpose, so that pass has to be inserted between existing lines and not just at the end.
    Insert(group->GetBranch(2), blInstr)->Statement()->setText(QStringLiteral("a = 0"));
    TOutputLines lines;
    ifElse->GenerateCode(lines, FLang->Name(), 0, -1);
    const QString in1 = GSettings->IndentString(1);
    EXPECT_EQ(LineTexts(lines),
              (QStringList{QStringLiteral("if a > 1:"), in1 + QStringLiteral("pass"),
                           QStringLiteral("else:"), in1 + QStringLiteral("a = 0")}));
    EXPECT_EQ(lines[1].Obj, ifElse);
}

TEST_F(PythonGeneratorTest, EmptyRecordAndArrayTypeAreValidAndPlain)
{
    AddDataType(QStringLiteral("Empty"), dtRecord);
    // One nameless field is requested because an array type keeps its element type and size in a
    // field.
    TUserDataType *row = AddDataType(QStringLiteral("Row"), dtArray, {QString()});
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->GetFields().isEmpty());
    row->GetFields().first()->cbType->setCurrentIndex(
        row->GetFields().first()->cbType->findText(QStringLiteral("float")));
    // The size is typed with its brackets, and the generated code uses only the number: "[3]"
    // becomes "[0.0] * 3".
    row->GetFields().first()->edtSize->setText(QStringLiteral("[3]"));
    // The element type and size were changed after AddDataType had left the form, so the form is
    // left once more before generating.
    GetDataTypesForm()->FormDeactivate();
    QStringList texts;
    for (const TOutputLine &line : TInfra::GenerateProgram())
        texts << line.Text;
    const QString in1 = GSettings->IndentString(1);
    const QStringList expected{QStringLiteral("class Empty:"),
                               in1 + QStringLiteral("def __init__(self):"),
                               in1 + in1 + QStringLiteral("pass"),
                               QString(),
                               QString(),
                               QStringLiteral("def Row():"),
                               in1 + QStringLiteral("return [0.0] * 3")};
    // Only the slice starting at the first class line is compared, so the program header and later
    // sections may change freely. The position is checked first, because mid() needs a real start.
    const qsizetype first = texts.indexOf(expected.first());
    ASSERT_GE(first, 0) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texts.mid(first, expected.size()), expected)
        << texts.join(QLatin1Char('\n')).toStdString();
}

} // namespace
