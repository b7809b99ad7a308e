// Choosing the ticket's table: by the number typed on the keypad (the
// table's newest parked ticket comes back, or a new ticket starts for it),
// and what choosing a table in the list does to the ticket on screen (the
// price level of the table, the status texts naming it).

#include "pos/ticket/ticketpantalla.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/windowservices.h"

#include <cmath>
#include <optional>
#include <utility>

namespace vq::pos {

namespace {

// The table code a keypad text names: only a whole number names a table
// ("5,5" or "5a" name none).
std::optional<int32_t> codigo_mesa_tecleado(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return int32_t(v);
}

} // namespace

int32_t TicketPantalla::numero_de_panel(const QString& texto)
{
    const int dos = texto.indexOf(u':');
    return int32_t(std::llround(valor_texto((dos < 0 ? texto : texto.mid(dos + 1)).trimmed())));
}

bool TicketPantalla::selecciona_mesa(int32_t codigo, const std::optional<DatosMesa>& leida)
{
    for (const QString& item : comMesaItems) {
        if (extrae_codigo_texto(item) == codigo) {
            const QString antes = std::exchange(comMesa, item);
            if (leida) {
                aplica_mesa(*leida);
                return true;
            }
            if (comMesa_Click())
                return true;
            comMesa = antes;
            return false;
        }
    }
    return false;
}

std::optional<int32_t> TicketPantalla::aplazado_de_mesa(int32_t codigo)
{
    // Fecha holds the day only: the newest parked ticket of the day is the
    // one with the latest time, then the highest number.
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Aplazado] = -1 AND [Mesa] = ? "
                       "ORDER BY [Fecha] DESC, [Hora] DESC, [Numero] DESC"),
        { codigo });
    if (c->eof())
        return std::nullopt;
    return int32_t(c->value(0).toLongLong());
}

TicketPantalla::AperturaMesa TicketPantalla::abre_ticket_mesa(std::optional<int32_t> codigo)
{
    // The table is read before anything on the screen changes: a table that
    // cannot be read refuses the route, and its ticket rings the prices of
    // its room whatever the writes on the way meet afterwards.
    const std::optional<DatosMesa> datos = codigo ? std::optional<DatosMesa>(lee_mesa(*codigo)) : std::nullopt;
    const std::optional<int32_t> aplazado = codigo ? aplazado_de_mesa(*codigo) : std::nullopt;
    services().processEvents();
    const std::vector<QStringList> traidas = lineas_ticket_nuevo();
    const bool eraNuevo = TicketNuevo;
    const bool eraModificado = TicketModificado;
    const bool aplazarAntes = AplazarAlGuardar;
    muestra_estado_aplazado();
    // A new ticket refused (its right denied or unread) leaves the screen on
    // the ticket it showed, as it showed it: the table is not put on it.
    const auto rehusado = [&] {
        TicketNuevo = eraNuevo;
        TicketModificado = eraModificado;
        AplazarAlGuardar = aplazarAntes;
        return AperturaMesa::Rehusada;
    };
    if (aplazado) {
        const QString marca = devolverFlags(QString::number(*aplazado), true);
        if (marca != TerminalActual) {
            mensajeFlags(marca);
            if (!nuevo_ticket(false))
                return rehusado();
            // The new ticket is not the refused table's: the status names
            // the table it is parked on.
            muestra_mesa_ticket();
            return AperturaMesa::EnUso;
        }
        PrimeraVez = false;
        carga_ticket_numero(*aplazado);
        anade_lineas_traidas(traidas);
        services().processEvents();
    } else if (!nuevo_ticket(false)) {
        return rehusado();
    }
    if (codigo && selecciona_mesa(*codigo, datos))
        return AperturaMesa::Elegida;
    return aplazado ? AperturaMesa::SinMesa : AperturaMesa::NuevaSinMesa;
}

