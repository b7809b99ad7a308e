#include "platform/secretbox.h"

#include "platform/error.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vq;

TEST(SecretBox, RoundTripsWithARandomNonceAndMakesAnOwnerOnlyKey)
{
    test::TestEnvironment env;
    const QString a = encryptSecret(QStringLiteral("clave del correo ñ"));
    const QString b = encryptSecret(QStringLiteral("clave del correo ñ"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("aesgcm$")));
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains(QStringLiteral("clave")));
    EXPECT_EQ(decryptSecret(a), QStringLiteral("clave del correo ñ"));
    EXPECT_EQ(decryptSecret(b), QStringLiteral("clave del correo ñ"));

    const QFileInfo key(secretKeyFile());
    EXPECT_TRUE(key.exists());
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
    // Next to the settings file, not in the program folder with the company files.
    EXPECT_FALSE(key.absoluteFilePath().startsWith(env.folder()));
}

TEST(SecretBox, OlderClearValuesPassUnchangedAndEmptyStaysEmpty)
{
    test::TestEnvironment env;
    EXPECT_EQ(decryptSecret(QStringLiteral("secreto")), QStringLiteral("secreto"));
    EXPECT_EQ(decryptSecret(QStringLiteral("a$b")), QStringLiteral("a$b"));
    EXPECT_FALSE(isEncryptedSecret(QStringLiteral("secreto")));
    EXPECT_EQ(encryptSecret(QString()), QString());
}

TEST(SecretBox, KeyFileComesFromTheSettingAndAlteredOrForeignValuesFail)
{
    test::TestEnvironment env;
    const QString otra = env.path(QStringLiteral("../claves/otra.key"));
    const QString cifrado = encryptSecret(QStringLiteral("x1"));
    // Altered text.
    QString alterado = cifrado;
    alterado[alterado.size() - 3] = alterado[alterado.size() - 3] == u'A' ? u'B' : u'A';
    EXPECT_THROW(decryptSecret(alterado), VqError);
    // Another key cannot read it.
    env.settingsStore().save(QStringLiteral("Instalación"), QStringLiteral("FicheroClave"), otra);
    EXPECT_EQ(QFileInfo(secretKeyFile()).absoluteFilePath(), QFileInfo(otra).absoluteFilePath());
    encryptSecret(QStringLiteral("y"));
    EXPECT_TRUE(QFileInfo::exists(otra));
    EXPECT_THROW(decryptSecret(cifrado), VqError);
}

TEST(SecretBox, MissingKeyFailsToDecrypt)
{
    test::TestEnvironment env;
    const QString cifrado = encryptSecret(QStringLiteral("x1"));
    QFile::remove(secretKeyFile());
    EXPECT_THROW(decryptSecret(cifrado), VqError);
}
