// The commands of the ticket screen by the state of the ticket on it, on the
// real windows, offscreen, with the program started as it starts (the
// example company, the first start's settings): a new empty ticket, one with
// lines, a parked one reopened, a charged one, one cancelled, a closed shift
// and a ticket another terminal holds. Each state is reached as a person
// reaches it; what each button allows, says and stores is checked. Only the
// message boxes are answered from a script.
#include "backoffice/frmvenquor.h"
#include "core/estado.h"
#include "options/opcionesgenerales.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "pos/cobro/cobroticket.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/division/frmdividirticket.h"
#include "pos/dialogos/frmbuscar.h"
#include "controls/briskobutton.h"
#include "pos/dialogos/frmcantidadprecio.h"
#include "pos/dialogos/frmteclado.h"
#include "pos/pantalla/frmrejillaticket.h"
#include "pos/pantalla/panelescajon.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/frminicioticket.h"
#include "pos/ticket/reglascomandos.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/tecleotpv.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

using namespace vq;

namespace {


// The payment window: the amount typed in the cash row, then accept.
void cobra_veinte_en_efectivo(pos::frmTerminarTicketso* cobro)
{
    // The keys are indexed by their digit, so pressing 2 and then 0 enters 20. The cases that
    // charge look for that figure afterwards: a charged header reads "false|20", not parked and 20
    // handed over.
    cobro->btnNumero[2]->click();
    cobro->btnNumero[0]->click();
    cobro->btnAceptar->click();
}

// Fixture for the tests below. The static helpers act on the window they are given, the others
// read or write the company file behind it. They are public because the case tables receive the
// fixture as ComandosTicket&, and C++ does not let a derived test class reach its base's protected
// non-static members through a base reference.
class ComandosTicket : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        // A fatal failure while the folder is prepared leaves SetUp here, before a company is
        // opened from a folder that is not ready; the test framework then skips the test body.
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        recibos_al_puerto();
        cobro_sin_preguntas();
        crea_ventana();
        w->show();
    }

public:
    // One text per row, its columns joined with "|". An empty list means the ticket was not
    // stored; "true|..." is a parked ticket and "false|20" one charged with 20 handed over.
    QStringList cabecera(int32_t numero) const
    {
        return filas(QStringLiteral("SELECT [Aplazado], [Entrega] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
            { numero });
    }
    QStringList lineas(int32_t numero) const
    {
        // The order by [Linea] lets a test compare the list as a sequence: { "3", "2" } means that
        // article 3 was stored ahead of article 2.
        return filas(
            QStringLiteral("SELECT [Articulo] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? ORDER BY [Linea]"),
            { numero });
    }
    void en_el_otro_terminal(const QString& sql, const QVariantList& p = {})
    {
        // The statement goes straight to the company file, past the window, so the screen can know
        // of the change only by reading the file again. The tests use it to close the shift or
        // take a ticket under an open window, and to empty the tables between cases.
        db::Database::open(estado().FicheroEmpresa)->execute(sql, p);
    }

    // The person's moves, each through the window, which then shows the
    // ticket as it stands.
    static void toca_articulo(pos::frmTicket1024So* t, const char* referencia)
    {
        t->tabArticulos()->pulsar_articulo(QString::fromLatin1(referencia));
    }
    static void pulsa(pos::frmTicket1024So* t, const char* boton)
    {
        QPushButton* b = t->boton_comando(QString::fromLatin1(boton));
        // A failed assertion returns from this helper and not from the test, so the caller goes on
        // with its next step and the failure shows the name of the button.
        ASSERT_NE(b, nullptr) << boton;
        // click() does nothing on a disabled button, as with a person's press. A test that wants
        // the command itself while its button is disabled has to call the handler.
        b->click();
    }
    static void pulsa_otros(pos::frmTicket1024So* t, const char* control)
    {
        // The name is read as UTF-8, unlike in pulsa, because "btnAñadir" has a letter outside
        // ASCII and would not be found if its bytes were taken as Latin-1.
        QWidget* b = t->control_otros(QString::fromUtf8(control));
        ASSERT_NE(b, nullptr) << control;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void mesa(pos::frmTicket1024So* t, int numero)
    {
        // The number goes in as one key press, so the tables used here have a single digit. It has
        // to be typed before btnMesa is pressed, which takes what was typed as the table.
        t->ticket().btnNumero_Click(numero);
        pulsa(t, "btnMesa");
    }
    // A drink on table 3, parked, and the table touched again: the parked
    // ticket, reopened.
    static int32_t aplazado_reabierto(pos::frmTicket1024So* t)
    {
        mesa(t, 3);
        toca_articulo(t, "3");
        // The number is read before the park: parking leaves a new ticket on the screen, and
        // bdCampo[0] would then give that one's number.
        const int32_t numero = t->ticket().bdCampo[0].toInt();
        pulsa(t, "btnAplazarTicket");
        mesa(t, 3);
        return numero;
    }
    // A drink charged in cash; the charged ticket stays on the screen.
    static int32_t cobrado(pos::frmTicket1024So* t)
    {
        toca_articulo(t, "3");
        const int32_t numero = t->ticket().bdCampo[0].toInt();
        // The handler must be in place before the press, because the payment window is modal and
        // the click does not return until it closes. The object counts the openings in veces, read
        // after the click.
        test::EnCadaModal<pos::frmTerminarTicketso> cobro(cobra_veinte_en_efectivo);
        pulsa(t, "btnTerminar");
        // EXPECT and not ASSERT: the function returns a value, and a fatal assertion can be used
        // only where the function returns void.
        EXPECT_EQ(cobro.veces, 1);
        return numero;
    }
    static bool habilitado(pos::frmTicket1024So* t, const char* boton)
    {
        QPushButton* b = t->boton_comando(QString::fromLatin1(boton));
        // A button that does not exist counts as disabled, so a wrong name makes an expectation of
        // true fail instead of crashing the test.
        return b && b->isEnabled();
    }
};

} // namespace

