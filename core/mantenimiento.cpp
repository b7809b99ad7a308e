/*
 * Looks after company files and the table locks held in them: it lists and frees held tickets,
 * repairs a company, creates a new one from the open one and moves one to or from a server. The
 * held tickets are read first, worded into a question, and then freed from that same list, so that
 * only what was shown is released. Repair and creation do their work on a copy under a work name
 * and give it the real name as the last main step, removing the copy if something fails. Both take
 * a separate path when the data is on a server, where schemas take the place of files.
 */
#include "core/mantenimiento.h"

#include "core/envioscocina.h"
#include "core/estado.h"
#include "platform/db/copydatabase.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/db/server.h"
#include "platform/db/storage.h"
#include "platform/error.h"
#include "platform/sqlitebackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace vq {

namespace {
    const QString kCabeceraTickets = QStringLiteral("[Cabecera Tickets de Venta]");

    // A database file with what SQLite may keep beside it.
    void borra_base(const QString& ruta)
    {
        // The empty suffix stands for the file itself. A file that is not there is no error, so
        // this also serves to clear names before use.
        for (const QString& sufijo : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                 QStringLiteral("-journal") })
            QFile::remove(ruta + sufijo);
    }

    // Gives `origen` the name `destino` only when no file has that name: the
    // test and the rename are one step of the file system, so a file that
    // appears meanwhile is never replaced.
    void renombra_sin_reemplazar(const QString& origen, const QString& destino)
    {
        const QByteArray o = QFile::encodeName(origen);
        const QByteArray d = QFile::encodeName(destino);
        // A hard link fails with EEXIST when the name is taken, whereas a rename would replace
        // that file. The old name is removed only once the new one exists, so the data has a name
        // at each moment.
        if (::link(o.constData(), d.constData()) != 0) {
            if (errno == EEXIST)
                throw VqError(err::FileIo, QStringLiteral("El archivo '%1' ya existe").arg(destino));
            throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo '%1'").arg(destino));
        }
        ::unlink(o.constData());
    }

    // Replaces `destino` by `origen` in one step: the old file is there until
    // the new one takes its name.
    void renombra_reemplazando(const QString& origen, const QString& destino)
    {
        // The rename needs both names on one file system; here they are both resolved against the
        // working folder.
        if (::rename(QFile::encodeName(origen).constData(), QFile::encodeName(destino).constData()) != 0)
            throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo '%1'").arg(destino));
    }

    // A bare name is resolved against the working folder, while an absolute path passes unchanged.
    QString ruta_actual(const QString& nombre) { return QDir::current().absoluteFilePath(nombre); }
} // namespace

int64_t libera_mesas_facturadas(db::Database& base)
{
    // True is stored as -1. Asking for Aplazado as well as Facturado leaves out tickets already
    // cleared, so the returned count is of those that really change.
    return base.execute(QStringLiteral("UPDATE ") + kCabeceraTickets + QStringLiteral(" SET ") + kCabeceraTickets
        + QStringLiteral(".Aplazado = 0 Where (((") + kCabeceraTickets + QStringLiteral(".Facturado) = -1) And ((")
        + kCabeceraTickets + QStringLiteral(".Aplazado) = -1))"));
}

int64_t libera_mesas_terminales(db::Database& base)
{
    // The moment a lock was taken goes with it, where the file keeps it.
    const bool conFecha = base.fieldExists(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("FechaFlag"));
    // There is no condition: the flags of all tickets are cleared, whichever terminal holds them,
    // and the count includes tickets that were already free. libera_mesas_retenidas is the
    // selective form.
    return base.execute(QStringLiteral("UPDATE ") + kCabeceraTickets + QStringLiteral(" SET ") + kCabeceraTickets
        + QStringLiteral(".flag = '0'") + (conFecha ? QStringLiteral(", [FechaFlag] = Null") : QString()));
}

