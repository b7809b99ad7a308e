#pragma once
// The best time of a few runs of one piece of work, in milliseconds.

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <functional>

namespace vq::bench {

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

// One line of a benchmark's result: ours against the raw baseline, both in
// seconds, printed in milliseconds with their ratio.
inline void informa(const char* que, double nuestro, double crudo)
{
    std::printf("%-44s ours %9.4f ms   raw %9.4f ms   ratio %.2f\n", que, nuestro * 1e3, crudo * 1e3, nuestro / crudo);
}

} // namespace vq::bench
