// Showing a stored ticket on the ticket screen: the navigation set of the
// till, emptying the screen, loading a ticket with its customer, lines, text
// view and event package, and the terminal lock that keeps a parked ticket on
// one terminal.
#include "pos/ticket/ticketpantalla.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/ventafactura.h"
#include "platform/db/cursor.h"
#include "platform/context.h"
#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/db/storage.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

namespace vq::pos {

using namespace col_ticket;

namespace {

    const QString kCabeceraTicketsCarga = QStringLiteral("Cabecera Tickets de Venta");

    // The first row of a query by field name; empty when it gives none.
    QVariantMap fila_carga_ticket(db::Database& base, const QString& sql, const db::Params& p)
    {
        QVariantMap r;
        auto c = base.openCursor(sql, p);
        if (c->eof())
            return r;
        for (int i = 0; i < c->fieldCount(); ++i)
            r.insert(c->fieldName(i), c->value(i));
        return r;
    }

    // The whole number in front of the first "-" of a combo entry; nothing
    // when there is none or it is no number.
    std::optional<qint64> codigo_item_carga(const QString& item)
    {
        const int i = item.indexOf(u'-');
        if (i < 0)
            return std::nullopt;
        bool ok = false;
        const qint64 v = item.left(i).trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    }

    // A whole number out of a stored value or a setting: empty, Null or
    // anything that is no number counts as 0.
    qint64 entero_carga_ticket(const QVariant& v)
    {
        if (db::isNull(v))
            return 0;
        const QString t = v.toString().trimmed();
        if (t.isEmpty() || !vb::isNumeric(QVariant(t)))
            return 0;
        return qint64(vb::cdbl(QVariant(t)));
    }

    // What a load formats a stored value by: the format, the kind of value
    // and its content (a number by its bits, anything else as text).
    struct ClaveFormatoCarga {
        int formato;
        int tipoValor;
        quint64 bits;
        QString texto;
        bool operator==(const ClaveFormatoCarga& o) const
        {
            return formato == o.formato && tipoValor == o.tipoValor && bits == o.bits && texto == o.texto;
        }
    };
    size_t qHash(const ClaveFormatoCarga& c, size_t semilla = 0)
    {
        return qHashMulti(semilla, c.formato, c.tipoValor, c.bits, c.texto);
    }

    // The plain number text the text view writes (all its decimals).
    QString numero_vista_ticket(double v) { return vb::cstr(QVariant(v)); }

    const QString kFinLineaVista = QStringLiteral("\r\n");

} // namespace

// ---------------------------------------------------------------- navigation set

void NavegacionTickets::abre(int32_t caja, bool descendente)
{
    db::Database& base = base_empresa_abierta();
    const qint64 desde = qint64(caja) * 100000;
    auto c = base.openCursor(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Numero] BETWEEN ? "
                                            "AND ? ORDER BY [Numero]")
            + (descendente ? QStringLiteral(" DESC") : QString()),
        { desde, desde + 99999 });
    m_numeros.clear();
    for (; !c->eof(); c->moveNext())
        m_numeros.push_back(int32_t(c->number(0)));
    m_caja = caja;
    m_descendente = descendente;
    m_abierto = true;
    m_pos = 0;
}

void NavegacionTickets::anade(int32_t numero)
{
    auto it = m_descendente ? std::lower_bound(m_numeros.begin(), m_numeros.end(), numero, std::greater<int32_t>())
                            : std::lower_bound(m_numeros.begin(), m_numeros.end(), numero);
    if (it == m_numeros.end() || *it != numero)
        it = m_numeros.insert(it, numero);
    m_pos = int(it - m_numeros.begin());
}

void NavegacionTickets::quita_actual()
{
    if (!hay_actual())
        return;
    m_numeros.erase(m_numeros.begin() + m_pos);
    m_pos = int(m_numeros.size());
}

void NavegacionTickets::moveNext()
{
    if (m_pos < int(m_numeros.size()))
        ++m_pos;
}

void NavegacionTickets::movePrevious()
{
    if (m_pos >= 0)
        --m_pos;
}

bool NavegacionTickets::findFirst(int32_t numero)
{
    const auto it = std::find(m_numeros.begin(), m_numeros.end(), numero);
    if (it == m_numeros.end())
        return false;
    m_pos = int(it - m_numeros.begin());
    return true;
}

// ---------------------------------------------------------------- set-up

void TicketPantalla::ajusta_textos_documento()
{
    TextosDocumento = {};
    TextosDocumento[0] = QStringLiteral("Cabecera ") + NombreDocumento;
    TextosDocumento[1] = QStringLiteral("Ticket de Venta");
    TextosDocumento[2] = QStringLiteral("del ");
    TextosDocumento[9] = QStringLiteral("Numero");
}

void TicketPantalla::setIntAncho(int32_t twips) { estado().AnchoPantallaTpv = twips; }
void TicketPantalla::setIntAlto(int32_t twips) { estado().AltoPantallaTpv = twips; }

void TicketPantalla::Form_Load()
{
    TerminalActual = terminal_activo_ajustes();
    TerminalEnEspera.clear();
    AvisoTerminal = toma_terminal_propio(estado().FicheroEmpresa, TerminalActual);
    if (!AvisoTerminal.isEmpty()) {
        if (vb::val(TerminalActual) > 0)
            TerminalEnEspera = TerminalActual;
        TerminalActual = QStringLiteral("0");
    }
    PorcentajePropinaDefecto = int16_t(std::clamp<qint64>(
        entero_carga_ticket(QStringLiteral("0") + settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("PropinaDefecto"))),
        -32768, 32767));
    lee_ajustes_pantalla();
    lee_formatos_impresion();
    ajusta_textos_documento();
    TicketsNavegacion.abre(CajaActual, false);
    HayTickets = !TicketsNavegacion.vacio();
}

// ---------------------------------------------------------------- emptying the screen

void TicketPantalla::vacia_rejilla_lineas()
{
    RejillaTexto& g = gridArticulos;
    for (int r = 1; r < g.Rows(); ++r)
        g.vaciaFila(r);
    g.setRows(2);
    g.Col = 0;
    g.Row = 1;
    g.TopRow = 1;
}

void TicketPantalla::limpia_importes_ticket()
{
    for (QString& t : etiImportes)
        t.clear();
    for (QString& t : texFP)
        t.clear();
    for (QString& t : etiFP)
        t.clear();
}

void TicketPantalla::limpia_cliente_ticket()
{
    for (QString& t : bdCampo)
        t.clear();
    EdicionCabeceraEnCurso.reset();
    etiNombre1.clear();
    MonedaTicket = 0;
    etiCliente.clear();
    // With no customer shown there is no balance to show: a ticket loaded
    // or started draws its customer's again.
    btnCalculadora.Tag.clear();
    PanelTicket[11] = QStringLiteral("Efectivo");
    chkCuenta = false;
}

void TicketPantalla::limpia_pantalla_ticket()
{
    // Another ticket on the screen: a save of the one before left unknown
    // is told when the server answers, not settled here (and its kitchen
    // slips printed then, when it was stored).
    guarda_anulaciones_inciertas();
    GuardadoPendiente.reset();
    // What was taken off the ticket dropped is back on its bill: the kitchen
    // keeps it too.
    AnulacionesPorImprimir.clear();
    ClavesQuitadas.clear();
    limpia_cliente_ticket();
    vacia_rejilla_lineas();
    limpia_bases();
    limpia_importes_ticket();
    services().processEvents();
}

