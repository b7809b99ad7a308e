/*
 * Runs the document history window: it gathers dates, kind and number into a filter, has the query
 * function produce the rows and puts them in the grid. Changes to the criteria lead to
 * Cargar_Consulta, which does nothing until inicio_formulario has set m_cargado. A double click
 * takes the ID from the first column of the row and opens the viewer on that version.
 */
#include "audit/frmhistoricoley.h"

#include "audit/consultashistorico.h"
#include "controls/briskobutton.h"
#include "core/errores.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/windowservices.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

namespace vq::auditoria {

FrmHistoricoLey::FrmHistoricoLey(QWidget* parent)
    : ListadoFechas(QStringLiteral("Historico Transacciones"), QStringLiteral("Historico Transacciones"), parent)
{
    setObjectName(QStringLiteral("FrmHistoricoLey"));
    cmbtipo = new QComboBox(this);
    cmbtipo->setObjectName(QStringLiteral("cmbtipo"));
    cmbtipo->setEditable(true);
    // Text typed into the box serves as a filter and is not added to its list.
    cmbtipo->setInsertPolicy(QComboBox::NoInsert);
    txtDocumento = new QLineEdit(this);
    txtDocumento->setObjectName(QStringLiteral("txtDocumento"));
    // Leaving the number box has to run the query; eventFilter catches that moment.
    txtDocumento->installEventFilter(this);
    criterios()->addWidget(new QLabel(QStringLiteral("Tipo Documento"), this), 0, 2);
    criterios()->addWidget(cmbtipo, 0, 3);
    criterios()->addWidget(new QLabel(QStringLiteral("Numero Documento"), this), 0, 4);
    criterios()->addWidget(txtDocumento, 0, 5);

    connect(cmdActualizar, &BriskoButton::Click, this, &FrmHistoricoLey::Cargar_Consulta);
    // activated comes from the user's choice, not from changes made in code, so refilling the box
    // does not trigger a query.
    connect(cmbtipo, &QComboBox::activated, this, [this](int) { Cargar_Consulta(); });
    connect(txtFechaInicio, &QDateEdit::dateChanged, this, [this] { Cargar_Consulta(); });
    connect(txtFechaFin, &QDateEdit::dateChanged, this, [this] { Cargar_Consulta(); });
    connect(gridListados, &QTableWidget::cellDoubleClicked, this, [this] { gridListados_DblClick(); });
    inicio_formulario();
}

bool FrmHistoricoLey::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == txtDocumento && evento->type() == QEvent::FocusOut)
        Cargar_Consulta();
    // The event is passed on, so the box still does its own work on losing focus.
    return ListadoFechas::eventFilter(objeto, evento);
}

void FrmHistoricoLey::inicio_formulario()
{
    // Setting the dates below fires dateChanged. With the flag down those calls return at once,
    // and a single query runs at the end.
    m_cargado = false;
    txtDocumento->clear();
    cmbtipo->clear();
    cmbtipo->addItem(QStringLiteral("Todos"));
    try {
        cmbtipo->addItems(tipos_en_historico());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    cmbtipo->setCurrentIndex(0);
    pon_mes_actual();
    m_cargado = true;
    Cargar_Consulta();
}

void FrmHistoricoLey::Cargar_Consulta()
{
    if (!m_cargado)
        return;
    FiltroHistorico filtro;
    filtro.desde = txtFechaInicio->date();
    filtro.hasta = txtFechaFin->date();
    // Anything but the first entry, chosen or typed, is a kind to match.
    const QString tipo = cmbtipo->currentText();
    if (!(cmbtipo->currentIndex() == 0 && tipo == cmbtipo->itemText(0)))
        filtro.tipo = tipo;
    try {
        filtro.numero = numero_documento_historico(txtDocumento->text());
    } catch (const VqError& e) {
        // A bad number ends the call before the grid is touched, so the previous rows stay.
        msgBox(e.descripcion(), MsgIcon::Information, MsgButtons::Ok, windowTitle());
        return;
    }
    try {
        llena_rejilla(kFormatoRejillaHistorico, kAnchosRejillaHistorico, consulta_historico_documentos(filtro));
    } catch (const std::exception& e) {
        // After a failed query the grid is emptied, so old rows are not taken for the answer to
        // the new filter.
        llena_rejilla(kFormatoRejillaHistorico, kAnchosRejillaHistorico, {});
        muestra_error(e);
    }
}

void FrmHistoricoLey::gridListados_DblClick()
{
    const int fila = gridListados->currentRow();
    if (fila < 0 || !gridListados->item(fila, 0))
        return;
    bool ok = false;
    // Column 0 holds the version's ID as text; a cell that is not a whole number, such as an empty
    // one, opens nothing.
    const int32_t id = gridListados->item(fila, 0)->text().toInt(&ok);
    if (!ok)
        return;
    try {
        // The guarded pointer turns null if the viewer is destroyed while closing, and deleting
        // null does nothing.
        QPointer<QWidget> visor = crea_formulario(QStringLiteral("frmHistoricoLeyVisor"));
        // The ID must be handed over before the window is shown, because the viewer loads its
        // version on its first show.
        pon_entrada(visor, EntradaVentana::NumDocumento, id);
        muestra_modal(visor);
        delete visor.data(); // unless it went with its closing
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

} // namespace vq::auditoria
