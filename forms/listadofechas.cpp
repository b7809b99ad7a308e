/*
 * Builds a listing window with two dates, a result grid and its buttons, and prints or exports
 * what the grid holds. llena_rejilla replaces the whole grid from a column format and rows of
 * text; the print and Excel handlers then work on that grid without querying anything again.
 * fija_periodo sets the period that the printed heading states, and the two date boxes supply it
 * when none is set.
 */
#include "forms/listadofechas.h"

#include "controls/briskobutton.h"
#include "core/dialogoimprimir.h"
#include "core/errores.h"
#include "core/exportaexcel.h"
#include "forms/exportainformes.h"
#include "core/sistema.h"
#include "forms/impresioninformes.h"
#include "platform/paths.h"
#include "platform/twips.h"
#include "platform/vbruntime.h"

#include <QDateEdit>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vq {

using controls::rgbColor;

ListadoFechas::ListadoFechas(const QString& titulo, const QString& encabezado, QWidget* parent)
    : QWidget(parent)
    , m_encabezado(encabezado)
{
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    m_criterios = new QGridLayout;
    raiz->addLayout(m_criterios);
    txtFechaInicio = new QDateEdit(this);
    txtFechaFin = new QDateEdit(this);
    for (QDateEdit* f : { txtFechaInicio, txtFechaFin }) {
        f->setCalendarPopup(true);
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    m_criterios->addWidget(new QLabel(QStringLiteral("Fecha Inicial"), this), 0, 0);
    m_criterios->addWidget(txtFechaInicio, 0, 1);
    m_criterios->addWidget(new QLabel(QStringLiteral("Fecha Final"), this), 1, 0);
    m_criterios->addWidget(txtFechaFin, 1, 1);

    gridListados = new QTableWidget(this);
    gridListados->setObjectName(QStringLiteral("gridListados"));
    gridListados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridListados->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridListados->verticalHeader()->hide();
    // The stretch of 1 gives the grid all the spare height when the window grows.
    raiz->addWidget(gridListados, 1);

    auto* botones = new QHBoxLayout;
    cmdImprimir = new BriskoButton(this, QStringLiteral("cmdImprimir"));
    cmdImprimir->setCaption(QStringLiteral("Imprimir"));
    cmdImprimir->setBackColor(rgbColor(128, 71, 150));
    cmdImprimir->setForeColor(rgbColor(255, 255, 255));
    cmdExcel = new BriskoButton(this, QStringLiteral("cmdExcel"));
    cmdExcel->setCaption(QStringLiteral("Excel"));
    cmdActualizar = new BriskoButton(this, QStringLiteral("cmdActualizar"));
    cmdActualizar->setCaption(QStringLiteral("&Actualizar"));
    cmdSalir = new BriskoButton(this, QStringLiteral("cmdSalir"));
    cmdSalir->setCaption(QStringLiteral("Salir"));
    cmdSalir->setBackColor(rgbColor(181, 26, 8));
    cmdSalir->setForeColor(rgbColor(255, 255, 255));
    for (BriskoButton* b : { cmdImprimir, cmdExcel, cmdActualizar, cmdSalir }) {
        b->setMinimumSize(twipsToPixels(1300), twipsToPixels(500));
        botones->addWidget(b);
    }
    raiz->addLayout(botones);
    // Checked once, while the window is built: a routine installed later does not enable the
    // button of a window already open. It asks for the same slot that PrinterFlex prints through.
    cmdImprimir->setEnabled(hay_impresion_rejillas());
    connect(cmdImprimir, &BriskoButton::Click, this, &ListadoFechas::cmdImprimir_Click);
    connect(cmdExcel, &BriskoButton::Click, this, &ListadoFechas::cmdExcel_Click);
    connect(cmdSalir, &BriskoButton::Click, this, &QWidget::close);
    resize(twipsToPixels(15000), twipsToPixels(8000));
}

QSize ListadoFechas::sizeHint() const { return QSize(twipsToPixels(15000), twipsToPixels(8000)); }

void ListadoFechas::pon_mes_actual()
{
    const QDate hoy = QDate::currentDate();
    const QDate primero(hoy.year(), hoy.month(), 1);
    txtFechaInicio->setDate(primero);
    // The last day is the first of the next month less one day, which copes with any month length:
    // 01/02/2024 goes to 01/03/2024 and back to 29/02/2024.
    txtFechaFin->setDate(primero.addMonths(1).addDays(-1));
}

// formato holds the captions separated by bars, each with an optional mark:
// ">Importe|<Nombre|Fecha" gives a right column, a left one and one aligned by content. anchos is
// in twips and must have at least one entry per caption, since it is read without a bound.
void ListadoFechas::llena_rejilla(const QString& formato, const int* anchos, const QList<QStringList>& filas)
{
    const QStringList columnas = formato.split(QLatin1Char('|'));
    QStringList titulos;
    QList<bool> general; // no mark: numbers to the right, texts to the left
    m_alineaciones.clear();
    for (const QString& c : columnas) {
        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
        QString t = c;
        // Noted before the mark is removed below; afterwards a marked column could not be told
        // from an unmarked one.
        general << !(t.startsWith(QLatin1Char('>')) || t.startsWith(QLatin1Char('<')));
        if (t.startsWith(QLatin1Char('>')))
            a = Qt::AlignRight | Qt::AlignVCenter;
        if (t.startsWith(QLatin1Char('>')) || t.startsWith(QLatin1Char('<')))
            t.remove(0, 1);
        titulos << t;
        m_alineaciones << a;
    }
    gridListados->setUpdatesEnabled(false);
    gridListados->clear();
    // clear() drops the items and captions but keeps the dimensions, so the old rows are removed
    // here. The columns must exist before the captions are set, because labels beyond the column
    // count are ignored.
    gridListados->setRowCount(0);
    gridListados->setColumnCount(int(titulos.size()));
    gridListados->setHorizontalHeaderLabels(titulos);
    // The stored width, or the caption's when the caption needs more.
    const QFontMetrics medida(gridListados->horizontalHeader()->font());
    // The 12 pixels leave room around the caption: a stored width of 60 pixels with a caption 70
    // wide gives 82.
    for (int c = 0; c < titulos.size(); ++c)
        gridListados->setColumnWidth(c, std::max(twipsToPixels(anchos[c]), medida.horizontalAdvance(titulos[c]) + 12));
    gridListados->setRowCount(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < titulos.size(); ++c) {
            // value() gives an empty text when a row is shorter than the captions, so the missing
            // cells come out blank.
            const QString texto = filas[r].value(c);
            auto* celda = new QTableWidgetItem(texto);
            Qt::Alignment a = m_alineaciones[c];
            if (general[c]) {
                // Accepts digits with dots and an optional decimal comma, so "-3" and "1.234,50"
                // go to the right, while "12/05/2024" and an empty text stay on the left. The
                // choice is made cell by cell and does not alter m_alineaciones.
                static const QRegularExpression numero(QStringLiteral("^-?[0-9][0-9.]*(,[0-9]+)?$"));
                if (numero.match(texto).hasMatch())
                    a = Qt::AlignRight | Qt::AlignVCenter;
            }
            celda->setTextAlignment(a);
            // The grid takes ownership of the item and deletes it when it is cleared or refilled.
            gridListados->setItem(r, c, celda);
        }
    gridListados->setUpdatesEnabled(true);
}

void ListadoFechas::fija_periodo(const QDate& desde, const QDate& hasta)
{
    m_desde = desde;
    m_hasta = hasta;
}

void ListadoFechas::cmdImprimir_Click()
{
    try {
        int32_t opciones = 0;
        // Leaving the dialog without accepting ends here, before anything is prepared.
        if (!muestra_dialogo_imprimir(opciones, 1))
            return;
        // Each end is chosen on its own: one set by fija_periodo wins over its date box, even if
        // the user has changed the box since, and an invalid date falls back to the box.
        const QDate desde = m_desde.isValid() ? m_desde : txtFechaInicio->date();
        const QDate hasta = m_hasta.isValid() ? m_hasta : txtFechaFin->date();
        PrinterFlex flex;
        flex.ColorEncabezado1 = 0;
        flex.ColorEncabezado2 = 0;
        flex.SizeEncabezado1 = 14;
        flex.SizeEncabezado2 = 10;
        flex.TextEncabezado1 = m_encabezado;
        flex.CentrarEncabezado2 = false;
        flex.TextEncabezado2 = QStringLiteral("       CORRESPONDIENTE ENTRE LAS FECHAS ") + vb::cstr(desde)
            + QStringLiteral(" Y ") + vb::cstr(hasta);
        flex.ColorPiePagina = 0;
        flex.SizePiePagina = 10;
        flex.TextPiePagina
            = QStringLiteral("         Fecha de emisión: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
        // Landscape, as the settings take only 0 and 1 for portrait.
        flex.Orientacion = 2;
        flex.AjustarColumnas = true;
        flex.FinDocumento = true;
        flex.ImprimirFlexGrid(*gridListados);
    } catch (const std::exception& e) {
        // Errors are shown here because Qt does not support exceptions leaving a slot through the
        // signal that called it.
        muestra_error(e);
    }
}

void ListadoFechas::cmdExcel_Click()
{
    if (!hay_filas_que_exportar(*gridListados->model()))
        return;
    try {
        // The window title becomes the file name, so a title must hold only characters that the
        // file system accepts.
        const QString ruta = QDir(programFolder()).filePath(windowTitle() + QStringLiteral(".xls"));
        // Opened only when the export reports success, and by the path that ruta_excel returns,
        // not by ruta itself.
        if (exporta_rejilla_excel(ruta, *gridListados->model()))
            abre_con_shell(ruta_excel(ruta), QStringLiteral("open"));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

} // namespace vq
