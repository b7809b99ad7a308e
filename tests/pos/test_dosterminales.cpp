// Two terminals on one company as a bar sets them up: each screen with a
// terminal number of its own, or none, and what it may hold then.
#include "tests/pos/empresa_registro.h"

#include "core/mantenimiento.h"
#include "platform/db/storage.h"
#include "platform/db/server.h"
#include "platform/settings.h"
#include "tests/support/pgtestdb.h"

using namespace vq;
using namespace vq::test;

namespace {

class DosTerminalesTicket : public TicketRegistro {
protected:
    void terminal_activo(const QString& valor)
    {
        entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), valor);
    }
    // A screen as the window opens it, its number read from the settings.
    std::unique_ptr<pos::TicketPantalla> pantalla_de_ajustes()
    {
        auto t = pantalla();
        t->TerminalActual = pos::terminal_activo_ajustes();
        t->Form_Load();
        return t;
    }
    QString marca(int numero) const { return cabecera(numero)["flag"].toString(); }
};

} // namespace

// A screen without a number, or with one that another running program holds
// on the same company, says so and takes no ticket: not a free one, not one
// held elsewhere. Once it has its own number it holds as any other.
TEST_F(DosTerminalesTicket, SinNumeroPropioNoRetieneNingunTicket)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 3 }, { "Descripcion", "Barra" } });
    fila(QStringLiteral("Terminales"), { { "idTerminales", 5 }, { "Descripcion", "Terraza" } });
    ticket_bd(100001, { { "Aplazado", true }, { "Mesa", 7 } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true }, { "flag", "5" } }, { lin("AGUA", 1, 1) });
    const QString ruta = estado().FicheroEmpresa;
    ASSERT_FALSE(ruta.isEmpty());

    struct Caso {
        const char* ajuste; // TerminalActivo
        bool otroPrograma; // another running program holds terminal 3
        const char* aviso; // part of what the screen tells when it opens
    };
    const Caso casos[] = {
        { "", false, "no tiene número de terminal" },
        { "0 - [Sin Seleccionar]", false, "no tiene número de terminal" },
        { "3 - Barra", true, "«3 - Barra» ya está en uso en otro puesto" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        terminal_activo(QString::fromUtf8(c.ajuste));
        std::unique_ptr<db::TerminalHold> otro;
        if (c.otroPrograma) {
            otro = db::holdTerminal(ruta, 3);
            ASSERT_TRUE(otro);
        }
        auto t = pantalla_de_ajustes();
        EXPECT_EQ(t->TerminalActual, u"0");
        EXPECT_TRUE(t->AvisoTerminal.contains(QString::fromUtf8(c.aviso))) << t->AvisoTerminal.toStdString();
        EXPECT_TRUE(t->AvisoTerminal.contains(QStringLiteral("Fichero > Terminales")));
        entorno.windows().clear();

        EXPECT_FALSE(t->abre_ticket_reservado(100001));
        EXPECT_EQ(textos(), QStringList { t->AvisoTerminal });
        EXPECT_EQ(marca(100001), u"0");
        EXPECT_NE(t->bdCampo[0], u"100001");
        entorno.windows().clear();
        // Held by another terminal: that one is named, as to any screen.
        EXPECT_FALSE(t->abre_ticket_reservado(100002));
        ASSERT_EQ(textos().size(), 1);
        EXPECT_TRUE(textos().first().contains(QStringLiteral("Terraza")));
        EXPECT_EQ(marca(100002), u"5");
        // A table typed on the keypad is refused the same way.
        entorno.windows().clear();
        t->etiNumero = QStringLiteral("7");
        t->mesa();
        EXPECT_EQ(textos(), QStringList { t->AvisoTerminal });
        EXPECT_EQ(marca(100001), u"0");
        if (otro) {
            // The other program ends: the number is this screen's at its
            // next hold, without opening the screen again.
            otro.reset();
            entorno.windows().clear();
            EXPECT_TRUE(t->abre_ticket_reservado(100001)) << textos().join(u'|').toStdString();
            EXPECT_EQ(t->TerminalActual, u"3");
            EXPECT_EQ(marca(100001), u"3");
            base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET flag = '0' WHERE Numero = 100001"));
        }
    }

    // With the number its own the screen tells nothing and holds.
    terminal_activo(QStringLiteral("3 - Barra"));
    auto t = pantalla_de_ajustes();
    EXPECT_EQ(t->TerminalActual, u"3");
    EXPECT_TRUE(t->AvisoTerminal.isEmpty());
    EXPECT_TRUE(t->abre_ticket_reservado(100001));
    EXPECT_EQ(marca(100001), u"3");
    // A second screen of the same program is the same terminal.
    EXPECT_TRUE(pantalla_de_ajustes()->AvisoTerminal.isEmpty());
    // Its number is not free for another program while it runs.
    EXPECT_FALSE(db::holdTerminal(ruta, 3));
    EXPECT_TRUE(db::holdTerminal(ruta, 4));
}

