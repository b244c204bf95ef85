// tessaline-export --trace on the fixture projects, with the real compilers.
#include "support/TestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Every run hands this to the exporter, so it reads the definitions of the source tree. The macro
// has to expand to a string literal, because the pieces are joined at compile time.
const char *const Definitions = "-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions";

// A run that could not start keeps the defaults: exit code -1 and no lines.
struct TTraceRun
{
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
    QList<QJsonObject> Lines; // header, steps, end
};

// Names the program whose presence decides whether a language's fixtures can run; an unknown
// folder gives an empty name. For Java it is the compiler alone, while HaveCompilers also asks for
// the launcher.
QString ToolOf(const QString &ALanguageFolder)
{
    static const char *const tools[][2] = {
        {"c", "gcc"}, {"java", "javac"}, {"pascal", "fpc"}, {"python", "python3"}};
    for (const auto &tool : tools) {
        if (ALanguageFolder == QLatin1String(tool[0]))
            return QLatin1String(tool[1]);
    }
    return {};
}

// Runs the exporter in a temporary folder, feeds it AInput and collects the exit code, both output
// streams and the parsed trace. AExtra goes after the fixed arguments.
TTraceRun Trace(const QString &AProject, const QByteArray &AInput, const QStringList &AExtra = {})
{
    // The folder goes away when the function returns, so the trace has to be parsed into the
    // result before that.
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("trace.jsonl"));
    QProcess process;
    process.setWorkingDirectory(work.path());
    process.start(
        QStringLiteral(TESSALINE_EXPORT_PATH),
        QStringList{AProject, QStringLiteral("--trace"), file, QString::fromLatin1(Definitions)} +
            AExtra);
    TTraceRun run;
    if (!process.waitForStarted(20000))
        return run;
    // Closing the channel after the input lets a program that reads to the end of its input finish
    // instead of waiting for more.
    process.write(AInput);
    process.closeWriteChannel();
    // A run of more than two minutes is killed. The second wait lets its status settle, and as a
    // killed process did not exit normally, the code becomes -1.
    if (!process.waitForFinished(120000))
        process.kill();
    process.waitForFinished();
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    QFile trace(file);
    // A trace that was not written leaves Lines empty, which is what the refusal test looks for.
    if (trace.open(QIODevice::ReadOnly)) {
        // The piece after the last line feed is empty and must not count, or StepsOf would take it
        // for the end line.
        for (const QByteArray &line : trace.readAll().split('\n')) {
            if (!line.isEmpty())
                run.Lines.append(QJsonDocument::fromJson(line).object());
        }
    }
    return run;
}

// The kind of every block of the project file, by id.
QMap<int, QString> BlockKinds(const QString &AProject)
{
    QDomDocument document;
    QFile file(AProject);
    QMap<int, QString> kinds;
    // A project that cannot be read or parsed gives an empty map, and the callers' checks on
    // blocks then fail.
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return kinds;
    const QDomNodeList blocks = document.elementsByTagName(QStringLiteral("block"));
    for (int i = 0; i < blocks.size(); ++i) {
        const QDomElement block = blocks.at(i).toElement();
        kinds.insert(block.attribute(QStringLiteral("hash")).toInt(),
                     block.attribute(QStringLiteral("type")));
    }
    return kinds;
}

// Cuts off the header and the end line: 7 lines give mid(1, 5), the five steps. A single line has
// to be caught before that, since a length of -1 would mean the whole rest of the list.
QList<QJsonObject> StepsOf(const TTraceRun &ARun)
{
    return ARun.Lines.size() < 2 ? QList<QJsonObject>() : ARun.Lines.mid(1, ARun.Lines.size() - 2);
}

// The variables as the last step sees them: its full line and the changes after it.
QJsonObject FinalVariables(const QList<QJsonObject> &ASteps)
{
    QJsonObject values;
    for (const QJsonObject &step : ASteps) {
        // A full line replaces all that was known, so a variable it no longer lists is dropped:
        // vars {a:1,b:2}, then set {a:3}, then vars {b:5} end as {b:5}.
        if (step.contains(QLatin1String("vars")))
            values = step[QLatin1String("vars")].toObject();
        const QJsonObject set = step[QLatin1String("set")].toObject();
        for (auto it = set.begin(); it != set.end(); ++it)
            values.insert(it.key(), it.value());
    }
    return values;
}

struct TCase
{
    std::string Language;
    std::string Name;
};

QString CaseDir(const TCase &ACase)
{
    return QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/%1/%2")
        .arg(QString::fromStdString(ACase.Language), QString::fromStdString(ACase.Name));
}

