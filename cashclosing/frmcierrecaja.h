#pragma once
// frmCierreCaja: the cash-closing window of one till. It shows the closing
// view (cashclosing/vistacierre.h) of the till named by CajaActual: the open
// period, or the stored closing that CierreConsultado names. "&Mostrar Cierre
// de Caja" and F5 build the view again.

#include "cashclosing/diariosventas.h"
#include "cashclosing/marcoimpresioncierre.h"
#include "cashclosing/vistacierre.h"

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
    void construye();
    void aplica(const VistaCierre& vista);
    void ajusta_columnas();

    int m_cajaActual = 0;
    int m_modelo = 0;
    bool m_cargada = false;
    int32_t m_cierreMostrado = -1; // the closing the last view showed
    VistaCierre m_vista;
};

} // namespace vq::caja
