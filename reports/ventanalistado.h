#pragma once
// VentanaListado: what the listing windows (frmListados, frmSeleccionVentas)
// share. The toolbar, the copies box with its arrows, the printer list and
// its properties button, the on-screen keyboard button, the list, the
// progress bar with "Cancelar"; the keys (F5 on screen, F8 on the printer,
// F9 the selected lines, Enter and Esc as Tab, Ctrl+S leaves); a run that
// Esc, "Cancelar" or a close stops; and the first show: the set-up, the size
// of the screen and the keys reaching the window before its controls.

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QWidget>

#include <optional>

class QAction;
class QBoxLayout;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolBar;
class QTreeWidget;

namespace vq::informes {

// The font dialog, starting from a control's font and text colour. Nothing
// when it is left, unless `conserva_al_salir`: then what it was filled with.
struct FuenteElegida {
    QFont fuente;
    QColor color;
};
std::optional<FuenteElegida> elige_fuente_control(const QWidget* desde, bool conserva_al_salir);
void aplica_fuente_control(QWidget* control, const FuenteElegida& f);

class VentanaListado : public QWidget {
    Q_OBJECT
public:
    bool FormularioCargado() const { return m_cargado; }

    QToolBar* toolListados = nullptr;
    QLineEdit* bdCampo0 = nullptr; // copies
    QWidget* UpDown1 = nullptr;
    QComboBox* comImpresora = nullptr;
    QPushButton* btnPropiedades = nullptr;
    QWidget* btnTeclado = nullptr;
    QTreeWidget* lvListados = nullptr;
    QProgressBar* pbListados = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    explicit VentanaListado(QWidget* parent);

    struct BotonListado {
        const char* rotulo;
        const char* clave;
        const char* ayuda;
        const char* icono;
    };
    // Makes toolListados.
    void crea_barra();
    // A button of the toolbar; its click goes to pulsa_boton(clave).
    QAction* agrega_boton(const QString& rotulo, const BotonListado& b);
    // The copies box (from 1 to `maximo`) with its arrows, in a row.
    QBoxLayout* crea_copias(int maximo, bool repite);
    // The printer list and its properties button, in a row.
    QBoxLayout* crea_impresora();
    void crea_teclado(const QString& ayuda);
    // The list in a fixed-width font, its columns sorted by a click.
    void crea_lista();
    // The progress bar and "Cancelar", hidden until a run takes long.
    void crea_progreso();
    // The installed printers, the current one chosen.
    void carga_impresoras();

    // A run starts: false when one is under way or no company is open.
    bool empieza_ejecucion();
    // The run ends: the progress hides, and a close asked meanwhile happens.
    void termina_ejecucion();
    // The progress of a run: the window answers (Esc, "Cancelar") every
    // tenth of a second. False when the run is to stop.
    bool avance(int porcentaje);

    // The window's keys, sent on to keyPressEvent from the controls' filter.
    bool es_tecla_ventana(const QKeyEvent* k) const;
    // The on-screen keyboard writes into the last box left; tab_sin_caja:
    // the Tab goes even without one.
    void abre_teclado(bool tab_sin_caja);

    virtual bool prepara() = 0;
    virtual void pulsa_boton(const QString& clave) = 0;
    virtual void ejecuta() = 0;
    virtual void imprime() = 0;
    virtual void imprime_seleccion() = 0;
    // Where the focus goes on the first show.
    virtual void enfoca_inicio() {}

    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    bool m_cargado = false;
    bool m_mostrado = false;
    bool m_cancelar = false;
    bool m_ejecutando = false;
    bool m_cerrar = false;
    QLineEdit* m_cuadroTeclado = nullptr;

private:
    QElapsedTimer m_reloj;
};

} // namespace vq::informes
