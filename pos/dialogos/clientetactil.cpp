/*
 * Backs two ways of choosing a customer from the Clientes table: a flat "code - name" list, and a
 * touch search that can also create and edit customers. The list functions turn rows into items,
 * and codigo_item turns an item back into its code. In the touch search, carga_opciones should run
 * before the searching and creating methods, because fidelizacion decides whether a typed number
 * is treated as a customer code. The 12 values that carga reads are in the order in which acepta
 * takes them back, the order of kCamposCliente. Typed values pass through valor_campo before they
 * are written, and it tells the user why one is refused.
 */
#include "pos/dialogos/clientetactil.h"

#include "core/codigos.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "pos/dialogos/buscador.h"
#include "pos/dialogos/listasselector.h"

namespace vq::pos {

namespace {
    const QString kClientes = QStringLiteral("Clientes");

    QString opcion_tpv(const char* clave)
    {
        return settings().get(QStringLiteral("OpcionesTPV"), QString::fromLatin1(clave));
    }

    QString texto_valor(const QVariant& v) { return v.isNull() || !v.isValid() ? QString() : formatea_valor(v); }

    // The comparison is exact, capitals included: "fax" is found and "Fax" is not. An unknown name
    // gives nullptr, which the caller must test.
    const CampoCliente* campo_cliente(const char* campo)
    {
        for (const CampoCliente& c : kCamposCliente) {
            if (qstrcmp(c.campo, campo) == 0)
                return &c;
        }
        return nullptr;
    }
} // namespace

// The position in this table is a contract: carga selects its columns in this order and acepta
// reads its values by the same index. "Razon Social" must stay first, since acepta tests value 0
// for an empty name. Both loops count to 12, so a new row means changing them too. Each label must
// end in a colon, because valor_campo cuts its last character for messages.
const CampoCliente kCamposCliente[12] = {
    { 1, "Razon Social", "Razón Social:", 60 },
    { 2, "Titular", "Titular:", 60 },
    { 3, "Domicilio", "Domicilio:", 250 },
    { 4, "Codigo Postal", "Cod. Postal:", 5 },
    { 5, "Poblacion", "Población:", 40 },
    { 6, "Provincia", "Provincia:", 25 },
    { 7, "Pais", "País:", 25 },
    { 8, "Telefono 1", "Telefono 1:", 17 },
    { 9, "Telefono 2", "Telefono 2:", 17 },
    { 10, "fax", "Fax:", 17 },
    { 11, "NIF", "NIF/CIF:", 12 },
    { 12, "E-Mail", "E-Mail:", 50 },
};

// ---- The picker of the payment window --------------------------------------

ListaClientes lista_clientes(int32_t codigo)
{
    ListaClientes l;
    auto c = base_datos_empresa().openCursor(
        QStringLiteral("SELECT [Codigo], [Razon Social] FROM [Clientes] ORDER BY [Codigo]"));
    for (; !c->eof(); c->moveNext()) {
        // The size before the append is the index this row will get: with codes 1, 5 and 9 and
        // codigo 5, one item is already there, so seleccion becomes 1. A code not in the table
        // leaves seleccion as it started.
        if (int32_t(c->number(0)) == codigo && l.seleccion < 0)
            l.seleccion = int(l.items.size());
        l.items << texto_valor(c->value(0)) + QStringLiteral(" - ") + texto_valor(c->value(1));
    }
    return l;
}

// An unknown code still gives an item with an empty name, such as "5 - ".
QString item_cliente(int32_t codigo)
{
    auto c = base_datos_empresa().openCursor(
        QStringLiteral("SELECT [Razon Social] FROM [Clientes] WHERE [Codigo] = ?"), { codigo });
    return QString::number(codigo) + QStringLiteral(" - ") + (c->eof() ? QString() : texto_valor(c->value(0)));
}

// An unknown customer and a customer with no notice both give an empty text.
QString aviso_cliente(int32_t codigo)
{
    auto c = base_datos_empresa().openCursor(
        QStringLiteral("SELECT [Aviso] FROM [Clientes] WHERE [Codigo] = ?"), { codigo });
    return c->eof() ? QString() : texto_valor(c->value(0));
}

int32_t codigo_item(const QString& item)
{
    const int guion = int(item.indexOf(QLatin1Char('-')));
    // Only the first hyphen counts, so "12 - Gil-Mar" gives 12 whatever the name holds. No hyphen
    // (-1) or a leading one (0) leaves no digits to read and gives 0, the same answer as for a
    // text that is no number.
    if (guion <= 0)
        return 0;
    bool ok = false;
    const int32_t n = item.left(guion).trimmed().toInt(&ok);
    return ok ? n : 0;
}

void guarda_ultimo_cliente(const QString& codigo)
{
    settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoCliente"), codigo);
}

// ---- The touch customer search ---------------------------------------------

void ClienteTactil::carga_opciones()
{
    // An empty setting counts as on; any other value than "1" turns the automatic search off.
    const QString a = opcion_tpv("ChkAutoBusqueda");
    auto_busqueda = a.isEmpty() || a == QLatin1String("1");
    caracteres = opcion_tpv("txtCaracteres");
    if (!es_numero(caracteres))
        caracteres = QStringLiteral("9");
    bool ok = false;
    const int f = opcion_tpv("fidelizacion").trimmed().toInt(&ok);
    fidelizacion = ok && f != 0;
    todos_los_campos = opcion_tpv("chkTodosClientes") == QLatin1String("Si");
}

// Only the stored settings change; the members keep their values until carga_opciones runs again.
// The minimum is stored as typed, and carga_opciones puts "9" in place of one that is no number.
void ClienteTactil::guarda_opciones(bool marcada, const QString& minimo) const
{
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ChkAutoBusqueda"),
        marcada ? QStringLiteral("1") : QStringLiteral("0"));
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("txtCaracteres"), minimo);
}

