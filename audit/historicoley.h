#pragma once
// The document history: every version of a sales document, as it stood when
// it was created, changed or deleted, copied into [Historico_Cabecera] (the
// header, who, what, when and the total) and [Historico_Lineas] (its lines).
// Both tables only grow: nothing changes or deletes their rows, and the
// company file itself refuses it.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vq::auditoria {

// The kinds whose versions are kept: the documents of the sales invoice
// editor and of the sales document editor.
const QStringList& tipos_historico_documentos();

// The action texts the editors pass.
inline const QString kAccionCreada = QStringLiteral("Creada");
inline const QString kAccionModificacion = QStringLiteral("Modificacion");
inline const QString kAccionEliminada = QStringLiteral("Eliminada");

// Copies the stored document of that kind and number, header and every line,
// into one new version with that action, on the open company's connection.
// The editors call it inside their save transaction after the document is
// written, and before any row goes when it is deleted: the version commits
// and rolls back with their change. With no transaction open it is committed
// on its own. A kind that keeps no history, a document that is not there, a
// text longer than its history column or any failure of the copy is a
// VqError to the caller and nothing is written. Returns the version's ID.
int32_t guarda_historico_documento(int32_t numero, const QString& tipo, const QString& accion);

} // namespace vq::auditoria
