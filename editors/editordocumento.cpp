#include "editors/editordocumento.h"
#include "core/monedas.h"

#include "documents/ventafactura.h"
#include "editors/recibosdocumento.h"

#include "core/codigos.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/referencias.h"
#include "core/stock.h"
#include "documents/documentos.h"
#include "documents/enlaceconversion.h"
#include "documents/escrituramostrada.h"
#include "documents/historicodocumentos.h"
#include "documents/totales.h"
#include "documents/valores.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/server.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace vq::editores {

namespace {

    const QString kOpcionesEditor = QStringLiteral("Opciones");
    const QString kTablaTicketsFactura = QStringLiteral("Tickets en Facturas de Venta");
    const QString kCabeceraTickets = QStringLiteral("Cabecera Tickets de Venta");

    enum MovimientoDocumento { Primero, Anterior, Siguiente, Ultimo };

    // Bits of the cells of a line that hold a value (a blank row shows
    // nothing until something is typed into it).
    constexpr uint16_t kTodasLasCeldas = 0x0FFF;

    QString ajuste_editor(const QString& clave) { return settings().get(kOpcionesEditor, clave); }

    QVariant largo(int32_t n) { return QVariant(qlonglong(n)); }

    // The tickets of a sales invoice being deleted are as before it, but
    // for what other invoices by article still hold of them: the lines of
    // this one are owed again. A ticket other invoices by article hold in
    // part is pending again for its other articles and names the first of
    // those invoices; every other ticket is pending again where the invoice
    // made it "Facturado", and no longer names the invoice.
    void libera_tickets_de_factura(db::Database& base, int32_t factura)
    {
        const bool con_venta = base.fieldExists(kCabeceraTickets, QStringLiteral("VentaEnFactura"));
        if (con_venta) {
            // A sale stored as this invoice at the limit gets its ticket's
            // paper back.
            if (base.fieldExists(kCabeceraTickets, QStringLiteral("FacturaEnLimite")))
                base.execute(QStringLiteral("UPDATE [") + kCabeceraTickets
                        + QStringLiteral("] SET [FacturaEnLimite]=? WHERE [VentaEnFactura]=?"),
                    db::Params { false, largo(factura) });
            // The tickets this invoice holds lines of: those its lines name
            // ("Alb. " and the number, an invoice by article) and those that
            // name it; of them, the ones other invoices by article hold too.
            std::vector<int32_t> tickets;
            {
                auto c = base.openCursor(QStringLiteral("SELECT [Articulo] FROM [Lineas Facturas de Venta] WHERE [Numero]=? "
                                                        "AND [Articulo] LIKE 'Alb. *'"),
                    db::Params { largo(factura) });
                for (; !c->eof(); c->moveNext())
                    tickets.push_back(db::toText(c->value(0)).mid(documentos::kPrefijoTicketPorArticulo.size()).toInt());
                c = base.openCursor(
                    QStringLiteral("SELECT [Numero] FROM [") + kCabeceraTickets + QStringLiteral("] WHERE [VentaEnFactura]=?"),
                    db::Params { largo(factura) });
                for (; !c->eof(); c->moveNext())
                    tickets.push_back(int32_t(db::toLong(c->value(0))));
            }
            std::sort(tickets.begin(), tickets.end());
            tickets.erase(std::unique(tickets.begin(), tickets.end()), tickets.end());
            for (const auto& [ticket, articulos] : documentos::articulos_en_facturas(base, tickets, factura)) {
                if (articulos.empty())
                    continue;
                int32_t otra = 0;
                for (const auto& [articulo, f] : articulos)
                    otra = otra == 0 ? f : std::min(otra, f);
                base.execute(QStringLiteral("UPDATE [") + kCabeceraTickets
                        + QStringLiteral("] SET [Forma de Pago]=? WHERE [Numero]=? AND [Forma de Pago]=?"),
                    db::Params { QStringLiteral("Pendiente"), largo(ticket), QStringLiteral("Facturado") });
                base.execute(QStringLiteral("UPDATE [") + kCabeceraTickets
                        + QStringLiteral("] SET [VentaEnFactura]=? WHERE [Numero]=? AND [VentaEnFactura]=?"),
                    db::Params { largo(otra), largo(ticket), largo(factura) });
            }
            base.execute(QStringLiteral("UPDATE [") + kCabeceraTickets
                    + QStringLiteral("] SET [Forma de Pago]=? WHERE [VentaEnFactura]=? AND [Forma de Pago]=?"),
                db::Params { QStringLiteral("Pendiente"), largo(factura), QStringLiteral("Facturado") });
            base.execute(QStringLiteral("UPDATE [") + kCabeceraTickets
                    + QStringLiteral("] SET [VentaEnFactura]=? WHERE [VentaEnFactura]=?"),
                db::Params { largo(0), largo(factura) });
        }
        if (base.fieldExists(kCabeceraTickets, QStringLiteral("FacturaTicket")))
            base.execute(QStringLiteral("UPDATE [") + kCabeceraTickets
                    + QStringLiteral("] SET [FacturaTicket]=? WHERE [FacturaTicket]=?"),
                db::Params { largo(0), largo(factura) });
    }

    // A header box's text for its stored value, in the document's currency.
    QString texto_guardado(const CampoCabecera& c, const QVariant& v, int moneda)
    {
        if (c.slot == 7 || c.slot == 20)
            return formatea_valor(v, tipo_valor::Descuento);
        if (c.slot == 13)
            return formatea_valor(v, tipo_valor::Codigo);
        if (c.slot == 21 || c.slot == 22)
            return formatea_valor(v, moneda);
        if (c.tipo == TipoValorCampo::Entero)
            return v.isNull() ? QString() : QString::number(db::toLong(v));
        return formatea_valor(v);
    }

    QString texto_moneda(const Currency& c, int tipo) { return formatea_valor(QVariant::fromValue(c), tipo); }

    Currency redondea_a(Currency c, int tipo) { return documentos::reglas_empresa().redondea(c, tipo); }

    // The kind a document's total is shown with: DecimalesTotal in the main
    // currency, the decimals of its own currency in the other one.
    int tipo_total(int moneda)
    {
        return (moneda == 1 || moneda == 2) && moneda != estado().MonedaPrincipal ? moneda : tipo_valor::Total;
    }
    // The total as shown.
    Currency redondea_total(Currency c, int moneda)
    {
        return c.roundHalfUp(std::clamp(int(decimales_importe(tipo_total(moneda))), 0, 4));
    }

    double redondea_cantidad(double q)
    {
        return Currency::fromDouble(q).roundHalfUp(std::clamp(int(estado().DecimalesCantidades), 0, 4)).toDouble();
    }

    // A value of a recordset column, Null kept.
    template <class Filas> QVariant columna(const Filas& rs, const QString& nombre)
    {
        const int i = rs.fieldIndex(nombre);
        return i < 0 ? QVariant() : rs.value(i);
    }

    // Reads a text typed into a number box; an empty text is 0.
    // A text that is no number reads as 0, as the conversion helpers give it.
    double lee_numero(const QString& texto)
    {
        if (texto.trimmed().isEmpty())
            return 0.0;
        try {
            return texto_a_single(texto);
        } catch (const std::exception&) {
            return 0.0;
        }
    }

    // The rows of a document as read, their values exactly as stored one
    // after the other: two readings match only when every value does. Kept
    // whole rather than hashed, which costs more than the comparison.
    class Huella {
    public:
        // Adds one row's values, exactly as stored.
        void añade(const db::Cursor& rs) { rs.appendRowImage(m_datos); }
        // The first columns of the row alone, as the row's values were read.
        void añade(const db::CellView* valores, int columnas)
        {
            db::Cursor::appendRowImage(m_datos, valores, columnas);
        }
        const QByteArray& result() const { return m_datos; }

    private:
        QByteArray m_datos;
    };

    // The values of a cursor's row, each column read once, for the image and
    // the reads of the same row.
    class FilaLeida {
    public:
        explicit FilaLeida(const db::Cursor& rs)
            : m_rs(rs)
            , m_valores(rs.fieldCount())
        {
        }
        // The row the cursor is on.
        void lee() { m_rs.views(0, int(m_valores.size()), m_valores.data()); }
        const db::CellView* valores() const { return m_valores.constData(); }
        int columnas() const { return int(m_valores.size()); }
        // Column i's whole number, when it is stored as one.
        std::optional<qint64> entero(int i) const
        {
            if (dentro(i) && m_valores[i].kind == db::Cell::Integer)
                return m_valores[i].i;
            return std::nullopt;
        }
        // As the cursor's text() and number() read column i (a column that
        // is not there refused as they refuse it).
        QString texto(int i) const { return dentro(i) ? m_rs.text(i, m_valores[i]) : m_rs.text(i); }
        double numero(int i) const { return dentro(i) ? m_rs.number(i, m_valores[i]) : m_rs.number(i); }
        bool nulo(int i) const { return dentro(i) ? m_valores[i].kind == db::Cell::Null : m_rs.isNull(i); }
        // As db::toDouble and db::toBool read the column's value.
        double doble(int i) const
        {
            return dentro(i) && m_valores[i].kind == db::Cell::Real ? m_rs.number(i, m_valores[i])
                                                                    : db::toDouble(m_rs.value(i));
        }
        bool si_no(int i) const
        {
            if (dentro(i) && m_valores[i].kind == db::Cell::Null)
                return false;
            if (dentro(i) && m_valores[i].kind == db::Cell::Integer)
                return m_valores[i].i != 0;
            return db::toBool(m_rs.value(i));
        }

    private:
        bool dentro(int i) const { return i >= 0 && i < m_valores.size(); }
        const db::Cursor& m_rs;
        QVarLengthArray<db::CellView, 32> m_valores;
    };

    // The columns of a line as a query over a line table gives them.
    struct ColumnasLinea {
        int articulo, descripcion, coste, talla, color, cantidad, precio, descuento, iva, re, numero_serie, almacen;
        explicit ColumnasLinea(const db::Cursor& c)
            : articulo(c.fieldIndex(QStringLiteral("Articulo")))
            , descripcion(c.fieldIndex(QStringLiteral("Descripcion")))
            , coste(c.fieldIndex(QStringLiteral("Coste")))
            , talla(c.fieldIndex(QStringLiteral("Talla")))
            , color(c.fieldIndex(QStringLiteral("Color")))
            , cantidad(c.fieldIndex(QStringLiteral("Cantidad")))
            , precio(c.fieldIndex(QStringLiteral("Precio")))
            , descuento(c.fieldIndex(QStringLiteral("Descuento")))
            , iva(c.fieldIndex(QStringLiteral("IVA")))
            , re(c.fieldIndex(QStringLiteral("RE")))
            , numero_serie(c.fieldIndex(QStringLiteral("Numero Serie")))
            , almacen(c.fieldIndex(QStringLiteral("almacen")))
        {
        }
    };

    // A line moves a size-and-colour row only when it names a size or a
    // colour; the same rule takes and gives back, so the two always match.
    bool con_talla_color(const QVariant& talla, const QVariant& color)
    {
        return !db::toText(talla).isEmpty() || !db::toText(color).isEmpty();
    }
    bool con_talla_color(const QString& talla, const QString& color) { return !talla.isEmpty() || !color.isEmpty(); }

    // What the stock moves need of each article: whether it moves stock (it
    // exists and its No Actualizar Stock is false), whether it is compound,
    // whether it is marked as sold in the premises already.
    class ArticulosStock {
    public:
        explicit ArticulosStock(db::Database& base)
            : m_base(base)
            , m_conVentaLocal(base.fieldExists(QStringLiteral("Articulos"), QStringLiteral("ventaLocal")))
        {
        }
        // The articles of a list of codes, a few queries for all of them;
        // a code with no article is known not to move stock.
        void precarga(const QStringList& articulos)
        {
            QStringList pendientes;
            QSet<QString> vistos;
            for (const QString& a : articulos) {
                if (a.isEmpty() || m_exactos.contains(a) || es_linea_albaran(a))
                    continue;
                const QString clave = a.toCaseFolded();
                if (m_cache.contains(clave) || vistos.contains(clave))
                    continue;
                vistos.insert(clave);
                pendientes << a;
            }
            constexpr int kPorConsulta = 100;
            for (int i = 0; i < pendientes.size(); i += kPorConsulta) {
                const QStringList parte = pendientes.mid(i, kPorConsulta);
                QStringList marcas(parte.size(), QStringLiteral("?"));
                db::Params valores;
                for (const QString& a : parte)
                    valores.positional << a;
                auto rs = m_base.openCursor(QStringLiteral("SELECT [Referencia], ") + columnas(QString())
                        + QStringLiteral(" FROM [Articulos] WHERE [Referencia] IN (")
                        + marcas.join(QStringLiteral(", ")) + u')',
                    valores);
                for (; !rs->eof(); rs->moveNext())
                    guarda(db::toText(rs->value(0)), *rs, 1);
            }
            for (const QString& clave : vistos)
                if (!m_cache.contains(clave))
                    m_cache.insert(clave, Datos {});
        }
        // The articles of a stored document's lines, in one query, known
        // by the codes as the lines spell them.
        void precarga(const QString& tabla_lineas, int32_t numero)
        {
            auto rs = m_base.openCursor(QStringLiteral("SELECT L.[Articulo], ") + columnas(QStringLiteral("A."))
                    + QStringLiteral(" FROM [") + tabla_lineas
                    + QStringLiteral(
                        "] AS L INNER JOIN [Articulos] AS A ON A.[Referencia] = L.[Articulo] WHERE L.[Numero]=?"),
                db::Params { QVariant(qlonglong(numero)) });
            for (; !rs->eof(); rs->moveNext()) {
                const QString articulo = db::toText(rs->value(0));
                if (!articulo.isEmpty() && !m_exactos.contains(articulo) && !es_linea_albaran(articulo))
                    m_exactos.insert(articulo, lee(*rs, 1));
            }
        }
        // Room for this many codes, made at once.
        void reserva(qsizetype codigos) { m_exactos.reserve(codigos); }
        // An article as read with a stored line, known by the code as the
        // line spells it.
        void conoce(const QString& articulo, bool mueve, bool compuesto, bool vendido)
        {
            if (!articulo.isEmpty() && !es_linea_albaran(articulo) && !m_exactos.contains(articulo))
                m_exactos.insert(articulo, Datos { mueve, compuesto, m_conVentaLocal && vendido });
        }
        bool mueve(const QString& articulo) { return datos(articulo).mueve; }
        bool compuesto(const QString& articulo) { return datos(articulo).compuesto; }
        bool vendido(const QString& articulo) { return datos(articulo).vendido; }
        // mueve() and vendido() of an article, looked up once.
        std::pair<bool, bool> mueve_y_vendido(const QString& articulo)
        {
            const Datos& d = datos(articulo);
            return { d.mueve, d.vendido };
        }

    private:
        struct Datos {
            bool mueve = false;
            bool compuesto = false;
            bool vendido = false;
        };
        QString columnas(const QString& alias) const
        {
            QString c = alias + QStringLiteral("[No Actualizar Stock], ") + alias + QStringLiteral("[Compuesto]");
            if (m_conVentaLocal)
                c += QStringLiteral(", ") + alias + QStringLiteral("[ventaLocal]");
            return c;
        }
        template <class Filas> Datos lee(const Filas& rs, int primera) const
        {
            Datos d;
            d.mueve = !db::toBool(rs.value(primera));
            d.compuesto = db::toBool(rs.value(primera + 1));
            d.vendido = m_conVentaLocal && db::toBool(rs.value(primera + 2));
            return d;
        }
        template <class Filas> void guarda(const QString& articulo, const Filas& rs, int primera)
        {
            m_cache.insert(articulo.toCaseFolded(), lee(rs, primera));
        }
        const Datos& datos(const QString& articulo)
        {
            static const Datos kNinguno;
            if (articulo.isEmpty())
                return kNinguno;
            // The code as spelt first; then in any case, as the file
            // matches it.
            auto exacto = m_exactos.constFind(articulo);
            if (exacto != m_exactos.constEnd())
                return exacto.value();
            if (es_linea_albaran(articulo))
                return kNinguno;
            const QString clave = articulo.toCaseFolded();
            auto it = m_cache.constFind(clave);
            if (it == m_cache.constEnd()) {
                auto rs = m_base.openRecordset(QStringLiteral("SELECT ") + columnas(QString())
                        + QStringLiteral(" FROM [Articulos] WHERE [Referencia]=?"),
                    db::RecordsetType::Snapshot, db::Params { articulo });
                it = m_cache.insert(clave, rs->eof() ? Datos {} : lee(*rs, 0));
            }
            return m_exactos.insert(articulo, it.value()).value();
        }

