/*
 * Checks the article form of the master files at three levels: the free functions for prices,
 * lists, captions, keys and allergen marks, the form logic LogicaArticulos without a window, and
 * the frmArticulos window itself. The Articulos fixture opens a company database, clears its
 * tables, and puts in two families and two tax types on which the expected figures rest. A test
 * usually adds rows, opens a form, types and saves through it, then reads the database directly so
 * that the form does not vouch for itself. Dialog answers are queued in env.windows() before the
 * call that asks for them. Formatting and the open database live in the global estado(), so they
 * must be set before a form is created.
 */
#include "core/estado.h"
#include "core/formato.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "masterfiles/articulos.h"
#include "masterfiles/frmarticulos.h"
#include "masterfiles/registro.h"
#include "platform/currency.h"
#include "platform/db/values.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace vq;
using namespace vq::maestros;

namespace {

// The text takes a decimal point, as in "2.5", while the formatted results compared below use a
// decimal comma.
Currency eur(const char* t)
{
    Currency c;
    Currency::parse(QString::fromLatin1(t), c);
    return c;
}

// Sets the formatting part of the global state. The expected texts depend on it: two decimals give
// "11,00" for a price, three give "5,500" for a stock of 5.5.
void euros()
{
    estado().MonedaPrincipal = 2;
    estado().DecimalesEuros = 2;
    estado().DecimalesCantidades = 3;
}

} // namespace

TEST(PreciosArticulo, WithoutAndWithTaxBothWays)
{
    euros();
    struct Caso {
        const char* precio;
        double tasa;
        const char* con_iva; // aplica_iva, in the currency form
    };
    // The tax is added as a percentage and the result shown with two decimals: 2.5 at 10 gives
    // 2.75, and 1.8182 at 10 gives 2.00002, shown as "2,00". Zero rate, zero price and negative
    // price are covered too.
    const Caso aplica[] = { { "10", 10, "11,00" }, { "2.5", 10, "2,75" }, { "2", 0, "2,00" }, { "0", 21, "0,00" },
        { "-5", 10, "-5,50" }, { "1.8182", 10, "2,00" }, { "100", 4, "104,00" } };
    for (const Caso& c : aplica)
        EXPECT_EQ(forma_moneda(aplica_iva(eur(c.precio), c.tasa)), QString::fromUtf8(c.con_iva)) << c.precio;

    struct Vuelta {
        const char* con_iva;
        double tasa;
        const char* sin; // quita_iva, plain form: four decimals kept
    };
    // The net price is the figure divided by 1 + rate / 100 and kept to four decimals: 3.33 / 1.21
    // = 2.75207, kept as 2,7521. The plain form drops trailing zeros, so 2.20 at 10 reads "2".
    const Vuelta quita[] = { { "2", 10, "1,8182" }, { "2.20", 21, "1,8182" }, { "2.20", 10, "2" }, { "5", 0, "5" },
        { "0", 10, "0" }, { "3.33", 21, "2,7521" } };
    for (const Vuelta& v : quita)
        EXPECT_EQ(forma_simple(quita_iva(eur(v.con_iva), v.tasa).toDouble()), QString::fromUtf8(v.sin)) << v.con_iva;

    // A price derived from a with-tax figure gives that figure back.
    for (const double tasa : { 4.0, 5.5, 10.0, 21.0 })
        for (int centimos = 1; centimos < 3000; centimos += 7) {
            // A raw Currency unit is a ten-thousandth, so one cent is 100 units: centimos = 8
            // makes 800, which is 0.08.
            const Currency w = Currency::fromRaw(centimos * 100);
            // Compared as two-decimal text because the net price is rounded to four decimals. That
            // rounding is off by at most 0.00005, about 0.00006 once 21 % is added back, far below
            // the half cent that would change the shown figure.
            ASSERT_EQ(forma_moneda(aplica_iva(quita_iva(w, tasa), tasa)), forma_moneda(w)) << centimos << " " << tasa;
        }

    // The margin is a percentage of the cost: 10 + 10 x 25 / 100 = 12.5. A negative margin lowers
    // the price, and a cost of zero stays zero whatever the margin.
    EXPECT_EQ(precio_segun_beneficio(eur("10"), 25), eur("12.5"));
    EXPECT_EQ(precio_segun_beneficio(eur("10"), -20), eur("8"));
    EXPECT_EQ(precio_segun_beneficio(eur("10"), 0), eur("10"));
    EXPECT_EQ(precio_segun_beneficio(Currency(), 30), Currency());
}

// The code is the number before the " - " of the chosen text. The entries matter only when there
// are none, which gives 0 even for a well-formed text; "7 -   " gives 7 although con does not hold
// it.
TEST(PreciosArticulo, CodeRuleOfTheLists)
{
    const QStringList con { QStringLiteral("3 - Bebidas"), QStringLiteral("12 - Tapas") };
    struct Caso {
        QStringList entradas;
        const char* texto;
        int codigo;
    };
    const Caso casos[] = {
        { {}, "12 - Tapas", 0 }, // no entries
        { con, "", 0 }, // nothing chosen
        { con, "12 - Tapas", 12 },
        { con, "7 -   ", 7 }, // the entry added for a code without a row
        { con, "0 -   ", 0 },
        { con, "Tapas", 0 }, // no separator
        { con, "ab - x", 0 }, // no number
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codigo_de_lista(c.entradas, QString::fromUtf8(c.texto)), c.codigo) << c.texto;
}

// The first line takes up to 12 characters. A longer caption is cut after the last space within
// those 12, or at the twelfth character if there is no space.
TEST(PreciosArticulo, TwoLineSplitOfTheCaption)
{
    struct Caso {
        const char* texto;
        const char* l1;
        const char* l2;
    };
    // "Zumo de naranja natural" has "Zumo de nara" as its first 12 characters, so the cut falls
    // after "Zumo de ". The space stays on the first line, so both halves joined give the caption
    // back. The second line is not limited to 12: "patatas con cebolla" stays whole.
    const Caso casos[] = {
        { "Cafe solo", "Cafe solo", "" },
        { "123456789012", "123456789012", "" },
        { "Zumo de naranja natural", "Zumo de ", "naranja natural" },
        { "Bocadillo jamon ibe", "Bocadillo ", "jamon ibe" },
        { "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKL", "MNOPQRS" },
        { "Tortilla de patatas con cebolla", "Tortilla de ", "patatas con cebolla" },
        { "", "", "" },
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(dime_primera_linea(QString::fromUtf8(c.texto)), QString::fromUtf8(c.l1)) << c.texto;
        EXPECT_EQ(dime_segunda_linea(QString::fromUtf8(c.texto)), QString::fromUtf8(c.l2)) << c.texto;
    }
}

