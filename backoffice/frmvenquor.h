#pragma once
// frmVenquor: the main window of the back office. A multiple-document window
// with the menu bar, the shortcut toolbar "toolAlquiler" and the status bar
// "PanelMensaje"; record and document windows open inside it. The program
// lives as long as it does: closing it runs the exit sequence and ends the
// program.
//
// Every menu command is a public slot named after its entry with "_Click",
// so the toolbar, the activation and the shortcuts panel (by name, through
// ejecuta_orden or QMetaObject::invokeMethod) run the same commands.

#include "backoffice/menuprincipal.h"
#include "backoffice/principal.h"
#include "core/menusempresa.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QStatusBar;

namespace vq::backoffice {

class frmVenquor : public QMainWindow, public MenusEmpresa, private VentanaPrincipal {
    Q_OBJECT
    // Set by a window below this layer (a settings profile being loaded)
    // before it closes the program through this window.
    Q_PROPERTY(bool CerrarSinPreguntar READ CerrarSinPreguntar WRITE setCerrarSinPreguntar)
public:
    // Builds the window and runs its loading.
    explicit frmVenquor(QWidget* parent = nullptr);
    ~frmVenquor() override;

    QMdiArea* mdi = nullptr;
    QToolBar* toolAlquiler = nullptr;
    QStatusBar* PanelMensaje = nullptr;

    bool CerrarSinPreguntar() const { return m_estado.CerrarSinPreguntar; }
    void setCerrarSinPreguntar(bool v) { m_estado.CerrarSinPreguntar = v; }

    // The activation handler; the window runs it when it becomes active.
    void MDIForm_Activate();
    // The exit sequence; true cancels the close.
    bool MDIForm_QueryUnload();
    // Closes the window through the exit sequence.
    void salir();

    // The toolbar: the click on the button with that key, and the hint for
    // the pointer at horizontal position x.
    void toolAlquiler_ButtonClick(const QString& clave);
    void toolAlquiler_MouseMove(double x);

    // Runs the public command of that name ("mnuFicArticulos_Click", or the
    // entry name alone), compared without regard to case. False when there
    // is no such public command.
    bool ejecuta_orden(const QString& nombre);

    // The menu entry (a menu's own action for menus) or toolbar button.
    QAction* entrada(const QString& nombre) const;
    QAction* boton(const QString& clave) const;
    // The text of a status-bar panel, 1 to 7.
    QString panel_estado(int panel) const;
    // Whether the command of an entry can run now.
    bool entrada_disponible(const QString& nombre) const;
    // Enables the entries and buttons whose windows are registered now.
    void actualiza_disponibles();
    // The command entries not available, grouped by menu.
    QList<QPair<QString, QStringList>> pendientes() const;

    // MenusEmpresa
    bool existe(const QString& nombre) const override;
    void pon_visible(const QString& nombre, bool visible) override;

    // How the program ends once the exit sequence has run (tests replace it).
    std::function<void()> fin_programa;
    // The company chooser shown at start (tests replace it).
    std::function<void()> selector_empresa;
    // Starts the new run of the program after "&Selección de Empresa", once
    // this run's exit sequence is over (tests replace it).
    std::function<void()> nueva_ejecucion;

