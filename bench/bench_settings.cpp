// Settings reads sit on hot paths (many per screen); saves write through.
#include "platform/settings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Stores 8 sections of 60 keys, 480 entries in all, each save writing through; callers run it
// before their timed loop.
void fill(vq::SettingsStore& s)
{
    for (int sec = 0; sec < 8; ++sec) {
        for (int k = 0; k < 60; ++k)
            s.save(QStringLiteral("Seccion%1").arg(sec), QStringLiteral("Clave%1").arg(k), QString::number(k));
    }
}

void BM_SettingsGet(benchmark::State& state)
{
    // Declared before the store, so the folder is removed only after the store is destroyed.
    QTemporaryDir dir;
    vq::SettingsStore s(dir.filePath(QStringLiteral("venquor.ini")));
    fill(s);
    // The case differs from the stored Seccion3 and Clave42, so the timed read includes that
    // mismatch.
    const QString section = QStringLiteral("SECCION3");
    const QString key = QStringLiteral("clave42");
    for (auto _ : state)
        benchmark::DoNotOptimize(s.get(section, key));
}
BENCHMARK(BM_SettingsGet);

void BM_SettingsSave(benchmark::State& state)
{
    QTemporaryDir dir;
    vq::SettingsStore s(dir.filePath(QStringLiteral("venquor.ini")));
    fill(s);
    int n = 0;
    // Counting up makes each save differ from the value before it: 42 from fill, then 1, 2, 3.
    for (auto _ : state)
        s.save(QStringLiteral("Seccion3"), QStringLiteral("Clave42"), QString::number(++n));
}
BENCHMARK(BM_SettingsSave);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
