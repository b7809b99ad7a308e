// The papers of a sale at the invoice limit, on the real windows of the
// program as it starts, on the example company: the till's ticket charged to
// the restaurant (customer 2) becomes invoice N, which names the customer as
// an invoice of the same customer made by hand does, prints its name, address
// and payment method on the receipt invoice and on the A4 page, shows them
// on its HTML page, and makes a valid Facturae file; the bill of a charged ticket says it is paid, that of
// a parked one that it waits to be paid. Only the message boxes are answered
// from a script.
#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacturaralbaranes.h"
#include "editors/frmfacventas.h"
#include "editors/frmfacturarticket.h"
#include "cashclosing/estadisticascaja.h"
#include "cashclosing/vistacierre.h"
#include "core/formato.h"
#include "documents/camposcalculados.h"
#include "masterfiles/cifrasterceros.h"
#include "reports/listados.h"
#include "controls/briskobutton.h"
#include "integrations/esquemafacturae.h"
#include "integrations/facturae.h"
#include "options/opcionesgenerales.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/dialogos/frmclientetickettacss.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/frminicioticket.h"
#include "pos/ticket/ticketpantalla.h"
#include "pos/ticket/ticketrejilla.h"
#include "printing/documentopdf.h"
#include "printing/documentospapel.h"
#include "printing/exportahtml.h"
#include "printing/ticketformato.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/tecleotpv.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/impresionqt.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#if __has_include(<QtPdf/QPdfDocument>)
#include <QtPdf/QPdfDocument>
#define VQ_LEE_PDF 1
#endif

using namespace vq;

namespace {

// The payment window: the amount typed in the cash row, then accept.
void entrega_en_efectivo_limite(pos::frmTerminarTicketso* cobro, const QString& entregado)
{
    for (const QChar c : entregado)
        cobro->btnNumero[size_t(c.digitValue())]->click();
    cobro->btnAceptar->click();
}

class PapelesVentaLimite : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        // A company whose invoice limit is 5 euros: a sandwich and a beer
        // reach it.
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac] = 5"));
        estado().ImporteMinimoFactura = 5;
        estado().CarpetaTrabajo = env.path(QStringLiteral("trabajo"));
        QDir().mkpath(estado().CarpetaTrabajo);
        tpv("TerminalActivo", QStringLiteral("1 - Terminal Principal"));
        tpv("TicketPuerto", puerto());
        tpv("RetardoPuertoImpresion", QStringLiteral("0"));
        cobro_sin_preguntas();
        crea_ventana();
        w->show();
    }

    QString puerto() const { return puertos.filePath(QStringLiteral("impresora.txt")); }
    // What the receipt printer's port took since the last call, line by line.
    QStringList recibo() const
    {
        QFile f(puerto());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString texto = fromWindows1252(f.readAll());
        f.close();
        f.remove();
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lineas;
        for (const QString& l : texto.split(u'\n'))
            lineas << l.trimmed();
        return lineas;
    }
    // The articles touched and the ticket charged with 20 euros in cash.
    static int32_t cobra(pos::frmTicket1024So* t, std::initializer_list<const char*> articulos)
    {
        for (const char* a : articulos)
            t->tabArticulos()->pulsar_articulo(QString::fromLatin1(a));
        const int32_t numero = t->ticket().bdCampo[0].toInt();
        test::EnCadaModal<pos::frmTerminarTicketso> cobro(
            [](pos::frmTerminarTicketso* c) { entrega_en_efectivo_limite(c, QStringLiteral("20")); });
        test::pulsa_comando_tpv(t, "btnTerminar");
        EXPECT_EQ(cobro.veces, 1);
        return numero;
    }
    // A new ticket of customer 2 with those articles, charged on credit
    // (the third row of the payment window, nothing handed), with the
    // digits of tecleado typed first.
    int32_t a_credito(std::initializer_list<const char*> articulos, const char* tecleado = "")
    {
        int32_t ticket = 0;
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::pulsa_comando_tpv(t, "btnNuevo");
            test::elige_cliente_tpv(t, "2");
            for (const char* a : articulos)
                t->tabArticulos()->pulsar_articulo(QString::fromLatin1(a));
            ticket = t->ticket().bdCampo[0].toInt();
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([tecleado](pos::frmTerminarTicketso* v) {
                for (const char* d = tecleado; *d; ++d)
                    v->btnNumero[size_t(*d - '0')]->click();
                QTreeWidgetItem* item = v->lvFormaPago->topLevelItem(2);
                ASSERT_NE(item, nullptr);
                QTest::mouseClick(
                    v->lvFormaPago->viewport(), Qt::LeftButton, {}, v->lvFormaPago->visualItemRect(item).center());
                v->btnAceptar->click();
                if (v->isVisible())
                    v->reject();
            });
            test::pulsa_comando_tpv(t, "btnTerminar");
            EXPECT_EQ(cobro.veces, 1);
        });
        EXPECT_EQ(filas(QStringLiteral("SELECT [Forma de Pago] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                      { ticket }),
            QStringList { QStringLiteral("Pendiente") })
            << mensajes().toStdString();
        return ticket;
    }
    // Ventas > "Facturar un Cliente Tickets": customer 2's pending tickets,
    // all chosen, by article or not, stored with Ctrl+G; the invoices made.
    QStringList factura_tickets_del_cliente(bool por_articulo, int tickets = 1)
    {
        const QString sql = QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]");
        const QStringList antes = filas(sql);
        QAction* menu = w->findChild<QAction*>(QStringLiteral("mnuVenFacClienteTickets"));
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return {};
        menu->trigger();
        auto* f = test::ventana_al_frente<editores::frmFacturarAlbaranes>(*w);
        EXPECT_NE(f, nullptr);
        if (!f)
            return {};
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
        f->chkArticulo->setChecked(por_articulo);
        f->bdCampo[4]->setFocus();
        QTest::keyClicks(f->bdCampo[4], QStringLiteral("2"));
        f->bdCampo[6]->setFocus();
        EXPECT_EQ(f->gridAlbaranesDisponibles->rowCount(), tickets) << mensajes().toStdString();
        f->btnAgregarTodos->Click();
        EXPECT_EQ(f->gridAlbaranesSeleccionados->rowCount(), tickets) << mensajes().toStdString();
        env.windows().clear();
        QTest::keyClick(f->bdCampo[6], Qt::Key_G, Qt::ControlModifier);
        w->mdi->closeAllSubWindows();
        QCoreApplication::processEvents();
        QStringList nuevas;
        for (const QString& n : filas(sql))
            if (!antes.contains(n))
                nuevas << n;
        return nuevas;
    }
    // The invoice shown in Facturas de Venta and deleted, "Sí" to the delete.
    void elimina_factura(const QString& numero)
    {
        QAction* menu = w->findChild<QAction*>(QStringLiteral("mnuVenFacturas"));
        ASSERT_NE(menu, nullptr);
        menu->trigger();
        editores::frmFacVentas* f = test::ventana_al_frente<editores::frmFacVentas>(*w);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->logica()->muestra_numero(numero.toInt()));
        env.windows().clear();
        env.windows().onMessage = [this](const QString& texto) {
            if (texto.startsWith(QStringLiteral("Confirma la eliminación")))
                env.windows().answerMessage(MsgResult::Yes);
        };
        f->logica()->elimina_documento();
        env.windows().onMessage = nullptr;
        w->mdi->closeAllSubWindows();
        ASSERT_TRUE(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"), { numero })
                        .isEmpty())
            << mensajes().toStdString();
    }
    // The customer pays the invoice's receipts.
    static void paga_recibos(const QString& factura)
    {
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE [Factura] = ?"), { factura });
    }
    // The last ticket of the till shown, its bill printed: what it says.
    QString comprobante()
    {
        QString dicho;
        abre_tpv([&](pos::frmTicket1024So* t) {
            QTest::mouseClick(t->control_otros(QStringLiteral("btnUltimo")), Qt::LeftButton);
            recibo();
            test::pulsa_comando_tpv(t, "btnComprobante");
            dicho = pie();
        });
        return dicho;
    }
    // What the bill printed since the last call says the ticket owes.
    QString pie() const
    {
        const QStringList impreso = recibo();
        const bool pendiente = impreso.contains(QStringLiteral("Pendiente de cobro"));
        const bool cobrado = impreso.contains(QStringLiteral("Cobrado"));
        return pendiente == cobrado ? QStringLiteral("?\n") + impreso.join(u'\n')
                                    : (pendiente ? QStringLiteral("Pendiente de cobro") : QStringLiteral("Cobrado"));
    }
    // The customer's columns of an invoice's header.
    QStringList cliente_de(int32_t factura) const
    {
        return filas(QStringLiteral("SELECT [Cliente], [Razon Social], [Domicilio], [Codigo Postal], [Poblacion], "
                                    "[Provincia], [Pais], [Telefono], [Forma de Pago], [Tipo Portes] FROM "
                                    "[Cabecera Facturas de Venta] WHERE [Numero] = ?"),
            { factura });
    }
};

} // namespace

