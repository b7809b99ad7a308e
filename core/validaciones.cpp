/*
 * Checks and completes Spanish identity, address and bank data. A postal code is turned into a
 * province through its first two digits, a NIF number into its letter, and bank texts into two
 * weighted control digits. The interactive checks work in place on the caller's strings and report
 * a mismatch with a message box, while nif_valido only answers yes or no. Both NIF checks rely on
 * letra_nif, and both bank functions on digito_control.
 */
#include "core/validaciones.h"

#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "core/estado.h"
#include "core/formato.h"

#include <cstdlib>

namespace vq {

namespace {

    // Position matters: entry n - 1 belongs to postal prefix n, so the list must keep its 50
    // entries in code order, which is not strictly alphabetical.
    const char16_t* const kProvincias[] = {
        u"Alava",
        u"Albacete",
        u"Alicante",
        u"Almeria",
        u"Avila",
        u"Badajoz",
        u"Baleares",
        u"Barcelona",
        u"Burgos",
        u"Cáceres",
        u"Cadiz",
        u"Castellón",
        u"Ciudad Real",
        u"Córdoba",
        u"A Coruña",
        u"Cuenca",
        u"Girona",
        u"Granada",
        u"Guadalajara",
        u"Guipuzcoa",
        u"Huelva",
        u"Huesca",
        u"Jaen",
        u"León",
        u"Lleida",
        u"La Rioja",
        u"Lugo",
        u"Madrid",
        u"Málaga",
        u"Murcia",
        u"Navarra",
        u"Ourense",
        u"Asturias",
        u"Palencia",
        u"Las Palmas",
        u"Pontevedra",
        u"Salamanca",
        u"Santa Cruz de Tenerife",
        u"Cantabria",
        u"Segovia",
        u"Sevilla",
        u"Soria",
        u"Tarragona",
        u"Teruel",
        u"Toledo",
        u"Valencia",
        u"Valladolid",
        u"Vizcaya",
        u"Zamora",
        u"Zaragoza",
    };

