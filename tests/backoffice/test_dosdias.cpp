// Two days of a bar on the real windows, offscreen, on the example company of
// a first start. Day one: the shift of the till entered, a table rung up,
// parked, brought back and charged in cash, a line deleted, the ticket
// invoiced from the touch screen and the till closed with a Z. Day two: the
// closed shift opened again with the cash in the drawer, a second service and
// a second closing. And a ticket charged with more than its total, shown
// again. Every window is the real one, driven as a person drives it; only the
// message boxes are answered from a script.
#include "backoffice/frmvenquor.h"
#include "cashclosing/frmcierrecaja.h"
#include "cashclosing/frmintroducirimporte.h"
#include "cashclosing/registro.h"
#include "core/actualizador.h"
#include "core/consultas.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "core/login.h"
#include "editors/frmfacturarticket.h"
#include "editors/registro.h"
#include "masterfiles/registro.h"
#include "options/opcionesgenerales.h"
#include "platform/db/cursor.h"
#include "platform/settings.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/personal/frmelegircamarero.h"
#include "pos/registro.h"
#include "pos/ticket/frminicioticket.h"
#include "printing/registro.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <QToolButton>

using namespace vq;

namespace {

// Touches the table of that name on the room map.
void toca_mesa(pos::frmComedor* mapa, const QString& mesa)
{
    for (const pos::MesaDibujada& m : mapa->dibujo()) {
        if (m.texto.section(u' ', 0, 1) != mesa)
            continue;
        const int x = m.celda.x() * pos::kLadoCelda + pos::kLadoCelda / 2;
        const int y = m.celda.y() * pos::kLadoCelda + pos::kLadoCelda / 2;
        mapa->p_MouseDown(x, y);
        mapa->p_MouseUp(x, y);
        return;
    }
    ADD_FAILURE() << "no table " << mesa.toStdString() << " on the map";
    mapa->close();
}

// The payment window: the amount typed in the cash row, then accept.
void cobra_en_efectivo(pos::frmTerminarTicketso* cobro, const QString& entregado)
{
    for (const QChar c : entregado)
        cobro->btnNumero[size_t(c.digitValue())]->click();
    cobro->btnAceptar->click();
}

// The text a label of the screen shows.
QString texto(QWidget* w)
{
    auto* l = qobject_cast<QLabel*>(w);
    return l ? l->text() : QStringLiteral("(no label)");
}

class DosDias : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(puertos.isValid());
        registra_actualizador([] { return QStringList(); });
        test::abre_empresa_del_arranque(carpeta);
        // As the program starts: the switches of the options window that
        // this terminal has not set are written as they are in force.
        opciones::escribe_ajustes_iniciales();
        // The terminal the first start names.
        tpv("TerminalActivo", QStringLiteral("1 - Terminal Principal"));
        tpv("TicketPuerto", puertos.filePath(QStringLiteral("impresora.txt")));
        tpv("RetardoPuertoImpresion", QStringLiteral("0"));
        pos::registra_modulo();
        caja::registra_modulo();
        editores::registra_modulo();
        maestros::registra_modulo();
        impresion::registra_modulo();
        w = test::crea_ventana_principal();
    }
    void TearDown() override { test::cierra_programa(w); }

    void tpv(const char* clave, const QString& valor)
    {
        env.settingsStore().save(QStringLiteral("OpcionesTPV"), QString::fromUtf8(clave), valor);
    }

    QStringList filas(const QString& sql, const QVariantList& p = {}) const
    {
        return test::filas_consulta(*estado().BaseDatosEmpresa, sql, p);
    }
    QString mensajes() { return env.windows().messages().join(QStringLiteral(" | ")); }

    // Ventas > TPV Táctil: the shift window, then the ticket screen, on
    // which servicio runs; the screen closes afterwards.
    void abre_tpv(std::function<void(pos::frmInicioTicket*)> turno, std::function<void(pos::frmTicket1024So*)> servicio)
    {
        test::abre_tpv_del_menu(*w, std::move(turno), std::move(servicio), [this] { return mensajes(); });
    }

    // "Cierre Caja" on the ticket screen: the shift window, then the closing
    // of its till, confirmed.
    void cierra_caja(pos::frmTicket1024So* t)
    {
        test::al_abrirse_modal<pos::frmInicioTicket>([this](pos::frmInicioTicket* f) {
            test::al_abrirse_modal<caja::frmCierreCaja>([this](caja::frmCierreCaja* c) {
                c->btnCierre[0]->click(); // the closing's figures shown first
                env.windows().answerMessage(MsgResult::Ok); // "¿Desea Cerrar la caja?"
                c->btnCierre[1]->click();
                if (c->isVisible()) {
                    ADD_FAILURE() << "the closing stayed open: " << mensajes().toStdString();
                    c->btnCierre_Click(2);
                }
            });
            f->pTurnos_Click(0);
        });
        t->btnCierreCaja_Click();
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env, schema::DatosEjemplo::Con };
    QTemporaryDir puertos;
    std::unique_ptr<backoffice::frmVenquor> w;
};

} // namespace

