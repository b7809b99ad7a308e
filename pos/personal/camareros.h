#pragma once
// The waiter picker without its window: the waiters of the shift last opened
// on this terminal as cells of pages of 48 (4 rows of 12), with the arrows
// to the next and previous page, and the PIN check when the terminal asks
// for one. frmElegirCamarero shows the pages and hands the presses here.

#include <QString>
#include <QVector>
#include <cstdint>

namespace vq::pos {

struct CeldaCamarero {
    enum Tipo { Camarero, Siguiente, Anterior };
    Tipo tipo = Camarero;
    int32_t codigo = 0;
    QString imagen; // the waiter's picture, relative to the program folder
    QString rotulo; // the button's caption: ">" and "<" for the arrows
    QString etiqueta; // "Codigo - Nombre", or the arrow
};

inline constexpr int kFilasCamareros = 4;
inline constexpr int kColumnasCamareros = 12;
inline constexpr int kCeldasPaginaCamareros = kFilasCamareros * kColumnasCamareros;
inline constexpr int kLadoBotonCamarero = 76;
inline const QString kIdentifiqueCamarero = QStringLiteral("IDENTIFIQUE CAMARERO");
inline const QString kContraIncorrecta = QStringLiteral("Contraseña incorrecta");

// "OpcionesTPV"/"SolicitarContraCamareros" is "Si".
bool pide_contra_camareros();

class ElegirCamarero {
public:
    // Builds the cells from the waiters of the shift in "Tickets"/
    // "UltimoTurno" (read as a number: anything else lists nobody) that are
    // not kept off the tickets, in the order the file gives them; page 0.
    void carga_botones_camareros();

    const QVector<CeldaCamarero>& celdas() const { return m_celdas; }
    int pagina() const { return m_pagina; }
    int paginas() const;
    // The cells of the page shown, at most 48.
    QVector<CeldaCamarero> celdas_pagina() const;
    // The picture file a cell shows ("" for none): the first cell of a page
    // only its own file, the others the replacement the article pictures use.
    QString imagen_celda(int posicion) const;

    enum class Pulsacion { Pagina, Elegido, ContraIncorrecta, Nada };
    // A press on the cell at that position of the page shown, with the PIN
    // typed: an arrow turns the page; a waiter is chosen when no PIN is asked
    // or the PIN matches the stored one ("Contraseña incorrecta" otherwise; a
    // waiter without a stored PIN never passes).
    Pulsacion pulsa(int posicion, const QString& contra);

    bool Eleccion = false;
    QString Resultado;

private:
    QVector<CeldaCamarero> m_celdas;
    int m_pagina = 0;
};

} // namespace vq::pos
