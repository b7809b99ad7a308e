// The till history in the tills window: the month-by-month totals with their
// chart, and the documents of the till. The figures come from historialcaja;
// this file puts them on the tabs' controls.

#include "cashclosing/frmcajas.h"
#include "cashclosing/cajas.h"
#include "cashclosing/historialcaja.h"
#include "core/estado.h"
#include "core/utilidades.h"
#include "forms/formularios.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QChartView>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace vq::caja {

namespace {
    // The hourglass while the figures are read.
    struct RelojHistorial {
        // A scope guard: the destructor clears the busy state even when a read throws. Its users
        // close the scope before showing a message, so no box appears under the hourglass.
        RelojHistorial() { services().setBusy(true); }
        ~RelojHistorial() { services().setBusy(false); }
    };

    // Copies the top-level rows as text, one cell per column, so that the chart's calculation
    // needs no widget. An empty list gives an empty vector.
    QVector<QStringList> filas_de(const QTreeWidget* lista)
    {
        QVector<QStringList> filas;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lista->topLevelItem(i);
            QStringList f;
            for (int c = 0; c < lista->columnCount(); ++c)
                f << item->text(c);
            filas.push_back(f);
        }
        return filas;
    }
} // namespace

// Recomputes the monthly totals of the till whose code is in the form. Rows and error are copied
// out of the inner block so that they outlive the busy scope.
void frmcajas::calcula_acumulados()
{
    QVector<QStringList> filas;
    QString error;
    {
        const RelojHistorial reloj;
        lvAcumulados->clear();
        const ResultadoAcumuladosCaja r = calcula_acumulados_caja(
            { bdCampo[LogicaCajas::Codigo]->text(), chkIncluir[1]->isChecked(), QDate() });
        filas = r.filas;
        error = r.error;
    }
    // The list was cleared before the computation, so an error leaves it empty rather than with an
    // earlier till's months.
    if (!error.isEmpty()) {
        msgBox(error, MsgIcon::None, MsgButtons::Ok);
        return;
    }
    // Focus goes to the list when it is on view and to the chart otherwise; the cast gives both
    // branches one pointer type.
    pon_filas_acumulados(filas);
    (lvAcumulados->isVisible() ? static_cast<QWidget*>(lvAcumulados) : graAcumulados)->setFocus();
}

// The chart: one point per month row of the list, never "Suma" nor "Media
// Mensual", of the kind chosen in comAcumulados1.
void frmcajas::comAcumulados1_Click()
{
    // The points are read back from the list's cells, so the list has to be filled before the
    // chart is drawn.
    QStringList meses;
    QList<double> valores;
    for (const PuntoGrafico& p : puntos_grafico(filas_de(lvAcumulados), comAcumulados1->currentIndex())) {
        meses << p.etiqueta;
        valores << p.valor;
    }
    dibuja_grafico(meses, valores);
}

