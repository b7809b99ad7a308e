/*
 * Turns a table name, a search mode and typed text into the headings, widths and text rows of a
 * search list. A catalogue says, for each group of tables, which extra fields to select and how to
 * print them; columnas and busca both follow it, so headings and cells keep the same order. In the
 * ticket modes sales documents use a fixed touch layout instead. carga picks the fields and
 * restores the options, and must run before prepara_modo_tickets, which overrides its selection
 * field. The settings written by the two guarda methods are the ones carga and columnas read back.
 */
#include "pos/dialogos/buscador.h"

#include "core/basedatos2.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "core/importetecleado.h"
#include "core/mdlglobal.h"
#include "core/utilidades.h"
#include "documents/documentos.h"
#include "platform/currency.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <optional>

namespace vq::pos {

namespace {

    // Both the value of tabla that means the phone book and the name of the table inside its
    // database.
    const QString kAgenda = QStringLiteral("Telefonos");

    // How the text of an extra column is made from the row.
    enum class ReglaColumna {
        Valor, // the field through formatea_valor
        ValorTipo, // the same with a kind
        ValorMoneda, // the amount in the kind the row's Moneda names
        CodigoNombre, // the code, " - " and the name found in another table
        Nombre, // the name alone
        Total, // the stored document's total
        PrecioIva, // the article's price with tax
    };

    // One printed column. campo has to be among the selected fields or its cell stays empty;
    // tabla_ref and campo_ref serve only the two name rules, and tipo only ValorTipo.
    struct ColumnaCatalogo {
        QString titulo;
        int ancho;
        bool derecha;
        ReglaColumna regla;
        QString campo; // the row's field
        QString tabla_ref = {};
        QString campo_ref = {};
        int tipo = 0;
    };

    // What a group of tables shares. ancho1 and ancho2 are the widths of the Campo1 and Campo2
    // columns, which come before the ones listed here.
    struct EntradaCatalogo {
        QStringList tablas;
        QStringList extras; // fields selected after Campo1 and Campo2
        int ancho1;
        int ancho2;
        QList<ColumnaCatalogo> columnas;
        bool cabecera = false; // a document header table
        // Sales documents: the only tables that get the touch list, and only in the ticket modes.
        bool cabecera_venta = false;
    };

    // Reads the literal as UTF-8, which the accented titles need.
    QString s(const char* t) { return QString::fromUtf8(t); }

