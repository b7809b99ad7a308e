/*
 * Checks the general helpers: month lengths, SQL dates, the form of each document type, key
 * filters, singulars and gender, the help key and the opening of stored links. Most tests walk a
 * table of inputs and expected results. Those that depend on options or open something create a
 * TestEnvironment, whose settings store feeds the code and whose windows() records what would have
 * been shown. The help test also changes process-wide state and puts it back at its end.
 */
#include "platform/error.h"
#include "core/sistema.h"
#include "core/utilidades.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vq;

TEST(Utilidades, DiasDelMesConLaReglaDeLosSiglos)
{
    struct {
        // Years divisible by 100 but not by 400 have no leap day: 1900 and 2100 give 28, 2000
        // gives 29. A month outside 1 to 12, such as 13 or 0, gives 30 and no error.
        int mes, anyo, dias;
    } cases[] = { { 1, 2023, 31 }, { 4, 2023, 30 }, { 12, 2023, 31 }, { 2, 2024, 29 }, { 2, 2023, 28 }, { 2, 2100, 28 },
        { 2, 1900, 28 }, { 2, 2000, 29 }, { 13, 2024, 30 }, { 0, 2024, 30 } };
    for (const auto& c : cases)
        EXPECT_EQ(dias_del_mes(c.mes, c.anyo), c.dias) << c.mes << "/" << c.anyo;
}

TEST(Utilidades, FechasParaSql)
{
    EXPECT_EQ(formatea_fecha_sql(QStringLiteral("25-12-2024")), QStringLiteral("#12/25/2024#"));
    // Input is day first and output month first: 1/2/24 is 1 February, so it becomes 02/01/2024,
    // with zeros added and the century filled in.
    EXPECT_EQ(formatea_fecha_sql(QStringLiteral("1/2/24")), QStringLiteral("#02/01/2024#"));
    EXPECT_THROW(formatea_fecha_sql(QStringLiteral("hola")), VqError);
    EXPECT_EQ(encierra_almohadillas(QStringLiteral("x")), QStringLiteral("#x#"));
}