// Leaves the tab empty with the right columns. These depend on the second currency and on
// chkIncluir[2], so it has to run again before a load when either has changed.
void frmcajas::configura_documentos()
{
    const EstadoGlobal& e = estado();
    lvDocumentos->clear();
    const QVector<ColumnaDocumentos> columnas = columnas_documentos(e.MonedaDual, chkIncluir[2]->isChecked());
    lvDocumentos->setColumnCount(int(columnas.size()));
    QStringList titulos;
    for (const ColumnaDocumentos& c : columnas)
        titulos << c.titulo;
    lvDocumentos->setHeaderLabels(titulos);
    for (int i = 0; i < columnas.size(); ++i) {
        lvDocumentos->setColumnWidth(i, twipsToPixels(columnas[i].ancho));
        lvDocumentos->headerItem()->setTextAlignment(
            i, (columnas[i].derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // Index 0 is the total of the whole list and index 1 that of the selection.
    for (size_t k = 0; k < 2; ++k) {
        etiNombreTotal[k]->clear();
        etiEuroTotal[k]->clear();
    }
}

// Loads the documents in a fixed order: columns, rows, overall total, then the first selection. On
// an error the totals stay blank, as configura_documentos left them.
void frmcajas::actualiza_documentos()
{
    configura_documentos();
    ResultadoDocumentosCaja r;
    {
        const RelojHistorial reloj;
        r = carga_documentos_caja({ bdCampo[LogicaCajas::Codigo]->text(), comTipDocumentos->currentText(),
            chkFecha[0]->isChecked(), texFecha[0]->text(), texFecha[1]->text(), chkIncluir[2]->isChecked() });
    }
    const bool ordenada = lvDocumentos->isSortingEnabled();
    // With sorting on, a tree widget moves rows while they are being inserted; the earlier setting
    // is restored once the list is full.
    lvDocumentos->setSortingEnabled(false);
    {
        // Signals stay blocked during the fill so that no handler works on a half-filled list.
        const QSignalBlocker b(lvDocumentos);
        for (const FilaDocumentoCaja& f : r.filas) {
            QStringList celdas { f.tipo, f.numero, f.fecha, f.importe };
            // The first four cells are fixed; the company goes in as a fifth when the result has
            // more than four columns.
            if (r.columnas.size() > 4)
                celdas << f.empresa;
            auto* item = new QTreeWidgetItem(lvDocumentos, celdas);
            // The company file travels hidden in column 0, where abre_documento_lista reads it.
            item->setData(0, Qt::UserRole, f.fichero);
            for (int c = 0; c < r.columnas.size(); ++c)
                if (r.columnas[c].derecha)
                    item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    lvDocumentos->setSortingEnabled(ordenada);
    if (!r.error.isEmpty()) {
        msgBox(r.error, MsgIcon::None, MsgButtons::Ok);
        return;
    }
    etiNombreTotal[0]->setText(texto_suma(r.total));
    etiEuroTotal[0]->setText(texto_suma_otra_moneda(r.total));
    lvDocumentos->setFocus();
    // The first row stands selected, and its amount is the selected total;
    // the "[Ninguno]" row leaves that total blank.
    if (r.filas.size() == 1 && r.filas[0].tipo == kNingunDocumento)
        return;
    // The blocker has ended by now, so this selection is signalled as a user's would be.
    if (QTreeWidgetItem* primero = lvDocumentos->topLevelItem(0))
        lvDocumentos->setCurrentItem(primero);
}

// The argument is not needed, as the kind is read from the combo's text. Documents of the previous
// kind are cleared so that they do not stand under the new captions.
void frmcajas::comTipDocumentos_Click(int)
{
    limpia_documentos();
    pon_rotulos_documentos();
}

void frmcajas::pon_rotulos_documentos()
{
    // At least two captions must come back, since 0 and 1 are read without a check.
    const QStringList rotulos = rotulos_totales(comTipDocumentos->currentText());
    LabelSuma[0]->setText(rotulos[0]);
    LabelSuma[1]->setText(rotulos[1]);
}

// Totals the selected rows from their displayed text, filling just the kind and the amount. Since
// filas holds selected rows alone, the indexes simply count up: three rows give 0, 1, 2. Columns 0
// and 3 must match the cell order in actualiza_documentos.
void frmcajas::calcula_totales_documentos()
{
    QVector<FilaDocumentoCaja> filas;
    QVector<int> indices;
    for (QTreeWidgetItem* item : lvDocumentos->selectedItems()) {
        FilaDocumentoCaja f;
        f.tipo = item->text(0);
        f.importe = item->text(3);
        indices << int(filas.size());
        filas << f;
    }
    const Currency total = total_mostrado(filas, indices, comTipDocumentos->currentText());
    etiNombreTotal[1]->setText(texto_suma(total));
    etiEuroTotal[1]->setText(texto_suma_otra_moneda(total));
}

QString frmcajas::titulo_documentos() const
{
    return titulo_documentos_caja(bdCampo[LogicaCajas::Codigo]->text(), bdCampo[LogicaCajas::Nombre]->text());
}

void frmcajas::abre_documento_lista()
{
    if (lvDocumentos->topLevelItemCount() == 0)
        return;
    // The current row wins over the selection; with neither, nothing is opened.
    QTreeWidgetItem* item = lvDocumentos->currentItem();
    if (!item) {
        const auto seleccion = lvDocumentos->selectedItems();
        if (seleccion.isEmpty())
            return;
        item = seleccion.first();
    }
    // The editors work on the open company: a movement of another company
    // file is not opened there (the same number there is another movement).
    const QString fichero = item->data(0, Qt::UserRole).toString();
    // A row without a file name counts as belonging to the open company. Case is ignored, so
    // Datos.mdb and DATOS.MDB are the same file.
    if (!fichero.isEmpty() && fichero.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) != 0) {
        msgBox(QStringLiteral("Este documento pertenece a otra empresa (") + fichero
                + QStringLiteral("). Abra esa empresa para verlo."),
            MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    const QString tipo = item->text(0);
    abre_ficha_registro(dime_formulario_documento(tipo), item->text(1), tipo);
}

} // namespace vq::caja
