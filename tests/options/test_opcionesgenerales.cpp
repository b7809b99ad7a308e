// What the options pages store: each key read from the store, shown, and
// written back by its storing way; the checks of what was typed; the
// configuration files of general switches.
#include "options/opcionesgenerales.h"

#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/passwordhash.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::opciones;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own environment. The
// store is reached through s() both to plant values and to check what the options functions wrote.
class AjustesOpciones : public ::testing::Test {
protected:
    SettingsStore& s() { return env.settingsStore(); }
    test::TestEnvironment env;
};

// Turns the list of control and value pairs into a map, so a test can look a control up by name. A
// name that came twice would keep its last value, as insert replaces.
QMap<QString, QVariant> como_mapa(const ValoresPagina& v)
{
    QMap<QString, QVariant> m;
    for (const auto& [n, valor] : v)
        m.insert(n, valor);
    return m;
}

// Selects which pair of reading and storing functions a table row goes through in lee and guarda.
enum class Pagina { General, Regional, Empresa, Cajones };

// Reads one page with fixed arguments. The ratio 166.386 and the name "caja1" come back as
// defaults: with nothing stored, bdCampo11 shows "166,386" and bdCampo16 shows "caja1". guarda
// must pass the same two values, or the expected results in the table no longer hold.
ValoresPagina lee(Pagina p)
{
    switch (p) {
    case Pagina::General:
        return lee_opciones_generales();
    case Pagina::Regional:
        return lee_opciones_regionales(166.386);
    case Pagina::Empresa:
        return lee_ajustes_empresa();
    case Pagina::Cajones:
        return lee_cajones_autocobro(QStringLiteral("caja1"));
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return {};
}

// Stores one page from the values that the callback gives for its controls. The page functions
// only fill the batch; the store changes when the batch is written at the end, so a caller can
// read the result as soon as this returns.
void guarda(Pagina p, const LeeControl& valor)
{
    LoteAjustes lote;
    switch (p) {
    case Pagina::General:
        guarda_opciones_generales(valor, lote);
        break;
    case Pagina::Regional:
        guarda_opciones_regionales(valor, 166.386, lote);
        break;
    case Pagina::Empresa:
        guarda_ajustes_empresa(valor, lote);
        break;
    case Pagina::Cajones:
        guarda_cajones_autocobro(valor, QStringLiteral("caja1"), lote);
        break;
    }
    lote.escribe();
}

} // namespace

