// The names the PDF renderer knows in each section of a format, and where its
// values differ from the paper engines'. Where a rule is the same the shared
// handler resolves the name.

#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/camposcalculados.h"
#include "platform/settings.h"
#include "printing/camposinternos.h"

#include <QSet>

namespace vq::impresion::detalle {

namespace {

    // Runs the shared handler of that name.
    void comun_pdf(Peticion& p, const QString& nombre)
    {
        // A name without a handler changes nothing: the text stays as it was. The name run need
        // not be the one in the format, as "Total Euros" runs the handler of "Total Moneda 2".
        if (const Manejador m = manejador_campo(nombre))
            m(p);
    }

    // A format whose "Ticket" value is missing or null counts as a page, so the cuts that ask this
    // leave its texts whole.
    bool ticket_pdf(const Peticion& p)
    {
        const QVariant v = p.formato.valor(QStringLiteral("Ticket"));
        return v.isValid() && !v.isNull() && v.toBool();
    }

    // The names of the placeholder rows of the master files print nothing.
    void sin_marcador_pdf(Peticion& p)
    {
        // The whole text has to match, so this runs after the name is resolved. A cut to twenty
        // before it does not hide a marker, as both have nine characters.
        if (p.texto == u"[Ninguno]" || p.texto == u"[Ninguna]")
            p.texto.clear();
    }

    void corta_veinte_pdf(Peticion& p)
    {
        if (ticket_pdf(p) && p.texto.size() > 20)
            p.texto.truncate(20);
    }

    // The currency comes from the header even for amounts of a line, so the figures formatted with
    // it on one document share their decimals.
    int moneda_pdf(Peticion& p) { return tipo_de(p.cabecera.valor(QStringLiteral("Moneda"))); }

    QString del_articulo_pdf(Peticion& p, const QString& columna)
    {
        return de_maestro(p.linea, QStringLiteral("Articulo"), QStringLiteral("Articulos"), columna);
    }

    // ------------------------------------------------------------ detail

    // The line's price as printed, read back.
    Currency precio_impreso_pdf(Peticion& p)
    {
        // Rounding comes before any rate, so the prices with VAT or discount follow from the
        // figure the reader sees. With two decimals, 2.344 counts as 2.34 and gives 2.83 with 21 %
        // added, where the unrounded price would give 2.84.
        return redondea(importe(p.linea.valor(QStringLiteral("Precio"))), moneda_pdf(p));
    }

    // The printed price with a rate of the line ("IVA" added, "Descuento"
    // taken off), shown unless it is 0.
    void precio_con_pdf(Peticion& p, const char* columna, double signo)
    {
        // The sign chooses between adding and taking off: 10.00 with a rate of 21 and sign 1 gives
        // 12.10, and with a rate of 15 and sign -1 gives 8.50.
        const Currency precio = precio_impreso_pdf(p);
        const double tasa = texto_a_double(sin_tipo(p.linea.valor(QString::fromLatin1(columna))));
        const Currency v = precio + precio.mulDouble(signo * tasa / 100.0);
        // A zero result, such as a discount of 100 %, leaves the text as it was instead of writing
        // a zero.
        if (v.raw() != 0)
            p.texto = texto_importe(v, moneda_pdf(p));
    }

    // The article's reference at the document's supplier (first of its three
    // suppliers that is it), else the article's code.
    void referencia_actual_pdf(Peticion& p)
    {
        const QString articulo = sin_tipo(p.linea.valor(QStringLiteral("Articulo")));
        // A header without a supplier column goes straight to the article's code.
        if (p.cabecera.tiene(QStringLiteral("Proveedor"))) {
            const QString proveedor = sin_tipo(p.cabecera.valor(QStringLiteral("Proveedor")));
            // The first reference column carries no number, so the names can't be built from an
            // index. The order of the pairs decides which slot wins when a supplier is in more
            // than one.
            const std::pair<const char*, const char*> huecos[] = {
                { "Proveedor 1", "Referencia Proveedor" },
                { "Proveedor 2", "Referencia Proveedor 2" },
                { "Proveedor 3", "Referencia Proveedor 3" },
            };
            for (const auto& [columna, referencia] : huecos)
                if (proveedor == del_articulo_pdf(p, QString::fromLatin1(columna))) {
                    p.texto = del_articulo_pdf(p, QString::fromLatin1(referencia));
                    // The search ends at the first slot of that supplier even when its reference
                    // is blank; a later slot is not tried.
                    break;
                }
        }
        // Reached with an empty text both when no slot matched and when the matching one has no
        // reference.
        if (p.texto.isEmpty())
            p.texto = articulo;
    }

