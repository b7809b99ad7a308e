/*
 * Lays out the payment methods window: the instalment boxes move from the record form onto the
 * first tab, and two further tabs list the record's clients and suppliers. Buttons, double clicks
 * and function keys lead to the same three methods, which load, open or print those lists with the
 * help of LogicaFormasPago. The logic's cambiado signal comes back into refresca_extras, which
 * sets what is enabled and refills the lists when their version number has moved. The focus and
 * key handling rely on the tab positions 0, 1 and 2.
 */
#include "masterfiles/frmformaspago.h"

#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "masterfiles/formaspago.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vq::maestros {

frmFormasPago::frmFormasPago(QWidget* parent)
    : frmFichaRegistro(new LogicaFormasPago, parent)
{
    // One more separator than the other record forms, before "Ayuda".
    if (QAction* ayuda = accion(QStringLiteral("ayuda"))) {
        // The separator goes in only if none stands right before the action, so two never come
        // together there.
        const QList<QAction*> acciones = toolFichero->actions();
        const int i = int(acciones.indexOf(ayuda));
        if (i > 0 && !acciones[i - 1]->isSeparator())
            toolFichero->insertSeparator(ayuda);
    }
    QGridLayout* grid = general();
    QWidget* panel = grid->parentWidget();
    QFont negrita(QStringLiteral("MS Sans Serif"), 10, QFont::Bold);
    for (int i = 0; i <= LogicaFormasPago::Nombre; ++i)
        bdCampo[size_t(i)]->setFont(negrita);
    ChkMostrar = new QCheckBox(QStringLiteral("Mostrar en TPV"), panel);
    ChkMostrar->setObjectName(QStringLiteral("ChkMostrar"));
    // clicked fires for the user's own action and not for setChecked, so a refresh does not write
    // back to the record.
    connect(ChkMostrar, &QCheckBox::clicked, this, [this](bool marcado) { formas().ChkMostrar_Click(marcado); });
    // The check box comes after the count in the tab order.
    grid->addWidget(ChkMostrar, LogicaFormasPago::NumeroPagos, 2);
    setTabOrder(bdCampo[LogicaFormasPago::NumeroPagos], ChkMostrar);
    setTabOrder(ChkMostrar, bdCampo[LogicaFormasPago::Nombre]);

    // The instalments: one row each, the days left and the percentage right.
    tabFichero = new QTabWidget(panel);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    auto* plazos = new QWidget(tabFichero);
    auto* g = new QGridLayout(plazos);
    for (int k = 1; k <= LogicaFormasPago::kMaxPagos; ++k) {
        for (const int i : { LogicaFormasPago::caja_dias(k), LogicaFormasPago::caja_porcentaje(k) }) {
            grid->removeWidget(etiCampo[size_t(i)]);
            grid->removeWidget(bdCampo[size_t(i)]);
            etiCampo[size_t(i)]->setParent(plazos);
            bdCampo[size_t(i)]->setParent(plazos);
            // Box numbers run in pairs from 3, days odd and percentage even: instalment 1 is boxes
            // 3 and 4, on row 0, in columns 0-1 and 3-4. Column 2 is the gap and column 5 holds
            // the percent sign.
            const int columna = i % 2 == 1 ? 0 : 3;
            g->addWidget(etiCampo[size_t(i)], k - 1, columna);
            g->addWidget(bdCampo[size_t(i)], k - 1, columna + 1);
            bdCampo[size_t(i)]->setMaximumWidth(twipsToPixels(900));
        }
        auto* pct = new QLabel(QStringLiteral("%"), plazos);
        pct->setObjectName(QStringLiteral("Label23_%1").arg(k - 1));
        g->addWidget(pct, k - 1, 5);
        Label23.push_back(pct);
    }
    g->setColumnMinimumWidth(2, twipsToPixels(300));
    g->setColumnStretch(6, 1);
    g->setRowStretch(LogicaFormasPago::kMaxPagos, 1);
    tabFichero->addTab(plazos, QStringLiteral("Datos &Generales"));
    tabFichero->addTab(construye_usos(true), QStringLiteral("&Clientes"));
    tabFichero->addTab(construye_usos(false), QStringLiteral("&Proveedores"));
    // Focus follows the tab: the first instalment box if it is enabled, or the list of the page
    // when there are records to work on.
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int t) {
        if (t == 0 && bdCampo[3]->isEnabled())
            bdCampo[3]->setFocus();
        else if (t > 0 && formas().hay_registros())
            (t == 1 ? lvClientes : lvProveedores)->setFocus();
    });
    grid->addWidget(tabFichero, 101, 0, 1, 2);
    for (QWidget* w : tabFichero->findChildren<QWidget*>())
        w->setMouseTracking(true);
    connect(&formas(), &FichaRegistro::cambiado, this, [this] { refresca_extras(); });
    connect(&formas(), &FichaRegistro::pide_foco, this, [this](int i) {
        // A box of the instalments is on the first tab; a new record shows it.
        if (i >= 3 || (i == 0 && formas().añadiendo()))
            tabFichero->setCurrentIndex(0);
    });
    construye_y_carga();
    if (!formas().hay_registros())
        tabFichero->setFocus();
}

