/*
 * Runs the staff clock on the secondary connection: waiters become slots on pages, the latest
 * event of each decides the colour and the next operation, and a new event is added as a row.
 * Nothing is cached, so ultimas_acciones_presencia has to be read again after registra_presencia
 * for the colours to follow. registra_presencia writes without asking for a PIN;
 * comprueba_pin_presencia is a separate call that belongs before it.
 */
#include "pos/personal/controlpresencia.h"

#include "core/basedatos2.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/database.h"
#include "platform/passwordhash.h"

namespace vq::pos {

namespace {
    db::Database& base_presencia() { return conexion_secundaria(); }

    // Jet keeps a time of day as a date of 30-12-1899.
    QDateTime hora_jet(const QTime& hora) { return QDateTime(QDate(1899, 12, 30), hora); }
} // namespace

QVector<SlotPresencia> reparte_slots_presencia(const QVector<CamareroPresencia>& camareros)
{
    QVector<SlotPresencia> lista;
    const qsizetype n = camareros.size();
    auto camarero = [&](qsizetype i) {
        const CamareroPresencia& c = camareros[i];
        return SlotPresencia { c.codigo + QStringLiteral(" - ") + c.nombre, c.codigo };
    };
    if (n <= kSlotsPaginaPresencia) {
        for (qsizetype i = 0; i < n; ++i)
            lista.append(camarero(i));
        return lista;
    }
    qsizetype i = 0;
    // 30 waiters give 13 and an arrow, then an arrow, 12 and an arrow, then an arrow and 5: 34
    // slots on 3 pages.
    for (int pagina = 0; i < n; ++pagina) {
        if (pagina > 0)
            lista.append({ QStringLiteral("<"), {} });
        const qsizetype sitio = kSlotsPaginaPresencia - (pagina > 0 ? 1 : 0);
        // Tested before a slot is set aside for a next arrow, so the last page can be full: 26
        // waiters give 13 on each of two pages.
        if (n - i <= sitio) { // the last page
            while (i < n)
                lista.append(camarero(i++));
            break;
        }
        for (qsizetype k = 0; k < sitio - 1; ++k)
            lista.append(camarero(i++));
        lista.append({ QStringLiteral(">"), {} });
    }
    return lista;
}

QVector<CamareroPresencia> lee_camareros_presencia()
{
    QVector<CamareroPresencia> camareros;
    auto c = base_presencia().openCursor(QStringLiteral("SELECT Codigo, Nombre FROM Camareros"));
    for (; !c->eof(); c->moveNext())
        camareros.append({ formatea_valor(c->value(0)), c->text(1) });
    return camareros;
}

int paginas_presencia(qsizetype huecos)
{
    return static_cast<int>((huecos + kSlotsPaginaPresencia - 1) / kSlotsPaginaPresencia);
}

QHash<QString, QString> ultimas_acciones_presencia()
{
    QHash<QString, QString> ultimas;
    // The highest ID of a waiter counts as the latest event, whatever its date and time say.
    auto c = base_presencia().openCursor(QStringLiteral(
        "SELECT Personal, accion FROM ControlPersonal WHERE ID IN (SELECT Max(ID) FROM ControlPersonal GROUP BY "
        "Personal)"));
    // The keys are formatted as in lee_camareros_presencia; otherwise the lookup in
    // color_slot_presencia would miss them.
    for (; !c->eof(); c->moveNext())
        ultimas.insert(formatea_valor(c->value(0)), c->text(1));
    return ultimas;
}

QString ultima_accion_presencia(const QString& codigo)
{
    auto c = base_presencia().openCursor(
        QStringLiteral("SELECT TOP 1 accion FROM ControlPersonal WHERE Personal = ? ORDER BY ID DESC"),
        { codigo.toLongLong() });
    return c->eof() ? QString() : c->text(0);
}

uint32_t color_slot_presencia(const SlotPresencia& slot, const QHash<QString, QString>& ultimas)
{
    // Arrows are told by their text alone. A waiter's caption contains " - ", so it cannot be
    // taken for one.
    if (slot.texto == QLatin1String("<") || slot.texto == QLatin1String(">"))
        return kColorFlechaPresencia;
    return ultimas.value(slot.codigo).compare(kEntrada, Qt::CaseSensitive) == 0 ? kColorDentro : kColorFuera;
}

QString operacion_presencia(const QString& ultima_accion)
{
    return ultima_accion.compare(kEntrada, Qt::CaseSensitive) == 0 ? kSalida : kEntrada;
}

int codigo_slot_presencia(const QString& texto) { return extrae_codigo_texto(texto, QStringLiteral("-")); }

bool comprueba_pin_presencia(int codigo, const QString& pin)
{
    auto& b = base_presencia();
    auto c = b.openCursor(QStringLiteral("SELECT Contra FROM Camareros WHERE Codigo = ?"), { codigo });
    if (c->eof())
        return false;
    const QString guardada = c->text(0);
    // Frees the cursor on Camareros before the update below writes to the same table.
    c.reset();
    if (!verifyPassword(guardada, pin))
        return false;
    // Only here is the typed PIN known to match, so a value stored in an older form can be
    // replaced by a new hash without asking again.
    if (needsRehash(guardada, kPinHashIterations))
        b.execute(QStringLiteral("UPDATE Camareros SET Contra = ? WHERE Codigo = ?"),
            { hashPassword(pin, kPinHashIterations), codigo });
    return true;
}

void registra_presencia(
    const QString& accion, const QString& personal, const QDateTime& momento, const QString& observaciones)
{
    // Date and time go to separate columns, the time cut to whole seconds: 14:05:09.700 is stored
    // as 14:05:09 on 30-12-1899.
    base_presencia().execute(
        QStringLiteral("INSERT INTO ControlPersonal (accion, Personal, fecha, Hora, Observaciones) "
                       "VALUES (?, ?, ?, ?, ?)"),
        { accion, personal.toLongLong(), momento.date(),
            hora_jet(QTime(momento.time().hour(), momento.time().minute(), momento.time().second())), observaciones });
}

QString texto_presencia_registrada(const QString& accion)
{
    return QStringLiteral("Ha Realizado la ") + accion + QStringLiteral("\r\n              Con Exito");
}

QStringList motivos_presencia()
{
    return items_combo_tabla(
        QStringLiteral("MotivoSalidas"), QStringLiteral("id"), QStringLiteral("Motivo"), false, {}, false, true);
}

bool agrega_motivo_presencia(const QString& motivo)
{
    if (motivo.isEmpty())
        return false;
    abre_conexion_bd2();
    ejecuta_sql_bd2(QStringLiteral("INSERT INTO MotivoSalidas (Motivo) VALUES (?)"), { motivo });
    return true;
}

bool elimina_motivo_presencia(const QString& item)
{
    // For "12 - Cita" this is 2 and the id read is 12; at 0 there is no text before it to hold a
    // number.
    const qsizetype guion = item.indexOf(QStringLiteral(" -"));
    if (guion <= 0)
        return false;
    bool ok = false;
    const qlonglong id = item.left(guion).trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    ejecuta_sql_bd2(QStringLiteral("DELETE FROM MotivoSalidas WHERE ID = ?"), { id });
    // True says that the item held a number, not that a row had that ID.
    return true;
}

QString texto_tras_guion(const QString& item)
{
    const qsizetype guion = item.indexOf(QStringLiteral(" - "));
    // Cuts at the first separator only, so "3 - Cita - hospital" gives "Cita - hospital".
    return guion < 0 ? QString() : item.mid(guion + 3);
}

} // namespace vq::pos
