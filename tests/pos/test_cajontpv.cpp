// The drawer and cash-machine commands of the ticket screen: which panel the
// drawer command opens, a drawer opening with its reason, and "Gastos" by
// machine and by the user's right.
#include "core/estado.h"
#include "devices/cashdro.h"
#include "empresa_pos.h"
#include "platform/settings.h"
#include "pos/cajontpv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

using namespace vq;
using namespace vq::pos;

namespace {

// Fake of the services the drawer screen calls. A call is noted by name in pedidos, so one list
// shows which services ran and in what order. importe and concepto are the canned answers; an
// empty optional plays the cancelled pad.
struct ServiciosCajonFalsos : ServiciosCajonTpv {
    QStringList pedidos;
    std::optional<QString> importe;
    std::optional<QString> concepto;
    std::optional<QString> pide_importe() override
    {
        pedidos << QStringLiteral("importe");
        return importe;
    }
    std::optional<QString> pide_concepto() override
    {
        pedidos << QStringLiteral("concepto");
        return concepto;
    }
    void abre_gastos() override { pedidos << QStringLiteral("gastos"); }
    void abre_cajon() override { pedidos << QStringLiteral("cajon"); }
};

class Cajon : public test::EmpresaPos {
protected:
    void SetUp() override
    {
        EmpresaPos::SetUp();
        // The fixture keeps its own pointer to the same fake, so a test can change the answers or
        // clear pedidos after this handover.
        cajon.pon_servicios(servicios);
        // Both values come back in the log row of a drawer opening: the description ends in "Caja:
        // 2" and the waiter is stored as 3, the number before the dash.
        cajon.CajaActual = 2;
        cajon.camarero = QStringLiteral("3 - LUIS");
        // Only ana holds the right C91. Tests switch UsuarioActual between her and luis to
        // exercise the check.
        carpeta.añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), {}, { QStringLiteral("C91") });
        carpeta.añade_usuario(QStringLiteral("luis"), QStringLiteral("Luis"));
        estado().UsuarioActual = QStringLiteral("ana");
        entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("EnlaceCashDrop"), maquina.path());
        dispositivos::prepara_carpeta_cashdro();
        // A clock that stands still makes the name of a request file predictable: 05:30:07 gives
        // the ending _053007.TXT.
        dispositivos::cashdro().reloj = [] { return QDateTime(QDate(2026, 12, 16), QTime(5, 30, 7)); };
    }
    void maquina_activa(const char* clave)
    {
        entorno.settingsStore().save(QStringLiteral("Opciones"), QString::fromLatin1(clave), QStringLiteral("Si"));
    }
    QStringList ficheros() const { return QDir(maquina.path()).entryList(QDir::Files, QDir::Name); }

    std::shared_ptr<ServiciosCajonFalsos> servicios = std::make_shared<ServiciosCajonFalsos>();
    CajonTpv cajon;
    QTemporaryDir maquina;
};

TEST_F(Cajon, PanelDelBotonCajon)
{
    EXPECT_EQ(cajon.btnCajon_Click(), PanelCajon::Motivos);
    entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashDro"), QStringLiteral("si"));
    EXPECT_EQ(cajon.btnCajon_Click(), PanelCajon::Motivos); // a switch is on only with "Si"
    maquina_activa("ActivarCashBIP");
    EXPECT_EQ(cajon.btnCajon_Click(), PanelCajon::Maquina);
    // BIP: change and pay-in do nothing, nor does "Gastos".
    cajon.CmdCKCambio_Click();
    cajon.CmdCKIngresos_Click();
    // ana holds the expenses right here, so the silence comes from the machine and not from a
    // refusal.
    cajon.btnTeclado_Click();
    EXPECT_EQ(servicios->pedidos, QStringList());
    EXPECT_EQ(ficheros(), QStringList());
}