TEST_F(DosDias, ServirFacturarCerrarYVolverAAbrirElTurno)
{
    const QString lineas_sql = QStringLiteral(
        "SELECT [Articulo], [Cantidad] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? ORDER BY [Linea]");
    const QString cabecera_sql = QStringLiteral(
        "SELECT [Aplazado], [Forma de Pago], [Cliente], [Facturado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?");

    // ---- Day one: the example's shift is open and is entered at once.
    int32_t primero = 0;
    abre_tpv([](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            // Table 3 of the dining room, three articles and one too many,
            // which "Eliminar" takes off again.
            test::al_abrirse_modal<pos::frmComedor>([](pos::frmComedor* m) { toca_mesa(m, QStringLiteral("Mesa 3")); });
            k.btnComedor_Click();
            for (const char* articulo : { "5", "8", "3", "7" })
                k.pulsar_articulo(QString::fromLatin1(articulo));
            k.eliminar_articulo(0);
            primero = k.bdCampo[0].toInt();
            ASSERT_GT(primero, 0);

            // Parked on its table, then brought back from the map.
            k.btnAplazarTicket_Click();
            EXPECT_EQ(filas(lineas_sql, { primero }), (QStringList { "5|1", "8|1", "3|1" })) << mensajes().toStdString();
            test::al_abrirse_modal<pos::frmComedor>([](pos::frmComedor* m) { toca_mesa(m, QStringLiteral("Mesa 3")); });
            k.btnComedor_Click();
            ASSERT_EQ(k.bdCampo[0].toInt(), primero) << mensajes().toStdString();

            // Charged in cash; "No" to going on with tickets leaves it on
            // screen, where a touch on an article writes over nothing.
            env.windows().answerMessage(MsgResult::Yes); // "¿Finalizar el ticket?"
            env.windows().answerMessage(MsgResult::No); // "¿Seguir haciendo tickets?"
            test::al_abrirse_modal<pos::frmTerminarTicketso>([](pos::frmTerminarTicketso* c) { cobra_en_efectivo(c, "20"); });
            k.btnTerminar_Click();
            EXPECT_EQ(filas(cabecera_sql, { primero }), QStringList { "false|Efectivo|1|false" }) << mensajes().toStdString();
            const QString linea = k.gridArticulos.TextMatrix(1, 0);
            k.pulsar_articulo(QStringLiteral("7"));
            EXPECT_EQ(k.gridArticulos.TextMatrix(1, 0), linea);
            EXPECT_EQ(filas(lineas_sql, { primero }), (QStringList { "5|1", "8|1", "3|1" }));

            // Invoiced to the restaurant from the touch screen; the window
            // closes after its message and the screen goes on.
            env.windows().clear();
            test::al_abrirse_modal<editores::frmFacturarTicket>([primero](editores::frmFacturarTicket* f) {
                f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
                f->bdCampo1->setText(QString::number(primero));
                f->bdCampo5->setText(QStringLiteral("2"));
                f->btnAceptar_Click();
                if (f->isVisible()) {
                    ADD_FAILURE() << "the invoicing window stayed open";
                    f->close();
                }
            });
            k.btnFacturarTicket_Click();
            EXPECT_EQ(env.windows().messages().filter(QStringLiteral("Proceso completado correctamente")).size(), 1)
                << mensajes().toStdString();
            EXPECT_EQ(filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                          { primero }),
                QStringList { "1" });

            cierra_caja(t);
        });
    EXPECT_EQ(filas(QStringLiteral("SELECT [Estado] FROM [Turnos] WHERE [Codigo] = 1")), QStringList { "Cerrado" })
        << mensajes().toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Histórico Cierres Caja] WHERE [Caja] = 1")),
        QStringList { "1" });
    EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Facturas de Venta] WHERE [Cliente] = 2")),
        QStringList { "1" });

    // ---- Day two: the closed shift opens with its waiter and the cash in
    // the drawer, typed in the amount dialog.
    env.windows().clear();
    int32_t segundo = 0;
    abre_tpv(
        [this](pos::frmInicioTicket* f) {
            env.windows().answerMessage(MsgResult::Yes); // "¿Desea abrir el turno?"
            test::al_abrirse_modal<pos::frmElegirCamarero>([](pos::frmElegirCamarero* c) { c->s_Click(0); });
            test::al_abrirse_modal<caja::frmIntroducirImporte>([](caja::frmIntroducirImporte* d) {
                d->bdCampo->setText(QStringLiteral("150,25"));
                d->btnAceptar_Click();
            });
            f->pTurnos_Click(0);
            if (f->isVisible()) {
                ADD_FAILURE() << "the shift did not open: " << mensajes().toStdString();
                f->btnCancelar_Click();
            }
        },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            test::al_abrirse_modal<pos::frmComedor>([](pos::frmComedor* m) { toca_mesa(m, QStringLiteral("Mesa 4")); });
            k.btnComedor_Click();
            for (const char* articulo : { "5", "5" })
                k.pulsar_articulo(QString::fromLatin1(articulo));
            segundo = k.bdCampo[0].toInt();
            env.windows().answerMessage(MsgResult::Yes); // "¿Finalizar el ticket?"
            env.windows().answerMessage(MsgResult::Yes); // "¿Seguir haciendo tickets?"
            test::al_abrirse_modal<pos::frmTerminarTicketso>([](pos::frmTerminarTicketso* c) { cobra_en_efectivo(c, "5"); });
            k.btnTerminar_Click();
            cierra_caja(t);
        });
    EXPECT_FALSE(env.windows().messages().contains(QStringLiteral("Debe seleccionar un valor numérico")))
        << mensajes().toStdString();
    EXPECT_GT(segundo, primero);
    EXPECT_EQ(filas(QStringLiteral("SELECT [Saldo inicial], [Estado] FROM [Turnos] WHERE [Codigo] = 1")),
        QStringList { "150.25|Cerrado" });
    // Charged in cash and taken by the second closing.
    EXPECT_EQ(filas(cabecera_sql, { segundo }), QStringList { "false|Efectivo|1|true" }) << mensajes().toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Histórico Cierres Caja] WHERE [Caja] = 1")),
        QStringList { "2" });
}

