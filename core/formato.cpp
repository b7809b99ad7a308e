/*
 * Turns values into the text the program shows, and typed text back into numbers, dates and
 * Currency amounts. formatea_valor picks its route by the QVariant's type and takes the decimals
 * of each tipo_valor from estado(), while several of the typed-number readers share convierte,
 * where estado().CapturaErrores decides whether a failed conversion gives 0 or throws. Conversion
 * between pesetas and euros is done in exact integers on the raw Currency value and rounded once,
 * to the decimals it is then shown with. Amounts in words are put together from groups of three
 * digits. The settings are read at each call, so a change in estado() reaches the next text.
 */
#include "core/formato.h"
#include "core/monedas.h"

#include "platform/currency.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "core/estado.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace vq {

namespace {

    // "###,###,###,##0" followed by "." and n zeros (none when n is 0).
    const QString& patron_decimales(int n)
    {
        // One slot per number of decimals, built on first use: 2 gives "###,###,###,##0.00". Being
        // thread_local it needs no lock, and the reference returned stays good for as long as the
        // calling thread lives.
        thread_local std::array<QString, 256> cache;
        QString& p = cache[size_t(n & 0xFF)];
        if (p.isEmpty()) {
            p = QStringLiteral("###,###,###,##0");
            if (n > 0)
                p += u'.' + QString(n, u'0');
        }
        return p;
    }

    // The cases must agree with decimales_importe: importe_otra_moneda rounds with that one and
    // formats with this one, and a difference would round twice or show zeros that were never
    // computed.
    QString patron_tipo(int tipo)
    {
        const EstadoGlobal& e = estado();
        int decimales = 0;
        switch (tipo) {
        case tipo_valor::Pesetas:
            decimales = e.DecimalesPesetas;
            break;
        case tipo_valor::Euros:
            decimales = e.DecimalesEuros;
            break;
        case tipo_valor::Cantidades:
            decimales = e.DecimalesCantidades;
            break;
        case tipo_valor::Descuento:
            decimales = e.DecimalesDescuento;
            break;
        case tipo_valor::Total:
            decimales = e.DecimalesTotal;
            break;
        case tipo_valor::CantidadTicket:
            decimales = e.DecimalesCantTicket;
            break;
        // The relation has no setting of its own: it shows at least two decimals and up to six. A
        // tipo without a case, such as Codigo, falls to the pattern with none.
        case tipo_valor::RelacionMonedas:
            return QStringLiteral("###,###,###,##0.00####");
        default:
            break;
        }
        return patron_decimales(decimales);
    }

    QString dos_cifras(int n) { return QString::number(n).rightJustified(2, u'0'); }

    // Day, month and year with dashes: 7 March 2024 gives "07-03-2024". Only years of one to four
    // digits fit the fixed ten characters, so any other year is joined piece by piece.
    QString fecha_guiones(const QDate& d)
    {
        int dia = 0, mes = 0, año = 0;
        d.getDate(&año, &mes, &dia);
        if (año < 1 || año > 9999)
            return dos_cifras(dia) + u'-' + dos_cifras(mes) + u'-' + QString::number(año).rightJustified(4, u'0');
        // Listings write this for every row: one string, filled in place.
        QString t(10, Qt::Uninitialized);
        // The string starts uninitialized, so each of its ten positions has to be written below.
        char16_t* c = reinterpret_cast<char16_t*>(t.data());
        c[0] = char16_t(u'0' + dia / 10);
        c[1] = char16_t(u'0' + dia % 10);
        c[2] = u'-';
        c[3] = char16_t(u'0' + mes / 10);
        c[4] = char16_t(u'0' + mes % 10);
        c[5] = u'-';
        c[6] = char16_t(u'0' + año / 1000);
        c[7] = char16_t(u'0' + año / 100 % 10);
        c[8] = char16_t(u'0' + año / 10 % 10);
        c[9] = char16_t(u'0' + año % 10);
        return t;
    }

