#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "codegen/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/Infrastructure.h"

namespace {

// Program assembly through the template language, whose templates each test sets.
class TemplateGeneratorTest : public FlowchartFixture
{
protected:
    void SetUp() override
    {
        FlowchartFixture::SetUp();
        FLang = GInfra->CurrentLang();
        ASSERT_EQ(FLang, GInfra->TemplateLang());
        FProject->Name = QStringLiteral("demo");
    }
    QStringList Program()
    {
        QStringList texts;
        for (const TOutputLine &line : TInfra::GenerateProgram())
            texts << line.Text;
        return texts;
    }

    TLangDefinition *FLang = nullptr;
};

} // namespace

namespace {

TEST_F(TemplateGeneratorTest, EmptyProgramTemplateShowsWhyNothingWasGenerated)
{
    EXPECT_TRUE(Program().isEmpty());
    ASSERT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
    const auto &message = TScriptedDialogService::Current().Messages[0];
    EXPECT_EQ(message.Caption, QStringLiteral("Validation Error"));
    EXPECT_TRUE(message.Text.contains(QStringLiteral("FileContentsTemplate")));
}

TEST_F(TemplateGeneratorTest, TemplateLanguageHooksAreInstalled)
{
    const TLangHooks &hooks = GInfra->TemplateLang()->Hooks;
    EXPECT_TRUE(hooks.ProgramGenerator);
    EXPECT_TRUE(hooks.MainFunctionSectionGenerator);
    EXPECT_TRUE(hooks.VarSectionGenerator);
    EXPECT_FALSE(hooks.Parse);
    EXPECT_FALSE(hooks.AreTypesCompatible);
    EXPECT_TRUE(GInfra->TemplateLang()->EnabledUserFunctionBody);
    EXPECT_FALSE(hooks.SkipFuncBodyGen());
    QString generic = QStringLiteral("x");
    EXPECT_EQ(hooks.GetConstantType(QStringLiteral("5"), generic), 0);
    EXPECT_TRUE(generic.isEmpty());
    EXPECT_EQ(hooks.GetConstantType(QStringLiteral("'x'"), generic), -2);
}

} // namespace

// A language read from a file, so that its program template is set as users set it.
class ProgramAssemblyTest : public FlowchartFixture
{
protected:
    QString DefinitionsDir() const override
    {
        const QString dir = FTempDir.filePath(QStringLiteral("langs"));
        WriteTextFile(
            dir + QStringLiteral("/test.xml"),
            QStringLiteral("<language><Name>Test</Name>"
                           "<FileContentsTemplate>program %s1;&#10;%s2&#10;  %s5;&#10;"
                           "%s8&#10;end.</FileContentsTemplate>"
                           "<ProgramHeaderTemplate>{ %s1 in %s2 }</ProgramHeaderTemplate>"
                           "<MainFunctionTemplate>begin&#10;&#9;%b1&#10;end</MainFunctionTemplate>"
                           "<InstrTemplate>%s1;</InstrTemplate>"
                           "</language>"));
        return dir;
    }
};

namespace {

TEST_F(ProgramAssemblyTest, SectionsFillTheirPlaceholders)
{
    FProject->Name = QStringLiteral("demo");
    ASSERT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Test"));
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("x := 1"));
    const TOutputLines lines = TInfra::GenerateProgram();
    QStringList texts;
    for (const TOutputLine &line : lines)
        texts << line.Text;
    // The empty variable section leaves the text around its placeholder.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("program demo;"),
                                  QStringLiteral("{ demo in Test }"), QStringLiteral("  ;"),
                                  QStringLiteral("begin"), QStringLiteral("  x := 1;"),
                                  QStringLiteral("end"), QStringLiteral("end.")}));
    EXPECT_EQ(lines[4].Obj, block);
    EXPECT_EQ(lines[3].Obj, FMain);
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
    EXPECT_EQ(FProject->LibSectionOffset, -1);
}

} // namespace
