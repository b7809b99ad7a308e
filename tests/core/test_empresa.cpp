/*
 * Checks how a company file is opened, refused, reloaded, scanned and retired, and how the
 * program's start and its menus depend on it. Each test builds an EntornoEmpresa, prepares
 * settings or columns, calls the function and then reads estado(), the global state shared with
 * the code under test. The preparation has to come before the call, because the values are taken
 * over at that moment. Much of the checking is about what must stay untouched: marker values
 * placed in the state, fingerprints of the files, the list of upgrades run and the windows shown.
 */
#include "platform/error.h"
#include "platform/passwordhash.h"
#include "core/actualizador.h"
#include "core/empresa.h"
#include "core/mdlglobal.h"
#include "core/estado.h"
#include "core/menusempresa.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <array>
#include <gtest/gtest.h>
#include <utility>

using namespace vq;

namespace {
// The company row with every column the opening reads filled in.
QVariantMap datos_bar(const QVariantMap& otros = {})
{
    // The decimals and customers differ from one another where possible, so a column read into the
    // wrong field is likely to show.
    QVariantMap v { { QStringLiteral("Nombre"), QStringLiteral("BAR") }, { QStringLiteral("Año"), 2025 },
        { QStringLiteral("Dual"), false }, { QStringLiteral("Avisar Riesgo"), true },
        { QStringLiteral("Actualizar PVP"), true }, { QStringLiteral("Cliente Tickets"), 7 },
        { QStringLiteral("Cliente Tarjeta"), 8 }, { QStringLiteral("Caja Recibos"), 2 },
        { QStringLiteral("Caja Pagos"), 3 }, { QStringLiteral("Estado"), QStringLiteral("Activa") },
        { QStringLiteral("Carpeta Imagenes"), QStringLiteral("IMG") }, { QStringLiteral("Decimales Pesetas"), 0 },
        { QStringLiteral("Decimales Euros"), 3 }, { QStringLiteral("Decimales Cantidades"), 1 },
        { QStringLiteral("Decimales Descuento"), 2 }, { QStringLiteral("Razon Social"), QStringLiteral("BAR SL") },
        { QStringLiteral("Domicilio"), QStringLiteral("Calle Mayor 1") },
        { QStringLiteral("Provincia"), QStringLiteral("Soria") },
        { QStringLiteral("Telefono 1"), QStringLiteral("975") }, { QStringLiteral("NIF"), QStringLiteral("B12345678") },
        { QStringLiteral("E-Mail"), QStringLiteral("a@b.es") },
        { QStringLiteral("Registro Mercantil"), QStringLiteral("RM") }, { QStringLiteral("Moneda Principal"), 1 } };
    // Inserting a map replaces the keys already present: datos_bar with Nombre = CAFE gives this
    // same row under the other name.
    v.insert(otros);
    return v;
}

// Sets up a test folder with the company BAR in 01.MDB and puts recorders in place of the main
// window and the upgrade. The order of the members matters: carpeta is built from env, so env has
// to be declared first.
struct EntornoEmpresa {
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    QObject ventana;
    QStringList actualizadas;
    EntornoEmpresa()
    {
        carpeta.pon_datos_empresa(datos_bar());
        estado().FormularioPrincipal = &ventana;
        // Records which file was current when the upgrade was called, without upgrading anything.
        // The tests use the list to see both that the upgrade ran and that it did not.
        registra_actualizador([this] {
            actualizadas << estado().FicheroEmpresa;
            return QStringList();
        });
    }
    ~EntornoEmpresa()
    {
        // The registered function holds a pointer to this object, so it has to be removed before
        // the object goes. The menus are cleared as well, because a test may have registered a
        // local object.
        registra_actualizador({});
        registra_menus_empresa(nullptr);
    }
    // ventana is a plain QObject, so the title is kept as a dynamic property and no real window is
    // needed.
    QString titulo() const { return ventana.property("windowTitle").toString(); }
    // Works through a connection of its own that lasts only for this statement, so none is left
    // open on the file when the opening reads it.
    void tipos(const QString& sql) { db::Database::open(env.path(test::kEmpresa01))->execute(sql); }
};

// The rates (IVA, surcharge) of slots 3, 2, 1 and 4, in that order; slot 0
// is always 0 and 0.
void tipos_esperados(const std::array<std::pair<double, double>, 4>& tipos)
{
    // Position i of the expected list belongs to slot huecos[i]: the first rate in index order is
    // looked for in slot 3, the second in slot 2, the third in slot 1 and the fourth in slot 4.
    const int huecos[] = { 3, 2, 1, 4 };
    for (size_t i = 0; i < tipos.size(); ++i) {
        EXPECT_EQ(estado().PorcentajeIva[size_t(huecos[i])], tipos[i].first) << huecos[i];
        EXPECT_EQ(estado().PorcentajeRe[size_t(huecos[i])], tipos[i].second) << huecos[i];
    }
    EXPECT_EQ(estado().PorcentajeIva[0], 0);
    EXPECT_EQ(estado().PorcentajeRe[0], 0);
}
} // namespace

