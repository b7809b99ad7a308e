#pragma once
// frmImportarExternos ("Importación de Datos Externos"): an .xls workbook and
// one of its sheets in a preview, the target table, and a grid that assigns
// a sheet column to each field of that table; "&Procesar" imports the rows
// (importacionexterna.h).

#include "integrations/libroxls.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QTableWidget;

namespace vq::controls {
class BriskoButton;
}

namespace vq::integraciones {

class frmImportarExternos : public QWidget {
    Q_OBJECT
public:
    explicit frmImportarExternos(QWidget* parent = nullptr);

    QLineEdit* bdCampo0 = nullptr;
    controls::BriskoButton* btnExaminar = nullptr;
    QComboBox* cmdHojas = nullptr;
    QTableWidget* gridListados = nullptr;
    QComboBox* comFichero = nullptr;
    QComboBox* comSobreescribir = nullptr;
    QCheckBox* chkPrecios = nullptr;
    QCheckBox* chkResumen = nullptr;
    QTableWidget* gridFormato = nullptr;
    QComboBox* comColumna = nullptr;
    QProgressBar* pbTraspaso = nullptr;
    controls::BriskoButton* btnProcesar = nullptr;
    controls::BriskoButton* btnCerrar = nullptr;

    bool cargado() const { return m_cargado; }
    const HojaXls& hoja() const { return m_hoja; }

    void btnExaminar_Click();
    // Leaving the path box: a path whose sheets are not listed yet is read as
    // a chosen one (its sheets listed, the remembered one or the first
    // loaded); otherwise the sheet named in the list is loaded again.
    void bdCampo_LostFocus();
    void carga_hoja_origen(const QString& ruta, const QString& hoja);
    void cmdHojas_Click();
    void comFichero_Click();
    void sincroniza_combo_columna();
    void asigna_columna_origen();
    void btnProcesar_Click();
    void cierra_importacion_externa();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void prepara_importacion_externa();
    void coloca_combo_columna();
    void fin_proceso();
    // Lists the sheets of the workbook; false (the error shown) when it cannot be read.
    bool lista_hojas(const QString& ruta);

    HojaXls m_hoja;
    QString m_ruta_hojas; // the workbook whose sheets the list holds
    bool m_cargado = false;
    bool m_intento = false;
};

} // namespace vq::integraciones