    const QList<EntradaCatalogo>& catalogo()
    {
        // Built once, on first use, and never changed afterwards, so the pointers entrada_de gives
        // out stay valid.
        static const QList<EntradaCatalogo> c = [] {
            using R = ReglaColumna;
            QList<EntradaCatalogo> e;
            // Tipo Impuesto is selected without a column of its own: the PrecioIva rule reads it
            // from the same row to find the tax rate.
            e.append({ { s("Articulos") }, { s("Ubicacion"), s("Stock"), s("PVP 1"), s("Tipo Impuesto") }, 1200, 2300,
                { { s("PVP1 con IVA"), 1200, true, R::PrecioIva, s("PVP 1") },
                    { s("Stock"), 600, true, R::ValorTipo, s("Stock"), {}, {}, 3 },
                    { s("Ubicacion"), 1050, false, R::Valor, s("Ubicacion") } } });
            e.append({ { s("Clientes") }, { s("Domicilio"), s("Telefono 1"), s("Poblacion") }, 700, 2300,
                { { s("Domicilio"), 4000, false, R::Valor, s("Domicilio") },
                    { s("Telefono 1"), 1050, false, R::Valor, s("Telefono 1") },
                    { s("Poblacion"), 1050, false, R::Valor, s("Poblacion") } } });
            e.append({ { s("Proveedores") }, { s("Domicilio"), s("Telefono 1"), s("Poblacion") }, 700, 2300,
                { { s("Domicilio"), 1400, false, R::Valor, s("Domicilio") },
                    { s("Telefono 1"), 1050, false, R::Valor, s("Telefono 1") },
                    { s("Poblacion"), 1050, false, R::Valor, s("Poblacion") } } });
            e.append({ { s("Representantes") }, { s("Comision"), s("Aplicar Comision") }, 900, 2700,
                { { s("% Comisión"), 1000, true, R::Valor, s("Comision") },
                    { s("Aplicar Comisión"), 1400, false, R::Valor, s("Aplicar Comision") } } });
            e.append({ { s("Formas de Pago") }, { s("Nombre") }, 1000, 1300,
                { { s("Nombre"), 3300, false, R::Valor, s("Nombre") } } });
            // The Total column reads Numero, which is not among the extras; busca adds it because
            // the entry is marked as a document header.
            EntradaCatalogo ventas { { s("Cabecera Facturas ProForma"), s("Cabecera Presupuestos de Venta"),
                                         s("Cabecera Pedidos de Clientes"), s("Cabecera Albaranes de Venta"),
                                         s("Cabecera Facturas de Venta"), s("Cabecera Tickets de Venta"),
                                         s("Cabecera Notas de Venta") },
                { s("Cliente") }, 1000, 1100,
                { { s("Cliente"), 2700, false, R::CodigoNombre, s("Cliente"), s("Clientes"), s("Razon Social") },
                    { s("Total"), 1400, true, R::Total, s("Numero") } },
                true, true };
            e.append(ventas);
            e.append({ { s("Cabecera Albaranes de Compra"), s("Cabecera Pedidos a Proveedores"),
                           s("Cabecera Facturas de Compra"), s("Cabecera Notas de Compra") },
                { s("Proveedor") }, 1000, 1100,
                { { s("Proveedor"), 2700, false, R::CodigoNombre, s("Proveedor"), s("Proveedores"), s("Razon Social") },
                    { s("Total"), 1400, true, R::Total, s("Numero") } },
                true, false });
            // Receipts and payments differ only in who owes or is owed, so one pattern builds
            // them: the party as code and name, then the due date. The party's field name is also
            // its heading.
            auto vencimientos
                = [&](QStringList tablas, const QString& campo, const QString& tabla_ref, const QString& campo_ref) {
                      e.append({ tablas, { campo, s("Vencimiento") }, 1000, 1400,
                          { { campo, 2700, false, R::CodigoNombre, campo, tabla_ref, campo_ref },
                              { s("Vencimiento"), 1100, false, R::Valor, s("Vencimiento") } } });
                  };
            vencimientos({ s("Recibos de Clientes"), s("Cobros de Notas de Venta") }, s("Cliente"), s("Clientes"),
                s("Razon Social"));
            vencimientos({ s("Pagos a Proveedores"), s("Pagos de Notas de Compra") }, s("Proveedor"), s("Proveedores"),
                s("Razon Social"));
            vencimientos({ s("Pagos a Representantes") }, s("Representante"), s("Representantes"), s("Nombre"));
            vencimientos({ s("Pagos a Camareros") }, s("Camarero"), s("Camareros"), s("Nombre"));
            // Moneda is selected only so that ValorMoneda can print Importe in the row's own
            // currency.
            e.append({ { s("Gastos"), s("Ingresos") }, { s("Importe"), s("Causante"), s("Moneda") }, 1000, 1100,
                { { s("Importe"), 1400, true, R::ValorMoneda, s("Importe") },
                    { s("Causante"), 2700, false, R::Valor, s("Causante") } } });
            e.append({ { kAgenda }, { s("Correo"), s("Letra") }, 2000, 1200,
                { { s("Correo"), 1500, false, R::Valor, s("Correo") },
                    { s("Letra"), 300, false, R::Valor, s("Letra") } } });
            return e;
        }();
        return c;
    }

    // The entry of the table, matched exactly (letter case included).
    const EntradaCatalogo* entrada_de(const QString& tabla)
    {
        // Null for a table outside the catalogue; it can still be searched, with just Campo1 and
        // Campo2 at default widths.
        for (const EntradaCatalogo& e : catalogo()) {
            if (e.tablas.contains(tabla, Qt::CaseSensitive))
                return &e;
        }
        return nullptr;
    }

