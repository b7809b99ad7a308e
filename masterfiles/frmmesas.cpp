#include "masterfiles/frmmesas.h"

#include "core/estado.h"
#include "core/formato.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "forms/impresioninformes.h"
#include "forms/mensajeestado.h"
#include "masterfiles/mesas.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace vq::maestros {

namespace {
    enum { TeclaMesaSigue = 0, TeclaMesaConsumida = 1, TeclaMesaAlControl = 2 };

    QAction* boton_mesa(QToolBar* barra, const char* clave, const char* rotulo, const char* ayuda, const char* icono)
    {
        QAction* a = barra->addAction(QString::fromUtf8(rotulo));
        a->setObjectName(QString::fromUtf8(clave));
        a->setToolTip(QString::fromUtf8(ayuda));
        setThemeIcon(a, QString::fromUtf8(icono), QString::fromUtf8(rotulo));
        return a;
    }

    QToolBar* barra_mesa(QWidget* hoja, const char* nombre)
    {
        auto* b = new QToolBar(hoja);
        b->setObjectName(QString::fromUtf8(nombre));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return b;
    }

    QTreeWidget* lista_mesa(QWidget* padre, const char* nombre)
    {
        auto* l = new QTreeWidget(padre);
        l->setObjectName(QString::fromUtf8(nombre));
        l->setRootIsDecorated(false);
        l->setUniformRowHeights(true);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return l;
    }

    QPushButton* boton_imagen(QWidget* padre, const QString& nombre, const char* icono, const char* ayuda)
    {
        auto* b = new QPushButton(padre);
        b->setObjectName(nombre);
        b->setToolTip(QString::fromUtf8(ayuda));
        const QIcon i = themeIcon(QString::fromUtf8(icono));
        if (i.isNull())
            b->setText(QString::fromUtf8(ayuda));
        else
            b->setIcon(i);
        return b;
    }
} // namespace

frmMesas::frmMesas(QWidget* parent)
    : frmFichaRegistro(new LogicaMesas, parent)
{
    QGridLayout* grid = general();
    QWidget* panel = grid->parentWidget();
    construye_general(panel);

    tabFichero = new QTabWidget(this);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    layout()->replaceWidget(panel, tabFichero);
    tabFichero->addTab(panel, QStringLiteral("Datos &Generales"));
    tabFichero->addTab(construye_estadisticas(), QStringLiteral("&Estadísticas"));
    tabFichero->addTab(construye_acumulados(), QStringLiteral("&Acumulados"));
    tabFichero->addTab(construye_documentos(), QStringLiteral("&Documentos"));
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int t) { tabFichero_Click(t); });

    // Currency markers: only the other currency's, and none without dual amounts.
    const EstadoGlobal& g = estado();
    const QPixmap moneda = imagen_moneda_secundaria();
    for (size_t k = 0; k < 2; ++k) {
        picEuroTotal[k]->setPixmap(moneda);
        picPtsTotal[k]->setPixmap(moneda);
        picEuroTotal[k]->setVisible(g.MonedaDual && g.MonedaPrincipal == 1);
        picPtsTotal[k]->setVisible(g.MonedaDual && g.MonedaPrincipal != 1);
        etiEuroTotal[k]->setVisible(g.MonedaDual);
    }

    LogicaMesas& l = mesas();
    connect(&l, &LogicaMesas::pestanas_cambiadas, this, [this] { refresca_pestañas(); });
    connect(&l, &FichaRegistro::pide_foco, this, [this](int i) {
        if (i == LogicaMesas::Observaciones)
            texObservaciones->setFocus();
    });
    construye_y_carga();
    refresca_pestañas();
}

LogicaMesas& frmMesas::mesas() const { return static_cast<LogicaMesas&>(logica()); }

