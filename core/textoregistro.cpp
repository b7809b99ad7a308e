/*
 * Replaces characters that a device or file format would misread with blanks, one for one, in a
 * copy of the text. The variants differ only in which characters they refuse.
 */
#include "core/textoregistro.h"

namespace vq {

QString blanquea_controles(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    return r;
}

QByteArray blanquea_controles(const QByteArray& bytes)
{
    QByteArray r = bytes;
    // Where char is signed, bytes from 0x80 up are negative; without the cast, accented letters
    // would count as below 0x20 and be blanked.
    for (char& c : r)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return r;
}

QString blanquea_controles_pagina(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7f)
            c = u' ';
    return r;
}

QString texto_para_xml(const QString& texto)
{
    QString r = texto;
    const qsizetype n = r.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = r.at(i).unicode();
        // Both halves of a valid pair are skipped together, since the range test below refuses
        // each half by itself.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(r.at(i + 1).unicode())) {
            ++i; // a whole pair
            continue;
        }
        const bool permitido
            = c == 0x09 || c == 0x0a || c == 0x0d || (c >= 0x20 && c < 0xd800) || (c >= 0xe000 && c <= 0xfffd);
        if (!permitido)
            r[i] = u' ';
    }
    return r;
}

} // namespace vq