    // The question of "&Selección de Empresa".
    static QString pregunta_cambio_empresa();
    // Closes every loaded window of the program, shown or hidden, but this
    // one and the shortcuts panels, the last opened first. False when one of
    // them stayed open.
    bool cierra_ventanas();
    // The repair of the company file after its question.
    void repararBD();

public Q_SLOTS:
    void mnuEmpSeleccion_Click();
    void mnuFicEmpresas_Click();
    void mnuEmpCrearNueva_Click();
    void mnuEmpEliminar_Click();
    void mnuSelUsuario_Click();
    void mnuFicSalir_Click();
    void mnuFicArticulos_Click();
    void mnuFicFamilias_Click();
    void mnuFicClientes_Click();
    void mnuFicProveedores_Click();
    void mnuFicCamareros_Click();
    void mnuFicMesas_Click();
    void mnuFicSalones_Click();
    void mnuFicComedor_Click();
    void mnuFicOfertas_Click();
    void mnuFicFormasPago_Click();
    void mnuFicTiposImpuestos_Click();
    void mnuBic_Click();
    void mnuFicUsuarios_Click();
    void mnuVenTickets_Click();
    void mnuVenPresupuestos_Click();
    void mnuVenProForma_Click();
    void mnuVenPedidos_Click();
    void mnuVenAlbaranes_Click();
    void mnuVenFacTicket_Click();
    void mnuVenFacturas_Click();
    void mnuVenFacCliente_Click();
    void mnuVenFacGeneral_Click();
    void mnuVenNotas_Click();
    void mnuComPedidos_Click();
    void mnuComAlbaranes_Click();
    void mnuComFacturas_Click();
    void mnuComFacturasRec_Click();
    void mnuComRegistrar_Click();
    void mnuComNotas_Click();
    void mnuFicCajas_Click();
    void mnuFicRecibos_Click();
    void mnuFicIngresos_Click();
    void mnuFicCobrosNotas_Click();
    void mnuFicPagosProveedores_Click();
    void mnuFicPagosRepresentantes_Click();
    void mnuFicPagosCamareros_Click();
    void mnuFicGastos_Click();
    void mnuFicPagosNotas_Click();
    void mnuLisArticulos_Click();
    void mnuLisClientes_Click();
    void mnuLisProveedores_Click();
    void mnuLisCamareros_Click();
    void mnuLisMesas_Click();
    void mnuLisReservas_Click();
    void mnuLisFamilias_Click();
    void mnuLisOfertas_Click();
    void mnuLisFormasPago_Click();
    void mnuLisTiposImpuestos_Click();
    void mnuLisZonas_Click();
    void mnuLisVenTickets_Click();
    void mnuLisPresupuestos_Click();
    void mnuLisProForma_Click();
    void mnuLisPedidosClientes_Click();
    void mnuLisAlbaranesVenta_Click();
    void mnuLisFacturasVenta_Click();
    void mnuLisFacturasVentaRectificativas_Click();
    void mnuLisNotasVenta_Click();
    void mnuLisPedidosProveedores_Click();
    void mnuLisAlbaranesCompra_Click();
    void mnuLisFacturasCompra_Click();
    void mnuLisFacturasCompraRec_Click();
    void mnuLisNotasCompra_Click();
    void mnuLisCajas_Click();
    void mnuLisRecibos_Click();
    void mnuLisIngresos_Click();
    void mnuLisCobrosNotas_Click();
    void mnuLisPagosProveedores_Click();
    void mnuLisPagosRepresentantes_Click();
    void mnuLisPagosCamareros_Click();
    void mnuLisGastos_Click();
    void mnuLisPagosNotas_Click();
    void mnuLisPersonalizados_Click();
    void mnuInfCierreCaja_Click();
    void mnuInfAlmInventario1_Click();
    void mnuInfAlmInventario2_Click();
    void mnuInfAlmUbicacion_Click();
    void mnuInfAlmTarifas_Click();
    void mnuInfAlmPreciosTPV_Click();
    void mnuInfAlmBajoMinimo1_Click();
    void mnuInfAlmBajoMinimo2_Click();
    void mnuInfAlmSobreMaximo_Click();
    void mnuInfAlmArticulosStock_Click();
    void mnuInfAlmCaducados_Click();
    void mnuInfBeneficioArtGenero_Click();
    void mnuInfTicketsFormaPago_Click();
    void mnuInfTicketsTarjeta_Click();
    void mnuInfTicketsCamarero_Click();
    void mnuInfTicketsMesa_Click();
    void mnuInfTicketsCaja_Click();
    void mnuInfClientesTickets_Click();
    void mnuInfTicketsDesglose_Click();
    void mnuInfTicketsPersonas_Click();
    void mnuInfSituacionCamareros_Click();
    void mnuInfTicketsCierres_Click();
    void mnuInfReservasHoy_Click();
    void mnuInfClientesDeudores_Click();
    void mnuInfClientesRiesgo_Click();
    void mnuInfGrandesClientes_Click();
    void mnuInfTarifasClientes_Click();
    void mnuInfClientesPago_Click();
    void mnuInfClientesZona_Click();
    void mnuInfAcreedores_Click();
    void mnuInfProveedoresRiesgo_Click();
    void mnuInfGrandesProveedores_Click();
    void mnuInfProveedoresPago_Click();
    void mnuInfVentasSeleccion_Click();
    void mnuInfVenSelFamilia_Click();
    void mnuInfVenTotalxFamilia_Click();
    void mnuInfVenTotalxArticulos_Click();
    void mnuInfVenFacturasEmitidas_Click();
    void mnuInfVenFacturasrecEmitidas_Click();
    void mnuInfVenFacturasDesglose_Click();
    void mnuInfVenPresuPendientes_Click();
    void mnuInfVenProFormaPendientes_Click();
    void mnuInfVenPedidosPendientes_Click();
    void mnuInfVenAlbaPendientes_Click();
    void mnuInfVenPendCobro_Click();
    void mnuInfVenBenAlbaranes_Click();
    void mnuInfVenBenFacturas_Click();
    void mnuInfVenNotasPend_Click();
    void mnuInfComprasSeleccion_Click();
    void mnuInfComSelFamilia_Click();
    void mnuInfComFacturasRecibidas_Click();
    void mnuInfComFacturasRecRecibidas_Click();
    void mnuInfComFacturasDesglose_Click();
    void mnuInfComPedidosPendientes_Click();
    void mnuInfComAlbaPendientes_Click();
    void mnuInfComPendPago_Click();
    void mnuInfComNotasPend_Click();
    void mnuInfSituacionCajas_Click();
    void mnuInfRecibosMensual_Click();
    void mnuRecibosPendientes_Click();
    void mnuInfPagosMensual_Click();
    void mnuInfPagosPedientes_Click();
    void mnuInfRanArticulos_Click();
    void mnuInfRanArtComprados_Click();
    void mnuInfRanClientes_Click();
    void mnuInfRanProveedores_Click();
    void mnuUtiOpcionesGenerales_Click();
    void mnuUtiFormatosImpresion_Click();
    void mnuUtiEnvioEmail_Click();
    void mnuUtiImportacionDatos_Click();
    void mnuUtiImportarExternos_Click();
    void mnuUtiEmisionRecibos_Click();
    void mnuUtiEnlaceContaplus_Click();
    void mnuEliminarMesasPendientes3_Click();
    void mnuResetearMesasBloqueadas_Click();
    void mnuControlPresencia_Click();
    void mnuUtiModArticulos_Click();
    void mnuUtiModClientes_Click();
    void mnuUtiModProveedores_Click();
    void mnuUtiModTarifas_Click();
    void mnuUtiModBeneficios_Click();
    void mnuUtiModCompuestos_Click();
    void mnuVenCascada_Click();
    void mnuVenMosaicoHorizontal_Click();
    void mnuVenMosaicoVertical_Click();
    void mnuVenOrganizar_Click();
    void mnuAyuInformacion_Click();
    void mnuAyuConexion_Click();
    void mnuAyuAcerca_Click();
    void mnuHerReparar_Click();
    void mnuUtiCopiaServidor_Click();
    void libera_mesas_facturadas();

private Q_SLOTS:
    void mnuFicReservas_Click();
    void mnuFicDetalles_Click();
    void mnuFicTerminales_Click();
    void mnuVenFacturasRec_Click();
    void mnuVenFacClienteTickets_Click();
    void mnuFicTurnos_Click();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void MDIForm_Load();
    void construye_menus();
    void construye_barra();
    void construye_estado();
    void pon_fondo();
    void actualiza_lista_ventanas();
    // A window of the area became active: when the area chose a shortcuts
    // panel because the active window closed, the window before it.
    void tras_activar_subventana(QMdiSubWindow* sub);

