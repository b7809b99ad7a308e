/*
 * A card's text is narrowed to a waiter code and looked up in Camareros, and the outcome travels
 * back as one LecturaTarjeta; the serial reader takes a separate path through
 * busca_camarero_tarjeta.
 */
#include "pos/personal/elegircamarerotarjeta.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "devices/lectorserie.h"
#include "devices/lectortarjetas.h"
#include "pos/personal/camarerotarjeta.h"

#include <limits>

namespace vq::pos {

bool codigo_tarjeta(const QString& texto, int& codigo)
{
    const qsizetype cero = texto.indexOf(QChar(0));
    const QString limpio = (cero < 0 ? texto : texto.left(cero)).trimmed();
    bool ok = false;
    const qlonglong n = limpio.toLongLong(&ok);
    // Parsing in 64 bits lets the range be checked before narrowing: 40000 parses but is refused,
    // and codigo keeps the caller's value.
    if (!ok || n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
        return false;
    codigo = static_cast<int>(n);
    return true;
}

LecturaTarjeta interpreta_tarjeta_camarero(const QString& texto)
{
    LecturaTarjeta l;
    int codigo = 0;
    if (!codigo_tarjeta(texto, codigo)) {
        // The reader's own no-card text is no error: l stays SinTarjeta with no message.
        if (texto != kNoHayTarjeta) {
            l.tipo = LecturaTarjeta::NoValida;
            l.mensaje = kTarjetaNoValida;
        }
        return l;
    }
    // Rebuilt from the number, so "007" becomes "7".
    l.codigo = QString::number(codigo);
    try {
        if (busca_campo_tabla(QStringLiteral("Camareros"), codigo, QStringLiteral("Nombre"))) {
            l.tipo = LecturaTarjeta::Elegido;
        } else {
            l.tipo = LecturaTarjeta::NoActivada;
            l.mensaje = QStringLiteral("Tarjeta Numero ") + l.codigo + QStringLiteral(" No Activada");
        }
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
        l.tipo = LecturaTarjeta::Fallo;
    }
    return l;
}

QString lee_camarero_lector_serie(PuertoSerie* puerto)
{
    const QString linea = lee_lector_serie(puerto);
    if (linea.isEmpty())
        return {};
    return busca_camarero_tarjeta(limpia_codigo_lector(linea));
}

} // namespace vq::pos
