/*
 * Runs the registered benchmarks inside a Qt application, with exit code 1 for an argument that
 * the benchmark library does not recognize.
 */
#include <QApplication>

#include <benchmark/benchmark.h>

// The benchmarks run headless inside one application object.
int main(int argc, char **argv)
{
    // Qt picks its platform while QApplication is constructed, so the variable must be set before;
    // a value from the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