// A ticket of 9,90 charged with 10,00 typed on the payment window's keypad:
// the window shows the total as money, and the charged ticket, shown again,
// says what the customer handed.
TEST_F(DosDias, ElTicketCobradoDiceLoQueSeEntrego)
{
    int32_t numero = 0;
    QString total_cobro;
    abre_tpv([](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            // A ration of potatoes, three coffees and a water at the table's
            // prices (table 1): 11,66.
            for (const char* a : { "9", "5", "5", "5", "1" })
                k.pulsar_articulo(QString::fromLatin1(a));
            numero = k.bdCampo[0].toInt();
            ASSERT_EQ(k.etiImportes[8], QStringLiteral("11,66"));

            env.windows().answerMessage(MsgResult::Yes); // "¿Finalizar el ticket?"
            env.windows().answerMessage(MsgResult::Yes); // "¿Seguir haciendo tickets?"
            test::al_abrirse_modal<pos::frmTerminarTicketso>([&](pos::frmTerminarTicketso* c) {
                total_cobro = c->etiTotal->text();
                for (int n : { 2, 0 })
                    c->btnNumero[size_t(n)]->click();
                c->btnAceptar->click();
            });
            t->boton_comando(QStringLiteral("btnTerminar"))->click();
            ASSERT_NE(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();

            // Back to the charged ticket from the other data's page.
            t->boton_comando(QStringLiteral("btnMasDatos"))->click();
            QMetaObject::invokeMethod(t->control_otros(QStringLiteral("btnAnterior")), "Click");
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            EXPECT_EQ(texto(t->control_otros(QStringLiteral("etiImportes3"))), QStringLiteral("20,00"));
            EXPECT_EQ(texto(t->control_otros(QStringLiteral("etiImportes9"))), QStringLiteral("8,34"));
        });
    EXPECT_EQ(total_cobro, QStringLiteral("11,66"));
    EXPECT_EQ(filas(QStringLiteral("SELECT [Entrega] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero }),
        QStringList { QStringLiteral("20") });
}
