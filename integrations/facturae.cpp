#include "integrations/facturae.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <array>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>
#include <sstream>

namespace vq::integraciones {

namespace {
    const QString kFacturasVenta = QStringLiteral("Facturas de Venta");
    const char* const kEspacioFirma = "http://www.w3.org/2000/09/xmldsig#";
    const char* const kEspacioFacturae = "http://www.facturae.gob.es/formato/Versiones/Facturaev3_2_2.xml";

    // The shortest decimal text that reads back as the value, without an
    // exponent ("27.000000000000004", "0.125").
    std::string decimal_exacto(double v)
    {
        std::array<char, 400> b {};
        const auto r = std::to_chars(b.data(), b.data() + b.size(), v, std::chars_format::fixed);
        return std::string(b.data(), r.ptr);
    }

    // That text rounded to a fixed count of decimals, halves away from zero.
    QString fija_decimales(double v, int decimales)
    {
        if (!std::isfinite(v))
            v = 0;
        std::string s = decimal_exacto(v);
        const bool negativo = !s.empty() && s.front() == '-';
        if (negativo)
            s.erase(0, 1);
        const size_t punto = s.find('.');
        std::string entero = punto == std::string::npos ? s : s.substr(0, punto);
        std::string fraccion = punto == std::string::npos ? std::string() : s.substr(punto + 1);
        const bool sube = fraccion.size() > size_t(decimales) && fraccion[size_t(decimales)] >= '5';
        fraccion.resize(size_t(decimales), '0');
        if (sube) {
            // Carry through the decimals and into the whole part.
            std::string cifras = entero + fraccion;
            int i = int(cifras.size()) - 1;
            while (i >= 0 && cifras[size_t(i)] == '9')
                cifras[size_t(i--)] = '0';
            if (i < 0)
                cifras.insert(cifras.begin(), '1');
            else
                ++cifras[size_t(i)];
            entero = cifras.substr(0, cifras.size() - size_t(decimales));
            fraccion = cifras.substr(cifras.size() - size_t(decimales));
        }
        const bool cero = entero.find_first_not_of('0') == std::string::npos
            && fraccion.find_first_not_of('0') == std::string::npos;
        std::string r = (negativo && !cero ? "-" : "") + entero;
        if (decimales > 0)
            r += "." + fraccion;
        return QString::fromStdString(r);
    }

    QVariant columna(const db::Cursor& c, const QString& nombre)
    {
        const int i = c.fieldIndex(nombre);
        return i < 0 ? QVariant() : c.value(i);
    }
    QString texto_columna(const db::Cursor& c, const QString& nombre)
    {
        const QVariant v = columna(c, nombre);
        return v.isNull() ? QString() : v.toString();
    }

    // The document being written: elements under their plain names.
    class EscritorFacturae {
    public:
        EscritorFacturae(int32_t numero)
            : m_numero(numero)
            , m_contexto(contexto_facturae(numero))
        {
        }

        QByteArray escribe();

    private:
        pugi::xml_node hijo(pugi::xml_node padre, const char* nombre) { return padre.append_child(nombre); }
        pugi::xml_node hijo(pugi::xml_node padre, const char* nombre, const QString& texto)
        {
            pugi::xml_node n = padre.append_child(nombre);
            if (!texto.isEmpty())
                n.text().set(texto.toUtf8().constData());
            return n;
        }
        // A total of the invoice as dime_total_documento gives it, read back.
        double total(const QString& nombre)
        {
            return texto_a_double(documentos::dime_total_documento(m_numero, kFacturasVenta, {}, nombre));
        }

        void cabecera_fichero(pugi::xml_node raiz);
        void vendedor(pugi::xml_node partes, const db::Cursor& empresa);
        void comprador(pugi::xml_node partes, const db::Cursor& factura);
        void cuerpo(pugi::xml_node raiz, const db::Cursor& factura, db::Cursor& lineas);
        void direccion(pugi::xml_node persona, const QString& domicilio, const QVariant& codigo_postal,
            const QString& poblacion, const QString& provincia);