// The same key means different things by tab, and the result has two separate parts: the action to
// run and whether the key press is swallowed. Many keys run an action without being consumed, so a
// caller must not take consumida as a sign that something happened.
TEST(PreciosArticulo, KeyMapByTab)
{
    using A = AccionTecla;
    const int ctrl = Qt::ControlModifier;
    struct Caso {
        int tecla, mods, pestaña;
        A accion;
        bool consumida;
    };
    // Modifiers count as much as the key. F5 inserts a line on tab 2 but does nothing there with
    // Ctrl, and plus inserts only when it comes from the keypad, so that a plus typed in a text is
    // left alone.
    const Caso casos[] = {
        { Qt::Key_F5, 0, 0, A::Ninguna, false }, // General: nothing
        { Qt::Key_F5, 0, 2, A::InsertaLinea, false },
        { Qt::Key_F5, 0, 4, A::InsertaLinea, false },
        { Qt::Key_F5, 0, 5, A::Calcula, false },
        { Qt::Key_F5, 0, 7, A::Calcula, false },
        { Qt::Key_F5, 0, 8, A::Ninguna, false },
        { Qt::Key_F2, 0, 6, A::AcumuladosLista, false },
        { Qt::Key_F3, 0, 6, A::AcumuladosGrafico, false },
        { Qt::Key_F2, 0, 5, A::Ninguna, false },
        { Qt::Key_F6, 0, 7, A::AbreDocumento, true },
        { Qt::Key_F6, 0, 6, A::Ninguna, false },
        { Qt::Key_F8, 0, 6, A::Imprime, false },
        { Qt::Key_F9, 0, 5, A::ImprimeSeleccion, false },
        { Qt::Key_F8, 0, 1, A::Ninguna, false },
        { Qt::Key_E, ctrl, 4, A::EliminaLinea, true },
        { Qt::Key_N, ctrl, 3, A::InsertaLinea, true },
        { Qt::Key_E, ctrl, 0, A::Ninguna, false }, // other tabs: not consumed
        { Qt::Key_Plus, int(Qt::KeypadModifier), 2, A::InsertaLinea, true },
        { Qt::Key_Plus, 0, 2, A::Ninguna, false },
        { Qt::Key_F11, ctrl, 3, A::Ficha, false },
        { Qt::Key_F12, 0, 0, A::Lista, false },
        { Qt::Key_F5, ctrl, 2, A::Ninguna, false },
    };
    for (const Caso& c : casos) {
        const Tecla t = accion_tecla(c.tecla, c.mods, c.pestaña);
        // Compared as ints so that a mismatch is printed as two plain numbers.
        EXPECT_EQ(int(t.accion), int(c.accion)) << std::hex << c.tecla << " tab " << c.pestaña;
        EXPECT_EQ(t.consumida, c.consumida) << std::hex << c.tecla << " tab " << c.pestaña;
    }
}

// The picture address is built from the ServidorAlergenos setting, so the setting has to be stored
// before the first call. The setting ends in a slash and the path is joined straight to it.
TEST(PreciosArticulo, AllergenMarkup)
{
    test::TestEnvironment env;
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ServidorAlergenos"),
        QStringLiteral("https://iconos.example/"));
    EXPECT_EQ(marca_alergeno(QStringLiteral("Linea Horizontal")), QStringLiteral("<hr />"));
    // The list entry and the picture do not share a name: "Frutos con Cascara" leads to the file
    // and title of "Frutos Secos", so the markup cannot be made from the entry text alone.
    EXPECT_EQ(marca_alergeno(QStringLiteral("Frutos con Cascara")),
        QStringLiteral("<img src=\"https://iconos.example/alergenos/frutos_secos.png\" title=\"Frutos Secos\" "
                       "alt=\"Frutos Secos\" width=\"91\" height=\"128\" />"));
    // The prompt entry of the list yields no markup. An empty and a null QString compare equal, so
    // either would pass here.
    EXPECT_EQ(marca_alergeno(QStringLiteral("Seleccione una Opcion.")), QString());
    EXPECT_EQ(elementos_alergenos().size(), 15);
}

namespace {

// Common ground for the tests that need a database. Its helpers either write rows and read them
// back past the form, or open a form and bring a given article on screen.
class Articulos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: base() dereferences estado().BaseDatosEmpresa, which the lines below
        // need open.
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        estado().NombreEmpresa = QStringLiteral("Bar Sol");
        euros();
        auto& b = base();
        // Emptied so that counts, first records and proposed codes depend only on the rows a test
        // adds itself.
        for (const char* t : { "Articulos", "Familias", "Tipos de Impuestos", "Proveedores", "Ofertas",
                 "Articulos Compuestos", "Articulos por Familias", "Anotaciones" })
            b.execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        carpeta.añade_filas(QStringLiteral("Familias"),
            { { { QStringLiteral("Codigo"), 3 }, { QStringLiteral("Nombre"), QStringLiteral("BEBIDAS") } },
                { { QStringLiteral("Codigo"), 4 }, { QStringLiteral("Nombre"), QStringLiteral("TAPAS") } } });
        // These rates are behind the worked figures of the tests: type 1 is 10 %, type 2 is 21 %.
        // No other tax type exists, and no family but 3 and 4, so codes such as 7, 8 or 9 play the
        // part of codes without a row.
        carpeta.añade_filas(QStringLiteral("Tipos de Impuestos"),
            { { { QStringLiteral("Codigo"), 1 }, { QStringLiteral("Nombre"), QStringLiteral("Reducido") },
                  { QStringLiteral("IVA"), 10 } },
                { { QStringLiteral("Codigo"), 2 }, { QStringLiteral("Nombre"), QStringLiteral("General") },
                    { QStringLiteral("IVA"), 21 } } });
    }
    // The database is held by the global state and not by the fixture, so without this it would
    // outlive the carpeta object and still be there when the next test begins.
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }
    db::Database& base() { return *estado().BaseDatosEmpresa; }
    // Unless mas says otherwise, an article is in family 3, has tax type 1 and is described as its
    // reference plus " desc". Entries in mas replace a default of the same name or add a column.
    // Later tests compare against the "F1 desc" style of text to prove that a row was left alone.
    void articulo(const QString& ref, const QVariantMap& mas = {})
    {
        QVariantMap fila { { QStringLiteral("Referencia"), ref }, { QStringLiteral("Descripcion"), ref + QStringLiteral(" desc") },
            { QStringLiteral("Familia"), 3 }, { QStringLiteral("Tipo Impuesto"), 1 } };
        for (auto it = mas.begin(); it != mas.end(); ++it)
            fila[it.key()] = it.value();
        carpeta.añade_fila(QStringLiteral("Articulos"), fila);
    }
    // Reads the stored row, not the form. An absent article gives an invalid QVariant, which is
    // why the tests use isValid() on Referencia to ask whether an article exists.
    QVariant campo(const QString& ref, const QString& columna)
    {
        auto rs = base().openRecordset(QStringLiteral("SELECT * FROM Articulos WHERE Referencia = ?"),
            db::RecordsetType::Snapshot, { ref });
        return rs->eof() ? QVariant() : rs->value(columna);
    }
    // Gives the first column of the first row as a number, so it serves for COUNT(*) and also for
    // reading the family code of a single line. It does not test eof, so the query is expected to
    // return a row.
    int cuenta(const QString& sql, const QVariantList& p = {})
    {
        auto rs = base().openRecordset(sql, db::RecordsetType::Snapshot, p);
        return int(db::toLong(rs->value(0)));
    }
    // The font names are handed over before carga(), and are a fixed list so that choosing
    // "Verdana" does not depend on the fonts installed on the machine.
    std::unique_ptr<LogicaArticulos> abre()
    {
        auto l = std::make_unique<LogicaArticulos>();
        l->pon_fuentes({ QStringLiteral("Arial"), QStringLiteral("Tahoma"), QStringLiteral("Verdana") });
        l->carga();
        return l;
    }
    // Walks from the first record until box 0 shows ref. Moving on from the last record leaves the
    // form where it is, so an unchanged code means the end was reached. The walk obeys the form's
    // family filter. The ASSERT only leaves this helper; the calling test goes on after the
    // failure is recorded.
    void muestra(LogicaArticulos& l, const QString& ref)
    {
        l.mueve_primer_registro();
        while (l.texto(0) != ref) {
            const QString antes = l.texto(0);
            l.mueve_registro_siguiente();
            ASSERT_NE(l.texto(0), antes) << "no article " << ref.toStdString();
        }
    }

    // Declared before carpeta because carpeta is built from it; members are destroyed in reverse
    // order, so env also outlives it.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

} // namespace

