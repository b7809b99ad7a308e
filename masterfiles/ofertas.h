#pragma once
// The offers file: the record form over [Ofertas]. An offer is of one kind,
// a fixed price ("Importe:"), a percentage off ("% Dto:") or a quantity offer
// ("Por cantidades:"), and may be limited to a range of dates and to one day
// of the week. This is its logic, without windows.

#include "forms/ficharegistro.h"

namespace vq::maestros {

class LogicaOfertas : public FichaRegistro {
    Q_OBJECT
public:
    enum Tipo { Ninguno = 0, Importe = 1, Descuento = 2, Cantidades = 3 };
    // The boxes: code, name, price, discount, quantity taken, quantity
    // charged, valid from, valid to.
    enum Caja { Codigo = 0, Nombre, CajaImporte, CajaDescuento, CajaCantidad1, CajaCantidad2, Desde, Hasta };
    static const QStringList& dias_semana();

    explicit LogicaOfertas(QObject* parent = nullptr);

    int tipo() const { return m_tipo; }
    bool validez() const { return m_validez; }
    bool dia_semana_activo() const { return m_diaActivo; }
    int dia_semana() const { return m_dia; } // 0 Monday ... 6 Sunday
    QString etiEuro() const { return m_euro; } // the price in the second currency

    // The user's clicks on the options, the check boxes and the weekday list.
    void elige_tipo(int tipo);
    // The Importe box left: its figure in its currency's format, as a
    // stored offer shows it.
    void sale_importe() { reescribe_importe(CajaImporte); }
    void chkValidez_Click(bool marcado);
    void chkDiaSemana_Click(bool marcado);
    void comDiaSemana_Click(int dia);

protected:
    void limpia_extras() override;
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void reacciona_cambio(int i) override;
    bool comprueba_extras() override;

private:
    void pon_validez(bool marcado);

    int m_tipo = Importe;
    bool m_validez = false;
    bool m_diaActivo = false;
    int m_dia = 0;
    QString m_euro;
};

} // namespace vq::maestros
