#pragma once
// OrganizarMenuTpv, "Organizar Menu TPV": the editor of the ticket screen's
// command bar. The eighteen command buttons wait in their parking places on
// the right and are dragged into the 9 x 2 grid on the left; "Ocultar Boton"
// hides the selected one on this terminal; "Guardar Posiciones." stores the
// grid, "Restablecer Posicion" parks the buttons again and "Restablecer
// Botones" goes back to the default bar. One instance, not modal.

#include "pos/pantalla/menutpv.h"

#include <QMap>
#include <QPushButton>
#include <QWidget>

class QCheckBox;
class QFrame;

namespace vq::pos {

class OrganizarMenuTpv;

// A command button that can be dragged over the grid.
class BotonComandoTpv : public QPushButton {
    Q_OBJECT
public:
    BotonComandoTpv(int numero, OrganizarMenuTpv* editor, QWidget* padre);
    int numero() const { return m_numero; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    int m_numero;
    OrganizarMenuTpv* m_editor;
    bool m_arrastrando = false;
};

class OrganizarMenuTpv : public QWidget {
    Q_OBJECT
public:
    explicit OrganizarMenuTpv(QWidget* parent = nullptr);

    // Loads the stored arrangement and flags; every cell empty.
    void InicializarTodo();
    // Moves every row of [Comandos TPV] out of the grid, in a transaction of
    // its own when the caller has none.
    void prepararComandosTpv();

    // Handlers, public so that tests drive them as the user would.
    void Command1_MouseDown(int n);
    void Command1_GotFocus(int n);
    void Command1_Arrastre(const QPoint& global); // the pointer moves while a button is dragged
    void Cuadro_DragOver(int celda);
    void chkVisible_Click();
    void Command2_Click();
    void cmdPosicion_Click();
    void CmdRestablecer_Click();

    const OrganizadorMenuTpv& organizador() const { return m_org; }
    QPushButton* Command1(int n) const { return m_Command1.value(n); }
    QFrame* Cuadro(int n) const { return m_Cuadro.value(n); }
    QCheckBox* chkVisible() const { return m_chkVisible; }
    QPushButton* Command2() const { return m_Command2; }
    QPushButton* cmdPosicion() const { return m_cmdPosicion; }
    QPushButton* CmdRestablecer() const { return m_CmdRestablecer; }
    // The parking place of button n, in pixels.
    static QRect aparcamiento(int n);
    static QRect rect_celda(int n);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void muestra_botones();

    OrganizadorMenuTpv m_org;
    QMap<int, QPushButton*> m_Command1;
    QMap<int, QFrame*> m_Cuadro;
    QCheckBox* m_chkVisible = nullptr;
    QPushButton* m_Command2 = nullptr;
    QPushButton* m_cmdPosicion = nullptr;
    QPushButton* m_CmdRestablecer = nullptr;
    bool m_mostrado = false;
};

} // namespace vq::pos
