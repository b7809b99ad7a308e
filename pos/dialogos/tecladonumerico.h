#pragma once
// The numeric keypad without its window: the display text and what each key
// does to it, the caption and placement of each mode, and the result the
// caller reads back. The typed number stays text until it is accepted, and the
// accepted text is formatted from its digits, so no digit is lost on the way.

#include <QString>
#include <optional>

namespace vq::pos {

// The decimal separator of the Spanish regional settings the program runs with.
QChar separador_decimal();

// The display of the keypad and its keys.
class TecladoNumerico {
public:
    explicit TecladoNumerico(QString texto = QStringLiteral("0"))
        : m_texto(std::move(texto))
    {
    }

    const QString& texto() const { return m_texto; }
    // The display as typed so far: the next key goes on from it.
    void setTexto(const QString& texto)
    {
        m_texto = texto;
        m_mostrado = false;
    }
    // A figure the keypad opens on (the field's value, the discount in
    // force): the first digit or decimal key replaces it, as on any till
    // keypad; delete edits it.
    void muestra(const QString& texto)
    {
        m_texto = texto;
        m_mostrado = true;
    }

    // Digit key 0 to 9: replaces a figure shown or a display of exactly
    // "0", else is appended.
    void digito(int cifra);
    // Decimal key: appends the separator unless the display already has one;
    // on a figure shown it starts "0,". A keypad of a figure without
    // decimals (sin_decimales) takes none: there the point is the thousands
    // mark, which the figure's digits carry without it.
    void decimal();
    // Delete key: a display of fewer than 2 characters becomes "0", a longer
    // one loses its last character.
    void borra();
    // An amount of a currency without decimals: no fraction is typed.
    void sin_decimales(bool si = true) { m_sinDecimales = si; }
    // Clear key "C".
    void limpia()
    {
        m_texto = QStringLiteral("0");
        m_mostrado = false;
    }

private:
    // A display that groups its thousands (a figure the program wrote) is
    // grouped again after a key, so it still reads as the figure it shows:
    // "2.412" less its last digit is "241", not "2.41".
    void reagrupa();

    QString m_texto;
    bool m_mostrado = false;
    bool m_sinDecimales = false;
};

// The modes a caller passes ("1", "2", "3", "20" to "23", "99").
bool es_modo_teclado_numerico(const QString& modelo);
// Modes "20" to "23" of the ticket screen's discount and tip fields.
bool es_modo_descuento_propina(const QString& modelo);
// The caption at load: "Cantidad. ", "Precio. " or "Entrega " followed by the
// article reference, the fixed captions of modes "20" to "23", and the
// window's own "Cantidad" for every other mode.
QString titulo_teclado_numerico(const QString& modelo, const QString& refArticulo);
// How far the window goes down from the centre of the main window, in
// twips: 1200, and 1000 more in modes "20" to "23". To the right it always
// goes 2500.
int desplazamiento_vertical_teclado(const QString& modelo);
constexpr int DesplazamientoHorizontalTeclado = 2500;

// A number text as the user's regional settings read it (thousands points
// are passed over, the comma is the decimal mark), kept as its digits. Texts
// that are no number read as zero.
struct NumeroDecimal {
    bool negativo = false;
    QString entero; // digits, no leading zeros ("" for zero)
    QString fraccion; // digits, no trailing zeros

    static NumeroDecimal lee(const QString& texto);
    bool esCero() const { return entero.isEmpty() && fraccion.isEmpty(); }
    // "###,###,###,##0" with a fixed number of decimals, rounding halves away
    // from zero: 1234,5 with 2 decimals gives 1.234,50.
    QString formatea(int decimales) const;
    // The plain form: no thousands marks and only the decimals the number
    // has (1234,5 gives 1234,5; 12,50 gives 12,5; 0, gives 0).
    QString simple() const;
};

// The decimals of a kind of formatea_valor (1 pesetas, 2 euros, 3 quantities,
// 4 discounts, 5 totals, 6 ticket quantities) from the open company.
int decimales_de_tipo(int tipo);

// Whether the mode's figure is an amount of the main currency ("2", "3",
// "21", "23") and that currency has no decimals: its keypad takes no
// fraction.
bool es_importe_sin_decimales(const QString& modelo);

// What the caller reads in Resultado1 when the display is accepted in a
// mode; nothing for a mode outside the table (the previous result stays).
std::optional<QString> resultado_teclado_numerico(const QString& modelo, const QString& display);

} // namespace vq::pos