// What each state leaves pressable: Cobrar only with something to charge and
// not charged yet; the line grid and the other commands of a new or parked
// ticket always, also after "Cancelar".
TEST_F(ComandosTicket, CadaEstadoHabilitaLoQueAdmite)
{
    // One row of the table: how to reach the state, the state that estado_comandos must then
    // compute, and whether Cobrar is enabled in it. The last two are kept apart because new-empty
    // and charged are different states that both leave Cobrar disabled.
    struct Caso {
        const char* estado;
        std::function<void(pos::frmTicket1024So*)> prepara;
        pos::EstadoComandos esperado;
        bool cobrar;
    };
    const Caso casos[] = {
        { "nuevo vacío", [](pos::frmTicket1024So*) {}, pos::EstadoComandos::NuevoVacio, false },
        { "nuevo con líneas", [](pos::frmTicket1024So* t) { toca_articulo(t, "3"); },
            pos::EstadoComandos::NuevoConLineas, true },
        { "aplazado", [](pos::frmTicket1024So* t) { aplazado_reabierto(t); }, pos::EstadoComandos::AplazadoCargado,
            true },
        { "cobrado", [](pos::frmTicket1024So* t) { cobrado(t); }, pos::EstadoComandos::Cobrado, false },
        { "cancelado",
            [](pos::frmTicket1024So* t) {
                // The line is rung but not saved, so "Cancelar" has to drop it and leave a ticket
                // that counts as new and empty again.
                toca_articulo(t, "3");
                pulsa_otros(t, "btnCancelar");
            },
            pos::EstadoComandos::NuevoVacio, false },
        { "tras F7, nuevo vacío",
            [](pos::frmTicket1024So* t) {
                // Table 4 keeps this case off table 3, where the parked case above works; this
                // loop deletes no tickets between its cases. The ticket goes away to its table and
                // the screen is left with a new one, hence NuevoVacio.
                mesa(t, 4);
                toca_articulo(t, "3");
                pulsa(t, "btnAplazarTicket");
            },
            pos::EstadoComandos::NuevoVacio, false },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        // Each case gets a window of its own, so the state of one ticket on the screen does not
        // carry over to the next case.
        abre_tpv([&](pos::frmTicket1024So* t) {
            c.prepara(t);
            EXPECT_EQ(pos::estado_comandos(t->ticket()), c.esperado) << mensajes().toStdString();
            EXPECT_EQ(habilitado(t, "btnTerminar"), c.cobrar);
            // These eight are expected enabled in all six cases, the charged ticket included.
            // Where a command does not apply to a state, the refusal comes from the command itself
            // as a message, which the next test checks.
            for (const char* b : { "btnImprimir", "btnCajon", "btnCliente", "btnNuevo", "btnSalir", "btnComprobante",
                     "btnImpresora2", "btnMesa" })
                EXPECT_TRUE(habilitado(t, b)) << b;
            EXPECT_TRUE(t->gridArticulos()->isEnabled());
            // A line rung now goes on the ticket and Cobrar follows it.
            if (c.esperado == pos::EstadoComandos::NuevoVacio) {
                // Applies to the new, the cancelled and the just-parked case. Row 1 is the first
                // line of the grid, so finding article 5 there also proves that the grid was
                // empty: a line left from the earlier ticket would have pushed it to row 2.
                toca_articulo(t, "5");
                EXPECT_EQ(t->ticket().gridArticulos.TextMatrix(1, 0), QStringLiteral("5"));
                EXPECT_TRUE(habilitado(t, "btnTerminar"));
            }
        });
    }
}

