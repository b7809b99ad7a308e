#include "devices/lectorserie.h"

#include "core/errores.h"
#include "devices/puertoserie.h"
#include "platform/context.h"
#include "platform/textcodec.h"

namespace vq {

namespace {
    // The unfinished line, kept between polls for the whole run.
    struct EstadoLectorSerie {
        QString LineaLector;
    };
    EstadoLectorSerie& estado_lector_serie() { return context().part<EstadoLectorSerie>(); }
} // namespace

QString lee_lector_serie(PuertoSerie* puerto)
{
    if (!puerto || !puerto->abierto())
        return {};
    QString c;
    try {
        c = fromWindows1252(puerto->lee());
    } catch (const std::exception&) {
        return {};
    }
    auto& e = estado_lector_serie();
    if (c.contains(QChar(13))) {
        QString linea = e.LineaLector + c;
        e.LineaLector.clear();
        return linea;
    }
    e.LineaLector += c;
    if (e.LineaLector.size() > kLargoMaximoLineaLector) {
        // No card sends that much: noise on the line or a reader that lost
        // its line end. What came is dropped so the next card reads clean.
        const qsizetype largo = e.LineaLector.size();
        e.LineaLector.clear();
        try {
            escribe_linea_log(
                QStringLiteral("Lector de tarjetas: descartados %1 caracteres sin fin de línea").arg(largo));
        } catch (const std::exception&) {
            // No log: the line is dropped all the same.
        }
    }
    return {};
}

QString linea_lector_serie() { return estado_lector_serie().LineaLector; }

QString limpia_codigo_lector(const QString& linea) { return QString(linea).remove(QChar(13)).remove(QChar(10)); }

} // namespace vq
