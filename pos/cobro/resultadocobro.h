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
};

} // namespace vq::pos
