// The kitchen order of a parked ticket on the real windows, offscreen, with
// the program started as it starts: the first start's settings and printers
// (each printer's format as the first start writes it), the receipt and
// kitchen printers on plain files. A table is rung up and parked, brought
// back from the map, and "Cocina" sends what the kitchen has not had; a
// second press sends nothing more, and a line added later goes alone.
#include "backoffice/frmvenquor.h"
#include "cashclosing/registro.h"
#include "core/actualizador.h"
#include "core/consultas.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "core/login.h"
#include "core/mdlglobal.h"
#include "editors/registro.h"
#include "masterfiles/registro.h"
#include "options/opcionesgenerales.h"
#include "options/registro.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/server.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/dialogos/frmbuscar.h"
#include "pos/division/frmdividirticket.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmrejillaticket.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/registro.h"
#include "pos/ticket/frminicioticket.h"
#include "pos/ticket/ticketpantalla.h"
#include "pos/ticket/ticketregistro.h"
#include "pos/ticket/ticketrejilla.h"
#include "printing/registro.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/cocinaterminales.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/backoffice/discolleno.h"
#include "tests/backoffice/tecleotpv.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/escriturarechazada.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/hijomatado.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vq;

namespace {

class ComandaCocina : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        // As the program starts: the first start finds the company files
        // and writes this terminal's first settings (its name, each
        // printer's format), then the switches the options window shows.
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        // The README's set-up: the receipt printer and the kitchen printer
        // printing straight to a port, here each a plain file.
        tpv("TicketPuerto", puerto(QStringLiteral("recibos.txt")));
        tpv("PuertoTicket2", puerto(QStringLiteral("cocina.txt")));
        crea_ventana();
        w->show();
    }

    QString puerto(const QString& fichero) const { return QDir(puertos.path()).filePath(fichero); }
    // What a port file holds, as the printer reads it (CP1252), and emptied.
    QString toma_puerto(const QString& fichero)
    {
        QFile f(puerto(fichero));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString texto = fromWindows1252(f.readAll());
        f.close();
        QFile::remove(puerto(fichero));
        return texto;
    }
    // The kitchen marks of the ticket's lines: article, quantity, sent, quantity sent.
    std::string marcas(int32_t numero) const
    {
        return filas(QStringLiteral("SELECT [Articulo], [Cantidad], [Impreso2], [CantidadImpresa2] FROM "
                                    "[Lineas Tickets de Venta] WHERE [Numero] = ? ORDER BY [Linea]"),
            { numero })
            .join(QStringLiteral(", "))
            .toStdString();
    }

    // This terminal is B ("2 - Barra B"), beside terminal 1.
    void como_terminal_b()
    {
        db::Database::open(estado().FicheroEmpresa)
            ->execute(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Barra B')"));
        tpv("TerminalActivo", QStringLiteral("2 - Barra B"));
    }
    // No ticket and no record of the kitchen's.
    static void sin_tickets()
    {
        for (const char* t : { "Lineas Tickets de Venta", "Cabecera Tickets de Venta", "Envios Cocina" })
            estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
    }

    // Table 3 touched on the room map.
    static void mesa_3_del_mapa(pos::TicketPantalla& k)
    {
        test::al_abrirse_modal<pos::frmComedor>(
            [](pos::frmComedor* m) { test::toca_mesa_del_mapa(m, QStringLiteral("Mesa 3")); });
        k.btnComedor_Click();
    }
};

} // namespace

TEST_F(ComandaCocina, AplazadoEnviaLoPendienteUnaSolaVez)
{
    const QString cocina_txt = QStringLiteral("cocina.txt");
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        const auto vuelve_a_la_mesa = [&k] { mesa_3_del_mapa(k); };
        QPushButton* cocina = t->boton_comando(QStringLiteral("btnImpresora2"));
        ASSERT_NE(cocina, nullptr);
        ASSERT_EQ(cocina->text(), QStringLiteral("Cocina"));

        // Table 3: a coffee (no kitchen), a sandwich and chips; parked on
        // the table and brought back from the map.
        vuelve_a_la_mesa();
        for (const char* articulo : { "5", "8", "9" })
            k.pulsar_articulo(QString::fromLatin1(articulo));
        const int32_t numero = k.bdCampo[0].toInt();
        ASSERT_GT(numero, 0);
        k.btnAplazarTicket_Click();
        vuelve_a_la_mesa();
        ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
        ASSERT_EQ(k.PanelTicket[4], QStringLiteral("Aplazado"));

        // A kitchen printer that cannot take the order (its port names a
        // folder that is not there): told, and nothing is marked as sent.
        tpv("PuertoTicket2", puerto(QStringLiteral("no-existe/cocina.txt")));
        env.windows().clear();
        cocina->click();
        EXPECT_TRUE(mensajes().contains(QStringLiteral("No se ha podido imprimir en la impresora 2")))
            << mensajes().toStdString();
        EXPECT_EQ(marcas(numero), "5|1|true|1, 8|1|false|0, 9|1|false|0");

        // Its port mended: "Cocina" on the parked ticket sends the two
        // dishes, the coffee stays at the bar, and both are marked sent.
        tpv("PuertoTicket2", puerto(cocina_txt));
        vuelve_a_la_mesa();
        ASSERT_EQ(k.bdCampo[0].toInt(), numero);
        env.windows().clear();
        cocina->click();
        EXPECT_FALSE(mensajes().contains(QStringLiteral("No se ha podido imprimir"))) << mensajes().toStdString();
        const QString comanda = toma_puerto(cocina_txt);
        const QString esperada = QStringLiteral("COMANDA\r\n"
                                                "Mesa:     Mesa 3\r\n"
                                                "Camarero: Ana\r\n"
                                                "Ticket:   %1                %2\r\n"
                                                "----------------------------------------\r\n"
                                                "   1  Bocadillo mixto\r\n"
                                                "   1  Ración de patatas\r\n"
                                                "----------------------------------------\r\n")
                                     .arg(numero);
        const QString hora = comanda.section(QStringLiteral("\r\n"), 3, 3).right(8);
        EXPECT_TRUE(comanda.startsWith(esperada.arg(hora))) << comanda.toStdString();
        EXPECT_FALSE(comanda.contains(QStringLiteral("Café"))) << comanda.toStdString();
        EXPECT_EQ(marcas(numero), "5|1|true|1, 8|1|true|1, 9|1|true|1");
        EXPECT_EQ(
            filas(QStringLiteral("SELECT [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero }),
            QStringList { "true" });

        // Pressed again on the ticket brought back: nothing more goes.
        vuelve_a_la_mesa();
        ASSERT_EQ(k.bdCampo[0].toInt(), numero);
        cocina->click();
        EXPECT_EQ(toma_puerto(cocina_txt).toStdString(), "");

        // A second sandwich added later (the screen adds it to its line)
        // goes alone, as one.
        vuelve_a_la_mesa();
        k.pulsar_articulo(QStringLiteral("8"));
        cocina->click();
        const QString segunda = toma_puerto(cocina_txt);
        EXPECT_TRUE(segunda.contains(QStringLiteral("\r\n   1  Bocadillo mixto\r\n"))) << segunda.toStdString();
        EXPECT_FALSE(segunda.contains(QStringLiteral("patatas"))) << segunda.toStdString();
        EXPECT_EQ(marcas(numero), "5|1|true|1, 8|2|true|2, 9|1|true|1");
        // The receipt printer had none of it.
        EXPECT_EQ(toma_puerto(QStringLiteral("recibos.txt")).toStdString(), "");
    });
}

// "Cocina" on a parked ticket reopened as it is stored, with the park it asks
// for declined: the order goes out and the screen shows its lines as sent, so
// the next park keeps them sent and the next "Cocina" sends nothing again,
// and a dish taken off the ticket then is cancelled in the kitchen when the
// ticket is parked without it.
TEST_F(ComandaCocina, LoEnviadoSeVeEnPantallaComoEnElFichero)
{
    tpv("chkImprAnulaciones", QStringLiteral("Si"));
    tpv("NoEliminarLineas", QStringLiteral("No"));
    for (const bool borra : { false, true }) {
        SCOPED_TRACE(borra ? "la línea borrada" : "aplazado de nuevo");
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        abre_tpv([&](pos::frmTicket1024So* t) {
            QPushButton* cocina = t->boton_comando(QStringLiteral("btnImpresora2"));
            ASSERT_NE(cocina, nullptr);
            pos::TicketPantalla& k = t->ticket();
            mesa_3_del_mapa(k);
            for (const char* articulo : { "5", "8" })
                k.pulsar_articulo(QString::fromLatin1(articulo));
            const int32_t numero = k.bdCampo[0].toInt();
            k.btnAplazarTicket_Click();
            mesa_3_del_mapa(k);
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();

            env.windows().clear();
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
            cocina->click();
            EXPECT_TRUE(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("Bocadillo mixto")));
            EXPECT_EQ(marcas(numero), "5|1|true|1, 8|1|true|1");
            EXPECT_EQ(k.gridArticulos.TextMatrix(2, pos::col_ticket::Impreso2), QStringLiteral("Si"));
            EXPECT_EQ(k.gridArticulos.TextMatrix(2, pos::col_ticket::CantidadImpresa2), QStringLiteral("1"));

            if (borra) {
                // Cancelled in the kitchen once the ticket is stored without it.
                k.eliminar_articulo(2);
                EXPECT_EQ(toma_puerto(QStringLiteral("cocina.txt")).toStdString(), "");
                k.btnAplazarTicket_Click();
                const QString anulada = toma_puerto(QStringLiteral("cocina.txt"));
                EXPECT_TRUE(anulada.contains(QStringLiteral("COMANDA ANULADA"))) << anulada.toStdString();
                EXPECT_TRUE(anulada.contains(QStringLiteral("Bocadillo mixto"))) << anulada.toStdString();
                return;
            }
            // Parked now: the marks stay, and nothing goes to the kitchen twice.
            env.windows().clear();
            k.btnAplazarTicket_Click();
            EXPECT_EQ(marcas(numero), "5|1|true|1, 8|1|true|1") << mensajes().toStdString();
            mesa_3_del_mapa(k);
            cocina->click();
            EXPECT_EQ(toma_puerto(QStringLiteral("cocina.txt")).toStdString(), "");
        });
    }
}