    // A column of the touch list: its heading, the settings key of its width, the default width
    // and the alignment.
    struct ColumnaTactil {
        const char* titulo;
        const char* clave;
        int defecto;
        bool derecha;
    };
    // The order is a contract: busca adds the cells of a touch row in this order, and
    // guarda_al_cerrar matches widths by position. The empty heading is replaced by the name of
    // Campo2.
    const ColumnaTactil kColumnasTactiles[] = {
        { "Ticket", "colTicket", 1450, false },
        { "", "colFecha", 4200, false },
        { "Hora", "colHora", 1450, false },
        { "Mesa", "colMesa", 4200, false },
        { "Camarero", "colCamarero", 4000, false },
        { "Terminal", "colTerminal", 3000, false },
        { "Total", "colTotal", 1900, true },
        { "Notas", "colnotas", 3000, false },
    };
    constexpr int kNumColumnasTactiles = int(std::size(kColumnasTactiles));

    // The company's name goes before the option's, so each company keeps its own choices.
    QString clave_opcion(const char* caja) { return estado().NombreEmpresa + QString::fromLatin1(caja); }

    // An option never stored counts as on; only a stored "0" turns it off.
    bool estado_guardado(const char* caja)
    {
        const QString v = settings().get(QStringLiteral("Opciones"), clave_opcion(caja));
        return v.isEmpty() || v != QLatin1String("0");
    }

    // A typed bound of a range in the type of its field; false when the text
    // is no value of that type.
    bool valor_de_tipo(const db::FieldDef& f, const QString& texto, QVariant& valor)
    {
        switch (f.type) {
        case db::FieldType::Text:
        // Taken as typed, blanks included.
        case db::FieldType::Memo:
            valor = texto;
            return true;
        case db::FieldType::Date: {
            // Dashes are tried first, then slashes: "5-3-2024" and "5/3/2024" both give 5 March
            // 2024. Other shapes are refused.
            const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("d-M-yyyy")).isValid()
                ? QDate::fromString(texto.trimmed(), QStringLiteral("d-M-yyyy"))
                : QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
            if (!d.isValid())
                return false;
            valor = QDateTime(d, QTime(0, 0));
            return true;
        }
        default: {
            // A figure as the program writes it: "1.500" is fifteen hundred,
            // "1,25" carries its decimals; an amount as the main currency
            // writes it (pesetas hold no fraction).
            const std::optional<Currency> n = es_columna_importe(f.name, f.type)
                ? lee_importe_tecleado(texto, estado().MonedaPrincipal == 1 ? 1 : 2)
                : lee_importe(texto);
            if (!n)
                return false;
            valor = n->toDouble();
            return true;
        }
        }
    }

    // The database searched: the company file, or the phone book of the
    // program folder, opened for the search and released at its end.
    struct BaseBusqueda {
        // Set only for the phone book, whose database lives as long as this object. For the
        // company file it stays empty.
        std::shared_ptr<db::Database> propia;
        // The one to use in both cases; it never owns what it points to.
        db::Database* base = nullptr;
    };

    BaseBusqueda abre_base(bool agenda)
    {
        BaseBusqueda b;
        if (agenda) {
            b.propia = abrir_base_datos(inProgramFolder(QStringLiteral("AGENDA.MDB")), true);
            // A phone book that cannot be opened is an error told to the user, not an empty
            // result.
            if (!b.propia)
                throw VqError(err::Generic, QStringLiteral("No se puede abrir AGENDA.MDB."));
            b.base = b.propia.get();
        } else {
            b.base = &base_empresa_abierta();
        }
        return b;
    }

    // Brackets let names with blanks, such as Razon Social, stand in SQL. The names put in them
    // come from the table's definition, not from typed text.
    QString corchetes(const QString& campo) { return QLatin1Char('[') + campo + QLatin1Char(']'); }

} // namespace

// Puts each wildcard in brackets so that LIKE takes it as a plain character: "50%" becomes "50[%]"
// and "a*b" becomes "a[*]b". Only the typed text may go through here; the asterisks busca adds
// around it must stay wildcards.
QString patron_literal(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 4);
    for (QChar c : texto) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[' || c == u'%' || c == u'_')
            r += QLatin1Char('[') + c + QLatin1Char(']');
        else
            r += c;
    }
    return r;
}

