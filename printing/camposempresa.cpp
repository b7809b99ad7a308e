// Company, till and customer fields of the print formats.

#include "core/formato.h"
#include "printing/camposinternos.h"

namespace vq::impresion::detalle {

namespace {

    // A column of the company row; the detail and foot sections pass none.
    template <const char16_t* Columna> void columna_empresa(Peticion& p)
    {
        // fromUtf16 reads up to the terminating zero, which the literal behind each constant
        // supplies. The value is taken from p.empresa itself, so no code has to be looked up
        // first, unlike the customer fields.
        p.texto = sin_tipo(p.empresa.valor(QString::fromUtf16(Columna)));
    }

    void codigo_postal_empresa(Peticion& p)
    {
        // Written with the Codigo type instead of sin_tipo, as the document's own postal code is.
        p.texto = con_tipo(p.empresa.valor(QStringLiteral("Codigo Postal")), tipo_valor::Codigo);
    }

    // These two stand ahead of the functions because their bodies name them. The column constants
    // can follow further down, since they reach the templates as arguments from the field table.
    constexpr char16_t kClientes[] = u"Clientes";
    constexpr char16_t kCliente[] = u"Cliente";

    // Takes the column at run time and returns the text, for handlers that need a customer value
    // as an intermediate step. The customer is the one whose code the header row holds in Cliente.
    QString del_cliente(Peticion& p, const QString& columna)
    {
        return de_maestro(p.cabecera, QString::fromUtf16(kCliente), QString::fromUtf16(kClientes), columna);
    }

    template <const char16_t* Columna> void columna_cliente(Peticion& p)
    {
        columna_maestro<kClientes, kCliente, Columna>(p);
    }

    // The work is done in codigo_postal_de, shared with the supplier's postal code; the two differ
    // in the code column and the table passed.
    void codigo_postal_cliente(Peticion& p)
    {
        p.texto = codigo_postal_de(p.cabecera, QStringLiteral("Cliente"), QStringLiteral("Clientes"));
    }

    void zona_cliente(Peticion& p)
    {
        // Two lookups in a row: the customer's Zona column gives a code, and that code finds the
        // Nombre in Zonas. The code is just the key for the second step; the name is what prints.
        const QString zona = del_cliente(p, QStringLiteral("Zona"));
        p.texto = busca(QStringLiteral("Zonas"), zona, QStringLiteral("Nombre"), true, true);
    }

    void cuenta_para_imprimir(Peticion& p)
    {
        QString cuenta;
        // The order of this list is the order of the parts in the printed account: "ES00", "1234",
        // "5678", "90" and "0123456789" join to "ES0012345678900123456789". An empty column adds
        // nothing, and the next ones close up.
        for (const char* columna : { "IBAN", "Entidad", "Sucursal", "DC", "Cuenta" })
            cuenta += del_cliente(p, QString::fromLatin1(columna));
        // Grouped after joining, so the blocks run across the column limits: the 90 above shares
        // its block with the 01 that follows.
        p.texto = formatea_bloques_cuatro(cuenta, 4);
    }

