/*
 * Prints the sales journals of a till's period by article, by family and by waiter, and prints
 * again the tickets listed in a closing. Each journal gives MarcoImpresionCierre its titles and a
 * body; the body asks for the route to choose its layout, builds the period's condition, reads
 * grouped sums, turns them into the main currency and writes rows, total and rule. Amounts are
 * rounded as printed before they are added, so the total agrees with the paper. The ticket dump
 * has no body of its own: it picks a print format and sends the tickets one by one.
 */
#include "cashclosing/diariosventas.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/formatosimpresora.h"
#include "core/referencias.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "documents/valores.h"
#include "documents/ventafactura.h"
#include "platform/context.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "pos/ticket/ticketregistro.h"

#include <QStringList>
#include <QVariantList>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace vq::caja {

namespace diarios_detalle {

    // The lines of the period's tickets: M the lines, C their header.
    const QString kLineasPeriodo = QStringLiteral(
        "FROM [Lineas Tickets de Venta] AS M INNER JOIN [Cabecera Tickets de Venta] AS C ON M.[Numero] = C.[Numero] ");
    // Each line's amount with its discount, to the fourth decimal, so that
    // the sums are exact to the cent.
    const QString kSumas = QStringLiteral(
        "SUM(M.[Cantidad]), SUM(ROUND(M.[Cantidad]*M.[Precio]*(1-(M.[Descuento]/100)), 4)) ");

    // A WHERE text and the values for its question marks, in the same order. It names the ticket
    // header as C, so a query using it needs that alias. Whoever adds a condition must add its
    // value at the end too.
    struct CondicionPeriodo {
        QString donde;
        QVariantList valores;
    };

    CondicionPeriodo condicion_periodo(const PeriodoDiario& p)
    {
        // A negative closing number means the period still open: the till's tickets neither
        // invoiced nor parked. Otherwise the tickets carry the closing's number in [Historico];
        // with 12, the condition is [Historico]=12 alone, without till or parked test.
        if (p.cierre_consultado < 0)
            return { QStringLiteral("C.[Facturado]=? AND C.[Aplazado]=? AND C.[Caja]=?"), { false, false, p.caja } };
        return { QStringLiteral("C.[Historico]=?"), { p.cierre_consultado } };
    }

    // The Z variant: the till's open period, parked tickets included.
    CondicionPeriodo condicion_periodo_z(const PeriodoDiario& p)
    {
        return { QStringLiteral("C.[Facturado]=? AND C.[Caja]=?"), { false, p.caja } };
    }

    Currency importe_sumado(const QVariant& v)
    {
        // A sum over nothing but nulls comes back null and counts as zero.
        return db::isNull(v) ? Currency() : Currency::fromDouble(v.toDouble());
    }
    // A sum of the lines of tickets kept in one currency (grouped by it too),
    // in the main one: every journal adds up in the main currency.
    Currency importe_sumado(const QVariant& v, const QVariant& moneda)
    {
        return documentos::importe_en_moneda_principal(importe_sumado(v), documentos::entero_de(moneda));
    }

    QString texto_importe(Currency c) { return formatea_valor(QVariant::fromValue(c), estado().MonedaPrincipal); }
    // A row's amount as it prints: a journal's total adds its rows so.
    Currency importe_impreso(Currency c)
    {
        // With two decimals, three rows of 0,3333 print as 0,33 each and add up to 0,99, as a
        // reader of the paper would reckon, and not to 1,00.
        return documentos::reglas_empresa().redondea(c, estado().MonedaPrincipal);
    }

    // Gives exactly the width asked for: at 5, "Pan" gets two blanks after it and "Cerveza"
    // becomes "Cerve".
    QString corta_o_rellena(const QString& t, int ancho) { return t.left(ancho).leftJustified(ancho, u' '); }

