#pragma once
// What a charge hands the payment window "frmTerminarTicketso" and what the
// window gives back. Amounts are the window's own texts.

#include <QString>
#include <array>
#include <cstdint>

namespace vq::pos {

struct EntradaCobro {
    QString NumeroTicket;
    QString TotalTicket;
    int32_t ClienteTicket = 0;
    bool EntregaCuenta = false;
    // The payment row the window starts on (a part of a split set to
    // "Tarjeta"); empty or not listed: the cash row.
    QString FormaPagoInicial;
    int MonedaTicket = 0; // the ticket's Moneda; 0 for the main currency
};

// Valid only once an accept has completed (Eleccion); the rest means nothing
// otherwise.
struct ResultadoCobro {
    bool Eleccion = false;
    QString Resultado1; // the customer code
    QString FormaPago;
    QString ImporteEntrega;
    QString Cambio;
    // The first three payment rows that carry an amount, in list order.
    std::array<QString, 3> NombreFP;
    std::array<QString, 3> ImporteFP;
    bool ImprimirTicket1 = false;
    QString ImprimirModelo1;
    QString ImprimirFormato1;
    bool ImprimirTicket2 = false;
    QString ImprimirModelo2;
    QString ImprimirFormato2;
    // The person chose another model than the list opened with: only then
    // is that printer's choice kept in the settings.
    bool CambiaModelo1 = false;
    bool CambiaModelo2 = false;
};

// A model of the payment window's printer lists that names a system printer
// ("[Windows]. " and the printer's name).
inline bool es_modelo_de_sistema(const QString& modelo)
{
    return modelo.size() > 11 && modelo.startsWith(QLatin1String("[Windows]"));
}

// The connection a model chosen in the payment window gives its printer: the
// system printer it names, or none (a receipt printer model: the printer's
// port).
inline QString conexion_de_modelo(const QString& modelo)
{
    return es_modelo_de_sistema(modelo) ? modelo : QString();
}

} // namespace vq::pos
