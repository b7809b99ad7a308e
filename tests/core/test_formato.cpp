/*
 * Checks how values become Spanish text and how such text is read back: numbers, dates, amounts in
 * words, payment days and button captions. Most tests are tables of input and expected output run
 * through one loop. The decimals and the error trapping come from the shared state, which the
 * fixture resets before each of its tests, so a test may change them freely. With trapping on, a
 * bad number mostly reads as zero; with it off, the same text throws. Beeps are counted through
 * the windows of the test environment.
 */
#include "platform/currency.h"
#include "platform/error.h"
#include "core/estado.h"
#include "core/formato.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;

namespace {

class Formato : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& e = estado();
        // Kinds 1 to 4 take their decimals from these settings, and the values 0, 2, 3 and 1 all
        // differ, so a kind that read the wrong setting would show up in the expected texts.
        e.DecimalesPesetas = 0;
        e.DecimalesEuros = 2;
        e.DecimalesCantidades = 3;
        e.DecimalesDescuento = 1;
        e.DecimalesTotal = 2;
        e.DecimalesCantTicket = 0;
        e.CapturaErrores = true;
    }

    // Counts the beeps since the test began, not since the last call, so the expected figures only
    // grow: 0, 1, 2, 3.
    int pitidos()
    {
        int n = 0;
        for (const auto& s : env.windows().shown())
            n += s.kind == QStringLiteral("beep");
        return n;
    }

    test::TestEnvironment env;
};

// Gives the number of the program error thrown, or 0 when the call returns normally. Other kinds
// of exception are not caught and fail the test.
template <class F> int errorOf(F&& f)
{
    try {
        f();
    } catch (const VqError& e) {
        return e.numero();
    }
    return 0;
}

} // namespace

TEST_F(Formato, FormateaValorByTypeAndKind)
{
    // An empty tipo means no kind was asked for; ancho is the least number of digits for whole
    // numbers, where 0 asks for none.
    struct Case {
        QVariant valor;
        std::optional<int> tipo;
        int ancho;
        const char* esperado;
    };
    // Kind 99 pads whole numbers to five digits without counting the sign, so -42 gives -00042,
    // and longer numbers are not cut. Kind 9 shows two to six decimals: 3.1 gives 3,10 and
    // 3.1234567 gives 3,123457. Raw currency counts ten-thousandths, so 125000 is 12,5. Day zero,
    // 30 December 1899, prints as nothing at midnight but as a date once it carries a time. Texts
    // pass through untouched, whatever the kind and width.
    const Case cases[] = {
        { 0, {}, 0, "0" },
        { 42, 99, 0, "00042" },
        { 123456, 99, 0, "123456" },
        { -42, 99, 0, "-00042" },
        { 42, {}, 6, "000042" },
        { 42, 2, 0, "42" }, // whole numbers ignore other kinds
        { QVariant::fromValue<qlonglong>(42), {}, 6, "000042" },
        { QVariant::fromValue<short>(-7), {}, 0, "-7" },
        { 1234567, {}, 0, "1234567" },
        { 1234.5, {}, 0, "1234,5" },
        { 1234.0, {}, 0, "1.234" },
        { 0.1 + 0.2, {}, 0, "0,3" },
        { 1234.567, 2, 0, "1.234,57" },
        { -1234.5, 2, 0, "-1.234,50" },
        { 0.125, 2, 0, "0,13" },
        { 2.345, 2, 0, "2,35" },
        { QVariant::fromValue(2.345f), 2, 0, "2,35" },
        { 1234.567, 1, 0, "1.235" }, // pesetas: no decimals
        { 1.23456, 3, 0, "1,235" },
        { 12.25, 4, 0, "12,3" },
        { 1234.5, 0, 0, "1.235" }, // a kind with no decimals
        { 1234.5, 7, 0, "1.235" },
        { 3.1, 9, 0, "3,10" },
        { 3.1234567, 9, 0, "3,123457" },
        { 166.386, 9, 0, "166,386" },
        { QVariant::fromValue(Currency::fromRaw(125000)), {}, 0, "12,5" },
        { QVariant::fromValue(Currency::fromRaw(12340000)), {}, 0, "1.234" },
        { QVariant::fromValue(Currency::fromRaw(23450)), 2, 0, "2,35" },
        { QDate(2025, 3, 5), {}, 0, "05-03-2025" },
        { QDate(2025, 12, 31), {}, 0, "31-12-2025" },
        { QDate(987, 11, 30), {}, 0, "30-11-0987" },
        { QDateTime(QDate(2025, 3, 5), QTime(21, 5)), 2, 6, "05-03-2025" },
        { QTime(10, 0), {}, 0, "30-12-1899" },
        { QDate(1899, 12, 30), {}, 0, "" },
        { QDateTime(QDate(1899, 12, 30), QTime(0, 0)), {}, 0, "" },
        { true, {}, 0, "Si" },
        { false, {}, 0, "No" },
        { QStringLiteral("0012,50"), 2, 8, "0012,50" },
        { QString(), {}, 0, "" },
        { QVariant(), 2, 0, "" },
        { QVariant(QMetaType::fromType<double>()), 2, 0, "" },
        { QVariant::fromValue<uchar>(7), {}, 0, "7" },
    };
    // Compared as standard strings so that a mismatch prints readable text; the message adds the
    // type and the kind, with -1 for none.
    for (const auto& c : cases)
        EXPECT_EQ(formatea_valor(c.valor, c.tipo, c.ancho).toStdString(), std::string(c.esperado))
            << c.valor.typeName() << " " << c.valor.toString().toStdString() << " kind " << c.tipo.value_or(-1);
}

