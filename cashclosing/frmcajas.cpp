#include "cashclosing/frmcajas.h"
#include "forms/imagenes.h"

#include "cashclosing/cajas.h"
#include "core/estado.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vq::caja {

namespace {
    // What a key does after the window's own handling.
    enum { TeclaSigue = 0, TeclaConsumida = 1, TeclaAlControl = 2 };

    QAction* boton_caja(QToolBar* barra, const char* clave, const char* rotulo, const char* ayuda, const char* icono)
    {
        QAction* a = barra->addAction(QString::fromUtf8(rotulo));
        a->setObjectName(QString::fromUtf8(clave));
        a->setToolTip(QString::fromUtf8(ayuda));
        setThemeIcon(a, QString::fromUtf8(icono), QString::fromUtf8(rotulo));
        return a;
    }

    void botones_imprimir(QToolBar* barra)
    {
        boton_caja(barra, "imprimir", "Imprimir", "Imprimir (F8)", "document-print");
        boton_caja(barra, "imprimir seleccion", "Imprimir Selección", "Imprimir Selección  (F9)", "document-print-preview");
    }

    QTreeWidget* lista_caja(QWidget* padre, const char* nombre)
    {
        auto* l = new QTreeWidget(padre);
        l->setObjectName(QString::fromUtf8(nombre));
        l->setRootIsDecorated(false);
        l->setUniformRowHeights(true);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return l;
    }

    QAction* accion_de(QToolBar* barra, const QString& clave)
    {
        for (QAction* a : barra->actions())
            if (a->objectName() == clave)
                return a;
        return nullptr;
    }
} // namespace

frmcajas::frmcajas(QWidget* parent)
    : frmFichaRegistro(new LogicaCajas, parent)
{
    LogicaCajas& l = cajas();
    const EstadoGlobal& g = estado();
    QGridLayout* grid = general();
    QWidget* panel = grid->parentWidget();

    // The notes take several lines: a text area in the place of their box.
    texObservaciones = new QPlainTextEdit(panel);
    texObservaciones->setTabChangesFocus(true);
    texObservaciones->setProperty("Tag", QStringLiteral("ULTIMO"));
    bdCampo[LogicaCajas::Observaciones]->setObjectName(QStringLiteral("bdCampo_3_linea"));
    texObservaciones->setObjectName(QStringLiteral("bdCampo_3"));
    grid->replaceWidget(bdCampo[LogicaCajas::Observaciones], texObservaciones);
    bdCampo[LogicaCajas::Observaciones]->hide();
    connect(texObservaciones, &QPlainTextEdit::textChanged, this, [this] {
        if (texObservaciones->toPlainText() != cajas().texto(LogicaCajas::Observaciones))
            cajas().cambia_texto(LogicaCajas::Observaciones, texObservaciones->toPlainText());
    });
    bdCampo[LogicaCajas::SaldoInicial]->setAlignment(Qt::AlignRight);

    // The balance in the other currency, with its picture.
    etiEuro4 = new QLabel(panel);
    etiEuro4->setObjectName(QStringLiteral("etiEuro_4"));
    picEuro4 = new QLabel(panel);
    picEuro4->setObjectName(QStringLiteral("picEuro_4"));
    picPts4 = new QLabel(panel);
    picPts4->setObjectName(QStringLiteral("picPts_4"));
    grid->addWidget(etiEuro4, LogicaCajas::SaldoInicial, 2);
    grid->addWidget(picEuro4, LogicaCajas::SaldoInicial, 3);
    grid->addWidget(picPts4, LogicaCajas::SaldoInicial, 3);
    setTabOrder(bdCampo[LogicaCajas::Codigo], bdCampo[LogicaCajas::Nombre]);
    setTabOrder(bdCampo[LogicaCajas::Nombre], bdCampo[LogicaCajas::SaldoInicial]);
    setTabOrder(bdCampo[LogicaCajas::SaldoInicial], bdCampo[LogicaCajas::Ubicacion]);
    setTabOrder(bdCampo[LogicaCajas::Ubicacion], texObservaciones);

    // The general tab goes into the tab control with the other three.
    tabFichero = new QTabWidget(this);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    layout()->replaceWidget(panel, tabFichero);
    tabFichero->addTab(panel, QStringLiteral("Datos &Generales"));
    tabFichero->addTab(construye_estadisticas(), QStringLiteral("&Estadísticas"));
    tabFichero->addTab(construye_acumulados(), QStringLiteral("&Acumulados"));
    tabFichero->addTab(construye_documentos(), QStringLiteral("&Documentos"));
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int t) { tabFichero_Click(t); });

    // Currency pictures: the same picture in every place; only the one of
    // the other currency is shown, and none without dual amounts.
    const QPixmap moneda = imagen_moneda_secundaria();
    const std::array<QLabel*, 3> euros { picEuro4, picEuroTotal[0], picEuroTotal[1] };
    const std::array<QLabel*, 3> pesetas { picPts4, picPtsTotal[0], picPtsTotal[1] };
    for (QLabel* p : euros)
        p->setPixmap(moneda);
    for (QLabel* p : pesetas)
        p->setPixmap(moneda);
    if (g.MonedaDual) {
        for (QLabel* p : g.MonedaPrincipal == 1 ? pesetas : euros)
            p->hide();
    } else {
        for (QLabel* p : euros)
            p->hide();
        for (QLabel* p : pesetas)
            p->hide();
        etiEuro4->hide();
        for (QLabel* e : etiEuroTotal)
            e->hide();
    }

    connect(&l, &LogicaCajas::pide_limpiar_acumulados, this, [this] { limpia_acumulados(); });
    connect(&l, &LogicaCajas::pide_limpiar_documentos, this, [this] { limpia_documentos(); });
    connect(&l, &LogicaCajas::estadisticas_calculadas, this, [this] { lvEstadisticas->setFocus(); });
    connect(&l, &FichaRegistro::pide_foco, this, [this](int i) {
        if (i == LogicaCajas::Observaciones)
            texObservaciones->setFocus();
    });

    configura_estadisticas();
    configura_acumulados();
    configura_documentos();
    construye_y_carga();
}

