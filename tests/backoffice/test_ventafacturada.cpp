// A sale whose ticket became part of a sales invoice, on the real windows,
// offscreen, with the program started as it starts (the example company,
// the first start's settings): a drink charged at the invoice limit is
// stored as its ticket and invoice N. Deleting that ticket alone is refused
// by every road a person has to it (the till's button and its key, the
// ticket opened from the back office), in words that name the invoice, and
// nothing moves; once invoice N is deleted in Facturas de Venta the ticket
// deletes as any other, its stock back once. Only the message boxes are
// answered from a script.
#include "backoffice/frmvenquor.h"
#include "cashclosing/frmcierrecaja.h"
#include "cashclosing/vistacierre.h"
#include "controls/briskobutton.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/camposcalculados.h"
#include "editors/editordocumento.h"
#include "editors/frmfacturaralbaranes.h"
#include "editors/frmfacturarticket.h"
#include "editors/frmfacventas.h"
#include "forms/formularios.h"
#include "options/opcionesgenerales.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmrejillaticket.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/frminicioticket.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/tecleotpv.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace vq;

namespace {

class VentaFacturada : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        recibos_al_puerto();
        cobro_sin_preguntas();
        // The company's invoice limit: one drink reaches it.
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac] = 1"));
        estado().ImporteMinimoFactura = 1;
        // The drink keeps its stock, as the owner sets it in the articles file.
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Articulos] SET [No Actualizar Stock] = ?, [Stock] = ? WHERE [Referencia] = ?"),
            { false, 24, QStringLiteral("3") });
        crea_ventana();
        estado().FormularioPrincipal = w.get();
        w->show();
    }

public:
    // No sale reaches the invoice limit.
    static void sin_limite_factura()
    {
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac] = 100000"));
        estado().ImporteMinimoFactura = 100000;
    }
    double stock() const
    {
        return filas(QStringLiteral("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?"), { QStringLiteral("3") })
            .value(0)
            .toDouble();
    }
    // What the file holds of the sale: the ticket, its lines, the invoice's
    // receipts, the log rows.
    QStringList venta(int32_t ticket, int32_t factura) const
    {
        QStringList r;
        r << filas(QStringLiteral("SELECT [Numero], [Forma de Pago], [Entrega], [flag] FROM [Cabecera Tickets de Venta] "
                                  "WHERE [Numero] = ?"),
            { ticket });
        r << filas(QStringLiteral("SELECT [Articulo], [Cantidad] FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"),
            { ticket });
        r << filas(QStringLiteral("SELECT [Importe], [Estado] FROM [Recibos de Clientes] WHERE [Factura] = ?"),
            { factura });
        r << filas(QStringLiteral("SELECT Count(*) FROM [Logusuarios]"));
        return r;
    }
    static caja::FigurasCierre cierre()
    {
        caja::EntradaVistaCierre e;
        e.caja = 1;
        e.con_filas = false;
        return caja::muestra_cierre_caja(e).figuras;
    }
    // A control of the "more" panel, which the person opens first.
    static void pulsa_otros(pos::frmTicket1024So* t, const char* nombre)
    {
        QWidget* b = t->control_otros(QString::fromLatin1(nombre));
        ASSERT_NE(b, nullptr) << nombre;
        if (!b->isVisible())
            test::pulsa_tpv(t, "btnMasDatos");
        ASSERT_TRUE(b->isVisible()) << nombre;
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The ticket of the till shown on its screen, through the navigation.
    static void muestra_ultimo(pos::frmTicket1024So* t, int32_t numero)
    {
        pulsa_otros(t, "btnUltimo");
        EXPECT_EQ(t->ticket().bdCampo[0].toInt(), numero);
    }
};

} // namespace

TEST_F(VentaFacturada, ElTicketDeUnaFacturaNoSeEliminaSoloPorNingunCamino)
{
    const double stock_inicial = stock();
    int32_t ticket = 0;
    abre_tpv([&](pos::frmTicket1024So* t) {
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        ticket = t->ticket().bdCampo[0].toInt();
        test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) {
            c->btnNumero[2]->click();
            c->btnNumero[0]->click();
            c->btnAceptar->click();
        });
        test::pulsa_tpv(t, "btnTerminar");
        EXPECT_EQ(cobro.veces, 1);
    });
    const int32_t factura
        = filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { ticket })
              .value(0)
              .toInt();
    ASSERT_NE(factura, 0) << "the sale became its invoice: " << mensajes().toStdString();
    const double stock_vendido = stock();
    ASSERT_EQ(stock_vendido, stock_inicial - 1);
    const QStringList guardada = venta(ticket, factura);
    const caja::FigurasCierre figuras = cierre();
    const QString dicho = QStringLiteral("El ticket nº %1 es la venta de la factura nº %2 y no se puede eliminar solo. "
                                         "Elimine antes la factura desde Facturas de Venta.")
                              .arg(ticket)
                              .arg(factura);

    struct Camino {
        const char* nombre;
        std::function<void(pos::frmTicket1024So*)> borra;
    };
    const Camino caminos[] = {
        { "el botón Eliminar", [](pos::frmTicket1024So* t) { pulsa_otros(t, "btnEliminar"); } },
        { "Ctrl+M", [](pos::frmTicket1024So* t) { test::tecla_tpv(t, Qt::Key_M, Qt::ControlModifier); } },
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        abre_tpv([&](pos::frmTicket1024So* t) {
            muestra_ultimo(t, ticket);
            env.windows().clear();
            env.windows().answerMessage(MsgResult::Yes);
            c.borra(t);
            EXPECT_EQ(env.windows().messages(), QStringList { dicho });
        });
        EXPECT_EQ(venta(ticket, factura), guardada);
        EXPECT_EQ(stock(), stock_vendido);
        EXPECT_EQ(cierre().suma_efectivo, figuras.suma_efectivo);
    }
    {
        // The ticket opened from the back office, as a document's list opens it.
        SCOPED_TRACE("desde la oficina");
        bool abierto = false;
        test::al_abrirse_modal<pos::frmTicket1024So>([&](pos::frmTicket1024So* t) {
            abierto = true;
            EXPECT_EQ(t->ticket().bdCampo[0].toInt(), ticket);
            env.windows().clear();
            env.windows().answerMessage(MsgResult::Yes);
            pulsa_otros(t, "btnEliminar");
            EXPECT_EQ(env.windows().messages(), QStringList { dicho });
            test::pulsa_tpv(t, "btnSalir");
        });
        abre_ficha_registro(QStringLiteral("frmTicket1024"), QString::number(ticket), QStringLiteral("Tickets de Venta"));
        EXPECT_TRUE(abierto) << mensajes().toStdString();
        EXPECT_EQ(venta(ticket, factura), guardada);
        EXPECT_EQ(stock(), stock_vendido);
    }

    // Ventas > Facturas de Venta: invoice N deleted, its receipts with it.
    ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuVenFacturas")));
    editores::frmFacVentas* f = test::ventana_al_frente<editores::frmFacVentas>(*w);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->logica()->muestra_numero(factura));
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Yes);
    env.windows().answerMessage(MsgResult::Yes);
    f->logica()->elimina_documento();
    ASSERT_TRUE(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"), { factura })
                    .isEmpty())
        << mensajes().toStdString();
    EXPECT_EQ(stock(), stock_vendido) << "the invoice gives no stock back: the ticket booked it";
    w->mdi->closeAllSubWindows();

    // Now the ticket deletes as any other: its stock back, once.
    abre_tpv([&](pos::frmTicket1024So* t) {
        muestra_ultimo(t, ticket);
        env.windows().clear();
        env.windows().answerMessage(MsgResult::Yes);
        pulsa_otros(t, "btnEliminar");
    });
    EXPECT_TRUE(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { ticket })
                    .isEmpty())
        << mensajes().toStdString();
    EXPECT_EQ(stock(), stock_inicial);
}