// What a press does in each state, and what the file then holds.
TEST_F(ComandosTicket, CadaMandoRespondeSegunElEstado)
{
    // The cases of a ticket held elsewhere write '2' in its [flag]; this row makes terminal 2
    // exist in the company. Once is enough, since the cleaning between cases does not touch
    // [Terminales].
    en_el_otro_terminal(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Terraza')"));
    // A case runs in two halves with the message check between them: pulsa brings about the state,
    // presses and returns the ticket's number, then comprueba looks at the screen and the file
    // using that number.
    struct Caso {
        const char* nombre;
        // Brings the ticket to its state and presses; the ticket's number.
        std::function<int32_t(pos::frmTicket1024So*, ComandosTicket&)> pulsa;
        const char* mensaje; // what the screen says ("" nothing)
        // May be nullptr when the message is all there is to check; the loop tests for that before
        // calling it.
        std::function<void(pos::frmTicket1024So*, ComandosTicket&, int32_t)> comprueba;
    };
    const Caso casos[] = {
        { "nuevo vacío: Cobrar (la tecla) no cobra nada",
            [](pos::frmTicket1024So* t, ComandosTicket&) {
                const int32_t n = t->ticket().bdCampo[0].toInt();
                // The window is not expected. The handler is there so that, if it did open, it
                // would be closed and counted instead of holding the test up for ever.
                test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) { c->reject(); });
                // The handler is called directly because the button is disabled on an empty ticket
                // and click() would do nothing, which would prove nothing about the command.
                t->ticket().btnTerminar_Click();
                EXPECT_EQ(cobro.veces, 0) << "the payment window opened";
                return n;
            },
            "",
            [](pos::frmTicket1024So* t, ComandosTicket& f, int32_t n) {
                EXPECT_TRUE(f.cabecera(n).isEmpty());
                // The same number is still on the screen: the refused charge neither stored the
                // empty ticket nor moved on to another one.
                EXPECT_EQ(t->ticket().bdCampo[0].toInt(), n);
            } },
        { "nuevo vacío: Ctrl+G (cerrar y guardar) no guarda nada",
            [](pos::frmTicket1024So* t, ComandosTicket&) {
                const int32_t n = t->ticket().bdCampo[0].toInt();
                QTest::keyClick(t->gridArticulos(), Qt::Key_G, Qt::ControlModifier);
                return n;
            },
            "",
            [](pos::frmTicket1024So* t, ComandosTicket& f, int32_t n) {
                EXPECT_TRUE(f.cabecera(n).isEmpty());
                // PanelTicket[4] is the state shown to the person: "Abierto" for a ticket in
                // progress, "Aplazado" for a parked one and "Cerrado" for a charged one.
                EXPECT_EQ(t->ticket().PanelTicket[4], QStringLiteral("Abierto"));
            } },
        { "cancelado y reabierto de su mesa: se cobra",
            [](pos::frmTicket1024So* t, ComandosTicket&) {
                // Cancelling a reopened ticket takes it off the screen but leaves it parked in the
                // file, so touching table 3 brings the same number back. The final check reads
                // that number n: it must have become "false|20", charged and no longer parked.
                const int32_t n = aplazado_reabierto(t);
                pulsa_otros(t, "btnCancelar");
                mesa(t, 3);
                EXPECT_TRUE(habilitado(t, "btnTerminar"));
                test::EnCadaModal<pos::frmTerminarTicketso> cobro(cobra_veinte_en_efectivo);
                pulsa(t, "btnTerminar");
                return n;
            },
            "",
            [](pos::frmTicket1024So*, ComandosTicket& f, int32_t n) {
                EXPECT_EQ(f.cabecera(n), QStringList { "false|20" });
            } },
        { "nuevo con líneas: Incluir Ticket trae el aplazado con ellas",
            [](pos::frmTicket1024So* t, ComandosTicket&) {
                // Ticket n is parked with article 3, then a second ticket on table 6 gets article
                // 2 and is not saved. Including n makes the screen take the number n, with the
                // stored line first and the unsaved one after it: 3, 2.
                mesa(t, 3);
                toca_articulo(t, "3");
                const int32_t n = t->ticket().bdCampo[0].toInt();
                pulsa(t, "btnAplazarTicket");
                mesa(t, 6);
                toca_articulo(t, "2");
                // Created here because it needs n, and before the press because the search window
                // is modal.
                test::EnCadaModal<pos::frmBuscar> elige(test::elige_numero_buscado(n));
                pulsa_otros(t, "btnAñadir");
                EXPECT_EQ(elige.veces, 1);
                return n;
            },
            "",
            [](pos::frmTicket1024So* t, ComandosTicket& f, int32_t n) {
                pos::TicketPantalla& k = t->ticket();
                EXPECT_EQ(k.bdCampo[0].toInt(), n);
                EXPECT_EQ(k.gridArticulos.TextMatrix(1, 0), QStringLiteral("3"));
                EXPECT_EQ(k.gridArticulos.TextMatrix(2, 0), QStringLiteral("2"));
                // Charged, the ticket holds both.
                EXPECT_TRUE(habilitado(t, "btnTerminar"));
                // This charge comes after the loop has checked the messages, so whatever it says
                // does not count against the empty message of the case. It shows that the joined
                // lines are saved together under n, not just drawn in the grid.
                test::EnCadaModal<pos::frmTerminarTicketso> cobro(cobra_veinte_en_efectivo);
                pulsa(t, "btnTerminar");
                EXPECT_EQ(cobro.veces, 1) << f.mensajes().toStdString();
                EXPECT_EQ(f.cabecera(n), QStringList { "false|20" });
                EXPECT_EQ(f.lineas(n), (QStringList { "3", "2" }));
            } },
        { "aplazado con una línea sin guardar: Incluir Ticket la guarda con lo traído",
            [](pos::frmTicket1024So* t, ComandosTicket&) {
                // The reverse of the case above: the ticket on the screen is already stored, so it
                // keeps its own number n and the other one is brought into it. Table 3 holds 3 in
                // the file and 5 unsaved, table 4 gives 2, and the file must end with 3, 5, 2
                // under n. A 5 missing there would mean that the unsaved line was lost in the
                // merge.
                mesa(t, 4);
                toca_articulo(t, "2");
                const int32_t otro = t->ticket().bdCampo[0].toInt();
                pulsa(t, "btnAplazarTicket");
                const int32_t n = aplazado_reabierto(t);
                toca_articulo(t, "5");
                test::EnCadaModal<pos::frmBuscar> elige(test::elige_numero_buscado(otro));
                pulsa_otros(t, "btnAñadir");
                EXPECT_EQ(elige.veces, 1);
                return n;
            },
            "",
            [](pos::frmTicket1024So* t, ComandosTicket& f, int32_t n) {
                EXPECT_EQ(t->ticket().bdCampo[0].toInt(), n);
                EXPECT_EQ(f.lineas(n), (QStringList { "3", "5", "2" }));
                EXPECT_EQ(t->ticket().gridArticulos.TextMatrix(2, 0), QStringLiteral("5"));
            } },
        { "cobrado: Cocina lo dice",
            [](pos::frmTicket1024So* t, ComandosTicket&) {
                const int32_t n = cobrado(t);
                pulsa(t, "btnImpresora2");
                return n;
            },
            "Este ticket ya está cobrado y no le queda nada por enviar a cocina.",
            [](pos::frmTicket1024So* t, ComandosTicket&, int32_t n) { EXPECT_EQ(t->ticket().bdCampo[0].toInt(), n); } },
        { "cobrado: Cajón no lo quita de la pantalla",
            [](pos::frmTicket1024So* t, ComandosTicket&) {
                const int32_t n = cobrado(t);
                pulsa(t, "btnCajon");
                return n;
            },
            "",
            [](pos::frmTicket1024So* t, ComandosTicket&, int32_t n) {
                // The drawer panel is part of the screen and not a modal window, so the press
                // returns with the panel still showing and the reason can be touched afterwards.
                EXPECT_TRUE(t->ticket().frmCajonVisible);
                // A reason touched: the drawer opens, the panel goes.
                auto* motivo = t->panelesCajon().frmCajon->findChild<QPushButton*>(QStringLiteral("cmdMoCajon0"));
                ASSERT_NE(motivo, nullptr);
                motivo->click();
                EXPECT_FALSE(t->ticket().frmCajonVisible);
                EXPECT_EQ(t->ticket().bdCampo[0].toInt(), n);
                // The charged ticket must come through the opening and closing of the panel whole:
                // same number, still closed and its line still in the grid.
                EXPECT_EQ(t->ticket().PanelTicket[4], QStringLiteral("Cerrado"));
                EXPECT_EQ(t->ticket().gridArticulos.TextMatrix(1, 0), QStringLiteral("3"));
            } },
        { "cobrado: Aplazar no lo aplaza",
            [](pos::frmTicket1024So* t, ComandosTicket&) {
                const int32_t n = cobrado(t);
                pulsa(t, "btnAplazarTicket");
                return n;
            },
            "Imposible modificar un ticket ya facturado.",
            [](pos::frmTicket1024So*, ComandosTicket& f, int32_t n) { EXPECT_EQ(f.cabecera(n), QStringList { "false|20" }); } },
        { "cobrado: Dividir no lo divide",
            [](pos::frmTicket1024So* t, ComandosTicket&) {
                const int32_t n = cobrado(t);
                // Called through the ticket, not through the button. A charged ticket is no longer
                // parked, and the command accepts parked ones alone, so the message is the whole
                // result.
                t->ticket().btnDividir_Click();
                return n;
            },
            "Solo se pueden dividir tickets aplazados.", nullptr },
        { "turno cerrado: Cobrar lo dice y no cobra",
            [](pos::frmTicket1024So* t, ComandosTicket& f) {
                toca_articulo(t, "3");
                // The shift is closed after the line is rung, with the window already open on an
                // open shift. The charge therefore has to look at the shift at the moment of the
                // press; a state remembered from the opening would let it through.
                f.en_el_otro_terminal(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Cerrado'"));
                test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) { c->reject(); });
                pulsa(t, "btnTerminar");
                EXPECT_EQ(cobro.veces, 0);
                return t->ticket().bdCampo[0].toInt();
            },
            "está cerrado",
            [](pos::frmTicket1024So* t, ComandosTicket& f, int32_t n) {
                EXPECT_TRUE(f.cabecera(n).isEmpty());
                EXPECT_EQ(t->ticket().gridArticulos.TextMatrix(1, 0), QStringLiteral("3"));
            } },
        // A payment kept from another ticket's failed save is no charge of
        // this one: the shift is asked as for any charge.
        { "turno cerrado con el cobro guardado de otro ticket: Cobrar lo dice y no cobra",
            [](pos::frmTicket1024So* t, ComandosTicket& f) {
                t->ticket().CobroPendiente = pos::ResultadoCobro {};
                // The pending payment is tied to a ticket by this number. With "99" it belongs to
                // another ticket, so it must not let this one skip the check of the shift.
                t->ticket().NumeroCobroPendiente = QStringLiteral("99");
                toca_articulo(t, "3");
                f.en_el_otro_terminal(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Cerrado'"));
                test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) { c->reject(); });
                pulsa(t, "btnTerminar");
                EXPECT_EQ(cobro.veces, 0);
                return t->ticket().bdCampo[0].toInt();
            },
            "está cerrado",
            [](pos::frmTicket1024So* t, ComandosTicket& f, int32_t n) {
                EXPECT_TRUE(f.cabecera(n).isEmpty());
                EXPECT_EQ(t->ticket().gridArticulos.TextMatrix(1, 0), QStringLiteral("3"));
            } },
        // Every entry to the charge reads the same cell: the key F12 and
        // Ctrl+G (close and save) as the button.
        { "turno cerrado: F12 lo dice y no cobra",
            [](pos::frmTicket1024So* t, ComandosTicket& f) {
                toca_articulo(t, "3");
                f.en_el_otro_terminal(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Cerrado'"));
                test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) { c->reject(); });
                QTest::keyClick(t->gridArticulos(), Qt::Key_F12);
                EXPECT_EQ(cobro.veces, 0);
                return t->ticket().bdCampo[0].toInt();
            },
            "está cerrado",
            [](pos::frmTicket1024So* t, ComandosTicket& f, int32_t n) {
                EXPECT_TRUE(f.cabecera(n).isEmpty());
                EXPECT_EQ(pos::estado_comandos(t->ticket()), pos::EstadoComandos::TurnoCerrado);
            } },
        { "turno cerrado: Ctrl+G lo dice y no guarda nada",
            [](pos::frmTicket1024So* t, ComandosTicket& f) {
                toca_articulo(t, "3");
                f.en_el_otro_terminal(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Cerrado'"));
                QTest::keyClick(t->gridArticulos(), Qt::Key_G, Qt::ControlModifier);
                return t->ticket().bdCampo[0].toInt();
            },
            "está cerrado",
            [](pos::frmTicket1024So* t, ComandosTicket& f, int32_t n) {
                EXPECT_TRUE(f.cabecera(n).isEmpty());
                EXPECT_EQ(t->ticket().gridArticulos.TextMatrix(1, 0), QStringLiteral("3"));
                // Still "Abierto" with its line in place: the refusal leaves the ticket as it was,
                // ready to be charged once the shift is open.
                EXPECT_EQ(t->ticket().PanelTicket[4], QStringLiteral("Abierto"));
            } },
        { "turno cerrado, aplazado: Ctrl+G lo dice y lo deja aplazado",
            [](pos::frmTicket1024So* t, ComandosTicket& f) {
                const int32_t n = aplazado_reabierto(t);
                f.en_el_otro_terminal(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Cerrado'"));
                QTest::keyClick(t->gridArticulos(), Qt::Key_G, Qt::ControlModifier);
                return n;
            },
            "está cerrado",
            [](pos::frmTicket1024So* t, ComandosTicket& f, int32_t n) {
                // value(0) gives an empty text when the ticket is not in the file, so a lost
                // ticket fails the check without reading past the list. The prefix alone is
                // compared: what matters is that it is still parked, not the amount handed over.
                EXPECT_TRUE(f.cabecera(n).value(0).startsWith(u"true|"));
                EXPECT_EQ(t->ticket().PanelTicket[4], QStringLiteral("Aplazado"));
            } },
        { "en otro terminal: Ctrl+G lo dice y lo deja aplazado",
            [](pos::frmTicket1024So* t, ComandosTicket& f) {
                const int32_t n = aplazado_reabierto(t);
                // The other terminal takes the ticket after this window has reopened it, so the
                // clash can be noticed at the save but not at the loading.
                f.en_el_otro_terminal(
                    QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '2' WHERE [Numero] = ?"), { n });
                QTest::keyClick(t->gridArticulos(), Qt::Key_G, Qt::ControlModifier);
                return n;
            },
            "ya se encuentra en uso",
            [](pos::frmTicket1024So* t, ComandosTicket& f, int32_t n) {
                EXPECT_TRUE(f.cabecera(n).value(0).startsWith(u"true|"));
                EXPECT_EQ(pos::estado_comandos(t->ticket()), pos::EstadoComandos::OtroTerminal);
            } },
        // A ticket in pesetas in a company in euros whose ratio between the
        // two is 0: the charge says why it cannot convert and stores nothing.
        { "en pesetas sin relación entre monedas: Cobrar lo dice y no cobra",
            [](pos::frmTicket1024So* t, ComandosTicket& f) {
                mesa(t, 3);
                toca_articulo(t, "3");
                const int32_t n = t->ticket().bdCampo[0].toInt();
                pulsa(t, "btnAplazarTicket");
                // The currency is changed while the ticket is parked, so that touching the table
                // again loads it as a ticket in pesetas.
                f.en_el_otro_terminal(
                    QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Moneda] = 1 WHERE [Numero] = ?"), { n });
                mesa(t, 3);
                // The ratio belongs to the program's shared state, so it is put at 0 for the press
                // alone and given back straight after it, before the checks. Left at 0 it would
                // reach the cases that follow.
                const double relacion = std::exchange(estado().RelacionMonedas, 0.0);
                test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) { c->reject(); });
                pulsa(t, "btnTerminar");
                estado().RelacionMonedas = relacion;
                EXPECT_EQ(cobro.veces, 0);
                return n;
            },
            "no se puede convertir",
            [](pos::frmTicket1024So*, ComandosTicket& f, int32_t n) {
                EXPECT_TRUE(f.cabecera(n).value(0).startsWith(u"true|"));
            } },
        { "en otro terminal: Cobrar lo dice y no cobra",
            [](pos::frmTicket1024So* t, ComandosTicket& f) {
                mesa(t, 3);
                toca_articulo(t, "3");
                const int32_t n = t->ticket().bdCampo[0].toInt();
                pulsa(t, "btnAplazarTicket");
                // The parked ticket comes back through btnUltimo_Click here and not through its
                // table, so the refusal is also checked for a ticket loaded that way.
                t->ticket().btnUltimo_Click();
                f.en_el_otro_terminal(
                    QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '2' WHERE [Numero] = ?"), { n });
                test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) { c->reject(); });
                pulsa(t, "btnTerminar");
                EXPECT_EQ(cobro.veces, 0);
                return n;
            },
            "ya se encuentra en uso",
            [](pos::frmTicket1024So*, ComandosTicket& f, int32_t n) { EXPECT_TRUE(f.cabecera(n).value(0).startsWith(u"true|")); } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case on a till without tickets, its shift open.
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        // Needed because several cases close the shift in the file, and opening a new window does
        // not reopen it.
        en_el_otro_terminal(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Abierto'"));
        abre_tpv([&](pos::frmTicket1024So* t) {
            // Cleared once the window is open, so the messages of the start do not count. Those of
            // the steps that lead to the state do: an empty mensaje asks that the whole way, not
            // just the last press, says nothing.
            env.windows().clear();
            const int32_t n = c.pulsa(t, *this);
            // Tests the first character, so "" means no message. A text that is given needs to
            // appear only somewhere in the messages, which is why "está cerrado" is enough; an
            // empty one is compared exactly.
            if (*c.mensaje)
                EXPECT_TRUE(mensajes().contains(QString::fromUtf8(c.mensaje))) << mensajes().toStdString();
            else
                EXPECT_EQ(mensajes().toStdString(), "");
            if (c.comprueba)
                c.comprueba(t, *this, n);
        });
    }
}

