#pragma once
// frmFormasPago: the window of the payment methods file on the record-form
// window: code, count, "Mostrar en TPV" and name above the tab strip; the
// twelve instalments on its first tab, the customers and suppliers using the
// method on the other two.

#include "forms/frmficharegistro.h"

class QCheckBox;
class QLabel;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace vq::maestros {

class LogicaFormasPago;

class frmFormasPago : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit frmFormasPago(QWidget* parent = nullptr);

    LogicaFormasPago& formas() const;

    QCheckBox* ChkMostrar = nullptr;
    QTabWidget* tabFichero = nullptr;
    std::vector<QLabel*> Label23; // the "%" beside each percentage
    QToolBar* toolClientes = nullptr;
    QToolBar* toolProveedores = nullptr;
    QTreeWidget* lvClientes = nullptr;
    QTreeWidget* lvProveedores = nullptr;

    // The usage tabs' commands (clientes: the customers tab).
    void carga_usos(bool clientes);
    void abre_uso(bool clientes);
    void imprime_usos(bool clientes, bool solo_seleccionadas);

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* construye_usos(bool clientes);

    int m_versionUsos = -1;
};

} // namespace vq::maestros
