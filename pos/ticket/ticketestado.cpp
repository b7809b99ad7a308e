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

    // The names of a list of bracketed columns.
    QStringList separa_nombres_huella(const char* campos)
    {
        QStringList r;
        for (QString n : QString::fromLatin1(campos).split(u',')) {
            n = n.trimmed();
            r << n.mid(1, n.size() - 2);
        }
        return r;
    }
    // Worked out once: the lists are the two constants here.
    const QStringList& nombres_huella(const char* campos)
    {
        static const QStringList cabecera = separa_nombres_huella(kCamposCabeceraHuella);
        static const QStringList lineas = separa_nombres_huella(kCamposLineasHuella);
        return campos == kCamposCabeceraHuella ? cabecera : lineas;
    }

    // Each value as its kind and its content: texts as they are, numbers by
    // their bits; the rest as text. Values that read back alike are taken
    // alike whatever way they were stored: an empty text is no value, and a
    // zero has no sign. Fingerprints are only compared with fingerprints
    // taken in the same way, never stored.
    void anade_valor_huella(QByteArray& h, const QVariant& v)
    {
        const auto anade = [&h](char tipo, const void* datos, qsizetype n) {
            h.append(tipo);
            h.append(static_cast<const char*>(datos), n);
        };
        const int tipo = v.isValid() ? v.metaType().id() : QMetaType::UnknownType;
        if (tipo == QMetaType::QString) {
            const QString* t = static_cast<const QString*>(v.constData());
            if (t->isEmpty())
                h.append('\x01');
            else
                anade('s', t->constData(), t->size() * qsizetype(sizeof(QChar)));
        } else if (db::isNull(v)) {
            h.append('\x01');
        } else {
            switch (tipo) {
            case QMetaType::Double: {
                double d = *static_cast<const double*>(v.constData());
                if (d == 0)
                    d = 0;
                anade('d', &d, sizeof d);
                break;
            }
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UInt: {
                const qint64 n = v.toLongLong();
                anade('i', &n, sizeof n);
                break;
            }
            case QMetaType::Bool: {
                const char b = v.toBool() ? 1 : 0;
                anade('b', &b, 1);
                break;
            }
            default: {
                const QString t = db::toText(v);
                anade('t', t.constData(), t.size() * qsizetype(sizeof(QChar)));
                break;
            }
            }
        }
        h.append('\x1f');
    }

    // The columns of the fingerprint in a cursor that reads more (or other)
    // columns: their places, -1 for a column it lacks.
    std::vector<int> indices_huella(const db::Cursor& c, const char* campos)
    {
        std::vector<int> r;
        for (const QString& n : nombres_huella(campos))
            r.push_back(c.fieldIndex(n));
        return r;
    }

    void anade_fila_huella(QByteArray& h, const db::Cursor& c, const std::vector<int>& indices)
    {
        for (const int i : indices)
            anade_valor_huella(h, i < 0 ? QVariant() : c.value(i));
        h.append('\x1e');
    }

    // The stored header's state and fingerprint columns, in one read.
    const QString& sql_cabecera_comprobada()
    {
        static const QString sql = QStringLiteral("SELECT [Aplazado], [Facturado], [Historico], [flag], %1 FROM [Cabecera "
                                                  "Tickets de Venta] WHERE [Numero] = ?")
                                       .arg(QLatin1String(kCamposCabeceraHuella));
        return sql;
    }
    const QString& sql_lineas_huella()
    {
        static const QString sql
            = QStringLiteral("SELECT %1 FROM [Lineas Tickets de Venta] WHERE [Numero] = ? ORDER BY [Linea]")
                  .arg(QLatin1String(kCamposLineasHuella));
        return sql;
    }

} // namespace

struct CalculoHuellaTicket::Datos {
    // The values' image: kept whole and compared whole (no digest that two
    // different tickets could share; a few kilobytes per screen).
    QByteArray h;
    std::vector<int> cabecera;
    std::vector<int> lineas;
    bool conCabecera = false;
};

CalculoHuellaTicket::CalculoHuellaTicket()
    : d(std::make_unique<Datos>())
{
    d->h.reserve(8192);
}
CalculoHuellaTicket::~CalculoHuellaTicket() = default;

void CalculoHuellaTicket::cabecera(const db::Cursor& c)
{
    if (d->cabecera.empty())
        d->cabecera = indices_huella(c, kCamposCabeceraHuella);
    anade_fila_huella(d->h, c, d->cabecera);
    d->conCabecera = true;
}

void CalculoHuellaTicket::cabecera(const QVariantMap& fila)
{
    for (const QString& n : nombres_huella(kCamposCabeceraHuella)) {
        auto it = fila.constFind(n);
        if (it == fila.constEnd())
            for (auto j = fila.constBegin(); j != fila.constEnd(); ++j)
                if (j.key().compare(n, Qt::CaseInsensitive) == 0) {
                    it = j;
                    break;
                }
        anade_valor_huella(d->h, it == fila.constEnd() ? QVariant() : *it);
    }
    d->h.append('\x1e');
    d->conCabecera = true;
}

namespace {
    // A line's columns are of known kinds (kCamposLineasHuella): the line
    // number and the figures are numbers, the rest texts. Each is taken as
    // a number or a text whatever way it was stored, so that a line read
    // from the file and the same line as written give the same bytes.
    constexpr bool kNumeroLineaHuella[] = { true, false, false, false, false, true, true, true, true };

