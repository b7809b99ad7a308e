/*
 * Floats a text box or a combo box over a grid's current cell and carries its text back. Keys and
 * double clicks enter through abre_desde_rejilla, which picks the list or the box for the column;
 * opening claims the shared editors through a property on the widgets. The value is written when
 * the focus returns (foco_rejilla) or when the current cell changes (sale_celda). Enter only sets
 * m_confirmar and gives the grid the focus; foco_rejilla then makes the move. m_dandoFoco marks
 * focus changes made here, so the event filter does not run foco_rejilla for them too.
 */
#include "forms/editorcelda.h"

#include "core/utilidades.h"
#include "forms/formularios.h"
#include "forms/mensajeestado.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

namespace vq {

namespace {
    // The editor that opened a shared text box or list last.
    constexpr const char* kDuenyoEditor = "vq_editor_celda";

    // The key code the grid's editors work with: Enter 13, Esc 27, Up 38,
    // Down 40; 0 for any other key.
    int codigo_tecla_editor(int tecla)
    {
        switch (tecla) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Down:
            return 40;
        default:
            return 0;
        }
    }
} // namespace

EditorCelda::EditorCelda(QTableWidget* rejilla, QLineEdit* editor, Ajustes ajustes, QObject* parent)
    : QObject(parent)
    , m_rejilla(rejilla)
    , m_editor(editor)
    , m_ajustes(std::move(ajustes))
{
    m_editor->hide();
    // The grid's built-in editing is turned off, or a double click would open Qt's own cell editor
    // beside the floating one.
    m_rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rejilla->installEventFilter(this);
    m_editor->installEventFilter(this);
    // The signal gives the new cell first and the one left last. The cell left is passed on,
    // because the text still in the box belongs to it.
    connect(m_rejilla, &QTableWidget::currentCellChanged, this,
        [this](int, int, int fila, int columna) { sale_celda(fila, columna); });
    connect(m_rejilla, &QTableWidget::cellDoubleClicked, this, [this] { abre_desde_rejilla(32); });
    connect(m_editor, &QLineEdit::textChanged, this, [this] {
        if (m_ajustes.marca_cambio && es_mio(m_editor))
            m_ajustes.marca_cambio();
    });
    for (QComboBox* lista : std::as_const(m_ajustes.listas)) {
        if (!lista)
            continue;
        lista->hide();
        lista->installEventFilter(this);
        // activated comes only from a choice by the user, so setting the index in code does not
        // mark a change.
        connect(lista, &QComboBox::activated, this, [this, lista] {
            if (m_ajustes.marca_cambio && es_mio(lista))
                m_ajustes.marca_cambio();
        });
    }
}

// An editor without the property has not been claimed yet and counts as belonging to every
// instance; once claimed, only the claiming instance gets true.
bool EditorCelda::es_mio(QObject* editor) const
{
    const QVariant v = editor->property(kDuenyoEditor);
    return !v.isValid() || v.value<QObject*>() == this;
}

// Claims the box and all the lists together, even when only one is about to open, so another grid
// sharing them stops answering for the whole set.
void EditorCelda::toma_editores()
{
    const QVariant yo = QVariant::fromValue(static_cast<QObject*>(this));
    m_editor->setProperty(kDuenyoEditor, yo);
    for (QComboBox* lista : std::as_const(m_ajustes.listas))
        if (lista)
            lista->setProperty(kDuenyoEditor, yo);
}

void EditorCelda::edita_celda_rejilla(int key_ascii)
{
    const int fila = m_rejilla->currentRow();
    const int columna = m_rejilla->currentColumn();
    if (fila < 0 || columna < 0)
        return;
    // Claimed before the text is set: setText raises textChanged, and its handler calls
    // marca_cambio only for the owner. In the other order the change could be marked on the grid
    // that held the box before.
    toma_editores();
    m_fila = fila;
    m_columna = columna;
    // Codes up to 32 (Enter 13, Backspace 8, a double click or space 32) open on the text already
    // there, and a cell without an item opens empty. Code 65 replaces it with "A".
    if (key_ascii >= 0 && key_ascii <= 32) {
        const QTableWidgetItem* item = m_rejilla->item(fila, columna);
        m_editor->setText(item ? item->text() : QString());
        m_editor->setCursorPosition(int(m_editor->text().size()));
    } else {
        m_editor->setText(QString(QChar(char16_t(uint16_t(key_ascii)))));
        m_editor->setCursorPosition(1);
    }
    const QRect celda = m_rejilla->visualItemRect(m_rejilla->item(fila, columna));
    // The cell's rectangle is relative to the viewport, which starts below and beside the headers.
    // It is mapped to the grid and then to the box's parent, the coordinates setGeometry expects.
    QRect r(m_rejilla->viewport()->mapTo(m_rejilla, celda.topLeft()), celda.size());
    r.moveTopLeft(m_rejilla->mapTo(m_editor->parentWidget(), r.topLeft()));
    // At 15 twips to the pixel, an alto of 300 makes the box 20 pixels high.
    if (m_ajustes.alto > 0)
        r.setHeight(twipsToPixels(m_ajustes.alto));
    m_editor->setGeometry(r);
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus();
}

