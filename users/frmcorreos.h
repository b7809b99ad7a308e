#pragma once
// frmCorreos: "Envío de E-mails", one message through the mail account of the
// logged-in user (read from [Usuarios] of USUARIOS.MDB). The recipient and
// the attachment come from DestinatarioCorreo and AdjuntoCorreo as the
// caller left them. The account password is decrypted in memory only and
// shown masked; it reaches nothing but the sending object.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace vq::controls {
class BriskoButton;
}

namespace vq::usuarios {

class EnvioCorreo;

class frmCorreos : public QDialog {
    Q_OBJECT
public:
    explicit frmCorreos(QWidget* parent = nullptr);
    ~frmCorreos() override;

    QLineEdit* txtServer = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QComboBox* ddlAuthenticationType = nullptr;
    QCheckBox* chkSSL = nullptr;
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtTo = nullptr;
    QLineEdit* txtCC = nullptr;
    QLineEdit* txtBCC = nullptr;
    QLineEdit* txtAttach = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtMsg = nullptr;
    QPlainTextEdit* txtStatus = nullptr;
    controls::BriskoButton* cmdSend = nullptr;
    controls::BriskoButton* cmdExit = nullptr;
    controls::BriskoButton* btnTeclado = nullptr;
    class QPushButton* cmdBrowse = nullptr;

    // The account's port ("PUERTO"; 25 when it has none) and the seconds the
    // send may wait; tests shorten them.
    int32_t Puerto = 25;
    long SegundosCorreo = 20;
    // The touch keyboard: the text accepted, or nullopt. Tests replace it.
    std::function<std::optional<QString>(const QString& inicial)> Teclado;

    void cmdSend_Click();
    void cmdExit_Click();
    void cmdBrowse_Click();
    void btnTeclado_Click();
    // A click in one of the four boxes makes it the active one.
    void activa_caja(const QString& nombre);
    QString cajaActiva() const { return m_activa; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Load();
    void anota_estado(const QString& linea);

    QString m_activa;
    QString m_textoActiva;
    std::unique_ptr<EnvioCorreo> oSMTP;
};

} // namespace vq::usuarios
