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
//
// A grid may also edit columns through lists (combo boxes) floated the same
// way: the list takes the cell's text when it opens, Enter, Esc, Up and Down
// leave it as they leave the text box, and a list left otherwise (a click on
// the grid) gives its text to the cell it was opened on. Several grids may
// share one text box and one set of lists: each editor answers only while it
// is the one that opened them.

#include <QMap>
#include <QObject>
#include <QSet>
#include <functional>

class QComboBox;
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
        QMap<int, QComboBox*> listas; // column -> its list editor
        // Whether the text box opens on a cell (null: every editable cell).
        std::function<bool(int fila, int columna)> abre_celda;
        // The text a cell takes from the text box (null: as typed).
        std::function<QString(int columna, const QString& texto)> valor_celda;
        // A key typed on the grid before it opens the text box, and a key
        // typed in the text box (null: every key); 0 drops the key.
        std::function<int(int columna, int tecla)> filtra_rejilla;
        std::function<int(int columna, int tecla, const QString& texto)> filtra_editor;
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

    // The same steps under the names the designer's grids use: the text box
    // opened on the current cell (nothing on a cell abre_celda refuses) and
    // its keys; a list opened on the current cell (a code from 0 to 32 shows
    // the entry equal to the cell's text, the first entry for an empty cell;
    // any other code leaves the list as it is and is not entered) and its
    // keys. The shift state is not used.
    void MSFlexGridEdit(int& key_ascii);
    void EditKeyCode(int& key_code, int shift);
    void MSFlexGridCombo(QComboBox* lista, int& key_ascii);
    void EditComboCode(QComboBox* lista, int& key_code, int shift);
    // The list shown by this editor and whether it is open (it got the focus
    // and was not left with Enter, Esc, Up or Down).
    QComboBox* lista_visible() const { return m_lista; }
    bool lista_abierta() const { return m_listaAbierta; }

private:
    bool eventFilter(QObject* o, QEvent* e) override;
    void da_foco_rejilla();
    void oculta();
    void escribe(int fila, int columna);
    bool es_mio(QObject* editor) const;
    void toma_editores();
    void oculta_lista();
    void mueve_fila(int paso);

    QTableWidget* m_rejilla;
    QLineEdit* m_editor;
    Ajustes m_ajustes;
    bool m_confirmar = false;
    bool m_dandoFoco = false;
    int m_fila = -1; // the cell being edited
    int m_columna = -1;
    QComboBox* m_lista = nullptr; // the list shown over a cell
    bool m_listaAbierta = false;
    int m_filaLista = -1; // the cell the open list serves
    int m_columnaLista = -1;
};

} // namespace vq