QWidget* frmMesas::construye_general(QWidget* panel)
{
    QGridLayout* grid = general();
    // The notes take several lines: a text area in the place of their box.
    texObservaciones = new QPlainTextEdit(panel);
    texObservaciones->setTabChangesFocus(true);
    texObservaciones->setProperty("Tag", QStringLiteral("ULTIMO"));
    bdCampo[LogicaMesas::Observaciones]->setObjectName(QStringLiteral("bdCampo_3_linea"));
    texObservaciones->setObjectName(QStringLiteral("bdCampo_3"));
    grid->replaceWidget(bdCampo[LogicaMesas::Observaciones], texObservaciones);
    bdCampo[LogicaMesas::Observaciones]->hide();
    connect(texObservaciones, &QPlainTextEdit::textChanged, this, [this] {
        if (texObservaciones->toPlainText() != mesas().texto(LogicaMesas::Observaciones))
            mesas().cambia_texto(LogicaMesas::Observaciones, texObservaciones->toPlainText());
    });

    const int fila = int(bdCampo.size());
    auto* etiPrecios = new QLabel(QStringLiteral("Tarifa de Precios:"), panel);
    comPrecios = new QComboBox(panel);
    comPrecios->setObjectName(QStringLiteral("comPrecios"));
    comPrecios->addItems(LogicaMesas::tarifas());
    grid->addWidget(etiPrecios, fila, 0);
    grid->addWidget(comPrecios, fila, 1);
    connect(comPrecios, &QComboBox::activated, this, [this](int i) { mesas().comPrecios_Click(i); });

    // The room: its name beside the box, the search button, the hint timer.
    etiNombreSalon = new QLabel(panel);
    etiNombreSalon->setObjectName(QStringLiteral("etiNombre_7"));
    btnBuscarSalon = boton_imagen(panel, QStringLiteral("btnBuscar_7"), "edit-find", "Busca un salón");
    grid->addWidget(btnBuscarSalon, LogicaMesas::Salon, 2);
    grid->addWidget(etiNombreSalon, LogicaMesas::Salon, 3);
    connect(btnBuscarSalon, &QPushButton::clicked, this, [this] { busca_salon(); });
    timerBuscar = new QTimer(this);
    timerBuscar->setObjectName(QStringLiteral("timerBuscar_7"));
    timerBuscar->setInterval(250);
    connect(timerBuscar, &QTimer::timeout, this, [] { escribe_mensaje_estado(QStringLiteral("  F4 Buscar Salón ")); });

    // The two pictures: preview and the choose, edit and clear buttons.
    const int lado = twipsToPixels(990);
    for (size_t k = 0; k < 2; ++k) {
        const int caja = k == 0 ? LogicaMesas::ImagenLibre : LogicaMesas::ImagenOcupada;
        auto* vista = new QLabel(panel);
        vista->setObjectName(k == 0 ? QStringLiteral("ImagenPuesto") : QStringLiteral("ImagenPuestoOcupado"));
        vista->setFixedSize(lado, lado);
        vista->setScaledContents(true);
        vista->setFrameShape(QFrame::Box);
        vista->setToolTip(QStringLiteral("Vista previa de la imagen de la mesa"));
        vista->installEventFilter(this);
        (k == 0 ? ImagenPuesto : ImagenPuestoOcupado) = vista;
        const QString i = QString::number(caja);
        btnAbrir[k] = boton_imagen(panel, QStringLiteral("btnAbrir_") + i, "document-open", "Busca un archivo de imagen");
        btnEditar[k] = boton_imagen(panel, QStringLiteral("btnEditar_") + i, "document-edit", "Edita el archivo de imagen");
        btnBorrar[k] = boton_imagen(panel, QStringLiteral("btnBorrar_") + i, "edit-delete", "Elimina el archivo de imagen");
        auto* botones = new QHBoxLayout;
        botones->addWidget(btnAbrir[k]);
        botones->addWidget(btnEditar[k]);
        botones->addWidget(btnBorrar[k]);
        auto* columna = new QVBoxLayout;
        columna->addWidget(new QLabel(k == 0 ? QStringLiteral("Libre") : QStringLiteral("Ocupado"), panel));
        columna->addWidget(vista);
        columna->addLayout(botones);
        grid->addLayout(columna, fila + 1, 1 + int(k));
        grid->addWidget(bdCampo[size_t(caja)], caja, 1, 1, 3);
        connect(btnAbrir[k], &QPushButton::clicked, this, [this, caja] { mesas().btnAbrir_Click(caja); });
        connect(btnEditar[k], &QPushButton::clicked, this, [this, caja] { mesas().btnEditar_Click(caja); });
        connect(btnBorrar[k], &QPushButton::clicked, this, [this, caja] { mesas().btnBorrar_Click(caja); });
    }

    // Enter and Tab: code, name, location, price level, persons, room, free
    // picture, notes, occupied picture.
    QWidget* orden[] = { bdCampo[LogicaMesas::Codigo], bdCampo[LogicaMesas::Nombre], bdCampo[LogicaMesas::Ubicacion],
        comPrecios, bdCampo[LogicaMesas::Personas], bdCampo[LogicaMesas::Salon], bdCampo[LogicaMesas::ImagenLibre],
        texObservaciones, bdCampo[LogicaMesas::ImagenOcupada] };
    for (size_t k = 1; k < std::size(orden); ++k)
        setTabOrder(orden[k - 1], orden[k]);
    return panel;
}

