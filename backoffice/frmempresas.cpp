/*
 * Shows a company's record and adds two tabs of figures, statistics and monthly accumulations,
 * computed on request and shown as lists or a chart. The record, its logo and its links belong to
 * LogicaEmpresas: the form passes clicks on to it and redraws from its state in refresca_extras.
 * The lists take finished texts from the calculation functions, while the exact accumulated
 * amounts stay in m_acumulados to feed the chart. Changing a date or an option empties the figures
 * that depend on it. The pages are built before construye_y_carga, because the handlers use their
 * widgets without testing them.
 */
#include "backoffice/frmempresas.h"

#include "backoffice/empresas.h"
#include "backoffice/frmvenquor.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "forms/mensajeestado.h"
#include "core/sistema.h"
#include "platform/settings.h"
#include "platform/error.h"
#include "platform/windowservices.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace vq::backoffice {

namespace {
    const int kAnchoImporte = 2300; // twips

    // A twip is 1/1440 of an inch, taken here at 96 pixels per inch. The integer division drops
    // the fraction: 2300 twips give 153 pixels, 3000 give 200.
    int pixeles(int twips) { return twips * 96 / 1440; }

    // The key becomes the action's object name, and refresca_extras finds the printing actions by
    // it, so a key is more than a label.
    QAction* boton(QToolBar* barra, const char* clave, const char* texto, const char* consejo)
    {
        QAction* a = barra->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromUtf8(clave));
        a->setToolTip(QString::fromUtf8(consejo));
        return a;
    }

    // Replaces the whole list, selection included. Column 0 holds the caption, so value c goes to
    // column c + 1; a row without values shows its caption alone.
    void rellena(QTreeWidget* lista, const QVector<FilaCifras>& filas)
    {
        lista->clear();
        for (const FilaCifras& f : filas) {
            auto* item = new QTreeWidgetItem(lista);
            item->setText(0, f.titulo);
            for (int c = 0; c < f.valores.size(); ++c) {
                item->setText(c + 1, f.valores[c]);
                item->setTextAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
    }
} // namespace

// The base receives the LogicaEmpresas made here, and that is what makes the cast in empresas()
// valid. Both signals are connected before construye_y_carga, so one emitted during the load
// already finds its handler and the widgets that handler touches.
frmEmpresas::frmEmpresas(QWidget* parent)
    : frmFichaRegistro(new LogicaEmpresas, parent)
{
    construye_general();
    construye_estadisticas();
    construye_acumulados();
    connect(&empresas(), &LogicaEmpresas::pide_salida, this, [] {
        if (auto* principal = qobject_cast<frmVenquor*>(estado().FormularioPrincipal))
            principal->salir();
    });
    // Emptying goes through the same two methods that the options use: one clears the statistics
    // list, the other clears the accumulations and redraws the chart without data.
    connect(&empresas(), &LogicaEmpresas::vacia_cifras, this, [this] {
        activa_fechas_estadisticas();
        titula_columna_acumulados();
    });
    construye_y_carga();
}

LogicaEmpresas& frmEmpresas::empresas() const { return static_cast<LogicaEmpresas&>(logica()); }

void frmEmpresas::construye_general()
{
    QGridLayout* g = general();
    QWidget* panel = g->parentWidget();
    // The general panel becomes the first of three tabs.
    tabFichero = new QTabWidget(this);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    // The tab widget takes the panel's place first; addTab then makes the panel a child of the tab
    // widget, and from there on it is no longer where the base put it.
    sustituye_general(tabFichero);
    tabFichero->addTab(panel, QStringLiteral("&General"));

    auto* logo = new QWidget(panel);
    auto* l = new QVBoxLayout(logo);
    ImagenEmpresa = new QLabel(logo);
    ImagenEmpresa->setObjectName(QStringLiteral("ImagenEmpresa"));
    ImagenEmpresa->setToolTip(QStringLiteral("Vista previa de la imagen del título actual"));
    ImagenEmpresa->setFixedSize(136, 92);
    ImagenEmpresa->setFrameShape(QFrame::Box);
    ImagenEmpresa->setScaledContents(true);
    ImagenEmpresa->installEventFilter(this);
    l->addWidget(ImagenEmpresa);
    auto* botones = new QHBoxLayout;
    auto crea = [&](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), logo);
        b->setObjectName(QString::fromUtf8(nombre));
        botones->addWidget(b);
        return b;
    };
    auto* abrir = crea("btnAbrir", "Abrir");
    auto* editar = crea("btnEditar", "Ver");
    auto* borrar = crea("btnBorrar", "Borrar");
    btnAbrir = abrir;
    btnEditar = editar;
    btnBorrar = borrar;
    l->addLayout(botones);
    chkLogo = new QCheckBox(QStringLiteral("Usar en Facturas"), logo);
    chkLogo->setObjectName(QStringLiteral("chkLogo"));
    l->addWidget(chkLogo);
    // The demonstration video: a web page of the installation settings.
    auto* video = new QPushButton(QStringLiteral("Vídeo de demostración"), logo);
    video->setObjectName(QStringLiteral("btnVideo"));
    // The address is read once, when the form is built, and the click uses that copy; a later
    // change of the setting shows only in a new form. Without an address the button stays
    // disabled.
    const QString direccion = settings().get(QStringLiteral("Instalación"), QStringLiteral("DireccionVideo"));
    video->setEnabled(!direccion.isEmpty());
    connect(video, &QPushButton::clicked, this, [direccion] { abre_enlace_guardado(direccion); });
    l->addWidget(video);
    l->addStretch();
    g->addWidget(logo, 0, 2, 8, 1, Qt::AlignTop);
    connect(abrir, &QPushButton::clicked, this, [this] { empresas().btnAbrir_Click(); });
    connect(editar, &QPushButton::clicked, this, [this] { empresas().btnEditar_Click(); });
    connect(borrar, &QPushButton::clicked, this, [this] { empresas().btnBorrar_Click(); });
    // Connected to clicked, which setChecked does not emit, so refreshing the box from the logic
    // does not come back as if the user had changed it.
    connect(chkLogo, &QCheckBox::clicked, this, [this](bool v) { empresas().chkLogo_Click(v); });
    for (int i : { LogicaEmpresas::Correo, LogicaEmpresas::Web }) {
        QLineEdit* caja = bdCampo[size_t(i)];
        QPalette p = caja->palette();
        p.setColor(QPalette::Text, Qt::blue);
        caja->setPalette(p);
        caja->setCursor(Qt::PointingHandCursor);
    }
    // Gives the focus to the main control of the tab just opened. The figures take it only when
    // there are records, and the third tab chooses between list and chart by which one is showing.
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0 && bdCampo[LogicaEmpresas::RazonSocial]->isEnabled())
            bdCampo[LogicaEmpresas::RazonSocial]->setFocus();
        else if (i == 1 && logica().hay_registros())
            lvEstadisticas->setFocus();
        else if (i == 2 && logica().hay_registros())
            (lvAcumulados->isVisible() ? static_cast<QWidget*>(lvAcumulados) : graAcumulados)->setFocus();
    });
}

