#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// ExitCode stays -1 when the program did not start, crashed or was killed after the time limit,
// which keeps those cases apart from the statuses the program returns itself.
struct TExportRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// tessaline-export with AArguments and the shipped definitions, AInput on its standard input.
TExportRun RunExport(QStringList AArguments, const QByteArray &AInput = {})
{
    AArguments << QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR
                                 "/LanguageDefinitions");
    QProcess process;
    process.start(QStringLiteral(TESSALINE_EXPORT_PATH), AArguments);
    TExportRun result;
    if (!process.waitForStarted(20000))
        return result;
    process.write(AInput);
    // Ends the input once everything has been written. A program that reads further then meets the
    // end of its input instead of waiting until the time limit.
    process.closeWriteChannel();
    // The limit is 180000 milliseconds, three minutes, as a run includes a real compiler. After
    // the kill a second wait lets the process end before its status is read; it then counts as
    // crashed and gives -1.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A line "FILE:LINE: BLOCK-PATH: error: text" about the instruction block holding AStatement on
// the main program's page, its text containing AText.
QRegularExpression MessageLine(const QString &AProject, const char *AStatement, const char *AText)
{
    // With the project /t/p.xml this matches a line such as "/t/p.xml:12: main / Page / Instr 3 «x
    // = = 1»: error: SyntaxError". The inserted texts are escaped because "assert(x == 4)" would
    // otherwise form a group. They go in through one arg call, so a %2 inside one of them is not
    // replaced in turn. The multiline option lets ^ match at every line of the output.
    return QRegularExpression(
        QStringLiteral("^%1:\\d+: main / [^/]+ / Instr \\d+ \u00ab%2\u00bb: error: .*%3")
            .arg(QRegularExpression::escape(AProject),
                 QRegularExpression::escape(QString::fromUtf8(AStatement)),
                 QRegularExpression::escape(QString::fromUtf8(AText))),
        QRegularExpression::MultilineOption);
}

bool Installed(const char *ATool)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(ATool)).isEmpty();
}

struct TExportCase
{
    const char *Folder;    // under tests/fixtures/e2e
    const char *Fixture;   // reads its input.txt and prints expected.txt
    const char *Tool;      // skipped when this program is not installed
    const char *Faulty;    // put into the first instruction block
    const char *Complaint; // part of the compiler's message about it
};

void PrintTo(const TExportCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Folder;
}

class ExportBuild : public ::testing::TestWithParam<TExportCase>
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps GoogleTest from running the test body.
        if (!Installed(GetParam().Tool))
            GTEST_SKIP() << GetParam().Tool << " is not installed";
    }
    QString FixtureDir() const
    {
        return QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/%1/%2/")
            .arg(QString::fromLatin1(GetParam().Folder), QString::fromLatin1(GetParam().Fixture));
    }
};

TEST_P(ExportBuild, BuildPrintsTheMessageOnTheFaultyBlock)
{
    const TExportCase &testCase = GetParam();
    QString xml = ReadTextFile(FixtureDir() + QStringLiteral("project.xml"));
    // Group 2 is the statement inside the CDATA section. It is matched lazily so that it ends at
    // the first "]]>" and does not run on into a later block.
    static const QRegularExpression firstInstruction(
        QStringLiteral(R"((<block type="blInstr"[^>]*><text><!\[CDATA\[)(.*?)(\]\]>))"));
    const QRegularExpressionMatch match = firstInstruction.match(xml);
    ASSERT_TRUE(match.hasMatch());
    // Only group 2 is replaced. Inside CDATA the new statement needs no XML escaping, as long as
    // it does not contain "]]>".
    xml.replace(match.capturedStart(2), match.capturedLength(2),
                QString::fromUtf8(testCase.Faulty));
    // The changed project goes into a temporary folder, so the fixture stays as it is. The folder
    // is deleted when the test returns, after the export has finished.
    QTemporaryDir work;
    const QString project = work.filePath(QStringLiteral("pupil.xml"));
    WriteTextFile(project, xml);

    const TExportRun run = RunExport({project, QStringLiteral("--build")});
    EXPECT_NE(run.ExitCode, 0);
    // Messages belong on standard error; standard output stays empty when there is only a build.
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    // FILE:LINE: BLOCK-PATH: text, the path naming the function, the page and the block.
    EXPECT_TRUE(MessageLine(project, testCase.Faulty, testCase.Complaint).match(run.Err).hasMatch())
        << run.Err.toStdString();
}

