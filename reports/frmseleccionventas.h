#pragma once
// frmSeleccionVentas: the sales and purchase selection window. The opener
// sets tipo ("Ventas" or "Compras") and modelo ("Familia" or empty) and shows
// it; the load sets up the criteria, the list and the printers, and the
// toolbar runs the selection into lvListados, prints and exports it.
// frmSeleccionVentasMod is the profit variant: cost, unit price and margin of
// ticket lines, no spreadsheet key, no combined block.

#include "reports/seleccionventas.h"
#include "reports/ventanalistado.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolBar;
class QTreeWidget;

namespace vq::informes {

class frmSeleccionVentas : public VentanaListado {
    Q_OBJECT
    Q_PROPERTY(QString tipo READ tipo WRITE setTipo)
    Q_PROPERTY(QString modelo READ modelo WRITE setModelo)
public:
    explicit frmSeleccionVentas(QWidget* parent = nullptr)
        : frmSeleccionVentas(false, parent)
    {
    }

    QString tipo() const { return m_tipo; }
    void setTipo(const QString& t) { m_tipo = t; }
    QString modelo() const { return m_modelo; }
    void setModelo(const QString& m) { m_modelo = m; }
    bool beneficio() const { return m_beneficio; }

    // The set-up of the load; false after the error box (the window then
    // closes when it shows).
    bool prepara_seleccion_ventas();

    void toolListados_ButtonClick(const QString& clave);
    void ejecuta_seleccion_ventas();
    void imprime_seleccion_ventas();
    void imprime_lineas_seleccionadas();
    void exporta_seleccion_texto();
    void exporta_seleccion_excel();
    void elige_fuente_seleccion();
    void abre_documento_seleccionado();
    // Stops a run in progress (Esc, "Cancelar").
    void cancela_seleccion() { m_cancelar = true; }

    void chkSeleccion_Click(int n);
    void lvListados_ColumnClick(int columna);

    // What the run reads from the controls.
    PeticionSeleccion peticion() const;
    // The rows of the last run, as typed values.
    const QList<FilaSeleccion>& filas() const { return m_filas; }

    std::array<QCheckBox*, 6> chkSeleccion {};
    std::array<QLabel*, 6> txtSeleccion {};
    std::array<QLabel*, 6> etiDesde {};
    std::array<QLabel*, 6> etiHasta {};
    std::array<QLineEdit*, 6> txtDesde {};
    std::array<QLineEdit*, 6> txtHasta {};
    QLineEdit* txtHoradesde = nullptr; // of row 2
    QLineEdit* txtHorahasta = nullptr;
    QGroupBox* frmDocumentos = nullptr;
    QCheckBox* chk_Tickets = nullptr;
    QCheckBox* chk_Albaranes = nullptr;
    QCheckBox* chk_Facturas = nullptr;
    QCheckBox* chkSubtotales = nullptr;
    QCheckBox* chkCabecera = nullptr;
    QLabel* etiCampo3 = nullptr; // "Copias:"
    QLabel* etiCampo4 = nullptr; // "Opciones:"
    QLabel* etiCampo5 = nullptr; // the count line
    QLabel* etiCampo50 = nullptr; // "Suma Cantidad:"
    QLabel* etiNombre50 = nullptr;
    QLabel* etiCampo51 = nullptr; // "Suma Importe:"
    QLabel* etiNombre51 = nullptr;

protected:
    frmSeleccionVentas(bool beneficio, QWidget* parent);
    bool eventFilter(QObject* o, QEvent* e) override;
    bool prepara() override { return prepara_seleccion_ventas(); }
    void pulsa_boton(const QString& clave) override { toolListados_ButtonClick(clave); }
    void ejecuta() override { ejecuta_seleccion_ventas(); }
    void imprime() override { imprime_seleccion_ventas(); }
    void imprime_seleccion() override { imprime_lineas_seleccionadas(); }

private:
    void btnTeclado_Click();
    void sale_caja(QLineEdit* caja, int fila);
    void muestra_fila(int n, bool visible);
    QString linea_seleccion() const;

    QString m_tipo;
    QString m_modelo;
    bool m_beneficio = false;
    QList<FilaSeleccion> m_filas;
};

class frmSeleccionVentasMod : public frmSeleccionVentas {
    Q_OBJECT
public:
    explicit frmSeleccionVentasMod(QWidget* parent = nullptr)
        : frmSeleccionVentas(true, parent)
    {
    }
    void ejecuta_seleccion_beneficio() { ejecuta_seleccion_ventas(); }
    bool prepara_seleccion_beneficio() { return prepara_seleccion_ventas(); }
};

} // namespace vq::informes
