/*
 * Builds the print-format designer's window from the generic record form and keeps it in step with
 * the logic object that holds the state. The constructor moves the inherited boxes and list into a
 * card and list tab strip, then adds the kind combo, check boxes, image buttons, section grids and
 * two toolbar actions. User actions go to the logic through formatos(), and refresca_extras copies
 * the logic's state back into the widgets. The section grids work directly on the sections held by
 * the logic and report changes through a signal that marks the format as changed. Keys pass
 * through eventFilter, which decides between the form's shortcuts, the grid editors and the base
 * form.
 */
#include "printing/frmformatosimpresion.h"

#include "forms/editorcelda.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "forms/mensajeestado.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"
#include "printing/rejillaformato.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vq::impresion {

namespace {

    using L = LogicaFormatosImpresion;

    // These three arrays are indexed by section number, which is also the tab index, so their
    // order must stay header, detail, footer. The ampersand makes the digit a mnemonic: Alt+2
    // selects the detail tab.
    const char* const kPestañasSeccion[kNumSecciones] = { "&1. Cabecera", "&2. Detalle", "&3. Pie" };
    const char* const kNombresRejilla[kNumSecciones] = { "gridCabecera", "gridDetalle", "gridPie" };
    // Goes into the names of the row buttons: "Cab" gives btnCabNuevo and btnCabEliminar.
    const char* const kPrefijosBoton[kNumSecciones] = { "Cab", "Det", "Pie" };

    // The toolbar's two buttons of its own, after "duplicar".
    struct BotonPrueba {
        // Becomes the action's object name, and the same text is passed to accion() in the
        // constructor and in refresca_extras, so the three places must agree.
        const char* clave;
        const char* texto;
        const char* ayuda;
        const char* imagen;
        // Written to the status message while the pointer is over the action; ayuda is its
        // tooltip.
        const char* pista;
    };
    const BotonPrueba kBotonesPrueba[] = {
        { "vistaprevia", "V.Previa", "Vista Previa", "document-preview",
            "Muestra una vista previa de este formato de impresión." },
        { "pruebaimpresion", "Imprimir", "Prueba de Impresión", "document-print",
            "Imprime en papel una prueba de impresión de este formato." },
    };

} // namespace

