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

    HojaXls m_hoja;
    bool m_cargado = false;
    bool m_intento = false;
};

} // namespace vq::integraciones
