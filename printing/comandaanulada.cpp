/*
 * Prints a slip telling the kitchen or bar that an ordered line was cancelled. The article's
 * printer code decides whether a slip is due and which receipt printer takes it, and that
 * printer's destination decides the layout of the text and the way it is sent. The text is
 * composed apart from the sending, and each sending routine throws when the printer does not take
 * the whole slip. imprime_comanda_anulada turns such errors into a message and a false result, and
 * does not pass them on.
 */
#include "printing/comandaanulada.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "devices/destino.h"
#include "devices/impresoras.h"
#include "devices/pintorbytes.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/windowservices.h"

#include <QDateTime>
#include <cmath>

namespace vq::impresion {

namespace {
    const QString kTituloAnulada = QStringLiteral("     COMANDA ANULADA");
    const QString kErrorImpresoraAnulada
        = QStringLiteral("Error de impresora. Por favor, revise la configuración de impresora.");

    QString ajuste_anulada(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }

    // The keys of receipt printer 1 or 2.
    struct ClavesAnulada {
        QString conexion, codigos, puerto, inicio, fin, prefijo;
    };
    // The keys of the two printers do not follow one pattern ("TicketPuerto" against
    // "PuertoTicket2"), so they are listed in full and not put together from a number.
    ClavesAnulada claves_anulada(bool segunda)
    {
        if (segunda)
            return { QStringLiteral("ConexionTicket2"), QStringLiteral("UsarCodigosControlTicket2"),
                QStringLiteral("PuertoTicket2"), QStringLiteral("Ticket2InicioDatos"),
                QStringLiteral("Ticket2FinDatos"), QStringLiteral("Ticket2") };
        return { QStringLiteral("ConexionTicket1"), QStringLiteral("UsarCodigosControlTicket1"),
            QStringLiteral("TicketPuerto"), QStringLiteral("TicketInicioDatos"), QStringLiteral("TicketFinDatos"),
            QStringLiteral("Ticket") };
    }

    // A step of the printout that the printer did not take whole.
    void fallo_anulada()
    {
        throw VqError(err::FileIo, kErrorImpresoraAnulada);
    }

    void anulada_por_objeto(const QStringList& l)
    {
        ObjetoImpresora& p = objeto_impresora();
        // The printer object is shared, so its font is saved before it is changed and put back
        // once the document ends, ahead of the throw for a failed print.
        GuardaFuenteImpresora fuente(p);
        p.FontName = QStringLiteral("Courier New");
        p.FontSize = 10;
        p.FontBold = true;
        p.FontUnderline = false;
        p.FontItalic = false;
        for (const QString& t : l)
            p.imprime(texto_sin_control(t));
        const bool ok = p.fin_documento();
        fuente.restaura();
        if (!ok)
            fallo_anulada();
    }

    // The slip's lines raw in one job of the current printer, with the
    // start and end of data.
    void anulada_por_cola(const QStringList& l, const ClavesAnulada& c)
    {
        // Leaving without a throw keeps the caller from showing a second message for the same
        // fault.
        if (!abre_impresora_raw(false))
            return; // the job layer has said why
        GuardaTrabajoRaw guarda;
        services().processEvents();
        PintorBytes pintor = PintorBytes::cola();
        pintor.secuencia(dime_codigos_control(c.inicio));
        for (const QString& t : l)
            pintor.linea(t);
        pintor.secuencia(dime_codigos_control(c.fin));
        services().processEvents();
        bool ok = pintor.termina();
        // The close stands on the left of && so that it runs even when termina has failed; the
        // other way round, a failed print would skip it and leave the job open.
        ok = cierra_impresora_raw() && ok;
        if (!ok)
            fallo_anulada();
    }

    // The settings prefix goes along with the port number when the painter is made. The start
    // codes come before the first line and the end codes after the last, and termina tells whether
    // it all went out.
    void anulada_por_serie(const QStringList& l, int numero, const ClavesAnulada& c)
    {
        PintorBytes pintor = PintorBytes::serie(numero, c.prefijo);
        pintor.secuencia(dime_codigos_control(c.inicio));
        for (const QString& t : l)
            pintor.linea(t);
        pintor.secuencia(dime_codigos_control(c.fin));
        if (!pintor.termina())
            fallo_anulada();
    }

    // For a destination that is not lento only the text lines are written, without start or end
    // codes.
    void anulada_por_fichero(const QStringList& l, const QString& puerto, const ClavesAnulada& c)
    {
        PintorBytes pintor = PintorBytes::fichero(puerto);
        // A printer's device file starts and ends its data as a serial port.
        if (pintor.lento())
            pintor.secuencia(dime_codigos_control(c.inicio));
        for (const QString& t : l)
            pintor.linea(t);
        if (pintor.lento())
            pintor.secuencia(dime_codigos_control(c.fin));
        if (!pintor.termina())
            fallo_anulada();
    }

