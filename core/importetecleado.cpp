/*
 * Decides which keys an amount box takes and whether its text is an amount of the given currency.
 * The decimals of the currency steer both: the key filters choose what a point means, and the
 * reader refuses a fraction where there are none. The reader and the refusal text apply the same
 * two tests, so a text that one refuses gets its words from the other; a change to either test
 * belongs in both.
 */
#include "core/importetecleado.h"

#include "core/cifrarechazada.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/monedas.h"
#include "core/utilidades.h"
#include "platform/windowservices.h"

#include <QSet>

namespace vq {

int decimales_de_moneda(int moneda) { return decimales_importe(moneda == 1 ? tipo_valor::Pesetas : tipo_valor::Euros); }

// A stored value other than 1 counts as 2, so callers get one of the two codes.
int moneda_principal() { return estado().MonedaPrincipal == 1 ? 1 : 2; }

int filtra_tecla_importe(int tecla, bool negativos, const QString& texto_activo, int moneda)
{
    // The point is let through here because the general decimal filter would treat it as the
    // decimal comma.
    if (tecla == u'.' && decimales_de_moneda(moneda) == 0)
        return tecla;
    return filtra_tecla_decimal(tecla, negativos, texto_activo);
}

namespace {
    // Currency keeps a scaled whole number, so a remainder of zero means that there is no
    // fraction.
    bool sin_fraccion(Currency importe) { return importe.raw() % Currency::Scale == 0; }
} // namespace

std::optional<Currency> lee_importe_tecleado(const QString& texto, int moneda)
{
    const std::optional<Currency> importe = lee_importe(texto);
    if (!importe || (decimales_de_moneda(moneda) == 0 && !sin_fraccion(*importe)))
        return std::nullopt;
    return importe;
}

QString texto_importe_rechazado(const QString& texto, int moneda)
{
    const std::optional<Currency> importe = lee_importe(texto);
    if (!importe)
        return texto_cifra_rechazada(texto, CifraRechazada::NoNumerica);
    if (decimales_de_moneda(moneda) == 0 && !sin_fraccion(*importe))
        return QStringLiteral("La cifra «%1» lleva decimales, y un importe en %2 no los tiene.")
            .arg(texto.trimmed(), texto_de_moneda(moneda));
    return {};
}

bool es_columna_importe(const QString& columna, db::FieldType tipo)
{
    if (tipo == db::FieldType::Currency)
        return true;
    // Outside the Currency type only floating columns can hold an amount; an integer column is
    // refused whatever its name.
    if (tipo != db::FieldType::Single && tipo != db::FieldType::Double)
        return false;
    static const QSet<QString> importes = [] {
        QSet<QString> s;
        for (const char* n : { "Precio", "Precio Hora", "Precio Medio Compra", "Ultimo Precio Compra", "Coste",
                 "Importe", "Entrega", "Gastos", "Portes", "Riesgo", "Saldo Inicial" })
            s.insert(QString::fromUtf8(n));
        for (int i = 1; i <= 9; ++i)
            s.insert(QStringLiteral("PVP %1").arg(i));
        return s;
    }();
    // The name must match exactly, capitals included; the PVP names run from PVP 1 to PVP 9.
    return importes.contains(columna);
}

int filtra_tecla_cifra(int tecla, bool importe, const QString& texto_activo, int moneda)
{
    return importe ? filtra_tecla_importe(tecla, true, texto_activo, moneda) : filtra_tecla_decimal(tecla, true, texto_activo);
}

void dice_importe_rechazado(const QString& texto, int moneda, const QString& despues, const QString& titulo)
{
    msgBox(texto_importe_rechazado(texto, moneda) + u' ' + despues, MsgIcon::Exclamation, MsgButtons::Ok, titulo);
}

} // namespace vq
