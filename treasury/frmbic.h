#pragma once
// The window of the table of banks: the record form with its own status bar
// (PanelFichero) for the toolbar hints and the function keys of its buttons.

#include "forms/frmficharegistro.h"
#include "treasury/bic.h"

class QStatusBar;

namespace vq::tesoreria {

class frmBic : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit frmBic(QWidget* parent = nullptr);

    QStatusBar* PanelFichero = nullptr;
    void limpia_panel_fichero();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace vq::tesoreria
