// The menu tree and the toolbar as data, and the menu-entry pattern without
// the window.
#include "backoffice/menuprincipal.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::backoffice;
using E = vq::EntradaVentana;

namespace {

// The menu bar as the users see it: indentation gives the submenu, then
// name|caption|flag (flag: "oculta" for entries hidden at design time, or the
// shortcut).
const char* const kArbol = R"(
mnuEmpresa|&Empresa|
  mnuEmpSeleccion|&Selección de Empresa|
  mnuFicEmpresas|Datos &Empresa|
  mnuEmpCrearNueva|Crear &Nueva Empresa|
  mnuEmpEliminar|Eli&minar Empresa|
  mnuSelUsuario|Selección de Usuario|
  mnuEmpSepara2|-|
  mnuFicSalir|&Salir|Ctrl+S
mnuFichero|&Fichero|
  mnuFicArticulos|&Artículos|
  mnuFicFamilias|&Familias de Artículos|
  mnuFicSepara1|-|
  mnuFicClientes|&Clientes|
  mnuFicProveedores|&Proveedores|
  mnuFicCamareros|Camar&eros|
  mnuFicMesas|&Mesas|
  mnuFicSalones|&Salones|
  mnuFicComedor|&Diseño de Salón Comedor|
  mnuFicReservas|&Reservas|
  mnuFicDetalles|Detalles|
  mnuFicTerminales|Terminales|
  mnuFicSepara2|-|
  mnuFicOfertas|&Ofertas|
  mnuFicFormasPago|Formas de &Pago|
  mnuFicTiposImpuestos|&Tipos de Impuestos|
  mnuBic|&Bic|
  mnuFicSepara3|-|
  mnuFicUsuarios|Usuarios|
mnuVentas|&Ventas|
  mnuVenTickets|&TPV Táctil|
  mnuVenPresupuestos|&Presupuestos|
  mnuVenProForma|Facturas Pr&oForma|
  mnuVenPedidos|P&edidos de Clientes|
  mnuVenAlbaranes|&Albaranes|
  mnuVenSepara1|-|
  mnuVenFacTicket|Facturar un Tic&ket|
  mnuVenFacturas|&Facturas de Venta|
  mnuVenFacturasRec|&Facturas Rectificativa de Venta|
  mnuVenFacCliente|Facturar un &Cliente|
  mnuVenFacClienteTickets|Facturar un &Cliente Tickets|
  mnuVenFacGeneral|Facturación &General|
  mnuVenNotas|&Notas de Venta|
mnuCompras|&Compras|
  mnuComPedidos|&Pedidos a Proveedores|
  mnuComAlbaranes|&Albaranes de Compra|
  mnuComSepara1|-|
  mnuComFacturas|&Facturas de Compra|
  mnuComFacturasRec|&Facturas Rectificativa de Compra|
  mnuComRegistrar|&Registrar Albaranes de Compra|
  mnuComNotas|&Notas de Compra|
mnuTesoreria|&Tesorería|
  mnuFicCajas|&Cajas|
  mnuTesSepara1|-|
  mnuFicRecibos|&Recibos de Clientes|
  mnuFicIngresos|&Ingresos|
  mnuFicCobrosNotas|Cobros de Notas de &Venta|
  mnuTesSepara2|-|
  mnuFicPagosProveedores|&Pagos a Proveedores|
  mnuFicPagosRepresentantes|Pago&s a Representantes|
  mnuFicPagosCamareros|Pagos a &Camareros|
  mnuFicGastos|&Gastos|
  mnuFicPagosNotas|Pagos de &Notas de Compra|
  mnuFicTurnos|&Turnos|
mnuListados|&Listados|
  mnuLisFicheros|&Ficheros|
    mnuLisArticulos|&Artículos|
    mnuLisClientes|&Clientes|
    mnuLisProveedores|&Proveedores|
    mnuLisCamareros|Camar&eros|
    mnuLisMesas|&Mesas|
    mnuLisReservas|&Reservas|
  mnuLisGenerales|Ficheros &Generales|
    mnuLisFamilias|&Familias de Artículos|
    mnuLisOfertas|&Ofertas|
    mnuLisFormasPago|Formas de &Pago|
    mnuLisTiposImpuestos|&Tipos de Impuestos|
    mnuLisZonas|&Zonas|
  mnuLisVentas|&Ventas|
    mnuLisVenTickets|&Tickets|
    mnuLisPresupuestos|&Presupuestos|
    mnuLisProForma|Facturas ProF&orma|
    mnuLisPedidosClientes|P&edidos de Clientes|
    mnuLisAlbaranesVenta|&Albaranes|
    mnuLisFacturasVenta|&Facturas|
    mnuLisFacturasVentaRectificativas|&Facturas Rectificativas|
    mnuLisNotasVenta|&Notas de Venta|
  mnuLisCompras|&Compras|
    mnuLisPedidosProveedores|&Pedidos a Proveedores|
    mnuLisAlbaranesCompra|&Albaranes|
    mnuLisFacturasCompra|&Facturas|
    mnuLisFacturasCompraRec|&Facturas Rectificativas|
    mnuLisNotasCompra|&Notas de Compra|
  mnuLisTesoreria|&Tesorería|
    mnuLisCajaS|&Cajas|
    mnuLisRecibos|&Recibos de Clientes|
    mnuLisIngresos|&Ingresos|
    mnuLisCobrosNotas|Cobros de Notas de &Venta|
    mnuLisPagosProveedores|&Pagos a Proveedores|
    mnuLisPagosRepresentantes|Pago&s a Representantes|
    mnuLisPagosCamareros|Pagos a Ca&mareros|
    mnuLisGastos|&Gastos|
    mnuLisPagosNotas|Pagos de &Notas de Compra|
  mnuLisPersonalizados|Per&sonalizados ... |
mnuInformes|&Informes|
  mnuInfCierreCaja|&Cierre de Caja|
  mnuInfSepara0|-|
  mnuInfAlmacen|&Almacen|
    mnuInfAlmInventario1|Inventario Valorado Por Coste Promedio|
    mnuInfAlmInventario2|Inventario Valorado Por Último Precio Coste|
    mnuInfAlmUbicacion|Ubicación de Artículos|
    mnuInfAlmTarifas|Tarifas de Precios|
    mnuInfAlmPreciosTPV|Precios TPV|
    mnuInfAlmBajoMinimo1|Artículos Bajo Mínimo Por Familia|
    mnuInfAlmBajoMinimo2|Artículos Bajo Mínimo Por Proveedor|
    mnuInfAlmSobreMaximo|Artículos Sobre Máximo Por Familia|
    mnuInfAlmArticulosStock|Artículos Con Stock|
    mnuInfAlmCaducados|Artículos Caducados|
    mnuInfAlmSepara1|-|
    mnuInfBeneficioArtGenero|Beneficio de Artículos por &Familia|
  mnuLisInformesSepara0|-|
  mnuInfTickets|&Tickets|
    mnuInfTicketsFormaPago|Tickets en &Efectivo|
    mnuInfTicketsTarjeta|Tickets de &Tarjeta|
    mnuInfTicketsCamarero|Tickets Por Ca&marero|
    mnuInfTicketsMesa|Tickets P&or Mesa|
    mnuInfTicketsCaja|Tickets Por C&aja|
    mnuInfClientesTickets|Tickets De &Clientes|
    mnuInfTicketsDesglose|Tickets Con Desglose De &IVA|
    mnuInfTicketsPersonas|&Personas Por Fecha|
    mnuInfSituacionCamareros|&Situación De Camareros|
    mnuInfTicketsCierres|&Histórico de Cierres de Caja (Antiguo)|
  mnuInfSepara6|-|
  mnuInfClientes|Cli&entes|
    mnuInfReservasHoy|Reservas Para Hoy|
    mnuInfClientesDeudores|Clientes Deudores|
    mnuInfClientesRiesgo|Clientes Que Superan Su Riesgo Máximo|
    mnuInfGrandesClientes|Grandes Clientes|
    mnuInfTarifasClientes|Tarifas De Clientes|
    mnuInfClientesPago|Clientes Por Forma De Pago|
    mnuInfClientesZona|Clientes Por Zona|
  mnuInfSepara1|-|
  mnuInfProveedores|Pr&oveedores|
    mnuInfAcreedores|Proveedores Acreedores|
    mnuInfProveedoresRiesgo|Proveedores Que Hemos Superado Su Riesgo|
    mnuInfGrandesProveedores|Grandes Proveedores|
    mnuInfProveedoresPago|Proveedores Por Forma de Pago|
  mnuInfSepara2|-|
  mnuInfVentas|&Ventas|
    mnuInfVentasSeleccion|Selección de Ventas por Artículo|
    mnuInfVenSelFamilia|Selección de Ventas por Familia|
    mnuInfVenTotalxFamilia|Informe Total de Ventas por Familias|
    mnuInfVenTotalxArticulos|Informe Total de Ventas por Articulos|
    mnuInfVenFacturasEmitidas|Libro de Facturas Emitidas|
    mnuInfVenFacturasrecEmitidas|Libro de Facturas Rectificativas Emitidas|
    mnuInfVenFacturasDesglose|Facturas Emitidas con desglose de IVA y RE|
    mnuInfVenPresuPendientes|Presupuestos Pendientes|
    mnuInfVenProFormaPendientes|Facturas ProForma Pendientes|
    mnuInfVenPedidosPendientes|Pedidos a Clientes Pendientes|
    mnuInfVenAlbaPendientes|Albaranes Pendientes|
    mnuInfVenPendCobro|Facturas Pendientes de Cobro|
    mnuInfVenBenAlbaranes|Beneficio Obtenido En Albaranes|
    mnuInfVenBenFacturas|Beneficio Obtenido En Facturas|
    mnuInfVenNotasPend|Notas de Venta Pendientes De Cobro|
  mnuInfSepara4|-|
  mnuInfCompras|Co&mpras|
    mnuInfComprasSeleccion|Selección de Compras por Artículo|
    mnuInfComSelFamilia|Selección de Compras por Familia|
    mnuInfComFacturasRecibidas|Libro de Facturas Recibidas|
    mnuInfComFacturasRecRecibidas|Libro de Facturas Rectificativas Recibidas|
    mnuInfComFacturasDesglose|Facturas Recibidas Con Desglose De IVA y RE|
    mnuInfComPedidosPendientes|Pedidos a Proveedores Pendientes|
    mnuInfComAlbaPendientes|Albaranes De Compra Pendientes|
    mnuInfComPendPago|Facturas de Compra Pendientes de Pago|
    mnuInfComNotasPend|Notas de Compra Pendientes de Pago|
  mnuInfSepara5|-|
  mnuInfTesoreria|&Tesorería|
    mnuInfSituacionCajas|Situación de Cajas|
    mnuInfRecibosMensual|Recibos de Clientes Mensual|
    mnuRecibosPendientes|Recibos de Clientes Pendientes|
    mnuInfPagosMensual|Pagos a Proveedores Mensual|
    mnuInfPagosPedientes|Pagos a Proveedores Pendientes|
  mnuInfRankings|&Rankings|
    mnuInfRanArticulos|Artículos Más Vendidos|
    mnuInfRanArtComprados|Artículos Más Comprados|
    mnuInfRanClientes|Clientes Que Más Compran|
    mnuInfRanProveedores|Proveedores a Los Que Más Se Compra|
mnuUtilidades|&Utilidades|
  mnuUtiOpcionesGenerales|&Configuración ...|
  mnuUtiFormatosImpresion|&Formatos de Impresión de Documentos|
  mnuUtiEnvioEmail|Envío De Emails|
  mnuUtiImportacionDatos|&Importación De Datos De Otras Empresas|
  mnuUtiImportarExternos|Importación de Datos Externos|
  mnuUtiEmisionRecibos|&Emisión de Recibos Para Banco Según Norma 19|
  mnuUtiEnlaceContaplus|E&nlace a Contabilidad|
  mnuEliminarMesasPendientes3|Eliminar Mesas Facturadas Pendientes|
  mnuResetearMesasBloqueadas|Liberar Mesas de los Terminales|
  mnuHerReparar|&Reparar Base de Datos|
  mnuUtiCopiaServidor|Copiar Empresa entre Carpeta y &Servidor|
  mnuControlPresencia|Control de Presencia|
  mnuUtiModificaciones|&Modificaciones|
    mnuUtiModArticulos|Modificar &Artículos|
    mnuUtiModClientes|Modificar &Clientes|
    mnuUtiModProveedores|Modificar &Proveedores|
    mnuUtiModTarifas|Modificar &Tarifas de Precios de Artículos|
    mnuUtiModBeneficios|Ajustar Precios de Artículos Según &Beneficio|
    mnuUtiModCompuestos|Aj&ustar Precios de Artículos Compuestos Según Componentes|
mnuVentana|Venta&na|
  mnuVenCascada|&Cascada|oculta
  mnuVenMosaicoHorizontal|Mosaico &Horizontal|oculta
  mnuVenMosaicoVertical|Mosaico &Vertical|oculta
  mnuVenOrganizar|&Cerrar Todas|
mnuAyuda|&Ayuda|
  mnuAyuInformacion|&Información|oculta
  mnuAyuConexion|1. Asistencia &Remota|
  mnuAyuAcerca|2. &Acerca de|
)";