// A sale under the limit invoiced by hand from the till's "Facturar
// Ticket" is on that invoice only: invoicing it again, answered "Sí" to
// any question, from the till or from Ventas > Facturar un Ticket, is
// refused in words that name its invoice and say what to do, and writes no
// invoice, receipt or stock.
TEST_F(VentaFacturada, UnaVentaFacturadaAManoNoSeFacturaDeNuevo)
{
    sin_limite_factura();
    const double stock_inicial = stock();
    int32_t ticket = 0;
    const auto factura_a_mano = [&](const QString& cliente) {
        test::al_abrirse_modal<editores::frmFacturarTicket>([&](editores::frmFacturarTicket* f) {
            f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
            f->bdCampo1->setText(QString::number(ticket));
            f->bdCampo5->setText(cliente);
            f->btnAceptar_Click();
            if (f->isVisible())
                f->close();
        });
    };
    abre_tpv([&](pos::frmTicket1024So* t) {
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        ticket = t->ticket().bdCampo[0].toInt();
        test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) {
            c->btnNumero[2]->click();
            c->btnNumero[0]->click();
            c->btnAceptar->click();
        });
        test::pulsa_tpv(t, "btnTerminar");
        ASSERT_EQ(cobro.veces, 1);
        factura_a_mano(QStringLiteral("1"));
        test::pulsa_comando_tpv(t, "btnFacturarTicket");
    });
    const int32_t factura = filas(
        QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { ticket })
                                .value(0)
                                .toInt();
    ASSERT_NE(factura, 0) << mensajes().toStdString();
    ASSERT_EQ(stock(), stock_inicial - 1);
    const QStringList facturada = venta(ticket, factura);
    const auto facturas = [this] { return filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta]")); };
    const auto recibos
        = [this] { return filas(QStringLiteral("SELECT [Factura], [Importe], [Estado] FROM [Recibos de Clientes]")); };
    const QStringList facturas_antes = facturas();
    const QStringList recibos_antes = recibos();
    const QString dicho = QStringLiteral("El ticket nº %1 ya es la venta de la factura nº %2 y no se puede facturar de "
                                         "nuevo. Para facturarlo a otro cliente, elimine antes la factura desde "
                                         "Facturas de Venta.")
                              .arg(ticket)
                              .arg(factura);

    // Again from the till, to another customer.
    abre_tpv([&](pos::frmTicket1024So* t) {
        env.windows().clear();
        env.windows().answerMessage(MsgResult::Yes);
        factura_a_mano(QStringLiteral("2"));
        test::pulsa_comando_tpv(t, "btnFacturarTicket");
        EXPECT_EQ(env.windows().messages(), QStringList { dicho });
    });
    EXPECT_EQ(facturas(), facturas_antes);
    EXPECT_EQ(recibos(), recibos_antes);
    EXPECT_EQ(venta(ticket, factura), facturada);
    EXPECT_EQ(stock(), stock_inicial - 1);

    // Again from Ventas > Facturar un Ticket.
    ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuVenFacTicket")));
    editores::frmFacturarTicket* f = test::ventana_al_frente<editores::frmFacturarTicket>(*w);
    ASSERT_NE(f, nullptr);
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Yes);
    f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
    f->bdCampo1->setText(QString::number(ticket));
    f->bdCampo5->setText(QStringLiteral("1"));
    f->btnAceptar_Click();
    EXPECT_EQ(env.windows().messages(), QStringList { dicho });
    w->mdi->closeAllSubWindows();
    EXPECT_EQ(facturas(), facturas_antes);
    EXPECT_EQ(recibos(), recibos_antes);
    EXPECT_EQ(stock(), stock_inicial - 1);
}

