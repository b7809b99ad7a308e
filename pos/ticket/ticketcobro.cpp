// Charging the ticket on the screen: the checks before it, the payment
// window, the payment, the customer's loyalty balance and the charged state
// stored in one write, the final tickets on the receipt printers, the kitchen
// orders still pending, and the next ticket.
//
// The save of a charge is one transaction: the ticket as not parked with its
// payment, its lines, the loyalty balance and any invoice the save makes.
// Before the payment window opens the ticket is taken for this terminal, and
// inside the save the stored ticket is checked again, so that two terminals
// never charge one ticket twice and money taken is never refused. A save that
// fails after the money was taken keeps the payment on the screen, and the
// next press of the charge button saves it; one whose end could not be
// learnt (the server connection went inside its commit) is told as unknown,
// and the next press asks the server how it ended before it saves anything.
#include "pos/ticket/ticketpantalla.h"
#include "pos/ticket/reglascomandos.h"
#include "pos/ticket/ticketregistro.h"

#include "core/formatosimpresora.h"
#include "core/controllog.h"
#include "core/envioscocina.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/monedas.h"
#include "documents/documentos.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/db/dberrors.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/error.h"
#include "platform/windowservices.h"
#include "printing/cocina.h"
#include "printing/ticketformato.h"
#include "devices/cashdro.h"
#include "devices/cashlogy.h"
#include "devices/salidatickets.h"
#include "devices/segundaimpresora.h"

#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vq::pos {

namespace {

    const QString kSeccionCobro = QStringLiteral("OpcionesTPV");
    const QString kCobrando = QStringLiteral("COBRANDO");

    QString ajuste_cobro(const QString& clave) { return settings().get(kSeccionCobro, clave); }
    // Written only when it changes: every write rewrites the settings file.
    void guarda_ajuste_cobro(const QString& clave, const QString& valor)
    {
        if (settings().get(kSeccionCobro, clave) != valor)
            settings().save(kSeccionCobro, clave, valor);
    }
    bool ajuste_cobro_si(const QString& clave) { return ajuste_cobro(clave) == QStringLiteral("Si"); }

    // A whole number of a text the way the screen reads its settings: "0" in
    // front, so an empty text is 0; anything else that is no whole number
    // counts as 0 too.
    int entero_ajuste_cobro(const QString& texto)
    {
        bool ok = false;
        const int n = (QStringLiteral("0") + texto.trimmed()).toInt(&ok);
        return ok ? n : 0;
    }

    // The code in front of " - " of a list entry, without a beep for none.
    int32_t codigo_de_entrada(const QString& texto)
    {
        const int i = texto.indexOf(QLatin1String(" - "));
        bool ok = false;
        const int32_t n = (i < 0 ? texto : texto.left(i)).trimmed().toInt(&ok);
        return ok ? n : 0;
    }

    // What a write met, as the error it is, or a general one.
    VqError error_de(const std::exception& ex)
    {
        const auto* v = dynamic_cast<const VqError*>(&ex);
        return v ? *v : VqError(err::Generic, QString::fromUtf8(ex.what()));
    }

    // Why the marks of a kitchen order that went out are not surely on file.
    QString texto_marcas_sin_guardar(const VqError& e, const QString& comanda)
    {
        const QString que = QStringLiteral(" que ") + comanda + QStringLiteral(" salió");
        if (e.numero() == db::dberr::CommitUnknown)
            return QStringLiteral("No se sabe si se guardó") + que
                + QStringLiteral(": se perdió la conexión con el servidor mientras se confirmaba");
        if (e.numero() == db::dberr::NetworkError)
            return QStringLiteral("No se pudo guardar") + que + QStringLiteral(": se perdió la conexión con el servidor");
        return QStringLiteral("No se pudo guardar") + que + QStringLiteral(": ") + e.descripcion();
    }

    // A kitchen order that was not sent for what the file met while checking
    // or storing what the kitchen has: said with its cause.
    void comanda_no_enviada(const std::exception& ex, const QString& que)
    {
        const VqError e = error_de(ex);
        muestra_error_guardado(VqError(e.numero(),
            QStringLiteral("La comanda no se ha enviado a cocina: %1 (%2). Vuelva a pulsar Cocina.")
                .arg(que, e.descripcion()),
            e.detalle()));
    }

    // The ticket's recorded sends (or slips) the file's marks do not
    // follow, and the same in words; nothing, the box shown, when the file
    // cannot be read.
    std::optional<std::vector<EnvioSinMarcas>> sin_marcas_de(int32_t numero, bool anulaciones, QString& lista)
    {
        try {
            db::Database& base = base_empresa_abierta();
            std::vector<EnvioSinMarcas> r = anulaciones ? anulaciones_sin_marcas(base, numero) : envios_sin_marcas(base, numero);
            if (!r.empty())
                lista = anulaciones ? texto_anulaciones_sin_marcas(base, r) : texto_envios_sin_marcas(base, r);
            return r;
        } catch (const std::exception& ex) {
            comanda_no_enviada(ex, QStringLiteral("no se pudo comprobar en el fichero qué tenía ya la cocina"));
            return std::nullopt;
        }
    }

    // Undoes a hook of the save when the step ends, whatever way it ends.
    struct HookGrabacion {
        std::function<void(db::Database&, int32_t)>& hook;
        ~HookGrabacion() { hook = nullptr; }
    };

} // namespace

// ---------------------------------------------------------------- the printers

void TicketPantalla::lee_formatos_impresion()
{
    for (int n = 1; n <= 5; ++n)
        CodigoFormatoImpresora[size_t(n)]
            = codigo_de_entrada(formato_impresora_en_vigor(QStringLiteral("FormatoImpresora%1").arg(n)));
    CodigoFormatoBarra = codigo_de_entrada(formato_impresora_en_vigor(QStringLiteral("FormatoImpresoraBarra")));
    CodigoFormatoComprobante
        = codigo_de_entrada(formato_impresora_en_vigor(QStringLiteral("FormatoImpresoraComprobante")));
}

bool TicketPantalla::imprime(int32_t formato, int32_t numero, bool propia, bool barra, int impresora, bool marcar, bool todo)
{
    if (impresion)
        return impresion->imprime_ticket_formato(formato, numero, false, propia, false, false, barra, impresora, marcar, todo);
    return impresion::imprime_ticket_formato(formato, numero, false, propia, false, false, barra, impresora, marcar, todo);
}