// The tables of the dining room ring the table's prices however the ticket
// was begun (the screen's first ticket, a ticket reopened, a table typed),
// and the price command names the level the lines take.
TEST_F(ComandosTicket, LaMesaCobraSusPreciosComoSeaQueEmpieceElTicket)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        // The test rests on the screen starting on table 1. The box reads as the number, " - " and
        // more text, and the section before the separator is the number.
        ASSERT_EQ(k.comMesa.section(QStringLiteral(" - "), 0, 0), QStringLiteral("1"));
        QStringList precios;
        // Finds the price of the line rung last. It goes up from the last row past those without
        // an article and stops at row 1: with four rows and an article in row 1 alone, f goes 3,
        // 2, 1. On the reopened ticket this reads the new line in row 2, not the stored one in row
        // 1.
        const auto precio_ultima = [&k] {
            int f = k.gridArticulos.Rows() - 1;
            while (f > 1 && k.gridArticulos.TextMatrix(f, 0).isEmpty())
                --f;
            return k.gridArticulos.TextMatrix(f, 6);
        };
        // The screen's first ticket, on table 1.
        toca_articulo(t, "1");
        precios << precio_ultima();
        EXPECT_EQ(k.btnPreciosCaption, QStringLiteral("PVP Mesa"));
        // Parked and reopened.
        pulsa(t, "btnAplazarTicket");
        mesa(t, 1);
        toca_articulo(t, "1");
        precios << precio_ultima();
        EXPECT_EQ(k.btnPreciosCaption, QStringLiteral("PVP Mesa"));
        // A new ticket on table 2, typed.
        pulsa(t, "btnAplazarTicket");
        mesa(t, 2);
        toca_articulo(t, "1");
        precios << precio_ultima();
        EXPECT_EQ(k.btnPreciosCaption, QStringLiteral("PVP Mesa"));
        // Builds a list of three copies of the third price and compares, so the check is that
        // there are three prices and all are equal, whatever the amount. value(2) gives an empty
        // text if one is missing.
        EXPECT_EQ(precios, QStringList(3, precios.value(2))) << mensajes().toStdString();
    });
}