LogicaCajas& frmcajas::cajas() const { return static_cast<LogicaCajas&>(logica()); }

QWidget* frmcajas::construye_estadisticas()
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    toolEstadisticas = new QToolBar(hoja);
    toolEstadisticas->setObjectName(QStringLiteral("toolEstadisticas"));
    toolEstadisticas->setToolButtonStyle(Qt::ToolButtonIconOnly);
    boton_caja(toolEstadisticas, "actualizar", "Actualizar", "Actualizar (F5)", "view-refresh");
    botones_imprimir(toolEstadisticas);
    connect(toolEstadisticas, &QToolBar::actionTriggered, this, [this](QAction* a) {
        const QString clave = a->objectName();
        if (clave == u"actualizar")
            cajas().calcula_estadisticas();
        else if (clave == u"imprimir")
            imprime_estadisticas(false);
        else if (clave == u"imprimir seleccion")
            imprime_estadisticas(true);
    });
    v->addWidget(toolEstadisticas);

    auto* filtro = new QHBoxLayout;
    construye_filtro(hoja, filtro, 1, 2);
    filtro->addWidget(incluir_otras(hoja, 0));
    filtro->addStretch(1);
    v->addLayout(filtro);

    lvEstadisticas = lista_caja(hoja, "lvEstadisticas");
    v->addWidget(lvEstadisticas, 1);
    return hoja;
}

