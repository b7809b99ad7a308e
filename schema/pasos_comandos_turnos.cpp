// Upgrade steps of touch commands, shifts and cash-closing history:
// "comprueba_campos2" (the look of family and article buttons, the table
// [Comandos TPV]) and "comprueba_campos4" (shifts, closing history,
// invitations, SMS, later columns and the closing mark of the treasury
// tables).
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/passwordhash.h"
#include "platform/settings.h"
#include "schema/actualizaciones.h"
#include "schema/pasos.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <functional>
#include <optional>

namespace vq::schema {

// The setting that holds the PIN given to every waiter when the waiter PIN
// column is added (section, key, value when unset).
const QString kSeccionContraInicial = QStringLiteral("OpcionesTPV");
const QString kClaveContraInicial = QStringLiteral("ContraInicialCamareros");
const QString kContraInicialPorDefecto = QStringLiteral("0000");

// Width of the waiter PIN column: the stored form is a salted hash.
const int kAnchoContraCamarero = kPasswordHashMaxLength;

namespace {

    using db::FieldDef;
    using db::FieldType;
    using db::IndexDef;
    using db::TableDef;

    // The system colour of button faces.
    constexpr qint64 kColorBoton = -2147483633LL;

    // ---------------------------------------------------------------------
    // Idioms

    // Runs one group of changes as a whole: a group that fails leaves nothing
    // of itself behind; in continue-on-error mode the step then goes on.
    void grupo(ContextoPaso& c, const std::function<void()>& f)
    {
        c.intenta([&] {
            db::Transaction t(c.base());
            f();
            t.commit();
        });
    }

    std::optional<FieldDef> campo_exacto(db::Database& base, const QString& tabla, const QString& campo)
    {
        for (const FieldDef& f : base.tableDef(tabla).fields)
            if (f.name == campo)
                return f;
        return std::nullopt;
    }

    int posicion_campo(db::Database& base, const QString& tabla, const QString& campo)
    {
        const auto campos = base.tableDef(tabla).fields;
        for (int i = 0; i < campos.size(); ++i)
            if (campos[i].name == campo)
                return i;
        return -1;
    }

    FieldDef campo(const QString& nombre, FieldType tipo, int tam = 0)
    {
        FieldDef f(nombre, tipo, tam);
        f.allowZeroLength = false; // the engine's default for a new column
        return f;
    }

    FieldDef texto(const QString& nombre, int tam, bool cero = true)
    {
        FieldDef f(nombre, FieldType::Text, tam);
        f.allowZeroLength = cero;
        return f;
    }

    FieldDef con_defecto(FieldDef f, const QVariant& v)
    {
        f.defaultValue = v;
        return f;
    }

    FieldDef autonumerico(const QString& nombre)
    {
        FieldDef f(nombre, FieldType::Long);
        f.autoIncrement = true;
        return f;
    }

    // Sets a column to one value in every row.
    void rellena(db::Database& base, const QString& tabla, const QString& columna, const QVariant& valor)
    {
        base.execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(corchetes(tabla), corchetes(columna)), { valor });
    }

