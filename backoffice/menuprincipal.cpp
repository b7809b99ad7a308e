/*
 * Holds the back office's main menu and button bar as two constant tables and answers the
 * questions the window asks of them. Menu entries form a tree by name: an entry carries its
 * father's name, so lookups and tree walks compare strings instead of following pointers. A
 * command normally goes from busca_entrada to ejecuta_entrada, which checks its windows, opening
 * mode and access right, sets the busy state if asked, and hands the entry to a callback that
 * opens the window. Commands marked especial are judged by a second callback when the pending ones
 * are listed. Both tables are built on first use and not changed afterwards, so the pointers
 * handed out stay valid.
 */
#include "backoffice/menuprincipal.h"

#include "platform/windowservices.h"
#include "core/consultas.h"
#include "forms/formularios.h"

#include <QHash>

namespace vq::backoffice {

namespace {
    using A = Apertura;
    using E = EntradaVentana;

    // Builds a node that has children but opens nothing. The empty default for padre makes it a
    // top-level menu, which entradas_de finds when it is asked for an empty father. Texts pass
    // through fromUtf8 because the titles hold accented letters.
    EntradaMenu menu(const char* nombre, const char* titulo, const char* padre = "", bool con_empresa = false)
    {
        EntradaMenu e;
        e.nombre = QString::fromUtf8(nombre);
        e.titulo = QString::fromUtf8(titulo);
        e.padre = QString::fromUtf8(padre);
        e.tipo = TipoEntrada::Menu;
        e.solo_con_empresa = con_empresa;
        return e;
    }

    // Separators need a name and a father like other entries, since the tree is put together by
    // name. Their title is just a dash. Being of type Separador, they are skipped by
    // entrada_pendiente and never show up in the list of pending commands.
    EntradaMenu sep(const char* nombre, const char* padre, bool con_empresa = false)
    {
        EntradaMenu e;
        e.nombre = QString::fromUtf8(nombre);
        e.titulo = QStringLiteral("-");
        e.padre = QString::fromUtf8(padre);
        e.tipo = TipoEntrada::Separador;
        e.solo_con_empresa = con_empresa;
        return e;
    }

    // Builds a command. An empty derecho means ejecuta_entrada asks for no access right, and an
    // empty ventana means there is no window of its own to look for. With reloj true the busy
    // state is switched on just before opening; mnuFicComedor passes false and opens without it.
    // Propiedades are stored with the entry, so one window can serve several commands.
    EntradaMenu orden(const char* nombre, const char* titulo, const char* padre, const char* derecho,
        const char* ventana, Apertura apertura, bool reloj = true, Propiedades propiedades = {})
    {
        // The type is not set here, unlike in menu and sep, so it stays at the default of
        // EntradaMenu. That default has to be Orden, because entrada_pendiente ignores entries of
        // any other type.
        EntradaMenu e;
        e.nombre = QString::fromUtf8(nombre);
        e.titulo = QString::fromUtf8(titulo);
        e.padre = QString::fromUtf8(padre);
        e.derecho = QString::fromUtf8(derecho);
        e.ventana = QString::fromUtf8(ventana);
        e.apertura = apertura;
        e.reloj = reloj;
        e.propiedades = std::move(propiedades);
        return e;
    }

    // A command written out in the main window; `ventanas` are those it needs.
    EntradaMenu especial(EntradaMenu e, QStringList ventanas = {})
    {
        // The mark changes how entrada_pendiente judges the entry: it asks the callback instead of
        // looking at the registered windows. The entry is taken by value and returned, so these
        // wrappers can be nested around orden inside the table.
        e.especial = true;
        // These windows come on top of e.ventana. ventanas_registradas wants all of them, so
        // mnuVenTickets is available only when both frmInicioTicket and frmTicket1024So are
        // registered.
        e.otras_ventanas = std::move(ventanas);
        return e;
    }

    // Only sets a mark. No lookup below filters on it, so a hidden entry such as mnuVenCascada
    // still comes back from entradas_de and busca_entrada, and whoever builds the visible menu has
    // to test the mark.
    EntradaMenu oculta(EntradaMenu e)
    {
        e.oculta = true;
        return e;
    }

    // Marks a single command as needing an open company. It is meant for entries whose father
    // lacks the mark, as under mnuEmpresa; nombres_solo_con_empresa reads the mark entry by entry
    // and does not inherit it.
    EntradaMenu con_empresa(EntradaMenu e)
    {
        e.solo_con_empresa = true;
        return e;
    }

    // One property is enough to tell apart commands that share a window: mnuVenPresupuestos and
    // mnuVenAlbaranes both open frmDocVentas and differ in the document name passed here.
    Propiedades doc(const char* tipo) { return { { E::NombreDocumento, QString::fromUtf8(tipo) } }; }

    // Builds the properties for windows that work on tables. Optional values are left out of the
    // list instead of being stored empty, so the receiver can tell "not given" from a value. For
    // example, lis("Articulos", nullptr, 9001) yields two properties, tabla and modelo, while
    // lis("Clientes") yields tabla alone.
    Propiedades lis(const char* tabla, const char* tabla2 = nullptr, int modelo = 0)
    {
        Propiedades p { { E::tabla, QString::fromUtf8(tabla) } };
        // Tests the pointer and not the text: nullptr leaves tabla2 out, but an empty literal
        // would still add it with an empty value.
        if (tabla2)
            p.append({ E::tabla2, QString::fromUtf8(tabla2) });
        // Zero means "no model", so 0 cannot be used as a real model number through this helper.
        // The value is stored as a number here, whereas some table entries give the same property
        // a text such as "Familia".
        if (modelo)
            p.append({ E::modelo, modelo });
        return p;
    }

    // A plain listing of the Listados menu.
    EntradaMenu listado(
        const char* nombre, const char* titulo, const char* padre, const char* tabla, const char* tabla2 = nullptr)
    {
        // Plain listings share the right C101 and the window frmListados, and no model is passed,
        // so the properties hold the table or tables alone. To give one listing another right or
        // opening mode, write it with orden instead.
        return orden(nombre, titulo, padre, "C101", "frmListados", A::NoModal, true, lis(tabla, tabla2));
    }

    // A predefined listing of the Informes menu.
    EntradaMenu informe(
        const char* nombre, const char* titulo, const char* padre, const char* tabla, const char* tabla2, int modelo)
    {
        // Same window as listado, but with the right C111 and a model number. The number alone
        // does not identify a report: mnuInfVenFacturasEmitidas and mnuInfVenFacturasrecEmitidas
        // both use 8501 and are told apart by their tables.
        return orden(nombre, titulo, padre, "C111", "frmListados", A::NoModal, true, lis(tabla, tabla2, modelo));
    }