namespace {

// Table 3's customer asks for the invoice before paying: the ticket is
// parked, "Facturar Ticket" on the till and "Facturar un Ticket" of the
// sales menu refuse it in words that say what to do, and nothing is
// written; charged, it is invoiced with a receipt of what was handed.
class VentaAparcadaFacturada : public VentaFacturada {
protected:
    void SetUp() override
    {
        VentaFacturada::SetUp();
        sin_limite_factura();
    }

public:
    QString cliente() const { return filas(QStringLiteral("SELECT Min([Codigo]) FROM [Clientes]")).value(0); }
    // The window's fields typed and Aceptar pressed.
    void factura(editores::frmFacturarTicket* f, int32_t ticket)
    {
        f->bdCampo1->setText(QString::number(ticket));
        f->bdCampo5->setText(cliente());
        f->btnAceptar_Click();
    }
    QStringList recibos() const
    {
        return filas(QStringLiteral("SELECT [Factura], [Importe], [Estado], [Caja] FROM [Recibos de Clientes] ORDER BY "
                                    "[Numero Recibo]"));
    }
};

} // namespace

TEST_F(VentaAparcadaFacturada, UnTicketAparcadoNoSeFacturaHastaCobrarlo)
{
    int32_t ticket = 0;
    abre_tpv([&](pos::frmTicket1024So* t) {
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        ticket = t->ticket().bdCampo[0].toInt();
        env.windows().answerMessage(MsgResult::Yes);
        test::pulsa_comando_tpv(t, "btnAplazarTicket");
    });
    ASSERT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta] WHERE [Numero] = ? AND "
                                   "[Aplazado] = -1"),
                  { ticket }),
        QStringList { "1" })
        << mensajes().toStdString()
        << filas(QStringLiteral("SELECT [Numero], [Aplazado] FROM [Cabecera Tickets de Venta]")).join(u',').toStdString();
    const QStringList aparcada = venta(ticket, 0);
    const caja::FigurasCierre antes = cierre();
    const QString dicho = QStringLiteral("El ticket nº %1 aún no está cobrado: cóbrelo antes de facturarlo.").arg(ticket);

    {
        SCOPED_TRACE("en el TPV");
        abre_tpv([&](pos::frmTicket1024So* t) {
            env.windows().clear();
            test::EnCadaModal<editores::frmFacturarTicket> ventana([&](editores::frmFacturarTicket* f) {
                factura(f, ticket);
                f->close();
            });
            test::pulsa_comando_tpv(t, "btnFacturarTicket");
            EXPECT_EQ(ventana.veces, 1);
            EXPECT_EQ(env.windows().messages(), QStringList { dicho });
        });
    }
    {
        SCOPED_TRACE("desde el menú de ventas");
        env.windows().clear();
        ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuVenFacTicket")));
        editores::frmFacturarTicket* f = test::ventana_al_frente<editores::frmFacturarTicket>(*w);
        ASSERT_NE(f, nullptr);
        factura(f, ticket);
        EXPECT_EQ(env.windows().messages(), QStringList { dicho });
        w->mdi->closeAllSubWindows();
    }
    EXPECT_TRUE(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta]")).isEmpty());
    EXPECT_TRUE(recibos().isEmpty());
    EXPECT_EQ(venta(ticket, 0), aparcada);
    EXPECT_EQ(cierre().suma_efectivo, antes.suma_efectivo);

    // Charged in cash, it is invoiced: its receipt is what was handed, on no
    // till, and the closing counts the cash once.
    abre_tpv([&](pos::frmTicket1024So* t) {
        muestra_ultimo(t, ticket);
        test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) {
            c->btnNumero[2]->click();
            c->btnNumero[0]->click();
            c->btnAceptar->click();
        });
        test::pulsa_tpv(t, "btnTerminar");
        EXPECT_EQ(cobro.veces, 1);
    });
    const QString total = filas(QStringLiteral("SELECT Sum([Cantidad] * [Precio]) FROM [Lineas Tickets de Venta] WHERE "
                                               "[Numero] = ?"),
        { ticket })
                              .value(0);
    const caja::FigurasCierre cobrada = cierre();
    ASSERT_GT(cobrada.suma_efectivo, antes.suma_efectivo) << mensajes().toStdString();
    env.windows().clear();
    ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuVenFacTicket")));
    editores::frmFacturarTicket* f = test::ventana_al_frente<editores::frmFacturarTicket>(*w);
    ASSERT_NE(f, nullptr);
    factura(f, ticket);
    EXPECT_TRUE(mensajes().startsWith(QStringLiteral("Factura nº 1 creada correctamente."))) << mensajes().toStdString();
    w->mdi->closeAllSubWindows();
    EXPECT_EQ(recibos(), QStringList { QStringLiteral("1|%1|Pagado|0").arg(total) });
    EXPECT_EQ(cierre().suma_efectivo, cobrada.suma_efectivo);
}

