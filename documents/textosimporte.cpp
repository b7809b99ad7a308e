/*
 * Turns colour names into packed numbers and writes amounts and captions in one or both of the
 * company's currencies. The currency texts follow the main currency and ratio held in the global
 * state, read anew on each call.
 */
#include "documents/textosimporte.h"
#include "core/monedas.h"

#include "documents/valores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/error.h"
#include "platform/settings.h"

#include <array>

namespace vq::documentos {

int32_t dime_color_qb(const QString& nombre)
{
    // Red sits in the lowest byte: "Verde" (0, 128, 0) gives 256 x 128 = 32768, and "Rojo" gives
    // 128.
    struct Color {
        const char* nombre;
        int r, g, b;
    };
    static constexpr std::array<Color, 15> colores { {
        { "Azul", 0, 0, 128 },
        { "Verde", 0, 128, 0 },
        { "Aguamarina", 0, 128, 128 },
        { "Rojo", 128, 0, 0 },
        { "Fucsia", 128, 0, 128 },
        { "Amarillo", 128, 128, 0 },
        { "Blanco", 192, 192, 192 },
        { "Gris", 128, 128, 128 },
        { "Azul Claro", 0, 0, 255 },
        { "Verde claro", 0, 255, 0 },
        { "Aguamarina claro", 0, 255, 255 },
        { "Rojo claro", 255, 0, 0 },
        { "Fucsia claro", 255, 0, 255 },
        { "Amarillo claro", 255, 255, 0 },
        { "Blanco brillante", 255, 255, 255 },
    } };
    for (const Color& c : colores)
        if (nombre == QLatin1String(c.nombre))
            return c.r + 256 * c.g + 65536 * c.b;
    // An unknown name cannot be told from black by the result.
    return 0;
}

QString formatea_importe_dos_monedas(const QVariant& importe)
{
    // The converted figure is named by the currency it is in.
    const QString etiqueta2 = u' ' + texto_de_moneda(2) + u')';
    const QString etiqueta1 = u' ' + texto_de_moneda(1) + u')';
    const EstadoGlobal& e = estado();
    if (!e.MonedaDual)
        return formatea_valor(importe, e.MonedaPrincipal);

    // Checked before the amount is looked at, so a zero ratio gives an empty text or an exception
    // even for a Null amount.
    if (e.RelacionMonedas == 0) {
        if (e.CapturaErrores)
            return {};
        throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
    }
    // A Null amount shows nothing of either figure, only the label.
    const bool nulo = !importe.isValid() || importe.isNull();
    // Converted once and rounded once, to the decimals the text shows.
    const Currency v = Currency::fromDouble(numero_de(importe));
    // `dividir` goes from currency 1 to currency 2: at a ratio of 166.386, 1000 becomes 6.01 when
    // two decimals are shown.
    auto otra = [&](bool dividir, int tipo) {
        return formatea_valor(QVariant::fromValue(convierte_moneda(v, dividir, decimales_importe(tipo))), tipo);
    };
    if (e.MonedaPrincipal == 1)
        return formatea_valor(importe, 1) + QStringLiteral(" (") + (nulo ? QString() : otra(true, 2)) + etiqueta2;
    // Any main currency other than 1 is treated as 2, and the caption below does the same.
    return formatea_valor(importe, 2) + QStringLiteral(" (") + (nulo ? QString() : otra(false, 1)) + etiqueta1;
}

QString texto_importes_dos_monedas()
{
    // Limited to 1 or 2 so that 3 less it names the other currency.
    const int principal = estado().MonedaPrincipal == 1 ? 1 : 2;
    return QStringLiteral("Importes en ") + texto_de_moneda(principal) + QStringLiteral(" y ")
        + texto_de_moneda(3 - principal);
}

} // namespace vq::documentos
