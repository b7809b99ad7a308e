#pragma once
// frmHistoricos: the stored closings of a till between two days, printed or
// exported; choosing one hands its number to the closing window through
// CierreConsultado. The caller sets Caja (the till number) before showing it.

#include <QDialog>
#include <QVector>
#include <array>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTreeWidget;

namespace vq::controls {
class BriskoButton;
}

namespace vq::caja {

class frmHistoricos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Caja READ caja WRITE setCaja)
public:
    explicit frmHistoricos(QWidget* parent = nullptr);

    QString caja() const { return m_caja; }
    void setCaja(const QString& caja);

    std::array<QRadioButton*, 2> optCajas {};
    QLineEdit* txtCaja = nullptr;
    QDateEdit* txtFechaInicio = nullptr;
    QDateEdit* txtFechaFin = nullptr;
    QComboBox* comImpresora = nullptr;
    QTreeWidget* lvListados = nullptr;
    QTableWidget* gridListados = nullptr;
    controls::BriskoButton* cmdMostrar = nullptr;
    controls::BriskoButton* btnImprimir = nullptr;
    controls::BriskoButton* cmdExcell = nullptr;
    controls::BriskoButton* cmdVerHistorico = nullptr;
    controls::BriskoButton* btnSalir = nullptr;

    void iniciar_lst();
    void cmdMostrar_Click();
    void lvListados_DblClick();
    void cmdVerHistorico_Click() { lvListados_DblClick(); }
    void btnImprimir_Click();
    void cmdExcell_Click();
    void comImpresora_Click();
    void btnSalir_Click() { close(); }

private:
    void llena_rejilla();

    QString m_caja;
};

} // namespace vq::caja
