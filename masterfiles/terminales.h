#pragma once
// The terminals file: the record form over [Terminales] (number and
// description of each station working on the company file). This is its
// logic, without windows.

#include "forms/ficharegistro.h"

namespace vq::maestros {

class LogicaTerminales : public FichaRegistro {
    Q_OBJECT
public:
    enum Caja { Codigo = 0, Descripcion = 1 };
    explicit LogicaTerminales(QObject* parent = nullptr);

    // Leaving the code box: an existing number shows that terminal; a code
    // "0" becomes the next free number.
    void sale_codigo();

protected:
    // A new terminal numbered exactly "0" is stored under the next free
    // number, which the box shows from then on.
    bool comprueba_extras() override;
};

} // namespace vq::maestros