QWidget* frmMesas::construye_estadisticas()
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    toolEstadisticas = barra_mesa(hoja, "toolEstadisticas");
    boton_mesa(toolEstadisticas, "actualizar", "Actualizar", "Actualizar (F5)", "view-refresh");
    boton_mesa(toolEstadisticas, "imprimir", "Imprimir", "Imprimir (F8)", "document-print");
    boton_mesa(toolEstadisticas, "imprimir seleccion", "Imprimir Selección", "Imprimir Selección  (F9)",
        "document-print-preview");
    connect(toolEstadisticas, &QToolBar::actionTriggered, this, [this](QAction* a) {
        if (a->objectName() == u"actualizar")
            mesas().calcula_estadisticas();
        else
            imprime_estadisticas(a->objectName() == u"imprimir seleccion");
    });
    v->addWidget(toolEstadisticas);
    auto* filtro = new QHBoxLayout;
    construye_filtro(hoja, filtro, 1, 2);
    filtro->addWidget(casilla_incluir(hoja, 0));
    filtro->addStretch(1);
    v->addLayout(filtro);
    lvEstadisticas = lista_mesa(hoja, "lvEstadisticas");
    lvEstadisticas->setHeaderLabels({ QString(), QString() });
    lvEstadisticas->setColumnWidth(0, twipsToPixels(2000));
    lvEstadisticas->setColumnWidth(1, twipsToPixels(2000));
    v->addWidget(lvEstadisticas, 1);
    return hoja;
}

QWidget* frmMesas::construye_acumulados()
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    toolAcumulados = barra_mesa(hoja, "toolAcumulados");
    boton_mesa(toolAcumulados, "tabla", "Tabla", "Tabla (F2)", "view-list-details");
    boton_mesa(toolAcumulados, "grafico", "Gráfico", "Gráfico (F3)", "office-chart-bar");
    boton_mesa(toolAcumulados, "actualizar", "Actualizar", "Actualizar (F5)", "view-refresh");
    boton_mesa(toolAcumulados, "imprimir", "Imprimir", "Imprimir (F8)", "document-print");
    boton_mesa(
        toolAcumulados, "imprimir seleccion", "Imprimir Selección", "Imprimir Selección (F9)", "document-print-preview");
    connect(toolAcumulados, &QToolBar::actionTriggered, this, [this](QAction* a) {
        const QString clave = a->objectName();
        if (clave == u"tabla" || clave == u"grafico")
            muestra_tabla_acumulados(clave == u"tabla");
        else if (clave == u"actualizar")
            mesas().calcula_acumulados();
        else
            imprime_acumulados(clave == u"imprimir seleccion");
    });
    v->addWidget(toolAcumulados);
    auto* fila = new QHBoxLayout;
    etiAcumulados[0] = new QLabel(QStringLiteral("Datos a mostrar:"), hoja);
    comAcumulados1 = new QComboBox(hoja);
    comAcumulados1->setObjectName(QStringLiteral("comAcumulados1"));
    comAcumulados1->addItem(QStringLiteral("Tickets de Venta"));
    etiAcumulados[1] = new QLabel(QStringLiteral("Tipo de Gráfico:"), hoja);
    comAcumulados2 = new QComboBox(hoja);
    comAcumulados2->setObjectName(QStringLiteral("comAcumulados2"));
    comAcumulados2->addItems({ QStringLiteral("B. Verticales"), QStringLiteral("Líneas"), QStringLiteral("Area"),
        QStringLiteral("Paso") });
    for (QWidget* w : std::initializer_list<QWidget*> { etiAcumulados[0], comAcumulados1, etiAcumulados[1], comAcumulados2 })
        fila->addWidget(w);
    fila->addStretch(1);
    fila->addWidget(casilla_incluir(hoja, 1));
    v->addLayout(fila);
    connect(comAcumulados1, &QComboBox::activated, this, [this] { comAcumulados1_Click(); });
    connect(comAcumulados2, &QComboBox::activated, this, [this] { comAcumulados2_Click(); });
    lvAcumulados = lista_mesa(hoja, "lvAcumulados");
    lvAcumulados->setHeaderLabels({ QStringLiteral("Mes y Año"), QStringLiteral("Nº Tickets"), QStringLiteral("Importe Tickets") });
    lvAcumulados->setColumnWidth(1, twipsToPixels(1100));
    lvAcumulados->setColumnWidth(2, twipsToPixels(2300));
    v->addWidget(lvAcumulados, 1);
    m_grafico = new QChart;
    graAcumulados = new QChartView(m_grafico, hoja);
    graAcumulados->setObjectName(QStringLiteral("graAcumulados"));
    graAcumulados->setFocusPolicy(Qt::StrongFocus);
    v->addWidget(graAcumulados, 1);
    muestra_tabla_acumulados(true);
    return hoja;
}

