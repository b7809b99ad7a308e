// IBAN check digits and blocks, the bank lookups by entity code, the form of
// the table of banks and the account change of a receipt.
#include "core/formato.h"
#include "core/iban.h"
#include "core/validaciones.h"
#include "platform/settings.h"
#include "tests/treasury/empresa_tesoreria.h"
#include "treasury/bic.h"
#include "treasury/cambiocuenta.h"
#include "treasury/frmcambiocuenta.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::tesoreria;

namespace {

class Banca : public test::EmpresaTesoreria {
protected:
    QStringList mensajes() { return env.windows().messages(); }
};

// A plain TEST with no company behind it: the functions are called on text alone.
TEST(Iban, CheckDigitsAndBlocksOfFour)
{
    // With ES the letters count as 14 and 28 and two zeros follow: twenty zeros and 142800 leave
    // 16 when divided by 97, and 98 - 16 is 82. Without a country the zeros leave 0, hence 98 and
    // no letters. Spaces and lower case make no difference, and an empty account gives empty text.
    const std::tuple<const char*, const char*, const char*> casos[] = {
        { "", "ES", "" },
        { "00000000000000000000", "ES", "ES82" },
        { "0000 0000 00 0000000000", "es", "ES82" },
        { "00000000000000000000", "", "98" },
        { "21000418450200051332", "ES", "ES91" },
    };
    for (const auto& [cuenta, pais, esperado] : casos) {
        EXPECT_EQ(calcula_iban(QString::fromUtf8(cuenta), QString::fromUtf8(pais)), QString::fromUtf8(esperado))
            << cuenta << ' ' << pais;
    }
    // Characters past the 29th of account and country take no part: a long
    // account leaves the country out of the digits, and its own tail too.
    const QString larga = QStringLiteral("123456789012345678901234567890");
    // mid(2) drops the country letters, which differ, and compares the digits alone.
    EXPECT_EQ(calcula_iban(larga, QStringLiteral("ES")).mid(2), calcula_iban(larga, QStringLiteral("FR")).mid(2));
    EXPECT_EQ(
        calcula_iban(larga, QStringLiteral("ES")), calcula_iban(larga + QStringLiteral("77"), QStringLiteral("ES")));
    // A remainder of 96 gives 02: 98 - 96.
    bool visto02 = false;
    // Raising n by one moves the remainder by 27, and 97 is prime, so 97 numbers in a row meet
    // each remainder once and 200 are enough. n = 82 is the first to fit: 82 * 27 + 16 = 2230,
    // which leaves 96. The result must keep its zero, 02 and not 2.
    for (int n = 0; n < 200 && !visto02; ++n)
        visto02 = calcula_iban(QString::number(n).rightJustified(20, u'0'), QStringLiteral("ES")) == u"ES02";
    EXPECT_TRUE(visto02);
    EXPECT_EQ(calcula_iban(QStringLiteral("2100x"), QStringLiteral("ES")), QStringLiteral("ZZZZ"));

    EXPECT_EQ(formatea_bloques_cuatro(QString()), QString());
    EXPECT_EQ(formatea_bloques_cuatro(QStringLiteral("ES9121000418450200051332")),
        QStringLiteral("ES91 2100 0418 4502 0005 1332"));
    EXPECT_EQ(formatea_bloques_cuatro(QStringLiteral("ABCDEF")), QStringLiteral("ABCD EF"));
}

TEST_F(Banca, BicAndNameByTheExactEntityCode)
{
    struct Caso {
        const char* codigo;
        const char* bic;
        const char* relleno;
        const char* nombre;
    };
    // In these cases the second argument of dime_bic matters only for a code not found: eleven X
    // instead of empty text. The quote in 00'9 must count as part of the code and not end a text
    // in a query. The space at the end of the bank's name is expected too.
    const Caso casos[] = {
        { "0049", "BSCHESMMXXX", "BSCHESMMXXX", "BANCO SANTANDER, S.A. " },
        { "49", "", "XXXXXXXXXXX", "" }, // no padding
        { "", "", "XXXXXXXXXXX", "" },
        { "0049 ", "", "XXXXXXXXXXX", "" }, // no trimming
        { "00'9", "", "XXXXXXXXXXX", "" },
    };
    for (const Caso& c : casos) {
        const QString codigo = QString::fromUtf8(c.codigo);
        EXPECT_EQ(dime_bic(codigo, false), QString::fromUtf8(c.bic)) << c.codigo;
        EXPECT_EQ(dime_bic(codigo, true), QString::fromUtf8(c.relleno)) << c.codigo;
        EXPECT_EQ(dime_nombre_banco(codigo), QString::fromUtf8(c.nombre)) << c.codigo;
    }
}

TEST_F(Banca, BankFormAddsChangesAndRefusesWhatTheTableCannotTake)
{
    LogicaBic l;
    l.carga();
    ASSERT_TRUE(l.cargada());
    ASSERT_TRUE(l.hay_registros());
    // Opens on the last code, selected in the list of code and name.
    EXPECT_EQ(l.filas()[l.fila_seleccionada()].codigo, l.texto(LogicaBic::NRBE));
    // Counted before the refused saves, so the later filas + 1 also shows that none of them added
    // a row.
    const int filas = int(l.filas().size());

    l.nuevo_registro();
    l.cambia_texto(LogicaBic::NRBE, QStringLiteral("0049"));
    l.cambia_texto(LogicaBic::Bic, QStringLiteral("NUEVOXXXXXX"));
    l.cambia_texto(LogicaBic::Nombre, QStringLiteral("Otro"));
    EXPECT_FALSE(l.guarda_registro());
    EXPECT_EQ(mensajes().last(), QStringLiteral("Este código ya existe."));
    EXPECT_EQ(dime_bic(QStringLiteral("0049"), false), QStringLiteral("BSCHESMMXXX"));

    // A refused save keeps the new record and its typed values: the BIC entered above still stands
    // here, so only the missing name is complained of.
    l.cambia_texto(LogicaBic::NRBE, QStringLiteral("9990"));
    l.cambia_texto(LogicaBic::Nombre, QString());
    EXPECT_FALSE(l.guarda_registro());
    EXPECT_EQ(mensajes().last(), QStringLiteral("Nombre:. Campo a rellenar obligatorio."));
    l.cambia_texto(LogicaBic::Bic, QString());
    l.cambia_texto(LogicaBic::Nombre, QStringLiteral("Banco Nuevo"));
    EXPECT_FALSE(l.guarda_registro());
    EXPECT_EQ(mensajes().last(), QStringLiteral("BIC:. Campo a rellenar obligatorio."));
    l.cambia_texto(LogicaBic::Bic, QStringLiteral("NUEVESMMXXX"));
    EXPECT_TRUE(l.guarda_registro());
    EXPECT_EQ(dime_bic(QStringLiteral("9990"), false), QStringLiteral("NUEVESMMXXX"));
    ASSERT_EQ(l.filas().size(), filas + 1);
    EXPECT_EQ(l.filas().last().codigo, QStringLiteral("9990"));
    EXPECT_EQ(l.filas().last().nombre, QStringLiteral("Banco Nuevo"));

    // A changed name: the next lookup sees it, the list row shows it.
    l.cambia_texto(LogicaBic::Nombre, QStringLiteral("Banco Renombrado"));
    // The code 9990 exists by now, yet the save passes, because the form is on that record and no
    // longer adding one.
    EXPECT_TRUE(l.guarda_registro());
    EXPECT_EQ(dime_nombre_banco(QStringLiteral("9990")), QStringLiteral("Banco Renombrado"));
    EXPECT_EQ(l.filas()[l.fila_seleccionada()].nombre, QStringLiteral("Banco Renombrado"));
    EXPECT_EQ(l.hint(QStringLiteral("eliminar")), QStringLiteral("Elimina la Codigos BIC mostrada actualmente."));
}

TEST_F(Banca, AccountChangeChecksThePaddedValuesAndStoresThemAsTyped)
{
    struct Caso {
        const char* comprobar;
        const char* entidad;
        const char* dc;
        ResultadoCambioCuenta resultado;
        const char* dc_guardado;
    };
    // 0012 0418 ?? 0200051332: the digits computed for the padded values.
    const QString calculados = calcula_digitos_control(QStringLiteral("00120418"), QStringLiteral("0200051332"));
    // The cases work on receipt 10 in turn. The standard account weights give 65 for 0012 0418 and
    // 0200051332, so 00 is wrong: with the check off it passes and the computed digits replace it,
    // with the check on it is refused.
    const Caso casos[] = {
        { "No", "12", "00", ResultadoCambioCuenta::Guardado, nullptr }, // the computed digits are stored
        { "Si", "12", "00", ResultadoCambioCuenta::DigitoIncorrecto, nullptr },
        { "Si", "12", "calc", ResultadoCambioCuenta::Guardado, nullptr },
    };
    for (const Caso& c : casos) {
        settings().save(QStringLiteral("Opciones"), QStringLiteral("ComprobarDC"), QString::fromUtf8(c.comprobar));
        QString dc = qstrcmp(c.dc, "calc") == 0 ? calculados : QString::fromUtf8(c.dc);
        // Read anew in each round: the first case has already stored 12, which the refused one
        // must leave alone.
        const QString antes = db::toText(recibo_columna(10, "Entidad"));
        const auto r = guarda_cambio_cuenta(
            10, QString::fromUtf8(c.entidad), QStringLiteral("0418"), dc, QStringLiteral("0200051332"));
        EXPECT_EQ(int(r), int(c.resultado)) << c.comprobar << ' ' << c.dc;
        if (r == ResultadoCambioCuenta::Guardado) {
            EXPECT_EQ(db::toText(recibo_columna(10, "Entidad")), QStringLiteral("12")); // as typed
            EXPECT_EQ(db::toText(recibo_columna(10, "DC")), calculados);
        } else {
            EXPECT_EQ(db::toText(recibo_columna(10, "Entidad")), antes);
        }
    }
    // The digit check is off here, so that the missing receipt decides the outcome and not the
    // wrong digits.
    settings().save(QStringLiteral("Opciones"), QStringLiteral("ComprobarDC"), QStringLiteral("No"));
    QString dc = QStringLiteral("00");
    EXPECT_EQ(int(guarda_cambio_cuenta(404, QStringLiteral("1"), QStringLiteral("2"), dc, QStringLiteral("3"))),
        int(ResultadoCambioCuenta::NoExiste));
}

TEST_F(Banca, AccountDialogTellsAReceiptDeletedMeanwhile)
{
    frmCambioCuenta f;
    // SetUp adds receipts 10 to 12, so 404 finds none; the dialog tells it and still closes as
    // accepted.
    f.Recibo = 404;
    f.btnAceptar_Click();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se encontró el recibo 404. No se ha cambiado ninguna cuenta."));

    // A write that cannot happen is told and the dialog stays for Cancel.
    auto base = estado().BaseDatosEmpresa;
    // base shares ownership, so the database stays open while the global pointer is empty. It has
    // to be put back before recibo_columna reads through that pointer again.
    estado().BaseDatosEmpresa.reset();
    frmCambioCuenta h;
    h.Recibo = 10;
    const int antes = int(mensajes().size());
    h.btnAceptar_Click();
    EXPECT_EQ(int(mensajes().size()), antes + 1);
    EXPECT_NE(h.result(), int(QDialog::Accepted));
    estado().BaseDatosEmpresa = base;

    // Only the entity is typed; the account, left alone in the dialog, ends up stored as ten
    // zeros.
    frmCambioCuenta g;
    g.Recibo = 10;
    g.txtEntidadFila->setText(QStringLiteral("2100"));
    g.btnAceptar_Click();
    EXPECT_EQ(db::toText(recibo_columna(10, "Entidad")), QStringLiteral("2100"));
    EXPECT_EQ(db::toText(recibo_columna(10, "Cuenta")), QStringLiteral("0000000000"));
}

} // namespace
