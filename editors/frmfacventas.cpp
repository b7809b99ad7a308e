/*
 * Builds the window that edits one business document and passes what the user does in it to an
 * EditorDocumento, which holds the document. The constructor creates the widgets; the first show
 * runs carga(), which picks a profile by m_nombreDocumento, creates the logic, adapts and connects
 * the widgets and loads. Edits then reach the logic through calls such as cambia_campo and
 * cambia_celda, and come back when it emits cambiado and refresca() copies its state into the
 * widgets. m_refrescando keeps that copy from being taken for typing, and m_enTeclado keeps modal
 * windows and program-driven focus moves from running a field's leave checks. Line entry relies on
 * txtEdit losing the focus before the grid gains it.
 */
#include "editors/frmfacventas.h"

#include "controls/briskobutton.h"
#include "core/cifrarechazada.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/utilidades.h"
#include "editors/articulolinea.h"
#include "editors/cabeceradocumento.h"
#include "editors/dialogoimpresion.h"
#include "editors/editordocumento.h"
#include "editors/recibosdocumento.h"
#include "forms/editorcelda.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "forms/mensajeestado.h"
#include "forms/teclasventana.h"
#include "forms/ventanas.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "pos/dialogos/frmtarifadescuento.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <cmath>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace vq::editores {

namespace {

    // One toolbar button. The key does double duty: construye_barra stores it as the action's
    // object name, and every later step (the command dispatch, the hints, the enabled state) finds
    // the button by that name, so a key changed here has to change in those places too.
    struct BotonFacVentas {
        const char* clave;
        const char* texto;
        const char* ayuda; // nullptr: no tooltip
        const char* imagen;
        bool separador_antes;
    };
    // The order here is the order on the toolbar. The strings are read as UTF-8, which matters
    // because one key, "añadir", is itself not plain ASCII and is compared with a UTF-16 literal
    // in toolFichero_ButtonClick and pista_boton.
    const BotonFacVentas kBotonesFacVentas[] = {
        { "guardar", "Guardar", "Guardar (Ctrl+G)", "document-save", false },
        { "cancelar", "Cancelar", "Cancelar (Ctrl+C)", "dialog-cancel", false },
        { "añadir", "Añadir", "Añadir (Ctrl+D)", "document-new", true },
        { "eliminar", "Eliminar", "Eliminar (Ctrl+M)", "edit-delete", false },
        { "primero", "Primero", "Primero (Ctrl+Mayus+flecha izq.)", "go-first", true },
        { "anterior", "Anterior", "Anterior (Ctrl+flecha izq.)", "go-previous", false },
        { "siguiente", "Siguiente", "Siguiente (Ctrl+flecha der.)", "go-next", false },
        { "ultimo", "Ultimo", "Ultimo (Ctrl+Mayus+flecha der.)", "go-last", false },
        { "actualizar", "Actualiza", "Actualizar (Ctrl+Z)", "view-refresh", true },
        { "buscar", "Buscar", "Buscar (Ctrl+B)", "edit-find", false },
        { "imprimir", "Imprimir", "Imprimir (Ctrl+I)", "document-print", true },
        // Purchase kinds only; no command of its own, so never enabled.
        { "etiquetas", "Etiquetas", "Etiquetas (Ctrl+T)", "tag", false },
        { "rectificativa", "Fac. Rec.", nullptr, "document-revert", true },
        { "ayuda", "Ayuda", "Ayuda (F1)", "help-contents", false },
        { "salir", "Salir", "Salir (Ctrl+S)", "application-exit", false },
    };

    // The lines grid: title, width key's number, default width in twips,
    // alignment of the data cells.
    struct ColumnaLineasFac {
        // Null for the two tax columns, whose titles come from the settings in
        // prepara_rejillas_documento; code that reads this field has to choose the title by column
        // number first.
        const char* titulo;
        int ancho;
        Qt::Alignment alineacion;
    };
    constexpr int kColumnasLineas = 12;
    // The position in this table is the column number used all over the window and in the logic: 0
    // article, 1 description, 3 size, 4 colour, 5 quantity, 6 price, 7 discount, 9 and 10 the tax
    // rates, 11 the kind's own column. Inserting or moving an entry would shift the key handling,
    // the hints and the bits of a line's cell mask. A width of 2 twips keeps a column in the grid
    // but practically out of sight.
    const ColumnaLineasFac kColumnasLineasFac[kColumnasLineas] = {
        { "Artículo", 1300, Qt::AlignLeft },
        { "Descripción", 3000, Qt::AlignLeft },
        { " ", 2, Qt::AlignRight },
        { " ", 2, Qt::AlignLeft },
        { " ", 2, Qt::AlignLeft },
        { "Cantidad", 800, Qt::AlignRight },
        { "Precio", 950, Qt::AlignRight },
        { "Dto.", 600, Qt::AlignRight },
        { "Importe", 1000, Qt::AlignRight },
        { nullptr, 400, Qt::AlignRight }, // tax title 1
        { nullptr, 400, Qt::AlignRight }, // tax title 2
        { "PVP", 400, Qt::AlignRight },
    };

    // The right-alignment flag is used for the header alone; the cells of the receipts and tickets
    // get their alignment in refresca_listas, which has its own set of right-aligned columns.
    struct ColumnaLista {
        const char* titulo;
        int ancho;
        bool derecha;
    };
    // Eleven columns. That count is written out again where prepara_rejillas_documento sets the
    // columns and where refresca_listas fills the rows, and a receipt's cell text is asked from
    // the logic by this position, so the three have to change together.
    const ColumnaLista kColumnasRecibos[]
        = { { "Num.", 550, false }, { "Vencimiento", 1050, false }, { "Importe", 1050, true }, { "Estado", 900, false },
              { "Banco", 1450, false }, { "Domicilio Banco", 1400, false }, { "Ent.", 575, false },
              { "Suc.", 575, false }, { "DC", 400, false }, { "Cuenta", 1150, false }, { "IBAN", 1150, false } };
    const ColumnaLista kColumnasTickets[]
        = { { "Num.", 550, false }, { "Fecha", 1000, false }, { "Total", 800, true } };
    const ColumnaLista kColumnasDocumentos[] = { { "Num.", 900, false }, { "Fecha", 1100, false },
        { "Cliente", 2400, false }, { "Domicilio", 2400, false } };

    // Runs a handler of a control: an error is shown, never left to the
    // event loop.
    void protegido(const std::function<void()>& f)
    {
        // Only exceptions derived from std::exception are caught. The busy state is ended before
        // the message, because the handler may have thrown between switching it on and switching
        // it off again.
        try {
            f();
        } catch (const std::exception& e) {
            services().setBusy(false);
            muestra_error(e);
        }
    }

    // Reads the same "Opciones" section that guarda_anchos_columnas writes, so the column widths
    // stored at one closing are the ones found at the next load.
    QString opcion_fac(const QString& clave) { return settings().get(QStringLiteral("Opciones"), clave); }

    // A report-style list with its columns (twips), all rows cleared.
    void pon_columnas(QTreeWidget* lista, const ColumnaLista* columnas, int n)
    {
        // Clearing a QTreeWidget drops its rows but keeps its header, so the column count and the
        // titles are set again afterwards. The titles go in before the alignment because the
        // header item is the one they are written to.
        lista->clear();
        lista->setColumnCount(n);
        QStringList titulos;
        for (int i = 0; i < n; ++i)
            titulos << QString::fromUtf8(columnas[i].titulo);
        lista->setHeaderLabels(titulos);
        for (int i = 0; i < n; ++i) {
            lista->setColumnWidth(i, twipsToPixels(columnas[i].ancho));
            lista->headerItem()->setTextAlignment(i, columnas[i].derecha ? Qt::AlignRight : Qt::AlignLeft);
        }
    }

    // The width that shows a column's title and texts whole.
    int ancho_contenido(const QTreeWidget* lista, int columna)
    {
        // Starts from the title and takes the widest text of the top-level rows, then adds 16
        // pixels of margin: a title of 40 pixels over a widest text of 62 gives 78. It measures
        // every row, so its cost grows with the list.
        const QFontMetrics m(lista->font());
        int ancho = m.horizontalAdvance(lista->headerItem()->text(columna));
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            ancho = std::max(ancho, m.horizontalAdvance(lista->topLevelItem(i)->text(columna)));
        return ancho + 16;
    }

    // A flat, single-selection table made from a tree widget. Uniform row heights let Qt lay out
    // long lists without measuring each row, which holds as long as all rows have one line of
    // text.
    QTreeWidget* crea_lista(const QString& nombre, QWidget* parent)
    {
        auto* l = new QTreeWidget(parent);
        l->setObjectName(nombre);
        l->setRootIsDecorated(false);
        l->setUniformRowHeights(true);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setAllColumnsShowFocus(true);
        return l;
    }

    // Without an icon in the theme the button keeps its caption alone. The size is a minimum in
    // twips, so a layout may still stretch the button.
    controls::BriskoButton* crea_brisko(const QString& nombre, const QString& rotulo, const QString& imagen,
        QWidget* parent, int ancho_twips, int alto_twips)
    {
        auto* b = new controls::BriskoButton(parent, nombre);
        b->setObjectName(nombre);
        b->setCaption(rotulo);
        const QIcon icono = themeIcon(imagen);
        if (!icono.isNull())
            b->setPicture(icono.pixmap(22, 22));
        b->setMinimumSize(twipsToPixels(ancho_twips), twipsToPixels(alto_twips));
        return b;
    }

    // The object name comes from the index. The total in the other currency is made with index 8
    // as well, like the total itself, and is therefore renamed right after its creation in
    // construye_totales.
    QLabel* crea_importe(QWidget* parent, int indice)
    {
        auto* l = new QLabel(parent);
        l->setObjectName(QStringLiteral("etiImportes_%1").arg(indice));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(twipsToPixels(1200));
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return l;
    }

} // namespace

// Builds widgets only; nothing is read from the database yet. carga() takes m_nombreDocumento,
// m_codigoBusqueda and m_creandoAlta at the first show, so whoever opens the window has to set
// them between construction and show.
frmFacVentas::frmFacVentas(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmFacVentas"));
    setMouseTracking(true);
    construye();
}

// Defaulted in this file, where EditorDocumento and EditorCelda are complete types: a unique_ptr
// needs the complete type at the point where it destroys its object.
frmFacVentas::~frmFacVentas() = default;

QAction* frmFacVentas::accion(const QString& clave) const { return accion_barra(toolFichero, clave); }

// Hides the fact that slot 5 lives in a different kind of widget and not in bdCampo. A slot
// without a box gives an empty text instead of a null access.
QString frmFacVentas::texto_campo(int slot) const
{
    if (slot == 5)
        return txtObservaciones->toPlainText();
    const QLineEdit* c = bdCampo.value(slot);
    return c ? c->text() : QString();
}

// The order of the calls matters. The header tabs are built before tabFichero is placed in the
// layout, and the timers and the tab order come last because the tab order needs the grid and
// every box to exist. Everything is built for all kinds of document here; carga() later hides,
// moves or removes what a profile does not use.
void frmFacVentas::construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(2);
    construye_barra();
    raiz->addWidget(toolFichero);

    tabLista = new QTabWidget(this);
    tabLista->setObjectName(QStringLiteral("tabLista"));
    tabLista->setMouseTracking(true);

    // "Ficha (F11)": the header and its tabs at the top, the lines across,
    // the totals at the bottom; what the screen cannot hold scrolls.
    auto* ficha = new QWidget;
    ficha->setObjectName(QStringLiteral("paginaFicha"));
    auto* lficha = new QVBoxLayout(ficha);
    lficha->setContentsMargins(0, 0, 0, 0);
    auto* desplazable = new AreaDesplazable(ficha);
    desplazable->setObjectName(QStringLiteral("areaFicha"));
    auto* contenido = new QWidget;
    contenido->setObjectName(QStringLiteral("contenidoFicha"));
    desplazable->setWidget(contenido);
    lficha->addWidget(desplazable);
    auto* lcontenido = new QVBoxLayout(contenido);
    lcontenido->setContentsMargins(4, 4, 4, 4);
    lcontenido->setSpacing(4);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(construye_cabecera(), 0, Qt::AlignTop);
    construye_pestañas_cabecera();
    arriba->addWidget(tabFichero, 1);
    lcontenido->addLayout(arriba);
    lcontenido->addWidget(construye_lineas(), 1);
    lcontenido->addWidget(construye_totales());
    tabLista->addTab(ficha, QStringLiteral("Ficha (F11)"));

    construye_lista();
    auto* pagina_lista = new QWidget;
    auto* llista = new QVBoxLayout(pagina_lista);
    llista->addWidget(lvLista);
    tabLista->addTab(pagina_lista, QStringLiteral("Lista (F12)"));
    raiz->addWidget(tabLista, 1);

    // One timer per hint, not started here. They repeat every 250 ms rather than fire once, so a
    // hint is written again until para_pista stops its timer. Numbers 4, 6 and 8 are also header
    // slots; 9, 10, 11, 12 and 14 belong to columns of the lines grid and are not slots.
    for (int i : { 4, 6, 8, 9, 10, 11, 12, 14 }) {
        auto* t = new QTimer(this);
        t->setObjectName(QStringLiteral("timerBuscar_%1").arg(i));
        t->setInterval(250);
        timerBuscar.insert(i, t);
    }
    ordena_tabulacion();
}

