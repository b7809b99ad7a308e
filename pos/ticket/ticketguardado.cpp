// Storing the ticket on the screen (as a ticket, or as a sales invoice above
// the company's limit), the save command, a new ticket, cancelling, parking,
// deleting, moving between the till's tickets, the search and leaving the
// screen.
//
// A ticket is written in one transaction: its header, the stock its stored
// lines had taken given back, the old lines removed, the lines on the screen
// written and their stock taken. A failure leaves the file as before the
// save; a kill at any moment leaves it as before or wholly after.
#include "pos/ticket/ticketpantalla.h"
#include "pos/ticket/ticketregistro.h"

#include "core/basedatos2.h"
#include "core/codigos.h"
#include "core/consultas.h"
#include "core/controllog.h"
#include "core/envioscocina.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "core/monedas.h"
#include "core/stock.h"
#include "documents/documentos.h"
#include "documents/ventafactura.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/server.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace vq::pos {

using namespace col_ticket;

namespace {

    const QString kCabeceraTicketsGuardado = QStringLiteral("Cabecera Tickets de Venta");

    // A stored ticket that another terminal holds: its mark.
    struct TicketEnUsoGuardado {
        QString flag;
    };

    // The whole number in front of the first "-" of a combo entry (0 for
    // none); never beeps.
    int32_t codigo_combo_guardado(const QString& item)
    {
        const int i = item.indexOf(u'-');
        if (i < 0)
            return 0;
        bool ok = false;
        const int v = item.left(i).trimmed().toInt(&ok);
        return ok ? v : 0;
    }

    // The ticket number typed in the number box: nothing for a text that is
    // not a plain whole number.
    std::optional<int32_t> numero_tecleado_guardado(const QString& texto)
    {
        bool ok = false;
        const qlonglong v = texto.trimmed().toLongLong(&ok);
        if (!ok || v <= 0 || v > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return int32_t(v);
    }

    bool contiene_signo_mas_guardado(const QString& texto) { return texto.contains(u'+'); }

    // Calls f with each article code a line books: both parts of "A+B",
    // each by itself, or the whole code.
    template <typename F>
    void codigos_linea_guardado(const QString& articulo, F&& f)
    {
        const qsizetype i = articulo.indexOf(u'+');
        if (i < 0) {
            f(articulo);
            return;
        }
        f(articulo.left(i));
        f(articulo.mid(i + 1));
    }

    bool existe_ticket_guardado(db::Database& base, const QString& cabecera, int32_t numero)
    {
        auto c = base.openCursor(QStringLiteral("SELECT [Numero] FROM [%1] WHERE [Numero] = ?").arg(cabecera), { numero });
        return !c->eof();
    }

    // The stock a save moves: each line's articles add up their quantity
    // (> 0 gives back, < 0 takes) and the article moves once, by the net
    // quantity, when the save ends. The articles that keep no stock, or that
    // are not on file, are left alone; the ones a line takes are marked as
    // sold in the premises.
    class MovimientoStockGuardado {
    public:
        explicit MovimientoStockGuardado(db::Database& base)
            : m_base(base)
        {
        }
        void mueve(const QString& articulo, double cantidad, bool marca)
        {
            codigos_linea_guardado(articulo, [&](const QString& codigo) {
                if (codigo.isEmpty())
                    return;
                Articulo& a = articulo_de(codigo);
                if (!a.llevaStock)
                    return;
                if (a.movido < 0) {
                    a.movido = qsizetype(m_movidos.size());
                    m_movidos.push_back(Movido { codigo, 0.0, false, a.compuesto, a.marcado });
                }
                Movido& m = m_movidos[size_t(a.movido)];
                m.cantidad += cantidad;
                m.marca = m.marca || marca;
            });
        }
        // An article that the read of the stored lines found with its line
        // (by the line's whole code), taken as precarga would take it: an
        // article of another spelling only when the two compare alike without
        // regard to case, none when the read found none.
        void conoce(const LineaTicketLeida& l)
        {
            const QString& k = l.articulo;
            if (k.isEmpty() || contiene_signo_mas_guardado(k) || m_articulos.contains(k))
                return;
            Articulo a;
            if (l.enFichero
                && (l.referencia == k
                    || (k.toCaseFolded() == l.referencia.toCaseFolded()
                        && QString::compare(k, l.referencia, Qt::CaseInsensitive) == 0)))
                a = Articulo { !l.sinStock, l.compuesto, l.ventaLocal };
            m_articulos.insert(k, a);
        }
        // Looks up at once every article the given lines name.
        void precarga(const QStringList& articulos)
        {
            QStringList codigos;
            QSet<QString> vistos;
            for (const QString& a : articulos)
                codigos_linea_guardado(a, [&](const QString& c) {
                    if (!c.isEmpty() && !m_articulos.contains(c) && !vistos.contains(c)) {
                        vistos.insert(c);
                        codigos << c;
                    }
                });
            if (codigos.isEmpty())
                return;
            for (const QString& c : codigos)
                m_articulos.insert(c, Articulo {});
            QVariantList p(codigos.begin(), codigos.end());
            auto c = m_base.openCursor(QStringLiteral("SELECT [Referencia], [No Actualizar Stock], [Compuesto], ([ventaLocal] = -1) "
                                                      "FROM [Articulos] WHERE [Referencia] IN (%1)")
                                           .arg(QStringList(codigos.size(), QStringLiteral("?")).join(u',')),
                p);
            // Text keys compare without regard to case: the line's own spelling is kept.
            QHash<QString, QStringList> porClave;
            for (const QString& k : codigos)
                porClave[k.toCaseFolded()] << k;
            for (; !c->eof(); c->moveNext()) {
                const QString ref = db::toText(c->value(0));
                const auto it = porClave.constFind(ref.toCaseFolded());
                if (it == porClave.constEnd())
                    continue;
                for (const QString& k : *it)
                    if (QString::compare(k, ref, Qt::CaseInsensitive) == 0)
                        m_articulos[k] = Articulo { !db::toBool(c->value(1)), db::toBool(c->value(2)), marcado(c->value(3)) };
            }
        }
        // Writes the moves; inside the caller's transaction.
        void aplica()
        {
            QVariantList marcados;
            for (const Movido& m : m_movidos) {
                if (m.cantidad != 0) {
                    mueve_stock_articulo(m_base, m.codigo, m.cantidad);
                    if (m.compuesto)
                        mueve_stock_compuesto(m_base, m.codigo, m.cantidad);
                }
                // An article already marked (as read inside this write) is
                // left as it is instead of being written again.
                if (m.marca && !m.marcado)
                    marcados << m.codigo;
                m_articulos[m.codigo].movido = -1;
            }
            if (!marcados.isEmpty())
                m_base.execute(QStringLiteral("UPDATE [Articulos] SET [ventaLocal] = -1 WHERE [Referencia] IN (%1) "
                                              "AND ([ventaLocal] Is Null OR [ventaLocal] <> -1)")
                                   .arg(QStringList(marcados.size(), QStringLiteral("?")).join(u',')),
                    marcados);
            m_movidos.clear();
        }

    private:
        struct Articulo {
            bool llevaStock = false;
            bool compuesto = false;
            bool marcado = false; // sold in the premises already
            qsizetype movido = -1; // its place in m_movidos
        };
        struct Movido {
            QString codigo;
            double cantidad;
            bool marca;
            bool compuesto;
            bool marcado;
        };
        // Whether the mark is set as the update below sets it (the column
        // compared with -1 in the query: Null is no mark).
        static bool marcado(const QVariant& v) { return db::toBool(v); }
        // The article of a code (not empty), looked up once.
        Articulo& articulo_de(const QString& codigo)
        {
            auto it = m_articulos.find(codigo);
            if (it != m_articulos.end())
                return *it;
            auto c = m_base.openCursor(
                QStringLiteral("SELECT [No Actualizar Stock], [Compuesto], ([ventaLocal] = -1) FROM [Articulos] WHERE [Referencia] = ?"),
                { codigo });
            Articulo a;
            if (!c->eof()) {
                a.llevaStock = !db::toBool(c->value(0));
                a.compuesto = db::toBool(c->value(1));
                a.marcado = marcado(c->value(2));
            }
            return *m_articulos.insert(codigo, a);
        }
        db::Database& m_base;
        QHash<QString, Articulo> m_articulos;
        std::vector<Movido> m_movidos;
    };

    // The quantity a stored line gives back, as the screen shows it; lines
    // repeat their quantities, so each is worked out once per save.
    class CantidadesDevueltasGuardado {
    public:
        double operator()(const QVariant& cantidad)
        {
            const double v = db::toDouble(cantidad);
            quint64 bits = 0;
            std::memcpy(&bits, &v, sizeof v);
            if (m_hay && bits == m_bits)
                return m_ultima;
            auto it = m_hechas.constFind(bits);
            if (it == m_hechas.constEnd())
                it = m_hechas.insert(bits, texto_a_double(formatea_valor(QVariant(v), tipo_valor::CantidadTicket)));
            m_hay = true;
            m_bits = bits;
            m_ultima = *it;
            return m_ultima;
        }

    private:
        QHash<quint64, double> m_hechas;
        // The last one asked for, which the next line mostly repeats.
        bool m_hay = false;
        quint64 m_bits = 0;
        double m_ultima = 0;
    };

    // Gives back the stock of the stored lines of a ticket and removes them;
    // leidas, when given, are those lines as the write's check already read
    // them.
    void quita_lineas_guardadas(db::Database& base, const QString& tabla, int32_t numero, bool devuelve,
        MovimientoStockGuardado& stock, const std::vector<LineaTicketLeida>* leidas = nullptr)
    {
        CantidadesDevueltasGuardado cantidad_devuelta_guardado;
        if (devuelve && leidas) {
            for (const LineaTicketLeida& l : *leidas)
                stock.mueve(l.articulo, cantidad_devuelta_guardado(l.cantidad), false);
        } else if (devuelve) {
            auto c = base.openCursor(
                QStringLiteral("SELECT [Articulo], [Cantidad] FROM [%1] WHERE [Numero] = ? ORDER BY [Linea]").arg(tabla),
                { numero });
            for (; !c->eof(); c->moveNext())
                stock.mueve(db::toText(c->value(0)), cantidad_devuelta_guardado(c->value(1)), false);
        }
        base.execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tabla), { numero });
    }

    QString ajuste_guardado(const QString& seccion, const QString& clave) { return settings().get(seccion, clave); }

} // namespace

