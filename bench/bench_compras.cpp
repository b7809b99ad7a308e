// Purchases in a company of the generator's size:
//  - saving a new 200-line purchase invoice with its stock and costs, against
//    raw SQLite doing the header, the lines and one stock-and-average and one
//    cost update a line in one transaction (aim: ratio 2 or less);
//  - listing a supplier's 500 pending delivery notes with their totals,
//    against one grouped aggregate of their lines (aim: ratio 2 or less);
//  - the registration window's logic loading that supplier and adding all
//    500 notes ("Agregar todos"), against the same aggregate (aim: ratio 2
//    or less);
//  - showing a stored 200-line purchase invoice in the editor (aim: under
//    100 ms).
// A round that did not do its work (the invoice and its lines on file, every
// note listed or chosen, the invoice shown whole) fails the benchmark.
// Arguments: tickets and lines per ticket of the generated company (default
// 2000 4).

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "documents/compras.h"
#include "editors/editordocumento.h"
#include "editors/facturacionalbaranes.h"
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

constexpr int kLineas = 200;
constexpr int kArticulos = 1000;
constexpr int kAlbaranes = 500;
constexpr int kProveedor = 77;
constexpr int kVeces = 10;
constexpr int kVecesGuardado = 20;

vq::documentos::DocumentoCompra factura(int numero)
{
    vq::documentos::DocumentoCompra d;
    d.numero = numero;
    d.fecha = QDate(2024, 6, 1);
    d.proveedor = kProveedor;
    for (int l = 1; l <= kLineas; ++l) {
        vq::documentos::LineaDocumentoCompra x;
        x.articulo = QStringLiteral("ART%1").arg(l);
        x.descripcion = QStringLiteral("Articulo %1").arg(l);
        x.cantidad = 3;
        x.precio = vq::Currency::fromDouble(1.0 + l % 7);
        x.iva = 21;
        d.lineas.push_back(x);
    }
    return d;
}

// The raw save: header, lines, one stock-and-average and one cost update a
// line, in one transaction.
class GuardadoCrudoCompra {
public:
    explicit GuardadoCrudoCompra(sqlite3* db)
    {
        m_cab = vq::bench::prepara_crudo(db,
            QStringLiteral("INSERT INTO \"Cabecera Facturas de Compra\" (Numero, Fecha, Proveedor, Moneda, Facturado) "
                           "VALUES (?, 45444, 77, 2, 0)"));
        m_lin = vq::bench::prepara_crudo(db,
            QStringLiteral("INSERT INTO \"Lineas Facturas de Compra\" (Numero, Linea, Articulo, Descripcion, Coste, "
                           "Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, ?, 'Articulo', 0, 3, 2, 0, 21, 0)"));
        m_stock = vq::bench::prepara_crudo(db,
            QStringLiteral("UPDATE Articulos SET Stock = Stock + 3, \"Precio Medio Compra\" = "
                           "(Stock * \"Precio Medio Compra\" + 6) / (Stock + 3) WHERE Referencia = ?"));
        m_coste = vq::bench::prepara_crudo(
            db, QStringLiteral("UPDATE Articulos SET \"Ultimo Precio Compra\" = 2 WHERE Referencia = ?"));
        m_empieza = vq::bench::prepara_crudo(db, QStringLiteral("BEGIN IMMEDIATE"));
        m_termina = vq::bench::prepara_crudo(db, QStringLiteral("COMMIT"));
    }
    ~GuardadoCrudoCompra()
    {
        for (sqlite3_stmt* st : { m_cab, m_lin, m_stock, m_coste, m_empieza, m_termina })
            sqlite3_finalize(st);
    }
    GuardadoCrudoCompra(const GuardadoCrudoCompra&) = delete;
    GuardadoCrudoCompra& operator=(const GuardadoCrudoCompra&) = delete;

