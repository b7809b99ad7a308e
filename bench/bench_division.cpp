// Splitting a parked 50-line ticket into 6 parts against hand-written SQLite
// calls on the same file: (1) the finishing writes (the parked ticket's lines
// replaced by part 1, its header updated, five new headers in the till's
// series with their lines, in one transaction; no payment) against the raw
// line delete, header update, five header inserts and 50 line inserts in one
// transaction (aim: 2 or less); (2) the automatic division of the 50 lines
// among 6 parts, printed on its own. Each side is the best of several rounds;
// the file is put back between rounds outside the timing, and a round whose
// split is not on file (or whose lines were not shared) fails the benchmark.

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "pos/division/divisionticket.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

using namespace vq;

namespace {

using bench::informa;

constexpr int kLineas = 50;
constexpr int kPartes = 6;
constexpr int32_t kAparcado = 100001;
const int kRondas = qEnvironmentVariableIntValue("VQ_RONDAS") > 0 ? qEnvironmentVariableIntValue("VQ_RONDAS") : 15;

// The parked ticket with its 50 lines, and no other ticket of its till.
void prepara_aparcado(db::Database& base)
{
    db::Transaction t(base);
    base.execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta] WHERE [Numero] Between 100001 And 199999"));
    base.execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE [Numero] Between 100001 And 199999"));
    base.execute(
        QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Caja, Mesa, Personas, Aplazado, flag) "
                       "VALUES (?, 1, 4, 6, -1, '0')"),
        { kAparcado });
    for (int i = 1; i <= kLineas; ++i)
        base.execute(
            QStringLiteral("INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, "
                           "Precio, Descuento, IVA) VALUES (?, ?, ?, ?, 2, 1.5, 0, 10)"),
            { kAparcado, i, QStringLiteral("A%1").arg(i), QStringLiteral("Artículo %1").arg(i) });
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    empresa.en_euros();
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
    db::Database& base = empresa.base();
    prepara_aparcado(base);

    // The lines dealt out one by one to parts 1 to 6.
    pos::DivisionTicket repartida;
    repartida.carga(kAparcado);
    repartida.pon_partes(kPartes);
    for (int i = 0; i < kLineas; ++i)
        repartida.mueve_a_parte(1 + i % kPartes);
    pos::ServiciosDivision servicios;
    servicios.cobrar = false;

    // The split as stored: the parked ticket and its five new tickets, with
    // the 50 lines among them and the parked one keeping part 1's alone.
    const auto comprueba_escrita = [&](const char* que, int r) {
        auto c = base.openCursor(
            QStringLiteral("SELECT COUNT(*) FROM [Cabecera Tickets de Venta] WHERE Numero Between ? And ?"),
            { kAparcado, kAparcado + kPartes - 1 });
        auto l = base.openCursor(
            QStringLiteral("SELECT COUNT(*) FROM [Lineas Tickets de Venta] WHERE Numero Between ? And ?"),
            { kAparcado, kAparcado + kPartes - 1 });
        auto p = base.openCursor(
            QStringLiteral("SELECT COUNT(*) FROM [Lineas Tickets de Venta] WHERE Numero = ?"), { kAparcado });
        if (c->value(0).toInt() != kPartes || l->value(0).toInt() != kLineas
            || p->value(0).toInt() != (kLineas + kPartes - 1) / kPartes)
            bench::falla("%s, round %d: the split was not stored", que, r);
    };

    double escritura = 1e9;
    for (int r = 0; r < kRondas; ++r) {
        prepara_aparcado(base);
        pos::DivisionTicket d = repartida;
        pos::FinDivision fin = pos::FinDivision::Fallido;
        const qsizetype cajas = bench::cajas_mostradas();
        escritura = std::min(
            escritura, bench::segundos([&] { fin = pos::termina_division(d, QStringLiteral("0"), servicios); }));
        bench::sin_cajas_desde(cajas, "split", r + 1);
        if (fin != pos::FinDivision::Hecho)
            bench::falla("split, round %d: the split was not finished", r + 1);
        comprueba_escrita("split", r + 1);
    }

    double automatica = 1e9;
    for (int r = 0; r < kRondas; ++r) {
        prepara_aparcado(base);
        pos::DivisionTicket d;
        d.carga(kAparcado);
        d.pon_partes(kPartes);
        automatica = std::min(automatica, bench::segundos([&] { d.division_automatica(); }));
        // The source ends empty, every part holding a share of each line.
        const bool origenVacio = std::all_of(
            d.origen.filas.begin(), d.origen.filas.end(), [](const pos::LineaDivision& l) { return l.vacia(); });
        if (!origenVacio || int(d.lineas_parte(kPartes).size()) != kLineas)
            bench::falla("automatic division, round %d: the lines were not shared", r + 1);
    }

    prepara_aparcado(base);
    sqlite3* raw = bench::abre_crudo(empresa.fichero());
    sqlite3_stmt* borra = nullptr;
    sqlite3_stmt* cab = nullptr;
    sqlite3_stmt* nueva = nullptr;
    sqlite3_stmt* lin = nullptr;
    sqlite3_prepare_v2(raw, "DELETE FROM \"Lineas Tickets de Venta\" WHERE Numero = ?", -1, &borra, nullptr);
    sqlite3_prepare_v2(raw, "UPDATE \"Cabecera Tickets de Venta\" SET Aplazado = -1, Personas = 1 WHERE Numero = ?", -1,
        &cab, nullptr);
    sqlite3_prepare_v2(raw,
        "INSERT INTO \"Cabecera Tickets de Venta\" (Numero, Personas, Fecha, Hora, Moneda, Cliente, "
        "Caja, Camarero, Mesa, Cuenta, \"Forma de Pago\", Entrega, Observaciones, Notas, \"Descuento PP\", Aplazado) "
        "VALUES (?, 1, 46000, 0.5, 2, 0, 1, 0, 4, 0, '', 0, '', '', 0, -1)",
        -1, &nueva, nullptr);
    sqlite3_prepare_v2(raw,
        "INSERT INTO \"Lineas Tickets de Venta\" (Numero, Linea, Articulo, Descripcion, Coste, "
        "Talla, Cantidad, Precio, Descuento, IVA, RE, Impreso2, CantidadImpresa2) "
        "VALUES (?, ?, ?, ?, 0, '', 2, 1.5, 0, 10, 0, 0, 0)",
        -1, &lin, nullptr);
    double cruda = 1e9;
    for (int r = 0; r < kRondas; ++r) {
        sqlite3_exec(raw, "DELETE FROM \"Cabecera Tickets de Venta\" WHERE Numero Between 100002 And 100006", nullptr,
            nullptr, nullptr);
        sqlite3_exec(raw, "DELETE FROM \"Lineas Tickets de Venta\" WHERE Numero Between 100002 And 100006", nullptr,
            nullptr, nullptr);
        cruda = std::min(cruda, bench::segundos([&] {
            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_bind_int(borra, 1, kAparcado);
            sqlite3_step(borra);
            sqlite3_reset(borra);
            sqlite3_bind_int(cab, 1, kAparcado);
            sqlite3_step(cab);
            sqlite3_reset(cab);
            for (int p = 2; p <= kPartes; ++p) {
                sqlite3_bind_int(nueva, 1, kAparcado + p - 1);
                sqlite3_step(nueva);
                sqlite3_reset(nueva);
            }
            for (int i = 0; i < kLineas; ++i) {
                const int p = 1 + i % kPartes;
                const QByteArray ref = QStringLiteral("A%1").arg(i + 1).toUtf8();
                const QByteArray desc = QStringLiteral("Artículo %1").arg(i + 1).toUtf8();
                sqlite3_bind_int(lin, 1, p == 1 ? kAparcado : kAparcado + p - 1);
                sqlite3_bind_int(lin, 2, 1 + i / kPartes);
                sqlite3_bind_text(lin, 3, ref.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(lin, 4, desc.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(lin);
                sqlite3_reset(lin);
            }
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        }));
        comprueba_escrita("raw split", r + 1);
    }
    for (sqlite3_stmt* st : { borra, cab, nueva, lin })
        sqlite3_finalize(st);
    sqlite3_close(raw);

    informa("split of a 50-line ticket into 6 parts", escritura, cruda, 2);
    std::printf("%-44s ours %9.4f ms\n", "automatic division of 50 lines into 6 parts", automatica * 1e3);
    return bench::resultado();
}
