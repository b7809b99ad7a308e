// The table commands of the ticket screen on the real windows, offscreen,
// with the program started as it starts (the example company, the first
// start's settings): what the status bar says of a ticket the file does not
// hold, the bill key on an empty ticket, the commands that park on their way
// over a charged ticket, "Dividir Ticket" over a ticket that another
// terminal holds, has charged, or whose shift it closed, and the commands
// that read the parked ticket from the file (the split, the tables, the
// prints, the invoice, the moves, the search of "Buscar") taking it as the
// screen shows it. A window that refuses to open must give its opener back:
// a split window left waiting in exec() is freed after a bounded wait and the
// test fails instead of hanging.
#include "backoffice/frmvenquor.h"
#include "cashclosing/vistacierre.h"
#include "controls/briskobutton.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/camposcalculados.h"
#include "editors/editordocumento.h"
#include "editors/facturacionticket.h"
#include "editors/frmfacventas.h"
#include "options/opcionesgenerales.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/server.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/dialogos/frmbuscar.h"
#include "pos/dialogos/frmclientetickettacss.h"
#include "pos/dialogos/frmcantidadprecio.h"
#include "pos/division/frmdividirticket.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/frminicioticket.h"
#include "pos/ticket/ticketregistro.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/tecleotpv.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/backoffice/discolleno.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"
#include "zumbel/pngbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include <QToolButton>

using namespace vq;

namespace {


// Runs accion; a split window still waiting unseen in exec() once accion
// should long have come back is shown and closed, which frees it. False
// when that had to happen.
bool vuelve_sin_colgarse(const std::function<void()>& accion)
{
    bool colgada = false;
    QTimer guardia;
    guardia.setSingleShot(true);
    QObject::connect(&guardia, &QTimer::timeout, [&colgada] {
        for (QWidget* v : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<pos::frmDividirTicket*>(v);
            if (d && !d->isVisible()) {
                colgada = true;
                d->show();
                static_cast<QDialog*>(d)->done(QDialog::Rejected);
            }
        }
    });
    guardia.start(10000);
    accion();
    guardia.stop();
    return !colgada;
}

// A command of the screen, pressed by its button or its key; aparcado is
// the number of the parked ticket the case is about. preguntaAplazar: it
// asks to park the ticket on its way, and the test answers No.
struct MandoTpv {
    const char* nombre;
    std::function<void(pos::frmTicket1024So*, int32_t aparcado)> pulsa;
    bool preguntaAplazar = false;
};

class DivisionTpv : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        recibos_al_puerto();
        crea_ventana();
        w->show();
    }

    // The other terminal's write, on its own connection to the company.
    void en_el_otro_terminal(const QString& sql, const QVariantList& p = {})
    {
        db::Database::open(estado().FicheroEmpresa)->execute(sql, p);
    }
    // Two drinks on the table typed on the keypad, then "Mesa".
    static void dos_bebidas_en_la_mesa(pos::TicketPantalla& k, int mesa)
    {
        k.pulsar_articulo(QStringLiteral("3"));
        k.pulsar_articulo(QStringLiteral("5"));
        k.btnNumero_Click(mesa);
        k.btnMesa_Click();
    }

    // Table 3 touched on the room map.
    static void mesa_3_del_mapa(pos::TicketPantalla& k)
    {
        test::al_abrirse_modal<pos::frmComedor>(
            [](pos::frmComedor* m) { test::toca_mesa_del_mapa(m, QStringLiteral("Mesa 3")); });
        k.btnComedor_Click();
    }
    // Table 3 from the map, a sandwich (4,95), parked, and table 3 touched
    // on the map again: the parked ticket, reopened. Gives its number.
    static int32_t bocadillo_reabierto_del_mapa(pos::frmTicket1024So* t)
    {
        pos::TicketPantalla& k = t->ticket();
        mesa_3_del_mapa(k);
        t->tabArticulos()->pulsar_articulo(QStringLiteral("8"));
        const int32_t numero = k.bdCampo[0].toInt();
        k.btnAplazarTicket_Click();
        mesa_3_del_mapa(k);
        EXPECT_EQ(k.bdCampo[0].toInt(), numero);
        EXPECT_EQ(k.PanelTicket[4], QStringLiteral("Aplazado"));
        return numero;
    }
    // Table 3's sandwich reopened with a beer rung since, charged with 20 in
    // cash, and the charge's save refused (the file full): the payment stays
    // on the screen. Gives the ticket's number.
    int32_t pago_retenido_del_bocadillo(pos::frmTicket1024So* t);
    // Table 3 from the map with a beer, a water and a sandwich, parked,
    // reopened from the map and split in three: the beer to part 2, the
    // water to part 3. Each part's payment window is answered by ventana,
    // given the part (2 or 3) and the numbers of parts 2 and 3.
    using VentanaParte = std::function<void(pos::frmTerminarTicketso*, int parte, int32_t parte2, int32_t parte3)>;
    struct MesaEnTres {
        int32_t aparcado = 0;
        int32_t parte2 = 0;
        int32_t parte3 = 0;
        int ventanas = 0; // payment windows opened
    };
    MesaEnTres divide_la_mesa_3_en_tres(pos::frmTicket1024So* t, const VentanaParte& ventana);
    // Tables free again: no ticket in the file.
    void sin_tickets()
    {
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    }
    // Each command in a session of the till of its own, on a file without
    // tickets.
    void en_cada_mando(const std::vector<MandoTpv>& mandos,
        const std::function<void(pos::frmTicket1024So*, const MandoTpv&)>& cuerpo)
    {
        for (const MandoTpv& m : mandos) {
            SCOPED_TRACE(m.nombre);
            sin_tickets();
            abre_tpv([&](pos::frmTicket1024So* t) { cuerpo(t, m); });
        }
    }
    // Table 3's sandwich parked, then a round (a beer and a water) rung on
    // the new ticket that follows. Gives the parked ticket's number.
    static int32_t ronda_tras_el_bocadillo(pos::frmTicket1024So* t)
    {
        pos::TicketPantalla& k = t->ticket();
        mesa_3_del_mapa(k);
        t->tabArticulos()->pulsar_articulo(QStringLiteral("8"));
        const int32_t aparcado = k.bdCampo[0].toInt();
        k.btnAplazarTicket_Click();
        EXPECT_TRUE(k.TicketNuevo);
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
        return aparcado;
    }
    // A header box clicked and a figure typed on the keypad that opens.
    static void teclea_en_campo(pos::frmTicket1024So* t, int campo, const char* teclas)
    {
        test::al_abrirse_modal<pos::frmCantidadPrecio>([teclas](pos::frmCantidadPrecio* f) {
            for (const QChar d : QString::fromLatin1(teclas))
                QTest::mouseClick(f->btnNumero(d == u',' ? 10 : d.digitValue()), Qt::LeftButton);
            QTest::mouseClick(f->btnAceptar(), Qt::LeftButton);
        });
        auto* caja = t->findChild<QLineEdit*>(QStringLiteral("bdCampo%1").arg(campo));
        ASSERT_NE(caja, nullptr);
        QTest::mouseClick(caja, Qt::LeftButton);
    }
    static void pulsa_dividir(pos::frmTicket1024So* t)
    {
        QWidget* b = t->control_otros(QStringLiteral("btnDividir"));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(vuelve_sin_colgarse([b] { QTest::mouseClick(b, Qt::LeftButton); }));
    }
    // The articles of the screen's lines.
    static QStringList articulos(const pos::TicketPantalla& k)
    {
        QStringList r;
        for (int f = 1; f < k.gridArticulos.Rows(); ++f)
            if (!k.gridArticulos.TextMatrix(f, 0).isEmpty())
                r << k.gridArticulos.TextMatrix(f, 0);
        return r;
    }
    QStringList lineas(int32_t numero) const
    {
        return filas(QStringLiteral("SELECT [Articulo], [Cantidad] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? "
                                    "ORDER BY [Linea]"),
            { numero });
    }
    QString recibos() const
    {
        QFile f(QDir(puertos.path()).filePath(QStringLiteral("recibos.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

} // namespace

// Lines rung and a table typed: the ticket is not stored, and the screen says
// so; "Dividir Ticket" and "Imprimir" refuse a ticket the file does not hold,
// and the lines stay on the screen.
TEST_F(DivisionTpv, LaMesaNoDaPorAplazadoUnTicketSinGuardar)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        dos_bebidas_en_la_mesa(k, 3);
        const int32_t numero = k.bdCampo[0].toInt();
        EXPECT_EQ(k.PanelTicket[8], QStringLiteral("Mesa: 3"));
        EXPECT_EQ(k.PanelTicket[4], QStringLiteral("Abierto"));
        EXPECT_TRUE(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero })
                        .isEmpty());

        env.windows().clear();
        EXPECT_TRUE(vuelve_sin_colgarse([&] { k.btnDividir_Click(); }));
        EXPECT_EQ(mensajes().toStdString(), "Solo se pueden dividir tickets aplazados.");

        QPushButton* imprimir = t->boton_comando(QStringLiteral("btnImprimir"));
        ASSERT_NE(imprimir, nullptr);
        env.windows().clear();
        imprimir->click();
        EXPECT_EQ(mensajes().toStdString(), "Solo se pueden imprimir tickets cerrados.");

        EXPECT_EQ(k.gridArticulos.TextMatrix(1, 0), QStringLiteral("3"));
        EXPECT_EQ(k.gridArticulos.TextMatrix(2, 0), QStringLiteral("5"));
        EXPECT_EQ(k.bdCampo[0].toInt(), numero);
    });
}

// "Comprobante", or a search that shows no other ticket, on the empty ticket
// that follows a parked one leaves it as it is: the next article touched goes
// on the ticket.
TEST_F(DivisionTpv, UnTicketVacioSigueAdmitiendoLineas)
{
    struct Pulsacion {
        const char* nombre;
        std::function<void(pos::frmTicket1024So*)> pulsa;
    };
    const Pulsacion pulsaciones[] = {
        { "Comprobante",
            [](pos::frmTicket1024So* t) {
                QPushButton* comprobante = t->boton_comando(QStringLiteral("btnComprobante"));
                ASSERT_NE(comprobante, nullptr);
                comprobante->click();
            } },
        { "Buscar",
            [](pos::frmTicket1024So* t) {
                test::EnCadaModal<QWidget> cierra([](QWidget* v) { v->close(); }, t);
                t->ticket().btnEncontrar_Click();
            } },
    };
    for (const Pulsacion& p : pulsaciones) {
        SCOPED_TRACE(p.nombre);
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            dos_bebidas_en_la_mesa(k, 3);
            k.btnAplazarTicket_Click();
            ASSERT_FALSE(k.hay_lineas_rejilla()) << mensajes().toStdString();
            env.windows().clear();
            p.pulsa(t);
            k.pulsar_articulo(QStringLiteral("5"));
            EXPECT_EQ(k.gridArticulos.TextMatrix(1, 0), QStringLiteral("5")) << mensajes().toStdString();
            EXPECT_EQ(mensajes().toStdString(), "");
            EXPECT_EQ(k.PanelTicket[4], QStringLiteral("Abierto"));
        });
    }
}

// "Anterior" from a new ticket with lines shows the newest stored ticket.
TEST_F(DivisionTpv, AnteriorDesdeUnTicketNuevoMuestraElUltimoGuardado)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        int32_t ultimo = 0;
        for (int mesa : { 3, 4 }) {
            dos_bebidas_en_la_mesa(k, mesa);
            ultimo = k.bdCampo[0].toInt();
            k.btnAplazarTicket_Click();
        }
        k.pulsar_articulo(QStringLiteral("1"));
        k.btnAnterior_Click();
        EXPECT_EQ(k.bdCampo[0].toInt(), ultimo) << mensajes().toStdString();
        EXPECT_EQ(k.PanelTicket[4], QStringLiteral("Aplazado"));
        // The status bar names the table of the ticket loaded, not the one
        // shown before.
        EXPECT_EQ(k.PanelTicket[8], QStringLiteral("Mesa: 4"));
        k.btnAnterior_Click();
        EXPECT_EQ(k.bdCampo[0].toInt(), ultimo - 1);
        EXPECT_EQ(k.PanelTicket[8], QStringLiteral("Mesa: 3"));
    });
}