    void guarda(int n)
    {
        vq::bench::paso_crudo(m_empieza);
        sqlite3_bind_int(m_cab, 1, n);
        vq::bench::paso_crudo(m_cab);
        for (int l = 1; l <= kLineas; ++l) {
            const QByteArray art = QStringLiteral("ART%1").arg(l).toUtf8();
            sqlite3_bind_int(m_lin, 1, n);
            sqlite3_bind_int(m_lin, 2, l);
            sqlite3_bind_text(m_lin, 3, art.constData(), -1, SQLITE_TRANSIENT);
            vq::bench::paso_crudo(m_lin);
            sqlite3_bind_text(m_stock, 1, art.constData(), -1, SQLITE_TRANSIENT);
            vq::bench::paso_crudo(m_stock);
            sqlite3_bind_text(m_coste, 1, art.constData(), -1, SQLITE_TRANSIENT);
            vq::bench::paso_crudo(m_coste);
        }
        vq::bench::paso_crudo(m_termina);
    }

private:
    sqlite3_stmt* m_cab = nullptr;
    sqlite3_stmt* m_lin = nullptr;
    sqlite3_stmt* m_stock = nullptr;
    sqlite3_stmt* m_coste = nullptr;
    sqlite3_stmt* m_empieza = nullptr;
    sqlite3_stmt* m_termina = nullptr;
};

// The raw side of the listings: one grouped aggregate of the pending notes'
// totals, prepared once.
class AgregadoCrudo {
public:
    explicit AgregadoCrudo(sqlite3* db)
        : m_st(vq::bench::prepara_crudo(db,
            QStringLiteral("SELECT M.Numero, SUM(L.Cantidad * L.Precio * (1 - L.Descuento / 100) * (1 + L.IVA / "
                           "100)) FROM \"Cabecera Albaranes de Compra\" AS M JOIN \"Lineas Albaranes de Compra\" "
                           "AS L ON L.Numero = M.Numero WHERE M.Proveedor = ? AND M.Facturado = 0 GROUP BY "
                           "M.Numero")))
    {
    }
    ~AgregadoCrudo() { sqlite3_finalize(m_st); }
    AgregadoCrudo(const AgregadoCrudo&) = delete;
    AgregadoCrudo& operator=(const AgregadoCrudo&) = delete;

