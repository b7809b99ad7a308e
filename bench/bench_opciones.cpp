// The general options window on a company of 100 terminals and 50 users:
// opening it (aim: under 300 ms) and saving all its pages (aim: under 50 ms),
// against a raw read of the same rows and a raw write of as many settings.
// Then, with 200 print formats of receipts, loading every page again (the
// printers page's aim: under 50 ms), and a settings profile of 400 keys
// saved and loaded (aim: under 100 ms).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "options/dispositivos.h"
#include "options/frmopcionesgenerales.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <sqlite3.h>

using namespace vq;
using vq::bench::mejor_ms;

namespace {

// Steps through the whole result without reading a column, so the time is SQLite's own work. Each
// call opens and closes its own read-only connection, and that cost is part of the baseline.
int filas_crudas(const QString& ruta, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is being
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::TamanoEmpresa tamano;
    tamano.tickets = 200;
    tamano.facturas = 50;
    tamano.movimientos = 50;

    // Declared ahead of the settings store and the windows, so it is destroyed after them and the
    // folder outlives its users.
    QTemporaryDir dir;
    SettingsStore ajustes(dir.filePath(QStringLiteral("venquor.ini")));
    setSettings(&ajustes);
    const QString carpeta = dir.filePath(QStringLiteral("programa"));
    const QString ruta = bench::genera_empresa(carpeta, tamano);
    bench::abre_empresa_generada(carpeta, ruta, false);
    auto& e = estado();
    e.UsuarioActual = QStringLiteral("Supervisor");
    {
        db::Transaction t(*e.BaseDatosEmpresa);
        // Clearing the table first leaves exactly 100 terminals and keeps ids 1 to 100 from
        // meeting rows of the generated company.
        e.BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM Terminales"));
        auto rs = e.BaseDatosEmpresa->openRecordset(QStringLiteral("Terminales"), db::RecordsetType::Table);
        for (int i = 1; i <= 100; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("idTerminales"), i);
            rs->setValue(QStringLiteral("Descripcion"), QStringLiteral("Terminal %1").arg(i));
            rs->update();
        }
        t.commit();
    }
    const QString usuarios = QDir(carpeta).filePath(QStringLiteral("USUARIOS.MDB"));
    {
        auto base = db::Database::open(usuarios);
        db::Transaction t(*base);
        auto rs = base->openRecordset(QStringLiteral("Usuarios"), db::RecordsetType::Table);
        // Adds 49 users, U1 to U49; the total reaches 50 only with one already in the file.
        for (int i = 1; i < 50; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("Usuario"), QStringLiteral("U%1").arg(i));
            rs->setValue(QStringLiteral("Nombre"), QStringLiteral("Usuario %1").arg(i));
            rs->update();
        }
        t.commit();
    }

    const double crudo_lectura = mejor_ms([&] {
        filas_crudas(ruta, "SELECT * FROM Terminales");
        filas_crudas(ruta, "SELECT * FROM [Datos Empresa]");
        filas_crudas(usuarios, "SELECT Nombre FROM Usuarios");
    });
    // Each round builds and destroys a whole window. It is never shown, and processEvents() brings
    // any work the constructor queued into the measured time.
    const double apertura = mejor_ms([] {
        opciones::frmOpcionesGenerales v;
        QApplication::processEvents();
    });
    std::printf("%-36s %8.2f ms   raw %6.2f ms   ratio %.1f   (aim: under 300 ms)\n",
        "abrir con 100 terminales y 50 usuarios", apertura, crudo_lectura, apertura / crudo_lectura);
    vq::bench::objetivo_bajo("abrir con 100 terminales y 50 usuarios (ms)", apertura, 300);

    opciones::frmOpcionesGenerales v;
    // This window lives on the stack. If closing it also deleted it, the end of main would destroy
    // it a second time.
    v.setAttribute(Qt::WA_DeleteOnClose, false);
    const double guardado = mejor_ms([&] { v.guarda_todas_opciones(); });
    // Every round sets the same 90 keys, so the file does not grow from one round to the next, and
    // sync() puts the disk write inside the round.
    const double crudo_escritura = mejor_ms([&] {
        QSettings s(dir.filePath(QStringLiteral("crudo.ini")), QSettings::IniFormat);
        for (int i = 0; i < 90; ++i)
            s.setValue(QStringLiteral("Opciones/clave%1").arg(i), QStringLiteral("Si"));
        s.sync();
    });
    std::printf("%-36s %8.2f ms   raw %6.2f ms   ratio %.1f   (aim: under 50 ms)\n", "guardar todas las opciones",
        guardado, crudo_escritura, guardado / crudo_escritura);
    vq::bench::objetivo_bajo("guardar todas las opciones (ms)", guardado, 50);

    {
        // The formats, codes 1000 to 1199, are added only now so that the opening and saving
        // measured above do not carry them. Their shared Fichero value is what the raw query below
        // filters on.
        db::Transaction t(*e.BaseDatosEmpresa);
        auto rs = e.BaseDatosEmpresa->openRecordset(QStringLiteral("Formatos Impresion Documentos"), db::RecordsetType::Table);
        for (int i = 0; i < 200; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("Codigo"), 1000 + i);
            rs->setValue(QStringLiteral("Descripcion"), QStringLiteral("Formato de ticket %1").arg(i));
            rs->setValue(QStringLiteral("Fichero"), QStringLiteral("Tickets de Venta"));
            rs->update();
        }
        t.commit();
    }
    const double crudo_formatos = mejor_ms([&] {
        filas_crudas(ruta, "SELECT Codigo, Descripcion FROM [Formatos Impresion Documentos] WHERE Fichero = 'Tickets de Venta' ORDER BY Codigo");
    });
    // Reuses the window built above, so the time covers loading the pages but not constructing
    // them.
    const double recarga = mejor_ms([&] { v.carga_todas_opciones(); });
    std::printf("%-36s %8.2f ms   raw %6.2f ms   ratio %.1f   (aim: printers page under 50 ms)\n",
        "recargar todo con 200 formatos", recarga, crudo_formatos, recarga / crudo_formatos);
    // The limit meant for the printers page is applied to the reload of all pages, which makes it
    // the stricter test.
    vq::bench::objetivo_bajo("recargar todo con 200 formatos (ms)", recarga, 50);

    // The remainder spreads the keys over seven sections: key 10 goes to Seccion3 as Clave10.
    // Seccion0 gets 58 keys and the other six 57 each.
    for (int i = 0; i < 400; ++i)
        ajustes.save(QStringLiteral("Seccion%1").arg(i % 7), QStringLiteral("Clave%1").arg(i), QStringLiteral("Valor %1").arg(i));
    const QString perfil = dir.filePath(QStringLiteral("perfil.reg"));
    const double perfil_ms = mejor_ms([&] {
        QString motivo;
        // The load reads back the file the same round has just saved. If the save fails the load
        // is skipped, and the message then ends with an empty reason because only the load
        // receives motivo.
        if (!opciones::guarda_perfil(perfil) || !opciones::carga_perfil(perfil, &motivo))
            vq::bench::falla("the profile was not saved and loaded: %s", qPrintable(motivo));
    });
    // The baseline only writes, so the ratio sets a save plus a load against a single raw write.
    const double crudo_perfil = mejor_ms([&] {
        QSettings s(dir.filePath(QStringLiteral("crudo_perfil.ini")), QSettings::IniFormat);
        for (int i = 0; i < 400; ++i)
            s.setValue(QStringLiteral("S%1/clave%2").arg(i % 7).arg(i), QStringLiteral("Valor"));
        s.sync();
    });
    std::printf("%-36s %8.2f ms   raw %6.2f ms   ratio %.1f   (aim: under 100 ms)\n", "perfil de 400 claves: guardar y cargar",
        perfil_ms, crudo_perfil, perfil_ms / crudo_perfil);
    vq::bench::objetivo_bajo("perfil de 400 claves (ms)", perfil_ms, 100);
    // The global state outlives main's locals, so its database is released here, before the
    // temporary folder holding the file is removed.
    e.BaseDatosEmpresa.reset();
    // The registered pointer refers to a local of main and is cleared before that object is
    // destroyed.
    setSettings(nullptr);
    return vq::bench::resultado();
}
