// The print buttons of the ticket screen: the kitchen order, the bill of a
// parked ticket and the receipt of a closed one, the reprint, and the window
// that turns a ticket into an invoice.
//
// A printer that does not take a job is told, and nothing is recorded for
// it: the kitchen lines stay to send and no print is logged.
#include "pos/ticket/ticketpantalla.h"

#include "core/envioscocina.h"
#include "core/formatosimpresora.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/formatosimpresora.h"
#include "core/funcionesvarias.h"
#include "devices/segundaimpresora.h"
#include "documents/ventafactura.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "pos/ticket/ticketregistro.h"
#include "pos/ticket/ticketrejilla.h"
#include "printing/cocina.h"
#include "printing/documentospapel.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace vq::pos {

namespace {

    bool ajuste_impresion_si(const QString& clave)
    {
        return settings().get(QStringLiteral("OpcionesTPV"), clave) == QStringLiteral("Si");
    }

    const QString kSoloCerrados = QStringLiteral("Solo se pueden imprimir tickets cerrados.");

    // The routing values of the kitchen and bar printers.
    const int kRutasCocina[] = { 1, 2, 3, 4, 5 };

    // Puts a flag back when the command ends, whatever way it ends.
    struct RestauraBandera {
        bool& bandera;
        bool valor;
        ~RestauraBandera() { bandera = valor; }
    };

} // namespace