// A dish the kitchen had, taken off the ticket (deleted, or lowered from 2 to
// 1), and then the screen left or undone in each way: the cancelled-order
// slip goes to the kitchen exactly when the stored ticket loses the dish, so
// what is billed is what is cooked.
TEST_F(ComandaCocina, UnPlatoAnuladoEnCocinaNoVuelveALaCuenta)
{
    tpv("chkImprAnulaciones", QStringLiteral("Si"));
    tpv("NoEliminarLineas", QStringLiteral("No"));
    enum class Quita { Borra, Baja };
    enum class Sale { Cancelar, CtrlC, Aplazar, SalirAplazando, GuardadoFallido };
    struct Caso {
        const char* nombre;
        Quita quita;
        Sale sale;
        bool anulada; // the slip went out and the stored ticket lost the dish
    };
    const Caso casos[] = {
        { "borrado y Cancelar", Quita::Borra, Sale::Cancelar, false },
        { "borrado y Ctrl+C", Quita::Borra, Sale::CtrlC, false },
        { "borrado y Aplazar", Quita::Borra, Sale::Aplazar, true },
        { "borrado y Salir aplazando", Quita::Borra, Sale::SalirAplazando, true },
        { "borrado, guardado fallido y Cancelar", Quita::Borra, Sale::GuardadoFallido, false },
        { "bajado y Cancelar", Quita::Baja, Sale::Cancelar, false },
        { "bajado y Aplazar", Quita::Baja, Sale::Aplazar, true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        tpv("chkAplazarAlSalir", c.sale == Sale::SalirAplazando ? QStringLiteral("Si") : QStringLiteral("No"));
        int32_t numero = 0;
        abre_tpv([&](pos::frmTicket1024So* t) {
            QPushButton* cocina = t->boton_comando(QStringLiteral("btnImpresora2"));
            ASSERT_NE(cocina, nullptr);
            pos::TicketPantalla& k = t->ticket();
            // Table 3: chips and two sandwiches (one when it is deleted),
            // parked, brought back, sent to the kitchen and brought back.
            mesa_3_del_mapa(k);
            k.pulsar_articulo(QStringLiteral("9"));
            k.pulsar_articulo(QStringLiteral("8"));
            if (c.quita == Quita::Baja)
                k.pulsar_articulo(QStringLiteral("8"));
            numero = k.bdCampo[0].toInt();
            k.btnAplazarTicket_Click();
            mesa_3_del_mapa(k);
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            cocina->click();
            ASSERT_TRUE(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("Bocadillo mixto")));
            ASSERT_EQ(marcas(numero), c.quita == Quita::Baja ? "9|1|true|1, 8|2|true|2" : "9|1|true|1, 8|1|true|1");

            mesa_3_del_mapa(k);
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            if (c.quita == Quita::Borra) {
                k.eliminar_articulo(2);
            } else {
                k.comCamarero_Click(); // the waiter's rights
                k.gridArticulos.Row = 2;
                k.etiNumero = QStringLiteral("1");
                k.btnArtCantidad_Click();
                ASSERT_EQ(k.gridArticulos.TextMatrix(2, pos::col_ticket::Cantidad), QStringLiteral("1"))
                    << mensajes().toStdString();
            }
            env.windows().clear();
            switch (c.sale) {
            case Sale::Cancelar: {
                QWidget* b = t->control_otros(QStringLiteral("btnCancelar"));
                ASSERT_NE(b, nullptr);
                QTest::mouseClick(b, Qt::LeftButton);
                break;
            }
            case Sale::CtrlC:
                QTest::keyClick(t->gridArticulos(), Qt::Key_C, Qt::ControlModifier);
                break;
            case Sale::Aplazar:
                k.btnAplazarTicket_Click();
                break;
            case Sale::SalirAplazando:
                break; // the screen's own exit parks it
            case Sale::GuardadoFallido: {
                // Another terminal changes the ticket meanwhile: the park
                // is refused, and the screen then cancelled.
                estado().BaseDatosEmpresa->execute(
                    QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Precio] = [Precio] + 1 "
                                   "WHERE [Numero] = ? AND [Articulo] = '9'"),
                    { numero });
                k.btnAplazarTicket_Click();
                EXPECT_EQ(marcas(numero), "9|1|true|1, 8|1|true|1") << mensajes().toStdString();
                EXPECT_FALSE(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("ANULADA")));
                QWidget* b = t->control_otros(QStringLiteral("btnCancelar"));
                ASSERT_NE(b, nullptr);
                QTest::mouseClick(b, Qt::LeftButton);
                break;
            }
            }
        });
        const QString cocina = toma_puerto(QStringLiteral("cocina.txt"));
        const std::string guardado = marcas(numero);
        if (c.anulada) {
            EXPECT_TRUE(cocina.contains(QStringLiteral("COMANDA ANULADA"))) << cocina.toStdString();
            EXPECT_TRUE(cocina.contains(QStringLiteral("1 - Bocadillo mixto"))) << cocina.toStdString();
            // The stored ticket lost the sandwich cancelled, and what it
            // holds as sent is what the kitchen still has.
            EXPECT_EQ(guardado, c.quita == Quita::Baja ? "9|1|true|1, 8|1|true|1" : "9|1|true|1");
        } else {
            EXPECT_FALSE(cocina.contains(QStringLiteral("ANULADA"))) << cocina.toStdString();
            EXPECT_EQ(guardado, c.quita == Quita::Baja ? "9|1|true|1, 8|2|true|2" : "9|1|true|1, 8|1|true|1");
        }
        // Sent again: the kitchen gets nothing more.
        abre_tpv([&](pos::frmTicket1024So* t) {
            mesa_3_del_mapa(t->ticket());
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
        });
        EXPECT_EQ(toma_puerto(QStringLiteral("cocina.txt")).toStdString(), "") << mensajes().toStdString();
    }
}

// The kitchen order the charge sends, its marks' write failing (a file that
// refuses the update): the order went out, so the till says so and not that
// it failed; the charged ticket then shown again and "Cocina" pressed, the
// marks are stored first and nothing goes to the kitchen twice.
TEST_F(ComandaCocina, LaComandaDelCobroQuedaEnviadaAunqueSusMarcasNoSeGuarden)
{
    // The refusing file is an SQLite trigger; on the server the marks' lost
    // write is the cut link's case (TpvTrasEnlace).
    if (db::onServer())
        GTEST_SKIP() << "un fichero que rechaza las marcas";
    tpv("chkImprimirComan", QStringLiteral("Si"));
    db::Database& base = *estado().BaseDatosEmpresa;
    int32_t numero = 0;
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        mesa_3_del_mapa(k);
        k.pulsar_articulo(QStringLiteral("8"));
        k.pulsar_articulo(QStringLiteral("9"));
        numero = k.bdCampo[0].toInt();
        base.connection().exec(QStringLiteral("CREATE TRIGGER sin_marcas BEFORE UPDATE OF Impreso2 ON \"Lineas Tickets de "
                                    "Venta\" BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        env.windows().clear();
        {
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) {
                c->btnNumero[2]->click();
                c->btnNumero[0]->click();
                c->btnAceptar->click();
            });
            t->boton_comando(QStringLiteral("btnTerminar"))->click();
        }
        const QString comanda = toma_puerto(QStringLiteral("cocina.txt"));
        EXPECT_TRUE(comanda.contains(QStringLiteral("Bocadillo mixto"))) << comanda.toStdString() << mensajes().toStdString();
        EXPECT_FALSE(mensajes().contains(QStringLiteral("No se ha podido imprimir"))) << mensajes().toStdString();
        EXPECT_TRUE(mensajes().contains(QStringLiteral("La comanda sí se imprimió"))) << mensajes().toStdString();
        EXPECT_EQ(marcas(numero), "8|1|false|0, 9|1|false|0");

        // The file takes the marks again; the charged ticket shown again.
        base.connection().exec(QStringLiteral("DROP TRIGGER sin_marcas"));
        k.mueve_ultimo_ticket();
        ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
        env.windows().clear();
        t->boton_comando(QStringLiteral("btnImpresora2"))->click();
        EXPECT_EQ(toma_puerto(QStringLiteral("cocina.txt")).toStdString(), "") << mensajes().toStdString();
        EXPECT_TRUE(mensajes().contains(QStringLiteral("no le queda nada por enviar a cocina")))
            << mensajes().toStdString();
        EXPECT_EQ(marcas(numero), "8|1|true|1, 9|1|true|1") << mensajes().toStdString();
    });
}

// The file refusing a write (a full disk), on the folder and on the server
// alike: a trigger named nombre on that event of the table.
namespace {
void escritura_rechazada(const QString& nombre, const QString& suceso, const QString& tabla, bool rechaza)
{
    test::rechaza_escritura(nombre, suceso, tabla, rechaza);
}
// The kitchen marks refused.
void marcas_rechazadas(bool rechaza)
{
    escritura_rechazada(QStringLiteral("sin_marcas"), QStringLiteral("UPDATE OF \"Impreso2\""),
        QStringLiteral("Lineas Tickets de Venta"), rechaza);
}
} // namespace

// Table 3 rung and sent by "Cocina" (which parks it on the way), the file
// refusing the marks: the order went out, and until the file has its marks
// the ticket stays this terminal's (flag 1), so another terminal that opens
// or sends it is refused, whichever way this screen leaves it. Salir asks
// while the file still refuses them; once it takes them, Salir stores them
// and leaves without asking, and the ticket is free again with its lines
// sent: the other terminal's "Cocina" sends nothing.
TEST_F(ComandaCocina, LasMarcasQueNoSeGuardanRetienenElTicketHastaGuardarse)
{
    enum class Deja { Nada, OtraMesa, Nuevo, Flechas, Cancelar };
    const struct Caso {
        const char* nombre;
        Deja deja;
    } casos[] = {
        { "sigue en la mesa", Deja::Nada },
        { "otra mesa del mapa", Deja::OtraMesa },
        { "Nuevo Ticket", Deja::Nuevo },
        { "las flechas", Deja::Flechas },
        { "Cancelar", Deja::Cancelar },
    };
    db::Database& base = *estado().BaseDatosEmpresa;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        base.execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        base.execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        int32_t numero = 0;
        const auto flag = [&] {
            return filas(QStringLiteral("SELECT [flag] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero })
                .join(QStringLiteral(","))
                .toStdString();
        };
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            mesa_3_del_mapa(k);
            k.pulsar_articulo(QStringLiteral("8"));
            k.pulsar_articulo(QStringLiteral("9"));
            numero = k.bdCampo[0].toInt();
            marcas_rechazadas(true);
            env.windows().clear();
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            const QString comanda = toma_puerto(QStringLiteral("cocina.txt"));
            ASSERT_TRUE(comanda.contains(QStringLiteral("Bocadillo mixto"))) << mensajes().toStdString();
            ASSERT_TRUE(mensajes().contains(QStringLiteral("La comanda sí se imprimió"))) << mensajes().toStdString();
            ASSERT_EQ(marcas(numero), "8|1|false|0, 9|1|false|0");
            // The box says where the sent lines are kept as the screen then is.
            const bool enPantalla = k.bdCampo[0].toInt() == numero;
            EXPECT_EQ(mensajes().contains(QStringLiteral("quedan en pantalla como enviadas")), enPantalla)
                << mensajes().toStdString();
            if (!enPantalla)
                EXPECT_TRUE(mensajes().contains(QStringLiteral("ya no está en pantalla"))) << mensajes().toStdString();

            switch (c.deja) {
            case Deja::Nada:
                break;
            case Deja::OtraMesa:
                test::al_abrirse_modal<pos::frmComedor>(
                    [](pos::frmComedor* m) { test::toca_mesa_del_mapa(m, QStringLiteral("Mesa 4")); });
                k.btnComedor_Click();
                break;
            case Deja::Nuevo:
                t->boton_comando(QStringLiteral("btnNuevo"))->click();
                break;
            case Deja::Flechas:
                k.mueve_ticket_siguiente();
                break;
            case Deja::Cancelar:
                QTest::mouseClick(t->control_otros(QStringLiteral("btnCancelar")), Qt::LeftButton);
                break;
            }
            // Another terminal's open or send takes the ticket by this very
            // write: refused, terminal 1 holds it.
            EXPECT_EQ(flag(), "1") << mensajes().toStdString();
            EXPECT_EQ(pos::marca_terminal_ticket(base, numero, QStringLiteral("2"), true), QStringLiteral("1"));

            // Salir while the file still refuses the marks: asked, and "No" stays.
            env.windows().clear();
            env.windows().answerMessage(MsgResult::No);
            t->boton_comando(QStringLiteral("btnSalir"))->click();
            EXPECT_TRUE(mensajes().contains(QStringLiteral("ya salió a cocina"))) << mensajes().toStdString();
            ASSERT_TRUE(t->isVisible());

            // The file takes them again: Salir stores them without a word.
            marcas_rechazadas(false);
            env.windows().clear();
        });
        EXPECT_FALSE(mensajes().contains(QStringLiteral("¿Salir sin guardarlo?"))) << mensajes().toStdString();
        EXPECT_EQ(marcas(numero), "8|1|true|1, 9|1|true|1") << mensajes().toStdString();
        EXPECT_EQ(flag(), "0");
        // The other terminal's "Cocina": nothing goes twice.
        abre_tpv([&](pos::frmTicket1024So* t) {
            mesa_3_del_mapa(t->ticket());
            ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
        });
        EXPECT_EQ(toma_puerto(QStringLiteral("cocina.txt")).toStdString(), "") << mensajes().toStdString();
    }
}

// Table 3 sent by "Cocina" (which parks it, so it is free) to a kitchen
// printer that does not take it; another terminal then opens the ticket, and
// this screen shows it again by the arrows: "Cocina" here says where the
// ticket is in use and sends nothing, the other terminal's to send.
TEST_F(ComandaCocina, UnTicketQueTieneOtroTerminalNoSeEnviaDesdeAqui)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        QPushButton* cocina = t->boton_comando(QStringLiteral("btnImpresora2"));
        mesa_3_del_mapa(k);
        k.pulsar_articulo(QStringLiteral("8"));
        const int32_t numero = k.bdCampo[0].toInt();
        tpv("PuertoTicket2", puerto(QStringLiteral("no-existe/cocina.txt")));
        cocina->click();
        ASSERT_TRUE(mensajes().contains(QStringLiteral("No se ha podido imprimir en la impresora 2")))
            << mensajes().toStdString();
        tpv("PuertoTicket2", puerto(QStringLiteral("cocina.txt")));
        db::Database& base = *estado().BaseDatosEmpresa;
        ASSERT_EQ(pos::marca_terminal_ticket(base, numero, QStringLiteral("2"), true), QStringLiteral("2"));
        // Shown here again by the arrows, which hold nothing.
        k.mueve_ultimo_ticket();
        ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();

        env.windows().clear();
        cocina->click();
        EXPECT_TRUE(mensajes().contains(QStringLiteral("ya se encuentra en uso"))) << mensajes().toStdString();
        EXPECT_EQ(toma_puerto(QStringLiteral("cocina.txt")).toStdString(), "");
        EXPECT_EQ(marcas(numero), "8|1|false|0");
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0'"));
    });
}

