#pragma once
// frmDividirTicket, "Dividir Ticket": shares the lines of a parked table
// ticket among two to six parts. The grids only show the split held by
// DivisionTicket (pos/division/divisionticket.h); "Terminar" writes and charges it.
// The opener sets CodigoBusqueda to the ticket number and shows it modal.

#include "pos/division/divisionticket.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vq::pos {

class frmDividirTicket : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString CodigoBusqueda MEMBER CodigoBusqueda)
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
public:
    explicit frmDividirTicket(QWidget* parent = nullptr);
    ~frmDividirTicket() override;

    QString CodigoBusqueda;
    QString NombreDocumento;

    DivisionTicket& division() { return m_division; }
    // What finishing reaches outside the file (tests put recorders here).
    ServiciosDivision servicios = ServiciosDivision::por_defecto();

    // The source row (0: the selected one) taken out of the source grid.
    void eliminar_articulo(int fila);
    // A row of part grid n readied to receive a line.
    void nueva_linea_ticket(int n);

    // Handlers, public so that tests press them as the user would.
    void Form_Activate();
    void comDividir_Click();
    void btnTicket_Click(int n);
    void btnNumero_Click(int digito);
    void Command1_Click();
    void btnSubirLinea_Click();
    void btnBajarLinea_Click();
    void btnAutomatica_Click();
    void btnLimpiar_Click();
    void btnSalir_Click();
    void btnTerminar_Click();

    QTableWidget* gridArticulos() const { return m_gridArticulos; }
    QTableWidget* gridTicket(int n) const { return m_gridTicket[size_t(n)]; }
    QPushButton* btnTicket(int n) const { return m_btnTicket[size_t(n)]; }
    QLabel* etiTotalTicket(int n) const { return m_etiTotal[size_t(n)]; }
    QComboBox* comFPTicket(int n) const { return m_comFP[size_t(n)]; }
    QComboBox* comDividir() const { return m_comDividir; }
    QLineEdit* txtCantidad() const { return m_txtCantidad; }
    QLabel* etiNumero() const { return m_etiNumero; }
    QLabel* etiMesa() const { return m_etiMesa; }
    double factor() const { return m_factor; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void done(int r) override;

private:
    // Runs a handler unless another one is still running.
    template <typename F> void ejecuta(F&& f);
    void muestra();
    void muestra_rejilla(QTableWidget* g, const RejillaDivision& r);
    void prepara_division();
    // A row the user picks in a grid becomes that grid's selected row.
    void sigue_seleccion(QTableWidget* g, RejillaDivision& r);

    DivisionTicket m_division;
    bool m_ocupado = false;
    bool m_mostrando = false;
    bool m_cargado = false;
    // How much larger than drawn for 1024 x 768 the window is.
    double m_factor = 1.0;
    bool m_tomado = false;
    QString m_terminal;

    QTableWidget* m_gridArticulos = nullptr;
    std::array<QTableWidget*, kPartesDivision + 1> m_gridTicket {};
    std::array<QPushButton*, kPartesDivision + 1> m_btnTicket {};
    std::array<QComboBox*, kPartesDivision + 1> m_comFP {};
    std::array<QLabel*, kPartesDivision + 1> m_etiTotal {};
    std::array<QLabel*, kPartesDivision + 1> m_label6 {};
    QComboBox* m_comDividir = nullptr;
    QLineEdit* m_txtCantidad = nullptr;
    QLabel* m_etiNumero = nullptr;
    QLabel* m_etiMesa = nullptr;
};

} // namespace vq::pos
