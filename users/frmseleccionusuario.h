#pragma once
// frmSeleccionUsuario: the login window. One picture button per user of
// USUARIOS.MDB (the user administrators first), a password panel over the
// buttons for users with a password, and an on-screen keyboard. An admitted
// user becomes UsuarioActual and goes into the main window's caption.

#include "platform/db/database.h"

#include <QDialog>
#include <QMap>
#include <QRect>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zumbel {
class PNGButton;
}

namespace vq::usuarios {

class frmSeleccionUsuario : public QDialog {
    Q_OBJECT
public:
    // Loads at once: opens USUARIOS.MDB and builds the buttons. With error
    // trapping off a failure of the load is thrown to the caller.
    explicit frmSeleccionUsuario(QWidget* parent = nullptr);
    ~frmSeleccionUsuario() override;

    // s(1)/l(1) are the templates; s(2).. one per shown user.
    QMap<int, QToolButton*> s;
    QMap<int, QLabel*> l;
    zumbel::PNGButton* btnCancelar = nullptr;
    QGroupBox* frmContra = nullptr;
    QLineEdit* texRespuesta = nullptr;
    zumbel::PNGButton* btnAceptar = nullptr;
    zumbel::PNGButton* btnCancelarPASS = nullptr;
    zumbel::PNGButton* btnTeclado = nullptr;

    bool HayUsuarios() const { return m_hayUsuarios; }
    // Position and size of s(i) in twips.
    QRect rect_boton(int i) const { return m_rectS.value(i); }
    // True once a user was admitted (AccesoConfirmado ran).
    bool admitido() const { return m_admitido; }
    // Whether the password panel is up (not the widget's visibility, so it
    // can be read before the window shows).
    bool panel_visible() const;
    // True once the window has closed.
    bool cerrada() const { return m_cerrada; }

    void dime_contraseña_usuario_local(const QString& usuario);
    void AccesoConfirmado();

    void s_Click(int index);
    void btnAceptar_Click();
    void btnCancelarPASS_Click();
    void btnTeclado_Click();
    void btnCancelar_Click();
    void btnCancelar_MouseMove();

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Hides the password panel with its box emptied, the focus back on the
    // users.
    void oculta_panel_contraseña();
    void Form_Load();
    void carga_botones_usuarios();
    void añade_boton(int& i);
    bool Form_QueryUnload();
    void cierra_tabla();
    void contraseña_incorrecta();

    std::shared_ptr<db::Database> m_base;
    std::unique_ptr<db::Recordset> m_tabla;
    bool m_hayUsuarios = false;
    QString m_usuarioAnterior;
    QString m_contraseñaGuardada;
    QMap<int, QRect> m_rectS; // twips
    QMap<int, QRect> m_rectL; // twips
    bool m_admitido = false;
    bool m_cierreAprobado = false;
    bool m_cerrada = false;
};

// Shows the login window modally over the main window. True when a user was
// admitted. A failure to open it shows the error box and gives false.
bool muestra_login();

} // namespace vq::usuarios