// A sandwich and a beer charged to the restaurant at the limit: its invoice
// carries the restaurant's name, address, telephone, payment method and
// carriage as the invoice the till makes of another of its tickets by hand
// ("Facturar Ticket"); both receipt and A4 invoices print them, and its
// Facturae file is written and valid.
TEST_F(PapelesVentaLimite, LaFacturaDeLaVentaNombraASuCliente)
{
    int32_t factura = 0, a_mano = 0;
    abre_tpv([&](pos::frmTicket1024So* t) {
        test::elige_cliente_tpv(t, "2");
        ASSERT_EQ(t->ticket().cliente_mostrado(), 2) << mensajes().toStdString();
        const int32_t venta = cobra(t, { "8", "3" });
        const QStringList enlace
            = filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { venta });
        ASSERT_EQ(enlace.size(), 1);
        factura = enlace.first().toInt();
        ASSERT_GT(factura, 0) << mensajes().toStdString();

        // Another ticket under the limit, invoiced to the same customer by hand.
        test::pulsa_comando_tpv(t, "btnNuevo");
        const int32_t otro = cobra(t, { "3" });
        env.windows().clear();
        test::al_abrirse_modal<editores::frmFacturarTicket>([otro](editores::frmFacturarTicket* f) {
            f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
            f->bdCampo1->setText(QString::number(otro));
            f->bdCampo5->setText(QStringLiteral("2"));
            f->btnAceptar_Click();
            if (f->isVisible())
                f->close();
        });
        test::pulsa_comando_tpv(t, "btnFacturarTicket");
        a_mano = filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
            { otro })
                     .value(0)
                     .toInt();
    });
    ASSERT_GT(factura, 0);
    ASSERT_GT(a_mano, 0) << mensajes().toStdString();
    // Paid in cash: "Contado", not the restaurant's thirty days.
    const QStringList esperado { "2|Restaurante El Puerto S.L.|Calle Mayor 1|28013|Madrid|Madrid|España|910 000 000|2|P" };
    EXPECT_EQ(cliente_de(factura), esperado);
    EXPECT_EQ(cliente_de(factura), cliente_de(a_mano));

    // "4 - Factura" on the receipt printer.
    recibo();
    ASSERT_TRUE(impresion::imprime_documento_papel(4, factura, false, false, false, false));
    const QStringList impreso = recibo();
    const qsizetype i = impreso.indexOf(QStringLiteral("Cliente:"));
    ASSERT_GE(i, 0) << impreso.join(u'\n').toStdString();
    EXPECT_EQ(impreso.mid(i, 5),
        (QStringList { "Cliente:", "Restaurante El Puerto S.L.", "NIF: B28123453", "Calle Mayor 1", "28013 Madrid" }))
        << impreso.join(u'\n').toStdString();

#ifdef VQ_LEE_PDF
    // "6 - Factura A4" in the PDF: the customer's box and the payment method.
    ASSERT_TRUE(impresion::escribe_documentos_pdf(6, factura, { factura }));
    const QString ruta = QDir(estado().CarpetaTrabajo)
                             .filePath(impresion::dime_fichero_pdf(QStringLiteral("Facturas de Venta"),
                                 QString::number(factura)));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(ruta), QPdfDocument::Error::None) << ruta.toStdString();
    const QString pagina = pdf.getAllText(0).text();
    for (const char* t : { "Restaurante El Puerto S.L.", "Calle Mayor 1", "28013", "Madrid", "Forma de pago:",
             "Contado" })
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(t))) << t << "\n" << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QRegularExpression(QStringLiteral("Forma de pago:\\s*Contado"))))
        << pagina.toStdString();
#endif

    // Its HTML page through both formats names the customer too (a receipt
    // format's words each in its cells).
    for (const int formato : { 4, 6 }) {
        const QString pagina = impresion::pagina_documento_html(formato, factura).join(u'\n');
        for (const char* t : { "Restaurante", "Puerto", "Mayor", "28013" })
            EXPECT_TRUE(pagina.contains(QString::fromUtf8(t))) << formato << " " << t;
    }

    // Its Facturae file: written, and valid against the official schema.
    QByteArray xml;
    try {
        xml = integraciones::documento_facturae(factura);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    const integraciones::ComprobacionFacturae c = integraciones::comprueba_esquema_facturae(xml);
    EXPECT_TRUE(c.valido) << c.motivo.toStdString();
    EXPECT_TRUE(xml.contains("Restaurante El Puerto S.L.")) << xml.toStdString();
}

