#include "devices/cajon.h"

#include "core/sistema.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

namespace vq {

namespace {
    QString ajuste_cajon(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }

    void cierra_puerto_cajon()
    {
        if (comTicket().abierto())
            comTicket().cierra();
    }

    bool cajon_por_impresora(const QString& conexion, bool elegida)
    {
        if (ajuste_cajon(QStringLiteral("UsarCodigosControlCajon")) != u"Si") {
            ObjetoImpresora& p = objeto_impresora();
            p.imprime(ajuste_cajon(QStringLiteral("Texto")));
            return p.fin_documento();
        }
        if (!abre_impresora_raw(false))
            return false;
        GuardaTrabajoRaw guarda;
        // The stored connection follows the printer only when it was found
        // by its unique name or as another copy of the same printer.
        const QString actual = nombre_impresora_actual();
        if ((elegida || trabajo_raw_en_sustituta()) && !conexion.contains(actual))
            settings().save(
                QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. ") + actual);
        bool ok = escribe_impresora_raw(convierte_codigos_control(ajuste_cajon(QStringLiteral("Texto"))));
        ok = cierra_impresora_raw() && ok;
        return ok;
    }
} // namespace

bool abre_cajon()
{
    const QString conexion = ajuste_cajon(QStringLiteral("ConexionCajon"));
    const QString nombre_unico = ajuste_cajon(QStringLiteral("CajonNombreUnico"));
    if (conexion.left(10) == u"[Programa]") {
        // Started as it is, never through a shell.
        return services().startProgram(ruta_local(conexion.mid(12)), {}, false);
    }
    bool ok = false;
    try {
        if (!conexion.isEmpty()) {
            bool elegida = false;
            if (conexion.size() > 9 && es_conexion_windows(conexion)) {
                const QString nombre = conexion.mid(11);
                for (const auto& p : impresoras_sistema().lista()) {
                    const bool coincide = !nombre_unico.isEmpty()
                        ? p.DeviceName.contains(nombre_unico)
                        : !p.DeviceName.isEmpty() && nombre.startsWith(p.DeviceName);
                    if (coincide) {
                        selecciona_impresora(p.DeviceName);
                        elegida = !nombre_unico.isEmpty();
                        break;
                    }
                }
            }
            ok = cajon_por_impresora(conexion, elegida);
        } else {
            const QString puerto = ajuste_cajon(QStringLiteral("PuertoCajon"));
            if (const auto n = numero_puerto_serie(puerto)) {
                const QByteArray secuencia = convierte_codigos_control(ajuste_cajon(QStringLiteral("Texto")));
                SalidaPuertoSerie s(comTicket(), *n, QString());
                s.escribe(secuencia);
                services().processEvents();
                s.cierra();
                ok = s.completo();
                if (!ok)
                    throw VqError(err::FileIo, QStringLiteral("El cajón no ha recibido su secuencia"));
            } else {
                // A parallel port, a printer device or any path typed in:
                // written as a file, whether or not a page printer is
                // installed.
                const QByteArray secuencia = convierte_codigos_control(ajuste_cajon(QStringLiteral("Texto")));
                SalidaPuertoFichero f(ruta_puerto(puerto));
                f.escribe(secuencia);
                ok = f.cierra();
                services().processEvents();
                if (!ok)
                    throw VqError(err::FileIo, QStringLiteral("El cajón no ha recibido su secuencia"));
            }
        }
    } catch (const std::exception&) {
        msgBox(QStringLiteral("Error de cajón, por favor, revise la configuración de su cajón portamonedas."));
        ok = false;
    }
    cierra_puerto_cajon();
    return ok;
}

} // namespace vq