TEST(AbreEmpresa, FillsTheGlobalState)
{
    EntornoEmpresa t;
    // 0 stays 0; Null gives 400 €, in this company's pesetas 66.554.
    t.carpeta.pon_datos_empresa(
        { { QStringLiteral("Importe minimo Fac"), 0 }, { QStringLiteral("Importe minimo Fac Simpl"), QVariant() } });
    // The settings hold text, and the ratio is written with a decimal comma: "166,386" has to
    // arrive as 166.386.
    t.env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("DecimalesTotalDocumento"), QStringLiteral("3"));
    t.env.settingsStore().save(
        QStringLiteral("Opciones"), QStringLiteral("RelacionPrincipalSecundaria"), QStringLiteral("166,386"));
    auto& e = estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    // A marker value: if the opening reset this field, the check after it would fail.
    e.SlotLibreDesglose = Currency::fromRaw(888'0000);
    // Taken after the test's own changes to the row; taken earlier, it would differ because of
    // them and not because of the opening.
    const QByteArray antes = test::huella(t.env.path(QStringLiteral("01.MDB")));

    abre_empresa();

    EXPECT_FALSE(e.MonedaDual);
    EXPECT_TRUE(e.AvisarRiesgo);
    EXPECT_TRUE(e.ActualizarPvp);
    EXPECT_EQ(e.ClienteTickets, 7);
    EXPECT_EQ(e.ClienteTarjeta, 8);
    EXPECT_EQ(e.CajaRecibos, 2);
    EXPECT_EQ(e.CajaPagos, 3);
    // A stored 0 is a real limit and must not be taken for an unset one, unlike the Null in the
    // next check.
    EXPECT_EQ(e.ImporteMinimoFactura, 0);
    // 400 × 166.386 = 66554.4, which is kept as the whole number 66554.
    EXPECT_EQ(e.ImporteMinimoFacSimpl, 66554);
    EXPECT_EQ(e.EstadoEmpresa, u"Activa");
    EXPECT_EQ(e.CarpetaImagenes, u"IMG");
    EXPECT_EQ(e.DecimalesPesetas, 0);
    EXPECT_EQ(e.DecimalesEuros, 3);
    EXPECT_EQ(e.DecimalesCantidades, 1);
    EXPECT_EQ(e.DecimalesDescuento, 2);
    EXPECT_EQ(e.DecimalesTotal, 3);
    EXPECT_EQ(e.DecimalesCantTicket, 0);
    EXPECT_EQ(e.NumCopiasAutomaticas, 5);
    EXPECT_EQ(e.NombreComercialEmpresa, u"BAR");
    EXPECT_EQ(e.RazonSocialEmpresa, u"BAR SL");
    EXPECT_EQ(e.NifEmpresa, u"B12345678");
    EXPECT_EQ(e.MonedaPrincipal, 1);
    EXPECT_EQ(e.RelacionMonedas, 166.386); // every digit of the setting, not a single's seven
    EXPECT_EQ(t.titulo(), kAppTitle + QStringLiteral(". Empresa: BAR"));
    // The four rates the company comes with, in index order, exactly as stored.
    tipos_esperados({ { { 21, 5.2 }, { 10, 1.4 }, { 4, 0.5 }, { 0, 0 } } });
    EXPECT_EQ(e.SlotLibreDesglose, Currency::fromRaw(888'0000)); // not the opening's business
    // Reading a company writes nothing, and the upgrade is not run here.
    EXPECT_EQ(test::huella(t.env.path(QStringLiteral("01.MDB"))), antes);
    EXPECT_TRUE(t.actualizadas.isEmpty());

    // One rate left: the slots without a row take their defaults again.
    t.tipos(QStringLiteral("DELETE FROM [Tipos de Impuestos] WHERE Codigo > 1"));
    abre_empresa();
    // Slot 3 still has its row. The others go to 10, 4 and 18 with no surcharge, so the 1.4 and
    // 0.5 left by the first opening must not survive.
    tipos_esperados({ { { 21, 5.2 }, { 10, 0 }, { 4, 0 }, { 18, 0 } } });
}

// The invoice limits are amounts of the main currency: unset, they are
// 400 € and 3.000 € in it, converted once; a stored figure is read as it is.
TEST(AbreEmpresa, LosLimitesSinFijarSonDeLaMonedaPrincipal)
{
    // An empty QVariant stands for a Null column, which is how an unset limit is stored.
    struct Caso {
        int moneda;
        QVariant simplificada, factura;
        int32_t esperada_simplificada, esperada_factura;
    };
    // Currency 2 takes the euro amounts as they are, and currency 1 converts them: 3000 × 166.386
    // = 499158. The last two cases hold stored figures, which pass through unchanged: 500 and 0
    // are not converted, and 66554 under currency 2 is not turned back into 400.
    for (const Caso& k : { Caso { 2, QVariant(), QVariant(), 400, 3000 }, Caso { 1, QVariant(), QVariant(), 66554, 499158 },
             Caso { 1, 500, 0, 500, 0 }, Caso { 2, 66554, 499158, 66554, 499158 } }) {
        SCOPED_TRACE(k.moneda);
        // A new environment for each case keeps the columns written by one from reaching the next.
        EntornoEmpresa t;
        t.carpeta.pon_datos_empresa({ { QStringLiteral("Moneda Principal"), k.moneda },
            { QStringLiteral("Importe minimo Fac Simpl"), k.simplificada },
            { QStringLiteral("Importe minimo Fac"), k.factura } });
        estado().FicheroEmpresa = QStringLiteral("01.MDB");
        abre_empresa();
        EXPECT_EQ(estado().ImporteMinimoFacSimpl, k.esperada_simplificada);
        EXPECT_EQ(estado().ImporteMinimoFactura, k.esperada_factura);
    }
    // What the options store takes effect at once: reloading the company's
    // options reads the limits in the main currency just stored.
    {
        EntornoEmpresa t;
        estado().FicheroEmpresa = QStringLiteral("01.MDB");
        abre_empresa();
        // The row is changed behind the open company, so the new figures can only come from the
        // reload reading the file again. One limit is Null and the other stored, to show that each
        // is decided on its own.
        db::Database::open(t.env.path(test::kEmpresa01))
            ->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Moneda Principal] = 1, [Importe minimo Fac Simpl] = NULL, "
                                     "[Importe minimo Fac] = 450000"));
        recarga_opciones_empresa();
        // A failing reload reports through a message box and not to the caller, so the empty list
        // is what shows that it succeeded.
        EXPECT_TRUE(t.env.windows().messages().isEmpty()) << t.env.windows().messages().join(u'|').toStdString();
        EXPECT_EQ(estado().ImporteMinimoFacSimpl, 66554);
        EXPECT_EQ(estado().ImporteMinimoFactura, 450000);
    }
    // Without a ratio the peseta's fixed one.
    estado().RelacionMonedas = 0;
    // With a ratio of 0 a plain multiplication would give 0. The fixed ratio gives 3000 × 166.386
    // = 499158.
    EXPECT_EQ(limite_factura_en_moneda(kLimiteFacturaEuros, 1), 499158);
    estado().RelacionMonedas = 166.386;
    EXPECT_EQ(limite_factura_en_moneda(kLimiteFacturaSimplificadaEuros, 1), 66554);
    // For currency 2 the euro amount comes back unconverted, whatever the ratio.
    EXPECT_EQ(limite_factura_en_moneda(kLimiteFacturaSimplificadaEuros, 2), 400);
}