// A screen waiting for the number another program holds takes it only
// once the server says it is free: a server that cannot be asked frees
// nothing.
TEST_F(DosTerminalesTicket, UnNumeroEnEsperaNoSeTomaSinPoderPreguntar)
{
    if (!db::onServer())
        GTEST_SKIP() << "only with the company files on a server";
    fila(QStringLiteral("Terminales"), { { "idTerminales", 3 }, { "Descripcion", "Barra" } });
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 1, 1.1) });
    terminal_activo(QStringLiteral("3 - Barra"));
    auto otro = db::holdTerminal(estado().FicheroEmpresa, 3);
    ASSERT_TRUE(otro);
    auto t = pantalla_de_ajustes();
    ASSERT_EQ(t->TerminalActual, u"0");

    // Nobody answers where the holds are asked.
    const db::ServerSettings servidor = db::server();
    db::ServerSettings sinRespuesta = servidor;
    sinRespuesta.port = 1;
    db::setServer(sinRespuesta);
    entorno.windows().clear();
    EXPECT_FALSE(t->abre_ticket_reservado(100001));
    db::setServer(servidor);
    EXPECT_EQ(t->TerminalActual, u"0");
    EXPECT_EQ(textos(), QStringList { t->AvisoTerminal });
    EXPECT_EQ(marca(100001), u"0");

    // The other program ends and the server says so: the number is ours.
    otro.reset();
    entorno.windows().clear();
    EXPECT_TRUE(t->abre_ticket_reservado(100001)) << textos().join(u'|').toStdString();
    EXPECT_EQ(t->TerminalActual, u"3");
    EXPECT_EQ(marca(100001), u"3");
}

// Run by DosProgramasConUnNumero as the second program.
TEST(DosTerminalesHijo, AbreConElMismoNumero)
{
    const QString ruta = qEnvironmentVariable("VQ_TICKET_MISMO_NUMERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of DosProgramasConUnNumero";
    TestEnvironment env;
    abre_empresa_hijo(ruta);
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("3 - Barra"));
    pos::TicketPantalla t;
    t.CajaActual = 1;
    t.Form_Load();
    QTextStream out(stdout);
    out << "TERMINAL " << t.TerminalActual << Qt::endl;
    out << "AVISO " << (t.AvisoTerminal.contains(QStringLiteral("ya está en uso")) ? "si" : "no") << Qt::endl;
    out << "TOMA " << (t.abre_ticket_reservado(100001) ? "si" : "no") << Qt::endl;
    out << "FIN" << Qt::endl;
}