TEST(Utilidades, FormularioDeCadaDocumento)
{
    // The name must match in case too: "Gastos" has a form, "gastos" does not. A type without a
    // form gives an empty string, not an error.
    struct {
        const char* tipo;
        const char* formulario;
    } cases[] = { { "Tickets de Venta", "frmTicket1024" }, { "Facturas ProForma", "frmDocVentas" },
        { "Notas de Venta", "frmFacVentas" }, { "Albaranes de Compra", "frmDocCompras" },
        { "Notas de Compra", "frmFacCompras" }, { "Pagos a Camareros", "frmRecibosPagos" },
        { "Gastos", "frmIngresosGastos" }, { "Facturas Rectificativas de Venta", "" }, { "gastos", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(dime_formulario_documento(QString::fromUtf8(c.tipo)).toStdString(), std::string(c.formulario));
}

TEST(Utilidades, FiltrosDeTeclas)
{
    test::TestEnvironment env;
    const QString vacia, conComa = QStringLiteral("12,5"), conPunto = QStringLiteral("12.5");
    struct {
        int tecla;
        bool negativos;
        // A reference, yet the "-1" written in the last row stays valid: brace initialisation of
        // the aggregate extends that temporary's life to that of the array.
        const QString& texto;
        // What each filter returns for the key; 0 means the key is dropped. Decimal and hour
        // filters turn a point into a comma and refuse a second separator, so '.' gives ',' on an
        // empty box and 0 on "12,5". The colon passes for hours alone.
        int numerica, decimal, hora;
    } cases[] = {
        { 8, false, conComa, 8, 8, 8 }, // Backspace
        { 13, false, vacia, 13, 13, 13 }, { '5', false, vacia, '5', '5', '5' }, { ' ', true, vacia, 0, 0, 0 },
        { '+', true, vacia, 0, 0, 0 }, { '/', true, vacia, 0, 0, 0 }, { 'a', true, vacia, 0, 0, 0 },
        { 200, true, vacia, 0, 0, 0 }, { ':', true, vacia, 0, 0, ':' }, { ',', false, vacia, 0, ',', ',' },
        { ',', false, conComa, 0, 0, 0 }, { '.', false, vacia, 0, ',', ',' }, { '.', false, conComa, 0, 0, 0 },
        { '-', false, vacia, 0, 0, 0 },
        { '-', true, QStringLiteral("-1"), 0, '-', '-' }, // a second minus is not prevented
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filtra_tecla_numerica(c.tecla), c.numerica) << c.tecla;
        EXPECT_EQ(filtra_tecla_decimal(c.tecla, c.negativos, c.texto), c.decimal) << c.tecla;
        EXPECT_EQ(filtra_tecla_hora(c.tecla, c.negativos, c.texto), c.hora) << c.tecla;
    }
    // Saved after the loop because its rows expect the option unset. With it on, the point stays a
    // point, even when the text already holds a point or a comma.
    env.settingsStore().save(
        QStringLiteral("Opciones"), QStringLiteral("NoConfiguracionRegional"), QStringLiteral("Si"));
    EXPECT_EQ(filtra_tecla_decimal('.', false, conPunto), '.');
    EXPECT_EQ(filtra_tecla_decimal('.', false, conComa), '.');
}

TEST(Utilidades, SingularYGenero)
{
    // The ending decides, not a dictionary: "es" loses two letters, so Clientes gives Client, and
    // otherwise the last letter goes, so X gives an empty string. The feminine rows are those
    // whose singular ends in "a".
    struct {
        const char* palabra;
        const char* singular;
        bool masculino;
    } cases[] = { { "Facturas", "Factura", false }, { "Albaranes", "Albaran", true }, { "Tickets", "Ticket", true },
        { "Pedidos", "Pedido", true }, { "Clientes", "Client", true }, { "Notas", "Nota", false }, { "X", "", true } };
    for (const auto& c : cases) {
        EXPECT_EQ(singular_palabra(QString::fromUtf8(c.palabra)).toStdString(), std::string(c.singular));
        EXPECT_EQ(es_nombre_masculino(QString::fromUtf8(c.palabra)), c.masculino) << c.palabra;
    }
    EXPECT_THROW(singular_palabra(QString()), VqError);
    EXPECT_EQ(singular_nombre_documento(QStringLiteral("Albaranes de Venta")), QStringLiteral("Albaran de Venta"));
    // Just the first word is made singular, so Rectificativas keeps its plural. A one-word name
    // such as Gastos gives an empty string.
    EXPECT_EQ(singular_nombre_documento(QStringLiteral("Facturas Rectificativas de Venta")),
        QStringLiteral("Factura Rectificativas de Venta"));
    EXPECT_EQ(singular_nombre_documento(QStringLiteral("Gastos")), QString());
}

TEST(Utilidades, TeclaDeAyuda)
{
    test::TestEnvironment env;
    // The current folder and the registered connection probe outlive the test, so both are put
    // back in its last two lines. An ASSERT that fails earlier returns before that.
    const QString antes = QDir::currentPath();
    QDir::setCurrent(env.folder());
    registra_prueba_conexion(nullptr);
    muestra_ayuda(QStringLiteral("frmClientes"));
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].text, QStringLiteral("No se encuentra el fichero de ayuda."));

    QFile f(env.path(fichero_manual()));
    // An empty file is enough: what counts here is that the manual exists.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    env.windows().clear();
    muestra_ayuda(QStringLiteral("frmClientes"));
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].kind, QStringLiteral("document"));
    EXPECT_EQ(env.windows().shown()[0].text, env.path(fichero_manual()));

    // With a probe that reports a connection, the support page is opened although the manual is
    // still in the folder.
    registra_prueba_conexion([] { return true; });
    env.windows().clear();
    muestra_ayuda(QString());
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].text, pagina_soporte());
    registra_prueba_conexion(nullptr);
    QDir::setCurrent(antes);
}

TEST(Utilidades, EnlacesGuardadosSoloWebCorreoYFicheros)
{
    test::TestEnvironment env;
    QFile doc(env.path(QStringLiteral("foto.jpg")));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    QFile prog(env.path(QStringLiteral("malo.sh")));
    ASSERT_TRUE(prog.open(QIODevice::WriteOnly));
    prog.close();
    // The script exists and its owner may execute it, so its refusal below is not that of a
    // missing file, which no.jpg covers.
    prog.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    EXPECT_TRUE(abre_enlace_guardado(QStringLiteral("www.example.com")));
    EXPECT_TRUE(abre_enlace_guardado(QStringLiteral("https://example.com/a")));
    EXPECT_TRUE(abre_enlace_guardado(QStringLiteral("mailto:bar@example.com")));
    EXPECT_TRUE(abre_enlace_guardado(env.path(QStringLiteral("foto.jpg"))));
    EXPECT_FALSE(abre_enlace_guardado(env.path(QStringLiteral("malo.sh"))));
    EXPECT_FALSE(abre_enlace_guardado(env.path(QStringLiteral("no.jpg"))));
    // A file: address is refused as a scheme, while a plain path to an existing picture is
    // accepted.
    EXPECT_FALSE(abre_enlace_guardado(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(abre_enlace_guardado(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(abre_enlace_guardado(QString()));
    // These two calls give no result to check; had they opened something, it would appear as an
    // extra entry in the list below.
    abre_con_shell(QStringLiteral("file:///etc/passwd"));
    abre_con_shell(env.path(QStringLiteral("no.jpg")));

    QStringList abiertos;
    for (const auto& s : env.windows().shown())
        abiertos << s.kind + u':' + s.text;
    EXPECT_EQ(abiertos,
        QStringList({ QStringLiteral("document:http://www.example.com"),
            QStringLiteral("document:https://example.com/a"), QStringLiteral("document:mailto:bar@example.com"),
            QStringLiteral("document:") + env.path(QStringLiteral("foto.jpg")) }));
}
