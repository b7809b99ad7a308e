/*
 * Composes receipt lines in memory and sends them to a receipt printer. coloca writes each item
 * into its line, and emite_buffer picks the way out through elige_forma_emision, sends the lines
 * up to the last item placed and empties them so that the buffer can be filled again. The printer
 * object receives the lines as one drawn page; the other ways receive them as bytes with their
 * control sequences. Port, sequences and delay come from the stored settings of the printer.
 */
#include "printing/lineasticket.h"

#include "core/estado.h"
#include "core/formato.h"
#include "core/sistema.h"
#include "devices/destino.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/recibopagina.h"
#include "devices/salidatickets.h"
#include "platform/context.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/windowservices.h"
#include "printing/pasoformato.h"

#include <cmath>

namespace vq::impresion {

namespace {
    QString ajuste_lineas(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }

    // Half-way values go to the even neighbour.
    int redondea_par(double v) { return static_cast<int>(std::nearbyint(v)); }

} // namespace

// Rounds as coloca does, so a buffer of this size holds every item of the section: Verticals 1,
// 3.5 and 2 give 4. A section without items gives 1.
int dime_ultima_linea_formato(int32_t codigo, const QString& ubicacion)
{
    auto c = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT Vertical FROM [Campos Impresion Documentos] WHERE Codigo = ? AND Ubicacion = ?"),
        db::Params { codigo, ubicacion });
    int ultima = 1;
    for (; !c->eof(); c->moveNext())
        ultima = std::max(ultima, redondea_par(c->number(0)));
    return ultima;
}

// m_lineas and m_tramos run in parallel, one entry per line, and must always be resized together.
BufferLineasTicket::BufferLineasTicket(int n)
    : m_lineas(std::max(n, 1))
    , m_tramos(std::max(n, 1))
{
}

void BufferLineasTicket::coloca(const ElementoLinea& e, const QString& texto)
{
    const int v = redondea_par(e.vertical);
    m_ultima = v;
    if (v < 1)
        return;
    if (v > lineas()) {
        m_lineas.resize(v);
        m_tramos.resize(v);
    }
    // Taken after the resize, which may move the lines and leave an earlier reference dangling.
    LineaTicket& l = linea(v);
    QList<TramoLinea>& tramos = m_tramos[v - 1];
    // A line already sent starts again.
    if (l.texto.isEmpty())
        tramos.clear();
    // Columns are whole numbers in the designer; a fraction goes to the nearest.
    const int h = redondea_par(e.horizontal);
    const int largo = static_cast<int>(l.texto.size());
    if (h >= 1 && e.alineacion == u"Derecha") {
        coloca_derecha_linea(l.texto, tramos, texto, h);
    } else if (h >= 1 && largo < h) {
        // Pads so that the text begins in column h, counted from 1: with 5 characters held and h =
        // 10, four spaces are added and the text starts at the tenth character.
        l.texto += QString(h - largo - 1, u' ') + texto;
        anota_tramo_linea(tramos, l.texto, texto, false);
    }
    // The last item sets the line's font and size, while the flags add up: one bold item makes the
    // whole line bold, and any color but "Negro" marks it as colored.
    l.fuente = e.fuente;
    l.tamaño = redondea_par(e.tamaño);
    l.negrita = l.negrita || e.negrita;
    l.cursiva = l.cursiva || e.cursiva;
    l.subrayado = l.subrayado || e.subrayado;
    l.color = l.color || e.color != u"Negro";
}

FormaEmision elige_forma_emision(int n, const QString& conexion, const QString& codigos_control)
{
    switch (destino_de(n, conexion, codigos_control).forma) {
    case FormaDestino::Cola:
        return FormaEmision::ColaCodigos;
    case FormaDestino::Pagina:
        return FormaEmision::Objeto;
    case FormaDestino::Serie:
        return FormaEmision::Serie;
    case FormaDestino::Fichero:
        break;
    }
    return FormaEmision::Fichero;
}

PintorBytes abre_pintor_bytes(FormaEmision forma, const ClavesImpresoraTicket& c)
{
    QString puerto = ajuste_lineas(c.puerto);
    if (puerto.compare(QStringLiteral("Impresora"), Qt::CaseInsensitive) == 0)
        puerto = QStringLiteral("LPT1");
    switch (forma) {
    case FormaEmision::Serie:
        // The serial port number is the last character of the port's text: "COM3" gives 3.
        return PintorBytes::serie(texto_a_entero(puerto.right(1)), c.prefijo);
    case FormaEmision::Fichero:
        return PintorBytes::fichero(puerto);
    default:
        return PintorBytes::cola();
    }
}

bool emite_buffer(BufferLineasTicket& b, int n, const QString& conexion, const QString& codigos_control,
    const QStringList& preambulo, bool en_lugar)
{
    const ClavesImpresoraTicket c = ClavesImpresoraTicket::de(n);
    const SecuenciasLinea s = SecuenciasLinea::de(c);
    const int ultima = std::min(b.ultima(), b.lineas());
    const FormaEmision forma = elige_forma_emision(n, conexion, codigos_control);
    if (forma == FormaEmision::Objeto) {
        // A page printer: the lines by character cells, in a fixed-pitch
        // family, no sequence.
        QList<LineaTicket> pagina;
        for (int i = 1; i <= ultima; ++i) {
            LineaTicket& l = b.linea(i);
            if (i == 1) {
                for (const QString& t : preambulo) {
                    LineaTicket p = l;
                    p.texto = t;
                    pagina << p;
                }
                // Leaves before any line is emptied, so the composed lines keep their text for a
                // later call.
                if (en_lugar)
                    break;
            }
            pagina << l;
            // Emptied only after the copy has gone into pagina. The empty text is also what makes
            // coloca forget the line's old items.
            l.texto.clear();
        }
        dibuja_recibo(objeto_impresora(), pagina);
        return true;
    }
    const int retardo = retardo_puerto_impresion();
    PintorBytes pintor = abre_pintor_bytes(forma, c);
    // A plain port file has no start and end of data; a printer's device
    // file has them, as a serial port (the code page is chosen there).
    const bool marco = forma != FormaEmision::Fichero || pintor.lento();
    if (marco)
        pintor.secuencia(dime_codigos_control(c.inicio));
    for (int i = 1; i <= ultima; ++i) {
        if (i == 1) {
            for (const QString& p : preambulo) {
                pintor.linea(p);
                pintor.pausa(retardo);
            }
            if (en_lugar)
                break;
        }
        pintor.linea(b.linea(i), s);
        b.linea(i).texto.clear();
        pintor.pausa(retardo);
    }
    if (marco)
        pintor.secuencia(dime_codigos_control(c.fin));
    services().processEvents();
    return pintor.termina();
}

} // namespace vq::impresion
