// The Facturae file of one sales invoice of 1,000 lines, two rates and a
// prompt-payment discount, public with four centres: building the document
// and saving it, against one calcula_documento of the same invoice. Prints
// both times and their ratio; the aim is under 100 ms for the file.
// Argument: lines (default 1000).
// Each round saves the file anew (the last one removed first, outside the time
// taken); a round that saved nothing fails the benchmark.

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "documents/documentos.h"
#include "integrations/facturae.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lineas = argc > 1 ? std::atoi(argv[1]) : 1000;
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = 100;
    tamano.facturas = 1;
    tamano.lineas_por_factura = lineas;
    const vq::bench::EmpresaGenerada empresa(
        tamano, QString::asprintf("una factura de %d lineas", lineas), vq::bench::Apertura::Ninguna);
    {
        sqlite3* db = nullptr;
        char* error = nullptr;
        sqlite3_open(empresa.ruta().toUtf8().constData(), &db);
        sqlite3_exec(db,
            "UPDATE \"Lineas Facturas de Venta\" SET IVA = CASE WHEN Linea % 2 = 0 THEN 10 ELSE 21 END, "
            "Descuento = CASE WHEN Linea % 3 = 0 THEN 5 ELSE 0 END, Descripcion = 'Articulo ' || Linea;"
            "UPDATE \"Cabecera Facturas de Venta\" SET \"Descuento PP\" = 2, EntidadPublica = '1', "
            "OficinaContable = 'L01', OrganoGestor = 'L02', UnidadTramitadora = 'L03', Organoproponente = 'L07';"
            "INSERT INTO ORGANISMOS VALUES ('L01','Oficina','Plaza 1','44001','Teruel','Teruel','ESP'),"
            "('L02','Gestor','Plaza 1','44001','Teruel','Teruel','ESP'),"
            "('L03','Unidad','Plaza 1','44001','Teruel','Teruel','ESP'),"
            "('L07','Proponente','Plaza 1','44001','Teruel','Teruel','ESP');"
            // What the format needs of the company and the customer.
            "UPDATE \"Datos Empresa\" SET NIF = 'B12345674', \"Razon Social\" = 'Empresa Generada SL', "
            "Domicilio = 'Calle Mayor 1', \"Codigo Postal\" = 28001, Poblacion = 'Madrid', Provincia = 'Madrid';"
            "UPDATE Clientes SET NIF = 'B28123453';"
            "UPDATE \"Cabecera Facturas de Venta\" SET \"Codigo Postal\" = 44001;",
            nullptr, nullptr, &error);
        if (error) {
            std::printf("fallo al preparar la factura: %s\n", error);
            sqlite3_free(error);
            return 2;
        }
        sqlite3_close(db);
    }
    empresa.abre(false);
    int32_t numero = 0;
    {
        auto c = vq::estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]"));
        if (c->eof())
            return 2;
        numero = c->value(0).toInt();
    }
    const double calculo
        = vq::bench::mejor_ms([&] { vq::documentos::calcula_documento(numero, QStringLiteral("Facturas de Venta")); });
    int filas = 0;
    {
        auto c = vq::estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = ?"), { numero });
        filas = c->value(0).toInt();
    }
    QByteArray xml;
    const double documento = vq::bench::mejor_ms([&] { xml = vq::integraciones::documento_facturae(numero); });
    // Every round saves the file anew: the last one is removed before it,
    // outside the time taken.
    vq::integraciones::ResultadoFacturae r;
    double fichero = 1e300;
    for (int i = 0; i < 5; ++i) {
        if (!r.ruta.isEmpty())
            QFile::remove(r.ruta);
        fichero = std::min(
            fichero, vq::bench::mejor_ms([&] { r = vq::integraciones::genera_factura_facturae(numero); }, 1));
        if (!r.guardado || QFileInfo(r.ruta).size() < xml.size() / 2)
            vq::bench::falla("round %d: the Facturae file was not saved: %s", i + 1, qPrintable(r.error));
    }
    if (xml.isEmpty() || filas == 0)
        vq::bench::falla("invoice %d: no document", numero);
    std::printf("factura %d de %d lineas (%lld bytes): calcula_documento %.1f ms, documento en memoria %.1f ms, "
                "fichero Facturae guardado %.1f ms (objetivo < 100 ms), ratio fichero/calculo %.2f\n",
        numero, filas, static_cast<long long>(xml.size()), calculo, documento, fichero, fichero / calculo);
    vq::bench::objetivo_bajo("fichero Facturae guardado (ms)", fichero, 100);
    return vq::bench::resultado();
}
