/*
 * Connects printing to the rest of the program: three windows are registered by name with a
 * function that makes each one when asked, and the PDF writer and the receipt engine are installed
 * as callbacks.
 */
#include "printing/registro.h"

#include "forms/formularios.h"
#include "printing/documentopdf.h"
#include "printing/documentospapel.h"
#include "printing/frmformatosimpresion.h"
#include "printing/frmimpresoras.h"
#include "printing/frmimprimirdocumentos.h"
#include "printing/pruebaimpresoras.h"
#include "printing/ticketformato.h"

namespace vq::impresion {

void registra_modulo()
{
    registra_formulario(QStringLiteral("FrmImpresoras"), [] { return new FrmImpresoras; });
    registra_formulario(QStringLiteral("frmFormatosImpresion"), [] { return new frmFormatosImpresion; });
    registra_formulario(QStringLiteral("frmImprimirDocumentos"), [] { return new frmImprimirDocumentos; });
    instala_generacion_pdf([](int32_t formato, int32_t actual, const QList<int32_t>& marcados) {
        escribe_documentos_pdf(formato, actual, marcados);
    });
    // The fields are passed by position, and five of them in a row are bool, so a swapped pair
    // would still compile.
    instala_motor_ticket_formato([](const LlamadaTicketFormato& l) {
        return imprime_ticket_formato(l.formato, l.numero, l.cabecera, l.segunda_impresora, l.opcion1, l.opcion2,
            l.opcion3, l.impresora, l.marca_impresos, l.imprime_todo);
    });
}

} // namespace vq::impresion
