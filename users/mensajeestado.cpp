/*
 * Shows a text in the main window's status bar: in the first label found inside PanelMensaje, or
 * as the bar's own message if it has none. Without a main window or bar the text is dropped.
 */
#include "users/mensajeestado.h"

#include "core/estado.h"

#include <QLabel>
#include <QStatusBar>

namespace vq::usuarios {

void escribe_mensaje_estado(const QString& texto)
{
    QObject* principal = estado().FormularioPrincipal;
    if (!principal)
        return;
    auto* barra = principal->findChild<QStatusBar*>(QStringLiteral("PanelMensaje"));
    if (!barra)
        return;
    if (auto* panel = barra->findChild<QLabel*>())
        panel->setText(texto);
    else
        barra->showMessage(texto);
}

} // namespace vq::usuarios