// A stored text, what the page shows for it, and what saving that shows
// stores, over the three ways of storing a check box and the defaults of
// the text fields.
TEST_F(AjustesOpciones, CadaClaveSeMuestraYSeGuardaPorSuManera)
{
    // One round trip: guardado is planted, mostrado is what the control must then hold, and
    // resultado is what an unchanged save must leave. An empty guardado means that the key is
    // absent, not that it holds an empty text. mostrado is a bool for the check boxes, a text for
    // the text fields and an int for imagenSecundaria.
    struct Caso {
        Pagina pagina;
        const char* seccion;
        const char* clave;
        const char* control;
        const char* guardado;
        QVariant mostrado;
        const char* resultado;
    };
    // Shown and stored values may differ, because a default can apply at either step. An absent
    // "rediff" shows empty and becomes "COM1" on saving, while an absent "TextoImpuesto1" already
    // shows "IVA". "num_copias_automaticas" is normalised on reading: "07" shows as "7" and is
    // stored as "7".
    const Caso casos[] = {
        // "Si"/"No": ticked only by exactly "Si".
        { Pagina::General, "Opciones", "ComprobarNIF", "chkNIF", "Si", true, "Si" },
        { Pagina::General, "Opciones", "ComprobarNIF", "chkNIF", "si", false, "No" },
        { Pagina::General, "Opciones", "ComprobarNIF", "chkNIF", "", false, "No" },
        { Pagina::General, "OpcionesTPV", "chkNoModificarPrecio", "chkNoModificarPrecio", "Si", true, "Si" },
        // "Si"/"No", on: cleared only by exactly "No".
        { Pagina::General, "OpcionesTPV", "PedirCierreCamarero", "chkCierreCamarero", "", true, "Si" },
        { Pagina::General, "OpcionesTPV", "PedirCierreCamarero", "chkCierreCamarero", "si", true, "Si" },
        { Pagina::General, "OpcionesTPV", "EnvioDelCorreo", "chkEnvioCorreoCierre", "No", false, "No" },
        // "1"/"0": ticked only by exactly "1".
        { Pagina::General, "OpcionesTPV", "Tarjeta", "chkTarjeta", "1", true, "1" },
        { Pagina::General, "OpcionesTPV", "Tarjeta", "chkTarjeta", "Si", false, "0" },
        { Pagina::General, "OpcionesTPV", "chkpanico", "chkpanico", "1", true, "1" },
        { Pagina::General, "OpcionesTPV", "ChkCashDropEliminarLogs", "ChkCashDropEliminarLogs", "", false, "0" },
        // The SMS of the closing and the calendar.
        { Pagina::General, "OpcionesTPV", "EnvioDelSms", "chkEnvioSmsCierre", "Si", true, "Si" },
        { Pagina::General, "Opciones", "Tesoro", "ChkTesoro", "1", true, "1" },
        // Text fields and their defaults.
        { Pagina::General, "OpcionesTPV", "fidelizacion", "bdCampo30", "", QStringLiteral("0"), "0" },
        { Pagina::General, "OpcionesTPV", "rediff", "txtRediff", "", QString(), "COM1" },
        { Pagina::General, "OpcionesTPV", "rediff", "txtRediff", "COM3", QStringLiteral("COM3"), "COM3" },
        { Pagina::General, "Opciones", "num_copias_automaticas", "txtNumeroCopias", "07", QStringLiteral("7"), "7" },
        { Pagina::General, "Opciones", "num_copias_automaticas", "txtNumeroCopias", "", QStringLiteral("5"), "5" },
        { Pagina::Regional, "Opciones", "NoConfiguracionRegional", "chkRegional", "Si", true, "Si" },
        { Pagina::Regional, "Opciones", "TextoImpuesto1", "bdCampo7", "", QStringLiteral("IVA"), "IVA" },
        { Pagina::Regional, "Opciones", "TextoImpuesto2", "bdCampo8", "", QStringLiteral("RE"), "RE" },
        { Pagina::Regional, "Opciones", "TextoMonedaPrincipal", "bdCampo9", "", QStringLiteral("Pesetas"), "Pesetas" },
        { Pagina::Regional, "Opciones", "TextoMonedaSecundaria", "bdCampo10", "", QStringLiteral("Euros"), "Euros" },
        { Pagina::Regional, "Opciones", "RelacionPrincipalSecundaria", "bdCampo11", "", QStringLiteral("166,386"), "166,386" },
        // A stored ratio shows as stored; the save formats it.
        { Pagina::Regional, "Opciones", "RelacionPrincipalSecundaria", "bdCampo11", "2", QStringLiteral("2"), "2,00" },
        { Pagina::Regional, "Opciones", "ImagenMonedaSecundaria", "imagenSecundaria", "4", 4, "4" },
        { Pagina::Regional, "Opciones", "ImagenMonedaSecundaria", "imagenSecundaria", "9", 9, "9" },
        { Pagina::Regional, "Opciones", "DirectorioNube", "bdCampo1", "", QString(), "" },
        { Pagina::Empresa, "Opciones", "DecimalesTotalDocumento", "bdCampo27", "", QStringLiteral("2"), "2" },
        { Pagina::Empresa, "Opciones", "DecimalesCantidadTicket", "bdCampo28", "", QStringLiteral("0"), "0" },
        { Pagina::Empresa, "Opciones", "PrefSerieGenerales", "bdCampo300", "", QStringLiteral("00"), "00" },
        { Pagina::Empresa, "Opciones", "PrefSerieGrandes", "bdCampo301", "", QStringLiteral("01"), "01" },
        { Pagina::Empresa, "Opciones", "PrefSerieRectificativas", "bdCampo302", "", QStringLiteral("02"), "02" },
        { Pagina::Empresa, "Opciones", "ChkLeyEsp", "ChkLeyEsp", "1", true, "1" },
        { Pagina::Empresa, "Opciones", "chkClienteLocal", "chkClienteLocal", "", false, "0" },
        { Pagina::Empresa, "OpcionesTPV", "PropinaDefecto", "bdCampo49", "", QStringLiteral("0"), "0" },
        { Pagina::Cajones, "Opciones", "ActivarCashGuard", "chkCashGuard", "si", false, "No" },
        { Pagina::Cajones, "Opciones", "ActivarCashLogy", "chkcashLogy", "Si", true, "Si" },
        { Pagina::Cajones, "Opciones", "PuertoCashGuard", "bdCampo2", "", QStringLiteral("COM8"), "COM8" },
        { Pagina::Cajones, "Opciones", "CRIdCashGuard", "bdCampo12", "", QStringLiteral("12"), "12" },
        { Pagina::Cajones, "Opciones", "CashierIdCashGuard", "bdCampo13", "", QStringLiteral("43"), "43" },
        { Pagina::Cajones, "Opciones", "PuertoCashKeeper", "bdCampo16", "", QStringLiteral("caja1"), "caja1" },
        { Pagina::Cajones, "Opciones", "IpcashLogy", "bdCampo45", "", QStringLiteral("127.0.0.1"), "127.0.0.1" },
        { Pagina::Cajones, "Opciones", "PuertocashLogy", "bdCampo46", "", QStringLiteral("8092"), "8092" },
        { Pagina::Cajones, "Opciones", "PuertocashBIP", "bdCampo14", "", QStringLiteral("31001"), "31001" },
        { Pagina::Cajones, "Opciones", "EnlaceCashDrop", "bdCampo47", "",
            QStringLiteral("C:\\Morvel\\Morvel Quorvanta\\"), "C:\\Morvel\\Morvel Quorvanta\\" },
    };
    for (const Caso& c : casos) {
        const QString seccion = QString::fromUtf8(c.seccion);
        const QString clave = QString::fromUtf8(c.clave);
        const QString control = QString::fromUtf8(c.control);
        // Both sections are emptied for each row because a save writes more keys than the one
        // under test. Without this, the row with an absent "num_copias_automaticas" would find the
        // "7" saved by the row before it and never reach its default "5".
        s().remove(kAppTitle, QStringLiteral("Opciones"));
        s().remove(kAppTitle, QStringLiteral("OpcionesTPV"));
        // Tests the first character, so an empty text skips the save and leaves the key absent.
        if (*c.guardado)
            s().save(seccion, clave, QString::fromUtf8(c.guardado));
        const auto valores = como_mapa(lee(c.pagina));
        // Stops the whole test when the page lacks the control. Otherwise value() would return an
        // invalid QVariant and the comparisons below would fail for a misleading reason.
        ASSERT_TRUE(valores.contains(control)) << c.control;
        EXPECT_EQ(valores.value(control), c.mostrado) << c.clave << " " << c.guardado;
        // Answers each control with what was just read, which is the same as saving a page nobody
        // has touched.
        guarda(c.pagina, [&](const QString& n) { return valores.value(n); });
        EXPECT_EQ(s().get(seccion, clave), QString::fromUtf8(c.resultado)) << c.clave << " " << c.guardado;
    }
}

