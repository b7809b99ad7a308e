#pragma once
// frmOfertas: the window of the offers file, on the record-form window.

#include "forms/frmficharegistro.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace vq::maestros {

class LogicaOfertas;

class frmOfertas : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit frmOfertas(QWidget* parent = nullptr);

    LogicaOfertas& ofertas() const;

    QRadioButton* optImporte = nullptr;
    QRadioButton* optDto = nullptr;
    QRadioButton* optCantidades = nullptr;
    QCheckBox* chkValidez = nullptr;
    QCheckBox* chkDiaSemana = nullptr;
    QComboBox* comDiaSemana = nullptr;
    QLabel* etiEuro = nullptr;
    QLabel* picEuro = nullptr;
    QLabel* picPts = nullptr;

    // Beside the price in the other currency, the marker of that currency
    // (pon_marca_moneda).

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
};

} // namespace vq::maestros
