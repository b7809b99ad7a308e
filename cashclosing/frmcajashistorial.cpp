// The till history in the tills window: the month-by-month totals with their
// chart, and the documents of the till. The figures come from historialcaja;
// this file puts them on the tabs' controls.

#include "cashclosing/frmcajas.h"
#include "cashclosing/cajas.h"
#include "cashclosing/historialcaja.h"
#include "core/estado.h"
#include "core/utilidades.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QValueAxis>

namespace vq::caja {

namespace {
    // The hourglass while the figures are read.
    struct RelojHistorial {
        RelojHistorial() { services().setBusy(true); }
        ~RelojHistorial() { services().setBusy(false); }
    };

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
    if (!error.isEmpty()) {
        msgBox(error, MsgIcon::None, MsgButtons::Ok);
        return;
    }
    for (const QStringList& f : filas) {
        auto* item = new QTreeWidgetItem(lvAcumulados, f);
        for (int c = 1; c < f.size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    comAcumulados1_Click();
    (lvAcumulados->isVisible() ? static_cast<QWidget*>(lvAcumulados) : graAcumulados)->setFocus();
}

void frmcajas::comAcumulados1_Click()
{
    m_grafico->removeAllSeries();
    for (QAbstractAxis* eje : m_grafico->axes())
        m_grafico->removeAxis(eje);
    const QVector<PuntoGrafico> puntos = puntos_grafico(filas_de(lvAcumulados), comAcumulados1->currentIndex());
    if (puntos.isEmpty())
        return;
    auto* ejeX = new QBarCategoryAxis;
    auto* ejeY = new QValueAxis;
    double maximo = 0;
    for (const PuntoGrafico& p : puntos) {
        ejeX->append(p.etiqueta);
        maximo = std::max(maximo, p.valor);
    }
    m_grafico->addAxis(ejeX, Qt::AlignBottom);
    m_grafico->addAxis(ejeY, Qt::AlignLeft);
    const QString tipo = comAcumulados2->currentText();
    QAbstractSeries* serie = nullptr;
    if (tipo == u"B. Verticales") {
        auto* barras = new QBarSeries;
        auto* conjunto = new QBarSet(comAcumulados1->currentText());
        for (const PuntoGrafico& p : puntos)
            *conjunto << p.valor;
        barras->append(conjunto);
        serie = barras;
    } else {
        auto* linea = new QLineSeries;
        linea->setName(comAcumulados1->currentText());
        for (int i = 0; i < puntos.size(); ++i) {
            if (tipo == u"Paso") {
                linea->append(i - 0.5, puntos[i].valor);
                linea->append(i + 0.5, puntos[i].valor);
            } else {
                linea->append(i, puntos[i].valor);
            }
        }
        if (tipo == u"Area") {
            auto* area = new QAreaSeries(linea);
            area->setName(comAcumulados1->currentText());
            serie = area;
        } else {
            serie = linea;
        }
    }
    m_grafico->addSeries(serie);
    serie->attachAxis(ejeX);
    serie->attachAxis(ejeY);
    ejeY->setRange(std::min(0.0, ejeY->min()), maximo > 0 ? maximo * 1.1 : 1.0);
    m_grafico->setProperty("tipoGrafico", tipo);
}

void frmcajas::comAcumulados2_Click()
{
    const QString tipo = comAcumulados2->currentText();
    if (tipo != u"B. Verticales" && tipo != u"Líneas" && tipo != u"Area" && tipo != u"Paso")
        return;
    comAcumulados1_Click();
}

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
    for (size_t k = 0; k < 2; ++k) {
        etiNombreTotal[k]->clear();
        etiEuroTotal[k]->clear();
    }
}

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
    lvDocumentos->setSortingEnabled(false);
    {
        const QSignalBlocker b(lvDocumentos);
        for (const FilaDocumentoCaja& f : r.filas) {
            QStringList celdas { f.tipo, f.numero, f.fecha, f.importe };
            if (r.columnas.size() > 4)
                celdas << f.empresa;
            auto* item = new QTreeWidgetItem(lvDocumentos, celdas);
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
    etiNombreTotal[0]->setText(texto_total_documentos(r.total));
    etiEuroTotal[0]->setText(texto_otra_moneda(r.total));
    lvDocumentos->setFocus();
    // The first row stands selected, and its amount is the selected total;
    // the "[Ninguno]" row leaves that total blank.
    if (r.filas.size() == 1 && r.filas[0].tipo == kNingunDocumento)
        return;
    if (QTreeWidgetItem* primero = lvDocumentos->topLevelItem(0))
        lvDocumentos->setCurrentItem(primero);
}

void frmcajas::comTipDocumentos_Click()
{
    limpia_documentos();
    const QStringList rotulos = rotulos_totales(comTipDocumentos->currentText());
    Label50->setText(rotulos[0]);
    Label51->setText(rotulos[1]);
}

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
    etiNombreTotal[1]->setText(texto_total_documentos(total));
    etiEuroTotal[1]->setText(texto_otra_moneda(total));
}

void frmcajas::imprime_documentos(bool solo_seleccionadas)
{
    imprime_lista(*lvDocumentos,
        titulo_documentos_caja(bdCampo[LogicaCajas::Codigo]->text(), bdCampo[LogicaCajas::Nombre]->text()),
        solo_seleccionadas, QString(), QString(), QString(), QString(), true, true, false);
}

void frmcajas::abre_documento_lista()
{
    if (lvDocumentos->topLevelItemCount() == 0)
        return;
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
