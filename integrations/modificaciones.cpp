/*
 * Changes one column of a table in bulk, either over the records a selection finds or over a given
 * list of article codes, and can simulate the change without writing it. carga must run first: it
 * reads the table definition, picks the key used for writing and fills the field lists that the
 * later methods rely on. For a selection, paso_tabla builds the SQL, walks the records, passes
 * each one through aplica_reglas and hands the result to EscrituraModificacion; paso_lista does
 * the same for codes found by seek. aplica_reglas does no writing itself: it reads columns through
 * a callback and returns the texts to show and the value to store. A pass reports an engine or
 * standard exception in its ResultadoPaso instead of letting it escape.
 */
#include "integrations/modificaciones.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/cifrarechazada.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/utilidades.h"
#include "forms/formularios.h"
#include "platform/db/recordset.h"
#include "platform/db/cursor.h"
#include "platform/db/jettext.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/passwordhash.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QtGlobal>
#include <cmath>
#include <memory>
#include <optional>

namespace vq::integraciones {

namespace {

    using db::FieldType;

    // Suffix of the virtual tax-included fields. It has seven characters, and the lengths in
    // es_campo_con_iva and quita_sufijo_con_iva depend on that, so the three must change together.
    const QString kConIva = QStringLiteral("con IVA");

    // A figure typed in a box, as the box shows it: an amount of the main
    // currency as that currency writes it ("1.500" pesetas is fifteen
    // hundred, and they hold no fraction), a rate or quantity with its
    // decimal comma. Empty or no figure is an error that says so.
    std::optional<Currency> lee_tecleado(const QString& texto, bool importe)
    {
        return importe ? lee_importe_tecleado(texto, moneda_principal()) : lee_importe(texto);
    }

    // Never returns, which lets callers use the optional value straight after the check. The
    // message differs because an amount is judged by the rules of the main currency and a rate or
    // quantity only as a number.
    [[noreturn]] void rechaza(const QString& texto, bool importe)
    {
        throw VqError(err::TypeMismatch,
            importe ? texto_importe_rechazado(texto, moneda_principal())
                    : texto_cifra_rechazada(texto, CifraRechazada::NoNumerica));
    }

    // The commercial price's step or ending, amounts of the main currency
    // as it writes them; any other text as the number it reads as.
    Currency ajuste_tecleado(const QString& texto)
    {
        // Unlike numero_tecleado, a text that lee_importe cannot read is not rejected here; it
        // falls through to the single-precision reading.
        if (const std::optional<Currency> c = lee_importe(texto))
            return *c;
        return Currency::fromDouble(texto_a_single(texto));
    }

    // Throws at once on an unreadable text, even when a later rule would have replaced the result.
    // The fixed-value choice in aplica_reglas therefore calls lee_tecleado directly and postpones
    // the rejection.
    Currency numero_tecleado(const QString& texto, bool importe)
    {
        const std::optional<Currency> c = lee_tecleado(texto, importe);
        if (!c)
            rechaza(texto, importe);
        return *c;
    }

    // A stored number of the record.
    Currency numero_guardado(const QVariant& v)
    {
        // A null column counts as zero, so a percentage applied to an empty price gives zero, and
        // a fixed increase of 5 gives 5.
        if (!v.isValid() || v.isNull())
            return Currency();
        // Money is taken as it is, before the general conversion below, so that it does not pass
        // through a double.
        if (v.userType() == qMetaTypeId<Currency>())
            return v.value<Currency>();
        // True is -1, the numeric value the Jet engine gives to a yes/no column, not 1.
        if (v.typeId() == QMetaType::Bool)
            return Currency::fromInt(v.toBool() ? -1 : 0);
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return Currency::fromDouble(texto_a_single(v.toString()));
        return Currency::fromDouble(d);
    }

    Currency de_doble(double d) { return Currency::fromDouble(d); }

    // Takes p as a percentage, not a fraction: a base of 200 with p = 15 gives 200 * 15 / 100 =
    // 30.
    Currency porcentaje_de(Currency base, Currency p) { return base * p / Currency::fromInt(100); }

    // Turns a column missing from the record into an error. In paso_tabla with a keyed table, the
    // record holds just the columns that columnas_leidas chose, so a rule that starts reading
    // another column must also add it there.
    QVariant lee(const LeeCampo& campo, const QString& nombre)
    {
        auto v = campo(nombre);
        if (!v)
            throw VqError(err::ItemNotFound,
                QStringLiteral(
                    "Elemento no encontrado en esta colección: el campo «%1» no es una columna del registro.")
                    .arg(nombre));
        return *v;
    }

    bool es_si_no(const QString& campo) { return campos_si_no_modificables().contains(campo); }

    QString corchetes(const QString& nombre) { return u'[' + nombre + u']'; }

