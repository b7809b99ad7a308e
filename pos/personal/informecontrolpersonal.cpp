/*
 * Turns a filter into a finished report. carga_informe_horas builds a query with one placeholder
 * per value, copies the events into rows, and passes them to calcula_horas, which pairs exits with
 * entries and appends the total. The pairing looks only at neighbouring events, so it depends on
 * the order the query asks for. Times stay whole minutes until formatea_horas writes them.
 */
#include "pos/personal/informecontrolpersonal.h"

#include "core/basedatos2.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "platform/db/database.h"

#include <QDir>

namespace vq::pos {

QStringList columnas_informe_horas()
{
    return { QStringLiteral("ID"), QStringLiteral("Accion"), QStringLiteral("Nombre"), QStringLiteral("fecha"),
        QStringLiteral("Hora"), QStringLiteral("Calculo"), QStringLiteral("Observaciones") };
}

std::optional<qint64> camarero_filtro_horas(const QString& texto)
{
    if (texto == kTodosCamareros)
        return std::nullopt;
    // Takes what stands before the first separator: "12 - Sala" and a typed "12" both give 12,
    // while "Sala" is no number and gives -1.
    const qsizetype guion = texto.indexOf(QStringLiteral(" - "));
    bool ok = false;
    const qint64 codigo = (guion < 0 ? texto : texto.left(guion)).trimmed().toLongLong(&ok);
    return ok ? codigo : -1;
}

qint64 minutos_entre(const QDateTime& desde, const QDateTime& hasta)
{
    // Both ends lose their seconds before subtracting: 09:00:50 to 10:30:10 gives 90 minutes, not
    // the 89 of the exact difference.
    auto al_minuto = [](const QDateTime& m) { return QDateTime(m.date(), QTime(m.time().hour(), m.time().minute())); };
    return al_minuto(desde).secsTo(al_minuto(hasta)) / 60;
}

QString formatea_horas(qint64 minutos)
{
    return formatea_valor(static_cast<double>(minutos) / 60.0, static_cast<int>(estado().DecimalesEuros));
}

void calcula_horas(InformeHoras& informe)
{
    informe.minutos_totales = 0;
    // Points into filas, so nothing may be appended inside the loop; the total rows wait until it
    // has ended.
    const FilaInformeHoras* referencia = nullptr;
    for (FilaInformeHoras& f : informe.filas) {
        if (f.tipo != FilaInformeHoras::Evento)
            continue;
        // With an entry at 09:00 and exits at 13:00 and 14:00, the first exit gets 240 minutes and
        // the second none, as an exit precedes it. Of two entries in a row the later one counts.
        if (referencia && f.personal == referencia->personal && f.accion == QLatin1String("Salida")
            && referencia->accion == QLatin1String("Entrada")) {
            const qint64 minutos = minutos_entre(referencia->momento, f.momento);
            informe.minutos_totales += minutos;
            f.calculo = formatea_horas(minutos);
        }
        // The exit takes the entry's place, so the entry is not paired again.
        referencia = &f;
    }
    // A report of only entries or only exits has no pairs and so no total rows.
    if (informe.minutos_totales > 0) {
        FilaInformeHoras raya;
        raya.tipo = FilaInformeHoras::Total;
        raya.calculo = kSeparadorTotal;
        FilaInformeHoras total;
        total.tipo = FilaInformeHoras::Total;
        total.calculo = formatea_horas(informe.minutos_totales);
        informe.filas.append(raya);
        informe.filas.append(total);
    }
}

InformeHoras carga_informe_horas(const FiltroInformeHoras& filtro)
{
    // The inner join leaves out events whose waiter is not in Camareros. The loop below reads the
    // columns by position in this order.
    QString sql
        = QStringLiteral("SELECT ControlPersonal.ID, ControlPersonal.accion, Camareros.Nombre, ControlPersonal.fecha, "
                         "ControlPersonal.Hora, ControlPersonal.Observaciones, ControlPersonal.Personal "
                         "FROM Camareros INNER JOIN ControlPersonal ON Camareros.Codigo = ControlPersonal.Personal "
                         "WHERE ControlPersonal.fecha BETWEEN ? AND ?");
    QVariantList valores { filtro.inicio, filtro.fin };
    if (const auto codigo = camarero_filtro_horas(filtro.camarero)) {
        sql += QStringLiteral(" AND ControlPersonal.Personal = ?");
        valores.append(*codigo);
    }
    // Values are appended in the order of their question marks.
    if (filtro.estado != kEntradasSalidas) {
        sql += QStringLiteral(" AND ControlPersonal.accion = ?");
        valores.append(filtro.estado);
    }
    sql += QStringLiteral(" ORDER BY Camareros.Codigo, ControlPersonal.fecha, ControlPersonal.Hora");

    InformeHoras informe;
    auto c = conexion_secundaria().openCursor(sql, db::Params(valores));
    for (; !c->eof(); c->moveNext()) {
        FilaInformeHoras f;
        f.id = formatea_valor(c->value(0));
        f.accion = c->text(1);
        f.nombre = c->text(2);
        // Date and time come from separate columns and are joined in momento, so a shift from
        // 22:00 to 02:00 the next day counts 240 minutes.
        const QDate fecha = c->value(3).toDateTime().date();
        const QTime hora = c->value(4).toDateTime().time();
        f.fecha = formatea_valor(QVariant(fecha));
        f.hora = hora.toString(QStringLiteral("HH:mm:ss"));
        f.observaciones = c->text(5);
        f.personal = static_cast<qint64>(c->number(6));
        f.momento = QDateTime(fecha, hora);
        informe.filas.append(f);
    }
    calcula_horas(informe);
    return informe;
}

QString encabezado_informe_horas(const QString& inicio, const QString& fin)
{
    return QStringLiteral("       CORRESPONDIENTE ENTRE LAS FECHAS ") + inicio + QStringLiteral(" Y ") + fin;
}

QString pie_informe_horas(const QDate& hoy)
{
    return QStringLiteral("         Fecha de emisión: ") + hoy.toString(QStringLiteral("dd/MM/yy"));
}

QString ruta_excel_informe_horas()
{
    return QDir(ruta_aplicacion()).filePath(kTituloInformeHoras + QStringLiteral(".xlsx"));
}

} // namespace vq::pos