void EditorCelda::abre_desde_rejilla(int key_ascii)
{
    const int columna = m_rejilla->currentColumn();
    // A column with a list uses it even if it is also in editables; value gives null for a column
    // that has none.
    if (QComboBox* lista = m_ajustes.listas.value(columna)) {
        MSFlexGridCombo(lista, key_ascii);
        return;
    }
    if (!m_ajustes.editables.contains(columna))
        return;
    // Only typed characters are filtered, not the codes that load the cell's text. A result of 0
    // still opens the box, but with that text, since 0 falls in the 0 to 32 range.
    if (key_ascii > 32 && m_ajustes.filtra_rejilla)
        key_ascii = m_ajustes.filtra_rejilla(columna, key_ascii);
    MSFlexGridEdit(key_ascii);
}

void EditorCelda::MSFlexGridEdit(int& key_ascii)
{
    const int fila = m_rejilla->currentRow();
    const int columna = m_rejilla->currentColumn();
    if (fila < 0 || columna < 0)
        return;
    if (m_ajustes.abre_celda && !m_ajustes.abre_celda(fila, columna))
        return;
    const int limite = m_ajustes.editables.value(columna);
    // 32767 is the line edit's default limit and stands for "no limit". The limit is set before
    // the text is loaded, so a longer cell text is cut to it as well.
    m_editor->setMaxLength(limite > 0 ? limite : 32767);
    edita_celda_rejilla(key_ascii);
}

void EditorCelda::EditKeyCode(int& key_code, int) { procesa_tecla_editor_rejilla(key_code); }

void EditorCelda::MSFlexGridCombo(QComboBox* lista, int& key_ascii)
{
    const int fila = m_rejilla->currentRow();
    const int columna = m_rejilla->currentColumn();
    if (!lista || fila < 0 || columna < 0)
        return;
    toma_editores();
    if (key_ascii >= 0 && key_ascii <= 32) {
        const QTableWidgetItem* item = m_rejilla->item(fila, columna);
        const QString texto = item ? item->text() : QString();
        // Showing the cell's entry is not a change by the user, so the list's signals are held
        // back until this block ends.
        const QSignalBlocker bloqueo(lista);
        if (texto.isEmpty()) {
            if (lista->count() > 0)
                lista->setCurrentIndex(0);
        } else {
            // A text no entry holds leaves the list showing what it showed.
            const int i = lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0)
                lista->setCurrentIndex(i);
        }
    }
    // Asked through the model index rather than the item, because a cell never written has no item
    // but still has a rectangle.
    const QRect celda = m_rejilla->visualRect(m_rejilla->model()->index(fila, columna));
    QRect r(m_rejilla->viewport()->mapTo(m_rejilla, celda.topLeft()), celda.size());
    r.moveTopLeft(m_rejilla->mapTo(lista->parentWidget(), r.topLeft()));
    r.setHeight(lista->sizeHint().height());
    lista->setGeometry(r);
    // Set before the list is shown and focused: the event filter ignores a list that is not
    // m_lista.
    m_lista = lista;
    lista->show();
    lista->raise();
    lista->setFocus();
    // Open from the moment it has the focus, for the cell it was opened on.
    m_listaAbierta = true;
    m_filaLista = fila;
    m_columnaLista = columna;
}

// Enter, Up and Down clear m_listaAbierta first, which makes foco_rejilla treat the list as left
// by key and write to the current cell. Esc hides the list before the focus moves, so foco_rejilla
// finds no list and nothing is written.
void EditorCelda::EditComboCode(QComboBox* lista, int& key_code, int)
{
    if (!lista || !es_mio(lista))
        return;
    switch (key_code) {
    case 13:
        m_listaAbierta = false;
        m_confirmar = true;
        da_foco_rejilla();
        break;
    case 27:
        m_listaAbierta = false;
        oculta_lista();
        da_foco_rejilla();
        services().processEvents();
        break;
    case 38:
    case 40:
        m_listaAbierta = false;
        da_foco_rejilla();
        services().processEvents();
        // Moved only after da_foco_rejilla has written the value, because that write goes to
        // whichever cell is current.
        mueve_fila(key_code == 38 ? -1 : 1);
        break;
    default:
        break;
    }
}