        int32_t m_numero;
        ContextoFacturae m_contexto;
        QString m_total; // the invoice total text
        QString m_impuesto; // the tax type code of every tax
    };

    void EscritorFacturae::cabecera_fichero(pugi::xml_node raiz)
    {
        pugi::xml_node cabecera = hijo(raiz, "FileHeader");
        hijo(cabecera, "SchemaVersion", QStringLiteral("3.2.2"));
        hijo(cabecera, "Modality", QStringLiteral("I"));
        hijo(cabecera, "InvoiceIssuerType", QStringLiteral("EM"));
        pugi::xml_node lote = hijo(cabecera, "Batch");
        hijo(lote, "BatchIdentifier", m_contexto.texto_numero);
        hijo(lote, "InvoicesCount", QStringLiteral("1"));
        for (const char* importe : { "TotalInvoicesAmount", "TotalOutstandingAmount", "TotalExecutableAmount" })
            hijo(hijo(lote, importe), "TotalAmount", m_total);
        hijo(lote, "InvoiceCurrencyCode", QStringLiteral("EUR"));
    }

    void EscritorFacturae::direccion(pugi::xml_node persona, const QString& domicilio, const QVariant& codigo_postal,
        const QString& poblacion, const QString& provincia)
    {
        pugi::xml_node d = hijo(persona, "AddressInSpain");
        hijo(d, "Address", domicilio);
        hijo(d, "PostCode", mascara_codigo_postal(codigo_postal));
        hijo(d, "Town", poblacion);
        hijo(d, "Province", provincia);
        hijo(d, "CountryCode", QStringLiteral("ESP"));
    }

    void EscritorFacturae::vendedor(pugi::xml_node partes, const db::Cursor& empresa)
    {
        const bool hay = !empresa.eof();
        const auto dato = [&](const char* nombre) {
            return hay ? texto_columna(empresa, QString::fromUtf8(nombre)) : QString();
        };
        const QString persona = settings().get(kSeccionFace, kClavePersona);
        const bool fisica = persona.isEmpty() || persona == u"Fisica";

        pugi::xml_node parte = hijo(partes, "SellerParty");
        pugi::xml_node id = hijo(parte, "TaxIdentification");
        hijo(id, "PersonTypeCode", fisica ? QStringLiteral("F") : QStringLiteral("J"));
        hijo(id, "ResidenceTypeCode", QStringLiteral("R"));
        hijo(id, "TaxIdentificationNumber", dato("NIF"));
        const QString razon = dato("Razon Social");
        pugi::xml_node quien;
        if (fisica) {
            quien = hijo(parte, "Individual");
            if (!razon.isEmpty()) {
                const QStringList nombre = parte_nombre_persona(razon);
                const char* const elementos[] = { "Name", "FirstSurname", "SecondSurname" };
                for (qsizetype i = 0; i < nombre.size(); ++i)
                    hijo(quien, elementos[i], nombre[i]);
            }
        } else {
            quien = hijo(parte, "LegalEntity");
            hijo(quien, "CorporateName", razon);
        }
        direccion(quien, dato("Domicilio"), hay ? columna(empresa, QStringLiteral("Codigo Postal")) : QVariant(),
            dato("Poblacion"), dato("Provincia"));
    }

