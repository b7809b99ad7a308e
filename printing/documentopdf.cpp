/*
 * Draws stored documents through a print format onto a page printer object, and writes them as one
 * PDF in the work folder. Format, items, settings and company record are read once into a
 * renderer, which then draws each document as header, detail lines and foot, or as receipt lines.
 * A row's texts are resolved before it is placed, so that its height can decide on a page break.
 * The first page must be begun before the first document is drawn.
 */
#include "printing/documentopdf.h"

#include "core/estado.h"
#include "core/formato.h"
#include "core/referencias.h"
#include "devices/impresoras.h"
#include "devices/lienzo.h"
#include "devices/recibopagina.h"
#include "documents/totales.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "printing/camposformato.h"
#include "printing/documentospapel.h"
#include "printing/exportahtml.h"
#include "printing/paginaformato.h"
#include "printing/pasoformato.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace vq::impresion {

namespace {

    // Types stored as a "Cabecera ..." table plus a "Lineas ..." table; documento() draws detail
    // and foot for these alone. A type left out is read from the table of its own name and gets
    // just the header section.
    const QStringList& tipos_con_lineas_pdf()
    {
        static const QStringList t { QStringLiteral("Partes de Asistencia"), QStringLiteral("Presupuestos de Venta"),
            QStringLiteral("Facturas ProForma"), QStringLiteral("Pedidos de Clientes"),
            QStringLiteral("Albaranes de Venta"), QStringLiteral("Facturas de Venta"),
            QStringLiteral("Facturas Rectificativas de Venta"), QStringLiteral("Notas de Venta"),
            QStringLiteral("Pedidos a Proveedores"), QStringLiteral("Albaranes de Compra"),
            QStringLiteral("Facturas de Compra"), QStringLiteral("Facturas Rectificativas de Compra"),
            QStringLiteral("Notas de Compra"), documentos::kTickets };
        return t;
    }

    // A step that fails is skipped while errors are trapped.
    template <typename F> void paso_pdf(F&& f)
    {
        // What f did before failing stays done, on paper and in the renderer's members. Exceptions
        // not derived from std::exception pass through in either mode.
        try {
            f();
        } catch (const std::exception&) {
            if (!estado().CapturaErrores)
                throw;
        }
    }

    // Characters per wrapped row of a setting: 70 when unset.
    int caracteres_pdf(const char* clave)
    {
        const QString t = settings().get(QStringLiteral("Opciones"), QString::fromLatin1(clave));
        if (t.isEmpty())
            return 70;
        // Assigned inside the step, so a text that fails to convert leaves 70 while errors are
        // trapped.
        int n = 70;
        paso_pdf([&] { n = texto_a_entero(t); });
        return n;
    }

    // One item of a format section as the renderer reads it.
    struct ItemPdf {
        QVariantMap fila;
        RegistroFormato registro;
        ElementoLinea e;
        QString campo;
        double fin_h = 0, fin_v = 0;
        bool descripcion() const { return campo == u"Descripcion"; }
    };

