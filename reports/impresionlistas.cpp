/*
 * Lays out a tree list or a grid as pages of placed text and draws them on the printer.
 * maqueta_lista and maqueta_rejilla turn their widget into the same columns and rows in twips, and
 * maqueta places those, breaking pages and repeating the header. The layout takes its limits from
 * the canvas it is given. The printer entry points pass their layout as a callback to
 * imprime_en_impresora, which sets the printer up, draws the result and drops the job on failure.
 */
#include "reports/impresionlistas.h"

#include "core/dialogoimprimir.h"
#include "core/estado.h"
#include "core/formato.h"
#include "devices/salidatickets.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QDateTime>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>
#include <cmath>

namespace vq::informes {

namespace {
    // One centimetre in twips: 1440 / 2.54 = 566.9, rounded.
    constexpr double kCm = 567.0;

    // One column as the page header and the rows place it.
    struct ColumnaLista {
        QString titulo;
        double ancho = 0; // twips
        bool derecha = false;
    };

    // What differs between the list and the grid printouts.
    struct ModoListado {
        // Allows the company block; the request has to ask for it as well. Lists set it, grids do
        // not.
        bool con_empresa = false;
        QString formato_fecha;
        double hueco_derecha = 0; // twips between a right-aligned text and its column's edge
    };

    FuenteTexto fuente_de(const QFont& f, double tamaño, bool negrita, bool subrayado)
    {
        FuenteTexto r;
        r.nombre = f.family();
        r.tamaño = tamaño;
        r.negrita = negrita;
        r.subrayado = subrayado;
        return r;
    }

    // pointSizeF() is negative for a font sized in pixels. 8 points then stand in, which keeps the
    // line steps worked out from the size positive.
    double tamaño_fuente(const QFont& f) { return f.pointSizeF() > 0 ? f.pointSizeF() : 8.0; }

    QString dato_empresa(const db::Recordset& rs, const char* campo, std::optional<int> tipo = std::nullopt)
    {
        return formatea_valor(rs.value(QString::fromUtf8(campo)), tipo);
    }

    // Prints the company lines whose setting is exactly "Si". It throws when no company is open or
    // its table is empty, and for a printout that makes imprime_en_impresora drop the whole job.
    void imprime_datos_empresa(Lienzo& l)
    {
        auto bd = estado().BaseDatosEmpresa;
        if (!bd)
            throw VqError(err::NoCurrentRecord, QStringLiteral("No hay empresa abierta"));
        auto rs = bd->openRecordset(QStringLiteral("SELECT * FROM [Datos Empresa]"), db::RecordsetType::Snapshot);
        if (rs->eof())
            throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
        rs->moveFirst();
        const auto si = [](const char* clave) {
            return settings().get(QStringLiteral("Opciones"), QString::fromUtf8(clave)) == QStringLiteral("Si");
        };
        const auto linea = [&l](const QString& t) {
            l.CurrentX = kCm;
            l.Print(t);
        };
        const QString dos = QStringLiteral("  ");
        if (si("RazonSocialCabeceraEmpresa"))
            linea(dato_empresa(*rs, "Razon Social"));
        if (si("DomicilioCabeceraEmpresa"))
            linea(dato_empresa(*rs, "Domicilio"));
        if (si("PoblacionCabeceraEmpresa"))
            linea(dato_empresa(*rs, "Codigo Postal", tipo_valor::Codigo) + dos + dato_empresa(*rs, "Poblacion") + dos
                + dato_empresa(*rs, "Provincia"));
        if (si("TelefonoCabeceraEmpresa"))
            linea(QStringLiteral("Tlf: ") + dato_empresa(*rs, "Telefono 1") + dos + QStringLiteral("Fax: ")
                + dato_empresa(*rs, "Fax"));
        if (si("NIFCabeceraEmpresa"))
            linea(QStringLiteral("NIF/CIF: ") + dato_empresa(*rs, "NIF"));
    }