TEST_F(Cajon, MotivoQuedaEnElRegistroYAbre)
{
    cajon.cmdMoCajon_Click(QStringLiteral("Arqueo"));
    EXPECT_EQ(servicios->pedidos, QStringList { "cajon" });
    auto c = base->openCursor(QStringLiteral("SELECT [Operacion], [Camarero], [Ticket], [Referencia], "
                                             "[Descripcion], [Cantidad] FROM [Logusuarios]"));
    // ASSERT rather than EXPECT, because the reads below need a row.
    ASSERT_FALSE(c->eof());
    EXPECT_EQ(c->value(0).toInt(), 6);
    EXPECT_EQ(c->value(1).toInt(), 3);
    EXPECT_EQ(c->value(2).toInt(), 0);
    // The reference is stored as one space, not as an empty text.
    EXPECT_EQ(c->value(3).toString(), QStringLiteral(" "));
    EXPECT_EQ(c->value(4).toString(), QStringLiteral("Arqueo Caja: 2"));
    EXPECT_EQ(c->value(5).toInt(), 0);
}

TEST_F(Cajon, GastosPorMaquinaYDerecho)
{
    // Without a machine: the expenses file, only with the right.
    cajon.btnTeclado_Click();
    EXPECT_EQ(servicios->pedidos, QStringList { "gastos" });
    estado().UsuarioActual = QStringLiteral("luis");
    // pedidos accumulates, so the earlier "gastos" has to go before an empty list can prove the
    // refusal.
    servicios->pedidos.clear();
    cajon.btnTeclado_Click();
    EXPECT_EQ(servicios->pedidos, QStringList());
    EXPECT_EQ(entorno.windows().messages(),
        QStringList { "El usuario actual luis no tiene acceso a esta opción." });

    // Through the CashDro: the right too, and the whole amount in cents.
    maquina_activa("ActivarCashDro");
    servicios->importe = QStringLiteral("500");
    servicios->concepto = QStringLiteral("Hielo");
    cajon.btnTeclado_Click();
    // luis is still the current user: even with an amount and a concept ready, no request is
    // written.
    EXPECT_EQ(ficheros(), QStringList());
    estado().UsuarioActual = QStringLiteral("ana");
    cajon.btnTeclado_Click();
    ASSERT_EQ(ficheros(), QStringList { "P161226350_053007.TXT" });
    QFile f(QDir(maquina.path()).filePath(ficheros()[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The amount is typed in whole units and written in cents: 500 x 100 = 50000, closed by CR LF.
    EXPECT_EQ(f.readAll(), QByteArray("50000\r\n"));
    EXPECT_EQ(dispositivos::cashdro().ConceptoPagoCashDro, QStringLiteral("Hielo"));
    EXPECT_TRUE(cajon.tmrDrop().activa());

    // A cancelled pad pays nothing.
    f.remove();
    // The previous request was deleted above, so an empty folder now proves that no new one was
    // written. The concept is still set; just the amount is missing.
    servicios->importe.reset();
    cajon.btnTeclado_Click();
    EXPECT_EQ(ficheros(), QStringList());
}

TEST_F(Cajon, IngresoCashDroYEsperaLimitada)
{
    maquina_activa("ActivarCashDro");
    cajon.CmdCKIngresos_Click();
    // No amount was prepared in the fake, yet a request appears: a pay-in does not depend on the
    // amount pad.
    ASSERT_EQ(ficheros().size(), 1);
    EXPECT_TRUE(cajon.tmrDrop().activa());
    // No reply: the screen stops waiting once the limit has passed, and says so.
    for (int i = 0; i < 501 && cajon.tmrDrop().activa(); ++i)
        cajon.tmrDrop().comprueba();
    // The loop drives the checks by hand instead of waiting for real time. Its bound of 501 calls
    // keeps the test from hanging if the wait never ends.
    EXPECT_FALSE(cajon.tmrDrop().activa());
    EXPECT_EQ(entorno.windows().messages(),
        QStringList { "El CashDro no ha respondido: se ha retirado la petición." });
    // Giving up also removes the request file, so the folder is empty again.
    EXPECT_EQ(ficheros(), QStringList());
}

} // namespace
