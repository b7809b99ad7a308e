#include "core/envioscocina.h"

#include "core/formato.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"

#include <QHash>
#include <QStringList>

namespace vq {

namespace {
    // The marks are kept in a single-precision field: a difference smaller
    // than this is none.
    constexpr double kMargen = 0.00005;

    // Each record is found by the key its line carries, whatever number the
    // line has now or the ticket it went to.
    QString lineas_con_su_envio()
    {
        return QStringLiteral("FROM [Lineas Tickets de Venta] INNER JOIN [Envios Cocina] ON "
                              "([Envios Cocina].[Clave] = [Lineas Tickets de Venta].[EnvioCocina]) AND "
                              "([Envios Cocina].[Articulo] = [Lineas Tickets de Venta].[Articulo]) ");
    }

    // A file older than the key the lines carry keeps no records to find.
    bool hay_envios_por_clave(db::Database& base)
    {
        return base.tableExists(kTablaEnviosCocina)
            && base.fieldExists(QStringLiteral("Lineas Tickets de Venta"), kColumnaEnvioCocina);
    }
} // namespace

std::vector<EnvioSinMarcas> envios_sin_marcas(db::Database& base, int32_t numero)
{
    std::vector<EnvioSinMarcas> r;
    if (!hay_envios_por_clave(base))
        return r;
    auto c = base.openCursor(
        QStringLiteral("SELECT [Lineas Tickets de Venta].[Linea], [Lineas Tickets de Venta].[Articulo], "
                       "[Envios Cocina].[Cantidad], [Envios Cocina].[Impresora], [Envios Cocina].[Terminal], "
                       "[Envios Cocina].[Fecha], [Lineas Tickets de Venta].[CantidadImpresa2], "
                       "[Lineas Tickets de Venta].[Descripcion] ")
            + lineas_con_su_envio()
            + QStringLiteral("WHERE [Lineas Tickets de Venta].[Numero] = ? ORDER BY [Lineas Tickets de Venta].[Linea]"),
        { numero });
    for (; !c->eof(); c->moveNext()) {
        EnvioSinMarcas e;
        e.linea = int32_t(db::toLong(c->value(0)));
        e.articulo = db::toText(c->value(1));
        e.cantidad = db::toDouble(c->value(2));
        e.impresora = int(db::toLong(c->value(3)));
        e.terminal = db::toText(c->value(4)).trimmed();
        e.fecha = db::toDate(c->value(5));
        e.marcada = db::toDouble(c->value(6));
        e.descripcion = db::toText(c->value(7));
        if (e.cantidad - e.marcada > kMargen)
            r.push_back(std::move(e));
    }
    return r;
}

void borra_envios_ticket(db::Database& base, int32_t numero)
{
    if (!hay_envios_por_clave(base))
        return;
    base.execute(QStringLiteral("DELETE FROM [Envios Cocina] WHERE [Clave] IN (SELECT [EnvioCocina] FROM "
                                "[Lineas Tickets de Venta] WHERE [Numero] = ?)"),
        { numero });
}

std::vector<int32_t> tickets_con_envios_sin_marcas(db::Database& base)
{
    std::vector<int32_t> r;
    if (!hay_envios_por_clave(base))
        return r;
    auto c = base.openCursor(QStringLiteral("SELECT [Lineas Tickets de Venta].[Numero], [Envios Cocina].[Cantidad], "
                                            "[Lineas Tickets de Venta].[CantidadImpresa2] ")
        + lineas_con_su_envio() + QStringLiteral("ORDER BY [Lineas Tickets de Venta].[Numero]"));
    for (; !c->eof(); c->moveNext()) {
        const int32_t numero = int32_t(db::toLong(c->value(0)));
        if (db::toDouble(c->value(1)) - db::toDouble(c->value(2)) > kMargen && (r.empty() || r.back() != numero))
            r.push_back(numero);
    }
    return r;
}

QString texto_envios_sin_marcas(db::Database& base, const std::vector<EnvioSinMarcas>& envios)
{
    QHash<QString, QString> nombres;
    if (base.tableExists(QStringLiteral("Terminales"))) {
        auto c = base.openCursor(QStringLiteral("SELECT [idTerminales], [Descripcion] FROM [Terminales]"));
        for (; !c->eof(); c->moveNext())
            nombres.insert(QString::number(db::toLong(c->value(0))), db::toText(c->value(1)));
    }
    QStringList lineas;
    QStringList quienes;
    for (const EnvioSinMarcas& e : envios) {
        lineas << QStringLiteral("%1 x %2").arg(
            formatea_valor(QVariant(e.cantidad - e.marcada), tipo_valor::CantidadTicket),
            e.descripcion.isEmpty() ? e.articulo : e.descripcion);
        QString quien = e.terminal.isEmpty() || e.terminal == u"0" ? QStringLiteral("un terminal sin número")
                                                                   : QStringLiteral("el terminal ") + e.terminal
                + (nombres.contains(e.terminal) ? QStringLiteral(" - ") + nombres.value(e.terminal) : QString());
        if (e.fecha.isValid())
            quien += QStringLiteral(", el %1 a las %2")
                         .arg(e.fecha.date().toString(QStringLiteral("dd/MM/yyyy")),
                             e.fecha.time().toString(QStringLiteral("HH:mm")));
        if (!quienes.contains(quien))
            quienes << quien;
    }
    return lineas.join(u'\n') + QStringLiteral("\n\n(Empezó a enviarlas ") + quienes.join(QStringLiteral("; ")) + u')';
}

} // namespace vq