void frmFacVentas::construye_barra()
{
    toolFichero = new QToolBar(this);
    toolFichero->setObjectName(QStringLiteral("toolFichero"));
    toolFichero->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolFichero->setIconSize(QSize(22, 22));
    toolFichero->setMouseTracking(true);
    menuImprimir = new QMenu(this);
    menuImprimir->setObjectName(QStringLiteral("menuImprimir"));
    for (const BotonFacVentas& b : kBotonesFacVentas) {
        const QString clave = QString::fromUtf8(b.clave);
        const QString texto = QString::fromUtf8(b.texto);
        if (b.separador_antes)
            toolFichero->addSeparator();
        QAction* a = toolFichero->addAction(texto);
        // From here on the key is the action's identity: accion(), refresca() and conecta() all
        // read it back from the object name.
        a->setObjectName(clave);
        setThemeIcon(a, QString::fromUtf8(b.imagen), texto);
        a->setToolTip(b.ayuda ? QString::fromUtf8(b.ayuda) : QString());
        // The print button is split: a click on it triggers the action, which prints with the
        // first format of the menu, while its arrow opens the menu to choose another.
        if (clave == u"imprimir") {
            a->setMenu(menuImprimir);
            if (auto* boton = qobject_cast<QToolButton*>(toolFichero->widgetForAction(a)))
                boton->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

// The box and its label are numbered separately: crea_campo(11, 23, ...) stores the box as
// bdCampo[11] and its label as etiCampo[23]. An empty caption creates no label at all, so slot 20
// can pass label number 0 without replacing the label of the document number. A length or width of
// 0 leaves Qt's default. The box has no parent until it is added to a layout, which the caller has
// to do.
QLineEdit* frmFacVentas::crea_campo(int slot, int etiqueta, const QString& rotulo, int longitud, int ancho_twips)
{
    auto* caja = new QLineEdit;
    caja->setObjectName(QStringLiteral("bdCampo_%1").arg(slot));
    caja->setProperty("Index", slot);
    caja->setMouseTracking(true);
    if (longitud > 0)
        caja->setMaxLength(longitud);
    if (ancho_twips > 0)
        caja->setMinimumWidth(twipsToPixels(ancho_twips));
    bdCampo.insert(slot, caja);
    if (!rotulo.isEmpty()) {
        auto* e = new QLabel(rotulo);
        e->setObjectName(QStringLiteral("etiCampo_%1").arg(etiqueta));
        e->setMouseTracking(true);
        e->setBuddy(caja);
        etiCampo.insert(etiqueta, e);
    }
    return caja;
}

// The button never takes the focus, so clicking it does not by itself make the current field lose
// its focus and run its leave checks. Without a theme icon it shows three dots, so that it is
// still visible.
QToolButton* frmFacVentas::crea_boton_buscar(int indice, const QString& imagen, const QString& ayuda)
{
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("btnBuscar_%1").arg(indice));
    const QIcon icono = themeIcon(imagen);
    if (icono.isNull())
        b->setText(QStringLiteral("..."));
    else
        b->setIcon(icono);
    b->setToolTip(ayuda);
    b->setFocusPolicy(Qt::NoFocus);
    btnBuscar.insert(indice, b);
    return b;
}

QWidget* frmFacVentas::construye_cabecera()
{
    auto* cabecera = new QWidget;
    cabecera->setObjectName(QStringLiteral("cabecera"));
    auto* g = new QGridLayout(cabecera);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);

    crea_campo(0, 0, QStringLiteral("Número:"), 6, 900);
    crea_campo(1, 1, QStringLiteral("Fecha:"), 10, 1250);
    g->addWidget(etiCampo[0], 0, 0);
    g->addWidget(bdCampo[0], 0, 1);
    auto* fila_fecha = new QHBoxLayout;
    fila_fecha->addWidget(etiCampo[1]);
    fila_fecha->addWidget(bdCampo[1]);
    auto* eti_moneda = new QLabel(QStringLiteral("Moneda:"));
    eti_moneda->setObjectName(QStringLiteral("etiMoneda"));
    fila_fecha->addSpacing(8);
    fila_fecha->addWidget(eti_moneda);
    fila_fecha->addSpacing(4);
    // The label beside "Moneda:" is filed under number 1, the slot of the date, because refresca
    // fills it from nombre_campo(1). The labels 4, 6 and 8 show the name that belongs to the code
    // in the box of the same number.
    etiNombre.insert(1, new QLabel);
    etiNombre[1]->setMinimumWidth(twipsToPixels(1000));
    fila_fecha->addWidget(etiNombre[1]);
    fila_fecha->addStretch();
    g->addLayout(fila_fecha, 0, 2, 1, 2);

    crea_campo(4, 4, QStringLiteral("Cliente:"), 6, 900);
    g->addWidget(etiCampo[4], 1, 0);
    g->addWidget(bdCampo[4], 1, 1);
    auto* fila_cliente = new QHBoxLayout;
    fila_cliente->addWidget(
        crea_boton_buscar(4, QStringLiteral("edit-find-user"), QStringLiteral("Buscar Cliente (F4)")));
    etiNombre.insert(4, new QLabel);
    etiNombre[4]->setFrameShape(QFrame::Panel);
    etiNombre[4]->setFrameShadow(QFrame::Sunken);
    etiNombre[4]->setMinimumWidth(twipsToPixels(3600));
    fila_cliente->addWidget(etiNombre[4], 1);
    g->addLayout(fila_cliente, 1, 2, 1, 2);

    // Slot 5 is the multi-line box of the remarks.
    auto* obs = new QLabel(QStringLiteral("Obser.:"));
    obs->setObjectName(QStringLiteral("etiCampo_22"));
    etiCampo.insert(22, obs);
    txtObservaciones = new QPlainTextEdit;
    // Named like the other boxes but not stored in bdCampo, since it is no QLineEdit. Every loop
    // over bdCampo therefore passes it by, and refresca, texto_campo, slot_de, avanza_desde and
    // conecta each handle slot 5 on their own.
    txtObservaciones->setObjectName(QStringLiteral("bdCampo_5"));
    txtObservaciones->setProperty("Index", 5);
    // Without this, Tab would put a tab character into the remarks instead of moving on to the
    // lines.
    txtObservaciones->setTabChangesFocus(true);
    txtObservaciones->setFixedHeight(twipsToPixels(900));
    obs->setBuddy(txtObservaciones);
    g->addWidget(obs, 2, 0, Qt::AlignTop);
    g->addWidget(txtObservaciones, 2, 1, 1, 3);
    g->setColumnStretch(3, 1);
    return cabecera;
}

// The pages are known by position afterwards: tabFichero_Click chooses the field to focus by page
// number, carga() renames or removes page 4, and dispone_cabecera_proveedor takes the payments
// from page 4. A new page in the middle would shift all of those.
void frmFacVentas::construye_pestañas_cabecera()
{
    tabFichero = new QTabWidget;
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    tabFichero->setMouseTracking(true);
    // Every caption whole: the tabs ask for their room.
    tabFichero->setUsesScrollButtons(false);
    tabFichero->setElideMode(Qt::ElideNone);
    // Appends a page and hands back its grid, so the order of the calls below fixes the page
    // numbers 0 to 4.
    const auto pagina = [this](const QString& rotulo) {
        auto* p = new QWidget;
        auto* g = new QGridLayout(p);
        g->setContentsMargins(4, 4, 4, 4);
        g->setHorizontalSpacing(4);
        g->setVerticalSpacing(3);
        tabFichero->addTab(p, rotulo);
        return g;
    };
    const auto nombre = [this](int i) {
        auto* l = new QLabel;
        l->setObjectName(QStringLiteral("etiNombre_%1").arg(i));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(twipsToPixels(2200));
        etiNombre.insert(i, l);
        return l;
    };

    // 0: the shipping copy of the customer's data.
    QGridLayout* envio = pagina(QStringLiteral("&1.Datos de Envío"));
    crea_campo(11, 23, QStringLiteral("Razón Social:"), 40, 3000);
    crea_campo(17, 8, QStringLiteral("Tlf:"), 17, 1500);
    crea_campo(12, 17, QStringLiteral("Domicilio:"), 40, 3000);
    crea_campo(13, 16, QStringLiteral("Cod. Postal:"), 5, 750);
    crea_campo(14, 14, QStringLiteral("Población:"), 40, 2000);
    crea_campo(15, 13, QStringLiteral("Provincia:"), 25, 1800);
    crea_campo(16, 11, QStringLiteral("Pais:"), 25, 1800);
    envio->addWidget(etiCampo[23], 0, 0);
    envio->addWidget(bdCampo[11], 0, 1, 1, 3);
    envio->addWidget(etiCampo[17], 1, 0);
    envio->addWidget(bdCampo[12], 1, 1, 1, 3);
    envio->addWidget(etiCampo[16], 2, 0);
    envio->addWidget(bdCampo[13], 2, 1);
    envio->addWidget(etiCampo[14], 2, 2);
    envio->addWidget(bdCampo[14], 2, 3);
    envio->addWidget(etiCampo[13], 3, 0);
    envio->addWidget(bdCampo[15], 3, 1);
    envio->addWidget(etiCampo[11], 3, 2);
    envio->addWidget(bdCampo[16], 3, 3);
    envio->addWidget(etiCampo[8], 4, 0);
    envio->addWidget(bdCampo[17], 4, 1);
    cmdSend = crea_brisko(QStringLiteral("cmdSend"), QStringLiteral("Factura Electronica"),
        QStringLiteral("document-send"), nullptr, 2600, 420);
    envio->addWidget(cmdSend, 4, 2, 1, 2, Qt::AlignRight);
    envio->setColumnStretch(3, 1);
    envio->setRowStretch(5, 1);

    // 1: agent, commission and payment method.
    QGridLayout* comercial = pagina(QStringLiteral("&2.Datos Comerciales"));
    crea_campo(6, 3, QStringLiteral("Representante:"), 6, 750);
    crea_campo(7, 80, QStringLiteral("Comisión:"), 10, 900);
    crea_campo(8, 6, QStringLiteral("Forma de Pago:"), 2, 750);
    comercial->addWidget(etiCampo[3], 0, 0);
    comercial->addWidget(bdCampo[6], 0, 1);
    comercial->addWidget(
        crea_boton_buscar(6, QStringLiteral("edit-find-user"), QStringLiteral("Buscar Representante (F4)")), 0, 2);
    comercial->addWidget(nombre(6), 0, 3, 1, 3);
    comercial->addWidget(etiCampo[80], 1, 0);
    comercial->addWidget(bdCampo[7], 1, 1);
    auto* sobre = new QLabel(QStringLiteral("% sobre"));
    sobre->setObjectName(QStringLiteral("etiCampo_12"));
    etiCampo.insert(12, sobre);
    comercial->addWidget(sobre, 1, 3);
    comAplicar = new QComboBox;
    comAplicar->setObjectName(QStringLiteral("comAplicar"));
    comAplicar->addItems({ QStringLiteral("Total"), QStringLiteral("Base Imponible") });
    comercial->addWidget(comAplicar, 1, 4);
    auto* eti_importe = new QLabel(QStringLiteral("Importe:"));
    eti_importe->setObjectName(QStringLiteral("Label56"));
    comercial->addWidget(eti_importe, 2, 3);
    etiImportes.insert(0, crea_importe(nullptr, 0));
    comercial->addWidget(etiImportes[0], 2, 4);
    comercial->addWidget(etiCampo[6], 3, 0);
    comercial->addWidget(bdCampo[8], 3, 1);
    comercial->addWidget(
        crea_boton_buscar(8, QStringLiteral("edit-find"), QStringLiteral("Buscar Forma de Pago (F4)")), 3, 2);
    comercial->addWidget(nombre(8), 3, 3, 1, 3);
    // The invoiced mark and the invoice's reference (kinds that have them).
    chkFacturado = new QCheckBox(QStringLiteral("Facturado"));
    chkFacturado->setObjectName(QStringLiteral("chkFacturado"));
    comercial->addWidget(chkFacturado, 4, 0, 1, 2);
    crea_campo(23, 81, QStringLiteral("Documento:"), 40, 2400);
    comercial->addWidget(etiCampo[81], 4, 3);
    comercial->addWidget(bdCampo[23], 4, 4, 1, 2);
    comercial->setColumnStretch(5, 1);
    comercial->setRowStretch(5, 1);

    // 2: other data.
    QGridLayout* varios = pagina(QStringLiteral("&3.Varios"));
    crea_campo(9, 19, QStringLiteral("F. Caducidad:"), 10, 1250);
    crea_campo(10, 20, QStringLiteral("Realizado por:"), 40, 3000);
    crea_campo(18, 7, QStringLiteral("Notas:"), 50, 3000);
    crea_campo(19, 9, QStringLiteral("Transportista:"), 17, 1800);
    varios->addWidget(etiCampo[19], 0, 0);
    varios->addWidget(bdCampo[9], 0, 1, Qt::AlignLeft);
    varios->addWidget(etiCampo[20], 1, 0);
    varios->addWidget(bdCampo[10], 1, 1, 1, 3);
    varios->addWidget(etiCampo[7], 2, 0);
    varios->addWidget(bdCampo[18], 2, 1, 1, 3);
    varios->addWidget(etiCampo[9], 3, 0);
    varios->addWidget(bdCampo[19], 3, 1);
    auto* eti_portes = new QLabel(QStringLiteral("Portes:"));
    eti_portes->setObjectName(QStringLiteral("etiCampo_10"));
    etiCampo.insert(10, eti_portes);
    varios->addWidget(eti_portes, 3, 2);
    comPortes = new QComboBox;
    comPortes->setObjectName(QStringLiteral("comPortes"));
    comPortes->addItems({ QStringLiteral("Debidos"), QStringLiteral("Pagados") });
    varios->addWidget(comPortes, 3, 3, Qt::AlignLeft);
    varios->setColumnStretch(3, 1);
    varios->setRowStretch(4, 1);

    // 3: the cash-closing invoice and its tickets.
    QGridLayout* cierre = pagina(QStringLiteral("&4.Cierre Caja"));
    chkCierreCaja = new QCheckBox(QStringLiteral("Cierre de Caja"));
    chkCierreCaja->setObjectName(QStringLiteral("chkCierreCaja"));
    cierre->addWidget(chkCierreCaja, 0, 0, 1, 2);
    auto* eti_tickets = new QLabel(QStringLiteral("Tickets:"));
    eti_tickets->setObjectName(QStringLiteral("etiCampo_5"));
    etiCampo.insert(5, eti_tickets);
    cierre->addWidget(eti_tickets, 1, 0, Qt::AlignTop);
    lvTickets = crea_lista(QStringLiteral("lvTickets"), nullptr);
    cierre->addWidget(lvTickets, 1, 1);
    cierre->addWidget(
        crea_boton_buscar(1, QStringLiteral("document-open"), QStringLiteral("Ver Ticket (F7)")), 1, 2, Qt::AlignTop);
    cierre->setColumnStretch(1, 1);
    // The same page of the kinds before an invoice: conversion and re-pricing.
    utiles = new QWidget;
    utiles->setObjectName(QStringLiteral("utiles"));
    auto* u = new QGridLayout(utiles);
    u->setContentsMargins(0, 0, 0, 0);
    comConvertir = new QComboBox;
    comConvertir->setObjectName(QStringLiteral("comConvertir"));
    comConvertir->setMinimumWidth(twipsToPixels(2600));
    btnConvertir = new QPushButton(QStringLiteral("Convertir"));
    btnConvertir->setObjectName(QStringLiteral("btnConvertir"));
    auto* ayuda_convertir
        = new QLabel(QStringLiteral("Esta opción convierte el documento actual en el seleccionado de la lista."));
    ayuda_convertir->setObjectName(QStringLiteral("Label9"));
    ayuda_convertir->setWordWrap(true);
    u->addWidget(comConvertir, 0, 0, 1, 2);
    u->addWidget(btnConvertir, 0, 2);
    u->addWidget(ayuda_convertir, 0, 3);
    auto* eti_tarifa = new QLabel(QStringLiteral("Nueva Tarifa:"));
    eti_tarifa->setObjectName(QStringLiteral("Label10"));
    texTarifa = new QLineEdit(QStringLiteral("1"));
    texTarifa->setObjectName(QStringLiteral("texTarifa"));
    texTarifa->setMaxLength(1);
    // Digits only.
    texTarifa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), texTarifa));
    texTarifa->setMaximumWidth(twipsToPixels(500));
    // The up-down beside the tariff box: one up, one down, 0 to 9.
    updownTarifa = new QWidget;
    updownTarifa->setObjectName(QStringLiteral("updownTarifa"));
    auto* flechas = new QVBoxLayout(updownTarifa);
    flechas->setContentsMargins(0, 0, 0, 0);
    flechas->setSpacing(0);
    for (const Qt::ArrowType flecha : { Qt::UpArrow, Qt::DownArrow }) {
        auto* b = new QToolButton;
        b->setArrowType(flecha);
        b->setFixedSize(16, texTarifa->sizeHint().height() / 2);
        flechas->addWidget(b);
        // The step is added to the number in the box and kept within 0 to 9: 9 plus one stays 9, 0
        // minus one stays 0. The validator also accepts an empty box, which toInt reads as 0, so
        // the up arrow gives 1 there.
        const int paso = flecha == Qt::UpArrow ? 1 : -1;
        connect(b, &QToolButton::clicked, texTarifa,
            [this, paso] { texTarifa->setText(QString::number(std::clamp(texTarifa->text().toInt() + paso, 0, 9))); });
    }
    btnTarifa = new QPushButton(QStringLiteral("Procesar"));
    btnTarifa->setObjectName(QStringLiteral("btnTarifa"));
    auto* ayuda_tarifa
        = new QLabel(QStringLiteral("Esta opción modifica el precio de todos los artículos según la tarifa indicada."));
    ayuda_tarifa->setObjectName(QStringLiteral("Label11"));
    ayuda_tarifa->setWordWrap(true);
    u->addWidget(eti_tarifa, 1, 0);
    auto* tarifa = new QHBoxLayout;
    tarifa->addWidget(texTarifa);
    tarifa->addWidget(updownTarifa);
    u->addLayout(tarifa, 1, 1, Qt::AlignLeft);
    u->addWidget(btnTarifa, 1, 2);
    u->addWidget(ayuda_tarifa, 1, 3);
    u->setColumnStretch(3, 1);
    u->setRowStretch(2, 1);
    cierre->addWidget(utiles, 2, 0, 1, 3);
    utiles->hide();

    // 4: the receipts (collections of a note).
    QGridLayout* recibos = pagina(QStringLiteral("&5.Recibos"));
    lvRecibos = crea_lista(QStringLiteral("lvRecibos"), nullptr);
    recibos->addWidget(lvRecibos, 0, 0, 1, 4);
    auto* botones = new QVBoxLayout;
    botones->addWidget(crea_boton_buscar(9, QStringLiteral("document-open"), QStringLiteral("Ver Recibo (F6)")));
    botones->addWidget(crea_boton_buscar(10, QStringLiteral("document-print"), QStringLiteral("Imprimir Recibo (F8)")));
    botones->addStretch();
    recibos->addLayout(botones, 0, 4);
    Label1 = new QLabel(QStringLiteral("Suma Recibos:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Pendiente Cobro:"));
    Label2->setObjectName(QStringLiteral("Label2"));
    etiImportes.insert(9, crea_importe(nullptr, 9));
    etiImportes.insert(10, crea_importe(nullptr, 10));
    recibos->addWidget(Label1, 1, 0, Qt::AlignRight);
    recibos->addWidget(etiImportes[9], 1, 1);
    recibos->addWidget(Label2, 1, 2, Qt::AlignRight);
    recibos->addWidget(etiImportes[10], 1, 3);
    recibos->setColumnStretch(0, 1);
    recibos->setRowStretch(0, 1);
}

// The grid, the line editor that is laid over a cell, and the three buttons. The buttons are
// connected in conecta(), not here.
QWidget* frmFacVentas::construye_lineas()
{
    auto* lineas = new QWidget;
    lineas->setObjectName(QStringLiteral("lineas"));
    auto* h = new QHBoxLayout(lineas);
    h->setContentsMargins(0, 0, 0, 0);
    gridArticulos = new QTableWidget(lineas);
    gridArticulos->setObjectName(QStringLiteral("gridArticulos"));
    // No selection is shown: the grid works with its current cell alone, and that cell is what
    // every key and button acts on.
    gridArticulos->setSelectionMode(QAbstractItemView::NoSelection);
    gridArticulos->verticalHeader()->hide();
    gridArticulos->verticalHeader()->setDefaultSectionSize(twipsToPixels(285));
    gridArticulos->setMinimumHeight(twipsToPixels(2200));
    // With Qt's own Tab handling off, Tab leaves the grid for the next widget in the tab order
    // instead of stepping from cell to cell.
    gridArticulos->setTabKeyNavigation(false);
    h->addWidget(gridArticulos, 1);

    // Deliberately not in the layout: EditorCelda works with it over the grid. Whether it is
    // hidden is itself a state, since escribe_editor takes a hidden editor to mean that there is
    // nothing left to write.
    txtEdit = new QLineEdit(lineas);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->hide();

    auto* botones = new QVBoxLayout;
    btnArtNuevo = crea_brisko(
        QStringLiteral("btnArtNuevo"), QStringLiteral("Nuevo"), QStringLiteral("list-add"), lineas, 1500, 600);
    btnArtEliminar = crea_brisko(
        QStringLiteral("btnArtEliminar"), QStringLiteral("Eliminar"), QStringLiteral("list-remove"), lineas, 1500, 600);
    btnArtBuscar = crea_brisko(
        QStringLiteral("btnArtBuscar"), QStringLiteral("Buscar"), QStringLiteral("edit-find"), lineas, 1500, 600);
    btnArtNuevo->setToolTip(QStringLiteral("Nueva línea (F5)"));
    btnArtEliminar->setToolTip(QStringLiteral("Eliminar línea (Ctrl+E)"));
    btnArtBuscar->setToolTip(QStringLiteral("Buscar Artículo (F4)"));
    botones->addWidget(btnArtNuevo);
    botones->addWidget(btnArtEliminar);
    botones->addWidget(btnArtBuscar);
    botones->addStretch();
    h->addLayout(botones);
    return lineas;
}