// Builds the list in three steps: terminal names into a hash, held tickets through a cursor, and
// then the kitchen lines in doubt of each ticket found. The marca is kept exactly as stored,
// because the release compares it again.
std::vector<MesaRetenida> mesas_retenidas(db::Database& base)
{
    QHash<qint64, QString> terminales;
    {
        auto c = base.openCursor(QStringLiteral("SELECT [idTerminales], [Descripcion] FROM [Terminales]"));
        for (; !c->eof(); c->moveNext())
            terminales.insert(db::toLong(c->value(0)), db::toText(c->value(1)));
    }
    std::vector<MesaRetenida> r;
    // The query drops the plain empty marks; the number test below drops the rest. A mark of "00"
    // passes here but reads as 0 and is skipped, as is a mark that is no whole number.
    auto c = base.openCursor(QStringLiteral("SELECT [Numero], [Mesa], [flag] FROM ") + kCabeceraTickets
        + QStringLiteral(" WHERE [flag] Is Not Null AND [flag] <> '0' AND [flag] <> '' ORDER BY [Numero]"));
    for (; !c->eof(); c->moveNext()) {
        MesaRetenida m;
        m.marca = db::toText(c->value(2));
        // A mark that reads as the number 0 holds nothing.
        bool ok = false;
        const qint64 terminal = m.marca.trimmed().toLongLong(&ok);
        if (!ok || terminal == 0)
            continue;
        m.numero = int32_t(db::toLong(c->value(0)));
        m.mesa = int32_t(db::toLong(c->value(1)));
        const auto t = terminales.constFind(terminal);
        // A known terminal shows as number and description, such as "3 - Barra"; one missing from
        // the table shows its bare mark, so the ticket is still listed.
        m.terminal = t == terminales.cend() ? m.marca : QStringLiteral("%1 - %2").arg(terminal).arg(*t);
        r.push_back(std::move(m));
    }
    // The cursor is closed before the loop below runs further queries on the same database.
    c.reset();
    for (MesaRetenida& m : r) {
        const std::vector<EnvioSinMarcas> envios = envios_sin_marcas(base, m.numero);
        if (!envios.empty())
            m.sin_marcas = texto_envios_sin_marcas(base, envios);
    }
    return r;
}

int64_t libera_mesas_retenidas(db::Database& base, const std::vector<MesaRetenida>& mesas)
{
    const bool conFecha = base.fieldExists(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("FechaFlag"));
    // The mark must still be the one that was read. If the list showed "3" and terminal 5 has
    // taken the ticket since, no row matches and the new lock stays.
    const QString sql = QStringLiteral("UPDATE ") + kCabeceraTickets + QStringLiteral(" SET [flag] = '0'")
        + (conFecha ? QStringLiteral(", [FechaFlag] = Null") : QString())
        + QStringLiteral(" WHERE [Numero] = ? AND [flag] = ?");
    // The tickets are freed together: an error in one undoes those before it. The count may be
    // lower than the size of the list, since tickets whose mark changed add 0.
    db::Transaction t(base);
    int64_t n = 0;
    for (const MesaRetenida& m : mesas)
        n += base.execute(sql, { m.numero, m.marca });
    t.commit();
    return n;
}

// Finds kitchen sendings in doubt on tickets that no terminal holds, to complete what
// mesas_retenidas gathers.
std::vector<EnvioSinMarcasMesa> envios_sin_marcas_sueltos(
    db::Database& base, const std::vector<MesaRetenida>& retenidas)
{
    std::vector<EnvioSinMarcasMesa> r;
    for (const int32_t numero : tickets_con_envios_sin_marcas(base)) {
        // A held ticket already carries these lines in its sin_marcas, so listing it here would
        // tell the same thing twice.
        if (std::any_of(retenidas.begin(), retenidas.end(), [numero](const MesaRetenida& m) { return m.numero == numero; }))
            continue;
        const std::vector<EnvioSinMarcas> envios = envios_sin_marcas(base, numero);
        if (envios.empty())
            continue;
        EnvioSinMarcasMesa e;
        e.numero = numero;
        auto c = base.openCursor(QStringLiteral("SELECT [Mesa] FROM ") + kCabeceraTickets + QStringLiteral(" WHERE [Numero] = ?"),
            { numero });
        // A ticket without a header row is still reported; its mesa is then left as the structure
        // sets it.
        if (!c->eof())
            e.mesa = int32_t(db::toLong(c->value(0)));
        e.lineas = texto_envios_sin_marcas(base, envios);
        r.push_back(std::move(e));
    }
    return r;
}

