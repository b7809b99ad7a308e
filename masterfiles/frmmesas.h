#pragma once
// frmMesas: the window of the tables file on the record-form window, with its
// tabs: general data (price level, room lookup, the two pictures with their
// previews), statistics, monthly totals (list and chart) and documents.

#include "forms/frmficharegistro.h"

#include <array>

class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;

namespace vq::maestros {

class LogicaMesas;

class frmMesas : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit frmMesas(QWidget* parent = nullptr);

    LogicaMesas& mesas() const;

    QTabWidget* tabFichero = nullptr;
    QPlainTextEdit* texObservaciones = nullptr; // bdCampo(3): several lines
    QComboBox* comPrecios = nullptr;
    QLabel* etiNombreSalon = nullptr; // etiNombre(7)
    QPushButton* btnBuscarSalon = nullptr; // btnBuscar(7)
    QTimer* timerBuscar = nullptr; // timerBuscar(7)
    QLabel* ImagenPuesto = nullptr;
    QLabel* ImagenPuestoOcupado = nullptr;
    // btnAbrir, btnEditar, btnBorrar of the free (0) and occupied (1) picture.
    std::array<QPushButton*, 2> btnAbrir {}, btnEditar {}, btnBorrar {};

    // Statistics tab.
    QToolBar* toolEstadisticas = nullptr;
    QTreeWidget* lvEstadisticas = nullptr;
    std::array<QCheckBox*, 2> chkFecha {};
    std::array<QLabel*, 4> etiFecha {};
    std::array<QLineEdit*, 4> texFecha {};
    std::array<QDateEdit*, 4> DTPicker1 {};
    std::array<QCheckBox*, 3> chkIncluir {};
    // Monthly totals tab.
    QToolBar* toolAcumulados = nullptr;
    QTreeWidget* lvAcumulados = nullptr;
    QChartView* graAcumulados = nullptr;
    QComboBox* comAcumulados1 = nullptr;
    QComboBox* comAcumulados2 = nullptr;
    std::array<QLabel*, 2> etiAcumulados {};
    // Documents tab.
    QComboBox* comTipDocumentos = nullptr;
    QToolBar* toolDocumentos = nullptr;
    QTreeWidget* lvDocumentos = nullptr;
    std::array<QLabel*, 2> LabelSuma {}; // Label50, Label51
    std::array<QLabel*, 2> etiNombreTotal {}; // etiNombre(50), etiNombre(51)
    std::array<QLabel*, 2> etiEuroTotal {}; // etiEuro(50), etiEuro(51)
    std::array<QLabel*, 2> picEuroTotal {};
    std::array<QLabel*, 2> picPtsTotal {};

    // The commands of the tabs, as their keys and toolbars run them.
    void imprime_estadisticas(bool solo_seleccionadas);
    void imprime_acumulados(bool solo_seleccionadas);
    void imprime_documentos(bool solo_seleccionadas);
    void muestra_tabla_acumulados(bool tabla); // F2 true, F3 false
    void abre_documento_lista();
    void comAcumulados1_Click();
    void comAcumulados2_Click();
    void tabFichero_Click(int pestaña);
    void busca_salon(); // F4 in the room box, btnBuscar(7)

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    QWidget* construye_general(QWidget* panel);
    QWidget* construye_estadisticas();
    QWidget* construye_acumulados();
    QWidget* construye_documentos();
    void construye_filtro(QWidget* hoja, QHBoxLayout* fila, int casilla, int primera);
    QCheckBox* casilla_incluir(QWidget* hoja, int indice);
    void habilita_fechas(int primera, bool habilitadas);
    void refresca_pestañas();
    int tecla_ficha(QObject* o, QKeyEvent* e);

    QChart* m_grafico = nullptr;
    int m_versionPestañas = -1;
};

} // namespace vq::maestros