// The numbers of the amount labels are those that refresca passes to texto_importe: 1 to 4 run
// down the left block, 5 to 7 are the sums under the tax bases and 8 is the total. Numbers 0, 9
// and 10 were already made on the commercial and receipts pages.
QWidget* frmFacVentas::construye_totales()
{
    auto* totales = new QWidget;
    totales->setObjectName(QStringLiteral("totales"));
    auto* h = new QHBoxLayout(totales);
    h->setContentsMargins(0, 0, 0, 0);

    // Left: from the gross sum to the net sum.
    auto* izq = new QGridLayout;
    izq->setVerticalSpacing(2);
    const auto rotulo = [](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    izq->addWidget(rotulo("Label3", QStringLiteral("Suma Bruto:")), 0, 0, 1, 2);
    izq->addWidget(rotulo("Label4", QStringLiteral("Dtos. Lineales:")), 1, 0, 1, 2);
    crea_campo(20, 0, QString(), 6, 600);
    bdCampo[20]->setMaximumWidth(twipsToPixels(750));
    izq->addWidget(bdCampo[20], 2, 0);
    Label5 = rotulo("Label5", QStringLiteral("% Dto. P. Pago:"));
    Label5->setBuddy(bdCampo[20]);
    izq->addWidget(Label5, 2, 1);
    izq->addWidget(rotulo("Label6", QStringLiteral("Suma Neto:")), 3, 0, 1, 2);
    for (int i = 1; i <= 4; ++i) {
        etiImportes.insert(i, crea_importe(nullptr, i));
        izq->addWidget(etiImportes[i], i - 1, 2);
    }
    h->addLayout(izq);

    // Middle: the tax bases and their sums.
    auto* medio = new QGridLayout;
    medio->setVerticalSpacing(2);
    gridBases = new QTableWidget(totales);
    gridBases->setObjectName(QStringLiteral("gridBases"));
    gridBases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridBases->setSelectionMode(QAbstractItemView::NoSelection);
    gridBases->setFocusPolicy(Qt::NoFocus);
    gridBases->verticalHeader()->hide();
    gridBases->setFixedHeight(twipsToPixels(1150));
    medio->addWidget(gridBases, 0, 0, 1, 4);
    Label7 = rotulo("Label7", QStringLiteral("Sumas:"));
    medio->addWidget(Label7, 1, 0);
    for (int i = 5; i <= 7; ++i) {
        etiImportes.insert(i, crea_importe(nullptr, i));
        etiImportes[i]->setMinimumWidth(twipsToPixels(950));
        // Amounts 5, 6 and 7 land in columns 1, 2 and 3, to the right of the "Sumas:" caption in
        // column 0.
        medio->addWidget(etiImportes[i], 1, i - 4);
    }
    h->addLayout(medio);

    // Right: expenses, carriage and the total, in both currencies.
    auto* der = new QGridLayout;
    der->setVerticalSpacing(2);
    crea_campo(21, 15, QStringLiteral("Gastos:"), 14, 1200);
    crea_campo(22, 18, QStringLiteral("Portes:"), 14, 1200);
    bdCampo[22]->setProperty("Tag", QStringLiteral("ULTIMO"));
    for (int i : { 21, 22 })
        bdCampo[i]->setAlignment(Qt::AlignRight);
    der->addWidget(etiCampo[15], 0, 0);
    der->addWidget(bdCampo[21], 0, 1);
    der->addWidget(etiCampo[18], 1, 0);
    der->addWidget(bdCampo[22], 1, 1);
    Label8 = rotulo("Label8", QStringLiteral("TOTAL:"));
    QFont grande = Label8->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    Label8->setFont(grande);
    der->addWidget(Label8, 2, 0);
    etiImportes.insert(8, crea_importe(nullptr, 8));
    etiImportes[8]->setFont(grande);
    der->addWidget(etiImportes[8], 2, 1);
    auto* otra = new QHBoxLayout;
    picPts.insert(8, new QLabel);
    picEuro.insert(8, new QLabel);
    picPts[8]->setObjectName(QStringLiteral("picPts_8"));
    picEuro[8]->setObjectName(QStringLiteral("picEuro_8"));
    for (QLabel* p : { picPts[8], picEuro[8] })
        otra->addWidget(p);
    etiEuro.insert(8, crea_importe(nullptr, 8));
    etiEuro[8]->setObjectName(QStringLiteral("etiEuro_8"));
    otra->addWidget(etiEuro[8], 1);
    der->addLayout(otra, 3, 1);
    h->addLayout(der);

    h->addStretch();
    btnTeclado = crea_brisko(
        QStringLiteral("btnTeclado"), QStringLiteral("Teclado"), QStringLiteral("input-keyboard"), totales, 1500, 900);
    // The keyboard button must not take the focus: btnTeclado_Click types into the field the logic
    // has as active, and a click that moved the focus would first run that field's leave checks.
    btnTeclado->setFocusPolicy(Qt::NoFocus);
    h->addWidget(btnTeclado, 0, Qt::AlignBottom);
    return totales;
}

void frmFacVentas::construye_lista()
{
    lvLista = crea_lista(QStringLiteral("lvLista"), nullptr);
    // Qt's automatic sorting stays off, so the rows stay as refresca_listas adds them; a click on
    // a header goes through ordena_lista_por_columna instead.
    lvLista->setSortingEnabled(false);
    pon_columnas(lvLista, kColumnasDocumentos, 4);
    // The numbers come in ascending order: their header shows that mark.
    ordena_lista_por_columna(lvLista, 0);
}

// A supplier's document: the party's label and search, one page of
// commercial data with the supplier's own number, the payment method, the
// carrier and the carriage; then the payments. The customer pages go.
void frmFacVentas::dispone_cabecera_proveedor(const PerfilDocumento& perfil)
{
    // Works on the widgets built for a customer's document: adding one to the new page's layout
    // takes it out of the page it was on, while its entry in bdCampo, etiCampo or btnBuscar stays
    // valid. It has to run once, from carga(), before the code there that addresses the tabs by
    // number.
    if (const CampoCabecera* c = perfil.campo(4)) {
        etiCampo[4]->setText(c->etiqueta);
        btnBuscar[4]->setToolTip(QStringLiteral("Busca un ") + perfil.titulo_parte.toLower());
    }
    btnBuscar[8]->setToolTip(QStringLiteral("Busca una forma de pago"));
    btnBuscar[9]->setToolTip(QStringLiteral("Muestra el pago seleccionado (F6)"));
    btnBuscar[10]->setToolTip(QStringLiteral("Imprime el pago seleccionado (F8)"));
    Label1->setText(QStringLiteral("Suma:"));
    Label2->setText(QStringLiteral("Pte. Pago:"));

    auto* pagina = new QWidget;
    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    // Slot 3 exists for suppliers only and is created here, so code that walks bdCampo meets it
    // just in these kinds. If the profile has no field 3, the box is still made, with 25
    // characters and no label, which is why the label is looked up before it is placed.
    const CampoCabecera* su = perfil.campo(3);
    crea_campo(3, 83, su ? su->etiqueta : QString(), su ? su->longitud : 25, 2400);
    if (etiCampo.contains(83))
        g->addWidget(etiCampo[83], 0, 0);
    g->addWidget(bdCampo[3], 0, 1, 1, 3);
    if (const CampoCabecera* f = perfil.campo(8))
        etiCampo[6]->setText(f->etiqueta);
    g->addWidget(etiCampo[6], 1, 0);
    g->addWidget(bdCampo[8], 1, 1);
    g->addWidget(btnBuscar[8], 1, 2);
    g->addWidget(etiNombre[8], 1, 3, 1, 2);
    const QStringList& t = perfil.titulos_pestañas;
    // This branch lays out three pages and returns; the rest of the method is the layout of the
    // kinds with payments.
    if (perfil.pestaña_utiles) {
        // Orders and delivery notes: the invoiced box and the document it
        // became on the first page, the shipping on the second, the
        // conversion on the third; no payments.
        g->addWidget(chkFacturado, 2, 0, 1, 2);
        g->addWidget(bdCampo[23], 2, 2, 1, 3);
        g->setRowStretch(3, 1);
        auto* envio = new QWidget;
        auto* ge = new QGridLayout(envio);
        ge->setContentsMargins(4, 4, 4, 4);
        ge->setHorizontalSpacing(4);
        ge->setVerticalSpacing(3);
        ge->addWidget(etiCampo[9], 0, 0);
        ge->addWidget(bdCampo[19], 0, 1);
        ge->addWidget(etiCampo[10], 1, 0);
        ge->addWidget(comPortes, 1, 1, Qt::AlignLeft);
        ge->setColumnStretch(2, 1);
        ge->setRowStretch(2, 1);
        auto* herramientas = new QWidget;
        auto* gu = new QVBoxLayout(herramientas);
        gu->setContentsMargins(4, 4, 4, 4);
        gu->addWidget(utiles);
        // removeTab takes a page out of the tabs but does not delete it, so the widgets left on
        // the old pages still exist and the pointers kept to them remain usable.
        while (tabFichero->count() > 0)
            tabFichero->removeTab(0);
        tabFichero->addTab(pagina, t.value(0, QStringLiteral("&1. Datos Comerciales")));
        tabFichero->addTab(envio, t.value(1, QStringLiteral("&2. Datos de Envío")));
        tabFichero->addTab(herramientas, t.value(2, QStringLiteral("&3. Utiles")));
        if (!perfil.titulos_lista.isEmpty())
            lvLista->setHeaderLabels(perfil.titulos_lista);
        // Each call places the second widget directly after the first in the focus chain. The new
        // boxes thus come between the remarks and the lines grid, which ordena_tabulacion had put
        // straight after the remarks.
        setTabOrder(txtObservaciones, bdCampo[3]);
        setTabOrder(bdCampo[3], bdCampo[8]);
        setTabOrder(bdCampo[8], bdCampo[23]);
        setTabOrder(bdCampo[23], bdCampo[19]);
        return;
    }
    g->addWidget(etiCampo[9], 2, 0);
    g->addWidget(bdCampo[19], 2, 1, 1, 2);
    g->addWidget(etiCampo[10], 3, 0);
    g->addWidget(comPortes, 3, 1, 1, 2);
    g->setColumnStretch(4, 1);
    g->setRowStretch(4, 1);

    // The payments page has to be taken before the loop below empties the tabs; afterwards there
    // is no page 4 to ask for.
    QWidget* pagos = tabFichero->widget(4);
    while (tabFichero->count() > 0)
        tabFichero->removeTab(0);
    tabFichero->addTab(pagina, t.value(0, QStringLiteral("&1. Datos Comerciales")));
    tabFichero->addTab(pagos, t.value(1, perfil.titulo_pestaña_recibos));
    if (!perfil.titulos_lista.isEmpty())
        lvLista->setHeaderLabels(perfil.titulos_lista);
    setTabOrder(txtObservaciones, bdCampo[3]);
    setTabOrder(bdCampo[3], bdCampo[8]);
    setTabOrder(bdCampo[8], bdCampo[19]);
}

// Lays down the order for a customer's document. For a supplier's one, dispone_cabecera_proveedor
// runs later and changes part of this chain, so a new slot may need a place in both.
void frmFacVentas::ordena_tabulacion()
{
    // The order of the header slots: the first rows, then the lines, the
    // totals block, the shipping data, the commercial data and the rest.
    // The lines come straight after the remarks, so that an invoice is typed
    // from its number to its lines with Tab (or Enter) alone.
    const int kLineas = -1;
    const int orden[] = { 0, 1, 4, 5, kLineas, 20, 21, 22, 11, 17, 12, 13, 14, 15, 16, 6, 7, 8, 23, 9, 10, 18, 19 };
    QWidget* anterior = nullptr;
    for (int slot : orden) {
        QWidget* w = slot == kLineas ? static_cast<QWidget*>(gridArticulos)
            : slot == 5              ? static_cast<QWidget*>(txtObservaciones)
                                     : bdCampo.value(slot);
        // A slot without a box is skipped, but it also becomes the previous widget, so the chain
        // is cut there: neither the link to it nor the one after it is set. Every slot in the list
        // has to exist for the order to be whole.
        if (anterior && w)
            setTabOrder(anterior, w);
        anterior = w;
    }
}

// The settings key under which a column's width is kept. The profile's own key is used when it has
// that column; otherwise the name is built from the number, as "AnchoCol3FacVentas" for column 3.
// A profile may give an empty key, and the callers take that as a width that is neither read nor
// stored.
QString frmFacVentas::clave_ancho(int columna) const
{
    if (m_logica && size_t(columna) < m_logica->perfil().columnas.size())
        return m_logica->perfil().columnas[size_t(columna)].clave_ancho;
    return QStringLiteral("AnchoCol%1FacVentas").arg(columna);
}

// Needs m_logica and m_numColumnas, so carga() calls it after setting both. For each column it
// settles three things: the title, the width in twips as read, and the width in pixels actually
// shown. guarda_anchos_columnas later compares against the last two.
void frmFacVentas::prepara_rejillas_documento()
{
    QString impuesto1 = opcion_fac(QStringLiteral("TextoImpuesto1"));
    QString impuesto2 = opcion_fac(QStringLiteral("TextoImpuesto2"));
    if (impuesto1.isEmpty())
        impuesto1 = QStringLiteral("IVA");
    if (impuesto2.isEmpty())
        impuesto2 = QStringLiteral("RE");

    gridArticulos->setColumnCount(kColumnasLineas);
    QStringList titulos;
    for (int c = 0; c < kColumnasLineas; ++c) {
        ColumnaLineasFac col = kColumnasLineasFac[c];
        // The last column is the kind's own (the price with all its digits,
        // or the warehouse).
        QByteArray titulo_propio;
        // The column title is a plain pointer into titulo_propio, which is why that byte array is
        // declared outside this block: it has to live until the title has been added to the list
        // at the end of the pass.
        if (c == kColumnasLineas - 1 && m_logica && size_t(c) < m_logica->perfil().columnas.size()) {
            titulo_propio = m_logica->perfil().columnas[size_t(c)].titulo.toUtf8();
            col.titulo = titulo_propio.constData();
            col.ancho = m_logica->perfil().columnas[size_t(c)].ancho;
        }
        int ancho = col.ancho;
        // A width is looked up only for a column the kind uses and that has a key. The rest keep
        // the design width.
        const QString guardado
            = c < m_numColumnas && !clave_ancho(c).isEmpty() ? opcion_fac(clave_ancho(c)) : QString();
        if (!guardado.isEmpty())
            ancho = int(texto_a_long(guardado));
        m_anchosLeidos.insert(c, ancho);
        int pixeles = twipsToPixels(ancho);
        // A width of the design (made for a smaller font), read or stored
        // back unchanged, leaves room for the whole title; a user's width is
        // kept as it was set.
        if ((guardado.isEmpty() || ancho == col.ancho) && ancho > 2) {
            const QString titulo = c == 9 ? impuesto1 : c == 10 ? impuesto2 : QString::fromUtf8(col.titulo);
            pixeles
                = std::max(pixeles, gridArticulos->horizontalHeader()->fontMetrics().horizontalAdvance(titulo) + 14);
        }
        gridArticulos->setColumnWidth(c, pixeles);
        // Remembers the width the grid really took, which may differ from the one asked for. A
        // later difference from it means that the user dragged the column.
        m_anchosPixeles.insert(c, gridArticulos->columnWidth(c));
        titulos << (c == 9 ? impuesto1 : c == 10 ? impuesto2 : QString::fromUtf8(col.titulo));
    }
    gridArticulos->setHorizontalHeaderLabels(titulos);
    // A kind of eleven columns keeps the twelfth hidden.
    for (int c = 0; c < kColumnasLineas; ++c)
        gridArticulos->setColumnHidden(c, c >= m_numColumnas);
    for (int c = 0; c < kColumnasLineas; ++c)
        gridArticulos->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);

    gridBases->setColumnCount(5);
    gridBases->setHorizontalHeaderLabels({ QStringLiteral("B. Imponible"), QStringLiteral("%") + impuesto1,
        QStringLiteral("Importe"), QStringLiteral("%") + impuesto2, QStringLiteral("Importe") });
    const int anchos_bases[] = { 1100, 450, 825, 400, 825 };
    int total = 0;
    for (int c = 0; c < 5; ++c) {
        const int titulo
            = gridBases->horizontalHeader()->fontMetrics().horizontalAdvance(gridBases->horizontalHeaderItem(c)->text())
            + 12;
        // Each column takes the larger of its design width and its title with 12 pixels to spare,
        // so a long tax name from the settings is not cut.
        gridBases->setColumnWidth(c, std::max(twipsToPixels(anchos_bases[c]), titulo));
        gridBases->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
        total += gridBases->columnWidth(c);
    }
    gridBases->verticalHeader()->setDefaultSectionSize(twipsToPixels(210));
    gridBases->horizontalHeader()->setFixedHeight(twipsToPixels(210) + 6);
    // The sum of the columns, both frame edges and 16 pixels more, so that the table gets room for
    // its five columns without scrolling sideways.
    gridBases->setMinimumWidth(total + 2 * gridBases->frameWidth() + 16);

    pon_columnas(lvTickets, kColumnasTickets, 3);
    pon_columnas(lvRecibos, kColumnasRecibos, 11);
}

// Called when the window closes, after the logic has agreed to it. Hidden columns past
// m_numColumnas are left out, so a kind with eleven columns does not touch the width of a twelfth.
void frmFacVentas::guarda_anchos_columnas()
{
    QList<QPair<QString, QString>> anchos;
    for (int c = 0; c < gridArticulos->columnCount() && c < m_numColumnas; ++c) {
        const int pixeles = gridArticulos->columnWidth(c);
        // An untouched column stores the twips it was read with, not its pixels converted back.
        // Otherwise rounding would alter the value a little at each closing, and a column widened
        // to fit its title would store that wider figure: a design width of 600 twips shown wider
        // for its title is still stored as 600.
        const int twips = pixeles == m_anchosPixeles.value(c, -1) ? m_anchosLeidos.value(c) : pixelsToTwips(pixeles);
        if (!clave_ancho(c).isEmpty())
            anchos.append({ clave_ancho(c), formatea_valor(QVariant(twips)) });
    }
    settings().saveAll(QStringLiteral("Opciones"), anchos);
}

// The texts of the timers made in construye. Number 4 is answered here with the customer's
// wording, but the timer handler in conecta replaces it by the profile's own name for the party
// once the logic exists.
QString frmFacVentas::pista_temporizador(int elemento)
{
    switch (elemento) {
    case 4:
        return QStringLiteral("  F4 Buscar Cliente ");
    case 6:
        return QStringLiteral("  F4 Buscar Representante ");
    case 8:
        return QStringLiteral("  F4 Buscar Forma de Pago ");
    case 9:
        return QStringLiteral("  F4 Buscar Artículo ");
    case 10:
        return QStringLiteral("  F4 Buscar Tarifa ");
    case 11:
        return QStringLiteral("  F4 Buscar Descuentos ");
    case 12:
        return QStringLiteral("  F12 Terminar Introducción de Artículos ");
    case 14:
        return QStringLiteral("  F4 Preguntar Cajas ");
    default:
        return QString();
    }
}