// A ticket charged by the other terminal, shown on this screen: the commands
// that park the ticket on their way go straight to their window, without
// asking to park it or saying it cannot change.
TEST_F(DivisionTpv, LosMandosDeMesaNoAplazanUnTicketCobrado)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        dos_bebidas_en_la_mesa(k, 3);
        const int32_t numero = k.bdCampo[0].toInt();
        k.btnAplazarTicket_Click();
        en_el_otro_terminal(
            QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = 0 WHERE [Numero] = ?"), { numero });
        k.btnUltimo_Click();
        ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
        ASSERT_EQ(k.PanelTicket[4], QStringLiteral("Cerrado"));

        struct Mando {
            const char* nombre;
            std::function<void()> pulsa;
        };
        const Mando mandos[] = {
            { "Mesas Ocupadas", [&k] { k.btnVerAplazados_Click(); } },
            { "Sala", [&k] { k.btnComedor_Click(); } },
            { "Reservas", [&k] { k.btnReservas_Click(); } },
        };
        for (const Mando& m : mandos) {
            SCOPED_TRACE(m.nombre);
            test::EnCadaModal<QWidget> cierra([](QWidget* v) { v->close(); }, t);
            env.windows().clear();
            m.pulsa();
            EXPECT_EQ(cierra.veces, 1) << "its window opened";
            EXPECT_FALSE(mensajes().contains(QStringLiteral("Aplazar"))) << mensajes().toStdString();
            EXPECT_FALSE(mensajes().contains(QStringLiteral("Imposible"))) << mensajes().toStdString();
        }
    });
}

// "Dividir Ticket" on a parked ticket shown here while the other terminal
// holds it, has charged it, or has closed the shift with its cash closing:
// the screen says why and goes on; nothing is charged or written.
TEST_F(DivisionTpv, DividirLoQueElOtroTerminalTieneCobroOCerro)
{
    struct Caso {
        const char* nombre;
        const char* sql; // the other terminal's write; ? is the ticket's number
        const char* mensaje; // part of what the screen says
    };
    const Caso casos[] = {
        { "lo tiene", "UPDATE [Cabecera Tickets de Venta] SET [flag] = '2' WHERE [Numero] = ?",
            "ya se encuentra en uso" },
        { "lo ha cobrado", "UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = 0 WHERE [Numero] = ?",
            "Solo se pueden dividir tickets aplazados." },
        { "cerró el turno", "UPDATE [Turnos] SET [Estado] = 'Cerrado' WHERE ? <> 0", "está cerrado" },
    };
    en_el_otro_terminal(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Terraza')"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        en_el_otro_terminal(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Abierto'"));
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            dos_bebidas_en_la_mesa(k, 3);
            const int32_t numero = k.bdCampo[0].toInt();
            k.btnAplazarTicket_Click();
            k.btnUltimo_Click();
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            ASSERT_EQ(k.PanelTicket[4], QStringLiteral("Aplazado"));
            en_el_otro_terminal(QString::fromUtf8(c.sql), { numero });
            const QStringList antes = filas(QStringLiteral("SELECT [Numero], [Aplazado] FROM [Cabecera Tickets de Venta]"));

            // A split that opens: the coffee to a second bill, "Terminar".
            test::EnCadaModal<pos::frmDividirTicket> divide([](pos::frmDividirTicket* d) {
                d->gridArticulos()->setCurrentCell(1, 1);
                d->btnTicket_Click(2);
                d->btnTerminar_Click();
                if (d->isVisible())
                    d->btnSalir_Click();
            });
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* f) { f->reject(); });
            env.windows().clear();
            EXPECT_TRUE(vuelve_sin_colgarse([&] { k.btnDividir_Click(); }));
            EXPECT_TRUE(mensajes().contains(QString::fromUtf8(c.mensaje))) << mensajes().toStdString();
            EXPECT_EQ(env.windows().messages().size(), 1) << "one box for one refusal: " << mensajes().toStdString();
            EXPECT_EQ(cobro.veces, 0) << "the payment window opened";
            EXPECT_EQ(filas(QStringLiteral("SELECT [Numero], [Aplazado] FROM [Cabecera Tickets de Venta]")), antes);
            EXPECT_EQ(filas(QStringLiteral("SELECT [Articulo] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? "
                                           "ORDER BY [Linea]"),
                          { numero }),
                (QStringList { "3", "5" }));
        });
    }
}

// A parked ticket reopened from the map and changed on the screen (a 5 %
// discount and a 10 % tip typed, a beer rung), then "Dividir Ticket" and the
// window left without a split: the window shares out the ticket as the
// screen showed it, and the screen keeps every line and figure, which the
// file holds too.
TEST_F(DivisionTpv, DividirYSalirConservaLoQueMostrabaLaPantalla)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        const int32_t numero = bocadillo_reabierto_del_mapa(t);
        teclea_en_campo(t, 20, "5");
        teclea_en_campo(t, 22, "10");
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        ASSERT_EQ(articulos(k), (QStringList { "8", "3" }));
        const QString total = k.etiImportes[8];
        const QString descuento = k.bdCampo[20];
        const QString propina = k.bdCampo[22];
        ASSERT_EQ(descuento, QStringLiteral("5,00"));

        QStringList en_la_division;
        double descuento_division = -1;
        test::EnCadaModal<pos::frmDividirTicket> divide([&](pos::frmDividirTicket* d) {
            for (int f = 0; f < d->gridArticulos()->rowCount(); ++f)
                if (QTableWidgetItem* i = d->gridArticulos()->item(f, 0); i && !i->text().isEmpty())
                    en_la_division << i->text();
            descuento_division = d->division().descuento();
            d->btnSalir_Click();
        });
        env.windows().clear();
        pulsa_dividir(t);
        ASSERT_EQ(divide.veces, 1) << mensajes().toStdString();
        EXPECT_EQ(en_la_division, (QStringList { "8", "3" }));
        EXPECT_EQ(descuento_division, 5.0);
        EXPECT_EQ(mensajes().toStdString(), "");

        EXPECT_EQ(k.bdCampo[0].toInt(), numero);
        EXPECT_EQ(k.PanelTicket[4], QStringLiteral("Aplazado"));
        EXPECT_EQ(articulos(k), (QStringList { "8", "3" }));
        EXPECT_EQ(k.bdCampo[20], descuento);
        EXPECT_EQ(k.bdCampo[22], propina);
        EXPECT_EQ(k.etiImportes[8], total);
        EXPECT_EQ(lineas(numero), (QStringList { "8|1", "3|1" }));
        EXPECT_EQ(filas(QStringLiteral("SELECT [Descuento PP], [Porcentaje Propina], [Aplazado] FROM "
                                       "[Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                      { numero }),
            QStringList { "5|10|true" });
    });
}

// The case: a sandwich of 4,95 with 5 % typed on the reopened ticket
// (4,70 on the screen), split automatically in two and finished: the parts
// come to 4,70 between them, and the part charged carries the discount on
// its receipt and in the file.
TEST_F(DivisionTpv, LaDivisionAutomaticaLlevaElDescuentoTecleado)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        const int32_t numero = bocadillo_reabierto_del_mapa(t);
        teclea_en_campo(t, 20, "5");
        ASSERT_EQ(k.etiImportes[8], QStringLiteral("4,70"));

        QStringList partes;
        test::EnCadaModal<pos::frmDividirTicket> divide([&](pos::frmDividirTicket* d) {
            d->btnAutomatica_Click();
            partes << d->etiTotalTicket(1)->text() << d->etiTotalTicket(2)->text();
            d->btnTerminar_Click();
            if (d->isVisible())
                d->btnSalir_Click();
        });
        QString cobrado;
        test::EnCadaModal<pos::frmTerminarTicketso> cobro([&cobrado](pos::frmTerminarTicketso* c) {
            cobrado = c->cobro().TotalTicket;
            c->btnNumero[2]->click();
            c->btnNumero[0]->click();
            c->btnAceptar->click();
        });
        pulsa_dividir(t);
        ASSERT_EQ(divide.veces, 1) << mensajes().toStdString();
        EXPECT_EQ(cobro.veces, 1) << mensajes().toStdString();
        ASSERT_EQ(partes.size(), 2);
        const auto importe = [](const QString& texto) { return pos::importe_texto_cobro(texto).value_or(Currency()); };
        EXPECT_EQ(importe(partes[0]) + importe(partes[1]), Currency::fromRaw(47000)) << partes.join(u' ').toStdString();
        EXPECT_EQ(cobrado, partes[1]);
        EXPECT_EQ(filas(QStringLiteral("SELECT [Descuento PP] FROM [Cabecera Tickets de Venta] WHERE [Numero] <> ? "
                                       "AND [Aplazado] = 0"),
                      { numero }),
            QStringList { "5" });
        EXPECT_EQ(filas(QStringLiteral("SELECT [Descuento PP], [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                      { numero }),
            QStringList { "5|true" });
        const QString recibo = recibos();
        EXPECT_TRUE(recibo.contains(QStringLiteral("5,00%"))) << recibo.toStdString();
        EXPECT_FALSE(recibo.contains(QStringLiteral("0,00%"))) << recibo.toStdString();
    });
}

// The screen's changes cannot be stored (the other terminal changed the
// ticket meanwhile): the screen says why and opens no split window.
TEST_F(DivisionTpv, SiNoSeGuardaLaPantallaNoSeDivide)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        const int32_t numero = bocadillo_reabierto_del_mapa(t);
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        en_el_otro_terminal(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Cantidad] = 2 WHERE [Numero] = ?"),
            { numero });
        test::EnCadaModal<pos::frmDividirTicket> divide([](pos::frmDividirTicket* d) { d->btnSalir_Click(); });
        env.windows().clear();
        pulsa_dividir(t);
        EXPECT_EQ(divide.veces, 0) << "the split window opened";
        EXPECT_FALSE(mensajes().isEmpty());
        EXPECT_EQ(lineas(numero), QStringList { "8|2" });
    });
}

