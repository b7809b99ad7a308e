/*
 * Decides what touching a shift does: enter it if it is open, otherwise offer to open it with a
 * waiter and an opening balance. carga must run first, since toca works on the list it reads and
 * places; toca then goes back to the file for the shift's current state instead of relying on that
 * list. The outcome is left in the Tickets settings (UltimoTurno, UltimaCaja, UltimoCamarero) and
 * in Entrada. Dialogs come in as callbacks and cash devices through a replaceable object kept in
 * the context, so the rules run without real windows or machines.
 */
#include "pos/ticket/inicioticket.h"

#include "core/estado.h"
#include "core/formato.h"
#include "core/controllog.h"
#include "platform/context.h"
#include "platform/currency.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "pos/dialogos/listasselector.h"

#include <QDateTime>
#include <QThread>

namespace vq::pos {

namespace {

    // Owned by the context, so the installed devices last as long as it does and are shared by all
    // callers in it.
    struct DispositivosInstalados {
        std::unique_ptr<DispositivosTurno> d;
    };

    QString opcion(const char* seccion, const char* clave)
    {
        return settings().get(QString::fromLatin1(seccion), QString::fromLatin1(clave));
    }
    void guarda_ticket(const char* clave, const QString& valor)
    {
        settings().save(QStringLiteral("Tickets"), QString::fromLatin1(clave), valor);
    }

    // The columns as text; caja and camarero still have to go through extrae_codigo_texto before
    // they are stored as codes.
    struct FilaTurno {
        QString estado;
        QString camarero;
        QString caja;
    };

    // The shift row as the file holds it now; nothing when it is gone.
    std::optional<FilaTurno> lee_turno(const QString& codigo)
    {
        // A code that is not a whole number, the empty one included, counts as a shift that is
        // gone, without asking the file.
        bool ok = false;
        const qlonglong n = codigo.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        auto c = base_datos_empresa().openCursor(
            QStringLiteral("SELECT [Estado], [Camarero], [Caja] FROM [Turnos] WHERE [Codigo] = ?"), { n });
        if (c->eof())
            return std::nullopt;
        return FilaTurno { c->text(0), c->text(1), c->text(2) };
    }

