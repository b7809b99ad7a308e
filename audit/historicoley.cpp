#include "audit/historicoley.h"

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
    const QString cabecera = QStringLiteral("Cabecera ") + tipo;
    const QString lineas = QStringLiteral("Lineas ") + tipo;
    for (const QString& t : { cabecera, lineas })
        if (!base.tableExists(t))
            throw VqError(err::TableNotFound, QStringLiteral("No se encuentra la tabla '%1'").arg(t));
    // The test of a sales kind the history has always made: only the others
    // fill SuDocumento, and only from a header that has the column.
    const bool de_venta = tipo.contains(QStringLiteral("Venta")) || tipo == QStringLiteral("Facturas ProForma");
    const bool su_documento = !de_venta && base.fieldExists(cabecera, QStringLiteral("SuDocumento"));

    // The total as the document shows it, from the header and lines just
    // written, in the document's own currency whatever the main one is.
    const documentos::TotalesDocumento totales = documentos::calcula_documento(numero, tipo);
    if (!totales.encontrado)
        throw VqError(err::NoCurrentRecord,
            QStringLiteral("No existe el documento %1 de %2: no se puede guardar su histórico").arg(numero).arg(tipo));
    QStringList columnas { QStringLiteral("TipoDocumento"), QStringLiteral("Usuario"), QStringLiteral("accion"),
        QStringLiteral("FechaMod"), QStringLiteral("TotalDocumento") };
    QStringList origen(columnas.size(), QStringLiteral("?"));
    for (const CampoCopiado& c : kCamposCabecera) {
        if (!su_documento && qstrcmp(c.documento, "SuDocumento") == 0)
            continue;
        columnas << QLatin1Char('[') + QString::fromLatin1(c.historico) + QLatin1Char(']');
        origen << QLatin1Char('[') + QString::fromLatin1(c.documento) + QLatin1Char(']');
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    const QVariantList valores { tipo, estado().UsuarioActual, accion,
        QDateTime(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second())),
        QVariant::fromValue(documentos::importe_total_propio(totales)), numero };

    QStringList columnas_linea { QStringLiteral("ID") };
    QStringList origen_linea;
    for (const char* c : kCamposLinea) {
        columnas_linea << QString::fromLatin1(c);
        origen_linea << QString::fromLatin1(c);
    }

    // Everything in one savepoint of the caller's transaction (or a
    // transaction of its own): a refused value leaves no part of the version.
    // The file refuses a text longer than its history column.
    db::Transaction transaccion(base);
    // Values go over as stored (a Null stays Null); the file converts each to
    // its history column.
    if (base.execute(QStringLiteral("INSERT INTO Historico_Cabecera (%1) SELECT TOP 1 %2 FROM [%3] WHERE Numero = ?")
                         .arg(columnas.join(QStringLiteral(", ")), origen.join(QStringLiteral(", ")), cabecera),
            valores)
        != 1)
        throw VqError(err::NoCurrentRecord,
            QStringLiteral("No existe el documento %1 de %2: no se puede guardar su histórico").arg(numero).arg(tipo));
    const auto id = int32_t(base.lastInsertId());
    base.execute(QStringLiteral("INSERT INTO Historico_Lineas (ID, %1) SELECT ?, %1 FROM [%2] WHERE Numero = ?")
                     .arg(origen_linea.join(QStringLiteral(", ")), lineas),
        { id, numero });
    transaccion.commit();
    return id;
}

} // namespace vq::auditoria
