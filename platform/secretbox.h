#pragma once
// Secrets that must be given back in clear to log in to an outside server
// (the mail account's password) are kept encrypted at rest: AES-256-GCM under
// a random 256-bit key of this installation. The key lives in a file of its
// own, outside the company files, readable by its owner only: the setting
// "Instalación"/"FicheroClave", by default "venquor.key" next to the settings
// file. It is made on first use.
//
// Stored form: "aesgcm$<nonce base64>$<ciphertext and tag base64>". A value
// without that marker is an older clear value and is given back unchanged.

#include <QString>

namespace vq {

// Where the key is kept.
QString secretKeyFile();
// The stored form of a secret, with a new random nonce; "" stays "".
// Throws VqError when the key cannot be read or made.
QString encryptSecret(const QString& secret);
// The secret in clear: stored values in encrypted form are decrypted, any
// other value is an older clear value, given back as it is. Throws VqError
// when the key is missing or the value was altered.
QString decryptSecret(const QString& stored);
// True when the stored value is in encrypted form.
bool isEncryptedSecret(const QString& stored);

} // namespace vq