// One parsed line of kArbol: the name, the caption with its ampersand, the name of the containing
// menu (empty at the top level) and the flag, which is empty, "oculta" or a shortcut.
struct FilaEsperada {
    QString nombre, titulo, padre, marca;
};

// Works out each entry's parent from indentation alone. padres holds the chain of open ancestors,
// one name per level: a line cuts the chain to its own level, takes the last name left as its
// parent, then adds itself as a possible parent of the lines that follow. Rows keep the order of
// the text, which the comparison with the table relies on.
QList<FilaEsperada> arbol_esperado()
{
    QList<FilaEsperada> filas;
    QStringList padres;
    // Skipping empty parts drops the line break right after the opening of the raw string, which
    // would otherwise give a row with no fields. The UTF-8 conversion keeps the accents of the
    // captions.
    for (const QString& linea : QString::fromUtf8(kArbol).split(u'\n', Qt::SkipEmptyParts)) {
        int sangria = 0;
        // Counts whole pairs of spaces, so the tree has to indent by two per level; an odd space
        // would stay at the front of the name.
        while (linea.mid(sangria, 2) == QStringLiteral("  "))
            sangria += 2;
        const QStringList partes = linea.mid(sangria).split(u'|');
        const int nivel = sangria / 2;
        // For mnuLisArticulos, indented by 4, nivel is 2 and the chain stays [mnuListados,
        // mnuLisFicheros], so its parent is mnuLisFicheros. mnuLisGenerales, indented by 2, then
        // cuts the chain to [mnuListados] and belongs to that menu.
        padres.resize(nivel);
        // Reading partes[2] needs the second bar on each line, even when the flag is empty.
        // Captions are not trimmed, so the space at the end of "Per&sonalizados ... " takes part
        // in the comparison.
        filas.append({ partes[0], partes[1], nivel ? padres.last() : QString(), partes[2] });
        padres.append(partes[0]);
    }
    return filas;
}

} // namespace