// ---------------------------------------------------------------- writing

bool TicketPantalla::ticket_sobre_limite() const
{
    // The limit is an amount of the main currency: the ticket's total is
    // converted to it, as the charge's check does.
    return venta_en_limite_factura(Currency::fromDouble(valor_texto(etiImportes[8])), moneda_ticket());
}

bool TicketPantalla::venta_sobre_limite() const
{
    // The limit is a rule for a sale: a ticket becomes an invoice when it is
    // finished (charged or closed). A park keeps the ticket parked on its
    // table with its lines, whatever its total, and the sale is invoiced when
    // it is charged.
    return !guarda_aplazado() && ticket_sobre_limite();
}

QString TicketPantalla::texto_limite_factura() const
{
    // The limit in the currency it is kept in, the main one.
    return QStringLiteral("La Cuenta excede de ") + QString::number(estado().ImporteMinimoFactura)
        + texto_de_moneda(estado().MonedaPrincipal) + QStringLiteral(". Se creará una factura.");
}

int32_t TicketPantalla::grabar_ticket(bool factura)
{
    db::Database& base = base_empresa_abierta();
    const QString cabecera = QStringLiteral("Cabecera ") + NombreDocumento;
    const QString lineas = QStringLiteral("Lineas ") + NombreDocumento;
    const bool propio = NombreDocumento == DocumentoPropio;
    const bool aplazado = guarda_aplazado();
    const bool invitaciones = ajuste_guardado(QStringLiteral("Opciones"), QStringLiteral("invitaciones")) == u"1";
    const int32_t camarero = codigo_combo_guardado(comCamarero);
    const int32_t mesa = codigo_combo_guardado(comMesa);
    const std::optional<int32_t> tecleado = numero_tecleado_guardado(bdCampo[0]);
    RejillaTexto& g = gridArticulos;

    // Everything read from the screen first: a text that is no number stops
    // the save before anything is written.
    const int32_t personas = dime_numero_tras_dos_puntos(PanelTicket[5]);
    const int32_t cliente = dime_numero_tras_dos_puntos(PanelTicket[6]);
    const QDateTime fecha = texto_a_fecha(formatea_valor(QVariant(QDate::currentDate())));
    const QDateTime hora = texto_a_fecha(vb::format(QVariant(QTime::currentTime()), QStringLiteral("Long Time")));
    const double entrega = texto_a_single(etiImportes[3]);
    std::array<double, 4> entregas {};
    for (int n = 1; n <= 3; ++n)
        entregas[size_t(n)] = texto_a_single(etiFP[size_t(n)]);
    const double descuentoPP = texto_a_single(bdCampo[20]);
    const double porcentajePropina = texto_a_single(bdCampo[22]);
    const double importePropina = texto_a_single(bdCampo[23]);
    struct LineaGrabada {
        int linea;
        QStringList celdas;
        double coste, cantidad, precio, descuento, iva, re, impresa2;
        // The key of the record of its slip still to print, and its units.
        QString anulacion {};
        double anuladas = 0;
    };
    std::vector<LineaGrabada> filas;
    // Lines repeat their figures: each text is read as a number once, and a
    // column that holds the text of the line above takes its number at once.
    QHash<QString, double> sencillos, dobles;
    struct Cifra {
        QString texto;
        double valor = 0;
        bool leida = false;
    };
    std::array<Cifra, Total> anteriores;
    const auto cifra = [&](const QStringList& celdas, int columna, bool doble) {
        Cifra& a = anteriores[size_t(columna)];
        const QString& t = celdas[columna];
        if (a.leida && a.texto == t)
            return a.valor;
        QHash<QString, double>& hechas = doble ? dobles : sencillos;
        auto it = hechas.constFind(t);
        if (it == hechas.constEnd())
            it = hechas.insert(t, doble ? texto_a_double(t) : texto_a_single(t));
        a = Cifra { t, *it, true };
        return a.valor;
    };
    // There are slips still to print, and the file keeps their records.
    const bool conRegistros = !AnulacionesPorImprimir.empty() && cabecera == kCabeceraTicketsGuardado
        && base.tableExists(kTablaEnviosCocina) && base.fieldExists(lineas, kColumnaEnvioCocina);
    for (int i = 1; i < g.Rows(); ++i) {
        // The row's cells as the grid keeps them (a row of fewer columns is
        // read cell by cell, the missing ones empty).
        QStringList celdas = g.fila(i);
        if (celdas.size() < Total) {
            celdas.clear();
            celdas.reserve(Total);
            for (int c = 0; c < Total; ++c)
                celdas << g.TextMatrix(i, c);
        }
        if (celdas.at(Referencia).isEmpty() && celdas.at(Descripcion).isEmpty())
            continue;
        LineaGrabada l;
        l.linea = i;
        l.celdas = std::move(celdas);
        l.coste = cifra(l.celdas, Coste, false);
        l.cantidad = cifra(l.celdas, Cantidad, true);
        l.precio = cifra(l.celdas, Precio, false);
        l.descuento = cifra(l.celdas, Descuento, false);
        l.iva = cifra(l.celdas, Iva, false);
        l.re = cifra(l.celdas, Recargo, false);
        // What a slip still to print takes off stays sent on file until the
        // kitchen is told; the line carries the key of the slip's record.
        const double anuladas = unidades_por_anular(i);
        l.impresa2 = cifra(l.celdas, CantidadImpresa2, false) + anuladas;
        if (anuladas > 0 && conRegistros) {
            l.celdas[EnvioCocina] = clave_anulacion(i);
            l.anulacion = l.celdas[EnvioCocina];
            l.anuladas = anuladas;
        }
        filas.push_back(std::move(l));
    }

    db::Transaction transaccion(base);
    // A commit that could not learn its end leaves what it stored for the
    // next save to ask about.
    const auto confirma = [&](int32_t numero, bool enFactura, const QByteArray& huella = {}) {
        // A slip names the ticket as it is stored: its waiter and table.
        for (AnulacionCocina& a : AnulacionesPorImprimir) {
            a.numero = numero;
            a.tabla = lineas;
            a.camarero = comCamarero;
            a.mesa = comMesa;
        }
        try {
            transaccion.commit();
        } catch (const VqError& e) {
            if (e.numero() == db::dberr::CommitUnknown)
                GuardadoPendiente = GuardadoIncierto { db::unknownCommitOf(e), numero, enFactura, GuardandoCobro,
                    huella, imagen_guardado(), std::exchange(AnulacionesPorImprimir, {}) };
            throw;
        }
    };
    for (const QString& tabla : { cabecera, lineas })
        if (!base.tableExists(tabla))
            throw VqError(err::TableNotFound, QStringLiteral("No se encuentra la tabla '%1'").arg(tabla));
    const bool conFechaFlag = base.fieldExists(cabecera, QStringLiteral("FechaFlag"));
    const bool tickets = cabecera == kCabeceraTicketsGuardado;
    // The stored lines, when the check below reads them.
    std::optional<std::vector<LineaTicketLeida>> leidas;
    EstadoTicketGuardado comprobado;
    bool existe = false;
    if (!TicketNuevo && tickets) {
        // Checked again under the write lock: the ticket is still parked, no
        // other terminal holds it, and it is still the ticket shown here (a
        // ticket only browsed to may have been changed or charged elsewhere).
        // The same reads give the stored lines whose stock comes back.
        // What this terminal's hold read stands for the stored ticket while
        // nothing was written to the file since.
        leidas.emplace();
        const std::optional<LecturaTicketGuardado> tomada = std::exchange(LecturaTomada, std::nullopt);
        comprobado = exige_ticket_guardado(base, tecleado.value_or(0), TerminalActual, true,
            huella_mostrada(tecleado.value_or(0)), &*leidas, tomada ? &*tomada : nullptr);
        // Nor is it an invoice's sale meanwhile: that sale changes, and is
        // charged, only with its invoice (no second invoice at the limit).
        documentos::exige_ticket_sin_factura(base, tecleado.value_or(0));
        existe = true;
    } else {
        existe = tecleado && existe_ticket_guardado(base, cabecera, *tecleado);
        if (!TicketNuevo && !existe)
            throw VqError(err::NoCurrentRecord,
                QStringLiteral("El ticket %1 ya no existe; otro terminal lo ha borrado").arg(bdCampo[0]));
    }
    MovimientoStockGuardado stock(base);
    {
        QStringList articulos;
        articulos.reserve(qsizetype(filas.size() + (leidas ? leidas->size() : 0)));
        for (const LineaGrabada& l : filas)
            articulos << l.celdas[Referencia];
        // The stored lines' articles came with them: only the others are
        // looked up.
        if (leidas)
            for (const LineaTicketLeida& l : *leidas)
                stock.conoce(l);
        if (propio && tecleado && !TicketNuevo) {
            if (leidas) {
                for (const LineaTicketLeida& l : *leidas)
                    articulos << l.articulo;
            } else {
                auto c = base.openCursor(
                    QStringLiteral("SELECT [Articulo] FROM [%1] WHERE [Numero] = ?").arg(lineas), { *tecleado });
                for (; !c->eof(); c->moveNext())
                    articulos << db::toText(c->value(0));
            }
        }
        stock.precarga(articulos);
    }
    if (dentro_de_grabacion)
        dentro_de_grabacion(base, TicketNuevo ? 0 : *tecleado);

    // The lines as written to the ticket, for its fingerprint.
    std::vector<LineaHuella> escritas;
    auto escribe_lineas = [&](const QString& tabla, int32_t numero) {
        const bool conInvitacion = invitaciones && base.fieldExists(tabla, QStringLiteral("id_invitacion"));
        // Each line keeps the key of its kitchen send's record, wherever it
        // stands now.
        const bool conEnvio = base.fieldExists(tabla, QStringLiteral("EnvioCocina"));
        const QString inserta = QStringLiteral("INSERT INTO [%1] ([Numero], [Linea], [Articulo], [Descripcion], [Coste], "
                                               "[Talla], [Detalle], [Cantidad], [Descuento], [IVA], [Precio], [RE], "
                                               "[Impreso2], [CantidadImpresa2]%2%4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                               "?, ?, ?, ?%3%5)")
                                    .arg(tabla, conInvitacion ? QStringLiteral(", [id_invitacion]") : QString(),
                                        conInvitacion ? QStringLiteral(", ?") : QString(),
                                        conEnvio ? QStringLiteral(", [EnvioCocina]") : QString(),
                                        conEnvio ? QStringLiteral(", ?") : QString());
        if (conInvitacion) {
            g.anchos.resize(size_t(std::max<int>(int(g.anchos.size()), Total)));
            g.anchos[size_t(Invitacion)] = 1000;
        }
        const std::unique_ptr<db::PreparedWrite> escribe = base.prepareWrite(inserta);
        // The lines and their stock stand or fall with the whole save.
        const db::StatementBatch lote(base);
        for (const LineaGrabada& l : filas) {
            // The column takes no empty text: an empty cell is no invitation
            // (a text without the column has no marker for it).
            const QVariant invitacion = conInvitacion && !l.celdas[Invitacion].isEmpty()
                ? QVariant(l.celdas[Invitacion])
                : QVariant();
            const QVariant envio = l.celdas[EnvioCocina].isEmpty() ? QVariant() : QVariant(l.celdas[EnvioCocina]);
            if (conInvitacion)
                escribe->run({ numero, l.linea, l.celdas[Referencia], l.celdas[Descripcion], l.coste, l.celdas[Talla],
                    l.celdas[Detalle], l.cantidad, l.descuento, l.iva, l.precio, l.re, l.celdas[Impreso2] == u"Si",
                    l.impresa2, invitacion, envio });
            else
                escribe->run({ numero, l.linea, l.celdas[Referencia], l.celdas[Descripcion], l.coste, l.celdas[Talla],
                    l.celdas[Detalle], l.cantidad, l.descuento, l.iva, l.precio, l.re, l.celdas[Impreso2] == u"Si",
                    l.impresa2, envio });
            escritas.push_back({ l.linea, l.celdas[Referencia], l.celdas[Descripcion], l.celdas[Talla],
                l.celdas[Detalle], l.cantidad, l.precio, l.descuento, l.iva });
            if (propio)
                stock.mueve(l.celdas[Referencia], -l.cantidad, true);
            if (tras_linea_grabada)
                tras_linea_grabada(l.linea);
        }
        stock.aplica();
    };

    // A stored ticket keeps the currency its loaded prices are in; a ticket
    // begun here is priced in the main currency.
    const int moneda = !TicketNuevo && (MonedaTicket == 1 || MonedaTicket == 2) ? MonedaTicket : int(estado().MonedaPrincipal);

    // A sale at the invoice limit is still the sale that was charged: its
    // ticket is stored as any charge's (its payment rows are what the closing
    // counts, its loyalty credit what deleting it takes back), and the sales
    // invoice it becomes is written from it in the same write.
    FacturaGuardada = 0;
    // A sale on credit that became an invoice owes the invoice's receipt:
    // the ticket is invoiced, no longer among the customer's pending ones.
    const QString formaTicket = factura && PanelTicket[11].left(10) == u"Pendiente"
        ? QStringLiteral("Facturado")
        : PanelTicket[11].left(10);
    // The header's columns and values, in the order they are written.
    QList<QPair<QString, QVariant>> columnas {
        { QStringLiteral("Personas"), personas },
        { QStringLiteral("Fecha"), fecha },
        { QStringLiteral("Hora"), hora },
        { QStringLiteral("Moneda"), moneda },
        { QStringLiteral("Cliente"), cliente },
        { QStringLiteral("Caja"), CajaActual },
        { QStringLiteral("Camarero"), camarero },
        { QStringLiteral("Mesa"), mesa },
        { QStringLiteral("Cuenta"), chkCuenta },
        { QStringLiteral("Forma de Pago"), formaTicket },
        { QStringLiteral("Entrega"), entrega },
    };
    for (int n = 1; n <= 3; ++n) {
        columnas.append({ QStringLiteral("FormaPago%1").arg(n), texFP[size_t(n)].left(10) });
        columnas.append({ QStringLiteral("Entrega%1").arg(n), entregas[size_t(n)] });
    }
    columnas.append({ QStringLiteral("Observaciones"), QString() });
    columnas.append({ QStringLiteral("Notas"), NotasTicket.left(250) });
    columnas.append({ QStringLiteral("Descuento PP"), descuentoPP });
    columnas.append({ QStringLiteral("Porcentaje Propina"), porcentajePropina });
    columnas.append({ QStringLiteral("Importe Propina"), importePropina });
    columnas.append({ QStringLiteral("Aplazado"), aplazado });
    columnas.append({ QStringLiteral("flag"), QStringLiteral("0") });
    if (conFechaFlag)
        columnas.append({ QStringLiteral("FechaFlag"), QVariant() });
    // A charge keeps what it moved on the customer's loyalty balance, which
    // deleting the ticket takes back.
    if (FidelizacionCobro && base.fieldExists(cabecera, QStringLiteral("Fidelizacion")))
        columnas.append({ QStringLiteral("Fidelizacion"), QVariant::fromValue(*FidelizacionCobro) });
    auto rellena = [&](db::Recordset& rs) {
        for (const auto& [campo, valor] : columnas)
            rs.setValue(campo, valor);
    };

    int32_t numero = 0;
    if (TicketNuevo) {
        // A free number of this till typed in the box is kept; a number that
        // is taken, of another till, or no number at all gets the next one.
        const qint64 desde = qint64(CajaActual) * 100000;
        if (tecleado && !existe && *tecleado > desde && *tecleado <= desde + kTicketsPorCaja) {
            numero = *tecleado;
            auto rs = base.openRecordset(cabecera, db::RecordsetType::Table);
            rs->addNew();
            rs->setValue(QStringLiteral("Numero"), numero);
            rellena(*rs);
            rs->update();
        } else {
            numero = alta_ticket_con_siguiente_numero(QString::number(CajaActual), rellena);
        }
    } else {
        numero = *tecleado;
        QString sql;
        sql.reserve(1024);
        sql += QStringLiteral("UPDATE [");
        sql += cabecera;
        sql += QStringLiteral("] SET ");
        QVariantList valores;
        valores.reserve(columnas.size() + 1);
        for (const auto& [campo, valor] : columnas) {
            if (!valores.isEmpty())
                sql += u',';
            sql += u'[';
            sql += campo;
            sql += QStringLiteral("] = ?");
            valores << valor;
        }
        sql += QStringLiteral(" WHERE [Numero] = ?");
        valores << numero;
        base.execute(sql, valores);
    }
    if (!aplazado)
        guarda_alias_mesa(QString::number(mesa), QString());
    // A deleted line's send under way stays asked about, as one of the
    // ticket's deleted lines.
    // Its slips this terminal saw end go as settled.
    if (tickets && !TicketNuevo)
        for (const QString& clave : ClavesQuitadas)
            if (std::none_of(filas.begin(), filas.end(),
                    [&clave](const LineaGrabada& l) { return l.celdas[EnvioCocina] == clave; }))
                aparta_envio_linea_quitada(base, clave, numero, claves_anulaciones_vistas());
    quita_lineas_guardadas(base, lineas, numero, propio, stock, leidas ? &*leidas : nullptr);
    escribe_lineas(lineas, numero);
    // Each slip still to print is noted with the lines, before it prints;
    // a deleted line's by the ticket alone.
    if (conRegistros) {
        for (const LineaGrabada& l : filas) {
            if (l.anulacion.isEmpty())
                continue;
            // Under the line's key and a mark of its own, beside what else
            // the line's key names.
            const QString clave = clave_anulacion_linea(base, l.anulacion);
            for (AnulacionCocina& a : AnulacionesPorImprimir)
                if (a.fila == l.linea && a.articulo == l.celdas[Referencia]) {
                    a.clave = clave;
                    a.hasta = l.impresa2 - l.anuladas;
                }
            anota_anulacion_cocina(
                base, clave, numero, l.linea, l.celdas[Referencia], l.impresa2 - l.anuladas, TerminalActual);
        }
        for (AnulacionCocina& a : AnulacionesPorImprimir) {
            if (a.fila > 0 || a.cantidad <= 0)
                continue;
            a.clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
            if (!anota_anulacion_cocina(base, a.clave, numero, 0, a.articulo, -a.cantidad, TerminalActual))
                a.clave.clear();
        }
    }
    const int32_t numeroFactura = factura && tickets ? factura_venta_en_limite(base, numero) : 0;
    // The header just written and the lines as written: nothing is read
    // back but what the write left alone, which its check read.
    QByteArray huella;
    if (tickets && leidas)
        huella = huella_ticket_escrito(
            base, numero, columnas, { { QStringLiteral("Facturado"), comprobado.facturado } }, escritas);
    else if (tickets)
        huella = huella_ticket_escrito(base, numero, escritas);
    // Kept for the answer of a commit left unknown, too.
    FacturaGuardada = numeroFactura;
    confirma(numero, factura, huella);
    // The stored ticket is now what the screen shows, free for every terminal.
    HuellaTicket = huella;
    NumeroHuella = numero;
    TicketTomado = 0;
    LecturaTomada.reset();

    ClienteDelTicket = 0;
    // Written only when they change: every write rewrites the settings file.
    // The last waiter is the one identified on this till, whoever's ticket
    // was stored.
    const int32_t identificado = CamareroDerechos.isEmpty() ? camarero : codigo_combo_guardado(CamareroDerechos);
    for (const auto& [clave, valor] : { std::pair { QStringLiteral("UltimoCamarero"), identificado },
             std::pair { QStringLiteral("UltimaMesa"), mesa } }) {
        const QString texto = formatea_valor(QVariant(valor));
        if (settings().get(QStringLiteral("Tickets"), clave) != texto)
            settings().save(QStringLiteral("Tickets"), clave, texto);
    }
    bdCampo[0] = formatea_valor(QVariant(qlonglong(numero)), tipo_valor::Codigo);
    PanelTicket[1] = QStringLiteral("Tickets: ") + bdCampo[0];
    UltimoTicketGuardado = numero;
    ClavesQuitadas.clear();
    // The kitchen marks the screen held for want of their own write are
    // stored with it.
    MarcasSinGuardar.removeIf([numero](const impresion::ComandaImpresa& c) { return c.numero == numero; });
    RetenidosPorCocina.remove(numero);
    // Stored without the lines taken off: the kitchen is told now.
    imprime_anulaciones(std::exchange(AnulacionesPorImprimir, {}), true);
    return numero;
}

