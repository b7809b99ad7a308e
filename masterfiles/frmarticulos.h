#pragma once
// frmArticulos: the window of the articles file, on the record-form window.
// The record card spreads over nine tabs inside the strip that switches
// between the card ("Ficha (F11)") and the list of articles ("Lista (F12)").

#include "masterfiles/frmfichacifrasmaestra.h"

#include <array>

class QGridLayout;

namespace vq {
class EditorCelda;
}

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace vq::maestros {

class LogicaArticulos;

class frmArticulos : public frmFichaCifrasMaestra {
    Q_OBJECT
public:
    explicit frmArticulos(QWidget* parent = nullptr);

    LogicaArticulos& articulos() const;

    QTabWidget* tabLista = nullptr; // "Ficha (F11)" holds tabFichero, "Lista (F12)" the list
    std::array<QComboBox*, 6> listas {}; // comFamilia ... comOferta
    QComboBox* comFuente = nullptr;
    QComboBox* lstImpresora = nullptr;
    QComboBox* comPVP = nullptr;
    QComboBox* comFamiliaLista = nullptr;
    std::array<QComboBox*, 2> cmbAlergenos {};
    QTreeWidget* lvArticulos = nullptr; // the list of the list tab
    QLabel* ImagenArticulo = nullptr;
    QLabel* etiColorFondo = nullptr;
    QLabel* etiColorTexto = nullptr;
    QPlainTextEdit* txtDescripcion = nullptr;
    QPlainTextEdit* txtDescripcionCorta = nullptr;
    std::array<QLabel*, 2> totalesComposicion {}; // sale and cost of a composed article
    QCheckBox* marca(const QString& columna) const; // chkNegrita ... chk_gluten by column
    // The grids of tabs 3 to 5: extra families, components, notes.
    QTableWidget* gridFamilias = nullptr;
    QTableWidget* gridArticulos = nullptr;
    QTableWidget* gridAnotaciones = nullptr;
    std::array<QLabel*, 2> totalesRejilla {}; // "Cantidades:" and "TOTAL:" of the components

    // The preview of the touch button, as the ticket screen draws it.
    void pinta_vista_previa();

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void tabFichero_Click(int pestaña) override;

private:
    void muestra_lista();
    void refresca_rejillas();
    void celda_editada(QTableWidget* rejilla, int fila, int columna);
    void linea_rejilla(bool inserta);
    void busca_codigo_rejilla(int cual);
    // The on-screen keyboard's answer for a grid's current cell.
    void escribe_celda_teclado(int cual, const QString& texto);
    // The focus leaving a search button goes on to the next tab's new-line
    // button (0 families, 1 components).
    void sale_boton_busca(int cual);
    // The floating cell editors of the three grids and their buttons.
    void prepara_editores_rejillas(const std::array<QGridLayout*, 9>& paginas);
    std::array<EditorCelda*, 3> m_editores {};
    std::array<QLineEdit*, 3> m_cajasEditores {}; // txtFamilias, txtArticulos, txtEdit
    bool m_rellenandoRejillas = false;
    bool m_buscandoEnRejilla = false; // a grid's search window is open
    QList<QCheckBox*> m_marcas;
    int m_versionFilas = -1;
    bool m_listaMostrada = false;
};

} // namespace vq::maestros