// Facturas de Venta deletes an invoice made of a ticket with the receipts
// the sale's invoicing wrote (what the till took, what is still owed) in the
// same write, asking nothing about them: the ticket is owed or paid again
// once. A receipt a person collected is never lost with it: the delete is
// refused in words, and nothing moves.
TEST_F(VentaFacturada, LaFacturaDeUnTicketSeEliminaConSusRecibos)
{
    struct Caso {
        const char* nombre;
        const char* estado; // the receipt as it stands at the delete
        bool cobrado_a_mano;
    };
    const Caso casos[] = {
        { "pagado en la caja", nullptr, false },
        { "pendiente", "Pendiente", false },
        { "cobrado a mano", "Pagado", true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        int32_t ticket = 0;
        abre_tpv([&](pos::frmTicket1024So* t) {
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
            ticket = t->ticket().bdCampo[0].toInt();
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* m) {
                m->btnNumero[2]->click();
                m->btnNumero[0]->click();
                m->btnAceptar->click();
            });
            test::pulsa_tpv(t, "btnTerminar");
        });
        const int32_t factura
            = filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { ticket })
                  .value(0)
                  .toInt();
        ASSERT_NE(factura, 0) << mensajes().toStdString();
        ASSERT_EQ(filas(QStringLiteral("SELECT [Estado] FROM [Recibos de Clientes] WHERE [Factura] = ?"), { factura }),
            QStringList { "Pagado" });
        if (c.estado) {
            // Left owed as an invoice of a sale on credit writes it, then,
            // for the last case, collected in Recibos de Clientes.
            estado().BaseDatosEmpresa->execute(
                QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = ?, [Descripcion] = ? WHERE [Factura] = ?"),
                { QStringLiteral("Pendiente"), QStringLiteral("Cobro Factura nº %1").arg(factura), factura });
            if (c.cobrado_a_mano)
                estado().BaseDatosEmpresa->execute(
                    QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = ? WHERE [Factura] = ?"),
                    { QString::fromLatin1(c.estado), factura });
        }
        const QStringList recibos
            = filas(QStringLiteral("SELECT [Importe], [Estado] FROM [Recibos de Clientes] WHERE [Factura] = ?"), { factura });

        ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuVenFacturas")));
        editores::frmFacVentas* f = test::ventana_al_frente<editores::frmFacVentas>(*w);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->logica()->muestra_numero(factura));
        env.windows().clear();
        env.windows().answerMessage(MsgResult::Yes);
        env.windows().answerMessage(MsgResult::No);
        f->logica()->elimina_documento();
        const QStringList dicho = env.windows().messages();
        w->mdi->closeAllSubWindows();
        env.windows().clear();
        const QStringList quedan
            = filas(QStringLiteral("SELECT [Importe], [Estado] FROM [Recibos de Clientes] WHERE [Factura] = ?"), { factura });
        const bool sigue
            = !filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"), { factura })
                   .isEmpty();
        if (c.cobrado_a_mano) {
            EXPECT_EQ(dicho,
                QStringList { QStringLiteral("La factura nº %1 tiene recibos cobrados y no se puede eliminar. Déjelos "
                                             "antes pendientes desde Recibos de Clientes.")
                                  .arg(factura) })
                << dicho.join(u'|').toStdString();
            EXPECT_TRUE(sigue);
            EXPECT_EQ(quedan, recibos);
            EXPECT_NE(filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                          { ticket })
                          .value(0)
                          .toInt(),
                0);
        } else {
            ASSERT_FALSE(sigue) << dicho.join(u'|').toStdString();
            EXPECT_EQ(dicho.size(), 1) << "the receipts go with it, unasked: " << dicho.join(u'|').toStdString();
            EXPECT_TRUE(dicho.value(0).contains(QStringLiteral("sus recibos"))) << dicho.join(u'|').toStdString();
            EXPECT_TRUE(quedan.isEmpty()) << quedan.join(u',').toStdString();
        }
    }
}

namespace {

// Customer 2, "Restaurante El Puerto" (30 days), takes at table 3 a Refresco
// (2,75), a Caña (2,20) and a Bocadillo (4,95) on credit: 9,90 owed.
class VentaPorArticulo : public VentaFacturada {
protected:
    void SetUp() override
    {
        VentaFacturada::SetUp();
        sin_limite_factura();
    }

public:
    // The ticket rung at table 3 for customer 2 and closed with nothing handed.
    int32_t a_fiado(const std::vector<const char*>& articulos)
    {
        int32_t ticket = 0;
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 3);
            for (const char* a : articulos)
                t->tabArticulos()->pulsar_articulo(QString::fromLatin1(a));
            ticket = t->ticket().bdCampo[0].toInt();
            test::elige_cliente_tpv(t, "2");
            test::EnCadaModal<pos::frmTerminarTicketso> cobro(
                [](pos::frmTerminarTicketso* c) { c->btnAceptar->click(); });
            test::pulsa_tpv(t, "btnTerminar");
            EXPECT_EQ(cobro.veces, 1);
        });
        EXPECT_EQ(filas(QStringLiteral("SELECT [Cliente], [Forma de Pago] FROM [Cabecera Tickets de Venta] WHERE "
                                       "[Numero] = ? AND [Aplazado] = 0"),
                      { ticket }),
            QStringList { QStringLiteral("2|Pendiente") })
            << mensajes().toStdString();
        return ticket;
    }
    // Ventas > Facturar un Cliente Tickets: customer 2 typed, every pending
    // ticket chosen, by article or not, stored with Ctrl+G: the invoices
    // written.
    QStringList factura_tickets(bool por_articulo)
    {
        const QStringList antes = facturas();
        EXPECT_TRUE(menu("mnuVenFacClienteTickets"));
        auto* f = test::ventana_al_frente<editores::frmFacturarAlbaranes>(*w);
        EXPECT_NE(f, nullptr);
        if (!f)
            return {};
        f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get(), 2000));
        f->bdCampo[4]->setFocus();
        QTest::keyClicks(f->bdCampo[4], QStringLiteral("2"));
        QTest::keyClick(f->bdCampo[4], Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_GT(f->gridAlbaranesDisponibles->rowCount(), 0) << mensajes().toStdString();
        f->chkArticulo->setChecked(por_articulo);
        f->btnAgregarTodos->Click();
        env.windows().clear();
        QTest::keyClick(f->bdCampo[6], Qt::Key_G, Qt::ControlModifier);
        w->mdi->closeAllSubWindows();
        QStringList nuevas;
        for (const QString& n : facturas())
            if (!antes.contains(n))
                nuevas << n;
        return nuevas;
    }
    // The main window's menu entry, chosen.
    bool menu(const char* nombre)
    {
        QAction* a = w->entrada(QString::fromLatin1(nombre));
        if (!a)
            return false;
        a->trigger();
        return true;
    }
    QStringList facturas() const
    {
        return filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]"));
    }
    // Every receipt: invoice, amount, state.
    QStringList recibos() const
    {
        return filas(QStringLiteral("SELECT [Factura], [Importe], [Estado] FROM [Recibos de Clientes] ORDER BY "
                                    "[Numero Recibo]"));
    }
    double saldo() const
    {
        return texto_a_double(
            documentos::dime_campo_calculado(QStringLiteral("Clientes"), 2, QStringLiteral("Saldo Actual")));
    }
    // The document shown in its editor (Facturas de Venta, or the rectifying
    // ones) and deleted, "Sí" to the delete and `recibos` to any question
    // about its receipts: the boxes shown.
    QStringList elimina(const char* orden, const QString& numero, MsgResult recibos)
    {
        EXPECT_TRUE(menu(orden));
        editores::frmFacVentas* f = test::ventana_al_frente<editores::frmFacVentas>(*w);
        EXPECT_NE(f, nullptr);
        if (!f)
            return {};
        EXPECT_TRUE(f->logica()->muestra_numero(numero.toInt()));
        env.windows().clear();
        env.windows().onMessage = [this, recibos](const QString& texto) {
            if (texto.startsWith(QStringLiteral("Confirma la eliminación")))
                env.windows().answerMessage(MsgResult::Yes);
            else if (texto.contains(QStringLiteral("recibos")) && texto.startsWith(u'¿'))
                env.windows().answerMessage(recibos);
        };
        f->logica()->elimina_documento();
        env.windows().onMessage = nullptr;
        const QStringList dicho = env.windows().messages();
        w->mdi->closeAllSubWindows();
        env.windows().clear();
        return dicho;
    }
    static std::string junta(const QStringList& l) { return l.join(QStringLiteral(" / ")).toStdString(); }
    static QString rehusada(const QString& factura)
    {
        return QStringLiteral("La factura nº %1 tiene recibos cobrados y no se puede eliminar. Déjelos antes "
                              "pendientes desde Recibos de Clientes.")
            .arg(factura);
    }
};

} // namespace