// Lists the fixture folders, so a new folder under one of these languages becomes a test without a
// change here. A language added to the list also needs its entry in ToolOf, or its cases are
// skipped.
std::vector<TCase> TracedCases()
{
    std::vector<TCase> cases;
    for (const char *language : {"c", "java", "pascal", "python"}) {
        const QDir dir(QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/") + QLatin1String(language));
        for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            cases.push_back({language, name.toStdString()});
    }
    return cases;
}

class TracedFixture : public ::testing::TestWithParam<TCase>
{
};

// Tracing must not alter the program, so its output and exit code are compared first. Then the
// steps are checked against the end line, the blocks of the project and the length of the output.
TEST_P(TracedFixture, PrintsWhatTheProgramPrintsAndTracesOnlyItsBlocks)
{
    const QString dir = CaseDir(GetParam());
    if (QStandardPaths::findExecutable(ToolOf(QString::fromStdString(GetParam().Language)))
            .isEmpty())
        GTEST_SKIP() << "no compiler";
    const QString project = dir + QStringLiteral("/project.xml");
    const TTraceRun run = Trace(project, ReadTextFile(dir + QStringLiteral("/input.txt")).toUtf8());
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out.toStdString(),
              ReadTextFile(dir + QStringLiteral("/expected.txt")).toStdString());
    // A header, one step and the end line are the least that is accepted; steps.first() below
    // depends on it.
    ASSERT_GE(run.Lines.size(), 3);
    EXPECT_EQ(run.Lines.first()[QLatin1String("trace")].toInt(), 1);
    const QJsonObject end = run.Lines.last()[QLatin1String("end")].toObject();
    const QList<QJsonObject> steps = StepsOf(run);
    EXPECT_EQ(end[QLatin1String("steps")].toInt(), steps.size());
    EXPECT_EQ(end[QLatin1String("exit")].toInt(), 0);
    EXPECT_FALSE(end[QLatin1String("truncated")].toBool());
    const QMap<int, QString> kinds = BlockKinds(project);
    qint64 out = 0;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QJsonObject &step = steps[i];
        EXPECT_EQ(step[QLatin1String("step")].toInt(), i + 1);
        const int block = step[QLatin1String("block")].toInt();
        EXPECT_TRUE(kinds.contains(block)) << "step " << i + 1 << " names block " << block;
        EXPECT_GE(step[QLatin1String("depth")].toInt(), 0);
        // The output only grows, up to what the program printed.
        const qint64 now = step[QLatin1String("out")].toInteger();
        EXPECT_GE(now, out);
        out = now;
    }
    EXPECT_LE(out, run.Out.size());
    // The first step has to carry the full list, because FinalVariables and LastSeenValues lay the
    // later changes over it.
    EXPECT_TRUE(steps.first().contains(QLatin1String("vars")));
}