// Compares by position, so an entry moved within its menu fails just as a renamed or missing one
// does. A change to the table needs the same change in kArbol, at the same place.
TEST(TablaMenus, SameTreeAsTheMenuBar)
{
    const QList<FilaEsperada> esperado = arbol_esperado();
    const auto& tabla = tabla_menus();
    // Stops here on a different count, because the loop indexes both lists with the same i and
    // would run past the end of a shorter table.
    ASSERT_EQ(tabla.size(), esperado.size());
    // The table lists each menu before its entries; in display order per menu.
    for (int i = 0; i < esperado.size(); ++i) {
        const FilaEsperada& f = esperado[i];
        const EntradaMenu& e = tabla[i];
        SCOPED_TRACE(f.nombre.toStdString());
        EXPECT_EQ(e.nombre, f.nombre);
        EXPECT_EQ(e.titulo, f.titulo);
        EXPECT_EQ(e.padre, f.padre);
        // Checked both ways: an entry hidden in the table without the flag in the tree fails too.
        EXPECT_EQ(e.oculta, f.marca == u"oculta");
        // The flag column serves two purposes, so "oculta" must not be taken for a shortcut. Just
        // the Ctrl+S of mnuFicSalir is expected as one; the other entries must have an empty
        // atajo.
        EXPECT_EQ(e.atajo, f.marca == u"Ctrl+S" ? f.marca : QString());
        EXPECT_EQ(e.tipo == TipoEntrada::Separador, f.titulo == u"-");
        // An entry counts as a menu when some other row names it as parent. This derives the
        // expected type from the tree itself, so kArbol needs no column for it.
        const bool tiene_hijos
            = std::any_of(esperado.begin(), esperado.end(), [&](const FilaEsperada& x) { return x.padre == f.nombre; });
        // Holds in both directions: a Menu entry without children fails, and so does a command or
        // separator that has some.
        EXPECT_EQ(e.tipo == TipoEntrada::Menu, tiene_hijos);
    }
    // Ten top-level menus.
    EXPECT_EQ(entradas_de(QString()).size(), 10);
}

