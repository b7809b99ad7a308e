#include "pos/registro.h"

#include "forms/formularios.h"
#include "pos/frmpreguntacontrasena.h"

namespace vq::pos {

void registra_modulo()
{
    registra_pregunta([](const QString& pregunta, const QString& titulo, const QString& defecto) {
        return pide_respuesta(pregunta, titulo, defecto);
    });
}

} // namespace vq::pos
