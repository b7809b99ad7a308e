#include "forms/mensajeestado.h"

#include "core/estado.h"

#include <QLabel>
#include <QStatusBar>

namespace vq {

namespace {
    QStatusBar* barra_mensajes()
    {
        QObject* principal = estado().FormularioPrincipal;
        return principal ? principal->findChild<QStatusBar*>(QStringLiteral("PanelMensaje")) : nullptr;
    }
} // namespace

void escribe_mensaje_estado(const QString& texto)
{
    QStatusBar* barra = barra_mensajes();
    if (!barra)
        return;
    if (auto* panel = barra->findChild<QLabel*>())
        panel->setText(texto);
    else
        barra->showMessage(texto);
}

void borra_mensaje_estado()
{
    QStatusBar* barra = barra_mensajes();
    if (!barra)
        return;
    if (auto* panel = barra->findChild<QLabel*>())
        panel->clear();
    barra->clearMessage();
}

} // namespace vq
