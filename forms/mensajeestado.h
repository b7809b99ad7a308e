#pragma once
// The hint line of the main window: the first panel of its status bar
// "PanelMensaje". Nothing happens without a main window or without that bar.

#include <QString>

namespace vq {

void escribe_mensaje_estado(const QString& texto);
void borra_mensaje_estado();

} // namespace vq
