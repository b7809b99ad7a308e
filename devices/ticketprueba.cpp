#include "devices/ticketprueba.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sistema.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <QDateTime>
#include <cmath>

namespace vq {

namespace {
    const QString kMorvel = QStringLiteral("Morvel");
    const QString kNoTodoEnviado = QStringLiteral("La impresora no ha recibido todo el ticket");
    QString ajuste_prueba(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }

    enum class CaminoPrueba { Objeto, Raw, Serie, Fichero };

    // Path 1: the printer object, in Courier New 8.
    bool prueba_por_objeto(const QStringList& l)
    {
        ObjetoImpresora& p = objeto_impresora();
        GuardaFuenteImpresora fuente(p);
        p.FontName = QStringLiteral("Courier New");
        p.FontSize = 8;
        p.FontBold = false;
        p.imprime(l[0]);
        p.FontSize = 8;
        p.FontBold = true;
        p.imprime(l[1]);
        p.FontSize = 8;
        p.FontBold = false;
        for (int i = 2; i <= 10; ++i)
            p.imprime(l[i]);
        p.imprime(QStringLiteral(" "));
        p.FontSize = 8;
        p.FontBold = true;
        p.imprime(l[12]);
        p.FontSize = 8;
        p.FontBold = false;
        p.imprime(QStringLiteral(" "));
        p.FontUnderline = true;
        p.imprime(l[14]);
        p.imprime(l[15]);
        p.FontUnderline = false;
        p.imprime(QStringLiteral(" "));
        p.imprime(l[16]);
        for (int i = 0; i < 15; ++i)
            p.imprime(QStringLiteral(" "));
        const bool ok = p.fin_documento();
        services().processEvents();
        fuente.restaura();
        services().processEvents();
        return ok;
    }

    // Path 2: a raw job on the current printer.
    bool prueba_por_raw(const QStringList& l)
    {
        if (!abre_impresora_raw(false))
            return false;
        GuardaTrabajoRaw guarda;
        const QByteArray nl = kFinLineaTicket;
        bool ok = true;
        auto sec = [&](const char* clave) {
            ok = escribe_impresora_raw(dime_codigos_control(QString::fromUtf8(clave))) && ok;
        };
        auto linea = [&](const QString& t) { ok = escribe_impresora_raw(toWindows1252(t) + nl) && ok; };
        sec("TicketInicioDatos");
        linea(l[0]);
        sec("TicketActivaGrande");
        linea(l[1]);
        sec("TicketQuitaGrande");
        for (int i = 2; i <= 10; ++i)
            linea(l[i]);
        linea(QStringLiteral(" "));
        sec("TicketActivaGrande");
        linea(l[12]);
        sec("TicketQuitaGrande");
        ok = escribe_impresora_raw(nl) && ok;
        sec("TicketActivaSubrayado");
        linea(l[14]);
        linea(l[15]);
        sec("TicketQuitaSubrayado");
        sec("TicketActivaColor");
        linea(l[16]);
        sec("TicketQuitaColor");
        linea(QStringLiteral(" "));
        linea(QStringLiteral(" "));
        services().processEvents();
        espera_milisegundos(100);
        for (int i = 0; i < 15; ++i)
            linea(QStringLiteral(" "));
        sec("TicketCortePapel");
        sec("TicketFinDatos");
        ok = cierra_impresora_raw() && ok;
        services().processEvents();
        return ok;
    }

    // The pieces of the two port paths, which differ only in the start and
    // end sequences of the serial port and the pauses after its two first
    // feed lines. sec writes a sequence, linea a line (with its line end)
    // followed, when asked, by the pause.
    template <class Sec, class Linea>
    void emite_prueba_puerto(const QStringList& l, Sec&& sec, Linea&& linea, bool serie)
    {
        if (serie)
            sec("TicketInicioDatos");
        linea(l[0], true);
        sec("TicketActivaGrande");
        linea(kMorvel, true);
        sec("TicketQuitaGrande");
        for (int i = 2; i <= 10; ++i)
            linea(l[i], true);
        linea(QString(), true);
        sec("TicketActivaGrande");
        linea(l[12], true);
        sec("TicketQuitaGrande");
        linea(QString(), true);
        sec("TicketActivaSubrayado");
        linea(l[14], true);
        linea(l[15], true);
        sec("TicketQuitaSubrayado");
        sec("TicketActivaColor");
        linea(l[16], true);
        sec("TicketQuitaColor");
        linea(QStringLiteral(" "), !serie);
        linea(QStringLiteral(" "), !serie);
        sec("TicketCortePapel");
        for (int i = 0; i < 15; ++i)
            linea(QStringLiteral(" "), true);
        if (serie)
            sec("TicketFinDatos");
    }

