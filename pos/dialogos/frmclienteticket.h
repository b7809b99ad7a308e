#pragma once
// frmClienteTicket, "Cliente para Ticket": the payment window's customer
// picker. Every customer in a list by code and name, the search window, and
// the quick add through the customers file. Resultado1 holds the chosen
// customer's code, or "" when none was chosen.

#include "pos/dialogos/dialogotactil.h"

#include <cstdint>

class QComboBox;

namespace vq::controls {
class BriskoButton;
}

namespace vq::pos {

class frmClienteTicket : public DialogoTactil {
    Q_OBJECT
    Q_PROPERTY(bool CreandoAlta MEMBER CreandoAlta)
    Q_PROPERTY(int idClientes MEMBER idClientes)
    Q_PROPERTY(QString Resultado1 READ Resultado1)
public:
    explicit frmClienteTicket(QWidget* parent = nullptr);

    bool CreandoAlta = false;
    int32_t idClientes = 0;

    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnBuscar_Click();
    void btnFicheroClientes_Click();
    // A customer chosen in the list: its warning, when it has one.
    void comCliente_Click();

    void carga() { carga_formulario(); }
    QComboBox* comCliente() const { return m_comCliente; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyDown(QKeyEvent* e) override;

private:
    void selecciona(int indice);

    QComboBox* m_comCliente = nullptr;
    controls::BriskoButton* m_btnAceptar = nullptr;
    controls::BriskoButton* m_btnCancelar = nullptr;
    controls::BriskoButton* m_btnFicheroClientes = nullptr;
    controls::BriskoButton* m_btnBuscar = nullptr;
};

} // namespace vq::pos