        db::Database& m_base;
        bool m_conVentaLocal = false;
        QHash<QString, Datos> m_cache; // by the code case-folded
        QHash<QString, Datos> m_exactos; // by the code as spelt
    };

    // What a new row of a table holds in a Yes/No field it does not write:
    // the field's default, False without one.
    bool si_no_por_defecto(const db::FieldDef& f)
    {
        if (!f.defaultValue.isValid() || f.defaultValue.isNull())
            return false;
        QString t = f.defaultValue.toString().trimmed();
        if (t.size() >= 2
            && ((t.startsWith(u'"') && t.endsWith(u'"')) || (t.startsWith(u'\'') && t.endsWith(u'\''))))
            t = t.mid(1, t.size() - 2);
        return !t.isEmpty() && db::toBool(QVariant(t));
    }

    // Stock moves of a document by article and by size and colour, added up
    // so that each article moves once by the difference.
    struct MovimientosStock {
        QHash<QString, double> articulos;
        std::map<std::tuple<QString, QString, QString>, double> tallas;
        std::set<QString> vendidos;

        void suma(
            const QString& articulo, const QString& talla, const QString& color, double cantidad, bool tiene_talla)
        {
            articulos[articulo] += cantidad;
            if (tiene_talla)
                tallas[{ articulo, talla, color }] += redondea_cantidad(cantidad);
        }
        // The articles move in the order of their codes, so that two
        // terminals moving the same articles take their rows in one order.
        void aplica(db::Database& base, ArticulosStock& stock) const
        {
            std::vector<std::pair<const QString*, double>> orden;
            orden.reserve(size_t(articulos.size()));
            for (auto it = articulos.cbegin(); it != articulos.cend(); ++it)
                orden.emplace_back(&it.key(), it.value());
            std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
            for (const auto& [articulo, cantidad] : orden) {
                if (cantidad == 0)
                    continue;
                mueve_stock_articulo(base, *articulo, cantidad);
                if (stock.compuesto(*articulo))
                    mueve_stock_compuesto(base, *articulo, cantidad);
            }
            for (const auto& [clave, cantidad] : tallas)
                if (cantidad != 0)
                    mueve_stock_talla_color(base, std::get<0>(clave), std::get<1>(clave), std::get<2>(clave), cantidad);
        }
    };

    // The schedule proposed from the payment method, the date, the customer
    // and the total shown.
    std::vector<ReciboEditor> propone_vencimientos(const EditorDocumento& e)
    {
        std::vector<ReciboEditor> r;
        if (e.textos().TablaRecibos.isEmpty())
            return r;
        DatosVencimientos d;
        d.tabla_recibos = e.textos().TablaRecibos;
        const QVariant forma = e.valor_campo(8);
        if (!forma.isNull())
            d.forma_pago = int32_t(db::toLong(forma));
        d.fecha = e.valor_campo(1).toDate();
        d.cliente = int32_t(db::toLong(e.valor_campo(4)));
        d.total = redondea_total(e.totales().total, e.moneda());
        d.moneda = e.moneda();
        for (const ReciboPropuesto& p : calcula_vencimientos(d))
            r.push_back(ReciboEditor::propuesto(p, p.numero, e.moneda()));
        return r;
    }

} // namespace

// What the editor keeps of the company file between commands.
struct EditorDocumento::Estado {
    int32_t mostrado = 0; // the number of the document shown (MarcadorDocumento)
    bool hay_mostrado = false;
    QByteArray huella; // header and lines as shown, to catch another terminal's change
    // The delivery notes the reference lines stand for, as the totals engine reads them.
    std::map<int32_t, documentos::DocumentoEntrada> albaranes;
    bool recibos_calculados = false;
    bool mostrando = false; // filling the editor from the file
    // The stored lines as the conflict check read them, for the give-back.
    struct LineaStock {
        QString articulo;
        double cantidad = 0;
        QString talla, color;
        bool con_talla = false;
        // The line's article as read with it, when it was.
        bool con_articulo = false;
        bool mueve = false, compuesto = false, vendido = false;
    };
    std::optional<std::vector<LineaStock>> guardadas;
    bool guardadas_con_articulos = false; // their articles read with them
    // The stored Facturado as the conflict check read it.
    bool facturado_leido = false;
    // The last save lost the server inside its commit (this commit): stored
    // or not is asked of the server before the next save. With it, the
    // document it wrote, the fingerprint of the document as that save wrote
    // it, and whether the document was changed on the screen since (stored,
    // those changes are saved on it).
    db::UnknownCommit guardado_incierto = 0;
    int32_t numero_incierto = 0;
    QByteArray huella_incierta;
    bool cambios_tras_incierto = false;
    // That save created the document.
    bool incierto_creando = false;
    // That save was the write a refused change still makes (the fields it
    // may store): stored, the screen keeps its refused change.
    bool incierto_refusado = false;
    // A document created by a save whose end was unknown, stored, and
    // changed on the screen since: its receipts are still the ones worked
    // out for what that save wrote, so the next save checks and writes them
    // as a new document's, in place of those.
    bool recibos_de_nuevo = false;
    // The receipts that save wrote (by their order): only those still
    // pending as it wrote them are replaced; what was collected stays.
    std::vector<ReciboEditor> recibos_inciertos;
    // The last write left the receipts as they were: what was collected
    // leaves the new total no room (told once it is committed).
    bool recibos_conservados = false;
    // The last delete lost the server inside its commit: the document it
    // deleted. The next delete asks the server first.
    std::optional<int32_t> borrado_incierto;
    db::UnknownCommit commit_borrado = 0;
    // The same of the last conversion of a document (the document shown).
    std::optional<int32_t> conversion_incierta;
    db::UnknownCommit commit_conversion = 0;
    // The shown document as this window's own conversion marked it, read
    // inside that write: once it is stored, what is shown is taken as
    // stored from it (its fingerprint, the boxes it wrote, Facturado), so
    // the window's next save or delete is not refused as another
    // terminal's change and nothing typed is dropped.
    struct EscritoPropio {
        int32_t numero = 0;
        QByteArray huella;
        QMap<int, QString> textos;
        std::optional<bool> facturado;
    };
    std::optional<EscritoPropio> escrito_propio;
    // The writes of the shown document by a helper window of this program
    // (the FACe data of an invoice), heard inside each one.
    std::unique_ptr<documentos::EscuchaEscrituras> escucha;
    // The fingerprint the last conflict check read.
    QByteArray huella_leida;
    // The customer and agent codes as stored (slots 4 and 6), for the rule
    // that leaving them unchanged does not count as a change.
    QMap<int, QString> codigos_guardados;
    // Every header box's text as the stored document was shown.
    QMap<int, QString> textos_guardados;
};

EditorDocumento::EditorDocumento(PerfilDocumento perfil, QObject* parent)
    : QObject(parent)
    , m_perfil(std::move(perfil))
    , m_e(std::make_unique<Estado>())
{
    for (const QString& b : botones())
        m_botones[b] = true;
    for (const CampoCabecera& c : m_perfil.campos)
        m_habilitados[c.slot] = true;
    m_nombreMonedaPrincipal = texto_moneda_principal();
    m_nombreMonedaSecundaria = texto_moneda_secundaria();
    // The warehouse column only while the setting asks for it, exactly "1".
    if (m_perfil.columna_almacen && ajuste_editor(QStringLiteral("almacen")) != QLatin1String("1")
        && m_perfil.columnas.size() > size_t(ColPVP))
        m_perfil.columnas.resize(size_t(ColPVP));
    m_lineas.resize(1);
    m_calculoVencimientos = propone_vencimientos;
    if (m_perfil.prepara)
        m_perfil.prepara(*this);
    // The server may tell by itself how a save left unknown came out: the
    // screen holds what the file does not when that save was not stored, or
    // when it was and the document was changed since.
    al_saberse_guardado_incierto(this, [this](db::UnknownCommit commit, bool guardado) {
        return commit == m_e->guardado_incierto && en_documento_incierto()
            && (!guardado || m_e->cambios_tras_incierto || m_e->incierto_refusado);
    });
    // A helper window's write of the shown document is this window's own
    // when what it showed was still stored: the fingerprint it leaves is
    // taken, so the next save or delete is not refused for it; one over
    // another terminal's change leaves that change to be found.
    documentos::OyenteEscritura oyente;
    oyente.antes = [this](db::Database& base) {
        const bool al_dia = !cambiado_por_otro(base);
        m_e->guardadas.reset();
        return al_dia;
    };
    oyente.despues = [this](db::Database& base) { lee_escrito_propio(base); };
    oyente.hecho = [this](bool guardado) {
        if (!guardado) {
            m_e->escrito_propio.reset();
            return;
        }
        if (toma_escrito_propio())
            emit cambiado();
    };
    m_e->escucha = std::make_unique<documentos::EscuchaEscrituras>(
        m_perfil.textos.TablaCabecera, [this] { return m_e->hay_mostrado && !m_creando ? m_e->mostrado : 0; },
        std::move(oyente));
}

EditorDocumento::~EditorDocumento() = default;

QStringList EditorDocumento::botones()
{
    return { QStringLiteral("guardar"), QStringLiteral("cancelar"), QStringLiteral("añadir"),
        QStringLiteral("eliminar"), QStringLiteral("primero"), QStringLiteral("anterior"), QStringLiteral("siguiente"),
        QStringLiteral("ultimo"), QStringLiteral("actualizar"), QStringLiteral("buscar"), QStringLiteral("imprimir"),
        QStringLiteral("rectificativa"), QStringLiteral("ayuda"), QStringLiteral("salir") };
}

bool EditorDocumento::boton_habilitado(const QString& clave) const
{
    if (clave == QLatin1String("rectificativa") && !rectificativa_disponible())
        return false;
    return m_botones.value(clave, false);
}

bool EditorDocumento::rectificativa_disponible() const
{
    return m_perfil.rectificativa && documentos::hay_convierte_documento();
}

void EditorDocumento::grupo_botones(int grupo, bool habilitado)
{
    const QStringList claves = grupo == 1
        ? QStringList { QStringLiteral("añadir"), QStringLiteral("ayuda"), QStringLiteral("salir") }
        : QStringList { QStringLiteral("guardar"), QStringLiteral("cancelar") };
    for (const QString& c : claves)
        m_botones[c] = habilitado;
}

int32_t EditorDocumento::numero() const
{
    try {
        return texto_a_long(texto_campo(0));
    } catch (const std::exception&) {
        return 0;
    }
}

// ---------------------------------------------------------------- load

void EditorDocumento::carga()
{
    m_cargado = true;
    try {
        db::Database& base = base_empresa_abierta();
        // The kind's tables are named in the SQL: they must be tables of this file.
        for (const QString& t : { m_perfil.textos.TablaCabecera, m_perfil.tabla_lineas, m_perfil.textos.TablaRecibos })
            if (!t.isEmpty() && !base.tableExists(t))
                throw VqError(err::TableNotFound, QStringLiteral("No se encuentra la tabla '%1'").arg(t));
        auto rs
            = base.openRecordset(QStringLiteral("SELECT MAX([Numero]) FROM [") + m_perfil.textos.TablaCabecera + u']',
                db::RecordsetType::Snapshot);
        const QVariant ultimo = rs->eof() ? QVariant() : rs->value(0);
        m_hayDocumentos = !ultimo.isNull();
        TarifaCliente = 1;
        TablaDescuentoCliente = 1;
        ImpuestosCliente = QStringLiteral("I");
        if (m_hayDocumentos) {
            m_e->mostrado = db::toLong(ultimo);
            m_e->hay_mostrado = true;
        }
        muestra_documento();
    } catch (const std::exception& e) {
        muestra_error(e);
        m_cargado = false;
    }
    emit cambiado();
}

