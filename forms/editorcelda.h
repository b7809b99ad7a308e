#pragma once
// The floating cell editor of the line grids: a one-line box floated over the
// grid's current cell, whose text reaches the cell when the user confirms or
// leaves the cell. Enter confirms and moves one column right (from the last
// column the focus goes to the grid's new-line button), Esc drops the text,
// Up and Down write and move one row. Only the direct-commit columns are
// written by the editor itself; the host writes its other editable columns.
//
// The grid's rows are all data rows (its header is the title row). The host
// gives the editable columns with the most characters typed in each (0: no
// limit), the direct-commit columns, the new-line button and the begin-edit
// step of its record, and calls the handlers below from its events; the
// helper installs itself on the grid and the editor to call them.

#include <QMap>
#include <QObject>
#include <QSet>
#include <functional>

class QLineEdit;
class QTableWidget;
class QWidget;

namespace vq {

class EditorCelda : public QObject {
    Q_OBJECT
public:
    struct Ajustes {
        QMap<int, int> editables; // column -> MaxLength
        QSet<int> directas; // direct-commit columns
        QWidget* boton_nueva_linea = nullptr;
        int alto = 0; // editor height in twips; 0: the cell's height
        std::function<void()> marca_cambio; // the begin-edit step of the host
    };
    EditorCelda(QTableWidget* rejilla, QLineEdit* editor, Ajustes ajustes, QObject* parent = nullptr);

    // A column the editor opens on.
    bool editable(int columna) const { return m_ajustes.editables.contains(columna); }
    // The commit flag: set by Enter, acted on by the grid's focus return.
    bool confirmando() const { return m_confirmar; }
    void pon_confirmando(bool v) { m_confirmar = v; }

    // Opens the editor over the current cell: a code from 0 to 32 takes the
    // cell's text (caret at its end), any other the typed character.
    void edita_celda_rejilla(int key_ascii);
    // Double click (32) or a key typed on the grid: opens on editable columns.
    void abre_desde_rejilla(int key_ascii);
    // A key pressed in the editor (Enter, Esc, Up, Down).
    void procesa_tecla_editor_rejilla(int key_code);
    // The grid leaves the cell (fila, columna) for another.
    void sale_celda(int fila, int columna);
    // The grid got the focus back.
    void foco_rejilla();

private:
    bool eventFilter(QObject* o, QEvent* e) override;
    void da_foco_rejilla();
    void oculta();
    void escribe(int fila, int columna);

    QTableWidget* m_rejilla;
    QLineEdit* m_editor;
    Ajustes m_ajustes;
    bool m_confirmar = false;
    bool m_dandoFoco = false;
    int m_fila = -1; // the cell being edited
    int m_columna = -1;
};

} // namespace vq