    // Reads a section's items in [Linea] order, and the order counts: the first header item has a
    // font rule of its own, and the first and last detail items are the ones measured for page
    // breaks.
    std::vector<ItemPdf> lee_items_pdf(int32_t codigo, const QString& ubicacion)
    {
        std::vector<ItemPdf> v;
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [Campos Impresion Documentos] WHERE [Codigo] = ? AND [Ubicacion] = ? "
                           "ORDER BY [Linea]"),
            db::RecordsetType::Snapshot, db::Params { codigo, ubicacion });
        for (; !rs->eof(); rs->moveNext()) {
            ItemPdf it;
            for (int i = 0; i < rs->fieldCount(); ++i)
                it.fila.insert(rs->fieldName(i), rs->value(i));
            it.registro = RegistroFormato::de_valores(it.fila);
            paso_pdf([&] { it.e = elemento_de(*rs); });
            it.campo = formatea_valor(it.fila.value(QStringLiteral("Campo")));
            it.fin_h = it.fila.value(QStringLiteral("FinHorizontal")).toDouble();
            it.fin_v = it.fila.value(QStringLiteral("FinVertical")).toDouble();
            v.push_back(std::move(it));
        }
        return v;
    }

    class RenderPdf {
    public:
        // Copies what it needs out of the format's record. A missing column gives 0, an empty text
        // or false.
        RenderPdf(ObjetoImpresora& p, int32_t codigo, const db::Recordset& formato)
            : m_p(p)
            , m_codigo(codigo)
            , m_formato(RegistroFormato::de_valores(fila_de(formato)))
        {
            auto cm = [&formato](const char* c) {
                const QString n = QString::fromUtf8(c);
                return formato.hasField(n) ? formato.value(n).toDouble() : 0.0;
            };
            auto texto = [&formato](const char* c) {
                const QString n = QString::fromUtf8(c);
                return formato.hasField(n) ? formatea_valor(formato.value(n)) : QString();
            };
            m_fichero = texto("Fichero");
            m_ticket = formato.hasField(QStringLiteral("Ticket")) && formato.value(QStringLiteral("Ticket")).toBool();
            m_detalle_albaranes
                = formato.hasField(QStringLiteral("Detalle")) && formato.value(QStringLiteral("Detalle")).toBool();
            m_ancho = cm("Ancho");
            m_alto = cm("Alto");
            m_alto_cabecera = cm("Alto Cabecera");
            m_alto_pie = cm("Alto Pie");
            for (int i = 0; i < 3; ++i) {
                const QString n = i == 0 ? QString() : QStringLiteral(" %1").arg(i + 1);
                m_imagenes[i] = { texto(("Archivo Imagen" + n).toUtf8().constData()),
                    cm(("Horizontal Imagen" + n).toUtf8().constData()),
                    cm(("Vertical Imagen" + n).toUtf8().constData()) };
            }
            const QString reserva = settings().get(QStringLiteral("Opciones"), QStringLiteral("ALTO_PIE"));
            // An empty reserve, or one that is no number, is 3 cm. The rows
            // keep clear of the format's foot band too, where the foot of the
            // last page is drawn.
            m_reserva = 3;
            if (vb::isNumeric(reserva))
                paso_pdf([&] { m_reserva = texto_a_double(reserva); });
            // Example: with "2" set and a foot band of 4.5 cm the reserve is 4.5; with nothing set
            // and a band of 1 cm it is 3.
            m_reserva = std::max(m_reserva, m_alto_pie);
            m_ancho_descripcion = caracteres_pdf("ImprimirCaracteresArticulos");
            m_ancho_memo = caracteres_pdf("ImprimirCaracteresLinea");
            m_cabecera = lee_items_pdf(codigo, QStringLiteral("Cabecera"));
            m_detalle = lee_items_pdf(codigo, QStringLiteral("Detalle"));
            m_pie = lee_items_pdf(codigo, QStringLiteral("Pie"));
            auto empresa = estado().BaseDatosEmpresa->openRecordset(
                QStringLiteral("SELECT * FROM [Datos Empresa]"), db::RecordsetType::Snapshot);
            if (!empresa->eof())
                m_empresa = RegistroFormato::de_valores(fila_de(*empresa));
        }

        void documento(int32_t numero, bool primero);

    private:
        static QVariantMap fila_de(const db::Recordset& rs)
        {
            QVariantMap f;
            for (int i = 0; i < rs.fieldCount(); ++i)
                f.insert(rs.fieldName(i), rs.value(i));
            return f;
        }

        // Drawing.
        void fuente(const ItemPdf& it, bool primera_cabecera = false);
        // A row of an item's text in cm: the item's own line pitch.
        double paso(const ItemPdf& it) const { return it.e.tamaño * 28.0 / 567.0; }
        // An item's left edge in mm.
        double x_item(const ItemPdf& it) const { return it.e.horizontal * 10; }
        // The top (mm) of a detail item at the current row.
        double y_detalle(const ItemPdf& it) const
        {
            return (y_fila_pagina(m_alto_cabecera, m_fila, it.e.tamaño) + it.e.vertical) * 10;
        }
        // A receipt format: the lines the receipt printer gets, by character
        // cells from the page's top left corner.
        void recibo(int32_t numero);
        void celda(double x, double y, const QString& texto, bool derecha);
        void grafico(const ItemPdf& it, double origen);
        void trozos(const ItemPdf& it, const QString& texto, int ancho, double x, double y0, int* filas,
            double fin = 0);
        double alto_pagina() const;

        // The sections of a page format.
        void cabecera();
        void linea(const db::Recordset& l);
        // The texts of a row's items, resolved before the row is placed; a
        // description as the rows it is cut into.
        struct TextoFila {
            // Points into m_detalle, which does not change after construction. A row can hold
            // fewer items than m_detalle, since a failing item is left out, so items are matched
            // by this pointer and not by index.
            const ItemPdf* item = nullptr;
            QString texto;
            int filas = 1;
        };
        using Fila = std::vector<TextoFila>;
        Fila textos_linea(
            const RegistroFormato& cabecera, const RegistroFormato& linea, bool incluida, const QString& tabla_lineas);
        // Draws a row at the current one; a cut description's further rows
        // move the next row down unless `una_fila`.
        void dibuja_fila(const Fila& fila, bool una_fila = false);
        void albaran(const db::Recordset& l);
        bool pasa_de(const ItemPdf& ref, double limite) const;
        // The lowest point (cm) of a row drawn `filas_antes` rows below the
        // current one.
        double fondo_fila(const Fila& fila, int filas_antes = 0) const;
        // Before a row: a new page when it would reach below the detail's
        // limit (the foot band, the reserve, the sheet), unless it starts
        // the page.
        void sitio_para(double fondo);
        void salto();
        void pie();

        QString valor(const ItemPdf& it, const RegistroFormato& cabecera, const RegistroFormato& linea,
            const RegistroFormato& empresa, bool& memo, ContextoFormato& ctx);

        ObjetoImpresora& m_p;
        int32_t m_codigo;
        RegistroFormato m_formato, m_empresa;
        QString m_fichero;
        bool m_ticket = false, m_detalle_albaranes = false;
        double m_ancho = 0, m_alto = 0, m_alto_cabecera = 0, m_alto_pie = 0, m_reserva = 3;
        int m_ancho_descripcion = 70, m_ancho_memo = 70;
        struct Imagen {
            QString ruta;
            double x = 0, y = 0;
        } m_imagenes[3];
        std::vector<ItemPdf> m_cabecera, m_detalle, m_pie;

        // The document being drawn.
        int32_t m_numero = 0;
        std::unique_ptr<db::Recordset> m_registro;
        RegistroFormato m_reg_cabecera;
        bool m_encontrada = false;
        // One context for all detail lines of a document, so that what the field lookup keeps in
        // it can pass from line to line; renewed for each document.
        ContextoFormato m_ctx_detalle;
        // Rows of the detail: the next line's, the rows a cut description
        // took, the deepest row of the items beside it, whether a line was
        // drawn on this document yet.
        int m_fila = 0, m_envueltas = 0, m_mas_profunda = 0;
        bool m_alguna_linea = false;
        // Whether a row was drawn on the current page yet.
        bool m_filas_en_pagina = false;
    };

    void RenderPdf::fuente(const ItemPdf& it, bool primera_cabecera)
    {
        // A copy, so the stored item keeps its font. "Times New Roman" turns into Arial; a bare
        // "Times", 5 characters long, stays as it is.
        ElementoLinea e = it.e;
        // The first header item's "Times" family is drawn as Arial.
        if (primera_cabecera && e.fuente.size() > 5 && e.fuente.startsWith(QStringLiteral("Times")))
            e.fuente = QStringLiteral("Arial");
        pon_fuente_pagina(m_p, e);
    }

    // A text in a cell 1 mm wide at (x, y) mm, its top-left corner there:
    // left-aligned it starts at x, right-aligned it ends at x + 1 mm.
    void RenderPdf::celda(double x, double y, const QString& texto, bool derecha)
    {
        if (texto.isEmpty())
            return;
        m_p.dibuja_texto_caja(QRectF(x / 10.0, y / 10.0, 0.1, 0.1), texto, derecha ? 2 : 0, false);
    }

    // A line, box or shaded box of the header or footer (origin in cm from
    // the page's top), 1.5 mm higher than its place.
    void RenderPdf::grafico(const ItemPdf& it, double origen)
    {
        const double x1 = it.e.horizontal;
        const double y1 = origen + it.e.vertical - 0.15;
        m_p.CurrentX = x1;
        m_p.CurrentY = y1;
        // Both shapes end 0.15 cm above their stored end too, so their size holds: in the header,
        // 2 to 5 cm becomes 1.85 to 4.85.
        if (it.campo == u"Línea") {
            m_p.dibuja_linea(it.fin_h, origen + it.fin_v - 0.15);
            return;
        }
        m_p.dibuja_rectangulo(x1 + (it.fin_h - it.e.horizontal), y1 + (it.fin_v - it.e.vertical), m_p.ForeColor,
            it.campo == u"Cuadro Sombreado");
    }

    // A text cut into rows of `ancho` characters at its last blanks, one
    // pitch apart from y0 (mm); the rows after the first in *filas. With a
    // band's foot `fin` (cm) the rows past it are left out.
    void RenderPdf::trozos(const ItemPdf& it, const QString& texto, int ancho, double x, double y0, int* filas,
        double fin)
    {
        const QStringList piezas = trocea_memo(texto, ancho);
        const bool derecha = it.e.alineacion == u"Derecha";
        const double p = paso(it);
        const int n = filas_memo_en_banda(int(piezas.size()), y0 / 10.0, p, fin, it.campo);
        for (qsizetype k = 0; k < n; ++k) {
            fuente(it);
            // Size 10 gives a pitch of 280 / 567 = 0.494 cm, so rows from y0 = 50 mm stand at 50,
            // 54.9 and 59.9.
            celda(x, y0 + double(k) * p * 10.0, piezas[k], derecha);
        }
        if (filas)
            *filas = n - 1;
    }

    // The foot of the page in cm: the format's, within the sheet the writer
    // draws on.
    double RenderPdf::alto_pagina() const
    {
        const double hoja = m_p.Height() / 567.0;
        // A format without a height takes the sheet's, and a sheet without one the format's. With
        // both, a 29.7 cm format on a 21 cm sheet gives 21.
        if (m_alto <= 0)
            return hoja;
        return hoja > 0 ? std::min(m_alto, hoja) : m_alto;
    }

    QString RenderPdf::valor(const ItemPdf& it, const RegistroFormato& cabecera, const RegistroFormato& linea,
        const RegistroFormato& empresa, bool& memo, ContextoFormato& ctx)
    {
        return dime_valor_campo_formato(
            m_formato, it.registro, cabecera, linea, empresa, m_numero, memo, m_encontrada, &ctx);
    }

    // Runs for the first page and again from salto() for each further one, so the header repeats.
    // Its context is made anew and is not the detail's, which keeps a page break from disturbing
    // the line in progress.
    void RenderPdf::cabecera()
    {
        services().processEvents();
        // Pictures go first, so that texts and boxes come out on top of them. Each has its own
        // step: while errors are trapped, one that fails does not cost the others.
        for (const Imagen& i : m_imagenes)
            paso_pdf([&] { pinta_imagen_formato(m_p, i.ruta, i.x, i.y); });
        ContextoFormato ctx;
        ctx.vocabulario = Vocabulario::Pdf;
        ctx.seccion = SeccionCampos::Cabecera;
        for (size_t n = 0; n < m_cabecera.size(); ++n) {
            const ItemPdf& it = m_cabecera[n];
            paso_pdf([&] {
                fuente(it, n == 0);
                const QString& c = it.campo;
                if (c == u"Línea" || c == u"Cuadro" || c == u"Cuadro Sombreado") {
                    grafico(it, 0);
                    return;
                }
                if (c == u"Imagen Cliente" || c == u"Imagen Proveedor" || c == u"Imagen Dependiente"
                    || c == u"Imagen Representante") {
                    // The picture the printed record names, at its own size.
                    if (m_registro && m_reg_cabecera.tiene(QStringLiteral("Archivo Imagen")))
                        pinta_imagen_formato(m_p,
                            formatea_valor(m_reg_cabecera.valor(QStringLiteral("Archivo Imagen"))), it.e.horizontal,
                            it.e.vertical);
                    return;
                }
                bool memo = false;
                const QString t = valor(it, m_reg_cabecera, {}, m_empresa, memo, ctx);
                const double y = it.e.vertical * 10;
                if (memo)
                    trozos(it, t, m_ancho_memo, x_item(it), y, nullptr,
                        fin_banda_memo(false, y / 10, m_alto_cabecera, alto_pagina()));
                else
                    celda(x_item(it), y, t, it.e.alineacion == u"Derecha");
            });
        }
    }

    // Whether row m_fila of that item lies lower than the limit (cm).
    bool RenderPdf::pasa_de(const ItemPdf& ref, double limite) const
    {
        return y_fila_pagina(m_alto_cabecera, m_fila, ref.e.tamaño) + ref.e.vertical > limite;
    }

    // Ends the page in the middle of the detail: the foot section is not drawn, just the notice,
    // which has to go out before nueva_pagina(). cabecera() comes last because it draws on the new
    // page, with the page number already raised.
    void RenderPdf::salto()
    {
        // The notice in the font and colour last set.
        m_p.dibuja_texto_caja(QRectF(m_ancho - 8, m_alto - 2.5, 0.1, 0.1),
            QStringLiteral("Continua en la siguiente pagina ...."), 0, false);
        ++estado().NumeroPagina;
        m_fila = 1;
        m_filas_en_pagina = false;
        m_p.nueva_pagina();
        cabecera();
    }

    // Resolves the items in format order, once per line, since the same detail context goes
    // through every call. Company fields get an empty record here, unlike in the header and foot.
    RenderPdf::Fila RenderPdf::textos_linea(
        const RegistroFormato& cabecera, const RegistroFormato& linea, bool incluida, const QString& tabla_lineas)
    {
        ContextoFormato& ctx = m_ctx_detalle;
        ctx.linea_incluida = incluida;
        ctx.tabla_lineas = tabla_lineas;
        Fila fila;
        for (const ItemPdf& it : m_detalle) {
            paso_pdf([&] {
                bool memo = false;
                TextoFila t { &it,
                    dime_texto_campo_pdf(quita_saltos_linea(valor(it, cabecera, linea, {}, memo, ctx)), it.campo) };
                // Uses the same cut and width as trozos(), so that the row is measured as it will
                // be drawn. At 70 characters a text of 150 takes at least 3 rows; an empty one
                // counts as 1.
                if (it.descripcion())
                    t.filas = std::max<int>(1, int(trocea_memo(t.texto, m_ancho_descripcion).size()));
                fila.push_back(std::move(t));
            });
        }
        return fila;
    }

    // Draws at m_fila and moves it past the further rows only; the caller adds the step to the
    // next line. From row 4 a description of 3 rows leaves m_fila at 6, and linea() then goes to 7
    // when m_mas_profunda is 0.
    void RenderPdf::dibuja_fila(const Fila& fila, bool una_fila)
    {
        m_filas_en_pagina = true;
        for (const TextoFila& t : fila) {
            const ItemPdf& it = *t.item;
            paso_pdf([&] {
                if (it.descripcion()) {
                    int k = 0;
                    trozos(it, t.texto, m_ancho_descripcion, x_item(it), y_detalle(it), &k);
                    if (k > 0 && !una_fila)
                        m_envueltas = k;
                    return;
                }
                fuente(it);
                // The offset in cm is rounded and counted as rows: an item at 1.2 adds 1, so lines
                // advance by 2. The description's own offset is not counted.
                m_mas_profunda = std::max(m_mas_profunda, int(std::nearbyint(it.e.vertical)));
                celda(x_item(it), y_detalle(it), t.texto, it.e.alineacion == u"Derecha");
            });
        }
        // Moved after the loop, because the items beside the description belong on its first row.
        // The counter is then cleared, or the next short line would move down again.
        m_fila += m_envueltas;
        m_envueltas = 0;
    }

    // Takes the item that reaches lowest, as items differ in size and offset: a top at 10 cm, size
    // 10 and 3 rows reach 10 + 3 * 0.494 = 11.48. A row with no items gives 0.
    double RenderPdf::fondo_fila(const Fila& fila, int filas_antes) const
    {
        double fondo = 0;
        for (const TextoFila& t : fila) {
            const ItemPdf& it = *t.item;
            fondo = std::max(fondo,
                y_fila_pagina(m_alto_cabecera, m_fila + filas_antes, it.e.tamaño) + it.e.vertical
                    + t.filas * paso(it));
        }
        return fondo;
    }

    void RenderPdf::sitio_para(double fondo)
    {
        // With a height of 29.7 and a reserve of 3 the limit is 26.7, so a row reaching 26.9 goes
        // to a new page.
        const double limite = std::min(m_alto - m_reserva, alto_pagina());
        // A row that starts the page is drawn even when it is too tall; a further page would give
        // it no more room. The 1e-9 keeps rounding in the sums from pushing out a row that fits
        // exactly.
        if (m_filas_en_pagina && fondo > limite + 1e-9)
            salto();
    }

    // Places and draws an ordinary line. The texts come first, as their height is needed to place
    // the row; salto() leaves them untouched, so they are drawn on whichever page results.
    void RenderPdf::linea(const db::Recordset& l)
    {
        if (m_detalle.empty()) {
            m_fila += m_mas_profunda + 1;
            return;
        }
        const ItemPdf& antes = m_alguna_linea ? m_detalle.back() : m_detalle.front();
        m_alguna_linea = true;
        const Fila fila = textos_linea(m_reg_cabecera, RegistroFormato(l), false, QStringLiteral("Lineas ") + m_fichero);
        if (pasa_de(antes, m_alto - m_reserva))
            salto();
        else
            sitio_para(fondo_fila(fila));
        dibuja_fila(fila);
        // Looks ahead with 1 cm more than the reserve, after any wrapped rows were added: at 29.7
        // high and a reserve of 3, a last item below 25.7 cm ends the page now.
        if (pasa_de(m_detalle.back(), m_alto - (m_reserva + 1)))
            salto();
        m_fila += m_mas_profunda + 1;
    }

    // A line that stands for another note: one summary row, or with the format's "Detalle" flag a
    // heading and the note's own lines.
    void RenderPdf::albaran(const db::Recordset& l)
    {
        m_alguna_linea = true;
        const QVariant articulo = l.value(QStringLiteral("Articulo"));
        if (formatea_valor(articulo).size() < 7)
            return;
        const AlbaranReferido a(articulo, m_fichero, moneda_de(m_reg_cabecera));
        if (!a.cabecera)
            return;
        if (!m_detalle_albaranes) {
            // One row: the heading, the note's total, the fixed texts; on the
            // next page when it would reach into the foot's band.
            Fila fila;
            for (const ItemPdf& it : m_detalle) {
                paso_pdf([&] {
                    TextoFila t { &it,
                        quita_saltos_linea(a.resumen(it.campo, it.fila.value(QStringLiteral("Texto")))) };
                    if (it.descripcion())
                        t.filas = std::max<int>(1, int(trocea_memo(t.texto, m_ancho_descripcion).size()));
                    fila.push_back(std::move(t));
                });
            }
            sitio_para(fondo_fila(fila));
            dibuja_fila(fila, true);
            ++m_fila;
            return;
        }
        const AlbaranReferido::Filas filas = a.filas();
        if (filas.lineas.empty())
            return;
        const RegistroFormato& nota = filas.cabecera;
        const QString tabla = QStringLiteral("Lineas ") + a.clase;
        // Resolved before the heading, whose place depends on the first line's height. The note's
        // header stands in for the document's, so fields read from the header are the note's.
        Fila fila = textos_linea(nota, filas.lineas.front(), true, tabla);
        // The heading takes place and font from the first description item; a format without one
        // prints no heading.
        for (const ItemPdf& it : m_detalle) {
            if (!it.descripcion())
                continue;
            // The heading stays on the page of the note's first line.
            sitio_para(std::max(y_fila_pagina(m_alto_cabecera, m_fila, it.e.tamaño) + paso(it), fondo_fila(fila, 1)));
            fuente(it);
            // Worked out after sitio_para(), since a page break sets m_fila back to 1. The item's
            // own vertical offset is left out of the heading.
            const double y = y_fila_pagina(m_alto_cabecera, m_fila, it.e.tamaño) * 10;
            celda(x_item(it), y, a.titulo, it.e.alineacion == u"Derecha");
            m_filas_en_pagina = true;
            ++m_fila;
            break;
        }
        for (size_t i = 0; i < filas.lineas.size(); ++i) {
            // The first line's texts are at hand already; resolving them again would pass that
            // line through the detail context twice.
            if (i > 0)
                fila = textos_linea(nota, filas.lineas[i], true, tabla);
            sitio_para(fondo_fila(fila));
            dibuja_fila(fila);
            if (!m_detalle.empty() && pasa_de(m_detalle.back(), m_alto - (m_reserva + 1)))
                salto();
            m_fila += m_mas_profunda + 1;
        }
    }

    // Called once, at the end of the document, so the foot stands on its last page only. Its place
    // is fixed by the format and does not follow the rows.
    void RenderPdf::pie()
    {
        ++m_fila;
        ContextoFormato ctx;
        ctx.vocabulario = Vocabulario::Pdf;
        ctx.seccion = SeccionCampos::Pie;
        const double origen = m_alto - m_alto_pie;
        for (const ItemPdf& it : m_pie) {
            paso_pdf([&] {
                fuente(it);
                const QString& c = it.campo;
                if (c == u"Línea" || c == u"Cuadro" || c == u"Cuadro Sombreado") {
                    grafico(it, origen);
                    return;
                }
                bool memo = false;
                QString t = valor(it, m_reg_cabecera, {}, m_empresa, memo, ctx);
                const double x = x_item(it);
                const double y = (origen + it.e.vertical) * 10;
                if (memo) {
                    trozos(it, t, m_ancho_memo, x, y, nullptr, fin_banda_memo(true, y / 10, 0, alto_pagina()));
                    return;
                }
                celda(x, y, dime_texto_campo_pdf(t, c), it.e.alineacion == u"Derecha");
            });
        }
    }

    // Receipt formats leave the header, detail and foot items aside: the lines are laid out on a
    // Lienzo, which is then drawn on the page. If making them fails while errors are trapped, the
    // pictures alone come out.
    void RenderPdf::recibo(int32_t numero)
    {
        for (const Imagen& i : m_imagenes)
            paso_pdf([&] { pinta_imagen_formato(m_p, i.ruta, i.x, i.y); });
        QList<LineaTicket> lineas;
        paso_pdf([&] { lineas = lineas_recibo_documento(m_codigo, numero); });
        Lienzo lienzo(m_p);
        lienzo.CurrentX = 0;
        lienzo.CurrentY = 0;
        recibo_a_pagina(lienzo, lineas);
        dibuja_lienzo(m_p, lienzo);
    }

    void RenderPdf::documento(int32_t numero, bool primero)
    {
        m_numero = numero;
        // The first document relies on a page the caller has begun; a new one here would leave a
        // blank page in front.
        if (!primero)
            m_p.nueva_pagina();
        estado().NumeroPagina = 1;
        if (m_ticket) {
            recibo(numero);
            return;
        }
        // The previous document's state must go, above all the record and the flag: a number that
        // is not found would otherwise print with the earlier document's data.
        m_fila = 0;
        m_envueltas = 0;
        m_alguna_linea = false;
        m_filas_en_pagina = false;
        m_encontrada = false;
        m_registro.reset();
        m_reg_cabecera = {};
        m_ctx_detalle = ContextoFormato();
        m_ctx_detalle.vocabulario = Vocabulario::Pdf;
        m_ctx_detalle.seccion = SeccionCampos::Detalle;
        const bool con_lineas = tipos_con_lineas_pdf().contains(m_fichero);
        const QString tabla = con_lineas ? QStringLiteral("Cabecera ") + m_fichero : m_fichero;
        paso_pdf([&] {
            if (tabla.isEmpty() || !estado().BaseDatosEmpresa->tableExists(tabla))
                return;
            auto rs = estado().BaseDatosEmpresa->openRecordset(tabla, db::RecordsetType::Table);
            rs->seek(QStringLiteral("="), numero);
            if (rs->noMatch())
                return;
            m_registro = std::move(rs);
            m_reg_cabecera = RegistroFormato(*m_registro);
            m_encontrada = true;
        });
        // Drawn even without a record, from an empty one, and so is the foot for types with lines.
        // Only the lines are left out then.
        cabecera();
        if (!con_lineas)
            return;
        if (m_encontrada) {
            std::unique_ptr<db::Recordset> lineas;
            paso_pdf([&] {
                // A table name cannot be a query parameter, so it is joined into the text; at this
                // point it is one of the names in tipos_con_lineas_pdf().
                lineas = estado().BaseDatosEmpresa->openRecordset(QStringLiteral("SELECT * FROM [Lineas ") + m_fichero
                        + QStringLiteral("] WHERE [Numero] = ? ORDER BY [Linea]"),
                    db::RecordsetType::Snapshot, db::Params { numero });
            });
            if (lineas && !lineas->eof()) {
                m_fila = 1;
                services().processEvents();
                for (; !lineas->eof(); lineas->moveNext()) {
                    const db::Recordset& l = *lineas;
                    // One step per line, with moveNext() outside it, so a line that fails is given
                    // up and the loop still goes on.
                    paso_pdf([&] {
                        if (l.hasField(QStringLiteral("Articulo"))
                            && es_linea_albaran(l.value(QStringLiteral("Articulo"))))
                            albaran(l);
                        else
                            linea(l);
                    });
                }
            }
        }
        pie();
    }

} // namespace