    // The column names, kept as constants for the handlers above.
    constexpr char16_t kNombre[] = u"Nombre";
    // Used by "Nombre Caja" alone: the header's Caja code finds the till's row, and kNombre is the
    // column read from it.
    constexpr char16_t kCajas[] = u"Cajas";
    constexpr char16_t kCaja[] = u"Caja";
    // From here to kNif, kActividad apart, each name serves both the company row and the customers
    // table, so changing one changes two fields.
    constexpr char16_t kRazonSocial[] = u"Razon Social";
    constexpr char16_t kActividad[] = u"Actividad";
    constexpr char16_t kDomicilio[] = u"Domicilio";
    constexpr char16_t kPoblacion[] = u"Poblacion";
    constexpr char16_t kProvincia[] = u"Provincia";
    constexpr char16_t kPais[] = u"Pais";
    constexpr char16_t kTelefono1[] = u"Telefono 1";
    constexpr char16_t kTelefono2[] = u"Telefono 2";
    constexpr char16_t kFax[] = u"Fax";
    constexpr char16_t kEmail[] = u"E-Mail";
    constexpr char16_t kWeb[] = u"Web";
    constexpr char16_t kNif[] = u"NIF";
    constexpr char16_t kAfiliacion[] = u"Afiliacion";
    constexpr char16_t kRegistroMercantil[] = u"Registro Mercantil";
    constexpr char16_t kObservaciones[] = u"Observaciones";
    constexpr char16_t kPersonaContacto[] = u"Persona Contacto";
    constexpr char16_t kTelefonoContacto[] = u"Telefono Contacto";
    constexpr char16_t kBanco[] = u"Banco";
    constexpr char16_t kDomicilioBanco[] = u"Domicilio Banco";
    constexpr char16_t kPoblacionBanco[] = u"Poblacion Banco";
    constexpr char16_t kProvinciaBanco[] = u"Provincia Banco";
    // From here to kIban the names repeat those in cuenta_para_imprimir, which spells them itself.
    // If a column is renamed, both places have to follow.
    constexpr char16_t kEntidad[] = u"Entidad";
    constexpr char16_t kSucursal[] = u"Sucursal";
    constexpr char16_t kDC[] = u"DC";
    constexpr char16_t kCuenta[] = u"Cuenta";
    constexpr char16_t kIban[] = u"IBAN";

} // namespace

void añade_campos_empresa_cliente(TablaCampos& t)
{
    // Both spellings of the "Registro Mercantil" field lead to the same handler, so a format
    // stored with either one prints the same text.
    const TablaCampos campos = {
        { QStringLiteral("Nombre Empresa"), columna_empresa<kNombre> },
        { QStringLiteral("Razon Social Empresa"), columna_empresa<kRazonSocial> },
        { QStringLiteral("Actividad Empresa"), columna_empresa<kActividad> },
        { QStringLiteral("Domicilio Empresa"), columna_empresa<kDomicilio> },
        { QStringLiteral("Codigo Postal Empresa"), codigo_postal_empresa },
        { QStringLiteral("Poblacion Empresa"), columna_empresa<kPoblacion> },
        { QStringLiteral("Provincia Empresa"), columna_empresa<kProvincia> },
        { QStringLiteral("Pais Empresa"), columna_empresa<kPais> },
        { QStringLiteral("Telefono 1 Empresa"), columna_empresa<kTelefono1> },
        { QStringLiteral("Telefono 2 Empresa"), columna_empresa<kTelefono2> },
        { QStringLiteral("Fax Empresa"), columna_empresa<kFax> },
        { QStringLiteral("E-Mail Empresa"), columna_empresa<kEmail> },
        { QStringLiteral("Web Empresa"), columna_empresa<kWeb> },
        { QStringLiteral("NIF Empresa"), columna_empresa<kNif> },
        { QStringLiteral("Código Turismo"), columna_empresa<kAfiliacion> },
        { QStringLiteral("Registro Mercantil Empresa"), columna_empresa<kRegistroMercantil> },
        // As the designer stores the name: its first 25 characters.
        { QStringLiteral("Registro Mercantil Empres"), columna_empresa<kRegistroMercantil> },
        { QStringLiteral("Observaciones Empresa"), columna_empresa<kObservaciones> },
        { QStringLiteral("Nombre Caja"), columna_maestro<kCajas, kCaja, kNombre> },
        { QStringLiteral("Razon Social Cliente"), columna_cliente<kRazonSocial> },
        { QStringLiteral("Domicilio Cliente"), columna_cliente<kDomicilio> },
        { QStringLiteral("Codigo Postal Cliente"), codigo_postal_cliente },
        { QStringLiteral("Poblacion Cliente"), columna_cliente<kPoblacion> },
        { QStringLiteral("Provincia Cliente"), columna_cliente<kProvincia> },
        { QStringLiteral("Pais Cliente"), columna_cliente<kPais> },
        { QStringLiteral("Telefono 1 Cliente"), columna_cliente<kTelefono1> },
        { QStringLiteral("Telefono 2 Cliente"), columna_cliente<kTelefono2> },
        { QStringLiteral("Fax Cliente"), columna_cliente<kFax> },
        { QStringLiteral("E-Mail Cliente"), columna_cliente<kEmail> },
        { QStringLiteral("Web Cliente"), columna_cliente<kWeb> },
        { QStringLiteral("NIF Cliente"), columna_cliente<kNif> },
        { QStringLiteral("Zona Cliente"), zona_cliente },
        // The customers' column is "Persona Contacto".
        { QStringLiteral("Persona Contacto Cliente"), columna_cliente<kPersonaContacto> },
        { QStringLiteral("Telefono Contacto Cliente"), columna_cliente<kTelefonoContacto> },
        { QStringLiteral("Banco Cliente"), columna_cliente<kBanco> },
        { QStringLiteral("Domicilio Banco Cliente"), columna_cliente<kDomicilioBanco> },
        { QStringLiteral("Poblacion Banco Cliente"), columna_cliente<kPoblacionBanco> },
        { QStringLiteral("Provincia Banco Cliente"), columna_cliente<kProvinciaBanco> },
        { QStringLiteral("Entidad Banco Cliente"), columna_cliente<kEntidad> },
        { QStringLiteral("Sucursal Banco Cliente"), columna_cliente<kSucursal> },
        { QStringLiteral("DC Banco Cliente"), columna_cliente<kDC> },
        { QStringLiteral("Cuenta Banco Cliente"), columna_cliente<kCuenta> },
        { QStringLiteral("IBAN Banco Cliente"), columna_cliente<kIban> },
        { QStringLiteral("CC Para Imprimir Cliente"), cuenta_para_imprimir },
    };
    // Copies the entries to the end of t, behind those already there. Nothing checks for repeats,
    // so a second call would list each field twice.
    t.insert(t.end(), campos.begin(), campos.end());
}

} // namespace vq::impresion::detalle
