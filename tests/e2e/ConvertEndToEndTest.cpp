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

// A Pascal fixture converted into one language. Every fixture converts whole into each, but
// for those refused on purpose below; a refused one tells what is left (exit status 1).
struct TConversion
{
    std::string Folder; // of the fixtures, under the fixtures' folder
    std::string Case;
    std::string Target; // language folder and --convert name
    bool Whole;
    std::string Reason; // of a refusal
};

struct TRefusal
{
    const char *Case;
    const char *Target; // nullptr: every language
    const char *Reason;
};

const TRefusal refusals[] = {
    // C passes an array as the place of its first element, without its length.
    {"arrayparams", "c", "the length of an array"},
    // Pascal copies an array passed by value; the targets pass the array itself.
    {"arraycopy", nullptr, "an array passed by value changed in the function"},
    // C and Java test a for loop's end at each step, Pascal works it out once.
    {"movingend", "c", "the end of a for loop changed inside it"},
    {"movingend", "java", "the end of a for loop changed inside it"},
};

// The Pascal end-to-end fixtures, and small programs of their own for the conversion (arrays
// from 1, records, enumerations, var parameters, function results, string routines, loops up
// and down, case ranges, div and mod of negative numbers); those also run as Pascal, which
// shows that their expected output is Pascal's own.
std::vector<TConversion> Conversions()
{
    std::vector<TConversion> conversions;
    for (const char *folder : {"e2e/pascal", "convert/programs"}) {
        const QDir root(QStringLiteral(TESSALINE_FIXTURES_DIR "/") + QLatin1String(folder));
        for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (!QFile::exists(root.filePath(name + QStringLiteral("/project.xml"))))
                continue;
            const bool own = qstrcmp(folder, "convert/programs") == 0;
            for (const char *target : {"pascal", "python", "c", "java"}) {
                if (!own && qstrcmp(target, "pascal") == 0)
                    continue;
                std::string reason;
                for (const TRefusal &refusal : refusals) {
                    if (name == QLatin1String(refusal.Case) && qstrcmp(target, "pascal") != 0 &&
                        (!refusal.Target || qstrcmp(refusal.Target, target) == 0))
                        reason = refusal.Reason;
                }
                conversions.push_back({folder, name.toStdString(), target, reason.empty(), reason});
            }
        }
    }
    return conversions;
}

void PrintTo(const TConversion &AConversion, std::ostream *AStream)
{
    *AStream << AConversion.Case << " to " << AConversion.Target;
}

std::string ConversionName(const ::testing::TestParamInfo<TConversion> &AInfo)
{
    return (AInfo.param.Folder == "e2e/pascal" ? "" : "own_") + AInfo.param.Case + "_" +
           AInfo.param.Target;
}

class ConvertedFixture : public ::testing::TestWithParam<TConversion>
{
};

TEST_P(ConvertedFixture, CompilesAndPrintsTheExpectedOutputOrTellsWhatIsLeft)
{
    const TConversion &conversion = GetParam();
    const QString caseDir = QStringLiteral(TESSALINE_FIXTURES_DIR "/") +
                            QString::fromStdString(conversion.Folder) + QLatin1Char('/') +
                            QString::fromStdString(conversion.Case);
    const QString language = QString::fromStdString(conversion.Target);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The Pascal program itself is run as it stands.
    const bool pascal = language == QLatin1String("pascal");
    const QString converted = pascal ? caseDir + QStringLiteral("/project.xml")
                                     : work.filePath(QStringLiteral("project.xml"));
    const QString definitions =
        QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    const QByteArray before = ReadTextFile(caseDir + QStringLiteral("/project.xml")).toUtf8();
    TRun conversionRun;
    conversionRun.ExitCode = 0;
    if (!pascal)
        conversionRun =
            RunProgram(QStringLiteral(TESSALINE_EXPORT_PATH),
                       {caseDir + QStringLiteral("/project.xml"), QStringLiteral("--convert"),
                        language, QStringLiteral("-o"), converted, definitions},
                       work.path());
    EXPECT_EQ(ReadTextFile(caseDir + QStringLiteral("/project.xml")).toUtf8(), before);
    if (!conversion.Whole) {
        EXPECT_EQ(conversionRun.ExitCode, 1);
        EXPECT_TRUE(conversionRun.Err.contains(": warning: not translated: "))
            << conversionRun.Err.toStdString();
        EXPECT_TRUE(conversionRun.Err.contains(conversion.Reason.c_str()))
            << conversionRun.Err.toStdString();
        return;
    }
    ASSERT_EQ(conversionRun.ExitCode, 0) << conversionRun.Err.toStdString();
    static const QHash<QString, QString> sources{
        {QStringLiteral("pascal"), QStringLiteral("prog.pas")},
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
                           : pascal                            ? "fpc"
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

INSTANTIATE_TEST_SUITE_P(PascalFixtures, ConvertedFixture, ::testing::ValuesIn(Conversions()),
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
    EXPECT_TRUE(err.startsWith(converted +
                               QStringLiteral(":104: warning: not translated: writeln(r:10)\n")))
        << err.toStdString();
    EXPECT_EQ(err.count(QStringLiteral("warning:")), 1) << err.toStdString();
    const QString text = ReadTextFile(converted);
    EXPECT_TRUE(text.contains(QStringLiteral("language=\"Java\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<![CDATA[i = 7 / 2]]>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<![CDATA[r = (double) i / 2]]>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<![CDATA[writeln(r:10)]]>"))) << text.toStdString();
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
