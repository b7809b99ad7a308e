// Base-table step, sections 40 and 41: the step log table and, in the run
// that creates it, the one-time import of the print formats of ACT325.MDB.
#include "schema/campos_base.h"

#include "platform/db/storage.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "core/errores.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace vq::schema::campos_base {

namespace {

    const QString kTablaLog = QStringLiteral("Actualizaciones");
    const QString kFicheroFormatos = QStringLiteral("ACT325.MDB");
    const QString kActualizacion325 = QStringLiteral("Actualizacion325");
    const QString kFormatos = QStringLiteral("Formatos Impresion Documentos");
    const QString kCampos = QStringLiteral("Campos Impresion Documentos");

    // The file of that name in the working folder (a regular file), or an
    // empty text.
    QString busca_fichero_formatos()
    {
        const QDir carpeta = QDir::current();
        const QStringList nombres = carpeta.entryList(QDir::Files | QDir::Hidden);
        for (const QString& n : nombres) {
            if (n.compare(kFicheroFormatos, Qt::CaseInsensitive) != 0)
                continue;
            const QFileInfo info(carpeta.filePath(n));
            if (info.isFile())
                return info.absoluteFilePath();
        }
        return QString();
    }

    void comprueba_nombre(const QString& nombre)
    {
        if (nombre.isEmpty() || nombre.contains(u'[') || nombre.contains(u']'))
            throw VqError(err::Generic, QStringLiteral("El nombre de campo '%1' no es válido").arg(nombre));
    }

    // The fields of the first unique index (the key by which rows match).
    QStringList clave(const db::TableDef& def)
    {
        for (const db::IndexDef& i : def.indexes)
            if (i.primary)
                return i.fields;
        for (const db::IndexDef& i : def.indexes)
            if (i.unique)
                return i.fields;
        throw VqError(err::Generic, QStringLiteral("La tabla '%1' no tiene clave").arg(def.name));
    }

    // Copies one row of the source into the company table: columns by
    // position, the row found by its key or added.
    void copia_fila(
        db::Database& destino, const db::TableDef& def, const QStringList& campos_clave, const db::Recordset& origen)
    {
        const int columnas = std::min(origen.fieldCount(), int(def.fields.size()));
        QStringList condiciones;
        QVariantList valores_clave;
        for (const QString& k : campos_clave) {
            int pos = -1;
            for (int i = 0; i < columnas; ++i)
                if (def.fields[i].name.compare(k, Qt::CaseInsensitive) == 0)
                    pos = i;
            if (pos < 0)
                throw VqError(err::Generic, QStringLiteral("Falta el campo clave '%1' en el origen").arg(k));
            comprueba_nombre(k);
            condiciones << QStringLiteral("[%1]=?").arg(k);
            valores_clave << origen.value(pos);
        }
        auto rs = destino.openRecordset(
            QStringLiteral("SELECT * FROM [%1] WHERE %2").arg(def.name, condiciones.join(QStringLiteral(" AND "))),
            db::RecordsetType::Dynaset, db::Params(valores_clave));
        if (rs->eof())
            rs->addNew();
        else
            rs->edit();
        for (int i = 0; i < columnas; ++i)
            rs->setValue(def.fields[i].name, origen.value(i));
        rs->update();
        rs->close();
    }

} // namespace

void importa_formatos_impresion(db::Database& destino, const QString& fichero_origen)
{
    db::OpenOptions opciones;
    opciones.readOnly = true;
    // A file shipped with the program: read from the folder even when the
    // company files live on a server.
    auto origen = db::openLocalFile(fichero_origen, opciones);
    const db::TableDef def_formatos = destino.tableDef(kFormatos);
    const db::TableDef def_campos = destino.tableDef(kCampos);
    const QStringList clave_formatos = clave(def_formatos);
    const QStringList clave_campos = clave(def_campos);

    db::Transaction t(destino);
    auto formatos
        = origen->openRecordset(QStringLiteral("SELECT * FROM [%1]").arg(kFormatos), db::RecordsetType::Snapshot);
    while (!formatos->eof()) {
        copia_fila(destino, def_formatos, clave_formatos, *formatos);
        // The items of this format, by its code (the first column).
        auto campos = origen->openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Codigo]=?").arg(kCampos),
            db::RecordsetType::Snapshot, db::Params { formatos->value(0) });
        while (!campos->eof()) {
            copia_fila(destino, def_campos, clave_campos, *campos);
            campos->moveNext();
        }
        campos->close();
        formatos->moveNext();
    }
    formatos->close();
    t.commit();
    origen->close();
}

void secciones_actualizaciones(db::Database& base)
{
    // Its error box shows once the section let the write lock go.
    const ErroresTrasBloqueo tras_el_bloqueo;
    bool creada = false;
    // 40: the step log table.
    seccion(base, [&] {
        if (hay_tabla(base, kTablaLog))
            return;
        db::TableDef t;
        t.name = kTablaLog;
        t.fields = { texto(QStringLiteral("Numero Actualizacion"), 25), fecha(QStringLiteral("Fecha")) };
        t.indexes = { indice_primario(QStringLiteral("ACT_NUM"), { QStringLiteral("Numero Actualizacion") }) };
        base.createTable(t);
        creada = true;
    });
    if (!creada)
        return;

    // 41: only in the run that created the table.
    seccion(base, [&] {
        {
            auto rs
                = base.openRecordset(QStringLiteral("SELECT * FROM [Actualizaciones] WHERE [Numero Actualizacion]=?"),
                    db::RecordsetType::Snapshot, db::Params { kActualizacion325 });
            if (!rs->eof())
                return;
        }
        const QString fichero = busca_fichero_formatos();
        if (fichero.isEmpty())
            return;
        // A failed import shows the error box and leaves the company file as
        // it was; then neither the setting nor the log row is written.
        try {
            importa_formatos_impresion(base, fichero);
        } catch (const std::exception& e) {
            muestra_error(e);
            return;
        }
        eventos();
        settings().save(QStringLiteral("Actualizaciones"), kActualizacion325, QStringLiteral("Si"));
        eventos();
        base.execute(QStringLiteral("INSERT INTO [Actualizaciones] ([Numero Actualizacion], [Fecha]) VALUES (?, ?)"),
            db::Params { kActualizacion325, QDateTime(QDate::currentDate(), QTime(0, 0)) });
        eventos();
    });
}

} // namespace vq::schema::campos_base