// Types into the boxes, saves, and checks the columns, then reads the article back in a second
// form. A box tied to the wrong column shows up in the first half, a box formatted or loaded
// wrongly in the second.
TEST_F(Articulos, EveryColumnRoundTripsThroughTheForm)
{
    articulo(QStringLiteral("0001"));
    carpeta.añade_fila(QStringLiteral("Proveedores"),
        { { QStringLiteral("Codigo"), 5 }, { QStringLiteral("Razon Social"), QStringLiteral("Distribuciones") } });
    carpeta.añade_fila(QStringLiteral("Ofertas"), { { QStringLiteral("Codigo"), 2 }, { QStringLiteral("Nombre"), QStringLiteral("2x1") } });
    auto l = abre();
    ASSERT_TRUE(l->cargada());
    l->nuevo_registro();
    // The proposed code follows the highest one present and keeps its leading zeros: after 0001
    // comes 0002.
    EXPECT_EQ(l->texto(0), QStringLiteral("0002"));
    // Pairs of box index and typed text. The blocks run in parallel over the nine price levels: 15
    // to 23 hold the prices without tax, 38 to 46 the margins and 60 to 68 the prices with tax, so
    // level 3 is boxes 17, 40 and 62.
    const QList<QPair<int, QString>> cajas { { 1, QStringLiteral("Cafe con leche") }, { 2, QStringLiteral("12") },
        { 7, QStringLiteral("Barra") }, { 8, QStringLiteral("5,5") }, { 9, QStringLiteral("1") },
        { 10, QStringLiteral("90") }, { 11, QStringLiteral("20") }, { 12, QStringLiteral("1") },
        { 13, QStringLiteral("6") }, { 14, QStringLiteral("RP1") }, { 15, QStringLiteral("1,2") },
        { 16, QStringLiteral("1,3") }, { 17, QStringLiteral("1,4") }, { 18, QStringLiteral("0") },
        { 19, QStringLiteral("5") }, { 20, QStringLiteral("6") }, { 21, QStringLiteral("7") }, { 22, QStringLiteral("8") },
        { 23, QStringLiteral("9,25") }, { 24, QStringLiteral("Notas") }, { 25, QString() }, { 27, QStringLiteral("33") },
        { 28, QStringLiteral("cl") }, { 29, QStringLiteral("0,25") }, { 30, QStringLiteral("0,6") },
        { 32, QStringLiteral("3") }, { 33, QStringLiteral("01-02-2024") }, { 34, QStringLiteral("31-12-2025") },
        { 35, QStringLiteral("30") }, { 36, QStringLiteral("24") }, { 37, QStringLiteral("0,55") },
        { 38, QStringLiteral("100") }, { 46, QStringLiteral("12,5") }, { 47, QStringLiteral("Cafe leche") },
        { 50, QStringLiteral("RP2") }, { 51, QStringLiteral("RP3") }, { 52, QStringLiteral("0,61") },
        { 53, QStringLiteral("0,62") }, { 54, QStringLiteral("0,63") }, { 71, QStringLiteral("11") } };
    // Chosen before the prices are typed. A later change of tax type keeps the figures with tax
    // and rewrites the ones without, so the typed prices would not be the stored ones.
    l->elige_lista(LogicaArticulos::TipoImpuesto, QStringLiteral("2 - General"));
    for (const auto& [i, t] : cajas) {
        l->cambia_texto(i, t);
        // Leaving the box is a step of its own: it is then that a price is formatted and its twin
        // worked out, not while the text changes.
        l->sale_caja(i);
    }
    l->elige_lista(LogicaArticulos::Familia, QStringLiteral("4 - TAPAS"));
    l->elige_lista(LogicaArticulos::Proveedor2, QStringLiteral("5 - Distribuciones"));
    l->elige_lista(LogicaArticulos::Oferta, QStringLiteral("2 - 2x1"));
    for (const QString& c : { QStringLiteral("Negrita"), QStringLiteral("Subrayado"), QStringLiteral("gluten"),
             QStringLiteral("Altramuces"), QStringLiteral("Articulo Bascula"), QStringLiteral("subidaweb") })
        l->marca(c, true);
    // Cleared on purpose, since a new article starts with this box ticked, as the end of this test
    // shows; leaving it out would not prove that the box is saved.
    l->marca(QStringLiteral("No Avisar Stock"), false);
    l->comFuente_Click(QStringLiteral("Verdana"));
    l->lstImpresora_Click(1);
    // The answer is queued first because the click asks for the colour and takes the answer at
    // once.
    env.windows().answerColor(0x00FF00);
    l->btnColorFondo_Click();
    env.windows().answerColor(std::nullopt); // Cancel keeps the colour
    l->btnColorTexto_Click();
    l->cambia_web(0, QStringLiteral("Larga"));
    l->cambia_web(1, QStringLiteral("Corta"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();

    const QString r = QStringLiteral("0002");
    const auto d = [&](const char* c) { return db::toDouble(campo(r, QString::fromUtf8(c))); };
    EXPECT_EQ(db::toText(campo(r, QStringLiteral("Descripcion"))), QStringLiteral("Cafe con leche"));
    EXPECT_EQ(db::toText(campo(r, QStringLiteral("Descripcion Corta"))), QStringLiteral("Cafe leche"));
    EXPECT_EQ(db::toLong(campo(r, QStringLiteral("orden"))), 12);
    EXPECT_EQ(db::toLong(campo(r, QStringLiteral("Familia"))), 4);
    EXPECT_EQ(db::toLong(campo(r, QStringLiteral("Tipo Impuesto"))), 2);
    EXPECT_EQ(db::toLong(campo(r, QStringLiteral("Proveedor 1"))), 5); // the last supplier, preset
    EXPECT_EQ(db::toLong(campo(r, QStringLiteral("Oferta"))), 2);
    EXPECT_DOUBLE_EQ(d("Stock"), 5.5);
    // Figures such as 1.2 and 0.63 have no exact binary form, so prices are compared within 1e-6,
    // well below the four decimals a price keeps.
    EXPECT_NEAR(d("PVP 1"), 1.2, 1e-6);
    EXPECT_NEAR(d("PVP 9"), 9.25, 1e-6);
    EXPECT_NEAR(d("Beneficio PVP 9"), 12.5, 1e-6);
    EXPECT_NEAR(d("Precio Compra Proveedor 3"), 0.63, 1e-6);
    EXPECT_EQ(db::toLong(campo(r, QStringLiteral("Tabla Descuento"))), 3);
    EXPECT_EQ(campo(r, QStringLiteral("Fecha Caducidad")).toDateTime().date(), QDate(2025, 12, 31));
    EXPECT_EQ(db::toLong(campo(r, QStringLiteral("Dias Garantia"))), 30);
    EXPECT_EQ(db::toLong(campo(r, QStringLiteral("Color Fondo"))), 0x00FF00);
    EXPECT_EQ(db::toLong(campo(r, QStringLiteral("Color Texto"))), 0);
    EXPECT_EQ(db::toText(campo(r, QStringLiteral("Fuente"))), QStringLiteral("Verdana"));
    EXPECT_EQ(db::toLong(campo(r, QStringLiteral("Tamaño"))), 11);
    EXPECT_EQ(db::toLong(campo(r, QStringLiteral("impresora"))), 1);
    EXPECT_TRUE(db::toBool(campo(r, QStringLiteral("Negrita"))));
    EXPECT_FALSE(db::toBool(campo(r, QStringLiteral("Cursiva"))));
    EXPECT_TRUE(db::toBool(campo(r, QStringLiteral("Altramuces"))));
    EXPECT_FALSE(db::toBool(campo(r, QStringLiteral("No Avisar Stock"))));
    EXPECT_FALSE(db::toBool(campo(r, QStringLiteral("Preguntar Precio"))));
    EXPECT_TRUE(db::toBool(campo(r, QStringLiteral("modificadoWeb"))));
    EXPECT_EQ(db::toText(campo(r, QStringLiteral("descripcionCortaWeb"))), QStringLiteral("Corta"));
    // An empty picture name is stored as empty; the "nofoto.jpg" that a new article starts with is
    // not put back by the save.
    EXPECT_EQ(db::toText(campo(r, QStringLiteral("Archivo Imagen"))), QString());
    // The choices become the next article's defaults.
    EXPECT_EQ(env.settingsStore().get(QStringLiteral("Opciones"), QStringLiteral("UltimaFamiliaArticulos")), QStringLiteral("4"));
    EXPECT_EQ(env.settingsStore().get(QStringLiteral("Opciones"), QStringLiteral("UltimaFuenteArticulos")), QStringLiteral("Verdana"));

    // Shown again from a fresh form, every box reads as it was typed.
    auto otra = abre();
    muestra(*otra, r);
    // Quantities are shown with DecimalesCantidades decimals, so the typed "5,5" comes back as
    // "5,500", while the price in box 15 comes back without padding.
    EXPECT_EQ(otra->texto(8), QStringLiteral("5,500"));
    EXPECT_EQ(otra->texto(15), QStringLiteral("1,2"));
    EXPECT_EQ(otra->texto(60), QStringLiteral("1,45")); // 1.2 at 21 %
    EXPECT_EQ(otra->texto(52), QStringLiteral("0,61"));
    EXPECT_EQ(otra->texto(33), QStringLiteral("01-02-2024"));
    EXPECT_EQ(otra->texto(46), QStringLiteral("12,5"));
    EXPECT_EQ(otra->texto_lista(LogicaArticulos::Familia), QStringLiteral("4 - TAPAS"));
    EXPECT_EQ(otra->fuente(), QStringLiteral("Verdana"));
    EXPECT_EQ(otra->impresora(), 1);
    EXPECT_TRUE(otra->marcada(QStringLiteral("gluten")));
    EXPECT_EQ(otra->descripcion_web(), QStringLiteral("Larga"));
    // Filling the boxes from a record goes through the same texts and ticks a user changes, yet
    // must not count as an edit.
    EXPECT_FALSE(otra->modificado());

    // A new article starts from the remembered choices.
    otra->nuevo_registro();
    EXPECT_EQ(otra->texto_lista(LogicaArticulos::Familia), QStringLiteral("4 - TAPAS"));
    EXPECT_EQ(otra->texto_lista(LogicaArticulos::Oferta), QStringLiteral("2 - 2x1"));
    EXPECT_EQ(otra->fuente(), QStringLiteral("Verdana"));
    EXPECT_TRUE(otra->marcada(QStringLiteral("No Avisar Stock")));
    EXPECT_EQ(otra->texto(LogicaArticulos::ArchivoImagen), QStringLiteral("nofoto.jpg"));
    // Only some choices are remembered. Family, offer and font carry over, but the size goes back
    // to 9 although 11 was saved, and the background does not keep the 0x00FF00 of the last
    // article.
    EXPECT_EQ(otra->texto(LogicaArticulos::CajaTamano), QStringLiteral("9"));
    EXPECT_EQ(otra->color_fondo(), 0x8000000Fu);
}

// An article may point to a family or tax type that has no row. The form must show the code and
// write it back unchanged, or a mere edit of another box would lose it.
TEST_F(Articulos, MissingCodesKeepTheirValueAndNoImpFinalStoresNoPrices)
{
    articulo(QStringLiteral("A1"), { { QStringLiteral("Familia"), 7 }, { QStringLiteral("Tipo Impuesto"), 9 },
                                      { QStringLiteral("PVP 1"), 2.5 }, { QStringLiteral("Preguntar Precio"), true } });
    articulo(QStringLiteral("A2"), { { QStringLiteral("Familia"), 7 } });
    auto l = abre();
    muestra(*l, QStringLiteral("A1"));
    EXPECT_EQ(l->texto_lista(LogicaArticulos::Familia), QStringLiteral("7 -   "));
    EXPECT_EQ(l->texto(60), QStringLiteral("2,50")); // no tax type: the rate is 0
    muestra(*l, QStringLiteral("A2"));
    // Both articles carry family 7, but the entry made up for it is added to the list just once.
    EXPECT_EQ(l->entradas(LogicaArticulos::Familia).count(QStringLiteral("7 -   ")), 1);
    muestra(*l, QStringLiteral("A1"));
    env.windows().answerMessage(MsgResult::Ok);
    // Once the question is accepted, the prices go to zero and their boxes are locked, both
    // without tax (15) and with tax (68). The margins stay open, which is why box 38 can still be
    // set to 30 and is stored.
    l->marca(QStringLiteral("noImpFinal"), true);
    EXPECT_FALSE(l->campo_habilitado(15));
    EXPECT_FALSE(l->campo_habilitado(68));
    EXPECT_EQ(l->texto(15), QStringLiteral("0"));
    l->cambia_texto(38, QStringLiteral("30"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toLong(campo(QStringLiteral("A1"), QStringLiteral("Familia"))), 7);
    EXPECT_EQ(db::toLong(campo(QStringLiteral("A1"), QStringLiteral("Tipo Impuesto"))), 9);
    EXPECT_DOUBLE_EQ(db::toDouble(campo(QStringLiteral("A1"), QStringLiteral("PVP 1"))), 0);
    EXPECT_NEAR(db::toDouble(campo(QStringLiteral("A1"), QStringLiteral("Beneficio PVP 1"))), 30, 1e-6);
    // The article had Preguntar Precio set, and it ends up cleared along with the prices.
    EXPECT_FALSE(db::toBool(campo(QStringLiteral("A1"), QStringLiteral("Preguntar Precio"))));

    // Cancel of the question unticks the box and leaves the prices.
    muestra(*l, QStringLiteral("A2"));
    env.windows().answerMessage(MsgResult::Cancel);
    l->marca(QStringLiteral("noImpFinal"), true);
    EXPECT_FALSE(l->marcada(QStringLiteral("noImpFinal")));
    EXPECT_TRUE(l->campo_habilitado(15));
}

// The figure with tax is the one held fixed when the rate changes, since it is what box 60 showed
// before. The price without tax is worked out again from it.
TEST_F(Articulos, TaxTypeChangeKeepsTheFiguresWithTax)
{
    articulo(QStringLiteral("C1"), { { QStringLiteral("PVP 1"), 2.0 }, { QStringLiteral("Ultimo Precio Compra"), 1.0 },
                                      { QStringLiteral("Beneficio PVP 1"), 30.0 } });
    auto l = abre();
    EXPECT_EQ(l->texto(60), QStringLiteral("2,20"));
    l->comTipoImpuesto_Click(QStringLiteral("2 - General"));
    EXPECT_TRUE(l->modificado());
    // With an edit pending the code box is locked.
    EXPECT_FALSE(l->campo_habilitado(0));
    EXPECT_EQ(l->texto(60), QStringLiteral("2,20"));
    // 2.20 / 1.21 = 1.81818, kept to four decimals as 1,8182. The cost follows the same rule, so
    // its figure with tax in box 69 stays at 1.0 + 10 % = 1,10.
    EXPECT_EQ(l->texto(15), QStringLiteral("1,8182"));
    EXPECT_EQ(l->texto(61), QStringLiteral("0,00")); // an empty figure with tax becomes 0
    EXPECT_EQ(l->texto(16), QStringLiteral("0"));
    EXPECT_EQ(l->texto(69), QStringLiteral("1,10"));
    EXPECT_EQ(l->texto(38), QStringLiteral("30")); // margins untouched
    l->comTipoImpuesto_Click(QStringLiteral("1 - Reducido"));
    // Back at 10 % the price is 2.20 / 1.10 = 2. It is exact again because the starting point is
    // the unchanged figure with tax and not the rounded 1,8182.
    EXPECT_EQ(l->texto(15), QStringLiteral("2"));
    // A tax type without a row counts as a rate of 0, so the price without tax becomes the whole
    // 2.20.
    l->comTipoImpuesto_Click(QStringLiteral("9 - Gone"));
    EXPECT_EQ(l->texto(15), QStringLiteral("2,2"));

    // Leaving a price box keeps its twin in step.
    l->comTipoImpuesto_Click(QStringLiteral("1 - Reducido"));
    l->cambia_texto(16, QStringLiteral("10"));
    l->sale_caja(16);
    // The box just left is rounded for show to two decimals, while a price derived from its twin
    // keeps four: 2.00 / 1.10 puts 1,8182 in box 17. Emptying one side sets the other to 0,00.
    EXPECT_EQ(l->texto(16), QStringLiteral("10,00"));
    EXPECT_EQ(l->texto(61), QStringLiteral("11,00"));
    l->cambia_texto(62, QStringLiteral("2"));
    l->sale_caja(62);
    EXPECT_EQ(l->texto(62), QStringLiteral("2,00"));
    EXPECT_EQ(l->texto(17), QStringLiteral("1,8182"));
    l->cambia_texto(17, QString());
    l->sale_caja(17);
    EXPECT_EQ(l->texto(62), QStringLiteral("0,00"));

    // "&Ajustar Precio": cost + cost x margin / 100 into the chosen level.
    l->cambia_texto(30, QStringLiteral("10"));
    l->cambia_texto(40, QStringLiteral("25"));
    // PVP 3 selects box 17 and takes its margin from box 40: 10 + 10 x 25 / 100 = 12.50, and 12.50
    // at 10 % puts 13,75 in its twin, box 62.
    l->comPVP_Click(QStringLiteral("PVP 3"));
    l->btnAjustar_Click();
    EXPECT_EQ(l->texto(17), QStringLiteral("12,50"));
    EXPECT_EQ(l->texto(62), QStringLiteral("13,75"));
}

// The article row, its family lines and its components are saved as one unit. When a later write
// fails the earlier ones must be undone, and the form must remain usable for another try.
TEST_F(Articulos, SaveFailingMidWayLeavesTheOldArticle)
{
    articulo(QStringLiteral("F1"), { { QStringLiteral("PVP 1"), 1.0 } });
    carpeta.añade_fila(QStringLiteral("Articulos por Familias"),
        { { QStringLiteral("Articulo"), QStringLiteral("F1") }, { QStringLiteral("Linea"), 1 }, { QStringLiteral("Familia"), 4 } });
    auto l = abre();
    l->cambia_texto(1, QStringLiteral("Nueva descripcion"));
    l->cambia_texto(15, QStringLiteral("9"));
    // The line lists are set directly on the form. They replace the stored lines on saving, so a
    // stored family of 3 instead of 4 would give away a half-done save.
    l->familias = { LineaFamilia { 3, QString(), false } };
    // A component reference longer than its column: the third write fails.
    l->composicion = { LineaComponente { QString(60, u'X'), QStringLiteral("x"), 1, Currency() } };
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_FALSE(env.windows().messages().isEmpty());
    EXPECT_EQ(db::toText(campo(QStringLiteral("F1"), QStringLiteral("Descripcion"))), QStringLiteral("F1 desc"));
    EXPECT_DOUBLE_EQ(db::toDouble(campo(QStringLiteral("F1"), QStringLiteral("PVP 1"))), 1.0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT [Familia] FROM [Articulos por Familias] WHERE [Articulo] = 'F1'")), 4);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Articulos Compuestos]")), 0);
    // The remembered choices are written only when the save succeeds, so a failed one leaves no
    // default behind.
    EXPECT_EQ(env.settingsStore().get(QStringLiteral("Opciones"), QStringLiteral("UltimaFamiliaArticulos")), QString());

    // A date that is no date stops the save before anything is stored.
    l->composicion.clear();
    l->cambia_texto(33, QStringLiteral("31-02-2024"));
    env.windows().clear();
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_EQ(db::toText(campo(QStringLiteral("F1"), QStringLiteral("Descripcion"))), QStringLiteral("F1 desc"));
    // An empty date is accepted, unlike 31-02-2024, so clearing the box is enough to let the save
    // through.
    l->cambia_texto(33, QString());

    // With the faulty line gone the same save stores everything.
    l->composicion = { LineaComponente { QStringLiteral("F2"), QStringLiteral("x"), 2, Currency::fromInt(1) } };
    env.windows().clear();
    // The description typed before the two failed saves is still in the form and is stored now,
    // without being typed again.
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toText(campo(QStringLiteral("F1"), QStringLiteral("Descripcion"))), QStringLiteral("Nueva descripcion"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT [Familia] FROM [Articulos por Familias] WHERE [Articulo] = 'F1'")), 3);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Articulos Compuestos] WHERE [Articulo] = 'F1'")), 1);
}

