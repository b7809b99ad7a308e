/*
 * Turns a print request into record numbers and sends each record through a print format, or
 * writes the record on show as a PDF. imprime gets its numbers from documentos, which builds a
 * query from the ticked criteria or filters the rows by the searched text. tabla, CodigoFormato
 * and CodigoRegistro have to be set beforehand; the methods only read them. The tables are read
 * from the company database held in estado(), which must be open by then. The cause of a failed
 * print passes through a shared last-failure text that imprime clears before each copy.
 */
#include "printing/imprimirdocumentos.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/utilidades.h"
#include "devices/destino.h"
#include "devices/impresoras.h"
#include "devices/salidatickets.h"
#include "platform/currency.h"
#include "platform/db/values.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "printing/documentospapel.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace vq::impresion {

namespace {
    db::Database& bd_documentos() { return *estado().BaseDatosEmpresa; }

    // The typed value of a criterion; nullopt when the text is no value of
    // the field's type.
    std::optional<QVariant> valor_criterio(db::FieldType tipo, const QString& texto)
    {
        // A conversion that throws VqError ends as nullopt, so a mistyped date selects nothing
        // instead of stopping the dialog. Types not listed here are compared as plain text.
        try {
            switch (tipo) {
            case db::FieldType::Date:
                return QVariant(vb::cdate(texto));
            case db::FieldType::Byte:
            case db::FieldType::Integer:
            case db::FieldType::Long:
            case db::FieldType::Currency:
            case db::FieldType::Single:
            case db::FieldType::Double: {
                // An amount as the program writes it: "2.412" pesetas are
                // two thousand four hundred and twelve.
                if (tipo == db::FieldType::Currency) {
                    // Amounts leave before the general numeric test below, because lee_importe
                    // decides how the point in "2.412" is read.
                    const std::optional<Currency> c = lee_importe(texto);
                    if (!c)
                        return std::nullopt;
                    return QVariant::fromValue(*c);
                }
                if (!vb::isNumeric(texto))
                    return std::nullopt;
                return QVariant(vb::cdbl(texto));
            }
            default:
                return QVariant(texto);
            }
        } catch (const VqError&) {
            return std::nullopt;
        }
    }

    // The first field of the table's first index: the records' number and
    // their order.
    QString campo_clave(const db::TableDef& def)
    {
        // A table without an index falls back on its first field. The result is "" only for a
        // table with no fields (or an unnamed first one), and documentos then returns no records.
        if (!def.indexes.isEmpty() && !def.indexes.first().fields.isEmpty())
            return def.indexes.first().fields.first();
        return def.fields.isEmpty() ? QString() : def.fields.first().name;
    }

    // An empty search text matches every value, as every text begins with, contains and ends with
    // "". exacto makes capitals count.
    bool coincide(const QString& v, const QString& s, ImprimirDocumentos::Coincidencia c, bool exacto)
    {
        if (v.size() < s.size())
            return false;
        const Qt::CaseSensitivity cs = exacto ? Qt::CaseSensitive : Qt::CaseInsensitive;
        switch (c) {
        case ImprimirDocumentos::Coincidencia::Empieza:
            return v.startsWith(s, cs);
        case ImprimirDocumentos::Coincidencia::Contiene:
            return v.contains(s, cs);
        case ImprimirDocumentos::Coincidencia::Termina:
            return v.endsWith(s, cs);
        }
        return false;
    }
} // namespace

QString ImprimirDocumentos::nombre() const
{
    // "Cabecera " takes nine characters, so at least ten are needed for a name to remain:
    // "Cabecera Facturas de Venta" gives "Facturas de Venta". Other tables keep their whole name.
    if (tabla.size() >= 10 && tabla.left(8) == u"Cabecera")
        return tabla.mid(9);
    return tabla;
}

ImprimirDocumentos::Textos ImprimirDocumentos::textos() const
{
    const QString n = nombre();
    const QString minusculas = n.toLower();
    return { QStringLiteral("Imprimir ") + n, n + QStringLiteral(" actual"),
        QStringLiteral("Selección de ") + minusculas, QStringLiteral("Búsqueda de ") + minusculas,
        // The gender of the name's first word: "Facturas de Venta" takes "Todas las".
        (es_nombre_masculino(n.section(u' ', 0, 0)) ? QStringLiteral("Todos los ") : QStringLiteral("Todas las "))
            + minusculas };
}

