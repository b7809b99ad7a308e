// Filling a document template: a 20-page flat ODF text (about 900
// paragraphs, a third of them with formatting runs) with 60 company and 50
// record placeholders, each replaced in one pass over the whole body as the
// generation does, plus reading and writing the document. The aim: under
// 50 ms. Where LibreOffice is installed, its conversion of the filled
// document to PDF is timed too, for information (its own start included).
// A round that leaves a placeholder unfilled fails the benchmark.

#include "bench/medida.h"
#include "integrations/procesadortextos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList empresa, registro;
    for (int i = 0; i < 60; ++i)
        empresa << QStringLiteral("Columna Empresa %1").arg(i);
    for (int i = 0; i < 50; ++i)
        registro << QStringLiteral("Columna %1").arg(i);

    QString cuerpo;
    for (int p = 0; p < 900; ++p) {
        const QString& c = p % 2 ? empresa[p % 60] : registro[p % 50];
        const QString ph = p % 2 ? u'{' + c + QStringLiteral(" empresa}") : u'{' + c + u'}';
        if (p % 3 == 0)
            cuerpo += QStringLiteral(
                "<text:p text:style-name=\"P1\">Texto de relleno del párrafo %1 con "
                "<text:span text:style-name=\"T1\">%2</text:span> y más texto que ocupa la línea.</text:p>")
                          .arg(p)
                          .arg(ph.left(5) + QStringLiteral("</text:span>") + ph.mid(5) + QStringLiteral("<text:span>"));
        else
            cuerpo += QStringLiteral("<text:p text:style-name=\"P1\">Texto de relleno del párrafo %1, %2, y una frase "
                                     "larga para llenar la línea entera del documento de prueba.</text:p>")
                          .arg(p)
                          .arg(ph);
    }
    const QByteArray xml
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                         "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\" "
                         "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
                         "<office:body><office:text>%1</office:text></office:body></office:document>")
              .arg(cuerpo)
              .toUtf8();

    QByteArray lleno;
    const double ms = vq::bench::mejor_ms([&] {
        vq::integraciones::DocumentoOdfPlano d;
        d.carga(xml);
        for (const QString& c : empresa)
            d.reemplaza_todo(u'{' + c + QStringLiteral(" empresa}"), QStringLiteral("Valor de ") + c);
        for (const QString& c : registro)
            d.reemplaza_todo(u'{' + c + u'}', QStringLiteral("Valor de ") + c);
        lleno = d.xml();
        // Every round fills every placeholder.
        if (lleno.contains("{") || !lleno.contains("Valor de "))
            vq::bench::falla("placeholders were left unfilled");
    });
    std::printf("110 placeholders over %lld KB of body: %.2f ms (aim: under 50 ms), placeholders left: %s\n",
        static_cast<long long>(xml.size() / 1024), ms, lleno.contains("{") ? "yes" : "none");
    vq::bench::objetivo_bajo("110 placeholders (ms)", ms, 50);

    if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        QTemporaryDir dir;
        const QString ruta = QDir(dir.path()).filePath(QStringLiteral("lleno.fodt"));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(lleno);
        f.close();
        vq::integraciones::ProcesadorLibreOffice lo;
        QElapsedTimer t;
        t.start();
        const bool hecho
            = vq::integraciones::convierte_word_a_pdf(ruta, QDir(dir.path()).filePath(QStringLiteral("lleno.pdf")));
        std::printf("LibreOffice to PDF (for information): %.0f ms%s\n", double(t.elapsed()), hecho ? "" : " (failed)");
    }
    return vq::bench::resultado();
}
