#include "BenchFlowchart.h"

#include "build/BuildMarks.h"
#include "build/Build_Pane.h"
#include "build/CompilerMessages.h"
#include "build/MessageMapping.h"
#include "lang/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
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
        StartWithShippedDefinitions(FDir);
        GSettings->SetCurrentLangName(QString::fromLatin1(ALanguage));
        CreateApplicationForms();
    }
    ~TBenchProcess()
    {
        TInfra::Reset();
        DestroyApplicationForms();
        TInfra::FreeProcessObjects();
    }
    TBenchProcess(const TBenchProcess &) = delete;
    TBenchProcess &operator=(const TBenchProcess &) = delete;

private:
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
        const int row = 1 + static_cast<int>(static_cast<qint64>(i) * (rows - 1) / 999);
        output += QStringLiteral("bench.c: In function 'main':\n"
                                 "bench.c:%1:5: error: 'undefinedName' undeclared (first use in "
                                 "this function)\n"
                                 "   %1 |     undefinedName = 1;\n"
                                 "      |     ^~~~~~~~~~~~~\n")
                      .arg(row);
    }
    TBuildRows table;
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
            if (message.Object) {
                marks.Mark(message.Object, message.Message);
                pathLength += TBuildMarks::PathOf(message.Object).size();
            }
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        worstMs = std::max(worstMs, ms);
        marked = marks.Count();
        benchmark::DoNotOptimize(pathLength);
        AState.PauseTiming();
        marks.Clear();
        AState.ResumeTiming();
    }
    AState.counters["worst_ms"] = worstMs;
    AState.counters["rows"] = rows;
    AState.counters["marked"] = marked;
}
BENCHMARK(BM_MapCompilerMessages)->Iterations(5)->Unit(benchmark::kMillisecond);

// The build pane showing a program that writes 10 MB to its standard output as fast as it can:
// the longest time between two turns of the event loop while the output streams in.
void BM_PaneOutput10MB(benchmark::State &AState)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        AState.SkipWithError("python3 is not installed");
        return;
    }
    TBenchProcess process("Python 3");
    TLangDefinition lang;
    lang.DefaultExt = QStringLiteral("py");
    lang.BuildCommand = QStringLiteral("python3 -m py_compile %s1");
    lang.RunCommand = QStringLiteral("python3 %s1");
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
            gapMs = std::max(gapMs, (now - last) / 1e6);
            cpuGapMs = std::max(cpuGapMs, nowCpu - lastCpu);
            last = now;
            lastCpu = nowCpu;
        });
        turn.start();
        loop.exec();
        turn.stop();
        pane.FlushOutput();
        totalMs = clock.nsecsElapsed() / 1e6;
        worstGapMs = std::max(worstGapMs, gapMs);
        worstCpuGapMs = std::max(worstCpuGapMs, cpuGapMs);
        benchmark::DoNotOptimize(pane.OutputView()->blockCount());
    }
    AState.counters["longest_gap_ms"] = worstGapMs;
    AState.counters["longest_gap_cpu_ms"] = worstCpuGapMs;
    AState.counters["total_ms"] = totalMs;
}
BENCHMARK(BM_PaneOutput10MB)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
