/*
 * Checks how a print request turns into record numbers and then into printed copies, a PDF or a
 * mail, first on ImprimirDocumentos alone and then through its dialog. The fixture fills a company
 * with customers and invoices and installs a recorder in place of the real printing. The last test
 * removes that recorder and follows a receipt format down to the bytes written to its port. The
 * dialog takes its inputs through pon_entrada, which must come before carga(). The current
 * printer, the installed functions and estado() are shared state, so the order of setup and clicks
 * matters.
 */
#include "core/estado.h"
#include "devices/impresoras.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/database.h"
#include "printing/documentospapel.h"
#include "printing/frmimprimirdocumentos.h"
#include "printing/imprimirdocumentos.h"
#include "tests/devices/ajustestpv.h"
#include "tests/documents/empresa_documentos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using namespace vq::test;

namespace {

// kFacturas is the document name, used to create invoices and to name PDFs; kCabFacturas is the
// header table that requests are run against.
const QString kFacturas = QStringLiteral("Facturas de Venta");
const QString kCabFacturas = QStringLiteral("Cabecera Facturas de Venta");

// Five sales invoices of two customers; every document printed or rendered
// is recorded instead.
class ImprimirDocumentosTest : public EmpresaDocumentos {
protected:
    void SetUp() override
    {
        // The base goes first, since the rows below are written to the company it prepares.
        EmpresaDocumentos::SetUp();
        estado().CapturaErrores = true;
        // Customer 1 has three copies and a mail address; customer 2 has zero copies, to exercise
        // the minimum of one.
        carpeta.añade_fila(QStringLiteral("Clientes"),
            m({ { "Codigo", 1 }, { "Copias", 3 }, { "E-mail", "ana@bar.es" } }));
        carpeta.añade_fila(QStringLiteral("Clientes"), m({ { "Codigo", 2 }, { "Copias", 0 } }));
        // Chosen for the text searches: AB at the end, alone, repeated and absent, plus one
        // reference in lower case.
        const char* referencias[] = { "XAB", "AB", "ABAB", "A", "fa-9" };
        // Invoice i is dated i March 2024. Odd numbers go to customer 1 and even ones to customer
        // 2, so customer 2 owns 2 and 4.
        for (int i = 1; i <= 5; ++i)
            documento(kFacturas, i,
                m({ { "Cliente", i % 2 ? 1 : 2 }, { "Fecha", QDate(2024, 3, i) },
                    { "Matricula", referencias[i - 1] } }),
                {});
        // Stands in for the real printing and reports success. Joining the last four arguments
        // with OR checks in one go that all are zero.
        instala_impresion_documento_formato([this](int32_t f, int32_t n, int a, int b, int c, int d) {
            EXPECT_EQ(f, 4);
            EXPECT_EQ(a | b | c | d, 0);
            impresos << n;
            // Read during the call, so it shows which printer was current for that very copy.
            impresoras << nombre_impresora_actual();
            return true;
        });
        l.tabla = kCabFacturas;
        l.CodigoFormato = 4;
        // Invoice 3 is odd and so belongs to customer 1, which is where the three copies and the
        // mail address expected below come from.
        l.CodigoRegistro = QStringLiteral("3");
    }

    QList<int32_t> impresos;
    QStringList impresoras;
    ImprimirDocumentos l;
};

} // namespace