    void anade_numero_huella(QByteArray& h, double v)
    {
        if (v == 0)
            v = 0;
        h.append('d');
        h.append(reinterpret_cast<const char*>(&v), sizeof v);
        h.append('\x1f');
    }
    void anade_texto_huella(QByteArray& h, const QString& t)
    {
        if (t.isEmpty()) {
            h.append('\x01');
        } else {
            h.append('s');
            h.append(reinterpret_cast<const char*>(t.constData()), t.size() * qsizetype(sizeof(QChar)));
        }
        h.append('\x1f');
    }
} // namespace

void CalculoHuellaTicket::linea(const db::Cursor& c)
{
    if (d->lineas.empty())
        d->lineas = indices_huella(c, kCamposLineasHuella);
    for (size_t k = 0; k < d->lineas.size(); ++k) {
        const int i = d->lineas[k];
        // A Null text reads as an empty one, which counts as no value.
        if (i < 0 || (kNumeroLineaHuella[k] && c.isNull(i)))
            anade_texto_huella(d->h, QString());
        else if (kNumeroLineaHuella[k])
            anade_numero_huella(d->h, c.number(i));
        else
            anade_texto_huella(d->h, c.text(i));
    }
    d->h.append('\x1e');
}

void CalculoHuellaTicket::linea(const LineaHuella& l)
{
    anade_numero_huella(d->h, double(l.linea));
    for (const QString* t : { &l.articulo, &l.descripcion, &l.talla, &l.detalle })
        anade_texto_huella(d->h, *t);
    for (const double n : { l.cantidad, l.precio, l.descuento, l.iva })
        anade_numero_huella(d->h, n);
    d->h.append('\x1e');
}

QByteArray CalculoHuellaTicket::resultado() const { return d->conCabecera ? d->h : QByteArray(); }

namespace {
    const QString& sql_cabecera_huella()
    {
        static const QString sql = QStringLiteral("SELECT %1 FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?")
                                       .arg(QLatin1String(kCamposCabeceraHuella));
        return sql;
    }
} // namespace

QByteArray huella_ticket_escrito(db::Database& base, int64_t numero, const std::vector<LineaHuella>& lineas)
{
    CalculoHuellaTicket h;
    {
        auto c = base.openCursor(sql_cabecera_huella(), { qlonglong(numero) });
        if (c->eof())
            return {};
        h.cabecera(*c);
    }
    for (const LineaHuella& l : lineas)
        h.linea(l);
    return h.resultado();
}

QByteArray huella_ticket_guardado(db::Database& base, int64_t numero)
{
    CalculoHuellaTicket h;
    {
        auto c = base.openCursor(sql_cabecera_huella(), { qlonglong(numero) });
        if (c->eof())
            return {};
        h.cabecera(*c);
    }
    auto c = base.openCursor(sql_lineas_huella(), { qlonglong(numero) });
    for (; !c->eof(); c->moveNext())
        h.linea(*c);
    return h.resultado();
}

EstadoTicketGuardado comprueba_ticket_guardado(
    db::Database& base, int64_t numero, const QString& terminal, bool aplazado, const QByteArray& huella)
{
    return comprueba_ticket_guardado(base, numero, terminal, aplazado, huella, nullptr);
}

EstadoTicketGuardado comprueba_ticket_guardado(db::Database& base, int64_t numero, const QString& terminal,
    bool aplazado, const QByteArray& huella, std::vector<LineaTicketLeida>* lineas)
{
    EstadoTicketGuardado r;
    r.numero = numero;
    CalculoHuellaTicket calculo;
    {
        // The state and what the fingerprint takes of the header, in one read.
        auto c = base.openCursor(sql_cabecera_comprobada(), { qlonglong(numero) });
        if (c->eof()) {
            r.rechazo = RechazoTicket::NoExiste;
            return r;
        }
        const bool estaAplazado = db::toBool(c->value(0));
        const bool enCierre = db::toBool(c->value(1));
        r.historico = c->value(2);
        r.flag = db::toText(c->value(3));
        if (enCierre)
            r.rechazo = RechazoTicket::EnCierre;
        else if (vb::val(r.flag) != 0 && r.flag != terminal)
            r.rechazo = RechazoTicket::EnUso;
        else if (aplazado && !estaAplazado)
            r.rechazo = RechazoTicket::Cobrado;
        if (!r.aceptado() || (huella.isEmpty() && !lineas))
            return r;
        calculo.cabecera(*c);
    }
    // The lines, read once for the fingerprint and for the write that goes on.
    auto c = base.openCursor(sql_lineas_huella(), { qlonglong(numero) });
    const int cArticulo = c->fieldIndex(QStringLiteral("Articulo"));
    const int cCantidad = c->fieldIndex(QStringLiteral("Cantidad"));
    for (; !c->eof(); c->moveNext()) {
        calculo.linea(*c);
        if (lineas)
            lineas->push_back({ db::toText(c->value(cArticulo)), c->value(cCantidad) });
    }
    if (!huella.isEmpty() && calculo.resultado() != huella)
        r.rechazo = RechazoTicket::Cambiado;
    return r;
}

void exige_ticket_guardado(db::Database& base, int64_t numero, const QString& terminal, bool aplazado,
    const QByteArray& huella, std::vector<LineaTicketLeida>* lineas)
{
    EstadoTicketGuardado e = comprueba_ticket_guardado(base, numero, terminal, aplazado, huella, lineas);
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
