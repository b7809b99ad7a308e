// What a terminal saw of the kitchen's slips, on the real windows offscreen
// with the program started as it starts and the kitchen printer on a plain
// file: a slip printed whose lowered mark the file refused is stored by the
// terminal that printed it, without a question, before its next Cocina,
// charge or deletion of the line, or when it leaves the screen; a slip that
// another terminal printed without storing its mark is asked about, and a
// deletion of its line cancels no more than the kitchen surely has; a
// ticket left without lines still gets its question from Cocina.
#include "backoffice/frmvenquor.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/server.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/division/frmdividirticket.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/ticketpantalla.h"
#include "pos/ticket/ticketrejilla.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/tecleotpv.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/support/escriturarechazada.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class CocinaVista : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        tpv("TicketPuerto", QDir(puertos.path()).filePath(QStringLiteral("recibos.txt")));
        tpv("PuertoTicket2", QDir(puertos.path()).filePath(QStringLiteral("cocina.txt")));
        tpv("chkImprAnulaciones", QStringLiteral("Si"));
        tpv("NoEliminarLineas", QStringLiteral("No"));
        db::Database::open(estado().FicheroEmpresa)
            ->execute(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Barra B')"));
        terminal1 = env.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"));
        crea_ventana();
        w->show();
    }
    void TearDown() override
    {
        sin_anular(false);
        sin_marcas(false);
        TpvDelArranque::TearDown();
    }

    // The kitchen's port as the printer got it since the last look (CP1252).
    QString cocina()
    {
        const QString ruta = QDir(puertos.path()).filePath(QStringLiteral("cocina.txt"));
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString texto = fromWindows1252(f.readAll());
        f.close();
        QFile::remove(ruta);
        return texto;
    }
    // The hamburgers a printout orders ("   3  Hamburguesa") or cancels
    // ("2 - Hamburguesa").
    static int hamburguesas(const QString& papel, bool anuladas)
    {
        const QRegularExpression re(anuladas ? QStringLiteral("^\\s*(\\d+) - Hamburguesa")
                                             : QStringLiteral("^\\s*(\\d+)\\s+Hamburguesa"));
        int n = 0;
        for (const QString& l : papel.split(QStringLiteral("\r\n")))
            if (const QRegularExpressionMatch m = re.match(l); m.hasMatch())
                n += m.captured(1).toInt();
        return n;
    }
    std::string marcas(int32_t numero) const
    {
        return filas(QStringLiteral("SELECT [Articulo], [Cantidad], [Impreso2], [CantidadImpresa2] FROM "
                                    "[Lineas Tickets de Venta] WHERE [Numero] = ? ORDER BY [Linea]"),
            { numero })
            .join(QStringLiteral(", "))
            .toStdString();
    }
    QString registros() const { return filas(QStringLiteral("SELECT Count(*) FROM [Envios Cocina]")).join(u','); }
    // The file refusing the lowered marks of a slip, or the sent marks.
    static void sin_anular(bool rechaza)
    {
        test::rechaza_escritura(QStringLiteral("sin_anular"), QStringLiteral("UPDATE OF \"CantidadImpresa2\""),
            QStringLiteral("Lineas Tickets de Venta"), rechaza);
    }
    static void sin_marcas(bool rechaza)
    {
        test::rechaza_escritura(QStringLiteral("sin_marcas"), QStringLiteral("UPDATE OF \"Impreso2\""),
            QStringLiteral("Lineas Tickets de Venta"), rechaza);
    }
    void como_terminal(int n)
    {
        tpv("TerminalActivo", n == 2 ? QStringLiteral("2 - Barra B") : terminal1);
    }
    void sin_tickets()
    {
        for (const char* t : { "Lineas Tickets de Venta", "Cabecera Tickets de Venta", "Envios Cocina" })
            estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?, [EliminarLinea] = ?"), { true, true });
    }

    // Table 5 rung with three hamburgers (and a coffee, con_cafe) and sent;
    // then the hamburgers lowered to one and parked with the file refusing
    // the lowered mark: the slip of two printed and its mark left at three.
    // The window is left with the file still refusing it. The ticket's number.
    int32_t anulacion_sin_guardar(bool con_cafe)
    {
        int32_t numero = 0;
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 5);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            test::teclea_tpv(t, "3");
            test::pulsa_tpv(t, "btnArtCantidad");
            if (con_cafe)
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            numero = t->ticket().bdCampo[0].toInt();
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            ASSERT_EQ(hamburguesas(cocina(), false), 3) << mensajes().toStdString();
            test::mesa_tpv(t, 5);
            test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
            test::teclea_tpv(t, "1");
            test::pulsa_tpv(t, "btnArtCantidad");
            sin_anular(true);
            env.windows().clear();
            test::pulsa_tpv(t, "btnAplazarTicket");
            const QString caja = mensajes();
            EXPECT_TRUE(caja.contains(QStringLiteral("La anulación de 2 - Hamburguesa sí se imprimió en cocina")))
                << caja.toStdString();
            EXPECT_FALSE(caja.contains(QStringLiteral("se preguntará"))) << caja.toStdString();
        });
        EXPECT_EQ(hamburguesas(cocina(), true), 2);
        EXPECT_EQ(marcas(numero).substr(0, 11), "11|1|true|3");
        EXPECT_EQ(registros(), "1");
        return numero;
    }

    // "Cocina" on table 5's ticket, "¿Aplazar el ticket?" answered No and the
    // kitchen's question `respuesta`; the questions about the kitchen seen.
    QStringList cocina_mesa_5(pos::frmTicket1024So* t, MsgResult respuesta = MsgResult::Yes)
    {
        env.windows().clear();
        env.windows().onMessage = [&](const QString& texto) {
            if (texto.contains(QStringLiteral("¿Aplazar el ticket?")))
                env.windows().answerMessage(MsgResult::No);
            else if (texto.contains(QStringLiteral("No consta")))
                env.windows().answerMessage(respuesta);
        };
        t->boton_comando(QStringLiteral("btnImpresora2"))->click();
        env.windows().onMessage = nullptr;
        return env.windows().messages().filter(QStringLiteral("No consta"));
    }

    // The payment window given 50 in cash.
    static void en_efectivo(pos::frmTerminarTicketso* f)
    {
        for (const int d : { 5, 0 })
            f->btnNumero[d]->click();
        f->btnAceptar->click();
    }

    QString terminal1;
};

} // namespace

