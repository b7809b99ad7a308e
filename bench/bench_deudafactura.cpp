// One invoice of many tickets as the till's closing and the listing of
// customers' tickets read it: a customer's n tickets of till 9 (10,000 by
// default) on credit, invoiced together (a heading and a line per ticket,
// each ticket's mark naming the invoice, two receipts of which the first is
// paid), then the closing's view of till 9 and "Tickets de Clientes" (its
// six fields) over them, each the best of a few rounds, at n and at a
// quarter of n. An invoice's debt is worked out once for all its tickets, so
// four times the tickets cost about four times as much: the aim for each is
// a ratio of 6 or less. Every round must owe what the invoice does. The
// last ticket's own figure, asked alone (as its bill asks it), is printed
// beside them: it reads its invoice's lines and its tickets' totals once.
// Arguments: tickets (default 10000).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "cashclosing/vistacierre.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/camposcalculados.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "reports/listados.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int kTickets = 10000;
constexpr int kPrimerTicket = 900001; // till 9's series
constexpr int kFactura = 600000;
constexpr int kCliente = 1;
constexpr int kRondas = 3;

// n tickets of 2,42 on credit in one invoice, the first of its two
// receipts (1,21 per ticket each) paid; those of an earlier size gone.
void escribe(vq::db::Database& base, int n)
{
    vq::db::Transaction t(base);
    base.execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta] WHERE [Numero] >= ?"), { kPrimerTicket });
    base.execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE [Numero] >= ?"), { kPrimerTicket });
    base.execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta] WHERE [Numero] = ?"), { kFactura });
    base.execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"), { kFactura });
    base.execute(QStringLiteral("DELETE FROM [Recibos de Clientes] WHERE [Factura] = ?"), { kFactura });
    base.execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Moneda, Cliente, [Forma de "
                                "Pago], [Tipo Portes]) VALUES (?, ?, 2, ?, 1, 'D')"),
        { kFactura, QDate(2024, 7, 1), kCliente });
    int linea = 0;
    for (int k = 0; k < n; ++k) {
        const int numero = kPrimerTicket + k;
        base.execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Fecha, Hora, Moneda, Cliente, "
                                    "Caja, Camarero, [Forma de Pago], Aplazado, VentaEnFactura) VALUES (?, ?, ?, 2, ?, "
                                    "9, 1, 'Facturado', ?, ?)"),
            { numero, QDate(2024, 6, 1), QDateTime(QDate(1899, 12, 30), QTime(12, 0)), kCliente, false, kFactura });
        base.execute(QStringLiteral("INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo, Descripcion, "
                                    "Coste, Cantidad, Precio, Descuento, IVA, RE) VALUES (?, 1, 'A1', 'Articulo', 0, "
                                    "2, 1.21, 0, 21, 0)"),
            { numero });
        base.execute(
            QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Descripcion) VALUES (?, ?, ?)"),
            { kFactura, ++linea, QStringLiteral("Fecha: 01-06-2024 Fac. Simp. Nº: %1").arg(numero) });
        base.execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, "
                                    "Coste, Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, 'A1', 'Articulo', 0, "
                                    "2, 1, 0, 21, 0)"),
            { kFactura, ++linea });
    }
    for (int r = 1; r <= 2; ++r)
        base.execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], Factura, Orden, Cliente, "
                                    "Importe, Moneda, Estado) VALUES (?, ?, ?, ?, ?, 2, ?)"),
            { 700000 + r, kFactura, r, kCliente, 1.21 * n, r == 1 ? QStringLiteral("Pagado") : QStringLiteral("Pendiente") });
    t.commit();
}

vq::informes::PeticionListado tickets_de_clientes(vq::db::Database& base)
{
    const std::optional<vq::informes::PresetListado> preset
        = vq::informes::preset_listado(8207, QString(), QDate::currentDate());
    if (!preset)
        vq::bench::falla("no preset \"Tickets de Clientes\"");
    vq::informes::PeticionListado p;
    p.tabla = QStringLiteral("Cabecera Tickets de Venta");
    p.tabla2 = QStringLiteral("Tickets de Venta");
    for (const vq::db::FieldDef& f : base.tableDef(p.tabla).fields)
        p.lista << f.name;
    p.campos_propios = int(p.lista.size());
    p.lista << vq::informes::campos_calculados_tabla(p.tabla) << vq::informes::campos_calculados_documento(p.tabla2);
    for (const QString& n : p.lista)
        p.elegidos << preset->campos.contains(n);
    p.orden = QStringLiteral("Numero");
    // Only the till's series: the company's other tickets are no part of it.
    p.criterios[0].activo = true;
    p.criterios[0].campo = QStringLiteral("Numero");
    p.criterios[0].desde = QString::number(kPrimerTicket);
    p.criterios[0].hasta = QString::number(kPrimerTicket + 99999);
    return p;
}

