/*
 * Draws the parts of a format on the printer object: texts with their font, images, lines, boxes
 * and memo rows. The functions work on the object's current position and font, which they change
 * and leave changed; EstadoObjetoImpresora notes font, color and page size so that restaura can
 * put them back afterwards.
 */
#include "printing/paginaformato.h"

#include "core/formato.h"
#include "core/sistema.h"
#include "devices/impresoras.h"
#include "documents/textosimporte.h"
#include "platform/vbruntime.h"

#include <QFileInfo>
#include <QImage>

namespace vq::impresion {

void pon_fuente_pagina(ObjetoImpresora& p, const ElementoLinea& e)
{
    p.FontName = e.fuente;
    p.FontSize = e.tamaño;
    p.ForeColor = uint32_t(documentos::dime_color_qb(e.color));
    p.FontBold = e.negrita;
    p.FontItalic = e.cursiva;
    p.FontUnderline = e.subrayado;
}

void imprime_en_pagina(ObjetoImpresora& p, const QString& texto, bool derecha)
{
    // Moves left by the text's width and a tenth more: a width of 100 at position 500 starts the
    // text at 390.
    if (derecha)
        p.CurrentX -= 1.1 * p.ancho_texto(texto);
    p.imprime(texto);
}

void pinta_imagen_formato(const QString& ruta, double x, double y)
{
    pinta_imagen_formato(objeto_impresora(), ruta, x, y);
}

// An empty path, a missing file or an unreadable image draws nothing and raises no error, so the
// rest of the page still prints.
void pinta_imagen_formato(ObjetoImpresora& p, const QString& ruta, double x, double y)
{
    if (ruta.isEmpty())
        return;
    const QString local = ruta_local(ruta);
    if (!QFileInfo(local).isFile())
        return;
    const QImage imagen(local);
    if (imagen.isNull())
        return;
    p.dibuja_imagen(imagen, x, y);
}

void pinta_dibujos_formato(ObjetoImpresora& p, const std::vector<DibujoFormato>& dibujos)
{
    for (const DibujoFormato& d : dibujos) {
        switch (d.clase) {
        case DibujoFormato::Clase::Linea:
            p.dibuja_linea(d.x, d.y);
            break;
        case DibujoFormato::Clase::Cuadro:
        case DibujoFormato::Clase::CuadroSombreado:
            p.dibuja_rectangulo(d.x, d.y, d.color, d.clase == DibujoFormato::Clase::CuadroSombreado);
            break;
        case DibujoFormato::Clase::FilaMemo:
            p.CurrentX = d.x;
            if (d.derecha)
                p.CurrentX -= 1.1 * p.ancho_texto(d.texto);
            p.CurrentY = d.y;
            p.imprime(d.texto);
            break;
        }
    }
}

// The numeric test comes first so that a text that is no number never counts as zero.
bool es_cero_pie(const QString& texto) { return vb::isNumeric(texto) && texto_a_single(texto) == 0; }

double y_fila_pagina(double alto_cabecera, int fila, double tamaño)
{
    // Rows count from 1, and row 1 lies right at alto_cabecera. With a header of 5 and size 9 each
    // row adds 0.444, so row 4 lies at about 6.33.
    return alto_cabecera + (fila - 1) * tamaño * 28.0 / 567.0;
}

EstadoObjetoImpresora::EstadoObjetoImpresora(ObjetoImpresora& p)
    : m_p(p)
    , m_fuente(p)
    , m_cursiva(p.FontItalic)
    , m_color(p.ForeColor)
{
}

void EstadoObjetoImpresora::pon_tamaño_pagina(int32_t ancho, int32_t alto)
{
    // Only the first change notes the size, so after several changes restaura still returns to the
    // original one.
    if (m_ancho < 0) {
        m_ancho = m_p.Width();
        m_alto = m_p.Height();
    }
    m_p.pon_tamaño_pagina(ancho, alto);
}

void EstadoObjetoImpresora::restaura()
{
    // Works once: later calls do nothing and leave alone what was set since.
    if (!m_pendiente)
        return;
    m_pendiente = false;
    m_fuente.restaura();
    m_p.FontItalic = m_cursiva;
    m_p.ForeColor = m_color;
    if (m_ancho >= 0 && (m_p.Width() != m_ancho || m_p.Height() != m_alto))
        m_p.pon_tamaño_pagina(m_ancho, m_alto);
}

} // namespace vq::impresion
