/*
 * Prints a sample receipt by one of four ways. The entry function reads the settings, asks for the
 * destination of printer 1, turns its form into a way, and only then builds the text, so a printer
 * or port that is refused costs nothing. All ways share the same list of lines and pick them by
 * index. The printer object sets fonts itself, while the other three share one routine that mixes
 * text with control sequences from the settings. Exceptions from any step end in the entry
 * function's catch, which closes the serial port if it is open, shows the error and returns false.
 */
#include "devices/ticketprueba.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sistema.h"
#include "devices/destino.h"
#include "devices/impresoras.h"
#include "devices/pintorbytes.h"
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
    // Title when the settings hold no program name, and on the serial and file ways the title
    // whatever that name is.
    const QString kMorvel = QStringLiteral("Morvel");
    const QString kNoTodoEnviado = QStringLiteral("La impresora no ha recibido todo el ticket");
    QString ajuste_prueba(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }

    // Cola goes out as Raw and Pagina as Objeto; the serial and file forms keep their own way.
    enum class CaminoPrueba { Objeto, Raw, Serie, Fichero };

    // Path 1: the printer object, in Courier New 8.
    bool prueba_por_objeto(const QStringList& l)
    {
        ObjetoImpresora& p = objeto_impresora();
        // Made before the first font change, because restaura below has to put back the font from
        // before the receipt.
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
        // This blank and the one before l[14] stand in for the empty entries 11 and 13, so an
        // index moved in the list must be moved here too.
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
        // The result is kept first, so that the font is put back whether or not the printer took
        // the document.
        const bool ok = p.fin_documento();
        services().processEvents();
        fuente.restaura();
        services().processEvents();
        return ok;
    }

    // The pieces of the three byte paths, which differ in the start and end
    // sequences (the file has none), the big title of the raw job and the
    // pauses. sec writes a sequence, linea a line followed, when asked, by
    // the pause (a slow device's only).
    void emite_prueba_bytes(const QStringList& l, PintorBytes& pintor, int pausa, bool marco, bool raw)
    {
        // Sequences are looked up by their setting key at each use, so the codes follow the
        // settings and none is written here.
        auto sec = [&](const char* clave) { pintor.secuencia(dime_codigos_control(QString::fromUtf8(clave)), true); };
        auto linea = [&](const QString& t, bool con_pausa) {
            pintor.linea(t);
            if (con_pausa)
                pintor.pausa(pausa);
        };
        if (marco)
            sec("TicketInicioDatos");
        linea(l[0], true);
        sec("TicketActivaGrande");
        // Only the raw job prints the name handed in as l[1]; the two port ways print the
        // constant.
        linea(raw ? l[1] : kMorvel, true);
        sec("TicketQuitaGrande");
        for (int i = 2; i <= 10; ++i)
            linea(l[i], true);
        linea(raw ? QStringLiteral(" ") : QString(), true);
        sec("TicketActivaGrande");
        linea(l[12], true);
        sec("TicketQuitaGrande");
        if (raw)
            pintor.linea_compuesta({});
        else
            linea(QString(), true);
        sec("TicketActivaSubrayado");
        linea(l[14], true);
        linea(l[15], true);
        sec("TicketQuitaSubrayado");
        sec("TicketActivaColor");
        linea(l[16], true);
        sec("TicketQuitaColor");
        // With the start and end sequences these two blanks go out without a pause between them;
        // without the sequences they ask for it like the other lines.
        linea(QStringLiteral(" "), !marco);
        linea(QStringLiteral(" "), !marco);
        if (raw)
            services().processEvents();
        // The cut has two places: ahead of the fifteen blank lines on the port ways, after them in
        // the raw job.
        if (!raw)
            sec("TicketCortePapel");
        for (int i = 0; i < 15; ++i)
            linea(QStringLiteral(" "), true);
        if (raw)
            sec("TicketCortePapel");
        if (marco)
            sec("TicketFinDatos");
    }

    // Path 2: one raw job on the current printer.
    bool prueba_por_raw(const QStringList& l)
    {
        // A job that does not open gives false at once, before any byte is written; the port ways
        // throw instead.
        if (!abre_impresora_raw(false))
            return false;
        // Lives from the opening to the return, so an exception on the way also runs its
        // destructor.
        GuardaTrabajoRaw guarda;
        PintorBytes pintor = PintorBytes::cola();
        emite_prueba_bytes(l, pintor, 0, true, true);
        bool ok = pintor.termina();
        // The close stands first in the condition: with "ok &&" in front, a failed write would
        // skip it and leave the job open.
        ok = cierra_impresora_raw() && ok;
        services().processEvents();
        return ok;
    }

    // Path 3: the receipt printer's serial port.
    bool prueba_por_serie(const QStringList& l, int numero, int pausa)
    {
        PintorBytes pintor = PintorBytes::serie(numero, QStringLiteral("Ticket"));
        emite_prueba_bytes(l, pintor, pausa, true, false);
        // Thrown rather than returned, so that the caller's catch closes the port and shows the
        // text.
        if (!pintor.termina())
            throw VqError(err::FileIo, kNoTodoEnviado);
        return true;
    }

    // Path 4: the port opened as a file; every piece ends in CR LF.
    bool prueba_por_fichero(const QStringList& l, const QString& puerto, int pausa)
    {
        PintorBytes pintor = PintorBytes::fichero(puerto);
        // A printer's device file starts and ends its data as a serial port.
        emite_prueba_bytes(l, pintor, pausa, pintor.lento(), false);
        // Kept in a variable so that pending events are handled before a failure is thrown.
        const bool ok = pintor.termina();
        services().processEvents();
        if (!ok)
            throw VqError(err::FileIo, kNoTodoEnviado);
        return true;
    }
} // namespace