// The base receives a LogicaFormatosImpresion here, and that is what makes the cast in formatos()
// valid. The order of the body matters: editors before grids, grids before the width is measured,
// loading last.
frmFormatosImpresion::frmFormatosImpresion(QWidget* parent)
    : frmFichaRegistro(new LogicaFormatosImpresion, parent)
{
    QGridLayout* g = general();
    QWidget* panel = g->parentWidget();

    // The card and the list share one tab strip.
    tabLista = new QTabWidget(this);
    tabLista->setObjectName(QStringLiteral("tabLista"));
    sustituye_general(tabLista);
    tabLista->addTab(panel, QStringLiteral("Ficha (F11)"));
    // The list sits in a layout that this class has no pointer to, so it is found by asking each
    // layout for it; indexOf gives -1 where it is not held. It must leave that layout before it
    // joins its own tab page.
    for (QLayout* lay : findChildren<QLayout*>())
        if (lay->indexOf(lvLista) >= 0)
            lay->removeWidget(lvLista);
    // The old caption is recognised by its exact text, so a change of that text in the base form
    // would leave it visible beside the tab of the same name.
    for (QLabel* e : findChildren<QLabel*>())
        if (e->text() == u"Lista (F12)")
            e->hide();
    auto* paginaLista = new QWidget;
    auto* vl = new QVBoxLayout(paginaLista);
    vl->addWidget(lvLista);
    tabLista->addTab(paginaLista, QStringLiteral("Lista (F12)"));
    lvLista->setMinimumWidth(0);
    // Connected after both pages are added, because adding the first page to an empty tab widget
    // already emits currentChanged. Index 1 is the list; on the card the focus goes to the
    // description only if that box is enabled.
    connect(tabLista, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) {
            services().processEvents();
            lvLista->setFocus();
        } else if (bdCampo[L::Descripcion]->isEnabled()) {
            bdCampo[L::Descripcion]->setFocus();
        }
    });

    // The boxes laid out again on the card.
    for (size_t i = 0; i < bdCampo.size(); ++i) {
        // removeWidget only takes a box out of the grid layout; it keeps its parent and stays
        // alive. Each box must therefore be placed in one of the rows below, or it would be left
        // on the panel with no layout to position it.
        g->removeWidget(bdCampo[i]);
        g->removeWidget(etiCampo[i]);
    }
    g->removeWidget(btnTeclado);
    // Clears the stretch of a row below the boxes, so that spare height goes to row 0, which gets
    // the new layout and a stretch of 1 further down.
    g->setRowStretch(int(bdCampo.size()) + 51, 0);
    // Sets a minimum width that fits the sample text in the box's own font, plus 16 pixels for
    // frame and margins.
    const auto ancho_caja = [this](int i, const char* muestra) {
        bdCampo[size_t(i)]->setMinimumWidth(
            bdCampo[size_t(i)]->fontMetrics().horizontalAdvance(QString::fromUtf8(muestra)) + 16);
    };
    const auto cm = [panel] { return new QLabel(QStringLiteral("cm."), panel); };

    auto* fila1 = new QHBoxLayout;
    fila1->addWidget(etiCampo[L::Codigo]);
    fila1->addWidget(bdCampo[L::Codigo]);
    ancho_caja(L::Codigo, "00000");
    bdCampo[L::Codigo]->setMaximumWidth(bdCampo[L::Codigo]->minimumWidth() + 20);
    fila1->addWidget(etiCampo[L::Descripcion]);
    fila1->addWidget(bdCampo[L::Descripcion], 3);
    auto* etiFichero = new QLabel(QStringLiteral("Fichero:"), panel);
    fila1->addWidget(etiFichero);
    comFichero = new QComboBox(panel);
    comFichero->setObjectName(QStringLiteral("comFichero"));
    comFichero->addItems(ficheros_formato());
    comFichero->setMinimumContentsLength(24);
    fila1->addWidget(comFichero, 2);
    // activated is emitted for a choice by the user and not for setCurrentIndex, so showing a
    // record does not count as choosing a kind.
    connect(
        comFichero, &QComboBox::activated, this, [this](int i) { formatos().elige_fichero(comFichero->itemText(i)); });

    auto* fila2 = new QHBoxLayout;
    for (const int c : { L::Ancho, L::Alto, L::AltoCabecera, L::AltoPie }) {
        fila2->addWidget(etiCampo[size_t(c)]);
        fila2->addWidget(bdCampo[size_t(c)]);
        ancho_caja(c, "000.000,00");
        auto* u = cm();
        u->setObjectName(QStringLiteral("etiCm_%1").arg(c));
        fila2->addWidget(u);
        fila2->addSpacing(8);
    }
    fila2->addStretch(1);

    auto* fila3 = new QHBoxLayout;
    chkTamaño = new QCheckBox(QStringLiteral("Tamaño Página según Impresora"), panel);
    chkTamaño->setObjectName(QStringLiteral("chkTamaño"));
    chkTicket = new QCheckBox(QStringLiteral("Ticket"), panel);
    chkTicket->setObjectName(QStringLiteral("chkTicket"));
    chkDetalle = new QCheckBox(QStringLiteral("Detalle de Albaranes en Factura"), panel);
    chkDetalle->setObjectName(QStringLiteral("chkDetalle"));
    // clicked, unlike toggled, is not emitted by setChecked, so only the user's own clicks reach
    // the marca_ methods that mark the format changed.
    connect(chkTamaño, &QCheckBox::clicked, this, [this](bool v) { formatos().marca_tamaño(v); });
    connect(chkTicket, &QCheckBox::clicked, this, [this](bool v) { formatos().marca_ticket(v); });
    connect(chkDetalle, &QCheckBox::clicked, this, [this](bool v) { formatos().marca_detalle(v); });
    fila3->addWidget(chkTamaño);
    fila3->addWidget(chkTicket);
    fila3->addWidget(chkDetalle);
    fila3->addSpacing(16);
    fila3->addWidget(etiCampo[L::LongitudDescripcion]);
    fila3->addWidget(bdCampo[L::LongitudDescripcion]);
    ancho_caja(L::LongitudDescripcion, "000");
    bdCampo[L::LongitudDescripcion]->setMaximumWidth(bdCampo[L::LongitudDescripcion]->minimumWidth() + 10);
    // updownCampo(9): one step up or down between 1 and 40.
    auto* flechas = new QVBoxLayout;
    flechas->setSpacing(0);
    for (int k = 0; k < 2; ++k) {
        auto* b = new QToolButton(panel);
        b->setObjectName(k == 0 ? QStringLiteral("updownCampo9_arriba") : QStringLiteral("updownCampo9_abajo"));
        b->setArrowType(k == 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(18, 12);
        connect(b, &QToolButton::clicked, this, [this, k] {
            L& f = formatos();
            // Text that is no number counts as 0, so from an empty box up gives 1, and down gives
            // -1, which is raised to 1. At 40, up gives 41 and is cut back to 40; a typed 100 goes
            // to 40 with either arrow.
            const int v = std::clamp(int(f.texto(L::LongitudDescripcion).toInt()) + (k == 0 ? 1 : -1), 1, 40);
            f.cambia_texto(L::LongitudDescripcion, QString::number(v));
        });
        flechas->addWidget(b);
        updownCampo9[size_t(k)] = b;
    }
    fila3->addLayout(flechas);
    fila3->addStretch(1);

    // The two images: path, choose and open buttons, position.
    const auto fila_imagen = [&](int ruta, int k, int horizontal, int vertical) {
        // ruta is the box index of the path and also the suffix of the button names; k is the
        // slot, 0 or 1, in btnAbrir and btnEditar.
        auto* f = new QHBoxLayout;
        f->addWidget(etiCampo[size_t(ruta)]);
        f->addWidget(bdCampo[size_t(ruta)], 1);
        btnAbrir[size_t(k)]
            = boton_imagen_tema(panel, QStringLiteral("btnAbrir_%1").arg(ruta), "document-open", "Abrir imagen");
        btnEditar[size_t(k)]
            = boton_imagen_tema(panel, QStringLiteral("btnEditar_%1").arg(ruta), "document-edit", "Ver imagen");
        // ruta is captured by value because the click comes long after this call has returned and
        // its parameters are gone.
        connect(btnAbrir[size_t(k)], &QPushButton::clicked, this, [this, ruta] { formatos().btnAbrir_Click(ruta); });
        connect(btnEditar[size_t(k)], &QPushButton::clicked, this, [this, ruta] { formatos().btnEditar_Click(ruta); });
        f->addWidget(btnAbrir[size_t(k)]);
        f->addWidget(btnEditar[size_t(k)]);
        f->addSpacing(12);
        for (const int c : { horizontal, vertical }) {
            f->addWidget(etiCampo[size_t(c)]);
            f->addWidget(bdCampo[size_t(c)]);
            ancho_caja(c, "000,00");
            bdCampo[size_t(c)]->setMaximumWidth(bdCampo[size_t(c)]->minimumWidth() + 10);
            f->addWidget(cm());
        }
        return f;
    };
    QHBoxLayout* fila4 = fila_imagen(L::ArchivoImagen, 0, L::HorizontalImagen, L::VerticalImagen);
    QHBoxLayout* fila5 = fila_imagen(L::ArchivoImagenPie, 1, L::HorizontalImagenPie, L::VerticalImagenPie);

    // The section tabs with their grids; the editors float over the grids.
    editores = new EditoresFormato(this, [this] { formatos().marca_cambio(); });
    tabFichero = new QTabWidget(panel);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    for (int s = 0; s < kNumSecciones; ++s)
        tabFichero->addTab(construye_seccion(s), QString::fromUtf8(kPestañasSeccion[s]));
    // Connected once the three tabs exist, so adding them does not call pon_seccion.
    // currentChanged gives -1 when no tab is left, which is no section.
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int s) {
        if (s >= 0)
            formatos().pon_seccion(s);
    });

    auto* todo = new QVBoxLayout;
    todo->addLayout(fila1);
    todo->addLayout(fila2);
    todo->addLayout(fila3);
    todo->addLayout(fila4);
    todo->addLayout(fila5);
    todo->addWidget(tabFichero, 1);
    todo->addWidget(btnTeclado, 0, Qt::AlignLeft);
    // All the rows go into one cell across both columns of the old grid. Inside it only tabFichero
    // has a stretch, so a taller window gives its extra height to the section grids.
    g->addLayout(todo, 0, 0, 1, 2);
    g->setRowStretch(0, 1);

    // The preview and the test print after "duplicar".
    QAction* ayuda = accion(QStringLiteral("ayuda"));
    const QList<QAction*> acciones = toolFichero->actions();
    const int i = int(acciones.indexOf(ayuda));
    // The new actions go before the separator that precedes help, or before help itself if there
    // is none. The i > 0 test also covers help being first (0) or not in the bar (-1), where
    // acciones[i - 1] would be out of range. Both actions are inserted before the same one, so
    // they keep the order of the array.
    QAction* antes = i > 0 && acciones[i - 1]->isSeparator() ? acciones[i - 1] : ayuda;
    for (const BotonPrueba& b : kBotonesPrueba) {
        auto* a = new QAction(QString::fromUtf8(b.texto), toolFichero);
        a->setObjectName(QString::fromUtf8(b.clave));
        a->setToolTip(QString::fromUtf8(b.ayuda));
        setThemeIcon(a, QString::fromUtf8(b.imagen), QString::fromUtf8(b.texto));
        toolFichero->insertAction(antes, a);
        const QString pista = QString::fromUtf8(b.pista);
        connect(a, &QAction::hovered, this, [pista] { escribe_mensaje_estado(pista); });
    }
    connect(accion(QStringLiteral("vistaprevia")), &QAction::triggered, this,
        [this] { formatos().muestra_vista_previa_formato(); });
    connect(accion(QStringLiteral("pruebaimpresion")), &QAction::triggered, this,
        [this] { formatos().imprime_prueba_formato(); });

    // Where the screen allows, the grids show every column and a page of
    // rows; the window is fitted to smaller screens when it opens.
    int ancho = rejillas[0]->verticalHeader()->width() + rejillas[0]->verticalScrollBar()->sizeHint().width() + 120;
    for (int c = 0; c < rejillas[0]->columnCount(); ++c)
        ancho += rejillas[0]->columnWidth(c);
    // Row header, scroll bar and the columns of the first grid, plus 120 pixels for what surrounds
    // them; sizeHint uses it as a lower bound for the width.
    m_anchoPreferido = ancho;

    // Called last, when the widgets that refresca_extras uses have all been created. By now the
    // object is a frmFormatosImpresion, so virtual calls made while loading reach this class's
    // overrides, which they would not from the base constructor.
    construye_y_carga();
}

