#pragma once
// frmIntroducirImporte: the opening amount of a shift. One window serves the
// whole run (importe_inicial_compartido, or the registry by name, which hands
// out that same window: callers must not delete it). Show it modal, then read
// Resultado (the amount of the last Accept) and Aceptado (whether this
// showing ended with Accept rather than the close box).

#include "platform/currency.h"

#include <QDialog>

class QLineEdit;

namespace vq::controls {
class BriskoButton;
}

namespace vq::caja {

class frmIntroducirImporte : public QDialog {
    Q_OBJECT
public:
    explicit frmIntroducirImporte(QWidget* parent = nullptr);

    Currency Resultado() const { return m_resultado; }
    bool Aceptado() const { return m_aceptado; }

    QLineEdit* bdCampo = nullptr;
    controls::BriskoButton* btnAceptar = nullptr;
    controls::BriskoButton* btnTeclado = nullptr;

    void btnAceptar_Click();
    void btnTeclado_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();

    Currency m_resultado;
    bool m_cargado = false;
    bool m_aceptado = false;
    // The box shows the stored amount, not yet typed over: the first key
    // typed replaces it.
    bool m_mostrado = false;
};

// The one window of the run, created on first use.
frmIntroducirImporte& importe_inicial_compartido();

} // namespace vq::caja
