#pragma once
// The history of one till, without windows: its movements month by month
// (counts and amounts of every kind, "Suma" and "Media Mensual") and the
// list of its documents with their balance. Only reads; optionally adds up
// every company file of the program folder, each amount read from its own
// file.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vq::caja {

// ---- Monthly totals -------------------------------------------------------

struct PeticionAcumuladosCaja {
    QString caja; // the text of the till's code box
    bool otras_empresas = false;
    QDate hoy; // the current month ends the rows (today when not set)
};

struct ResultadoAcumuladosCaja {
    // "Mes y Año" then a count and an amount per kind, as the list shows them:
    // one row per month, oldest first, then "Suma" and "Media Mensual".
    QVector<QStringList> filas;
    QString error; // empty on success: what the user is told otherwise
};

ResultadoAcumuladosCaja calcula_acumulados_caja(const PeticionAcumuladosCaja& peticion);

// The chart of one kind (0 the tickets): the month rows' labels and amounts,
// read from the amount texts without the other currency.
struct PuntoGrafico {
    QString etiqueta;
    double valor = 0;
};
QVector<PuntoGrafico> puntos_grafico(const QVector<QStringList>& filas, int tipo);

// The month's full name in the regional language, a blank and the year.
QString nombre_mes_caja(int mes, int año);

// ---- Documents --------------------------------------------------------------

inline const QString kTodosDocumentos = QStringLiteral("[Todos]");
inline const QString kNingunDocumento = QStringLiteral("[Ninguno]");

struct PeticionDocumentosCaja {
    QString caja; // the text of the till's code box
    QString tipo; // a kind of the chooser, or "[Todos]"
    bool con_fechas = false;
    QString desde, hasta; // dd-mm-yyyy, both days included
    bool otras_empresas = false;
};

struct FilaDocumentoCaja {
    QString tipo; // "Tickets de Venta"...; "[Ninguno]" for the empty row
    QString numero;
    QString fecha;
    QString importe; // as shown: main currency, other currency in parentheses
    QString empresa; // only with other companies
    QString fichero; // the company file the row was read from
    Currency valor; // the amount, exact
};

struct ColumnaDocumentos {
    QString titulo;
    int ancho = 0; // twips
    bool derecha = false;
};

struct ResultadoDocumentosCaja {
    QVector<ColumnaDocumentos> columnas;
    QVector<FilaDocumentoCaja> filas; // a lone "[Ninguno]" row when nothing is found
    Currency total; // every row, signed with "[Todos]"
    QString error; // empty on success
};

// The kinds a choice stands for ("[Todos]": all of them, in the chooser's order).
QStringList tipos_de_eleccion(const QString& eleccion, bool modo_b);
// +1 money taken in, -1 money paid out, 0 not a kind (the "[Ninguno]" row).
int signo_documento(const QString& tipo);
QVector<ColumnaDocumentos> columnas_documentos(bool dual, bool con_empresa);

ResultadoDocumentosCaja carga_documentos_caja(const PeticionDocumentosCaja& peticion);

// The total of some rows as they are shown (the amount before any
// parenthesis), signed by their kind with "[Todos]".
Currency total_mostrado(const QVector<FilaDocumentoCaja>& filas, const QVector<int>& indices, const QString& eleccion);

// The captions of the sums for a choice of the kinds chooser (rotulos_sumas:
// "Saldo" for "[Todos]", "Suma" for one kind).
QStringList rotulos_totales(const QString& eleccion);

// The printout's title: the documents of the till with its code and name.
QString titulo_documentos_caja(const QString& codigo, const QString& nombre);

} // namespace vq::caja