void TicketPantalla::anula_en_cocina(
    const QString& articulo, const QString& linea, int fila, double unidades, double cantidad)
{
    if (anulaciones)
        AnulacionesPorImprimir.push_back({ articulo, comCamarero, comMesa, linea, fila, unidades, 0, {}, {},
            cantidad > 0 ? cantidad : unidades });
}

void TicketPantalla::sigue_filas_anuladas(int fila, int paso)
{
    for (AnulacionCocina& a : AnulacionesPorImprimir) {
        if (a.fila <= 0)
            continue;
        if (paso < 0 && a.fila == fila)
            a.fila = 0; // the line is gone: its mark with it
        else if (a.fila > fila || (paso > 0 && a.fila == fila))
            a.fila += paso;
    }
}

QString TicketPantalla::clave_anulacion(int fila)
{
    // The row keeps the key it has: the records already under it (a send
    // under way, an earlier slip) stay named by it.
    QString clave = gridArticulos.TextMatrix(fila, EnvioCocina);
    if (clave.isEmpty()) {
        clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Every later save of the row keeps it.
        gridArticulos.setTextMatrix(fila, EnvioCocina, clave);
    }
    return clave;
}

double TicketPantalla::unidades_por_anular(int fila) const
{
    // A row that no longer holds the article the slip names is not its line.
    const QString articulo = gridArticulos.TextMatrix(fila, Referencia);
    double unidades = 0;
    for (const AnulacionCocina& a : AnulacionesPorImprimir)
        if (a.fila == fila && a.articulo == articulo)
            unidades += a.unidades;
    return unidades;
}

