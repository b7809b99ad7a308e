#pragma once
// The general options window "Configuración": the category list, one page
// per category, the toolbar with its change mark, the shared text fields
// bdCampo, and the pages of the general switches, the regional options, the
// company options and the cash machines. What is stored, and how, is in
// options/opcionesgenerales.h.

#include "options/dispositivos.h"
#include "options/opcionesgenerales.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QHBoxLayout;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QToolBar;
class QVBoxLayout;

namespace vq {
class EtiquetaPeso;
class PuertoSerie;
}

namespace vq::db {
class Database;
}

namespace vq::opciones {

class frmOpcionesGenerales : public QWidget {
    Q_OBJECT
public:
    explicit frmOpcionesGenerales(QWidget* parent = nullptr);
    ~frmOpcionesGenerales() override;

    // A page's pair of procedures, called by the load-all and the save-all
    // in the order they were added (the device pages add theirs the same way).
    struct ParPagina {
        QString nombre;
        std::function<void()> carga;
        std::function<void()> guarda;
    };
    void añade_pagina(ParPagina par);
    // The keys the page saves of a save-all gather, written once per section
    // when every page has saved.
    LoteAjustes& lote() { return m_lote; }

    void carga_todas_opciones();
    void guarda_todas_opciones();
    void cierra_opciones();
    // True when the user chose to stay (Cancel).
    bool pregunta_guardar_cambios();
    // The change mark: "guardar" enabled.
    bool marcado() const;

    // Shows the page of a category by its position in the list.
    void selecciona_categoria(int fila);
    int pagina_actual() const;
    QString cabecera_pagina(int pagina) const;

    // Controls by name ("chkNIF", "bdCampo21", "comEstado"...).
    QCheckBox* casilla(const QString& nombre) const;
    QLineEdit* campo(int indice) const;
    QComboBox* lista(const QString& nombre) const;
    QRadioButton* opcion(const QString& nombre) const;
    QLabel* etiqueta(const QString& nombre) const;
    QWidget* control(const QString& nombre) const;
    QListWidget* lvCategorias = nullptr;
    QToolBar* toolFichero = nullptr;
    QAction* accion(const QString& clave) const;

    // The value a page stores, by control name.
    QVariant valor(const QString& nombre) const;

    // Handlers.
    void importa_fichero_configuracion(Qt::MouseButton boton);
    void cmdExaminar_Click();
    void btnAbrir_Click(int indice);
    void btnBuscar_Click(int indice);
    void btnTeclado_Click();
    void cmdHistoricoLog_Click();
    void cmdTransaciones_Click();
    void cmdContra_Click();
    void CmdConfirmar_Click();
    void CmdCancelar_Click();
    void cmdCKCajon_Click();
    void cmdCKParametros_Click();
    void cmdConectarCashlogy_Click();
    void cmdBackOfiicelogy_Click();
    void CmdDropTraspasoCasete_Click();
    void CmdDropretiradaCasete_Click();
    // Whether the Cashlogy link answers; tests replace it.
    std::function<bool()> cashlogy_conectado;

    // Ticket printers: the test print of printer n (1 to 5), the printer
    // set-up opened modal (button and names) or beside the window (the
    // format label of printer 3).
    void ImprimePrueba(int n);
    void btnImprimir_Click();
    void etiCampo5_Click();
    // Cash drawer.
    void optCajon_Click(TipoConexion tipo);
    void comModelo_Click();
    void comPuerto_Click();
    void btnProbar_Click();
    // Customer display.
    void optVisor_Click(TipoConexion tipo);
    void comVisorModelo_Click();
    void btnVisor_Click();
    // Touch screen: the colour of swatch n, and the colour it shows.
    void btnColor_Click(int n);
    int32_t color_tactil(int n) const;
    // Scale.
    void chkBalanza_Click();
    void cmdPrubaBalanza_Click();
    void cmdEnviar_Click();
    void Timer2_Timer();
    QLabel* lblMostrar = nullptr;
    QTimer* Timer2 = nullptr;
    // Settings profiles.
    void cargarRegistros();
    void CmdGuardarConf_Click();
    void CmdCargarConf_Click();
    void CmdEliminarConf_Click();
    QListWidget* FileRegistro = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void construye();
    QWidget* construye_general();
    QWidget* construye_regional();
    QWidget* construye_empresa();
    QWidget* construye_cajones();
    QWidget* construye_tactil();
    QWidget* construye_impresoras();
    QWidget* construye_cajon();
    QWidget* construye_visor();
    QWidget* construye_balanza();
    QWidget* construye_configuracion();
    QWidget* construye_calendario();
    void añade_tactil(QVBoxLayout* v);
    QWidget* pagina_vacia();