TEST_F(ImprimirDocumentosTest, TextosCopiasYNombresDePdf)
{
    struct Caso {
        QString tabla, ventana, actual, seleccion, todos;
    };
    for (const Caso& k : std::vector<Caso> {
             { "Cabecera Albaranes de Venta", "Imprimir Albaranes de Venta", "Albaranes de Venta actual",
                 "Selección de albaranes de venta", "Todos los albaranes de venta" },
             { "Ingresos", "Imprimir Ingresos", "Ingresos actual", "Selección de ingresos", "Todos los ingresos" },
             { kCabFacturas, "Imprimir Facturas de Venta", "Facturas de Venta actual",
                 "Selección de facturas de venta", "Todas las facturas de venta" } }) {
        ImprimirDocumentos d;
        d.tabla = k.tabla;
        const auto t = d.textos();
        EXPECT_EQ(t.ventana, k.ventana);
        EXPECT_EQ(t.actual, k.actual);
        EXPECT_EQ(t.seleccion, k.seleccion);
        EXPECT_EQ(t.todos, k.todos);
    }
    // The customer's copies, at least one; tickets always one.
    EXPECT_EQ(l.copias_iniciales(), 3);
    // Invoice 2 belongs to customer 2, whose zero copies are raised to one.
    l.CodigoRegistro = QStringLiteral("2");
    EXPECT_EQ(l.copias_iniciales(), 1);
    l.tabla = QStringLiteral("Cabecera Tickets de Venta");
    EXPECT_EQ(l.copias_iniciales(), 1);

    // Empty text and a single "0" count as one copy, while "00" is read as the number 0. There is
    // no cap at 150.
    for (const auto& [texto, copias] : std::vector<std::pair<QString, int>> {
             { "", 1 }, { "0", 1 }, { "00", 0 }, { "150", 150 }, { "3", 3 } })
        EXPECT_EQ(ImprimirDocumentos::copias(texto), copias) << texto.toStdString();

    // The file name is the singular in lower case, without "de Venta", followed by the number.
    EXPECT_EQ(dime_fichero_pdf(QStringLiteral("Albaranes de Venta"), QStringLiteral("7")), QStringLiteral("albaran7.pdf"));
    EXPECT_EQ(dime_fichero_pdf(kFacturas, QStringLiteral("25")), QStringLiteral("factura25.pdf"));
    EXPECT_EQ(dime_fichero_pdf(QStringLiteral("Ingresos"), QStringLiteral("3")), QStringLiteral("ingreso3.pdf"));
}

// The records each request selects, in key order: criteria as typed values,
// joined by AND or OR; names that are no field of the table, unknown
// operators and values of the wrong type select nothing.
TEST_F(ImprimirDocumentosTest, RegistrosDeCadaPeticion)
{
    using P = ImprimirDocumentos::Peticion;
    using C = ImprimirDocumentos::Coincidencia;
    // The second row is unticked unless given, and y joins the two rows with AND when true and OR
    // when false.
    auto seleccion = [](ImprimirDocumentos::Criterio a, ImprimirDocumentos::Criterio b = {}, bool y = true) {
        P p;
        p.modo = ImprimirDocumentos::Modo::Seleccion;
        p.criterios = { a, b };
        p.y = y;
        return p;
    };
    // Searches the Matricula field, ignoring case unless mayusculas is set.
    auto busqueda = [](const char* texto, C c, bool mayusculas = false) {
        P p;
        p.modo = ImprimirDocumentos::Modo::Busqueda;
        p.campo_busqueda = QStringLiteral("Matricula");
        p.texto_busqueda = QString::fromUtf8(texto);
        p.coincidencia = c;
        p.mayusculas = mayusculas;
        return p;
    };
    P todos;
    todos.modo = ImprimirDocumentos::Modo::Todos;
    struct Caso {
        const char* que;
        P peticion;
        QList<int32_t> numeros;
    };
    // Dates are day first: "02-03-2024" is 2 March, so of customer 1's invoices 1, 3 and 5 the AND
    // case keeps 3 and 5. The OR case takes 1 by its number and 5 by its date. An unticked first
    // row must not widen the result, even with OR: only 2 and 4 remain. Ticking no row, or
    // searching for empty text, selects everything.
    for (const Caso& k : std::vector<Caso> {
             { "actual", P {}, { 3 } },
             { "todos", todos, { 1, 2, 3, 4, 5 } },
             { "ninguna fila marcada", seleccion({}), { 1, 2, 3, 4, 5 } },
             { "solo la segunda fila", seleccion({}, { true, "Cliente", "=", "2" }, false), { 2, 4 } },
             { "y", seleccion({ true, "Cliente", "=", "1" }, { true, "Fecha", ">=", "02-03-2024" }), { 3, 5 } },
             { "o", seleccion({ true, "Numero", "<", "2" }, { true, "Fecha", ">", "04-03-2024" }, false), { 1, 5 } },
             { "texto", seleccion({ true, "Matricula", "<>", "AB" }), { 1, 3, 4, 5 } },
             { "fecha que no es fecha", seleccion({ true, "Fecha", "=", "ayer" }), {} },
             { "número que no es número", seleccion({ true, "Cliente", "=", "uno" }), {} },
             { "campo inexistente", seleccion({ true, "Numero] OR 1=1 OR [Numero", "=", "1" }), {} },
             { "operador desconocido", seleccion({ true, "Numero", "= 1 OR 1 =", "1" }), {} },
             { "contiene", busqueda("AB", C::Contiene), { 1, 2, 3 } },
             { "empieza sin mayúsculas", busqueda("FA", C::Empieza), { 5 } },
             { "empieza con mayúsculas", busqueda("FA", C::Empieza, true), {} },
             { "termina", busqueda("B", C::Termina), { 1, 2, 3 } },
             { "vacío", busqueda("", C::Termina), { 1, 2, 3, 4, 5 } } })
        EXPECT_EQ(l.documentos(k.peticion), k.numeros) << k.que;
}