// Deleting asks twice when composition is involved, from either side: the article is a component
// of others, or is itself made of components. Both questions must be answered with Yes before
// anything goes.
TEST_F(Articulos, DeleteAsksAboutCompositionAndRemovesItsLines)
{
    articulo(QStringLiteral("B1"));
    articulo(QStringLiteral("M1"), { { QStringLiteral("Compuesto"), true } });
    articulo(QStringLiteral("M2"), { { QStringLiteral("Compuesto"), true } });
    // Each line is 2 units at 1.5, which is where the composition total of 3,00 for M1 comes from.
    const auto linea = [&](const char* art, const char* ref) {
        carpeta.añade_fila(QStringLiteral("Articulos Compuestos"),
            { { QStringLiteral("Articulo"), QString::fromLatin1(art) }, { QStringLiteral("Linea"), 1 },
                { QStringLiteral("Referencia"), QString::fromLatin1(ref) }, { QStringLiteral("Cantidad"), 2 },
                { QStringLiteral("Precio"), 1.5 } });
    };
    linea("M1", "B1");
    linea("M2", "B1");
    carpeta.añade_fila(QStringLiteral("Articulos por Familias"),
        { { QStringLiteral("Articulo"), QStringLiteral("M1") }, { QStringLiteral("Linea"), 1 }, { QStringLiteral("Familia"), 4 } });
    auto l = abre();
    muestra(*l, QStringLiteral("B1"));
    // The answers are used in order: Yes to deleting B1, then No to the second question, which
    // lists M1 and M2 as the articles that contain it. B1 therefore stays.
    env.windows().answerMessage(MsgResult::Yes);
    env.windows().answerMessage(MsgResult::No);
    l->elimina_registro();
    const QStringList m = env.windows().messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[1].contains(QStringLiteral("M1 - M1 desc")));
    EXPECT_TRUE(m[1].contains(QStringLiteral("M2 - M2 desc")));
    EXPECT_TRUE(campo(QStringLiteral("B1"), QStringLiteral("Referencia")).isValid());

    muestra(*l, QStringLiteral("M1"));
    EXPECT_EQ(l->total_pvp_composicion(), QStringLiteral("3,00"));
    // Clears the earlier messages so that index 1 below is the second question of this delete.
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Yes);
    env.windows().answerMessage(MsgResult::Yes);
    l->elimina_registro();
    EXPECT_TRUE(env.windows().messages().value(1).startsWith(QStringLiteral("Este artículo es compuesto y lo forman 1 ")));
    EXPECT_FALSE(campo(QStringLiteral("M1"), QStringLiteral("Referencia")).isValid());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Articulos Compuestos] WHERE [Articulo] = 'M1'")), 0);
    // Only the composition lines go with the article; its line in Articulos por Familias is still
    // there.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Articulos por Familias] WHERE [Articulo] = 'M1'")), 1);
}