// "% Dto" and "Importe Dto" clicked on a ticket with a line: the keypad
// opens on the figure the box shows, and the keys typed are the figure
// taken: 5 is 5 %, not 0,005; 1,5 is 1,50 off.
TEST_F(ComandosTicket, ElDescuentoTecleadoEsElQueSeToma)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        toca_articulo(t, "1");
        // Fields 20 and 21 are the percentage and the amount. The third row returns to field 20,
        // which an earlier row has already set: 12 has to give 12,00, with the keys replacing the
        // earlier figure and not being added to it.
        const struct {
            int campo;
            const char* teclas;
            const char* queda;
        } casos[] = { { 20, "5", "5,00" }, { 21, "1,5", "1,50" }, { 20, "12", "12,00" } };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.campo);
            QString abierto;
            test::al_abrirse_modal<pos::frmCantidadPrecio>([&](pos::frmCantidadPrecio* f) {
                abierto = f->display()->text();
                // The keypad has the digits under their own value and the comma under 10, so "1,5"
                // presses 1, 10 and 5.
                for (const QChar d : QString::fromLatin1(c.teclas))
                    QTest::mouseClick(f->btnNumero(d == u',' ? 10 : d.digitValue()), Qt::LeftButton);
                QTest::mouseClick(f->btnAceptar(), Qt::LeftButton);
            });
            auto* caja = t->findChild<QLineEdit*>(QStringLiteral("bdCampo%1").arg(c.campo));
            ASSERT_NE(caja, nullptr);
            // Read before the click, because accepting the keypad writes the new figure in the
            // same box. The click returns when the keypad has closed, so abierto already holds
            // what it showed on opening.
            const QString mostrado = caja->text();
            QTest::mouseClick(caja, Qt::LeftButton);
            EXPECT_EQ(abierto, mostrado);
            EXPECT_EQ(k.bdCampo[size_t(c.campo)], QString::fromLatin1(c.queda));
        }
        EXPECT_TRUE(env.windows().messages().isEmpty()) << mensajes().toStdString();
    });
}

