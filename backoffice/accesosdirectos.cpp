/*
 * Reads the shortcut buttons from the open company's database and turns a button's command into
 * the action name and icon that belong to it. The rows supply just a key and a tooltip; what the
 * key runs or shows comes from the constant table here, which both lookups search through the same
 * helper. A key the table lacks and a key with a null entry both come back as an empty string, so
 * a caller needs a single test for "nothing to run" or "no picture".
 */
#include "backoffice/accesosdirectos.h"

#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace vq::backoffice {

namespace {
    struct OrdenPanel {
        const char* comando;
        const char* accion; // nullptr: nothing to run
        const char* imagen; // nullptr: the panel has no picture for it
    };
    // Every command the panel knows, in table order. "Tickets en PDA",
    // "Teléfonos" and "Agenda" name actions the main window does not offer,
    // so they run nothing.
    const OrdenPanel kOrdenes[] = {
        { "Datos Empresa", "mnuFicEmpresas_Click", nullptr },
        { "Artículos", "mnuFicArticulos_Click", "package-x-generic" },
        { "Familias de Artículos", "mnuFicFamilias_Click", "tag" },
        { "Clientes", "mnuFicClientes_Click", "x-office-contact" },
        { "Proveedores", "mnuFicProveedores_Click", "x-office-address-book" },
        { "Camareros", "mnuFicCamareros_Click", "im-user" },
        { "Mesas", "mnuFicMesas_Click", "view-grid" },
        { "Salones", "mnuFicSalones_Click", nullptr },
        { "Diseño de Salones", "mnuFicComedor_Click", "view-split-left-right" },
        { "Reservas", nullptr, nullptr },
        { "Tickets", "mnuVenTickets_Click", "input-touchscreen" },
        { "Tickets en PDA", nullptr, nullptr },
        { "Presupuestos", "mnuVenPresupuestos_Click", nullptr },
        { "Albaranes", "mnuVenAlbaranes_Click", nullptr },
        { "Facturas de Venta", "mnuVenFacturas_Click", "view-financial-category-income" },
        { "Facturar un Ticket", "mnuVenFacTicket_Click", nullptr },
        { "Albaranes de Compra", "mnuComAlbaranes_Click", nullptr },
        { "Facturas de Compra", "mnuComFacturas_Click", "view-financial-category-expense" },
        { "Recibos de Clientes", "mnuFicRecibos_Click", nullptr },
        { "Pagos a Proveedores", "mnuFicPagosProveedores_Click", nullptr },
        { "Pagos a Camareros", "mnuFicPagosCamareros_Click", nullptr },
        { "Gastos", "mnuFicGastos_Click", nullptr },
        { "Cierre de Caja", "mnuInfCierreCaja_Click", "view-financial-account-cash" },
        { "Formatos Impresión Documentos", "mnuUtiFormatosImpresion_Click", "document-print" },
        { "Teléfonos", nullptr, nullptr },
        { "Agenda", nullptr, nullptr },
        { "Configuración", "mnuUtiOpcionesGenerales_Click", "configure" },
        { "Salir", "mnuFicSalir_Click", "application-exit" },
    };

    // The match is exact, case and accents included: "clientes" does not find "Clientes". The
    // pointer returned leads into the constant table, so it stays valid for the whole run and must
    // not be freed.
    const OrdenPanel* busca_orden(const QString& comando)
    {
        for (const OrdenPanel& o : kOrdenes) {
            // The keys hold accented letters, so they are decoded as UTF-8; read as Latin-1,
            // "Artículos" would never equal the row's text.
            if (comando == QString::fromUtf8(o.comando))
                return &o;
        }
        return nullptr;
    }
} // namespace

QList<AccesoDirecto> lee_accesos_directos()
{
    // The panel may load before anything has opened the company file.
    EstadoGlobal& e = estado();
    // The handle goes into the shared state, so a later call finds it set and does not open the
    // file again.
    if (!e.BaseDatosEmpresa && !e.FicheroEmpresa.isEmpty())
        e.BaseDatosEmpresa = abrir_base_datos(ruta_aplicacion() + u'/' + e.FicheroEmpresa);
    QList<AccesoDirecto> r;
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Comando], [Texto] FROM [Accesos Directos] WHERE [Visible] <> 0 ORDER BY [Orden]"));
    for (; !c->eof(); c->moveNext())
        r.append({ c->text(0), c->text(1) });
    return r;
}

QString accion_acceso(const QString& comando)
{
    const OrdenPanel* o = busca_orden(comando);
    // The null test on the entry comes before the conversion, so "Reservas", which is in the table
    // without an action, gives the same empty result as an unknown key.
    return o && o->accion ? QString::fromLatin1(o->accion) : QString();
}

QString imagen_acceso(const QString& comando)
{
    const OrdenPanel* o = busca_orden(comando);
    return o && o->imagen ? QString::fromLatin1(o->imagen) : QString();
}

} // namespace vq::backoffice
