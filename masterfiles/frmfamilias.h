#pragma once
// frmFamilias: the window of the families file, on the record-form window,
// with the touch-button design and its preview, the kitchen printer list,
// the copy buttons, the family's articles and the statistics and monthly
// totals tabs.

#include "masterfiles/fichamaestra.h"
#include "masterfiles/frmfichacifrasmaestra.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace vq::maestros {

class LogicaFamilias;

class frmFamilias : public frmFichaCifrasMaestra {
    Q_OBJECT
public:
    explicit frmFamilias(QWidget* parent = nullptr);

    LogicaFamilias& familias() const;

    QCheckBox* chkCombinados = nullptr;
    QCheckBox* chkSumarImportes = nullptr;
    QCheckBox* chkNoMostrar = nullptr;
    QCheckBox* chkDescripcionCentrada = nullptr;
    QCheckBox* chkNegrita = nullptr;
    QCheckBox* chkCursiva = nullptr;
    QCheckBox* chkSubrayado = nullptr;
    QLabel* etiColorFondo = nullptr;
    QLabel* etiColorTexto = nullptr;
    QComboBox* comFuente = nullptr;
    QComboBox* lstImpresora = nullptr;
    QLabel* ImagenFamilia = nullptr;
    QPushButton* cmdAsignarImpresora = nullptr;
    QPushButton* cmdCopiarDiseno = nullptr;
    QTreeWidget* lvArticulos = nullptr;

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void tabFichero_Click(int pestaña) override;

private:
    void abre_seleccionado();
    void imprime_articulos(bool solo_seleccionadas);
};

} // namespace vq::maestros