QWidget* frmMesas::construye_documentos()
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    auto* fila = new QHBoxLayout;
    comTipDocumentos = new QComboBox(hoja);
    comTipDocumentos->setObjectName(QStringLiteral("comTipDocumentos"));
    comTipDocumentos->addItems(LogicaMesas::tipos_documentos());
    connect(comTipDocumentos, &QComboBox::activated, this, [this](int i) { mesas().comTipDocumentos_Click(i); });
    toolDocumentos = barra_mesa(hoja, "toolDocumentos");
    boton_mesa(toolDocumentos, "actualizar", "Actualizar", "Actualizar (F5)", "view-refresh");
    boton_mesa(toolDocumentos, "ver", "Ver Documento", "Ver Documento (F6)", "document-open");
    boton_mesa(toolDocumentos, "imprimir", "Imprimir", "Imprimir  (F8)", "document-print");
    boton_mesa(
        toolDocumentos, "imprimir seleccion", "Imprimir Selección", "Imprimir Selección (F9)", "document-print-preview");
    connect(toolDocumentos, &QToolBar::actionTriggered, this, [this](QAction* a) {
        const QString clave = a->objectName();
        if (clave == u"actualizar")
            mesas().actualiza_documentos();
        else if (clave == u"ver")
            abre_documento_lista();
        else
            imprime_documentos(clave == u"imprimir seleccion");
    });
    fila->addWidget(comTipDocumentos);
    fila->addWidget(toolDocumentos);
    construye_filtro(hoja, fila, 0, 0);
    fila->addWidget(casilla_incluir(hoja, 2));
    fila->addStretch(1);
    v->addLayout(fila);
    lvDocumentos = lista_mesa(hoja, "lvDocumentos");
    connect(lvDocumentos, &QTreeWidget::itemSelectionChanged, this, [this] {
        QList<int> filas;
        for (QTreeWidgetItem* i : lvDocumentos->selectedItems())
            filas << i->data(0, Qt::UserRole).toInt();
        mesas().selecciona_documentos(filas);
    });
    connect(lvDocumentos, &QTreeWidget::itemDoubleClicked, this, [this] { abre_documento_lista(); });
    connect(lvDocumentos->header(), &QHeaderView::sectionClicked, this,
        [this](int c) { ordena_lista_por_columna(lvDocumentos, c); });
    v->addWidget(lvDocumentos, 1);
    auto* totales = new QGridLayout;
    for (size_t k = 0; k < 2; ++k) {
        LabelSuma[k] = new QLabel(hoja);
        LabelSuma[k]->setObjectName(QStringLiteral("Label%1").arg(50 + k));
        etiNombreTotal[k] = new QLabel(hoja);
        etiNombreTotal[k]->setObjectName(QStringLiteral("etiNombre_%1").arg(50 + k));
        etiEuroTotal[k] = new QLabel(hoja);
        etiEuroTotal[k]->setObjectName(QStringLiteral("etiEuro_%1").arg(50 + k));
        picEuroTotal[k] = new QLabel(hoja);
        picPtsTotal[k] = new QLabel(hoja);
        totales->addWidget(LabelSuma[k], int(k), 0);
        totales->addWidget(etiNombreTotal[k], int(k), 1);
        totales->addWidget(etiEuroTotal[k], int(k), 2);
        totales->addWidget(picEuroTotal[k], int(k), 3);
        totales->addWidget(picPtsTotal[k], int(k), 3);
    }
    v->addLayout(totales);

    // The shared arrays: one handler per array, dispatched on the index.
    for (int i = 0; i < 2; ++i)
        connect(chkFecha[size_t(i)], &QCheckBox::clicked, this, [this, i](bool marcado) {
            mesas().chkFecha_Click(i, marcado);
            const int primera = i == 1 ? 2 : 0;
            habilita_fechas(primera, marcado);
            if (marcado)
                DTPicker1[size_t(primera)]->setFocus();
        });
    for (int i = 0; i < 3; ++i)
        connect(chkIncluir[size_t(i)], &QCheckBox::clicked, this,
            [this, i](bool marcado) { mesas().chkIncluir_Click(i, marcado); });
    for (int i = 0; i < 4; ++i) {
        connect(texFecha[size_t(i)], &QLineEdit::textChanged, this,
            [this, i](const QString& t) { mesas().texFecha_Change(i, t); });
        connect(DTPicker1[size_t(i)], &QDateEdit::dateChanged, this,
            [this, i](QDate d) { texFecha[size_t(i)]->setText(d.toString(QStringLiteral("dd-MM-yyyy"))); });
    }
    habilita_fechas(0, false);
    habilita_fechas(2, false);
    return hoja;
}