TEST_P(ExportBuild, RunPassesTheInputAndTheOutputThrough)
{
    const QByteArray input = ReadTextFile(FixtureDir() + QStringLiteral("input.txt")).toUtf8();
    const TExportRun run =
        RunExport({FixtureDir() + QStringLiteral("project.xml"), QStringLiteral("--run")}, input);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The comparison is exact, so the export program may not add a line of its own to the
    // program's output.
    EXPECT_EQ(run.Out, ReadTextFile(FixtureDir() + QStringLiteral("expected.txt")))
        << run.Err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    RealCompilers, ExportBuild,
    ::testing::Values(
        TExportCase{"pascal", "arithmetic", "fpc", "undefinedName := 1", "Identifier not found"},
        TExportCase{"c", "arithmetic", "gcc", "undefinedName = 1", "undeclared"},
        TExportCase{"java", "arithmetic_io", "javac", "undefinedName = 1", "cannot find symbol"},
        TExportCase{"python", "input_output", "python3", "x = = 1", "SyntaxError"}),
    [](const ::testing::TestParamInfo<TExportCase> &AInfo) {
        return std::string(AInfo.param.Folder);
    });

// A run-time error with a place names its block, and the program's status is the exit status.
TEST(ExportRun, RunTimeErrorNamesItsBlock)
{
    struct TRuntimeCase
    {
        const char *Fixture; // under tests/fixtures/build
        const char *Tool;
        int Status;
        const char *Statement;
        const char *Text;
    };
    const TRuntimeCase cases[] = {
        {"runtime_python", "python3", 1, "y = 1 // x", "ZeroDivisionError"},
        // abort() after a failed assertion: 128 + SIGABRT.
        {"runtime_c", "gcc", 134, "assert(x == 4)", "Assertion `x == 4' failed."},
    };
    for (const TRuntimeCase &testCase : cases) {
        SCOPED_TRACE(testCase.Fixture);
        // Goes on to the next case, since GTEST_SKIP would end the whole test and leave the other
        // tool untested.
        if (!Installed(testCase.Tool))
            continue;
        const QString project = QStringLiteral(TESSALINE_FIXTURES_DIR "/build/%1/project.xml")
                                    .arg(QString::fromLatin1(testCase.Fixture));
        const TExportRun run = RunExport({project, QStringLiteral("--run")});
        EXPECT_EQ(run.ExitCode, testCase.Status) << run.Err.toStdString();
        EXPECT_TRUE(
            MessageLine(project, testCase.Statement, testCase.Text).match(run.Err).hasMatch())
            << run.Err.toStdString();
    }
}

TEST(ExportRun, BuildTakesNeitherAnOutputFileNorAPicture)
{
    const QString project = QStringLiteral(TESSALINE_FIXTURES_DIR "/build/runtime_c/project.xml");
    // Two sets of options with two modes give four runs, each of which must end with status 2. The
    // test does not look for gcc, so this has to hold whether or not it is installed.
    for (const QStringList &extra :
         {QStringList{QStringLiteral("-o"), QStringLiteral("a.c")},
          QStringList{QStringLiteral("--image"), QStringLiteral("a.png")}}) {
        for (const QString &mode : {QStringLiteral("--build"), QStringLiteral("--run")})
            EXPECT_EQ(RunExport(QStringList{project, mode} + extra).ExitCode, 2)
                << mode.toStdString();
    }
}

} // namespace

// A Java class is named after its project file made into an identifier; the source file of the
// build carries the same name, also when the project's name is a keyword or has spaces.
TEST(ExportRun, JavaClassAndSourceFileAgreeForAnyProjectName)
{
    if (!Installed("javac"))
        GTEST_SKIP() << "javac is not installed";
    const QString fixture = QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/java/arithmetic_io/");
    for (const char *name : {"class", "my gcd", "2nd-try"}) {
        SCOPED_TRACE(name);
        QTemporaryDir work;
        const QString project = work.filePath(QString::fromUtf8(name) + QStringLiteral(".xml"));
        ASSERT_TRUE(QFile::copy(fixture + QStringLiteral("project.xml"), project));
        const TExportRun run =
            RunExport({project, QStringLiteral("--run")},
                      ReadTextFile(fixture + QStringLiteral("input.txt")).toUtf8());
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, ReadTextFile(fixture + QStringLiteral("expected.txt")));
    }
}

