#include "devices/movimientoscajon.h"
#include "core/controllog.h"

#include "core/codigos.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDate>

namespace vq::dispositivos {

namespace {
    bool anota_movimiento_cajon(const QString& tabla, Currency importe, int32_t caja, const QString& causante,
        const std::optional<LineaLogUsuario>& log)
    {
        try {
            db::Database& bd = base_empresa_abierta();
            db::Transaction t(bd);
            alta_con_siguiente_codigo(tabla, [&](db::Recordset& rs) {
                rs.setValue(QStringLiteral("Fecha"), QDate::currentDate());
                rs.setValue(QStringLiteral("Importe"), QVariant::fromValue(importe));
                rs.setValue(QStringLiteral("Caja"), caja);
                rs.setValue(QStringLiteral("Causante"), causante.left(40));
            });
            if (log)
                auditoria::registra_log_usuario(log->operacion, log->camarero, log->ticket, log->referencia,
                    log->descripcion, log->cantidad, log->pvp, log->modificado, log->total);
            t.commit();
            return true;
        } catch (const std::exception& e) {
            msgBox(QStringLiteral("No se ha podido anotar en %1 el movimiento de %2 € del cajón (%3).\r\n"
                                  "Anótelo a mano.")
                       .arg(tabla, formatea_valor(QVariant::fromValue(importe), tipo_valor::Total),
                           QString::fromUtf8(e.what())),
                MsgIcon::Critical);
            return false;
        }
    }
} // namespace

Currency centimos_a_moneda(int64_t centimos) { return Currency::fromRaw(centimos * (Currency::Scale / 100)); }

int32_t caja_terminal()
{
    return texto_a_long(settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja")));
}

bool crea_ingreso_cajon()
{
    return settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("chkCrearIngresoCajon")).trimmed() == u"1";
}

bool anota_ingreso_cajon(Currency importe, int32_t caja, const QString& causante)
{
    return anota_movimiento_cajon(QStringLiteral("Ingresos"), importe, caja, causante, std::nullopt);
}

bool anota_gasto_cajon(
    Currency importe, int32_t caja, const QString& causante, const std::optional<LineaLogUsuario>& log)
{
    return anota_movimiento_cajon(QStringLiteral("Gastos"), importe, caja, causante, log);
}

LineaLogUsuario linea_retirada_cajon(int32_t camarero, const QString& concepto, Currency importe)
{
    LineaLogUsuario l;
    l.operacion = auditoria::operacion_log::RetiradaEfectivo;
    l.camarero = camarero;
    l.referencia = QStringLiteral(" ");
    l.descripcion = concepto;
    l.cantidad = 1;
    l.pvp = importe;
    return l;
}

} // namespace vq::dispositivos
