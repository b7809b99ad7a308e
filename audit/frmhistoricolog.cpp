/*
 * Runs the log query over a date range, an operation and a waiter, and shows its rows with their
 * total. The constructor builds the controls, then inicio_formulario fills the filters and starts
 * the first query; after that the update button repeats Cargar_Consulta. The m_listo flag keeps a
 * query from running on half-filled filters.
 */
#include "audit/frmhistoricolog.h"

#include "audit/consultashistorico.h"
#include "core/controllog.h"
#include "controls/briskobutton.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vq::auditoria {

frmHistoricoLog::frmHistoricoLog(QWidget* parent)
    : ListadoFechas(QStringLiteral("Historicos de Logs"), QStringLiteral("HISTÓRICO DE LOG"), parent)
{
    setObjectName(QStringLiteral("frmHistoricoLog"));
    cmbtipo = new QComboBox(this);
    cmbtipo->setObjectName(QStringLiteral("cmbtipo"));
    cmdCamareros = new QComboBox(this);
    cmdCamareros->setObjectName(QStringLiteral("cmdCamareros"));
    txtTotal = new QLineEdit(this);
    txtTotal->setObjectName(QStringLiteral("txtTotal"));
    txtTotal->setReadOnly(true);
    txtTotal->setAlignment(Qt::AlignRight);
    criterios()->addWidget(cmbtipo, 0, 2);
    criterios()->addWidget(cmdCamareros, 1, 2);
    criterios()->addWidget(new QLabel(QStringLiteral("Total"), this), 0, 3);
    criterios()->addWidget(txtTotal, 0, 4);
    connect(cmdActualizar, &BriskoButton::Click, this, &frmHistoricoLog::Cargar_Consulta);
    inicio_formulario();
}

void frmHistoricoLog::inicio_formulario()
{
    m_listo = false;
    cmbtipo->clear();
    const QStringList& nombres = nombres_operaciones_log();
    // The position in the list is the operation code the filter sends, so the names must stay in
    // code order without gaps.
    for (int i = 0; i <= operacion_log::ImpresionTicket; ++i)
        cmbtipo->addItem(nombres[i]);
    cmbtipo->setCurrentIndex(0);
    cmdCamareros->clear();
    try {
        const QStringList camareros = entradas_camareros_log();
        cmdCamareros->addItems(camareros);
        // With no entries the index is -1. A failed read also leaves the list empty, and the query
        // below still runs with that index and an empty text.
        cmdCamareros->setCurrentIndex(camareros.isEmpty() ? -1 : 0);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    pon_mes_actual();
    txtTotal->clear();
    // Must come before the call below, which would otherwise return without querying.
    m_listo = true;
    Cargar_Consulta();
}

void frmHistoricoLog::Cargar_Consulta()
{
    if (!m_listo)
        return;
    FiltroLog filtro;
    filtro.desde = txtFechaInicio->date();
    filtro.hasta = txtFechaFin->date();
    filtro.operacion = cmbtipo->currentIndex();
    filtro.camarero = cmdCamareros->currentIndex();
    filtro.texto_camarero = cmdCamareros->currentText();
    try {
        const ResultadoLog r = consulta_historico_log(filtro);
        llena_rejilla(kFormatoRejillaLog, kAnchosRejillaLog, r.filas);
        // A query with no rows leaves no total behind.
        txtTotal->setText(r.total ? formatea_valor(QVariant::fromValue(*r.total), estado().MonedaPrincipal) : QString());
    } catch (const std::exception& e) {
        // Empties the grid, so rows of an earlier query are not taken for the result of the new
        // filters.
        llena_rejilla(kFormatoRejillaLog, kAnchosRejillaLog, {});
        txtTotal->clear();
        muestra_error(e);
    }
}

} // namespace vq::auditoria