// The other commands that show the stored ticket again or print it from the
// file, on a parked ticket reopened from the map with a beer rung since: the
// table typed on the keypad ("Mesa"), the table touched on the map opened
// without a park on the way (Ctrl+F2, "Sala" of the command bar),
// "Imprimir" of a parked ticket, "Primero" (the only ticket of the till,
// shown again), and the invoice window of "Facturar Ticket", where the ticket
// shown may be the one invoiced. Each stores
// the screen first: the beer is on the screen, in the file and on the
// printout.
TEST_F(DivisionTpv, LosMandosQueLeenElTicketGuardadoNoPierdenLaPantalla)
{
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ImprimirAplazados"), QStringLiteral("Si"));
    struct Mando {
        const char* nombre;
        std::function<void(pos::frmTicket1024So*)> pulsa;
    };
    const Mando mandos[] = {
        { "Mesa",
            [](pos::frmTicket1024So* t) {
                t->ticket().btnNumero_Click(3);
                QPushButton* b = t->boton_comando(QStringLiteral("btnMesa"));
                ASSERT_NE(b, nullptr);
                b->click();
            } },
        { "Sala",
            [](pos::frmTicket1024So* t) {
                test::al_abrirse_modal<pos::frmComedor>(
                    [](pos::frmComedor* m) { test::toca_mesa_del_mapa(m, QStringLiteral("Mesa 3")); });
                QTest::keyClick(t, Qt::Key_F2, Qt::ControlModifier);
            } },
        { "Imprimir",
            [](pos::frmTicket1024So* t) {
                QPushButton* b = t->boton_comando(QStringLiteral("btnImprimir"));
                ASSERT_NE(b, nullptr);
                b->click();
            } },
        { "Primero",
            [](pos::frmTicket1024So* t) {
                QWidget* b = t->control_otros(QStringLiteral("btnPrimero"));
                ASSERT_NE(b, nullptr);
                QTest::mouseClick(b, Qt::LeftButton);
            } },
        { "Facturar Ticket",
            [](pos::frmTicket1024So* t) {
                QPushButton* b = t->boton_comando(QStringLiteral("btnFacturarTicket"));
                ASSERT_NE(b, nullptr);
                test::EnCadaModal<QWidget> cierra([](QWidget* v) { v->close(); }, t);
                b->click();
                EXPECT_EQ(cierra.veces, 1) << "the invoice window opened";
            } },
    };
    for (const Mando& m : mandos) {
        SCOPED_TRACE(m.nombre);
        // Table 3 free again.
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            const int32_t numero = bocadillo_reabierto_del_mapa(t);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
            QFile::remove(QDir(puertos.path()).filePath(QStringLiteral("recibos.txt")));
            env.windows().clear();
            m.pulsa(t);
            EXPECT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            EXPECT_EQ(articulos(k), (QStringList { "8", "3" }));
            EXPECT_EQ(lineas(numero), (QStringList { "8|1", "3|1" }));
            if (QByteArray(m.nombre) == "Imprimir")
                EXPECT_TRUE(recibos().contains(QStringLiteral("Caña de cerveza"))) << recibos().toStdString();
        });
    }
}

// "Comprobante" and "Cocina" park the ticket on their way and ask; with the
// park declined, the reopened ticket's beer rung since is not in the file,
// so neither the bill nor the kitchen order goes out for what the file
// holds: the screen says so and keeps the ticket as it shows it.
TEST_F(DivisionTpv, ComprobanteOCocinaSinAplazarNoSalenDeLoGuardado)
{
    for (const char* boton : { "btnComprobante", "btnImpresora2" }) {
        SCOPED_TRACE(boton);
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            const int32_t numero = bocadillo_reabierto_del_mapa(t);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
            QFile::remove(QDir(puertos.path()).filePath(QStringLiteral("recibos.txt")));
            QPushButton* b = t->boton_comando(QString::fromLatin1(boton));
            ASSERT_NE(b, nullptr);
            env.windows().clear();
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
            b->click();
            EXPECT_TRUE(mensajes().contains(QStringLiteral("no se ha aplazado"))) << mensajes().toStdString();
            EXPECT_EQ(recibos(), QString());
            EXPECT_EQ(articulos(k), (QStringList { "8", "3" }));
            EXPECT_EQ(filas(QStringLiteral("SELECT [Articulo], [Impreso2] FROM [Lineas Tickets de Venta] WHERE "
                                           "[Numero] = ?"),
                          { numero }),
                QStringList { "8|false" });
            EXPECT_EQ(filas(QStringLiteral("SELECT [Documento] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                          { numero }),
                QStringList { "" });
        });
    }
}

namespace {

// The parked list of "Mesas Ocupadas": the row of that ticket chosen.
void elige_en_la_lista(int32_t numero)
{
    test::al_abrirse_modal<pos::frmBuscar>([numero](pos::frmBuscar* b) {
        QTreeWidget* l = b->lvRegistros();
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0).toInt() == numero)
                l->setCurrentItem(l->topLevelItem(i));
        b->btnSeleccionar_Click();
    });
}

void pulsa_boton_tpv(pos::frmTicket1024So* t, const char* nombre)
{
    auto* b = t->findChild<QPushButton*>(QString::fromUtf8(nombre));
    ASSERT_NE(b, nullptr) << nombre;
    b->click();
}

void pulsa_control_otros(pos::frmTicket1024So* t, const char* nombre)
{
    QWidget* b = t->control_otros(QString::fromUtf8(nombre));
    ASSERT_NE(b, nullptr) << nombre;
    QTest::mouseClick(b, Qt::LeftButton);
}

MandoTpv mando_boton(const char* nombre, const char* b)
{
    return { nombre, [b](pos::frmTicket1024So* t, int32_t) { pulsa_boton_tpv(t, b); } };
}
MandoTpv mando_otros(const char* nombre, const char* b)
{
    return { nombre, [b](pos::frmTicket1024So* t, int32_t) { pulsa_control_otros(t, b); } };
}
MandoTpv mando_tecla(const char* nombre, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    return { nombre, [k, m](pos::frmTicket1024So* t, int32_t) { QTest::keyClick(t, k, m); } };
}
// The table's number typed on the keypad, then "Mesa".
const MandoTpv kMesa3Tecleada { "Mesa", [](pos::frmTicket1024So* t, int32_t) {
                                   t->ticket().btnNumero_Click(3);
                                   pulsa_boton_tpv(t, "btnMesa");
                               } };
// Table 3 touched on the map that Ctrl+F2 opens.
const MandoTpv kMesa3ConCtrlF2 { "Ctrl+F2", [](pos::frmTicket1024So* t, int32_t) {
                                    test::al_abrirse_modal<pos::frmComedor>(
                                        [](pos::frmComedor* m) { test::toca_mesa_del_mapa(m, QStringLiteral("Mesa 3")); });
                                    QTest::keyClick(t, Qt::Key_F2, Qt::ControlModifier);
                                } };
// The parked ticket chosen in the list that F6 opens, its park on the way
// declined.
const MandoTpv kAparcadoConF6 { "F6",
    [](pos::frmTicket1024So* t, int32_t aparcado) {
        elige_en_la_lista(aparcado);
        QTest::keyClick(t, Qt::Key_F6);
    },
    true };

// In the search of "Buscar": every ticket listed, and the row of that number
// chosen (the search is cancelled when the list lacks it).
void elige_ticket_buscado(pos::frmBuscar* b, int32_t numero)
{
    QTest::mouseClick(b->optTodos(), Qt::LeftButton);
    QTest::mouseClick(b->btnActualizar(), Qt::LeftButton);
    QTreeWidget* l = b->lvRegistros();
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        if (l->topLevelItem(i)->text(0).toInt() == numero) {
            l->setCurrentItem(l->topLevelItem(i));
            QTest::mouseClick(b->btnSeleccionar(), Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "ticket " << numero << " not listed";
    QTest::mouseClick(b->btnCancelar(), Qt::LeftButton);
}
// The parked ticket chosen in the search that "Buscar" or Ctrl+B opens.
MandoTpv mando_buscado(const char* nombre, std::function<void(pos::frmTicket1024So*)> abre)
{
    return { nombre, [abre](pos::frmTicket1024So* t, int32_t aparcado) {
                test::al_abrirse_modal<pos::frmBuscar>(
                    [aparcado](pos::frmBuscar* b) { elige_ticket_buscado(b, aparcado); });
                abre(t);
            } };
}
const MandoTpv kAparcadoBuscado
    = mando_buscado("Buscar", [](pos::frmTicket1024So* t) { pulsa_control_otros(t, "btnEncontrar"); });
const MandoTpv kAparcadoConCtrlB
    = mando_buscado("Ctrl+B", [](pos::frmTicket1024So* t) { QTest::keyClick(t, Qt::Key_B, Qt::ControlModifier); });

} // namespace

// The waiter's evening: a round rung on a new ticket, then table 3, which
// holds a parked sandwich, chosen by every road there is: its number typed
// and "Mesa", the map touched (Ctrl+F2, or "Sala" with its park declined),
// the ticket chosen in "Mesas Ocupadas" (its park declined) or by F6, which
// runs that button. The round goes onto table 3's ticket on the screen, an
// article rung next goes after it, and the park stores the four lines once,
// there, in that order; no other ticket is stored.
TEST_F(DivisionTpv, LaRondaDeUnTicketNuevoVaAlTicketDeLaMesaElegida)
{
    const std::vector<MandoTpv> mandos = {
        kMesa3Tecleada,
        kMesa3ConCtrlF2,
        { "Sala",
            [](pos::frmTicket1024So* t, int32_t) {
                test::al_abrirse_modal<pos::frmComedor>(
                    [](pos::frmComedor* m) { test::toca_mesa_del_mapa(m, QStringLiteral("Mesa 3")); });
                pulsa_boton_tpv(t, "btnComedor");
            },
            true },
        { "Mesas Ocupadas",
            [](pos::frmTicket1024So* t, int32_t aparcado) {
                elige_en_la_lista(aparcado);
                pulsa_boton_tpv(t, "btnVerAplazados");
            },
            true },
        kAparcadoConF6,
    };
    en_cada_mando(mandos, [&](pos::frmTicket1024So* t, const MandoTpv& m) {
        pos::TicketPantalla& k = t->ticket();
        const int32_t aparcado = ronda_tras_el_bocadillo(t);
        env.windows().clear();
        if (m.preguntaAplazar)
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
        m.pulsa(t, aparcado);
        EXPECT_EQ(k.bdCampo[0].toInt(), aparcado) << mensajes().toStdString();
        EXPECT_EQ(articulos(k), (QStringList { "8", "3", "5" })) << mensajes().toStdString();
        EXPECT_EQ(k.PanelTicket[8], QStringLiteral("Mesa: 3"));
        // The next article rung goes after the round, as rung.
        t->tabArticulos()->pulsar_articulo(QStringLiteral("7"));
        EXPECT_EQ(articulos(k), (QStringList { "8", "3", "5", "7" }));

        env.windows().clear();
        k.btnAplazarTicket_Click();
        EXPECT_EQ(lineas(aparcado), (QStringList { "8|1", "3|1", "5|1", "7|1" })) << mensajes().toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta]")),
            QStringList { QString::number(aparcado) });
        EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Lineas Tickets de Venta]")), QStringList { "4" });
    });
}

