// The receipts of an invoice or a note in the editor: the proposed schedule,
// its sums, opening a receipt in the receipts file and printing it.
#include "core/estado.h"
#include "editors/recibosdocumento.h"
#include "forms/formularios.h"
#include "tests/editors/recibosabiertos.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QLabel>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::editores;

namespace {

// The same string serves as the receipts table to read, as the choice between invoice and note,
// and as the "Fichero" under which a print format is registered, so the tests pass it unchanged to
// all three.
const QString kRecibosFacturas = QStringLiteral("Recibos de Clientes");
const QString kCobrosNotas = QStringLiteral("Cobros de Notas de Venta");

// A text that does not parse is recorded as a failure but does not stop the test, which goes on
// with whatever c holds. The function attaches no currency, so it serves for the peseta amounts
// too.
Currency euros_recibo(const char* texto)
{
    Currency c;
    EXPECT_TRUE(Currency::parse(QString::fromLatin1(texto), c)) << texto;
    return c;
}

class RecibosDocumento : public ::testing::Test {
protected:
    // The folder is opened first because the rows below are written into it. The settings belong
    // to the shared state that estado() returns, so they are set again for each test, including
    // the one that switches the main currency.
    void SetUp() override
    {
        carpeta.abre();
        auto& e = estado();
        e.MonedaPrincipal = 2;
        e.DecimalesPesetas = 0;
        e.DecimalesEuros = 2;
        // This text comes back as the state of each proposed receipt, provided the customer
        // exists.
        e.EstadoEmpresa = QStringLiteral("Pendiente");
        // 3 x 33,33 % at 0, 30 and 60 days; one of 100 % at 30; none.
        forma_pago(101, { { 0, 33.33 }, { 30, 33.33 }, { 60, 33.33 } });
        forma_pago(102, { { 30, 100 } });
        forma_pago(103, {});
        // Customer 7 pays on the 5th and the 20th, which moves the due dates, and has every bank
        // field filled in so that the copy into the receipts can be checked.
        carpeta.añade_fila(QStringLiteral("Clientes"),
            { { QStringLiteral("Codigo"), 7 }, { QStringLiteral("Razon Social"), QStringLiteral("Bar Pepe") },
                { QStringLiteral("Dia Pago 1"), 5 }, { QStringLiteral("Dia Pago 2"), 20 },
                { QStringLiteral("Banco"), QStringLiteral("Banco Uno") },
                { QStringLiteral("Domicilio Banco"), QStringLiteral("Mayor 1") },
                { QStringLiteral("Entidad"), QStringLiteral("2100") },
                { QStringLiteral("Sucursal"), QStringLiteral("0418") }, { QStringLiteral("DC"), QStringLiteral("45") },
                { QStringLiteral("Cuenta"), QStringLiteral("0200051332") },
                { QStringLiteral("IBAN"), QStringLiteral("ES91") } });
        // With no payment days the due date stays where the payment form puts it: 12-03 plus 30
        // days is 11-04.
        carpeta.añade_fila(QStringLiteral("Clientes"),
            { { QStringLiteral("Codigo"), 8 }, { QStringLiteral("Razon Social"), QStringLiteral("Sin dias") } });
    }
    // The database is let go here because the fixture's members, the folder among them, are
    // destroyed after TearDown.
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    // The instalments become numbered columns counted from 1, and "Numero Pagos" is the length of
    // the list. An empty list gives a payment form that exists but has no instalments, which is a
    // different case from a code that is not stored.
    void forma_pago(int codigo, const std::vector<std::pair<int, double>>& tramos)
    {
        QVariantMap fila { { QStringLiteral("Codigo"), codigo }, { QStringLiteral("Nombre"), QStringLiteral("FP") },
            { QStringLiteral("Numero Pagos"), int(tramos.size()) } };
        for (size_t i = 0; i < tramos.size(); ++i) {
            fila.insert(QStringLiteral("Dias Pago %1").arg(i + 1), tramos[i].first);
            fila.insert(QStringLiteral("Porcentaje Pago %1").arg(i + 1), tramos[i].second);
        }
        carpeta.añade_fila(QStringLiteral("Formas de Pago"), fila);
    }
    // The two tables name their number column differently, so the key follows the table. The
    // number stored here is the one the proposal counts on from: 57 makes the next receipt 58.
    void recibo_guardado(const QString& tabla, int numero)
    {
        const QString clave = tabla == kCobrosNotas ? QStringLiteral("Numero Cobro") : QStringLiteral("Numero Recibo");
        carpeta.añade_fila(tabla, { { clave, numero }, { QStringLiteral("Importe"), 10.0 } });
    }
    void formato(int codigo, const QString& fichero, const QString& descripcion)
    {
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
            { { QStringLiteral("Codigo"), codigo }, { QStringLiteral("Fichero"), fichero },
                { QStringLiteral("Descripcion"), descripcion } });
    }
    // The date is fixed at 12-03-2024, and the expected due dates in the tests are counted from
    // it. An empty forma stands for a document without a payment form.
    DatosVencimientos datos(const QString& tabla, std::optional<int32_t> forma, int cliente, const char* total)
    {
        DatosVencimientos d;
        d.tabla_recibos = tabla;
        d.forma_pago = forma;
        d.fecha = QDate(2024, 3, 12);
        d.cliente = cliente;
        d.total = euros_recibo(total);
        return d;
    }