    // Path 3: the receipt printer's serial port.
    bool prueba_por_serie(const QStringList& l, int numero, int pausa)
    {
        SalidaPuertoSerie s(comImpresora(), numero, QStringLiteral("Ticket"));
        emite_prueba_puerto(
            l, [&](const char* clave) { s.escribe(dime_codigos_control(QString::fromUtf8(clave))); },
            [&](const QString& t, bool con_pausa) {
                s.escribe(toWindows1252(t) + kFinLineaTicket);
                if (con_pausa)
                    espera_milisegundos(pausa);
            },
            true);
        services().processEvents();
        s.cierra();
        services().processEvents();
        if (!s.completo())
            throw VqError(err::FileIo, kNoTodoEnviado);
        return true;
    }

    // Path 4: the port opened as a file; every piece ends in CR LF.
    bool prueba_por_fichero(const QStringList& l, const QString& puerto, int pausa)
    {
        SalidaPuertoFichero f(ruta_puerto(puerto));
        emite_prueba_puerto(
            l, [&](const char* clave) { f.escribe(dime_codigos_control(QString::fromUtf8(clave))); },
            [&](const QString& t, bool con_pausa) {
                f.escribe(t);
                if (con_pausa)
                    espera_milisegundos(pausa);
            },
            false);
        const bool ok = f.cierra();
        services().processEvents();
        if (!ok)
            throw VqError(err::FileIo, kNoTodoEnviado);
        return true;
    }
} // namespace

QStringList lineas_ticket_prueba(int columnas, const QString& nombre)
{
    if (columnas < 0)
        throw VqError(5, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
    return {
        QString(columnas, u'*'),
        nombre,
        QStringLiteral("Fecha: ") + formatea_valor(QDate::currentDate()),
        QStringLiteral("Hora: ") + vb::format(QDateTime::currentDateTime(), QStringLiteral("Long Time")),
        QString(columnas, u'-'),
        QStringLiteral("Ct.   Descripcion          Prec.  Impor."),
        QString(columnas, u'-'),
        QStringLiteral("  1  Referencia 1          6,01    6,01"),
        QStringLiteral("  1  Referencia 2          2,50    2,50"),
        QStringLiteral("  2  Referencia 3          3,25    6,50"),
        QStringLiteral("  2  Referencia 4          4,15    8,30"),
        QString(),
        QStringLiteral("       Total: 23,31"),
        QString(),
        QStringLiteral("** IVA INCLUIDO **"),
        QStringLiteral("** GRACIAS POR SU COMPRA **"),
        QStringLiteral("** TICKET DE PRUEBA **"),
    };
}

bool imprime_ticket_prueba()
{
    try {
        const QString conexion = ajuste_prueba(QStringLiteral("ConexionTicket1"));
        const bool control = ajuste_prueba(QStringLiteral("ActivarControlPuerto")) == u"Si";
        const QString columnas_texto = ajuste_prueba(QStringLiteral("TicketNumeroColumnas"));
        const int columnas = columnas_texto.isEmpty() ? 40 : texto_a_entero(columnas_texto);
        CaminoPrueba camino = CaminoPrueba::Objeto;
        int pausa = 0;
        QString puerto;
        if (!conexion.isEmpty()) {
            if (conexion.size() > 9 && es_conexion_windows(conexion)) {
                const QString nombre = conexion.mid(11);
                for (const auto& p : impresoras_sistema().lista()) {
                    if (!p.DeviceName.isEmpty() && nombre.startsWith(p.DeviceName))
                        selecciona_impresora(p.DeviceName); // the last match counts
                }
            }
            camino = ajuste_prueba(QStringLiteral("UsarCodigosControlTicket1")) == u"Si" ? CaminoPrueba::Raw
                                                                                         : CaminoPrueba::Objeto;
        } else {
            if (control && !comprueba_impresora_tickets()) {
                msgBox(QStringLiteral("Impresora de tickets no conectada o fuera de línea."), MsgIcon::Information);
                return false;
            }
            const QString retardo = ajuste_prueba(QStringLiteral("RetardoPuertoImpresion"));
            pausa = retardo.isEmpty() ? 100 : texto_a_long(retardo);
            puerto = ajuste_prueba(QStringLiteral("TicketPuerto"));
            if (numero_puerto_serie(puerto)) {
                camino = CaminoPrueba::Serie;
            } else {
                if (control && !hay_impresoras_instaladas()) {
                    avisa_sin_impresoras();
                    return false;
                }
                camino = CaminoPrueba::Fichero;
            }
        }
        QString nombre = settings().get(QStringLiteral("Instalación"), QStringLiteral("NombrePrograma"));
        if (nombre.isEmpty())
            nombre = kMorvel;
        const QStringList l = lineas_ticket_prueba(columnas, nombre);
        switch (camino) {
        case CaminoPrueba::Objeto:
            return prueba_por_objeto(l);
        case CaminoPrueba::Raw:
            return prueba_por_raw(l);
        case CaminoPrueba::Serie:
            return prueba_por_serie(l, *numero_puerto_serie(puerto), pausa);
        case CaminoPrueba::Fichero:
            return prueba_por_fichero(l, puerto, pausa);
        }
        return false;
    } catch (const std::exception& e) {
        if (comImpresora().abierto())
            comImpresora().cierra();
        muestra_error(e);
        return false;
    }
}

} // namespace vq
