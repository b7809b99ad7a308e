// Document templates: the body replacement of flat ODF text, the file names
// and folders of a generation, filling a template of each table through a
// stand-in word processor, the failures that must not leave a wrong PDF
// behind, the window, and (where LibreOffice is installed) one real run.
#include "core/esperacancelable.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "integrations/frmdocumentos.h"
#include "integrations/plantillas.h"
#include "integrations/procesadortextos.h"
#include "integrations/registro.h"
#include "platform/paths.h"
#include "tests/support/empresa/carpetaempresa.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QDialog>
#include <gtest/gtest.h>

namespace vq::integraciones {
namespace {

    // Builds the smallest flat ODF text the tests need. The body goes in as raw XML, so the caller
    // writes its own tags and escapes. The page header holds {Razon Social} whatever the body is,
    // which lets a test see whether a replacement reached outside the body. The table prefix is
    // not declared here: a body with a table brings its own xmlns:table.
    QByteArray odf_plano(const QString& cuerpo)
    {
        return QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" office:version=\"1.3\" "
            "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
            "<office:master-styles><style:master-page style:name=\"Standard\"><style:header><text:p>{Razon Social}</text:p>"
            "</style:header></style:master-page></office:master-styles>"
            "<office:body><office:text>%1</office:text></office:body></office:document>")
            .arg(cuerpo)
            .toUtf8();
    }

    // Makes the missing folders and overwrites what was there. It returns void because ASSERT_TRUE
    // needs that, and the assertion leaves this helper but not its caller: a test goes on after a
    // failed open, already marked as failed. The data reaches the disk when f is destroyed at the
    // end.
    void escribe_fichero_prueba(const QString& ruta, const QByteArray& datos)
    {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(datos);
    }

