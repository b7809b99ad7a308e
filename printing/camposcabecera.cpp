// Supplier, staff, table and document-header fields of the print formats.

#include "core/estado.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "platform/vbruntime.h"
#include "printing/camposinternos.h"

#include <QDateTime>

namespace vq::impresion::detalle {

namespace {

    // Named arrays and not literals because they are template arguments: C++ accepts the address
    // of a static array there, but not a string literal.
    constexpr char16_t kProveedores[] = u"Proveedores";
    constexpr char16_t kProveedor[] = u"Proveedor";

    // Fixes the table and the code column, so supplier fields differ in the column alone. Each
    // instantiation is a plain function the field table can store.
    template <const char16_t* Columna> void columna_proveedor(Peticion& p)
    {
        columna_maestro<kProveedores, kProveedor, Columna>(p);
    }

    void codigo_postal_proveedor(Peticion& p)
    {
        p.texto = codigo_postal_de(p.cabecera, QStringLiteral("Proveedor"), QStringLiteral("Proveedores"));
    }

    // Receipt formats keep the first 20 characters of a name.
    void recorta_en_ticket(Peticion& p)
    {
        // A missing or Null Ticket column counts as no receipt, and the name stays whole. On a
        // receipt a text of 26 characters is cut to 20, while one of exactly 20 is left as it is.
        const QVariant ticket = p.formato.valor(QStringLiteral("Ticket"));
        if (ticket.isValid() && !ticket.isNull() && ticket.toBool() && p.texto.size() > 20)
            p.texto.truncate(20);
    }
    // A name of a master table by the header's code.
    void nombre_recortado(Peticion& p, const QString& tabla, const QString& columna_codigo)
    {
        p.texto = busca(tabla, sin_tipo(p.cabecera.valor(columna_codigo)), QStringLiteral("Nombre"));
        recorta_en_ticket(p);
    }
    void nombre_camarero(Peticion& p) { nombre_recortado(p, QStringLiteral("Camareros"), QStringLiteral("Camarero")); }
    void nombre_mesa(Peticion& p) { nombre_recortado(p, QStringLiteral("Mesas"), QStringLiteral("Mesa")); }

    void personas(Peticion& p)
    {
        p.texto = sin_tipo(p.cabecera.valor(QStringLiteral("Personas")));
        recorta_en_ticket(p);
    }

    // Unlike nombre_mesa this keeps the full name on receipts too, and hands busca the raw column
    // value as the code.
    void mesa(Peticion& p)
    {
        p.texto = busca(
            QStringLiteral("Mesas"), p.cabecera.valor(QStringLiteral("Mesa")), QStringLiteral("Nombre"), true, true);
    }

    constexpr char16_t kNombreMaestro[] = u"Nombre";
    constexpr char16_t kTiposTrabajos[] = u"Tipos de Trabajos";
    constexpr char16_t kTipoTrabajo[] = u"Tipo de Trabajo";
    constexpr char16_t kRepresentantes[] = u"Representantes";
    constexpr char16_t kRepresentante[] = u"Representante";
    constexpr char16_t kFormasPago[] = u"Formas de Pago";
    constexpr char16_t kFormaPago[] = u"Forma de Pago";

    // The document's own fields print only in the header section of a
    // document whose header was found.
    void numero_tres(Peticion& p)
    {
        // Returning here leaves p.texto as the caller set it, instead of clearing it.
        if (!p.cabecera_encontrada)
            return;
        p.texto = sin_tipo(p.cabecera.valor(QStringLiteral("Numero")));
        // Cut from the right: "10457" prints "457" and "2003" prints "003" with its zeros. A
        // shorter number such as "42" is not padded.
        if (p.texto.size() > 3)
            p.texto = p.texto.right(3);
    }

    void numero_documento(Peticion& p)
    {
        if (p.cabecera_encontrada)
            p.texto = sin_tipo(p.cabecera.valor(QStringLiteral("Numero")));
    }

    // The clock is read when the field is filled, so printing the same document again gives
    // another time; the stored one is the field "Hora".
    void hora_impresion(Peticion& p)
    {
        if (p.cabecera_encontrada)
            p.texto = vb::format(QVariant(QDateTime::currentDateTime()), QStringLiteral("Long Time"));
    }

