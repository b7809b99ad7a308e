#pragma once
// The best time of a few runs of one piece of work, in milliseconds.

#include <algorithm>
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

} // namespace vq::bench