    // Progress over the rows of a journal's body.
    struct Progreso {
        const PeriodoDiario& p;
        size_t total;
        void en(size_t i) const
        {
            // The percentage is that of the rows already done: the third of eight rows (i = 2)
            // reports 25. It stays below 100; the end is told by the -1 of the destructor.
            if (p.progreso && total > 0)
                p.progreso(int(i * 100 / total));
            services().processEvents();
        }
        // Being a destructor, it reports the end also when an exception leaves the body halfway.
        // The object must therefore live as long as the body, as a named local.
        ~Progreso()
        {
            if (p.progreso)
                p.progreso(-1);
        }
    };

    // Builds the parts that the journals share. The titles differ by route because their leading
    // blanks centre them on papers of different width, so each caller passes its own.
    PiezasImpresionCierre piezas_diario(const QString& titulo_impresora, const QString& titulo_spooler,
        const QString& titulo_puerto, int blancos_puerto, int estrellas_impresora)
    {
        PiezasImpresionCierre pz;
        pz.titulo_impresora = titulo_impresora;
        pz.titulo_spooler = titulo_spooler;
        pz.titulo_puerto = titulo_puerto;
        pz.blancos_puerto = blancos_puerto;
        pz.estrellas_impresora = estrellas_impresora;
        // The separator: one blank on the spooler, an empty line elsewhere.
        pz.tras_fecha = { QString(), QStringLiteral(" "), QString(), QString() };
        return pz;
    }

    // The column is the width of the journal's own rows, so that the total ends under their
    // amounts; the rule repeats the one below the headings.
    void total_y_regla(MarcoImpresionCierre& m, Currency total, int columna, int regla)
    {
        m.linea(linea_etiqueta(QStringLiteral("Total:"), texto_importe(total), columna));
        m.linea(QString(regla, u'-'));
    }

    // ---- by article --------------------------------------------------------

    struct FilaArticulo {
        QString codigo;
        QString descripcion;
        QString corta; // the article's short description; empty when not on file
        bool en_articulos = false;
        double cantidad = 0;
        Currency importe;
    };

