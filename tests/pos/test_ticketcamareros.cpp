// The ticket's waiter: the rights applied to the screen's buttons (and kept
// through bulk enabling), the status texts and the waiter button, the name
// echoed to the card reader, the picker and the card reader's codes.
#include "tests/pos/empresa_ticket.h"

#include "devices/puertoserie.h"
#include "tests/devices/parpty.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace vq;
using namespace vq::test;
using pos::TicketPantalla;

namespace {

class TicketCamareros : public EmpresaTicket {
protected:
    void SetUp() override
    {
        EmpresaTicket::SetUp();
        ticket.comCamareroItems = { QStringLiteral("10 - ANA"), QStringLiteral("11 - ") };
        ticket.MSComm2 = &lector;
        lector.abre();
    }
    PuertoSerieFalso lector;
};

QStringList desactivados(const TicketPantalla& t)
{
    QStringList r;
    for (const char* n : { "btnArtEliminar", "btnArtDescripcion", "btnArtPrecio", "CmdCKCambio", "btnEliminar",
             "btnPrimero", "btnAnterior", "btnSiguiente", "btnUltimo", "btnAbono", "btnPrecios", "btnAplazarTicket",
             "btnBarra" })
        if (!t.boton_habilitado(QString::fromUtf8(n)))
            r << QString::fromUtf8(n);
    return r;
}

} // namespace

TEST_F(TicketCamareros, DerechosDelCamareroSobreLosBotones)
{
    struct Caso {
        const char* nombre;
        QVariantMap derechos;
        QStringList desactivados;
        bool cantidad;
    };
    const QVariantMap todos { { "EliminarLinea", true }, { "CambiarDescripcion", true }, { "CambiarPrecio", true },
        { "BloqCajon", false }, { "CambiarCantidad", true }, { "EliminarTicket", true }, { "UsarNavegacion", true },
        { "Abono", true }, { "BlocTarifa", true }, { "BloquearAplazados", false } };
    const auto con = [&](QVariantMap cambios) {
        QVariantMap r = todos;
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            r[it.key()] = it.value();
        return r;
    };
    const Caso casos[] = {
        { "todos", todos, {}, true },
        { "nulos", {}, { "btnArtEliminar", "btnArtDescripcion", "btnArtPrecio", "btnEliminar", "btnPrimero", "btnAnterior",
                           "btnSiguiente", "btnUltimo", "btnAbono", "btnPrecios" }, false },
        { "linea y cajon", con({ { "EliminarLinea", false }, { "BloqCajon", true } }), { "btnArtEliminar", "CmdCKCambio" }, true },
        { "aplazados", con({ { "BloquearAplazados", true }, { "CambiarCantidad", false } }), { "btnAplazarTicket", "btnBarra" }, false },
        { "abono y navegacion", con({ { "Abono", false }, { "UsarNavegacion", false } }),
            { "btnPrimero", "btnAnterior", "btnSiguiente", "btnUltimo", "btnAbono" }, true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        base->execute(QStringLiteral("DELETE FROM [Camareros]"));
        QVariantMap fila_camarero = c.derechos;
        fila_camarero.insert(QStringLiteral("Codigo"), 10);
        fila_camarero.insert(QStringLiteral("Nombre"), QStringLiteral("ANA"));
        fila(QStringLiteral("Camareros"), fila_camarero);
        ticket.comCamarero = QStringLiteral("10 - ANA");
        ticket.comCamarero_Click();
        EXPECT_EQ(desactivados(ticket), c.desactivados);
        EXPECT_EQ(ticket.PermisoCambiarCantidad, c.cantidad);
        ticket.habilita_botones(true);
        EXPECT_EQ(desactivados(ticket), c.desactivados) << "bulk enabling keeps what a right disables";
    }

    // While a stored ticket loads, and for a waiter without a row, the rights
    // in force stay.
    ticket.CargandoTicket = true;
    base->execute(QStringLiteral("UPDATE [Camareros] SET [Abono] = True, [UsarNavegacion] = True"));
    ticket.comCamarero_Click();
    EXPECT_TRUE(desactivados(ticket).contains(QStringLiteral("btnAbono")));
    ticket.CargandoTicket = false;
    ticket.comCamarero = QStringLiteral("11 - ");
    ticket.comCamarero_Click();
    EXPECT_TRUE(desactivados(ticket).contains(QStringLiteral("btnAbono")));
    EXPECT_EQ(ticket.btnCamarero.Texto, u"11") << "no name: the code";
    // The status bar says whose rights still hold.
    EXPECT_EQ(ticket.PanelTicket[10], u"Camarero: 11 (permisos de 10)");
    EXPECT_EQ(ticket.etiImportes[20], u"Camarero: 11");
}

TEST_F(TicketCamareros, ElegirCamareroMarcaYAvisaAlLector)
{
    fila(QStringLiteral("Camareros"), { { "Codigo", 10 }, { "Nombre", "ANA" } });
    ticket.TicketNuevo = true;
    ticket.comCamarero = QStringLiteral("10 - ANA");
    ticket.comCamarero_Click();
    EXPECT_FALSE(ticket.TicketModificado);
    EXPECT_TRUE(lector.escrito.isEmpty()) << "without card mode nothing goes to the reader";
    EXPECT_EQ(ticket.btnCamarero.Texto, u"ANA");
    EXPECT_TRUE(ticket.btnCamarero.Imagen.isEmpty());

    entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("Tarjeta"), QStringLiteral("1"));
    ticket.TicketNuevo = false;
    ticket.comCamarero_Click();
    EXPECT_TRUE(ticket.TicketModificado);
    EXPECT_TRUE(ticket.btnTerminarHabilitado);
    EXPECT_EQ(lector.escrito, QByteArray("ANA\n\r"));

    // The face: the default picture on the waiter colour, the name beneath.
    const QImage cara = pos::dibuja_boton_camarero(ticket.btnCamarero, QSize(80, 80), QImage(), 150);
    EXPECT_EQ(cara.pixelColor(1, 1), QColor(207, 84, 50));
    int puntosTexto = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            puntosTexto += cara.pixelColor(x, y) != QColor(207, 84, 50);
    EXPECT_GT(puntosTexto, 0) << "the caption under the picture";
    const QImage saldo = pos::dibuja_boton_saldo(pos::BotonSaldo { true, QStringLiteral("12") }, QSize(80, 80), 50);
    EXPECT_EQ(saldo.pixelColor(1, 1), QColor(151, 101, 15));
}

