#include "documents/documentos.h"

#include "documents/valores.h"

#include "core/empresa.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <limits>

namespace vq::documentos {

namespace {

    const QString kCabecera = QStringLiteral("Cabecera ");
    const QString kLineas = QStringLiteral("Lineas ");

    [[noreturn]] void falta_tabla(const QString& tabla)
    {
        throw VqError(err::TableNotFound,
            QStringLiteral("El motor de base de datos no puede encontrar la tabla de entrada o la consulta '%1'.")
                .arg(tabla));
    }

    // A table of the open company file, by a name that is safe between brackets.
    QString tabla_comprobada(db::Database& base, const QString& tabla)
    {
        if (tabla.contains(u']') || tabla.contains(u'[') || !base.tableExists(tabla))
            falta_tabla(tabla);
        return tabla;
    }

    // The same with the table's definition, read once.
    db::TableDef definicion_comprobada(db::Database& base, const QString& tabla)
    {
        if (tabla.contains(u']') || tabla.contains(u'['))
            falta_tabla(tabla);
        try {
            return base.tableDef(tabla);
        } catch (const VqError& e) {
            if (e.numero() == err::TableNotFound)
                falta_tabla(tabla);
            throw;
        }
    }

    QString campo_comprobado(const QString& campo)
    {
        if (campo.contains(u']') || campo.contains(u'['))
            throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección."));
        return campo;
    }

    // Another company file of the program folder, opened for reading; the
    // open company file when the text is empty.
    std::shared_ptr<db::Database> abre_fichero_lineas(const QString& fichero_mdb)
    {
        QString nombre = fichero_mdb.trimmed();
        if (nombre.isEmpty())
            return {};
        static const QRegularExpression in(QStringLiteral("^IN\\s+"), QRegularExpression::CaseInsensitiveOption);
        nombre.remove(in);
        if (nombre.size() >= 2 && (nombre.front() == u'\'' || nombre.front() == u'"') && nombre.back() == nombre.front())
            nombre = nombre.mid(1, nombre.size() - 2);
        if (nombre.contains(u'/') || nombre.contains(u'\\') || !es_fichero_empresa(nombre))
            throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(fichero_mdb));
        bool exclusivo = false;
        return abrir_base_datos(QDir(ruta_aplicacion()).filePath(nombre), exclusivo, true, QString());
    }

    // Which optional columns a header table has.
    struct FormaCabecera {
        QString clave;
        bool clave_entera = false; // the key is a whole-number field
        bool gastos = false;
        bool portes = false;
        bool comision = false;
        bool regla = false; // the table has "Regla Totales"
        // Gastos and Portes as Currency fields (read exactly) rather than numbers.
        bool gastos_moneda = false;
        bool portes_moneda = false;
    };

    bool es_entero(db::FieldType t)
    {
        return t == db::FieldType::Long || t == db::FieldType::Integer || t == db::FieldType::Byte;
    }

    // Whether that field of a table holds whole numbers.
    bool campo_entero(const db::TableDef& def, const QString& campo)
    {
        for (const db::FieldDef& c : def.fields)
            if (c.name.compare(campo, Qt::CaseInsensitive) == 0)
                return es_entero(c.type);
        return false;
    }

    FormaCabecera forma_cabecera(const db::TableDef& def)
    {
        FormaCabecera f;
        if (def.fields.isEmpty())
            throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección."));
        f.clave = campo_comprobado(def.fields.front().name);
        f.clave_entera = es_entero(def.fields.front().type);
        for (const db::FieldDef& c : def.fields) {
            const bool moneda = c.type == db::FieldType::Currency;
            if (c.name.compare(u"Gastos", Qt::CaseInsensitive) == 0) {
                f.gastos = true;
                f.gastos_moneda = moneda;
            } else if (c.name.compare(u"Portes", Qt::CaseInsensitive) == 0) {
                f.portes = true;
                f.portes_moneda = moneda;
            }
            f.comision = f.comision || c.name.compare(u"Aplicar Comision", Qt::CaseInsensitive) == 0;
            f.regla = f.regla || c.name.compare(kColumnaReglaTotales, Qt::CaseInsensitive) == 0;
        }
        return f;
    }