// The run writes an invoice for each article, each with its pending
// receipt, and the ticket names the lowest. Every one of them is the
// ticket's sale: deleting the middle one, answered "No" to anything about
// receipts, takes its receipt with it and says so, and the Caña is owed by
// the ticket again; the last one, with its receipt marked paid by a person,
// is refused in words, and once pending again goes as the middle one did.
// Invoiced again, the customer's pending receipts are what the standing
// invoices charge. At every step the customer owes 9,90 and the closing
// counts the ticket as before.
TEST_F(VentaPorArticulo, CadaFacturaDeUnaTiradaPorArticuloEsLaVentaDeSusTickets)
{
    const double debe = saldo();
    const int32_t ticket = a_fiado({ "2", "3", "8" });
    ASSERT_NEAR(saldo() - debe, 9.90, 1e-6) << mensajes().toStdString();
    const caja::FigurasCierre antes = cierre();
    const auto sigue_igual = [&](const char* paso) {
        SCOPED_TRACE(paso);
        EXPECT_NEAR(saldo() - debe, 9.90, 1e-6);
        const caja::FigurasCierre ahora = cierre();
        EXPECT_EQ(ahora.suma_pendientes, antes.suma_pendientes);
        EXPECT_EQ(ahora.total, antes.total);
        EXPECT_EQ(ahora.tickets, antes.tickets);
    };
    const auto venta = [&] {
        return filas(QStringLiteral("SELECT [Forma de Pago], [VentaEnFactura] FROM [Cabecera Tickets de Venta] WHERE "
                                    "[Numero] = ?"),
            { ticket });
    };

    const QStringList tirada = factura_tickets(true);
    ASSERT_EQ(tirada.size(), 3) << mensajes().toStdString();
    const QString refresco = tirada[0], cana = tirada[1], bocadillo = tirada[2];
    EXPECT_EQ(junta(recibos()),
        junta((QStringList { refresco + QStringLiteral("|2.75|Pendiente"), cana + QStringLiteral("|2.2|Pendiente"),
            bocadillo + QStringLiteral("|4.95|Pendiente") })));
    EXPECT_EQ(junta(venta()), junta(QStringList { QStringLiteral("Facturado|") + refresco }));
    sigue_igual("facturado");

    // The middle invoice, "No" to any question about its receipts.
    const QStringList dicho = elimina("mnuVenFacturas", cana, MsgResult::No);
    EXPECT_EQ(dicho.size(), 1) << dicho.join(u'|').toStdString();
    EXPECT_TRUE(dicho.value(0).contains(QStringLiteral("Se eliminarán también sus recibos")))
        << dicho.join(u'|').toStdString();
    EXPECT_EQ(junta(facturas()), junta((QStringList { refresco, bocadillo })));
    EXPECT_EQ(junta(recibos()),
        junta((QStringList {
            refresco + QStringLiteral("|2.75|Pendiente"), bocadillo + QStringLiteral("|4.95|Pendiente") })));
    EXPECT_EQ(junta(venta()), junta(QStringList { QStringLiteral("Pendiente|") + refresco }))
        << "the Caña is owed by the ticket";
    sigue_igual("la del medio eliminada");

    // The last one, its receipt collected by a person: refused, nothing moves.
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE [Factura] = ?"), { bocadillo });
    const QStringList cobrados = recibos();
    EXPECT_EQ(junta(elimina("mnuVenFacturas", bocadillo, MsgResult::No)), junta(QStringList { rehusada(bocadillo) }));
    EXPECT_EQ(junta(facturas()), junta((QStringList { refresco, bocadillo })));
    EXPECT_EQ(junta(recibos()), junta(cobrados));
    EXPECT_EQ(junta(venta()), junta(QStringList { QStringLiteral("Pendiente|") + refresco }));
    // Pending again, it goes with its receipt.
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pendiente' WHERE [Factura] = ?"), { bocadillo });
    EXPECT_EQ(elimina("mnuVenFacturas", bocadillo, MsgResult::No).size(), 1);
    EXPECT_EQ(junta(facturas()), junta(QStringList { refresco }));
    EXPECT_EQ(junta(recibos()), junta(QStringList { refresco + QStringLiteral("|2.75|Pendiente") }));
    sigue_igual("la última eliminada");

    // What the ticket owes again, invoiced again by article: one receipt
    // for each standing invoice, of its total.
    const QStringList otra = factura_tickets(true);
    ASSERT_EQ(otra.size(), 2) << mensajes().toStdString();
    EXPECT_EQ(junta(recibos()),
        junta((QStringList { refresco + QStringLiteral("|2.75|Pendiente"), otra[0] + QStringLiteral("|2.2|Pendiente"),
            otra[1] + QStringLiteral("|4.95|Pendiente") })));
    EXPECT_EQ(junta(venta()), junta(QStringList { QStringLiteral("Facturado|") + refresco }));
    sigue_igual("facturado de nuevo");
}

