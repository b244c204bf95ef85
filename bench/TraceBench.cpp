// Walking a trace of a million steps: reading the file, the state at any step (what the trace
// pane's slider asks for) and the pane showing it.
#include "build/Build_Pane.h"
#include "build/TraceLog.h"
#include "build/TraceModel.h"
#include "ui/TracePane.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int Steps = 1000000;

// The trace of a loop over three integer variables, three steps a turn.
QString WriteLoopTrace(const QTemporaryDir &ADir)
{
    const QString path = ADir.filePath(QStringLiteral("loop.jsonl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    TTraceLog log(file, QStringLiteral("ANSI C"), QStringLiteral("loop"), Steps);
    long long i = 0;
    long long s = 0;
    for (int step = 0; step < Steps; ++step) {
        const int block = 5 + step % 3;
        log.AddRecord("S\t" + QByteArray::number(block) + "\t0\tmain\t0\ti=" +
                      QByteArray::number(i) + "\ts=" + QByteArray::number(s) + "\tn=333333");
        if (block == 6)
            ++i;
        else if (block == 7)
            s += 2;
    }
    log.Finish(0);
    return path;
}

// Resident memory of the process, in megabytes.
double ResidentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / 1e6 : 0;
}

void BM_TraceLoadMillionSteps(benchmark::State &AState)
{
    QTemporaryDir dir;
    const QString path = WriteLoopTrace(dir);
    for (auto _ : AState) {
        const double before = ResidentMB();
        TTraceModel model;
        QString error;
        if (!model.Load(path, error) || model.StepCount() != Steps)
            AState.SkipWithError("the trace did not load");
        AState.counters["model_MB"] = ResidentMB() - before;
    }
}
BENCHMARK(BM_TraceLoadMillionSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TraceStateAtAnyStep(benchmark::State &AState)
{
    QTemporaryDir dir;
    TTraceModel model;
    QString error;
    if (!model.Load(WriteLoopTrace(dir), error)) {
        AState.SkipWithError("the trace did not load");
        return;
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(1, Steps);
    for (auto _ : AState)
        benchmark::DoNotOptimize(model.StateAt(step(random)));
}
BENCHMARK(BM_TraceStateAtAnyStep)->Unit(benchmark::kMicrosecond);

} // namespace

// The trace pane itself at a million steps: moving to any step shows its block, the call stack,
// the variables (with the changed ones marked) and the output up to it.
void BM_TracePaneGoToAnyStep(benchmark::State &AState)
{
    QTemporaryDir dir;
    const QString path = WriteLoopTrace(dir);
    TBuildPane build;
    const double before = ResidentMB();
    auto pane = std::make_unique<TTracePane>(&build);
    QString error;
    // A program that wrote a line at every step.
    QByteArray output;
    for (int i = 0; i < 20000; ++i)
        output += "line " + QByteArray::number(i) + '\n';
    if (!pane->Runner().LoadTrace(path, output, error) || pane->StepCount() != Steps) {
        AState.SkipWithError("the trace did not load");
        return;
    }
    AState.counters["pane_MB"] = ResidentMB() - before;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> step(1, Steps);
    for (auto _ : AState)
        pane->GoToStep(step(random));
}
BENCHMARK(BM_TracePaneGoToAnyStep)->Unit(benchmark::kMillisecond);
