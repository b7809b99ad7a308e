#pragma once
// frmEmisionRecibos: the customer receipts sent to the bank for direct debit.
// It lists the receipts of one state due in a date range with their marks,
// keeps the creditor's data of the company, writes the bank file of the
// marked receipts ("&Procesar"), prints their listing and changes the
// account of one receipt (double click). The rules are those of Remesa.

#include "treasury/remesa.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QTabWidget;
class QTableWidget;

namespace vq::controls {
class BriskoButton;
}

namespace vq::tesoreria {

class frmEmisionRecibos : public QWidget {
    Q_OBJECT
public:
    // The clock is the machine's unless a test gives one.
    explicit frmEmisionRecibos(QWidget* parent = nullptr, Remesa::Reloj reloj = {});
    ~frmEmisionRecibos() override;

    Remesa& remesa() { return m_remesa; }

    QComboBox* cmbFormato = nullptr;
    QDateEdit* txtFechaInicio = nullptr;
    QDateEdit* txtFechaFin = nullptr;
    QDateEdit* txtFechaVencimiento = nullptr;
    QProgressBar* pbListados = nullptr;
    controls::BriskoButton* cmdMostrar = nullptr;
    controls::BriskoButton* cmdProcesar = nullptr;
    controls::BriskoButton* btnImprimir = nullptr;
    controls::BriskoButton* btnSalir = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QComboBox* comEstado = nullptr;
    QListWidget* lstResultados = nullptr;
    QLineEdit* txtNumeroMarcados = nullptr;
    QLineEdit* txtImporteMarcados = nullptr;
    QLineEdit* bdCampo = nullptr;
    controls::BriskoButton* cmdExaminar = nullptr;
    QTableWidget* gridListados = nullptr;
    QCheckBox* chkIdentificadorAcreedor = nullptr;
    QCheckBox* chk_RellenarBic = nullptr;
    QLineEdit* txtIdentificadorAcreedor = nullptr;
    QLineEdit* txtCodigoComercialAcreedor = nullptr;
    QLineEdit* txtNombreAcreedor = nullptr;
    QGroupBox* frmDatosBancarios = nullptr;
    QLineEdit* txtEntidad = nullptr;
    QLineEdit* txtSucursal = nullptr;
    QLineEdit* txtDC = nullptr;
    QLineEdit* txtCuenta = nullptr;
    QLineEdit* txtIban = nullptr;
    controls::BriskoButton* cmdCalculoIban = nullptr;

    // Fills the list with the receipts of the dates and state chosen.
    void cmdMostrar_Click();
    void cmdProcesar_Click();
    void btnImprimir_Click();
    void cmdExaminar_Click();
    void cmdCalculoIban_Click();
    void comEstado_Click();
    // The account change of the receipt of that list row (row 0: nothing).
    void lstResultados_DblClick(int fila);
    // Checks the control digits of the creditor account (leaving txtCuenta).
    void txtCuenta_LostFocus();

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void carga_ajustes();
    void recoge_acreedor();
    void chkIdentificadorAcreedor_Click();
    void txtIdentificadorAcreedor_Change();
    void txtCodigoComercialAcreedor_Change();
    void calcula_identificador();
    void muestra_totales();
    void pon_marcas();
    void lstResultados_ItemChanged(QListWidgetItem* item);
    void imprime_lista_recibos();

    Remesa m_remesa;
    bool FormularioCargado = false;
    bool m_centrado = false;
    bool m_rellenando = false;
};

} // namespace vq::tesoreria
