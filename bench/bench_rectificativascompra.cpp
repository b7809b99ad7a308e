// Rectifying purchase invoices in a company of the generator's size:
//  - showing a stored one of 200 lines, two of them references to delivery
//    notes of 50 lines each, in the editor (aim: under 100 ms);
//  - saving a new one of 200 lines with 12 payments, against raw SQLite doing
//    the header, the lines and the payments in one transaction (aim: ratio 2
//    or less).
// Arguments: tickets and lines per ticket of the generated company (default
// 2000 4).
// A round whose invoice is not on file with its lines afterwards, or that
// shows it with other lines or payments, fails the benchmark.

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "documents/compras.h"
#include "editors/editordocumento.h"
#include "editors/perfilcompra.h"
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

// The show check in main counts lines against this, so the stored invoice 1 must keep exactly 200
// lines, its two references included.
constexpr int kLineasRect = 200;
constexpr int kPagosRect = 12;
// The raw INSERTs in GuardadoCrudoRect spell this supplier as a literal 77, and lines with
// quantity -3 and payments of -10 too. A change here must be repeated in that SQL, or the two
// saves stop writing comparable rows.
constexpr int kProveedorRect = 77;
constexpr int kVecesRect = 20;
const QString kTipoRect = QStringLiteral("Facturas Rectificativas de Compra");

vq::documentos::DocumentoCompra rectificativa(int numero)
{
    vq::documentos::DocumentoCompra d;
    d.tipo = kTipoRect;
    d.numero = numero;
    d.fecha = QDate(2024, 6, 1);
    d.proveedor = kProveedorRect;
    for (int l = 1; l <= kLineasRect; ++l) {
        vq::documentos::LineaDocumentoCompra x;
        x.articulo = QStringLiteral("ART%1").arg(l);
        x.descripcion = QStringLiteral("Articulo %1").arg(l);
        x.cantidad = -3;
        x.precio = vq::Currency::fromDouble(1.0 + l % 7);
        x.iva = 21;
        d.lineas.push_back(x);
    }
    return d;
}

// One payment of -10 a month, from 1 June 2024 for i = 0 to 1 May 2025 for i = 11.
std::vector<vq::documentos::PagoCompra> pagos_rect()
{
    std::vector<vq::documentos::PagoCompra> r(kPagosRect);
    for (int i = 0; i < kPagosRect; ++i) {
        r[size_t(i)].vencimiento = QDate(2024, 6, 1).addMonths(i);
        r[size_t(i)].importe = vq::Currency::fromDouble(-10);
    }
    return r;
}

// The raw save: header, lines and payments, numbered from the highest
// stored payment, in one transaction.
class GuardadoCrudoRect {
public:
    // Prepares the five statements once, so that guarda only binds and steps them and no SQL is
    // parsed within the timed rounds. The 45444 in the header and payment rows is 1 June 2024 as
    // days since 30 December 1899, the same date that rectificativa gives its invoice.
    explicit GuardadoCrudoRect(sqlite3* db)
    {
        m_cab = vq::bench::prepara_crudo(db,
            QStringLiteral("INSERT INTO \"Cabecera Facturas Rectificativas de Compra\" (Numero, Fecha, Proveedor, "
                           "Moneda, Facturado) VALUES (?, 45444, 77, 2, 0)"));
        m_lin = vq::bench::prepara_crudo(db,
            QStringLiteral("INSERT INTO \"Lineas Facturas Rectificativas de Compra\" (Numero, Linea, Articulo, "
                           "Descripcion, Coste, Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, ?, 'Articulo', 0, "
                           "-3, 2, 0, 21, 0)"));
        // COALESCE turns the NULL that MAX gives on an empty table into 0, so the first payment
        // gets number 1. The subquery runs again for every insert and sees the rows already added
        // in the open transaction, so the twelve payments get consecutive numbers.
        m_pago = vq::bench::prepara_crudo(db,
            QStringLiteral("INSERT INTO \"Pagos a Proveedores\" (\"Numero Pago\", Factura, Orden, Proveedor, Caja, "
                           "Descripcion, Vencimiento, Importe, Moneda, Rectificativa) VALUES ((SELECT "
                           "COALESCE(MAX(\"Numero Pago\"), 0) + 1 FROM \"Pagos a Proveedores\"), ?, ?, 77, 1, 'Pago', "
                           "45444, -10, 2, 1)"));
        // IMMEDIATE takes the write lock at the start of the transaction instead of at its first
        // INSERT.
        m_empieza = vq::bench::prepara_crudo(db, QStringLiteral("BEGIN IMMEDIATE"));
        m_termina = vq::bench::prepara_crudo(db, QStringLiteral("COMMIT"));
    }
    // Must run before the connection is closed: sqlite3_close refuses a connection that still has
    // statements. Finalizing a null statement does nothing.
    ~GuardadoCrudoRect()
    {
        for (sqlite3_stmt* st : { m_cab, m_lin, m_pago, m_empieza, m_termina })
            sqlite3_finalize(st);
    }
    // A copy would hold the same handles and finalize them a second time.
    GuardadoCrudoRect(const GuardadoCrudoRect&) = delete;
    GuardadoCrudoRect& operator=(const GuardadoCrudoRect&) = delete;