// A money field's criterion is read as the program writes its figures:
// "2.412" is two thousand four hundred and twelve, "1.234,56" carries its
// cents, and "2.41.2" is no figure and selects nothing.
TEST_F(ImprimirDocumentosTest, ImporteDelCriterioComoSeEscribe)
{
    db::Database& base = *estado().BaseDatosEmpresa;
    const QString tickets = QStringLiteral("Cabecera Tickets de Venta");
    // The column is added only when the company lacks it, as adding it twice would not do.
    if (!base.fieldExists(tickets, QStringLiteral("Fidelizacion")))
        base.addField(tickets, db::FieldDef(QStringLiteral("Fidelizacion"), db::FieldType::Currency));
    // 2412 and 2.412 share their digits, so a misread separator picks the wrong ticket: "2.412"
    // must find ticket 1 and "2,412" ticket 3. The column has to keep three decimals for this.
    const double importes[] = { 2412, 1234.56, 2.412 };
    for (int i = 1; i <= 3; ++i)
        carpeta.añade_fila(tickets, m({ { "Numero", i }, { "Fidelizacion", importes[i - 1] } }));
    // The fixture's object is pointed at the tickets table, where the rows were just added.
    l.tabla = tickets;
    for (const auto& [valor, numeros] : std::vector<std::pair<const char*, QList<int32_t>>> {
             { "2.412", { 1 } }, { "2412", { 1 } }, { "1.234,56", { 2 } }, { "2,412", { 3 } }, { "2.41.2", {} } }) {
        ImprimirDocumentos::Peticion p;
        p.modo = ImprimirDocumentos::Modo::Seleccion;
        p.criterios[0] = { true, QStringLiteral("Fidelizacion"), QStringLiteral("="), QString::fromUtf8(valor) };
        EXPECT_EQ(l.documentos(p), numeros) << valor;
    }
}

// Each record with all its copies before the next; the current and
// selection modes make the chosen printer current for every copy.
TEST_F(ImprimirDocumentosTest, CopiasPorRegistroEImpresoraElegida)
{
    instala_impresoras_falsas({ QStringLiteral("Oficina"), QStringLiteral("Caja") });
    ImprimirDocumentos::Peticion p;
    p.modo = ImprimirDocumentos::Modo::Seleccion;
    p.criterios[0] = { true, QStringLiteral("Cliente"), QStringLiteral("="), QStringLiteral("2") };
    p.copias = 2;
    p.impresora = QStringLiteral("Caja");
    // The result counts copies, not records: customer 2's invoices 2 and 4, twice each, make 4.
    EXPECT_EQ(l.imprime(p), 4);
    EXPECT_EQ(impresos, (QList<int32_t> { 2, 2, 4, 4 }));
    // No printer was selected beforehand, so "Caja" can only have come from the request.
    EXPECT_EQ(impresoras, QStringList(4, QStringLiteral("Caja")));

    // The recorder appends, so the list is emptied before checking that zero copies print nothing.
    impresos.clear();
    p.copias = 0;
    EXPECT_EQ(l.imprime(p), 0);
    EXPECT_TRUE(impresos.isEmpty());
}

