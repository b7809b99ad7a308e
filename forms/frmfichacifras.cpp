/*
 * Adds figure tabs to a record form: statistics, accumulated figures shown as a table or a chart,
 * and, if the settings ask for it, a list of documents. construye_cifras builds them on top of the
 * base form's widgets and the other methods work through the pointers it leaves, so it has to run
 * first. Toolbar buttons and function keys lead to the same calculating, opening and printing
 * methods. eventFilter passes key presses through tecla_ficha before the base form gets them.
 * refresca_extras brings notes, tabs and buttons into line with the state of the record logic.
 */
#include "forms/frmfichacifras.h"

#include "core/estado.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "forms/impresioninformes.h"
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
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace vq {

namespace {
    // What a key does after the window's own handling.
    enum { TeclaSigue = 0, TeclaConsumida = 1, TeclaAlControl = 2 };

    // The key becomes the action's object name. The toolbar handlers compare that name and
    // refresca_extras looks for the prefix "imprimir" in it, so a key changed here must change
    // there as well.
    QAction* boton_cifras(QToolBar* barra, const char* clave, const char* rotulo, const char* ayuda, const char* icono)
    {
        QAction* a = barra->addAction(QString::fromUtf8(rotulo));
        a->setObjectName(QString::fromUtf8(clave));
        a->setToolTip(QString::fromUtf8(ayuda));
        setThemeIcon(a, QString::fromUtf8(icono), QString::fromUtf8(rotulo));
        return a;
    }

    void botones_imprimir(QToolBar* barra)
    {
        boton_cifras(barra, "imprimir", "Imprimir", "Imprimir (F8)", "document-print");
        boton_cifras(barra, "imprimir seleccion", "Imprimir Selección", "Imprimir Selección  (F9)", "document-print-preview");
    }

    // The buttons show icons only, so the tooltip is where the user reads the name and the
    // function key. The keys themselves are handled in tecla_ficha, not by the actions.
    QToolBar* barra_cifras(QWidget* hoja, const char* nombre)
    {
        auto* b = new QToolBar(hoja);
        b->setObjectName(QString::fromUtf8(nombre));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return b;
    }

    // Several rows can be selected, which "imprimir seleccion" needs and which drives the totals
    // of the documents list. Uniform heights spare Qt measuring each row, on condition that no row
    // is made taller than the others.
    QTreeWidget* lista_cifras(QWidget* padre, const char* nombre)
    {
        auto* l = new QTreeWidget(padre);
        l->setObjectName(QString::fromUtf8(nombre));
        l->setRootIsDecorated(false);
        l->setUniformRowHeights(true);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return l;
    }
} // namespace

frmFichaCifras::frmFichaCifras(FichaRegistro* logica, QWidget* parent)
    : frmFichaRegistro(logica, parent)
{
}

// Needs the general grid and the bdCampo boxes of the base form already made. The order inside
// matters: the tab control is settled first, then the sheets are built and inserted, and the
// filters are connected last because they use the boxes the sheets create.
void frmFichaCifras::construye_cifras(const AjustesCifras& a)
{
    // An index into bdCampo; a negative value means that the form has no notes and
    // texObservaciones is not created.
    m_cajaNotas = a.caja_notas;
    QGridLayout* grid = general();
    QWidget* panel = grid->parentWidget();

    if (m_cajaNotas >= 0) {
        // The notes take several lines: a text area in the place of their box.
        QLineEdit* linea = bdCampo[size_t(m_cajaNotas)];
        texObservaciones = new QPlainTextEdit(panel);
        // Tab leaves the notes for the next field instead of being typed into the text. Enter and
        // Esc get their own treatment in tecla_ficha.
        texObservaciones->setTabChangesFocus(true);
        texObservaciones->setProperty("Tag", QStringLiteral("ULTIMO"));
        // The line box gives up its name first, so that the name belongs to one widget only: with
        // caja_notas 7 the hidden box becomes "bdCampo_7_linea" and the text area "bdCampo_7". The
        // box is hidden, not deleted, since bdCampo still points to it.
        linea->setObjectName(QStringLiteral("bdCampo_%1_linea").arg(m_cajaNotas));
        texObservaciones->setObjectName(QStringLiteral("bdCampo_%1").arg(m_cajaNotas));
        grid->replaceWidget(linea, texObservaciones);
        linea->hide();
        // The comparison stops an echo: text equal to what the logic already holds is not sent
        // back as a change.
        connect(texObservaciones, &QPlainTextEdit::textChanged, this, [this] {
            if (texObservaciones->toPlainText() != logica().texto(m_cajaNotas))
                logica().cambia_texto(m_cajaNotas, texObservaciones->toPlainText());
        });
        // A hidden box cannot show the focus, so a request for the notes' index is answered by the
        // text area.
        connect(&logica(), &FichaRegistro::pide_foco, this, [this](int i) {
            if (i == m_cajaNotas)
                texObservaciones->setFocus();
        });
    }

    if (a.pestañas) {
        tabFichero = a.pestañas;
    } else {
        // The general tab goes into the tab control with the others.
        tabFichero = new QTabWidget(this);
        tabFichero->setObjectName(QStringLiteral("tabFichero"));
        // Done while the panel still has its old parent; addTab then makes the panel a child of
        // the tab control.
        sustituye_general(tabFichero);
        tabFichero->addTab(panel, QStringLiteral("Datos &Generales"));
    }
    // A position outside 0 to count puts the figure tabs at the end. With 3 tabs present, 1 stays
    // 1 and 3 stays 3, while -1 and 7 both become 3.
    m_primeraCifras = a.posicion >= 0 && a.posicion <= tabFichero->count() ? a.posicion : tabFichero->count();
    m_hojaEstadisticas = construye_estadisticas();
    tabFichero->insertTab(m_primeraCifras, m_hojaEstadisticas, QString::fromUtf8(a.titulo_estadisticas));
    tabFichero->insertTab(m_primeraCifras + 1, construye_acumulados(a), QString::fromUtf8(a.titulo_acumulados));
    // The number of figure tabs, which pestaña_cifras uses as its upper limit. They must stay side
    // by side for its arithmetic to hold.
    m_numCifras = 2;
    if (a.documentos) {
        tabFichero->insertTab(m_primeraCifras + 2, construye_documentos(a), QString::fromUtf8(a.titulo_documentos));
        m_numCifras = 3;
    }
    conecta_filtros();
    // Connected after the insertions, because adding tabs can itself change the current index and
    // would move the focus while the form is still being built.
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int t) { tabFichero_Click(t); });
}

