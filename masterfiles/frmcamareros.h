#pragma once
// frmCamareros: the window of the waiters file on the record-form window with
// the figure tabs, plus the "&Permisos" tab, the picture, the IBAN, notes and
// template buttons, the hide box and the bracelet reader.

#include "devices/puertoserie.h"
#include "masterfiles/fichamaestra.h"
#include "masterfiles/frmfichacifrasmaestra.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace vq::maestros {

class LogicaCamareros;

class frmCamareros : public frmFichaCifrasMaestra {
    Q_OBJECT
public:
    // Without a port the reader uses the real serial port.
    explicit frmCamareros(QWidget* parent = nullptr, std::unique_ptr<PuertoSerie> puerto = nullptr);

    LogicaCamareros& camareros() const;

    std::array<QCheckBox*, 12> chkPermisos {}; // in the order of LogicaCamareros::permisos()
    QCheckBox* chkNoMostrar = nullptr;
    QWidget* cmdAsignar = nullptr;
    QWidget* cmdCalculoIban = nullptr;
    QWidget* btnAnotaciones = nullptr;
    QLabel* ImagenCamarero = nullptr;
    QLabel* etiEuro16 = nullptr; // etiEuro(16)
    QPushButton *btnAbrir = nullptr, *btnEditar = nullptr, *btnBorrar = nullptr;
    QTimer* timerLector = nullptr; // polls the reader's port (MSComm1)

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void construye_general();
    void construye_permisos();
};

} // namespace vq::maestros
