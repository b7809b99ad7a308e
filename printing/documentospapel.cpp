/*
 * Routes a document to paper or to a PDF through engines kept in the application context, and
 * derives the file names and colours that go with them. With no paper engine set, printing goes to
 * the document engine; with no PDF renderer set, a request does nothing.
 */
#include "printing/documentospapel.h"

#include "documents/textosimporte.h"
#include "platform/context.h"
#include "printing/ticketformato.h"

namespace vq::impresion {

namespace {
    // An empty function means that nothing is installed, so installing an empty one brings the
    // default behaviour back.
    struct MotoresPapel {
        ImpresionDocumentoFormato impresion;
        GeneracionPdf pdf;
    };
    MotoresPapel& motores_papel() { return context().part<MotoresPapel>(); }
} // namespace

void instala_impresion_documento_formato(ImpresionDocumentoFormato impresion)
{
    motores_papel().impresion = std::move(impresion);
}

// An installed engine gets the raw numbers; only the fallback reduces them to true or false, so a
// flag of 2 arrives as 2 in the first case and as true in the second.
bool imprime_documento_formato(
    int32_t formato, int32_t numero, int salta_cabecera, int segunda_impresora, int sin_corte, int cabecera)
{
    const auto& f = motores_papel().impresion;
    if (f)
        return f(formato, numero, salta_cabecera, segunda_impresora, sin_corte, cabecera);
    // Any non-zero flag counts as set.
    return imprime_documento_papel(
        formato, numero, salta_cabecera != 0, segunda_impresora != 0, sin_corte != 0, cabecera != 0);
}

void instala_generacion_pdf(GeneracionPdf generacion) { motores_papel().pdf = std::move(generacion); }

void genera_documento_pdf(int32_t formato, int32_t actual, const QList<int32_t>& marcados)
{
    const auto& f = motores_papel().pdf;
    if (f)
        f(formato, actual, marcados);
}

QString raiz_fichero_documento(const QString& tipo)
{
    const int blanco = int(tipo.indexOf(u' '));
    QString t = (blanco < 0 ? tipo : tipo.left(blanco)).toLower();
    t.chop(t == u"albaranes" ? 2 : 1);
    return t;
}

QString dime_fichero_pdf(const QString& tipo, const QString& numero)
{
    return raiz_fichero_documento(tipo) + numero + QStringLiteral(".pdf");
}

// The value is padded with zeros to six digits, so 0x80 gives "000080".
QString dime_color_hex(const QString& nombre)
{
    // The colour value's bytes in their stored order: blue, green, red.
    return QStringLiteral("%1").arg(uint32_t(documentos::dime_color_qb(nombre)), 6, 16, QLatin1Char('0')).toUpper();
}

QString dime_texto_campo_pdf(const QString& texto, const QString& /*campo*/) { return texto; }

} // namespace vq::impresion
