#pragma once
// The best of several runs of a measured step, in milliseconds: what every
// benchmark prints against its raw baseline.

#include <algorithm>
#include <chrono>
#include <functional>

namespace vq::bench {

inline double mejor_ms(int veces, const std::function<void()>& f)
{
    using Clock = std::chrono::steady_clock;
    double mejor = 1e300;
    for (int i = 0; i < veces; ++i) {
        const auto t0 = Clock::now();
        f();
        mejor = std::min(mejor, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return mejor;
}

} // namespace vq::bench
