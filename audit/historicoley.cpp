#include "audit/historicoley.h"

#include "audit/textoscolumnas.h"
#include "core/estado.h"
#include "documents/documentos.h"
#include "platform/db/database.h"
#include "platform/error.h"

#include <QDateTime>

namespace vq::auditoria {

namespace {

    // History header column, and the header column it is copied from.
    struct CampoCopiado {
        const char* historico;
        const char* documento;
    };

    constexpr CampoCopiado kCamposCabecera[] = { { "Numero", "Numero" }, { "ClienteProveedor", "Cliente" },
        { "SuDocumento", "SuDocumento" }, { "fecha", "Fecha" }, { "Observaciones", "Observaciones" },
        { "Representante", "Representante" }, { "comision", "Comision" }, { "AplicarComision", "Aplicar Comision" },
        { "FormaDePago", "Forma de Pago" }, { "FechaCaducidad", "Fecha Caducidad" },
        { "RealizadoPor", "Realizado por" }, { "Facturado", "Facturado" }, { "Documento", "Documento" },
        { "RazonSocial", "Razon Social" }, { "Domicilio", "Domicilio" }, { "CodigoPostal", "Codigo Postal" },
        { "Poblacion", "Poblacion" }, { "Provincia", "Provincia" }, { "Pais", "Pais" }, { "Telefono", "Telefono" },
        { "Notas", "Notas" }, { "Transportista", "Transportista" }, { "TipoPortes", "Tipo Portes" },
        { "DescuentoPP", "Descuento PP" }, { "Gastos", "Gastos" }, { "Portes", "Portes" }, { "Moneda", "Moneda" } };

    constexpr const char* kCamposLinea[] = { "Numero", "Linea", "Descripcion", "Articulo", "Coste", "Talla", "Color",
        "Cantidad", "Precio", "Descuento", "IVA", "RE" };

    QString sql_insercion(const QString& tabla, const QStringList& columnas)
    {
        QStringList marcas;
        QStringList nombres;
        for (const QString& c : columnas) {
            nombres << QLatin1Char('[') + c + QLatin1Char(']');
            marcas << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
            .arg(tabla, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    }

    // The text values of a row bound for the history table, for the length check.
    QList<QPair<QString, QString>> textos(const QStringList& columnas, const QVariantList& valores)
    {
        QList<QPair<QString, QString>> out;
        for (int i = 0; i < columnas.size(); ++i)
            if (valores[i].metaType().id() == QMetaType::QString)
                out.append({ columnas[i], valores[i].toString() });
        return out;
    }

} // namespace

const QStringList& tipos_historico_documentos()
{
    static const QStringList tipos { QStringLiteral("Facturas de Venta"), QStringLiteral("Notas de Venta"),
        QStringLiteral("Presupuestos de Venta"), QStringLiteral("Facturas ProForma"),
        QStringLiteral("Pedidos de Clientes"), QStringLiteral("Albaranes de Venta") };
    return tipos;
}

int32_t guarda_historico_documento(int32_t numero, const QString& tipo, const QString& accion)
{
    if (!tipos_historico_documentos().contains(tipo))
        throw VqError(err::Generic,
            QStringLiteral("Los documentos de tipo '%1' no guardan histórico de versiones").arg(tipo));
    db::Database& base = base_empresa_abierta();
    // The names come from the fixed list, and must name tables of this file.
    const db::TableDef cabecera = base.tableDef(QStringLiteral("Cabecera ") + tipo);
    const db::TableDef lineas = base.tableDef(QStringLiteral("Lineas ") + tipo);
    const db::TableDef historico = base.tableDef(QStringLiteral("Historico_Cabecera"));
    const db::TableDef historico_lineas = base.tableDef(QStringLiteral("Historico_Lineas"));
    // The test of a sales kind the history has always made: only the others
    // fill SuDocumento, and only from a header that has the column.
    const bool de_venta = tipo.contains(QStringLiteral("Venta")) || tipo == QStringLiteral("Facturas ProForma");

    auto rs = base.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE Numero = ?").arg(cabecera.name),
        db::RecordsetType::Snapshot, { numero });
    if (rs->eof())
        throw VqError(err::NoCurrentRecord,
            QStringLiteral("No existe el documento %1 de %2: no se puede guardar su histórico").arg(numero).arg(tipo));

    const documentos::TotalesDocumento totales = documentos::calcula_documento(numero, tipo);
    QStringList columnas { QStringLiteral("TipoDocumento"), QStringLiteral("Usuario"), QStringLiteral("accion"),
        QStringLiteral("FechaMod"), QStringLiteral("TotalDocumento") };
    const QDateTime ahora = QDateTime::currentDateTime();
    QVariantList valores { tipo, estado().UsuarioActual, accion,
        QDateTime(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second())),
        QVariant::fromValue(Currency::fromDouble(documentos::valor_total(totales))) };
    for (const CampoCopiado& c : kCamposCabecera) {
        const QString origen = QString::fromLatin1(c.documento);
        if (origen == QLatin1String("SuDocumento") && (de_venta || !cabecera.field(origen)))
            continue;
        columnas << QString::fromLatin1(c.historico);
        valores << rs->value(origen);
    }
    rs->close();
    comprueba_textos(historico, textos(columnas, valores));

    QStringList columnas_linea { QStringLiteral("ID") };
    for (const char* c : kCamposLinea)
        columnas_linea << QString::fromLatin1(c);
    QList<QVariantList> filas;
    auto rl = base.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE Numero = ?").arg(lineas.name),
        db::RecordsetType::Snapshot, { numero });
    for (; !rl->eof(); rl->moveNext()) {
        QVariantList fila { QVariant() };
        for (const char* c : kCamposLinea)
            fila << rl->value(QString::fromLatin1(c));
        comprueba_textos(historico_lineas, textos(columnas_linea, fila));
        filas << fila;
    }
    rl->close();

    db::Transaction transaccion(base);
    base.execute(sql_insercion(historico.name, columnas), valores);
    const auto id = int32_t(base.lastInsertId());
    const QString insercion = sql_insercion(historico_lineas.name, columnas_linea);
    for (QVariantList& fila : filas) {
        fila[0] = id;
        base.execute(insercion, fila);
    }
    transaccion.commit();
    return id;
}

} // namespace vq::auditoria