    // The sign is set aside before padding, so widths count digits only: -42 as Codigo becomes
    // "00042" and then "-00042". A width smaller than the number cuts nothing, and when both
    // paddings apply the wider one decides.
    QString entero_con_ancho(qlonglong n, std::optional<int> tipo, int ancho)
    {
        const bool negativo = n < 0;
        QString cifras = QString::number(negativo ? -n : n);
        if (tipo == tipo_valor::Codigo)
            cifras = cifras.rightJustified(5, u'0');
        if (ancho > 0)
            cifras = cifras.rightJustified(ancho, u'0');
        return negativo ? u'-' + cifras : cifras;
    }

    // Despite the name, 64-bit integers are included. The char types are not: they reach the last
    // branch of formatea_valor, which ignores tipo and ancho.
    bool es_entero_de_32(int id)
    {
        switch (id) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
        }
    }

    // Runs a conversion under the error-trapping switch: 0 when it fails while
    // CapturaErrores is on.
    template <class T, class F> T convierte(const QString& texto, F&& f)
    {
        // Empty text is 0 whichever way the switch stands, so f is never called with it.
        if (texto.isEmpty())
            return T(0);
        if (!estado().CapturaErrores)
            return f(texto);
        try {
            return f(texto);
        } catch (const std::exception&) {
            return T(0);
        }
    }

    // A number typed with a doubled minus sign ("--5") reads as the digits after it.
    QString sin_doble_guion(const QString& t) { return t.startsWith(QStringLiteral("--")) ? t.mid(2) : t; }

} // namespace

QString formatea_valor(const QVariant& valor, std::optional<int> tipo, int ancho)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    const int id = valor.metaType().id();
    if (es_entero_de_32(id)) {
        // A value above the signed 64-bit maximum would turn negative in toLongLong, so this type
        // is written directly, without the padding of tipo or ancho.
        if (id == QMetaType::ULongLong)
            return QString::number(valor.toULongLong());
        return entero_con_ancho(valor.toLongLong(), tipo, ancho);
    }
    const bool moneda = valor.metaType() == QMetaType::fromType<Currency>();
    if (moneda || id == QMetaType::Float || id == QMetaType::Double) {
        // With no tipo the value itself decides: a whole number is grouped without decimals, and
        // one with a fraction keeps the digits cstr gives it. Currency is tested on its raw
        // integer, so no floating-point error can make a whole amount look fractional.
        if (!tipo) {
            bool entero;
            if (moneda)
                entero = valor.value<Currency>().raw() % Currency::Scale == 0;
            else if (id == QMetaType::Float)
                entero = std::floor(valor.toFloat()) == valor.toFloat();
            else
                entero = std::floor(valor.toDouble()) == valor.toDouble();
            return entero ? vb::format(valor, patron_decimales(0)) : vb::cstr(valor);
        }
        return vb::format(valor, patron_tipo(*tipo));
    }
    switch (id) {
    case QMetaType::QString:
        // Text is returned as it stands: neither tipo nor ancho touches it, even when it holds a
        // number.
        return valor.toString();
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Si") : QStringLiteral("No");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        QDate dia;
        QTime hora(0, 0);
        if (id == QMetaType::QDate) {
            dia = valor.toDate();
        } else if (id == QMetaType::QTime) {
            // A time alone is given 30-12-1899, the day zero of VB dates, so that formatea_fecha
            // sees midnight as the empty date.
            dia = QDate(1899, 12, 30);
            hora = valor.toTime();
        } else {
            const QDateTime f = valor.toDateTime();
            dia = f.date();
            hora = f.time();
        }
        return formatea_fecha(dia, hora);
    }
    default:
        break;
    }
    // Anything else (bytes and the like): its plain number text.
    try {
        if (id == QMetaType::UChar || id == QMetaType::Char || id == QMetaType::SChar)
            return QString::number(valor.toInt());
        bool ok = false;
        const double d = valor.toDouble(&ok);
        if (!ok)
            return {};
        return vb::str(d).trimmed();
    } catch (const std::exception&) {
        return {};
    }
}

// Day zero at midnight is how an empty VB date looks, and it gives empty text as an invalid date
// does. The hour serves only for that test and is not written.
QString formatea_fecha(const QDate& dia, const QTime& hora)
{
    if (!dia.isValid() || (dia == QDate(1899, 12, 30) && hora == QTime(0, 0)))
        return {};
    return fecha_guiones(dia);
}