    // The values of a header column as entero_de and importe_de read them,
    // without a QVariant in between where the stored value allows it; v is
    // the column's value as views() read it.
    int entero_columna(const db::Cursor& rs, int i, const db::CellView& v)
    {
        qint64 n = 0;
        if (rs.wholeNumber(i, v, n) && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
        return entero_de(rs.value(i));
    }

    Currency importe_columna(const db::Cursor& rs, int i, bool campo_moneda)
    {
        return campo_moneda ? importe_de(rs.value(i)) : Currency::fromDouble(rs.number(i));
    }

    // A header read with columnas_cabecera: its columns in that order.
    // entera: the number is stored as a whole number.
    CabeceraDocumento cabecera_de(const db::Cursor& rs, const FormaCabecera& f, bool* entera = nullptr)
    {
        CabeceraDocumento c;
        // The number, the currency, the prompt-payment discount and the
        // charges after it that are plain numbers, read together.
        int juntas = 1;
        if (f.gastos && !f.gastos_moneda)
            juntas += f.portes && !f.portes_moneda ? 2 : 1;
        else if (!f.gastos && f.portes && !f.portes_moneda)
            ++juntas;
        db::CellView leidas[5];
        rs.views(0, 2 + juntas, leidas);
        qint64 n = 0;
        const bool whole = rs.wholeNumber(0, leidas[0], n) && n >= std::numeric_limits<int>::min()
            && n <= std::numeric_limits<int>::max();
        c.numero = whole ? int(n) : entero_de(rs.value(0));
        if (entera)
            *entera = whole;
        c.moneda = entero_columna(rs, 1, leidas[1]);
        double v[3];
        for (int j = 0; j < juntas; ++j)
            v[j] = rs.number(2 + j, leidas[2 + j]);
        c.descuento_pp = v[0];
        int k = 1;
        int i = 3;
        if (f.gastos) {
            c.gastos = k < juntas ? Currency::fromDouble(v[k++]) : importe_columna(rs, i, f.gastos_moneda);
            ++i;
        }
        if (f.portes) {
            c.portes = k < juntas ? Currency::fromDouble(v[k++]) : importe_columna(rs, i, f.portes_moneda);
            ++i;
        }
        if (f.comision) {
            c.tiene_comision = true;
            c.aplicar_comision = rs.text(i++);
            c.comision = rs.number(i++);
        }
        if (f.regla)
            c.regla = regla_totales_de(rs.value(i++));
        return c;
    }

    // A line read with kColumnasLinea from column primera on.
    LineaDocumento linea_de(const db::Cursor& rs, int primera)
    {
        LineaDocumento l;
        l.articulo = rs.text(primera);
        l.cantidad = rs.number(primera + 1);
        l.precio = rs.number(primera + 2);
        l.descuento = rs.number(primera + 3);
        l.iva = rs.number(primera + 4);
        l.re = rs.number(primera + 5);
        return l;
    }

    // The same for the totals alone, into a new line l, from a row of
    // kColumnasTotales (or of kColumnasSinImpuestos): the document's number
    // and the figures in v, codigo the bytes of the code after them. Of the
    // code they only ask whether it names a delivery note, so only a code
    // that may is read. Without its rates the line counts in no slot of the
    // breakdown.
    void linea_para_totales(LineaDocumento& l, const db::Cursor& rs, const double* v, QByteArrayView codigo, bool impuestos)
    {
        l.cantidad = v[1];
        l.precio = v[2];
        l.descuento = v[3];
        l.iva = impuestos ? v[4] : kSlotLibre;
        l.re = impuestos ? v[5] : 0.0;
        if (codigo.size() >= 6
            && (std::memcmp(codigo.data(), "ALBARA", 6) == 0 || std::memcmp(codigo.data(), "Albara", 6) == 0))
            l.articulo = rs.text(impuestos ? 6 : 4);
    }

    QString columnas_cabecera(const FormaCabecera& f)
    {
        QString s = QStringLiteral("M.[%1], M.[Moneda], M.[Descuento PP]").arg(f.clave);
        if (f.gastos)
            s += QStringLiteral(", M.[Gastos]");
        if (f.portes)
            s += QStringLiteral(", M.[Portes]");
        if (f.comision)
            s += QStringLiteral(", M.[Aplicar Comision], M.[Comision]");
        if (f.regla)
            s += QStringLiteral(", M.[") + kColumnaReglaTotales + u']';
        return s + u' ';
    }

    const QString kColumnasLinea
        = QStringLiteral("L.[Articulo], L.[Cantidad], L.[Precio], L.[Descuento], L.[IVA], L.[RE] ");
    // After the document's number: the figures first, read together.
    const QString kColumnasTotales
        = QStringLiteral("L.[Cantidad], L.[Precio], L.[Descuento], L.[IVA], L.[RE], L.[Articulo] ");
    const QString kColumnasSinImpuestos = QStringLiteral("L.[Cantidad], L.[Precio], L.[Descuento], L.[Articulo] ");

    std::optional<DocumentoEntrada> lee_de(db::Database& empresa, db::Database& lineas, int32_t numero, const QString& cadena)
    {
        const QString cabecera = kCabecera + cadena;
        const FormaCabecera f = forma_cabecera(definicion_comprobada(empresa, cabecera));
        auto rs = empresa.openCursor(QStringLiteral("SELECT ") + columnas_cabecera(f) + QStringLiteral("FROM [")
                + cabecera + QStringLiteral("] AS M WHERE M.[") + f.clave + QStringLiteral("]=?"),
            { numero });
        if (rs->eof())
            return std::nullopt;
        DocumentoEntrada doc;
        doc.tipo = cadena;
        doc.cabecera = cabecera_de(*rs, f);
        rs->close();

        const QString tabla_lineas = tabla_comprobada(lineas, kLineas + cadena);
        // A document reckoned as a tax-included sale tells its make-up lines
        // by their description.
        const bool incluidos = doc.cabecera.regla == ReglaTotales::ImpuestosIncluidos;
        auto rl = lineas.openCursor(QStringLiteral("SELECT ") + kColumnasLinea
                + (incluidos ? QStringLiteral(", L.[Linea], L.[Descripcion] ") : QString()) + QStringLiteral("FROM [")
                + tabla_lineas + QStringLiteral("] AS L WHERE L.[") + f.clave + QStringLiteral("]=? ORDER BY L.[Linea]"),
            { numero });
        for (; !rl->eof(); rl->moveNext()) {
            LineaDocumento& l = doc.lineas.emplace_back(linea_de(*rl, 0));
            if (incluidos) {
                l.linea = int32_t(std::llround(rl->number(6)));
                l.ajuste = es_linea_ajuste_ticket(l.articulo, rl->text(7), l.cantidad, l.descuento);
            }
        }
        return doc;
    }

    ResolutorAlbaranes resolutor_de(db::Database& empresa, db::Database& lineas)
    {
        return [&empresa, &lineas](const QString& tipo, int32_t numero) { return lee_de(empresa, lineas, numero, tipo); };
    }

    QString formatea(Currency v, int tipo) { return formatea_valor(QVariant::fromValue(v), tipo); }

} // namespace

Currency importe_en_moneda_principal(Currency v, int moneda)
{
    return importe_en_moneda_principal(v, moneda, decimales_importe(estado().MonedaPrincipal));
}

Currency importe_en_moneda_principal(Currency v, int moneda, int decimales)
{
    const EstadoGlobal& e = estado();
    if (e.MonedaPrincipal == 1)
        return moneda == 1 ? v : convierte_moneda(v, false, decimales);
    if (e.MonedaPrincipal != 2 || moneda != 1)
        return v;
    return convierte_moneda(v, true, decimales);
}

bool es_otra_moneda(int moneda)
{
    // As importe_en_moneda_principal reads a currency code: under pesetas
    // every other code is euros, under euros only 1 is pesetas.
    const int principal = estado().MonedaPrincipal;
    return principal == 1 ? moneda != 1 : (principal == 2 && moneda == 1);
}

Currency importe_a_moneda_principal(Currency v, int moneda)
{
    const EstadoGlobal& e = estado();
    if (!es_otra_moneda(moneda))
        return v;
    const int decimales = e.MonedaPrincipal == 1 ? e.DecimalesPesetas : e.DecimalesEuros;
    return importe_en_moneda_principal(v, moneda).roundHalfUp(std::clamp(decimales, 0, 4));
}

Currency importe_en_euros(Currency v, int moneda)
{
    // Pesetas divided once by the ratio and rounded once to the cent, under
    // either main currency: a conversion to four decimals first would round
    // 6.463,76498 up to 6.463,77.
    if (moneda != 1)
        return v;
    return convierte_moneda(v, true, 2);
}

namespace {

