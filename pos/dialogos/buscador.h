#pragma once
// The search over any table of the company file (or the phone book of
// AGENDA.MDB) behind the window frmBuscar: the field lists, the three kinds of
// search (a text pattern on a field, a range of a field's values, all rows),
// the two ticket modes of the point of sale, and the catalogue of extra
// columns per table. No widgets: the window shows what this gives.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vq::pos {

enum class OpcionBusqueda { Busqueda, Seleccion, Todos };
enum class Coincidencia { EmpiezaPor, Contiene, TerminaPor };

// The two ticket modes: the parked tickets of a till ("Mesas Ocupadas") and
// the tickets to include in the current one ("Incluir Ticket").
constexpr int32_t kModeloMesasOcupadas = 100;
constexpr int32_t kModeloIncluirTicket = 101;

struct ColumnaBuscador {
    QString titulo;
    int ancho = 0; // twips
    bool derecha = false;
};

// A typed text as a LIKE pattern that matches it literally: every character
// the engine's LIKE reads as a wildcard ("*", "?", "#", "[", and "%" and "_")
// becomes a one-character set.
QString patron_literal(const QString& texto);

// The price with tax of the article list: pvp1 plus pvp1 times the rate over
// 100, exact, rounded (halves away from zero) to the decimals of the main
// currency and shown as formatea_valor shows that currency.
QString precio_con_iva(const QVariant& pvp1, const QVariant& iva);

class Buscador {
public:
    // What the caller sets.
    QString tabla;
    QString Campo1;
    QString Campo2;
    QString Caja;
    QString CampoBusqueda;
    bool Actualiza = false;
    bool SeleccionMultiple = false;
    bool NoCompuestos = false;
    bool SoloCompuestos = false;
    int32_t modelo = 0;
    // "Incluir Ticket": the number of the ticket on screen, which is not
    // offered to be merged into itself ("" none).
    QString TicketActual;

    // What the user chooses on the window.
    OpcionBusqueda opcion = OpcionBusqueda::Busqueda;
    Coincidencia coincidencia = Coincidencia::Contiene;
    QString campo_busqueda; // field of the text search
    QString campo_seleccion; // field of the range
    QString texto;
    QString desde;
    QString hasta;
    bool chkCaja = true; // "Mostrar Solo Caja Actual"
    bool ChkIdMesa = true; // "Mostrar Id Mesa"
    bool ChkIdCamarero = true; // "Mostrar Id Camarero"

    bool es_agenda() const;
    bool modo_tickets() const { return modelo == kModeloMesasOcupadas || modelo == kModeloIncluirTicket; }
    // The large touch list of tickets: a ticket mode over a sales header table.
    bool lista_tactil() const;
    // The name the captions show: the table, or for a document header table
    // the kind ("Facturas de Venta").
    QString nombre_mostrado() const;
    QString titulo_ventana() const;
    QString rotulo_busqueda() const;
    QString rotulo_seleccion() const;
    QString rotulo_todos() const;

    // The columns of the list, in order, with their widths.
    QList<ColumnaBuscador> columnas() const;
    // The field names both field lists offer, in the table's order. Throws
    // when the table or the phone book cannot be read.
    QStringList campos() const;

    // Loading: the check boxes take their stored states, the field lists
    // their starting fields (the second field, or the first of the phone book;
    // then the caller's CampoBusqueda; then the field remembered for the
    // table in the text search).
    void carga(const QStringList& lista_campos);
    // The ticket modes search a range of "Aplazado" from -1 to -1.
    void prepara_modo_tickets();

    // Whether the criteria apply (not on the first search a caller asked
    // for with Actualiza, except in the ticket modes).
    bool aplica_criterios() const { return !Actualiza || modo_tickets(); }
    // Runs the search: one text per column for each row, in the query's
    // order. A table, field or typed value that cannot be searched gives no
    // rows; a failure of the database throws.
    QList<QStringList> busca() const;

    // The text-search field remembered for the table ("Empresa" / tabla).
    void guarda_campo_busqueda() const;
    // On closing in the occupied-tables mode: the column widths (twips) and
    // the three check boxes.
    void guarda_al_cerrar(const QList<int>& anchos) const;
};

} // namespace vq::pos