// The slip of two hamburgers printed on this terminal and its lowered mark
// refused by the file; then, with the file taking it again (or, where said,
// still refusing it), each road that comes next on this same terminal:
// Cocina, the charge after leaving the till and opening it again, leaving
// the screen, the line deleted (a coffee left). None asks whether the slip
// reached the kitchen, nothing is cancelled twice, and the deletion cancels
// the one hamburger the kitchen still has, not the three the file marked.
TEST_F(CocinaVista, LoQueEsteTerminalVioImprimirSeGuardaSinPreguntar)
{
    enum class Sigue { Cocina, CobrarOtraVez, Salir, Borrada, BorradaSinGuardar };
    const struct Caso {
        const char* nombre;
        Sigue sigue;
        int anuladas; // the hamburgers cancelled on the port afterwards
        const char* marcas; // the hamburgers' line afterwards (none: deleted)
    } casos[] = {
        { "Cocina", Sigue::Cocina, 0, "11|1|true|1" },
        { "Cobrar tras salir y volver", Sigue::CobrarOtraVez, 0, "11|1|true|1" },
        { "Salir", Sigue::Salir, 0, "11|1|true|1" },
        { "la línea borrada", Sigue::Borrada, 1, nullptr },
        { "la línea borrada con el fichero rechazándolo aún", Sigue::BorradaSinGuardar, 1, nullptr },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sin_tickets();
        const int32_t numero = anulacion_sin_guardar(c.sigue == Sigue::Borrada || c.sigue == Sigue::BorradaSinGuardar);
        ASSERT_NE(numero, 0);
        if (c.sigue != Sigue::BorradaSinGuardar)
            sin_anular(false);
        if (c.sigue == Sigue::Salir) {
            // The window the slip was printed on was left with the file
            // refusing it; the next one is left with the file taking it.
            abre_tpv([](pos::frmTicket1024So*) {});
        } else {
            abre_tpv([&](pos::frmTicket1024So* t) {
                pos::TicketPantalla& k = t->ticket();
                test::mesa_tpv(t, 5);
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
                env.windows().clear();
                switch (c.sigue) {
                case Sigue::Cocina:
                    EXPECT_TRUE(cocina_mesa_5(t).isEmpty()) << mensajes().toStdString();
                    break;
                case Sigue::CobrarOtraVez: {
                    env.windows().onMessage = [&](const QString& texto) {
                        if (texto.contains(QStringLiteral("No consta")))
                            env.windows().answerMessage(MsgResult::Yes);
                    };
                    test::EnCadaModal<pos::frmTerminarTicketso> cobro(en_efectivo);
                    test::pulsa_tpv(t, "btnTerminar");
                    env.windows().onMessage = nullptr;
                    EXPECT_EQ(cobro.veces, 1) << mensajes().toStdString();
                    EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado] FROM [Cabecera Tickets de Venta] WHERE "
                                                   "[Numero] = ?"),
                                  { numero }),
                        QStringList { "false" })
                        << mensajes().toStdString();
                    break;
                }
                case Sigue::Borrada:
                case Sigue::BorradaSinGuardar:
                    test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                    test::tecla_tpv(t, Qt::Key_F11);
                    test::pulsa_tpv(t, "btnAplazarTicket");
                    sin_anular(false);
                    test::mesa_tpv(t, 5);
                    EXPECT_TRUE(cocina_mesa_5(t).isEmpty()) << mensajes().toStdString();
                    break;
                case Sigue::Salir:
                    break;
                }
                EXPECT_FALSE(mensajes().contains(QStringLiteral("No consta"))) << mensajes().toStdString();
            });
        }
        const QString papel = cocina();
        EXPECT_EQ(hamburguesas(papel, true), c.anuladas) << papel.toStdString();
        EXPECT_EQ(hamburguesas(papel, false), 0) << papel.toStdString();
        if (c.marcas)
            EXPECT_EQ(marcas(numero), c.marcas) << mensajes().toStdString();
        else
            EXPECT_EQ(marcas(numero).find("11|"), std::string::npos) << marcas(numero);
        EXPECT_EQ(registros(), "0") << mensajes().toStdString();
    }
}

