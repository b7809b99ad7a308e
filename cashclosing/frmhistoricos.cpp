#include "cashclosing/frmhistoricos.h"

#include "cashclosing/historicoscierres.h"
#include "controls/briskobutton.h"
#include "core/dialogoimprimir.h"
#include "core/estado.h"
#include "core/exportaexcel.h"
#include "core/sistema.h"
#include "forms/impresioninformes.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vq::caja {

frmHistoricos::frmHistoricos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistoricos"));
    setWindowTitle(kVentanaHistoricos);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto* marco = new QGroupBox(QStringLiteral("Cajas"), this);
    marco->setObjectName(QStringLiteral("frmcajas"));
    auto* m = new QHBoxLayout(marco);
    optCajas[0] = new QRadioButton(QStringLiteral("Caja"), marco);
    optCajas[1] = new QRadioButton(QStringLiteral("Todas"), marco);
    optCajas[0]->setObjectName(QStringLiteral("optCajas_0"));
    optCajas[1]->setObjectName(QStringLiteral("optCajas_1"));
    optCajas[0]->setChecked(true);
    txtCaja = new QLineEdit(marco);
    txtCaja->setObjectName(QStringLiteral("txtCaja"));
    // Only digits reach the till box.
    txtCaja->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), txtCaja));
    m->addWidget(optCajas[0]);
    m->addWidget(txtCaja);
    m->addWidget(optCajas[1]);
    arriba->addWidget(marco);
    auto* fechas = new QGridLayout;
    txtFechaInicio = new QDateEdit(QDate::currentDate(), this);
    txtFechaFin = new QDateEdit(QDate::currentDate(), this);
    txtFechaInicio->setObjectName(QStringLiteral("txtFechaInicio"));
    txtFechaFin->setObjectName(QStringLiteral("txtFechaFin"));
    for (QDateEdit* d : { txtFechaInicio, txtFechaFin }) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    fechas->addWidget(new QLabel(QStringLiteral("Fecha Inicial"), this), 0, 0);
    fechas->addWidget(txtFechaInicio, 0, 1);
    fechas->addWidget(new QLabel(QStringLiteral("Fecha Final"), this), 1, 0);
    fechas->addWidget(txtFechaFin, 1, 1);
    arriba->addLayout(fechas);
    comImpresora = new QComboBox(this);
    comImpresora->setObjectName(QStringLiteral("comImpresora"));
    arriba->addWidget(new QLabel(QStringLiteral("Elegir impresora"), this));
    arriba->addWidget(comImpresora, 1);
    v->addLayout(arriba);

    lvListados = new QTreeWidget(this);
    lvListados->setObjectName(QStringLiteral("lvListados"));
    lvListados->setRootIsDecorated(false);
    lvListados->setUniformRowHeights(true);
    v->addWidget(lvListados, 1);
    gridListados = new QTableWidget(this);
    gridListados->setObjectName(QStringLiteral("gridListados"));
    gridListados->hide();

    auto* botones = new QHBoxLayout;
    const auto boton = [&](const char* nombre, const char* rotulo) {
        auto* b = new controls::BriskoButton(this, QString::fromUtf8(nombre));
        b->setObjectName(QString::fromUtf8(nombre));
        b->setCaption(QString::fromUtf8(rotulo));
        b->setMinimumSize(twipsToPixels(1500), twipsToPixels(500));
        botones->addWidget(b);
        return b;
    };
    cmdMostrar = boton("cmdMostrar", "&Mostrar en pantalla");
    btnImprimir = boton("btnImprimir", "&Imprimir");
    cmdExcell = boton("cmdExcell", "Excel");
    cmdVerHistorico = boton("cmdVerHistorico", "Ver Cierre");
    btnSalir = boton("btnSalir", "&Salir");
    v->addLayout(botones);
    connect(cmdMostrar, &controls::BriskoButton::Click, this, &frmHistoricos::cmdMostrar_Click);
    connect(btnImprimir, &controls::BriskoButton::Click, this, &frmHistoricos::btnImprimir_Click);
    connect(cmdExcell, &controls::BriskoButton::Click, this, &frmHistoricos::cmdExcell_Click);
    connect(cmdVerHistorico, &controls::BriskoButton::Click, this, &frmHistoricos::cmdVerHistorico_Click);
    connect(btnSalir, &controls::BriskoButton::Click, this, &frmHistoricos::btnSalir_Click);
    connect(lvListados, &QTreeWidget::itemDoubleClicked, this, [this] { lvListados_DblClick(); });
    connect(comImpresora, &QComboBox::activated, this, [this] { comImpresora_Click(); });
    resize(twipsToPixels(15000), twipsToPixels(7000));

    iniciar_lst();
    // The printers, on the current one.
    const QString actual
        = impresora_actual().nombre.isEmpty() ? QPrinterInfo::defaultPrinterName() : impresora_actual().nombre;
    int elegida = 0;
    const QStringList impresoras = services().printerNames();
    for (int i = 0; i < impresoras.size(); ++i) {
        comImpresora->addItem(impresoras[i]);
        if (impresoras[i] == actual)
            elegida = i;
    }
    if (!impresoras.isEmpty())
        comImpresora->setCurrentIndex(elegida);
    btnImprimir->setEnabled(hay_impresion_rejillas());
}