// Puts the sentences together from the profile's pieces so that article and gender agree with the
// kind of document. No blank is added between pieces such as TextoDel and the noun, so the pieces
// have to carry their own trailing blank. A key without a sentence gives an empty text, which
// makes the caller clear the status panel.
QString frmFacVentas::pista_boton(const QString& clave) const
{
    if (!m_logica)
        return QString();
    const TextosFicha& t = m_logica->textos();
    const QString& n = t.NombreSingular;
    if (clave == u"guardar")
        return QStringLiteral("Guarda los datos ") + t.TextoDel + n + QStringLiteral(" actual en disco.");
    if (clave == u"cancelar")
        return QStringLiteral("Cancela el proceso de añadir o modificar ") + t.TextoUn + n;
    if (clave == u"añadir")
        return QStringLiteral("Permite añadir ") + t.TextoUn + n + QStringLiteral(" nuevo.");
    if (clave == u"eliminar")
        return QStringLiteral("Elimina ") + t.TextoEl + n + QStringLiteral(" ") + t.TextoMostrado
            + QStringLiteral("actualmente.");
    if (clave == u"primero")
        return QStringLiteral("Muestra los datos ") + t.TextoDel + t.TextoPrimer + n + QStringLiteral(" del fichero.");
    if (clave == u"anterior")
        return QStringLiteral("Muestra los datos ") + t.TextoDel + n + QStringLiteral(" anterior.");
    if (clave == u"siguiente")
        return QStringLiteral("Muestra los datos ") + t.TextoDel + QStringLiteral("siguiente ") + n;
    if (clave == u"ultimo")
        return QStringLiteral("Muestra los datos ") + t.TextoDel + t.TextoUltimo + n + QStringLiteral(" del fichero.");
    if (clave == u"actualizar")
        return QStringLiteral("Actualizar.");
    if (clave == u"buscar")
        return QStringLiteral("Buscar.");
    if (clave == u"imprimir")
        return QStringLiteral("Imprime el ") + n + QStringLiteral(" según el formato de impresión elegido.");
    if (clave == u"etiquetas")
        return QStringLiteral("Imprime etiquetas ") + t.TextoDel + n + QStringLiteral(" actual.");
    if (clave == u"ayuda")
        return QStringLiteral("Ayuda.");
    if (clave == u"salir")
        return QStringLiteral("Cierra esta ventana y vuelve al menu principal.");
    return QString();
}

// ---------------------------------------------------------------- load

// A main window taller than the editor plus 1700 twips (and more than 200
// twips to spare) lends the difference to the lines grid; the totals block
// moves down with it.
void frmFacVentas::ajusta_altura_pantalla()
{
    // Without a main window there is nothing to measure against and the window keeps its size. The
    // layout is activated first so that sizeHint counts the widgets that carga() has just hidden,
    // moved or added.
    auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal);
    if (!principal)
        return;
    if (layout())
        layout()->activate();
    const QSize diseño = sizeHint().expandedTo(minimumSizeHint());
    // Worked in twips: a main window of 15000 and an editor of 11000 leave 15000 - 11000 - 1700 =
    // 2300, which is above 200, so the editor grows by 2300. With an editor of 13200 only 100
    // would be left and the size stays as it is.
    const double extra
        = std::nearbyint(double(pixelsToTwips(principal->height())) - pixelsToTwips(diseño.height()) - 1700);
    if (extra <= 200)
        return;
    resize(diseño.width(), diseño.height() + twipsToPixels(extra));
}

// Turns the general window into the editor of one kind of document. The steps depend on each
// other: the profile before the logic, the supplier's layout before anything that counts tabs, the
// number of columns before the grids, the connections before the logic loads, and the event
// filters after every widget exists.
void frmFacVentas::carga()
{
    if (m_intentoCarga)
        return;
    // Set before the work, not after it, so a load that fails is not tried again at the next show.
    // Form_Activate then sees that a load was tried without success and turns the window away.
    m_intentoCarga = true;
    try {
        const PerfilDocumento* perfil = perfil_documento(m_nombreDocumento);
        if (!perfil)
            throw VqError(err::Generic, QStringLiteral("Tipo de documento desconocido: ") + m_nombreDocumento);
        m_logica = std::make_unique<EditorDocumento>(*perfil);
        EditorDocumento& l = *m_logica;
        l.CodigoBusqueda = m_codigoBusqueda;
        l.CreandoAlta = m_creandoAlta;

        asigna_fuente_barra(toolFichero, QFont(QStringLiteral("Tahoma"), 8));
        setWindowTitle(l.titulo());
        // Has to come before the tab titles below, because for a supplier it replaces the five
        // pages by two or three others, and the titles are applied by position.
        if (perfil->cabecera_proveedor)
            dispone_cabecera_proveedor(*perfil);
        if (!perfil->cabecera_proveedor)
            tabFichero->setTabText(4, perfil->titulo_pestaña_recibos);
        for (int i = 0; i < perfil->titulos_pestañas.size() && i < tabFichero->count(); ++i)
            if (!perfil->titulos_pestañas[i].isEmpty())
            tabFichero->setTabText(i, perfil->titulos_pestañas[i]);
        // Page 4 is the last one, so removing it leaves the numbers of the other pages as they
        // were. Supplier kinds are excluded because their pages have already been replaced.
        if (perfil->textos.TablaRecibos.isEmpty() && tabFichero->count() > 4 && !perfil->cabecera_proveedor)
            tabFichero->removeTab(4);
        if (!perfil->rectificativa)
            if (QAction* a = accion(QStringLiteral("rectificativa")))
                a->setVisible(false);
        cmdSend->setVisible(perfil->envio_face);
        chkFacturado->setVisible(perfil->con_facturado);
        const bool con_documento = perfil->campo(23) != nullptr;
        bdCampo[23]->setVisible(con_documento);
        etiCampo[81]->setVisible(con_documento && !perfil->campo(23)->etiqueta.isEmpty());
        if (const CampoCabecera* notas = perfil->campo(18))
            bdCampo[18]->setMaxLength(notas->longitud);
        utiles->setVisible(perfil->pestaña_utiles);
        for (const char* nombre : { "Label10", "Label11" })
            if (auto* w = utiles->findChild<QLabel*>(QString::fromLatin1(nombre)))
                w->setVisible(perfil->utiles_tarifa);
        for (QWidget* w : std::initializer_list<QWidget*> { texTarifa, updownTarifa, btnTarifa })
            w->setVisible(perfil->utiles_tarifa);
        comConvertir->addItems(l.destinos_conversion());
        btnConvertir->setText(perfil->texto_convertir);
        if (!perfil->cierre_caja && !perfil->cierre_caja_solo_marca) {
            // The tab stays, empty.
            chkCierreCaja->hide();
            lvTickets->hide();
            etiCampo[5]->hide();
            btnBuscar[1]->hide();
        }
        // Beside the total in the other currency, that currency's marker.
        pon_marca_moneda(picEuro[8], 2);
        pon_marca_moneda(picPts[8], 1);
        // With a single currency neither the second total nor a marker is shown. With two, the
        // marker of the main currency is hidden here, and refresca later chooses again by the
        // currency of the document on show.
        if (!estado().MonedaDual) {
            for (auto* w : { etiEuro[8], picEuro[8], picPts[8] })
                w->hide();
        } else
            (estado().MonedaPrincipal == 1 ? picPts[8] : picEuro[8])->hide();
        // The action is deleted and not just hidden, and this happens before conecta(), so the
        // loops over the toolbar's actions do not meet it.
        if (!perfil->boton_etiquetas)
            if (QAction* a = accion(QStringLiteral("etiquetas"))) {
                toolFichero->removeAction(a);
                delete a;
            }
        // Keeps the count between 1 and 12 whatever the profile lists. The upper bound protects
        // the fixed table of twelve columns, and the lower one keeps the later clamps to
        // m_numColumnas - 1 from getting a negative limit.
        m_numColumnas = std::clamp(int(l.perfil().columnas.size()), 1, kColumnasLineas);
        if (perfil->tema_ayuda != 0)
            setProperty("HelpContextID", perfil->tema_ayuda);
        prepara_rejillas_documento();
        carga_formatos_impresion();

        // Columns 2, 3, 4 and 8 are in neither set, in line with the grid's key handling, which
        // does not open the editor on them. Column 11 joins both sets only when the kind has a
        // warehouse there; otherwise it stays out.
        EditorCelda::Ajustes a;
        a.editables = { { 0, 13 }, { 1, 40 }, { 5, 14 }, { 6, 14 }, { 7, 14 }, { 9, 14 }, { 10, 14 } };
        a.directas = { 0, 1, 5, 6, 7, 9, 10 };
        if (l.con_almacen()) {
            a.editables.insert(11, 14);
            a.directas.insert(11);
        }
        a.boton_nueva_linea = btnArtNuevo;
        m_celda = std::make_unique<EditorCelda>(gridArticulos, txtEdit, a);
        conecta();

        connect(&l, &EditorDocumento::cambiado, this, [this] { refresca(); });
        // The state is copied before the focus is set, because a box that is still disabled from
        // the previous state could not take it.
        connect(&l, &EditorDocumento::pide_foco, this, [this](int slot) {
            refresca();
            if (slot == 5)
                txtObservaciones->setFocus();
            else if (QLineEdit* c = bdCampo.value(slot))
                c->setFocus();
        });
        connect(
            &l, &EditorDocumento::pide_celda, this, [this](int fila, int columna) { pon_celda_actual(fila, columna); });
        // The close is put off to the next turn of the event loop. The signal comes from inside a
        // method of the logic, and closing at once could destroy that logic while the method is
        // still running.
        connect(&l, &EditorDocumento::pide_cierre, this,
            [this] { QTimer::singleShot(0, this, [this] { cierra_ventana_de(this); }); });

        // Comes after the connections, so that a change, focus or cell request emitted during the
        // load already reaches the window.
        l.carga();
        m_formularioCargado = l.FormularioCargado();
    } catch (const std::exception& e) {
        services().setBusy(false);
        m_formularioCargado = false;
        muestra_error(e);
    }
    // The form sees every key before its controls, and the boxes report
    // their focus.
    installEventFilter(this);
    // Qt calls the filter installed last first, so this window sees an event ahead of filters put
    // on the same widgets earlier in carga(). Only the widgets that exist now are covered: a
    // control created later would need its own call.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    ajusta_altura_pantalla();
    try {
        // A failure to centre the window is ignored on purpose: it would be a poor reason to
        // refuse a document that has loaded.
        centra_formulario(this, qobject_cast<QWidget*>(estado().FormularioPrincipal) != nullptr);
    } catch (const std::exception&) {
    }
    if (m_logica)
        refresca();
}

// Each entry reads "code - description", for example "3 - Carta" for code 3, and that whole text
// is what imprime hands to the logic. The order by code decides more than the look of the menu,
// because the print button uses the first entry.
void frmFacVentas::carga_formatos_impresion()
{
    menuImprimir->clear();
    auto rs = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] WHERE [Fichero]=? "
                       "ORDER BY [Codigo]"),
        { m_nombreDocumento });
    for (; !rs->eof(); rs->moveNext()) {
        const QString texto = formatea_valor(rs->value(0)) + QStringLiteral(" - ") + formatea_valor(rs->value(1));
        QAction* a = menuImprimir->addAction(texto);
        connect(a, &QAction::triggered, this, [this, texto] { protegido([&] { imprime(texto); }); });
    }
}

// Loading waits for the first show, when the properties of the window have been set. Later shows
// find m_intentoCarga set and do nothing more.
void frmFacVentas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    carga();
}

bool frmFacVentas::event(QEvent* e)
{
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return r;
}

// An activation that arrives before the first show has nothing to work on yet. After a failed load
// the window is refused here and not in carga(), which is still inside the show event.
void frmFacVentas::Form_Activate()
{
    if (!m_intentoCarga)
        return;
    if (!m_formularioCargado) {
        rehusa_apertura(this);
        return;
    }
    EditorDocumento& l = *m_logica;
    // A quick add started from a header field: the focus back into it.
    if (m_creandoAlta != 0) {
        l.CreandoAlta = m_creandoAlta;
        m_creandoAlta = 0;
    }
    l.activa();
}

// The open cell is written first, so that a value still in the editor counts as a change when the
// logic decides whether the window may close. If it may not, the event is ignored and nothing else
// happens: timers go on and no widths are stored.
void frmFacVentas::closeEvent(QCloseEvent* e)
{
    if (m_formularioCargado && m_logica) {
        escribe_editor();
        if (!m_logica->puede_cerrar()) {
            e->ignore();
            return;
        }
        guarda_anchos_columnas();
    }
    for (QTimer* t : std::as_const(timerBuscar))
        t->stop();
    borra_mensaje_estado();
    QWidget::closeEvent(e);
}

// ---------------------------------------------------------------- showing

void frmFacVentas::refresca()
{
    // Copies the whole state of the logic into the widgets. The flag stops a nested call, and the
    // handlers in conecta() check it too, so that what is written here does not return to the
    // logic as if the user had typed it.
    if (m_refrescando || !m_logica)
        return;
    m_refrescando = true;
    const EditorDocumento& l = *m_logica;
    const bool habilitados = l.controles_habilitados();
    for (auto it = bdCampo.cbegin(); it != bdCampo.cend(); ++it) {
        QLineEdit* c = it.value();
        const QString t = l.texto_campo(it.key());
        // Only a text that differs is written. setText moves the caret to the end, so rewriting an
        // equal text would disturb somebody typing in the middle of the box. In a box without the
        // focus the view goes back to the start, which shows the beginning of a long text.
        if (c->text() != t) {
            QSignalBlocker b(c);
            c->setText(t);
            if (!c->hasFocus())
                c->home(false);
        }
        // Disabling the box that has the focus makes it lose the focus in the middle of the
        // refresh. bdCampo_LostFocus recognises that by m_refrescando and runs no rule.
        c->setEnabled(l.campo_habilitado(it.key()));
    }
    {
        const QString t = l.texto_campo(5);
        if (txtObservaciones->toPlainText() != t) {
            QSignalBlocker b(txtObservaciones);
            txtObservaciones->setPlainText(t);
        }
        txtObservaciones->setEnabled(l.campo_habilitado(5));
    }
    for (int i : { 1, 4, 6, 8 })
        etiNombre[i]->setText(l.nombre_campo(i));
    {
        QSignalBlocker b1(comAplicar);
        QSignalBlocker b2(comPortes);
        QSignalBlocker b3(chkCierreCaja);
        QSignalBlocker b4(chkFacturado);
        comAplicar->setCurrentIndex(l.aplicar_comision());
        comPortes->setCurrentIndex(l.tipo_portes());
        chkCierreCaja->setChecked(l.cierre_caja());
        chkFacturado->setChecked(l.facturado());
        // A new or reloaded document shows the first target and tariff 1.
        if (!l.DocumentoModificado() && comConvertir->count() > 0)
            comConvertir->setCurrentIndex(0);
    }
    for (QWidget* w : std::initializer_list<QWidget*> { comAplicar, comPortes, chkCierreCaja, chkFacturado,
             gridArticulos, gridBases, btnArtNuevo, btnArtEliminar, btnTeclado, lvRecibos, lvTickets, comConvertir })
        w->setEnabled(habilitados);
    // Converting waits for the conversion of documents to be installed.
    btnConvertir->setEnabled(habilitados && l.conversion_disponible());
    for (QWidget* w : std::initializer_list<QWidget*> { texTarifa, updownTarifa, btnTarifa })
        w->setEnabled(habilitados && l.perfil().pestaña_utiles);
    for (auto it = btnBuscar.cbegin(); it != btnBuscar.cend(); ++it)
        it.value()->setEnabled(habilitados);
    // The receipts file opens only where the program has it.
    btnBuscar[9]->setEnabled(habilitados && hay_formulario(QStringLiteral("frmRecibosPagos")));
    // The article search is offered only while hint 9 is running. That ties the button to the
    // cursor being on the article column with the grid in use, not just to the column number.
    btnArtBuscar->setEnabled(habilitados && gridArticulos->currentColumn() == 0 && timerBuscar[9]->isActive());
    // The e-invoice window knows sales invoices only.
    cmdSend->setEnabled(l.perfil().envio_face && hay_formulario(QStringLiteral("Face")));
    // The logic answers by key which commands apply now. The corrective invoice needs a second yes
    // from it.
    for (QAction* a : toolFichero->actions()) {
        if (a->isSeparator())
            continue;
        bool activo = l.boton_habilitado(a->objectName());
        if (a->objectName() == u"rectificativa")
            activo = activo && l.rectificativa_disponible();
        a->setEnabled(activo);
    }
    for (int i = 0; i <= 10; ++i)
        if (QLabel* e = etiImportes.value(i))
            e->setText(l.texto_importe(i));
    etiEuro[8]->setText(l.texto_otra_moneda());
    // The document's own currency is on the total above, so the marker beside the second amount is
    // the opposite one: currency 1 shows picEuro, any other shows picPts.
    if (estado().MonedaDual) {
        const bool principal = l.moneda() == 1;
        picPts[8]->setVisible(!principal);
        picEuro[8]->setVisible(principal);
    }
    refresca_rejilla();
    refresca_listas();
    m_refrescando = false;
}