    void EscritorFacturae::comprador(pugi::xml_node partes, const db::Cursor& factura)
    {
        pugi::xml_node parte = hijo(partes, "BuyerParty");
        pugi::xml_node id = hijo(parte, "TaxIdentification");
        hijo(id, "PersonTypeCode", QStringLiteral("J"));
        hijo(id, "ResidenceTypeCode", QStringLiteral("R"));
        hijo(id, "TaxIdentificationNumber",
            dime_campo_tabla(QStringLiteral("Clientes"), columna(factura, QStringLiteral("Cliente")),
                QStringLiteral("NIF"), false, true));

        if (texto_columna(factura, QStringLiteral("EntidadPublica")) == u"1") {
            pugi::xml_node centros = hijo(parte, "AdministrativeCentres");
            static const std::array<std::pair<const char*, const char*>, 4> kCentros { {
                { "OficinaContable", "01" },
                { "OrganoGestor", "02" },
                { "UnidadTramitadora", "03" },
                { "Organoproponente", "07" },
            } };
            for (const auto& [columna_codigo, papel] : kCentros) {
                const QString codigo = texto_columna(factura, QString::fromUtf8(columna_codigo));
                if (codigo.isEmpty())
                    continue;
                const auto campo = [&](const char* c) { return dime_campo_organismo(codigo, QString::fromUtf8(c)); };
                const QString nombre = campo("Name");
                pugi::xml_node centro = hijo(centros, "AdministrativeCentre");
                hijo(centro, "CentreCode", codigo);
                hijo(centro, "RoleTypeCode", QString::fromUtf8(papel));
                hijo(centro, "Name", nombre);
                pugi::xml_node d = hijo(centro, "AddressInSpain");
                hijo(d, "Address", campo("Address"));
                hijo(d, "PostCode", campo("PostCode"));
                hijo(d, "Town", campo("Town"));
                hijo(d, "Province", campo("Province"));
                hijo(d, "CountryCode", campo("CountryCode"));
                hijo(centro, "CentreDescription", nombre);
            }
        }

        pugi::xml_node entidad = hijo(parte, "LegalEntity");
        hijo(entidad, "CorporateName", texto_columna(factura, QStringLiteral("Razon Social")));
        direccion(entidad, texto_columna(factura, QStringLiteral("Domicilio")),
            columna(factura, QStringLiteral("Codigo Postal")), texto_columna(factura, QStringLiteral("Poblacion")),
            texto_columna(factura, QStringLiteral("Provincia")));
    }

