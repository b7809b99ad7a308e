#pragma once
// What the company-file folder installs at start: its upgrade steps, and the
// upgrade driver that opening a company calls.

namespace vq::schema {

void registra_modulo();

} // namespace vq::schema