void frmEmpresas::construye_estadisticas()
{
    auto* pagina = new QWidget(this);
    auto* v = new QVBoxLayout(pagina);
    toolEstadisticas = new QToolBar(pagina);
    toolEstadisticas->setObjectName(QStringLiteral("toolEstadisticas"));
    connect(boton(toolEstadisticas, "actualizar", "Actualizar", "Actualizar (F5)"), &QAction::triggered, this,
        [this] { calcula_estadisticas_empresa(); });
    connect(boton(toolEstadisticas, "imprimir", "Imprimir", "Imprimir (F8)"), &QAction::triggered, this,
        [this] { imprime_estadisticas_empresa(false); });
    connect(boton(toolEstadisticas, "imprimir seleccion", "Imprimir Selección", "Imprimir Selección  (F9)"),
        &QAction::triggered, this, [this] { imprime_estadisticas_empresa(true); });
    v->addWidget(toolEstadisticas);

    auto* fechas = new QHBoxLayout;
    chkFecha = new QCheckBox(pagina);
    chkFecha->setObjectName(QStringLiteral("chkFecha_1"));
    fechas->addWidget(chkFecha);
    const char* etiquetas[] = { "Desde", "Hasta" };
    for (int k = 0; k < 2; ++k) {
        etiFecha[k] = new QLabel(QString::fromUtf8(etiquetas[k]), pagina);
        etiFecha[k]->setObjectName(QStringLiteral("etiFecha_%1").arg(k + 2));
        texFecha[k] = new QLineEdit(pagina);
        texFecha[k]->setObjectName(QStringLiteral("texFecha_%1").arg(k + 2));
        DTPicker1[k] = new QDateEdit(QDate::currentDate(), pagina);
        DTPicker1[k]->setObjectName(QStringLiteral("DTPicker1_%1").arg(k + 2));
        DTPicker1[k]->setCalendarPopup(true);
        DTPicker1[k]->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        fechas->addWidget(etiFecha[k]);
        fechas->addWidget(texFecha[k]);
        fechas->addWidget(DTPicker1[k]);
        // This handler clears lvEstadisticas, which is created further down. Nothing may write to
        // the date boxes before then, or the handler would use a list that does not exist yet.
        connect(texFecha[k], &QLineEdit::textChanged, this, [this] { activa_fechas_estadisticas(); });
        connect(texFecha[k], &QLineEdit::editingFinished, this, [this, k] { valida_fecha_control(texFecha[k]); });
        // The picker writes into the text box, and only the text is read by filtro(). That write
        // fires textChanged, so choosing a date also empties the old figures. Typing a date does
        // not move the picker.
        connect(DTPicker1[k], &QDateEdit::dateChanged, this,
            [this, k](const QDate& d) { texFecha[k]->setText(formatea_valor(d)); });
    }
    fechas->addStretch();
    v->addLayout(fechas);
    connect(chkFecha, &QCheckBox::clicked, this, [this] {
        activa_fechas_estadisticas();
        if (chkFecha->isChecked())
            DTPicker1[0]->setFocus();
    });
    chkIncluir[0] = new QCheckBox(QStringLiteral("Incluir &otras empresas."), pagina);
    chkIncluir[0]->setObjectName(QStringLiteral("chkIncluir_0"));
    connect(chkIncluir[0], &QCheckBox::clicked, this, [this] { activa_fechas_estadisticas(); });
    v->addWidget(chkIncluir[0]);

    lvEstadisticas = new QTreeWidget(pagina);
    lvEstadisticas->setObjectName(QStringLiteral("lvEstadisticas"));
    lvEstadisticas->setRootIsDecorated(false);
    lvEstadisticas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvEstadisticas->setHeaderLabels({ QStringLiteral("Concepto"), QStringLiteral("Importe") });
    lvEstadisticas->setColumnWidth(0, pixeles(3000));
    lvEstadisticas->setColumnWidth(1, pixeles(kAnchoImporte));
    lvEstadisticas->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(lvEstadisticas, 1);
    tabFichero->addTab(pagina, QStringLiteral("&Estadísticas"));
    activa_fechas_estadisticas();
}