void EditorDocumento::activa()
{
    if (!m_cargado) {
        emit pide_cierre();
        return;
    }
    if (CreandoAlta != 0) {
        const int campo = CreandoAlta;
        CreandoAlta = 0;
        emit pide_foco(campo);
    }
    if (!m_activada && !CodigoBusqueda.isEmpty()) {
        try {
            if (!muestra_numero(texto_a_long(CodigoBusqueda)))
                msgBox(QStringLiteral("No se encontró ") + textos().TextoEl + textos().NombreSingular
                        + QStringLiteral(" con número ") + CodigoBusqueda,
                    MsgIcon::Information, MsgButtons::Ok, titulo());
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
    m_activada = true;
    emit cambiado();
}

// ---------------------------------------------------------------- header fields

QString EditorDocumento::texto_campo(int slot) const { return m_textos.value(slot); }

QVariant EditorDocumento::valor_campo(int slot) const
{
    const CampoCabecera* c = m_perfil.campo(slot);
    const QString t = texto_campo(slot).trimmed();
    if (!c || t.isEmpty())
        return {};
    try {
        switch (c->tipo) {
        case TipoValorCampo::Texto:
            return texto_campo(slot);
        case TipoValorCampo::Entero:
            return QVariant::fromValue(texto_a_long(t));
        case TipoValorCampo::Fecha:
            return texto_a_fecha(t).date();
        case TipoValorCampo::Porcentaje:
            return texto_a_single(t);
        case TipoValorCampo::Importe:
            return QVariant::fromValue(Currency::fromDouble(texto_a_single(t)));
        }
    } catch (const std::exception&) {
    }
    return {};
}

bool EditorDocumento::campo_habilitado(int slot) const { return m_controles && m_habilitados.value(slot, true); }

QString EditorDocumento::nombre_campo(int slot) const { return m_nombres.value(slot); }

void EditorDocumento::marca_cambio(bool deshabilita_numero)
{
    if (m_e->guardado_incierto && !m_rellenando)
        m_e->cambios_tras_incierto = true;
    if (m_rellenando || m_modificado || m_creando)
        return;
    m_modificado = true;
    if (deshabilita_numero)
        m_habilitados[0] = false;
    grupo_botones(2, true);
}

void EditorDocumento::cambia_campo(int slot, const QString& texto)
{
    if (m_textos.value(slot) == texto && m_textos.contains(slot))
        return;
    m_textos[slot] = texto;
    marca_cambio(true);
    emit cambiado();
}

void EditorDocumento::pon_valor(int slot, const QVariant& valor)
{
    const CampoCabecera* c = m_perfil.campo(slot);
    QString t;
    if (c && !valor.isNull() && valor.isValid()) {
        switch (c->tipo) {
        case TipoValorCampo::Texto:
        case TipoValorCampo::Fecha:
            t = formatea_valor(valor);
            break;
        case TipoValorCampo::Entero:
            t = slot == 13 ? formatea_valor(valor, tipo_valor::Codigo) : QString::number(db::toLong(valor));
            break;
        case TipoValorCampo::Porcentaje:
            t = formatea_valor(valor, tipo_valor::Descuento);
            break;
        case TipoValorCampo::Importe:
            t = formatea_valor(valor, m_moneda);
            break;
        }
    }
    cambia_campo(slot, t);
}

void EditorDocumento::pon_nombre(int slot, const QString& nombre)
{
    m_nombres[slot] = nombre;
    emit cambiado();
}

void EditorDocumento::entra_campo(int slot) { m_campoActivo = slot; }

void EditorDocumento::regla_codigo_sin_cambio(int slot, bool modificado_al_entrar)
{
    if ((slot != 4 && slot != 6) || m_creando || modificado_al_entrar || !m_modificado || !m_e->hay_mostrado)
        return;
    if (texto_campo(slot) != m_e->codigos_guardados.value(slot))
        return;
    m_modificado = false;
    grupo_botones(2, false);
    emit cambiado();
}

bool EditorDocumento::campo_como_guardado(int slot) const
{
    if (m_creando || !m_e->hay_mostrado)
        return false;
    const auto it = m_e->textos_guardados.constFind(slot);
    return it != m_e->textos_guardados.cend() && texto_campo(slot) == *it;
}

void EditorDocumento::sale_campo(int slot)
{
    if (slot == 4 || slot == 20 || slot == 21 || slot == 22)
        calcula_totales_documento();
    else if (slot == 7)
        actualiza_comision();
    emit cambiado();
}

void EditorDocumento::cambia_aplicar_comision(int indice)
{
    m_aplicar = indice;
    marca_cambio(true);
    actualiza_comision();
    emit cambiado();
}

void EditorDocumento::cambia_tipo_portes(int indice)
{
    m_portes = indice;
    marca_cambio(true);
    emit cambiado();
}

void EditorDocumento::cambia_cierre_caja(bool marcado)
{
    m_cierreCaja = marcado;
    marca_cambio(true);
    emit cambiado();
}

void EditorDocumento::cambia_facturado(bool marcado)
{
    if (!m_perfil.con_facturado)
        return;
    m_facturado = marcado;
    marca_cambio(true);
    emit cambiado();
}

QStringList EditorDocumento::destinos_conversion() const { return m_perfil.destinos(estado().ModoB); }

// ---------------------------------------------------------------- lines

QString EditorDocumento::titulo_columna(int columna) const
{
    if (columna == ColImpuesto1 || columna == ColImpuesto2) {
        const QString t = ajuste_editor(
            columna == ColImpuesto1 ? QStringLiteral("TextoImpuesto1") : QStringLiteral("TextoImpuesto2"));
        if (!t.isEmpty())
            return t;
    }
    return columna >= 0 && size_t(columna) < m_perfil.columnas.size() ? m_perfil.columnas[size_t(columna)].titulo
                                                                      : QString();
}

QString EditorDocumento::texto_celda(int fila, int columna) const
{
    if (fila < 0 || fila >= num_lineas())
        return {};
    const LineaEditor& l = m_lineas[size_t(fila)];
    if (columna == ColImporte)
        return m_totales.calculado ? texto_moneda(l.importe, moneda_linea(l)) : QString();
    if (l.tipo == LineaEditor::Tipo::Albaran)
        return columna == ColDescripcion ? l.descripcion : QString();
    if (!(l.celdas & (1u << columna)))
        return {};
    const int moneda = l.moneda;
    switch (columna) {
    case ColArticulo:
        return l.articulo;
    case ColDescripcion:
        return l.descripcion;
    case ColCoste:
        return texto_moneda(l.coste, moneda);
    case ColTalla:
        return l.talla;
    case ColColor:
        return l.color;
    case ColCantidad:
        if (!l.texto_cantidad.isEmpty())
            return l.texto_cantidad;
        return formatea_valor(l.cantidad, tipo_valor::Cantidades);
    case ColPrecio:
        if (l.precio_impreso && m_totales.calculado)
            return texto_moneda(*l.precio_impreso, moneda);
        return texto_moneda(l.precio, moneda);
    case ColDescuento:
        return formatea_valor(l.descuento, tipo_valor::Descuento);
    case ColImpuesto1:
        return formatea_valor(l.iva);
    case ColImpuesto2:
        return formatea_valor(l.re);
    case ColPVP:
        if (m_perfil.columna_almacen)
            return con_almacen() ? formatea_valor(l.almacen) : QString();
        return formatea_valor(l.precio.toDouble());
    default:
        return {};
    }
}

void EditorDocumento::cambia_celda(int fila, int columna, const QString& texto)
{
    if (fila < 0 || fila >= num_lineas() || !m_lineas[size_t(fila)].editable())
        return;
    LineaEditor& l = m_lineas[size_t(fila)];
    switch (columna) {
    case ColArticulo:
        l.articulo = texto;
        break;
    case ColDescripcion:
        l.descripcion = texto;
        break;
    case ColCoste:
        l.coste = Currency::fromDouble(lee_numero(texto));
        break;
    case ColTalla:
        l.talla = texto;
        break;
    case ColColor:
        l.color = texto;
        break;
    case ColCantidad:
        l.cantidad = lee_numero(texto);
        l.texto_cantidad.clear();
        break;
    case ColPrecio:
        // The typed price, with the decimals of the document's currency, is
        // the one stored.
        l.precio = redondea_a(Currency::fromDouble(lee_numero(texto)), m_moneda);
        l.moneda = m_moneda;
        l.celdas |= 1u << ColPVP;
        break;
    case ColDescuento:
        l.descuento = lee_numero(texto);
        break;
    case ColImpuesto1:
        l.iva = lee_numero(texto);
        // A line that bears the surcharge (its own, or the party's regime)
        // takes the one its new IVA rate carries, unless the person typed one.
        if (!l.re_tecleado && (l.re != 0 || ImpuestosCliente == u"R")) {
            if (l.iva == 0)
                l.re = 0;
            else if (const std::optional<double> re = recargo_de_iva(l.iva))
                l.re = *re;
            l.celdas |= uint16_t(1u << ColImpuesto2);
        }
        break;
    case ColImpuesto2:
        l.re = lee_numero(texto);
        l.re_tecleado = true;
        break;
    case ColPVP:
        if (m_perfil.columna_almacen) {
            if (!con_almacen())
                return;
            l.almacen = lee_numero(texto);
            break;
        }
        l.precio = Currency::fromDouble(lee_numero(texto));
        l.celdas |= 1u << ColPrecio;
        break;
    default:
        return;
    }
    if (texto.isEmpty() && columna != ColPrecio && (columna != ColPVP || m_perfil.columna_almacen))
        l.celdas &= uint16_t(~(1u << columna));
    else
        l.celdas |= uint16_t(1u << columna);
    marca_cambio(false);
    calcula_totales_documento();
    emit cambiado();
}

void EditorDocumento::pon_cantidad_cajas(int fila, int64_t cantidad)
{
    const QString texto = QString::number(cantidad);
    cambia_celda(fila, ColCantidad, texto);
    if (fila < 0 || fila >= num_lineas() || !m_lineas[size_t(fila)].editable())
        return;
    m_lineas[size_t(fila)].texto_cantidad = texto;
    emit cambiado();
}

void EditorDocumento::pon_linea(int fila, const LineaEditor& linea)
{
    if (fila < 0 || fila >= num_lineas())
        return;
    LineaEditor l = linea;
    // The article does not choose the warehouse: the line keeps its own.
    if (m_perfil.columna_almacen)
        l.almacen = m_lineas[size_t(fila)].almacen;
    if (l.celdas == 0)
        l.celdas = kTodasLasCeldas;
    if (l.moneda == 0)
        l.moneda = estado().MonedaPrincipal;
    // A line of this document is in its currency: an article's price and
    // cost (in the main currency) enter a document of the other one
    // converted once.
    if (l.tipo == LineaEditor::Tipo::Normal)
        a_moneda_documento(l);
    // A kind that stores the price as shown keeps it with the currency's decimals.
    if (m_perfil.columna_precio_guardado == ColPrecio && l.tipo == LineaEditor::Tipo::Normal)
        l.precio = redondea_a(l.precio, l.moneda);
    m_lineas[size_t(fila)] = l;
    marca_cambio(false);
    calcula_totales_documento();
    emit cambiado();
}

void EditorDocumento::en_moneda_documento(std::vector<LineaEditor>& de_albaran, const documentos::DocumentoEntrada& nota) const
{
    // A note of the other currency lists its lines in this document's, each
    // price converted once and per rate what that leaves of its base.
    const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
    const documentos::LineasNotaEnDocumento en = documentos::lineas_nota_en_documento(nota, m_moneda, reglas);
    if (!en.convertida || en.precios.size() != de_albaran.size())
        return;
    for (size_t i = 0; i < de_albaran.size(); ++i) {
        LineaEditor& d = de_albaran[i];
        d.precio = en.precios[i];
        d.coste = documentos::convierte_entre(d.coste, nota.cabecera.moneda, m_moneda, 4, reglas);
        d.moneda = m_moneda;
    }
    for (const documentos::AjusteLineasNota& a : en.ajustes) {
        LineaEditor d;
        d.tipo = LineaEditor::Tipo::LineaAlbaran;
        d.numero_albaran = nota.cabecera.numero;
        d.descripcion = documentos::kRedondeoCambioMoneda;
        d.cantidad = 1;
        d.precio = a.importe;
        d.iva = a.iva;
        d.re = a.re;
        d.moneda = m_moneda;
        d.celdas = (1u << ColDescripcion) | (1u << ColCantidad) | (1u << ColPrecio) | (1u << ColDescuento)
            | (1u << ColImpuesto1) | (1u << ColImpuesto2) | (1u << ColPVP);
        de_albaran.push_back(std::move(d));
    }
}

int EditorDocumento::moneda_linea(const LineaEditor& l) const
{
    return l.tipo == LineaEditor::Tipo::LineaAlbaran && l.moneda != 0 ? l.moneda : m_moneda;
}

void EditorDocumento::a_moneda_documento(LineaEditor& l) const
{
    const bool convertible = (l.moneda == 1 || l.moneda == 2) && (m_moneda == 1 || m_moneda == 2);
    if (!convertible || l.moneda == m_moneda || estado().RelacionMonedas == 0) {
        if (m_moneda == 1 || m_moneda == 2)
            l.moneda = m_moneda;
        return;
    }
    // Currency 1 is RelacionMonedas units to one of currency 2. A kind that
    // stores the price as shown gets it with the document's decimals, the
    // others with all the digits an amount keeps: rounded once either way.
    const bool dividir = l.moneda == 1;
    const int decimales_precio
        = m_perfil.columna_precio_guardado == ColPrecio ? documentos::reglas_empresa().decimales(m_moneda) : 4;
    l.precio = convierte_moneda(l.precio, dividir, std::clamp(decimales_precio, 0, 4));
    l.coste = convierte_moneda(l.coste, dividir, 4);
    l.moneda = m_moneda;
}

std::optional<double> EditorDocumento::recargo_de_iva(double iva) const
{
    try {
        db::Database& base = base_empresa_abierta();
        const db::TableDef def = base.tableDef(QStringLiteral("Tipos de Impuestos"));
        QString orden;
        if (!def.indexes.isEmpty() && !def.indexes.first().fields.isEmpty())
            orden = QStringLiteral(" ORDER BY [") + def.indexes.first().fields.first() + u']';
        auto c = base.openCursor(QStringLiteral("SELECT [IVA], [Recargo] FROM [Tipos de Impuestos]") + orden);
        // Rates compared as they show, to four decimals.
        const Currency buscado = Currency::fromDouble(iva);
        for (; !c->eof(); c->moveNext()) {
            const double re = documentos::numero_de(c->value(1));
            if (re != 0 && Currency::fromDouble(documentos::numero_de(c->value(0))) == buscado)
                return re;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return std::nullopt;
}

void EditorDocumento::añade_linea()
{
    LineaEditor l;
    l.moneda = m_moneda;
    m_lineas.push_back(l);
    emit cambiado();
}

void EditorDocumento::inserta_linea(int fila)
{
    fila = std::clamp(fila, 0, num_lineas());
    LineaEditor l;
    l.moneda = m_moneda;
    m_lineas.insert(m_lineas.begin() + fila, l);
    marca_cambio(false);
    emit cambiado();
}

void EditorDocumento::elimina_linea(int fila)
{
    if (fila < 0 || fila >= num_lineas())
        return;
    // A delivery note goes with its heading: its lines are not this document's.
    int hasta = fila + 1;
    if (m_lineas[size_t(fila)].tipo == LineaEditor::Tipo::Albaran)
        while (hasta < num_lineas() && m_lineas[size_t(hasta)].tipo == LineaEditor::Tipo::LineaAlbaran)
            ++hasta;
    else if (m_lineas[size_t(fila)].tipo == LineaEditor::Tipo::LineaAlbaran)
        return;
    m_lineas.erase(m_lineas.begin() + fila, m_lineas.begin() + hasta);
    if (m_lineas.empty()) {
        LineaEditor l;
        l.moneda = m_moneda;
        m_lineas.push_back(l);
    }
    fila_actual = std::min(fila_actual, num_lineas() - 1);
    marca_cambio(false);
    if (m_perfil.totales_al_eliminar_linea)
        calcula_totales_documento();
    emit cambiado();
}

// ---------------------------------------------------------------- totals

bool linea_vacia(const LineaEditor& l)
{
    return l.tipo == LineaEditor::Tipo::Normal && l.articulo.trimmed().isEmpty() && l.descripcion.trimmed().isEmpty()
        && (l.cantidad == 0 || l.precio.raw() == 0);
}

void EditorDocumento::calcula_totales_documento()
{
    const EstadoGlobal& g = estado();
    const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
    documentos::DocumentoEntrada doc;
    doc.tipo = m_perfil.NombreDocumento;
    doc.cabecera.numero = numero();
    doc.cabecera.moneda = m_moneda;
    doc.cabecera.descuento_pp = lee_numero(texto_campo(20));
    doc.cabecera.gastos = Currency::fromDouble(lee_numero(texto_campo(21)));
    doc.cabecera.portes = Currency::fromDouble(lee_numero(texto_campo(22)));
    doc.cabecera.tiene_comision = true;
    doc.cabecera.aplicar_comision = m_aplicar == 0 ? QStringLiteral("Total") : QStringLiteral("Base Imponible");
    doc.cabecera.comision = lee_numero(texto_campo(7));
    doc.cabecera.regla = m_regla;
    const bool incluidos = m_regla == documentos::ReglaTotales::ImpuestosIncluidos;
    for (size_t i = 0; i < m_lineas.size(); ++i) {
        LineaEditor& l = m_lineas[i];
        l.precio_impreso.reset();
        // Each line's amount as the engine reckons it, from the stored price.
        if (l.tipo == LineaEditor::Tipo::Albaran) {
            l.importe = Currency();
            doc.lineas.push_back({ l.articulo, 0, 0, 0, 0, 0 });
            continue;
        }
        // As the line prints, rounded once to the cent of its currency (the
        // document's; a delivery note's line, its note's).
        l.importe
            = documentos::importe_linea(l.cantidad, l.precio.toDouble(), l.descuento, reglas.decimales(moneda_linea(l)));
        if (l.tipo == LineaEditor::Tipo::Normal && !linea_vacia(l))
            doc.lineas.push_back({ l.articulo, l.cantidad, l.precio.toDouble(), l.descuento, l.iva, l.re,
                incluidos && documentos::es_linea_ajuste_ticket(l.articulo, l.descripcion, l.cantidad, l.descuento),
                int32_t(i + 1) });
    }
    const auto& albaranes = m_e->albaranes;
    const documentos::ResolutorAlbaranes resolutor
        = [&albaranes](const QString&, int32_t n) -> std::optional<documentos::DocumentoEntrada> {
        auto it = albaranes.find(n);
        if (it == albaranes.end())
            return std::nullopt;
        return it->second;
    };
    const documentos::TotalesDocumento t = documentos::calcula_totales(doc, reglas, resolutor);
    // A make-up line prints what the totals give it.
    for (const auto& [n, importe] : t.importes_ajuste) {
        LineaEditor& l = m_lineas[size_t(n - 1)];
        l.importe = importe.roundHalfUp(std::clamp(reglas.decimales(moneda_linea(l)), 0, 4));
        l.precio_impreso = l.importe;
    }
    // Every figure in the document's own currency, as the engine reckons it.
    const int mp = m_moneda;
    TotalesEditor& r = m_totales;
    r.bruto = redondea_a(t.imp_bruto, mp);
    r.dtos_lineales = redondea_a(t.imp_dtoslin, mp);
    r.dto_pp = t.imp_dtopp;
    r.neto = t.imp_neto;
    r.suma_bases = redondea_a(t.imp_baseim, mp);
    r.suma_iva = redondea_a(t.imp_iva, mp);
    r.suma_re = redondea_a(t.imp_re, mp);
    r.total = t.imp_total;
    r.comision = t.imp_comision;
    r.bases.clear();
    for (const documentos::SlotImpuesto& s : t.desglose.iva) {
        FilaBase f;
        f.base = s.base;
        f.tipo_iva = s.tipo;
        f.cuota_iva = s.cuota;
        r.bases.push_back(f);
    }
    // A surcharge goes on the row of the same base, or on a row of its own.
    for (const documentos::SlotImpuesto& s : t.desglose.re) {
        auto it = std::find_if(r.bases.begin(), r.bases.end(),
            [&](const FilaBase& f) { return !f.tipo_re && redondea_a(f.base, mp) == redondea_a(s.base, mp); });
        if (it == r.bases.end()) {
            FilaBase f;
            f.base = s.base;
            r.bases.push_back(f);
            it = r.bases.end() - 1;
        }
        it->tipo_re = s.tipo;
        it->cuota_re = s.cuota;
    }
    // The total in the other currency: a document in currency 2 (the euro
    // slot) shows it in currency 1 (RelacionMonedas units to the unit), one
    // in currency 1 in currency 2.
    const double relacion = g.RelacionMonedas;
    const bool en_moneda_1 = m_moneda == 1;
    const Currency total_mostrado = redondea_total(r.total, m_moneda);
    r.moneda_otra = en_moneda_1 ? tipo_valor::Euros : tipo_valor::Pesetas;
    // Converted once and rounded once, to the decimals it shows.
    r.total_otra_moneda
        = relacion == 0 ? Currency() : convierte_moneda(total_mostrado, en_moneda_1, decimales_importe(r.moneda_otra));
    r.calculado = true;
    std::vector<ReciboEditor> recibos = m_recibos;
    try {
        // Showing a stored document, or one shown and left as stored: its
        // stored receipts keep the list's place.
        if (m_calculoVencimientos && !m_e->mostrando && (m_creando || m_modificado))
            recibos = m_calculoVencimientos(*this);
    } catch (const std::exception& e) {
        if (!estado().CapturaErrores)
            muestra_error(e);
    }
    pon_recibos(std::move(recibos));
}

void EditorDocumento::actualiza_comision()
{
    if (!m_totales.calculado)
        return;
    const int mp = m_moneda;
    const Currency base = m_aplicar == 0 ? redondea_total(m_totales.total, m_moneda) : m_totales.suma_bases;
    m_totales.comision = redondea_a(Currency::fromDouble(base.toDouble() * lee_numero(texto_campo(7)) / 100.0), mp);
}

QString EditorDocumento::texto_importe(int i) const
{
    const int mp = m_moneda;
    const TotalesEditor& t = m_totales;
    if (i == 9 || i == 10) {
        if (!m_e->recibos_calculados)
            return {};
        return texto_moneda(i == 9 ? t.suma_recibos : t.pendiente, mp);
    }
    if (!t.calculado)
        return {};
    switch (i) {
    case 0:
        return texto_moneda(t.comision, mp);
    case 1:
        return texto_moneda(t.bruto, mp);
    case 2:
        return texto_moneda(t.dtos_lineales, mp);
    case 3:
        return texto_moneda(t.dto_pp, mp);
    case 4:
        return texto_moneda(t.neto, mp);
    case 5:
        return texto_moneda(t.suma_bases, mp);
    case 6:
        return texto_moneda(t.suma_iva, mp);
    case 7:
        return texto_moneda(t.suma_re, mp);
    case 8:
        return texto_moneda(t.total, tipo_total(mp));
    default:
        return {};
    }
}

QString EditorDocumento::texto_otra_moneda() const
{
    return m_totales.calculado ? texto_moneda(m_totales.total_otra_moneda, m_totales.moneda_otra) : QString();
}

QString EditorDocumento::titulo_base(int columna) const
{
    switch (columna) {
    case 0:
        return QStringLiteral("B. Imponible");
    case 1:
        return u'%' + titulo_columna(ColImpuesto1);
    case 3:
        return u'%' + titulo_columna(ColImpuesto2);
    case 2:
    case 4:
        return QStringLiteral("Importe");
    default:
        return {};
    }
}

QString EditorDocumento::texto_base(int fila, int columna) const
{
    if (fila < 0 || size_t(fila) >= m_totales.bases.size())
        return {};
    const FilaBase& f = m_totales.bases[size_t(fila)];
    const int mp = m_moneda;
    switch (columna) {
    case 0:
        return texto_moneda(f.base, mp);
    case 1:
        return f.tipo_iva ? formatea_valor(*f.tipo_iva) : QString();
    case 2:
        return f.tipo_iva ? texto_moneda(f.cuota_iva, mp) : QString();
    case 3:
        return f.tipo_re ? formatea_valor(*f.tipo_re) : QString();
    case 4:
        return f.tipo_re ? texto_moneda(f.cuota_re, mp) : QString();
    default:
        return {};
    }
}

// ---------------------------------------------------------------- receipts and tickets

void EditorDocumento::pon_recibos(std::vector<ReciboEditor> recibos)
{
    m_recibos = std::move(recibos);
    // The amounts as the list shows them against the total shown.
    std::vector<Currency> importes;
    for (const ReciboEditor& r : m_recibos)
        importes.push_back(r.importe);
    const SumasRecibos s = calcula_total_recibos(
        importes, m_totales.calculado ? redondea_total(m_totales.total, m_moneda) : Currency(), m_moneda);
    m_totales.suma_recibos = s.suma;
    m_totales.pendiente = s.pendiente;
    m_e->recibos_calculados = true;
}

QString EditorDocumento::texto_recibo(int i, int columna) const
{
    if (i < 0 || size_t(i) >= m_recibos.size())
        return {};
    const ReciboEditor& r = m_recibos[size_t(i)];
    switch (columna) {
    case 0:
        return r.numero;
    case 1:
        return formatea_valor(r.vencimiento);
    case 2:
        return texto_moneda(r.importe, r.moneda);
    case 3:
        return r.estado;
    case 4:
        return r.banco;
    case 5:
        return r.domicilio_banco;
    case 6:
        return r.entidad;
    case 7:
        return r.sucursal;
    case 8:
        return r.dc;
    case 9:
        return r.cuenta;
    case 10:
        return r.iban;
    default:
        return {};
    }
}

QString EditorDocumento::texto_ticket(int i, int columna) const
{
    if (i < 0 || size_t(i) >= m_tickets.size())
        return {};
    const TicketEnlazado& t = m_tickets[size_t(i)];
    switch (columna) {
    case 0:
        return QString::number(t.numero);
    case 1:
        return t.fecha.isValid() ? formatea_valor(t.fecha) : QString();
    case 2:
        return texto_moneda(t.importe, estado().MonedaPrincipal);
    default:
        return {};
    }
}

// ---------------------------------------------------------------- clearing and enabling

void EditorDocumento::limpia_bases() { m_totales.bases.clear(); }

void EditorDocumento::limpia_documento()
{
    m_rellenando = true;
    for (const CampoCabecera& c : m_perfil.campos)
        m_textos[c.slot] = QString();
    m_nombres.clear();
    m_cierreCaja = false;
    m_facturado = false;
    m_facturadoGuardado = false;
    m_aplicar = 0;
    m_portes = 0;
    m_regla = documentos::ReglaTotales::SinImpuestos;
    m_lineas.assign(1, LineaEditor {});
    m_lineas[0].moneda = estado().MonedaPrincipal;
    fila_actual = 0;
    columna_actual = 0;
    m_recibos.clear();
    m_tickets.clear();
    m_e->albaranes.clear();
    limpia_bases();
    m_totales = TotalesEditor {};
    m_e->recibos_calculados = false;
    m_rellenando = false;
}

void EditorDocumento::habilita_todo()
{
    m_controles = true;
    for (const QString& b : botones())
        m_botones[b] = true;
    for (auto it = m_habilitados.begin(); it != m_habilitados.end(); ++it)
        it.value() = true;
}

void EditorDocumento::inhabilita_todo()
{
    m_controles = false;
    for (const QString& b : botones())
        m_botones[b] = false;
}

// ---------------------------------------------------------------- showing

void EditorDocumento::muestra_vacio()
{
    limpia_documento();
    inhabilita_todo();
    m_modificado = false;
    m_creando = false;
    m_e->hay_mostrado = false;
    m_e->huella.clear();
    grupo_botones(1, true);
}

bool EditorDocumento::muestra_numero(int32_t n)
{
    db::Database& base = base_empresa_abierta();
    auto rs = base.openRecordset(
        QStringLiteral("SELECT [Numero] FROM [") + m_perfil.textos.TablaCabecera + QStringLiteral("] WHERE [Numero]=?"),
        db::RecordsetType::Snapshot, db::Params { largo(n) });
    if (rs->eof())
        return false;
    m_e->mostrado = n;
    m_e->hay_mostrado = true;
    m_hayDocumentos = true;
    if (!m_controles)
        habilita_todo();
    muestra_documento();
    emit cambiado();
    return true;
}

void EditorDocumento::muestra_documento()
{
    if (!m_hayDocumentos || !m_e->hay_mostrado) {
        muestra_vacio();
        return;
    }
    db::Database& base = base_empresa_abierta();
    const QString& cabecera = m_perfil.textos.TablaCabecera;
    const int32_t n = m_e->mostrado;
    limpia_documento();
    // Shown again from the file: nothing left of a conversion to take.
    m_e->escrito_propio.reset();
    m_rellenando = true;
    m_e->mostrando = true;
    const auto fin = qScopeGuard([this] {
        m_rellenando = false;
        m_e->mostrando = false;
    });
    Huella huella;

    // Header.
    auto cab = base.openCursor(
        QStringLiteral("SELECT * FROM [") + cabecera + QStringLiteral("] WHERE [Numero]=?"), db::Params { largo(n) });
    if (cab->eof()) {
        throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
    }
    huella.añade(*cab);
    const QVariant moneda = columna(*cab, QStringLiteral("Moneda"));
    m_moneda = moneda.isNull() ? 0 : db::toLong(moneda);
    m_regla = documentos::regla_totales_de(columna(*cab, documentos::kColumnaReglaTotales));
    for (const CampoCabecera& c : m_perfil.campos) {
        const QVariant v = columna(*cab, c.columna);
        m_textos[c.slot] = texto_guardado(c, v, m_moneda);
        if (c.slot == 4 || c.slot == 6)
            m_e->codigos_guardados[c.slot] = formatea_valor(v);
        if (!c.tabla_nombre.isEmpty())
            m_nombres[c.slot] = dime_campo_tabla(c.tabla_nombre, v, c.campo_nombre, false, true);
    }
    m_e->textos_guardados = m_textos;
    m_nombres[1] = m_moneda == 1 ? m_nombreMonedaPrincipal : m_nombreMonedaSecundaria;
    if (m_perfil.cierre_caja)
        m_cierreCaja = db::toBool(columna(*cab, QStringLiteral("Cierre Caja")));
    if (m_perfil.con_facturado) {
        m_facturadoGuardado = db::toBool(columna(*cab, QStringLiteral("Facturado")));
        m_facturado = m_facturadoGuardado;
    }
    m_aplicar
        = db::toText(columna(*cab, QStringLiteral("Aplicar Comision"))) == QLatin1String("Base Imponible") ? 1 : 0;
    m_portes = db::toText(columna(*cab, QStringLiteral("Tipo Portes"))) == QLatin1String("D") ? 0 : 1;
    cab->close();

    // Lines; a delivery-note reference line shows as the note's heading and lines.
    auto lin = base.openCursor(QStringLiteral("SELECT * FROM [") + m_perfil.tabla_lineas
            + QStringLiteral("] WHERE [Numero]=? ORDER BY [Linea]"),
        db::Params { largo(n) });
    auto lee_linea = [](const FilaLeida& rs, const ColumnasLinea& c, int moneda_linea) {
        LineaEditor l;
        l.articulo = rs.texto(c.articulo);
        l.descripcion = rs.texto(c.descripcion);
        l.coste = Currency::fromDouble(rs.numero(c.coste));
        l.talla = rs.texto(c.talla);
        if (c.numero_serie >= 0)
            l.numero_serie = rs.texto(c.numero_serie);
        l.color = rs.texto(c.color);
        l.cantidad = rs.numero(c.cantidad);
        l.precio = Currency::fromDouble(rs.numero(c.precio));
        l.descuento = rs.numero(c.descuento);
        l.iva = rs.numero(c.iva);
        l.re = rs.numero(c.re);
        if (c.almacen >= 0)
            l.almacen = rs.numero(c.almacen);
        l.moneda = moneda_linea;
        l.celdas = kTodasLasCeldas;
        return l;
    };
    const ColumnasLinea columnas_lin(*lin);
    FilaLeida fila(*lin);
    std::vector<LineaEditor> lineas;
    lineas.reserve(m_lineas.capacity()); // as many as last time, most often
    while (!lin->eof()) {
        fila.lee();
        huella.añade(fila.valores(), fila.columnas());
        LineaEditor l = lee_linea(fila, columnas_lin, m_moneda);
        if (!es_linea_albaran(l.articulo)) {
            lineas.push_back(std::move(l));
            lin->moveNext();
            continue;
        }
        // The heading row keeps the reference as stored, so that saving
        // writes it back as it was.
        l.tipo = LineaEditor::Tipo::Albaran;
        l.numero_albaran = documentos::numero_albaran_referido(l.articulo);
        l.descripcion_guardada = l.descripcion;
        l.descripcion.clear();
        auto ca = base.openCursor(QStringLiteral("SELECT * FROM [") + m_perfil.tabla_cabecera_albaranes
                + QStringLiteral("] WHERE [Numero]=?"),
            db::Params { largo(l.numero_albaran) });
        std::vector<LineaEditor> de_albaran;
        documentos::DocumentoEntrada entrada;
        if (!ca->eof()) {
            const int moneda_albaran = db::toLong(columna(*ca, QStringLiteral("Moneda")));
            entrada.tipo = m_perfil.cadena_albaranes;
            entrada.cabecera.numero = l.numero_albaran;
            entrada.cabecera.moneda = moneda_albaran;
            entrada.cabecera.descuento_pp = db::toDouble(columna(*ca, QStringLiteral("Descuento PP")));
            const QString fecha = formatea_valor(columna(*ca, QStringLiteral("Fecha")));
            auto la = base.openCursor(QStringLiteral("SELECT * FROM [") + m_perfil.tabla_lineas_albaranes
                    + QStringLiteral("] WHERE [Numero]=? ORDER BY [Linea]"),
                db::Params { largo(l.numero_albaran) });
            const ColumnasLinea columnas_la(*la);
            FilaLeida fila_la(*la);
            while (!la->eof()) {
                fila_la.lee();
                LineaEditor d = lee_linea(fila_la, columnas_la, moneda_albaran);
                d.tipo = LineaEditor::Tipo::LineaAlbaran;
                d.numero_albaran = l.numero_albaran;
                de_albaran.push_back(d);
                entrada.lineas.push_back({ d.articulo, d.cantidad, d.precio.toDouble(), d.descuento, d.iva, d.re });
                la->moveNext();
            }
            if (!de_albaran.empty())
                l.descripcion = QStringLiteral("Albarán nº ") + QString::number(l.numero_albaran)
                    + QStringLiteral(" del ") + fecha;
            en_moneda_documento(de_albaran, entrada);
        }
        if (!de_albaran.empty())
            m_e->albaranes[l.numero_albaran] = entrada;
        lineas.push_back(l);
        lineas.insert(lineas.end(), de_albaran.begin(), de_albaran.end());
        lin->moveNext();
    }
    lin->close();
    if (!lineas.empty())
        m_lineas = std::move(lineas);
    else
        m_lineas[0].moneda = m_moneda;
    m_e->huella = huella.result();
    if (!m_lineas.empty() && num_lineas() > 0 && !(num_lineas() == 1 && m_lineas[0].celdas == 0))
        calcula_totales_documento();

    // Tickets of a cash-closing invoice.
    m_tickets.clear();
    if (m_perfil.cierre_caja && m_cierreCaja) {
        auto tk = base.openRecordset(QStringLiteral("SELECT [Numero Ticket] FROM [") + kTablaTicketsFactura
                + QStringLiteral("] WHERE [Numero Factura]=? ORDER BY [Numero Ticket]"),
            db::RecordsetType::Snapshot, db::Params { largo(n) });
        while (!tk->eof()) {
            TicketEnlazado t;
            t.numero = db::toLong(tk->value(0));
            auto th = base.openRecordset(QStringLiteral("SELECT [Fecha], [Cuenta], [Entrega], [Moneda] FROM [")
                    + kCabeceraTickets + QStringLiteral("] WHERE [Numero]=?"),
                db::RecordsetType::Snapshot, db::Params { largo(t.numero) });
            if (!th->eof() && !th->value(0).isNull())
                t.fecha = db::toDate(th->value(0)).date();
            if (!th->eof() && db::toBool(th->value(1)))
                // Handed over in the ticket's currency; shown beside totals in the main one.
                t.importe = documentos::importe_movimiento(th->value(2), th->value(3), documentos::reglas_empresa());
            else
                t.importe = Currency::fromDouble(texto_a_double(documentos::dime_total_documento(
                    t.numero, documentos::kTickets, QString(), QStringLiteral("Total"))));
            m_tickets.push_back(t);
            tk->moveNext();
        }
    }

    // The stored receipts replace any proposal. Put in order here: the few
    // of one document are found through the table's index by document,
    // which an order asked of the query could turn into a walk of the key.
    std::vector<ReciboEditor> recibos;
    if (!m_perfil.textos.TablaRecibos.isEmpty()) {
        db::Params p { largo(n) };
        auto rc = base.openCursor(QStringLiteral("SELECT * FROM [") + m_perfil.textos.TablaRecibos
                + QStringLiteral("] WHERE [Factura]=?") + filtro_recibos(p),
            p);
        const int iClave = rc->fieldIndex(m_perfil.textos.CampoClaveRecibos);
        const int iVenc = rc->fieldIndex(QStringLiteral("Vencimiento"));
        const int iImporte = rc->fieldIndex(QStringLiteral("Importe"));
        const int iMoneda = rc->fieldIndex(QStringLiteral("Moneda"));
        const int iEstado = rc->fieldIndex(QStringLiteral("Estado"));
        const int iBanco = rc->fieldIndex(QStringLiteral("Banco"));
        const int iDomicilio = rc->fieldIndex(QStringLiteral("Domicilio Banco"));
        const int iEntidad = rc->fieldIndex(QStringLiteral("Entidad"));
        const int iSucursal = rc->fieldIndex(QStringLiteral("Sucursal"));
        const int iDc = rc->fieldIndex(QStringLiteral("DC"));
        const int iCuenta = rc->fieldIndex(QStringLiteral("Cuenta"));
        const int iIban = rc->fieldIndex(QStringLiteral("IBAN"));
        auto valor = [&rc](int i) { return i < 0 ? QVariant() : rc->value(i); };
        // Each receipt with its number, Null first as the key's order has it.
        std::vector<std::pair<std::pair<bool, double>, ReciboEditor>> leidos;
        while (!rc->eof()) {
            ReciboEditor r;
            const QVariant clave = valor(iClave);
            r.numero = formatea_valor(clave);
            const QVariant venc = valor(iVenc);
            if (!venc.isNull())
                r.vencimiento = db::toDate(venc).date();
            r.importe = Currency::fromDouble(db::toDouble(valor(iImporte)));
            r.moneda = db::toLong(valor(iMoneda));
            r.estado = db::toText(valor(iEstado));
            r.banco = db::toText(valor(iBanco));
            r.domicilio_banco = db::toText(valor(iDomicilio));
            r.entidad = db::toText(valor(iEntidad));
            r.sucursal = db::toText(valor(iSucursal));
            r.dc = db::toText(valor(iDc));
            r.cuenta = db::toText(valor(iCuenta));
            r.iban = db::toText(valor(iIban));
            leidos.push_back({ { !clave.isNull(), clave.isNull() ? 0.0 : db::toDouble(clave) }, std::move(r) });
            rc->moveNext();
        }
        std::stable_sort(leidos.begin(), leidos.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        recibos.reserve(leidos.size());
        for (auto& x : leidos)
            recibos.push_back(std::move(x.second));
    }
    pon_recibos(std::move(recibos));

    fila_actual = 0;
    columna_actual = 0;
    m_rellenando = false;
    m_e->mostrando = false;
    m_modificado = false;
    m_creando = false;
    m_habilitados[0] = false;
    grupo_botones(2, false);
    if (m_listaCargada) {
        m_filaLista = -1;
        for (int i = 0; i < m_lista.size(); ++i)
            if (m_lista[i].numero == n)
                m_filaLista = i;
    }
}

// ---------------------------------------------------------------- document list

void EditorDocumento::carga_lista_documentos()
{
    m_listaCargada = true;
    m_lista.clear();
    try {
        db::Database& base = base_empresa_abierta();
        const CampoCabecera* ultima = m_perfil.campo(m_perfil.slot_lista);
        const QString parte = QStringLiteral("M.[") + m_perfil.columna_parte + u']';
        auto rs = base.openRecordset(QStringLiteral("SELECT M.[Numero], M.[Fecha], ") + parte + QStringLiteral(", M.[")
                + (ultima ? ultima->columna : QStringLiteral("Numero")) + QStringLiteral("], C.[Razon Social] FROM [")
                + m_perfil.textos.TablaCabecera + QStringLiteral("] AS M LEFT JOIN [") + m_perfil.tabla_parte
                + QStringLiteral("] AS C ON ") + parte + QStringLiteral(" = C.[Codigo] ORDER BY M.[Numero]"),
            db::RecordsetType::Snapshot);
        const int ancho = m_perfil.campo(0) ? m_perfil.campo(0)->longitud : 6;
        while (!rs->eof()) {
            FilaListaDocumentos f;
            f.numero = db::toLong(rs->value(0));
            f.texto_numero = QStringLiteral("%1").arg(f.numero, ancho, 10, QLatin1Char('0'));
            f.fecha = formatea_valor(rs->value(1));
            const QString nombre = rs->value(4).isNull() ? kNoExiste : db::toText(rs->value(4));
            f.cliente = formatea_valor(rs->value(2)) + QStringLiteral(". ") + nombre;
            f.domicilio = ultima ? db::toText(rs->value(3)) : QString();
            m_lista.push_back(f);
            rs->moveNext();
        }
    } catch (const std::exception& e) {
        if (!estado().CapturaErrores)
            muestra_error(e);
    }
    m_filaLista = -1;
    if (m_e->hay_mostrado && !m_creando)
        for (int i = 0; i < m_lista.size(); ++i)
            if (m_lista[i].numero == m_e->mostrado)
                m_filaLista = i;
    ++m_versionLista;
    emit cambiado();
}

void EditorDocumento::lvLista_ItemClick(int fila)
{
    if (fila < 0 || fila >= m_lista.size())
        return;
    if (pregunta_guardar_factura())
        return;
    const FilaListaDocumentos f = m_lista[fila];
    try {
        if (!muestra_numero(f.numero))
            msgBox(QStringLiteral("No se encontró ") + textos().TextoEl + textos().NombreSingular + f.texto_numero
                    + QStringLiteral(" - ") + f.fecha,
                MsgIcon::Information, MsgButtons::Ok, titulo());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void EditorDocumento::actualiza_item_documento()
{
    if (!m_listaCargada)
        return;
    FilaListaDocumentos f;
    f.numero = numero();
    const int ancho = m_perfil.campo(0) ? m_perfil.campo(0)->longitud : 6;
    f.texto_numero = QStringLiteral("%1").arg(f.numero, ancho, 10, QLatin1Char('0'));
    f.fecha = texto_campo(1);
    f.cliente = texto_campo(4) + QStringLiteral(". ") + nombre_campo(4);
    f.domicilio = texto_campo(m_perfil.slot_lista);
    if (m_creando) {
        m_lista.push_back(f);
        m_filaLista = m_lista.size() - 1;
    } else if (m_modificado && m_filaLista >= 0 && m_filaLista < m_lista.size()) {
        m_lista[m_filaLista] = f;
    }
    ++m_versionLista;
}

// ---------------------------------------------------------------- commands

QString EditorDocumento::filtro_recibos(db::Params& p) const
{
    const std::optional<bool> marca = m_perfil.marca_rectificativa_recibos;
    if (!marca)
        return {};
    p.positional << QVariant(*marca);
    // A receipt without the mark is not a rectifying invoice's.
    return *marca ? QStringLiteral(" AND [Rectificativa]=?")
                  : QStringLiteral(" AND ([Rectificativa]=? OR [Rectificativa] IS NULL)");
}

bool EditorDocumento::comprueba_derecho(const QString& derecho) const
{
    if (derecho.isEmpty())
        return true;
    return comprueba_acceso_o_avisa(derecho);
}

bool EditorDocumento::comprueba_derecho(const QString& derecho, bool guardando) const
{
    if (derecho.isEmpty())
        return true;
    return guardando ? comprueba_acceso_para_guardar(derecho) : comprueba_acceso_o_avisa(derecho);
}

bool EditorDocumento::comprueba_obligatorio(int slot)
{
    if (!texto_campo(slot).trimmed().isEmpty())
        return true;
    const CampoCabecera* c = m_perfil.campo(slot);
    msgBox((c ? c->etiqueta : QString()) + QStringLiteral(". Campo a rellenar obligatorio."), MsgIcon::Information,
        MsgButtons::Ok, titulo());
    emit pide_foco(slot);
    return false;
}

bool EditorDocumento::pregunta_guardar_factura()
{
    // Every kind asks, a stored invoice with changes included: leaving it
    // without the question would drop what was typed.
    if (!m_creando && !m_modificado)
        return false;
    const MsgResult r = msgBox(m_perfil.PreguntaModificado, MsgIcon::Question, MsgButtons::YesNoCancel, titulo());
    if (r == MsgResult::Cancel)
        return true; // the document stays as it is, changes and all
    if (r == MsgResult::Yes) {
        if (!guarda_documento())
            return true; // not stored: the command that asked stops
        m_modificado = false;
        m_creando = false;
        return false;
    }
    m_modificado = false;
    m_creando = false;
    return false;
}

QString EditorDocumento::texto_conflicto() const
{
    return QStringLiteral("Otro puesto ha modificado o eliminado ") + textos().TextoEl + textos().NombreSingular
        + QStringLiteral(" desde que se mostró. Pulse Actualizar para ver los datos guardados.");
}

void EditorDocumento::aviso_conflicto() const
{
    msgBox(texto_conflicto(), MsgIcon::Information, MsgButtons::Ok, titulo());
}

bool EditorDocumento::cambiado_por_otro(db::Database& base, bool renueva, bool con_articulos) const
{
    Huella huella;
    auto cab = base.openCursor(
        QStringLiteral("SELECT * FROM [") + m_perfil.textos.TablaCabecera + QStringLiteral("] WHERE [Numero]=?"),
        db::Params { largo(m_e->mostrado) });
    if (cab->eof())
        return true;
    huella.añade(*cab);
    if (m_perfil.con_facturado)
        m_e->facturado_leido = db::toBool(columna(*cab, QStringLiteral("Facturado")));
    // What the stored lines took, for the give-back of a kind that moves
    // stock; with their articles when the save asks, in the same read: the
    // lines' own columns come first and alone make the fingerprint.
    const bool con_stock = m_perfil.sentido_stock != 0;
    con_articulos = con_articulos && con_stock;
    // The local-sale mark only where the save marks the articles sold.
    const bool con_venta_local = con_articulos && m_perfil.sentido_stock < 0 && m_perfil.marca_venta_local
        && base.fieldExists(QStringLiteral("Articulos"), QStringLiteral("ventaLocal"));
    QString sql;
    if (con_articulos)
        sql = QStringLiteral("SELECT L.*, A.[Referencia], A.[No Actualizar Stock], A.[Compuesto]")
            + (con_venta_local ? QStringLiteral(", A.[ventaLocal]") : QString()) + QStringLiteral(" FROM [")
            + m_perfil.tabla_lineas
            + QStringLiteral("] AS L LEFT JOIN [Articulos] AS A ON A.[Referencia] = L.[Articulo] "
                             "WHERE L.[Numero]=? ORDER BY L.[Linea]");
    else
        sql = QStringLiteral("SELECT * FROM [") + m_perfil.tabla_lineas
            + QStringLiteral("] WHERE [Numero]=? ORDER BY [Linea]");
    auto lin = base.openCursor(sql, db::Params { largo(m_e->mostrado) });
    const int propias = lin->fieldCount() - (con_articulos ? (con_venta_local ? 4 : 3) : 0);
    const int iArt = lin->fieldIndex(QStringLiteral("Articulo"));
    const int iCan = lin->fieldIndex(QStringLiteral("Cantidad"));
    const int iTal = lin->fieldIndex(QStringLiteral("Talla"));
    const int iCol = lin->fieldIndex(QStringLiteral("Color"));
    const int iLin = lin->fieldIndex(QStringLiteral("Linea"));
    std::vector<Estado::LineaStock> guardadas;
    // The previous row's line number: as a whole number when it was stored
    // as one (the line numbers are), else its value.
    std::optional<qint64> anterior_entero;
    QVariant anterior;
    FilaLeida fila(*lin);
    for (; !lin->eof(); lin->moveNext()) {
        fila.lee();
        if (con_articulos) {
            // One line, one row, whatever the join finds.
            const std::optional<qint64> entero = fila.entero(iLin);
            if (entero && (guardadas.empty() || anterior_entero)) {
                if (!guardadas.empty() && *entero == *anterior_entero)
                    continue;
                anterior_entero = entero;
            } else {
                const QVariant linea = lin->value(iLin);
                if (anterior_entero)
                    anterior = QVariant(qlonglong(*anterior_entero));
                if (!guardadas.empty() && linea == anterior)
                    continue;
                anterior = linea;
                anterior_entero.reset();
            }
        }
        huella.añade(fila.valores(), std::clamp(propias, 0, fila.columnas()));
        if (!con_stock)
            continue;
        Estado::LineaStock g { fila.texto(iArt), fila.doble(iCan), fila.texto(iTal), fila.texto(iCol) };
        g.con_talla = !g.talla.isEmpty() || !g.color.isEmpty();
        if (con_articulos && !fila.nulo(propias)) {
            g.con_articulo = true;
            g.mueve = !fila.si_no(propias + 1);
            g.compuesto = fila.si_no(propias + 2);
            g.vendido = con_venta_local && fila.si_no(propias + 3);
        }
        guardadas.push_back(std::move(g));
    }
    if (con_stock) {
        m_e->guardadas = std::move(guardadas);
        m_e->guardadas_con_articulos = con_articulos;
    }
    m_e->huella_leida = huella.result();
    const bool cambiado = m_e->huella_leida != m_e->huella;
    if (renueva)
        m_e->huella = m_e->huella_leida;
    return cambiado;
}

bool EditorDocumento::recibos_cuadran()
{
    if (m_perfil.textos.TablaRecibos.isEmpty() || m_recibos.empty())
        return true;
    const Currency total = redondea_total(m_totales.total, m_moneda);
    auto suma = [this] {
        Currency s;
        for (const ReciboEditor& r : m_recibos)
            s += r.importe;
        return s;
    };
    if (suma() == total)
        return true;
    // A schedule proposed for another total (its proposal for the last
    // change failed, as when the server did not answer): proposed again.
    if (m_calculoVencimientos)
        pon_recibos(m_calculoVencimientos(*this));
    if (m_recibos.empty() || suma() == total)
        return true;
    msgBox(QStringLiteral("Los recibos no suman el total ") + textos().TextoDel + textos().NombreSingular
            + QStringLiteral(": no se ha guardado. Revise la forma de pago y los vencimientos."),
        MsgIcon::Information, MsgButtons::Ok, titulo());
    return false;
}

std::optional<QString> EditorDocumento::rechazo_por_otro(db::Database& base, const QString& texto_facturado) const
{
    m_e->facturado_leido = false;
    const bool cambiado = cambiado_por_otro(base);
    m_e->guardadas.reset();
    // A note invoiced elsewhere since it was shown: the box as shown was
    // the stored one, so it is refused as if it had shown invoiced.
    if (!texto_facturado.isEmpty() && m_perfil.con_facturado && m_e->facturado_leido
        && (m_facturado || !m_facturadoGuardado))
        return texto_facturado;
    if (cambiado)
        return texto_conflicto();
    return std::nullopt;
}

bool EditorDocumento::guarda_documento()
{
    const auto redibuja = qScopeGuard([this] { emit cambiado(); });
    bool hecho = false;
    m_e->guardadas.reset();
    try {
        // The last save of this document could not learn whether it was
        // stored: the server is asked before anything is saved again.
        if (m_e->guardado_incierto) {
            const std::optional<bool> guardado
                = desenlace_guardado_incierto(base_empresa_abierta(), m_e->guardado_incierto,
                    QStringLiteral("guardó ") + textos().TextoEl + textos().NombreSingular, titulo());
            if (!guardado)
                return false;
            // Moved to another document since: that save is told, and this
            // one is saved as any other.
            const bool mismo = en_documento_incierto();
            const bool refusado = std::exchange(m_e->incierto_refusado, false);
            const db::UnknownCommit commit = std::exchange(m_e->guardado_incierto, 0);
            const bool creando = std::exchange(m_e->incierto_creando, false);
            avisa_guardado_incierto(commit, *guardado);
            if (!mismo || refusado) {
                // The refused change's own write, stored: no other
                // terminal's change.
                if (mismo && *guardado && !m_e->huella_incierta.isEmpty())
                    m_e->huella = m_e->huella_incierta;
                m_e->huella_incierta.clear();
                m_e->cambios_tras_incierto = false;
            } else if (*guardado) {
                // Stored: shown as stored, nothing saved twice.
                if (m_creando) {
                    m_creando = false;
                    m_hayDocumentos = true;
                    m_e->mostrado = numero();
                    m_e->hay_mostrado = true;
                    actualiza_item_documento();
                }
                if (!std::exchange(m_e->cambios_tras_incierto, false) || m_e->huella_incierta.isEmpty()) {
                    m_modificado = false;
                    muestra_documento();
                    return true;
                }
                // Changed on the screen since: the screen stands for the
                // document as that save wrote it, and the changes are saved
                // on it below, checked as any change of a stored document.
                m_e->huella = std::exchange(m_e->huella_incierta, QByteArray());
                m_modificado = true;
                m_e->recibos_de_nuevo = creando;
            }
        }
        if (m_creando && !comprueba_obligatorio(0))
            return false;
        if (!comprueba_obligatorio(1) || !comprueba_obligatorio(4))
            return false;
        db::Database& base = base_empresa_abierta();
        const int32_t n = numero();
        if (m_creando) {
            auto numero_tomado = [&] {
                auto rs = base.openRecordset(QStringLiteral("SELECT [Numero] FROM [") + m_perfil.textos.TablaCabecera
                        + QStringLiteral("] WHERE [Numero]=?"),
                    db::RecordsetType::Snapshot, db::Params { largo(n) });
                return !rs->eof();
            };
            auto avisa_tomado = [&] {
                msgBox(QStringLiteral("Este número ya existe."), MsgIcon::Information, MsgButtons::Ok, titulo());
                m_textos[0] = siguiente_codigo(m_perfil.textos.TablaCabecera);
                emit pide_foco(0);
            };
            if (numero_tomado()) {
                avisa_tomado();
                return false;
            }
            if (!recibos_cuadran())
                return false;
            {
                db::Transaction t(base);
                // Under the write lock: another terminal may have taken it since.
                if (numero_tomado()) {
                    t.rollback();
                    avisa_tomado();
                    return false;
                }
                escribe_documento(base);
                if (m_perfil.con_historico)
                    documentos::registra_historico_documento(n, m_perfil.NombreDocumento, QStringLiteral("Creada"));
                if (al_escribir)
                    al_escribir(n);
                huella_antes_de_confirmar(base, n);
                t.commit();
            }
            actualiza_item_documento();
            m_creando = false;
            m_hayDocumentos = true;
            m_e->mostrado = n;
            m_e->hay_mostrado = true;
            m_e->recibos_inciertos.clear();
            hecho = true;
        } else {
            if (!m_modificado)
                return true;
            if (!comprueba_derecho(m_perfil.derecho_cambiar, true))
                return false;
            if (m_e->recibos_de_nuevo && !recibos_cuadran())
                return false;
            if (m_perfil.refusa_facturado && m_facturadoGuardado && m_facturado) {
                msgBox(m_perfil.texto_refusa_modificar_facturado, MsgIcon::Information, MsgButtons::Ok, titulo());
                return false;
            }
            // The lines as shown are the stored ones: the save checks that
            // under the write lock before it writes.
            const bool toda = m_perfil.refusa_toda_referencia;
            const bool de_albaranes = std::any_of(m_lineas.begin(), m_lineas.end(), [toda](const LineaEditor& l) {
                return l.tipo == LineaEditor::Tipo::Albaran
                    && (toda
                        || (l.articulo.size() > 6
                            && (l.articulo.startsWith(QLatin1String("ALBARAN"))
                                || l.articulo.startsWith(QLatin1String("Albaran")))));
            });
            if (ajuste_editor(m_perfil.ajuste_modificar_albaranes) != QLatin1String("Si") && de_albaranes) {
                msgBox(m_perfil.texto_refusa_albaranes, MsgIcon::Information, MsgButtons::Ok, titulo());
                if (m_perfil.escribe_refusado) {
                    // Our own write is no other terminal's change: the
                    // fingerprint follows it unless someone else came first.
                    // Committed as a save is, so that a loss inside its
                    // commit is known by it and by what it wrote.
                    const bool ajeno = cambiado_por_otro(base);
                    try {
                        db::Transaction t(base);
                        m_perfil.escribe_refusado(*this, m_e->mostrado);
                        if (!ajeno)
                            huella_antes_de_confirmar(base, m_e->mostrado);
                        else
                            m_e->huella_incierta.clear();
                        t.commit();
                    } catch (const VqError& e) {
                        if (const db::UnknownCommit commit = db::unknownCommitOf(e)) {
                            recuerda_guardado_incierto(commit);
                            m_e->incierto_refusado = true;
                        }
                        throw;
                    }
                    if (!ajeno)
                        cambiado_por_otro(base, true);
                }
                return false;
            }
            {
                db::Transaction t(base);
                if (cambiado_por_otro(base, false, true)) {
                    t.rollback();
                    aviso_conflicto();
                    return false;
                }
                escribe_documento(base);
                if (m_perfil.con_historico)
                    documentos::registra_historico_documento(
                        m_e->mostrado, m_perfil.NombreDocumento, QStringLiteral("Modificacion"));
                if (al_escribir)
                    al_escribir(m_e->mostrado);
                huella_antes_de_confirmar(base, m_e->mostrado);
                t.commit();
            }
            actualiza_item_documento();
            m_modificado = false;
            m_e->recibos_de_nuevo = false;
            m_e->recibos_inciertos.clear();
            grupo_botones(2, false);
            hecho = true;
            if (std::exchange(m_e->recibos_conservados, false))
                avisa_recibos_conservados();
        }
    } catch (const VqError& e) {
        if (const db::UnknownCommit commit = db::unknownCommitOf(e); commit && commit != m_e->guardado_incierto)
            recuerda_guardado_incierto(commit);
        muestra_error_guardado(e);
        hecho = false;
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
        hecho = false;
    }
    if (hecho) {
        // Stored: shown again as the file now holds it. A failure here is
        // the showing's, not the save's.
        try {
            muestra_documento();
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
    return hecho;
}

void EditorDocumento::recuerda_guardado_incierto(db::UnknownCommit commit)
{
    m_e->guardado_incierto = commit;
    m_e->numero_incierto = m_creando ? numero() : m_e->mostrado;
    m_e->cambios_tras_incierto = false;
    m_e->incierto_creando = m_creando;
    m_e->incierto_refusado = false;
    if (m_creando)
        m_e->recibos_inciertos = m_recibos;
}

bool EditorDocumento::en_documento_incierto() const
{
    return m_e->incierto_creando ? m_creando && numero() == m_e->numero_incierto
                                 : !m_creando && m_e->hay_mostrado && m_e->mostrado == m_e->numero_incierto;
}

bool EditorDocumento::RecibosComoNuevo() const { return m_e->recibos_de_nuevo; }

const std::vector<ReciboEditor>& EditorDocumento::RecibosGuardadoIncierto() const { return m_e->recibos_inciertos; }

std::vector<documentos::PlazoRecibo> plazos_recibos(const std::vector<ReciboEditor>& recibos)
{
    std::vector<documentos::PlazoRecibo> r;
    r.reserve(recibos.size());
    for (const ReciboEditor& x : recibos) {
        documentos::PlazoRecibo p;
        p.vencimiento = x.vencimiento;
        p.importe = x.importe;
        p.estado = x.estado;
        p.banco = x.banco;
        p.domicilio_banco = x.domicilio_banco;
        p.entidad = x.entidad;
        p.sucursal = x.sucursal;
        p.dc = x.dc;
        p.cuenta = x.cuenta;
        p.iban = x.iban;
        r.push_back(std::move(p));
    }
    return r;
}

void EditorDocumento::huella_antes_de_confirmar(db::Database& base, int32_t numero)
{
    m_e->huella_incierta.clear();
    // Only a server's commit can end without knowing whether it stored.
    if (!db::onServer())
        return;
    const int32_t mostrado = std::exchange(m_e->mostrado, numero);
    const QByteArray huella = m_e->huella;
    auto guardadas = std::exchange(m_e->guardadas, std::nullopt);
    const bool con_articulos = m_e->guardadas_con_articulos;
    const auto repone = qScopeGuard([&] {
        m_e->mostrado = mostrado;
        m_e->huella = huella;
        m_e->guardadas = std::move(guardadas);
        m_e->guardadas_con_articulos = con_articulos;
    });
    cambiado_por_otro(base, true);
    m_e->huella_incierta = m_e->huella;
}

void EditorDocumento::avisa_recibos_conservados()
{
    // "&5.Recibos", "&5.Cobros", "&2. Pagos": the word the tab uses.
    const QString palabra = m_perfil.titulo_pestaña_recibos.section(u'.', -1).trimmed().toLower();
    const bool compra = m_perfil.cabecera_proveedor;
    msgBox(textos().TextoEl.left(1).toUpper() + textos().TextoEl.mid(1) + textos().NombreSingular
            + QStringLiteral(" se ha guardado, pero sus ") + palabra
            + QStringLiteral(" no se han cambiado: alguno ya está ")
            + (compra ? QStringLiteral("pagado") : QStringLiteral("cobrado"))
            + QStringLiteral(" o lo cambió otro puesto, y el nuevo total no cabe en los demás. Revíselos."),
        MsgIcon::Information, MsgButtons::Ok, titulo());
}

void EditorDocumento::escribe_documento(db::Database& base)
{
    m_e->recibos_conservados = false;
    if (m_perfil.escribe) {
        m_e->recibos_conservados = !m_perfil.escribe(*this, m_creando, m_creando ? numero() : m_e->mostrado);
        return;
    }
    const EstadoGlobal& g = estado();
    const TextosFicha& tx = m_perfil.textos;
    const int32_t n = m_creando ? numero() : m_e->mostrado;
    const bool nuevo = m_creando;

    // 1. Header: the same columns at every save, so that a stored
    // document's header is one UPDATE of the same text each time.
    QStringList columnas;
    db::Params valores;
    auto pon = [&](const QString& columna, const QVariant& v) {
        columnas << columna;
        valores.positional << v;
    };
    auto fecha = [](const QString& t) -> QVariant {
        return t.trimmed().isEmpty() ? QVariant() : QVariant(texto_a_fecha(t).date());
    };
    pon(QStringLiteral("Fecha"), fecha(texto_campo(1)));
    // A stored document keeps the currency its amounts are in.
    if (nuevo)
        pon(QStringLiteral("Moneda"), QVariant(int(g.MonedaPrincipal)));
    pon(QStringLiteral("Cliente"), largo(texto_a_long(texto_campo(4))));
    pon(QStringLiteral("Observaciones"), texto_campo(5));
    if (m_perfil.cierre_caja)
        pon(QStringLiteral("Cierre Caja"), m_cierreCaja);
    if (m_perfil.con_facturado)
        pon(QStringLiteral("Facturado"), m_facturado);
    if (m_perfil.campo(23))
        pon(QStringLiteral("Documento"), texto_campo(23));
    pon(QStringLiteral("Representante"), largo(texto_a_long(texto_campo(6))));
    pon(QStringLiteral("Comision"), lee_numero(texto_campo(7)));
    pon(QStringLiteral("Aplicar Comision"), m_aplicar == 0 ? QStringLiteral("Total") : QStringLiteral("Base Imponible"));
    pon(QStringLiteral("Forma de Pago"), largo(texto_a_long(texto_campo(8))));
    pon(QStringLiteral("Fecha Caducidad"), fecha(texto_campo(9)));
    pon(QStringLiteral("Realizado por"), texto_campo(10));
    pon(QStringLiteral("Razon Social"), texto_campo(11));
    pon(QStringLiteral("Domicilio"), texto_campo(12));
    pon(QStringLiteral("Codigo Postal"), largo(texto_a_long(texto_campo(13))));
    pon(QStringLiteral("Poblacion"), texto_campo(14));
    pon(QStringLiteral("Provincia"), texto_campo(15));
    pon(QStringLiteral("Pais"), texto_campo(16));
    pon(QStringLiteral("Telefono"), texto_campo(17));
    pon(QStringLiteral("Notas"), texto_campo(18));
    pon(QStringLiteral("Transportista"), texto_campo(19));
    pon(QStringLiteral("Tipo Portes"), m_portes == 0 ? QStringLiteral("D") : QStringLiteral("P"));
    pon(QStringLiteral("Descuento PP"), lee_numero(texto_campo(20)));
    pon(QStringLiteral("Gastos"), QVariant::fromValue(Currency::fromDouble(lee_numero(texto_campo(21)))));
    pon(QStringLiteral("Portes"), QVariant::fromValue(Currency::fromDouble(lee_numero(texto_campo(22)))));
    if (nuevo) {
        // A new row through the table, which gives every Yes/No column its
        // value even where the file has no default for it.
        auto cab = base.openRecordset(tx.TablaCabecera, db::RecordsetType::Table);
        cab->addNew();
        cab->setValue(tx.CampoClave, largo(n));
        for (qsizetype i = 0; i < columnas.size(); ++i)
            cab->setValue(columnas[i], valores.positional[i]);
        cab->update();
        cab->close();
    } else {
        valores.positional << largo(n);
        if (base.execute(QStringLiteral("UPDATE [") + tx.TablaCabecera + QStringLiteral("] SET [")
                    + columnas.join(QStringLiteral("]=?, [")) + QStringLiteral("]=? WHERE [Numero]=?"),
                valores)
            == 0)
            throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
    }

    // 2. What the stored lines took goes back, and 3.4 what the lines now
    // shown take is taken: added up by article, each moves once by the difference.
    ArticulosStock stock(base);
    MovimientosStock mov;
    // An invoice made of tickets, or a rectifying invoice of one, takes no
    // stock of its own, as stored or as edited: its tickets moved it.
    const int sentido
        = !nuevo && documentos::documento_de_tickets(base, m_perfil.NombreDocumento, n) ? 0 : m_perfil.sentido_stock;
    if (sentido != 0) {
        std::vector<Estado::LineaStock> guardadas;
        bool con_articulos = false;
        if (m_e->guardadas) {
            guardadas = std::move(*m_e->guardadas);
            con_articulos = m_e->guardadas_con_articulos;
        } else {
            auto rs = base.openCursor(QStringLiteral("SELECT [Articulo], [Cantidad], [Talla], [Color] FROM [")
                    + m_perfil.tabla_lineas + QStringLiteral("] WHERE [Numero]=? ORDER BY [Linea]"),
                db::Params { largo(n) });
            for (; !rs->eof(); rs->moveNext())
                guardadas.push_back({ db::toText(rs->value(0)), db::toDouble(rs->value(1)), db::toText(rs->value(2)),
                    db::toText(rs->value(3)), con_talla_color(rs->value(2), rs->value(3)) });
        }
        // The articles of the stored lines as the conflict check read them
        // with the lines, else in one read; any other code named here with
        // the rest.
        const qsizetype codigos = qsizetype(guardadas.size() + m_lineas.size());
        stock.reserva(codigos);
        mov.articulos.reserve(codigos);
        if (con_articulos) {
            for (const Estado::LineaStock& g : guardadas)
                if (g.con_articulo)
                    stock.conoce(g.articulo, g.mueve, g.compuesto, g.vendido);
        } else if (!nuevo) {
            stock.precarga(m_perfil.tabla_lineas, n);
        }
        QStringList articulos;
        for (const Estado::LineaStock& g : guardadas)
            articulos << g.articulo;
        for (const LineaEditor& l : m_lineas)
            if (l.tipo == LineaEditor::Tipo::Normal)
                articulos << l.articulo;
        stock.precarga(articulos);
        for (const Estado::LineaStock& g : guardadas)
            if (stock.mueve(g.articulo))
                mov.suma(g.articulo, g.talla, g.color, -sentido * redondea_cantidad(g.cantidad), g.con_talla);
    }
    m_e->guardadas.reset();

    // 3. The lines, written again in grid order. A delivery note stays the
    // one reference line it was stored as; its own lines are not this
    // document's and take no stock here.
    base.execute(QStringLiteral("DELETE FROM [") + m_perfil.tabla_lineas + QStringLiteral("] WHERE [Numero]=?"),
        db::Params { largo(n) });
    // One INSERT a line, of one of two texts (with or without a serial
    // number), so that each is prepared once. The Yes/No columns the lines
    // do not write take their default, False without one, as a new row of
    // the table always has.
    const db::TableDef def = base.tableDef(m_perfil.tabla_lineas);
    QString columnas_linea = QStringLiteral("[") + tx.CampoClave
        + QStringLiteral("], [Linea], [Articulo], [Descripcion], [Coste], [Talla], [Color], [Cantidad], [Precio], "
                         "[Descuento], [IVA], [RE]");
    QString marcas = QStringLiteral("?,?,?,?,?,?,?,?,?,?,?,?");
    QVariantList si_no;
    bool con_serie = false;
    for (const db::FieldDef& f : def.fields) {
        if (f.name.compare(QLatin1String("Numero Serie"), Qt::CaseInsensitive) == 0)
            con_serie = true;
        if (f.type != db::FieldType::Boolean)
            continue;
        columnas_linea += QStringLiteral(", [") + f.name + u']';
        marcas += QStringLiteral(",?");
        si_no << si_no_por_defecto(f);
    }
    const QString insercion = QStringLiteral("INSERT INTO [") + m_perfil.tabla_lineas + QStringLiteral("] (")
        + columnas_linea + QStringLiteral(") VALUES (") + marcas + u')';
    const QString insercion_serie = QStringLiteral("INSERT INTO [") + m_perfil.tabla_lineas + QStringLiteral("] (")
        + columnas_linea + QStringLiteral(", [Numero Serie]) VALUES (") + marcas + QStringLiteral(",?)");
    int32_t numero_linea = 0;
    // The values of a line, put in place for each one.
    db::Params v;
    v.positional.reserve(12 + si_no.size() + 1);
    for (const LineaEditor& l : m_lineas) {
        // An empty row of the grid (the one a new document starts with) is
        // no line of the document.
        if (l.tipo == LineaEditor::Tipo::LineaAlbaran || linea_vacia(l))
            continue;
        ++numero_linea;
        const bool albaran = l.tipo == LineaEditor::Tipo::Albaran;
        const double cantidad = albaran ? l.cantidad : redondea_cantidad(l.cantidad);
        QVariantList& x = v.positional;
        x.clear();
        x.emplaceBack(largo(n));
        x.emplaceBack(largo(numero_linea));
        x.emplaceBack(l.articulo);
        x.emplaceBack(albaran ? l.descripcion_guardada : l.descripcion);
        x.emplaceBack(QVariant::fromValue(l.coste));
        x.emplaceBack(l.talla);
        x.emplaceBack(l.color);
        x.emplaceBack(cantidad);
        x.emplaceBack(QVariant::fromValue(l.precio));
        x.emplaceBack(l.descuento);
        x.emplaceBack(l.iva);
        x.emplaceBack(l.re);
        x.append(si_no);
        const bool serie = con_serie && !l.numero_serie.isEmpty();
        if (serie)
            x.emplaceBack(l.numero_serie);
        base.execute(serie ? insercion_serie : insercion, v);
        if (sentido != 0 && !albaran) {
            const auto [mueve, vendido] = stock.mueve_y_vendido(l.articulo);
            if (mueve) {
                mov.suma(l.articulo, l.talla, l.color, sentido * cantidad, con_talla_color(l.talla, l.color));
                if (!vendido)
                    mov.vendidos.insert(l.articulo);
            }
        }
    }
    mov.aplica(base, stock);
    // The local-sale mark of each article sold.
    if (sentido < 0 && m_perfil.marca_venta_local)
        for (const QString& art : mov.vendidos)
            base.execute(
                QStringLiteral("UPDATE [Articulos] SET [ventaLocal]=? WHERE [Referencia]=?"), db::Params { true, art });

    // 4. A new document's receipts, numbered under the write lock (in
    // place of those its first save wrote, when that save's end was
    // unknown: those still pending as it wrote them; what was collected
    // stays).
    if ((nuevo || m_e->recibos_de_nuevo) && !tx.TablaRecibos.isEmpty()) {
        QString lugar;
        {
            auto de = base.openRecordset(
                QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa]"), db::RecordsetType::Snapshot);
            if (!de->eof())
                lugar = formatea_valor(de->value(0));
        }
        const bool con_iban = base.fieldExists(tx.TablaRecibos, QStringLiteral("IBAN"));
        const std::optional<bool> marca = m_perfil.marca_rectificativa_recibos;
        const QString descripcion = QStringLiteral("Cobro ") + m_perfil.palabra_recibo + QStringLiteral(" nº ")
            + texto_campo(0) + QStringLiteral(" del ") + texto_campo(1);
        const QVariant fecha_libramiento = fecha(texto_campo(1));
        const int32_t cliente = texto_a_long(texto_campo(4));
        auto alta = [&](int orden, const ReciboEditor& r) {
            alta_con_siguiente_codigo(tx.TablaRecibos, [&](db::Recordset& rs) {
                rs.setValue(QStringLiteral("Factura"), largo(n));
                rs.setValue(QStringLiteral("Orden"), QVariant(orden));
                rs.setValue(QStringLiteral("Cliente"), largo(cliente));
                rs.setValue(QStringLiteral("Caja"), largo(g.CajaRecibos));
                rs.setValue(QStringLiteral("Lugar Libramiento"), lugar);
                rs.setValue(QStringLiteral("Fecha Libramiento"), fecha_libramiento);
                rs.setValue(QStringLiteral("Descripcion"), descripcion);
                rs.setValue(QStringLiteral("Clausulas"), QStringLiteral(" "));
                rs.setValue(
                    QStringLiteral("Vencimiento"), r.vencimiento.isValid() ? QVariant(r.vencimiento) : QVariant());
                rs.setValue(QStringLiteral("Importe"), QVariant::fromValue(r.importe));
                rs.setValue(QStringLiteral("Estado"), r.estado);
                rs.setValue(QStringLiteral("Banco"), r.banco);
                rs.setValue(QStringLiteral("Domicilio Banco"), r.domicilio_banco);
                rs.setValue(QStringLiteral("Entidad"), r.entidad);
                rs.setValue(QStringLiteral("Sucursal"), r.sucursal);
                rs.setValue(QStringLiteral("DC"), r.dc);
                rs.setValue(QStringLiteral("Cuenta"), r.cuenta);
                if (con_iban)
                    rs.setValue(QStringLiteral("IBAN"), r.iban);
                rs.setValue(QStringLiteral("Moneda"), QVariant(int(g.MonedaPrincipal)));
                if (marca)
                    rs.setValue(QStringLiteral("Rectificativa"), *marca);
            });
        };
        if (nuevo) {
            int orden = 0;
            for (const ReciboEditor& r : m_recibos)
                alta(++orden, r);
        } else {
            documentos::TablaRecibos t { tx.TablaRecibos, tx.CampoClaveRecibos, QStringLiteral("Cliente"), marca };
            const documentos::CabeceraRecibos c { n, cliente, fecha_libramiento, descripcion };
            m_e->recibos_conservados = !documentos::rehace_recibos(base, t, c, plazos_recibos(m_e->recibos_inciertos),
                plazos_recibos(m_recibos), [&](int orden, const documentos::PlazoRecibo& p) {
                    ReciboEditor r;
                    r.vencimiento = p.vencimiento;
                    r.importe = p.importe;
                    r.estado = p.estado;
                    r.banco = p.banco;
                    r.domicilio_banco = p.domicilio_banco;
                    r.entidad = p.entidad;
                    r.sucursal = p.sucursal;
                    r.dc = p.dc;
                    r.cuenta = p.cuenta;
                    r.iban = p.iban;
                    alta(orden, r);
                });
        }
    }
}

void EditorDocumento::cancela_cambios()
{
    try {
        if (m_creando) {
            m_creando = false;
            if (m_hayDocumentos && m_e->hay_mostrado) {
                // The document shown before, or the nearest one when it went meanwhile.
                if (!muestra_numero(m_e->mostrado))
                    mueve_a(Primero);
            } else {
                muestra_vacio();
            }
        } else if (m_modificado) {
            m_modificado = false;
            if (!muestra_numero(m_e->mostrado))
                recarga_tabla();
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void EditorDocumento::nuevo_documento()
{
    if (m_creando)
        return;
    if (!comprueba_derecho(m_perfil.derecho_añadir))
        return;
    if (pregunta_guardar_factura())
        return;
    try {
        if (!m_hayDocumentos || !m_controles)
            habilita_todo();
        limpia_documento();
        m_creando = true;
        m_modificado = false;
        m_habilitados[0] = true;
        grupo_botones(2, true);
        m_rellenando = true;
        m_moneda = estado().MonedaPrincipal;
        m_lineas[0].moneda = m_moneda;
        m_textos[0] = siguiente_codigo(m_perfil.textos.TablaCabecera);
        m_textos[1] = formatea_valor(QDate::currentDate());
        m_nombres[1] = m_moneda == 1 ? m_nombreMonedaPrincipal : m_nombreMonedaSecundaria;
        m_rellenando = false;
        emit pide_foco(0);
    } catch (const std::exception& e) {
        m_rellenando = false;
        muestra_error(e);
    }
    emit cambiado();
}

void EditorDocumento::elimina_documento()
{
    if (m_creando || !m_hayDocumentos || !m_e->hay_mostrado)
        return;
    if (!comprueba_derecho(m_perfil.derecho_eliminar, true))
        return;
    const TextosFicha& tx = m_perfil.textos;
    // After the delete: the one before, else the new first one, else an
    // empty table.
    const auto muestra_tras_borrar = [this, &tx](db::Database& base, int32_t n) {
        if (m_listaCargada && m_filaLista >= 0 && m_filaLista < m_lista.size()) {
            m_lista.removeAt(m_filaLista);
            m_filaLista = -1;
            ++m_versionLista;
        }
        auto ant = base.openRecordset(
            QStringLiteral("SELECT MAX([Numero]) FROM [") + tx.TablaCabecera + QStringLiteral("] WHERE [Numero]<?"),
            db::RecordsetType::Snapshot, db::Params { largo(n) });
        const QVariant previo = ant->eof() ? QVariant() : ant->value(0);
        ant->close();
        if (!previo.isNull()) {
            m_e->mostrado = db::toLong(previo);
            muestra_documento();
        } else if (!mueve_a(Primero)) {
            m_hayDocumentos = false;
            muestra_vacio();
        }
    };
    if (m_e->borrado_incierto && *m_e->borrado_incierto == m_e->mostrado) {
        // The last delete of this document could not learn whether it was
        // stored: asked first, so that it is told once and never refused
        // as another terminal's change.
        try {
            db::Database& base = base_empresa_abierta();
            const std::optional<bool> borrado = desenlace_guardado_incierto(
                base, m_e->commit_borrado, QStringLiteral("eliminó ") + tx.TextoEl + tx.NombreSingular, titulo());
            if (!borrado)
                return;
            const int32_t n = *std::exchange(m_e->borrado_incierto, std::nullopt);
            avisa_guardado_incierto(m_e->commit_borrado, *borrado);
            if (*borrado) {
                muestra_tras_borrar(base, n);
                emit cambiado();
                return;
            }
        } catch (const std::exception& e) {
            muestra_error_guardado(e);
            emit cambiado();
            return;
        }
    }
    m_e->borrado_incierto.reset();
    if (m_perfil.refusa_facturado && m_facturadoGuardado && m_facturado) {
        msgBox(m_perfil.texto_refusa_eliminar_facturado, MsgIcon::Information, MsgButtons::Ok, titulo());
        return;
    }
    // An invoice made of tickets (any of a run by article) is their sale's:
    // the receipts its invoicing wrote (what is owed, what the till took) go
    // with it, or the sale would be owed or paid twice once its tickets are
    // again; so do a rectifying invoice of one and its receipts. One a person
    // collected is never lost: the delete waits until it is pending again.
    const auto recibos_cobrados = [this, &tx](db::Database& base, int32_t factura) {
        db::Params p { largo(factura) };
        auto c = base.openCursor(QStringLiteral("SELECT [Estado], [Descripcion] FROM [") + tx.TablaRecibos
                + QStringLiteral("] WHERE [Factura]=?") + filtro_recibos(p),
            p);
        for (; !c->eof(); c->moveNext()) {
            const QString estado_recibo = db::toText(c->value(0));
            if (estado_recibo.trimmed() != u"Pendiente"
                && !documentos::recibo_cobrado_en_caja(factura, estado_recibo, db::toText(c->value(1))))
                return true;
        }
        return false;
    };
    const auto texto_recibos_cobrados = [](int32_t factura) {
        return QStringLiteral("La factura nº ") + QString::number(factura)
            + QStringLiteral(" tiene recibos cobrados y no se puede eliminar. Déjelos antes pendientes desde Recibos de "
                             "Clientes.");
    };
    // A document a standing rectifying invoice rectifies (an invoice of any
    // origin, a note, a purchase invoice): that one stands on it until it
    // goes; for an invoice of tickets the sale is the rectifying invoice's,
    // never the tickets' again beside it.
    const auto rectificada = [this](db::Database& base, int32_t numero) -> std::optional<QString> {
        if (!m_perfil.rectificativa)
            return std::nullopt;
        const std::vector<int32_t> r = documentos::rectificativas_de_documento(base, m_perfil.NombreDocumento, numero);
        if (r.empty())
            return std::nullopt;
        return documentos::texto_documento_rectificado(m_perfil.NombreDocumento, numero, r);
    };
    try {
        if (const auto rechazo = rectificada(base_empresa_abierta(), m_e->mostrado)) {
            msgBox(*rechazo, MsgIcon::Information, MsgButtons::Ok, titulo());
            return;
        }
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
        return;
    }
    bool de_tickets = false;
    if (!tx.TablaRecibos.isEmpty()) {
        try {
            db::Database& base = base_empresa_abierta();
            de_tickets = documentos::documento_de_tickets(base, m_perfil.NombreDocumento, m_e->mostrado);
            if (de_tickets && recibos_cobrados(base, m_e->mostrado)) {
                msgBox(texto_recibos_cobrados(m_e->mostrado), MsgIcon::Information, MsgButtons::Ok, titulo());
                return;
            }
        } catch (const std::exception& e) {
            muestra_error_guardado(e);
            return;
        }
    }
    if (msgBox(QStringLiteral("Confirma la eliminación  ") + tx.TextoDel + tx.NombreSingular + u'\n'
                + QStringLiteral(" nº ") + texto_campo(0) + QStringLiteral(" de fecha ") + texto_campo(1)
                + (!de_tickets ? QString()
                        : tx.TablaCabecera == u"Cabecera Facturas de Venta"
                        ? QStringLiteral("\n\nSe eliminarán también sus recibos: la venta vuelve a ser de sus tickets.")
                        : QStringLiteral("\n\nSe eliminarán también sus recibos: la venta vuelve a ser de la factura "
                                         "que rectifica.")),
            MsgIcon::Question, MsgButtons::YesNo, titulo())
        != MsgResult::Yes)
        return;
    // Both questions come before the write, so no lock is held while the user answers.
    bool con_recibos = de_tickets;
    if (!tx.TablaRecibos.isEmpty() && !de_tickets)
        con_recibos = msgBox(m_perfil.pregunta_eliminar_recibos, MsgIcon::Question, MsgButtons::YesNo, titulo())
            == MsgResult::Yes;
    const int32_t n = m_e->mostrado;
    try {
        db::Database& base = base_empresa_abierta();
        db::Transaction t(base);
        // Under the write lock: what another terminal did since it was shown.
        if (const auto rechazo = rechazo_por_otro(
                base, m_perfil.refusa_facturado ? m_perfil.texto_refusa_eliminar_facturado : QString())) {
            t.rollback();
            msgBox(*rechazo, MsgIcon::Information, MsgButtons::Ok, titulo());
            emit cambiado();
            return;
        }
        // A rectifying invoice or a receipt collected since the question
        // stops the delete as before it.
        if (const auto rechazo = rectificada(base, n)) {
            t.rollback();
            msgBox(*rechazo, MsgIcon::Information, MsgButtons::Ok, titulo());
            emit cambiado();
            return;
        }
        if (!tx.TablaRecibos.isEmpty() && documentos::documento_de_tickets(base, m_perfil.NombreDocumento, n)) {
            if (recibos_cobrados(base, n)) {
                t.rollback();
                msgBox(texto_recibos_cobrados(n), MsgIcon::Information, MsgButtons::Ok, titulo());
                emit cambiado();
                return;
            }
            con_recibos = true;
        }
        if (m_perfil.elimina) {
            m_perfil.elimina(n, con_recibos);
        } else {
            if (m_perfil.con_historico)
                documentos::registra_historico_documento(n, m_perfil.NombreDocumento, QStringLiteral("Eliminada"));
            // An invoice made of tickets (at the till's invoice limit, on its
            // own or with its customer's tickets), and a rectifying invoice of
            // one, booked no stock: the tickets did, and they stay the sale,
            // with their stock and their loyalty credit. They are no longer
            // invoiced.
            const bool de_ticket = documentos::documento_de_tickets(base, m_perfil.NombreDocumento, n);
            ArticulosStock stock(base);
            stock.precarga(m_perfil.tabla_lineas, n);
            MovimientosStock mov;
            auto lin = base.openCursor(QStringLiteral("SELECT [Articulo], [Cantidad], [Talla], [Color] FROM [")
                    + m_perfil.tabla_lineas + QStringLiteral("] WHERE [Numero]=? ORDER BY [Linea]"),
                db::Params { largo(n) });
            for (; !lin->eof(); lin->moveNext()) {
                const QString art = db::toText(lin->value(0));
                if (es_linea_albaran(art)) {
                    // "ALBARA" + n and "ALBARAN" + n both free their note.
                    if (art.size() >= 7)
                        base.execute(QStringLiteral("UPDATE [") + m_perfil.tabla_cabecera_albaranes
                                + QStringLiteral("] SET [Facturado]=?, [Documento]=? WHERE [Numero]=?"),
                            db::Params { false, QString(), largo(documentos::numero_albaran_referido(art)) });
                    continue;
                }
                if (de_ticket || m_perfil.sentido_stock == 0 || !stock.mueve(art))
                    continue;
                const double q = redondea_cantidad(db::toDouble(lin->value(1)));
                const bool con_talla = con_talla_color(lin->value(2), lin->value(3));
                mov.suma(
                    art, db::toText(lin->value(2)), db::toText(lin->value(3)), -m_perfil.sentido_stock * q, con_talla);
            }
            lin->close();
            mov.aplica(base, stock);
            // A ticket's sale the invoice took (at the limit, on its own or
            // with its customer's tickets) is its ticket's again.
            if (tx.TablaCabecera == u"Cabecera Facturas de Venta")
                libera_tickets_de_factura(base, n);
            if (m_perfil.cierre_caja) {
                auto tk = base.openRecordset(QStringLiteral("SELECT [Numero Ticket] FROM [") + kTablaTicketsFactura
                        + QStringLiteral("] WHERE [Numero Factura]=?"),
                    db::RecordsetType::Snapshot, db::Params { largo(n) });
                for (; !tk->eof(); tk->moveNext())
                    base.execute(QStringLiteral("UPDATE [") + kCabeceraTickets
                            + QStringLiteral("] SET [Facturado]=?, [Documento]=? WHERE [Numero]=?"),
                        db::Params { false, QString(), tk->value(0) });
                tk->close();
                base.execute(QStringLiteral("DELETE FROM [") + kTablaTicketsFactura
                        + QStringLiteral("] WHERE [Numero Factura]=?"),
                    db::Params { largo(n) });
            }
            // Kept, they are no longer the document's: they name no document,
            // so none that takes its number later counts, changes or deletes
            // them as its own (their description still says whose they were).
            if (!tx.TablaRecibos.isEmpty()) {
                db::Params p { largo(n) };
                base.execute(con_recibos
                        ? QStringLiteral("DELETE FROM [") + tx.TablaRecibos + QStringLiteral("] WHERE [Factura]=?")
                            + filtro_recibos(p)
                        : QStringLiteral("UPDATE [") + tx.TablaRecibos
                            + QStringLiteral("] SET [Factura]=0 WHERE [Factura]=?") + filtro_recibos(p),
                    p);
            }
            base.execute(QStringLiteral("DELETE FROM [") + m_perfil.tabla_lineas + QStringLiteral("] WHERE [Numero]=?"),
                db::Params { largo(n) });
            base.execute(QStringLiteral("DELETE FROM [") + tx.TablaCabecera + QStringLiteral("] WHERE [Numero]=?"),
                db::Params { largo(n) });
        }
        try {
            t.commit();
        } catch (const VqError& e) {
            if (const db::UnknownCommit commit = db::unknownCommitOf(e)) {
                m_e->borrado_incierto = n;
                m_e->commit_borrado = commit;
            }
            throw;
        }
        muestra_tras_borrar(base, n);
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
    }
    emit cambiado();
}

// Moves to the first, previous, next or last document; false when the table is empty.
bool EditorDocumento::mueve_a(int como)
{
    db::Database& base = base_empresa_abierta();
    const QString& t = m_perfil.textos.TablaCabecera;
    QString sql;
    db::Params p;
    switch (como) {
    case Primero:
        sql = QStringLiteral("SELECT MIN([Numero]) FROM [") + t + u']';
        break;
    case Ultimo:
        sql = QStringLiteral("SELECT MAX([Numero]) FROM [") + t + u']';
        break;
    case Anterior:
        sql = QStringLiteral("SELECT MAX([Numero]) FROM [") + t + QStringLiteral("] WHERE [Numero]<?");
        p = db::Params { largo(m_e->mostrado) };
        break;
    default:
        sql = QStringLiteral("SELECT MIN([Numero]) FROM [") + t + QStringLiteral("] WHERE [Numero]>?");
        p = db::Params { largo(m_e->mostrado) };
        break;
    }
    auto rs = base.openRecordset(sql, db::RecordsetType::Snapshot, p);
    QVariant v = rs->eof() ? QVariant() : rs->value(0);
    rs->close();
    if (v.isNull() && (como == Anterior || como == Siguiente))
        return mueve_a(como == Anterior ? Primero : Ultimo);
    if (v.isNull())
        return false;
    m_e->mostrado = db::toLong(v);
    m_e->hay_mostrado = true;
    m_hayDocumentos = true;
    muestra_documento();
    return true;
}

void EditorDocumento::mueve_primer_registro()
{
    if (!m_hayDocumentos || pregunta_guardar_factura())
        return;
    try {
        if (!mueve_a(Primero))
            recarga_tabla();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void EditorDocumento::mueve_registro_anterior()
{
    if (!m_hayDocumentos || pregunta_guardar_factura())
        return;
    try {
        if (!mueve_a(Anterior))
            recarga_tabla();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void EditorDocumento::mueve_registro_siguiente()
{
    if (!m_hayDocumentos || pregunta_guardar_factura())
        return;
    try {
        if (!mueve_a(Siguiente))
            recarga_tabla();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void EditorDocumento::mueve_ultimo_registro()
{
    if (!m_hayDocumentos || pregunta_guardar_factura())
        return;
    try {
        if (!mueve_a(Ultimo))
            recarga_tabla();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void EditorDocumento::recarga_tabla()
{
    if (pregunta_guardar_factura())
        return;
    try {
        db::Database& base = base_empresa_abierta();
        const QString& t = m_perfil.textos.TablaCabecera;
        // The same document again, or the next one, or the first one.
        auto rs = base.openRecordset(
            QStringLiteral("SELECT MIN([Numero]) FROM [") + t + QStringLiteral("] WHERE [Numero]>=?"),
            db::RecordsetType::Snapshot, db::Params { largo(m_e->hay_mostrado ? m_e->mostrado : numero()) });
        const QVariant v = rs->eof() ? QVariant() : rs->value(0);
        rs->close();
        m_creando = false;
        m_modificado = false;
        if (!v.isNull()) {
            m_e->mostrado = db::toLong(v);
            m_e->hay_mostrado = true;
            m_hayDocumentos = true;
            if (!m_controles)
                habilita_todo();
            muestra_documento();
        } else if (!mueve_a(Primero)) {
            m_hayDocumentos = false;
            muestra_vacio();
        } else if (!m_controles) {
            habilita_todo();
            muestra_documento();
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void EditorDocumento::busca_registro()
{
    if (pregunta_guardar_factura())
        return;
    try {
        QWidget* buscador = crea_formulario(QStringLiteral("frmBuscar"));
        if (!buscador)
            return;
        pon_entrada(buscador, EntradaVentana::tabla, m_perfil.textos.TablaCabecera);
        pon_entrada(buscador, EntradaVentana::Campo1, QStringLiteral("Numero"));
        pon_entrada(buscador, EntradaVentana::Campo2, QStringLiteral("Fecha"));
        pon_entrada(buscador, EntradaVentana::Actualiza, false);
        muestra_modal(buscador);
        const bool eleccion = lee_salida(buscador, SalidaVentana::Eleccion).toBool();
        const QString resultado = lee_salida(buscador, SalidaVentana::Resultado1).toString();
        delete buscador;
        if (eleccion)
            muestra_numero(texto_a_long(resultado));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

std::optional<PeticionImpresion> EditorDocumento::imprime_con_formato(const QString& texto_formato)
{
    guarda_documento();
    if (texto_formato.isEmpty())
        return std::nullopt;
    if (m_creando) {
        msgBox(m_perfil.texto_sin_guardar, MsgIcon::Information, MsgButtons::Ok, titulo());
        return std::nullopt;
    }
    if (pregunta_guardar_factura() || !m_e->hay_mostrado)
        return std::nullopt;
    PeticionImpresion p;
    p.tabla = m_perfil.textos.TablaCabecera;
    p.codigo_formato = extrae_codigo_texto(texto_formato);
    p.codigo_registro = QString::number(m_e->mostrado);
    p.texto_formato = texto_formato;
    emit pide_impresion(p);
    return p;
}

void EditorDocumento::crea_factura_rectificativa()
{
    if (!rectificativa_disponible())
        return;
    try {
        if (!comprueba_obligatorio(0) || !comprueba_obligatorio(1) || !comprueba_obligatorio(4))
            return;
        const QString tabla = QStringLiteral("Cabecera ") + m_perfil.tipo_rectificativa;
        const QString propuesto = siguiente_codigo(tabla);
        const std::optional<QString> respuesta = services().inputBox(
            QStringLiteral("Introduzca la serie y el número de la nueva ") + m_perfil.singular_rectificativa,
            m_perfil.tipo_rectificativa, propuesto);
        if (!respuesta || respuesta->isEmpty())
            return;
        // The answer is the new document's number: a whole number or nothing.
        bool entero = false;
        const qlonglong leido = respuesta->trimmed().toLongLong(&entero);
        if (!entero || leido <= 0 || leido > INT32_MAX) {
            msgBox(QStringLiteral("El número de la factura rectificativa debe ser un número entero positivo."),
                MsgIcon::Information, MsgButtons::Ok, titulo());
            return;
        }
        const int32_t destino = int32_t(leido);
        if (existe_registro(tabla, largo(destino))) {
            msgBox(QStringLiteral("Ya existe una Factura Rectificativa con ese código."), MsgIcon::Information,
                MsgButtons::Ok, titulo());
            return;
        }
        const int32_t origen = numero();
        convierte_mostrado([&] {
            documentos::convierte_documento_instalado(
                m_perfil.NombreDocumento, origen, m_perfil.tipo_rectificativa, destino, 0);
        });
        services().processEvents();
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
    }
    emit cambiado();
}

void EditorDocumento::convierte_mostrado(const std::function<void()>& conversion, const QString& texto_facturado)
{
    if (m_e->conversion_incierta && *m_e->conversion_incierta == m_e->mostrado) {
        // The last conversion of this document could not learn whether it
        // was stored: asked first, so that it is never made twice nor
        // refused as another terminal's change.
        try {
            const std::optional<bool> hecha
                = desenlace_guardado_incierto(base_empresa_abierta(), m_e->commit_conversion,
                    QStringLiteral("guardó la conversión de ") + textos().TextoEl + textos().NombreSingular, titulo());
            if (!hecha)
                return;
            m_e->conversion_incierta.reset();
            avisa_guardado_incierto(m_e->commit_conversion, *hecha);
            if (*hecha) {
                toma_escrito_propio();
                return;
            }
        } catch (const std::exception& e) {
            muestra_error(e);
            return;
        }
    }
    m_e->conversion_incierta.reset();
    m_e->escrito_propio.reset();
    try {
        // Under the conversion's write lock: what another terminal did to
        // the shown document since it was shown; then, once the conversion
        // marked it, the document as it left it.
        const documentos::ComprobacionOrigen comprueba(
            [this, texto_facturado](db::Database& base) {
                if (const auto rechazo = rechazo_por_otro(base, texto_facturado))
                    throw documentos::ConversionRehusada(*rechazo);
            },
            [this](db::Database& base) { lee_escrito_propio(base); });
        conversion();
        toma_escrito_propio();
    } catch (const documentos::ConversionRehusada& e) {
        msgBox(e.descripcion(), MsgIcon::Information, MsgButtons::Ok, titulo());
    } catch (const std::exception& e) {
        if (const db::UnknownCommit commit = db::unknownCommitOf(e)) {
            m_e->conversion_incierta = m_e->mostrado;
            m_e->commit_conversion = commit;
        }
        muestra_error(e);
    }
}

void EditorDocumento::lee_escrito_propio(db::Database& base)
{
    Estado::EscritoPropio p;
    p.numero = m_e->mostrado;
    cambiado_por_otro(base);
    p.huella = m_e->huella_leida;
    auto cab = base.openCursor(
        QStringLiteral("SELECT * FROM [") + m_perfil.textos.TablaCabecera + QStringLiteral("] WHERE [Numero]=?"),
        db::Params { largo(p.numero) });
    if (cab->eof())
        return;
    for (const CampoCabecera& c : m_perfil.campos)
        p.textos[c.slot] = texto_guardado(c, columna(*cab, c.columna), m_moneda);
    if (m_perfil.con_facturado)
        p.facturado = db::toBool(columna(*cab, QStringLiteral("Facturado")));
    m_e->escrito_propio = std::move(p);
}

bool EditorDocumento::toma_escrito_propio()
{
    std::optional<Estado::EscritoPropio> p = std::exchange(m_e->escrito_propio, std::nullopt);
    if (!p || !m_e->hay_mostrado || m_creando || p->numero != m_e->mostrado)
        return false;
    m_e->huella = p->huella;
    bool cambia = false;
    // A box the person has not typed over shows what that write stored;
    // one typed over keeps what was typed, to be saved over it.
    for (auto it = p->textos.cbegin(); it != p->textos.cend(); ++it) {
        const QString antes = m_e->textos_guardados.value(it.key());
        if (antes == *it)
            continue;
        if (m_textos.value(it.key()) == antes) {
            m_textos[it.key()] = *it;
            cambia = true;
        }
        m_e->textos_guardados[it.key()] = *it;
    }
    if (p->facturado && *p->facturado != m_facturadoGuardado) {
        if (m_facturado == m_facturadoGuardado) {
            m_facturado = *p->facturado;
            cambia = true;
        }
        m_facturadoGuardado = *p->facturado;
    }
    return cambia;
}

bool EditorDocumento::conversion_disponible() const
{
    return m_perfil.pestaña_utiles && documentos::hay_convierte_documento();
}

void EditorDocumento::aviso_documento_sin_guardar() const
{
    const QString& n = textos().NombreSingular;
    msgBox(QStringLiteral("No existe ningún ") + n + QStringLiteral(" activo. Debe de guardar el ") + n
            + QStringLiteral(" que se está añadiendo."),
        MsgIcon::Information, MsgButtons::Ok, titulo());
}

void EditorDocumento::convierte(const QString& destino)
{
    if (!conversion_disponible() || destino.isEmpty())
        return;
    if (m_creando) {
        aviso_documento_sin_guardar();
        return;
    }
    if (!m_perfil.destino_refusa_facturado.isEmpty() && destino == m_perfil.destino_refusa_facturado
        && m_facturadoGuardado && m_facturado) {
        msgBox(m_perfil.texto_refusa_convertir_facturado, MsgIcon::Information, MsgButtons::Ok, titulo());
        return;
    }
    // The conversion reads the stored document: what is typed and not yet
    // stored is saved or dropped first.
    if (m_modificado && pregunta_guardar_factura())
        return;
    // A conversion adds a document.
    if (!comprueba_derecho(m_perfil.derecho_añadir))
        return;
    const int32_t n = m_e->mostrado;
    const QString texto_facturado
        = !m_perfil.destino_refusa_facturado.isEmpty() && destino == m_perfil.destino_refusa_facturado
        ? m_perfil.texto_refusa_convertir_facturado
        : QString();
    convierte_mostrado([&] { documentos::convierte_documento_instalado(m_perfil.NombreDocumento, n, destino, 0, 0); },
        texto_facturado);
    services().processEvents();
    // Shown again as stored: the conversion may have marked it.
    try {
        if (!muestra_numero(n))
            mueve_a(Primero);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    services().processEvents();
    emit cambiado();
}

void EditorDocumento::aplica_tarifa(const QString& tarifa)
{
    const int t = texto_a_long(tarifa.trimmed());
    if (t < 1 || t > 9) {
        msgBox(QStringLiteral("La tarifa ha de estar entre 1 y 9."), MsgIcon::Information, MsgButtons::Ok, titulo());
        return;
    }
    if (m_creando) {
        aviso_documento_sin_guardar();
        return;
    }
    const int fila = fila_actual;
    const int columna = columna_actual;
    bool cambio = false;
    try {
        db::Database& base = base_empresa_abierta();
        const QString sql = QStringLiteral("SELECT [PVP %1] FROM [Articulos] WHERE [Referencia]=?").arg(t);
        const int moneda = estado().MonedaPrincipal;
        for (LineaEditor& l : m_lineas) {
            if (!l.editable() || l.articulo.isEmpty())
                continue;
            auto c = base.openCursor(sql, db::Params { l.articulo });
            if (c->eof())
                continue;
            // The tariff's price is in the main currency: into the
            // document's converted once.
            const Currency coste = l.coste;
            l.precio = db::toCurrency(c->value(0));
            l.moneda = moneda;
            if (l.moneda == m_moneda)
                l.precio = redondea_a(l.precio, moneda);
            else
                a_moneda_documento(l);
            l.coste = coste;
            l.celdas |= uint16_t((1u << ColPrecio) | (1u << ColPVP));
            cambio = true;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    if (cambio) {
        marca_cambio(true);
        calcula_totales_documento();
        msgBox(QStringLiteral("Tarifa actualizada."), MsgIcon::Information, MsgButtons::Ok, titulo());
    }
    fila_actual = fila;
    columna_actual = columna;
    emit pide_celda(fila, columna);
    emit cambiado();
}

bool EditorDocumento::puede_cerrar()
{
    if (!m_cargado)
        return true;
    return !pregunta_guardar_factura();
}

} // namespace vq::editores