// The slip printed on terminal 2 ("2 - Barra B"), whose lowered mark the
// file refused and which was left so; on this terminal the hamburgers' line
// is deleted (a coffee left) and the ticket parked. The deletion's slip
// cancels the one hamburger the kitchen surely has; whether the kitchen got
// terminal 2's slip of two is asked at the next Cocina, naming terminal 2
// and the two hamburgers as no longer on the ticket: "Sí" prints that slip
// again, "No" prints nothing, and no record stays.
TEST_F(CocinaVista, LaLineaBorradaNoAnulaMasDeLoQueTieneLaCocina)
{
    const struct Caso {
        const char* nombre;
        MsgResult respuesta;
        int anuladas; // the hamburgers Cocina's answer cancels
    } casos[] = {
        { "Sí", MsgResult::Yes, 2 },
        { "No", MsgResult::No, 0 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sin_tickets();
        como_terminal(2);
        const int32_t numero = anulacion_sin_guardar(true);
        ASSERT_NE(numero, 0);
        sin_anular(false);
        como_terminal(1);
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 5);
            ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
            test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
            test::tecla_tpv(t, Qt::Key_F11);
            test::pulsa_tpv(t, "btnAplazarTicket");
            const QString borrada = cocina();
            EXPECT_EQ(hamburguesas(borrada, true), 1) << borrada.toStdString();
            EXPECT_EQ(registros(), "1");

            test::mesa_tpv(t, 5);
            const QStringList vistos = cocina_mesa_5(t, c.respuesta);
            ASSERT_EQ(vistos.size(), 1) << mensajes().toStdString();
            const std::string texto = vistos.first().toStdString();
            EXPECT_TRUE(vistos.first().contains(QStringLiteral("No consta si llegó a cocina la anulación"))) << texto;
            EXPECT_TRUE(vistos.first().contains(QStringLiteral("2 x Hamburguesa (ya no está en el ticket)"))) << texto;
            EXPECT_TRUE(vistos.first().contains(QStringLiteral("el terminal 2 - Barra B"))) << texto;
            const QString papel = cocina();
            EXPECT_EQ(hamburguesas(papel, true), c.anuladas) << papel.toStdString();
            EXPECT_EQ(hamburguesas(papel, false), 0) << papel.toStdString();
            EXPECT_EQ(registros(), "0");
            // Asked once.
            EXPECT_TRUE(cocina_mesa_5(t).isEmpty()) << mensajes().toStdString();
        });
        EXPECT_EQ(hamburguesas(cocina(), true), 0);
    }
}