QString precio_con_iva(const QVariant& pvp1, const QVariant& iva)
{
    // An amount already in Currency is used as it is; anything else goes through double, and an
    // empty price counts as 0.
    const Currency precio = pvp1.canConvert<Currency>() && pvp1.metaType() == QMetaType::fromType<Currency>()
        ? pvp1.value<Currency>()
        : Currency::fromDouble(pvp1.toDouble());
    const Currency tasa = Currency::fromDouble(iva.toDouble());
    // The rate is a percentage: 10 at 21 gives 10 + 10 * 21 / 100 = 12.10. Multiplying first keeps
    // the decimals of the rate.
    const Currency con_iva = precio + precio * tasa / Currency::fromInt(100);
    const int moneda = estado().MonedaPrincipal;
    const int decimales = moneda == 1 ? estado().DecimalesPesetas : estado().DecimalesEuros;
    // Rounded to the decimals set for the main currency before printing, so the text shows the
    // price as it would be charged in that currency.
    return formatea_valor(QVariant::fromValue(con_iva.roundHalfUp(decimales)), moneda);
}

bool Buscador::es_agenda() const { return tabla == kAgenda; }

// Both are needed: a ticket mode and a sales document. Other tables keep the ordinary columns even
// in those modes.
bool Buscador::lista_tactil() const
{
    const EntradaCatalogo* e = entrada_de(tabla);
    return modo_tickets() && e && e->cabecera_venta;
}

QString Buscador::nombre_mostrado() const
{
    const EntradaCatalogo* e = entrada_de(tabla);
    // Drops the nine characters of "Cabecera " with its blank: "Cabecera Tickets de Venta" shows
    // as "Tickets de Venta". busca also passes the result as the document type when it asks for
    // totals.
    return e && e->cabecera ? tabla.mid(9) : tabla;
}

QString Buscador::titulo_ventana() const
{
    // The two ticket modes have titles of their own, whatever the table.
    if (modelo == kModeloMesasOcupadas)
        return QStringLiteral("Mesas Ocupadas");
    if (modelo == kModeloIncluirTicket)
        return QStringLiteral("Incluir Ticket");
    return QStringLiteral("Buscar ") + nombre_mostrado();
}

QString Buscador::rotulo_busqueda() const { return QStringLiteral("&Búsqueda de ") + nombre_mostrado(); }

QString Buscador::rotulo_seleccion() const { return QStringLiteral("&Selección de ") + nombre_mostrado(); }

QString Buscador::rotulo_todos() const
{
    // The gender is asked of the full table name, while the caption shows the shortened one.
    return (es_nombre_masculino(tabla) ? QStringLiteral("&Todos los ") : QStringLiteral("&Todas las "))
        + nombre_mostrado();
}

QList<ColumnaBuscador> Buscador::columnas() const
{
    QList<ColumnaBuscador> c;
    // The touch list ignores the catalogue's columns and has its own set.
    if (lista_tactil()) {
        for (const ColumnaTactil& t : kColumnasTactiles) {
            bool ok = false;
            // An absent or non-numeric setting leaves ok false, and the default width is used.
            const int guardado
                = settings().get(QStringLiteral("OpcionesTPV"), QString::fromLatin1(t.clave)).trimmed().toInt(&ok);
            const QString titulo = *t.titulo ? QString::fromUtf8(t.titulo) : Campo2;
            c.append({ titulo, ok ? guardado : t.defecto, t.derecha });
        }
        return c;
    }
    const EntradaCatalogo* e = entrada_de(tabla);
    // 1000 and 3700 are the widths for a table the catalogue does not know.
    c.append({ Campo1, e ? e->ancho1 : 1000, false });
    c.append({ Campo2, e ? e->ancho2 : 3700, false });
    if (e) {
        for (const ColumnaCatalogo& x : e->columnas)
            c.append({ x.titulo, x.ancho, x.derecha });
    }
    return c;
}

