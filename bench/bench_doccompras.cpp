// Purchase delivery notes in a company of the generator's size:
//  - receiving a new 200-line delivery note (header, lines, stock and costs),
//    against raw SQLite doing the header, the lines and one stock-and-average
//    and one cost update a line in one transaction (aim: ratio 2 or less);
//  - deleting it (stock and average given back), against raw SQLite doing
//    one stock-and-average update a line and the two deletes in one
//    transaction (aim: ratio 2 or less);
//  - showing a stored 200-line delivery note in the editor (aim: under 100 ms).
// Arguments: tickets and lines per ticket of the generated company (default
// 2000 4).
// A round whose note is not on file with its lines afterwards (or still there
// after its delete), or that shows it with other lines, fails the benchmark.

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "documents/doccompras.h"
#include "editors/editordocumento.h"
#include "editors/perfildoccompras.h"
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

constexpr int kLineasAlbaran = 200;
constexpr int kArticulosAlbaran = 1000;
constexpr int kProveedorAlbaran = 77;
constexpr int kVecesAlbaran = 20;

vq::documentos::DocCompra albaran(int numero)
{
    vq::documentos::DocCompra d;
    d.tipo = vq::documentos::kDocAlbaranesCompra;
    d.numero = numero;
    d.fecha = QDate(2024, 6, 1);
    d.proveedor = kProveedorAlbaran;
    for (int l = 1; l <= kLineasAlbaran; ++l) {
        vq::documentos::LineaDocCompra x;
        x.linea.articulo = QStringLiteral("ART%1").arg(l);
        x.linea.descripcion = QStringLiteral("Articulo %1").arg(l);
        x.linea.cantidad = 3;
        x.linea.precio = vq::Currency::fromDouble(1.0 + l % 7);
        x.linea.iva = 21;
        d.lineas.push_back(x);
    }
    return d;
}

// The raw receipt and delete of one note.
class AlbaranCrudo {
public:
    explicit AlbaranCrudo(sqlite3* db)
    {
        m_cab = vq::bench::prepara_crudo(db,
            QStringLiteral("INSERT INTO \"Cabecera Albaranes de Compra\" (Numero, Fecha, Proveedor, Moneda, "
                           "Facturado) VALUES (?, 45444, 77, 2, 0)"));
        m_lin = vq::bench::prepara_crudo(db,
            QStringLiteral("INSERT INTO \"Lineas Albaranes de Compra\" (Numero, Linea, Articulo, Descripcion, Coste, "
                           "Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, ?, 'Articulo', 0, 3, 2, 0, 21, 0)"));
        m_entra = vq::bench::prepara_crudo(db,
            QStringLiteral("UPDATE Articulos SET Stock = Stock + 3, \"Precio Medio Compra\" = "
                           "(Stock * \"Precio Medio Compra\" + 6) / (Stock + 3) WHERE Referencia = ?"));
        m_coste = vq::bench::prepara_crudo(
            db, QStringLiteral("UPDATE Articulos SET \"Ultimo Precio Compra\" = 2 WHERE Referencia = ?"));
        m_sale = vq::bench::prepara_crudo(db,
            QStringLiteral("UPDATE Articulos SET Stock = Stock - 3, \"Precio Medio Compra\" = "
                           "(Stock * \"Precio Medio Compra\" - 6) / (Stock - 3) WHERE Referencia = ?"));
        m_borra_lin = vq::bench::prepara_crudo(
            db, QStringLiteral("DELETE FROM \"Lineas Albaranes de Compra\" WHERE Numero = ?"));
        m_borra_cab = vq::bench::prepara_crudo(
            db, QStringLiteral("DELETE FROM \"Cabecera Albaranes de Compra\" WHERE Numero = ?"));
        m_empieza = vq::bench::prepara_crudo(db, QStringLiteral("BEGIN IMMEDIATE"));
        m_termina = vq::bench::prepara_crudo(db, QStringLiteral("COMMIT"));
    }
    ~AlbaranCrudo()
    {
        for (sqlite3_stmt* st :
            { m_cab, m_lin, m_entra, m_coste, m_sale, m_borra_lin, m_borra_cab, m_empieza, m_termina })
            sqlite3_finalize(st);
    }
    AlbaranCrudo(const AlbaranCrudo&) = delete;
    AlbaranCrudo& operator=(const AlbaranCrudo&) = delete;

    void recibe(int n)
    {
        vq::bench::paso_crudo(m_empieza);
        sqlite3_bind_int(m_cab, 1, n);
        vq::bench::paso_crudo(m_cab);
        for (int l = 1; l <= kLineasAlbaran; ++l) {
            const QByteArray art = QStringLiteral("ART%1").arg(l).toUtf8();
            sqlite3_bind_int(m_lin, 1, n);
            sqlite3_bind_int(m_lin, 2, l);
            sqlite3_bind_text(m_lin, 3, art.constData(), -1, SQLITE_TRANSIENT);
            vq::bench::paso_crudo(m_lin);
            sqlite3_bind_text(m_entra, 1, art.constData(), -1, SQLITE_TRANSIENT);
            vq::bench::paso_crudo(m_entra);
            sqlite3_bind_text(m_coste, 1, art.constData(), -1, SQLITE_TRANSIENT);
            vq::bench::paso_crudo(m_coste);
        }
        vq::bench::paso_crudo(m_termina);
    }

