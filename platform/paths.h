#pragma once
// The program folder: where company files, USUARIOS.MDB, AGENDA.MDB, the logs
// and the backups live. A user-writable data folder: $VENQUOR_HOME when set,
// otherwise the XDG data location (~/.local/share/Venquor), or whatever the
// command line's --carpeta names. Tests set a temporary folder.

#include <QString>

namespace vq {

QString programFolder();
void setProgramFolder(const QString& folder);
// Default chosen from the environment (VENQUOR_HOME, then XDG data home).
QString defaultProgramFolder();
// Default location of the settings file: $VENQUOR_SETTINGS when set, otherwise
// the XDG config location (~/.config/Venquor/venquor.ini).
QString defaultSettingsFile();

// A file in the program folder.
QString inProgramFolder(const QString& name);

} // namespace vq
