#pragma once
// frmTeclado: the on-screen keyboard. The caller sets modelo ("1" masked,
// "2" starting from TextoInicial), VerDetalles for the details button, shows
// it modal and, when Eleccion() is true, reads Resultado1() (the real
// characters, also when masked).

#include "pos/dialogos/dialogotactil.h"
#include "pos/dialogos/tecladotexto.h"

#include <QList>
#include <optional>

class QLabel;
class QPushButton;
class QToolBar;
class QAction;

namespace vq::pos {

class frmTeclado : public DialogoTactil {
    Q_OBJECT
public:
    explicit frmTeclado(QWidget* parent = nullptr);

    QString modelo;
    QString TextoInicial;
    bool VerDetalles = false;

    QString etiNumero() const { return m_teclado.texto(); }
    // The masked label: one "*" per character.
    QString etiContraseña() const;
    QLabel* display() const { return m_etiNumero; }
    QLabel* etiquetaContraseña() const { return m_etiContraseña; }
    bool mayusculas() const { return m_teclado.mayusculas(); }

    QPushButton* btnNumero(int indice) const { return m_btnNumero.value(indice); }
    QPushButton* btnLimpiar() const { return m_btnLimpiar; }
    QPushButton* btnBorrar() const { return m_btnBorrar; }
    QPushButton* btnCancelar() const { return m_btnCancelar; }
    QPushButton* btnAceptar() const { return m_btnAceptar; }
    QPushButton* btnDetalles() const { return m_btnDetalles; }
    QAction* mayus() const { return m_mayus; }

    void btnNumero_Click(int indice);
    void btnBorrar_Click();
    void btnLimpiar_Click();
    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnDetalles_Click();

protected:
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* e) override;

private:
    void etiNumero_Change();

    TecladoTexto m_teclado;
    QLabel* m_etiNumero = nullptr;
    QLabel* m_etiContraseña = nullptr;
    QList<QPushButton*> m_btnNumero;
    QPushButton* m_btnLimpiar = nullptr;
    QPushButton* m_btnBorrar = nullptr;
    QToolBar* m_toolMayus = nullptr;
    QAction* m_mayus = nullptr;
    QPushButton* m_btnCancelar = nullptr;
    QPushButton* m_btnAceptar = nullptr;
    QPushButton* m_btnDetalles = nullptr;
};

// Opens the keyboard modal; the typed text, or nothing when cancelled.
std::optional<QString> pide_texto(
    const QString& modelo, const QString& textoInicial = {}, bool verDetalles = false, QWidget* parent = nullptr);

} // namespace vq::pos
