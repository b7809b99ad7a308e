#pragma once
// The schema upgrade as the company opening sees it: the program registers
// the driver at start (it lives in a library that builds on this one), and
// the opening of a company calls it as its last action.

#include <QStringList>
#include <functional>

namespace vq {

// Sets the driver (an empty function removes it).
void registra_actualizador(std::function<QStringList()> actualizador);
// Runs the driver on the open company (estado().FicheroEmpresa); without a
// driver set it does nothing. Returns the names of the steps applied.
QStringList ejecuta_actualizador();

} // namespace vq
