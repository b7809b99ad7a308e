// Parking the ticket on screen, the list of parked tickets it is reopened
// from, and bringing a parked ticket to the table on screen (moving it there
// or merging its lines into the ticket on screen).
//
// Parked tickets are shared by every terminal of the company file: a ticket
// is only shown here once this terminal holds its in-use mark, and the
// statements that move or merge stored rows run as one transaction that
// checks both tickets again (still parked, not held elsewhere), so no line is
// ever lost or counted twice and a charged ticket is never touched.

#include "documents/ventafactura.h"
#include "pos/ticket/reglascomandos.h"
#include "pos/ticket/ticketpantalla.h"
#include "pos/ticket/ticketregistro.h"

#include "core/basedatos2.h"
#include "core/consultas.h"
#include "core/envioscocina.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/totales.h"
#include "documents/totalesticket.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <limits>
#include <vector>

namespace vq::pos {

namespace {

bool ajuste_aplazados_si(const QString& clave)
{
    return settings().get(QStringLiteral("OpcionesTPV"), clave) == QStringLiteral("Si");
}

// A whole number typed or chosen as text ("5,5", "" or "abc": none).
std::optional<int32_t> numero_entero_aplazados(const QString& texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(n);
}

// The in-use mark of a stored header as stored (Null included); nothing when
// there is no such ticket.
std::optional<QVariant> marca_ticket_aplazado(db::Database& base, int32_t numero)
{
    auto c = base.openCursor(QStringLiteral("SELECT [flag] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero });
    if (c->eof())
        return std::nullopt;
    return c->value(0);
}

// A write of the chosen ticket's header that only happens while its mark is
// still the one read: the condition and its parameters.
QString condicion_marca_aplazado(const QVariant& marca, QVariantList& parametros)
{
    if (db::isNull(marca))
        return QStringLiteral(" AND [flag] Is Null");
    parametros << db::toText(marca);
    return QStringLiteral(" AND [flag] = ?");
}

} // namespace

void TicketPantalla::carga_ticket_numero(int32_t numero)
{
    if (!TicketsNavegacion.abierto())
        TicketsNavegacion.abre(CajaActual, false);
    if (!TicketsNavegacion.findFirst(numero))
        TicketsNavegacion.anade(numero);
    HayTickets = true;
    cargar_ticket();
}

// ---------------------------------------------------------------- parking

bool TicketPantalla::aplazar_ticket(bool irSala)
{
    const bool sinMensajes = ajuste_aplazados_si(QStringLiteral("NoMostrarMensajesAplazados"));
    const bool sinNuevo = ajuste_aplazados_si(QStringLiteral("NoAñadirAplazados"));
    RejillaTexto& g = gridArticulos;
    if (g.Row == 1 && g.TextMatrix(g.Row, g.Col).isEmpty())
        return true;
    // A payment kept on screen after its save failed is no charged ticket:
    // it is stored by Cobrar, and said so.
    if (Estado == EstadoTicket::Cobrando) {
        pago_retenido_en_pantalla();
        return false;
    }
    // A charged ticket is never parked again: told before any question.
    if (Estado == EstadoTicket::Cerrado) {
        msgBox(QStringLiteral("Imposible modificar un ticket ya facturado."), MsgIcon::Information, MsgButtons::Ok,
            TituloFormulario);
        return false;
    }

    const bool redibujo = g.Redraw;
    g.Redraw = false;
    bool seguir = true;
    const bool si = sinMensajes
        || msgBox(QStringLiteral("¿Aplazar el ticket?"), MsgIcon::Question, MsgButtons::YesNo, TituloFormulario)
            == MsgResult::Yes;
    if (si) {
        const bool aplazarAntes = AplazarAlGuardar;
        AplazarAlGuardar = true;
        if (!TicketNuevo)
            TicketModificado = true;
        // Set by the save to the ticket it stored, parked; left at 0 when it
        // stored none (an earlier save of unknown end found stored).
        UltimoTicketGuardado = 0;
        if (guarda_ticket()) {
            // The number the save stored: a new ticket whose number another
            // terminal took meanwhile was stored under the next one.
            const QString numero = formatea_valor(QVariant(qlonglong(UltimoTicketGuardado)), tipo_valor::Codigo);
            if (!sinMensajes && UltimoTicketGuardado != 0)
                msgBox(QStringLiteral("Ticket número ") + numero + QStringLiteral(" aplazado"), MsgIcon::Information,
                    MsgButtons::Ok, TituloFormulario);
            services().processEvents();
            if (!sinNuevo)
                nuevo_ticket(false);
        } else {
            // Refused (no right to change it, already invoiced) or failed: the
            // ticket is not parked, so the screen keeps it as it was and the
            // waiter sees why instead of a fresh ticket over the unsaved one.
            if (TicketNuevo || TicketModificado)
                AplazarAlGuardar = aplazarAntes;
            seguir = false;
        }
    }
    g.Redraw = redibujo;

    if (!seguir)
        return false;
    if (!SeguirTrasAplazar)
        return true;
    if (OpcionVerificaCamarero == QStringLiteral("Si") && SeguirTrasComanda)
        btnCamarero_Click();
    if (irSala && OpcionMostrarSala == QStringLiteral("Si") && SeguirTrasComanda)
        btnComedor_Click();
    return true;
}

void TicketPantalla::btnAplazarTicket_Click()
{
    if (permite_derecho(QStringLiteral("btnAplazarTicket")))
        aplazar_ticket(true);
}

void TicketPantalla::btnBarra_Click()
{
    if (permite_derecho(QStringLiteral("btnBarra")))
        aplazar_ticket(false);
}

bool TicketPantalla::aplaza_de_paso()
{
    if (Estado == EstadoTicket::Cerrado || Estado == EstadoTicket::Cobrando)
        return true;
    return aplazar_ticket(false);
}

void TicketPantalla::btnVerAplazados_Click()
{
    // A park on the way that was refused or failed keeps the ticket on
    // screen: no list opens over it.
    if (!etiImportes[8].isEmpty() && !aplaza_de_paso())
        return;
    ver_aplazados();
}

void TicketPantalla::btnReservas_Click()
{
    if (!etiImportes[8].isEmpty())
        aplaza_de_paso();
    if (dialogos)
        dialogos->abre_reservas();
    services().processEvents();
}

bool TicketPantalla::cambios_sin_guardar() const
{
    if (TicketNuevo)
        return hay_lineas_rejilla();
    if (Estado != EstadoTicket::Aplazado)
        return false;
    // What a parked ticket shows as handed is its total, worked out again
    // whenever the totals are (the sixth entry of the image): a ticket whose
    // file kept another figure there is not changed by the person.
    QStringList ahora = imagen_guardado();
    constexpr qsizetype kEntrega = 5;
    if (ahora.size() > kEntrega && ImagenCargada.size() > kEntrega)
        ahora[kEntrega] = ImagenCargada[kEntrega];
    return ahora != ImagenCargada;
}

TicketPantalla::SaberCobro TicketPantalla::saber_cobro_retenido() const
{
    if (!GuardadoPendiente || !GuardadoPendiente->cobro)
        return SaberCobro::NoGuardado;
    const std::optional<bool> sabido = db::learntUnknownCommitOutcome(GuardadoPendiente->commit);
    if (!sabido)
        return SaberCobro::SinSaber;
    return *sabido ? SaberCobro::Guardado : SaberCobro::NoGuardado;
}

QString TicketPantalla::texto_pago_retenido(const QString& espera) const
{
    switch (saber_cobro_retenido()) {
    case SaberCobro::SinSaber:
        return QStringLiteral("Todavía no se sabe si se guardó el cobro de este ticket, y el pago sigue en pantalla: ")
            + espera
            + QStringLiteral(" hasta saberlo. Cuando vuelva la conexión con el servidor pulse Cobrar, que lo comprobará.");
    case SaberCobro::Guardado:
        return QStringLiteral("Se ha comprobado con el servidor que el cobro de este ticket sí se guardó: ") + espera
            + QStringLiteral(" hasta terminarlo; pulse Cobrar.");
    case SaberCobro::NoGuardado:
        break;
    }
    return (GuardadoPendiente ? QStringLiteral("Se ha comprobado con el servidor que el cobro de este ticket no se "
                                               "guardó, y el pago sigue en pantalla: ")
                              : QStringLiteral("El cobro de este ticket no se ha guardado y el pago sigue en pantalla: "))
        + espera
        + QStringLiteral(" hasta guardarlo; pulse Cobrar para guardarlo, o Cancelar para dejarlo sin cobrar.");
}

bool TicketPantalla::pago_retenido_en_pantalla()
{
    if (Estado != EstadoTicket::Cobrando)
        return false;
    msgBox(texto_pago_retenido(QStringLiteral("el ticket no se puede dejar")), MsgIcon::Information, MsgButtons::Ok,
        TituloFormulario);
    return true;
}

bool TicketPantalla::refusa_cambio_de_importe()
{
    // A charge whose save is of unknown end takes no change at all.
    if (Estado != EstadoTicket::Cobrando || saber_cobro_retenido() == SaberCobro::SinSaber)
        return refusa_cambio_por_guardado_incierto();
    msgBox(texto_pago_retenido(QStringLiteral("lo que se cobra (") + TotalCobroPendiente
               + QStringLiteral(") no se puede cambiar")),
        MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
    return true;
}

bool TicketPantalla::guarda_cambios_pantalla()
{
    if (pago_retenido_en_pantalla())
        return false;
    if (TicketNuevo || !cambios_sin_guardar())
        return true;
    const QString numero = bdCampo[0];
    TicketModificado = true;
    if (!guarda_ticket())
        return false;
    // The parked ticket the command was for is the one stored, still parked.
    return Estado == EstadoTicket::Aplazado && bdCampo[0] == numero;
}

bool TicketPantalla::guarda_ticket_nuevo_con_lineas()
{
    if (!TicketNuevo || !hay_lineas_rejilla())
        return true;
    // Stored as a park stores it, without its question: the ticket is found
    // again on its table and in the parked list.
    const bool aplazarAntes = AplazarAlGuardar;
    AplazarAlGuardar = true;
    if (guarda_ticket())
        return true;
    if (TicketNuevo)
        AplazarAlGuardar = aplazarAntes;
    return false;
}

bool TicketPantalla::guarda_antes_de_otro()
{
    return guarda_ticket_nuevo_con_lineas() && guarda_cambios_pantalla();
}

std::vector<QStringList> TicketPantalla::lineas_ticket_nuevo() const
{
    std::vector<QStringList> r;
    if (!TicketNuevo)
        return r;
    const RejillaTexto& g = gridArticulos;
    for (int f = 1; f < g.Rows(); ++f)
        if (!g.TextMatrix(f, col_ticket::Referencia).isEmpty() || !g.TextMatrix(f, col_ticket::Descripcion).isEmpty())
            r.push_back(g.fila(f));
    return r;
}

void TicketPantalla::btnDividir_Click()
{
    if (comando_rechazado(*this, ComandoTicket::Dividir))
        return;
    muestra_estado_aplazado();
    // The split window reads the parked ticket from the file: what the
    // screen rang, typed or chose on it is stored first, so that the split
    // shares out the ticket as shown and leaving the window without a split
    // shows it as it was. A save that refuses or fails has said why, and
    // nothing is split.
    if (!guarda_cambios_pantalla())
        return;
    // What this terminal saw print of it is stored before the split reads
    // what the kitchen has of the ticket.
    if (!guarda_lo_visto_en_cocina(texto_a_long(bdCampo[0])))
        return;
    const QString numero = bdCampo[0];
    if (dialogos)
        dialogos->divide_ticket(numero);
    const std::optional<int32_t> n = numero_entero_aplazados(numero);
    bool mostrado = false;
    try {
        // The window takes a ticket the screen does not hold and lets it go
        // as it closes: one it could not let go for a lost server is let go
        // as every ticket the screen leaves, when the server answers again.
        if (n && db::serverKnownLost() && !TicketsRetenidos.contains(*n) && TicketTomado != *n
            && !retenido_por_marcas(*n))
            suelta_tickets({ *n });
        if (n && marca_ticket_aplazado(base_empresa_abierta(), *n)) {
            carga_ticket_numero(*n);
            mostrado = !TicketNuevo && texto_a_long(bdCampo[0]) == *n && !CargaIncompleta;
        } else if (n && !existe_registro(QStringLiteral("Cabecera ") + NombreDocumento, *n)) {
            // Every line went to the parts: the ticket is no more.
            nuevo_ticket(false);
            mostrado = true;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // Until the screen shows what the split left of it, a refusal of the
    // ticket for its changes is this split's, not another terminal's.
    if (n && !mostrado && texto_a_long(bdCampo[0]) == *n)
        DivisionSinMostrar = *n;
}

// ---------------------------------------------------------------- the parked list

void TicketPantalla::ver_aplazados()
{
    if (pago_retenido_en_pantalla())
        return;
    const bool eraNuevo = TicketNuevo;
    const bool eraModificado = TicketModificado;
    auto restablece = [&] {
        services().processEvents();
        TicketNuevo = eraNuevo;
        TicketModificado = eraModificado;
    };
    muestra_estado_aplazado();
    PrimeraVez = false;

    const std::optional<QString> elegido = dialogos ? dialogos->busca_tickets_aplazados(100, CajaActual, QString()) : std::nullopt;
    const std::optional<int32_t> numero = elegido ? numero_entero_aplazados(*elegido) : std::nullopt;
    if (!numero) {
        restablece();
        return;
    }
    try {
        db::Database& base = base_empresa_abierta();
        QVariant mesa;
        {
            auto c = base.openCursor(
                QStringLiteral("SELECT [Mesa] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { *numero });
            if (c->eof()) {
                restablece();
                return;
            }
            mesa = c->value(0);
        }
        // The ticket chosen takes the screen as its table typed would: the
        // parked ticket shown is stored first, the lines rung on a new one
        // go onto the ticket chosen.
        if (!guarda_cambios_pantalla()) {
            restablece();
            return;
        }
        const std::vector<QStringList> traidas = lineas_ticket_nuevo();
        const QString marca = devolverFlags(QString::number(*numero), true);
        if (marca != TerminalActual) {
            mensajeFlags(marca);
            restablece();
            return;
        }
        carga_ticket_numero(*numero);
        anade_lineas_traidas(traidas);
        services().processEvents();

        const QString codigo = formatea_valor(mesa);
        for (const QString& item : comMesaItems) {
            if (item.left(codigo.size()) == codigo) {
                comMesa = item;
                break;
            }
        }
    } catch (const std::exception& e) {
        muestra_error(e);
        restablece();
    }
}

// ---------------------------------------------------------------- moving and merging

namespace {

// What an amount was before a percentage came off it (a / (1 − p)), divided
// once, exactly, and rounded once to the decimals, halves away from zero.
Currency antes_del_descuento(Currency importe, double porcentaje, int decimales)
{
    using Exacto = __int128;
    const Exacto resto = 1000000 - std::llround(porcentaje * 10000); // 100 % less it, in millionths
    Exacto unidad = 1;
    for (int i = std::clamp(decimales, 0, 4); i < 4; ++i)
        unidad *= 10;
    const Exacto n = Exacto(importe.raw()) * 1000000;
    const Exacto d = resto * unidad;
    const Exacto a = n < 0 ? -n : n;
    const Exacto q = (2 * a + d) / (2 * d);
    return Currency::fromRaw(int64_t((n < 0 ? -q : q) * unidad));
}

void escribe_descuento_incluido(db::Database& base, int32_t destino, qlonglong ultima, int32_t incluido,
    const std::vector<documentos::LineaTicketPantalla>& lineas,
    const std::vector<documentos::LineaTicketPantalla>& lineas_destino, double descuento, double descuento_destino,
    int moneda, int moneda_destino)
{
    // The lines of a ticket included in another keep charging what they
    // charged on their own ticket, discount included, converted once into
    // the other ticket's currency: under the other ticket's discount, one
    // line per rate makes up the difference between what the rate charged
    // and what its lines, as they come (their prices converted), charge
    // there. Same discount and currency: nothing to make up.
    const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
    const bool convierte = documentos::conversion_entre(moneda, moneda_destino, reglas);
    if ((descuento == descuento_destino && !convierte) || descuento_destino >= 100)
        return;
    const int decimales = reglas.decimales(moneda == 1 ? 1 : 2);
    const int decimales_destino = reglas.decimales(moneda_destino == 1 ? 1 : 2);
    const documentos::CifrasTicket cifras = documentos::calcula_cifras_ticket(lineas, descuento, decimales);
    const documentos::CifrasTicket traidas = documentos::calcula_cifras_ticket(lineas_destino, 0, decimales_destino);
    const std::unique_ptr<db::PreparedWrite> escribe = base.prepareWrite(
        QStringLiteral("INSERT INTO [Lineas Tickets de Venta] ([Numero], [Linea], [Articulo], [Descripcion], [Coste], "
                       "[Cantidad], [Descuento], [IVA], [Precio], [RE], [Impreso2], [CantidadImpresa2]) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString texto = QStringLiteral("Dto. Ticket ") + QString::number(incluido) + u' '
        + formatea_valor(QVariant(descuento), tipo_valor::Descuento) + QStringLiteral(" %");
    // What each rate's lines charged on their ticket, in the other ticket's
    // currency: the ticket's whole figure converted once, each rate its own
    // figure converted and the last one what the others leave of it.
    std::vector<Currency> cobrados;
    Currency convertidos;
    for (const documentos::BaseTicketPantalla& b : cifras.bases) {
        Currency c = b.base + b.cuota;
        if (convierte)
            c = documentos::convierte_entre(c, moneda, moneda_destino, decimales_destino, reglas);
        cobrados.push_back(c);
        convertidos += c;
    }
    if (convierte && !cobrados.empty())
        cobrados.back() += documentos::convierte_entre(cifras.neto, moneda, moneda_destino, decimales_destino, reglas)
            - convertidos;
    for (size_t k = 0; k < cifras.bases.size(); ++k) {
        const documentos::BaseTicketPantalla& b = cifras.bases[k];
        Currency suma;
        for (size_t i = 0; i < lineas_destino.size() && i < traidas.importes.size(); ++i)
            if (lineas_destino[i].iva == b.tipo)
                suma += traidas.importes[i];
        // Before the other ticket's discount takes its share off again.
        const Currency cobrado = cobrados[k];
        const Currency antes
            = descuento_destino == 0 ? cobrado : antes_del_descuento(cobrado, descuento_destino, decimales_destino);
        const Currency ajuste = antes - suma;
        if (ajuste == Currency())
            continue;
        // A line of no article: no stock moves and no kitchen order sends it.
        escribe->run({ destino, ++ultima, QString(), texto, 0.0, 1.0, 0.0, b.tipo, ajuste.toDouble(), 0.0, true, 1.0 });
    }
}

} // namespace

void TicketPantalla::anade_lineas_traidas(const std::vector<QStringList>& filas)
{
    if (filas.empty())
        return;
    RejillaTexto& g = gridArticulos;
    int ultima = g.Rows() - 1;
    while (ultima >= 1 && g.TextMatrix(ultima, col_ticket::Referencia).isEmpty() && g.TextMatrix(ultima, col_ticket::Descripcion).isEmpty())
        --ultima;
    g.setRows(ultima + 1 + int(filas.size()));
    // Rung on a new ticket, in the main currency: a ticket of the other
    // currency takes their price and cost converted once into its own.
    const bool convierte = moneda_ticket() != estado().MonedaPrincipal;
    for (size_t i = 0; i < filas.size(); ++i) {
        for (int c = 0; c < g.Cols() && c < filas[i].size(); ++c) {
            QString texto = filas[i].at(c);
            if (convierte && (c == col_ticket::Precio || c == col_ticket::Coste) && !texto.isEmpty())
                texto = texto_precio(precio_en_moneda_ticket(Currency::fromDouble(valor_texto(texto))).toDouble());
            g.setTextMatrix(ultima + 1 + int(i), c, texto);
        }
    }
    // The last line brought is the selected one, as a load leaves a parked
    // ticket: what is rung next goes after the round, in the order rung.
    g.Row = ultima + int(filas.size());
    // Not stored yet: the ticket is changed, and its next save or park
    // stores them with it.
    TicketModificado = true;
    btnTerminarHabilitado = true;
    if (CambiarBotonTerminar)
        CambiarBotonTerminar(true);
    btnCancelarHabilitado = true;
    calcula_totales();
    ultimalinea();
}

void TicketPantalla::cambiar_mesa()
{
    if (pago_retenido_en_pantalla())
        return;
    PrimeraVez = false;
    const std::optional<QString> elegido = dialogos ? dialogos->busca_tickets_aplazados(101, CajaActual, TicketNuevo ? QString() : bdCampo[0]) : std::nullopt;
    if (!elegido)
        return;
    const std::optional<int32_t> n = numero_entero_aplazados(*elegido);
    if (!n)
        return;
    // What was changed on the stored ticket shown is stored before the
    // tickets move, as a new ticket saves a parked one first: neither the
    // move nor the merge, which both show the stored tickets again, drops
    // it. A save that fails moves nothing.
    if (!TicketNuevo && TicketModificado && Estado == EstadoTicket::Aplazado && imagen_guardado() != ImagenCargada
        && !guarda_ticket())
        return;
    const std::optional<int32_t> m = numero_entero_aplazados(bdCampo[0]);
    const int32_t mesa = extrae_codigo_texto(comMesa);
    // The lines rung on a new ticket go with the ticket brought to its
    // table, never dropped when that ticket takes the screen.
    const std::vector<QStringList> traidas = lineas_ticket_nuevo();

    bool movido = false;
    try {
        db::Database& base = base_empresa_abierta();
        const bool pantallaGuardada = !TicketNuevo && m && marca_ticket_aplazado(base, *m).has_value();

        db::Transaction tr(base);
        const std::optional<QVariant> marca = marca_ticket_aplazado(base, *n);
        // The chosen ticket must still be parked and free: a mark of any
        // terminal, this one's included, refuses it.
        const EstadoTicketGuardado elegidoEstado
            = marca ? comprueba_ticket_guardado(base, *n, QString(), true) : EstadoTicketGuardado {};
        if (!marca) {
            tr.rollback();
        } else if (elegidoEstado.rechazo == RechazoTicket::EnUso) {
            tr.rollback();
            mensajeFlags(elegidoEstado.flag);
        } else if (!elegidoEstado.aceptado()) {
            tr.rollback();
            msgBox(texto_rechazo_ticket(elegidoEstado), MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        } else {
            // Whether the table already has a parked ticket: the one on
            // screen, looked up by its number, usually is it; only otherwise
            // are the table's tickets searched.
            bool aplazadoMesa = false;
            if (pantallaGuardada) {
                auto c = base.openCursor(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ? "
                                                        "AND [Mesa] = ? AND [Aplazado] = -1 AND [Facturado] = 0"),
                    { *m, mesa });
                aplazadoMesa = !c->eof();
            }
            if (!aplazadoMesa) {
                auto c = base.openCursor(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] "
                                                        "WHERE [Mesa] = ? AND [Aplazado] = -1 AND [Facturado] = 0"),
                    { mesa });
                aplazadoMesa = !c->eof();
            }
            // The writes below only touch the chosen ticket while its mark
            // is still the free one read above: a terminal that took it in
            // between keeps it whole.
            const auto cierra = [&](int64_t filas) {
                if (filas == 1) {
                    tr.commit();
                    return true;
                }
                tr.rollback();
                mensajeFlags(db::toText(marca_ticket_aplazado(base, *n).value_or(QVariant(QStringLiteral("0")))));
                return false;
            };
            if (!aplazadoMesa) {
                QVariantList p { mesa, *n };
                const QString condicion = condicion_marca_aplazado(*marca, p);
                movido = cierra(base.execute(
                    QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Mesa] = ? WHERE [Numero] = ?") + condicion, p));
            } else if (!pantallaGuardada || *n == *m) {
                tr.rollback();
                msgBox(*n == m.value_or(0)
                        ? QStringLiteral("No se puede incluir un ticket en sí mismo.")
                        : QStringLiteral("Guarde el ticket en pantalla antes de incluir otro en él."),
                    MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
            } else if (const EstadoTicketGuardado pantalla = comprueba_ticket_guardado(base, *m, TerminalActual, true);
                       !pantalla.aceptado()) {
                // The ticket on screen takes the lines: it too must still be
                // parked and not held by another terminal.
                tr.rollback();
                rechazo_ticket_pantalla(pantalla);
            } else if (const std::vector<int32_t> suyas = documentos::facturas_de_venta_ticket(base, *m);
                       !suyas.empty()) {
                // Nor is it an invoice's sale: that sale takes no other lines.
                tr.rollback();
                msgBox(documentos::texto_ticket_en_factura(*m, suyas, documentos::UsoTicketFacturado::Cambiar),
                    MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
            } else if (const std::vector<int32_t> facturas = documentos::facturas_de_venta_ticket(base, *n);
                       !facturas.empty()) {
                // The merge deletes the chosen ticket: one whose sale is an
                // invoice stays whole with it.
                tr.rollback();
                msgBox(documentos::texto_ticket_en_factura(*n, facturas, documentos::UsoTicketFacturado::Incluir),
                    MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
            } else {
                int64_t ultima = 0;
                {
                    auto c = base.openCursor(
                        QStringLiteral("SELECT Max([Linea]) FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"), { *m });
                    if (!c->eof() && !db::isNull(c->value(0)))
                        ultima = c->value(0).toLongLong();
                }
                // The lines of a ticket of the other currency come in with
                // their prices converted once into the one on screen's, to
                // its decimals.
                int moneda_n = 0;
                int moneda_m = 0;
                double descuento_n = 0;
                double descuento_m = 0;
                {
                    auto c = base.openCursor(QStringLiteral("SELECT [Numero], [Moneda], [Descuento PP] FROM "
                                                            "[Cabecera Tickets de Venta] WHERE [Numero] IN (?, ?)"),
                        { *n, *m });
                    for (; !c->eof(); c->moveNext()) {
                        const bool incluido = db::toLong(c->value(0)) == *n;
                        (incluido ? moneda_n : moneda_m) = int(db::toLong(c->value(1)));
                        (incluido ? descuento_n : descuento_m) = db::isNull(c->value(2)) ? 0.0 : db::toDouble(c->value(2));
                    }
                }
                // As the screen reads a ticket's currency: 1 or 2, else the main one.
                for (int* x : { &moneda_n, &moneda_m })
                    if (*x != 1 && *x != 2)
                        *x = estado().MonedaPrincipal;
                const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
                const bool convierte = documentos::conversion_entre(moneda_n, moneda_m, reglas);
                std::vector<std::pair<qlonglong, QVariant>> lineas;
                std::vector<documentos::LineaTicketPantalla> importes_n;
                {
                    auto c = base.openCursor(QStringLiteral("SELECT [Linea], [Precio], [Cantidad], [Descuento], [IVA] "
                                                            "FROM [Lineas Tickets de Venta] "
                                                            "WHERE [Numero] = ? ORDER BY [Linea] DESC"),
                        { *n });
                    const auto numero_de = [](const QVariant& v) { return db::isNull(v) ? 0.0 : db::toDouble(v); };
                    for (; !c->eof(); c->moveNext()) {
                        lineas.push_back({ c->value(0).toLongLong(), c->value(1) });
                        importes_n.push_back({ numero_de(c->value(2)), Currency::fromDouble(numero_de(c->value(1))),
                            numero_de(c->value(3)), numero_de(c->value(4)) });
                    }
                }
                const std::unique_ptr<db::PreparedWrite> mueve = base.prepareWrite(convierte
                        ? QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Numero] = ?, [Linea] = ?, [Precio] = ? "
                                         "WHERE [Numero] = ? AND [Linea] = ?")
                        : QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Numero] = ?, [Linea] = ? WHERE "
                                         "[Numero] = ? AND [Linea] = ?"));
                // The lines as they come: their prices converted once.
                std::vector<documentos::LineaTicketPantalla> importes_m = importes_n;
                for (size_t i = 0; i < lineas.size(); ++i) {
                    const qlonglong nueva = ultima + int64_t(i) + 1;
                    if (convierte) {
                        importes_m[i].precio = documentos::convierte_entre(importes_n[i].precio, moneda_n, moneda_m,
                            reglas.decimales(moneda_m == 1 ? 1 : 2), reglas);
                        mueve->run({ *m, nueva, importes_m[i].precio.toDouble(), *n, lineas[i].first });
                    } else {
                        mueve->run({ *m, nueva, *n, lineas[i].first });
                    }
                    if (tras_linea_incluida)
                        tras_linea_incluida(int(nueva));
                }
                escribe_descuento_incluido(base, *m, ultima + qlonglong(lineas.size()), *n, importes_n, importes_m,
                    descuento_n, descuento_m, moneda_n, moneda_m);
                // The slips of its deleted lines still to settle come along.
                mueve_anulaciones_borradas(base, *n, *m);
                QVariantList p { *n };
                const QString condicion = condicion_marca_aplazado(*marca, p);
                cierra(base.execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?") + condicion, p));
            }
        }
    } catch (const std::exception& e) {
        // Nothing moved: said as a save that failed, even while the loss
        // of the server was told already.
        muestra_error_guardado(e);
    }

    try {
        if (movido) {
            carga_ticket_numero(*n);
            anade_lineas_traidas(traidas);
            services().processEvents();
        } else if (!TicketNuevo && m && !db::serverKnownLost() && marca_ticket_aplazado(base_empresa_abierta(), *m)) {
            carga_ticket_numero(*m);
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

} // namespace vq::pos
