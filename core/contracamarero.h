#pragma once
// The waiter's PIN as [Camareros].[Contra] keeps it: a salted hash (see
// platform/passwordhash.h); an older value kept in clear still counts until
// the next PIN is typed and saved. Every screen that asks a waiter's PIN
// checks it here.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace vq {

// True when typed is the PIN stored: a hash by its salt, an older clear value
// as text; an empty or Null stored value (no PIN) only matches an empty entry.
bool contra_camarero_coincide(const QString& guardada, const QString& tecleada);
// The same for the waiter with that code, read from the open company file; a
// waiter that does not exist never matches.
bool verifica_contra_camarero(int32_t codigo, const QString& tecleada);
// What a save writes into [Contra] from the PIN box: the hash of a typed PIN;
// for an empty box, an explicit Null (no PIN) on a new row, so the column's
// default does not apply, and nothing (nullopt) on a stored row, which keeps
// its PIN.
std::optional<QVariant> contra_camarero_a_guardar(const QString& caja, bool nuevo);

} // namespace vq
