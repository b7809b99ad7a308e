#pragma once
// The best time of a few runs of one piece of work, in milliseconds.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <functional>

namespace vq::bench {

// The exit status of a benchmark: 0 every aim met, 1 an aim missed (the
// figures are printed), 2 no result (its work was refused or went wrong).
// The test run counts 1 as a pass of a run too small to time and any other
// status as a fault.
constexpr int kAimMissed = 1;
constexpr int kNoResult = 2;

// Ends the benchmark without a result: its work was refused or went wrong,
// and a ratio would time something other than what it names.
[[noreturn]] inline void falla(const char* formato, ...)
{
    std::va_list args;
    va_start(args, formato);
    std::fputs("benchmark failed: ", stderr);
    std::vfprintf(stderr, formato, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stdout);
    std::exit(kNoResult);
}

inline double mejor_ms(const std::function<void()>& f, int veces = 5)
{
    double mejor = 1e300;
    for (int i = 0; i < veces; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        mejor = std::min(mejor, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return mejor;
}

// The aims of a benchmark. Each figure with an aim is checked here: a miss
// is printed with its figure and its aim, and main returns resultado(), so
// a run that missed any aim ends with status 1.
inline int& objetivos_fallados()
{
    static int n = 0;
    return n;
}
inline bool cuenta_objetivo(bool cumplido, const char* que, double valor, const char* relacion, double objetivo)
{
    if (!cumplido) {
        ++objetivos_fallados();
        std::fflush(stdout);
        std::fprintf(stderr, "AIM MISSED: %s: %.3f, aim %s %.3f\n", que, valor, relacion, objetivo);
    }
    return cumplido;
}
// A time (or any figure) that must stay under its aim.
inline bool objetivo_bajo(const char* que, double valor, double objetivo)
{
    return cuenta_objetivo(valor < objetivo, que, valor, "<", objetivo);
}
// A ratio that must be its aim or less.
inline bool objetivo_maximo(const char* que, double valor, double objetivo)
{
    return cuenta_objetivo(valor <= objetivo, que, valor, "<=", objetivo);
}
// A figure that must reach its aim.
inline bool objetivo_minimo(const char* que, double valor, double objetivo)
{
    return cuenta_objetivo(valor >= objetivo, que, valor, ">=", objetivo);
}
// The exit status: 2 when the work went wrong, 1 when an aim was missed.
inline int resultado(bool bien = true)
{
    std::fflush(stdout);
    if (objetivos_fallados() > 0)
        std::fprintf(stderr, "%d aim(s) missed\n", objetivos_fallados());
    if (!bien) {
        std::fputs("benchmark failed: its work went wrong\n", stderr);
        return kNoResult;
    }
    return objetivos_fallados() == 0 ? 0 : kAimMissed;
}

// One line of a benchmark's result: ours against the raw baseline, both in
// seconds, printed in milliseconds with their ratio.
inline void informa(const char* que, double nuestro, double crudo)
{
    std::printf("%-44s ours %9.4f ms   raw %9.4f ms   ratio %.2f\n", que, nuestro * 1e3, crudo * 1e3, nuestro / crudo);
}
// The same line, its ratio checked against its aim (at most).
inline bool informa(const char* que, double nuestro, double crudo, double objetivo)
{
    informa(que, nuestro, crudo);
    return objetivo_maximo(que, nuestro / crudo, objetivo);
}

// The process's peak memory (resident), in MB, since the last
// reinicia_pico_memoria(): for telling whether a piece of work holds its
// data whole or passes it through (Linux; 0 elsewhere).
inline void reinicia_pico_memoria()
{
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

inline double pico_memoria_mb()
{
    double kb = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char linea[256];
        while (std::fgets(linea, sizeof linea, f))
            if (std::sscanf(linea, "VmHWM: %lf kB", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb / 1024.0;
}

} // namespace vq::bench

// Every benchmark watches the boxes its work shows.
#include "bench/ventanas.h"
