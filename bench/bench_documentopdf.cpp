// The PDF of documents: a 20-page invoice (800 lines, 25 tax-slot items in
// its footer) laid out and written to its file, aim under 200 ms; three
// 100-line invoices into one file, aim under 150 ms. The raw baseline is Qt's
// PDF writer drawing the same number of texts on as many pages, without the
// format, the records or the resolver. Prints the best time of each, on the
// SQLite file and then, when VQ_TEST_PG names the test server, on the same
// company moved there.
// Each round's file is removed before it, outside the time taken, and a round
// that writes none fails the benchmark.

#include "bench/fichero_escrito.h"
#include "bench/formatobanco.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "bench/servidor_pg.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "platform/db/database.h"
#include "platform/db/storage.h"
#include "platform/settings.h"
#include "printing/documentopdf.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

using namespace vq::bench;

namespace {

// Qt's PDF writer alone: that many texts over that many pages.
double crudo_ms(const QString& ruta, int textos, int paginas)
{
    return mejor_ms([&] {
        QPdfWriter w(ruta);
        QPainter p(&w);
        p.setFont(QFont(QStringLiteral("Arial"), 10));
        const int por_pagina = (textos + paginas - 1) / paginas;
        for (int i = 0; i < textos; ++i) {
            if (i > 0 && i % por_pagina == 0)
                w.newPage();
            p.drawText(QRectF(400 + (i % 4) * 2000, 2000 + (i % por_pagina) * 200, 5, 5), Qt::TextDontClip,
                QStringLiteral("Articulo %1").arg(i));
        }
    });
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
    vq::estado().CarpetaTrabajo = dir.filePath(QStringLiteral("trabajo"));
    QDir().mkpath(vq::estado().CarpetaTrabajo);

    vq::db::Database& b = *vq::estado().BaseDatosEmpresa;
    {
        vq::db::Transaction t(b);
        formato(b, 901, false);
        int n = 0;
        item(b, 901, ++n, QStringLiteral("Cabecera"), QStringLiteral("Texto Fijo"), 1, 1, false);
        item(b, 901, ++n, QStringLiteral("Cabecera"), QStringLiteral("Numero Pagina"), 1, 18, false);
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
        factura(b, 900001, 800);
        for (int f : { 900002, 900003, 900004 })
            factura(b, f, 100);
        t.commit();
    }

    vq::ObjetoImpresoraFalso paginas;
    vq::impresion::dibuja_documentos_pdf(paginas, 901, { 900001 });
    std::printf("La factura larga ocupa %d paginas\n", paginas.paginas_pendientes);
    const QString fichero = QDir(vq::estado().CarpetaTrabajo).filePath(QStringLiteral("factura900001.pdf"));
    const QString ficheroTres = QDir(vq::estado().CarpetaTrabajo).filePath(QStringLiteral("factura900002.pdf"));
    const double crudo_larga = crudo_ms(dir.filePath(QStringLiteral("crudo.pdf")), 3200, 20);
    const double crudo_tres = crudo_ms(dir.filePath(QStringLiteral("crudo3.pdf")), 1200, 9);
    const auto mide = [&](const char* motor) {
        const double larga = vq::bench::mejor_ms_escribiendo(fichero, [&] {
            if (!vq::impresion::escribe_documentos_pdf(901, 900001, { 900001 }))
                vq::bench::falla("the long invoice was not written");
        });
        std::printf("%s: factura de 800 lineas a PDF (%lld bytes): %.2f ms (objetivo < 200 ms)\n", motor,
            static_cast<long long>(QFileInfo(fichero).size()), larga);
        vq::bench::objetivo_bajo("Factura de 800 lineas a PDF (ms)", larga, 200);
        // 4 texts a line, about 41 lines a page.
        informa("Factura de 800 lineas", larga / 1e3, crudo_larga / 1e3);
        const double tres = vq::bench::mejor_ms_escribiendo(ficheroTres, [&] {
            if (!vq::impresion::escribe_documentos_pdf(901, 900002, { 900002, 900003, 900004 }))
                vq::bench::falla("the three invoices were not written");
        });
        std::printf("%s: tres facturas de 100 lineas en un PDF: %.2f ms (objetivo < 150 ms)\n", motor, tres);
        vq::bench::objetivo_bajo("Tres facturas de 100 lineas en un PDF (ms)", tres, 150);
        informa("Tres facturas de 100 lineas", tres / 1e3, crudo_tres / 1e3);
    };
    mide("SQLite");
    vq::estado().BaseDatosEmpresa.reset();

    // The same company on the test server, when there is one.
    vq::bench::BaseServidor servidor;
    if (!servidor.activa()) {
        std::printf("PostgreSQL: sin servidor (VQ_TEST_PG); nada medido\n");
    } else {
        vq::db::moveCompany(ruta, vq::db::MoveDirection::ToServer);
        vq::bench::abre_empresa_generada(carpeta, ruta, false);
        mide("PostgreSQL");
    }
    vq::estado().BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