void frmMesas::construye_filtro(QWidget* hoja, QHBoxLayout* fila, int casilla, int primera)
{
    chkFecha[size_t(casilla)] = new QCheckBox(hoja);
    chkFecha[size_t(casilla)]->setObjectName(QStringLiteral("chkFecha_%1").arg(casilla));
    fila->addWidget(chkFecha[size_t(casilla)]);
    for (const int i : { primera, primera + 1 }) {
        const auto n = size_t(i);
        etiFecha[n] = new QLabel(i == primera ? QStringLiteral("Desde") : QStringLiteral("Hasta"), hoja);
        texFecha[n] = new QLineEdit(hoja);
        texFecha[n]->setObjectName(QStringLiteral("texFecha_%1").arg(i));
        texFecha[n]->setMaxLength(10);
        DTPicker1[n] = new QDateEdit(QDate::currentDate(), hoja);
        DTPicker1[n]->setObjectName(QStringLiteral("DTPicker1_%1").arg(i));
        DTPicker1[n]->setCalendarPopup(true);
        fila->addWidget(etiFecha[n]);
        fila->addWidget(texFecha[n]);
        fila->addWidget(DTPicker1[n]);
    }
}

QCheckBox* frmMesas::casilla_incluir(QWidget* hoja, int indice)
{
    auto* c = new QCheckBox(QStringLiteral("Incluir &otras empresas."), hoja);
    c->setObjectName(QStringLiteral("chkIncluir_%1").arg(indice));
    chkIncluir[size_t(indice)] = c;
    return c;
}

void frmMesas::habilita_fechas(int primera, bool habilitadas)
{
    for (int i : { primera, primera + 1 }) {
        etiFecha[size_t(i)]->setEnabled(habilitadas);
        texFecha[size_t(i)]->setEnabled(habilitadas);
    }
}

void frmMesas::muestra_tabla_acumulados(bool tabla)
{
    lvAcumulados->setVisible(tabla);
    graAcumulados->setVisible(!tabla);
    comAcumulados1->setVisible(!tabla);
    comAcumulados2->setVisible(!tabla);
    etiAcumulados[0]->setVisible(!tabla);
    etiAcumulados[1]->setVisible(!tabla);
}

