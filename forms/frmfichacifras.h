#pragma once
// The record-form window of a master file with figures (tills, tables…): the
// general tab in a tab control with three more tabs over the shown record:
// statistics (a two-column list, a date filter, other companies), monthly
// totals (a list or a chart of the months) and documents (kinds, a date
// filter, other companies, the sum of all and of the selected rows); the
// notes box on several lines; their keys (F2, F3, F5, F6, F8, F9, F12, Enter
// in the notes) and the printouts through imprime_lista.
//
// A member builds the tabs with its own columns, series and kinds, and
// answers the hooks: its filters, refreshes, titles and the opening of a
// document. The figures themselves are the member's logic.

#include "forms/frmficharegistro.h"

#include <QStringList>
#include <array>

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

namespace vq {

class frmFichaCifras : public frmFichaRegistro {
    Q_OBJECT
public:
    QTabWidget* tabFichero = nullptr;
    QPlainTextEdit* texObservaciones = nullptr; // the notes box on several lines

    // Statistics tab.
    QToolBar* toolEstadisticas = nullptr;
    QTreeWidget* lvEstadisticas = nullptr;
    // Shared control arrays, by the index the tabs give them: chkFecha 1
    // statistics, 0 documents; texFecha (with etiFecha and DTPicker1) 2 and 3
    // statistics, 0 and 1 documents; chkIncluir 0 statistics, 1 monthly, 2
    // documents.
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
    std::array<QLabel*, 2> LabelSuma {}; // Label50, Label51: the captions of the sums
    std::array<QLabel*, 2> etiNombreTotal {}; // etiNombre(50), etiNombre(51)
    std::array<QLabel*, 2> etiEuroTotal {}; // etiEuro(50), etiEuro(51)
    std::array<QLabel*, 2> picEuroTotal {}; // picEuro(50), picEuro(51)
    std::array<QLabel*, 2> picPtsTotal {}; // picPts(50), picPts(51)

    // The commands of the tabs, as their keys and toolbars run them.
    void imprime_estadisticas(bool solo_seleccionadas);
    void imprime_acumulados(bool solo_seleccionadas);
    virtual void imprime_documentos(bool solo_seleccionadas);
    void muestra_tabla_acumulados(bool tabla); // F2 true, F3 false
    // The chart follows the series (comAcumulados1) and the type of chart
    // (comAcumulados2): a new type redraws the series chosen.
    virtual void comAcumulados1_Click() {}
    virtual void comAcumulados2_Click() { comAcumulados1_Click(); }
    // The focus follows the chosen tab.
    virtual void tabFichero_Click(int pestaña);

protected:
    struct AjustesCifras {
        int caja_notas = 3; // the notes box; -1: the member keeps its own
        // A tab control of the member's own: the figure tabs go after its
        // tabs and the general panel stays where it is. None: the general
        // panel becomes the first tab of a new one.
        QTabWidget* pestañas = nullptr;
        int posicion = -1; // where the figure tabs go in it; -1: after its tabs
        bool documentos = true; // the documents tab
        const char* titulo_estadisticas = "&Estadísticas";
        const char* titulo_acumulados = "&Acumulados";
        const char* titulo_documentos = "&Documentos";
        QStringList columnas_acumulados; // "Mes y Año", then a count and an amount column per series
        QStringList series_acumulados; // the entries of comAcumulados1
        QStringList tipos_documentos; // "[Todos]" first
        const char* clave_abrir = "abrir"; // the documents toolbar's open button
        const char* rotulo_abrir = "Abrir";
        const char* ayuda_abrir = "Abrir documento (F6)";
    };

    frmFichaCifras(FichaRegistro* logica, QWidget* parent = nullptr);
    // Builds the tab control and the three tabs; a member calls it from its
    // constructor, before construye_y_carga().
    void construye_cifras(const AjustesCifras& ajustes);
    // The other currency's markers beside the given amounts and the sums:
    // only the other currency's, and none without dual amounts.
    void pon_marcadores_moneda(const QList<QLabel*>& euros, const QList<QLabel*>& pesetas, const QList<QLabel*>& otras);

    // What the tabs ask of the member.
    virtual bool pestañas_activas() const = 0;
    virtual bool fecha_estadisticas() const = 0;
    virtual void chkFecha_Click(int indice, bool marcado) = 0;
    virtual void chkIncluir_Click(int indice, bool marcado) = 0;
    virtual void texFecha_Change(int indice, const QString& texto) = 0;
    virtual void calcula_estadisticas() = 0;
    virtual void calcula_acumulados() = 0;
    virtual void comTipDocumentos_Click(int) {}
    // The selection of lvDocumentos changed: the selected sum follows it.
    virtual void calcula_totales_documentos() {}
    virtual void actualiza_documentos() = 0;
    virtual void abre_documento_lista() = 0;
    virtual QString titulo_estadisticas() const = 0;
    virtual QString subtitulo_estadisticas() const = 0;
    virtual QString titulo_acumulados() const = 0;
    virtual QString titulo_documentos() const { return {}; }
    virtual QString subtitulo_documentos() const { return {}; }

    void limpia_acumulados();
    // The rows of the monthly list as given ("Mes y Año" first, the figures
    // right-aligned), then the chart drawn over them.
    void pon_filas_acumulados(const QVector<QStringList>& filas);
    void limpia_documentos();
    // Draws the chart of the months: one point per label, of the type chosen
    // in comAcumulados2 ("B. Verticales", "Líneas", "Area", "Paso"), named
    // after the series chosen in comAcumulados1; no labels, no chart.
    void dibuja_grafico(const QStringList& etiquetas, const QList<double>& valores);

    void refresca_extras() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    QWidget* construye_estadisticas();
    QWidget* construye_acumulados(const AjustesCifras& a);
    QWidget* construye_documentos(const AjustesCifras& a);
    void construye_filtro(QWidget* hoja, QHBoxLayout* fila, int casilla, int primera);
    QCheckBox* incluir_otras(QWidget* hoja, int indice);
    void habilita_fechas(int primera, bool habilitadas);
    int tecla_ficha(QObject* o, QKeyEvent* e);

    // The figure tab shown as 1 statistics, 2 monthly, 3 documents; 0
    // for the member's own tabs.
    int pestaña_cifras(int indice) const;
    int primera_cifras() const;
    void conecta_filtros();

    int m_cajaNotas = 3;
    int m_primeraCifras = 1; // the index of the statistics tab
    int m_numCifras = 3; // how many figure tabs follow it
    QWidget* m_hojaEstadisticas = nullptr;
    QChart* m_grafico = nullptr;
};

} // namespace vq