TEST(AbreEmpresa, FourRatesAndFailedSteps)
{
    EntornoEmpresa t;
    // Six rates, the lowest key added last: the index gives the order and
    // only four are read.
    t.tipos(QStringLiteral("INSERT INTO [Tipos de Impuestos] (Codigo, IVA, Recargo) VALUES (5, 99, 9)"));
    // Codigo 0 sorts before the existing rows and moves each of them one place on: 7 goes to slot
    // 3, 21 to slot 2, 10 to slot 1 and 4 to slot 4. The fifth and sixth rows, 0 and 99, are left
    // out.
    t.tipos(QStringLiteral("INSERT INTO [Tipos de Impuestos] (Codigo, IVA, Recargo) VALUES (0, 7, 1)"));
    // A file of before the minimum amounts, with no state.
    t.carpeta.pon_datos_empresa({ { QStringLiteral("Estado"), QVariant() } });
    {
        // The inner block closes this connection before the opening reads the file.
        auto base = db::Database::open(t.env.path(test::kEmpresa01));
        base->deleteField(QStringLiteral("Datos Empresa"), QStringLiteral("Importe minimo Fac Simpl"));
        base->deleteField(QStringLiteral("Datos Empresa"), QStringLiteral("Importe minimo Fac"));
    }
    auto& e = estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    // Marker values that no column or setting of this test holds, so finding them afterwards means
    // that the fields were not written.
    e.ImporteMinimoFactura = 123;
    e.EstadoEmpresa = QStringLiteral("antes");
    e.RelacionMonedas = 2.5; // no setting: kept

    // Error trapping off: the first failing column goes to the caller.
    EXPECT_ANY_THROW(abre_empresa());

    // On: the missing minimum columns and the Null state keep their values.
    e.CapturaErrores = true;
    // The failing columns are passed over one by one and the reading goes on, as ClienteTickets =
    // 7 shows. A missing column differs from a Null one here: a Null minimum gives the default
    // limit, while a missing column leaves the 123.
    abre_empresa();
    EXPECT_EQ(e.ImporteMinimoFactura, 123);
    EXPECT_EQ(e.EstadoEmpresa, u"antes");
    EXPECT_EQ(e.ClienteTickets, 7);
    tipos_esperados({ { { 7, 1 }, { 21, 5.2 }, { 10, 1.4 }, { 4, 0.5 } } });
    EXPECT_EQ(e.RelacionMonedas, 2.5);
}

