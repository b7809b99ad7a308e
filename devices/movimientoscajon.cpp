/*
 * Stores cash drawer movements as rows of the Ingresos and Gastos tables and turns the cent
 * figures of a cash machine into money. A movement is written in one transaction, which ends as
 * stored, not stored or uncertain. When the commit's outcome is unknown the server is asked, at
 * once or whenever the connection returns, and the row is written again only after the answer that
 * it was not stored. This keeps a movement of money from being counted twice.
 */
#include "devices/movimientoscajon.h"
#include "core/controllog.h"

#include "core/cifrarechazada.h"
#include "core/codigos.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include "platform/error.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <limits>

namespace vq::dispositivos {

namespace {
    // Tells the user to note the movement by hand, so it may be called only when the row is known
    // not to be stored, never for an uncertain commit.
    void avisa_no_anotado(const QString& tabla, Currency importe, const QString& motivo)
    {
        msgBox(QStringLiteral("No se ha podido anotar en %1 el movimiento de %2 € del cajón (%3).\r\n"
                              "Anótelo a mano.")
                   .arg(tabla, formatea_valor(QVariant::fromValue(importe), tipo_valor::Total), motivo),
            MsgIcon::Critical);
    }

    enum class Anotado { Si, No, Incierto };

    // Incierto: commit is the one to ask about.
    Anotado escribe_movimiento_cajon(const QString& tabla, Currency importe, int32_t caja, const QString& causante,
        const std::optional<LineaLogUsuario>& log, db::UnknownCommit& commit)
    {
        // An exception here becomes a result for the caller. Only CommitUnknown gives Incierto,
        // and without a warning, since the row may already be in the table.
        try {
            db::Database& bd = base_empresa_abierta();
            db::Transaction t(bd);
            alta_con_siguiente_codigo(tabla, [&](db::Recordset& rs) {
                rs.setValue(QStringLiteral("Fecha"), QDate::currentDate());
                rs.setValue(QStringLiteral("Importe"), QVariant::fromValue(importe));
                rs.setValue(QStringLiteral("Caja"), caja);
                rs.setValue(QStringLiteral("Causante"), causante.left(40));
            });
            // Written before the commit, so that a failure in the log line also leaves the
            // movement uncommitted.
            if (log)
                auditoria::registra_log_usuario(log->operacion, log->camarero, log->ticket, log->referencia,
                    log->descripcion, log->cantidad, log->pvp, log->modificado, log->total);
            t.commit();
            return Anotado::Si;
        } catch (const VqError& e) {
            if (e.numero() == db::dberr::CommitUnknown) {
                commit = db::unknownCommitOf(e);
                return Anotado::Incierto;
            }
            avisa_no_anotado(tabla, importe, QString::fromUtf8(e.what()));
        } catch (const std::exception& e) {
            avisa_no_anotado(tabla, importe, QString::fromUtf8(e.what()));
        }
        return Anotado::No;
    }

    // Declared ahead because it and tras_desenlace call each other: the second write can itself
    // end uncertain, and then goes through the same questions with its own commit.
    bool anota_movimiento_cajon(const QString& tabla, Currency importe, int32_t caja, const QString& causante,
        const std::optional<LineaLogUsuario>& log);

    // Settled: a row that was not stored is written now, once.
    bool tras_desenlace(db::UnknownCommit commit, bool guardado, const QString& tabla, Currency importe, int32_t caja,
        const QString& causante, const std::optional<LineaLogUsuario>& log)
    {
        avisa_guardado_incierto(commit, guardado);
        return guardado || anota_movimiento_cajon(tabla, importe, caja, causante, log);
    }

