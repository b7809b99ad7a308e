#pragma once
// Small services of the operating system: pausing, looking for a file and
// handing a file or address to the desktop.

#include <QString>
#include <cstdint>

namespace vq {

// A path as stored with the classic backslashes, with the slashes of this
// system.
QString ruta_local(const QString& ruta);

// Pauses the program. What the screen still has to paint is painted first;
// during the pause no events are handled and timers do not run.
void espera_milisegundos(int32_t milisegundos);

// The file name (without its folder) of the first file that matches the path,
// which may hold the wildcards "*" and "?"; hidden files and folders do not
// count. "" when nothing matches.
QString dime_fichero_existente(const QString& ruta);

// Opens a file, folder or address with the program the desktop associates
// with it; a program file is started. Addresses are web pages ("http://",
// "https://", "www.") and "mailto:"; other schemes and missing files open
// nothing. Whether anything opened is not examined.
void abre_con_shell(const QString& fichero, const QString& verbo = QStringLiteral("open"));

// Opens a link or document kept in a record (a web or mail box, a picture
// path): a web or mail address, or an existing file that is no program.
// Anything else opens nothing; false then.
bool abre_enlace_guardado(const QString& texto);

} // namespace vq
