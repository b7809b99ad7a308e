#pragma once
// The Facturae 3.2.2 file of one stored sales invoice, for public bodies
// that take their invoices through FACe: the file header, the seller (the
// company), the buyer with its administrative centres, the invoice body with
// its taxes, totals and lines; saved in the folder "Face" of the program
// folder and handed to the signing tool AutoFirma when an alias is set.
// Window-less: the FACe window (frmface.h) calls it.
//
// Every total and tax slot comes from dime_total_documento and the
// breakdown it leaves in estado().

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace vq::integraciones {

// The values a pass works out once from the invoice number.
struct ContextoFacturae {
    QString texto_numero; // "2400015"
    QString serie; // first two digits of a seven-character number, else "0"
    QString numero_serie; // the last five as a number ("15"), else the number text
    QString ruta; // <program folder>/Face/<number>.xml
    QString ruta_firmada; // <program folder>/Face/<number>.xml_signed.xsig
};
ContextoFacturae contexto_facturae(int32_t numero);

// A number as plain text with a decimal point and exactly 2 or 4 decimals,
// halves away from zero, whatever the locale. A text is first read as the
// program's regional number text ("1.234,5").
QString formatea_dos_decimales(double valor);
QString formatea_dos_decimales(const QString& valor);
QString formatea_cuatro_decimales(double valor);
QString formatea_cuatro_decimales(const QString& valor);
// A rate with no fixed decimals: 21 gives "21", 10.5 gives "10.5".
QString texto_tipo_impuesto(double tipo);
// The postal-code mask "00000": a number with at least five digits; a text
// that is no number stays as it is; Null gives "".
QString mascara_codigo_postal(const QVariant& codigo);
// The name of a natural person cut at every blank: name, first and second
// surname (words after the third join the second surname).
QStringList parte_nombre_persona(const QString& razon_social);

// One column (CentreCode, Name, Address, PostCode, Town, Province,
// CountryCode, any case) of the administrative centre with that code, in
// upper case; "" when there is no such centre or the value is Null.
QString dime_campo_organismo(const QString& codigo, const QString& columna);

// The whole document of the invoice as UTF-8 bytes, every text cut to the
// length the format takes for it. VqError when the invoice is not stored or
// the company file cannot be read, and when the invoice lacks what the format
// needs (the company's or the customer's NIF or postal code, its date, a line,
// a natural person's first surname, a centre of Organismos Públicos): then
// its text names each missing thing, one per line.
QByteArray documento_facturae(int32_t numero);

struct ResultadoFacturae {
    bool guardado = false; // the file is in Face/
    QString ruta; // the file written
    QString error; // what failed when nothing was saved
    bool firma_pedida = false; // an alias is set
    bool firma_iniciada = false; // the signing tool was started
};

// Builds the file, saves it whole (an old file stays until the new one is
// complete), checks the file written against the official schema
// (esquemafacturae.h) and starts the signing tool when the setting
// "NombreFirma" of section "face" is set. A pass that fails saves nothing and
// starts nothing; when the invoice's data are what is refused (the writer's
// own checks, an overflow, the schema), the earlier file of the invoice and
// its signed copy are removed too, and the schema's objection is told in
// words the person can act on.
ResultadoFacturae genera_factura_facturae(int32_t numero);

// The program the signing goes through and its arguments for one file.
inline const QString kProgramaAutoFirma = QStringLiteral("AutoFirmaCommandLine");
QStringList argumentos_firma(const ContextoFacturae& c, const QString& alias);

// Settings section and keys of the FACe data.
inline const QString kSeccionFace = QStringLiteral("face");
inline const QString kClaveImpuesto = QStringLiteral("Impuesto");
inline const QString kClavePersona = QStringLiteral("Persona");
inline const QString kClaveNombreFirma = QStringLiteral("NombreFirma");

} // namespace vq::integraciones