// Table 5's only line, one hamburger, sent by terminal 2, whose printer took
// it while the file refused its marks, and left so (its table freed); or its
// three hamburgers lowered to one on terminal 2, the slip printed and its
// mark refused. On this terminal the line is deleted (F11), leaving the
// ticket without lines, and Cocina pressed: it does not refuse the empty
// ticket but stores it and asks about what the kitchen may have of the
// line, as no longer on the ticket. For the send, "No" (it is in the
// kitchen) prints its slip, "Sí" prints nothing; for the slip, the
// deletion cancels the hamburger the kitchen surely has and "Sí" prints
// terminal 2's slip again. No record stays.
TEST_F(CocinaVista, CocinaPreguntaPorLoDeUnTicketQueSeQuedaSinLineas)
{
    const struct Caso {
        const char* nombre;
        bool anulacion; // terminal 2's slip left unsettled, not its send
        MsgResult respuesta;
        int anuladas; // the hamburgers Cocina cancels
        const char* nombrada; // the line the question names
    } casos[] = {
        { "envío, No", false, MsgResult::No, 1, "1 x Hamburguesa (ya no está en el ticket)" },
        { "envío, Sí", false, MsgResult::Yes, 0, "1 x Hamburguesa (ya no está en el ticket)" },
        // The deletion's slip of the one the kitchen surely has, and the
        // slip of two printed again.
        { "anulación, Sí", true, MsgResult::Yes, 3, "2 x Hamburguesa (ya no está en el ticket)" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sin_tickets();
        como_terminal(2);
        int32_t numero = 0;
        if (c.anulacion) {
            numero = anulacion_sin_guardar(false);
            sin_anular(false);
        } else {
            abre_tpv([&](pos::frmTicket1024So* t) {
                test::mesa_tpv(t, 5);
                t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
                numero = t->ticket().bdCampo[0].toInt();
                sin_marcas(true);
                t->boton_comando(QStringLiteral("btnImpresora2"))->click();
                // Left without its marks stored.
                env.windows().onMessage = [&](const QString& texto) {
                    if (texto.contains(QStringLiteral("¿Salir sin guardarlo?")))
                        env.windows().answerMessage(MsgResult::Yes);
                };
            });
            env.windows().onMessage = nullptr;
            sin_marcas(false);
            EXPECT_EQ(hamburguesas(cocina(), false), 1);
            EXPECT_EQ(marcas(numero), "11|1|false|0");
        }
        ASSERT_NE(numero, 0);
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0'"));
        ASSERT_EQ(registros(), "1");
        como_terminal(1);
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 5);
            ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
            test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
            test::tecla_tpv(t, Qt::Key_F11);
            ASSERT_FALSE(t->ticket().hay_lineas_rejilla());
            const QStringList vistos = cocina_mesa_5(t, c.respuesta);
            EXPECT_FALSE(mensajes().contains(QStringLiteral("no se ha aplazado"))) << mensajes().toStdString();
            ASSERT_EQ(vistos.size(), 1) << mensajes().toStdString();
            EXPECT_TRUE(vistos.first().contains(QString::fromUtf8(c.nombrada))) << vistos.first().toStdString();
            const QString papel = cocina();
            EXPECT_EQ(hamburguesas(papel, true), c.anuladas) << papel.toStdString();
            EXPECT_EQ(hamburguesas(papel, false), 0) << papel.toStdString();
            EXPECT_EQ(marcas(numero), "");
            EXPECT_EQ(registros(), "0") << mensajes().toStdString();
        });
    }
}

