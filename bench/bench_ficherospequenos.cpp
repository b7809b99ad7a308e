// The small record files on a busy company: opening the expenses window on
// 50,000 entries with its list (aim: under 300 ms), and the customers list of
// a payment method held by 10,000 customers against the same rows read with
// raw SQLite (aim: at most 2 times).
// Arguments: entries and customers (default 50000 10000).

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "masterfiles/formaspago.h"
#include "masterfiles/frmingresosgastos.h"
#include "masterfiles/ingresosgastos.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/scriptedwindowservices.h"

#include <QApplication>
#include <cstdio>
#include <memory>

using namespace vq;

int main(int argc, char** argv)
{
    // A platform already set in the environment is kept, so the window can also be timed on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::TamanoEmpresa tamano;
    tamano.tickets = 100;
    tamano.lineas_por_ticket = 2;
    // atoi gives 0 for text that is not a number. A run without entries then ends in the failure
    // for an empty list below.
    tamano.movimientos = argc > 1 ? std::atoi(argv[1]) : 50000;
    tamano.clientes = argc > 2 ? std::atoi(argv[2]) : 10000;

    const bench::EmpresaGenerada empresa(tamano,
        QString::asprintf("%d gastos, %d clientes", tamano.movimientos, tamano.clientes), bench::Apertura::Escritura);
    auto& e = estado();
    e.UsuarioActual = QStringLiteral("Supervisor");
    // Method 1 is removed before it is inserted, so the insert cannot meet an existing row with
    // that code. All customers are then moved to it, which makes its list as long as the customers
    // table.
    e.BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Formas de Pago] WHERE Codigo = 1"));
    e.BaseDatosEmpresa->execute(
        QStringLiteral("INSERT INTO [Formas de Pago] (Codigo, [Numero Pagos], Nombre) VALUES (1, 0, 'Contado')"));
    e.BaseDatosEmpresa->execute(QStringLiteral("UPDATE Clientes SET [Forma de Pago] = 1"));

    // Opening the window: the record form built, its list filled and shown.
    int filas = 0;
    // The window is local to the measured function, so its destruction is timed along with its
    // building and filling.
    const double ms_ventana = bench::mejor_ms([&] {
        maestros::frmIngresosGastos w;
        w.setNombreDocumento(QStringLiteral("Gastos"));
        // The row count outlives the measurement: the form without a window must reach the same
        // number, and the report prints it.
        filas = int(w.ficha()->logica().filas().size());
        if (filas == 0)
            bench::falla("the window opened with an empty list");
    });
    // The same list loaded without a window shows how much of the opening time belongs to the
    // form's logic. VQ_VECES sets the number of rounds; when it is unset, zero, negative or not a
    // number, 5 are run.
    const double ms_logica = bench::mejor_ms(
        [&] {
            maestros::LogicaIngresosGastos l(QStringLiteral("Gastos"));
            l.carga();
            if (int(l.filas().size()) != filas)
                bench::falla("the form's list holds %d rows of %d", int(l.filas().size()), filas);
        },
        qEnvironmentVariableIntValue("VQ_VECES") > 0 ? qEnvironmentVariableIntValue("VQ_VECES") : 5);
    sqlite3* db = bench::abre_crudo(empresa.ruta());
    const double ms_lista_cruda = bench::mejor_ms([&] {
        bench::filas_crudas(
            db, "SELECT \"Numero Gasto\", Fecha, Importe, Moneda FROM Gastos ORDER BY \"Numero Gasto\"");
    });
    // The check against the aim runs as an argument of this printf, and its result chooses between
    // "si" and "NO". Removing the print would remove the check too.
    std::printf("%-40s %10.2f ms (lista cruda %.2f ms, %d filas; objetivo < 300 ms: %s)\n", "abrir frmIngresosGastos",
        ms_ventana, ms_lista_cruda, filas,
        bench::objetivo_bajo("abrir frmIngresosGastos (ms)", ms_ventana, 300) ? "si" : "NO");
    std::printf("%-40s %10.2f ms   ratio frente a la lista cruda %.2f\n", "  de ello la ficha sin ventana", ms_logica,
        ms_logica / ms_lista_cruda);

    // The customers of one payment method.
    maestros::LogicaFormasPago formas;
    formas.carga();
    // carga_usos is given no code, so the form must stand on the wanted method first. The raw
    // query names method 1, and the two sides read the same customers only while 1 is the first
    // record.
    formas.mueve_primer_registro();
    int usos = 0;
    const double ms_usos = bench::mejor_ms([&] {
        formas.carga_usos(true);
        usos = int(formas.usos(true).size());
        if (usos == 0)
            bench::falla("the payment method's customers were not found");
    });
    const double ms_crudo = bench::mejor_ms([&] {
        // Each row's six values read as text, as a raw list would show them.
        sqlite3_stmt* st = nullptr;
        // The loop below reads columns 0 to 5, so a column added here or taken out has to be
        // matched there.
        sqlite3_prepare_v2(db,
            "SELECT Codigo, \"Razon Social\", Domicilio, \"Telefono 1\", \"Codigo Postal\", Poblacion FROM Clientes "
            "WHERE \"Forma de Pago\" = 1 ORDER BY Codigo",
            -1, &st, nullptr);
        // Adding up the lengths puts the converted texts to use, and a total of 0 reveals a query
        // that found nothing. NULL columns come back as null pointers and are skipped.
        size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 6; ++c)
                if (const unsigned char* t = sqlite3_column_text(st, c))
                    bytes += QString::fromUtf8(reinterpret_cast<const char*>(t)).size();
        sqlite3_finalize(st);
        if (bytes == 0)
            std::printf("(sin filas)\n");
    });
    std::printf("%-40s %10.2f ms   raw %10.2f ms   ratio %.2f (%d clientes; objetivo <= 2: %s)\n",
        "clientes de una forma de pago", ms_usos, ms_crudo, ms_usos / ms_crudo, usos,
        bench::objetivo_maximo("clientes de una forma de pago (ratio)", ms_usos / ms_crudo, 2) ? "si" : "NO");
    sqlite3_close(db);
    // The company database is released here, before empresa, a local of main, is destroyed on
    // return.
    e.BaseDatosEmpresa.reset();
    return bench::resultado();
}
