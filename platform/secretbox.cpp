/*
 * Turns a secret text into a one-line stored form and back with AES-256-GCM from OpenSSL, reading
 * the key from its file on each call that needs it. Encrypting may create that file; decrypting
 * never does, since a new key could not open old values. Both directions feed the cipher the same
 * marker, nonce length and order of steps, so a change on one side must be made on the other.
 * Failures leave as VqError.
 */
#include "platform/secretbox.h"

#include "platform/error.h"
#include "platform/settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vq {

namespace {

    const QString kSecretMarker = QStringLiteral("aesgcm");
    // The sizes belong to the stored format: changing one makes existing key files or values
    // unreadable.
    constexpr int kKeyBytes = 32;
    constexpr int kNonceBytes = 12;
    constexpr int kTagBytes = 16;

    VqError keyError(const QString& what) { return VqError(err::FileIo, what); }

    QByteArray randomBytes(int n)
    {
        QByteArray out(n, Qt::Uninitialized);
        if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), n) != 1)
            throw VqError(err::Generic, QStringLiteral("No se pudieron generar datos aleatorios"));
        return out;
    }

    // Makes the key file with owner-only rights; false when it already exists.
    bool createKeyFile(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QByteArray name = QFile::encodeName(path);
        // O_EXCL lets only one of two racing callers create the file; the other gets EEXIST and
        // readKey goes on with the existing file. The mode is given here so the file never exists
        // with wider rights.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            if (errno == EEXIST)
                return false;
            throw keyError(QStringLiteral("No se puede crear el fichero de clave %1").arg(path));
        }
        const QByteArray key = randomBytes(kKeyBytes);
        const bool ok = ::write(fd, key.constData(), size_t(key.size())) == kKeyBytes;
        ::close(fd);
        // A short file left behind would fail the size check in readKey and, because it exists,
        // never be made again.
        if (!ok) {
            QFile::remove(path);
            throw keyError(QStringLiteral("No se puede escribir el fichero de clave %1").arg(path));
        }
        return true;
    }

    QByteArray readKey(bool create)
    {
        const QString path = secretKeyFile();
        if (create && !QFileInfo::exists(path))
            createKeyFile(path);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw keyError(QStringLiteral("No se puede leer el fichero de clave %1").arg(path));
        // Asks for one byte too many so that an overlong file shows: 33 bytes or more give size
        // 33, not 32, and are refused.
        const QByteArray key = f.read(kKeyBytes + 1);
        if (key.size() != kKeyBytes)
            throw keyError(QStringLiteral("El fichero de clave %1 no es válido").arg(path));
        return key;
    }

    // Frees the context on every exit, the throws included.
    struct CtxFree {
        void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
    };
    using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

    const unsigned char* bytes(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
    unsigned char* bytes(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

    // The marker is authenticated with the text, so a value cannot be moved
    // to another form unnoticed.
    const QByteArray& associatedData()
    {
        static const QByteArray ad = kSecretMarker.toLatin1();
        return ad;
    }

    VqError cipherError() { return VqError(err::Generic, QStringLiteral("No se pudo cifrar la contraseña")); }
    VqError decipherError()
    {
        return VqError(err::Generic, QStringLiteral("No se puede descifrar la contraseña guardada"));
    }

} // namespace

// Changing the setting does not move the key: values stored under the old one open only if its
// file is moved too.
QString secretKeyFile()
{
    QString path = settings().get(QStringLiteral("Instalación"), QStringLiteral("FicheroClave"));
    if (path.isEmpty())
        path = QFileInfo(settings().path()).absoluteDir().filePath(QStringLiteral("venquor.key"));
    return path;
}

bool isEncryptedSecret(const QString& stored)
{
    // Checks the shape only, as base64 never contains "$". "aesgcm$x$y" passes here and then fails
    // in decryptSecret on its sizes.
    const QStringList parts = stored.split(QLatin1Char('$'));
    return parts.size() == 3 && parts[0] == kSecretMarker && !parts[1].isEmpty() && !parts[2].isEmpty();
}

QString encryptSecret(const QString& secret)
{
    if (secret.isEmpty())
        return QString();
    const QByteArray key = readKey(true);
    // GCM loses its protection if a nonce repeats under one key, so each call draws a new one.
    const QByteArray nonce = randomBytes(kNonceBytes);
    const QByteArray plain = secret.toUtf8();
    QByteArray out(plain.size() + kTagBytes, Qt::Uninitialized);

    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    // The cipher is chosen first without a key, because the nonce length must be set before the
    // nonce is given. A null output buffer marks the input as associated data.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(associatedData()), int(associatedData().size())) != 1
        || EVP_EncryptUpdate(ctx.get(), bytes(out), &len, bytes(plain), int(plain.size())) != 1)
        throw cipherError();
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), bytes(out) + total, &len) != 1)
        throw cipherError();
    total += len;
    // The tag exists only after the final step and goes right behind the ciphertext: 5 bytes of
    // text give 5 + 16 = 21.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, bytes(out) + total) != 1)
        throw cipherError();
    out.resize(total + kTagBytes);
    return kSecretMarker + QLatin1Char('$') + QString::fromLatin1(nonce.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(out.toBase64());
}

QString decryptSecret(const QString& stored)
{
    if (!isEncryptedSecret(stored))
        return stored;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const auto n64 = QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto s64 = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!n64 || !s64 || n64.decoded.size() != kNonceBytes || s64.decoded.size() < kTagBytes)
        throw decipherError();
    const QByteArray* nonce = &n64.decoded;
    const QByteArray* sealed = &s64.decoded;
    const QByteArray key = readKey(false);
    const QByteArray cipher = sealed->left(sealed->size() - kTagBytes);
    QByteArray tag = sealed->right(kTagBytes);
    // The spare byte keeps the buffer non-empty when only a tag was stored; the resize below cuts
    // it off.
    QByteArray plain(cipher.size() + 1, Qt::Uninitialized);

    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(*nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(associatedData()), int(associatedData().size())) != 1
        || EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(cipher), int(cipher.size())) != 1)
        throw decipherError();
    int total = len;
    // The final call compares the tag, so until it succeeds the bytes in plain are unverified and
    // must not be used.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes(tag)) != 1
        || EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + total, &len) != 1)
        throw decipherError();
    total += len;
    plain.resize(total);
    return QString::fromUtf8(plain);
}

} // namespace vq