QSize frmFormatosImpresion::sizeHint() const
{
    // The height grows by twelve rows of 255 twips. At 96 dpi that is 17 pixels a row, so 204 in
    // all.
    const QSize base = frmFichaRegistro::sizeHint();
    return { std::max(base.width(), m_anchoPreferido), base.height() + twipsToPixels(255) * 12 };
}

LogicaFormatosImpresion& frmFormatosImpresion::formatos() const
{
    return static_cast<LogicaFormatosImpresion&>(logica());
}

// Makes one tab page: the grid over the logic's own section s, with its two row buttons below. It
// stores the grid and buttons under index s, where refresca_extras and tecla_formulario look for
// them.
QWidget* frmFormatosImpresion::construye_seccion(int s)
{
    auto* pagina = new QWidget;
    auto* vl = new QVBoxLayout(pagina);
    auto* rejilla = new RejillaFormato(formatos().seccion(s), s == SeccionCabecera, pagina);
    rejilla->setObjectName(QString::fromUtf8(kNombresRejilla[s]));
    rejilla->setMinimumHeight(twipsToPixels(255) * 5);
    rejillas[size_t(s)] = rejilla;
    // editores must already exist, so the constructor creates it before it builds the first
    // section.
    editores->añade_rejilla(rejilla);
    // A change made in the grid marks the format, except while tecla_formulario holds
    // m_insertaSinMarca on for Ctrl+N.
    connect(rejilla, &RejillaFormato::cambiada, this, [this] {
        if (!m_insertaSinMarca)
            formatos().marca_cambio();
    });
    vl->addWidget(rejilla, 1);
    auto* botones = new QHBoxLayout;
    const QString prefijo = QString::fromUtf8(kPrefijosBoton[s]);
    auto* nuevo = new QPushButton(QStringLiteral("Nueva Línea"), pagina);
    nuevo->setObjectName(QStringLiteral("btn") + prefijo + QStringLiteral("Nuevo"));
    nuevo->setToolTip(QStringLiteral("Nueva Línea (Ctrl+N)"));
    nuevo->setIcon(themeIcon(QStringLiteral("list-add")));
    auto* elimina = new QPushButton(QStringLiteral("Eliminar Línea"), pagina);
    elimina->setObjectName(QStringLiteral("btn") + prefijo + QStringLiteral("Eliminar"));
    elimina->setToolTip(QStringLiteral("Eliminar Línea"));
    elimina->setIcon(themeIcon(QStringLiteral("list-remove")));
    // The buttons mark the format even when nothing was inserted.
    connect(nuevo, &QPushButton::clicked, this, [this, rejilla] {
        rejilla->inserta_fila();
        formatos().marca_cambio();
    });
    connect(elimina, &QPushButton::clicked, this, [this, rejilla] {
        rejilla->elimina_fila();
        formatos().marca_cambio();
    });
    botones->addWidget(nuevo);
    botones->addWidget(elimina);
    botones->addStretch(1);
    vl->addLayout(botones);
    btnNuevo[size_t(s)] = nuevo;
    btnEliminar[size_t(s)] = elimina;
    return pagina;
}

