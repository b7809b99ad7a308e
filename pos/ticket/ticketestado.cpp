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

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>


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

    // The stored header's state and fingerprint columns, in one read: the
    // fingerprint's after the four of the state.
    constexpr int kColumnasEstadoComprobado = 4;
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
    // The same lines with the article each one's whole code names (the
    // article's key is its code: at most one a line), after the
    // fingerprint's columns.
    constexpr int kColumnaReferenciaLeida = 9;
    const QString& sql_lineas_con_articulos()
    {
        static const QString sql = [] {
            QStringList campos;
            for (const QString& n : separa_nombres_huella(kCamposLineasHuella))
                campos << QStringLiteral("l.[%1]").arg(n);
            return QStringLiteral("SELECT %1, a.[Referencia], a.[No Actualizar Stock], a.[Compuesto], "
                                  "(a.[ventaLocal] = -1) FROM [Lineas Tickets de Venta] AS l LEFT JOIN [Articulos] "
                                  "AS a ON a.[Referencia] = l.[Articulo] WHERE l.[Numero] = ? ORDER BY l.[Linea]")
                .arg(campos.join(QStringLiteral(", ")));
        }();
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

void CalculoHuellaTicket::cabecera(const db::Cursor& c, int primera)
{
    if (d->cabecera.empty())
        for (qsizetype k = 0; k < nombres_huella(kCamposCabeceraHuella).size(); ++k)
            d->cabecera.push_back(primera + int(k));
    cabecera(c);
}

void CalculoHuellaTicket::linea(const db::Cursor& c, int primera)
{
    if (d->lineas.empty())
        for (qsizetype k = 0; k < nombres_huella(kCamposLineasHuella).size(); ++k)
            d->lineas.push_back(primera + int(k));
    linea(c);
}

void CalculoHuellaTicket::cabecera(const QVariantList& valores)
{
    for (const QVariant& v : valores)
        anade_valor_huella(d->h, v);
    d->h.append('\x1e');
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

    // One line's part of the image, put together before it is added.
    using Fila = QVarLengthArray<char, 512>;

    void anade_numero_huella(Fila& h, double v)
    {
        if (v == 0)
            v = 0;
        const qsizetype en = h.size();
        h.resize(en + qsizetype(sizeof v) + 2);
        char* o = h.data() + en;
        o[0] = 'd';
        std::memcpy(o + 1, &v, sizeof v);
        o[1 + sizeof v] = '\x1f';
    }
    // A line's texts go in as their UTF-8 bytes, the way they are stored: a
    // line read from the file gives them without a conversion, and a line
    // being written has them converted for the write anyway.
    void anade_texto_huella(Fila& h, QByteArrayView t)
    {
        const qsizetype en = h.size();
        if (t.isEmpty()) {
            h.resize(en + 2);
            h.data()[en] = '\x01';
            h.data()[en + 1] = '\x1f';
            return;
        }
        h.resize(en + t.size() + 2);
        char* o = h.data() + en;
        o[0] = 's';
        std::memcpy(o + 1, t.data(), size_t(t.size()));
        o[1 + t.size()] = '\x1f';
    }
} // namespace

namespace {
    // One stored column of a line, as its view gives it.
    void anade_columna_linea_huella(Fila& fila, const db::Cursor& c, int i, bool numero, const db::CellView& v)
    {
        // A Null text reads as an empty one, which counts as no value.
        if (v.kind == db::Cell::Null) {
            anade_texto_huella(fila, {});
        } else if (numero) {
            anade_numero_huella(fila, c.number(i, v));
        } else if ((v.kind == db::Cell::Text || v.kind == db::Cell::Blob) && v.size > 0) {
            // A stored text as it is.
            anade_texto_huella(fila, v.bytes());
        } else {
            // Anything else (an empty text too) as the text a read gives of it.
            const QString t = c.text(i, v);
            anade_texto_huella(fila, t.isEmpty() ? QByteArray() : t.toUtf8());
        }
    }
} // namespace

void CalculoHuellaTicket::linea(const db::Cursor& c, const db::CellView* fila)
{
    if (d->lineas.empty())
        d->lineas = indices_huella(c, kCamposLineasHuella);
    Fila imagen;
    for (size_t k = 0; k < d->lineas.size(); ++k) {
        const int i = d->lineas[k];
        if (i < 0)
            anade_texto_huella(imagen, {});
        else
            anade_columna_linea_huella(imagen, c, i, kNumeroLineaHuella[k], fila[i]);
    }
    imagen.append('\x1e');
    d->h.append(imagen.constData(), imagen.size());
}

void CalculoHuellaTicket::linea(const db::Cursor& c)
{
    if (d->lineas.empty())
        d->lineas = indices_huella(c, kCamposLineasHuella);
    // The row is put together first and added to the image at once.
    Fila fila;
    const size_t n = d->lineas.size();
    // The stretch of the row's columns that holds the fingerprint's, read at
    // once (in the queries of the checks, exactly those).
    int desde = -1, hasta = -1;
    for (const int i : d->lineas)
        if (i >= 0) {
            desde = desde < 0 ? i : std::min(desde, i);
            hasta = std::max(hasta, i);
        }
    QVarLengthArray<db::CellView, 32> v(desde < 0 ? 0 : hasta - desde + 1);
    if (desde >= 0)
        c.views(desde, int(v.size()), v.data());
    for (size_t k = 0; k < n; ++k) {
        const int i = d->lineas[k];
        if (i < 0)
            anade_texto_huella(fila, {});
        else
            anade_columna_linea_huella(fila, c, i, kNumeroLineaHuella[k], v[i - desde]);
    }
    fila.append('\x1e');
    d->h.append(fila.constData(), fila.size());
}

namespace {
    // A text of a line being written, as its stored UTF-8 bytes: a text of
    // plain ASCII goes in as it is, without a conversion of its own.
    void anade_texto_escrito_huella(Fila& h, const QString& t)
    {
        if (t.isEmpty()) {
            anade_texto_huella(h, {});
            return;
        }
        const QChar* p = t.constData();
        const qsizetype n = t.size();
        bool ascii = true;
        for (qsizetype i = 0; ascii && i < n; ++i)
            ascii = p[i].unicode() < 0x80;
        if (!ascii) {
            anade_texto_huella(h, t.toUtf8());
            return;
        }
        const qsizetype en = h.size();
        h.resize(en + n + 2);
        char* o = h.data() + en;
        *o++ = 's';
        for (qsizetype i = 0; i < n; ++i)
            *o++ = char(p[i].unicode());
        *o = '\x1f';
    }
} // namespace

void CalculoHuellaTicket::linea(const LineaHuella& l)
{
    Fila fila;
    anade_numero_huella(fila, double(l.linea));
    for (const QString* t : { &l.articulo, &l.descripcion, &l.talla, &l.detalle })
        anade_texto_escrito_huella(fila, *t);
    for (const double n : { l.cantidad, l.precio, l.descuento, l.iva })
        anade_numero_huella(fila, n);
    fila.append('\x1e');
    d->h.append(fila.constData(), fila.size());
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
        h.cabecera(*c, 0);
    }
    for (const LineaHuella& l : lineas)
        h.linea(l);
    return h.resultado();
}