// Table 3's parked ticket is held by the other terminal: a round rung on a
// new ticket and table 3 chosen (typed, touched on the map, picked in the
// list by F6, found by "Buscar" or Ctrl+B) is refused with the in-use
// message, and the round stays on the screen's new ticket; the held ticket is
// not touched.
TEST_F(DivisionTpv, LaRondaSeQuedaSiOtroTerminalTieneLaMesa)
{
    en_el_otro_terminal(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Terraza')"));
    en_cada_mando({ kMesa3Tecleada, kMesa3ConCtrlF2, kAparcadoConF6, kAparcadoBuscado, kAparcadoConCtrlB }, [&](pos::frmTicket1024So* t, const MandoTpv& m) {
        pos::TicketPantalla& k = t->ticket();
        const int32_t aparcado = ronda_tras_el_bocadillo(t);
        en_el_otro_terminal(
            QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '2' WHERE [Numero] = ?"), { aparcado });
        env.windows().clear();
        if (m.preguntaAplazar)
            env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
        m.pulsa(t, aparcado);
        EXPECT_TRUE(mensajes().contains(QStringLiteral("Terraza"))) << mensajes().toStdString();
        EXPECT_TRUE(k.TicketNuevo);
        EXPECT_EQ(articulos(k), (QStringList { "3", "5" }));
        EXPECT_EQ(filas(QStringLiteral("SELECT [Numero], [flag] FROM [Cabecera Tickets de Venta]")),
            QStringList { QString::number(aparcado) + QStringLiteral("|2") });
        EXPECT_EQ(lineas(aparcado), QStringList { "8|1" });
    });
}

// A round rung on a new ticket, then a command that shows another stored
// ticket: the moves and their keys, a ticket's number typed in the number
// box, the ticket found by "Buscar" or Ctrl+B. The round is stored first,
// parked under a number of its own, once; table 3's ticket keeps its
// sandwich alone.
TEST_F(DivisionTpv, LaRondaDeUnTicketNuevoSeAplazaAntesDeMostrarOtro)
{
    const std::vector<MandoTpv> mandos = {
        mando_otros("Primero", "btnPrimero"),
        mando_otros("Anterior", "btnAnterior"),
        mando_otros("Siguiente", "btnSiguiente"),
        mando_otros("Ultimo", "btnUltimo"),
        mando_tecla("Ctrl+Shift+Left", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier),
        mando_tecla("Ctrl+Left", Qt::Key_Left, Qt::ControlModifier),
        mando_tecla("Ctrl+Right", Qt::Key_Right, Qt::ControlModifier),
        mando_tecla("Ctrl+Shift+Right", Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier),
        { "numero tecleado",
            [](pos::frmTicket1024So* t, int32_t aparcado) {
                t->ticket().pon_bdCampo(0, QString::number(aparcado));
                t->ticket().bdCampo_LostFocus(0);
            } },
        kAparcadoBuscado,
        kAparcadoConCtrlB,
    };
    en_cada_mando(mandos, [&](pos::frmTicket1024So* t, const MandoTpv& m) {
        pos::TicketPantalla& k = t->ticket();
        const int32_t aparcado = ronda_tras_el_bocadillo(t);
        env.windows().clear();
        m.pulsa(t, aparcado);
        EXPECT_FALSE(k.TicketNuevo) << mensajes().toStdString();

        const QStringList guardados
            = filas(QStringLiteral("SELECT [Numero], [Aplazado] FROM [Cabecera Tickets de Venta] ORDER BY [Numero]"));
        ASSERT_EQ(guardados.size(), 2) << guardados.join(u' ').toStdString() << " " << mensajes().toStdString();
        EXPECT_EQ(guardados[0], QString::number(aparcado) + QStringLiteral("|true"));
        const int32_t ronda = guardados[1].section(u'|', 0, 0).toInt();
        EXPECT_EQ(guardados[1], QString::number(ronda) + QStringLiteral("|true"));
        EXPECT_EQ(lineas(aparcado), QStringList { "8|1" });
        EXPECT_EQ(lineas(ronda), (QStringList { "3|1", "5|1" }));
    });
}

// "Buscar" and Ctrl+B, with a round rung on a new ticket after table 3's
// parked sandwich: each opens the search over the ticket headers once. A
// search cancelled or that found nothing, and a ticket of another till
// (refused with its message), leave the round on the screen as it was and
// store nothing; the parked ticket chosen is shown, held by this terminal.
TEST_F(DivisionTpv, BuscarAbreLaBusquedaDeTickets)
{
    const auto buscando = [](const MandoTpv& m, pos::frmTicket1024So* t, std::function<void(pos::frmBuscar*)> accion) {
        test::EnCadaModal<pos::frmBuscar> busquedas(std::move(accion));
        m.pulsa(t, 0);
        EXPECT_EQ(busquedas.veces, 1);
    };
    en_cada_mando({ mando_otros("Buscar", "btnEncontrar"), mando_tecla("Ctrl+B", Qt::Key_B, Qt::ControlModifier) },
        [&](pos::frmTicket1024So* t, const MandoTpv& m) {
            pos::TicketPantalla& k = t->ticket();
            const int32_t aparcado = ronda_tras_el_bocadillo(t);
            const int32_t nuevo = k.bdCampo[0].toInt();
            const auto sigue_la_ronda = [&] {
                EXPECT_TRUE(k.TicketNuevo);
                EXPECT_EQ(k.bdCampo[0].toInt(), nuevo);
                EXPECT_EQ(articulos(k), (QStringList { "3", "5" }));
                EXPECT_EQ(lineas(nuevo), QStringList());
            };

            env.windows().clear();
            buscando(m, t, [](pos::frmBuscar* b) { QTest::mouseClick(b->btnCancelar(), Qt::LeftButton); });
            EXPECT_EQ(mensajes().toStdString(), "");
            sigue_la_ronda();
            // A search that finds nothing offers "[Ninguno]", which chooses
            // no ticket.
            buscando(m, t, [](pos::frmBuscar* b) {
                b->texBusqueda()->setText(QStringLiteral("no hay tal ticket"));
                QTest::mouseClick(b->btnActualizar(), Qt::LeftButton);
                EXPECT_EQ(b->lvRegistros()->topLevelItemCount(), 1);
                QTest::mouseClick(b->btnSeleccionar(), Qt::LeftButton);
            });
            EXPECT_EQ(mensajes().toStdString(), "");
            sigue_la_ronda();

            en_el_otro_terminal(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] ([Numero], [Fecha], [Aplazado], "
                                               "[flag]) VALUES (200001, ?, -1, '0')"),
                { QDate::currentDate() });
            env.windows().clear();
            buscando(m, t, [](pos::frmBuscar* b) { elige_ticket_buscado(b, 200001); });
            EXPECT_EQ(mensajes().toStdString(), "Este ticket corresponde a otra caja");
            sigue_la_ronda();
            en_el_otro_terminal(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE [Numero] = 200001"));

            env.windows().clear();
            buscando(m, t, [aparcado](pos::frmBuscar* b) { elige_ticket_buscado(b, aparcado); });
            EXPECT_EQ(mensajes().toStdString(), "");
            EXPECT_EQ(k.bdCampo[0].toInt(), aparcado);
            EXPECT_EQ(articulos(k), QStringList { "8" });
            EXPECT_EQ(k.PanelTicket[4], QStringLiteral("Aplazado"));
            EXPECT_EQ(filas(QStringLiteral("SELECT [flag] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                          { aparcado }),
                QStringList { k.TerminalActual });
        });
}

// A parked ticket reopened from the map with a beer rung since, then a new
// ticket by its keys (F2, Shift+F2, Ctrl+D), as by "Nuevo Ticket": the beer
// is stored on the parked ticket before the new ticket comes up.
TEST_F(DivisionTpv, LasTeclasDeTicketNuevoGuardanElReabierto)
{
    const std::vector<MandoTpv> mandos = {
        mando_boton("Nuevo Ticket", "btnNuevo"),
        mando_tecla("F2", Qt::Key_F2),
        mando_tecla("Shift+F2", Qt::Key_F2, Qt::ShiftModifier),
        mando_tecla("Ctrl+D", Qt::Key_D, Qt::ControlModifier),
    };
    en_cada_mando(mandos, [&](pos::frmTicket1024So* t, const MandoTpv& m) {
        pos::TicketPantalla& k = t->ticket();
        const int32_t numero = bocadillo_reabierto_del_mapa(t);
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        env.windows().clear();
        m.pulsa(t, numero);
        EXPECT_TRUE(k.TicketNuevo) << mensajes().toStdString();
        EXPECT_EQ(lineas(numero), (QStringList { "8|1", "3|1" })) << mensajes().toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado], [flag] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                      { numero }),
            QStringList { "true|0" });
    });
}

// F7 parks as the button whose caption names it: the reopened ticket with
// the beer rung since is stored parked.
TEST_F(DivisionTpv, F7AplazaComoSuBoton)
{
    en_cada_mando({ mando_boton("Aplazar Ticket", "btnAplazarTicket"), mando_tecla("F7", Qt::Key_F7) },
        [&](pos::frmTicket1024So* t, const MandoTpv& m) {
            const int32_t numero = bocadillo_reabierto_del_mapa(t);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
            env.windows().clear();
            m.pulsa(t, numero);
            EXPECT_EQ(lineas(numero), (QStringList { "8|1", "3|1" })) << mensajes().toStdString();
            EXPECT_EQ(
                filas(QStringLiteral("SELECT [Aplazado], [flag] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                    { numero }),
                QStringList { "true|0" });
        });
}

// The reopened ticket's beer cannot be stored (the other terminal changed
// the ticket meanwhile): the park or save on the way says why, and the
// command goes no further: no map, no list, no new ticket over it, no move
// (nor the ticket's number typed in the number box) past the refusal.
TEST_F(DivisionTpv, UnAplazamientoQueFallaDetieneElMando)
{
    const std::vector<MandoTpv> mandos = {
        mando_boton("Sala", "btnComedor"),
        mando_boton("Mesas Ocupadas", "btnVerAplazados"),
        mando_tecla("F6", Qt::Key_F6),
        mando_tecla("F2", Qt::Key_F2),
        mando_otros("Primero", "btnPrimero"),
        { "numero tecleado",
            [](pos::frmTicket1024So* t, int32_t numero) {
                t->ticket().pon_bdCampo(0, QString::number(numero));
                t->ticket().bdCampo_LostFocus(0);
            } },
    };
    en_cada_mando(mandos, [&](pos::frmTicket1024So* t, const MandoTpv& m) {
        pos::TicketPantalla& k = t->ticket();
        const int32_t numero = bocadillo_reabierto_del_mapa(t);
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        en_el_otro_terminal(
            QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Cantidad] = 2 WHERE [Numero] = ?"), { numero });
        test::EnCadaModal<QWidget> ventanas([](QWidget* v) { v->close(); }, t);
        env.windows().clear();
        m.pulsa(t, numero);
        EXPECT_EQ(ventanas.veces, 0) << "a window opened over the ticket";
        EXPECT_FALSE(mensajes().isEmpty());
        EXPECT_FALSE(k.TicketNuevo) << mensajes().toStdString();
        EXPECT_EQ(k.bdCampo[0].toInt(), numero);
        EXPECT_EQ(lineas(numero), QStringList { "8|2" });
    });
}

// Ctrl+C drops the ticket on screen as "Cancelar" does: a reopened parked
// ticket's beer rung since is not stored, and a new ticket comes up.
TEST_F(DivisionTpv, CtrlCCancelaComoCancelar)
{
    en_cada_mando({ mando_otros("Cancelar", "btnCancelar"), mando_tecla("Ctrl+C", Qt::Key_C, Qt::ControlModifier) },
        [&](pos::frmTicket1024So* t, const MandoTpv& m) {
            pos::TicketPantalla& k = t->ticket();
            const int32_t numero = bocadillo_reabierto_del_mapa(t);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
            m.pulsa(t, numero);
            EXPECT_TRUE(k.TicketNuevo);
            EXPECT_FALSE(k.hay_lineas_rejilla());
            EXPECT_EQ(lineas(numero), QStringList { "8|1" });
        });
}

namespace {

using test::disco_libre;
using test::disco_lleno;

const MandoTpv kSalir = mando_boton("Salir", "btnSalir");
const MandoTpv kCtrlS = mando_tecla("Ctrl+S", Qt::Key_S, Qt::ControlModifier);

// What the screen holds when the till is left: a round rung on a new ticket
// after table 3's parked sandwich, or table 3's ticket reopened with a beer
// rung since.
struct PantallaAlSalir {
    const char* nombre;
    std::function<int32_t(pos::frmTicket1024So*)> prepara; // gives table 3's ticket
    QStringList enPantalla;
    QStringList guardadas; // every stored line once the till is left
};

} // namespace

// With "chkAplazarAlSalir" on, Salir and Ctrl+S park the ticket on screen;
// a park that fails (the file full) says why and keeps the screen open with
// its lines. Once the file takes lines again, leaving parks them.
TEST_F(DivisionTpv, SalirConUnAplazamientoQueFallaSeQuedaEnPantalla)
{
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("chkAplazarAlSalir"), QStringLiteral("Si"));
    const PantallaAlSalir casos[] = {
        { "ronda nueva", ronda_tras_el_bocadillo, { "3", "5" }, { "8|1", "3|1", "5|1" } },
        { "ticket reabierto",
            [](pos::frmTicket1024So* t) {
                const int32_t numero = bocadillo_reabierto_del_mapa(t);
                t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
                return numero;
            },
            { "8", "3" }, { "8|1", "3|1" } },
    };
    for (const PantallaAlSalir& c : casos) {
        SCOPED_TRACE(c.nombre);
        en_cada_mando({ kSalir, kCtrlS }, [&](pos::frmTicket1024So* t, const MandoTpv& m) {
            pos::TicketPantalla& k = t->ticket();
            const int32_t numero = c.prepara(t);
            const QString mostrado = k.bdCampo[0];
            disco_lleno();
            env.windows().clear();
            m.pulsa(t, numero);
            EXPECT_TRUE(t->isVisible()) << "the screen closed over a ticket not parked";
            // The park's question, then the error that stopped it.
            EXPECT_EQ(env.windows().messages().size(), 2) << mensajes().toStdString();
            EXPECT_FALSE(mensajes().contains(QStringLiteral("aplazado"))) << mensajes().toStdString();
            EXPECT_EQ(k.bdCampo[0], mostrado);
            EXPECT_EQ(articulos(k), c.enPantalla);
            // Leaving once the file takes lines again parks them.
            disco_libre();
        });
        EXPECT_EQ(filas(QStringLiteral("SELECT [Articulo], [Cantidad] FROM [Lineas Tickets de Venta] ORDER BY [Numero], "
                                       "[Linea]")),
            c.guardadas);
        EXPECT_EQ(filas(QStringLiteral("SELECT DISTINCT [Aplazado] FROM [Cabecera Tickets de Venta]")),
            QStringList { "true" });
    }
}

// Without the setting, leaving a ticket whose lines are not stored (a round
// rung on a new ticket, a beer rung on a reopened one) asks first; "No" keeps
// the screen as it was, "Sí" leaves without storing them.
TEST_F(DivisionTpv, SalirSinAplazarPreguntaAntesDePerderLasLineas)
{
    const PantallaAlSalir casos[] = {
        { "ronda nueva", ronda_tras_el_bocadillo, { "3", "5" }, { "8|1" } },
        { "ticket reabierto",
            [](pos::frmTicket1024So* t) {
                const int32_t numero = bocadillo_reabierto_del_mapa(t);
                t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
                return numero;
            },
            { "8", "3" }, { "8|1" } },
    };
    for (const PantallaAlSalir& c : casos) {
        SCOPED_TRACE(c.nombre);
        en_cada_mando({ kSalir, kCtrlS }, [&](pos::frmTicket1024So* t, const MandoTpv& m) {
            pos::TicketPantalla& k = t->ticket();
            const int32_t numero = c.prepara(t);
            env.windows().clear();
            env.windows().answerMessage(MsgResult::No);
            m.pulsa(t, numero);
            EXPECT_TRUE(t->isVisible()) << "the screen closed without asking";
            EXPECT_TRUE(mensajes().contains(QStringLiteral("¿Salir sin guardarlo?"))) << mensajes().toStdString();
            EXPECT_EQ(articulos(k), c.enPantalla);
            // Asked again as the till is left: "Sí".
            env.windows().answerMessage(MsgResult::Yes);
        });
        EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta]")), QStringList { "1" });
        EXPECT_EQ(filas(QStringLiteral("SELECT [Articulo], [Cantidad] FROM [Lineas Tickets de Venta]")), c.guardadas);
    }
}

namespace {

// The payment window: 20 typed in the cash row, then accept.
void cobra_veinte(pos::frmTerminarTicketso* cobro)
{
    cobro->btnNumero[2]->click();
    cobro->btnNumero[0]->click();
    cobro->btnAceptar->click();
}

int32_t DivisionTpv::pago_retenido_del_bocadillo(pos::frmTicket1024So* t)
{
    const int32_t numero = bocadillo_reabierto_del_mapa(t);
    t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
    disco_lleno();
    {
        test::EnCadaModal<pos::frmTerminarTicketso> cobro(cobra_veinte);
        env.windows().clear();
        pulsa_boton_tpv(t, "btnTerminar");
        EXPECT_EQ(cobro.veces, 1);
    }
    EXPECT_TRUE(mensajes().contains(QStringLiteral("El cobro no se ha podido guardar"))) << mensajes().toStdString();
    disco_libre();
    return numero;
}

// In a list of parked tickets, the row of that number chosen (the list is
// cancelled when it lacks it).
void elige_aplazado(pos::frmBuscar* b, int32_t numero)
{
    QTreeWidget* l = b->lvRegistros();
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        if (l->topLevelItem(i)->text(0).toInt() == numero) {
            l->setCurrentItem(l->topLevelItem(i));
            b->btnSeleccionar_Click();
            return;
        }
    }
    ADD_FAILURE() << "ticket " << numero << " not listed";
    QTest::mouseClick(b->btnCancelar(), Qt::LeftButton);
}

// A command that chooses, in the window it opens, the other parked ticket
// (table 5's), or table 5 on the map.
MandoTpv mando_con_lista(const char* nombre, std::function<void(pos::frmTicket1024So*)> abre)
{
    return { nombre, [abre](pos::frmTicket1024So* t, int32_t otro) {
                test::EnCadaModal<pos::frmBuscar> lista([otro](pos::frmBuscar* b) { elige_aplazado(b, otro); });
                abre(t);
            } };
}
MandoTpv mando_con_mapa(const char* nombre, std::function<void(pos::frmTicket1024So*)> abre)
{
    return { nombre, [abre](pos::frmTicket1024So* t, int32_t) {
                test::EnCadaModal<pos::frmComedor> mapa(
                    [](pos::frmComedor* m) { test::toca_mesa_del_mapa(m, QStringLiteral("Mesa 5")); });
                abre(t);
            } };
}

} // namespace

