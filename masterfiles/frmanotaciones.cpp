/*
 * Shows the notes of one record in a two-column grid and passes the user's actions to
 * LogicaAnotaciones, which holds the lines and answers for saving, cancelling and closing. Edits
 * go from the grid to the logic, and its cambiado signal comes back to refresca, which brings the
 * window up to date from the logic's state. m_refrescando keeps the two directions apart, so that
 * a redraw is not taken for typing. The load runs once, at the first show, so the file and code
 * belong in place before then.
 */
#include "masterfiles/frmanotaciones.h"

#include "core/errores.h"
#include "core/estado.h"
#include "forms/editorcelda.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "forms/ventanas.h"
#include "platform/twips.h"
#include "platform/windowservices.h"
#include "masterfiles/anotaciones.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

namespace vq::maestros {

frmAnotaciones::frmAnotaciones(QWidget* parent)
    : QWidget(parent)
    , m_logica(new LogicaAnotaciones(this))
{
    setObjectName(QStringLiteral("frmAnotaciones"));
    auto* g = new QGridLayout(this);
    toolFichero = new QToolBar(this);
    toolFichero->setObjectName(QStringLiteral("toolFichero"));
    // Each clave becomes the object name of its action: accion() finds the button by it, and
    // refresca passes it to the logic to learn whether the button is enabled.
    const struct {
        const char* clave;
        const char* texto;
    } botones[] = { { "guardar", "Guardar (Ctrl+G)" }, { "cancelar", "Cancelar (Ctrl+C)" }, { "imprimir", "Imprimir" },
        { "ayuda", "Ayuda (F1)" }, { "salir", "Salir (Ctrl+S)" } };
    for (const auto& b : botones) {
        QAction* a = toolFichero->addAction(QString::fromUtf8(b.texto));
        a->setObjectName(QString::fromUtf8(b.clave));
        a->setToolTip(QString::fromUtf8(b.texto));
    }
    // These lookups go by object name, so they must follow the loop that sets the names.
    connect(accion(QStringLiteral("guardar")), &QAction::triggered, this, [this] { m_logica->guarda(); });
    connect(accion(QStringLiteral("cancelar")), &QAction::triggered, this, [this] { m_logica->cancela(); });
    connect(accion(QStringLiteral("imprimir")), &QAction::triggered, this, [this] { imprime(); });
    connect(accion(QStringLiteral("salir")), &QAction::triggered, this, [this] { close(); });
    g->addWidget(toolFichero, 0, 0, 1, 4);
    Label2 = new QLabel(this);
    etiNombre0 = new QLabel(this);
    Label3 = new QLabel(this);
    etiNombre1 = new QLabel(this);
    g->addWidget(Label2, 1, 0);
    g->addWidget(etiNombre0, 1, 1);
    g->addWidget(Label3, 2, 0);
    g->addWidget(etiNombre1, 2, 1);
    gridArticulos = new QTableWidget(1, 2, this);
    gridArticulos->setObjectName(QStringLiteral("gridArticulos"));
    gridArticulos->setHorizontalHeaderLabels({ QStringLiteral("Fecha"), QStringLiteral("Descripción") });
    // At 15 units to the pixel, 1500 gives 100 pixels and 4000 gives 266, the integer division
    // dropping the rest.
    gridArticulos->setColumnWidth(0, 1500 / 15);
    gridArticulos->setColumnWidth(1, 4000 / 15);
    g->addWidget(gridArticulos, 3, 0, 1, 4);
    // cellChanged also fires when refresca writes a cell; without the flag, the logic would get
    // its own text back as an edit.
    connect(gridArticulos, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (!m_refrescando)
            m_logica->cambia_celda(r, c, gridArticulos->item(r, c)->text());
    });
    // Keeps the logic's current line on the grid's row, which linea and refresca read back to
    // place the cursor. Qt gives -1 when the grid has no current cell.
    connect(gridArticulos, &QTableWidget::currentCellChanged, this,
        [this](int r, int) { m_logica->rejilla.actual = r; });
    auto* btnArtNuevo = new QPushButton(QStringLiteral("+"), this);
    btnArtNuevo->setObjectName(QStringLiteral("btnArtNuevo"));
    auto* btnArtEliminar = new QPushButton(QStringLiteral("-"), this);
    btnArtEliminar->setObjectName(QStringLiteral("btnArtEliminar"));
    connect(btnArtNuevo, &QPushButton::clicked, this, [this] { linea(true); });
    connect(btnArtEliminar, &QPushButton::clicked, this, [this] { linea(false); });
    g->addWidget(btnArtNuevo, 4, 0);
    g->addWidget(btnArtEliminar, 4, 1);
    auto* btnTeclado = new QPushButton(QStringLiteral("Teclado"), this);
    btnTeclado->setObjectName(QStringLiteral("btnTeclado"));
    btnTeclado->setFocusPolicy(Qt::NoFocus); // the editor keeps its text and place
    connect(btnTeclado, &QPushButton::clicked, this, [this] { teclado(); });
    g->addWidget(btnTeclado, 4, 3);