    // Saves invoice n whole, from BEGIN to COMMIT. The caller must give a number not used before,
    // as main does by counting up from 200000.
    void guarda(int n)
    {
        vq::bench::paso_crudo(m_empieza);
        sqlite3_bind_int(m_cab, 1, n);
        vq::bench::paso_crudo(m_cab);
        for (int l = 1; l <= kLineasRect; ++l) {
            const QByteArray art = QStringLiteral("ART%1").arg(l).toUtf8();
            sqlite3_bind_int(m_lin, 1, n);
            sqlite3_bind_int(m_lin, 2, l);
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text, because art is
            // destroyed at the end of each turn of the loop.
            sqlite3_bind_text(m_lin, 3, art.constData(), -1, SQLITE_TRANSIENT);
            vq::bench::paso_crudo(m_lin);
        }
        for (int i = 1; i <= kPagosRect; ++i) {
            sqlite3_bind_int(m_pago, 1, n);
            sqlite3_bind_int(m_pago, 2, i);
            vq::bench::paso_crudo(m_pago);
        }
        vq::bench::paso_crudo(m_termina);
    }

private:
    sqlite3_stmt* m_cab = nullptr;
    sqlite3_stmt* m_lin = nullptr;
    sqlite3_stmt* m_pago = nullptr;
    sqlite3_stmt* m_empieza = nullptr;
    sqlite3_stmt* m_termina = nullptr;
};

} // namespace

