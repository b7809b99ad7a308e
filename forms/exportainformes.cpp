/*
 * Turns on-screen lists and grids into text, delimited and HTML files. Each export builds all its
 * lines in memory and passes them to escribe_lineas_windows1252, which encodes them and has
 * escribe_fichero_entero write them in one go. Tree lists are laid out in fixed-width columns
 * worked out from their screen widths, while table grids become separated fields or an HTML table.
 * Failures are shown to the user here; the grid exports also return false, and the list exports
 * return nothing.
 */
#include "forms/exportainformes.h"

#include "core/errores.h"
#include "core/textoregistro.h"
#include "platform/error.h"
#include "platform/textcodec.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QHeaderView>
#include <QSaveFile>
#include <QStringList>
#include <QTableWidget>
#include <QTreeWidget>
#include <cmath>

namespace vq {

QString repite_texto(long count, const QString& texto) { return count < 1 ? QString() : texto.repeated(count); }

// Asks the model for its top-level rows and, if there are none, tells the user before returning
// false, so the caller need only stop. The advice, when given, follows the message after a blank.
bool hay_filas_que_exportar(const QAbstractItemModel& modelo, const QString& consejo)
{
    if (modelo.rowCount() > 0)
        return true;
    QString texto = QStringLiteral("El listado no tiene ninguna fila: no se ha creado ningún fichero.");
    if (!consejo.isEmpty())
        texto += u' ' + consejo;
    msgBox(texto, MsgIcon::Exclamation);
    return false;
}

// Every line gets a CR LF, the last one included, so the file ends with a line break; an empty
// list gives an empty file.
bool escribe_lineas_windows1252(const QString& ruta, const QStringList& lineas, QString* error)
{
    QByteArray datos;
    for (const QString& l : lineas) {
        datos += toWindows1252(l);
        datos += "\r\n";
    }
    return escribe_fichero_entero(ruta, datos, error);
}

bool escribe_fichero_entero(const QString& ruta, const QByteArray& datos, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit. After a failed
    // open, a short write or a failed commit, a file already at that path keeps its old content.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit()) {
        if (error)
            *error = texto_fichero_no_escrito(f, ruta);
        return false;
    }
    return true;
}

namespace {
    // One column of a list as its exports lay it out.
    struct ColumnaExporta {
        // Width in characters; 0 for a column too narrow for one, whose text is then written
        // without padding.
        int caracteres = 0;
        bool derecha = false;
    };

    QList<ColumnaExporta> columnas_exporta(const QTreeWidget& lista)
    {
        // pointSizeF is -1 for a font sized in pixels, which would make the widths negative; 8
        // points is used instead.
        const double tamaño = lista.font().pointSizeF() > 0 ? lista.font().pointSizeF() : 8.0;
        QList<ColumnaExporta> r;
        for (int c = 0; c < lista.columnCount(); ++c) {
            const double twips = pixelsToTwips(lista.columnWidth(c));
            // A column of 120 pixels is 1800 twips; in an 8 point font, 1800 / 8 / 12 = 18.75, cut
            // to 18 characters.
            r << ColumnaExporta { int(std::floor(twips / tamaño / 12.0)),
                bool(lista.headerItem()->textAlignment(c) & Qt::AlignRight) };
        }
        return r;
    }

    // Pads but does not cut: a text longer than its column is written whole and pushes the rest of
    // the line to the right. In a right-aligned column of 10, "12,50" gets 5 blanks before it.
    QString rellena(const ColumnaExporta& c, const QString& texto, const QString& unidad)
    {
        const QString hueco = repite_texto(qMax<long>(0, c.caracteres - texto.size()), unidad);
        return c.derecha ? hueco + texto : texto + hueco;
    }

    // The columns decide the length: a missing text becomes blanks and texts beyond the last
    // column are dropped.
    QString linea_lista(const QList<ColumnaExporta>& cols, const QStringList& textos, const QString& unidad)
    {
        QString l;
        for (qsizetype i = 0; i < cols.size(); ++i)
            l += rellena(cols[i], i < textos.size() ? textos[i] : QString(), unidad);
        return l;
    }

    QStringList textos_item(const QTreeWidgetItem* item, int columnas)
    {
        QStringList t;
        for (int c = 0; c < columnas; ++c)
            t << item->text(c);
        return t;
    }

    // A control character a record brought goes as a blank on the page.
    QString escapa(const QString& t) { return blanquea_controles_pagina(t).toHtmlEscaped(); }

    void falla_exportacion(const QString& causa)
    {
        // The busy state ends before the error is shown, since the exports leave through here
        // without reaching their own setBusy(false).
        services().setBusy(false);
        muestra_error(VqError(err::FileIo, causa));
    }
} // namespace