// Looks up where the statistics sheet is now, since tabs inserted before it shift its index. The
// stored position serves only while the sheet is not in the tab control.
int frmFichaCifras::primera_cifras() const
{
    const int i = m_hojaEstadisticas ? tabFichero->indexOf(m_hojaEstadisticas) : -1;
    return i >= 0 ? i : m_primeraCifras;
}

// Turns a tab index into 1 for statistics, 2 for accumulated figures, 3 for documents or 0 for any
// other tab. With the first figure tab at index 2 and three of them, index 2 gives 1, index 4
// gives 3, and indices 1 and 5 give 0. An index of -1, no current tab, also gives 0.
int frmFichaCifras::pestaña_cifras(int indice) const
{
    // The member may put its own tabs before the figure tabs afterwards.
    const int p = indice - primera_cifras() + 1;
    return p >= 1 && p <= m_numCifras ? p : 0;
}

// The shared arrays: one handler per array, dispatched on the index.
void frmFichaCifras::conecta_filtros()
{
    for (int i = 0; i < 2; ++i) {
        // Check box 0 belongs to the documents tab and is null when that tab was not built.
        if (!chkFecha[size_t(i)])
            continue;
        // clicked comes from the user only, so a box ticked by code neither runs the handler nor
        // moves the focus.
        connect(chkFecha[size_t(i)], &QCheckBox::clicked, this, [this, i](bool marcado) {
            chkFecha_Click(i, marcado);
            // Check box 1 governs date boxes 2 and 3 (statistics), check box 0 governs 0 and 1
            // (documents). These pairs must match the indices passed to construye_filtro.
            const int primera = i == 1 ? 2 : 0;
            habilita_fechas(primera, marcado);
            if (marcado)
                DTPicker1[size_t(primera)]->setFocus();
        });
    }
    for (int i = 0; i < 3; ++i)
        if (chkIncluir[size_t(i)])
            connect(chkIncluir[size_t(i)], &QCheckBox::clicked, this,
                [this, i](bool marcado) { chkIncluir_Click(i, marcado); });
    for (int i = 0; i < 4; ++i) {
        if (!texFecha[size_t(i)])
            continue;
        // Comes with each keystroke, so texFecha_Change also receives dates that are only half
        // typed; the check of the whole date waits until the box loses the focus.
        connect(texFecha[size_t(i)], &QLineEdit::textChanged, this,
            [this, i](const QString& t) { texFecha_Change(i, t); });
        // The picker writes into the text box, and the textChanged that follows takes a picked
        // date down the same path as a typed one.
        connect(DTPicker1[size_t(i)], &QDateEdit::dateChanged, this,
            [this, i](QDate d) { texFecha[size_t(i)]->setText(d.toString(QStringLiteral("dd-MM-yyyy"))); });
    }
    // The check boxes start unticked, so both pairs of dates start disabled.
    for (int primera : { 0, 2 })
        if (texFecha[size_t(primera)])
            habilita_fechas(primera, false);
}

