// Every statement and declaration of a project checked at once, as tessaline-export --check
// reports them: a pupil's project with one fault of each kind, and a project without faults.
#include "support/TestSupport.h"

#include "project/Project.h"
#include "project/ProjectCheck.h"
#include "flowchart/XMLProcessor.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <gtest/gtest.h>

namespace {

class ProjectCheckTest : public TProcessFixture
{
protected:
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }

    // The findings of the project at APath, formatted as the command prints them. Every check
    // switch is off in the settings: the project check does not depend on them.
    QStringList Check(const QString &APath)
    {
        WriteTextFile(SettingsPath(),
                      QStringLiteral("[Settings]\nParseAssign=0\nParseCondition=0\n"
                                     "ParseFor=0\nParseCase=0\nParseMulAssign=0\n"));
        StartProcess();
        EXPECT_TRUE(CreateApplicationForms());
        GSettings->SetCurrentLangName(QStringLiteral("Pascal"));
        TProject *project = TProject::GetInstance();
        const QString read = TXMLProcessor::ImportFromXMLFile(
            [project](const QDomElement &ARoot, TImportMode AMode) {
                return project->ImportFromXML(ARoot, AMode);
            },
            impAll, APath);
        EXPECT_FALSE(read.isEmpty());
        QStringList lines;
        for (const TCheckFinding &finding : CheckProject(*project))
            lines.append(FormatFinding(QStringLiteral("p.xml"), finding));
        return lines;
    }

    void TearDown() override
    {
        if (FStarted) {
            TInfra::Reset();
            DestroyApplicationForms();
        }
        TProcessFixture::TearDown();
    }
};

TEST_F(ProjectCheckTest, EachFaultIsReportedWhereItIs)
{
    const QStringList expected{
        // The condition of the If block.
        QStringLiteral("p.xml:12: error: Put each comparison in brackets: (a > 0) and (b < 10)"),
        // The second line of a block of several instructions.
        QStringLiteral("p.xml:15: error: line 2: Incompatible types: integer and char"),
        // An empty instruction is a warning, not an error.
        QStringLiteral("p.xml:16: warning: No instruction"),
        // A case value belongs to its branch.
        QStringLiteral("p.xml:19: error: The smaller value of a case range comes first: 1..5"),
        // A bound of the For block.
        QStringLiteral("p.xml:20: error: Incompatible argument (integer) for Length function"),
        // Declarations by name.
        QStringLiteral("p.xml:const M: error: Incorrect constant value."),
        QStringLiteral("p.xml:var grid: error: Incorrect size. Write each dimension in its own "
                       "brackets: [10][20]"),
        QStringLiteral(
            "p.xml:var begin: error: Incorrect identifier. \"begin\" is Pascal keyword."),
    };
    EXPECT_EQ(Check(QStringLiteral(TESSALINE_FIXTURES_DIR "/checker/pupil.xml")), expected);
}

TEST_F(ProjectCheckTest, AFaultlessProjectHasNoFindings)
{
    EXPECT_EQ(Check(QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/pascal/caseof/project.xml")),
              QStringList());
}

} // namespace
