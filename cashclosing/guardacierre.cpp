#include "cashclosing/guardacierre.h"

#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "documents/documentos.h"
#include "documents/valores.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/error.h"
#include "platform/secretbox.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "users/correo.h"
#include "users/usuarios.h"

#include <QDateTime>

namespace vq::caja {

namespace guarda_cierre_detalle {

    const QString kCabecera = QStringLiteral("Cabecera Tickets de Venta");

    bool mismas_figuras(const FigurasCierre& a, const FigurasCierre& b)
    {
        return a.suma_efectivo == b.suma_efectivo && a.suma_tarjeta == b.suma_tarjeta
            && a.suma_pendientes == b.suma_pendientes && a.suma_aplazados == b.suma_aplazados
            && a.num_efectivo == b.num_efectivo && a.num_tarjeta == b.num_tarjeta && a.personas == b.personas
            && a.ticket_inicial_efectivo == b.ticket_inicial_efectivo
            && a.ticket_final_efectivo == b.ticket_final_efectivo
            && a.ticket_inicial_tarjeta == b.ticket_inicial_tarjeta
            && a.ticket_final_tarjeta == b.ticket_final_tarjeta && a.tickets == b.tickets
            && a.tickets_aplazados == b.tickets_aplazados && a.movimientos_leidos == b.movimientos_leidos
            && a.sumas_movimientos == b.sumas_movimientos && a.num_movimientos == b.num_movimientos
            && a.movimientos == b.movimientos && a.saldo_inicial == b.saldo_inicial && a.total == b.total
            && a.suma_propinas == b.suma_propinas;
    }

    // One stamp: the statement must touch exactly the rows counted.
    void sella(db::Database& base, const QString& sql, const db::Params& valores, int64_t esperadas, const QString& que)
    {
        const int64_t hechas = base.execute(sql, valores);
        if (hechas != esperadas)
            throw VqError(err::Generic,
                QStringLiteral("El cierre esperaba marcar %1 filas de %2 y marcó %3; no se ha guardado nada.")
                    .arg(esperadas)
                    .arg(que)
                    .arg(hechas));
    }

    // The treasury tables in the order they are stamped, with the section of
    // the view that counted them (-1: counted here) and whether only paid
    // rows are stamped.
    struct Tesoreria {
        const char* tabla;
        int seccion;
        bool pagados;
    };
    constexpr Tesoreria kTesoreria[] = {
        { "Recibos de Clientes", int(SeccionMovimiento::Recibos), true },
        { "Ingresos", int(SeccionMovimiento::Ingresos), false },
        { "Cobros de Notas de Venta", -1, true },
        { "Pagos a Proveedores", int(SeccionMovimiento::PagosProveedores), true },
        { "Pagos a Representantes", int(SeccionMovimiento::PagosRepresentantes), true },
        { "Pagos a Camareros", int(SeccionMovimiento::PagosCamareros), true },
        { "Gastos", int(SeccionMovimiento::Gastos), false },
        { "Pagos de Notas de Compra", -1, true },
    };

    struct Notas {
        int64_t filas = 0;
        Currency suma;
    };

    // The open, paid rows of a notes table of the till, summed in the main
    // currency whatever each row's own.
    Notas cuenta_notas(db::Database& base, const QString& tabla, int32_t caja)
    {
        Notas n;
        const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
        auto c = base.openCursor(
            QStringLiteral("SELECT [Importe], [Moneda] FROM [%1] WHERE [Caja]=? AND [Estado]=? AND [Historico]=?")
                .arg(tabla),
            { caja, QStringLiteral("Pagado"), -1 });
        for (; !c->eof(); c->moveNext(), ++n.filas)
            n.suma += documentos::importe_movimiento(c->value(0), c->value(1), reglas);
        return n;
    }