// Prepares the company, times the saves in turns, then times the editor on invoice 1, and prints
// only when all figures are taken.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const vq::bench::EmpresaEscritura empresa(argc, argv, 1000);
    const QString& ruta = empresa.ruta();
    vq::estado().UsuarioActual = QStringLiteral("Supervisor");
    {
        // Two delivery notes of 50 lines and an invoice of 198 lines and the
        // two references to them.
        vq::db::Database& base = vq::base_empresa_abierta();
        vq::db::Transaction t(base);
        for (int n = 1; n <= 2; ++n) {
            base.execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Compra] (Numero, Fecha, Proveedor, "
                                        "Moneda, Facturado) VALUES (?, ?, ?, 2, ?)"),
                { n, QDate(2024, 5, 1), kProveedorRect, true });
            for (int l = 1; l <= 50; ++l)
                base.execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Compra] (Numero, Linea, Articulo, "
                                            "Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, ?, 2, 3, 0, 21, 0)"),
                    { n, l, QStringLiteral("ART%1").arg(l) });
        }
        base.execute(QStringLiteral("INSERT INTO [Proveedores] (Codigo, [Razon Social]) VALUES (?, 'Mayorista')"),
            { kProveedorRect });
        t.commit();
        vq::documentos::DocumentoCompra d = rectificativa(1);
        // Keeps ART1 to ART198, so that the two references bring the invoice back to 200 lines.
        d.lineas.resize(kLineasRect - 2);
        for (int n = 1; n <= 2; ++n) {
            vq::documentos::LineaDocumentoCompra x;
            x.articulo = n == 1 ? QStringLiteral("ALBARA1") : QStringLiteral("ALBARAN2");
            // The references land at positions 0 and 100. The first is followed by ART1 to ART99,
            // the second by ART100 to ART198.
            d.lineas.insert(d.lineas.begin() + (n - 1) * 100, x);
        }
        // Stored after the commit above, when the delivery notes and the supplier it refers to are
        // already on file. This is invoice 1, the one the editor shows below.
        vq::documentos::guarda_documento_compra(d, true, pagos_rect());
    }

    // Ours and the raw save in turns, on the same file.
    sqlite3* db = vq::bench::abre_crudo(ruta);
    // Declared outside the block so that the times outlive the prepared statements, which have to
    // be gone before sqlite3_close.
    double guardado = 0;
    double guardado_c = 0;
    {
        GuardadoCrudoRect crudo(db);
        bool hecho = false;
        // Each side counts up in a range of its own, 100001 onwards for ours and 200001 onwards
        // for the raw save, clear of each other and of invoice 1.
        int numero = 100000;
        int numero_c = 200000;
        const vq::bench::MejoresAlternos m = vq::bench::mejores_alternos(
            kVecesRect,
            [&] { hecho = vq::documentos::guarda_documento_compra(rectificativa(++numero), true, pagos_rect()); },
            [&] { crudo.guarda(++numero_c); },
            [&](int ronda) {
                // Looks up the number that our save used last. COUNT gives a row even when the
                // invoice is missing, so value(0) is then 0 and the check fails.
                auto c = vq::base_empresa_abierta().openCursor(
                    QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas Rectificativas de Compra] WHERE Numero = ?"),
                    { numero });
                if (!hecho || c->value(0).toInt() != kLineasRect)
                    vq::bench::falla("save, round %d: invoice %d is not on file with its lines", ronda, numero);
            });
        guardado = m.nuestro;
        guardado_c = m.crudo;
    }
    sqlite3_close(db);
    vq::editores::EditorDocumento editor(vq::editores::perfil_facturas_rectificativas_compra());
    editor.carga();
    const double mostrar = vq::bench::mejor(kVecesRect, [&] {
        editor.muestra_numero(1);
        // The editor must show 300 lines: the 200 stored ones, references included, and 50 from
        // each delivery note. If one reference brought in nothing, the count would be 250.
        if (editor.num_lineas() != kLineasRect + 100 || editor.recibos().size() != size_t(kPagosRect))
            vq::bench::falla("show: the invoice came with %d lines", editor.num_lineas());
    });
    // Taken again after the last round, for the closing message and for the exit result.
    const bool bien = editor.num_lineas() == kLineasRect + 100 && editor.recibos().size() == size_t(kPagosRect);
    vq::estado().BaseDatosEmpresa.reset();

    vq::bench::informa("rectificativa de 200 lineas y 12 pagos", guardado, guardado_c);
    // Both times are in the same unit, so it cancels out: 30 ms against 20 ms gives 1.50, within
    // the aim of 2.
    const double r = guardado / guardado_c;
    std::printf("guardado: ratio %.2f (objetivo <= 2) %s\n", r,
        vq::bench::objetivo_maximo("guardado (ratio)", r, 2) ? "ok" : "LENTO");
    // The time is kept in seconds, so it is multiplied by 1e3 both for the text and for the
    // comparison with 100 ms.
    std::printf("mostrar una rectificativa de 200 lineas con 2 albaranes de 50: %.2f ms (objetivo < 100) %s\n",
        mostrar * 1e3, vq::bench::objetivo_bajo("mostrar una rectificativa (ms)", mostrar * 1e3, 100) ? "ok" : "LENTO");
    std::printf("%s\n", bien ? "lineas y pagos leidos" : "FALTAN LINEAS O PAGOS");
    return vq::bench::resultado(bien);
}
