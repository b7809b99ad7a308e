#pragma once
// frmCashGuard: the CashGuard window, where the connection is set up and
// tried by hand. It shows the fields of the machine's window state
// (devices/cashguard.h), which the ticket screen and the payment window use
// without showing it.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace vq::dispositivos {

class frmCashGuard : public QWidget {
    Q_OBJECT
public:
    explicit frmCashGuard(QWidget* parent = nullptr);
    ~frmCashGuard() override;

    QLineEdit* txtPort = nullptr;
    QLineEdit* txtWsid = nullptr;
    QLineEdit* txtCsid = nullptr;
    QLineEdit* TxtDeuda = nullptr;
    QLineEdit* txtNumFactura = nullptr;
    QLineEdit* txtDineroCajon = nullptr;
    QPushButton* cmdIniciarOcx = nullptr;
    QPushButton* cmdSalirOcx = nullptr;
    QPushButton* cmdPagar = nullptr;

    // Shows the fields of the machine's window state again.
    void muestra();

private:
    void recoge();
};

} // namespace vq::dispositivos
