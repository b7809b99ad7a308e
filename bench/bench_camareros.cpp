// The waiters, dining-rooms and terminals files on 1,000 rows each: opening
// each window (its table, the whole list read, the last record shown), the
// best of 5 openings. Aim: each under 200 ms.

#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "masterfiles/frmcamareros.h"
#include "masterfiles/frmsalones.h"
#include "masterfiles/frmterminales.h"
#include "platform/db/database.h"

#include <QApplication>
#include <cstdio>
#include <memory>

using namespace vq;

namespace {

constexpr int kFilas = 1000;

// Leaves the table with exactly kFilas rows, keys 1 to 1000, which is the count abre checks later.
// The row with key 7 of Salones is named "Salones 7 de la casa".
void llena(db::Database& base, const QString& tabla, const QString& clave, const QString& nombre)
{
    // One transaction around the delete and all the inserts spares a commit for each row.
    db::Transaction t(base);
    base.execute(QStringLiteral("DELETE FROM [%1]").arg(tabla));
    auto rs = base.openRecordset(tabla, db::RecordsetType::Table);
    for (int i = 1; i <= kFilas; ++i) {
        rs->addNew();
        rs->setValue(clave, i);
        rs->setValue(nombre, QStringLiteral("%1 %2 de la casa").arg(tabla).arg(i));
        rs->update();
    }
    t.commit();
}

// Each round builds a new window and destroys it inside the timed function, so closing is part of
// the figure. F must offer logica() with cargada() and filas(); a window not loaded, or with
// another number of rows, is reported as a failure.
template <class F> double abre()
{
    return bench::mejor_ms([] {
        auto f = std::make_unique<F>();
        if (!f->logica().cargada() || f->logica().filas().size() != kFilas)
            vq::bench::falla("apertura: %d filas", int(f->logica().filas().size()));
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is built, so this has to come first for the
    // run to need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    db::Database& base = *estado().BaseDatosEmpresa;
    llena(base, QStringLiteral("Camareros"), QStringLiteral("Codigo"), QStringLiteral("Nombre"));
    llena(base, QStringLiteral("Salones"), QStringLiteral("Codigo"), QStringLiteral("Nombre"));
    llena(base, QStringLiteral("Terminales"), QStringLiteral("idTerminales"), QStringLiteral("Descripcion"));

    const double camareros = abre<maestros::frmCamareros>();
    const double salones = abre<maestros::frmSalones>();
    const double terminales = abre<maestros::frmTerminales>();
    std::printf("frmCamareros on %d rows:  %8.2f ms (aim < 200)\n", kFilas, camareros);
    std::printf("frmSalones on %d rows:    %8.2f ms (aim < 200)\n", kFilas, salones);
    std::printf("frmTerminales on %d rows: %8.2f ms (aim < 200)\n", kFilas, terminales);
    // The exit code is 0 only when all three are strictly under 200 ms; one slow window is enough
    // for 1.
    return camareros < 200 && salones < 200 && terminales < 200 ? 0 : 1;
}
