#pragma once
// frmImportacionDatos ("Importación de Datos de otras Empresas"): the origin
// company file and its panel; the tab "Ficheros" copies one master table under
// a policy for existing codes, the tab "Pagos y Cobros Pendientes" carries
// unbilled delivery notes and pending receipts and payments over. The work
// itself is in importacion.h.

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class QToolButton;

namespace vq::controls {
class BriskoButton;
}

namespace vq::integraciones {

class frmImportacionDatos : public QWidget {
    Q_OBJECT
public:
    explicit frmImportacionDatos(QWidget* parent = nullptr);

    QLineEdit* bdCampo0 = nullptr; // the origin's path
    QToolButton* btnAbrir = nullptr;
    std::array<QLabel*, 4> etiNombre {};
    controls::BriskoButton* btnCerrar = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QComboBox* comFichero = nullptr;
    QComboBox* comSobreescribir = nullptr;
    QCheckBox* chkPrecios = nullptr;
    QCheckBox* chkResumen = nullptr;
    controls::BriskoButton* btnProcesar = nullptr;
    QLabel* Label1 = nullptr;
    controls::BriskoButton* cmdComenzar = nullptr;
    QProgressBar* pbTraspaso = nullptr;

    bool cargado() const { return m_cargado; }

    void actualiza_emp_origen();
    void btnAbrir_Click();
    void btnCerrar_Click();
    void comFichero_Click();
    void btnProcesar_Click();
    void cmdComenzar_Click();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void prepara_importacion_empresa();
    void fin_proceso();

    bool m_cargado = false;
    bool m_intento = false;
};

} // namespace vq::integraciones
