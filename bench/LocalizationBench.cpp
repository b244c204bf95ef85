/*
 * Times loading the built-in messages and formatting one of them with arguments.
 */
#include "services/LocalizationManager.h"

#include <benchmark/benchmark.h>

namespace {

// Loading the built-in messages happens at every start.
void BM_LoadDefaultLabels(benchmark::State &AState)
{
    for (auto _ : AState) {
        // A new manager each time, so its construction and destruction count too.
        Ti18Manager manager;
        benchmark::DoNotOptimize(manager.LoadDefaultLabels());
    }
}
BENCHMARK(BM_LoadDefaultLabels);

void BM_GetFormattedString(benchmark::State &AState)
{
    Ti18Manager manager;
    // Loaded once, outside the loop, so only the formatting is timed.
    manager.LoadDefaultLabels();
    const QVariantList args{QStringLiteral("x := 1"), QStringLiteral("\n")};
    for (auto _ : AState)
        benchmark::DoNotOptimize(manager.GetFormattedString(QStringLiteral("ExpOk"), args));
}
BENCHMARK(BM_GetFormattedString);

} // namespace