    bool es_texto(FieldType t) { return t == FieldType::Text || t == FieldType::Memo; }

} // namespace

// The yes/no columns that may be changed in bulk. carga filters the Boolean columns with this list
// and counts their states from it; a new entry also needs its caption in dime_texto_campo_si_no,
// which otherwise returns an empty text.
const QStringList& campos_si_no_modificables()
{
    static const QStringList campos { QStringLiteral("No Segunda Impresora"), QStringLiteral("Descripcion Centrada"),
        QStringLiteral("No Avisar Stock") };
    return campos;
}

QString dime_texto_campo_si_no(const QString& campo)
{
    if (campo == QStringLiteral("No Segunda Impresora"))
        return QStringLiteral("No imprimir en segunda impresora");
    if (campo == QStringLiteral("Descripcion Centrada"))
        return QStringLiteral("Descripcion TPV centrada");
    if (campo == QStringLiteral("No Avisar Stock"))
        return QStringLiteral("No avisar stock bajo mínimo");
    return {};
}

// Tells whether the figure in box caja, the index into e.valores, is read as an amount of money.
// Boxes 0 and 2 hold percentages, so they never are. Box 5 is the second operand of a function: it
// is money when added or subtracted, but a plain factor when multiplying or dividing, since a
// price times 1.5 needs a 1.5 that is not read by the currency's own notation.
bool valor_es_importe(const EleccionModificacion& e, int caja)
{
    if (!e.destino_importe)
        return false;
    if (caja == 5)
        return e.operador == QStringLiteral("+") || e.operador == QStringLiteral("-");
    return caja == 1 || caja == 3 || caja == 4;
}

// The size test demands at least one character before the suffix, so the bare suffix is not taken
// for a field.
bool es_campo_con_iva(const QString& campo) { return campo.size() > 7 && campo.endsWith(kConIva); }

// Removes eight characters, the seven of the suffix and the space before it: "PVP 1 con IVA" has
// 13, and the first 5 give "PVP 1". Call it just for names that es_campo_con_iva accepts, since it
// cuts without looking.
QString quita_sufijo_con_iva(const QString& campo) { return campo.left(campo.size() - 8); }

QString titulo_modo_modificacion(int modelo, const QString& tabla)
{
    switch (modelo) {
    case modo_modificacion::Tarifas:
        return QStringLiteral("Modificar Tarifas de Precios de Artículos");
    case modo_modificacion::Compuestos:
        return QStringLiteral("Ajustar Precios de Artículos Compuestos según componentes");
    case modo_modificacion::Euros:
        return QStringLiteral("Actualizar Precios de Artículos a Euros");
    case modo_modificacion::EurosComponentes:
        return QStringLiteral("Actualizar Precios componentes de de Artículos a Euros");
    case modo_modificacion::Beneficio:
        return QStringLiteral("Ajustar Precios de Artículos según Beneficio");
    case modo_modificacion::Comerciales:
        return QStringLiteral("Ajustar Precios Comerciales de Artículos");
    // A modelo without a title of its own is named after the table being changed.
    default:
        return QStringLiteral("Modificación de ") + tabla;
    }
}

// True aligns the column to the left. Texts and dates go left by type; the three names are tested
// first because they identify a record even when their column is numeric, and other numbers stay
// on the right.
bool columna_izquierda(const QString& nombre, db::FieldType tipo)
{
    if (nombre == QStringLiteral("Codigo") || nombre == QStringLiteral("Numero")
        || nombre == QStringLiteral("Numero Ingreso"))
        return true;
    return es_texto(tipo) || tipo == FieldType::Date;
}

// ---------------------------------------------------------------------------

ConsultasReglas::ConsultasReglas(db::Database& base)
    : m_base(base)
{
}

// Returns the tax rate as a percentage. The whole table is read on the first call and kept for the
// life of the object, so a pass over many records queries it once and uses the same rates
// throughout.
double ConsultasReglas::tipo_iva(const QVariant& tipo_impuesto)
{
    if (m_tipos.isEmpty()) {
        auto c = m_base.openCursor(QStringLiteral("SELECT [Codigo], [IVA] FROM [Tipos de Impuestos]"));
        for (; !c->eof(); c->moveNext())
            m_tipos.insert(c->value(0).toInt(), c->value(1).toDouble());
        // The extra entry keeps the map from being empty, which is the test for "not loaded yet".
        // Without it, an empty tax table would be queried again for each record.
        m_tipos.insert(INT_MIN, 0); // loaded, even when empty
    }
    // A null tax type is looked up as code 0, and a code that is not in the table yields a rate of
    // 0, so the price with tax then equals the price without it.
    int codigo = 0;
    if (tipo_impuesto.typeId() == QMetaType::Int || tipo_impuesto.typeId() == QMetaType::LongLong)
        codigo = int(tipo_impuesto.toLongLong());
    else if (tipo_impuesto.isValid() && !tipo_impuesto.isNull())
        codigo = texto_a_long(tipo_impuesto.toString());
    return m_tipos.value(codigo, 0.0);
}

Currency ConsultasReglas::suma_componentes(const QString& referencia)
{
    auto c = m_base.openCursor(
        QStringLiteral("SELECT [Cantidad], [Precio] FROM [Articulos Compuestos] WHERE [Articulo] = ?"), { referencia });
    Currency suma;
    for (; !c->eof(); c->moveNext())
        suma += de_doble(c->value(0).toDouble()) * numero_guardado(c->value(1));
    return suma;
}

// Moves a price to a multiple of tramo, upwards when alza is set and downwards otherwise, and then
// gives it the wanted ending. With v = 12.34, tramo = 1 and terminacion = 0.99, going up reaches
// 13 and subtracts 1 - 0.99, giving 12.99; going down reaches 12 and gives 11.99. An ending of 1
// leaves the multiple itself.
Currency precio_comercial(Currency v, Currency tramo, Currency terminacion, bool alza, int decimales)
{
    v = v.roundHalfUp(decimales);
    // A price not above the step is returned merely rounded. This also means that a zero step
    // raises the division error for positive prices alone; zero and negative ones leave here.
    if (!(v > tramo))
        return v;
    if (tramo == Currency())
        throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
    // The division works on the raw integers of both amounts, which share one scale, so the
    // multiple is exact. The absolute value lets a negative step count by its size.
    const int64_t paso = std::llabs(tramo.raw());
    const int64_t bruto = v.raw();
    int64_t veces = bruto / paso; // toward zero
    // Integer division drops the remainder toward zero, which is already "down" for a positive
    // price and "up" for a negative one. Just the two opposite cases need one more step, and an
    // exact multiple needs none.
    if (bruto % paso != 0) {
        if (alza && bruto > 0)
            ++veces;
        else if (!alza && bruto < 0)
            --veces;
    }
    Currency r = Currency::fromRaw(veces * paso);
    r = r - (Currency::fromInt(1) - terminacion);
    return r.roundHalfUp(decimales);
}

// Works out one record's new value in layers, where a later one replaces an earlier one: the
// chosen change, the yes/no state, then the Compuestos or Beneficio adjustment. Rounding and the
// commercial price come last, on whatever number survived. For a tax-included field the number is
// kept with tax until the end, and the tax is taken out just before storing.
ResultadoRegla aplica_reglas(
    const EleccionModificacion& e, const ReglasPaso& paso, const LeeCampo& campo, ConsultasReglas& consultas)
{
    ResultadoRegla r;
    const bool con_iva = es_campo_con_iva(e.campo);
    // The tax-included field is not a column. What is read and written is the column without the
    // suffix, with the tax added or removed on the way.
    const QString base_campo = con_iva ? quita_sufijo_con_iva(e.campo) : e.campo;
    const QVariant guardado = lee(campo, base_campo);
    const double tasa = con_iva ? consultas.tipo_iva(lee(campo, QStringLiteral("Tipo Impuesto"))) : 0.0;
    const Currency rc = de_doble(tasa);
    const Currency b = numero_guardado(guardado);
    const Currency con_tasa = b + porcentaje_de(b, rc);
    // A list pass applies the chosen change in any case; a table pass does so only while the
    // options are visible.
    const bool opcion = paso.lista || e.opciones_visibles;

    NuevoValor& n = r.nuevo;
    // A fixed value is taken as typed; a text that is no number fails only
    // when no later step replaces it (it would be written).
    bool fijo_invalido = false;
    // Every rule that yields a number sets it through this lambda, because it also clears the
    // pending rejection of a fixed value that the rule has replaced.
    auto numero = [&](Currency c) {
        n.tipo = NuevoValor::Tipo::Numero;
        n.numero = c;
        fijo_invalido = false;
    };
    if (opcion) {
        switch (e.cambio) {
        case CambioValor::AumentaPorcentaje: {
            const Currency p = numero_tecleado(e.valores[0], false);
            if (con_iva) {
                // The percentage goes on the price without tax and the tax is added afterwards:
                // 100 raised by 10 at a rate of 21 gives 110 and then 133.10, which is stored as
                // 110 again.
                const Currency nb = b + porcentaje_de(b, p);
                numero(nb + porcentaje_de(nb, rc));
            } else
                numero(b + porcentaje_de(b, p));
            break;
        }
        case CambioValor::AumentaFijo:
            // A fixed sum is added to the price the user sees. For a tax-included field that is
            // 100 + 21 + 5 = 126, so the stored price grows by less than 5.
            numero((con_iva ? con_tasa : b) + numero_tecleado(e.valores[1], valor_es_importe(e, 1)));
            break;
        case CambioValor::DisminuyePorcentaje: {
            const Currency p = numero_tecleado(e.valores[2], false);
            if (con_iva) {
                const Currency nb = b - porcentaje_de(b, p);
                numero(nb + porcentaje_de(nb, rc));
            } else
                numero(b - porcentaje_de(b, p));
            break;
        }
        case CambioValor::DisminuyeFijo:
            numero((con_iva ? con_tasa : b) - numero_tecleado(e.valores[3], valor_es_importe(e, 3)));
            break;
        case CambioValor::EstableceFijo: {
            if (const std::optional<Currency> c = lee_tecleado(e.valores[4], valor_es_importe(e, 4)))
                numero(*c);
            else
                fijo_invalido = true;
            break;
        }
        case CambioValor::Funcion: {
            // The starting point is another column of the record, not the one being changed. For a
            // tax-included field the result is taken as a price with tax, since the tax is divided
            // out below. An operator outside these four sets no number.
            const Currency s = numero_guardado(lee(campo, e.campo_funcion));
            const Currency t = numero_tecleado(e.valores[5], valor_es_importe(e, 5));
            if (e.operador == QStringLiteral("+"))
                numero(s + t);
            else if (e.operador == QStringLiteral("-"))
                numero(s - t);
            else if (e.operador == QStringLiteral("*"))
                numero(s * t);
            else if (e.operador == QStringLiteral("/"))
                numero(s / t); // 0 throws
            break;
        }
        case CambioValor::Ninguno:
            break;
        }
    }
    // Belongs to table passes only, and overrides any number set above.
    if (!paso.lista && e.tres_estados_visible) {
        n.tipo = NuevoValor::Tipo::SiNo;
        n.si_no = e.tres_estados;
        fijo_invalido = false;
    }
    if (e.modelo == modo_modificacion::Compuestos && e.ajustar)
        numero(consultas.suma_componentes(lee(campo, QStringLiteral("Referencia")).toString()));
    if (e.modelo == modo_modificacion::Beneficio && e.ajustar) {
        const Currency c = numero_guardado(lee(campo, QStringLiteral("Ultimo Precio Compra")));
        const Currency m = numero_guardado(lee(campo, QStringLiteral("Beneficio ") + e.campo));
        // Two readings of the same percentage. As a commercial margin it is a share of the selling
        // price: a cost of 80 at 20 gives 80 / 0.8 = 100. Otherwise it is added to the cost: 80 +
        // 16 = 96. A margin of 100 would make the divisor zero. A list pass uses the second form
        // whatever margen_comercial says.
        if (!paso.lista && paso.margen_comercial)
            numero(c / (Currency::fromInt(1) - m / Currency::fromInt(100)));
        else
            numero(c + porcentaje_de(c, m));
    }

    // Checked after all the rules that could replace the value and before anything is returned for
    // writing, so an unreadable fixed value stops the pass at this record.
    if (fijo_invalido)
        rechaza(e.valores[4], valor_es_importe(e, 4));

    // The before value.
    r.antes = formatea_valor(con_iva ? QVariant::fromValue(con_tasa) : guardado);

    if (n.tipo == NuevoValor::Tipo::Numero) {
        // Requested rounding uses the decimals of the currency and takes precedence; the two euro
        // modes round to the euro decimals even when it was not requested.
        if (e.redondear)
            n.numero = n.numero.roundHalfUp(paso.decimales_moneda);
        else if (e.modelo == modo_modificacion::Euros || e.modelo == modo_modificacion::EurosComponentes)
            n.numero = n.numero.roundHalfUp(paso.decimales_euros);
        // Runs on the rounded number, so the comparison with the step in precio_comercial sees the
        // price as it would otherwise have been stored.
        if (e.comercial) {
            const Currency tramo = ajuste_tecleado(e.tramo);
            const Currency fin = ajuste_tecleado(e.terminacion);
            n.numero = precio_comercial(n.numero, tramo, fin, e.alza, paso.decimales_moneda);
        }
    }

    // What is written and shown.
    r.campo_escrito = base_campo;
    switch (n.tipo) {
    // With no new value, valor_escrito stays invalid; escribe recognises that and leaves the
    // record alone, while the row is still listed.
    case NuevoValor::Tipo::Ninguno:
        r.texto_nuevo.clear();
        break;
    case NuevoValor::Tipo::SiNo: {
        // The grey state writes True. A simulation shows the state chosen; a
        // real pass shows what was written, as "No"/"Sí" (the one-column
        // list as "False"/"True").
        static const QStringList textos { QStringLiteral("No"), QStringLiteral("Sí"), QStringLiteral("N/A") };
        // si_no is 0 for no, 1 for yes and 2 for the grey state, which is also the order of the
        // texts above.
        r.valor_escrito = n.si_no != 0;
        if (paso.simular)
            r.texto_nuevo = textos.value(n.si_no);
        else if (e.modelo == modo_modificacion::UnaColumna)
            r.texto_nuevo = n.si_no != 0 ? QStringLiteral("True") : QStringLiteral("False");
        else
            r.texto_nuevo = n.si_no != 0 ? QStringLiteral("Sí") : QStringLiteral("No");
        break;
    }
    case NuevoValor::Tipo::Numero:
        if (con_iva) {
            // Takes the tax out before storing: 133.10 at a rate of 21 becomes 133.10 / 1.21 =
            // 110. The text of a real pass is computed back from that stored figure, while a
            // simulation shows the number before the division.
            const double w = n.numero.toDouble() / (tasa / 100.0 + 1.0);
            r.valor_escrito = w;
            r.texto_nuevo = paso.simular ? formatea_valor(QVariant::fromValue(n.numero))
                                         : formatea_valor(w + tasa * w / 100.0, estado().MonedaPrincipal);
        } else {
            r.valor_escrito = n.numero.toDouble();
            r.texto_nuevo = formatea_valor(QVariant::fromValue(n.numero));
        }
        break;
    }
    return r;
}

// ---------------------------------------------------------------------------

bool comprueba_contraseña_opcion(const QString& titulo)
{
    SettingsStore& ajustes = settings();
    const QString clave = ajustes.get(QStringLiteral("Opciones"), QStringLiteral("Contraseña2"));
    if (clave.isEmpty())
        return true;
    const QString recordada = ajustes.get(QStringLiteral("Opciones"), QStringLiteral("UltimaPwd2"));
    if (!recordada.isEmpty() && verifyPassword(recordada, clave)) {
        // An answer remembered in plain form is replaced by its hash the first time it matches, so
        // nobody has to type it again.
        if (!isHashed(recordada))
            ajustes.save(QStringLiteral("Opciones"), QStringLiteral("UltimaPwd2"), hashPassword(clave));
        return true;
    }
    const QString respuesta
        = pide_respuesta(QStringLiteral("Introduzca la contraseña para esta opción."), titulo, QString());
    if (respuesta != clave) {
        msgBox(QStringLiteral("Contraseña incorrecta. Acceso denegado."), MsgIcon::Information, MsgButtons::Ok, titulo);
        return false;
    }
    ajustes.save(QStringLiteral("Opciones"), QStringLiteral("UltimaPwd2"), hashPassword(respuesta));
    return true;
}

// ---------------------------------------------------------------------------

Modificacion::Modificacion(db::Database& base, QString tabla, int modelo)
    : m_base(base)
    , m_tabla(std::move(tabla))
    , m_modelo(modelo)
{
}

// Prepares the object for a table, or for one document when a name and number are given. The lists
// and states it fills are cleared first, so it can be called again. It throws when the table, or
// the line table of the document, does not exist.
void Modificacion::carga(const QString& nombre_documento, const QString& numero_documento)
{
    m_documento = nombre_documento;
    m_numero = numero_documento;
    // The prices of the components are those of the compound articles'
    // table, whatever table the opener named.
    const bool componentes = m_modelo == modo_modificacion::EurosComponentes && !modo_documento();
    if (componentes)
        m_tabla = tabla_componentes();
    if (!m_base.tableExists(m_tabla))
        throw VqError(err::TableNotFound, QStringLiteral("No se encuentra la tabla '") + m_tabla + u'\'');
    if (modo_documento()) {
        const QString lineas = QStringLiteral("Lineas ") + m_documento;
        if (!m_base.tableExists(lineas))
            throw VqError(err::TableNotFound, QStringLiteral("No se encuentra la tabla '") + lineas + u'\'');
    }
    m_def = m_base.tableDef(m_tabla);
    // The key a pass writes each record by: the primary index, else the
    // first unique one; none leaves the writes to the record set.
    m_clave.clear();
    for (const db::IndexDef& i : m_def.indexes)
        if (i.primary) {
            m_clave = i.fields;
            break;
        }
    if (m_clave.isEmpty())
        for (const db::IndexDef& i : m_def.indexes)
            if (i.unique && !i.ignoreNulls) {
                m_clave = i.fields;
                break;
            }
    m_modificables.clear();
    m_funcion.clear();
    m_todos.clear();
    // Numeric columns can be both changed and used as the source of a function. Yes/no columns can
    // just be changed, and only the listed ones. Every column, whatever its type, goes into
    // m_todos.
    for (const db::FieldDef& f : m_def.fields) {
        switch (f.type) {
        case FieldType::Single:
        case FieldType::Double:
        case FieldType::Integer:
        case FieldType::Long:
            m_modificables << f.name;
            m_funcion << f.name;
            break;
        case FieldType::Boolean:
            if (es_si_no(f.name))
                m_modificables << f.name;
            break;
        case FieldType::Currency:
            // The component price, a money column, is this mode's field.
            if (componentes && f.name.compare(QStringLiteral("Precio"), Qt::CaseInsensitive) == 0) {
                m_modificables << f.name;
                m_funcion << f.name;
            }
            break;
        default:
            break;
        }
        m_todos << f.name;
    }
    // Adds the nine tax-included prices, "PVP 1 con IVA" to "PVP 9 con IVA". They are not columns,
    // so they go neither into m_funcion nor into m_todos.
    if (m_tabla.compare(QStringLiteral("Articulos"), Qt::CaseInsensitive) == 0)
        for (int i = 1; i <= 9; ++i)
            m_modificables << QStringLiteral("PVP ") + formatea_valor(i) + u' ' + kConIva;

    // The yes/no states over every article, whatever the table.
    m_estados.clear();
    if (m_base.tableExists(QStringLiteral("Articulos"))) {
        const db::TableDef art = m_base.tableDef(QStringLiteral("Articulos"));
        QStringList partes { QStringLiteral("COUNT(*)") };
        QStringList presentes;
        for (const QString& c : campos_si_no_modificables())
            if (art.field(c)) {
                // Counts the records where the column is true. Its position in the query is one
                // more than in presentes, because COUNT(*) comes first; that is why the value is
                // read at i + 1 below.
                partes << QStringLiteral("SUM(IIf(") + corchetes(c) + QStringLiteral(", 1, 0))");
                presentes << c;
            }
        auto cur = m_base.openCursor(QStringLiteral("SELECT ") + partes.join(u',') + QStringLiteral(" FROM [Articulos]"));
        if (!cur->eof()) {
            const int64_t total = cur->value(0).toLongLong();
            for (int i = 0; i < presentes.size(); ++i) {
                const int64_t n = cur->value(i + 1).toLongLong();
                // 0 means set in no article, 1 set in all of them and 2 mixed: with 50 articles, a
                // count of 50 gives 1 and a count of 20 gives 2. Testing zero first makes an empty
                // table read as 0 rather than as "all".
                m_estados.insert(presentes[i], n == 0 ? 0 : (n == total ? 1 : 2));
            }
        }
    }
}

// A name that is not a column, such as a tax-included price, is reported as text.
db::FieldType Modificacion::tipo_campo(const QString& campo) const
{
    const db::FieldDef* f = m_def.field(campo);
    return f ? f->type : FieldType::Text;
}

// The document name with its preposition and article, to be placed inside a title. It matches the
// exact plural names, as tipo_documento does, and both return an empty text for other names, so a
// new document type has to be added to the two.
QString Modificacion::tipo_con_articulo(const QString& nombre_documento)
{
    if (nombre_documento == QStringLiteral("Pedidos a Proveedores"))
        return QStringLiteral("del Pedido a Proveedor");
    if (nombre_documento == QStringLiteral("Albaranes de Compra"))
        return QStringLiteral("del Albarán de Compra");
    if (nombre_documento == QStringLiteral("Facturas de Compra"))
        return QStringLiteral("de la Factura de Compra");
    if (nombre_documento == QStringLiteral("Notas de Compra"))
        return QStringLiteral("de la Nota de Compra");
    return {};
}

QString Modificacion::tipo_documento(const QString& nombre_documento)
{
    if (nombre_documento == QStringLiteral("Pedidos a Proveedores"))
        return QStringLiteral("Pedido a Proveedor");
    if (nombre_documento == QStringLiteral("Albaranes de Compra"))
        return QStringLiteral("Albarán de Compra");
    if (nombre_documento == QStringLiteral("Facturas de Compra"))
        return QStringLiteral("Factura de Compra");
    if (nombre_documento == QStringLiteral("Notas de Compra"))
        return QStringLiteral("Nota de Compra");
    return {};
}

QString Modificacion::titulo_documento() const
{
    return QStringLiteral("Ajustar Precios ") + tipo_con_articulo(m_documento) + QStringLiteral(" número ") + m_numero;
}

QString Modificacion::cabecera_documento() const
{
    return tipo_documento(m_documento) + QStringLiteral(" número ") + m_numero;
}

QList<ColumnaResultado> Modificacion::columnas_documento()
{
    return { { QStringLiteral("Referencia"), true }, { QStringLiteral("Descripcion"), true } };
}

// Lists the articles on the document's lines, one entry per code: the number is fixed by the
// WHERE, so DISTINCT merges repeated lines of an article. The left join keeps codes that have no
// record in the table.
QList<Modificacion::ArticuloDocumento> Modificacion::articulos_documento() const
{
    QList<ArticuloDocumento> r;
    const QString lineas = corchetes(QStringLiteral("Lineas ") + m_documento);
    auto c = m_base.openCursor(QStringLiteral("SELECT DISTINCT L.[Articulo], L.[Numero] FROM ") + lineas
            + QStringLiteral(" AS L LEFT JOIN ") + corchetes(m_tabla)
            + QStringLiteral(" AS A ON L.[Articulo] = A.[Referencia] WHERE L.[Numero] = ? ORDER BY L.[Articulo]"),
        { QVariant(texto_a_long(m_numero)) });
    for (; !c->eof(); c->moveNext()) {
        const QString codigo = formatea_valor(c->value(0));
        // Lines without an article code, such as free text, have nothing to adjust.
        if (codigo.isEmpty())
            continue;
        r.append({ codigo, dime_campo_tabla(m_tabla, codigo, QStringLiteral("Descripcion"), false, false) });
    }
    return r;
}

// Converts a typed range bound to the type of its column, so that the query compares dates with
// dates and numbers with numbers. An unreadable amount is rejected with an error here.
QVariant Modificacion::limite(const QString& campo, const QString& texto) const
{
    const FieldType t = tipo_campo(campo);
    if (es_texto(t))
        return texto;
    if (t == FieldType::Date)
        return texto_a_fecha(texto);
    // A bound of an amount is read as the main currency writes it.
    if (campo_importe(campo))
        return QVariant::fromValue(numero_tecleado(texto, true));
    return texto_a_double(texto);
}

// The suffix is removed first because tipo_campo knows only real columns and would report the
// tax-included name as text.
bool Modificacion::campo_importe(const QString& campo) const
{
    const QString base = es_campo_con_iva(campo) ? quita_sufijo_con_iva(campo) : campo;
    return es_columna_importe(base, tipo_campo(base));
}

// The columns a pass reads: the first two (the list shows them), the key,
// and those the rules read for the choice; every column when the records
// are written through the record set.
QString Modificacion::columnas_leidas(const EleccionModificacion& e) const
{
    if (m_clave.isEmpty())
        return QStringLiteral("*");
    const bool con_iva = es_campo_con_iva(e.campo);
    // This list must cover every column that aplica_reglas reads for the same choice, and the key
    // that escribe reads from the record. The comparison below ignores case.
    QStringList leidas = m_clave;
    leidas << (con_iva ? quita_sufijo_con_iva(e.campo) : e.campo);
    if (con_iva)
        leidas << QStringLiteral("Tipo Impuesto");
    if (e.cambio == CambioValor::Funcion)
        leidas << e.campo_funcion;
    if (e.modelo == modo_modificacion::Compuestos)
        leidas << QStringLiteral("Referencia");
    if (e.modelo == modo_modificacion::Beneficio)
        leidas << QStringLiteral("Ultimo Precio Compra") << QStringLiteral("Beneficio ") + e.campo;
    QStringList columnas;
    // Follows the order of the table definition, not that of leidas, so the first two columns of
    // the table stay at positions 0 and 1, where paso_tabla reads the texts of each row.
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const QString& nombre = m_def.fields[i].name;
        if (i < 2 || leidas.contains(nombre, Qt::CaseInsensitive))
            columnas << corchetes(nombre);
    }
    return columnas.join(QStringLiteral(", "));
}

