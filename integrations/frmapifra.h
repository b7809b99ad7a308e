#pragma once
// Apifra: the franchise console. The service's base address and the two
// tokens (masked), "Conectar" (save, company check), "Subir Articulos" (menu
// upload) and, on the wide window, the last request and its reply.

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vq::integraciones {

class frmApifra : public QWidget {
    Q_OBJECT
public:
    // Anchos de la ventana, en twips.
    static constexpr int kAnchoEstrecho = 7035;
    static constexpr int kAnchoAncho = 12705;

    explicit frmApifra(QWidget* padre = nullptr);
    ~frmApifra() override;

    void cmdInicio_Click();
    void cmdArticulos_Click();
    void lblProvincia_Click();

    int anchoTwips() const { return m_ancho; }

    QLineEdit* txtUrl = nullptr;
    QLineEdit* txtTokenFranquicia = nullptr;
    QLineEdit* txtTokenTienda = nullptr;
    QPushButton* cmdInicio = nullptr;
    QLabel* lblTienda = nullptr;
    QLabel* lblProvincia = nullptr;
    QGroupBox* frmTickets = nullptr;
    QPushButton* cmdArticulos = nullptr;
    QLineEdit* txtEndPoint = nullptr;
    QPlainTextEdit* txtJson = nullptr;
    QPlainTextEdit* TxtRespuesta = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void pon_ancho(int twips);
    int m_ancho = kAnchoEstrecho;
};

// Registers "Apifra" with the windows by name.
void registra_franquicia();

} // namespace vq::integraciones