    // Runs once, from tabla_menus. The order of the list is the order in which entradas_de returns
    // the children of a menu, so moving a line moves the item among its siblings. A father need
    // not come before its children, since the link is a name that is resolved at lookup time.
    QList<EntradaMenu> construye_tabla()
    {
        // The ticket tables are named many times below, so the two literals are kept in one place.
        // The header table goes first and the lines table second, the same order the other
        // document listings use.
        const char* ctv = "Cabecera Tickets de Venta";
        const char* tv = "Tickets de Venta";
        // Rules for new entries: the name must be unique even when case is ignored, because
        // busca_entrada indexes it in lower case; padre must repeat the father's name with the
        // exact same case, because entradas_de compares it literally. An entry whose padre matches
        // no menu is still found by name but appears in no menu. The company mark sits on the top
        // menus from mnuFichero onwards, while mnuEmpresa stays unmarked and marks its own items
        // one by one.
        return {
            // Company
            menu("mnuEmpresa", "&Empresa"),
            especial(orden("mnuEmpSeleccion", "&Selección de Empresa", "mnuEmpresa", "", "", A::Ninguna, false)),
            con_empresa(orden("mnuFicEmpresas", "Datos &Empresa", "mnuEmpresa", "C11", "frmEmpresas", A::NoModal)),
            con_empresa(especial(
                orden("mnuEmpCrearNueva", "Crear &Nueva Empresa", "mnuEmpresa", "C22", "frmEmpresas", A::NoModal))),
            orden("mnuEmpEliminar", "Eli&minar Empresa", "mnuEmpresa", "C24", "frmSeleccionEmpresa", A::Modal, true,
                { { E::modelo, 1 } }),
            especial(orden("mnuSelUsuario", "Selección de Usuario", "mnuEmpresa", "", "", A::Ninguna)),
            sep("mnuEmpSepara2", "mnuEmpresa", true),
            [] {
                // orden has no parameter for a keyboard shortcut, so a lambda called on the spot
                // builds the entry, adds the shortcut and returns it as one more list element.
                EntradaMenu e = especial(orden("mnuFicSalir", "&Salir", "mnuEmpresa", "", "", A::Ninguna, false));
                // The tip of the "salir" button further down quotes this shortcut in its text, so
                // change both together.
                e.atajo = QStringLiteral("Ctrl+S");
                return e;
            }(),

            // Master files
            menu("mnuFichero", "&Fichero", "", true),
            orden("mnuFicArticulos", "&Artículos", "mnuFichero", "C41", "frmArticulos", A::Modal),
            orden("mnuFicFamilias", "&Familias de Artículos", "mnuFichero", "C41", "frmFamilias", A::NoModal),
            sep("mnuFicSepara1", "mnuFichero"),
            orden("mnuFicClientes", "&Clientes", "mnuFichero", "C51", "frmClientes", A::Modal),
            orden("mnuFicProveedores", "&Proveedores", "mnuFichero", "C51", "frmProveedores", A::NoModal),
            orden("mnuFicCamareros", "Camar&eros", "mnuFichero", "C51", "frmCamareros", A::NoModal),
            orden("mnuFicMesas", "&Mesas", "mnuFichero", "C51", "frmMesas", A::NoModal),
            orden("mnuFicSalones", "&Salones", "mnuFichero", "C51", "frmSalones", A::NoModal),
            orden("mnuFicComedor", "&Diseño de Salón Comedor", "mnuFichero", "C51", "frmComedor", A::Modal, false),
            orden("mnuFicReservas", "&Reservas", "mnuFichero", "C51", "frmReservas", A::Modal),
            orden("mnuFicDetalles", "Detalles", "mnuFichero", "C51", "frmDetalles", A::Modal),
            orden("mnuFicTerminales", "Terminales", "mnuFichero", "C51", "frmTerminales", A::Modal),
            sep("mnuFicSepara2", "mnuFichero"),
            orden("mnuFicOfertas", "&Ofertas", "mnuFichero", "C51", "frmOfertas", A::NoModal),
            orden("mnuFicFormasPago", "Formas de &Pago", "mnuFichero", "C51", "frmFormasPago", A::NoModal),
            orden("mnuFicTiposImpuestos", "&Tipos de Impuestos", "mnuFichero", "C51", "frmTiposImpuestos", A::NoModal),
            orden("mnuBic", "&Bic", "mnuFichero", "C51", "frmBic", A::NoModal),
            sep("mnuFicSepara3", "mnuFichero"),
            orden("mnuFicUsuarios", "Usuarios", "mnuFichero", "C161", "frmUsuarios", A::NoModal),

            // Sales
            menu("mnuVentas", "&Ventas", "", true),
            especial(orden("mnuVenTickets", "&TPV Táctil", "mnuVentas", "C61", "frmInicioTicket", A::Modal),
                { QStringLiteral("frmTicket1024So") }),
            orden("mnuVenPresupuestos", "&Presupuestos", "mnuVentas", "C71", "frmDocVentas", A::NoModal, true,
                doc("Presupuestos de Venta")),
            orden("mnuVenProForma", "Facturas Pr&oForma", "mnuVentas", "C71", "frmDocVentas", A::NoModal, true,
                doc("Facturas ProForma")),
            orden("mnuVenPedidos", "P&edidos de Clientes", "mnuVentas", "C71", "frmDocVentas", A::NoModal, true,
                doc("Pedidos de Clientes")),
            orden("mnuVenAlbaranes", "&Albaranes", "mnuVentas", "C71", "frmDocVentas", A::NoModal, true,
                doc("Albaranes de Venta")),
            sep("mnuVenSepara1", "mnuVentas"),
            orden(
                "mnuVenFacTicket", "Facturar un Tic&ket", "mnuVentas", "C71", "frmFacturarTicket2", A::NoModal, false),
            orden("mnuVenFacturas", "&Facturas de Venta", "mnuVentas", "C71", "frmFacVentas", A::NoModal, true,
                doc("Facturas de Venta")),
            orden("mnuVenFacturasRec", "&Facturas Rectificativa de Venta", "mnuVentas", "C71", "frmFacRecVentas",
                A::NoModal, true, doc("Facturas Rectificativas de Venta")),
            orden("mnuVenFacCliente", "Facturar un &Cliente", "mnuVentas", "C71", "frmFacturarCliente", A::NoModal,
                true, doc("Facturas de Venta")),
            orden("mnuVenFacClienteTickets", "Facturar un &Cliente Tickets", "mnuVentas", "C71",
                "frmFacturarClienteTicket", A::NoModal, true, doc("Facturas de Venta")),
            orden("mnuVenFacGeneral", "Facturación &General", "mnuVentas", "C71", "frmFacturarTodo", A::NoModal, true,
                doc("Facturas de Venta")),
            orden("mnuVenNotas", "&Notas de Venta", "mnuVentas", "C71", "frmFacVentas", A::NoModal, true,
                doc("Notas de Venta")),

            // Purchases
            menu("mnuCompras", "&Compras", "", true),
            orden("mnuComPedidos", "&Pedidos a Proveedores", "mnuCompras", "C81", "frmDocCompras", A::NoModal, true,
                doc("Pedidos a Proveedores")),
            orden("mnuComAlbaranes", "&Albaranes de Compra", "mnuCompras", "C81", "frmDocCompras", A::NoModal, true,
                doc("Albaranes de Compra")),
            sep("mnuComSepara1", "mnuCompras"),
            orden("mnuComFacturas", "&Facturas de Compra", "mnuCompras", "C81", "frmFacCompras", A::NoModal, true,
                doc("Facturas de Compra")),
            orden("mnuComFacturasRec", "&Facturas Rectificativa de Compra", "mnuCompras", "C81", "frmFacComprasRec",
                A::NoModal, true, doc("Facturas Rectificativas de Compra")),
            orden("mnuComRegistrar", "&Registrar Albaranes de Compra", "mnuCompras", "C81", "frmFacturarProveedor",
                A::NoModal, true, doc("Facturas de Compra")),
            orden("mnuComNotas", "&Notas de Compra", "mnuCompras", "C81", "frmFacCompras", A::NoModal, true,
                doc("Notas de Compra")),

            // Treasury
            menu("mnuTesoreria", "&Tesorería", "", true),
            orden("mnuFicCajas", "&Cajas", "mnuTesoreria", "C91", "frmcajas", A::NoModal),
            sep("mnuTesSepara1", "mnuTesoreria"),
            orden("mnuFicRecibos", "&Recibos de Clientes", "mnuTesoreria", "C91", "frmRecibosPagos", A::NoModal, true,
                doc("Recibos de Clientes")),
            orden("mnuFicIngresos", "&Ingresos", "mnuTesoreria", "C91", "frmIngresosGastos", A::NoModal, true,
                doc("Ingresos")),
            orden("mnuFicCobrosNotas", "Cobros de Notas de &Venta", "mnuTesoreria", "C91", "frmRecibosPagos",
                A::NoModal, true, doc("Cobros de Notas de Venta")),
            sep("mnuTesSepara2", "mnuTesoreria"),
            orden("mnuFicPagosProveedores", "&Pagos a Proveedores", "mnuTesoreria", "C91", "frmRecibosPagos",
                A::NoModal, true, doc("Pagos a Proveedores")),
            orden("mnuFicPagosRepresentantes", "Pago&s a Representantes", "mnuTesoreria", "C91", "frmRecibosPagos",
                A::NoModal, true, doc("Pagos a Representantes")),
            orden("mnuFicPagosCamareros", "Pagos a &Camareros", "mnuTesoreria", "C91", "frmRecibosPagos", A::NoModal,
                true, doc("Pagos a Camareros")),
            orden(
                "mnuFicGastos", "&Gastos", "mnuTesoreria", "C91", "frmIngresosGastos", A::NoModal, true, doc("Gastos")),
            orden("mnuFicPagosNotas", "Pagos de &Notas de Compra", "mnuTesoreria", "C91", "frmRecibosPagos", A::NoModal,
                true, doc("Pagos de Notas de Compra")),
            orden("mnuFicTurnos", "&Turnos", "mnuTesoreria", "C41", "frmTurnos", A::NoModal, false),

            // Listings
            menu("mnuListados", "&Listados", "", true),
            menu("mnuLisFicheros", "&Ficheros", "mnuListados"),
            listado("mnuLisArticulos", "&Artículos", "mnuLisFicheros", "Articulos"),
            listado("mnuLisClientes", "&Clientes", "mnuLisFicheros", "Clientes"),
            listado("mnuLisProveedores", "&Proveedores", "mnuLisFicheros", "Proveedores"),
            listado("mnuLisCamareros", "Camar&eros", "mnuLisFicheros", "Camareros"),
            listado("mnuLisMesas", "&Mesas", "mnuLisFicheros", "Mesas"),
            listado("mnuLisReservas", "&Reservas", "mnuLisFicheros", "Reservas"),
            menu("mnuLisGenerales", "Ficheros &Generales", "mnuListados"),
            listado("mnuLisFamilias", "&Familias de Artículos", "mnuLisGenerales", "Familias"),
            listado("mnuLisOfertas", "&Ofertas", "mnuLisGenerales", "Ofertas"),
            listado("mnuLisFormasPago", "Formas de &Pago", "mnuLisGenerales", "Formas de Pago"),
            listado("mnuLisTiposImpuestos", "&Tipos de Impuestos", "mnuLisGenerales", "Tipos de Impuestos"),
            listado("mnuLisZonas", "&Zonas", "mnuLisGenerales", "Zonas"),
            menu("mnuLisVentas", "&Ventas", "mnuListados"),
            listado("mnuLisVenTickets", "&Tickets", "mnuLisVentas", ctv, tv),
            listado("mnuLisPresupuestos", "&Presupuestos", "mnuLisVentas", "Cabecera Presupuestos de Venta",
                "Presupuestos de Venta"),
            listado("mnuLisProForma", "Facturas ProF&orma", "mnuLisVentas", "Cabecera Facturas ProForma",
                "Facturas ProForma"),
            listado("mnuLisPedidosClientes", "P&edidos de Clientes", "mnuLisVentas", "Cabecera Pedidos de Clientes",
                "Pedidos de Clientes"),
            listado("mnuLisAlbaranesVenta", "&Albaranes", "mnuLisVentas", "Cabecera Albaranes de Venta",
                "Albaranes de Venta"),
            listado(
                "mnuLisFacturasVenta", "&Facturas", "mnuLisVentas", "Cabecera Facturas de Venta", "Facturas de Venta"),
            listado("mnuLisFacturasVentaRectificativas", "&Facturas Rectificativas", "mnuLisVentas",
                "Cabecera Facturas Rectificativas de Venta", "Facturas Rectificativas de Venta"),
            listado("mnuLisNotasVenta", "&Notas de Venta", "mnuLisVentas", "Cabecera Notas de Venta", "Notas de Venta"),
            menu("mnuLisCompras", "&Compras", "mnuListados"),
            listado("mnuLisPedidosProveedores", "&Pedidos a Proveedores", "mnuLisCompras",
                "Cabecera Pedidos a Proveedores", "Pedidos a Proveedores"),
            listado("mnuLisAlbaranesCompra", "&Albaranes", "mnuLisCompras", "Cabecera Albaranes de Compra",
                "Albaranes de Compra"),
            listado("mnuLisFacturasCompra", "&Facturas", "mnuLisCompras", "Cabecera Facturas de Compra",
                "Facturas de Compra"),
            listado("mnuLisFacturasCompraRec", "&Facturas Rectificativas", "mnuLisCompras",
                "Cabecera Facturas Rectificativas de Compra", "Facturas Rectificativas de Compra"),
            listado("mnuLisNotasCompra", "&Notas de Compra", "mnuLisCompras", "Cabecera Notas de Compra",
                "Notas de Compra"),
            menu("mnuLisTesoreria", "&Tesorería", "mnuListados"),
            listado("mnuLisCajaS", "&Cajas", "mnuLisTesoreria", "Cajas"),
            listado("mnuLisRecibos", "&Recibos de Clientes", "mnuLisTesoreria", "Recibos de Clientes"),
            listado("mnuLisIngresos", "&Ingresos", "mnuLisTesoreria", "Ingresos"),
            listado("mnuLisCobrosNotas", "Cobros de Notas de &Venta", "mnuLisTesoreria", "Cobros de Notas de Venta"),
            listado("mnuLisPagosProveedores", "&Pagos a Proveedores", "mnuLisTesoreria", "Pagos a Proveedores"),
            listado(
                "mnuLisPagosRepresentantes", "Pago&s a Representantes", "mnuLisTesoreria", "Pagos a Representantes"),
            listado("mnuLisPagosCamareros", "Pagos a Ca&mareros", "mnuLisTesoreria", "Pagos a Camareros"),
            listado("mnuLisGastos", "&Gastos", "mnuLisTesoreria", "Gastos"),
            listado("mnuLisPagosNotas", "Pagos de &Notas de Compra", "mnuLisTesoreria", "Pagos de Notas de Compra"),
            especial(orden(
                "mnuLisPersonalizados", "Per&sonalizados ... ", "mnuListados", "C101", "frmListados", A::NoModal)),

            // Reports
            menu("mnuInformes", "&Informes", "", true),
            especial(orden("mnuInfCierreCaja", "&Cierre de Caja", "mnuInformes", "C111", "frmInicioTicket", A::Modal),
                { QStringLiteral("frmCierreCaja") }),
            sep("mnuInfSepara0", "mnuInformes"),
            menu("mnuInfAlmacen", "&Almacen", "mnuInformes"),
            informe("mnuInfAlmInventario1", "Inventario Valorado Por Coste Promedio", "mnuInfAlmacen", "Articulos",
                nullptr, 8101),
            informe("mnuInfAlmInventario2", "Inventario Valorado Por Último Precio Coste", "mnuInfAlmacen", "Articulos",
                nullptr, 8102),
            informe("mnuInfAlmUbicacion", "Ubicación de Artículos", "mnuInfAlmacen", "Articulos", nullptr, 8103),
            informe("mnuInfAlmTarifas", "Tarifas de Precios", "mnuInfAlmacen", "Articulos", nullptr, 8104),
            informe("mnuInfAlmPreciosTPV", "Precios TPV", "mnuInfAlmacen", "Articulos", nullptr, 8111),
            informe("mnuInfAlmBajoMinimo1", "Artículos Bajo Mínimo Por Familia", "mnuInfAlmacen", "Articulos", nullptr,
                8105),
            informe("mnuInfAlmBajoMinimo2", "Artículos Bajo Mínimo Por Proveedor", "mnuInfAlmacen", "Articulos",
                nullptr, 8106),
            informe("mnuInfAlmSobreMaximo", "Artículos Sobre Máximo Por Familia", "mnuInfAlmacen", "Articulos", nullptr,
                8107),
            informe("mnuInfAlmArticulosStock", "Artículos Con Stock", "mnuInfAlmacen", "Articulos", nullptr, 8113),
            informe("mnuInfAlmCaducados", "Artículos Caducados", "mnuInfAlmacen", "Articulos", nullptr, 8110),
            sep("mnuInfAlmSepara1", "mnuInfAlmacen"),
            informe("mnuInfBeneficioArtGenero", "Beneficio de Artículos por &Familia", "mnuInfAlmacen", "Articulos",
                nullptr, 8108),
            sep("mnuLisInformesSepara0", "mnuInformes"),
            menu("mnuInfTickets", "&Tickets", "mnuInformes"),
            informe("mnuInfTicketsFormaPago", "Tickets en &Efectivo", "mnuInfTickets", ctv, tv, 8801),
            informe("mnuInfTicketsTarjeta", "Tickets de &Tarjeta", "mnuInfTickets", ctv, tv, 8804),
            informe("mnuInfTicketsCamarero", "Tickets Por Ca&marero", "mnuInfTickets", ctv, tv, 8802),
            informe("mnuInfTicketsMesa", "Tickets P&or Mesa", "mnuInfTickets", ctv, tv, 8806),
            informe("mnuInfTicketsCaja", "Tickets Por C&aja", "mnuInfTickets", ctv, tv, 8803),
            informe("mnuInfClientesTickets", "Tickets De &Clientes", "mnuInfTickets", ctv, tv, 8207),
            informe("mnuInfTicketsDesglose", "Tickets Con Desglose De &IVA", "mnuInfTickets", ctv, tv, 8210),
            informe("mnuInfTicketsPersonas", "&Personas Por Fecha", "mnuInfTickets", ctv, tv, 8208),
            informe("mnuInfSituacionCamareros", "&Situación De Camareros", "mnuInfTickets", "Camareros", nullptr, 8402),
            informe("mnuInfTicketsCierres", "&Histórico de Cierres de Caja (Antiguo)", "mnuInfTickets",
                "Cabecera Facturas de Venta", "Facturas de Venta", 8805),
            sep("mnuInfSepara6", "mnuInformes"),
            menu("mnuInfClientes", "Cli&entes", "mnuInformes"),
            informe("mnuInfReservasHoy", "Reservas Para Hoy", "mnuInfClientes", "Reservas", nullptr, 8209),
            informe("mnuInfClientesDeudores", "Clientes Deudores", "mnuInfClientes", "Clientes", nullptr, 8201),
            informe("mnuInfClientesRiesgo", "Clientes Que Superan Su Riesgo Máximo", "mnuInfClientes", "Clientes",
                nullptr, 8202),
            orden("mnuInfGrandesClientes", "Grandes Clientes", "mnuInfClientes", "C111", "frmListados347",
                A::UnicaNoModal, false,
                { { E::tipo, QStringLiteral("Cliente") }, { E::CompraVenta, QStringLiteral("Venta") } }),
            informe("mnuInfTarifasClientes", "Tarifas De Clientes", "mnuInfClientes", "Clientes", nullptr, 8204),
            informe("mnuInfClientesPago", "Clientes Por Forma De Pago", "mnuInfClientes", "Clientes", nullptr, 8205),
            informe("mnuInfClientesZona", "Clientes Por Zona", "mnuInfClientes", "Clientes", nullptr, 8206),
            sep("mnuInfSepara1", "mnuInformes"),
            menu("mnuInfProveedores", "Pr&oveedores", "mnuInformes"),
            informe("mnuInfAcreedores", "Proveedores Acreedores", "mnuInfProveedores", "Proveedores", nullptr, 8301),
            informe("mnuInfProveedoresRiesgo", "Proveedores Que Hemos Superado Su Riesgo", "mnuInfProveedores",
                "Proveedores", nullptr, 8302),
            orden("mnuInfGrandesProveedores", "Grandes Proveedores", "mnuInfProveedores", "C111", "frmListados347",
                A::UnicaNoModal, false,
                { { E::tipo, QStringLiteral("Proveedor") }, { E::CompraVenta, QStringLiteral("Compra") } }),
            informe("mnuInfProveedoresPago", "Proveedores Por Forma de Pago", "mnuInfProveedores", "Proveedores",
                nullptr, 8304),
            sep("mnuInfSepara2", "mnuInformes"),
            menu("mnuInfVentas", "&Ventas", "mnuInformes"),
            orden("mnuInfVentasSeleccion", "Selección de Ventas por Artículo", "mnuInfVentas", "C111",
                "frmSeleccionVentas", A::NoModal, true, { { E::tipo, QStringLiteral("Ventas") } }),
            orden("mnuInfVenSelFamilia", "Selección de Ventas por Familia", "mnuInfVentas", "C111",
                "frmSeleccionVentas", A::NoModal, true,
                { { E::tipo, QStringLiteral("Ventas") }, { E::modelo, QStringLiteral("Familia") } }),
            orden("mnuInfVenTotalxFamilia", "Informe Total de Ventas por Familias", "mnuInfVentas", "C111",
                "listadoFamilias", A::NoModal, false),
            orden("mnuInfVenTotalxArticulos", "Informe Total de Ventas por Articulos", "mnuInfVentas", "C111",
                "listadoArticulos", A::NoModal, false),
            informe("mnuInfVenFacturasEmitidas", "Libro de Facturas Emitidas", "mnuInfVentas",
                "Cabecera Facturas de Venta", "Facturas de Venta", 8501),
            informe("mnuInfVenFacturasrecEmitidas", "Libro de Facturas Rectificativas Emitidas", "mnuInfVentas",
                "Cabecera Facturas Rectificativas de Venta", "Facturas Rectificativas de Venta", 8501),
            informe("mnuInfVenFacturasDesglose", "Facturas Emitidas con desglose de IVA y RE", "mnuInfVentas",
                "Cabecera Facturas de Venta", "Facturas de Venta", 8510),
            informe("mnuInfVenPresuPendientes", "Presupuestos Pendientes", "mnuInfVentas",
                "Cabecera Presupuestos de Venta", "Presupuestos de Venta", 8502),
            informe("mnuInfVenProFormaPendientes", "Facturas ProForma Pendientes", "mnuInfVentas",
                "Cabecera Facturas ProForma", "Facturas ProForma", 8503),
            informe("mnuInfVenPedidosPendientes", "Pedidos a Clientes Pendientes", "mnuInfVentas",
                "Cabecera Pedidos de Clientes", "Pedidos de Clientes", 8504),
            informe("mnuInfVenAlbaPendientes", "Albaranes Pendientes", "mnuInfVentas", "Cabecera Albaranes de Venta",
                "Albaranes de Venta", 8505),
            informe("mnuInfVenPendCobro", "Facturas Pendientes de Cobro", "mnuInfVentas", "Cabecera Facturas de Venta",
                "Facturas de Venta", 8506),
            informe("mnuInfVenBenAlbaranes", "Beneficio Obtenido En Albaranes", "mnuInfVentas",
                "Cabecera Albaranes de Venta", "Albaranes de Venta", 8507),
            informe("mnuInfVenBenFacturas", "Beneficio Obtenido En Facturas", "mnuInfVentas",
                "Cabecera Facturas de Venta", "Facturas de Venta", 8508),
            informe("mnuInfVenNotasPend", "Notas de Venta Pendientes De Cobro", "mnuInfVentas",
                "Cabecera Notas de Venta", "Notas de Venta", 8509),
            sep("mnuInfSepara4", "mnuInformes"),
            menu("mnuInfCompras", "Co&mpras", "mnuInformes"),
            orden("mnuInfComprasSeleccion", "Selección de Compras por Artículo", "mnuInfCompras", "C111",
                "frmSeleccionVentas", A::NoModal, true, { { E::tipo, QStringLiteral("Compras") } }),
            orden("mnuInfComSelFamilia", "Selección de Compras por Familia", "mnuInfCompras", "C111",
                "frmSeleccionVentas", A::NoModal, true,
                { { E::tipo, QStringLiteral("Compras") }, { E::modelo, QStringLiteral("Familia") } }),
            informe("mnuInfComFacturasRecibidas", "Libro de Facturas Recibidas", "mnuInfCompras",
                "Cabecera Facturas de Compra", "Facturas de Compra", 8601),
            informe("mnuInfComFacturasRecRecibidas", "Libro de Facturas Rectificativas Recibidas", "mnuInfCompras",
                "Cabecera Facturas Rectificativas de Compra", "Facturas Rectificativas de Compra", 8601),
            informe("mnuInfComFacturasDesglose", "Facturas Recibidas Con Desglose De IVA y RE", "mnuInfCompras",
                "Cabecera Facturas de Compra", "Facturas de Compra", 8606),
            informe("mnuInfComPedidosPendientes", "Pedidos a Proveedores Pendientes", "mnuInfCompras",
                "Cabecera Pedidos a Proveedores", "Pedidos a Proveedores", 8602),
            informe("mnuInfComAlbaPendientes", "Albaranes De Compra Pendientes", "mnuInfCompras",
                "Cabecera Albaranes de Compra", "Albaranes de Compra", 8603),
            informe("mnuInfComPendPago", "Facturas de Compra Pendientes de Pago", "mnuInfCompras",
                "Cabecera Facturas de Compra", "Facturas de Compra", 8604),
            informe("mnuInfComNotasPend", "Notas de Compra Pendientes de Pago", "mnuInfCompras",
                "Cabecera Notas de Compra", "Notas de Compra", 8605),
            sep("mnuInfSepara5", "mnuInformes"),
            menu("mnuInfTesoreria", "&Tesorería", "mnuInformes"),
            informe("mnuInfSituacionCajas", "Situación de Cajas", "mnuInfTesoreria", "Cajas", nullptr, 8701),
            informe("mnuInfRecibosMensual", "Recibos de Clientes Mensual", "mnuInfTesoreria", "Recibos de Clientes",
                nullptr, 8702),
            informe("mnuRecibosPendientes", "Recibos de Clientes Pendientes", "mnuInfTesoreria", "Recibos de Clientes",
                nullptr, 8703),
            informe("mnuInfPagosMensual", "Pagos a Proveedores Mensual", "mnuInfTesoreria", "Pagos a Proveedores",
                nullptr, 8704),
            informe("mnuInfPagosPedientes", "Pagos a Proveedores Pendientes", "mnuInfTesoreria", "Pagos a Proveedores",
                nullptr, 8705),
            menu("mnuInfRankings", "&Rankings", "mnuInformes"),
            informe("mnuInfRanArticulos", "Artículos Más Vendidos", "mnuInfRankings", "Articulos", nullptr, 8901),
            informe("mnuInfRanArtComprados", "Artículos Más Comprados", "mnuInfRankings", "Articulos", nullptr, 8904),
            informe("mnuInfRanClientes", "Clientes Que Más Compran", "mnuInfRankings", "Clientes", nullptr, 8902),
            informe("mnuInfRanProveedores", "Proveedores a Los Que Más Se Compra", "mnuInfRankings", "Proveedores",
                nullptr, 8903),

            // Utilities
            menu("mnuUtilidades", "&Utilidades", "", true),
            orden("mnuUtiOpcionesGenerales", "&Configuración ...", "mnuUtilidades", "C151", "frmOpcionesGenerales",
                A::NoModal, false),
            orden("mnuUtiFormatosImpresion", "&Formatos de Impresión de Documentos", "mnuUtilidades", "C131",
                "frmFormatosImpresion", A::NoModal),
            orden("mnuUtiEnvioEmail", "Envío De Emails", "mnuUtilidades", "C141", "frmCorreos", A::NoModal, false),
            orden("mnuUtiImportacionDatos", "&Importación De Datos De Otras Empresas", "mnuUtilidades", "C141",
                "frmImportacionDatos", A::NoModal),
            orden("mnuUtiImportarExternos", "Importación de Datos Externos", "mnuUtilidades", "C141",
                "frmImportarExternos", A::NoModal, false),
            orden("mnuUtiEmisionRecibos", "&Emisión de Recibos Para Banco Según Norma 19", "mnuUtilidades", "C141",
                "frmEmisionRecibos", A::NoModal, false),
            orden("mnuUtiEnlaceContaplus", "E&nlace a Contabilidad", "mnuUtilidades", "C141", "frmEnlaceContaplus",
                A::NoModal),
            especial(orden("mnuEliminarMesasPendientes3", "Eliminar Mesas Facturadas Pendientes", "mnuUtilidades", "",
                "", A::Ninguna, false)),
            especial(orden("mnuResetearMesasBloqueadas", "Liberar Mesas de los Terminales", "mnuUtilidades", "", "",
                A::Ninguna, false)),
            especial(orden(
                "mnuHerReparar", "&Reparar Base de Datos", "mnuUtilidades", "C141", "", A::Ninguna, false)),
            especial(orden("mnuUtiCopiaServidor", "Copiar Empresa entre Carpeta y &Servidor", "mnuUtilidades", "C141",
                "", A::Ninguna, false)),
            orden("mnuControlPresencia", "Control de Presencia", "mnuUtilidades", "", "frmControlPresencia", A::Modal,
                false),
            menu("mnuUtiModificaciones", "&Modificaciones", "mnuUtilidades"),
            orden("mnuUtiModArticulos", "Modificar &Artículos", "mnuUtiModificaciones", "C121", "frmModificar",
                A::NoModal, true, lis("Articulos")),
            orden("mnuUtiModClientes", "Modificar &Clientes", "mnuUtiModificaciones", "C121", "frmModificar",
                A::NoModal, true, lis("Clientes")),
            // With the CashGuard machine in use this entry shows its window instead.
            especial(orden("mnuUtiModProveedores", "Modificar &Proveedores", "mnuUtiModificaciones", "C121",
                "frmModificar", A::NoModal, true, lis("Proveedores"))),
            orden("mnuUtiModTarifas", "Modificar &Tarifas de Precios de Artículos", "mnuUtiModificaciones", "C121",
                "frmModificar", A::NoModal, true, lis("Articulos", nullptr, 9001)),
            orden("mnuUtiModBeneficios", "Ajustar Precios de Artículos Según &Beneficio", "mnuUtiModificaciones",
                "C121", "frmModificar", A::NoModal, true, lis("Articulos", nullptr, 9005)),
            orden("mnuUtiModCompuestos", "Aj&ustar Precios de Artículos Compuestos Según Componentes",
                "mnuUtiModificaciones", "C121", "frmModificar", A::NoModal, true, lis("Articulos", nullptr, 9002)),

            // Window
            menu("mnuVentana", "Venta&na", "", true),
            oculta(especial(orden("mnuVenCascada", "&Cascada", "mnuVentana", "", "", A::Ninguna, false))),
            oculta(especial(
                orden("mnuVenMosaicoHorizontal", "Mosaico &Horizontal", "mnuVentana", "", "", A::Ninguna, false))),
            oculta(
                especial(orden("mnuVenMosaicoVertical", "Mosaico &Vertical", "mnuVentana", "", "", A::Ninguna, false))),
            especial(orden("mnuVenOrganizar", "&Cerrar Todas", "mnuVentana", "", "", A::Ninguna, false)),

            // Help
            menu("mnuAyuda", "&Ayuda", "", true),
            oculta(especial(orden("mnuAyuInformacion", "&Información", "mnuAyuda", "", "", A::Ninguna, false))),
            especial(orden("mnuAyuConexion", "1. Asistencia &Remota", "mnuAyuda", "", "", A::Ninguna, false)),
            orden("mnuAyuAcerca", "2. &Acerca de", "mnuAyuda", "", "frmAcercaFinal", A::UnicaModal, false),
        };
    }