// Three Cañas charged in cash (their stock taken once, by the ticket), then
// invoiced to customer 2 (with "Facturar tickets a un cliente" and by hand
// from the till): the invoice's rectifying invoice takes no stock when
// written, and deleting it in Facturas Rectificativas de Venta gives none
// back; its receipts go with it, and one a person collected stops the delete.
TEST_F(VentaPorArticulo, LaRectificativaDeUnaFacturaDeTicketsNoDevuelveStock)
{
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Articulos] SET [Stock] = 50 WHERE [Referencia] = ?"), { QStringLiteral("3") });
    struct Caso {
        const char* nombre;
        bool a_mano;
    };
    const Caso casos[] = { { "facturar tickets a un cliente", false }, { "a mano", true } };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const double stock_antes = stock();
        QString factura;
        if (c.a_mano) {
            int32_t ticket = 0;
            abre_tpv([&](pos::frmTicket1024So* t) {
                for (int i = 0; i < 3; ++i)
                    t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
                ticket = t->ticket().bdCampo[0].toInt();
                test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* m) {
                    m->btnNumero[9]->click();
                    m->btnAceptar->click();
                });
                test::pulsa_tpv(t, "btnTerminar");
                test::al_abrirse_modal<editores::frmFacturarTicket>([&](editores::frmFacturarTicket* f) {
                    f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
                    f->bdCampo1->setText(QString::number(ticket));
                    f->bdCampo5->setText(QStringLiteral("2"));
                    f->btnAceptar_Click();
                    if (f->isVisible())
                        f->close();
                });
                test::pulsa_comando_tpv(t, "btnFacturarTicket");
            });
            factura
                = filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                    { ticket })
                      .value(0);
        } else {
            a_fiado({ "3", "3", "3" });
            const QStringList hechas = factura_tickets(false);
            ASSERT_EQ(hechas.size(), 1) << mensajes().toStdString();
            factura = hechas[0];
        }
        ASSERT_NE(factura.toInt(), 0) << mensajes().toStdString();
        ASSERT_EQ(stock(), stock_antes - 3) << "the ticket took it";

        // Rectified from Facturas de Venta: nothing moves.
        ASSERT_TRUE(menu("mnuVenFacturas"));
        editores::frmFacVentas* f = test::ventana_al_frente<editores::frmFacVentas>(*w);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->logica()->muestra_numero(factura.toInt()));
        const QString rectificativa = filas(QStringLiteral("SELECT Nz(Max([Numero]), 0) + 1 FROM [Cabecera Facturas "
                                                           "Rectificativas de Venta]"))
                                          .value(0);
        env.windows().clear();
        env.windows().answerInput(rectificativa);
        env.windows().answerMessage(MsgResult::No);
        f->logica()->crea_factura_rectificativa();
        w->mdi->closeAllSubWindows();
        ASSERT_GT(
            filas(QStringLiteral("SELECT Count(*) FROM [Lineas Facturas Rectificativas de Venta] WHERE [Numero] = ?"),
                { rectificativa })
                .value(0)
                .toInt(),
            0)
            << mensajes().toStdString();
        EXPECT_EQ(stock(), stock_antes - 3) << "its rectifying invoice took none";
        const auto recibos_r = [&] {
            return filas(QStringLiteral("SELECT [Importe], [Estado] FROM [Recibos de Clientes] WHERE [Factura] = ? AND "
                                        "[Rectificativa] = True"),
                { rectificativa });
        };
        ASSERT_FALSE(recibos_r().isEmpty());

        // A receipt of it collected by a person stops the delete.
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE "
                                                          "[Factura] = ? AND [Rectificativa] = True"),
            { rectificativa });
        EXPECT_EQ(junta(elimina("mnuVenFacturasRec", rectificativa, MsgResult::No)),
            junta(QStringList { rehusada(rectificativa) }));
        EXPECT_EQ(recibos_r().size(), 1);
        EXPECT_EQ(stock(), stock_antes - 3);
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pendiente' "
                                                          "WHERE [Factura] = ? AND [Rectificativa] = True"),
            { rectificativa });

        // Deleted: no stock back, its receipts with it.
        const QStringList dicho = elimina("mnuVenFacturasRec", rectificativa, MsgResult::No);
        EXPECT_EQ(dicho.size(), 1) << dicho.join(u'|').toStdString();
        EXPECT_TRUE(dicho.value(0).contains(QStringLiteral("Se eliminarán también sus recibos")))
            << dicho.join(u'|').toStdString();
        EXPECT_TRUE(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas Rectificativas de Venta] WHERE "
                                         "[Numero] = ?"),
            { rectificativa })
                        .isEmpty());
        EXPECT_EQ(stock(), stock_antes - 3) << "no stock given back that was never taken";
        EXPECT_TRUE(recibos_r().isEmpty());
    }
}

namespace {

// The menu's document window in front, the document shown; null when not.
editores::frmFacVentas* muestra_en_ventana(backoffice::frmVenquor& w, const char* orden, int32_t numero)
{
    if (!w.ejecuta_orden(QString::fromLatin1(orden)))
        return nullptr;
    editores::frmFacVentas* f = test::ventana_al_frente<editores::frmFacVentas>(w);
    if (!f || !f->logica()->muestra_numero(numero))
        return nullptr;
    return f;
}

} // namespace

