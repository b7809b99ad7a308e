/*
 * Builds the filter fields, the grid and the buttons, and runs the report again whenever a filter
 * changes. CargarConsulta collects the fields into a filter, lets carga_informe_horas read and add
 * up, and fills and colours the grid. Printing and export work from that grid and not from the
 * database, so they give out the rows last loaded. m_cargando is the guard that holds reloads back
 * until the constructor has set the fields; the constructor then loads once itself.
 */
#include "pos/personal/frminformecontrolpersonal.h"

#include "controls/briskobutton.h"
#include "core/dialogoimprimir.h"
#include "core/errores.h"
#include "core/exportaexcel.h"
#include "forms/exportainformes.h"
#include "core/sistema.h"
#include "forms/impresioninformes.h"
#include "forms/registroscontroles.h"
#include "platform/twips.h"
#include "platform/ui/olecolor.h"
#include "platform/windowservices.h"
#include "pos/dialogos/dialogotactil.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <cmath>

namespace vq::pos {

namespace {
    // The buttons share one row and one size and differ only in their left edge, given in twips.
    // The parent widget owns the button.
    controls::BriskoButton* boton_informe(const QString& nombre, const QString& texto, QWidget* padre, int izquierda)
    {
        auto* b = new controls::BriskoButton(padre);
        b->setObjectName(nombre);
        b->setCaption(texto);
        b->setGeometry(rectFromTwips(izquierda, 7050, 2640, 840));
        return b;
    }
} // namespace

FrmInformeControlPersonal::FrmInformeControlPersonal(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmInformeControlPersonal"));
    setModal(true);
    resize(twipsToPixels(12435), twipsToPixels(8010));

    QFont grande(QStringLiteral("Arial Rounded MT Bold"));
    grande.setPointSizeF(15.75);

    auto* l0 = new QLabel(QStringLiteral("Fecha Inicial"), this);
    l0->setGeometry(rectFromTwips(0, 225, 2025, 400));
    auto* l1 = new QLabel(QStringLiteral("Fecha Final"), this);
    l1->setGeometry(rectFromTwips(0, 825, 2025, 400));
    m_txtFechaInicio = new QDateEdit(this);
    m_txtFechaInicio->setObjectName(QStringLiteral("txtFechaInicio"));
    m_txtFechaInicio->setCalendarPopup(true);
    m_txtFechaInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_txtFechaInicio->setGeometry(rectFromTwips(2175, 150, 2025, 480));
    m_txtFechaFin = new QDateEdit(this);
    m_txtFechaFin->setObjectName(QStringLiteral("txtFechaFin"));
    m_txtFechaFin->setCalendarPopup(true);
    m_txtFechaFin->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_txtFechaFin->setGeometry(rectFromTwips(2175, 750, 2025, 480));

    m_cmbCamareros = new QComboBox(this);
    m_cmbCamareros->setObjectName(QStringLiteral("cmbCamareros"));
    m_cmbCamareros->setEditable(true);
    m_cmbCamareros->setFont(grande);
    m_cmbCamareros->setGeometry(rectFromTwips(4275, 750, 3990, 480));
    m_cmbEstado = new QComboBox(this);
    m_cmbEstado->setObjectName(QStringLiteral("cmbEstado"));
    m_cmbEstado->setEditable(true);
    m_cmbEstado->setFont(grande);
    m_cmbEstado->setGeometry(rectFromTwips(8475, 750, 3915, 480));
    // The first item becomes the current one, so the report opens with entries and exits. The
    // other two texts go into the query as they are and must equal the stored accion.
    m_cmbEstado->addItems({ kEntradasSalidas, QStringLiteral("Entrada"), QStringLiteral("Salida") });

    // The seven columns must stay in step with columnas_informe_horas and with the cell list in
    // CargarConsulta; colorearFila also relies on the action being in column 1.
    m_msfInforme = new QTableWidget(0, 7, this);
    m_msfInforme->setObjectName(QStringLiteral("msfInforme"));
    m_msfInforme->setHorizontalHeaderLabels(columnas_informe_horas());
    m_msfInforme->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_msfInforme->verticalHeader()->hide();
    m_msfInforme->setGeometry(rectFromTwips(150, 1350, 12240, 5340));

    m_cmdImprimir = boton_informe(QStringLiteral("cmdImprimir"), QStringLiteral("Imprimir"), this, 150);
    m_cmdImprimir->setEnabled(hay_impresion_rejillas());
    connect(m_cmdImprimir, &controls::BriskoButton::Click, this, [this] { cmdImprimir_Click(); });
    auto* excel = boton_informe(QStringLiteral("cmdExcell"), QStringLiteral("Excell"), this, 5025);
    connect(excel, &controls::BriskoButton::Click, this, [this] { cmdExcell_Click(); });
    auto* salir = boton_informe(QStringLiteral("cmdSalir"), QStringLiteral("Salir"), this, 9600);
    connect(salir, &controls::BriskoButton::Click, this, [this] { cmdSalir_Click(); });

    // Drawn for 1024 x 768: on a larger touch screen the same window, bigger.
    m_factor = factor_pantalla_tactil(this);
    escala_controles_tactiles(this, m_factor);
    resize(size() * m_factor);
    // Default section sizes belong to the headers and get the factor here, rounded to whole
    // pixels: at 1.25 a column of 100 becomes 125 and a row of 30 becomes 38.
    m_msfInforme->horizontalHeader()->setDefaultSectionSize(
        int(std::lround(m_msfInforme->horizontalHeader()->defaultSectionSize() * m_factor)));
    m_msfInforme->verticalHeader()->setDefaultSectionSize(
        int(std::lround(m_msfInforme->verticalHeader()->defaultSectionSize() * m_factor)));

    try {
        llena_lista_tabla(m_cmbCamareros, QStringLiteral("Camareros"), QStringLiteral("Codigo"),
            QStringLiteral("Nombre"), false, {}, true);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    setWindowTitle(kTituloInformeHoras);
    const QDate hoy = QDate::currentDate();
    // From the first to the last day of the current month: in a leap February, from 01 to 29.
    m_txtFechaInicio->setDate(QDate(hoy.year(), hoy.month(), 1));
    m_txtFechaFin->setDate(QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));

    // Both combos are editable and report each change of text, so typing 12 runs the report for 1
    // and then for 12.
    auto recarga = [this] {
        if (!m_cargando)
            CargarConsulta();
    };
    connect(m_txtFechaInicio, &QDateEdit::dateChanged, this, recarga);
    connect(m_txtFechaFin, &QDateEdit::dateChanged, this, recarga);
    connect(m_cmbCamareros, &QComboBox::currentTextChanged, this, recarga);
    connect(m_cmbEstado, &QComboBox::currentTextChanged, this, recarga);
    // Lowered only when all fields hold their first values; the call below is then the single load
    // of the opening.
    m_cargando = false;
    CargarConsulta();
}

void FrmInformeControlPersonal::CargarConsulta()
{
    FiltroInformeHoras filtro;
    filtro.inicio = m_txtFechaInicio->date();
    filtro.fin = m_txtFechaFin->date();
    filtro.camarero = m_cmbCamareros->currentText();
    filtro.estado = m_cmbEstado->currentText();
    // Emptied before reading, so that a failed read or an empty result does not leave rows of the
    // previous filter under the new one.
    m_msfInforme->setRowCount(0);
    InformeHoras informe;
    try {
        informe = carga_informe_horas(filtro);
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
        return;
    }
    if (informe.filas.isEmpty())
        return;
    m_msfInforme->setRowCount(static_cast<int>(informe.filas.size()));
    for (int r = 0; r < informe.filas.size(); ++r) {
        const FilaInformeHoras& f = informe.filas[r];
        const QStringList celdas { f.id, f.accion, f.nombre, f.fecha, f.hora, f.calculo, f.observaciones };
        for (int c = 0; c < celdas.size(); ++c)
            m_msfInforme->setItem(r, c, new QTableWidgetItem(celdas[c]));
        // The separator and the sum carry the type Total and get the dark colour; events are
        // coloured by their action.
        if (f.tipo == FilaInformeHoras::Total)
            colorearFilaNegro(r);
        else
            colorearFila(r);
    }
    // The ID column shrinks to one pixel but keeps its cells in the grid's model, which is what
    // the export receives.
    m_msfInforme->setColumnWidth(0, 1);
    m_msfInforme->setColumnWidth(6, int(std::lround(twipsToPixels(5900) * m_factor)));
}

void FrmInformeControlPersonal::colorearFila(int fila)
{
    // The action is read back from the grid, so the row must be filled before it is coloured. A
    // row without an item in column 1 counts as an entry.
    const bool salida = m_msfInforme->item(fila, 1) && m_msfInforme->item(fila, 1)->text() == QLatin1String("Salida");
    // OLE colours hold red in the lowest byte and green in the next: 0x80 is a dark red for exits,
    // 0x8000 a dark green for the rest.
    const QColor fondo = colorFromOle(salida ? 0x80 : 0x8000);
    for (int c = 1; c < m_msfInforme->columnCount(); ++c)
        if (QTableWidgetItem* i = m_msfInforme->item(fila, c)) {
            i->setBackground(fondo);
            i->setForeground(Qt::white);
        }
}

void FrmInformeControlPersonal::colorearFilaNegro(int fila)
{
    // Starts at 1 like colorearFila, leaving the narrow ID column alone, and passes over cells
    // without an item.
    for (int c = 1; c < m_msfInforme->columnCount(); ++c)
        if (QTableWidgetItem* i = m_msfInforme->item(fila, c)) {
            i->setBackground(colorFromOle(0x0F));
            i->setForeground(Qt::white);
        }
}

void FrmInformeControlPersonal::cmdImprimir_Click()
{
    // Asked again although the button is disabled in this case, since the handler is public and
    // can be called without the button.
    if (!hay_impresion_rejillas())
        return;
    int32_t flags = 0;
    // Leaving the print dialog without confirming ends here, before anything is prepared.
    if (!muestra_dialogo_imprimir(flags, 1))
        return;
    PrinterFlex impresora;
    impresora.TextEncabezado1 = windowTitle();
    impresora.ColorEncabezado1 = 0;
    impresora.SizeEncabezado1 = 14;
    // The dates come from the fields and not from the rows. They agree with the grid because every
    // change of date reloads it.
    impresora.TextEncabezado2
        = encabezado_informe_horas(m_txtFechaInicio->date().toString(QStringLiteral("dd/MM/yyyy")),
            m_txtFechaFin->date().toString(QStringLiteral("dd/MM/yyyy")));
    impresora.ColorEncabezado2 = 0;
    impresora.SizeEncabezado2 = 10;
    impresora.CentrarEncabezado2 = false;
    impresora.TextPiePagina = pie_informe_horas(QDate::currentDate());
    impresora.ColorPiePagina = 0;
    impresora.SizePiePagina = 10;
    impresora.Orientacion = 2;
    impresora.AjustarColumnas = true;
    impresora.FinDocumento = true;
    // Comes last: the headings, footer and layout set above must be in place when the grid is
    // printed.
    impresora.ImprimirFlexGrid(*m_msfInforme);
}

void FrmInformeControlPersonal::cmdExcell_Click()
{
    if (!hay_filas_que_exportar(*m_msfInforme->model()))
        return;
    const QString ruta = ruta_excel_informe_horas();
    // The question appears only when the workbook exists; any answer but Yes keeps the old file
    // and ends the export.
    if (QFileInfo::exists(ruta)
        && msgBox(QStringLiteral("El fichero ") + ruta + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"),
               MsgIcon::Question, MsgButtons::YesNo)
            != MsgResult::Yes)
        return;
    // The workbook is opened only when the export reports success.
    if (exporta_rejilla_excel(ruta, *m_msfInforme->model()))
        abre_con_shell(ruta, QStringLiteral("open"));
}

void FrmInformeControlPersonal::cmdSalir_Click() { reject(); }

} // namespace vq::pos
