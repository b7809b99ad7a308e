#pragma once
// The dialog that replaces the bank account of one customer receipt. Its
// opener sets Recibo and fills the four boxes with the receipt's account.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vq::tesoreria {

class frmCambioCuenta : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Recibo MEMBER Recibo)
public:
    explicit frmCambioCuenta(QWidget* parent = nullptr);

    int Recibo = 0;
    QLineEdit* txtEntidadFila = nullptr;
    QLineEdit* txtSucursalFila = nullptr;
    QLineEdit* txtDCFila = nullptr;
    QLineEdit* txtCuentaFila = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnCancelar = nullptr;

    void btnAceptar_Click();
    void btnCancelar_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace vq::tesoreria