    void descripcion_pdf(Peticion& p)
    {
        p.texto = sin_tipo(p.linea.valor(QStringLiteral("Descripcion")));
        // Included lines and page formats keep the whole description; the length below is for a
        // receipt's own lines.
        if (p.contexto->linea_incluida || !ticket_pdf(p))
            return;
        // A length of 0 means the default of 16, 24 cuts at 24 characters, and a negative one
        // turns the cut off.
        int32_t n = texto_a_long(sin_tipo(p.formato.valor(QStringLiteral("Longitud Descripcion"))));
        if (n == 0)
            n = 16;
        if (n > 0 && p.texto.size() > n)
            p.texto.truncate(n);
    }

    // The shared handlers of the detail whose rule is the PDF's too.
    const QSet<QString>& detalle_comun_pdf()
    {
        // Built on the first call and kept from then on. The names are passed on as they are
        // spelled here, so a new one also needs a shared handler under exactly the same spelling,
        // or its field keeps the text it had.
        static const QSet<QString> n = [] {
            QSet<QString> s;
            for (const char* c :
                { "Texto Fijo", "Cantidad", "Precio", "Descuento", "Familia Articulo", "Ubicacion Articulo",
                    "Ref. Proveedor Articulo", "Ref. Proveedor 1 Articulo", "Ref. Proveedor 2 Articulo",
                    "Ref. Proveedor 3 Articulo", "Medida Articulo", "Unidad Medida Articulo", "Peso Articulo",
                    "Color Articulo", "Talla Articulo", "Fecha Alta Articulo", "Fecha Caducidad Articulo",
                    "Dias Garantia Articulo", "Unidades Bulto Articulo" })
                s.insert(QString::fromUtf8(c));
            return s;
        }();
        return n;
    }

    void detalle_pdf(Peticion& p, const QString& campo)
    {
        // For an included line, "Hora Inicio", "Hora Fin" and "Ref. Proveedor Actual" miss their
        // own branches and end in the last one, which reads the line's column of that name.
        const bool propia = !p.contexto->linea_incluida;
        if (campo == u"Precio Base")
            comun_pdf(p, QStringLiteral("Precio"));
        else if (detalle_comun_pdf().contains(campo))
            comun_pdf(p, campo);
        else if (propia && (campo == u"Hora Inicio" || campo == u"Hora Fin"))
            p.texto = hora_corta(p.linea.valor(campo));
        else if (campo == u"Cantidad Cajas")
            cantidad_cajas(p);
        else if (campo == u"Precio con IVA")
            precio_con_pdf(p, "IVA", 1);
        else if (campo == u"Precio con DTO")
            precio_con_pdf(p, "Descuento", -1);
        else if (campo == u"Importe" || campo == u"Importe Base")
            p.texto = importe_o_nada(importe_linea_documento(p), moneda_pdf(p));
        else if (campo == u"Importe con IVA")
            importe_con_iva(p, p.contexto->linea_incluida);
        else if (campo == u"Nombre Familia Articulo") {
            // The handler has to fill the text first, since the marker is looked for in its
            // result.
            comun_pdf(p, campo);
            sin_marcador_pdf(p);
        } else if (propia && campo == u"Ref. Proveedor Actual")
            referencia_actual_pdf(p);
        else if (campo == u"Notas Articulo")
            notas_articulo(p);
        else if (campo == u"Descripcion")
            descripcion_pdf(p);
        else
            p.texto = sin_tipo(p.linea.valor(campo));
    }

