/*
 * Places receipt lines on a page list by character cells and draws the result on a printer.
 * dibuja_recibo makes the canvas, and recibo_a_pagina sets each line's font, places the runs from
 * trozos_recibo and moves the print position down.
 */
#include "devices/recibopagina.h"

#include "devices/medidatexto.h"

namespace vq {

QString familia_recibo(const LineaTicket& l)
{
    return es_familia_paso_fijo(l.fuente) ? l.fuente : QStringLiteral("Courier New");
}

// "Pan   1,20" gives (0, "Pan") and (6, "1,20"); a blank line gives no runs.
QList<std::pair<qsizetype, QString>> trozos_recibo(const QString& linea)
{
    QList<std::pair<qsizetype, QString>> r;
    const QString texto = texto_sin_control(linea);
    for (qsizetype i = 0; i < texto.size();) {
        if (texto[i] == u' ') {
            ++i;
            continue;
        }
        qsizetype fin = i;
        while (fin < texto.size() && texto[fin] != u' ')
            ++fin;
        r.append({ i, texto.mid(i, fin - i) });
        i = fin;
    }
    return r;
}

void recibo_a_pagina(Lienzo& lienzo, const QList<LineaTicket>& lineas)
{
    for (const LineaTicket& l : lineas) {
        const FuenteTexto f { familia_recibo(l), l.tamaño > 0 ? double(l.tamaño) : 8.0, l.negrita, l.cursiva,
            l.subrayado };
        lienzo.Font = f;
        const double alto = lienzo.alto(f, QString());
        // The test for a CurrentY above 0 keeps a line at the top from leaving an empty page
        // behind.
        if (lienzo.CurrentY > 0 && lienzo.CurrentY + alto > lienzo.ScaleHeight)
            lienzo.NewPage();
        const double celda = lienzo.ancho(f, QStringLiteral("0"));
        for (const auto& [i, trozo] : trozos_recibo(l.texto))
            lienzo.texto(QRectF(lienzo.CurrentX + double(i) * celda, lienzo.CurrentY, lienzo.ancho(f, trozo), alto),
                trozo, 0, false);
        // Only the first line starts at the caller's CurrentX.
        lienzo.CurrentX = 0;
        lienzo.CurrentY += alto;
    }
}

void dibuja_recibo(ObjetoImpresora& impresora, const QList<LineaTicket>& lineas)
{
    Lienzo lienzo(impresora);
    lienzo.CurrentX = 0;
    recibo_a_pagina(lienzo, lineas);
    dibuja_lienzo(impresora, lienzo);
}

} // namespace vq