    void elimina(int n)
    {
        vq::bench::paso_crudo(m_empieza);
        for (int l = 1; l <= kLineasAlbaran; ++l) {
            const QByteArray art = QStringLiteral("ART%1").arg(l).toUtf8();
            sqlite3_bind_text(m_sale, 1, art.constData(), -1, SQLITE_TRANSIENT);
            vq::bench::paso_crudo(m_sale);
        }
        sqlite3_bind_int(m_borra_lin, 1, n);
        vq::bench::paso_crudo(m_borra_lin);
        sqlite3_bind_int(m_borra_cab, 1, n);
        vq::bench::paso_crudo(m_borra_cab);
        vq::bench::paso_crudo(m_termina);
    }

private:
    sqlite3_stmt* m_cab = nullptr;
    sqlite3_stmt* m_lin = nullptr;
    sqlite3_stmt* m_entra = nullptr;
    sqlite3_stmt* m_coste = nullptr;
    sqlite3_stmt* m_sale = nullptr;
    sqlite3_stmt* m_borra_lin = nullptr;
    sqlite3_stmt* m_borra_cab = nullptr;
    sqlite3_stmt* m_empieza = nullptr;
    sqlite3_stmt* m_termina = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const vq::bench::EmpresaEscritura empresa(argc, argv, kArticulosAlbaran);
    const QString& ruta = empresa.ruta();
    vq::estado().UsuarioActual = QStringLiteral("Supervisor");
    // What the file holds of a note.
    const auto lineas_de = [](int numero) {
        auto c = vq::base_empresa_abierta().openCursor(
            QStringLiteral("SELECT COUNT(*) FROM [Lineas Albaranes de Compra] WHERE Numero = ?"), { numero });
        return c->value(0).toInt();
    };
    const auto existe = [](int numero) {
        auto c = vq::base_empresa_abierta().openCursor(
            QStringLiteral("SELECT Numero FROM [Cabecera Albaranes de Compra] WHERE Numero = ?"), { numero });
        return !c->eof();
    };

    // Ours and the raw statements in turns, on the same file: the receipts,
    // then the deletes of the notes received.
    sqlite3* db = vq::bench::abre_crudo(ruta);
    vq::bench::MejoresAlternos recibe;
    vq::bench::MejoresAlternos elimina;
    double mostrar = 0;
    bool lineas = false;
    {
        AlbaranCrudo crudo(db);
        int numero = 100000;
        int numero_c = 300000;
        recibe = vq::bench::mejores_alternos(
            kVecesAlbaran, [&] { vq::documentos::guarda_doc_compra(albaran(++numero), true); },
            [&] { crudo.recibe(++numero_c); },
            [&](int ronda) {
                if (lineas_de(numero) != kLineasAlbaran)
                    vq::bench::falla("receipt, round %d: note %d is not on file with its lines", ronda, numero);
            });
        // The editor on the first note received above: 200 lines.
        vq::editores::EditorDocumento editor(vq::editores::perfil_albaranes_compra());
        editor.carga();
        mostrar = vq::bench::mejor(kVecesAlbaran, [&] {
            editor.muestra_numero(100001);
            if (editor.num_lineas() != kLineasAlbaran)
                vq::bench::falla("show: the note came with %d lines", editor.num_lineas());
        });
        lineas = editor.num_lineas() == kLineasAlbaran;
        elimina = vq::bench::mejores_alternos(
            kVecesAlbaran, [&] { vq::documentos::elimina_doc_compra(vq::documentos::kDocAlbaranesCompra, numero--); },
            [&] { crudo.elimina(numero_c--); },
            [&](int ronda) {
                if (existe(numero + 1) || lineas_de(numero + 1) != 0)
                    vq::bench::falla("delete, round %d: note %d is still on file", ronda, numero + 1);
            });
    }
    sqlite3_close(db);
    vq::estado().BaseDatosEmpresa.reset();

    vq::bench::informa("recibir un albaran de compra de 200 lineas", recibe.nuestro, recibe.crudo);
    vq::bench::informa("eliminar un albaran de compra de 200 lineas", elimina.nuestro, elimina.crudo);
    for (const auto& [que, r] : { std::pair { "recepcion", recibe.nuestro / recibe.crudo },
             std::pair { "eliminacion", elimina.nuestro / elimina.crudo } })
        std::printf(
            "%s: ratio %.2f (objetivo <= 2) %s\n", que, r, vq::bench::objetivo_maximo(que, r, 2) ? "ok" : "LENTO");
    std::printf("mostrar un albaran de compra de 200 lineas: %.2f ms (objetivo < 100) %s\n", mostrar * 1e3,
        vq::bench::objetivo_bajo("mostrar un albaran de compra (ms)", mostrar * 1e3, 100) ? "ok" : "LENTO");
    std::printf("%s\n", lineas ? "lineas leidas" : "FALTAN LINEAS");
    return vq::bench::resultado(lineas);
}