// The chart: one point per month row of the list, never "Suma" nor "Media
// Mensual"; its value the exact amount of the month.
void frmMesas::comAcumulados1_Click()
{
    m_grafico->removeAllSeries();
    for (QAbstractAxis* eje : m_grafico->axes())
        m_grafico->removeAxis(eje);
    const AcumuladosMesa& a = mesas().acumulados();
    const int meses = a.meses();
    if (meses <= 0)
        return;
    QStringList etiquetas;
    for (int k = 0; k < meses; ++k)
        etiquetas << a.filas[k].mes;
    auto* ejeX = new QBarCategoryAxis;
    ejeX->append(etiquetas);
    auto* ejeY = new QValueAxis;
    m_grafico->addAxis(ejeX, Qt::AlignBottom);
    m_grafico->addAxis(ejeY, Qt::AlignLeft);
    const QString tipo = comAcumulados2->currentText();
    double maximo = 0;
    QAbstractSeries* serie = nullptr;
    if (tipo == u"B. Verticales") {
        auto* barras = new QBarSeries;
        auto* conjunto = new QBarSet(comAcumulados1->currentText());
        for (int k = 0; k < meses; ++k)
            *conjunto << a.filas[k].valor.toDouble();
        barras->append(conjunto);
        serie = barras;
    } else {
        auto* linea = new QLineSeries;
        for (int k = 0; k < meses; ++k) {
            const double y = a.filas[k].valor.toDouble();
            if (tipo == u"Paso" && k > 0)
                linea->append(k, a.filas[k - 1].valor.toDouble());
            linea->append(k, y);
        }
        linea->setName(comAcumulados1->currentText());
        serie = linea;
        if (tipo == u"Area") {
            auto* area = new QAreaSeries(linea);
            area->setName(linea->name());
            serie = area;
        }
    }
    for (int k = 0; k < meses; ++k)
        maximo = std::max(maximo, a.filas[k].valor.toDouble());
    m_grafico->addSeries(serie);
    serie->attachAxis(ejeY);
    if (tipo == u"B. Verticales")
        serie->attachAxis(ejeX);
    else {
        auto* ejeN = new QValueAxis;
        ejeN->setRange(0, std::max(1, meses - 1));
        ejeN->setVisible(false);
        m_grafico->addAxis(ejeN, Qt::AlignTop);
        serie->attachAxis(ejeN);
    }
    ejeY->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
}

void frmMesas::comAcumulados2_Click() { comAcumulados1_Click(); }

void frmMesas::imprime_estadisticas(bool solo_seleccionadas)
{
    const LogicaMesas& l = mesas();
    imprime_lista(*lvEstadisticas, l.titulo_estadisticas(), solo_seleccionadas, l.subtitulo_estadisticas(), QString(),
        QString(), QString(), true, true, false);
}

void frmMesas::imprime_acumulados(bool solo_seleccionadas)
{
    imprime_lista(*lvAcumulados, mesas().titulo_acumulados(), solo_seleccionadas, QString(), QString(), QString(),
        QString(), true, true, false);
}

void frmMesas::imprime_documentos(bool solo_seleccionadas)
{
    const LogicaMesas& l = mesas();
    imprime_lista(*lvDocumentos, l.titulo_documentos(), solo_seleccionadas, l.subtitulo_documentos(), QString(),
        QString(), QString(), true, true, false);
}