    // 11 minus the weighted sum modulo 11 of the digits, weighted from the last
    // one leftwards; 10 becomes 1 and 11 becomes 0.
    int digito_control(const QString& cifras, int cuantas)
    {
        // Worked example: "00000012" gives 2*6 + 1*3 = 15, 15 % 11 = 4 and 11 - 4 = 7. Ten weights
        // allow a cuantas of 10 at most.
        static const int pesos[] = { 6, 3, 7, 9, 10, 5, 8, 4, 2, 1 };
        int suma = 0;
        for (int i = 0; i < cuantas; ++i) {
            const qsizetype pos = cuantas - 1 - i;
            // Positions count from cuantas, not from the text's own length, so a short text lacks
            // its last digits and not its first. A missing position yields a null character,
            // treated below like any other non-digit; characters past cuantas are ignored.
            const QChar c = pos < cifras.size() ? cifras[pos] : QChar();
            if (c.unicode() >= u'0' && c.unicode() <= u'9') {
                suma += (c.unicode() - u'0') * pesos[i];
            } else if (!estado().CapturaErrores) {
                throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
            }
        }
        const int d = 11 - suma % 11;
        return d == 10 ? 1 : (d == 11 ? 0 : d);
    }

} // namespace

QString provincia_codigo_postal(const QString& codigo_postal)
{
    const QString prefijo = codigo_postal.left(2);
    if (prefijo.size() != 2 || !prefijo[0].isDigit() || !prefijo[1].isDigit())
        return {};
    const int n = prefijo.toInt();
    // Keeps the index inside the table: "00" and prefixes from 51 up have no entry.
    if (n < 1 || n > 50)
        return {};
    return QString::fromUtf16(kProvincias[n - 1]);
}

void asigna_provincia_cp(const QString& codigo_postal, QString& provincia)
{
    // The whole code has to be numeric, not just the two characters that select the province.
    if (codigo_postal.isEmpty() || !vb::isNumeric(codigo_postal))
        return;
    const QString p = provincia_codigo_postal(codigo_postal);
    if (!p.isEmpty())
        provincia = p;
}

QChar letra_nif(int32_t numero)
{
    static const char16_t letras[] = u"TRWAGMYFPDXBNJZSQVHLCKE";
    // 12345678 % 23 is 14, which selects 'Z'. The absolute value keeps the index within 0 to 22
    // for a negative number too.
    return QChar(letras[std::abs(numero % 23)]);
}

void comprueba_letra_nif(QString& nif)
{
    nif = nif.toUpper();
    // A text starting with a letter, such as a NIE or a CIF, leaves here upper-cased but otherwise
    // unchecked.
    if (nif.isEmpty() || !nif[0].isDigit())
        return;
    // A NIF is exactly eight digits and the letter of their number: a longer
    // number is refused even when its letter is the right one.
    bool bien = nif.size() == 9 && nif[8] >= u'A' && nif[8] <= u'Z';
    for (qsizetype i = 0; bien && i < 8; ++i)
        bien = nif[i] >= u'0' && nif[i] <= u'9';
    // Converted only after the eight characters proved to be digits, so the number fits in 32
    // bits.
    if (bien)
        bien = nif[8] == letra_nif(nif.left(8).toInt());
    if (!bien)
        msgBox(QStringLiteral("Error, la letra del NIF/CIF no corresponde con el dato. Revise el número de NIF/CIF."),
            MsgIcon::Critical, MsgButtons::Ok, kAppTitle);
}

bool nif_valido(const QString& nif)
{
    QString n;
    for (const QChar c : nif)
        if (c != u' ' && c != u'-')
            n += c.toUpper();
    // The prefix is dropped only at a total length of 11, so what remains has the nine characters
    // indexed below.
    if (n.size() == 11 && n.startsWith(QStringLiteral("ES")))
        n.remove(0, 2);
    if (n.size() != 9)
        return false;
    const auto cifras = [&](qsizetype desde, qsizetype hasta) {
        for (qsizetype i = desde; i < hasta; ++i)
            if (n[i] < u'0' || n[i] > u'9')
                return false;
        return true;
    };
    const QChar primero = n[0];
    const QChar ultimo = n[8];
    if (cifras(0, 8))
        return ultimo == letra_nif(n.left(8).toInt());
    if (!cifras(1, 8))
        return false;
    const int32_t siete = n.mid(1, 7).toInt();
    static const QString kNie = QStringLiteral("XYZ");
    // X, Y and Z stand for a leading 0, 1 and 2: Y1234567 is checked as 11234567, whose remainder
    // 10 asks for 'X'.
    if (kNie.contains(primero))
        return ultimo == letra_nif(int32_t(kNie.indexOf(primero)) * 10000000 + siete);
    if (QStringLiteral("KLM").contains(primero))
        return ultimo == letra_nif(siete);
    if (!QStringLiteral("ABCDEFGHJNPQRSUVW").contains(primero))
        return false;
    // The digits in odd places doubled (and their digits added), those in
    // even places as they are; the control is what takes the sum to a ten.
    int suma = 0;
    for (qsizetype i = 1; i <= 7; ++i) {
        const int d = n[i].digitValue();
        suma += i % 2 == 1 ? (d * 2) / 10 + (d * 2) % 10 : d;
    }
    // For the digits 1234567 the sum is 2+2+6+4+1+6+5 = 26, so the control is 4 and either '4' or
    // 'D' is accepted. The outer modulo turns 10 into 0 when the sum already ends in 0.
    const int control = (10 - suma % 10) % 10;
    return ultimo == QChar(u'0' + control) || ultimo == QStringLiteral("JABCDEFGHI")[control];
}

QString calcula_digitos_control(const QString& banco_sucursal, const QString& cuenta)
{
    const int primero = digito_control(banco_sucursal, 8);
    const int segundo = digito_control(cuenta, 10);
    return QString::number(primero) + QString::number(segundo);
}

void comprueba_digito_control(QString& digitos_control, const QString& banco_sucursal, const QString& cuenta)
{
    // Computed before the setting is read, so a non-digit can throw in either mode.
    const QString calculados = calcula_digitos_control(banco_sucursal, cuenta);
    if (settings().get(QStringLiteral("Opciones"), QStringLiteral("ComprobarDC")) == QStringLiteral("Si")) {
        if (digitos_control != calculados)
            msgBox(QStringLiteral("Error, el dígito de control no es correcto. Revise todos los campos bancarios."),
                MsgIcon::Critical);
        return;
    }
    digitos_control = calculados;
}

} // namespace vq
