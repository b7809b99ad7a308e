/*
 * Prints a grid as a table, with headings above it and a closing text below. imprime_printerflex
 * prepares the printer, has maqueta_printerflex lay everything out on a Lienzo and only then draws
 * that on the printer, so an error during layout comes before any of the grid is drawn. The layout
 * first asks rejilla_no_imprimible, whose checks guarantee the title row and the first column that
 * carga_rejilla_en_tabla relies on. Column widths are handled in twips. Cell fonts are shared
 * objects, so changing one changes it for every holder.
 */
#include "reports/printerflex.h"

#include "core/dialogoimprimir.h"
#include "platform/error.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTableWidget>
#include <cmath>

namespace vq::informes {

namespace {
    // isHidden, unlike a test of isVisible, stays false for a header whose window has not been
    // shown yet, so such a grid still counts its title row.
    int filas_fijas(const QTableWidget& rejilla) { return rejilla.horizontalHeader()->isHidden() ? 0 : 1; }

    double ancho_columna(const QTableWidget& rejilla, int c) { return pixelsToTwips(rejilla.columnWidth(c)); }

    QFont fuente_item(const QTableWidget& rejilla, const QTableWidgetItem* item)
    {
        if (item) {
            const QVariant f = item->data(Qt::FontRole);
            if (f.isValid())
                return f.value<QFont>();
        }
        return rejilla.font();
    }

    // The font of a cell as a font object: the last one handed out while it
    // is equal, a new one otherwise.
    FuenteCelda dime_fuente_celda_rejilla(FuenteCelda& cache, const QFont& f)
    {
        FuenteTexto t;
        t.nombre = f.family();
        // pointSizeF gives -1 for a font sized in pixels, so 8 points stand in for it.
        t.tamaño = f.pointSizeF() > 0 ? f.pointSizeF() : 8.0;
        t.negrita = f.bold();
        t.cursiva = f.italic();
        t.subrayado = f.underline();
        t.tachado = f.strikeOut();
        if (!cache || !(*cache == t))
            cache = std::make_shared<FuenteTexto>(t);
        return cache;
    }

    int32_t alineacion_item(const QTableWidgetItem* item)
    {
        if (!item)
            return 0;
        const int a = item->textAlignment();
        if (a & Qt::AlignRight)
            return formato_texto::Derecha;
        if (a & Qt::AlignHCenter)
            return formato_texto::Centro;
        return formato_texto::Izquierda;
    }

    ImagenCelda imagen_item(const QTableWidgetItem* item)
    {
        if (!item)
            return {};
        const QVariant v = item->data(Qt::DecorationRole);
        QImage i;
        if (v.canConvert<QImage>() && v.typeId() == QMetaType::QImage)
            i = v.value<QImage>();
        else if (v.typeId() == QMetaType::QPixmap)
            i = v.value<QPixmap>().toImage();
        else if (v.typeId() == QMetaType::QIcon)
            i = v.value<QIcon>().pixmap(16, 16).toImage();
        // A null image becomes an empty pointer, which makes the caller set no picture for the
        // cell.
        if (i.isNull())
            return {};
        return std::make_shared<const QImage>(std::move(i));
    }

