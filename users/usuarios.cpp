/*
 * Opens the users file and decides what its password columns hold. The lists of rights and areas
 * give the users form its grid, with row and column read from each right's name. Login passwords
 * are kept as hashes and mail passwords encrypted, because the mail password has to be recovered
 * for sending; older clear values are converted when a login or a save passes through here.
 */
#include "users/usuarios.h"

#include "platform/passwordhash.h"
#include "platform/secretbox.h"
#include "core/estado.h"
#include "core/mdlglobal.h"

#include <QDir>

namespace vq::usuarios {

const QStringList& permisos_usuario()
{
    // The form walks this list by index up to kNumPermisos, so it needs at least that many
    // entries, and a right's position is the number the logic knows it by.
    static const QStringList lista { QStringLiteral("C11"), QStringLiteral("C13"), QStringLiteral("C22"),
        QStringLiteral("C24"), QStringLiteral("C31"), QStringLiteral("C41"), QStringLiteral("C42"),
        QStringLiteral("C43"), QStringLiteral("C44"), QStringLiteral("C51"), QStringLiteral("C52"),
        QStringLiteral("C53"), QStringLiteral("C54"), QStringLiteral("C61"), QStringLiteral("C62"),
        QStringLiteral("C63"), QStringLiteral("C64"), QStringLiteral("C71"), QStringLiteral("C72"),
        QStringLiteral("C73"), QStringLiteral("C74"), QStringLiteral("C81"), QStringLiteral("C82"),
        QStringLiteral("C83"), QStringLiteral("C84"), QStringLiteral("C91"), QStringLiteral("C92"),
        QStringLiteral("C93"), QStringLiteral("C94"), QStringLiteral("C101"), QStringLiteral("C111"),
        QStringLiteral("C121"), QStringLiteral("C131"), QStringLiteral("C132"), QStringLiteral("C133"),
        QStringLiteral("C134"), QStringLiteral("C141"), QStringLiteral("C151"), QStringLiteral("C153"),
        QStringLiteral("C161"), QStringLiteral("C162"), QStringLiteral("C163"), QStringLiteral("C164") };
    return lista;
}

const QStringList& etiquetas_areas()
{
    // The position gives the area number less one: the first label is area 1 and the sixteenth
    // area 16.
    static const QStringList lista { QStringLiteral("Datos de Empresa"), QStringLiteral("Crear y Eliminar Empresas"),
        QStringLiteral("Copias de Seguridad"), QStringLiteral("Artículos y Familias"),
        QStringLiteral("Clientes, Proveedores y Ficheros"), QStringLiteral("Tickets de Venta"),
        QStringLiteral("Facturas y Documentos de Venta"), QStringLiteral("Documentos de Compra"),
        QStringLiteral("Cajas y Tesorería"), QStringLiteral("Listados y Etiquetas"), QStringLiteral("Informes"),
        QStringLiteral("Modificaciones"), QStringLiteral("Formatos de Impresión"),
        QStringLiteral("Telefonos, Agenda y Utilidades"), QStringLiteral("Configuración"), QStringLiteral("Usuarios") };
    return lista;
}

// Drops the leading letter and the final action digit: "C43" leaves "4", "C164" leaves "16".
int area_permiso(const QString& columna) { return columna.mid(1, columna.size() - 2).toInt(); }

// The last character alone is the action, so "C164" gives 4.
int accion_permiso(const QString& columna) { return columna.right(1).toInt(); }

QString ruta_usuarios() { return QDir(ruta_aplicacion()).filePath(QStringLiteral("USUARIOS.MDB")); }

std::shared_ptr<db::Database> abre_base_usuarios()
{
    bool exclusivo = false;
    return abrir_base_datos(ruta_usuarios(), exclusivo, false, QStringLiteral(";PWD=") + estado().ClaveBaseUsuarios);
}

std::unique_ptr<db::Recordset> abre_tabla_usuarios(db::Database& base)
{
    auto rs = base.openRecordset(kTablaUsuarios, db::RecordsetType::Table);
    const db::TableDef def = base.tableDef(kTablaUsuarios);
    // seek works on the current index, so a table with indexes gets one before the recordset is
    // handed out.
    if (!def.indexes.isEmpty())
        rs->setIndex(def.indexes.first().name);
    return rs;
}

bool comprueba_contraseña(const QString& guardada, const QString& tecleada)
{
    return verifyPassword(guardada, tecleada);
}

void actualiza_contraseña_antigua(const QString& usuario, const QString& tecleada)
{
    auto base = abre_base_usuarios();
    auto rs = abre_tabla_usuarios(*base);
    rs->seek(QStringLiteral("="), QVariantList { usuario });
    if (!rs->noMatch()) {
        const QString guardada = rs->value(QStringLiteral("Contraseña")).toString();
        // The typed text is verified again against the row just read, so a hash of a text that
        // does not match the stored password is not written.
        if (needsRehash(guardada) && verifyPassword(guardada, tecleada)) {
            // The row must be put in edit mode before the value is set, and only update writes it.
            rs->edit();
            rs->setValue(QStringLiteral("Contraseña"), hashPassword(tecleada));
            rs->update();
        }
    }
    rs->close();
    base->close();
}

QString contraseña_para_guardar(const QString& tecleada, const QString& guardada)
{
    // An empty box means the password was left alone, not that it should be blank.
    return tecleada.isEmpty() ? guardada : hashPassword(tecleada);
}

QString pass_correo_para_guardar(const QString& tecleada, const QString& guardada)
{
    if (!tecleada.isEmpty())
        return encryptSecret(tecleada);
    // The test keeps an encrypted value from being encrypted a second time, which would make one
    // decryption return ciphertext instead of the password.
    return isEncryptedSecret(guardada) ? guardada : encryptSecret(guardada);
}

} // namespace vq::usuarios
