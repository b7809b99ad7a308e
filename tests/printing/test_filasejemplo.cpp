// The example company's invoices and notes as they print: on the receipt
// formats ("4 - Factura", "5 - Nota de Venta") to the receipt printer's port
// and on the A4 formats ("6 - Factura A4", "7 - Nota de Venta A4") on a page,
// the printed lines less the printed discount make the printed bases, and
// the bases, taxes, surcharges, expenses and carriage make the printed total.
#include "core/empresa.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "documents/totales.h"
#include "platform/db/database.h"
#include "printing/ticketformato.h"
#include "tests/devices/ajustestpv.h"
#include "tests/support/calculoexacto.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace vq;

namespace {

// A printed amount ("1.889,91") in cents.
int64_t centimos_impresos(QString t)
{
    t = t.trimmed();
    t.remove(u'.');
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::llround(v * 100) : INT64_MIN;
}

// One line of a generated document: the price as the line stores it.
struct LineaEjemplo {
    double cantidad;
    double precio;
    double descuento;
    double iva;
    double re;
    // A make-up line of an invoice of tickets: its description, no article.
    const char* ajuste = nullptr;
};

// The rows of one printout that lead from the lines to the total.
struct FilasImpresas {
    std::vector<int64_t> lineas;
    int64_t descuento = INT64_MIN;
    int64_t bases = 0, cuotas = 0, recargos = 0;
    int64_t gastos = INT64_MIN, portes = INT64_MIN;
    int64_t total = INT64_MIN;
    QString texto; // what was printed, to show when a row is missing
};

class FilasEjemplo : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado().CapturaErrores = true;
        carpeta.abre();
        abre_empresa();
        estado().CarpetaTrabajo = entorno.path(QStringLiteral("trabajo"));
        QDir().mkpath(estado().CarpetaTrabajo);
        test::instala_impresoras_falsas({ QStringLiteral("Oficina") });
        puerto = entorno.path(QStringLiteral("caja.prn"));
        test::pon_tpv(entorno, QStringLiteral("TicketPuerto"), puerto);
        test::pon_tpv(entorno, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    // A document of that kind with these lines, prompt-payment discount,
    // expenses and carriage; regla 1 for an invoice made of a ticket.
    void documento(const QString& tipo, int numero, double pp, const std::vector<LineaEjemplo>& lineas, int regla = 0,
        double gastos = 0, double portes = 0)
    {
        db::Database& b = *estado().BaseDatosEmpresa;
        QString columnas
            = QStringLiteral("Numero, Fecha, Cliente, Moneda, [Forma de Pago], [Descuento PP], Gastos, Portes");
        QString huecos = QStringLiteral("?, ?, 2, 2, 3, ?, ?, ?");
        QVariantList p { numero, QDate(2026, 12, 30), pp, gastos, portes };
        if (b.fieldExists(QStringLiteral("Cabecera ") + tipo, QStringLiteral("Regla Totales"))) {
            columnas += QStringLiteral(", [Regla Totales]");
            huecos += QStringLiteral(", ?");
            p << regla;
        }
        b.execute(QStringLiteral("INSERT INTO [Cabecera %1] (%2) VALUES (%3)").arg(tipo, columnas, huecos), p);
        int n = 0;
        for (const LineaEjemplo& l : lineas) {
            ++n;
            b.execute(QStringLiteral("INSERT INTO [Lineas %1] (Numero, Linea, Articulo, Descripcion, Cantidad, "
                                     "Precio, Descuento, IVA, RE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(tipo),
                { numero, n, l.ajuste ? QVariant() : QVariant(QStringLiteral("1")),
                    l.ajuste ? QString::fromUtf8(l.ajuste) : QStringLiteral("Linea%1").arg(n), l.cantidad, l.precio,
                    l.descuento, l.iva, l.re });
        }
    }

    // The receipt format's printout from the port: the lines' amounts
    // between the rules under the column titles and over the foot, then the
    // foot's rows by their names, the amount last on each.
    FilasImpresas en_recibo(int formato, int numero)
    {
        FilasImpresas f;
        EXPECT_TRUE(impresion::imprime_documento_papel(formato, numero, false, false, false, false));
        QFile fichero(puerto);
        if (!fichero.open(QIODevice::ReadOnly))
            return f;
        f.texto = QString::fromLatin1(fichero.readAll());
        fichero.close();
        fichero.remove();
        const QStringList lineas = f.texto.split(QStringLiteral("\r\n"));
        int rayas = 0;
        for (const QString& l : lineas) {
            const QString t = l.trimmed();
            if (t.startsWith(QStringLiteral("-----"))) {
                ++rayas;
                continue;
            }
            const QString ultimo = t.section(u' ', -1);
            if (rayas == 2 && !t.isEmpty()) {
                // The amount's columns, 33 to 40; a line of nothing leaves them blank.
                const QString importe = l.mid(32).trimmed();
                f.lineas.push_back(importe.isEmpty() ? 0 : centimos_impresos(importe));
            }
            else if (rayas == 3 && t.startsWith(QStringLiteral("Descuento")))
                f.descuento = centimos_impresos(ultimo);
            else if (rayas == 3 && t.startsWith(QStringLiteral("Base imponible")))
                f.bases = centimos_impresos(ultimo);
            else if (rayas == 3 && t.startsWith(QStringLiteral("IVA")))
                f.cuotas = centimos_impresos(ultimo);
            else if (rayas == 3 && t.startsWith(QStringLiteral("R.E.")))
                f.recargos = centimos_impresos(ultimo);
            else if (rayas == 3 && t.startsWith(QStringLiteral("Gastos")))
                f.gastos = centimos_impresos(ultimo);
            else if (rayas == 3 && t.startsWith(QStringLiteral("Portes")))
                f.portes = centimos_impresos(ultimo);
            else if (rayas == 3 && t.startsWith(QStringLiteral("TOTAL")))
                f.total = centimos_impresos(ultimo);
        }
        return f;
    }

    // The A4 format's printout on a page: each figure by the column it
    // starts in (right-aligned, it ends on the format's place): the lines'
    // amounts right of 16 cm above the foot; under the breakdown's titles
    // the bases left of 4.5, the taxes between 7.5 and 10, the surcharges
    // between 12.3 and 14.2; the discount, the expenses, the carriage and
    // the total right of their names and percentage.
    FilasImpresas en_pagina(int formato, int numero)
    {
        FilasImpresas f;
        ObjetoImpresoraFalso& papel = test::instala_objeto_falso();
        EXPECT_TRUE(impresion::imprime_documento_papel(formato, numero, false, false, false, false));
        if (papel.documentos.size() != 1)
            return f;
        const auto& lineas = papel.documentos.first().lineas;
        double titulos = -1, y_descuento = -1, y_gastos = -1, y_portes = -1, y_total = -1;
        for (const auto& l : lineas) {
            f.texto += QStringLiteral("%1 @%2,%3\n").arg(l.texto).arg(l.x).arg(l.y); // to show a missing row
            if (l.texto == u"Base imponible")
                titulos = l.y;
            if (l.texto == u"Descuento")
                y_descuento = l.y;
            if (l.texto == u"Gastos")
                y_gastos = l.y;
            if (l.texto == u"Portes")
                y_portes = l.y;
            if (l.texto == u"TOTAL")
                y_total = l.y;
        }
        // A page leaves a zero blank.
        if (y_descuento >= 0)
            f.descuento = 0;
        if (y_gastos >= 0)
            f.gastos = 0;
        if (y_portes >= 0)
            f.portes = 0;
        auto cerca = [](double a, double b) { return std::abs(a - b) < 0.05; };
        for (const auto& l : lineas) {
            const int64_t v = centimos_impresos(l.texto);
            if (v == INT64_MIN)
                continue;
            if (l.y < titulos - 0.5 && l.x > 16)
                f.lineas.push_back(v);
            else if (cerca(l.y, y_descuento) && l.x > 17.7)
                f.descuento = v;
            else if (cerca(l.y, y_gastos) && l.x > 16)
                f.gastos = v;
            else if (cerca(l.y, y_portes) && l.x > 16)
                f.portes = v;
            else if (cerca(l.y, y_total) && l.x > 16)
                f.total = v;
            else if (l.y > titulos + 0.1 && l.x < 4.5)
                f.bases += v;
            else if (l.y > titulos + 0.1 && l.x > 7.5 && l.x < 10)
                f.cuotas += v;
            else if (l.y > titulos + 0.1 && l.x > 12.3 && l.x < 14.2)
                f.recargos += v;
        }
        return f;
    }

    test::TestEnvironment entorno;
    test::CarpetaEmpresa carpeta { entorno, schema::DatosEjemplo::Con };
    QString puerto;
};

// The rows of one printout add up: the lines less the discount make the
// bases, and the bases, taxes, surcharges, expenses and carriage the total.
void comprueba_suma_filas(const FilasImpresas& f, size_t lineas, const char* salida)
{
    SCOPED_TRACE(salida);
    ASSERT_EQ(f.lineas.size(), lineas) << f.texto.toStdString();
    ASSERT_NE(f.descuento, INT64_MIN) << "sin fila de descuento\n" << f.texto.toStdString();
    ASSERT_NE(f.gastos, INT64_MIN) << "sin fila de gastos\n" << f.texto.toStdString();
    ASSERT_NE(f.portes, INT64_MIN) << "sin fila de portes\n" << f.texto.toStdString();
    ASSERT_NE(f.total, INT64_MIN) << f.texto.toStdString();
    int64_t suma = 0;
    for (int64_t l : f.lineas)
        suma += l;
    EXPECT_EQ(suma - f.descuento, f.bases) << f.texto.toStdString();
    EXPECT_EQ(f.bases + f.cuotas + f.recargos + f.gastos + f.portes, f.total) << f.texto.toStdString();
}

} // namespace

// The cases people met: an invoice of a discounted ticket (lines of 10,70 at
// their prices without tax, a base of 9,63), the invoice of a 50-line
// ticket whose lines print 50 x 2,73 above a base of 136,36, and a 2 %
// prompt-payment invoice of three rates whose lines print 1.889,91 above
// bases of 1.852,11; each on both invoice formats.
TEST_F(FilasEjemplo, FacturasQueNoLlevabanDeLasLineasALaBase)
{
    const QString facturas = QStringLiteral("Facturas de Venta");
    // 3,50 + 2 x 2,20 + 3,87 with tax at 10 %, less 10 %: 10,59 charged, of
    // which 9,63 base; the lines print 3,18 + 4,00 + 3,52 = 10,70, so 1,07
    // came off them.
    documento(facturas, 1, 10,
        { { 1, 3.50 / 1.1, 0, 10, 0 }, { 2, 2.20 / 1.1, 0, 10, 0 }, { 1, 3.87 / 1.1, 0, 10, 0 } },
        1);
    documento(facturas, 2, 0, std::vector<LineaEjemplo>(50, { 1, 3.00 / 1.1, 0, 10, 0 }), 1);
    documento(facturas, 3, 2,
        { { 3, 251.97, 0, 21, 0 }, { 2, 301.15, 0, 10, 0 }, { 4, 127.87, 0, 4, 0 }, { 1, 20.22, 0, 21, 0 } });
    const struct {
        int numero;
        size_t lineas;
        int64_t descuento;
    } casos[] = { { 1, 3, 107 }, { 2, 50, 14 }, { 3, 4, 3780 } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const FilasImpresas recibo = en_recibo(4, c.numero);
        comprueba_suma_filas(recibo, c.lineas, "4 - Factura");
        EXPECT_EQ(recibo.descuento, c.descuento);
        const FilasImpresas pagina = en_pagina(6, c.numero);
        comprueba_suma_filas(pagina, c.lineas, "6 - Factura A4");
        EXPECT_EQ(pagina.descuento, c.descuento);
        EXPECT_EQ(pagina.total, recibo.total);
    }
}

// Invoices of a ticket as the invoicing writes them: each line at its price
// less tax, then per rate a line of no article and one unit that makes the
// copies up to what the ticket charged. That line prints what the base
// leaves of the other lines, so the document discount prints nothing: a
// peseta ticket of 2 x 207 + 3 x 871 at 10 % under euros (18,19, base
// 16,54, copies 2,26 + 14,28 but 18,20 with their tax), a ticket of 3 x
// 1,00 less 10 % (2,70, base 2,45, its copy 2,73), and one of 1,2345
// (1,23, base 1,12, its copy 1,12 but 1,24 with its tax).
TEST_F(FilasEjemplo, FacturaDeTicketConAjusteLoImprimeUnaVez)
{
    const QString facturas = QStringLiteral("Facturas de Venta");
    const struct {
        int numero;
        std::vector<LineaEjemplo> copias;
        double falta; // the make-up line's amount with its tax
        const char* descripcion;
        std::vector<int64_t> lineas; // as they print, the make-up last
        int64_t bases, total;
    } casos[] = {
        { 1, { { 2, documentos::precio_sin_impuesto(Currency::fromDouble(1.244), 10), 0, 10, 0 },
                 { 3, documentos::precio_sin_impuesto(Currency::fromDouble(5.235), 10), 0, 10, 0 } },
            -0.01, "Redondeo del cambio de moneda", { 226, 1428, 0 }, 1654, 1819 },
        { 2, { { 3, documentos::precio_sin_impuesto(Currency::fromDouble(1), 10), 0, 10, 0 } }, -0.30,
            "Dto. Ticket 10,00 %", { 273, -28 }, 245, 270 },
        { 3, { { 1, documentos::precio_sin_impuesto(Currency::fromDouble(1.2345), 10), 0, 10, 0 } }, -0.01,
            "Redondeo", { 112, 0 }, 112, 123 },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        std::vector<LineaEjemplo> lineas = c.copias;
        lineas.push_back(
            { 1, documentos::precio_sin_impuesto(Currency::fromDouble(c.falta), 10), 0, 10, 0, c.descripcion });
        documento(facturas, c.numero, 0, lineas, 1);
        const FilasImpresas recibo = en_recibo(4, c.numero);
        comprueba_suma_filas(recibo, c.lineas.size(), "4 - Factura");
        EXPECT_EQ(recibo.lineas, c.lineas);
        EXPECT_EQ(recibo.descuento, 0);
        EXPECT_EQ(recibo.bases, c.bases);
        EXPECT_EQ(recibo.total, c.total);
        // A page leaves a line of nothing blank.
        std::vector<int64_t> impresas;
        for (int64_t l : c.lineas)
            if (l != 0)
                impresas.push_back(l);
        const FilasImpresas pagina = en_pagina(6, c.numero);
        comprueba_suma_filas(pagina, impresas.size(), "6 - Factura A4");
        EXPECT_EQ(pagina.lineas, impresas);
        EXPECT_EQ(pagina.descuento, 0);
        EXPECT_EQ(pagina.total, c.total);
    }
}

// Invoices with carriage, and with expenses as well, which the total adds
// after the taxes: 25,50 + 4,75 + 12,50 portes = 42,75; and 25,20 + 5,29 IVA +
// 1,31 R.E. + 3,20 gastos + 7,45 portes = 42,45; each on both invoice
// formats, where the charges print on rows of their own.
TEST_F(FilasEjemplo, FacturasConPortesLosImprimen)
{
    const QString facturas = QStringLiteral("Facturas de Venta");
    documento(facturas, 1, 0, { { 2, 10.00, 0, 21, 0 }, { 1, 5.50, 0, 10, 0 } }, 0, 0, 12.50);
    documento(facturas, 2, 0, { { 3, 8.40, 0, 21, 5.2 } }, 0, 3.20, 7.45);
    const struct {
        int numero;
        size_t lineas;
        int64_t gastos, portes, total;
    } casos[] = { { 1, 2, 0, 1250, 4275 }, { 2, 1, 320, 745, 4245 } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        for (const auto& [f, salida] : { std::pair { en_recibo(4, c.numero), "4 - Factura" },
                 std::pair { en_pagina(6, c.numero), "6 - Factura A4" } }) {
            comprueba_suma_filas(f, c.lineas, salida);
            EXPECT_EQ(f.gastos, c.gastos) << salida;
            EXPECT_EQ(f.portes, c.portes) << salida;
            EXPECT_EQ(f.total, c.total) << salida;
        }
    }
}

// Generated invoices and notes (1 to 3 rates, fractional quantities, line and
// prompt-payment discounts, the surcharge, expenses and carriage; invoices of
// tickets with their discount, or with the lines that make their copies up
// to the ticket, which leave no discount) on the receipt and the A4 format
// of their kind: every printout's rows add up, an invoice's discount is its
// percentage of the printed lines, worked out here in whole cents and
// rounded once, and the expenses and carriage print as the document keeps
// them.
TEST_F(FilasEjemplo, DocumentosGeneradosSumanSusFilas)
{
    std::mt19937 azar(133);
    auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const double tipos[3] = { 21, 10, 4 };
    const double recargos[3] = { 5.2, 1.4, 0.5 };
    const int pps[4] = { 2, 3, 5, 10 };
    int con_descuento = 0, con_cargos = 0, con_ajuste = 0;
    for (int caso = 1; caso <= 600; ++caso) {
        const bool nota = caso % 4 == 0;
        const bool de_ticket = !nota && caso % 4 == 1;
        const QString tipo = nota ? QStringLiteral("Notas de Venta") : QStringLiteral("Facturas de Venta");
        const int ntipos = entre(1, 3);
        const bool recargo = !de_ticket && entre(0, 2) == 0;
        const int pp = entre(0, 1) == 0 ? pps[entre(0, 3)] : 0;
        std::vector<LineaEjemplo> lineas;
        const int nlineas = entre(1, 12);
        for (int i = 0; i < nlineas; ++i) {
            const int k = entre(0, ntipos - 1);
            const double cantidad = entre(0, 3) == 0 ? entre(100, 9999) / 1000.0 : entre(1, 12);
            const int dto = de_ticket || entre(0, 3) ? 0 : entre(1, 30);
            // An invoice of a ticket stores the ticket's price less its tax,
            // whole, as the invoicing writes it.
            const double precio
                = de_ticket ? entre(10, 30000) / 100.0 / (1 + tipos[k] / 100) : entre(100, 30000) / 100.0;
            lineas.push_back({ cantidad, precio, double(dto), tipos[k], recargo ? recargos[k] : 0 });
        }
        // Half the invoices of tickets without a discount of their own bring,
        // per rate, the line that makes their copies up to the ticket.
        bool con_ajustes = false;
        if (de_ticket && pp == 0 && entre(0, 1) == 0) {
            con_ajustes = true;
            for (int k = 0; k < 3; ++k) {
                if (std::none_of(lineas.begin(), lineas.end(), [&](const LineaEjemplo& l) { return l.iva == tipos[k]; }))
                    continue;
                const char* que[] = { "Redondeo del cambio de moneda", "Redondeo", "Dto. Ticket 10,00 %" };
                const double falta = entre(0, 2) == 2 ? -entre(1, 3000) / 100.0 : entre(-5, 5) / 100.0;
                lineas.push_back({ 1, documentos::precio_sin_impuesto(Currency::fromDouble(falta), tipos[k]), 0,
                    tipos[k], 0, que[entre(0, 2)] });
            }
            ++con_ajuste;
        }
        // Expenses and carriage in whole cents.
        const int64_t gastos = entre(0, 2) == 0 ? entre(1, 9999) : 0;
        const int64_t portes = entre(0, 1) == 0 ? entre(1, 50000) : 0;
        documento(tipo, caso, pp, lineas, de_ticket ? 1 : 0, gastos / 100.0, portes / 100.0);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(tipo).arg(caso).toStdString());
        const FilasImpresas recibo = en_recibo(nota ? 5 : 4, caso);
        comprueba_suma_filas(recibo, lineas.size(), "recibo");
        // A page leaves a line of nothing blank.
        std::vector<int64_t> impresas;
        for (int64_t l : recibo.lineas)
            if (l != 0)
                impresas.push_back(l);
        const FilasImpresas pagina = en_pagina(nota ? 7 : 6, caso);
        comprueba_suma_filas(pagina, impresas.size(), "A4");
        EXPECT_EQ(pagina.lineas, impresas);
        // Each rate's make-up line leads its lines to the rate's base.
        if (con_ajustes)
            EXPECT_EQ(recibo.descuento, 0);
        EXPECT_EQ(pagina.descuento, recibo.descuento);
        EXPECT_EQ(pagina.total, recibo.total);
        EXPECT_EQ(recibo.gastos, gastos);
        EXPECT_EQ(recibo.portes, portes);
        EXPECT_EQ(pagina.gastos, gastos);
        EXPECT_EQ(pagina.portes, portes);
        if (gastos != 0 || portes != 0)
            ++con_cargos;
        if (!de_ticket) {
            int64_t suma = 0;
            for (int64_t l : recibo.lineas)
                suma += l;
            EXPECT_EQ(recibo.descuento, test::centimos_exactos(__int128(suma) * pp, 4));
        }
        if (recibo.descuento != 0)
            ++con_descuento;
    }
    EXPECT_GT(con_descuento, 200);
    EXPECT_GT(con_cargos, 300);
    EXPECT_GT(con_ajuste, 30);
}
