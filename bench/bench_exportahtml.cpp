// The HTML export: a 600-line invoice with 25 tax-slot items in its foot
// written as one page in the working folder, aim under 150 ms with its totals
// computed once. Prints the best time.

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "printing/exportahtml.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void formato(vq::db::Database& b, int codigo, bool ticket)
{
    b.execute(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] (Codigo, Descripcion, Fichero, Ticket, "
                             "[Pagina Predeterminada], Ancho, Alto, [Alto Cabecera], [Alto Pie]) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        vq::db::Params { codigo, QStringLiteral("Banco"), QStringLiteral("Facturas de Venta"), ticket, false, 21.0,
            29.7, 6.0, 8.5 });
}

void item(vq::db::Database& b, int codigo, int linea, const QString& ubicacion, const QString& campo, double v,
    double h, bool derecha)
{
    b.execute(QStringLiteral("INSERT INTO [Campos Impresion Documentos] (Codigo, Linea, Ubicacion, Campo, Texto, "
                             "Vertical, Horizontal, Alineacion, Fuente, [Tamaño], Color) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        vq::db::Params { codigo, linea, ubicacion, campo, QStringLiteral("x"), v, h,
            derecha ? QStringLiteral("Derecha") : QStringLiteral("Izquierda"), QStringLiteral("Arial"), 10,
            QStringLiteral("Negro") });
}

void factura(vq::db::Database& b, int numero, int lineas)
{
    b.execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Moneda) VALUES (?, ?, 2)"),
        vq::db::Params { numero, QDate(2024, 5, 1) });
    for (int i = 1; i <= lineas; ++i)
        b.execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, "
                                 "Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0)"),
            vq::db::Params { numero, i, QStringLiteral("A%1").arg(i % 40), QStringLiteral("Articulo %1").arg(i),
                double(i % 7 + 1), 1.25 * (i % 11 + 1), i % 3 ? 21.0 : 10.0 });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = 10;
    tamano.facturas = 10;
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("programa"));
    const QString ruta = vq::bench::genera_empresa(carpeta, tamano);
    vq::SettingsStore ajustes(dir.filePath(QStringLiteral("ajustes.ini")));
    vq::setSettings(&ajustes);
    vq::bench::abre_empresa_generada(carpeta, ruta, false);
    vq::estado().CarpetaTrabajo = dir.path();

    vq::db::Database& b = *vq::estado().BaseDatosEmpresa;
    {
        vq::db::Transaction t(b);
        formato(b, 901, false);
        int n = 0;
        item(b, 901, ++n, QStringLiteral("Cabecera"), QStringLiteral("Texto Fijo"), 1, 1, false);
        item(b, 901, ++n, QStringLiteral("Detalle"), QStringLiteral("Cantidad"), 0, 2, true);
        item(b, 901, ++n, QStringLiteral("Detalle"), QStringLiteral("Descripcion"), 0, 3, false);
        item(b, 901, ++n, QStringLiteral("Detalle"), QStringLiteral("Precio"), 0, 15, true);
        item(b, 901, ++n, QStringLiteral("Detalle"), QStringLiteral("Importe"), 0, 19, true);
        int fila = 0;
        for (const char* nombre : { "Base Imponible ", "IVA ", "Importe IVA ", "RE ", "Importe RE " }) {
            ++fila;
            for (int s = 1; s <= 5; ++s)
                item(b, 901, ++n, QStringLiteral("Pie"), QString::fromUtf8(nombre) + QString::number(s), 0.5 * fila,
                    3.5 * s, true);
        }
        item(b, 901, ++n, QStringLiteral("Pie"), QStringLiteral("Total"), 3, 19, true);
        factura(b, 900001, 600);
        t.commit();
    }

    bool escrita = false;
    const double ms = vq::bench::mejor_ms([&] { escrita = vq::impresion::exporta_documento_html(901, 900001); });
    std::printf("Pagina HTML de una factura de 600 lineas (%s, %lld bytes): %.2f ms (objetivo < 150 ms)\n",
        escrita ? "escrita" : "NO escrita",
        static_cast<long long>(QFile(dir.filePath(QStringLiteral("factura900001.htm"))).size()), ms);
    vq::estado().BaseDatosEmpresa.reset();
    return 0;
}
