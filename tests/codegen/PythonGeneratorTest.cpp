#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "codegen/LangDefinition.h"
#include "codegen/Python_Generator.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareList.h"
#include "project/Functions_Form.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <Qsci/qscilexerpython.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

namespace {

// A project in the shipped "Python 3" language, with editor colours that differ per token class.
class PythonGeneratorTest : public FlowchartFixture
{
protected:
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
    QString SettingsLines() const override
    {
        return QStringLiteral("CurrentLanguageName=Python 3\n"
                              "EditorBkgColor=1\nEditorStringColor=2\nEditorNumberColor=3\n"
                              "EditorCommentColor=4\nEditorKeywordColor=5\nEditorIdentColor=6\n"
                              "EditorFontColor=7\nEditorDocumentColor=8\n");
    }
    void SetUp() override
    {
        FlowchartFixture::SetUp();
        FLang = GInfra->CurrentLang();
        ASSERT_EQ(FLang->Name(), QStringLiteral("Python 3"));
    }
    // Binds AHighlighter to every definition naming AName.
    void BindHighlighter(QObject *AHighlighter, const QString &AName)
    {
        GInfra->SetHLighters([AHighlighter, AName](const QString &AWanted) -> QObject * {
            return AWanted == AName ? AHighlighter : nullptr;
        });
    }
    // Colours a plain object would carry if the hook wrongly treated it as a highlighter.
    static QVariant Colour(const QObject &AHighlighter, const char *ATokenClass, bool ABackground)
    {
        return AHighlighter.property(
            (QByteArray(ATokenClass) + (ABackground ? "Background" : "Foreground")).constData());
    }

    TLangDefinition *FLang = nullptr;
};

TEST_F(PythonGeneratorTest, AttachFillsTheColourSlotOnly)
{
    const TLangHooks &hooks = FLang->Hooks;
    EXPECT_TRUE(hooks.SetHLighterAttrs);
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

TEST_F(PythonGeneratorTest, PythonHighlighterTakesTheEditorColoursOfItsTokenClasses)
{
    // The code editor bound the component's Python lexer when the windows were made.
    auto *lexer = qobject_cast<QsciLexerPython *>(FLang->HighLighter);
    ASSERT_NE(lexer, nullptr);
    GInfra->SetLangHiglighterAttributes();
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
        EXPECT_EQ(lexer->paper(testCase.Style), ToQColor(1)) << testCase.Style;
    }
    EXPECT_TRUE(lexer->font(QsciLexerPython::Keyword).bold());
    EXPECT_FALSE(lexer->font(QsciLexerPython::Identifier).bold());
}

TEST_F(PythonGeneratorTest, HighlighterOfAnotherSyntaxKeepsItsOwnColours)
{
    QObject highlighter;
    FLang->HighLighterVarName = QStringLiteral("SynPasSyn1");
    BindHighlighter(&highlighter, QStringLiteral("SynPasSyn1"));
    ASSERT_EQ(FLang->HighLighter, &highlighter);
    FLang->Hooks.SetHLighterAttrs();
    EXPECT_FALSE(Colour(highlighter, "string", false).isValid());

    // Without any highlighter the hook does nothing at all.
    FLang->HighLighter = nullptr;
    FLang->HighLighterVarName = QStringLiteral("SynPythonSyn1");
    FLang->Hooks.SetHLighterAttrs();
}

TEST_F(PythonGeneratorTest, ProgramComesFromTheTemplatesWithTheCodedForLoop)
{
    FProject->Name = QStringLiteral("demo");
    TVarDeclareList *vars = FProject->GlobalVars();
    vars->edtName->setText(QStringLiteral("total"));
    ASSERT_TRUE(vars->AddItem());

    TUserFunction *twice = GetFunctionsForm()->AddUserFunction(QPoint(300, 20));
    TUserFunctionHeader *header = twice->Header();
    header->edtName->setText(QStringLiteral("twice"));
    header->btnAddElement->click();
    TParameter *parameter = header->GetParameters().last();
    parameter->edtName->setText(QStringLiteral("x"));
    parameter->cbType->setCurrentIndex(parameter->cbType->findText(QStringLiteral("int")));
    header->cbType->setCurrentIndex(header->cbType->findText(QStringLiteral("int")));
    Insert(twice->Body()->Branch, blReturn)->Statement()->setText(QStringLiteral("2 * x"));

    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    ASSERT_NE(loop, nullptr);
    loop->edtVar->setText(QStringLiteral("i"));
    loop->edtStart->setText(QStringLiteral("1"));
    loop->edtStop->setText(QStringLiteral("4"));
    Insert(loop->Branch, blInstr)->Statement()->setText(QStringLiteral("total += twice(i)"));
    Insert(FMain->Branch, blOutput, loop)->Statement()->setText(QStringLiteral("print(total)"));

    QStringList texts;
    for (const TOutputLine &line : TInfra::GenerateProgram())
        texts << line.Text;
    const QString in1 = GSettings->IndentString(1);
    EXPECT_EQ(
        texts,
        (QStringList{QStringLiteral("# Program: demo"),
                     QStringLiteral("# Generated by Tessaline (Python 3)"), QStringLiteral("# "),
                     QString(), QStringLiteral("total: int = int()"), QString(),
                     QStringLiteral("def twice(x: int) -> int:"),
                     in1 + QStringLiteral("\"\"\"\"\"\""), in1 + QStringLiteral("return 2 * x"),
                     QString(), QStringLiteral("for i in range(1, 4):"),
                     in1 + QStringLiteral("total += twice(i)"), QStringLiteral("print(total)")}))
        << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
}

} // namespace
