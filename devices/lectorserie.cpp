#include "devices/lectorserie.h"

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
    e.LineaLector += QString(c).remove(QChar(13));
    return {};
}

QString linea_lector_serie() { return estado_lector_serie().LineaLector; }

QString limpia_codigo_lector(const QString& linea) { return QString(linea).remove(QChar(13)).remove(QChar(10)); }

} // namespace vq