QByteArray huella_ticket_escrito(db::Database& base, int64_t numero, const QList<QPair<QString, QVariant>>& cabecera,
    const QVariantMap& leidos, const std::vector<LineaHuella>& lineas)
{
    const QStringList& nombres = nombres_huella(kCamposCabeceraHuella);
    QStringList escritos;
    QVariantList valores;
    // Each fingerprint column: the place of its written value, or its value
    // as read.
    QVarLengthArray<qsizetype, 32> lugar;
    QVariantList fila(nombres.size());
    for (qsizetype k = 0; k < nombres.size(); ++k) {
        const QString& n = nombres[k];
        // The writes name their columns as the fingerprint does; any other
        // spelling is looked for without regard to case.
        auto escrito = std::find_if(
            cabecera.cbegin(), cabecera.cend(), [&n](const QPair<QString, QVariant>& p) { return p.first == n; });
        if (escrito == cabecera.cend())
            escrito = std::find_if(cabecera.cbegin(), cabecera.cend(), [&n](const QPair<QString, QVariant>& p) {
                return p.first.compare(n, Qt::CaseInsensitive) == 0;
            });
        if (escrito != cabecera.cend()) {
            lugar.append(escritos.size());
            escritos << n;
            valores << escrito->second;
            continue;
        }
        auto leido = leidos.constFind(n);
        if (leido == leidos.constEnd())
            for (auto j = leidos.constBegin(); j != leidos.constEnd(); ++j)
                if (j.key().compare(n, Qt::CaseInsensitive) == 0) {
                    leido = j;
                    break;
                }
        if (leido == leidos.constEnd())
            return huella_ticket_escrito(base, numero, lineas);
        lugar.append(-1);
        fila[k] = *leido;
    }
    const std::optional<QVariantList> guardados
        = base.storedValues(QStringLiteral("Cabecera Tickets de Venta"), escritos, valores);
    if (!guardados)
        return huella_ticket_escrito(base, numero, lineas);
    for (qsizetype k = 0; k < nombres.size(); ++k)
        if (lugar[k] >= 0)
            fila[k] = guardados->at(lugar[k]);
    CalculoHuellaTicket h;
    h.cabecera(fila);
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
        h.cabecera(*c, 0);
    }
    auto c = base.openCursor(sql_lineas_huella(), { qlonglong(numero) });
    for (; !c->eof(); c->moveNext())
        h.linea(*c, 0);
    return h.resultado();
}

