#pragma once
// The receipts of the document in an editor (for a note, its collections):
// the schedule proposed from the payment method, the customer and the total,
// the two sums under the list ("Suma Recibos:", "Pendiente Cobro:"), opening
// the selected receipt in the receipts file and printing it with the first
// print format of the receipts table. Window-less: the editor keeps the list
// and the window shows it. A proposal is only shown here; the receipts of a
// document are written when the document is saved.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vq::editores {

// One receipt proposed for the document: an item of the receipts list.
struct ReciboPropuesto {
    int32_t numero = 0;
    QDate vencimiento;
    Currency importe; // in the main currency, with its decimals
    QString estado; // the company's default state; empty without a customer
    // The customer's bank data.
    QString banco;
    QString domicilio_banco;
    QString entidad;
    QString sucursal;
    QString dc;
    QString cuenta;
    QString iban;
};

// What the schedule of a document is made of.
struct DatosVencimientos {
    QString tabla_recibos; // "Recibos de Clientes", "Cobros de Notas de Venta"
    std::optional<int32_t> forma_pago; // the payment method; empty when the field is
    QDate fecha; // the document date; an empty one counts as the zero date
    int32_t cliente = 0;
    Currency total; // the document total, in its currency
    int moneda = 0; // the document's currency (1 or 2); 0: the main one
    // The party table the customer's payment days and bank data come from.
    QString tabla_cliente = QStringLiteral("Clientes");
};

// calcula_vencimientos: one receipt per instalment of the payment method,
// numbered from the receipts table's next code on; the due dates on the
// customer's payment days; the amounts with the decimals of the document's
// currency (the main one unless given), the
// last one taking what is left to the total. A customer that does not exist
// moves no date and leaves state and bank data empty. No payment method, one
// that does not exist or one of 0 instalments: no receipts. A database
// failure goes to the caller as VqError.
std::vector<ReciboPropuesto> calcula_vencimientos(const DatosVencimientos& datos);

// calcula_total_recibos: the sum of the receipts as they are shown (each
// amount with the decimals of the document's currency, the main one unless
// given) and what the total still lacks.
struct SumasRecibos {
    Currency suma; // "Suma Recibos:"
    Currency pendiente; // "Pendiente Cobro:"
};
SumasRecibos calcula_total_recibos(const std::vector<Currency>& importes, Currency total, int moneda = 0);
SumasRecibos calcula_total_recibos(const std::vector<ReciboPropuesto>& recibos, Currency total);

// lvRecibos_DblClick: opens the receipt (or collection) with that number in
// the receipts file, on the receipts table, and waits until it closes. No
// number (an empty list): nothing. While the receipts file is not part of the
// program it says so, titled with the window caption.
void abre_recibo(const QString& tabla_recibos, const QString& numero, const QString& titulo);

// The first print format of a table ([Formatos Impresion Documentos] whose
// Fichero is the table, lowest Codigo first).
struct FormatoImpresion {
    int32_t codigo = 0;
    QString texto; // "<Codigo> - <Descripcion>", as the print dialog shows it
};
std::optional<FormatoImpresion> primer_formato_impresion(const QString& tabla);

// imprime_vencimiento_seleccionado.
struct ImpresionRecibo {
    QString tabla_recibos;
    QString nombre_singular; // "Factura de Venta"
    bool creando_documento = false;
    QString numero; // the selected receipt
    QString titulo; // the window caption
    // The unsaved-change question of the editor: true when the user
    // cancelled, or a save he asked for was refused.
    std::function<bool()> pregunta_guardar;
};
enum class ResultadoImpresionRecibo {
    SinFormato, // the receipts table has no print format: nothing happens
    DocumentoNuevo, // the document is not saved yet: said so, nothing printed
    Cancelado, // the unsaved-change question stopped it
    NoDisponible, // the print dialog is not part of the program: said so
    Impreso, // the print dialog was shown on the receipt
};
// Prints the selected receipt with the first print format of the receipts
// table through the document print dialog, shown modally.
ResultadoImpresionRecibo imprime_vencimiento_seleccionado(const ImpresionRecibo& peticion);

} // namespace vq::editores