// A line of three sandwiches of which the kitchen had two, deleted: the
// kitchen is told to cancel the two it had, once the ticket is stored
// without it.
TEST_F(ComandaCocina, EliminarUnaLineaAnulaSoloLoQueLaCocinaTenia)
{
    tpv("chkImprAnulaciones", QStringLiteral("Si"));
    tpv("NoEliminarLineas", QStringLiteral("No"));
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        QPushButton* cocina = t->boton_comando(QStringLiteral("btnImpresora2"));
        mesa_3_del_mapa(k);
        k.pulsar_articulo(QStringLiteral("8"));
        k.pulsar_articulo(QStringLiteral("8"));
        k.pulsar_articulo(QStringLiteral("9"));
        const int32_t numero = k.bdCampo[0].toInt();
        cocina->click();
        ASSERT_TRUE(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("Bocadillo mixto")));
        mesa_3_del_mapa(k);
        ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
        k.pulsar_articulo(QStringLiteral("8"));
        ASSERT_EQ(k.gridArticulos.TextMatrix(1, pos::col_ticket::Referencia), QStringLiteral("8"));
        ASSERT_EQ(pos::TicketPantalla::valor_texto(k.gridArticulos.TextMatrix(1, pos::col_ticket::Cantidad)), 3.0);
        ASSERT_EQ(marcas(numero), "8|2|true|2, 9|1|true|1");
        k.eliminar_articulo(1);
        k.btnAplazarTicket_Click();
        const QString anulada = toma_puerto(QStringLiteral("cocina.txt"));
        EXPECT_TRUE(anulada.contains(QStringLiteral("COMANDA ANULADA"))) << anulada.toStdString();
        EXPECT_TRUE(anulada.contains(k.texto_cantidad(2) + QStringLiteral(" - Bocadillo mixto"))) << anulada.toStdString();
        EXPECT_FALSE(anulada.contains(k.texto_cantidad(3) + QStringLiteral(" - Bocadillo mixto"))) << anulada.toStdString();
    });
}

// A coffee and hamburgers rung on table 3, some of the hamburgers perhaps
// sent to the kitchen and more rung after, then the line lowered or deleted by each road a person
// has (the keypad and Cant., the quantity's cell, F9's box, Eliminar) and the
// ticket stored: the kitchen is told to cancel what it had beyond the new
// quantity and nothing more, nothing for units it never had, and what the
// file keeps as sent is what the kitchen still has.
TEST_F(ComandaCocina, UnaAnulacionNombraSoloLoQueLaCocinaTenia)
{
    tpv("chkImprAnulaciones", QStringLiteral("Si"));
    tpv("NoEliminarLineas", QStringLiteral("No"));
    tpv("NoPreguntarFinalizarTickets", QStringLiteral("Si"));
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?, [EliminarLinea] = ?"), { true, true });
    enum class Baja { Teclado, Celda, F9, Eliminar };
    struct Caso {
        const char* nombre;
        const char* rung; // the units rung first (typed, then Cant.)
        bool envia; // "Cocina" sends them, and the table is opened again
        const char* luego; // the quantity typed then, before lowering ("": none)
        Baja baja;
        const char* nueva; // the quantity it is lowered to
        int anuladas; // the units the slip cancels (0: no slip)
        bool cobra; // charged at the end, else parked
        const char* queda; // the hamburgers' line as stored: article, quantity, sent, quantity sent ("": none)
    };
    const Caso casos[] = {
        { "700 tecleadas por error y corregidas a 400 sin enviar", "700", false, "", Baja::Teclado, "400", 0, true,
            "11|400|false|0" },
        { "3 a 1 sin enviar", "3", false, "", Baja::Teclado, "1", 0, true, "11|1|false|0" },
        { "5 con 3 enviadas, a 1", "3", true, "5", Baja::Teclado, "1", 2, false, "11|1|true|1" },
        { "5 con 3 enviadas, a 4", "3", true, "5", Baja::Teclado, "4", 0, false, "11|4|true|3" },
        { "5 con 3 enviadas, a 1 en su celda", "3", true, "5", Baja::Celda, "1", 2, false, "11|1|true|1" },
        { "5 con 3 enviadas, a 1 en la caja de F9", "3", true, "5", Baja::F9, "1", 2, false, "11|1|true|1" },
        { "3 enviadas, a 1 en su celda", "3", true, "", Baja::Celda, "1", 2, false, "11|1|true|1" },
        { "5 con 3 enviadas, eliminada", "3", true, "5", Baja::Eliminar, "", 3, false, "" },
        { "sin enviar, eliminada", "3", false, "", Baja::Eliminar, "", 0, false, "" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        int32_t numero = 0;
        QString anulada;
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            test::mesa_tpv(t, 3);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            test::teclea_tpv(t, c.rung);
            test::pulsa_tpv(t, "btnArtCantidad");
            numero = k.bdCampo[0].toInt();
            if (c.envia) {
                t->boton_comando(QStringLiteral("btnImpresora2"))->click();
                ASSERT_TRUE(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("Hamburguesa")))
                    << mensajes().toStdString();
                test::mesa_tpv(t, 3);
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            }
            if (*c.luego) {
                test::teclea_tpv(t, c.luego);
                test::pulsa_tpv(t, "btnArtCantidad");
            }
            env.windows().clear();
            switch (c.baja) {
            case Baja::Teclado:
                test::teclea_tpv(t, c.nueva);
                test::pulsa_tpv(t, "btnArtCantidad");
                break;
            case Baja::Celda:
                test::celda_tpv(t, pos::col_ticket::Cantidad, 2);
                QTest::keyClicks(t->gridArticulos(), QString::fromLatin1(c.nueva));
                ASSERT_TRUE(t->gridArticulos()->txtEdit()->isVisible());
                QTest::keyClick(t->gridArticulos()->txtEdit(), Qt::Key_Return);
                QCoreApplication::processEvents();
                break;
            case Baja::F9:
                env.windows().answerInput(QString::fromLatin1(c.nueva));
                test::celda_tpv(t, pos::col_ticket::Descripcion, 2);
                test::tecla_tpv(t, Qt::Key_Left);
                test::tecla_tpv(t, Qt::Key_F9);
                break;
            case Baja::Eliminar:
                test::tecla_tpv(t, Qt::Key_F11);
                break;
            }
            if (c.baja != Baja::Eliminar)
                ASSERT_EQ(pos::TicketPantalla::valor_texto(k.gridArticulos.TextMatrix(2, pos::col_ticket::Cantidad)),
                    QString::fromLatin1(c.nueva).toDouble())
                    << mensajes().toStdString();
            // Nothing before the ticket is stored without them.
            EXPECT_FALSE(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("ANULADA")));
            if (c.cobra) {
                test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* f) {
                    for (const int d : { 9, 9, 9, 9 })
                        f->btnNumero[d]->click();
                    f->btnAceptar->click();
                });
                t->boton_comando(QStringLiteral("btnTerminar"))->click();
                EXPECT_EQ(cobro.veces, 1) << mensajes().toStdString();
            } else {
                test::pulsa_tpv(t, "btnAplazarTicket");
            }
            anulada = toma_puerto(QStringLiteral("cocina.txt"));
            if (c.anuladas == 0) {
                EXPECT_FALSE(anulada.contains(QStringLiteral("ANULADA"))) << anulada.toStdString();
                return;
            }
            EXPECT_EQ(anulada.count(QStringLiteral("COMANDA ANULADA")), 1) << anulada.toStdString();
            EXPECT_TRUE(anulada.contains(QStringLiteral("MESA: ")));
            const QString unidades
                = c.baja == Baja::Eliminar ? k.texto_cantidad(c.anuladas) : QString::number(c.anuladas);
            EXPECT_TRUE(anulada.contains(u'\n' + unidades + QStringLiteral(" - Hamburguesa"))) << anulada.toStdString();
        });
        // The coffee goes to no kitchen: marked sent when rung.
        const std::string queda = *c.queda ? std::string("5|1|true|1, ") + c.queda : "5|1|true|1";
        EXPECT_EQ(marcas(numero), queda) << mensajes().toStdString();
    }
}

// Three hamburgers sent to the kitchen, the line lowered to one and perhaps
// raised back to three by each road a person has (the keypad and Cant., the
// quantity's cell, F9's box), then "Cocina": with "Imprimir Anulaciones." off
// (as the first start leaves it) the kitchen is told nothing and keeps the
// three, so nothing more is ordered; on, it is told of the two and gets them
// again; on with the slip refused by the printer, it was told nothing and
// nothing more is ordered either. Every unit ordered and cancelled is
// counted, and what the file keeps as sent is what the kitchen has.
TEST_F(ComandaCocina, UnaLineaBajadaYSubidaPideSoloLoQueLaCocinaNoTiene)
{
    tpv("NoPreguntarFinalizarTickets", QStringLiteral("Si"));
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?, [EliminarLinea] = ?"), { true, true });
    enum class Via { Teclado, Celda, F9 };
    enum class Anulaciones { No, Si, Falla };
    struct Caso {
        const char* nombre;
        Via via;
        Anulaciones anulaciones;
        bool sube; // raised back to three after the lowering
        int pedidas; // the hamburgers ordered in all
        int anuladas; // the hamburgers cancelled in all
        const char* queda; // the line as stored: article, quantity, sent, quantity sent
    };
    const Caso casos[] = {
        { "sin anulaciones, teclado", Via::Teclado, Anulaciones::No, true, 3, 0, "11|3|true|3" },
        { "sin anulaciones, celda", Via::Celda, Anulaciones::No, true, 3, 0, "11|3|true|3" },
        { "sin anulaciones, F9", Via::F9, Anulaciones::No, true, 3, 0, "11|3|true|3" },
        { "sin anulaciones, bajada y dejada", Via::Celda, Anulaciones::No, false, 3, 0, "11|1|true|3" },
        { "con anulaciones, teclado", Via::Teclado, Anulaciones::Si, true, 5, 2, "11|3|true|3" },
        { "con anulaciones, celda", Via::Celda, Anulaciones::Si, true, 5, 2, "11|3|true|3" },
        { "con anulaciones, F9", Via::F9, Anulaciones::Si, true, 5, 2, "11|3|true|3" },
        { "con anulaciones, bajada y dejada", Via::Teclado, Anulaciones::Si, false, 3, 2, "11|1|true|1" },
        { "anulación que no se imprime, teclado", Via::Teclado, Anulaciones::Falla, true, 3, 0, "11|3|true|3" },
        { "anulación que no se imprime, celda", Via::Celda, Anulaciones::Falla, true, 3, 0, "11|3|true|3" },
        { "anulación que no se imprime, bajada y dejada", Via::F9, Anulaciones::Falla, false, 3, 0, "11|1|true|3" },
    };
    // The hamburgers a kitchen printout orders ("   3  Hamburguesa") and
    // cancels ("2 - Hamburguesa"), whatever the figure's decimals.
    const auto unidades = [](const QString& papel, bool anuladas) {
        static const QRegularExpression pedida(QStringLiteral("^\\s*(\\d+(?:,\\d+)?)\\s+Hamburguesa"));
        static const QRegularExpression anulada(QStringLiteral("^\\s*(\\d+(?:,\\d+)?) - Hamburguesa"));
        double n = 0;
        for (const QString& l : papel.split(QStringLiteral("\r\n"))) {
            const QRegularExpressionMatch m = (anuladas ? anulada : pedida).match(l);
            if (m.hasMatch())
                n += QString(m.captured(1)).replace(u',', u'.').toDouble();
        }
        return n;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        tpv("chkImprAnulaciones", c.anulaciones == Anulaciones::No ? QStringLiteral("No") : QStringLiteral("Si"));
        tpv("PuertoTicket2", puerto(QStringLiteral("cocina.txt")));
        int32_t numero = 0;
        QString papel;
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            QPushButton* cocina = t->boton_comando(QStringLiteral("btnImpresora2"));
            ASSERT_NE(cocina, nullptr);
            test::mesa_tpv(t, 3);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            test::teclea_tpv(t, "3");
            test::pulsa_tpv(t, "btnArtCantidad");
            numero = k.bdCampo[0].toInt();
            cocina->click();
            papel += toma_puerto(QStringLiteral("cocina.txt"));
            test::mesa_tpv(t, 3);
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            ASSERT_EQ(marcas(numero), "11|3|true|3");
            const auto pon = [&](const char* cantidad) {
                switch (c.via) {
                case Via::Teclado:
                    test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                    test::teclea_tpv(t, cantidad);
                    test::pulsa_tpv(t, "btnArtCantidad");
                    break;
                case Via::Celda:
                    test::celda_tpv(t, pos::col_ticket::Cantidad, 1);
                    QTest::keyClicks(t->gridArticulos(), QString::fromLatin1(cantidad));
                    ASSERT_TRUE(t->gridArticulos()->txtEdit()->isVisible());
                    QTest::keyClick(t->gridArticulos()->txtEdit(), Qt::Key_Return);
                    QCoreApplication::processEvents();
                    break;
                case Via::F9:
                    env.windows().answerInput(QString::fromLatin1(cantidad));
                    test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                    test::tecla_tpv(t, Qt::Key_Left);
                    test::tecla_tpv(t, Qt::Key_F9);
                    break;
                }
                ASSERT_EQ(pos::TicketPantalla::valor_texto(k.gridArticulos.TextMatrix(1, pos::col_ticket::Cantidad)),
                    QString::fromLatin1(cantidad).toDouble())
                    << mensajes().toStdString();
            };
            pon("1");
            if (c.sube)
                pon("3");
            if (c.anulaciones == Anulaciones::Falla)
                tpv("PuertoTicket2", puerto(QStringLiteral("no-existe/cocina.txt")));
            env.windows().clear();
            cocina->click();
            papel += toma_puerto(QStringLiteral("cocina.txt"));
            if (c.anulaciones == Anulaciones::Falla) {
                // The printer mended, the table's order sent again.
                tpv("PuertoTicket2", puerto(QStringLiteral("cocina.txt")));
                test::mesa_tpv(t, 3);
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
                cocina->click();
                papel += toma_puerto(QStringLiteral("cocina.txt"));
            }
        });
        EXPECT_EQ(unidades(papel, false), c.pedidas) << papel.toStdString();
        EXPECT_EQ(unidades(papel, true), c.anuladas) << papel.toStdString();
        EXPECT_EQ(marcas(numero), c.queda) << mensajes().toStdString();
    }
}