void TicketPantalla::guarda_anulaciones_inciertas()
{
    if (!GuardadoPendiente || GuardadoPendiente->anulaciones.empty())
        return;
    AnulacionesInciertas.emplace_back(GuardadoPendiente->commit, std::exchange(GuardadoPendiente->anulaciones, {}));
    if (ReceptorAnulaciones)
        return;
    ReceptorAnulaciones = std::make_unique<QObject>();
    al_saberse_guardado_incierto(ReceptorAnulaciones.get(), [this](db::UnknownCommit commit, bool guardado) {
        const auto it = std::find_if(AnulacionesInciertas.begin(), AnulacionesInciertas.end(),
            [commit](const auto& a) { return a.first == commit; });
        if (it != AnulacionesInciertas.end()) {
            std::vector<AnulacionCocina> lista = std::move(it->second);
            AnulacionesInciertas.erase(it);
            // Stored: the ticket lost those lines, so the kitchen is told.
            if (guardado)
                imprime_anulaciones(std::move(lista));
        }
        return false;
    });
}

void TicketPantalla::imprime_anulaciones(std::vector<AnulacionCocina> lista, bool enPantalla)
{
    if (!anulaciones)
        return;
    RejillaTexto& g = gridArticulos;
    // A slip whose record another terminal settled meanwhile (the save's
    // end learnt late) was told, or asked about, there: it is not printed
    // twice. A server known lost is not waited for.
    if (!db::serverKnownLost()) {
        try {
            db::Database& base = base_empresa_abierta();
            std::erase_if(lista, [&base](const AnulacionCocina& a) {
                return a.numero != 0 && anulacion_asentada(base, a.clave);
            });
        } catch (const std::exception&) {
            // Printed: the record says what is still to be settled.
        }
    }
    // The units of each recorded slip that did not go out: the kitchen
    // still has them.
    std::vector<std::pair<QString, double>> asientos;
    // The printed ones of a file or document that keeps no records of them.
    std::vector<const AnulacionCocina*> sinRegistro;
    const auto asiento = [&asientos](const QString& clave) -> double& {
        for (auto& [c, u] : asientos)
            if (c == clave)
                return u;
        return asientos.emplace_back(clave, 0.0).second;
    };
    // The lines of the slips that went out and of those that did not, for
    // the box of a settling that cannot be stored.
    QStringList impresas, sinImprimir;
    int32_t numero = 0;
    for (const AnulacionCocina& a : lista) {
        bool impresa = false;
        try {
            impresa = anulaciones->imprime_comanda_anulada(a.articulo, a.camarero, a.mesa, a.linea);
        } catch (const std::exception& e) {
            muestra_error(e);
        }
        if (a.numero != 0 && !a.clave.isEmpty()) {
            (impresa ? impresas : sinImprimir) << a.linea;
            numero = a.numero;
        }
        // A deleted line's record goes either way: this terminal knows
        // whether its slip went out.
        if (a.fila <= 0 && a.numero != 0 && !a.clave.isEmpty())
            asiento(a.clave);
        if (a.fila <= 0 || a.unidades <= 0)
            continue;
        if (a.numero != 0 && !a.clave.isEmpty())
            asiento(a.clave) += impresa ? 0.0 : a.unidades;
        else if (impresa && a.numero != 0 && !a.tabla.isEmpty())
            sinRegistro.push_back(&a);
        if (!impresa && enPantalla && g.TextMatrix(a.fila, Referencia) == a.articulo) {
            // Not told: the kitchen still has them, and the screen's mark
            // says so again, as the file does.
            g.setTextMatrix(a.fila, CantidadImpresa2,
                texto_cantidad(valor_texto(g.TextMatrix(a.fila, CantidadImpresa2)) + a.unidades));
        }
    }
    if (asientos.empty() && sinRegistro.empty())
        return;
    // The lowered marks and their records, together: a record left (the
    // write lost) is asked about by the next send of the ticket.
    try {
        db::Database& base = base_empresa_abierta();
        db::Transaction transaccion(base);
        for (const auto& [clave, sinDecir] : asientos)
            asienta_anulacion_cocina(base, clave, sinDecir);
        for (const AnulacionCocina* a : sinRegistro)
            base.execute(QStringLiteral("UPDATE [%1] SET [CantidadImpresa2] = [CantidadImpresa2] - ? "
                                        "WHERE [Numero] = ? AND [Linea] = ? AND [Articulo] = ? AND "
                                        "[CantidadImpresa2] >= ?")
                             .arg(a->tabla),
                { a->unidades, a->numero, a->fila, a->articulo, a->unidades });
        transaccion.commit();
    } catch (const std::exception& e) {
        // This terminal knows how each ended: it stores them once the file
        // takes the write.
        recuerda_anulaciones_vistas(asientos, lista);
        if (impresas.isEmpty() && sinImprimir.isEmpty())
            muestra_error(e);
        else
            muestra_anulaciones_sin_guardar(e, impresas, sinImprimir, numero);
    }
}

