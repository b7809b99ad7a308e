#pragma once
// Copies the rows of one table from another file of the company-file layout:
// rows matched by the key of the first index are overwritten field by field,
// the others added; nothing is deleted. Print formats bring their items.

#include <QString>

namespace vq {

// Bare file names are taken from the working folder. Errors show the error
// box once; every write of the call is then rolled back, so the destination
// stays as it was.
void importa_tablas_empresa(const QString& origen, const QString& destino, const QString& tabla);

} // namespace vq