// The cast holds because the constructor hands the base a LogicaFormasPago.
LogicaFormasPago& frmFormasPago::formas() const { return static_cast<LogicaFormasPago&>(logica()); }

// Builds one page for either side and stores its toolbar and list in the members for that side,
// which refresca_extras needs filled. The object name of each action is the key that the handler
// below compares, so the two must match. The function keys in the captions are plain text here;
// eventFilter makes them work.
QWidget* frmFormasPago::construye_usos(bool clientes)
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    auto* barra = new QToolBar(hoja);
    barra->setObjectName(clientes ? QStringLiteral("toolClientes") : QStringLiteral("toolProveedores"));
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto boton = [&](const char* clave, const char* ayuda, const char* icono) {
        QAction* a = barra->addAction(QString::fromUtf8(ayuda));
        a->setObjectName(QString::fromUtf8(clave));
        a->setToolTip(QString::fromUtf8(ayuda));
        setThemeIcon(a, QString::fromUtf8(icono), QString::fromUtf8(ayuda));
    };
    boton("actualizar", "Actualizar (F5)", "view-refresh");
    boton("ver", "Ver Documento (F6)", "document-open");
    barra->addSeparator();
    boton("imprimir", "Imprimir  (F8)", "document-print");
    boton("imprimir seleccion", "Imprimir Selección (F9)", "document-print-preview");
    connect(barra, &QToolBar::actionTriggered, this, [this, clientes](QAction* a) {
        const QString clave = a->objectName();
        if (clave == u"actualizar")
            carga_usos(clientes);
        else if (clave == u"ver")
            abre_uso(clientes);
        else if (clave == u"imprimir")
            imprime_usos(clientes, false);
        else if (clave == u"imprimir seleccion")
            imprime_usos(clientes, true);
    });
    v->addWidget(barra);
    auto* lista = new QTreeWidget(hoja);
    lista->setObjectName(clientes ? QStringLiteral("lvClientes") : QStringLiteral("lvProveedores"));
    lista->setRootIsDecorated(false);
    lista->setUniformRowHeights(true);
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista->setHeaderLabels({ QStringLiteral("Codigo"), QStringLiteral("Razon Social"), QStringLiteral("Domicilio"),
        QStringLiteral("Telefono 1"), QStringLiteral("Cod. Postal"), QStringLiteral("Poblacion") });
    const int anchos[] = { 1000, 2000, 2000, 1200, 1000, 1500 };
    for (int c = 0; c < 6; ++c)
        lista->setColumnWidth(c, twipsToPixels(anchos[c]));
    connect(lista, &QTreeWidget::itemDoubleClicked, this, [this, clientes] { abre_uso(clientes); });
    connect(
        lista->header(), &QHeaderView::sectionClicked, this, [lista](int c) { ordena_lista_por_columna(lista, c); });
    v->addWidget(lista);
    (clientes ? toolClientes : toolProveedores) = barra;
    (clientes ? lvClientes : lvProveedores) = lista;
    return hoja;
}

// The rows are not filled here: refresca_extras does it when the logic reports the change with a
// new version_usos().
void frmFormasPago::carga_usos(bool clientes)
{
    formas().carga_usos(clientes);
    (clientes ? lvClientes : lvProveedores)->setFocus();
}

// The code in column 0 ties a row to the logic's list. If sorting puts code 7 on top while it sits
// at filas[3], fila becomes 3; with no current row, or a code not found, it stays -1.
void frmFormasPago::abre_uso(bool clientes)
{
    QTreeWidget* lista = clientes ? lvClientes : lvProveedores;
    QTreeWidgetItem* i = lista->currentItem();
    // The list may be sorted by a column: the row is found by its code.
    int fila = -1;
    if (i) {
        const auto& filas = formas().usos(clientes);
        for (int r = 0; r < filas.size(); ++r)
            if (filas[r].codigo == i->text(0)) {
                fila = r;
                break;
            }
    }
    formas().abre_uso(clientes, fila);
}

void frmFormasPago::imprime_usos(bool clientes, bool solo_seleccionadas)
{
    // Disabled buttons do not stop F8 and F9, which come straight from eventFilter, so the test is
    // needed here too.
    if (!hay_impresion_listas())
        return;
    imprime_lista(*(clientes ? lvClientes : lvProveedores), formas().titulo_usos(clientes), solo_seleccionadas,
        QString(), QString(), QString(), QString(), true, true, true);
}