    // Rebuilds a column under a new definition in its place: a temporary
    // column takes every value (converted by `convierte`), then the old column
    // goes and the temporary one takes its name, all in one transaction.
    void reconstruye_campo(db::Database& base, const QString& tabla, const QString& nombre, FieldDef nuevo,
        const std::function<QVariant(const QVariant&)>& convierte)
    {
        db::Transaction t(base);
        const int pos = posicion_campo(base, tabla, nombre);
        if (pos < 0)
            throw VqError(
                err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección ('%1')").arg(nombre));
        QString temporal = nombre + QStringLiteral("_nuevo");
        while (base.fieldExists(tabla, temporal))
            temporal += QLatin1Char('_');
        nuevo.name = temporal;
        nuevo.ordinal = pos;
        base.addField(tabla, nuevo);
        {
            auto rs = base.openRecordset(
                QStringLiteral("SELECT %1, %2 FROM %3").arg(corchetes(nombre), corchetes(temporal), corchetes(tabla)),
                db::RecordsetType::Dynaset);
            while (!rs->eof()) {
                const QVariant v = convierte(rs->value(nombre));
                if (!db::isNull(v)) {
                    rs->edit();
                    rs->setValue(temporal, v);
                    rs->update();
                }
                rs->moveNext();
            }
        }
        base.deleteField(tabla, nombre);
        base.renameField(tabla, temporal, nombre);
        t.commit();
    }

    // A value as a whole number, or Null when it is none.
    QVariant a_entero(const QVariant& v)
    {
        if (db::isNull(v))
            return {};
        try {
            const qint64 n = db::toLong(v);
            if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
                return {};
            return QVariant(n);
        } catch (const std::exception&) {
            return {};
        }
    }

    QVariant a_doble(const QVariant& v)
    {
        if (db::isNull(v))
            return {};
        try {
            return QVariant(db::toDouble(v));
        } catch (const std::exception&) {
            return {};
        }
    }

    // Widens a Text column to `tam` characters in place, keeping every value,
    // its index memberships and its place; the widened column has no default,
    // allows zero-length texts and is not required. A table without the
    // column gains it, empty, at `posicion`.
    void amplia_campo_texto(ContextoPaso& c, const QString& tabla, const QString& columna, int tam, int posicion)
    {
        if (!c.existe_tabla(tabla))
            return;
        grupo(c, [&] {
            db::Database& base = c.base();
            const auto actual = campo_exacto(base, tabla, columna);
            if (actual && actual->type == FieldType::Text && actual->size >= tam)
                return;
            FieldDef nuevo = texto(columna, tam);
            if (!actual) {
                nuevo.ordinal = posicion;
                base.addField(tabla, nuevo);
                return;
            }
            if (actual->type != FieldType::Text)
                return; // not a Text column: nothing to widen
            base.alterField(tabla, columna, nuevo);
        });
    }

    // Adds a column when the table has none of that exact name, then fills
    // the rows present. Returns whether it was added.
    bool anade_campo(ContextoPaso& c, const QString& tabla, const FieldDef& f, const QVariant& relleno = {})
    {
        if (!c.existe_tabla(tabla))
            return false;
        bool anadido = false;
        grupo(c, [&] {
            if (campo_exacto(c.base(), tabla, f.name))
                return;
            c.base().addField(tabla, f);
            if (relleno.isValid())
                rellena(c.base(), tabla, f.name, relleno);
            else if (f.type == FieldType::Boolean)
                rellena(c.base(), tabla, f.name, false); // a Yes/No value is never Null: rows read False
            anadido = true;
        });
        return anadido;
    }

    // Adds an index when the table has none of that exact name. An index that
    // the rows do not allow (repeated values) is made without its key flags.
    void anade_indice(ContextoPaso& c, const QString& tabla, const IndexDef& ix)
    {
        if (!c.existe_tabla(tabla) || c.existe_indice(tabla, ix.name))
            return;
        grupo(c, [&] {
            try {
                db::Transaction t(c.base());
                c.base().createIndex(tabla, ix);
                t.commit();
            } catch (const VqError&) {
                IndexDef simple = ix;
                simple.primary = false;
                simple.unique = false;
                c.base().createIndex(tabla, simple);
            }
        });
    }

    // ---------------------------------------------------------------------
    // "comprueba_campos2"

    // The seven look columns of a touch button, in the order they are added.
    void columnas_aspecto(ContextoPaso& c, const QString& tabla, bool rehace_color_texto)
    {
        if (!c.existe_tabla(tabla))
            return;
        anade_campo(c, tabla, con_defecto(FieldDef(QStringLiteral("Subrayado"), FieldType::Boolean), false));
        anade_campo(c, tabla, con_defecto(FieldDef(QStringLiteral("Cursiva"), FieldType::Boolean), false));
        anade_campo(c, tabla, con_defecto(FieldDef(QStringLiteral("Negrita"), FieldType::Boolean), false));
        anade_campo(c, tabla, con_defecto(FieldDef(QStringLiteral("Tamaño"), FieldType::Integer), 0), 9);
        anade_campo(c, tabla, texto(QStringLiteral("Fuente"), 30), QStringLiteral("Arial"));
        anade_campo(c, tabla, con_defecto(FieldDef(QStringLiteral("Color Texto"), FieldType::Long), 0), 0);
        const FieldDef fondo = con_defecto(FieldDef(QStringLiteral("Color Fondo"), FieldType::Long), 0);
        if (rehace_color_texto) {
            // A background colour kept as text becomes a Long colour; texts
            // that hold a number keep it, the others take the button face.
            grupo(c, [&] {
                const auto actual = campo_exacto(c.base(), tabla, fondo.name);
                if (!actual || actual->type != FieldType::Text)
                    return;
                reconstruye_campo(c.base(), tabla, fondo.name, fondo, [](const QVariant& v) {
                    const QVariant n = a_entero(v);
                    return db::isNull(n) ? QVariant(kColorBoton) : n;
                });
            });
        }
        anade_campo(c, tabla, fondo, kColorBoton);
    }

    void comandos_tpv(ContextoPaso& c)
    {
        const QString tabla = QStringLiteral("Comandos TPV");
        if (!c.existe_tabla(tabla)) {
            grupo(c, [&] {
                TableDef t;
                t.name = tabla;
                t.fields = {
                    con_defecto(FieldDef(QStringLiteral("Fila"), FieldType::Integer), 0),
                    con_defecto(FieldDef(QStringLiteral("Columna"), FieldType::Integer), 0),
                    texto(QStringLiteral("Comando"), 30),
                    texto(QStringLiteral("Texto"), 30),
                    texto(QStringLiteral("Imagen"), 30),
                    texto(QStringLiteral("Fichero"), 100),
                    texto(QStringLiteral("Fuente"), 30),
                    con_defecto(FieldDef(QStringLiteral("Tamaño"), FieldType::Integer), 0),
                    con_defecto(FieldDef(QStringLiteral("Negrita"), FieldType::Boolean), false),
                    con_defecto(FieldDef(QStringLiteral("Cursiva"), FieldType::Boolean), false),
                    con_defecto(FieldDef(QStringLiteral("Subrayado"), FieldType::Boolean), false),
                    texto(QStringLiteral("Color"), 30),
                };
                t.indexes = { indice_primario(
                    QStringLiteral("COM_TPV"), { QStringLiteral("Fila"), QStringLiteral("Columna") }) };
                c.base().createTable(t);
                auto rs = c.base().openRecordset(QStringLiteral("SELECT * FROM [Comandos TPV]"));
                if (rs->recordCount() == 0) {
                    rs->close();
                    for (const ComandoTpv& k : comandos_tpv_estandar())
                        c.base().execute(QStringLiteral("INSERT INTO [Comandos TPV] ([Fila], [Columna], [Comando], "
                                                        "[Texto], [Imagen]) VALUES (?, ?, ?, ?, ?)"),
                            { k.fila, k.columna, k.comando, k.texto, k.imagen });
                }
            });
        }
        if (!c.existe_tabla(tabla))
            return;
        anade_campo(c, tabla, con_defecto(FieldDef(QStringLiteral("Color Fondo"), FieldType::Long), 0), kColorBoton);
        // Buttons without a font take the default one.
        grupo(c, [&] {
            c.base().execute(QStringLiteral("UPDATE [Comandos TPV] SET [Fuente] = ?, [Tamaño] = ? "
                                            "WHERE [Fuente] IS NULL OR [Fuente] = ''"),
                { QStringLiteral("Tahoma"), 8 });
        });
        anade_campo(c, tabla, con_defecto(FieldDef(QStringLiteral("Color Texto"), FieldType::Long), 0), 0);
    }

    void actualiza_comandos_tpv(ContextoPaso& c)
    {
        columnas_aspecto(c, QStringLiteral("Familias"), true);
        columnas_aspecto(c, QStringLiteral("Articulos"), false);
        comandos_tpv(c);
    }

    // ---------------------------------------------------------------------
    // "comprueba_campos4"

    void contra_camareros(ContextoPaso& c)
    {
        const QString tabla = QStringLiteral("Camareros");
        if (!c.existe_tabla(tabla))
            return;
        grupo(c, [&] {
            db::Database& base = c.base();
            if (campo_exacto(base, tabla, QStringLiteral("Contra")))
                return;
            const QString pin
                = settings().get(kSeccionContraInicial, kClaveContraInicial, kContraInicialPorDefecto).trimmed();
            FieldDef f = campo(QStringLiteral("Contra"), FieldType::Text, kAnchoContraCamarero);
            // Empty setting: waiters start without a PIN.
            if (!pin.isEmpty())
                f.defaultValue = QLatin1Char('"') + hashPassword(pin, kPinHashIterations) + QLatin1Char('"');
            base.addField(tabla, f);
            if (pin.isEmpty())
                return;
            // Each waiter gets the PIN under a salt of his own.
            auto rs = base.openRecordset(QStringLiteral("SELECT [Contra] FROM [Camareros]"));
            while (!rs->eof()) {
                rs->edit();
                rs->setValue(QStringLiteral("Contra"), hashPassword(pin, kPinHashIterations));
                rs->update();
                rs->moveNext();
            }
        });
    }

    void tabla_sms(ContextoPaso& c)
    {
        if (c.existe_tabla(QStringLiteral("SMS")))
            return;
        grupo(c, [&] {
            TableDef t;
            t.name = QStringLiteral("SMS");
            t.fields = { autonumerico(QStringLiteral("Id")), campo(QStringLiteral("Texto"), FieldType::Memo) };
            t.indexes = { indice_primario(QStringLiteral("Id"), { QStringLiteral("Id") }) };
            c.base().createTable(t);
        });
    }

    void tabla_turnos(ContextoPaso& c)
    {
        if (c.existe_tabla(QStringLiteral("Turnos")))
            return;
        grupo(c, [&] {
            TableDef t;
            t.name = QStringLiteral("Turnos");
            t.fields = {
                autonumerico(QStringLiteral("Codigo")),
                campo(QStringLiteral("Nombre"), FieldType::Text, 50),
                campo(QStringLiteral("Estado"), FieldType::Text, 50),
                campo(QStringLiteral("Hora"), FieldType::Date),
                campo(QStringLiteral("Camarero"), FieldType::Text, 50),
                campo(QStringLiteral("Saldo inicial"), FieldType::Single),
                campo(QStringLiteral("Caja"), FieldType::Text, 50),
            };
            t.indexes = { indice_primario(QStringLiteral("Codigo"), { QStringLiteral("Codigo") }) };
            c.base().createTable(t);
            // The first shift, open, at midnight (a time alone is a date of day 0).
            const QDateTime medianoche(QDate(1899, 12, 30), QTime(0, 0));
            c.base().execute(QStringLiteral("INSERT INTO [Turnos] ([Nombre], [Hora], [Estado], [Camarero], "
                                            "[Saldo inicial], [Caja]) VALUES (?, ?, ?, ?, ?, ?)"),
                { QStringLiteral("Turno 1"), medianoche, QStringLiteral("Abierto"), QStringLiteral("0 - [Ninguno]"), 0,
                    QStringLiteral("1 - Caja Principal") });
        });
    }

    void tabla_camareros_turnos(ContextoPaso& c)
    {
        const QString tabla = QStringLiteral("Camareros a Turnos");
        const IndexDef ix
            = indice_primario(QStringLiteral("PrimaryKey"), { QStringLiteral("Camarero"), QStringLiteral("Turno") });
        if (!c.existe_tabla(tabla)) {
            grupo(c, [&] {
                TableDef t;
                t.name = tabla;
                t.fields = { campo(QStringLiteral("Camarero"), FieldType::Long),
                    campo(QStringLiteral("Turno"), FieldType::Long) };
                t.indexes = { ix };
                c.base().createTable(t);
            });
            return;
        }
        // A table from before has its key added when its rows allow it.
        if (campo_exacto(c.base(), tabla, QStringLiteral("Camarero"))
            && campo_exacto(c.base(), tabla, QStringLiteral("Turno")))
            anade_indice(c, tabla, ix);
    }

    void importes_minimos(ContextoPaso& c)
    {
        const QString tabla = QStringLiteral("Datos Empresa");
        if (!c.existe_tabla(tabla))
            return;
        grupo(c, [&] {
            db::Database& base = c.base();
            if (campo_exacto(base, tabla, QStringLiteral("Importe minimo Fac Simpl")))
                return;
            base.addField(tabla, campo(QStringLiteral("Importe minimo Fac Simpl"), FieldType::Long));
            rellena(base, tabla, QStringLiteral("Importe minimo Fac Simpl"), 400);
            // A table that somehow has the second column keeps it as it is.
            if (!campo_exacto(base, tabla, QStringLiteral("Importe minimo Fac"))) {
                base.addField(tabla, campo(QStringLiteral("Importe minimo Fac"), FieldType::Long));
                rellena(base, tabla, QStringLiteral("Importe minimo Fac"), 3000);
            }
        });
    }

    void historico_cierres(ContextoPaso& c)
    {
        const QString tabla = QStringLiteral("Histórico Cierres Caja");
        const IndexDef ix = indice_primario(QStringLiteral("Numero"), { QStringLiteral("Numero") });
        if (c.existe_tabla(tabla)) {
            if (campo_exacto(c.base(), tabla, QStringLiteral("Numero")))
                anade_indice(c, tabla, ix);
            return;
        }
        grupo(c, [&] {
            TableDef t;
            t.name = tabla;
            t.fields = { autonumerico(QStringLiteral("Numero")), campo(QStringLiteral("Caja"), FieldType::Long),
                campo(QStringLiteral("Fecha"), FieldType::Date) };
            for (const char* n : { "Suma Tickets Efectivo", "Suma Tickets Tarjeta", "Suma Recibos Clientes",
                     "Suma Ingresos", "Suma Pagos Proveed", "Suma Pagos Repre", "Suma Pagos Camareros", "Suma Gastos",
                     "Cobros N Venta", "Pagos N Compra", "Saldo Inicial Caja" })
                t.fields << con_defecto(campo(QString::fromUtf8(n), FieldType::Single), 0);
            t.fields << campo(QStringLiteral("Total"), FieldType::Single);
            t.fields << con_defecto(campo(QStringLiteral("Importe caja"), FieldType::Single), 0);
            for (const char* n :
                { "Camarero", "Ticket Inicial Efectivo", "Ticket Final Efectivo", "Ticket Inicial Tarjeta",
                    "Ticket Final Tarjeta", "N Tickets Incluidos Efectivo", "N Tickets Incluidos Tarjeta" })
                t.fields << texto(QString::fromUtf8(n), 50);
            t.indexes = { ix };
            c.base().createTable(t);
        });
    }

    void fecha_turnos(ContextoPaso& c)
    {
        FieldDef f = campo(QStringLiteral("Fecha"), FieldType::Date);
        f.ordinal = 3;
        anade_campo(c, QStringLiteral("Turnos"), f);
    }

    void tabla_invitaciones(ContextoPaso& c)
    {
        const QString tabla = QStringLiteral("invitaciones");
        if (!c.existe_tabla(tabla)) {
            grupo(c, [&] {
                TableDef t;
                t.name = tabla;
                t.fields
                    = { autonumerico(QStringLiteral("id")), campo(QStringLiteral("descripcion"), FieldType::Text, 250),
                          campo(QStringLiteral("tipo"), FieldType::Text, 50),
                          campo(QStringLiteral("cantidad"), FieldType::Double),
                          campo(QStringLiteral("visible"), FieldType::Text, 2) };
                t.indexes = { indice_primario(QStringLiteral("id"), { QStringLiteral("id") }) };
                c.base().createTable(t);
            });
        }
        if (!c.existe_tabla(tabla))
            return;
        // The quantity is a Double: an older column of another type is rebuilt
        // keeping every value that is a number; a missing one is added empty.
        grupo(c, [&] {
            const FieldDef cantidad = campo(QStringLiteral("cantidad"), FieldType::Double);
            const auto actual = campo_exacto(c.base(), tabla, cantidad.name);
            if (actual && actual->type == FieldType::Double)
                return;
            if (!actual) {
                FieldDef f = cantidad;
                f.ordinal = 5;
                c.base().addField(tabla, f);
                return;
            }
            reconstruye_campo(c.base(), tabla, cantidad.name, cantidad, a_doble);
        });
        FieldDef visible = campo(QStringLiteral("visible"), FieldType::Text, 2);
        visible.ordinal = 5;
        anade_campo(c, tabla, visible);
    }

    const char* const kTablasTesoreria[] = { "Recibos de Clientes", "Ingresos", "Cobros de Notas de Venta",
        "Pagos a Proveedores", "Pagos a Representantes", "Pagos a Camareros", "Gastos", "Pagos de Notas de Compra" };

    void actualiza_turnos_cierres(ContextoPaso& c)
    {
        amplia_campo_texto(c, QStringLiteral("Campos Impresion Documentos"), QStringLiteral("Texto"), 255, 4);
        amplia_campo_texto(c, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Notas"), 250, 4);
        anade_campo(c, QStringLiteral("Cabecera Notas de Venta"),
            con_defecto(campo(QStringLiteral("Cierre Caja"), FieldType::Boolean), false));
        amplia_campo_texto(c, QStringLiteral("Cabecera Notas de Venta"), QStringLiteral("Notas"), 250, 4);
        contra_camareros(c);
        anade_campo(
            c, QStringLiteral("Clientes"), con_defecto(campo(QStringLiteral("Publicidad"), FieldType::Boolean), false));
        anade_campo(c, QStringLiteral("Cobros de Notas de Venta"),
            con_defecto(campo(QStringLiteral("Facturado"), FieldType::Boolean), false));
        if (c.existe_tabla(QStringLiteral("Familias")))
            grupo(c, [&] {
                if (campo_exacto(c.base(), QStringLiteral("Familias"), QStringLiteral("Orden")))
                    return;
                c.base().addField(QStringLiteral("Familias"), campo(QStringLiteral("Orden"), FieldType::Long));
                c.base().execute(QStringLiteral("UPDATE [Familias] SET [Orden] = [Codigo]"));
            });
        tabla_sms(c);
        tabla_turnos(c);
        tabla_camareros_turnos(c);
        importes_minimos(c);
        historico_cierres(c);
        fecha_turnos(c);
        tabla_invitaciones(c);
        anade_campo(
            c, QStringLiteral("Lineas Tickets de Venta"), campo(QStringLiteral("id_invitacion"), FieldType::Text, 50));
        for (const char* t : kTablasTesoreria)
            anade_campo(
                c, QString::fromUtf8(t), con_defecto(campo(QStringLiteral("Historico"), FieldType::Long), -1), -1);
        amplia_campo_texto(c, QStringLiteral("Formatos Impresion Documentos"), QStringLiteral("Fichero"), 250, 2);
        if (c.existe_tabla(QStringLiteral("Comandos TPV")))
            grupo(c, [&] {
                c.base().execute(QStringLiteral("UPDATE [Comandos TPV] SET [Texto] = ? WHERE [Comando] = ?"),
                    { QStringLiteral("Calculadora"), QStringLiteral("Calculadora") });
                c.base().execute(QStringLiteral("UPDATE [Comandos TPV] SET [Texto] = ? WHERE [Comando] = ?"),
                    { QStringLiteral("Cobrar"), QStringLiteral("Terminar") });
            });
    }

} // namespace

const QList<ComandoTpv>& comandos_tpv_estandar()
{
    static const QList<ComandoTpv> comandos {
        { 1, 1, QStringLiteral("Terminar"), QStringLiteral("Terminar"), QStringLiteral("Terminar") },
        { 1, 2, QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir") },
        { 2, 1, QStringLiteral("Mesa"), QStringLiteral("Mesa"), QStringLiteral("Mesa") },
        { 2, 2, QStringLiteral("Personas"), QStringLiteral("Personas"), QStringLiteral("Personas") },
        { 3, 1, QStringLiteral("Camarero"), QStringLiteral(""), QStringLiteral("Camarero") },
        { 3, 2, QStringLiteral("Cajon"), QStringLiteral("Cajón"), QStringLiteral("Cajon") },
        { 4, 1, QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), QStringLiteral("Comprobante") },
        { 4, 2, QStringLiteral("Nuevo Ticket"), QStringLiteral("Nuevo Ticket"), QStringLiteral("Nuevo Ticket") },
        { 5, 1, QStringLiteral("Impresora 2"), QStringLiteral("Impresora 2"), QStringLiteral("Impresora 2") },
        { 5, 2, QStringLiteral("Reservas"), QStringLiteral("Reservas"), QStringLiteral("Reservas") },
        { 6, 1, QStringLiteral("Facturar Ticket"), QStringLiteral("Facturar Ticket"),
            QStringLiteral("Facturar Ticket") },
        { 6, 2, QStringLiteral("Cambiar Cliente"), QStringLiteral("Cambiar Cliente"),
            QStringLiteral("Cambiar Cliente") },
        { 7, 1, QStringLiteral("Calculadora"), QStringLiteral("Calculadora"), QStringLiteral("Calculadora") },
        { 7, 2, QStringLiteral("Aplazar Ticket"), QStringLiteral("F7 Aplazar Ticket"),
            QStringLiteral("Aplazar Ticket") },
        { 8, 1, QStringLiteral("Notas"), QStringLiteral("Notas"), QStringLiteral("Notas") },
        { 8, 2, QStringLiteral("Mesas Ocupadas"), QStringLiteral("Ver Mesas Ocupadas"),
            QStringLiteral("Mesas Ocupadas") },
        { 9, 1, QStringLiteral("Otros Datos"), QStringLiteral("Ver Otros Datos"), QStringLiteral("") },
        { 9, 2, QStringLiteral("Salir"), QStringLiteral("Salir"), QStringLiteral("Salir") },
    };
    return comandos;
}

void registra_pasos_comandos_turnos()
{
    PasoActualizacion comandos;
    comandos.orden = 12;
    comandos.procedimiento = QStringLiteral("actualiza_comandos_tpv");
    comandos.nombre_log = QStringLiteral("comprueba_campos2");
    comandos.marco = Marco::ContinuaError;
    comandos.vuelve_sin_empresa = false;
    comandos.ejecuta = actualiza_comandos_tpv;
    registra_paso(comandos);

    PasoActualizacion turnos;
    turnos.orden = 13;
    turnos.procedimiento = QStringLiteral("actualiza_turnos_cierres");
    turnos.nombre_log = QStringLiteral("comprueba_campos4");
    turnos.marco = Marco::ContinuaError;
    turnos.vuelve_sin_empresa = true;
    turnos.ejecuta = actualiza_turnos_cierres;
    registra_paso(turnos);
}

} // namespace vq::schema