    // The text of a rate in a figure name: its shortest form with the decimal comma.
    QString texto_tipo(double tipo)
    {
        return QString::number(tipo, 'g', 7).replace(u'.', u',');
    }

    // Rates are stored with at most four decimals.
    bool mismo_tipo(double a, double b) { return qRound64(a * 10000) == qRound64(b * 10000); }

    const SlotImpuesto* slot_de_tipo(const std::vector<SlotImpuesto>& lista, double tipo)
    {
        for (const SlotImpuesto& s : lista)
            if (mismo_tipo(s.tipo, tipo))
                return &s;
        return nullptr;
    }

    // The figure a name asks for.
    Currency figura(const TotalesDocumento& t, const QString& dato)
    {
        static const QHash<QString, Currency TotalesDocumento::*> directas {
            { QStringLiteral("Suma Bruto"), &TotalesDocumento::imp_bruto },
            { QStringLiteral("Dtos. Lineales"), &TotalesDocumento::imp_dtoslin },
            { QStringLiteral("Importe Dto. PP"), &TotalesDocumento::imp_dtopp },
            { QStringLiteral("Suma Neto"), &TotalesDocumento::imp_neto },
            { QStringLiteral("Base Imponible"), &TotalesDocumento::imp_baseim },
            { QStringLiteral("Importe IVA"), &TotalesDocumento::imp_iva },
            { QStringLiteral("Importe RE"), &TotalesDocumento::imp_re },
            { QStringLiteral("Gastos"), &TotalesDocumento::imp_gastos },
            { QStringLiteral("Portes"), &TotalesDocumento::imp_portes },
        };
        if (auto it = directas.constFind(dato); it != directas.constEnd())
            return t.*(it.value());
        const EstadoGlobal& e = estado();
        struct Por {
            const char* prefijo;
            const std::array<double, 5>& tipos;
            const std::vector<SlotImpuesto>& lista;
            bool cuota;
        };
        const Por nombres[] = {
            { "Base ", e.PorcentajeIva, t.desglose.iva, false },
            { "IVA ", e.PorcentajeIva, t.desglose.iva, true },
            { "RE ", e.PorcentajeRe, t.desglose.re, true },
        };
        // A rate's name ends in "%" after its prefix: only then are the
        // rates' names spelt out to be compared.
        if (!dato.endsWith(u'%'))
            return t.imp_total;
        for (const Por& p : nombres) {
            if (!dato.startsWith(QLatin1String(p.prefijo)))
                continue;
            for (double tipo : p.tipos) {
                if (dato != QLatin1String(p.prefijo) + texto_tipo(tipo) + u'%')
                    continue;
                const SlotImpuesto* s = slot_de_tipo(p.lista, tipo);
                return s ? (p.cuota ? s->cuota : s->base) : Currency();
            }
        }
        return t.imp_total;
    }

} // namespace

std::optional<DocumentoEntrada> lee_documento(int32_t numero, const QString& cadena, const QString& fichero_mdb)
{
    db::Database& empresa = base_empresa_abierta();
    const auto otra = abre_fichero_lineas(fichero_mdb);
    return lee_de(empresa, otra ? *otra : empresa, numero, cadena);
}

TotalesDocumento calcula_documento(int32_t numero, const QString& cadena, const QString& fichero_mdb, bool ticket_destacado)
{
    db::Database& empresa = base_empresa_abierta();
    const auto otra = abre_fichero_lineas(fichero_mdb);
    db::Database& lineas = otra ? *otra : empresa;
    const std::optional<DocumentoEntrada> doc = lee_de(empresa, lineas, numero, cadena);
    if (!doc)
        return {};
    return calcula_totales(*doc, reglas_empresa(), resolutor_de(empresa, lineas), ticket_destacado);
}

QString texto_total(const TotalesDocumento& t, const QString& dato)
{
    const EstadoGlobal& e = estado();
    const Currency v = figura(t, dato);
    const int tipo = dato == u"Total" ? tipo_valor::Total : e.MonedaPrincipal;
    if (e.MonedaPrincipal == 0)
        return formatea(v, e.DecimalesTotal);
    if (e.MonedaPrincipal != 1 && e.MonedaPrincipal != 2)
        return {};
    return formatea(importe_en_moneda_principal(v, t.moneda_documento, decimales_importe(tipo)), tipo);
}

QString texto_total_propio(const TotalesDocumento& t, const QString& dato)
{
    const EstadoGlobal& e = estado();
    const int moneda = t.moneda_documento;
    if ((moneda != 1 && moneda != 2) || (e.MonedaPrincipal != 1 && e.MonedaPrincipal != 2))
        return texto_total(t, dato);
    // "Total" of a document of the other currency with that currency's decimals.
    return formatea(figura(t, dato), dato == u"Total" && moneda == e.MonedaPrincipal ? tipo_valor::Total : moneda);
}

QString texto_total_nota(const TotalesDocumento& t, int moneda)
{
    const ReglasRedondeo reglas = reglas_empresa();
    if (moneda == 0 || !conversion_entre(t.moneda_documento, moneda, reglas))
        return texto_total_propio(t, QStringLiteral("Total"));
    const int tipo = moneda == estado().MonedaPrincipal ? tipo_valor::Total : moneda;
    return formatea(convierte_entre(t.imp_total, t.moneda_documento, moneda, decimales_importe(tipo), reglas), tipo);
}

namespace {