TEST_F(AjustesOpciones, LasCajasVaciasGuardanSuValorPorDefecto)
{
    // Acts as a page whose boxes are cleared and whose texts are empty. The prefix match is
    // case-sensitive, so a name such as "ChkTesoro" receives the empty text, which QVariant
    // converts to false.
    const LeeControl vacio = [](const QString& n) { return n.startsWith(u"chk") ? QVariant(false) : QVariant(QString()); };
    // One batch collects three pages, which lets the test check that filling it leaves the store
    // untouched until escribe.
    LoteAjustes lote;
    guarda_opciones_generales(vacio, lote);
    guarda_opciones_regionales(vacio, 166.386, lote);
    guarda_cajones_autocobro(vacio, QStringLiteral("caja1"), lote);
    EXPECT_TRUE(s().sectionValues(kAppTitle, kSeccionOpciones).isEmpty()); // nothing before the write
    lote.escribe();
    const std::pair<const char*, const char*> esperados[] = {
        { "rediff", "COM1" },
        { "fidelizacion", "0" },
        { "TerminalActivo", "" },
        { "UsuarioDelCorreo", "" },
    };
    for (const auto& [clave, valor] : esperados)
        EXPECT_EQ(s().get(kSeccionTPV, QString::fromUtf8(clave)), QString::fromUtf8(valor)) << clave;
    EXPECT_EQ(s().get(kSeccionOpciones, QStringLiteral("num_copias_automaticas")), u"5");
    // The default is the ratio passed in above, written with a decimal comma.
    EXPECT_EQ(s().get(kSeccionOpciones, QStringLiteral("RelacionPrincipalSecundaria")), u"166,386");
    // The exchange folder emptied is stored without its last backslash.
    EXPECT_EQ(s().get(kSeccionOpciones, QStringLiteral("EnlaceCashDrop")), u"C:\\Morvel\\Morvel Quorvanta");
    EXPECT_EQ(s().get(kSeccionOpciones, QStringLiteral("PuertoCashKeeper")), u"caja1");
    // With no closing mode chosen the save stores "2", a value that the next test reads back with
    // CierreCKNiveles off.
    EXPECT_EQ(s().get(kSeccionOpciones, QStringLiteral("cierreCajaCashKeeper")), u"2");
    // Every key of the general switches is written, each time: 44 switches
    // and texts of "OpcionesTPV", the closing e-mail user and the terminal.
    EXPECT_EQ(s().sectionValues(kAppTitle, kSeccionTPV).size(), 46);
}

