/*
 * Creates the print dialog by its form name, fills in its inputs and format label before it is
 * shown, then runs it modally or leaves it open on its own.
 */
#include "editors/dialogoimpresion.h"

#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/windowservices.h"

#include <QLabel>
#include <QWidget>
#include <memory>

namespace vq::editores {

bool abre_impresion_documentos(const QString& tabla, int32_t codigo_formato, const QString& texto_formato,
    const QString& codigo_registro, bool modal, const QString& titulo)
{
    const QString nombre = QStringLiteral("frmImprimirDocumentos");
    if (!hay_formulario(nombre)) {
        msgBox(QStringLiteral("La impresión de documentos no está disponible."), MsgIcon::Information, MsgButtons::Ok,
            titulo);
        return false;
    }
    std::unique_ptr<QWidget> dialogo(crea_formulario(nombre));
    pon_entrada(dialogo.get(), EntradaVentana::tabla, tabla);
    pon_entrada(dialogo.get(), EntradaVentana::CodigoFormato, codigo_formato);
    pon_entrada(dialogo.get(), EntradaVentana::CodigoRegistro, codigo_registro);
    if (auto* etiqueta = dialogo->findChild<QLabel*>(QStringLiteral("etiFormato2")))
        etiqueta->setText(texto_formato);
    if (modal) {
        // The result of the dialog is not read: true means it was shown, not that anything was
        // printed.
        muestra_modal(dialogo.get());
        return true;
    }
    // After release() no pointer here owns the dialog, so closing it must delete it; otherwise
    // each non-modal call would leave a hidden window behind.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo.release()->show();
    return true;
}

} // namespace vq::editores