// Nine top-level menus and three entries inside mnuEmpresa make up the list. mnuEmpresa itself is
// not on it, so choosing a company, choosing a user and leaving stay reachable with no company
// open. The entries inside the nine menus are not listed one by one; only their menu is.
TEST(TablaMenus, EntriesHiddenWithoutACompany)
{
    QStringList esperado { QStringLiteral("mnuFicEmpresas"), QStringLiteral("mnuEmpCrearNueva"),
        QStringLiteral("mnuEmpSepara2"), QStringLiteral("mnuFichero"), QStringLiteral("mnuVentas"),
        QStringLiteral("mnuCompras"), QStringLiteral("mnuTesoreria"), QStringLiteral("mnuListados"),
        QStringLiteral("mnuInformes"), QStringLiteral("mnuUtilidades"), QStringLiteral("mnuVentana"),
        QStringLiteral("mnuAyuda") };
    QStringList hechos = nombres_solo_con_empresa();
    // Sorting both lists makes the order of the table irrelevant, while a missing, extra or
    // repeated name still fails.
    esperado.sort();
    hechos.sort();
    EXPECT_EQ(hechos, esperado);
}

// Checks a sample of rows, not the whole table. The sample covers the four ways of opening used
// here (Modal, NoModal, UnicaModal, UnicaNoModal), entries with and without a right, and entries
// with no, one or several properties.
TEST(TablaMenus, RightsWindowsAndInputsOfEntries)
{
    // The fields stand in the order of the initialisers below. An empty derecho means that the
    // entry has no right set, as for mnuControlPresencia and mnuAyuAcerca.
    struct Caso {
        const char* entrada;
        const char* derecho;
        const char* ventana;
        Apertura apertura;
        bool reloj;
        // Properties expected on the entry. Their values can be numbers or text under the same
        // key: E::modelo is 8601 for one listing and "Familia" for mnuInfComSelFamilia.
        Propiedades propiedades;
    } casos[] = {
        { "mnuFicArticulos", "C41", "frmArticulos", Apertura::Modal, true, {} },
        { "mnuFicComedor", "C51", "frmComedor", Apertura::Modal, false, {} },
        { "mnuFicUsuarios", "C161", "frmUsuarios", Apertura::NoModal, true, {} },
        { "mnuFicEmpresas", "C11", "frmEmpresas", Apertura::NoModal, true, {} },
        { "mnuEmpEliminar", "C24", "frmSeleccionEmpresa", Apertura::Modal, true, { { E::modelo, 1 } } },
        { "mnuComFacturasRec", "C81", "frmFacComprasRec", Apertura::NoModal, true,
            { { E::NombreDocumento, "Facturas Rectificativas de Compra" } } },
        { "mnuComRegistrar", "C81", "frmFacturarProveedor", Apertura::NoModal, true,
            { { E::NombreDocumento, "Facturas de Compra" } } },
        { "mnuFicTurnos", "C41", "frmTurnos", Apertura::NoModal, false, {} },
        { "mnuFicPagosCamareros", "C91", "frmRecibosPagos", Apertura::NoModal, true,
            { { E::NombreDocumento, "Pagos a Camareros" } } },
        { "mnuVenFacTicket", "C71", "frmFacturarTicket2", Apertura::NoModal, false, {} },
        { "mnuVenNotas", "C71", "frmFacVentas", Apertura::NoModal, true, { { E::NombreDocumento, "Notas de Venta" } } },
        { "mnuLisCajaS", "C101", "frmListados", Apertura::NoModal, true, { { E::tabla, "Cajas" } } },
        { "mnuLisFacturasCompraRec", "C101", "frmListados", Apertura::NoModal, true,
            { { E::tabla, "Cabecera Facturas Rectificativas de Compra" },
                { E::tabla2, "Facturas Rectificativas de Compra" } } },
        { "mnuInfComFacturasRecRecibidas", "C111", "frmListados", Apertura::NoModal, true,
            { { E::tabla, "Cabecera Facturas Rectificativas de Compra" },
                { E::tabla2, "Facturas Rectificativas de Compra" }, { E::modelo, 8601 } } },
        { "mnuInfTicketsCierres", "C111", "frmListados", Apertura::NoModal, true,
            { { E::tabla, "Cabecera Facturas de Venta" }, { E::tabla2, "Facturas de Venta" }, { E::modelo, 8805 } } },
        { "mnuRecibosPendientes", "C111", "frmListados", Apertura::NoModal, true,
            { { E::tabla, "Recibos de Clientes" }, { E::modelo, 8703 } } },
        { "mnuInfGrandesProveedores", "C111", "frmListados347", Apertura::UnicaNoModal, false,
            { { E::tipo, "Proveedor" }, { E::CompraVenta, "Compra" } } },
        { "mnuInfComSelFamilia", "C111", "frmSeleccionVentas", Apertura::NoModal, true,
            { { E::tipo, "Compras" }, { E::modelo, "Familia" } } },
        { "mnuInfVenTotalxArticulos", "C111", "listadoArticulos", Apertura::NoModal, false, {} },
        { "mnuUtiOpcionesGenerales", "C151", "frmOpcionesGenerales", Apertura::NoModal, false, {} },
        { "mnuUtiModTarifas", "C121", "frmModificar", Apertura::NoModal, true,
            { { E::tabla, "Articulos" }, { E::modelo, 9001 } } },
        { "mnuControlPresencia", "", "frmControlPresencia", Apertura::Modal, false, {} },
        { "mnuAyuAcerca", "", "frmAcercaFinal", Apertura::UnicaModal, false, {} },
    };
    for (const Caso& c : casos) {
        const EntradaMenu* e = busca_entrada(QString::fromUtf8(c.entrada));
        // The name is streamed here because the trace that adds it to the later failures is set up
        // only on the next line. Stopping also keeps a null entry from being dereferenced below.
        ASSERT_NE(e, nullptr) << c.entrada;
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(e->derecho, QString::fromUtf8(c.derecho));
        EXPECT_EQ(e->ventana, QString::fromUtf8(c.ventana));
        EXPECT_EQ(e->apertura, c.apertura);
        EXPECT_EQ(e->reloj, c.reloj);
        // Compares the full set, so an extra property on the entry fails as well; rows with {}
        // require that it has none.
        EXPECT_EQ(e->propiedades, c.propiedades);
    }
    // Names are found without regard to case.
    EXPECT_EQ(busca_entrada(QStringLiteral("mnulisCajas")), busca_entrada(QStringLiteral("mnuLisCajaS")));
    // An unknown name gives a null pointer, so code that dereferences the result directly relies
    // on the name being in the table.
    EXPECT_EQ(busca_entrada(QStringLiteral("mnuNoExiste")), nullptr);
}