    // One row per code and description sold in the period, in code order.
    std::vector<FilaArticulo> lee_articulos(const CondicionPeriodo& cond)
    {
        // The left join keeps lines whose code is no longer on file; COUNT of the article's
        // reference is 0 for those, which tells them from an article with an empty short
        // description. Currency is part of the grouping because sums in two currencies cannot be
        // added before conversion. It comes last in the order, so the rows of one code and
        // description stay next to each other.
        auto rs = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT M.[Articulo], M.[Descripcion], ") + kSumas
                + QStringLiteral(", MAX(A.[Descripcion Corta]), COUNT(A.[Referencia]), C.[Moneda] ") + kLineasPeriodo
                + QStringLiteral("LEFT JOIN [Articulos] AS A ON M.[Articulo] = A.[Referencia] WHERE ") + cond.donde
                + QStringLiteral(" GROUP BY M.[Articulo], M.[Descripcion], C.[Moneda] ORDER BY M.[Articulo], "
                                 "M.[Descripcion], C.[Moneda]"),
            cond.valores);
        std::vector<FilaArticulo> filas;
        for (; !rs->eof(); rs->moveNext()) {
            const QString codigo = rs->text(0);
            const QString descripcion = rs->text(1);
            const Currency importe = importe_sumado(rs->value(3), rs->value(6));
            // The same article sold in tickets of both currencies: one row.
            if (!filas.empty() && filas.back().codigo == codigo && filas.back().descripcion == descripcion) {
                // Comparing with the last row is enough only because of the query's order. The
                // short description and the on-file mark depend on the code alone, so those of the
                // first row hold for both.
                filas.back().cantidad += rs->number(2);
                filas.back().importe += importe;
                continue;
            }
            FilaArticulo f;
            f.codigo = codigo;
            f.descripcion = descripcion;
            f.cantidad = rs->number(2);
            f.importe = importe;
            f.corta = rs->text(4);
            f.en_articulos = rs->number(5) > 0;
            filas.push_back(std::move(f));
        }
        return filas;
    }

    // The receipt layout's article line (34 characters while the values fit).
    QString linea_articulo_ancha(const QString& rotulo, const QString& rotulo_ancho, const QString& cantidad,
        const QString& importe, int ancho_importe = 9)
    {
        QString l;
        // Both branches fill 25 characters before the amount. A count of up to 6 takes 18 + 1 + 6;
        // one of 7 shortens the label to 17, giving 17 + 1 + 7. With an amount of 9 the line comes
        // to 34.
        if (cantidad.size() <= 6)
            l = corta_o_rellena(rotulo, 18) + u' ' + alinea_derecha(cantidad, 6);
        else
            l = corta_o_rellena(rotulo_ancho.left(std::max<qsizetype>(0, 24 - cantidad.size())), 24 - cantidad.size())
                + u' ' + cantidad;
        return l + alinea_derecha(importe, ancho_importe);
    }

    // Serves both article journals; z widens the period to parked tickets, changes the titles and
    // keeps the 40 character layout on every route.
    bool diario_articulos(const ImagenCierre& imagen, const PeriodoDiario& periodo, bool z)
    {
        MarcoImpresionCierre marco(imagen);
        const QString titulo = QStringLiteral("Diario de Ventas");
        const PiezasImpresionCierre pz = z
            ? piezas_diario(QString(12, u' ') + titulo + QStringLiteral(" z"),
                  QString(13, u' ') + titulo + QStringLiteral(" z"), titulo, 12, 40)
            : piezas_diario(QStringLiteral("  ") + titulo, QString(13, u' ') + titulo, titulo, 12, 27);
        return marco.imprime(pz, [&](MarcoImpresionCierre& m) {
            // Only the plain journal on the printer route is narrow (27 characters). The choice is
            // made inside the body because the route is asked of the frame that is printing.
            const bool estrecha = !z && m.ruta() == RutaImpresionCierre::Impresora;
            const bool puerto
                = m.ruta() == RutaImpresionCierre::Fichero || m.ruta() == RutaImpresionCierre::Serie;
            const int regla = estrecha ? 27 : 40;
            m.linea(estrecha ? QStringLiteral("Articulo   Cant.   Importe")
                             : QStringLiteral("Articulo            Cant.   Importe"));
            m.linea(QString(regla, u'-'));

            const std::vector<FilaArticulo> filas
                = lee_articulos(z ? condicion_periodo_z(periodo) : condicion_periodo(periodo));
            const Progreso progreso { periodo, filas.size() };
            Currency total;
            for (size_t i = 0; i < filas.size(); ++i) {
                progreso.en(i);
                const FilaArticulo& f = filas[i];
                // The total takes every row, also those the next test leaves unprinted: 0,4 of an
                // article rounds to 0 units and gets no line, but its amount still counts.
                total += importe_impreso(f.importe);
                const int64_t q = unidades_diario(f.cantidad);
                if (q < 1)
                    continue;
                const bool combinado = contiene_signo_mas(f.codigo);
                QString rotulo = f.descripcion;
                // This second label is used when the count is wider than 6 characters; a combined
                // line then shows its code instead of its description.
                QString ancho = combinado ? f.codigo : f.descripcion;
                // The port routes show the article's short description; a code
                // no longer on file shows the line's description.
                if (puerto && !combinado && f.en_articulos)
                    rotulo = ancho = f.corta;
                const QString cantidad = QString::number(q);
                const QString importe = texto_importe(f.importe);
                if (!estrecha) {
                    m.linea(linea_articulo_ancha(rotulo, ancho, cantidad, importe));
                } else if (cantidad.size() > 6) {
                    m.linea(linea_articulo_ancha(rotulo, ancho, cantidad, importe, combinado ? 9 : 11));
                } else if (combinado) {
                    const QString r = rotulo.size() > 18 ? rotulo.left(14) : rotulo.leftJustified(18, u' ');
                    m.linea(r + u' ' + alinea_derecha(cantidad, 6) + alinea_derecha(importe, 9));
                } else {
                    // The name is cut at 9 and filled to 10, so a blank follows it even when cut.
                    // The row is 10 + 1 + 4 + 11 = 26 characters, the column given for the total
                    // below.
                    m.linea(corta_o_rellena(rotulo.left(9), 10) + u' ' + alinea_derecha(cantidad, 4)
                        + alinea_derecha(importe, 11));
                }
            }
            total_y_regla(m, total, estrecha ? 26 : 34, regla);
        });
    }

    // ---- by family ---------------------------------------------------------

    struct Familia {
        int32_t codigo = 0;
        QString nombre;
        bool combinados = false;
        int64_t unidades = 0;
        Currency importe;
    };

    // Credits each article's sales to its family in memory: families, articles and sums are read
    // by separate queries and joined through maps. Families print in code order, also those
    // without sales, except on the printer route.
    bool ventas_familias(const ImagenCierre& imagen, const PeriodoDiario& periodo)
    {
        MarcoImpresionCierre marco(imagen);
        const QString titulo = QStringLiteral("Ventas por Familias");
        const PiezasImpresionCierre pz
            = piezas_diario(QStringLiteral("   ") + titulo, QString(11, u' ') + titulo, titulo, 10, 27);
        return marco.imprime(pz, [&](MarcoImpresionCierre& m) {
            const bool estrecha = m.ruta() == RutaImpresionCierre::Impresora;
            const int regla = estrecha ? 27 : 40;
            m.linea(estrecha ? QStringLiteral("Familia    Cant.   Importe")
                             : QStringLiteral("Familia             Cant.   Importe"));
            m.linea(QString(regla, u'-'));

            db::Database& base = base_empresa_abierta();
            std::vector<Familia> familias;
            // Holds positions in familias and not pointers, since the vector moves its elements
            // while it grows.
            std::map<int32_t, size_t> por_codigo;
            {
                // A families file from before the combined flag counts none as such.
                const bool con_combinados = base.fieldExists(QStringLiteral("Familias"), QStringLiteral("Combinados"));
                auto rs = base.openCursor(QStringLiteral("SELECT [Codigo], [Nombre], ")
                    + (con_combinados ? QStringLiteral("[Combinados]") : QStringLiteral("0"))
                    + QStringLiteral(" FROM [Familias] ORDER BY [Codigo]"));
                for (; !rs->eof(); rs->moveNext()) {
                    Familia f;
                    f.codigo = int32_t(rs->number(0));
                    f.nombre = formatea_valor(rs->value(1));
                    f.combinados = rs->number(2) != 0;
                    por_codigo[f.codigo] = familias.size();
                    familias.push_back(std::move(f));
                }
            }
            // The family of each article on file.
            std::map<QString, int32_t> familia_articulo;
            {
                // Articles without a family are left out here, so the search further down does not
                // find them and their sales reach no family row.
                auto rs = base.openCursor(
                    QStringLiteral("SELECT [Referencia], [Familia] FROM [Articulos] WHERE [Familia] IS NOT NULL"));
                for (; !rs->eof(); rs->moveNext())
                    familia_articulo[rs->text(0)] = int32_t(rs->number(1));
            }
            const CondicionPeriodo cond = condicion_periodo(periodo);
            auto rs = base.openCursor(QStringLiteral("SELECT M.[Articulo], ") + kSumas + QStringLiteral(", C.[Moneda] ")
                    + kLineasPeriodo + QStringLiteral("WHERE ") + cond.donde
                    + QStringLiteral(" GROUP BY M.[Articulo], C.[Moneda]"),
                cond.valores);
            struct Venta {
                QString codigo;
                double cantidad;
                Currency importe;
            };
            std::vector<Venta> ventas;
            std::map<QString, size_t> venta_de; // one sale per article, whatever its tickets' currencies
            for (; !rs->eof(); rs->moveNext()) {
                const QString codigo = rs->text(0);
                const Currency importe = importe_sumado(rs->value(2), rs->value(3));
                // The size taken before the push is the position a new code will have. For a code
                // seen before, emplace changes nothing and returns the earlier entry, whose sale
                // then grows.
                const auto [it, nueva] = venta_de.emplace(codigo, ventas.size());
                if (nueva) {
                    ventas.push_back({ codigo, rs->number(1), importe });
                } else {
                    ventas[it->second].cantidad += rs->number(1);
                    ventas[it->second].importe += importe;
                }
            }
            // All sales are in memory by now, so the cursor is closed before the loop below, which
            // lets window events run at each step.
            rs->close();

            // Each article counts in its own family unless that family counts
            // combined lines only; a combined line counts in the family of its
            // base article when that family counts combined lines.
            Currency combinado_importe;
            double combinado_cantidad = 0;
            bool hay_combinado = false;
            const Progreso progreso { periodo, ventas.size() };
            for (size_t i = 0; i < ventas.size(); ++i) {
                progreso.en(i);
                const Venta& v = ventas[i];
                const bool combinado = contiene_signo_mas(v.codigo);
                // These sums come before the searches for article and family, so the printer's
                // single combined line also covers codes whose base article is not on file.
                if (combinado) {
                    hay_combinado = true;
                    combinado_importe += v.importe;
                    combinado_cantidad += v.cantidad;
                }
                // On the printer route the combined lines have that one line of their own;
                // crediting them to a family as well would count them twice in the total.
                if (estrecha && combinado)
                    continue;
                // A combined code such as "CAFE+LECHE" is searched by the part before the plus
                // sign, "CAFE".
                const auto fa = familia_articulo.find(combinado ? dime_parte_antes_mas(v.codigo) : v.codigo);
                if (fa == familia_articulo.end())
                    continue;
                const auto fam = por_codigo.find(fa->second);
                if (fam == por_codigo.end())
                    continue;
                Familia& f = familias[fam->second];
                if (f.combinados != combinado || (estrecha && f.combinados))
                    continue;
                // Units are rounded for each article and then added: two articles of 1,6 units
                // give 2 + 2 = 4, although their sum of 3,2 would round to 3.
                f.unidades += unidades_diario(v.cantidad);
                f.importe += v.importe;
            }

            Currency total;
            for (const Familia& f : familias) {
                total += importe_impreso(f.importe);
                const QString importe = texto_importe(f.importe);
                const QString unidades = QString::number(f.unidades);
                // The test is on the printed text, so an amount that merely rounds to 0,00 is
                // dropped as well. The other routes keep such families on the paper.
                if (estrecha && importe == u"0,00")
                    continue;
                if (unidades.size() >= 7)
                    m.linea(f.nombre.left(24 - unidades.size()) + u' ' + unidades
                        + alinea_derecha(importe, estrecha ? 11 : 9));
                else if (estrecha)
                    m.linea(corta_o_rellena(f.nombre.left(9), 10) + u' ' + alinea_derecha(unidades, 4)
                        + alinea_derecha(importe, 11));
                else
                    m.linea(corta_o_rellena(f.nombre, 18) + u' ' + alinea_derecha(unidades, 6)
                        + alinea_derecha(importe, 9));
            }
            // The printer route: every combined line of the period on one line.
            if (estrecha && !familias.empty() && hay_combinado && combinado_importe != Currency()) {
                // The combined quantity is rounded once, over the whole period and to two
                // decimals, unlike the family rows, which add whole units for each article.
                const QString unidades = formatea_valor(
                    QVariant::fromValue(Currency::fromDouble(combinado_cantidad).roundHalfUp(2)), 3);
                m.linea(QStringLiteral("Combinado  ") + alinea_derecha(unidades, 4)
                    + alinea_derecha(texto_importe(combinado_importe), 11));
                // Added only together with its line, so the total never holds a combined amount
                // that the paper does not show.
                total += importe_impreso(combinado_importe);
            }
            total_y_regla(m, total, estrecha ? 26 : 34, regla);
        });
    }

    // ---- by waiter ---------------------------------------------------------

    bool ventas_camareros(const ImagenCierre& imagen, const PeriodoDiario& periodo)
    {
        // Takes units and amounts from two sources, the ticket lines and the tickets' own
        // reckoning, and joins them by waiter before printing. Units only decide whether a waiter
        // gets a row; they are not printed.
        MarcoImpresionCierre marco(imagen);
        const QString titulo = QStringLiteral("Ventas por Camareros");
        PiezasImpresionCierre pz
            = piezas_diario(QStringLiteral("  ") + titulo + u' ', QString(13, u' ') + titulo, titulo, 12, 27);
        pz.avance = { 14, 14, 16, 14 };
        return marco.imprime(pz, [&](MarcoImpresionCierre& m) {
            const bool estrecha = m.ruta() == RutaImpresionCierre::Impresora;
            const int regla = estrecha ? 27 : 40;
            m.linea(estrecha ? QStringLiteral("Camarero           Importe")
                             : QStringLiteral("Camarero                    Importe"));
            m.linea(QString(regla, u'-'));

            db::Database& base = base_empresa_abierta();
            CondicionPeriodo cond = condicion_periodo(periodo);
            // Only a past closing needs this: for the open period condicion_periodo already leaves
            // parked tickets out. The value goes in after the closing number, matching the order
            // of the question marks.
            if (periodo.sin_aplazados && periodo.cierre_consultado >= 0) {
                cond.donde += QStringLiteral(" AND C.[Aplazado]=?");
                cond.valores << false;
            }
            std::map<int32_t, QString> nombres;
            {
                auto rs = base.openCursor(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Camareros]"));
                for (; !rs->eof(); rs->moveNext())
                    nombres[int32_t(rs->number(0))] = formatea_valor(rs->value(1));
            }
            struct Venta {
                std::optional<int32_t> camarero;
                double cantidad;
                Currency importe;
            };
            std::vector<Venta> ventas;
            {
                // Each ticket's amount is what it charged for its lines (its
                // discount taken off, its tip not added), from the ticket's
                // own reckoning, in the main currency; the units are its
                // lines'.
                std::map<std::optional<int32_t>, Venta> por_camarero;
                auto rs = base.openCursor(QStringLiteral("SELECT C.[Camarero], SUM(M.[Cantidad]) ") + kLineasPeriodo
                        + QStringLiteral("WHERE ") + cond.donde + QStringLiteral(" GROUP BY C.[Camarero]"),
                    cond.valores);
                // A ticket without a waiter keeps an empty key instead of 0, so it is not mixed
                // with a waiter whose code is 0.
                const auto clave = [](const QVariant& v) {
                    return db::isNull(v) ? std::optional<int32_t>() : std::optional<int32_t>(int32_t(v.toDouble()));
                };
                for (; !rs->eof(); rs->moveNext()) {
                    const std::optional<int32_t> c = clave(rs->value(0));
                    // Either reading may meet a waiter first; try_emplace creates the entry then
                    // and otherwise returns the one already there, so neither wipes out the
                    // other's figure.
                    Venta& v = por_camarero.try_emplace(c, Venta { c, 0, Currency() }).first->second;
                    v.cantidad += rs->number(1);
                }
                documentos::FiltroDocumentos filtro;
                filtro.desde = QStringLiteral("FROM [Cabecera Tickets de Venta] AS M ");
                // The same period is asked of a query whose header alias is M instead of C. Only
                // the alias changes, so the values keep their order. Every column in the condition
                // must be written as C.[...] for this to reach it.
                filtro.donde = QString(cond.donde).replace(QStringLiteral("C.["), QStringLiteral("M.["));
                filtro.valores = db::Params(cond.valores);
                // This column comes back with each ticket's totals as t.extra, from which the
                // waiter's key is made.
                filtro.columna = QStringLiteral("M.[Camarero]");
                for (const documentos::TotalesDocumento& t : documentos::calcula_documentos(documentos::kTickets, filtro)) {
                    const std::optional<int32_t> c = clave(t.extra);
                    Venta& v = por_camarero.try_emplace(c, Venta { c, 0, Currency() }).first->second;
                    // Each ticket is converted from its own currency before it is added, so a
                    // waiter may have tickets in both.
                    v.importe += documentos::importe_a_moneda_principal(t.imp_neto, t.moneda_documento);
                }
                // In waiter order; the lines without a waiter after them.
                for (const auto& [c, v] : por_camarero)
                    if (c)
                        ventas.push_back(v);
                // An empty optional sorts before every number, so the map has this entry first;
                // the loop above skips it and it is added here to print last.
                if (const auto sin = por_camarero.find(std::nullopt); sin != por_camarero.end())
                    ventas.push_back(sin->second);
            }
            const Progreso progreso { periodo, ventas.size() };
            Currency total;
            for (size_t i = 0; i < ventas.size(); ++i) {
                progreso.en(i);
                const Venta& v = ventas[i];
                // As in the article journal, the amount counts even when the waiter's units round
                // to 0 or less and no row is printed.
                total += importe_impreso(v.importe);
                if (unidades_diario(v.cantidad) <= 0)
                    continue;
                QString nombre;
                if (v.camarero) {
                    // Waiter 3 prints as "3 - Ana" when the file has the name and as "3" when the
                    // code is not on file. Sales without a waiter print with a blank name.
                    nombre = QString::number(*v.camarero);
                    const auto n = nombres.find(*v.camarero);
                    if (n != nombres.end())
                        nombre += QStringLiteral(" - ") + n->second;
                }
                const QString importe = texto_importe(v.importe);
                if (estrecha)
                    m.linea(corta_o_rellena(nombre, 15) + u' ' + alinea_derecha(importe, 10));
                else
                    m.linea(corta_o_rellena(nombre, 25) + u' ' + alinea_derecha(importe, 9));
            }
            // The columns are the row widths above: 15 + 1 + 10 = 26 on the printer route and 25 +
            // 1 + 9 = 35 on the others.
            total_y_regla(m, total, estrecha ? 26 : 35, regla);
        });
    }

    // ---- ticket dump -------------------------------------------------------

} // namespace diarios_detalle