TEST(AbreEmpresa, PasswordBeforeAnyWrite)
{
    EntornoEmpresa t;
    t.carpeta.añade_empresa(QStringLiteral("02.MDB"), 2, QStringLiteral("CAFE"), 2025);
    // Two values set this company apart from BAR: the password, stored as a hash, and 4 euro
    // decimals in place of 3. The decimals show later whether its row was read into the state.
    t.carpeta.pon_datos_empresa(datos_bar({ { QStringLiteral("Nombre"), QStringLiteral("CAFE") },
                                    { QStringLiteral("Contraseña"), hashPassword(QStringLiteral("secreto")) },
                                    { QStringLiteral("Decimales Euros"), 4 } }),
        QStringLiteral("02.MDB"));
    t.env.settingsStore().save(QStringLiteral("Instalación"), QStringLiteral("NombrePrograma"), QStringLiteral("Zeta"));
    estado().UsuarioActual = QStringLiteral("ANA");

    // An assertion, because the rest of the test needs 01.MDB as the company that stays open.
    ASSERT_TRUE(abre_empresa_con_contraseña(QStringLiteral("01.MDB")));
    EXPECT_EQ(t.actualizadas, QStringList { QStringLiteral("01.MDB") });
    // The title joins the program name from the settings, the current user, and the company with
    // its number. The number comes with this way of opening; abre_empresa alone shows just the
    // name.
    EXPECT_EQ(t.titulo(), QStringLiteral("Zeta Quorvanta. Usuario: ANA. Empresa: 1 - BAR"));
    EXPECT_EQ(t.env.settingsStore().get(QStringLiteral("Empresa"), QStringLiteral("ultima")), u"01.MDB");
    EXPECT_TRUE(t.env.windows().shown().isEmpty()); // no password, no question

    // Wrong answer, then cancel: the previous company stays open (its
    // connection too) and the refused file is neither upgraded nor changed.
    estado().BaseDatosEmpresa = abrir_base_datos(t.env.path(QStringLiteral("01.MDB")));
    // A second owner of the connection. It keeps the object alive after the state lets go of it,
    // so the test can still ask whether it was closed.
    const auto conexion = estado().BaseDatosEmpresa;
    const QByteArray antes = test::huella(t.env.path(QStringLiteral("02.MDB")));
    // Differs from the right password only in case, so the comparison has to be case-sensitive.
    t.env.windows().answerPassword(QStringLiteral("SECRETO"));
    // No value means that the question was cancelled. The answers are used in order, one for each
    // pass of the loop below.
    t.env.windows().answerPassword(std::nullopt);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(abre_empresa_con_contraseña(QStringLiteral("02.MDB"), QStringLiteral("Selección")));
        EXPECT_EQ(estado().FicheroEmpresa, u"01.MDB");
        EXPECT_EQ(estado().NombreEmpresa, u"1");
        EXPECT_EQ(estado().EmpresaAnyoNombre, u"1 - BAR");
        EXPECT_EQ(estado().NombreComercialEmpresa, u"BAR");
        // 02.MDB holds 4 here, so a 3 shows that the options of the refused company never stayed
        // in the state.
        EXPECT_EQ(estado().DecimalesEuros, 3);
    }
    // The one entry is from opening 01.MDB; a refusal must come before the upgrade.
    EXPECT_EQ(t.actualizadas.size(), 1);
    EXPECT_EQ(estado().BaseDatosEmpresa, conexion);
    EXPECT_TRUE(conexion->isOpen());
    EXPECT_EQ(test::huella(t.env.path(QStringLiteral("02.MDB"))), antes);
    EXPECT_EQ(t.env.settingsStore().get(QStringLiteral("Empresa"), QStringLiteral("ultima")), u"01.MDB");
    const auto& shown = t.env.windows().shown();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, u"password");
    // The question names the company about to be opened, so its number and name are read from the
    // file before the password is known, while the state must still end up describing 01.MDB.
    EXPECT_EQ(shown[0].text, QStringLiteral("Introduzca la contraseña para la empresa \n2 - CAFE"));
    // Cancelling gives the same message as a wrong password.
    EXPECT_EQ(t.env.windows().messages(),
        QStringList({ QStringLiteral("Contraseña de empresa incorrecta."), QStringLiteral("Contraseña de empresa incorrecta.") }));
    // The second argument of the opening is the title of the message box.
    EXPECT_EQ(shown[1].title, u"Selección");
    EXPECT_EQ(shown[1].icon, MsgIcon::Information);

    // The right one opens it; the connection of the company left goes.
    t.env.windows().answerPassword(QStringLiteral("secreto"));
    EXPECT_TRUE(abre_empresa_con_contraseña(QStringLiteral("02.MDB")));
    EXPECT_FALSE(estado().BaseDatosEmpresa);
    // Dropping the shared pointer would not be enough, since the test holds another one: the
    // opening has to close the connection itself.
    EXPECT_FALSE(conexion->isOpen());
    EXPECT_EQ(estado().FicheroEmpresa, u"02.MDB");
    EXPECT_EQ(estado().DecimalesEuros, 4);
    // The upgrade runs once the password has been accepted, and by then the new file is the
    // current one.
    EXPECT_EQ(t.actualizadas.last(), u"02.MDB");
}