void TicketPantalla::comprueba_salida_ticket(bool& cancelar)
{
    if (TicketNuevo || TicketModificado)
        muestra_estado_aplazado();
    cancelar = false;
}

bool TicketPantalla::hay_lineas_rejilla() const
{
    const RejillaTexto& g = gridArticulos;
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, Referencia).isEmpty() || !g.TextMatrix(r, Descripcion).isEmpty())
            return true;
    return false;
}

void TicketPantalla::pon_ticket_modificado(bool modificado)
{
    TicketModificado = modificado;
    btnTerminarHabilitado = modificado;
    if (CambiarBotonTerminar)
        CambiarBotonTerminar(modificado);
    btnCancelarHabilitado = modificado;
}

void TicketPantalla::muestra_ticket_vacio()
{
    limpia_pantalla_ticket();
    suelta_tickets_dejados(0);
    inhabilita_todo();
    TicketModificado = false;
    TicketNuevo = false;
    SinTicket = true;
    // No ticket: neither the state, the table nor the prices of the one
    // dropped stay on show.
    pon_estado(EstadoTicket::Abierto);
    PanelTicket[4].clear();
    PanelTicket[8].clear();
    PanelTicket[9].clear();
    btnPreciosCaption.clear();
    btnNuevoHabilitado = true;
    btnAyudaHabilitado = true;
    btnSalirHabilitado = true;
    gridArticulos.Redraw = true;
}

// ---------------------------------------------------------------- loading

struct TicketPantalla::EventoTicket {
    qint64 numero = 0;
    QString pulsera;
    QString tarta1;
    QString tarta2;
    qint64 cantidadTarta1 = 0;
    qint64 cantidadTarta2 = 0;
    qint64 entregaCuenta = 0;
    QString asistentes;
    bool pulseraVista = false;
    int moneda = 0;
};

QString TicketPantalla::entrada_guardada(const QStringList& items, const QVariant& codigo, bool* nueva)
{
    if (nueva)
        *nueva = false;
    const bool sinCodigo = db::isNull(codigo) || codigo.toString().trimmed().isEmpty();
    if (!sinCodigo) {
        const qint64 buscado = db::toLong(codigo);
        for (const QString& item : items) {
            const auto c = codigo_item_carga(item);
            if (c && *c == buscado)
                return item;
        }
    }
    if (nueva)
        *nueva = true;
    return (sinCodigo ? QString() : QString::number(db::toLong(codigo))) + QStringLiteral(" - ") + kNoExiste;
}

void TicketPantalla::selecciona_combo(QString& combo, QStringList& items, const QVariant& codigo)
{
    bool nueva = false;
    combo = entrada_guardada(items, codigo, &nueva);
    if (nueva)
        items << combo;
}

int TicketPantalla::nivel_precio_mesa(int nivel, const DatosMesa& mesa)
{
    if (mesa.precios.isEmpty())
        return nivel;
    if (mesa.nivel() != 1)
        nivel = mesa.nivel();
    NivelPrecio = int16_t(nivel);
    muestra_nivel_precios();
    return nivel;
}

int TicketPantalla::muestra_cliente_ticket(int32_t cliente)
{
    const QVariantMap c = fila_carga_ticket(base_empresa_abierta(),
        QStringLiteral("SELECT [Razon Social], [Domicilio], [Poblacion], [Provincia], [Telefono 1], [NIF], "
                       "[Observaciones], [Tarifa] FROM [Clientes] WHERE [Codigo] = ?"),
        { cliente });
    auto v = [&c](const char* campo) { return formatea_valor(c.value(QString::fromUtf8(campo))); };
    const QChar lf(10);
    etiCliente = QStringLiteral("Código: ") + QString::number(cliente) + lf + QStringLiteral("Razón Social: ")
        + v("Razon Social") + lf + QStringLiteral("Domicilio: ") + v("Domicilio") + lf + QStringLiteral("Población: ")
        + v("Poblacion") + lf + QStringLiteral("Provincia: ") + v("Provincia") + lf + QStringLiteral("Teléfono: ")
        + v("Telefono 1") + lf + QStringLiteral("NIF: ") + v("NIF") + lf + QStringLiteral("Observaciones: ")
        + v("Observaciones");
    return int(std::clamp<qint64>(entero_carga_ticket(c.value(QStringLiteral("Tarifa"))), 0, 9));
}

void TicketPantalla::dibuja_saldo_cliente(int32_t cliente)
{
    if (entero_carga_ticket(settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("fidelizacion"))) == 0)
        return;
    db::Database& base = base_empresa_abierta();
    QString saldo;
    if (base.fieldExists(QStringLiteral("Clientes"), QStringLiteral("fidelizacion"))) {
        const QVariantMap c = fila_carga_ticket(
            base, QStringLiteral("SELECT [fidelizacion] FROM [Clientes] WHERE [Codigo] = ?"), { cliente });
        saldo = formatea_valor(c.value(QStringLiteral("fidelizacion")));
    }
    btnCalculadora.Tag = saldo;
    btnCalculadora.BackColor = 151u | (101u << 8) | (15u << 16);
    btnCalculadora.ForeColor = 0xFFFFFFu;
    btnCalculadora.dibujado = true;
}