    // Members are built in the order they are declared, and carpeta takes env, so env has to stay
    // first.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

TEST_F(RecibosDocumento, PropuestaDeTresPlazos)
{
    recibo_guardado(kRecibosFacturas, 57);
    const auto recibos = calcula_vencimientos(datos(kRecibosFacturas, 101, 7, "100"));
    // This has to stop the test on failure, since the loop below indexes three receipts.
    ASSERT_EQ(recibos.size(), 3u);
    const struct {
        int numero;
        QDate vencimiento;
        const char* importe;
    } esperados[] = {
        // 12-03 is moved to the 20th; 11-04 to the 20th; 11-05 to the 20th.
        { 58, QDate(2024, 3, 20), "33.33" },
        { 59, QDate(2024, 4, 20), "33.33" },
        { 60, QDate(2024, 5, 20), "33.34" },
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recibos[i].numero, esperados[i].numero);
        EXPECT_EQ(recibos[i].vencimiento, esperados[i].vencimiento) << i;
        // Two instalments of 33.33 leave 33.34 of the 100 for the last, although its percentage is
        // the same as the others'.
        EXPECT_EQ(recibos[i].importe, euros_recibo(esperados[i].importe)) << i;
        EXPECT_EQ(recibos[i].estado, QStringLiteral("Pendiente"));
    }
    const ReciboPropuesto& r = recibos[0];
    EXPECT_EQ(QStringList({ r.banco, r.domicilio_banco, r.entidad, r.sucursal, r.dc, r.cuenta, r.iban }),
        QStringList({ "Banco Uno", "Mayor 1", "2100", "0418", "45", "0200051332", "ES91" }));
    // 33.33 + 33.33 + 33.34 makes exactly 100, so nothing is left pending.
    const SumasRecibos s = calcula_total_recibos(recibos, euros_recibo("100"));
    EXPECT_EQ(s.suma, euros_recibo("100"));
    EXPECT_EQ(s.pendiente, Currency());
}

TEST_F(RecibosDocumento, CasosDeLaPropuesta)
{
    // The stored receipt is in the invoices' table, so the note's numbering starts at 1 in its own
    // empty table while the invoices' goes on at 58.
    recibo_guardado(kRecibosFacturas, 57);
    const struct {
        const char* caso;
        QString tabla;
        std::optional<int32_t> forma;
        int cliente;
        std::vector<int> numeros;
        std::vector<QDate> vencimientos;
        // When false the customer has no row: the receipt is still proposed with its number, date
        // and amount, but its state and bank fields stay empty.
        bool con_cliente;
    } casos[] = {
        { "nota: sus cobros, tabla vacia", kCobrosNotas, 102, 7, { 1 }, { QDate(2024, 4, 20) }, true },
        { "factura: un plazo", kRecibosFacturas, 102, 7, { 58 }, { QDate(2024, 4, 20) }, true },
        { "cliente sin dias de pago", kRecibosFacturas, 102, 8, { 58 }, { QDate(2024, 4, 11) }, true },
        { "cliente que no existe", kRecibosFacturas, 102, 99, { 58 }, { QDate(2024, 4, 11) }, false },
        { "sin forma de pago", kRecibosFacturas, std::nullopt, 7, {}, {}, true },
        { "forma de pago que no existe", kRecibosFacturas, 109, 7, {}, {}, true },
        { "forma de pago sin plazos", kRecibosFacturas, 103, 7, {}, {}, true },
    };
    for (const auto& c : casos) {
        const auto recibos = calcula_vencimientos(datos(c.tabla, c.forma, c.cliente, "250.4"));
        // A wrong count ends the whole test, not just this case, because the loop below reads the
        // expected lists by the same index.
        ASSERT_EQ(recibos.size(), c.numeros.size()) << c.caso;
        for (size_t i = 0; i < recibos.size(); ++i) {
            EXPECT_EQ(recibos[i].numero, c.numeros[i]) << c.caso;
            EXPECT_EQ(recibos[i].vencimiento, c.vencimientos[i]) << c.caso;
            EXPECT_EQ(recibos[i].importe, euros_recibo("250.4")) << c.caso;
            EXPECT_EQ(recibos[i].estado.isEmpty(), !c.con_cliente) << c.caso;
            if (!c.con_cliente) {
                EXPECT_TRUE(recibos[i].banco.isEmpty() && recibos[i].iban.isEmpty()) << c.caso;
            }
        }
        const SumasRecibos s = calcula_total_recibos(recibos, euros_recibo("250.4"));
        // What is covered by receipts and what is pending must add up to the document's total,
        // also when no receipt was proposed.
        EXPECT_EQ(s.suma + s.pendiente, euros_recibo("250.4")) << c.caso;
        if (recibos.empty()) {
            EXPECT_EQ(s.pendiente, euros_recibo("250.4")) << c.caso;
        }
    }
}