// The restaurant pays at thirty days, but a sale it paid in full at the till
// was paid on the spot: its invoice, at the limit or made by hand, names
// "Contado" whether the till took cash or a card; a sale left owed keeps the
// thirty days. The A4 page says so, and the card sale's Facturae file is
// valid.
TEST_F(PapelesVentaLimite, LaFacturaNombraComoSePagoLaVenta)
{
    struct Caso {
        const char* nombre;
        int fila; // of the payment window: 0 cash, 1 card, 2 on credit
        int forma; // of the invoice: 2 "Contado", 3 "30 días"
        const char* impreso;
    } const casos[] = { { "efectivo", 0, 2, "Contado" }, { "tarjeta", 1, 2, "Contado" },
        { "a fiado", 2, 3, "30 días" } };
    // The ticket charged in that row of the payment window, the amount shown
    // typed (nothing on credit).
    const auto cobra_en = [](pos::frmTicket1024So* t, const Caso& c) {
        const QString importe = c.fila == 2 ? QString() : t->ticket().etiImportes[8];
        test::EnCadaModal<pos::frmTerminarTicketso> cobro([&](pos::frmTerminarTicketso* v) {
            QTreeWidgetItem* item = v->lvFormaPago->topLevelItem(c.fila);
            ASSERT_NE(item, nullptr);
            QTest::mouseClick(
                v->lvFormaPago->viewport(), Qt::LeftButton, {}, v->lvFormaPago->visualItemRect(item).center());
            for (const QChar d : importe)
                if (d == u',' || d.isDigit())
                    v->btnNumero[size_t(d == u',' ? 10 : d.digitValue())]->click();
            v->btnAceptar->click();
            if (v->isVisible())
                v->reject();
        });
        test::pulsa_comando_tpv(t, "btnTerminar");
        EXPECT_EQ(cobro.veces, 1);
    };
    struct Factura {
        const Caso* caso;
        const char* como;
        int32_t numero;
    };
    std::vector<Factura> facturas;
    abre_tpv([&](pos::frmTicket1024So* t) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // At the limit.
            test::pulsa_comando_tpv(t, "btnNuevo");
            test::elige_cliente_tpv(t, "2");
            for (const char* a : { "8", "3" })
                t->tabArticulos()->pulsar_articulo(QString::fromLatin1(a));
            const int32_t venta = t->ticket().bdCampo[0].toInt();
            cobra_en(t, c);
            facturas.push_back({ &c, "en el limite",
                filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                    { venta })
                    .value(0)
                    .toInt() });

            // Below it, then invoiced by hand.
            test::pulsa_comando_tpv(t, "btnNuevo");
            test::elige_cliente_tpv(t, "2");
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
            const int32_t otro = t->ticket().bdCampo[0].toInt();
            cobra_en(t, c);
            test::al_abrirse_modal<editores::frmFacturarTicket>([otro](editores::frmFacturarTicket* f) {
                f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
                f->bdCampo1->setText(QString::number(otro));
                f->bdCampo5->setText(QStringLiteral("2"));
                f->btnAceptar_Click();
                if (f->isVisible())
                    f->close();
            });
            test::pulsa_comando_tpv(t, "btnFacturarTicket");
            facturas.push_back({ &c, "a mano",
                filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                    { otro })
                    .value(0)
                    .toInt() });
        }
    });
    ASSERT_EQ(facturas.size(), 6u);
    for (const Factura& f : facturas) {
        SCOPED_TRACE(std::string(f.caso->nombre) + " " + f.como);
        ASSERT_GT(f.numero, 0) << mensajes().toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT [Forma de Pago] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
                      { f.numero }),
            QStringList { QString::number(f.caso->forma) });
        // The receipts agree: collected on the day when paid, owed on the
        // thirty days when not.
        EXPECT_EQ(filas(QStringLiteral("SELECT DISTINCT [Estado] FROM [Recibos de Clientes] WHERE [Factura] = ?"),
                      { f.numero }),
            QStringList { f.caso->fila == 2 ? QStringLiteral("Pendiente") : QStringLiteral("Pagado") });
        {
            auto c = estado().BaseDatosEmpresa->openCursor(
                QStringLiteral("SELECT [Vencimiento] FROM [Recibos de Clientes] WHERE [Factura] = ?"), { f.numero });
            ASSERT_FALSE(c->eof());
            for (; !c->eof(); c->moveNext())
                EXPECT_EQ(c->value(0).toDate(), QDate::currentDate().addDays(f.caso->fila == 2 ? 30 : 0));
        }
#ifdef VQ_LEE_PDF
        ASSERT_TRUE(impresion::escribe_documentos_pdf(6, f.numero, { f.numero }));
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(QDir(estado().CarpetaTrabajo)
                              .filePath(impresion::dime_fichero_pdf(
                                  QStringLiteral("Facturas de Venta"), QString::number(f.numero)))),
            QPdfDocument::Error::None);
        const QString pagina = pdf.getAllText(0).text();
        EXPECT_TRUE(pagina.contains(
            QRegularExpression(QStringLiteral("Forma de pago:\\s*") + QString::fromUtf8(f.caso->impreso))))
            << pagina.toStdString();
#endif
        if (f.caso->fila == 1) {
            const QByteArray xml = integraciones::documento_facturae(f.numero);
            const integraciones::ComprobacionFacturae c = integraciones::comprueba_esquema_facturae(xml);
            EXPECT_TRUE(c.valido) << c.motivo.toStdString();
        }
    }
}

// "Comprobante" says what the ticket owes: paid on a sale charged at the
// limit and on one charged below it, waiting to be paid on a parked one.
TEST_F(PapelesVentaLimite, ElComprobanteDiceSiEstaCobrado)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        cobra(t, { "8", "3" });
        ASSERT_EQ(t->ticket().PanelTicket[4], u"Cerrado");
        recibo();
        test::pulsa_comando_tpv(t, "btnComprobante");
        EXPECT_EQ(pie(), u"Cobrado") << "at the limit " << mensajes().toStdString();

        test::pulsa_comando_tpv(t, "btnNuevo");
        cobra(t, { "3" });
        recibo();
        test::pulsa_comando_tpv(t, "btnComprobante");
        EXPECT_EQ(pie(), u"Cobrado") << "below the limit " << mensajes().toStdString();

        test::pulsa_comando_tpv(t, "btnNuevo");
        t->ticket().btnNumero_Click(3);
        test::pulsa_comando_tpv(t, "btnMesa");
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        recibo();
        test::pulsa_comando_tpv(t, "btnComprobante");
        EXPECT_EQ(pie(), u"Pendiente de cobro") << "parked " << mensajes().toStdString();
    });
}

