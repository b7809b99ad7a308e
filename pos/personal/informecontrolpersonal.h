#pragma once
// The staff hours report without its window: the clock events of a range of
// dates, of one waiter or all, of entries, exits or both, in waiter code,
// date and time order; the hours of every exit that follows an entry of the
// same waiter, and their total.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace vq::pos {

inline const QString kTituloInformeHoras = QStringLiteral("Informe Horas");
inline const QString kTodosCamareros = QStringLiteral("TODOS");
inline const QString kEntradasSalidas = QStringLiteral("Entradas / Salidas");
inline const QString kSeparadorTotal = QStringLiteral("--------");

struct FiltroInformeHoras {
    QDate inicio;
    QDate fin; // both included
    QString camarero = kTodosCamareros; // the combo's text: "TODOS" or "Codigo - Nombre"
    QString estado = kEntradasSalidas; // "Entradas / Salidas", "Entrada" or "Salida"
};

struct FilaInformeHoras {
    enum Tipo { Evento, Total };
    Tipo tipo = Evento;
    // The grid's columns: ID, Accion, Nombre, fecha, Hora, Calculo, Observaciones.
    QString id, accion, nombre, fecha, hora, calculo, observaciones;
    qint64 personal = 0;
    QDateTime momento;
};

struct InformeHoras {
    QVector<FilaInformeHoras> filas; // the events, then the two total rows when the total is above 0
    qint64 minutos_totales = 0;
};

// The grid's column captions.
QStringList columnas_informe_horas();
// The waiter code a waiter combo text filters on: nullopt for "TODOS"; -1
// for a text that names no waiter (nothing is listed).
std::optional<qint64> camarero_filtro_horas(const QString& texto);
// The whole minutes from one moment to the other, seconds dropped.
qint64 minutos_entre(const QDateTime& desde, const QDateTime& hasta);
// Hours as the report writes them: whole minutes / 60 with the decimals of
// DecimalesEuros.
QString formatea_horas(qint64 minutos);
// Reads the events and works out the hours. An exit is paired with the entry
// right before it of the same waiter code, each entry once.
InformeHoras carga_informe_horas(const FiltroInformeHoras& filtro);
// The pairing alone, over rows already read.
void calcula_horas(InformeHoras& informe);

// The second heading line and the footer of the printout.
QString encabezado_informe_horas(const QString& inicio, const QString& fin);
QString pie_informe_horas(const QDate& hoy);
// The workbook of the report: "Informe Horas.xlsx" in the program folder.
QString ruta_excel_informe_horas();

} // namespace vq::pos
