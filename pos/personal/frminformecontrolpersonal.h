#pragma once
// FrmInformeControlPersonal, "Informe Horas": the clock events of a range of
// dates, of one waiter or all, of entries, exits or both, with the hours of
// each entry-exit pair and their total; printed or sent to Excel.

#include "pos/personal/informecontrolpersonal.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QTableWidget;

namespace vq::controls {
class BriskoButton;
}

namespace vq::pos {

class FrmInformeControlPersonal : public QDialog {
    Q_OBJECT
public:
    explicit FrmInformeControlPersonal(QWidget* parent = nullptr);

    void CargarConsulta();
    void colorearFila(int fila);
    void colorearFilaNegro(int fila);

    void cmdImprimir_Click();
    void cmdExcell_Click();
    void cmdSalir_Click();

    QDateEdit* txtFechaInicio() const { return m_txtFechaInicio; }
    QDateEdit* txtFechaFin() const { return m_txtFechaFin; }
    QComboBox* cmbCamareros() const { return m_cmbCamareros; }
    QComboBox* cmbEstado() const { return m_cmbEstado; }
    QTableWidget* msfInforme() const { return m_msfInforme; }
    controls::BriskoButton* cmdImprimir() const { return m_cmdImprimir; }

private:
    double m_factor = 1.0;
    bool m_cargando = true;
    QDateEdit* m_txtFechaInicio = nullptr;
    QDateEdit* m_txtFechaFin = nullptr;
    QComboBox* m_cmbCamareros = nullptr;
    QComboBox* m_cmbEstado = nullptr;
    QTableWidget* m_msfInforme = nullptr;
    controls::BriskoButton* m_cmdImprimir = nullptr;
};

} // namespace vq::pos
