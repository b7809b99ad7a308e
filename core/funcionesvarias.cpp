/*
 * Offers small lookups and path builders over the secondary database connection, the settings and
 * the program folder. Ticket and table codes arrive as text and pass through codigo_numerico
 * before they are bound to a query. Failures take different roads: some functions run their body
 * in paso, some catch and return a fallback, and the table-name functions let the exception reach
 * the caller. destino_imagen relies on nombre_carpeta_seguro for the company's folder.
 */
#include "core/funcionesvarias.h"

#include "core/basedatos2.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"

#include <QDir>
#include <QFileInfo>

namespace vq {

namespace {


    QString en_carpeta_programa(const QString& nombre) { return ruta_aplicacion() + u'/' + ruta_local(nombre); }

    // A code given as text, as the number it holds; VqError 13 otherwise.
    qlonglong codigo_numerico(const QString& codigo)
    {
        bool ok = false;
        const qlonglong n = codigo.trimmed().toLongLong(&ok);
        // toLongLong gives 0 on failure, so without this test "12a" or an empty text would query
        // code 0; " 12 " passes as 12 because blanks are trimmed.
        if (!ok)
            throw VqError(13, QStringLiteral("No coinciden los tipos"));
        return n;
    }

} // namespace

void marca_venta_local_articulo(const QString& referencia)
{
    if (referencia.isEmpty())
        return;
    paso([&] {
        conexion_secundaria().execute(
            QStringLiteral("UPDATE [Articulos] SET [ventaLocal] = -1 WHERE [Referencia] = ?"), { referencia });
    });
}

QString dime_foto_articulo(const QString& nombre)
{
    try {
        if (!nombre.isEmpty() && existe_fichero(en_carpeta_programa(nombre)))
            return nombre;
        // The default pictures come before the copy in 1ARTICULOS, so that copy is looked for only
        // when neither default file exists.
        for (const QString& defecto : { QStringLiteral("nofoto.jpg"), QStringLiteral("nofoto_.jpg") })
            if (existe_fichero(en_carpeta_programa(defecto)))
                return defecto;
        const QStringList partes = nombre.split(u'\\');
        // A name without a backslash has one part, and at(1) would be out of range.
        if (partes.size() < 2)
            return {};
        const QString copia = ruta_aplicacion() + QStringLiteral("/1ARTICULOS/") + ruta_local(partes.at(1));
        if (existe_fichero(copia))
            return copia;
    } catch (const std::exception&) {
    }
    return {};
}

bool existe_ruta(const QString& ruta)
{
    // Starts false so that an error absorbed by paso reads as not found.
    bool hay = false;
    paso([&] {
        const QString r = ruta_local(ruta);
        if (r.isEmpty() || r.endsWith(u'/'))
            return;
        hay = QFileInfo::exists(r);
    });
    return hay;
}

bool existe_archivo(const QString& ruta)
{
    bool hay = false;
    paso([&] { hay = existe_fichero(ruta_local(ruta)); });
    return hay;
}

QString formatea_fecha_separador(const QString& fecha, const QString& separador)
{
    const QDateTime d = vb::cdate(fecha);
    // Each part is formatted on its own so the separator is never read as a date pattern; a "d" in
    // it would otherwise turn into the day.
    return d.toString(QStringLiteral("dd")) + separador + d.toString(QStringLiteral("MM")) + separador
        + d.toString(QStringLiteral("yyyy"));
}

bool dime_ticket_aplazado(const QString& numero)
{
    try {
        auto rs = conexion_secundaria().openRecordset(
            QStringLiteral("SELECT [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
            db::RecordsetType::Snapshot, { codigo_numerico(numero) });
        if (rs->eof())
            return true;
        return rs->value(0).toBool();
    } catch (const std::exception&) {
        return true;
    }
}

QString dime_nombre_mesa(const QString& codigo)
{
    auto rs = conexion_secundaria().openRecordset(
        QStringLiteral("SELECT [Nombre], [alias] FROM [Mesas] WHERE [Codigo] = ?"), db::RecordsetType::Snapshot,
        { codigo_numerico(codigo) });
    if (rs->eof())
        return {};
    const QString alias = rs->value(1).toString();
    return alias.isEmpty() ? rs->value(0).toString() : alias;
}

void guarda_alias_mesa(const QString& codigo, const QString& alias)
{
    // The values follow the order of the question marks, alias before code; after an empty alias
    // dime_nombre_mesa falls back to Nombre.
    conexion_secundaria().execute(QStringLiteral("UPDATE [Mesas] SET [alias] = ? WHERE [Codigo] = ?"),
        { alias, codigo_numerico(codigo) });
}

bool dime_invertir_lineas_visor()
{
    return settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("chkInvertirLinVisor")) == QLatin1String("Si");
}

QString nombre_carpeta_seguro(const QString& nombre)
{
    QString r;
    for (QChar c : nombre) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            r += u'_';
        else
            r += c;
    }
    // Runs after the separators are replaced: "Bar/Sol.." becomes "Bar_Sol.." and then "Bar_Sol_";
    // a single dot, as in "S.L", stays.
    while (r.contains(QLatin1String("..")))
        r.replace(QLatin1String(".."), QLatin1String("_"));
    return r.trimmed();
}

DestinoImagen destino_imagen(const QString& origen, const QString& nombre, const QString& carpeta, bool mantiene_nombre)
{
    DestinoImagen d;
    if (mantiene_nombre) {
        d.carpeta = ruta_aplicacion() + u'/' + ruta_local(carpeta);
        d.fichero = d.carpeta + u'/' + ruta_local(nombre);
        d.nombre_guardado = nombre;
        return d;
    }
    // carpeta is joined with nothing in between, so a separator has to come with it: company
    // "Bar/Sol", carpeta "\FOTOS", nombre "7" and origen "C:\x\pan.jpg" give the stored name
    // "Bar_Sol\FOTOS\7.jpg".
    const QString carpeta_empresa = nombre_carpeta_seguro(estado().NombreEmpresa) + carpeta;
    // The extension of the file name only: a dot in a folder name gives none,
    // so the picture never lands outside the company's folder.
    const qsizetype barra = std::max(origen.lastIndexOf(u'/'), origen.lastIndexOf(u'\\'));
    const qsizetype punto = origen.lastIndexOf(u'.');
    const QString extension = punto < 0 || punto < barra ? QString() : origen.mid(punto);
    d.carpeta = ruta_aplicacion() + u'/' + ruta_local(carpeta_empresa);
    d.fichero = d.carpeta + u'/' + nombre + extension;
    d.nombre_guardado = carpeta_empresa + u'\\' + nombre + extension;
    return d;
}

} // namespace vq
