#pragma once
// The cash count without its window: fifteen rows of euro coins and notes,
// each a count typed or added to and its amount, the grand total in the
// display handed back to the closing, and the keyboard's display rules
// (erase, space mark, masked line). Amounts are exact.

#include "platform/currency.h"

#include <QString>
#include <array>

namespace vq::caja {

class ArqueoCaja {
public:
    static constexpr int kFilas = 15;
    // The face value of a row: 0,01 ... 500.
    static Currency valor_facial(int fila);

    // "2": the display starts with the text given; "1": the masked line shows.
    void inicia(const QString& modelo, const QString& texto_inicial);

    int fila_actual() const { return m_fila; }
    void elige_fila(int fila);
    const QString& cantidad(int fila) const { return m_cantidades[size_t(fila)]; }
    const QString& importe(int fila) const { return m_importes[size_t(fila)]; }
    const QString& display() const { return m_display; }
    QString mascara() const { return QString(m_display.size(), u'*'); }
    Currency total() const;

    // The count of a row changed (typed, keypad, plus button): its amount and
    // the total follow. The row becomes the current one.
    void cambia_cantidad(int fila, const QString& texto);
    // A keypad key: its caption (lower case while the shift toggle is up)
    // after the current row's count.
    void pulsa_tecla(const QString& rotulo);
    bool mayusculas() const { return m_mayusculas; }
    void cambia_mayusculas() { m_mayusculas = !m_mayusculas; }
    // The plus button of a row: one piece more.
    void suma(int fila);
    // Erase: the current row's count is emptied. Once a count has given the
    // display a total, an empty count leaves that total whole.
    void borra();
    // Space: a blank after the display, and the next accept is ignored.
    void espacio();
    // Accept: false (and the mark cleared) when a space was just pressed.
    bool pide_aceptar();
    // "&Limpiar": the display empties; counts and amounts stay.
    void limpia() { m_display.clear(); }

private:
    void recalcula();

    std::array<QString, kFilas> m_cantidades {};
    std::array<QString, kFilas> m_importes {};
    std::array<Currency, kFilas> m_valores {};
    QString m_display;
    int m_fila = 0;
    bool m_espacio = false;
    bool m_mayusculas = false;
    bool m_conTotal = false;
};

} // namespace vq::caja
