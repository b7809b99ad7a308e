#pragma once
// frmInicioTicket, "Entrada de Turno": the shifts of this terminal as coloured
// tiles (green open, red not), touched to enter or open one, and the drawer
// button. Entrada is true when the window closed by entering a shift.

#include "pos/dialogos/dialogotactil.h"
#include "pos/ticket/inicioticket.h"

#include <QVector>

class QLabel;
class QPushButton;

namespace zumbel {
class PNGButton;
}

namespace vq::pos {

class frmInicioTicket : public DialogoTactil {
    Q_OBJECT
    Q_PROPERTY(bool Entrada READ Entrada)
public:
    explicit frmInicioTicket(QWidget* parent = nullptr);

    bool Entrada() const { return m_logica.Entrada; }

    // Handlers, public so that tests drive them as the user would.
    void pTurnos_Click(int i);
    void cmdAbrirCajon_Click();
    void btnCancelar_Click();

    // The dialogs a touch opens; tests replace them.
    DialogosTurno dialogos;

    void carga() { carga_formulario(); }
    const InicioTicket& logica() const { return m_logica; }
    QWidget* p() const { return m_p; }
    QPushButton* pTurnos(int i) const { return m_pTurnos.value(i); }
    QLabel* lCodigo(int i) const { return m_lCodigo.value(i); }
    QLabel* lNombre(int i) const { return m_lNombre.value(i); }
    int tiles() const { return int(m_pTurnos.size()); }
    zumbel::PNGButton* cmdAbrirCajon() const { return m_cmdAbrirCajon; }
    zumbel::PNGButton* btnCancelar() const { return m_btnCancelar; }

protected:
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* e) override;

private:
    InicioTicket m_logica;
    QWidget* m_p = nullptr;
    QVector<QPushButton*> m_pTurnos;
    QVector<QLabel*> m_lCodigo;
    QVector<QLabel*> m_lNombre;
    zumbel::PNGButton* m_cmdAbrirCajon = nullptr;
    zumbel::PNGButton* m_btnCancelar = nullptr;
};

} // namespace vq::pos
