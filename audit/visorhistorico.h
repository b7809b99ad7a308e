#pragma once
// One stored version of a sales document as its viewer shows it: the header
// row and the lines of [Historico_Cabecera] / [Historico_Lineas], and the
// totals the viewer works out again from what its grid shows.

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

// The totals from the texts the grid and the boxes show: `filas` are the
// grid's rows from row 1 (eleven texts each; quantity in column 5, price 6,
// discount 7, IVA rate 9, RE rate 10), `pronto_pago` the prompt-payment
// percentage, `gastos` and `portes` the expenses and carriage. Ten IVA and
// ten RE groups at most, rate 0 is no group; an RE group lands on the IVA row
// showing the same base. Amounts are exact, rounded where they are shown
// (halves away from zero); the sums add the amounts as shown.
TotalesVisor calcula_totales_historico(
    const QList<QStringList>& filas, const QString& pronto_pago, const QString& gastos, const QString& portes);

} // namespace vq::auditoria
