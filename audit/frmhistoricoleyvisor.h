#pragma once
// "Visor Docmento": one stored version of a sales document, laid out like the
// sales editors: header, three tabbed pages, the lines, the tax breakdown and
// the sums worked out again from the lines. It only reads.

#include <QDialog>
#include <QMap>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QTextEdit;

namespace vq::auditoria {

struct VersionHistorico;

class frmHistoricoLeyVisor : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int NumDocumento READ NumDocumento WRITE setNumDocumento)
public:
    explicit frmHistoricoLeyVisor(QWidget* parent = nullptr);

    int NumDocumento() const { return m_numDocumento; }
    void setNumDocumento(int id) { m_numDocumento = id; }

    // The load: the grids laid out, the version's fields, lines and totals.
    void carga();

    QLabel* lblDocmento = nullptr;
    QMap<int, QLineEdit*> bdCampo;
    QTextEdit* txtObservaciones = nullptr; // bdCampo(5)
    QMap<int, QLabel*> etiNombre;
    QMap<int, QLabel*> etiImportes;
    QTabWidget* tabFichero = nullptr;
    QCheckBox* chkPagado = nullptr;
    QCheckBox* chkFacturado = nullptr;
    QComboBox* comAplicar = nullptr;
    QComboBox* comPortes = nullptr;
    QTableWidget* gridArticulos = nullptr;
    QTableWidget* gridBases = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void configura_rejilla_historico();
    void calcula_totales_historico(const VersionHistorico& version);
    QLineEdit* campo(int indice, const QString& etiqueta, QWidget* pagina, int fila, int columna);

    int32_t m_numDocumento = 0;
    bool m_cargado = false;
};

} // namespace vq::auditoria