    // What a text of that formatea_valor kind reads back as.
    Currency como_leido_exacto(Currency v, int tipo)
    {
        const EstadoGlobal& e = estado();
        int decimales = 0;
        switch (tipo) {
        case 1:
            decimales = e.DecimalesPesetas;
            break;
        case 2:
            decimales = e.DecimalesEuros;
            break;
        case 5:
            decimales = e.DecimalesTotal;
            break;
        default:
            break;
        }
        return v.roundHalfUp(std::clamp(decimales, 0, 4));
    }

} // namespace

Currency importe_total(const TotalesDocumento& t)
{
    const EstadoGlobal& e = estado();
    if (e.MonedaPrincipal == 0)
        return como_leido_exacto(t.imp_total, e.DecimalesTotal);
    if (e.MonedaPrincipal != 1 && e.MonedaPrincipal != 2)
        return Currency();
    return como_leido_exacto(
        importe_en_moneda_principal(t.imp_total, t.moneda_documento, e.DecimalesTotal), tipo_valor::Total);
}

Currency importe_total_propio(const TotalesDocumento& t)
{
    const EstadoGlobal& e = estado();
    const int moneda = t.moneda_documento;
    if ((moneda != 1 && moneda != 2) || (e.MonedaPrincipal != 1 && e.MonedaPrincipal != 2))
        return importe_total(t);
    return como_leido_exacto(t.imp_total, moneda == e.MonedaPrincipal ? int(tipo_valor::Total) : moneda);
}

Currency importe_movimiento(const QVariant& importe, const QVariant& moneda, const ReglasRedondeo& reglas)
{
    const EstadoGlobal& e = estado();
    if (e.MonedaPrincipal != 1 && e.MonedaPrincipal != 2)
        return Currency();
    const int m = entero_de(moneda);
    const Currency v = reglas.redondea(importe_de(importe), m);
    return como_leido_exacto(importe_en_moneda_principal(v, m), e.MonedaPrincipal);
}

double valor_total(const TotalesDocumento& t) { return importe_total(t).toDouble(); }

double valor_importe_movimiento(const QVariant& importe, const QVariant& moneda)
{
    return importe_movimiento(importe, moneda, reglas_empresa()).toDouble();
}

QString texto_comision(const TotalesDocumento& t)
{
    const EstadoGlobal& e = estado();
    if (e.MonedaPrincipal != 1 && e.MonedaPrincipal != 2)
        return {};
    return formatea(importe_en_moneda_principal(t.imp_comision, t.moneda_documento), e.MonedaPrincipal);
}

void publica_desglose(const Desglose& d)
{
    EstadoGlobal& e = estado();
    e.SlotLibreDesglose = Currency::fromInt(888);
    for (int i = 0; i < kSlotsDesglose; ++i) {
        e.TiposIvaDesglose[size_t(i)] = d.tipo_iva(i);
        e.BasesIvaDesglose[size_t(i)] = d.base_iva(i);
        e.CuotasIvaDesglose[size_t(i)] = d.cuota_iva(i);
        e.TiposReDesglose[size_t(i)] = d.tipo_re(i);
        e.BasesReDesglose[size_t(i)] = d.base_re(i);
        e.CuotasReDesglose[size_t(i)] = d.cuota_re(i);
    }
}

QString dime_total_documento(int32_t numero, const QString& cadena, const QString& fichero_mdb, const QString& dato)
{
    const TotalesDocumento t = calcula_documento(numero, cadena, fichero_mdb, dato == u"Total Destacado");
    publica_desglose(t.desglose);
    return texto_total(t, dato);
}

QString dime_total_documento_moneda(int32_t numero, const QString& cadena, const QString& fichero_mdb)
{
    const TotalesDocumento t = calcula_documento(numero, cadena, fichero_mdb, false);
    publica_desglose(t.desglose);
    return texto_comision(t);
}

QString texto_importe_movimiento(const QVariant& importe, const QVariant& moneda)
{
    const EstadoGlobal& e = estado();
    if (e.MonedaPrincipal != 1 && e.MonedaPrincipal != 2)
        return {};
    const int m = entero_de(moneda);
    const Currency v = reglas_empresa().redondea(importe_de(importe), m);
    return formatea(importe_en_moneda_principal(v, m), e.MonedaPrincipal);
}

namespace {