    // The page header of page n; leaves the position on the line under the
    // headings with the rows' plain font.
    void imprime_cabecera(Lienzo& l, const QFont& fuente, const QList<ColumnaLista>& columnas, const QString& titulo,
        int n, const QString& sub1, const QString& sub2, bool empresa, const ModoListado& modo)
    {
        const double tam = tamaño_fuente(fuente);
        // The title is one and a half times the list's size, rounded down: 9 points give 13. The
        // font has to be set before TextWidth measures the title.
        l.Font = fuente_de(fuente, std::floor(tam * 1.5), true, true);
        const double ancho_titulo = l.TextWidth(titulo);
        l.Print();
        // Centred to a whole centimetre: on a 19 cm page a 6.4 cm title gets (19 - 6.4) / 2 = 6.3,
        // so it starts at 6 cm.
        l.CurrentX = std::floor((l.ScaleWidth / kCm - ancho_titulo / kCm) / 2) * kCm;
        l.Print(titulo);
        l.Print();
        // Back to the list's size, but still bold for the company block and the lines with date
        // and page number.
        l.Font.tamaño = tam;
        l.Font.subrayado = false;
        if (empresa && modo.con_empresa)
            imprime_datos_empresa(l);

        const double derecha = l.ScaleWidth - kCm;
        // Read after the company block, so the lines below move down with it. Print shifts the
        // position, which is why the height is set again before the date to keep it level with
        // sub1.
        const double yA = l.CurrentY;
        l.CurrentX = kCm;
        l.Print(sub1);
        const QString fecha = QStringLiteral("Fecha: ") + QDateTime::currentDateTime().toString(modo.formato_fecha);
        l.CurrentX = derecha - l.TextWidth(fecha);
        l.CurrentY = yA;
        l.Print(fecha);
        // Steps grow with the font, at 20 twips to the point. With 8 points this line is 240 twips
        // under the first, and the headings are another 280 further down.
        const double yB = yA + tam * 30;
        l.CurrentX = kCm;
        l.CurrentY = yB;
        l.Print(sub2);
        const QString pagina = QStringLiteral("Página: ") + formatea_valor(n);
        l.CurrentX = derecha - l.TextWidth(pagina);
        l.CurrentY = yB;
        l.Print(pagina);
        l.Font.negrita = false;
        l.Print();

        l.Font.subrayado = true;
        const double yH = yB + tam * 35;
        double x = 0;
        for (const ColumnaLista& c : columnas) {
            l.CurrentX = x;
            l.CurrentY = yH;
            // x moves to the column's right edge before the test, so a column that would cross the
            // margin is dropped along with those after it. With the margin at 10000 and widths of
            // 4000, 4000 and 3000, the third edge is 11000 and two columns print. maqueta applies
            // the same test to the cells; change both together or headings and cells part ways.
            x += c.ancho;
            if (x > derecha)
                break;
            if (c.derecha)
                l.CurrentX = x - l.TextWidth(c.titulo) - modo.hueco_derecha;
            l.Print(c.titulo);
        }
        l.Font.subrayado = false;
    }

    // The rows: each a height and its cell texts.
    struct FilaListado {
        double alto = 0;
        QStringList celdas;
    };

    // Places the rows one under another, from the position the header left. Without con_cabecera
    // the first page has no header, but pages after it do.
    void maqueta(Lienzo& l, const QFont& fuente, const QList<ColumnaLista>& columnas, const QList<FilaListado>& filas,
        const QString& titulo, const QString& sub1, const QString& sub2, const QString& cierre1, const QString& cierre2,
        bool con_cabecera, bool empresa, const ModoListado& modo)
    {
        int pagina = 1;
        if (con_cabecera)
            imprime_cabecera(l, fuente, columnas, titulo, pagina, sub1, sub2, empresa, modo);
        else
            l.Font = fuente_de(fuente, tamaño_fuente(fuente), false, false);
        const double derecha = l.ScaleWidth - kCm;
        const double fondo = l.ScaleHeight - 2 * kCm;
        double y = l.CurrentY;
        for (const FilaListado& f : filas) {
            // y is the top of the row and grows before drawing. With fondo at 15000, a row of 240
            // after one at 14900 would start at 15140, so it opens a new page. The new header sets
            // CurrentY, and y has to start again from there.
            y += f.alto;
            if (y > fondo) {
                l.NewPage();
                ++pagina;
                imprime_cabecera(l, fuente, columnas, titulo, pagina, sub1, sub2, empresa, modo);
                y = l.CurrentY + f.alto;
            }
            double x = 0;
            for (qsizetype c = 0; c < columnas.size(); ++c) {
                l.CurrentX = x;
                l.CurrentY = y;
                x += columnas[c].ancho;
                if (x > derecha)
                    break;
                // A row with fewer texts than columns prints blanks for the rest.
                const QString& texto = c < f.celdas.size() ? f.celdas[c] : QString();
                if (columnas[c].derecha)
                    l.CurrentX = x - l.TextWidth(texto) - modo.hueco_derecha;
                l.Print(texto);
            }
        }
        // An empty closing text prints nothing, not even a blank line.
        if (!cierre1.isEmpty())
            l.Print(cierre1);
        if (!cierre2.isEmpty())
            l.Print(cierre2);
    }

    // An item the view has not laid out has an empty rectangle; the delegate's size for the list's
    // font then stands in. The floor of one pixel makes y advance with each row.
    double alto_fila_lista(QTreeWidget& lista, QTreeWidgetItem* item)
    {
        int px = lista.visualItemRect(item).height();
        if (px <= 0) {
            QStyleOptionViewItem opcion;
            opcion.font = lista.font();
            opcion.fontMetrics = QFontMetrics(lista.font());
            px = lista.itemDelegate()->sizeHint(opcion, lista.indexFromItem(item, 0)).height();
        }
        return pixelsToTwips(qMax(px, 1));
    }

