#pragma once
// Whether the machine is connected to the internet, as the system's network
// information reports it: an unknown state counts as no connection. Nothing
// is contacted.

namespace vq {

bool hay_conexion_internet_sistema();

} // namespace vq
