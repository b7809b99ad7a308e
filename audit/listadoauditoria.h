#pragma once
// What the two audit lists share: the date range, the result grid, and the
// buttons that reload, print, export to Excel and close.

#include <QDialog>
#include <QString>
#include <QStringList>

class QDateEdit;
class QGridLayout;
class QLabel;
class QTableWidget;

namespace vq::controls {
class BriskoButton;
}

namespace vq::auditoria {

using controls::BriskoButton;

class ListadoAuditoria : public QDialog {
    Q_OBJECT
public:
    QDateEdit* txtFechaInicio = nullptr;
    QDateEdit* txtFechaFin = nullptr;
    QTableWidget* gridListados = nullptr;
    BriskoButton* cmdActualizar = nullptr;
    BriskoButton* cmdImprimir = nullptr;
    BriskoButton* cmdExcel = nullptr;
    BriskoButton* cmdSalir = nullptr;

    // Prints the grid: the print dialog, then the grid printing service.
    void cmdImprimir_Click();
    // The grid to the spreadsheet named after the caption, then opened.
    void cmdExcel_Click();

protected:
    ListadoAuditoria(const QString& titulo, const QString& encabezado, QWidget* parent);
    // The row of criteria above the grid.
    QGridLayout* criterios() const { return m_criterios; }
    // The first and the last day of the current month into the pickers.
    void pon_mes_actual();
    // Titles and widths from a format text ("<Tit|>Tit2", "<" left, ">" right), then the rows.
    void llena_rejilla(const QString& formato, const int* anchos, const QList<QStringList>& filas);

private:
    QString m_encabezado;
    QGridLayout* m_criterios = nullptr;
    QList<Qt::Alignment> m_alineaciones;
};

} // namespace vq::auditoria