// In the order of the table's definition, which carga relies on when it picks a field by position.
QStringList Buscador::campos() const
{
    BaseBusqueda b = abre_base(es_agenda());
    QStringList r;
    for (const db::FieldDef& f : b.base->tableDef(es_agenda() ? kAgenda : tabla).fields)
        r << f.name;
    return r;
}

void Buscador::carga(const QStringList& lista_campos)
{
    ChkIdMesa = estado_guardado("ChkIdMesa");
    ChkIdCamarero = estado_guardado("ChkIdCamarero");
    chkCaja = estado_guardado("chkCaja");
    // The starting field is the second of a table but the first of the phone book. A list too
    // short gives an empty name, not an error.
    const int inicial = es_agenda() ? 0 : 1;
    campo_busqueda = campo_seleccion = lista_campos.value(inicial);
    // Finds the field without regard to letter case and stores it as the list spells it. An
    // unknown name leaves the earlier choice standing.
    auto elige = [&](const QString& campo, QString& destino) {
        for (const QString& c : lista_campos) {
            if (c.compare(campo, Qt::CaseInsensitive) == 0) {
                destino = c;
                return;
            }
        }
    };
    // The caller's field replaces both defaults. The one remembered for this table comes after it
    // and wins, but for the search field only.
    if (!CampoBusqueda.isEmpty()) {
        elige(CampoBusqueda, campo_busqueda);
        elige(CampoBusqueda, campo_seleccion);
    }
    if (!tabla.isEmpty()) {
        const QString guardado = settings().get(QStringLiteral("Empresa"), tabla);
        if (!guardado.isEmpty())
            elige(guardado, campo_busqueda);
    }
}

void Buscador::prepara_modo_tickets()
{
    // Outside the ticket modes the choices made by carga stand.
    if (!modo_tickets())
        return;
    // Makes the search a range on Aplazado from -1 to -1, that is, the rows that hold exactly -1.
    // The bounds are texts because busca converts them like typed ones.
    opcion = OpcionBusqueda::Seleccion;
    campo_seleccion = QStringLiteral("Aplazado");
    desde = hasta = QStringLiteral("-1");
}