// Whole numbers only, with a sign and outer spaces allowed: " 15 " passes, "12,5" and an empty
// text do not.
bool ClienteTactil::es_numero(const QString& texto)
{
    bool ok = false;
    texto.trimmed().toLongLong(&ok);
    return ok;
}

bool ClienteTactil::busca_al_teclear(bool marcada, const QString& minimo, const QString& texto) const
{
    bool ok = false;
    // The text is counted untrimmed, so spaces count: with a minimum of "3", "ab" waits and "ab "
    // searches.
    const int n = minimo.trimmed().toInt(&ok);
    // A minimum that is no number searches nothing.
    return marcada && ok && texto.size() >= n;
}

// busca does not apply this figure; it returns all the rows it finds.
int ClienteTactil::limite_busqueda(const QString& texto) const { return fidelizacion && es_numero(texto) ? 6 : 0; }

QList<QStringList> ClienteTactil::busca(const QString& texto) const
{
    db::Database& base = base_datos_empresa();
    // Wildcards the user types are matched literally, so "50%" searches for *50[%]*.
    const QString patron = QLatin1Char('*') + patron_literal(texto) + QLatin1Char('*');
    QString condicion;
    db::Params p;
    if (opcion_tpv("chkTodosClientes") == QLatin1String("Si")) {
        QStringList partes;
        // Each field adds one marker and one parameter in the same pass, which keeps their numbers
        // equal.
        for (const db::FieldDef& f : base.tableDef(kClientes).fields) {
            partes << QLatin1Char('[') + f.name + QStringLiteral("] LIKE ?");
            p.positional << patron;
        }
        condicion = partes.join(QStringLiteral(" OR "));
    } else if (fidelizacion && es_numero(texto)) {
        // Typing 15 finds names containing "15" and also the customer whose code is exactly 15.
        condicion = QStringLiteral("[Razon Social] LIKE ? OR [Codigo] = ?");
        p.positional << patron << texto_a_long(texto);
    } else {
        condicion = QStringLiteral("[Razon Social] LIKE ?");
        p.positional << patron;
    }
    QList<QStringList> filas;
    auto c = base.openCursor(QStringLiteral("SELECT [Codigo], [Razon Social], [Domicilio], [Telefono 1], [Telefono 2] "
                                            "FROM [Clientes] WHERE ")
            + condicion,
        p);
    for (; !c->eof(); c->moveNext())
        filas << QStringList { c->text(0), c->text(1), c->text(2), c->text(3), c->text(4) };
    return filas;
}

std::optional<QStringList> ClienteTactil::carga(int32_t codigo) const
{
    QStringList campos;
    for (const CampoCliente& c : kCamposCliente)
        campos << QLatin1Char('[') + QString::fromLatin1(c.campo) + QLatin1Char(']');
    auto cur = base_datos_empresa().openCursor(QStringLiteral("SELECT ") + campos.join(QStringLiteral(", "))
            + QStringLiteral(" FROM [Clientes] WHERE [Codigo] = ?"),
        { codigo });
    if (cur->eof())
        return std::nullopt;
    QStringList valores;
    for (int i = 0; i < 12; ++i) {
        const QVariant v = cur->value(i);
        // Numbers as plain digits (a postal code has no thousands mark).
        valores << (v.isNull() || !v.isValid()     ? QString()
                : v.typeId() == QMetaType::QString ? v.toString()
                                                   : cur->text(i));
    }
    return valores;
}

int ClienteTactil::tamano_campo(const char* campo) const
{
    const db::TableDef def = base_datos_empresa().tableDef(kClientes);
    const db::FieldDef* f = def.field(QString::fromLatin1(campo));
    // Zero means no length to apply: the field is unknown or is not of type Text, Memo included. A
    // Text field with no declared size counts as 255, as in valor_campo.
    if (!f || (f->type != db::FieldType::Text))
        return 0;
    return f->size > 0 ? f->size : 255;
}