    QCheckBox* nueva_casilla(const QString& nombre, const QString& texto, bool marca = true);
    QLineEdit* nuevo_campo(int indice, int largo = 0);
    void nombra_moneda_limites();
    QLabel* nueva_etiqueta(const QString& nombre, const QString& texto);
    // The device pages' pieces: a frame, a list, the four fields of a serial
    // port under its port list, and a test button in a row of its own.
    QGroupBox* nuevo_marco(const QString& nombre, const QString& titulo = {});
    QComboBox* nueva_lista(const QString& nombre);
    struct CampoPuerto {
        int campo;
        const char* etiqueta;
        const char* texto;
        int largo;
    };
    void campos_serie(QGridLayout* g, const CampoPuerto (&campos)[4]);
    QHBoxLayout* boton_prueba(const QString& nombre, const QString& texto, void (frmOpcionesGenerales::*accion)());

    void inicializa_listas_opciones();
    void carga_categorias();
    void carga_usuarios_y_terminales();
    // The change mark; a window that could not read all it shows never sets
    // it, so it neither offers nor asks to save over the stored values.
    void marca();
    void desmarca();
    bool lectura_incompleta() const { return m_aperturaIncompleta || m_paginasIncompletas; }
    // A read that failed: reported, and the window no longer saves.
    void lectura_fallida(const std::exception& e, bool al_abrir);
    void pon(const QString& nombre, const QVariant& v);
    void aplica(const ValoresPagina& valores);

    void carga_opciones_generales();
    void guarda_opciones_generales();
    void carga_opciones_regionales();
    void guarda_opciones_regionales();
    void carga_opciones_empresa();
    void guarda_opciones_empresa();

    void carga_opciones_impresoras();
    void carga_opciones_impresoras_auxiliares();
    void guarda_opciones_impresoras();
    void guarda_opciones_impresoras_auxiliares();
    void carga_opciones_cajon();
    void guarda_opciones_cajon();
    void carga_opciones_visor();
    void guarda_opciones_visor();
    void carga_opciones_tactil();
    void guarda_opciones_tactil();
    void carga_opciones_balanza();
    void guarda_opciones_balanza();
    void carga_opciones_eventos();
    void guarda_opciones_eventos();
    void aplica_conexion_cajon(TipoConexion tipo);
    void aplica_puerto_cajon();
    void aplica_conexion_visor(TipoConexion tipo);
    void pon_color(int n, int32_t color);
    void abre_impresoras(bool modal);
    void cierra_balanza();

    void muestra_clientes_defecto();
    void cambia_maquina(const QString& caja, bool marcada);
    void campo_pierde_foco(int indice);
    void campo_gana_foco(int indice);

    QStackedWidget* tabFichero = nullptr;
    QMap<int, QLabel*> lblPesta;
    QMap<int, QLineEdit*> bdCampo;
    QMap<int, QLabel*> etiNombre;
    // The currency the invoice limits' boxes are in: the main currency
    // chosen on the page.
    QMap<int, QLabel*> etiMonedaLimite;
    int m_monedaLimites = 2;
    QMap<int, QTimer*> timerBuscar;
    QHash<QString, QWidget*> m_controles;
    QGroupBox* frmCambioContra = nullptr;
    QGroupBox* FrmLeyesp = nullptr;
    QLineEdit* txtContra1 = nullptr;
    QLineEdit* txtContra2 = nullptr;
    QLabel* Label31 = nullptr;
    QPointer<QLineEdit> m_objetivoTeclado;
    QString m_pregunta;
    QList<ParPagina> m_paginas;
    std::shared_ptr<db::Database> m_base;
    std::optional<DatosEmpresaOpciones> m_empresa;
    // The company password: the stored value is kept apart and never shown;
    // the box holds only what was typed since the load.
    bool m_contraseñaTocada = false;
    bool m_cargando = false;
    // A read of the opening (users, terminals, calendar) failed; the last
    // load of the pages failed.
    bool m_aperturaIncompleta = false;
    bool m_paginasIncompletas = false;
    LoteAjustes m_lote;
    bool m_recargaEmpresa = false;
    bool m_aplicandoMaquina = false;
    QPointer<QWidget> m_impresoras;
    std::unique_ptr<PuertoSerie> MSComm2;
    std::unique_ptr<EtiquetaPeso> m_etiquetaPeso;
};

} // namespace vq::opciones
