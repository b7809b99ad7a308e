// The classic runtime conversions that every list row and printout goes
// through: Format with the amount patterns, CStr and the regional parse.
#include "platform/vbruntime.h"

#include <benchmark/benchmark.h>

static void FormatAmount(benchmark::State& state)
{
    const QString pattern = QStringLiteral("###,###,###,##0.00");
    double v = 1234.567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vq::vb::format(v, pattern));
        v += 0.01;
    }
}
BENCHMARK(FormatAmount);

static void FormatDate(benchmark::State& state)
{
    const QString pattern = QStringLiteral("dd-mm-yyyy");
    const QDateTime d(QDate(2025, 3, 5), QTime(21, 5, 33));
    for (auto _ : state)
        benchmark::DoNotOptimize(vq::vb::format(d, pattern));
}
BENCHMARK(FormatDate);

static void CStrDouble(benchmark::State& state)
{
    double v = 1234.567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vq::vb::cstr(v));
        v += 0.01;
    }
}
BENCHMARK(CStrDouble);

static void CDblText(benchmark::State& state)
{
    const QVariant text = QStringLiteral("1.234,56");
    for (auto _ : state)
        benchmark::DoNotOptimize(vq::vb::cdbl(text));
}
BENCHMARK(CDblText);

BENCHMARK_MAIN();