// Gives one list of texts per row, in the order of columnas(). A table or field that does not
// exist gives no rows; a bound that does not fit its field throws.
QList<QStringList> Buscador::busca() const
{
    const bool agenda = es_agenda();
    // Has to live until the last row is read: for the phone book it holds the database the cursor
    // works on.
    BaseBusqueda b = abre_base(agenda);
    db::Database& base = *b.base;
    const QString nombre_tabla = agenda ? kAgenda : tabla;
    if (nombre_tabla.isEmpty() || !base.tableExists(nombre_tabla))
        return {};
    const db::TableDef def = base.tableDef(nombre_tabla);
    // Gives the field's name as the table spells it, or an empty text when it has none, so it also
    // serves as the test for optional fields.
    auto campo = [&](const QString& nombre) -> QString {
        const db::FieldDef* f = def.field(nombre);
        return f ? f->name : QString();
    };
    const QString c1 = campo(Campo1);
    const QString c2 = campo(Campo2);
    if (c1.isEmpty() || c2.isEmpty())
        return {};

    // The fields selected: Campo1, Campo2, then the catalogue's own (and
    // for the touch list of tickets the ones it reads by name).
    const EntradaCatalogo* entrada = entrada_de(tabla);
    const bool tactil = lista_tactil();
    // These two stay first: the sort uses Campo1, and the rows read them by position as columns 0
    // and 1.
    QStringList seleccion { c1, c2 };
    // Leaves out fields the table lacks and ones already selected, compared without letter case. A
    // missing extra thus costs an empty cell and not a failed query.
    auto añade = [&](const QString& nombre) {
        const QString real = campo(nombre);
        if (!real.isEmpty() && !seleccion.contains(real, Qt::CaseInsensitive))
            seleccion << real;
    };
    if (entrada) {
        for (const QString& x : entrada->extras)
            añade(x);
        // Needed by the Total rule, which looks the document up by its number.
        if (entrada->cabecera)
            añade(QStringLiteral("Numero"));
    }
    if (tactil) {
        for (const char* x : { "Fecha", "Hora", "Mesa", "Camarero", "Notas", "flag" })
            añade(QString::fromLatin1(x));
    }

    // Parameters are matched by position, so each condition with a question mark must add its
    // values at the same moment and in the same order.
    QStringList condiciones;
    db::Params params;
    // Without criteria none of the conditions below apply, the ticket modes' own included, and the
    // whole table is listed.
    if (aplica_criterios()) {
        // The phone book has no range search; in that mode it gets no condition here.
        if (opcion == OpcionBusqueda::Seleccion && !agenda) {
            const db::FieldDef* f = def.field(campo_seleccion);
            if (!f)
                return {};
            QVariant d, h;
            // A bound that is no value of its field finds nothing: it is
            // refused in words rather than shown as an empty search.
            for (const auto& [texto_limite, valor] : { std::pair { &desde, &d }, std::pair { &hasta, &h } })
                if (!valor_de_tipo(*f, *texto_limite, *valor))
                    throw VqError(err::TypeMismatch,
                        es_columna_importe(f->name, f->type)
                            ? texto_importe_rechazado(*texto_limite, estado().MonedaPrincipal == 1 ? 1 : 2)
                            : QStringLiteral("El valor «%1» no es válido para %2.").arg(*texto_limite, f->name));
            // Both bounds are included.
            condiciones << corchetes(f->name) + QStringLiteral(" BETWEEN ? AND ?");
            params.positional << d << h;
        } else if (opcion == OpcionBusqueda::Busqueda) {
            const QString cb = campo(campo_busqueda);
            if (cb.isEmpty())
                return {};
            // For the text "sol" the pattern is "sol*", "*sol" or "*sol*", by the kind of match
            // asked for.
            const QString p = patron_literal(texto);
            const QString patron = coincidencia == Coincidencia::EmpiezaPor ? p + QLatin1Char('*')
                : coincidencia == Coincidencia::TerminaPor                  ? QLatin1Char('*') + p
                                                                            : QLatin1Char('*') + p + QLatin1Char('*');
            condiciones << corchetes(cb) + QStringLiteral(" LIKE ?");
            params.positional << patron;
            // A table without Compuesto finds nothing here. With both flags set the two conditions
            // exclude each other, and the result is empty too.
            if (NoCompuestos || SoloCompuestos) {
                const QString compuesto = campo(QStringLiteral("Compuesto"));
                if (compuesto.isEmpty())
                    return {};
                if (NoCompuestos)
                    condiciones << corchetes(compuesto) + QStringLiteral(" = 0");
                if (SoloCompuestos)
                    condiciones << corchetes(compuesto) + QStringLiteral(" <> 0");
            }
        }
        // Leaves the current ticket out of the list of tickets to include. If its number cannot be
        // read as one, the condition is dropped and the search goes on.
        if (modelo == kModeloIncluirTicket && !TicketActual.trimmed().isEmpty()) {
            const QString numero = campo(QStringLiteral("Numero"));
            bool ok = false;
            const qlonglong actual = TicketActual.trimmed().toLongLong(&ok);
            if (!numero.isEmpty() && ok) {
                condiciones << corchetes(numero) + QStringLiteral(" <> ?");
                params.positional << actual;
            }
        }
        // Occupied tables are the tickets not yet invoiced. A table without that field has no such
        // state and gives no rows.
        if (modelo == kModeloMesasOcupadas) {
            const QString facturado = campo(QStringLiteral("Facturado"));
            if (facturado.isEmpty())
                return {};
            condiciones << corchetes(facturado) + QStringLiteral(" = 0");
            // Narrows the list to one till by its range of ticket numbers: the till's number
            // followed by five digits, so till 2 covers 200000 to 299999. A till that is not a
            // number finds nothing.
            if (chkCaja) {
                const QString numero = campo(QStringLiteral("Numero"));
                bool ok1 = false, ok2 = false;
                const qlonglong d = (Caja.trimmed() + QStringLiteral("00000")).toLongLong(&ok1);
                const qlonglong h = (Caja.trimmed() + QStringLiteral("99999")).toLongLong(&ok2);
                if (numero.isEmpty() || !ok1 || !ok2)
                    return {};
                condiciones << corchetes(numero) + QStringLiteral(" BETWEEN ? AND ?");
                params.positional << d << h;
            }
        }
    }

    QStringList columnas_sql;
    for (const QString& c : seleccion)
        columnas_sql << corchetes(c);
    QString sql = QStringLiteral("SELECT ") + columnas_sql.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + corchetes(def.name);
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + corchetes(c1);

    const QString tipo_documento = nombre_mostrado();
    // Look-ups of other tables, once per key and search.
    QHash<QString, QString> nombres;
    // The key joins table, field, code and the with-code choice, since the same code gives
    // different texts with and without it. The separator keeps neighbouring parts from running
    // together. Empty answers are remembered as well.
    auto busca_nombre = [&](const QString& t, const QString& n, const QVariant& clave, bool con_codigo) {
        const QString k = t + QLatin1Char('\x1f') + n + QLatin1Char('\x1f') + clave.toString()
            + (con_codigo ? QStringLiteral("\x1f1") : QString());
        auto it = nombres.constFind(k);
        if (it != nombres.constEnd())
            return *it;
        const QString r = dime_campo_tabla(t, formatea_valor(clave), n, con_codigo, true);
        nombres.insert(k, r);
        return r;
    };
    QHash<QString, double> tasas;
    bool tasas_leidas = false;
    // Rates are read all at once, the first time a row needs one, so other searches do not touch
    // that table. Codes are compared as formatted text, whatever type each table stores. An
    // unknown code gives 0, and the price comes out without tax.
    auto tasa = [&](const QVariant& tipo) {
        if (!tasas_leidas) {
            tasas_leidas = true;
            if (base.tableExists(QStringLiteral("Tipos de Impuestos"))) {
                auto cur = base.openCursor(QStringLiteral("SELECT [Codigo], [IVA] FROM [Tipos de Impuestos]"));
                for (; !cur->eof(); cur->moveNext())
                    tasas.insert(formatea_valor(cur->value(0)), cur->number(1));
            }
        }
        return tasas.value(formatea_valor(tipo), 0.0);
    };

    // A look-up that fails leaves its column empty; the search goes on.
    auto o_vacio = [](const std::function<QString()>& f) {
        try {
            return f();
        } catch (const std::exception&) {
            return QString();
        }
    };
    // Not remembered like the names: each row asks for its own document, so a long list costs one
    // look-up per row.
    auto total = [&](const QVariant& numero) {
        return o_vacio([&] {
            return documentos::dime_total_documento(numero.toInt(), tipo_documento, QString(), QStringLiteral("Total"));
        });
    };

    QList<QStringList> filas;
    auto cur = base.openCursor(sql, params);
    // Positions by lower-case field name, so the catalogue's spelling need not match the table's.
    QHash<QString, int> indice;
    for (int i = 0; i < cur->fieldCount(); ++i)
        indice.insert(cur->fieldName(i).toLower(), i);
    // A field that was not selected gives an invalid value, which reads as 0 or as no date below.
    auto valor = [&](const QString& nombre) -> QVariant {
        const int i = indice.value(nombre.toLower(), -1);
        return i < 0 ? QVariant() : cur->value(i);
    };
    for (; !cur->eof(); cur->moveNext()) {
        QStringList fila;
        // The cells follow the order of kColumnasTactiles; adding or moving one means changing
        // both.
        if (tactil) {
            fila << formatea_valor(cur->value(0));
            // This cell stands under the heading of Campo2 but is always read from Fecha.
            const QDateTime fecha = valor(QStringLiteral("Fecha")).toDateTime();
            fila << (fecha.isValid() ? fecha.date().toString(QStringLiteral("dd-MM-yy")) : QString());
            const QDateTime hora = valor(QStringLiteral("Hora")).toDateTime();
            fila << (hora.isValid() ? hora.time().toString(QStringLiteral("HH:mm")) : QString());
            const QVariant mesa = valor(QStringLiteral("Mesa"));
            // With the option on the cell shows code and name, otherwise the name alone; the
            // waiter's cell makes the same choice through the last argument.
            fila << (ChkIdMesa ? busca_nombre(QStringLiteral("Mesas"), QStringLiteral("Nombre"), mesa, true)
                               : o_vacio([&] { return dime_nombre_mesa(formatea_valor(mesa)); }));
            fila << busca_nombre(QStringLiteral("Camareros"), QStringLiteral("Nombre"),
                valor(QStringLiteral("Camarero")), ChkIdCamarero);
            // The terminal that holds the ticket; nothing while it is free.
            const QString marca = formatea_valor(valor(QStringLiteral("flag"))).trimmed();
            bool conMarca = false;
            // An empty mark, one that is not a number and 0 all count as free and leave the cell
            // blank.
            const qlonglong terminal = marca.toLongLong(&conMarca);
            fila << (conMarca && terminal != 0
                    ? o_vacio([&] { return busca_nombre(QStringLiteral("Terminales"), QStringLiteral("Descripcion"),
                                        QVariant(terminal), true); })
                    : QString());
            // Always by Numero, whatever field Campo1 is.
            fila << total(valor(QStringLiteral("Numero")));
            fila << formatea_valor(valor(QStringLiteral("Notas")));
            filas << fila;
            continue;
        }
        fila << formatea_valor(cur->value(0)) << formatea_valor(cur->value(1));
        if (entrada) {
            for (const ColumnaCatalogo& x : entrada->columnas) {
                const QVariant v = valor(x.campo);
                // The empty cell keeps the later ones under their own headings.
                if (!indice.contains(x.campo.toLower())) {
                    fila << QString();
                    continue;
                }
                switch (x.regla) {
                case ReglaColumna::Valor:
                    fila << formatea_valor(v);
                    break;
                case ReglaColumna::ValorTipo:
                    fila << formatea_valor(v, x.tipo);
                    break;
                case ReglaColumna::ValorMoneda:
                    // A row without Moneda is printed with kind 0.
                    fila << formatea_valor(v, valor(QStringLiteral("Moneda")).toInt());
                    break;
                case ReglaColumna::CodigoNombre:
                    fila << busca_nombre(x.tabla_ref, x.campo_ref, v, true);
                    break;
                case ReglaColumna::Nombre:
                    fila << busca_nombre(x.tabla_ref, x.campo_ref, v, false);
                    break;
                case ReglaColumna::Total:
                    fila << total(v);
                    break;
                case ReglaColumna::PrecioIva:
                    // The rate comes from the same row, which is why Tipo Impuesto is selected
                    // though never shown.
                    fila << precio_con_iva(v, tasa(valor(QStringLiteral("Tipo Impuesto"))));
                    break;
                }
            }
        }
        filas << fila;
    }
    return filas;
}