// Brings lines, cursor and tax bases up to date. Signals of the grid are blocked for the whole
// method, so that setting texts or the current cell does not run itemChanged or currentCellChanged
// and write back to the logic. One row is kept even for a document with no lines, so that there is
// always a cell to stand on.
void frmFacVentas::refresca_rejilla()
{
    const EditorDocumento& l = *m_logica;
    const QSignalBlocker bloqueo(gridArticulos);
    const int filas = std::max(1, l.num_lineas());
    if (gridArticulos->rowCount() != filas)
        gridArticulos->setRowCount(filas);
    for (int f = 0; f < l.num_lineas(); ++f) {
        const bool negrita = l.linea(f).negrita();
        for (int c = 0; c < kColumnasLineas; ++c) {
            // Items are made the first time a cell is needed and reused afterwards; texts and
            // fonts are touched only when they differ, which keeps a refresh after every keystroke
            // cheap.
            QTableWidgetItem* item = gridArticulos->item(f, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(kColumnasLineasFac[c].alineacion | Qt::AlignVCenter);
                gridArticulos->setItem(f, c, item);
            }
            const QString t = l.texto_celda(f, c);
            if (item->text() != t)
                item->setText(t);
            if (item->font().bold() != negrita) {
                QFont fuente = item->font();
                fuente.setBold(negrita);
                item->setFont(fuente);
            }
        }
    }
    // The cursor follows the logic only where the logic moved it; a row
    // past the end goes to the last one.
    const QPoint logica(l.columna_actual, l.fila_actual);
    int fila = gridArticulos->currentRow();
    int columna = gridArticulos->currentColumn();
    // m_celdaLogica holds the last position taken from the logic, as column and row. If the logic
    // still says the same, the user's cursor stays where it is; only a new position moves it.
    // Without the comparison each refresh could pull the cursor back to an older cell.
    if (logica != m_celdaLogica) {
        m_celdaLogica = logica;
        fila = l.fila_actual;
        columna = l.columna_actual;
    }
    // Deleting lines can leave the cursor past the end: row 5 with three rows left becomes row 2.
    // The column is held within the columns the kind shows.
    fila = std::clamp(fila, 0, filas - 1);
    columna = std::clamp(columna, 0, m_numColumnas - 1);
    if (gridArticulos->currentRow() != fila || gridArticulos->currentColumn() != columna)
        gridArticulos->setCurrentCell(fila, columna);

    // At least one row is shown, so the logic is asked for the texts of row 0 even when there are
    // no tax bases.
    const int bases = std::max<int>(1, int(l.totales().bases.size()));
    gridBases->setRowCount(bases);
    for (int f = 0; f < bases; ++f)
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem* item = gridBases->item(f, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                gridBases->setItem(f, c, item);
            }
            item->setText(l.texto_base(f, c));
        }
}

void frmFacVentas::refresca_listas()
{
    const EditorDocumento& l = *m_logica;
    // Rebuilds a list and puts the selection back. The row is recognised by the text of its first
    // column, because the items themselves are new. If that text is gone the first row is chosen,
    // and an empty list has no current row.
    const auto rellena = [](QTreeWidget* lista, int filas, int columnas, const auto& texto, const QSet<int>& derecha) {
        const QString actual = lista->currentItem() ? lista->currentItem()->text(0) : QString();
        lista->clear();
        QList<QTreeWidgetItem*> items;
        for (int i = 0; i < filas; ++i) {
            auto* item = new QTreeWidgetItem;
            for (int c = 0; c < columnas; ++c) {
                item->setText(c, texto(i, c));
                if (derecha.contains(c))
                    item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            }
            items << item;
        }
        lista->addTopLevelItems(items);
        QTreeWidgetItem* elegido = nullptr;
        for (QTreeWidgetItem* item : std::as_const(items))
            if (item->text(0) == actual)
                elegido = item;
        if (!elegido && !items.isEmpty())
            elegido = items.first();
        lista->setCurrentItem(elegido);
    };
    rellena(lvRecibos, int(l.recibos().size()), 11, [&l](int i, int c) { return l.texto_recibo(i, c); }, { 2 });
    rellena(lvTickets, int(l.tickets().size()), 3, [&l](int i, int c) { return l.texto_ticket(i, c); }, { 2 });
    // The designed widths were made for a smaller font: a column widens to
    // show its dates and amounts whole.
    const auto ensancha = [](QTreeWidget* lista, std::initializer_list<int> columnas) {
        for (int c : columnas)
            lista->setColumnWidth(c, std::max(lista->columnWidth(c), ancho_contenido(lista, c)));
    };
    ensancha(lvRecibos, { 0, 1, 2, 3 });
    ensancha(lvTickets, { 0, 1, 2 });

    // The list of documents can be long, so it is rebuilt only when the logic has raised its
    // version number. The selection below is brought up to date on every call, even without a
    // rebuild.
    if (m_versionLista != l.version_lista()) {
        m_versionLista = l.version_lista();
        lvLista->clear();
        QList<QTreeWidgetItem*> items;
        for (const FilaListaDocumentos& f : l.filas_lista())
            items << new QTreeWidgetItem(QStringList { f.texto_numero, f.fecha, f.cliente, f.domicilio });
        lvLista->addTopLevelItems(items);
        for (int c : { 0, 1 })
            lvLista->setColumnWidth(c, std::max(lvLista->columnWidth(c), ancho_contenido(lvLista, c)));
    }
    const int fila = l.fila_lista_seleccionada();
    // The row is found by its number text and not by its position, since a click on a header may
    // have put the list in another order than the logic's rows. An index out of range clears the
    // selection.
    if (fila >= 0 && fila < l.filas_lista().size()) {
        const auto hallados = lvLista->findItems(l.filas_lista()[fila].texto_numero, Qt::MatchFixedString, 0);
        if (!hallados.isEmpty()) {
            lvLista->setCurrentItem(hallados.first());
            lvLista->scrollToItem(hallados.first());
        }
    } else {
        lvLista->setCurrentItem(nullptr);
    }
}

// ---------------------------------------------------------------- commands

void frmFacVentas::toolFichero_ButtonClick(const QString& clave)
{
    // The single entry for commands: toolbar, shortcuts, Enter on the last field and Esc all come
    // through here, so the preparation below holds for all of them. A window whose load failed
    // accepts none.
    if (!m_logica || !m_formularioCargado)
        return;
    EditorDocumento& l = *m_logica;
    // A header figure box that has the focus is taken as it shows before
    // any command: a text of it that is no figure is refused in words and
    // the command waits.
    if (const int slot = slot_de(QApplication::focusWidget()); slot == 7 || slot == 20 || slot == 21 || slot == 22) {
        // Slots 7, 20, 21 and 22 are the commission, the discount, the expenses and the carriage.
        // The flag is cleared first, then bdCampo_LostFocus runs the same checks as leaving the
        // box would; it raises the flag when the value is sent back with a message. The call is
        // needed because triggering a command does not have to take the focus from the box.
        m_cifraRechazada = false;
        bdCampo_LostFocus(slot);
        if (m_cifraRechazada)
            return;
    }
    // A cell still being edited goes into its line first, so that a command such as save or print
    // works with what is on the screen.
    escribe_editor();
    try {
        if (clave == u"guardar")
            l.guarda_documento();
        else if (clave == u"cancelar")
            l.cancela_cambios();
        else if (clave == u"añadir") {
            l.nuevo_documento();
            // A new document starts on the first header tab.
            if (l.CreandoDocumento())
                tabFichero->setCurrentIndex(0);
        }
        else if (clave == u"eliminar")
            l.elimina_documento();
        else if (clave == u"primero")
            l.mueve_primer_registro();
        else if (clave == u"anterior")
            l.mueve_registro_anterior();
        else if (clave == u"siguiente")
            l.mueve_registro_siguiente();
        else if (clave == u"ultimo")
            l.mueve_ultimo_registro();
        else if (clave == u"actualizar")
            l.recarga_tabla();
        else if (clave == u"buscar")
            l.busca_registro();
        else if (clave == u"imprimir") {
            // Uses the first entry of the menu, which is the lowest format code. With no formats
            // defined the command does nothing.
            const QList<QAction*> formatos = menuImprimir->actions();
            if (!formatos.isEmpty())
                imprime(formatos.first()->text());
        } else if (clave == u"rectificativa")
            l.crea_factura_rectificativa();
        else if (clave == u"ayuda")
            muestra_ayuda(m_logica ? m_logica->perfil().nombre_ayuda : objectName());
        else if (clave == u"salir")
            cierra_ventana_de(this);
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
    }
}

void frmFacVentas::imprime(const QString& texto_formato)
{
    if (!m_logica)
        return;
    escribe_editor();
    // No value means that the logic has decided against printing, and then no print dialog is
    // opened.
    const std::optional<PeticionImpresion> p = m_logica->imprime_con_formato(texto_formato);
    if (!p)
        return;
    abre_impresion_documentos(p->tabla, p->codigo_formato, p->texto_formato, p->codigo_registro, false, windowTitle());
}

void frmFacVentas::muestra_lista()
{
    // The list is read from the database at its first use, not when the window loads, so that
    // opening a single document does not wait for it.
    EditorDocumento& l = *m_logica;
    if (!l.ListaCargada())
        l.carga_lista_documentos();
    refresca();
}

// Runs for every change of page, by mouse or by program. Back on the card the focus goes to the
// date and not to the number, since the number is disabled for a stored document.
void frmFacVentas::tabLista_Click(int pagina)
{
    if (!m_logica)
        return;
    if (pagina == 1) {
        // The hints of the lines stay with the card.
        for (int i : { 9, 10, 11, 12 })
            para_pista(i);
        borra_mensaje_estado();
        muestra_lista();
        services().processEvents();
        lvLista->setFocus();
    } else if (bdCampo[1]->isEnabled()) {
        bdCampo[1]->setFocus();
    }
}

// Sets the focus to the first useful field of the page that has come up. The tests run from the
// most particular profile to the general one: a supplier's order satisfies both the second and the
// third test as well, so moving the first block down would send it to fields of another layout. A
// disabled target leaves the focus alone.
void frmFacVentas::tabFichero_Click(int pagina)
{
    if (m_logica && m_logica->perfil().cabecera_proveedor && m_logica->perfil().pestaña_utiles) {
        // Orders and delivery notes: the number (else the date), the carrier,
        // the conversion list.
        QWidget* d = pagina == 0 ? (bdCampo[0]->isEnabled() ? bdCampo[0] : bdCampo[1])
            : pagina == 1        ? static_cast<QWidget*>(bdCampo[19])
            : pagina == 2        ? static_cast<QWidget*>(comConvertir)
                                 : nullptr;
        if (d && d->isEnabled())
            d->setFocus();
        return;
    }
    if (m_logica && m_logica->perfil().pestaña_utiles) {
        // The kinds with the tools tab: the number (else the date), the agent,
        // the expiry date of the third page, the tariff box.
        QWidget* d = pagina == 0 ? (bdCampo[0]->isEnabled() ? bdCampo[0] : bdCampo[1])
            : pagina == 1        ? bdCampo[6]
            : pagina == 2        ? bdCampo[9]
            : pagina == 3        ? texTarifa
                                 : nullptr;
        if (d && d->isEnabled())
            d->setFocus();
        return;
    }
    if (m_logica && m_logica->perfil().cabecera_proveedor) {
        // The supplier's commercial data, or the payments.
        QWidget* d = pagina == 0 ? (bdCampo[0]->isEnabled() ? bdCampo[0] : bdCampo[1])
                                 : static_cast<QWidget*>(lvRecibos);
        if (d && d->isEnabled())
            d->setFocus();
        return;
    }
    QWidget* destino = pagina == 0 ? static_cast<QWidget*>(bdCampo[11])
        : pagina == 1              ? static_cast<QWidget*>(bdCampo[6])
        : pagina == 4              ? static_cast<QWidget*>(lvRecibos)
                                   : nullptr;
    if (destino && destino->isEnabled())
        destino->setFocus();
}

// Used by the hint timers, which go on firing while another window is in front. Being visible is
// not enough: the focus must be inside this window.
bool frmFacVentas::tiene_el_foco() const
{
    const QWidget* foco = QApplication::focusWidget();
    return isVisible() && foco && isAncestorOf(foco);
}

// Starting a timer that is already running begins its 250 ms anew. A number without a timer is
// ignored, here and in para_pista.
void frmFacVentas::arranca_pista(int elemento)
{
    if (QTimer* t = timerBuscar.value(elemento))
        t->start();
}

void frmFacVentas::para_pista(int elemento)
{
    if (QTimer* t = timerBuscar.value(elemento))
        t->stop();
}

// ---------------------------------------------------------------- keys

bool frmFacVentas::Form_KeyDown(QObject* o, QKeyEvent* e)
{
    if (!m_logica || !m_formularioCargado)
        return false;
    EditorDocumento& l = *m_logica;
    // Reduces the modifiers to the four that matter, so that the keypad flag an arrow key may
    // carry does not spoil the exact comparisons below. Exact comparison also keeps
    // Ctrl+Shift+Left apart from Ctrl+Left.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    const bool ctrl_shift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    const int k = e->key();
    // Returns true whatever the command did, so that a shortcut is used up here and does not reach
    // the control: Ctrl+C, for one, cancels the edit and does not copy.
    const auto orden = [this](const char* clave) {
        toolFichero_ButtonClick(QString::fromUtf8(clave));
        return true;
    };
    if (k == Qt::Key_F1) {
        // Help does not use the key up: false lets it go on to the control that has the focus.
        muestra_ayuda(m_logica ? m_logica->perfil().nombre_ayuda : objectName());
        return false;
    }
    if (ctrl) {
        switch (k) {
        case Qt::Key_G:
            return orden("guardar");
        case Qt::Key_C:
            return orden("cancelar");
        case Qt::Key_D:
            return orden("añadir");
        case Qt::Key_M:
            return orden("eliminar");
        case Qt::Key_Left:
            return orden("anterior");
        case Qt::Key_Right:
            return orden("siguiente");
        case Qt::Key_Z:
            return orden("actualizar");
        case Qt::Key_B:
            return orden("buscar");
        case Qt::Key_S:
            return orden("salir");
        case Qt::Key_I:
            return orden("imprimir");
        case Qt::Key_N:
            if (btnArtNuevo->isEnabled()) {
                nuevo_articulo();
                return true;
            }
            return false;
        case Qt::Key_E:
            if (btnArtEliminar->isEnabled()) {
                eliminar_articulo(-1);
                return true;
            }
            return false;
        default:
            break;
        }
    }
    if (ctrl_shift && (k == Qt::Key_Left || k == Qt::Key_Right))
        return orden(k == Qt::Key_Left ? "primero" : "ultimo");
    // Only the plus of the numeric keypad opens a line; the one on the main keyboard stays free
    // for typing. The test reads the event's own modifiers because the reduced set above no longer
    // has the keypad flag.
    if ((k == Qt::Key_F5 || (k == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier))) && btnArtNuevo->isEnabled()) {
        nuevo_articulo();
        return true;
    }
    switch (k) {
    case Qt::Key_F4: {
        // On other widgets false is returned, which is what lets F4 go on to the grid or the cell
        // editor, where it opens the searches of the lines.
        const int slot = slot_de(o);
        if (slot == 4 || slot == 6 || slot == 8)
            busca_codigo_campo(slot, true);
        return slot == 4 || slot == 6 || slot == 8;
    }
    case Qt::Key_F6:
        if (lvRecibos->topLevelItemCount() > 0)
            abre_recibo_seleccionado();
        return false;
    case Qt::Key_F7:
        if (lvTickets->topLevelItemCount() > 0)
            abre_ticket();
        return false;
    case Qt::Key_F8:
        if (lvRecibos->topLevelItemCount() > 0)
            imprime_recibo_seleccionado();
        return false;
    case Qt::Key_F11:
        if (tabLista->currentIndex() != 0) {
            tabLista->setCurrentIndex(0);
            services().processEvents();
            if (l.HayDocumentos())
                bdCampo[1]->setFocus();
            else
                tabLista->setFocus();
        }
        return true;
    case Qt::Key_F12:
        // The grid's own F12 ends the entry of lines.
        if (o == gridArticulos || o == txtEdit)
            return false;
        if (tabLista->currentIndex() != 1) {
            muestra_lista();
            tabLista->setCurrentIndex(1);
            services().processEvents();
            lvLista->setFocus();
        }
        return true;
    default:
        break;
    }
    return false;
}

bool frmFacVentas::Form_KeyPress(QObject* o, QKeyEvent* e)
{
    if (!m_logica || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    EditorDocumento& l = *m_logica;
    const int k = e->key();
    const int slot = slot_de(o);
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Slot 22, the carriage, ends the entry of a document, so Enter there offers to save
        // instead of moving on. Without changes, or if the answer is no, the focus stays where it
        // is.
        if (slot == 22) {
            if (l.CreandoDocumento() || l.DocumentoModificado()) {
                if (msgBox(l.perfil().PreguntaGuardar, MsgIcon::Question, MsgButtons::YesNo, windowTitle())
                    == MsgResult::Yes)
                    toolFichero_ButtonClick(QStringLiteral("guardar"));
            }
            return true;
        }
        if (o == gridArticulos || o == txtEdit)
            return false;
        // A focused button takes Enter as its click (the new-line button
        // the end of a line hands the focus to opens the next line).
        if (qobject_cast<controls::BriskoButton*>(o) || qobject_cast<QAbstractButton*>(o))
            return false;
        // The remarks box takes its own line breaks only with Ctrl.
        tecla_intro_tabulador(13);
        return true;
    }
    if (k == Qt::Key_Escape) {
        // The cell editor drops its text itself.
        if (o == txtEdit)
            return false;
        // Outside the header fields (the lines, the lists), or on the first
        // fields with nothing to cancel, Esc leaves as "Salir" does: a
        // document with changes is asked about first.
        const bool cambios = l.CreandoDocumento() || l.DocumentoModificado();
        if (slot < 0 || ((slot == 0 || slot == 1) && !cambios)) {
            toolFichero_ButtonClick(QStringLiteral("salir"));
            return true;
        }
        // Reached only with changes pending. On the number, or on the date of a stored document,
        // Esc cancels them. On the date of a new document neither this test nor the one above
        // holds, and Esc goes to the general handling below as in the other fields.
        if (slot == 0 || (slot == 1 && !l.CreandoDocumento())) {
            toolFichero_ButtonClick(QStringLiteral("cancelar"));
            return true;
        }
        tecla_intro_tabulador(27);
        return true;
    }
    // The key filters of the header fields.
    if (const int codigo = caracter_tecleado(e->text()); slot >= 0 && slot != 5 && codigo != 0) {
        // The filter gives 0 to refuse the key, the same code to let it pass, or another code to
        // put in its place. In the last case the character is inserted by hand and the event used
        // up: a filter that answers 44 to a typed 46 leaves a comma where a point was typed.
        const int r = filtra_tecla_cabecera(slot, codigo, bdCampo[slot]->text(), l.moneda());
        if (r == 0)
            return true;
        if (r != codigo) {
            bdCampo[slot]->insert(QString(QChar(char16_t(r))));
            return true;
        }
    }
    return false;
}