TEST(AbreEmpresa, OlderClearPasswordAndNoPreviousCompany)
{
    EntornoEmpresa t;
    t.carpeta.añade_empresa(QStringLiteral("05.MDB"), 1, QStringLiteral("BAR"), 2025);
    // The password is stored as plain text instead of a hash, and it has to be accepted in that
    // form too.
    t.carpeta.pon_datos_empresa(
        datos_bar({ { QStringLiteral("Contraseña"), QStringLiteral("clave") } }), QStringLiteral("05.MDB"));
    t.env.windows().answerPassword(QStringLiteral("mala"));
    EXPECT_FALSE(abre_empresa_con_contraseña(QStringLiteral("05.MDB")));
    // With no company open before, a refusal has to go back to the empty state and not leave
    // 05.MDB as the current file.
    EXPECT_TRUE(estado().FicheroEmpresa.isEmpty());
    EXPECT_TRUE(estado().NombreEmpresa.isEmpty());
    t.env.windows().answerPassword(QStringLiteral("clave"));
    EXPECT_TRUE(abre_empresa_con_contraseña(QStringLiteral("05.MDB")));
    // A file that cannot be read counts as refused.
    estado().FicheroEmpresa = QStringLiteral("77.MDB");
    // The question works on the current file of the state. 77.MDB does not exist, and the answer
    // has to be false and not an exception.
    EXPECT_FALSE(pide_contraseña_empresa());
}

// An empty company file (a copy cut short) is refused as no company file:
// the open company stays, and the file is left as it was.
TEST(AbreEmpresa, AnEmptyFileIsNoCompany)
{
    EntornoEmpresa t;
    ASSERT_TRUE(abre_empresa_con_contraseña(QStringLiteral("01.MDB")));
    // Opening for writing and closing at once leaves a file of 0 bytes under a valid company name.
    QFile vacio(t.env.path(QStringLiteral("03.MDB")));
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    try {
        // This refusal arrives as an exception, unlike a wrong password, which returns false.
        // Returning at all, with either value, is a failure.
        abre_empresa_con_contraseña(QStringLiteral("03.MDB"));
        ADD_FAILURE() << "an empty file opened";
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), err::NotADatabase);
    }
    // The exception leaves in the middle of the opening, so the fields that had already moved to
    // the new file have to be put back.
    EXPECT_EQ(estado().FicheroEmpresa, u"01.MDB");
    EXPECT_EQ(estado().NombreEmpresa, u"1");
    EXPECT_EQ(estado().EmpresaAnyoNombre, u"1 - BAR");
    EXPECT_EQ(estado().NombreComercialEmpresa, u"BAR");
    EXPECT_EQ(t.actualizadas, QStringList { QStringLiteral("01.MDB") });
    // Still 0 bytes: trying to open it must not have created a database inside.
    EXPECT_EQ(QFileInfo(t.env.path(QStringLiteral("03.MDB"))).size(), 0);
}

TEST(AbreEmpresa, ReloadOptions)
{
    EntornoEmpresa t;
    auto& e = estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    // With this option on, the terminal's own customers 41 and 42 take the place of the row's 7
    // and 8.
    t.env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("chkClienteLocal"), QStringLiteral("1"));
    t.env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("Cliente Tickets"), QStringLiteral("41"));
    t.env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("Cliente Tarjeta"), QStringLiteral("42"));
    recarga_opciones_empresa();
    EXPECT_EQ(e.ClienteTickets, 41);
    EXPECT_EQ(e.ClienteTarjeta, 42);
    EXPECT_EQ(e.DecimalesEuros, 3);
    EXPECT_EQ(e.RazonSocialEmpresa, u""); // not reloaded
    EXPECT_EQ(t.titulo(), kAppTitle + QStringLiteral(". Empresa: BAR"));

    // An empty terminal setting: error box, the options after it keep theirs.
    t.env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("Cliente Tarjeta"), QString());
    // The row holds 2, so a 99 that survives shows that the reload stopped at the empty customer,
    // which is read before the tills.
    e.CajaRecibos = 99;
    recarga_opciones_empresa();
    EXPECT_EQ(e.CajaRecibos, 99);
    // One failure gives one box, and the earlier, successful reload gave none.
    EXPECT_EQ(t.env.windows().messages().size(), 1);
}

