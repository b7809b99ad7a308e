// The kitchen slips this terminal saw end and could not settle on file: the
// lowered marks of a slip printed (or surely not printed, or answered)
// whose write the file refused or lost. The record of each stays on file,
// so another terminal asks about it; this one knows, and stores it as soon
// as the file takes the write, without a question. They are kept by the
// running program, beyond the screen that printed them, for the company
// file and terminal number they were printed with.
#include "pos/ticket/ticketpantalla.h"
#include "pos/ticket/ticketregistro.h"
#include "pos/ticket/ticketrejilla.h"

#include "core/envioscocina.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/context.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/server.h"
#include "platform/db/values.h"
#include "platform/error.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vq::pos {

namespace {

    struct AnulacionVista {
        QString empresa, terminal;
        int32_t numero = 0; // its ticket's
        QString clave; // its record's
        QString articulo;
        QString linea; // the slip's text, for the box
        double sinDecir = 0; // units the kitchen was not told of
        std::optional<double> nivel; // a lowered line's: what the kitchen keeps
    };
    struct AnulacionesVistas {
        std::vector<AnulacionVista> lista;
    };
    std::vector<AnulacionVista>& vistas() { return context().part<AnulacionesVistas>().lista; }

    // A slip of a lowered line has its record under the line's key and a
    // mark of its own (":1" to ":9").
    QString linea_de_clave(const QString& clave)
    {
        const qsizetype i = clave.indexOf(u':');
        return i < 0 ? QString() : clave.left(i);
    }

    // Whether a line of those slips (found by its key) stands now on ticket
    // numero, moved there since they printed; a file that does not answer
    // leaves it so.
    template <typename Filtro>
    bool lineas_en_ticket(int32_t numero, const std::vector<AnulacionVista>& lista, const Filtro& de)
    {
        QString condicion;
        QVariantList claves { numero };
        for (const AnulacionVista& v : lista)
            if (de(v) && !linea_de_clave(v.clave).isEmpty()) {
                condicion += condicion.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
                claves << linea_de_clave(v.clave);
            }
        if (condicion.isEmpty())
            return false;
        try {
            auto c = base_empresa_abierta().openCursor(QStringLiteral("SELECT Count(*) FROM [Lineas Tickets de Venta] "
                                                                      "WHERE [Numero] = ? AND [EnvioCocina] IN (")
                    + condicion + u')',
                db::Params(claves));
            return !c->eof() && db::toDouble(c->value(0)) > 0;
        } catch (const std::exception& e) {
            escribe_causa_log(QStringLiteral("guarda_anulaciones_vistas"), e);
            return true;
        }
    }

    void recuerda(AnulacionVista a)
    {
        for (AnulacionVista& v : vistas())
            if (v.empresa == a.empresa && v.clave == a.clave) {
                v = std::move(a);
                return;
            }
        vistas().push_back(std::move(a));
    }

} // namespace

void TicketPantalla::recuerda_anulaciones_vistas(
    const std::vector<std::pair<QString, double>>& asientos, const std::vector<AnulacionCocina>& lista)
{
    for (const auto& [clave, sinDecir] : asientos) {
        AnulacionVista v { estado().FicheroEmpresa, TerminalActual, 0, clave, {}, {}, sinDecir, std::nullopt };
        for (const AnulacionCocina& a : lista) {
            if (a.clave != clave)
                continue;
            v.numero = a.numero;
            v.articulo = a.articulo;
            v.linea = a.linea;
            if (a.fila > 0)
                v.nivel = a.hasta + sinDecir;
        }
        recuerda(std::move(v));
    }
}

void TicketPantalla::recuerda_anulaciones_vistas(
    int32_t numero, const std::vector<EnvioSinMarcas>& dichas, qsizetype cuantas)
{
    for (qsizetype i = 0; i < cuantas && i < qsizetype(dichas.size()); ++i) {
        const EnvioSinMarcas& a = dichas[size_t(i)];
        recuerda({ estado().FicheroEmpresa, TerminalActual, numero, a.clave, a.articulo,
            formatea_valor(QVariant(a.marcada - a.cantidad), tipo_valor::CantidadTicket) + QStringLiteral(" - ")
                + (a.descripcion.isEmpty() ? a.articulo : a.descripcion),
            0, a.linea > 0 ? std::optional<double>(a.cantidad) : std::nullopt });
    }
}

