#pragma once
// The figure a typed text shows, read in the test by its own rule rather
// than the program's: the point between groups of three digits, the comma
// before the decimals.

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace vq::test {

// In ten-thousandths; none when the text shows no figure or, in a currency
// without decimals, a fraction.
inline std::optional<int64_t> cifra_vista(const QString& t, int decimales)
{
    const qsizetype coma = t.indexOf(u',');
    const QString entero = coma < 0 ? t : t.left(coma);
    const QString fraccion = coma < 0 ? QString() : t.mid(coma + 1);
    const QStringList grupos = entero.split(u'.');
    int64_t unidades = 0;
    int cifras = 0;
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QString& g = grupos[i];
        if (grupos.size() > 1 && (g.isEmpty() || g.size() > 3 || (i > 0 && g.size() != 3)))
            return std::nullopt;
        for (const QChar ch : g) {
            if (!ch.isDigit())
                return std::nullopt;
            unidades = unidades * 10 + ch.digitValue();
            ++cifras;
        }
    }
    int64_t parte = 0;
    static constexpr int64_t kPeso[] = { 1000, 100, 10, 1 };
    for (qsizetype i = 0; i < fraccion.size(); ++i) {
        if (!fraccion[i].isDigit())
            return std::nullopt;
        if (i < 4)
            parte += fraccion[i].digitValue() * kPeso[i];
        ++cifras;
    }
    if (cifras == 0 || (decimales == 0 && parte != 0))
        return std::nullopt;
    return unidades * 10000 + parte;
}

// The keys a person types for an amount of whole smallest units (cents, or
// pesetas): the euro's decimal key before the cents, the peseta's thousands
// points where they group (or none); and the text the box then shows.
struct TecleoImporte {
    QString teclas;
    QString visto;
};

inline TecleoImporte tecleo_de_persona(int64_t unidades, int decimales, bool con_puntos)
{
    TecleoImporte t;
    const QString cifras = QString::number(decimales ? unidades / 100 : unidades);
    if (decimales) {
        t.teclas = cifras + u'.' + QStringLiteral("%1").arg(unidades % 100, 2, 10, QChar(u'0'));
        t.visto = QString(t.teclas).replace(u'.', u',');
        return t;
    }
    for (qsizetype i = 0; i < cifras.size(); ++i) {
        if (con_puntos && i > 0 && (cifras.size() - i) % 3 == 0)
            t.teclas += u'.';
        t.teclas += cifras[i];
    }
    t.visto = t.teclas;
    return t;
}

} // namespace vq::test