// The viewport is checked as well because mouse events of a plain text box arrive at that inner
// widget. Only addresses are compared, so any object may be asked about; -1 means that it is no
// header field.
int frmFacVentas::slot_de(const QObject* o) const
{
    if (o == txtObservaciones || (txtObservaciones && o == txtObservaciones->viewport()))
        return 5;
    for (auto it = bdCampo.cbegin(); it != bdCampo.cend(); ++it)
        if (it.value() == o)
            return it.key();
    return -1;
}

// Until carga() has created the logic nothing is filtered. When a handler throws, the event counts
// as used up, so that the control does not also act on a key whose processing failed half way.
bool frmFacVentas::eventFilter(QObject* o, QEvent* e)
{
    if (!m_logica)
        return QWidget::eventFilter(o, e);
    // No error crosses into the event loop: it is shown here.
    try {
        if (filtra_evento(o, e))
            return true;
    } catch (const std::exception& error) {
        services().setBusy(false);
        muestra_error(error);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

bool frmFacVentas::filtra_evento(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        // A key sent to the form while a control has the focus is not the
        // control's key.
        if (o == this && focusWidget() && focusWidget() != this)
            break;
        // Once per press, where the key first meets the form; what it leaves
        // goes on to that control.
        return vista_previa_tecla(this, o, e, [&] {
            // The handlers run in this order and the first that returns true ends the chain: the
            // window's shortcuts, then the cell editor or the grid, and last the general treatment
            // of Enter, Esc and the header filters. Placed earlier, that last one would take Esc
            // and Enter away from the lines.
            auto* k = static_cast<QKeyEvent*>(e);
            return Form_KeyDown(o, k) || (o == txtEdit && txtEdit_KeyDown(k))
                || (o == gridArticulos && (gridArticulos_KeyDown(k) || gridArticulos_KeyPress(k)))
                || Form_KeyPress(o, k);
        });
    }
    case QEvent::FocusIn: {
        const int slot = slot_de(o);
        if (slot >= 0)
            bdCampo_GotFocus(slot);
        else if (o == gridArticulos)
            gridArticulos_GotFocus();
        else if (o == texTarifa) // texTarifa_GotFocus: the whole tariff selected
            QTimer::singleShot(0, texTarifa, [t = texTarifa] { t->selectAll(); });
        break;
    }
    case QEvent::FocusOut: {
        // A dialog coming up is no leaving of the field.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        // m_enTeclado covers what the reason does not tell: a modal window opened by this one, or
        // a focus move made by avanza_desde, which calls the leave checks itself.
        if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason || m_enTeclado)
            break;
        const int slot = slot_de(o);
        if (slot >= 0)
            bdCampo_LostFocus(slot);
        else if (o == txtEdit)
            txtEdit_LostFocus();
        break;
    }
    case QEvent::MouseMove:
        // Beside the toolbar's buttons (its separators), over the window,
        // its tabs, its fields and their captions the panel is emptied.
        if (o == this || o == toolFichero || o == tabLista || o == tabFichero || slot_de(o) >= 0
            || qobject_cast<QLabel*>(o))
            borra_mensaje_estado();
        break;
    case QEvent::Leave:
        if (o == toolFichero)
            borra_mensaje_estado();
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------- header fields

void frmFacVentas::bdCampo_GotFocus(int slot)
{
    // The hints and the search button of the lines belong to the grid.
    para_pista(9);
    para_pista(12);
    btnArtBuscar->setEnabled(false);
    // The logic is told which field is active, which btnTeclado_Click later asks for. The text on
    // entry is kept so that bdCampo_LostFocus can tell whether the field was left as it was.
    m_logica->entra_campo(slot);
    m_textoAlEntrar[slot] = texto_campo(slot);
    // Selecting everything waits for the event loop: when the focus comes from a mouse click, the
    // press is handled after the focus change and would undo a selection made now. By then the
    // focus may have moved on, hence the check.
    if (slot != 5)
        QTimer::singleShot(0, bdCampo[slot], [c = bdCampo[slot]] {
            if (c->hasFocus())
                c->selectAll();
        });
    if (slot == 4 || slot == 6 || slot == 8)
        arranca_pista(slot);
}

// Runs the rules of a header field when it is left: the offer to add a missing code, then
// sale_campo_cabecera, whose result is applied step by step to the logic, then the recalculation
// it asks for, and a refresh. Besides the focus event, avanza_desde and toolFichero_ButtonClick
// call it directly. It expects m_logica to exist.
void frmFacVentas::bdCampo_LostFocus(int slot)
{
    EditorDocumento& l = *m_logica;
    // Taken before any rule runs, because the rules below may themselves mark the document as
    // changed, and regla_codigo_sin_cambio needs the earlier state.
    const bool modificado_al_entrar = l.DocumentoModificado();
    if (slot == 4 || slot == 6 || slot == 8) {
        para_pista(slot);
        borra_mensaje_estado();
    }
    // The focus leaves a field because the editor was just cleared or locked
    // (a cancel, an empty file): nothing was typed, no rule runs.
    if (m_refrescando || !l.campo_habilitado(slot))
        return;
    // A box of a stored document left as it was entered, holding what the
    // document has stored: the document stays as it is (no refill from the
    // party, agent or payment method, no new receipt proposal, no question).
    const auto entrada = m_textoAlEntrar.constFind(slot);
    // All three must hold: the field was entered, its text has not changed since, and the logic
    // says that this is what is stored. For a new or changed value the rules run, even if the text
    // equals that on entry.
    if (entrada != m_textoAlEntrar.cend() && *entrada == texto_campo(slot) && l.campo_como_guardado(slot)) {
        para_pista(9);
        btnArtBuscar->setEnabled(false);
        return;
    }
    try {
        // A code with no record: the offer to add it (the quick-add form).
        if (slot == 4 || slot == 8) {
            const QString tabla = slot == 4 ? l.perfil().tabla_parte : QStringLiteral("Formas de Pago");
            const QString campo = slot == 4 ? QStringLiteral("Razon Social") : QStringLiteral("Nombre");
            // The check may bring up a window, and the focus lost to it must not start this method
            // again for the same field. The guard puts the flag back on leaving the block, also
            // when the check throws.
            m_enTeclado = true;
            const auto fin = qScopeGuard([this] { m_enTeclado = false; });
            valida_codigo_tabla(bdCampo[slot], etiNombre[slot], tabla, campo);
            // Inside the main window the quick add marks the main window:
            // the field to come back to is this window's.
            if (QWidget* marco = bdCampo[slot]->window(); marco != this) {
                const QVariant alta = lee_entrada(marco, EntradaVentana::CreandoAlta);
                // The mark is moved over, not copied: it goes to m_creandoAlta, which
                // Form_Activate uses at the next activation to return to the field, and it is
                // removed from the main window so that it is not found a second time.
                if (alta.isValid() && alta.toInt() != 0) {
                    m_creandoAlta = alta.toInt();
                    marco->setProperty(nombre_entrada(EntradaVentana::CreandoAlta), QVariant());
                }
            }
        }
        ContextoCabecera contexto;
        contexto.titulo_ventana = windowTitle();
        contexto.tabla_cabecera = l.textos().TablaCabecera;
        contexto.tabla_parte = l.perfil().tabla_parte;
        contexto.titulo_parte = l.perfil().titulo_parte;
        contexto.moneda = l.moneda();
        contexto.texto_al_entrar = m_textoAlEntrar.value(slot);
        const SalidaCampo salida = sale_campo_cabecera(slot, texto_campo(slot), contexto);
        // The number typed belongs to a stored document, which is now shown. The remaining steps
        // are skipped because they would apply the rules of the old document to the new one.
        if (salida.muestra_documento) {
            l.muestra_numero(texto_a_long(salida.texto));
            return;
        }
        if (salida.texto != texto_campo(slot))
            l.cambia_campo(slot, salida.texto);
        if (salida.nombre)
            l.pon_nombre(slot, *salida.nombre);
        {
            m_enTeclado = true;
            const auto fin = qScopeGuard([this] { m_enTeclado = false; });
            muestra_avisos(salida.avisos);
        }
        // One code can fill several other fields, as a party brings its data with it. Each goes
        // through the logic, and the refresh at the end brings them to the boxes.
        for (const auto& [otro, texto] : salida.campos)
            l.cambia_campo(otro, texto);
        if (salida.aplicar_comision) {
            // A text that the list does not have gives -1 and leaves the present choice.
            const int i = comAplicar->findText(*salida.aplicar_comision);
            if (i >= 0)
                l.cambia_aplicar_comision(i);
        }
        if (salida.tipo_portes)
            l.cambia_tipo_portes(*salida.tipo_portes == kPortesPagados ? 1 : 0);
        if (salida.nombre_representante)
            l.pon_nombre(6, *salida.nombre_representante);
        if (salida.nombre_forma_pago)
            l.pon_nombre(8, *salida.nombre_forma_pago);
        if (salida.cliente) {
            // Kept in the logic for the lines: procesa_articulo and procesa_cantidad pass these
            // three values on when they look for prices. Lines typed earlier are not priced again
            // here.
            l.TarifaCliente = salida.cliente->tarifa;
            l.TablaDescuentoCliente = salida.cliente->tabla_descuento;
            l.ImpuestosCliente = salida.cliente->impuestos;
        }
        switch (salida.recalculo) {
        case SalidaCampo::Totales:
            l.calcula_totales_documento();
            break;
        case SalidaCampo::Comision:
            l.actualiza_comision();
            break;
        case SalidaCampo::Vencimientos:
            // Due dates are worked out again only for a new or changed document, so that just
            // passing through the field of a stored one does not alter its receipts.
            if (l.CreandoDocumento() || l.DocumentoModificado())
                l.calcula_totales_documento();
            break;
        case SalidaCampo::Nada:
            break;
        }
        l.regla_codigo_sin_cambio(slot, modificado_al_entrar);
        refresca();
        // Read by toolFichero_ButtonClick, which drops its command when the field was sent back
        // with a message. The return of the focus is put off, because the change of focus that led
        // here has not finished yet.
        m_cifraRechazada = salida.vuelve_foco && !salida.avisos.isEmpty();
        if (salida.vuelve_foco)
            QTimer::singleShot(0, bdCampo[slot], [c = bdCampo[slot]] { c->setFocus(); });
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
    }
    para_pista(9);
    btnArtBuscar->setEnabled(false);
}

// F4 on a code field, and its search button.
void frmFacVentas::busca_codigo_campo(int slot, bool desde_tecla)
{
    // What the search window needs for one code field. It holds plain pointers, so the byte array
    // with the party's table below has to live as long as the struct is used.
    struct Busqueda {
        const char* tabla;
        const char* nombre;
        bool inmediata;
        const char* columna;
    };
    const QByteArray parte = m_logica->perfil().tabla_parte.toUtf8();
    // Any slot other than 4 or 6 is taken as the payment method; the two callers pass only 4, 6 or
    // 8.
    const Busqueda b = slot == 4 ? Busqueda { parte.constData(), "Razon Social", false, "Razon Social" }
        : slot == 6              ? Busqueda { "Representantes", "Nombre", true, "" }
                                 : Busqueda { "Formas de Pago", "Nombre", true, "" };
    QLineEdit* campo = bdCampo.value(slot);
    if (!campo || !campo->isEnabled())
        return;
    campo->setFocus();
    std::unique_ptr<QWidget> d(crea_formulario(QStringLiteral("frmBuscar")));
    pon_entrada(d.get(), EntradaVentana::tabla, QString::fromUtf8(b.tabla));
    pon_entrada(d.get(), EntradaVentana::Campo1, QStringLiteral("Codigo"));
    pon_entrada(d.get(), EntradaVentana::Campo2, QString::fromUtf8(b.nombre));
    // True for the agent and the payment method when F4 was pressed. For the party, and for every
    // search started with the button, it is false.
    pon_entrada(d.get(), EntradaVentana::Actualiza, desde_tecla && b.inmediata);
    pon_entrada(d.get(), EntradaVentana::CampoBusqueda, QString::fromUtf8(b.columna));
    pon_entrada(d.get(), EntradaVentana::SeleccionMultiple, false);
    pon_entrada(d.get(), EntradaVentana::SoloCompuestos, false);
    {
        m_enTeclado = true;
        const auto fin = qScopeGuard([this] { m_enTeclado = false; });
        muestra_modal(d.get());
    }
    if (!lee_salida(d.get(), SalidaVentana::Eleccion).toBool())
        return;
    const QString codigo = lee_salida(d.get(), SalidaVentana::Resultado1).toString();
    const QString nombre = lee_salida(d.get(), SalidaVentana::Resultado2).toString();
    // The answers have been copied out, so the search window is destroyed before the field is
    // filled and left; what follows may open messages of its own.
    d.reset();
    campo->setText(codigo);
    m_logica->pon_nombre(slot, nombre);
    avanza_desde(slot);
}

// What a Tab does after a value was put into a field by a search or the
// keyboard: the focus moves on and the field's leave checks run on the new
// value. Done here rather than through a posted key, which a window not yet
// active again would take without the field ever losing its focus.
void frmFacVentas::avanza_desde(int slot)
{
    // Slot 5 needs its own case here as well, for the on-screen keyboard can fill the remarks.
    QWidget* campo = slot == 5 ? static_cast<QWidget*>(txtObservaciones) : bdCampo.value(slot);
    if (!campo)
        return;
    campo->setFocus();
    {
        // The flag keeps the focus event from running the leave checks, and the call below runs
        // them. They thus run once, whether focusNextChild really moved the focus or found nowhere
        // to go.
        m_enTeclado = true;
        const auto fin = qScopeGuard([this] { m_enTeclado = false; });
        focusNextChild();
    }
    bdCampo_LostFocus(slot);
}

void frmFacVentas::btnBuscar_Click(int indice)
{
    if (!m_logica)
        return;
    // The button numbers follow two schemes: 4, 6 and 8 are the header slots they search for,
    // while 1, 9 and 10 stand for the ticket, the receipt and the printing of the receipt.
    switch (indice) {
    case 1:
        if (lvTickets->topLevelItemCount() > 0)
            abre_ticket();
        break;
    case 4:
    case 6:
    case 8:
        busca_codigo_campo(indice, false);
        break;
    case 9:
        if (lvRecibos->topLevelItemCount() > 0)
            abre_recibo_seleccionado();
        break;
    case 10:
        if (lvRecibos->topLevelItemCount() > 0)
            imprime_recibo_seleccionado();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- lines

// Which hint runs and whether the article search is offered, by the column
// of the current cell.
void frmFacVentas::estado_pistas_rejilla()
{
    const int columna = gridArticulos->currentColumn();
    for (int i : { 9, 10, 11, 12, 14 })
        para_pista(i);
    // All hints of the lines have just been stopped, so at most one runs after this. Zero means
    // that the column has none. On the quantity, for example, a sales document gets 12, the end of
    // entry, and a purchase gets 14, the boxes.
    const bool compra = m_logica && m_logica->perfil().teclas_compra;
    int pista = 0;
    if (m_logica && m_logica->perfil().cajas_cantidad) {
        // A purchase line: the boxes on the quantity, nothing on the price.
        pista = columna == 0 ? 9 : columna == 5 ? 14 : columna == 6 ? 0 : columna == 7 ? 11 : 12;
    } else if (columna == 0)
        pista = 9;
    else if (compra && (columna == 5 || columna == 6))
        pista = columna == 5 ? 14 : 0; // the boxes; the price has none
    else if (columna == 6)
        pista = 10;
    else if (columna == 7)
        pista = 11;
    else if (columna != 3 && columna != 4)
        pista = 12;
    if (pista)
        arranca_pista(pista);
    btnArtBuscar->setEnabled(columna == 0 && gridArticulos->isEnabled());
}

// The one way the program moves the cursor in the lines. Positions outside the grid are brought to
// the nearest cell: with three rows, row 7 becomes row 2.
void frmFacVentas::pon_celda_actual(int fila, int columna)
{
    if (!m_logica)
        return;
    fila = std::clamp(fila, 0, std::max(0, gridArticulos->rowCount() - 1));
    columna = std::clamp(columna, 0, m_numColumnas - 1);
    // Moving the cell writes an open editor into the cell it leaves.
    gridArticulos->setCurrentCell(fila, columna);
    // Grid, logic and m_celdaLogica are set to the same cell. If the last one were left behind,
    // the next refresh would take the difference for a move made by the logic.
    m_logica->fila_actual = fila;
    m_logica->columna_actual = columna;
    m_celdaLogica = QPoint(columna, fila);
}

// Opens the editor on the grid's current cell, whatever column is passed, so callers that want
// another cell move there first. On a line that may not be edited nothing opens, and for that
// reason the callers look at txtEdit before they go on to a search. They pass 32 when no character
// was typed.
void frmFacVentas::abre_editor(int columna, int tecla)
{
    Q_UNUSED(columna);
    // The cell is remembered because the editor's text is processed later, when it loses the
    // focus, and the grid may by then stand on another cell.
    m_filaEditor = gridArticulos->currentRow();
    m_columnaEditor = gridArticulos->currentColumn();
    if (m_filaEditor < 0 || m_filaEditor >= m_logica->num_lineas() || !m_logica->linea(m_filaEditor).editable())
        return;
    m_descartaEditor = false;
    m_celda->abre_desde_rejilla(tecla);
    // A typed character replaces the cell's text with the caret after it;
    // the shared editor selects its whole text when it takes the focus.
    if (tecla > 32)
        QTimer::singleShot(0, txtEdit, [e = txtEdit] {
            e->deselect();
            e->end(false);
        });
}

// The editor's text into the logic's cell, once.
bool frmFacVentas::escribe_editor()
{
    // An editor already hidden has nothing to write, so calling this before any command costs
    // nothing. The result is false only when a figure was refused.
    if (!m_logica || !txtEdit->isVisibleTo(txtEdit->parentWidget()))
        return true;
    const int fila = m_filaEditor;
    const int columna = m_columnaEditor;
    const QString texto = txtEdit->text();
    // Hidden before the value is written, with cell and text already copied. Hiding can take the
    // focus away and bring txtEdit_LostFocus here again; that second call finds the editor hidden
    // and leaves at once, so the value is written a single time.
    txtEdit->hide();
    if (fila < 0 || columna < 0 || fila >= m_logica->num_lineas())
        return true;
    // A figure cell's text that is no figure (a price of a currency without
    // decimals with a fraction) is refused in words; the cell keeps its value.
    const bool cifra = columna == ColCantidad || columna == ColPrecio || columna == ColDescuento;
    // Checked only when there is a text and it differs from the cell, so a value that was already
    // there is not questioned. The price is read by the rules of the document's currency, quantity
    // and discount as plain figures.
    if (cifra && !texto.trimmed().isEmpty() && m_logica->texto_celda(fila, columna) != texto) {
        const int moneda = m_logica->moneda() == 1 ? 1 : 2;
        const bool leida = columna == ColPrecio ? lee_importe_tecleado(texto, moneda).has_value()
                                                : lee_importe(texto).has_value();
        if (!leida) {
            const QString antes = m_logica->texto_celda(fila, columna);
            const QString rechazo = columna == ColPrecio ? texto_importe_rechazado(texto, moneda)
                                                         : texto_cifra_rechazada(texto, CifraRechazada::NoNumerica);
            msgBox(rechazo + QStringLiteral(" La celda sigue con «%1».").arg(antes), MsgIcon::Exclamation,
                MsgButtons::Ok, windowTitle());
            return false;
        }
    }
    // The boxes prompt's plain digits go back in the quantity format too.
    if (m_logica->texto_celda(fila, columna) != texto || columna == 0
        || (columna == ColCantidad && !m_logica->linea(fila).texto_cantidad.isEmpty()))
        m_logica->cambia_celda(fila, columna, texto);
    // True also when nothing had to be written; the article is passed on even if its text is the
    // same.
    return true;
}

bool frmFacVentas::gridArticulos_KeyPress(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int columna = gridArticulos->currentColumn();
    const bool intro = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Turns the key into the character code that the editor works with: 13 for Enter, 8 for
    // Backspace, the character itself from 32 upwards, and -1 for keys that type nothing.
    int codigo = intro ? 13 : e->key() == Qt::Key_Backspace ? 8 : -1;
    // The Delete key types nothing into a cell.
    const int tecleado = caracter_tecleado(e->text());
    if (codigo < 0 && tecleado >= 32)
        codigo = tecleado;
    if (codigo < 0)
        return false; // arrows and the like move the grid
    // Purchases: the second tax rate and the warehouse are typed like the first.
    if (m_logica && m_logica->perfil().teclas_compra
        && (columna == 10 || (columna == kColumnasLineas - 1 && m_logica->con_almacen()))) {
        // This test stands before the switch, so on column 10 of a purchase Enter opens the editor
        // instead of going to the new-line button. Codes up to 32 are commands rather than
        // characters and pass without the filter.
        abre_editor(columna, codigo > 32 ? filtra_tecla_decimal(codigo, true) : codigo);
        return true;
    }
    switch (columna) {
    case 0:
    case 1:
        abre_editor(columna, codigo);
        return true;
    case 5:
    case 6:
    case 7:
    case 9: {
        // The price is an amount of the document's currency.
        const int filtrado = codigo <= 32 ? codigo
            : columna == ColPrecio            ? filtra_tecla_importe(codigo, true, QString(), m_logica->moneda() == 1 ? 1 : 2)
                                              : filtra_tecla_decimal(codigo, true);
        if (columna == 6)
            arranca_pista(10);
        else if (columna == 7)
            arranca_pista(11);
        abre_editor(columna, filtrado);
        return true;
    }
    // Nothing can be typed here; Enter steps one column on, from 8 to 9 for instance. Any other
    // character is used up, so that it starts no search in the grid.
    case 2:
    case 8:
        if (intro)
            pon_celda_actual(gridArticulos->currentRow(), columna + 1);
        return true;
    case 10:
        // The surcharge rate is typed like the IVA rate; Enter goes on to a
        // new line.
        if (intro) {
            // The focus on the button makes a second Enter press it, since Form_KeyPress leaves
            // Enter to a focused button. Lines can thus be entered one after another with Enter
            // alone.
            btnArtNuevo->setFocus();
            return true;
        }
        abre_editor(columna, codigo > 32 ? filtra_tecla_decimal(codigo, true) : codigo);
        return true;
    // The size and colour, and the last column unless it is a warehouse of a purchase, take no
    // typing.
    default:
        return true;
    }
}

bool frmFacVentas::gridArticulos_KeyDown(QKeyEvent* e)
{
    const int k = e->key();
    if (k == Qt::Key_F4) {
        const int columna = gridArticulos->currentColumn();
        // On the price of such a kind F4 is used up without doing anything; on the quantity it
        // asks for boxes.
        if (m_logica && m_logica->perfil().cajas_cantidad && (columna == 5 || columna == 6)) {
            if (columna == 5)
                pide_cajas();
            return true;
        }
        // Orders and delivery notes: the size and colour picker on their cells.
        if (m_logica && m_logica->perfil().teclas_compra && (columna == 3 || columna == 4)) {
            elige_talla_color();
            return true;
        }
        if (columna == 0 || columna == 6 || columna == 7) {
            // The editor is opened first because both searches put their answer into it, and the
            // cell they use is the one abre_editor has remembered. Model 1 stands for the price
            // and 2 for the discount.
            abre_editor(columna, 32);
            if (txtEdit->isVisible()) {
                if (columna == 0)
                    busca_articulo();
                else
                    elige_tarifa_descuento(columna == 6 ? 1 : 2);
            }
        }
        return true;
    }
    if (k == Qt::Key_F12) {
        const int columna = gridArticulos->currentColumn();
        // F12 ends the entry of lines from these columns only. On the others the key does nothing,
        // but it is still used up, so it does not open the list of documents.
        if (columna == 1 || columna == 3 || columna == 4 || columna == 5 || columna == 8 || columna == 9
            || columna == 10)
            fin_lineas();
        return true;
    }
    return false;
}

// The keys of the cell editor that are not the shared editor's own (Enter,
// F4, F12, and the number filter of the numeric columns).
bool frmFacVentas::txtEdit_KeyDown(QKeyEvent* e)
{
    const int k = e->key();
    const int columna = m_columnaEditor;
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        confirma_editor();
        return true;
    case Qt::Key_Escape:
        // Only marks the text as dropped. The decision falls in txtEdit_LostFocus, which runs when
        // the editor gives up the focus.
        m_descartaEditor = true;
        return false; // the shared editor hides itself
    case Qt::Key_F4:
        // An Enter from earlier must not count for the search: with the flag still set, the return
        // of the focus to the grid would be taken as a confirmed value and move the cursor on.
        m_celdaConfirmada = false;
        if (columna == 0)
            busca_articulo();
        else if (columna == 7 || (columna == 6 && !m_logica->perfil().teclas_compra))
            elige_tarifa_descuento(columna == 6 ? 1 : 2);
        return true;
    case Qt::Key_F12:
        if (columna == 1 || columna == 3 || columna == 4 || columna == 5 || columna == 8 || columna == 9
            || columna == 10)
            fin_lineas();
        return true;
    default:
        break;
    }
    if ((columna == 5 || columna == 6 || columna == 7 || columna == 9 || columna == 10)
        && !(e->modifiers() & Qt::ControlModifier)) {
        // The Delete key types nothing: the editor deletes.
        const int codigo = caracter_tecleado(e->text());
        // The filter sees each character as it is typed: 0 swallows it, a different code is
        // inserted instead of it. For the price it also receives the text already in the editor,
        // so that it can judge the character in its context.
        if (codigo >= 32) {
            const int r = columna == ColPrecio
                ? filtra_tecla_importe(codigo, true, txtEdit->text(), m_logica->moneda() == 1 ? 1 : 2)
                : filtra_tecla_decimal(codigo, true);
            if (r == 0)
                return true;
            if (r != codigo) {
                txtEdit->insert(QString(QChar(char16_t(r))));
                return true;
            }
        }
    }
    return false;
}

// Enter in the editor: the value is confirmed and the grid takes the focus,
// which runs the column's processing and moves the cursor on.
void frmFacVentas::confirma_editor()
{
    // Set before the focus moves, because setFocus runs the rest at once: the editor's loss of
    // focus, where procesa_articulo asks for this flag, and then the grid's gain of focus, which
    // steps to the next column.
    m_celdaConfirmada = true;
    gridArticulos->setFocus();
    // Without a focus change (no active window) the processing runs here.
    if (txtEdit->isVisibleTo(txtEdit->parentWidget())) {
        // The same two handlers in the same order as the focus events would have run them. An
        // editor that is still open shows that those events did not come.
        txtEdit_LostFocus();
        gridArticulos_GotFocus();
    }
}

// The editor lost the focus: its text reaches the cell (unless Esc dropped
// it) and the column's processing runs.
void frmFacVentas::txtEdit_LostFocus()
{
    if (!m_logica)
        return;
    // Everything is copied before escribe_editor hides the editor, and the drop mark is reset at
    // once, so that it cannot affect the next cell.
    const int fila = m_filaEditor;
    const int columna = m_columnaEditor;
    const QString texto = txtEdit->text();
    const bool descarta = m_descartaEditor;
    m_descartaEditor = false;
    if (descarta)
        txtEdit->hide();
    else if (!escribe_editor())
        return; // refused in words: the cell keeps its value
    if (fila < 0 || fila >= m_logica->num_lineas())
        return;
    try {
        // An article loads its data, a quantity is checked for offers and stock, and a price,
        // discount or tax rate only needs the totals again. The other columns have no processing
        // of their own.
        if (columna == 0) {
            procesa_articulo(fila, texto);
        } else if (columna == 5) {
            procesa_cantidad(fila, texto);
        } else if (columna == 6 || columna == 7 || columna == 9 || columna == 10) {
            m_logica->calcula_totales_documento();
        }
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
    }
}

void frmFacVentas::gridArticulos_GotFocus()
{
    estado_pistas_rejilla();
    if (m_celdaConfirmada) {
        m_celdaConfirmada = false;
        const int columna = gridArticulos->currentColumn();
        // After the description the cursor jumps to the quantity, over the three columns in
        // between. The last column keeps the cursor. For a confirmed quantity, procesa_cantidad
        // has put the cursor on column 5 and the step from here brings it to the price.
        if (columna == 1)
            pon_celda_actual(gridArticulos->currentRow(), 5);
        else if (columna < m_numColumnas - 1)
            pon_celda_actual(gridArticulos->currentRow(), columna + 1);
        estado_pistas_rejilla();
    }
    // An editor that is still open when the grid takes the focus is written now, so that its text
    // is not left hanging over another cell.
    escribe_editor();
}

// Goes on to the discount of the totals block, slot 20, which follows the lines in the tab order
// too.
void frmFacVentas::fin_lineas()
{
    escribe_editor();
    if (bdCampo[20]->isEnabled())
        bdCampo[20]->setFocus();
}

void frmFacVentas::nuevo_articulo()
{
    if (!m_logica)
        return;
    escribe_editor();
    // The new line goes below the current one: from row 2 it becomes row 3. Without a current cell
    // the row is -1 and counts as 0.
    const int fila = std::max(0, gridArticulos->currentRow());
    m_logica->inserta_linea(fila + 1);
    // The focus set below would otherwise find an old confirmation and move the cursor from the
    // article to the next column.
    m_celdaConfirmada = false;
    pon_celda_actual(fila + 1, 0);
    gridArticulos->setFocus();
}

void frmFacVentas::eliminar_articulo(int fila)
{
    if (!m_logica)
        return;
    escribe_editor();
    // A negative row stands for the current one; the button and the shortcut both pass -1. The
    // open editor has been written before this, while the rows still have their old numbers.
    if (fila < 0)
        fila = std::max(0, gridArticulos->currentRow());
    m_logica->elimina_linea(fila);
    // The row of the deleted line, or the new last one.
    pon_celda_actual(std::min(fila, std::max(0, m_logica->num_lineas() - 1)), 0);
}

// ---------------------------------------------------------------- links

void frmFacVentas::abre_ticket()
{
    // Without a selected row the first ticket is opened; an empty list opens nothing.
    QTreeWidgetItem* item = lvTickets->currentItem();
    if (!item)
        item = lvTickets->topLevelItem(0);
    if (!item)
        return;
    abre_ficha_registro(QStringLiteral("frmTicket1024"), item->text(0), QStringLiteral("Tickets de Venta"));
}

void frmFacVentas::cmdSend_Click()
{
    if (!m_logica || !m_logica->perfil().envio_face || !hay_formulario(QStringLiteral("Face")))
        return;
    // Number 0 means that there is no invoice yet to send.
    const int32_t numero = m_logica->numero();
    if (numero == 0)
        return;
    QWidget* face = crea_formulario(QStringLiteral("Face"));
    // The window frees itself when it is closed, since nobody here keeps a pointer to it. Inside
    // the main window its frame gets the same attribute, or the empty frame would remain.
    face->setAttribute(Qt::WA_DeleteOnClose);
    pon_entrada(face, EntradaVentana::Factura, numero);
    // Beside the editor, in the main window's client area when it is there.
    auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (marco && marco->mdiArea()) {
        QMdiSubWindow* sub = marco->mdiArea()->addSubWindow(face);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        ajusta_subventana(sub);
        return;
    }
    face->show();
}

void frmFacVentas::btnTeclado_Click()
{
    if (!m_logica)
        return;
    // The field last entered, as told by bdCampo_GotFocus. The value 99 stands for none.
    const int slot = m_logica->CampoActivo();
    if (slot == 99)
        return;
    QWidget* campo = slot == 5 ? static_cast<QWidget*>(txtObservaciones) : bdCampo.value(slot);
    // A disabled field (the number of a stored document) is left alone.
    if (!campo || !campo->isEnabled())
        return;
    std::unique_ptr<QWidget> teclado(crea_formulario(QStringLiteral("frmTeclado")));
    pon_entrada(teclado.get(), EntradaVentana::modelo, 2);
    pon_entrada(teclado.get(), EntradaVentana::TextoInicial, texto_campo(slot));
    {
        m_enTeclado = true;
        const auto fin = qScopeGuard([this] { m_enTeclado = false; });
        muestra_modal(teclado.get());
    }
    if (!lee_salida(teclado.get(), SalidaVentana::Eleccion).toBool())
        return;
    const QString texto = lee_salida(teclado.get(), SalidaVentana::Resultado1).toString();
    teclado.reset();
    // Setting the text reaches the logic through textChanged, and avanza_desde then runs the leave
    // checks, just as if the text had been typed and Tab pressed.
    if (slot == 5)
        txtObservaciones->setPlainText(texto);
    else
        bdCampo[slot]->setText(texto);
    avanza_desde(slot);
}

// ---------------------------------------------------------------- wiring

void frmFacVentas::conecta()
{
    // Called once, from carga(): a second call would connect everything twice. The loops take the
    // buttons and boxes as they are now, so what the profile adds or removes has to be settled
    // before.
    for (QAction* a : toolFichero->actions()) {
        if (a->isSeparator())
            continue;
        const QString clave = a->objectName();
        connect(a, &QAction::triggered, this, [this, clave] { toolFichero_ButtonClick(clave); });
        connect(a, &QAction::hovered, this, [this, clave] {
            const QString pista = pista_boton(clave);
            if (pista.isEmpty())
                borra_mensaje_estado();
            else
                escribe_mensaje_estado(pista);
        });
    }
    // The focus gone to another window: the hint of this one goes with it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        if (antes && isAncestorOf(antes) && !(ahora && isAncestorOf(ahora)))
            borra_mensaje_estado();
    });
    connect(tabLista, &QTabWidget::currentChanged, this, [this](int p) { protegido([&] { tabLista_Click(p); }); });
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int p) { tabFichero_Click(p); });
    for (auto it = timerBuscar.cbegin(); it != timerBuscar.cend(); ++it) {
        const int elemento = it.key();
        connect(it.value(), &QTimer::timeout, this, [this, elemento] {
            // A hint speaks of the field or cell with the focus: an editor
            // left behind another window (or closed) writes none over it.
            if (!tiene_el_foco())
                return;
            // The party's field names its own kind of party.
            if (elemento == 4 && m_logica)
                escribe_mensaje_estado(
                    QStringLiteral("  F4 Buscar ") + m_logica->perfil().titulo_parte + QStringLiteral(" "));
            else
                escribe_mensaje_estado(pista_temporizador(elemento));
        });
    }
    // textChanged also fires for texts set by the program, which is wanted here: a code chosen in
    // a search or typed on the screen keyboard gets to the logic this way. The refresh is kept out
    // by m_refrescando and by blocking the signals.
    for (auto it = bdCampo.cbegin(); it != bdCampo.cend(); ++it) {
        const int slot = it.key();
        connect(it.value(), &QLineEdit::textChanged, this, [this, slot](const QString& t) {
            if (!m_refrescando && m_logica)
                m_logica->cambia_campo(slot, t);
        });
    }
    connect(txtObservaciones, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refrescando && m_logica)
            m_logica->cambia_campo(5, txtObservaciones->toPlainText());
    });
    // activated comes only from a choice of the user, not from setCurrentIndex, so the refresh
    // does not set it off. The check boxes below use clicked for the same reason.
    connect(comAplicar, &QComboBox::activated, this, [this](int i) {
        if (m_logica)
            m_logica->cambia_aplicar_comision(i);
    });
    connect(comPortes, &QComboBox::activated, this, [this](int i) {
        if (m_logica)
            m_logica->cambia_tipo_portes(i);
    });
    connect(btnConvertir, &QPushButton::clicked, this, [this] {
        if (m_logica)
            protegido([&] { m_logica->convierte(comConvertir->currentText()); });
    });
    connect(btnTarifa, &QPushButton::clicked, this, [this] {
        if (m_logica)
            protegido([&] { m_logica->aplica_tarifa(texTarifa->text()); });
    });
    connect(chkFacturado, &QCheckBox::clicked, this, [this](bool marcado) {
        if (m_logica)
            protegido([&] { m_logica->cambia_facturado(marcado); });
    });
    connect(chkCierreCaja, &QCheckBox::clicked, this, [this](bool marcado) {
        if (m_logica)
            m_logica->cambia_cierre_caja(marcado);
    });
    for (auto it = btnBuscar.cbegin(); it != btnBuscar.cend(); ++it) {
        const int indice = it.key();
        connect(
            it.value(), &QToolButton::clicked, this, [this, indice] { protegido([&] { btnBuscar_Click(indice); }); });
    }
    connect(btnArtNuevo, &controls::BriskoButton::Click, this, [this] { protegido([&] { nuevo_articulo(); }); });
    connect(
        btnArtEliminar, &controls::BriskoButton::Click, this, [this] { protegido([&] { eliminar_articulo(-1); }); });
    connect(btnArtBuscar, &controls::BriskoButton::Click, this, [this] {
        protegido([&] {
            // The article search over the current cell, as F4 on its article.
            pon_celda_actual(std::max(0, gridArticulos->currentRow()), 0);
            arranca_pista(9);
            abre_editor(0, 32);
            if (txtEdit->isVisible())
                busca_articulo();
        });
    });
    connect(btnTeclado, &controls::BriskoButton::Click, this, [this] { protegido([&] { btnTeclado_Click(); }); });
    connect(cmdSend, &controls::BriskoButton::Click, this, [this] { protegido([&] { cmdSend_Click(); }); });
    connect(lvTickets, &QTreeWidget::itemDoubleClicked, this, [this] { protegido([&] { abre_ticket(); }); });
    connect(
        lvRecibos, &QTreeWidget::itemDoubleClicked, this, [this] { protegido([&] { abre_recibo_seleccionado(); }); });
    connect(lvLista, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!m_logica || !item)
            return;
        protegido([&] {
            escribe_editor();
            const QVector<FilaListaDocumentos>& filas = m_logica->filas_lista();
            // The clicked row is looked up by its number, since the list on the screen may be
            // sorted differently from the rows of the logic. The open cell has been written
            // before, because the click may lead to another document.
            for (int i = 0; i < filas.size(); ++i)
                if (filas[i].texto_numero == item->text(0)) {
                    m_logica->lvLista_ItemClick(i);
                    return;
                }
        });
    });
    connect(
        lvLista->header(), &QHeaderView::sectionClicked, this, [this](int c) { ordena_lista_por_columna(lvLista, c); });
    lvLista->header()->setSectionsClickable(true);
    // txtEdit_Change: the first change typed marks the stored document as
    // changed at once (its description written back as it stands).
    connect(txtEdit, &QLineEdit::textEdited, this, [this] {
        if (!m_logica || m_logica->DocumentoModificado() || m_logica->CreandoDocumento())
            return;
        if (m_filaEditor >= 0 && m_filaEditor < m_logica->num_lineas() && m_logica->linea(m_filaEditor).editable())
            m_logica->cambia_celda(m_filaEditor, 1, m_logica->texto_celda(m_filaEditor, 1));
    });
    // A double click opens the shared editor over the current cell.
    connect(gridArticulos, &QTableWidget::cellDoubleClicked, this, [this](int fila, int columna) {
        // The editor is opened by EditorCelda in this case and not by abre_editor, so the cell has
        // to be remembered here for the processing when the editor is left.
        m_filaEditor = fila;
        m_columnaEditor = columna;
        m_descartaEditor = false;
    });
    // The cell editor's text written into a cell reaches the line.
    connect(gridArticulos, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_refrescando || !m_logica || !item)
            return;
        const int fila = item->row();
        // Equal texts are not passed on, which ends the round trip: a text that came from the
        // logic does not go back as a change. The row limit leaves out the blank row shown for a
        // document without lines.
        if (fila < m_logica->num_lineas() && m_logica->texto_celda(fila, item->column()) != item->text())
            protegido([&] { m_logica->cambia_celda(fila, item->column(), item->text()); });
    });
    connect(gridArticulos, &QTableWidget::currentCellChanged, this, [this](int fila, int columna) {
        if (m_refrescando || !m_logica)
            return;
        // The signal gives -1 when there is no current cell, which the logic must not receive as a
        // position. The hints change only while the grid has the focus, so a move by the program
        // does not start one under a header field.
        m_logica->fila_actual = std::max(0, fila);
        m_logica->columna_actual = std::max(0, columna);
        m_celdaLogica = QPoint(m_logica->columna_actual, m_logica->fila_actual);
        if (gridArticulos->hasFocus())
            estado_pistas_rejilla();
    });
}