// Two programs started with one terminal number: the first holds it, the
// second says so and never holds the ticket the first one has.
TEST_F(DosTerminalesTicket, DosProgramasConUnNumero)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 3 }, { "Descripcion", "Barra" } });
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true } }, { lin("AGUA", 1, 1) });
    terminal_activo(QStringLiteral("3 - Barra"));
    auto t = pantalla_de_ajustes();
    ASSERT_EQ(t->TerminalActual, u"3");
    ASSERT_TRUE(t->abre_ticket_reservado(100002));
    // The ticket the child will try is free: only the number stops it.
    QProcess hijo;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("VQ_TICKET_MISMO_NUMERO"), estado().FicheroEmpresa);
    hijo.setProcessEnvironment(e);
    hijo.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=DosTerminalesHijo.AbreConElMismoNumero") });
    ASSERT_TRUE(hijo.waitForFinished(120000));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    ASSERT_TRUE(salida.contains(QStringLiteral("FIN"))) << salida.toStdString() << hijo.readAllStandardError().toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("TERMINAL 0"))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("AVISO si"))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("TOMA no"))) << salida.toStdString();
    EXPECT_EQ(marca(100001), u"0");
    EXPECT_EQ(marca(100002), u"3");
}

// A table another terminal holds is refused; the new ticket the screen shows
// then names the table it really goes to, and is parked there.
TEST_F(DosTerminalesTicket, TrasLaNegativaLaPantallaNombraSuMesa)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 5 }, { "Descripcion", "Terraza" } });
    fila(QStringLiteral("Mesas"), { { "Codigo", 1 }, { "Nombre", "BARRA" } });
    ticket_bd(100001, { { "Aplazado", true }, { "Mesa", 7 } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true }, { "Mesa", 8 }, { "flag", "5" } }, { lin("AGUA", 1, 1) });
    ajuste(QStringLiteral("NoMostrarMensajesAplazados"), QStringLiteral("Si"));
    auto t = pantalla();
    t->comMesaItems = { QStringLiteral("1 - BARRA"), QStringLiteral("7 - MESA 7"), QStringLiteral("8 - MESA 8") };
    t->nuevo_ticket(false);
    t->etiNumero = QStringLiteral("7");
    t->mesa();
    ASSERT_EQ(t->bdCampo[0], u"100001");
    EXPECT_EQ(t->PanelTicket[8], u"Mesa: 7");
    t->aplazar_ticket(false);
    // The new ticket after parking is not table 7's either.
    ASSERT_TRUE(t->TicketNuevo);
    EXPECT_EQ(t->PanelTicket[8], u"Mesa: 1");
    entorno.windows().clear();

    t->etiNumero = QStringLiteral("8");
    t->mesa();
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().first().contains(QStringLiteral("Terraza")));
    EXPECT_TRUE(t->TicketNuevo);
    EXPECT_EQ(t->comMesa, u"1 - BARRA");
    EXPECT_EQ(t->PanelTicket[8], u"Mesa: 1");
    EXPECT_EQ(t->etiImportes[20], u"Mesa: BARRA");
    const QString numero = t->bdCampo[0];
    pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("1"), QStringLiteral("1,10"));
    t->gridArticulos.Row = 1;
    t->TicketModificado = true;
    t->aplazar_ticket(false);
    EXPECT_EQ(cabecera(numero.toInt())["Mesa"].toInt(), 1);
    EXPECT_EQ(cabecera(100002)["flag"].toString(), u"5");
}

