/*
 * Builds the texts that direct-debit files need, as free functions that keep nothing between
 * calls. calcula_identificador_acreedor passes the tax number through normaliza_texto_banco, turns
 * its letters into numbers and takes the MOD 97 remainder piece by piece with
 * valor_digitos_iniciales. rellena_izquierda stands apart and pads a text on the left.
 */
#include "treasury/normabanco.h"

namespace vq::tesoreria {

QString normaliza_texto_banco(const QString& texto, int16_t modo, const QString& borrar, const QString& pares)
{
    QString t = texto;
    for (const QChar c : borrar)
        t.remove(c, Qt::CaseSensitive);
    // Pairs run in order over the whole text, so a later pair also changes what an earlier one put
    // in.
    for (qsizetype p = 0; p < pares.size(); p += 2) {
        if (p + 1 < pares.size())
            t.replace(pares.at(p), pares.at(p + 1), Qt::CaseSensitive);
        else
            t.remove(pares.at(p), Qt::CaseSensitive);
    }
    if (modo == 0)
        t = t.toUpper();
    else if (modo == 1)
        t = t.toLower();
    // Only blanks are trimmed, as the bank texts expect: tabs and line breaks stay.
    qsizetype a = 0;
    qsizetype b = t.size();
    while (a < b && t.at(a) == u' ')
        ++a;
    while (b > a && t.at(b - 1) == u' ')
        --b;
    return t.mid(a, b - a);
}

namespace {

    // The leading decimal digits of a text as a whole number; 0 without any.
    int32_t valor_digitos_iniciales(const QString& t)
    {
        int64_t v = 0;
        for (const QChar c : t) {
            if (c < u'0' || c > u'9')
                break;
            v = v * 10 + (c.unicode() - u'0');
            if (v > INT32_MAX)
                throw 0; // cannot happen with pieces of at most nine digits
        }
        return int32_t(v);
    }

} // namespace

QString calcula_identificador_acreedor(
    const QString& nif, const QString& codigo_comercial, const QString& pais, bool separadores)
{
    if (nif.isEmpty())
        return {};
    QString numero = normaliza_texto_banco(nif, 0, kBorrarNifBanco, {});
    if (numero.size() < 9)
        numero.prepend(u'0');
    const QString codigo_pais = pais.toUpper();
    try {
        QString digitos;
        for (const QChar c : numero + codigo_pais + QStringLiteral("00")) {
            if (c >= u'A' && c <= u'Z')
                digitos += QString::number(c.unicode() - 55);
            else
                digitos += c;
        }
        // The whole number would not fit an int32_t, so each remainder is put in front of the next
        // piece: two digits plus seven still fit. With 12345678Z and ES the digits are
        // 1234567835142800: 123456783 leaves 33, 335142800 leaves 40, the empty pieces keep 40,
        // and the control is 98 - 40 = 58.
        int32_t r = valor_digitos_iniciales(digitos.mid(0, 9)) % 97;
        for (const auto& [desde, largo] : { std::pair { 9, 7 }, { 16, 7 }, { 23, 6 } })
            r = valor_digitos_iniciales(QString::number(r) + digitos.mid(desde, largo)) % 97;
        const QString control = QString::number(98 - r).rightJustified(2, u'0');
        if (separadores)
            return codigo_pais + control + u'-' + codigo_comercial + u'-' + numero;
        return codigo_pais + control + codigo_comercial + numero;
    } catch (...) {
        return QStringLiteral("ZZZZ");
    }
}

QString rellena_izquierda(const QString& texto, int16_t longitud, const QString& relleno)
{
    const int faltan = int(longitud) - int(texto.size());
    if (faltan < 1)
        return texto;
    return relleno.repeated(faltan) + texto;
}

} // namespace vq::tesoreria
