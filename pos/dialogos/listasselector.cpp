#include "pos/dialogos/listasselector.h"

#include "platform/db/database.h"
#include "platform/error.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"

namespace vq::pos {

namespace {

    QString corchetes(const QString& nombre) { return u'[' + nombre + u']'; }

    // The field of a table as the definition spells it.
    QString campo_definido(const db::TableDef& def, const QString& campo)
    {
        const db::FieldDef* f = def.field(campo);
        if (!f)
            throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección"));
        return f->name;
    }

    // The first field of the table's first index (the key a seek looks for),
    // or its first field when it has no index.
    QString campo_clave(const db::TableDef& def)
    {
        if (!def.indexes.isEmpty() && !def.indexes.first().fields.isEmpty())
            return campo_definido(def, def.indexes.first().fields.first());
        if (def.fields.isEmpty())
            throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección"));
        return def.fields.first().name;
    }

    // One field of the row of a table whose key is the given value, through
    // formatea_valor; nullopt when there is no such row.
    std::optional<QString> campo_por_clave(
        db::Database& base, const QString& tabla, const QVariant& clave, const QString& campo)
    {
        const db::TableDef def = base.tableDef(tabla);
        const QString sql
            = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                  .arg(corchetes(campo_definido(def, campo)), corchetes(def.name), corchetes(campo_clave(def)));
        auto rs = base.openRecordset(sql, db::RecordsetType::Snapshot, db::Params { clave });
        if (rs->eof())
            return std::nullopt;
        return formatea_valor(rs->value(0));
    }

