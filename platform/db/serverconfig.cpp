/*
 * Moves the server connection between the settings store and a ServerSettings value, decrypting
 * the password on the way in and encrypting it on the way out. At start useServerFromSettings
 * reads it first and hands it to setServer last, so a bad port or password throws before a server
 * is chosen.
 */
#include "platform/db/serverconfig.h"

#include "platform/error.h"
#include "platform/secretbox.h"
#include "platform/settings.h"

namespace vq::db {

ServerSettings readServerSettings()
{
    const SettingsStore& s = settings();
    ServerSettings r;
    r.host = s.get(kServerSection, kServerHostKey).trimmed();
    r.database = s.get(kServerSection, kServerDatabaseKey).trimmed();
    r.user = s.get(kServerSection, kServerUserKey).trimmed();
    const QString port = s.get(kServerSection, kServerPortKey).trimmed();
    // An empty port keeps the struct's 5432; "0", "70000" or "abc" throws.
    if (!port.isEmpty()) {
        bool ok = false;
        const int n = port.toInt(&ok);
        if (!ok || n < 1 || n > 65535)
            throw VqError(err::Generic,
                QStringLiteral("El puerto del servidor ('%1' en %2/%3) no es válido").arg(port, kServerSection, kServerPortKey));
        r.port = n;
    }
    const QString stored = s.get(kServerSection, kServerPasswordKey);
    if (!stored.isEmpty())
        r.password = decryptSecret(stored);
    return r;
}

void saveServerSettings(const ServerSettings& s)
{
    SettingsStore& st = settings();
    if (!s.isSet()) {
        for (const QString& k : { kServerHostKey, kServerPortKey, kServerDatabaseKey, kServerUserKey, kServerPasswordKey })
            st.remove(kAppTitle, kServerSection, k);
        return;
    }
    st.saveAll(kServerSection,
        { { kServerHostKey, s.host.trimmed() }, { kServerPortKey, QString::number(s.port) },
            { kServerDatabaseKey, s.database.trimmed() }, { kServerUserKey, s.user.trimmed() },
            { kServerPasswordKey, encryptSecret(s.password) } });
}

void useServerFromSettings()
{
    const ServerSettings s = readServerSettings();
    // A password written in clear into the file is kept encrypted from now on.
    const QString stored = settings().get(kServerSection, kServerPasswordKey);
    // The reading above has already accepted the stored value, so a setting that makes it throw is
    // left in the file as it was typed.
    if (!stored.isEmpty() && !isEncryptedSecret(stored))
        settings().save(kServerSection, kServerPasswordKey, encryptSecret(stored));
    setServer(s);
}

} // namespace vq::db
