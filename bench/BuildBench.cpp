/*
 * Measures the way from a generated program to what the user sees of its build: compiler messages
 * turned into marks on blocks, a running program's output streamed into the pane, and a whole
 * round of the live check. Each benchmark first constructs a TBenchProcess, which holds the
 * settings directory and ties the process objects and forms to its lifetime, so what is declared
 * after it is destroyed while they still exist. Programs and projects are prepared before the
 * timed loop, and figures beyond the time per iteration leave through AState.counters. The
 * benchmarks that start an outside tool look for it first and skip when it is missing.
 */
#include "BenchFlowchart.h"

#include "build/BuildMarks.h"
#include "build/LiveCheck.h"
#include "build/Build_Pane.h"
#include "build/CompilerMessages.h"
#include "build/MessageMapping.h"
#include "lang/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "flowchart/XMLProcessor.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

// The processor time this thread has used, in milliseconds: a gap measured with it leaves out the
// time other processes of a busy machine took.
double ThreadCpuMs()
{
    // CLOCK_THREAD_CPUTIME_ID counts the calling thread only, so two readings may be subtracted
    // only when both come from the same thread. Seconds and nanoseconds are joined as
    // milliseconds: 2 s and 500000 ns give 2000.5.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The process objects and the application forms of one benchmark, in language ALanguage.
class TBenchProcess
{
public:
    explicit TBenchProcess(const char *ALanguage)
    {
        // The language is set once the definitions are loaded and before the forms are created, so
        // the forms come up with it as the current one.
        StartWithShippedDefinitions(FDir);
        GSettings->SetCurrentLangName(QString::fromLatin1(ALanguage));
        CreateApplicationForms();
    }
    ~TBenchProcess()
    {
        // Reset runs first, while forms and process objects both exist; then the forms go before
        // the process objects they were created after.
        TInfra::Reset();
        DestroyApplicationForms();
        TInfra::FreeProcessObjects();
    }
    // A copy would run the teardown a second time on the same process-wide objects.
    TBenchProcess(const TBenchProcess &) = delete;
    TBenchProcess &operator=(const TBenchProcess &) = delete;

private:
    // As a member it is destroyed after the destructor's body, so the directory with the settings
    // file is there until the process objects are gone.
    QTemporaryDir FDir;
};

// 1,000 compiler messages about rows spread over the generated program of a 10,000-block
// flowchart: read from the compiler's text, looked up in the row table, put on their blocks as
// marks and named by their block path, as a build does with them.
void BM_MapCompilerMessages(benchmark::State &AState)
{
    TBenchProcess process("ANSI C");
    TProject *project = TProject::GetInstance();
    project->Name = QStringLiteral("bench");
    auto *main = new TMainBlock(project->MainPage(), QPoint(10, 10));
    new TUserFunction(nullptr, main);
    BuildFlowchart(main, 10000);
    const TOutputLines program = TInfra::GenerateProgram();
    const int rows = static_cast<int>(program.size());
    QString output;
    for (int i = 0; i < 1000; ++i) {
        // Spreads the rows evenly from the first to the last: i = 0 gives 1 and i = 999 gives 1 +
        // (rows - 1) = rows. The product is made in 64 bits, since 999 * (rows - 1) leaves the
        // range of an int at about 2.1 million rows.
        const int row = 1 + static_cast<int>(static_cast<qint64>(i) * (rows - 1) / 999);
        // The text holds %1 twice and the single arg call fills both, so the location line and the
        // quoted source line name the same row.
        output += QStringLiteral("bench.c: In function 'main':\n"
                                 "bench.c:%1:5: error: 'undefinedName' undeclared (first use in "
                                 "this function)\n"
                                 "   %1 |     undefinedName = 1;\n"
                                 "      |     ^~~~~~~~~~~~~\n")
                      .arg(row);
    }
    TBuildRows table;
    // Filled once before the loop, so the timings cover the lookups in the table and not its
    // making. It must come from the same program the row numbers were taken from.
    table.Assign(program);
    double worstMs = 0;
    int marked = 0;
    for (auto _ : AState) {
        TBuildMarks marks;
        const auto start = std::chrono::steady_clock::now();
        const QList<TMappedMessage> mapped =
            MapMessages(ParseCompilerOutput(output, QStringLiteral("bench.c")), table,
                        QStringLiteral("bench.c"));
        qsizetype pathLength = 0;
        for (const TMappedMessage &message : mapped) {
            // A message that belongs to no block has a null Object and gets neither a mark nor a
            // path.
            if (message.Object) {
                marks.Mark(message.Object, message.Message);
                pathLength += TBuildMarks::PathOf(message.Object).size();
            }
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        worstMs = std::max(worstMs, ms);
        // Taken before the marks are cleared below.
        marked = marks.Count();
        benchmark::DoNotOptimize(pathLength);
        // Clearing the marks is no part of what is measured: it is kept out of the library's time
        // here, and out of worst_ms because ms was read before.
        AState.PauseTiming();
        marks.Clear();
        AState.ResumeTiming();
    }
    // The library reports the mean of the iterations; worst_ms adds the slowest single one.
    AState.counters["worst_ms"] = worstMs;
    AState.counters["rows"] = rows;
    AState.counters["marked"] = marked;
}
BENCHMARK(BM_MapCompilerMessages)->Iterations(5)->Unit(benchmark::kMillisecond);

// The build pane showing a program that writes 10 MB to its standard output as fast as it can:
// the longest time between two turns of the event loop while the output streams in.
void BM_PaneOutput10MB(benchmark::State &AState)
{
    // Checked before anything is started, so the early return has nothing to tear down.
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        AState.SkipWithError("python3 is not installed");
        return;
    }
    TBenchProcess process("Python 3");
    TLangDefinition lang;
    lang.DefaultExt = QStringLiteral("py");
    lang.BuildCommand = QStringLiteral("python3 -m py_compile %s1");
    lang.RunCommand = QStringLiteral("python3 %s1");
    // Each written line is 99 characters and a newline, 100 bytes, and 100000 of them make the
    // 10,000,000 bytes. The doubled backslash leaves \n for Python to interpret. The lines come
    // from no block, hence the null pointers.
    const TOutputLines program{{QStringLiteral("import sys"), nullptr},
                               {QStringLiteral("line = 'x' * 99 + '\\n'"), nullptr},
                               {QStringLiteral("for i in range(100000):"), nullptr},
                               {QStringLiteral("    sys.stdout.write(line)"), nullptr}};
    double worstGapMs = 0;
    double worstCpuGapMs = 0;
    double totalMs = 0;
    for (auto _ : AState) {
        TBuildPane pane;
        pane.resize(900, 400);
        pane.show();
        QEventLoop loop;
        // Signals chain the steps: the end of the build starts the run, and the end of the run
        // leaves the loop. A run that does not start has to quit the loop itself, or exec would go
        // on waiting for RunFinished. With loop as the receiver, the connections end when it is
        // destroyed, which happens before pane goes.
        QObject::connect(&pane.Session(), &TBuildSession::BuildFinished, &loop, [&] {
            QString error;
            if (!pane.Session().Run(error))
                loop.quit();
        });
        QObject::connect(&pane.Session(), &TBuildSession::RunFinished, &loop, &QEventLoop::quit);
        QString error;
        if (!pane.Session().Build(program, lang, QStringLiteral("flood"), true, error)) {
            AState.SkipWithError(qPrintable(error));
            return;
        }
        // A zero timer runs once per turn of the event loop.
        QElapsedTimer clock;
        // The clock starts once Build has returned, so the figures cover the rest of the build,
        // the run and the streaming, but not the creation of the pane.
        clock.start();
        qint64 last = clock.nsecsElapsed();
        double lastCpu = ThreadCpuMs();
        double gapMs = 0;
        double cpuGapMs = 0;
        QTimer turn;
        turn.setInterval(0);
        QObject::connect(&turn, &QTimer::timeout, &loop, [&] {
            const qint64 now = clock.nsecsElapsed();
            const double nowCpu = ThreadCpuMs();
            // Whatever the loop did since the last turn lies in this difference: turns at 0, 3 and
            // 20 ms leave gapMs at 17. Both clocks are read in the same turn, so a gap long on the
            // wall clock but short in processor time was mostly spent waiting.
            gapMs = std::max(gapMs, (now - last) / 1e6);
            cpuGapMs = std::max(cpuGapMs, nowCpu - lastCpu);
            last = now;
            lastCpu = nowCpu;
        });
        turn.start();
        loop.exec();
        turn.stop();
        // Runs after the last turn, so its time counts in total_ms but not in the gaps.
        pane.FlushOutput();
        totalMs = clock.nsecsElapsed() / 1e6;
        worstGapMs = std::max(worstGapMs, gapMs);
        worstCpuGapMs = std::max(worstCpuGapMs, cpuGapMs);
        benchmark::DoNotOptimize(pane.OutputView()->blockCount());
    }
    // The two gaps are the worst over the iterations, while total_ms is that of the last one.
    AState.counters["longest_gap_ms"] = worstGapMs;
    AState.counters["longest_gap_cpu_ms"] = worstCpuGapMs;
    AState.counters["total_ms"] = totalMs;
}
BENCHMARK(BM_PaneOutput10MB)->Iterations(3)->Unit(benchmark::kMillisecond);

// A project of ABlocks blocks in ALanguage: instructions "x = x + 1" with every fifth block a
// while loop "x < 100" holding the next ones, four deep, and the global variable x.
QString CheckProjectXml(const QString &ALanguage, int ABlocks)
{
    // The blocks are written as one flat string: a while is opened and left open, the following
    // blocks fall inside it, and depth counts the open ones so that each is closed once. The ids
    // start above 1 and 2, the hashes of the main block and its branch.
    QString body;
    int id = 10;
    int depth = 0;
    for (int i = 0; i < ABlocks; ++i) {
        // Blocks 4, 9 and 14 open loops, block 18 closes one, 19 and 24 bring the depth to four,
        // and at 29 the full depth lets an instruction be written instead.
        if (i % 5 == 4 && depth < 4) {
            body += QStringLiteral(
                        "<block type=\"blWhile\" frame=\"0\" x=\"0\" y=\"0\" h=\"131\" "
                        "w=\"240\" bh=\"120\" brx=\"120\" bry=\"109\" hash=\"%1\" memW=\"280\" "
                        "memH=\"182\" mem_vscroll=\"1\" mem_hscroll=\"0\" mem_wordwrap=\"1\" "
                        "fontsize=\"8\" fontstyle=\"0\" fw=\"140\" fh=\"91\" "
                        "folded=\"0\"><text><![CDATA[x < 100]]></text><branch "
                        "hash=\"%2\"><x>120</x><y>109</y>")
                        .arg(id + 1)
                        .arg(id + 2);
            // A while takes two numbers, one for the block and one for its branch; an instruction
            // takes one. After four instructions with 11 to 14, the first while gets 15 and 16.
            id += 2;
            ++depth;
            continue;
        }
        body += QStringLiteral("<block type=\"blInstr\" frame=\"0\" x=\"0\" y=\"0\" h=\"51\" "
                               "w=\"140\" hash=\"%1\" fontsize=\"8\" fontstyle=\"0\"><text>"
                               "<![CDATA[x = x + 1]]></text></block>")
                    .arg(++id);
        // Both remainders match for i = 3, 18, 33 and so on, every fifteenth block; at 3 no loop
        // is open yet. The instruction just added is inside the loop being closed, so no loop
        // closed here is empty.
        if (i % 5 == 3 && depth > 0 && i % 3 == 0) {
            body += QStringLiteral("</branch></block>");
            --depth;
        }
    }
    // Loops still open after the last block are closed here, or the XML would not be well formed.
    for (; depth > 0; --depth)
        body += QStringLiteral("</branch></block>");
    // The blocks go into the branch of the main block. One arg call takes both values, so a
    // percent sign in the body would not be read as a place to fill.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project language=\"%1\" "
               "tslnVersion=\"0.1.0.1\" var_win_h=\"323\" var_win_w=\"610\"><pages><page "
               "name=\"mainPage#!\" "
               "hScrollRange=\"800\" vScrollRange=\"600\" hScrollPos=\"0\" "
               "vScrollPos=\"0\"/></pages><var type=\"int\" size=\"1\" init=\"\" "
               "name=\"x\" extern=\"cbUnchecked\"/><routine><block type=\"blMain\" "
               "frame=\"0\" x=\"10\" y=\"10\" h=\"200\" w=\"200\" bh=\"50\" "
               "brx=\"50\" bry=\"59\" hash=\"1\" fontsize=\"8\" fontstyle=\"0\" "
               "memW=\"280\" memH=\"182\" mem_vscroll=\"1\" mem_hscroll=\"0\" mem_wordwrap=\"1\" "
               "fw=\"140\" fh=\"91\" folded=\"0\" ZOrdVal=\"0\"><branch "
               "hash=\"2\"><x>50</x><y>59</y>%2</branch></block></routine></project>\n")
        .arg(ALanguage, body);
}