QWidget* frmFichaCifras::construye_estadisticas()
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    toolEstadisticas = barra_cifras(hoja, "toolEstadisticas");
    boton_cifras(toolEstadisticas, "actualizar", "Actualizar", "Actualizar (F5)", "view-refresh");
    botones_imprimir(toolEstadisticas);
    connect(toolEstadisticas, &QToolBar::actionTriggered, this, [this](QAction* a) {
        const QString clave = a->objectName();
        if (clave == u"actualizar")
            calcula_estadisticas();
        else if (clave == u"imprimir")
            imprime_estadisticas(false);
        else if (clave == u"imprimir seleccion")
            imprime_estadisticas(true);
    });
    v->addWidget(toolEstadisticas);

    auto* filtro = new QHBoxLayout;
    // Check box 1 and date boxes 2 and 3; the documents tab takes 0, 0 and 1 of the same arrays.
    construye_filtro(hoja, filtro, 1, 2);
    filtro->addWidget(incluir_otras(hoja, 0));
    filtro->addStretch(1);
    v->addLayout(filtro);

    lvEstadisticas = lista_cifras(hoja, "lvEstadisticas");
    lvEstadisticas->setColumnCount(2);
    lvEstadisticas->setHeaderLabels({ QString(), QString() });
    lvEstadisticas->setColumnWidth(0, twipsToPixels(2000));
    lvEstadisticas->setColumnWidth(1, twipsToPixels(2000));
    lvEstadisticas->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(lvEstadisticas, 1);
    return hoja;
}

