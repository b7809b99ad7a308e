#pragma once
// One stored version of a sales document as its viewer shows it: the header
// row and the lines of [Historico_Cabecera] / [Historico_Lineas], and the
// totals the viewer works out again from what its grid shows.

#include "documents/totales.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <optional>

namespace vq::auditoria {

struct VersionHistorico {
    QVariantMap cabecera; // column name -> stored value (Null: invalid)
    QList<QVariantMap> lineas; // in Linea order
};

// The version with that ID; nothing when no header row has it.
std::optional<VersionHistorico> lee_version_historico(int32_t id);

// "Factura", "Albaran", "Presupuesto"; any other kind as stored.
QString titulo_documento_historico(const QString& tipo);
// The number written with seven digits, of which the last five show.
QString numero_documento_visor(const QVariant& numero);

// The lines grid: eleven columns; the texts of one stored line (the net
// amount, column 8, is left to the totals).
inline constexpr int kColumnasLineasVisor = 11;
QStringList textos_linea_visor(const QVariantMap& linea, const QVariant& moneda);

// One row of the tax breakdown: base, IVA rate and amount, RE rate and amount.
struct FilaDesgloseVisor {
    QString base, tipo_iva, cuota_iva, tipo_re, cuota_re;
    bool operator==(const FilaDesgloseVisor&) const = default;
};

struct TotalesVisor {
    QStringList netos; // column 8 of each grid row
    QString bruto, descuentos, pronto_pago, neto; // "Suma Bruto:" to "Suma Neto:"
    QList<FilaDesgloseVisor> desglose; // breakdown rows from row 1
    QString suma_bases, suma_iva, suma_re, total;
};

// How the document a version is of reckons its amounts: the "Regla Totales"
// of its header; for a document no longer on file, the rule whose total is
// the one the version was stored with (the ordinary rule when none is).
documentos::ReglaTotales regla_version_historico(const VersionHistorico& version);

// The totals of a stored version, reckoned from its stored header and lines
// by the documents' totals with that rule, so they are the figures the
// document was printed and charged with: the line amounts (by grid row: a
// line's stored number less one, gaps at zero), the sums, one breakdown row
// per tax rate with its surcharge beside it, and the total. The texts carry
// the decimals of the document's own currency (1 or 2; the main one for any
// other), the total those of a total when that is the main currency.
TotalesVisor calcula_totales_historico(const VersionHistorico& version, documentos::ReglaTotales regla);

} // namespace vq::auditoria