    QVariant numero_o_vacio(const std::optional<int32_t>& n) { return n ? QString::number(*n) : QString(); }
    QVariant dinero(Currency c) { return QVariant::fromValue(c); }

} // namespace guarda_cierre_detalle

bool importe_caja_numerico(const QString& texto)
{
    try {
        lee_importe_mostrado(texto);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString documento_cierre(const QDate& hoy)
{
    return QStringLiteral("Cierre caja ") + vb::format(QDateTime(hoy, QTime(0, 0)), QStringLiteral("Short Date"));
}

ResultadoGuardaCierre guarda_cierre_caja(const EntradaGuardaCierre& e, const std::function<void()>& tras_sellar)
{
    using namespace guarda_cierre_detalle;
    // What is checked before anything is locked.
    if (e.fecha.trimmed().isEmpty())
        throw VqError(err::TypeMismatch, QStringLiteral("La fecha del cierre está vacía."));
    const QDateTime fecha = texto_a_fecha(e.fecha);
    const QString texto_turno = settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno")).trimmed();
    bool turno_ok = false;
    const int32_t turno = texto_turno.toInt(&turno_ok);
    if (!turno_ok)
        throw VqError(err::TypeMismatch, QStringLiteral("No hay un turno actual válido (\"%1\").").arg(texto_turno));
    // Nothing counted (an empty box, its prompt) is 0; a counted cash that
    // is no figure of the main currency is never stored as 0.
    const bool sin_contar
        = e.importe_caja.trimmed().isEmpty() || e.importe_caja == QStringLiteral("Introduzca importe caja");
    const std::optional<Currency> leido
        = sin_contar ? std::optional<Currency>(Currency()) : lee_importe_tecleado(e.importe_caja, estado().MonedaPrincipal);
    if (!leido)
        throw VqError(err::TypeMismatch, texto_importe_rechazado(e.importe_caja, estado().MonedaPrincipal));
    const Currency contado = *leido;
    const QString importe_texto = sin_contar ? QStringLiteral("0") : e.importe_caja;

    ResultadoGuardaCierre r;
    db::Database& base = base_empresa_abierta();
    db::Transaction transaccion(base); // takes the write lock: no other terminal writes until the end

    // The closing counted again under the lock, with the counted cash.
    EntradaVistaCierre ev;
    ev.caja = e.caja;
    ev.cierre_consultado = -1;
    ev.importe_caja = importe_texto;
    ev.hoy = e.hoy;
    ev.con_filas = false;
    const VistaCierre ahora = muestra_cierre_caja(ev);
    if (!mismas_figuras(ahora.figuras, e.figuras)) {
        r.estado = EstadoGuardado::Cambiado;
        return r;
    }
    if (!ahora.cierre_habilitado) {
        r.estado = EstadoGuardado::Rechazado;
        r.mensajes = ahora.mensajes;
        return r;
    }
    const FigurasCierre& f = ahora.figuras;

    // The report reads the open movements and the shift as they stand now.
    if (e.informe) {
        try {
            r.informe_html = genera_informe_cierre_html(*e.informe);
        } catch (const std::exception& ex) {
            r.error_informe = QString::fromUtf8(ex.what());
        }
    }

    Notas notas[2];
    notas[0] = cuenta_notas(base, QStringLiteral("Cobros de Notas de Venta"), e.caja);
    notas[1] = cuenta_notas(base, QStringLiteral("Pagos de Notas de Compra"), e.caja);

    const auto& s = f.sumas_movimientos;
    auto sm = [&](SeccionMovimiento x) { return dinero(s[size_t(x)]); };
    base.execute(QStringLiteral(
                     "INSERT INTO [Histórico Cierres Caja] ([Caja], [Fecha], [Suma Tickets Efectivo], "
                     "[Suma Tickets Tarjeta], [Suma Recibos Clientes], [Suma Ingresos], [Suma Pagos Proveed], "
                     "[Suma Pagos Repre], [Suma Pagos Camareros], [Suma Gastos], [Cobros N Venta], [Pagos N Compra], "
                     "[Saldo Inicial Caja], [Total], [Importe caja], [Camarero], [Ticket Inicial Efectivo], "
                     "[Ticket Final Efectivo], [Ticket Inicial Tarjeta], [Ticket Final Tarjeta], "
                     "[N Tickets Incluidos Efectivo], [N Tickets Incluidos Tarjeta]) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { e.caja, QDateTime(fecha.date(), QTime(0, 0)), dinero(f.suma_efectivo), dinero(f.suma_tarjeta),
            sm(SeccionMovimiento::Recibos), sm(SeccionMovimiento::Ingresos), sm(SeccionMovimiento::PagosProveedores),
            sm(SeccionMovimiento::PagosRepresentantes), sm(SeccionMovimiento::PagosCamareros),
            sm(SeccionMovimiento::Gastos), dinero(notas[0].suma), dinero(notas[1].suma), dinero(f.saldo_inicial),
            dinero(f.total), dinero(contado), e.camarero, numero_o_vacio(f.ticket_inicial_efectivo),
            numero_o_vacio(f.ticket_final_efectivo), numero_o_vacio(f.ticket_inicial_tarjeta),
            numero_o_vacio(f.ticket_final_tarjeta), QString::number(f.num_efectivo), QString::number(f.num_tarjeta) });
    const auto numero = int32_t(base.lastInsertId());

    int nota = 0;
    for (const Tesoreria& t : kTesoreria) {
        const QString tabla = QString::fromUtf8(t.tabla);
        QString sql = QStringLiteral("UPDATE [%1] SET [Historico]=? WHERE [Caja]=? AND [Historico]=?").arg(tabla);
        db::Params valores { numero, e.caja, -1 };
        if (t.pagados) {
            sql += QStringLiteral(" AND [Estado]=?");
            valores.positional << QStringLiteral("Pagado");
        }
        const int64_t esperadas = t.seccion >= 0 ? int64_t(f.num_movimientos[size_t(t.seccion)]) : notas[nota++].filas;
        sella(base, sql, valores, esperadas, tabla);
    }

    const QString camarero = settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero"));
    const QDateTime momento = QDateTime::currentDateTime();
    base.execute(
        QStringLiteral("UPDATE [Turnos] SET [Estado]=?, [Fecha]=?, [Hora]=?, [Camarero]=? WHERE [Codigo]=?"),
        { QStringLiteral("Cerrado"), QDateTime(e.hoy, QTime(0, 0)), QDateTime(QDate(1899, 12, 30), momento.time()),
            camarero.isEmpty() ? QStringLiteral("0") : camarero, turno });

    const auto tickets = int64_t(f.tickets.size());
    const QString donde = QStringLiteral(" WHERE [Facturado]=? AND [Caja]=? AND [Aplazado]=?");
    sella(base,
        QStringLiteral("INSERT INTO [Tickets en Facturas de Venta] ([Numero Ticket]) SELECT [Numero] FROM [") + kCabecera
            + u']' + donde,
        { false, e.caja, false }, tickets, QStringLiteral("Tickets en Facturas de Venta"));
    sella(base,
        QStringLiteral("UPDATE [") + kCabecera + QStringLiteral("] SET [Facturado]=?, [Documento]=?, [Historico]=?")
            + donde,
        { true, documento_cierre(e.hoy), numero, false, e.caja, false }, tickets, kCabecera);

    if (tras_sellar)
        tras_sellar();
    try {
        transaccion.commit();
    } catch (const VqError& ex) {
        if (ex.numero() != db::dberr::CommitUnknown)
            throw;
        r.estado = EstadoGuardado::Incierto;
        r.numero = numero;
        r.commit = db::unknownCommitOf(ex);
        return r;
    }
    r.estado = EstadoGuardado::Guardado;
    r.numero = numero;
    return r;
}

std::optional<CuentaCorreoCierre> lee_cuenta_correo_cierre()
{
    const QString nombre = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("UsuarioDelCorreo"));
    auto base = usuarios::abre_base_usuarios();
    auto rs = base->openRecordset(
        QStringLiteral("SELECT * FROM [Usuarios] WHERE [Nombre] = ?"), db::RecordsetType::Snapshot, { nombre });
    if (rs->eof())
        return std::nullopt;
    auto campo = [&](const char* n) { return formatea_valor(rs->value(QString::fromLatin1(n))); };
    CuentaCorreoCierre c;
    c.puerto = texto_a_long(campo("PUERTO"));
    c.servidor = campo("SMTP");
    c.autenticacion = int(texto_a_long(campo("AUTH")));
    c.usuario = campo("USUARIO CORREO");
    c.contrasena = decryptSecret(campo("PASS CORREO"));
    c.ssl = texto_a_long(campo("SSL")) == 1;
    c.remitente = campo("USUARIO CORREO");
    c.destino = campo("MAIL");
    return c;
}

QString asunto_correo_cierre()
{
    const EstadoGlobal& e = estado();
    return QStringLiteral("Cierre de caja - ") + e.NombreComercialEmpresa + QStringLiteral(" - ") + e.RazonSocialEmpresa;
}

QString envia_correo_cierre(const CuentaCorreoCierre& cuenta, const QString& html, long segundos)
{
    usuarios::EnvioCorreo envio;
    envio.Port = cuenta.puerto;
    envio.Server = cuenta.servidor;
    envio.AuthenticationType = cuenta.autenticacion;
    envio.Username = cuenta.usuario;
    envio.Password = cuenta.contrasena;
    envio.UseSSL = cuenta.ssl;
    envio.MailFrom = cuenta.remitente;
    envio.SendTo = cuenta.destino;
    envio.MessageSubject = asunto_correo_cierre();
    envio.MessageText = html;
    envio.Html = true;
    envio.SegundosConexion = std::min(segundos, 20L);
    envio.SegundosEnvio = segundos;
    const QString rechazo = usuarios::motivo_rechazo_envio(envio);
    if (!rechazo.isEmpty())
        return rechazo;
    QString error;
    bool enviado = false;
    envio.SendSMTP = [&] { enviado = true; };
    envio.ErrorSMTP = [&](int32_t numero, const QString& descripcion) {
        error = QStringLiteral("Error %1: %2").arg(numero).arg(descripcion);
    };
    envio.envia();
    if (enviado)
        return {};
    return error.isEmpty() ? QStringLiteral("El servidor de correo no aceptó el mensaje.") : error;
}

} // namespace vq::caja
