#include "devices/visor.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "core/sistema.h"
#include "core/textoregistro.h"
#include "devices/destino.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/windowservices.h"

namespace vq {

namespace {
    QString ajuste_visor(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }
    QByteArray secuencia_visor(const char* clave) { return dime_codigos_control(QString::fromUtf8(clave)); }

    // Ninguna: behind a printer the system does not list now; nothing goes
    // out, on that printer or on any other.
    enum class SalidaVisor { Serie, Raw, Texto, Ninguna };

    const QString kVisorSinComunicar = QStringLiteral("No se ha podido comunicar con el visor. Revise su configuración.");

    // The connection whose missing printer the person was last told of:
    // the till tells it once, not at every line.
    QString& visor_avisado()
    {
        static QString conexion;
        return conexion;
    }

    // The way out, with the display's printer made current when it has one.
    // A "[Windows]" connection whose printer is not listed is no way out: the
    // display's codes would print as text on whatever printer is current.
    SalidaVisor salida_visor(bool avisa_siempre = false)
    {
        const QString conexion = ajuste_visor(QStringLiteral("ConexionVisor"));
        if (conexion.isEmpty())
            return SalidaVisor::Serie;
        if (es_conexion_windows(conexion)) {
            const QString cola = impresora_de_conexion(conexion.mid(11));
            if (cola.isEmpty()) {
                if (avisa_siempre || visor_avisado() != conexion) {
                    visor_avisado() = conexion;
                    msgBox(kVisorSinComunicar + u'\n' + texto_cola_no_listada(conexion), MsgIcon::Exclamation);
                }
                return SalidaVisor::Ninguna;
            }
            visor_avisado().clear();
            selecciona_impresora(cola);
        }
        return ajuste_visor(QStringLiteral("UsarCodigosControlVisor")) == u"Si" ? SalidaVisor::Raw : SalidaVisor::Texto;
    }

    int puerto_visor()
    {
        const auto n = numero_puerto_serie(ajuste_visor(QStringLiteral("PuertoVisor")));
        return n ? *n : 2;
    }

    // One string by the printer: its own raw job, or one printed line in its
    // own document. False when the printer did not take it.
    bool envia_visor_impresora(SalidaVisor salida, const QByteArray& datos)
    {
        // A printer that makes pages (a PDF printer) is no display: every
        // line would be a sheet.
        if (es_impresora_de_paginas(nombre_impresora_actual()))
            return false;
        bool ok = false;
        if (salida == SalidaVisor::Raw) {
            if (abre_impresora_raw(false)) {
                GuardaTrabajoRaw guarda;
                ok = escribe_impresora_raw(datos);
                ok = cierra_impresora_raw() && ok;
            }
        } else {
            ObjetoImpresora& p = objeto_impresora();
            p.imprime(fromWindows1252(datos));
            ok = p.fin_documento();
        }
        services().processEvents();
        return ok;
    }

