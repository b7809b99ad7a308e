#pragma once
// The logic of the users form: the record form over Usuarios of USUARIOS.MDB
// with a text code typed by the user, the 43 access rights, the login
// password kept as a hash and the outgoing mail account, whose password is
// kept encrypted. Neither password is ever shown: an empty box keeps the
// stored value.

#include "forms/ficharegistro.h"

#include <array>

namespace vq::usuarios {

class LogicaUsuarios : public FichaRegistro {
    Q_OBJECT
public:
    static constexpr int kNumPermisos = 43;
    // The boxes: code, login password, name, mail password, server, mail
    // user, address, port.
    enum Caja { Codigo = 0, Clave, Nombre, ClaveCorreo, Smtp, UsuarioCorreo, Mail, Puerto };
    static const QStringList& autenticaciones(); // "None", "POP3", "AUTH LOGIN", "AUTH PLAIN"

    explicit LogicaUsuarios(QObject* parent = nullptr);

    bool permiso(int i) const { return m_permisos[size_t(i)]; }
    bool ssl() const { return m_ssl; }
    int autenticacion() const { return m_auth; }

    // The user's clicks on a right box, the SSL box and the authentication list.
    void cambia_permiso(int i, bool marcado);
    void cambia_ssl(bool marcado);
    void cambia_autenticacion(int posicion);

    // The mail password the account test uses: the typed one, else the
    // stored one decrypted (none for a row not yet saved).
    QString contraseña_correo_prueba() const;

protected:
    std::shared_ptr<db::Database> abre_base() override;
    void limpia_extras() override;
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;

private:
    std::array<bool, kNumPermisos> m_permisos {};
    bool m_ssl = false;
    int m_auth = 0;
    // The stored passwords of the row shown, never put on screen.
    QString m_contraseñaGuardada;
    QString m_passCorreoGuardada;
};

} // namespace vq::usuarios