void frmMesas::abre_documento_lista()
{
    if (lvDocumentos->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* i = lvDocumentos->currentItem();
    mesas().abre_documento(i ? i->data(0, Qt::UserRole).toInt() : -1);
}

void frmMesas::busca_salon()
{
    abre_buscador(bdCampo[LogicaMesas::Salon], etiNombreSalon, QStringLiteral("Salones"), QStringLiteral("Codigo"),
        QStringLiteral("Nombre"), true, QString(), false, false);
}

void frmMesas::tabFichero_Click(int pestaña)
{
    const LogicaMesas& l = mesas();
    if (pestaña == 0) {
        if (bdCampo[LogicaMesas::Ubicacion]->isEnabled())
            bdCampo[LogicaMesas::Ubicacion]->setFocus();
    } else if (l.hay_registros()) {
        QWidget* w = pestaña == 1 ? static_cast<QWidget*>(lvEstadisticas)
            : pestaña == 3        ? static_cast<QWidget*>(lvDocumentos)
            : lvAcumulados->isVisible() ? static_cast<QWidget*>(lvAcumulados)
                                        : graAcumulados;
        w->setFocus();
    }
}

void frmMesas::refresca_extras()
{
    const LogicaMesas& l = mesas();
    const bool activos = l.controles_habilitados();
    {
        const QSignalBlocker b(texObservaciones);
        const QString notas = l.texto(LogicaMesas::Observaciones);
        if (texObservaciones->toPlainText() != notas)
            texObservaciones->setPlainText(notas);
        texObservaciones->setEnabled(l.campo_habilitado(LogicaMesas::Observaciones));
    }
    {
        const QSignalBlocker b(comPrecios);
        comPrecios->setCurrentIndex(l.tarifa());
        comPrecios->setEnabled(activos);
    }
    ImagenPuesto->setPixmap(QPixmap::fromImage(l.vista(LogicaMesas::ImagenLibre)));
    ImagenPuestoOcupado->setPixmap(QPixmap::fromImage(l.vista(LogicaMesas::ImagenOcupada)));
    for (size_t k = 0; k < 2; ++k)
        for (QPushButton* b : { btnAbrir[k], btnEditar[k], btnBorrar[k] })
            b->setEnabled(activos);
    btnBuscarSalon->setEnabled(activos);
    etiNombreSalon->setEnabled(activos);
    if (l.texto(LogicaMesas::Salon).isEmpty())
        etiNombreSalon->clear();
    for (int t = 1; t <= 3; ++t)
        tabFichero->setTabEnabled(t, l.pestañas_activas());
    for (QWidget* w : std::initializer_list<QWidget*> { toolEstadisticas, lvEstadisticas, toolAcumulados, lvAcumulados,
             comTipDocumentos, toolDocumentos, lvDocumentos })
        w->setEnabled(activos);
    for (QToolBar* barra : { toolEstadisticas, toolAcumulados, toolDocumentos })
        for (QAction* a : barra->actions())
            if (a->objectName().startsWith(u"imprimir"))
                a->setEnabled(hay_impresion_listas());
}

void frmMesas::refresca_pestañas()
{
    const LogicaMesas& l = mesas();
    if (m_versionPestañas == l.version_pestañas()) {
        // Only the selected sum changed.
        etiNombreTotal[1]->setText(l.suma_seleccion());
        etiEuroTotal[1]->setText(l.suma_seleccion_otra());
        return;
    }
    m_versionPestañas = l.version_pestañas();
    lvEstadisticas->clear();
    for (const FilaEstadisticaMesa& f : l.estadisticas()) {
        auto* i = new QTreeWidgetItem(lvEstadisticas, QStringList { f.concepto, f.valor });
        i->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    lvAcumulados->clear();
    for (const FilaAcumuladoMesa& f : l.acumulados().filas) {
        auto* i = new QTreeWidgetItem(lvAcumulados, QStringList { f.mes, f.cuenta, f.importe });
        i->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        i->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    comAcumulados1_Click();

    const DocumentosMesa& d = l.documentos();
    const QSignalBlocker b(lvDocumentos);
    lvDocumentos->clear();
    QStringList columnas { QStringLiteral("Documento"), QStringLiteral("Numero"), QStringLiteral("Fecha"),
        QStringLiteral("Importe") };
    if (d.con_empresa)
        columnas << QStringLiteral("Empresa");
    lvDocumentos->setColumnCount(int(columnas.size()));
    lvDocumentos->setHeaderLabels(columnas);
    const int anchos[] = { 1800, 850, 1050, estado().MonedaDual ? 2100 : 1100, 3000 };
    for (int c = 0; c < columnas.size(); ++c)
        lvDocumentos->setColumnWidth(c, twipsToPixels(anchos[c]));
    for (int k = 0; k < d.filas.size(); ++k) {
        const FilaDocumentoMesa& f = d.filas[k];
        QStringList celdas { f.documento, f.numero, f.fecha, f.importe };
        if (d.con_empresa)
            celdas << f.empresa;
        auto* i = new QTreeWidgetItem(lvDocumentos, celdas);
        i->setData(0, Qt::UserRole, k);
        i->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        i->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        if (k == 0) {
            lvDocumentos->setCurrentItem(i);
            i->setSelected(true);
        }
    }
    if (d.cargado && d.filas.isEmpty())
        new QTreeWidgetItem(lvDocumentos, QStringList { QStringLiteral("[Ninguno]") });
    LabelSuma[0]->setText(l.rotulo_suma());
    LabelSuma[1]->setText(l.rotulo_suma_seleccion());
    etiNombreTotal[0]->setText(d.cargado ? texto_suma_mesa(d.suma) : QString());
    etiEuroTotal[0]->setText(d.cargado ? texto_suma_otra_moneda(d.suma) : QString());
    etiNombreTotal[1]->setText(l.suma_seleccion());
    etiEuroTotal[1]->setText(l.suma_seleccion_otra());
}

void frmMesas::al_salir_campo(int i)
{
    if (i == LogicaMesas::Salon) {
        timerBuscar->stop();
        borra_mensaje_estado();
        valida_codigo_tabla(bdCampo[LogicaMesas::Salon], etiNombreSalon, QStringLiteral("Salones"), QStringLiteral("Nombre"));
    } else if (i == LogicaMesas::ImagenLibre || i == LogicaMesas::ImagenOcupada) {
        mesas().sale_imagen(i);
    }
}

int frmMesas::tecla_ficha(QObject* o, QKeyEvent* e)
{
    LogicaMesas& l = mesas();
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int k = e->key();
    const int pestaña = tabFichero->currentIndex();
    if (k == Qt::Key_F12) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == lvLista || lvLista->isAncestorOf(w)) {
            if (l.hay_registros())
                bdCampo[LogicaMesas::Nombre]->setFocus();
            else
                tabFichero->setFocus();
        } else {
            lvLista->setFocus();
        }
        return TeclaMesaConsumida;
    }
    if (o == texObservaciones && mods == Qt::NoModifier) {
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // A line break, unless the notes are empty or this is a quick add.
            if (!texObservaciones->toPlainText().isEmpty() && l.AltaRapida.isEmpty())
                return TeclaMesaAlControl;
            const bool pendiente = l.modificado() || l.añadiendo();
            l.intro_ultimo_campo(LogicaMesas::Observaciones);
            if (pendiente && !l.modificado() && !l.añadiendo()) {
                tabFichero->setCurrentIndex(0);
                tabFichero_Click(0);
            }
            return TeclaMesaConsumida;
        }
        if (k == Qt::Key_Escape) {
            tecla_intro_tabulador(27);
            return TeclaMesaConsumida;
        }
    }
    if (mods != Qt::NoModifier)
        return TeclaMesaSigue;
    if (k == Qt::Key_F4 && o == bdCampo[LogicaMesas::Salon]) {
        busca_salon();
        return TeclaMesaConsumida;
    }
    switch (k) {
    case Qt::Key_F2:
    case Qt::Key_F3:
        if (pestaña != 2)
            return TeclaMesaSigue;
        muestra_tabla_acumulados(k == Qt::Key_F2);
        return TeclaMesaConsumida;
    case Qt::Key_F5:
        if (pestaña == 1)
            l.calcula_estadisticas();
        else if (pestaña == 2)
            l.calcula_acumulados();
        else if (pestaña == 3)
            l.actualiza_documentos();
        else
            return TeclaMesaSigue;
        return TeclaMesaConsumida;
    case Qt::Key_F6:
        if (pestaña != 3)
            return TeclaMesaSigue;
        abre_documento_lista();
        return TeclaMesaConsumida;
    case Qt::Key_F8:
    case Qt::Key_F9:
        if (!hay_impresion_listas() || pestaña < 1)
            return TeclaMesaSigue;
        if (pestaña == 1)
            imprime_estadisticas(k == Qt::Key_F9);
        else if (pestaña == 2)
            imprime_acumulados(k == Qt::Key_F9);
        else
            imprime_documentos(k == Qt::Key_F9);
        return TeclaMesaConsumida;
    default:
        return TeclaMesaSigue;
    }
}