namespace {
    // The search text as the engine's LIKE pattern: "*", "?", "#" and the
    // sets in brackets keep their meaning, "%" and "_" outside a set are
    // plain characters (inside one they already are).
    QString patron_busqueda(const QString& texto)
    {
        QString r;
        r.reserve(texto.size() + 8);
        bool en_conjunto = false;
        for (const QChar c : texto) {
            if (en_conjunto) {
                en_conjunto = c != u']';
                r += c;
            } else if (c == u'[') {
                en_conjunto = true;
                r += c;
            } else if (c == u'%' || c == u'_') {
                r += u'[';
                r += c;
                r += u']';
            } else {
                r += c;
            }
        }
        if (en_conjunto)
            throw VqError(err::SqlSyntax,
                QStringLiteral("El texto de búsqueda «%1» está incompleto: falta el corchete de cierre «]».").arg(texto));
        try {
            // Built only to have the pattern checked; its error is replaced by one that quotes the
            // text as the user typed it.
            db::jet::LikePattern comprobado(r);
        } catch (const VqError&) {
            throw VqError(err::SqlSyntax,
                QStringLiteral("El texto de búsqueda «%1» no es válido: revise los intervalos entre corchetes.")
                    .arg(texto));
        }
        return r;
    }
} // namespace

// Builds the SELECT of a pass and fills parametros with its values. Column names cannot be
// parameters, so campo_valido looks them up in the table definition and uses the spelling found
// there; typed texts go in as values. With no active range and no other condition there is no
// WHERE, and the whole table is selected.
QString Modificacion::consulta_seleccion(
    const SeleccionRegistros& s, const EleccionModificacion& e, db::Params& parametros) const
{
    auto campo_valido = [&](const QString& nombre) {
        const db::FieldDef* f = m_def.field(nombre);
        if (!f)
            throw VqError(err::ItemNotFound,
                QStringLiteral("El campo «%1» no es una columna de la tabla %2.").arg(nombre, m_def.name));
        return corchetes(f->name);
    };
    QStringList condiciones;
    QVariantList valores;
    if (s.modo == ModoSeleccion::Rangos) {
        for (const RangoSeleccion& r : s.rangos) {
            if (!r.activo)
                continue;
            condiciones << campo_valido(r.campo) + QStringLiteral(" BETWEEN ? AND ?");
            // The two bounds must be appended in the order of their question marks, since
            // parameters are matched by position.
            valores << limite(r.campo, r.desde) << limite(r.campo, r.hasta);
        }
    } else if (s.modo == ModoSeleccion::Busqueda) {
        condiciones << campo_valido(s.campo_busqueda) + QStringLiteral(" LIKE ?");
        const QString comodin = QStringLiteral("*");
        const QString patron = patron_busqueda(s.texto_busqueda);
        switch (s.coincidencia) {
        case Coincidencia::Empieza:
            valores << patron + comodin;
            break;
        case Coincidencia::Contiene:
            valores << comodin + patron + comodin;
            break;
        case Coincidencia::Termina:
            valores << comodin + patron;
            break;
        }
    }
    if (m_modelo == modo_modificacion::Compuestos)
        condiciones << QStringLiteral("[Compuesto] = True");
    QString sql = QStringLiteral("SELECT ") + columnas_leidas(e) + QStringLiteral(" FROM ") + corchetes(m_def.name);
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + corchetes(m_def.fields.first().name);
    parametros = db::Params(valores);
    return sql;
}