QStringList ImprimirDocumentos::campos() const
{
    QStringList r;
    if (tabla.isEmpty() || !bd_documentos().tableExists(tabla))
        return r;
    for (const db::FieldDef& f : bd_documentos().tableDef(tabla).fields)
        r << f.name;
    return r;
}

int ImprimirDocumentos::copias_iniciales() const
{
    static const QStringList con_copias { QStringLiteral("Cabecera Presupuestos de Venta"),
        QStringLiteral("Cabecera Facturas ProForma"), QStringLiteral("Cabecera Pedidos de Clientes"),
        QStringLiteral("Cabecera Albaranes de Venta"), QStringLiteral("Cabecera Facturas de Venta"),
        QStringLiteral("Cabecera Notas de Venta") };
    if (!con_copias.contains(tabla))
        return 1;
    // Two lookups: the record on show gives its customer, and the customer gives "Copias". A count
    // below 1 becomes 1, so the dialog never opens with zero copies.
    const QString cliente = dime_campo_tabla(tabla, CodigoRegistro, QStringLiteral("Cliente"), false, false);
    const int n = texto_a_entero(dime_campo_tabla(QStringLiteral("Clientes"), cliente, QStringLiteral("Copias"), false, false));
    return n < 1 ? 1 : n;
}

int ImprimirDocumentos::copias(const QString& texto)
{
    if (texto.isEmpty() || texto == u"0")
        return 1;
    return texto_a_entero(texto);
}

const QStringList& ImprimirDocumentos::operadores()
{
    static const QStringList o { QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral(">"),
        QStringLiteral("<"), QStringLiteral("<>") };
    return o;
}

QList<int32_t> ImprimirDocumentos::documentos(const Peticion& p) const
{
    // The record on show needs no query: its key is returned as it stands, without checking that
    // the record exists.
    if (p.modo == Modo::Actual)
        return { texto_a_long(CodigoRegistro) };
    QList<int32_t> r;
    if (tabla.isEmpty() || !bd_documentos().tableExists(tabla))
        return r;
    const db::TableDef def = bd_documentos().tableDef(tabla);
    const QString clave = campo_clave(def);
    if (clave.isEmpty())
        return r;
    QString donde;
    db::Params params;
    // Each ticked criterion adds one condition and one positional value, in the same order, as the
    // "?" marks are filled by position. Two criteria on Fecha and Cliente with y give "[Fecha] >=
    // ? AND [Cliente] = ?". With none ticked there is no WHERE and every record is selected.
    if (p.modo == Modo::Seleccion) {
        for (const Criterio& c : p.criterios) {
            if (!c.marcado)
                continue;
            const db::FieldDef* f = def.field(c.campo);
            // The operator goes into the SQL as text, so it must be one of operadores(); the field
            // name is taken from the table definition, not from the request. One bad criterion
            // empties the whole selection, even when the two are joined by OR.
            if (!f || !operadores().contains(c.operador))
                return {};
            const std::optional<QVariant> v = valor_criterio(f->type, c.valor);
            if (!v)
                return {};
            if (!donde.isEmpty())
                donde += p.y ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
            donde += QStringLiteral("[") + f->name + QStringLiteral("] ") + c.operador + QStringLiteral(" ?");
            params.positional << *v;
        }
    }
    // Points into def, so def has to live until the cursor loop ends.
    const db::FieldDef* buscado = nullptr;
    if (p.modo == Modo::Busqueda) {
        buscado = def.field(p.campo_busqueda);
        if (!buscado)
            return {};
    }
    const QString sql = QStringLiteral("SELECT * FROM [") + def.name + QStringLiteral("]")
        + (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde) + QStringLiteral(" ORDER BY [") + clave
        + QStringLiteral("]");
    try {
        for (auto c = bd_documentos().openCursor(sql, params); !c->eof(); c->moveNext()) {
            // The search runs here and not in the SQL because it compares the formatted text of
            // the value, which lets dates and amounts be searched as text too.
            if (buscado
                && !coincide(formatea_valor(c->value(buscado->name)), p.texto_busqueda, p.coincidencia, p.mayusculas))
                continue;
            r << texto_a_long(formatea_valor(c->value(0)));
        }
    } catch (const VqError&) {
        // An error halfway drops the numbers already gathered, so a partial selection is never
        // printed.
        return {};
    }
    return r;
}

