#pragma once
// frmcajas: the window of the tills file on the record-form window, with its
// tabs: general data, statistics, monthly totals (list and chart) and
// documents.

#include "forms/frmficharegistro.h"

#include <array>

class QAction;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace vq::caja {

class LogicaCajas;

class frmcajas : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit frmcajas(QWidget* parent = nullptr);

    LogicaCajas& cajas() const;

    QTabWidget* tabFichero = nullptr;
    QPlainTextEdit* texObservaciones = nullptr; // bdCampo(3): several lines
    QLabel* etiEuro4 = nullptr;
    QLabel* picEuro4 = nullptr;
    QLabel* picPts4 = nullptr;

    // Statistics tab.
    QToolBar* toolEstadisticas = nullptr;
    QTreeWidget* lvEstadisticas = nullptr;
    // Shared control arrays, by the index the tabs give them.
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
    QLabel* Label50 = nullptr; // "Saldo:" / "Suma:"
    QLabel* Label51 = nullptr; // "Saldo Seleccionados:" / "Suma Seleccionados:"
    std::array<QLabel*, 2> etiNombreTotal {}; // etiNombre(50), etiNombre(51)
    std::array<QLabel*, 2> etiEuroTotal {}; // etiEuro(50), etiEuro(51)
    std::array<QLabel*, 2> picEuroTotal {}; // picEuro(50), picEuro(51)
    std::array<QLabel*, 2> picPtsTotal {}; // picPts(50), picPts(51)

    // The commands of the tabs, as their keys and toolbars run them.
    void imprime_estadisticas(bool solo_seleccionadas);
    void imprime_acumulados(bool solo_seleccionadas);
    void muestra_tabla_acumulados(bool tabla); // F2 true, F3 false
    void tabFichero_Click(int pestaña);

protected:
    // The till history: the monthly computation and its chart, and the
    // documents tab. They do nothing until the till history fills them.
    virtual void calcula_acumulados();
    virtual void comAcumulados1_Click();
    virtual void comAcumulados2_Click();
    virtual void configura_documentos();
    virtual void actualiza_documentos();
    virtual void imprime_documentos(bool solo_seleccionadas);
    virtual void abre_documento_lista();
    virtual void comTipDocumentos_Click();
    virtual void calcula_totales_documentos();

    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    QWidget* construye_estadisticas();
    QWidget* construye_acumulados();
    QWidget* construye_documentos();
    void configura_estadisticas();
    void configura_acumulados();
    void limpia_acumulados();
    void limpia_documentos();
    void construye_filtro(QWidget* hoja, QHBoxLayout* fila, int casilla, int primera);
    QCheckBox* incluir_otras(QWidget* hoja, int indice);
    void habilita_fechas(int primera, bool habilitadas);
    int tecla_ficha(QObject* o, QKeyEvent* e);

    QChart* m_grafico = nullptr;
    int m_versionEstadisticas = -1;
};

} // namespace vq::caja
