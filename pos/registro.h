#pragma once
// What the point of sale installs at start: its windows, and the touch
// question dialog that answers the questions of the shared helpers.

namespace vq::pos {

void registra_modulo();

} // namespace vq::pos
