#pragma once
// The window "Face": the FACe data of one sales invoice (stored at every
// change), the public administrative centres, the settings of the Facturae
// file and the certificate aliases of the signing tool; its generate button
// writes the invoice's Facturae file.

#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace vq::controls {
class BriskoButton;
}

namespace vq::integraciones {

class Face : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Factura READ factura WRITE setFactura)
public:
    explicit Face(QWidget* parent = nullptr);

    int factura() const { return m_factura; }
    void setFactura(int numero) { m_factura = numero; }

    QTabWidget* SSface = nullptr;
    // Datos Factura
    QLabel* lblFactura = nullptr;
    QLabel* lblCliente = nullptr;
    QLineEdit* TxtExpedienteFace = nullptr;
    QLineEdit* txtOperacionFace = nullptr;
    QCheckBox* chkEntidadPublica = nullptr;
    QFrame* FrmPublico = nullptr;
    QLineEdit* txtOficinaContable = nullptr;
    QLineEdit* txtOrganoGestor = nullptr;
    QLineEdit* txtUnidadTramitadora = nullptr;
    QLineEdit* txtOrganoproponente = nullptr;
    QLabel* lblOficinaContable = nullptr;
    QLabel* lblOrganoGestor = nullptr;
    QLabel* lbltUnidadTramitadorra = nullptr;
    QLabel* lblOrganoproponente = nullptr;
    controls::BriskoButton* cmdProcesar = nullptr;
    controls::BriskoButton* cmdVerCarpeta = nullptr;
    // Organismos Públicos
    QComboBox* cmbOrganismos = nullptr;
    QLineEdit* txtCentreCode = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtAdress = nullptr;
    QLineEdit* txtcp = nullptr;
    QLineEdit* txtTown = nullptr;
    QLineEdit* txtProvince = nullptr;
    QLineEdit* txtCountryCode = nullptr;
    controls::BriskoButton* btnGuardarOrganismo = nullptr;
    controls::BriskoButton* cmdNuevo = nullptr;
    // Configuración y Firma
    QComboBox* cmbImpuesto = nullptr;
    QLineEdit* txtImpuesto = nullptr;
    QComboBox* cmdPersona = nullptr;
    QLineEdit* txtNombreFirma = nullptr;
    QComboBox* comLista = nullptr;
    controls::BriskoButton* CmdRecargarLista = nullptr;
    controls::BriskoButton* btnAutofirma = nullptr;

    void Form_Load();
    void chkEntidadPublica_Click();
    void cmbImpuesto_Click();
    void cmdPersona_Click();
    void CmdRecargarLista_Click();
    void cmdProcesar_Click();
    void cmdVerCarpeta_Click();
    void btnAutofirma_Click();
    void SSface_Click();
    void cmbOrganismos_Click();
    void cmdNuevo_Click();
    void btnGuardarOrganismo_Click();
    // A typed centre code: its name beside the box, or the centres tab to
    // create it.
    void comprueba_codigo_organismo(const QString& codigo, QLabel* nombre);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void campo_face(QLineEdit* caja, int columna);
    void pon_organismo_en_campos(const QString& codigo);
    void limpia_organismo();

    int32_t m_factura = 0;
    bool CambioInterno = false;
    bool m_cargando = false;
    bool m_cargada = false;
    bool m_centrada = false;
};

} // namespace vq::integraciones