    void avisa_turno_borrado()
    {
        msgBox(QStringLiteral("Este turno ya no existe; puede que se haya borrado desde otro terminal."),
            MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Aviso"));
    }

} // namespace

// Creates the real devices on first use, unless others were installed before. The reference is
// valid until instala_dispositivos_turno replaces the object.
DispositivosTurno& dispositivos_turno()
{
    auto& p = context().part<DispositivosInstalados>();
    if (!p.d)
        p.d = dispositivos_turno_reales();
    return *p.d;
}

// Takes ownership and destroys the previous devices. Installing null makes the next
// dispositivos_turno() create the real ones again.
void instala_dispositivos_turno(std::unique_ptr<DispositivosTurno> d)
{
    context().part<DispositivosInstalados>().d = std::move(d);
}

// Places each tile from the one before it, so tiles must be placed in order. The first stands at
// 0,0 and the next five follow 102 pixels apart, at 102, 204, 306, 408 and 510. Tile 6 starts the
// second row at 2,140, and tile 7 then lands at 2 + 100 + 2 = 104 on that same row.
void coloca_tile(TurnoTile& t, int i, const TurnoTile* anterior)
{
    if (i == 0 || !anterior) {
        t.tile = QRect(0, 0, 100, 100);
        t.topCodigo = 100;
        t.topNombre = 115;
        return;
    }
    if (i == 6) {
        t.tile = QRect(2, 140, 100, 100);
        t.topCodigo = 242;
        t.topNombre = 256;
        return;
    }
    t.tile = QRect(anterior->tile.left() + anterior->tile.width() + 2, anterior->tile.top(), 100, 100);
    t.topCodigo = anterior->topCodigo;
    t.topNombre = anterior->topNombre;
}

void InicioTicket::carga()
{
    m_turnos.clear();
    m_terminal = extrae_codigo_texto(opcion("OpcionesTPV", "TerminalActivo"), QString());
    auto c = base_datos_empresa().openCursor(
        QStringLiteral("SELECT [Codigo], [Nombre], [Estado] FROM [Turnos] WHERE [Terminal] = 0 OR [Terminal] = ?"),
        { m_terminal });
    for (; !c->eof(); c->moveNext()) {
        TurnoTile t { c->text(0), c->text(1), c->text(2) };
        // Placed before it is appended: the pointer to the last tile is only good until the list
        // grows.
        coloca_tile(t, int(m_turnos.size()), m_turnos.isEmpty() ? nullptr : &m_turnos.last());
        m_turnos << t;
    }
}

// The only place that sets Entrada to true; both ways into a shift, already open or just handled,
// end here.
void InicioTicket::entra(const QString& codigo, const QString& caja)
{
    guarda_ticket("UltimaCaja", QString::number(extrae_codigo_texto(caja, QString())));
    guarda_ticket("UltimoTurno", codigo);
    Entrada = true;
}

bool InicioTicket::toca(int i, const DialogosTurno& dialogos)
{
    // With no shift, the designed tile stands alone with the code 0.
    const QString c = i >= 0 && i < m_turnos.size() ? m_turnos[i].codigo : QStringLiteral("0");
    // Reset on each touch, so that a value left by an earlier refusal to open does not carry over.
    estado().CierreConsultado = -1;
    bool ok = false;
    const qlonglong n = c.toLongLong(&ok);
    {
        // A code that is not a number is looked up as -1. The inner block releases the cursor
        // before the shift row is read and written.
        auto camareros = base_datos_empresa().openCursor(
            QStringLiteral("SELECT [Camarero] FROM [Camareros a Turnos] WHERE [Turno] = ?"), { ok ? n : -1 });
        if (camareros->eof()) {
            msgBox(QStringLiteral("No hay ningún camarero asignado para este turno, debe asignar al menos un camarero"),
                MsgIcon::None, MsgButtons::Ok, QStringLiteral("Aviso"));
            if (dialogos.muestra_turnos)
                dialogos.muestra_turnos();
            return false;
        }
    }
    // The state as the file holds it now: a shift opened meanwhile on another
    // terminal is entered, not opened again over its opening balance.
    std::optional<FilaTurno> fila = lee_turno(c);
    if (!fila) {
        avisa_turno_borrado();
        return false;
    }
    if (fila->estado == QLatin1String("Abierto")) {
        entra(c, fila->caja);
        return true;
    }

    QString camarero;
    if (msgBox(QStringLiteral("¿Desea abrir el turno?"), MsgIcon::Question, MsgButtons::YesNo,
            QStringLiteral("Abrir turno"))
        == MsgResult::No) {
        // Answering No does not end the touch: the row is left unwritten and camarero stays empty,
        // and the code after this block still enters the shift.
        estado().CierreConsultado = 9999;
    } else {
        // The picker and the amount dialog work on the shift named here.
        guarda_ticket("UltimoTurno", c);
        const std::optional<QString> elegido = dialogos.elige_camarero ? dialogos.elige_camarero() : std::nullopt;
        if (!elegido)
            return false; // the picker closed without a choice: nothing opens
        camarero = *elegido;

        // The balance as the machine writes it, or as it was typed.
        std::optional<Currency> saldo;
        // CashKeeper wins when both machines are switched on. A balance it could not read arrives
        // as "0,00" from the real devices, which is a valid zero and not the missing amount
        // refused below.
        if (opcion("Opciones", "ActivarCashKeeper") == QLatin1String("Si")) {
            saldo = lee_importe(dispositivos_turno().lee_saldo_cashkeeper());
        } else if (opcion("Opciones", "ActivarCashLogy") == QLatin1String("Si")) {
            // The request returns no figure, so after the pause the shift is opened with a zero
            // balance.
            dispositivos_turno().pide_saldo_cashlogy();
            QThread::msleep(500);
            saldo = Currency();
        } else {
            const std::optional<Currency> tecleado = dialogos.pide_importe ? dialogos.pide_importe() : std::nullopt;
            // No message here: either the person gave up or the amount dialog has already
            // explained the problem.
            if (!tecleado)
                return false;
            saldo = tecleado;
        }
        if (!saldo) {
            msgBox(QStringLiteral("Debe seleccionar un valor numérico"));
            return false;
        }
        const QDateTime ahora = QDateTime::currentDateTime();
        // n is a real code at this point, because lee_turno found no row for anything else. Date
        // and time go in separate columns: opened at 14:05:30, Fecha holds today at midnight and
        // Hora holds 14:05:30 on 30 December 1899, the zero day of Access dates.
        const int64_t escritas = base_datos_empresa().execute(
            QStringLiteral("UPDATE [Turnos] SET [Estado] = ?, [Fecha] = ?, [Hora] = ?, [Camarero] = ?, "
                           "[Saldo inicial] = ? WHERE [Codigo] = ?"),
            { QStringLiteral("Abierto"), QDateTime(ahora.date(), QTime(0, 0)),
                QDateTime(
                    QDate(1899, 12, 30), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second())),
                camarero, saldo->toDouble(), n });
        // No row written means the shift was deleted while the dialogs were open.
        if (escritas == 0) {
            avisa_turno_borrado();
            return false;
        }
        guarda_ticket("UltimaCaja", QString::number(extrae_codigo_texto(fila->caja, QString())));
    }

    guarda_ticket("UltimoCamarero", camarero);
    // Empty when the opening was declined; the waiter is then the one the shift's row names.
    if (camarero.isEmpty()) {
        fila = lee_turno(c);
        if (!fila) {
            avisa_turno_borrado();
            return false;
        }
        guarda_ticket("UltimoCamarero", QString::number(extrae_codigo_texto(fila->camarero, QString())));
    }
    // Read again so that the till stored on entering is the one the file holds after the write.
    fila = lee_turno(c);
    if (!fila) {
        avisa_turno_borrado();
        return false;
    }
    entra(c, fila->caja);
    return true;
}

void InicioTicket::abre_cajon()
{
    // Logged before the drawer is touched, so the attempt is on record even if the device call
    // throws; the window's handler shows that error.
    auditoria::registra_log_usuario(auditoria::operacion_log::AbrirCajon, 0, 0, QStringLiteral(" "), QStringLiteral("Abrir TPV"), 0,
        Currency(), Currency(), Currency());
    dispositivos_turno().abre_cajon();
    QThread::msleep(100);
    services().processEvents();
}

} // namespace vq::pos
