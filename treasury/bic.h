#pragma once
// The table of Spanish banks (BIC): the BIC and the name of a bank by its
// four-digit entity code (NRBE), and the record form that keeps the table.

#include "forms/ficharegistro.h"

#include <QString>

namespace vq::tesoreria {

// The BIC of the bank whose code is exactly the one given (not trimmed nor
// padded: "49" does not find "0049"); without one, eleven "X" with rellena
// set, else the empty text. Read on the open company file; a missing table
// is an error to the caller.
QString dime_bic(const QString& entidad, bool rellena);
// The bank's name, or the empty text.
QString dime_nombre_banco(const QString& entidad);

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