// CierreCKNiveles is on for an empty text or "1" and off for each other value tried, including the
// unreadable "x". An empty setting therefore behaves as "1", not as "0".
TEST_F(AjustesOpciones, ModoDeCierreDelCashKeeper)
{
    const std::pair<const char*, bool> casos[] = { { "", true }, { "1", true }, { "0", false }, { "3", false },
        { "2", false }, { "x", false } };
    for (const auto& [guardado, niveles] : casos) {
        // Here the empty text really is saved, unlike in the round-trip table. No clearing is
        // needed between rows, since each one overwrites the same key.
        s().save(kSeccionOpciones, QStringLiteral("cierreCajaCashKeeper"), QString::fromUtf8(guardado));
        EXPECT_EQ(como_mapa(lee_cajones_autocobro({})).value(QStringLiteral("CierreCKNiveles")).toBool(), niveles)
            << guardado;
    }
}

// valida_opciones returns a message for input that cannot be stored and an empty text when all is
// well, so valido is compared with the message being empty.
TEST_F(AjustesOpciones, LoQueNoSePuedeGuardarSeDiceAntes)
{
    struct Caso {
        const char* control;
        const char* texto;
        bool valido;
    };
    // Numbers are typed the Spanish way: "1.234,50" is accepted as a ratio, with a dot for
    // thousands and a comma for decimals. The ratio must be above zero, so "0" and "-2" are
    // refused. bdCampo200 takes "400" but not "12,5". For the number of copies the rows show "12"
    // accepted and "40000" refused, without fixing the exact limit.
    const Caso casos[] = {
        { "txtNumeroCopias", "", true },
        { "txtNumeroCopias", "12", true },
        { "txtNumeroCopias", "abc", false },
        { "txtNumeroCopias", "40000", false },
        { "txtNumeroCopias", "-1", false },
        { "bdCampo11", "", true },
        { "bdCampo11", "1.234,50", true },
        { "bdCampo11", "0", false },
        { "bdCampo11", "-2", false },
        { "bdCampo11", "x", false },
        { "bdCampo200", "400", true },
        { "bdCampo200", "12,5", false },
        { "bdCampo0", "tres", false },
        { "bdCampo0", "", true },
    };
    for (const Caso& c : casos) {
        // All the other controls answer with an empty text, which the rows with an empty texto
        // show to be valid. A message can then only come from the control named in the row.
        const QString mensaje = valida_opciones([&](const QString& n) {
            return n == QString::fromUtf8(c.control) ? QVariant(QString::fromUtf8(c.texto)) : QVariant(QString());
        });
        EXPECT_EQ(mensaje.isEmpty(), c.valido) << c.control << " " << c.texto;
    }
}

