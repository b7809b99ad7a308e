#pragma once
// What the two audit lists show: the operation log of a date range and the
// stored versions of sales documents, each row as the texts of the grid.

#include "platform/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace vq::auditoria {

// ---- The operation log ----

// The grid's titles and widths (twips).
inline const QString kFormatoRejillaLog
    = QStringLiteral("Fecha y Hora|Operacion|Camarero|Ticket|Referencia|Descripcion|Cnt|pvp|Modificado|Total");
inline constexpr int kAnchosRejillaLog[10] = { 1500, 2880, 1600, 800, 1000, 2500, 600, 600, 600, 680 };

struct FiltroLog {
    QDate desde;
    QDate hasta; // both days included
    int operacion = 0; // the entry of the operation box: 0 all, -1 none chosen (lists nothing)
    int camarero = -1; // the entry of the waiter box: 0 or less, every waiter
    QString texto_camarero; // its text, "12 - Nombre"
};

struct ResultadoLog {
    QList<QStringList> filas; // ten texts each; with rows, the "-----" and the total rows close the list
    std::optional<Currency> total; // none when nothing was listed
};

// The entries of the waiter box: "X - Todos" and "code - name" per waiter,
// in the order the file gives them; empty without waiters.
QStringList entradas_camareros_log();
// The rows of [Logusuarios] the filter selects, ordered by ticket, date and
// time, the waiter named (" ¡¡ NO EXISTE !! " when the code has no waiter),
// the amounts in the main currency, and the sum of their Total.
ResultadoLog consulta_historico_log(const FiltroLog& filtro);

// ---- The document history ----

inline const QString kFormatoRejillaHistorico
    = QStringLiteral("id|>Fecha |<Tipo Documento|<Usuario|<accion |<Documento|<Cliente|>Total");
inline constexpr int kAnchosRejillaHistorico[8] = { 900, 2000, 2400, 1500, 1500, 1500, 3200, 1100 };

struct FiltroHistorico {
    QDate desde;
    QDate hasta; // the whole day included
    QString tipo; // empty: every kind
    std::optional<int32_t> numero;
};

// The kinds found among the stored versions, in the order the file gives them.
QStringList tipos_en_historico();
// The number typed into the number box: nothing for an empty text, the
// number for a whole number, VqError for anything else.
std::optional<int32_t> numero_documento_historico(const QString& texto);
// The versions the filter selects, newest first: ID, date and time, kind,
// user, action, document number, "code - customer" and the stored total.
QList<QStringList> consulta_historico_documentos(const FiltroHistorico& filtro);

} // namespace vq::auditoria