// Guards against mistyped rights across the whole table, which the sample of rows above cannot do.
// A new right has to be added to the list here before an entry can use it.
TEST(TablaMenus, EveryCommandRightIsAnOpenRight)
{
    // Split into a list so that contains() matches whole codes: "C1" would not pass, although it
    // is a part of "C11".
    const QStringList validos
        = QStringLiteral("C11 C22 C24 C41 C51 C61 C71 C81 C91 C101 C111 C121 C131 C141 C151 C161").split(u' ');
    for (const EntradaMenu& e : tabla_menus()) {
        // An empty right is accepted at this point; the loop at the end names entries that are
        // expected to have none.
        if (!e.derecho.isEmpty())
            EXPECT_TRUE(validos.contains(e.derecho)) << e.nombre.toStdString();
        // Menus and separators only arrange the tree, so they may carry neither a right nor a
        // window.
        if (e.tipo != TipoEntrada::Orden)
            EXPECT_TRUE(e.derecho.isEmpty() && e.ventana.isEmpty()) << e.nombre.toStdString();
    }
    // The entries that check no right.
    for (const char* n : { "mnuSelUsuario", "mnuEmpSeleccion", "mnuResetearMesasBloqueadas",
             "mnuEliminarMesasPendientes3", "mnuControlPresencia", "mnuVenCascada", "mnuVenOrganizar", "mnuAyuConexion",
             "mnuAyuAcerca", "mnuFicSalir" })
        EXPECT_TRUE(busca_entrada(QString::fromUtf8(n))->derecho.isEmpty()) << n;
}