void TicketPantalla::carga_cabecera(const QVariantMap& h, EventoTicket& evento)
{
    // Number, currency, waiter and table.
    const int32_t numero = int32_t(db::toLong(h.value(QStringLiteral("Numero"))));
    bdCampo[0] = formatea_valor(QVariant(qlonglong(numero)), tipo_valor::Codigo);
    PanelTicket[1] = QStringLiteral("Tickets: ") + bdCampo[0];
    evento.moneda = int(db::toLong(h.value(QStringLiteral("Moneda"))));
    MonedaTicket = evento.moneda;
    etiNombre1 = moneda_ticket() == 1 ? NombreMonedaPrincipal : NombreMonedaSecundaria;
    selecciona_combo(comCamarero, comCamareroItems, h.value(QStringLiteral("Camarero")));
    // Its waiter shown; the rights in force stay those of the waiter who
    // opened it.
    muestra_camarero();
    selecciona_combo(comMesa, comMesaItems, h.value(QStringLiteral("Mesa")));
    // The status bar names the table the loaded ticket is on, not the one
    // the screen showed before; a table that cannot be read leaves the load
    // incomplete, never the ticket on the bar's prices.
    const DatosMesa mesa = muestra_mesa_ticket();

    // Price level of the table.
    NivelPrecio = 1;
    muestra_nivel_precios();
    nivel_precio_mesa(1, mesa);

    // Status bar.
    PanelTicket[5] = QStringLiteral("Personas: ") + formatea_valor(h.value(QStringLiteral("Personas")));
    pon_estado(db::toBool(h.value(QStringLiteral("Aplazado"))) ? EstadoTicket::Aplazado : EstadoTicket::Cerrado);
    NotasTicket = db::toText(h.value(QStringLiteral("Notas")));
    PanelTicket[2] = formatea_valor(h.value(QStringLiteral("Fecha")));
    const QVariant hora = h.value(QStringLiteral("Hora"));
    PanelTicket[3] = db::isNull(hora) ? QString() : vb::format(hora, QStringLiteral("Long Time"));
    PanelTicket[7] = QStringLiteral("Caja: ") + formatea_valor(h.value(QStringLiteral("Caja")));
    const int32_t cliente = int32_t(db::toLong(h.value(QStringLiteral("Cliente"))));
    PanelTicket[6] = QStringLiteral("Cliente: ") + formatea_valor(h.value(QStringLiteral("Cliente")));
    ClienteDelTicket = cliente;
    CifrasCliente = {};

    // Event: a number without its row in eventos is no event.
    evento.numero = entero_carga_ticket(h.value(QStringLiteral("idEvento")));
    if (evento.numero != 0) {
        const QVariantMap e = fila_carga_ticket(
            base_empresa_abierta(), QStringLiteral("SELECT * FROM [eventos] WHERE [idEvento] = ?"), { evento.numero });
        if (e.isEmpty()) {
            evento.numero = 0;
        } else {
            evento.pulsera = db::toText(e.value(QStringLiteral("PPulsera")));
            evento.tarta1 = formatea_valor(e.value(QStringLiteral("Tarta1")));
            evento.tarta2 = formatea_valor(e.value(QStringLiteral("Tarta2")));
            evento.cantidadTarta1 = entero_carga_ticket(e.value(QStringLiteral("cTarta1")));
            evento.cantidadTarta2 = entero_carga_ticket(e.value(QStringLiteral("cTarta2")));
            evento.entregaCuenta = entero_carga_ticket(e.value(QStringLiteral("eCuenta")));
            evento.asistentes = formatea_valor(e.value(QStringLiteral("AsistentesReal")));
        }
    }

    // Customer block and tariff.
    const int t = muestra_cliente_ticket(cliente);
    if (t != 1)
        NivelPrecio = int16_t(t == 0 ? 1 : t);
    muestra_nivel_precios();

    chkCuenta = db::toBool(h.value(QStringLiteral("Cuenta")));
    // The stored ticket's figures: an edit begun on the screen before is over.
    EdicionCabeceraEnCurso.reset();
    bdCampo[20] = formatea_valor(h.value(QStringLiteral("Descuento PP")), tipo_valor::Descuento);
    bdCampo[22] = formatea_valor(h.value(QStringLiteral("Porcentaje Propina")), tipo_valor::Descuento);
    bdCampo[23] = formatea_valor(h.value(QStringLiteral("Importe Propina")), tipo_total_ticket());
    dibuja_saldo_cliente(cliente);
}

void TicketPantalla::carga_lineas(int32_t numero, bool aplazado, EventoTicket& evento, CalculoHuellaTicket* huella)
{
    db::Database& base = base_empresa_abierta();
    const QString tabla = QStringLiteral("Lineas ") + NombreDocumento;
    if (!base.tableExists(tabla))
        throw VqError(err::TableNotFound, QStringLiteral("No se encuentra la tabla '%1'").arg(tabla));
    auto c = base.openCursor(
        QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ? ORDER BY [Linea]").arg(tabla), { numero });
    RejillaTexto& g = gridArticulos;
    if (c->eof()) {
        g.setRows(2);
        return;
    }
    auto col = [&c](const char* nombre) { return c->fieldIndex(QString::fromUtf8(nombre)); };
    const int cArticulo = col("Articulo"), cDescripcion = col("Descripcion"), cCoste = col("Coste"),
              cTalla = col("Talla"), cDetalle = col("Detalle"), cCantidad = col("Cantidad"), cPrecio = col("Precio"),
              cDescuento = col("Descuento"), cIva = col("IVA"), cInvitacion = col("id_invitacion"),
              cImpreso2 = col("Impreso2"), cImpresa2 = col("CantidadImpresa2"), cRe = col("RE"),
              cEnvio = col("EnvioCocina");
    // Each row's columns read once, as stored; the values are typed from
    // those reads.
    QVarLengthArray<db::CellView, 64> leidos(c->fieldCount());
    auto valor = [&c, &leidos](int i) { return i < 0 ? QVariant() : c->value(i, leidos[i]); };
    const int moneda = evento.moneda;
    // Lines repeat their figures: each value is formatted once per load.
    // Keyed by the format, the kind of value and its content (a number by
    // its bits), so that no number is turned into text to be looked up.
    QHash<ClaveFormatoCarga, QString> formateados;
    auto fmt = [&formateados](const QVariant& v, std::optional<int> tipo) {
        if (db::isNull(v))
            return formatea_valor(v, tipo);
        ClaveFormatoCarga clave { tipo.value_or(-1), v.metaType().id(), 0, {} };
        switch (clave.tipoValor) {
        case QMetaType::Double: {
            const double d = v.toDouble();
            std::memcpy(&clave.bits, &d, sizeof d);
            break;
        }
        case QMetaType::Int:
        case QMetaType::LongLong:
            clave.bits = quint64(v.toLongLong());
            break;
        default:
            clave.texto = v.toString();
            break;
        }
        auto it = formateados.constFind(clave);
        if (it != formateados.constEnd())
            return *it;
        return *formateados.insert(clave, formatea_valor(v, tipo));
    };
    // The text view's amount of each line, once per amount.
    QHash<quint64, QString> vistas;
    auto vista = [&vistas](double v) {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof v);
        const auto it = vistas.constFind(bits);
        return it != vistas.constEnd() ? *it : *vistas.insert(bits, numero_vista_ticket(v));
    };
    // The lines go one after another, whatever gaps their numbers have, so
    // every stored line reaches the screen.
    int fila = 0;
    double suma = 0;
    for (; !c->eof(); c->moveNext()) {
        c->views(0, int(leidos.size()), leidos.data());
        if (huella)
            huella->linea(*c, leidos.data());
        ++fila;
        if (g.Rows() < fila + 1)
            g.setRows(fila + 1);
        const QString articulo = db::toText(valor(cArticulo));
        const double cantidad = db::toDouble(valor(cCantidad));
        const double precio = db::toDouble(valor(cPrecio));
        g.setTextMatrix(fila, Referencia, articulo);
        g.setTextMatrix(fila, Descripcion, db::toText(valor(cDescripcion)));
        g.setTextMatrix(fila, Coste, fmt(valor(cCoste), moneda));
        g.setTextMatrix(fila, Talla, db::toText(valor(cTalla)));
        g.setTextMatrix(fila, Detalle, db::toText(valor(cDetalle)));
        g.setTextMatrix(fila, Cantidad, fmt(valor(cCantidad), tipo_valor::CantidadTicket));
        g.setTextMatrix(fila, Precio, fmt(valor(cPrecio), moneda));
        g.setTextMatrix(fila, Descuento, fmt(valor(cDescuento), tipo_valor::Descuento));
        g.setTextMatrix(fila, Iva, fmt(valor(cIva), std::nullopt));
        g.setTextMatrix(fila, Invitacion, db::toText(valor(cInvitacion)));
        g.setTextMatrix(fila, Impreso2, db::toBool(valor(cImpreso2)) ? QStringLiteral("Si") : QStringLiteral("No"));
        g.setTextMatrix(fila, CantidadImpresa2, fmt(valor(cImpresa2), std::nullopt));
        g.setTextMatrix(fila, Recargo, fmt(valor(cRe), std::nullopt));
        g.setTextMatrix(fila, EnvioCocina, db::toText(valor(cEnvio)));

        QString vistaCantidad = g.TextMatrix(fila, Cantidad);
        QString vistaPrecio = fmt(valor(cPrecio), std::nullopt);
        if (aplazado && evento.numero != 0 && articulo == evento.pulsera) {
            const QVariantMap a = fila_carga_ticket(
                base, QStringLiteral("SELECT [PVP 1] FROM [Articulos] WHERE [Referencia] = ?"), { articulo });
            const double pvp = db::toDouble(a.value(QStringLiteral("PVP 1")));
            const double nuevo = pvp + pvp * db::toDouble(valor(cIva)) / 100.0;
            g.setTextMatrix(fila, Cantidad, evento.asistentes);
            g.setTextMatrix(fila, Precio, formatea_valor(QVariant(nuevo), moneda));
            vistaCantidad = evento.asistentes;
            vistaPrecio = numero_vista_ticket(nuevo);
            evento.pulseraVista = true;
        }
        const auto anade_vista = [this](size_t i, const QString& texto) {
            QString& v = MuestraTicket[i];
            v += u"  ";
            v += texto;
            v += kFinLineaVista;
        };
        anade_vista(0, g.TextMatrix(fila, Descripcion));
        anade_vista(1, vistaCantidad);
        anade_vista(2, vistaPrecio);
        anade_vista(3, vista(cantidad * precio));
        suma += cantidad * precio;
    }
    MuestraTicket[0] += QString(44, u'-') + kFinLineaVista;
    for (int i = 1; i < 4; ++i)
        MuestraTicket[size_t(i)] += QString(26, u'-') + kFinLineaVista;
    MuestraTicket[0] += QStringLiteral(" TOTAL") + kFinLineaVista;
    MuestraTicket[1] += kFinLineaVista;
    MuestraTicket[2] += kFinLineaVista;
    MuestraTicket[3] += QStringLiteral(" ") + numero_vista_ticket(suma) + kFinLineaVista;
    calcula_totales();
}