// Joins the doubtful lines of held and loose tickets into one warning. Without any the result is
// empty, which pregunta_liberar_mesas uses to leave the paragraph out.
QString aviso_envios_sin_marcas(const std::vector<MesaRetenida>& mesas, const std::vector<EnvioSinMarcasMesa>& sueltos)
{
    QStringList cocina;
    for (const MesaRetenida& m : mesas)
        if (!m.sin_marcas.isEmpty())
            cocina << QStringLiteral("Mesa %1 (ticket %2):\n").arg(m.mesa).arg(m.numero) + m.sin_marcas;
    for (const EnvioSinMarcasMesa& e : sueltos)
        cocina << QStringLiteral("Mesa %1 (ticket %2):\n").arg(e.mesa).arg(e.numero) + e.lineas;
    if (cocina.isEmpty())
        return {};
    return QStringLiteral("Atención: no consta si estas líneas llegaron a cocina. Un terminal empezó a enviarlas y "
                          "no llegó a guardar cómo terminó el envío (se apagó o perdió la conexión): pueden estar "
                          "ya en cocina o no haberse impreso nunca.\n\n")
        + cocina.join(QStringLiteral("\n\n"))
        + QStringLiteral("\n\nCompruebe en cocina si las tienen. Cuando se vuelva a pulsar Cocina en esa mesa, el "
                         "terminal preguntará si imprimirlas otra vez: Sí puede hacer que se preparen dos veces; No, "
                         "que no se preparen nunca si no llegaron.");
}

QString pregunta_liberar_mesas(const std::vector<MesaRetenida>& mesas, const std::vector<EnvioSinMarcasMesa>& sueltos)
{
    QStringList lineas;
    // The terminal's text is put in last, so a percent sign and digit within a description are not
    // taken for a place mark. With the number put in after it, a description holding "%2" would be
    // altered.
    for (const MesaRetenida& m : mesas)
        lineas << QStringLiteral("Mesa %1 (ticket %2): %3").arg(m.mesa).arg(m.numero).arg(m.terminal);
    const QString aviso = aviso_envios_sin_marcas(mesas, sueltos);
    return QStringLiteral("Estas mesas están retenidas por los terminales:\n\n") + lineas.join(u'\n')
        + (aviso.isEmpty() ? QString() : QStringLiteral("\n\n") + aviso)
        + QStringLiteral("\n\nUn terminal que aún trabaja con una de ellas la perderá: otro podrá abrirla y "
                         "cobrarla. ¿Desea liberarlas?");
}

// Compacts the company into a work file, checks that copy, and only then lets it take the
// company's name. Until that rename the company file keeps its place, so a failed compaction or
// check leaves it as the one in use. Errors go to the caller after the work file is removed.
void repara_fichero_empresa(const QString& fichero)
{
    if (db::onServer()) {
        // The server keeps its tables sound itself: repairing is taking back
        // their free space, with nobody else in the company.
        if (!db::storageExists(fichero))
            throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(fichero));
        if (db::storageInUse(fichero))
            throw VqError(err::DatabaseLocked, kEmpresaEnUso);
        db::compactStorage(fichero);
        return;
    }
    const QString ruta = ruta_actual(fichero);
    const QString trabajo = ruta_actual(kFicheroReparacion);
    if (!QFileInfo(ruta).isFile())
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(fichero));
    // What an earlier run left behind would stop the compaction.
    borra_base(trabajo);
    // A first test before the long work; the same test is repeated just before the rename because
    // a terminal may open the file during the compaction.
    if (db::Database::inUse(ruta))
        throw VqError(err::DatabaseLocked, kEmpresaEnUso);
    try {
        db::Database::compact(ruta, trabajo);
        // An empty text means that no problem was found; otherwise the copy is dropped and the
        // text goes into the error.
        const QString problemas = db::Database::integrityCheck(trabajo);
        if (!problemas.isEmpty())
            throw VqError(err::NotADatabase,
                QStringLiteral("La copia compactada de '%1' no es correcta: %2").arg(fichero, problemas));
        // Checked again at the last moment: a terminal that opened the file
        // meanwhile keeps it.
        if (db::Database::inUse(ruta))
            throw VqError(err::DatabaseLocked, kEmpresaEnUso);
        renombra_reemplazando(trabajo, ruta);
        // These side files belong to the database just replaced and not to the compacted one, so
        // they go after the rename and not before it, when a failure would still leave the old
        // file in use.
        QFile::remove(ruta + QStringLiteral("-wal"));
        QFile::remove(ruta + QStringLiteral("-shm"));
    } catch (...) {
        // The error is passed on unchanged once the work file and its side files are gone.
        borra_base(trabajo);
        throw;
    }
}