// Table 5's hamburger sent from this terminal, its printer taking it while
// the file refused the sent marks; then, with the file taking them again,
// the ticket charged (Cobrar, F12, Ctrl+G) or split on the same screen: this
// terminal saw the order print, so nothing asks whether it reached the
// kitchen (nor refuses the split for it), nothing is printed again, and the
// marks are stored.
TEST_F(CocinaVista, LaComandaQueEsteTerminalVioSalirNoSePreguntaAlCobrar)
{
    enum class Via { Cobrar, F12, CtrlG, Dividir };
    const struct Caso {
        const char* nombre;
        Via via;
    } casos[] = { { "Cobrar", Via::Cobrar }, { "F12", Via::F12 }, { "Ctrl+G", Via::CtrlG }, { "Dividir", Via::Dividir } };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sin_tickets();
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 5);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            const int32_t numero = t->ticket().bdCampo[0].toInt();
            sin_marcas(true);
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            sin_marcas(false);
            ASSERT_EQ(hamburguesas(cocina(), false), 1) << mensajes().toStdString();
            ASSERT_EQ(registros(), "1");
            test::mesa_tpv(t, 5);
            ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
            env.windows().clear();
            env.windows().onMessage = [&](const QString& texto) {
                if (texto.contains(QStringLiteral("No consta")))
                    env.windows().answerMessage(MsgResult::Yes);
            };
            test::EnCadaModal<pos::frmTerminarTicketso> cobro(en_efectivo);
            int divididas = 0;
            test::EnCadaModal<pos::frmDividirTicket> divide([&divididas](pos::frmDividirTicket* d) {
                if (!d->division().origen.sin_lineas())
                    ++divididas;
                d->reject();
            });
            switch (c.via) {
            case Via::Cobrar:
                test::pulsa_tpv(t, "btnTerminar");
                break;
            case Via::F12:
                test::tecla_tpv(t, Qt::Key_F12);
                break;
            case Via::CtrlG:
                test::tecla_tpv(t, Qt::Key_G, Qt::ControlModifier);
                break;
            case Via::Dividir:
                QTest::mouseClick(t->control_otros(QStringLiteral("btnDividir")), Qt::LeftButton);
                break;
            }
            env.windows().onMessage = nullptr;
            EXPECT_FALSE(mensajes().contains(QStringLiteral("No consta"))) << mensajes().toStdString();
            EXPECT_FALSE(mensajes().contains(QStringLiteral("no se ha dividido"))) << mensajes().toStdString();
            EXPECT_EQ(c.via == Via::Dividir ? divididas : cobro.veces, c.via == Via::CtrlG ? 0 : 1)
                << mensajes().toStdString();
            EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                          { numero }),
                QStringList { c.via == Via::Dividir ? "true" : "false" })
                << mensajes().toStdString();
            EXPECT_EQ(hamburguesas(cocina(), false), 0) << mensajes().toStdString();
            EXPECT_EQ(marcas(numero).substr(0, 11), "11|1|true|1") << mensajes().toStdString();
        });
    }
}

