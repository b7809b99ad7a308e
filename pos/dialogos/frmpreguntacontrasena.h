#pragma once
// frmPreguntaContraseña: one question and a masked answer box, for passwords.
// The answer goes back to the caller, which checks it against the hash it
// keeps; the dialog never shows, logs or stores it.

#include "pos/dialogos/dialogotactil.h"

class QLabel;
class QLineEdit;

namespace vq::controls {
class BriskoButton;
}

namespace vq::pos {

// No Q_OBJECT: moc does not read the letter ñ in a class name, and the
// prompt declares no signals of its own.
class frmPreguntaContraseña : public DialogoTactil {
public:
    explicit frmPreguntaContraseña(QWidget* parent = nullptr);
    ~frmPreguntaContraseña() override;

    QString pregunta;
    QString titulo;
    QString defecto;

    void limpia_todo();
    QLabel* etiPregunta() const { return m_etiPregunta; }
    QLineEdit* texRespuesta() const { return m_texRespuesta; }
    controls::BriskoButton* btnAceptar() const { return m_btnAceptar; }
    controls::BriskoButton* btnCancelar() const { return m_btnCancelar; }
    controls::BriskoButton* btnTeclado() const { return m_btnTeclado; }

    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnTeclado_Click();

protected:
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void muestra_pregunta();

    QLabel* m_etiPregunta = nullptr;
    QLineEdit* m_texRespuesta = nullptr;
    controls::BriskoButton* m_btnAceptar = nullptr;
    controls::BriskoButton* m_btnCancelar = nullptr;
    controls::BriskoButton* m_btnTeclado = nullptr;
};

// Asks a question; the typed answer, or the empty text when cancelled (an
// empty answer and a cancel are alike to the caller).
QString pide_respuesta(
    const QString& pregunta, const QString& titulo, const QString& defecto = {}, QWidget* parent = nullptr);

} // namespace vq::pos