namespace {
    // The record's values by column name; each name is looked up once.
    LeeCampo lector(const db::Recordset& rs)
    {
        auto posiciones = std::make_shared<QHash<QString, int>>();
        return [&rs, posiciones](const QString& nombre) -> std::optional<QVariant> {
            auto it = posiciones->constFind(nombre);
            if (it == posiciones->constEnd())
                it = posiciones->insert(nombre, rs.fieldIndex(nombre));
            if (*it < 0)
                return std::nullopt;
            return rs.value(*it);
        };
    }

    // A new value as its column keeps it: whole numbers rounded as the
    // engine rounds them (halves to even) and checked against their range.
    QVariant valor_de_columna(const db::FieldDef& f, const QVariant& v)
    {
        if (db::isNull(v))
            return v;
        switch (f.type) {
        case FieldType::Boolean:
            return db::toBool(v);
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long: {
            const qint64 n = db::toLong(v);
            const qint64 lo = f.type == FieldType::Byte ? 0 : (f.type == FieldType::Integer ? -32768 : INT32_MIN);
            const qint64 hi = f.type == FieldType::Byte ? 255 : (f.type == FieldType::Integer ? 32767 : INT32_MAX);
            if (n < lo || n > hi)
                throw VqError(err::Overflow, QStringLiteral("Desbordamiento"));
            return QVariant(n);
        }
        case FieldType::Currency:
            return QVariant::fromValue(db::toCurrency(v));
        case FieldType::Single:
        case FieldType::Double:
            return db::toDouble(v);
        default:
            return v;
        }
    }

