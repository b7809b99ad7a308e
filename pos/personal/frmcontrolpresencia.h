#pragma once
// frmControlPresencia, "Control de Personal": the staff time clock. One
// button per waiter coloured by his latest event, the keypad for his PIN,
// then the one operation that applies next ("Entrada" or "Salida") with the
// observations and the ready-made reasons; each operation appends one event
// and closes the window.

#include "pos/personal/controlpresencia.h"

#include <QDateTime>
#include <QDialog>
#include <QTimer>
#include <QVector>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vq::controls {
class BriskoButton;
}

namespace vq::pos {

class frmControlPresencia : public QDialog {
    Q_OBJECT
public:
    explicit frmControlPresencia(QWidget* parent = nullptr);

    void ControlOperaciones();
    uint32_t ColorFondo(const QString& textoboton, const QString& id) const;
    void Mensaje(const QString& texto);

    // Handlers, public so that tests drive them as the user would.
    void s_Click(int indice);
    void btnNumero_Click(int digito);
    void btnLimpiar_Click();
    void btnTeclado_Click();
    void cmdAgregar_Click();
    void cmdEliminar_Click();
    void cmdAtras_Click();
    void cmdAdelante_Click();
    void cmdPlantilla_Click();
    void CmdOperacion_Click(int indice);
    void cmdInforme_Click();
    void cmdSalir_Click();
    void tmrMensaje_Timer();

    // What tests look at.
    const QString& CamareroSeleccionado() const { return m_CamareroSeleccionado; }
    int PaginaActual() const { return m_PaginaActual; }
    const QVector<SlotPresencia>& slots_presencia() const { return m_slots; }
    int botones_visibles() const;
    controls::BriskoButton* s(int i) const { return m_s.value(i); }
    controls::BriskoButton* cmdAtras() const { return m_cmdAtras; }
    controls::BriskoButton* cmdAdelante() const { return m_cmdAdelante; }
    controls::BriskoButton* CmdOperacion(int i) const { return m_CmdOperacion[i]; }
    QLineEdit* t() const { return m_t; }
    QWidget* Picture1() const { return m_Picture1; }
    QFrame* frmAlta() const { return m_frmAlta; }
    QFrame* frameMensaje() const { return m_frameMensaje; }
    QLabel* lblTexto() const { return m_lblTexto; }
    QLabel* lblEmpleado() const { return m_lblEmpleado; }
    QLabel* lblHora() const { return m_lblHora; }
    QComboBox* cmdPlantilla() const { return m_cmdPlantilla; }
    QLineEdit* txtObservaciones() const { return m_txtObservaciones; }
    // The moment the PIN was accepted (what lblHora shows).
    const QDateTime& momento_pin() const { return m_momento; }
    // The clock the window reads; tests set it.
    std::function<QDateTime()> reloj = [] { return QDateTime::currentDateTime(); };

private:
    double m_factor = 1.0;
    void carga_camareros_presencia();
    void dibuja_botones_camareros();
    void llena_motivos();
    bool operacion_entrada_visible() const;

    QString m_CamareroSeleccionado;
    int m_PaginaActual = 0;
    QVector<SlotPresencia> m_slots;
    QHash<QString, QString> m_ultimas;
    bool m_MotivosCargados = false;
    int m_indiceAtras = 0;
    int m_indiceAdelante = -1;
    QDateTime m_momento;

    QWidget* m_p = nullptr;
    QVector<controls::BriskoButton*> m_s;
    controls::BriskoButton* m_cmdAtras = nullptr;
    controls::BriskoButton* m_cmdAdelante = nullptr;
    QWidget* m_Picture1 = nullptr;
    QLineEdit* m_t = nullptr;
    QVector<QPushButton*> m_btnNumero;
    QPushButton* m_btnLimpiar = nullptr;
    QFrame* m_frmAlta = nullptr;
    QLabel* m_lblEmpleado = nullptr;
    QLabel* m_lblHora = nullptr;
    QComboBox* m_cmdPlantilla = nullptr;
    QLineEdit* m_txtObservaciones = nullptr;
    controls::BriskoButton* m_CmdOperacion[2] = {};
    QFrame* m_frameMensaje = nullptr;
    QLabel* m_lblTexto = nullptr;
    QTimer m_tmrMensaje;
};

} // namespace vq::pos