void muestra_anulaciones_sin_guardar(
    const std::exception& ex, const QStringList& impresas, const QStringList& sin_imprimir, int32_t numero)
{
    const auto* v = dynamic_cast<const VqError*>(&ex);
    const VqError e = v ? *v : VqError(err::Generic, QString::fromUtf8(ex.what()));
    const auto lineas = [](const QStringList& l) { return l.join(QStringLiteral(", ")); };
    QStringList hecho;
    if (!impresas.isEmpty())
        hecho << QStringLiteral("La anulación de %1 sí se imprimió en cocina").arg(lineas(impresas));
    if (!sin_imprimir.isEmpty())
        hecho << QStringLiteral("%1 anulación de %2 no se imprimió")
                     .arg(impresas.isEmpty() ? QStringLiteral("La") : QStringLiteral("la"), lineas(sin_imprimir));
    QString causa;
    if (e.numero() == db::dberr::CommitUnknown)
        causa = QStringLiteral("no se sabe si se guardó en el fichero: se perdió la conexión con el servidor mientras "
                               "se confirmaba");
    else if (e.numero() == db::dberr::NetworkError)
        causa = QStringLiteral("no se pudo guardar en el fichero: se perdió la conexión con el servidor");
    else
        causa = QStringLiteral("no se pudo guardar en el fichero (%1)").arg(e.descripcion());
    muestra_error_guardado(VqError(e.numero(),
        hecho.join(QStringLiteral(" y ")) + QStringLiteral(", pero ") + causa
            + QStringLiteral("; este terminal lo sabe y lo guardará sin preguntar en cuanto se pueda (antes de "
                             "enviar a cocina, cobrar o cambiar otra vez el ticket %1, o al salir de la pantalla). "
                             "Otro terminal, o este si antes se cierra el programa, preguntará por ella.")
                  .arg(numero),
        e.detalle()));
}

// ---------------------------------------------------------------- save command

void TicketPantalla::muestra_ultimo_guardado(int32_t numero)
{
    TicketsNavegacion.abre(CajaActual, false);
    HayTickets = !TicketsNavegacion.vacio();
    if (!HayTickets) {
        muestra_ticket_vacio();
        return;
    }
    if (numero == 0 || !TicketsNavegacion.findFirst(numero))
        TicketsNavegacion.moveLast();
    cargar_ticket();
}

void TicketPantalla::muestra_guardado(int32_t numero, bool aplazado)
{
    try {
        muestra_ultimo_guardado(numero);
    } catch (const std::exception& e) {
        // The ticket is stored: a reload that cannot read is told as a read,
        // never as a save that failed. The screen holds what was stored,
        // under its number, unchanged.
        muestra_error_lectura(e);
        bdCampo[0] = formatea_valor(QVariant(qlonglong(numero)), tipo_valor::Codigo);
        PanelTicket[1] = QStringLiteral("Tickets: ") + bdCampo[0];
        bdCampo0Habilitado = false;
        CargaIncompleta = false;
        pon_estado(aplazado ? EstadoTicket::Aplazado : EstadoTicket::Cerrado);
        if (TicketsNavegacion.abierto() && !TicketsNavegacion.findFirst(numero))
            TicketsNavegacion.anade(numero);
        tras_guardar();
    }
}