namespace {

// A language whose statements only its compiler checks: --check puts a fault of any instruction
// block on that block's id, and says nothing about a clean program.
struct TCompilerCheckCase
{
    const char *Folder;  // under tests/fixtures/e2e
    const char *Fixture; // in that folder
    const char *Tool;
    const char *Faulty; // put into every instruction block in turn
    const char *Complaint;
};

void PrintTo(const TCompilerCheckCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Folder;
}

class ExportCompilerCheck : public ::testing::TestWithParam<TCompilerCheckCase>
{
protected:
    void SetUp() override
    {
        if (!Installed(GetParam().Tool))
            GTEST_SKIP() << GetParam().Tool << " is not installed";
    }
    QString Fixture() const
    {
        return QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/%1/%2/project.xml")
            .arg(QString::fromLatin1(GetParam().Folder), QString::fromLatin1(GetParam().Fixture));
    }
};

TEST_P(ExportCompilerCheck, ACleanProgramGivesNoLineAndStatusZero)
{
    const TExportRun run = RunExport({Fixture(), QStringLiteral("--check")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QString());
}

TEST_P(ExportCompilerCheck, AFaultInAnyInstructionBlockNamesThatBlock)
{
    const QString xml = ReadTextFile(Fixture());
    static const QRegularExpression instruction(QStringLiteral(
        R"re(<block type="blInstr"[^>]*hash="(\d+)"[^>]*><text><!\[CDATA\[(.*?)\]\]></text>)re"));
    int tried = 0;
    for (auto it = instruction.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A Python global statement binds a name rather than computing.
        if (match.captured(2).startsWith(QLatin1String("global ")))
            continue;
        const QString id = match.captured(1);
        SCOPED_TRACE(id.toStdString());
        QString faulty = xml;
        faulty.replace(match.capturedStart(2), match.capturedLength(2),
                       QString::fromUtf8(GetParam().Faulty));
        QTemporaryDir work;
        const QString project = work.filePath(QStringLiteral("pupil.xml"));
        WriteTextFile(project, faulty);
        const TExportRun run = RunExport({project, QStringLiteral("--check")});
        EXPECT_EQ(run.ExitCode, 1) << run.Err.toStdString();
        const QRegularExpression line(
            QStringLiteral("^%1:%2: error: .*%3")
                .arg(QRegularExpression::escape(project), id,
                     QRegularExpression::escape(QString::fromUtf8(GetParam().Complaint))),
            QRegularExpression::MultilineOption);
        EXPECT_TRUE(line.match(run.Out).hasMatch()) << run.Out.toStdString();
        ++tried;
    }
    EXPECT_GT(tried, 0);
}

INSTANTIATE_TEST_SUITE_P(
    RealCompilers, ExportCompilerCheck,
    ::testing::Values(
        TCompilerCheckCase{"c", "functions", "gcc", "undefinedName = 1", "undefinedName"},
        TCompilerCheckCase{"java", "functions", "javac", "undefinedName = 1", "cannot find symbol"},
        TCompilerCheckCase{"python", "teacher", "python3", "undefinedName = 1 +", "invalid syntax"},
        TCompilerCheckCase{"python", "recursion", "python3", "x = undefinedName", "undefinedName"}),
    [](const ::testing::TestParamInfo<TCompilerCheckCase> &AInfo) {
        return std::string(AInfo.param.Folder) + std::to_string(AInfo.index);
    });

} // namespace

// --save writes the project as the editor saves it: the file reads back to the same program, a
// bare file name lands in the current folder without a question, and a folder that is not
// there is an error.
TEST(ExportSave, TheSavedProjectGivesTheSameProgram)
{
    const QString fixture =
        QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/pascal/functions/project.xml");
    QTemporaryDir work;
    QProcess process;
    process.setWorkingDirectory(work.path());
    process.start(
        QStringLiteral(TESSALINE_EXPORT_PATH),
        {fixture, QStringLiteral("--save"), QStringLiteral("saved.xml"),
         QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString saved = work.filePath(QStringLiteral("saved.xml"));
    ASSERT_TRUE(QFile::exists(saved));

    const TExportRun original = RunExport({fixture});
    const TExportRun reread = RunExport({saved});
    EXPECT_EQ(reread.ExitCode, 0) << reread.Err.toStdString();
    // The program is named after its file.
    EXPECT_EQ(reread.Out.section(QLatin1Char('\n'), 4), original.Out.section(QLatin1Char('\n'), 4));

    const TExportRun missing =
        RunExport({fixture, QStringLiteral("--save"), work.filePath(QStringLiteral("no/x.xml"))});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_FALSE(missing.Err.isEmpty());
}
