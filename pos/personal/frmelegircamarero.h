#pragma once
// frmElegirCamarero, "Selección de Camarero": the touch window on which a
// waiter of the open shift identifies himself: his picture button on pages of
// 48 cells, and his PIN on the keypad when the terminal asks for it.

#include "pos/personal/camareros.h"

#include <QDialog>
#include <QTimer>
#include <QVector>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vq::pos {

class frmElegirCamarero : public QDialog {
    Q_OBJECT
public:
    explicit frmElegirCamarero(QWidget* parent = nullptr);

    // The choice, readable after the window closed: the waiter's code as
    // plain digits.
    bool Eleccion() const { return m_logica.Eleccion; }
    const QString& Resultado() const { return m_logica.Resultado; }

    // Handlers, public so that tests drive them as the user would.
    void s_Click(int indice);
    void btnNumero_Click(int digito);
    void btnLimpiar_Click();
    void Timer1_Timer();

    // Loads at once (the first show does it otherwise).
    void carga();
    const ElegirCamarero& logica() const { return m_logica; }
    // Cell button and name label i of the page shown (0 .. 47), or nullptr.
    QPushButton* s(int i) const;
    QLabel* l(int i) const;
    int celdas_visibles() const;
    QLineEdit* t() const { return m_t; }
    QPushButton* btnNumero(int digito) const { return m_btnNumero.value(digito); }
    QPushButton* btnLimpiar() const { return m_btnLimpiar; }
    QLabel* Label1() const { return m_Label1; }
    QLabel* Label2() const { return m_Label2; }
    QWidget* pPin() const { return m_pPin; }
    const QTimer& Timer1() const { return m_Timer1; }
    // Whether the cell shows a picture, and whether it is the default one.
    bool tiene_imagen(int i) const;
    bool imagen_por_defecto(int i) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void coloca_botones_camareros();
    void t_Change();

    ElegirCamarero m_logica;
    QWidget* m_pCamareros = nullptr;
    QVector<QPushButton*> m_s;
    QVector<QLabel*> m_l;
    QVector<int> m_imagen; // per cell: 0 none, 1 its own, 2 the default
    QFont m_letraEtiqueta; // the labels' letter as drawn, before fitting a name
    QLabel* m_LblMensaje = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_Label1 = nullptr;
    QWidget* m_pPin = nullptr;
    QLineEdit* m_t = nullptr;
    QVector<QPushButton*> m_btnNumero;
    QPushButton* m_btnLimpiar = nullptr;
    QTimer m_Timer1;
    bool m_cargado = false;
};

// Shows the picker modal: the chosen waiter's code, or nothing.
std::optional<QString> elige_camarero(QWidget* parent = nullptr);

} // namespace vq::pos