struct Medida {
    double cierre = 0, listado = 0, uno = 0;
};

Medida mide(vq::db::Database& base, int n)
{
    escribe(base, n);
    // The invoice owes one receipt: 1,21 per ticket.
    const vq::Currency debe = vq::Currency::fromDouble(1.21 * n).roundHalfUp(2);
    Medida m;
    vq::caja::EntradaVistaCierre entrada;
    entrada.caja = 9;
    entrada.con_filas = true;
    m.cierre = vq::bench::mejor_ms(
        [&] {
            const vq::caja::VistaCierre v = vq::caja::muestra_cierre_caja(entrada);
            if (v.figuras.suma_pendientes != debe)
                vq::bench::falla("%d tickets: the closing owes %s, the invoice %s", n,
                    qPrintable(v.figuras.suma_pendientes.toString()), qPrintable(debe.toString()));
        },
        kRondas);
    const vq::informes::PeticionListado p = tickets_de_clientes(base);
    m.listado = vq::bench::mejor_ms(
        [&] {
            const vq::informes::ResultadoListado r = vq::informes::ejecuta_listado(base, p);
            int columna = -1;
            for (int i = 0; i < int(r.columnas.size()); ++i)
                if (r.columnas[size_t(i)].nombre == QLatin1String("Pendiente Cobro"))
                    columna = i;
            vq::Currency suma;
            for (const QStringList& fila : r.filas)
                suma += vq::Currency::fromDouble(vq::texto_a_double(fila.value(columna)));
            if (int(r.filas.size()) != n || suma != debe)
                vq::bench::falla("%d tickets: \"Tickets de Clientes\" lists %d owing %s, the invoice %s", n,
                    int(r.filas.size()), qPrintable(suma.toString()), qPrintable(debe.toString()));
        },
        kRondas);
    // The last ticket's own figure, as its bill or a window asks it alone.
    m.uno = vq::bench::mejor_ms(
        [&] {
            const vq::Currency suyo = vq::Currency::fromDouble(vq::texto_a_double(vq::documentos::dime_campo_calculado(
                QStringLiteral("Cabecera Tickets de Venta"), kPrimerTicket + n - 1, QStringLiteral("Pendiente Cobro"))));
            if (suyo != vq::Currency())
                vq::bench::falla("%d tickets: the last one owes %s", n, qPrintable(suyo.toString()));
        },
        kRondas);
    std::printf("%d tickets: closing %.1f ms, \"Tickets de Clientes\" %.1f ms, one ticket %.2f ms\n", n, m.cierre,
        m.listado, m.uno);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        kTickets = std::max(4, std::atoi(argv[1]));
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = 200;
    tamano.lineas_por_ticket = 3;
    tamano.aplazados = 0;
    tamano.facturas = 20;
    tamano.movimientos = 20;
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("programa"));
    const QString ruta = vq::bench::genera_empresa(carpeta, tamano);
    vq::SettingsStore ajustes(dir.filePath(QStringLiteral("ajustes.ini")));
    vq::setSettings(&ajustes);
    vq::bench::abre_empresa_generada(carpeta, ruta, false);
    vq::estado().UsuarioActual = QStringLiteral("Supervisor");
    vq::db::Database& base = vq::base_empresa_abierta();

    const Medida cuarto = mide(base, kTickets / 4);
    const Medida entero = mide(base, kTickets);
    const double cierre = entero.cierre / std::max(cuarto.cierre, 0.01);
    const double listado = entero.listado / std::max(cuarto.listado, 0.01);
    std::printf("closing: %d against %d tickets, ratio %.2f (aim 6 or less) %s\n", kTickets, kTickets / 4, cierre,
        vq::bench::objetivo_maximo("closing, full against a quarter", cierre, 6) ? "ok" : "SLOW");
    std::printf("\"Tickets de Clientes\": ratio %.2f (aim 6 or less) %s\n", listado,
        vq::bench::objetivo_maximo("Tickets de Clientes, full against a quarter", listado, 6) ? "ok" : "SLOW");
    vq::estado().BaseDatosEmpresa.reset();
    vq::setSettings(nullptr);
    return vq::bench::resultado();
}