void TicketPantalla::btnImpresora2_Click()
{
    // A payment kept on screen: what was rung since the ticket was stored
    // is on no file yet, and the order is sent from the file.
    if (Estado == EstadoTicket::Cobrando) {
        msgBox(texto_pago_retenido(QStringLiteral("la comanda no se envía a cocina")), MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        return;
    }
    try {
        estado().ImprimiendoComprobante = false;
        int32_t numero = texto_a_long(bdCampo[0]);
        if (!TicketNuevo && !hay_lineas_rejilla() && cambios_sin_guardar()) {
            // A parked ticket left without lines is not parked again, but
            // its lines taken off are stored, as leaving the table stores
            // them: what the kitchen may have of them is then asked about,
            // as of lines no longer on the ticket.
            if (!guarda_cambios_pantalla())
                return;
            numero = texto_a_long(bdCampo[0]);
        } else if (!etiImportes[8].isEmpty()) {
            SeguirTrasComanda = false;
            RestauraBandera vuelve { SeguirTrasComanda, true };
            // The orders go out for the number the park stored the ticket
            // under, which a new ticket may change when its number was taken.
            UltimoTicketGuardado = 0;
            aplaza_de_paso();
            if (UltimoTicketGuardado != 0) {
                numero = UltimoTicketGuardado;
            } else if (cambios_sin_guardar()) {
                // The park was declined or failed: the kitchen would get what
                // the file holds, not the ticket shown.
                msgBox(QStringLiteral("El ticket no se ha aplazado: la comanda no se envía a cocina hasta que se "
                                      "aplace."),
                    MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
                return;
            }
        }
        // What an earlier order took and the file may lack is stored before
        // the file is asked what is left to send.
        if (!guarda_marcas_sin_guardar(numero))
            return;
        // A charged ticket sends what its charge did not; with nothing
        // left to send the press is answered, not ignored.
        if (Estado == EstadoTicket::Cerrado && !pendiente_cocina(numero, 0, true)
            && std::none_of(std::begin(kRutasCocina), std::end(kRutasCocina),
                [&](int n) { return pendiente_cocina(numero, n, false); }))
            msgBox(QStringLiteral("Este ticket ya está cobrado y no le queda nada por enviar a cocina."),
                MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        else
            envia_comandas(numero, true);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    if (OpcionVerificaCamarero == QStringLiteral("Si"))
        btnCamarero_Click();
    if (OpcionMostrarSala == QStringLiteral("Si"))
        btnComedor_Click();
}

void TicketPantalla::muestra_marcas_cocina(int32_t numero)
{
    if (TicketNuevo || numero == 0 || texto_a_long(bdCampo[0]) != numero)
        return;
    RejillaTexto& g = gridArticulos;
    const QStringList antes = imagen_guardado();
    // The stored lines are the screen's lines with text, in order, as a load
    // shows them; a line that is not the stored one ends the match.
    db::Database& base = base_empresa_abierta();
    const bool conEnvio = base.fieldExists(QStringLiteral("Lineas Tickets de Venta"), kColumnaEnvioCocina);
    auto c = base.openCursor(QStringLiteral("SELECT [Articulo], [Impreso2], [CantidadImpresa2]%1 "
                                            "FROM [Lineas Tickets de Venta] WHERE [Numero] = ? ORDER BY [Linea]")
                                 .arg(conEnvio ? QStringLiteral(", [EnvioCocina]") : QString()),
        { numero });
    for (int fila = 1; !c->eof() && fila < g.Rows(); ++fila) {
        if (g.TextMatrix(fila, col_ticket::Referencia).isEmpty() && g.TextMatrix(fila, col_ticket::Descripcion).isEmpty())
            continue;
        if (g.TextMatrix(fila, col_ticket::Referencia) != db::toText(c->value(0)))
            break;
        g.setTextMatrix(
            fila, col_ticket::Impreso2, db::toBool(c->value(1)) ? QStringLiteral("Si") : QStringLiteral("No"));
        // A line taken off on the screen whose slip waits for the save
        // shows what the kitchen keeps once it is told, as the save expects.
        const double porAnular = unidades_por_anular(fila);
        g.setTextMatrix(fila, col_ticket::CantidadImpresa2,
            porAnular > 0 ? texto_cantidad(db::toDouble(c->value(2)) - porAnular) : formatea_valor(c->value(2)));
        // The key of the line's send goes with it in the next save.
        if (conEnvio)
            g.setTextMatrix(fila, col_ticket::EnvioCocina, db::toText(c->value(3)));
        c->moveNext();
    }
    // The marks are what the file holds: they are no change of the screen's
    // to store.
    marcas_sin_cambio(antes);
}

bool TicketPantalla::retiene_para_cocina(int32_t numero)
{
    if (numero == 0)
        return true;
    QString marca;
    try {
        sigue_terminal_propio();
        db::Database& base = base_empresa_abierta();
        marca = marca_terminal_ticket(base, numero, TerminalActual, false);
        // A screen without a number of its own holds nothing, as it never
        // does; a ticket held elsewhere is that terminal's to send.
        if (vb::val(marca) == 0 && vb::val(TerminalActual) != 0) {
            marca = marca_terminal_ticket(base, numero, TerminalActual, true);
            if (marca == TerminalActual) {
                RetenidosPorCocina.insert(numero);
                retoma_suelta_del_programa(numero);
            }
        }
    } catch (const std::exception& ex) {
        // Nothing went out: the lines stay to send.
        const auto* v = dynamic_cast<const VqError*>(&ex);
        const VqError e = v ? *v : VqError(err::Generic, QString::fromUtf8(ex.what()));
        muestra_error_guardado(VqError(e.numero(),
            QStringLiteral("La comanda no se ha enviado a cocina: no se pudo reservar el ticket para este terminal "
                           "(%1). Vuelva a pulsar Cocina.")
                .arg(e.descripcion()),
            e.detalle()));
        return false;
    }
    if (vb::val(marca) != 0 && marca != TerminalActual) {
        mensajeFlags(marca);
        return false;
    }
    return true;
}

bool TicketPantalla::retenido_por_marcas(int32_t numero) const
{
    return std::any_of(MarcasSinGuardar.begin(), MarcasSinGuardar.end(),
        [numero](const impresion::ComandaImpresa& c) { return c.numero == numero; });
}

void TicketPantalla::suelta_retenido_por_cocina(int32_t numero)
{
    // Kept while its marks are only here, or while the screen holds it for
    // a change of its own.
    if (!RetenidosPorCocina.contains(numero) || retenido_por_marcas(numero) || TicketTomado == numero)
        return;
    // Shown again, taken by the screen itself: the screen's hold, let go
    // when it leaves the ticket.
    if (numero == TicketMostrado && TicketsRetenidos.contains(numero)) {
        RetenidosPorCocina.remove(numero);
        return;
    }
    // Let go as every ticket the screen leaves: now, or, when the server is
    // lost or the release fails (told), when it answers again, at the next
    // ticket shown, or at Salir.
    suelta_tickets({ numero });
}

bool TicketPantalla::guarda_marcas_pendientes()
{
    QList<int32_t> numeros;
    for (const impresion::ComandaImpresa& c : MarcasSinGuardar)
        if (!numeros.contains(c.numero))
            numeros << c.numero;
    for (const int32_t numero : numeros) {
        // Oldest first; the first the file refuses keeps the rest of its
        // ticket, whose hold stays.
        for (auto it = MarcasSinGuardar.begin(); it != MarcasSinGuardar.end();) {
            if (it->numero != numero) {
                ++it;
                continue;
            }
            try {
                impresion::escribe_marcas_cocina(numero, it->lineas);
            } catch (const std::exception& e) {
                escribe_causa_log(QStringLiteral("guarda_marcas_pendientes"), e);
                break;
            }
            it = MarcasSinGuardar.erase(it);
        }
        if (!retenido_por_marcas(numero) && !TicketNuevo && texto_a_long(bdCampo[0]) == numero)
            marcas_en_el_fichero();
        suelta_retenido_por_cocina(numero);
    }
    return MarcasSinGuardar.isEmpty();
}

void TicketPantalla::marcas_en_el_fichero()
{
    // A line that differs from the file by its sent marks alone is as stored.
    const QStringList ahora = imagen_guardado();
    for (qsizetype i = 0; i < ahora.size() && i < ImagenCargada.size(); ++i) {
        const QStringList celdas = ahora[i].split(u'\t');
        QStringList cargada = ImagenCargada[i].split(u'\t');
        if (celdas.size() != col_ticket::Total || cargada.size() != col_ticket::Total)
            continue;
        for (const int c : { int(col_ticket::Impreso2), int(col_ticket::CantidadImpresa2), int(col_ticket::EnvioCocina) })
            cargada[c] = celdas[c];
        if (cargada == celdas)
            ImagenCargada[i] = ahora[i];
    }
}

void TicketPantalla::marcas_sin_cambio(const QStringList& antes)
{
    const QStringList despues = imagen_guardado();
    for (qsizetype i = 0; i < despues.size() && i < antes.size() && i < ImagenCargada.size(); ++i)
        if (antes[i] != despues[i] && ImagenCargada[i] == antes[i])
            ImagenCargada[i] = despues[i];
}

void TicketPantalla::btnComprobante_Click()
{
    bool& modo = estado().ImprimiendoComprobante;
    modo = true;
    RestauraBandera fin { modo, false };
    try {
        // An empty ticket has nothing to bill: the screen stays ready for
        // its first line.
        if (!hay_lineas_rejilla())
            return;
        muestra_estado_aplazado();
        // The bill of a parked ticket, or of a new one its park stores.
        if (guarda_aplazado()) {
            int32_t numero = texto_a_long(bdCampo[0]);
            // The bill mark goes into the park's own write. A ticket the park
            // stores for the first time (under the number it then takes), or
            // does not write again (the park was declined), is marked by one
            // statement of its own.
            bool marcado = false;
            dentro_de_grabacion = [&](db::Database& base, int32_t guardado) {
                if (guardado == 0)
                    return;
                base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Documento] = ? WHERE [Numero] = ?"),
                    { QStringLiteral("Comprobante"), guardado });
                marcado = true;
            };
            {
                SeguirTrasAplazar = false;
                RestauraBandera vuelve { SeguirTrasAplazar, true };
                UltimoTicketGuardado = 0;
                try {
                    aplazar_ticket(false);
                } catch (...) {
                    dentro_de_grabacion = nullptr;
                    throw;
                }
                dentro_de_grabacion = nullptr;
                if (UltimoTicketGuardado != 0)
                    numero = UltimoTicketGuardado;
                else
                    marcado = false; // nothing stored: the mark went back with the save
            }
            if (UltimoTicketGuardado == 0 && cambios_sin_guardar()) {
                // The park was declined or failed: the bill would be of what
                // the file holds, not of the ticket shown.
                msgBox(QStringLiteral("El ticket no se ha aplazado: el comprobante no se imprime hasta que se aplace."),
                    MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
                return;
            }
            if (!marcado)
                base_empresa_abierta().execute(
                    QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Documento] = ? WHERE [Numero] = ?"),
                    { QStringLiteral("Comprobante"), numero });
            const bool segunda = ajuste_impresion_si(QStringLiteral("chkImpresora2Comprobante"));
            const int impresora = segunda ? 2 : 1;
            if (imprime(CodigoFormatoComprobante, numero, segunda, false, impresora, true, false))
                registra_impresion(numero, QStringLiteral("Comprobante"));
            else
                aviso_impresion(impresora);
            return;
        }
        if (Estado == EstadoTicket::Cerrado) {
            // A closed ticket is charged: its receipt leaves it as it is.
            if (!imprime(CodigoFormatoComprobante, texto_a_long(bdCampo[0]), false, false, 1, true, false))
                aviso_impresion(1);
            return;
        }
        msgBox(kSoloCerrados, MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        aplaza_de_paso();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

bool TicketPantalla::venta_facturada_sin_ticket()
{
    // A sale stored as its invoice at the limit has the invoice for its
    // paper: its ticket is not printed again as though it were. A ticket
    // invoiced afterwards, by hand or to its customer, was its sale's paper
    // and prints as before.
    const int32_t factura = documentos::factura_en_limite_del_ticket(base_empresa_abierta(), texto_a_long(bdCampo[0]));
    if (factura == 0)
        return false;
    msgBox(texto_venta_facturada(factura), MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
    return true;
}

void TicketPantalla::btnImprimir_Click()
{
    try {
        if (Estado == EstadoTicket::Cerrado) {
            if (venta_facturada_sin_ticket())
                return;
            if (!imprime(CodigoFormatoImpresora[1], texto_a_long(bdCampo[0]), false, false, 1, true, false))
                aviso_impresion(1);
        } else if (Estado == EstadoTicket::Aplazado && ajuste_impresion_si(QStringLiteral("ImprimirAplazados"))) {
            // The print reads the stored ticket: what the screen changed on
            // it is stored first.
            if (!guarda_cambios_pantalla())
                return;
            // Read now: a format changed in the options counts at once.
            const int32_t formato
                = extrae_codigo_texto(formato_impresora_en_vigor(QStringLiteral("FormatoImpresoraBarra")));
            const int32_t numero = texto_a_long(bdCampo[0]);
            if (imprime(formato, numero, false, false, 1, true, false))
                registra_impresion(numero, QStringLiteral("Reimpresion Aplazados"));
            else
                aviso_impresion(1);
        } else {
            msgBox(kSoloCerrados, MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void TicketPantalla::reimprimir_ticket()
{
    if (Estado != EstadoTicket::Cerrado)
        return;
    // The stored ticket through a format with every option off; the second
    // printer is the system printer of the moment.
    const auto imprime_documento = [this](int32_t formato, int32_t numero, bool segunda) {
        if (impresion)
            return impresion->imprime_ticket_formato(formato, numero, false, false, false, false, false, 1, false, false);
        return impresion::imprime_documento_formato(formato, numero, 0, segunda ? -1 : 0, 0, 0);
    };
    try {
        if (venta_facturada_sin_ticket())
            return;
        const int32_t numero = texto_a_long(bdCampo[0]);
        if (!imprime_documento(CodigoFormatoImpresora[1], numero, false))
            aviso_impresion(1);
        if (!dime_impresora2_activa() || ajuste_impresion_si(QStringLiteral("NoTicketsFinales2"))
            || !hay_lineas_segunda_impresora(numero))
            return;
        imprime_en_impresora2([&] { return imprime_documento(CodigoFormatoImpresora[2], numero, true); });
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void TicketPantalla::btnFacturarTicket_Click()
{
    // The ticket invoiced there may be the one shown: the window reads it
    // from the file, so what the screen changed on it is stored first.
    if (!guarda_cambios_pantalla())
        return;
    if (dialogos)
        dialogos->factura_ticket(CajaActual);
}

} // namespace vq::pos