bool frmMesas::event(QEvent* e)
{
    const bool r = frmFichaRegistro::event(e);
    if (e->type() == QEvent::WindowActivate && !mesas().hay_registros())
        tabFichero->setFocus();
    return r;
}

bool frmMesas::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        switch (tecla_ficha(o, static_cast<QKeyEvent*>(e))) {
        case TeclaMesaConsumida:
            return true;
        case TeclaMesaAlControl:
            return false;
        default:
            break;
        }
        break;
    case QEvent::FocusIn:
        if (o == texObservaciones)
            mesas().entra_campo(LogicaMesas::Observaciones);
        if (o == bdCampo[LogicaMesas::Salon])
            timerBuscar->start();
        for (QLineEdit* t : texFecha)
            if (o == t)
                QTimer::singleShot(0, t, [t] { t->selectAll(); });
        break;
    case QEvent::FocusOut:
        for (QLineEdit* t : texFecha)
            if (o == t)
                valida_fecha_control(t);
        break;
    case QEvent::MouseButtonRelease:
        if (o == ImagenPuesto || o == ImagenPuestoOcupado)
            mesas().btnAbrir_Click(o == ImagenPuesto ? LogicaMesas::ImagenLibre : LogicaMesas::ImagenOcupada);
        break;
    default:
        break;
    }
    return frmFichaRegistro::eventFilter(o, e);
}

} // namespace vq::maestros
