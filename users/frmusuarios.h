#pragma once
// frmUsuarios: the window of the back-office users of USUARIOS.MDB, on the
// record-form window: code, name, login password, the 43 access rights in a
// grid and the outgoing mail account with its test. Its logic is
// LogicaUsuarios; its commands are guarded by the rights C162 (new,
// duplicate), C163 (save a change) and C164 (delete).

#include "forms/frmficharegistro.h"
#include "users/fichausuarios.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vq::controls {
class BriskoButton;
}

namespace vq::usuarios {

class EnvioCorreo;

class frmUsuarios : public frmFichaRegistro {
    Q_OBJECT
public:
    static constexpr int kNumPermisos = LogicaUsuarios::kNumPermisos;

    // Loads at once (opens the users file, fills the list, shows the user
    // whose code sorts last). A failed load shows the error box and the form
    // closes at its next activation.
    explicit frmUsuarios(QWidget* parent = nullptr);
    ~frmUsuarios() override;

    LogicaUsuarios& usuarios() const { return static_cast<LogicaUsuarios&>(logica()); }

    // Controls of their own.
    QComboBox* ddlAuthenticationType = nullptr;
    QCheckBox* chkSSL = nullptr;
    std::array<QCheckBox*, kNumPermisos> chkUsuarios {};
    QPushButton* cmdProbarCorreo = nullptr;
    QFrame* p = nullptr;
    QPlainTextEdit* txtStatus = nullptr;
    controls::BriskoButton* cmdAceptar = nullptr;
    QGroupBox* FrmLibreria = nullptr;
    QLabel* Label4 = nullptr;
    controls::BriskoButton* CmdInstalar = nullptr;

    // State and commands, as the logic holds and runs them.
    bool modificado() const { return logica().modificado(); }
    bool añadiendo() const { return logica().añadiendo(); }
    bool hay_registros() const { return logica().hay_registros(); }
    bool cargado() const { return logica().cargada(); }
    void guarda_registro() { logica().guarda_registro(); }
    void cancela_cambios() { logica().cancela_cambios(); }
    void nuevo_registro() { logica().nuevo_registro(); }
    void elimina_registro() { logica().elimina_registro(); }
    void mueve_primer_registro() { logica().mueve_primer_registro(); }
    void mueve_registro_anterior() { logica().mueve_registro_anterior(); }
    void mueve_registro_siguiente() { logica().mueve_registro_siguiente(); }
    void mueve_ultimo_registro() { logica().mueve_ultimo_registro(); }
    void recarga_tabla() { logica().recarga_tabla(); }
    void duplica_registro() { logica().duplica_registro(); }
    void cierra_ficha() { logica().cierra_ficha(); }

    // Mail account test.
    void cmdProbarCorreo_Click();
    void cmdAceptar_Click();
    void CmdInstalar_Click();

    // Seconds the mail test waits for the server (tests shorten them).
    long SegundosCorreo = 20;

protected:
    void refresca_extras() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void coloca_campos();
    void construye_permisos(QWidget* panel, QGridLayout* g, int fila);
    void construye_paneles_correo();

    std::unique_ptr<EnvioCorreo> oSMTP;
};

} // namespace vq::usuarios