// The dialog offscreen: its captions and initial state, the options'
// controls, printing all records, the PDF opened and the PDF sent by mail
// with the customer's address; a stale PDF of an earlier run is never shown.
TEST_F(ImprimirDocumentosTest, Ventana)
{
    instala_impresoras_falsas({ QStringLiteral("Oficina"), QStringLiteral("Caja") });
    selecciona_impresora(QStringLiteral("Caja"));
    // A leftover address, which carga() must clear so that a mail never goes to the previous
    // recipient.
    estado().DestinatarioCorreo = QStringLiteral("viejo@x.es");
    frmImprimirDocumentos f;
    pon_entrada(&f, EntradaVentana::tabla, kCabFacturas);
    pon_entrada(&f, EntradaVentana::CodigoFormato, 4);
    pon_entrada(&f, EntradaVentana::CodigoRegistro, QStringLiteral("3"));
    f.carga();

    EXPECT_EQ(f.windowTitle(), QStringLiteral("Imprimir Facturas de Venta"));
    EXPECT_TRUE(f.optActual->isChecked());
    EXPECT_FALSE(f.frameSeleccion->isEnabled());
    EXPECT_FALSE(f.frameBusqueda->isEnabled());
    EXPECT_TRUE(estado().DestinatarioCorreo.isEmpty());
    EXPECT_EQ(f.texCopias->text(), QStringLiteral("3"));
    // "Caja" is second in the list of printers, hence index 1: the box opens on the current
    // printer.
    EXPECT_EQ(f.comImpresora->currentIndex(), 1);
    EXPECT_TRUE(f.comImpresora->currentText().startsWith(QStringLiteral("Caja en ")));
    EXPECT_EQ(f.comOperador1[0]->count(), 6);
    ASSERT_EQ(f.lvRegistros->topLevelItemCount(), 1);
    EXPECT_EQ(f.lvRegistros->topLevelItem(0)->text(0), QStringLiteral("3"));

    // click() emits clicked() as a user's press does; setChecked() would not.
    f.optSeleccion->click();
    EXPECT_TRUE(f.chkSeleccion[0]->isEnabled());
    f.chkSeleccion[1]->click();
    // isHidden() is used because the dialog is never shown, and isVisible() would be false for
    // every control.
    EXPECT_FALSE(f.comCampoSeleccion[1]->isHidden());
    EXPECT_TRUE(f.comOperador2->isHidden());
    f.optBusqueda->click();
    EXPECT_TRUE(f.frameBusqueda->isEnabled());
    EXPECT_FALSE(f.chkSeleccion[0]->isEnabled());

    // A printer chosen in the list stays the current one.
    f.comImpresora->setCurrentIndex(0);
    // Changing the index from code does not emit activated(), so the handler is called directly.
    f.comImpresora_Click();
    EXPECT_EQ(nombre_impresora_actual(), QStringLiteral("Oficina"));

    f.optTodos->click();
    // Loading put 3 here from the customer; with that value each invoice would be recorded three
    // times.
    f.texCopias->setText(QStringLiteral("1"));
    f.btnImprimir->click();
    EXPECT_EQ(impresos, (QList<int32_t> { 1, 2, 3, 4, 5 }));

    // No renderer wrote the file: a message, and the old file is neither
    // opened nor kept.
    const QString pdf = QDir(estado().CarpetaTrabajo).filePath(QStringLiteral("factura3.pdf"));
    // An empty file plays the PDF left by an earlier run, under the name that record 3 will use.
    QFile viejo(pdf);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.close();
    f.btnWeb->click();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(env.windows().messages().size(), 1);
    // The failure message is a window too, so the check is that none of them is a document.
    for (const auto& s : env.windows().shown())
        EXPECT_NE(s.kind, QStringLiteral("document"));

    QList<int32_t> renderizados;
    // Plays the renderer. It must write to the work folder under the name from dime_fichero_pdf,
    // because that is where the dialog looks for the result.
    instala_generacion_pdf([&](int32_t formato, int32_t actual, const QList<int32_t>& marcados) {
        EXPECT_EQ(formato, 4);
        renderizados = marcados;
        QFile f(QDir(estado().CarpetaTrabajo).filePath(dime_fichero_pdf(kFacturas, QString::number(actual))));
        f.open(QIODevice::WriteOnly);
        f.write("%PDF");
    });
    // Drops the earlier message, so the count of one below covers this click alone.
    env.windows().clear();
    f.btnWeb->click();
    // The option for all records is still ticked, yet the PDF takes only record 3, the one in the
    // dialog's list.
    EXPECT_EQ(renderizados, QList<int32_t> { 3 });
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown().first().kind, QStringLiteral("document"));
    EXPECT_TRUE(env.windows().shown().first().text.endsWith(QStringLiteral("factura3.pdf")));

    QString destinatario, adjunto;
    // Copies the address and attachment at the moment the form is created, so both must be set
    // before the mail window opens.
    registra_formulario(QStringLiteral("frmCorreos"), [&] {
        destinatario = estado().DestinatarioCorreo;
        adjunto = estado().AdjuntoCorreo;
        // As the real mail window: modal, and gone once it closes.
        auto* d = new QDialog;
        d->setAttribute(Qt::WA_DeleteOnClose);
        // Queued, so it runs once the dialog's event loop starts and closes it; without it a modal
        // dialog would hold the test for ever.
        QTimer::singleShot(0, d, [d] { d->accept(); });
        return d;
    });
    f.btnEmail->click();
    EXPECT_EQ(destinatario, QStringLiteral("ana@bar.es"));
    // The attachment is the bare file name, without its folder.
    EXPECT_EQ(adjunto, QStringLiteral("factura3.pdf"));
}