QString ImprimirDocumentos::impresora_formato() const
{
    auto c = bd_documentos().openCursor(
        QStringLiteral("SELECT [Ticket] FROM [Formatos Impresion Documentos] WHERE [Codigo] = ?"), { CodigoFormato });
    // A format that does not exist is treated like a page format: both give "", which imprime
    // takes as leave to use the printer chosen in the box.
    if (c->eof() || !db::toBool(c->value(0)))
        return {};
    return elige_destino(1).descripcion();
}

// Counts copies, not records: three records with two copies each return 6 when all go out. A
// failed copy does not stop the rest, and fallo keeps only the first cause.
int ImprimirDocumentos::imprime(const Peticion& p, QString* fallo) const
{
    // A receipt format prints on the receipt printer, never on the printer
    // chosen for pages.
    const bool elige_impresora
        = (p.modo == Modo::Actual || p.modo == Modo::Seleccion) && impresora_formato().isEmpty();
    int impresos = 0;
    for (const int32_t numero : documentos(p)) {
        for (int copia = 0; copia < p.copias; ++copia) {
            if (elige_impresora && !p.impresora.isEmpty())
                selecciona_impresora(p.impresora);
            // Cleared before each copy, so that a cause found afterwards belongs to this copy and
            // not to an earlier one.
            olvida_fallo_impresora();
            bool hecho = false;
            try {
                hecho = imprime_documento_formato(CodigoFormato, numero, 0, 0, 0, 0);
            } catch (const VqError& e) {
                // With CapturaErrores off the error leaves imprime at once, and the remaining
                // copies and the count are lost.
                if (!estado().CapturaErrores)
                    throw;
                // A cause already noted during the printing is kept; the exception's text only
                // fills the gap.
                if (ultimo_fallo_impresora().isEmpty())
                    anota_fallo_impresora(e.descripcion());
            }
            if (hecho) {
                ++impresos;
            } else if (fallo && fallo->isEmpty()) {
                *fallo = toma_fallo_impresora();
                // fallo must not stay empty after a failure, since the caller reads "" as all
                // printed and the next failure would take its place.
                if (fallo->isEmpty())
                    *fallo = QStringLiteral("El documento %1 no se ha impreso.").arg(numero);
            }
            if (elige_impresora)
                services().processEvents();
        }
    }
    return impresos;
}

QString ImprimirDocumentos::crea_pdf() const { return crea_pdf({ texto_a_long(CodigoRegistro) }); }

QString ImprimirDocumentos::crea_pdf(const QList<int32_t>& marcados) const
{
    const QString nombre_pdf = dime_fichero_pdf(nombre(), QString::number(texto_a_long(CodigoRegistro)));
    const QString ruta = QDir(estado().CarpetaTrabajo).filePath(nombre_pdf);
    // The test at the end only asks whether the file exists, so an old one that cannot be removed
    // has to end the call here; otherwise it would pass for the new PDF.
    if (QFile::exists(ruta) && !QFile::remove(ruta))
        return {};
    genera_documento_pdf(CodigoFormato, texto_a_long(CodigoRegistro), marcados);
    return QFile::exists(ruta) ? nombre_pdf : QString();
}

QString ImprimirDocumentos::destinatario() const
{
    if (tabla == u"Ingresos" || tabla == u"Gastos" || !bd_documentos().tableExists(tabla))
        return {};
    const db::TableDef def = bd_documentos().tableDef(tabla);
    // Purchase tables carry a supplier, the others a customer.
    const bool proveedor = def.field(QStringLiteral("Proveedor")) && !def.field(QStringLiteral("Cliente"));
    const QString campo = proveedor ? QStringLiteral("Proveedor") : QStringLiteral("Cliente");
    if (!def.field(campo))
        return {};
    const QString codigo = dime_campo_tabla(tabla, CodigoRegistro, campo, false, false);
    if (codigo.isEmpty())
        return {};
    return dime_campo_tabla(proveedor ? QStringLiteral("Proveedores") : QStringLiteral("Clientes"), codigo,
        QStringLiteral("E-mail"), false, false);
}

} // namespace vq::impresion