// Invoice 7 shown, a note typed in Obser., then "Fac. Rec.": the rectifying
// invoice is written and the shown invoice marked by it. That mark is the
// window's own write: Guardar stores the note beside it, unrefused, and
// Eliminar is refused only because the rectifying invoice stands on it,
// never as another terminal's change. Sales invoices and notes alike.
TEST_F(VentaPorArticulo, LaVentanaQueRectificaGuardaYEliminaSuFactura)
{
    struct Caso {
        const char* orden;
        const char* tipo;
        const char* rectificativas;
    };
    const Caso casos[] = {
        { "mnuVenFacturas", "Facturas de Venta", "Facturas Rectificativas de Venta" },
        { "mnuVenNotas", "Notas de Venta", "Facturas Rectificativas de Venta" },
    };
    int rectificativa = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QString::fromLatin1(c.tipo);
        auto& base = *estado().BaseDatosEmpresa;
        base.execute(QStringLiteral("INSERT INTO [Cabecera %1] ([Numero], [Fecha], [Moneda], [Cliente]) VALUES (7, ?, 2, 1)")
                         .arg(tipo),
            { QDate::currentDate() });
        base.execute(QStringLiteral("INSERT INTO [Lineas %1] ([Numero], [Linea], [Articulo], [Descripcion], [Cantidad], "
                                    "[Precio], [IVA]) VALUES (7, 1, '3', 'Caña', 2, 2, 10)")
                         .arg(tipo));
        editores::frmFacVentas* f = muestra_en_ventana(*w, c.orden, 7);
        ASSERT_NE(f, nullptr) << mensajes().toStdString();
        f->txtObservaciones->setFocus();
        QTest::keyClicks(f->txtObservaciones, QStringLiteral("nota"));
        env.windows().clear();
        env.windows().answerInput(QString::number(++rectificativa));
        env.windows().answerMessage(MsgResult::No); // not opened now
        f->accion(QStringLiteral("rectificativa"))->trigger();
        const QString marca = QStringLiteral("En %1 nº %2").arg(QString::fromLatin1(c.rectificativas)).arg(rectificativa);
        ASSERT_EQ(filas(QStringLiteral("SELECT [Documento] FROM [Cabecera %1] WHERE [Numero] = 7").arg(tipo)),
            QStringList { marca })
            << mensajes().toStdString();
        EXPECT_EQ(f->txtObservaciones->toPlainText(), QStringLiteral("nota")) << "what was typed stays";

        env.windows().clear();
        f->accion(QStringLiteral("guardar"))->trigger();
        EXPECT_EQ(mensajes(), QString()) << "its own mark is no other terminal's change";
        EXPECT_EQ(filas(QStringLiteral("SELECT [Observaciones], [Documento] FROM [Cabecera %1] WHERE [Numero] = 7")
                            .arg(tipo)),
            QStringList { QStringLiteral("nota|") + marca });
        EXPECT_FALSE(f->logica()->DocumentoModificado());

        env.windows().clear();
        env.windows().onMessage = [this](const QString& texto) {
            env.windows().answerMessage(texto.startsWith(QStringLiteral("Confirma")) ? MsgResult::Yes : MsgResult::No);
        };
        f->accion(QStringLiteral("eliminar"))->trigger();
        env.windows().onMessage = nullptr;
        EXPECT_EQ(mensajes().toStdString(),
            QStringLiteral("La %1 nº 7 está rectificada por la factura rectificativa nº %2 y no se puede eliminar. "
                           "Elimine antes la rectificativa.")
                .arg(tipo.startsWith(u"Notas") ? QStringLiteral("nota") : QStringLiteral("factura"))
                .arg(rectificativa)
                .toStdString());
        EXPECT_EQ(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera %1] WHERE [Numero] = 7").arg(tipo)),
            QStringList { QStringLiteral("7") });
        w->mdi->closeAllSubWindows();
        env.windows().clear();
    }
}

// The Caña on credit to customer 2, invoiced with "Facturar tickets a un
// cliente", then rectified in Facturas de Venta: while that rectifying
// invoice stands the sale is its; the invoice is not deleted (refused in
// words naming it, on the check before the question and on the one under
// the delete's lock), the ticket stays invoiced and still cannot be deleted
// alone, the rectifying invoice's receipt is the only one owed. Once the
// rectifying invoice goes, the invoice deletes and the ticket owes its sale
// again, once.
TEST_F(VentaPorArticulo, LaFacturaRectificadaNoSeEliminaMientrasSuRectificativaExiste)
{
    const int32_t ticket = a_fiado({ "3" });
    const QStringList hechas = factura_tickets(false);
    ASSERT_EQ(hechas.size(), 1) << mensajes().toStdString();
    const QString factura = hechas[0];
    editores::frmFacVentas* f = muestra_en_ventana(*w, "mnuVenFacturas", factura.toInt());
    ASSERT_NE(f, nullptr);
    env.windows().clear();
    env.windows().answerInput(QStringLiteral("1"));
    env.windows().answerMessage(MsgResult::No);
    f->accion(QStringLiteral("rectificativa"))->trigger();
    w->mdi->closeAllSubWindows();
    ASSERT_EQ(filas(QStringLiteral("SELECT [FacturaDeTickets] FROM [Cabecera Facturas Rectificativas de Venta] WHERE "
                                   "[Numero] = 1")),
        QStringList { factura })
        << mensajes().toStdString();
    const auto venta = [&] {
        return filas(QStringLiteral("SELECT [Forma de Pago], [VentaEnFactura] FROM [Cabecera Tickets de Venta] WHERE "
                                    "[Numero] = ?"),
            { ticket });
    };
    const QStringList facturado = venta();
    const QStringList todos = recibos();
    const QString rehusado = QStringLiteral("La factura nº %1 está rectificada por la factura rectificativa nº 1 y no se "
                                            "puede eliminar. Elimine antes la rectificativa.")
                                 .arg(factura);
    EXPECT_EQ(junta(elimina("mnuVenFacturas", factura, MsgResult::No)), junta(QStringList { rehusado }));
    EXPECT_EQ(junta(facturas()), junta(QStringList { factura }));
    EXPECT_EQ(venta(), facturado) << "the ticket owes nothing of its own";
    EXPECT_EQ(junta(recibos()), junta(todos));

    // Written by another terminal after the question: refused under the lock.
    auto& base = *estado().BaseDatosEmpresa;
    base.execute(QStringLiteral("UPDATE [Cabecera Facturas Rectificativas de Venta] SET [NumeroRectificado] = 0"));
    f = muestra_en_ventana(*w, "mnuVenFacturas", factura.toInt());
    ASSERT_NE(f, nullptr);
    env.windows().clear();
    env.windows().onMessage = [&](const QString& texto) {
        if (!texto.startsWith(QStringLiteral("Confirma")))
            return;
        base.execute(QStringLiteral("UPDATE [Cabecera Facturas Rectificativas de Venta] SET [NumeroRectificado] = ?"),
            { factura });
        env.windows().answerMessage(MsgResult::Yes);
    };
    f->logica()->elimina_documento();
    env.windows().onMessage = nullptr;
    EXPECT_EQ(env.windows().messages().value(1), rehusado) << mensajes().toStdString();
    w->mdi->closeAllSubWindows();
    EXPECT_EQ(junta(facturas()), junta(QStringList { factura }));
    EXPECT_EQ(venta(), facturado);

    // The rectifying invoice first, then the invoice: the ticket owes again.
    EXPECT_EQ(elimina("mnuVenFacturasRec", QStringLiteral("1"), MsgResult::No).size(), 1);
    EXPECT_EQ(elimina("mnuVenFacturas", factura, MsgResult::No).size(), 1);
    EXPECT_TRUE(facturas().isEmpty());
    EXPECT_TRUE(recibos().isEmpty()) << junta(recibos());
    EXPECT_EQ(junta(venta()), junta(QStringList { QStringLiteral("Pendiente|0") }));
}