    // ------------------------------------------------------------ header and footer

    // Names of both sections that the shared handlers resolve as the PDF does.
    const QSet<QString>& comunes_pdf()
    {
        // This set is asked before the other names of both sections, so a name added here no
        // longer reaches a branch of its own further on. Matching is exact, which is why "Registro
        // Mercantil Empres" has its own entry beside the full name.
        static const QSet<QString> n = [] {
            QSet<QString> s;
            for (const char* c : { "Texto Fijo", "Nombre Empresa", "Razon Social Empresa", "Actividad Empresa",
                     "Domicilio Empresa", "Poblacion Empresa", "Provincia Empresa", "Pais Empresa",
                     "Telefono 1 Empresa", "Telefono 2 Empresa", "Fax Empresa", "E-Mail Empresa", "Web Empresa",
                     "NIF Empresa", "Registro Mercantil Empresa", "Registro Mercantil Empres", "Domicilio Cliente",
                     "Codigo Postal Cliente", "Poblacion Cliente", "Provincia Cliente", "Pais Cliente",
                     "Telefono 1 Cliente", "Telefono 2 Cliente", "Fax Cliente", "E-Mail Cliente", "Web Cliente",
                     "NIF Cliente", "Zona Cliente", "Persona Contacto Cliente", "Telefono Contacto Cliente",
                     "Banco Cliente", "Domicilio Banco Cliente", "Poblacion Banco Cliente", "Provincia Banco Cliente",
                     "Entidad Banco Cliente", "Sucursal Banco Cliente", "DC Banco Cliente", "Cuenta Banco Cliente",
                     "IBAN Banco Cliente", "CC Para Imprimir Cliente", "Nombre Forma de Pago", "Tipo Portes" })
                s.insert(QString::fromUtf8(c));
            return s;
        }();
        return n;
    }

    // The header's own: company notes, till, supplier, work type, the
    // document's fields.
    const QSet<QString>& solo_cabecera_pdf()
    {
        // Asked by the header alone. In the footer these names don't match here and go on through
        // the branches of pie_pdf.
        static const QSet<QString> n = [] {
            QSet<QString> s;
            for (const char* c :
                { "Observaciones Empresa", "Domicilio Proveedor", "Codigo Postal Proveedor", "Poblacion Proveedor",
                    "Provincia Proveedor", "Pais Proveedor", "Telefono 1 Proveedor", "Telefono 2 Proveedor",
                    "Fax Proveedor", "E-Mail Proveedor", "Web Proveedor", "NIF Proveedor", "Hora", "Codigo Postal",
                    "Numero Pagina", "Importe", "Importe en Letra", "Importe en Euros", "Importe Parte" })
                s.insert(QString::fromUtf8(c));
            return s;
        }();
        return n;
    }

    // The footer's totals with the shared rule.
    const QSet<QString>& totales_pdf()
    {
        static const QSet<QString> n = [] {
            QSet<QString> s;
            for (const char* c : { "Suma Bruto", "Dtos. Lineales", "% Dto. PP.", "Importe Dto. PP.", "Suma Neto",
                     "Total IVA", "Total RE", "Gastos", "Portes", "Total Base Imponible", "Total Cantidad", "Entrega" })
                s.insert(QString::fromUtf8(c));
            // Adds 25 names, from "Base Imponible 1" to "Importe RE 5". The prefixes end in a
            // space and the range is the five slots that the shared table registers; a sixth would
            // find no handler there.
            for (int i = 1; i <= 5; ++i)
                for (const char* c : { "Base Imponible ", "IVA ", "Importe IVA ", "RE ", "Importe RE " })
                    s.insert(QString::fromUtf8(c) + QString::number(i));
            return s;
        }();
        return n;
    }