void frmFormasPago::al_salir_campo(int i) { formas().sale_caja(i); }

void frmFormasPago::refresca_extras()
{
    // ChkMostrar stands for the whole set of widgets: the constructor makes it before the tabs, so
    // no refresh may run between the two.
    if (!ChkMostrar)
        return;
    const LogicaFormasPago& l = formas();
    {
        const QSignalBlocker b(ChkMostrar);
        ChkMostrar->setChecked(l.mostrar_tpv());
    }
    const bool activos = l.controles_habilitados();
    ChkMostrar->setEnabled(activos);
    for (QWidget* w : { static_cast<QWidget*>(toolClientes), static_cast<QWidget*>(lvClientes),
             static_cast<QWidget*>(toolProveedores), static_cast<QWidget*>(lvProveedores) })
        w->setEnabled(activos);
    // Both print keys begin with "imprimir". They are set apart from their bars because an enabled
    // bar can still have no list printing behind it.
    for (QToolBar* barra : { toolClientes, toolProveedores })
        for (QAction* a : barra->actions())
            if (a->objectName().startsWith(u"imprimir"))
                a->setEnabled(hay_impresion_listas());
    // With n instalments open the boxes run up to 2n + 2: for n = 2 the captions of boxes 3 to 6
    // are enabled, with percent signs 0 and 1. For n = 0 none are.
    const int n = l.plazos_abiertos();
    for (int i = 3; i <= LogicaFormasPago::UltimaCaja; ++i)
        etiCampo[size_t(i)]->setEnabled(i <= 2 * n + 2);
    for (int j = 0; j < int(Label23.size()); ++j)
        Label23[size_t(j)]->setEnabled(j < n);
    // Rebuilding only on a new version keeps the selection and the sorted order through ordinary
    // refreshes.
    if (m_versionUsos != l.version_usos()) {
        m_versionUsos = l.version_usos();
        for (const bool clientes : { true, false }) {
            QTreeWidget* lista = clientes ? lvClientes : lvProveedores;
            lista->clear();
            QList<QTreeWidgetItem*> items;
            for (const auto& f : l.usos(clientes))
                items << new QTreeWidgetItem(
                    QStringList { f.codigo, f.razon, f.domicilio, f.telefono, f.postal, f.poblacion });
            lista->addTopLevelItems(items);
            if (!items.isEmpty())
                lista->setCurrentItem(items.first());
        }
    }
    // Counting starts at 1 so that the tab of the record's own data is never disabled here.
    for (int t = 1; t < tabFichero->count(); ++t)
        tabFichero->setTabEnabled(t, l.pestañas_activas());
}

bool frmFormasPago::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The mask drops the keypad flag, so Enter on the number pad counts as having no modifier.
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        const int pestaña = tabFichero->currentIndex();
        const bool uso = pestaña == 1 || pestaña == 2;
        const bool clientes = pestaña == 1;
        if (mods == Qt::NoModifier) {
            switch (k->key()) {
            case Qt::Key_F5:
                if (uso)
                    carga_usos(clientes);
                // The key is swallowed on the first tab too, where it does nothing.
                return true;
            case Qt::Key_F6:
                if (uso)
                    abre_uso(clientes);
                return true;
            case Qt::Key_F8:
            case Qt::Key_F9:
                if (uso)
                    imprime_usos(clientes, k->key() == Qt::Key_F9);
                return true;
            default:
                break;
            }
        }
        // F12 from the list with an empty table: the tab strip.
        if (k->key() == Qt::Key_F12 && !formas().hay_registros()) {
            auto* w = qobject_cast<QWidget*>(o);
            // The ancestor test takes in child widgets of the list, such as its header or
            // viewport. Modifiers are not looked at for F12.
            if (w == lvLista || lvLista->isAncestorOf(w)) {
                tabFichero->setFocus();
                return true;
            }
        }
        // Enter in the last percentage: a save shows the first tab again.
        const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (intro && mods == Qt::NoModifier && o == bdCampo[LogicaFormasPago::UltimaCaja]) {
            // The state is read before the call, as the call may save and clear both flags.
            // Pending before and clear after means the save went through; if something is still
            // pending, the tab is not changed here. The key is consumed either way.
            const bool pendiente = formas().modificado() || formas().añadiendo();
            formas().intro_ultimo_campo(LogicaFormasPago::UltimaCaja);
            if (pendiente && !formas().modificado() && !formas().añadiendo()) {
                tabFichero->setCurrentIndex(0);
                if (bdCampo[3]->isEnabled())
                    bdCampo[3]->setFocus();
            }
            return true;
        }
    }
    return frmFichaRegistro::eventFilter(o, e);
}

} // namespace vq::maestros