// The file refusing the lowered marks of ticket numero's lines only (or
// taking them again): a trouble of that ticket, not of every other.
static void sin_anular_ticket(int32_t numero, bool rechaza)
{
    const auto base = db::Database::open(estado().FicheroEmpresa);
    db::Connection& c = base->connection();
    const QString nombre = QStringLiteral("sin_anular_ticket");
    if (c.dialect() == db::Dialect::Postgres) {
        const QString esquema = db::Connection::quote(db::schemaForFile(estado().FicheroEmpresa));
        if (!rechaza) {
            c.exec(QStringLiteral("DROP TRIGGER IF EXISTS %2 ON %1.\"Lineas Tickets de Venta\"").arg(esquema, nombre));
            return;
        }
        c.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1.%2() RETURNS trigger LANGUAGE plpgsql AS $$ "
                              "BEGIN RAISE EXCEPTION 'database or disk is full'; END $$")
                   .arg(esquema, nombre));
        c.exec(QStringLiteral("CREATE TRIGGER %2 BEFORE UPDATE OF \"CantidadImpresa2\" ON %1.\"Lineas Tickets de "
                              "Venta\" FOR EACH ROW WHEN (OLD.\"Numero\" = %3) EXECUTE FUNCTION %1.%2()")
                   .arg(esquema, nombre)
                   .arg(numero));
    } else if (rechaza) {
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF \"CantidadImpresa2\" ON \"Lineas Tickets de Venta\" "
                              "WHEN OLD.\"Numero\" = %2 BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                   .arg(nombre)
                   .arg(numero));
    } else {
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nombre));
    }
}

// The slip of two of table 5's hamburgers printed on this terminal, its
// lowered mark refused, and the file still refusing it for that ticket
// alone. Table 6 on the same terminal, charged or sent to the kitchen, goes
// on as any ticket: what this terminal has still to store of table 5 holds
// back table 5, not every ticket. Once the file takes it, table 5's Cocina
// stores it without a question.
// Another terminal ("2") holds the ticket, or none ("0").
static void lo_tiene(int32_t numero, const char* terminal)
{
    const auto base = db::Database::open(estado().FicheroEmpresa);
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = ? WHERE [Numero] = ?"),
        { QString::fromLatin1(terminal), numero });
}

TEST_F(CocinaVista, LoVistoDeOtroTicketNoDetieneEsteTicket)
{
    const struct Caso {
        const char* nombre;
        bool cobrar; // Cobrar on table 6, else Cocina
        // The file takes the write again before table 6's command, while
        // another terminal holds table 5: table 5 is not written from table
        // 6's screen (that terminal's save would put its own marks back over
        // these).
        bool libre_antes;
    } casos[] = { { "Cobrar", true, false }, { "Cocina", false, false }, { "Cobrar, el fichero ya libre", true, true },
        { "Cocina, el fichero ya libre", false, true } };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sin_tickets();
        const int32_t numero = anulacion_sin_guardar(false);
        ASSERT_NE(numero, 0);
        sin_anular(false);
        sin_anular_ticket(numero, !c.libre_antes);
        const std::string marcas_antes = marcas(numero);
        const QString registros_antes = registros();
        ASSERT_NE(registros_antes, "0");
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 6);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            env.windows().clear();
            if (c.libre_antes)
                lo_tiene(numero, "2");
            if (c.cobrar) {
                test::EnCadaModal<pos::frmTerminarTicketso> cobro(en_efectivo);
                test::pulsa_tpv(t, "btnTerminar");
                EXPECT_EQ(cobro.veces, 1) << mensajes().toStdString();
            } else {
                t->boton_comando(QStringLiteral("btnImpresora2"))->click();
                EXPECT_EQ(hamburguesas(cocina(), false), 1) << mensajes().toStdString();
            }
            EXPECT_FALSE(mensajes().contains(QStringLiteral("todavía no se ha podido guardar")))
                << mensajes().toStdString();
            EXPECT_EQ(marcas(numero), marcas_antes) << mensajes().toStdString();
            EXPECT_EQ(registros(), registros_antes) << mensajes().toStdString();
            lo_tiene(numero, "0");
            sin_anular_ticket(numero, false);
            test::mesa_tpv(t, 5);
            ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
            EXPECT_TRUE(cocina_mesa_5(t).isEmpty()) << mensajes().toStdString();
        });
        sin_anular_ticket(numero, false);
        const QString papel = cocina();
        EXPECT_EQ(hamburguesas(papel, true), 0) << papel.toStdString();
        EXPECT_EQ(marcas(numero), "11|1|true|1") << mensajes().toStdString();
        EXPECT_EQ(registros(), "0") << mensajes().toStdString();
    }
}