// Kept under the table's name, so each table remembers its own field; carga reads it back the next
// time.
void Buscador::guarda_campo_busqueda() const
{
    if (!tabla.isEmpty())
        settings().save(QStringLiteral("Empresa"), tabla, campo_busqueda);
}

void Buscador::guarda_al_cerrar(const QList<int>& anchos) const
{
    // Only the occupied-tables window stores its layout and options; closing any other leaves the
    // settings as they were.
    if (modelo != kModeloMesasOcupadas)
        return;
    // Widths are matched to columns by position. A shorter list stores only the ones it has, and a
    // longer one is cut at the known columns.
    for (int i = 0; i < kNumColumnasTactiles && i < anchos.size(); ++i)
        settings().save(
            QStringLiteral("OpcionesTPV"), QString::fromLatin1(kColumnasTactiles[i].clave), QString::number(anchos[i]));
    // Writes the very keys estado_guardado reads, and always an explicit "0" for off, since an
    // absent value would come back as on.
    auto guarda = [](const char* caja, bool v) {
        settings().save(QStringLiteral("Opciones"), clave_opcion(caja), v ? QStringLiteral("1") : QStringLiteral("0"));
    };
    guarda("ChkIdMesa", ChkIdMesa);
    guarda("ChkIdCamarero", ChkIdCamarero);
    guarda("chkCaja", chkCaja);
}

} // namespace vq::pos
