#pragma once
// The figures of one dining table over its sales tickets: how many and for
// how much (optionally between two dates), the same month by month from its
// first ticket to the current month, and the list of its tickets; each over
// the open company file or over every company file of the program folder.
// Every ticket's amount comes from the document-totals engine, computed in
// the file it was read from, and the amounts add up exactly. Only reads;
// shows nothing. Failures reach the caller as VqError.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vq::maestros {

struct PeticionMesa {
    QString mesa; // the text of the table's code box
    bool con_fechas = false;
    QString desde; // dd-mm-yyyy, both days included
    QString hasta;
    bool otras_empresas = false; // every company file of the program folder
};

struct FilaEstadisticaMesa {
    QString concepto;
    QString valor;
};

struct FilaAcumuladoMesa {
    QString mes; // "marzo 2024", "Suma", "Media Mensual"
    QString cuenta;
    QString importe;
    Currency valor; // the amount, for the chart
};

struct AcumuladosMesa {
    QVector<FilaAcumuladoMesa> filas; // the months, then "Suma" and "Media Mensual"
    int meses() const { return filas.isEmpty() ? 0 : int(filas.size()) - 2; }
};

struct FilaDocumentoMesa {
    QString documento; // the kind
    QString numero;
    QString fecha;
    QString importe;
    QString empresa; // only when other company files are included
    QString fichero; // the company file the row was read from
    Currency valor;
};

struct DocumentosMesa {
    QVector<FilaDocumentoMesa> filas; // newest number first, per kind and file
    bool con_empresa = false;
    bool cargado = false; // a refresh ran: an empty list shows "[Ninguno]"
    Currency suma;
};

// The concepts of the statistics tab, without values.
QVector<FilaEstadisticaMesa> conceptos_estadisticas_mesa();
// "Nº Total Tickets" and "Importe Total Tickets". A date filter with a box
// that is no date fails.
QVector<FilaEstadisticaMesa> calcula_estadisticas_mesa(const PeticionMesa& peticion);
// One row per month from the month of the table's first ticket (or the
// current one) to the month of hoy, then "Suma" and "Media Mensual".
AcumuladosMesa calcula_acumulados_mesa(const QString& mesa, bool otras_empresas, const QDate& hoy);
// The documents of the kinds ("Tickets de Venta") of the table.
DocumentosMesa carga_documentos_mesa(const PeticionMesa& peticion, const QStringList& tipos);

} // namespace vq::maestros