// Reads a typed amount with a comma as decimal sign and points as grouping marks, and gives
// nullopt for what it cannot read whole. "-1.234,5 Pts" loses the blank and "Pts", then the sign,
// and ends as raw -12345000.
std::optional<Currency> lee_importe(const QString& texto)
{
    QString t = texto;
    t.remove(QChar(0x20AC));
    t.remove(QStringLiteral("Pts"), Qt::CaseInsensitive);
    t.remove(u' ');
    t.remove(QChar(0xA0));
    bool negativo = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negativo = t.startsWith(u'-');
        t = t.mid(1);
    }
    // Only the first comma splits the number; a second one stays in the fraction and is refused by
    // the digits test.
    const qsizetype coma = t.indexOf(u',');
    QString entero = coma < 0 ? t : t.left(coma);
    const QString fraccion = coma < 0 ? QString() : t.mid(coma + 1);
    const auto cifras = [](const QString& s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // The grouping marks stand between groups of three digits; a text
    // typed without them ("2412") reads the same.
    if (entero.contains(u'.')) {
        const QStringList grupos = entero.split(u'.');
        // The first group may have one to three digits and the later ones exactly three: "1.234"
        // passes, while "12.34", ".123" and "1234.567" are refused rather than read as some other
        // amount.
        for (qsizetype i = 0; i < grupos.size(); ++i)
            if (grupos[i].isEmpty() || grupos[i].size() > 3 || (i > 0 && grupos[i].size() != 3))
                return std::nullopt;
        entero.remove(u'.');
    }
    // all_of is true for an empty text, so a missing side passes the digits test and ",5" or "5,"
    // are read. Both sides missing has to be refused apart.
    if ((entero.isEmpty() && fraccion.isEmpty()) || !cifras(entero) || !cifras(fraccion))
        return std::nullopt;
    // Leading zeros go first so that they do not count against the limit below. Fourteen digits
    // times Scale stay under 10^18, which fits in int64_t even after the fraction and its rounding
    // are added.
    while (entero.size() > 1 && entero.startsWith(u'0'))
        entero.remove(0, 1);
    if (entero.size() > 14)
        return std::nullopt;
    int64_t raw = entero.isEmpty() ? 0 : entero.toLongLong() * Currency::Scale;
    // The fraction is brought to four digits, the unit of raw, and the fifth digit rounds it: ",5"
    // adds 5000, and ",23456" adds 2345 and then 1. The sign is applied last, so halves move away
    // from zero for negative amounts too.
    raw += fraccion.left(4).leftJustified(4, u'0').toLongLong();
    if (fraccion.size() > 4 && fraccion[4] >= u'5')
        ++raw;
    return Currency::fromRaw(negativo ? -raw : raw);
}

double texto_a_double(const QString& texto)
{
    return convierte<double>(texto, [](const QString& t) { return vb::cdbl(t); });
}

double texto_a_single(const QString& texto)
{
    // A lone minus sign reads as 0 even with CapturaErrores off.
    if (texto == QStringLiteral("-"))
        return 0.0;
    return convierte<double>(texto, [](const QString& t) { return vb::cdbl(sin_doble_guion(t)); });
}

int32_t texto_a_long(const QString& texto)
{
    return convierte<int32_t>(texto, [](const QString& t) { return vb::clng(t); });
}

int16_t texto_a_entero(const QString& texto)
{
    return convierte<int16_t>(texto, [](const QString& t) { return vb::cint(t); });
}

// This reader and texto_a_fecha do not go through convierte: what the conversion throws reaches
// the caller whatever CapturaErrores says. Only empty text is settled here.
uint8_t texto_a_byte(const QString& texto)
{
    if (texto.isEmpty())
        return 0;
    return vb::cbyte(texto);
}

QDateTime texto_a_fecha(const QString& texto)
{
    if (texto.isEmpty())
        return vb::zeroDate();
    return vb::cdate(texto);
}

// Reads what follows the first colon, or the whole text when there is none: "Serie 2: 15" hands "
// 15" to texto_a_long.
int32_t dime_numero_tras_dos_puntos(const QString& texto)
{
    const qsizetype p = texto.indexOf(u':');
    return texto_a_long(p < 0 ? texto : texto.mid(p + 1));
}