// A coffee and three hamburgers sent, the hamburgers lowered to one and the
// coffee above them deleted, then parked: what the file keeps as sent
// follows the hamburgers' line to its new place, lowered only when the
// slip went out.
TEST_F(ComandaCocina, LaLineaBajadaConservaLoEnviadoAunqueSeBorreOtraEncima)
{
    tpv("chkImprAnulaciones", QStringLiteral("Si"));
    tpv("NoEliminarLineas", QStringLiteral("No"));
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?, [EliminarLinea] = ?"), { true, true });
    for (const bool imprime : { true, false }) {
        SCOPED_TRACE(imprime ? "la anulación se imprime" : "la anulación no se imprime");
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        tpv("PuertoTicket2", puerto(QStringLiteral("cocina.txt")));
        int32_t numero = 0;
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            test::mesa_tpv(t, 3);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            test::teclea_tpv(t, "3");
            test::pulsa_tpv(t, "btnArtCantidad");
            numero = k.bdCampo[0].toInt();
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            ASSERT_TRUE(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("Hamburguesa")));
            test::mesa_tpv(t, 3);
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            test::celda_tpv(t, pos::col_ticket::Descripcion, 2);
            test::teclea_tpv(t, "1");
            test::pulsa_tpv(t, "btnArtCantidad");
            test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
            test::tecla_tpv(t, Qt::Key_F11);
            ASSERT_EQ(k.gridArticulos.TextMatrix(1, pos::col_ticket::Referencia), QStringLiteral("11"));
            if (!imprime)
                tpv("PuertoTicket2", puerto(QStringLiteral("no-existe/cocina.txt")));
            test::pulsa_tpv(t, "btnAplazarTicket");
        });
        const QString anulada = toma_puerto(QStringLiteral("cocina.txt"));
        EXPECT_EQ(anulada.contains(QStringLiteral("\n2 - Hamburguesa")), imprime) << anulada.toStdString();
        EXPECT_EQ(marcas(numero), imprime ? "11|1|true|1" : "11|1|true|3") << mensajes().toStdString();
    }
}

// A line of five hamburgers of which the kitchen had three, and two of them
// then taken to another ticket: by the split (to a new ticket of the table)
// or because the other ticket was brought into this one ("Incluir Ticket").
// Moving lines cancels nothing; the units sent go with the units moved, so
// a later cancellation on either ticket names what the kitchen had of its
// own units only.
TEST_F(ComandaCocina, LoQueSeMueveDeTicketLlevaLoEnviado)
{
    tpv("chkImprAnulaciones", QStringLiteral("Si"));
    tpv("NoEliminarLineas", QStringLiteral("No"));
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?, [EliminarLinea] = ?"), { true, true });
    // A coffee and five hamburgers on that table, three of them sent; parked.
    const auto cinco_con_tres_enviadas = [this](pos::frmTicket1024So* t, int mesa) {
        pos::TicketPantalla& k = t->ticket();
        test::mesa_tpv(t, mesa);
        t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
        t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
        test::teclea_tpv(t, "3");
        test::pulsa_tpv(t, "btnArtCantidad");
        const int32_t n = k.bdCampo[0].toInt();
        t->boton_comando(QStringLiteral("btnImpresora2"))->click();
        EXPECT_TRUE(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("Hamburguesa")));
        test::mesa_tpv(t, mesa);
        EXPECT_EQ(k.bdCampo[0].toInt(), n);
        test::teclea_tpv(t, "5");
        test::pulsa_tpv(t, "btnArtCantidad");
        test::pulsa_tpv(t, "btnAplazarTicket");
        return n;
    };
    abre_tpv([&](pos::frmTicket1024So* t) {
        SCOPED_TRACE("dividido");
        pos::TicketPantalla& k = t->ticket();
        const int32_t n = cinco_con_tres_enviadas(t, 3);
        test::mesa_tpv(t, 3);
        ASSERT_EQ(k.bdCampo[0].toInt(), n);
        test::EnCadaModal<pos::frmTerminarTicketso> sin_cobro([](pos::frmTerminarTicketso* f) { f->reject(); });
        test::EnCadaModal<pos::frmDividirTicket> divide([](pos::frmDividirTicket* d) {
            d->btnBajarLinea_Click();
            d->btnNumero_Click(2);
            d->btnTicket_Click(2);
            d->btnTerminar_Click();
        });
        QTest::mouseClick(t->control_otros(QStringLiteral("btnDividir")), Qt::LeftButton);
        ASSERT_EQ(divide.veces, 1) << mensajes().toStdString();
        EXPECT_FALSE(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("ANULADA")));
        EXPECT_EQ(marcas(n), "5|1|true|1, 11|3|true|1");
        const QStringList otro
            = filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Numero] <> ?"), { n });
        ASSERT_EQ(otro.size(), 1);
        EXPECT_EQ(marcas(otro.first().toInt()), "11|2|true|2");
        // The three left on the table, deleted: the kitchen had one of them.
        ASSERT_EQ(k.bdCampo[0].toInt(), n) << mensajes().toStdString();
        test::tecla_tpv(t, Qt::Key_F11);
        test::pulsa_tpv(t, "btnAplazarTicket");
        const QString anulada = toma_puerto(QStringLiteral("cocina.txt"));
        EXPECT_EQ(anulada.count(QStringLiteral("COMANDA ANULADA")), 1) << anulada.toStdString();
        EXPECT_TRUE(anulada.contains(u'\n' + k.texto_cantidad(1) + QStringLiteral(" - Hamburguesa")))
            << anulada.toStdString();
    });
    estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
    estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    abre_tpv([&](pos::frmTicket1024So* t) {
        SCOPED_TRACE("incluido");
        pos::TicketPantalla& k = t->ticket();
        const int32_t otro = cinco_con_tres_enviadas(t, 4);
        // Table 3's coffee, parked and opened again; table 4 brought in.
        test::mesa_tpv(t, 3);
        t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
        const int32_t n = k.bdCampo[0].toInt();
        test::pulsa_tpv(t, "btnAplazarTicket");
        test::mesa_tpv(t, 3);
        ASSERT_EQ(k.bdCampo[0].toInt(), n);
        test::EnCadaModal<pos::frmBuscar> elige(test::elige_numero_buscado(otro));
        QTest::mouseClick(t->control_otros(QStringLiteral("btnAñadir")), Qt::LeftButton);
        ASSERT_EQ(elige.veces, 1);
        ASSERT_EQ(k.bdCampo[0].toInt(), n) << mensajes().toStdString();
        EXPECT_EQ(marcas(n), "5|1|true|1, 11|5|true|3, 5|1|true|1");
        EXPECT_FALSE(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("ANULADA")));
        // The hamburgers brought in, lowered to one: the kitchen had three.
        test::celda_tpv(t, pos::col_ticket::Descripcion, 2);
        test::teclea_tpv(t, "1");
        test::pulsa_tpv(t, "btnArtCantidad");
        test::pulsa_tpv(t, "btnAplazarTicket");
        const QString anulada = toma_puerto(QStringLiteral("cocina.txt"));
        EXPECT_EQ(anulada.count(QStringLiteral("COMANDA ANULADA")), 1) << anulada.toStdString();
        EXPECT_TRUE(anulada.contains(QStringLiteral("\n2 - Hamburguesa"))) << anulada.toStdString();
        EXPECT_EQ(marcas(n), "5|1|true|1, 11|1|true|1, 5|1|true|1");
    });
}

// Table 3's coffee parked and reopened, a sandwich and chips rung, and the
// charge's save refused by a full file: the payment stays on screen and the
// file still holds the coffee alone. "Cocina" then sends nothing and says
// why, pointing to Cobrar: the dishes on screen are not on file yet. Once
// Cobrar stores the charge, the dishes go to the kitchen once.
TEST_F(ComandaCocina, ConElPagoEnPantallaCocinaEsperaAlCobro)
{
    tpv("NoPreguntarFinalizarTickets", QStringLiteral("Si"));
    tpv("NoAñadirTicketNuevo", QStringLiteral("Si"));
    const QString cocina_txt = QStringLiteral("cocina.txt");
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        QPushButton* cocina = t->boton_comando(QStringLiteral("btnImpresora2"));
        ASSERT_NE(cocina, nullptr);
        mesa_3_del_mapa(k);
        k.pulsar_articulo(QStringLiteral("5"));
        const int32_t numero = k.bdCampo[0].toInt();
        k.btnAplazarTicket_Click();
        mesa_3_del_mapa(k);
        ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
        k.pulsar_articulo(QStringLiteral("8"));
        k.pulsar_articulo(QStringLiteral("9"));
        const auto en_efectivo = [](pos::frmTerminarTicketso* c) {
            c->btnNumero[2]->click();
            c->btnNumero[0]->click();
            c->btnAceptar->click();
        };
        test::disco_lleno();
        {
            test::EnCadaModal<pos::frmTerminarTicketso> cobro(en_efectivo);
            env.windows().clear();
            t->boton_comando(QStringLiteral("btnTerminar"))->click();
            ASSERT_EQ(cobro.veces, 1);
        }
        test::disco_libre();
        ASSERT_TRUE(mensajes().contains(QStringLiteral("El pago queda en pantalla"))) << mensajes().toStdString();
        toma_puerto(cocina_txt);

        env.windows().clear();
        cocina->click();
        EXPECT_TRUE(mensajes().contains(QStringLiteral("pulse Cobrar"))) << mensajes().toStdString();
        EXPECT_EQ(toma_puerto(cocina_txt).toStdString(), "");
        EXPECT_EQ(marcas(numero), "5|1|true|1");
        EXPECT_EQ(k.PanelTicket[4], QStringLiteral("COBRANDO"));

        test::EnCadaModal<pos::frmTerminarTicketso> cobro(en_efectivo);
        t->boton_comando(QStringLiteral("btnTerminar"))->click();
        EXPECT_EQ(cobro.veces, 0) << "the payment was asked for again";
        env.windows().clear();
        cocina->click();
        const QString comanda = toma_puerto(cocina_txt);
        EXPECT_EQ(comanda.count(QStringLiteral("Bocadillo mixto")), 1) << comanda.toStdString() << mensajes().toStdString();
        EXPECT_EQ(comanda.count(QStringLiteral("patatas")), 1) << comanda.toStdString();
        EXPECT_EQ(marcas(numero), "5|1|true|1, 8|1|true|1, 9|1|true|1");
        EXPECT_EQ(
            filas(QStringLiteral("SELECT [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero }),
            QStringList { "false" });
    });
}

// ---------------------------------------------------------------- a terminal that stops after the kitchen printed

namespace {

const char* const kCarpetaTerminalA = "VQ_COCINA_CARPETA_A";
const char* const kPuertosTerminalA = "VQ_COCINA_PUERTOS_A";
// On the server: the port of the cuttable link terminal A reaches it through.
const char* const kEnlaceTerminalA = "VQ_COCINA_ENLACE_A";
// What the write of the sent marks names, where the link is cut.
const char* const kEscrituraMarcas = "\"Impreso2\" = $1";
// Set: terminal A stops before its kitchen printer took anything (the
// printer's port a FIFO nobody reads, waited for a minute), once its record
// of the send is on file.
const char* const kAntesDeImprimirTerminalA = "VQ_COCINA_ANTES_DE_IMPRIMIR_A";
// Set: a sandwich is rung on table 5 before the hamburger.
const char* const kDosLineasTerminalA = "VQ_COCINA_DOS_LINEAS_A";
// Set: table 5's hamburgers, sent before, are lowered to one (or, "borra",
// deleted) and parked instead, with "Imprimir Anulaciones." on.
const char* const kBajaTerminalA = "VQ_COCINA_BAJA_A";
// What the write of a slip's lowered mark names, where the link is cut.
const char* const kEscrituraAnulacion = "SET \"CantidadImpresa2\" = ";
// On the server, with kBajaTerminalA: "llega" or "pierde", A's own link is
// cut at the COMMIT that follows the save's, the slip's lowered mark's,
// after handing it to the server or before; "guardado", at the save's own
// COMMIT, after handing it to the server.
const char* const kCorteCommitTerminalA = "VQ_COCINA_CORTE_COMMIT_A";

// The mark terminal A prints once its kitchen printer took the order.
const QByteArray kComandaImpresa = "COMANDA IMPRESA";

} // namespace