void frmEmpresas::construye_acumulados()
{
    auto* pagina = new QWidget(this);
    auto* v = new QVBoxLayout(pagina);
    toolAcumulados = new QToolBar(pagina);
    toolAcumulados->setObjectName(QStringLiteral("toolAcumulados"));
    connect(boton(toolAcumulados, "tabla", "Tabla", "Tabla (F2)"), &QAction::triggered, this,
        [this] { muestra_tabla_acumulados(true); });
    connect(boton(toolAcumulados, "grafico", "Gráfico", "Gráfico (F3)"), &QAction::triggered, this,
        [this] { muestra_tabla_acumulados(false); });
    connect(boton(toolAcumulados, "actualizar", "Actualizar", "Actualizar (F5)"), &QAction::triggered, this,
        [this] { calcula_acumulados_empresa(); });
    connect(boton(toolAcumulados, "imprimir", "Imprimir", "Imprimir (F8)"), &QAction::triggered, this,
        [this] { imprime_acumulados_empresa(false); });
    connect(boton(toolAcumulados, "imprimir seleccion", "Imprimir Selección", "Imprimir Selección (F9)"),
        &QAction::triggered, this, [this] { imprime_acumulados_empresa(true); });
    v->addWidget(toolAcumulados);
    chkIncluir[1] = new QCheckBox(QStringLiteral("Incluir &otras empresas."), pagina);
    chkIncluir[1]->setObjectName(QStringLiteral("chkIncluir_1"));
    connect(chkIncluir[1], &QCheckBox::clicked, this, [this] { titula_columna_acumulados(); });
    v->addWidget(chkIncluir[1]);

    auto* elecciones = new QHBoxLayout;
    etiAcumulados[0] = new QLabel(QStringLiteral("Datos a mostrar:"), pagina);
    comAcumulados1 = new QComboBox(pagina);
    comAcumulados1->setObjectName(QStringLiteral("comAcumulados1"));
    etiAcumulados[1] = new QLabel(QStringLiteral("Tipo de Gráfico:"), pagina);
    comAcumulados2 = new QComboBox(pagina);
    comAcumulados2->setObjectName(QStringLiteral("comAcumulados2"));
    for (QWidget* w : { static_cast<QWidget*>(etiAcumulados[0]), static_cast<QWidget*>(comAcumulados1),
             static_cast<QWidget*>(etiAcumulados[1]), static_cast<QWidget*>(comAcumulados2) })
        elecciones->addWidget(w);
    elecciones->addStretch();
    v->addLayout(elecciones);

    lvAcumulados = new QTreeWidget(pagina);
    lvAcumulados->setObjectName(QStringLiteral("lvAcumulados"));
    lvAcumulados->setRootIsDecorated(false);
    lvAcumulados->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The same captions head the list and fill the first combo, in the same order: combo entry i
    // stands for list column i + 1. ModoB is read here only, so the number of columns is fixed for
    // the life of the form.
    const QStringList columnas = columnas_acumulados(estado().ModoB);
    lvAcumulados->setHeaderLabels(QStringList { QStringLiteral("Mes y Año") } + columnas);
    for (int c = 1; c <= columnas.size(); ++c) {
        lvAcumulados->setColumnWidth(c, pixeles(kAnchoImporte));
        lvAcumulados->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    v->addWidget(lvAcumulados, 1);
    graAcumulados = new QChartView(pagina);
    graAcumulados->setObjectName(QStringLiteral("graAcumulados"));
    graAcumulados->setChart(new QChart);
    v->addWidget(graAcumulados, 1);

    comAcumulados1->addItems(columnas);
    comAcumulados1->setCurrentIndex(0);
    comAcumulados2->addItems(tipos_grafico());
    comAcumulados2->setCurrentIndex(0);
    // The signal activated comes only from a choice by the user. Filling the combos and setting
    // their index above therefore draws nothing, and code that changes an index must call the
    // handler itself.
    connect(comAcumulados1, &QComboBox::activated, this, [this] { comAcumulados1_Click(); });
    connect(comAcumulados2, &QComboBox::activated, this, [this] { comAcumulados2_Click(); });
    tabFichero->addTab(pagina, QStringLiteral("&Acumulados"));
    // Left to the end because it shows or hides the list, the chart, both combos and both labels,
    // which must all exist by now.
    muestra_tabla_acumulados(true);
}

void frmEmpresas::refresca_extras()
{
    const LogicaEmpresas& l = empresas();
    const bool activos = l.controles_habilitados();
    // Without a logo an empty pixmap is set, which wipes the picture of the record shown before.
    ImagenEmpresa->setPixmap(l.logo().isNull() ? QPixmap() : QPixmap::fromImage(l.logo()));
    ImagenEmpresa->setEnabled(activos);
    btnAbrir->setEnabled(activos);
    btnEditar->setEnabled(activos);
    {
        // Holds back the other signals of the box, such as toggled, while the stored value is put
        // in it.
        const QSignalBlocker b(chkLogo);
        chkLogo->setChecked(l.usar_en_facturas());
    }
    for (QWidget* w : { static_cast<QWidget*>(toolEstadisticas), static_cast<QWidget*>(lvEstadisticas),
             static_cast<QWidget*>(toolAcumulados), static_cast<QWidget*>(lvAcumulados) })
        w->setEnabled(activos);
    // Printing waits for the report printing to be installed.
    const bool impresion = hay_impresion_listas();
    // The prefix catches both keys, "imprimir" and "imprimir seleccion". A printing action whose
    // key began otherwise would stay enabled with no printing installed.
    for (QToolBar* barra : { toolEstadisticas, toolAcumulados })
        for (QAction* a : barra->actions())
            if (a->objectName().startsWith(QStringLiteral("imprimir")))
                a->setEnabled(impresion);
    // While a new company is entered its figures do not exist yet.
    tabFichero->setTabEnabled(1, !l.añadiendo());
    tabFichero->setTabEnabled(2, !l.añadiendo());
}

// The index is that of bdCampo. Only the postal code and the image file have work to do when the
// user leaves them; the other fields pass without effect.
void frmEmpresas::al_salir_campo(int i)
{
    if (i == LogicaEmpresas::CodigoPostal)
        empresas().sale_codigo_postal();
    else if (i == LogicaEmpresas::ArchivoImagen)
        empresas().sale_logo();
}

FiltroEstadisticas frmEmpresas::filtro() const
{
    // The order must follow the members of FiltroEstadisticas. The last two are both bool, so
    // swapping them would compile and silently exchange the date filter with the inclusion of
    // other companies.
    return { texFecha[0]->text(), texFecha[1]->text(), chkFecha->isChecked(), chkIncluir[0]->isChecked() };
}

// The figures in the list belong to the previous choices, so it is emptied each time. The pickers
// are left enabled on purpose of the filter: both dates are needed even when it is off, and the
// pickers can still fill the disabled boxes.
void frmEmpresas::activa_fechas_estadisticas()
{
    lvEstadisticas->clear();
    const bool activas = chkFecha->isChecked();
    for (int k = 0; k < 2; ++k) {
        etiFecha[k]->setEnabled(activas);
        texFecha[k]->setEnabled(activas);
    }
}

void frmEmpresas::calcula_estadisticas_empresa()
{
    const FiltroEstadisticas f = filtro();
    // Checked before anything is computed, with the date filter on or off. The list is left as it
    // was.
    if (f.desde.isEmpty() || f.hasta.isEmpty()) {
        msgBox(kFaltanFechas);
        return;
    }
    services().setBusy(true);
    const ResultadoEstadisticas r = calcula_estadisticas(f);
    // The rows go in before the message is looked at, because a computation that stopped halfway
    // still returns the ones it had written. The busy state ends before the box opens, so the user
    // does not answer it under a busy pointer.
    rellena(lvEstadisticas, r.filas);
    services().setBusy(false);
    if (!r.mensaje.isEmpty()) {
        msgBox(r.mensaje);
        return;
    }
    lvEstadisticas->setFocus();
}

void frmEmpresas::imprime_estadisticas_empresa(bool seleccion)
{
    // Tested again although the toolbar actions are disabled in that case: F8 and F9 arrive
    // through tecla_pestaña and do not pass through the actions.
    if (!hay_impresion_listas())
        return;
    const QString titulo = QStringLiteral("Estadísticas de la empresa : ") + bdCampo[LogicaEmpresas::Nombre]->text();
    // The date line is made from the controls as they are now. It fits the rows because editing a
    // date or clicking an option has already emptied the list.
    imprime_lista(*lvEstadisticas, titulo, seleccion, linea_fechas_estadisticas(filtro()), QString(), QString(),
        QString(), true, true, false);
}

void frmEmpresas::titula_columna_acumulados()
{
    lvAcumulados->clear();
    // The kept amounts go together with the list, since the chart is drawn from them. The redraw
    // below then calls serie_acumulados with no rows, a case it has to accept.
    m_acumulados = {};
    lvAcumulados->headerItem()->setText(0, QStringLiteral("Mes y Año"));
    comAcumulados1_Click();
}

void frmEmpresas::calcula_acumulados_empresa()
{
    services().setBusy(true);
    // The result is kept in the member, not in a local, so that another column or chart type can
    // be drawn later without computing again. No date is passed, so the months run up to the
    // current one.
    m_acumulados = calcula_acumulados(chkIncluir[1]->isChecked());
    rellena(lvAcumulados, m_acumulados.filas);
    services().setBusy(false);
    if (!m_acumulados.mensaje.isEmpty()) {
        // The error number and text come back as data and are put into a VqError only to be shown.
        // The rows obtained before the failure are already in the list.
        muestra_error(VqError(m_acumulados.error, m_acumulados.mensaje));
        return;
    }
    comAcumulados1_Click();
    (lvAcumulados->isVisible() ? static_cast<QWidget*>(lvAcumulados) : graAcumulados)->setFocus();
}

void frmEmpresas::imprime_acumulados_empresa(bool seleccion)
{
    if (!hay_impresion_listas())
        return;
    const QString titulo = QStringLiteral("Acumulados de la empresa : ") + bdCampo[LogicaEmpresas::Nombre]->text();
    imprime_lista(*lvAcumulados, titulo, seleccion, QString(), QString(), QString(), QString(), true, true, false);
}

// List and chart share the same place on the page, one visible at a time. The combos and their
// labels concern only the chart and follow it.
void frmEmpresas::muestra_tabla_acumulados(bool tabla)
{
    lvAcumulados->setVisible(tabla);
    for (QWidget* w : { static_cast<QWidget*>(graAcumulados), static_cast<QWidget*>(comAcumulados1),
             static_cast<QWidget*>(comAcumulados2), static_cast<QWidget*>(etiAcumulados[0]),
             static_cast<QWidget*>(etiAcumulados[1]) })
        w->setVisible(!tabla);
}

void frmEmpresas::comAcumulados1_Click()
{
    // The chart takes the kept amounts of the rows, not their texts.
    const SerieGrafico s = serie_acumulados(m_acumulados, comAcumulados1->currentIndex() + 1);
    auto* grafico = new QChart;
    grafico->legend()->hide();
    const QString nombre = comAcumulados1->currentText();
    // Type 1 draws bars and the other types start from a line: 5 fills the area under it, 7 turns
    // it into steps, and 3 leaves it plain.
    if (m_tipoGrafico == 1) {
        auto* conjunto = new QBarSet(nombre);
        for (double v : s.valores)
            *conjunto << v;
        auto* serie = new QBarSeries;
        serie->append(conjunto);
        grafico->addSeries(serie);
        auto* eje = new QBarCategoryAxis;
        // The titles carry the year as well as the month. The axis refuses repeated categories, so
        // month names alone would lose the second January.
        eje->append(s.etiquetas);
        grafico->addAxis(eje, Qt::AlignBottom);
        // Series and axis must both be in the chart before they are attached, hence the add calls
        // first.
        serie->attachAxis(eje);
        auto* valores = new QValueAxis;
        grafico->addAxis(valores, Qt::AlignLeft);
        serie->attachAxis(valores);
    } else {
        auto* linea = new QLineSeries;
        linea->setName(nombre);
        for (int i = 0; i < s.valores.size(); ++i) {
            // The horizontal position is the row number from 0. In steps each amount gives two
            // points: 10 and 20 become (0, 10), (1, 10), (1, 20), (2, 20), flat stretches joined
            // by a vertical rise.
            linea->append(i, s.valores[i]);
            if (m_tipoGrafico == 7)
                linea->append(i + 1, s.valores[i]); // steps: flat to the next month
        }
        if (m_tipoGrafico == 5) {
            auto* area = new QAreaSeries(linea);
            area->setName(nombre);
            grafico->addSeries(area);
        } else {
            grafico->addSeries(linea);
        }
        // Called after the series is added, because the default axes are made from the series the
        // chart holds.
        grafico->createDefaultAxes();
    }
    // setChart hands the old chart back to the caller to own. It is fetched before the exchange
    // and deleted after it, so the view does not point to a deleted chart and repeated redraws do
    // not pile them up.
    QChart* anterior = graAcumulados->chart();
    graAcumulados->setChart(grafico);
    delete anterior;
}

void frmEmpresas::comAcumulados2_Click()
{
    const int tipo = tipo_grafico(comAcumulados2->currentText());
    // An entry that stands for no type leaves the current chart as it is.
    if (tipo == 0)
        return;
    m_tipoGrafico = tipo;
    comAcumulados1_Click();
}

// Returns true when the key was used, which makes eventFilter stop it there. The current tab
// decides the meaning: F5 recomputes the statistics on tab 1 and the accumulations on tab 2, while
// on the general tab no key is taken and the base gets it.
bool frmEmpresas::tecla_pestaña(int tecla)
{
    const int pestaña = tabFichero->currentIndex();
    if (pestaña == 1) {
        switch (tecla) {
        case Qt::Key_F5:
            calcula_estadisticas_empresa();
            return true;
        case Qt::Key_F8:
        case Qt::Key_F9:
            imprime_estadisticas_empresa(tecla == Qt::Key_F9);
            return true;
        default:
            return false;
        }
    }
    if (pestaña == 2) {
        switch (tecla) {
        case Qt::Key_F2:
        case Qt::Key_F3:
            muestra_tabla_acumulados(tecla == Qt::Key_F2);
            return true;
        case Qt::Key_F5:
            calcula_acumulados_empresa();
            return true;
        case Qt::Key_F8:
        case Qt::Key_F9:
            imprime_acumulados_empresa(tecla == Qt::Key_F9);
            return true;
        default:
            return false;
        }
    }
    return false;
}

bool frmEmpresas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        // Only keys without Ctrl, Shift or Alt count, so Ctrl+F8 goes on to the base. Other
        // modifiers, such as the keypad one, are masked out and do not matter.
        if (mods == Qt::NoModifier && tecla_pestaña(k->key()))
            return true;
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == bdCampo[LogicaEmpresas::Correo]) {
            empresas().abre_correo();
            return true;
        }
        if (o == bdCampo[LogicaEmpresas::Web]) {
            empresas().abre_web();
            return true;
        }
        if (o == ImagenEmpresa) {
            empresas().btnEditar_Click();
            return true;
        }
    }
    // Whatever was not used above must reach the base, which has its own handling of filtered
    // events.
    return frmFichaRegistro::eventFilter(o, e);
}

} // namespace vq::backoffice