// Fills a line from an article code. It looks the article up only for a code confirmed with Enter,
// or by busca_articulo when it loads several; leaving the cell in another way just blanks size and
// colour. The cursor ends on the quantity after a load and on the article otherwise.
void frmFacVentas::procesa_articulo(int fila, const QString& texto)
{
    EditorDocumento& l = *m_logica;
    QString codigo = texto;
    // The confirmation is used up here. gridArticulos_GotFocus, which runs next, therefore does
    // not move the cursor again from where this method has put it.
    const bool confirmada = m_celdaConfirmada;
    m_celdaConfirmada = false;
    if (!confirmada || codigo.isEmpty()) {
        // Nothing is looked up: the size and colour are blanked.
        l.cambia_celda(fila, 3, QString());
        l.cambia_celda(fila, 4, QString());
        pon_celda_actual(fila, 0);
        return;
    }
    codigo = resuelve_codigo_articulo(codigo);
    const ClienteLineas cliente { l.TarifaCliente, l.TablaDescuentoCliente, l.ImpuestosCliente };
    // A profile may bring its own way of loading an article; otherwise the common one is used,
    // with the customer's tariff, discounts and taxes and the date of the document.
    const ArticuloLinea a = l.perfil().carga_articulo
        ? l.perfil().carga_articulo(l, codigo)
        : carga_articulo_en_linea(codigo, cliente, l.valor_campo(1).toDate(), windowTitle(), l.perfil().origen_coste);
    LineaEditor linea = l.linea(fila);
    if (a.resultado == ArticuloLinea::NoExiste) {
        const double cantidad = linea.cantidad;
        // The mask has one bit per column, set when that cell shows its value. Bit 5, value 32, is
        // the quantity. The line is emptied except for the quantity; if that was not shown, bit 0
        // is set instead, so the mask does not stay at zero.
        const uint16_t celdas = linea.celdas & uint16_t(1u << 5);
        linea = LineaEditor {};
        linea.cantidad = cantidad;
        // Only the quantity keeps its text.
        linea.celdas = celdas ? celdas : uint16_t(1u << 0);
        l.pon_linea(fila, linea);
        if (a.aviso)
            muestra_aviso(*a.aviso);
        pon_celda_actual(fila, 0);
        return;
    }
    // Any other result than a loaded article leaves the line as it was and the cursor on the
    // article.
    if (a.resultado != ArticuloLinea::Cargado) {
        pon_celda_actual(fila, 0);
        return;
    }
    // linea is a copy; the document changes only when pon_linea takes it back. Size and colour are
    // cleared because they belonged to the article that was there before.
    linea.articulo = a.referencia;
    linea.descripcion = a.descripcion;
    linea.coste = a.coste;
    linea.talla.clear();
    linea.color.clear();
    linea.cantidad = a.cantidad;
    linea.precio = a.precio;
    linea.descuento = a.descuento;
    linea.iva = a.iva;
    linea.re = a.re;
    linea.re_tecleado = false;
    // The amounts have been loaded in the main currency, and the line has to say so: its currency
    // goes with the figures.
    linea.moneda = estado().MonedaPrincipal;
    // The cells the article fills show from now on.
    for (int c : { 0, 1, 2, 5, 6, 7, 9, 10, 11 })
        linea.celdas |= uint16_t(1u << c);
    // The loop has set bits 0, 1, 2, 5, 6, 7, 9, 10 and 11, together 3815, on top of those already
    // there. Size, colour and amount are not among them.
    l.pon_linea(fila, linea);
    if (a.aviso)
        muestra_aviso(*a.aviso);
    services().processEvents();
    pon_celda_actual(fila, 5);
    l.calcula_totales_documento();
}