void TicketPantalla::avisa_numero_guardado(const QString& mostrado, int32_t numero)
{
    const QString guardado = formatea_valor(QVariant(qlonglong(numero)), tipo_valor::Codigo);
    if (mostrado.trimmed() == guardado)
        return;
    // Two terminals of one till show the same next number; the first save
    // takes it, and the other ticket is stored under the next free one.
    const std::optional<int32_t> pedido = numero_tecleado_guardado(mostrado);
    const qint64 desde = qint64(CajaActual) * 100000;
    const bool deLaCaja = pedido && *pedido > desde && *pedido <= desde + kTicketsPorCaja;
    msgBox((deLaCaja ? QStringLiteral("El número %1 ya lo tenía otro ticket, guardado mientras tanto: ")
                     : QStringLiteral("El número %1 no es de esta caja: "))
                .arg(mostrado.trimmed())
            + QStringLiteral("este ticket se ha guardado con el número %1.").arg(guardado),
        MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
}

void TicketPantalla::tras_guardar()
{
    pon_ticket_modificado(false);
    ImagenCargada = imagen_guardado();
}

QStringList TicketPantalla::imagen_guardado() const
{
    QStringList r { PanelTicket[5], PanelTicket[6], PanelTicket[11], comCamarero, comMesa, etiImportes[3],
        bdCampo[20], bdCampo[22], bdCampo[23], NotasTicket, chkCuenta ? QStringLiteral("1") : QStringLiteral("0") };
    for (int n = 1; n <= 3; ++n)
        r << texFP[size_t(n)] << etiFP[size_t(n)];
    const RejillaTexto& g = gridArticulos;
    for (int i = 1; i < g.Rows(); ++i) {
        QStringList celdas;
        for (int c = 0; c < Total; ++c)
            celdas << g.TextMatrix(i, c);
        // Empty rows are not written.
        if (!celdas.at(Referencia).isEmpty() || !celdas.at(Descripcion).isEmpty())
            r << celdas.join(u'\t');
    }
    return r;
}

bool TicketPantalla::refusa_cambio_por_guardado_incierto()
{
    if (!GuardadoPendiente || !(GuardadoPendiente->cobro || GuardadoPendiente->factura))
        return false;
    const bool sinSaber = saber_cobro_retenido() == SaberCobro::SinSaber;
    msgBox(GuardadoPendiente->cobro
            ? (sinSaber ? QStringLiteral("Todavía no se sabe si se guardó el cobro de este ticket: no admite cambios "
                                         "hasta saberlo. Cuando vuelva la conexión con el servidor pulse Cobrar, que lo "
                                         "comprobará.")
                        : texto_pago_retenido(QStringLiteral("el ticket no admite cambios")))
            : QStringLiteral("Todavía no se sabe si se guardó la factura de este ticket: no admite cambios hasta "
                             "saberlo. Cuando vuelva la conexión con el servidor pulse Ctrl+G, que lo comprobará."),
        MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
    return true;
}

bool TicketPantalla::asienta_guardado_propio(int32_t numero)
{
    if (!GuardadoPendiente || GuardadoPendiente->cobro || GuardadoPendiente->factura
        || GuardadoPendiente->numero != numero)
        return true;
    const std::optional<bool> guardado = desenlace_guardado_incierto(
        base_empresa_abierta(), GuardadoPendiente->commit, QStringLiteral("guardó el ticket"), TituloFormulario);
    if (!guardado)
        return false;
    const GuardadoIncierto g = *std::exchange(GuardadoPendiente, std::nullopt);
    avisa_guardado_incierto(g.commit, *guardado);
    if (*guardado && !g.huella.isEmpty()) {
        // The file holds the ticket as that save wrote it; what the screen
        // changed since stays to be saved on it.
        HuellaTicket = g.huella;
        NumeroHuella = g.numero;
        ImagenCargada = g.pantalla;
        UltimoTicketGuardado = g.numero;
    }
    // That save ended this terminal's hold, or the loss did: taken again.
    TicketTomado = 0;
    LecturaTomada.reset();
    return true;
}

TicketPantalla::DesenlaceGuardado TicketPantalla::resuelve_guardado_incierto()
{
    if (!GuardadoPendiente)
        return DesenlaceGuardado::Ninguno;
    const bool cobro = GuardadoPendiente->cobro;
    const std::optional<bool> guardado = desenlace_guardado_incierto(base_empresa_abierta(), GuardadoPendiente->commit,
        cobro ? QStringLiteral("guardó el cobro") : QStringLiteral("guardó el ticket"), TituloFormulario,
        cobro ? QStringLiteral(" El pago queda en pantalla.") : QString());
    if (!guardado)
        return DesenlaceGuardado::Pendiente;
    GuardadoIncierto g = *std::exchange(GuardadoPendiente, std::nullopt);
    avisa_guardado_incierto(g.commit, *guardado);
    if (!*guardado) {
        // The lines it took off are still off the screen only: their slips
        // go with the save that stores it.
        AnulacionesPorImprimir.insert(AnulacionesPorImprimir.begin(), g.anulaciones.begin(), g.anulaciones.end());
        return DesenlaceGuardado::NoGuardado;
    }
    // The screen unchanged since that save has its rows as stored.
    imprime_anulaciones(std::exchange(g.anulaciones, {}), imagen_guardado() == g.pantalla);
    if (!g.factura && !g.cobro && !g.huella.isEmpty() && imagen_guardado() != g.pantalla) {
        // Stored, and the screen changed since (a round added while the
        // server was away): the screen now stands for the stored ticket as
        // that save wrote it, and its changes are saved on it, checked as
        // any change of a stored ticket.
        TicketNuevo = false;
        HayTickets = true;
        PrimeraVez = false;
        UltimoTicketGuardado = g.numero;
        bdCampo[0] = formatea_valor(QVariant(qlonglong(g.numero)), tipo_valor::Codigo);
        PanelTicket[1] = QStringLiteral("Tickets: ") + bdCampo[0];
        bdCampo0Habilitado = false;
        HuellaTicket = g.huella;
        NumeroHuella = g.numero;
        TicketTomado = 0;
        LecturaTomada.reset();
        if (!TicketsNavegacion.abierto())
            TicketsNavegacion.abre(CajaActual, false);
        if (!TicketsNavegacion.findFirst(g.numero))
            TicketsNavegacion.anade(g.numero);
        pon_ticket_modificado(true);
        return DesenlaceGuardado::GuardadoConCambios;
    }
    // Stored: the screen shows the stored ticket, nothing is saved twice. A
    // charged or invoiced ticket takes no change meanwhile; one that got
    // through anyway is said, not dropped without a word.
    if ((g.factura || g.cobro) && imagen_guardado() != g.pantalla)
        msgBox(g.cobro ? QStringLiteral("El cobro se guardó tal como se hizo: lo cambiado después en el ticket no se "
                                        "ha guardado.")
                       : QStringLiteral("La factura se guardó tal como se hizo: lo cambiado después en el ticket no se "
                                        "ha guardado."),
            MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
    TicketNuevo = false;
    HayTickets = true;
    PrimeraVez = false;
    // A sale that became an invoice is stored as its ticket too.
    UltimoTicketGuardado = g.numero;
    tras_guardar();
    muestra_guardado(g.numero, !g.cobro && !g.factura && guarda_aplazado());
    return DesenlaceGuardado::Guardado;
}

bool TicketPantalla::guarda_ticket()
{
    try {
        if (CargaIncompleta) {
            msgBox(QStringLiteral("El ticket no se ha podido mostrar entero. Vuelva a mostrarlo antes de guardarlo."),
                MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
            return false;
        }
        // The last save of this ticket could not learn whether it was
        // stored: the server is asked before anything is saved again.
        switch (resuelve_guardado_incierto()) {
        case DesenlaceGuardado::Pendiente:
            return false;
        case DesenlaceGuardado::Guardado:
            return true;
        case DesenlaceGuardado::Ninguno:
        case DesenlaceGuardado::NoGuardado:
        case DesenlaceGuardado::GuardadoConCambios:
            break;
        }
        db::Database& base = base_empresa_abierta();
        const std::optional<int32_t> tecleado = numero_tecleado_guardado(bdCampo[0]);
        QString aplazadoGuardado;
        if (tecleado) {
            auto c = base.openCursor(
                QStringLiteral("SELECT [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { *tecleado });
            if (!c->eof())
                aplazadoGuardado = db::toBool(c->value(0)) ? QStringLiteral("Si") : QStringLiteral("No");
        }
        if (Estado == EstadoTicket::Cerrado && aplazadoGuardado == QStringLiteral("No")) {
            msgBox(QStringLiteral("Tickets ya Cobrado no se puede modificar"));
            nuevo_ticket(false);
            return false;
        }
        if (TicketNuevo) {
            if (!mesa_ticket_nuevo_leida())
                return false;
            if (bdCampo[0].isEmpty()) {
                msgBox(etiCampo0 + QStringLiteral(". Campo a rellenar obligatorio."), MsgIcon::Information,
                    MsgButtons::Ok, TituloFormulario);
                return false;
            }
            // The number shown is what the till had free when the ticket
            // was begun: the save takes a free one under its write lock.
            const QString mostrado = bdCampo[0];
            if (tecleado && existe_ticket_guardado(base, kCabeceraTicketsGuardado, *tecleado))
                bdCampo[0] = siguiente_numero_ticket(QString::number(CajaActual));
            if (ajuste_guardado(QStringLiteral("OpcionesTPV"), QStringLiteral("NoMostrarMensajesAplazados"))
                != QStringLiteral("Si")) {
                auto c = base.openCursor(QStringLiteral("SELECT [Numero], [Mesa] FROM [Cabecera Tickets de Venta] "
                                                        "WHERE [Aplazado] = -1 AND [Mesa] = ? ORDER BY [Numero]"),
                    { codigo_combo_guardado(comMesa) });
                QVariant numero, mesa;
                for (; !c->eof(); c->moveNext()) {
                    numero = c->value(0);
                    mesa = c->value(1);
                }
                if (numero.isValid())
                    msgBox(QStringLiteral("Hay un ticket anterior aplazado en esta mesa.\n\rTicket nº ")
                            + formatea_valor(numero) + QStringLiteral(".  Mesa ") + formatea_valor(mesa)
                            + QStringLiteral("."),
                        MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
            }
            const bool factura = venta_sobre_limite();
            if (factura)
                msgBox(texto_limite_factura());
            const bool aplazado = guarda_aplazado();
            const int32_t numero = grabar_ticket(factura);
            TicketNuevo = false;
            HayTickets = true;
            PrimeraVez = false;
            muestra_guardado(numero, aplazado);
            avisa_numero_guardado(mostrado, numero);
            return true;
        } else if (TicketModificado) {
            if (!comprueba_acceso_o_avisa(QStringLiteral("C63")))
                return false;
            // The stored header was read above: one that is gone counts as
            // parked (the save then says it no longer exists).
            if (NombreDocumento == QStringLiteral("Tickets de Venta") && aplazadoGuardado == QStringLiteral("No")) {
                msgBox(QStringLiteral("Imposible modificar un ticket ya facturado."), MsgIcon::Information,
                    MsgButtons::Ok, TituloFormulario);
                tras_guardar();
                cargar_ticket();
                return false;
            }
            const bool factura = venta_sobre_limite();
            if (factura)
                msgBox(texto_limite_factura());
            grabar_ticket(factura);
            tras_guardar();
            if (!TicketsNavegacion.vacio())
                TicketsNavegacion.moveLast();
            return true;
        }
        // Nothing to store: the stored ticket already is what the screen shows.
        return true;
    } catch (const TicketRechazado& e) {
        rechazo_ticket_pantalla(e.estado);
    } catch (const documentos::TicketEnFactura& e) {
        msgBox(documentos::texto_ticket_en_factura(e.ticket, e.facturas, documentos::UsoTicketFacturado::Cambiar),
            MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
    } catch (const VqError& e) {
        if (e.numero() == db::dberr::NetworkError) {
            // Whichever statement of the save met the lost server (a read
            // before the write, too), the save failed and is told as one,
            // even while the loss itself was told already.
            muestra_error(VqError(e.numero(),
                QStringLiteral("No se pudo guardar el ticket: se perdió la conexión con el servidor. El ticket sigue "
                               "en pantalla; guárdelo de nuevo cuando vuelva la conexión"),
                e.detalle()));
        } else if (!(GuardandoCobro && e.numero() == db::dberr::CommitUnknown)) {
            // A charge tells a save left unknown in its own words.
            muestra_error(e);
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return false;
}

// ---------------------------------------------------------------- new ticket, cancel, park

bool TicketPantalla::nuevo_ticket(bool guardarAntes)
{
    // Nuevo Ticket and its keys: a payment whose save failed keeps the ticket
    // it was taken for.
    if (guardarAntes && pago_retenido_en_pantalla())
        return false;
    txtEdit.Visible = false;
    gridArticulos.Col = 0;
    SaldoAplicado = false;
    if (TicketNuevo) {
        suelta_tickets_dejados(0);
        return true;
    }
    // A parked ticket that could not be stored stays on screen, with what it
    // holds: the save said why.
    if (guardarAntes && Estado == EstadoTicket::Aplazado && !guarda_ticket())
        return false;
    // Nothing on the screen has changed yet: a refused right, or one that
    // could not be read, leaves it on the ticket it shows.
    if (!comprueba_acceso_o_avisa(QStringLiteral("C62")))
        return false;
    comprueba_salida_ticket();
    // A new ticket takes lines and is charged, whatever left the screen
    // disabled before it (an empty till, a cancelled ticket).
    habilita_todo();
    limpia_pantalla_ticket();
    suelta_tickets_dejados(0);
    CargaIncompleta = false;
    TicketNuevo = true;
    SinTicket = false;
    PrimeraVez = false;
    bdCampo0Habilitado = true;
    // Nothing to charge until a line is rung.
    btnTerminarHabilitado = false;
    if (CambiarBotonTerminar)
        CambiarBotonTerminar(false);
    btnCancelarHabilitado = true;
    TablaDescuentoCliente = 0;
    try {
        bdCampo[0] = siguiente_numero_ticket(QString::number(CajaActual));
    } catch (const std::exception& e) {
        // A till whose numbers are used up, or no till: the box stays empty.
        muestra_error(e);
    }
    PanelTicket[1] = QStringLiteral("Tickets: ") + bdCampo[0];
    NumeroTicketNuevo = bdCampo[0];
    etiNombre1 = estado().MonedaPrincipal == 1 ? NombreMonedaPrincipal : NombreMonedaSecundaria;
    MonedaTicket = 0;

    // The new ticket is the waiter's who works the till now, under whose
    // rights it is rung: shown, and stored under him.
    if (comCamareroItems.isEmpty())
        comCamareroItems << ajuste_guardado(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero"))
                + QStringLiteral(" - ") + kNoExiste;
    comCamarero = camarero_ticket_nuevo();
    muestra_camarero();
    const QString ultimaMesa = ajuste_guardado(QStringLiteral("Tickets"), QStringLiteral("UltimaMesa"));
    if (comMesaItems.isEmpty())
        comMesaItems << ultimaMesa + QStringLiteral(" - ") + kNoExiste;
    comMesa = comMesaItems.first();

    NivelPrecio = 1;
    const QString tarifa = ajuste_guardado(QStringLiteral("OpcionesTPV"), QStringLiteral("TarifaPreciosDefecto"));
    if (!tarifa.isEmpty()) {
        if (tarifa == QStringLiteral("PVP Mesa"))
            NivelPrecio = 2;
        else if (tarifa == QStringLiteral("PVP Terraza"))
            NivelPrecio = 3;
        else
            for (int n = 4; n <= 9; ++n)
                if (tarifa == QStringLiteral("Precio %1").arg(n))
                    NivelPrecio = int16_t(n);
    }
    NivelTicketNuevo = NivelPrecio;
    // The discount and tip boxes show their figures as the boxes write
    // them: none, and the till's default tip.
    bdCampo[20] = formatea_valor(QVariant(0.0), tipo_valor::Descuento);
    bdCampo[22] = formatea_valor(QVariant(double(PorcentajePropinaDefecto)), tipo_valor::Descuento);
    muestra_nivel_precios();

    // The status names the table the new ticket goes to, never the last
    // one's, and the ticket takes that table's prices; a table that cannot
    // be read leaves it unread, and the ticket takes no line until it is.
    muestra_mesa_ticket(codigo_combo_guardado(comMesa), QVariant(), QString());
    PanelTicket[5] = QStringLiteral("Personas: 1");
    MesaNuevaSinLeer = true;
    mesa_ticket_nuevo_leida(false);

    ClienteDelTicket = estado().ClienteTickets;
    CifrasCliente = {};
    NotasTicket.clear();
    pon_estado(EstadoTicket::Abierto);
    PanelTicket[2] = formatea_valor(QVariant(QDate::currentDate()));
    PanelTicket[3] = vb::format(QVariant(QTime::currentTime()), QStringLiteral("Long Time"));
    PanelTicket[7] = QStringLiteral("Caja: ") + QString::number(CajaActual);
    PanelTicket[6] = QStringLiteral("Cliente: ") + QString::number(ClienteDelTicket);
    try {
        muestra_cliente_ticket(ClienteDelTicket);
        dibuja_saldo_cliente(ClienteDelTicket);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    if (VisorActivo && visor) {
        QString l1 = QStringLiteral("Gracias"), l2 = QStringLiteral("Siguiente cliente");
        if (dime_invertir_lineas_visor())
            std::swap(l1, l2);
        visor->muestra_linea_visor(l1, 1);
        visor->muestra_linea_visor(l2, 2);
    }
    gridArticulos.Col = 0;
    calcula_totales();
    ultimalinea();
    return true;
}

void TicketPantalla::lee_mesa_ticket_nuevo()
{
    const DatosMesa mesa = muestra_mesa_ticket();
    // A level the person chose on this ticket meanwhile stays.
    if (NivelPrecio == NivelTicketNuevo)
        NivelTicketNuevo = int16_t(nivel_precio_mesa(NivelPrecio, mesa));
    QString personas;
    try {
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [Personas] FROM [Mesas] WHERE [Codigo] = ?"), { codigo_combo_guardado(comMesa) });
        if (!c->eof())
            personas = formatea_valor(c->value(0));
    } catch (const VqError& e) {
        if (e.numero() == db::dberr::NetworkError || e.numero() == db::dberr::CommitUnknown)
            throw;
        // A file without the column: one person.
    } catch (const std::exception&) {
        // A file without the column: one person.
    }
    PanelTicket[5] = QStringLiteral("Personas: ") + (personas.isEmpty() ? QStringLiteral("1") : personas);
    MesaNuevaSinLeer = false;
}

bool TicketPantalla::mesa_ticket_nuevo_leida(bool otraVez)
{
    if (!TicketNuevo || !MesaNuevaSinLeer)
        return true;
    try {
        lee_mesa_ticket_nuevo();
        // The number shown was taken while the file could not be read
        // either: the till's next free one now.
        if (otraVez && bdCampo[0] == NumeroTicketNuevo) {
            bdCampo[0] = siguiente_numero_ticket(QString::number(CajaActual));
            PanelTicket[1] = QStringLiteral("Tickets: ") + bdCampo[0];
        }
        return true;
    } catch (const std::exception& e) {
        const auto* v = dynamic_cast<const VqError*>(&e);
        muestra_error_lectura(VqError(v ? v->numero() : int(err::Generic),
            QStringLiteral("No se pudo leer la mesa del ticket nuevo, cuyos precios lleva: el ticket no admite líneas "
                           "ni se guarda hasta leerla. Vuelva a intentarlo cuando vuelva la conexión con el servidor"),
            v ? v->detalle() : QString::fromUtf8(e.what())));
        return false;
    }
}

void TicketPantalla::cancela_ticket()
{
    muestra_ticket_vacio();
    // A new ticket refused (its right denied, or unread with the server
    // lost) leaves the screen with no ticket: it takes no line until Nuevo
    // Ticket starts one.
    nuevo_ticket(false);
}

// ---------------------------------------------------------------- delete

void TicketPantalla::borrar_ticket()
{
    if (!permite_derecho(QStringLiteral("btnEliminar")) || TicketNuevo)
        return;
    if (!comprueba_acceso_o_avisa(QStringLiteral("C64")))
        return;
    try {
        db::Database& base = base_empresa_abierta();
        const std::optional<int32_t> numero = numero_tecleado_guardado(bdCampo[0]);
        if (!HayTickets || !TicketsNavegacion.hay_actual() || !numero) {
            limpia_pantalla_ticket();
            return;
        }
        // What this screen's own save of unknown end stored is known before
        // the ticket is compared with the file.
        if (!asienta_guardado_propio(*numero))
            return;
        const QString cabecera = tabla_comprobada(base, TextosDocumento[0]);
        QVariantMap h;
        {
            auto c = base.openCursor(
                QStringLiteral("SELECT [Facturado], [Historico], [flag] FROM [%1] WHERE [Numero] = ?").arg(cabecera),
                { *numero });
            if (c->eof()) {
                limpia_pantalla_ticket();
                return;
            }
            for (int i = 0; i < c->fieldCount(); ++i)
                h.insert(c->fieldName(i), c->value(i));
        }
        // A ticket whose sale is an invoice goes with that invoice, never
        // alone: deleting it would give its stock and credit back while the
        // invoice keeps the sale and its collected receipts. A ticket in a
        // cash closing is refused for that first, for good.
        const bool en_cierre = db::toBool(h.value(QStringLiteral("Facturado")));
        const bool cerrado = en_cierre && vb::val(formatea_valor(h.value(QStringLiteral("Historico")))) != 0;
        if (!cerrado && cabecera == kCabeceraTicketsGuardado) {
            const std::vector<int32_t> facturas = documentos::facturas_de_venta_ticket(base, *numero);
            if (!facturas.empty()) {
                msgBox(documentos::texto_ticket_en_factura(*numero, facturas, documentos::UsoTicketFacturado::Eliminar),
                    MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
                return;
            }
        }
        if (en_cierre) {
            msgBox(QStringLiteral("Este ticket se encuentra ya en el cierre de caja Nº ")
                + formatea_valor(h.value(QStringLiteral("Historico"))) + QStringLiteral("\nPor lo cual NO puede ser Borrado"));
            return;
        }
        const QString flag = db::toText(h.value(QStringLiteral("flag")));
        if (vb::val(flag) != 0 && flag != TerminalActual) {
            mensajeFlags(flag);
            return;
        }
        if (msgBox(QStringLiteral("¿Confirma la eliminación  ") + TextosDocumento[2] + TextosDocumento[1]
                    + QStringLiteral("\n nº ") + bdCampo[0] + QStringLiteral("?"),
                MsgIcon::Question, MsgButtons::YesNo, TituloFormulario)
            != MsgResult::Yes)
            return;

        const QString total = documentos::dime_total_documento(*numero, DocumentoPropio, {}, QStringLiteral("Total"));
        const QString lineas = tabla_comprobada(base, QStringLiteral("Lineas ") + NombreDocumento);
        {
            db::Transaction transaccion(base);
            // Checked again under the write lock: another terminal may have
            // taken, changed or charged the ticket, or closed the till, since
            // it was shown and the question was asked.
            if (cabecera == kCabeceraTicketsGuardado) {
                exige_ticket_guardado(base, *numero, TerminalActual, Estado == EstadoTicket::Aplazado,
                    huella_mostrada(*numero));
                documentos::exige_ticket_sin_factura(base, *numero);
            } else {
                auto c = base.openCursor(
                    QStringLiteral("SELECT [Facturado], [flag] FROM [%1] WHERE [Numero] = ?").arg(cabecera),
                    { *numero });
                if (c->eof())
                    throw VqError(err::NoCurrentRecord, QStringLiteral("No hay ningún registro activo"));
                const QString ahora = db::toText(c->value(1));
                if (db::toBool(c->value(0)))
                    throw VqError(err::Generic, QStringLiteral("El ticket ya está en un cierre de caja"));
                c->close();
                if (vb::val(ahora) != 0 && ahora != TerminalActual)
                    throw TicketEnUsoGuardado { ahora };
            }
            auditoria::registra_log_usuario(auditoria::operacion_log::EliminarTicket, codigo_combo_guardado(comCamarero),
                *numero, QStringLiteral(" "), QStringLiteral(" "), 1, Currency(), Currency(),
                Currency::fromDouble(texto_a_double(total)));
            MovimientoStockGuardado stock(base);
            // A send of its lines still recorded goes with them.
            if (cabecera == kCabeceraTicketsGuardado)
                borra_envios_ticket(base, *numero);
            quita_lineas_guardadas(base, lineas, *numero, NombreDocumento == DocumentoPropio, stock);
            stock.aplica();
            // The loyalty balance its charge moved comes back as the stock does.
            if (cabecera == kCabeceraTicketsGuardado)
                devuelve_fidelizacion_ticket(base, *numero);
            base.execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(cabecera), { *numero });
            transaccion.commit();
        }
        escribe_linea_log(comCamarero + QStringLiteral(" ha borrado la FS: ") + bdCampo[0] + QStringLiteral(" total: ")
            + total);

        TicketsNavegacion.abre(CajaActual, true);
        if (TicketsNavegacion.vacio()) {
            HayTickets = false;
            limpia_pantalla_ticket();
            return;
        }
        TicketsNavegacion.moveFirst();
        cargar_ticket();
    } catch (const TicketEnUsoGuardado& e) {
        mensajeFlags(e.flag);
    } catch (const documentos::TicketEnFactura& e) {
        msgBox(documentos::texto_ticket_en_factura(e.ticket, e.facturas, documentos::UsoTicketFacturado::Eliminar),
            MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
    } catch (const TicketRechazado& e) {
        rechazo_ticket_pantalla(e.estado);
        if (e.estado.rechazo == RechazoTicket::NoExiste)
            limpia_pantalla_ticket();
    } catch (const VqError& e) {
        if (e.numero() == err::NoCurrentRecord)
            limpia_pantalla_ticket();
        else
            muestra_error_guardado(e);
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
    }
}

// ---------------------------------------------------------------- navigation, search, exit

int32_t TicketPantalla::numero_en_pantalla() const { return int32_t(vb::val(PanelTicket[1].mid(9))); }

void TicketPantalla::RestablecerSqlGeneral(int32_t& Ticket)
{
    if (Estado == EstadoTicket::Abierto)
        Ticket -= 1;
    // The set is read whole: it is rebuilt whenever it is not the till's
    // ascending set (after a delete), and always put on the shown ticket.
    if (!TicketsNavegacion.general() || TicketsNavegacion.caja() != CajaActual) {
        TicketsNavegacion.abre(CajaActual, false);
        HayTickets = !TicketsNavegacion.vacio();
    }
    TicketsNavegacion.findFirst(Ticket);
}

void TicketPantalla::mueve_ticket(int movimiento)
{
    if (!HayTickets || pago_retenido_en_pantalla())
        return;
    comprueba_salida_ticket();
    // Another ticket, or this one again, takes the screen: what was changed
    // on the parked ticket shown is stored first, and a new ticket with lines
    // is stored parked, never dropped under it.
    if (!guarda_antes_de_otro())
        return;
    int32_t numero = numero_en_pantalla();
    const bool abierto = Estado == EstadoTicket::Abierto;
    RestablecerSqlGeneral(numero);
    NavegacionTickets& n = TicketsNavegacion;
    if (n.vacio()) {
        HayTickets = false;
        cargar_ticket();
        return;
    }
    switch (movimiento) {
    case 0:
        n.moveFirst();
        break;
    case 1:
        if (abierto) {
            n.moveLast();
        } else {
            n.movePrevious();
            if (n.bof())
                n.moveFirst();
        }
        break;
    case 2:
        n.moveNext();
        if (n.eof())
            n.moveLast();
        break;
    default:
        n.moveLast();
        break;
    }
    cargar_ticket();
}

// The navigation buttons and their keys, under the waiter's right to use them.
void TicketPantalla::mueve_primer_ticket()
{
    if (permite_derecho(QStringLiteral("btnPrimero")))
        mueve_ticket(0);
}
void TicketPantalla::mueve_ticket_anterior()
{
    if (permite_derecho(QStringLiteral("btnAnterior")))
        mueve_ticket(1);
}
void TicketPantalla::mueve_ticket_siguiente()
{
    if (permite_derecho(QStringLiteral("btnSiguiente")))
        mueve_ticket(2);
}
void TicketPantalla::mueve_ultimo_ticket()
{
    if (permite_derecho(QStringLiteral("btnUltimo")))
        mueve_ticket(3);
}

void TicketPantalla::buscar_ticket()
{
    // A search that shows no other ticket leaves the one on screen as it was
    // (an empty new ticket still takes lines).
    if (pago_retenido_en_pantalla())
        return;
    const bool eraNuevo = TicketNuevo;
    const bool eraModificado = TicketModificado;
    const auto sigue = [&] {
        TicketNuevo = eraNuevo;
        TicketModificado = eraModificado;
    };
    comprueba_salida_ticket();
    PrimeraVez = false;
    if (!buscador) {
        sigue();
        return;
    }
    const QStringList campos = nombres_campos_tabla(TextosDocumento[0]);
    const auto elegido = buscador->buscar(
        TextosDocumento[0], campos.value(0), campos.value(1), false);
    // The "[Ninguno]" row of a search that found nothing chooses no ticket.
    if (!elegido || elegido->trimmed().isEmpty()) {
        sigue();
        return;
    }
    const std::optional<int32_t> numero = numero_tecleado_guardado(*elegido);
    bool hallado = numero && TicketsNavegacion.abierto() && TicketsNavegacion.findFirst(*numero);
    if (!hallado && numero && *numero / 100000 == CajaActual) {
        // A ticket of this till stored after the set was read.
        TicketsNavegacion.abre(CajaActual, false);
        HayTickets = !TicketsNavegacion.vacio();
        hallado = TicketsNavegacion.findFirst(*numero);
    }
    if (!hallado) {
        msgBox(QStringLiteral("Este ticket corresponde a otra caja"));
        sigue();
        return;
    }
    // A ticket another terminal holds is refused as the parked list and the
    // tables refuse it, before anything on screen is stored.
    const QString marca = devolverFlags(QString::number(*numero), false);
    if (vb::val(marca) != 0 && marca != TerminalActual) {
        mensajeFlags(marca);
        sigue();
        return;
    }
    // The ticket found takes the screen: the one shown is stored first, as
    // the moves store it, and the one found is taken for this terminal and
    // shown (its save shows the stored one, so the set is searched again).
    if (!guarda_antes_de_otro()) {
        sigue();
        return;
    }
    abre_ticket_reservado(*numero);
}

QString TicketPantalla::perdida_al_salir() const
{
    if (Estado == EstadoTicket::Cobrando)
        return QStringLiteral("El cobro de este ticket no se ha guardado y el pago sigue en pantalla: si sale, se "
                              "perderá.");
    QString perdida;
    if (cambios_sin_guardar())
        perdida = TicketNuevo
            ? QStringLiteral("Este ticket no se ha guardado: si sale, se perderán sus líneas.")
            : QStringLiteral("Lo cambiado en el ticket %1 no se ha guardado: si sale, se perderá.").arg(bdCampo[0]);
    // What a kitchen printer took and the file still lacks: another
    // terminal would send it again.
    if (!MarcasSinGuardar.isEmpty())
        perdida += (perdida.isEmpty() ? QString() : QStringLiteral(" "))
            + QStringLiteral("No se ha guardado que la comanda del ticket %1 ya salió a cocina: si sale, otro "
                             "terminal la volvería a enviar.")
                  .arg(formatea_valor(QVariant(qlonglong(MarcasSinGuardar.first().numero)), tipo_valor::Codigo));
    return perdida;
}

void TicketPantalla::salir_ticket()
{
    const bool hayLineas = hay_lineas_rejilla();
    gridArticulos.seleccionaFilaActual();
    if (hayLineas) {
        if (codigo_combo_guardado(comMesa) != 0)
            muestra_estado_aplazado();
        else
            comprueba_salida_ticket();
    }
    // A park that was refused or failed keeps the ticket on the screen: its
    // box said why, and the lines are neither stored nor dropped.
    if (ajuste_guardado(QStringLiteral("OpcionesTPV"), QStringLiteral("chkAplazarAlSalir")) == QStringLiteral("Si")
        && !aplaza_de_paso())
        return;
    // What the kitchen printers took is stored now if the file takes it,
    // and so are the slips this terminal saw end.
    guarda_marcas_pendientes();
    guarda_anulaciones_vistas(false);
    // What the screen holds and the file does not (a ticket never stored, a
    // parked ticket's changes, a payment whose save failed, the marks of an
    // order that went out) is only dropped once the person says so.
    if (const QString perdida = perdida_al_salir(); !perdida.isEmpty()
        && msgBox(perdida + QStringLiteral(" ¿Salir sin guardarlo?"), MsgIcon::Question, MsgButtons::YesNo,
               TituloFormulario)
            != MsgResult::Yes)
        return;
    if (VisorActivo && visor) {
        visor->muestra_linea_visor(QStringLiteral(" "), 1);
        visor->muestra_linea_visor(QStringLiteral(" "), 2);
    }
    try {
        libera_bloqueos_terminal();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    if (Descargar)
        Descargar();
}

} // namespace vq::pos