// Table 3's ticket reopened with a beer rung since, charged, and the
// charge's save fails (the file full): the payment stays on the screen. Every
// command that would put another ticket on the screen (a new one, another
// table typed, touched on the map or chosen in "Mesas Ocupadas", the moves,
// the search, a number typed, "Incluir Ticket") or park it refuses and says
// why; the next "Cobrar" stores the charge with the beer, without a second
// payment.
TEST_F(DivisionTpv, TrasUnCobroQueNoSeGuardaNingunMandoDejaElTicket)
{
    const std::vector<MandoTpv> mandos = {
        mando_boton("Nuevo Ticket", "btnNuevo"),
        mando_tecla("F2", Qt::Key_F2),
        mando_tecla("Ctrl+D", Qt::Key_D, Qt::ControlModifier),
        { "Mesa",
            [](pos::frmTicket1024So* t, int32_t) {
                t->ticket().btnNumero_Click(5);
                pulsa_boton_tpv(t, "btnMesa");
            } },
        mando_otros("Primero", "btnPrimero"),
        mando_tecla("Ctrl+Left", Qt::Key_Left, Qt::ControlModifier),
        mando_con_lista("Mesas Ocupadas", [](pos::frmTicket1024So* t) { pulsa_boton_tpv(t, "btnVerAplazados"); }),
        mando_con_lista("F6", [](pos::frmTicket1024So* t) { QTest::keyClick(t, Qt::Key_F6); }),
        mando_con_lista("Incluir", [](pos::frmTicket1024So* t) { pulsa_control_otros(t, "btnAñadir"); }),
        mando_con_mapa("Sala", [](pos::frmTicket1024So* t) { pulsa_boton_tpv(t, "btnComedor"); }),
        mando_con_mapa("Ctrl+F2", [](pos::frmTicket1024So* t) { QTest::keyClick(t, Qt::Key_F2, Qt::ControlModifier); }),
        { "Buscar",
            [](pos::frmTicket1024So* t, int32_t otro) {
                test::EnCadaModal<pos::frmBuscar> busca([otro](pos::frmBuscar* b) { elige_ticket_buscado(b, otro); });
                pulsa_control_otros(t, "btnEncontrar");
            } },
        { "numero tecleado",
            [](pos::frmTicket1024So* t, int32_t otro) {
                t->ticket().pon_bdCampo(0, QString::number(otro));
                t->ticket().bdCampo_LostFocus(0);
            } },
        mando_boton("Aplazar", "btnAplazarTicket"),
        mando_tecla("F7", Qt::Key_F7),
    };
    en_cada_mando(mandos, [&](pos::frmTicket1024So* t, const MandoTpv& m) {
        pos::TicketPantalla& k = t->ticket();
        // Table 5's water, parked: the other ticket the commands could show.
        k.btnNumero_Click(5);
        pulsa_boton_tpv(t, "btnMesa");
        t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
        const int32_t otro = k.bdCampo[0].toInt();
        pulsa_boton_tpv(t, "btnAplazarTicket");
        const int32_t numero = pago_retenido_del_bocadillo(t);

        env.windows().clear();
        m.pulsa(t, otro);
        EXPECT_TRUE(mensajes().contains(QStringLiteral("pulse Cobrar"))) << mensajes().toStdString();
        EXPECT_EQ(k.bdCampo[0].toInt(), numero);
        EXPECT_EQ(articulos(k), (QStringList { "8", "3" }));
        EXPECT_EQ(k.texFP[1], QStringLiteral("Efectivo"));
        EXPECT_EQ(lineas(otro), QStringList { "5|1" });
        // The way out the refusal names is there.
        QWidget* cancelar = t->control_otros(QStringLiteral("btnCancelar"));
        ASSERT_NE(cancelar, nullptr);
        EXPECT_TRUE(cancelar->isEnabled());

        test::EnCadaModal<pos::frmTerminarTicketso> cobro(cobra_veinte);
        env.windows().clear();
        pulsa_boton_tpv(t, "btnTerminar");
        EXPECT_EQ(cobro.veces, 0) << "the payment was asked for again";
        EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado], [Entrega] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                      { numero }),
            QStringList { "false|20" })
            << mensajes().toStdString();
        EXPECT_EQ(lineas(numero), (QStringList { "8|1", "3|1" }));
    });
}

