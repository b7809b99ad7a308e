// Converting documents of 1,000 lines, in a company of the generator's size:
//  - a customer order into a delivery note (lines copied, every line's stock
//    moved, the order marked);
//  - a quote into a sales invoice with 12 receipts (lines copied, stock moved,
//    the receipts of the quote's total, the quote marked);
// each against raw SQLite doing the same inserts and updates in one
// transaction: the aim is a ratio of 2 or less.
// Arguments: tickets and lines per ticket of the generated company (default
// 2000 4).
// A round whose new document is not on file with the source's lines fails the
// benchmark.

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "documents/conversion.h"
#include "documents/documentos.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

constexpr int kLineas = 1000;
constexpr int kArticulos = 1000;
constexpr int kNumero = 900000;
constexpr int kVeces = 10;

void documento_origen(const QString& tipo)
{
    vq::db::Database& base = vq::base_empresa_abierta();
    vq::db::Transaction t(base);
    base.execute(QStringLiteral("INSERT INTO [Cabecera %1] (Numero, Fecha, Cliente, [Forma de Pago], Moneda, "
                                "[Razon Social]) VALUES (?, ?, 1, 99, 2, 'Cliente 1')")
                     .arg(tipo),
        { kNumero, QDate(2024, 6, 1) });
    for (int l = 1; l <= kLineas; ++l)
        base.execute(QStringLiteral("INSERT INTO [Lineas %1] (Numero, Linea, Articulo, Descripcion, Coste, Cantidad, "
                                    "Precio, Descuento, IVA, RE) VALUES (?, ?, ?, ?, 0, 2, ?, 0, 21, 0)")
                         .arg(tipo),
            { kNumero, l, QStringLiteral("ART%1").arg(l), QStringLiteral("Articulo %1").arg(l), 1.0 + l % 7 });
    t.commit();
}