bool TicketPantalla::guarda_anulaciones_vistas(bool decir, int32_t numero)
{
    const QString empresa = estado().FicheroEmpresa;
    const auto propia = [&](const AnulacionVista& v) { return v.empresa == empresa && v.terminal == TerminalActual; };
    std::vector<AnulacionVista>& lista = vistas();
    if (std::none_of(lista.begin(), lista.end(), propia))
        return true;
    // Each ticket's in a write of its own: one the file refuses holds back
    // that ticket alone, never a charge or a send of another.
    std::vector<int32_t> tickets;
    for (const AnulacionVista& v : lista)
        if (propia(v) && std::find(tickets.begin(), tickets.end(), v.numero) == tickets.end())
            tickets.push_back(v.numero);
    bool guardadas = false;
    bool quedan = false;
    for (const int32_t ticket : tickets) {
        const auto delTicket = [&](const AnulacionVista& v) { return propia(v) && v.numero == ticket; };
        // The ticket this screen holds, or one whose line has moved onto it.
        const bool propio = numero != 0 && (ticket == numero || lineas_en_ticket(numero, lista, delTicket));
        try {
            db::Database& base = base_empresa_abierta();
            db::Transaction transaccion(base);
            // Another ticket is written only while no other terminal holds
            // it, under this write's lock: that terminal's next save would
            // put its own marks back over these. Then it waits for this
            // terminal to show it, or for another to ask.
            if (!propio && !comprueba_ticket_guardado(base, ticket, TerminalActual, false).aceptado())
                continue;
            // One settled elsewhere meanwhile is left as it is.
            for (const AnulacionVista& v : lista)
                if (delTicket(v))
                    asienta_anulacion_cocina(base, v.clave, v.sinDecir);
            transaccion.commit();
        } catch (const std::exception& ex) {
            escribe_causa_log(QStringLiteral("guarda_anulaciones_vistas"), ex);
            if (!propio)
                continue;
            quedan = true;
            if (decir) {
                const auto* p = dynamic_cast<const VqError*>(&ex);
                const VqError e = p ? *p : VqError(err::Generic, QString::fromUtf8(ex.what()));
                QStringList lineas;
                for (const AnulacionVista& v : lista)
                    if (delTicket(v) && !v.linea.isEmpty())
                        lineas << v.linea;
                const QString causa = e.numero() == db::dberr::NetworkError || e.numero() == db::dberr::CommitUnknown
                    ? QStringLiteral("se perdió la conexión con el servidor")
                    : e.descripcion();
                muestra_error_guardado(VqError(e.numero(),
                    QStringLiteral("Este terminal imprimió en cocina la anulación de %1, pero todavía no se ha podido "
                                   "guardar en el fichero (%2). No se envía ni se cobra nada de este ticket hasta "
                                   "guardarlo: vuelva a intentarlo cuando se pueda guardar.")
                        .arg(lineas.isEmpty() ? QStringLiteral("sus líneas") : lineas.join(QStringLiteral(", ")),
                            causa),
                    e.detalle()));
            }
            continue;
        }
        std::erase_if(lista, delTicket);
        guardadas = true;
    }
    // The screen shows the marks as the file holds them now: a later save
    // writes them back so.
    if (guardadas) {
        try {
            muestra_marcas_cocina(texto_a_long(bdCampo[0]));
        } catch (const std::exception& e) {
            escribe_causa_log(QStringLiteral("guarda_anulaciones_vistas"), e);
        }
    }
    return !quedan;
}

bool TicketPantalla::guarda_lo_visto_en_cocina(int32_t numero)
{
    if (TicketNuevo || numero == 0)
        return guarda_anulaciones_vistas(true);
    return guarda_marcas_sin_guardar(numero) && guarda_anulaciones_vistas(true, numero);
}

QStringList TicketPantalla::claves_anulaciones_vistas() const
{
    QStringList r;
    for (const AnulacionVista& v : vistas())
        if (v.empresa == estado().FicheroEmpresa && v.terminal == TerminalActual)
            r << v.clave;
    return r;
}

std::optional<double> TicketPantalla::nivel_anulaciones_vistas(const QString& clave, const QString& articulo) const
{
    std::optional<double> r;
    if (clave.isEmpty())
        return r;
    for (const AnulacionVista& v : vistas())
        if (v.empresa == estado().FicheroEmpresa && v.terminal == TerminalActual && v.nivel && v.articulo == articulo
            && linea_de_clave(v.clave) == clave)
            r = std::min(r.value_or(*v.nivel), *v.nivel);
    return r;
}

std::optional<double> TicketPantalla::nivel_cocina(int fila, bool borrada)
{
    RejillaTexto& g = gridArticulos;
    const QString clave = g.TextMatrix(fila, col_ticket::EnvioCocina);
    if (clave.isEmpty() || !anulaciones || !anulaciones->se_imprimen())
        return std::nullopt;
    const QString articulo = g.TextMatrix(fila, col_ticket::Referencia);
    std::optional<double> nivel = nivel_anulaciones_vistas(clave, articulo);
    if (nivel)
        guarda_anulaciones_vistas(false);
    // Another terminal's: read from the file (a server known lost is not
    // waited for; the mark, or what this terminal saw, stands then).
    if (borrada && !TicketNuevo && !db::serverKnownLost()) {
        try {
            if (const std::optional<double> otro
                = nivel_anulaciones_linea(base_empresa_abierta(), clave, articulo, claves_anulaciones_vistas()))
                nivel = std::min(nivel.value_or(*otro), *otro);
        } catch (const std::exception& e) {
            escribe_causa_log(QStringLiteral("nivel_cocina"), e);
        }
    }
    return nivel;
}

} // namespace vq::pos
