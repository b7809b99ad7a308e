#pragma once
// The line details file: the record form over [Detalles], the short texts
// that waiters attach to ticket lines for the kitchen. Its logic, without
// windows.

#include "forms/ficharegistro.h"

namespace vq::maestros {

class LogicaDetalles : public FichaRegistro {
    Q_OBJECT
public:
    enum Caja { Codigo = 0, Detalle = 1 };
    explicit LogicaDetalles(QObject* parent = nullptr);
};

} // namespace vq::maestros