    // The cells are typed into through the floating editor: both columns
    // are written by it, at the stored widths; a single click opens it too.
    txtEdit = new QLineEdit(gridArticulos);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    EditorCelda::Ajustes a;
    a.editables = { { 0, kAnchoFechaNota }, { 1, kAnchoDescripcionNota } };
    a.directas = { 0, 1 };
    a.boton_nueva_linea = btnArtNuevo;
    // Guarded like cellChanged, so that a redraw does not mark the notes as changed.
    a.marca_cambio = [this] {
        if (!m_refrescando)
            m_logica->marca_cambio();
    };
    m_editor = new EditorCelda(gridArticulos, txtEdit, a, this);
    connect(gridArticulos, &QTableWidget::cellClicked, this, [this] { m_editor->abre_desde_rejilla(32); });
    connect(m_logica, &LogicaAnotaciones::cambiado, this, [this] { refresca(); });
}

frmAnotaciones::~frmAnotaciones() = default;

QString frmAnotaciones::fichero() const { return m_logica->fichero; }
// Only stores the name: nothing is loaded or redrawn from here.
void frmAnotaciones::setFichero(const QString& v) { m_logica->fichero = v; }
QString frmAnotaciones::codigo() const { return m_logica->Codigo; }
void frmAnotaciones::setCodigo(const QString& v) { m_logica->Codigo = v; }

// Gives null for a name that no action has, and the callers use the result untested, so they must
// keep to the names in the constructor's table.
QAction* frmAnotaciones::accion(const QString& clave) const { return toolFichero->findChild<QAction*>(clave); }

void frmAnotaciones::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends a show event each time the window appears again after being hidden; placing and
    // loading belong to the first one.
    if (m_cargada)
        return;
    // Set before carga(), so that a show event arriving during the load does not start a second
    // one.
    m_cargada = true;
    coloca();
    if (!m_logica->carga())
        rehusa_apertura(this);
}

// Centred in the main window, then moved to its lower right corner, clear
// of the status bar.
void frmAnotaciones::coloca()
{
    auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal);
    // Without a main window there is nothing to align to, and a widget embedded in another one is
    // placed by its parent.
    if (!principal || !isWindow())
        return;
    centra_formulario(this, true);
    const auto* panel = principal->findChild<QStatusBar*>(QStringLiteral("PanelMensaje"));
    const int margen = twipsToPixels(200);
    // The frame height includes the title bar and borders. With a main window 700 high, a frame of
    // 300, a status bar of 20 and a margin of 13, the top lands at 367; a missing status bar
    // counts 0.
    const int arriba = principal->height() - (frameGeometry().height() + (panel ? panel->height() : 0) + margen);
    const int izquierda = principal->width() - (frameGeometry().width() + margen);
    // Both offsets are relative to the main window, while a top-level window moves in screen
    // coordinates.
    move(principal->mapToGlobal(QPoint(izquierda, arriba)));
}

// The on-screen keyboard edits the editor's text (the editor opened over the
// current cell when it was not): what it returns is held to the column's
// stored width like typed text, and reaches the cell as the editor's text
// does when the grid takes the focus back.
void frmAnotaciones::teclado()
{
    const int fila = gridArticulos->currentRow();
    const int columna = gridArticulos->currentColumn();
    if (fila < 0 || columna < 0)
        return;
    try {
        // isVisibleTo asks about the editor itself, whatever the state of the windows above the
        // grid. An editor already open is not opened again, so the text being typed goes on to the
        // keyboard.
        if (!txtEdit->isVisibleTo(gridArticulos))
            m_editor->abre_desde_rejilla(32);
        // The unique_ptr deletes the keyboard window on every way out, including an exception, so
        // its results must be read inside this block.
        std::unique_ptr<QWidget> t(crea_formulario(QStringLiteral("frmTeclado")));
        if (!t)
            return;
        pon_entrada(t.get(), EntradaVentana::modelo, 2);
        t->setProperty("TextoInicial", txtEdit->text());
        muestra_modal(t.get());
        // Without a choice the editor keeps the text it had.
        if (!lee_salida(t.get(), SalidaVentana::Eleccion).toBool())
            return;
        txtEdit->setText(lee_salida(t.get(), SalidaVentana::Resultado1).toString());
        gridArticulos->setFocus();
        m_editor->foco_rejilla();
    } catch (const std::exception& e) {
        // With CapturaErrores set, the error ends here without a message.
        if (!estado().CapturaErrores)
            muestra_error(e);
    }
}

