/*
 * Writes a password as four parts joined by "$" and checks typed text against such a value. The
 * parser decides for all the readers whether a value is a hash; what it refuses is treated as
 * clear text. The iteration count and salt travel inside each value, so hashes made with another
 * count still verify after the default changes.
 */
#include "platform/passwordhash.h"

#include "platform/error.h"

#include <openssl/evp.h>

#include <QByteArray>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace vq {

namespace {

    const QString kMarker = QStringLiteral("pbkdf2");
    constexpr int kSaltBytes = 16;
    constexpr int kHashBytes = 32;
    // Bounds the count both when hashing and when reading a stored value, so a damaged number
    // cannot keep a check busy for a very long time.
    constexpr int kMaxIterations = 10'000'000;

    // PBKDF2 (RFC 8018) with HMAC-SHA256.
    QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations)
    {
        QByteArray out(kHashBytes, Qt::Uninitialized);
        // OpenSSL returns 1 on success. Anything else throws, so the uninitialized buffer is never
        // returned as a hash.
        if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations, EVP_sha256(),
                kHashBytes, reinterpret_cast<unsigned char*>(out.data()))
            != 1)
            throw VqError(err::FileIo, QStringLiteral("No se puede calcular la huella de la contraseña"));
        return out;
    }

    // Gathers the differences of all bytes before answering, so the time taken does not tell where
    // the first mismatch lies. Only a difference in length returns early.
    bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
    {
        if (a.size() != b.size())
            return false;
        unsigned char diff = 0;
        for (qsizetype i = 0; i < a.size(); ++i)
            diff |= static_cast<unsigned char>(a[i] ^ b[i]);
        return diff == 0;
    }

    struct Parsed {
        int iterations = 0;
        QByteArray salt;
        QByteArray hash;
    };

    // On false, out may be partly filled, so callers read it only after true.
    bool parse(const QString& stored, Parsed& out)
    {
        const QStringList parts = stored.split(QLatin1Char('$'));
        if (parts.size() != 4 || parts[0] != kMarker)
            return false;
        bool ok = false;
        out.iterations = parts[1].toInt(&ok);
        if (!ok || out.iterations < 1 || out.iterations > kMaxIterations)
            return false;
        const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // The salt may have any length but zero, while the hash must have exactly the size pbkdf2
        // gives, or the comparison could never succeed.
        if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes)
            return false;
        out.salt = salt.decoded;
        out.hash = hash.decoded;
        return true;
    }

} // namespace

QString hashPassword(const QString& password, int iterations)
{
    // A count outside the range is replaced by the default, so that parse accepts whatever is
    // written here.
    if (iterations < 1 || iterations > kMaxIterations)
        iterations = kPasswordHashIterations;
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator* rng = QRandomGenerator::system();
    for (int i = 0; i < kSaltBytes; ++i)
        salt[i] = char(rng->bounded(256));
    const QByteArray hash = pbkdf2(password.toUtf8(), salt, iterations);
    // Base64 never contains "$", so the text splits back into four parts. At its longest it takes
    // 6 + 8 + 24 + 44 characters and 3 separators, 85 in all, within kPasswordHashMaxLength.
    return kMarker + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool needsRehash(const QString& stored, int iterations)
{
    Parsed p;
    // The count is read only once parse has succeeded. A hash of 100000 iterations is due under
    // the default of 600000, so callers that keep PINs must pass kPinHashIterations.
    return !stored.isEmpty() && (!parse(stored, p) || p.iterations < iterations);
}

bool isHashed(const QString& stored)
{
    Parsed p;
    return parse(stored, p);
}

bool verifyPassword(const QString& stored, const QString& typed)
{
    if (stored.isEmpty())
        return false;
    Parsed p;
    if (!parse(stored, p))
        return constantTimeEqual(stored.toUtf8(), typed.toUtf8());
    return constantTimeEqual(pbkdf2(typed.toUtf8(), p.salt, p.iterations), p.hash);
}

} // namespace vq