// Positions are a contract with the printing routines: 1 is the title, 2 to 10 the date, time and
// articles, 12 the total, 14 to 16 the closing lines. The amounts are fixed text and agree with
// each other: 6,01 + 2,50 + 6,50 + 8,30 = 23,31. Only the three rules follow the width.
QStringList lineas_ticket_prueba(int columnas, const QString& nombre)
{
    // Zero is accepted and gives empty rules; below zero is an error.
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
        const bool control = ajuste_prueba(QStringLiteral("ActivarControlPuerto")) == u"Si";
        const QString columnas_texto = ajuste_prueba(QStringLiteral("TicketNumeroColumnas"));
        // An empty setting means 40 columns; a number below zero passes here and is refused when
        // the lines are built.
        const int columnas = columnas_texto.isEmpty() ? 40 : texto_a_entero(columnas_texto);
        const Destino destino = elige_destino(1);
        CaminoPrueba camino = CaminoPrueba::Objeto;
        int pausa = 0;
        switch (destino.forma) {
        case FormaDestino::Cola:
        case FormaDestino::Pagina:
            // The object and raw ways print on the current printer, so the destination's printer
            // must be made current before either starts.
            if (!selecciona_destino(destino))
                throw VqError(err::Generic, texto_cola_no_listada(destino.conexion));
            camino = destino.forma == FormaDestino::Cola ? CaminoPrueba::Raw : CaminoPrueba::Objeto;
            break;
        case FormaDestino::Serie:
        case FormaDestino::Fichero:
            // The check is made only with the port control switched on; without it the receipt is
            // tried straight away.
            if (control && !comprueba_impresora_tickets()) {
                msgBox(QStringLiteral("Impresora de tickets no conectada o fuera de línea."), MsgIcon::Information);
                return false;
            }
            // Read for the two port forms only; elsewhere the pause stays 0.
            pausa = retardo_puerto_impresion();
            if (destino.forma == FormaDestino::Serie) {
                camino = CaminoPrueba::Serie;
            } else {
                if (control && !hay_impresoras_instaladas()) {
                    avisa_sin_impresoras();
                    return false;
                }
                camino = CaminoPrueba::Fichero;
            }
            break;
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
            return prueba_por_serie(l, destino.numero_serie(), pausa);
        case CaminoPrueba::Fichero:
            return prueba_por_fichero(l, destino.puerto, pausa);
        }
        return false;
    } catch (const std::exception& e) {
        // A failed serial receipt can leave the port open; it is closed before the message, so it
        // is not held while the person reads.
        if (comImpresora().abierto())
            comImpresora().cierra();
        muestra_error(e);
        return false;
    }
}

} // namespace vq