// A company row whose default customers, tills, state and picture folder
// were left Null (a company made by an earlier first start): saving the
// company record reloads the options without an error, the Null columns as
// the options' initial values.
TEST(AbreEmpresa, ReloadOptionsReadsNullColumnsAsTheirInitialValues)
{
    EntornoEmpresa t;
    auto& e = estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    db::Database::open(t.env.path(test::kEmpresa01))
        ->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Cliente Tickets] = NULL, [Cliente Tarjeta] = NULL, "
                                 "[Caja Recibos] = NULL, [Caja Pagos] = NULL, [Estado] = NULL, "
                                 "[Carpeta Imagenes] = NULL"));
    // Every field starts at 99, so the zeros expected below can only come from the reload and not
    // from what was there before.
    e.ClienteTickets = e.ClienteTarjeta = e.CajaRecibos = e.CajaPagos = 99;
    recarga_opciones_empresa();
    EXPECT_TRUE(t.env.windows().messages().isEmpty()) << t.env.windows().messages().join(u'|').toStdString();
    EXPECT_EQ(e.ClienteTickets, 0);
    EXPECT_EQ(e.ClienteTarjeta, 0);
    EXPECT_EQ(e.CajaRecibos, 0);
    EXPECT_EQ(e.CajaPagos, 0);
    // The reload turns a Null state into an empty text, whereas abre_empresa with trapping on
    // keeps the previous one.
    EXPECT_EQ(e.EstadoEmpresa, u"");
    EXPECT_EQ(e.CarpetaImagenes, u"");
    EXPECT_EQ(e.DecimalesEuros, 3); // read on past them
    EXPECT_EQ(t.titulo(), kAppTitle + QStringLiteral(". Empresa: BAR"));
}

TEST(Inicializa, OlderSettingsAndDefaults)
{
    EntornoEmpresa t;
    auto& s = t.env.settingsStore();
    // These go under the earlier application name. The start has to copy the ones the current
    // settings lack; "ultima" exists on both sides, to show that the current value wins.
    s.save(kAplicacionAnterior, QStringLiteral("Opciones"), QStringLiteral("ModoB"), QStringLiteral("No"));
    s.save(kAplicacionAnterior, QStringLiteral("Opciones"), QStringLiteral("Debug"), QStringLiteral("1"));
    s.save(kAplicacionAnterior, QStringLiteral("Empresa"), QStringLiteral("ultima"), QStringLiteral("03.MDB"));
    s.save(QStringLiteral("Empresa"), QStringLiteral("ultima"), QStringLiteral("01.MDB"));
    // Another object than the environment's window, so the check on FormularioPrincipal shows that
    // the start replaced it.
    QObject otra;
    inicializa_programa(&otra);
    EXPECT_EQ(s.get(QStringLiteral("Opciones"), QStringLiteral("Debug")), u"1");
    EXPECT_EQ(s.get(QStringLiteral("Empresa"), QStringLiteral("ultima")), u"01.MDB"); // never overwritten
    const auto& e = estado();
    EXPECT_FALSE(e.ModoB); // the copied "No"
    EXPECT_EQ(e.FormularioPrincipal, &otra);
    EXPECT_TRUE(e.SinEmpresaElegida);
    EXPECT_TRUE(e.MonedaDual);
    EXPECT_EQ(e.RelacionMonedas, 166.386);
    EXPECT_EQ(e.DecimalesEuros, 2);
    EXPECT_EQ(e.CierreConsultado, -1);
    // The start also sets the default locale of the whole process, and the decimal comma of the
    // settings depends on it.
    EXPECT_EQ(QLocale().decimalPoint(), u",");
}

TEST(Inicializa, StartOpensTheCompanyOfTheSettings)
{
    EntornoEmpresa t;
    auto& s = t.env.settingsStore();
    // Counts the calls to the company selector; a start must show it once or not at all.
    int selector = 0;
    auto muestra = [&] { ++selector; };

    // The line is the start's command line, and the last two fields are the expected result and
    // the number of selector calls. With "pda" neither happens, even though 01.MDB exists. The
    // case that opens the company comes last, because the checks after the loop read the state it
    // leaves.
    struct Caso {
        const char* linea;
        const char* no_mostrar;
        const char* ultima;
        bool abierta;
        int selector;
    } casos[] = {
        { "pda", "", "01.MDB", false, 0 },
        { "", "No", "01.MDB", false, 1 },
        { "", "", "", false, 1 },
        { "", "", "09.MDB", false, 1 }, // missing file
        { "", "Si", "01.MDB", true, 0 },
    };
    for (const Caso& c : casos) {
        estado().FormularioPrincipal = &t.ventana;
        // Set again in every pass, so that no case depends on what the previous one left.
        estado().SinEmpresaElegida = true;
        selector = 0;
        s.save(QStringLiteral("OpcionesTPV"), QStringLiteral("NoMostrarSeleccionEmpresa"), QString::fromUtf8(c.no_mostrar));
        s.save(QStringLiteral("Empresa"), QStringLiteral("ultima"), QString::fromUtf8(c.ultima));
        EXPECT_EQ(abre_empresa_inicial(QString::fromUtf8(c.linea), muestra), c.abierta) << c.linea << c.ultima;
        EXPECT_EQ(selector, c.selector) << c.linea << c.ultima;
    }
    EXPECT_EQ(estado().FicheroEmpresa, u"01.MDB");
    EXPECT_TRUE(t.titulo().endsWith(QStringLiteral(". Empresa: 1 - BAR")));
}