    // The write of one pass: one UPDATE of the changed column by the
    // record's key, the same statement for every record. A table without a
    // key is written through its updatable record set.
    class EscrituraModificacion {
    public:
        EscrituraModificacion(db::Database& base, const db::TableDef& def, const QStringList& clave)
            : m_base(base)
            , m_def(def)
            , m_clave(clave)
        {
        }

        void escribe(db::Recordset& rs, const ResultadoRegla& r)
        {
            // An invalid value means that the rules produced nothing to store.
            if (!r.valor_escrito.isValid())
                return;
            const db::FieldDef* f = m_def.field(r.campo_escrito);
            if (!f)
                throw VqError(err::ItemNotFound,
                    QStringLiteral("Elemento no encontrado en esta colección: el campo «%1» no es una columna de la "
                                   "tabla %2.")
                        .arg(r.campo_escrito, m_def.name));
            const QVariant valor = valor_de_columna(*f, r.valor_escrito);
            if (m_clave.isEmpty()) {
                rs.edit();
                rs.setValue(f->name, valor);
                rs.update();
                return;
            }
            // The statement is built on the first record and again only if the column changes. For
            // a two-column key it reads UPDATE [t] SET [c] = ? WHERE [k1] = ? AND [k2] = ?.
            if (m_campo != f->name) {
                m_campo = f->name;
                QStringList donde;
                for (const QString& k : m_clave)
                    donde << corchetes(k) + QStringLiteral(" = ?");
                m_sql = QStringLiteral("UPDATE ") + corchetes(m_def.name) + QStringLiteral(" SET ") + corchetes(f->name)
                    + QStringLiteral(" = ? WHERE ") + donde.join(QStringLiteral(" AND "));
            }
            if (m_posiciones.isEmpty())
                for (const QString& k : m_clave)
                    m_posiciones << rs.fieldIndex(k);
            // The new value goes first and the key values follow in the order of m_clave, matching
            // the question marks of the statement.
            m_valores.resize(m_clave.size() + 1);
            m_valores[0] = valor;
            for (int i = 0; i < m_posiciones.size(); ++i)
                m_valores[i + 1] = rs.value(m_posiciones[i]);
            // The record another terminal deleted meanwhile stops the pass.
            if (m_base.execute(m_sql, db::Params(m_valores)) != 1)
                throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
        }

