// The document editor on a sales invoice of 200 lines with its receipts, in
// a company of the generator's size:
//  - showing it (header, names, lines, receipts, totals through the engine,
//    the proposed schedule): the aim is under 100 ms, set against reading the
//    same rows raw;
//  - saving it with every line's quantity changed (the conflict check, the
//    header, the lines given back and rewritten, stock moved by difference,
//    the document shown again) against raw SQLite doing the header update,
//    the line delete, the 200 inserts and the stock updates in one
//    transaction: the aim is a ratio of 2 or less.
// The same two for a delivery note of 200 lines (no receipts; stock moved
// by difference at each save), and for a rectifying invoice of 200 lines
// and 12 receipts (stock moved by difference, as the invoice). Then an
// invoice of 30 lines made of a stored ticket deleted through the editor:
// the aim is under 30 ms, whatever the number of tickets kept.
// Arguments: tickets and lines per ticket of the generated company (default
// 2000 4).
// Each save must leave its changed quantities on file, each show the whole
// document, each delete the invoice gone; a round that did not fails the
// benchmark.

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "bench/ventanas.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kLineas = 200;
constexpr int kNumero = 900000;
constexpr int kVeces = 10;
constexpr int kNumeroDeTicket = 910000; // the invoices of a ticket deleted
constexpr int kLineasDeTicket = 30;

void ejecuta_crudo(sqlite3* db, sqlite3_stmt* st)
{
    while (sqlite3_step(st) == SQLITE_ROW) { }
    sqlite3_reset(st);
}

sqlite3_stmt* prepara(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", sql, sqlite3_errmsg(db));
        std::exit(2);
    }
    return st;
}

// The same writes done raw on the kind's tables: header update, line delete,
// line inserts and stock updates in one transaction.
class GuardadoCrudo {
public:
    GuardadoCrudo(sqlite3* db, const QString& tipo)
        : m_db(db)
    {
        const QByteArray cab = QStringLiteral("UPDATE \"Cabecera %1\" SET Fecha = 45444, Cliente = 1, "
                                              "Observaciones = '', \"Forma de Pago\" = 1 WHERE Numero = 900000")
                                   .arg(tipo)
                                   .toUtf8();
        const QByteArray del = QStringLiteral("DELETE FROM \"Lineas %1\" WHERE Numero = 900000").arg(tipo).toUtf8();
        const QByteArray ins = QStringLiteral("INSERT INTO \"Lineas %1\" (Numero, Linea, Articulo, Descripcion, "
                                              "Coste, Talla, Color, Cantidad, Precio, Descuento, IVA, RE) "
                                              "VALUES (900000, ?, ?, 'Articulo', 0, '', '', 3, 2, 0, 21, 0)")
                                   .arg(tipo)
                                   .toUtf8();
        m_cabecera = prepara(db, cab.constData());
        m_borra = prepara(db, del.constData());
        m_linea = prepara(db, ins.constData());
        m_stock = prepara(db, "UPDATE Articulos SET Stock = Stock - 1 WHERE Referencia = ?");
        m_empieza = prepara(db, "BEGIN IMMEDIATE");
        m_termina = prepara(db, "COMMIT");
    }
    ~GuardadoCrudo()
    {
        for (sqlite3_stmt* st : { m_cabecera, m_borra, m_linea, m_stock, m_empieza, m_termina })
            sqlite3_finalize(st);
    }
    GuardadoCrudo(const GuardadoCrudo&) = delete;
    GuardadoCrudo& operator=(const GuardadoCrudo&) = delete;