// Table and chart share the sheet and muestra_tabla_acumulados shows one of them at a time. It
// touches both views, both lists and both labels, so it may be called only at the end, once they
// all exist.
QWidget* frmFichaCifras::construye_acumulados(const AjustesCifras& a)
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    toolAcumulados = barra_cifras(hoja, "toolAcumulados");
    boton_cifras(toolAcumulados, "tabla", "Tabla", "Tabla (F2)", "view-list-details");
    boton_cifras(toolAcumulados, "grafico", "Gráfico", "Gráfico (F3)", "office-chart-bar");
    boton_cifras(toolAcumulados, "actualizar", "Actualizar", "Actualizar (F5)", "view-refresh");
    botones_imprimir(toolAcumulados);
    connect(toolAcumulados, &QToolBar::actionTriggered, this, [this](QAction* accion) {
        const QString clave = accion->objectName();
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
    comAcumulados1->addItems(a.series_acumulados);
    etiAcumulados[1] = new QLabel(QStringLiteral("Tipo de Gráfico:"), hoja);
    comAcumulados2 = new QComboBox(hoja);
    comAcumulados2->setObjectName(QStringLiteral("comAcumulados2"));
    // dibuja_grafico compares these very texts, so a rewording has to be made in both places.
    // "Líneas" is not compared: it is what is drawn when no other text matches.
    comAcumulados2->addItems({ QStringLiteral("B. Verticales"), QStringLiteral("Líneas"), QStringLiteral("Area"),
        QStringLiteral("Paso") });
    for (QWidget* w : { static_cast<QWidget*>(etiAcumulados[0]), static_cast<QWidget*>(comAcumulados1),
             static_cast<QWidget*>(etiAcumulados[1]), static_cast<QWidget*>(comAcumulados2) })
        fila->addWidget(w);
    fila->addStretch(1);
    fila->addWidget(incluir_otras(hoja, 1));
    v->addLayout(fila);
    // activated reports a choice by the user, even of the entry already shown, and stays silent
    // when code changes the index.
    connect(comAcumulados1, &QComboBox::activated, this, [this] { comAcumulados1_Click(); });
    connect(comAcumulados2, &QComboBox::activated, this, [this] { comAcumulados2_Click(); });

    lvAcumulados = lista_cifras(hoja, "lvAcumulados");
    lvAcumulados->setColumnCount(int(a.columnas_acumulados.size()));
    lvAcumulados->setHeaderLabels(a.columnas_acumulados);
    // Odd columns get 1100 twips and even ones 2300; column 0 keeps its default width and left
    // alignment.
    for (int c = 1; c < a.columnas_acumulados.size(); ++c) {
        lvAcumulados->setColumnWidth(c, twipsToPixels(c % 2 == 1 ? 1100 : 2300));
        lvAcumulados->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    v->addWidget(lvAcumulados, 1);
    m_grafico = new QChart;
    // The view takes ownership of the chart, so m_grafico lives as long as graAcumulados.
    graAcumulados = new QChartView(m_grafico, hoja);
    graAcumulados->setObjectName(QStringLiteral("graAcumulados"));
    graAcumulados->setFocusPolicy(Qt::StrongFocus);
    v->addWidget(graAcumulados, 1);
    muestra_tabla_acumulados(true);
    return hoja;
}

QWidget* frmFichaCifras::construye_documentos(const AjustesCifras& a)
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    auto* fila = new QHBoxLayout;
    comTipDocumentos = new QComboBox(hoja);
    comTipDocumentos->setObjectName(QStringLiteral("comTipDocumentos"));
    comTipDocumentos->addItems(a.tipos_documentos);
    comTipDocumentos->setCurrentIndex(0);
    connect(comTipDocumentos, &QComboBox::activated, this, [this](int i) { comTipDocumentos_Click(i); });
    toolDocumentos = barra_cifras(hoja, "toolDocumentos");
    boton_cifras(toolDocumentos, "actualizar", "Actualizar", "Actualizar (F5)", "view-refresh");
    boton_cifras(toolDocumentos, a.clave_abrir, a.rotulo_abrir, a.ayuda_abrir, "document-open");
    botones_imprimir(toolDocumentos);
    // Copied into a string of its own because the handler runs long after this call, when the
    // settings behind the reference may be gone.
    const QString abrir = QString::fromUtf8(a.clave_abrir);
    connect(toolDocumentos, &QToolBar::actionTriggered, this, [this, abrir](QAction* accion) {
        const QString clave = accion->objectName();
        if (clave == u"actualizar")
            actualiza_documentos();
        else if (clave == abrir)
            abre_documento_lista();
        else if (clave == u"imprimir" || clave == u"imprimir seleccion")
            imprime_documentos(clave == u"imprimir seleccion");
    });
    fila->addWidget(comTipDocumentos);
    fila->addWidget(toolDocumentos);
    fila->addStretch(1);
    v->addLayout(fila);
    // The filters on a line of their own, so that the tab fits a narrow
    // screen beside the list.
    auto* filtros = new QHBoxLayout;
    construye_filtro(hoja, filtros, 0, 0);
    filtros->addWidget(incluir_otras(hoja, 2));
    filtros->addStretch(1);
    v->addLayout(filtros);
    lvDocumentos = lista_cifras(hoja, "lvDocumentos");
    connect(lvDocumentos, &QTreeWidget::itemDoubleClicked, this, [this] { abre_documento_lista(); });
    // The totals follow the selection: each change of the selected rows has them worked out again.
    connect(lvDocumentos, &QTreeWidget::itemSelectionChanged, this, [this] { calcula_totales_documentos(); });
    connect(lvDocumentos->header(), &QHeaderView::sectionClicked, this,
        [this](int c) { ordena_lista_por_columna(lvDocumentos, c); });
    v->addWidget(lvDocumentos, 1);
    auto* totales = new QGridLayout;
    // The two total rows carry the numbers 50 and 51 in their object names, whereas the arrays are
    // indexed 0 and 1.
    for (size_t k = 0; k < 2; ++k) {
        const int indice = 50 + int(k);
        LabelSuma[k] = new QLabel(hoja);
        LabelSuma[k]->setObjectName(QStringLiteral("Label%1").arg(indice));
        etiNombreTotal[k] = new QLabel(hoja);
        etiNombreTotal[k]->setObjectName(QStringLiteral("etiNombre_%1").arg(indice));
        etiEuroTotal[k] = new QLabel(hoja);
        etiEuroTotal[k]->setObjectName(QStringLiteral("etiEuro_%1").arg(indice));
        picEuroTotal[k] = new QLabel(hoja);
        picEuroTotal[k]->setObjectName(QStringLiteral("picEuro_%1").arg(indice));
        picPtsTotal[k] = new QLabel(hoja);
        picPtsTotal[k]->setObjectName(QStringLiteral("picPts_%1").arg(indice));
        totales->addWidget(LabelSuma[k], int(k), 0);
        totales->addWidget(etiNombreTotal[k], int(k), 1);
        totales->addWidget(etiEuroTotal[k], int(k), 2);
        // Both markers go into the same cell; pon_marcadores_moneda leaves at most one of them
        // visible.
        totales->addWidget(picEuroTotal[k], int(k), 3);
        totales->addWidget(picPtsTotal[k], int(k), 3);
    }
    v->addLayout(totales);
    return hoja;
}

// The date filter of a tab: its check box and the "Desde" and "Hasta" boxes
// with their pickers, at the indices the tab gives them.
void frmFichaCifras::construye_filtro(QWidget* hoja, QHBoxLayout* fila, int casilla, int primera)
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
        // Ten characters are exactly a date as dd-mm-yyyy, the form in which the picker and the
        // lost-focus check write it.
        texFecha[n]->setMaxLength(10);
        DTPicker1[n] = new QDateEdit(QDate::currentDate(), hoja);
        DTPicker1[n]->setObjectName(QStringLiteral("DTPicker1_%1").arg(i));
        DTPicker1[n]->setCalendarPopup(true);
        fila->addWidget(etiFecha[n]);
        fila->addWidget(texFecha[n]);
        fila->addWidget(DTPicker1[n]);
    }
}

