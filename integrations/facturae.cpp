#include "integrations/facturae.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/referencias.h"
#include "core/textoregistro.h"
#include "core/validaciones.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "integrations/datosface.h"
#include "integrations/esquemafacturae.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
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

    // A text cut to the most characters the format takes for its element
    // (a pair of surrogates is never split).
    QString corta(const QString& t, int maximo)
    {
        if (t.size() <= maximo)
            return t;
        int n = maximo;
        if (n > 0 && t.at(n - 1).isHighSurrogate())
            --n;
        return t.left(n);
    }

    // A postal code as the format takes it: five digits, or nothing when the
    // value is none (Null, empty, zero) or is no Spanish postal code.
    enum class CodigoPostal { Valido, Falta, NoValido };
    CodigoPostal codigo_postal_facturae(const QVariant& valor, QString& texto)
    {
        texto = mascara_codigo_postal(valor);
        const QString bruto = valor.isNull() ? QString() : valor.toString().trimmed();
        if (bruto.isEmpty() || texto.isEmpty() || texto.count(u'0') == texto.size())
            return CodigoPostal::Falta;
        static const QRegularExpression cinco(QStringLiteral("^[0-9]{5}$"));
        return cinco.match(texto).hasMatch() ? CodigoPostal::Valido : CodigoPostal::NoValido;
    }

    // The tax type codes of the format.
    bool codigo_impuesto_valido(const QString& codigo)
    {
        static const QRegularExpression dos(QStringLiteral("^[0-9]{2}$"));
        return dos.match(codigo).hasMatch() && codigo.toInt() >= 1 && codigo.toInt() <= 29;
    }

    const QString kNecesita = QStringLiteral("; la factura electrónica lo necesita.");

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
            // A record's text may hold characters XML does not allow (an
            // import keeps ESC or NUL as it found them): they go as blanks,
            // and the whole text is written, a NUL included.
            if (!texto.isEmpty()) {
                const QByteArray utf8 = texto_para_xml(texto).toUtf8();
                n.text().set(utf8.constData(), size_t(utf8.size()));
            }
            return n;
        }
        // A total of the invoice as dime_total_documento gives it, read back.
        double total(const QString& nombre) { return texto_a_double(total_texto(nombre)); }
        QString total_texto(const QString& nombre)
        {
            try {
                return documentos::dime_total_documento(m_numero, kFacturasVenta, {}, nombre);
            } catch (const VqError& e) {
                if (e.numero() != err::Overflow)
                    throw;
                throw VqError(err::Overflow,
                    QStringLiteral("Desbordamiento en la factura %1 al calcular «%2»: un importe o una cantidad de sus "
                                   "líneas es demasiado grande para la factura electrónica.")
                        .arg(m_numero)
                        .arg(nombre));
            }
        }

        void cabecera_fichero(pugi::xml_node raiz);
        void vendedor(pugi::xml_node partes, const db::Cursor& empresa);
        void comprador(pugi::xml_node partes, const db::Cursor& factura);
        void cuerpo(pugi::xml_node raiz, const db::Cursor& factura, db::Cursor& lineas);
        void direccion(pugi::xml_node persona, const QString& domicilio, const QString& codigo_postal,
            const QString& poblacion, const QString& provincia, const QString& pais = QStringLiteral("ESP"));
        // The postal code of a party, or a problem naming whose it is.
        // falta: the sentence for a missing one; de_quien: "de la empresa".
        QString codigo_postal(const QVariant& valor, const QString& falta, const QString& de_quien);
        // One line of the invoice or of a delivery note it pulls in; a
        // reference line stands for the note's lines.
        void linea(pugi::xml_node items, db::Cursor& lineas, QSet<int32_t>& notas);
        void escribe_linea(pugi::xml_node items, const QString& descripcion, const QString& articulo,
            double cantidad, double precio, double descuento, double tipo, double recargo);
        void problema(const QString& texto) { m_problemas << texto; }

        int32_t m_numero;
        QStringList m_problemas; // what keeps the file from being valid
        int m_lineas = 0; // the lines listed under Items
        Currency m_neto_lineas; // the sum of their GrossAmount
        std::map<int32_t, Currency> m_lineas_nota; // that of each delivery note's lines, by note
        // The invoice's totals, for what its make-up lines print.
        documentos::TotalesDocumento m_calculo;
        ContextoFacturae m_contexto;
        QString m_total; // the invoice total text
        QString m_impuesto; // the tax type code of every tax
    };

    QString dos_decimales(Currency v) { return formatea_dos_decimales(v.toDouble()); }

    // Whether the rate as its text states it ("2.50", "2.5"), taken of the
    // base and rounded to the cent, halves away from zero, is the amount:
    // what a receiver works out of a rate beside an amount.
    bool es_tasa_de(const QString& tasa, Currency base, Currency importe)
    {
        static const QRegularExpression forma(QStringLiteral("^(-?)([0-9]+)(?:\\.([0-9]{1,6}))?$"));
        const QRegularExpressionMatch m = forma.match(tasa);
        if (!m.hasMatch())
            return false;
        // The rate in millionths of a percent, the base in ten-thousandths:
        // their product in units of 10^-12.
        const QString decimales = m.captured(3).leftJustified(6, u'0');
        __int128 por = __int128(m.captured(2).toLongLong()) * 1000000 + decimales.toLongLong();
        if (!m.captured(1).isEmpty())
            por = -por;
        const __int128 n = __int128(base.raw()) * por; // 10^-4 x 10^-6 x 10^-2
        const __int128 cent = 10000000000; // 10^-12 to the cent
        const __int128 v = n < 0 ? -n : n;
        __int128 q = v / cent;
        if ((v % cent) * 2 >= cent)
            ++q;
        const __int128 redondeado = (n < 0 ? -q : q) * 100; // in ten-thousandths
        return redondeado == __int128(importe.roundHalfUp(2).raw());
    }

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

    void EscritorFacturae::direccion(pugi::xml_node persona, const QString& domicilio, const QString& codigo_postal,
        const QString& poblacion, const QString& provincia, const QString& pais)
    {
        // The longest texts the format takes for an address.
        pugi::xml_node d = hijo(persona, "AddressInSpain");
        hijo(d, "Address", corta(domicilio, 80));
        hijo(d, "PostCode", codigo_postal);
        hijo(d, "Town", corta(poblacion, 50));
        hijo(d, "Province", corta(provincia, 20));
        hijo(d, "CountryCode", pais);
    }

    QString EscritorFacturae::codigo_postal(const QVariant& valor, const QString& falta, const QString& de_quien)
    {
        QString texto;
        switch (codigo_postal_facturae(valor, texto)) {
        case CodigoPostal::Valido:
            break;
        case CodigoPostal::Falta:
            problema(falta + kNecesita);
            break;
        case CodigoPostal::NoValido:
            problema(QStringLiteral("El código postal %1 («%2») no es un código postal español de cinco cifras; la "
                                    "factura electrónica lo necesita.")
                         .arg(de_quien, valor.toString()));
            break;
        }
        return texto;
    }

    void EscritorFacturae::vendedor(pugi::xml_node partes, const db::Cursor& empresa)
    {
        const bool hay = !empresa.eof();
        const auto dato = [&](const char* nombre) {
            return hay ? texto_columna(empresa, QString::fromUtf8(nombre)) : QString();
        };
        const QString persona = settings().get(kSeccionFace, kClavePersona);
        const bool fisica = persona.isEmpty() || persona == u"Fisica";

        if (!hay)
            problema(QStringLiteral("La empresa no tiene datos en Datos de Empresa; la factura electrónica los necesita."));
        const QString nif = dato("NIF").trimmed();
        if (hay && nif.isEmpty())
            problema(QStringLiteral("La empresa no tiene NIF") + kNecesita);
        else if (hay && !nif_valido(nif))
            problema(QStringLiteral("El NIF/CIF «%1» de la empresa no es válido: su letra o dígito de control no "
                                    "corresponde. Corríjalo en Datos de Empresa; la factura electrónica necesita uno "
                                    "válido.")
                         .arg(nif));

        pugi::xml_node parte = hijo(partes, "SellerParty");
        pugi::xml_node id = hijo(parte, "TaxIdentification");
        hijo(id, "PersonTypeCode", fisica ? QStringLiteral("F") : QStringLiteral("J"));
        hijo(id, "ResidenceTypeCode", QStringLiteral("R"));
        hijo(id, "TaxIdentificationNumber", corta(dato("NIF"), 30));
        const QString razon = dato("Razon Social");
        pugi::xml_node quien;
        if (fisica) {
            quien = hijo(parte, "Individual");
            const QStringList nombre = razon.isEmpty() ? QStringList() : parte_nombre_persona(razon);
            // A natural person needs a name and a first surname.
            if (hay && nombre.size() < 2)
                problema(QStringLiteral("La empresa es una persona física (Configuración y Firma, «Persona») y su razón "
                                        "social («%1») no tiene nombre y primer apellido; la factura electrónica los "
                                        "necesita.")
                             .arg(razon));
            const char* const elementos[] = { "Name", "FirstSurname", "SecondSurname" };
            for (qsizetype i = 0; i < nombre.size(); ++i)
                hijo(quien, elementos[i], corta(nombre[i], 40));
        } else {
            quien = hijo(parte, "LegalEntity");
            hijo(quien, "CorporateName", corta(razon, 80));
        }
        const QString cp = hay ? codigo_postal(columna(empresa, QStringLiteral("Codigo Postal")),
                                     QStringLiteral("La empresa no tiene código postal"), QStringLiteral("de la empresa"))
                               : QString();
        direccion(quien, dato("Domicilio"), cp, dato("Poblacion"), dato("Provincia"));
    }

    void EscritorFacturae::comprador(pugi::xml_node partes, const db::Cursor& factura)
    {
        const QVariant cliente = columna(factura, QStringLiteral("Cliente"));
        const QString texto_cliente = cliente.isNull() ? QString() : cliente.toString();
        QString nif;
        {
            auto c = base_empresa_abierta().openCursor(
                QStringLiteral("SELECT [NIF] FROM [Clientes] WHERE [Codigo] = ?"), { cliente });
            if (c->eof())
                problema(QStringLiteral("El cliente %1 de la factura %2 no existe; la factura electrónica necesita sus "
                                        "datos.")
                             .arg(texto_cliente.isEmpty() ? QStringLiteral("(ninguno)") : texto_cliente)
                             .arg(m_numero));
            else {
                nif = c->value(0).isNull() ? QString() : c->value(0).toString();
                if (nif.trimmed().isEmpty())
                    problema(QStringLiteral("El cliente %1 no tiene NIF").arg(texto_cliente) + kNecesita);
                else if (!nif_valido(nif))
                    problema(QStringLiteral("El NIF/CIF «%1» del cliente %2 no es válido: su letra o dígito de control "
                                            "no corresponde. Corríjalo en la ficha del cliente; la factura electrónica "
                                            "necesita uno válido.")
                                 .arg(nif.trimmed(), texto_cliente));
            }
        }
        pugi::xml_node parte = hijo(partes, "BuyerParty");
        pugi::xml_node id = hijo(parte, "TaxIdentification");
        hijo(id, "PersonTypeCode", QStringLiteral("J"));
        hijo(id, "ResidenceTypeCode", QStringLiteral("R"));
        hijo(id, "TaxIdentificationNumber", corta(nif, 30));

        if (texto_columna(factura, QStringLiteral("EntidadPublica")) == u"1") {
            pugi::xml_node centros = hijo(parte, "AdministrativeCentres");
            struct Centro {
                const char* columna;
                const char* papel;
                const char* nombre;
            };
            static const std::array<Centro, 4> kCentros { {
                { "OficinaContable", "01", "Oficina Contable" },
                { "OrganoGestor", "02", "Órgano Gestor" },
                { "UnidadTramitadora", "03", "Unidad Tramitadora" },
                { "Organoproponente", "07", "Órgano Proponente" },
            } };
            for (const Centro& k : kCentros) {
                const QString codigo = texto_columna(factura, QString::fromUtf8(k.columna));
                if (codigo.isEmpty())
                    continue;
                const QString papel = QString::fromUtf8(k.nombre);
                // A centre the table of public bodies lacks has no name nor
                // address to give.
                const bool conocido = lee_organismo(codigo).has_value();
                if (!conocido)
                    problema(QStringLiteral("El centro «%1» (%2) de la factura %3 no está dado de alta en Organismos "
                                            "Públicos; la factura electrónica necesita su nombre y su dirección.")
                                 .arg(codigo, papel)
                                 .arg(m_numero));
                if (codigo.size() > 10)
                    problema(QStringLiteral("El código del centro «%1» (%2) tiene más de 10 caracteres; la factura "
                                            "electrónica no lo admite.")
                                 .arg(codigo, papel));
                const auto campo = [&](const char* c) { return dime_campo_organismo(codigo, QString::fromUtf8(c)); };
                const QString nombre = campo("Name");
                pugi::xml_node centro = hijo(centros, "AdministrativeCentre");
                hijo(centro, "CentreCode", codigo);
                hijo(centro, "RoleTypeCode", QString::fromUtf8(k.papel));
                hijo(centro, "Name", corta(nombre, 40));
                // The centre's postal code takes the five digits of every
                // other postal code of the file; no country means Spain.
                const QString cp = conocido
                    ? codigo_postal(campo("PostCode"),
                          QStringLiteral("El centro «%1» (%2) no tiene código postal").arg(codigo, papel),
                          QStringLiteral("del centro «%1»").arg(codigo))
                    : QString();
                const QString pais = campo("CountryCode");
                direccion(centro, campo("Address"), cp, campo("Town"), campo("Province"),
                    pais.isEmpty() ? QStringLiteral("ESP") : pais);
                hijo(centro, "CentreDescription", corta(nombre, 2500));
            }
        }

        pugi::xml_node entidad = hijo(parte, "LegalEntity");
        hijo(entidad, "CorporateName", corta(texto_columna(factura, QStringLiteral("Razon Social")), 80));
        const QString cp = codigo_postal(columna(factura, QStringLiteral("Codigo Postal")),
            QStringLiteral("La factura %1 no tiene el código postal del cliente").arg(m_numero),
            QStringLiteral("del cliente en la factura %1").arg(m_numero));
        direccion(entidad, texto_columna(factura, QStringLiteral("Domicilio")), cp,
            texto_columna(factura, QStringLiteral("Poblacion")), texto_columna(factura, QStringLiteral("Provincia")));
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
        const QDate dia = fecha.isNull() ? QDate() : fecha.toDate();
        if (!dia.isValid())
            problema(QStringLiteral("La factura %1 no tiene fecha").arg(m_numero) + QStringLiteral("; la factura "
                                                                                             "electrónica la necesita."));
        hijo(emision, "IssueDate", dia.isValid() ? dia.toString(QStringLiteral("yyyy-MM-dd")) : QString());
        hijo(emision, "InvoiceCurrencyCode", QStringLiteral("EUR"));
        hijo(emision, "TaxCurrencyCode", QStringLiteral("EUR"));
        hijo(emision, "LanguageName", QStringLiteral("es"));
        const QString operacion = texto_columna(factura, QStringLiteral("OperacionFace"));
        // The format takes 20 characters of each reference.
        if (!operacion.isEmpty())
            hijo(emision, "ReceiverTransactionReference", corta(operacion, 20));
        const QString expediente = texto_columna(factura, QStringLiteral("ExpedienteFace"));
        if (!expediente.isEmpty())
            hijo(emision, "FileReference", corta(expediente, 20));

        // The totals of the same invoice, each through the totals service;
        // the breakdown slots it leaves are this invoice's.
        const Currency dto_pp = Currency::fromDouble(total(QStringLiteral("Importe Dto. PP")));
        const Currency neto = Currency::fromDouble(total(QStringLiteral("Suma Neto")));
        const Currency gastos = Currency::fromDouble(total(QStringLiteral("Gastos")));
        const Currency portes = Currency::fromDouble(total(QStringLiteral("Portes")));
        // The tax rows as the invoice prints them, every rate, each with the
        // surcharge its own lines carry, from the one reckoning of the
        // invoice; their amounts add up to the taxes its total holds.
        const documentos::TotalesDocumento calculo = documentos::calcula_documento(m_numero, kFacturasVenta);
        const documentos::FilasImpuesto filas = documentos::filas_impuesto(calculo, 2);
        m_calculo = calculo;

        pugi::xml_node impuestos = hijo(factura_xml, "TaxesOutputs");
        pugi::xml_node totales = hijo(factura_xml, "InvoiceTotals");
        pugi::xml_node items = hijo(factura_xml, "Items");
        QSet<int32_t> notas;
        for (; !lineas.eof(); lineas.moveNext())
            linea(items, lineas, notas);

        // A surcharge goes in the element of its own rate, on that rate's
        // whole base: one that lines of several rates carry, or that only
        // some lines of its rate carry, has no place of its own.
        for (const documentos::SlotImpuesto& r : filas.sueltos)
            problema(QStringLiteral("La factura %1 tiene un recargo de equivalencia del %2 % que no corresponde a "
                                    "un solo tipo de IVA; la factura electrónica pone un recargo en cada tipo.")
                         .arg(m_numero)
                         .arg(texto_tipo_impuesto(r.tipo)));
        for (const documentos::FilaImpuesto& f : filas.filas)
            if (f.re && f.re->base != f.iva.base)
                problema(QStringLiteral("La factura %1 lleva el recargo de equivalencia del %2 % solo en parte de las "
                                        "líneas al %3 % de IVA; la factura electrónica pone el recargo sobre toda la "
                                        "base de su tipo.")
                             .arg(m_numero)
                             .arg(texto_tipo_impuesto(f.re->tipo), texto_tipo_impuesto(f.iva.tipo)));
        Currency impuestos_repercutidos;
        for (const documentos::FilaImpuesto& f : filas.filas) {
            pugi::xml_node tax = hijo(impuestos, "Tax");
            hijo(tax, "TaxTypeCode", m_impuesto);
            hijo(tax, "TaxRate", texto_tipo_impuesto(f.iva.tipo));
            hijo(hijo(tax, "TaxableBase"), "TotalAmount", dos_decimales(f.iva.base));
            hijo(hijo(tax, "TaxAmount"), "TotalAmount", dos_decimales(f.iva.cuota));
            impuestos_repercutidos += f.iva.cuota;
            if (f.re) {
                hijo(tax, "EquivalenceSurcharge", formatea_dos_decimales(f.re->tipo));
                hijo(hijo(tax, "EquivalenceSurchargeAmount"), "TotalAmount", dos_decimales(f.re->cuota));
                impuestos_repercutidos += f.re->cuota;
            }
        }

        // The invoice's own charges and carriage go on as general
        // surcharges, so that the totals add up as the format defines them.
        const QVariant pp = columna(factura, QStringLiteral("Descuento PP"));
        const double por_pp = pp.isNull() ? 0.0 : pp.toDouble();
        // The discount the page prints beside the lines holds what each
        // delivery note takes off on its own besides the invoice's own: the
        // notes' lines go at their own prices, so each note's discount is a
        // general discount of its own.
        Currency dto_notas;
        for (const documentos::DescuentoAlbaran& d : calculo.dtopp_albaranes)
            dto_notas += d.importe;
        const Currency dto_propio = dto_pp - dto_notas;
        // A discount is written when its rate is a whole unit or more, and
        // whenever it takes something off, however small its rate: the
        // lines' gross amounts then add up to the invoice's.
        const bool hay_pp = std::rint(por_pp) != 0.0 || (por_pp != 0.0 && dto_propio != Currency());
        // An invoice reckoned as the ticket it was made of: its bases, worked
        // out of the ticket's amount, leave a little of what its lines add
        // up to (or go past it); that is a general discount (or surcharge),
        // so the lines, the gross amount and the total reconcile.
        const documentos::ReglaTotales regla
            = documentos::regla_totales_de(columna(factura, documentos::kColumnaReglaTotales));
        const bool de_ticket = regla == documentos::ReglaTotales::ImpuestosIncluidos;
        Currency bruto = dto_pp + neto;
        Currency redondeo = !hay_pp && de_ticket ? dto_propio : Currency();
        // An invoice stored before the upgrade rounded its net once over
        // unrounded lines: what the listed lines, each to the cent, leave of
        // it (or go past it) is a rounding, so that the lines, the gross
        // amount and the total reconcile.
        // Its tax rows, each printed to the cent, can likewise leave a cent of
        // the taxes its total holds: a rounding charge (or discount) before
        // taxes, so that every row stays the one printed and the file still
        // reaches the invoice's total.
        Currency desfase;
        if (regla == documentos::ReglaTotales::Anterior) {
            const Currency sobra = m_neto_lineas - bruto;
            const Currency tope = Currency::fromRaw(50 * (m_lineas + 1)); // half a cent a line, and the net's
            if (sobra <= tope && -sobra <= tope) {
                redondeo += sobra;
                bruto = m_neto_lineas;
            }
            Currency total_factura;
            if (Currency::parse(m_total, total_factura)) {
                const Currency falta = total_factura - (neto + gastos + portes + impuestos_repercutidos);
                const Currency tope_impuestos = Currency::fromRaw(50 * int64_t(2 * filas.filas.size() + 1));
                if (falta <= tope_impuestos && -falta <= tope_impuestos) {
                    desfase = falta;
                    redondeo -= falta;
                }
            }
        }
        const Currency rebaja_redondeo = redondeo > Currency() ? redondeo : Currency();
        const Currency ajuste = redondeo < Currency() ? -redondeo : Currency();
        const Currency rebaja = (hay_pp ? dto_propio : Currency()) + dto_notas + rebaja_redondeo;
        const QString cero = QStringLiteral("0.0");
        hijo(totales, "TotalGrossAmount", dos_decimales(bruto));
        if (rebaja != Currency() || hay_pp) {
            pugi::xml_node descuentos = hijo(totales, "GeneralDiscounts");
            // A rate is of the gross amount, as the format applies it; the
            // invoice's own discount after the notes' is of what they leave,
            // and a note's of its own lines as listed: such a rate goes in
            // the reason, with the base it is of. A rate is stated only where
            // it gives the amount to the cent; a discount it does not give
            // (a note of the other currency, converted rate by rate) names
            // no rate.
            if (hay_pp) {
                pugi::xml_node d = hijo(descuentos, "Discount");
                if (dto_notas == Currency()) {
                    hijo(d, "DiscountReason", QStringLiteral("Descuento PP"));
                    const QString tasa = formatea_dos_decimales(por_pp);
                    if (es_tasa_de(tasa, bruto, dto_propio))
                        hijo(d, "DiscountRate", tasa);
                } else {
                    const QString tasa = texto_tipo_impuesto(por_pp);
                    hijo(d, "DiscountReason",
                        es_tasa_de(tasa, bruto - dto_notas, dto_propio)
                            ? QStringLiteral("Descuento PP %1 % tras los descuentos de los albaranes").arg(tasa)
                            : QStringLiteral("Descuento PP tras los descuentos de los albaranes"));
                }
                hijo(d, "DiscountAmount", dos_decimales(dto_propio));
            }
            for (const documentos::DescuentoAlbaran& n : calculo.dtopp_albaranes) {
                pugi::xml_node d = hijo(descuentos, "Discount");
                const QString tasa = texto_tipo_impuesto(n.por);
                const auto listadas = m_lineas_nota.find(n.numero);
                const bool con_tasa
                    = n.por != 0 && listadas != m_lineas_nota.end() && es_tasa_de(tasa, listadas->second, n.importe);
                hijo(d, "DiscountReason",
                    con_tasa ? QStringLiteral("Descuento PP %1 % del albarán nº %2").arg(tasa).arg(n.numero)
                             : QStringLiteral("Descuento PP del albarán nº %1").arg(n.numero));
                hijo(d, "DiscountAmount", dos_decimales(n.importe));
            }
            if (rebaja_redondeo != Currency()) {
                pugi::xml_node d = hijo(descuentos, "Discount");
                hijo(d, "DiscountReason", QStringLiteral("Redondeo"));
                hijo(d, "DiscountAmount", dos_decimales(rebaja_redondeo));
            }
        }
        const bool hay_cargos = gastos != Currency() || portes != Currency() || ajuste != Currency();
        if (hay_cargos) {
            pugi::xml_node cargos = hijo(totales, "GeneralSurcharges");
            for (const auto& [motivo, importe] : { std::pair { QStringLiteral("Gastos"), gastos },
                     std::pair { QStringLiteral("Portes"), portes }, std::pair { QStringLiteral("Redondeo"), ajuste } }) {
                if (importe == Currency())
                    continue;
                pugi::xml_node cargo = hijo(cargos, "Charge");
                hijo(cargo, "ChargeReason", motivo);
                hijo(cargo, "ChargeAmount", dos_decimales(importe));
            }
        }
        hijo(totales, "TotalGeneralDiscounts", hay_pp || rebaja != Currency() ? dos_decimales(rebaja) : cero);
        hijo(totales, "TotalGeneralSurcharges", hay_cargos ? dos_decimales(gastos + portes + ajuste) : cero);
        hijo(totales, "TotalGrossAmountBeforeTaxes", dos_decimales(neto + gastos + portes + desfase));
        hijo(totales, "TotalTaxOutputs", dos_decimales(impuestos_repercutidos));
        hijo(totales, "TotalTaxesWithheld", cero);
        hijo(totales, "InvoiceTotal", m_total);
        hijo(totales, "TotalOutstandingAmount", m_total);
        hijo(totales, "TotalExecutableAmount", m_total);
        hijo(totales, "TotalReimbursableExpenses", cero);

        // The format needs one line at least; a line without a description
        // is filed like any other, so only an invoice with no line to file
        // (none, or none with a description or an amount) is refused.
        if (m_lineas == 0)
            problema(QStringLiteral("La factura %1 no tiene ninguna línea con descripción o importe; la factura "
                                    "electrónica necesita al menos una.")
                         .arg(m_numero));
    }

    void EscritorFacturae::linea(pugi::xml_node items, db::Cursor& lineas, QSet<int32_t>& notas)
    {
        // A line that stands for a delivery note is the note's lines, as the
        // printed invoice shows them (a note pulled in twice, or one that
        // refers back to itself, once).
        const int iArticulo = lineas.fieldIndex(QStringLiteral("Articulo"));
        if (iArticulo >= 0 && es_linea_albaran(lineas.value(iArticulo))) {
            const int32_t nota = documentos::numero_albaran_referido(lineas.text(iArticulo));
            if (nota == 0 || notas.contains(nota))
                return;
            notas.insert(nota);
            // What the note's lines (and those of notes it refers to) add
            // up to as listed: the base its own discount's rate is of.
            const Currency antes = m_neto_lineas;
            const QString clase = documentos::tipo_albaran_referido(kFacturasVenta);
            db::Database& base = base_empresa_abierta();
            auto cab = base.openCursor(
                QStringLiteral("SELECT [Moneda] FROM [Cabecera %1] WHERE [Numero] = ?").arg(clase), { nota });
            // A note of pesetas lists its lines in the file's euros, as the
            // printed invoice does: each price converted once and per rate
            // what that leaves of the base the totals convert.
            documentos::DocumentoEntrada entrada;
            entrada.tipo = clase;
            entrada.cabecera.numero = nota;
            entrada.cabecera.moneda = cab->eof() || db::isNull(cab->value(0)) ? 2 : int(db::toLong(cab->value(0)));
            auto del_albaran = base.openCursor(
                QStringLiteral("SELECT * FROM [Lineas %1] WHERE [Numero] = ? ORDER BY [Linea]").arg(clase), { nota });
            const auto numero = [&](const char* c) {
                const int i = del_albaran->fieldIndex(QString::fromLatin1(c));
                return i < 0 ? 0.0 : del_albaran->number(i);
            };
            struct LeidaNota {
                QString articulo, descripcion;
                double cantidad, precio, descuento, iva, re;
            };
            std::vector<LeidaNota> leidas;
            const int iArt = del_albaran->fieldIndex(QStringLiteral("Articulo"));
            const int iDes = del_albaran->fieldIndex(QStringLiteral("Descripcion"));
            for (; !del_albaran->eof(); del_albaran->moveNext()) {
                LeidaNota l { iArt < 0 ? QString() : del_albaran->text(iArt),
                    iDes < 0 ? QString() : del_albaran->text(iDes), numero("Cantidad"), numero("Precio"),
                    numero("Descuento"), numero("IVA"), numero("RE") };
                if (es_linea_albaran(l.articulo))
                    linea(items, *del_albaran, notas);
                entrada.lineas.push_back({ l.articulo, l.cantidad, l.precio, l.descuento, l.iva, l.re });
                leidas.push_back(std::move(l));
            }
            const documentos::LineasNotaEnDocumento en
                = documentos::lineas_nota_en_documento(entrada, 2, documentos::reglas_empresa());
            for (size_t i = 0; i < leidas.size(); ++i) {
                const LeidaNota& l = leidas[i];
                if (es_linea_albaran(l.articulo))
                    continue;
                escribe_linea(
                    items, l.descripcion, l.articulo, l.cantidad, en.precios[i].toDouble(), l.descuento, l.iva, l.re);
            }
            for (const documentos::AjusteLineasNota& a : en.ajustes)
                escribe_linea(items, documentos::kRedondeoCambioMoneda, {}, 1, a.importe.toDouble(), 0, a.iva, a.re);
            m_lineas_nota[nota] = m_neto_lineas - antes;
            return;
        }
        const int iDescripcion = lineas.fieldIndex(QStringLiteral("Descripcion"));
        const QString descripcion = iDescripcion < 0 ? QString() : lineas.text(iDescripcion);
        double cantidad = lineas.number(lineas.fieldIndex(QStringLiteral("Cantidad")));
        double precio = lineas.number(lineas.fieldIndex(QStringLiteral("Precio")));
        double descuento = lineas.number(lineas.fieldIndex(QStringLiteral("Descuento")));
        // A make-up line goes as the invoice prints it: one unit at its amount.
        if (const int iLinea = lineas.fieldIndex(QStringLiteral("Linea")); iLinea >= 0) {
            if (const auto a = documentos::importe_ajuste(m_calculo, int32_t(std::llround(lineas.number(iLinea))))) {
                cantidad = 1;
                precio = a->toDouble();
                descuento = 0;
            }
        }
        const double tipo = lineas.number(lineas.fieldIndex(QStringLiteral("IVA")));
        const int iRe = lineas.fieldIndex(QStringLiteral("RE"));
        const double recargo = iRe < 0 ? 0.0 : lineas.number(iRe);
        const QString articulo = iArticulo < 0 ? QString() : lineas.text(iArticulo);
        escribe_linea(items, descripcion, articulo, cantidad, precio, descuento, tipo, recargo);
    }

    void EscritorFacturae::escribe_linea(pugi::xml_node items, const QString& descripcion, const QString& articulo,
        double cantidad, double precio, double descuento, double tipo, double recargo)
    {
        // The line's amounts as the invoice prints and totals them.
        const Currency bruto = documentos::bruto_linea(cantidad, precio, 2);
        const Currency neto_linea = documentos::importe_linea(cantidad, precio, descuento, 2);
        // Every line the totals count is filed, so that the lines add up to
        // the gross amount: one without a description goes under its
        // article's code, or a plain text; one without description nor
        // amount counts nothing.
        QString texto = descripcion;
        if (descripcion.trimmed().isEmpty()) {
            if (bruto == Currency() && neto_linea == Currency())
                return;
            texto = articulo.trimmed().isEmpty() ? QStringLiteral("Sin descripción") : articulo.trimmed();
        }

        ++m_lineas;
        m_neto_lineas += neto_linea;
        pugi::xml_node l = hijo(items, "InvoiceLine");
        hijo(l, "ItemDescription", corta(texto, 2500));
        hijo(l, "Quantity", formatea_dos_decimales(cantidad));
        hijo(l, "UnitOfMeasure", QStringLiteral("01"));
        hijo(l, "UnitPriceWithoutTax", formatea_cuatro_decimales(precio));
        hijo(l, "TotalCost", dos_decimales(bruto));
        if (descuento != 0 && precio * descuento != 0) {
            pugi::xml_node d = hijo(hijo(l, "DiscountsAndRebates"), "Discount");
            hijo(d, "DiscountReason", QStringLiteral("Descueto Lineal"));
            // The line's net is its exact amount less the discount, rounded
            // once; its rate of the cost rounded first can be a cent away,
            // and then the rate is not stated as the cost's.
            const QString tasa = formatea_dos_decimales(descuento);
            if (es_tasa_de(tasa, bruto, bruto - neto_linea))
                hijo(d, "DiscountRate", tasa);
            hijo(d, "DiscountAmount", dos_decimales(bruto - neto_linea));
        }
        hijo(l, "GrossAmount", dos_decimales(neto_linea));
        pugi::xml_node tax = hijo(hijo(l, "TaxesOutputs"), "Tax");
        hijo(tax, "TaxTypeCode", m_impuesto);
        hijo(tax, "TaxRate", formatea_dos_decimales(tipo));
        hijo(hijo(tax, "TaxableBase"), "TotalAmount", dos_decimales(neto_linea));
        hijo(hijo(tax, "TaxAmount"), "TotalAmount", dos_decimales(documentos::porcentaje_de(neto_linea, tipo, 2)));
        if (recargo != 0) {
            hijo(tax, "EquivalenceSurcharge", formatea_dos_decimales(recargo));
            hijo(hijo(tax, "EquivalenceSurchargeAmount"), "TotalAmount",
                dos_decimales(documentos::porcentaje_de(neto_linea, recargo, 2)));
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

        // Every amount of the file is in euros (InvoiceCurrencyCode): the
        // totals come in the main currency, the lines and the tax breakdown
        // in the invoice's own one, so both must be the euro.
        const QVariant moneda = columna(*factura, QStringLiteral("Moneda"));
        if (moneda.isNull() || moneda.toInt() != 2)
            problema(
                QStringLiteral("La factura %1 no está en euros; la factura electrónica va en euros.").arg(m_numero));
        if (estado().MonedaPrincipal != 2)
            problema(QStringLiteral("La moneda principal de la empresa no es el euro; la factura electrónica lleva sus "
                                    "importes en euros."));
        m_total = formatea_dos_decimales(total_texto(QStringLiteral("Total")));
        m_impuesto = settings().get(kSeccionFace, kClaveImpuesto);
        if (m_impuesto.isEmpty())
            m_impuesto = QStringLiteral("01");
        if (!codigo_impuesto_valido(m_impuesto))
            problema(QStringLiteral("El código de impuesto «%1» (Configuración y Firma) no es un código de la factura "
                                    "electrónica: son dos cifras, de 01 a 29.")
                         .arg(m_impuesto));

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
        // What the format cannot take is refused before anything is written.
        if (!m_problemas.isEmpty())
            throw VqError(err::Generic, m_problemas.join(u'\n'));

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

namespace {
    // The files of an invoice in Face/ that its data no longer give: the
    // earlier file and its signed copy go, so that neither can be sent.
    void quita_ficheros_anteriores(const ContextoFacturae& c)
    {
        for (const QString& ruta : { c.ruta, c.ruta_firmada })
            if (QFileInfo::exists(ruta))
                QFile::remove(ruta);
    }
} // namespace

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
        // The invoice as it stands cannot be a Facturae file: an earlier
        // file of it no longer tells its data.
        if (e.numero() == err::Generic || e.numero() == err::Overflow)
            quita_ficheros_anteriores(c);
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

    // The file as written, read back and checked against the official
    // schema: only a file the schema takes is kept and announced.
    QFile escrito(c.ruta);
    const QByteArray leido = escrito.open(QIODevice::ReadOnly) ? escrito.readAll() : QByteArray();
    escrito.close();
    const ComprobacionFacturae comprobacion = comprueba_esquema_facturae(leido);
    if (!comprobacion.valido) {
        quita_ficheros_anteriores(c);
        r.error = comprobacion.esquema_leido
            ? QStringLiteral("El fichero de la factura %1 no cumple el esquema oficial de Facturae 3.2.2 y no se ha "
                             "guardado. %2 Corrija ese dato y vuelva a generar la factura.")
                  .arg(numero)
                  .arg(comprobacion.motivo)
            : QStringLiteral("El fichero de la factura %1 no se ha guardado: %2").arg(numero).arg(comprobacion.motivo);
        try {
            escribe_linea_log(QStringLiteral("Facturae %1: %2").arg(numero).arg(comprobacion.detalle));
        } catch (const std::exception&) {
            // A log that cannot be written loses the line; the person is told.
        }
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
