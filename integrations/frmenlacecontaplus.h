#pragma once
// frmEnlaceContaplus ("Enlace Contable"): what to export to ContaPlus (one
// of four document kinds), which numbers, into which folder, and the account
// settings that turn parties and tax rates into sub-accounts. "&Procesar"
// runs EnlaceContaplus; the settings are saved only once a run is confirmed.

#include "integrations/enlacecontaplus.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace vq::integraciones {

class frmEnlaceContaplus : public QWidget {
    Q_OBJECT
public:
    explicit frmEnlaceContaplus(QWidget* parent = nullptr);

    QComboBox* comFichero = nullptr;
    std::array<QLineEdit*, 12> bdCampo {};
    std::array<QLabel*, 12> etiCampo {};
    std::array<QLabel*, 12> etiNombre {}; // 10 and 11
    std::array<QPushButton*, 12> btnBuscar {}; // 10 and 11
    QPushButton* btnAbrir = nullptr;
    QPushButton* btnProcesar = nullptr;
    QPushButton* btnSalir = nullptr;
    QStatusBar* PanelFichero = nullptr;
    QLabel* panelHint = nullptr;
    QTimer* timerBuscar = nullptr;

    bool carga_correcta() const { return m_carga_ok; }
    // The ten settings as the fields hold them.
    OpcionesContaplus opciones() const;

    void btnProcesar_Click();
    void btnSalir_Click();
    void btnAbrir_Click();
    void btnBuscar_Click(int indice);
    void limpia_panel_fichero();
    // Leaving field 6 (the longest account code) or a range field (its description).
    void sale_campo(int indice);
    void timerBuscar_Timer();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void carga_opciones();

    bool m_carga_ok = true;
    bool m_centrada = false;
};

} // namespace vq::integraciones
