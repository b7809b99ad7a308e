// The one check every write of a stored ticket makes inside its transaction
// (the save and the charge, parking, the split, moving and merging tables,
// deleting), and the fingerprint that tells whether a stored ticket is still
// the one a screen shows.
#include "pos/ticket/ticketregistro.h"

#include "core/formato.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/vbruntime.h"

#include <QCryptographicHash>

namespace vq::pos {

namespace {

    // What a person sees of a ticket; the lock (flag, FechaFlag), the bill
    // mark (Documento) and the kitchen marks are left out: this terminal
    // writes those itself on a ticket it keeps showing.
    const char* const kCamposCabeceraHuella = "[Fecha], [Hora], [Personas], [Moneda], [Cliente], [Caja], [Camarero], "
                                              "[Mesa], [Cuenta], [Forma de Pago], [Entrega], [Notas], [Descuento PP], "
                                              "[Porcentaje Propina], [Importe Propina], [Aplazado], [Facturado]";
    const char* const kCamposLineasHuella
        = "[Linea], [Articulo], [Descripcion], [Talla], [Detalle], [Cantidad], [Precio], [Descuento], [IVA]";

    void anade_fila_huella(QCryptographicHash& h, db::Cursor& c)
    {
        for (int i = 0; i < c.fieldCount(); ++i) {
            const QVariant v = c.value(i);
            h.addData((db::isNull(v) ? QStringLiteral("\x01") : db::toText(v)).toUtf8());
            h.addData(QByteArrayView("\x1f", 1));
        }
        h.addData(QByteArrayView("\x1e", 1));
    }

} // namespace

QByteArray huella_ticket_guardado(db::Database& base, int64_t numero)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    {
        auto c = base.openCursor(QStringLiteral("SELECT %1 FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?")
                                     .arg(QLatin1String(kCamposCabeceraHuella)),
            { qlonglong(numero) });
        if (c->eof())
            return {};
        anade_fila_huella(h, *c);
    }
    auto c
        = base.openCursor(QStringLiteral("SELECT %1 FROM [Lineas Tickets de Venta] WHERE [Numero] = ? ORDER BY [Linea]")
                              .arg(QLatin1String(kCamposLineasHuella)),
            { qlonglong(numero) });
    for (; !c->eof(); c->moveNext())
        anade_fila_huella(h, *c);
    return h.result();
}

EstadoTicketGuardado comprueba_ticket_guardado(
    db::Database& base, int64_t numero, const QString& terminal, bool aplazado, const QByteArray& huella)
{
    EstadoTicketGuardado r;
    r.numero = numero;
    auto c = base.openCursor(QStringLiteral("SELECT [Aplazado], [Facturado], [Historico], [flag] FROM [Cabecera "
                                            "Tickets de Venta] WHERE [Numero] = ?"),
        { qlonglong(numero) });
    if (c->eof()) {
        r.rechazo = RechazoTicket::NoExiste;
        return r;
    }
    const bool estaAplazado = db::toBool(c->value(0));
    const bool enCierre = db::toBool(c->value(1));
    r.historico = c->value(2);
    r.flag = db::toText(c->value(3));
    c->close();
    if (enCierre)
        r.rechazo = RechazoTicket::EnCierre;
    else if (vb::val(r.flag) != 0 && r.flag != terminal)
        r.rechazo = RechazoTicket::EnUso;
    else if (aplazado && !estaAplazado)
        r.rechazo = RechazoTicket::Cobrado;
    else if (!huella.isEmpty() && huella_ticket_guardado(base, numero) != huella)
        r.rechazo = RechazoTicket::Cambiado;
    return r;
}

void exige_ticket_guardado(
    db::Database& base, int64_t numero, const QString& terminal, bool aplazado, const QByteArray& huella)
{
    EstadoTicketGuardado e = comprueba_ticket_guardado(base, numero, terminal, aplazado, huella);
    if (!e.aceptado())
        throw TicketRechazado { std::move(e) };
}

QString texto_rechazo_ticket(const EstadoTicketGuardado& e)
{
    switch (e.rechazo) {
    case RechazoTicket::Ninguno:
        break;
    case RechazoTicket::NoExiste:
        return QStringLiteral("El ticket %1 ya no existe; otro terminal lo ha borrado").arg(e.numero);
    case RechazoTicket::EnUso:
        return texto_ticket_en_uso(e.flag);
    case RechazoTicket::EnCierre:
        return QStringLiteral("Este tickets se encuentra ya en el cierre de caja Nº ") + formatea_valor(e.historico);
    case RechazoTicket::Cobrado:
        return QStringLiteral("Tickets ya Cobrado no se puede modificar");
    case RechazoTicket::Cambiado:
        return QStringLiteral("Otro terminal ha cambiado el ticket %1. Se muestra de nuevo como está guardado.")
            .arg(e.numero);
    }
    return {};
}

} // namespace vq::pos