void frmHistoricos::setCaja(const QString& caja)
{
    m_caja = caja;
    txtCaja->setText(caja);
}

void frmHistoricos::iniciar_lst()
{
    lvListados->clear();
    const QStringList cabeceras = cabeceras_historicos();
    lvListados->setColumnCount(int(cabeceras.size()));
    lvListados->setHeaderLabels(cabeceras);
    const QVector<int> anchos = anchos_historicos();
    for (int c = 0; c < anchos.size(); ++c) {
        lvListados->setColumnWidth(c, twipsToPixels(anchos[c]));
        lvListados->setColumnHidden(c, anchos[c] == 0);
    }
}

void frmHistoricos::cmdMostrar_Click()
{
    iniciar_lst();
    btnImprimir->setEnabled(false);
    cmdExcell->setEnabled(false);
    const ResultadoHistoricos r = lista_historicos(
        { optCajas[1]->isChecked(), txtCaja->text(), txtFechaInicio->date(), txtFechaFin->date() });
    for (const QStringList& f : r.filas)
        new QTreeWidgetItem(lvListados, f);
    const bool hay = !r.filas.isEmpty();
    btnImprimir->setEnabled(hay && hay_impresion_rejillas());
    cmdExcell->setEnabled(hay);
    cmdVerHistorico->setEnabled(hay);
    lvListados->setFocus();
    llena_rejilla();
    if (!r.error.isEmpty())
        msgBox(r.error, MsgIcon::Exclamation, MsgButtons::Ok);
}

void frmHistoricos::llena_rejilla()
{
    QVector<QStringList> filas;
    for (int i = 0; i < lvListados->topLevelItemCount(); ++i) {
        QStringList f;
        for (int c = 0; c < lvListados->columnCount(); ++c)
            f << lvListados->topLevelItem(i)->text(c);
        filas << f;
    }
    const QVector<QStringList> rejilla = rejilla_historicos(filas);
    const QStringList cabeceras = cabeceras_rejilla_historicos();
    gridListados->clear();
    gridListados->setColumnCount(int(cabeceras.size()));
    gridListados->setRowCount(int(rejilla.size()));
    gridListados->setHorizontalHeaderLabels(cabeceras);
    for (int r = 0; r < rejilla.size(); ++r)
        for (int c = 0; c < rejilla[r].size(); ++c)
            gridListados->setItem(r, c, new QTableWidgetItem(rejilla[r][c]));
}

void frmHistoricos::lvListados_DblClick()
{
    QTreeWidgetItem* item = lvListados->currentItem();
    if (!item || !item->isSelected())
        return;
    const int32_t cierre = cierre_de_fila(item->text(0));
    if (cierre < 0)
        return;
    estado().CierreConsultado = cierre;
    accept();
}

void frmHistoricos::comImpresora_Click()
{
    if (comImpresora->currentIndex() >= 0)
        impresora_actual().nombre = comImpresora->currentText();
}

void frmHistoricos::btnImprimir_Click()
{
    PrinterFlex p;
    p.ColorEncabezado1 = 0;
    p.ColorEncabezado2 = 0;
    p.SizeEncabezado1 = 14;
    p.SizeEncabezado2 = 10;
    p.TextEncabezado1 = kTituloHistoricos;
    p.CentrarEncabezado2 = false;
    p.TextEncabezado2 = encabezado_historicos(txtFechaInicio->date(), txtFechaFin->date());
    p.ColorPiePagina = 0;
    p.SizePiePagina = 10;
    p.TextPiePagina = pie_historicos(QDate::currentDate());
    p.Orientacion = 2;
    p.AjustarColumnas = true;
    p.FinDocumento = true;
    p.ImprimirFlexGrid(*gridListados);
}

void frmHistoricos::cmdExcell_Click()
{
    if (lvListados->topLevelItemCount() == 0) {
        msgBox(QStringLiteral("No hay datos"), MsgIcon::None, MsgButtons::Ok);
        return;
    }
    // The sheet: the title, the company line, then the table with its headers.
    QStandardItemModel hoja(gridListados->rowCount() + 2, gridListados->columnCount());
    hoja.setHeaderData(0, Qt::Horizontal, kTituloHistoricos);
    hoja.setData(hoja.index(0, 0), linea_empresa_historicos(txtFechaInicio->date(), txtFechaFin->date()));
    for (int c = 0; c < gridListados->columnCount(); ++c) {
        hoja.setData(hoja.index(1, c), gridListados->horizontalHeaderItem(c)->text());
        for (int r = 0; r < gridListados->rowCount(); ++r)
            if (const QTableWidgetItem* i = gridListados->item(r, c))
                hoja.setData(hoja.index(r + 2, c), i->text());
    }
    const QString fichero = fichero_excel_historicos();
    if (exporta_rejilla_excel(fichero, hoja))
        abre_con_shell(fichero, QStringLiteral("open"));
}

} // namespace vq::caja