    void EscritorFacturae::cuerpo(pugi::xml_node raiz, const db::Cursor& factura, db::Cursor& lineas)
    {
        pugi::xml_node factura_xml = hijo(hijo(raiz, "Invoices"), "Invoice");
        pugi::xml_node cab = hijo(factura_xml, "InvoiceHeader");
        hijo(cab, "InvoiceNumber", m_contexto.numero_serie);
        hijo(cab, "InvoiceSeriesCode", m_contexto.serie);
        hijo(cab, "InvoiceDocumentType", QStringLiteral("FC"));
        hijo(cab, "InvoiceClass", QStringLiteral("OO"));

        pugi::xml_node emision = hijo(factura_xml, "InvoiceIssueData");
        const QVariant fecha = columna(factura, QStringLiteral("Fecha"));
        hijo(emision, "IssueDate", fecha.isNull() ? QString() : fecha.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        hijo(emision, "InvoiceCurrencyCode", QStringLiteral("EUR"));
        hijo(emision, "TaxCurrencyCode", QStringLiteral("EUR"));
        hijo(emision, "LanguageName", QStringLiteral("es"));
        const QString operacion = texto_columna(factura, QStringLiteral("OperacionFace"));
        if (!operacion.isEmpty())
            hijo(emision, "ReceiverTransactionReference", operacion);
        const QString expediente = texto_columna(factura, QStringLiteral("ExpedienteFace"));
        if (!expediente.isEmpty())
            hijo(emision, "FileReference", expediente);

        // The totals of the same invoice, each through the totals service;
        // the breakdown slots it leaves are this invoice's.
        const double dto_pp = total(QStringLiteral("Importe Dto. PP"));
        const double neto = total(QStringLiteral("Suma Neto"));
        const double iva = total(QStringLiteral("Importe IVA"));

        pugi::xml_node impuestos = hijo(factura_xml, "TaxesOutputs");
        const EstadoGlobal& e = estado();
        const double libre = e.SlotLibreDesglose.toDouble();
        for (size_t s = 0; s < e.TiposIvaDesglose.size(); ++s) {
            if (e.TiposIvaDesglose[s] == libre)
                break;
            pugi::xml_node tax = hijo(impuestos, "Tax");
            hijo(tax, "TaxTypeCode", m_impuesto);
            hijo(tax, "TaxRate", texto_tipo_impuesto(e.TiposIvaDesglose[s]));
            hijo(hijo(tax, "TaxableBase"), "TotalAmount", formatea_dos_decimales(e.BasesIvaDesglose[s].toDouble()));
            hijo(hijo(tax, "TaxAmount"), "TotalAmount", formatea_dos_decimales(e.CuotasIvaDesglose[s].toDouble()));
        }

        const QVariant pp = columna(factura, QStringLiteral("Descuento PP"));
        const double por_pp = pp.isNull() ? 0.0 : pp.toDouble();
        const bool hay_pp = std::rint(por_pp) != 0.0;
        const QString cero = QStringLiteral("0.0");
        pugi::xml_node totales = hijo(factura_xml, "InvoiceTotals");
        hijo(totales, "TotalGrossAmount", formatea_dos_decimales(hay_pp ? dto_pp + neto : neto));
        if (hay_pp) {
            pugi::xml_node d = hijo(hijo(totales, "GeneralDiscounts"), "Discount");
            hijo(d, "DiscountReason", QStringLiteral("Descuento PP"));
            hijo(d, "DiscountRate", formatea_dos_decimales(por_pp));
            hijo(d, "DiscountAmount", formatea_dos_decimales(dto_pp));
        }
        hijo(totales, "TotalGeneralDiscounts", hay_pp ? formatea_dos_decimales(dto_pp) : cero);
        hijo(totales, "TotalGeneralSurcharges", cero);
        hijo(totales, "TotalGrossAmountBeforeTaxes", formatea_dos_decimales(neto));
        hijo(totales, "TotalTaxOutputs", formatea_dos_decimales(iva));
        hijo(totales, "TotalTaxesWithheld", cero);
        hijo(totales, "InvoiceTotal", m_total);
        hijo(totales, "TotalOutstandingAmount", m_total);
        hijo(totales, "TotalExecutableAmount", m_total);
        hijo(totales, "TotalReimbursableExpenses", cero);

        pugi::xml_node items = hijo(factura_xml, "Items");
        const int iDescripcion = lineas.fieldIndex(QStringLiteral("Descripcion"));
        const int iCantidad = lineas.fieldIndex(QStringLiteral("Cantidad"));
        const int iPrecio = lineas.fieldIndex(QStringLiteral("Precio"));
        const int iDescuento = lineas.fieldIndex(QStringLiteral("Descuento"));
        const int iIva = lineas.fieldIndex(QStringLiteral("IVA"));
        for (; !lineas.eof(); lineas.moveNext()) {
            const QString descripcion = iDescripcion < 0 ? QString() : lineas.text(iDescripcion);
            if (descripcion.isEmpty())
                continue;
            const double cantidad = lineas.number(iCantidad);
            const double precio = lineas.number(iPrecio);
            const double descuento = lineas.number(iDescuento);
            const double tipo = lineas.number(iIva);
            const double dto_unidad = descuento != 0 ? precio * descuento / 100 : 0;
            const double bruto = cantidad * precio;
            const double neto_linea = cantidad * (precio - dto_unidad);

            pugi::xml_node l = hijo(items, "InvoiceLine");
            hijo(l, "ItemDescription", descripcion);
            hijo(l, "Quantity", formatea_dos_decimales(cantidad));
            hijo(l, "UnitOfMeasure", QStringLiteral("01"));
            hijo(l, "UnitPriceWithoutTax", formatea_cuatro_decimales(precio));
            hijo(l, "TotalCost", formatea_dos_decimales(bruto));
            if (dto_unidad != 0) {
                pugi::xml_node d = hijo(hijo(l, "DiscountsAndRebates"), "Discount");
                hijo(d, "DiscountReason", QStringLiteral("Descueto Lineal"));
                hijo(d, "DiscountRate", formatea_dos_decimales(descuento));
                hijo(d, "DiscountAmount", formatea_dos_decimales(bruto - neto_linea));
            }
            hijo(l, "GrossAmount", formatea_dos_decimales(neto_linea));
            pugi::xml_node tax = hijo(hijo(l, "TaxesOutputs"), "Tax");
            hijo(tax, "TaxTypeCode", m_impuesto);
            hijo(tax, "TaxRate", formatea_dos_decimales(tipo));
            hijo(hijo(tax, "TaxableBase"), "TotalAmount", formatea_dos_decimales(neto_linea));
            hijo(hijo(tax, "TaxAmount"), "TotalAmount", formatea_dos_decimales(tipo * neto_linea / 100));
        }
    }

    QByteArray EscritorFacturae::escribe()
    {
        db::Database& base = base_empresa_abierta();
        auto factura = base.openCursor(
            QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"), { m_numero });
        if (factura->eof())
            throw VqError(err::NoCurrentRecord, QStringLiteral("No existe la factura %1.").arg(m_numero));
        auto empresa = base.openCursor(QStringLiteral("SELECT * FROM [Datos Empresa]"));
        auto lineas = base.openCursor(
            QStringLiteral("SELECT * FROM [Lineas Facturas de Venta] WHERE [Numero] = ? ORDER BY [Linea]"),
            { m_numero });

        m_total = formatea_dos_decimales(documentos::dime_total_documento(m_numero, kFacturasVenta, {}, QStringLiteral("Total")));
        m_impuesto = settings().get(kSeccionFace, kClaveImpuesto);
        if (m_impuesto.isEmpty())
            m_impuesto = QStringLiteral("01");

        pugi::xml_document doc;
        pugi::xml_node declaracion = doc.append_child(pugi::node_declaration);
        declaracion.append_attribute("version") = "1.0";
        declaracion.append_attribute("encoding") = "UTF-8";
        pugi::xml_node raiz = doc.append_child("fe:Facturae");
        raiz.append_attribute("xmlns:ds") = kEspacioFirma;
        raiz.append_attribute("xmlns:fe") = kEspacioFacturae;

        cabecera_fichero(raiz);
        pugi::xml_node partes = hijo(raiz, "Parties");
        vendedor(partes, *empresa);
        comprador(partes, *factura);
        cuerpo(raiz, *factura, *lineas);

        std::ostringstream salida;
        doc.save(salida, "  ", pugi::format_default, pugi::encoding_utf8);
        return QByteArray::fromStdString(salida.str());
    }
} // namespace

ContextoFacturae contexto_facturae(int32_t numero)
{
    ContextoFacturae c;
    c.texto_numero = QString::number(numero);
    if (c.texto_numero.size() == 7) {
        c.serie = c.texto_numero.left(2);
        c.numero_serie = QString::number(texto_a_long(c.texto_numero.right(5)));
    } else {
        c.serie = QStringLiteral("0");
        c.numero_serie = c.texto_numero;
    }
    const QDir carpeta(QDir(programFolder()).filePath(QStringLiteral("Face")));
    c.ruta = carpeta.filePath(c.texto_numero + QStringLiteral(".xml"));
    c.ruta_firmada = carpeta.filePath(c.texto_numero + QStringLiteral(".xml_signed.xsig"));
    return c;
}

QString formatea_dos_decimales(double valor) { return fija_decimales(valor, 2); }
QString formatea_dos_decimales(const QString& valor) { return fija_decimales(texto_a_double(valor), 2); }
QString formatea_cuatro_decimales(double valor) { return fija_decimales(valor, 4); }
QString formatea_cuatro_decimales(const QString& valor) { return fija_decimales(texto_a_double(valor), 4); }

QString texto_tipo_impuesto(double tipo)
{
    // The noise of a binary fraction goes; the rate keeps its own decimals.
    const double limpio = std::round(tipo * 1e6) / 1e6;
    return QString::fromStdString(decimal_exacto(limpio == 0 ? 0.0 : limpio));
}

QString mascara_codigo_postal(const QVariant& codigo)
{
    if (codigo.isNull())
        return {};
    const QString texto = codigo.toString();
    bool ok = false;
    const double v = QLocale::c().toDouble(texto.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return texto;
    const double entero = std::round(v); // halves away from zero
    QString cifras = QString::number(std::abs(entero), 'f', 0);
    if (cifras.size() < 5)
        cifras = QString(5 - cifras.size(), u'0') + cifras;
    return entero < 0 ? QStringLiteral("-") + cifras : cifras;
}

QStringList parte_nombre_persona(const QString& razon_social)
{
    QStringList palabras = razon_social.split(u' ');
    if (palabras.size() > 3) {
        const QString resto = palabras.mid(2).join(u' ');
        palabras = { palabras[0], palabras[1], resto };
    }
    return palabras;
}

QString dime_campo_organismo(const QString& codigo, const QString& columna)
{
    static const QStringList kColumnas { QStringLiteral("CentreCode"), QStringLiteral("Name"),
        QStringLiteral("Address"), QStringLiteral("PostCode"), QStringLiteral("Town"), QStringLiteral("Province"),
        QStringLiteral("CountryCode") };
    QString nombre;
    for (const QString& c : kColumnas)
        if (c.compare(columna, Qt::CaseInsensitive) == 0)
            nombre = c;
    if (nombre.isEmpty())
        return {};
    try {
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [%1] FROM [ORGANISMOS] WHERE [CentreCode] = ?").arg(nombre), { codigo });
        if (c->eof())
            return {};
        const QVariant v = c->value(0);
        return v.isNull() ? QString() : v.toString().toUpper();
    } catch (const std::exception&) {
        if (estado().CapturaErrores)
            return {};
        throw;
    }
}

QByteArray documento_facturae(int32_t numero)
{
    EscritorFacturae escritor(numero);
    return escritor.escribe();
}

QStringList argumentos_firma(const ContextoFacturae& c, const QString& alias)
{
    return { QStringLiteral("sign"), QStringLiteral("-format"), QStringLiteral("facturae"), QStringLiteral("-i"),
        QDir::toNativeSeparators(c.ruta), QStringLiteral("-o"), QDir::toNativeSeparators(c.ruta_firmada),
        QStringLiteral("-store"), QStringLiteral("windows"), QStringLiteral("-alias"), alias };
}

ResultadoFacturae genera_factura_facturae(int32_t numero)
{
    ResultadoFacturae r;
    const ContextoFacturae c = contexto_facturae(numero);
    r.ruta = c.ruta;
    const QString alias = settings().get(kSeccionFace, kClaveNombreFirma);

    QByteArray xml;
    try {
        xml = documento_facturae(numero);
    } catch (const VqError& e) {
        r.error = e.descripcion();
        return r;
    } catch (const std::exception& e) {
        r.error = QString::fromLocal8Bit(e.what());
        return r;
    }

    QDir programa(programFolder());
    const QString carpeta = programa.filePath(QStringLiteral("Face"));
    if (!QFileInfo(carpeta).isDir() && !programa.mkdir(QStringLiteral("Face"))) {
        r.error = QStringLiteral("No se ha podido crear la carpeta %1.").arg(QDir::toNativeSeparators(carpeta));
        return r;
    }
    QSaveFile fichero(c.ruta);
    if (!fichero.open(QIODevice::WriteOnly) || fichero.write(xml) != xml.size() || !fichero.commit()) {
        r.error = QStringLiteral("No se ha podido guardar el fichero %1: %2.")
                      .arg(QDir::toNativeSeparators(c.ruta), fichero.errorString());
        return r;
    }
    r.guardado = true;

    if (alias.isEmpty())
        return r;
    r.firma_pedida = true;
    r.firma_iniciada = services().startProgram(kProgramaAutoFirma, argumentos_firma(c, alias), true);
    return r;
}

} // namespace vq::integraciones
