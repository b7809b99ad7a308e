/*
 * Checks the validators of Spanish data: province from postal code, NIF letter, full tax
 * identifiers and bank control digits. Several of them change the QString they are given and
 * report through a message window, so the tests look at both the text left behind and the messages
 * recorded by the environment. nif_valido is different: it just answers yes or no, and its test
 * needs no environment.
 */
#include "platform/error.h"
#include "core/estado.h"
#include "core/validaciones.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;

namespace {

const QString kMensajeNif
    = QStringLiteral("Error, la letra del NIF/CIF no corresponde con el dato. Revise el número de NIF/CIF.");
const QString kMensajeDc
    = QStringLiteral("Error, el dígito de control no es correcto. Revise todos los campos bancarios.");

// GoogleTest builds a new fixture for each test, so settings and messages start afresh.
// CapturaErrores lives in shared state and one test turns it off, hence it is set again in SetUp.
class Validaciones : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado().CapturaErrores = true;
    }
    test::TestEnvironment env;
};

} // namespace

TEST_F(Validaciones, ProvinciaPorCodigoPostal)
{
    struct {
        const char* cp;
        const char* esperada; // "antes" when the box keeps its text
    } cases[] = {
        { "06800", "Badajoz" },
        { "28001", "Madrid" },
        { "01001", "Alava" },
        { "15001", "A Coruña" },
        { "50001", "Zaragoza" },
        { "51001", "antes" },
        { "52001", "antes" },
        { "00001", "antes" },
        { "6800", "antes" },
        { "", "antes" },
        { "28A01", "antes" },
    };
    for (const auto& c : cases) {
        // A starting text that is no province tells a box left alone from one that was emptied.
        // The first two digits choose the province, and a short code is not padded: 6800 is not
        // read as 06800.
        QString provincia = QStringLiteral("antes");
        asigna_provincia_cp(QString::fromUtf8(c.cp), provincia);
        EXPECT_EQ(provincia.toStdString(), std::string(c.esperada)) << c.cp;
    }
}

TEST_F(Validaciones, LetraDelNif)
{
    // The text is put in capitals even when the letter is wrong. 1234567 leaves 19 on division by
    // 23, which is L, yet 1234567L is refused for having seven digits, while X1234567L passes with
    // X counting as 0. B12345678 draws no message here; the control digit of such identifiers is
    // judged by nif_valido, for which B12345674 is the right one.
    struct {
        const char* nif;
        const char* queda;
        bool mensaje;
    } cases[] = {
        { "12345678z", "12345678Z", false },
        { "00000000T", "00000000T", false },
        { "12345678A", "12345678A", true },
        { "12345678", "12345678", true },
        { "1234567L", "1234567L", true },
        { "B12345678", "B12345678", false },
        { "x1234567l", "X1234567L", false },
        { "", "", false },
        { "12A45678Z", "12A45678Z", true },
        { "99999999r", "99999999R", false },
        // Nine or ten digits with their letter are no NIF.
        { "123456789B", "123456789B", true },
        { "2147483647M", "2147483647M", true },
        { "012345678Z", "012345678Z", true },
    };
    for (const auto& c : cases) {
        // Messages accumulate, so they are cleared to judge each case by itself.
        env.windows().clear();
        QString nif = QString::fromUtf8(c.nif);
        comprueba_letra_nif(nif);
        EXPECT_EQ(nif.toStdString(), std::string(c.queda)) << c.nif;
        EXPECT_EQ(env.windows().messages(), c.mensaje ? QStringList { kMensajeNif } : QStringList {}) << c.nif;
    }
    EXPECT_EQ(letra_nif(12345678), u'Z');
}

// Every case as python-stdnum's es.nif tells it.
TEST(ValidacionesNif, CadaIdentificadorConSuCaracterDeControl)
{
    // For B1234567 the digits in even places add 2+4+6=12; the others, doubled and with their own
    // digits added, give 2+6+1+5=14. The total is 26, and 4 is missing to reach 30, hence
    // B12345674. Some types take that control as a digit or a letter: 3 or C, 8 or H. A leading ES
    // and spaces are ignored, but not a dash or a point.
    const std::pair<const char*, bool> casos[] = {
        { "12345678Z", true }, { "12345678z", true }, { "12345678A", false }, { "1234567L", false },
        { "X1234567L", true }, { "Y1234567X", true }, { "Z1234567R", true }, { "X1234567A", false },
        { "K1234567L", true }, { "M1234567A", false },
        { "B12345674", true }, { "B12345675", false }, { "B28123453", true }, { "B28123456", false },
        { "B2812345C", true }, { "Q2826000H", true }, { "Q28260008", true }, { "Q28260009", false },
        { "P4422500A", true }, { "P44225001", true }, { "P4422500B", false }, { "A58818501", true },
        { "A5881850A", true }, { "N0032484H", true }, { "W8264378C", false }, { "W8264378D", true },
        { "ESB28123453", true }, { "es b28123453", true }, { "B-2812345.3", false }, { "I1234567A", false },
        { "T1234567A", false }, { "B1234567", false }, { "B281234533", false }, { "B28123A53", false },
        { "AB", false }, { "", false },
    };
    for (const auto& [nif, valido] : casos)
        EXPECT_EQ(nif_valido(QString::fromUtf8(nif)), valido) << nif;
}

TEST_F(Validaciones, DigitosDeControl)
{
    // The first digit comes from bank and branch, the second from the account. Each is 11 minus
    // the weighted sum modulo 11, where 11 becomes 0 and 10 becomes 1: 00000002 adds 2x6=12,
    // remainder 1, so 10 and then 1.
    EXPECT_EQ(calcula_digitos_control(QStringLiteral("12345678"), QStringLiteral("1234567890")), QStringLiteral("06"));
    EXPECT_EQ(calcula_digitos_control(QStringLiteral("00000002"), QStringLiteral("0000000000")), QStringLiteral("10"));
    EXPECT_EQ(calcula_digitos_control(QStringLiteral("00000000"), QStringLiteral("0000000000")), QStringLiteral("00"));
    // A character that is no digit counts 0 while errors are trapped.
    EXPECT_EQ(calcula_digitos_control(QStringLiteral("1234567X"), QStringLiteral("1234567890")),
        calcula_digitos_control(QStringLiteral("12345670"), QStringLiteral("1234567890")));
    estado().CapturaErrores = false;
    EXPECT_THROW(calcula_digitos_control(QStringLiteral("1234567X"), QStringLiteral("1234567890")), VqError);
}

TEST_F(Validaciones, CompruebaOAsignaDigitoControl)
{
    const QString bs = QStringLiteral("12345678"), cuenta = QStringLiteral("1234567890");
    // With ComprobarDC unset the wrong 99 is replaced by the computed 06, without a message.
    QString dc = QStringLiteral("99");
    comprueba_digito_control(dc, bs, cuenta);
    EXPECT_EQ(dc, QStringLiteral("06"));
    EXPECT_TRUE(env.windows().messages().isEmpty());

    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ComprobarDC"), QStringLiteral("Si"));
    // With the option on, what was typed is kept and compared as text, so "6" is not taken for
    // "06".
    for (const char* tecleado : { "06", "6", "60" }) {
        env.windows().clear();
        dc = QString::fromUtf8(tecleado);
        comprueba_digito_control(dc, bs, cuenta);
        EXPECT_EQ(dc, QString::fromUtf8(tecleado));
        EXPECT_EQ(env.windows().messages(), std::string(tecleado) == "06" ? QStringList {} : QStringList { kMensajeDc })
            << tecleado;
    }
}
