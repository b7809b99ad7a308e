#pragma once
// The table of Spanish banks (BIC): the BIC and the name of a bank by its
// four-digit entity code (NRBE), and the record form that keeps the table.

#include "core/iban.h"
#include "forms/ficharegistro.h"

#include <QString>

namespace vq::tesoreria {

// dime_bic and dime_nombre_banco are in core/iban.h, shared with the
// customers and suppliers forms.
using vq::dime_bic;
using vq::dime_nombre_banco;

// The record form of the table BIC: code, BIC and name.
class LogicaBic : public FichaRegistro {
    Q_OBJECT
public:
    enum Campo { NRBE, Bic, Nombre };
    explicit LogicaBic(QObject* parent = nullptr);
    static DescripcionFicha descripcion_bic();

protected:
    bool lee_filas_lista(QVector<FilaLista>& filas) override;
    void completa_fila_lista(FilaLista& fila) const override;
};

} // namespace vq::tesoreria
