#pragma once

#include <cstdint>

namespace vq::test {

// The exact figure n / 10^k (k of `decimales` or more decimals) rounded
// once, halves away from zero, to whole units of 10^-decimales: what the
// property tests of the money engines compare against, worked in integers.
inline int64_t unidades_exactas(__int128 n, int k, int decimales)
{
    __int128 d = 1;
    for (int i = 0; i < k - decimales; ++i)
        d *= 10;
    __int128 q = n / d;
    const __int128 r = n % d;
    if ((r < 0 ? -r : r) * 2 >= d)
        q += n < 0 ? -1 : 1;
    return int64_t(q);
}
// The same to whole hundredths: the cent.
inline int64_t centimos_exactos(__int128 n, int k) { return unidades_exactas(n, k, 2); }

} // namespace vq::test