void TicketPantalla::anade_lineas_evento(const EventoTicket& evento)
{
    db::Database& base = base_empresa_abierta();
    RejillaTexto& g = gridArticulos;
    auto entra_linea = [&](const QString& ref, const QString& desc, const QString& cantidad, const QString& precio,
                           const QString& iva) {
        nuevo_articulo(false);
        const int r = g.Row;
        g.setTextMatrix(r, Referencia, ref);
        g.setTextMatrix(r, Descripcion, desc);
        g.setTextMatrix(r, Coste, QStringLiteral("0"));
        g.setTextMatrix(r, Talla, QString());
        g.setTextMatrix(r, Detalle, QString());
        g.setTextMatrix(r, Cantidad, cantidad);
        g.setTextMatrix(r, Precio, precio);
        g.setTextMatrix(r, Descuento, QStringLiteral("0"));
        g.setTextMatrix(r, Iva, iva);
        g.setTextMatrix(r, Invitacion, QStringLiteral("0"));
        g.setTextMatrix(r, Impreso2, QStringLiteral("0"));
        g.setTextMatrix(r, CantidadImpresa2, QStringLiteral("0"));
    };
    auto linea_articulo = [&](const QString& ref, const QString& cantidad) {
        const QVariantMap a = fila_carga_ticket(base,
            QStringLiteral("SELECT a.[Descripcion], a.[PVP 1], t.[IVA] FROM [Articulos] AS a LEFT JOIN "
                           "[Tipos de Impuestos] AS t ON t.[Codigo] = a.[Tipo Impuesto] WHERE a.[Referencia] = ?"),
            { ref });
        const QString desc = a.isEmpty() ? kNoExiste : db::toText(a.value(QStringLiteral("Descripcion")));
        const double pvp = db::toDouble(a.value(QStringLiteral("PVP 1")));
        const double iva = db::toDouble(a.value(QStringLiteral("IVA")));
        const double bruto = pvp + pvp * iva / 100.0;
        const double precio
            = texto_a_double(formatea_valor(QVariant(bruto), estado().MonedaPrincipal).remove(QLatin1Char('.')));
        entra_linea(ref, desc, cantidad, numero_vista_ticket(precio), numero_vista_ticket(iva));
    };
    linea_articulo(evento.pulsera, evento.asistentes);
    if (!evento.tarta1.isEmpty())
        linea_articulo(evento.tarta1, QString::number(evento.cantidadTarta1));
    if (vb::isNumeric(QVariant(evento.tarta2)) && vb::cdbl(QVariant(evento.tarta2)) != 0)
        linea_articulo(evento.tarta2, QString::number(evento.cantidadTarta2));
    if (evento.entregaCuenta != 0)
        entra_linea(QStringLiteral("eCuenta"), QStringLiteral("Entrega a cuenta"), QStringLiteral("-1"),
            QString::number(evento.entregaCuenta), QStringLiteral("21"));
    calcula_totales();
}

void TicketPantalla::cargar_ticket()
{
    // Shown again as stored: a split made here no longer explains a change.
    DivisionSinMostrar = 0;
    SaldoAplicado = false;
    CargandoTicket = true;
    FrmCambioVisible = false;
    RejillaTexto& g = gridArticulos;
    const bool redibujo = g.Redraw;
    g.Redraw = false;
    MuestraTicket = {};
    TicketTomado = 0;
    LecturaTomada.reset();
    HuellaTicket.clear();
    NumeroHuella = 0;
    int32_t numero = 0;
    try {
        if (!HayTickets) {
            muestra_ticket_vacio();
            PrecioElegido = false;
            CargandoTicket = false;
            CargaIncompleta = false;
            return;
        }
        CargaIncompleta = true;
        SinTicket = false;
        limpia_pantalla_ticket();
        if (!TicketsNavegacion.hay_actual())
            throw VqError(err::NoCurrentRecord, QStringLiteral("No hay ningún registro activo"));
        numero = TicketsNavegacion.actual();
        const QVariantMap h = fila_carga_ticket(base_empresa_abierta(),
            QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(kCabeceraTicketsCarga), { numero });
        if (h.isEmpty())
            throw VqError(err::NoCurrentRecord, QStringLiteral("No hay ningún registro activo"));
        // The fingerprint is taken of the very rows shown: a change slipped
        // in between the two reads matches no stored state, so the screen's
        // next write refuses it rather than overwrite it.
        CalculoHuellaTicket huella;
        huella.cabecera(h);
        const bool lineasTickets = QStringLiteral("Cabecera ") + NombreDocumento == kCabeceraTicketsCarga;
        EventoTicket evento;
        carga_cabecera(h, evento);
        const bool aplazado = db::toBool(h.value(QStringLiteral("Aplazado")));
        carga_lineas(numero, aplazado, evento, lineasTickets ? &huella : nullptr);
        if (aplazado)
            saldo_de_lineas_cargadas();
        HuellaTicket = lineasTickets ? huella.resultado() : huella_ticket_guardado(base_empresa_abierta(), numero);
        NumeroHuella = numero;
        if (aplazado && evento.numero != 0 && !evento.pulseraVista)
            anade_lineas_evento(evento);
        PanelTicket[11] = db::toText(h.value(QStringLiteral("Forma de Pago")));
        etiImportes[3] = formatea_valor(h.value(QStringLiteral("Entrega")), tipo_total_ticket());
        calcula_cambio();
        g.Col = 0;
        g.Row = 1;
        MarcaTicket = QString::number(numero);
        TicketNuevo = false;
        bdCampo0Habilitado = false;
        pon_ticket_modificado(false);
        if (Estado == EstadoTicket::Aplazado && !PrimeraVez) {
            pon_ticket_modificado(true);
            g.Row = g.Rows() - 1;
        }
        CargaIncompleta = false;
        ImagenCargada = imagen_guardado();
        // What the kitchen printers took of it and the file may lack is
        // shown sent, a change for the next save to store.
        for (const impresion::ComandaImpresa& c : MarcasSinGuardar)
            if (c.numero == numero) {
                pon_marcas_en_pantalla(c.lineas);
                if (Estado == EstadoTicket::Aplazado)
                    TicketModificado = true;
            }
    } catch (const std::exception& e) {
        // A ticket shown in part is said so, also once the loss of the
        // server was told: nothing shows it as if it were whole.
        muestra_error_lectura(e);
        // A ticket shown in part still keeps its writes checked against the
        // stored one, read when the server is not known lost.
        if (numero != 0 && NumeroHuella != numero && !db::serverKnownLost()) {
            try {
                HuellaTicket = huella_ticket_guardado(base_empresa_abierta(), numero);
                NumeroHuella = numero;
            } catch (const std::exception&) {
            }
        }
    }
    PrecioElegido = false;
    CargandoTicket = false;
    g.Redraw = redibujo;
    // The ticket shown before is let go, whatever this one is.
    suelta_tickets_dejados(numero);
}