// "Comprobante" of a ticket charged on credit and then invoiced with
// "Facturar tickets a un cliente", one block a ticket or one invoice an
// article: the ticket's own "Facturado" is no debt of its own, so the bill
// waits to be paid while its invoice's receipt does, and says it is paid once
// the customer paid that receipt.
TEST_F(PapelesVentaLimite, ElComprobanteDeUnTicketFacturadoASuClienteSigueASuFactura)
{
    for (const bool por_articulo : { false, true }) {
        SCOPED_TRACE(por_articulo ? "por artículo" : "por ticket");
        const int32_t ticket = a_credito({ "3" });
        const QStringList factura = factura_tickets_del_cliente(por_articulo);
        ASSERT_EQ(factura.size(), 1);
        ASSERT_EQ(filas(QStringLiteral("SELECT [Forma de Pago] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                      { ticket }),
            QStringList { QStringLiteral("Facturado") })
            << mensajes().toStdString();
        ASSERT_FALSE(
            filas(QStringLiteral("SELECT [Estado] FROM [Recibos de Clientes] WHERE [Factura] = ?"), { factura.first() })
                .isEmpty());

        EXPECT_EQ(comprobante(), u"Pendiente de cobro") << "receipt owed " << mensajes().toStdString();
        // The customer pays the invoice's receipts.
        paga_recibos(factura.first());
        EXPECT_EQ(comprobante(), u"Cobrado") << "receipt paid " << mensajes().toStdString();
    }
}

// "Comprobante" of a ticket of a Caña and a Bocadillo charged on credit
// and invoiced by article (one invoice each): with the Bocadillo's invoice deleted the
// ticket owes that article again, so the bill waits to be paid even once
// the other invoice's receipt is paid; invoiced again and that receipt paid
// too, nothing of the sale is owed and it says so.
TEST_F(PapelesVentaLimite, ElComprobanteDeUnTicketFacturadoEnParteDiceLoQueDebeElTicket)
{
    // No sale reaches the invoice limit.
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac] = 100000"));
    estado().ImporteMinimoFactura = 100000;
    const int32_t ticket = a_credito({ "3", "8" });
    const QStringList tirada = factura_tickets_del_cliente(true);
    ASSERT_EQ(tirada.size(), 2) << mensajes().toStdString();
    elimina_factura(tirada[1]);
    ASSERT_EQ(filas(QStringLiteral("SELECT [Forma de Pago] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                  { ticket }),
        QStringList { QStringLiteral("Pendiente") })
        << "the deleted invoice's article is owed by the ticket again " << mensajes().toStdString();
    paga_recibos(tirada[0]);
    EXPECT_EQ(comprobante(), u"Pendiente de cobro") << "a part of the sale owed " << mensajes().toStdString();

    const QStringList otra = factura_tickets_del_cliente(true);
    ASSERT_EQ(otra.size(), 1) << mensajes().toStdString();
    EXPECT_EQ(comprobante(), u"Pendiente de cobro") << "its new receipt owed " << mensajes().toStdString();
    paga_recibos(otra[0]);
    EXPECT_EQ(comprobante(), u"Cobrado") << "every receipt paid " << mensajes().toStdString();
}

// A charged ticket on the till, the sale of its invoice at the limit or a
// sale of its own: F9 on its line (or after Bajar) and the keypad's Cant.
// are refused in words (the invoice's, or that a charged ticket is not
// changed), the screen keeps the stored lines, amounts and total, the keypad
// forgets the figure typed, and the file keeps its rows.
TEST_F(PapelesVentaLimite, UnTicketCobradoNoCambiaPorF9NiPorElTeclado)
{
    struct Ruta {
        const char* nombre;
        std::function<void(pos::frmTicket1024So*)> da;
    };
    const Ruta rutas[] = {
        { "F9 en su línea",
            [this](pos::frmTicket1024So* t) {
                env.windows().answerInput(QStringLiteral("5"));
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                test::tecla_tpv(t, Qt::Key_Left);
                test::tecla_tpv(t, Qt::Key_F9);
            } },
        { "Bajar y F9",
            [this](pos::frmTicket1024So* t) {
                env.windows().answerInput(QStringLiteral("5"));
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                test::pulsa_tpv(t, "btnBajarLinea");
                test::tecla_tpv(t, Qt::Key_F9);
            } },
        { "Cant. del teclado",
            [](pos::frmTicket1024So* t) {
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                test::teclea_tpv(t, "25");
                test::pulsa_tpv(t, "btnArtCantidad");
            } },
    };
    // What the screen shows of each line (quantity and amount) and its total.
    const auto pantalla = [](pos::frmTicket1024So* t) {
        const pos::TicketPantalla& k = t->ticket();
        QStringList r;
        for (int f = 1; f < k.gridArticulos.Rows(); ++f)
            r << k.gridArticulos.TextMatrix(f, pos::col_ticket::Cantidad) + u'x'
                    + k.gridArticulos.TextMatrix(f, pos::col_ticket::Importe);
        return r.join(u' ') + QStringLiteral(" = ") + k.etiImportes[8];
    };
    const auto guardadas = [this](int32_t numero) {
        return filas(QStringLiteral("SELECT [Linea], [Articulo], [Cantidad], [Precio] FROM [Lineas Tickets de Venta] "
                                    "WHERE [Numero] = ? ORDER BY [Linea]"),
            { numero });
    };
    abre_tpv([&](pos::frmTicket1024So* t) {
        for (const bool de_factura : { true, false }) {
            if (!de_factura)
                test::pulsa_comando_tpv(t, "btnNuevo");
            const int32_t numero = de_factura ? cobra(t, { "8", "3" }) : cobra(t, { "5", "1" });
            ASSERT_EQ(t->ticket().PanelTicket[4], u"Cerrado") << mensajes().toStdString();
            const QStringList factura = filas(
                QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero });
            ASSERT_EQ(factura.size(), 1);
            ASSERT_EQ(factura.first().toInt() != 0, de_factura) << factura.first().toStdString();
            const QString dicho = de_factura
                ? QStringLiteral("El ticket nº %1 es la venta de la factura nº %2 y no se puede cambiar. Elimine antes "
                                 "la factura desde Facturas de Venta.")
                      .arg(numero)
                      .arg(factura.first())
                : QStringLiteral("Imposible modificar un ticket ya facturado.");
            const QString mostrado = pantalla(t);
            const QStringList lineas = guardadas(numero);
            ASSERT_EQ(lineas.size(), 2);
            for (const Ruta& r : rutas) {
                SCOPED_TRACE(std::string(de_factura ? "de su factura: " : "propio: ") + r.nombre);
                env.windows().clear();
                r.da(t);
                EXPECT_EQ(mensajes(), dicho);
                EXPECT_EQ(pantalla(t), mostrado) << "the screen shows the stored ticket";
                EXPECT_EQ(t->ticket().bdCampo[0].toInt(), numero);
                EXPECT_TRUE(t->ticket().etiNumero.isEmpty()) << t->ticket().etiNumero.toStdString();
                EXPECT_EQ(guardadas(numero), lineas);
            }
        }
    });
}

namespace {

// What the customer's figures, the till's, the closing's and the listing of
// customers' tickets say, read as each window reads them.
class CobradoVenta : public PapelesVentaLimite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PapelesVentaLimite::SetUp());
        // No sale reaches the invoice limit: each stays a sale of its own.
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac] = 100000"));
        estado().ImporteMinimoFactura = 100000;
    }
    static Currency leido(const QString& texto)
    {
        return Currency::fromDouble(texto_a_double(texto.section(QStringLiteral(" ("), 0, 0)));
    }
    static Currency de_filas(const QVector<maestros::FilaCifra>& filas, const char* concepto)
    {
        for (const maestros::FilaCifra& f : filas)
            if (f.concepto == QString::fromUtf8(concepto))
                return leido(f.valor);
        ADD_FAILURE() << "no row " << concepto;
        return {};
    }
    struct Figuras {
        Currency cobrado, saldo; // the customer's fields
        Currency cobrado_f5, saldo_f5; // its statistics tab
        Currency caja; // the till's "Importe Total Tickets"
        Currency pendientes, aplazados; // the closing's
        bool operator==(const Figuras&) const = default;
        friend void PrintTo(const Figuras& f, std::ostream* os)
        {
            for (const Currency* v : { &f.cobrado, &f.saldo, &f.cobrado_f5, &f.saldo_f5, &f.caja, &f.pendientes, &f.aplazados })
                *os << v->toString().toStdString() << ' ';
        }
    };
    // Customer 2's figures, till 1's and the closing's of till 1.
    static Figuras figuras()
    {
        Figuras f;
        const auto campo = [](const char* nombre) {
            return leido(documentos::dime_campo_calculado(QStringLiteral("Clientes"), 2, QString::fromUtf8(nombre)));
        };
        f.cobrado = campo("Importe Cobrado Tickets");
        f.saldo = campo("Saldo Actual");
        maestros::PeticionCifras p;
        p.ficha = maestros::FichaCifras::Cliente;
        p.codigo = QStringLiteral("2");
        const QVector<maestros::FilaCifra> f5 = maestros::calcula_estadisticas_terceros(p);
        f.cobrado_f5 = de_filas(f5, "Importe Cobrado de Tickets");
        f.saldo_f5 = de_filas(f5, "Saldo Actual");
        caja::PeticionEstadisticasCaja c;
        c.caja = QStringLiteral("1");
        const caja::ResultadoEstadisticasCaja e = caja::calcula_estadisticas_caja(c);
        EXPECT_TRUE(e.error.isEmpty()) << e.error.toStdString();
        for (const caja::FilaEstadisticaCaja& r : e.filas)
            if (r.concepto == u"Importe Total Tickets")
                f.caja = leido(r.valor);
        caja::EntradaVistaCierre entrada;
        entrada.caja = 1;
        entrada.con_filas = false;
        const caja::FigurasCierre cierre = caja::muestra_cierre_caja(entrada).figuras;
        f.pendientes = cierre.suma_pendientes;
        f.aplazados = cierre.suma_aplazados;
        return f;
    }
    // Customer 2 pays its invoices in two receipts of half each.
    static void en_dos_recibos()
    {
        db::Database& base = *estado().BaseDatosEmpresa;
        base.execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], [Dias Pago 1], "
                                    "[Porcentaje Pago 1], [Dias Pago 2], [Porcentaje Pago 2]) VALUES (9, 'Dos plazos', "
                                    "2, 30, 50, 60, 50)"));
        base.execute(QStringLiteral("UPDATE [Clientes] SET [Forma de Pago] = 9 WHERE [Codigo] = 2"));
    }
    // The ticket's row of "Tickets de Clientes": Total, Total Cobrado and
    // Pendiente Cobro (avance: its progress, as the window shows it).
    static QStringList en_tickets_de_clientes(int32_t ticket, const informes::AvanceListado& avance = {})
    {
        db::Database& base = *estado().BaseDatosEmpresa;
        const QString tabla = QStringLiteral("Cabecera Tickets de Venta");
        const std::optional<informes::PresetListado> preset
            = informes::preset_listado(8207, QString(), QDate::currentDate());
        EXPECT_TRUE(preset.has_value());
        if (!preset)
            return {};
        informes::PeticionListado p;
        p.tabla = tabla;
        p.tabla2 = QStringLiteral("Tickets de Venta");
        const db::TableDef def = base.tableDef(tabla);
        for (const db::FieldDef& f : def.fields)
            p.lista << f.name;
        p.campos_propios = int(p.lista.size());
        p.lista << informes::campos_calculados_tabla(tabla) << informes::campos_calculados_documento(p.tabla2);
        for (const QString& n : p.lista)
            p.elegidos << preset->campos.contains(n);
        p.orden = QStringLiteral("Numero");
        const informes::ResultadoListado r = informes::ejecuta_listado(base, p, avance);
        QStringList nombres;
        for (const informes::ColumnaListado& c : r.columnas)
            nombres << c.nombre;
        for (const QStringList& fila : r.filas) {
            if (texto_a_long(fila.value(int(nombres.indexOf(QStringLiteral("Numero"))))) != ticket)
                continue;
            QStringList v;
            for (const char* c : { "Total", "Total Cobrado", "Pendiente Cobro" })
                v << fila.value(int(nombres.indexOf(QString::fromUtf8(c))));
            return v;
        }
        ADD_FAILURE() << "ticket " << ticket << " not listed";
        return {};
    }
    // The figures after a sale of that amount left owing by the customer.
    static Figuras debido(Figuras f, Currency importe)
    {
        f.saldo += importe;
        f.saldo_f5 += importe;
        return f;
    }
    // The figures after a sale of that amount collected.
    static Figuras cobrado(Figuras f, Currency importe)
    {
        f.cobrado += importe;
        f.cobrado_f5 += importe;
        f.caja += importe;
        return f;
    }
    // The ticket's rows in the closing of till 1: method and amount.
    static QStringList filas_cierre(int32_t ticket)
    {
        caja::EntradaVistaCierre entrada;
        entrada.caja = 1;
        entrada.con_filas = true;
        QStringList r;
        for (const caja::FilaCierre& f : caja::muestra_cierre_caja(entrada).filas)
            if (f.numero == ticket && f.celdas[0] == caja::kFilaTicket)
                r << f.celdas[1] + u'|' + f.celdas[4];
        return r;
    }
    static QStringList cabecera_cobro(int32_t ticket)
    {
        return test::filas_consulta(*estado().BaseDatosEmpresa,
            QStringLiteral("SELECT [Aplazado], [Forma de Pago], [Entrega] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
            { ticket });
    }
};

} // namespace

