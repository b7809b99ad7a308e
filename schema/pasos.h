#pragma once
// Registration of the upgrade steps, one function per group of steps; the
// driver's registra_todos_los_pasos() calls them all.

#include "schema/actualizaciones.h"

namespace vq::schema {

void registra_pasos_subsistema3();
void registra_paso_campos_base();
void registra_pasos_subsistema5();

} // namespace vq::schema
