// What an answer to the question about a kitchen send left without its
// marks does on the ticket screen: the words that say what each answer
// prints, the ticket on screen following a "No" (the kitchen has what the
// send took, and what the ticket no longer holds of it is cancelled as any
// lowering is), and the records answered "Sí", which stay on file until the
// send that prints them again is over.
#include "pos/ticket/ticketpantalla.h"

#include "core/envioscocina.h"
#include "core/errores.h"
#include "core/formato.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "pos/ticket/ticketservicios.h"
#include "pos/ticket/ticketregistro.h"
#include "pos/ticket/ticketrejilla.h"
#include "printing/cocina.h"

#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <exception>

namespace vq::pos {

namespace {
    // Quantities keep a few decimals; a difference below this is none.
    constexpr double kMargenCocina = 0.00005;

    QString unidades_de(double n, const EnvioSinMarcas& e)
    {
        return formatea_valor(QVariant(n), tipo_valor::CantidadTicket) + QStringLiteral(" x ")
            + (e.descripcion.isEmpty() ? e.articulo : e.descripcion);
    }
} // namespace

int TicketPantalla::fila_de_envio(const QString& clave, const QString& articulo) const
{
    if (clave.isEmpty())
        return 0;
    const RejillaTexto& g = gridArticulos;
    for (int fila = 1; fila < g.Rows(); ++fila)
        if (g.TextMatrix(fila, col_ticket::EnvioCocina) == clave && g.TextMatrix(fila, col_ticket::Referencia) == articulo)
            return fila;
    return 0;
}

double TicketPantalla::cantidad_en_ticket(int32_t numero, const EnvioSinMarcas& e)
{
    if (e.linea == 0)
        return 0;
    // The ticket on screen is what a charge stores: its row, or none when
    // the row was deleted since.
    if (!TicketNuevo && texto_a_long(bdCampo[0]) == numero) {
        if (const int fila = fila_de_envio(e.clave, e.articulo); fila > 0)
            return std::max(0.0, valor_texto(gridArticulos.TextMatrix(fila, col_ticket::Cantidad)));
        if (ClavesQuitadas.contains(e.clave))
            return 0;
    }
    return std::max(0.0, cantidad_linea_de_envio(base_empresa_abierta(), numero, e.clave, e.articulo).value_or(0));
}

QString TicketPantalla::texto_respuestas_envios(int32_t numero, const std::vector<EnvioSinMarcas>& envios)
{
    QStringList otraVez, anuladas;
    bool enteras = true;
    for (const EnvioSinMarcas& e : envios) {
        double tiene = e.cantidad;
        try {
            tiene = cantidad_en_ticket(numero, e);
        } catch (const std::exception& ex) {
            escribe_causa_log(QStringLiteral("texto_respuestas_envios"), ex);
        }
        // Sí prints what the ticket holds beyond the kitchen's marks; No
        // takes the kitchen as having the whole send, and cancels what the
        // ticket no longer holds of it.
        const double imprime = std::max(0.0, std::min(e.cantidad, tiene) - e.marcada);
        const double sobran = std::max(0.0, e.cantidad - std::max(tiene, e.marcada));
        if (imprime > kMargenCocina)
            otraVez << unidades_de(imprime, e);
        if (imprime < e.cantidad - e.marcada - kMargenCocina)
            enteras = false;
        if (sobran > kMargenCocina)
            anuladas << unidades_de(sobran, e);
    }
    QString si;
    if (otraVez.isEmpty())
        si = QStringLiteral("Sí: se dan por no llegadas y no se imprime nada de ellas, porque el ticket ya no las "
                            "tiene; sale solo lo demás que quede por enviar.");
    else if (enteras)
        si = QStringLiteral("Sí: se imprimen de nuevo con lo demás que quede por enviar; si ya estaban en cocina, "
                            "pueden prepararse dos veces.");
    else
        si = QStringLiteral("Sí: se imprime de nuevo solo lo que el ticket tiene ahora de ellas (%1), con lo demás "
                            "que quede por enviar; si ya estaba en cocina, puede prepararse dos veces.")
                 .arg(otraVez.join(QStringLiteral(", ")));
    QString no;
    if (!anuladas.isEmpty() && anulaciones && anulaciones->se_imprimen())
        no = QStringLiteral("No: se dan por enviadas sin imprimirlas, sale en cocina la anulación de lo que el ticket "
                            "ya no tiene (%1) y solo lo demás que quede por enviar; si no llegaron, la cocina recibirá "
                            "la anulación de algo que no tiene.")
                 .arg(anuladas.join(QStringLiteral(", ")));
    else
        no = QStringLiteral("No: se dan por enviadas sin imprimirlas y sale solo lo demás; si no llegaron, no se "
                            "prepararán.");
    return si + u'\n' + no + QStringLiteral("\nCancelar: no se envía nada.");
}

void TicketPantalla::sigue_envios_en_pantalla(int32_t numero, const std::vector<EnvioSinMarcas>& envios)
{
    if (TicketNuevo || numero == 0 || texto_a_long(bdCampo[0]) != numero)
        return;
    RejillaTexto& g = gridArticulos;
    db::Database& base = base_empresa_abierta();
    // A row whose marks alone follow the file is no change of the screen's.
    const QStringList antes = imagen_guardado();
    const auto fin = qScopeGuard([&] { marcas_sin_cambio(antes); });
    for (const EnvioSinMarcas& e : envios) {
        if (e.linea == 0 || e.clave.isEmpty())
            continue;
        if (const int fila = fila_de_envio(e.clave, e.articulo); fila > 0) {
            // The row shows what the kitchen has now, less the slips still
            // to print of it; what it holds below that is lowered as any
            // lowering of sent units is, its slip printed with the save.
            double marca = 0;
            {
                auto c = base.openCursor(QStringLiteral("SELECT [CantidadImpresa2] FROM [Lineas Tickets de Venta] "
                                                        "WHERE [Numero] = ? AND [EnvioCocina] = ? AND [Articulo] = ?"),
                    { numero, e.clave, e.articulo });
                if (c->eof())
                    continue;
                marca = db::toDouble(c->value(0));
            }
            g.setTextMatrix(fila, col_ticket::Impreso2, QStringLiteral("Si"));
            g.setTextMatrix(fila, col_ticket::CantidadImpresa2, texto_cantidad(marca - unidades_por_anular(fila)));
            anula_lo_enviado(fila, valor_texto(g.TextMatrix(fila, col_ticket::Cantidad)), false);
        } else if (ClavesQuitadas.contains(e.clave)) {
            // Deleted on screen since: the deletion's slip takes what the
            // send put in the kitchen too.
            const double unidades = e.cantidad - e.marcada;
            if (unidades > kMargenCocina && anulaciones && anulaciones->se_imprimen())
                anula_en_cocina(e.articulo,
                    texto_cantidad(unidades) + QStringLiteral(" - ")
                        + (e.descripcion.isEmpty() ? e.articulo : e.descripcion),
                    0, 0, unidades);
        }
    }
}

bool TicketPantalla::reimpresion_respondida(int32_t numero, const std::vector<EnvioSinMarcas>& envios) const
{
    return numero != 0 && NumeroReimpresion == numero && !envios.empty()
        && std::all_of(envios.begin(), envios.end(),
            [this](const EnvioSinMarcas& e) { return ClavesReimpresion.contains(e.clave); });
}

void TicketPantalla::cierra_envios_ticket(int32_t numero)
{
    // The records answered "Sí" whose lines this send left owed (it stopped
    // before their printer took them) stay, still to print; the others were
    // taken over by this send's own records, or name nothing to print.
    const bool respondidas = numero != 0 && NumeroReimpresion == numero;
    QStringList quedan;
    if (respondidas) {
        try {
            quedan = envios_con_lineas_por_enviar(base_empresa_abierta(), numero, ClavesReimpresion);
        } catch (const std::exception& e) {
            escribe_causa_log(QStringLiteral("cierra_envios_ticket"), e);
            quedan = ClavesReimpresion;
        }
    }
    try {
        // Every mark on file: what the copies that mark nothing recorded
        // goes too.
        if (!retenido_por_marcas(numero)) {
            impresion::olvida_envios_ticket(numero, quedan);
        } else if (respondidas) {
            impresion::NotaEnvio idas { numero, {} };
            for (const QString& k : ClavesReimpresion)
                if (!quedan.contains(k))
                    idas.claves << k;
            impresion::olvida_envio_cocina(idas);
        }
    } catch (const std::exception& e) {
        escribe_causa_log(QStringLiteral("cierra_envios_ticket"), e);
    }
    if (respondidas) {
        ClavesReimpresion = quedan;
        if (quedan.isEmpty())
            NumeroReimpresion = 0;
    }
}

} // namespace vq::pos