// Terminal A, run as a child on the parent's company folder: the program
// started as it starts, table 5 with a hamburger and "Cocina". The parent
// makes the marks' write fail beforehand (on the server, the link this
// terminal goes through is cut at it; on the folder, the file refuses it),
// so they stay in this program's memory only, with the ticket held; then
// the child waits to be killed.
TEST(ComandaCocinaTerminalA, EnviaLaMesa5YSeApaga)
{
    const QString carpeta = qEnvironmentVariable(kCarpetaTerminalA);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only as the child of a test";
    test::TestEnvironment env;
    if (const int enlace = qEnvironmentVariableIntValue(kEnlaceTerminalA); enlace != 0) {
        db::ServerSettings s = db::server();
        s.port = enlace;
        db::setServer(s);
    }
    const QString corte = qEnvironmentVariable(kCorteCommitTerminalA);
    std::optional<test::EnlaceCortable> propio;
    if (!corte.isEmpty() && db::onServer()) {
        propio.emplace(db::server().port);
        db::ServerSettings s = db::server();
        s.port = propio->puerto();
        db::setServer(s);
    }
    const QString puertos = qEnvironmentVariable(kPuertosTerminalA);
    // This terminal's first start on the files the other one made.
    test::cocina::primer_arranque_en(env, carpeta, puertos);
    if (qEnvironmentVariableIsSet(kAntesDeImprimirTerminalA)) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(puertos).filePath(QStringLiteral("cocina.txt"))).constData(), 0644), 0);
        env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("EsperaPuertoImpresion"), QStringLiteral("60000"));
    }
    if (qEnvironmentVariableIsSet(kBajaTerminalA)) {
        env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("chkImprAnulaciones"), QStringLiteral("Si"));
        env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("NoEliminarLineas"), QStringLiteral("No"));
    }
    auto w = test::cocina::abre_empresa_en(carpeta);
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            test::elige_mesa_del_mapa(k, QStringLiteral("Mesa 5"));
            if (qEnvironmentVariableIsSet(kBajaTerminalA)) {
                if (propio)
                    k.dentro_de_grabacion = [&](db::Database&, int32_t) {
                        propio->arma(corte == u"pierde" ? test::EnlaceCortable::Commit::SePierde
                                                        : test::EnlaceCortable::Commit::Llega,
                            "COMMIT", corte == u"guardado" ? 0 : 1);
                    };
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                if (qEnvironmentVariable(kBajaTerminalA) == u"borra") {
                    // Stopped while the slip waits for the printer.
                    test::tecla_tpv(t, Qt::Key_F11);
                    QTextStream(stdout) << kComandaImpresa << Qt::endl;
                } else {
                    test::teclea_tpv(t, "1");
                    test::pulsa_tpv(t, "btnArtCantidad");
                }
                test::pulsa_tpv(t, "btnAplazarTicket");
                QTextStream(stdout) << kComandaImpresa << " " << env.windows().messages().join(u'|') << Qt::endl;
                for (;;)
                    QThread::sleep(1);
            }
            if (qEnvironmentVariableIsSet(kDosLineasTerminalA))
                k.pulsar_articulo(QStringLiteral("8"));
            k.pulsar_articulo(QStringLiteral("11"));
            // Stopping before the print: killed once the record is seen on
            // file, while the printer is still awaited.
            if (qEnvironmentVariableIsSet(kAntesDeImprimirTerminalA))
                QTextStream(stdout) << kComandaImpresa << Qt::endl;
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            QTextStream(stdout) << kComandaImpresa << " " << env.windows().messages().join(u'|') << Qt::endl;
            for (;;)
                QThread::sleep(1);
        },
        [&] { return env.windows().messages().join(u'|'); });
}

namespace vq::test::cocina {

// Terminal A (a child of this test) rings table 5 and presses "Cocina", and
// is killed: once its kitchen printer took the order and the marks' write
// was lost (the link cut at it, or the file refusing it), or, antes, once
// its record of the send is on file and before the printer took anything.
// On return, the company is open again on this terminal (B, "2 - Barra B")
// with table 5's ticket held by A and its lines unmarked; its number (0 when
// that did not come about). With sobre_lo_que_hay, table 5's parked ticket
// is A's to ring on.
int32_t terminal_a_se_apaga(test::TpvDelArranque& f, bool antes, bool dos_lineas, Baja modo, bool sobre_lo_que_hay)
{
    const bool baja = modo != Baja::No;
    const bool alCommit = modo == Baja::CommitLlega || modo == Baja::CommitSePierde || modo == Baja::GuardadoLlega;
    const bool borrada = modo == Baja::Borrada;
    antes = antes || borrada;
    const QTemporaryDir& puertos = f.puertos;
    const QString ruta = f.carpeta.ruta(test::kEmpresa01);
    if (!baja && !sobre_lo_que_hay)
        for (const char* t : { "Lineas Tickets de Venta", "Cabecera Tickets de Venta", "Envios Cocina" })
            estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
    std::optional<test::EnlaceCortable> enlace;
    if (db::onServer()) {
        enlace.emplace(db::server().port);
        if (!alCommit && !borrada)
            enlace->arma(test::EnlaceCortable::Commit::SePierde, baja ? kEscrituraAnulacion : kEscrituraMarcas);
        qputenv(kEnlaceTerminalA, QByteArray::number(enlace->puerto()));
    } else if (baja && !borrada) {
        escritura_rechazada(QStringLiteral("sin_anular"), QStringLiteral("UPDATE OF \"CantidadImpresa2\""),
            QStringLiteral("Lineas Tickets de Venta"), true);
    } else if (!baja) {
        marcas_rechazadas(true);
    }
    estado().BaseDatosEmpresa.reset();
    qputenv(kCarpetaTerminalA, f.carpeta.carpeta().toUtf8());
    qputenv(kPuertosTerminalA, puertos.path().toUtf8());
    if (antes)
        qputenv(kAntesDeImprimirTerminalA, "1");
    if (dos_lineas)
        qputenv(kDosLineasTerminalA, "1");
    if (baja)
        qputenv(kBajaTerminalA, borrada ? "borra" : "1");
    if (alCommit)
        qputenv(kCorteCommitTerminalA,
            modo == Baja::CommitLlega ? "llega" : modo == Baja::GuardadoLlega ? "guardado" : "pierde");
    const auto con_registro = [&] {
        try {
            return test::filas_consulta(*db::Database::open(ruta), QStringLiteral("SELECT Count(*) FROM [Envios Cocina]"))
                != QStringList { "0" };
        } catch (const std::exception&) {
            return false;
        }
    };
    // The ticket stored without the hamburgers' line.
    const auto sin_lineas = [&] {
        try {
            return test::filas_consulta(*db::Database::open(ruta),
                       QStringLiteral("SELECT Count(*) FROM [Lineas Tickets de Venta] WHERE [Articulo] = '11'"))
                == QStringList { "0" };
        } catch (const std::exception&) {
            return false;
        }
    };
    const auto matado = test::mata_hijo_en_marca(QStringLiteral("ComandaCocinaTerminalA.*"),
        QString::fromUtf8(kCarpetaTerminalA), f.carpeta.carpeta(), kComandaImpresa,
        borrada ? std::function<bool()>(sin_lineas)
                : antes ? std::function<bool()>(con_registro) : std::function<bool()>());
    for (const char* v : { kCarpetaTerminalA, kPuertosTerminalA, kEnlaceTerminalA, kAntesDeImprimirTerminalA,
             kDosLineasTerminalA, kBajaTerminalA, kCorteCommitTerminalA })
        qunsetenv(v);
    EXPECT_TRUE(matado);
    const int cortes = enlace ? enlace->cortes() : 0;
    enlace.reset();
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    if (!db::onServer() && baja && !borrada)
        escritura_rechazada(QStringLiteral("sin_anular"), QString(), QStringLiteral("Lineas Tickets de Venta"), false);
    else if (!db::onServer())
        marcas_rechazadas(false);
    if (antes)
        QFile::remove(QDir(puertos.path()).filePath(QStringLiteral("cocina.txt")));
    const QStringList tickets = test::filas_consulta(
        *estado().BaseDatosEmpresa, QStringLiteral("SELECT [Numero], [Mesa], [flag] FROM [Cabecera Tickets de Venta]"));
    const QString mesa = baja ? QStringLiteral("5|0") : QStringLiteral("5|1");
    EXPECT_EQ(tickets.size(), 1);
    EXPECT_EQ(tickets.value(0).section(u'|', 1), mesa);
    const int esperados = antes || alCommit ? 0 : 1;
    if (db::onServer())
        EXPECT_EQ(cortes, esperados);
    if (!matado || tickets.size() != 1 || tickets.value(0).section(u'|', 1) != mesa
        || (db::onServer() && cortes != esperados))
        return 0;
    return tickets.value(0).section(u'|', 0, 0).toInt();
}

// "Dividir" on the ticket on screen, its first line's unit to a second
// ticket and the charge of it put off: how many times the split's window
// opened.
int divide_primera_linea(pos::frmTicket1024So* t)
{
    test::EnCadaModal<pos::frmTerminarTicketso> sin_cobro([](pos::frmTerminarTicketso* f) { f->reject(); });
    int repartidas = 0;
    test::EnCadaModal<pos::frmDividirTicket> divide([&repartidas](pos::frmDividirTicket* d) {
        // A window that refused to open closes by itself.
        if (d->division().origen.sin_lineas())
            return;
        ++repartidas;
        d->btnBajarLinea_Click();
        d->btnTicket_Click(2);
        d->btnTerminar_Click();
        if (d->isVisible())
            d->reject();
    });
    QTest::mouseClick(t->control_otros(QStringLiteral("btnDividir")), Qt::LeftButton);
    return repartidas;
}

// The split of a ticket whose kitchen record is not settled: refused as its
// window opens, before a line is moved or "¿Finalizar el ticket?" asked.
void division_rehusada_al_abrir(pos::frmTicket1024So* t, test::TestEnvironment& env)
{
    env.windows().clear();
    EXPECT_EQ(divide_primera_linea(t), 0) << env.windows().messages().join(u'|').toStdString();
    const QString dicho = env.windows().messages().join(u'|');
    EXPECT_TRUE(dicho.contains(QStringLiteral("no se ha dividido"))) << dicho.toStdString();
    EXPECT_FALSE(dicho.contains(QStringLiteral("¿Finalizar el ticket?"))) << dicho.toStdString();
}

// The hamburgers a kitchen printout orders ("   3  Hamburguesa") or
// cancels ("2 - Hamburguesa").
int unidades_en_papel(const QString& papel, const QString& articulo, bool anuladas)
{
    const QRegularExpression pedida(QStringLiteral("^\\s*(\\d+)\\s+") + articulo);
    const QRegularExpression anulada(QStringLiteral("^\\s*(\\d+) - ") + articulo);
    int n = 0;
    for (const QString& l : papel.split(QStringLiteral("\r\n"))) {
        const QRegularExpressionMatch m = (anuladas ? anulada : pedida).match(l);
        if (m.hasMatch())
            n += m.captured(1).toInt();
    }
    return n;
}
int hamburguesas(const QString& papel, bool anuladas)
{
    return unidades_en_papel(papel, QStringLiteral("Hamburguesa"), anuladas);
}

// This terminal made "2 - Barra B" beside terminal 1, with "Imprimir
// Anulaciones." on and every waiter free to change and delete lines.
void terminal_b_con_anulaciones(test::TpvDelArranque& f)
{
    f.tpv("chkImprAnulaciones", QStringLiteral("Si"));
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?, [EliminarLinea] = ?"), { true, true });
    db::Database::open(estado().FicheroEmpresa)
        ->execute(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Barra B')"));
    f.tpv("TerminalActivo", QStringLiteral("2 - Barra B"));
}

// What the question of a send left without its marks must say, and must not.
void dice_solo_lo_que_se_sabe(const QString& texto)
{
    EXPECT_FALSE(texto.contains(QStringLiteral("se imprimieron"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("no consta si estas líneas"), Qt::CaseInsensitive)) << texto.toStdString();
}

} // namespace vq::test::cocina

using namespace vq::test::cocina;

// Terminal A's kitchen printer took table 5's hamburger and the marks' write
// was lost (the link cut at it, or the file refusing it), or A stopped before
// its printer took anything, once its record of the send was on file; then
// A stopped for good (killed). On this terminal (B),
// "Liberar Mesas de los Terminales" names the lines that may or may not be
// in the kitchen, and so does it again once no table is held; "Cocina" on
// table 5 asks before printing them again, saying what each answer risks:
// "No" takes them as sent and prints nothing, "Sí" prints them once more,
// "Cancelar" sends nothing and asks again next time.
TEST_F(ComandaCocina, LoQueImprimioUnTerminalQueSeApagoNoSeVuelveAEnviarSinPreguntar)
{
    struct Caso {
        const char* nombre;
        bool antes; // A stopped before its printer took the order
        MsgResult respuesta;
        bool imprime; // B's kitchen printer gets the hamburger
        const char* marcas; // the line's marks on file after B's Cocina
    };
    const Caso casos[] = {
        { "No: enviada sin imprimir", false, MsgResult::No, false, "11|1|true|1" },
        { "Sí: se imprime otra vez", false, MsgResult::Yes, true, "11|1|true|1" },
        { "Cancelar: nada", false, MsgResult::Cancel, false, "11|1|false|0" },
        { "apagado antes de imprimir, Sí: se imprime", true, MsgResult::Yes, true, "11|1|true|1" },
    };
    db::Database::open(estado().FicheroEmpresa)
        ->execute(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Barra B')"));
    tpv("TerminalActivo", QStringLiteral("2 - Barra B"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int32_t numero = terminal_a_se_apaga(*this, c.antes, false);
        ASSERT_NE(numero, 0);
        ASSERT_EQ(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("Hamburguesa")), !c.antes);
        ASSERT_EQ(marcas(numero), "11|1|false|0");

        // "Liberar Mesas" on B: the hamburger is named, and freed on "Sí".
        env.windows().clear();
        env.windows().answerMessage(MsgResult::Yes);
        ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "mnuResetearMesasBloqueadas_Click"));
        const QString pregunta = env.windows().messages().value(0);
        dice_solo_lo_que_se_sabe(pregunta);
        EXPECT_TRUE(pregunta.contains(QStringLiteral("1 x Hamburguesa"))) << pregunta.toStdString();
        EXPECT_TRUE(pregunta.contains(QStringLiteral("el terminal 1"))) << pregunta.toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT [flag] FROM [Cabecera Tickets de Venta]")), QStringList { "0" });
        // Once no table is held, the hamburger is still named.
        env.windows().clear();
        ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "mnuResetearMesasBloqueadas_Click"));
        const QString suelta = env.windows().messages().join(u'|');
        EXPECT_TRUE(suelta.contains(QStringLiteral("Ningún terminal tiene mesas retenidas."))) << suelta.toStdString();
        EXPECT_TRUE(suelta.contains(QStringLiteral("Mesa 5 (ticket %1)").arg(numero))) << suelta.toStdString();
        EXPECT_TRUE(suelta.contains(QStringLiteral("1 x Hamburguesa"))) << suelta.toStdString();