// Table 3's reopened ticket with a beer, charged with 20 in cash, and the
// save fails: the payment stays on the screen. What is chosen then goes with
// it into the charge the next "Cobrar" stores (the customer, the waiter); a
// change to what the payment was taken for (an article rung, a line deleted,
// its quantity or price, the discount, the tip, a customer whose own
// discount would change the total) is refused in words and leaves the
// ticket as charged. The payment window never opens again (a cash machine
// would be asked for the whole amount while holding the first).
TEST_F(DivisionTpv, UnPagoRetenidoGuardaLoElegidoDespuesORehusaEnPalabras)
{
    en_el_otro_terminal(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [Tarifa], [Forma de Pago]) "
                                       "VALUES (20, 'Cliente Veinte', 1, 2)"));
    en_el_otro_terminal(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [Tarifa], [Forma de Pago], "
                                       "[Descuento PP]) VALUES (21, 'Cliente Descuento', 1, 2, 10)"));
    const auto cliente = [](const char* codigo) {
        return [codigo](pos::frmTicket1024So* t) { test::elige_cliente_tpv(t, codigo); };
    };
    // The keypad that opens for the box scripted while it may open: a
    // refusal before it leaves nothing pending for a later window.
    const auto en_caja = [](int caja, const char* cifras) {
        return [caja, cifras](pos::frmTicket1024So* t) {
            test::EnCadaModal<pos::frmCantidadPrecio> teclado([cifras](pos::frmCantidadPrecio* f) {
                for (const QChar d : QString::fromLatin1(cifras))
                    QTest::mouseClick(f->btnNumero(d == u',' ? 10 : d.digitValue()), Qt::LeftButton);
                QTest::mouseClick(f->btnAceptar(), Qt::LeftButton);
            });
            auto* b = t->findChild<QLineEdit*>(QStringLiteral("bdCampo%1").arg(caja));
            ASSERT_NE(b, nullptr);
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    const auto con_cifra = [](const char* boton) {
        return [boton](pos::frmTicket1024So* t) {
            t->ticket().gridArticulos.Row = 1;
            pulsa_boton_tpv(t, "btnNumero2");
            pulsa_boton_tpv(t, boton);
        };
    };
    const struct {
        const char* nombre;
        std::function<void(pos::frmTicket1024So*)> cambia;
        bool rehusado;
        const char* cliente; // stored with the charge
        const char* camarero;
    } casos[] = {
        { "Cambiar Cliente", cliente("20"), false, "20", "1" },
        { "articulo", [](pos::frmTicket1024So* t) { t->tabArticulos()->pulsar_articulo(QStringLiteral("5")); }, true,
            "1", "1" },
        { "Eliminar",
            [](pos::frmTicket1024So* t) {
                t->ticket().gridArticulos.Row = 1;
                pulsa_boton_tpv(t, "btnArtEliminar");
            },
            true, "1", "1" },
        { "Cantidad", con_cifra("btnArtCantidad"), true, "1", "1" },
        { "Precio", con_cifra("btnArtPrecio"), true, "1", "1" },
        { "descuento", en_caja(20, "10"), true, "1", "1" },
        { "propina", en_caja(22, "10"), true, "1", "1" },
        { "cliente con descuento", cliente("21"), true, "1", "1" },
        { "Entrega a Cuenta", [](pos::frmTicket1024So* t) { pulsa_control_otros(t, "chkCuenta"); }, true, "1", "1" },
        { "Camarero",
            [](pos::frmTicket1024So* t) {
                pos::TicketPantalla& k = t->ticket();
                k.comCamarero = k.comCamareroItems.value(1);
                k.comCamarero_Click();
            },
            false, "1", "2" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sin_tickets();
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            const int32_t numero = pago_retenido_del_bocadillo(t);
            const QString total = k.etiImportes[8];

            env.windows().clear();
            c.cambia(t);
            EXPECT_EQ(mensajes().contains(QStringLiteral("no se puede cambiar")), c.rehusado) << mensajes().toStdString();
            EXPECT_EQ(articulos(k), (QStringList { "8", "3" }));
            EXPECT_EQ(k.etiImportes[8], total);

            test::EnCadaModal<pos::frmTerminarTicketso> cobro(cobra_veinte);
            env.windows().clear();
            pulsa_boton_tpv(t, "btnTerminar");
            EXPECT_EQ(cobro.veces, 0) << "the payment was asked for again";
            EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado], [Entrega], [Cliente], [Camarero] FROM [Cabecera "
                                           "Tickets de Venta] WHERE [Numero] = ?"),
                          { numero }),
                QStringList { QStringLiteral("false|20|%1|%2").arg(QString::fromLatin1(c.cliente), QString::fromLatin1(c.camarero)) })
                << mensajes().toStdString();
            EXPECT_EQ(lineas(numero), (QStringList { "8|1", "3|1" }));
            EXPECT_EQ(filas(QStringLiteral("SELECT [Cuenta] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                          { numero }),
                QStringList { "false" });
        });
    }
}

// A split by hand whose part 2 takes every line of table 3's ticket is the
// whole ticket moved: part 2 is charged, and no ticket without lines stays
// parked on the table nor on the screen.
TEST_F(DivisionTpv, UnaDivisionQueLoMueveTodoNoDejaLaMesaOcupada)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        const int32_t numero = bocadillo_reabierto_del_mapa(t);
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        test::EnCadaModal<pos::frmDividirTicket> divide([&](pos::frmDividirTicket* d) {
            d->btnTicket_Click(2);
            d->btnTicket_Click(2);
            d->btnTerminar_Click();
            if (d->isVisible())
                d->btnSalir_Click();
        });
        test::EnCadaModal<pos::frmTerminarTicketso> cobro(cobra_veinte);
        pulsa_dividir(t);
        ASSERT_EQ(divide.veces, 1) << mensajes().toStdString();
        EXPECT_EQ(cobro.veces, 1) << mensajes().toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero }),
            QStringList { "0" });
        EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta] WHERE [Mesa] = 3 AND "
                                       "[Aplazado] <> 0")),
            QStringList { "0" });
        EXPECT_EQ(filas(QStringLiteral("SELECT [Articulo], [Cantidad] FROM [Lineas Tickets de Venta] WHERE [Numero] IN "
                                       "(SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Mesa] = 3 AND "
                                       "[Aplazado] = 0) ORDER BY [Linea]")),
            (QStringList { "8|1", "3|1" }));
        EXPECT_NE(k.bdCampo[0].toInt(), numero);
        EXPECT_TRUE(articulos(k).isEmpty()) << articulos(k).join(u',').toStdString();
    });
}

// A park is a park whatever the ticket's total: a new ticket of 400
// hamburgers, or table 3's reopened ticket taken past 3.000 with them, parked
// with F7, stays parked on its table with all its lines; no invoice is made
// and the message names the ticket parked.
TEST_F(DivisionTpv, UnAplazamientoSobreElLimiteDeFacturaQuedaAplazado)
{
    const struct {
        const char* nombre;
        bool reabierto;
        QStringList guardadas;
    } casos[] = {
        { "ticket nuevo", false, { "11|400" } },
        { "ticket reabierto", true, { "8|1", "11|400" } },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sin_tickets();
        const QStringList facturas = filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Facturas de Venta]"));
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            if (c.reabierto)
                bocadillo_reabierto_del_mapa(t);
            else
                mesa_3_del_mapa(k);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            for (int d : { 4, 0, 0 })
                k.btnNumero_Click(d);
            k.btnArtCantidad_Click();
            ASSERT_GE(QString(k.etiImportes[8]).remove(u'.').replace(u',', u'.').toDouble(), 3000.0) << k.etiImportes[8].toStdString();
            const int32_t numero = k.bdCampo[0].toInt();
            env.windows().clear();
            QTest::keyClick(t, Qt::Key_F7);
            EXPECT_FALSE(mensajes().contains(QStringLiteral("excede"))) << mensajes().toStdString();
            EXPECT_TRUE(mensajes().contains(QStringLiteral("Ticket número %1 aplazado").arg(numero)))
                << mensajes().toStdString();
            EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado], [Mesa] FROM [Cabecera Tickets de Venta] WHERE "
                                           "[Numero] = ?"),
                          { numero }),
                QStringList { "true|3" });
            EXPECT_EQ(lineas(numero), c.guardadas);
        });
        EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Facturas de Venta]")), facturas);
    }
}

