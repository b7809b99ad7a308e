#pragma once
// The print-format designer's section grid and its floating editors. One grid
// widget serves the header, detail and footer sections: 13 columns with
// their captions, widths and alignments, the insert and delete row commands,
// and cells edited through one text box (txtEdit) and five lists (comCampo,
// comAlineacion, comFuente, comSiNo, comColor) shared by the three grids. The
// grid shows a section of the designer's logic (formatoregistro.h) and writes
// every edit back into it.

#include "printing/formatoregistro.h"

#include <QObject>
#include <QTableWidget>
#include <functional>
#include <map>
#include <memory>

class QComboBox;
class QLineEdit;

namespace vq {
class EditorCelda;
}

namespace vq::impresion {

class RejillaFormato : public QTableWidget {
    Q_OBJECT
public:
    // cabecera: the header grid (narrower bold and italic columns).
    RejillaFormato(SeccionFormato& seccion, bool cabecera, QWidget* parent = nullptr);

    SeccionFormato& seccion() const { return m_seccion; }
    bool es_cabecera() const { return m_cabecera; }

    // Columns, widths, alignments and captions; the rows are left alone.
    void inicio_rejilla();
    // Draws the section again when it changed since the grid last drew it.
    void muestra();
    // The new-row and delete-row commands: the grid's current cell moves as
    // the section's row procedures say, and the grid takes the focus.
    void inserta_fila();
    void elimina_fila();

    // Column widths in twips, by grid.
    static int ancho_columna(int columna, bool cabecera);

signals:
    // A row was inserted or deleted, or a cell took a new text.
    void cambiada();

private:
    void celda_cambiada(QTableWidgetItem* item);
    void pon_actual(int fila, int columna);

    SeccionFormato& m_seccion;
    bool m_cabecera;
    int64_t m_version = -1;
    bool m_dibujando = false;
};

// The shared editors of a designer form, made on the form (outside the
// section tabs), hidden while not in use.
class EditoresFormato : public QObject {
    Q_OBJECT
public:
    // marca_cambio: the begin-edit step of the designer, run when a list entry
    // is chosen or the text box changes.
    EditoresFormato(QWidget* formulario, std::function<void()> marca_cambio);
    ~EditoresFormato() override;

    QLineEdit* txtEdit = nullptr;
    QComboBox* comCampo = nullptr;
    QComboBox* comAlineacion = nullptr;
    QComboBox* comFuente = nullptr;
    QComboBox* comSiNo = nullptr;
    QComboBox* comColor = nullptr;

    // Edits the cells of a grid with the shared editors.
    void añade_rejilla(RejillaFormato* rejilla);
    EditorCelda* editor(RejillaFormato* rejilla) const;
    // The field list of the section being edited.
    void pon_campos(const QStringList& campos);
    // The list that edits a column (none for the text columns).
    QComboBox* lista_columna(int columna) const;

private:
    std::function<void()> m_marcaCambio;
    std::map<RejillaFormato*, std::unique_ptr<EditorCelda>> m_editores;
};

} // namespace vq::impresion
