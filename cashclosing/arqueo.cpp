/*
 * Keeps the count, amount and text of each face value in step and turns them into the grand total
 * on the display. Typing, keypad and plus button end in cambia_cantidad, which prices the row and
 * has recalcula write the total; borra does the same for an emptied row. From the first total on,
 * m_conTotal keeps borra from shortening the display.
 */
#include "cashclosing/arqueo.h"

#include "platform/vbruntime.h"

#include <QVariant>

namespace vq::caja {

namespace {
    // Cents of each face value, rows 0 to 14.
    constexpr std::array<int64_t, ArqueoCaja::kFilas> kCentimosArqueo { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000,
        5000, 10000, 20000, 50000 };

    // The general number text: no thousands separator, no trailing zeros.
    QString numero_arqueo(Currency v) { return vb::cstr(QVariant(v.toDouble())); }
} // namespace

// Currency keeps four decimals in its raw value, so cents times 100 fit it exactly: 50 cents give
// raw 5000, which is 0,50.
Currency ArqueoCaja::valor_facial(int fila) { return Currency::fromRaw(kCentimosArqueo[size_t(fila)] * 100); }

void ArqueoCaja::inicia(const QString& modelo, const QString& texto_inicial)
{
    m_display = modelo == u"2" ? texto_inicial : QString();
}

void ArqueoCaja::elige_fila(int fila)
{
    if (fila >= 0 && fila < kFilas)
        m_fila = fila;
}

Currency ArqueoCaja::total() const
{
    Currency t;
    for (const Currency& v : m_valores)
        t += v;
    return t;
}

void ArqueoCaja::cambia_cantidad(int fila, const QString& texto)
{
    if (fila < 0 || fila >= kFilas)
        return;
    m_fila = fila;
    const auto n = size_t(fila);
    // Repeating a text changes nothing, but an empty one goes on, so that a row never filled still
    // gets its zero amount and the display its total.
    if (m_cantidades[n] == texto && !texto.isEmpty())
        return;
    m_cantidades[n] = texto;
    // The count is the number at the start of the text (0 when none).
    m_valores[n] = Currency::fromDouble(vb::val(texto)) * valor_facial(fila);
    m_importes[n] = numero_arqueo(m_valores[n]);
    recalcula();
}

void ArqueoCaja::recalcula()
{
    m_display = numero_arqueo(total());
    m_conTotal = true;
}

void ArqueoCaja::pulsa_tecla(const QString& rotulo)
{
    const QString tecla = m_mayusculas ? rotulo : rotulo.toLower();
    cambia_cantidad(m_fila, m_cantidades[size_t(m_fila)] + tecla);
}

void ArqueoCaja::suma(int fila)
{
    if (fila < 0 || fila >= kFilas)
        return;
    // The count is read as a number first, so "3 x" becomes "4" and loses its tail.
    const double n = vb::val(m_cantidades[size_t(fila)]) + 1;
    cambia_cantidad(fila, vb::cstr(QVariant(n)));
}

void ArqueoCaja::borra()
{
    const auto n = size_t(m_fila);
    if (!m_cantidades[n].isEmpty()) {
        m_cantidades[n].clear();
        m_valores[n] = Currency();
        m_importes[n] = numero_arqueo(m_valores[n]);
        recalcula();
        return;
    }
    if (m_conTotal)
        return;
    m_display.chop(1);
}

void ArqueoCaja::espacio()
{
    m_display += u' ';
    m_espacio = true;
}

bool ArqueoCaja::pide_aceptar()
{
    if (m_espacio) {
        m_espacio = false;
        return false;
    }
    return true;
}

} // namespace vq::caja