// A new line or the current one deleted: column 0 becomes current.
void frmAnotaciones::linea(bool inserta)
{
    if (inserta)
        m_logica->inserta_linea();
    else
        m_logica->elimina_linea();
    // The row is read after the logic has acted, since adding or deleting a line can change which
    // one is current.
    gridArticulos->setCurrentCell(m_logica->rejilla.actual, 0);
}

void frmAnotaciones::refresca()
{
    // Every way out of this method must reset the flag; left set, later typing would no longer
    // reach the logic.
    m_refrescando = true;
    const LogicaAnotaciones& l = *m_logica;
    setWindowTitle(l.titulo());
    Label2->setText(l.etiqueta_clave());
    Label3->setText(l.etiqueta_nombre());
    etiNombre0->setText(l.valor_clave());
    etiNombre1->setText(l.valor_nombre());
    // The cells are updated in place, so an edit going on keeps its cell.
    const auto& lineas = l.rejilla.lineas;
    // Rows added here have no items yet, which is why the loop tests for null and creates them.
    gridArticulos->setRowCount(int(lineas.size()));
    for (int r = 0; r < int(lineas.size()); ++r) {
        const QString textos[2] = { lineas[size_t(r)].fecha, lineas[size_t(r)].descripcion };
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = gridArticulos->item(r, c);
            if (!item)
                gridArticulos->setItem(r, c, new QTableWidgetItem(textos[c]));
            else if (item->text() != textos[c])
                item->setText(textos[c]);
        }
    }
    // The cursor moves only when the row differs, so a redraw does not disturb it. With no current
    // column, -1 is raised to 0.
    if (gridArticulos->currentRow() != l.rejilla.actual)
        gridArticulos->setCurrentCell(l.rejilla.actual, std::max(0, gridArticulos->currentColumn()));
    for (QAction* a : toolFichero->actions())
        a->setEnabled(l.boton_habilitado(a->objectName()));
    // Has to follow the loop above, which would otherwise enable the button again from the logic's
    // answer.
    if (!hay_impresion_rejilla_simple())
        accion(QStringLiteral("imprimir"))->setEnabled(false);
    m_refrescando = false;
}

void frmAnotaciones::imprime()
{
    // The headings are taken from the labels, so they print as refresca last set them.
    imprime_rejilla(*gridArticulos, QStringLiteral("Anotaciones de ") + m_logica->fichero,
        Label2->text() + u' ' + etiNombre0->text(), Label3->text() + u' ' + etiNombre1->text(), {}, {}, true, true);
}

void frmAnotaciones::keyPressEvent(QKeyEvent* e)
{
    // An exact comparison: Ctrl together with Shift or Alt does not trigger these shortcuts.
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    // Plus adds a line only from the numeric keypad; the one on the main keys stays an ordinary
    // character.
    if (ctrl && e->key() == Qt::Key_G)
        m_logica->guarda();
    else if (ctrl && e->key() == Qt::Key_C)
        m_logica->cancela();
    else if ((ctrl && e->key() == Qt::Key_N) || e->key() == Qt::Key_F5
        || (e->key() == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier)))
        linea(true);
    else if ((ctrl && e->key() == Qt::Key_E) || e->key() == Qt::Key_F11)
        linea(false);
    else if (ctrl && e->key() == Qt::Key_S)
        close();
    else {
        // Other keys go to the base class, which ignores them so that the parent can receive them;
        // returning here avoids the accept below.
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void frmAnotaciones::closeEvent(QCloseEvent* e)
{
    // Salir, Ctrl+S and the title bar all arrive here. When the logic refuses, ignoring the event
    // keeps the window open with its notes.
    if (!m_logica->puede_cerrar(windowTitle())) {
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace vq::maestros