TEST_F(Articulos, ReferencesDuplicatesAndPictures)
{
    articulo(QStringLiteral("O'Neil"));
    auto l = abre();
    // A quote in the reference must not upset the lookup, and case is ignored. The last check
    // shows that the whole reference is compared: "O" does not match "O'Neil".
    EXPECT_TRUE(l->existeReferencia(QStringLiteral("O'Neil")));
    EXPECT_TRUE(l->existeReferencia(QStringLiteral("o'neil")));
    EXPECT_FALSE(l->existeReferencia(QStringLiteral("O")));

    // Duplicate: the answer is cut to 13 characters.
    env.windows().answerInput(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    l->duplica_registro();
    // The 20 letters given are cut after the thirteenth, M. The new article is found under the
    // shortened reference.
    EXPECT_TRUE(campo(QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("Referencia")).isValid());
    env.windows().answerInput(std::nullopt);
    l->duplica_registro();
    // Cancelling the question makes no copy: the count is still the original and the first
    // duplicate.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Articulos")), 2);
    // The copy takes the lines shown with the article.
    l->composicion = { LineaComponente { QStringLiteral("O'Neil"), QStringLiteral("x"), 2, Currency::fromInt(3) } };
    l->anotaciones = { LineaAnotacion { QStringLiteral("01-05-2024"), QStringLiteral("nota") } };
    env.windows().answerInput(QStringLiteral("COPIA"));
    l->duplica_registro();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Articulos Compuestos] WHERE [Articulo] = 'COPIA'")), 1);
    // Notes are looked up by Codigo together with Fichero, so the copy must carry both to be found
    // as a note of an article.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Anotaciones] WHERE [Codigo] = 'COPIA' AND [Fichero] = 'Articulos'")), 1);

    // A picture is stored at 500 x 500 under the company's folder, with a
    // reference that cannot leave it.
    QImage foto(160, 90, QImage::Format_RGB32);
    foto.fill(Qt::red);
    const QString origen = carpeta.ruta(QStringLiteral("tapa.jpg"));
    ASSERT_TRUE(foto.save(origen, "JPG"));
    l->nuevo_registro();
    l->cambia_texto(0, QStringLiteral("../../X"));
    l->cambia_texto(1, QStringLiteral("Con foto"));
    env.windows().answerFile(FileDialogResult { { origen }, 1 });
    l->btnExaminar_Click();
    ASSERT_TRUE(l->guarda_registro());
    const QString guardado = db::toText(campo(QStringLiteral("../../X"), QStringLiteral("Archivo Imagen")));
    // The stored path begins with the company name followed directly by "ARTICULOS\", with no
    // separator between them. The ".." of the reference must not reach the path, although the
    // reference itself is stored as typed.
    EXPECT_TRUE(guardado.startsWith(QStringLiteral("Bar SolARTICULOS\\"))) << guardado.toStdString();
    EXPECT_FALSE(guardado.contains(QStringLiteral(".."))) << guardado.toStdString();
    // The path is stored relative to the company folder and with backslashes, so they are turned
    // into slashes before the file is opened here.
    const QImage leida(carpeta.ruta(QString(guardado).replace(u'\\', u'/')));
    EXPECT_EQ(leida.size(), QSize(500, 500));

    env.windows().clear();
    l->btnBorrar_Click();
    l->btnEditar_Click();
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("No Hay Ninguna Imagen Que Mostrar") });
}