// A receipt format prints on the receipt printer, and the box says so
// whatever page printer is current; a print that cannot go out says why in
// a box.
TEST_F(ImprimirDocumentosTest, FormatoDeTicketDondeLoDiceLaVentana)
{
    // An empty function takes out the fixture's recorder, so the format rows below decide what
    // comes out.
    instala_impresion_documento_formato({});
    instala_impresoras_falsas({ QStringLiteral("PDF") });
    auto& objeto = instala_objeto_falso();
    selecciona_impresora(QStringLiteral("PDF"));
    // Ticket marks format 4 as a receipt; its Codigo links it to the field row below and to the
    // format given to the dialog.
    carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
        m({ { "Codigo", 4 }, { "Descripcion", "Factura" }, { "Fichero", kFacturas }, { "Ticket", true } }));
    // A single fixed text on the first line and column, which is why the receipt must begin with
    // "FACTURA" and a line break.
    carpeta.añade_fila(QStringLiteral("Campos Impresion Documentos"),
        m({ { "Codigo", 4 }, { "Linea", 1 }, { "Ubicacion", "Cabecera" }, { "Campo", "Texto Fijo" },
            { "Texto", "FACTURA" }, { "Vertical", 1 }, { "Horizontal", 1 }, { "Alineacion", "Izquierda" },
            { "Fuente", "Courier New" }, { "Tamaño", 8 }, { "Color", "Negro" } }));
    auto abre = [](frmImprimirDocumentos& f) {
        pon_entrada(&f, EntradaVentana::tabla, kCabFacturas);
        pon_entrada(&f, EntradaVentana::CodigoFormato, 4);
        pon_entrada(&f, EntradaVentana::CodigoRegistro, QStringLiteral("3"));
        f.carga();
    };

    {
        // With no port set, the box is fixed on a text saying so instead of offering "PDF", the
        // current page printer.
        frmImprimirDocumentos f;
        abre(f);
        EXPECT_EQ(f.comImpresora->currentText(), QStringLiteral("Puerto sin escribir"));
        EXPECT_FALSE(f.comImpresora->isEnabled());
        f.btnImprimir->click();
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages()[0].startsWith(QStringLiteral(
            "No se ha podido imprimir en Puerto sin escribir.\r\nNo hay puerto para la impresora de tickets")))
            << env.windows().messages()[0].toStdString();
    }

    env.windows().clear();
    // A file in the test's own folder serves as the port, so the bytes sent can be read back.
    const QString puerto = env.path(QStringLiteral("caja.prn"));
    pon_tpv(env, QStringLiteral("TicketPuerto"), puerto);
    // A new dialog is opened after the port is set, so that its box names the port from the start.
    frmImprimirDocumentos f;
    abre(f);
    EXPECT_EQ(f.comImpresora->currentText(), QStringLiteral("Puerto ") + puerto);
    f.btnImprimir->click();
    EXPECT_TRUE(env.windows().messages().isEmpty());
    QFile recibo(puerto);
    ASSERT_TRUE(recibo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(recibo.readAll().startsWith("FACTURA\r\n"));
    // The page printer got nothing: the receipt went to the port alone, although "PDF" was
    // current.
    EXPECT_TRUE(objeto.documentos.isEmpty());
}