    // Runs one printout: the layout, then the drawing on the printer, the job
    // ended when asked. A failure drops the job and shows the message.
    template <class F> void imprime_en_impresora(bool fin_documento, const QString& mensaje_error, F&& maqueta_en)
    {
        if (!hay_impresoras_instaladas()) {
            avisa_sin_impresoras();
            return;
        }
        services().setBusy(true);
        ObjetoImpresora& p = objeto_impresora();
        // Orientation goes in before the canvas is made from the printer, because it decides which
        // side of the paper is the width.
        p.pon_orientacion(impresora_actual().orientacion);
        p.pon_copias(impresora_actual().copias);
        GuardaFuenteImpresora fuente(p);
        bool bien = true;
        try {
            // The layout is finished before drawing starts, so an exception inside it, such as a
            // missing company record, comes before text of this printout is drawn.
            Lienzo l(p);
            maqueta_en(l);
            dibuja_lienzo(p, l);
            if (fin_documento)
                bien = p.fin_documento();
        } catch (const std::exception&) {
            bien = false;
        }
        // Runs after success and failure alike, and before the message box, so the printer's font
        // is back while the user reads.
        fuente.restaura();
        services().setBusy(false);
        if (!bien) {
            p.cancela_documento();
            msgBox(mensaje_error, MsgIcon::None, MsgButtons::Ok);
        }
    }
} // namespace

// Takes the list as it stands on screen: present row order, column widths and heading alignment,
// so a column the user widened takes more paper. Only top-level items are read.
void maqueta_lista(Lienzo& l, QTreeWidget& lista, const PeticionLista& peticion)
{
    QList<ColumnaLista> columnas;
    const QTreeWidgetItem* cab = lista.headerItem();
    for (int c = 0; c < lista.columnCount(); ++c)
        columnas << ColumnaLista { cab ? cab->text(c) : QString(), double(pixelsToTwips(lista.columnWidth(c))),
            cab && (cab->textAlignment(c) & Qt::AlignRight) };
    QList<FilaListado> filas;
    filas.reserve(lista.topLevelItemCount());
    for (int i = 0; i < lista.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lista.topLevelItem(i);
        if (peticion.solo_seleccionadas && !item->isSelected())
            continue;
        FilaListado f;
        // The first printed row is measured and the others copy its height, which saves asking the
        // view for each one. front() is reached only once filas has a row.
        f.alto = i == 0 || filas.isEmpty() ? alto_fila_lista(lista, item) : filas.front().alto;
        for (int c = 0; c < lista.columnCount(); ++c)
            f.celdas << item->text(c);
        filas << std::move(f);
    }
    maqueta(l, lista.font(), columnas, filas, peticion.titulo, peticion.subtitulo1, peticion.subtitulo2,
        peticion.cierre1, peticion.cierre2, peticion.con_cabecera, peticion.con_datos_empresa,
        ModoListado { true, QStringLiteral("dd-MM-yyyy HH:mm"), 0.2 * kCm });
}

// Alignment comes from the cell in row 0, or from the heading when the grid has no rows or that
// cell has no item. Unlike in lists, each row keeps its own height.
void maqueta_rejilla(Lienzo& l, QTableWidget& rejilla, const PeticionRejilla& peticion)
{
    QList<ColumnaLista> columnas;
    for (int c = 0; c < rejilla.columnCount(); ++c) {
        const QTableWidgetItem* cab = rejilla.horizontalHeaderItem(c);
        const QTableWidgetItem* primera = rejilla.rowCount() > 0 ? rejilla.item(0, c) : nullptr;
        const QTableWidgetItem* alineada = primera ? primera : cab;
        columnas << ColumnaLista { cab ? cab->text() : QString(), double(pixelsToTwips(rejilla.columnWidth(c))),
            alineada && (alineada->textAlignment() & Qt::AlignRight) };
    }
    QList<FilaListado> filas;
    for (int i = 0; i < rejilla.rowCount(); ++i) {
        FilaListado f;
        f.alto = pixelsToTwips(qMax(rejilla.rowHeight(i), 1));
        for (int c = 0; c < rejilla.columnCount(); ++c) {
            // item() gives null for a cell that was never filled; it prints as blank.
            const QTableWidgetItem* item = rejilla.item(i, c);
            f.celdas << (item ? item->text() : QString());
        }
        filas << std::move(f);
    }
    maqueta(l, rejilla.font(), columnas, filas, peticion.titulo, peticion.linea1, peticion.linea2, peticion.cierre1,
        peticion.cierre2, peticion.con_cabecera, false, ModoListado { false, QStringLiteral("dd-MM-yyyy"), 0.0 });
}

void imprime_lista_impresora(QTreeWidget& lista, const PeticionLista& peticion)
{
    // Capturing by reference holds because the callback runs before imprime_en_impresora returns.
    imprime_en_impresora(peticion.fin_documento,
        QStringLiteral("Error de impresora. Por favor, revise la configuración de la impresora."),
        [&](Lienzo& l) { maqueta_lista(l, lista, peticion); });
}

void imprime_rejilla_impresora(QTableWidget& rejilla, const PeticionRejilla& peticion)
{
    imprime_en_impresora(peticion.fin_documento,
        QStringLiteral("Error de impresora. Revise la configuración de la impresora."),
        [&](Lienzo& l) { maqueta_rejilla(l, rejilla, peticion); });
}

// Measured on the shared printer object, not with a screen font.
double mide_texto_impresora(const QString& texto) { return objeto_impresora().ancho_texto(texto); }

} // namespace vq::informes
