#include "startup/estado.h"

namespace vq {

namespace {
EstadoGlobal& instancia()
{
    static EstadoGlobal e;
    return e;
}
} // namespace

EstadoGlobal& estado() { return instancia(); }

void reinicia_estado() { instancia() = EstadoGlobal {}; }

} // namespace vq
