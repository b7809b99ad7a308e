#pragma once
// The closing report InformeCierreCaja: one XHTML page, the body of the
// closing e-mail, built from what the closing window shows (the figures and
// captions of the closing view, the counted cash, the date and the waiter),
// the company, the operations logged since the shift began, and the till's
// open incomes and expenses. Every value taken from the file or the window is
// HTML-escaped. It reads only; storing builds it before it writes.

#include "platform/currency.h"

#include <QString>
#include <QTime>
#include <cstdint>

namespace vq::caja {

struct DatosInformeCierre {
    int32_t caja = 0; // CajaActual
    QString campo_efectivo; // etiCampo(2): "3 F Simp Efectivo:"
    QString campo_tarjeta; // etiCampo(3)
    QString efectivo; // etiNombre(2)
    QString tarjeta; // etiNombre(3)
    QString saldo_inicial; // etiNombre(10)
    QString total; // etiNombre(11): the cash expected in the drawer
    QString importe_caja; // txtImporteCaja
    QString fecha; // txtFecha
    QString camarero; // txtCamarero
};

// A number as the window shows it ("1.234,50"): an empty or non-numeric text
// throws VqError.
Currency lee_importe_mostrado(const QString& texto);

// The whole page. Throws VqError when the shift of "Tickets"/"UltimoTurno"
// is missing, a figure is no number, or the file cannot be read.
QString genera_informe_cierre_html(const DatosInformeCierre& datos, const QTime& hora = QTime::currentTime());

} // namespace vq::caja