// A Caña (2,20) of the restaurant charged on the real payment window by its
// "Pendiente" row, with the tendered amount filled in or not and "2" typed
// first or not: the charge hands back nothing handed, and nothing of it is
// collected anywhere: the customer owes it in its fields and tab, the till's
// statistics do not count it, the closing names it pending and the listing
// of customers' tickets owes it whole.
TEST_F(CobradoVenta, UnTicketAPendienteNoCobraLoTecleado)
{
    const struct {
        const char* asignar;
        const char* tecleado;
    } casos[] = { { "Si", "" }, { "Si", "2" }, { "", "" }, { "", "2" } };
    const Currency total = Currency::fromDouble(2.20);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("AsignarImporteEntrega=") + c.asignar + " typed=" + c.tecleado);
        tpv("AsignarImporteEntrega", QString::fromUtf8(c.asignar));
        const Figuras antes = figuras();
        const int32_t ticket = a_credito({ "3" }, c.tecleado);
        EXPECT_EQ(cabecera_cobro(ticket), QStringList { QStringLiteral("false|Pendiente|0") }) << mensajes().toStdString();
        Figuras esperado = debido(antes, total);
        esperado.pendientes += total;
        EXPECT_EQ(figuras(), esperado);
        EXPECT_EQ(en_tickets_de_clientes(ticket), (QStringList { "2,20", "0,00", "2,20" }));
    }
}