// The list is filled on request, and its family filter also governs which records the move buttons
// reach and which articles are renumbered.
TEST_F(Articulos, ListTabFilterAndRenumbering)
{
    articulo(QStringLiteral("L1"), { { QStringLiteral("orden"), 12 }, { QStringLiteral("PVP 1"), 10.0 } });
    articulo(QStringLiteral("L2"), { { QStringLiteral("Familia"), 4 } });
    articulo(QStringLiteral("L3"), { { QStringLiteral("Familia"), 4 }, { QStringLiteral("orden"), 7 } });
    articulo(QStringLiteral("L4"), { { QStringLiteral("Familia"), 8 } });
    auto l = abre();
    EXPECT_FALSE(l->lista_cargada());
    l->carga_lista_articulos();
    ASSERT_EQ(l->lista().size(), 4u);
    const FilaArticulo& f = l->lista()[0];
    // The order is padded to five digits, so that sorting the column as text gives the numeric
    // order: 00007 comes before 00012, while "7" would come after "12".
    EXPECT_EQ(f.orden, QStringLiteral("00012"));
    EXPECT_EQ(f.familia, QStringLiteral("3 - BEBIDAS"));
    EXPECT_EQ(f.pvp_barra, QStringLiteral("11,00"));
    // A family without a row still appears by its code, so the article is not dropped from the
    // list.
    EXPECT_TRUE(l->lista()[3].familia.startsWith(QStringLiteral("8 - ")));

    // The family filter narrows the list and the moves.
    l->comFamiliaLista_Click(l->familias_filtro().indexOf(QStringLiteral("4 - TAPAS")));
    ASSERT_EQ(l->lista().size(), 2u);
    EXPECT_EQ(l->columna_orden_lista(), 1);
    l->mueve_primer_registro();
    EXPECT_EQ(l->texto(0), QStringLiteral("L2"));
    l->mueve_registro_siguiente();
    EXPECT_EQ(l->texto(0), QStringLiteral("L3"));
    // A move past the last filtered article stays on L3 and does not go on to L4, which is in
    // another family.
    l->mueve_registro_siguiente();
    EXPECT_EQ(l->texto(0), QStringLiteral("L3"));

    env.windows().answerMessage(MsgResult::Ok);
    // Only the articles in the filtered list are numbered, from 1 in list order: L2 gets 1 and L3
    // goes from 7 to 2, while L1 in family 3 keeps its 12.
    l->CmdReordenar_Click();
    EXPECT_EQ(db::toLong(campo(QStringLiteral("L2"), QStringLiteral("orden"))), 1);
    EXPECT_EQ(db::toLong(campo(QStringLiteral("L3"), QStringLiteral("orden"))), 2);
    EXPECT_EQ(db::toLong(campo(QStringLiteral("L1"), QStringLiteral("orden"))), 12);
}