    // The document's number as series and serial: at least seven digits,
    // the last five after the slash (42 is 00/00042, 12345678 is 123/45678).
    void numero_pdf(Peticion& p)
    {
        if (!p.cabecera_encontrada)
            return;
        // The conversion to an integer drops any decimals. Padding fills short numbers up to seven
        // digits and never shortens a longer one.
        const QString n
            = QString::number(qint64(numero(p.cabecera.valor(QStringLiteral("Numero"))))).rightJustified(7, u'0');
        // With at least seven characters, the part before the slash has two or more: 1200042
        // becomes 12/00042.
        p.texto = n.left(n.size() - 5) + u'/' + n.right(5);
    }

    void nombre_dependiente_pdf(Peticion& p)
    {
        // In this kind of document the name is not looked up and the text stays as it was.
        if (sin_tipo(p.formato.valor(QStringLiteral("Fichero"))) == u"Facturas Rectificativas de Compra")
            return;
        p.texto = de_maestro(
            p.cabecera, QStringLiteral("Dependiente"), QStringLiteral("Dependientes"), QStringLiteral("Nombre"));
        // The cut applies in header and footer alike, unlike that of "Razon Social Cliente", which
        // is for the header.
        corta_veinte_pdf(p);
        sin_marcador_pdf(p);
    }

    QString del_cliente_pdf(Peticion& p, const QString& columna)
    {
        return de_maestro(p.cabecera, QStringLiteral("Cliente"), QStringLiteral("Clientes"), columna);
    }

    // Any other name: the printed record's column, when it was found; a memo
    // column whole, for the renderer to draw in pieces.
    void columna_pdf(Peticion& p, const QString& campo)
    {
        if (!p.cabecera_encontrada)
            return;
        // Set anew for each column read here, so an ordinary column after a memo one turns the
        // flag off again. Without a record, neither the flag nor the text changes.
        p.memo_impreso = p.cabecera.es_memo(campo);
        p.texto = sin_tipo(p.cabecera.valor(campo));
    }

    // The names of both sections; false for a name of neither.
    bool ambas_secciones_pdf(Peticion& p, const QString& campo, bool cabecera)
    {
        if (comunes_pdf().contains(campo)) {
            comun_pdf(p, campo);
        } else if (campo == u"Codigo Postal Empresa") {
            p.texto = sin_tipo(p.empresa.valor(QStringLiteral("Codigo Postal")));
        } else if (campo == u"Afiliacion Empresa") {
            p.texto = sin_tipo(p.empresa.valor(QStringLiteral("Afiliacion")));
        } else if (campo == u"Razon Social Cliente") {
            comun_pdf(p, campo);
            // The footer prints the customer's name whole even on a receipt.
            if (cabecera)
                corta_veinte_pdf(p);
            sin_marcador_pdf(p);
        } else if (campo == u"Titular Cliente") {
            p.texto = del_cliente_pdf(p, QStringLiteral("Titular"));
        } else if (campo == u"Campo Libre 1 cliente" || campo == u"Campo Libre 2 cliente"
            || campo == u"Campo Libre 3 cliente") {
            // The column has the field's name without its ending: "Campo Libre 2 cliente" reads
            // "Campo Libre 2". The removal works on a copy, as the name is const.
            p.texto = del_cliente_pdf(p, QString(campo).remove(QStringLiteral(" cliente")));
        } else if (campo == u"Saldo Fidelizacion") {
            p.texto = busca(QStringLiteral("clientes"), sin_tipo(p.cabecera.valor(QStringLiteral("Cliente"))),
                QStringLiteral("fidelizacion"));
        } else if (campo == u"Nombre Dependiente") {
            nombre_dependiente_pdf(p);
        } else if (campo == u"Nombre Representante") {
            comun_pdf(p, campo);
            sin_marcador_pdf(p);
        } else if (campo == u"Numero") {
            numero_pdf(p);
        } else {
            // Nothing in the request has been touched at this point, so the caller can go on
            // trying its own names.
            return false;
        }
        // True means the name is known, not that it printed something: "Numero" without a header
        // record also ends here, and the caller must not fall back to a column.
        return true;
    }

