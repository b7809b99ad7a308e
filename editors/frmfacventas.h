#pragma once
// The window of the sales documents: invoices and notes ("frmFacVentas"),
// and quotes, pro-forma invoices, customer orders and delivery notes
// ("frmDocVentas", with the tools tab and the invoiced mark instead of the
// receipts and the cash-closing tab), each kind a profile of the one editor
// (perfildocumento.h): the record toolbar with its print formats, the outer
// tabs "Ficha (F11)" and "Lista (F12)", the header boxes bdCampo with their
// captions and name labels, the inner tabs, the lines grid with its floating
// cell editor, the tax-base grid, the totals block, the receipt and ticket
// lists and the hint timers. It holds no rule of its own: it mirrors the
// document logic on its controls and hands the user's edits, keys and
// commands to it.

#include <QMap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vq {
class EditorCelda;
namespace controls {
    class BriskoButton;
}
} // namespace vq

namespace vq::editores {

class EditorDocumento;
struct PerfilDocumento;

class frmFacVentas : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento READ nombreDocumento WRITE setNombreDocumento)
    Q_PROPERTY(QString CodigoBusqueda READ codigoBusqueda WRITE setCodigoBusqueda)
    Q_PROPERTY(int CreandoAlta READ creandoAlta WRITE setCreandoAlta)
