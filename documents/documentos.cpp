#include "documents/documentos.h"

#include "documents/valores.h"

#include "core/empresa.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "platform/db/values.h"
#include "platform/error.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace vq::documentos {

namespace {

    const QString kCabecera = QStringLiteral("Cabecera ");
    const QString kLineas = QStringLiteral("Lineas ");

    // A table of the open company file, by a name that is safe between brackets.
    QString tabla_comprobada(db::Database& base, const QString& tabla)
    {
        if (tabla.contains(u']') || tabla.contains(u'[') || !base.tableExists(tabla))
            throw VqError(err::TableNotFound,
                QStringLiteral("El motor de base de datos no puede encontrar la tabla de entrada o la consulta '%1'.")
                    .arg(tabla));
        return tabla;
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
        bool gastos = false;
        bool portes = false;
        bool comision = false;
        // Gastos and Portes as Currency fields (read exactly) rather than numbers.
        bool gastos_moneda = false;
        bool portes_moneda = false;
    };

    FormaCabecera forma_cabecera(db::Database& base, const QString& tabla)
    {
        FormaCabecera f;
        const db::TableDef def = base.tableDef(tabla);
        if (def.fields.isEmpty())
            throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección."));
        f.clave = campo_comprobado(def.fields.front().name);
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
        }
        return f;
    }

    // The values of a header column as entero_de and importe_de read them,
    // without a QVariant in between where the stored value allows it.
    int entero_columna(const db::Cursor& rs, int i)
    {
        qint64 v = 0;
        if (rs.wholeNumber(i, v) && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return int(v);
        return entero_de(rs.value(i));
    }

    Currency importe_columna(const db::Cursor& rs, int i, bool campo_moneda)
    {
        return campo_moneda ? importe_de(rs.value(i)) : Currency::fromDouble(rs.number(i));
    }

    // A header read with columnas_cabecera: its columns in that order.
    CabeceraDocumento cabecera_de(const db::Cursor& rs, const FormaCabecera& f)
    {
        CabeceraDocumento c;
        c.numero = entero_columna(rs, 0);
        c.descuento_pp = rs.number(1);
        c.moneda = entero_columna(rs, 2);
        int i = 3;
        if (f.gastos)
            c.gastos = importe_columna(rs, i++, f.gastos_moneda);
        if (f.portes)
            c.portes = importe_columna(rs, i++, f.portes_moneda);
        if (f.comision) {
            c.tiene_comision = true;
            c.aplicar_comision = rs.text(i++);
            c.comision = rs.number(i++);
        }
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

    // The same for the totals alone: of the code they only ask whether it
    // names a delivery note, so only a code that may is read.
    LineaDocumento linea_para_totales(const db::Cursor& rs, int primera)
    {
        LineaDocumento l;
        const QByteArrayView codigo = rs.bytes(primera);
        if (codigo.startsWith("ALBARA") || codigo.startsWith("Albara"))
            l.articulo = rs.text(primera);
        double v[5];
        rs.numbers(primera + 1, 5, v);
        l.cantidad = v[0];
        l.precio = v[1];
        l.descuento = v[2];
        l.iva = v[3];
        l.re = v[4];
        return l;
    }

    QString columnas_cabecera(const FormaCabecera& f)
    {
        QString s = QStringLiteral("M.[%1], M.[Descuento PP], M.[Moneda]").arg(f.clave);
        if (f.gastos)
            s += QStringLiteral(", M.[Gastos]");
        if (f.portes)
            s += QStringLiteral(", M.[Portes]");
        if (f.comision)
            s += QStringLiteral(", M.[Aplicar Comision], M.[Comision]");
        return s + u' ';
    }

    const QString kColumnasLinea
        = QStringLiteral("L.[Articulo], L.[Cantidad], L.[Precio], L.[Descuento], L.[IVA], L.[RE] ");

    std::optional<DocumentoEntrada> lee_de(db::Database& empresa, db::Database& lineas, int32_t numero, const QString& cadena)
    {
        const QString cabecera = tabla_comprobada(empresa, kCabecera + cadena);
        const FormaCabecera f = forma_cabecera(empresa, cabecera);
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
        auto rl = lineas.openCursor(QStringLiteral("SELECT ") + kColumnasLinea + QStringLiteral("FROM [")
                + tabla_lineas + QStringLiteral("] AS L WHERE L.[") + f.clave + QStringLiteral("]=? ORDER BY L.[Linea]"),
            { numero });
        for (; !rl->eof(); rl->moveNext())
            doc.lineas.push_back(linea_de(*rl, 0));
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
    const EstadoGlobal& e = estado();
    if (e.MonedaPrincipal == 1)
        return moneda == 1 ? v : v.mulDouble(e.RelacionMonedas);
    if (e.MonedaPrincipal != 2 || moneda != 1)
        return v;
    if (e.RelacionMonedas == 0)
        throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
    return Currency::fromDouble(v.toDouble() / e.RelacionMonedas);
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
        for (const Por& p : nombres) {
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
    return formatea(importe_en_moneda_principal(v, t.moneda_documento), tipo);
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
    return como_leido_exacto(importe_en_moneda_principal(t.imp_total, t.moneda_documento), tipo_valor::Total);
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
    const QString cabecera = tabla_comprobada(empresa, kCabecera + cadena);
    const QString tabla_lineas = tabla_comprobada(empresa, kLineas + cadena);
    const FormaCabecera f = forma_cabecera(empresa, cabecera);

    // Every line with its document's number, in number order, and where
    // each document's lines lie.
    std::vector<std::pair<int32_t, LineaDocumento>> todas;
    QHash<int32_t, std::pair<size_t, size_t>> tramos;
    {
        auto rl = empresa.openCursor(QStringLiteral("SELECT L.[") + f.clave + QStringLiteral("], ") + kColumnasLinea
                + QStringLiteral("FROM [") + tabla_lineas + QStringLiteral("] AS L ") + filtro.fuente
                + QStringLiteral(" WHERE L.[") + f.clave
                + QStringLiteral("] IN (SELECT M.[") + f.clave + QStringLiteral("] ") + filtro.desde
                + QStringLiteral("WHERE ") + filtro.donde + QStringLiteral(") ORDER BY L.[") + f.clave
                + QStringLiteral("], L.[Linea]"),
            filtro.valores);
        bool ordenadas = true;
        for (; !rl->eof(); rl->moveNext()) {
            const auto numero = int32_t(rl->number(0));
            ordenadas = ordenadas && (todas.empty() || todas.back().first <= numero);
            todas.emplace_back(numero, linea_para_totales(*rl, 1));
        }
        // A number stored in another form sorts apart: its lines join the others.
        if (!ordenadas)
            std::stable_sort(todas.begin(), todas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < todas.size();) {
            size_t fin = i + 1;
            while (fin < todas.size() && todas[fin].first == todas[i].first)
                ++fin;
            tramos.insert(todas[i].first, { i, fin - i });
            i = fin;
        }
    }

    const ReglasRedondeo reglas = reglas_empresa();
    const ResolutorAlbaranes resolutor = resolutor_de(empresa, empresa);
    std::vector<TotalesDocumento> resultado;
    const int columna_extra = 3 + (f.gastos ? 1 : 0) + (f.portes ? 1 : 0) + (f.comision ? 2 : 0);
    auto rs = empresa.openCursor(QStringLiteral("SELECT ") + columnas_cabecera(f)
            + (filtro.columna.isEmpty() ? QString() : QStringLiteral(", ") + filtro.columna + u' ') + filtro.desde + QStringLiteral("WHERE ")
            + filtro.donde,
        filtro.valores);
    for (; !rs->eof(); rs->moveNext()) {
        DocumentoEntrada doc;
        doc.tipo = cadena;
        doc.cabecera = cabecera_de(*rs, f);
        if (auto it = tramos.constFind(doc.cabecera.numero); it != tramos.constEnd()) {
            doc.lineas.reserve(it->second);
            for (size_t i = it->first; i < it->first + it->second; ++i)
                doc.lineas.push_back(std::move(todas[i].second));
            tramos.erase(it);
        }
        resultado.push_back(calcula_totales(doc, reglas, resolutor));
        if (!filtro.columna.isEmpty()) {
            // A date as its day: no local-time conversion per document.
            QDate dia;
            QTime hora;
            resultado.back().extra
                = rs->dateParts(columna_extra, dia, hora) ? QVariant(dia) : rs->value(columna_extra);
        }
    }
    return resultado;
}

} // namespace vq::documentos
