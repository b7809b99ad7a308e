// The example company's receipt formats as the port file shows them: a line
// of 1.000,00 and more on "1 - Ticket" at the till and on "4 - Factura" on
// the receipt printer, in euros and in pesetas, prints its price and its
// amount whole, each apart from its neighbour; "2 - Comprobante" says what
// the ticket owes.
#include "core/empresa.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/textcodec.h"
#include "printing/ticketformato.h"
#include "tests/devices/ajustestpv.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class CifrasRecibo : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado().CapturaErrores = true;
        carpeta.abre();
        abre_empresa();
        puerto = entorno.path(QStringLiteral("caja.prn"));
        test::pon_tpv(entorno, QStringLiteral("TicketPuerto"), puerto);
        test::pon_tpv(entorno, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    // A ticket and an invoice of that currency with one line of that
    // quantity, price and description.
    void documentos(int numero, int moneda, double cantidad, double precio, const QString& descripcion)
    {
        db::Database& b = *estado().BaseDatosEmpresa;
        b.execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Fecha, Moneda, Cliente, Caja, "
                                 "Camarero, Mesa, Aplazado, [Forma de Pago], Entrega) VALUES (?, ?, ?, 1, 1, 1, 1, ?, "
                                 "'Efectivo', 0)"),
            { numero, QDate(2026, 12, 30), moneda, false });
        b.execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda, "
                                 "[Forma de Pago]) VALUES (?, ?, 2, ?, 3)"),
            { numero, QDate(2026, 12, 30), moneda });
        for (const char* tipo : { "Tickets de Venta", "Facturas de Venta" })
            b.execute(QStringLiteral("INSERT INTO [Lineas %1] (Numero, Linea, Articulo, Descripcion, Cantidad, "
                                     "Precio, Descuento, IVA, RE) VALUES (?, 1, '8', ?, ?, ?, 0, 0, 0)")
                          .arg(QString::fromLatin1(tipo)),
                { numero, descripcion, cantidad, precio });
    }
    // The port file's lines, and the file gone for the next printout.
    QStringList impreso()
    {
        QFile f(puerto);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString texto = fromWindows1252(f.readAll());
        f.close();
        f.remove();
        return texto.split(QStringLiteral("\r\n"));
    }

    test::TestEnvironment entorno;
    test::CarpetaEmpresa carpeta { entorno, schema::DatosEjemplo::Con };
    QString puerto;
};

// A printed figure ("1.485,00", "999.999") as a number of hundredths; none
// for a text that is not one whole figure. A peseta price has no decimals;
// the document engine prints an amount with a total's.
std::optional<int64_t> centesimas(const QString& texto)
{
    static const QRegularExpression cifra(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*(,\\d\\d)?$"));
    if (!cifra.match(texto).hasMatch())
        return std::nullopt;
    QString t = texto;
    t.remove(u'.');
    const bool con_decimales = t.contains(u',');
    t.remove(u',');
    return t.toLongLong() * (con_decimales ? 1 : 100);
}

} // namespace

// Each line's price and amount are the last two words of its line, each a
// whole figure of its currency, exactly what was stored, with at least one
// blank between them and between the price and the description; the
// description gives way where the figures need its room, never a digit.
TEST_F(CifrasRecibo, PrecioEImporteEnterosYSeparados)
{
    const struct {
        int moneda;
        double cantidad;
        double precio; // the ticket's, the invoice's (no tax on the line)
        int64_t precio_centesimas, importe_centesimas;
    } casos[] = {
        { 2, 1, 999.99, 99999, 99999 },
        { 2, 1, 1000, 100000, 100000 },
        { 2, 150, 9.90, 990, 148500 },
        { 2, 1, 9999.99, 999999, 999999 },
        { 2, 10, 9999.99, 999999, 9999990 },
        { 2, 1, 99999.99, 9999999, 9999999 },
        { 1, 2, 1500, 150000, 300000 },
        { 1, 1, 999999, 99999900, 99999900 },
        { 1, 10, 999999, 99999900, 999999000 },
    };
    int numero = 100;
    for (const auto& k : casos) {
        for (const QString& descripcion : { QStringLiteral("Hamburguesa"), QStringLiteral("Hamburguesa con queso y huevo") }) {
            ++numero;
            documentos(numero, k.moneda, k.cantidad, k.precio, descripcion);
            for (const char* formato : { "1 - Ticket", "4 - Factura" }) {
                SCOPED_TRACE(testing::Message() << formato << " " << k.precio << " x " << k.cantidad << " moneda "
                                                << k.moneda << " " << descripcion.toStdString());
                impreso();
                if (formato[0] == '1')
                    ASSERT_TRUE(impresion::imprime_ticket_formato(1, numero, false, false, false, false, false, 1, false, false));
                else
                    ASSERT_TRUE(impresion::imprime_documento_papel(4, numero, false, false, false, false));
                const QStringList lineas = impreso();
                const QStringList con_linea = lineas.filter(QStringLiteral("Hamb"));
                ASSERT_EQ(con_linea.size(), 1) << lineas.join(u'\n').toStdString();
                const QString l = con_linea.first();
                EXPECT_LE(l.size(), 40) << l.toStdString();
                const QStringList palabras = l.split(u' ', Qt::SkipEmptyParts);
                ASSERT_GE(palabras.size(), 4) << l.toStdString();
                EXPECT_EQ(centesimas(palabras.at(palabras.size() - 2)), k.precio_centesimas)
                    << l.toStdString();
                EXPECT_EQ(centesimas(palabras.last()), k.importe_centesimas) << l.toStdString();
                // The units first, then the description's beginning.
                EXPECT_TRUE(palabras.at(1).startsWith(QStringLiteral("Hamb"))) << l.toStdString();
            }
        }
    }
}