// GoogleTest takes only letters, digits and underscores in a parameter name, so a folder "if-else"
// of the language "c" becomes c_if_else. Folders that differ in the replaced characters alone
// would clash.
std::string CaseName(const ::testing::TestParamInfo<TCase> &AInfo)
{
    std::string name = AInfo.param.Language + "_" + AInfo.param.Name;
    for (char &c : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TracedFixture, ::testing::ValuesIn(TracedCases()), CaseName);

QString TraceFixture(const char *AName)
{
    return QStringLiteral(TESSALINE_FIXTURES_DIR "/trace/") + QLatin1String(AName) +
           QStringLiteral("/project.xml");
}

// The tests that ask this run one job in four languages, so a single missing tool skips them
// whole. Java needs two tools, one to compile and one to run.
bool HaveCompilers()
{
    for (const char *tool : {"fpc", "gcc", "javac", "java", "python3"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    }
    return true;
}

// gcd with a while loop, an if-else and a for loop, drawn alike in each language.
// The value each variable had at the last step that saw it, as the steps' full lines and
// changes give them.
QJsonObject LastSeenValues(const QList<QJsonObject> &ASteps)
{
    // A full line rebuilds current, but seen only gains or overwrites entries, so a local that
    // went out of scope keeps its last value. Vars {p:1} followed by vars {q:2} give {p:1,q:2}
    // here, where FinalVariables gives {q:2}.
    QJsonObject current;
    QJsonObject seen;
    for (const QJsonObject &step : ASteps) {
        if (step.contains(QLatin1String("vars")))
            current = step[QLatin1String("vars")].toObject();
        const QJsonObject set = step[QLatin1String("set")].toObject();
        for (auto it = set.begin(); it != set.end(); ++it)
            current.insert(it.key(), it.value());
        for (auto it = current.begin(); it != current.end(); ++it)
            seen.insert(it.key(), it.value());
    }
    return seen;
}

struct TValueCase
{
    const char *Language;
    const char *Fixture;
    const char *Variable;
    const char *Json;
};

// Records as objects of their fields, enumeration values by name, arrays of every dimension
// as nested lists, and a local declared without a value, in each language that declares them
// (an object's fields compare in the order of their names).
TEST(TracedRun, WritesRecordsEnumerationsAndArraysAsValues)
{
    static const TValueCase cases[] = {
        {"c", "records", "p", R"({"x":3,"y":4})"},
        {"c", "records", "c", R"("Blue")"},
        {"c", "records", "q", R"({"x":3,"y":4})"},
        {"c", "arrays", "m", "[[11,12,13],[21,22,23]]"},
        {"c", "strings", "text", R"("abcabc")"},
        {"pascal", "records", "p", R"({"x":3,"y":4})"},
        {"pascal", "records", "c", R"("Blue")"},
        {"pascal", "records", "q", R"({"x":3,"y":4})"},
        {"pascal", "arrays", "v", "[1,4,9,16,25]"},
        {"pascal", "arrays", "m", "[[11,12,13],[21,22,23]]"},
        {"python", "records_enums", "c", R"("GREEN")"},
        {"python", "records_enums", "k", R"("BLUE")"},
        {"python", "records_enums", "m", "[[0,0],[7,0]]"},
        {"java", "records", "s", R"({"marks":[9,7],"name":"Ada"})"},
        {"java", "recursion_scope", "half", "32"},
    };
    for (const TValueCase &value : cases) {
        SCOPED_TRACE(std::string(value.Language) + "/" + value.Fixture + " " + value.Variable);
        // A missing compiler passes over its own cases only, so the other languages are still
        // checked.
        if (QStandardPaths::findExecutable(ToolOf(QLatin1String(value.Language))).isEmpty())
            continue;
        const QString dir = CaseDir({value.Language, value.Fixture});
        const TTraceRun run = Trace(dir + QStringLiteral("/project.xml"),
                                    ReadTextFile(dir + QStringLiteral("/input.txt")).toUtf8());
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const QJsonObject seen = LastSeenValues(StepsOf(run));
        ASSERT_TRUE(seen.contains(QLatin1String(value.Variable)));
        const QJsonValue got = seen[QLatin1String(value.Variable)];
        // QJsonDocument holds an object or an array at the top, so a single value is wrapped in an
        // array and the two brackets are cut off again: 32 becomes [32] and then 32. A string
        // keeps its quotes.
        const QByteArray text =
            got.isObject() ? QJsonDocument(got.toObject()).toJson(QJsonDocument::Compact)
            : got.isArray()
                ? QJsonDocument(got.toArray()).toJson(QJsonDocument::Compact)
                : QJsonDocument(QJsonArray{got}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        EXPECT_EQ(text.toStdString(), value.Json);
    }
}

TEST(TracedRun, SameFlowchartStepsAlikeInEveryLanguage)
{
    if (!HaveCompilers())
        GTEST_SKIP() << "no compiler";
    // Block ids are turned into kinds before the comparison, so the four projects may number their
    // blocks differently.
    struct TLanguage
    {
        const char *Fixture;
        QList<QString> Kinds;
        QJsonObject Final;
    };
    TLanguage languages[] = {
        {"gcd_python", {}, {}}, {"gcd_c", {}, {}}, {"gcd_java", {}, {}}, {"gcd_pascal", {}, {}}};
    for (TLanguage &language : languages) {
        const QString project = TraceFixture(language.Fixture);
        const TTraceRun run = Trace(project, "48 18\n");
        ASSERT_EQ(run.ExitCode, 0) << language.Fixture << run.Err.toStdString();
        EXPECT_EQ(run.Out.toStdString(), "gcd 6\nsum 6\n") << language.Fixture;
        const QMap<int, QString> kinds = BlockKinds(project);
        for (const QJsonObject &step : StepsOf(run))
            language.Kinds.append(kinds.value(step[QLatin1String("block")].toInt()));
        language.Final = FinalVariables(StepsOf(run));
    }
    EXPECT_EQ(languages[0].Kinds, languages[1].Kinds);
    EXPECT_EQ(languages[0].Kinds, languages[2].Kinds);
    EXPECT_EQ(languages[0].Kinds, languages[3].Kinds);
    // The remainders of 48 and 18 run 12, 6, 0: three turns, and one more step on the while block
    // for the check that ends the loop.
    EXPECT_EQ(languages[0].Kinds.count(QStringLiteral("blWhile")), 4);
    EXPECT_EQ(languages[0].Kinds.count(QStringLiteral("blFor")), 3);
    // The for loop's variable is left out: after the loop the counter of C and Java is one
    // past the stop value, Python's stays on the last turn's value and Pascal's is undefined.
    for (const char *name : {"a", "b", "t", "s"}) {
        for (const TLanguage &language : languages) {
            // The two defaults differ, so a variable missing everywhere compares -1 with -2 and
            // fails, even where the first language is compared with itself.
            EXPECT_EQ(language.Final[QLatin1String(name)].toInt(-1),
                      languages[0].Final[QLatin1String(name)].toInt(-2))
                << language.Fixture << " " << name;
        }
    }
    EXPECT_EQ(languages[0].Final[QLatin1String("a")].toInt(), 6);
    EXPECT_EQ(languages[0].Final[QLatin1String("s")].toInt(), 6);
}

// The limit cuts the trace and not the program: the full output and exit code 0 are still
// expected, next to five steps and the truncated mark in the end line.
TEST(TracedRun, StopsAtTheLimitWhileTheProgramRunsOn)
{
    if (!HaveCompilers())
        GTEST_SKIP() << "no compiler";
    for (const char *fixture : {"gcd_python", "gcd_c", "gcd_java", "gcd_pascal"}) {
        const TTraceRun run = Trace(TraceFixture(fixture), "48 18\n",
                                    {QStringLiteral("--trace-limit"), QStringLiteral("5")});
        ASSERT_EQ(run.ExitCode, 0) << fixture << run.Err.toStdString();
        EXPECT_EQ(run.Out.toStdString(), "gcd 6\nsum 6\n") << fixture;
        EXPECT_EQ(StepsOf(run).size(), 5) << fixture;
        const QJsonObject end = run.Lines.last()[QLatin1String("end")].toObject();
        EXPECT_EQ(end[QLatin1String("steps")].toInt(), 5) << fixture;
        EXPECT_TRUE(end[QLatin1String("truncated")].toBool()) << fixture;
    }
}

// A failing assertion (C), an uncaught exception (Python, Java) and a runtime error (Pascal):
// the last step is the block that failed, and the trace still ends with the program's status.
TEST(TracedRun, CrashEndsTheTraceAtTheFailingBlock)
{
    if (!HaveCompilers())
        GTEST_SKIP() << "no compiler";
    struct TCrash
    {
        const char *Fixture;
        int Block;
    };
    // The fixtures come from two folders, so the path is put together here and not by
    // TraceFixture.
    for (const TCrash crash : {TCrash{"build/runtime_c", 103}, TCrash{"build/runtime_python", 5},
                               TCrash{"trace/crash_java", 5}, TCrash{"trace/crash_pascal", 5}}) {
        const TTraceRun run =
            Trace(QStringLiteral(TESSALINE_FIXTURES_DIR "/") + QLatin1String(crash.Fixture) +
                      QStringLiteral("/project.xml"),
                  {});
        EXPECT_NE(run.ExitCode, 0) << crash.Fixture;
        EXPECT_EQ(run.Out.toStdString(), "before\n") << crash.Fixture;
        const QList<QJsonObject> steps = StepsOf(run);
        // The test has to stop here on an empty list, because last() needs an element. One step
        // also means that the end line read below exists.
        ASSERT_FALSE(steps.isEmpty()) << crash.Fixture << run.Err.toStdString();
        EXPECT_EQ(steps.last()[QLatin1String("block")].toInt(), crash.Block) << crash.Fixture;
        const QJsonObject end = run.Lines.last()[QLatin1String("end")].toObject();
        // The exporter has to pass the program's status on as its own exit code, and the trace has
        // to name the same number.
        EXPECT_EQ(end[QLatin1String("exit")].toInt(), run.ExitCode) << crash.Fixture;
        EXPECT_EQ(end[QLatin1String("steps")].toInt(), steps.size()) << crash.Fixture;
    }
}

// A refusal ends with exit code 1, a message and no trace line at all, unlike a crash, which still
// leaves its steps and an end line.
TEST(TracedRun, LanguageWithoutTracePointsIsRefused)
{
    const TTraceRun run =
        Trace(QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/tibasic/blocks/project.xml"), {});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Lines.isEmpty());
    EXPECT_NE(run.Err.indexOf("cannot be traced"), -1) << run.Err.toStdString();
}

} // namespace