// The tables emptied in a new company that does not keep the movements. Tables not named here are
// carried over whole, so a new table of documents or movements has to be added or its rows would
// appear in each new company.
const QStringList& tablas_vaciadas_nueva_empresa()
{
    static const QStringList tablas { QStringLiteral("Cabecera Facturas de Compra"),
        QStringLiteral("Lineas Facturas de Compra"), QStringLiteral("Cabecera Facturas de Venta"),
        QStringLiteral("Lineas Facturas de Venta"), QStringLiteral("Cabecera Facturas ProForma"),
        QStringLiteral("Lineas Facturas ProForma"), QStringLiteral("Cabecera Notas de Compra"),
        QStringLiteral("Lineas Notas de Compra"), QStringLiteral("Cabecera Notas de Venta"),
        QStringLiteral("Lineas Notas de Venta"), QStringLiteral("Cabecera Pedidos a Proveedores"),
        QStringLiteral("Lineas Pedidos a Proveedores"), QStringLiteral("Cabecera Pedidos de Clientes"),
        QStringLiteral("Lineas Pedidos de Clientes"), QStringLiteral("Cabecera Presupuestos de Venta"),
        QStringLiteral("Lineas Presupuestos de Venta"), QStringLiteral("Cabecera Tickets de Venta"),
        QStringLiteral("Lineas Tickets de Venta"), QStringLiteral("Cobros de Notas de Venta"),
        QStringLiteral("Histórico Cierres Caja"), QStringLiteral("Gastos"), QStringLiteral("Ingresos"),
        QStringLiteral("Pagos a Camareros"), QStringLiteral("Pagos a Proveedores"),
        QStringLiteral("Pagos a Representantes"), QStringLiteral("Pagos de Notas de Compra"),
        QStringLiteral("Recibos de Clientes"), QStringLiteral("Reservas"),
        QStringLiteral("Cabecera Albaranes de Compra"), QStringLiteral("Lineas Albaranes de Compra"),
        QStringLiteral("Cabecera Albaranes de Venta"), QStringLiteral("Lineas Albaranes de Venta") };
    return tablas;
}

QString nombre_fichero_empresa(int codigo)
{
    // Pads to two digits: 7 gives 07.MDB and 12 gives 12.MDB. A code of 100 would give three
    // digits, while crea_fichero_empresa takes the first two characters of the name for its work
    // files; its range check keeps such codes out.
    return QStringLiteral("%1.MDB").arg(codigo, 2, 10, QLatin1Char('0'));
}

namespace {
    // The copy of the open company becomes the new one: its row of [Datos
    // Empresa] takes `columnas` and, unless `conserva_movimientos`, its
    // documents and movements go; one transaction.
    void prepara_nueva_empresa(db::Database& copia, const QVariantMap& columnas, bool conserva_movimientos)
    {
        // The field is added before the transaction and before the row is edited, so that columnas
        // may hold a value for it. It is not part of what a rollback undoes; the callers drop the
        // whole copy on an error.
        if (!copia.fieldExists(QStringLiteral("Datos Empresa"), QStringLiteral("Contraseña"))) {
            db::FieldDef f(QStringLiteral("Contraseña"), db::FieldType::Text, 25);
            f.defaultValue = QStringLiteral("\"\"");
            f.allowZeroLength = true;
            copia.addField(QStringLiteral("Datos Empresa"), f);
        }
        db::Transaction t(copia);
        {
            // The block ends the life of the recordset before the tables are emptied and the
            // transaction is committed.
            auto rs = copia.openRecordset(QStringLiteral("Datos Empresa"), db::RecordsetType::Table);
            if (rs->eof())
                throw VqError(
                    err::NoCurrentRecord, QStringLiteral("La empresa abierta no tiene sus datos en [Datos Empresa]"));
            rs->moveFirst();
            rs->edit();
            // Each key of the map is a field name of the table. Only the first row is edited, and
            // fields not in the map keep the values of the company copied.
            for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
                rs->setValue(it.key(), it.value());
            rs->update();
        }
        if (!conserva_movimientos) {
            for (const QString& tabla : tablas_vaciadas_nueva_empresa())
                copia.execute(QStringLiteral("DELETE * FROM [") + tabla + QStringLiteral("]"));
        }
        t.commit();
    }

    // On a server: the open company's schema copied whole into a work
    // schema, made the new company there, and renamed only when complete
    // and only if no company of that name appeared meanwhile.
    QString crea_empresa_en_servidor(const QString& nombre, const QVariantMap& columnas, bool conserva_movimientos)
    {
        // An early refusal that spares copying a whole company; the rename at the end decides if
        // the name is taken meanwhile.
        if (db::storageExists(nombre))
            throw VqError(err::FileIo, QStringLiteral("El archivo '%1' ya existe").arg(nombre));
        const QString trabajo = db::serverWorkName(nombre);
        try {
            {
                // The source is opened read only, and the changes go to the copy alone. The inner
                // block closes both databases before the work schema is compacted and renamed.
                auto origen = db::Database::open(estado().FicheroEmpresa, { .readOnly = true });
                auto copia = db::Database::open(trabajo, { .create = true });
                db::copyDatabase(*origen, *copia);
                origen->close();
                prepara_nueva_empresa(*copia, columnas, conserva_movimientos);
                copia->close();
            }
            // Emptied tables leave free space to take back; a copy that keeps its movements has
            // had nothing deleted.
            if (!conserva_movimientos)
                db::compactStorage(trabajo);
            db::renameStorage(trabajo, nombre);
        } catch (...) {
            // A failure to remove the work schema is swallowed, so that the caller gets the error
            // that stopped the creation and not a later one.
            try {
                db::removeStorage(trabajo);
            } catch (...) {
            }
            throw;
        }
        return nombre;
    }
} // namespace

