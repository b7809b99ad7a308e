// The ContaPlus export of 1,000 sales invoices of two rates, against
// computing those invoices' totals twice each (what an export that asks for
// the total and the base of each invoice cannot go below). Prints the time
// of each side and the ratio export/totals (the aim: 1.5 or less), their
// rounds in turns.
// Argument: invoices (default 1000).

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "documents/documentos.h"
#include "integrations/enlacecontaplus.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <shapefil.h>
#include <sqlite3.h>

namespace {

void plantilla(const QString& carpeta, const char* base, const std::vector<std::tuple<const char*, char, int, int>>& campos)
{
    DBFHandle h = DBFCreate(QFile::encodeName(QDir(carpeta).filePath(QString::fromLatin1(base))).constData());
    for (const auto& [nombre, tipo, ancho, decimales] : campos)
        DBFAddNativeFieldType(h, nombre, tipo, ancho, decimales);
    DBFClose(h);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = 100;
    tamano.facturas = argc > 1 ? std::atoi(argv[1]) : 1000;
    tamano.lineas_por_factura = 4;
    const vq::bench::EmpresaGenerada empresa(
        tamano, QString::asprintf("%d facturas de venta", tamano.facturas), vq::bench::Apertura::Ninguna);
    const QString& carpeta = empresa.carpeta();
    {
        // Two rates on every invoice, each with its tax type.
        sqlite3* db = nullptr;
        sqlite3_open(empresa.ruta().toUtf8().constData(), &db);
        if (sqlite3_exec(db,
            "UPDATE \"Lineas Facturas de Venta\" SET IVA = CASE WHEN Linea % 2 = 0 THEN 10 ELSE 21 END, RE = 0;"
            "DELETE FROM \"Tipos de Impuestos\";"
            "INSERT INTO \"Tipos de Impuestos\" (Codigo, IVA, Recargo) VALUES (1, 21, 5.2), (2, 10, 1.4);",
            nullptr, nullptr, nullptr) != SQLITE_OK)
            vq::bench::falla("%s", sqlite3_errmsg(db));
        sqlite3_close(db);
    }
    empresa.abre(false);
    plantilla(carpeta, "XDIARIO",
        { { "ASIEN", 'N', 6, 0 }, { "FECHA", 'D', 8, 0 }, { "SUBCTA", 'C', 12, 0 }, { "CONTRA", 'C', 12, 0 },
            { "PTADEBE", 'N', 16, 2 }, { "CONCEPTO", 'C', 25, 0 }, { "PTAHABER", 'N', 16, 2 }, { "FACTURA", 'N', 8, 0 },
            { "BASEIMPO", 'N', 16, 2 }, { "IVA", 'N', 5, 2 }, { "RECEQUIV", 'N', 5, 2 }, { "DOCUMENTO", 'C', 10, 0 },
            { "MONEDAUSO", 'C', 1, 0 }, { "EURODEBE", 'N', 16, 2 }, { "EUROHABER", 'N', 16, 2 },
            { "BASEEURO", 'N', 16, 2 } });
    plantilla(carpeta, "XSUBCTA",
        { { "COD", 'C', 12, 0 }, { "TITULO", 'C', 30, 0 }, { "NIF", 'C', 15, 0 }, { "DOMICILIO", 'C', 35, 0 },
            { "POBLACION", 'C', 25, 0 }, { "PROVINCIA", 'C', 20, 0 }, { "CODPOSTAL", 'C', 5, 0 } });

    std::vector<int32_t> numeros;
    {
        auto c = vq::estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]"));
        for (; !c->eof(); c->moveNext())
            numeros.push_back(c->value(0).toInt());
    }
    if (numeros.empty())
        vq::bench::falla("no invoices");
    vq::integraciones::OpcionesContaplus o = vq::integraciones::carga_opciones_contaplus();
    o.campos[0] = empresa.temporal(QStringLiteral("destino"));
    QDir().mkpath(o.campos[0]);
    o.campos[1] = QStringLiteral("43");
    o.campos[6] = QStringLiteral("9");
    // In turns, each export checked: every invoice exported with its
    // entries. A range whose invoices were all passed is not passed again,
    // so each round finds one of them unmarked and asks for all of them.
    const auto r = vq::bench::mejores_alternos(5, [&] {
        vq::estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [Facturado] = False, [TraspasadaContaplus] = False "
                           "WHERE [Numero] = ?"),
            { numeros.front() });
        vq::integraciones::EnlaceContaplus e(o, carpeta);
        e.elige_traspasadas = [](const QString&) { return vq::integraciones::Traspasadas::Todas; };
        const int documentos = e.procesa(vq::integraciones::kFacturasVenta, QString::number(numeros.front()),
            QString::number(numeros.back()));
        if (documentos != int(numeros.size()) || e.diario().size() < numeros.size())
            vq::bench::falla("%d invoices exported of %d, %d entries", documentos, int(numeros.size()),
                int(e.diario().size()));
    }, [&] {
        for (int32_t n : numeros)
            for (int i = 0; i < 2; ++i)
                vq::documentos::calcula_documento(n, vq::integraciones::kFacturasVenta);
    });
    std::printf("%d facturas: totales dos veces %.1f ms, exportacion %.1f ms, ratio %.2f (objetivo <= 1.5)\n",
        int(numeros.size()), r.crudo * 1e3, r.nuestro * 1e3, r.nuestro / r.crudo);
    vq::bench::objetivo_maximo("exportacion frente a totales", r.nuestro / r.crudo, 1.5);
    return vq::bench::resultado();
}