// Runs when a quantity is left. The check may correct the quantity, bring an offer's price, or
// only warn; the line is written back just when one of the first two applies. The totals are
// worked out in every case.
void frmFacVentas::procesa_cantidad(int fila, const QString& texto)
{
    EditorDocumento& l = *m_logica;
    const ClienteLineas cliente { l.TarifaCliente, l.TablaDescuentoCliente, l.ImpuestosCliente };
    const CantidadLinea c = l.perfil().cantidad_articulo
        ? l.perfil().cantidad_articulo(l, l.linea(fila).articulo, texto_a_single(texto))
        : busca_stock(l.linea(fila).articulo, texto_a_single(texto), cliente, l.valor_campo(1).toDate());
    LineaEditor linea = l.linea(fila);
    bool cambia = false;
    if (c.cantidad_corregida) {
        linea.cantidad = c.cantidad;
        linea.celdas |= uint16_t(1u << 5);
        cambia = true;
    }
    if (c.precio) {
        // The offer's price is in the main currency; the line's cost is
        // already in the document's.
        LineaEditor precio;
        // The conversion is done on a scratch line that holds nothing but the price. Converting
        // the real line would also change its cost, which is in the document's currency already.
        precio.precio = *c.precio;
        precio.moneda = estado().MonedaPrincipal;
        l.a_moneda_documento(precio);
        linea.precio = precio.precio;
        linea.moneda = precio.moneda;
        // Bits 6 and 11, together 2112: the price, and the last column, which shows the price with
        // all its digits in the kinds that have it.
        linea.celdas |= uint16_t((1u << 6) | (1u << 11));
        cambia = true;
    }
    if (cambia)
        l.pon_linea(fila, linea);
    if (c.aviso)
        muestra_aviso(*c.aviso);
    // Stays on the quantity. If it was confirmed with Enter, gridArticulos_GotFocus moves on from
    // here to the price.
    pon_celda_actual(fila, 5);
    l.calcula_totales_documento();
}

// F4 on the quantity of a purchase line: the number of boxes, times the
// article's units per box, becomes the quantity typed into the cell editor
// (Enter confirms it like any quantity). An empty answer changes nothing.
void frmFacVentas::pide_cajas()
{
    EditorDocumento& l = *m_logica;
    const int fila = gridArticulos->currentRow();
    if (fila < 0 || fila >= l.num_lineas() || !l.linea(fila).editable())
        return;
    const QString articulo = l.linea(fila).articulo;
    // The units per box as the article has them: none for a code that names no article.
    QString unidades;
    int64_t por_caja = 0;
    if (!articulo.isEmpty()) {
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [Unidades Bulto] FROM [Articulos] WHERE [Referencia]=?"), db::Params { articulo });
        // A missing article or an empty value leaves 0 units per box, and the question then shows
        // no figure. A fraction is cut off: 12.7 counts as 12.
        if (!c->eof() && !c->value(0).isNull()) {
            por_caja = int64_t(std::trunc(c->number(0)));
            unidades = QString::number(por_caja);
        }
    }
    // Asks again until the answer is a number; cancelling or leaving it empty ends without a
    // change.
    for (;;) {
        const std::optional<QString> r
            = services().inputBox(QStringLiteral("Introduzca el número de cajas (1 caja = ") + unidades
                    + QStringLiteral(" unidades): "),
                windowTitle(), QStringLiteral("1"));
        if (!r || r->trimmed().isEmpty())
            return;
        if (!vb::isNumeric(*r)) {
            msgBox(QStringLiteral("Solo se permiten valores numéricos"), MsgIcon::Information, MsgButtons::Ok,
                windowTitle());
            continue;
        }
        auto entero = [](const QString& t) {
            try {
                return int64_t(texto_a_long(t));
            } catch (const std::exception&) {
                return int64_t(0);
            }
        };
        // With 12 units per box, 3 boxes give 36. An answer that cannot be turned into a whole
        // number counts as 0. The product is worked out in 64 bits and then held within the 32-bit
        // range, so a result of 3000000000 becomes 2147483647.
        const int64_t cantidad = std::clamp<int64_t>(por_caja * entero(*r), INT32_MIN, INT32_MAX);
        l.pon_cantidad_cajas(fila, cantidad);
        pon_celda_actual(fila, ColCantidad);
        // The quantity is not final yet: it stands in the editor, and Enter there runs the same
        // processing as for a typed one.
        abre_editor(ColCantidad, 32);
        return;
    }
}

// F4 on the article: the search, several articles at once.
void frmFacVentas::busca_articulo()
{
    EditorDocumento& l = *m_logica;
    // The row is taken before the search window opens, because the remembered cell can change
    // while it is up.
    const int fila = m_filaEditor;
    std::unique_ptr<QWidget> b(crea_formulario(QStringLiteral("frmBuscar")));
    pon_entrada(b.get(), EntradaVentana::tabla, QStringLiteral("Articulos"));
    pon_entrada(b.get(), EntradaVentana::Campo1, QStringLiteral("Referencia"));
    pon_entrada(b.get(), EntradaVentana::Campo2, QStringLiteral("Descripcion"));
    pon_entrada(b.get(), EntradaVentana::CampoBusqueda, QStringLiteral("Descripcion"));
    pon_entrada(b.get(), EntradaVentana::Actualiza, false);
    pon_entrada(b.get(), EntradaVentana::SeleccionMultiple, true);
    {
        m_enTeclado = true;
        const auto fin = qScopeGuard([this] { m_enTeclado = false; });
        muestra_modal(b.get());
    }
    if (!lee_salida(b.get(), SalidaVentana::Eleccion).toBool())
        return;
    const QString resultado = lee_salida(b.get(), SalidaVentana::Resultado1).toString();
    b.reset();
    QStringList codigos = estado().CodigosSeleccionados;
    // The selection travels through the shared state, so it is copied and put back to a single
    // empty entry at once; a later search would otherwise find these codes again.
    estado().CodigosSeleccionados = QStringList { QString() };
    if (codigos.size() <= 1) {
        // One article: into the editor, confirmed by the user with Enter.
        if (!txtEdit->isVisibleTo(txtEdit->parentWidget()))
            abre_editor(0, 32);
        txtEdit->setText(resultado);
        txtEdit->setFocus();
        return;
    }
    // Several: each loaded on a line of its own, below the current one.
    txtEdit->hide();
    // The first code uses the current line and each further one a new line below it: three codes
    // from row 4 fill rows 4, 5 and 6.
    int actual = fila;
    for (int i = 0; i < codigos.size(); ++i) {
        if (i > 0) {
            l.inserta_linea(actual + 1);
            ++actual;
        }
        l.cambia_celda(actual, 0, codigos[i]);
        pon_celda_actual(actual, 0);
        // procesa_articulo clears the flag each time and without it looks nothing up, so it has to
        // be set again for every code.
        m_celdaConfirmada = true;
        procesa_articulo(actual, codigos[i]);
        services().processEvents();
    }
    m_celdaConfirmada = false;
    l.calcula_totales_documento();
    gridArticulos->setFocus();
}

// F4 on the price (price levels) or the discount (the discount matrix).
void frmFacVentas::elige_tarifa_descuento(int modelo)
{
    EditorDocumento& l = *m_logica;
    const int fila = m_filaEditor;
    const int columna = m_columnaEditor;
    // Going to the article and back writes the editor into the cell.
    pon_celda_actual(fila, 0);
    // Read only after the move above, which has written the open editor into its cell. The article
    // is needed before the choice, since prices and discounts are offered for it.
    const QString articulo = l.linea(fila).articulo;
    pon_celda_actual(fila, columna);
    std::optional<std::pair<QString, QString>> elegido;
    {
        m_enTeclado = true;
        const auto fin = qScopeGuard([this] { m_enTeclado = false; });
        // The customer's code counts only for the discounts; for the price levels 0 is passed.
        elegido = pos::elige_tarifa(modelo, articulo, modelo == 2 ? texto_a_long(texto_campo(4)) : 0, this);
    }
    if (!elegido)
        return;
    // Moving between the cells has closed the editor, so it is opened again to receive the value.
    // Enter then confirms it like a typed one.
    abre_editor(columna, 32);
    txtEdit->setText(elegido->second);
    txtEdit->setFocus();
}

// F4 on the size or the colour of a purchase line: the article's sizes and
// colours; the chosen pair fills both cells.
void frmFacVentas::elige_talla_color()
{
    EditorDocumento& l = *m_logica;
    const int fila = gridArticulos->currentRow();
    if (fila < 0 || fila >= l.num_lineas() || !l.linea(fila).editable())
        return;
    std::optional<std::pair<QString, QString>> elegido;
    {
        m_enTeclado = true;
        const auto fin = qScopeGuard([this] { m_enTeclado = false; });
        // Model 3 is the choice of size and colour. It needs no customer, and the pair goes
        // straight into the two cells without the editor, because those columns cannot be typed
        // in.
        elegido = pos::elige_tarifa(3, l.linea(fila).articulo, 0, this);
    }
    if (!elegido)
        return;
    l.cambia_celda(fila, 3, elegido->first);
    l.cambia_celda(fila, 4, elegido->second);
}

void frmFacVentas::abre_recibo_seleccionado()
{
    if (!m_logica || !hay_formulario(QStringLiteral("frmRecibosPagos")))
        return;
    // Unlike the tickets, there is no fallback to the first row here. refresca_listas already
    // selects one whenever the list has rows.
    QTreeWidgetItem* item = lvRecibos->currentItem();
    if (!item)
        return;
    abre_recibo(m_logica->textos().TablaRecibos, item->text(0), windowTitle());
}

void frmFacVentas::imprime_recibo_seleccionado()
{
    if (!m_logica)
        return;
    QTreeWidgetItem* item = lvRecibos->currentItem();
    if (!item)
        return;
    EditorDocumento& l = *m_logica;
    ImpresionRecibo p;
    p.tabla_recibos = l.textos().TablaRecibos;
    p.nombre_singular = l.textos().NombreSingular;
    p.creando_documento = l.CreandoDocumento();
    p.numero = item->text(0);
    p.titulo = windowTitle();
    // The question is handed over as a function, so that the printing can ask it if needed. It
    // refers to the logic, which this window owns, and the structure holding it lives only for
    // this call.
    p.pregunta_guardar = [&l] { return l.pregunta_guardar_factura(); };
    imprime_vencimiento_seleccionado(p);
}

} // namespace vq::editores