// ---------------------------------------------------------------- terminal lock

QString terminal_activo_ajustes()
{
    const QString terminal = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"));
    const auto codigo = terminal.size() > 2 ? codigo_item_carga(terminal) : std::nullopt;
    return codigo ? QString::number(*codigo) : QStringLiteral("0");
}

namespace {

    // The terminal number this program holds of its company, kept while the
    // program runs: one hold per program, whichever screen asks for it.
    struct TerminalDelPrograma {
        QString fichero;
        qint64 numero = 0;
        std::unique_ptr<db::TerminalHold> hold;
    };

} // namespace

const QString kTicketSinTerminalPropio = QStringLiteral("sin terminal propio");

QString texto_sin_terminal_propio(const QString& terminal)
{
    const QString como = QStringLiteral("Dé de alta un terminal para este puesto en Fichero > Terminales y elíjalo "
                                        "en Utilidades > Configuración; después vuelva a abrir esta pantalla.");
    if (terminal.isEmpty())
        return QStringLiteral("Este puesto no tiene número de terminal: puede cobrar tickets nuevos, pero no "
                              "puede abrir ni retener mesas ni tickets guardados hasta tener el suyo.\n\n")
            + como;
    return QStringLiteral("El terminal «%1» ya está en uso en otro puesto abierto con esta empresa: este puesto "
                          "puede cobrar tickets nuevos, pero no puede abrir ni retener mesas ni tickets guardados "
                          "hasta tener un número propio.\n\n")
               .arg(terminal)
        + como;
}

QString toma_terminal_propio(const QString& fichero, const QString& terminal, bool* sinRespuesta)
{
    if (sinRespuesta)
        *sinRespuesta = false;
    const qint64 numero = vb::val(terminal) > 0 ? qint64(vb::val(terminal)) : 0;
    TerminalDelPrograma& t = context().part<TerminalDelPrograma>();
    if (numero == 0) {
        t = {};
        return texto_sin_terminal_propio({});
    }
    if (fichero.isEmpty())
        return {};
    if (t.hold && t.fichero == fichero && t.numero == numero && t.hold->alive())
        return {};
    t = {};
    try {
        t.hold = db::holdTerminal(fichero, int(numero));
    } catch (const std::exception& e) {
        // Nobody to ask: the number stays, and the conditional write of each
        // hold still gives every ticket to one terminal only.
        escribe_causa_log(QStringLiteral("toma_terminal_propio"), e);
        if (sinRespuesta)
            *sinRespuesta = true;
        return {};
    }
    if (!t.hold) {
        const QString ajuste = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo")).trimmed();
        return texto_sin_terminal_propio(ajuste.isEmpty() ? terminal : ajuste);
    }
    t.fichero = fichero;
    t.numero = numero;
    return {};
}

QString marca_terminal_ticket(db::Database& base, int64_t numero, const QString& terminal, bool reservar)
{
    const QString sqlLee = QStringLiteral("SELECT [flag] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?");
    // Taking the lock is one conditional write: it only succeeds while the
    // mark is still what was read as free, so of two terminals taking the
    // ticket at once only one holds it; the other reads the winner's mark.
    for (int intento = 0; intento < 3; ++intento) {
        auto c = base.openCursor(sqlLee, { qlonglong(numero) });
        if (c->eof())
            return QStringLiteral("0");
        const QVariant leido = c->value(0);
        c->close();
        const QString flag = db::toText(leido);
        // Free: the mark reads as the number 0 ("0", empty, no number).
        if (!reservar || vb::val(flag) != 0)
            return flag;
        if (vb::val(terminal) == 0)
            return terminal;
        const bool conFecha = base.fieldExists(kCabeceraTicketsCarga, QStringLiteral("FechaFlag"));
        const QString fija = QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = ?")
            + (conFecha ? QStringLiteral(", [FechaFlag] = ?") : QString()) + QStringLiteral(" WHERE [Numero] = ? AND ")
            + (db::isNull(leido) ? QStringLiteral("[flag] Is Null") : QStringLiteral("[flag] = ?"));
        QVariantList p { terminal };
        if (conFecha)
            p << QDateTime::currentDateTime();
        p << qlonglong(numero);
        if (!db::isNull(leido))
            p << flag;
        if (base.execute(fija, p) == 1)
            return terminal;
    }
    auto c = base.openCursor(sqlLee, { qlonglong(numero) });
    return c->eof() ? QStringLiteral("0") : db::toText(c->value(0));
}

QString texto_ticket_en_uso(const QString& marca)
{
    bool ok = false;
    const qlonglong terminal = marca.trimmed().toLongLong(&ok);
    QString descripcion = kNoExiste;
    if (ok) {
        // The refusal is told whatever the read of the terminal's name
        // meets: with the server gone, the loss is told once, as any read
        // that meets it, and the terminal is named by its number, never an
        // error that leaves the caller's message unsaid.
        try {
            const QVariantMap t = fila_carga_ticket(base_empresa_abierta(),
                QStringLiteral("SELECT [Descripcion] FROM [Terminales] WHERE [idTerminales] = ?"), { terminal });
            if (!t.isEmpty())
                descripcion = db::toText(t.value(QStringLiteral("Descripcion")));
        } catch (const std::exception& e) {
            muestra_error(e);
            descripcion = QStringLiteral("el terminal ") + QString::number(terminal);
        }
    }
    const QString salto = QStringLiteral("\r\n\r\n");
    return QStringLiteral("Este ticket ya se encuentra en uso en ") + salto + descripcion + salto
        + QStringLiteral("Cierre el ticket para poder abrirlo aquí");
}

