/*
 * Answers the ticket's questions to the user by opening modal windows and handing back plain
 * values. Windows known by a registered name are created here, fed through Qt properties, shown,
 * and read back before the owning pointer deletes them; the other pickers are free functions of
 * vq::pos that receive m_padre. The property names are the contract with the registered windows
 * and must match letter by letter. A window that cannot be opened counts as a dialog without an
 * answer. The article search also passes its rows through the shared estado().
 */
#include "pos/pantalla/dialogosticket.h"
#include "pos/cobro/ventanacobro.h"

#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "pos/dialogos/frmcantidadprecio.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/personal/frmelegircamarero.h"
#include "pos/dialogos/frmelegirdetalle.h"
#include "pos/dialogos/frmelegirprecios.h"
#include "pos/dialogos/frmtarifadescuento.h"
#include "pos/dialogos/frmteclado.h"
#include "platform/ui/screenarea.h"

#include <QRect>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>

namespace vq::pos {

namespace {

// The search window over a table, by its registered name; nothing while none
// is registered.
std::unique_ptr<QWidget> crea_buscar_ticket(const QString& tabla, const QString& campo1, const QString& campo2)
{
    const QString nombre = QStringLiteral("frmBuscar");
    if (!hay_formulario(nombre))
        return nullptr;
    std::unique_ptr<QWidget> buscar = crea_formulario_propio(nombre);
    if (!buscar)
        return nullptr;
    // setProperty takes a name the window does not declare and stores it as a dynamic property, so
    // a misspelt name raises no error here.
    buscar->setProperty("tabla", tabla);
    buscar->setProperty("Campo1", campo1);
    buscar->setProperty("Campo2", campo2);
    return buscar;
}

// Shows the search window: the first field of the row chosen, or nothing
// when it was closed without a choice.
std::optional<QString> elegido_en_busqueda(QWidget* buscar)
{
    muestra_modal(buscar);
    // A window that never set Eleccion yields an invalid QVariant, which reads as false and so
    // counts as closed without a choice.
    if (!buscar->property("Eleccion").toBool())
        return std::nullopt;
    return buscar->property("Resultado1").toString();
}

// A window by its registered name, owned here (deleted once, by the caller);
// nullptr while none is registered.
std::unique_ptr<QWidget> ventana_registrada_ticket(const QString& nombre)
{
    if (!hay_formulario(nombre))
        return nullptr;
    return crea_formulario_propio(nombre);
}

// A window of its own over the till opens in the middle of the screen, where
// it covers none of the ticket's corner; one that gave itself a size keeps it.
void centra_en_pantalla(QWidget* ventana)
{
    // Qt sets WA_Resized once a widget has been given an explicit size; without it the size must
    // be worked out first, or the centring below would use a width that is not final.
    if (!ventana->testAttribute(Qt::WA_Resized))
        ventana->adjustSize();
    const QRect zona = screenArea(ventana);
    if (zona.isEmpty())
        return;
    // A window larger than the area would get a negative offset: 1000 wide in an area of 800 gives
    // -100, raised to 0, so its top left corner stays visible.
    ventana->move(zona.x() + std::max(0, (zona.width() - ventana->width()) / 2),
        zona.y() + std::max(0, (zona.height() - ventana->height()) / 2));
}

} // namespace

std::optional<QStringList> DialogosTicketTactiles::busca_articulos()
{
    std::unique_ptr<QWidget> buscar = crea_buscar_ticket(
        QStringLiteral("Articulos"), QStringLiteral("Referencia"), QStringLiteral("Descripcion"));
    if (!buscar)
        return std::nullopt;
    buscar->setProperty("CampoBusqueda", QStringLiteral("Descripcion"));
    buscar->setProperty("Actualiza", false);
    buscar->setProperty("SeleccionMultiple", true);
    // The list is shared and outlives the search, so it is reset before the window opens;
    // otherwise codes of an earlier search could come back as this one's. The single empty entry
    // is skipped by the loop below.
    estado().CodigosSeleccionados = QStringList { QString() };
    muestra_modal(buscar.get());
    if (!buscar->property("Eleccion").toBool())
        return std::nullopt;
    QStringList elegidos;
    for (const QString& c : estado().CodigosSeleccionados)
        if (!c.isEmpty())
            elegidos << c;
    // With no code in the list, the row in Resultado1 is the answer, so an accepted search gives
    // at least one entry.
    if (elegidos.isEmpty())
        elegidos << buscar->property("Resultado1").toString();
    return elegidos;
}

std::optional<std::pair<QString, QString>> DialogosTicketTactiles::elige_tarifa(
    int modelo, const QString& referencia, int32_t cliente)
{
    // The pos:: qualifier is needed here and in the other pickers: inside the class the member of
    // the same name hides the free function.
    return pos::elige_tarifa(modelo, referencia, cliente, m_padre);
}

std::optional<QString> DialogosTicketTactiles::elige_mesa()
{
    return pos::elige_mesa(m_padre);
}

std::optional<QString> DialogosTicketTactiles::elige_camarero()
{
    return pos::elige_camarero(m_padre);
}

void DialogosTicketTactiles::abre_reservas()
{
    const QString nombre = QStringLiteral("frmReservas");
    if (!hay_formulario(nombre))
        return;
    std::unique_ptr<QWidget> reservas = crea_formulario_propio(nombre);
    if (reservas)
        muestra_modal(reservas.get());
}

void DialogosTicketTactiles::divide_ticket(const QString& numero)
{
    std::unique_ptr<QWidget> dividir = ventana_registrada_ticket(QStringLiteral("frmDividirTicket"));
    if (!dividir)
        return;
    dividir->setProperty("CodigoBusqueda", numero);
    muestra_modal(dividir.get());
}

std::optional<QString> DialogosTicketTactiles::elige_cliente(int32_t inicial)
{
    const QString nombre = QStringLiteral("frmClienteTicketTacSS");
    if (!hay_formulario(nombre))
        return std::nullopt;
    std::unique_ptr<QWidget> cliente = crea_formulario_propio(nombre);
    if (!cliente)
        return std::nullopt;
    cliente->setProperty("idClientes", inicial);
    muestra_modal(cliente.get());
    // Eleccion is not consulted for this window: nullopt means only that it could not be opened,
    // and otherwise the caller receives Resultado1 as the window left it.
    return cliente->property("Resultado1").toString();
}

std::optional<QString> DialogosTicketTactiles::pide_numero(int modelo, const QString& actual)
{
    return pos::pide_numero(QString::number(modelo), actual, std::nullopt, m_padre);
}

std::optional<QString> DialogosTicketTactiles::busca_tickets_aplazados(int modelo, int32_t caja, const QString& actual)
{
    std::unique_ptr<QWidget> buscar = crea_buscar_ticket(
        QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Numero"), QStringLiteral("Fecha"));
    if (!buscar)
        return std::nullopt;
    // These add to the three properties set by crea_buscar_ticket and must be in place before
    // elegido_en_busqueda shows the window.
    buscar->setProperty("Caja", QString::number(caja));
    buscar->setProperty("Actualiza", true);
    buscar->setProperty("modelo", modelo);
    buscar->setProperty("TicketActual", actual);
    return elegido_en_busqueda(buscar.get());
}

std::optional<QString> DialogosTicketTactiles::buscar(
    const QString& tabla, const QString& campo1, const QString& campo2, bool actualiza)
{
    std::unique_ptr<QWidget> buscar = crea_buscar_ticket(tabla, campo1, campo2);
    if (!buscar)
        return std::nullopt;
    buscar->setProperty("Actualiza", actualiza);
    return elegido_en_busqueda(buscar.get());
}

std::optional<QString> DialogosTicketTactiles::pide_texto(const QString& inicial, bool verDetalles)
{
    return pos::pide_texto(QStringLiteral("2"), inicial, verDetalles, m_padre);
}

std::optional<std::pair<QString, QString>> DialogosTicketTactiles::elige_detalle(
    const QString& tabla, const QString& campo1, const QString& campo2, const QString& inicial)
{
    const std::optional<DetalleElegido> r = pos::elige_detalle(tabla, campo1, campo2, inicial, false, false, m_padre);
    if (!r)
        return std::nullopt;
    return std::pair { r->codigo, r->texto };
}

std::optional<int> DialogosTicketTactiles::elige_nivel_precio() { return pos::elige_nivel_precio(m_padre); }

ResultadoCobro DialogosTicketTactiles::cobra_ticket(const EntradaCobro& entrada)
{
    // When the payment window gives no result the caller gets a default ResultadoCobro, so it
    // needs no separate test.
    return abre_ventana_cobro(entrada).value_or(ResultadoCobro {});
}

void DialogosTicketTactiles::factura_ticket(int32_t caja)
{
    std::unique_ptr<QWidget> factura = ventana_registrada_ticket(QStringLiteral("frmFacturarTicket2"));
    if (!factura)
        return;
    factura->setProperty("CajaActual", caja);
    centra_en_pantalla(factura.get());
    muestra_modal(factura.get());
}

// True says that the window was opened and closed again, not that anything was entered in it.
bool DialogosTicketTactiles::abre_gastos()
{
    std::unique_ptr<QWidget> gastos = ventana_registrada_ticket(QStringLiteral("frmIngresosGastos"));
    if (!gastos)
        return false;
    pon_entrada(gastos.get(), EntradaVentana::NombreDocumento, QStringLiteral("Gastos"));
    muestra_modal(gastos.get());
    return true;
}

} // namespace vq::pos
