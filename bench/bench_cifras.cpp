// The figure tabs of the articles and waiters files on a busy company:
// 50,000 tickets of 4 lines (200,000 ticket lines) over 24 months, with the
// invoices and delivery notes of the generator. Times the statistics of the
// most sold article against the hand-written SQLite sums of the same rows
// (aim: ratio <= 2), the same with half its tickets invoiced (their lines
// the invoices' sale, counted once: aim ratio <= 2), and the monthly tab of the busiest waiter against one
// SQLite aggregate of its tickets grouped by month (aim: ratio <= 2); and the
// article's sales as a calculated field with a quarter of its tickets held
// by an invoice by article (aim: ratio <= 2).
// Arguments: tickets and lines per ticket (default 50000 4).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "documents/camposcalculados.h"
#include "documents/documentos.h"
#include "masterfiles/cifrasmaestras.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace vq;

namespace {

QString mas_frecuente(const QString& sql)
{
    auto rs = estado().BaseDatosEmpresa->openRecordset(sql, db::RecordsetType::Snapshot);
    return rs->eof() ? QString() : rs->value(0).toString();
}

// Runs a prepared statement to its end with one bound text or number.
// Runs the statement to its end; the sum of its first column.
double recorre(sqlite3* db, const char* sql, const QString& clave, bool texto)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const QByteArray c = clave.toUtf8();
    if (texto)
        sqlite3_bind_text(st, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_int(st, 1, clave.toInt());
    double suma = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        suma += sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    return suma;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 50000;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 4;
    tamano.dias_tickets = 730;
    tamano.movimientos = 10;

    const bench::EmpresaGenerada empresa(tamano,
        QString::asprintf("%d tickets de %d lineas en 24 meses", tamano.tickets, tamano.lineas_por_ticket),
        bench::Apertura::Escritura);
    const QString& ruta = empresa.ruta();

    const QString articulo = mas_frecuente(QStringLiteral(
        "SELECT TOP 1 Articulo, COUNT(*) AS N FROM [Lineas Tickets de Venta] GROUP BY Articulo ORDER BY 2 DESC"));
    const QString camarero = mas_frecuente(QStringLiteral(
        "SELECT TOP 1 Camarero, COUNT(*) AS N FROM [Cabecera Tickets de Venta] GROUP BY Camarero ORDER BY 2 DESC"));

    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::registerJetFunctions(db);

    // The five sums of the article's lines, written by hand.
    const char* tipos[] = { "Facturas de Venta", "Albaranes de Venta", "Tickets de Venta", "Facturas de Compra",
        "Albaranes de Compra" };
    std::vector<QByteArray> sumas;
    for (const char* t : tipos)
        sumas.push_back(QStringLiteral("SELECT TOTAL(M.Cantidad), TOTAL(M.Cantidad*M.Precio*(1-M.Descuento/100.0)) "
                                       "FROM \"Lineas %1\" M LEFT JOIN \"Cabecera %1\" C ON M.Numero = C.Numero "
                                       "LEFT JOIN Articulos A ON M.Articulo = A.Referencia WHERE A.Referencia = ?1")
                            .arg(QString::fromUtf8(t))
                            .toUtf8());
    const double raw_articulo = bench::mejor_ms([&] {
        for (const QByteArray& s : sumas)
            recorre(db, s.constData(), articulo, true);
    }) / 1e3;
    maestros::PeticionCifras p;
    p.ficha = maestros::FichaCifras::Articulo;
    p.codigo = articulo;
    QVector<maestros::FilaCifra> est;
    const double ours_articulo = bench::mejor_ms([&] {
        est = maestros::calcula_estadisticas_cifras(p);
        if (est.isEmpty() || est.value(1).valor.isEmpty())
            bench::falla("no statistics worked out");
    }) / 1e3;
    bench::informa("estadisticas de un articulo (200.000 lineas)", ours_articulo, raw_articulo, 2);
    std::printf(
        "  %s: vendido %s, %s\n", qPrintable(articulo), qPrintable(est.value(1).valor), qPrintable(est.value(2).valor));

    // The same with half the article's tickets invoiced (each its own
    // invoice holding a line of the article): those ticket lines are the
    // invoice's sale and count once, as it, found by the invoice's key.
    {
        db::Database& base = *estado().BaseDatosEmpresa;
        std::vector<int32_t> con_articulo;
        {
            auto c = base.openCursor(
                QStringLiteral("SELECT DISTINCT [Numero] FROM [Lineas Tickets de Venta] WHERE [Articulo] = ?"),
                { articulo });
            for (; !c->eof(); c->moveNext())
                con_articulo.push_back(int32_t(c->number(0)));
        }
        db::Transaction t(base);
        for (size_t i = 0; i < con_articulo.size(); i += 2) {
            const int32_t factura = 700000 + int32_t(i);
            base.execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda) "
                                        "VALUES (?, ?, 1, 2)"),
                { factura, QDate(2025, 6, 1) });
            base.execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Cantidad, "
                                        "Precio, Descuento, IVA, RE) VALUES (?, 1, ?, 1, 1, 0, 21, 0)"),
                { factura, articulo });
            base.execute(
                QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [VentaEnFactura] = ? WHERE [Numero] = ?"),
                { factura, con_articulo[i] });
        }
        t.commit();
    }
    sumas[2] = QByteArrayLiteral("SELECT TOTAL(M.Cantidad), TOTAL(M.Cantidad*M.Precio*(1-M.Descuento/100.0)) FROM "
                                 "\"Lineas Tickets de Venta\" M LEFT JOIN \"Cabecera Tickets de Venta\" C ON "
                                 "M.Numero = C.Numero LEFT JOIN Articulos A ON M.Articulo = A.Referencia WHERE "
                                 "A.Referencia = ?1 AND (C.VentaEnFactura IS NULL OR C.VentaEnFactura = 0 OR NOT "
                                 "EXISTS (SELECT 1 FROM \"Lineas Facturas de Venta\" VF WHERE VF.Numero = "
                                 "C.VentaEnFactura AND VF.Articulo = M.Articulo))");
    const double raw_facturado = bench::mejor_ms([&] {
        for (const QByteArray& s : sumas)
            recorre(db, s.constData(), articulo, true);
    }) / 1e3;
    p.ficha = maestros::FichaCifras::Articulo;
    p.codigo = articulo;
    const double ours_facturado = bench::mejor_ms([&] {
        est = maestros::calcula_estadisticas_cifras(p);
        if (est.isEmpty() || est.value(1).valor.isEmpty())
            bench::falla("no statistics worked out");
    }) / 1e3;
    bench::informa("estadisticas con la mitad facturada", ours_facturado, raw_facturado, 2);
    std::printf(
        "  %s: vendido %s, %s\n", qPrintable(articulo), qPrintable(est.value(1).valor), qPrintable(est.value(2).valor));

    // The article's sales as a calculated field, with every second ticket of
    // the other half held by one invoice by article (its reference line names
    // the article, a line "Alb. " and the number each ticket): those lines
    // count at the price without the tax, the rest at the ticket's, each held
    // line found from its ticket's number by the invoice lines' article index.
    {
        db::Database& base = *estado().BaseDatosEmpresa;
        std::vector<int32_t> libres;
        {
            auto c = base.openCursor(
                QStringLiteral("SELECT DISTINCT M.[Numero] FROM [Lineas Tickets de Venta] AS M INNER "
                               "JOIN [Cabecera Tickets de Venta] AS C ON M.[Numero] = C.[Numero] WHERE "
                               "M.[Articulo] = ? AND (C.[VentaEnFactura] IS NULL OR C.[VentaEnFactura] = 0) "
                               "ORDER BY M.[Numero]"),
                { articulo });
            for (; !c->eof(); c->moveNext())
                libres.push_back(int32_t(c->number(0)));
        }
        const int32_t factura = 800000;
        db::Transaction t(base);
        base.execute(
            QStringLiteral(
                "INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda) VALUES (?, ?, 1, 2)"),
            { factura, QDate(2025, 6, 1) });
        base.execute(
            QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Descripcion, Cantidad, Precio, "
                           "Descuento, IVA, RE) VALUES (?, 1, ?, 0, 0, 0, 0, 0)"),
            { factura, QStringLiteral("Referencia: ") + articulo });
        int linea = 1;
        for (size_t i = 0; i < libres.size(); i += 2) {
            base.execute(
                QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Cantidad, Precio, "
                               "Descuento, IVA, RE) VALUES (?, ?, ?, 1, 1, 0, 21, 0)"),
                { factura, ++linea, QStringLiteral("Alb. ") + QString::number(libres[i]) });
            base.execute(
                QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [VentaEnFactura] = ? WHERE [Numero] = ?"),
                { factura, libres[i] });
        }
        t.commit();
    }
    {
        const char* ventas[] = {
            "SELECT TOTAL(M.Cantidad*M.Precio*(1-M.Descuento/100.0)) FROM \"Lineas Facturas de Venta\" M LEFT JOIN "
            "\"Cabecera Facturas de Venta\" C ON M.Numero = C.Numero JOIN Articulos A ON M.Articulo = A.Referencia "
            "WHERE M.Articulo = ?1",
            "SELECT TOTAL(M.Cantidad*M.Precio*(1-M.Descuento/100.0)) FROM \"Lineas Albaranes de Venta\" M LEFT JOIN "
            "\"Cabecera Albaranes de Venta\" C ON M.Numero = C.Numero JOIN Articulos A ON M.Articulo = A.Referencia "
            "WHERE M.Articulo = ?1",
            "SELECT TOTAL(M.Cantidad*M.Precio*(1-M.Descuento/100.0)/CASE WHEN C.VentaEnFactura <> 0 AND EXISTS (SELECT "
            "1 FROM \"Lineas Facturas de Venta\" VT JOIN \"Lineas Facturas de Venta\" VR ON VT.Numero = VR.Numero "
            "WHERE VT.Articulo = 'Alb. ' || C.Numero AND VR.Linea = 1 AND VR.Descripcion = 'Referencia: ' || "
            "M.Articulo) THEN 1+M.IVA/100.0 ELSE 1 END) FROM \"Lineas Tickets de Venta\" M LEFT JOIN \"Cabecera "
            "Tickets de Venta\" C ON M.Numero = C.Numero JOIN Articulos A ON M.Articulo = A.Referencia WHERE "
            "M.Articulo = ?1 AND (C.VentaEnFactura IS NULL OR C.VentaEnFactura = 0 OR NOT EXISTS (SELECT 1 FROM "
            "\"Lineas Facturas de Venta\" VF WHERE VF.Numero = C.VentaEnFactura AND VF.Articulo = M.Articulo))",
        };
        const double raw_campo = bench::mejor_ms([&] {
            for (const char* s : ventas)
                recorre(db, s, articulo, true);
        }) / 1e3;
        QString valor;
        const double ours_campo = bench::mejor_ms([&] {
            valor = documentos::dime_campo_calculado(
                QStringLiteral("Articulos"), articulo, QStringLiteral("Importe Total Ventas"));
        }) / 1e3;
        bench::informa("importe vendido con tickets en facturas por articulo", ours_campo, raw_campo, 2);
        double suma = 0;
        for (const char* s : ventas)
            suma += recorre(db, s, articulo, true);
        std::printf("  %s: %s (%.2f)\n", qPrintable(articulo), qPrintable(valor), suma);
    }

    // The waiter's tickets with their lines, one aggregate by month.
    const char* por_mes = "SELECT jet_year(M.Fecha), jet_month(M.Fecha), COUNT(DISTINCT M.Numero), "
                          "TOTAL(L.Cantidad*L.Precio*(1-L.Descuento/100.0)) FROM \"Cabecera Tickets de Venta\" M "
                          "LEFT JOIN \"Lineas Tickets de Venta\" L ON L.Numero = M.Numero WHERE M.Camarero = ?1 "
                          "GROUP BY jet_year(M.Fecha), jet_month(M.Fecha)";
    const double raw_camarero = bench::mejor_ms([&] { recorre(db, por_mes, camarero, false); }) / 1e3;
    p.ficha = maestros::FichaCifras::Camarero;
    p.codigo = camarero;
    maestros::AcumuladosCifras acu;
    const double ours_camarero = bench::mejor_ms([&] {
        acu = maestros::calcula_acumulados_cifras(p, QDate(2025, 12, 31));
        if (acu.meses() <= 0)
            bench::falla("no months accumulated");
    }) / 1e3;
    bench::informa("acumulados de un camarero (24 meses)", ours_camarero, raw_camarero, 2);
    std::printf("  camarero %s: %d meses, %s tickets\n", qPrintable(camarero), acu.meses(),
        qPrintable(acu.filas.value(acu.meses()).value(1)));
    // Where the time goes: the totals engine over the waiter's tickets alone.
    const double ms_motor = bench::mejor_ms([&] {
        documentos::FiltroDocumentos f { QStringLiteral("FROM [Cabecera Tickets de Venta] AS M "),
            QStringLiteral("M.[Camarero]=?"), db::Params { camarero.toInt() } };
        documentos::calcula_documentos(QStringLiteral("Tickets de Venta"), f);
    });
    std::printf("  motor de totales: %.2f ms\n", ms_motor);
    sqlite3_close(db);
    return bench::resultado();
}
