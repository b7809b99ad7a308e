#pragma once
// The figures of a dining room, a waiter, an article or a family over the
// documents of the company: the statistics (counts, quantities, amounts and
// last dates, optionally between two dates), the same month by month from
// the record's first document to the current month, and the list of the
// documents that carry the record (articles and waiters); each over the open
// company file or over every company file of the program folder.
//
// Ticket amounts come from the document-totals engine (one read of the
// headers and one of the lines per file); line sums of articles and families
// are aggregated by the database, one grouped query per document kind and
// file. Values travel as bound parameters. Only reads; shows nothing.
// Failures reach the caller as VqError.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vq::maestros {

enum class FichaCifras { Salon, Camarero, Articulo, Familia, Cliente, Proveedor };

struct PeticionCifras {
    FichaCifras ficha = FichaCifras::Salon;
    QString codigo; // the text of the record's code box
    bool con_fechas = false;
    QString desde; // dd-mm-yyyy, both days included
    QString hasta;
    bool otras_empresas = false; // every company file of the program folder
    bool modo_b = false; // the notes kinds are in use
};

// Both boxes hold dates (when the filter is on): what the tabs check before
// any query.
bool fechas_validas(bool con_fechas, const QString& desde, const QString& hasta);

struct FilaCifra {
    QString concepto;
    QString valor;
};

// The concepts of the statistics tab of a record kind, without values:
// rooms 2, waiters 4, articles 11 (15 with ModoB), families 7 (11),
// customers 12 (16), suppliers 9 (13).
QVector<FilaCifra> conceptos_estadisticas(FichaCifras ficha, bool modo_b);
// The statistics with their values. A date box that is no date fails.
QVector<FilaCifra> calcula_estadisticas_cifras(const PeticionCifras& p);

struct AcumuladosCifras {
    QStringList columnas; // "Mes y Año", then a count (quantity) and an amount column per series
    QStringList series; // the entries of the chart's series list
    QVector<QStringList> filas; // the months, then "Suma" and "Media Mensual"
    QVector<QVector<Currency>> importes; // per month row, the amount of each series (for the chart)
    int meses() const { return filas.isEmpty() ? 0 : int(filas.size()) - 2; }
};

// The columns and series of the monthly tab of a record kind.
AcumuladosCifras columnas_acumulados(FichaCifras ficha, bool modo_b);
// One row per month from the month of the record's first document (rooms
// and waiters: tickets; articles: sales invoices, tickets and with ModoB
// sales notes; families: sales invoices and with ModoB sales notes) or the
// current one, to the month of hoy; then "Suma" and "Media Mensual".
AcumuladosCifras calcula_acumulados_cifras(const PeticionCifras& p, const QDate& hoy);

struct FilaDocumentoCifras {
    QString documento; // the kind
    QString numero;
    QString fecha;
    QString parte; // articles: "code - name" of the customer or supplier, read in the row's own file
    QString cantidad; // articles: the line's quantity
    QString importe; // articles: the unit price (tickets without their tax); waiters, parties: the amount
    QString entrega; // customers' tickets: what was handed over
    Currency exacto; // waiters, parties: the amount, exact
    QString empresa; // only when other company files are included
    QString fichero; // the company file the row was read from
    double valor = 0; // articles: the quantity as shown; waiters: the amount
    int signo = 1; // under "[Todos]": articles purchases +1, sales -1; waiters tickets +1, payments -1
};

struct DocumentosCifras {
    QVector<FilaDocumentoCifras> filas; // per file, then per kind, newest number first
    bool con_empresa = false;
    bool cargado = false; // a refresh ran: an empty list shows "[Ninguno]"
    double suma = 0; // articles: quantities; waiters: amounts
    Currency total; // parties: the balance (every kind) or the sum (one kind), exact
    bool con_entrega = false; // customers: the "Entrega" column
};

// The kinds of the documents tab, "[Todos]" first.
QStringList tipos_documentos_cifras(FichaCifras ficha, bool modo_b);
// Purchase kinds count +1 and sales kinds -1 in the articles' total over
// every kind.
bool es_tipo_compra(const QString& tipo);
// The documents of the kinds of the record. todos: the total counts each row
// with its sign.
DocumentosCifras carga_documentos_cifras(const PeticionCifras& p, const QStringList& tipos, bool todos);

} // namespace vq::maestros