    // The order and the separators count here: pista_boton addresses the bar by position,
    // separators included. Inserting or removing any element shifts the position of all that
    // follow, so code that uses fixed positions must change with it.
    QList<BotonBarra> construye_barra()
    {
        // Shortens the rows below. The arguments follow the column order key, tooltip, image
        // number, action, hint and icon name, which must match the order of the members of
        // BotonBarra because the value is filled by position.
        auto b = [](const char* clave, const char* consejo, int imagen, const char* accion, const char* pista,
                     const char* icono) {
            // The visible texts are decoded as UTF-8 for their accents; the icon names are plain
            // ASCII, for which Latin-1 gives the same result.
            return BotonBarra { QString::fromUtf8(clave), QString::fromUtf8(consejo), imagen, QString::fromUtf8(accion),
                QString::fromUtf8(pista), QString::fromLatin1(icono) };
        };
        // A default-built button stands for a separator. Its key is empty, which is why
        // busca_boton refuses an empty key.
        const BotonBarra s;
        // The action is in many rows the name of a menu entry, such as mnuFicArticulos, and can be
        // looked up with busca_entrada. Others, such as "ayuda", "salir" or "organizar", name no
        // entry, so the lookup gives nullptr and the caller must handle them itself; some are
        // empty. Image numbers are not positions: "partediario" has image 10 but is element 13,
        // and "cajas" and "cashguard" share image 16.
        return {
            s,
            b("empresas", "Datos de Empresa", 1, "mnuFicEmpresas", "Datos de Empresa.", "go-home"),
            s,
            b("articulos", "Artículos", 2, "mnuFicArticulos", "Fichero de Artículos.", "package-x-generic"),
            b("familias", "Familias", 3, "mnuFicFamilias", "Fichero de Familias.", "tag"),
            b("clientes", "Clientes", 4, "mnuFicClientes", "Fichero de Clientes.", "x-office-contact"),
            b("proveedores", "Proveedores", 5, "mnuFicProveedores", "Fichero de Proveedores.", "x-office-address-book"),
            b("camareros", "Camareros", 6, "mnuFicCamareros", "Fichero de Camareros.", "im-user"),
            b("mesas", "Mesas", 7, "mnuFicMesas", "Fichero de Mesas.", "view-grid"),
            s,
            b("ticketsventa", "TPV Táctil", 8, "mnuVenTickets", "TPV Táctil.", "input-touchscreen"),
            b("ticketspda", "TPV en PDA", 9, "", "TPV en PDA.", "smartphone"),
            b("partediario", "Parte Diario, Mensual y Anual", 10, "", "", "office-report"),
            b("presupuestosventa", "Presupuestos de Venta", 11, "mnuVenPresupuestos", "Presupuestos de Venta.", "document-edit"),
            b("albaranesventa", "Albaranes de Venta", 12, "mnuVenAlbaranes", "Albaranes de Venta.", "document-send"),
            b("facturasventa", "Facturas de Venta", 13, "mnuVenFacturas", "Facturas de Venta.", "view-financial-category-income"),
            s,
            b("albaranescompra", "Albaranes de Compra", 14, "mnuComAlbaranes", "Albaranes de Compra.", "document-import"),
            b("facturascompra", "Facturas de Compra", 15, "mnuComFacturas", "Facturas de Compra.", "view-financial-category-expense"),
            s,
            b("cajas", "Cajas", 16, "mnuFicCajas", "Cajas.", "view-financial-account-cash"),
            b("recibosclientes", "Recibos de Clientes", 17, "mnuFicRecibos", "Recibos de Clientes.", "wallet-open"),
            b("pagosproveedores", "Pagos a Proveedores", 18, "mnuFicPagosProveedores", "Pagos a Proveedores.", "view-bank"),
            s,
            b("telefonos", "Telefonos", 19, "apifra", "Teléfonos.", "phone"),
            b("agenda", "Agenda", 20, "", "Agenda.", "view-calendar"),
            b("calculadora", "Calculadora", 21, "", "Calculadora.", "accessories-calculator"),
            s,
            b("ayuda", "Ayuda (F1)", 22, "ayuda", "Ayuda.", "help-contents"),
            b("salir", "Salir (Ctrl+S)", 23, "salir", "Termina la ejecución del programa.", "application-exit"),
            s,
            b("Conexion", "", 24, "mnuAyuConexion", "Establece un Soporte Remoto.", "network-connect"),
            b("invitaciones", "", 25, "organizar", "", "configure-toolbars"),
            b("cashguard", "CashGuard Testeo", 16, "cashguard", "", "view-financial-account-cash"),
        };
    }
} // namespace

// Single access point to the menu table. The reference stays good until the program ends, and the
// list is const, so no caller can reallocate it under the pointers given out by the functions
// below.
const QList<EntradaMenu>& tabla_menus()
{
    // A local static is built on the first call and the language guarantees that this happens
    // once, even if several threads arrive together.
    static const QList<EntradaMenu> t = construye_tabla();
    return t;
}

// Finds an entry by name without regard to case: "mnuliscajas" finds mnuLisCajaS. An unknown or
// empty name gives nullptr, so check the result before using it. The pointer leads into the shared
// table and must not be deleted.
const EntradaMenu* busca_entrada(const QString& nombre)
{
    // The index is built once, on the first lookup, and maps the lower-case name to a position in
    // the table. It would not notice later changes, which is fine only because the table is
    // constant.
    static const QHash<QString, int> indice = [] {
        QHash<QString, int> h;
        // Asking for the table here also forces it to be built before the index, whichever
        // function is called first.
        const auto& t = tabla_menus();
        // Inserting an existing key replaces its value, so of two entries whose names differ only
        // in case, or not at all, just the later one could be found.
        for (int i = 0; i < t.size(); ++i)
            h.insert(t[i].nombre.toLower(), i);
        return h;
    }();
    // The search key must be lowered in the same way as the stored keys, or names with capitals
    // would never match.
    const auto it = indice.constFind(nombre.toLower());
    return it == indice.constEnd() ? nullptr : &tabla_menus()[*it];
}

// Derives the name of a command's handler from the entry's name: "mnuFicSalir" becomes
// "mnuFicSalir_Click". Case is kept as given.
QString nombre_orden(const QString& entrada) { return entrada + QStringLiteral("_Click"); }

// Returns the direct children of a menu in table order, separators and hidden entries included.
// Grandchildren are not included; entradas_pendientes calls this again for each submenu. An
// unknown father gives an empty list. Every call scans the whole table, which is cheap at this
// size but worth knowing before using it in a tight loop.
QList<const EntradaMenu*> entradas_de(const QString& padre)
{
    QList<const EntradaMenu*> r;
    // The loop variable must remain a reference: the address of a copy would dangle as soon as the
    // loop moved on.
    for (const EntradaMenu& e : tabla_menus()) {
        // The comparison respects case. Qt treats a null and an empty string as equal, so
        // QString() matches the empty father of the top-level menus.
        if (e.padre == padre)
            r.append(&e);
    }
    return r;
}

// Collects the entries that carry the mark themselves, in table order. Children of a marked menu
// are not listed: mnuFichero appears, mnuFicArticulos does not. Code that enables or disables by
// this list therefore depends on the father's state to cover what lies under it.
QStringList nombres_solo_con_empresa()
{
    QStringList r;
    for (const EntradaMenu& e : tabla_menus()) {
        if (e.solo_con_empresa)
            r << e.nombre;
    }
    return r;
}

// True when every window the entry names is registered. An entry that names none, such as
// mnuFicSalir, also gives true, so the result alone does not mean there is something to open;
// ejecuta_entrada tests the opening mode as well.
bool ventanas_registradas(const EntradaMenu& e)
{
    // The empty name has to be skipped first, or commands without a window would be reported as
    // lacking one.
    if (!e.ventana.isEmpty() && !hay_formulario(e.ventana))
        return false;
    for (const QString& v : e.otras_ventanas) {
        if (!hay_formulario(v))
            return false;
    }
    return true;
}

// Tells whether a command still has no working implementation. Ordinary commands are judged by
// their registered windows and special ones by the callback, because a special command may have no
// window at all and would otherwise count as finished.
bool entrada_pendiente(const EntradaMenu& e, const std::function<bool(const EntradaMenu&)>& hecha)
{
    // Menus and separators do nothing by themselves, so they can't be pending.
    if (e.tipo != TipoEntrada::Orden)
        return false;
    // Calling an empty std::function throws, hence the test before the call. Without a callback,
    // every special command counts as pending, even if its windows are registered.
    if (e.especial)
        return !(hecha && hecha(e));
    return !ventanas_registradas(e);
}

// Turns a menu title into plain text. A single ampersand marks the access key and is dropped,
// while a doubled one stands for a real ampersand. So "Eli&minar Empresa" becomes "Eliminar
// Empresa", and "A && B" becomes "A & B".
QString sin_tecla_acceso(const QString& titulo)
{
    QString r;
    for (int i = 0; i < titulo.size(); ++i) {
        if (titulo[i] == u'&') {
            // The bound is tested before reading the next character, so a title ending in an
            // ampersand is handled and just loses it. For a pair, one ampersand is kept and the
            // extra step of i jumps over the second; without that step it would be read as the
            // start of another mark.
            if (i + 1 < titulo.size() && titulo[i + 1] == u'&')
                r += u'&', ++i;
            continue;
        }
        r += titulo[i];
    }
    // Some titles carry outer spaces, such as "Per&sonalizados ... ", which comes out as
    // "Personalizados ...".
    return r.trimmed();
}

// Gives one pair for each top menu with something pending: its plain title and the plain titles of
// the pending commands below it, at any depth. The nesting is flattened, so a command in a submenu
// is listed directly under the top menu. Hidden entries are counted too. With an empty callback,
// the pair for "Empresa" contains at least "Selección de Empresa", "Crear Nueva Empresa",
// "Selección de Usuario" and "Salir", since those are special.
QList<QPair<QString, QStringList>> entradas_pendientes(const std::function<bool(const EntradaMenu&)>& hecha)
{
    QList<QPair<QString, QStringList>> r;
    // The empty father selects the top level. Only what hangs below a top entry is examined, not
    // the entry itself, so commands need a menu above them to be reported.
    for (const EntradaMenu* superior : entradas_de(QString())) {
        QStringList pendientes;
        // Depth-first through the submenus, in tree order.
        std::function<void(const QString&)> recorre = [&](const QString& padre) {
            // The function is held in a named std::function because a lambda needs a name to call
            // itself; it captures that variable by reference, which works as it is used only
            // within this turn of the outer loop. The recursion ends because the names form a
            // tree. A submenu that reused the name of a menu above it would find itself among its
            // own children and recurse without end.
            for (const EntradaMenu* e : entradas_de(padre)) {
                // Submenus are entered at the point where they occur, which keeps the titles in
                // the order in which a user would read the menu.
                if (e->tipo == TipoEntrada::Menu)
                    recorre(e->nombre);
                else if (entrada_pendiente(*e, hecha))
                    pendientes << sin_tecla_acceso(e->titulo);
            }
        };
        recorre(superior->nombre);
        // Top menus with nothing pending are left out, so an empty result means that no command is
        // pending.
        if (!pendientes.isEmpty())
            r.append({ sin_tecla_acceso(superior->titulo), pendientes });
    }
    return r;
}

// Opens the window of an ordinary command and reports how it went. The checks run from the
// cheapest to the one that involves the user, and nothing is changed until all have passed. The
// especial mark is not looked at here: mnuVenTickets has a window and a mode, so it would be
// opened like any other, and a caller with its own handling for special commands must divert them
// first.
ResultadoEntrada ejecuta_entrada(const EntradaMenu& e, const AbreVentana& abre)
{
    // Comes before the access check so that nobody is asked about a right for something that can't
    // open. The second test is needed because an entry without windows passes the first:
    // mnuFicSalir names none, and is turned away for its mode Ninguna.
    if (!ventanas_registradas(e) || e.apertura == Apertura::Ninguna)
        return ResultadoEntrada::NoDisponible;
    // An empty right means the command is open to all, and the check is not even called. Otherwise
    // a false result ends here, before the busy state is touched.
    if (!e.derecho.isEmpty() && !comprueba_acceso_o_avisa(e.derecho))
        return ResultadoEntrada::Rechazada;
    // Set only after both early returns, so a refused or unavailable command does not leave the
    // program marked busy. This function does not switch it off again: unless abre changes it, the
    // state is still on when the result is returned.
    if (e.reloj)
        services().setBusy(true);
    // The callback is called without testing that it holds a target, so the caller must supply
    // one. It gets the whole entry and can read the window name, opening mode and properties from
    // it.
    abre(e);
    // Means that the callback was run and came back. Whatever it did or failed to do is not
    // reflected in the result.
    return ResultadoEntrada::Abierta;
}

// Same scheme as tabla_menus: built on the first call, constant from then on, so the pointers from
// busca_boton stay valid until the program ends.
const QList<BotonBarra>& tabla_barra()
{
    static const QList<BotonBarra> t = construye_barra();
    return t;
}

// Finds a button by its key. Unlike busca_entrada, this respects case: "Conexion" is found and
// "conexion" is not. Unknown keys give nullptr. A plain scan is enough for a list this short.
const BotonBarra* busca_boton(const QString& clave)
{
    // Separators have an empty key and the bar starts with one, so without this test an empty key
    // would return that separator as if it were a button.
    if (clave.isEmpty())
        return nullptr;
    for (const BotonBarra& b : tabla_barra()) {
        if (b.clave == clave)
            return &b;
    }
    return nullptr;
}

// Returns the hint text for a position in the bar, counted from 1 with separators included.
// Position 1 is a separator and gives an empty text, position 2 gives "Datos de Empresa." and
// position 4 gives "Fichero de Artículos.".
QString pista_boton(int posicion)
{
    const auto& t = tabla_barra();
    // Positions outside the bar, such as 0, a negative number or one past the last element, give
    // an empty text instead of reading out of range. Some real buttons, such as "partediario",
    // have an empty hint too, so an empty result does not prove that the position is wrong.
    if (posicion < 1 || posicion > t.size())
        return QString();
    // Converts the position, which starts at 1, to the list's index, which starts at 0. The test
    // above has already ensured that the index exists.
    return t[posicion - 1].pista;
}

} // namespace vq::backoffice
