#pragma once
// The date-range listing window: two date pickers, a result grid, and the
// buttons that reload, print (the grid printing service with the listing's
// heading, the period and the date of issue), export to Excel and close. The
// audit lists and the ticket sales listings are built on it. A plain window:
// the menu opens it inside the main window, the options modally.

#include <QDate>
#include <QWidget>
#include <QString>
#include <QStringList>

class QDateEdit;
class QGridLayout;
class QLabel;
class QTableWidget;

namespace vq::controls {
class BriskoButton;
}

namespace vq {

using controls::BriskoButton;

class ListadoFechas : public QWidget {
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
    // 15,000 by 8,000 twips, whatever its layout would ask.
    QSize sizeHint() const override;

protected:
    ListadoFechas(const QString& titulo, const QString& encabezado, QWidget* parent);
    // The row of criteria above the grid.
    QGridLayout* criterios() const { return m_criterios; }
    // The first and the last day of the current month into the pickers.
    void pon_mes_actual();
    // Titles and widths from a format text ("<Tit|>Tit2", "<" left, ">" right), then the rows.
    void llena_rejilla(const QString& formato, const int* anchos, const QList<QStringList>& filas);
    // The period of the figures the grid now holds: a printout names these
    // dates, not pickers changed since. Until it is set, the pickers' dates.
    void fija_periodo(const QDate& desde, const QDate& hasta);

private:
    QString m_encabezado;
    QDate m_desde;
    QDate m_hasta;
    QGridLayout* m_criterios = nullptr;
    QList<Qt::Alignment> m_alineaciones;
};

} // namespace vq
