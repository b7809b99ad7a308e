#pragma once
// frmCantidadPrecio: the numeric keypad. The caller sets modelo (and
// RefArticulo, and the display when it edits a field), shows it modal and,
// when Eleccion() is true, reads Resultado1(), formatted for the mode.

#include "pos/dialogos/dialogotactil.h"
#include "pos/dialogos/tecladonumerico.h"

#include <QList>
#include <optional>

class QLabel;
class QPushButton;

namespace vq::controls {
class BriskoButton;
}

namespace vq::pos {

class frmCantidadPrecio : public DialogoTactil {
    Q_OBJECT
public:
    explicit frmCantidadPrecio(QWidget* parent = nullptr);

    QString modelo;
    QString RefArticulo;

    // The display etiNumero. Setting it loads the window first, so the mode
    // known at that moment decides the caption and the placement; the figure
    // set is shown until the first key replaces it.
    QString etiNumero() const;
    void setEtiNumero(const QString& texto);

    // The keys, for the tests and the pictures.
    QPushButton* btnNumero(int indice) const { return m_btnNumero.value(indice); }
    QPushButton* btnBorrar() const { return m_btnBorrar; }
    QPushButton* btnLimpiar() const { return m_btnLimpiar; }
    controls::BriskoButton* btnCancelar() const { return m_btnCancelar; }
    controls::BriskoButton* btnAceptar() const { return m_btnAceptar; }
    QLabel* display() const { return m_etiNumero; }

    void btnNumero_Click(int indice);
    void btnBorrar_Click();
    void btnLimpiar_Click();
    void btnAceptar_Click();
    void btnCancelar_Click();

protected:
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* e) override;

private:
    void muestra();

    TecladoNumerico m_teclado;
    QLabel* m_etiNumero = nullptr;
    QList<QPushButton*> m_btnNumero;
    QPushButton* m_btnBorrar = nullptr;
    QPushButton* m_btnLimpiar = nullptr;
    controls::BriskoButton* m_btnCancelar = nullptr;
    controls::BriskoButton* m_btnAceptar = nullptr;
};

// Opens the keypad modal in a mode; display: the text of the field being
// edited (nothing: "0", or RefArticulo in modes "20" to "23"). The accepted
// number formatted for the mode, or nothing when cancelled.
std::optional<QString> pide_numero(const QString& modelo, const QString& refArticulo = {},
    const std::optional<QString>& display = std::nullopt, QWidget* parent = nullptr);

} // namespace vq::pos