    // A file that cannot be opened reads as empty, so a missing file and an empty one look alike
    // here. Comparing with content that is not empty catches both.
    QByteArray lee_fichero_prueba(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TEST(OdfPlano, ReemplazaEnElCuerpoComoTextoLlanoSinMirarMayusculas)
    {
        // cuerpo is the XML put in the body, texto the plain text expected after the replacement,
        // and cuenta the number of places replaced, not the number of text nodes touched.
        struct Caso {
            const char* nombre;
            QString cuerpo;
            QString buscar;
            QString valor;
            QString texto;
            int cuenta;
        };
        // In "entre tramos" the placeholder runs over two spans and the blank between them, yet
        // counts as one replacement. In "varias veces" the paragraph gives two and the heading
        // one, so 3, and texto() joins the two blocks with a line end: "B1-B1\nB1". In "sin volver
        // a buscar" the value holds the very text searched for: the search must go on after the
        // inserted value, or it would find {A} again without end.
        const QList<Caso> casos = {
            { "entre tramos", QStringLiteral("<text:p>Sr. <text:span>{Razon</text:span> <text:span>Social}</text:span>.</text:p>"),
                QStringLiteral("{Razon Social}"), QStringLiteral("HOSTAL SOL"), QStringLiteral("Sr. HOSTAL SOL."), 1 },
            { "otra caja", QStringLiteral("<text:p>{razon SOCIAL}</text:p>"), QStringLiteral("{Razon Social}"),
                QStringLiteral("X"), QStringLiteral("X"), 1 },
            { "varias veces", QStringLiteral("<text:p>{Nif}-{NIF}</text:p><text:h>{nif}</text:h>"), QStringLiteral("{Nif}"),
                QStringLiteral("B1"), QStringLiteral("B1-B1\nB1"), 3 },
            { "vacío", QStringLiteral("<text:p>[{Fax}]</text:p>"), QStringLiteral("{Fax}"), QString(), QStringLiteral("[]"), 1 },
            { "sin volver a buscar en lo puesto", QStringLiteral("<text:p>{A}</text:p>"), QStringLiteral("{A}"),
                QStringLiteral("{A}{A}"), QStringLiteral("{A}{A}"), 1 },
            { "en una tabla", QStringLiteral("<table:table xmlns:table=\"t\"><table:table-row><table:table-cell><text:p>"
                                             "<text:span>{C</text:span>P}</text:p></table:table-cell></table:table-row></table:table>"),
                QStringLiteral("{CP}"), QStringLiteral("28001"), QStringLiteral("28001"), 1 },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            DocumentoOdfPlano d;
            ASSERT_TRUE(d.carga(odf_plano(c.cuerpo)));
            // The count is checked apart from the text because in the {A} case a wrong number of
            // passes would also show there.
            EXPECT_EQ(d.reemplaza_todo(c.buscar, c.valor), c.cuenta);
            EXPECT_EQ(d.texto(), c.texto);
            // What is written reads back the same.
            DocumentoOdfPlano otra;
            ASSERT_TRUE(otra.carga(d.xml()));
            EXPECT_EQ(otra.texto(), c.texto);
        }
    }

    TEST(OdfPlano, LosValoresSonTextoYLaCabeceraQuedaFueraDelCuerpo)
    {
        DocumentoOdfPlano d;
        ASSERT_TRUE(d.carga(odf_plano(QStringLiteral("<text:p>{Razon Social}</text:p>"))));
        // The value has markup characters on purpose: it must end up as text of the paragraph, not
        // as an element x in the document.
        d.reemplaza_todo(QStringLiteral("{Razon Social}"), QStringLiteral("A&B <x/> \"c\""));
        const QByteArray xml = d.xml();
        // The check stops before the quotes, which XML lets a writer leave bare or escape inside
        // text. Reading the document back below covers them.
        EXPECT_TRUE(xml.contains("A&amp;B &lt;x/&gt;")) << xml.constData();
        // The same placeholder stands in the header and must still be there: the replacement works
        // on the body alone.
        EXPECT_TRUE(xml.contains("<style:header><text:p>{Razon Social}</text:p>"));
        DocumentoOdfPlano otra;
        ASSERT_TRUE(otra.carga(xml));
        EXPECT_EQ(otra.texto(), QStringLiteral("A&B <x/> \"c\""));
        // Text that is not well-formed XML makes carga return false, which callers must look at
        // before using the document.
        EXPECT_FALSE(DocumentoOdfPlano().carga("<no"));
    }

    // A record text with characters XML does not allow still fills a
    // document the word processor can read: each becomes a blank.
    TEST(OdfPlano, LosCaracteresQueXmlNoAdmiteSeQuitan)
    {
        DocumentoOdfPlano d;
        ASSERT_TRUE(d.carga(odf_plano(QStringLiteral("<text:p>{Nombre}|{Nota}</text:p>"))));
        d.reemplaza_todo(QStringLiteral("{Nombre}"), QStringLiteral("Bar") + QChar(0x0001) + QStringLiteral("Sol") + QChar(0x001B));
        // Mixes what must stay with what must go. The tab, the accented letters and the emoji are
        // legal XML; U+FFFE, the surrogate 0xD800 with no partner and the vertical tab are not.
        // The emoji is itself a surrogate pair in a QString, so a filter that dropped every
        // surrogate would break it.
        d.reemplaza_todo(QStringLiteral("{Nota}"),
            QStringLiteral("a\tb") + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("c") + QChar(0x0B) + QStringLiteral("ñ€")
                + QString::fromUcs4(U"\U0001F600"));
        const QByteArray xml = d.xml();
        // Bytes are enough for this check, since in UTF-8 a byte below 0x20 is never part of a
        // longer character. The uchar cast matters where char is signed: without it each byte of
        // "ñ" would be negative and count as below 0x20.
        for (const char c : xml)
            EXPECT_FALSE(uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') << int(c);
        // A control character written as a numeric reference is just as illegal in XML 1.0, so
        // escaping it is no way out.
        EXPECT_FALSE(xml.contains("&#")) << xml.constData();
        // These three bytes are U+FFFE in UTF-8.
        EXPECT_FALSE(xml.contains("\xEF\xBF\xBE"));
        DocumentoOdfPlano otra;
        ASSERT_TRUE(otra.carga(xml));
        // One blank for each character taken out: "Bar", 0x01, "Sol", 0x1B gives "Bar Sol " with a
        // blank at the end, and U+FFFE followed by 0xD800 gives two blanks between b and c.
        EXPECT_EQ(otra.texto(), QStringLiteral("Bar Sol |a\tb  c ñ€") + QString::fromUcs4(U"\U0001F600"));
    }

    TEST(PlantillasNombres, RutasYNombresDeFichero)
    {
        // A month, an hour, minutes and seconds of one digit, to show which parts of each name are
        // padded with a zero and which are not.
        const QDateTime t(QDate(2026, 1, 31), QTime(9, 5, 7));
        // The root folder already ends in a slash and must not get a second one.
        EXPECT_EQ(une_ruta(QStringLiteral("/"), QStringLiteral("Plantillas")), QStringLiteral("/Plantillas"));
        EXPECT_EQ(une_ruta(QStringLiteral("/opt/vq"), QStringLiteral("Plantillas")), QStringLiteral("/opt/vq/Plantillas"));
        // The copy's name is the code, month, day, two-digit year, hour without padding, minutes
        // and seconds, run together: 12, 01, 31, 26, 9, 05, 07. Note the month before the day, and
        // the 9 where the PDF's name has 09.
        EXPECT_EQ(nombre_copia_plantilla(QStringLiteral("12"), QStringLiteral("contrato.doc"), t),
            QStringLiteral("1201312690507 - contrato.doc"));
        // With an hour of two digits the name is one longer: 1, 12, 01, 26, 23, 00, 00.
        EXPECT_EQ(nombre_copia_plantilla(QStringLiteral("1"), QStringLiteral("c.doc"), QDateTime(QDate(2026, 12, 1), QTime(23, 0, 0))),
            QStringLiteral("112012623" "0000 - c.doc"));
        // The PDF's name uses another stamp, the four-digit year first and every part padded,
        // after the record's label and the template's name without its extension.
        EXPECT_EQ(nombre_pdf_plantilla(QStringLiteral("12 - HOSTAL SOL SL"), QStringLiteral("contrato.doc"), t),
            QStringLiteral("12 - HOSTAL SOL SL - contrato - 20260131090507.pdf"));
        // Just the last extension is dropped: "acta.final.doc" leaves "acta.final".
        EXPECT_EQ(nombre_pdf_plantilla(QStringLiteral("1 - A"), QStringLiteral("acta.final.doc"), t),
            QStringLiteral("1 - A - acta.final - 20260131090507.pdf"));
        EXPECT_EQ(nombre_pdf_plantilla(QStringLiteral("7 - Bar S/N"), QStringLiteral("c.doc"), t),
            QStringLiteral("7 - Bar S-N - c - 20260131090507.pdf"));
        // Both kinds of slash become dashes while the dots stay, so "../..\\x" turns into
        // "..-..-x" and the name remains a single file name instead of a path.
        EXPECT_EQ(nombre_pdf_plantilla(QStringLiteral("8 - ../..\\x"), QStringLiteral("c.doc"), t),
            QStringLiteral("8 - ..-..-x - c - 20260131090507.pdf"));
    }

    // No file name made from a record or a template holds a control
    // character: each one goes as a blank, and nothing is cut at a NUL.
    TEST(PlantillasNombres, NingunCaracterDeControlEnLosNombres)
    {
        const QDateTime t(QDate(2026, 1, 31), QTime(9, 5, 7));
        QList<char16_t> controles;
        // The 32 characters below the blank, NUL included, with 0x7f added after the loop.
        for (char16_t c = 0; c < 0x20; ++c)
            controles << c;
        controles << char16_t(0x7f);
        for (const char16_t c : controles) {
            SCOPED_TRACE(int(c));
            // Built from a QChar and not from a C string, so that for NUL the string has one
            // character instead of being empty.
            const QString x(QChar { c });
            EXPECT_EQ(nombre_pdf_plantilla(QStringLiteral("5 - Bar") + x + QStringLiteral("Sol"),
                          QStringLiteral("carta") + x + QStringLiteral("b.doc"), t),
                QStringLiteral("5 - Bar Sol - carta b - 20260131090507.pdf"));
            // The code is cleaned too: "5" plus the control character gives "5 " and the stamp
            // follows, 0131, 26, 9, 05, 07.
            EXPECT_EQ(nombre_copia_plantilla(QStringLiteral("5") + x, QStringLiteral("c") + x + QStringLiteral(".doc"), t),
                QStringLiteral("5 01312690507 - c .doc"));
        }
    }

    // A word processor that works on flat ODF text whatever the extension
    // and "converts" by writing a small PDF holding the document's text.
    class ProcesadorDePrueba : public ProcesadorTextos {
    public:
        // The counter belongs to the caller and must outlive the processor, so a test can read it
        // once the processor is gone. pdf_falla is copied: changing it later has no effect on a
        // processor already made.
        explicit ProcesadorDePrueba(int* abiertos, bool pdf_falla)
            : m_abiertos(abiertos)
            , m_pdf_falla(pdf_falla)
        {
        }
        bool abre(const QString& ruta) override
        {
            m_ruta = ruta;
            // Counted before loading, so an abre that fails also needs its cierra to bring the
            // counter back to zero.
            ++*m_abiertos;
            // On failure the comma expression stores the error text and makes the whole result
            // false.
            return m_doc.carga_fichero(ruta) || (m_error = QStringLiteral("no se abre"), false);
        }
        bool reemplaza_todo(const QString& b, const QString& r) override
        {
            // The number of replacements is dropped: a placeholder that is not in the template is
            // no failure.
            m_doc.reemplaza_todo(b, r);
            return true;
        }
        // Saving also ends the document, as the counter shows. Each abre is to be matched by one
        // guarda or one cierra; with neither the counter stays above zero, with both it goes
        // below, and a test expecting 0 fails either way.
        bool guarda() override
        {
            --*m_abiertos;
            return m_doc.guarda_fichero(m_ruta);
        }
        void cierra() override { --*m_abiertos; }
        // Loads origen from disk instead of using m_doc, so the result shows what guarda really
        // wrote. The PDF is a first line "%PDF-1.4" and the body's text, which lets tests compare
        // it byte by byte. When it is told to fail, or cannot read origen, it returns before
        // creating the file.
        bool convierte_a_pdf(const QString& origen, const QString& pdf) override
        {
            DocumentoOdfPlano d;
            if (m_pdf_falla || !d.carga_fichero(origen)) {
                m_error = QStringLiteral("conversión imposible");
                return false;
            }
            QFile f(pdf);
            if (!f.open(QIODevice::WriteOnly)) {
                m_error = QStringLiteral("no se escribe");
                return false;
            }
            f.write("%PDF-1.4\n" + d.texto().toUtf8());
            return true;
        }
        QString error() const override { return m_error; }

    private:
        int* m_abiertos;
        bool m_pdf_falla;
        DocumentoOdfPlano m_doc;
        QString m_ruta;
        QString m_error;
    };

    class Plantillas : public ::testing::Test {
    protected:
        void SetUp() override
        {
            carpeta.pon_datos_empresa({ { QStringLiteral("Razon Social"), QStringLiteral("BAR PEPE SL") },
                { QStringLiteral("Contraseña"), QStringLiteral("secreto") } });
            // Codes 12 and 1 begin with the same digit, so a list filtered by a loose prefix would
            // mix their documents.
            carpeta.añade_fila(QStringLiteral("Clientes"),
                { { QStringLiteral("Codigo"), 12 }, { QStringLiteral("Razon Social"), QStringLiteral("HOSTAL SOL SL") },
                    { QStringLiteral("E-Mail"), QStringLiteral("sol@example.com") } });
            // The slash in the name is for the file name tests: it must not be taken as a folder.
            carpeta.añade_fila(QStringLiteral("Clientes"),
                { { QStringLiteral("Codigo"), 1 }, { QStringLiteral("Razon Social"), QStringLiteral("A/B SL") } });
            // Contra and rediff have values here so that a test can tell a field left out on
            // purpose from one that is just empty.
            carpeta.añade_fila(QStringLiteral("Camareros"),
                { { QStringLiteral("Codigo"), 3 }, { QStringLiteral("Nombre"), QStringLiteral("Ana") },
                    { QStringLiteral("Contra"), QStringLiteral("4321") }, { QStringLiteral("rediff"), QStringLiteral("TARJ9") } });
            carpeta.abre();
            // The lambda reads pdf_falla each time a processor is made, so a test can change it
            // between one generation and the next.
            pon_fabrica_procesador_textos([this] { return std::make_unique<ProcesadorDePrueba>(&abiertos, pdf_falla); });
        }
        // The factory holds this fixture's address. Left in place, it would write to abiertos
        // after the fixture is destroyed.
        void TearDown() override { pon_fabrica_procesador_textos({}); }

        QString plantilla(const QString& tabla, const QString& nombre, const QString& cuerpo)
        {
            const QString ruta = env.path(QStringLiteral("Plantillas/%1/%2").arg(tabla, nombre));
            escribe_fichero_prueba(ruta, odf_plano(cuerpo));
            return ruta;
        }

        // env has to stay declared before carpeta, whose initialiser uses it.
        test::TestEnvironment env;
        test::CarpetaEmpresa carpeta { env };
        int abiertos = 0;
        bool pdf_falla = false;
    };

    TEST_F(Plantillas, RellenaEmpresaYRegistroYDejaLasClavesYLoQueNoExiste)
    {
        LogicaDocumentos l(QStringLiteral("Camareros"), QStringLiteral("3"));
        // A fixed clock makes the names of the copy and the PDF predictable.
        l.Reloj = [] { return QDateTime(QDate(2026, 1, 31), QTime(9, 5, 7)); };
        l.carga();
        EXPECT_EQ(l.etiqueta(), QStringLiteral("3 - Ana"));
        for (const char* c : { "Documentos/Camareros", "Plantillas/tmp", "Plantillas/Camareros" })
            EXPECT_TRUE(QFileInfo(env.path(QString::fromLatin1(c))).isDir()) << c;
        // One placeholder of each kind. The ending " empresa" takes the value from the company, in
        // any case; {Nombre} comes from the record; {E-Mail} has no value in this row and becomes
        // empty. The fields with keys, {Contra}, {rediff} and the company's password, stay as
        // written, and so does {No Hay}, which matches no field.
        plantilla(QStringLiteral("Camareros"), QStringLiteral("ficha.doc"),
            QStringLiteral("<text:p>{razon social EMPRESA}|{Nombre}|{Contra}|{rediff}|{contraseña empresa}|{No Hay}|[{E-Mail}]</text:p>"));
        // The template was written after carga and is still listed: the list shows the folder as
        // it is now, not as it was when loading.
        ASSERT_EQ(l.plantillas(), QStringList { QStringLiteral("ficha.doc") });
        // Starts at -1, so the check below fails both when the progress function is never called
        // and when it is called with zeros alone.
        int maximo = -1;
        ASSERT_TRUE(l.genera(QStringLiteral("ficha.doc"), [&](int m, int) { maximo = std::max(maximo, m); }));
        EXPECT_GT(maximo, 0);
        EXPECT_EQ(abiertos, 0);
        const QString pdf = env.path(QStringLiteral("Documentos/Camareros/3 - Ana - ficha - 20260131090507.pdf"));
        EXPECT_EQ(l.UltimoPdf, pdf);
        EXPECT_EQ(l.Mensaje, QStringLiteral(" Proceso Completado"));
        EXPECT_EQ(QString::fromUtf8(lee_fichero_prueba(pdf)),
            QStringLiteral("%PDF-1.4\nBAR PEPE SL|Ana|{Contra}|{rediff}|{contraseña empresa}|{No Hay}|[]"));
        // The filled copy is kept in the temporary folder after the PDF is made. Its name starts
        // with the code 3 and then 0131, 26, 9, 05, 07.
        EXPECT_TRUE(QFileInfo::exists(env.path(QStringLiteral("Plantillas/tmp/301312690507 - ficha.doc"))));
        EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral(" Plantilla Creada Correctamente ") });
        EXPECT_EQ(l.documentos(), QStringList { QFileInfo(pdf).fileName() });
    }

