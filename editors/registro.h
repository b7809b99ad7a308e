#pragma once
// Registers the windows of the document editors and installs the document
// conversion they call.

namespace vq::editores {

// The conversion behind the editors' convert and rectifying-invoice
// commands, opening its result in the editor of the new kind.
void instala_conversion_documentos();
void registra_modulo();

} // namespace vq::editores