using namespace diarios_detalle;

// Rounds twice: half up to the decimals in which quantities are shown, then half to even to a
// whole number. With two decimals, 2,5 gives 2 and 3,5 gives 4; with none, the first step already
// makes 3 of 2,5. The decimals are capped at 4, the most a Currency holds.
int64_t unidades_diario(double suma)
{
    const uint8_t decimales = estado().DecimalesCantidades;
    const Currency mostrada = Currency::fromDouble(suma).roundHalfUp(std::min<int>(decimales, 4));
    // After rounding, the raw value is a whole multiple of the scale, so the integer division
    // loses nothing.
    return mostrada.roundBankers(0).raw() / Currency::Scale;
}

bool imprime_diario_ventas(const ImagenCierre& imagen, const PeriodoDiario& periodo)
{
    return diario_articulos(imagen, periodo, false);
}

bool imprime_diario_ventas_z(const ImagenCierre& imagen, const PeriodoDiario& periodo)
{
    return diario_articulos(imagen, periodo, true);
}

bool imprime_ventas_familias(const ImagenCierre& imagen, const PeriodoDiario& periodo)
{
    return ventas_familias(imagen, periodo);
}

bool imprime_ventas_camareros(const ImagenCierre& imagen, const PeriodoDiario& periodo)
{
    return ventas_camareros(imagen, periodo);
}