TEST(BarraAccesos, ButtonsInOrder)
{
    const auto& t = tabla_barra();
    // The fixed indexes below go up to t[33], so a shorter bar must stop the test before they are
    // read.
    ASSERT_EQ(t.size(), 34);
    // Positions count from 1 while t counts from 0, hence the i + 1 below. With 8 separators among
    // 34 positions, 26 are real buttons.
    const QList<int> separadores { 1, 3, 10, 17, 20, 24, 28, 31 };
    for (int i = 0; i < t.size(); ++i)
        EXPECT_EQ(t[i].separador(), separadores.contains(i + 1)) << i + 1;
    // Index 1 is position 2, the first button, since position 1 is a separator.
    EXPECT_EQ(t[1].clave, u"empresas");
    EXPECT_EQ(t[10].consejo, QStringLiteral("TPV Táctil"));
    EXPECT_EQ(t[10].accion, u"mnuVenTickets");
    // consejo and pista are separate texts and are not derived from each other: here one has no
    // accent and the other has an accent and a full stop.
    EXPECT_EQ(t[24].consejo, u"Telefonos");
    EXPECT_EQ(t[24].pista, QStringLiteral("Teléfonos."));
    EXPECT_EQ(t[33].imagen, 16);
    EXPECT_EQ(busca_boton(QStringLiteral("conexion")), nullptr); // keys compare exactly
    // Stops on a null result because the next check dereferences the same lookup.
    ASSERT_NE(busca_boton(QStringLiteral("Conexion")), nullptr);
    EXPECT_EQ(busca_boton(QStringLiteral("Conexion"))->accion, u"mnuAyuConexion");
    // Buttons that do nothing keep their tooltips.
    for (const char* n : { "ticketspda", "partediario", "agenda", "calculadora" }) {
        // An empty accion is the mark of a button that runs nothing; the button is still in the
        // table and busca_boton must find it.
        EXPECT_TRUE(busca_boton(QString::fromUtf8(n))->accion.isEmpty()) << n;
        EXPECT_FALSE(busca_boton(QString::fromUtf8(n))->consejo.isEmpty()) << n;
    }
    // Every command a button runs is a command entry of the menus.
    for (const BotonBarra& b : t) {
        // Actions without the "mnu" prefix, empty ones included, are passed over. As busca_entrada
        // ignores case, a difference in capitals between the bar and the menus does not fail here.
        if (b.accion.startsWith(u"mnu"))
            EXPECT_NE(busca_entrada(b.accion), nullptr) << b.accion.toStdString();
    }
}