    private:
        db::Database& m_base;
        const db::TableDef& m_def;
        const QStringList& m_clave;
        QString m_campo;
        QString m_sql;
        QList<int> m_posiciones; // of the key's columns in the record set
        QVariantList m_valores;
    };

    QList<ColumnaResultado> columnas_resultado(const QString& campo, bool simular)
    {
        return { { campo + QStringLiteral(" (Antes)"), true },
            { simular ? QStringLiteral("(Simulacion)") : QStringLiteral("(Despues)"), true } };
    }
} // namespace

// Runs the change over the selected records and returns one row of texts for each. A simulation
// takes the same path but opens no transaction and skips the write. On failure the rows gathered
// so far remain in the result, with fallo set and without completo being set to true.
ResultadoPaso Modificacion::paso_tabla(
    const EleccionModificacion& e, const SeleccionRegistros& s, const ReglasPaso& paso, const ProgresoPaso& progreso)
{
    ResultadoPaso res;
    const bool una_columna = m_modelo == modo_modificacion::UnaColumna;
    try {
        db::Params parametros;
        const QString sql = consulta_seleccion(s, e, parametros);
        // A real pass selects and writes under one transaction: every new
        // value comes from what is stored at that moment, and a failure
        // leaves the table as it was.
        std::optional<db::Transaction> t;
        if (!paso.simular)
            t.emplace(m_base);
        auto rs = m_base.openRecordset(sql,
            m_clave.isEmpty() && !paso.simular ? db::RecordsetType::Dynaset : db::RecordsetType::Snapshot, parametros);
        if (una_columna)
            res.columnas << ColumnaResultado { QStringLiteral("Titulo"), true };
        else
            for (int i = 0; i < 2 && i < rs->fieldCount(); ++i)
                res.columnas << ColumnaResultado { rs->fieldName(i), columna_izquierda(rs->fieldName(i), rs->fieldType(i)) };
        res.columnas << columnas_resultado(e.campo, paso.simular);
        if (!(rs->bof() && rs->eof())) {
            ConsultasReglas consultas(m_base);
            EscrituraModificacion escritura(m_base, m_def, m_clave);
            // The record set is run to its end first because recordCount is reliable only after
            // that; n then sizes the list and is the base of the percentage.
            rs->moveLast();
            const int64_t n = rs->recordCount();
            rs->moveFirst();
            const LeeCampo campo = lector(*rs);
            res.filas.reserve(n);
            for (int64_t i = 0; i < n && !rs->eof(); ++i) {
                // Must come before the write, since it reads the stored value that the write
                // replaces.
                const ResultadoRegla r = aplica_reglas(e, paso, campo, consultas);
                QStringList fila;
                const QString uno = formatea_valor(rs->value(0));
                const QString dos = rs->fieldCount() > 1 ? formatea_valor(rs->value(1)) : QString();
                if (una_columna)
                    fila << uno + QStringLiteral(" - ") + dos;
                else
                    fila << uno << dos;
                fila << r.antes << r.texto_nuevo;
                if (!paso.simular) {
                    escritura.escribe(*rs, r);
                    if (tras_escribir_registro)
                        tras_escribir_registro(i);
                }
                res.filas << fila;
                // Reported after the record is done: the third of 12 gives 3 * 100 / 12 = 25, and
                // the last gives 100.
                if (progreso)
                    progreso(int((i + 1) * 100 / n));
                rs->moveNext();
            }
        }
        // The record set is closed before the commit, so that it is no longer open when the
        // transaction ends.
        rs.reset();
        if (t)
            t->commit();
        res.seleccionados = res.filas.size();
        res.completo = true;
    } catch (const VqError& ex) {
        res.fallo = ex;
        res.commit_incierto = db::unknownCommitOf(ex);
    } catch (const std::exception& ex) {
        res.fallo = VqError(err::Generic, QString::fromStdString(ex.what()));
    }
    return res;
}

