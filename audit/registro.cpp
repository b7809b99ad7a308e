/*
 * Makes the audit module known to the rest of the program by installing the document history
 * writer and registering three windows by name.
 */
#include "audit/registro.h"

#include "audit/frmhistoricoley.h"
#include "audit/frmhistoricoleyvisor.h"
#include "audit/frmhistoricolog.h"
#include "audit/historicoley.h"
#include "documents/historicodocumentos.h"
#include "forms/formularios.h"

namespace vq::auditoria {

void instala_historico_documentos()
{
    // The namespace must be written out, as the plain name would find this function itself. The
    // lambda drops the version's ID but lets errors through.
    documentos::instala_historico_documentos([](int32_t numero, const QString& tipo, const QString& accion) {
        guarda_historico_documento(numero, tipo, accion);
    });
}

void registra_modulo()
{
    instala_historico_documentos();
    registra_formulario(QStringLiteral("frmHistoricoLog"), [] { return new frmHistoricoLog; });
    registra_formulario(QStringLiteral("FrmHistoricoLey"), [] { return new FrmHistoricoLey; });
    registra_formulario(QStringLiteral("frmHistoricoLeyVisor"), [] { return new frmHistoricoLeyVisor; });
}

} // namespace vq::auditoria