    void hora(Peticion& p)
    {
        if (p.cabecera_encontrada)
            p.texto = vb::format(p.cabecera.valor(QStringLiteral("Hora")), QStringLiteral("Long Time"));
    }

    void fecha(Peticion& p)
    {
        if (p.cabecera_encontrada)
            p.texto = vb::format(p.cabecera.valor(QStringLiteral("Fecha")), QStringLiteral("Short Date"));
    }

    void tipo_portes(Peticion& p)
    {
        if (!p.cabecera_encontrada)
            return;
        // An exact "P" is needed for PAGADOS. Another letter, a lower-case "p" or an empty column
        // prints DEBIDOS.
        const bool pagados = sin_tipo(p.cabecera.valor(QStringLiteral("Tipo Portes"))) == u"P";
        p.texto = pagados ? QStringLiteral("PAGADOS") : QStringLiteral("DEBIDOS");
    }

    // The document's postal code as the customer's address shows it; a
    // document whose customer has none keeps 0, which prints nothing rather
    // than "00000".
    void codigo_postal(Peticion& p)
    {
        if (!p.cabecera_encontrada)
            return;
        const QVariant cp = p.cabecera.valor(QStringLiteral("Codigo Postal"));
        // toLongLong also returns 0 for text that is no number, so the flag tells the two apart:
        // "00000" stops here, while "AB12" gives 0 with numero false and goes on. The call stands
        // left of &&, so the flag is set before it is tested.
        bool numero = false;
        if (cp.toString().trimmed().toLongLong(&numero) == 0 && numero)
            return;
        // Formatted from the original column value, not from the number parsed above, which has
        // lost any leading zeros.
        p.texto = con_tipo(cp, tipo_valor::Codigo);
    }

    // The page comes from the program-wide state, not from the document, so NumeroPagina must
    // already hold the current page when this field is filled.
    void numero_pagina(Peticion& p)
    {
        if (p.cabecera_encontrada)
            p.texto = sin_tipo(QVariant(int(estado().NumeroPagina)));
    }

    // Returns the text without touching p.texto and does not look at cabecera_encontrada: both
    // callers test it first.
    QString importe_cabecera(Peticion& p)
    {
        const QVariant v = p.cabecera.valor(QStringLiteral("Importe"));
        return con_tipo(v, tipo_de(p.cabecera.valor(QStringLiteral("Moneda"))));
    }

    // Starts from the amount as a Currency value, not from the formatted text of importe_cabecera,
    // and puts a # at each end of the words.
    void importe_letra(Peticion& p)
    {
        if (!p.cabecera_encontrada)
            return;
        const Currency v = importe(p.cabecera.valor(QStringLiteral("Importe")));
        const int moneda = tipo_de(p.cabecera.valor(QStringLiteral("Moneda")));
        p.texto = u'#' + convierte_importe_letras(v, moneda, false) + u'#';
    }

    void importe_euros(Peticion& p)
    {
        if (!p.cabecera_encontrada)
            return;
        // en_otra_moneda works on this text, so the amount is first written in the currency of its
        // row and then replaced by the converted text.
        p.texto = importe_cabecera(p);
        // The amount prints in the row's own currency: shown in the other.
        p.texto = en_otra_moneda(p.texto, moneda_impresa(p));
    }

    void importe_parte(Peticion& p)
    {
        if (!p.cabecera_encontrada)
            return;
        // The file named in the format decides: with any other than "Partes de Trabajo" p.texto is
        // left alone. The amount is asked for by p.numero, not taken from the header row.
        const QString fichero = sin_tipo(p.formato.valor(QStringLiteral("Fichero")));
        if (fichero == u"Partes de Trabajo")
            p.texto = documentos::dime_importe_parte_trabajo(p.numero, fichero);
    }

