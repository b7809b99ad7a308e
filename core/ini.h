#pragma once
// INI files read and written key by key, as the Windows profile functions do
// (GetPrivateProfileString / WritePrivateProfileString): "[Section]" lines
// and "key=value" lines, names matched without regard to case, blanks around
// names and values ignored, Windows-1252 text with CR LF line ends.

#include <QList>
#include <QString>

namespace vq {

// The value of the key, cut at 254 characters; the default (empty when not
// given) for a missing file, section or key and for a key with an empty
// value. Quotes around a whole value are removed.
QString lee_valor_ini(
    const QString& fichero, const QString& seccion, const QString& clave, const QString& defecto = {});

// Writes the key, creating the file, the section or the key when missing.
// A file that cannot be written is left as it was, without a message.
void escribe_valor_ini(const QString& fichero, const QString& seccion, const QString& clave, const QString& valor);

// One key of a whole file.
struct ValorIni {
    QString seccion;
    QString clave;
    QString valor;
};
// A new file holding only these keys, each put as escribe_valor_ini puts it
// one after another; it replaces the old file only once whole, so a failure
// leaves the old one as it was. False with the reason, in the person's
// words, in *error.
bool escribe_fichero_ini(const QString& fichero, const QList<ValorIni>& valores, QString* error);

} // namespace vq
