#include "treasury/frmbic.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

namespace vq::tesoreria {

frmBic::frmBic(QWidget* parent)
    : frmFichaRegistro(new LogicaBic, parent)
{
    PanelFichero = new QStatusBar(this);
    PanelFichero->setObjectName(QStringLiteral("PanelFichero"));
    PanelFichero->setSizeGripEnabled(false);
    layout()->addWidget(PanelFichero);
    // The function keys of the buttons in their tooltips; the hints in the
    // window's own status bar.
    const std::pair<const char*, const char*> ayudas[] = {
        { "guardar", "Guardar (F9, Ctrl+G)" },
        { "cancelar", "Cancelar (F10, Ctrl+C)" },
        { "añadir", "Añadir (F2, Ctrl+D)" },
        { "eliminar", "Eliminar (F7, Ctrl+M)" },
        { "anterior", "Anterior (Re Pag, Ctrl+flecha izq.)" },
        { "siguiente", "Siguiente (Av Pag, Ctrl+flecha der.)" },
        { "buscar", "Buscar (F3, Ctrl+B)" },
        { "salir", "Salir (F8, Ctrl+S)" },
    };
    for (const auto& [clave, ayuda] : ayudas)
        if (QAction* a = accion(QString::fromUtf8(clave)))
            a->setToolTip(QString::fromUtf8(ayuda));
    for (QAction* a : toolFichero->actions()) {
        if (a->isSeparator())
            continue;
        disconnect(a, &QAction::hovered, this, nullptr);
        const QString pista = logica().hint(a->objectName());
        connect(a, &QAction::hovered, this, [this, pista] { PanelFichero->showMessage(pista); });
    }
    for (int i : { int(LogicaBic::NRBE), int(LogicaBic::Bic) }) {
        QFont f = bdCampo[size_t(i)]->font();
        f.setBold(true);
        bdCampo[size_t(i)]->setFont(f);
    }
    construye_y_carga();
}

void frmBic::limpia_panel_fichero() { PanelFichero->clearMessage(); }

bool frmBic::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && tecla_funcion_ficha(static_cast<QKeyEvent*>(e)))
        return true;
    if (e->type() == QEvent::MouseMove) {
        if (o == this || qobject_cast<QLineEdit*>(o) || qobject_cast<QLabel*>(o))
            limpia_panel_fichero();
    } else if (e->type() == QEvent::Leave && o == toolFichero) {
        limpia_panel_fichero();
    }
    return frmFichaRegistro::eventFilter(o, e);
}

} // namespace vq::tesoreria
