// The customers file on 10,000 customers: opening frmClientes (its table,
// the whole list read, the last customer shown), the best of 5 openings, aim
// under 300 ms; and a save of a changed customer against the raw UPDATE of
// the same row, aim at most twice as long.

#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "masterfiles/frmterceros.h"
#include "masterfiles/terceros.h"
#include "platform/db/database.h"

#include <QApplication>
#include <cstdio>
#include <memory>

using namespace vq;
using maestros::LogicaTerceros;

namespace {

constexpr int kFilas = 10000;

void llena(db::Database& base)
{
    db::Transaction t(base);
    base.execute(QStringLiteral("DELETE FROM [Clientes]"));
    auto rs = base.openRecordset(QStringLiteral("Clientes"), db::RecordsetType::Table);
    for (int i = 1; i <= kFilas; ++i) {
        rs->addNew();
        rs->setValue(QStringLiteral("Codigo"), i);
        rs->setValue(QStringLiteral("Razon Social"), QStringLiteral("Cliente %1 de la casa").arg(i));
        rs->setValue(QStringLiteral("NIF"), QStringLiteral("B%1").arg(i));
        rs->setValue(QStringLiteral("Domicilio"), QStringLiteral("Calle Mayor %1").arg(i));
        rs->update();
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    db::Database& base = *estado().BaseDatosEmpresa;
    llena(base);

    const double apertura = bench::mejor_ms([] {
        auto f = std::make_unique<maestros::frmClientes>();
        if (!f->logica().cargada() || f->logica().filas().size() != kFilas)
            vq::bench::falla("apertura: %d filas", int(f->logica().filas().size()));
    });

    LogicaTerceros l(true);
    l.carga();
    int n = 0;
    const double guardar = bench::mejor_ms([&] {
        l.cambia_texto(LogicaTerceros::Titular, QStringLiteral("Titular %1").arg(++n));
        if (!l.guarda_registro())
            vq::bench::falla("guardar: no guardado");
    });
    const double crudo = bench::mejor_ms([&] {
        base.execute(QStringLiteral("UPDATE [Clientes] SET [Titular] = ? WHERE [Codigo] = ?"),
            { QStringLiteral("Titular %1").arg(++n), kFilas });
    });
    std::printf("frmClientes on %d rows: %8.2f ms (aim < 300)\n", kFilas, apertura);
    bench::informa("save of a customer", guardar / 1e3, crudo / 1e3);
    return apertura < 300 && guardar <= 2 * crudo ? 0 : 1;
}