// Keeps the box in chkIncluir, where conecta_filtros finds it, and leaves placing it to the
// caller. Index 0 is statistics, 1 accumulated figures and 2 documents.
QCheckBox* frmFichaCifras::incluir_otras(QWidget* hoja, int indice)
{
    auto* c = new QCheckBox(QStringLiteral("Incluir &otras empresas."), hoja);
    c->setObjectName(QStringLiteral("chkIncluir_%1").arg(indice));
    chkIncluir[size_t(indice)] = c;
    return c;
}

// primera is 0 or 2, the first of a pair. The label and text boxes must exist: a caller that may
// run without the documents tab has to test texFecha first, as conecta_filtros does. The pickers
// are not touched.
void frmFichaCifras::habilita_fechas(int primera, bool habilitadas)
{
    for (int i : { primera, primera + 1 }) {
        etiFecha[size_t(i)]->setEnabled(habilitadas);
        texFecha[size_t(i)]->setEnabled(habilitadas);
    }
}

// Takes the form's own markers and joins to them those of the document totals. With dual currency,
// one of the two marker sets stays visible, depending on the main currency; without it, all
// markers and the figures in otras are hidden.
void frmFichaCifras::pon_marcadores_moneda(
    const QList<QLabel*>& euros, const QList<QLabel*>& pesetas, const QList<QLabel*>& otras)
{
    const EstadoGlobal& g = estado();
    // Without a documents tab there are no sums and no markers of theirs.
    const auto sin_nulos = [](QList<QLabel*> l) {
        // The list may hold null pointers for the totals, and the loops below call methods on
        // every entry.
        l.removeAll(nullptr);
        return l;
    };
    const QList<QLabel*> todos_euros = sin_nulos(euros + QList<QLabel*> { picEuroTotal[0], picEuroTotal[1] });
    const QList<QLabel*> todas_pesetas = sin_nulos(pesetas + QList<QLabel*> { picPtsTotal[0], picPtsTotal[1] });
    // Each marker names the currency of the figure beside it.
    for (QLabel* p : todos_euros + todas_pesetas) {
        pon_marca_moneda(p, todos_euros.contains(p) ? 2 : 1);
        p->setVisible(g.MonedaDual);
    }
    if (g.MonedaDual) {
        // The set hidden is that of the main currency: with MonedaPrincipal 1 the markers numbered
        // 1 go and those numbered 2 stay; with any other value it is the reverse.
        for (QLabel* p : g.MonedaPrincipal == 1 ? todas_pesetas : todos_euros)
            p->hide();
        return;
    }
    for (QLabel* e : sin_nulos(otras + QList<QLabel*> { etiEuroTotal[0], etiEuroTotal[1] }))
        e->hide();
}

