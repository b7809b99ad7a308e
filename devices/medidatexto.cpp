#include "devices/medidatexto.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

#include <vector>

namespace vq {

namespace {
    // A device of 1440 dots per inch: its pixels are twips.
    const QImage& dispositivo_medida()
    {
        static const QImage imagen = [] {
            QImage i(1, 1, QImage::Format_RGB32);
            i.setDotsPerMeterX(qRound(1440 / 0.0254));
            i.setDotsPerMeterY(qRound(1440 / 0.0254));
            return i;
        }();
        return imagen;
    }
    // The metrics of the last fonts asked for: a printout measures in a few
    // fonts many times over.
    struct MetricasRecientes {
        FuenteTexto fuente;
        QFontMetricsF metricas;
    };
    const QFontMetricsF& metricas(const FuenteTexto& f)
    {
        thread_local std::vector<MetricasRecientes> recientes;
        for (const MetricasRecientes& m : recientes)
            if (m.fuente == f)
                return m.metricas;
        if (recientes.size() >= 8)
            recientes.erase(recientes.begin());
        recientes.push_back({ f, QFontMetricsF(fuente_impresion(f), &dispositivo_medida()) });
        return recientes.back().metricas;
    }
} // namespace

bool es_familia_paso_fijo(const QString& nombre)
{
    static const QStringList conocidas { QStringLiteral("Courier New"), QStringLiteral("Courier"),
        QStringLiteral("Lucida Console"), QStringLiteral("Consolas"), QStringLiteral("Fixedsys"),
        QStringLiteral("Terminal"), QStringLiteral("Monospace"), QStringLiteral("Monaco"),
        QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Nimbus Mono PS"),
        QStringLiteral("Noto Mono"), QStringLiteral("FreeMono") };
    if (conocidas.contains(nombre, Qt::CaseInsensitive))
        return true;
    return QFontDatabase::hasFamily(nombre) && QFontDatabase::isFixedPitch(nombre);
}

QString familia_paso_fijo_sistema()
{
    const QString sistema = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    if (QFontDatabase::hasFamily(sistema) && QFontDatabase::isFixedPitch(sistema))
        return sistema;
    for (const char* f : { "DejaVu Sans Mono", "Liberation Mono", "Nimbus Mono PS", "Noto Mono", "FreeMono" })
        if (QFontDatabase::hasFamily(QString::fromLatin1(f)))
            return QString::fromLatin1(f);
    for (const QString& f : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(f))
            return f;
    return QStringLiteral("Monospace");
}

QString familia_impresion(const QString& nombre)
{
    if (nombre.isEmpty())
        return QStringLiteral("Arial");
    // Only the fixed-pitch names are looked up: a proportional family the
    // system lacks is left to the system's own substitute.
    if (!es_familia_paso_fijo(nombre) || QFontDatabase::hasFamily(nombre))
        return nombre;
    return familia_paso_fijo_sistema();
}

QFont fuente_impresion(const FuenteTexto& f)
{
    QFont q(familia_impresion(f.nombre));
    q.setFixedPitch(es_familia_paso_fijo(f.nombre));
    q.setPointSizeF(f.tamaño > 0 ? f.tamaño : 10.0);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayado);
    q.setStrikeOut(f.tachado);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(true);
    return q;
}

double ancho_texto_twips(const FuenteTexto& f, const QString& texto)
{
    if (texto.isEmpty())
        return 0.0;
    const QFontMetricsF& m = metricas(f);
    double ancho = 0.0;
    for (const QString& linea : texto.split(QLatin1Char('\n')))
        ancho = qMax(ancho, m.horizontalAdvance(QString(linea).remove(QLatin1Char('\r'))));
    return ancho;
}

double alto_texto_twips(const FuenteTexto& f, const QString& texto)
{
    const QFontMetricsF& m = metricas(f);
    const qsizetype lineas = texto.count(QLatin1Char('\n')) + 1;
    return m.height() + (lineas - 1) * m.lineSpacing();
}

double alto_linea_twips(const FuenteTexto& f) { return metricas(f).lineSpacing(); }

double alto_texto_ajustado_twips(const FuenteTexto& f, const QString& texto, double ancho_twips)
{
    const QFontMetricsF& m = metricas(f);
    const QRectF r = m.boundingRect(QRectF(0, 0, qMax(1.0, ancho_twips), 1e9), Qt::TextWordWrap, texto);
    return qMax(r.height(), m.height());
}

} // namespace vq
