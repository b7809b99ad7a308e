#pragma once
// The payment methods file: the record form over [Formas de Pago] (code,
// number of instalments, name, the days and percentage of each of up to
// twelve instalments, and whether the touch point of sale offers it), and
// the two lists of the customers and suppliers that use the method shown.
// Its logic, without windows.

#include "forms/ficharegistro.h"
#include "platform/currency.h"

#include <QStringList>
#include <QVector>
#include <optional>

namespace vq::maestros {

// The percentages of the instalments made to add up to 100, summed as exact
// decimals: whether they already did, and what the last one must become.
struct CorreccionPorcentajes {
    bool suman_cien = true;
    Currency ultimo; // the last percentage, corrected when they did not
};
// The percentages as the boxes hold them (an empty box counts 0); nullopt
// when one is not a number.
std::optional<CorreccionPorcentajes> corrige_porcentajes(const QStringList& porcentajes);

class LogicaFormasPago : public FichaRegistro {
    Q_OBJECT
public:
    enum Caja { Codigo = 0, NumeroPagos = 1, Nombre = 2, UltimaCaja = 26 };
    static constexpr int kMaxPagos = 12;
    static int caja_dias(int plazo) { return 2 * plazo + 1; }
    static int caja_porcentaje(int plazo) { return 2 * plazo + 2; }

    explicit LogicaFormasPago(QObject* parent = nullptr);

    // Opens instalments 1 to n and empties and closes the others.
    void activa_campos_plazos(int n);
    int plazos_abiertos() const { return m_plazos; }
    // Leaving a box (after the code check of the record form): the count
    // opens its instalments, a percentage is rewritten in the general number
    // form.
    void sale_caja(int i);
    // The check box "Mostrar en TPV".
    bool mostrar_tpv() const { return m_mostrar; }
    void ChkMostrar_Click(bool marcado);

    // The usage tabs: the customers (or suppliers) whose method is the one
    // shown, by code.
    struct FilaUso {
        QString codigo, razon, domicilio, telefono, postal, poblacion;
    };
    const QVector<FilaUso>& usos(bool clientes) const { return clientes ? m_clientes : m_proveedores; }
    int version_usos() const { return m_versionUsos; }
    void limpia_lista_clientes();
    void limpia_lista_proveedores();
    void carga_usos(bool clientes); // F5: carga_clientes_forma_pago / carga_proveedores_forma_pago
    void abre_uso(bool clientes, int fila); // F6: the record of that row, after the right "C51"
    QString titulo_usos(bool clientes) const;
    // The usage tabs cannot be chosen during a quick add.
    bool pestañas_activas() const { return AltaRapida.isEmpty(); }

protected:
    void limpia_otras_pestañas() override;
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void valores_nuevo() override;
    bool comprueba_extras() override;
    QString muestra_valor(int i, const QVariant& valor) const override;

private:
    // comprueba_porcentajes_pagos: the last percentage corrected so that they
    // add up to 100; false stops the save (after its message).
    bool comprueba_porcentajes_pagos();

    bool m_mostrar = false;
    int m_plazos = kMaxPagos;
    QVector<FilaUso> m_clientes, m_proveedores;
    int m_versionUsos = 0;
};

} // namespace vq::maestros
