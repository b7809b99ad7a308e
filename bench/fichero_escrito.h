#pragma once
// The best time of a few runs of a piece of work that writes a file: the file
// is removed before each run, outside the time taken, and a run that leaves
// no file, or an empty one, ends the benchmark.

#include "bench/medida.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <chrono>
#include <functional>

namespace vq::bench {

inline double mejor_ms_escribiendo(const QString& fichero, const std::function<void()>& f, int veces = 5)
{
    double mejor = 1e300;
    for (int i = 0; i < veces; ++i) {
        QFile::remove(fichero);
        const auto t0 = std::chrono::steady_clock::now();
        f();
        mejor
            = std::min(mejor, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (QFileInfo(fichero).size() == 0)
            falla("round %d: %s was not written", i + 1, QFile::encodeName(fichero).constData());
    }
    return mejor;
}

} // namespace vq::bench