// Goes over the closing's rows twice: first to find which tickets print and which is the last,
// then to print them. Errors are shown here and do not reach the caller.
void imprime_volcado_tickets(const ImagenCierre& imagen)
{
    // One printout at a time on receipt printer 1.
    if (MarcoImpresionCierre::en_curso())
        return;
    try {
        std::optional<int32_t> formato;
        {
            // With no format set for the printer the wanted code is -1, which leaves the choice to
            // the first format in the list.
            const int32_t pedido = [] {
                const QString t = formato_impresora_en_vigor(QStringLiteral("FormatoImpresora1"));
                return t.isEmpty() ? -1 : extrae_codigo_texto(t);
            }();
            auto rs = base_empresa_abierta().openCursor(
                QStringLiteral("SELECT [Codigo] FROM [Formatos Impresion Documentos] WHERE [Fichero]=? ORDER BY [Codigo]"),
                { QStringLiteral("Tickets de Venta") });
            for (; !rs->eof(); rs->moveNext()) {
                const auto codigo = int32_t(rs->number(0));
                // The lowest code stands until the wanted one turns up. With formats 2, 5 and 9,
                // asking for 5 gives 5, while asking for 7 leaves 2.
                if (!formato || codigo == pedido)
                    formato = codigo;
            }
        }
        if (!formato)
            return;
        // A sale stored as its invoice at the limit has that invoice for its
        // paper: its ticket is left out, and said once at the end.
        db::Database& base = base_empresa_abierta();
        // Holds row positions in the closing's image and not ticket numbers, so the second pass
        // can skip rows without asking the database again.
        std::set<int32_t> en_factura;
        QStringList tickets_facturados, facturas;
        int32_t ultima = 0;
        for (int32_t i = 0; i < int32_t(imagen.filas.size()); ++i) {
            const FilaCierre& f = imagen.filas[size_t(i)];
            // The image also has rows of other kinds; the first cell tells them apart, and the
            // ticket's number is in the third.
            if (f.celdas[0] != kFilaTicket)
                continue;
            bool ok = false;
            const int32_t numero = f.celdas[2].trimmed().toInt(&ok);
            // A number that cannot be read is no reason to leave the row out in this pass; the
            // printing pass raises the error when it gets there.
            if (ok) {
                if (const int32_t factura = documentos::factura_en_limite_del_ticket(base, numero); factura != 0) {
                    en_factura.insert(i);
                    tickets_facturados << QString::number(numero);
                    facturas << QString::number(factura);
                    continue;
                }
            }
            // Reached only by tickets that will print. If the final rows of the closing are
            // invoiced, the last cut still falls on the last paper that comes out.
            ultima = i;
        }
        bool primera = true;
        for (int32_t i = 0; i < int32_t(imagen.filas.size()); ++i) {
            const FilaCierre& f = imagen.filas[size_t(i)];
            if (f.celdas[0] != kFilaTicket || en_factura.count(i))
                continue;
            bool ok = false;
            const int32_t numero = f.celdas[2].trimmed().toInt(&ok);
            if (!ok)
                throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
            // The paper is cut after the first and the last ticket only.
            const int sin_corte = (primera || i == ultima) ? 0 : -1;
            primera = false;
            // The first ticket that fails ends the dump: those after it are not sent, and the
            // error is shown instead of the notice about invoices.
            if (!imprime_documento_formato(*formato, numero, 0, 0, sin_corte, 0))
                throw VqError(err::Generic,
                    QStringLiteral("No se ha podido imprimir el ticket %1").arg(numero));
            services().processEvents();
        }
        // Both lists were filled in the same step, so the ticket and invoice at the same position
        // belong together, also in the joined texts of the plural notice.
        if (tickets_facturados.size() == 1)
            msgBox(QStringLiteral("El ticket nº %1 se guardó como la factura nº %2: no se imprime su ticket. Imprima "
                                  "la factura desde Facturas de Venta.")
                       .arg(tickets_facturados.front(), facturas.front()),
                MsgIcon::Information, MsgButtons::Ok);
        else if (!tickets_facturados.isEmpty())
            msgBox(QStringLiteral("Los tickets nº %1 se guardaron como las facturas nº %2: no se imprimen sus tickets. "
                                  "Imprima las facturas desde Facturas de Venta.")
                       .arg(tickets_facturados.join(QStringLiteral(", ")), facturas.join(QStringLiteral(", "))),
                MsgIcon::Information, MsgButtons::Ok);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

} // namespace vq::caja