TEST_F(Articulos, WindowOpensByNameAndStaysOpenAfterAQuickAdd)
{
    articulo(QStringLiteral("W1"));
    // The form is created by name, so the module has to register its forms before crea_formulario
    // is called.
    registra_modulo();
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmArticulos")));
    auto* f = qobject_cast<frmArticulos*>(w.get());
    ASSERT_NE(f, nullptr);
    QStringList botones;
    for (QAction* a : f->toolFichero->actions())
        if (!a->isSeparator())
            botones << a->objectName();
    EXPECT_EQ(botones.size(), 13);
    EXPECT_TRUE(botones.contains(QStringLiteral("duplicar")));
    EXPECT_EQ(f->tabFichero->count(), 9);
    EXPECT_EQ(f->articulos().texto(0), QStringLiteral("W1"));
    EXPECT_EQ(f->lvArticulos->topLevelItemCount(), 0); // filled when first shown
    f->tabLista->setCurrentIndex(1);
    EXPECT_EQ(f->lvArticulos->topLevelItemCount(), 1);

    std::unique_ptr<QWidget> q(crea_formulario(QStringLiteral("frmArticulos")));
    auto* alta = qobject_cast<frmArticulos*>(q.get());
    // The quick-add code must be set before activa(), which is what starts the new article with
    // that code in box 0.
    alta->setAltaRapida(QStringLiteral("ABC"));
    alta->articulos().activa();
    EXPECT_TRUE(alta->articulos().añadiendo());
    EXPECT_EQ(alta->articulos().texto(0), QStringLiteral("ABC"));
    EXPECT_FALSE(alta->tabFichero->isTabEnabled(5));
    alta->articulos().cambia_texto(1, QStringLiteral("Quick"));
    bool cerrada = false;
    // Connected before the save so that a request to close made during it is caught. Saving a
    // quick add must not send one: the window stays open.
    QObject::connect(&alta->articulos(), &FichaRegistro::pide_cierre, [&] { cerrada = true; });
    ASSERT_TRUE(alta->articulos().guarda_registro()) << env.windows().messages().join(u'|').toStdString();
    EXPECT_FALSE(cerrada);
    EXPECT_TRUE(campo(QStringLiteral("ABC"), QStringLiteral("Referencia")).isValid());
}

namespace {

// The on-screen keyboard: answers the text it was given at once and records
// which keyboard and mode the form asked for.
QStringList g_teclados;

class TecladoFalso : public QWidget {
public:
    explicit TecladoFalso(QString nombre)
        : m_nombre(std::move(nombre))
    {
    }

protected:
    // The property "modelo" is read when the window is shown, so the form has to set it before
    // showing. The close is put off to the event loop, so that the show event is finished before
    // the window goes.
    void showEvent(QShowEvent*) override
    {
        g_teclados << m_nombre + u' ' + property("modelo").toString();
        QTimer::singleShot(0, this, [this] { close(); });
    }

private:
    QString m_nombre;
};

} // namespace

TEST_F(Articulos, KeyboardByTheLastEntry)
{
    articulo(QStringLiteral("K1"));
    for (const QString n : { QStringLiteral("frmCantidadPrecio"), QStringLiteral("frmTeclado") })
        registra_formulario(n, [n] {
            auto* w = new TecladoFalso(n);
            // The results are set before the window is even shown: accepted, with "5" as the text.
            // The form reads them once the window has closed.
            pon_salida(w, SalidaVentana::Eleccion, true);
            pon_salida(w, SalidaVentana::Resultado1, QStringLiteral("5"));
            return w;
        });
    auto l = abre();
    g_teclados.clear();
    // The keyboard works on the last box entered, so before any entry there is nothing to write to
    // and no window opens.
    l->btnTeclado_Click(); // no entry yet
    EXPECT_TRUE(g_teclados.isEmpty());
    struct Caso {
        int campo;
        const char* teclado;
    };
    // The box decides both the window and its mode. Prices such as 16 and its twin 61 and the cost
    // in 30 ask for mode 2, stock (8), a margin (40) and a supplier's price (53) for mode 1, and
    // text boxes for the full keyboard.
    const Caso casos[] = { { 16, "frmCantidadPrecio 2" }, { 61, "frmCantidadPrecio 2" }, { 30, "frmCantidadPrecio 2" },
        { 8, "frmCantidadPrecio 1" }, { 40, "frmCantidadPrecio 1" }, { 53, "frmCantidadPrecio 1" },
        { 1, "frmTeclado 2" }, { 47, "frmTeclado 2" }, { 71, "frmTeclado 2" } };
    for (const Caso& c : casos) {
        g_teclados.clear();
        l->entra_campo(c.campo);
        l->btnTeclado_Click();
        EXPECT_EQ(g_teclados, QStringList { QString::fromUtf8(c.teclado) }) << c.campo;
    }
    // An accepted amount is written, formatted, and its twin follows.
    l->entra_campo(16);
    l->btnTeclado_Click();
    // The accepted text goes through the same steps as a typed one: 5 becomes "5,00" and its twin
    // 5 + 10 % = "5,50".
    EXPECT_EQ(l->texto(16), QStringLiteral("5,00"));
    EXPECT_EQ(l->texto(61), QStringLiteral("5,50"));
    // The code of a stored article is never written.
    g_teclados.clear();
    l->entra_campo(0);
    l->btnTeclado_Click();
    EXPECT_TRUE(g_teclados.isEmpty());
    EXPECT_EQ(modelo_teclado(25), 0);
}

