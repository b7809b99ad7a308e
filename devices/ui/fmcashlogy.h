#pragma once
// fmCashLogy: the console of the Cashlogy connection, for manual use (the
// system never shows it). It shows the connection's fields and log
// (devices/cashlogy.h) and runs its buttons.

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vq::dispositivos {

class fmCashLogy : public QWidget {
    Q_OBJECT
public:
    explicit fmCashLogy(QWidget* parent = nullptr);

    QLineEdit* txtIP = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* TxtRespuesta = nullptr;
    QLineEdit* txtSend = nullptr;
    QPlainTextEdit* txtLog = nullptr;

    void muestra();
};

} // namespace vq::dispositivos