void TicketPantalla::mesa()
{
    const QString n = etiNumero;
    if (n.isEmpty()) {
        msgBox(QStringLiteral("Seleccione una Mesa"));
        return;
    }
    if (pago_retenido_en_pantalla()) {
        etiNumero.clear();
        return;
    }
    // The table's ticket takes the screen: what was changed on the parked
    // ticket shown is stored first, never dropped under it.
    if (!guarda_cambios_pantalla()) {
        etiNumero.clear();
        return;
    }
    try {
        if (abre_ticket_mesa(codigo_mesa_tecleado(n)) == AperturaMesa::NuevaSinMesa)
            msgBox(QStringLiteral("La mesa: ") + n + QStringLiteral(" No existe"));
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
    etiNumero.clear();
    services().processEvents();
}

void TicketPantalla::btnComedor_Click()
{
    // A park on the way that was refused or failed keeps the ticket on
    // screen: no map opens over it.
    if (!etiImportes[8].isEmpty() && !aplaza_de_paso())
        return;
    abrir_comedor();
}

void TicketPantalla::abrir_comedor()
{
    if (pago_retenido_en_pantalla())
        return;
    FrmCambioVisible = false;
    const std::optional<QString> r = dialogos ? dialogos->elige_mesa() : std::nullopt;
    // The table touched takes the screen: what was changed on the parked
    // ticket shown is stored first, never dropped under it, also when its
    // park on the way was declined.
    if (r && guarda_cambios_pantalla()) {
        try {
            abre_ticket_mesa(codigo_mesa_tecleado(*r));
        } catch (const std::exception& e) {
            muestra_error_lectura(e);
        }
    }
    gridArticulos.Redraw = true;
}

int16_t TicketPantalla::DatosMesa::nivel() const
{
    if (precios == QStringLiteral("Precios Mesa"))
        return 2;
    if (precios == QStringLiteral("Precios Terraza"))
        return 3;
    return 1;
}

TicketPantalla::DatosMesa TicketPantalla::lee_mesa(int32_t codigo)
{
    DatosMesa m;
    auto cur = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Precios], [Salon], [Nombre], [alias] FROM [Mesas] WHERE [Codigo] = ?"), { codigo });
    if (cur->eof())
        return m;
    m.precios = db::toText(cur->value(0));
    m.salon = cur->value(1);
    const QString alias = db::toText(cur->value(3));
    m.nombre = alias.isEmpty() ? db::toText(cur->value(2)) : alias;
    return m;
}

bool TicketPantalla::comMesa_Click()
{
    std::optional<DatosMesa> m;
    try {
        m = lee_mesa(extrae_codigo_texto(comMesa));
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
        return false;
    }
    aplica_mesa(*m);
    return true;
}

void TicketPantalla::aplica_mesa(const DatosMesa& m)
{
    if (!TicketModificado && !TicketNuevo)
        marca_ticket_modificado();
    NivelPrecio = m.nivel();
    NivelPrecioFijado = true;
    MesaNuevaSinLeer = false;
    muestra_nivel_precios();
    PanelTicket[5] = QStringLiteral("Personas: ") + QString::number(numero_de_panel(PanelTicket[5]));
    muestra_mesa_ticket(extrae_codigo_texto(comMesa), m.salon, m.nombre);
}

void TicketPantalla::muestra_mesa_ticket(int32_t codigo, const QVariant& salon, const QString& nombre)
{
    PanelTicket[8] = QStringLiteral("Mesa: ") + QString::number(codigo);
    PanelTicket[9] = QStringLiteral("Salón: ") + formatea_valor(salon);
    etiImportes[20] = (codigo == 0 ? QStringLiteral(" ") : QStringLiteral("Mesa: ")) + nombre;
}

TicketPantalla::DatosMesa TicketPantalla::muestra_mesa_ticket()
{
    const int32_t c = extrae_codigo_texto(comMesa);
    const DatosMesa m = lee_mesa(c);
    muestra_mesa_ticket(c, m.salon, m.nombre);
    return m;
}

} // namespace vq::pos
