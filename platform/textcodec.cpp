#include "platform/textcodec.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vq {

namespace {

    // Code points of the bytes 0x80..0x9F; the rest of the page is Latin-1.
    constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
    };

    int byteFor(char32_t cp)
    {
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
            return int(cp);
        // The five undefined bytes read as the control characters of their
        // value, but the code page has no byte for those characters: a reader
        // of the file refuses the bytes, so they are written as "?".
        for (int i = 0; i < 32; ++i) {
            if (kHigh[i] == cp && cp != char32_t(0x80 + i))
                return 0x80 + i;
        }
        return -1;
    }

} // namespace

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // one character outside the BMP: never in the code page
            out += '?';
            continue;
        }
        const int b = byteFor(u);
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        p[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

QString withoutUndefinedWindows1252(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D)
            c = QLatin1Char('?');
    }
    return out;
}

bool appendLineWindows1252(const QString& path, const QString& line, QString* error)
{
    const QByteArray data = toWindows1252(line) + "\r\n";
    const QByteArray native = QFile::encodeName(path);
    auto fail = [&](const char* what) {
        if (error)
            *error = QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    int fd;
    do
        fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail("open");
    int rc;
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    // Without the lock (a file system that has none) O_APPEND alone still
    // keeps a single write together.
    qsizetype written = 0;
    bool ok = true;
    while (written < data.size()) {
        const ssize_t w = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            ok = fail("write");
            break;
        }
        written += w;
    }
    if (rc == 0)
        ::flock(fd, LOCK_UN);
    if (::close(fd) != 0 && ok)
        ok = fail("close");
    return ok;
}

} // namespace vq