EstadoTicketGuardado comprueba_ticket_guardado(
    db::Database& base, int64_t numero, const QString& terminal, bool aplazado, const QByteArray& huella)
{
    return comprueba_ticket_guardado(base, numero, terminal, aplazado, huella, nullptr, nullptr);
}

EstadoTicketGuardado comprueba_ticket_guardado(db::Database& base, int64_t numero, const QString& terminal,
    bool aplazado, const QByteArray& huella, std::vector<LineaTicketLeida>* lineas)
{
    return comprueba_ticket_guardado(base, numero, terminal, aplazado, huella, lineas, nullptr);
}

namespace {
    // The refusal of the stored header's state.
    RechazoTicket rechazo_guardado(bool estaAplazado, const QVariant& facturado, const QString& flag,
        const QString& terminal, bool aplazado)
    {
        if (db::toBool(facturado))
            return RechazoTicket::EnCierre;
        if (vb::val(flag) != 0 && flag != terminal)
            return RechazoTicket::EnUso;
        if (aplazado && !estaAplazado)
            return RechazoTicket::Cobrado;
        return RechazoTicket::Ninguno;
    }

    // A Yes/No column of a stored line's article (or a comparison), read
    // as db::toBool reads its value: a number is true when it is not 0.
    bool si_guardado(const db::Cursor& c, int i, const db::CellView& v)
    {
        if (v.kind == db::Cell::Integer || v.kind == db::Cell::Real)
            return v.d != 0;
        return db::toBool(c.value(i, v));
    }

    // Whether a kept read may stand for the stored ticket in the caller's
    // transaction: it is of this ticket, and nothing at all was written to
    // the file since the transaction that read it (another terminal's
    // commit or a write of this one), as the mark read now under the write
    // lock says.
    bool lectura_vigente(db::Database& base, int64_t numero, const LecturaTicketGuardado* retenida)
    {
        if (!retenida || retenida->numero != numero || base.transactionDepth() == 0)
            return false;
        const std::optional<db::ChangeMark> marca = base.changeMark();
        return marca && *marca == retenida->marca;
    }
} // namespace