TEST_F(Formato, FormateaValorFollowsTheCompanyDecimals)
{
    // The setting is read on each call, not kept from the first. With 0 decimals the amount is
    // rounded to a whole number, with 4 it is filled up with zeros.
    estado().DecimalesEuros = 0;
    EXPECT_EQ(formatea_valor(1234.567, 2), QStringLiteral("1.235"));
    estado().DecimalesEuros = 4;
    EXPECT_EQ(formatea_valor(1234.5, 2), QStringLiteral("1.234,5000"));
}

TEST_F(Formato, TextConversions)
{
    EXPECT_EQ(texto_a_long(QString()), 0);
    EXPECT_EQ(texto_a_long(QStringLiteral("1.234")), 1234);
    EXPECT_EQ(texto_a_long(QStringLiteral("abc")), 0);
    // Too large for 32 bits; with trapping on, an overflow reads as 0 just like a text that is no
    // number.
    EXPECT_EQ(texto_a_long(QStringLiteral("99999999999")), 0);
    // An exact half goes to the even neighbour, so 2,5 gives 2 and 3,5 gives 4. The 40000 below is
    // over the 16-bit limit of 32767 and reads as 0.
    EXPECT_EQ(texto_a_entero(QStringLiteral("2,5")), 2);
    EXPECT_EQ(texto_a_entero(QStringLiteral("3,5")), 4);
    EXPECT_EQ(texto_a_entero(QStringLiteral("40000")), 0);
    EXPECT_EQ(texto_a_single(QStringLiteral("-")), 0.0);
    EXPECT_EQ(texto_a_single(QStringLiteral("--5")), 5.0);
    EXPECT_EQ(texto_a_single(QStringLiteral("12,5")), 12.5);
    // No narrowing: every digit of a rate or an amount stays.
    EXPECT_EQ(texto_a_single(QStringLiteral("166,386")), 166.386);
    // 16777217 is the first whole number a 32-bit float cannot hold, so any passage through one
    // would change this result.
    EXPECT_EQ(texto_a_single(QStringLiteral("16.777.217,01")), 16777217.01);
    EXPECT_EQ(texto_a_single(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(texto_a_double(QStringLiteral(" 1.234,56 ")), 1234.56);
    EXPECT_DOUBLE_EQ(texto_a_double(QStringLiteral("-0,5")), -0.5);
    // Blanks around the number and a euro sign are accepted, but another unit makes the text no
    // number.
    EXPECT_DOUBLE_EQ(texto_a_double(QStringLiteral("12 kg")), 0.0);
    EXPECT_DOUBLE_EQ(texto_a_double(QStringLiteral("12,50 €")), 12.5);
    EXPECT_EQ(texto_a_byte(QString()), 0);
    // Rounded to the even neighbour before the range is checked, so 254,5 still fits a byte.
    EXPECT_EQ(texto_a_byte(QStringLiteral("254,5")), 254);
    // An empty text is day zero, which formats back to an empty text, so an empty date field
    // survives the round trip.
    EXPECT_EQ(texto_a_fecha(QString()), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(formatea_valor(texto_a_fecha(QString())), QString());
    EXPECT_EQ(texto_a_fecha(QStringLiteral("05-03-2025")), QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    // A time alone is placed on day zero.
    EXPECT_EQ(texto_a_fecha(QStringLiteral("21:05:33")), QDateTime(QDate(1899, 12, 30), QTime(21, 5, 33)));

    // A formatted amount read back is the amount rounded to the kind.
    EXPECT_DOUBLE_EQ(texto_a_double(formatea_valor(1234.567, 2)), 1234.57);
}

// An amount as either currency writes it reads back as that amount: the
// point groups thousands, the comma marks decimals.
TEST_F(Formato, LeeImporteComoLoEscribeSuMoneda)
{
    // The raw value counts ten-thousandths of a unit; without one, the text has to be refused and
    // not read as zero.
    struct Caso {
        const char* texto;
        std::optional<int64_t> raw;
    };
    // A point is accepted only between full groups of three digits, so 2.412 is two thousand four
    // hundred and twelve, while 25.50, 2.41 and 1.2345 are refused instead of being guessed at.
    // The comma may come first, as in ,5, but only once. Decimals past the fourth are rounded:
    // 0,00005 becomes one raw unit.
    for (const Caso& c : { Caso { "2.412", 24120000 }, Caso { "2412", 24120000 }, Caso { "2.412,5", 24125000 },
             Caso { "1.234.567", 12345670000 }, Caso { "1.234,56 €", 12345600 }, Caso { "2.500 Pts", 25000000 },
             Caso { "-3,10", -31000 }, Caso { "0,00005", 1 }, Caso { ",5", 5000 }, Caso { "25.50", std::nullopt },
             Caso { "2.41", std::nullopt }, Caso { "1.2345", std::nullopt }, Caso { ".412", std::nullopt },
             Caso { "1,2,3", std::nullopt }, Caso { "0-5", std::nullopt }, Caso { "", std::nullopt },
             Caso { "doce", std::nullopt } }) {
        SCOPED_TRACE(c.texto);
        const std::optional<Currency> r = lee_importe(QString::fromUtf8(c.texto));
        // Fatal, so the value below is not compared when one side has none.
        ASSERT_EQ(r.has_value(), c.raw.has_value());
        if (r)
            EXPECT_EQ(r->raw(), *c.raw);
    }
    // Every written amount of 1 to 999.999 units, in pesetas and in cents.
    for (const int moneda : { 1, 2 }) {
        // One step is a whole peseta or one euro cent, the smallest amount each currency writes
        // with the fixture's decimals.
        const int64_t unidad = moneda == 1 ? Currency::Scale : Currency::Scale / 100;
        // Steps of 997 give about a thousand samples whose digits keep changing: the second, 998,
        // is written 998 in pesetas and 9,98 in euros.
        for (int64_t n = 1; n < 1000000; n += 997) {
            const Currency importe = Currency::fromRaw(n * unidad);
            const QString texto = formatea_valor(QVariant::fromValue(importe), moneda);
            ASSERT_EQ(lee_importe(texto), importe) << texto.toStdString();
            ASSERT_EQ(lee_importe(u'-' + texto), -importe) << texto.toStdString();
        }
    }
}

TEST_F(Formato, ConversionErrorsWithoutTrapping)
{
    // texto_a_byte and texto_a_fecha never trap their errors.
    EXPECT_EQ(errorOf([] { texto_a_byte(QStringLiteral("256")); }), err::Overflow);
    // Trapping is still on here, as the fixture left it, and the error comes out all the same.
    EXPECT_EQ(errorOf([] { texto_a_fecha(QStringLiteral("hola")); }), err::TypeMismatch);

    // The same texts that read as 0 in the tests above now have to throw, each with its own error
    // number.
    estado().CapturaErrores = false;
    EXPECT_EQ(errorOf([] { texto_a_long(QStringLiteral("abc")); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { texto_a_entero(QStringLiteral("40000")); }), err::Overflow);
    EXPECT_EQ(errorOf([] { texto_a_double(QStringLiteral("1,2,3")); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { texto_a_single(QStringLiteral("--")); }), err::TypeMismatch);
    // An empty text is not an error, so it reads as 0 even without trapping.
    EXPECT_EQ(texto_a_long(QString()), 0);
}

TEST_F(Formato, NumbersInCaptionsAndComboEntries)
{
    EXPECT_EQ(dime_numero_tras_dos_puntos(QStringLiteral("Mesa: 12")), 12);
    // Without a colon the whole text is taken as the number; with two of them the result is 0.
    EXPECT_EQ(dime_numero_tras_dos_puntos(QStringLiteral("15")), 15);
    EXPECT_EQ(dime_numero_tras_dos_puntos(QStringLiteral("Mesa: 3: 4")), 0);

    EXPECT_EQ(extrae_codigo_texto(QStringLiteral("7 - Bar Central")), 7);
    EXPECT_EQ(extrae_codigo_texto(QStringLiteral("12 - Terraza")), 12);
    // The dash is only the default; a caller can name another separator.
    EXPECT_EQ(extrae_codigo_texto(QStringLiteral("12 / Terraza"), QStringLiteral("/")), 12);
    EXPECT_EQ(pitidos(), 0);
    // A number alone, or one with a bare dash after it, gives 0 in silence, unlike the texts below
    // that have no dash or no code before it.
    EXPECT_EQ(extrae_codigo_texto(QStringLiteral("7")), 0);
    EXPECT_EQ(extrae_codigo_texto(QStringLiteral("7-")), 0);
    EXPECT_EQ(pitidos(), 0);
    EXPECT_EQ(extrae_codigo_texto(QStringLiteral("Sin guion")), 0);
    EXPECT_EQ(pitidos(), 1);
    EXPECT_EQ(extrae_codigo_texto(QStringLiteral("- Nombre")), 0);
    EXPECT_EQ(pitidos(), 2);
    EXPECT_EQ(extrae_codigo_texto(QStringLiteral("AB - Nombre")), 0); // trapped: no beep
    EXPECT_EQ(pitidos(), 2);
    // With trapping off, the code that is not a number is announced by a beep; the call still
    // returns 0 and does not throw.
    estado().CapturaErrores = false;
    EXPECT_EQ(extrae_codigo_texto(QStringLiteral("AB - Nombre")), 0);
    EXPECT_EQ(pitidos(), 3);
}

TEST_F(Formato, AjustaDiasPago)
{
    // The result is the first payment day on or after fecha. The two days may come in either
    // order, and 0 means that one is not used. From 10 March with days 5 and 20 it is 20 March;
    // from 25 March both have passed, so it is 5 April. A date already on a payment day stays.
    struct {
        QDate fecha;
        int d1, d2;
        QDate esperada;
    } cases[] = {
        { QDate(2025, 3, 10), 5, 20, QDate(2025, 3, 20) },
        { QDate(2025, 3, 25), 5, 20, QDate(2025, 4, 5) },
        { QDate(2025, 12, 15), 10, 0, QDate(2026, 1, 10) },
        { QDate(2025, 2, 5), 30, 0, QDate(2025, 2, 28) },
        { QDate(2025, 3, 10), 20, 5, QDate(2025, 3, 20) },
        { QDate(2025, 3, 25), 0, 5, QDate(2025, 4, 5) },
        { QDate(2025, 3, 5), 0, 5, QDate(2025, 3, 5) },
        { QDate(2025, 3, 31), 31, 0, QDate(2025, 3, 31) },
        { QDate(2025, 4, 10), 5, 31, QDate(2025, 4, 28) }, // the 31st of April becomes the 28th
        { QDate(2024, 1, 31), 30, 0, QDate(2024, 2, 28) },
    };
    // A payment day the month does not have becomes the 28th, even in a leap year: 31 January 2024
    // with day 30 moves on to February and gives the 28th, not the 29th.
    for (const auto& c : cases)
        EXPECT_EQ(ajusta_dias_pago(c.fecha, c.d1, c.d2), c.esperada)
            << c.fecha.toString(Qt::ISODate).toStdString() << " " << c.d1 << "/" << c.d2;
}

TEST_F(Formato, ImporteEnLetrasSinMoneda)
{
    // Currency 1 is feminine and 2 masculine, which changes the hundreds as well as the final one:
    // DOSCIENTAS against DOSCIENTOS, UNA against UN. A thousand takes no UN before it, but a
    // million does. The blanks around MIL and MILLONES are part of the expected text, so the
    // comparison also fixes the spacing.
    struct {
        double importe;
        int moneda;
        const char* esperado;
    } cases[] = {
        { 0, 2, "CERO" },
        { 16, 2, "DIECISEIS" },
        { 11, 2, "ONCE" },
        { 21, 2, "VEINTIUN" },
        { 21, 1, "VEINTIUNA" },
        { 20, 2, "VEINTE" },
        { 31, 2, "TREINTA Y UN" },
        { 40, 2, "CUARENTA" },
        { 100, 2, "CIEN" },
        { 101, 2, "CIENTO UN" },
        { 115, 2, "CIENTO QUINCE" },
        { 999, 2, "NOVECIENTOS NOVENTA Y NUEVE" },
        { 1000, 2, " MIL " },
        { 1001, 1, " MIL UNA" },
        { 21000, 2, "VEINTIUN MIL " },
        { 200000, 1, "DOSCIENTAS  MIL " },
        { 200000, 2, "DOSCIENTOS  MIL " },
        { 1000000, 2, "UN MILLON " },
        { 2000000, 2, "DOS MILLONES " },
        { 1234567, 2, "UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE" },
        { 1000000000, 2, " MIL  MILLONES " },
        { 21000000, 2, "VEINTIUN MILLONES " },
    };
    // The last argument leaves out the currency name and the cents.
    for (const auto& c : cases)
        EXPECT_EQ(convierte_importe_letras(Currency::fromDouble(c.importe), c.moneda, true).toStdString(),
            std::string(c.esperado))
            << c.importe << " moneda " << c.moneda;
}

TEST_F(Formato, ImporteEnLetrasConMoneda)
{
    // The main text names currency 1 and the secondary text currency 2, so swapping them would
    // show at once in the expected words.
    env.settingsStore().save(
        QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"), QStringLiteral("PESETAS"));
    env.settingsStore().save(
        QStringLiteral("Opciones"), QStringLiteral("TextoMonedaSecundaria"), QStringLiteral("EUROS"));
    // Cents are named only when the amount has a fraction, and the word stays plural even for one.
    // A negative amount starts with MENOS. The amounts above 16777216 would lose their cents in a
    // 32-bit float.
    struct {
        double importe;
        int moneda;
        const char* esperado;
    } cases[] = {
        { 21.50, 2, "VEINTIUN EUROS CINCUENTA CENTIMOS" },
        { 0.5, 2, "CERO EUROS CINCUENTA CENTIMOS" },
        { 21.07, 2, "VEINTIUN EUROS SIETE CENTIMOS" },
        { 100.01, 2, "CIEN EUROS UN CENTIMOS" },
        { 21, 1, "VEINTIUNA PESETAS" },
        { 0, 2, "CERO EUROS" },
        { 5.999, 2, "CINCO EUROS CERO CENTIMOS" },
        { -25.50, 2, "MENOS VEINTICINCO EUROS CINCUENTA CENTIMOS" },
        { -3, 2, "MENOS TRES EUROS" },
        { 1234567.89, 2,
            "UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE EUROS OCHENTA Y NUEVE CENTIMOS" },
        { 16777217.25, 2,
            "DIECISEIS MILLONES SETECIENTOS SETENTA Y SIETE MIL DOSCIENTOS DIECISIETE EUROS VEINTICINCO CENTIMOS" },
        { 16777217.01, 2,
            "DIECISEIS MILLONES SETECIENTOS SETENTA Y SIETE MIL DOSCIENTOS DIECISIETE EUROS UN CENTIMOS" },
        { 0.1 + 0.2, 2, "CERO EUROS TREINTA CENTIMOS" },
        { 2.005, 2, "DOS EUROS UN CENTIMOS" }, // a half cent rounds up, as "0.00" does
    };
    // The double 2.005 lies slightly below its decimal value; converting it to currency first
    // makes it exactly 2.0050, so the half cent is really there to round up.
    for (const auto& c : cases)
        EXPECT_EQ(convierte_importe_letras(Currency::fromDouble(c.importe), c.moneda, false).toStdString(),
            std::string(c.esperado))
            << c.importe;
    // No currency text in the settings: the names a first start writes.
    env.settingsStore().remove(kAppTitle, QStringLiteral("Opciones"));
    // The fallback names keep their own capitals, while the number before them is in upper case.
    EXPECT_EQ(convierte_importe_letras(Currency::fromInt(3), 2, false), QStringLiteral("TRES Euros"));
    EXPECT_EQ(convierte_importe_letras(Currency::fromInt(3), 1, false), QStringLiteral("TRES Pesetas"));
}

// A touch button's caption on two lines: cut after the last blank among the
// first 12 characters, nothing trimmed, the two lines giving the name back.
TEST(LineasBoton, CutAfterTheLastBlankOfTheFirstTwelve)
{
    struct Caso {
        const char* nombre;
        const char* primera;
        const char* segunda;
    };
    // Refrescos de cola has 17 characters with blanks at 10 and 13. Only the tenth is within the
    // first twelve, so the first line is Refrescos with its blank and the second is de cola.
    const Caso casos[] = {
        { "", "", "" },
        { "BEBIDAS FRIA", "BEBIDAS FRIA", "" }, // 12 characters, blanks and all, on one line
        { "Refrescos de cola", "Refrescos ", "de cola" },
        { "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL", "MNOP" }, // no blank: cut at 12
        { "Vinos tintos de la casa", "Vinos ", "tintos de la casa" }, // the blank at 13 is outside
        { "ABCDEFGHIJKL M", "ABCDEFGHIJKL", " M" },
        { "ABCDEFGHIJKL ", "ABCDEFGHIJKL", " " }, // 13 characters, the only blank the 13th
        { " ABCDEFGHIJKLMN", " ", "ABCDEFGHIJKLMN" }, // the only blank leads
        { "UNO  DOS TRES CUATRO", "UNO  DOS ", "TRES CUATRO" },
        { "ABCDEFGHIJK  LM", "ABCDEFGHIJK ", " LM" }, // a run of blanks across the cut
    };
    for (const Caso& c : casos) {
        const QString n = QString::fromUtf8(c.nombre);
        EXPECT_EQ(dime_primera_linea(n), QString::fromUtf8(c.primera)) << c.nombre;
        EXPECT_EQ(dime_segunda_linea(n), QString::fromUtf8(c.segunda)) << c.nombre;
        // Since no blank is dropped at the cut, the two lines joined are the name again; this
        // holds for every case, however it was cut.
        EXPECT_EQ(dime_primera_linea(n) + dime_segunda_linea(n), n) << c.nombre;
    }
}