QWidget* frmcajas::construye_acumulados()
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    toolAcumulados = new QToolBar(hoja);
    toolAcumulados->setObjectName(QStringLiteral("toolAcumulados"));
    toolAcumulados->setToolButtonStyle(Qt::ToolButtonIconOnly);
    boton_caja(toolAcumulados, "tabla", "Tabla", "Tabla (F2)", "view-list-details");
    boton_caja(toolAcumulados, "grafico", "Gráfico", "Gráfico (F3)", "office-chart-bar");
    boton_caja(toolAcumulados, "actualizar", "Actualizar", "Actualizar (F5)", "view-refresh");
    botones_imprimir(toolAcumulados);
    connect(toolAcumulados, &QToolBar::actionTriggered, this, [this](QAction* a) {
        const QString clave = a->objectName();
        if (clave == u"tabla" || clave == u"grafico")
            muestra_tabla_acumulados(clave == u"tabla");
        else if (clave == u"actualizar")
            calcula_acumulados();
        else if (clave == u"imprimir" || clave == u"imprimir seleccion")
            imprime_acumulados(clave == u"imprimir seleccion");
    });
    v->addWidget(toolAcumulados);

    auto* fila = new QHBoxLayout;
    etiAcumulados[0] = new QLabel(QStringLiteral("Datos a mostrar:"), hoja);
    comAcumulados1 = new QComboBox(hoja);
    comAcumulados1->setObjectName(QStringLiteral("comAcumulados1"));
    etiAcumulados[1] = new QLabel(QStringLiteral("Tipo de Gráfico:"), hoja);
    comAcumulados2 = new QComboBox(hoja);
    comAcumulados2->setObjectName(QStringLiteral("comAcumulados2"));
    fila->addWidget(etiAcumulados[0]);
    fila->addWidget(comAcumulados1);
    fila->addWidget(etiAcumulados[1]);
    fila->addWidget(comAcumulados2);
    fila->addStretch(1);
    fila->addWidget(incluir_otras(hoja, 1));
    v->addLayout(fila);
    connect(comAcumulados1, &QComboBox::activated, this, [this] { comAcumulados1_Click(); });
    connect(comAcumulados2, &QComboBox::activated, this, [this] { comAcumulados2_Click(); });

    lvAcumulados = lista_caja(hoja, "lvAcumulados");
    v->addWidget(lvAcumulados, 1);
    m_grafico = new QChart;
    graAcumulados = new QChartView(m_grafico, hoja);
    graAcumulados->setObjectName(QStringLiteral("graAcumulados"));
    graAcumulados->setFocusPolicy(Qt::StrongFocus);
    v->addWidget(graAcumulados, 1);
    return hoja;
}

QWidget* frmcajas::construye_documentos()
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    auto* fila = new QHBoxLayout;
    comTipDocumentos = new QComboBox(hoja);
    comTipDocumentos->setObjectName(QStringLiteral("comTipDocumentos"));
    comTipDocumentos->addItems(LogicaCajas::tipos_documentos(estado().ModoB));
    comTipDocumentos->setCurrentIndex(0);
    toolDocumentos = new QToolBar(hoja);
    toolDocumentos->setObjectName(QStringLiteral("toolDocumentos"));
    toolDocumentos->setToolButtonStyle(Qt::ToolButtonIconOnly);
    boton_caja(toolDocumentos, "actualizar", "Actualizar", "Actualizar (F5)", "view-refresh");
    boton_caja(toolDocumentos, "ver", "Ver Documento", "Ver Documento (F6)", "document-open");
    botones_imprimir(toolDocumentos);
    connect(toolDocumentos, &QToolBar::actionTriggered, this, [this](QAction* a) {
        const QString clave = a->objectName();
        if (clave == u"actualizar")
            actualiza_documentos();
        else if (clave == u"ver")
            abre_documento_lista();
        else if (clave == u"imprimir" || clave == u"imprimir seleccion")
            imprime_documentos(clave == u"imprimir seleccion");
    });
    fila->addWidget(comTipDocumentos);
    fila->addWidget(toolDocumentos);
    construye_filtro(hoja, fila, 0, 0);
    fila->addWidget(incluir_otras(hoja, 2));
    fila->addStretch(1);
    v->addLayout(fila);
    lvDocumentos = lista_caja(hoja, "lvDocumentos");
    v->addWidget(lvDocumentos, 1);
    connect(comTipDocumentos, &QComboBox::activated, this, [this] { comTipDocumentos_Click(); });
    connect(lvDocumentos, &QTreeWidget::itemSelectionChanged, this, [this] { calcula_totales_documentos(); });
    connect(lvDocumentos, &QTreeWidget::itemDoubleClicked, this, [this] { abre_documento_lista(); });
    lvDocumentos->header()->setSectionsClickable(true);
    connect(lvDocumentos->header(), &QHeaderView::sectionClicked, this,
        [this](int columna) { ordena_lista_por_columna(lvDocumentos, columna); });
    auto* totales = new QGridLayout;
    Label50 = new QLabel(QStringLiteral("Saldo:"), hoja);
    Label50->setObjectName(QStringLiteral("Label50"));
    Label51 = new QLabel(QStringLiteral("Saldo Seleccionados:"), hoja);
    Label51->setObjectName(QStringLiteral("Label51"));
    totales->addWidget(Label50, 0, 0);
    totales->addWidget(Label51, 1, 0);
    for (int k = 0; k < 2; ++k) {
        etiNombreTotal[size_t(k)] = new QLabel(hoja);
        etiNombreTotal[size_t(k)]->setObjectName(QStringLiteral("etiNombre_%1").arg(50 + k));
        etiEuroTotal[size_t(k)] = new QLabel(hoja);
        etiEuroTotal[size_t(k)]->setObjectName(QStringLiteral("etiEuro_%1").arg(50 + k));
        picEuroTotal[size_t(k)] = new QLabel(hoja);
        picEuroTotal[size_t(k)]->setObjectName(QStringLiteral("picEuro_%1").arg(50 + k));
        picPtsTotal[size_t(k)] = new QLabel(hoja);
        picPtsTotal[size_t(k)]->setObjectName(QStringLiteral("picPts_%1").arg(50 + k));
        totales->addWidget(etiNombreTotal[size_t(k)], k, 1);
        totales->addWidget(etiEuroTotal[size_t(k)], k, 2);
        totales->addWidget(picEuroTotal[size_t(k)], k, 3);
        totales->addWidget(picPtsTotal[size_t(k)], k, 3);
    }
    v->addLayout(totales);

    // The shared arrays: one handler per array, dispatched on the index.
    for (int i = 0; i < 2; ++i)
        connect(chkFecha[size_t(i)], &QCheckBox::clicked, this, [this, i](bool marcado) {
            cajas().chkFecha_Click(i, marcado);
            const int primera = i == 1 ? 2 : 0;
            habilita_fechas(primera, marcado);
            if (marcado)
                DTPicker1[size_t(primera)]->setFocus();
        });
    for (int i = 0; i < 3; ++i)
        connect(chkIncluir[size_t(i)], &QCheckBox::clicked, this,
            [this, i](bool marcado) { cajas().chkIncluir_Click(i, marcado); });
    for (int i = 0; i < 4; ++i) {
        connect(texFecha[size_t(i)], &QLineEdit::textChanged, this,
            [this, i](const QString& t) { cajas().texFecha_Change(i, t); });
        connect(DTPicker1[size_t(i)], &QDateEdit::dateChanged, this, [this, i](QDate d) {
            texFecha[size_t(i)]->setText(d.toString(QStringLiteral("dd-MM-yyyy")));
        });
    }
    habilita_fechas(0, false);
    habilita_fechas(2, false);
    return hoja;
}

