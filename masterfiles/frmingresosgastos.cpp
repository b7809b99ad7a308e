/*
 * Builds the record form for cash income or expense entries and keeps its extra widgets in step
 * with the logic object. Construction runs in a fixed order: the extra widgets, the connection to
 * the logic's change signal, the load, the print formats and a last refresh. After that, a change
 * signal from the logic leads to refresca_extras, which copies state into the labels and enables
 * or disables the controls. User input goes the other way, through al_salir_campo when a box is
 * left and through eventFilter for keys and focus. A thin outer window creates the form once it is
 * given a document name.
 */
#include "masterfiles/frmingresosgastos.h"

#include "core/errores.h"
#include "core/estado.h"
#include "forms/formularios.h"
#include "forms/mensajeestado.h"
#include "masterfiles/ingresosgastos.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vq::maestros {

using LIG = LogicaIngresosGastos;

FichaIngresosGastos::FichaIngresosGastos(const QString& NombreDocumento, QWidget* parent)
    : frmFichaRegistro(new LogicaIngresosGastos(NombreDocumento), parent)
{
    // The widgets come before the load because refresca_extras fills them. This runs here and not
    // in the base constructor since virtual calls reach this class's overrides only once the base
    // part is finished.
    construye_extras();
    connect(&ingresos(), &FichaRegistro::cambiado, this, [this] { refresca_extras(); });
    construye_y_carga();
    // menuImprimir must already exist here. Its entries carry the format names as their text, and
    // that text is what imprime_documento receives later.
    ingresos().carga_formatos();
    for (const QString& f : ingresos().formatos())
        menuImprimir->addAction(f);
    refresca_extras();
}

// The cast holds because the constructor hands the base a LogicaIngresosGastos and nothing else.
LogicaIngresosGastos& FichaIngresosGastos::ingresos() const { return static_cast<LogicaIngresosGastos&>(logica()); }

