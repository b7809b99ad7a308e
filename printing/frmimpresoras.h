#pragma once
// FrmImpresoras, "Configuración Impresoras": the five POS printers of the
// terminal (connection, serial parameters, control sequences with the model
// presets, print formats, printing options) and their names. What it shows
// and stores is in printing/impresorastpv.h; the test buttons print through
// printing/pruebaimpresoras.h.

#include <QDialog>
#include <QMap>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vq::impresion {

struct ConfiguracionImpresoras;

class FrmImpresoras : public QDialog {
    Q_OBJECT
public:
    explicit FrmImpresoras(QWidget* parent = nullptr);
    ~FrmImpresoras() override;

    QTabWidget* tabs = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnCancelar = nullptr;

    // Printer 1.
    QComboBox* comFormatoComprobante = nullptr;
    QComboBox* comFormatoBarra = nullptr;
    QComboBox* comEntregaCuenta = nullptr;
    QComboBox* comImprimirTickets = nullptr;
    QCheckBox* chkImprimirAplazados = nullptr;
    QCheckBox* ChkImprimirAgrupadoTicketFinal = nullptr;
    QCheckBox* chkActReparto = nullptr;
    // Printer 2.
    QCheckBox* chkSegundaImpresora = nullptr;
    QCheckBox* chkNoTicketsFinales = nullptr;
    QCheckBox* chkArticulosNuevos = nullptr;
    QCheckBox* chkImpresora2Comprobante = nullptr;
    QCheckBox* chkImprAnulaciones = nullptr;
    QCheckBox* chkImprimirComan = nullptr;

    // The controls of every printer, index 1 to 5 (printer 1's are the
    // window's comFormato1, comTicketPuerto, optTicket1Directo...).
    std::array<QLineEdit*, 6> aliasImpresora {};
    std::array<QComboBox*, 6> comFormato {};
    std::array<QRadioButton*, 6> optDirecto {};
    std::array<QRadioButton*, 6> optWindows {};
    std::array<QGroupBox*, 6> frameComTicket {};
    std::array<QComboBox*, 6> comPuerto {};
    std::array<QLineEdit*, 6> velocidad {};
    std::array<QLineEdit*, 6> datos {};
    std::array<QLineEdit*, 6> Parada {};
    std::array<QLineEdit*, 6> paridad {};
    std::array<QGroupBox*, 6> frameControlador {};
    std::array<QComboBox*, 6> comControlador {};
    std::array<QCheckBox*, 6> chkCodigosControl {};
    std::array<QComboBox*, 6> comTicketModelo {};
    // The nine sequence boxes of each printer, in the order of the keys.
    std::array<std::array<QLineEdit*, 9>, 6> secuencias {};
    std::array<QPushButton*, 6> btnProbar {};
    // The labels; index 25 is printer 1's "Activa Color:".
    QMap<int, QLabel*> etiCampo;

    // A configuration or a printer name it cannot read leaves the window
    // without "Aceptar": what it shows is not what is stored.
    void carga_ventana_impresoras();
    // Stores what the person changed since the window showed it (a value
    // left as shown keeps what the settings hold, a port greyed under a
    // system printer and a queue the system does not list included); false
    // (after the error box) when a step failed, and false without storing
    // anything when the window could not read what it shows.
    bool guarda_configuracion_impresoras();

    void btnAceptar_Click();
    void btnCancelar_Click();
    void etiCampo_Click(int index);
    // The option pair of printer n was chosen.
    void optDirecto_Click(int n);
    void optWindows_Click(int n);
    void comTicketModelo_Click(int n);
    // "Probar Impresora" of printer 1, and of printers 2 to 5.
    void btnProbarImpresora_Click();
    void btnSegundaImpresora_Click(int index);

private:
    QWidget* crea_pestaña(int n);
    QLabel* etiqueta(const QString& texto, int indice);
    void carga_formatos_impresoras(const ConfiguracionImpresoras& c);
    void carga_configuracion_impresoras(const ConfiguracionImpresoras& c);
    void carga_parametros_impresoras(const ConfiguracionImpresoras& c);
    // What the controls show now, as the settings would hold it.
    ConfiguracionImpresoras configuracion_mostrada() const;
    // The enabled state of printer n's controls for its connection.
    void aplica_conexion(int n, bool directa);
    // The installed printer (or the stored one not listed) of n's list.
    QString cola_elegida(int n) const;
    // What the window showed when it loaded or last stored.
    std::unique_ptr<ConfiguracionImpresoras> m_mostrada;
    int m_siguiente_etiqueta = 100;
    bool m_lecturaIncompleta = false;
};

} // namespace vq::impresion