// The two subtitle lines are written even when empty, so the heading has a fixed number of lines;
// the closing lines appear only when they have text.
void exporta_lista_texto(QTreeWidget& lista, const QString& ruta, const QString& titulo, bool solo_seleccionadas,
    const QString& subtitulo1, const QString& subtitulo2, const QString& cierre1, const QString& cierre2,
    bool con_segunda_lista, QTreeWidget* segunda_lista)
{
    services().setBusy(true);
    const QString sangria = QStringLiteral("    ");
    QStringList l;
    l << QString() << sangria + titulo << QString() << sangria + subtitulo1 << sangria + subtitulo2 << QString();
    l << sangria + QStringLiteral("Fecha: ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    l << QString();
    const auto cols = columnas_exporta(lista);
    l << linea_lista(cols, textos_item(lista.headerItem(), lista.columnCount()), QStringLiteral(" "));
    l << QString();
    const auto filas = [&](QTreeWidget& lv) {
        // Each list is laid out with its own column widths, though only the first one's titles are
        // printed.
        const auto c = columnas_exporta(lv);
        for (int i = 0; i < lv.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lv.topLevelItem(i);
            // The selection filter applies to the second list too. Only top-level items are
            // visited, so child items are not exported.
            if (solo_seleccionadas && !item->isSelected())
                continue;
            l << linea_lista(c, textos_item(item, lv.columnCount()), QStringLiteral(" "));
        }
        // Depends on the list having items, not on any being written: with none selected the blank
        // line still appears.
        if (lv.topLevelItemCount() > 0)
            l << QString();
    };
    filas(lista);
    if (con_segunda_lista && segunda_lista)
        filas(*segunda_lista);
    if (!cierre1.isEmpty())
        l << cierre1;
    if (!cierre2.isEmpty())
        l << cierre2;
    // A line break or a tab a record brought would split a row or shift its
    // columns: a blank, which keeps the columns where they are.
    for (QString& linea : l)
        linea = blanquea_controles(linea);
    QString error;
    if (!escribe_lineas_windows1252(ruta, l, &error))
        return falla_exportacion(error);
    services().setBusy(false);
}

void exporta_lista_html(QTreeWidget& lista, const QString& ruta, const QString& titulo, bool solo_seleccionadas,
    const QString& subtitulo1, const QString& subtitulo2, const QString& cierre1, const QString& cierre2)
{
    services().setBusy(true);
    const QString nbsp = QStringLiteral("&nbsp;");
    const auto cols = columnas_exporta(lista);
    const auto linea = [&](const QStringList& textos) {
        QString r;
        for (qsizetype i = 0; i < cols.size(); ++i) {
            const QString t = i < textos.size() ? textos[i] : QString();
            // The padding is counted on the text before escaping, because that is what the page
            // shows. "A&B" becomes 7 characters in the file but fills 3 places, so a column of 5
            // gets 2 fillers. These are &nbsp; since a browser folds a run of plain blanks into
            // one.
            const QString hueco = repite_texto(qMax<long>(0, cols[i].caracteres - t.size()), nbsp);
            r += cols[i].derecha ? hueco + escapa(t) : escapa(t) + hueco;
        }
        return r;
    };
    QStringList l;
    l << QStringLiteral("<html>") << QStringLiteral("<head>")
      << QStringLiteral("<title>") + escapa(titulo) + QStringLiteral("</title>") << QStringLiteral("</head>")
      << QStringLiteral("<body>") << QStringLiteral("<font face='Courier New' size='2'>") << QStringLiteral("<p> </p>")
      << QStringLiteral("<h2><center>") + escapa(titulo) + QStringLiteral("</center></h2>");
    const QString h4 = QStringLiteral("<h4>&nbsp;&nbsp;&nbsp;&nbsp;");
    // Unlike the text export, an empty subtitle leaves no line at all.
    if (!subtitulo1.isEmpty())
        l << h4 + escapa(subtitulo1) + QStringLiteral("</h4>");
    if (!subtitulo2.isEmpty())
        l << h4 + escapa(subtitulo2) + QStringLiteral("</h4>");
    l << h4 + QStringLiteral("Fecha: ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))
            + QStringLiteral("</h4>");
    l << QStringLiteral("<strong>") + linea(textos_item(lista.headerItem(), lista.columnCount()))
            + QStringLiteral("</strong>");
    l << QStringLiteral("<br>");
    for (int i = 0; i < lista.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lista.topLevelItem(i);
        if (solo_seleccionadas && !item->isSelected())
            continue;
        l << linea(textos_item(item, lista.columnCount())) + QStringLiteral("<br>");
    }
    if (lista.topLevelItemCount() > 0)
        l << QStringLiteral("<br>");
    if (!cierre1.isEmpty())
        l << escapa(cierre1) + QStringLiteral("<br>");
    if (!cierre2.isEmpty())
        l << escapa(cierre2) + QStringLiteral("<br>");
    l << QStringLiteral("</font>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    QString error;
    if (!escribe_lineas_windows1252(ruta, l, &error))
        return falla_exportacion(error);
    services().setBusy(false);
}

namespace {
    QString titulo_rejilla(const QTableWidget& rejilla, int c)
    {
        // A header or cell nothing was put in has no item; it reads as an empty text.
        const QTableWidgetItem* i = rejilla.horizontalHeaderItem(c);
        return i ? i->text() : QString();
    }
    QString celda_rejilla(const QTableWidget& rejilla, int r, int c)
    {
        const QTableWidgetItem* i = rejilla.item(r, c);
        return i ? i->text() : QString();
    }
    // A cell of a delimited file as its readers take it: one holding the
    // separator, a quote or a line break goes between quotes, its quotes
    // doubled; any other control character but the tab is a blank.
    QString campo_delimitado(const QString& texto, const QString& separador)
    {
        QString t = texto;
        for (QChar& c : t) {
            const char16_t u = c.unicode();
            if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7f)
                c = QLatin1Char(' ');
        }
        // The separator is tested for being empty first, because every text contains the empty
        // string and all cells would end up quoted.
        const bool entre_comillas = (!separador.isEmpty() && t.contains(separador)) || t.contains(u'"')
            || t.contains(u'\r') || t.contains(u'\n');
        if (!entre_comillas)
            return t;
        // Quotes are doubled before the outer pair is added, or that pair would be doubled too.
        // With ";" as separator, 5"; rojo becomes "5""; rojo".
        t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + t + u'"';
    }
    bool falla_rejilla(const QString& causa)
    {
        services().setBusy(false);
        msgBox(causa, MsgIcon::Critical);
        return false;
    }
} // namespace

bool exporta_rejilla_texto(const QTableWidget& rejilla, const QString& ruta, const QString& separador)
{
    QStringList l;
    const int columnas = rejilla.columnCount();
    // isHidden is true only for a header hidden on purpose, so a grid whose window is not on
    // screen still exports its titles. Without a header the file starts with the first row.
    if (!rejilla.horizontalHeader()->isHidden()) {
        QStringList t;
        for (int c = 0; c < columnas; ++c)
            t << campo_delimitado(titulo_rejilla(rejilla, c), separador);
        l << t.join(separador);
    }
    for (int r = 0; r < rejilla.rowCount(); ++r) {
        QStringList t;
        for (int c = 0; c < columnas; ++c)
            t << campo_delimitado(celda_rejilla(rejilla, r, c), separador);
        l << t.join(separador);
    }
    QString error;
    if (!escribe_lineas_windows1252(ruta, l, &error))
        return falla_rejilla(error);
    return true;
}

// When the header is hidden, row 0 supplies the titles and the body starts at row 1, so that row
// is not written twice. The busy state is cleared on both ways out, by falla_rejilla when the
// write fails.
bool exporta_rejilla_html(const QString& ruta, const QTableWidget& rejilla)
{
    services().setBusy(true);
    const int columnas = rejilla.columnCount();
    const bool con_titulos = !rejilla.horizontalHeader()->isHidden();
    QStringList l;
    l << QStringLiteral("<HTML><HEAD></HEAD><BODY BGCOLOR=#999999>") << QStringLiteral("<TABLE width=100% BORDER=0>")
      << QStringLiteral("<TR bgcolor=#0000FF> ");
    for (int c = 0; c < columnas; ++c)
        l << QStringLiteral(" <TH><font color=#FFFFFF>")
                + escapa(con_titulos ? titulo_rejilla(rejilla, c) : celda_rejilla(rejilla, 0, c))
                + QStringLiteral("</TH>");
    l << QStringLiteral("</TR>");
    for (int r = con_titulos ? 0 : 1; r < rejilla.rowCount(); ++r) {
        l << QStringLiteral("<TR bgcolor=#F9FADA > ");
        for (int c = 0; c < columnas; ++c)
            l << QStringLiteral(" <td><font color=#000000>") + escapa(celda_rejilla(rejilla, r, c))
                    + QStringLiteral("</TD>");
        l << QStringLiteral("</TR>");
    }
    l << QStringLiteral("</BODY></HTML>");
    QString error;
    if (!escribe_lineas_windows1252(ruta, l, &error))
        return falla_rejilla(error);
    services().setBusy(false);
    return true;
}

} // namespace vq
