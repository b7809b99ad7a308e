#pragma once
// The figures of a customer or a supplier over the documents of the company:
// the statistics (counts and amounts of invoices, paid receipts or payments,
// tickets, notes with ModoB, the balance and the first and last invoice), the
// same month by month from the party's first document to the current month,
// and the list of the party's documents with the balance of all kinds. Each
// over the open company file or over every company file of the program
// folder, matching the same code in each.
//
// Document totals come from the document-totals engine (one read of the
// headers and one of the lines per kind and file); movements are read with
// one query per table and file. Amounts are exact Currency in the main
// currency; a ticket's Entrega is converted into it too. Values travel as
// bound parameters. Only reads; shows nothing. Failures reach the caller as
// VqError.

#include "masterfiles/cifrasmaestras.h"

namespace vq::maestros {

bool es_ficha_tercero(FichaCifras ficha);

// 12 rows for customers (16 with ModoB), 9 for suppliers (13).
QVector<FilaCifra> conceptos_estadisticas_terceros(FichaCifras ficha, bool modo_b);
QVector<FilaCifra> calcula_estadisticas_terceros(const PeticionCifras& p);

AcumuladosCifras columnas_acumulados_terceros(FichaCifras ficha, bool modo_b);
AcumuladosCifras calcula_acumulados_terceros(const PeticionCifras& p, const QDate& hoy);

// How a kind counts in the balance of every kind: +1 added, -1 subtracted,
// 0 listed only (orders, quotes, delivery notes).
int signo_saldo_tercero(const QString& tipo);
DocumentosCifras carga_documentos_terceros(const PeticionCifras& p, const QStringList& tipos, bool todos);

} // namespace vq::maestros