        // B's "Cocina" on table 5.
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            test::elige_mesa_del_mapa(k, QStringLiteral("Mesa 5"));
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            env.windows().clear();
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
            env.windows().answerMessage(c.respuesta);
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            const QStringList vistos = env.windows().messages().filter(QStringLiteral("a cocina"));
            ASSERT_FALSE(vistos.isEmpty()) << mensajes().toStdString();
            EXPECT_TRUE(vistos.first().contains(QStringLiteral("¿Imprimirlas otra vez en cocina?")))
                << vistos.join(u'|').toStdString();
            EXPECT_TRUE(vistos.first().contains(QStringLiteral("1 x Hamburguesa"))) << vistos.first().toStdString();
            dice_solo_lo_que_se_sabe(vistos.first());
            // What each answer risks.
            EXPECT_TRUE(vistos.first().contains(QStringLiteral("pueden prepararse dos veces"))) << vistos.first().toStdString();
            EXPECT_TRUE(vistos.first().contains(QStringLiteral("si no llegaron, no se prepararán")))
                << vistos.first().toStdString();
            const QString comanda = toma_puerto(QStringLiteral("cocina.txt"));
            EXPECT_EQ(comanda.count(QStringLiteral("Hamburguesa")), c.imprime ? 1 : 0) << comanda.toStdString();
            EXPECT_EQ(marcas(numero), c.marcas) << mensajes().toStdString();
            // Asked once: the next press knows what the kitchen has.
            env.windows().clear();
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
            if (c.respuesta == MsgResult::Cancel)
                env.windows().answerMessage(MsgResult::No);
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            EXPECT_EQ(toma_puerto(QStringLiteral("cocina.txt")).count(QStringLiteral("Hamburguesa")), 0)
                << mensajes().toStdString();
            EXPECT_EQ(env.windows().messages().filter(QStringLiteral("¿Imprimirlas otra vez")).size(),
                c.respuesta == MsgResult::Cancel ? 1 : 0)
                << mensajes().toStdString();
        });
    }
}

// Table 5's three hamburgers sent from this terminal (B); on terminal A the
// line is lowered to one and parked with "Imprimir Anulaciones." on: the slip
// of two goes out and the write of the lowered mark is lost (the link cut at
// it, or the file refusing it), and A stops for good (killed). On B the line
// is raised to two and "Cocina" pressed: it asks about the slip, saying what
// may have happened and what each answer risks; "Sí" prints the slip again,
// "No" takes it as told, and either way the kitchen gets the one hamburger
// it lacks and the file keeps two as sent; "Cancelar" sends nothing, the
// split waits, and the next press asks again. On the server A's link is also
// cut at the COMMIT of that write: lost before the server took it, the same
// question; taken, the file already says what the kitchen has and nothing is
// asked; or at the COMMIT of A's save, which the server took, so that A never
// printed the slip: the same question. With the line deleted instead (a
// coffee left) and A stopped before its printer took the slip, "Cocina" on B
// asks about the three hamburgers, on table 5 or on table 3 once table 5's
// ticket is brought into it, and "Sí" prints the slip at last. Every unit
// ordered and cancelled on the port is counted.
TEST_F(ComandaCocina, LaAnulacionDeUnTerminalQueSeApagoSePreguntaAntesDeEnviar)
{
    struct Caso {
        const char* nombre;
        Baja baja;
        MsgResult respuesta; // Ok: no question
        int anuladas; // the hamburgers B's slip cancels
        int pedidas; // the hamburgers B orders
        const char* marcas; // the line on file after B's Cocina (none: deleted)
        bool incluido = false; // B brings table 5's ticket into table 3's first
    };
    const Caso casos[] = {
        { "Sí: la anulación otra vez", Baja::Escritura, MsgResult::Yes, 2, 1, "11|2|true|2" },
        { "No: dada por anulada", Baja::Escritura, MsgResult::No, 0, 1, "11|2|true|2" },
        { "Cancelar: nada", Baja::Escritura, MsgResult::Cancel, 0, 0, "11|2|true|3" },
        { "COMMIT perdido, No", Baja::CommitSePierde, MsgResult::No, 0, 1, "11|2|true|2" },
        { "COMMIT que llegó: nada que preguntar", Baja::CommitLlega, MsgResult::Ok, 0, 1, "11|2|true|2" },
        { "guardado de final incierto, Sí", Baja::GuardadoLlega, MsgResult::Yes, 2, 1, "11|2|true|2" },
        { "línea borrada, Sí: la anulación por fin", Baja::Borrada, MsgResult::Yes, 3, 0, nullptr },
        { "línea borrada, No", Baja::Borrada, MsgResult::No, 0, 0, nullptr },
        { "línea borrada, incluido en la mesa 3, Sí", Baja::Borrada, MsgResult::Yes, 3, 0, nullptr, true },
    };
    const auto unidades = hamburguesas;
    terminal_b_con_anulaciones(*this);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const bool alCommit
            = c.baja == Baja::CommitLlega || c.baja == Baja::CommitSePierde || c.baja == Baja::GuardadoLlega;
        if (alCommit && !db::onServer())
            continue;
        for (const char* t : { "Lineas Tickets de Venta", "Cabecera Tickets de Venta", "Envios Cocina" })
            estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
        int32_t numero = 0;
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 5);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            test::teclea_tpv(t, "3");
            test::pulsa_tpv(t, "btnArtCantidad");
            if (c.baja == Baja::Borrada)
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            numero = t->ticket().bdCampo[0].toInt();
            env.windows().clear();
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
        });
        ASSERT_EQ(unidades(toma_puerto(QStringLiteral("cocina.txt")), false), 3) << mensajes().toStdString();
        ASSERT_EQ(marcas(numero).substr(0, 11), "11|3|true|3");
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0'"));

        const bool borrada = c.baja == Baja::Borrada;
        ASSERT_EQ(terminal_a_se_apaga(*this, false, false, c.baja), numero);
        const QString deA = toma_puerto(QStringLiteral("cocina.txt"));
        ASSERT_EQ(unidades(deA, true), borrada || c.baja == Baja::GuardadoLlega ? 0 : 2) << deA.toStdString();
        if (borrada)
            ASSERT_EQ(marcas(numero).find("11|"), std::string::npos) << marcas(numero);
        else
            ASSERT_EQ(marcas(numero), c.baja == Baja::CommitLlega ? "11|1|true|1" : "11|1|true|3");
        const bool pregunta = c.respuesta != MsgResult::Ok;

        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            if (c.incluido) {
                test::mesa_tpv(t, 3);
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                test::pulsa_tpv(t, "btnAplazarTicket");
                test::mesa_tpv(t, 3);
                test::EnCadaModal<pos::frmBuscar> elige(test::elige_numero_buscado(numero));
                QTest::mouseClick(t->control_otros(QStringLiteral("btnAñadir")), Qt::LeftButton);
                ASSERT_EQ(elige.veces, 1) << mensajes().toStdString();
                ASSERT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta]")), QStringList { "1" })
                    << mensajes().toStdString();
            } else {
                test::mesa_tpv(t, 5);
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            }
            if (!borrada) {
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                test::teclea_tpv(t, "2");
                test::pulsa_tpv(t, "btnArtCantidad");
                test::pulsa_tpv(t, "btnAplazarTicket");
                test::mesa_tpv(t, 5);
                ASSERT_EQ(marcas(numero), c.baja == Baja::CommitLlega ? "11|2|true|1" : "11|2|true|3");
            }
            env.windows().clear();
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
            if (pregunta)
                env.windows().answerMessage(c.respuesta);
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            const QStringList vistos = env.windows().messages().filter(QStringLiteral("anulación"));
            ASSERT_EQ(vistos.size(), pregunta ? 1 : 0) << mensajes().toStdString();
            if (pregunta) {
                const std::string texto = vistos.first().toStdString();
                EXPECT_TRUE(vistos.first().contains(QStringLiteral("No consta si llegó a cocina la anulación"))) << texto;
                EXPECT_TRUE(vistos.first().contains(borrada ? QStringLiteral("3 x Hamburguesa")
                                                            : QStringLiteral("2 x Hamburguesa")))
                    << texto;
                EXPECT_TRUE(vistos.first().contains(QStringLiteral("el terminal 1"))) << texto;
                EXPECT_TRUE(vistos.first().contains(QStringLiteral("la recibirá dos veces"))) << texto;
                EXPECT_TRUE(vistos.first().contains(QStringLiteral("la cocina seguirá preparándolas"))) << texto;
            }
            const QString papel = toma_puerto(QStringLiteral("cocina.txt"));
            EXPECT_EQ(unidades(papel, true), c.anuladas) << papel.toStdString();
            EXPECT_EQ(unidades(papel, false), c.pedidas) << papel.toStdString();
            if (c.marcas)
                EXPECT_EQ(marcas(numero), c.marcas) << mensajes().toStdString();
            if (c.respuesta == MsgResult::Cancel) {
                // Unanswered, the split waits for it.
                division_rehusada_al_abrir(t, env);
                EXPECT_TRUE(mensajes().contains(QStringLiteral("su anulación"))) << mensajes().toStdString();
                EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta]")), QStringList { "1" });
                EXPECT_EQ(marcas(numero), c.marcas) << mensajes().toStdString();
                test::mesa_tpv(t, 5);
            }
            // Asked once: the next press knows what the kitchen has.
            env.windows().clear();
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
            if (c.respuesta == MsgResult::Cancel)
                env.windows().answerMessage(MsgResult::Cancel);
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            EXPECT_EQ(env.windows().messages().filter(QStringLiteral("No consta si llegó")).size(),
                c.respuesta == MsgResult::Cancel ? 1 : 0)
                << mensajes().toStdString();
            EXPECT_EQ(unidades(toma_puerto(QStringLiteral("cocina.txt")), false), 0) << mensajes().toStdString();
        });
    }
}

