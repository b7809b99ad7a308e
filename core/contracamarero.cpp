#include "core/contracamarero.h"

#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/passwordhash.h"

namespace vq {

bool contra_camarero_coincide(const QString& guardada, const QString& tecleada)
{
    if (guardada.isEmpty())
        return tecleada.isEmpty();
    return verifyPassword(guardada, tecleada);
}

bool verifica_contra_camarero(int32_t codigo, const QString& tecleada)
{
    auto base = estado().BaseDatosEmpresa;
    if (!base)
        return false;
    auto rs = base->openRecordset(QStringLiteral("SELECT [Contra] FROM [Camareros] WHERE [Codigo] = ?"),
        db::RecordsetType::Snapshot, { codigo });
    if (rs->eof())
        return false;
    return contra_camarero_coincide(db::toText(rs->value(0)), tecleada);
}

std::optional<QVariant> contra_camarero_a_guardar(const QString& caja, bool nuevo)
{
    if (!caja.isEmpty())
        return QVariant(hashPassword(caja, kPinHashIterations));
    if (nuevo)
        return QVariant(QMetaType::fromType<QString>());
    return std::nullopt;
}

} // namespace vq