    void cabecera_pdf(Peticion& p, const QString& campo)
    {
        // The names of both sections go first; what follows sees just those they left unresolved.
        if (ambas_secciones_pdf(p, campo, true))
            return;
        if (solo_cabecera_pdf().contains(campo)) {
            comun_pdf(p, campo);
        } else if (campo == u"Nombre Caja" || campo == u"Razon Social Proveedor"
            || campo == u"Nombre Tipo de Trabajo") {
            comun_pdf(p, campo);
            sin_marcador_pdf(p);
        } else if (campo == u"Titular Proveedor") {
            p.texto = de_maestro(
                p.cabecera, QStringLiteral("Proveedor"), QStringLiteral("Proveedores"), QStringLiteral("Titular"));
            sin_marcador_pdf(p);
        } else if (campo == u"Línea" || campo == u"Cuadro" || campo == u"Cuadro Sombreado" || campo == u"Imagen Cliente"
            || campo == u"Imagen Proveedor" || campo == u"Imagen Dependiente" || campo == u"Imagen Representante") {
            // Drawn by the renderer.
        } else {
            columna_pdf(p, campo);
        }
    }

    void pie_pdf(Peticion& p, const QString& campo)
    {
        // These leave before the last branch, which would otherwise look for a column called
        // "Línea" or "Cuadro" in the header record.
        if (campo == u"Fidelización x Importe" || campo == u"Línea" || campo == u"Cuadro"
            || campo == u"Cuadro Sombreado")
            return;
        // The second function runs when the first did not know the name, so a name known to both
        // follows the rule of the first.
        if (ambas_secciones_pdf(p, campo, false) || pie_comun_html_pdf(p, campo))
            return;
        if (totales_pdf().contains(campo)) {
            comun_pdf(p, campo);
        } else if (campo == u"Total") {
            // The sign is taken off the finished text, so the amount itself and the fields derived
            // from it keep theirs: "-12,50" prints as "12,50".
            comun_pdf(p, campo);
            // A receipt's negative total shown without its sign.
            if (settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("chkvale")) == u"Si")
                p.texto.remove(u'-');
        } else if (campo == u"Total Euros") {
            // The figure is in the other currency of the one the document prints in, whichever
            // that is, and not in euros by rule.
            comun_pdf(p, QStringLiteral("Total Moneda 2"));
        } else if (campo == u"Entrega Euros") {
            comun_pdf(p, QStringLiteral("Entrega Moneda 2"));
        } else if (campo == u"Cambio") {
            // Not the shared "Cambio" handler, which also takes off the tip. With a total of 20,
            // 50 handed over and a tip of 2, this gives 30 and the shared one 28. A negative
            // change, or a sale on account, prints as 0.
            cambio_en_tipo(p, tipo_valor::Total);
        } else if (campo == u"Cambio Euros") {
            comun_pdf(p, QStringLiteral("Cambio Moneda 2"));
        } else if (campo == u"Numero Lineas" || campo == u"Numero Articulos") {
            // Counted from the stored document, found by its header table and number, and not from
            // the lines printed so far.
            p.texto = documentos::dime_campo_calculado(
                QStringLiteral("Cabecera ") + sin_tipo(p.formato.valor(QStringLiteral("Fichero"))), QVariant(p.numero),
                campo);
        } else {
            columna_pdf(p, campo);
        }
    }

} // namespace

// The order of the tests decides what a name means. In a header block "Importe" goes to the shared
// handler even if a line is loaded; elsewhere a loaded line makes it the line's amount. The footer
// is reached when there is no line, so the request's line must be empty while it prints.
void resuelve_campo_pdf(Peticion& p, const QString& campo)
{
    if (p.contexto->reglas().bloque_cabecera)
        cabecera_pdf(p, campo);
    else if (p.linea.hay())
        detalle_pdf(p, campo);
    else
        pie_pdf(p, campo);
}

} // namespace vq::impresion::detalle
