#pragma once
// The FACe data of a sales invoice (expedient, operation reference, the
// public-body mark and its four administrative centres), the table of public
// administrative centres ORGANISMOS, and the certificate aliases the signing
// tool lists. Window-less: the FACe window (frmface.h) calls it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vq::integraciones {

// The seven FACe columns of [Cabecera Facturas de Venta], in order.
inline const std::array<QString, 7> kColumnasFace { QStringLiteral("ExpedienteFace"), QStringLiteral("OperacionFace"),
    QStringLiteral("EntidadPublica"), QStringLiteral("OficinaContable"), QStringLiteral("OrganoGestor"),
    QStringLiteral("UnidadTramitadora"), QStringLiteral("Organoproponente") };

// The invoice header as the FACe window shows it (Null as "").
struct DatosFace {
    QString razon_social;
    std::array<QString, 7> columnas; // in the order of kColumnasFace
    bool entidad_publica() const { return columnas[2] == u"1"; }
};
// nullopt when no invoice has that number.
std::optional<DatosFace> lee_datos_face(int32_t factura);

// Writes one FACe column of the invoice header, the value bound; several in
// one transaction. A window of this program that shows the invoice takes the
// write as its own. VqError for a column that is not one of the seven.
void actualiza_campo_factura(int32_t factura, const QString& columna, const QString& texto);
void actualiza_campos_factura(int32_t factura, const std::vector<std::pair<QString, QString>>& campos);

// One administrative centre, as the centres tab shows it.
struct Organismo {
    QString CentreCode;
    QString Name;
    QString Address;
    QString PostCode;
    QString Town;
    QString Province;
    QString CountryCode;
};
// The first centre with that code (Null columns as ""); nullopt when none.
std::optional<Organismo> lee_organismo(const QString& codigo);
// Updates every row with the centre's code, or inserts one when there is
// none; one transaction.
void guarda_organismo(const Organismo& o);
// The code of an entry of the centre list ("L1 - Oficina" gives "L1"): the
// text before its first hyphen, less the blank in front of it; "" when the
// entry has no hyphen or begins with one.
QString codigo_entrada_organismo(const QString& entrada);

// The aliases in the signing tool's listing: every non-empty piece between
// line breaks (CR, LF or both), as it stands.
QStringList alias_de_listado(const QByteArray& salida);

// The entry of the tax type list a saved code selects (0 to 4 for "01" to
// "05"), or 5 ("Personalizado") for 6 and above and for a code that is no
// whole number from 1 up.
int entrada_impuesto(const QString& codigo);

} // namespace vq::integraciones