bool TicketPantalla::pendiente_cocina(int32_t numero, int codigo, bool combinados)
{
    if (impresion)
        return impresion->hay_lineas_sin_imprimir(numero, codigo, combinados);
    return impresion::hay_lineas_sin_imprimir(numero, codigo, combinados);
}

bool TicketPantalla::imprime_en_impresora2(const std::function<bool()>& trabajo)
{
    if (impresion) {
        impresion->guarda_impresora_actual();
        impresion->selecciona_impresora2();
    } else {
        vq::guarda_impresora_actual();
        vq::selecciona_impresora2();
    }
    bool impreso = false;
    bool dicho = false;
    try {
        impreso = trabajo();
    } catch (const std::exception& e) {
        // The error says the failure: the printer's box does not follow it.
        muestra_error(e);
        dicho = true;
    }
    if (impresion)
        impresion->restaura_impresora();
    else
        vq::restaura_impresora();
    if (!impreso)
        aviso_impresion(2, dicho);
    return impreso;
}

bool TicketPantalla::aviso_impresion(int impresora, bool dicho)
{
    if (const std::optional<VqError> e = impresion::toma_envio_sin_anotar()) {
        olvida_fallo_impresora();
        muestra_error_guardado(VqError(e->numero(),
            QStringLiteral("La comanda no se ha enviado a cocina: antes de imprimirla hay que anotar en el fichero "
                           "qué líneas salen, y no se pudo (%1). No se ha impreso nada en la impresora %2 ni en las "
                           "siguientes; las líneas siguen por enviar. Vuelva a pulsar Cocina cuando se pueda guardar.")
                .arg(e->numero() == db::dberr::NetworkError || e->numero() == db::dberr::CommitUnknown
                        ? QStringLiteral("se perdió la conexión con el servidor")
                        : e->descripcion())
                .arg(impresora),
            e->detalle()));
        return true;
    }
    if (dicho) {
        olvida_fallo_impresora();
        return false;
    }
    // With the cause the printing noted (the port, the format, the printer).
    msgBox(texto_no_impreso(impresora), MsgIcon::Exclamation, MsgButtons::Ok, TituloFormulario);
    return false;
}

void TicketPantalla::registra_impresion(int32_t numero, const QString& descripcion)
{
    const QString total = documentos::dime_total_documento(numero, QStringLiteral("Tickets de Venta"), {}, QStringLiteral("Total"));
    auditoria::registra_log_usuario(auditoria::operacion_log::ImpresionTicket, extrae_codigo_texto(comCamarero), numero,
        QStringLiteral(" "), descripcion, 1, Currency::fromDouble(texto_a_double(total)), Currency(), Currency());
}

// The kitchen orders of a stored ticket: the bar order on printer 1, the
// kitchen's copies on printer 2 (only the last one marks what it carried as
// sent), and printers 3 to 5. With full copies, printers 3 to 5 first get the
// whole kitchen order when their setting asks for it. A printer that does not
// take its order is told; its lines stay to send.
void TicketPantalla::envia_comandas(int32_t numero, bool copiasCompletas)
{
    // An earlier order of this ticket whose marks the file may lack: they
    // are written first, so that the file tells what the kitchen has.
    if (!guarda_marcas_sin_guardar(numero) || !retiene_para_cocina(numero))
        return;
    // What an earlier send of this terminal knows it did not print is no
    // question for this one.
    retira_notas_sin_impresion();
    if (!resuelve_anulaciones_sin_marcas(numero) || !resuelve_envios_sin_marcas(numero)) {
        suelta_retenido_por_cocina(numero);
        return;
    }
    impresion::toma_comandas_impresas();
    impresion::toma_envio_sin_anotar();
    impresion::pon_terminal_envios(TerminalActual);
    // Whatever went out, on every printer that took its order, is shown as
    // sent, however the sending ends.
    try {
        envia_comandas_impresoras(numero, copiasCompletas);
    } catch (...) {
        try {
            muestra_comandas_impresas(numero);
        } catch (const std::exception&) {
        }
        retira_notas_sin_impresion();
        throw;
    }
    muestra_comandas_impresas(numero);
    retira_notas_sin_impresion();
    cierra_envios_ticket(numero);
    suelta_retenido_por_cocina(numero);
}

void TicketPantalla::retira_notas_sin_impresion()
{
    for (const impresion::NotaEnvio& n : impresion::toma_notas_por_retirar()) {
        NotasPorRetirar << n;
        if (n.commit != 0)
            NotasInciertas[n.commit] = n;
    }
    if (NotasPorRetirar.isEmpty())
        return;
    // A server known lost is not waited for: its return takes them back.
    if (!db::serverKnownLost()) {
        for (auto it = NotasPorRetirar.begin(); it != NotasPorRetirar.end();) {
            try {
                impresion::retira_nota_envio(*it);
            } catch (const std::exception& e) {
                escribe_causa_log(QStringLiteral("retira_notas_sin_impresion"), e);
                break;
            }
            it = NotasPorRetirar.erase(it);
        }
    }
    if ((!NotasPorRetirar.isEmpty() || !NotasInciertas.empty()) && !ReceptorNotas) {
        ReceptorNotas = std::make_unique<QObject>();
        al_volver_conexion(ReceptorNotas.get(), [this] { retira_notas_sin_impresion(); });
        al_describir_guardado_incierto(ReceptorNotas.get(),
            [this](db::UnknownCommit commit, bool guardado) { return texto_desenlace_nota(commit, guardado); });
    }
}

std::optional<QString> TicketPantalla::texto_desenlace_nota(db::UnknownCommit commit, bool guardado)
{
    const auto it = NotasInciertas.find(commit);
    if (it == NotasInciertas.end())
        return std::nullopt;
    const impresion::NotaEnvio nota = it->second;
    NotasInciertas.erase(it);
    const QString inicio = QStringLiteral("Se ha comprobado con el servidor que la anotación de lo que iba a salir "
                                          "a cocina del ticket %1, que no se pudo confirmar al perderse la conexión, ")
                               .arg(nota.numero);
    const QString fin = QStringLiteral(" No se imprimió nada: sus líneas siguen por enviar a cocina.");
    if (!guardado)
        return inicio + QStringLiteral("no se guardó.") + fin;
    // Taken back now, when the file answers.
    retira_notas_sin_impresion();
    const bool pendiente = std::any_of(NotasPorRetirar.begin(), NotasPorRetirar.end(),
        [&nota](const impresion::NotaEnvio& n) { return n.claves == nota.claves; });
    return inicio
        + (pendiente ? QStringLiteral("sí se guardó; este terminal la retirará en cuanto se pueda.")
                     : QStringLiteral("sí se guardó, y este terminal ya la ha retirado."))
        + fin;
}

