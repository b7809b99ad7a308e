// The Facturae file of a stored sales invoice: number texts and the values
// worked out once, the element tree of whole invoices, saving, the signing
// tool through a stand-in program, and the FACe window.

#include "core/estado.h"
#include "core/formato.h"
#include "core/validaciones.h"
#include "documents/documentos.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "integrations/datosface.h"
#include "integrations/esquemafacturae.h"
#include "integrations/facturae.h"
#include "integrations/frmface.h"
#include "integrations/registro.h"
#include "platform/paths.h"
#include "platform/ui/qtwindowservices.h"
#include "printing/exportahtml.h"
#include "schema/ficherosiniciales.h"
#include "tests/documents/empresa_documentos.h"
#include "tests/support/calculoexacto.h"
#include "tests/support/impresionqt.h"
#include "tests/support/worklog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <functional>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace vq {
// GoogleTest finds this printer by the namespace of its argument, so it has to stand in vq beside
// Currency and outside the unnamed namespace below. A failed EXPECT_EQ on two amounts then shows
// them as decimal texts instead of the raw bytes of the objects.
void PrintTo(const Currency& v, std::ostream* os) { *os << v.toString().toStdString(); }
}

namespace vq::integraciones {
namespace {

    // The element tree as lines "path=text" in document order, the path
    // below the root; the root's name and attributes as the first line.
    QStringList arbol_facturae(const QByteArray& xml)
    {
        // Two stacks grow and shrink together: ruta holds the names from the root down to the open
        // element, and abiertas the index in lineas of the line each of them wrote. An element had
        // no children exactly when its own line is still the last one at its end tag.
        QStringList lineas;
        QXmlStreamReader r(xml);
        QStringList ruta;
        QList<qsizetype> abiertas; // the line of each open element
        QString texto;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                // The root alone is written with its prefix and its namespace declarations, as the
                // comparison has to notice a changed namespace. Every element below it goes by its
                // local name, so a prefix on a child would not show in the tree.
                if (ruta.isEmpty()) {
                    QString raiz = r.qualifiedName().toString();
                    for (const auto& ns : r.namespaceDeclarations())
                        raiz += QStringLiteral(" xmlns:%1=%2").arg(ns.prefix(), ns.namespaceUri());
                    lineas << raiz;
                } else {
                    // At this point ruta holds the ancestors but not yet the element itself, and
                    // mid(1) drops the root. With Facturae, FileHeader and Batch open,
                    // InvoicesCount gives "FileHeader/Batch/InvoicesCount="; a direct child of the
                    // root has nothing before it, so no slash is put in front of its name.
                    lineas << ruta.mid(1).join(u'/') + (ruta.size() > 1 ? QStringLiteral("/") : QString())
                            + r.name().toString() + u'=';
                }
                ruta << r.name().toString();
                abiertas << lineas.size() - 1;
                texto.clear();
            } else if (r.isCharacters()) {
                // The reader may hand over one text in several pieces, for instance around a
                // character reference, so the pieces are joined. Indentation between tags lands
                // here too and is thrown away by the clear at the next start or end tag.
                texto += r.text().toString();
            } else if (r.isEndElement()) {
                // Only an element without children has a text of its own.
                if (abiertas.last() == lineas.size() - 1 && ruta.size() > 1)
                    lineas.last() += texto;
                // The text is dropped whether or not it was used, so that what stands between two
                // closing tags does not end up in the next element. Names and line indexes are
                // popped as a pair to keep both stacks at the same depth.
                texto.clear();
                ruta.removeLast();
                abiertas.removeLast();
            }
        }
        // A parse error ends the loop above, and this reports it without stopping the test: the
        // caller gets the lines read up to the error, and its own comparison then shows where the
        // tree broke off.
        EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
        return lineas;
    }

    // The official schema, read once from the test data; the signature
    // schema it imports is found beside it, and nothing is ever fetched.
    xmlExternalEntityLoader g_cargador_libxml = nullptr;
    // Once installed, this loader answers for the whole process, so a schema or document that asks
    // for a network address fails the running test and gets nothing. Everything else, a null url
    // included, goes on to the loader that was there before, which is how the imported schema
    // beside the main one is read from disk.
    xmlParserInputPtr sin_red(const char* url, const char* id, xmlParserCtxtPtr ctxt)
    {
        for (const char* esquema : { "http:", "https:", "ftp:" })
            if (url && std::strncmp(url, esquema, std::strlen(esquema)) == 0) {
                ADD_FAILURE() << "the schema asked for " << url;
                return nullptr;
            }
        return g_cargador_libxml(url, id, ctxt);
    }
    // The user pointer must be a live QStringList, as both callers below pass it. The line number
    // is kept because the message alone does not say which of several equal elements is meant;
    // trimmed removes the line end that libxml2 puts after its messages.
    void anota_error(void* errores, const xmlError* e)
    {
        static_cast<QStringList*>(errores)->append(
            QStringLiteral("line %1: %2").arg(e->line).arg(QString::fromUtf8(e->message).trimmed()));
    }
    xmlSchemaPtr esquema_facturae()
    {
        // The static is filled by the first call and kept until the process ends, as parsing the
        // schema for each invoice would be slow with the dozens of files checked here. A failed
        // parse is kept as well: later calls return the same null and errores_esquema answers "no
        // schema".
        static xmlSchemaPtr esquema = [] {
            // The earlier loader has to be saved before sin_red replaces it, and just once: saving
            // it again after the change would make sin_red its own successor and have it call
            // itself without end.
            if (!g_cargador_libxml) {
                g_cargador_libxml = xmlGetExternalEntityLoader();
                xmlSetExternalEntityLoader(sin_red);
            }
            const QByteArray ruta
                = QFile::encodeName(QDir(QStringLiteral(VQ_HOJAS_PRUEBA)).filePath(QStringLiteral("facturae/Facturaev3_2_2.xsd")));
            xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(ruta.constData());
            QStringList errores;
            // A lambda without captures converts to the plain function pointer libxml2 expects, so
            // the list travels as user data. The list is a local of this initialiser and the
            // context that points to it is freed before the initialiser returns.
            xmlSchemaSetParserStructuredErrors(ctx, [](void* d, xmlErrorPtr e) { anota_error(d, e); }, &errores);
            xmlSchemaPtr s = xmlSchemaParse(ctx);
            // The parser context is no longer needed once the schema is built; the schema is an
            // object of its own and stays usable. The check that follows is an EXPECT because a
            // fatal ASSERT cannot be used in a function that returns a value.
            xmlSchemaFreeParserCtxt(ctx);
            EXPECT_NE(s, nullptr) << errores.join(u'\n').toStdString();
            return s;
        }();
        return esquema;
    }
    // What the official Facturae 3.2.2 schema finds wrong in a file: empty
    // for a valid one.
    QString errores_esquema(const QByteArray& xml)
    {
        // The result is empty for a valid file and a text for anything else, including a schema
        // that could not be read and bytes that are no XML. Callers compare with the empty text,
        // so each of these failures makes the test fail with its reason shown.
        xmlSchemaPtr esquema = esquema_facturae();
        if (!esquema)
            return QStringLiteral("no schema");
        QStringList errores;
        // The name "facturae.xml" is just a label for messages, since the document comes from
        // memory, and XML_PARSE_NONET keeps the parser off the network. An empty array, which is
        // what fichero gives for a file it cannot open, yields a null document here and so "not
        // well-formed XML".
        xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "facturae.xml", nullptr, XML_PARSE_NONET);
        if (!doc)
            return QStringLiteral("not well-formed XML");
        xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema);
        xmlSchemaSetValidStructuredErrors(v, [](void* d, xmlErrorPtr e) { anota_error(d, e); }, &errores);
        const int r = xmlSchemaValidateDoc(v, doc);
        xmlSchemaFreeValidCtxt(v);
        xmlFreeDoc(doc);
        // The validator answers 0 for a valid document, a positive code for an invalid one and -1
        // for an internal failure. A failure that reported no message of its own gets one here;
        // otherwise the empty list would read as a valid file.
        if (r != 0 && errores.isEmpty())
            errores << QStringLiteral("validation failed (%1)").arg(r);
        return errores.join(u'\n');
    }

    // The loop runs to the longer of the two lists, so an element too many or too few shows up
    // against "<nothing>". The first difference ends the comparison, because after one element is
    // inserted or lost all the following ones are shifted. ASSERT_EQ leaves this function only,
    // and the calling test goes on.
    void compara_arbol(const QStringList& real, const QStringList& esperado)
    {
        const qsizetype n = std::max(real.size(), esperado.size());
        for (qsizetype i = 0; i < n; ++i) {
            const QString a = i < real.size() ? real[i] : QStringLiteral("<nothing>");
            const QString b = i < esperado.size() ? esperado[i] : QStringLiteral("<nothing>");
            ASSERT_EQ(a.toStdString(), b.toStdString()) << "element " << i;
        }
    }

    TEST(FacturaeTextos, NumbersCodesAndNamesAsTheFileWritesThem)
    {
        // One value and its two expected texts: amounts, percentages and quantities go into the
        // file with two decimals, unit prices with four.
        struct Caso {
            double valor;
            const char* dos;
            const char* cuatro;
        };
        // Halves go away from zero: 0.125 gives 0.13 and -0.125 gives -0.13. The double nearest to
        // 1.005 lies slightly below it and still has to give 1.01, so rounding the bare binary
        // value would fail. A result of zero loses its sign, as -0.001 gives "0.00", while four
        // decimals keep "-0.0010"; 999.995 checks the carry into a new digit.
        for (const Caso& c : std::initializer_list<Caso> { { 1234.5, "1234.50", "1234.5000" }, { 0, "0.00", "0.0000" },
                 { 0.125, "0.13", "0.1250" }, { -0.125, "-0.13", "-0.1250" }, { 2.03125, "2.03", "2.0313" },
                 { 1.005, "1.01", "1.0050" }, { 999.995, "1000.00", "999.9950" }, { -0.001, "0.00", "-0.0010" },
                 { 27.000000000000004, "27.00", "27.0000" }, { 1e9, "1000000000.00", "1000000000.0000" } }) {
            EXPECT_EQ(formatea_dos_decimales(c.valor), QString::fromUtf8(c.dos)) << c.valor;
            EXPECT_EQ(formatea_cuatro_decimales(c.valor), QString::fromUtf8(c.cuatro)) << c.valor;
        }
        // The regional texts of the totals service.
        EXPECT_EQ(formatea_dos_decimales(QStringLiteral("1.234,5")), QStringLiteral("1234.50"));
        // Given as text, the point groups thousands and the comma is the decimal mark: "1.234,5"
        // is 1234.50 and not 1.2345. The result is in the file's own notation, with a point and no
        // grouping.
        EXPECT_EQ(formatea_dos_decimales(QStringLiteral("-7,1")), QStringLiteral("-7.10"));
        EXPECT_EQ(formatea_dos_decimales(QStringLiteral("1.234,56")), QStringLiteral("1234.56"));

        // A rate is written as short as it can be, without trailing zeros. The tax list of the
        // invoice uses this form, "21", whereas the tax of a single line states the same rate with
        // two decimals, "21.00"; the element table further down expects both.
        EXPECT_EQ(texto_tipo_impuesto(21), QStringLiteral("21"));
        EXPECT_EQ(texto_tipo_impuesto(10.5), QStringLiteral("10.5"));
        EXPECT_EQ(texto_tipo_impuesto(0), QStringLiteral("0"));

        // A postal code stored as a number has lost its leading zero, so 8001 has to come back as
        // 08001, from a number and from a text alike. A code that is not a number, such as a
        // foreign one, passes unchanged, and a null gives an empty text instead of five zeros.
        EXPECT_EQ(mascara_codigo_postal(8001), QStringLiteral("08001"));
        EXPECT_EQ(mascara_codigo_postal(28001), QStringLiteral("28001"));
        EXPECT_EQ(mascara_codigo_postal(QStringLiteral("8001")), QStringLiteral("08001"));
        EXPECT_EQ(mascara_codigo_postal(QStringLiteral("AD500")), QStringLiteral("AD500"));
        EXPECT_EQ(mascara_codigo_postal(QVariant()), QString());

        // The first word is the name, the second the first surname, and whatever follows stays
        // together as the second surname, so there are three parts at most. Two blanks in a row
        // leave an empty part between them, and the surname then moves to the third place; the
        // test of the natural person below meets this in a whole file.
        const QList<std::pair<QString, QStringList>> nombres {
            { QStringLiteral("Ana"), { QStringLiteral("Ana") } },
            { QStringLiteral("Ana Ruiz"), { QStringLiteral("Ana"), QStringLiteral("Ruiz") } },
            { QStringLiteral("Ana Ruiz Gil"), { QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("Gil") } },
            { QStringLiteral("Ana  Ruiz"), { QStringLiteral("Ana"), QString(), QStringLiteral("Ruiz") } },
            { QStringLiteral("Ana Ruiz Gil de Sola"),
                { QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("Gil de Sola") } },
        };
        for (const auto& [razon, partes] : nombres)
            EXPECT_EQ(parte_nombre_persona(razon), partes) << razon.toStdString();
    }

    TEST(FacturaeTextos, SeriesSplitAndFileNames)
    {
        // The paths that contexto_facturae returns start at the program folder, which the
        // environment points to a temporary one; without it the expectations on ruta below would
        // have no folder to compare with.
        test::TestEnvironment env;
        struct Caso {
            int32_t numero;
            const char* serie;
            const char* numero_serie;
        };
        // 2400015 is 24 x 100000 + 15 and splits into series 24 and number 15. A short number such
        // as 15 stays whole under series 0, and so does the eight-digit 12345678, which is not cut
        // into 123 and 45678. 2400000 keeps its series and gets the number 0, not an empty text.
        for (const Caso& c : std::initializer_list<Caso> {
                 { 2400015, "24", "15" }, { 15, "0", "15" }, { 12345678, "0", "12345678" }, { 2400000, "24", "0" } }) {
            const ContextoFacturae x = contexto_facturae(c.numero);
            EXPECT_EQ(x.serie, QString::fromUtf8(c.serie)) << c.numero;
            EXPECT_EQ(x.numero_serie, QString::fromUtf8(c.numero_serie)) << c.numero;
            EXPECT_EQ(x.ruta, QDir(env.folder()).filePath(QStringLiteral("Face/%1.xml").arg(c.numero)));
            EXPECT_EQ(x.ruta_firmada,
                QDir(env.folder()).filePath(QStringLiteral("Face/%1.xml_signed.xsig").arg(c.numero)));
        }
    }

    TEST(FacturaeTextos, AliasListingAndTaxTypeEntries)
    {
        // Both line ends count and empty lines are dropped. Of "dos \r" just the carriage return
        // goes: the blank before it belongs to the alias, and the signing tool later gets the
        // alias exactly as it is listed here.
        EXPECT_EQ(alias_de_listado("uno\r\ndos\r\n"), (QStringList { QStringLiteral("uno"), QStringLiteral("dos") }));
        EXPECT_EQ(alias_de_listado("uno\n\ndos \r"), (QStringList { QStringLiteral("uno"), QStringLiteral("dos ") }));
        EXPECT_TRUE(alias_de_listado("").isEmpty());
        // The codes 01 to 05 sit in rows 0 to 4 of the window's list, with or without the leading
        // zero, so "3" and "03" both give 2. Anything else, be it 07, 9, 0 or a letter, gives row
        // 5, where the user types a code by hand.
        for (const auto& [codigo, entrada] : std::initializer_list<std::pair<const char*, int>> {
                 { "01", 0 }, { "3", 2 }, { "03", 2 }, { "05", 4 }, { "07", 5 }, { "9", 5 }, { "0", 5 }, { "X", 5 } })
            EXPECT_EQ(entrada_impuesto(QString::fromUtf8(codigo)), entrada) << codigo;
        // An entry reads "code - name" and the code is what stands before the separator. An entry
        // that starts with the dash has no code and gives an empty text; the unselected entry
        // gives "0", so a caller has to treat that value as no centre.
        EXPECT_EQ(codigo_entrada_organismo(QStringLiteral("L01 - Oficina")), QStringLiteral("L01"));
        EXPECT_EQ(codigo_entrada_organismo(QStringLiteral("0 - [Sin Seleccionar]")), QStringLiteral("0"));
        EXPECT_EQ(codigo_entrada_organismo(QStringLiteral("- nada")), QString());
    }

    // The fixture holds a company, a customer and four public centres that together make a valid
    // file, and helpers that store invoices, lines and delivery notes. env and carpeta come from
    // the base class. Tests change single fields from this valid start, so that a refusal can be
    // traced to the one field they changed.
    class FacturaeTest : public test::EmpresaDocumentos {
    protected:
        // The base SetUp has to run first, as the rows written below go into the company folder it
        // prepares.
        void SetUp() override
        {
            EmpresaDocumentos::SetUp();
            // pon_datos_empresa changes the fields it is given and leaves the others, which later
            // tests use to alter just the name or the NIF. The NIF has a correct check digit, as
            // an invoice of a company without one is refused, and the postal code is a number, so
            // the file has to restore its leading zero.
            carpeta.pon_datos_empresa(test::m({ { "NIF", "B99999997" }, { "Razon Social", "Quorum Hostelería SL" },
                { "Domicilio", "Calle Mayor 1" }, { "Codigo Postal", 8001 }, { "Poblacion", "Barcelona" },
                { "Provincia", "Barcelona" } }));
            // The customer's name here differs from the one in the invoice header on purpose of
            // the comparison: the file must carry "Ayuntamiento de Teruel" from the header. The
            // NIF is not in the header at all and is read from this row through the customer's
            // code.
            carpeta.añade_fila(QStringLiteral("Clientes"),
                test::m({ { "Codigo", 7 }, { "Razon Social", "Ayto. de Teruel" }, { "NIF", "P4422500A" } }));
            carpeta.añade_filas(QStringLiteral("ORGANISMOS"),
                { centro("L01", "Oficina Contable de Teruel", "8001"), centro("L02", "Órgano gestor", "44001"),
                    centro("L03", "Unidad tramitadora", "44001"), centro("L07", "Órgano proponente", "44001") });
        }
        // The centres differ in code, name and postal code and share the rest. The postal code is
        // a text here, while the company and the invoice header keep theirs as numbers, so both
        // forms pass through the five-digit mask.
        static QVariantMap centro(const char* codigo, const char* nombre, const char* cp)
        {
            return test::m({ { "CentreCode", codigo }, { "Name", nombre }, { "Address", "Plaza Mayor 1" },
                { "PostCode", cp }, { "Town", "Teruel" }, { "Province", "Teruel" }, { "CountryCode", "ESP" } });
        }
        // The invoice of the element table: two rates, a prompt-payment
        // discount of 2 %, one line without description.
        void factura_publica(int numero, QVariantMap extra = {}, bool con_lineas = true)
        {
            // The amounts trace as follows: 3 x 10 less 10 % is 27.00, 2 x 1.50 is 3.00 and 1 x 5
            // is 5.00, a gross of 35.00. The 2 % takes off 0.70 and leaves 34.30, of which 31.36
            // is at 21 % and 2.94 at 10 %. With taxes of 6.59 and 0.29 the total is 41.18.
            QVariantMap cab = test::m({ { "Numero", numero }, { "Fecha", QDate(2024, 3, 1) }, { "Moneda", 2 },
                { "Cliente", 7 }, { "Razon Social", "Ayuntamiento de Teruel" }, { "Domicilio", "Plaza Catedral 1" },
                { "Codigo Postal", 4001 }, { "Poblacion", "Teruel" }, { "Provincia", "Teruel" }, { "Descuento PP", 2 },
                { "ExpedienteFace", "EXP/2024/7" }, { "OperacionFace", "PED-99" }, { "EntidadPublica", "1" },
                { "OficinaContable", "L01" }, { "OrganoGestor", "L02" }, { "UnidadTramitadora", "L03" },
                { "Organoproponente", "L07" } });
            // insert replaces a value that is already there, so extra can override any field of
            // the header as well as add one, for example Portes or Regla Totales.
            for (auto it = extra.cbegin(); it != extra.cend(); ++it)
                cab.insert(it.key(), it.value());
            carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"), cab);
            // With con_lineas false just the header is stored. Tests that bring their own lines
            // use this, and an invoice left in that state is itself a case, as it has to be
            // refused.
            if (con_lineas)
                carpeta.añade_filas(QStringLiteral("Lineas Facturas de Venta"),
                { linea(numero, 1, "Menú del día", 3, 10, 10, 21), linea(numero, 2, "Agua", 2, 1.5, 0, 10),
                    linea(numero, 3, "", 1, 5, 0, 21) });
        }
        static QVariantMap linea(int numero, int n, const char* texto, double cantidad, double precio, double dto, double iva)
        {
            return test::m({ { "Numero", numero }, { "Linea", n }, { "Articulo", QStringLiteral("A%1").arg(n) },
                { "Descripcion", texto }, { "Cantidad", cantidad }, { "Precio", precio }, { "Descuento", dto },
                { "IVA", iva } });
        }
        // A delivery note's header for customer 7, and the reference line
        // of an invoice that stands for it.
        void albaran(int nota, int moneda, double pp)
        {
            // The day is the note's number modulo 28 plus 1, which stays within 1 and 28 and so
            // gives a real February date for any number that is not negative. The currency is 1
            // for pesetas and 2 for euros.
            carpeta.añade_fila(QStringLiteral("Cabecera Albaranes de Venta"),
                test::m({ { "Numero", nota }, { "Moneda", moneda }, { "Fecha", QDate(2024, 2, nota % 28 + 1) },
                    { "Cliente", 7 }, { "Descuento PP", pp } }));
        }
        static QVariantMap referencia(int numero, int n, int nota)
        {
            // An article code made of ALBARA and the note's number marks the line as standing for
            // that note. Its price is zero and it has no text, so it adds nothing itself: the
            // amounts have to come from the lines stored under the note.
            QVariantMap l = linea(numero, n, "", 1, 0, 0, 0);
            l.insert(QStringLiteral("Articulo"), QStringLiteral("ALBARA%1").arg(nota));
            return l;
        }
        // A file that cannot be opened gives an empty array and no failure here. The schema check
        // that follows in the callers reports it as not well-formed.
        QByteArray fichero(const QString& ruta)
        {
            QFile f(ruta);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }
        // The file of the invoice, written and checked against the schema.
        QByteArray fichero_valido(int32_t numero)
        {
            // Both checks are EXPECTs, since the function returns a value, so after a refusal the
            // caller still gets bytes, possibly none. The trace of a failing test therefore starts
            // with the refusal text reported here, and later mismatches follow from it.
            const ResultadoFacturae r = genera_factura_facturae(numero);
            EXPECT_TRUE(r.guardado) << r.error.toStdString();
            const QByteArray xml = fichero(r.ruta);
            EXPECT_EQ(errores_esquema(xml).toStdString(), "") << numero;
            return xml;
        }
    };

    // The seller as a legal entity, the buyer with four centres, the body.
    const QStringList kCabeceraArbol {
        QStringLiteral("fe:Facturae xmlns:ds=http://www.w3.org/2000/09/xmldsig# "
                       "xmlns:fe=http://www.facturae.gob.es/formato/Versiones/Facturaev3_2_2.xml"),
        QStringLiteral("FileHeader="),
        QStringLiteral("FileHeader/SchemaVersion=3.2.2"),
        QStringLiteral("FileHeader/Modality=I"),
        QStringLiteral("FileHeader/InvoiceIssuerType=EM"),
        QStringLiteral("FileHeader/Batch="),
        QStringLiteral("FileHeader/Batch/BatchIdentifier=2400015"),
        QStringLiteral("FileHeader/Batch/InvoicesCount=1"),
        QStringLiteral("FileHeader/Batch/TotalInvoicesAmount="),
        QStringLiteral("FileHeader/Batch/TotalInvoicesAmount/TotalAmount=41.18"),
        QStringLiteral("FileHeader/Batch/TotalOutstandingAmount="),
        QStringLiteral("FileHeader/Batch/TotalOutstandingAmount/TotalAmount=41.18"),
        QStringLiteral("FileHeader/Batch/TotalExecutableAmount="),
        QStringLiteral("FileHeader/Batch/TotalExecutableAmount/TotalAmount=41.18"),
        QStringLiteral("FileHeader/Batch/InvoiceCurrencyCode=EUR"),
        QStringLiteral("Parties="),
        QStringLiteral("Parties/SellerParty="),
        QStringLiteral("Parties/SellerParty/TaxIdentification="),
    };
    // The town is used for the province too, because company, customer and centres in these tests
    // have the same name in both fields. A case with different ones cannot use this helper.
    QStringList direccion(const QString& base, const char* domicilio, const char* cp, const char* pob, const char* pais)
    {
        return { base + QStringLiteral("/AddressInSpain="), base + QStringLiteral("/AddressInSpain/Address=") + QString::fromUtf8(domicilio),
            base + QStringLiteral("/AddressInSpain/PostCode=") + QString::fromUtf8(cp),
            base + QStringLiteral("/AddressInSpain/Town=") + QString::fromUtf8(pob),
            base + QStringLiteral("/AddressInSpain/Province=") + QString::fromUtf8(pob),
            base + QStringLiteral("/AddressInSpain/CountryCode=") + QString::fromUtf8(pais) };
    }
    QStringList centro_arbol(const char* codigo, const char* papel, const char* nombre, const char* cp)
    {
        // The file shows a centre's name, address, town and province in capitals although they are
        // stored in mixed case, while the names of seller and buyer keep their letters. The
        // description repeats the name, so one argument serves both lines.
        const QString b = QStringLiteral("Parties/BuyerParty/AdministrativeCentres/AdministrativeCentre");
        return QStringList { b + u'=', b + QStringLiteral("/CentreCode=") + QString::fromUtf8(codigo),
                   b + QStringLiteral("/RoleTypeCode=") + QString::fromUtf8(papel),
                   b + QStringLiteral("/Name=") + QString::fromUtf8(nombre) }
            + direccion(b, "PLAZA MAYOR 1", cp, "TERUEL", "ESP")
            + QStringList { b + QStringLiteral("/CentreDescription=") + QString::fromUtf8(nombre) };
    }
    QStringList comprador_y_cuerpo()
    {
        // This half of the tree does not depend on who sells, so the tests of the legal entity and
        // of the natural person share it. Repeated elements give repeated lines with the same
        // path, and their place in the list is what tells one line or one tax from another.
        const QString i = QStringLiteral("Invoices/Invoice");
        const QString l = i + QStringLiteral("/Items/InvoiceLine");
        QStringList r { QStringLiteral("Parties/BuyerParty="), QStringLiteral("Parties/BuyerParty/TaxIdentification="),
            QStringLiteral("Parties/BuyerParty/TaxIdentification/PersonTypeCode=J"),
            QStringLiteral("Parties/BuyerParty/TaxIdentification/ResidenceTypeCode=R"),
            QStringLiteral("Parties/BuyerParty/TaxIdentification/TaxIdentificationNumber=P4422500A"),
            QStringLiteral("Parties/BuyerParty/AdministrativeCentres=") };
        // The role follows from the header field that holds the code, not from the centre: the
        // accounting office is 01, the managing body 02, the processing unit 03 and the proposing
        // body 07. The expected order is that of the roles.
        r += centro_arbol("L01", "01", "OFICINA CONTABLE DE TERUEL", "08001");
        r += centro_arbol("L02", "02", "ÓRGANO GESTOR", "44001");
        r += centro_arbol("L03", "03", "UNIDAD TRAMITADORA", "44001");
        r += centro_arbol("L07", "07", "ÓRGANO PROPONENTE", "44001");
        r += { QStringLiteral("Parties/BuyerParty/LegalEntity="),
            QStringLiteral("Parties/BuyerParty/LegalEntity/CorporateName=Ayuntamiento de Teruel") };
        // The header stores 4001 and the address has to show 04001. Name and address are those of
        // the invoice, which may differ from the customer's record.
        r += direccion(QStringLiteral("Parties/BuyerParty/LegalEntity"), "Plaza Catedral 1", "04001", "Teruel", "ESP");
        r += { QStringLiteral("Invoices="), i + u'=', i + QStringLiteral("/InvoiceHeader="),
            i + QStringLiteral("/InvoiceHeader/InvoiceNumber=15"), i + QStringLiteral("/InvoiceHeader/InvoiceSeriesCode=24"),
            i + QStringLiteral("/InvoiceHeader/InvoiceDocumentType=FC"), i + QStringLiteral("/InvoiceHeader/InvoiceClass=OO"),
            i + QStringLiteral("/InvoiceIssueData="), i + QStringLiteral("/InvoiceIssueData/IssueDate=2024-03-01"),
            i + QStringLiteral("/InvoiceIssueData/InvoiceCurrencyCode=EUR"),
            i + QStringLiteral("/InvoiceIssueData/TaxCurrencyCode=EUR"), i + QStringLiteral("/InvoiceIssueData/LanguageName=es"),
            i + QStringLiteral("/InvoiceIssueData/ReceiverTransactionReference=PED-99"),
            i + QStringLiteral("/InvoiceIssueData/FileReference=EXP/2024/7"),
            // Slots in the order the lines bring their rates; bases after the 2 %.
            i + QStringLiteral("/TaxesOutputs="), i + QStringLiteral("/TaxesOutputs/Tax="),
            i + QStringLiteral("/TaxesOutputs/Tax/TaxTypeCode=01"), i + QStringLiteral("/TaxesOutputs/Tax/TaxRate=21"),
            i + QStringLiteral("/TaxesOutputs/Tax/TaxableBase="), i + QStringLiteral("/TaxesOutputs/Tax/TaxableBase/TotalAmount=31.36"),
            i + QStringLiteral("/TaxesOutputs/Tax/TaxAmount="), i + QStringLiteral("/TaxesOutputs/Tax/TaxAmount/TotalAmount=6.59"),
            i + QStringLiteral("/TaxesOutputs/Tax="), i + QStringLiteral("/TaxesOutputs/Tax/TaxTypeCode=01"),
            i + QStringLiteral("/TaxesOutputs/Tax/TaxRate=10"), i + QStringLiteral("/TaxesOutputs/Tax/TaxableBase="),
            i + QStringLiteral("/TaxesOutputs/Tax/TaxableBase/TotalAmount=2.94"), i + QStringLiteral("/TaxesOutputs/Tax/TaxAmount="),
            i + QStringLiteral("/TaxesOutputs/Tax/TaxAmount/TotalAmount=0.29"),
            i + QStringLiteral("/InvoiceTotals="), i + QStringLiteral("/InvoiceTotals/TotalGrossAmount=35.00"),
            i + QStringLiteral("/InvoiceTotals/GeneralDiscounts="), i + QStringLiteral("/InvoiceTotals/GeneralDiscounts/Discount="),
            i + QStringLiteral("/InvoiceTotals/GeneralDiscounts/Discount/DiscountReason=Descuento PP"),
            i + QStringLiteral("/InvoiceTotals/GeneralDiscounts/Discount/DiscountRate=2.00"),
            i + QStringLiteral("/InvoiceTotals/GeneralDiscounts/Discount/DiscountAmount=0.70"),
            i + QStringLiteral("/InvoiceTotals/TotalGeneralDiscounts=0.70"),
            i + QStringLiteral("/InvoiceTotals/TotalGeneralSurcharges=0.0"),
            i + QStringLiteral("/InvoiceTotals/TotalGrossAmountBeforeTaxes=34.30"),
            i + QStringLiteral("/InvoiceTotals/TotalTaxOutputs=6.88"), i + QStringLiteral("/InvoiceTotals/TotalTaxesWithheld=0.0"),
            i + QStringLiteral("/InvoiceTotals/InvoiceTotal=41.18"),
            i + QStringLiteral("/InvoiceTotals/TotalOutstandingAmount=41.18"),
            i + QStringLiteral("/InvoiceTotals/TotalExecutableAmount=41.18"),
            i + QStringLiteral("/InvoiceTotals/TotalReimbursableExpenses=0.0"), i + QStringLiteral("/Items=") };
        // The discounted line: 3 x 10 is 30.00, 10 % of it 3.00, and 27.00 is left, with 5.67 of
        // tax at 21 %. A line's tax ignores the discount of the whole invoice, so the three line
        // taxes, 5.67, 0.30 and 1.05, make 7.02 and not the 6.88 of the totals.
        r += { l + u'=', l + QStringLiteral("/ItemDescription=Menú del día"), l + QStringLiteral("/Quantity=3.00"),
            l + QStringLiteral("/UnitOfMeasure=01"), l + QStringLiteral("/UnitPriceWithoutTax=10.0000"),
            l + QStringLiteral("/TotalCost=30.00"), l + QStringLiteral("/DiscountsAndRebates="),
            l + QStringLiteral("/DiscountsAndRebates/Discount="),
            l + QStringLiteral("/DiscountsAndRebates/Discount/DiscountReason=Descueto Lineal"),
            l + QStringLiteral("/DiscountsAndRebates/Discount/DiscountRate=10.00"),
            l + QStringLiteral("/DiscountsAndRebates/Discount/DiscountAmount=3.00"), l + QStringLiteral("/GrossAmount=27.00"),
            l + QStringLiteral("/TaxesOutputs="), l + QStringLiteral("/TaxesOutputs/Tax="),
            l + QStringLiteral("/TaxesOutputs/Tax/TaxTypeCode=01"), l + QStringLiteral("/TaxesOutputs/Tax/TaxRate=21.00"),
            l + QStringLiteral("/TaxesOutputs/Tax/TaxableBase="), l + QStringLiteral("/TaxesOutputs/Tax/TaxableBase/TotalAmount=27.00"),
            l + QStringLiteral("/TaxesOutputs/Tax/TaxAmount="), l + QStringLiteral("/TaxesOutputs/Tax/TaxAmount/TotalAmount=5.67") };
        // A line without discount: description, quantity, price, amount,
        // rate and tax.
        const auto sin_descuento = [&l](const char* texto, const char* cantidad, const char* precio,
                                       const char* importe, const char* tipo, const char* cuota) {
            // Each entry is the line's path, the element below it with its equals sign, and the
            // value. Containers pass an empty value, as arbol_facturae writes nothing after the
            // sign for an element with children.
            const auto e = [&l](const char* ruta, const char* valor) {
                return l + QString::fromUtf8(ruta) + QString::fromUtf8(valor);
            };
            // Without a discount the DiscountsAndRebates element is absent altogether, not present
            // with zeros, and the cost equals the gross amount; both are therefore filled from the
            // same argument.
            return QStringList { l + u'=', e("/ItemDescription=", texto), e("/Quantity=", cantidad),
                e("/UnitOfMeasure=", "01"), e("/UnitPriceWithoutTax=", precio), e("/TotalCost=", importe),
                e("/GrossAmount=", importe), e("/TaxesOutputs=", ""), e("/TaxesOutputs/Tax=", ""),
                e("/TaxesOutputs/Tax/TaxTypeCode=", "01"), e("/TaxesOutputs/Tax/TaxRate=", tipo),
                e("/TaxesOutputs/Tax/TaxableBase=", ""), e("/TaxesOutputs/Tax/TaxableBase/TotalAmount=", importe),
                e("/TaxesOutputs/Tax/TaxAmount=", ""), e("/TaxesOutputs/Tax/TaxAmount/TotalAmount=", cuota) };
        };
        r += sin_descuento("Agua", "2.00", "1.5000", "3.00", "10.00", "0.30");
        // The line without description is filed under its article's code,
        // as the totals count it.
        r += sin_descuento("A3", "1.00", "5.0000", "5.00", "21.00", "1.05");
        return r;
    }

    TEST_F(FacturaeTest, ALegalEntityInvoiceWithFourCentresGivesTheElementTable)
    {
        // The person type decides between the LegalEntity and the Individual branch of the seller,
        // so it is saved before the file is generated.
        env.settingsStore().save(kSeccionFace, kClavePersona, QStringLiteral("Juridica"));
        factura_publica(2400015);
        const ResultadoFacturae r = genera_factura_facturae(2400015);
        ASSERT_TRUE(r.guardado) << r.error.toStdString();
        EXPECT_EQ(r.ruta, env.path(QStringLiteral("Face/2400015.xml")));
        const QByteArray xml = fichero(r.ruta);
        EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        EXPECT_EQ(errores_esquema(xml).toStdString(), "");

        // The tree is put together in document order, with the common head first, then this test's
        // seller, then buyer and body. compara_arbol compares by position, so the pieces cannot
        // change places.
        QStringList esperado = kCabeceraArbol;
        esperado += { QStringLiteral("Parties/SellerParty/TaxIdentification/PersonTypeCode=J"),
            QStringLiteral("Parties/SellerParty/TaxIdentification/ResidenceTypeCode=R"),
            QStringLiteral("Parties/SellerParty/TaxIdentification/TaxIdentificationNumber=B99999997"),
            QStringLiteral("Parties/SellerParty/LegalEntity="),
            QStringLiteral("Parties/SellerParty/LegalEntity/CorporateName=Quorum Hostelería SL") };
        esperado += direccion(QStringLiteral("Parties/SellerParty/LegalEntity"), "Calle Mayor 1", "08001", "Barcelona", "ESP");
        esperado += comprador_y_cuerpo();
        compara_arbol(arbol_facturae(xml), esperado);
        // No alias: nothing is started.
        EXPECT_FALSE(r.firma_pedida);
        // The environment's services record what would have been shown or started instead of doing
        // it; an entry of kind "program" would mean that the signing tool had been called without
        // an alias to sign with.
        for (const auto& s : env.windows().shown())
            EXPECT_NE(s.kind, QStringLiteral("program"));
    }

    TEST_F(FacturaeTest, ANaturalPersonSellerAndASavedTaxCode)
    {
        // The saved type has to be written with its capital letter to be taken as a natural
        // person; the last part of this test shows that the lower-case word is not.
        env.settingsStore().save(kSeccionFace, kClavePersona, QStringLiteral("Fisica"));
        env.settingsStore().save(kSeccionFace, kClaveImpuesto, QStringLiteral("03"));
        // The two blanks leave the part in the middle empty, so the file has an empty FirstSurname
        // and the surname stands in SecondSurname. The schema accepts the empty element, which
        // fichero_valido confirms.
        carpeta.pon_datos_empresa(test::m({ { "Razon Social", "Ana  Ruiz" } }));
        factura_publica(2400015);
        const QStringList arbol = arbol_facturae(fichero_valido(2400015));
        QStringList esperado = kCabeceraArbol;
        esperado += { QStringLiteral("Parties/SellerParty/TaxIdentification/PersonTypeCode=F"),
            QStringLiteral("Parties/SellerParty/TaxIdentification/ResidenceTypeCode=R"),
            QStringLiteral("Parties/SellerParty/TaxIdentification/TaxIdentificationNumber=B99999997"),
            QStringLiteral("Parties/SellerParty/Individual="), QStringLiteral("Parties/SellerParty/Individual/Name=Ana"),
            QStringLiteral("Parties/SellerParty/Individual/FirstSurname="),
            QStringLiteral("Parties/SellerParty/Individual/SecondSurname=Ruiz") };
        esperado += direccion(QStringLiteral("Parties/SellerParty/Individual"), "Calle Mayor 1", "08001", "Barcelona", "ESP");
        QStringList resto = comprador_y_cuerpo();
        // The saved tax code has to reach the tax list of the invoice and the tax of each line.
        // Replacing it in the whole expected body checks both places at once.
        for (QString& s : resto)
            s.replace(QStringLiteral("TaxTypeCode=01"), QStringLiteral("TaxTypeCode=03"));
        esperado += resto;
        compara_arbol(arbol, esperado);

        // A lower-case "fisica" counts as a legal entity.
        env.settingsStore().save(kSeccionFace, kClavePersona, QStringLiteral("fisica"));
        // The company now goes out as a legal entity, and its name stays in one piece with both
        // blanks kept.
        EXPECT_TRUE(arbol_facturae(fichero_valido(2400015))
                        .contains(QStringLiteral("Parties/SellerParty/LegalEntity/CorporateName=Ana  Ruiz")));
    }

    TEST_F(FacturaeTest, DiscountsCentresAndZeroQuantitiesAsTheyAreWritten)
    {
        // A discount of less than a unit, not public: written all the same,
        // so that the line's gross amount adds up to the invoice's; no
        // centres.
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            test::m({ { "Numero", 57 }, { "Moneda", 2 }, { "Fecha", QDate(2024, 1, 2) }, { "Cliente", 7 },
                { "Codigo Postal", 44001 }, { "Descuento PP", 0.5 }, { "EntidadPublica", "0" },
                { "OrganoGestor", "L02" } }));
        // One line of 1.20 at 0.5 %: the discount is 0.006, rounded up to 0.01, and 1.19 is left.
        // It is small enough that a rule writing discounts only from one percent up would lose the
        // cent and leave gross and base apart.
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"), linea(57, 1, "Café", 1, 1.2, 0, 10));
        const QStringList a = arbol_facturae(fichero_valido(57));
        EXPECT_TRUE(a.contains(QStringLiteral("Invoices/Invoice/InvoiceTotals/TotalGrossAmount=1.20")));
        EXPECT_TRUE(a.contains(QStringLiteral("Invoices/Invoice/InvoiceTotals/GeneralDiscounts/Discount/DiscountRate=0.50")));
        EXPECT_TRUE(a.contains(QStringLiteral("Invoices/Invoice/InvoiceTotals/TotalGeneralDiscounts=0.01")));
        EXPECT_TRUE(a.contains(QStringLiteral("Invoices/Invoice/InvoiceTotals/TotalGrossAmountBeforeTaxes=1.19")));
        EXPECT_FALSE(a.contains(QStringLiteral("Parties/BuyerParty/AdministrativeCentres=")));
        // Invoice 57 is too short to hold a series, so it goes out as number 57 of series 0. Its
        // header stores no file reference either, and the element is then left out.
        EXPECT_TRUE(a.contains(QStringLiteral("Invoices/Invoice/InvoiceHeader/InvoiceSeriesCode=0")));
        EXPECT_TRUE(a.contains(QStringLiteral("Invoices/Invoice/InvoiceHeader/InvoiceNumber=57")));
        EXPECT_FALSE(a.contains(QStringLiteral("Invoices/Invoice/InvoiceIssueData/FileReference=")));

        // Public with two centres, the others empty: those two, in role
        // order; a centre's postal code with the five digits of the format.
        carpeta.añade_fila(QStringLiteral("ORGANISMOS"), centro("ZZ'9", "Centro raro", "1"));
        // Just the managing and the proposing body are filled in. The file has to list these two
        // with their own roles, 02 and 07, and not number them 01 and 02 by position. The code
        // with the apostrophe also goes through the query that looks the centre up.
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            test::m({ { "Numero", 58 }, { "Moneda", 2 }, { "Fecha", QDate(2024, 1, 2) }, { "Cliente", 7 },
                { "Codigo Postal", 44001 }, { "Descuento PP", 1.5 }, { "EntidadPublica", "1" },
                { "OrganoGestor", "ZZ'9" }, { "Organoproponente", "L07" } }));
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"), linea(58, 1, "Cero", 0, 4, 10, 21));
        const QStringList b = arbol_facturae(fichero_valido(58));
        const QString c = QStringLiteral("Parties/BuyerParty/AdministrativeCentres/AdministrativeCentre");
        EXPECT_EQ(b.filter(c + QStringLiteral("/CentreCode=")).join(u'|').toStdString(),
            (QStringList { c + QStringLiteral("/CentreCode=ZZ'9"), c + QStringLiteral("/CentreCode=L07") }).join(u'|').toStdString());
        EXPECT_EQ(b.filter(c + QStringLiteral("/RoleTypeCode=")).join(u'|').toStdString(),
            (QStringList { c + QStringLiteral("/RoleTypeCode=02"), c + QStringLiteral("/RoleTypeCode=07") }).join(u'|').toStdString());
        // The first centre of the list is the managing body, stored as "Centro raro" with postal
        // code "1": the name comes out in capitals and the code is filled with zeros to 00001.
        EXPECT_EQ(b.filter(c + QStringLiteral("/Name=")).first(), c + QStringLiteral("/Name=CENTRO RARO"));
        EXPECT_EQ(b.filter(c + QStringLiteral("/AddressInSpain/PostCode=")).first(),
            c + QStringLiteral("/AddressInSpain/PostCode=00001"));
        EXPECT_TRUE(b.contains(QStringLiteral("Invoices/Invoice/InvoiceTotals/GeneralDiscounts/Discount/DiscountRate=1.50")));
        // A zero quantity with a discount: the discount with an amount of 0.00.
        EXPECT_TRUE(b.contains(
            QStringLiteral("Invoices/Invoice/Items/InvoiceLine/DiscountsAndRebates/Discount/DiscountAmount=0.00")));

        // A code with an apostrophe finds its centre.
        EXPECT_EQ(dime_campo_organismo(QStringLiteral("ZZ'9"), QStringLiteral("name")), QStringLiteral("CENTRO RARO"));
        // An unknown code gives an empty text and no error, so a caller that needs the centre has
        // to test for it. The lookup before this one names the field in lower case and still finds
        // it, with the value in capitals as the file carries it.
        EXPECT_EQ(dime_campo_organismo(QStringLiteral("NO"), QStringLiteral("Name")), QString());
    }

    // Ordinary invoices as companies and customers hold them: every text the
    // format limits is cut to its length and the file is valid; what cannot
    // be made valid is refused, named, and no file is written.
    TEST_F(FacturaeTest, EveryInvoiceGivesAValidFileOrARefusalNamingWhatIsMissing)
    {
        struct Caso {
            const char* caso;
            std::function<void(int)> prepara; // the invoice of that number, or what differs
            const char* error; // nullptr: a valid file
            const char* elemento; // a line of the element tree of the valid file
        };
        // Most cases start from the complete public invoice and change one field; the wrapper
        // keeps that start in one place.
        const auto normal = [this](int n, QVariantMap extra = {}) { factura_publica(n, extra); };
        // The position in this list fixes the invoice number: the loop counts from 101, so the
        // FACe references are invoice 102 and the long centre is 103. The checks after the loop
        // open those two files by number, so a new case belongs at the end or those numbers must
        // move with it.
        const std::vector<Caso> casos {
            { "a province of 22 characters",
                [&](int n) { normal(n, test::m({ { "Provincia", "Santa Cruz de Tenerife" } })); },
                nullptr, "Parties/BuyerParty/LegalEntity/AddressInSpain/Province=Santa Cruz de Teneri" },
            { "FACe references of 30 characters",
                [&](int n) {
                    // Both references are cut to 20 characters: "PEDIDO-2024-" has 12 and eight
                    // zeros follow it. The check of the other one, "EXPEDIENTE/2024/0000", comes
                    // after the loop, as a case names just one element.
                    normal(n,
                        test::m({ { "OperacionFace", "PEDIDO-2024-000000000000012345" },
                            { "ExpedienteFace", "EXPEDIENTE/2024/0000000000099" } }));
                },
                nullptr, "Invoices/Invoice/InvoiceIssueData/ReceiverTransactionReference=PEDIDO-2024-00000000" },
            { "a centre of long names",
                [&](int n) {
                    // Each text is longer than its element takes, and each uses its own letter so
                    // that the cut values can be told apart afterwards. The empty country code has
                    // to come out as ESP, since the schema accepts no empty one.
                    carpeta.añade_fila(QStringLiteral("ORGANISMOS"),
                        test::m({ { "CentreCode", "L05" }, { "Name", QString(60, u'n') }, { "Address", QString(90, u'a') },
                            { "PostCode", "44001" }, { "Town", QString(60, u't') }, { "Province", QString(30, u'p') },
                            { "CountryCode", "" } }));
                    normal(n, test::m({ { "OficinaContable", "L05" } }));
                },
                nullptr, "AdministrativeCentre/AddressInSpain/CountryCode=ESP" },
            { "a natural person of three words", [&](int n) {
                 env.settingsStore().save(kSeccionFace, kClavePersona, QStringLiteral("Fisica"));
                 carpeta.pon_datos_empresa(test::m({ { "Razon Social", "Ana Ruiz Gil" } }));
                 normal(n);
             },
                nullptr, "Parties/SellerParty/Individual/FirstSurname=Ruiz" },
            { "an invoice without lines", [&](int n) { factura_publica(n, {}, false); },
                "La factura %1 no tiene ninguna línea con descripción o importe; la factura electrónica necesita al "
                "menos una.",
                nullptr },
            { "a company without NIF",
                [&](int n) {
                    carpeta.pon_datos_empresa(test::m({ { "NIF", "" } }));
                    normal(n);
                },
                "La empresa no tiene NIF; la factura electrónica lo necesita.", nullptr },
            { "a customer without NIF",
                [&](int n) {
                    // Customers added by a case stay stored for the cases after it, so each one
                    // takes a code of its own, 12 to 15. The code 99 of the case without a
                    // customer must therefore remain unused.
                    carpeta.añade_fila(QStringLiteral("Clientes"),
                        test::m({ { "Codigo", 12 }, { "Razon Social", "Bar Sin NIF" }, { "NIF", QVariant() } }));
                    normal(n, test::m({ { "Cliente", 12 } }));
                },
                "El cliente 12 no tiene NIF; la factura electrónica lo necesita.", nullptr },
            { "a customer that does not exist",
                [&](int n) { normal(n, test::m({ { "Cliente", 99 } })); },
                "El cliente 99 de la factura %1 no existe; la factura electrónica necesita sus datos.", nullptr },
            { "a company NIF whose check digit is wrong",
                [&](int n) {
                    // This differs from the company's usual B99999997 in the last digit alone,
                    // which is the check digit. The short "B9" of the next case has no room for
                    // one and must give the same refusal instead of an error on reading it.
                    carpeta.pon_datos_empresa(test::m({ { "NIF", "B99999998" } }));
                    normal(n);
                },
                "El NIF/CIF «B99999998» de la empresa no es válido: su letra o dígito de control no corresponde. "
                "Corríjalo en Datos de Empresa; la factura electrónica necesita uno válido.",
                nullptr },
            { "a company NIF of two characters",
                [&](int n) {
                    carpeta.pon_datos_empresa(test::m({ { "NIF", "B9" } }));
                    normal(n);
                },
                "El NIF/CIF «B9» de la empresa no es válido: su letra o dígito de control no corresponde. Corríjalo "
                "en Datos de Empresa; la factura electrónica necesita uno válido.",
                nullptr },
            { "a customer NIF whose check letter is wrong",
                [&](int n) {
                    // The valid customer NIF ends in A; with B the same digits no longer agree
                    // with their check letter. The refusal points to the customer's record,
                    // whereas the one for the company points to the company data.
                    carpeta.añade_fila(QStringLiteral("Clientes"),
                        test::m({ { "Codigo", 13 }, { "Razon Social", "Ayto. Mal" }, { "NIF", "P4422500B" } }));
                    normal(n, test::m({ { "Cliente", 13 } }));
                },
                "El NIF/CIF «P4422500B» del cliente 13 no es válido: su letra o dígito de control no corresponde. "
                "Corríjalo en la ficha del cliente; la factura electrónica necesita uno válido.",
                nullptr },
            { "a customer NIF of two characters",
                [&](int n) {
                    carpeta.añade_fila(QStringLiteral("Clientes"),
                        test::m({ { "Codigo", 14 }, { "Razon Social", "Ayto. Corto" }, { "NIF", "P4" } }));
                    normal(n, test::m({ { "Cliente", 14 } }));
                },
                "El NIF/CIF «P4» del cliente 14 no es válido: su letra o dígito de control no corresponde. Corríjalo "
                "en la ficha del cliente; la factura electrónica necesita uno válido.",
                nullptr },
            { "a customer with a DNI",
                [&](int n) {
                    // A personal number is accepted as well: 12345678 leaves a remainder of 14
                    // when divided by 23, and Z is the letter of that remainder.
                    carpeta.añade_fila(QStringLiteral("Clientes"),
                        test::m({ { "Codigo", 15 }, { "Razon Social", "Ana Ruiz" }, { "NIF", "12345678Z" } }));
                    normal(n, test::m({ { "Cliente", 15 } }));
                },
                nullptr, "Parties/BuyerParty/TaxIdentification/TaxIdentificationNumber=12345678Z" },
            { "an amount too large for the totals",
                [&](int n) {
                    // The one line multiplies 1e10 by 1e10. The result, 1e20, cannot be held as a
                    // 64-bit count of ten-thousandths, and the overflow has to come back as a
                    // refusal that names the figure being worked out, not as an exception or a
                    // wrapped number.
                    factura_publica(n, {}, false);
                    carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"), linea(n, 1, "Enorme", 1e10, 1e10, 0, 21));
                },
                "Desbordamiento en la factura %1 al calcular «Total»: un importe o una cantidad de sus líneas es "
                "demasiado grande para la factura electrónica.",
                nullptr },
            { "a company without postal code",
                [&](int n) {
                    carpeta.pon_datos_empresa(test::m({ { "Codigo Postal", QVariant() } }));
                    normal(n);
                },
                "La empresa no tiene código postal; la factura electrónica lo necesita.", nullptr },
            { "a customer without postal code",
                [&](int n) { normal(n, test::m({ { "Codigo Postal", QVariant() } })); },
                "La factura %1 no tiene el código postal del cliente; la factura electrónica lo necesita.", nullptr },
            { "a natural person of one word",
                [&](int n) {
                    // The setting changed here would spoil the cases that follow, which is why the
                    // loop puts it back before each one. A single word gives a name and no first
                    // surname, and the format requires both for a natural person.
                    env.settingsStore().save(kSeccionFace, kClavePersona, QStringLiteral("Fisica"));
                    carpeta.pon_datos_empresa(test::m({ { "Razon Social", "ANA" } }));
                    normal(n);
                },
                "La empresa es una persona física (Configuración y Firma, «Persona») y su razón social («ANA») no "
                "tiene nombre y primer apellido; la factura electrónica los necesita.",
                nullptr },
            { "a centre missing from ORGANISMOS",
                [&](int n) { normal(n, test::m({ { "OrganoGestor", "L99" } })); },
                "El centro «L99» (Órgano Gestor) de la factura %1 no está dado de alta en Organismos Públicos; la "
                "factura electrónica necesita su nombre y su dirección.",
                nullptr },
            { "a tax code the format lacks",
                [&](int n) {
                    // The window does store a typed code like this one, as its own test further
                    // down shows, so the check has to be made when the file is generated.
                    env.settingsStore().save(kSeccionFace, kClaveImpuesto, QStringLiteral("9"));
                    normal(n);
                },
                "El código de impuesto «9» (Configuración y Firma) no es un código de la factura electrónica: son dos "
                "cifras, de 01 a 29.",
                nullptr },
        };
        // The complete company, written again before every case because several of them blank or
        // break a field that would otherwise stay so for the next.
        const QVariantMap empresa = test::m({ { "NIF", "B99999997" }, { "Razon Social", "Quorum Hostelería SL" },
            { "Domicilio", "Calle Mayor 1" }, { "Codigo Postal", 8001 }, { "Poblacion", "Barcelona" },
            { "Provincia", "Barcelona" } });
        int numero = 100;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.caso);
            ++numero;
            // Company, person type and tax code go back to their start before the case changes its
            // part. This has to come before prepara, or the reset would undo what the case sets
            // up.
            carpeta.pon_datos_empresa(empresa);
            env.settingsStore().save(kSeccionFace, kClavePersona, QStringLiteral("Juridica"));
            env.settingsStore().save(kSeccionFace, kClaveImpuesto, QString());
            c.prepara(numero);
            const QString ruta = env.path(QStringLiteral("Face/%1.xml").arg(numero));
            const ResultadoFacturae r = genera_factura_facturae(numero);
            if (c.error) {
                EXPECT_FALSE(r.guardado);
                // The expected texts hold accents and angle quotes in UTF-8, so they are converted
                // as such. The number is filled in just where the text has a place for it, as
                // QString::arg prints a warning when it finds none.
                QString error = QString::fromUtf8(c.error);
                if (error.contains(QStringLiteral("%1")))
                    error = error.arg(numero);
                EXPECT_EQ(r.error.toStdString(), error.toStdString());
                EXPECT_FALSE(QFileInfo::exists(ruta));
                // A refused case ends here, after checking that the message matches word for word
                // and that no file was left in the folder.
                continue;
            }
            ASSERT_TRUE(r.guardado) << r.error.toStdString();
            const QByteArray xml = fichero(ruta);
            EXPECT_EQ(errores_esquema(xml).toStdString(), "");
            const QStringList arbol = arbol_facturae(xml);
            // filter accepts any line that contains the text, which lets a case give the tail of a
            // long path. That nothing follows a cut text is assured by the schema check before it
            // and, for the longest ones, by the exact lines compared after the loop.
            EXPECT_TRUE(arbol.filter(QString::fromUtf8(c.elemento)).size() > 0) << c.elemento;
        }
        // The cut texts, at their lengths.
        const QStringList largo = arbol_facturae(fichero(env.path(QStringLiteral("Face/103.xml"))));
        // The centre's limits are 40 characters for the name, 80 for the address, 50 for the town
        // and 20 for the province. The description takes the name at its full 60, so the two must
        // not share one cut text.
        const QString c = QStringLiteral("Parties/BuyerParty/AdministrativeCentres/AdministrativeCentre/");
        for (const QString& e : { c + QStringLiteral("Name=") + QString(40, u'N'),
                 c + QStringLiteral("AddressInSpain/Address=") + QString(80, u'A'),
                 c + QStringLiteral("AddressInSpain/Town=") + QString(50, u'T'),
                 c + QStringLiteral("AddressInSpain/Province=") + QString(20, u'P'),
                 c + QStringLiteral("CentreDescription=") + QString(60, u'N') })
            EXPECT_TRUE(largo.contains(e)) << e.toStdString();
        EXPECT_TRUE(arbol_facturae(fichero(env.path(QStringLiteral("Face/102.xml"))))
                        .contains(QStringLiteral("Invoices/Invoice/InvoiceIssueData/FileReference=EXPEDIENTE/2024/0000")));

        // Several faults at once: each on a line of its own.
        env.settingsStore().save(kSeccionFace, kClaveImpuesto, QString());
        // The tax code is cleared first because the last case of the table left a refused one
        // behind, which would add a line to the message. What remains are two faults of the
        // company and one of the invoice, expected in that order.
        carpeta.pon_datos_empresa(test::m({ { "NIF", "" }, { "Codigo Postal", QVariant() } }));
        factura_publica(200, {}, false);
        EXPECT_EQ(genera_factura_facturae(200).error.toStdString(),
            std::string("La empresa no tiene NIF; la factura electrónica lo necesita.\n"
                        "La empresa no tiene código postal; la factura electrónica lo necesita.\n"
                        "La factura 200 no tiene ninguna línea con descripción o importe; la factura electrónica "
                        "necesita al menos una."));
    }

    // The file carries euros: an invoice kept in the other currency, or a
    // company whose totals are in it, is refused rather than written with
    // its amounts under the euro's code.
    TEST_F(FacturaeTest, OnlyAnInvoiceInEurosOfACompanyInEurosGivesAFile)
    {
        // Both currencies are 1 for pesetas and 2 for euros; errores lists the refusals in the
        // order they are joined, the invoice's before the company's, and is empty where a file is
        // expected.
        struct Caso {
            const char* nombre;
            int principal;
            int moneda;
            QStringList errores;
        };
        const QString en_pesetas
            = QStringLiteral("La factura %1 no está en euros; la factura electrónica va en euros.");
        const QString principal = QStringLiteral(
            "La moneda principal de la empresa no es el euro; la factura electrónica lleva sus importes en euros.");
        const Caso casos[] {
            { "euros under euros", 2, 2, {} },
            { "pesetas under euros", 2, 1, { en_pesetas } },
            { "euros under pesetas", 1, 2, { principal } },
            { "pesetas under pesetas", 1, 1, { en_pesetas, principal } },
        };
        int numero = 300;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // The main currency is shared state outside the database, read when the totals are
            // worked out, so it is set before each invoice is generated. The line after the loop
            // puts it back to euros for whatever runs next in the process.
            estado().MonedaPrincipal = c.principal;
            factura_publica(++numero, test::m({ { "Moneda", c.moneda } }));
            const ResultadoFacturae r = genera_factura_facturae(numero);
            EXPECT_EQ(r.guardado, c.errores.isEmpty());
            EXPECT_EQ(r.error.toStdString(), c.errores.join(u'\n').arg(numero).toStdString());
            EXPECT_EQ(QFileInfo::exists(env.path(QStringLiteral("Face/%1.xml").arg(numero))), c.errores.isEmpty());
        }
        estado().MonedaPrincipal = 2;
    }

    // An invoice made from delivery notes lists the notes' lines, as the
    // printed invoice shows them; its reference lines are not items.
    TEST_F(FacturaeTest, AnInvoiceOfDeliveryNotesListsTheNotesLines)
    {
        // Both notes are in euros and without a discount, so the invoice needs neither conversion
        // nor spreading and the order of the lines is the one thing in question.
        for (const int nota : { 1, 2 })
            albaran(nota, 2, 0);
        carpeta.añade_filas(QStringLiteral("Lineas Albaranes de Venta"),
            { linea(1, 1, "Menú del día", 2, 10, 0, 10), linea(1, 2, "Agua", 2, 1.5, 0, 10),
                linea(2, 1, "Café", 3, 1.2, 0, 10) });
        factura_publica(60, test::m({ { "EntidadPublica", "0" }, { "Descuento PP", 0 } }), false);
        // The invoice's own lines are just the two references. The file has to replace each with
        // the lines of its note, in the order of the references, and the references themselves
        // must not appear as empty items.
        carpeta.añade_filas(QStringLiteral("Lineas Facturas de Venta"), { referencia(60, 1, 1), referencia(60, 2, 2) });

        const QStringList arbol = arbol_facturae(fichero_valido(60));
        EXPECT_EQ(arbol.filter(QStringLiteral("/ItemDescription=")),
            (QStringList { QStringLiteral("Invoices/Invoice/Items/InvoiceLine/ItemDescription=Menú del día"),
                QStringLiteral("Invoices/Invoice/Items/InvoiceLine/ItemDescription=Agua"),
                QStringLiteral("Invoices/Invoice/Items/InvoiceLine/ItemDescription=Café") }));
        // 2 x 10 is 20.00, 2 x 1.50 is 3.00 and 3 x 1.20 is 3.60, together the 26.60 that the
        // totals must state before taxes.
        EXPECT_EQ(arbol.filter(QStringLiteral("Items/InvoiceLine/GrossAmount=")),
            (QStringList { QStringLiteral("Invoices/Invoice/Items/InvoiceLine/GrossAmount=20.00"),
                QStringLiteral("Invoices/Invoice/Items/InvoiceLine/GrossAmount=3.00"),
                QStringLiteral("Invoices/Invoice/Items/InvoiceLine/GrossAmount=3.60") }));
        // The totals, from the totals service, agree with the items.
        EXPECT_TRUE(arbol.contains(QStringLiteral("Invoices/Invoice/InvoiceTotals/TotalGrossAmountBeforeTaxes=26.60")));
    }

    // The figures of one file: every element's text by path, summed where
    // it repeats.
    struct CifrasFacturae {
        // suma adds up the texts that read as numbers, so a path that repeats gives its total over
        // all lines or rates. textos keeps every text, numbers included, in document order, for
        // checks where the order or the exact writing matters.
        QMap<QString, Currency> suma;
        QMap<QString, QStringList> textos;
        // A path the file does not have gives zero, which makes an absent surcharge drop out of
        // the sums. It also means that a mistyped path reads as zero without any failure, so new
        // paths need to be copied from the tree exactly.
        Currency operator[](const char* ruta) const { return suma.value(QString::fromLatin1(ruta)); }
    };
    CifrasFacturae cifras_facturae(const QStringList& arbol)
    {
        CifrasFacturae c;
        const QString prefijo = QStringLiteral("Invoices/Invoice/");
        for (const QString& l : arbol) {
            // The first equals sign separates path and text, as element names cannot contain one;
            // later signs stay in the text. The line of the root and the parts outside the invoice
            // are passed over, and the paths lose their common prefix.
            const qsizetype igual = l.indexOf(u'=');
            if (!l.startsWith(prefijo) || igual < 0)
                continue;
            const QString ruta = l.mid(prefijo.size(), igual - prefijo.size());
            const QString texto = l.mid(igual + 1);
            c.textos[ruta] << texto;
            Currency v;
            // Texts that are no number, such as descriptions and dates, are kept in textos alone.
            // A field like InvoiceNumber does read as a number and is summed too, which harms
            // nothing as long as nobody asks for it.
            if (Currency::parse(texto, v))
                c.suma[ruta] += v;
        }
        return c;
    }

    // The totals reconcile as the format defines them: the tax outputs are
    // the taxes and the surcharges of every rate, and the invoice total is
    // the amount before taxes plus those outputs less what is withheld.
    void comprueba_aritmetica(const CifrasFacturae& f)
    {
        // For the invoice of the element table the steps are 6.59 + 0.29 = 6.88 of outputs, 35.00
        // - 0.70 = 34.30 before taxes and 34.30 + 6.88 = 41.18 in total. The comparisons are on
        // decimal amounts, so they hold to the cent and need no tolerance.
        EXPECT_EQ(f["InvoiceTotals/TotalTaxOutputs"],
            f["TaxesOutputs/Tax/TaxAmount/TotalAmount"] + f["TaxesOutputs/Tax/EquivalenceSurchargeAmount/TotalAmount"]);
        EXPECT_EQ(f["InvoiceTotals/InvoiceTotal"],
            f["InvoiceTotals/TotalGrossAmountBeforeTaxes"] + f["InvoiceTotals/TotalTaxOutputs"]
                - f["InvoiceTotals/TotalTaxesWithheld"]);
        EXPECT_EQ(f["InvoiceTotals/TotalGrossAmountBeforeTaxes"],
            f["InvoiceTotals/TotalGrossAmount"] - f["InvoiceTotals/TotalGeneralDiscounts"]
                + f["InvoiceTotals/TotalGeneralSurcharges"]);
        // The lines as listed have to make the gross amount, which is why discounts of notes and
        // rounding differences must appear as general discounts or charges, or as a line of their
        // own, and cannot be hidden in the totals.
        EXPECT_EQ(f["InvoiceTotals/TotalGrossAmount"], f["Items/InvoiceLine/GrossAmount"]);
    }

    // A decimal text ("2", "2.50", "35.78") as a whole number and its
    // count of decimals; false for anything else.
    bool decimal_de(const QString& texto, int64_t& cifras, int& decimales)
    {
        // The pattern asks for at least one digit on each side of the point and allows no blanks,
        // sign other than minus, or comma. When it does not match, the two output values are left
        // as they were.
        static const QRegularExpression forma(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
        if (!forma.match(texto).hasMatch())
            return false;
        // Removing the point turns the text into a whole number: "2.50" becomes 250 with two
        // decimals and "2" becomes 2 with none. The checks can then work with integers and are
        // free of binary rounding.
        const qsizetype punto = texto.indexOf(u'.');
        decimales = punto < 0 ? 0 : int(texto.size() - punto - 1);
        cifras = QString(texto).remove(u'.').toLongLong();
        return true;
    }
    // The cents of a text of two decimals.
    int64_t centimos_de(const QString& texto)
    {
        // A text with another count of decimals fails the test but still returns its digits, so
        // "2.5" would give 25 and mislead the checks after it; the first failure reported is the
        // one to look at.
        int64_t c = 0;
        int d = 0;
        EXPECT_TRUE(decimal_de(texto, c, d) && d == 2) << texto.toStdString();
        return c;
    }

    // Every rate the file states, in an element or in a reason, is the rate
    // of the base it names: rate x base, rounded to the cent, is the amount
    // beside it. A rate element is of the line's cost (a line's discount) or
    // of the gross amount (a general discount or charge); a reason names
    // its base: a delivery note's lines as the file lists them (the cents
    // `lineas_nota` gives by note), or what the notes' discounts leave of
    // the gross amount. A reason with a rate and no base it names fails.
    // Returns how many rates were checked.
    int comprueba_tasas(const QStringList& arbol, const std::map<int, int64_t>& lineas_nota = {})
    {
        // One entry for each discount or charge found in the tree, at line or invoice level. The
        // rate may be empty, as the element is optional; motivo is then the place where a rate can
        // still be named.
        struct Grupo {
            bool de_linea = false, cargo = false;
            QString motivo, tasa, importe;
            int64_t coste = 0; // the line's TotalCost
        };
        // The tree is read once from top to bottom and relies on the order of the format: the
        // gross amount stands before the general discounts, and each line's cost before that
        // line's discounts. A group therefore copies the cost of the line it belongs to, and the
        // details that follow go to the group opened last.
        std::vector<Grupo> grupos;
        int64_t bruto = 0, coste = 0;
        const QString i = QStringLiteral("Invoices/Invoice/");
        for (const QString& l : arbol) {
            const qsizetype igual = l.indexOf(u'=');
            if (igual < 0 || !l.startsWith(i))
                continue;
            const QString ruta = l.mid(i.size(), igual - i.size());
            const QString texto = l.mid(igual + 1);
            if (ruta == u"InvoiceTotals/TotalGrossAmount")
                bruto = centimos_de(texto);
            else if (ruta == u"Items/InvoiceLine/TotalCost")
                coste = centimos_de(texto);
            else if (ruta == u"InvoiceTotals/GeneralDiscounts/Discount"
                || ruta == u"InvoiceTotals/GeneralSurcharges/Charge"
                || ruta == u"Items/InvoiceLine/DiscountsAndRebates/Discount"
                || ruta == u"Items/InvoiceLine/Charges/Charge")
                grupos.push_back({ ruta.startsWith(u"Items"), ruta.endsWith(u"Charge"), {}, {}, {}, coste });
            else if (ruta.endsWith(u"/DiscountReason") || ruta.endsWith(u"/ChargeReason"))
                grupos.back().motivo = texto;
            else if (ruta.endsWith(u"/DiscountRate") || ruta.endsWith(u"/ChargeRate"))
                grupos.back().tasa = texto;
            else if (ruta.endsWith(u"/DiscountAmount") || ruta.endsWith(u"/ChargeAmount"))
                grupos.back().importe = texto;
        }
        // What the notes' own discounts leave of the gross amount.
        static const QRegularExpression de_nota(QStringLiteral("^Descuento PP ([0-9.]+) % del albarán nº ([0-9]+)$"));
        // The invoice's own discount, when notes have theirs, names what is left after them as its
        // base. The captured rate may have decimals; the texts are matched whole, so any change in
        // the wording of a reason makes the check fail.
        static const QRegularExpression tras_notas(
            QStringLiteral("^Descuento PP ([0-9.]+) % tras los descuentos de los albaranes$"));
        // A digit followed by a percent sign, with or without blanks, counts as a stated rate. It
        // catches a reason that quotes a percentage but matches neither of the two known wordings.
        static const QRegularExpression con_tasa(QStringLiteral("[0-9] *%"));
        // This needs a pass of its own before any check, because the invoice's own discount is
        // listed ahead of the notes' discounts it depends on. With a gross of 58.76 and 1.62 off
        // note 1, what is left is 57.14.
        int64_t tras = bruto;
        for (const Grupo& g : grupos)
            if (!g.de_linea && !g.cargo && g.motivo.contains(QStringLiteral("del albarán nº")))
                tras -= centimos_de(g.importe);
        // The rate enters as an integer r with d decimals, so base x r has d + 2 decimals too
        // many, two of them for the percent. For 53.96 at 3 % that is 5396 x 3 / 100 = 161.88,
        // rounded to 162 cents; "2.00" on 35.00 is 3500 x 200 / 10000 = 70.
        const auto comprueba = [](const Grupo& g, const QString& tasa, int64_t base, const char* de) {
            int64_t r = 0;
            int d = 0;
            EXPECT_TRUE(decimal_de(tasa, r, d)) << tasa.toStdString();
            EXPECT_EQ(centimos_de(g.importe), test::unidades_exactas(__int128(base) * r, d + 2, 0))
                << g.motivo.toStdString() << ": " << tasa.toStdString() << " % of " << de << " " << base << " cents";
        };
        int comprobadas = 0;
        for (const Grupo& g : grupos) {
            // A rate in its own element refers to the cost of its line or, at invoice level, to
            // the whole gross amount. That is why a discount worked out on a smaller base has to
            // leave the element out and put its rate in the reason.
            if (!g.tasa.isEmpty()) {
                comprueba(g, g.tasa, g.de_linea ? g.coste : bruto, g.de_linea ? "the line's cost" : "the gross");
                ++comprobadas;
            }
            // The second capture is the note's number, which leads to the cents of its lines. A
            // note the caller did not list fails the test instead of being skipped, and it is
            // still counted so that the number returned stays that of the rates found.
            if (const auto m = de_nota.match(g.motivo); m.hasMatch()) {
                const auto n = lineas_nota.find(m.captured(2).toInt());
                EXPECT_NE(n, lineas_nota.end()) << g.motivo.toStdString();
                if (n != lineas_nota.end())
                    comprueba(g, m.captured(1), n->second, "the note's lines");
                ++comprobadas;
            } else if (const auto t = tras_notas.match(g.motivo); t.hasMatch()) {
                comprueba(g, t.captured(1), tras, "what the notes leave");
                ++comprobadas;
            } else {
                // A reason without any percentage, such as a rounding or carriage, passes here.
                // One that states a rate without a known base fails, since a receiver could not
                // check it either.
                EXPECT_FALSE(con_tasa.match(g.motivo).hasMatch())
                    << "a rate of no base it names: " << g.motivo.toStdString();
            }
        }
        return comprobadas;
    }

    // A note of pesetas in an invoice of euros: its lines are filed in
    // euros, each price converted once and its cost from that price, a line
    // making up what that leaves of the base the totals convert; so a
    // receiver finds each line's cost, the gross and the taxes adding up.
    TEST_F(FacturaeTest, ANoteOfPesetasIsFiledInEurosAndItsLinesAddUp)
    {
        // The note is in pesetas, at 166.386 to the euro, and the invoice in euros. 3000, 500 and
        // 57 pesetas convert to unit prices of 18.0304, 3.0051 and 0.3426.
        albaran(3, 1, 0);
        carpeta.añade_filas(QStringLiteral("Lineas Albaranes de Venta"),
            { linea(3, 1, "Menú del día", 1, 3000, 0, 10), linea(3, 2, "Agua", 1, 500, 0, 10),
                linea(3, 3, "Café", 3, 57, 0, 10) });
        factura_publica(61, test::m({ { "EntidadPublica", "0" }, { "Descuento PP", 0 } }), false);
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"), referencia(61, 1, 3));

        // The costs come from the converted prices: 18.03, 3.01 and 3 x 0.3426 = 1.03, together
        // 22.07. The totals convert the note's 3671 pesetas once and get 22.06, so a fourth line
        // of -0.01 is expected to close the gap.
        const QStringList arbol = arbol_facturae(fichero_valido(61));
        const CifrasFacturae f = cifras_facturae(arbol);
        EXPECT_EQ(f.textos.value(QStringLiteral("Items/InvoiceLine/ItemDescription")),
            (QStringList { QStringLiteral("Menú del día"), QStringLiteral("Agua"), QStringLiteral("Café"),
                QStringLiteral("Redondeo del cambio de moneda") }));
        EXPECT_EQ(f.textos.value(QStringLiteral("Items/InvoiceLine/UnitPriceWithoutTax")),
            (QStringList { QStringLiteral("18.0304"), QStringLiteral("3.0051"), QStringLiteral("0.3426"),
                QStringLiteral("-0.0100") }));
        EXPECT_EQ(f.textos.value(QStringLiteral("Items/InvoiceLine/GrossAmount")),
            (QStringList { QStringLiteral("18.03"), QStringLiteral("3.01"), QStringLiteral("1.03"),
                QStringLiteral("-0.01") }));
        // Each line's cost is its quantity by its price, to the cent.
        const QStringList cantidades = f.textos.value(QStringLiteral("Items/InvoiceLine/Quantity"));
        const QStringList precios = f.textos.value(QStringLiteral("Items/InvoiceLine/UnitPriceWithoutTax"));
        const QStringList costes = f.textos.value(QStringLiteral("Items/InvoiceLine/TotalCost"));
        ASSERT_EQ(costes.size(), 4);
        // This is the sum a receiver does: quantity by stated price, rounded to the cent, against
        // the stated cost. It also covers the rounding line, whose quantity and price have to give
        // -0.01 like those of any other.
        for (int i = 0; i < costes.size(); ++i) {
            Currency q, p, c;
            ASSERT_TRUE(Currency::parse(cantidades[i], q) && Currency::parse(precios[i], p)
                && Currency::parse(costes[i], c));
            EXPECT_EQ((q * p).roundHalfUp(2), c) << i;
        }
        // The gross and the taxes of the rate, as the invoice states them.
        EXPECT_EQ(f["InvoiceTotals/TotalGrossAmount"], Currency::fromDouble(22.06));
        EXPECT_EQ(f["TaxesOutputs/Tax/TaxableBase/TotalAmount"], Currency::fromDouble(22.06));
        EXPECT_EQ(f["TaxesOutputs/Tax/TaxAmount/TotalAmount"], Currency::fromDouble(2.21));
        EXPECT_EQ(f["InvoiceTotals/InvoiceTotal"], Currency::fromDouble(24.27));
        comprueba_aritmetica(f);
    }

    // Delivery notes with a prompt-payment discount of their own: the
    // notes' lines go at their own prices and each note's discount is a
    // general discount, so that the lines make the gross amount and the
    // gross less the discounts the base, with or without a discount of the
    // invoice's own. Note 1: 37.05 at 10 % and 16.91 at 21 %, 3 % off
    // (1.62: bases 35.94 and 16.40); note 2: 4.80 at 10 %.
    TEST_F(FacturaeTest, NotesWithTheirOwnPromptPaymentDiscountAddUp)
    {
        // Note 1 takes 3 % off its own lines, note 2 nothing. The notes are stored once and both
        // invoices of the table refer to them, so the two cases differ in the discount of the
        // invoice alone.
        albaran(1, 2, 3);
        albaran(2, 2, 0);
        carpeta.añade_filas(QStringLiteral("Lineas Albaranes de Venta"),
            { linea(1, 1, "Menú", 3, 12.35, 0, 10), linea(1, 2, "Vino", 2, 8.90, 5, 21),
                linea(2, 1, "Café", 4, 1.20, 0, 10) });
        // The expected figures of one invoice. bases lists the taxable bases by rate, 10 % before
        // 21 %, as the first line of note 1 is at 10 %.
        struct Caso {
            double pp; // the invoice's own
            QStringList motivos, importes; // of GeneralDiscounts
            const char *descuentos, *bases, *total;
        };
        // In the first case 3 % of 53.96 is 1.62, which leaves 35.94 at 10 % and 16.40 at 21 %;
        // note 2 adds 4.80 to the first, giving 40.74. Taxes of 4.07 and 3.44 on 57.14 make 64.65.
        const Caso casos[] = {
            { 0, { QStringLiteral("Descuento PP 3 % del albarán nº 1") }, { QStringLiteral("1.62") }, "1.62",
                "40.74|16.40", "64.65" },
            // 2 % of 57.14 (not of the gross amount) is 1.14, spread: 39.93
            // and 16.07.
            { 2,
                { QStringLiteral("Descuento PP 2 % tras los descuentos de los albaranes"),
                    QStringLiteral("Descuento PP 3 % del albarán nº 1") },
                { QStringLiteral("1.14"), QStringLiteral("1.62") }, "2.76", "39.93|16.07", "63.36" },
        };
        int numero = 80;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.pp);
            factura_publica(++numero, test::m({ { "EntidadPublica", "0" }, { "Descuento PP", c.pp } }), false);
            carpeta.añade_filas(
                QStringLiteral("Lineas Facturas de Venta"), { referencia(numero, 1, 1), referencia(numero, 2, 2) });
            const QStringList arbol = arbol_facturae(fichero_valido(numero));
            const CifrasFacturae f = cifras_facturae(arbol);
            comprueba_aritmetica(f);
            // The map gives the cents of each note's lines: 37.05 + 16.91 = 53.96 and 4.80. The
            // count makes sure that each reason was really recognised as carrying a rate; a
            // changed wording would otherwise leave it unchecked.
            EXPECT_EQ(comprueba_tasas(arbol, { { 1, 5396 }, { 2, 480 } }), c.motivos.size() + 1); // and the wine's 5 %
            EXPECT_EQ(f["Items/InvoiceLine/GrossAmount"], Currency::fromDouble(58.76));
            EXPECT_EQ(f.textos.value(QStringLiteral("InvoiceTotals/GeneralDiscounts/Discount/DiscountReason")), c.motivos);
            EXPECT_EQ(f.textos.value(QStringLiteral("InvoiceTotals/GeneralDiscounts/Discount/DiscountAmount")), c.importes);
            // No rate: none of them is of the gross amount.
            EXPECT_FALSE(f.textos.contains(QStringLiteral("InvoiceTotals/GeneralDiscounts/Discount/DiscountRate")));
            // The two discounts appear as separate entries but the total sums them, 1.14 + 1.62 =
            // 2.76 in the second case. The printed invoice shows that same sum with a comma.
            EXPECT_EQ(f.textos.value(QStringLiteral("InvoiceTotals/TotalGeneralDiscounts")),
                QStringList { QString::fromLatin1(c.descuentos) });
            EXPECT_EQ(f.textos.value(QStringLiteral("TaxesOutputs/Tax/TaxableBase/TotalAmount")).join(u'|'),
                QString::fromLatin1(c.bases));
            EXPECT_EQ(f.textos.value(QStringLiteral("InvoiceTotals/InvoiceTotal")), QStringList { QString::fromLatin1(c.total) });
            // The discount the page prints beside its lines.
            EXPECT_EQ(documentos::dime_total_documento(numero, QStringLiteral("Facturas de Venta"), {},
                          QStringLiteral("Importe Dto. PP")),
                QString::fromLatin1(c.descuentos).replace(u'.', u','));
        }
    }

    // Every line the totals count is filed: one without a description goes
    // under its article's code, or a plain text when it has none; a line
    // without description nor amount counts nothing and is left out.
    TEST_F(FacturaeTest, EveryLineTheTotalsCountIsFiled)
    {
        // linea is the second line of the invoice, tried beside an ordinary one; descripciones
        // lists what the file must contain in order, so a line left out shows as a shorter list.
        struct Caso {
            const char* nombre;
            QVariantMap linea;
            QStringList descripciones; // filed after "Agua"; nothing: refused
        };
        // Replaces the article that linea sets by itself. A null, an empty text and a blank are
        // all tried as an article that says nothing.
        const auto sin_texto = [](QVariantMap l, QVariant articulo) {
            l.insert(QStringLiteral("Articulo"), articulo);
            return l;
        };
        // The number 0 is a placeholder: the loop gives each line the number of its invoice before
        // storing it. Texts of blanks count as empty, for the description and for the article, and
        // the last line has neither text nor amount and drops out.
        const Caso casos[] {
            { "its article's code", linea(0, 2, "", 1, 5, 0, 21), { QStringLiteral("Agua"), QStringLiteral("A2") } },
            { "no article", sin_texto(linea(0, 2, "", 2, 2.5, 10, 21), QVariant()),
                { QStringLiteral("Agua"), QStringLiteral("Sin descripción") } },
            { "blanks only", sin_texto(linea(0, 2, "   ", 1, 5, 0, 21), QStringLiteral(" ")),
                { QStringLiteral("Agua"), QStringLiteral("Sin descripción") } },
            { "no amount", sin_texto(linea(0, 2, "", 0, 0, 0, 21), QString()), { QStringLiteral("Agua") } },
        };
        int numero = 120;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            factura_publica(++numero, test::m({ { "Descuento PP", 0 } }), false);
            QVariantMap l = c.linea;
            l.insert(QStringLiteral("Numero"), numero);
            carpeta.añade_filas(QStringLiteral("Lineas Facturas de Venta"), { linea(numero, 1, "Agua", 2, 1.5, 0, 10), l });
            const CifrasFacturae f = cifras_facturae(arbol_facturae(fichero_valido(numero)));
            comprueba_aritmetica(f);
            EXPECT_EQ(f.textos.value(QStringLiteral("Items/InvoiceLine/ItemDescription")), c.descripciones);
        }
        // Every line without a description is filed alike, whether or not
        // another line has one; only an invoice left with no line at all to
        // file is refused.
        factura_publica(++numero, test::m({ { "Descuento PP", 0 } }), false);
        carpeta.añade_filas(QStringLiteral("Lineas Facturas de Venta"),
            { linea(numero, 1, "", 1, 5, 0, 21), sin_texto(linea(numero, 2, " ", 2, 1.5, 0, 10), QVariant()),
                sin_texto(linea(numero, 3, "", 0, 0, 0, 21), QString()) });
        const CifrasFacturae f = cifras_facturae(arbol_facturae(fichero_valido(numero)));
        comprueba_aritmetica(f);
        EXPECT_EQ(f.textos.value(QStringLiteral("Items/InvoiceLine/ItemDescription")),
            (QStringList { QStringLiteral("A1"), QStringLiteral("Sin descripción") }));
        EXPECT_EQ(f["InvoiceTotals/InvoiceTotal"], Currency::fromDouble(9.35));

        // The same empty line as the third one before, now alone. With nothing left to list the
        // file would have no item, so the answer is a refusal that names the invoice.
        factura_publica(++numero, test::m({ { "Descuento PP", 0 } }), false);
        carpeta.añade_fila(
            QStringLiteral("Lineas Facturas de Venta"), sin_texto(linea(numero, 1, "", 0, 0, 0, 21), QString()));
        EXPECT_EQ(genera_factura_facturae(numero).error,
            QStringLiteral("La factura %1 no tiene ninguna línea con descripción o importe; la factura electrónica "
                           "necesita al menos una.")
                .arg(numero));
    }

    // The example company, whose A4 invoice ("6 - Factura A4") prints the
    // lines of each note it refers to, with euros as the main currency and
    // 166.386 pesetas to the euro.
    class FacturaeNotasImpresas : public ::testing::Test {
    protected:
        // abre has to come before the UPDATE, which runs on the company database it opens. The
        // person type is saved because a refusal for the seller's name would otherwise depend on
        // the settings of the environment.
        void SetUp() override
        {
            estado().CapturaErrores = true;
            carpeta.abre();
            test::euros_y_pesetas();
            auto& e = estado();
            e.CarpetaTrabajo = env.path(QStringLiteral("trabajo"));
            QDir().mkpath(e.CarpetaTrabajo);
            env.settingsStore().save(kSeccionFace, kClavePersona, QStringLiteral("Juridica"));
            // Format 6 prints the lines of the notes only with its detail flag set, and the test
            // compares the page that results with the file.
            e.BaseDatosEmpresa->execute(
                QStringLiteral("UPDATE [Formatos Impresion Documentos] SET [Detalle] = True WHERE [Codigo] = 6"));
        }
        // The database lives in shared state and would outlast the fixture's folder, so it is
        // closed here, before carpeta and env are destroyed.
        void TearDown() override { estado().BaseDatosEmpresa.reset(); }

        // The texts of the invoice's HTML page in the order the format lays
        // them out.
        static QStringList pagina(int numero)
        {
            // The page puts the opening of a positioned block on one line and its text on the
            // next. abierto carries that over: it is set by the opening line and cleared by the
            // text taken after it, while blocks with an image are passed over since they have no
            // text.
            QStringList r;
            bool abierto = false;
            for (const QString& l : impresion::pagina_documento_html(6, numero)) {
                if (l.contains(QStringLiteral("POSITION: absolute; TOP: ")) && !l.contains(QStringLiteral("<img"))) {
                    abierto = true;
                } else if (abierto) {
                    // The text ends at the closing tag; when that stands on a later line, the
                    // whole line is taken. An empty text is still added, as the positions counted
                    // from a title in the test below depend on every block having its entry.
                    const qsizetype fin = l.indexOf(QStringLiteral("</div>"));
                    r << (fin < 0 ? l : l.left(fin)).trimmed();
                    abierto = false;
                }
            }
            return r;
        }

        // Members are built in this order and destroyed in the reverse one. carpeta is constructed
        // with env, so env has to be declared before it.
        test::TestEnvironment env;
        test::CarpetaEmpresa carpeta { env, schema::DatosEjemplo::Con };
    };

    // a / b rounded to a whole number, halves away from zero.
    int64_t cociente_exacto(__int128 a, __int128 b)
    {
        // b must be positive. The sign is taken off first because integer division cuts towards
        // zero, and adding b to 2v before dividing by 2b rounds the half up. For 3671 pesetas,
        // 367100000 / 166386 is 2206.31, so the result is 2206 cents.
        const __int128 v = a < 0 ? -a : a;
        const __int128 q = (2 * v + b) / (2 * b);
        return int64_t(a < 0 ? -q : q);
    }
    // What is left of each part once `fuera` comes off their sum: the
    // running sum scaled to what is left of the whole, rounded, less the one
    // before.
    std::vector<int64_t> reparto_exacto(const std::vector<int64_t>& partes, int64_t fuera)
    {
        // With parts 3705 and 1691 and 162 to take off, 5234 of 5396 is left. The first share is
        // 3705 x 5234 / 5396 = 3593.77, so 3594, and the second what is missing to 5234, namely
        // 1640. Working on the running sum makes the shares add up exactly, with no cent lost or
        // added.
        int64_t todo = 0;
        for (const int64_t p : partes)
            todo += p;
        std::vector<int64_t> r;
        int64_t acumulado = 0, antes = 0;
        for (const int64_t p : partes) {
            acumulado += p;
            const int64_t hasta = todo == 0 ? 0 : cociente_exacto(__int128(acumulado) * (todo - fuera), todo);
            r.push_back(hasta - antes);
            antes = hasta;
        }
        return r;
    }

    // Invoices of one to three delivery notes, each with or without a
    // prompt-payment discount of its own (and some with expenses), in euros
    // or, half of them, notes in pesetas, under an invoice with or without
    // its own discount and carriage: each file is valid and reads back as a
    // receiver sums it (lines to the gross amount, less the discounts and
    // with the charges to the amount before taxes, with the taxes to the
    // total), every figure the exact one worked out here, and the page
    // prints the same discount, bases and total.
    TEST_F(FacturaeNotasImpresas, InvoicesOfNotesWithTheirOwnDiscountAddUpAsThePagePrintsThem)
    {
        // The fixed seed repeats the same numbers on each run. How uniform_int_distribution turns
        // them into a range is left open by the standard, so another library may build other
        // invoices; the counters checked at the end make sure the interesting cases still
        // occurred.
        std::mt19937 azar(2026);
        auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
        const int tipos[3] = { 21, 10, 4 };
        const int pps[5] = { 100, 200, 250, 300, 500 }; // hundredths of a percent
        // An amount is stored in ten-thousandths, so a cent is 100 raw units.
        const auto euros = [](int64_t cent) { return Currency::fromRaw(cent * 100); };
        // A euro is 166.386 pesetas; cents are pesetas x 100 / 166.386, written with both sides
        // times 1000 to stay in integers. 1000 pesetas give 601.01 and so 601 cents.
        const auto pesetas_a_centimos = [](int64_t pesetas) { return cociente_exacto(__int128(pesetas) * 100000, 166386); };
        int nota = 0, con_pesetas = 0, con_cambio = 0, sin_su_tasa = 0;
        int tasas = 0;
        std::map<int, int64_t> lineas_nota; // cents of each note's lines as the file lists them
        for (int n = 0; n < 60; ++n) {
            const int numero = 1000 + n;
            const bool dos_monedas = n % 2 == 1;
            SCOPED_TRACE(numero);
            const int ntipos = entre(1, 3);
            // The file lists the rates in the order they first occur in the invoice, not by size
            // or by name, so the order is recorded while the lines are made and later used for the
            // bases and for spreading the discount.
            std::vector<int> orden; // rate indexes in the order they first occur in the invoice
            std::map<int, int64_t> bases; // cents by rate, each note's after its discount
            int64_t lineas = 0, gastos = 0, descuentos = 0;
            QVariantList referencias;
            for (int k = 0, nn = entre(1, 3); k < nn; ++k) {
                ++nota;
                // Odd invoices have a first note in pesetas for certain and each later one with an
                // even chance, so notes of both currencies can meet in one invoice. Even invoices
                // are in euros throughout.
                const int moneda = dos_monedas && (k == 0 || entre(0, 1) == 0) ? 1 : 2;
                con_pesetas += moneda == 1;
                // Amounts of a note are whole pesetas or cents, so d is the number of decimals to
                // which each line is rounded. From here on the figures of a note are in its own
                // unit until en_euros converts them.
                const int d = moneda == 1 ? 0 : 2;
                const int pp = entre(0, 3) == 0 ? 0 : pps[entre(0, 4)];
                const int64_t gasto = entre(0, 4) == 0 ? entre(1, 900) : 0; // units of the note
                carpeta.añade_fila(QStringLiteral("Cabecera Albaranes de Venta"),
                    test::m({ { "Numero", nota }, { "Moneda", moneda }, { "Fecha", QDate(2024, 2, 1) }, { "Cliente", 2 },
                        { "Descuento PP", pp / 100.0 }, { "Gastos", moneda == 1 ? double(gasto) : gasto / 100.0 } }));
                // A note spreads its discount over its rates in the order of its own lines, which
                // may differ from the order of the whole invoice; the two lists are therefore kept
                // apart.
                std::vector<int> orden_nota;
                std::map<int, int64_t> propia; // units of the note by rate
                for (int i = 1, nl = entre(1, 4); i <= nl; ++i) {
                    const int t = entre(0, ntipos - 1);
                    if (std::find(orden_nota.begin(), orden_nota.end(), t) == orden_nota.end())
                        orden_nota.push_back(t);
                    // About one line in four has a broken quantity, in thousandths, and the others
                    // a whole one. Prices are whole pesetas or whole cents, both expressed in
                    // ten-thousandths, so that the product below has the same scale for either
                    // currency.
                    const int64_t cant = entre(0, 3) == 0 ? entre(1, 9999) : 1000 * entre(1, 9); // thousandths
                    const int64_t precio = moneda == 1 ? 10000LL * entre(5, 9000) : 100LL * entre(5, 5000); // 10^-4
                    const int dto = entre(0, 3) == 0 ? 500 * entre(1, 4) : 0;
                    carpeta.añade_fila(QStringLiteral("Lineas Albaranes de Venta"),
                        test::m({ { "Numero", nota }, { "Linea", i }, { "Articulo", "1" }, { "Descripcion", "Artículo" },
                            { "Cantidad", cant / 1000.0 }, { "Precio", precio / 10000.0 }, { "Descuento", dto / 100.0 },
                            { "IVA", tipos[t] } }));
                    // The product has 3 + 4 + 4 = 11 decimals: thousandths, ten-thousandths and
                    // the share left by the discount. Two bottles at 8.90 less 5 % are 2000 x
                    // 89000 x 9500 / 10^11 = 16.91, or 1691 cents. Each line is rounded before it
                    // is added, as the program does it.
                    propia[t] += test::unidades_exactas(__int128(cant) * precio * (10000 - dto), 11, d);
                }
                std::vector<int64_t> partes;
                int64_t suma = 0;
                for (const int t : orden_nota) {
                    partes.push_back(propia[t]);
                    suma += propia[t];
                }
                // The note's discount is worked out once on the sum of its lines and then spread;
                // a percentage per rate could differ by a cent or a peseta. pp is in hundredths of
                // a percent, hence the four decimals.
                const std::vector<int64_t> quedan = reparto_exacto(partes, test::unidades_exactas(__int128(suma) * pp, 4, 0));
                // In euros: a note of pesetas lists per rate its lines' amount
                // converted once, and each base after its discount converted once.
                const auto en_euros = [&](int64_t v) { return moneda == 1 ? pesetas_a_centimos(v) : v; };
                // listada is what the file shows for the note's lines and neta what remains for
                // the bases, each converted rate by rate. The discount stated in euros is their
                // difference, so lines less discounts meet the bases by construction.
                int64_t listada = 0, neta = 0;
                for (size_t j = 0; j < orden_nota.size(); ++j) {
                    const int t = orden_nota[j];
                    if (std::find(orden.begin(), orden.end(), t) == orden.end())
                        orden.push_back(t);
                    listada += en_euros(propia[t]);
                    neta += en_euros(quedan[j]);
                    bases[t] += en_euros(quedan[j]);
                }
                // Converting by rate and converting the whole can differ: two rates of 250 pesetas
                // give 150 + 150 cents, while 500 pesetas give 301. The counter shows that such
                // notes were among those generated.
                if (moneda == 1 && listada != pesetas_a_centimos(suma))
                    ++con_cambio;
                // The listed cents are kept for comprueba_tasas. For a note of pesetas the rate
                // need not fit them: 100 pesetas at 1 % go from 60 cents to 99 pesetas, again 60
                // cents, a discount of 0, while 1 % of 60 rounds to 1.
                lineas_nota[nota] = listada;
                // What a note of pesetas takes off, converted by rate, need
                // not be its rate of its lines in euros.
                if (pp != 0 && listada - neta != test::unidades_exactas(__int128(listada) * pp, 4, 0))
                    ++sin_su_tasa;
                lineas += listada;
                descuentos += listada - neta;
                gastos += en_euros(gasto);
                // The line that stands for the note, built here because this fixture does not
                // share the helpers of the other one. It is stored later, once the header of the
                // invoice exists.
                QVariantMap r = test::m({ { "Numero", numero }, { "Linea", k + 1 }, { "Articulo", QStringLiteral("ALBARA%1").arg(nota) },
                    { "Descripcion", "" }, { "Cantidad", 1 }, { "Precio", 0 }, { "Descuento", 0 }, { "IVA", 0 } });
                referencias << r;
            }
            const int pp = entre(0, 2) == 0 ? pps[entre(0, 4)] : 0;
            const int64_t portes = entre(0, 4) == 0 ? entre(1, 900) : 0;
            carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
                test::m({ { "Numero", numero }, { "Fecha", QDate(2024, 3, 1) }, { "Moneda", 2 }, { "Cliente", 2 },
                    { "Razon Social", "Restaurante El Puerto S.L." }, { "Domicilio", "Calle Mayor 1" },
                    { "Codigo Postal", 28013 }, { "Poblacion", "Madrid" }, { "Provincia", "Madrid" },
                    { "Descuento PP", pp / 100.0 }, { "Portes", portes / 100.0 } }));
            for (const QVariant& r : referencias)
                carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"), r.toMap());
            // The invoice's own discount over the notes' bases, spread by rate.
            std::vector<int64_t> partes;
            int64_t neto_notas = 0;
            for (const int t : orden) {
                partes.push_back(bases[t]);
                neto_notas += bases[t];
            }
            // The invoice's own percentage applies to what the notes leave, not to their gross
            // lines, and is spread over the rates by the same running sum as within a note.
            const int64_t propio = test::unidades_exactas(__int128(neto_notas) * pp, 4, 0);
            const std::vector<int64_t> finales = reparto_exacto(partes, propio);
            int64_t neto = 0, impuestos = 0;
            QStringList textos_bases;
            for (size_t j = 0; j < orden.size(); ++j) {
                neto += finales[j];
                // Each rate's tax is rounded by itself on its final base and then added, which is
                // how the tax list states it; the tax of the whole sum might come out a cent
                // apart.
                impuestos += test::unidades_exactas(__int128(finales[j]) * tipos[orden[j]], 2, 0);
                textos_bases << formatea_dos_decimales(euros(finales[j]).toDouble());
            }
            // Expenses and carriage are added after the taxes are worked out: they raise the total
            // but no taxable base.
            const int64_t total = neto + gastos + portes + impuestos;

            const ResultadoFacturae r = genera_factura_facturae(numero);
            ASSERT_TRUE(r.guardado) << r.error.toStdString();
            QFile fichero(r.ruta);
            ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
            const QByteArray xml = fichero.readAll();
            ASSERT_EQ(errores_esquema(xml).toStdString(), "");
            const CifrasFacturae f = cifras_facturae(arbol_facturae(xml));
            comprueba_aritmetica(f);
            EXPECT_EQ(f["InvoiceTotals/TotalGrossAmount"], euros(lineas));
            // The notes' discounts and the invoice's own are separate entries in the file. Their
            // total and the sum of the entries are compared with the same figure, so neither can
            // leave one out.
            EXPECT_EQ(f["InvoiceTotals/TotalGeneralDiscounts"], euros(descuentos + propio));
            EXPECT_EQ(f["InvoiceTotals/GeneralDiscounts/Discount/DiscountAmount"], euros(descuentos + propio));
            EXPECT_EQ(f["InvoiceTotals/TotalGeneralSurcharges"], euros(gastos + portes));
            EXPECT_EQ(f["InvoiceTotals/TotalGrossAmountBeforeTaxes"], euros(neto + gastos + portes));
            EXPECT_EQ(f["InvoiceTotals/TotalTaxOutputs"], euros(impuestos));
            EXPECT_EQ(f["InvoiceTotals/InvoiceTotal"], euros(total));
            EXPECT_EQ(f["InvoiceTotals/TotalOutstandingAmount"], euros(total));
            EXPECT_EQ(f["InvoiceTotals/TotalExecutableAmount"], euros(total));
            EXPECT_EQ(f.textos.value(QStringLiteral("TaxesOutputs/Tax/TaxableBase/TotalAmount")), textos_bases);
            // The count returned is not needed here; the function fails by itself on a rate that
            // does not give its amount. What is counted instead is how many reasons state a note's
            // rate, as one that does not fit the euros listed must go out without it.
            comprueba_tasas(arbol_facturae(xml), lineas_nota);
            for (const QString& m :
                f.textos.value(QStringLiteral("InvoiceTotals/GeneralDiscounts/Discount/DiscountReason")))
                tasas += m.contains(QStringLiteral(" % del albarán nº "));

            // The page: its discount beside the breakdown's titles, the
            // base of each rate under them and its total.
            const QStringList p = pagina(numero);
            // Writes an amount the way the page does, with two decimals in the regional notation,
            // so that the comparison is between texts as printed.
            const auto impreso = [](int64_t cent) {
                return formatea_valor(QVariant::fromValue(Currency::fromRaw(cent * 100)), 2);
            };
            // The titles serve as anchors, as the position of a block depends on how many lines
            // the notes have. A title that is not found stops the test here, before a position is
            // counted from -1.
            const qsizetype descuento = p.indexOf(QStringLiteral("Descuento"));
            const qsizetype rotulo_total = p.indexOf(QStringLiteral("TOTAL"));
            ASSERT_GE(descuento, 0) << p.join(u'|').toStdString();
            ASSERT_GE(rotulo_total, 0) << p.join(u'|').toStdString();
            if (descuentos + propio != 0)
                EXPECT_EQ(p.value(descuento + 3), impreso(descuentos + propio)) << p.join(u'|').toStdString();
            // From the title of the breakdown the discount is three entries on and the base of the
            // first rate four; every rate takes five entries, so the second base is at nine. A
            // change in the format's layout moves these numbers.
            for (size_t j = 0; j < orden.size(); ++j)
                EXPECT_EQ(p.value(descuento + 4 + 5 * qsizetype(j)), impreso(finales[j])) << p.join(u'|').toStdString();
            EXPECT_EQ(p.value(rotulo_total + 1), impreso(total)) << p.join(u'|').toStdString();
        }
        // Random data could miss the very cases the test exists for and still pass. These four
        // make it fail if no note was in pesetas, none differed after conversion, and none had or
        // lacked a rate that fits.
        EXPECT_GT(con_pesetas, 0);
        EXPECT_GT(con_cambio, 0); // the lines converted by rate differ from the note converted whole
        EXPECT_GT(sin_su_tasa, 0); // a note's discount that is not its rate of the lines listed
        EXPECT_GT(tasas, 0); // and a note's rate that is, stated
    }

    // An invoice with the surcharge once left it out: 149.70 before taxes
    // plus 19.41 of IVA under a total of 172.89. Each rate's surcharge has
    // its own elements now, and the file adds up with and without it.
    TEST_F(FacturaeTest, TheSurchargeOfEachRateIsInTheFileAndTheTotalsAddUp)
    {
        // Adds the surcharge rate to a line; linea itself sets none.
        auto con_re = [](QVariantMap l, double re) {
            l.insert(QStringLiteral("RE"), re);
            return l;
        };
        // 3 x 33.30 is 99.90 with 20.98 of tax and 5.19 of surcharge, and 2 x 24.90 is 49.80 with
        // 4.98 and 0.70. Before taxes that is 149.70, with 31.85 of outputs and 181.55 in total.
        factura_publica(70, test::m({ { "Descuento PP", 0 } }), false);
        carpeta.añade_filas(QStringLiteral("Lineas Facturas de Venta"),
            { con_re(linea(70, 1, "Vino", 3, 33.30, 0, 21), 5.2),
                con_re(linea(70, 2, "Aceite", 2, 24.90, 0, 10), 1.4) });
        const CifrasFacturae f = cifras_facturae(arbol_facturae(fichero_valido(70)));
        // 99.90 at 21 % with 5.2 % and 49.80 at 10 % with 1.4 %.
        EXPECT_EQ(f.textos.value(QStringLiteral("TaxesOutputs/Tax/EquivalenceSurcharge")),
            (QStringList { QStringLiteral("5.20"), QStringLiteral("1.40") }));
        EXPECT_EQ(f.textos.value(QStringLiteral("TaxesOutputs/Tax/EquivalenceSurchargeAmount/TotalAmount")),
            (QStringList { QStringLiteral("5.19"), QStringLiteral("0.70") }));
        // Raw values count ten-thousandths, so 1497000 is 149.70; writing them this way avoids a
        // conversion from double in the expectation.
        EXPECT_EQ(f["InvoiceTotals/TotalGrossAmountBeforeTaxes"], Currency::fromRaw(1497000));
        EXPECT_EQ(f["InvoiceTotals/TotalTaxOutputs"], Currency::fromRaw(318500)); // 20.98 + 4.98 + 5.19 + 0.70
        EXPECT_EQ(f["InvoiceTotals/InvoiceTotal"], Currency::fromRaw(1815500));
        comprueba_aritmetica(f);
        // The lines carry their surcharge as well.
        EXPECT_EQ(f.textos.value(QStringLiteral("Items/InvoiceLine/TaxesOutputs/Tax/EquivalenceSurcharge")).size(), 2);
        // The total is the one printed.
        EXPECT_EQ(
            documentos::dime_total_documento(70, QStringLiteral("Facturas de Venta"), {}, QStringLiteral("Total")),
            QStringLiteral("181,55"));

        // Charges and carriage go on as general surcharges.
        factura_publica(71, test::m({ { "Descuento PP", 0 }, { "Gastos", 4.5 }, { "Portes", 2 } }), false);
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"), linea(71, 1, "Menú", 1, 10, 0, 10));
        // The line of 10.00 has 1.00 of tax, and 4.50 + 2.00 of charges come on top untaxed:
        // 17.50.
        const CifrasFacturae g = cifras_facturae(arbol_facturae(fichero_valido(71)));
        EXPECT_EQ(g["InvoiceTotals/TotalGeneralSurcharges"], Currency::fromRaw(65000));
        EXPECT_EQ(g["InvoiceTotals/InvoiceTotal"], Currency::fromRaw(175000));
        comprueba_aritmetica(g);
    }

    // The tax list adds up to the totals whatever rule the invoice was
    // reckoned by and however many rates it has, and each surcharge sits on
    // the rate its lines carry it with; a surcharge with no rate of its own
    // is refused with words.
    TEST_F(FacturaeTest, TheTaxListReconcilesForEveryRuleAndRateAndEachSurchargeSitsOnItsRate)
    {
        struct Linea {
            double precio, iva, re;
        };
        // regla is the stored rule by which the totals are worked out: 2 is the earlier one that
        // rounds only at the end, 1 is used by invoices of tickets, and 0 is the one of the
        // remaining cases here. A case has either tasas and impuestos or a refusal.
        struct Caso {
            const char* nombre;
            int regla;
            std::vector<Linea> lineas;
            QStringList tasas; // TaxRate of each Tax, with "+" and its surcharge rate when it has one
            const char* impuestos; // TotalTaxOutputs
            const char* refusal; // part of the refusal, or nothing when a file is written
        };
        // The surcharge has to belong to one rate to have a place in the file. 1.4 % over lines at
        // 21, 10 and 4 % fits none, and 5.2 % on one of two lines at 21 % would need a base that
        // is just part of that rate's; both are refused. With equal bases of 100, the surcharge
        // must follow its rate and not the amount.
        const std::vector<Caso> casos {
            // Stored before the upgrade: 131,9136 and 50,272 print 131,91 and 50,27,
            // while the total holds their sum rounded once, 182,19: the cent
            // goes on as a rounding charge and the rows stay as printed.
            { "earlier rule", 2, { { 628.16, 21, 0 }, { 1256.80, 4, 0 } }, { "21", "4" }, "182.18", nullptr },
            { "six rates", 0,
                { { 10, 21, 0 }, { 10, 10, 0 }, { 10, 4, 0 }, { 10, 5, 0 }, { 10, 2, 0 }, { 10, 7.5, 0 } },
                { "21", "10", "4", "5", "2", "7.5" }, "4.95", nullptr },
            { "same base, the surcharge on the second rate", 0, { { 100, 21, 0 }, { 100, 10, 1.4 } },
                { "21", "10+1.40" }, "32.40", nullptr },
            { "a surcharge over lines of three rates", 0, { { 100, 21, 1.4 }, { 50, 10, 1.4 }, { 20, 4, 1.4 } }, {},
                nullptr, "recargo de equivalencia del 1.4 % que no corresponde a un solo tipo de IVA" },
            { "a surcharge on part of a rate's lines", 0, { { 100, 21, 5.2 }, { 50, 21, 0 } }, {}, nullptr,
                "solo en parte de las líneas al 21 % de IVA" },
        };
        int numero = 600;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            ++numero;
            factura_publica(numero, test::m({ { "Descuento PP", 0 }, { "Regla Totales", c.regla } }), false);
            int n = 0;
            for (const Linea& l : c.lineas) {
                QVariantMap fila = linea(numero, ++n, "Artículo", 1, l.precio, 0, l.iva);
                fila.insert(QStringLiteral("RE"), l.re);
                carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"), fila);
            }
            // Just a part of the message is compared, the one that names the rate at fault; the
            // rest of the wording may change without touching the test.
            if (c.refusal) {
                const ResultadoFacturae r = genera_factura_facturae(numero);
                EXPECT_FALSE(r.guardado);
                EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.refusal))) << r.error.toStdString();
                continue;
            }
            const QByteArray xml = fichero_valido(numero);
            const CifrasFacturae f = cifras_facturae(arbol_facturae(xml));
            comprueba_aritmetica(f);
            EXPECT_EQ(f.textos.value(QStringLiteral("InvoiceTotals/TotalTaxOutputs")), QStringList { QString::fromLatin1(c.impuestos) });
            // Each Tax of the invoice's list with the surcharge inside it.
            QStringList tasas;
            // The first TaxesOutputs in the file is the list of the invoice, as the lines with
            // their own come after the totals. The bytes are searched directly because the lists
            // in CifrasFacturae do not tell which Tax a surcharge stood in, and that is what is
            // being checked.
            const QByteArray lista = xml.mid(xml.indexOf("<TaxesOutputs>"), xml.indexOf("</TaxesOutputs>") - xml.indexOf("<TaxesOutputs>"));
            qsizetype desde = 0;
            while ((desde = lista.indexOf("<Tax>", desde)) >= 0) {
                const qsizetype fin = lista.indexOf("</Tax>", desde);
                const QByteArray t = lista.mid(desde, fin - desde);
                // Reads one element out of the Tax at hand and gives an empty text when it is
                // absent. The closing bracket is part of the search, so EquivalenceSurcharge is
                // not confused with EquivalenceSurchargeAmount.
                const auto valor = [&t](const char* e) {
                    const QByteArray a = QByteArray("<") + e + ">";
                    const qsizetype i = t.indexOf(a);
                    return i < 0 ? QString() : QString::fromLatin1(t.mid(i + a.size(), t.indexOf('<', i + a.size()) - i - a.size()));
                };
                const QString re = valor("EquivalenceSurcharge");
                // A rate with a surcharge becomes a text like "10+1.40", one without stays "21",
                // and the whole list is then compared in order.
                tasas << valor("TaxRate") + (re.isEmpty() ? QString() : u'+' + re);
                desde = fin;
            }
            EXPECT_EQ(tasas, c.tasas);
        }
    }

    // Generated invoices (1 to 3 rates, fractional quantities, line and
    // prompt-payment discounts, the surcharge, charges): every file is valid,
    // its totals reconcile, each rate's tax and surcharge are the cent of its
    // base, and its total is the exact one and the one printed.
    TEST_F(FacturaeTest, GeneratedInvoicesGiveFilesThatAddUp)
    {
        // Expected totals are worked out in integers from the same random figures that go into the
        // rows, so the test does not lean on the arithmetic it checks. The seed is fixed, as in
        // the test of the notes.
        std::mt19937 azar(50);
        auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
        // Takes a product and its number of decimals and gives whole cents. Cents by hundredths of
        // a percent have 2 + 4 = 6 decimals, and a line's product has 11.
        const auto centimos = test::centimos_exactos;
        const int tipos[3] = { 21, 10, 4 };
        // Paired by index with tipos and in hundredths of a percent: 5.2 % goes with 21 %, 1.4 %
        // with 10 % and 0.5 % with 4 %. One surcharge for each rate keeps these invoices clear of
        // the refusals tested above.
        const int recargos[3] = { 520, 140, 50 };
        int con_recargo = 0;
        for (int n = 0; n < 40; ++n) {
            const int numero = 500 + n;
            const bool recargo = n % 2 == 0;
            con_recargo += recargo;
            const int pp = entre(0, 2) == 0 ? 100 * entre(1, 5) : 0; // hundredths of a percent
            const int64_t gastos = entre(0, 4) == 0 ? entre(1, 900) : 0;
            const int64_t portes = entre(0, 4) == 0 ? entre(1, 900) : 0;
            factura_publica(numero,
                test::m({ { "Descuento PP", pp / 100.0 }, { "Gastos", gastos / 100.0 }, { "Portes", portes / 100.0 } }),
                false);
            const int ntipos = entre(1, 3);
            std::map<int, int64_t> base;
            // The spreading of the discount depends on this order, and a map sorted by key would
            // lose it; base holds the amounts, orden the sequence.
            std::vector<int> orden; // the rates in the order they first occur
            QVariantList filas;
            for (int i = 1, nl = entre(1, 6); i <= nl; ++i) {
                const int k = entre(0, ntipos - 1);
                if (std::find(orden.begin(), orden.end(), k) == orden.end())
                    orden.push_back(k);
                const int64_t cant = entre(0, 3) == 0 ? entre(1, 9999) : 1000 * entre(1, 9); // thousandths
                // Prices run from 0.05 to 200.00 in whole cents, written in ten-thousandths. None
                // is negative, so the simple rounding used for the spread below needs no care for
                // signs.
                const int64_t precio = 100 * entre(5, 20000); // ten-thousandths
                const int dto = entre(0, 3) == 0 ? 500 * entre(1, 4) : 0;
                QVariantMap l = linea(numero, i, "Artículo", cant / 1000.0, precio / 10000.0, dto / 100.0, tipos[k]);
                l.insert(QStringLiteral("RE"), recargo ? recargos[k] / 100.0 : 0.0);
                carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"), l);
                base[k] += centimos(__int128(cant) * precio * (10000 - dto), 11);
            }
            // The prompt-payment discount: its percentage of all the lines,
            // rounded once and spread over the rates in their order (what is
            // left of each the running sum scaled to what is left of the
            // whole, rounded).
            int64_t lineas = 0;
            for (auto& [k, b] : base)
                lineas += b;
            // For lines of 35.00 at 2 %, 3500 x 200 / 10^6 gives 0.70, so queda is 3430 cents.
            // What the discount leaves is fixed here once, and the loop just divides it among the
            // rates.
            const int64_t queda = lineas - centimos(__int128(lineas) * pp, 6);
            int64_t total = gastos + portes, acumulado = 0, hasta_antes = 0;
            // Each rate gets the scaled running sum less the one before. Adding lineas and
            // dividing by twice lineas rounds the half up; with lines of no amount the division is
            // avoided and the share is zero. Tax and surcharge are then rounded separately on that
            // share.
            for (int k : orden) {
                acumulado += base[k];
                const int64_t hasta = lineas == 0
                    ? 0
                    : int64_t((__int128(2) * acumulado * queda + lineas) / (__int128(2) * lineas));
                const int64_t neta = hasta - hasta_antes;
                hasta_antes = hasta;
                total += neta + centimos(__int128(neta) * tipos[k] * 100, 6)
                    + (recargo ? centimos(__int128(neta) * recargos[k], 6) : 0);
            }
            SCOPED_TRACE(numero);
            const QStringList arbol = arbol_facturae(fichero_valido(numero));
            const CifrasFacturae f = cifras_facturae(arbol);
            comprueba_aritmetica(f);
            comprueba_tasas(arbol);
            // total is in cents and the raw amount in ten-thousandths, hence the factor 100.
            EXPECT_EQ(f["InvoiceTotals/InvoiceTotal"], Currency::fromRaw(total * 100));
            // There must be one surcharge for each rate that occurs in the invoice, and none at
            // all in an invoice without it; an element with a rate of zero would be counted and
            // fail.
            EXPECT_EQ(f.textos.value(QStringLiteral("TaxesOutputs/Tax/EquivalenceSurcharge")).size(),
                recargo ? qsizetype(base.size()) : 0);
            const QStringList bases = f.textos.value(QStringLiteral("TaxesOutputs/Tax/TaxableBase/TotalAmount"));
            const QStringList tasas = f.textos.value(QStringLiteral("TaxesOutputs/Tax/TaxRate"));
            const QStringList cuotas = f.textos.value(QStringLiteral("TaxesOutputs/Tax/TaxAmount/TotalAmount"));
            ASSERT_EQ(bases.size(), cuotas.size());
            // Each tax has to follow from the base printed beside it, which is what a receiver can
            // verify without the lines. The rates used here are whole numbers, so toInt loses
            // nothing.
            for (qsizetype i = 0; i < bases.size(); ++i) {
                Currency b, c;
                ASSERT_TRUE(Currency::parse(bases[i], b) && Currency::parse(cuotas[i], c));
                EXPECT_EQ(c.raw() / 100, centimos(__int128(b.raw() / 100) * tasas[i].toInt() * 100, 6));
            }
            EXPECT_EQ(documentos::dime_total_documento(
                          numero, QStringLiteral("Facturas de Venta"), {}, QStringLiteral("Total")),
                formatea_valor(QVariant::fromValue(f["InvoiceTotals/InvoiceTotal"]), 2));
        }
        EXPECT_GT(con_recargo, 0);

        // Invoices stored before the upgrade, reckoned unrounded and rounded
        // once in the total: their files add up to that total all the same.
        for (int n = 0; n < 30; ++n) {
            const int numero = 700 + n;
            const bool recargo = n % 2 == 0;
            const int pp = entre(0, 2) == 0 ? 100 * entre(1, 5) : 0;
            factura_publica(numero,
                test::m({ { "Descuento PP", pp / 100.0 }, { "Regla Totales", 2 },
                    { "Portes", entre(0, 3) == 0 ? entre(1, 900) / 100.0 : 0.0 } }),
                false);
            const int ntipos = entre(1, 3);
            // Quantities always have up to three decimals here, so most line amounts end in
            // fractions of a cent and the difference between rounding early and rounding at the
            // end comes up often.
            for (int i = 1, nl = entre(1, 6); i <= nl; ++i) {
                const int k = entre(0, ntipos - 1);
                QVariantMap l = linea(numero, i, "Artículo", entre(1, 9999) / 1000.0, entre(5, 20000) / 100.0,
                    entre(0, 3) == 0 ? 5.0 * entre(1, 4) : 0.0, tipos[k]);
                l.insert(QStringLiteral("RE"), recargo ? recargos[k] / 100.0 : 0.0);
                carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"), l);
            }
            SCOPED_TRACE(numero);
            const QStringList arbol = arbol_facturae(fichero_valido(numero));
            const CifrasFacturae f = cifras_facturae(arbol);
            comprueba_aritmetica(f);
            comprueba_tasas(arbol);
            EXPECT_EQ(documentos::dime_total_documento(
                          numero, QStringLiteral("Facturas de Venta"), {}, QStringLiteral("Total")),
                formatea_valor(QVariant::fromValue(f["InvoiceTotals/InvoiceTotal"]), 2));
        }
    }

    // The invoice of a ticket, reckoned as the ticket: its file states the
    // ticket's amount and its totals add up as the format defines them.
    TEST_F(FacturaeTest, AnInvoiceOfATicketStatesTheTicketsAmount)
    {
        // The prices are those of a ticket with its tax taken out. Fifty lines of 3.00 give 2.7273
        // each, listed as 2.73, and the last 0.55: 137.05. The ticket's 150.60 holds a base of
        // 136.91 and 13.69 of tax, so 0.14 has to come off as a general discount.
        factura_publica(90, test::m({ { "Descuento PP", 0 }, { "Regla Totales", 1 } }), false);
        for (int i = 1; i <= 50; ++i)
            carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
                linea(90, i, "Caña", 2, 1.50 / 1.1, 0, 10));
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"), linea(90, 51, "Agua", 1, 0.60 / 1.1, 0, 10));
        const CifrasFacturae f = cifras_facturae(arbol_facturae(fichero_valido(90)));
        comprueba_aritmetica(f);
        EXPECT_EQ(f["InvoiceTotals/InvoiceTotal"], Currency::fromDouble(150.60));
        EXPECT_EQ(f["InvoiceTotals/TotalGeneralDiscounts"], Currency::fromDouble(0.14)); // lines 137,05, base 136,91

        // Five lines of 1,20 at 21 %: lines of 0,99 under a base of 4,96.
        factura_publica(91, test::m({ { "Descuento PP", 0 }, { "Regla Totales", 1 } }), false);
        for (int i = 1; i <= 5; ++i)
            carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
                linea(91, i, "Café", 1, 1.20 / 1.21, 0, 21));
        const CifrasFacturae g = cifras_facturae(arbol_facturae(fichero_valido(91)));
        comprueba_aritmetica(g);
        EXPECT_EQ(g["InvoiceTotals/InvoiceTotal"], Currency::fromInt(6));
        EXPECT_EQ(g["InvoiceTotals/TotalGeneralSurcharges"], Currency::fromDouble(0.01));
    }

    // The invoice of a peseta ticket of 2 x 207 + 3 x 871 at 10 % under
    // euros: its copies 2,26 + 14,28 (18,20 with their tax) and a make-up
    // line of -0,01 with tax make the ticket's 18,19, base 16,54. The file
    // lists the make-up as the invoice prints it, one unit of what the base
    // leaves of the other lines, so the lines are the gross amount and no
    // general discount comes between it and the base.
    TEST_F(FacturaeTest, TheMakeUpLineOfATicketIsFiledAsItPrints)
    {
        // 2 x 1.244 without 10 % is 2.26 and 3 x 5.235 is 14.28. Those two already make the base
        // of 16.54 that belongs to 18.19, so nothing is left for the third line and it goes out
        // with a price and a cost of zero, though it is stored with a price of about -0.01.
        factura_publica(92, test::m({ { "Descuento PP", 0 }, { "Regla Totales", 1 } }), false);
        carpeta.añade_filas(QStringLiteral("Lineas Facturas de Venta"),
            { linea(92, 1, "Caña", 2, documentos::precio_sin_impuesto(Currency::fromDouble(1.244), 10), 0, 10),
                linea(92, 2, "Tapa", 3, documentos::precio_sin_impuesto(Currency::fromDouble(5.235), 10), 0, 10),
                test::m({ { "Numero", 92 }, { "Linea", 3 }, { "Articulo", QVariant() },
                    { "Descripcion", QStringLiteral("Redondeo del cambio de moneda") }, { "Cantidad", 1 },
                    { "Precio", documentos::precio_sin_impuesto(Currency::fromDouble(-0.01), 10) },
                    { "Descuento", 0 }, { "IVA", 10 } }) });
        const CifrasFacturae f = cifras_facturae(arbol_facturae(fichero_valido(92)));
        comprueba_aritmetica(f);
        EXPECT_EQ(f.textos.value(QStringLiteral("Items/InvoiceLine/TotalCost")),
            (QStringList { QStringLiteral("2.26"), QStringLiteral("14.28"), QStringLiteral("0.00") }));
        EXPECT_EQ(f.textos.value(QStringLiteral("Items/InvoiceLine/UnitPriceWithoutTax")).value(2),
            QStringLiteral("0.0000"));
        // Gross and base are equal, which is the point of listing the third line at what the base
        // leaves: at its stored price the lines would differ from the base by a cent and need a
        // discount to explain it.
        EXPECT_EQ(f["InvoiceTotals/TotalGrossAmount"], Currency::fromDouble(16.54));
        EXPECT_EQ(f["InvoiceTotals/TotalGeneralDiscounts"], Currency());
        EXPECT_EQ(f["InvoiceTotals/TotalGrossAmountBeforeTaxes"], Currency::fromDouble(16.54));
        EXPECT_EQ(f["InvoiceTotals/InvoiceTotal"], Currency::fromDouble(18.19));
    }

    // A record's texts with every control character: each file is XML the
    // schema takes, the characters XML forbids read back as blanks and no
    // text is cut at a NUL.
    TEST_F(FacturaeTest, ControlCharactersInRecordTextsGiveAValidFile)
    {
        // The 32 characters below the blank, from NUL on, and DEL, which is a control character
        // too but one that XML allows.
        QList<char16_t> controles;
        for (char16_t c = 0; c < 0x20; ++c)
            controles << c;
        controles << char16_t(0x7f);
        int numero = 300;
        for (const char16_t c : controles) {
            SCOPED_TRACE(int(c));
            ++numero;
            // Built with QChar so that a NUL becomes part of the text; the words on either side
            // show whether something was cut after it.
            const QString con = QStringLiteral("Visible") + QChar(c) + QStringLiteral("Oculto");
            carpeta.pon_datos_empresa(test::m({ { "Razon Social", con }, { "Domicilio", con } }));
            env.settingsStore().save(kSeccionFace, kClavePersona, QStringLiteral("Juridica"));
            factura_publica(numero,
                test::m({ { "Razon Social", con }, { "Domicilio", con }, { "Poblacion", con }, { "Provincia", "Teruel" } }),
                false);
            carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"), linea(numero, 1, "", 1, 5, 0, 21));
            // linea takes a C string, which would end at a NUL, so the line is stored without a
            // description and the text is then set through a bound parameter at its full length.
            estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Lineas Facturas de Venta] SET [Descripcion] = ? WHERE [Numero] = ?"),
                { con, numero });
            const ResultadoFacturae r = genera_factura_facturae(numero);
            ASSERT_TRUE(r.guardado) << r.error.toStdString();
            const QByteArray xml = fichero(r.ruta);
            EXPECT_EQ(errores_esquema(xml).toStdString(), "");
            const QStringList arbol = arbol_facturae(xml);
            // XML keeps TAB and LF; a CR reads back as a line end; the rest
            // is no XML character and goes as a blank.
            const QString leido = QStringLiteral("Visible")
                + (c == u'\t' || c == u'\n' ? QChar(c) : c == u'\r' ? QChar(u'\n') : c == 0x7f ? QChar(c) : QChar(u' '))
                + QStringLiteral("Oculto");
            // Name, address and town of seller or buyer and the description of a line are all read
            // back, since each comes from a different record or field and has to be cleaned of
            // forbidden characters in the same way.
            for (const char* e : { "Parties/SellerParty/LegalEntity/CorporateName=",
                     "Parties/SellerParty/LegalEntity/AddressInSpain/Address=",
                     "Parties/BuyerParty/LegalEntity/CorporateName=",
                     "Parties/BuyerParty/LegalEntity/AddressInSpain/Address=",
                     "Parties/BuyerParty/LegalEntity/AddressInSpain/Town=",
                     "Invoices/Invoice/Items/InvoiceLine/ItemDescription=" })
                EXPECT_TRUE(arbol.contains(QString::fromUtf8(e) + leido)) << e;
        }
    }

    // A file the official schema refuses is never kept nor announced: the
    // refusal names the element and its value, and the earlier file of the
    // same invoice and its signed copy go too, so that none can be sent.
    TEST_F(FacturaeTest, AFileTheSchemaRefusesIsRemovedWithTheEarlierOne)
    {
        // A valid file is written first and an empty signed copy put beside it by hand, so that
        // there is something to take away when the same invoice fails later.
        factura_publica(2400015);
        fichero_valido(2400015);
        const QString firmado = env.path(QStringLiteral("Face/2400015.xml_signed.xsig"));
        QFile f(firmado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();

        // A country code of two letters where the format takes three.
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [ORGANISMOS] SET [CountryCode] = 'ES' WHERE [CentreCode] = 'L03'"));
        // The refusal is in the user's words: the value, its element and the element around that,
        // and what to do. It has to match exactly, so a change in the translation of schema
        // messages shows up here.
        const ResultadoFacturae r = genera_factura_facturae(2400015);
        EXPECT_FALSE(r.guardado);
        EXPECT_EQ(r.error.toStdString(),
            "El fichero de la factura 2400015 no cumple el esquema oficial de Facturae 3.2.2 y no se ha guardado. El "
            "valor «ES» de «CountryCode» (dentro de «AddressInSpain») no es ninguno de los códigos que admite "
            "el formato. Corrija ese dato y vuelva a generar la factura.");
        // Leaving either of the two would let the user send a file that no longer matches the
        // stored invoice.
        EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("Face/2400015.xml"))));
        EXPECT_FALSE(QFileInfo::exists(firmado));
        // The schema's own words, with the line, in LOG.
        const QString log = test::WorkingFolderLog(QDir::currentPath()).text();
        // The log keeps the schema's message with its position in the file. The number 84 follows
        // from the elements written before the third centre, so adding or removing one ahead of it
        // changes this expectation.
        EXPECT_TRUE(log.contains(QStringLiteral("Facturae 2400015: línea 84: Element 'CountryCode'"))) << log.toStdString();
        for (const auto& s : env.windows().shown())
            EXPECT_NE(s.kind, QStringLiteral("program"));

        // A refusal of the writer's own takes the earlier file away as well.
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [ORGANISMOS] SET [CountryCode] = 'ESP'"));
        // With the country put right the file is written again. The postal code then becomes null,
        // which is found before anything is written; that path has to remove the earlier file just
        // like the schema's refusal.
        fichero_valido(2400015);
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [Codigo Postal] = NULL"));
        EXPECT_FALSE(genera_factura_facturae(2400015).guardado);
        EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("Face/2400015.xml"))));
    }

    TEST(FacturaeEsquema, TheProgramsOwnCheckTellsWhatIsWrong)
    {
        // Not XML at all, and XML that is no Facturae.
        for (const char* xml : { "<a>&#27;</a>", "", "<?xml version=\"1.0\"?><otra/>" }) {
            // The first text refers to a character that XML forbids, the second is empty, and the
            // third is sound XML with another root. Each needs both a reason for the user and a
            // detail for the log, so neither may be left blank on any of the three ways to fail.
            const ComprobacionFacturae c = comprueba_esquema_facturae(QByteArray(xml));
            EXPECT_FALSE(c.valido) << xml;
            EXPECT_FALSE(c.motivo.isEmpty()) << xml;
            EXPECT_FALSE(c.detalle.isEmpty()) << xml;
        }
        // The root is right and its header empty. The reason names the first element the schema
        // expects there, and the one it belongs to, in place of the validator's English sentence.
        const ComprobacionFacturae c = comprueba_esquema_facturae(QByteArray(
            "<fe:Facturae xmlns:fe=\"http://www.facturae.gob.es/formato/Versiones/Facturaev3_2_2.xml\"><FileHeader/></fe:Facturae>"));
        EXPECT_FALSE(c.valido);
        EXPECT_EQ(c.motivo.toStdString(), "A «FileHeader» (dentro de «Facturae») le falta el dato «SchemaVersion».");
    }

    // The company of a first start, as it comes: its invoice to customer 2
    // gives a valid file naming it as the legal entity it is.
    TEST(FacturaeEmpresaEjemplo, TheExampleCompanyInvoiceGivesAValidFile)
    {
        // This test builds its own environment and company folder instead of using the fixture, as
        // it is the example data itself that is being checked and the fixture would overwrite the
        // company.
        test::TestEnvironment env;
        // What the first start leaves in the settings.
        const QString otra = QDir(env.folder()).filePath(QStringLiteral("primer_inicio"));
        QDir().mkpath(otra);
        schema::crea_ficheros_iniciales(otra);
        // The person type is set by the first start and not by the user. Without it the kind of
        // seller would be left to whatever the file writer assumes.
        EXPECT_EQ(env.settingsStore().get(kSeccionFace, kClavePersona), QStringLiteral("Juridica"));

        test::CarpetaEmpresa carpeta(env, schema::DatosEjemplo::Con);
        carpeta.abre();
        // The main currency must be the euro or the invoice would be refused; the counts of
        // decimals are set too, so that the totals do not depend on values left by a test run
        // before this one.
        estado().MonedaPrincipal = 2;
        estado().DecimalesEuros = 2;
        estado().DecimalesCantidades = 2;
        estado().DecimalesDescuento = 2;
        estado().DecimalesTotal = 2;
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            test::m({ { "Numero", 1 }, { "Fecha", QDate(2026, 12, 18) }, { "Moneda", 2 }, { "Cliente", 2 },
                { "Razon Social", "Restaurante El Puerto S.L." }, { "Domicilio", "Calle Mayor 1" },
                { "Codigo Postal", 28013 }, { "Poblacion", "Madrid" }, { "Provincia", "Madrid" },
                { "Descuento PP", 0 } }));
        carpeta.añade_filas(QStringLiteral("Lineas Facturas de Venta"),
            { test::m({ { "Numero", 1 }, { "Linea", 1 }, { "Articulo", "1" }, { "Descripcion", "Caña" },
                  { "Cantidad", 10 }, { "Precio", 1.8 }, { "Descuento", 0 }, { "IVA", 10 } }),
                test::m({ { "Numero", 1 }, { "Linea", 2 }, { "Articulo", "2" }, { "Descripcion", "Menú del día" },
                    { "Cantidad", 4 }, { "Precio", 12 }, { "Descuento", 0 }, { "IVA", 10 } }) });
        env.settingsStore().save(kSeccionFace, kClavePersona, QStringLiteral("Juridica"));

        const ResultadoFacturae r = genera_factura_facturae(1);
        ASSERT_TRUE(r.guardado) << r.error.toStdString();
        QFile f(r.ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        EXPECT_EQ(errores_esquema(xml).toStdString(), "");
        const QStringList arbol = arbol_facturae(xml);
        // Seller data come from the example company and the buyer's NIF from example customer 2,
        // so these lines also fix the example data: a changed NIF there has to be changed here.
        for (const char* e : { "Parties/SellerParty/TaxIdentification/PersonTypeCode=J",
                 "Parties/SellerParty/TaxIdentification/TaxIdentificationNumber=B12345674",
                 "Parties/SellerParty/LegalEntity/CorporateName=EMPRESA DE EJEMPLO",
                 "Parties/SellerParty/LegalEntity/AddressInSpain/PostCode=28001",
                 "Parties/BuyerParty/TaxIdentification/TaxIdentificationNumber=B28123453" })
            EXPECT_TRUE(arbol.contains(QString::fromUtf8(e))) << e;
        // Every identifier of the example data carries its check character.
        for (const char* sql : { "SELECT [NIF] FROM [Datos Empresa]", "SELECT [NIF] FROM [Clientes] WHERE [NIF] <> ''" })
            for (auto c = estado().BaseDatosEmpresa->openCursor(QString::fromUtf8(sql)); !c->eof(); c->moveNext())
                EXPECT_TRUE(nif_valido(c->text(0))) << c->text(0).toStdString();
        // The cursors above are gone by now, and the database is closed before the local folder
        // and environment are destroyed, as no fixture does it for this test.
        estado().BaseDatosEmpresa.reset();
    }

    TEST_F(FacturaeTest, AFailedPassWritesNothingAndStartsNothing)
    {
        // With an alias saved, every stored file would ask for a signature, so the absence of a
        // started program shows that the failure came before that step.
        env.settingsStore().save(kSeccionFace, kClaveNombreFirma, QStringLiteral("mi certificado"));
        // No such invoice.
        ResultadoFacturae r = genera_factura_facturae(404);
        EXPECT_FALSE(r.guardado);
        EXPECT_EQ(r.error, QStringLiteral("No existe la factura 404."));
        EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("Face/404.xml"))));

        // A file where the folder should be.
        factura_publica(2400015);
        // A plain file named like the folder makes creating the folder fail on any system and for
        // any user, which a change of permissions would not assure.
        QFile estorbo(env.path(QStringLiteral("Face")));
        ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
        estorbo.close();
        r = genera_factura_facturae(2400015);
        EXPECT_FALSE(r.guardado);
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("No se ha podido crear la carpeta")));
        for (const auto& s : env.windows().shown())
            EXPECT_NE(s.kind, QStringLiteral("program"));

        // With the folder, the file; a tool that does not start leaves it unsigned.
        ASSERT_TRUE(QFile::remove(env.path(QStringLiteral("Face"))));
        // The recorded services now answer that the program could not be started. The file is
        // written before the signing is asked for and stays in place, and the result tells the two
        // apart: guardado is true, firma_pedida is true and firma_iniciada is false.
        env.windows().setStartSucceeds(false);
        r = genera_factura_facturae(2400015);
        EXPECT_TRUE(r.guardado);
        EXPECT_TRUE(r.firma_pedida);
        EXPECT_FALSE(r.firma_iniciada);
        EXPECT_TRUE(QFileInfo::exists(env.path(QStringLiteral("Face/2400015.xml"))));
        ASSERT_FALSE(env.windows().shown().isEmpty());
        const auto& p = env.windows().shown().last();
        EXPECT_EQ(p.kind, QStringLiteral("program"));
        // The attempt is recorded even though it failed, so the name of the program can be checked
        // here without having it installed.
        EXPECT_EQ(p.text, QStringLiteral("AutoFirmaCommandLine"));
    }

    // A stand-in for the signing tool on a PATH the test sets: it writes
    // each argument on a line of its own, and lists two aliases.
    class SustitutoAutoFirma {
    public:
        // The script is put in a folder of its own and that folder at the front of the PATH, so it
        // is found before a real tool of the same name. The old PATH is kept as bytes to be put
        // back unchanged.
        explicit SustitutoAutoFirma(const QString& carpeta)
            : m_carpeta(carpeta)
            , m_path(qgetenv("PATH"))
        {
            QDir().mkpath(carpeta);
            QFile f(QDir(carpeta).filePath(QStringLiteral("AutoFirmaCommandLine")));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // Asked for listaliases, it prints two names with CR LF ends, one of them with quotes
            // in it. Otherwise it writes its arguments to a temporary name and renames the file
            // when done, so a test that waits for argumentos.txt cannot read it half written.
            f.write("#!/bin/sh\n"
                    "if [ \"$1\" = listaliases ]; then printf 'Mi firma\\r\\nOtra \"firma\"\\r\\n'; exit 0; fi\n"
                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/argumentos.tmp\"\n"
                    "mv \"$(dirname \"$0\")/argumentos.tmp\" \"$(dirname \"$0\")/argumentos.txt\"\n");
            f.close();
            // A file just created is not executable, and the system would refuse to start it.
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
            qputenv("PATH", QFile::encodeName(carpeta) + ':' + m_path);
        }
        // The PATH belongs to the whole process; the destructor restores it even when an ASSERT
        // leaves the test early.
        ~SustitutoAutoFirma() { qputenv("PATH", m_path); }
        QStringList argumentos() const
        {
            const QString ruta = QDir(m_carpeta).filePath(QStringLiteral("argumentos.txt"));
            // The tool runs on its own after being started, so its file may appear later than the
            // call returns. After ten seconds without it an empty list is returned and the
            // comparison in the test fails.
            if (!QTest::qWaitFor([&] { return QFileInfo::exists(ruta); }, 10000))
                return {};
            QFile f(ruta);
            f.open(QIODevice::ReadOnly);
            QStringList l = QString::fromUtf8(f.readAll()).split(u'\n');
            // Each argument ends with a line feed, so splitting leaves one empty piece after the
            // last of them, which is no argument.
            l.removeLast();
            return l;
        }

    private:
        QString m_carpeta;
        QByteArray m_path;
    };

    TEST_F(FacturaeTest, TheSigningToolGetsTheElevenArgumentsUnchanged)
    {
        // The recording services cannot show how arguments reach a real process, so the real ones
        // are put in for this call. The folder has blanks and quotes in its name, as has the
        // alias: any quoting or joining into one command line on the way would split or change
        // them.
        QtWindowServices reales;
        setServices(&reales);
        const QString programa = QDir(env.folder()).filePath(QStringLiteral("Mis \"facturas\" 2024"));
        QDir().mkpath(programa);
        setProgramFolder(programa);
        SustitutoAutoFirma sustituto(QDir(env.folder()).filePath(QStringLiteral("herramientas")));
        const QString alias = QStringLiteral("Certificado de \"Ana\" Ruiz");
        env.settingsStore().save(kSeccionFace, kClaveNombreFirma, alias);
        factura_publica(2400015);

        const ResultadoFacturae r = genera_factura_facturae(2400015);
        // The recording services go back before the first ASSERT, because a failed one returns at
        // once and would leave the program pointing to reales after it is destroyed.
        setServices(&env.windows());
        ASSERT_TRUE(r.guardado) << r.error.toStdString();
        EXPECT_TRUE(r.firma_iniciada);
        const QString ruta = QDir(programa).filePath(QStringLiteral("Face/2400015.xml"));
        EXPECT_EQ(sustituto.argumentos(),
            (QStringList { QStringLiteral("sign"), QStringLiteral("-format"), QStringLiteral("facturae"),
                QStringLiteral("-i"), ruta, QStringLiteral("-o"), ruta + QStringLiteral("_signed.xsig"),
                QStringLiteral("-store"), QStringLiteral("windows"), QStringLiteral("-alias"), alias }));
    }

    // Windows are tested through the same registry the program opens them with. The fixture adds
    // ways to open one on an invoice and to look at what it stored in the header and in the
    // settings.
    class FaceVentana : public FacturaeTest {
    protected:
        void SetUp() override
        {
            FacturaeTest::SetUp();
            // crea_formulario finds a window by its name, so the module has to be registered
            // before abre is called.
            registra_modulo();
            // As the program runs from its start.
            estado().CapturaErrores = true;
        }
        std::unique_ptr<Face> abre(int numero)
        {
            // The registry returns a general widget; the cast is right because the name "Face" is
            // registered for this class. The number is handed over before show, as the window
            // reads it when it is shown and closes itself if there is none.
            std::unique_ptr<Face> f(static_cast<Face*>(crea_formulario(QStringLiteral("Face"))));
            pon_entrada(f.get(), EntradaVentana::Factura, numero);
            f->show();
            return f;
        }
        QVariant columna(int numero, const QString& campo)
        {
            // The column name has to be part of the SQL text, while the number goes as a
            // parameter. A null variant can mean a missing row or a null column, so tests that
            // care about the difference check isNull on a row they know is there.
            auto c = estado().BaseDatosEmpresa->openCursor(
                QStringLiteral("SELECT [%1] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?").arg(campo), { numero });
            return c->eof() ? QVariant() : c->value(0);
        }
        QString ajuste(const QString& clave) { return env.settingsStore().get(kSeccionFace, clave); }
    };

    TEST_F(FaceVentana, OpeningShowsTheInvoiceSettingsAndCentres)
    {
        // A saved alias keeps the window from sending the user to the settings tab, which would
        // hide the jump to the centres tab that this test looks for. The tool's answer mixes line
        // ends and has an empty line, and two aliases must come out of it.
        env.settingsStore().save(kSeccionFace, kClaveNombreFirma, QStringLiteral("Mi firma"));
        env.settingsStore().save(kSeccionFace, kClavePersona, QStringLiteral("Juridica"));
        env.windows().answerProgramOutput(QByteArray("Mi firma\r\n\r\nOtra\n"));
        factura_publica(2400015, test::m({ { "OrganoGestor", "NUEVO" } }));
        auto f = abre(2400015);
        // The alias listing went through the services, as its own program.
        EXPECT_EQ(env.windows().shown().first().text, QStringLiteral("AutoFirmaCommandLine"));
        EXPECT_EQ(env.windows().shown().first().arguments, QStringList { QStringLiteral("listaliases") });
        EXPECT_EQ(f->comLista->count(), 2);
        EXPECT_EQ(f->txtNombreFirma->text(), QStringLiteral("Mi firma"));
        EXPECT_EQ(f->lblFactura->text(), QStringLiteral("2400015"));
        EXPECT_EQ(f->lblCliente->text(), QStringLiteral("Ayuntamiento de Teruel"));
        EXPECT_EQ(f->TxtExpedienteFace->text(), QStringLiteral("EXP/2024/7"));
        EXPECT_TRUE(f->chkEntidadPublica->isChecked());
        EXPECT_FALSE(f->FrmPublico->isHidden());
        EXPECT_EQ(f->cmdPersona->currentText(), QStringLiteral("Juridica"));
        // No tax code was saved, so the window shows 01 and stores it at once, which is why the
        // setting is read back here.
        EXPECT_EQ(f->txtImpuesto->text(), QStringLiteral("01"));
        EXPECT_EQ(ajuste(kClaveImpuesto), QStringLiteral("01"));
        // The known centres named; the unknown one sends to the centres tab.
        EXPECT_EQ(f->lblOficinaContable->text(), QStringLiteral("Oficina Contable de Teruel"));
        EXPECT_EQ(f->lblOrganoproponente->text(), QStringLiteral("Órgano proponente"));
        EXPECT_TRUE(f->lblOrganoGestor->text().isEmpty());
        EXPECT_EQ(env.windows().messages(),
            QStringList { QStringLiteral("No Existe datos de este codigo, Tienes que darlo de alta") });
        // The unknown code is carried to the tab where centres are created, ready to be filled in.
        // The header keeps it as well: being unknown is no reason to erase what was stored.
        EXPECT_EQ(f->SSface->currentIndex(), 1);
        EXPECT_EQ(f->txtCentreCode->text(), QStringLiteral("NUEVO"));
        // Opening wrote nothing back.
        EXPECT_EQ(columna(2400015, QStringLiteral("OrganoGestor")).toString(), QStringLiteral("NUEVO"));
    }

    TEST_F(FaceVentana, TaxCodeCasesWhenTheWindowOpens)
    {
        factura_publica(2400015);
        struct Caso {
            const char* guardado;
            int entrada;
            const char* caja;
            bool bloqueada;
        };
        for (const Caso& c : std::initializer_list<Caso> { { "3", 2, "03", true }, { "03", 2, "03", true },
                 { "07", 5, "07", false }, { "", 0, "01", true }, { "9", 5, "9", false } }) {
            // Opening puts a code in its two-digit form where the list knows it and saves that:
            // "3" becomes "03" in row 2, with the box locked. Codes outside the list go to row 5
            // with the box open for typing and are kept as they are, so "9" stays "9".
            env.settingsStore().save(kSeccionFace, kClaveImpuesto, QString::fromUtf8(c.guardado));
            auto f = abre(2400015);
            EXPECT_EQ(f->cmbImpuesto->currentIndex(), c.entrada) << c.guardado;
            EXPECT_EQ(f->txtImpuesto->text(), QString::fromUtf8(c.caja)) << c.guardado;
            EXPECT_EQ(f->txtImpuesto->isReadOnly(), c.bloqueada) << c.guardado;
            EXPECT_EQ(ajuste(kClaveImpuesto), QString::fromUtf8(c.caja)) << c.guardado;
        }
        // No alias saved: the warning and the settings tab.
        EXPECT_EQ(env.windows().messages().first(),
            QStringLiteral("Si no esta configurada la firma no se firmará la factura de manera automatica"));
        // Without a saved alias each opening ends on tab 2, the settings, after the warning
        // checked above.
        auto f = abre(2400015);
        EXPECT_EQ(f->SSface->currentIndex(), 2);
        EXPECT_EQ(f->cmbImpuesto->itemText(1), QStringLiteral("IPSI:\u00A0Ceuta y Melilla"));
        // Personalizado and a typed code; the person type on click.
        f->cmbImpuesto->setCurrentIndex(5);
        f->txtImpuesto->setText(QStringLiteral("9"));
        EXPECT_EQ(ajuste(kClaveImpuesto), QStringLiteral("9"));
        f->cmbImpuesto->setCurrentIndex(2);
        EXPECT_EQ(ajuste(kClaveImpuesto), QStringLiteral("03"));
        // Moving the list by code is not enough to store the person type; it is the click handler
        // that saves it, so the test calls it as the user's choice would.
        f->cmdPersona->setCurrentIndex(1);
        f->cmdPersona_Click();
        EXPECT_EQ(ajuste(kClavePersona), QStringLiteral("Juridica"));
        f->comLista->setEditText(QStringLiteral("Otro alias"));
        EXPECT_EQ(ajuste(kClaveNombreFirma), QStringLiteral("Otro alias"));
    }

    TEST_F(FaceVentana, EveryChangeIsStoredAtOnce)
    {
        factura_publica(2400015);
        auto f = abre(2400015);
        f->TxtExpedienteFace->clear();
        // Real key presses, one signal for each character; the column is read right after them
        // with no save button in between.
        QTest::keyClicks(f->TxtExpedienteFace, QStringLiteral("E-1"));
        EXPECT_EQ(columna(2400015, QStringLiteral("ExpedienteFace")).toString(), QStringLiteral("E-1"));
        const QString largo(250, u'x');
        f->txtOperacionFace->setText(largo);
        // Texts are held to 200 characters, in the box and in the column alike, so that what is
        // shown is what was stored. The limit also has to hold for a text that is set or pasted at
        // once and not typed.
        EXPECT_EQ(f->txtOperacionFace->text(), largo.left(200));
        EXPECT_EQ(columna(2400015, QStringLiteral("OperacionFace")).toString(), largo.left(200));
        // A value with an apostrophe is stored as typed.
        f->txtOficinaContable->setText(QStringLiteral("O'1"));
        EXPECT_EQ(columna(2400015, QStringLiteral("OficinaContable")).toString(), QStringLiteral("O'1"));

        // Clearing the mark empties the four centres as well as hiding them, so an invoice to a
        // private customer does not carry centres the user cannot see. The columns get an empty
        // text and not a null, which the loop below tells apart.
        f->chkEntidadPublica->click();
        EXPECT_TRUE(f->FrmPublico->isHidden());
        EXPECT_TRUE(f->txtOrganoGestor->text().isEmpty());
        for (const char* c : { "OficinaContable", "OrganoGestor", "UnidadTramitadora", "Organoproponente" }) {
            const QVariant v = columna(2400015, QString::fromUtf8(c));
            EXPECT_FALSE(v.isNull()) << c;
            EXPECT_EQ(v.toString(), QString()) << c;
        }
        EXPECT_EQ(columna(2400015, QStringLiteral("EntidadPublica")).toString(), QStringLiteral("0"));
        f->chkEntidadPublica->click();
        EXPECT_FALSE(f->FrmPublico->isHidden());
        EXPECT_EQ(columna(2400015, QStringLiteral("EntidadPublica")).toString(), QStringLiteral("1"));
    }

    TEST_F(FaceVentana, TheCentresTabListsCreatesAndUpdates)
    {
        factura_publica(2400015);
        env.settingsStore().save(kSeccionFace, kClaveNombreFirma, QStringLiteral("Mi firma"));
        auto f = abre(2400015);
        f->SSface->setCurrentIndex(1);
        EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
        // Five entries are the four stored centres and the one for no selection, which comes
        // first; entries are therefore counted from 1 for the centres.
        ASSERT_EQ(f->cmbOrganismos->count(), 5);
        EXPECT_EQ(f->cmbOrganismos->itemText(0), QStringLiteral("0 - [Sin Seleccionar]"));
        EXPECT_EQ(f->cmbOrganismos->itemText(1), QStringLiteral("L01 - Oficina Contable de Teruel"));
        EXPECT_TRUE(f->txtCentreCode->text().isEmpty());

        // Choosing an entry loads its record into the boxes. The name of the town is changed and
        // saved, and the neighbour L03 is read too, so that an update without its condition on the
        // code would be noticed.
        f->cmbOrganismos->setCurrentIndex(2);
        EXPECT_EQ(f->txtCentreCode->text(), QStringLiteral("L02"));
        EXPECT_EQ(f->txtTown->text(), QStringLiteral("Teruel"));
        f->txtTown->setText(QStringLiteral("Alcañiz"));
        f->btnGuardarOrganismo_Click();
        EXPECT_EQ(lee_organismo(QStringLiteral("L02"))->Town, QStringLiteral("Alcañiz"));
        EXPECT_EQ(lee_organismo(QStringLiteral("L03"))->Town, QStringLiteral("Teruel"));

        // After the boxes are emptied, the first save creates L09 and the second, under the same
        // code, has to change that row. Counting the rows shows that no second one was added, and
        // the name that it was really updated.
        f->cmdNuevo_Click();
        EXPECT_TRUE(f->txtName->text().isEmpty());
        f->txtCentreCode->setText(QStringLiteral("L09"));
        f->txtName->setText(QStringLiteral("Nuevo centro"));
        f->btnGuardarOrganismo_Click();
        f->txtName->setText(QStringLiteral("Nuevo centro bis"));
        f->btnGuardarOrganismo_Click();
        auto c = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT COUNT(*), MAX([Name]) FROM [ORGANISMOS] WHERE [CentreCode] = ?"), { QStringLiteral("L09") });
        EXPECT_EQ(c->value(0).toInt(), 1);
        EXPECT_EQ(c->value(1).toString(), QStringLiteral("Nuevo centro bis"));
        EXPECT_EQ(f->cmbOrganismos->count(), 5); // listed the next time the tab is entered

        // A known code typed and left: its name, no message.
        f->SSface->setCurrentIndex(0);
        // Focus events reach a widget only in the active window, so the test waits for that first;
        // otherwise the lookup on leaving the box would not happen.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        // The code is set while the box has the focus, and moving to another box is what triggers
        // the lookup. The name may appear after the call returns, so it is waited for.
        f->txtUnidadTramitadora->setFocus();
        f->txtUnidadTramitadora->setText(QStringLiteral("L09"));
        f->txtOrganoGestor->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->lbltUnidadTramitadorra->text() == u"Nuevo centro bis"; }, 2000));
        // Left again unchanged: checked again, as every time the box is left.
        f->lbltUnidadTramitadorra->clear();
        // The text has not changed this time, so a lookup tied to a change would leave the label
        // empty. It has to depend on leaving the box alone.
        f->txtUnidadTramitadora->setFocus();
        f->txtOrganoGestor->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->lbltUnidadTramitadorra->text() == u"Nuevo centro bis"; }, 2000));
        EXPECT_TRUE(env.windows().messages().isEmpty());
    }

    TEST_F(FaceVentana, GenerateReportsWhatHappenedAndTheEditorOpensTheWindow)
    {
        env.settingsStore().save(kSeccionFace, kClaveNombreFirma, QStringLiteral("Mi firma"));
        factura_publica(2400015);
        auto f = abre(2400015);
        f->cmdProcesar_Click();
        EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Factura Generada") });
        EXPECT_TRUE(QFileInfo::exists(env.path(QStringLiteral("Face/2400015.xml"))));
        const auto& p = env.windows().shown();
        ASSERT_GE(p.size(), 2);
        // The confirmation is the last entry and the tool's start the one before it, which also
        // shows the order: the message comes after the signing was asked for. Argument 10, the
        // eleventh, is the alias.
        EXPECT_EQ(p[p.size() - 2].text, QStringLiteral("AutoFirmaCommandLine"));
        EXPECT_EQ(p[p.size() - 2].arguments.value(10), QStringLiteral("Mi firma"));

        env.windows().clear();
        // With the tool failing, the user still gets the confirmation of the file, followed by a
        // second message that it is unsigned.
        env.windows().setStartSucceeds(false);
        f->cmdProcesar_Click();
        EXPECT_EQ(env.windows().messages(),
            (QStringList { QStringLiteral("Factura Generada"),
                QStringLiteral("No se ha podido iniciar AutoFirmaCommandLine: la factura queda guardada sin firmar.") }));

        // An invoice the format cannot take: the refusal, no confirmation
        // and no file.
        env.windows().clear();
        factura_publica(61, {}, false);
        auto sin_lineas = abre(61);
        // Opening an invoice leaves entries of its own, such as the listing of aliases; they are
        // cleared so that the comparison is with what the button caused.
        env.windows().clear();
        sin_lineas->cmdProcesar_Click();
        EXPECT_EQ(env.windows().messages(),
            QStringList { QStringLiteral(
                "La factura 61 no tiene ninguna línea con descripción o importe; la factura electrónica necesita al "
                "menos una.") });
        EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("Face/61.xml"))));

        // An invoice that is not stored: what failed, no confirmation.
        env.windows().clear();
        // The window opens even for a number that is not stored, and the failure appears when the
        // file is asked for.
        auto g = abre(404);
        g->cmdProcesar_Click();
        EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("No existe la factura 404.") });

        // No invoice: the message and the window closes.
        env.windows().clear();
        // The window is created without the number that abre would hand over. Closing happens
        // through the event loop after show, so the test waits for it.
        std::unique_ptr<QWidget> h(crea_formulario(QStringLiteral("Face")));
        h->show();
        EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Tienes que elegir una Factura") });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !h->isVisible(); }, 2000));
    }

    TEST_F(FaceVentana, AFileTheSchemaRefusesIsNeverAnnounced)
    {
        env.settingsStore().save(kSeccionFace, kClaveNombreFirma, QStringLiteral("Mi firma"));
        // XXX has the right length but is not in the format's list of countries, so it passes any
        // check on the number of letters and is caught by the schema alone.
        carpeta.añade_fila(QStringLiteral("ORGANISMOS"),
            test::m({ { "CentreCode", "L09" }, { "Name", "Centro" }, { "Address", "Plaza Mayor 1" },
                { "PostCode", "44001" }, { "Town", "Teruel" }, { "Province", "Teruel" }, { "CountryCode", "XXX" } }));
        factura_publica(62, test::m({ { "OficinaContable", "L09" } }));
        auto f = abre(62);
        env.windows().clear();
        f->cmdProcesar_Click();
        // Exactly one message means that the refusal was not followed by the confirmation. An
        // alias is saved, so a started program among the entries would be the signing of a file
        // that was refused.
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages()[0].contains(QStringLiteral("«XXX» de «CountryCode»")))
            << env.windows().messages()[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("Face/62.xml"))));
        for (const auto& s : env.windows().shown())
            EXPECT_NE(s.kind, QStringLiteral("program"));
    }

    TEST_F(FaceVentana, TheAliasListComesFromTheToolWithoutBlocking)
    {
        QtWindowServices reales;
        setServices(&reales);
        SustitutoAutoFirma sustituto(QDir(env.folder()).filePath(QStringLiteral("herramientas")));
        env.settingsStore().save(kSeccionFace, kClaveNombreFirma, QStringLiteral("Mi firma"));
        factura_publica(2400015);
        // Made directly and not shown, so that just the constructor runs. The tool works as a
        // separate process, and an empty list at this point shows that the constructor did not
        // wait for it.
        auto f = std::make_unique<Face>();
        EXPECT_EQ(f->comLista->count(), 0); // the constructor returned before the tool ended
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->comLista->count() == 2; }, 10000));
        EXPECT_EQ(f->comLista->itemText(1), QStringLiteral("Otra \"firma\""));
        // The saved alias is loaded when the window is shown, which has not happened here; the
        // arrival of the list must not fill the box by itself with its first entry.
        EXPECT_TRUE(f->txtNombreFirma->text().isEmpty());
        // reales is a local object, so the recording services have to be back in place before the
        // test ends.
        setServices(&env.windows());

        // No tool on the PATH: an empty list, the window usable.
        env.windows().answerProgramOutput(std::nullopt);
        // An answer of nothing stands for a tool that could not be run. The alias saved earlier is
        // still shown, so an invoice can be prepared with it although the list has no entries.
        auto g = abre(2400015);
        EXPECT_EQ(g->comLista->count(), 0);
        EXPECT_EQ(g->txtNombreFirma->text(), QStringLiteral("Mi firma"));
    }

} // namespace
} // namespace vq::integraciones
