#pragma once
// frmCierreCaja: the cash-closing window of one till. It shows the closing
// view (cashclosing/vistacierre.h) of the till named by CajaActual: the open
// period, or the stored closing that CierreConsultado names. "&Mostrar Cierre
// de Caja" and F5 build the view again. Its commands print the closing
// printouts, count the drawer, drive the cash machines and close the till
// (cashclosing/guardacierre.h), then print the Z ticket.

#include "cashclosing/diariosventas.h"
#include "cashclosing/guardacierre.h"
#include "cashclosing/marcoimpresioncierre.h"
#include "cashclosing/smscierre.h"
#include "cashclosing/vistacierre.h"

#include <functional>
#include <optional>

#include <QAbstractTableModel>
#include <QDialog>
#include <QMap>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
namespace vq::controls {
class BriskoButton;
}
class QTreeView;

namespace vq::caja {

// The rows of the closing list, as a model of thirteen columns.
class ModeloListaCierre : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void pon_filas(std::vector<FilaCierre> filas);
    const std::vector<FilaCierre>& filas() const { return m_filas; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

private:
    std::vector<FilaCierre> m_filas;
};

class frmCierreCaja : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int CajaActual READ CajaActual WRITE setCajaActual)
    Q_PROPERTY(int modelo READ modelo WRITE setModelo)
public:
    explicit frmCierreCaja(QWidget* parent = nullptr);

    int CajaActual() const { return m_cajaActual; }
    void setCajaActual(int caja) { m_cajaActual = caja; }
    int modelo() const { return m_modelo; }
    void setModelo(int m) { m_modelo = m; }

    // Builds the view; a failure shows the error box and leaves the window usable.
    void muestra_cierre_caja();
    void btnCierre_Click(int index);
    // Stores the closing; true when it was stored (NumeroCierre holds its number).
    bool guarda_cierre_caja();
    void btnSMS_Click();
    void cmdHistoricos_Click();
    void cmdArqueo_Click();
    void cmdCKCajon_Click();
    void CmdDropretiradaCasete_Click();
    void CmdDropTraspasoCasete_Click();
    void btnElegirCamarero_Click();
    void elige_camarero_cierre();
    void comCamarero_Click();
    void txtImporteCaja_Click();
    void btnTeclado_Click();
    void lvListados_ColumnClick(int columna);
    void imprime_lista_cierre();
    void imprime_seleccion_cierre();
    int32_t NumeroCierre() const { return m_numeroCierre; }
    bool VentanaCargada() const { return m_ventanaCargada; }

    // The numeric keypad (frmCantidadPrecio, model 2) from the text shown:
    // the accepted text, or nothing. Tests replace it.
    std::function<std::optional<QString>(const QString& actual)> pide_importe;
    // The last view built (its figures are what a closing stores).
    const VistaCierre& ultima_vista() const { return m_vista; }
    // What the closing printouts read: the list's rows in their order on
    // screen and the labels as they stand.
    ImagenCierre imagen_cierre() const;
    // What the sales journals read besides the snapshot: the till, the
    // period shown, chkAplazados and the progress bar.
    PeriodoDiario periodo_diario();

    QTreeView* lvListados = nullptr;
    ModeloListaCierre* modeloListados = nullptr;
    QSortFilterProxyModel* ordenListados = nullptr; // what lvListados shows: the rows in their sort order
    QMap<int, QLabel*> etiNombre;
    QMap<int, QLabel*> etiCampo;
    QMap<int, QPushButton*> btnCierre;
    QLineEdit* txtFecha = nullptr;
    QLineEdit* txtImporteCaja = nullptr;
    QLineEdit* txtCamarero = nullptr;
    QCheckBox* chkDual = nullptr;
    QCheckBox* chkFacturado = nullptr;
    QCheckBox* chkFac = nullptr;
    QLineEdit* txtNumFac = nullptr;
    QCheckBox* chkFranjaFecha = nullptr;
    QLineEdit* txtFecha1 = nullptr;
    QLineEdit* txtFecha2 = nullptr;
    QCheckBox* chkAplazados = nullptr;
    QComboBox* comImpresora = nullptr;
    QPushButton* btnPropiedades = nullptr;
    QProgressBar* pbListados = nullptr;
    QLabel* lblMensDatos = nullptr;
    QListWidget* lstOcultaDatos = nullptr;
    QCheckBox* chk_ImprimirZ = nullptr;
    QComboBox* comCamarero = nullptr;
    QComboBox* comFuente = nullptr;
    QMap<int, QLineEdit*> bdCampo;
    QPushButton* btnElegirCamarero = nullptr;
    QPushButton* btnSMS = nullptr;
    QPushButton* btnTeclado = nullptr;
    QPushButton* cmdHistoricos = nullptr;
    controls::BriskoButton* cmdArqueo = nullptr;
    controls::BriskoButton* cmdCKCajon = nullptr;
    controls::BriskoButton* CmdDropTraspasoCasete = nullptr;
    controls::BriskoButton* CmdDropretiradaCasete = nullptr;

    // Whether the label is shown (by the window's own rules, also before it is visible).
    bool etiqueta_visible(QLabel* etiqueta) const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void carga_camareros();
    void carga_maquinas(bool c151);
    void carga_fuentes();
    void carga_cuenta_correo();
    void cierra_ventana();
    void reactiva();
    void imprime_z();
    void guarda_imprime_z_y_sale();
    void copia_seguridad_y_salir();
    void imprime_filas(bool solo_seleccionadas);
    DatosSmsCierre datos_sms() const;
    DatosInformeCierre datos_informe() const;
    void construye();
    void aplica(const VistaCierre& vista);
    void ajusta_columnas();

    int m_cajaActual = 0;
    int m_modelo = 0;
    bool m_cargada = false;
    int32_t m_cierreMostrado = -1; // the closing the last view showed
    VistaCierre m_vista;
    bool m_ventanaCargada = false;
    int32_t m_numeroCierre = 0;
    // A closing whose commit could not learn whether it was stored: the
    // next press asks the server before it writes anything again.
    std::optional<ResultadoGuardaCierre> m_cierreIncierto;
    QLineEdit* m_campoTeclado = nullptr; // CampoTeclado
    std::optional<CuentaCorreoCierre> m_correoCierre; // CorreoCierre: the mail account read at load
    int m_columnaOrden = -1;
    Qt::SortOrder m_orden = Qt::AscendingOrder;
};

} // namespace vq::caja