    constexpr char16_t kRazonSocialProv[] = u"Razon Social";
    constexpr char16_t kDomicilioProv[] = u"Domicilio";
    constexpr char16_t kPoblacionProv[] = u"Poblacion";
    constexpr char16_t kProvinciaProv[] = u"Provincia";
    constexpr char16_t kPaisProv[] = u"Pais";
    constexpr char16_t kTelefono1Prov[] = u"Telefono 1";
    constexpr char16_t kTelefono2Prov[] = u"Telefono 2";
    constexpr char16_t kFaxProv[] = u"Fax";
    constexpr char16_t kEmailProv[] = u"E-Mail";
    constexpr char16_t kWebProv[] = u"Web";
    constexpr char16_t kNifProv[] = u"NIF";

} // namespace

namespace {
    // "Importe" belongs to two groups: the header's amount in the header
    // section, the line's amount elsewhere.
    void importe_cabecera_o_linea(Peticion& p)
    {
        // Three outcomes: a found header gives its amount; without one, a line section gives the
        // line's amount, and a header block leaves p.texto alone. A null contexto counts as a line
        // section, and testing it first keeps reglas() from being called through it.
        if (p.cabecera_encontrada)
            p.texto = importe_cabecera(p);
        else if (!p.contexto || !p.contexto->reglas().bloque_cabecera) // the header block's is the document's only
            importe_linea(p);
    }
} // namespace

void añade_campos_cabecera(TablaCampos& t)
{
    // Pairs each field name with the function that fills p.texto. The job type, representative and
    // payment method use columna_maestro directly, as each needs a single column of its table.
    const TablaCampos campos = {
        { QStringLiteral("Razon Social Proveedor"), columna_proveedor<kRazonSocialProv> },
        { QStringLiteral("Domicilio Proveedor"), columna_proveedor<kDomicilioProv> },
        { QStringLiteral("Codigo Postal Proveedor"), codigo_postal_proveedor },
        { QStringLiteral("Poblacion Proveedor"), columna_proveedor<kPoblacionProv> },
        { QStringLiteral("Provincia Proveedor"), columna_proveedor<kProvinciaProv> },
        { QStringLiteral("Pais Proveedor"), columna_proveedor<kPaisProv> },
        { QStringLiteral("Telefono 1 Proveedor"), columna_proveedor<kTelefono1Prov> },
        { QStringLiteral("Telefono 2 Proveedor"), columna_proveedor<kTelefono2Prov> },
        { QStringLiteral("Fax Proveedor"), columna_proveedor<kFaxProv> },
        { QStringLiteral("E-Mail Proveedor"), columna_proveedor<kEmailProv> },
        { QStringLiteral("Web Proveedor"), columna_proveedor<kWebProv> },
        { QStringLiteral("NIF Proveedor"), columna_proveedor<kNifProv> },
        { QStringLiteral("Nombre Camarero"), nombre_camarero },
        { QStringLiteral("Nombre Mesa"), nombre_mesa },
        { QStringLiteral("Personas"), personas },
        { QStringLiteral("Mesa"), mesa },
        { QStringLiteral("Nombre Tipo de Trabajo"), columna_maestro<kTiposTrabajos, kTipoTrabajo, kNombreMaestro> },
        { QStringLiteral("Nombre Representante"), columna_maestro<kRepresentantes, kRepresentante, kNombreMaestro> },
        { QStringLiteral("Nombre Forma de Pago"), columna_maestro<kFormasPago, kFormaPago, kNombreMaestro> },
        { QStringLiteral("Numero (3 digitos)"), numero_tres },
        { QStringLiteral("Numero"), numero_documento },
        { QStringLiteral("Hora Impresion"), hora_impresion },
        { QStringLiteral("Hora"), hora },
        { QStringLiteral("Fecha"), fecha },
        { QStringLiteral("Tipo Portes"), tipo_portes },
        { QStringLiteral("Codigo Postal"), codigo_postal },
        { QStringLiteral("Numero Pagina"), numero_pagina },
        { QStringLiteral("Importe"), importe_cabecera_o_linea },
        { QStringLiteral("Importe en Letra"), importe_letra },
        { QStringLiteral("Importe en Euros"), importe_euros },
        { QStringLiteral("Importe Parte"), importe_parte },
    };
    // Appended, so entries already in t stay in front, and a second call would add these again.
    t.insert(t.end(), campos.begin(), campos.end());
}

} // namespace vq::impresion::detalle
