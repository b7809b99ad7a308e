// Opening the payment window on a company with 30 payment methods shown at
// the point of sale and 20 ticket print formats: the window built, shown
// (its set-up reads both tables) and closed, against the raw SQLite reads of
// the same rows. Aim: under 100 ms. Arguments: payment methods and formats
// (default 30 20).

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "pos/cobro/frmterminarticketso.h"

#include <QApplication>
#include <cstdio>

// Fills a generated company with the requested payment methods and ticket formats, then times a
// full open and cancel of the payment window against raw reads of the same two tables. The rows
// are written and committed through a separate connection before the company is opened for the
// window. Only the window's own time is held to a target, and the exit code comes from the
// benchmark helpers.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the default must be set
    // before that; a value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int formas = argc > 1 ? std::atoi(argv[1]) : 30;
    const int formatos = argc > 2 ? std::atoi(argv[2]) : 20;
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = 2000;

    const vq::bench::EmpresaGenerada empresa(tamano,
        QString::asprintf("%d formas de pago, %d formatos de ticket", formas, formatos), vq::bench::Apertura::Ninguna);
    const QString& ruta = empresa.ruta();
    {
        // This block ends the transaction and releases this handle before the company is opened
        // below; the transaction is declared after the handle, so it is destroyed first.
        auto db = vq::db::Database::open(ruta);
        vq::db::Transaction t(*db);
        db->execute(QStringLiteral("DELETE FROM [Formas de Pago]"));
        for (int i = 1; i <= formas; ++i)
            db->execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Mostrar en TPV], "
                                       "[Numero Pagos]) VALUES (?, ?, ?, 0)"),
                { i, QStringLiteral("Forma %1").arg(i), true });
        // Only the ticket formats are cleared, so formats of other documents stay; the new codes
        // start at 1001, and 20 formats end at 1020.
        db->execute(QStringLiteral("DELETE FROM [Formatos Impresion Documentos] WHERE [Fichero] = ?"),
            { QStringLiteral("Tickets de Venta") });
        for (int i = 1; i <= formatos; ++i)
            db->execute(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] ([Codigo], [Descripcion], "
                                       "[Fichero]) VALUES (?, ?, ?)"),
                { 1000 + i, QStringLiteral("Ticket %1").arg(i), QStringLiteral("Tickets de Venta") });
        t.commit();
    }
    empresa.abre();

    sqlite3* crudo = vq::bench::abre_crudo(ruta);
    int filas = 0;
    const double apertura = vq::bench::mejor_ms(
        [&] {
            // A new window each round makes its set-up reads part of every timing, along with the
            // cancel and the destruction.
            vq::pos::frmTerminarTicketso f;
            f.setTotalTicket(QStringLiteral("12,5"));
            f.show();
            filas = int(f.cobro().filas().size());
            // Every round shows the payment methods.
            if (filas < formas)
                vq::bench::falla("the payment window shows %d rows of %d methods", filas, formas);
            f.cobro().btnCancelar_Click();
        },
        7);
    const double apertura_cruda = vq::bench::mejor_ms(
        [&] {
            // The raw side filters on -1, while the rows were inserted with a bound true.
            vq::bench::filas_crudas(
                crudo, "SELECT Codigo, Nombre FROM \"Formas de Pago\" WHERE \"Mostrar en TPV\" = -1 ORDER BY Codigo");
            vq::bench::filas_crudas(crudo,
                "SELECT Codigo, Descripcion FROM \"Formatos Impresion Documentos\" WHERE Fichero = 'Tickets de "
                "Venta' ORDER BY Codigo");
        },
        7);
    // The ratio is printed for information only; the target below applies to the milliseconds.
    std::printf("%-34s %10.2f ms  raw %8.2f ms  ratio %6.2f  (objetivo < 100 ms; %d filas de pago)\n",
        "apertura de la ventana de cobro", apertura, apertura_cruda, apertura / apertura_cruda, filas);
    vq::bench::objetivo_bajo("apertura de la ventana de cobro (ms)", apertura, 100);
    sqlite3_close(crudo);
    return vq::bench::resultado();
}