// Reads the code from a "code - name" text: in "12 - Perez" the separator is at 3, so the first
// two characters are read. The character before the separator is dropped whatever it is, so the
// text must carry one blank there.
int32_t extrae_codigo_texto(const QString& texto, const QString& separador)
{
    const QString sep = separador.isEmpty() ? QStringLiteral("-") : separador;
    if (texto.size() <= 2)
        return 0;
    try {
        // A separator that is absent or comes first ends in the catch below, with a beep and 0, as
        // does a failed conversion when CapturaErrores is off. No exception of that kind leaves
        // this method.
        const qsizetype p = texto.indexOf(sep);
        // The code ends before the blank in front of the separator.
        if (p <= 0)
            throw VqError(vb::kInvalidProcedureCall, QStringLiteral("Argumento o llamada a procedimiento no válida"));
        return texto_a_long(texto.left(p - 1));
    } catch (const std::exception&) {
        services().beep();
        return 0;
    }
}

// Moves a date to the next payment day, staying put when it already falls on one. With days 10 and
// 25, the 7th goes to the 10th, the 18th to the 25th and the 28th to the 10th of the next month. A
// day of 0 means not set, and when both are set the first is expected to be the lower, since it is
// tried first.
QDate ajusta_dias_pago(const QDate& fecha, int dia_pago1, int dia_pago2)
{
    const int d = fecha.day();
    int mes = fecha.month();
    int anyo = fecha.year();
    int dia;
    bool siguiente = false;
    if (dia_pago1 != 0) {
        if (d <= dia_pago1) {
            dia = dia_pago1;
        } else if (dia_pago2 != 0 && d <= dia_pago2) {
            dia = dia_pago2;
        } else {
            dia = dia_pago1;
            siguiente = true;
        }
    } else {
        dia = dia_pago2;
        siguiente = d > dia_pago2;
    }
    if (siguiente && ++mes > 12) {
        mes = 1;
        ++anyo;
    }
    // A day the month does not have, such as 31 in April, falls to the 28th, which every month
    // has.
    const QDate candidata(anyo, mes, dia);
    return candidata.isValid() ? candidata : QDate(anyo, mes, 28);
}

namespace {

