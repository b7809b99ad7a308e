/*
 * Keeps one slot choice per thread, decodes image bytes while counting the attempts, and tracks
 * start-up tokens in a set guarded by a mutex. A token is live from startImageLibrary until
 * endImageLibrary removes it.
 */
#include "zumbel/globalmodule.h"

#include <QSet>
#include <atomic>
#include <mutex>

namespace zumbel {

namespace {
    thread_local std::int16_t selectedPurpose = 0;
    std::atomic<int> decodes { 0 };

    std::mutex tokensMutex;
    // Built on first use; callers hold tokensMutex while they use the set.
    QSet<std::int32_t>& liveTokens()
    {
        static QSet<std::int32_t> tokens;
        return tokens;
    }
    std::int32_t lastToken = 0;
} // namespace

std::int16_t SelectedImagePurpose() { return selectedPurpose; }

void setSelectedImagePurpose(std::int16_t purpose) { selectedPurpose = purpose; }

QImage decodeImageBytes(const QByteArray& bytes)
{
    // Counted before the checks, so empty and undecodable input raises the count too.
    ++decodes;
    if (bytes.isEmpty())
        return {};
    QImage image;
    if (!image.loadFromData(bytes))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int imageDecodeCount() { return decodes.load(); }

std::int32_t startImageLibrary()
{
    std::lock_guard lock(tokensMutex);
    if (++lastToken <= 0)
        lastToken = 1;
    liveTokens().insert(lastToken);
    return lastToken;
}

void endImageLibrary(std::int32_t token)
{
    std::lock_guard lock(tokensMutex);
    liveTokens().remove(token);
}

int imageLibraryStartups()
{
    std::lock_guard lock(tokensMutex);
    return int(liveTokens().size());
}

} // namespace zumbel