// An open table of the restaurant (a Caña parked on table 3) collected
// nothing: the till keeps its total in [Entrega] for its panel, yet neither
// the customer's figures nor the till's statistics count it collected. It
// is the customer's sale once it is charged: until then its balance leaves
// it out, as the closing names it parked only, and the listing of
// customers' tickets says all of it is still to collect. Charged in cash,
// it is collected and owes nothing.
TEST_F(CobradoVenta, UnaMesaAbiertaNoSeCuentaCobrada)
{
    const Currency total = Currency::fromDouble(2.20);
    const Figuras antes = figuras();
    int32_t ticket = 0;
    abre_tpv([&](pos::frmTicket1024So* t) {
        test::pulsa_comando_tpv(t, "btnNuevo");
        t->ticket().btnNumero_Click(3);
        test::pulsa_comando_tpv(t, "btnMesa");
        test::elige_cliente_tpv(t, "2");
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        ticket = t->ticket().bdCampo[0].toInt();
        t->ticket().btnAplazarTicket_Click();
    });
    ASSERT_EQ(cabecera_cobro(ticket), QStringList { QStringLiteral("true|Efectivo|2.2") }) << mensajes().toStdString();
    Figuras esperado = antes;
    esperado.aplazados += total;
    EXPECT_EQ(figuras(), esperado);
    EXPECT_EQ(en_tickets_de_clientes(ticket), (QStringList { "2,20", "0,00", "2,20" }));

    abre_tpv([&](pos::frmTicket1024So* t) {
        test::mesa_tpv(t, 3);
        ASSERT_EQ(t->ticket().bdCampo[0].toInt(), ticket) << mensajes().toStdString();
        test::EnCadaModal<pos::frmTerminarTicketso> cobro(
            [](pos::frmTerminarTicketso* c) { entrega_en_efectivo_limite(c, QStringLiteral("5")); });
        test::pulsa_comando_tpv(t, "btnTerminar");
        EXPECT_EQ(cobro.veces, 1);
    });
    EXPECT_EQ(cabecera_cobro(ticket), QStringList { QStringLiteral("false|Efectivo|5") }) << mensajes().toStdString();
    EXPECT_EQ(figuras(), cobrado(antes, total));
    EXPECT_EQ(en_tickets_de_clientes(ticket), (QStringList { "2,20", "2,20", "0,00" }));
}

// A Caña of the restaurant charged on credit, then invoiced to it (per
// ticket, by article, or with "Facturar Ticket" at the till): while its
// invoice's receipts are owed, "Tickets de Clientes" and the closing owe
// the ticket; once they are paid nothing of the sale is owed, so neither
// lists it as owed, the listing says it collected, and the customer's
// balance counts the sale once.
TEST_F(CobradoVenta, UnTicketFacturadoYPagadoNoSeListaDebido)
{
    const Currency total = Currency::fromDouble(2.20);
    const struct {
        const char* nombre;
        int via; // 0 per ticket, 1 by article, 2 "Facturar Ticket"
    } casos[] = { { "por ticket", 0 }, { "por articulo", 1 }, { "Facturar Ticket", 2 } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Figuras antes = figuras();
        const int32_t ticket = a_credito({ "3" });
        QString factura;
        if (c.via < 2) {
            const QStringList f = factura_tickets_del_cliente(c.via == 1);
            ASSERT_EQ(f.size(), 1) << mensajes().toStdString();
            factura = f.first();
        } else {
            abre_tpv([&](pos::frmTicket1024So* t) { test::factura_ticket_tpv(t, ticket, 2); });
            factura = filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                { ticket })
                          .value(0);
            ASSERT_GT(factura.toInt(), 0) << mensajes().toStdString();
        }
        Figuras debe = debido(antes, total);
        debe.pendientes += total;
        EXPECT_EQ(figuras(), debe) << "receipts owed";
        EXPECT_EQ(en_tickets_de_clientes(ticket), (QStringList { "2,20", "0,00", "2,20" })) << "receipts owed";
        EXPECT_EQ(filas_cierre(ticket), QStringList { QStringLiteral("Pendiente|2,20") }) << "receipts owed";

        paga_recibos(factura);
        EXPECT_EQ(figuras(), antes) << "receipts paid";
        EXPECT_EQ(en_tickets_de_clientes(ticket), (QStringList { "2,20", "2,20", "0,00" })) << "receipts paid";
        // Its row in the closing says what its sum does.
        EXPECT_EQ(filas_cierre(ticket), QStringList { QStringLiteral("Pendiente|0,00") }) << "receipts paid";
    }
}

// A Caña of the restaurant paid 1 in cash, the rest left owing, then
// invoiced to it with "Facturar Ticket": what the cash took stays collected, the
// invoice owes the rest, and once its receipts are paid nothing is owed.
TEST_F(CobradoVenta, UnTicketPagadoEnParteYFacturadoDebeSoloElResto)
{
    const Currency total = Currency::fromDouble(2.20);
    const Currency uno = Currency::fromDouble(1);
    const Figuras antes = figuras();
    int32_t ticket = 0;
    abre_tpv([&](pos::frmTicket1024So* t) {
        test::pulsa_comando_tpv(t, "btnNuevo");
        test::elige_cliente_tpv(t, "2");
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        ticket = t->ticket().bdCampo[0].toInt();
        test::EnCadaModal<pos::frmTerminarTicketso> cobro(
            [](pos::frmTerminarTicketso* c) { entrega_en_efectivo_limite(c, QStringLiteral("1")); });
        test::pulsa_comando_tpv(t, "btnTerminar");
        EXPECT_EQ(cobro.veces, 1);
    });
    Figuras parte = debido(cobrado(antes, uno), total - uno);
    parte.pendientes += total - uno;
    EXPECT_EQ(figuras(), parte) << mensajes().toStdString();
    EXPECT_EQ(en_tickets_de_clientes(ticket), (QStringList { "2,20", "1,00", "1,20" }));

    abre_tpv([&](pos::frmTicket1024So* t) { test::factura_ticket_tpv(t, ticket, 2); });
    const QStringList f
        = filas(QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { ticket });
    ASSERT_EQ(f.size(), 1);
    ASSERT_GT(f.first().toInt(), 0) << mensajes().toStdString();
    EXPECT_EQ(figuras().saldo, parte.saldo) << "invoiced";
    EXPECT_EQ(figuras().pendientes, parte.pendientes) << "invoiced";
    EXPECT_EQ(en_tickets_de_clientes(ticket), (QStringList { "2,20", "1,00", "1,20" })) << "invoiced";
    paga_recibos(f.first());
    EXPECT_EQ(figuras().saldo, antes.saldo) << "receipts paid";
    EXPECT_EQ(figuras().pendientes, antes.pendientes) << "receipts paid";
    EXPECT_EQ(en_tickets_de_clientes(ticket), (QStringList { "2,20", "2,20", "0,00" })) << "receipts paid";
}