    // The words of one group of three digits. g: 1 units, 2 thousands,
    // 3 millions, 4 thousands of millions.
    QString palabras_grupo(const QString& cifras, int g, int moneda)
    {
        static const char* const centenasFem[] = { "", "", "DOSCIENTAS ", "TRESCIENTAS ", "CUATROCIENTAS ",
            "QUINIENTAS ", "SEISCIENTAS ", "SETECIENTAS ", "OCHOCIENTAS ", "NOVECIENTAS " };
        static const char* const centenasMasc[] = { "", "", "DOSCIENTOS ", "TRESCIENTOS ", "CUATROCIENTOS ",
            "QUINIENTOS ", "SEISCIENTOS ", "SETECIENTOS ", "OCHOCIENTOS ", "NOVECIENTOS " };
        static const char* const dieces[]
            = { "DIEZ", "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE", "DIECI", "DIECI", "DIECI", "DIECI" };
        static const char* const decenas[]
            = { "", "", "VEINT", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA" };
        static const char* const unidades[]
            = { "", "", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE" };

        // The digits are read by position, so the caller must pass exactly three, padded with
        // zeros.
        const int c = cifras[0].digitValue();
        const int t = cifras[1].digitValue();
        const int u = cifras[2].digitValue();
        QString r;
        if (c == 1)
            r += cifras == QStringLiteral("100") ? QStringLiteral("CIEN") : QStringLiteral("CIENTO ");
        else if (c > 1)
            r += QLatin1String(moneda == 1 ? centenasFem[c] : centenasMasc[c]);

        if (t == 1) {
            // Ten to fifteen are complete words here, which is why the units below skip 1 to 5
            // after a ten. Sixteen to nineteen give only "DIECI", and the unit completes it:
            // "DIECISEIS".
            r += QLatin1String(dieces[u]);
        } else if (t == 2) {
            r += u == 0 ? QStringLiteral("VEINTE") : QStringLiteral("VEINTI");
        } else if (t > 2) {
            r += QLatin1String(decenas[t]);
            if (u != 0)
                r += QStringLiteral(" Y ");
        }

        // A group "001" of thousands adds no word, because 1000 is "MIL" and not "UN MIL"; the
        // millions group keeps its "UN" for "UN MILLON". Only the units group takes the feminine
        // "UNA", when moneda is 1.
        if (u == 1) {
            if (t != 1) {
                if (g == 1)
                    r += moneda == 1 ? QStringLiteral("UNA") : QStringLiteral("UN");
                else if (cifras.left(2) != QStringLiteral("00") || g == 3)
                    r += QStringLiteral("UN");
            }
        } else if (u >= 2 && u <= 5) {
            if (t != 1)
                r += QLatin1String(unidades[u]);
        } else if (u >= 6) {
            r += QLatin1String(unidades[u]);
        }
        return r;
    }

    // Works on the whole part without its sign, for numbers of up to twelve digits. Groups are
    // taken from the units upwards and put in front, scale word first and then the group: 1234567
    // with moneda 1 reads "UN MILLON DOSCIENTAS TREINTA Y CUATRO MIL QUINIENTAS SESENTA Y SIETE".
    QString palabras_numero(double n, int moneda, bool sin_moneda)
    {
        const QString cifras = QString::number(qlonglong(std::trunc(std::fabs(n))));
        const QString relleno = (QString(12, u'0') + cifras).right(12);
        const int grupos = cifras.size() <= 3 ? 1 : cifras.size() <= 6 ? 2 : cifras.size() <= 9 ? 3 : 4;
        QString r;
        for (int g = 1; g <= grupos; ++g) {
            const QString grupo = relleno.mid(12 - 3 * g, 3);
            if ((g == 2 || g == 4) && grupo != QStringLiteral("000"))
                r.prepend(QStringLiteral(" MIL "));
            // Written even for a group "000": the loop gets here only if there are digits from the
            // millions up, so the thousands of millions in front still need the word.
            if (g == 3)
                r.prepend(grupo == QStringLiteral("001") ? QStringLiteral(" MILLON ") : QStringLiteral(" MILLONES "));
            r.prepend(palabras_grupo(grupo, g, moneda));
        }
        // Only zero leaves no words at all.
        if (r.isEmpty())
            r = QStringLiteral("CERO");
        if (!sin_moneda) {
            r += u' ' + texto_de_moneda(moneda);
        }
        return r;
    }

} // namespace

// moneda is the currency importe is in: 1 (pesetas) is divided into euros, and any other is
// multiplied into pesetas. Without a relation there is nothing to convert with, and the text is
// empty instead of the exception convierte_moneda would throw on dividing.
QString importe_otra_moneda(Currency importe, int moneda)
{
    const Currency relacion = Currency::fromDouble(estado().RelacionMonedas);
    if (relacion == Currency())
        return {};
    // Divided or multiplied once and rounded once, to the decimals the text shows.
    if (moneda == 1)
        return formatea_valor(
            QVariant::fromValue(convierte_moneda(importe, true, decimales_importe(tipo_valor::Euros))),
            tipo_valor::Euros);
    return formatea_valor(QVariant::fromValue(convierte_moneda(importe, false, decimales_importe(tipo_valor::Pesetas))),
        tipo_valor::Pesetas);
}

int decimales_importe(int tipo)
{
    const EstadoGlobal& e = estado();
    switch (tipo) {
    case tipo_valor::Pesetas:
        return e.DecimalesPesetas;
    case tipo_valor::Euros:
        return e.DecimalesEuros;
    case tipo_valor::Cantidades:
        return e.DecimalesCantidades;
    case tipo_valor::Descuento:
        return e.DecimalesDescuento;
    case tipo_valor::Total:
        return e.DecimalesTotal;
    case tipo_valor::CantidadTicket:
        return e.DecimalesCantTicket;
    default:
        return 0;
    }
}

Currency convierte_moneda(Currency importe, bool dividir, int decimales)
{
    if (dividir && Currency::fromDouble(estado().RelacionMonedas).raw() == 0)
        throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
    return convierte_con_relacion(importe, dividir, decimales, estado().RelacionMonedas);
}

// Takes the relation as a parameter, so it reads nothing from estado(). At 166.386, 1000 pesetas
// to two decimals are 1000000000 / 1663860 = 601 hundredths, raw 60100 or 6.01; back to no
// decimals, 6.01 gives 999.98, which rounds to 1000.
Currency convierte_con_relacion(Currency importe, bool dividir, int decimales, double relacion_monedas)
{
    using Exacto = __int128;
    // Currency keeps four decimals: beyond that, Scale / escala further down would be 0 and wipe
    // out the result.
    decimales = std::clamp(decimales, 0, 4);
    const Exacto relacion = Currency::fromDouble(relacion_monedas).raw();
    if (dividir && relacion == 0)
        throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
    Exacto escala = 1;
    for (int i = 0; i < decimales; ++i)
        escala *= 10;
    // The result in units of 10^-decimales as num / den.
    const Exacto num = dividir ? Exacto(importe.raw()) * escala : Exacto(importe.raw()) * relacion * escala;
    const Exacto den = dividir ? relacion : Exacto(Currency::Scale) * Currency::Scale;
    Exacto q = num / den;
    const Exacto r = num % den;
    const Exacto d = den < 0 ? -den : den;
    // Integer division cuts toward zero, so a remainder of half the divisor or more moves the
    // result one unit away from zero, in the direction of the quotient's sign.
    if ((r < 0 ? -r : r) * 2 >= d)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    q *= Currency::Scale / escala;
    if (q > INT64_MAX || q < INT64_MIN)
        return Currency::fromInt(INT64_MAX); // throws the overflow
    return Currency::fromRaw(int64_t(q));
}

// "ES123456" gives "ES12 3456". The last block may be shorter, blanks already in the text count as
// characters, and the second parameter has no effect.
QString formatea_bloques_cuatro(const QString& texto, int)
{
    QStringList bloques;
    for (qsizetype i = 0; i < texto.size(); i += 4)
        bloques << texto.mid(i, 4);
    return bloques.join(u' ');
}

QString convierte_importe_letras(Currency importe, int moneda, bool sin_moneda)
{
    // A negative amount (the total of a rectifying document) is written as
    // "MENOS" and the words of its absolute value.
    if (importe < Currency())
        return QStringLiteral("MENOS ") + convierte_importe_letras(-importe, moneda, sin_moneda);
    // With sin_moneda the fraction is left out of the words. Otherwise 12.50 splits into 12 and a
    // fraction of raw 5000, which becomes 50 and reads "CINCUENTA CENTIMOS" after the currency's
    // name.
    const int64_t entero = importe.raw() / Currency::Scale;
    const Currency fraccion = importe - Currency::fromInt(entero);
    if (!sin_moneda && fraccion != Currency()) {
        // The fraction to two decimals, halves away from zero, and only its
        // two digits after the decimal sign: ",999" rounds to "1,00" and
        // reads as no cents.
        const int64_t centimos = fraccion.roundHalfUp(2).raw() / (Currency::Scale / 100) % 100;
        return palabras_numero(double(entero), moneda, false) + u' ' + palabras_numero(double(centimos), moneda, true)
            + QStringLiteral(" CENTIMOS");
    }
    return palabras_numero(double(entero), moneda, sin_moneda);
}

namespace {
    constexpr qsizetype kLargoLineaBoton = 12;

    // Where a button's text is cut in two: after the last blank among its first twelve characters,
    // or at twelve when there is none. "Facturas emitidas hoy" is cut at 9, into "Facturas " and
    // "emitidas hoy".
    qsizetype corte_linea_boton(const QString& texto)
    {
        if (texto.size() <= kLargoLineaBoton)
            return texto.size();
        const qsizetype blanco = texto.left(kLargoLineaBoton).lastIndexOf(u' ');
        return blanco >= 0 ? blanco + 1 : kLargoLineaBoton;
    }
} // namespace

// Both halves use the same cut, so together they give back the whole text, the blank staying at
// the end of the first. A text of twelve characters or fewer leaves the second empty, and the
// second has no limit of its own.
QString dime_primera_linea(const QString& texto) { return texto.left(corte_linea_boton(texto)); }

QString dime_segunda_linea(const QString& texto) { return texto.mid(corte_linea_boton(texto)); }

} // namespace vq
