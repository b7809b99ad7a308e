#pragma once
// The best of several timed runs, in milliseconds.

#include <algorithm>
#include <chrono>
#include <functional>

namespace vq::bench {

inline double mejor_ms(const std::function<void()>& f, int repeticiones)
{
    using Reloj = std::chrono::steady_clock;
    double mejor = 1e300;
    for (int i = 0; i < repeticiones; ++i) {
        const auto t0 = Reloj::now();
        f();
        mejor = std::min(mejor, std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
    }
    return mejor;
}

} // namespace vq::bench