    void imprime_encabezados_rejilla(Lienzo& l, const AjustesPrinterFlex& a)
    {
        l.Print();
        bool alguno = false;
        if (!a.TextEncabezado1.isEmpty()) {
            l.Font.tamaño = a.SizeEncabezado1 ? a.SizeEncabezado1 : 8;
            l.ForeColor = a.ColorEncabezado1;
            // Set before TextWidth, since bold text is usually wider and a width measured without
            // it would put the title off centre.
            l.Font.negrita = true;
            l.Font.subrayado = true;
            const double w = l.TextWidth(a.TextEncabezado1);
            l.CurrentX = std::floor((l.ScaleWidth - w) / 2);
            l.Print(a.TextEncabezado1);
            l.Font.negrita = false;
            l.Font.subrayado = false;
            alguno = true;
        }
        if (!a.TextEncabezado2.isEmpty()) {
            const QString texto = QString(a.TextEncabezado2).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            l.Font.tamaño = a.SizeEncabezado2 ? a.SizeEncabezado2 : 8;
            l.CurrentX = a.CentrarEncabezado2 ? std::floor((l.ScaleWidth - l.TextWidth(texto)) / 2) : 0.0;
            l.ForeColor = a.ColorEncabezado2;
            l.Print(texto);
            alguno = true;
        }
        if (alguno)
            l.CurrentY += 250;
    }
} // namespace

void carga_rejilla_en_tabla(clsTablePrint& tabla, const QTableWidget& rejilla, double destino, double ancho_pagina)
{
    // Only the leading columns that fit whole are kept: with three columns of 4000 and a page of
    // 11000 the sum reaches 12000 at the third, so n is 2. The count uses the grid's own widths,
    // even when destino rescales them later.
    int n = 0;
    double suma = 0;
    for (int c = 0; c < rejilla.columnCount(); ++c) {
        suma += ancho_columna(rejilla, c);
        if (suma > ancho_pagina)
            break;
        ++n;
    }
    const int fijas = filas_fijas(rejilla);
    tabla.setRows(rejilla.rowCount());
    tabla.setCols(n);
    tabla.setHeaderRows(fijas);
    tabla.setHasFooter(false);
    tabla.LineThickness = 1;
    tabla.HeaderLineThickness = 2;
    tabla.RowHeightMin = 0;
    tabla.FooterRowHeightMin = 0;
    tabla.HeaderRowHeightMin = 0;
    tabla.CellXOffset = 60;
    tabla.CellYOffset = 30;
    tabla.CenterMergedHeader = false;
    tabla.ResizeCellsToPicHeight = true;
    tabla.PrintHeaderOnEveryPage = true;

    FuenteCelda cache;
    for (int j = 0; j < n; ++j) {
        const QTableWidgetItem* cab = rejilla.horizontalHeaderItem(j);
        FuenteCelda f = dime_fuente_celda_rejilla(cache, fuente_item(rejilla, cab));
        tabla.setHeaderFont(0, j, f);
        tabla.setHeaderText(0, j, cab ? cab->text() : QString::number(j + 1));
        // f and cache are the same object, so the cached font turns bold as well. The next regular
        // font then differs from it and gets a new object, which keeps the bold out of regular
        // body cells.
        f->negrita = true;
    }
    double S = 0;
    for (int j = 0; j < n; ++j) {
        // The first row decides for the whole column; the header item steps in when there are no
        // rows or that cell has no item.
        const QTableWidgetItem* muestra
            = rejilla.rowCount() > 0 && rejilla.item(0, j) ? rejilla.item(0, j) : rejilla.horizontalHeaderItem(j);
        tabla.setColAlignment(j, alineacion_item(muestra));
        S += ancho_columna(rejilla, j);
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < rejilla.rowCount(); ++i) {
            const QTableWidgetItem* item = rejilla.item(i, j);
            tabla.setFontMatrix(i, j, dime_fuente_celda_rejilla(cache, fuente_item(rejilla, item)));
            if (ImagenCelda img = imagen_item(item))
                tabla.setPictureMatrix(i, j, img);
            tabla.setTextMatrix(i, j, item ? item->text() : QString());
        }
        const double w = ancho_columna(rejilla, j);
        // S covers only the kept columns, so together they fill destino: two columns of 4000 give
        // S 8000, and with destino 10000 each becomes 5000. The test on S avoids a division by
        // zero.
        tabla.setColWidth(j, destino > 0 && S > 0 ? w * destino / S : w);
    }
}

QString rejilla_no_imprimible(const QTableWidget& rejilla, double ancho_pagina)
{
    if (filas_fijas(rejilla) < 1)
        return QStringLiteral("La rejilla no tiene fila de títulos y no se puede imprimir.");
    if (rejilla.columnCount() < 1 || ancho_columna(rejilla, 0) > ancho_pagina)
        return QStringLiteral("La primera columna de la rejilla es más ancha que la página y no se puede imprimir.");
    return {};
}

void maqueta_printerflex(Lienzo& l, const QTableWidget& rejilla, const AjustesPrinterFlex& a)
{
    const QString rechazo = rejilla_no_imprimible(rejilla, l.ScaleWidth);
    if (!rechazo.isEmpty())
        throw VqError(380, rechazo);
    clsTablePrint tabla;
    tabla.NewPage = [](Lienzo& o, bool&, bool&, int32_t) { o.NewPage(); };
    imprime_encabezados_rejilla(l, a);
    // 1134 is twice MarginLeft, so fitted columns leave equal space on both sides; -1 keeps the
    // grid's widths.
    carga_rejilla_en_tabla(tabla, rejilla, a.AjustarColumnas ? l.ScaleWidth - 1134 : -1, l.ScaleWidth);
    tabla.MarginBottom = 1134;
    tabla.MarginLeft = 567;
    tabla.MarginTop = 567;
    l.CurrentY += tabla.MarginTop;
    l.ForeColor = 0;
    tabla.DrawTable(l, 0, 1);
    if (!a.TextPiePagina.isEmpty()) {
        l.CurrentX = 0;
        l.CurrentY += 500;
        l.Font.tamaño = a.SizePiePagina ? a.SizePiePagina : 8;
        l.ForeColor = a.ColorPiePagina;
        l.Print();
        l.Print(a.TextPiePagina);
    }
}

void imprime_printerflex(QTableWidget& rejilla, const AjustesPrinterFlex& a)
{
    ObjetoImpresora& p = objeto_impresora();
    p.pon_orientacion(a.Orientacion == 0 || a.Orientacion == 1 ? 1 : 2);
    p.pon_copias(impresora_actual().copias);
    const FuenteTexto fuente = p.fuente();
    const uint32_t color = p.ForeColor;
    QString error;
    try {
        Lienzo l(p);
        maqueta_printerflex(l, rejilla, a);
        dibuja_lienzo(p, l);
        // Without FinDocumento the document is not closed here.
        if (a.FinDocumento && !p.fin_documento())
            error = QStringLiteral("La impresora no ha aceptado el trabajo.");
    } catch (const VqError& e) {
        error = e.descripcion();
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
    }
    // Font and colour go back after success and failure alike, before any error is shown.
    p.pon_fuente(fuente);
    p.ForeColor = color;
    if (!error.isEmpty()) {
        p.cancela_documento();
        msgBox(error, MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
    }
}

} // namespace vq::informes