// Returns the number of documents gone through, 0 when none is marked or the format does not
// exist. A number whose record is not found counts too. The caller must have begun the first page.
int dibuja_documentos_pdf(ObjetoImpresora& p, int32_t formato, const QList<int32_t>& marcados)
{
    if (marcados.isEmpty())
        return 0;
    auto rs = estado().BaseDatosEmpresa->openRecordset(
        QStringLiteral("SELECT * FROM [Formatos Impresion Documentos] WHERE [Codigo] = ?"), db::RecordsetType::Snapshot,
        db::Params { formato });
    if (rs->eof())
        return 0;
    RenderPdf render(p, formato, *rs);
    int n = 0;
    for (const int32_t numero : marcados) {
        render.documento(numero, n == 0);
        ++n;
    }
    return n;
}

// `marcados` decides what is drawn; `actual` serves the file name alone. True only when the
// finished file stands under its final name; an exception while drawing is passed on after the
// document is cancelled.
bool escribe_documentos_pdf(int32_t formato, int32_t actual, const QList<int32_t>& marcados)
{
    if (marcados.isEmpty())
        return false;
    QString fichero;
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT [Fichero] FROM [Formatos Impresion Documentos] WHERE [Codigo] = ?"),
            db::RecordsetType::Snapshot, db::Params { formato });
        if (rs->eof())
            return false;
        fichero = formatea_valor(rs->value(0));
    }
    const QDir carpeta(estado().CarpetaTrabajo.isEmpty() ? QDir::currentPath() : estado().CarpetaTrabajo);
    const QString ruta = carpeta.filePath(dime_fichero_pdf(fichero, formatea_valor(QVariant(actual))));
    // The temporary beside the file, so putting it in place is one rename.
    QTemporaryFile temporal(carpeta.filePath(QStringLiteral(".pdfXXXXXX")));
    if (!temporal.open())
        return false;
    const QString nombre_temporal = temporal.fileName();
    temporal.close();
    // The writer makes the file anew, with the permissions any new file of
    // the user gets; the temporary only reserved its name.
    QFile::remove(nombre_temporal);
    // Declared after the temporary, so it is destroyed first; the temporary's own clean-up at the
    // end of the scope can then remove a file left by a failed run.
    ObjetoImpresoraQt pdf(nombre_temporal);
    try {
        // The first page begun, as the writer's first page.
        pdf.dibuja_texto_caja(QRectF(0, 0, 0.1, 0.1), QString(), 0, false);
        if (dibuja_documentos_pdf(pdf, formato, marcados) == 0) {
            pdf.cancela_documento();
            return false;
        }
    } catch (...) {
        pdf.cancela_documento();
        throw;
    }
    // An empty file counts as a failure, so it never replaces a PDF already there.
    if (!pdf.fin_documento() || QFileInfo(nombre_temporal).size() == 0)
        return false;
    std::error_code ec;
    // The error code form lets a failed rename come back as false, where the other form would
    // throw. An existing file of that name is replaced.
    std::filesystem::rename(nombre_temporal.toStdString(), ruta.toStdString(), ec);
    return !ec;
}

} // namespace vq::impresion