void FichaIngresosGastos::construye_extras()
{
    QGridLayout* grid = general();
    QWidget* panel = grid->parentWidget();
    // There is no box 2.
    bdCampo[2]->hide();
    etiCampo[2]->hide();
    // The tab order: number, date, amount, till, the texts.
    grid->removeWidget(etiCampo[LIG::Fecha]);
    grid->removeWidget(bdCampo[LIG::Fecha]);
    // The date moves up to row 0, columns 2 and 3, beside the box in column 1.
    grid->addWidget(etiCampo[LIG::Fecha], 0, 2);
    grid->addWidget(bdCampo[LIG::Fecha], 0, 3);
    // The calls chain pairwise: each one starts from the box the previous one placed, so swapping
    // them would break the sequence.
    setTabOrder(bdCampo[LIG::Numero], bdCampo[LIG::Fecha]);
    setTabOrder(bdCampo[LIG::Fecha], bdCampo[LIG::Importe]);
    setTabOrder(bdCampo[LIG::Importe], bdCampo[LIG::Caja]);

    const auto etiqueta = [&](const char* nombre) {
        auto* e = new QLabel(panel);
        e->setObjectName(QString::fromUtf8(nombre));
        return e;
    };
    auto* moneda = new QHBoxLayout;
    etiNombre1 = etiqueta("etiNombre_1");
    etiEuro1 = etiqueta("etiEuro_1");
    picEuro1 = etiqueta("picEuro_1");
    picPts1 = etiqueta("picPts_1");
    picEuro1->setText(QStringLiteral("€"));
    picPts1->setText(QStringLiteral("¤"));
    moneda->addWidget(etiNombre1);
    moneda->addSpacing(twipsToPixels(300));
    moneda->addWidget(etiEuro1);
    moneda->addWidget(picEuro1);
    moneda->addWidget(picPts1);
    moneda->addStretch(1);
    // The currency line sits in the amount's row and spans columns 2 and 3, as the till's line
    // does further down.
    grid->addLayout(moneda, LIG::Importe, 2, 1, 2);

    auto* caja = new QHBoxLayout;
    btnBuscar3 = new QToolButton(panel);
    btnBuscar3->setObjectName(QStringLiteral("btnBuscar_3"));
    btnBuscar3->setIcon(themeIcon(QStringLiteral("edit-find")));
    btnBuscar3->setToolTip(QStringLiteral("Buscar Caja (F4)"));
    connect(btnBuscar3, &QToolButton::clicked, this, [this] { busca_caja(); });
    etiNombre3 = etiqueta("etiNombre_3");
    caja->addWidget(btnBuscar3);
    caja->addWidget(etiNombre3, 1);
    grid->addLayout(caja, LIG::Caja, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    timerBuscar3 = new QTimer(this);
    // The timer repeats, so while the till box has the focus the hint is written again every 250
    // ms, over whatever else the status line shows. al_salir_campo stops it.
    timerBuscar3->setInterval(250);
    connect(timerBuscar3, &QTimer::timeout, this, [] { escribe_mensaje_estado(QStringLiteral("  F4 Buscar Caja ")); });

    // The print button with its menu of formats, after "buscar".
    if (QAction* ayuda = accion(QStringLiteral("ayuda"))) {
        const QList<QAction*> acciones = toolFichero->actions();
        const int i = int(acciones.indexOf(ayuda));
        // If a separator stands right before "ayuda", both insertions go in front of that
        // separator. With "buscar | ayuda" the bar becomes "buscar | Imprimir | ayuda". The test i
        // > 0 keeps the index from going below zero.
        QAction* antes = i > 0 && acciones[i - 1]->isSeparator() ? acciones[i - 1] : ayuda;
        toolFichero->insertSeparator(antes);
        auto* imprimir = new QAction(QStringLiteral("Imprimir"), toolFichero);
        imprimir->setObjectName(QStringLiteral("imprimir"));
        imprimir->setToolTip(QStringLiteral("Imprimir (Ctrl+I)"));
        setThemeIcon(imprimir, QStringLiteral("document-print"), QStringLiteral("Imprimir"));
        menuImprimir = new QMenu(this);
        menuImprimir->setObjectName(QStringLiteral("menuImprimir"));
        imprimir->setMenu(menuImprimir);
        toolFichero->insertAction(antes, imprimir);
        // With MenuButtonPopup the button's body triggers the action, which prints the first
        // format, and only its arrow opens the menu.
        if (auto* b = qobject_cast<QToolButton*>(toolFichero->widgetForAction(imprimir)))
            b->setPopupMode(QToolButton::MenuButtonPopup);
        connect(imprimir, &QAction::triggered, this, [this] { imprime_primero(); });
        connect(menuImprimir, &QMenu::triggered, this, [this](QAction* a) { ingresos().imprime_documento(a->text()); });
        // The hint is read once and captured by value, so hovering doesn't ask the logic again.
        const QString pista = ingresos().pista(QStringLiteral("imprimir"));
        connect(imprimir, &QAction::hovered, this, [pista] { escribe_mensaje_estado(pista); });
    }
    etiCampo[0]->setText(ingresos().descripcion().palabra(10) + u':');
    // The date and the amount columns show whole at any font.
    const QFontMetrics fm(lvLista->font());
    // Widths only grow: a column keeps its present width unless the sample text plus 16 pixels
    // needs more.
    for (const auto& [columna, muestra] : { std::pair { 1, "00-00-0000" }, { 2, "000.000,00" } })
        lvLista->setColumnWidth(
            columna, std::max(lvLista->columnWidth(columna), fm.horizontalAdvance(QString::fromUtf8(muestra)) + 16));
    for (QWidget* w : { static_cast<QWidget*>(etiNombre1), static_cast<QWidget*>(etiNombre3),
             static_cast<QWidget*>(etiEuro1), static_cast<QWidget*>(btnBuscar3) })
        w->setMouseTracking(true);
}

void FichaIngresosGastos::imprime_primero()
{
    // Without formats the menu is empty and the command does nothing.
    if (!menuImprimir->actions().isEmpty())
        ingresos().imprime_documento(menuImprimir->actions().first()->text());
}

void FichaIngresosGastos::busca_caja()
{
    abre_buscador(bdCampo[LIG::Caja], etiNombre3, QStringLiteral("Cajas"), QStringLiteral("Codigo"),
        QStringLiteral("Nombre"), true, QString(), false, false);
}

void FichaIngresosGastos::refresca_extras()
{
    if (!etiNombre1)
        return;
    const LogicaIngresosGastos& l = ingresos();
    // With no record and none being added, the currency and the converted amount are blanked.
    const bool hay = l.añadiendo() || l.hay_registros();
    etiNombre1->setText(hay ? l.nombre_moneda() : QString());
    etiNombre3->setText(l.nombre_caja());
    etiEuro1->setText(hay ? l.importe_otra() : QString());
    const EstadoGlobal& g = estado();
    // Without MonedaDual the converted amount and both pictures are hidden. With it, exactly one
    // picture shows, chosen by whether moneda() is 1.
    etiEuro1->setVisible(g.MonedaDual);
    // The picture marks the currency of the converted amount.
    picEuro1->setVisible(g.MonedaDual && l.moneda() != 1);
    picPts1->setVisible(g.MonedaDual && l.moneda() == 1);
    const bool activos = l.controles_habilitados();
    for (QWidget* w :
        { static_cast<QWidget*>(etiNombre1), static_cast<QWidget*>(etiNombre3), static_cast<QWidget*>(btnBuscar3) })
        w->setEnabled(activos);
    // accion may find no such button, hence the test.
    if (QAction* a = accion(QStringLiteral("imprimir")))
        a->setEnabled(activos);
}

void FichaIngresosGastos::al_salir_campo(int i)
{
    LogicaIngresosGastos& l = ingresos();
    if (i == LIG::Importe) {
        l.sale_importe();
    } else if (i == LIG::Caja) {
        try {
            // The check fills etiNombre3 first; the name is then handed to the logic, because
            // refresca_extras writes the label from nombre_caja() and would otherwise put the
            // earlier name back. If the check throws, the logic keeps the name it had.
            valida_codigo_tabla(bdCampo[LIG::Caja], etiNombre3, QStringLiteral("Cajas"), QStringLiteral("Nombre"));
            l.pon_nombre_caja(etiNombre3->text());
        } catch (const std::exception& e) {
            if (!estado().CapturaErrores)
                muestra_error(e);
        }
        // Stop the timer before clearing the message, or a later tick would write the hint again.
        // This stands after the try block, so it also runs when a failed check was caught.
        timerBuscar3->stop();
        borra_mensaje_estado();
    } else if (i == LIG::Fecha) {
        valida_fecha_control(bdCampo[LIG::Fecha]);
    }
}

bool FichaIngresosGastos::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && o == bdCampo[LIG::Caja])
        timerBuscar3->start();
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (k->key() == Qt::Key_I && mods == Qt::ControlModifier) {
            imprime_primero();
            return true;
        }
        if (k->key() == Qt::Key_F4 && o == bdCampo[LIG::Caja]) {
            busca_caja();
            return false;
        }
    }
    return frmFichaRegistro::eventFilter(o, e);
}

frmIngresosGastos::frmIngresosGastos(QWidget* parent)
    : frmFichaPorTipo(QStringLiteral("frmIngresosGastos"), parent)
{
}

// The form gets this window as its Qt parent. ficha() casts the base pointer to
// FichaIngresosGastos, so this must return that type or one derived from it.
frmFichaRegistro* frmIngresosGastos::crea_ficha(const QString& nombre) { return new FichaIngresosGastos(nombre, this); }

} // namespace vq::maestros