// A part of a split set to "Tarjeta": its payment window starts on the card
// row.
TEST_F(ComandosTicket, LaParteDeUnaDivisionSeCobraConSuFormaDePago)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        mesa(t, 3);
        toca_articulo(t, "3");
        toca_articulo(t, "5");
        pulsa(t, "btnAplazarTicket");
        mesa(t, 3);
        // Splitting accepts parked tickets alone, so the test stops here if the table did not
        // bring the parked one back.
        ASSERT_EQ(t->ticket().PanelTicket[4], QStringLiteral("Aplazado")) << mensajes().toStdString();
        QString fila;
        // Both handlers are set before the press because the windows nest: btnDividir opens the
        // split, its handler calls btnTerminar_Click, and that opens the payment window before it
        // returns. The name of the row is copied out, since it is checked after the window has
        // gone, and reject leaves the part uncharged.
        test::EnCadaModal<pos::frmTerminarTicketso> cobro([&fila](pos::frmTerminarTicketso* c) {
            const pos::CobroTicket& k = c->cobro();
            fila = k.filas().at(size_t(k.fila_seleccionada())).nombre;
            c->reject();
        });
        test::EnCadaModal<pos::frmDividirTicket> divide([](pos::frmDividirTicket* d) {
            d->gridArticulos()->setCurrentCell(1, 1);
            d->btnTicket_Click(2);
            d->comFPTicket(2)->setCurrentText(QStringLiteral("Tarjeta"));
            d->btnTerminar_Click();
            // With the payment rejected the split may still be open. It has to be closed here, or
            // the click that opened it would not return.
            if (d->isVisible())
                d->btnSalir_Click();
        });
        pulsa_otros(t, "btnDividir");
        EXPECT_EQ(divide.veces, 1) << mensajes().toStdString();
        EXPECT_EQ(cobro.veces, 1);
        EXPECT_EQ(fila, QStringLiteral("Tarjeta"));
    });
}