    const QString NoExiste = QStringLiteral(" ¡¡ NO EXISTE !! ");

} // namespace

db::Database& base_datos_empresa()
{
    EstadoGlobal& e = estado();
    if (!e.BaseDatosEmpresa)
        e.BaseDatosEmpresa = abrir_base_datos(ruta_aplicacion() + u'/' + e.FicheroEmpresa);
    if (!e.BaseDatosEmpresa)
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo"));
    return *e.BaseDatosEmpresa;
}

std::vector<ColumnaLista> columnas_tarifa(const QString& modelo)
{
    if (modelo == QStringLiteral("1"))
        return { { QStringLiteral("Tarifa"), 900, false }, { QStringLiteral("Precio"), 1500, true } };
    if (modelo == QStringLiteral("2"))
        return { { QStringLiteral("Tipo"), 1000, false }, { QStringLiteral("% Descuento"), 1400, true } };
    if (modelo == QStringLiteral("3"))
        return { { QStringLiteral("Talla"), 950, false }, { QStringLiteral("Color"), 950, false },
            { QStringLiteral("Cantidad"), 900, true }, { QStringLiteral("Notas"), 1500, false } };
    return {};
}

QString titulo_tarifa(db::Database& base, const QString& modelo, const QString& refArticulo)
{
    QString inicio;
    if (modelo == QStringLiteral("1"))
        inicio = QStringLiteral("Tarifa del artículo ");
    else if (modelo == QStringLiteral("2"))
        inicio = QStringLiteral("Descuentos del artículo ");
    else if (modelo == QStringLiteral("3"))
        inicio = QStringLiteral("Tallas y Colores del artículo ");
    else
        return {};
    const auto descripcion
        = campo_por_clave(base, QStringLiteral("Articulos"), refArticulo, QStringLiteral("Descripcion"));
    return inicio + refArticulo + QStringLiteral(" - ") + descripcion.value_or(NoExiste);
}

void carga_filas_tarifa(
    db::Database& base, const QString& modelo, const QString& refArticulo, int32_t codCliente, FilasLista& filas)
{
    filas.filas.clear();
    filas.preseleccion = -1;
    std::unique_ptr<db::Recordset> rs;
    if (modelo == QStringLiteral("1"))
        rs = base.openRecordset(QStringLiteral("SELECT * FROM [Articulos] WHERE [Referencia] = ?"),
            db::RecordsetType::Snapshot, db::Params { refArticulo });
    else if (modelo == QStringLiteral("2"))
        rs = base.openRecordset(QStringLiteral("SELECT * FROM [Tabla Descuentos]"), db::RecordsetType::Snapshot);
    else if (modelo == QStringLiteral("3"))
        rs = base.openRecordset(
            QStringLiteral("SELECT * FROM [Articulos por Tallas] WHERE [Articulo] = ? ORDER BY [Linea]"),
            db::RecordsetType::Snapshot, db::Params { refArticulo });
    else
        throw VqError(err::SqlSyntax, QStringLiteral("Modo de lista desconocido"));
    if (rs->eof())
        return;
    rs->moveFirst();
    if (modelo == QStringLiteral("1")) {
        const int moneda = estado().MonedaPrincipal;
        for (int n = 1; n <= 9; ++n) {
            const QString campo = QStringLiteral("PVP %1").arg(n);
            filas.filas.push_back({ campo, formatea_valor(rs->value(campo), moneda) });
        }
    } else if (modelo == QStringLiteral("2")) {
        const int32_t filaArticulo = texto_a_long(
            campo_por_clave(base, QStringLiteral("Articulos"), refArticulo, QStringLiteral("Tabla Descuento"))
                .value_or(QString()));
        int32_t tablaCliente = texto_a_long(
            campo_por_clave(base, QStringLiteral("Clientes"), codCliente, QStringLiteral("Tabla Descuento"))
                .value_or(QString()));
        if (tablaCliente == 0)
            tablaCliente = 1;
        for (int n = 1; n <= 5; ++n) {
            const QString campo = QStringLiteral("C%1%2").arg(tablaCliente).arg(n);
            filas.filas.push_back({ QString::number(n), formatea_valor(rs->value(campo), tipo_valor::Descuento) });
        }
        if (filaArticulo != 0) {
            if (filaArticulo < 1 || filaArticulo > 5)
                throw VqError(9, QStringLiteral("El subíndice está fuera del intervalo"));
            filas.preseleccion = filaArticulo - 1;
        }
    } else {
        rs->moveLast();
        rs->moveFirst();
        while (!rs->eof()) {
            filas.filas.push_back({ formatea_valor(rs->value(QStringLiteral("Talla"))),
                formatea_valor(rs->value(QStringLiteral("Color"))),
                formatea_valor(rs->value(QStringLiteral("Cantidad")), tipo_valor::Cantidades),
                formatea_valor(rs->value(QStringLiteral("Notas"))) });
            rs->moveNext();
        }
    }
}

CamposDetalle resuelve_campos_detalle(
    db::Database& base, const QString& tabla, const QString& campo1, const QString& campo2)
{
    const db::TableDef def = base.tableDef(tabla);
    return { def.name, campo_definido(def, campo1), campo_definido(def, campo2) };
}

void carga_filas_detalle(db::Database& base, const CamposDetalle& campos, FilasLista& filas)
{
    filas.filas.clear();
    filas.preseleccion = -1;
    const CamposDetalle c = resuelve_campos_detalle(base, campos.tabla, campos.campo1, campos.campo2);
    const QString sql = QStringLiteral("SELECT %1,%2 FROM %3 ORDER BY %1")
                            .arg(corchetes(c.campo1), corchetes(c.campo2), corchetes(c.tabla));
    auto rs = base.openRecordset(sql, db::RecordsetType::Snapshot);
    if (rs->eof())
        return;
    rs->moveLast();
    rs->moveFirst();
    while (!rs->eof()) {
        filas.filas.push_back({ formatea_valor(rs->value(0)), formatea_valor(rs->value(1)) });
        rs->moveNext();
    }
}

CamposDetalle campos_de_tabla(db::Database& base, const QString& tabla)
{
    const db::TableDef def = base.tableDef(tabla);
    if (def.fields.size() < 2)
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección"));
    return { def.name, def.fields[0].name, def.fields[1].name };
}

void ordena_lista_por_columna(OrdenCabeceras& orden, int columna)
{
    if (columna < 0)
        return;
    if (size_t(columna) >= orden.imagenes.size())
        orden.imagenes.resize(size_t(columna) + 1, 0);
    const bool eraAscendente = orden.imagenes[size_t(columna)] == 1;
    for (int& imagen : orden.imagenes)
        imagen = 0;
    orden.imagenes[size_t(columna)] = eraAscendente ? 2 : 1;
    orden.descendente = eraAscendente;
    orden.columna = columna;
}

} // namespace vq::pos