TEST_F(RecibosDocumento, ImportesEnLaMonedaPrincipal)
{
    // Pesetas as the main currency: whole amounts, the last one evens out.
    estado().MonedaPrincipal = 1;
    // With no decimals, 33.33 % of 1000 is 333.3 and becomes 333. Two of those leave 1000 - 666 =
    // 334 for the last receipt.
    const auto recibos = calcula_vencimientos(datos(kRecibosFacturas, 101, 7, "1000"));
    ASSERT_EQ(recibos.size(), 3u);
    EXPECT_EQ(recibos[0].importe, euros_recibo("333"));
    EXPECT_EQ(recibos[2].importe, euros_recibo("334"));

    // Sums of the amounts as shown: stored receipts that fall short of the
    // total leave the rest pending.
    const SumasRecibos s = calcula_total_recibos(
        std::vector<Currency> { euros_recibo("400.4"), euros_recibo("500") }, euros_recibo("1000"));
    // Each amount is rounded before it is added: 400.4 counts as 400, so the sum is 900 and the
    // pending amount 100, not 99.6.
    EXPECT_EQ(s.suma, euros_recibo("900"));
    EXPECT_EQ(s.pendiente, euros_recibo("100"));
    estado().MonedaPrincipal = 2;
    // Back in the currency with two decimals, so the half of 12.5 is kept. The vector's type is
    // spelled out because the function is also called with proposed receipts.
    const SumasRecibos vacia = calcula_total_recibos(std::vector<Currency> {}, euros_recibo("12.5"));
    EXPECT_EQ(vacia.suma, Currency());
    EXPECT_EQ(vacia.pendiente, euros_recibo("12.5"));
}

