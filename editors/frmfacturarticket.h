#pragma once
// The windows that invoice one ticket: "frmFacturarTicket2" (the touch
// screen's invoice button and the sales menu) and "frmFacturarTicket" (the
// back-office twin, which stays open for the next ticket). The ticket number
// with its summary, the customer, the till of the receipt and the print
// choices; Accept runs the logic of facturacionticket.h.

#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QTimer;

namespace vq::editores {

class FacturacionTicket;
struct OpcionesFacturaTicket;

class frmFacturarTicket : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int CajaActual READ cajaActual WRITE setCajaActual)
    // The code box whose missing code the user chose to add (5, the
    // customer): the next activation puts the focus back there.
    Q_PROPERTY(int CreandoAlta READ creandoAlta WRITE setCreandoAlta)
public:
    explicit frmFacturarTicket(const OpcionesFacturaTicket& opciones, QWidget* parent = nullptr);
    ~frmFacturarTicket() override;

    int cajaActual() const;
    void setCajaActual(int caja);
    int creandoAlta() const { return m_creandoAlta; }
    void setCreandoAlta(int campo) { m_creandoAlta = campo; }
    FacturacionTicket* logica() const { return m_logica.get(); }

    QLineEdit* bdCampo1 = nullptr; // ticket number
    QLineEdit* bdCampo5 = nullptr; // customer code
    QLabel* etiNombre1 = nullptr;
    QLabel* etiNombre5 = nullptr;
    QComboBox* cmbCaja = nullptr;
    QLabel* etiCaja = nullptr; // "Caja:"
    QWidget* btnAceptar = nullptr;
    QWidget* btnFicheroClientes = nullptr;
    QComboBox* comOpcionesImpresion = nullptr;
    QComboBox* comFormatoImpresion = nullptr;
    QTimer* timerBuscar1 = nullptr; // the hints of the ticket number and the customer
    QTimer* timerBuscar5 = nullptr;

    void btnAceptar_Click();
    void btnFicheroClientes_Click();

protected:
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carga();
    void sale_ticket();
    void sale_cliente();
    void busca(int campo);
    void teclado();
    void limpia_campos_ticket();
    void selecciona_caja(const QString& codigo);

    std::unique_ptr<FacturacionTicket> m_logica;
    bool m_cargado = false;
    bool m_buscandoTicket = false; // the ticket search is open: the focus comes back to the number
    int m_creandoAlta = 0;
    int m_campoActual = 1;
};

} // namespace vq::editores