    // One string by the serial port, set up with the port number (and, when
    // given, the settings) or as it was left.
    bool envia_visor_serie(const QByteArray& datos, int numero, bool con_ajustes)
    {
        PuertoSerie& c = comVisor();
        c.InputLen = 0;
        c.CommPort = numero;
        // A device path typed in the page's port box is opened as it is.
        const QString puerto = ruta_local(ajuste_visor(QStringLiteral("PuertoVisor")));
        c.Ruta = puerto.contains(u'/') ? puerto : QString();
        if (con_ajustes)
            c.Settings = dime_parametros_puerto(QStringLiteral("Visor"));
        SalidaPuertoSerie s(c);
        s.escribe(datos);
        services().processEvents();
        s.cierra();
        services().processEvents();
        return s.completo();
    }
} // namespace

QString ajusta_texto_visor(const QString& texto, int ancho)
{
    if (texto.size() > ancho - 2)
        return texto.left(std::max(ancho, 0));
    return texto.leftJustified(ancho, u' ');
}

void muestra_linea_visor(const QString& texto, int16_t linea)
{
    int n = 0;
    int ancho = 0;
    paso([&] { n = texto_a_entero(ajuste_visor(QStringLiteral("VisorNumLineas"))); });
    paso([&] { ancho = texto_a_entero(ajuste_visor(QStringLiteral("VisorCaracteresLinea"))); });
    const QByteArray comando = secuencia_visor("VisorInicioDatos")
        + secuencia_visor(linea == 1 || n < 2 ? "VisorPosicionar1" : "VisorPosicionar2")
        + secuencia_visor("VisorFinDatos");
    // The text comes from records: a control character in it would be a
    // command to the display. Only the settings' sequences go out raw.
    const QByteArray ajustado = toWindows1252(ajusta_texto_visor(blanquea_controles(texto), ancho));
    SalidaVisor salida = SalidaVisor::Serie;
    paso([&] { salida = salida_visor(); });
    if (salida == SalidaVisor::Ninguna)
        return;
    if (salida != SalidaVisor::Serie) {
        paso([&] { envia_visor_impresora(salida, comando); });
        paso([&] { envia_visor_impresora(salida, ajustado); });
        return;
    }
    // Each send opens and closes the port as the initialisation left it.
    paso([&] {
        SalidaPuertoSerie s(comVisor());
        s.escribe(comando);
    });
    paso([&] {
        SalidaPuertoSerie s(comVisor());
        s.escribe(ajustado);
        s.cierra();
        services().processEvents();
    });
}

namespace {
    bool inicializa_visor_con(SalidaVisor salida)
    {
        const QByteArray inicio = secuencia_visor("VisorInicioDatos");
        const QByteArray fin = secuencia_visor("VisorFinDatos");
        const QByteArray juego = inicio + secuencia_visor("VisorJuegoCaracteres") + fin;
        const QByteArray borrado = inicio + secuencia_visor("VisorBorrado") + fin;
        bool ok = true;
        for (const QByteArray& c : { juego, borrado }) {
            bool enviado = false;
            paso([&] {
                enviado = salida == SalidaVisor::Serie ? envia_visor_serie(c, puerto_visor(), true)
                                                       : envia_visor_impresora(salida, c);
            });
            ok = ok && enviado;
        }
        return ok;
    }
} // namespace

void inicializa_visor()
{
    // Each initialisation (the till screen opening) tells a missing printer
    // once more.
    visor_avisado().clear();
    SalidaVisor salida = SalidaVisor::Serie;
    paso([&] { salida = salida_visor(); });
    if (salida != SalidaVisor::Ninguna)
        inicializa_visor_con(salida);
}

bool prueba_visor()
{
    bool ok = false;
    try {
        const SalidaVisor salida = salida_visor(true);
        if (salida == SalidaVisor::Ninguna)
            return false;
        if (salida != SalidaVisor::Serie && es_impresora_de_paginas(nombre_impresora_actual())) {
            msgBox(kVisorSinComunicar
                    + QStringLiteral("\nLa impresora %1 imprime páginas: no puede mostrar el visor.")
                          .arg(nombre_impresora_actual()),
                MsgIcon::Exclamation);
            return false;
        }
        ok = inicializa_visor_con(salida);
        const int numero = puerto_visor();
        const int n = texto_a_entero(ajuste_visor(QStringLiteral("VisorNumLineas")));
        const int ancho = std::max<int>(texto_a_entero(ajuste_visor(QStringLiteral("VisorCaracteresLinea"))), 0);
        QString primera = QStringLiteral("Texto Prueba Linea 1").left(ancho);
        QString segunda = QStringLiteral("Texto Prueba Linea 2").left(ancho);
        if (salida == SalidaVisor::Raw && dime_invertir_lineas_visor())
            std::swap(primera, segunda);
        QList<QString> textos { primera };
        if (n >= 2)
            textos << segunda;
        for (const QString& t : textos) {
            const QByteArray datos = toWindows1252(t);
            const bool enviado = salida == SalidaVisor::Serie ? envia_visor_serie(datos, numero, false)
                                                              : envia_visor_impresora(salida, datos);
            ok = ok && enviado;
        }
    } catch (const std::exception&) {
        if (comVisor().abierto())
            comVisor().cierra();
        ok = false;
    }
    if (!ok)
        msgBox(kVisorSinComunicar, MsgIcon::Exclamation);
    return ok;
}

} // namespace vq