// This terminal shows table 3's parked ticket as the file holds it, then
// goes to another ticket, or to none, by every road there is: the ticket it
// left is free at once for the other terminal ("Barra B"), whether or not
// anything was stored on the way, and the ticket it shows is held only when
// its road holds it (a table, a list, the search). A table the other
// terminal holds is refused and the new ticket shown holds nothing. A mark
// the other terminal put on the ticket left (after "Liberar Mesas") stays
// that terminal's.
TEST_F(DivisionTpv, ElTicketQueSeDejaQuedaLibreParaElOtroTerminal)
{
    struct Camino {
        const char* nombre;
        std::function<void(pos::frmTicket1024So*, int32_t mesa5)> pulsa;
        // What is shown after: 5 and 6 the parked tickets of those tables,
        // 0 a new ticket, -1 the till left.
        int muestra;
        bool retenido; // the ticket shown is held by this terminal
        std::vector<MsgResult> respuestas = {};
        const char* otroTiene = nullptr; // the other terminal's mark: "5" or "3" (the table)
    };
    const auto lista = [](std::function<void(pos::frmTicket1024So*)> abre) {
        return [abre](pos::frmTicket1024So* t, int32_t mesa5) {
            test::EnCadaModal<pos::frmBuscar> l([mesa5](pos::frmBuscar* b) { elige_aplazado(b, mesa5); });
            abre(t);
        };
    };
    const auto mapa = [](std::function<void(pos::frmTicket1024So*)> abre) {
        return [abre](pos::frmTicket1024So* t, int32_t) {
            test::EnCadaModal<pos::frmComedor> m(
                [](pos::frmComedor* c) { test::toca_mesa_del_mapa(c, QStringLiteral("Mesa 5")); });
            abre(t);
        };
    };
    const auto buscado = [](std::function<void(pos::frmTicket1024So*)> abre) {
        return [abre](pos::frmTicket1024So* t, int32_t mesa5) {
            test::EnCadaModal<pos::frmBuscar> b([mesa5](pos::frmBuscar* f) { elige_ticket_buscado(f, mesa5); });
            abre(t);
        };
    };
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](pos::frmTicket1024So* t, int32_t) { QTest::keyClick(t, k, m); };
    };
    const auto otros = [](const char* b) { return [b](pos::frmTicket1024So* t, int32_t) { pulsa_control_otros(t, b); }; };
    const auto boton = [](const char* b) { return [b](pos::frmTicket1024So* t, int32_t) { pulsa_boton_tpv(t, b); }; };
    const auto mesa_5 = [](pos::frmTicket1024So* t, int32_t) {
        t->ticket().btnNumero_Click(5);
        pulsa_boton_tpv(t, "btnMesa");
    };
    const Camino caminos[] = {
        { "Mesa", mesa_5, 5, true },
        { "Sala, sin aplazar", mapa([](pos::frmTicket1024So* t) { pulsa_boton_tpv(t, "btnComedor"); }), 5, true,
            { MsgResult::No } },
        { "Sala, aplazando", mapa([](pos::frmTicket1024So* t) { pulsa_boton_tpv(t, "btnComedor"); }), 5, true,
            { MsgResult::Yes } },
        { "Ctrl+F2", mapa([](pos::frmTicket1024So* t) { QTest::keyClick(t, Qt::Key_F2, Qt::ControlModifier); }), 5,
            true },
        { "Mesas Ocupadas", lista([](pos::frmTicket1024So* t) { pulsa_boton_tpv(t, "btnVerAplazados"); }), 5, true,
            { MsgResult::No } },
        { "F6", lista([](pos::frmTicket1024So* t) { QTest::keyClick(t, Qt::Key_F6); }), 5, true, { MsgResult::No } },
        { "Primero", otros("btnPrimero"), 5, false },
        { "Anterior", otros("btnAnterior"), 5, false },
        { "Siguiente", otros("btnSiguiente"), 6, false },
        { "Ultimo", otros("btnUltimo"), 6, false },
        { "Ctrl+Shift+Left", tecla(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier), 5, false },
        { "Ctrl+Left", tecla(Qt::Key_Left, Qt::ControlModifier), 5, false },
        { "Ctrl+Right", tecla(Qt::Key_Right, Qt::ControlModifier), 6, false },
        { "Ctrl+Shift+Right", tecla(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier), 6, false },
        { "Buscar", buscado([](pos::frmTicket1024So* t) { pulsa_control_otros(t, "btnEncontrar"); }), 5, true },
        { "Ctrl+B", buscado([](pos::frmTicket1024So* t) { QTest::keyClick(t, Qt::Key_B, Qt::ControlModifier); }), 5,
            true },
        { "numero tecleado",
            [](pos::frmTicket1024So* t, int32_t mesa5) {
                t->ticket().pon_bdCampo(0, QString::number(mesa5));
                t->ticket().bdCampo_LostFocus(0);
            },
            5, false },
        { "Nuevo Ticket", boton("btnNuevo"), 0, false },
        { "F2", tecla(Qt::Key_F2), 0, false },
        { "Ctrl+D", tecla(Qt::Key_D, Qt::ControlModifier), 0, false },
        { "Cancelar", otros("btnCancelar"), 0, false },
        { "Ctrl+C", tecla(Qt::Key_C, Qt::ControlModifier), 0, false },
        { "Mesa que el otro terminal tiene", mesa_5, 0, false, {}, "5" },
        { "Mesa tras tomarla el otro terminal", mesa_5, 5, true, {}, "3" },
        { "Salir", boton("btnSalir"), -1, false },
    };
    en_el_otro_terminal(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Barra B')"));
    const auto marca = [this](int32_t numero) {
        return filas(QStringLiteral("SELECT [flag] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero })
            .value(0);
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        sin_tickets();
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            // Table 5's water, table 3's sandwich, table 6's beer, parked
            // in that order; then table 3's ticket, shown as it was parked.
            std::map<int, int32_t> aparcado;
            for (const auto& [mesa, articulo] : { std::pair { 5, "5" }, { 3, "8" }, { 6, "3" } }) {
                k.btnNumero_Click(mesa);
                pulsa_boton_tpv(t, "btnMesa");
                t->tabArticulos()->pulsar_articulo(QString::fromLatin1(articulo));
                aparcado[mesa] = k.bdCampo[0].toInt();
                pulsa_boton_tpv(t, "btnAplazarTicket");
            }
            k.btnNumero_Click(3);
            pulsa_boton_tpv(t, "btnMesa");
            const int32_t dejado = aparcado[3];
            ASSERT_EQ(k.bdCampo[0].toInt(), dejado) << mensajes().toStdString();
            ASSERT_EQ(marca(dejado), k.TerminalActual);
            const int32_t otraMesa = c.otroTiene && *c.otroTiene == '3' ? dejado : aparcado[5];
            if (c.otroTiene) // the manager's release first, where this terminal holds it
                en_el_otro_terminal(
                    QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '2' WHERE [Numero] = ?"), { otraMesa });

            env.windows().clear();
            for (MsgResult r : c.respuestas)
                env.windows().answerMessage(r);
            c.pulsa(t, aparcado[5]);
            if (c.otroTiene && *c.otroTiene == '5')
                EXPECT_TRUE(mensajes().contains(QStringLiteral("Barra B"))) << mensajes().toStdString();
            else
                EXPECT_FALSE(mensajes().contains(QStringLiteral("en uso"))) << mensajes().toStdString();
            if (c.muestra >= 0) {
                EXPECT_EQ(k.TicketNuevo, c.muestra == 0) << mensajes().toStdString();
                if (c.muestra > 0) {
                    EXPECT_EQ(k.bdCampo[0].toInt(), aparcado[c.muestra]) << mensajes().toStdString();
                    EXPECT_EQ(marca(aparcado[c.muestra]), c.retenido ? k.TerminalActual : QStringLiteral("0"));
                }
            }
            if (c.otroTiene && *c.otroTiene == '5')
                EXPECT_EQ(marca(aparcado[5]), u"2");
            if (c.otroTiene && *c.otroTiene == '3') {
                EXPECT_EQ(marca(dejado), u"2");
                return;
            }
            // Nobody holds table 3 now: the other terminal takes it.
            EXPECT_EQ(marca(dejado), u"0");
            EXPECT_EQ(pos::marca_terminal_ticket(*db::Database::open(estado().FicheroEmpresa), dejado,
                          QStringLiteral("2"), true),
                u"2");
            EXPECT_EQ(lineas(dejado), QStringList { "8|1" });
        });
    }
}

// Table 3's parked ticket reopened with a beer rung since, then another
// ticket shown by every road there is: the moves and their keys, table 5's
// ticket number typed in the number box, table 5 typed and "Mesa", touched
// on the map ("Sala", its park declined), chosen in "Mesas Ocupadas" or by
// F6 (their park declined), found by "Buscar"; or a new ticket. The beer is
// stored on table 3's ticket first, once, and table 5's ticket keeps its
// own line.
TEST_F(DivisionTpv, LoCambiadoEnUnReabiertoSeGuardaAntesDeMostrarOtro)
{
    struct Camino {
        const char* nombre;
        std::function<void(pos::frmTicket1024So*, int32_t mesa5)> pulsa;
        bool muestraMesa5; // else a new ticket
        std::vector<MsgResult> respuestas = {};
    };
    const auto lista = [](std::function<void(pos::frmTicket1024So*)> abre) {
        return [abre](pos::frmTicket1024So* t, int32_t mesa5) {
            test::EnCadaModal<pos::frmBuscar> l([mesa5](pos::frmBuscar* b) { elige_aplazado(b, mesa5); });
            abre(t);
        };
    };
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](pos::frmTicket1024So* t, int32_t) { QTest::keyClick(t, k, m); };
    };
    const Camino caminos[] = {
        { "Primero", [](pos::frmTicket1024So* t, int32_t) { pulsa_control_otros(t, "btnPrimero"); }, true },
        { "Ctrl+Left", tecla(Qt::Key_Left, Qt::ControlModifier), true },
        { "numero tecleado",
            [](pos::frmTicket1024So* t, int32_t mesa5) {
                t->ticket().pon_bdCampo(0, QString::number(mesa5));
                t->ticket().bdCampo_LostFocus(0);
            },
            true },
        { "Mesa",
            [](pos::frmTicket1024So* t, int32_t) {
                t->ticket().btnNumero_Click(5);
                pulsa_boton_tpv(t, "btnMesa");
            },
            true },
        { "Sala",
            [](pos::frmTicket1024So* t, int32_t) {
                test::EnCadaModal<pos::frmComedor> m(
                    [](pos::frmComedor* c) { test::toca_mesa_del_mapa(c, QStringLiteral("Mesa 5")); });
                pulsa_boton_tpv(t, "btnComedor");
            },
            true, { MsgResult::No } },
        { "Mesas Ocupadas", lista([](pos::frmTicket1024So* t) { pulsa_boton_tpv(t, "btnVerAplazados"); }), true,
            { MsgResult::No } },
        { "F6", lista([](pos::frmTicket1024So* t) { QTest::keyClick(t, Qt::Key_F6); }), true, { MsgResult::No } },
        { "Buscar",
            [](pos::frmTicket1024So* t, int32_t mesa5) {
                test::EnCadaModal<pos::frmBuscar> b([mesa5](pos::frmBuscar* f) { elige_ticket_buscado(f, mesa5); });
                pulsa_control_otros(t, "btnEncontrar");
            },
            true },
        { "Nuevo Ticket", [](pos::frmTicket1024So* t, int32_t) { pulsa_boton_tpv(t, "btnNuevo"); }, false },
        { "F2", tecla(Qt::Key_F2), false },
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        sin_tickets();
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            // Table 5's water and table 3's sandwich, parked in that order;
            // then table 3's ticket reopened and a beer rung on it.
            std::map<int, int32_t> aparcado;
            for (const auto& [mesa, articulo] : { std::pair { 5, "5" }, { 3, "8" } }) {
                k.btnNumero_Click(mesa);
                pulsa_boton_tpv(t, "btnMesa");
                t->tabArticulos()->pulsar_articulo(QString::fromLatin1(articulo));
                aparcado[mesa] = k.bdCampo[0].toInt();
                pulsa_boton_tpv(t, "btnAplazarTicket");
            }
            k.btnNumero_Click(3);
            pulsa_boton_tpv(t, "btnMesa");
            ASSERT_EQ(k.bdCampo[0].toInt(), aparcado[3]) << mensajes().toStdString();
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));

            env.windows().clear();
            for (MsgResult r : c.respuestas)
                env.windows().answerMessage(r);
            c.pulsa(t, aparcado[5]);
            EXPECT_EQ(lineas(aparcado[3]), (QStringList { "8|1", "3|1" })) << mensajes().toStdString();
            EXPECT_EQ(lineas(aparcado[5]), QStringList { "5|1" });
            EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta]")), QStringList { "2" });
            EXPECT_EQ(k.TicketNuevo, !c.muestraMesa5);
            if (c.muestraMesa5) {
                EXPECT_EQ(k.bdCampo[0].toInt(), aparcado[5]) << mensajes().toStdString();
                EXPECT_EQ(articulos(k), QStringList { "5" });
            }
        });
    }
}

namespace {

DivisionTpv::MesaEnTres DivisionTpv::divide_la_mesa_3_en_tres(pos::frmTicket1024So* t, const VentanaParte& ventana)
{
    pos::TicketPantalla& k = t->ticket();
    MesaEnTres r;
    mesa_3_del_mapa(k);
    for (const char* articulo : { "3", "5", "8" })
        t->tabArticulos()->pulsar_articulo(QString::fromLatin1(articulo));
    r.aparcado = k.bdCampo[0].toInt();
    k.btnAplazarTicket_Click();
    mesa_3_del_mapa(k);
    EXPECT_EQ(k.bdCampo[0].toInt(), r.aparcado) << mensajes().toStdString();
    const auto partes = [&] {
        const QStringList n = filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Mesa] = 3 "
                                                   "AND [Numero] <> ? ORDER BY [Numero]"),
            { r.aparcado });
        r.parte2 = n.value(0).toInt();
        r.parte3 = n.value(1).toInt();
    };
    test::EnCadaModal<pos::frmDividirTicket> divide([](pos::frmDividirTicket* d) {
        d->comDividir()->setCurrentIndex(d->comDividir()->findText(QStringLiteral("3")));
        d->btnTicket_Click(2);
        d->btnTicket_Click(3);
        d->btnTerminar_Click();
        if (d->isVisible())
            d->btnSalir_Click();
    });
    test::EnCadaModal<pos::frmTerminarTicketso> cobro([&](pos::frmTerminarTicketso* f) {
        partes();
        const int32_t numero = f->NumeroTicket().toInt();
        try {
            ventana(f, numero == r.parte2 ? 2 : numero == r.parte3 ? 3 : 0, r.parte2, r.parte3);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            f->reject();
        }
    });
    pulsa_dividir(t);
    EXPECT_EQ(divide.veces, 1) << mensajes().toStdString();
    partes();
    r.ventanas = cobro.veces;
    return r;
}

caja::FigurasCierre cierre_caja_1()
{
    caja::EntradaVistaCierre e;
    e.caja = 1;
    e.con_filas = false;
    return caja::muestra_cierre_caja(e).figuras;
}

// What a ticket's lines come to (prices with their tax, no discounts).
Currency total_lineas(int32_t numero)
{
    return Currency::fromDouble(test::filas_consulta(*estado().BaseDatosEmpresa,
        QStringLiteral("SELECT Sum([Cantidad] * [Precio]) FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"), { numero })
                                    .value(0)
                                    .toDouble());
}

QString columna_ticket(int32_t numero, const char* columna)
{
    return test::filas_consulta(*estado().BaseDatosEmpresa,
        QStringLiteral("SELECT [%1] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?").arg(QString::fromUtf8(columna)),
        { numero })
        .value(0);
}

// What the other terminal writes, run on its own connection to the company
// (the program's code reaches the company through the open one).
void en_el_otro_puesto(const std::shared_ptr<db::Database>& otro, const std::function<void()>& escribe)
{
    std::shared_ptr<db::Database> propio = std::exchange(estado().BaseDatosEmpresa, otro);
    try {
        escribe();
    } catch (...) {
        estado().BaseDatosEmpresa = propio;
        throw;
    }
    estado().BaseDatosEmpresa = propio;
}

// The back office's "Liberar Mesas de los Terminales", answered Yes: what
// it asked.
QString libera_mesas(backoffice::frmVenquor& w, test::TestEnvironment& env)
{
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Yes);
    w.mnuResetearMesasBloqueadas_Click();
    const QStringList dicho = env.windows().messages();
    EXPECT_EQ(dicho.value(dicho.size() - 1), QStringLiteral("Mesas liberadas correctamente."));
    return dicho.value(0);
}

} // namespace