bool TicketPantalla::resuelve_envios_sin_marcas(int32_t numero)
{
    QString lista;
    const std::optional<std::vector<EnvioSinMarcas>> leidos = sin_marcas_de(numero, false, lista);
    if (!leidos || leidos->empty())
        return leidos.has_value();
    const std::vector<EnvioSinMarcas>& envios = *leidos;
    // Answered already on this screen (the charge that promised their send):
    // taken as answered.
    const MsgResult r = reimpresion_respondida(numero, envios)
        ? MsgResult::Yes
        : msgBox(QStringLiteral("No consta si estas líneas del ticket %1 llegaron a cocina: un terminal empezó a "
                                "enviarlas y no llegó a guardar cómo terminó el envío (se apagó o perdió la "
                                "conexión). Pueden estar ya en cocina o no haberse impreso nunca; compruébelo en "
                                "cocina si puede.\n\n")
                         .arg(numero)
                + lista + QStringLiteral("\n\n¿Imprimirlas otra vez en cocina?\n\n")
                + texto_respuestas_envios(numero, envios),
            MsgIcon::Question, MsgButtons::YesNoCancel, TituloFormulario);
    if (r != MsgResult::Yes && r != MsgResult::No)
        return false;
    if (r == MsgResult::Yes) {
        // Sent again: each record stays until the send that prints its line
        // again takes it over with its own, or is over.
        NumeroReimpresion = numero;
        ClavesReimpresion.clear();
        for (const EnvioSinMarcas& e : envios)
            ClavesReimpresion << e.clave;
        return true;
    }
    std::vector<EnvioSinMarcas> sobrantes;
    try {
        QList<impresion::LineaComandaImpresa> lineas;
        for (const EnvioSinMarcas& e : envios)
            lineas << impresion::LineaComandaImpresa { e.linea, e.cantidad, -1, e.articulo, e.clave };
        db::Database& base = base_empresa_abierta();
        db::Transaction transaccion(base);
        impresion::escribe_marcas_cocina(numero, lineas);
        // In the kitchen, then: what it has beyond a line lowered or deleted
        // since is told, noted with the marks before it prints.
        if (anulaciones && anulaciones->se_imprimen())
            sobrantes = anota_anulaciones_sobrantes(base, numero, envios, TerminalActual);
        transaccion.commit();
    } catch (const std::exception& ex) {
        comanda_no_enviada(ex, QStringLiteral("no se pudo guardar la respuesta"));
        return false;
    }
    if (!sobrantes.empty() && !imprime_anulaciones_anotadas(numero, sobrantes, true))
        return false;
    // The screen shows the marks as the file holds them now, and what it
    // holds below them is told to the kitchen with its save.
    try {
        if (sobrantes.empty())
            muestra_marcas_cocina(numero);
        sigue_envios_en_pantalla(numero, envios);
    } catch (const std::exception& e) {
        escribe_causa_log(QStringLiteral("resuelve_envios_sin_marcas"), e);
    }
    return true;
}

bool TicketPantalla::resuelve_anulaciones_sin_marcas(int32_t numero)
{
    // What this terminal saw end is stored first, and no question.
    if (!guarda_anulaciones_vistas(true, numero))
        return false;
    QString lista;
    const std::optional<std::vector<EnvioSinMarcas>> leidas = sin_marcas_de(numero, true, lista);
    if (!leidas || leidas->empty())
        return leidas.has_value();
    const std::vector<EnvioSinMarcas>& anuladas = *leidas;
    const MsgResult r = msgBox(
        QStringLiteral("No consta si llegó a cocina la anulación de estas líneas del ticket %1: un terminal empezó a "
                       "imprimirla y no llegó a guardar cómo terminó (se apagó o perdió la conexión). Puede estar "
                       "ya en cocina o no haberse impreso nunca; compruébelo en cocina si puede.\n\n")
                .arg(numero)
            + lista
            + QStringLiteral("\n\n¿Imprimir otra vez la anulación en cocina?\n\nSí: se imprime de nuevo y luego "
                             "sale lo que quede por enviar; si ya estaba en cocina, la recibirá dos veces.\nNo: se da "
                             "por anulada sin imprimirla y sale solo lo que quede por enviar; si no llegó, la cocina "
                             "seguirá preparándolas.\nCancelar: no se envía nada."),
        MsgIcon::Question, MsgButtons::YesNoCancel, TituloFormulario);
    if (r != MsgResult::Yes && r != MsgResult::No)
        return false;
    return imprime_anulaciones_anotadas(numero, anuladas, r == MsgResult::Yes);
}

