#pragma once
// The company chooser: every company file of the program folder in a list and
// as buttons; choosing one opens it (with its password). With modelo 1 the
// same window retires a company file instead.

#include <QDialog>
#include <QList>

class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zumbel {
class PNGButton;
}

namespace vq {

class frmSeleccionEmpresa : public QDialog {
    Q_OBJECT
    // The input EntradaVentana::modelo (forms/entradas.h): the menu entry sets it
    // before the window shows.
    Q_PROPERTY(int modelo READ modelo WRITE setModelo)
public:
    explicit frmSeleccionEmpresa(QWidget* parent = nullptr);

    // 0 choose (default), 1 delete; set before the window is shown.
    void setModelo(int modelo);
    int modelo() const { return m_modelo; }
    void chequea_agenda_dia();

    QTreeWidget* lvEmpresas = nullptr;
    // s(2)..s(11) and l(2)..l(11): index k-2 here.
    QList<QToolButton*> s;
    QList<QLabel*> l;
    zumbel::PNGButton* btnCancelar = nullptr;

    // Acts on the selected list item as a double-click does.
    void lvEmpresas_DblClick();
    // A company button: selects item k-1, waits 500 ms, acts as the double-click.
    void s_Click(int k);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void elige(QTreeWidgetItem* item);
    void elimina(QTreeWidgetItem* item);

    int m_modelo = 0;
    bool m_cargada = false;
};

} // namespace vq
