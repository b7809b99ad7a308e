/*
 * Supplies the fixed word lists a print format is edited with, and works out which field names
 * each section offers for a given kind of document. The short lists are built once and handed out
 * by reference, while the catalogue is built anew on each call and passed back in by the caller. A
 * section's list starts from one of the groups, adds names that depend on the document kind, and
 * ends with two names common to all. Kinds are recognised by their exact text, so the names in the
 * first list and those compared further down have to stay the same.
 */
#include "printing/catalogoformatos.h"

namespace vq::impresion {

const QStringList& ficheros_formato()
{
    // The static is built on the first call and lives until the program ends, so callers may keep
    // the reference. Renaming an entry here also means renaming it in cabecera_fichero and
    // campos_seccion: a kind they do not recognise raises no error, it just gets the shorter
    // generic lists.
    static const QStringList l { QStringLiteral("Tickets de Venta"), QStringLiteral("Presupuestos de Venta"),
        QStringLiteral("Facturas ProForma"), QStringLiteral("Pedidos de Clientes"), QStringLiteral("Albaranes de Venta"),
        QStringLiteral("Facturas de Venta"), QStringLiteral("Facturas Rectificativas de Venta"),
        QStringLiteral("Notas de Venta"), QStringLiteral("Pedidos a Proveedores"), QStringLiteral("Albaranes de Compra"),
        QStringLiteral("Facturas de Compra"), QStringLiteral("Facturas Rectificativas de Compra"),
        QStringLiteral("Notas de Compra"), QStringLiteral("Partes de Trabajo"), QStringLiteral("Recibos de Clientes"),
        QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Pagos a Proveedores"),
        QStringLiteral("Pagos a Representantes"), QStringLiteral("Pagos a Camareros"),
        QStringLiteral("Pagos de Notas de Compra"), QStringLiteral("Ingresos"), QStringLiteral("Gastos") };
    return l;
}

const QStringList& colores_formato()
{
    // The position is the colour's number: "Negro" is 0, "Blanco" 7, "Gris" 8 and "Blanco
    // brillante" 15. An entry inserted or moved shifts the number of those after it.
    static const QStringList l { QStringLiteral("Negro"), QStringLiteral("Azul"), QStringLiteral("Verde"),
        QStringLiteral("Aguamarina"), QStringLiteral("Rojo"), QStringLiteral("Fucsia"), QStringLiteral("Amarillo"),
        QStringLiteral("Blanco"), QStringLiteral("Gris"), QStringLiteral("Azul Claro"), QStringLiteral("Verde claro"),
        QStringLiteral("Aguamarina claro"), QStringLiteral("Rojo claro"), QStringLiteral("Fucsia claro"),
        QStringLiteral("Amarillo claro"), QStringLiteral("Blanco brillante") };
    return l;
}

const QStringList& alineaciones_formato()
{
    static const QStringList l { QStringLiteral("Izquierda"), QStringLiteral("Derecha") };
    return l;
}

const QStringList& si_no_formato()
{
    // "No" comes first, so index 0 is no and index 1 is yes, the same as a bool turned into an
    // int.
    static const QStringList l { QStringLiteral("No"), QStringLiteral("Si") };
    return l;
}

QString ubicacion_seccion(int seccion)
{
    switch (seccion) {
    case SeccionCabecera:
        return QStringLiteral("Cabecera");
    case SeccionDetalle:
        return QStringLiteral("Detalle");
    // Any number other than 0 and 1 is named as the foot: 2 gives "Pie", and so would 3 or -1.
    // campos_seccion falls back the same way, which keeps the name and the field list in step.
    default:
        return QStringLiteral("Pie");
    }
}

// Returns a fresh value each time, so a caller can keep or change its catalogue without touching
// another's.
CatalogoCampos catalogo_campos()
{
    CatalogoCampos c;
    // Spelling counts down to accents and capitals, since these names are the keys by which a
    // field is valued: "Código Turismo" carries its accent while "Codigo Postal Empresa" has none.
    c.empresa = { QStringLiteral("Nombre Empresa"), QStringLiteral("Razon Social Empresa"),
        QStringLiteral("Actividad Empresa"), QStringLiteral("Domicilio Empresa"), QStringLiteral("Codigo Postal Empresa"),
        QStringLiteral("Poblacion Empresa"), QStringLiteral("Provincia Empresa"), QStringLiteral("Pais Empresa"),
        QStringLiteral("Telefono 1 Empresa"), QStringLiteral("Telefono 2 Empresa"), QStringLiteral("Fax Empresa"),
        QStringLiteral("E-Mail Empresa"), QStringLiteral("Web Empresa"), QStringLiteral("NIF Empresa"),
        QStringLiteral("Código Turismo"), QStringLiteral("Registro Mercantil Empresa"),
        QStringLiteral("Observaciones Empresa"), QStringLiteral("Hora Impresion") };
    c.cliente = { QStringLiteral("Razon Social Cliente"), QStringLiteral("Domicilio Cliente"),
        QStringLiteral("Codigo Postal Cliente"), QStringLiteral("Poblacion Cliente"), QStringLiteral("Provincia Cliente"),
        QStringLiteral("Pais Cliente"), QStringLiteral("Telefono 1 Cliente"), QStringLiteral("Telefono 2 Cliente"),
        QStringLiteral("Fax Cliente"), QStringLiteral("E-Mail Cliente"), QStringLiteral("Web Cliente"),
        QStringLiteral("NIF Cliente"), QStringLiteral("Zona Cliente"), QStringLiteral("Persona Contacto Cliente"),
        QStringLiteral("Telefono Contacto Cliente"), QStringLiteral("Banco Cliente"),
        QStringLiteral("Domicilio Banco Cliente"), QStringLiteral("Poblacion Banco Cliente"),
        QStringLiteral("Provincia Banco Cliente"), QStringLiteral("Entidad Banco Cliente"),
        QStringLiteral("Sucursal Banco Cliente"), QStringLiteral("DC Banco Cliente"),
        QStringLiteral("Cuenta Banco Cliente"), QStringLiteral("IBAN Banco Cliente"),
        QStringLiteral("CC Para Imprimir Cliente") };
    c.proveedor = { QStringLiteral("Razon Social Proveedor"), QStringLiteral("Domicilio Proveedor"),
        QStringLiteral("Codigo Postal Proveedor"), QStringLiteral("Poblacion Proveedor"),
        QStringLiteral("Provincia Proveedor"), QStringLiteral("Pais Proveedor"), QStringLiteral("Telefono 1 Proveedor"),
        QStringLiteral("Telefono 2 Proveedor"), QStringLiteral("Fax Proveedor"), QStringLiteral("E-Mail Proveedor"),
        QStringLiteral("Web Proveedor"), QStringLiteral("NIF Proveedor") };
    c.articulo = { QStringLiteral("Familia Articulo"), QStringLiteral("Nombre Familia Articulo"),
        QStringLiteral("Ubicacion Articulo"), QStringLiteral("Ref. Proveedor Articulo"),
        QStringLiteral("Ref. Proveedor 2 Articulo"), QStringLiteral("Ref. Proveedor 3 Articulo"),
        QStringLiteral("Ref. Proveedor Actual"), QStringLiteral("Medida Articulo"),
        QStringLiteral("Unidad Medida Articulo"), QStringLiteral("Peso Articulo"), QStringLiteral("Fecha Alta Articulo"),
        QStringLiteral("Fecha Caducidad Articulo"), QStringLiteral("Dias Garantia Articulo"),
        QStringLiteral("Unidades Bulto Articulo") };
    c.linea = { QStringLiteral("Articulo"), QStringLiteral("Descripcion"), QStringLiteral("Descripcion Larga"),
        QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Descuento"), QStringLiteral("Importe") };
    // These ten take positions 0 to 9; the numbered names and the last seven are appended below,
    // which makes 10 + 25 + 7 = 42.
    c.totales = { QStringLiteral("Suma Bruto"), QStringLiteral("Dtos. Lineales"), QStringLiteral("% Dto. PP."),
        QStringLiteral("Importe Dto. PP."), QStringLiteral("Suma Neto"), QStringLiteral("Total IVA"),
        QStringLiteral("Total RE"), QStringLiteral("Gastos"), QStringLiteral("Portes"), QStringLiteral("Total") };
    // The outer loop runs over the prefixes, so the names come grouped by prefix and not by
    // number: "Base Imponible 1" to "Base Imponible 5" at positions 10 to 14, then "IVA 1" at 15,
    // up to "Importe RE 5" at 34. The space that ends each prefix is what separates it from the
    // number.
    for (const char* grupo : { "Base Imponible ", "IVA ", "Importe IVA ", "RE ", "Importe RE " })
        for (int n = 1; n <= 5; ++n)
            c.totales << QString::fromLatin1(grupo) + QString::number(n);
    c.totales << QStringLiteral("Total Base Imponible") << QStringLiteral("Total Moneda 2")
              << QStringLiteral("Total Cantidad") << QStringLiteral("Nombre Forma de Pago") << QStringLiteral("Cambio")
              << QStringLiteral("Entrega Moneda 2") << QStringLiteral("Cambio Moneda 2");
    return c;
}

namespace {

    // An exact, case-sensitive comparison with each name in turn; an empty or unknown kind matches
    // none and gives false.
    bool es_de(const QString& fichero, std::initializer_list<const char*> tipos)
    {
        for (const char* t : tipos)
            if (fichero == QString::fromUtf8(t))
                return true;
        return false;
    }

    // Starts from the company's fields, which every kind gets, and adds what the branch of its
    // kind calls for. No kind appears in two branches, so their order makes no difference. A name
    // that matches no branch comes back with the 18 company fields alone.
    QStringList cabecera_fichero(const CatalogoCampos& c, const QString& f)
    {
        // A copy, whose data Qt shares until the first append; the appends below therefore leave
        // c.empresa as it was.
        QStringList l = c.empresa;
        // Shared by the receipt and payment kinds. "Ingresos" and "Gastos" list their three names
        // apart because they go without "Nombre Obra".
        const QStringList cobro { QStringLiteral("Importe en Letra"), QStringLiteral("Importe en Euros"),
            QStringLiteral("Nombre Obra"), QStringLiteral("Nombre Caja") };
        if (es_de(f,
                { "Tickets de Venta", "Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes",
                    "Albaranes de Venta", "Facturas de Venta", "Facturas Rectificativas de Venta", "Notas de Venta" })) {
            // Appending a QStringList adds its elements one by one, so a sales header holds 18 +
            // 25 + 7 = 50 names before campos_seccion adds its two.
            l << c.cliente << QStringLiteral("Numero (3 digitos)") << QStringLiteral("Nombre Representante")
              << QStringLiteral("Nombre Camarero") << QStringLiteral("Nombre Mesa") << QStringLiteral("Personas")
              << QStringLiteral("Nombre Forma de Pago") << QStringLiteral("Numero Pagina");
        } else if (es_de(f,
                       { "Pedidos a Proveedores", "Albaranes de Compra", "Facturas de Compra",
                           "Facturas Rectificativas de Compra", "Notas de Compra" })) {
            l << c.proveedor << QStringLiteral("Nombre Obra") << QStringLiteral("Nombre Forma de Pago")
              << QStringLiteral("Numero Pagina");
        } else if (f == u"Partes de Trabajo") {
            l << QStringLiteral("Nombre Camarero") << QStringLiteral("Nombre Obra")
              << QStringLiteral("Nombre Tipo de Trabajo") << QStringLiteral("Importe Parte");
        } else if (es_de(f, { "Recibos de Clientes", "Cobros de Notas de Venta" })) {
            l << cobro << c.cliente;
        } else if (es_de(f, { "Pagos a Proveedores", "Pagos de Notas de Compra" })) {
            l << cobro << c.proveedor;
        } else if (f == u"Pagos a Representantes") {
            l << cobro << QStringLiteral("Nombre Representante");
        } else if (f == u"Pagos a Camareros") {
            l << cobro << QStringLiteral("Nombre Camarero");
        } else if (es_de(f, { "Ingresos", "Gastos" })) {
            l << QStringLiteral("Importe en Letra") << QStringLiteral("Importe en Euros")
              << QStringLiteral("Nombre Caja");
        }
        return l;
    }

} // namespace

QStringList campos_seccion(const CatalogoCampos& c, const QString& fichero, int seccion)
{
    QStringList l;
    const bool tickets = fichero == u"Tickets de Venta";
    if (seccion == SeccionCabecera) {
        l = cabecera_fichero(c, fichero);
    } else if (seccion == SeccionDetalle) {
        l = c.linea;
        if (tickets)
            l << QStringLiteral("Detalle") << QStringLiteral("Precio Base") << QStringLiteral("Importe Base");
        // Added after the ticket names, so those sit between the line's fields and the article's:
        // a ticket's detail has 7 + 3 + 14 names, another kind's 7 + 14, each plus the closing
        // two.
        l << c.articulo;
    } else {
        l = c.totales;
        if (tickets)
            l << QStringLiteral("Total con Propina") << QStringLiteral("Propina") << QStringLiteral("Estado Cobro");
        // For these kinds the customer's fields are offered in the foot as well as in the header,
        // giving 42 + 25 + 2 = 69 names; a sales ticket has 42 + 3 + 2 = 47.
        if (es_de(fichero,
                { "Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes", "Albaranes de Venta",
                    "Notas de Venta", "Facturas de Venta" }))
            l << c.cliente;
    }
    // Placed after the branches so that both names close every list, even that of an unknown kind
    // or section number.
    l << QStringLiteral("Texto Fijo") << QStringLiteral("Línea");
    return l;
}

} // namespace vq::impresion