void EditorCelda::oculta_lista()
{
    if (!m_lista)
        return;
    // A focused widget that is hidden passes its focus on. Handing it to the grid first, under
    // m_dandoFoco, decides where it goes without starting foco_rejilla again from inside itself.
    if (m_lista->hasFocus()) {
        m_dandoFoco = true;
        m_rejilla->setFocus();
        m_dandoFoco = false;
    }
    m_lista->hide();
    m_lista = nullptr;
    m_listaAbierta = false;
}

void EditorCelda::mueve_fila(int paso)
{
    // On the first row Up gives -1 and on the last row Down gives rowCount; both are ignored and
    // the current cell stays.
    const int fila = m_rejilla->currentRow() + paso;
    if (fila >= 0 && fila < m_rejilla->rowCount())
        m_rejilla->setCurrentCell(fila, m_rejilla->currentColumn());
}

// The guard silences the FocusIn that setFocus may raise, and foco_rejilla is then called
// directly. It therefore runs once, even when the grid already had the focus and no event would
// come.
void EditorCelda::da_foco_rejilla()
{
    m_dandoFoco = true;
    m_rejilla->setFocus();
    m_dandoFoco = false;
    foco_rejilla();
}

void EditorCelda::procesa_tecla_editor_rejilla(int key_code)
{
    switch (key_code) {
    case 13:
        m_confirmar = true;
        da_foco_rejilla();
        break;
    case 27:
        // Hidden before the focus returns: foco_rejilla writes a box that is still showing, so the
        // other order would save the text Esc is meant to drop.
        oculta();
        da_foco_rejilla();
        break;
    case 38:
        // Writes and hides the box while the row is still the edited one; the row changes
        // afterwards.
        da_foco_rejilla();
        services().processEvents();
        mueve_fila(-1);
        break;
    case 40:
        da_foco_rejilla();
        services().processEvents();
        mueve_fila(1);
        break;
    default:
        break;
    }
}

// Hiding the editor while it holds the focus would hand the focus on to the
// grid as a Tab does, moving its current cell: the grid takes it first.
void EditorCelda::oculta()
{
    if (m_editor->hasFocus()) {
        m_dandoFoco = true;
        m_rejilla->setFocus();
        m_dandoFoco = false;
    }
    m_editor->hide();
}

void EditorCelda::escribe(int fila, int columna)
{
    // Other columns are skipped without a word, because their text is for the host to write. The
    // row is -1 when the grid had no current cell before the change.
    if (fila < 0 || columna < 0 || !m_ajustes.directas.contains(columna))
        return;
    QTableWidgetItem* item = m_rejilla->item(fila, columna);
    if (!item) {
        item = new QTableWidgetItem;
        m_rejilla->setItem(fila, columna, item);
    }
    item->setText(m_ajustes.valor_celda ? m_ajustes.valor_celda(columna, m_editor->text()) : m_editor->text());
}

// Runs on every change of current cell, also with no editor open; then it only clears the status
// message.
void EditorCelda::sale_celda(int fila, int columna)
{
    borra_mensaje_estado();
    // isVisibleTo the parent asks whether the box itself was hidden, and stays true when a window
    // further up is not on screen.
    if (!m_editor->isVisibleTo(m_editor->parentWidget()) || !es_mio(m_editor))
        return;
    escribe(fila, columna);
    oculta();
}

