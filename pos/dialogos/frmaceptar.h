#pragma once
// frmAceptar: one message under a title with a large accept button, sized for
// touch screens. It returns nothing.

#include "pos/dialogos/dialogotactil.h"

class QLabel;

namespace vq::controls {
class BriskoButton;
}

namespace vq::pos {

class frmAceptar : public DialogoTactil {
    Q_OBJECT
public:
    explicit frmAceptar(QWidget* parent = nullptr);

    QString Mensaje;
    QString titulo;

    void limpia_todo();
    QLabel* etiMensaje() const { return m_etiMensaje; }
    controls::BriskoButton* btnAceptar() const { return m_btnAceptar; }

    void btnAceptar_Click() { cierra_dialogo(); }

protected:
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* e) override;

private:
    void muestra_mensaje_aceptar();

    QLabel* m_Image1 = nullptr;
    QLabel* m_etiMensaje = nullptr;
    controls::BriskoButton* m_btnAceptar = nullptr;
};

// Shows a message modal until the user accepts it.
void muestra_aceptar(const QString& mensaje, const QString& titulo, QWidget* parent = nullptr);

// Enter moves the focus to the next control, Esc to the previous one (true);
// other keys are left alone (false). A flat button with the focus takes Enter
// itself, as its press.
bool tecla_intro_tabulador(QWidget* ventana, QKeyEvent* e);

} // namespace vq::pos