    // Runs the command of that name; the private ones only when asked.
    bool invoca(const QString& nombre, bool solo_publicas);
    // The pattern for the entry of that name.
    void ejecuta(const QString& nombre);
    // Creates (or reuses), primes and shows the window of an entry.
    void abre_ventana(const EntradaMenu& e);
    QWidget* crea_ventana(const QString& nombre, Apertura apertura);
    void muestra_ventana(QWidget* w, Apertura apertura);
    bool especial_hecha(const EntradaMenu& e) const;
    void organiza(int modo);
    bool entra_turno();
    void abre_caja_turno(const QString& ventana, const QString& nombre_documento);

    // VentanaPrincipal
    void muestra_boton_cashguard(bool visible) override;
    void pon_panel_estado(int panel, const QString& texto) override;
    bool muestra_login() override;
    void muestra_selector_empresa() override;
    void abre_accesos_directos() override;
    void abre_tpv() override;
    bool hay_tpv_cargado() override;
    QString linea_ordenes() override;
    void cierra() override;
    void termina() override;

    EstadoPrincipal m_estado;
    QHash<QString, QAction*> m_entradas; // by lower-case name
    QHash<QString, QAction*> m_botones; // by key
    QList<QLabel*> m_paneles;
    QMenu* m_menu_ventana = nullptr;
    QList<QAction*> m_lista_ventanas;
    QHash<QString, QPointer<QWidget>> m_unicas; // single instances by window name
    QList<QPointer<QWidget>> m_abiertas; // windows opened by the commands
    QPointer<QMdiSubWindow> m_subventana_cerrando; // the window of the area that is closing
    static bool es_panel_accesos(const QMdiSubWindow* s);
    // The most recently active window of the area that stays, the panels aside.
    QMdiSubWindow* ventana_anterior() const;
    // Once a window of the area is gone: the window worked in before it in
    // front, with the focus.
    void devuelve_frente();
    bool m_activando = false;
    bool m_terminando = false;
    bool m_activada = false; // the first activation has run
    bool m_reiniciar = false; // a new run starts once this one has ended
};

} // namespace vq::backoffice