// Settles what is open in a fixed order: a list left without a key, a list left by Enter, Up or
// Down, then the text box. The list cases return early, so the box is reached only when no list is
// showing. Every way out clears m_confirmar, so one Enter moves once and does not carry over to a
// later focus change.
void EditorCelda::foco_rejilla()
{
    if (m_lista && !es_mio(m_lista)) {
        m_lista = nullptr; // another grid's editor took the lists
        m_listaAbierta = false;
    }
    if (m_lista) {
        const auto pon = [this](int fila, int columna) {
            // The row is checked again because the grid may have lost rows while the list was
            // open. Unlike escribe, this writes the column whether or not it is in directas.
            if (fila < 0 || columna < 0 || fila >= m_rejilla->rowCount())
                return;
            QTableWidgetItem* item = m_rejilla->item(fila, columna);
            if (!item) {
                item = new QTableWidgetItem;
                m_rejilla->setItem(fila, columna, item);
            }
            item->setText(m_lista->currentText());
        };
        if (m_listaAbierta) {
            // Left without a key (a click on the grid): the value goes to
            // the cell the list was opened on, and the grid's cell stays.
            pon(m_filaLista, m_columnaLista);
            oculta_lista();
            m_confirmar = false;
            return;
        }
        if (m_lista->isVisibleTo(m_lista->parentWidget())) {
            pon(m_rejilla->currentRow(), m_rejilla->currentColumn());
            oculta_lista();
            if (m_confirmar) {
                const int columna = m_rejilla->currentColumn();
                if (columna < m_rejilla->columnCount() - 1)
                    m_rejilla->setCurrentCell(m_rejilla->currentRow(), columna + 1);
                else if (m_ajustes.boton_nueva_linea)
                    m_ajustes.boton_nueva_linea->setFocus();
            }
            m_confirmar = false;
            return;
        }
        // The list was hidden elsewhere, so it is forgotten and the text box gets its turn.
        m_lista = nullptr;
    }
    if (!es_mio(m_editor)) {
        m_confirmar = false;
        return;
    }
    const auto mueve = [this] {
        const int columna = m_rejilla->currentColumn();
        if (columna < m_rejilla->columnCount() - 1)
            m_rejilla->setCurrentCell(m_rejilla->currentRow(), columna + 1);
        else if (m_ajustes.boton_nueva_linea)
            m_ajustes.boton_nueva_linea->setFocus();
    };
    // The move itself normally saves the text. With 5 columns, Enter on column 2 makes 3 current,
    // and currentCellChanged runs sale_celda for column 2, which writes and hides the box. On
    // column 4 no cell changes: the button takes the focus, the box is still showing, and the
    // block below writes it.
    if (m_confirmar)
        mueve();
    if (m_editor->isVisibleTo(m_editor->parentWidget())) {
        escribe(m_rejilla->currentRow(), m_rejilla->currentColumn());
        if (m_confirmar)
            mueve();
        oculta();
    }
    m_confirmar = false;
}

bool EditorCelda::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_rejilla) {
        if (e->type() == QEvent::FocusIn && !m_dandoFoco)
            foco_rejilla();
        else if (e->type() == QEvent::MouseMove)
            borra_mensaje_estado();
        else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            int codigo = -1;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                codigo = 13;
            else if (k->key() == Qt::Key_Backspace)
                codigo = 8;
            // The Delete key types nothing into a cell.
            else if (const int c = caracter_tecleado(k->text()); c != 0 && !(k->modifiers() & Qt::ControlModifier))
                codigo = c;
            // -1 means no usable key. Tab (9) and Esc (27) are left to the grid. Any other code is
            // consumed even on a column that does not open, so typed letters do not start the
            // grid's own keyboard search.
            if (codigo >= 8 && codigo != 27 && codigo != 9) {
                abre_desde_rejilla(codigo);
                return true;
            }
        }
    } else if (o == m_editor) {
        // Every instance sharing the box has its filter on it; those that did not open it let the
        // event pass.
        if (!es_mio(m_editor))
            return false;
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const int codigo = codigo_tecla_editor(k->key());
            if (codigo == 0) {
                // The Delete key types nothing: the editor deletes.
                const int tecla = caracter_tecleado(k->text());
                if (!m_ajustes.filtra_editor || tecla < 32 || (k->modifiers() & Qt::ControlModifier))
                    return false;
                // An unchanged key goes on to the box, which types it itself. A changed one is
                // inserted here and the original is consumed: if the filter turns a comma (44)
                // into 46, the box receives "." only. 0 inserts nothing.
                const int filtrada = m_ajustes.filtra_editor(m_columna, tecla, m_editor->text());
                if (filtrada == tecla)
                    return false;
                if (filtrada != 0)
                    m_editor->insert(QString(QChar(char16_t(uint16_t(filtrada)))));
                return true;
            }
            procesa_tecla_editor_rejilla(codigo);
            services().processEvents();
            return true; // Enter does not reach the box (no bell)
        }
        if (e->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_editor, [this] { m_editor->selectAll(); });
    } else if (auto* lista = qobject_cast<QComboBox*>(o); lista && lista == m_lista && es_mio(lista)) {
        // The focus came back to a list that is showing but was marked as left: it counts as open
        // again, now for the cell that is current.
        if (e->type() == QEvent::FocusIn && lista->isVisible() && !m_listaAbierta) {
            m_listaAbierta = true;
            m_filaLista = m_rejilla->currentRow();
            m_columnaLista = m_rejilla->currentColumn();
        } else if (e->type() == QEvent::KeyPress) {
            int codigo = codigo_tecla_editor(static_cast<QKeyEvent*>(e)->key());
            if (codigo == 0)
                return false;
            EditComboCode(lista, codigo, 0);
            services().processEvents();
            return true; // Up and Down leave the list's entry as it is
        }
    }
    return QObject::eventFilter(o, e);
}

} // namespace vq