// Tickets of the restaurant charged on credit and invoiced together to
// their customer, whole or by article, some of the invoices' receipts paid:
// what each invoice still owes is owed once among the tickets it holds. "Tickets de Clientes" and the
// closing's pending sum owe what the customer's balance does, never a part
// payment once per ticket; paid whole, nothing is owed. A refund among them
// (a Caña of quantity -1) owes nothing: its total is what the others owe less.
TEST_F(CobradoVenta, UnaFacturaDeVariosTicketsPagadaEnParteSeDebeUnaVez)
{
    // Each ticket: 0 a Caña, 1 a Bocadillo, 2 both, 3 a Caña refunded.
    // By article: an invoice per article, each holding the lines of that
    // article of every ticket.
    const struct {
        const char* nombre;
        std::vector<int> tickets;
        bool por_articulo;
    } casos[] = { { "two Cañas", { 0, 0 }, false }, { "three of different amounts", { 2, 0, 1 }, false },
        { "two Cañas by article", { 0, 0 }, true }, { "three by article", { 2, 0, 1 }, true },
        { "a refund and two Cañas", { 3, 0, 0 }, false }, { "two Cañas and a refund", { 0, 0, 3 }, false },
        { "a refund and two Cañas by article", { 3, 0, 0 }, true } };
    const QString recibos = QStringLiteral("SELECT [Numero Recibo] FROM [Recibos de Clientes] WHERE [Factura] = ? ORDER BY [Numero Recibo]");
    const auto importe = [](const QString& t) { return Currency::fromDouble(texto_a_double(t)); };
    en_dos_recibos();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Figuras antes = figuras();
        std::vector<int32_t> tickets;
        for (const int venta : c.tickets) {
            if (venta == 1)
                tickets.push_back(a_credito({ "8" }));
            else
                tickets.push_back(venta == 2 ? a_credito({ "3", "8" }) : a_credito({ "3" }));
            if (venta == 3)
                estado().BaseDatosEmpresa->execute(
                    QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Cantidad] = -1 WHERE [Numero] = ?"),
                    { tickets.back() });
        }
        const bool bocadillo = std::any_of(c.tickets.begin(), c.tickets.end(), [](int v) { return v == 1 || v == 2; });
        const QStringList f = factura_tickets_del_cliente(c.por_articulo, int(tickets.size()));
        ASSERT_EQ(f.size(), c.por_articulo && bocadillo ? 2 : 1) << mensajes().toStdString();
        QStringList suyos;
        for (const QString& factura : f)
            suyos << filas(recibos, { factura });
        ASSERT_EQ(suyos.size(), 2 * f.size());
        // Receipt by receipt, the first ones paid.
        for (int pagados = 0; pagados <= int(suyos.size()); ++pagados) {
            SCOPED_TRACE(pagados);
            if (pagados > 0)
                estado().BaseDatosEmpresa->execute(
                    QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE [Numero Recibo] = ?"),
                    { suyos[pagados - 1] });
            const Figuras ahora = figuras();
            const Currency debe = ahora.saldo - antes.saldo;
            EXPECT_EQ((ahora.pendientes - antes.pendientes).toString(), debe.toString()) << "closing";
            Currency listado;
            for (const int32_t t : tickets) {
                const QStringList fila = en_tickets_de_clientes(t);
                ASSERT_EQ(fila.size(), 3);
                EXPECT_EQ(importe(fila[1]) + importe(fila[2]), importe(fila[0])) << t;
                EXPECT_GE(importe(fila[2]), Currency()) << t;
                EXPECT_LE(importe(fila[2]), std::max(Currency(), importe(fila[0]))) << t;
                listado += importe(fila[2]);
            }
            EXPECT_EQ(listado.toString(), debe.toString()) << "Tickets de Clientes";
            // The last ticket's bill says what its row does.
            EXPECT_EQ(comprobante(),
                importe(en_tickets_de_clientes(tickets.back()).value(2)) > Currency() ? u"Pendiente de cobro" : u"Cobrado");
            if (pagados > 0 && pagados < int(suyos.size()))
                EXPECT_GT(debe, Currency());
        }
        EXPECT_EQ(figuras().saldo, antes.saldo) << "all paid";
    }
}

// Two Cañas of customer 2 on credit invoiced together, in two receipts.
// While "Tickets de Clientes" shows its progress, another window pays the
// first receipt and reads the last ticket's "Pendiente Cobro": it owes what
// the invoice owes now, nothing, not what the listing read before.
TEST_F(CobradoVenta, LoQueOtraVentanaLeeMientrasAvanzaUnListadoEsLoDeAhora)
{
    db::Database& base = *estado().BaseDatosEmpresa;
    en_dos_recibos();
    const int32_t primero = a_credito({ "3" });
    const int32_t ultimo = a_credito({ "3" });
    const QStringList f = factura_tickets_del_cliente(false, 2);
    ASSERT_EQ(f.size(), 1) << mensajes().toStdString();
    const QStringList recibos = filas(
        QStringLiteral("SELECT [Numero Recibo] FROM [Recibos de Clientes] WHERE [Factura] = ? ORDER BY [Numero Recibo]"),
        { f.first() });
    ASSERT_EQ(recibos.size(), 2);
    std::optional<QString> leido;
    const QStringList fila = en_tickets_de_clientes(ultimo, [&](qint64 leidos, qint64 total) {
        if (leidos == total && !leido) {
            base.execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE [Numero Recibo] = ?"),
                { recibos.first() });
            leido = documentos::dime_campo_calculado(
                QStringLiteral("Cabecera Tickets de Venta"), ultimo, QStringLiteral("Pendiente Cobro"));
        }
        return true;
    });
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(*leido, QStringLiteral("0,00")) << "read in another window";
    EXPECT_EQ(en_tickets_de_clientes(primero), (QStringList { "2,20", "0,00", "2,20" }));
    EXPECT_EQ(en_tickets_de_clientes(ultimo), (QStringList { "2,20", "2,20", "0,00" }));
}