// The axes of the last chart remain until dibuja_grafico runs again and removes them.
void frmFichaCifras::limpia_acumulados()
{
    lvAcumulados->clear();
    m_grafico->removeAllSeries();
}

// Replaces all rows; the first text of each stays on the left and the rest are aligned right as
// figures. The chart's handler is called last, so that it runs with the new rows in place, and it
// is called for an empty list too.
void frmFichaCifras::pon_filas_acumulados(const QVector<QStringList>& filas)
{
    lvAcumulados->clear();
    for (const QStringList& f : filas) {
        auto* item = new QTreeWidgetItem(lvAcumulados, f);
        for (int c = 1; c < f.size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    comAcumulados1_Click();
}

// Only for forms built with the documents tab, as the list and the labels are used without a null
// test.
void frmFichaCifras::limpia_documentos()
{
    lvDocumentos->clear();
    for (size_t k = 0; k < 2; ++k) {
        etiNombreTotal[k]->clear();
        etiEuroTotal[k]->clear();
    }
}

// Draws the chart anew from labels and values paired by position. The longer list is cut to the
// length of the shorter, and if either is empty the chart is left blank, without axes.
void frmFichaCifras::dibuja_grafico(const QStringList& etiquetas, const QList<double>& valores)
{
    m_grafico->removeAllSeries();
    // Removing the series leaves the axes in the chart, so without this step each redraw would add
    // another set.
    for (QAbstractAxis* eje : m_grafico->axes())
        m_grafico->removeAxis(eje);
    const int n = int(std::min(etiquetas.size(), valores.size()));
    if (n <= 0)
        return;
    auto* ejeX = new QBarCategoryAxis;
    // The labels should be distinct: a category axis keeps a repeated one only once, and the bars
    // after it would no longer stand over their own label.
    ejeX->append(etiquetas.mid(0, n));
    auto* ejeY = new QValueAxis;
    m_grafico->addAxis(ejeX, Qt::AlignBottom);
    m_grafico->addAxis(ejeY, Qt::AlignLeft);
    const QString tipo = comAcumulados2->currentText();
    const QString nombre = comAcumulados1->currentText();
    QAbstractSeries* serie = nullptr;
    if (tipo == u"B. Verticales") {
        auto* barras = new QBarSeries;
        auto* conjunto = new QBarSet(nombre);
        for (int k = 0; k < n; ++k)
            *conjunto << valores[k];
        barras->append(conjunto);
        serie = barras;
    } else {
        auto* linea = new QLineSeries;
        linea->setName(nombre);
        for (int k = 0; k < n; ++k) {
            // A step repeats the previous value at the new position before going to the new one.
            // The values 5, 8, 6 give the points (0,5), (1,5), (1,8), (2,8), (2,6).
            if (tipo == u"Paso" && k > 0)
                linea->append(k, valores[k - 1]);
            linea->append(k, valores[k]);
        }
        serie = linea;
        if (tipo == u"Area") {
            // The line is the upper edge of the area and has to live as long as it does. Only the
            // area is added to the chart, so the line is not drawn a second time.
            auto* area = new QAreaSeries(linea);
            area->setName(nombre);
            serie = area;
        }
    }
    // The series has to be in the chart before an axis can be attached to it, and so does each
    // axis.
    m_grafico->addSeries(serie);
    serie->attachAxis(ejeY);
    if (tipo == u"B. Verticales") {
        serie->attachAxis(ejeX);
    } else {
        // The points sit on the month positions of a hidden axis.
        auto* posiciones = new QValueAxis;
        // Twelve values span 0 to 11, so the first and last points touch the sides. The minimum of
        // 1 avoids a range of no length when there is a single value.
        posiciones->setRange(0, std::max(1, n - 1));
        posiciones->setVisible(false);
        m_grafico->addAxis(posiciones, Qt::AlignTop);
        serie->attachAxis(posiciones);
    }
    // The range looks at the n values drawn, not at the surplus of a longer list. Zero is kept in
    // view and the top gets a tenth of free space: 20, 50 and -10 give about -10 to 55. If no
    // value is above zero the top is 1, so -3 and -5 give -5 to 1.
    const double maximo = *std::max_element(valores.begin(), valores.begin() + n);
    const double minimo = std::min(0.0, *std::min_element(valores.begin(), valores.begin() + n));
    ejeY->setRange(minimo, maximo > 0 ? maximo * 1.1 : 1);
}

// Changes only what is visible and calculates nothing. The two lists and their labels concern the
// chart and go with it.
void frmFichaCifras::muestra_tabla_acumulados(bool tabla)
{
    lvAcumulados->setVisible(tabla);
    graAcumulados->setVisible(!tabla);
    comAcumulados1->setVisible(!tabla);
    comAcumulados2->setVisible(!tabla);
    etiAcumulados[0]->setVisible(!tabla);
    etiAcumulados[1]->setVisible(!tabla);
}

// Like the other two printing methods, it does not test whether printing is installed;
// refresca_extras disables the buttons and tecla_ficha checks before calling.
void frmFichaCifras::imprime_estadisticas(bool solo_seleccionadas)
{
    imprime_lista(*lvEstadisticas, titulo_estadisticas(), solo_seleccionadas, subtitulo_estadisticas(), QString(),
        QString(), QString(), true, true, false);
}

// Has no subtitle, unlike the other two lists: this tab has no date filter.
void frmFichaCifras::imprime_acumulados(bool solo_seleccionadas)
{
    imprime_lista(*lvAcumulados, titulo_acumulados(), solo_seleccionadas, QString(), QString(), QString(), QString(),
        true, true, false);
}

void frmFichaCifras::imprime_documentos(bool solo_seleccionadas)
{
    imprime_lista(*lvDocumentos, titulo_documentos(), solo_seleccionadas, subtitulo_documentos(), QString(), QString(),
        QString(), true, true, false);
}

// Puts the focus where work on the chosen tab starts. Without records the focus stays where it is,
// except on the general tab, where an enabled field still gets it.
void frmFichaCifras::tabFichero_Click(int pestaña)
{
    const FichaRegistro& l = logica();
    if (pestaña == 0) {
        // The general tab: the third field (the location).
        if (bdCampo.size() > 2 && bdCampo[2]->isEnabled())
            bdCampo[2]->setFocus();
        return;
    }
    if (!l.hay_registros())
        return;
    switch (pestaña_cifras(pestaña)) {
    case 1:
        lvEstadisticas->setFocus();
        break;
    case 2:
        (lvAcumulados->isVisible() ? static_cast<QWidget*>(lvAcumulados) : graAcumulados)->setFocus();
        break;
    case 3:
        lvDocumentos->setFocus();
        break;
    default:
        break;
    }
}

// May be called again at any time after construye_cifras; widgets of a documents tab that was not
// built are null and skipped.
void frmFichaCifras::refresca_extras()
{
    const FichaRegistro& l = logica();
    const bool activos = l.controles_habilitados();
    if (texObservaciones) {
        // Text set here comes from the logic, so textChanged is held back; otherwise loading a
        // record could count as an edit of it.
        const QSignalBlocker b(texObservaciones);
        const QString notas = l.texto(m_cajaNotas);
        // Setting equal text again would send the cursor back to the start and lose the undo steps
        // while the user is typing.
        if (texObservaciones->toPlainText() != notas)
            texObservaciones->setPlainText(notas);
        texObservaciones->setEnabled(l.campo_habilitado(m_cajaNotas));
    }
    for (int t = primera_cifras(); t < primera_cifras() + m_numCifras && t < tabFichero->count(); ++t)
        tabFichero->setTabEnabled(t, pestañas_activas());
    for (QWidget* w : std::initializer_list<QWidget*> { toolEstadisticas, lvEstadisticas, toolAcumulados, lvAcumulados,
             comTipDocumentos, toolDocumentos, lvDocumentos })
        if (w)
            w->setEnabled(activos);
    // Printing needs the report printing installed.
    for (QToolBar* barra : { toolEstadisticas, toolAcumulados, toolDocumentos })
        if (barra)
            for (QAction* a : barra->actions())
                if (a->objectName().startsWith(u"imprimir"))
                    a->setEnabled(hay_impresion_listas());
    habilita_fechas(2, fecha_estadisticas());
}

// Returns what eventFilter does next: TeclaConsumida ends the key here, TeclaAlControl gives it to
// the control past the base form, and TeclaSigue lets the base form handle it.
int frmFichaCifras::tecla_ficha(QObject* o, QKeyEvent* e)
{
    FichaRegistro& l = logica();
    // Only these three modifiers count. The keypad flag is dropped, so Enter on the numeric keypad
    // works like the main one.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int k = e->key();
    const int pestaña = pestaña_cifras(tabFichero->currentIndex());
    // F12 goes back and forth between the record list and the name field, or the tabs when there
    // are no records. It comes before the modifier test and so also works with Ctrl, Shift or Alt
    // held.
    if (k == Qt::Key_F12) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == lvLista || lvLista->isAncestorOf(w)) {
            if (l.hay_registros())
                bdCampo[size_t(l.descripcion().campo_nombre)]->setFocus();
            else
                tabFichero->setFocus();
        } else {
            lvLista->setFocus();
        }
        return TeclaConsumida;
    }
    if (texObservaciones && o == texObservaciones && mods == Qt::NoModifier) {
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // A line break, unless the notes are empty or this is a quick add:
            // then the notes are the last field.
            if (!texObservaciones->toPlainText().isEmpty() && l.AltaRapida.isEmpty())
                return TeclaAlControl;
            // Noted before the call, because intro_ultimo_campo may end the edit. Only if
            // something was pending and nothing is afterwards does the form return to the general
            // tab; if the edit is still open the user stays where he is.
            const bool pendiente = l.modificado() || l.añadiendo();
            l.intro_ultimo_campo(m_cajaNotas);
            if (pendiente && !l.modificado() && !l.añadiendo()) {
                tabFichero->setCurrentIndex(0);
                // Called directly because setCurrentIndex gives no signal when tab 0 is already
                // the current one, and the focus would then stay in the notes.
                tabFichero_Click(0);
            }
            return TeclaConsumida;
        }
        if (k == Qt::Key_Escape) {
            // 27 is the code of Esc, which tecla_intro_tabulador takes as a move to the previous
            // field.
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
        // Outside its own tab a key is passed on, so the base form can still give it a meaning
        // there.
        if (pestaña != 2)
            return TeclaSigue;
        muestra_tabla_acumulados(k == Qt::Key_F2);
        return TeclaConsumida;
    case Qt::Key_F5:
        if (pestaña == 1)
            calcula_estadisticas();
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
        // F8 prints the whole list and F9 only the selected rows, as the two toolbar buttons do.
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

bool frmFichaCifras::event(QEvent* e)
{
    // The base form handles the event first, so the focus set below is the one that remains.
    const bool r = frmFichaRegistro::event(e);
    // With no record to show, the focus waits on the tabs.
    if (e->type() == QEvent::WindowActivate && !logica().hay_registros())
        tabFichero->setFocus();
    return r;
}

bool frmFichaCifras::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        switch (tecla_ficha(o, static_cast<QKeyEvent*>(e))) {
        case TeclaConsumida:
            return true;
        // Returning here keeps the key from the base filter, so Enter reaches the notes as a line
        // break.
        case TeclaAlControl:
            return false;
        default:
            break;
        }
        break;
    case QEvent::FocusIn:
        // The text area stands in for the box of this index, so entering it is reported to the
        // logic as entering that field.
        if (texObservaciones && o == texObservaciones)
            logica().entra_campo(m_cajaNotas);
        // The selection waits for the event loop: a mouse click that brings the focus places the
        // cursor just afterwards and would undo it. With the box as context, the call is dropped
        // if the box is deleted meanwhile.
        for (QLineEdit* t : texFecha)
            if (t && o == t)
                QTimer::singleShot(0, t, [t] { t->selectAll(); });
        break;
    case QEvent::FocusOut:
        for (QLineEdit* t : texFecha)
            if (t && o == t)
                valida_fecha_control(t);
        break;
    default:
        break;
    }
    // Focus events reach the base filter too, after the work done here, as do the keys answered
    // with TeclaSigue.
    return frmFichaRegistro::eventFilter(o, e);
}

} // namespace vq
