// One kitchen order as the ticket screen sends it: a 50-line ticket through
// a receipt format to a network printer on loopback (control codes raw, the
// lines through the printer object, drawn into a PDF), pauses at 0, the
// kitchen marks written, on a company of 10,000 articles (the aim: under 50 ms); and
// the question that comes before it, whether the kitchen has anything
// pending (the aim: under 1 ms).
// Each round must reach the kitchen printer and leave the lines marked sent;
// one that does not fails the benchmark.

#include "bench/generador_empresa.h"
#include "bench/impresoravacia.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "platform/context.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "printing/cocina.h"
#include "printing/lineasticket.h"
#include "printing/ticketformato.h"

#include <QDate>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const vq::bench::TamanoEmpresa tamano = vq::bench::tamano_articulos();
    const vq::bench::EmpresaGenerada empresa(tamano,
        QString::asprintf("%d articulos, %d familias", tamano.articulos, tamano.familias),
        vq::bench::Apertura::Escritura);
    auto& e = vq::estado();
    auto& bd = *e.BaseDatosEmpresa;

    vq::bench::ImpresoraVacia cocina;
    vq::instala_impresoras(std::make_unique<vq::ImpresorasFijas>(QList<vq::ImpresoraInstalada> {
        { QStringLiteral("Cocina"), QStringLiteral("socket://127.0.0.1:%1").arg(cocina.puerto) } }));
    for (const auto& [clave, valor] :
        std::vector<std::pair<const char*, const char*>> { { "ConexionTicket2", "[Windows]. Cocina" },
            { "UsarCodigosControlTicket2", "Si" }, { "SoloArticulosNuevos", "Si" }, { "RetardoPuertoImpresion", "0" },
            { "Ticket2InicioDatos", "27,64" }, { "Ticket2CortePapel", "29,86,0" } })
        vq::settings().save(QStringLiteral("OpcionesTPV"), QString::fromUtf8(clave), QString::fromUtf8(valor));
    vq::impresion::instala_pausa_impresion([](int32_t) {});
    // The lines the job sends through the printer object are drawn into a PDF.
    vq::instala_objeto_impresora(
        std::make_unique<vq::ObjetoImpresoraQt>(empresa.temporal(QStringLiteral("cocina.pdf"))));

    // The kitchen format: a header, quantity and long description per line, a footer.
    bd.execute(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] (Codigo, Descripcion, Fichero, Ticket, "
                              "[Longitud Descripcion]) VALUES (?, ?, ?, ?, ?)"),
        vq::db::Params { 900, QStringLiteral("Cocina"), QStringLiteral("Tickets de Venta"), true, 30 });
    int linea_item = 0;
    auto item = [&](const char* ubicacion, const char* campo, const char* texto, double v, double h, const char* al) {
        bd.execute(QStringLiteral("INSERT INTO [Campos Impresion Documentos] (Codigo, Ubicacion, Linea, Campo, Texto, "
                                  "Vertical, Horizontal, Alineacion, Fuente, [Tamaño], Color) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            vq::db::Params { 900, QString::fromUtf8(ubicacion), ++linea_item, QString::fromUtf8(campo),
                QString::fromUtf8(texto), v, h, QString::fromUtf8(al), QStringLiteral("Courier New"), 8,
                QStringLiteral("Negro") });
    };
    item("Cabecera", "Texto Fijo", "COCINA", 1, 1, "Izquierda");
    item("Cabecera", "Mesa", "", 2, 1, "Izquierda");
    item("Detalle", "Cantidad", "", 0, 5, "Derecha");
    item("Detalle", "Descripcion Larga", "", 0, 6, "Izquierda");
    item("Pie", "Texto Fijo", "----", 2, 1, "Izquierda");

    // A ticket of 50 kitchen articles.
    QStringList refs;
    for (auto c = bd.openCursor(QStringLiteral("SELECT Referencia FROM Articulos ORDER BY Referencia"));
         !c->eof() && refs.size() < 50; c->moveNext())
        refs << c->text(0);
    auto max = bd.openRecordset(
        QStringLiteral("SELECT MAX(Numero) AS N FROM [Cabecera Tickets de Venta]"), vq::db::RecordsetType::Snapshot);
    const int32_t numero = max->value(0).toInt() + 1;
    max.reset();
    bd.beginTrans();
    bd.execute(
        QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Fecha, Moneda, Mesa) VALUES (?, ?, 2, 7)"),
        vq::db::Params { numero, QDate(2026, 12, 17) });
    for (int i = 0; i < refs.size(); ++i) {
        bd.execute(
            QStringLiteral("UPDATE Articulos SET impresora = 1 WHERE Referencia = ?"), vq::db::Params { refs[i] });
        bd.execute(
            QStringLiteral("INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo, Descripcion, "
                           "Cantidad, Precio, IVA, CantidadImpresa2, Impreso2) VALUES (?, ?, ?, ?, ?, 2.5, 10, 0, ?)"),
            vq::db::Params { numero, i + 1, refs[i], refs[i], 1 + i % 3, false });
    }
    bd.commitTrans();

    auto pendiente = [&] { return vq::impresion::hay_lineas_sin_imprimir(numero, 1, false); };
    const double pregunta = vq::bench::mejor_ms(
        [&] {
            if (!pendiente())
                vq::bench::falla("the ticket's kitchen lines were not found pending");
        },
        50);

    double mejor = 1e300;
    bool impreso = true;
    long long enviados = cocina.recibidos;
    for (int vez = 0; vez < 10; ++vez) {
        bd.execute(
            QStringLiteral("UPDATE [Lineas Tickets de Venta] SET Impreso2 = ?, CantidadImpresa2 = 0 WHERE Numero = ?"),
            vq::db::Params { false, numero });
        const double ms = vq::bench::mejor_ms(
            [&] {
                impreso = vq::impresion::imprime_ticket_formato(
                              900, numero, false, true, false, false, false, 2, true, false)
                    && impreso;
            },
            1);
        mejor = std::min(mejor, ms);
        // Every round sends the order to the kitchen and marks its lines.
        if (!impreso || pendiente() || !cocina.espera_bytes(enviados + 1))
            vq::bench::falla("round %d: the order was not sent and marked", vez + 1);
        enviados = cocina.recibidos;
    }
    const bool marcado = !pendiente();
    std::printf("Comanda de %lld lineas a la cocina: %.3f ms (objetivo < 50 ms)%s%s\n",
        static_cast<long long>(refs.size()), mejor, impreso ? "" : " [NO IMPRESA]", marcado ? "" : " [SIN MARCAS]");
    std::printf("Pendientes de cocina: %.3f ms (objetivo < 1 ms)\n", pregunta);
    vq::bench::objetivo_bajo("Comanda a la cocina (ms)", mejor, 50);
    vq::bench::objetivo_bajo("Pendientes de cocina (ms)", pregunta, 1);
    e.BaseDatosEmpresa.reset();
    return vq::bench::resultado(impreso && marcado);
}