QString TicketPantalla::devolverFlags(QString& numero, bool& reservar)
{
    if (numero == QStringLiteral("00"))
        numero = formatea_valor(QVariant(qlonglong(TicketsNavegacion.actual())), tipo_valor::Codigo);
    bool ok = false;
    const qlonglong n = numero.trimmed().toLongLong(&ok);
    if (!ok)
        return QStringLiteral("0");
    if (reservar)
        sigue_terminal_propio();
    if (reservar && vb::val(TerminalActual) == 0) {
        // Without a number of its own the screen takes no ticket: one held
        // elsewhere names its terminal, a free one is refused.
        const QString marca = marca_terminal_ticket(base_empresa_abierta(), n, TerminalActual, false);
        return vb::val(marca) != 0 ? marca : kTicketSinTerminalPropio;
    }
    const QString marca = marca_terminal_ticket(base_empresa_abierta(), n, TerminalActual, reservar);
    if (reservar && vb::val(marca) != 0 && marca == TerminalActual) {
        TicketsRetenidos.insert(int32_t(n));
        SueltasPendientes.remove(int32_t(n));
        retoma_suelta_del_programa(int32_t(n));
    }
    return marca;
}

void TicketPantalla::sigue_terminal_propio()
{
    if (vb::val(TerminalActual) == 0) {
        // The number another program held: free again once that program
        // ended (or the server dropped its dead session), and then ours.
        // A server that cannot be asked now frees nothing: the screen goes
        // on waiting.
        bool sinRespuesta = false;
        if (TerminalEnEspera.isEmpty()
            || !toma_terminal_propio(estado().FicheroEmpresa, TerminalEnEspera, &sinRespuesta).isEmpty()
            || sinRespuesta)
            return;
        TerminalActual = std::exchange(TerminalEnEspera, QString());
        AvisoTerminal.clear();
        return;
    }
    // A hold the server forgot (it restarted) is taken again; when another
    // program took the number meanwhile, this screen goes on without one
    // until it is free again.
    const QString aviso = toma_terminal_propio(estado().FicheroEmpresa, TerminalActual);
    if (aviso.isEmpty())
        return;
    AvisoTerminal = aviso;
    TerminalEnEspera = TerminalActual;
    TerminalActual = QStringLiteral("0");
}

void TicketPantalla::mensajeFlags(const QString& Estado)
{
    if (Estado == kTicketSinTerminalPropio) {
        msgBox(AvisoTerminal.isEmpty() ? texto_sin_terminal_propio({}) : AvisoTerminal, MsgIcon::Information,
            MsgButtons::Ok, TituloFormulario);
        return;
    }
    msgBox(texto_ticket_en_uso(Estado), MsgIcon::None, MsgButtons::Ok);
}

bool TicketPantalla::abre_ticket_reservado(int32_t numero)
{
    // A ticket of another till is never taken: this terminal would hold it
    // without showing it.
    if (numero / 100000 != CajaActual) {
        msgBox(QStringLiteral("Este ticket corresponde a otra caja"));
        return false;
    }
    const QString estadoFlag = devolverFlags(QString::number(numero), true);
    if (estadoFlag != TerminalActual) {
        mensajeFlags(estadoFlag);
        return false;
    }
    PrimeraVez = false;
    if (!TicketsNavegacion.abierto() || !TicketsNavegacion.findFirst(numero)) {
        TicketsNavegacion.abre(CajaActual, false);
        HayTickets = !TicketsNavegacion.vacio();
        if (!TicketsNavegacion.findFirst(numero)) {
            // Taken and not shown: let go at once.
            if (numero != TicketMostrado)
                suelta_tickets({ numero });
            msgBox(QStringLiteral("Este ticket corresponde a otra caja"));
            return false;
        }
    }
    cargar_ticket();
    return !CargaIncompleta;
}

