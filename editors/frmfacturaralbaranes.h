#pragma once
// The invoicing windows of pending delivery notes: "frmFacturarCliente"
// (one customer: the available and chosen notes with the move buttons, one
// invoice per article on request) and "frmFacturarTodo" (every customer in
// turn, driven by the four run buttons). The toolbar with the print choices,
// the header fields on four tabs, the grids, the totals block and the
// payment schedule mirror the logic (facturacionalbaranes.h), which holds
// every rule; the window hands it the user's edits, keys and commands.

#include <QMap>
#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace vq::controls {
class BriskoButton;
}

namespace vq::editores {

class FacturacionAlbaranes;
struct PerfilFacturacion;

class frmFacturarAlbaranes : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento READ nombreDocumento WRITE setNombreDocumento)
public:
    // todos: the all-customers window.
    // tickets: the customer window over the customer's pending tickets.
    // proveedor: a supplier's pending purchase delivery notes registered
    // into one purchase invoice (frmFacturarProveedor).
    explicit frmFacturarAlbaranes(
        bool todos, QWidget* parent = nullptr, bool tickets = false, bool proveedor = false);
    ~frmFacturarAlbaranes() override;

    QString nombreDocumento() const { return m_nombreDocumento; }
    void setNombreDocumento(const QString& v) { m_nombreDocumento = v; }

    // The load; runs once, when the window first shows.
    void carga();
    bool cargado() const { return m_cargado; }
    FacturacionAlbaranes* logica() const { return m_logica.get(); }
    QAction* accion(const QString& clave) const;
    // The prompt of a toolbar button ("" key: a separator or no button).
    QString pista_boton(const QString& clave) const;

    QToolBar* toolFichero = nullptr;
    QComboBox* comOpcionesImpresion = nullptr;
    QComboBox* comFormatoImpresion = nullptr;
    QTabWidget* tabFichero = nullptr;
    QMap<int, QLineEdit*> bdCampo; // every slot but 5
    QPlainTextEdit* txtObservaciones = nullptr; // slot 5
    QMap<int, QLabel*> etiCampo;
    QMap<int, QLabel*> etiNombre;
    QMap<int, QLabel*> etiImportes;
    QMap<int, QLabel*> etiEuro;
    QMap<int, QLabel*> picEuro; // 8, 9: the second currency's picture
    QMap<int, QLabel*> picPts;
    QMap<int, QToolButton*> btnBuscar;
    QMap<int, QTimer*> timerBuscar;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* comAplicar = nullptr;
    QComboBox* comPortes = nullptr;
    QTableWidget* gridAlbaranesDisponibles = nullptr; // customer window only
    QTableWidget* gridAlbaranesSeleccionados = nullptr;
    controls::BriskoButton* btnAgregar = nullptr;
    controls::BriskoButton* btnAgregarTodos = nullptr;
    controls::BriskoButton* btnQuitar = nullptr;
    controls::BriskoButton* btnQuitarTodos = nullptr;
    QCheckBox* chkArticulo = nullptr;
    controls::BriskoButton* btnIniciar = nullptr; // all-customers window only
    controls::BriskoButton* btnCancelar = nullptr;
    controls::BriskoButton* btnFacturar = nullptr;
    controls::BriskoButton* btnNoFacturar = nullptr;
    QTreeWidget* lvRecibos = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void construye();
    QWidget* construye_barra();
    void construye_pestañas();
    QWidget* construye_rejillas();
    QWidget* construye_totales();
    QLineEdit* crea_campo(int slot, int etiqueta, const QString& rotulo, int longitud);
    QTableWidget* crea_rejilla(const QString& nombre);
    void conecta();
    void refresca();
    void rellena_rejilla(QTableWidget* g, bool disponibles);
    bool Form_KeyDown(QObject* o, QKeyEvent* e);
    bool Form_KeyPress(QObject* o, QKeyEvent* e);
    void toolFichero_ButtonClick(const QString& clave);
    void tabFichero_Click(int pagina);
    void bdCampo_LostFocus(int slot);
    void btnBuscar_Click(int indice);
    void orden(const std::function<void()>& f);
    void cierra_si_aplazado();
    int slot_de(const QObject* o) const;

    void dispone_proveedor();
    const PerfilFacturacion& perfil() const;

    bool m_tickets = false;
    bool m_proveedor = false;
    bool m_todos = false;
    QString m_nombreDocumento;
    std::unique_ptr<FacturacionAlbaranes> m_logica;
    bool m_cargado = false;
    bool m_intentoCarga = false;
    bool m_refrescando = false;
    bool m_cerrando = false;
    bool m_cierreAplazado = false; // closed while a save ran: closes once it ends
    QGridLayout* m_opciones = nullptr; // the print choices until they are placed
};

} // namespace vq::editores