public:
    explicit frmFacVentas(QWidget* parent = nullptr);
    ~frmFacVentas() override;

    QString nombreDocumento() const { return m_nombreDocumento; }
    void setNombreDocumento(const QString& v) { m_nombreDocumento = v; }
    QString codigoBusqueda() const { return m_codigoBusqueda; }
    void setCodigoBusqueda(const QString& v) { m_codigoBusqueda = v; }
    int creandoAlta() const { return m_creandoAlta; }
    void setCreandoAlta(int v) { m_creandoAlta = v; }

    // The load: wording, grids, print formats and the last document. Runs
    // once, when the window first shows (the opener sets the kind before).
    void carga();
    bool cargado() const { return m_formularioCargado; }

    // The logic of the document; null before the load.
    EditorDocumento* logica() const { return m_logica.get(); }

    // The toolbar button of that key ("guardar" ... "salir").
    QAction* accion(const QString& clave) const;
    // The hint of a toolbar button in the main window's message panel; empty
    // for "rectificativa" and for a key that is no button.
    QString pista_boton(const QString& clave) const;
    // The hint of a timer element (4, 6, 8 to 12, 14); empty for any other.
    static QString pista_temporizador(int elemento);
    // The header slot's text (slot 5 is the multi-line box).
    QString texto_campo(int slot) const;

    // Controls, by the names the rest of the program gives them.
    QToolBar* toolFichero = nullptr;
    QMenu* menuImprimir = nullptr; // the print formats of the kind
    QTabWidget* tabLista = nullptr;
    QTabWidget* tabFichero = nullptr;
    QMap<int, QLineEdit*> bdCampo; // every slot but 5
    QPlainTextEdit* txtObservaciones = nullptr; // slot 5
    QMap<int, QLabel*> etiCampo;
    QMap<int, QLabel*> etiNombre;
    QMap<int, QLabel*> etiImportes;
    QMap<int, QLabel*> etiEuro;
    QMap<int, QLabel*> picEuro;
    QMap<int, QLabel*> picPts;
    QMap<int, QToolButton*> btnBuscar;
    QLabel* Label1 = nullptr; // "Suma Recibos:"
    QLabel* Label2 = nullptr; // "Pendiente Cobro:"
    QLabel* Label5 = nullptr; // "% Dto. P. Pago:"
    QLabel* Label7 = nullptr; // "Sumas:"
    QLabel* Label8 = nullptr; // "TOTAL:"
    QComboBox* comAplicar = nullptr;
    QComboBox* comPortes = nullptr;
    QCheckBox* chkCierreCaja = nullptr;
    QCheckBox* chkFacturado = nullptr; // kinds with an invoiced mark; hidden for the others
    QWidget* utiles = nullptr; // the tools of "&4. Utiles"
    QComboBox* comConvertir = nullptr;
    QPushButton* btnConvertir = nullptr;
    QLineEdit* texTarifa = nullptr;
    QWidget* updownTarifa = nullptr;
    QPushButton* btnTarifa = nullptr;
    QTableWidget* gridArticulos = nullptr;
    QTableWidget* gridBases = nullptr;
    QLineEdit* txtEdit = nullptr;
    controls::BriskoButton* btnArtNuevo = nullptr;
    controls::BriskoButton* btnArtEliminar = nullptr;
    controls::BriskoButton* btnArtBuscar = nullptr;
    controls::BriskoButton* btnTeclado = nullptr;
    controls::BriskoButton* cmdSend = nullptr;
    QTreeWidget* lvLista = nullptr;
    QTreeWidget* lvRecibos = nullptr;
    QTreeWidget* lvTickets = nullptr;
    QMap<int, QTimer*> timerBuscar;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool filtra_evento(QObject* o, QEvent* e);
    // The window: load, activation, keys, toolbar, tabs, hints
    void Form_Activate();
    bool Form_KeyDown(QObject* o, QKeyEvent* e);
    bool Form_KeyPress(QObject* o, QKeyEvent* e);
    void toolFichero_ButtonClick(const QString& clave);
    void imprime(const QString& texto_formato);
    void tabFichero_Click(int pagina);
    void tabLista_Click(int pagina);
    void muestra_lista();
    void carga_formatos_impresion();
    void ajusta_altura_pantalla();
    void arranca_pista(int elemento);
    // The focus is on a control of this window.
    bool tiene_el_foco() const;
    void para_pista(int elemento);
    void refresca();
    void refresca_rejilla();
    void refresca_listas();
    // The header fields
    void bdCampo_GotFocus(int slot);
    void bdCampo_LostFocus(int slot);
    void btnBuscar_Click(int indice);
    void busca_codigo_campo(int slot, bool desde_tecla);
    void avanza_desde(int slot);
    int slot_de(const QObject* o) const;
    // The lines grid and its cell editor
    void estado_pistas_rejilla();
    bool gridArticulos_KeyPress(QKeyEvent* e);
    bool gridArticulos_KeyDown(QKeyEvent* e);
    bool txtEdit_KeyDown(QKeyEvent* e);
    void txtEdit_LostFocus();
    void gridArticulos_GotFocus();
    void abre_editor(int columna, int tecla);
    void confirma_editor();
    bool escribe_editor(); // false: a figure cell's text refused in words
    void busca_articulo();
    void pide_cajas();
    void elige_tarifa_descuento(int modelo);
    void elige_talla_color();
    void fin_lineas();
    void nuevo_articulo();
    void eliminar_articulo(int fila);
    void pon_celda_actual(int fila, int columna);
    void procesa_articulo(int fila, const QString& codigo);
    void procesa_cantidad(int fila, const QString& texto);
    void conecta();
    // Tickets, receipts, the e-invoice window and the keyboard
    void abre_ticket();
    void abre_recibo_seleccionado();
    void imprime_recibo_seleccionado();
    void cmdSend_Click();
    void btnTeclado_Click();

    void construye();
    void construye_barra();
    QWidget* construye_cabecera();
    void construye_pestañas_cabecera();
    QWidget* construye_lineas();
    QWidget* construye_totales();
    void construye_lista();
    void dispone_cabecera_proveedor(const PerfilDocumento& perfil);
    QLineEdit* crea_campo(int slot, int etiqueta, const QString& rotulo, int longitud, int ancho_twips);
    QToolButton* crea_boton_buscar(int indice, const QString& imagen, const QString& ayuda);
    void ordena_tabulacion();

    // The grids
    void prepara_rejillas_documento();
    void guarda_anchos_columnas();
    QString clave_ancho(int columna) const; // the settings key of a column's width

    std::unique_ptr<EditorDocumento> m_logica;
    std::unique_ptr<EditorCelda> m_celda;
    bool m_refrescando = false;
    // Each header box's text when it last took the focus.
    QMap<int, QString> m_textoAlEntrar;
    bool m_cifraRechazada = false; // the last header box left was refused in words
    int m_versionLista = -1;
    bool m_celdaConfirmada = false; // CeldaConfirmada
    bool m_descartaEditor = false; // Esc in the cell editor: its text is dropped
    bool m_enTeclado = false; // a modal dialog of a field is open
    QPoint m_celdaLogica { -1, -1 }; // the logic's cursor as last seen (column, row)
    int m_filaEditor = -1; // the cell the editor stands over
    int m_columnaEditor = -1;
    QString m_nombreDocumento;
    QString m_codigoBusqueda;
    int m_creandoAlta = 0;
    int m_numColumnas = 12; // the lines grid's columns of the kind
    bool m_formularioCargado = false;
    bool m_intentoCarga = false;
    // The widths read at load, in twips: a column whose width in pixels was
    // not changed is stored back with the same twips.
    QMap<int, int> m_anchosLeidos;
    QMap<int, int> m_anchosPixeles;
};

} // namespace vq::editores