// A key of the screen's table runs its command once per press, whichever
// control has the focus: the key goes on to that control afterwards (F3,
// F10, F12) or is taken (the others), and its way up through the controls
// that hold it runs nothing more.
TEST_F(ComandosTicket, CadaTeclaDeMandoCorreUnaVezPorPulsacion)
{
    struct Caso {
        const char* nombre;
        int tecla;
        Qt::KeyboardModifiers mascara;
        std::function<void()> prepara; // before the press, after a drink is rung
        const char* mensaje; // the box that the command shows, once
        const char* ventana; // or the window it opens, once ("" none)
    };
    const auto cerrado = [this] { en_el_otro_terminal(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Cerrado'")); };
    // The setting is worded as a negative: "No" makes the program ask before finishing the ticket.
    // The reply is queued beforehand because the box appears during the key press.
    const auto pregunta_no = [this] {
        tpv("NoPreguntarFinalizarTickets", QStringLiteral("No"));
        env.windows().answerMessage(MsgResult::No);
    };
    // Each row expects a message or a window, not both. The empty one is checked too where it
    // matters: a key that should show a message must open no window.
    const Caso casos[] = {
        { "F12 en un turno cerrado", Qt::Key_F12, Qt::NoModifier, cerrado, "está cerrado", "" },
        { "F12 con la pregunta de finalizar, que se responde No", Qt::Key_F12, Qt::NoModifier, pregunta_no,
            "¿Finalizar el ticket?", "" },
        { "F12 que cobra", Qt::Key_F12, Qt::NoModifier, nullptr, "", "cobro" },
        { "F3 sin cantidad tecleada", Qt::Key_F3, Qt::NoModifier, nullptr, "Tienes que introducir el importe", "" },
        { "F10 sin precio tecleado", Qt::Key_F10, Qt::NoModifier, nullptr, "Tienes que introducir el importe", "" },
        { "Ctrl+F3, la descripción", Qt::Key_F3, Qt::ControlModifier, nullptr, "", "teclado" },
        { "Ctrl+F10, la calculadora", Qt::Key_F10, Qt::ControlModifier, nullptr, "", "calculadora" },
        { "Ctrl+G en un turno cerrado", Qt::Key_G, Qt::ControlModifier, cerrado, "está cerrado", "" },
    };
    for (const Caso& c : casos) {
        // The same key is sent to the grid and to a text box, because each treats keys in its own
        // way before passing them up to its parents, and a command tied to two of those levels
        // would run twice.
        for (const char* foco : { "gridArticulos", "bdCampo20" }) {
            SCOPED_TRACE(testing::Message() << c.nombre << " en " << foco);
            en_el_otro_terminal(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
            en_el_otro_terminal(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
            en_el_otro_terminal(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Abierto'"));
            // Put back before each of the sixteen runs, because the case with the question leaves
            // it at "No" and the next F12 would stop to ask.
            tpv("NoPreguntarFinalizarTickets", QStringLiteral("Si"));
            abre_tpv([&](pos::frmTicket1024So* t) {
                toca_articulo(t, "3");
                const int32_t n = t->ticket().bdCampo[0].toInt();
                if (c.prepara)
                    c.prepara();
                env.windows().clear();
                // Both handlers are set in all the cases, so a window opened by the wrong key is
                // closed and counted instead of blocking the test.
                test::EnCadaModal<pos::frmTerminarTicketso> cobro(cobra_veinte_en_efectivo);
                test::EnCadaModal<pos::frmTeclado> teclado([](pos::frmTeclado* k) { k->btnCancelar_Click(); });
                // The comparison goes through string_view because == between two const char*
                // compares addresses and not texts.
                QWidget* destino = std::string_view(foco) == "gridArticulos"
                    ? static_cast<QWidget*>(t->gridArticulos())
                    : t->control_otros(QString::fromLatin1(foco));
                ASSERT_TRUE(destino);
                destino->setFocus();
                QTest::keyClick(destino, Qt::Key(c.tecla), c.mascara);
                // Gives events left in the queue by the key time to run, so that a second, delayed
                // run of the command is seen by the counts below.
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
                const QStringList dichos = env.windows().messages();
                // Exactly one message with the text: none means that the key did nothing, two that
                // the command ran twice. contains() would not tell one from two.
                if (*c.mensaje)
                    EXPECT_EQ(dichos.filter(QString::fromUtf8(c.mensaje)).size(), 1) << mensajes().toStdString();
                const std::string_view ventana(c.ventana);
                EXPECT_EQ(cobro.veces, ventana == "cobro" ? 1 : 0) << mensajes().toStdString();
                EXPECT_EQ(teclado.veces, ventana == "teclado" ? 1 : 0) << mensajes().toStdString();
                // The calculator is another program, and the scripted windows note its start as an
                // entry of kind "program". Adding the comparison counts 1 for each such entry.
                int programas = 0;
                for (const ScriptedWindowServices::Shown& s : env.windows().shown())
                    programas += s.kind == u"program";
                EXPECT_EQ(programas, ventana == "calculadora" ? 1 : 0);
                // One window is not enough proof of one charge, so the file is asked as well: a
                // single header with this number, no longer parked.
                if (ventana == "cobro")
                    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Tickets de Venta] WHERE [Numero] = ? "
                                                   "AND [Aplazado] = 0"),
                                  { n }),
                        QStringList { "1" });
            });
        }
    }
}

// The discount and tip boxes of a new ticket show their figures as the boxes
// write them, however the new ticket came: the till opened, Nuevo Ticket
// over a parked ticket, Cancelar after a charge, a park; with a default tip,
// that tip.
TEST_F(ComandosTicket, UnTicketNuevoMuestraSuDescuentoYSuPropina)
{
    for (const char* propina : { "", "10" }) {
        SCOPED_TRACE(propina);
        // Set before the till opens, so that the first ticket on the screen already starts with
        // the default tip.
        tpv("PropinaDefecto", QString::fromLatin1(propina));
        const std::string esperado = *propina ? "0,00|10,00" : "0,00|0,00";
        abre_tpv([&](pos::frmTicket1024So* t) {
            // Reads what the boxes show and not the ticket's fields, as the point is the format:
            // "0,00" and not an empty box or "0". A box that is not found gives "?", which matches
            // neither expected text.
            const auto casillas = [t] {
                QStringList r;
                for (const char* nombre : { "bdCampo20", "bdCampo22" }) {
                    const auto* e = qobject_cast<QLineEdit*>(t->control_otros(QString::fromLatin1(nombre)));
                    r << (e ? e->text() : QStringLiteral("?"));
                }
                return r.join(u'|').toStdString();
            };
            EXPECT_EQ(casillas(), esperado) << "al abrir";
            // From here the steps follow on in one window: Nuevo leaves the parked ticket, the
            // charge is made on the new one that it gives, and "Cancelar" takes the charged one
            // away for the next.
            aplazado_reabierto(t);
            pulsa(t, "btnNuevo");
            EXPECT_EQ(casillas(), esperado) << "Nuevo Ticket";
            cobrado(t);
            pulsa_otros(t, "btnCancelar");
            EXPECT_EQ(casillas(), esperado) << "Cancelar tras cobrar";
            toca_articulo(t, "3");
            pulsa(t, "btnAplazarTicket");
            EXPECT_EQ(casillas(), esperado) << "tras aplazar";
        });
    }
}

// Both terminals of a till show the same next number; the one whose save
// comes second stores its ticket under the next free number, and is told so
// on each save route, the park and the charge.
TEST_F(ComandosTicket, ElNumeroQueOtroTerminalTomoSeDiceAlGuardar)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        for (const bool cobro : { false, true }) {
            SCOPED_TRACE(cobro ? "Cobrar" : "Aplazar");
            toca_articulo(t, "3");
            const int32_t mostrado = k.bdCampo[0].toInt();
            // The number must be on the screen before the save, since the insert below is about to
            // take it; text that is not a number would give 0 and stop the test here.
            ASSERT_GT(mostrado, 0);
            // The other terminal's ticket has a header and no lines. That makes the later check
            // clear: any line under this number could have come only from the ticket on this
            // screen.
            en_el_otro_terminal(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] ([Numero], [Caja], [Aplazado], "
                                               "[Mesa], [flag]) VALUES (?, 1, ?, 9, '0')"),
                { mostrado, true });
            env.windows().clear();
            if (cobro) {
                test::EnCadaModal<pos::frmTerminarTicketso> pago(cobra_veinte_en_efectivo);
                pulsa(t, "btnTerminar");
                EXPECT_EQ(pago.veces, 1);
                // The charged ticket stays on the screen, so its new number can be read there.
                // After a park the screen has moved on to another ticket, and the message and the
                // file are what tell it.
                EXPECT_EQ(k.bdCampo[0].toInt(), mostrado + 1);
            } else {
                pulsa(t, "btnAplazarTicket");
            }
            // If the screen showed 7, the message has to name both numbers: 7 as taken and 8 as
            // the one it was saved under.
            EXPECT_TRUE(mensajes().contains(QStringLiteral("El número %1 ya lo tenía otro ticket").arg(mostrado)))
                << mensajes().toStdString();
            EXPECT_TRUE(mensajes().contains(QStringLiteral("guardado con el número %1.").arg(mostrado + 1)))
                << mensajes().toStdString();
            EXPECT_EQ(lineas(mostrado), QStringList());
            // The line is under the new number and none is under the old one, so the other
            // terminal's ticket was neither overwritten nor added to.
            EXPECT_EQ(lineas(mostrado + 1), QStringList { "3" });
            if (cobro)
                pulsa_otros(t, "btnCancelar");
        }
    });
}