    TEST_F(Plantillas, ListasPorCodigoYMismaHoraSustituye)
    {
        // The extension in capitals is listed as well, while notas.txt is not.
        plantilla(QStringLiteral("Clientes"), QStringLiteral("carta.DOC"), QStringLiteral("<text:p>{Razon Social}</text:p>"));
        plantilla(QStringLiteral("Clientes"), QStringLiteral("acta.final.doc"), QStringLiteral("<text:p>{Codigo}</text:p>"));
        escribe_fichero_prueba(env.path(QStringLiteral("Plantillas/Clientes/notas.txt")), "x");
        // The code must be followed by " - " to count as the record's own: for code 1 that leaves
        // out "12 - Y" and "1-sin espacio", and lets in the one ending in .PDF.
        for (const char* f : { "1 - X - a - 1.pdf", "12 - Y - a - 1.pdf", "1 - Z - b - 2.PDF", "1-sin espacio.pdf" })
            escribe_fichero_prueba(env.path(QStringLiteral("Documentos/Clientes/") + QString::fromUtf8(f)), "%PDF-");
        LogicaDocumentos uno(QStringLiteral("Clientes"), QStringLiteral("1"));
        uno.carga();
        EXPECT_EQ(uno.plantillas(), (QStringList { QStringLiteral("acta.final.doc"), QStringLiteral("carta.DOC") }));
        EXPECT_EQ(uno.documentos(), (QStringList { QStringLiteral("1 - X - a - 1.pdf"), QStringLiteral("1 - Z - b - 2.PDF") }));

        LogicaDocumentos doce(QStringLiteral("Clientes"), QStringLiteral("12"));
        // The clock stands still, so both generations get the same names and the second has to
        // replace the copy and the PDF of the first.
        doce.Reloj = [] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0, 1)); };
        doce.carga();
        ASSERT_TRUE(doce.genera(QStringLiteral("acta.final.doc")));
        escribe_fichero_prueba(env.path(QStringLiteral("Plantillas/Clientes/acta.final.doc")), odf_plano(QStringLiteral("<text:p>otra {Codigo}</text:p>")));
        ASSERT_TRUE(doce.genera(QStringLiteral("acta.final.doc")));
        EXPECT_EQ(doce.documentos(),
            (QStringList { QStringLiteral("12 - HOSTAL SOL SL - acta.final - 20260304100001.pdf"), QStringLiteral("12 - Y - a - 1.pdf") }));
        EXPECT_EQ(lee_fichero_prueba(doce.UltimoPdf), QByteArray("%PDF-1.4\notra 12"));
        // One file in the temporary folder, not two: the second copy took the place of the first
        // instead of failing because it existed.
        EXPECT_EQ(QDir(env.path(QStringLiteral("Plantillas/tmp"))).entryList(QDir::Files).size(), 1);
        EXPECT_EQ(doce.correo(), QStringLiteral("sol@example.com"));
    }

    TEST_F(Plantillas, LosFallosSeAvisanYNoDejanUnPdfQueNoExiste)
    {
        plantilla(QStringLiteral("Clientes"), QStringLiteral("c.doc"), QStringLiteral("<text:p>{Codigo}</text:p>"));
        // plantilla is the name passed to genera, empty when nothing is selected; aviso is a part
        // of the message expected, in UTF-8.
        struct Caso {
            const char* nombre;
            QString codigo;
            QString plantilla;
            bool pdf_falla;
            const char* aviso;
        };
        const QList<Caso> casos = {
            { "código no numérico", QStringLiteral("1 OR 1=1"), QStringLiteral("c.doc"), false, "no es válido" },
            { "sin plantilla", QStringLiteral("12"), QString(), false, "Seleccione una plantilla" },
            { "plantilla que ya no está", QStringLiteral("12"), QStringLiteral("otra.doc"), false, "No se puede copiar" },
            { "conversión fallida", QStringLiteral("12"), QStringLiteral("c.doc"), true, "conversión imposible" },
            // A document of nobody, its fields left as placeholders, is no
            // document of the record.
            { "registro que no existe", QStringLiteral("99"), QStringLiteral("c.doc"), false,
                "No existe ningún registro de Clientes con el código 99: no se ha creado el documento." },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // Each case must give exactly one message, so those of the case before are dropped
            // first.
            env.windows().clear();
            // Set before genera, since the processor takes its copy of the value when it is made.
            pdf_falla = c.pdf_falla;
            LogicaDocumentos l(QStringLiteral("Clientes"), c.codigo);
            l.carga();
            // A name left over from an earlier success. A failed generation must empty it, or the
            // buttons that open or mail the last PDF would offer the wrong document.
            l.UltimoPdf = QStringLiteral("anterior.pdf");
            EXPECT_FALSE(l.genera(c.plantilla));
            EXPECT_TRUE(l.UltimoPdf.isEmpty());
            // The progress text stays at its starting value: the text for a finished process must
            // not appear after a failure, even one found before any work is done.
            EXPECT_EQ(l.Mensaje, QStringLiteral("Procesando..."));
            ASSERT_EQ(env.windows().messages().size(), 1);
            EXPECT_TRUE(env.windows().messages().first().contains(QString::fromUtf8(c.aviso)))
                << env.windows().messages().first().toStdString();
            EXPECT_EQ(env.windows().shown().first().icon, MsgIcon::Critical);
            // Nothing at all may remain in the folder, not even a half-made PDF, because the
            // record's list is taken from the files found there.
            EXPECT_TRUE(QDir(env.path(QStringLiteral("Documentos/Clientes"))).entryList(QDir::Files).isEmpty());
            EXPECT_EQ(abiertos, 0);
        }
    }

    // A name with a slash or a control character still gets its document:
    // the slash becomes a dash in the file name (no folder is made), the
    // control character a blank in the text.
    TEST_F(Plantillas, NombreConBarraOCaracterDeControl)
    {
        carpeta.añade_fila(QStringLiteral("Clientes"),
            { { QStringLiteral("Codigo"), 2 }, { QStringLiteral("Razon Social"), QStringLiteral("Bar") + QChar(0x0001) + QStringLiteral("Sol") } });
        plantilla(QStringLiteral("Clientes"), QStringLiteral("c.doc"), QStringLiteral("<text:p>{Razon Social}</text:p>"));
        LogicaDocumentos barra(QStringLiteral("Clientes"), QStringLiteral("1"));
        barra.Reloj = [] { return QDateTime(QDate(2026, 1, 31), QTime(9, 5, 7)); };
        barra.carga();
        ASSERT_TRUE(barra.genera(QStringLiteral("c.doc"))) << env.windows().messages().join(u'|').toStdString();
        EXPECT_EQ(barra.UltimoPdf, env.path(QStringLiteral("Documentos/Clientes/1 - A-B SL - c - 20260131090507.pdf")));
        // The slash is changed in the file name alone; the document's text keeps the name as the
        // record has it.
        EXPECT_EQ(lee_fichero_prueba(barra.UltimoPdf), QByteArray("%PDF-1.4\nA/B SL"));
        // Had the slash reached the path, "1 - A" would be a folder and "B SL..." the file inside
        // it.
        EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("Documentos/Clientes/1 - A"))));

        // No fixed clock here: the test finds the PDF through UltimoPdf and does not need its
        // name.
        LogicaDocumentos control(QStringLiteral("Clientes"), QStringLiteral("2"));
        control.carga();
        ASSERT_TRUE(control.genera(QStringLiteral("c.doc"))) << env.windows().messages().join(u'|').toStdString();
        EXPECT_EQ(lee_fichero_prueba(control.UltimoPdf), QByteArray("%PDF-1.4\nBar Sol"));
        EXPECT_EQ(abiertos, 0);
    }

    // A record's name with a NUL, a tab or a line end, as an import leaves
    // it: its PDF has its whole name and ".pdf", and is in the record's list.
    TEST_F(Plantillas, UnNombreConCaracteresDeControlDaSuPdfEnLaLista)
    {
        plantilla(QStringLiteral("Clientes"), QStringLiteral("c.doc"), QStringLiteral("<text:p>{Codigo}</text:p>"));
        int codigo = 20;
        for (const char16_t c : { u'\0', u'\t', u'\r', u'\n', u'\x1b' }) {
            SCOPED_TRACE(int(c));
            // Each character gets a record of its own, codes 21 to 25, so each list must hold
            // exactly one document.
            ++codigo;
            carpeta.añade_fila(QStringLiteral("Clientes"),
                { { QStringLiteral("Codigo"), codigo },
                    { QStringLiteral("Razon Social"), QStringLiteral("Visible") + QChar(c) + QStringLiteral("Oculto") } });
            env.windows().clear();
            LogicaDocumentos l(QStringLiteral("Clientes"), QString::number(codigo));
            l.Reloj = [] { return QDateTime(QDate(2026, 1, 31), QTime(9, 5, 7)); };
            l.carga();
            ASSERT_TRUE(l.genera(QStringLiteral("c.doc"))) << env.windows().messages().join(u'|').toStdString();
            const QString nombre = QStringLiteral("%1 - Visible Oculto - c - 20260131090507.pdf").arg(codigo);
            EXPECT_EQ(l.UltimoPdf, env.path(QStringLiteral("Documentos/Clientes/") + nombre));
            EXPECT_TRUE(QFileInfo::exists(l.UltimoPdf));
            // The list takes files by their ending, so a name cut at the NUL would have lost its
            // ".pdf" and would be missing here.
            EXPECT_EQ(l.documentos(), QStringList { nombre });
            EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral(" Plantilla Creada Correctamente ") });
        }
    }

    TEST_F(Plantillas, AgregarPlantillaLaCopiaConSuNombre)
    {
        LogicaDocumentos l(QStringLiteral("Proveedores"), QStringLiteral("5"));
        l.carga();
        // There is no supplier 5. The label says so, but templates belong to the table and not to
        // the record, so adding one still works.
        EXPECT_EQ(l.etiqueta(), QStringLiteral("5 - ") + QStringLiteral(" ¡¡ NO EXISTE !! "));
        QTemporaryDir fuera;
        const QString origen = QDir(fuera.path()).filePath(QStringLiteral("pedido.doc"));
        escribe_fichero_prueba(origen, "uno");
        ASSERT_TRUE(l.agrega_plantilla(origen));
        escribe_fichero_prueba(origen, "dos");
        // The second copy must replace the first. QFile::copy refuses a target that exists, so the
        // old file has to be dealt with before copying.
        ASSERT_TRUE(l.agrega_plantilla(origen));
        EXPECT_EQ(lee_fichero_prueba(env.path(QStringLiteral("Plantillas/Proveedores/pedido.doc"))), QByteArray("dos"));
        // A source that does not exist gives false, and the list below shows that it left no entry
        // behind.
        EXPECT_FALSE(l.agrega_plantilla(QDir(fuera.path()).filePath(QStringLiteral("no.doc"))));
        EXPECT_EQ(l.plantillas(), QStringList { QStringLiteral("pedido.doc") });
    }

    TEST_F(Plantillas, VentanaGeneraMuestraYAbreElPdf)
    {
        // Registers the module's windows, so that crea_formulario can make this one by its name.
        registra_modulo();
        plantilla(QStringLiteral("Clientes"), QStringLiteral("c.doc"), QStringLiteral("<text:p>{Razon Social}</text:p>"));
        std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frm_Documentos")));
        // Table and code go in before show, because the labels and lists checked right after it
        // depend on both.
        pon_entrada(w.get(), EntradaVentana::tabla, QStringLiteral("Clientes"));
        pon_entrada(w.get(), EntradaVentana::Codigo, QStringLiteral("12"));
        auto* v = qobject_cast<frm_Documentos*>(w.get());
        ASSERT_NE(v, nullptr);
        v->show();
        EXPECT_EQ(v->lbl_texto->text(), QStringLiteral("12 - HOSTAL SOL SL"));
        EXPECT_EQ(v->lbl_texto2->text(), v->lbl_texto->text());
        ASSERT_EQ(v->FileRegistro->count(), 1);
        EXPECT_EQ(v->FileCreados->count(), 0);
        // isHidden looks at the widget's own state, while isVisible would also depend on its
        // parents being shown.
        EXPECT_TRUE(v->FrmEstado->isHidden());
        v->cmdProcesar_Click();
        EXPECT_FALSE(v->FrmEstado->isHidden());
        EXPECT_EQ(v->lblMensaje->text(), QStringLiteral(" Proceso Completado"));
        ASSERT_EQ(v->FileCreados->count(), 1);
        // Leaves just what the next two buttons show, so that entries 0 and 1 below are theirs.
        env.windows().clear();
        v->btnPDF_Click();
        v->btnVerPDF_Click();
        ASSERT_EQ(env.windows().shown().size(), 2);
        EXPECT_EQ(env.windows().shown()[0].kind, QStringLiteral("document"));
        // Compared as QFileInfo, so two spellings of the same path count as equal.
        EXPECT_EQ(QFileInfo(env.windows().shown()[0].text), QFileInfo(v->logica()->UltimoPdf));
        EXPECT_EQ(QFileInfo(env.windows().shown()[1].text), QFileInfo(v->logica()->UltimoPdf));
        // The mail window gets the record's address and the PDF, and may
        // delete itself on closing as the real one does.
        QString para, adjunto;
        registra_formulario(QStringLiteral("frmCorreos"), [&] {
            auto* d = new QDialog;
            d->setAttribute(Qt::WA_DeleteOnClose);
            // The timer fires once an event loop runs, so para and adjunto are filled only if
            // btnEmail_Click keeps the window open in a loop until it closes. d is captured by
            // copy because the factory's local variable is gone by then; para and adjunto live in
            // the test and go by reference.
            QTimer::singleShot(0, d, [&, d] {
                para = estado().DestinatarioCorreo;
                adjunto = estado().AdjuntoCorreo;
                d->close();
            });
            return d;
        });
        v->btnEmail_Click();
        EXPECT_EQ(para, QStringLiteral("sol@example.com"));
        EXPECT_EQ(QFileInfo(adjunto), QFileInfo(v->logica()->UltimoPdf));
        // Emptied so that the second button has to set it again for the check to pass.
        adjunto.clear();
        v->BtnEnviarMail_Click();
        EXPECT_EQ(QFileInfo(adjunto), QFileInfo(v->logica()->UltimoPdf));
        v->cmdAceptar_Click();
        EXPECT_TRUE(v->FrmEstado->isHidden());
    }

    TEST(PlantillasLibreOffice, SinSofficeAvisaYNoHayPdf)
    {
        test::TestEnvironment env;
        QTemporaryDir vacia;
        const QByteArray antes = qgetenv("PATH");
        // PATH points to an empty folder, so no soffice is found even on a machine that has one.
        qputenv("PATH", vacia.path().toUtf8());
        const QString origen = env.path(QStringLiteral("a.doc"));
        escribe_fichero_prueba(origen, "x");
        const QString pdf = env.path(QStringLiteral("a.pdf"));
        const bool hecho = convierte_word_a_pdf(origen, pdf);
        // Put back before the first check: an ASSERT that fails leaves the test at once, and the
        // tests after it would run with the empty PATH.
        qputenv("PATH", antes);
        EXPECT_FALSE(hecho);
        EXPECT_FALSE(QFileInfo::exists(pdf));
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages().first().contains(QStringLiteral("soffice")));
        EXPECT_TRUE(env.windows().messages().first().contains(QStringLiteral("Instale LibreOffice")));
        EXPECT_EQ(env.windows().shown().first().icon, MsgIcon::Critical);
        EXPECT_EQ(lee_fichero_prueba(origen), QByteArray("x"));
    }

    // A stand-in word processor that starts a helper of its own and hangs.
    class SofficeColgado : public ::testing::Test {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(bin.isValid());
            const QString guion = QDir(bin.path()).filePath(QStringLiteral("soffice"));
            // The script starts one sleep in the background, writes its process number to the file
            // named in VQ_PRUEBA_HIJO and then sleeps itself. Ending the shell alone would leave
            // the background sleep running, which is what these tests look for.
            escribe_fichero_prueba(guion,
                "#!/bin/sh\nsleep 300 &\necho $! > \"$VQ_PRUEBA_HIJO\"\nsleep 300\n");
            // A file written through QFile is not executable, and without this bit it would not be
            // found as a program.
            QFile::setPermissions(guion, QFile::permissions(guion) | QFileDevice::ExeOwner);
            path_antes = qgetenv("PATH");
            qputenv("PATH", bin.path().toUtf8() + ':' + path_antes);
            qputenv("VQ_PRUEBA_HIJO", QFile::encodeName(hijo));
            escribe_fichero_prueba(origen, "x");
        }
        void TearDown() override
        {
            qputenv("PATH", path_antes);
            qunsetenv("VQ_PRUEBA_HIJO");
            // A test may have registered a window that is a local variable of its own, already
            // destroyed at this point.
            registra_ventana_cancelable(nullptr);
        }
        // The helper's process is gone (a zombie waiting for its reaper counts as gone).
        static bool vivo(const QByteArray& pid)
        {
            // Without the file the process no longer exists. This relies on /proc, so on Linux.
            QFile estado(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.trimmed())));
            if (!estado.open(QIODevice::ReadOnly))
                return false;
            const QByteArray linea = estado.readAll();
            // The state letter comes after the command name, which is in brackets and may itself
            // hold blanks or brackets, so the last ")" is the one to look for: "1234 (sleep) S 1"
            // gives "S".
            return !linea.mid(linea.lastIndexOf(')') + 2, 1).startsWith('Z');
        }
        bool hijo_vivo()
        {
            const QByteArray pid = lee_fichero_prueba(hijo);
            // With no number written the path in /proc would not exist and the helper would pass
            // for gone, though it had never started.
            EXPECT_FALSE(pid.trimmed().isEmpty());
            // A process that has been told to end may take a moment to disappear. This waits up to
            // 40 times 50 ms, 2 seconds, and stops as soon as it is gone.
            for (int i = 0; i < 40 && vivo(pid); ++i)
                QThread::msleep(50);
            return vivo(pid);
        }

        test::TestEnvironment env;
        QTemporaryDir bin;
        QByteArray path_antes;
        // This and origen use env in their initialisers, so they have to stay below it.
        const QString hijo = env.path(QStringLiteral("hijo.pid"));
        const QString origen = env.path(QStringLiteral("carta.fodt"));
    };

    TEST_F(SofficeColgado, AlLimiteTerminaConTodosSusProcesos)
    {
        ProcesadorLibreOffice lo;
        lo.SegundosLimite = 1;
        // convierte returns the path of the file made, so an empty one means failure and error()
        // has the reason.
        EXPECT_TRUE(lo.convierte(origen, QStringLiteral("pdf"), QStringLiteral("pdf"), env.folder()).isEmpty());
        // The limit of 1 also checks the singular: "segundo", not "segundos".
        EXPECT_TRUE(lo.error().endsWith(QStringLiteral(" en 1 segundo."))) << lo.error().toStdString();
        EXPECT_FALSE(hijo_vivo());
    }

    TEST_F(SofficeColgado, SeCancelaDesdeLaVentanaDeEspera)
    {
        // Stands for the waiting window: convierte calls empieza with its text, asks sigue again
        // and again while it waits, and calls termina at the end. The fifth answer is false, which
        // cancels.
        struct Ventana : VentanaCancelable {
            QStringList textos;
            int vueltas = 0;
            bool terminada = false;
            void empieza(const QString& t) override { textos << t; }
            bool sigue() override { return ++vueltas < 5; }
            void termina() override { terminada = true; }
        } ventana;
        registra_ventana_cancelable(&ventana);
        ProcesadorLibreOffice lo;
        EXPECT_TRUE(lo.convierte(origen, QStringLiteral("pdf"), QStringLiteral("pdf"), env.folder()).isEmpty());
        // Exactly 5: once sigue has said no it is not asked again.
        EXPECT_EQ(ventana.vueltas, 5);
        // termina is called after a cancellation too, or the real window would stay on the screen.
        EXPECT_TRUE(ventana.terminada);
        ASSERT_EQ(ventana.textos.size(), 1);
        EXPECT_TRUE(ventana.textos.first().contains(QStringLiteral("carta.fodt")));
        EXPECT_TRUE(lo.error().contains(QStringLiteral("canceló"))) << lo.error().toStdString();
        EXPECT_FALSE(hijo_vivo());
    }

    // A word processor that writes its file and ends normally, leaving a
    // helper of its own running: the helper is ended too.
    TEST_F(SofficeColgado, AlTerminarBienNoQuedaNingunoDeSusProcesos)
    {
        const QString guion = QDir(bin.path()).filePath(QStringLiteral("soffice"));
        // The loop leaves the last argument in s, so the script expects the source file to come
        // last. From "carta.fodt" it takes off the extension and writes "carta.pdf" beside the
        // source. That is the same folder passed to convierte below, so the script need not read
        // the output folder from its arguments. The double %% is how printf writes one %.
        escribe_fichero_prueba(guion,
            "#!/bin/sh\nsleep 300 &\necho $! > \"$VQ_PRUEBA_HIJO\"\n"
            "for a; do s=\"$a\"; done\n"
            "b=$(basename \"$s\"); printf '%%PDF-' > \"$(dirname \"$s\")/${b%.*}.pdf\"\nexit 0\n");
        QFile::setPermissions(guion, QFile::permissions(guion) | QFileDevice::ExeOwner);
        ProcesadorLibreOffice lo;
        const QString hecho = lo.convierte(origen, QStringLiteral("pdf"), QStringLiteral("pdf"), env.folder());
        EXPECT_EQ(hecho, env.path(QStringLiteral("carta.pdf"))) << lo.error().toStdString();
        EXPECT_FALSE(hijo_vivo());
    }

    TEST(PlantillasLibreOffice, GeneraUnPdfDeVerdad)
    {
        // Skipped, not failed, where there is no LibreOffice to run.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            GTEST_SKIP() << "LibreOffice is not installed";
        test::TestEnvironment env;
        test::CarpetaEmpresa carpeta(env);
        carpeta.pon_datos_empresa({ { QStringLiteral("Razon Social"), QStringLiteral("BAR PEPE SL") } });
        // The & has to survive the whole way through a real Word file and come out as a plain
        // character.
        carpeta.añade_fila(QStringLiteral("Clientes"),
            { { QStringLiteral("Codigo"), 12 }, { QStringLiteral("Razon Social"), QStringLiteral("HOSTAL & SOL") } });
        carpeta.abre();
        LogicaDocumentos l(QStringLiteral("Clientes"), QStringLiteral("12"));
        // Has to come before the conversion below, which writes into l.CarpetaPlantillas.
        l.carga();
        // The template: a Word document made from flat text with a
        // placeholder split over two runs of different formatting.
        ProcesadorLibreOffice lo;
        const QString plano = env.path(QStringLiteral("contrato.fodt"));
        escribe_fichero_prueba(plano,
            odf_plano(QStringLiteral("<text:p>Cliente: {Razon <text:span text:style-name=\"T1\">Social}</text:span></text:p>"
                                     "<text:p>De {razon social empresa}</text:p>")));
        // Makes the .doc through LibreOffice itself, straight into the table's templates, where
        // genera looks for "contrato.doc". The second argument names the output filter and the
        // third the extension of the file to expect.
        const QString doc = lo.convierte(plano, QStringLiteral("doc:MS Word 97"), QStringLiteral("doc"), l.CarpetaPlantillas);
        ASSERT_FALSE(doc.isEmpty()) << lo.error().toStdString();
        ASSERT_TRUE(l.genera(QStringLiteral("contrato.doc"))) << env.windows().messages().join(u'|').toStdString();
        EXPECT_TRUE(lee_fichero_prueba(l.UltimoPdf).startsWith("%PDF-"));
        // The PDF's text cannot be searched as plain bytes, so the words are checked in the filled
        // Word copy left in the temporary folder, turned into plain text.
        const QStringList copias = QDir(l.CarpetaTemporal).entryList({ QStringLiteral("*.doc") }, QDir::Files);
        ASSERT_EQ(copias.size(), 1);
        const QString texto = lo.convierte(QDir(l.CarpetaTemporal).filePath(copias.first()), QStringLiteral("txt:Text"),
            QStringLiteral("txt"), env.folder());
        ASSERT_FALSE(texto.isEmpty());
        const QString contenido = QString::fromUtf8(lee_fichero_prueba(texto));
        // No opening brace left means that both placeholders were replaced, the one split over two
        // runs included.
        EXPECT_FALSE(contenido.contains(u'{')) << contenido.toStdString();
        EXPECT_TRUE(contenido.contains(QStringLiteral("Cliente: HOSTAL & SOL")));
        EXPECT_TRUE(contenido.contains(QStringLiteral("De BAR PEPE SL")));
    }

} // namespace
} // namespace vq::integraciones