// pista_boton takes the position counted from 1, separators included, unlike the indexes of
// tabla_barra. Anything without a hint gives an empty string, whether it is a separator, a button
// that has none or a position outside the bar.
TEST(BarraAccesos, HintsByPosition)
{
    // Position 30 is t[29], in the group between the separators at 28 and 31.
    EXPECT_EQ(pista_boton(30), QStringLiteral("Termina la ejecución del programa."));
    EXPECT_EQ(pista_boton(13), QString()); // partediario
    // The hint does not fall back on the tooltip: the test above requires partediario to have a
    // consejo, yet its hint is empty.
    EXPECT_EQ(pista_boton(33), QString()); // invitaciones
    EXPECT_EQ(pista_boton(34), QString()); // cashguard
    EXPECT_EQ(pista_boton(1), QString()); // separator
    EXPECT_EQ(pista_boton(0), QString()); // no button
    // One past the last of the 34 positions; together with 0 it checks both ends of the range.
    EXPECT_EQ(pista_boton(35), QString());
    // Position 2 is t[1], the button with the key "empresas", which shows the shift of one between
    // the two ways of counting.
    EXPECT_EQ(pista_boton(2), QStringLiteral("Datos de Empresa."));
}

// Runs ejecuta_entrada with no main window. The opener passed in only records the window name, so
// each test can tell from abiertas whether an entry got as far as opening, and from env which
// messages and which pointer state it left behind.
class Patron : public ::testing::Test {
protected:
    // Must stay declared before carpeta, which is built from it: members are constructed in this
    // order and destroyed in the reverse one.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    QStringList abiertas;
    // Stands in for the code that opens windows and creates nothing. It captures this, so it is
    // valid only while the fixture lives.
    AbreVentana abre = [this](const EntradaMenu& e) { abiertas << e.ventana; };

    void SetUp() override
    {
        // ANA gets C41, the right of mnuFicArticulos in the table; LUIS is added without it. The
        // same entry can therefore be tried once with the right and once without.
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {}, { QStringLiteral("C41") });
        carpeta.añade_usuario(QStringLiteral("LUIS"), QStringLiteral("Luis"));
        // A plain label is enough, as the recorder never builds the form. What matters is that the
        // name is registered: otherwise mnuFicArticulos would end as NoDisponible and its right
        // would not be tested.
        registra_formulario(QStringLiteral("frmArticulos"), [] { return new QLabel; });
        registra_formulario(QStringLiteral("frmDocCompras"), [] { return new QLabel; });
    }
    // Closes the users database while env and carpeta still exist, since the fixture's members are
    // destroyed only after TearDown.
    void TearDown() override
    {
        cierra_base_usuarios();
    }
};

