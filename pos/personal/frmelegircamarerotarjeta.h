#pragma once
// frmElegirCamareroTarjeta, "Selección de Camarero": asks for the staff card
// and polls the card reader every 100 ms; the first card of a waiter of the
// company closes it with his code in Resultado and Eleccion true.

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace vq::pos {

class frmElegirCamareroTarjeta : public QDialog {
    Q_OBJECT
public:
    explicit frmElegirCamareroTarjeta(QWidget* parent = nullptr);
    ~frmElegirCamareroTarjeta() override;

    const QString& Resultado() const { return m_Resultado; }
    bool Eleccion() const { return m_Eleccion; }

    // Shows the text in lblMensaje until the second tick of MostrarMensaje.
    void Mensaje(const QString& texto);

    // Handlers, public so that tests drive them.
    void Tmcontrol_Timer();
    void MostrarMensaje_Timer();
    void Command1_Click();

    QLabel* LblLector() const { return m_LblLector; }
    QLabel* lblMensaje() const { return m_lblMensaje; }
    QPushButton* Command1() const { return m_Command1; }
    const QTimer& Tmcontrol() const { return m_Tmcontrol; }
    const QTimer& MostrarMensaje() const { return m_MostrarMensaje; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    QString m_Resultado;
    bool m_Eleccion = false;
    bool m_MensajeVisto = false;
    bool m_desconectado = false;
    QLabel* m_LblLector = nullptr;
    QLabel* m_lblMensaje = nullptr;
    QPushButton* m_Command1 = nullptr;
    QTimer m_Tmcontrol;
    QTimer m_MostrarMensaje;
};

} // namespace vq::pos