    bool anota_movimiento_cajon(const QString& tabla, Currency importe, int32_t caja, const QString& causante,
        const std::optional<LineaLogUsuario>& log)
    {
        db::UnknownCommit commit = 0;
        const Anotado a = escribe_movimiento_cajon(tabla, importe, caja, causante, log, commit);
        // Si and No are final; for No the user has already been warned.
        if (a != Anotado::Incierto)
            return a == Anotado::Si;
        // The money moved; whether its row is stored is asked of the server,
        // never noted by hand meanwhile, or the closing would count it twice.
        const QString que = QStringLiteral("anotó en %1 el movimiento de %2 € del cajón")
                                .arg(tabla, formatea_valor(QVariant::fromValue(importe), tipo_valor::Total));
        if (const std::optional<bool> g = desenlace_guardado_incierto(
                base_empresa_abierta(), commit, que, kAppTitle, QStringLiteral(" No lo anote a mano.")))
            return tras_desenlace(commit, *g, tabla, importe, caja, causante, log);
        // Asked again each time the server answers, until it can tell.
        auto* espera = new QObject(QCoreApplication::instance());
        // Captured by value, because the callback runs after this function has returned and its
        // arguments are gone.
        al_volver_conexion(espera, [=] {
            // deleteLater only takes effect back in the event loop, so another call could still
            // arrive. The mark is set before tras_desenlace runs, otherwise such a call could
            // write the row a second time.
            if (!espera->property("hecho").toBool()) {
                const std::optional<bool> g = base_empresa_abierta().unknownCommitOutcome(commit);
                if (!g)
                    return;
                espera->setProperty("hecho", true);
                espera->deleteLater();
                tras_desenlace(commit, *g, tabla, importe, caja, causante, log);
            }
        });
        // False here means not settled yet; the row may be stored already or be written later by
        // the callback.
        return false;
    }
} // namespace

// 1250 cents become 12.50. The limits are divided by the factor beforehand, because the signed
// multiplication itself must not overflow.
Currency centimos_a_moneda(int64_t centimos)
{
    constexpr int64_t factor = Currency::Scale / 100;
    if (centimos > std::numeric_limits<int64_t>::max() / factor || centimos < std::numeric_limits<int64_t>::min() / factor)
        throw VqError(err::Overflow, QStringLiteral("Desbordamiento"));
    return Currency::fromRaw(centimos * factor);
}

// Takes whole cents as text, with an optional sign: "1250" gives 12.50, while "12,50" and an empty
// text are rejected as not numeric. A rejected figure is reported to the user and comes back as
// nullopt, so the caller must not take it for zero.
std::optional<Currency> cifra_de_maquina(const QString& texto, const QString& que, bool negativa_posible)
{
    static const QRegularExpression entero(QStringLiteral("^[+-]?\\d+$"));
    const QString t = texto.trimmed();
    std::optional<CifraRechazada> rechazo;
    bool ok = false;
    const int64_t centimos = t.toLongLong(&ok);
    // The order decides the reason given. Digits too long for 64 bits pass the pattern but fail
    // the conversion, so they count as not fitting rather than not numeric. A negative figure
    // beyond the limit is also reported as not fitting, even where negatives are refused.
    if (!entero.match(t).hasMatch())
        rechazo = CifraRechazada::NoNumerica;
    else if (!ok || centimos > kMaximoCentimosMaquina || centimos < -kMaximoCentimosMaquina)
        rechazo = CifraRechazada::NoCabe;
    else if (centimos < 0 && !negativa_posible)
        rechazo = CifraRechazada::Negativa;
    if (!rechazo)
        return centimos_a_moneda(centimos);
    dice_cifra_rechazada(t, *rechazo,
        QStringLiteral("Es %1; no se ha tomado. Compruebe la operación en la máquina.").arg(que));
    return std::nullopt;
}

// Goes through the text form so that a number meets the same limits and messages as a figure
// received as text.
std::optional<Currency> cifra_de_maquina(int64_t centimos, const QString& que, bool negativa_posible)
{
    return cifra_de_maquina(QString::number(centimos), que, negativa_posible);
}

int32_t caja_terminal()
{
    return texto_a_long(settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja")));
}

// Only "1", with or without spaces around it, switches this on; other texts count as off.
bool crea_ingreso_cajon()
{
    return settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("chkCrearIngresoCajon")).trimmed() == u"1";
}

// Income carries no user log line; only an expense can bring one.
bool anota_ingreso_cajon(Currency importe, int32_t caja, const QString& causante)
{
    return anota_movimiento_cajon(QStringLiteral("Ingresos"), importe, caja, causante, std::nullopt);
}

// The log line, when given, shares the fate of the row: it is written again with it if the first
// commit turns out not to have been stored.
bool anota_gasto_cajon(
    Currency importe, int32_t caja, const QString& causante, const std::optional<LineaLogUsuario>& log)
{
    return anota_movimiento_cajon(QStringLiteral("Gastos"), importe, caja, causante, log);
}

// Only builds the line and stores nothing; it reaches the log when passed to anota_gasto_cajon.
// The withdrawal counts as one unit priced at the full amount, and the fields not set here keep
// their defaults.
LineaLogUsuario linea_retirada_cajon(int32_t camarero, const QString& concepto, Currency importe)
{
    LineaLogUsuario l;
    l.operacion = auditoria::operacion_log::RetiradaEfectivo;
    l.camarero = camarero;
    l.referencia = QStringLiteral(" ");
    l.descripcion = concepto;
    l.cantidad = 1;
    l.pvp = importe;
    return l;
}

} // namespace vq::dispositivos
