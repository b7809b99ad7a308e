/*
 * Supplies the users record form with its description and with the values the generic fields do
 * not cover: permissions, SSL, authentication type and the two stored passwords. muestra_extras()
 * loads these from the row into members, the cambia_ methods edit them and mark the record as
 * changed, and escribe_extras() writes them back. The stored passwords are held apart from the
 * text boxes, so an empty box can mean that the old one stays.
 */
#include "users/fichausuarios.h"

#include "platform/db/values.h"
#include "platform/secretbox.h"
#include "users/usuarios.h"

namespace vq::usuarios {

namespace {
    DescripcionFicha descripcion_usuarios()
    {
        return {
            .formulario = QStringLiteral("frmUsuarios"),
            .titulo = QStringLiteral("Usuarios"),
            .tabla = kTablaUsuarios,
            .clave_numerica = false,
            .ancho_codigo = 20,
            .rellena_lista = false,
            .textos = { QStringLiteral("Usuarios"), QStringLiteral("usuario "), QStringLiteral("del "),
                QStringLiteral("un "), QStringLiteral("el "), QStringLiteral("mostrado "), QStringLiteral("primer "),
                QStringLiteral("ultimo "), QStringLiteral("nuevo "), QStringLiteral("Usuario") },
            .pregunta_guardar
            = QStringLiteral("El usuario actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
            .campos = {
                { QStringLiteral("Usuario"), QStringLiteral("Usuario:"), TipoCampo::Texto, 20, true },
                { QStringLiteral("Contraseña"), QStringLiteral("Contraseña:"), TipoCampo::Secreto, 10 },
                { QStringLiteral("Nombre"), QStringLiteral("Nombre:"), TipoCampo::Texto, 50, true },
                { QStringLiteral("PASS CORREO"), QStringLiteral("Contraseña:"), TipoCampo::Secreto, 50 },
                { QStringLiteral("SMTP"), QStringLiteral("Servidor SMTP:"), TipoCampo::Texto, 50 },
                { QStringLiteral("USUARIO CORREO"), QStringLiteral("Usuario:"), TipoCampo::Texto, 50 },
                { QStringLiteral("MAIL"), QStringLiteral("Dirección:"), TipoCampo::Texto, 200 },
                { QStringLiteral("PUERTO"), QStringLiteral("Puerto"), TipoCampo::Texto, 3 },
            },
            .campo_nombre = LogicaUsuarios::Nombre,
            .columnas = { { QStringLiteral("Usuario"), 1250 }, { QStringLiteral("Nombre"), 2450 } },
            .derecho_añadir = QStringLiteral("C162"),
            .derecho_cambiar = QStringLiteral("C163"),
            .derecho_eliminar = QStringLiteral("C164"),
            .protegidos = { kUsuarioProtegido },
            // The copy's code is asked for, typed text of up to 20 characters.
            .duplicado = EstiloDuplicado::CajaEntrada,
            .pregunta_duplicado = QStringLiteral("Introduzca el nuevo usuario: "),
            .ancho_duplicado = 20,
            .duplicado_numerico = false,
            .texto_codigo_existe = QStringLiteral("Este usuario ya existe."),
            .propone_codigo = false, // the user types the code
            .busca = false,
        };
    }
} // namespace

// The position in this list is what the AUTH column stores, and it matches the numbering of
// TipoAutenticacion. Inserting an entry before the end would change the meaning of rows already
// saved.
const QStringList& LogicaUsuarios::autenticaciones()
{
    static const QStringList tipos { QStringLiteral("None"), QStringLiteral("POP3"), QStringLiteral("AUTH LOGIN"),
        QStringLiteral("AUTH PLAIN") };
    return tipos;
}

LogicaUsuarios::LogicaUsuarios(QObject* parent)
    : FichaRegistro(descripcion_usuarios(), parent)
{
}

std::shared_ptr<db::Database> LogicaUsuarios::abre_base() { return abre_base_usuarios(); }

void LogicaUsuarios::limpia_extras()
{
    // The SSL box and the authentication type stay as the user shown before.
    m_permisos.fill(false);
    // Forgetting the stored passwords keeps those of the previous user from reaching the next
    // record.
    m_contraseñaGuardada.clear();
    m_passCorreoGuardada.clear();
}

void LogicaUsuarios::muestra_extras(db::Recordset& rs)
{
    // Kept just as stored, for escribe_extras() to compare and reuse; the mail password is
    // decrypted only when contraseña_correo_prueba() needs it.
    m_contraseñaGuardada = db::toText(rs.value(QStringLiteral("Contraseña")));
    m_passCorreoGuardada = db::toText(rs.value(QStringLiteral("PASS CORREO")));
    const QStringList& permisos = permisos_usuario();
    for (int i = 0; i < kNumPermisos; ++i)
        m_permisos[size_t(i)] = db::toBool(rs.value(permisos[i]));
    // Rows never saved here may hold no SSL or AUTH: read as 0.
    m_ssl = db::toLong(rs.value(QStringLiteral("SSL"))) != 0;
    const qint64 auth = db::toLong(rs.value(QStringLiteral("AUTH")));
    // A number outside the list falls back to the first type: with four entries, 3 is kept while 4
    // or -1 becomes 0.
    m_auth = auth >= 0 && auth < autenticaciones().size() ? int(auth) : 0;
}

void LogicaUsuarios::escribe_extras(db::Recordset& rs, bool nuevo)
{
    // A copy made by Duplicar keeps the stored passwords of the row shown; a
    // row typed from Añadir has none to keep.
    const bool sin_guardadas = nuevo && añadiendo();
    const QString contraseña = sin_guardadas ? QString() : m_contraseñaGuardada;
    const QString passCorreo = sin_guardadas ? QString() : m_passCorreoGuardada;
    // On an existing row an empty box leaves the column untouched. A new row always gets a value,
    // worked out from the typed text and the password carried over, if there is one.
    if (nuevo || !texto(Clave).isEmpty())
        rs.setValue(QStringLiteral("Contraseña"), contraseña_para_guardar(texto(Clave), contraseña));
    // Typed text replaces the mail password; an older clear one is kept
    // encrypted from this save on.
    const QString guardado = pass_correo_para_guardar(texto(ClaveCorreo), passCorreo);
    // Comparing with the value read avoids writing the column when nothing changed; a new row
    // writes it in any case.
    if (nuevo || guardado != passCorreo)
        rs.setValue(QStringLiteral("PASS CORREO"), guardado);
    const QStringList& permisos = permisos_usuario();
    // Permission names and flags are paired by index, here and in muestra_extras(), so both must
    // follow the order of permisos_usuario().
    for (int i = 0; i < kNumPermisos; ++i)
        rs.setValue(permisos[i], m_permisos[size_t(i)]);
    rs.setValue(QStringLiteral("AUTH"), m_auth);
    rs.setValue(QStringLiteral("SSL"), m_ssl ? 1 : 0);
}

void LogicaUsuarios::cambia_permiso(int i, bool marcado)
{
    // The range is tested before the array is read. Setting the value it already has does nothing,
    // so the record is not marked as changed for no reason.
    if (i < 0 || i >= kNumPermisos || m_permisos[size_t(i)] == marcado)
        return;
    m_permisos[size_t(i)] = marcado;
    marca_cambio();
}

void LogicaUsuarios::cambia_ssl(bool marcado)
{
    if (m_ssl == marcado)
        return;
    m_ssl = marcado;
    marca_cambio();
}

void LogicaUsuarios::cambia_autenticacion(int posicion)
{
    // Positions outside the list, such as -1, are ignored and the current type stays.
    if (m_auth == posicion || posicion < 0 || posicion >= autenticaciones().size())
        return;
    m_auth = posicion;
    marca_cambio();
}

// Gives the password to try: text typed in the box wins, even before it is saved. With an empty
// box, a record being added has none, and an existing one uses its stored password, decrypted.
QString LogicaUsuarios::contraseña_correo_prueba() const
{
    if (!texto(ClaveCorreo).isEmpty())
        return texto(ClaveCorreo);
    if (añadiendo())
        return {};
    return decryptSecret(m_passCorreoGuardada);
}

} // namespace vq::usuarios