// Copies the logic's state to the widgets and never the other way. Signals of the combo and the
// check boxes are blocked meanwhile, so that showing a format is not taken for an edit.
void frmFormatosImpresion::refresca_extras()
{
    const L& l = formatos();
    {
        const QSignalBlocker b(comFichero);
        // The match is exact and case-sensitive. A kind that is not in the list gives -1, which
        // leaves the combo with no selection instead of showing another kind's name.
        const int k = comFichero->findText(l.comFichero(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        comFichero->setCurrentIndex(k);
        if (k < 0 && comFichero->isEditable())
            comFichero->setEditText(l.comFichero());
        comFichero->setEnabled(l.fichero_habilitado());
    }
    for (const auto& [c, v] : { std::pair { chkTamaño, l.chkTamaño() }, std::pair { chkTicket, l.chkTicket() },
             std::pair { chkDetalle, l.chkDetalle() } }) {
        const QSignalBlocker b(c);
        c->setChecked(v);
    }
    chkDetalle->setEnabled(l.detalle_habilitado());
    // The label and both arrows follow the box, so the arrows cannot change a length whose box is
    // off.
    const bool longitud = l.campo_habilitado(L::LongitudDescripcion);
    etiCampo[L::LongitudDescripcion]->setEnabled(longitud);
    for (QToolButton* b : updownCampo9)
        b->setEnabled(longitud);
    // The size boxes' labels follow their boxes (off on a receipt format).
    for (const int c : { L::Ancho, L::Alto, L::AltoCabecera, L::AltoPie }) {
        etiCampo[size_t(c)]->setEnabled(l.campo_habilitado(c));
        if (auto* u = findChild<QLabel*>(QStringLiteral("etiCm_%1").arg(c)))
            u->setEnabled(l.campo_habilitado(c));
    }
    // On a receipt format an item stands at a character column of a line.
    for (RejillaFormato* r : rejillas) {
        r->muestra();
        // Columns 2 and 3 are the position cells of a section row. Only their captions change with
        // the "Ticket" box; this code leaves the stored numbers alone.
        r->model()->setHeaderData(
            2, Qt::Horizontal, l.chkTicket() ? QStringLiteral("Columna") : QStringLiteral("Horizontal"));
        r->model()->setHeaderData(
            3, Qt::Horizontal, l.chkTicket() ? QStringLiteral("Linea") : QStringLiteral("Vertical"));
    }
    const bool lineas = l.pestañas_lineas();
    // The section constants serve as tab indexes because the constructor adds the tabs in section
    // order.
    tabFichero->setTabEnabled(SeccionDetalle, lineas);
    tabFichero->setTabEnabled(SeccionPie, lineas);
    // Nothing to edit while no format is shown or added.
    for (int s = 0; s < kNumSecciones; ++s)
        tabFichero->widget(s)->setEnabled(l.controles_habilitados() && (s == SeccionCabecera || lineas));
    for (QPushButton* b : btnAbrir)
        b->setEnabled(l.controles_habilitados());
    for (QPushButton* b : btnEditar)
        b->setEnabled(l.controles_habilitados());
    for (const char* clave : { "vistaprevia", "pruebaimpresion" })
        if (QAction* a = accion(QString::fromUtf8(clave)))
            a->setEnabled(l.controles_habilitados());
    // The field list is handed to the editors only when its version has moved, so an ordinary
    // refresh does not refill their list.
    if (m_versionCampos != l.version_campos()) {
        m_versionCampos = l.version_campos();
        editores->pon_campos(l.lista_campos());
    }
}

// When one of the six size and position boxes is left, its text is rewritten as a number. The
// other boxes, the description length among them, are left as typed.
void frmFormatosImpresion::al_salir_campo(int i)
{
    switch (i) {
    case L::Ancho:
    case L::Alto:
    case L::AltoCabecera:
    case L::AltoPie:
    case L::HorizontalImagen:
    case L::VerticalImagen:
        formatos().reformatea_numero(i);
        break;
    default:
        break;
    }
}

void frmFormatosImpresion::muestra_ficha()
{
    tabLista->setCurrentIndex(0);
    services().processEvents();
    // Changing the tab may already have set the focus through the currentChanged handler; it is
    // set again after the pending events have run. With no records, or with the description off,
    // the tab strip takes it so that the keyboard still has a target.
    if (formatos().hay_registros() && bdCampo[L::Descripcion]->isEnabled())
        bdCampo[L::Descripcion]->setFocus();
    else
        tabLista->setFocus();
}

void frmFormatosImpresion::muestra_lista()
{
    tabLista->setCurrentIndex(1);
    services().processEvents();
    lvLista->setFocus();
}

// Tells whether an object belongs to the grids or their editors. The editors are tested on their
// own because they float over the grids, and isAncestorOf takes in inner widgets such as a
// viewport or a combo's parts, which may be what receives the key.
bool frmFormatosImpresion::es_de_rejilla(QObject* o) const
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return false;
    for (QWidget* e : { static_cast<QWidget*>(editores->txtEdit), static_cast<QWidget*>(editores->comCampo),
             static_cast<QWidget*>(editores->comAlineacion), static_cast<QWidget*>(editores->comFuente),
             static_cast<QWidget*>(editores->comSiNo), static_cast<QWidget*>(editores->comColor) })
        if (w == e || e->isAncestorOf(w))
            return true;
    for (RejillaFormato* r : rejillas)
        if (w == r || r->isAncestorOf(w))
            return true;
    return false;
}

// The form's own keys, seen before its controls: F11 and F12 between the
// card and the list, Ctrl+N a new row in the grid on view.
bool frmFormatosImpresion::tecla_formulario(QKeyEvent* e)
{
    // Keeps just these four modifiers, so that others, such as the keypad flag, do not spoil the
    // comparisons below.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (e->key() == Qt::Key_F11 && mods == Qt::NoModifier) {
        if (tabLista->currentIndex() == 1)
            muestra_ficha();
        // The key is consumed even when the card is already on view, so it goes no further; F12
        // does the same on the list.
        return true;
    }
    if (e->key() == Qt::Key_F12 && mods == Qt::NoModifier) {
        if (tabLista->currentIndex() == 0)
            muestra_lista();
        return true;
    }
    if (e->key() == Qt::Key_N && mods == Qt::ControlModifier) {
        const int s = tabFichero->currentIndex();
        // As the new-row button, but the format is not marked.
        if (s >= 0 && btnNuevo[size_t(s)]->isEnabled()) {
            // The flag is on only during the insertion, so the grid's cambiada signal is ignored
            // for this new row and later edits in it mark the format as usual.
            m_insertaSinMarca = true;
            rejillas[size_t(s)]->inserta_fila();
            m_insertaSinMarca = false;
        }
        // Ctrl+N is consumed even where the button is off and no row is added.
        return true;
    }
    return false;
}

// The form's own keys come first, then the grids and editors, and the base form gets what remains.
bool frmFormatosImpresion::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (tecla_formulario(k))
            return true;
        // In the grids and their editors only the form's Ctrl shortcuts and
        // F1 act; Enter, Esc and the arrows belong to the editors.
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        // Calling QWidget's filter skips the base form's key handling and lets the key travel on
        // to its widget. Enter in a cell editor takes this path, as does Ctrl+Alt with a letter;
        // F1, Ctrl+S or Ctrl+Shift+S would go on to frmFichaRegistro.
        if (es_de_rejilla(o) && k->key() != Qt::Key_F1 && mods != Qt::ControlModifier
            && mods != (Qt::ControlModifier | Qt::ShiftModifier))
            return QWidget::eventFilter(o, e);
    }
    return frmFichaRegistro::eventFilter(o, e);
}

} // namespace vq::impresion