bool TicketPantalla::imprime_anulaciones_anotadas(
    int32_t numero, const std::vector<EnvioSinMarcas>& anuladas, bool imprimir)
{
    // Each slip printed is settled, and so is every one not to print; one
    // the printer did not take stops there, the rest asked about again.
    qsizetype dichas = anuladas.size();
    QStringList impresas;
    if (imprimir) {
        // The slip names its own ticket's waiter and table, as stored,
        // whatever the screen shows now.
        QString camarero, mesa;
        try {
            auto c = base_empresa_abierta().openCursor(
                QStringLiteral("SELECT [Camarero], [Mesa] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                { numero });
            camarero = entrada_guardada(comCamareroItems, c->eof() ? QVariant() : c->value(0));
            mesa = entrada_guardada(comMesaItems, c->eof() ? QVariant() : c->value(1));
        } catch (const std::exception& ex) {
            comanda_no_enviada(ex, QStringLiteral("no se pudo leer en el fichero la mesa y el camarero del ticket"));
            return false;
        }
        for (qsizetype i = 0; i < anuladas.size(); ++i) {
            const EnvioSinMarcas& a = anuladas[size_t(i)];
            const QString linea = vb::cstr(QVariant(a.marcada - a.cantidad)) + QStringLiteral(" - ")
                + (a.descripcion.isEmpty() ? a.articulo : a.descripcion);
            bool impresa = false;
            try {
                impresa = anulaciones && anulaciones->imprime_comanda_anulada(a.articulo, camarero, mesa, linea);
            } catch (const std::exception& e) {
                muestra_error(e);
            }
            if (!impresa) {
                dichas = i;
                break;
            }
            impresas << linea;
        }
    }
    try {
        db::Database& base = base_empresa_abierta();
        db::Transaction transaccion(base);
        for (qsizetype i = 0; i < dichas; ++i)
            asienta_anulacion_cocina(base, anuladas[size_t(i)].clave);
        transaccion.commit();
    } catch (const std::exception& ex) {
        // What went out again, or was answered, is said; this terminal
        // stores it once the file takes the write.
        recuerda_anulaciones_vistas(numero, anuladas, dichas);
        if (impresas.isEmpty())
            comanda_no_enviada(ex, QStringLiteral("no se pudo guardar la respuesta"));
        else
            muestra_anulaciones_sin_guardar(ex, impresas, {}, numero);
        return false;
    }
    // The screen shows the marks as the file holds them now.
    try {
        muestra_marcas_cocina(numero);
    } catch (const std::exception&) {
    }
    if (dichas == qsizetype(anuladas.size()))
        return true;
    msgBox(QStringLiteral("No se ha podido imprimir la anulación en cocina. No se ha enviado nada; vuelva a pulsar "
                          "Cocina cuando la impresora esté lista."),
        MsgIcon::Exclamation, MsgButtons::Ok, TituloFormulario);
    return false;
}

void TicketPantalla::pon_marcas_en_pantalla(const QList<impresion::LineaComandaImpresa>& lineas)
{
    RejillaTexto& g = gridArticulos;
    // The stored lines are the screen's lines with text, in order.
    QList<int> filas;
    for (int fila = 1; fila < g.Rows(); ++fila)
        if (!g.TextMatrix(fila, col_ticket::Referencia).isEmpty()
            || !g.TextMatrix(fila, col_ticket::Descripcion).isEmpty())
            filas << fila;
    for (const impresion::LineaComandaImpresa& l : lineas) {
        if (l.orden < 0 || l.orden >= filas.size())
            continue;
        const int fila = filas[l.orden];
        if (g.TextMatrix(fila, col_ticket::Referencia) != l.articulo)
            continue;
        g.setTextMatrix(fila, col_ticket::Impreso2, QStringLiteral("Si"));
        g.setTextMatrix(fila, col_ticket::CantidadImpresa2, formatea_valor(QVariant(l.cantidad)));
    }
}

void TicketPantalla::muestra_comandas_impresas(int32_t numero)
{
    const QList<impresion::ComandaImpresa> impresas = impresion::toma_comandas_impresas();
    // The marks as the file holds them, when it can be read (another
    // terminal's too); what went out now is put over them. A server known
    // lost is not waited for again.
    try {
        if (!db::serverKnownLost())
            muestra_marcas_cocina(numero);
    } catch (const std::exception&) {
        // The printouts below say what went.
    }
    const bool enPantalla = !TicketNuevo && numero != 0 && texto_a_long(bdCampo[0]) == numero;
    for (const impresion::ComandaImpresa& c : impresas) {
        if (c.numero != numero)
            continue;
        if (enPantalla) {
            const QStringList antes = imagen_guardado();
            pon_marcas_en_pantalla(c.lineas);
            if (!c.fallo)
                marcas_sin_cambio(antes);
            else if (Estado == EstadoTicket::Aplazado)
                TicketModificado = true;
        }
        if (!c.fallo)
            continue;
        MarcasSinGuardar << c;
        if (c.commit != 0)
            MarcasInciertas[c.commit] = c;
        // Stored as soon as the server answers again.
        if (!ReceptorMarcas) {
            ReceptorMarcas = std::make_unique<QObject>();
            al_volver_conexion(ReceptorMarcas.get(), [this] { guarda_marcas_pendientes(); });
            al_describir_guardado_incierto(ReceptorMarcas.get(),
                [this](db::UnknownCommit commit, bool guardado) { return texto_desenlace_marcas(commit, guardado); });
        }
        const VqError& e = *c.fallo;
        // Where the sent marks are kept is what the screen shows now: the
        // ticket on it, or gone to another one while this terminal holds it.
        const QString donde = enPantalla
            ? QStringLiteral(". La comanda sí se imprimió: sus líneas quedan en pantalla como enviadas y se "
                             "guardarán así con el ticket, o antes de enviar a cocina otra comanda suya.")
            : QStringLiteral(". La comanda sí se imprimió. El ticket %1 ya no está en pantalla: este terminal "
                             "recuerda que sus líneas salieron y lo guardará en cuanto se pueda (al volver la "
                             "conexión, al salir de la pantalla o antes de enviar a cocina otra comanda suya); "
                             "mientras, el ticket sigue retenido en este terminal.")
                  .arg(numero);
        muestra_error_guardado(VqError(e.numero(),
            texto_marcas_sin_guardar(e, QStringLiteral("la comanda de la impresora %1").arg(c.impresora)) + donde,
            e.detalle()));
    }
}

std::optional<QString> TicketPantalla::texto_desenlace_marcas(db::UnknownCommit commit, bool guardado)
{
    const auto it = MarcasInciertas.find(commit);
    if (it == MarcasInciertas.end())
        return std::nullopt;
    const impresion::ComandaImpresa c = it->second;
    MarcasInciertas.erase(it);
    const QString que = QStringLiteral("que la comanda de la impresora %1 del ticket %2 salió a cocina")
                            .arg(c.impresora)
                            .arg(c.numero);
    const QString inicio = QStringLiteral("Se ha comprobado con el servidor que lo que guardaba ") + que
        + QStringLiteral(", que no se pudo confirmar al perderse la conexión, ");
    if (guardado)
        return inicio + QStringLiteral("sí se guardó.");
    // Not by that write: what the file holds now says the rest.
    std::optional<bool> enFichero;
    try {
        enFichero = impresion::marcas_en_fichero(c.numero, c.lineas);
    } catch (const std::exception&) {
    }
    if (enFichero && *enFichero)
        return inicio
            + QStringLiteral("no se guardó entonces; este terminal lo guardó después, al volver la conexión: sus "
                             "líneas ya constan en el fichero como enviadas.");
    return inicio
        + QStringLiteral("no se guardó. Este terminal sigue sabiendo que sus líneas salieron y lo guardará en cuanto "
                         "se pueda (al volver la conexión, al salir de la pantalla o antes de enviar a cocina otra "
                         "comanda de ese ticket).");
}

bool TicketPantalla::guarda_marcas_sin_guardar(int32_t numero)
{
    while (true) {
        const auto it = std::find_if(MarcasSinGuardar.begin(), MarcasSinGuardar.end(),
            [numero](const impresion::ComandaImpresa& c) { return c.numero == numero; });
        if (it == MarcasSinGuardar.end())
            return true;
        try {
            impresion::escribe_marcas_cocina(numero, it->lineas);
        } catch (const std::exception& ex) {
            const VqError e = error_de(ex);
            muestra_error_guardado(VqError(e.numero(),
                texto_marcas_sin_guardar(e, QStringLiteral("la comanda anterior de la impresora %1").arg(it->impresora))
                    + QStringLiteral(". No se envía nada más a cocina de este ticket hasta guardarlo: vuelva a "
                                     "pulsar Cocina."),
                e.detalle()));
            return false;
        }
        MarcasSinGuardar.erase(it);
    }
}

void TicketPantalla::envia_comandas_impresoras(int32_t numero, bool copiasCompletas)
{
    estado().ImprimiendoComprobante = false;
    // A printer that refuses is said once for the press, whatever it was
    // asked for (a copy of the kitchen order, its own order). A send that
    // could not be noted on file lets nothing further go.
    std::array<bool, 6> dichas {};
    const auto falla = [&](int n) { return aviso_impresion(n, std::exchange(dichas[size_t(n)], true)); };
    if (pendiente_cocina(numero, 2, false) || pendiente_cocina(numero, 0, true)) {
        if (!imprime(CodigoFormatoBarra, numero, true, true, 1, true, false) && falla(1))
            return;
    }
    const QString textoCopias = ajuste_cobro(QStringLiteral("CopiasCocina"));
    bool esNumero = false;
    int copias = textoCopias.trimmed().toInt(&esNumero);
    if (!esNumero)
        copias = 1;
    std::array<bool, 6> pendientes {};
    for (int n : { 1, 3, 4, 5 })
        pendientes[size_t(n)] = pendiente_cocina(numero, n, false);
    if (copiasCompletas && pendientes[1]) {
        for (int n = 3; n <= 5; ++n)
            if (ajuste_cobro_si(QStringLiteral("chkCopiaCocina%1").arg(n))
                && !imprime(CodigoFormatoImpresora[2], numero, true, false, n, false, true) && falla(n))
                return;
    }
    if (pendientes[1]) {
        for (int i = 1; i <= copias; ++i) {
            const bool ultima = i == copias;
            // Every copy of the kitchen order itself shows the same lines;
            // the full copies before it take every pending line.
            const bool todo = copiasCompletas && !ultima;
            if (!imprime(CodigoFormatoImpresora[2], numero, true, false, 2, ultima, todo) && falla(2))
                return;
        }
    }
    for (int n = 3; n <= 5; ++n)
        if (pendientes[size_t(n)] && !imprime(CodigoFormatoImpresora[size_t(n)], numero, true, false, n, true, false)
            && falla(n))
            return;
}

// ---------------------------------------------------------------- the charge

void TicketPantalla::muestra_cambio()
{
    if (ajuste_cobro_si(QStringLiteral("chkCambio")))
        FrmCambioVisible = true;
}

void TicketPantalla::muestra_ultimo_ticket()
{
    for (QString& t : MuestraTicket)
        t.clear();
}

void TicketPantalla::pasos_finales_cobro(bool identificar)
{
    if (ajuste_cobro_si(QStringLiteral("MuestraUltimoTicket")))
        MuestraTicketVisible = true;
    if (identificar && OpcionVerificaCamarero == QStringLiteral("Si"))
        identificar_camarero();
    Cobrando = false;
    refresca_boton_terminar();
    if (OpcionMostrarSala == QStringLiteral("Si"))
        btnComedor_Click();
    Cobrando = false;
    if (MostrarReferencias)
        gridArticulos.Col = 0;
}

// Stores the accepted payment: the ticket as charged, with the customer's
// new loyalty balance in the same write. False when nothing was stored.
QString turno_cerrado_cobro()
{
    const QString codigo = settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno")).trimmed();
    bool ok = false;
    const qlonglong n = codigo.toLongLong(&ok);
    if (!ok)
        return {};
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Nombre], [Estado] FROM [Turnos] WHERE [Codigo] = ?"), { n });
    if (c->eof() || c->text(1) == QStringLiteral("Abierto"))
        return {};
    return QStringLiteral("El turno «%1» está cerrado: se ha hecho su cierre de caja, quizá en otro terminal. El "
                          "ticket no se ha cobrado y sigue en pantalla.\n\nPara cobrarlo, apárquelo (Aplazar "
                          "Ticket), salga de la pantalla de tickets y vuelva a entrar en Ventas > TPV Táctil: abra "
                          "allí el turno y cobre el ticket desde su mesa. Sus ventas irán al siguiente cierre.")
        .arg(c->text(0));
}

int porcentaje_fidelizacion(int32_t cliente)
{
    if (cliente == estado().ClienteTickets || cliente == estado().ClienteTarjeta)
        return 0;
    return entero_ajuste_cobro(ajuste_cobro(QStringLiteral("fidelizacion")));
}

namespace {

    // The customer's stored loyalty balance; nothing for a customer not on file.
    std::optional<Currency> saldo_guardado(db::Database& base, int32_t cliente)
    {
        auto c = base.openCursor(QStringLiteral("SELECT [fidelizacion] FROM [Clientes] WHERE [Codigo] = ?"), { cliente });
        if (c->eof())
            return std::nullopt;
        return Currency::fromDouble(db::toDouble(c->value(0)));
    }

    void guarda_saldo(db::Database& base, int32_t cliente, Currency saldo)
    {
        base.execute(
            QStringLiteral("UPDATE [Clientes] SET [fidelizacion] = ? WHERE [Codigo] = ?"), { saldo.toDouble(), cliente });
    }

    const QString kColumnaFidelizacion = QStringLiteral("Fidelizacion");

} // namespace

Currency abona_fidelizacion(db::Database& base, int32_t cliente, Currency total, int moneda, int porcentaje)
{
    if (porcentaje == 0)
        return {};
    const std::optional<Currency> actual = saldo_guardado(base, cliente);
    const Currency abono
        = (documentos::importe_en_moneda_principal(total, moneda) * int64_t(porcentaje)) / Currency::fromInt(100);
    guarda_saldo(base, cliente, actual.value_or(Currency()) + abono);
    // A customer not on file keeps no balance: nothing was credited.
    return actual ? abono : Currency();
}

Currency fija_saldo_fidelizacion(db::Database& base, int32_t cliente, Currency saldo)
{
    const std::optional<Currency> actual = saldo_guardado(base, cliente);
    guarda_saldo(base, cliente, saldo);
    return actual ? saldo - *actual : Currency();
}

void anota_fidelizacion_ticket(db::Database& base, int32_t numero, Currency movido)
{
    const QString cabecera = QStringLiteral("Cabecera Tickets de Venta");
    if (!base.fieldExists(cabecera, kColumnaFidelizacion))
        return;
    base.execute(QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE [Numero] = ?").arg(cabecera, kColumnaFidelizacion),
        { QVariant::fromValue(movido), numero });
}

Currency devuelve_fidelizacion_ticket(db::Database& base, int32_t numero)
{
    const QString cabecera = QStringLiteral("Cabecera Tickets de Venta");
    if (!base.fieldExists(cabecera, kColumnaFidelizacion))
        return {};
    auto c = base.openCursor(
        QStringLiteral("SELECT [Cliente], [%1] FROM [%2] WHERE [Numero] = ?").arg(kColumnaFidelizacion, cabecera),
        { numero });
    if (c->eof())
        return {};
    const int32_t cliente = int32_t(c->number(0));
    const Currency movido = db::toCurrency(c->value(1));
    c->close();
    if (movido == Currency())
        return {};
    const std::optional<Currency> actual = saldo_guardado(base, cliente);
    if (!actual)
        return {};
    guarda_saldo(base, cliente, *actual - movido);
    return movido;
}

bool TicketPantalla::cobro_guardado(Currency total)
{
    const int32_t cliente = cliente_mostrado();
    // The balance applied to this ticket is what is left of it; otherwise the
    // stored balance plus this ticket's credit, read inside the write.
    std::optional<Currency> saldo;
    if (SaldoAplicado)
        saldo = Currency::fromDouble(
            texto_a_double(formatea_valor(QVariant(valor_texto(btnCalculadora.Tag)), estado().MonedaPrincipal)));
    const int porcentaje = SaldoAplicado ? 0 : porcentaje_fidelizacion(cliente);
    const int moneda = moneda_ticket();

    // The save checks the stored ticket again under the write lock (another
    // terminal may have charged it since it was shown here) before this runs.
    dentro_de_grabacion = [&](db::Database& base, int32_t) {
        if (durante_cobro)
            durante_cobro();
        // What this moves on the balance is kept on the ticket by the save.
        if (saldo)
            FidelizacionCobro = fija_saldo_fidelizacion(base, cliente, *saldo);
        else
            FidelizacionCobro = abona_fidelizacion(base, cliente, total, moneda, porcentaje);
    };
    HookGrabacion quita { dentro_de_grabacion };
    if (!TicketNuevo)
        TicketModificado = true;
    Cobrando = false;
    GuardandoCobro = true;
    FidelizacionCobro.reset();
    const auto fin = qScopeGuard([this] {
        GuardandoCobro = false;
        FidelizacionCobro.reset();
    });
    return guarda_ticket();
}

QString cobro_sin_conversion(int moneda)
{
    // A ticket in the other currency is charged in the main one: without a
    // ratio between the two its amount cannot be converted.
    if (!documentos::es_otra_moneda(moneda) || Currency::fromDouble(estado().RelacionMonedas).raw() != 0)
        return {};
    return QStringLiteral("Este ticket está en %1 y la empresa trabaja en %2, pero la relación entre las dos monedas "
                          "(Opciones Generales, \"Relación Principal - Secundaria:\") es 0, así que su importe no se "
                          "puede convertir. El ticket no se ha cobrado y sigue en pantalla.\n\nIndique la relación "
                          "entre las monedas y cóbrelo de nuevo.")
        .arg(texto_de_moneda(moneda), texto_de_moneda(estado().MonedaPrincipal));
}

void muestra_error_cobro(const std::exception& e)
{
    const auto* v = dynamic_cast<const VqError*>(&e);
    if (v && v->numero() == db::dberr::NetworkError)
        muestra_error(VqError(v->numero(),
            QStringLiteral("No se pudo guardar el cobro: se perdió la conexión con el servidor. El ticket no se "
                           "ha cobrado y sigue en pantalla; cóbrelo de nuevo cuando vuelva la conexión"),
            v->detalle()));
    else
        muestra_error(e);
}

void muestra_error_sin_hacer(const std::exception& e, const QString& comando)
{
    const auto* v = dynamic_cast<const VqError*>(&e);
    if (v && v->numero() == db::dberr::NetworkError)
        muestra_error_lectura(VqError(v->numero(),
            QStringLiteral("No se pudo hacer «%1»: se perdió la conexión con el servidor. No se ha guardado nada y "
                           "el ticket sigue en pantalla; pulse de nuevo cuando vuelva la conexión")
                .arg(comando),
            v->detalle()));
    else
        muestra_error(e);
}

int32_t TicketPantalla::limite_factura_sin_cliente(int32_t cliente) const
{
    const EstadoGlobal& g = estado();
    if (settings().get(QStringLiteral("Opciones"), QStringLiteral("ChkLeyEsp")) != QStringLiteral("0")
        || (cliente != g.ClienteTickets && cliente != g.ClienteTarjeta) || !vb::isNumeric(etiImportes[8]))
        return 0;
    // The invoice limits are amounts of the main currency.
    const Currency en_principal = documentos::importe_en_moneda_principal(
        Currency::fromDouble(texto_a_double(etiImportes[8])), moneda_ticket());
    if (en_principal < Currency::fromInt(g.ImporteMinimoFacSimpl))
        return 0;
    return en_principal >= Currency::fromInt(g.ImporteMinimoFactura) ? g.ImporteMinimoFactura : g.ImporteMinimoFacSimpl;
}

QString texto_limite_factura_sin_cliente(int32_t limite)
{
    return QStringLiteral("Debe seleccionar algún cliente para facturas con valor superior a ") + QString::number(limite)
        + QStringLiteral(" ");
}

void TicketPantalla::btnTerminar_Click()
{
    if (Cobrando)
        return;
    // Nothing to charge on an empty ticket.
    if (comando_rechazado(*this, ComandoTicket::Cobrar))
        return;
    // The settings are looked at once before the payment window and once
    // after it.
    std::optional<SettingsStore::Batch> ajustes;
    ajustes.emplace(settings());
    if (GuardadoPendiente) {
        // The last save could not learn whether it was stored: settled
        // first, so that a charge stored already is neither stored nor
        // told as failed again.
        const bool deCobro = GuardadoPendiente->cobro;
        DesenlaceGuardado d = DesenlaceGuardado::Pendiente;
        try {
            d = resuelve_guardado_incierto();
        } catch (const std::exception& e) {
            muestra_error(e);
            return;
        }
        if (d == DesenlaceGuardado::Pendiente)
            return;
        if (d == DesenlaceGuardado::Guardado) {
            const std::optional<ResultadoCobro> r = std::exchange(CobroPendiente, std::nullopt);
            if (deCobro && r)
                tras_cobro_guardado(*r);
            return;
        }
        // Not stored: the kept payment is stored below, once.
    }
    const QString numeroTexto = bdCampo[0];
    try {
        // A ticket shown as anything but new whose stored header is not
        // parked was charged already.
        bool cobrado = false;
        bool esNumero = false;
        const qlonglong numero = numeroTexto.trimmed().toLongLong(&esNumero);
        if (Estado != EstadoTicket::Abierto && esNumero) {
            auto c = base_empresa_abierta().openCursor(
                QStringLiteral("SELECT [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero });
            cobrado = !c->eof() && !db::toBool(c->value(0));
        }
        if (cobrado) {
            CobroPendiente.reset();
            msgBox(QStringLiteral("Tickets ya Cobrado no se puede modificar"));
            nuevo_ticket(false);
            return;
        }
    } catch (const std::exception& e) {
        muestra_error_cobro(e);
        return;
    }
    if (!vb::isNumeric(etiImportes[8]))
        return;

    ResultadoCobro r;
    Currency total;
    try {
        total = Currency::fromDouble(texto_a_double(etiImportes[8]));
        // A kept payment belongs to the ticket and the amount it was taken
        // for, still being charged on the screen.
        if (CobroPendiente
            && (Estado != EstadoTicket::Cobrando || numeroTexto != NumeroCobroPendiente || etiImportes[8] != TotalCobroPendiente))
            CobroPendiente.reset();
        if (CobroPendiente) {
            // The payment taken before a save that failed: stored now, with
            // the customer chosen since (the only change it takes).
            r = *CobroPendiente;
            if (const int32_t cliente = cliente_mostrado(); cliente != 0)
                r.Resultado1 = QString::number(cliente);
        } else {
            const int32_t cliente = cliente_mostrado();
            const EstadoGlobal& g = estado();
            if (const QString sinCambio = cobro_sin_conversion(moneda_ticket()); !sinCambio.isEmpty()) {
                msgBox(sinCambio, MsgIcon::Exclamation, MsgButtons::Ok, TituloFormulario);
                return;
            }
            if (const int32_t limite = limite_factura_sin_cliente(cliente); limite != 0) {
                msgBox(texto_limite_factura_sin_cliente(limite));
                pasos_finales_cobro(false);
                return;
            }
            if (!ajuste_cobro_si(QStringLiteral("NoPreguntarFinalizarTickets"))
                && msgBox(QStringLiteral("¿Finalizar el ticket?"), MsgIcon::Question, MsgButtons::YesNo, TituloFormulario)
                    != MsgResult::Yes) {
                pasos_finales_cobro(true);
                return;
            }
            // The payment window may take the money (a cash machine): the
            // ticket is taken for this terminal first, so that its save
            // afterwards cannot be refused.
            if (!toma_ticket_para_cambio(true)) {
                pasos_finales_cobro(false);
                return;
            }
            // Before any money is taken: an answer that cancels leaves the
            // ticket as it was. What this terminal saw print is no question.
            if (!guarda_lo_visto_en_cocina(texto_a_long(bdCampo[0])) || !resuelve_cocina_antes_de_cobro()) {
                pasos_finales_cobro(true);
                return;
            }

            Cobrando = true;
            estado().CobroEnCurso = true;
            EntradaCobro entrada;
            entrada.NumeroTicket = numeroTexto;
            entrada.TotalTicket = vb::cstr(QVariant(total.toDouble()));
            // The window starts on the customer the screen shows.
            entrada.ClienteTicket = cliente != 0 ? cliente : g.ClienteTickets;
            entrada.EntregaCuenta = chkCuenta;
            entrada.MonedaTicket = moneda_ticket();
            dispositivos::cashlogy().AvisoDevolucionCashlogy.clear();
            ajustes.reset();
            r = dialogos ? dialogos->cobra_ticket(entrada) : ResultadoCobro {};
            ajustes.emplace(settings());
            if (tmrDrop)
                tmrDrop->para();
            estado().EsperaCashDro = 0;
            if (!r.Eleccion) {
                pasos_finales_cobro(true);
                return;
            }
            if (!dispositivos::cashlogy().AvisoDevolucionCashlogy.isEmpty())
                msgBox(dispositivos::cashlogy().AvisoDevolucionCashlogy);
        }

        // The payment on the screen, which the save stores.
        PanelTicket[11] = r.FormaPago;
        etiImportes[3] = QString(r.ImporteEntrega).remove(QStringLiteral("€"));
        lblCambio = QString(r.Cambio).remove(QStringLiteral("€"));
        lblTotal = formatea_valor(QVariant(total.toDouble()), moneda_ticket());
        for (size_t n = 1; n <= 3; ++n) {
            texFP[n] = r.NombreFP[n - 1];
            etiFP[n] = r.ImporteFP[n - 1];
        }
        ClienteDelTicket = texto_a_long(r.Resultado1);
        ClienteActual = ClienteDelTicket;
        PanelTicket[6] = QStringLiteral("Cliente: ") + formatea_valor(QVariant(ClienteDelTicket));
        muestra_cliente_ticket(ClienteDelTicket);
        pon_estado(EstadoTicket::Cobrando);
        CobroPendiente = r;
        NumeroCobroPendiente = numeroTexto;
        TotalCobroPendiente = etiImportes[8];

        if (!cobro_guardado(total)) {
            Cobrando = false;
            if (GuardadoPendiente && GuardadoPendiente->cobro) {
                // Neither stored nor failed: the payment stays on the screen
                // and the next press asks the server before it saves.
                muestra_error(VqError(db::dberr::CommitUnknown,
                    QStringLiteral("No se sabe si se guardó el cobro: se perdió la conexión con el servidor mientras "
                                   "se confirmaba. El pago queda en pantalla: cuando vuelva la conexión pulse de nuevo "
                                   "Cobrar, que comprobará si se guardó antes de guardar nada")));
            } else if (Estado == EstadoTicket::Cobrando) {
                msgBox(QStringLiteral("El cobro no se ha podido guardar. El pago queda en pantalla: pulse de nuevo "
                                      "Cobrar para guardarlo."),
                    MsgIcon::Exclamation, MsgButtons::Ok, TituloFormulario);
            } else {
                CobroPendiente.reset();
            }
            pasos_finales_cobro(true);
            return;
        }
        CobroPendiente.reset();
    } catch (const std::exception& e) {
        Cobrando = false;
        muestra_error_cobro(e);
        // Not stored: the ticket stays on the screen, with any payment taken.
        pasos_finales_cobro(true);
        return;
    }
    tras_cobro_guardado(r);
}

bool TicketPantalla::resuelve_cocina_antes_de_cobro()
{
    if (TicketNuevo || SinTicket)
        return true;
    const int32_t numero = texto_a_long(bdCampo[0]);
    if (numero == 0)
        return true;
    // What an earlier send of this terminal knows it did not print is no
    // question for this charge.
    retira_notas_sin_impresion();
    bool anulaciones = false;
    bool envios = false;
    try {
        // The cheap look first: most charges find nothing unsettled.
        db::Database& base = base_empresa_abierta();
        const CocinaSinMarcas cocina = cocina_sin_marcas(base, numero);
        envios = cocina == CocinaSinMarcas::Envio;
        anulaciones = cocina == CocinaSinMarcas::Anulacion
            || (envios && !anulaciones_sin_marcas(base, numero).empty());
    } catch (const std::exception& e) {
        muestra_error_sin_hacer(e, QStringLiteral("Cobrar"));
        return false;
    }
    if (!anulaciones && !envios)
        return true;
    // Held by this terminal while it is asked and answered, as Cocina holds it.
    if (!toma_ticket_para_cambio())
        return false;
    if ((anulaciones && !resuelve_anulaciones_sin_marcas(numero)) || (envios && !resuelve_envios_sin_marcas(numero)))
        return false;
    ComandasTrasCobro = numero;
    return true;
}

void TicketPantalla::envia_comandas_tras_cobro(int32_t numero, bool segunAjustes)
{
    const bool prometidas = numero != 0 && ComandasTrasCobro == numero;
    if (prometidas)
        ComandasTrasCobro = 0;
    if (!prometidas && !(segunAjustes && ajuste_cobro_si(QStringLiteral("chkImprimirComan"))))
        return;
    SeguirTrasComanda = true;
    envia_comandas(numero, false);
}

void TicketPantalla::tras_cobro_guardado(const ResultadoCobro& r)
{
    const SettingsStore::Batch ajustes(settings());
    try {
        Cobrando = false;
        if (Estado == EstadoTicket::Cobrando)
            pon_estado(EstadoTicket::Cerrado);
        const int32_t numero = texto_a_long(bdCampo[0]);
        if (FacturaGuardada != 0) {
            // The sale is the invoice: a ticket of it is no paper to hand
            // over, and the invoice prints from its own window.
            msgBox(texto_venta_facturada(FacturaGuardada), MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        } else {
            imprime_tickets_finales(r, numero);
        }

        Cobrando = false;
        envia_comandas_tras_cobro(numero, true);
    } catch (const std::exception& e) {
        Cobrando = false;
        muestra_error(e);
    }

    try {
        if (!ajuste_cobro_si(QStringLiteral("NoAñadirTicketNuevo"))) {
            if (ajuste_cobro_si(QStringLiteral("NoPreguntarContinuarTickets"))
                || msgBox(QStringLiteral("¿Seguir haciendo tickets?"), MsgIcon::Question, MsgButtons::YesNo,
                       TituloFormulario)
                    == MsgResult::Yes)
                nuevo_ticket(false);
        }
        muestra_cambio();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    pasos_finales_cobro(true);
}

// The final tickets the payment window asked for, each logged once the
// printer took it. Each receipt goes where its list chose, whatever an earlier
// charge or the printers window left: a system printer is its connection for
// the print; a receipt printer model is the printer's port (the second
// printer's own port and codes). The print engine reads the printer from the
// settings, so they hold that choice while it prints; afterwards a printer's
// choice is kept only when the person changed it in the payment window, and
// what the settings held is put back otherwise (a queue the list did not
// show at that moment is never lost to the list's first entry).
void TicketPantalla::imprime_tickets_finales(const ResultadoCobro& r, int32_t numero)
{
    const QStringList claves { QStringLiteral("ConexionTicket1"), QStringLiteral("ConexionTicket2"),
        QStringLiteral("Impresora2Modelo"), QStringLiteral("TicketModelo") };
    QStringList antes;
    for (const QString& c : claves)
        antes << ajuste_cobro(c);
    const auto deja_ajustes = qScopeGuard([&] {
        // A connection is a system printer or nothing: a receipt printer
        // model stored there would send every later printout of that printer
        // to the system printer instead of its port.
        const QStringList despues { r.CambiaModelo1 ? conexion_de_modelo(r.ImprimirModelo1) : antes[0],
            r.CambiaModelo2 ? conexion_de_modelo(r.ImprimirModelo2) : antes[1],
            r.CambiaModelo2 ? r.ImprimirModelo2 : antes[2], r.CambiaModelo1 ? r.ImprimirModelo1 : antes[3] };
        for (int i = 0; i < claves.size(); ++i)
            guarda_ajuste_cobro(claves[i], despues[i]);
    });
    if (r.ImprimirTicket1) {
        guarda_ajuste_cobro(QStringLiteral("TicketModelo"), r.ImprimirModelo1);
        guarda_ajuste_cobro(QStringLiteral("ConexionTicket1"), conexion_de_modelo(r.ImprimirModelo1));
        CodigoFormatoImpresora[1] = extrae_codigo_texto(r.ImprimirFormato1);
        if (imprime(CodigoFormatoImpresora[1], numero, false, false, 1, true, false))
            registra_impresion(numero, QStringLiteral("Tickets Final Impresora 1"));
        else
            aviso_impresion(1);
    }
    if (r.ImprimirTicket2) {
        guarda_ajuste_cobro(QStringLiteral("TicketModelo"), r.ImprimirModelo2);
        guarda_ajuste_cobro(QStringLiteral("ConexionTicket1"), conexion_de_modelo(r.ImprimirModelo2));
        guarda_ajuste_cobro(QStringLiteral("Impresora2Modelo"), r.ImprimirModelo2);
        const int impresora = es_modelo_de_sistema(r.ImprimirModelo2) ? 1 : 2;
        CodigoFormatoImpresora[1] = extrae_codigo_texto(r.ImprimirFormato2);
        imprime_en_impresora2([&] {
            const bool hecho = imprime(CodigoFormatoImpresora[1], numero, false, false, impresora, true, false);
            if (hecho)
                registra_impresion(numero, QStringLiteral("Tickets Final Impresora 2"));
            return hecho;
        });
        services().processEvents();
    }
}

} // namespace vq::pos
