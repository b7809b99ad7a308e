#pragma once
// The cash income and expenses file: one record form over [Ingresos] or
// [Gastos], chosen by NombreDocumento: number, date, amount in its currency,
// till, who caused it, description and notes. A new entry is left open for
// the next cash closing of its till by the column's default. Its logic,
// without windows.

#include "forms/ficharegistro.h"
#include "platform/currency.h"

#include <QStringList>

namespace vq::maestros {

// The words of a kind ("Ingresos", "Gastos"): the entry word and the key
// field; both empty for any other table name.
struct PalabrasIngresosGastos {
    QString entidad; // "ingreso ", "gasto "
    QString clave; // "Numero Ingreso", "Numero Gasto"
};
PalabrasIngresosGastos palabras_ingresos_gastos(const QString& nombre_documento);

class LogicaIngresosGastos : public FichaRegistro {
    Q_OBJECT
public:
    enum Caja { Numero = 0, Importe = 1, Caja = 3, Fecha = 4, Causante = 5, Descripcion = 6, Observaciones = 7 };

    explicit LogicaIngresosGastos(const QString& nombre_documento, QObject* parent = nullptr);

    QString NombreDocumento() const { return m_documento; }
    QString entidad() const { return descripcion().palabra(2); }
    // The currency of the entry shown (1 or 2) and its text (etiNombre 1):
    // the main currency's text when it is the main currency.
    int moneda() const { return m_moneda; }
    QString NombreMonedaPrincipal, NombreMonedaSecundaria;
    QString nombre_moneda() const;
    int moneda_importe(int i) const override; // the entry's own
    // The amount in the other currency (etiEuro 1).
    QString importe_otra() const;
    // The till's name (etiNombre 3), or the not-found marker.
    QString nombre_caja() const { return m_nombreCaja; }
    void pon_nombre_caja(const QString& nombre);
    // Leaving the amount box: rewritten with the decimals of the entry's own
    // currency; an amount that is not a number is told.
    void sale_importe();

    // The print formats of the kind, "code - description" by code.
    void carga_formatos();
    const QStringList& formatos() const { return m_formatos; }
    // Prints the shown entry with the format of that menu text.
    void imprime_documento(const QString& formato);
    // The hint of a toolbar button, the print button's included.
    QString pista(const QString& clave) const;

protected:
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void valores_nuevo() override;
    void limpia_extras() override;
    bool comprueba_extras() override;
    bool lee_filas_lista(QVector<FilaLista>& filas) override;
    void completa_fila_lista(FilaLista& fila) const override;

private:
    QString texto_importe(Currency importe, int moneda) const;

    QString m_documento;
    int m_moneda = 1;
    QString m_nombreCaja;
    QStringList m_formatos;
};

} // namespace vq::maestros