// On false the user has already been told and valor is untouched, so callers just stop.
bool ClienteTactil::valor_campo(const char* campo, const QString& texto, QVariant& valor) const
{
    const db::TableDef def = base_datos_empresa().tableDef(kClientes);
    const db::FieldDef* f = def.field(QString::fromLatin1(campo));
    const CampoCliente* cc = campo_cliente(campo);
    QString etiqueta = cc ? QString::fromUtf8(cc->etiqueta) : QString::fromLatin1(campo);
    etiqueta.chop(1); // the colon
    if (!f) {
        valor = texto;
        return true;
    }
    if (f->type == db::FieldType::Text || f->type == db::FieldType::Memo) {
        // Zero here means unlimited, which is the case of a Memo.
        const int tam = f->type == db::FieldType::Text ? (f->size > 0 ? f->size : 255) : 0;
        if (tam > 0 && texto.size() > tam) {
            msgBox(QStringLiteral("El campo %1 admite como máximo %2 caracteres y tiene %3.")
                       .arg(etiqueta)
                       .arg(tam)
                       .arg(texto.size()),
                MsgIcon::Exclamation);
            return false;
        }
        valor = texto;
        return true;
    }
    // A number: an empty box stores no value.
    if (texto.trimmed().isEmpty()) {
        valor = QVariant();
        return true;
    }
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok) {
        msgBox(QStringLiteral("El campo %1 debe ser numérico.").arg(etiqueta), MsgIcon::Exclamation);
        return false;
    }
    valor = n;
    return true;
}

// There are three outcomes: nullopt when the customer was refused and the user told, an empty
// Nuevo when the text is blank and nothing was created, and otherwise the new code and name.
std::optional<ClienteTactil::Nuevo> ClienteTactil::nuevo(const QString& texto) const
{
    if (fidelizacion && es_numero(texto)) {
        const int32_t codigo = texto_a_long(texto);
        db::Database& base = base_datos_empresa();
        auto c = base.openCursor(QStringLiteral("SELECT [Codigo] FROM [Clientes] WHERE [Codigo] = ?"), { codigo });
        const bool existe = !c->eof();
        // The cursor is released before the insert into the same table, so its answer is kept in
        // existe first.
        c.reset();
        if (!existe) {
            try {
                // The name is one space rather than empty, so acepta, which tests for an empty
                // name, does not take this customer for a nameless one.
                base.execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (?, ?)"),
                    { codigo, QStringLiteral(" ") });
            } catch (const std::exception&) {
                // Taken meanwhile by another terminal: told below.
                return nuevo_repetido(codigo);
            }
            return Nuevo { QString::number(codigo), QStringLiteral(" ") };
        }
        return nuevo_repetido(codigo);
    }
    if (texto.trimmed().isEmpty())
        return Nuevo {};
    QVariant nombre;
    // The name is checked before the record is added, so one that is too long creates nothing.
    if (!valor_campo("Razon Social", texto, nombre))
        return std::nullopt;
    const QVariant codigo = alta_con_siguiente_codigo(
        kClientes, [&](db::Recordset& rs) { rs.setValue(QStringLiteral("Razon Social"), nombre); });
    return Nuevo { formatea_valor(codigo), texto };
}

std::optional<ClienteTactil::Nuevo> ClienteTactil::nuevo_repetido(int32_t codigo) const
{
    msgBox(QStringLiteral("Ya existe un cliente con el código %1.").arg(codigo), MsgIcon::Exclamation);
    return std::nullopt;
}

std::optional<QString> ClienteTactil::acepta(const QString& codigo, const QStringList& valores) const
{
    // With an empty name nothing is saved and the answer is code "1", whatever codigo holds.
    if (valores.value(0).isEmpty())
        return QStringLiteral("1");
    // All 12 values are converted before anything is written, so one refused value leaves the
    // table as it was. A list that is too short reads as empty texts.
    QList<QPair<QString, QVariant>> campos;
    for (int i = 0; i < 12; ++i) {
        QVariant v;
        if (!valor_campo(kCamposCliente[i].campo, valores.value(i), v))
            return std::nullopt;
        campos.append({ QString::fromLatin1(kCamposCliente[i].campo), v });
    }
    // A blank code means a new customer, whose code is assigned on adding; otherwise the existing
    // record is updated.
    if (codigo.trimmed().isEmpty()) {
        const QVariant nuevo = alta_con_siguiente_codigo(kClientes, [&](db::Recordset& rs) {
            for (const auto& [campo, valor] : campos)
                rs.setValue(campo, valor);
        });
        return formatea_valor(nuevo);
    }
    QStringList asignaciones;
    db::Params p;
    for (const auto& [campo, valor] : campos) {
        asignaciones << QLatin1Char('[') + campo + QStringLiteral("] = ?");
        p.positional << valor;
    }
    // The code goes last because its marker, in the WHERE, follows those of the 12 assignments.
    p.positional << texto_a_long(codigo);
    base_datos_empresa().execute(QStringLiteral("UPDATE [Clientes] SET ") + asignaciones.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE [Codigo] = ?"),
        p);
    return QString::number(texto_a_long(codigo));
}

} // namespace vq::pos