TEST(FicherosEmpresa, NamesAndIdentity)
{
    EntornoEmpresa t;
    // Empty files are enough, because these functions look at names alone. With 01.MDB already in
    // the folder, the numbers 1, 2, 3, 4 and 6 are taken and 5 is the first one free.
    for (const char* n : { "02.MDB", "03.MDB", "04.MDB", "06.MDB" }) {
        QFile f(t.env.path(QString::fromUtf8(n)));
        f.open(QIODevice::WriteOnly);
    }
    EXPECT_TRUE(existe_fichero_empresa(3));
    EXPECT_FALSE(existe_fichero_empresa(12));
    EXPECT_EQ(primer_fichero_empresa_libre(), u"5");

    // A name counts with two characters before the extension, digits or letters, in upper or lower
    // case: "7a.mdb" passes, while "1.MDB" is too short and "01.MDB.BAK" goes on after the
    // extension.
    struct {
        const char* nombre;
        bool es;
    } nombres[] = { { "01.MDB", true }, { "7a.mdb", true }, { "AB.MDB", true }, { "USUARIOS.MDB", false },
        { "1.MDB", false }, { "01.MDB.BAK", false }, { "AGENDA.MDB", false }, { "01", false } };
    for (const auto& n : nombres)
        EXPECT_EQ(es_fichero_empresa(QString::fromUtf8(n.nombre)), n.es) << n.nombre;

    // 02.MDB: a company file without its company row.
    t.carpeta.añade_empresa(QStringLiteral("02.MDB"), 2, QStringLiteral("PUB"), 2025);
    db::Database::open(t.env.path(QStringLiteral("02.MDB")))->execute(QStringLiteral("DELETE FROM [Datos Empresa]"));

    // The last argument picks the part: 1 the number, 2 the name, 3 the year, and 0 all of it with
    // the file name. Spaces after the name are ignored.
    EXPECT_EQ(dime_datos_empresa_fichero(QStringLiteral("01.MDB  "), false, 1), u"1");
    EXPECT_EQ(dime_datos_empresa_fichero(QStringLiteral("01.MDB"), false, 2), u"BAR");
    EXPECT_EQ(dime_datos_empresa_fichero(QStringLiteral("01.MDB"), false, 3), u"2025");
    EXPECT_EQ(dime_datos_empresa_fichero(QStringLiteral("01.MDB"), false, 0), u"1 - BAR (01.MDB)");
    // Reading a file's identity must not leave it behind as the open company.
    EXPECT_FALSE(estado().BaseDatosEmpresa);
    // The open company's connection, which the windows work through, stays
    // as it is whichever file is read.
    estado().BaseDatosEmpresa = abrir_base_datos(t.env.path(QStringLiteral("01.MDB")));
    const auto abierta = estado().BaseDatosEmpresa;
    EXPECT_EQ(dime_datos_empresa_fichero(QStringLiteral("01.MDB"), false, 2), u"BAR");
    // Without a company row the file name in brackets is the answer, whichever part was asked for.
    EXPECT_EQ(dime_datos_empresa_fichero(QStringLiteral("02.MDB"), false, 2), u"(02.MDB)");
    EXPECT_EQ(estado().BaseDatosEmpresa, abierta);
    EXPECT_TRUE(abierta->isOpen());
    // From here on there is no open company again, so the next calls work without a connection to
    // preserve.
    estado().BaseDatosEmpresa.reset();
    EXPECT_EQ(dime_datos_empresa_fichero(QStringLiteral("02.MDB"), false, 1), u"(02.MDB)");
    EXPECT_EQ(dime_datos_empresa_fichero(QString(), false, 1), u"");
    // An empty name gives an empty text, but a file that does not exist is an error for the caller
    // while trapping is off.
    EXPECT_ANY_THROW(dime_datos_empresa_fichero(QStringLiteral("08.MDB"), false, 1));

    // Through the open company database, naming another company file; a
    // name that is not a company file never reaches the SQL.
    estado().BaseDatosEmpresa = std::shared_ptr<db::Database>(db::Database::open(t.env.path(QStringLiteral("02.MDB"))).release());
    // With true the name comes as an IN clause and is read through the open database, here 02.MDB,
    // though the data are those of 01.MDB. The part 9 is outside 1 to 3 and gives the full text,
    // like 0.
    EXPECT_EQ(dime_datos_empresa_fichero(QStringLiteral(" IN 01.MDB "), true, 9), u"1 - BAR (01.MDB)");
    estado().CapturaErrores = true;
    // The quote would end a text inside the statement. The name is refused before that and comes
    // back in brackets, as for a file without data.
    EXPECT_EQ(dime_datos_empresa_fichero(QStringLiteral(" IN x'.MDB "), true, 1), u"(x'.MDB)");
}