TEST_F(TicketCamareros, IdentificarPorSelectorOTarjeta)
{
    fila(QStringLiteral("Camareros"), { { "Codigo", 10 }, { "Nombre", "ANA" }, { "rediff", "A1B2" } });
    fila(QStringLiteral("Camareros"), { { "Codigo", 1 }, { "Nombre", "OCULTO" }, { "rediff", "C3" } });
    const auto ultimo = [&] { return settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero")); };

    // Picker mode: the chosen waiter; cancelled over another waiter's
    // ticket, the one still identified on the till (whose rights hold), not
    // the ticket's waiter shown.
    ticket.comCamarero = QStringLiteral("11 - ");
    dialogos.camareros = { QStringLiteral("10"), std::nullopt };
    ticket.btnCamarero_Click();
    EXPECT_EQ(ticket.comCamarero, u"10 - ANA");
    EXPECT_EQ(ultimo(), u"10");
    ticket.comCamarero = QStringLiteral("11 - ");
    ticket.btnCamarero_Click();
    EXPECT_EQ(ticket.comCamarero, u"11 - ");
    EXPECT_EQ(ultimo(), u"10");

    // Card mode: the panel waits; the code may come in several reads.
    ticket.ModoTarjeta = true;
    dialogos.pedidos.clear();
    lector.respuestas = { QByteArray("x"), QByteArray("A1"), QByteArray("B2\n"), QByteArray("\r\n") };
    ticket.MSComm2_OnComm(); // the panel is hidden: dropped
    ticket.btnCamarero_Click();
    EXPECT_TRUE(ticket.frmredif.Visible);
    EXPECT_TRUE(dialogos.pedidos.isEmpty());
    ticket.MSComm2_OnComm();
    ticket.MSComm2_OnComm(); // a line feed alone does not end the code
    EXPECT_EQ(ticket.BufferTarjeta, u"A1B2\n");
    ticket.MSComm2_OnComm();
    EXPECT_EQ(ticket.comCamarero, u"10 - ANA");
    EXPECT_FALSE(ticket.frmredif.Visible);
    EXPECT_TRUE(ticket.BufferTarjeta.isEmpty());

    // An unknown card, then a waiter hidden from the list.
    ticket.comCamarero = QStringLiteral("11 - ");
    ticket.btnCamarero_Click();
    lector.respuestas = { QByteArray("ZZ\r"), QByteArray("C3\r") };
    ticket.MSComm2_OnComm();
    EXPECT_EQ(ticket.frmredif.lblMensaje, u"Tarjeta No Reconocida");
    EXPECT_TRUE(ticket.tmrMensaje);
    EXPECT_TRUE(ticket.frmredif.Visible);
    ticket.tmrMensaje_Timer();
    EXPECT_EQ(ticket.frmredif.lblMensaje, u"Pase la tarjeta");
    EXPECT_FALSE(ticket.tmrMensaje);
    ticket.MSComm2_OnComm();
    EXPECT_EQ(ticket.comCamarero, u"11 - ");
    EXPECT_FALSE(ticket.frmredif.Visible);

    // A reader that never ends its code cannot grow the buffer without bound.
    ticket.btnCamarero_Click();
    for (int i = 0; i < 100; ++i) {
        lector.respuestas = { QByteArray(50, 'Q') };
        ticket.MSComm2_OnComm();
    }
    EXPECT_LE(ticket.BufferTarjeta.size(), 256);

    // "Desactivar Tarjeta": the picker from then on.
    dialogos.camareros = { QStringLiteral("10") };
    ticket.CmdDesactivarTarjeta_Click();
    EXPECT_FALSE(ticket.ModoTarjeta);
    EXPECT_FALSE(ticket.frmredif.Visible);
    EXPECT_EQ(ticket.comCamarero, u"10 - ANA");
    ticket.btnCamarero_Click();
    EXPECT_EQ(dialogos.pedidos, (QStringList { "camarero", "camarero" }));
}

// The real reader: a pseudo-terminal pair stands for the reader's cable.
TEST_F(TicketCamareros, LectorRealEnUnPuertoSerie)
{
    ParPty par;
    if (!par.listo())
        GTEST_SKIP() << "socat is not available";
    fila(QStringLiteral("Camareros"), { { "Codigo", 10 }, { "Nombre", "ANA" }, { "rediff", "A1B2" } });
    entorno.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM4"), par.extremo_dispositivo());
    entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("rediff"), QStringLiteral("COM4"));
    entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("Tarjeta"), QStringLiteral("1"));
    std::unique_ptr<PuertoSerie> real = pos::abre_lector_tarjeta();
    ASSERT_TRUE(real);
    ticket.MSComm2 = real.get();
    ticket.ModoTarjeta = true;
    ticket.comCamarero = QStringLiteral("11 - ");
    ticket.btnCamarero_Click();

    const auto llega = [&](const QByteArray& datos) {
        par.escribe(datos);
        QElapsedTimer t;
        t.start();
        QByteArray antes = ticket.BufferTarjeta.toLatin1();
        while (t.elapsed() < 2000 && ticket.frmredif.Visible && ticket.BufferTarjeta.toLatin1() == antes) {
            QThread::msleep(20);
            QCoreApplication::processEvents();
            ticket.MSComm2_OnComm();
        }
    };
    llega("A1");
    EXPECT_EQ(ticket.BufferTarjeta, u"A1");
    llega("B2\r\n");
    EXPECT_EQ(ticket.comCamarero, u"10 - ANA");
    EXPECT_FALSE(ticket.frmredif.Visible);
    EXPECT_EQ(par.lee(), QByteArray("ANA\n\r")) << "the name echoed to the reader";
}

// A waiter's name is a record's text: at the reader its control characters
// arrive as blanks and a character the code page lacks as "?", so no name
// can send the reader (or a drawer behind it) a command.
TEST_F(TicketCamareros, ElNombreLlegaAlLectorSinCodigos)
{
    ParPty par;
    ASSERT_TRUE(par.listo());
    fila(QStringLiteral("Camareros"),
        { { "Codigo", 12 }, { "Nombre", QStringLiteral("PE\x1bp\x07") + QString::fromUtf8("ÑA €Ω") } });
    entorno.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM4"), par.extremo_dispositivo());
    entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("rediff"), QStringLiteral("COM4"));
    entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("Tarjeta"), QStringLiteral("1"));
    std::unique_ptr<PuertoSerie> real = pos::abre_lector_tarjeta();
    ASSERT_TRUE(real);
    ticket.MSComm2 = real.get();
    ticket.comCamareroItems << QStringLiteral("12 - PE");
    ticket.comCamarero = QStringLiteral("12 - PE");
    ticket.comCamarero_Click();
    EXPECT_EQ(par.lee(), QByteArray("PE p \xd1\x41 \x80?\n\r"));
}
