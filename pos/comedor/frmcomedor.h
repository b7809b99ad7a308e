#pragma once
// frmComedor, "Salón Comedor": the dining-room map. The rooms as buttons and a
// drop-down in their colours, the tables of the room shown on a grid of
// 64-pixel cells over a tiled floor, redrawn every minute. In picker mode
// (VerTicket) pressing and releasing a table returns its code; in both modes
// the tables can be dragged once "Bloquear mesas" is released and stored with
// "Guardar".

#include "pos/comedor/comedor.h"

#include <QDialog>
#include <QPixmap>
#include <QTimer>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolBar;

namespace vq::pos {

class PanelSuelo;

class frmComedor : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool VerTicket READ VerTicket WRITE setVerTicket)
public:
    explicit frmComedor(QWidget* parent = nullptr);
    ~frmComedor() override;

    bool VerTicket() const { return m_comedor.VerTicket; }
    void setVerTicket(bool v) { m_comedor.VerTicket = v; }
    // The pick, readable after the map closed: the table's code as plain digits.
    const QString& Resultado() const { return m_comedor.Resultado; }
    bool Eleccion() const { return m_comedor.Eleccion; }

    // Reads the tables again and shows the first room.
    void RecargarMesas();
    // Draws the room at that position of the room list.
    void MostrarMesas(int& salon);

    // Handlers, public so that tests drive them as the user would.
    void TmrRecarga_Timer();
    void optSalon_Click(int indice); // room button 1 .. n
    void comSalon_Click(int item);
    void chkComensales_Click();
    void p_MouseDown(int x, int y);
    void p_MouseMove(int x, int y);
    void p_MouseUp(int x, int y);
    void toolFichero_ButtonClick(const QString& clave);

    // What the window holds, for its callers and tests.
    const Comedor& comedor() const { return m_comedor; }
    Comedor& comedor() { return m_comedor; }
    const QVector<MesaDibujada>& dibujo() const { return m_dibujo; }
    const QPixmap& suelo() const { return m_suelo; }
    QAction* boton(const QString& clave) const;
    QComboBox* comSalon() const { return m_comSalon; }
    QCheckBox* chkComensales() const { return m_chkComensales; }
    QWidget* p() const;
    QFrame* s() const { return m_s; }
    // The side of a floor cell in pixels: 64 up to a 1024 x 768 screen, more
    // on a larger one, so the room shows the same, bigger.
    int lado_celda() const { return m_lado; }
    QPushButton* optSalon(int indice) const; // 0 is the hidden template
    const QTimer& TmrRecarga() const { return m_TmrRecarga; }
    bool cargado() const { return m_cargado; }
    // The notice over the floor while the tables' state cannot be read.
    QLabel* aviso_lectura() const { return m_avisoLectura; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Form_Load();
    void crea_botones_salon();
    void aplica_opciones_carga();
    void redibuja();
    void refleja_cambios();
    // A point of the floor in the pixels of the 64-pixel cells the tables
    // are placed in.
    QPoint en_celdas_de_diseno(int x, int y) const;

    Comedor m_comedor;
    QVector<MesaDibujada> m_dibujo;
    QPixmap m_suelo;
    QToolBar* m_toolFichero = nullptr;
    QComboBox* m_comSalon = nullptr;
    QCheckBox* m_chkComensales = nullptr;
    PanelSuelo* m_p = nullptr;
    QFrame* m_s = nullptr;
    QLabel* m_avisoLectura = nullptr;
    QWidget* m_columnaSalones = nullptr;
    QButtonGroup* m_grupoSalones = nullptr;
    QVector<QPushButton*> m_optSalon;
    // The rooms, their buttons and the tables read whole; the timer at its
    // pace. Throws when they cannot be read.
    void carga_salones_y_mesas();
    static constexpr int kRecargaMs = 60000;
    static constexpr int kReintentoCargaMs = 5000;
    QTimer m_TmrRecarga;
    int m_lado = kLadoCelda;
    bool m_cargado = false;
    bool m_intentoCarga = false;
    bool m_cierreAceptado = false;
};

// Opens the map in picker mode, modal: the code of the table picked, or
// nothing.
std::optional<QString> elige_mesa(QWidget* parent = nullptr);

} // namespace vq::pos
