#pragma once
// The shifts file: the record form over [Turnos] (code, name, time, waiter,
// opening balance, state, date) with its till, its terminal and the waiters
// assigned to it in [Camareros a Turnos], written with the shift in one
// transaction. This is its logic, without windows.

#include "forms/ficharegistro.h"

#include <QSet>
#include <QStringList>
#include <functional>

namespace vq::caja {

class LogicaTurnos : public FichaRegistro {
    Q_OBJECT
public:
    enum Caja { Codigo = 0, Nombre = 1, Hora = 2, Camarero = 3, SaldoInicial = 4, Estado = 5, Fecha = 6 };

    explicit LogicaTurnos(QObject* parent = nullptr);

    // The lists: waiters, tills ("1 - Caja Principal") and terminals (first
    // "0 - [Sin Seleccionar]").
    const QStringList& camareros() const { return m_camareros; }
    const QStringList& cajas() const { return m_cajas; }
    const QStringList& terminales() const { return m_terminales; }
    void carga_listas();

    QString cmbCaja() const { return m_caja; }
    QString cmbTerminal() const { return m_terminal; }
    bool marcado(int fila) const;
    // The user's choices; each marks the record changed.
    void elige_caja(const QString& texto);
    void elige_terminal(const QString& texto, bool de_la_lista);
    void marca_camarero(int fila, bool marcado);
    // Leaving the balance box: the amount with the main currency's decimals.
    void sale_saldo() { reescribe_importe(SaldoInicial); }

    // Run once the waiters of the shift being saved are deleted and before
    // they are written again (tests stop a save there).
    std::function<void()> tras_borrar_camareros;

protected:
    void limpia_extras() override;
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void valores_nuevo() override;
    void reacciona_cambio(int i) override;
    bool comprueba_extras() override;
    bool puede_eliminar() override;
    void guarda_subfilas(db::Database& base, const QVariant& codigo) override;
    QStringList extras_en_pantalla() const override;
    QVariant valor_campo(int i) const override;
    QString muestra_valor(int i, const QVariant& valor) const override;

private:
    QStringList m_camareros, m_cajas, m_terminales;
    QString m_caja, m_terminal;
    QString m_terminalElegido; // the entry shown or chosen last, not typed
    QSet<int32_t> m_marcados;
    std::array<QString, 7> m_anteriores {}; // the boxes a new shift keeps
};

} // namespace vq::caja
