#include "devices/segundaimpresora.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "devices/salidatickets.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

namespace vq {

void guarda_impresora_actual()
{
    if (!hay_impresoras_instaladas()) {
        avisa_sin_impresoras();
        return;
    }
    const QString actual = nombre_impresora_actual();
    const auto lista = impresoras_sistema().lista();
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (lista[i].DeviceName == actual)
            estado().IndiceImpresoraGuardada = static_cast<int16_t>(i);
    }
}

void selecciona_impresora2()
{
    const QString conexion = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("Impresora2Modelo"));
    if (!es_conexion_windows(conexion))
        return;
    if (!hay_impresoras_instaladas()) {
        avisa_sin_impresoras();
        return;
    }
    // A text of "[Windows]" alone, or shorter than its prefix, names none.
    const QString nombre = conexion.mid(11);
    if (nombre.isEmpty())
        return;
    for (const auto& p : impresoras_sistema().lista()) {
        if (!p.DeviceName.isEmpty() && nombre.startsWith(p.DeviceName)) {
            selecciona_impresora(p.DeviceName);
            services().processEvents();
            return;
        }
    }
}

void restaura_impresora()
{
    const auto lista = impresoras_sistema().lista();
    const int i = estado().IndiceImpresoraGuardada;
    if (i >= 0 && i < lista.size())
        selecciona_impresora(lista[i].DeviceName);
}

bool dime_impresora2_activa()
{
    return settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("Impresora2Activar")) == u"Si";
}

bool hay_lineas_segunda_impresora(int32_t numero_ticket)
{
    bool respuesta = false;
    paso([&] {
        auto rs = base_empresa_abierta().openRecordset(
            QStringLiteral("SELECT * FROM [Lineas Tickets de Venta] WHERE [Numero]=? ORDER BY [Linea]"),
            db::RecordsetType::Snapshot, { numero_ticket });
        while (!rs->eof()) {
            const QVariant articulo = rs->value(QStringLiteral("Articulo"));
            QString fuera;
            paso([&] {
                fuera = dime_campo_tabla(
                    QStringLiteral("Articulos"), articulo, QStringLiteral("No Segunda Impresora"), false, false);
            });
            if (fuera != u"Si") {
                respuesta = true;
                break;
            }
            rs->moveNext();
        }
    });
    return respuesta;
}

} // namespace vq