// Customer 2 takes a Caña (2,20) on credit at till 1, and asks for the
// invoice: made with "Facturar Ticket" on the till, or at once when the sale
// reaches the invoice limit. The invoice's receipt is owed on till 1; paid
// later in Recibos de Clientes, it is money that till took: counted once in
// its X and in its Z, beside the sale's rows, which stay as they were.
TEST_F(VentaPorArticulo, ElReciboPendienteDeUnaFacturaDelTpvEntraEnElCierreDeSuCaja)
{
    struct Caso {
        const char* nombre;
        bool en_limite;
    };
    const Caso casos[] = { { "Facturar Ticket", false }, { "en el límite", true } };
    constexpr auto kRecibos = size_t(caja::SeccionMovimiento::Recibos);
    QStringList facturas_tpv;
    caja::FigurasCierre x;
    const auto recibo = [this](const QString& factura) {
        return junta(filas(QStringLiteral("SELECT [Importe], [Estado], [Caja], [Historico] FROM [Recibos de Clientes] "
                                          "WHERE [Factura] = ?"),
            { factura }));
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.en_limite) {
            estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac] = 1"));
            estado().ImporteMinimoFactura = 1;
        }
        int32_t ticket = 0;
        caja::FigurasCierre antes;
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 3);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
            ticket = t->ticket().bdCampo[0].toInt();
            test::elige_cliente_tpv(t, "2");
            test::EnCadaModal<pos::frmTerminarTicketso> cobro(
                [](pos::frmTerminarTicketso* m) { m->btnAceptar->click(); });
            test::pulsa_tpv(t, "btnTerminar");
            ASSERT_EQ(cobro.veces, 1);
            antes = cierre();
            if (!c.en_limite)
                test::factura_ticket_tpv(t, ticket, 2);
        });
        const QString factura
            = filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { ticket })
                  .value(0);
        ASSERT_NE(factura.toInt(), 0) << mensajes().toStdString();
        facturas_tpv << factura;
        EXPECT_EQ(recibo(factura), "2.2|Pendiente|1|-1") << "owed on the till of the sale";
        EXPECT_EQ(cierre().sumas_movimientos[kRecibos], antes.sumas_movimientos[kRecibos]);

        // Paid in Recibos de Clientes: in the X of till 1, once.
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE [Factura] = ?"), { factura });
        x = cierre();
        EXPECT_EQ(x.num_movimientos[kRecibos], antes.num_movimientos[kRecibos] + 1);
        EXPECT_EQ(x.sumas_movimientos[kRecibos] - antes.sumas_movimientos[kRecibos], Currency::fromRaw(22000));
        EXPECT_EQ(x.total - antes.total, Currency::fromRaw(22000));
        EXPECT_EQ(x.suma_efectivo, antes.suma_efectivo);
        EXPECT_EQ(antes.suma_pendientes - x.suma_pendientes, Currency::fromRaw(22000)) << "no longer owed";
    }

    // The Z of till 1 counts them and stamps them: the next X no longer does.
    abre_tpv([&](pos::frmTicket1024So* t) {
        test::al_abrirse_modal<pos::frmInicioTicket>([this](pos::frmInicioTicket* f) {
            test::al_abrirse_modal<caja::frmCierreCaja>([this](caja::frmCierreCaja* z) {
                z->btnCierre[0]->click();
                env.windows().answerMessage(MsgResult::Ok);
                z->btnCierre[1]->click();
                if (z->isVisible()) {
                    ADD_FAILURE() << "the closing stayed open: " << mensajes().toStdString();
                    z->btnCierre_Click(2);
                }
            });
            f->pTurnos_Click(0);
        });
        t->btnCierreCaja_Click();
    });
    auto z = estado().BaseDatosEmpresa->openCursor(QStringLiteral("SELECT [Numero], [Suma Recibos Clientes] FROM "
                                                                  "[Histórico Cierres Caja] WHERE [Caja] = 1 ORDER BY "
                                                                  "[Numero] DESC"));
    ASSERT_FALSE(z->eof()) << mensajes().toStdString();
    EXPECT_GE(x.sumas_movimientos[kRecibos], Currency::fromRaw(44000));
    EXPECT_NEAR(db::toDouble(z->value(1)), x.sumas_movimientos[kRecibos].toDouble(), 0.005);
    const std::string numero_z = z->text(0).toStdString();
    z.reset();
    for (const QString& factura : facturas_tpv)
        EXPECT_EQ(recibo(factura), "2.2|Pagado|1|" + numero_z) << factura.toStdString();
    EXPECT_EQ(cierre().num_movimientos[kRecibos], 0);
}