    // Puts the normal pointer back on every way out.
    struct PunteroOcupado {
        PunteroOcupado() { services().setBusy(true); }
        ~PunteroOcupado() { services().setBusy(false); }
    };
} // namespace

QStringList lineas_comanda_anulada(
    FormaComanda forma, const QString& camarero, const QString& mesa, const QString& fecha, const QString& linea)
{
    // The page form is narrower. Its longest fixed line just fits: an 11-character label plus a
    // 16-character date such as "05-03-2024 21:30" makes 27.
    const int ancho = forma == FormaComanda::Objeto ? 27 : 40;
    const QString asteriscos(ancho, u'*');
    const QString guiones(ancho, u'-');
    // The three labels are padded to 11 characters each, so their colons and values line up in a
    // fixed-width font.
    const QString lc = QStringLiteral(" CAMARERO: ") + camarero;
    const QString lm = QStringLiteral("     MESA: ") + mesa;
    const QString lf = QStringLiteral("    FECHA: ") + fecha;
    const QString blanco = QStringLiteral(" ");
    QStringList l { asteriscos, kTituloAnulada, asteriscos };
    switch (forma) {
    case FormaComanda::Objeto:
        // This form leaves no blank line before the dashes, unlike the others. With the three
        // title lines it comes to 9 lines of text and 10 blank ones, 19 in all; the blanks at the
        // end advance the paper.
        l << lc << lm << lf << guiones << blanco << linea;
        for (int i = 0; i < 10; ++i)
            l << blanco;
        break;
    case FormaComanda::Cola:
        l << lc << lm << lf << blanco << guiones << blanco << linea;
        for (int i = 0; i < 11; ++i)
            l << blanco;
        break;
    case FormaComanda::Serie:
        // The serial form uses empty strings where the others use a single space, and has one more
        // blank under the title: 11 lines and 5 blanks, 16 in all.
        l << QString() << lc << lm << lf << QString() << guiones << QString() << linea;
        for (int i = 0; i < 5; ++i)
            l << QString();
        break;
    case FormaComanda::Fichero:
        l << lc << lm << lf << blanco << guiones << blanco << linea;
        for (int i = 0; i < 5; ++i)
            l << blanco;
        break;
    }
    return l;
}

bool se_imprimen_anulaciones()
{
    // Only the exact text "Si" turns the slips on; a missing setting or any other spelling leaves
    // them off.
    return ajuste_anulada(QStringLiteral("chkImprAnulaciones")) == u"Si";
}

bool imprime_comanda_anulada(
    const QString& articulo, const QString& camarero, const QString& mesa, const QString& linea)
{
    // A line made of the bare separator has no content to announce. This and the two tests that
    // follow return false without a message, since not printing is then the expected outcome.
    if (linea == u" - ")
        return false;
    if (!se_imprimen_anulaciones())
        return false;
    const QString codigo = dime_campo_tabla(QStringLiteral("Articulos"), articulo, QStringLiteral("impresora"), false, false);
    if (codigo == u"0")
        return false;
    // Code "1" goes to receipt printer 2 and any other code but "0" to printer 1: an article with
    // code "2" uses the keys of "TicketPuerto". The same test picks the destination below, and the
    // two have to agree or the codes of one printer would go to the other.
    const ClavesAnulada c = claves_anulada(codigo == u"1");
    const QString fecha = QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm"));
    try {
        const Destino d = elige_destino(codigo == u"1" ? 2 : 1);
        switch (d.forma) {
        case FormaDestino::Pagina:
        case FormaDestino::Cola: {
            // A printer not installed is said: the cancellation never
            // prints where the kitchen does not look.
            if (!selecciona_destino(d)) {
                msgBox(kErrorImpresoraAnulada + QStringLiteral("\r\n") + texto_cola_no_listada(d.conexion),
                    MsgIcon::None, MsgButtons::Ok);
                return false;
            }
            PunteroOcupado puntero;
            if (d.forma == FormaDestino::Pagina)
                anulada_por_objeto(lineas_comanda_anulada(FormaComanda::Objeto, camarero, mesa, fecha, linea));
            else
                anulada_por_cola(lineas_comanda_anulada(FormaComanda::Cola, camarero, mesa, fecha, linea), c);
            services().processEvents();
            return true;
        }
        case FormaDestino::Serie:
        case FormaDestino::Fichero:
            // Serial ports and files leave the switch to share the connection check below, which
            // the page and queue forms do not go through.
            break;
        }
        // The port of the printer that prints the slip is the one checked.
        if (!comprueba_impresora_tickets(c.puerto)) {
            msgBox(QStringLiteral("Impresora de tickets no conectada o fuera de línea."), MsgIcon::Information);
            return false;
        }
        // Made after the check, so its message appears with the normal pointer. If the printing
        // throws, the destructor runs before the handler does, and the error message gets the
        // normal pointer too.
        PunteroOcupado puntero;
        if (d.forma == FormaDestino::Serie)
            anulada_por_serie(
                lineas_comanda_anulada(FormaComanda::Serie, camarero, mesa, fecha, linea), d.numero_serie(), c);
        else
            anulada_por_fichero(
                lineas_comanda_anulada(FormaComanda::Fichero, camarero, mesa, fecha, linea), d.puerto, c);
        return true;
    } catch (const std::exception&) {
        // A throw halfway through a serial print can leave the port open; closing it here frees it
        // for the next print.
        if (comImpresora().abierto())
            comImpresora().cierra();
        msgBox(kErrorImpresoraAnulada, MsgIcon::None, MsgButtons::Ok);
        return false;
    }
}

} // namespace vq::impresion