TEST_F(AjustesOpciones, UnFicheroDeConfiguracionMarcaSoloLosSI)
{
    const QString fichero = env.path(QStringLiteral("tienda.config"));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has CRLF line ends and the single byte F1 for "ñ", as in Latin-1, not UTF-8. The
    // literal is split after that byte because the "a" and "d" that follow are hexadecimal digits
    // and would be read as part of the escape.
    f.write("[Otra]\r\nchkStock=SI\r\n[general]\r\nchkNIF=SI\r\nchkDC=si\r\nchkCambio=NO\r\n"
            "chkA\xf1" "adirAplazados=SI\r\nchkTerminarAutomatico=SI\r\n");
    // Closing flushes the buffered text, so the function finds the complete file when it opens it
    // by name.
    f.close();
    // chkStock is left out because its "SI" stands under another section, chkDC because "si" is in
    // lower case, and chkCambio because it says "NO". The result does not follow the file:
    // chkTerminarAutomatico comes before chkAñadirAplazados, though it is written after it.
    EXPECT_EQ(casillas_de_configuracion(fichero),
        QStringList({ "chkNIF", "chkTerminarAutomatico", QStringLiteral("chkAñadirAplazados") }));
    // A file that does not exist gives an empty list.
    EXPECT_TRUE(casillas_de_configuracion(env.path(QStringLiteral("no.config"))).isEmpty());
}

TEST_F(AjustesOpciones, LasCategoriasYElCalendario)
{
    // Asks for the categories again on each call, because the list depends on the "Tesoro" setting
    // that the test changes between calls.
    auto textos = [] {
        QStringList t;
        for (const auto& c : categorias_opciones())
            t << c.first;
        return t;
    };
    EXPECT_EQ(textos().size(), 10);
    EXPECT_EQ(textos().at(2), u"Empresa");
    // Only "1" adds the calendar. "Si", which ticks other boxes, does not count here.
    for (const char* tesoro : { "", "Si", "0" }) {
        s().save(kSeccionOpciones, QStringLiteral("Tesoro"), QString::fromUtf8(tesoro));
        EXPECT_FALSE(textos().contains(QStringLiteral("Calendario"))) << tesoro;
    }
    s().save(kSeccionOpciones, QStringLiteral("Tesoro"), QStringLiteral("1"));
    EXPECT_EQ(textos().last(), u"Calendario");
    // The number paired with a category is not its place in the list: the calendar has 14,
    // although there are just ten categories without it. Code that uses it must take it from the
    // pair.
    EXPECT_EQ(categorias_opciones().last().second, 14);
}

TEST_F(AjustesOpciones, LaContraseñaSeGuardaComoHuella)
{
    // An empty password stays empty and is not hashed, so having no password remains recognisable
    // in the store.
    EXPECT_TRUE(contraseña_guardada({}).isEmpty());
    // The stored text is checked through isHashed and verifyPassword, not against a fixed hash.
    // The last check shows that case matters: "clave1" does not open what "Clave1" stored.
    const QString guardada = contraseña_guardada(QStringLiteral("Clave1"));
    EXPECT_TRUE(isHashed(guardada));
    EXPECT_TRUE(verifyPassword(guardada, QStringLiteral("Clave1")));
    EXPECT_FALSE(verifyPassword(guardada, QStringLiteral("clave1")));
}