TEST(FicherosEmpresa, ScanAndRetire)
{
    EntornoEmpresa t;
    for (const char* n : { "02.MDB", "AB.MDB", "01.MDB.BAK", "LOG" }) {
        QFile f(t.env.path(QString::fromUtf8(n)));
        f.open(QIODevice::WriteOnly);
    }
    // The scan keeps its place in the state, so it has to be set to 0 before the first call. Each
    // call returns one name, and an empty one marks the end.
    estado().IndiceListaEmpresas = 0;
    QStringList vistos;
    for (QString f = siguiente_fichero_empresa(); !f.isEmpty(); f = siguiente_fichero_empresa())
        vistos << f;
    // The order in which the folder is read is not part of what is checked.
    vistos.sort();
    EXPECT_EQ(vistos, QStringList({ QStringLiteral("01.MDB"), QStringLiteral("02.MDB"), QStringLiteral("AB.MDB") }));
    // Asking again after the end must not start the scan over.
    EXPECT_EQ(siguiente_fichero_empresa(), u"");

    // Retired names carry the moment written in full: the two moments that
    // the short form confuses stay apart.
    const QDateTime a(QDate(2025, 1, 11), QTime(1, 2, 3));
    // Written without leading zeros, 2025-1-11 and 2025-11-1 would both read 2025111. With two
    // digits each they are 20250111 and 20251101.
    const QDateTime b(QDate(2025, 11, 1), QTime(1, 2, 3));
    EXPECT_EQ(nombre_empresa_retirada(QStringLiteral("05.MDB"), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))),
        u"20251231235959_05.MDB");
    EXPECT_NE(nombre_empresa_retirada(QStringLiteral("01.MDB"), a), nombre_empresa_retirada(QStringLiteral("01.MDB"), b));
    // Retiring renames the file: the old name is gone and the new one, with the moment in front,
    // no longer has the form of a company file, so the scan passes over it.
    EXPECT_TRUE(retira_fichero_empresa(QStringLiteral("01.MDB"), a));
    EXPECT_TRUE(QFile::exists(t.env.path(QStringLiteral("20250111010203_01.MDB"))));
    EXPECT_FALSE(QFile::exists(t.env.path(QStringLiteral("01.MDB"))));
    // The users' file is not a company file by its name, so it is refused.
    EXPECT_FALSE(retira_fichero_empresa(QStringLiteral("USUARIOS.MDB"), a));
}

namespace {
// Stands in for the real menus. visibles keeps the last state of each name, while orden keeps
// every call in sequence, so a test can tell a menu that was hidden from one that was never
// touched.
struct MenusFalsos : MenusEmpresa {
    QStringList existentes;
    QMap<QString, bool> visibles;
    QStringList orden;
    bool existe(const QString& n) const override { return existentes.contains(n); }
    void pon_visible(const QString& n, bool v) override
    {
        visibles[n] = v;
        orden << n;
    }
};
} // namespace

TEST(MenusEmpresa, ShowHideAndGuardedNames)
{
    EntornoEmpresa t;
    MenusFalsos m;
    // Only these 14 names exist; the calls for other names have to be guarded by existe().
    m.existentes = { QStringLiteral("mnuFicEmpresas"), QStringLiteral("mnuEmpCrearNueva"), QStringLiteral("mnuEmpEliminar"),
        QStringLiteral("mnuEmpSepara2"), QStringLiteral("mnuFichero"), QStringLiteral("mnuVentas"),
        QStringLiteral("mnuCompras"), QStringLiteral("mnuTesoreria"), QStringLiteral("mnuListados"),
        QStringLiteral("mnuInformes"), QStringLiteral("mnuUtilidades"), QStringLiteral("mnuVentana"),
        QStringLiteral("mnuAyuda"), QStringLiteral("toolAlquiler") };
    oculta_menus_empresa(); // nothing registered: nothing happens
    registra_menus_empresa(&m);
    muestra_menus_empresa();
    // Counts calls and not names: each of the 14 existing entries is shown exactly once.
    EXPECT_EQ(m.orden.size(), 14);
    EXPECT_EQ(m.orden.first(), u"mnuFicEmpresas");
    // Only the sequence is cleared. visibles keeps what was shown, which the check on
    // mnuEmpEliminar needs after the hiding.
    m.orden.clear();
    oculta_menus_empresa();
    EXPECT_FALSE(m.orden.contains(QStringLiteral("mnuEmpEliminar")));
    EXPECT_TRUE(m.visibles.value(QStringLiteral("mnuEmpEliminar"))); // shown, never hidden
    // The value was true after showing, so false here means that it was really hidden and not just
    // absent from the map.
    EXPECT_FALSE(m.visibles.value(QStringLiteral("toolAlquiler")));
    // The notes menus: the unguarded first entry is missing.
    EXPECT_ANY_THROW(muestra_menus_notas());
}
