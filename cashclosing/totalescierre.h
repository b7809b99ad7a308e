#pragma once
// The cash closing's own totals of one document: every price, quantity and
// discount is first rounded to the decimals of its kind, the tax breakdown
// keeps five slots whose free ones have the rate 0, lines at the rate 0 enter
// no slot, a sixth rate is left out. A ticket is reckoned as the till
// reckons it (documents/totalesticket.h), so its total and bases are what it
// charged. The closing view asks it for the taxable bases of the tickets
// paid with one method.
//
// Pure: works on a document already read (documents/totales.h) and returns
// every result in a value; no database, no global slots.

#include "documents/cobroticket.h"
#include "documents/totales.h"
#include "platform/currency.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vq::caja {

// The decimals of the kinds the closing totals round to.
struct ReglasTotalesCierre {
    documentos::ReglasRedondeo monedas; // kinds 1, 2, 4 and the main currency
    int decimales_cantidades = 2; // kind 3

    // A quantity to the decimals of kind 3.
    double redondea_cantidad(double cantidad) const;
};
// The rules of the open company (estado()).
ReglasTotalesCierre reglas_totales_cierre();

struct SlotCierre {
    double tipo = 0; // 0: a free slot
    Currency base;
    Currency cuota;
};

struct DesgloseCierre {
    std::array<SlotCierre, documentos::kSlotsDesglose> iva {};
    std::array<SlotCierre, documentos::kSlotsDesglose> re {};
};

struct TotalesCierre {
    bool encontrado = false;
    Currency imp_bruto;
    Currency imp_dtoslin;
    double por_dtopp = 0;
    Currency imp_dtopp;
    Currency imp_neto;
    Currency imp_baseim;
    Currency imp_gastos;
    Currency imp_portes;
    Currency imp_total;
    Currency imp_comision;
    Currency imp_iva;
    Currency imp_re;
    int moneda_documento = 0;
    DesgloseCierre desglose;
};

struct OpcionesTotalesCierre {
    // Slots left by earlier computations, which this document's bases join
    // (nullptr: the slots start empty).
    const DesgloseCierre* previo = nullptr;
    // The document's first line counts in no total ("Total Destacado").
    bool ticket_destacado = false;
    // A line that stands for a whole delivery note adds that note's gross
    // and line discounts; without a resolver such a line adds nothing.
    documentos::ResolutorAlbaranes resolutor;
};

// What a stored ticket charged, in the main currency with its decimals:
// its total (as documents/totales reckons it) and the tip charged with it,
// both in the ticket's currency and converted once. sin_propina receives
// the total alone, converted the same way; the tip is the difference.
Currency cobrado_ticket_principal(const documentos::TotalesDocumento& totales, Currency propina,
    const documentos::ReglasRedondeo& monedas, Currency* sin_propina = nullptr);

// An amount handed for a ticket of currency moneda, in the main currency as
// the closing adds it up: one of the main currency only rounded to its
// decimals, one of the other currency converted once.
Currency entrega_cierre_principal(double entrega, int moneda, const documentos::ReglasRedondeo& monedas);

// How a ticket's payment enters the closing (documents/cobroticket.h): the
// same rows the till's invoice at the limit collects as its receipts.
using documentos::ClaseCobroCierre;
using documentos::cobro_ticket_cierre;
using documentos::CobroTicketCierre;
using documentos::FilaCobroCierre;
using documentos::FilasCobroCierre;
using documentos::PagoTicketCierre;

TotalesCierre calcula_documento_cierre_caja(
    const documentos::DocumentoEntrada& documento, const ReglasTotalesCierre& reglas, const OpcionesTotalesCierre& opciones = {});

// The rates of the five tax types and their surcharges that the figure names
// are made of ("Base 21%", "RE 5,2%").
struct TiposImpuesto {
    std::array<double, 5> iva {};
    std::array<double, 5> re {};
};
TiposImpuesto tipos_impuesto_empresa();
// A rate as a figure name writes it: 21 gives "21", 5.5 gives "5,5".
QString texto_tipo_impuesto(double tipo);

// One named figure ("Suma Bruto", "Base 10%", "Total", "Total Destacado"...)
// in the main currency, rounded to the decimals it is shown with (kind 5 for
// "Total", the main currency's otherwise). Valid only while the main currency
// is 1 or 2.
struct FiguraCierre {
    bool valida = false;
    Currency valor;
    QString texto; // formatea_valor of the value; "" when not valida
};
FiguraCierre dime_total_documento_cierre_caja(const TotalesCierre& totales, const QString& dato, const TiposImpuesto& tipos);

} // namespace vq::caja