// Applies the change to the listed codes, in their order, and returns one row per code so that the
// caller can match rows to codes by position. Here the transaction is opened for a simulation as
// well.
ResultadoPaso Modificacion::paso_lista(
    const EleccionModificacion& e, const QStringList& codigos, const ReglasPaso& paso, const ProgresoPaso& progreso)
{
    ResultadoPaso res;
    res.columnas = columnas_resultado(e.campo, paso.simular);
    if (codigos.isEmpty()) {
        res.completo = true;
        return res;
    }
    // A copy is marked as a list pass, because aplica_reglas then applies the change whatever the
    // visible options and skips the yes/no state.
    ReglasPaso reglas = paso;
    reglas.lista = true;
    try {
    ConsultasReglas consultas(m_base);
    db::Transaction t(m_base);
    // One seek per listed code on the table's first index.
    auto rs = m_base.openRecordset(m_def.name, db::RecordsetType::Table);
    EscrituraModificacion escritura(m_base, m_def, m_clave);
    const LeeCampo campo = lector(*rs);
    const int n = int(codigos.size());
    for (int i = 0; i < n; ++i) {
        rs->seek(QStringLiteral("="), QVariantList { codigos[i] });
        if (rs->noMatch()) {
            // A code that is not found still adds an empty row and a false mark. Without them, the
            // later rows would shift against the list of codes.
            res.filas << QStringList();
            res.filas_tratadas << false;
            continue;
        }
        const ResultadoRegla r = aplica_reglas(e, reglas, campo, consultas);
        if (!paso.simular) {
            escritura.escribe(*rs, r);
            if (tras_escribir_registro)
                tras_escribir_registro(i);
        }
        // In this mode the first cell shows the new value and the second is left empty; the others
        // show before and after.
        if (m_modelo == modo_modificacion::UnaColumna)
            res.filas << QStringList { r.texto_nuevo, QString() };
        else
            res.filas << QStringList { r.antes, r.texto_nuevo };
        res.filas_tratadas << true;
        if (progreso)
            progreso(int((i + 1) * 100 / n));
    }
    rs->close();
    t.commit();
    // Counts one row per code, including those not found; filas_tratadas tells them apart.
    res.seleccionados = res.filas.size();
    res.completo = true;
    } catch (const VqError& ex) {
        res.fallo = ex;
        res.commit_incierto = db::unknownCommitOf(ex);
    } catch (const std::exception& ex) {
        res.fallo = VqError(err::Generic, QString::fromStdString(ex.what()));
    }
    return res;
}

} // namespace vq::integraciones
