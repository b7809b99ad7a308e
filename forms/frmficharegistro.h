#pragma once
// The window of a record form: the toolbar toolFichero (keys, captions,
// tooltips and hints from the entity words), the list lvLista, the boxes
// bdCampo with their labels etiCampo, the keyboard button and the key map.
// Under the title and the toolbar the list and the boxes scroll when the
// screen is smaller than their layout; the window opens fitted to the main
// window's client area (centra_formulario).
// It holds no rule of its own: it mirrors the logic's state on its controls
// and hands the user's edits and commands to the logic.

#include "forms/ficharegistro.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QGridLayout;
class QKeyEvent;
class QLayout;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QToolBar;
class QTreeWidget;

namespace vq {

class frmFichaRegistro : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AltaRapida READ altaRapida WRITE setAltaRapida)
    Q_PROPERTY(int CreandoAlta READ creandoAlta WRITE setCreandoAlta)
    Q_PROPERTY(QString CodigoBusqueda READ codigoBusqueda WRITE setCodigoBusqueda)
public:
    // Takes the logic; build() makes the controls and carga() loads.
    explicit frmFichaRegistro(FichaRegistro* logica, QWidget* parent = nullptr);
    ~frmFichaRegistro() override;

    FichaRegistro& logica() const { return *m_logica; }

    QString altaRapida() const { return m_logica->AltaRapida; }
    void setAltaRapida(const QString& v) { m_logica->AltaRapida = v; }
    int creandoAlta() const { return m_logica->CreandoAlta; }
    void setCreandoAlta(int v) { m_logica->CreandoAlta = v; }
    QString codigoBusqueda() const { return m_logica->CodigoBusqueda; }
    void setCodigoBusqueda(const QString& v) { m_logica->CodigoBusqueda = v; }

    QToolBar* toolFichero = nullptr;
    QTreeWidget* lvLista = nullptr;
    std::vector<QLineEdit*> bdCampo;
    std::vector<QLabel*> etiCampo;
    QWidget* btnTeclado = nullptr;
    QAction* accion(const QString& clave) const;

protected:
    // Builds the controls, loads the logic and shows its state; a member
    // calls it once its own controls are built (from its constructor).
    void construye_y_carga();
    // The area of the general tab: members add their controls to it.
    QGridLayout* general() const { return m_general; }
    // Puts another widget (a tab control holding the general panel) in the
    // place of the general panel.
    void sustituye_general(QWidget* por);
    // The member's controls follow the logic's state (signals blocked).
    virtual void refresca_extras() {}
    // Form-specific leave checks of a box (dates, numbers).
    virtual void al_salir_campo(int) {}
    void refresca();
    // The function keys some forms take without a modifier: F9 saves, F10
    // cancels, F2 adds, F7 deletes, F3 searches, F8 closes, Page Up and Page
    // Down move. True when the key was one of them.
    bool tecla_funcion_ficha(const QKeyEvent* k);

    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void construye();
    bool tecla(QObject* o, QKeyEvent* e);
    int indice_campo(const QObject* o) const;
    void ejecuta(const QString& clave);

    std::unique_ptr<FichaRegistro> m_logica;
    QGridLayout* m_general = nullptr;
    QLayout* m_cuerpo = nullptr; // the list and the general panel, under the toolbar
    int m_versionLista = -1;
    // The work area's frame whose activation is the form's.
    QPointer<QMdiSubWindow> m_marco;
    bool m_refrescando = false;
    // The box the mouse went down in: a click is a press and a release in
    // the same box.
    int m_campoPulsado = -1;
};

} // namespace vq