// The date filter of a tab: its check box and the "Desde" and "Hasta" boxes
// with their pickers, at the indices the tab gives them.
void frmcajas::construye_filtro(QWidget* hoja, QHBoxLayout* fila, int casilla, int primera)
{
    chkFecha[size_t(casilla)] = new QCheckBox(hoja);
    chkFecha[size_t(casilla)]->setObjectName(QStringLiteral("chkFecha_%1").arg(casilla));
    fila->addWidget(chkFecha[size_t(casilla)]);
    for (const int i : { primera, primera + 1 }) {
        const auto n = size_t(i);
        etiFecha[n] = new QLabel(i == primera ? QStringLiteral("Desde") : QStringLiteral("Hasta"), hoja);
        etiFecha[n]->setObjectName(QStringLiteral("etiFecha_%1").arg(i));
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

QCheckBox* frmcajas::incluir_otras(QWidget* hoja, int indice)
{
    auto* c = new QCheckBox(QStringLiteral("Incluir &otras empresas."), hoja);
    c->setObjectName(QStringLiteral("chkIncluir_%1").arg(indice));
    chkIncluir[size_t(indice)] = c;
    return c;
}

void frmcajas::habilita_fechas(int primera, bool habilitadas)
{
    for (int i : { primera, primera + 1 }) {
        etiFecha[size_t(i)]->setEnabled(habilitadas);
        texFecha[size_t(i)]->setEnabled(habilitadas);
    }
}

void frmcajas::configura_estadisticas()
{
    lvEstadisticas->clear();
    lvEstadisticas->setColumnCount(2);
    lvEstadisticas->setHeaderLabels({ QString(), QString() });
    lvEstadisticas->setColumnWidth(0, twipsToPixels(2000));
    lvEstadisticas->setColumnWidth(1, twipsToPixels(2000));
    lvEstadisticas->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

void frmcajas::configura_acumulados()
{
    const bool modo_b = estado().ModoB;
    lvAcumulados->clear();
    const QStringList columnas = LogicaCajas::columnas_acumulados(modo_b);
    lvAcumulados->setColumnCount(int(columnas.size()));
    lvAcumulados->setHeaderLabels(columnas);
    for (int c = 1; c < columnas.size(); ++c) {
        lvAcumulados->setColumnWidth(c, twipsToPixels(c % 2 == 1 ? 1100 : 2300));
        lvAcumulados->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    comAcumulados1->clear();
    for (const auto& s : LogicaCajas::series_acumulados(modo_b))
        comAcumulados1->addItem(s.item);
    comAcumulados1->setCurrentIndex(0);
    comAcumulados2->clear();
    comAcumulados2->addItems(LogicaCajas::tipos_grafico());
    comAcumulados2->setCurrentIndex(0);
    m_grafico->removeAllSeries();
    muestra_tabla_acumulados(true);
}

void frmcajas::limpia_acumulados()
{
    lvAcumulados->clear();
    m_grafico->removeAllSeries();
}

void frmcajas::limpia_documentos()
{
    lvDocumentos->clear();
    for (size_t k = 0; k < 2; ++k) {
        etiNombreTotal[k]->clear();
        etiEuroTotal[k]->clear();
    }
}

void frmcajas::muestra_tabla_acumulados(bool tabla)
{
    lvAcumulados->setVisible(tabla);
    graAcumulados->setVisible(!tabla);
    comAcumulados1->setVisible(!tabla);
    comAcumulados2->setVisible(!tabla);
    etiAcumulados[0]->setVisible(!tabla);
    etiAcumulados[1]->setVisible(!tabla);
}

void frmcajas::imprime_estadisticas(bool solo_seleccionadas)
{
    const LogicaCajas& l = cajas();
    imprime_lista(*lvEstadisticas, l.titulo_estadisticas(), solo_seleccionadas, l.subtitulo_estadisticas(), QString(),
        QString(), QString(), true, true, false);
}

void frmcajas::imprime_acumulados(bool solo_seleccionadas)
{
    imprime_lista(*lvAcumulados, cajas().titulo_acumulados(), solo_seleccionadas, QString(), QString(), QString(),
        QString(), true, true, false);
}

void frmcajas::tabFichero_Click(int pestaña)
{
    const LogicaCajas& l = cajas();
    switch (pestaña) {
    case 0:
        if (bdCampo[LogicaCajas::Ubicacion]->isEnabled())
            bdCampo[LogicaCajas::Ubicacion]->setFocus();
        break;
    case 1:
        if (l.hay_registros())
            lvEstadisticas->setFocus();
        break;
    case 2:
        if (l.hay_registros())
            (lvAcumulados->isVisible() ? static_cast<QWidget*>(lvAcumulados) : graAcumulados)->setFocus();
        break;
    case 3:
        if (l.hay_registros())
            lvDocumentos->setFocus();
        break;
    default:
        break;
    }
}

void frmcajas::refresca_extras()
{
    const LogicaCajas& l = cajas();
    const bool activos = l.controles_habilitados();
    {
        const QSignalBlocker b(texObservaciones);
        const QString notas = l.texto(LogicaCajas::Observaciones);
        if (texObservaciones->toPlainText() != notas)
            texObservaciones->setPlainText(notas);
        texObservaciones->setEnabled(l.campo_habilitado(LogicaCajas::Observaciones));
    }
    etiEuro4->setText(l.etiEuro());
    etiEuro4->setEnabled(activos);
    for (int t = 1; t <= 3; ++t)
        tabFichero->setTabEnabled(t, l.pestañas_activas());
    for (QWidget* w : std::initializer_list<QWidget*> { toolEstadisticas, lvEstadisticas, toolAcumulados, lvAcumulados,
             comTipDocumentos, toolDocumentos, lvDocumentos })
        w->setEnabled(activos);
    // Printing needs the report printing installed.
    for (QToolBar* barra : { toolEstadisticas, toolAcumulados, toolDocumentos })
        for (const char* clave : { "imprimir", "imprimir seleccion" })
            if (QAction* a = accion_de(barra, QString::fromUtf8(clave)))
                a->setEnabled(hay_impresion_listas());
    habilita_fechas(2, l.fecha_estadisticas());
    if (m_versionEstadisticas != l.version_estadisticas()) {
        m_versionEstadisticas = l.version_estadisticas();
        lvEstadisticas->clear();
        const auto& filas = l.estadisticas();
        if (filas.size() > 15)
            lvEstadisticas->setColumnWidth(0, twipsToPixels(2300));
        for (const FilaEstadisticaCaja& f : filas) {
            auto* item = new QTreeWidgetItem(lvEstadisticas, QStringList { f.concepto, f.valor });
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

void frmcajas::al_salir_campo(int i)
{
    if (i == LogicaCajas::SaldoInicial)
        cajas().sale_saldo();
}

int frmcajas::tecla_ficha(QObject* o, QKeyEvent* e)
{
    LogicaCajas& l = cajas();
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int k = e->key();
    const int pestaña = tabFichero->currentIndex();
    if (k == Qt::Key_F12) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == lvLista || lvLista->isAncestorOf(w)) {
            if (l.hay_registros())
                bdCampo[LogicaCajas::Nombre]->setFocus();
            else
                tabFichero->setFocus();
        } else {
            lvLista->setFocus();
        }
        return TeclaConsumida;
    }
    if (o == texObservaciones && mods == Qt::NoModifier) {
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // A line break, unless the notes are empty or this is a quick add:
            // then the notes are the last field.
            if (!texObservaciones->toPlainText().isEmpty() && l.AltaRapida.isEmpty())
                return TeclaAlControl;
            const bool pendiente = l.modificado() || l.añadiendo();
            l.intro_ultimo_campo(LogicaCajas::Observaciones);
            if (pendiente && !l.modificado() && !l.añadiendo()) {
                tabFichero->setCurrentIndex(0);
                tabFichero_Click(0);
            }
            return TeclaConsumida;
        }
        if (k == Qt::Key_Escape) {
            tecla_intro_tabulador(27);
            return TeclaConsumida;
        }
    }
    if (mods != Qt::NoModifier)
        return TeclaSigue;
    // A key the window acts on is taken here: the controls do nothing with
    // these keys, and a key left to them would come back through every
    // parent of the control.
    switch (k) {
    case Qt::Key_F2:
    case Qt::Key_F3:
        if (pestaña != 2)
            return TeclaSigue;
        muestra_tabla_acumulados(k == Qt::Key_F2);
        return TeclaConsumida;
    case Qt::Key_F5:
        if (pestaña == 1)
            l.calcula_estadisticas();
        else if (pestaña == 2)
            calcula_acumulados();
        else if (pestaña == 3)
            actualiza_documentos();
        else
            return TeclaSigue;
        return TeclaConsumida;
    case Qt::Key_F6:
        if (pestaña != 3)
            return TeclaSigue;
        abre_documento_lista();
        return TeclaConsumida;
    case Qt::Key_F8:
    case Qt::Key_F9: {
        if (!hay_impresion_listas() || pestaña < 1 || pestaña > 3)
            return TeclaSigue;
        const bool solo = k == Qt::Key_F9;
        if (pestaña == 1)
            imprime_estadisticas(solo);
        else if (pestaña == 2)
            imprime_acumulados(solo);
        else
            imprime_documentos(solo);
        return TeclaConsumida;
    }
    default:
        return TeclaSigue;
    }
}

bool frmcajas::event(QEvent* e)
{
    const bool r = frmFichaRegistro::event(e);
    // With no till to show, the focus waits on the tabs.
    if (e->type() == QEvent::WindowActivate && !cajas().hay_registros())
        tabFichero->setFocus();
    return r;
}

bool frmcajas::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        switch (tecla_ficha(o, static_cast<QKeyEvent*>(e))) {
        case TeclaConsumida:
            return true;
        case TeclaAlControl:
            return false;
        default:
            break;
        }
        break;
    case QEvent::FocusIn:
        if (o == texObservaciones)
            cajas().entra_campo(LogicaCajas::Observaciones);
        for (QLineEdit* t : texFecha)
            if (o == t)
                QTimer::singleShot(0, t, [t] { t->selectAll(); });
        break;
    case QEvent::FocusOut:
        for (QLineEdit* t : texFecha)
            if (o == t)
                valida_fecha_control(t);
        break;
    default:
        break;
    }
    return frmFichaRegistro::eventFilter(o, e);
}

} // namespace vq::caja