// Table 3 split in three on this terminal: while a part's payment window is
// up, the other terminal ("Barra B") cannot take that part nor the next,
// which this terminal holds since the split was written; a part whose
// payment is cancelled is let go at once, and a part charged is free
// afterwards. A hold keeps its time, as "Liberar Mesas" lists it. While a
// payment window is up, this terminal reads the file as it stands.
TEST_F(DivisionTpv, LasPartesQueSeCobranLasRetieneEsteTerminal)
{
    en_el_otro_terminal(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Barra B')"));
    std::unique_ptr<db::Database> otro = db::Database::open(estado().FicheroEmpresa);
    abre_tpv([&](pos::frmTicket1024So* t) {
        const QString propio = t->ticket().TerminalActual;
        ASSERT_NE(vb::val(propio), 0);
        Currency efectivo;
        const MesaEnTres m = divide_la_mesa_3_en_tres(t, [&](pos::frmTerminarTicketso* f, int parte, int32_t p2, int32_t p3) {
            if (parte == 2) {
                EXPECT_EQ(pos::marca_terminal_ticket(*otro, p2, QStringLiteral("2"), true), propio);
                EXPECT_EQ(pos::marca_terminal_ticket(*otro, p3, QStringLiteral("2"), true), propio);
                EXPECT_FALSE(columna_ticket(p3, "FechaFlag").isEmpty()) << "the hold keeps its time";
                f->reject();
                return;
            }
            EXPECT_EQ(columna_ticket(p2, "flag"), u"0") << "the cancelled part is let go";
            EXPECT_EQ(pos::marca_terminal_ticket(*otro, p2, QStringLiteral("2"), true), u"2");
            // This terminal reads the file as it is now, not as it was when
            // the window opened.
            EXPECT_EQ(columna_ticket(p2, "flag"), u"2");
            EXPECT_EQ(pos::marca_terminal_ticket(*otro, p3, QStringLiteral("2"), true), propio);
            efectivo = cierre_caja_1().suma_efectivo;
            cobra_veinte(f);
        });
        EXPECT_EQ(m.ventanas, 2);
        EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado], [flag] FROM [Cabecera Tickets de Venta] WHERE [Numero] IN "
                                       "(?, ?) ORDER BY [Numero]"),
                      { m.parte2, m.parte3 }),
            (QStringList { "true|2", "false|0" }))
            << mensajes().toStdString();
        EXPECT_EQ(columna_ticket(m.parte3, "Forma de Pago"), u"Efectivo");
        EXPECT_EQ(cierre_caja_1().suma_efectivo - efectivo, total_lineas(m.parte3));
    });
}

// Table 3 split in three with every sale at the invoice limit: while part
// 2's payment window is up the manager frees the tables ("Liberar Mesas",
// which frees the parts held) and the other terminal takes part 2 and
// charges it, which makes it invoice 1. Accepting the split's window is
// refused in the till's words under the write lock: part 2 stays invoice
// 1's, no second invoice of it is written, the closing counts its cash once,
// and deleting invoice 1 gives no stock back (the ticket booked it). Part 3
// is charged and invoiced as usual.
TEST_F(DivisionTpv, UnaParteQueElOtroTerminalCobraEnElLimiteNoSeFacturaDosVeces)
{
    en_el_otro_terminal(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Barra B')"));
    en_el_otro_terminal(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac] = 1"));
    estado().ImporteMinimoFactura = 1;
    en_el_otro_terminal(QStringLiteral("UPDATE [Articulos] SET [No Actualizar Stock] = ?, [Stock] = ? WHERE [Referencia] = ?"),
        { false, 24, QStringLiteral("3") });
    const auto stock = [this] {
        return filas(QStringLiteral("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = '3'")).value(0).toDouble();
    };
    const auto facturas = [this] { return filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]")); };
    const auto recibos = [this] {
        return filas(QStringLiteral("SELECT [Factura], [Importe], [Estado] FROM [Recibos de Clientes] ORDER BY [Factura]"));
    };
    const std::shared_ptr<db::Database> otro = db::Database::open(estado().FicheroEmpresa);
    MesaEnTres m;
    int32_t suya = 0; // the invoice the other terminal's charge made
    Currency efectivo; // the closing's cash once the other terminal charged
    abre_tpv([&](pos::frmTicket1024So* t) {
        m = divide_la_mesa_3_en_tres(t, [&](pos::frmTerminarTicketso* f, int parte, int32_t p2, int32_t p3) {
            if (parte == 2) {
                // The parts held are listed and freed as any table.
                const QString pregunta = libera_mesas(*w, env);
                for (const int32_t n : { p2, p3 })
                    EXPECT_TRUE(pregunta.contains(QStringLiteral("(ticket %1)").arg(n))) << pregunta.toStdString();
                ASSERT_EQ(pos::marca_terminal_ticket(*otro, p2, QStringLiteral("2"), true), u"2");
                // Its charge in cash, as its till stores it: the ticket
                // charged and let go, and its invoice in the same write.
                en_el_otro_puesto(otro, [&] {
                    db::Database& base = base_empresa_abierta();
                    db::Transaction tr(base);
                    base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = ?, [Forma de "
                                                "Pago] = 'Efectivo', [Entrega] = 20, [FormaPago1] = 'Efectivo', "
                                                "[Entrega1] = 20, [flag] = '0' WHERE [Numero] = ?"),
                        { false, p2 });
                    suya = pos::factura_venta_en_limite(base, p2);
                    tr.commit();
                    efectivo = cierre_caja_1().suma_efectivo;
                });
                env.windows().clear();
            }
            cobra_veinte(f);
        });
    });
    ASSERT_EQ(m.ventanas, 2);
    ASSERT_EQ(suya, 1);
    EXPECT_TRUE(mensajes().contains(QStringLiteral("El ticket nº %1 es la venta de la factura nº 1 y no se puede "
                                                   "cambiar. Elimine antes la factura desde Facturas de Venta.")
                                        .arg(m.parte2)))
        << mensajes().toStdString();
    EXPECT_FALSE(mensajes().contains(QStringLiteral("Tickets ya Cobrado"))) << mensajes().toStdString();
    EXPECT_EQ(columna_ticket(m.parte2, "FacturaTicket"), u"1");
    EXPECT_EQ(columna_ticket(m.parte3, "FacturaTicket"), u"2");
    EXPECT_EQ(facturas(), (QStringList { "1", "2" }));
    EXPECT_EQ(recibos(),
        (QStringList { QStringLiteral("1|%1|Pagado").arg(total_lineas(m.parte2).toString()),
            QStringLiteral("2|%1|Pagado").arg(total_lineas(m.parte3).toString()) }));
    EXPECT_EQ(cierre_caja_1().suma_efectivo - efectivo, total_lineas(m.parte3));
    EXPECT_EQ(filas(QStringLiteral("SELECT [flag] FROM [Cabecera Tickets de Venta] WHERE [Numero] IN (?, ?)"),
                  { m.parte2, m.parte3 }),
        (QStringList { "0", "0" }));

    // Ventas > Facturas de Venta: invoice 1 deleted. Its ticket keeps the
    // stock it booked.
    const double vendido = stock();
    ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuVenFacturas")));
    editores::frmFacVentas* f = test::ventana_al_frente<editores::frmFacVentas>(*w);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->logica()->muestra_numero(1));
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Yes);
    env.windows().answerMessage(MsgResult::Yes);
    f->logica()->elimina_documento();
    EXPECT_EQ(facturas(), QStringList { "2" }) << mensajes().toStdString();
    EXPECT_EQ(stock(), vendido);
    EXPECT_EQ(columna_ticket(m.parte2, "FacturaTicket"), u"0");
}

// Table 3 split in three, charges under the invoice limit: while part 2's
// payment window is up the manager frees the tables and the other terminal
// charges part 3 on credit to a customer and invoices it by hand. Part 2 is
// charged; part 3 is not charged again: its window does not open, the split
// says why, and part 3 stays the invoice's, owed by the customer, out of the
// closing's cash.
TEST_F(DivisionTpv, UnaParteQueElOtroTerminalFacturaAManoNoSeCobraOtraVez)
{
    en_el_otro_terminal(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Barra B')"));
    const int32_t cliente = filas(QStringLiteral("SELECT Min([Codigo]) FROM [Clientes]")).value(0).toInt();
    ASSERT_NE(cliente, 0);
    const auto saldo = [cliente] {
        return Currency::fromDouble(texto_a_double(
            documentos::dime_campo_calculado(QStringLiteral("Clientes"), cliente, QStringLiteral("Saldo Actual"))));
    };
    const auto recibos = [this] {
        return filas(QStringLiteral("SELECT [Factura], [Importe], [Estado] FROM [Recibos de Clientes] ORDER BY [Factura]"));
    };
    const std::shared_ptr<db::Database> otro = db::Database::open(estado().FicheroEmpresa);
    const Currency debia = saldo();
    MesaEnTres m;
    Currency efectivo;
    QStringList facturada; // part 3's receipts once the other terminal invoiced it
    abre_tpv([&](pos::frmTicket1024So* t) {
        m = divide_la_mesa_3_en_tres(t, [&](pos::frmTerminarTicketso* f, int parte, int32_t, int32_t p3) {
            if (parte == 2) {
                libera_mesas(*w, env);
                ASSERT_EQ(pos::marca_terminal_ticket(*otro, p3, QStringLiteral("2"), true), u"2");
                otro->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = ?, [Forma de "
                                                   "Pago] = 'Pendiente', [Entrega] = 0, [FormaPago1] = 'Pendiente', "
                                                   "[Entrega1] = 0, [Cliente] = ?, [flag] = '0' WHERE [Numero] = ?"),
                    { false, cliente, p3 });
                editores::PeticionFacturaTicket p;
                p.ticket = p3;
                p.cliente = cliente;
                p.terminal = QStringLiteral("2");
                en_el_otro_puesto(otro, [&] {
                    EXPECT_TRUE(editores::escribe_factura_ticket({}, p, {}));
                    facturada = recibos();
                    efectivo = cierre_caja_1().suma_efectivo;
                });
                env.windows().clear();
            }
            cobra_veinte(f);
        });
    });
    EXPECT_EQ(m.ventanas, 1) << "part 3's payment window opened";
    // Said in the invoice's words: the sale is the invoice's, whoever charged it.
    EXPECT_TRUE(mensajes().contains(QStringLiteral("El ticket nº %1 es la venta de la factura nº 1 y no se puede "
                                                   "cambiar. Elimine antes la factura desde Facturas de Venta.")
                                        .arg(m.parte3)))
        << mensajes().toStdString();
    EXPECT_FALSE(mensajes().contains(QStringLiteral("Tickets ya Cobrado"))) << mensajes().toStdString();
    EXPECT_EQ(columna_ticket(m.parte2, "Forma de Pago"), u"Efectivo");
    EXPECT_EQ(columna_ticket(m.parte3, "Forma de Pago"), u"Facturado");
    EXPECT_EQ(facturada, QStringList { QStringLiteral("1|%1|Pendiente").arg(total_lineas(m.parte3).toString()) });
    EXPECT_EQ(recibos(), facturada);
    EXPECT_EQ(saldo() - debia, total_lineas(m.parte3));
    EXPECT_EQ(cierre_caja_1().suma_efectivo - efectivo, total_lineas(m.parte2));
    EXPECT_EQ(filas(QStringLiteral("SELECT [flag] FROM [Cabecera Tickets de Venta] WHERE [Numero] IN (?, ?)"),
                  { m.parte2, m.parte3 }),
        (QStringList { "0", "0" }));
}
