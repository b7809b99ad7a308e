#pragma once
// frmReservas: the window of the reservations file on the record-form window,
// without tabs: the fields, the waiter and table lists with their pickers,
// the keyboard button and the list share one window.

#include "forms/frmficharegistro.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace vq::maestros {

class LogicaReservas;

class frmReservas : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit frmReservas(QWidget* parent = nullptr);

    LogicaReservas& reservas() const;

    QPlainTextEdit* texObservaciones = nullptr; // bdCampo(6): several lines
    QComboBox* comCamarero = nullptr;
    QComboBox* comMesa = nullptr;
    QPushButton* btnCamarero = nullptr;
    QPushButton* btnMesa = nullptr;

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace vq::maestros