    void corre()
    {
        sqlite3_bind_int(m_st, 1, kProveedor);
        vq::bench::paso_crudo(m_st);
    }

private:
    sqlite3_stmt* m_st;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const vq::bench::EmpresaEscritura empresa(argc, argv, kArticulos);
    const QString& ruta = empresa.ruta();
    {
        // The supplier's pending delivery notes, four lines each.
        vq::db::Database& base = vq::base_empresa_abierta();
        vq::db::Transaction t(base);
        for (int n = 1; n <= kAlbaranes; ++n) {
            base.execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Compra] (Numero, Fecha, Proveedor, "
                                        "Moneda, Facturado) VALUES (?, ?, ?, 2, ?)"),
                { n, QDate(2024, 5, 1), kProveedor, false });
            for (int l = 1; l <= 4; ++l)
                base.execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Compra] (Numero, Linea, Articulo, "
                                            "Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, ?, 2, 3, 0, 21, 0)"),
                    { n, l, QStringLiteral("ART%1").arg(l) });
        }
        base.execute(QStringLiteral("INSERT INTO [Proveedores] (Codigo, [Razon Social]) VALUES (?, 'Mayorista')"),
            { kProveedor });
        t.commit();
    }
    vq::estado().UsuarioActual = QStringLiteral("Supervisor");
    const auto cuenta = [](const QString& sql, int numero) {
        auto c = vq::base_empresa_abierta().openCursor(sql, { numero });
        return c->value(0).toInt();
    };

    bool bien = true;
    // The save, ours and the raw statements in turns on the same file.
    double guardado = 0;
    double guardado_c = 0;
    {
        sqlite3* db = vq::bench::abre_crudo(ruta);
        {
            GuardadoCrudoCompra crudo(db);
            int numero = 100000;
            int numero_c = 200000;
            const vq::bench::MejoresAlternos m = vq::bench::mejores_alternos(
                kVecesGuardado,
                [&] { bien = vq::documentos::guarda_documento_compra(factura(++numero), true, {}) && bien; },
                [&] { crudo.guarda(++numero_c); },
                // Every round stores its invoice with its lines.
                [&](int ronda) {
                    if (!bien
                        || cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Compra] WHERE Numero = ?"),
                               numero)
                            != kLineas)
                        vq::bench::falla("save, round %d: invoice %d is not on file", ronda, numero);
                });
            guardado = m.nuestro;
            guardado_c = m.crudo;
        }
        sqlite3_close(db);
    }
    // The listings, ours and the raw aggregate in turns on the same file,
    // everything written so far moved into it first (as when no connection
    // holds the file).
    size_t pendientes = 0;
    size_t elegidos = 0;
    double lista = 0;
    double lista_c = 0;
    double registro = 0;
    double registro_c = 0;
    {
        sqlite3* db = vq::bench::abre_crudo(ruta);
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        {
            AgregadoCrudo crudo(db);
            const vq::bench::MejoresAlternos l = vq::bench::mejores_alternos(
                kVeces,
                [&] {
                    pendientes = vq::documentos::albaranes_pendientes_proveedor(kProveedor).size();
                    if (pendientes != size_t(kAlbaranes))
                        vq::bench::falla("pending notes: %zu listed", pendientes);
                },
                [&] { crudo.corre(); });
            lista = l.nuestro;
            lista_c = l.crudo;
            const vq::bench::MejoresAlternos r = vq::bench::mejores_alternos(
                kVeces,
                [&] {
                    vq::editores::FacturacionAlbaranes f(vq::editores::perfil_facturar_proveedor());
                    f.carga();
                    f.cambia_campo(4, QString::number(kProveedor));
                    f.sale_campo(4);
                    f.agrega_todos();
                    elegidos = f.seleccionados().size();
                    if (elegidos != size_t(kAlbaranes))
                        vq::bench::falla("supplier and add all: %zu notes chosen", elegidos);
                },
                [&] { crudo.corre(); });
            registro = r.nuestro;
            registro_c = r.crudo;
        }
        sqlite3_close(db);
    }
    bien = bien && pendientes == size_t(kAlbaranes) && elegidos == size_t(kAlbaranes);
    // The editor on the first invoice saved above: 200 lines.
    vq::editores::EditorDocumento editor(vq::editores::perfil_facturas_compra());
    editor.carga();
    const double mostrar = vq::bench::mejor(kVeces, [&] {
        editor.muestra_numero(100001);
        if (editor.num_lineas() != kLineas)
            vq::bench::falla("show: the invoice came with %d lines", editor.num_lineas());
    });
    bien = bien && editor.num_lineas() == kLineas;
    vq::estado().BaseDatosEmpresa.reset();

    vq::bench::informa("factura de compra de 200 lineas", guardado, guardado_c);
    vq::bench::informa("500 albaranes pendientes", lista, lista_c);
    vq::bench::informa("registrar: proveedor y agregar todos", registro, registro_c);
    for (const auto& [que, r] : { std::pair { "guardado", guardado / guardado_c },
             std::pair { "albaranes", lista / lista_c }, std::pair { "registro", registro / registro_c } })
        std::printf(
            "%s: ratio %.2f (objetivo <= 2) %s\n", que, r, vq::bench::objetivo_maximo(que, r, 2) ? "ok" : "LENTO");
    std::printf("mostrar una factura de compra de 200 lineas: %.2f ms (objetivo < 100) %s\n", mostrar * 1e3,
        vq::bench::objetivo_bajo("mostrar una factura de compra (ms)", mostrar * 1e3, 100) ? "ok" : "LENTO");
    std::printf("%s\n", bien ? "albaranes y lineas leidos" : "FALTAN ALBARANES O LINEAS");
    return vq::bench::resultado(bien);
}
