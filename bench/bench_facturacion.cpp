// Invoicing the pending delivery notes of one customer who has 1,000 of them
// (two lines each), in a company of the generator's size:
//  - "Agregar todos": every note into the choice with its totals and the
//    schedule; the aim is under 1 s;
//  - the totals of the choice against one hand-written SQLite aggregate of
//    the same figures: the aim is a ratio of 2 or less;
//  - creating the invoice (header, 1,000 reference lines, the receipt, 1,000
//    notes marked) against the same inserts and updates raw in one
//    transaction: the aim is a ratio of 2 or less.
// A round that did not do its work (the notes chosen, the invoice and its
// marks on file) fails the benchmark.
// Arguments: tickets and lines per ticket of the generated company (default
// 500 4).

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "editors/facturacionalbaranes.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

constexpr int kAlbaranes = 1000;
constexpr int kPrimero = 700001;
constexpr int kCliente = 1;
constexpr int kVeces = 3;

// The notes pending again and the invoices of the run gone, outside the timing.
void deshace(vq::db::Database& base)
{
    vq::db::Transaction t(base);
    base.execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET Facturado=?, Documento='' WHERE Numero>=?"),
        { false, kPrimero });
    base.execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta] WHERE Numero>=?"), { 600000 });
    base.execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta] WHERE Numero>=?"), { 600000 });
    base.execute(QStringLiteral("DELETE FROM [Recibos de Clientes] WHERE Factura>=?"), { 600000 });
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 500;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 4;
    tamano.aplazados = 0;

    const vq::bench::EmpresaGenerada empresa(tamano, {}, vq::bench::Apertura::Escritura);
    vq::estado().UsuarioActual = QStringLiteral("Supervisor");
    vq::db::Database& base = vq::base_empresa_abierta();
    // The invoice is on file and every note of the customer is marked in it.
    const auto facturada = [&](int numero) {
        auto c = base.openCursor(
            QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Numero = ?"), { numero });
        auto a = base.openCursor(
            QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE Numero >= ? AND Facturado <> 0"),
            { kPrimero });
        return c->value(0).toInt() == 1 && a->value(0).toInt() == kAlbaranes;
    };
    {
        vq::db::Transaction t(base);
        for (int n = kPrimero; n < kPrimero + kAlbaranes; ++n) {
            base.execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Fecha, Cliente, Moneda, "
                                        "[Forma de Pago]) VALUES (?, ?, ?, 2, 1)"),
                { n, QDate(2024, 6, 1), kCliente });
            for (int l = 1; l <= 2; ++l)
                base.execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea, Articulo, "
                                            "Descripcion, Cantidad, Precio, Descuento, IVA, RE) "
                                            "VALUES (?, ?, ?, 'Articulo', 2, ?, 0, 21, 0)"),
                    { n, l, QStringLiteral("ART%1").arg(l), 1.0 + n % 7 });
        }
        t.commit();
    }

    vq::editores::FacturacionAlbaranes f(vq::editores::perfil_facturar_cliente());
    f.carga();
    f.opcion_impresion = QStringLiteral("No");
    f.cambia_campo(1, QStringLiteral("01-07-2024"));
    f.cambia_campo(4, QString::number(kCliente));
    f.sale_campo(4);
    if (f.disponibles().size() < size_t(kAlbaranes)) {
        std::fprintf(stderr, "no se listaron los albaranes\n");
        return 2;
    }
    // "Agregar todos": the moves, the totals and the schedule.
    double agregar = 1e9;
    for (int i = 0; i < kVeces; ++i) {
        f.quita_todos();
        agregar = std::min(agregar, vq::bench::segundos([&] { f.agrega_todos(); }));
        if (f.seleccionados().size() < size_t(kAlbaranes) || !f.disponibles().empty())
            vq::bench::falla("add all, round %d: the notes were not all chosen", i + 1);
    }
    std::printf("agregar todos (%zu albaranes): %.1f ms (objetivo < 1 s) %s\n", f.seleccionados().size(), agregar * 1e3,
        vq::bench::objetivo_bajo("agregar todos (ms)", agregar * 1e3, 1000) ? "ok" : "LENTO");

    // The totals alone: one note moved back, outside the time taken, and
    // into the choice again recomputes them once.
    const size_t elegidos = f.seleccionados().size();
    double totales = 1e9;
    for (int i = 0; i < kVeces; ++i) {
        f.pon_fila_seleccionados(0);
        f.quita();
        if (f.seleccionados().size() != elegidos - 1)
            vq::bench::falla("totals, round %d: no note went back", i + 1);
        totales = std::min(totales, vq::bench::segundos([&] {
            f.pon_fila_disponibles(int(f.disponibles().size()) - 1);
            f.agrega();
        }));
        if (f.seleccionados().size() != elegidos)
            vq::bench::falla("totals, round %d: the note was not chosen again", i + 1);
    }
    sqlite3* db = vq::bench::abre_crudo(empresa.ruta());
    const double totales_crudo = vq::bench::mejor(kVeces, [&] {
        vq::bench::filas_crudas(db,
            "SELECT C.Numero, C.Moneda, Sum(L.Cantidad*L.Precio*(1-L.Descuento/100)), "
            "Sum(L.Cantidad*L.Precio*(1-L.Descuento/100)*L.IVA/100), "
            "Sum(L.Cantidad*L.Precio*(1-L.Descuento/100)*L.RE/100) "
            "FROM \"Cabecera Albaranes de Venta\" AS C INNER JOIN \"Lineas Albaranes de Venta\" AS L "
            "ON L.Numero = C.Numero WHERE C.Cliente = ? AND C.Facturado = 0 GROUP BY C.Numero, C.Moneda",
            { double(kCliente) });
    });
    vq::bench::informa("totales de 1000 albaranes elegidos", totales, totales_crudo);
    std::printf("totales: ratio %.2f (objetivo <= 2) %s\n", totales / totales_crudo,
        vq::bench::objetivo_maximo("totales (ratio)", totales / totales_crudo, 2) ? "ok" : "LENTO");

    // Creating the invoice, each round from the same choice.
    double crear = 1e9;
    bool creada = true;
    for (int i = 0; i < kVeces; ++i) {
        deshace(base);
        f.nueva_factura(false);
        f.cambia_campo(0, QString::number(600000 + i));
        f.cambia_campo(1, QStringLiteral("01-07-2024"));
        f.cambia_campo(4, QString::number(kCliente));
        f.sale_campo(4);
        f.agrega_todos();
        crear = std::min(crear, vq::bench::segundos([&] { creada = f.crea_factura_seleccion() && creada; }));
        if (!creada || !facturada(600000 + i))
            vq::bench::falla("create, round %d: the invoice of the notes is not on file", i + 1);
    }
    deshace(base);
    sqlite3_stmt* empieza = vq::bench::prepara_crudo(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* termina = vq::bench::prepara_crudo(db, "COMMIT");
    sqlite3_stmt* cab = vq::bench::prepara_crudo(db,
        "INSERT INTO \"Cabecera Facturas de Venta\" (Numero, Fecha, Moneda, Cliente, \"Forma de Pago\", "
        "\"Tipo Portes\") VALUES (?, 45474, 2, 1, 1, 'D')");
    sqlite3_stmt* lin = vq::bench::prepara_crudo(
        db, "INSERT INTO \"Lineas Facturas de Venta\" (Numero, Linea, Articulo) VALUES (?, ?, ?)");
    sqlite3_stmt* marca = vq::bench::prepara_crudo(db,
        "UPDATE \"Cabecera Albaranes de Venta\" SET Facturado = -1, Documento = ? WHERE Numero = ? AND Facturado = 0");
    sqlite3_stmt* rec = vq::bench::prepara_crudo(db,
        "INSERT INTO \"Recibos de Clientes\" (\"Numero Recibo\", Factura, Orden, Cliente, Importe, Moneda) "
        "VALUES ((SELECT Coalesce(Max(\"Numero Recibo\"), 0) + 1 FROM \"Recibos de Clientes\"), ?, 1, 1, 100, 2)");
    double crear_crudo = 1e9;
    for (int i = 0; i < kVeces; ++i) {
        const int numero = 650000 + i;
        crear_crudo = std::min(crear_crudo, vq::bench::segundos([&] {
            vq::bench::paso_crudo(empieza);
            sqlite3_bind_int(cab, 1, numero);
            vq::bench::paso_crudo(cab);
            const QByteArray doc = QStringLiteral("En Factura nº %1").arg(numero).toUtf8();
            for (int k = 0; k < kAlbaranes; ++k) {
                const QByteArray art = QStringLiteral("ALBARA%1").arg(kPrimero + k).toUtf8();
                sqlite3_bind_int(lin, 1, numero);
                sqlite3_bind_int(lin, 2, k + 1);
                sqlite3_bind_text(lin, 3, art.constData(), -1, SQLITE_TRANSIENT);
                vq::bench::paso_crudo(lin);
                sqlite3_bind_text(marca, 1, doc.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(marca, 2, kPrimero + k);
                vq::bench::paso_crudo(marca);
            }
            sqlite3_bind_int(rec, 1, numero);
            vq::bench::paso_crudo(rec);
            vq::bench::paso_crudo(termina);
        }));
        if (!facturada(numero))
            vq::bench::falla("raw create, round %d: the invoice of the notes is not on file", i + 1);
        sqlite3_exec(db, "UPDATE \"Cabecera Albaranes de Venta\" SET Facturado = 0 WHERE Numero >= 700001", nullptr,
            nullptr, nullptr);
    }
    for (sqlite3_stmt* st : { empieza, termina, cab, lin, marca, rec })
        sqlite3_finalize(st);
    sqlite3_close(db);
    vq::bench::informa("crear la factura de 1000 albaranes", crear, crear_crudo);
    std::printf("crear: ratio %.2f (objetivo <= 2) %s\n", crear / crear_crudo,
        vq::bench::objetivo_maximo("crear (ratio)", crear / crear_crudo, 2) ? "ok" : "LENTO");
    std::printf("%s\n", creada ? "factura creada" : "LA FACTURA NO SE CREO");
    vq::estado().BaseDatosEmpresa.reset();
    return vq::bench::resultado(creada);
}
