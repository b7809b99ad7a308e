#pragma once
// Print formats laid out on a page (formats that are not receipt formats):
// every item is drawn on the printer object at a position in centimetres, in
// its own font, size, style and colour.

#include "devices/impresoras.h"
#include "printing/camposformato.h"
#include "printing/lineasticket.h"

#include <QString>
#include <cstdint>

namespace vq::impresion {

// The printer object's font and text colour from the item.
void pon_fuente_pagina(ObjetoImpresora& p, const ElementoLinea& e);
// Prints the text at the print position (which then moves to the start of
// the next line); a right-aligned text first moves left by 1.1 times its
// width in the current font.
void imprime_en_pagina(ObjetoImpresora& p, const QString& texto, bool derecha);
// Draws what the resolver gave an item besides its text: rules and boxes
// from the print position, memo rows in the current font (a right-aligned
// one first moved left by 1.1 times its width). The print position is left
// where the last of them put it.
void pinta_dibujos_formato(ObjetoImpresora& p, const std::vector<DibujoFormato>& dibujos);
// The picture of that file, painted at its own size with its top-left corner
// at (x, y) cm. Nothing for an empty path, a missing file or a file that is
// no picture.
void pinta_imagen_formato(const QString& ruta, double x, double y);
// The same on that printer object.
void pinta_imagen_formato(ObjetoImpresora& p, const QString& ruta, double x, double y);
// The footer's rule: a text that reads as a number equal to zero ("0",
// "0,00", "-0") prints nothing.
bool es_cero_pie(const QString& texto);
// Where a detail row starts: the header zone's height plus one text line of
// that font size per row before it.
double y_fila_pagina(double alto_cabecera, int fila, double tamaño);

// The printer object's font, size (a whole number), style and colour as they
// were, and its page size once pon_tamaño_pagina changed it, put back by
// restaura() or on leaving the scope.
class EstadoObjetoImpresora {
public:
    explicit EstadoObjetoImpresora(ObjetoImpresora& p);
    ~EstadoObjetoImpresora() { restaura(); }
    EstadoObjetoImpresora(const EstadoObjetoImpresora&) = delete;
    EstadoObjetoImpresora& operator=(const EstadoObjetoImpresora&) = delete;
    void restaura();
    // Sets the page size (twips), remembering the one it had.
    void pon_tamaño_pagina(int32_t ancho, int32_t alto);

private:
    ObjetoImpresora& m_p;
    GuardaFuenteImpresora m_fuente;
    bool m_cursiva;
    uint32_t m_color;
    int32_t m_ancho = -1, m_alto = -1;
    bool m_pendiente = true;
};

} // namespace vq::impresion