    void guarda()
    {
        ejecuta_crudo(m_db, m_empieza);
        ejecuta_crudo(m_db, m_cabecera);
        ejecuta_crudo(m_db, m_borra);
        for (int l = 1; l <= kLineas; ++l) {
            const QByteArray art = QStringLiteral("ART%1").arg(l).toUtf8();
            sqlite3_bind_int(m_linea, 1, l);
            sqlite3_bind_text(m_linea, 2, art.constData(), -1, SQLITE_TRANSIENT);
            ejecuta_crudo(m_db, m_linea);
            sqlite3_bind_text(m_stock, 1, art.constData(), -1, SQLITE_TRANSIENT);
            ejecuta_crudo(m_db, m_stock);
        }
        ejecuta_crudo(m_db, m_termina);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_cabecera = nullptr;
    sqlite3_stmt* m_borra = nullptr;
    sqlite3_stmt* m_linea = nullptr;
    sqlite3_stmt* m_stock = nullptr;
    sqlite3_stmt* m_empieza = nullptr;
    sqlite3_stmt* m_termina = nullptr;
};

// The editor's save against the raw one, best of kVeces rounds each, a round
// of ours (every quantity one unit more, changed outside the time taken)
// and then a raw round, so that a change of the machine's load falls on both
// alike. Closes the raw connection.
vq::bench::MejoresAlternos guarda_con_cambios(
    vq::editores::EditorDocumento& editor, bool& guardado, sqlite3* db, const QString& tipo)
{
    vq::bench::MejoresAlternos r;
    {
        GuardadoCrudo crudo(db, tipo);
        for (int i = 0; i < kVeces; ++i) {
            for (int f = 0; f < kLineas; ++f) {
                vq::editores::LineaEditor l = editor.linea(f);
                l.cantidad += 1;
                editor.pon_linea(f, l);
            }
            const double cantidad = editor.linea(kLineas - 1).cantidad;
            r.nuestro
                = std::min(r.nuestro, vq::bench::segundos([&] { guardado = editor.guarda_documento() && guardado; }));
            // The file holds the quantities changed (read and let go: an open
            // read would hold the file as it is now for the editor's reload).
            double guardada = -1;
            {
                auto c = vq::base_empresa_abierta().openCursor(
                    QStringLiteral("SELECT Cantidad FROM [Lineas %1] WHERE Numero = ? ORDER BY Linea DESC").arg(tipo),
                    { kNumero });
                if (!c->eof())
                    guardada = c->value(0).toDouble();
            }
            if (!guardado || guardada != cantidad)
                vq::bench::falla("%s, round %d: the changed quantities are not on file", qPrintable(tipo), i + 1);
            r.crudo = std::min(r.crudo, vq::bench::segundos([&] { crudo.guarda(); }));
            // The raw round rewrote the document: the editor shows it as it
            // now is, as after a save of its own.
            editor.muestra_numero(kNumero);
        }
    }
    sqlite3_close(db);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 2000;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 4;
    tamano.aplazados = 0;

    const vq::bench::EmpresaGenerada empresa(tamano, {}, vq::bench::Apertura::Escritura);
    const QString& ruta = empresa.ruta();
    vq::estado().UsuarioActual = QStringLiteral("Supervisor");

    // The invoice: 200 lines of stock-moving articles and three receipts.
    {
        vq::db::Database& base = vq::base_empresa_abierta();
        vq::db::Transaction t(base);
        base.execute(
            QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Forma de Pago], "
                           "Moneda, [Razon Social]) VALUES (?, ?, 1, 1, 2, 'Cliente 1')"),
            { kNumero, QDate(2024, 6, 1) });
        for (int l = 1; l <= kLineas; ++l)
            base.execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, "
                                        "Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, ?, ?, 2, ?, 0, 21, 0)"),
                { kNumero, l, QStringLiteral("ART%1").arg(l), QStringLiteral("Articulo %1").arg(l), 1.0 + l % 7 });
        for (int r = 1; r <= 3; ++r)
            base.execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], Factura, Orden, Importe, "
                                        "Moneda, Vencimiento) VALUES (?, ?, ?, 100, 2, ?)"),
                { 800000 + r, kNumero, r, QDate(2024, 6 + r, 1) });
        t.commit();
    }

    vq::editores::EditorDocumento editor(*vq::editores::perfil_documento(QStringLiteral("Facturas de Venta")));
    editor.carga();
    if (editor.num_lineas() != kLineas || editor.recibos().size() != 3) {
        std::fprintf(stderr, "la factura no se mostró entera\n");
        return 2;
    }
    const double mostrar = vq::bench::mejor(kVeces, [&] {
        if (!editor.muestra_numero(kNumero) || editor.num_lineas() != kLineas)
            vq::bench::falla("show: %d lines shown", editor.num_lineas());
    });

    // Reading the same rows raw: header, lines, receipts.
    sqlite3* db = vq::bench::abre_crudo(ruta);
    const double leer_crudo = vq::bench::mejor(kVeces, [&] {
        vq::bench::filas_crudas(
            db, "SELECT * FROM \"Cabecera Facturas de Venta\" WHERE Numero = ?", { double(kNumero) });
        vq::bench::filas_crudas(
            db, "SELECT * FROM \"Lineas Facturas de Venta\" WHERE Numero = ? ORDER BY Linea", { double(kNumero) });
        vq::bench::filas_crudas(db,
            "SELECT * FROM \"Recibos de Clientes\" WHERE Factura = ? ORDER BY \"Numero Recibo\"", { double(kNumero) });
    });
    vq::bench::informa("mostrar una factura de 200 lineas", mostrar, leer_crudo);
    std::printf("mostrar: %.1f ms (objetivo < 100 ms) %s\n", mostrar * 1e3,
        vq::bench::objetivo_bajo("mostrar una factura (ms)", mostrar * 1e3, 100) ? "ok" : "LENTO");

    // Saving with every quantity changed, each round by one more unit.
    bool guardado = true;
    const vq::bench::MejoresAlternos g = guarda_con_cambios(editor, guardado, db, QStringLiteral("Facturas de Venta"));
    const double guardar = g.nuestro;
    const double guardar_crudo = g.crudo;
    vq::bench::informa("guardar la factura con su stock", guardar, guardar_crudo);
    std::printf("guardar: ratio %.2f (objetivo <= 2) %s\n", guardar / guardar_crudo,
        vq::bench::objetivo_maximo("guardar la factura (ratio)", guardar / guardar_crudo, 2) ? "ok" : "LENTO");
    std::printf("%s\n", guardado ? "factura guardada" : "LA FACTURA NO SE GUARDO");

    // The delivery note: 200 lines of stock-moving articles.
    {
        vq::db::Database& base = vq::base_empresa_abierta();
        vq::db::Transaction t(base);
        base.execute(
            QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Fecha, Cliente, [Forma de Pago], "
                           "Moneda, [Razon Social]) VALUES (?, ?, 1, 1, 2, 'Cliente 1')"),
            { kNumero, QDate(2024, 6, 1) });
        for (int l = 1; l <= kLineas; ++l)
            base.execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea, Articulo, "
                                        "Descripcion, Cantidad, Precio, Descuento, IVA, RE) "
                                        "VALUES (?, ?, ?, ?, 2, ?, 0, 21, 0)"),
                { kNumero, l, QStringLiteral("ART%1").arg(l), QStringLiteral("Articulo %1").arg(l), 1.0 + l % 7 });
        t.commit();
    }
    vq::editores::EditorDocumento albaran(*vq::editores::perfil_documento(QStringLiteral("Albaranes de Venta")));
    albaran.carga();
    if (albaran.num_lineas() != kLineas) {
        std::fprintf(stderr, "el albaran no se mostro entero\n");
        return 2;
    }
    const double mostrar_albaran = vq::bench::mejor(kVeces, [&] {
        if (!albaran.muestra_numero(kNumero) || albaran.num_lineas() != kLineas)
            vq::bench::falla("show: %d lines shown", albaran.num_lineas());
    });
    sqlite3* dba = vq::bench::abre_crudo(ruta);
    const double leer_albaran = vq::bench::mejor(kVeces, [&] {
        vq::bench::filas_crudas(
            dba, "SELECT * FROM \"Cabecera Albaranes de Venta\" WHERE Numero = ?", { double(kNumero) });
        vq::bench::filas_crudas(
            dba, "SELECT * FROM \"Lineas Albaranes de Venta\" WHERE Numero = ? ORDER BY Linea", { double(kNumero) });
    });
    vq::bench::informa("mostrar un albaran de 200 lineas", mostrar_albaran, leer_albaran);
    std::printf("mostrar albaran: %.1f ms (objetivo < 100 ms) %s\n", mostrar_albaran * 1e3,
        vq::bench::objetivo_bajo("mostrar un albaran (ms)", mostrar_albaran * 1e3, 100) ? "ok" : "LENTO");
    bool albaran_guardado = true;
    const vq::bench::MejoresAlternos ga
        = guarda_con_cambios(albaran, albaran_guardado, dba, QStringLiteral("Albaranes de Venta"));
    const double guardar_albaran = ga.nuestro;
    const double guardar_albaran_crudo = ga.crudo;
    vq::bench::informa("guardar el albaran con su stock", guardar_albaran, guardar_albaran_crudo);
    std::printf("guardar albaran: ratio %.2f (objetivo <= 2) %s\n", guardar_albaran / guardar_albaran_crudo,
        vq::bench::objetivo_maximo("guardar el albaran (ratio)", guardar_albaran / guardar_albaran_crudo, 2) ? "ok"
                                                                                                             : "LENTO");
    std::printf("%s\n", albaran_guardado ? "albaran guardado" : "EL ALBARAN NO SE GUARDO");
    guardado = guardado && albaran_guardado;

    // The rectifying invoice: 200 lines, a return in every seventh, and 12 receipts.
    const QString rectificativas = QStringLiteral("Facturas Rectificativas de Venta");
    {
        vq::db::Database& base = vq::base_empresa_abierta();
        vq::db::Transaction t(base);
        base.execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] (Numero, Fecha, "
                                    "Cliente, [Forma de Pago], Moneda, [Razon Social]) VALUES (?, ?, 1, 1, 2, "
                                    "'Cliente 1')"),
            { kNumero, QDate(2024, 6, 1) });
        for (int l = 1; l <= kLineas; ++l)
            base.execute(QStringLiteral("INSERT INTO [Lineas Facturas Rectificativas de Venta] (Numero, Linea, "
                                        "Articulo, Descripcion, Cantidad, Precio, Descuento, IVA, RE) "
                                        "VALUES (?, ?, ?, ?, ?, ?, 0, 21, 0)"),
                { kNumero, l, QStringLiteral("ART%1").arg(l), QStringLiteral("Articulo %1").arg(l), l % 7 == 0 ? -1 : 2,
                    1.0 + l % 7 });
        for (int r = 1; r <= 12; ++r)
            base.execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], Factura, Orden, Importe, "
                                        "Moneda, Vencimiento, Rectificativa) VALUES (?, ?, ?, 25, 2, ?, ?)"),
                { 810000 + r, kNumero, r, QDate(2024, 6, 1).addMonths(r), true });
        t.commit();
    }
    vq::editores::EditorDocumento rectificativa(*vq::editores::perfil_documento(rectificativas));
    rectificativa.carga();
    if (rectificativa.num_lineas() != kLineas || rectificativa.recibos().size() != 12) {
        std::fprintf(stderr, "la factura rectificativa no se mostro entera\n");
        return 2;
    }
    const double mostrar_rect = vq::bench::mejor(kVeces, [&] {
        if (!rectificativa.muestra_numero(kNumero) || rectificativa.num_lineas() != kLineas)
            vq::bench::falla("show: %d lines shown", rectificativa.num_lineas());
    });
    sqlite3* dbr = vq::bench::abre_crudo(ruta);
    const double leer_rect = vq::bench::mejor(kVeces, [&] {
        vq::bench::filas_crudas(
            dbr, "SELECT * FROM \"Cabecera Facturas Rectificativas de Venta\" WHERE Numero = ?", { double(kNumero) });
        vq::bench::filas_crudas(dbr,
            "SELECT * FROM \"Lineas Facturas Rectificativas de Venta\" WHERE Numero = ? ORDER BY Linea",
            { double(kNumero) });
        vq::bench::filas_crudas(dbr,
            "SELECT * FROM \"Recibos de Clientes\" WHERE Factura = ? AND Rectificativa <> 0 "
            "ORDER BY \"Numero Recibo\"",
            { double(kNumero) });
    });
    vq::bench::informa("mostrar una rectificativa de 200 lineas y 12 recibos", mostrar_rect, leer_rect);
    std::printf("mostrar rectificativa: %.1f ms (objetivo < 100 ms) %s\n", mostrar_rect * 1e3,
        vq::bench::objetivo_bajo("mostrar una rectificativa (ms)", mostrar_rect * 1e3, 100) ? "ok" : "LENTO");
    bool rect_guardada = true;
    const vq::bench::MejoresAlternos gr = guarda_con_cambios(rectificativa, rect_guardada, dbr, rectificativas);
    const double guardar_rect = gr.nuestro;
    const double guardar_rect_crudo = gr.crudo;
    vq::bench::informa("guardar la rectificativa con su stock", guardar_rect, guardar_rect_crudo);
    std::printf("guardar rectificativa: ratio %.2f (objetivo <= 2) %s\n", guardar_rect / guardar_rect_crudo,
        vq::bench::objetivo_maximo("guardar la rectificativa (ratio)", guardar_rect / guardar_rect_crudo, 2) ? "ok"
                                                                                                             : "LENTO");
    std::printf("%s\n", rect_guardada ? "rectificativa guardada" : "LA RECTIFICATIVA NO SE GUARDO");
    guardado = guardado && rect_guardada;

    // Deleting an invoice made of a ticket (30 lines, one receipt): the
    // tickets that name it are found by their marks' index, however many
    // tickets the company keeps. Each round a fresh invoice of another
    // ticket, deleted through the editor as a person does.
    bool borradas = true;
    double borrar = 1e9;
    {
        vq::db::Database& base = vq::base_empresa_abierta();
        std::vector<int32_t> tickets;
        {
            auto c
                = base.openCursor(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] ORDER BY [Numero]"));
            for (; !c->eof() && int(tickets.size()) < kVeces; c->moveNext())
                tickets.push_back(int32_t(c->number(0)));
        }
        vq::editores::EditorDocumento facturas(*vq::editores::perfil_documento(QStringLiteral("Facturas de Venta")));
        facturas.carga();
        for (size_t i = 0; i < tickets.size(); ++i) {
            const int32_t numero = kNumeroDeTicket + int32_t(i);
            {
                vq::db::Transaction t(base);
                base.execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, "
                                            "[Forma de Pago], Moneda, [Razon Social]) VALUES (?, ?, 1, 1, 2, "
                                            "'Cliente 1')"),
                    { numero, QDate(2024, 6, 1) });
                for (int l = 1; l <= kLineasDeTicket; ++l)
                    base.execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, "
                                                "Descripcion, Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, ?, "
                                                "?, 1, 2, 0, 21, 0)"),
                        { numero, l, QStringLiteral("ART%1").arg(l), QStringLiteral("Articulo %1").arg(l) });
                // The receipt the till writes for what its charge collected,
                // which goes with the invoice.
                base.execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], Factura, Orden, "
                                            "Importe, Moneda, Vencimiento, Estado, Descripcion) VALUES (?, ?, 1, "
                                            "72.6, 2, ?, 'Pagado', ?)"),
                    { 850000 + int(i), numero, QDate(2024, 6, 1),
                        QStringLiteral("Cobro Factura nº %1 del 01-06-2024 (Efectivo)").arg(numero) });
                base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [FacturaTicket] = ?, "
                                            "[VentaEnFactura] = ? WHERE [Numero] = ?"),
                    { numero, numero, tickets[i] });
                t.commit();
            }
            const double stock_antes = base.openCursor(QStringLiteral("SELECT [Stock] FROM [Articulos] WHERE "
                                                                      "[Referencia] = 'ART1'"))
                                           ->number(0);
            if (!facturas.muestra_numero(numero)) {
                std::fprintf(stderr, "la factura %d no se mostro\n", numero);
                return 2;
            }
            vq::bench::ventanas().clear();
            vq::bench::ventanas().answerMessage(vq::MsgResult::Yes);
            vq::bench::ventanas().answerMessage(vq::MsgResult::Yes);
            borrar = std::min(borrar, vq::bench::segundos([&] { facturas.elimina_documento(); }));
            // Checked outside its time: gone, its ticket free, no stock back.
            borradas = borradas
                && base.openCursor(
                           QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
                           { numero })
                       ->eof()
                && base.openCursor(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ? "
                                                  "AND [VentaEnFactura] = 0 AND [FacturaTicket] = 0"),
                           { tickets[i] })
                        ->eof()
                    == false
                && base.openCursor(QStringLiteral("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'ART1'"))
                        ->number(0)
                    == stock_antes;
        }
    }
    std::printf("eliminar una factura de un ticket: %.1f ms (objetivo < 30 ms) %s\n", borrar * 1e3,
        vq::bench::objetivo_bajo("eliminar una factura de un ticket (ms)", borrar * 1e3, 30) ? "ok" : "LENTO");
    std::printf("%s\n", borradas ? "facturas eliminadas" : "UNA FACTURA NO SE ELIMINO COMO DEBE");
    guardado = guardado && borradas;
    vq::estado().BaseDatosEmpresa.reset();
    return vq::bench::resultado(guardado);
}
