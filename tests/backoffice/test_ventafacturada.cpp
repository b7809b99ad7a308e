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
#include "cashclosing/vistacierre.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacturarticket.h"
#include "editors/frmfacventas.h"
#include "forms/formularios.h"
#include "options/opcionesgenerales.h"
#include "platform/db/database.h"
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

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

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
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac] = 100000"));
    estado().ImporteMinimoFactura = 100000;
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
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac] = 100000"));
        estado().ImporteMinimoFactura = 100000;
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