bool TicketPantalla::toma_ticket_para_cambio(bool otraVez)
{
    // A screen emptied that shows no ticket (a Cancelar whose new ticket was
    // refused, an empty till) takes no change: what it took would belong to
    // no ticket. Nuevo Ticket starts one.
    if (SinTicket) {
        msgBox(QStringLiteral("No hay ningún ticket en pantalla: pulse Nuevo Ticket para empezar uno."),
            MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        return false;
    }
    if (refusa_cambio_por_guardado_incierto() || !mesa_ticket_nuevo_leida())
        return false;
    // A charged ticket takes no change, whatever key or button asks: the
    // save would refuse it, so the screen never shows a ticket that exists
    // nowhere.
    if (Estado == EstadoTicket::Cerrado && !TicketNuevo && !CargandoTicket && HayTickets) {
        if (!dice_cobrado_de_factura())
            msgBox(QStringLiteral("Imposible modificar un ticket ya facturado."), MsgIcon::Information, MsgButtons::Ok,
                TituloFormulario);
        bool ok = false;
        const qlonglong numero = bdCampo[0].trimmed().toLongLong(&ok);
        if (ok && numero > 0 && numero <= std::numeric_limits<int32_t>::max())
            carga_ticket_numero(int32_t(numero));
        return false;
    }
    // The lock belongs to the tickets' header table.
    if (TicketNuevo || CargandoTicket || !HayTickets
        || QStringLiteral("Cabecera ") + NombreDocumento != kCabeceraTicketsCarga)
        return true;
    bool ok = false;
    const qlonglong numero = bdCampo[0].trimmed().toLongLong(&ok);
    if (!ok || numero <= 0 || numero > std::numeric_limits<int32_t>::max())
        return true;
    // This screen's own save of it, of unknown end, is known first: what it
    // stored is no other terminal's change.
    if (!asienta_guardado_propio(int32_t(numero)))
        return false;
    if (TicketTomado == numero && !otraVez)
        return true;
    sigue_terminal_propio();
    if (vb::val(TerminalActual) == 0) {
        // A stored ticket changes only on a terminal that can hold it.
        mensajeFlags(kTicketSinTerminalPropio);
        return false;
    }
    EstadoTicketGuardado e;
    std::vector<int32_t> facturas;
    LecturaTomada.reset();
    try {
        db::Database& base = base_empresa_abierta();
        // The hold only matters to the terminals running: its commit is seen
        // by them at once and is not waited for on the disk (the save that
        // follows it is).
        db::Transaction t(base, db::Commit::Light);
        // The stored lines come with their articles, for the write that
        // follows when nothing is written to the file meanwhile.
        const QByteArray huella = huella_mostrada(int32_t(numero));
        LecturaTicketGuardado leida;
        std::vector<LineaTicketLeida> lineas;
        e = comprueba_ticket_guardado(
            base, numero, TerminalActual, false, huella, huella.isEmpty() ? nullptr : &lineas, nullptr, &leida);
        // A ticket of a closed till is never stored again: its save says so.
        if (e.rechazo == RechazoTicket::EnCierre)
            return true;
        // Shown parked, stored charged: another terminal charged it (its
        // hold here was freed meanwhile), which is what the screen says.
        if (e.rechazo == RechazoTicket::Cambiado && !leida.aplazado && Estado != EstadoTicket::Cerrado)
            e.rechazo = RechazoTicket::Cobrado;
        // A ticket whose sale is an invoice's changes and is charged only
        // with that invoice: neither the screen nor the file takes a change.
        if (e.aceptado())
            facturas = documentos::facturas_de_venta_ticket(base, int32_t(numero));
        if (e.aceptado() && facturas.empty()) {
            const bool marcado = vb::val(TerminalActual) != 0 && e.flag != TerminalActual;
            if (marcado) {
                const bool conFecha = base.fieldExists(kCabeceraTicketsCarga, QStringLiteral("FechaFlag"));
                QVariantList p { TerminalActual };
                if (conFecha)
                    p << QDateTime::currentDateTime();
                p << numero;
                base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = ?")
                        + (conFecha ? QStringLiteral(", [FechaFlag] = ?") : QString())
                        + QStringLiteral(" WHERE [Numero] = ?"),
                    p);
            }
            // The file as this hold leaves it once committed, and the ticket
            // in it as read here with the mark just written.
            std::optional<db::ChangeMark> marca = huella.isEmpty() ? std::nullopt : base.changeMark();
            if (marca && marcado) {
                const std::optional<QVariantList> flag
                    = base.storedValues(kCabeceraTicketsCarga, { QStringLiteral("flag") }, { TerminalActual });
                if (flag)
                    leida.flag = db::toText(flag->at(0));
                else
                    marca.reset();
            }
            t.commit();
            TicketTomado = int32_t(numero);
            TicketMostrado = int32_t(numero);
            TicketsRetenidos.insert(int32_t(numero));
            SueltasPendientes.remove(int32_t(numero));
            retoma_suelta_del_programa(int32_t(numero));
            if (marca) {
                leida.marca = *marca;
                leida.lineas = std::move(lineas);
                LecturaTomada = std::move(leida);
            }
            return true;
        }
    } catch (const std::exception& ex) {
        // The charge, the one caller that takes the ticket again, tells its
        // own failure: a charge that could not begin was not stored.
        if (otraVez)
            throw;
        // The change the command was to make is not made: told as a save
        // that failed, even while the loss of the server was told already.
        muestra_error_guardado(ex);
        return false;
    }
    if (!facturas.empty()) {
        msgBox(documentos::texto_ticket_en_factura(int32_t(numero), facturas, documentos::UsoTicketFacturado::Cambiar),
            MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        // What the window shows of the change goes: the stored ticket stands.
        carga_ticket_numero(int32_t(numero));
        return false;
    }
    rechazo_ticket_pantalla(e);
    // What the window already shows of the change goes with the stored ticket.
    if (e.rechazo == RechazoTicket::EnUso)
        carga_ticket_numero(int32_t(numero));
    return false;
}

bool TicketPantalla::dice_cobrado_de_factura()
{
    // A charged ticket takes no line either way; one whose sale is an
    // invoice's says so in the invoice's words instead of in silence.
    if (Estado != EstadoTicket::Cerrado || SinTicket || TicketNuevo || !HayTickets)
        return false;
    bool ok = false;
    const qlonglong numero = bdCampo[0].trimmed().toLongLong(&ok);
    if (!ok || numero <= 0 || numero > std::numeric_limits<int32_t>::max())
        return false;
    std::vector<int32_t> facturas;
    try {
        facturas = documentos::facturas_de_venta_ticket(base_empresa_abierta(), int32_t(numero));
    } catch (const std::exception& ex) {
        muestra_error(ex);
        return true;
    }
    if (facturas.empty())
        return false;
    msgBox(documentos::texto_ticket_en_factura(int32_t(numero), facturas, documentos::UsoTicketFacturado::Cambiar),
        MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
    return true;
}

void TicketPantalla::rechazo_ticket_pantalla(const EstadoTicketGuardado& e)
{
    switch (e.rechazo) {
    case RechazoTicket::Ninguno:
        return;
    case RechazoTicket::EnUso:
        mensajeFlags(e.flag);
        return;
    case RechazoTicket::Cobrado:
        msgBox(texto_rechazo_ticket(e));
        nuevo_ticket(false);
        return;
    case RechazoTicket::Cambiado:
        // The split made here whose result the screen could not show.
        msgBox(e.numero == DivisionSinMostrar
                ? QStringLiteral("El ticket %1 se dividió en este terminal y la pantalla no llegó a mostrar cómo quedó "
                                 "(se perdió la conexión con el servidor). Se muestra de nuevo como está guardado.")
                      .arg(e.numero)
                : texto_rechazo_ticket(e),
            MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        carga_ticket_numero(int32_t(e.numero));
        return;
    case RechazoTicket::NoExiste:
    case RechazoTicket::EnCierre:
        msgBox(texto_rechazo_ticket(e), MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        return;
    }
}

namespace {
    // What the ticket screens left for the program to let go, by terminal.
    struct SueltasPrograma {
        struct Pendiente {
            QSet<int32_t> numeros;
            bool todas = false;
        };
        QMap<QString, Pendiente> porTerminal;
        std::unique_ptr<QObject> receptor;
        int pantallas = 0;
    };
    SueltasPrograma& sueltas_programa() { return context().part<SueltasPrograma>(); }

    void sueltas_hechas()
    {
        SueltasPrograma& s = sueltas_programa();
        if (s.porTerminal.isEmpty())
            s.receptor.reset();
    }

    void suelta_marca_todas(db::Database& base, const QString& terminal)
    {
        const bool conFecha = base.fieldExists(kCabeceraTicketsCarga, QStringLiteral("FechaFlag"));
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0'")
                + (conFecha ? QStringLiteral(", [FechaFlag] = Null") : QString()) + QStringLiteral(" WHERE [flag] = ?"),
            { terminal });
    }
} // namespace

void cuenta_pantalla_ticket(int delta) { sueltas_programa().pantallas += delta; }

void pasa_sueltas_al_programa(const QString& terminal, const std::vector<int32_t>& numeros, bool todas)
{
    if (vb::val(terminal) == 0 || (numeros.empty() && !todas))
        return;
    SueltasPrograma& s = sueltas_programa();
    SueltasPrograma::Pendiente& p = s.porTerminal[terminal];
    p.numeros.unite(QSet<int32_t>(numeros.begin(), numeros.end()));
    p.todas = p.todas || todas;
    if (!s.receptor) {
        s.receptor = std::make_unique<QObject>();
        al_volver_conexion(s.receptor.get(), [] { suelta_pendientes_del_programa(); });
        al_salir_sin_conexion(s.receptor.get(), [] {
            // Made now if the server answers; otherwise said.
            suelta_pendientes_del_programa();
            return aviso_sueltas_al_salir();
        });
    }
}

void retoma_suelta_del_programa(int32_t numero)
{
    SueltasPrograma& s = sueltas_programa();
    for (auto it = s.porTerminal.begin(); it != s.porTerminal.end(); ++it) {
        it->numeros.remove(numero);
        // The screen open holds this ticket again: the rest of the terminal
        // is let go by number only.
        it->todas = false;
    }
}

void suelta_pendientes_del_programa()
{
    SueltasPrograma& s = sueltas_programa();
    if (s.porTerminal.isEmpty())
        return;
    if (db::serverKnownLost()) {
        avisa_perdida_conocida();
        return;
    }
    const auto pendientes = s.porTerminal;
    for (auto it = pendientes.begin(); it != pendientes.end(); ++it) {
        std::vector<int32_t> lista(it->numeros.begin(), it->numeros.end());
        std::sort(lista.begin(), lista.end());
        try {
            db::Database& base = base_empresa_abierta();
            // With no ticket screen open, the terminal holds nothing: all its
            // marks go, as leaving the screen would have let them go.
            if (it->todas && s.pantallas == 0)
                suelta_marca_todas(base, it.key());
            else
                suelta_marca_terminal(base, lista, it.key());
        } catch (const std::exception& e) {
            // Made again at the next return; making it twice changes nothing.
            muestra_error(e);
            return;
        }
        s.porTerminal.remove(it.key());
    }
    sueltas_hechas();
}

std::vector<int32_t> sueltas_del_programa()
{
    QSet<int32_t> todos;
    for (const SueltasPrograma::Pendiente& p : sueltas_programa().porTerminal)
        todos.unite(p.numeros);
    std::vector<int32_t> r(todos.begin(), todos.end());
    std::sort(r.begin(), r.end());
    return r;
}

QString aviso_sueltas_al_salir()
{
    if (sueltas_programa().porTerminal.isEmpty())
        return {};
    QStringList numeros;
    for (const int32_t n : sueltas_del_programa())
        numeros << formatea_valor(QVariant(qlonglong(n)), tipo_valor::Codigo);
    const bool una = numeros.size() == 1;
    const QString cuales = numeros.isEmpty() ? QStringLiteral("Las mesas que este terminal tenía en uso siguen retenidas")
        : una ? QStringLiteral("La mesa del ticket ") + numeros.first() + QStringLiteral(" sigue retenida")
              : QStringLiteral("Las mesas de los tickets ") + numeros.join(QStringLiteral(", "))
                + QStringLiteral(" siguen retenidas");
    return cuales + QStringLiteral(" por este terminal: no se ")
        + (una ? QStringLiteral("pudo liberar") : QStringLiteral("pudieron liberar"))
        + QStringLiteral(" porque se perdió la conexión con el servidor. Otro terminal no podrá abrir")
        + (una ? QStringLiteral("la") : QStringLiteral("las"))
        + QStringLiteral(" hasta que un encargado ") + (una ? QStringLiteral("la") : QStringLiteral("las"))
        + QStringLiteral(" libere con \"Liberar Mesas\".");
}

void TicketPantalla::libera_bloqueos_terminal()
{
    if (vb::val(TerminalActual) == 0)
        return;
    QSet<int32_t> tenidos = TicketsRetenidos;
    tenidos.unite(SueltasPendientes);
    tenidos.unite(RetenidosPorCocina);
    if (TicketTomado != 0)
        tenidos.insert(TicketTomado);
    // What the screen cannot let go as it closes is the program's to let go
    // when the server answers again: the screen does not wait for a server
    // it knows lost, and its own watch closes with it.
    const auto al_programa = [&] {
        pasa_sueltas_al_programa(TerminalActual, std::vector<int32_t>(tenidos.begin(), tenidos.end()), true);
        TicketsRetenidos.clear();
        SueltasPendientes.clear();
        RetenidosPorCocina.clear();
    };
    if (db::serverKnownLost()) {
        avisa_perdida_conocida();
        al_programa();
        return;
    }
    try {
        suelta_marca_todas(base_empresa_abierta(), TerminalActual);
    } catch (const std::exception&) {
        al_programa();
        throw;
    }
    // Every mark of the terminal went: nothing of it is left for the return.
    sueltas_programa().porTerminal.remove(TerminalActual);
    sueltas_hechas();
    TicketsRetenidos.clear();
    SueltasPendientes.clear();
}

int64_t suelta_marca_terminal(db::Database& base, const std::vector<int32_t>& numeros, const QString& terminal)
{
    if (numeros.empty() || vb::val(terminal) == 0)
        return 0;
    const bool conFecha = base.fieldExists(kCabeceraTicketsCarga, QStringLiteral("FechaFlag"));
    QStringList marcas;
    QVariantList p { terminal };
    for (const int32_t n : numeros) {
        marcas << QStringLiteral("?");
        p << n;
    }
    // One statement: a ticket another terminal took meanwhile keeps its
    // mark, and the others are let go together or not at all.
    return base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0'")
            + (conFecha ? QStringLiteral(", [FechaFlag] = Null") : QString())
            + QStringLiteral(" WHERE [flag] = ? AND [Numero] IN (") + marcas.join(QStringLiteral(", "))
            + QStringLiteral(")"),
        p);
}

void TicketPantalla::suelta_tickets(const QSet<int32_t>& numeros)
{
    if (numeros.isEmpty())
        return;
    std::vector<int32_t> lista(numeros.begin(), numeros.end());
    std::sort(lista.begin(), lista.end());
    // Let go when the server answers again: the screen does not wait for a
    // server it already knows lost.
    const auto al_volver = [this, &numeros] {
        SueltasPendientes.unite(numeros);
        if (!ReceptorSueltas) {
            ReceptorSueltas = std::make_unique<QObject>();
            al_volver_conexion(ReceptorSueltas.get(), [this] {
                QSet<int32_t> pendientes = SueltasPendientes;
                // The ticket shown stays while the screen holds it itself;
                // one it shows without holding (by the arrows) is let go.
                if (TicketsRetenidos.contains(TicketMostrado) || TicketTomado == TicketMostrado)
                    pendientes.remove(TicketMostrado);
                // A ticket whose kitchen marks are still only here stays
                // held until they are stored.
                pendientes.removeIf([this](int32_t n) { return retenido_por_marcas(n); });
                suelta_tickets(pendientes);
            });
        }
    };
    if (db::serverKnownLost()) {
        // The step that met the loss may not have told it (a send's last
        // statements): told now, once, so that the return is watched for.
        avisa_perdida_conocida();
        al_volver();
        return;
    }
    try {
        // Without its number (another program took it) the screen holds
        // nothing: the marks of that number are the other program's.
        suelta_marca_terminal(base_empresa_abierta(), lista, TerminalActual);
    } catch (const std::exception& e) {
        // Not known to be let go: the statement may have been made, and
        // making it again changes nothing then.
        al_volver();
        muestra_error(e);
        return;
    }
    for (const int32_t n : lista) {
        TicketsRetenidos.remove(n);
        SueltasPendientes.remove(n);
        RetenidosPorCocina.remove(n);
    }
}

void TicketPantalla::suelta_tickets_dejados(int32_t mostrado)
{
    TicketMostrado = mostrado;
    QSet<int32_t> dejados = TicketsRetenidos;
    dejados.unite(SueltasPendientes);
    dejados.remove(mostrado);
    // A ticket whose kitchen marks are only on this screen stays held, or
    // another terminal would send the same dishes again: it is let go when
    // its marks reach the file.
    for (auto it = dejados.begin(); it != dejados.end();) {
        if (retenido_por_marcas(*it)) {
            RetenidosPorCocina.insert(*it);
            it = dejados.erase(it);
        } else {
            ++it;
        }
    }
    suelta_tickets(dejados);
}

} // namespace vq::pos
