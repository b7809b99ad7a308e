#include "devices/cajon.h"

#include "core/sistema.h"
#include "devices/destino.h"
#include "devices/impresoras.h"
#include "devices/pintorbytes.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

namespace vq {

namespace {
    const QString kErrorCajon
        = QStringLiteral("Error de cajón, por favor, revise la configuración de su cajón portamonedas.");
    QString ajuste_cajon(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }

    void cierra_puerto_cajon()
    {
        if (comTicket().abierto())
            comTicket().cierra();
    }

    // Through a printer: the text of the sequence printed without codes, the
    // sequence as one raw job with them. elegida: the printer was found by
    // the drawer's unique name.
    bool cajon_por_impresora(const Destino& d, const QByteArray& secuencia, bool elegida)
    {
        if (d.forma == FormaDestino::Pagina) {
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
        if ((elegida || trabajo_raw_en_sustituta()) && !d.conexion.contains(actual))
            settings().save(
                QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. ") + actual);
        PintorBytes pintor = PintorBytes::cola();
        pintor.secuencia(secuencia);
        bool ok = pintor.termina();
        ok = cierra_impresora_raw() && ok;
        return ok;
    }
} // namespace

bool abre_cajon()
{
    const QString conexion = ajuste_cajon(QStringLiteral("ConexionCajon"));
    if (conexion.left(10) == u"[Programa]") {
        // Started as it is, never through a shell.
        return services().startProgram(ruta_local(conexion.mid(12)), {}, false);
    }
    bool ok = false;
    try {
        const Destino d = elige_destino(0);
        const QByteArray secuencia = convierte_codigos_control(ajuste_cajon(QStringLiteral("Texto")));
        switch (d.forma) {
        case FormaDestino::Cola:
        case FormaDestino::Pagina: {
            // A printer the system does not list now opens no drawer, and
            // the sequence goes to no other printer: on the current one it
            // would print as text and open nothing.
            if (es_conexion_windows(d.conexion) && d.cola.isEmpty()) {
                msgBox(kErrorCajon + u'\n' + texto_cola_no_listada(d.conexion));
                break;
            }
            // A drawer code means nothing to a printer that makes pages (a
            // PDF printer): it would print a sheet and open nothing.
            if (es_impresora_de_paginas(d.cola)) {
                msgBox(kErrorCajon + QStringLiteral("\nLa impresora %1 imprime páginas: no puede abrir un cajón.").arg(d.cola));
                break;
            }
            const bool elegida = selecciona_destino(d) && !d.cola.isEmpty()
                && !ajuste_cajon(QStringLiteral("CajonNombreUnico")).isEmpty();
            ok = cajon_por_impresora(d, secuencia, elegida);
            break;
        }
        case FormaDestino::Serie:
        case FormaDestino::Fichero: {
            // A serial port, a parallel port, a printer device or any path
            // typed in (written as a file, whether or not a page printer is
            // installed).
            PintorBytes pintor = abre_pintor(d);
            pintor.secuencia(secuencia, true);
            ok = pintor.termina();
            services().processEvents();
            if (!ok)
                throw VqError(err::FileIo, QStringLiteral("El cajón no ha recibido su secuencia"));
            break;
        }
        }
    } catch (const VqError& e) {
        // A port with no device on this terminal is named: nothing else
        // tells where the drawer was looked for.
        QString texto = kErrorCajon;
        if (e.numero() == err_puerto::SinDispositivo)
            texto += u'\n' + e.descripcion();
        msgBox(texto);
        ok = false;
    } catch (const std::exception&) {
        msgBox(kErrorCajon);
        ok = false;
    }
    cierra_puerto_cajon();
    return ok;
}

} // namespace vq
