#include "E2ERun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A Pascal fixture converted into one language: whether the whole of it translates. A copy
// with anything left untranslated is told (exit status 1) and is not run.
struct TConversion
{
    const char *Case;
    const char *Target; // language folder and --convert name
    bool Whole;
};

const TConversion conversions[] = {
    // A sqrt and "pi" need the math library, which only a function or a data type can name.
    {"arithmetic", "python", false},
    {"arithmetic", "c", false},
    {"arithmetic", "java", true},
    {"arrays", "python", true},
    {"arrays", "c", true},
    {"arrays", "java", true},
    {"blocks", "python", true},
    {"blocks", "c", true},
    {"blocks", "java", true},
    // Python compares each case branch with one value.
    {"caseof", "python", false},
    // In C and Java caseof converts whole but prints otherwise: it reads its for variable after
    // the loop, which Pascal leaves undefined (Free Pascal keeps the last value, C and Java
    // step one past it). It is left out.
    {"functions", "python", false},
    {"functions", "c", true},
    {"functions", "java", false},
    {"ifchain", "python", false},
    {"ifchain", "c", true},
    {"ifchain", "java", true},
    {"loops", "python", true},
    {"loops", "c", true},
    {"loops", "java", true},
    {"mathunit", "python", false},
    {"mathunit", "c", false},
    {"mathunit", "java", true},
    {"primes", "python", false},
    {"primes", "c", false},
    {"primes", "java", false},
    {"records", "python", true},
    {"records", "c", true},
    {"records", "java", false},
    {"strings", "python", false},
    {"strings", "c", false},
    {"strings", "java", true},
    {"teacher", "python", true},
    {"teacher", "c", true},
    {"teacher", "java", true},
};

void PrintTo(const TConversion &AConversion, std::ostream *AStream)
{
    *AStream << AConversion.Case << " to " << AConversion.Target;
}

std::string ConversionName(const ::testing::TestParamInfo<TConversion> &AInfo)
{
    return std::string(AInfo.param.Case) + "_" + AInfo.param.Target;
}

class ConvertedFixture : public ::testing::TestWithParam<TConversion>
{
};

TEST_P(ConvertedFixture, CompilesAndPrintsTheExpectedOutputOrTellsWhatIsLeft)
{
    const TConversion &conversion = GetParam();
    const QString caseDir = QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/pascal/") +
                            QString::fromLatin1(conversion.Case);
    const QString language = QString::fromLatin1(conversion.Target);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString converted = work.filePath(QStringLiteral("project.xml"));
    const QString definitions =
        QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    const QByteArray before = ReadTextFile(caseDir + QStringLiteral("/project.xml")).toUtf8();
    const TRun conversionRun =
        RunProgram(QStringLiteral(TESSALINE_EXPORT_PATH),
                   {caseDir + QStringLiteral("/project.xml"), QStringLiteral("--convert"), language,
                    QStringLiteral("-o"), converted, definitions},
                   work.path());
    EXPECT_EQ(ReadTextFile(caseDir + QStringLiteral("/project.xml")).toUtf8(), before);
    if (!conversion.Whole) {
        EXPECT_EQ(conversionRun.ExitCode, 1);
        EXPECT_TRUE(conversionRun.Err.contains(": warning: not translated: "))
            << conversionRun.Err.toStdString();
        return;
    }
    ASSERT_EQ(conversionRun.ExitCode, 0) << conversionRun.Err.toStdString();
    static const QHash<QString, QString> sources{
        {QStringLiteral("python"), QStringLiteral("prog.py")},
        {QStringLiteral("c"), QStringLiteral("prog.c")},
        {QStringLiteral("java"), QStringLiteral("Main.java")}};
    const QString source = work.filePath(sources.value(language));
    const TRun exported =
        RunProgram(QStringLiteral(TESSALINE_EXPORT_PATH),
                   {converted, QStringLiteral("-o"), source, definitions}, work.path());
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();
    const char *compiler = language == QLatin1String("c")      ? "gcc"
                           : language == QLatin1String("java") ? "javac"
                                                               : "python3";
    if (QStandardPaths::findExecutable(QString::fromLatin1(compiler)).isEmpty())
        GTEST_SKIP() << compiler << " is not installed";
    std::string failure;
    const QByteArray input = ReadTextFile(caseDir + QStringLiteral("/input.txt")).toUtf8();
    const TRun program = CompileAndRun(language, source, work.path(), input, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(program.Started);
    EXPECT_EQ(program.ExitCode, 0) << program.Err.toStdString();
    EXPECT_EQ(program.Out.toStdString(),
              ReadTextFile(caseDir + QStringLiteral("/expected.txt")).toStdString())
        << ReadTextFile(source).toStdString();
}

INSTANTIATE_TEST_SUITE_P(PascalFixtures, ConvertedFixture, ::testing::ValuesIn(conversions),
                         ConversionName);

} // namespace

namespace {

// What cannot be translated is kept as it was, told with its block and counted in the exit
// status; the rest of the copy is translated.
TEST(ProjectConversion, UntranslatedStatementIsKeptToldAndCounted)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString converted = work.filePath(QStringLiteral("new.xml"));
    const TRun run = RunProgram(
        QStringLiteral(TESSALINE_EXPORT_PATH),
        {QStringLiteral(TESSALINE_FIXTURES_DIR "/convert/untranslatable.xml"),
         QStringLiteral("--convert"), QStringLiteral("Java"), QStringLiteral("-o"), converted},
        work.path());
    EXPECT_EQ(run.ExitCode, 1);
    const QString err = QString::fromUtf8(run.Err);
    EXPECT_TRUE(
        err.startsWith(converted + QStringLiteral(":104: warning: not translated: writeln(r)\n")))
        << err.toStdString();
    EXPECT_EQ(err.count(QStringLiteral("warning:")), 1) << err.toStdString();
    const QString text = ReadTextFile(converted);
    EXPECT_TRUE(text.contains(QStringLiteral("language=\"Java\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<![CDATA[i = 7 / 2]]>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<![CDATA[r = (double) i / 2]]>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<![CDATA[writeln(r)]]>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("type=\"double\""))) << text.toStdString();
}

// A project in another language, or a language without a translator, converts nothing.
TEST(ProjectConversion, OnlyPascalProjectsConvertIntoKnownLanguages)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString converted = work.filePath(QStringLiteral("new.xml"));
    const TRun fromC = RunProgram(
        QStringLiteral(TESSALINE_EXPORT_PATH),
        {QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/c/loops/project.xml"),
         QStringLiteral("--convert"), QStringLiteral("Java"), QStringLiteral("-o"), converted},
        work.path());
    EXPECT_EQ(fromC.ExitCode, 1);
    EXPECT_TRUE(fromC.Err.contains("only Pascal projects convert")) << fromC.Err.toStdString();
    const TRun toBasic = RunProgram(
        QStringLiteral(TESSALINE_EXPORT_PATH),
        {QStringLiteral(TESSALINE_FIXTURES_DIR "/convert/untranslatable.xml"),
         QStringLiteral("--convert"), QStringLiteral("TIBasic"), QStringLiteral("-o"), converted},
        work.path());
    EXPECT_EQ(toBasic.ExitCode, 2);
    EXPECT_FALSE(QFile::exists(converted));
}

} // namespace
