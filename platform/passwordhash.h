#pragma once
// Stored passwords: a salted one-way hash (PBKDF2-HMAC-SHA256 with a random
// salt for each stored value), kept as text in the form
// "pbkdf2$<iterations>$<salt base64>$<hash base64>". A stored value without
// that marker is an older clear value, which the check compares unchanged.

#include <QString>

namespace vq {

// Iterations of new hashes of login and company passwords (current guidance
// for PBKDF2-HMAC-SHA256), and of waiter PINs. A four-digit PIN has 10,000
// values, so no cost protects it against someone holding the file; its cost
// only slows guessing in bulk while a touch screen still answers at once.
inline constexpr int kPasswordHashIterations = 600000;
inline constexpr int kPinHashIterations = 100000;
// The longest text hashPassword gives; columns that keep hashes need at
// least this many characters.
inline constexpr int kPasswordHashMaxLength = 100;

// The stored form of a password, with a new random salt.
QString hashPassword(const QString& password, int iterations = kPasswordHashIterations);
// True when typed matches the stored value: a hash is checked by hashing the
// typed text with its salt; any other value is compared as text, unchanged.
// An empty stored value never matches (no password set).
bool verifyPassword(const QString& stored, const QString& typed);
// True when a stored value should be hashed again at the next good entry: an
// older clear value, or a hash of fewer iterations than asked.
bool needsRehash(const QString& stored, int iterations = kPasswordHashIterations);
// True when the stored value is in hash form (not an older clear value).
bool isHashed(const QString& stored);

} // namespace vq