    // The row of a treasury table or of the work orders with that number:
    // the key is the first field of the table's first index in the open
    // company file; the row is read from fichero_mdb when it names a file.
    template <class F> QString importe_de_fila(int32_t numero, const QString& tabla, const QString& fichero_mdb, F&& importe)
    {
        db::Database& empresa = base_empresa_abierta();
        const QString nombre = tabla_comprobada(empresa, tabla);
        const db::TableDef def = empresa.tableDef(nombre);
        if (def.indexes.isEmpty() || def.indexes.front().fields.isEmpty())
            throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección."));
        const QString clave = campo_comprobado(def.indexes.front().fields.front());
        const auto otra = abre_fichero_lineas(fichero_mdb);
        db::Database& base = otra ? *otra : empresa;
        auto rs = base.openRecordset(QStringLiteral("SELECT * FROM [") + nombre + QStringLiteral("] WHERE [") + clave
                + QStringLiteral("]=?"),
            db::RecordsetType::Snapshot, { numero });
        if (rs->eof())
            return texto_importe_movimiento(0, 0);
        return importe(*rs);
    }

} // namespace

QString dime_importe_movimiento(int32_t numero, const QString& tabla, const QString& fichero_mdb)
{
    return importe_de_fila(numero, tabla, fichero_mdb, [](const db::Recordset& rs) {
        return texto_importe_movimiento(rs.value(QStringLiteral("Importe")), rs.value(QStringLiteral("Moneda")));
    });
}

QString dime_importe_parte_trabajo(int32_t numero, const QString& tabla, const QString& fichero_mdb)
{
    return importe_de_fila(numero, tabla, fichero_mdb, [](const db::Recordset& rs) {
        const EstadoGlobal& e = estado();
        if (e.MonedaPrincipal != 1 && e.MonedaPrincipal != 2)
            return QString();
        const int m = entero_de(rs.value(QStringLiteral("Moneda")));
        const Currency precio = reglas_empresa().redondea(importe_de(rs.value(QStringLiteral("Precio"))), m);
        const Currency v = precio.mulDouble(numero_de(rs.value(QStringLiteral("Horas"))));
        return formatea(importe_en_moneda_principal(v, m), e.MonedaPrincipal);
    });
}

QDate dia_extra(const TotalesDocumento& t)
{
    if (t.extra.metaType() == QMetaType::fromType<QDate>())
        return t.extra.toDate();
    return db::toDate(t.extra).date();
}

std::vector<TotalesDocumento> calcula_documentos(const QString& cadena, const FiltroDocumentos& filtro)
{
    return calcula_documentos(cadena, filtro, base_empresa_abierta());
}

std::vector<TotalesDocumento> calcula_documentos(
    const QString& cadena, const FiltroDocumentos& filtro, db::Database& empresa)
{
    const QString cabecera = kCabecera + cadena;
    const QString tabla_lineas = kLineas + cadena;
    const FormaCabecera f = forma_cabecera(definicion_comprobada(empresa, cabecera));
    const db::TableDef def_lineas = definicion_comprobada(empresa, tabla_lineas);

    // The headers first, in the order the query gives them.
    struct Leida {
        CabeceraDocumento cabecera;
        QVariant extra;
    };
    std::vector<Leida> leidas;
    bool enteras = f.clave_entera;
    {
        const int columna_extra = 3 + (f.gastos ? 1 : 0) + (f.portes ? 1 : 0) + (f.comision ? 2 : 0) + (f.regla ? 1 : 0);
        auto rs = empresa.openCursor(QStringLiteral("SELECT ") + columnas_cabecera(f)
                + (filtro.columna.isEmpty() ? QString() : QStringLiteral(", ") + filtro.columna + u' ')
                + filtro.desde + QStringLiteral("WHERE ") + filtro.donde,
            filtro.valores);
        for (; !rs->eof(); rs->moveNext()) {
            Leida l;
            bool entera = false;
            l.cabecera = cabecera_de(*rs, f, &entera);
            enteras = enteras && entera;
            if (filtro.lee_columnas) {
                filtro.lee_columnas(*rs, columna_extra);
            } else if (!filtro.columna.isEmpty()) {
                // A date as its day: no local-time conversion per document.
                QDate dia;
                QTime hora;
                l.extra = rs->dateParts(columna_extra, dia, hora) ? QVariant(dia) : rs->value(columna_extra);
            }
            leidas.push_back(std::move(l));
        }
    }
    if (leidas.empty())
        return {};

    // The documents' numbers in order, and the first header of each.
    std::vector<int32_t> numeros;
    numeros.reserve(leidas.size());
    for (const Leida& l : leidas)
        numeros.push_back(l.cabecera.numero);
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    constexpr size_t kNinguna = size_t(-1);
    std::vector<size_t> primera(numeros.size(), kNinguna);
    for (size_t i = 0; i < leidas.size(); ++i) {
        const size_t p = size_t(std::lower_bound(numeros.begin(), numeros.end(), leidas[i].cabecera.numero) - numeros.begin());
        if (primera[p] == kNinguna)
            primera[p] = i;
    }

    const ReglasRedondeo reglas = reglas_empresa();
    const ResolutorAlbaranes resolutor = resolutor_de(empresa, empresa);
    std::vector<TotalesDocumento> resultado(leidas.size());
    std::vector<char> hecho(leidas.size(), 0);
    DocumentoEntrada doc;
    doc.tipo = cadena;
    // Totals the header i with the lines in doc.
    const auto calcula = [&](size_t i) {
        doc.cabecera = leidas[i].cabecera;
        resultado[i] = calcula_totales(doc, reglas, resolutor);
        resultado[i].extra = leidas[i].extra;
        hecho[i] = 1;
    };

    // The lines in number order, each document totalled once its lines are
    // all read. Numbers that lie close together are read as one stretch of
    // the key, skipping the lines of documents in between, rather than
    // looked up one by one; numbers spread out are looked up in batches of
    // bound values, so the headers are not searched a second time.
    const int64_t tramo = int64_t(numeros.back()) - numeros.front() + 1;
    const bool claves_enteras = enteras && filtro.fuente.isEmpty() && campo_entero(def_lineas, f.clave);
    const bool seguidos = claves_enteras && tramo <= 2 * int64_t(numeros.size());
    // One statement text for every batch (the last one filled up with its
    // own last number), so it is prepared once; a few documents (a party's
    // own, say) take a shorter one of the same few texts, not 200 bound
    // values for a handful of numbers.
    constexpr size_t kLote = 200;
    const size_t lote_n = numeros.size() <= 8 ? 8 : numeros.size() <= 40 ? 40 : kLote;
    const size_t lotes = claves_enteras && !seguidos ? (numeros.size() + lote_n - 1) / lote_n : 1;
    // A ticket's prices include their taxes: its total is the same whatever
    // its lines' rates, which are left unread when only totals are asked for.
    const bool impuestos = !(filtro.solo_totales && cadena == kTickets && !f.comision);
    const int cifras = impuestos ? 6 : 4; // the number and the figures before the code
    const QString columnas = QStringLiteral("SELECT L.[") + f.clave + QStringLiteral("], ")
        + (impuestos ? kColumnasTotales : kColumnasSinImpuestos) + QStringLiteral("FROM [") + tabla_lineas
        + QStringLiteral("] AS L ") + filtro.fuente + QStringLiteral(" WHERE L.[") + f.clave;
    const QString orden = QStringLiteral(" ORDER BY L.[") + f.clave + QStringLiteral("], L.[Linea]");
    const auto lee_lineas = [&](size_t lote) {
        if (seguidos)
            return empresa.openCursor(columnas + QStringLiteral("] BETWEEN ? AND ?") + orden,
                db::Params { numeros.front(), numeros.back() });
        if (claves_enteras) {
            const auto marcas_de = [](size_t n) {
                QString m = QStringLiteral("?");
                for (size_t i = 1; i < n; ++i)
                    m += QStringLiteral(",?");
                return m;
            };
            static const QString marcas[] = { marcas_de(8), marcas_de(40), marcas_de(kLote) };
            QVariantList valores;
            valores.reserve(qsizetype(lote_n));
            const size_t desde = lote * lote_n;
            const size_t hasta = std::min(numeros.size(), desde + lote_n);
            for (size_t i = desde; i < desde + lote_n; ++i)
                valores.push_back(numeros[std::min(i, hasta - 1)]);
            return empresa.openCursor(columnas + QStringLiteral("] IN (") + marcas[lote_n == 8 ? 0 : lote_n == 40 ? 1 : 2]
                    + u')' + orden,
                db::Params(valores));
        }
        return empresa.openCursor(columnas + QStringLiteral("] IN (SELECT M.[") + f.clave + QStringLiteral("] ")
                + filtro.desde + QStringLiteral("WHERE ") + filtro.donde + u')' + orden,
            filtro.valores);
    };
    // Every batch in turn: fin() moves on to the next batch when one is
    // read whole, and says when the last one is.
    struct Lineas {
        const decltype(lee_lineas)& abre;
        size_t lotes;
        size_t lote = 0;
        std::unique_ptr<db::Cursor> rs = abre(0);
        bool fin()
        {
            if (!rs->eof())
                return false;
            while (lote + 1 < lotes) {
                rs = abre(++lote);
                if (!rs->eof())
                    return false;
            }
            return true;
        }
    };
    // The document a line belongs to: the position of its number among
    // numeros, or none (a stretch also holds lines of other documents).
    const auto posicion = [&](const double* v) -> size_t {
        const auto numero = int32_t(v[0]);
        if (seguidos && double(numero) != v[0])
            return kNinguna;
        const auto it = std::lower_bound(numeros.begin(), numeros.end(), numero);
        return it != numeros.end() && *it == numero ? size_t(it - numeros.begin()) : kNinguna;
    };
    bool ordenadas = true;
    {
        Lineas lineas { lee_lineas, lotes };
        db::Cursor* rl = lineas.rs.get();
        size_t actual = kNinguna; // the position whose lines doc holds
        double anterior = 0;
        for (bool primera_linea = true; !lineas.fin(); lineas.rs->moveNext(), primera_linea = false) {
            rl = lineas.rs.get();
            double v[6];
            QByteArrayView codigo;
            rl->numbers(0, cifras, v, codigo);
            if (!primera_linea && v[0] < anterior) {
                ordenadas = false; // a number stored in another form sorts apart
                break;
            }
            anterior = v[0];
            // Mostly the same document as the line before.
            const size_t p = actual != kNinguna && double(numeros[actual]) == v[0] ? actual : posicion(v);
            if (p == kNinguna)
                continue;
            if (p != actual) {
                if (actual != kNinguna)
                    calcula(primera[actual]);
                if (hecho[primera[p]]) {
                    ordenadas = false; // more lines of a document already totalled
                    break;
                }
                doc.lineas.clear();
                actual = p;
            }
            linea_para_totales(doc.lineas.emplace_back(), *rl, v, codigo, impuestos);
        }
        if (ordenadas && actual != kNinguna)
            calcula(primera[actual]);
    }
    if (!ordenadas) {
        // Every line read again and put in number order, then each document.
        std::fill(hecho.begin(), hecho.end(), 0);
        std::vector<std::pair<size_t, LineaDocumento>> todas;
        Lineas lineas { lee_lineas, lotes };
        for (; !lineas.fin(); lineas.rs->moveNext()) {
            double v[6];
            QByteArrayView codigo;
            lineas.rs->numbers(0, cifras, v, codigo);
            if (const size_t p = posicion(v); p != kNinguna)
                linea_para_totales(todas.emplace_back(p, LineaDocumento()).second, *lineas.rs, v, codigo, impuestos);
        }
        std::stable_sort(todas.begin(), todas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t k = 0; k < todas.size();) {
            doc.lineas.clear();
            size_t fin = k;
            for (; fin < todas.size() && todas[fin].first == todas[k].first; ++fin)
                doc.lineas.push_back(std::move(todas[fin].second));
            calcula(primera[todas[k].first]);
            k = fin;
        }
    }
    // The documents without lines, and a header read twice after its first.
    doc.lineas.clear();
    for (size_t i = 0; i < leidas.size(); ++i)
        if (!hecho[i])
            calcula(i);
    return resultado;
}

} // namespace vq::documentos
