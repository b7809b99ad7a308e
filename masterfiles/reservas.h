#pragma once
// The reservations file: the record form over [Reservas] (number, day, time,
// name, phone, people, waiter, table and remarks). A reservation is a plain
// record: nothing is checked against the table's seats or other
// reservations. This is its logic, without windows.

#include "forms/ficharegistro.h"

#include <QStringList>

namespace vq::maestros {

class LogicaReservas : public FichaRegistro {
    Q_OBJECT
public:
    enum Caja { Numero = 0, Fecha = 1, Hora = 2, Nombre = 3, Telefono = 4, Personas = 5, Observaciones = 6 };
    enum Lista { ListaCamarero = 0, ListaMesa = 1 };

    explicit LogicaReservas(QObject* parent = nullptr);

    // The waiter and table lists: "code - name" in code order, plus the bare
    // code of a stored reservation whose waiter or table is not listed.
    const QStringList& entradas(int lista) const { return m_entradas[lista]; }
    int seleccion(int lista) const { return m_seleccion[lista]; }
    // A pick in a list (com..._Click): a change of the record.
    void elige(int lista, int indice);
    // The first entry that begins with the code a picker gave; none leaves
    // the list as it was.
    void elige_codigo(int lista, const QString& codigo);
    // Fills both lists (at load), the first entry of each chosen.
    void carga_listas();
    void carga_listas_si_faltan()
    {
        if (!m_listas)
            carga_listas();
    }
    // btnCamarero, btnMesa: the waiter picker and the room map in pick mode.
    void btnCamarero_Click();
    void btnMesa_Click();

protected:
    void limpia_extras() override {}
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void valores_nuevo() override;
    QVariant valor_campo(int i) const override;
    QString muestra_valor(int i, const QVariant& valor) const override;

private:
    void muestra_codigo(int lista, int32_t codigo);
    int32_t codigo_elegido(int lista) const;

    QStringList m_entradas[2];
    int m_seleccion[2] = { -1, -1 };
    bool m_listas = false;
};

} // namespace vq::maestros
