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
    // switch is off in the settings: the project check does not depend on them. With
    // ACounted, the marks the project counts instead, every switch on.
    QStringList Check(const QString &APath, bool ACounted = false,
                      const QString &ALanguage = QStringLiteral("Pascal"))
    {
        // Stopped first: stopping saves the settings over the file.
        StopProcess();
        const QString switches = ACounted ? QStringLiteral("1") : QStringLiteral("0");
        WriteTextFile(
            SettingsPath(),
            QStringLiteral("[Settings]\nCurrentLanguageName=%2\nParseAssign=%1\nParseCondition=%1\n"
                           "ParseFor=%1\nParseCase=%1\nParseMulAssign=%1\n")
                .arg(switches, ALanguage));
        StartProcess();
        EXPECT_TRUE(CreateApplicationForms());
        TProject *project = TProject::GetInstance();
        const QString read = TXMLProcessor::ImportFromXMLFile(
            [project](const QDomElement &ARoot, TImportMode AMode) {
                return project->ImportFromXML(ARoot, AMode);
            },
            impAll, APath);
        EXPECT_FALSE(read.isEmpty());
        QStringList lines;
        for (const TCheckFinding &finding :
             ACounted ? CountedProblems(*project) : CheckProject(*project))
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

// A function or data type left out of the code for its name or rows is named as well.
TEST_F(ProjectCheckTest, MarkedFunctionsAndDataTypesAreNamed)
{
    const QStringList expected{
        QStringLiteral("p.xml:function ../../x: error: Incorrect identifier"),
        QStringLiteral("p.xml:type TPair: error: field a: Duplicated identifier; field a: "
                       "Duplicated identifier"),
    };
    EXPECT_EQ(Check(QStringLiteral(TESSALINE_FIXTURES_DIR "/broken/function-path-name.xml")),
              expected);
}

// What the explorer counts is what it names: each marked statement where it is.
TEST_F(ProjectCheckTest, CountedMarksAreNamedWhereTheyAre)
{
    const QStringList counted =
        Check(QStringLiteral(TESSALINE_FIXTURES_DIR "/checker/pupil.xml"), true);
    const TErrWarnCount count = TProject::Instance()->CountErrWarn();
    EXPECT_GT(count.ErrorCount, 0);
    EXPECT_EQ(counted.size(), count.ErrorCount + count.WarningCount)
        << counted.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(counted.contains(QStringLiteral("p.xml:16: warning: No instruction")))
        << counted.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(counted.contains(
        QStringLiteral("p.xml:15: error: Line 2: i := 'x': Incompatible types: integer and char")))
        << counted.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProjectCheckTest, AFaultlessProjectHasNoFindings)
{
    EXPECT_EQ(Check(QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/pascal/caseof/project.xml")),
              QStringList());
}

// A language without a statement parser types constants and initial values from their literals.
TEST_F(ProjectCheckTest, LiteralConstantsOfALanguageWithoutParserAreNoFault)
{
    EXPECT_EQ(
        Check(QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/python/literal_constants/project.xml"),
              false, QStringLiteral("Python 3")),
        QStringList());
}

} // namespace