// The bill's last line by what the ticket owes: parked, charged in cash,
// on credit, charged in two methods one of them owed, and a sale whose
// invoice has a receipt pending or every receipt paid, whichever way its
// sale became that invoice's: at the limit or on its own ([FacturaTicket]),
// with its customer's tickets one block a ticket ([VentaEnFactura] alone)
// or one invoice an article (the invoice's lines name it), two receipts
// of which one is still owed.
TEST_F(CifrasRecibo, ElComprobanteDiceLoQueDebeElTicket)
{
    db::Database& b = *estado().BaseDatosEmpresa;
    enum class Via { Ninguna, Propia, AlCliente, PorArticulo };
    const struct {
        const char* que;
        bool aplazado;
        const char* forma;
        const char* forma2;
        double entrega, entrega2;
        Via via; // how its sale is its invoice's
        const char* recibo; // the state of each receipt of its invoice
        const char* recibo2;
        const char* dice;
    } casos[] = {
        { "aplazado", true, "Efectivo", "", 0, 0, Via::Ninguna, nullptr, nullptr, "Pendiente de cobro" },
        { "en efectivo", false, "Efectivo", "", 20, 0, Via::Ninguna, nullptr, nullptr, "Cobrado" },
        { "con tarjeta", false, "Tarjeta", "", 10, 0, Via::Ninguna, nullptr, nullptr, "Cobrado" },
        { "a credito", false, "Pendiente", "", 0, 0, Via::Ninguna, nullptr, nullptr, "Pendiente de cobro" },
        { "parte a credito", false, "Efectivo", "Pendiente", 5, 5, Via::Ninguna, nullptr, nullptr,
            "Pendiente de cobro" },
        { "factura pendiente", false, "Facturado", "", 0, 0, Via::Propia, "Pendiente", nullptr, "Pendiente de cobro" },
        { "factura cobrada", false, "Efectivo", "", 10, 0, Via::Propia, "Pagado", nullptr, "Cobrado" },
        { "al cliente, pendiente", false, "Facturado", "", 0, 0, Via::AlCliente, "Pendiente", nullptr,
            "Pendiente de cobro" },
        { "al cliente, cobrada", false, "Facturado", "", 0, 0, Via::AlCliente, "Pagado", nullptr, "Cobrado" },
        { "al cliente, un recibo de dos", false, "Facturado", "", 0, 0, Via::AlCliente, "Pagado", "Pendiente",
            "Pendiente de cobro" },
        { "al cliente, los dos recibos", false, "Facturado", "", 0, 0, Via::AlCliente, "Pagado", "Pagado", "Cobrado" },
        { "por articulo, pendiente", false, "Facturado", "", 0, 0, Via::PorArticulo, "Pendiente", nullptr,
            "Pendiente de cobro" },
        { "por articulo, cobrada", false, "Facturado", "", 0, 0, Via::PorArticulo, "Pagado", nullptr, "Cobrado" },
    };
    int numero = 200;
    for (const auto& k : casos) {
        ++numero;
        documentos(numero, 2, 1, 10, QStringLiteral("Hamburguesa"));
        b.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET Aplazado = ?, [Forma de Pago] = ?, "
                                 "FormaPago1 = ?, FormaPago2 = ?, Entrega = ?, Entrega1 = ?, Entrega2 = ?, "
                                 "FacturaTicket = ?, VentaEnFactura = ? WHERE Numero = ?"),
            { k.aplazado, QString::fromLatin1(k.forma), QString::fromLatin1(k.forma2).isEmpty() ? QString() : QString::fromLatin1(k.forma),
                QString::fromLatin1(k.forma2), k.entrega + k.entrega2, k.entrega, k.entrega2,
                k.via == Via::Propia ? numero : 0, k.via == Via::Propia || k.via == Via::AlCliente ? numero : 0,
                numero });
        if (k.via == Via::PorArticulo) {
            // The invoice names its article on its first line and the
            // ticket on the line of it; the ticket keeps no mark of its own.
            b.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET Facturado = ?, Documento = 'FACTURADO' "
                                     "WHERE Numero = ?"),
                { true, numero });
            b.execute(QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Articulo = '', Descripcion = "
                                     "'Referencia: 8' WHERE Numero = ?"),
                { numero });
            b.execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, "
                                     "Cantidad, Precio, Descuento, IVA, RE) VALUES (?, 2, ?, 'Hamburguesa', 1, 10, 0, "
                                     "0, 0)"),
                { numero, QStringLiteral("Alb. %1").arg(numero) });
            b.execute(QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Cantidad = 0, Precio = 0 WHERE Numero = ? "
                                     "AND Linea = 1"),
                { numero });
        }
        int orden = 0;
        for (const char* estado_recibo : { k.recibo, k.recibo2 })
            if (estado_recibo) {
                ++orden;
                const double parte = k.recibo2 ? 5 : 10;
                b.execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], Factura, Orden, "
                                         "Cliente, Importe, Estado, Moneda) VALUES (?, ?, ?, 2, ?, ?, 2)"),
                    { numero * 10 + orden, numero, orden, parte, QString::fromLatin1(estado_recibo) });
            }
        impreso();
        ASSERT_TRUE(impresion::imprime_ticket_formato(2, numero, false, false, false, false, false, 1, false, false));
        QStringList lineas = impreso();
        lineas.removeAll(QString());
        ASSERT_FALSE(lineas.isEmpty()) << k.que;
        EXPECT_EQ(lineas.last().trimmed(), QString::fromUtf8(k.dice)) << k.que << "\n"
                                                                     << lineas.join(u'\n').toStdString();
    }
}