TEST_F(RecibosDocumento, AbreElReciboEnSuFichero)
{
    abre_recibo(kRecibosFacturas, QStringLiteral("58"), QStringLiteral("Facturas de Venta"));
    // This call must come before the recorder is registered below, as it checks what happens while
    // no receipts form exists: one message, under the title the caller passed.
    ASSERT_EQ(env.windows().messages(), QStringList { QStringLiteral("El fichero de recibos no está disponible.") });
    EXPECT_EQ(env.windows().shown().back().title, QStringLiteral("Facturas de Venta"));

    QStringList abiertos;
    test::registra_recibos_abiertos(abiertos, true);
    // Drops the message of the first call, so that the last check can demand that the three calls
    // below leave none.
    env.windows().clear();
    abre_recibo(kRecibosFacturas, QStringLiteral("58"), QStringLiteral("Facturas de Venta"));
    abre_recibo(kCobrosNotas, QStringLiteral("3"), QStringLiteral("Notas de Venta"));
    abre_recibo(kCobrosNotas, QString(), QStringLiteral("Notas de Venta")); // an empty list
    // Each entry is the receipt number and its table. The third call, with an empty number, adds
    // no entry.
    EXPECT_EQ(abiertos, (QStringList { "58|Recibos de Clientes", "3|Cobros de Notas de Venta" }));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// The print dialog as a recorder: what it was given, then it closes.
struct DialogoImpresionPrueba {
    // One entry for each dialog run: table, format code, record code and label text, joined by a
    // bar.
    QStringList recibidos;
    // The registered function keeps this object's address, so the recorder must still be alive
    // whenever the form is opened.
    void registra()
    {
        registra_formulario(QStringLiteral("frmImprimirDocumentos"), [this] {
            auto* w = new QWidget;
            auto* etiqueta = new QLabel(w);
            // The test reads the label's text back later, so the printing code has to find the
            // label by this object name and fill it in.
            etiqueta->setObjectName(QStringLiteral("etiFormato2"));
            // The properties are set after this function has returned the widget, so reading them
            // waits for the event loop. With w as the context, the call is dropped if the widget
            // is gone by then.
            QTimer::singleShot(0, w, [this, w, etiqueta] {
                recibidos << QStringList { w->property("tabla").toString(), w->property("CodigoFormato").toString(),
                    w->property("CodigoRegistro").toString(), etiqueta->text() }
                                 .join(u'|');
                w->close();
            });
            return w;
        });
    }
};

// The checks follow the order in which printing gives up: no format, document not saved yet,
// question cancelled, dialog missing. The count of questions shows how far each call got.
TEST_F(RecibosDocumento, ImprimeElReciboSeleccionado)
{
    ImpresionRecibo p;
    p.tabla_recibos = kRecibosFacturas;
    p.nombre_singular = QStringLiteral("Factura de Venta");
    p.numero = QStringLiteral("58");
    p.titulo = QStringLiteral("Facturas de Venta");
    int preguntas = 0;
    bool cancela = false;
    // Returning true means cancel. Both variables are captured by reference, so changing cancela
    // later changes the answer of this same function.
    p.pregunta_guardar = [&] {
        ++preguntas;
        return cancela;
    };

    // No format for receipts: nothing at all, not even the question.
    formato(1, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Factura"));
    // A format registered for the invoice header does not count for its receipts.
    EXPECT_EQ(imprime_vencimiento_seleccionado(p), ResultadoImpresionRecibo::SinFormato);
    EXPECT_TRUE(env.windows().shown().isEmpty());
    EXPECT_EQ(preguntas, 0);

    // Code 5 is stored before code 3 on purpose: the lowest code has to win, not the first row
    // written.
    formato(5, kRecibosFacturas, QStringLiteral("Recibo bancario"));
    formato(3, kRecibosFacturas, QStringLiteral("Recibo simple"));
    formato(4, kCobrosNotas, QStringLiteral("Cobro"));

    // A new document: the two lines, nothing printed.
    p.creando_documento = true;
    EXPECT_EQ(imprime_vencimiento_seleccionado(p), ResultadoImpresionRecibo::DocumentoNuevo);
    ASSERT_EQ(env.windows().messages(),
        QStringList { QStringLiteral(
            "No existe ninguna Factura de Venta activa.\nDebe guardar la Factura de Venta que se está creando.") });
    EXPECT_EQ(env.windows().shown().back().title, QStringLiteral("Facturas de Venta"));
    EXPECT_EQ(env.windows().shown().back().icon, MsgIcon::Information);
    EXPECT_EQ(preguntas, 0);

    // The unsaved-change question stops it.
    p.creando_documento = false;
    cancela = true;
    env.windows().clear();
    EXPECT_EQ(imprime_vencimiento_seleccionado(p), ResultadoImpresionRecibo::Cancelado);
    // The question was asked once and its answer ended the call before the missing dialog could be
    // reported.
    EXPECT_EQ(preguntas, 1);

    // Without the print dialog in the program: said so.
    cancela = false;
    EXPECT_EQ(imprime_vencimiento_seleccionado(p), ResultadoImpresionRecibo::NoDisponible);
    EXPECT_EQ(
        env.windows().messages(), QStringList { QStringLiteral("La impresión de documentos no está disponible.") });

    // The first format of the receipts table; a note's collections with theirs.
    DialogoImpresionPrueba dialogo;
    dialogo.registra();
    EXPECT_EQ(imprime_vencimiento_seleccionado(p), ResultadoImpresionRecibo::Impreso);
    // The same request is turned into a note's. The format must now come from the other table,
    // code 4, although 3 is lower.
    p.tabla_recibos = kCobrosNotas;
    p.nombre_singular = QStringLiteral("Nota de Venta");
    p.numero = QStringLiteral("2");
    EXPECT_EQ(imprime_vencimiento_seleccionado(p), ResultadoImpresionRecibo::Impreso);
    EXPECT_EQ(dialogo.recibidos,
        (QStringList { "Recibos de Clientes|3|58|3 - Recibo simple", "Cobros de Notas de Venta|4|2|4 - Cobro" }));
}

} // namespace