// One round of the compiler's check of a 1,000-block program, from the end of the pause after
// typing to the marks on the blocks: the program generated, written, checked by the language's
// compiler, its messages read and placed. One statement is faulty, so one mark is placed.
void BM_CompilerCheckRound(benchmark::State &AState, const char *ALanguage, const char *ATool)
{
    // ATool serves this test only; the check itself is started without it.
    if (QStandardPaths::findExecutable(QString::fromLatin1(ATool)).isEmpty()) {
        AState.SkipWithError("the compiler is not installed");
        return;
    }
    TBenchProcess process(ALanguage);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.xml"));
    {
        QString xml = CheckProjectXml(QString::fromLatin1(ALanguage), 1000);
        // Only the last instruction changes, and it now reads y, which the project does not
        // declare. The 9 is the length of the text replaced. This has to come before the operator
        // is exchanged below, after which the search text might no longer occur.
        xml.replace(xml.lastIndexOf(QStringLiteral("x = x + 1")), 9, QStringLiteral("x = y + 1"));
        // With := as the operator, "x = y + 1" becomes "x := y + 1", while the conditions "x <
        // 100" stay as they are. The type name of the variable hangs on the same test.
        if (GInfra->CurrentLang()->AssignOperator != QLatin1String("=")) {
            xml.replace(QStringLiteral("x = "), QStringLiteral("x ") +
                                                    GInfra->CurrentLang()->AssignOperator +
                                                    QLatin1Char(' '));
            xml.replace(QStringLiteral("type=\"int\""), QStringLiteral("type=\"integer\""));
        }
        // The enclosing braces end the life of out, which closes the file and writes what is
        // buffered before the import reads it.
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(xml.toUtf8());
    }
    TProject *project = TProject::GetInstance();
    project->Name = QStringLiteral("bench");
    TXMLProcessor::ImportFromXMLFile(
        [project](const QDomElement &ARoot, TImportMode AMode) {
            return project->ImportFromXML(ARoot, AMode);
        },
        impAll, file);
    TLiveCheck check;
    int marks = 0;
    for (auto _ : AState) {
        // A new spy for each round, made before the round starts, sees only that round's signal.
        // wait turns the event loop meanwhile, for at most 60 seconds, so the round can go on.
        QSignalSpy finished(&check, &TLiveCheck::RoundFinished);
        check.RunNow();
        if (!finished.wait(60000)) {
            AState.SkipWithError("the check did not end");
            return;
        }
        marks = check.MarkCount();
    }
    AState.counters["marks"] = marks;
}
// The arguments after the case name are the language to make current and the executable that has
// to be found.
BENCHMARK_CAPTURE(BM_CompilerCheckRound, C, "ANSI C", "gcc")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompilerCheckRound, Python, "Python 3", "python3")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompilerCheckRound, Java, "Java", "javac")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompilerCheckRound, Pascal, "Pascal", "fpc")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
