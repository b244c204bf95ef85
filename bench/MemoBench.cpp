// Showing a memo with a long text: the document is filled and laid out when it first shows.
#include "flowchart/MemoEx.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// A memo of a text block's size showing ALines lines of ALength characters, with a space after
// every AWord characters (none when 0).
void BM_ShowLongText(benchmark::State &AState)
{
    const auto lines = static_cast<int>(AState.range(0));
    const auto length = static_cast<qsizetype>(AState.range(1));
    const auto word = static_cast<qsizetype>(AState.range(2));
    QString line(length, QLatin1Char('x'));
    for (qsizetype at = word; word > 0 && at < length; at += word + 1)
        line[at] = QLatin1Char(' ');
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << line;
    const QString joined = text.join(QLatin1Char('\n'));
    for (auto _ : AState) {
        QWidget window;
        window.resize(200, 120);
        auto *memo = new TMemoEx(&window);
        memo->setGeometry(1, 1, 138, 60);
        memo->SetText(joined);
        window.show();
        benchmark::DoNotOptimize(memo->QPlainTextEdit::document()->blockCount());
    }
    AState.counters["text_chars"] = static_cast<double>(joined.size());
}
BENCHMARK(BM_ShowLongText)
    ->Args({1, 200000, 0})
    ->Args({1, 5000000, 0})
    ->Args({1, 5000000, 50})
    ->Args({100000, 50, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