EstadoTicketGuardado comprueba_ticket_guardado(db::Database& base, int64_t numero, const QString& terminal,
    bool aplazado, const QByteArray& huella, std::vector<LineaTicketLeida>* lineas,
    const LecturaTicketGuardado* retenida, LecturaTicketGuardado* leida)
{
    EstadoTicketGuardado r;
    r.numero = numero;
    if (lectura_vigente(base, numero, retenida)) {
        // The stored ticket is what the kept read found: the same check on it.
        const LecturaTicketGuardado& k = *retenida;
        r.facturado = k.facturado;
        r.historico = k.historico;
        r.flag = k.flag;
        r.rechazo = rechazo_guardado(k.aplazado, k.facturado, k.flag, terminal, aplazado);
        if (leida)
            *leida = LecturaTicketGuardado { k.marca, k.numero, k.aplazado, k.facturado, k.historico, k.flag, k.huella, {} };
        if (!r.aceptado() || (huella.isEmpty() && !lineas))
            return r;
        if (lineas)
            *lineas = k.lineas;
        if (!huella.isEmpty() && k.huella != huella)
            r.rechazo = RechazoTicket::Cambiado;
        return r;
    }
    CalculoHuellaTicket calculo;
    bool estaAplazado = false;
    {
        // The state and what the fingerprint takes of the header, in one read.
        auto c = base.openCursor(sql_cabecera_comprobada(), { qlonglong(numero) });
        if (c->eof()) {
            r.rechazo = RechazoTicket::NoExiste;
            return r;
        }
        estaAplazado = db::toBool(c->value(0));
        r.facturado = c->value(1);
        r.historico = c->value(2);
        r.flag = db::toText(c->value(3));
        r.rechazo = rechazo_guardado(estaAplazado, r.facturado, r.flag, terminal, aplazado);
        if (leida)
            *leida = LecturaTicketGuardado { {}, numero, estaAplazado, r.facturado, r.historico, r.flag, {}, {} };
        if (!r.aceptado() || (huella.isEmpty() && !lineas))
            return r;
        calculo.cabecera(*c, kColumnasEstadoComprobado);
    }
    // The lines, read once for the fingerprint and for the write that goes on
    // (with their articles).
    auto c = base.openCursor(lineas ? sql_lineas_con_articulos() : sql_lineas_huella(), { qlonglong(numero) });
    if (lineas) {
        // Each row's columns read once: the fingerprint's, then the article's.
        const int n = c->fieldCount();
        QVarLengthArray<db::CellView, 16> v(n);
        // Their places among the fingerprint's columns.
        constexpr int cArticulo = 1;
        constexpr int cCantidad = 5;
        const int a = kColumnaReferenciaLeida;
        for (; !c->eof(); c->moveNext()) {
            c->views(0, n, v.data());
            calculo.linea(*c, v.constData());
            LineaTicketLeida l;
            // A stored text as a read gives it (db::toText of its value).
            l.articulo = v[cArticulo].kind == db::Cell::Text ? c->text(cArticulo, v[cArticulo])
                                                               : db::toText(c->value(cArticulo, v[cArticulo]));
            l.cantidad = c->value(cCantidad, v[cCantidad]);
            if (v[a].kind != db::Cell::Null) {
                l.enFichero = true;
                // The article's code is mostly the line's as it is.
                const bool igual = v[a].kind == db::Cell::Text && v[cArticulo].kind == db::Cell::Text
                    && v[a].bytes() == v[cArticulo].bytes();
                l.referencia = igual ? l.articulo : c->text(a, v[a]);
                l.sinStock = si_guardado(*c, a + 1, v[a + 1]);
                l.compuesto = si_guardado(*c, a + 2, v[a + 2]);
                l.ventaLocal = si_guardado(*c, a + 3, v[a + 3]);
            }
            lineas->push_back(std::move(l));
        }
    } else {
        for (; !c->eof(); c->moveNext())
            calculo.linea(*c, 0);
    }
    if (leida)
        leida->huella = calculo.resultado();
    if (!huella.isEmpty() && calculo.resultado() != huella)
        r.rechazo = RechazoTicket::Cambiado;
    return r;
}

EstadoTicketGuardado exige_ticket_guardado(db::Database& base, int64_t numero, const QString& terminal, bool aplazado,
    const QByteArray& huella, std::vector<LineaTicketLeida>* lineas, const LecturaTicketGuardado* retenida)
{
    EstadoTicketGuardado e = comprueba_ticket_guardado(base, numero, terminal, aplazado, huella, lineas, retenida);
    if (!e.aceptado())
        throw TicketRechazado { std::move(e) };
    return e;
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
        return QStringLiteral("Este ticket se encuentra ya en el cierre de caja Nº ") + formatea_valor(e.historico);
    case RechazoTicket::Cobrado:
        return QStringLiteral("Tickets ya Cobrado no se puede modificar");
    case RechazoTicket::Cambiado:
        return QStringLiteral("Otro terminal ha cambiado el ticket %1. Se muestra de nuevo como está guardado.")
            .arg(e.numero);
    }
    return {};
}

} // namespace vq::pos
