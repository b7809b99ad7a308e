#pragma once
// The sales and purchase selection without its window: for the articles of a
// range (of references, or of a numeric field such as the family) the lines
// of tickets, delivery notes and invoices that pass the criteria, one row per
// line, a subtotal row per article, the combined-article block, and the
// totals. One streamed query per document kind; names are looked up once per
// run. Amounts are exact: each line at its document currency's decimals,
// halves away from zero, summed as Currency. Only reads the company file.
//
// Two variants share it: the plain selection (frmSeleccionVentas) and the
// profit one (frmSeleccionVentasMod), which adds the line cost, the unit
// price without tax and the unit margin of ticket lines, lists a combined
// ticket line under every article that is one of its "+" parts, and has no
// combined block.

#include "platform/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <functional>
#include <stdexcept>

namespace vq::db {
class Database;
}

namespace vq::informes {

struct CriterioSeleccion {
    bool activo = false;
    QString desde;
    QString hasta;
};

// Criteria rows: 0 customer or supplier, 1 article (or the modelo field),
// 2 date, 3 time of day, 4 till, 5 waiter.
struct PeticionSeleccion {
    QString tipo = QStringLiteral("Ventas"); // "Ventas"; anything else: purchases
    QString modelo; // empty: by reference; else a numeric field of Articulos ("Familia")
    bool beneficio = false; // the profit variant
    std::array<CriterioSeleccion, 6> criterios {};
    QString hora_desde = QStringLiteral("00:00:00"); // on the first day of the date range
    QString hora_hasta = QStringLiteral("23:59:59"); // on the last day
    bool tickets = true;
    bool albaranes = false;
    bool facturas = false;
    bool solo_subtotales = false;

    bool ventas() const { return tipo == QLatin1String("Ventas"); }
    bool por_familia() const { return modelo == QLatin1String("Familia"); }
};

enum class ClaseFila { Ticket, Albaran, Factura, Combinado, Subtotal, SubtotalCombinados };

struct FilaSeleccion {
    ClaseFila clase = ClaseFila::Ticket;
    QString documento; // column 0: "Tickets de Venta", "Albaranes de Compra", "Subtotal Artículo:"...
    int32_t numero = 0; // 0 on subtotal rows
    QDate fecha;
    QTime hora; // ticket and combined rows of the plain variant
    bool con_hora = false;
    QString tercero; // column 3
    QString articulo; // column 4
    double cantidad = 0;
    Currency precio; // unit price shown (without tax on tickets)
    Currency importe;
    int moneda = 0; // the currency kind the amounts are shown in
    // Profit variant, ticket rows only.
    bool con_beneficio = false;
    Currency coste;
    Currency venta1;
    Currency beneficio;

    bool subtotal() const { return clase == ClaseFila::Subtotal || clase == ClaseFila::SubtotalCombinados; }
};

struct ResultadoSeleccion {
    QList<FilaSeleccion> filas;
    double cantidad = 0; // at the quantity decimals
    Currency importe;
    int subtotales = 0;
    bool cancelado = false;
    int documentos() const { return int(filas.size()) - subtotales; }
};

// A criterion whose bound is empty or no value of its type, or a boundary
// time that is no time; the window shows it in the standard error box.
class ErrorSeleccion : public std::runtime_error {
public:
    explicit ErrorSeleccion(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString())
        , m_mensaje(mensaje)
    {
    }
    const QString& mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// Called now and then with the percent done; false stops the run (the rows
// made so far stay, cancelado is set).
using AvanceSeleccion = std::function<bool(int porcentaje)>;

// The run. ErrorSeleccion for a bad criterion; a database failure as it comes.
ResultadoSeleccion ejecuta_seleccion(db::Database& bd, const PeticionSeleccion& p, const AvanceSeleccion& avance = {});

// The texts of a row's columns as the list shows them: 8 columns, 15 in the
// profit variant (the last four always empty).
QStringList textos_fila(const FilaSeleccion& f, bool beneficio);

// The decimals of a currency kind (1 pesetas, 2 euros; anything else the
// main currency's).
int decimales_moneda(int moneda);

// A figure of the main currency made of amounts shown in their own currency
// (1 pesetas, 2 euros, anything else the main one): the other currency's
// amounts added as they show, their sum converted once.
struct SumaMonedas {
    Currency principal;
    Currency otra;
    void suma(Currency importe, int moneda);
    Currency importe() const;
};

// The caption of the list's column 3.
QString cabecera_tercero(const QString& tipo, const QString& modelo);

} // namespace vq::informes
