#pragma once
// frmClienteTicketTacSS, "Cliente para Ticket": the ticket screen's touch
// customer search. Typing part of a name (or a loyalty number) lists the
// matching customers; choosing one loads its twelve fields for editing;
// "NUEVO" adds a customer from the search text; "&Aceptar" writes the fields
// back and leaves the customer's code in Resultado1 ("" on "Cancelar").

#include "pos/dialogos/clientetactil.h"
#include "pos/dialogos/dialogotactil.h"

#include <QVector>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTableWidget;

namespace zumbel {
class PNGButton;
}

namespace vq::pos {

class frmClienteTicketTacSS : public DialogoTactil {
    Q_OBJECT
    Q_PROPERTY(bool CreandoAlta MEMBER CreandoAlta)
    Q_PROPERTY(int idClientes MEMBER idClientes)
    Q_PROPERTY(QString Resultado1 READ Resultado1)
public:
    explicit frmClienteTicketTacSS(QWidget* parent = nullptr);

    bool CreandoAlta = false;
    int32_t idClientes = 0; // kept; the dialog always opens empty

    void iniciarGrid();
    void FuncionBuscar();
    void seleccionarCliente(double& codigo);
    void cmdNuevo_Click();
    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnTeclado_Click();

    void carga() { carga_formulario(); }
    bool buscado() const { return m_buscado; }
    int marcador() const { return m_marcador; }
    QLineEdit* TxtBuscar() const { return m_TxtBuscar; }
    QLineEdit* clientes(int i) const { return m_clientes.value(i); }
    QCheckBox* ChkAutoBusqueda() const { return m_ChkAutoBusqueda; }
    QLineEdit* txtCaracteres() const { return m_txtCaracteres; }
    QGroupBox* frameResultados() const { return m_frmBuscar; }
    QTableWidget* ubGrid1() const { return m_ubGrid1; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyDown(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void TxtBuscar_Change();
    bool TxtBuscar_KeyDown(QKeyEvent* e);
    void elige_fila(int fila);
    void limpia_clientes();
    // The customer a code or a search typed names, or nothing, told.
    std::optional<QString> cliente_tecleado();
    QStringList valores() const;

    ClienteTactil m_logica;
    bool m_buscado = false;
    bool m_busquedaFallida = false; // the last search could not read the customers
    int m_marcador = 0;
    QLineEdit* m_TxtBuscar = nullptr;
    QVector<QLineEdit*> m_clientes;
    QCheckBox* m_ChkAutoBusqueda = nullptr;
    QLineEdit* m_txtCaracteres = nullptr;
    QGroupBox* m_frmBuscar = nullptr;
    QTableWidget* m_ubGrid1 = nullptr;
    zumbel::PNGButton* m_btnTeclado = nullptr;
    zumbel::PNGButton* m_cmdNuevo = nullptr;
    zumbel::PNGButton* m_btnCancelar = nullptr;
    zumbel::PNGButton* m_btnAceptar = nullptr;
};

} // namespace vq::pos
