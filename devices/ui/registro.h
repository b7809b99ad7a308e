#pragma once
// Registers the windows of the devices.

namespace vq::dispositivos {

void registra_modulo();

} // namespace vq::dispositivos
