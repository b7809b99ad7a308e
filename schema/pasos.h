#pragma once
// Registration of the upgrade steps, one function per group of steps; the
// driver's registra_todos_los_pasos() calls them all.

#include "schema/actualizaciones.h"

namespace vq::schema {

void registra_pasos_subsistema3();
void registra_paso_campos_base();
void registra_pasos_subsistema5();
// A table or field name as Jet SQL writes it: "[name]".
inline QString corchetes(const QString& nombre) { return QLatin1Char('[') + nombre + QLatin1Char(']'); }

// This program's own steps, after the guard.
void registra_pasos_propios();

// Own step: the Nulls older files hold in Yes/No fields become False, and the
// tables are stored so that none can come back.
inline const QString kPasoSiNoSinNulos = QStringLiteral("SiNoSinNulos");
PasoActualizacion paso_si_no_sin_nulos();

} // namespace vq::schema