// Makes the new company from a copy of the open one and returns its bare file name. The copy is
// changed, compacted when its movements were removed, and then given the final name. If a step
// fails the work files are deleted and the error goes on, with no half-made company under the
// final name.
QString crea_fichero_empresa(int codigo, const QVariantMap& columnas, bool conserva_movimientos)
{
    if (codigo < 1 || codigo > 99)
        throw VqError(err::Generic, kCodigoEmpresaFueraDeRango);
    const QString nombre = nombre_fichero_empresa(codigo);
    if (db::onServer())
        return crea_empresa_en_servidor(nombre, columnas, conserva_movimientos);
    const QString destino = ruta_actual(nombre);
    // Refuses a taken name before the copy is made; renombra_sin_reemplazar tests it again in the
    // same step that gives the name.
    if (QFileInfo::exists(destino))
        throw VqError(err::FileIo, QStringLiteral("El archivo '%1' ya existe").arg(nombre));
    const QString origen = ruta_actual(estado().FicheroEmpresa);
    // Work names that the scan of company files never takes for a company.
    const QString trabajo = ruta_actual(QStringLiteral("NUEVAEMPRESA_%1.TMP").arg(nombre.left(2)));
    const QString compactado = ruta_actual(QStringLiteral("NUEVAEMPRESA_%1.COMPACTA.TMP").arg(nombre.left(2)));
    // Files left by an earlier run with the same code would be in the way of the new copies.
    borra_base(trabajo);
    borra_base(compactado);
    try {
        // The open company goes on working: the copy is the state of one
        // moment of the live file, whatever other terminals write meanwhile.
        backupDatabaseFile(origen, trabajo);
        {
            auto copia = db::Database::open(trabajo);
            if (!copia->fieldExists(QStringLiteral("Datos Empresa"), QStringLiteral("Contraseña"))) {
                db::FieldDef f(QStringLiteral("Contraseña"), db::FieldType::Text, 25);
                f.defaultValue = QStringLiteral("\"\"");
                f.allowZeroLength = true;
                copia->addField(QStringLiteral("Datos Empresa"), f);
            }
            prepara_nueva_empresa(*copia, columnas, conserva_movimientos);
            // Closed before the file is compacted or renamed, since both work on the file by its
            // path.
            copia->close();
        }
        // Names the file that will become the company. For code 7 it is NUEVAEMPRESA_07.TMP when
        // the movements stay, and NUEVAEMPRESA_07.COMPACTA.TMP when they go and the first copy has
        // been compacted and removed.
        QString final_ = trabajo;
        if (!conserva_movimientos) {
            db::Database::compact(trabajo, compactado);
            borra_base(trabajo);
            final_ = compactado;
        }
        renombra_sin_reemplazar(final_, destino);
    } catch (...) {
        borra_base(trabajo);
        borra_base(compactado);
        throw;
    }
    return nombre;
}

void copia_empresa_servidor(const QString& fichero, bool al_servidor, const db::ServerSettings& servidor,
    const std::function<void(const QString&, int, int)>& progreso)
{
    // Checked before the current server settings are touched, so a missing server changes nothing.
    if (!servidor.isSet())
        throw VqError(err::Generic,
            QStringLiteral("No hay ningún servidor indicado en los ajustes (Instalación/Servidor)."));
    // Holds the server settings in force and puts them back when the function ends, by return or
    // by exception. It has to be created before setServer, or it would keep the new settings
    // instead of the old ones.
    struct Vuelta {
        db::ServerSettings antes = db::server();
        ~Vuelta() { db::setServer(antes); }
    } vuelta;
    db::setServer(servidor);
    // Only the file name is used: a path such as datos/07.MDB is taken as 07.MDB in the working
    // folder. The progress function is handed on as it came.
    db::moveCompany(ruta_actual(QFileInfo(fichero).fileName()),
        al_servidor ? db::MoveDirection::ToServer : db::MoveDirection::FromServer, progreso);
}

} // namespace vq
