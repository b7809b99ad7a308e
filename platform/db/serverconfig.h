#pragma once
// The server connection as the settings keep it, under "Instalación": the
// host in "Servidor" (empty: the company files of the working folder), the
// port in "ServidorPuerto" (5432 when empty), the database in
// "ServidorBaseDatos", the user in "ServidorUsuario" and the password in
// "ServidorClave", encrypted in the secret box (platform/secretbox.h) as the
// mail password is.

#include "platform/db/server.h"

namespace vq::db {

inline const QString kServerSection = QStringLiteral("Instalación");
inline const QString kServerHostKey = QStringLiteral("Servidor");
inline const QString kServerPortKey = QStringLiteral("ServidorPuerto");
inline const QString kServerDatabaseKey = QStringLiteral("ServidorBaseDatos");
inline const QString kServerUserKey = QStringLiteral("ServidorUsuario");
inline const QString kServerPasswordKey = QStringLiteral("ServidorClave");

// The connection the settings hold (the password in clear). A port that is
// no number: VqError. A password the secret box cannot open: VqError.
ServerSettings readServerSettings();
// Stores a connection, the password encrypted; an empty host and database
// remove the keys (back to the files).
void saveServerSettings(const ServerSettings& s);
// What the program does at start before any database opens: the connection
// of the settings becomes the one every database uses (none: the files). A
// password found in clear (typed into the file by hand) is stored encrypted.
void useServerFromSettings();

} // namespace vq::db