// Customer 2's Caña charged on credit copied into n tickets, invoiced
// together (two receipts, the first paid); then the same tickets as an
// earlier version left them, without the marks that name their invoice. The
// closing of the till and "Tickets de Clientes" (its six fields) read each
// invoice once: ten times the tickets cost about ten times as much, never a
// hundred (best of three, within this one process, so a loaded machine
// cannot fake it).
TEST_F(CobradoVenta, UnaFacturaDeMuchosTicketsCuestaLoQueSusTickets)
{
    db::Database& base = *estado().BaseDatosEmpresa;
    en_dos_recibos();
    const int32_t modelo = a_credito({ "3" });
    // The ticket's rows, read once; the ticket itself is gone, each round
    // writes its copies.
    struct Filas {
        QString tabla;
        QStringList columnas;
        std::vector<QVariantList> filas;
    };
    std::vector<Filas> modelo_filas;
    for (const char* t : { "Cabecera Tickets de Venta", "Lineas Tickets de Venta" }) {
        Filas m { QString::fromUtf8(t), {}, {} };
        for (const db::FieldDef& f : base.tableDef(m.tabla).fields)
            m.columnas << u'[' + f.name + u']';
        auto c = base.openCursor(QStringLiteral("SELECT ") + m.columnas.join(QStringLiteral(", "))
                + QStringLiteral(" FROM [") + m.tabla + QStringLiteral("] WHERE [Numero] = ?"),
            { modelo });
        for (; !c->eof(); c->moveNext()) {
            QVariantList v;
            for (int i = 0; i < int(m.columnas.size()); ++i)
                v << c->value(i);
            m.filas.push_back(v);
        }
        ASSERT_FALSE(m.filas.empty());
        base.execute(QStringLiteral("DELETE FROM [") + m.tabla + QStringLiteral("] WHERE [Numero] = ?"), { modelo });
        modelo_filas.push_back(std::move(m));
    }
    // n copies numbered from desde.
    const auto copia = [&](int32_t desde, int n) {
        db::Transaction t(base);
        for (const Filas& m : modelo_filas) {
            QStringList marcas;
            for (qsizetype i = 0; i < m.columnas.size(); ++i)
                marcas << QStringLiteral("?");
            const int numero = int(m.columnas.indexOf(QStringLiteral("[Numero]")));
            const QString escribe = QStringLiteral("INSERT INTO [") + m.tabla + QStringLiteral("] (")
                + m.columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", "))
                + u')';
            for (int k = 0; k < n; ++k)
                for (QVariantList v : m.filas) {
                    v[numero] = QVariant(qlonglong(desde + k));
                    base.execute(escribe, db::Params(v));
                }
        }
        t.commit();
    };
    // The best of three of each reading, in milliseconds.
    const auto mejor = [](const std::function<void()>& leer) {
        qint64 r = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer reloj;
            reloj.start();
            leer();
            r = std::min(r, reloj.nsecsElapsed());
        }
        return double(r) / 1e6;
    };
    struct Tiempos {
        double cierre, listado, cierre_sin_marcas, listado_sin_marcas;
    };
    int32_t siguiente = modelo;
    const Figuras antes = figuras();
    const auto mide = [&](int n) {
        const int32_t primero = siguiente;
        copia(primero, n);
        siguiente += n;
        const int32_t ultimo = siguiente - 1;
        Tiempos t {};
        const QStringList f = factura_tickets_del_cliente(false, n);
        EXPECT_EQ(f.size(), 1) << mensajes().toStdString();
        if (f.size() != 1)
            return t;
        const QStringList recibos = filas(
            QStringLiteral("SELECT [Numero Recibo] FROM [Recibos de Clientes] WHERE [Factura] = ? ORDER BY [Numero Recibo]"),
            { f.first() });
        EXPECT_EQ(recibos.size(), 2);
        base.execute(
            QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE [Numero Recibo] = ?"), { recibos.value(0) });
        caja::EntradaVistaCierre entrada;
        entrada.caja = 1;
        entrada.con_filas = false;
        const auto cierre = [&] { caja::muestra_cierre_caja(entrada); };
        const auto listado = [&] { en_tickets_de_clientes(ultimo); };
        // The tickets owe together what the invoice still does: its second receipt.
        const Currency debe = Currency::fromDouble(texto_a_double(
            filas(QStringLiteral("SELECT [Importe] FROM [Recibos de Clientes] WHERE [Numero Recibo] = ?"), { recibos.value(1) })
                .value(0)));
        const auto pendientes = [&] { return caja::muestra_cierre_caja(entrada).figuras.suma_pendientes - antes.pendientes; };
        EXPECT_EQ(pendientes().toString(), debe.toString()) << n << " tickets";
        t.cierre = mejor(cierre);
        t.listado = mejor(listado);
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [VentaEnFactura] = 0, [FacturaTicket] = 0 "
                                    "WHERE [VentaEnFactura] = ?"),
            { f.first() });
        EXPECT_EQ(pendientes().toString(), debe.toString()) << n << " tickets without marks";
        t.cierre_sin_marcas = mejor(cierre);
        t.listado_sin_marcas = mejor(listado);
        // Gone again, so the next invoice is read on its own.
        base.execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta] WHERE [Numero] = ?"), { f.first() });
        base.execute(QStringLiteral("DELETE FROM [Recibos de Clientes] WHERE [Factura] = ?"), { f.first() });
        base.execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"), { f.first() });
        base.execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta] WHERE [Numero] >= ?"), { primero });
        base.execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE [Numero] >= ?"), { primero });
        return t;
    };
    const Tiempos poco = mide(40);
    const Tiempos mucho = mide(400);
    const auto veces = [](double a, double b) { return a / std::max(b, 0.05); };
    RecordProperty("cierre_40_400_ms", QStringLiteral("%1/%2").arg(poco.cierre).arg(mucho.cierre).toStdString());
    RecordProperty("listado_40_400_ms", QStringLiteral("%1/%2").arg(poco.listado).arg(mucho.listado).toStdString());
    std::printf("closing %.2f / %.2f ms, listing %.2f / %.2f ms; without marks closing %.2f / %.2f ms, listing %.2f / "
                "%.2f ms\n",
        poco.cierre, mucho.cierre, poco.listado, mucho.listado, poco.cierre_sin_marcas, mucho.cierre_sin_marcas,
        poco.listado_sin_marcas, mucho.listado_sin_marcas);
    EXPECT_LE(veces(mucho.cierre, poco.cierre), 30) << "closing";
    EXPECT_LE(veces(mucho.listado, poco.listado), 30) << "Tickets de Clientes";
    EXPECT_LE(veces(mucho.cierre_sin_marcas, poco.cierre_sin_marcas), 30) << "closing, without marks";
    EXPECT_LE(veces(mucho.listado_sin_marcas, poco.listado_sin_marcas), 30) << "Tickets de Clientes, without marks";
}