// The manager's release lists the holds and frees those listed; the table
// taken and charged on another terminal meanwhile is told, on the first
// terminal's next touch, as charged, not as changed.
TEST_F(DosTerminalesTicket, LiberarMesasConLaListaYElTicketCobradoEnOtro)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 3 }, { "Descripcion", "Barra" } });
    fila(QStringLiteral("Terminales"), { { "idTerminales", 5 }, { "Descripcion", "Terraza" } });
    ticket_bd(100001, { { "Aplazado", true }, { "Mesa", 7 } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true }, { "Mesa", 8 }, { "flag", "0" } }, { lin("AGUA", 1, 1) });
    auto t3 = pantalla(1, QStringLiteral("3"));
    auto t5 = pantalla(1, QStringLiteral("5"));
    ASSERT_TRUE(t3->abre_ticket_reservado(100001));
    ASSERT_EQ(marca(100001), u"3");

    const std::vector<MesaRetenida> lista = mesas_retenidas(*base);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].numero, 100001);
    EXPECT_EQ(lista[0].mesa, 7);
    EXPECT_EQ(lista[0].terminal, u"3 - Barra");
    EXPECT_TRUE(pregunta_liberar_mesas(lista).contains(QStringLiteral("Mesa 7 (ticket 100001): 3 - Barra")));
    // A hold taken after the list was read is not freed by it.
    ASSERT_TRUE(t5->abre_ticket_reservado(100002));
    EXPECT_EQ(libera_mesas_retenidas(*base, lista), 1);
    EXPECT_EQ(marca(100001), u"0");
    EXPECT_EQ(marca(100002), u"5");

    // The other terminal takes the freed table and charges it.
    ASSERT_TRUE(t5->abre_ticket_reservado(100001));
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = 0, [flag] = '0' WHERE [Numero] = 100001"));
    entorno.windows().clear();
    EXPECT_FALSE(t3->toma_ticket_para_cambio());
    EXPECT_EQ(textos(), QStringList { QStringLiteral("Tickets ya Cobrado no se puede modificar") });
    EXPECT_TRUE(t3->TicketNuevo);
    EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|1,1" });
}

// On a server the number is held by a connection of its own: a server that
// forgot it (restarted, that connection dropped) lets another program take
// the number; this screen then learns it before its next hold, says so and
// takes nothing until the other program lets it go.
TEST_F(DosTerminalesTicket, UnNumeroQueElServidorOlvidaSeVuelveATomarOSeCede)
{
    if (!db::onServer())
        GTEST_SKIP() << "only with the company files on a server";
    fila(QStringLiteral("Terminales"), { { "idTerminales", 3 }, { "Descripcion", "Barra" } });
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true } }, { lin("AGUA", 1, 1) });
    terminal_activo(QStringLiteral("3 - Barra"));
    auto t = pantalla_de_ajustes();
    ASSERT_EQ(t->TerminalActual, u"3");
    // Ended, and waited for until the server has let its session go; only
    // in this test's database, where the company's schema has its name (the
    // other tests running meanwhile have databases of their own, with the
    // same schema names and terminal numbers).
    const QString cierra = QStringLiteral(
        "SELECT pg_terminate_backend(pid, 10000) FROM pg_locks WHERE locktype = 'advisory' AND objid = 3 AND objsubid = 2 "
        "AND classid::integer = hashtext('%1/terminal') "
        "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")
                               .arg(db::schemaForFile(estado().FicheroEmpresa));
    // Forgotten, and nobody took it: taken again at the next hold.
    EXPECT_EQ(test::PgTestDatabase::exec(db::server().conninfo(), cierra), u"t");
    QThread::msleep(200);
    ASSERT_TRUE(t->abre_ticket_reservado(100001));
    EXPECT_EQ(marca(100001), u"3");
    EXPECT_FALSE(db::holdTerminal(estado().FicheroEmpresa, 3));

    // Forgotten, and another program took it meanwhile.
    EXPECT_EQ(test::PgTestDatabase::exec(db::server().conninfo(), cierra), u"t");
    QThread::msleep(200);
    auto otro = db::holdTerminal(estado().FicheroEmpresa, 3);
    ASSERT_TRUE(otro);
    entorno.windows().clear();
    EXPECT_FALSE(t->abre_ticket_reservado(100002));
    EXPECT_EQ(t->TerminalActual, u"0");
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().first().contains(QStringLiteral("ya está en uso"))) << textos().first().toStdString();
    EXPECT_EQ(marca(100002), u"0");

    // That program ends (or the server drops its dead session): the number
    // is taken back at the next hold.
    otro.reset();
    entorno.windows().clear();
    EXPECT_TRUE(t->abre_ticket_reservado(100002)) << textos().join(u'|').toStdString();
    EXPECT_EQ(t->TerminalActual, u"3");
    EXPECT_EQ(marca(100002), u"3");
    EXPECT_FALSE(db::holdTerminal(estado().FicheroEmpresa, 3));
}