// A save compares the stock first shown with the one now stored. If they differ the whole save is
// refused, even when only the description was edited, because writing the row back would undo the
// sale.
TEST_F(Articulos, StockSoldByAnotherTerminalIsNotOverwritten)
{
    articulo(QStringLiteral("S1"), { { QStringLiteral("Stock"), 10.0 } });
    auto l = abre();
    l->cambia_texto(1, QStringLiteral("Otra descripcion"));
    // A sale on another terminal while the article is on screen.
    base().execute(QStringLiteral("UPDATE [Articulos] SET [Stock] = [Stock] - 1 WHERE [Referencia] = 'S1'"));
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_DOUBLE_EQ(db::toDouble(campo(QStringLiteral("S1"), QStringLiteral("Stock"))), 9.0);
    EXPECT_EQ(db::toText(campo(QStringLiteral("S1"), QStringLiteral("Descripcion"))), QStringLiteral("S1 desc"));
    // Shown again, an edit that leaves the stock alone keeps the sold figure.
    env.windows().clear();
    l->cancela_cambios();
    // Reading the record again makes 9 the figure to compare with, so the next save goes through
    // and leaves the stock at 9.
    l->recarga_tabla();
    l->cambia_texto(1, QStringLiteral("Otra descripcion"));
    ASSERT_TRUE(l->guarda_registro()) << env.windows().messages().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(db::toDouble(campo(QStringLiteral("S1"), QStringLiteral("Stock"))), 9.0);
    // A stock typed by the user is stored as given. It also shows that after a successful save the
    // form can save again without a reload.
    l->cambia_texto(8, QStringLiteral("20"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_DOUBLE_EQ(db::toDouble(campo(QStringLiteral("S1"), QStringLiteral("Stock"))), 20.0);
}

TEST_F(Articulos, PrinterListAndSearchShowAmongAllArticles)
{
    base().execute(QStringLiteral("DELETE FROM impresoras"));
    carpeta.añade_fila(QStringLiteral("impresoras"),
        { { QStringLiteral("impresora1"), QStringLiteral("Barra") }, { QStringLiteral("impresora2"), QStringLiteral("Cocina") },
            { QStringLiteral("impresora3"), QStringLiteral("Horno") } });
    articulo(QStringLiteral("P1"));
    articulo(QStringLiteral("P2"), { { QStringLiteral("Familia"), 4 } });
    auto l = abre();
    // The list does not follow the column order: after "Ninguna" comes impresora2, then
    // impresora1, then impresora3. The article stores the position in this list, so position 1
    // means the printer in impresora2.
    EXPECT_EQ(l->impresoras().mid(0, 4),
        (QStringList { QStringLiteral("Ninguna"), QStringLiteral("Cocina"), QStringLiteral("Barra"), QStringLiteral("Horno") }));

    // Search while the list shows family 4: the choice is shown among all.
    l->comFamiliaLista_Click(l->familias_filtro().indexOf(QStringLiteral("4 - TAPAS")));
    registra_formulario(QStringLiteral("frmBuscar"), [] {
        auto* w = new TecladoFalso(QStringLiteral("frmBuscar"));
        pon_salida(w, SalidaVentana::Eleccion, true);
        pon_salida(w, SalidaVentana::Resultado1, QStringLiteral("P1"));
        return w;
    });
    // P1 is in family 3 and so outside the filter in force. The search drops the filter to 0 and
    // refills the list with both articles; otherwise the chosen one could not be shown.
    l->busca_registro();
    EXPECT_EQ(l->texto(0), QStringLiteral("P1"));
    EXPECT_EQ(l->filtro(), 0);
    EXPECT_EQ(l->lista().size(), 2u);
}

namespace {

// The save dies with the article row and its lines written, before the commit.
class ArticulosMuertos : public LogicaArticulos {
protected:
    // The base version runs first so that the lines are really written. SIGKILL cannot be caught,
    // so no destructor or rollback code runs and only the database's own recovery can undo the
    // work.
    void guarda_subfilas(db::Database& base, const QVariant& codigo) override
    {
        LogicaArticulos::guarda_subfilas(base, codigo);
        ::kill(::getpid(), SIGKILL);
    }
};

} // namespace

// The failed-save test relies on the program undoing its writes; here the process is gone before
// it can. A child process does the save and dies in it, and the parent then checks the file it
// left.
TEST_F(Articulos, AProcessKilledMidSaveLeavesTheOldArticle)
{
    articulo(QStringLiteral("K9"), { { QStringLiteral("PVP 1"), 1.0 } });
    carpeta.añade_fila(QStringLiteral("Articulos por Familias"),
        { { QStringLiteral("Articulo"), QStringLiteral("K9") }, { QStringLiteral("Linea"), 1 }, { QStringLiteral("Familia"), 4 } });
    // The path is worked out before the fork so that the child can open the same database on its
    // own.
    const QString ruta = carpeta.ruta(test::kEmpresa01);
    estado().BaseDatosEmpresa.reset(); // nothing of ours open across the fork
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child opens its own connection and must not go back into the test code. If the save
        // returned without being killed, _exit would end the child with a normal status and the
        // check on the signal below would fail.
        estado().BaseDatosEmpresa = db::Database::open(ruta);
        ArticulosMuertos l;
        l.carga();
        l.cambia_texto(1, QStringLiteral("A medias"));
        l.familias = { LineaFamilia { 3, QString(), false } };
        l.composicion = { LineaComponente { QStringLiteral("X"), QStringLiteral("x"), 1, Currency() } };
        l.guarda_registro();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Without this check the test could pass for the wrong reason: a child that never reached the
    // lines would also leave the old article in place.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Opens the database again in the parent, which the helpers below need, and with it whatever
    // the killed process left on disk.
    carpeta.abre();
    EXPECT_EQ(db::toText(campo(QStringLiteral("K9"), QStringLiteral("Descripcion"))), QStringLiteral("K9 desc"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT [Familia] FROM [Articulos por Familias] WHERE [Articulo] = 'K9'")), 4);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Articulos Compuestos]")), 0);
}

// Drives the real widgets with events and clicks, to prove that the window passes them on to the
// logic tested above.
TEST_F(Articulos, WindowKeepsPricesInStepAndMovesThroughTheTabs)
{
    articulo(QStringLiteral("V1"), { { QStringLiteral("PVP 1"), 2.0 } });
    frmArticulos f;
    EXPECT_EQ(f.bdCampo[60]->text(), QStringLiteral("2,20"));
    f.bdCampo[16]->setText(QStringLiteral("10"));
    // The event is sent by hand because the window is never shown and so no real focus change
    // takes place. Losing focus is what formats the box and updates its twin: 10 becomes "10,00"
    // and 11,00 with tax.
    QFocusEvent fuera(QEvent::FocusOut);
    QApplication::sendEvent(f.bdCampo[16], &fuera);
    EXPECT_EQ(f.bdCampo[16]->text(), QStringLiteral("10,00"));
    EXPECT_EQ(f.bdCampo[61]->text(), QStringLiteral("11,00"));
    EXPECT_TRUE(f.articulos().modificado());

    // Enter in the empty observations brings the second tab to the front.
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.bdCampo[24], &intro);
    EXPECT_EQ(f.tabFichero->currentIndex(), 1);
    // F12 fills the list once and shows it.
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    // Sent to box 1 although the list is on another tab, since the key is handled from whichever
    // box has it.
    QApplication::sendEvent(f.bdCampo[1], &f12);
    EXPECT_EQ(f.tabLista->currentIndex(), 1);
    ASSERT_EQ(f.lvArticulos->topLevelItemCount(), 1);
    // The list shows the price with tax, 2.0 + 10 %, and not the stored one.
    EXPECT_EQ(f.lvArticulos->topLevelItem(0)->text(6), QStringLiteral("2,20"));

    // A ticked style box and a new colour redraw the preview.
    const QImage antes = f.ImagenArticulo->pixmap().toImage();
    env.windows().answerColor(0x0000FF);
    f.findChild<QPushButton*>(QStringLiteral("btnColorFondo"))->click();
    EXPECT_NE(f.ImagenArticulo->pixmap().toImage(), antes);
    // Colours keep red in the lowest byte, the reverse of the style sheet's order, so 0x0000FF has
    // to come out as #ff0000. A colour such as 0x00FF00 would read the same both ways and prove
    // nothing.
    EXPECT_EQ(f.etiColorFondo->styleSheet(), QStringLiteral("background-color: #ff0000;"));
}