// The same writes raw: the header, the lines, one stock update a line, the
// receipts and the source's mark, in one transaction; numbers from base on.
double conversion_cruda(sqlite3* db, const QString& destino, const QString& origen, int recibos, int& base_numero)
{
    sqlite3_stmt* cab = vq::bench::prepara_crudo(db,
        QStringLiteral("INSERT INTO \"Cabecera %1\" (Numero, Fecha, Cliente, \"Forma de Pago\", Moneda, "
                       "\"Razon Social\", Facturado, Documento) VALUES (?, 45444, 1, 99, 2, 'Cliente 1', 0, '')")
            .arg(destino));
    sqlite3_stmt* lin = vq::bench::prepara_crudo(db,
        QStringLiteral("INSERT INTO \"Lineas %1\" (Numero, Linea, Articulo, Descripcion, Coste, Cantidad, Precio, "
                       "Descuento, IVA, RE) VALUES (?, ?, ?, 'Articulo', 0, 2, 3, 0, 21, 0)")
            .arg(destino));
    sqlite3_stmt* stock
        = vq::bench::prepara_crudo(db, QStringLiteral("UPDATE Articulos SET Stock = Stock - 2 WHERE Referencia = ?"));
    sqlite3_stmt* rec = vq::bench::prepara_crudo(db,
        QStringLiteral("INSERT INTO \"Recibos de Clientes\" (\"Numero Recibo\", Factura, Orden, Cliente, Caja, "
                       "\"Fecha Libramiento\", Descripcion, Vencimiento, Importe, Moneda, Estado) "
                       "VALUES (?, ?, ?, 1, 1, 45444, 'Cobro Factura', 45444, 10, 2, '')"));
    sqlite3_stmt* marca = vq::bench::prepara_crudo(
        db, QStringLiteral("UPDATE \"Cabecera %1\" SET Documento = 'En', Facturado = 1 WHERE Numero = ?").arg(origen));
    sqlite3_stmt* empieza = vq::bench::prepara_crudo(db, QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_stmt* termina = vq::bench::prepara_crudo(db, QStringLiteral("COMMIT"));
    const double r = vq::bench::mejor(kVeces, [&] {
        const int n = ++base_numero;
        vq::bench::paso_crudo(empieza);
        sqlite3_bind_int(cab, 1, n);
        vq::bench::paso_crudo(cab);
        for (int l = 1; l <= kLineas; ++l) {
            const QByteArray art = QStringLiteral("ART%1").arg(l).toUtf8();
            sqlite3_bind_int(lin, 1, n);
            sqlite3_bind_int(lin, 2, l);
            sqlite3_bind_text(lin, 3, art.constData(), -1, SQLITE_TRANSIENT);
            vq::bench::paso_crudo(lin);
            sqlite3_bind_text(stock, 1, art.constData(), -1, SQLITE_TRANSIENT);
            vq::bench::paso_crudo(stock);
        }
        for (int i = 1; i <= recibos; ++i) {
            sqlite3_bind_int(rec, 1, 700000 + n * 20 + i);
            sqlite3_bind_int(rec, 2, n);
            sqlite3_bind_int(rec, 3, i);
            vq::bench::paso_crudo(rec);
        }
        sqlite3_bind_int(marca, 1, kNumero);
        vq::bench::paso_crudo(marca);
        vq::bench::paso_crudo(termina);
    });
    for (sqlite3_stmt* st : { cab, lin, stock, rec, marca, empieza, termina })
        sqlite3_finalize(st);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const vq::bench::EmpresaEscritura empresa(argc, argv, kArticulos);
    const QString& ruta = empresa.ruta();
    vq::estado().UsuarioActual = QStringLiteral("Supervisor");
    {
        // Twelve monthly instalments.
        vq::db::Database& base = vq::base_empresa_abierta();
        QString campos = QStringLiteral("Codigo, Nombre, [Numero Pagos]");
        QString valores = QStringLiteral("99, 'Doce meses', 12");
        for (int i = 1; i <= 12; ++i) {
            campos += QStringLiteral(", [Dias Pago %1], [Porcentaje Pago %1]").arg(i);
            valores += QStringLiteral(", %1, 8.33").arg(30 * i);
        }
        base.execute(QStringLiteral("INSERT INTO [Formas de Pago] (%1) VALUES (%2)").arg(campos, valores));
    }
    documento_origen(QStringLiteral("Pedidos de Clientes"));
    documento_origen(QStringLiteral("Presupuestos de Venta"));

    // Every round writes a new document with the source's lines.
    const auto convierte = [&](const char* origen, const char* destino) {
        int escrito = 0;
        return vq::bench::mejor(
            kVeces,
            [&] {
                escrito = vq::documentos::escribe_conversion(
                    QString::fromUtf8(origen), kNumero, QString::fromUtf8(destino), 0)
                              .numero;
            },
            [&](int ronda) {
                auto c = vq::base_empresa_abierta().openCursor(
                    QStringLiteral("SELECT COUNT(*) FROM [Lineas %1] WHERE Numero = ?").arg(QString::fromUtf8(destino)),
                    { escrito });
                if (escrito <= 0 || c->value(0).toInt() != kLineas)
                    vq::bench::falla("%s into %s, round %d: nothing written", origen, destino, ronda);
            });
    };
    const double albaran = convierte("Pedidos de Clientes", "Albaranes de Venta");
    const double factura = convierte("Presupuestos de Venta", "Facturas de Venta");
    // Of which: the quote's total, read again and computed by the engine.
    const double total = vq::bench::mejor(
        kVeces, [&] { vq::documentos::calcula_documento(kNumero, QStringLiteral("Presupuestos de Venta")); });
    std::printf("de ello, el total del presupuesto: %.4f ms\n", total * 1e3);
    vq::estado().BaseDatosEmpresa.reset();

    sqlite3* db = vq::bench::abre_crudo(ruta);
    int numero = 800000;
    const double albaran_crudo
        = conversion_cruda(db, QStringLiteral("Albaranes de Venta"), QStringLiteral("Pedidos de Clientes"), 0, numero);
    const double factura_crudo = conversion_cruda(
        db, QStringLiteral("Facturas de Venta"), QStringLiteral("Presupuestos de Venta"), 12, numero);
    sqlite3_close(db);

    vq::bench::informa("pedido de 1000 lineas en albaran", albaran, albaran_crudo);
    vq::bench::informa("presupuesto de 1000 lineas en factura", factura, factura_crudo);
    for (const auto& [que, r] :
        { std::pair { "albaran", albaran / albaran_crudo }, std::pair { "factura", factura / factura_crudo } })
        std::printf(
            "%s: ratio %.2f (objetivo <= 2) %s\n", que, r, vq::bench::objetivo_maximo(que, r, 2) ? "ok" : "LENTO");
    return vq::bench::resultado();
}