// Terminal A printed table 5's sandwich and hamburger and stopped before
// storing their marks; on B the ticket is then changed by each road that
// moves its lines: the sandwich above deleted and the ticket parked, the
// ticket brought into table 3's (which has a coffee before), split, or
// deleted. The record of A's send follows its lines: "Cocina" asks about the
// lines A sent, where they are now (the deleted sandwich too, named as no
// longer on the ticket), and "No" prints none of them; the split
// waits until that is answered; the deleted ticket leaves no record behind.
TEST_F(ComandaCocina, ElEnvioDeUnTerminalQueSeApagoSigueASusLineas)
{
    enum class Via { BorradaLaDeArriba, Incluida, Dividida, Eliminado };
    const struct Caso {
        const char* nombre;
        Via via;
        bool bocadillo; // "Cocina" asks about the sandwich too
    } casos[] = {
        { "la línea de arriba borrada", Via::BorradaLaDeArriba, true },
        { "incluido en la mesa 3", Via::Incluida, true },
        { "dividido", Via::Dividida, true },
        { "el ticket eliminado", Via::Eliminado, false },
    };
    tpv("NoEliminarLineas", QStringLiteral("No"));
    como_terminal_b();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        env.windows().clear();
        const int32_t numero = terminal_a_se_apaga(*this, false, true);
        ASSERT_NE(numero, 0);
        toma_puerto(QStringLiteral("cocina.txt"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0'"));
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?, [EliminarLinea] = ?"), { true, true });
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            int mesa = 5;
            int32_t ticket = numero;
            switch (c.via) {
            case Via::BorradaLaDeArriba:
                test::mesa_tpv(t, 5);
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                test::tecla_tpv(t, Qt::Key_F11);
                test::pulsa_tpv(t, "btnAplazarTicket");
                break;
            case Via::Incluida: {
                test::mesa_tpv(t, 3);
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                ticket = k.bdCampo[0].toInt();
                test::pulsa_tpv(t, "btnAplazarTicket");
                test::mesa_tpv(t, 3);
                ASSERT_EQ(k.bdCampo[0].toInt(), ticket);
                test::EnCadaModal<pos::frmBuscar> elige(test::elige_numero_buscado(numero));
                QTest::mouseClick(t->control_otros(QStringLiteral("btnAñadir")), Qt::LeftButton);
                ASSERT_EQ(elige.veces, 1) << mensajes().toStdString();
                ASSERT_EQ(filas(QStringLiteral("SELECT [Articulo] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? "
                                               "ORDER BY [Articulo]"),
                              { ticket }),
                    (QStringList { "11", "5", "8" }))
                    << mensajes().toStdString();
                mesa = 3;
                break;
            }
            case Via::Dividida: {
                test::mesa_tpv(t, 5);
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
                division_rehusada_al_abrir(t, env);
                EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta]")), QStringList { "1" });
                EXPECT_EQ(marcas(numero), "8|1|false|0, 11|1|false|0");
                break;
            }
            case Via::Eliminado:
                // Nothing of its sends stays behind.
                test::mesa_tpv(t, 5);
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
                env.windows().answerMessage(MsgResult::Yes); // "¿Confirma la eliminación…?"
                QTest::mouseClick(t->control_otros(QStringLiteral("btnEliminar")), Qt::LeftButton);
                EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta]")), QStringList { "0" })
                    << mensajes().toStdString();
                EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Envios Cocina]")), QStringList { "0" })
                    << mensajes().toStdString();
                return;
            }
            test::mesa_tpv(t, mesa);
            ASSERT_EQ(k.bdCampo[0].toInt(), ticket) << mensajes().toStdString();
            env.windows().clear();
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
            env.windows().answerMessage(MsgResult::No);
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            const QStringList vistos = env.windows().messages().filter(QStringLiteral("¿Imprimirlas otra vez"));
            ASSERT_EQ(vistos.size(), 1) << mensajes().toStdString();
            EXPECT_TRUE(vistos.first().contains(QStringLiteral("1 x Hamburguesa"))) << vistos.first().toStdString();
            EXPECT_EQ(vistos.first().contains(QStringLiteral("1 x Bocadillo mixto")), c.bocadillo)
                << vistos.first().toStdString();
            EXPECT_EQ(vistos.first().contains(QStringLiteral("1 x Bocadillo mixto (ya no está en el ticket)")),
                c.via == Via::BorradaLaDeArriba)
                << vistos.first().toStdString();
            const QString comanda = toma_puerto(QStringLiteral("cocina.txt"));
            EXPECT_FALSE(comanda.contains(QStringLiteral("Hamburguesa"))) << comanda.toStdString();
            EXPECT_FALSE(comanda.contains(QStringLiteral("Bocadillo"))) << comanda.toStdString();
        });
    }
}

// One terminal: the record of what a send is to print cannot be written
// (a full disk, a server that went): the kitchen gets nothing, the box says
// so and why, the lines stay to send; once the file takes it, "Cocina" sends
// them once. A printer that refuses the order takes its record back, later
// when the file refuses that at first: no later send asks about it.
TEST_F(ComandaCocina, SinAnotarLoQueSaleNoSeImprimeNada)
{
    int32_t numero = 0;
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        QPushButton* cocina = t->boton_comando(QStringLiteral("btnImpresora2"));
        mesa_3_del_mapa(k);
        k.pulsar_articulo(QStringLiteral("11"));
        numero = k.bdCampo[0].toInt();
        escritura_rechazada(QStringLiteral("sin_envio"), QStringLiteral("INSERT"), QStringLiteral("Envios Cocina"), true);
        env.windows().clear();
        cocina->click();
        EXPECT_EQ(toma_puerto(QStringLiteral("cocina.txt")).toStdString(), "") << mensajes().toStdString();
        EXPECT_TRUE(mensajes().contains(QStringLiteral("La comanda no se ha enviado a cocina"))) << mensajes().toStdString();
        EXPECT_TRUE(mensajes().contains(QStringLiteral("No se ha impreso nada"))) << mensajes().toStdString();
        EXPECT_EQ(marcas(numero), "11|1|false|0");
        escritura_rechazada(QStringLiteral("sin_envio"), QString(), QStringLiteral("Envios Cocina"), false);
        // Table 3 shown again, as it was parked on the way, and sent.
        const auto otra_vez = [&] {
            mesa_3_del_mapa(k);
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            env.windows().clear();
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
            cocina->click();
        };

        // The printer refuses it: nothing recorded stays behind.
        tpv("PuertoTicket2", puerto(QStringLiteral("no-existe/cocina.txt")));
        otra_vez();
        ASSERT_TRUE(mensajes().contains(QStringLiteral("No se ha podido imprimir en la impresora 2")))
            << mensajes().toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Envios Cocina]")), QStringList { "0" });
        // Refused again, and the file refusing to give the record back: this
        // terminal keeps it to take back before its next send.
        escritura_rechazada(QStringLiteral("sin_retirar"), QStringLiteral("DELETE"), QStringLiteral("Envios Cocina"), true);
        otra_vez();
        ASSERT_TRUE(mensajes().contains(QStringLiteral("No se ha podido imprimir en la impresora 2")))
            << mensajes().toStdString();
        EXPECT_NE(filas(QStringLiteral("SELECT Count(*) FROM [Envios Cocina]")), QStringList { "0" });
        escritura_rechazada(QStringLiteral("sin_retirar"), QString(), QStringLiteral("Envios Cocina"), false);
        tpv("PuertoTicket2", puerto(QStringLiteral("cocina.txt")));

        otra_vez();
        EXPECT_EQ(toma_puerto(QStringLiteral("cocina.txt")).count(QStringLiteral("Hamburguesa")), 1)
            << mensajes().toStdString();
        EXPECT_FALSE(mensajes().contains(QStringLiteral("¿Imprimirlas otra vez"))) << mensajes().toStdString();
        EXPECT_EQ(marcas(numero), "11|1|true|1");
        EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Envios Cocina]")), QStringList { "0" });
    });
}

// Table 12 ("Terraza 2"): three hamburgers sent, the line lowered to one and
// parked with "Imprimir Anulaciones." on; the slip of two goes out and the
// file refuses its lowered mark. The box says the slip reached the kitchen
// and that its mark could not be stored, with the cause. The terminal that
// printed it stores it without asking (the line deleted there: its slip
// cancels the one hamburger the kitchen has, and nothing is asked); left so
// on terminal 2, this terminal's "Cocina" (which parks the ticket on the
// way, or not, the screen then going to a new ticket on table 1) asks, and
// "Sí" prints the slip again naming the ticket's own table and waiter, once.
TEST_F(ComandaCocina, LaAnulacionQueSeImprimeOtraVezNombraLaMesaDeSuTicket)
{
    const struct Caso {
        const char* nombre;
        MsgResult aplazar; // "¿Aplazar el ticket?"
        bool borrada = false; // the line deleted before "Cocina" instead
    } casos[] = {
        { "sin aplazar de paso", MsgResult::No },
        { "aplazado de paso: la pantalla pasa a un ticket nuevo", MsgResult::Yes },
        { "la línea borrada antes: su anulación va con ella", MsgResult::No, true },
    };
    tpv("chkImprAnulaciones", QStringLiteral("Si"));
    tpv("NoEliminarLineas", QStringLiteral("No"));
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?, [EliminarLinea] = ?"), { true, true });
    // The ticket's waiter is another than the one identified on the till.
    const QString camarero = filas(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Camareros] ORDER BY [Codigo]"))
                                 .value(1)
                                 .replace(u'|', QStringLiteral(" - "));
    const QString terminal = env.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"));
    db::Database::open(estado().FicheroEmpresa)
        ->execute(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Barra B')"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sin_tickets();
        // Printed on terminal 2 and asked about here; the row that deletes
        // the line does it all on this terminal, which printed the slip.
        if (!c.borrada)
            tpv("TerminalActivo", QStringLiteral("2 - Barra B"));
        int32_t numero = 0;
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            test::mesa_tpv(t, 12);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            test::teclea_tpv(t, "3");
            test::pulsa_tpv(t, "btnArtCantidad");
            numero = k.bdCampo[0].toInt();
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            ASSERT_TRUE(toma_puerto(QStringLiteral("cocina.txt")).contains(QStringLiteral("Hamburguesa")));
            ASSERT_EQ(marcas(numero), "11|3|true|3");

            test::mesa_tpv(t, 12);
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
            test::teclea_tpv(t, "1");
            test::pulsa_tpv(t, "btnArtCantidad");
            escritura_rechazada(QStringLiteral("sin_anular"), QStringLiteral("UPDATE OF \"CantidadImpresa2\""),
                QStringLiteral("Lineas Tickets de Venta"), true);
            env.windows().clear();
            test::pulsa_tpv(t, "btnAplazarTicket");
            if (c.borrada)
                escritura_rechazada(
                    QStringLiteral("sin_anular"), QString(), QStringLiteral("Lineas Tickets de Venta"), false);
            const QString primera = toma_puerto(QStringLiteral("cocina.txt"));
            ASSERT_TRUE(primera.contains(QStringLiteral("2 - Hamburguesa"))) << primera.toStdString();
            EXPECT_TRUE(primera.contains(QStringLiteral("MESA: 12 - Terraza 2"))) << primera.toStdString();
            ASSERT_EQ(marcas(numero), "11|1|true|3");
            // What was done, and the cause.
            const QString caja = mensajes();
            EXPECT_TRUE(caja.contains(QStringLiteral("La anulación de 2 - Hamburguesa sí se imprimió en cocina")))
                << caja.toStdString();
            EXPECT_TRUE(caja.contains(QStringLiteral("lo guardará sin preguntar en cuanto se pueda")))
                << caja.toStdString();
            EXPECT_TRUE(caja.contains(QStringLiteral("Se ha producido el error nº"))) << caja.toStdString();
            EXPECT_TRUE(caja.contains(QStringLiteral("pero no se pudo guardar en el fichero ("))) << caja.toStdString();

            if (c.borrada) {
                // The deletion's slip cancels the one hamburger the kitchen
                // has: no record is left behind, and nothing is asked.
                test::mesa_tpv(t, 12);
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                test::tecla_tpv(t, Qt::Key_F11);
                test::pulsa_tpv(t, "btnAplazarTicket");
                const QString borrada = toma_puerto(QStringLiteral("cocina.txt"));
                EXPECT_TRUE(borrada.contains(QStringLiteral("1 - Hamburguesa"))) << borrada.toStdString();
                EXPECT_FALSE(borrada.contains(QStringLiteral("3 - Hamburguesa"))) << borrada.toStdString();
                EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Envios Cocina]")), QStringList { "0" })
                    << mensajes().toStdString();
                test::mesa_tpv(t, 12);
                env.windows().clear();
                env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
                t->boton_comando(QStringLiteral("btnImpresora2"))->click();
                EXPECT_EQ(env.windows().messages().filter(QStringLiteral("No consta")).size(), 0)
                    << mensajes().toStdString();
            }
        });
        if (c.borrada)
            continue;
        // Left so on terminal 2; this terminal did not see the slip.
        escritura_rechazada(QStringLiteral("sin_anular"), QString(), QStringLiteral("Lineas Tickets de Venta"), false);
        tpv("TerminalActivo", terminal);
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            estado().BaseDatosEmpresa->execute(
                QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Camarero] = ?"), { camarero.section(u' ', 0, 0) });
            test::mesa_tpv(t, 12);
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            ASSERT_EQ(k.comCamarero, camarero);
            // A coffee rung: "Cocina" parks the ticket first.
            if (c.aplazar == MsgResult::Yes)
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            env.windows().clear();
            env.windows().answerMessage(c.aplazar);
            env.windows().answerMessage(MsgResult::Yes);
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            ASSERT_EQ(env.windows().messages().filter(QStringLiteral("No consta si llegó a cocina la anulación")).size(), 1)
                << mensajes().toStdString();
            const QString otra = toma_puerto(QStringLiteral("cocina.txt"));
            const QStringList lineas = otra.split(QStringLiteral("\r\n"));
            EXPECT_EQ(lineas.filter(QStringLiteral("COMANDA ANULADA")).size(), 1) << otra.toStdString();
            EXPECT_EQ(lineas.filter(QStringLiteral("MESA: ")).join(u'|').toStdString(), "     MESA: 12 - Terraza 2")
                << otra.toStdString();
            EXPECT_EQ(lineas.filter(QStringLiteral("CAMARERO: ")).join(u'|').toStdString(),
                (QStringLiteral(" CAMARERO: ") + camarero).toStdString())
                << otra.toStdString();
            EXPECT_EQ(lineas.filter(QStringLiteral("2 - Hamburguesa")).size(), 1) << otra.toStdString();
            EXPECT_EQ(marcas(numero).substr(0, 11), "11|1|true|1");
        });
    }
}

