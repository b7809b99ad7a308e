#include "core/iban.h"

#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/windowservices.h"

#include <optional>

namespace vq {

QString calcula_iban(const QString& cuenta, const QString& pais)
{
    // Only an empty account gives nothing; one of blanks alone is computed
    // as the empty number it holds.
    if (cuenta.isEmpty())
        return QString();
    QString limpia = cuenta;
    limpia.remove(QLatin1Char(' '));
    const QString codigo = pais.toUpper();
    QString letras;
    for (const QChar ch : codigo) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            return QStringLiteral("ZZZZ");
        letras += QString::number(ch.unicode() - 55);
    }
    while (letras.size() < 6)
        letras += QLatin1Char('0');
    // The digits past the 29th take no part.
    const QString todo = (limpia + letras).left(29);
    // Reduced modulo 97 digit by digit: the same remainder as taken in pieces.
    int resto = 0;
    for (const QChar ch : todo) {
        if (!ch.isDigit())
            return QStringLiteral("ZZZZ");
        resto = (resto * 10 + ch.digitValue()) % 97;
    }
    return codigo + QStringLiteral("%1").arg(98 - resto, 2, 10, QLatin1Char('0'));
}

QString pregunta_pais_iban()
{
    return services()
        .inputBox(QStringLiteral("Codigo Del pais España = ES"), QStringLiteral("Calculo IBAN"), QStringLiteral("ES"))
        .value_or(QString());
}

namespace {
    // The column of the bank's row, or nothing.
    std::optional<QString> columna_banco(const QString& entidad, const char* columna)
    {
        const auto& base = estado().BaseDatosEmpresa;
        if (!base)
            throw VqError(err::Generic, QStringLiteral("No hay ninguna empresa abierta."));
        auto rs = base->openRecordset(
            QStringLiteral("SELECT [%1] FROM [BIC] WHERE [NRBE] = ?").arg(QString::fromLatin1(columna)),
            db::RecordsetType::Snapshot, { entidad });
        if (rs->eof())
            return std::nullopt;
        const QVariant v = rs->value(0);
        return db::isNull(v) ? QString() : db::toText(v);
    }
} // namespace

QString dime_bic(const QString& entidad, bool rellena)
{
    if (const auto bic = columna_banco(entidad, "Bic"))
        return *bic;
    return rellena ? QStringLiteral("XXXXXXXXXXX") : QString();
}

QString dime_nombre_banco(const QString& entidad) { return columna_banco(entidad, "Nombre").value_or(QString()); }

} // namespace vq