TEST_F(Patron, RefusesAUserWithoutTheRight)
{
    estado().UsuarioActual = QStringLiteral("LUIS");
    // Rechazada instead of NoDisponible shows that the window was found and the right was what
    // stopped the entry.
    EXPECT_EQ(ejecuta_entrada(*busca_entrada(QStringLiteral("mnuFicArticulos")), abre), ResultadoEntrada::Rechazada);
    EXPECT_EQ(ejecuta_entrada(*busca_entrada(QStringLiteral("mnuComAlbaranes")), abre), ResultadoEntrada::Rechazada);
    EXPECT_TRUE(abiertas.isEmpty());
    // A refused entry must not leave the wait pointer on, since no window will load to put it
    // back.
    EXPECT_FALSE(env.windows().busy());
    // Two refused entries give one message each. Stopping on another count keeps the loop from
    // passing over an empty list.
    ASSERT_EQ(env.windows().shown().size(), 2);
    for (const auto& m : env.windows().shown()) {
        // The message names the user by the code held in UsuarioActual, LUIS, not by the name Luis
        // given in SetUp.
        EXPECT_EQ(m.text, QStringLiteral("El usuario actual LUIS no tiene acceso a esta opción."));
        EXPECT_EQ(m.icon, MsgIcon::Critical);
        EXPECT_TRUE(m.title.isEmpty()); // the application title
    }
}

TEST_F(Patron, OpensForAUserWithTheRight)
{
    estado().UsuarioActual = QStringLiteral("ANA");
    EXPECT_EQ(ejecuta_entrada(*busca_entrada(QStringLiteral("mnuFicArticulos")), abre), ResultadoEntrada::Abierta);
    // Comparing the whole list also proves that the opener ran exactly once.
    EXPECT_EQ(abiertas, QStringList { QStringLiteral("frmArticulos") });
    // This entry has reloj set in the table, so the pointer is expected to be busy when
    // ejecuta_entrada returns. The recorder loads no window, so nothing has reset it by then.
    EXPECT_TRUE(env.windows().busy()); // the window puts the pointer back when loaded
    EXPECT_TRUE(env.windows().shown().isEmpty());
}

TEST_F(Patron, AnEntryWithoutItsWindowDoesNothing)
{
    // LUIS is the user refused above. Using him here shows that a missing window is settled before
    // the right: he gets no refusal message.
    estado().UsuarioActual = QStringLiteral("LUIS");
    const EntradaMenu* e = busca_entrada(QStringLiteral("mnuFicClientes"));
    // Condition of the whole test: SetUp registers two windows and this is not one of them. If it
    // became registered, the checks below would no longer be about a missing window, so the test
    // stops.
    ASSERT_FALSE(hay_formulario(e->ventana));
    EXPECT_TRUE(entrada_pendiente(*e, {}));
    // A result of its own, so a caller can tell an entry that has no window from one the user may
    // not use.
    EXPECT_EQ(ejecuta_entrada(*e, abre), ResultadoEntrada::NoDisponible);
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_TRUE(env.windows().shown().isEmpty()); // no refusal, no stand-in message
    EXPECT_FALSE(env.windows().busy());

    // The list of what is missing follows the tree and names the captions.
    const auto pendientes = entradas_pendientes([](const EntradaMenu&) { return false; });
    // Guards the reads of pendientes[0] that follow.
    ASSERT_FALSE(pendientes.isEmpty());
    // Groups carry the caption of their menu without the ampersand: "&Empresa" in the tree is
    // "Empresa" here. The entry captions checked below lose theirs in the same way.
    EXPECT_EQ(pendientes[0].first, u"Empresa");
    EXPECT_TRUE(pendientes[0].second.contains(QStringLiteral("Selección de Empresa")));
    bool articulos = false;
    for (const auto& [menu, entradas] : pendientes) {
        if (menu == u"Fichero") {
            // The match has to be on whole captions, as "Familias de Artículos" in the same menu
            // contains the word too.
            articulos = entradas.contains(QStringLiteral("Artículos"));
            EXPECT_TRUE(entradas.contains(QStringLiteral("Clientes")));
        }
    }
    // frmArticulos is registered in SetUp, which is what takes its entry off the list, while
    // "Clientes" in the same menu stays on it.
    EXPECT_FALSE(articulos); // registered above
}
