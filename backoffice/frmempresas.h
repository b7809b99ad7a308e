/*
 * Declares the company form as a set of public widget pointers plus the routines that calculate,
 * print and show the statistics and the monthly accumulations. The accumulated result and the
 * chart type are private state, which other code reads through the two inline getters.
 */
#pragma once
// frmEmpresas: the company form on the record-form window, with its three
// tabs: "&General" (the boxes and the logo), "&Estadísticas" and
// "&Acumulados" (the figures, their printing and the chart).

#include "backoffice/estadisticasempresa.h"
#include "forms/frmficharegistro.h"

class QCheckBox;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace vq::backoffice {

class LogicaEmpresas;

class frmEmpresas : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit frmEmpresas(QWidget* parent = nullptr);

    LogicaEmpresas& empresas() const;

    QTabWidget* tabFichero = nullptr;
    // The widget pointers start null and are raw, so nothing in these declarations says who
    // deletes the widgets. Code that uses one must run after it has been assigned.
    QLabel* ImagenEmpresa = nullptr;
    QWidget* btnAbrir = nullptr;
    QWidget* btnEditar = nullptr;
    QWidget* btnBorrar = nullptr;
    QCheckBox* chkLogo = nullptr;

    // Statistics.
    QTreeWidget* lvEstadisticas = nullptr;
    QToolBar* toolEstadisticas = nullptr;
    QCheckBox* chkFecha = nullptr;
    QLabel* etiFecha[2] = {};
    QLineEdit* texFecha[2] = {};
    QDateEdit* DTPicker1[2] = {};
    QCheckBox* chkIncluir[2] = {};

    // Monthly accumulations.
    QTreeWidget* lvAcumulados = nullptr;
    QToolBar* toolAcumulados = nullptr;
    QChartView* graAcumulados = nullptr;
    QComboBox* comAcumulados1 = nullptr;
    QComboBox* comAcumulados2 = nullptr;
    QLabel* etiAcumulados[2] = {};

    void calcula_estadisticas_empresa();
    void imprime_estadisticas_empresa(bool seleccion);
    void calcula_acumulados_empresa();
    void imprime_acumulados_empresa(bool seleccion);
    void activa_fechas_estadisticas();
    void titula_columna_acumulados();
    // F2 / F3: the table or the chart.
    void muestra_tabla_acumulados(bool tabla);
    void comAcumulados1_Click();
    void comAcumulados2_Click();
    int tipo_grafico_actual() const { return m_tipoGrafico; }
    // Hands out a reference to the member, not a copy: it shows whatever m_acumulados holds at the
    // time of reading and must not be kept longer than the form lives.
    const ResultadoAcumulados& acumulados() const { return m_acumulados; }

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye_general();
    void construye_estadisticas();
    void construye_acumulados();
    FiltroEstadisticas filtro() const;
    bool tecla_pestaña(int tecla);

    ResultadoAcumulados m_acumulados;
    // Starts at 1, so tipo_grafico_actual() has a value to return before a chart type has been
    // chosen.
    int m_tipoGrafico = 1;
};

} // namespace vq::backoffice