// Table 5's two hamburgers sent from this terminal (B) and marked; on
// terminal A the line is raised to three and sent, its kitchen printer takes
// the third and the marks' write is lost, and A stops for good (killed). On
// B, before the next "Cocina", the line is lowered to one (its slip of one
// printed) or deleted (a coffee rung instead; its slip of two printed), and
// parked.
// The record of A's send keeps its line: "Cocina" asks whether that third
// hamburger reached the kitchen, and only about it; "Sí" prints nothing (the
// ticket has no more); "No" (it is in the kitchen, beyond the ticket) prints
// the slip of that one, naming table 5; no record stays behind and the next
// press asks nothing.
TEST_F(ComandaCocina, ElEnvioSinMarcasDeUnaLineaQueSeBajaSigueASuLinea)
{
    const struct Caso {
        const char* nombre;
        bool borrada; // deleted (F11), not lowered to one
        MsgResult respuesta;
        int anuladas; // the hamburgers B's slip cancels on the park
        int sobrante; // and the slip of "Cocina"
        const char* marcas; // the line on file after "Cocina" (none: deleted)
    } casos[] = {
        { "bajada a una, Sí", false, MsgResult::Yes, 1, 0, "11|1|true|1" },
        { "bajada a una, No", false, MsgResult::No, 1, 1, "11|1|true|1" },
        { "borrada, Sí", true, MsgResult::Yes, 2, 0, nullptr },
        { "borrada, No", true, MsgResult::No, 2, 1, nullptr },
    };
    tpv("chkImprAnulaciones", QStringLiteral("Si"));
    tpv("NoEliminarLineas", QStringLiteral("No"));
    como_terminal_b();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        env.windows().clear();
        sin_tickets();
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?, [EliminarLinea] = ?"), { true, true });
        int32_t numero = 0;
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 5);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            test::teclea_tpv(t, "2");
            test::pulsa_tpv(t, "btnArtCantidad");
            numero = t->ticket().bdCampo[0].toInt();
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
        });
        ASSERT_EQ(hamburguesas(toma_puerto(QStringLiteral("cocina.txt")), false), 2) << mensajes().toStdString();
        ASSERT_EQ(marcas(numero).substr(0, 11), "11|2|true|2");
        ASSERT_EQ(terminal_a_se_apaga(*this, false, false, Baja::No, true), numero);
        ASSERT_EQ(hamburguesas(toma_puerto(QStringLiteral("cocina.txt")), false), 1);
        ASSERT_EQ(marcas(numero).substr(0, 11), "11|3|true|2");
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0'"));
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?, [EliminarLinea] = ?"), { true, true });

        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 5);
            ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
            if (c.borrada) {
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                test::tecla_tpv(t, Qt::Key_F11);
            } else {
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                test::teclea_tpv(t, "1");
                test::pulsa_tpv(t, "btnArtCantidad");
            }
            test::pulsa_tpv(t, "btnAplazarTicket");
            ASSERT_EQ(hamburguesas(toma_puerto(QStringLiteral("cocina.txt")), true), c.anuladas)
                << mensajes().toStdString();

            test::mesa_tpv(t, 5);
            ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
            env.windows().clear();
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
            env.windows().answerMessage(c.respuesta);
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            const QStringList vistos = env.windows().messages().filter(QStringLiteral("¿Imprimirlas otra vez"));
            ASSERT_EQ(vistos.size(), 1) << mensajes().toStdString();
            EXPECT_TRUE(vistos.first().contains(QStringLiteral("1 x Hamburguesa"))) << vistos.first().toStdString();
            EXPECT_FALSE(vistos.first().contains(QStringLiteral("2 x Hamburguesa"))) << vistos.first().toStdString();
            const QString papel = toma_puerto(QStringLiteral("cocina.txt"));
            EXPECT_EQ(hamburguesas(papel, false), 0) << papel.toStdString();
            EXPECT_EQ(hamburguesas(papel, true), c.sobrante) << papel.toStdString();
            if (c.sobrante)
                EXPECT_TRUE(papel.contains(QStringLiteral("MESA: 5 - Mesa 5"))) << papel.toStdString();
            if (c.marcas)
                EXPECT_EQ(marcas(numero), c.marcas) << mensajes().toStdString();
            else
                EXPECT_EQ(marcas(numero).find("11|"), std::string::npos) << marcas(numero);
            EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Envios Cocina]")), QStringList { "0" });
            // Asked once.
            env.windows().clear();
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            EXPECT_EQ(env.windows().messages().filter(QStringLiteral("No consta")).size(), 0) << mensajes().toStdString();
        });
    }
}

// What the kitchen was told and the file does not say it has, left
// unsettled; then the ticket charged, by each road that charges it, with the
// first start's options ("Imprimir Comandas al Finalizar Tickets" off). A
// slip: table 5's three hamburgers sent, lowered to one with "Imprimir
// Anulaciones." on and parked on terminal 1, the slip of two printed and the
// write of the lowered mark refused by the file. A send: terminal A printed table 5's
// hamburger and stopped before its marks (killed), its table then freed
// from "Liberar Mesas". Before anything is stored the charge asks in the
// words Cocina uses, and no box waits inside a write: "Sí" prints again,
// "No" takes it as told, and either way what the question says follows and
// the ticket is charged with no record left; "Cancelar" charges nothing
// (the payment window never opens) and leaves the ticket parked as it was.
// Every unit ordered and cancelled on the kitchen's port is counted.
TEST_F(ComandaCocina, ElCobroPreguntaPorLoQueNoConstaQueLlegaraACocina)
{
    enum class Via { Cobrar, F12, CtrlG };
    const struct Caso {
        const char* nombre;
        bool anulacion; // the slip left unsettled; otherwise A's send
        Via via;
        MsgResult respuesta;
        int anuladas; // the hamburgers cancelled on the port at the charge
        int pedidas; // the hamburgers ordered on the port at the charge
        const char* marcas; // the lines on file afterwards
        // Two sandwiches sent too, and one taken off on the screen just
        // before the charge: its slip waits for the charge's save.
        bool otraBaja = false;
    } casos[] = {
        { "anulación, Cobrar en efectivo, Sí", true, Via::Cobrar, MsgResult::Yes, 2, 0, "11|1|true|1" },
        { "anulación, F12, No", true, Via::F12, MsgResult::No, 0, 0, "11|1|true|1" },
        { "anulación, Ctrl+G, Sí", true, Via::CtrlG, MsgResult::Yes, 2, 0, "11|1|true|1" },
        { "anulación, Cobrar, Cancelar", true, Via::Cobrar, MsgResult::Cancel, 0, 0, "11|1|true|3" },
        { "anulación, Ctrl+G, Cancelar", true, Via::CtrlG, MsgResult::Cancel, 0, 0, "11|1|true|3" },
        { "anulación y otra línea bajada en pantalla, Cobrar, Sí", true, Via::Cobrar, MsgResult::Yes, 2, 0,
            "11|1|true|1, 8|1|true|1", true },
        { "envío, Cobrar en efectivo, No", false, Via::Cobrar, MsgResult::No, 0, 0, "11|1|true|1" },
        { "envío, F12, Sí", false, Via::F12, MsgResult::Yes, 0, 1, "11|1|true|1" },
        { "envío, Cobrar, Cancelar", false, Via::Cobrar, MsgResult::Cancel, 0, 0, "11|1|false|0" },
    };
    // The slip is printed on terminal 1, which saw it; this terminal is B.
    const QString terminal1 = env.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"));
    terminal_b_con_anulaciones(*this);
    const auto registros = [this] { return filas(QStringLiteral("SELECT Count(*) FROM [Envios Cocina]")).join(u','); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : { "Lineas Tickets de Venta", "Cabecera Tickets de Venta", "Envios Cocina" })
            estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
        int32_t numero = 0;
        if (c.anulacion) {
            tpv("TerminalActivo", terminal1);
            abre_tpv([&](pos::frmTicket1024So* t) {
                test::mesa_tpv(t, 5);
                t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
                test::teclea_tpv(t, "3");
                test::pulsa_tpv(t, "btnArtCantidad");
                if (c.otraBaja) {
                    t->tabArticulos()->pulsar_articulo(QStringLiteral("8"));
                    test::teclea_tpv(t, "2");
                    test::pulsa_tpv(t, "btnArtCantidad");
                }
                numero = t->ticket().bdCampo[0].toInt();
                t->boton_comando(QStringLiteral("btnImpresora2"))->click();
                ASSERT_EQ(hamburguesas(toma_puerto(QStringLiteral("cocina.txt")), false), 3) << mensajes().toStdString();
                test::mesa_tpv(t, 5);
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                test::teclea_tpv(t, "1");
                test::pulsa_tpv(t, "btnArtCantidad");
                escritura_rechazada(QStringLiteral("sin_anular"), QStringLiteral("UPDATE OF \"CantidadImpresa2\""),
                    QStringLiteral("Lineas Tickets de Venta"), true);
                test::pulsa_tpv(t, "btnAplazarTicket");
            });
            // Left so by terminal 1.
            escritura_rechazada(QStringLiteral("sin_anular"), QString(), QStringLiteral("Lineas Tickets de Venta"), false);
            tpv("TerminalActivo", QStringLiteral("2 - Barra B"));
            ASSERT_EQ(hamburguesas(toma_puerto(QStringLiteral("cocina.txt")), true), 2) << mensajes().toStdString();
        } else {
            numero = terminal_a_se_apaga(*this, false, false);
            ASSERT_NE(numero, 0);
            ASSERT_EQ(hamburguesas(toma_puerto(QStringLiteral("cocina.txt")), false), 1);
            env.windows().answerMessage(MsgResult::Yes);
            ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "mnuResetearMesasBloqueadas_Click"));
        }
        ASSERT_TRUE(marcas(numero).starts_with(c.anulacion ? "11|1|true|3" : "11|1|false|0")) << marcas(numero);
        ASSERT_EQ(registros(), "1");

        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 5);
            ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
            if (c.otraBaja) {
                test::celda_tpv(t, pos::col_ticket::Descripcion, 2);
                test::teclea_tpv(t, "1");
                test::pulsa_tpv(t, "btnArtCantidad");
            }
            env.windows().clear();
            // Only the kitchen's question is answered; the others take their default.
            const QString pregunta = c.anulacion ? QStringLiteral("¿Imprimir otra vez la anulación en cocina?")
                                                 : QStringLiteral("¿Imprimirlas otra vez en cocina?");
            env.windows().onMessage = [&](const QString& texto) {
                if (texto.contains(pregunta))
                    env.windows().answerMessage(c.respuesta);
            };
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* f) {
                for (const int d : { 5, 0 })
                    f->btnNumero[d]->click();
                f->btnAceptar->click();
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
            }
            env.windows().onMessage = nullptr;
            const QStringList vistos = env.windows().messages().filter(pregunta);
            ASSERT_EQ(vistos.size(), 1) << mensajes().toStdString();
            EXPECT_TRUE(vistos.first().contains(c.anulacion ? QStringLiteral("No consta si llegó a cocina la anulación")
                                                            : QStringLiteral("No consta si estas líneas")))
                << vistos.first().toStdString();
            EXPECT_TRUE(vistos.first().contains(c.anulacion ? QStringLiteral("2 x Hamburguesa")
                                                            : QStringLiteral("1 x Hamburguesa")))
                << vistos.first().toStdString();
            EXPECT_TRUE(env.windows().shownInTransaction().isEmpty());
            const bool cobrado = c.respuesta != MsgResult::Cancel;
            EXPECT_EQ(cobro.veces, cobrado && c.via != Via::CtrlG ? 1 : 0) << mensajes().toStdString();
        });
        const QString papel = toma_puerto(QStringLiteral("cocina.txt"));
        EXPECT_EQ(hamburguesas(papel, true), c.anuladas) << papel.toStdString();
        EXPECT_EQ(hamburguesas(papel, false), c.pedidas) << papel.toStdString();
        EXPECT_EQ(unidades_en_papel(papel, QStringLiteral("Bocadillo mixto"), true), c.otraBaja ? 1 : 0)
            << papel.toStdString();
        EXPECT_EQ(marcas(numero), c.marcas) << mensajes().toStdString();
        const bool cobrado = c.respuesta != MsgResult::Cancel;
        EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                      { numero }),
            QStringList { cobrado ? "false" : "true" })
            << mensajes().toStdString();
        EXPECT_EQ(registros(), cobrado ? "0" : "1") << mensajes().toStdString();
    }
}
