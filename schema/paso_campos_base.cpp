// The base-table upgrade step ("comprueba_campos").
#include "schema/campos_base.h"
#include "schema/pasos.h"

namespace vq::schema {

void registra_paso_campos_base() { registra_paso(paso_campos_base()); }

} // namespace vq::schema
