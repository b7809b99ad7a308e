#pragma once
// frmSalones: the window of the dining-rooms file on the record-form window
// with the figure tabs: general data (notes and the two colour swatches), the
// room's tables ("&Mesas"), statistics and monthly totals.

#include "masterfiles/fichamaestra.h"
#include "masterfiles/frmfichacifrasmaestra.h"

class QLabel;
class QTreeWidget;
class QToolBar;

namespace vq::maestros {

class LogicaSalones;

class frmSalones : public frmFichaCifrasMaestra {
    Q_OBJECT
public:
    explicit frmSalones(QWidget* parent = nullptr);

    LogicaSalones& salones() const;

    QLabel* etiColorFondo = nullptr;
    QLabel* etiColorTexto = nullptr;
    QWidget* btnColorFondo = nullptr;
    QWidget* btnColorTexto = nullptr;
    QToolBar* toolMesas = nullptr;
    QTreeWidget* lvMesas = nullptr;

    // The tables tab's commands.
    void carga_mesas_salon();
    void abre_ficha_mesa();
    void imprime_mesas_salon(bool solo_seleccionadas);

protected:
    void refresca_extras() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye_general();
    void construye_mesas();

    int m_versionMesas = -1;
};

} // namespace vq::maestros
