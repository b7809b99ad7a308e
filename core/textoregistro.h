#pragma once
// A text that came from a record (typed, or brought in by an import that
// keeps ESC, CR, LF or NUL as it found them) on its way to a device or a
// file format that would give those characters a meaning of its own.

#include <QByteArray>
#include <QString>

namespace vq {

// Every control character (below 32) and DEL as a blank, the rest as it is:
// the text keeps its length, so a column laid out for it stays in place.
QString blanquea_controles(const QString& texto);
// The same on bytes already in a device's code page.
QByteArray blanquea_controles(const QByteArray& bytes);

// For a page (HTML): every control character but TAB, LF and CR, which are
// the page's white space, and DEL, as a blank.
QString blanquea_controles_pagina(const QString& texto);

// Every character XML 1.0 does not allow in a document (the control
// characters other than TAB, LF and CR, U+FFFE, U+FFFF and a lone half of a
// surrogate pair) as a blank; nothing is cut, not even at a NUL.
QString texto_para_xml(const QString& texto);

} // namespace vq
