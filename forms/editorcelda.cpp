#include "forms/editorcelda.h"

#include "forms/formularios.h"
#include "forms/mensajeestado.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

namespace vq {

EditorCelda::EditorCelda(QTableWidget* rejilla, QLineEdit* editor, Ajustes ajustes, QObject* parent)
    : QObject(parent)
    , m_rejilla(rejilla)
    , m_editor(editor)
    , m_ajustes(std::move(ajustes))
{
    m_editor->hide();
    m_rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rejilla->installEventFilter(this);
    m_editor->installEventFilter(this);
    connect(m_rejilla, &QTableWidget::currentCellChanged, this,
        [this](int, int, int fila, int columna) { sale_celda(fila, columna); });
    connect(m_rejilla, &QTableWidget::cellDoubleClicked, this, [this] { abre_desde_rejilla(32); });
    connect(m_editor, &QLineEdit::textChanged, this, [this] {
        if (m_ajustes.marca_cambio)
            m_ajustes.marca_cambio();
    });
}

void EditorCelda::edita_celda_rejilla(int key_ascii)
{
    const int fila = m_rejilla->currentRow();
    const int columna = m_rejilla->currentColumn();
    if (fila < 0 || columna < 0)
        return;
    m_fila = fila;
    m_columna = columna;
    if (key_ascii >= 0 && key_ascii <= 32) {
        const QTableWidgetItem* item = m_rejilla->item(fila, columna);
        m_editor->setText(item ? item->text() : QString());
        m_editor->setCursorPosition(int(m_editor->text().size()));
    } else {
        m_editor->setText(QString(QChar(char16_t(uint16_t(key_ascii)))));
        m_editor->setCursorPosition(1);
    }
    const QRect celda = m_rejilla->visualItemRect(m_rejilla->item(fila, columna));
    QRect r(m_rejilla->viewport()->mapTo(m_rejilla, celda.topLeft()), celda.size());
    r.moveTopLeft(m_rejilla->mapTo(m_editor->parentWidget(), r.topLeft()));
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
    if (!m_ajustes.editables.contains(columna))
        return;
    const int limite = m_ajustes.editables.value(columna);
    m_editor->setMaxLength(limite > 0 ? limite : 32767);
    edita_celda_rejilla(key_ascii);
}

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
        oculta();
        da_foco_rejilla();
        break;
    case 38:
        da_foco_rejilla();
        services().processEvents();
        if (m_rejilla->currentRow() > 0)
            m_rejilla->setCurrentCell(m_rejilla->currentRow() - 1, m_rejilla->currentColumn());
        break;
    case 40:
        da_foco_rejilla();
        services().processEvents();
        if (m_rejilla->currentRow() < m_rejilla->rowCount() - 1)
            m_rejilla->setCurrentCell(m_rejilla->currentRow() + 1, m_rejilla->currentColumn());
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
    if (fila < 0 || columna < 0 || !m_ajustes.directas.contains(columna))
        return;
    QTableWidgetItem* item = m_rejilla->item(fila, columna);
    if (!item) {
        item = new QTableWidgetItem;
        m_rejilla->setItem(fila, columna, item);
    }
    item->setText(m_editor->text());
}

void EditorCelda::sale_celda(int fila, int columna)
{
    borra_mensaje_estado();
    if (!m_editor->isVisibleTo(m_editor->parentWidget()))
        return;
    escribe(fila, columna);
    oculta();
}

void EditorCelda::foco_rejilla()
{
    const auto mueve = [this] {
        const int columna = m_rejilla->currentColumn();
        if (columna < m_rejilla->columnCount() - 1)
            m_rejilla->setCurrentCell(m_rejilla->currentRow(), columna + 1);
        else if (m_ajustes.boton_nueva_linea)
            m_ajustes.boton_nueva_linea->setFocus();
    };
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
            else if (!k->text().isEmpty() && !(k->modifiers() & Qt::ControlModifier))
                codigo = k->text().at(0).unicode();
            if (codigo >= 8 && codigo != 27 && codigo != 9) {
                abre_desde_rejilla(codigo);
                return true;
            }
        }
    } else if (o == m_editor) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            int codigo = 0;
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                codigo = 13;
                break;
            case Qt::Key_Escape:
                codigo = 27;
                break;
            case Qt::Key_Up:
                codigo = 38;
                break;
            case Qt::Key_Down:
                codigo = 40;
                break;
            default:
                return false;
            }
            procesa_tecla_editor_rejilla(codigo);
            services().processEvents();
            return true; // Enter does not reach the box (no bell)
        }
        if (e->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_editor, [this] { m_editor->selectAll(); });
    }
    return QObject::eventFilter(o, e);
}

} // namespace vq
