#include "core/estado.h"
#include "masterfiles/frmarticulos.h"
#include "masterfiles/subtablasarticulo.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include "forms/entradas.h"
#include "forms/formularios.h"
#include <QLabel>
#include <QTableWidget>
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::maestros;

namespace {

// The search window: keeps its inputs and chooses the code it is given.
QVariantMap g_pedidoBuscador;
QString g_eleccionBuscador;
class BuscadorRejillas : public QWidget {
protected:
    void showEvent(QShowEvent*) override
    {
        for (const QByteArray& n : dynamicPropertyNames())
            g_pedidoBuscador.insert(QString::fromLatin1(n), property(n));
        pon_salida(this, SalidaVentana::Eleccion, !g_eleccionBuscador.isEmpty());
        pon_salida(this, SalidaVentana::Resultado1, g_eleccionBuscador);
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

// The on-screen keyboard: keeps the text it starts from and answers the
// text it is given.
QString g_respuestaTeclado;
QString g_textoInicialTeclado;
class TecladoRejillas : public QWidget {
protected:
    void showEvent(QShowEvent*) override
    {
        g_textoInicialTeclado = property("TextoInicial").toString();
        pon_salida(this, SalidaVentana::Eleccion, true);
        pon_salida(this, SalidaVentana::Resultado1, g_respuestaTeclado);
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

void pulsa(QWidget* w, int tecla, const QString& texto = {})
{
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &e);
    QCoreApplication::processEvents();
}

class SubtablasArticulo : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        for (const char* t : { "Articulos", "Familias" })
            estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        carpeta.añade_fila(QStringLiteral("Familias"),
            { { QStringLiteral("Codigo"), 3 }, { QStringLiteral("Nombre"), QStringLiteral("Cafes") } });
        carpeta.añade_fila(QStringLiteral("Articulos"),
            { { QStringLiteral("Referencia"), QStringLiteral("LECHE") },
                { QStringLiteral("Descripcion"), QStringLiteral("Leche entera") }, { QStringLiteral("Familia"), 3 },
                { QStringLiteral("PVP 1"), 1.5 } });
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }
    int pitidos()
    {
        int n = 0;
        for (const auto& s : env.windows().shown())
            n += s.kind == QLatin1String("beep");
        return n;
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

TEST_F(SubtablasArticulo, CodigoDeComponente)
{
    const struct {
        QString codigo;
        double cantidad_antes;
        bool hallado;
        double cantidad;
        QString descripcion;
        Currency precio;
    } casos[] = {
        { QStringLiteral("LECHE"), 0, true, 1, QStringLiteral("Leche entera"), Currency::fromDouble(1.5) }, // "1" proposed
        { QStringLiteral("LECHE"), 3, true, 3, QStringLiteral("Leche entera"), Currency::fromDouble(1.5) }, // kept
        { QStringLiteral("NADA"), 0, false, 0, QString(), Currency() }, // beep, the code kept
    };
    for (const auto& c : casos) {
        LineaComponente l;
        l.cantidad = c.cantidad_antes;
        const int antes = pitidos();
        EXPECT_EQ(carga_componente_en_linea(l, c.codigo), c.hallado) << c.codigo.toStdString();
        EXPECT_EQ(l.referencia, c.codigo);
        EXPECT_EQ(l.cantidad, c.cantidad);
        EXPECT_EQ(l.descripcion, c.descripcion);
        EXPECT_EQ(l.precio, c.precio);
        EXPECT_EQ(pitidos() - antes, c.hallado ? 0 : 1);
    }
}

TEST_F(SubtablasArticulo, CodigoDeFamiliaExtra)
{
    // Each code typed over a line that already held family 3.
    const struct {
        QString codigo;
        bool hallado;
        int pitidos;
    } casos[] = {
        { QStringLiteral("3"), true, 0 },
        { QStringLiteral("9"), false, 1 }, // unknown: the line is emptied
        { QStringLiteral("x"), false, 1 }, // not a number: unknown as well
        { QString(), false, 0 }, // the code removed: an empty line, no beep
    };
    for (const auto& c : casos) {
        LineaFamilia l { 3, QStringLiteral("Cafes"), false };
        const int antes = pitidos();
        EXPECT_EQ(carga_familia_en_linea(l, c.codigo), c.hallado) << c.codigo.toStdString();
        EXPECT_EQ(l.vacia, !c.hallado);
        EXPECT_EQ(l.nombre, c.hallado ? QStringLiteral("Cafes") : QString());
        EXPECT_EQ(l.familia, c.hallado ? 3 : 0);
        EXPECT_EQ(pitidos() - antes, c.pitidos);
    }
}

TEST(TotalesComposicion, ImportesYCantidadesExactos)
{
    const std::vector<LineaComponente> lineas {
        { QStringLiteral("A"), {}, 2, Currency::fromDouble(1.5) }, // 3
        { QStringLiteral("B"), {}, 0.1, Currency::fromDouble(0.1) }, // 0.01
        { {}, {}, 0, Currency() }, // an empty line adds nothing
        { QStringLiteral("C"), {}, 0.2, Currency::fromDouble(10) }, // 2
    };
    EXPECT_EQ(importe_componente(lineas[0]), Currency::fromDouble(3));
    const TotalesComposicion t = calcula_totales_composicion(lineas);
    EXPECT_EQ(t.importes, Currency::fromDouble(5.01));
    EXPECT_EQ(t.cantidades, Currency::fromDouble(2.3));
}

TEST_F(SubtablasArticulo, RejillasDeLaFichaDeArticulos)
{
    frmArticulos f;
    ASSERT_EQ(f.articulos().texto(0), QStringLiteral("LECHE"));
    ASSERT_EQ(f.gridArticulos->rowCount(), 1);
    f.gridArticulos->item(0, 2)->setText(QStringLiteral("2"));
    f.gridArticulos->item(0, 0)->setText(QStringLiteral("LECHE"));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.gridArticulos->item(0, 1)->text(), QStringLiteral("Leche entera"));
    EXPECT_EQ(f.articulos().composicion.front().cantidad, 2); // the typed quantity stays
    EXPECT_EQ(f.totalesRejilla[1]->text(), forma_moneda(Currency::fromDouble(3)));
    EXPECT_TRUE(f.articulos().modificado());

    // A long note confirmed in the grid becomes several lines.
    f.gridAnotaciones->item(0, 1)->setText(QString(30, u'a') + u' ' + QString(30, u'b'));
    QCoreApplication::processEvents();
    ASSERT_EQ(f.gridAnotaciones->rowCount(), 2);
    EXPECT_EQ(f.gridAnotaciones->item(1, 1)->text(), QString(30, u'b'));
    ASSERT_TRUE(f.articulos().guarda_registro());
    EXPECT_EQ(lee_notas(*estado().BaseDatosEmpresa, QStringLiteral("Articulos"), QStringLiteral("LECHE")).size(), 2u);
}

TEST_F(SubtablasArticulo, EditorFlotanteYBusquedasDeLasRejillas)
{
    frmArticulos f;
    auto* txtFamilias = f.findChild<QLineEdit*>(QStringLiteral("txtFamilias"));
    auto* txtArticulos = f.findChild<QLineEdit*>(QStringLiteral("txtArticulos"));
    auto* txtEdit = f.findChild<QLineEdit*>(QStringLiteral("txtEdit"));
    ASSERT_TRUE(txtFamilias && txtArticulos && txtEdit);

    // A family code typed on the grid and confirmed with Enter: its name
    // comes in and the editor moves on. Codes are 4 characters at most.
    f.gridFamilias->setCurrentCell(0, 0);
    pulsa(f.gridFamilias, Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(txtFamilias->maxLength(), 4);
    EXPECT_EQ(txtFamilias->text(), QStringLiteral("3"));
    pulsa(txtFamilias, Qt::Key_Return);
    EXPECT_EQ(f.articulos().familias.front().familia, 3);
    EXPECT_EQ(f.gridFamilias->item(0, 1)->text(), QStringLiteral("Cafes"));
    // An unknown code typed over it empties the line, with a beep.
    const int antes = pitidos();
    f.gridFamilias->setCurrentCell(0, 0);
    pulsa(f.gridFamilias, Qt::Key_9, QStringLiteral("9"));
    pulsa(txtFamilias, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.articulos().familias.front().vacia);
    EXPECT_EQ(f.gridFamilias->item(0, 0)->text(), QString());
    EXPECT_EQ(f.gridFamilias->item(0, 1)->text(), QString());
    EXPECT_EQ(pitidos() - antes, 1);
    f.gridFamilias->setCurrentCell(0, 0);
    pulsa(f.gridFamilias, Qt::Key_3, QStringLiteral("3"));
    pulsa(txtFamilias, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The name column never opens the editor.
    f.gridFamilias->setCurrentCell(0, 1);
    pulsa(f.gridFamilias, Qt::Key_X, QStringLiteral("x"));
    EXPECT_FALSE(txtFamilias->isVisibleTo(f.gridFamilias));

    // The component search asks for articles that are not composed and
    // commits the chosen one as if typed.
    registra_formulario(QStringLiteral("frmBuscar"), [] { return new BuscadorRejillas; });
    g_eleccionBuscador = QStringLiteral("LECHE");
    f.findChild<QPushButton*>(QStringLiteral("btnArticulosBuscar"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(g_pedidoBuscador.value(QStringLiteral("tabla")).toString(), QStringLiteral("Articulos"));
    EXPECT_TRUE(g_pedidoBuscador.value(QStringLiteral("NoCompuestos")).toBool());
    EXPECT_EQ(f.articulos().composicion.front().referencia, QStringLiteral("LECHE"));
    EXPECT_EQ(f.gridArticulos->item(0, 1)->text(), QStringLiteral("Leche entera"));
    // A cancelled family search leaves the line as it was.
    g_eleccionBuscador.clear();
    f.findChild<QPushButton*>(QStringLiteral("btnFamiliasBuscar"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(g_pedidoBuscador.value(QStringLiteral("tabla")).toString(), QStringLiteral("Familias"));
    EXPECT_EQ(f.articulos().familias.front().familia, 3);

    // A note's description is written only by Enter, split at the stored
    // width; leaving with Esc or Down keeps the cell.
    struct Caso {
        int tecla;
        int filas;
        QString primera;
    };
    const QString larga = QString(30, u'a') + u' ' + QString(30, u'b');
    for (const Caso& c : { Caso { Qt::Key_Escape, 1, QString() }, Caso { Qt::Key_Down, 1, QString() },
             Caso { Qt::Key_Return, 2, QString(30, u'a') + u' ' } }) {
        f.gridAnotaciones->setCurrentCell(0, 1);
        pulsa(f.gridAnotaciones, Qt::Key_Space, QStringLiteral(" "));
        txtEdit->setText(larga);
        pulsa(txtEdit, c.tecla);
        EXPECT_EQ(f.gridAnotaciones->rowCount(), c.filas) << c.tecla;
        EXPECT_EQ(f.gridAnotaciones->item(0, 1)->text(), c.primera) << c.tecla;
    }
    EXPECT_TRUE(f.articulos().modificado());
}

TEST_F(SubtablasArticulo, TecladoEnPantallaEnLasRejillas)
{
    registra_formulario(QStringLiteral("frmTeclado"), [] { return new TecladoRejillas; });
    frmArticulos f;
    auto* txtEdit = f.findChild<QLineEdit*>(QStringLiteral("txtEdit"));
    const auto enfoca = [](QWidget* w) {
        QFocusEvent e(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(w, &e);
    };
    // Before any entry took the focus the keyboard does nothing.
    g_respuestaTeclado = QStringLiteral("3");
    g_textoInicialTeclado = QStringLiteral("-");
    f.articulos().btnTeclado_Click();
    EXPECT_EQ(g_textoInicialTeclado, QStringLiteral("-"));

    // Each grid's current cell takes the answer through the column's own
    // commit: the family and component looked up, a long description split
    // at the stored width even without a blank.
    f.gridFamilias->setCurrentCell(0, 0);
    enfoca(f.gridFamilias);
    f.articulos().btnTeclado_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.articulos().familias.front().nombre, QStringLiteral("Cafes"));
    EXPECT_EQ(g_textoInicialTeclado, QString());

    g_respuestaTeclado = QStringLiteral("LECHE");
    f.gridArticulos->setCurrentCell(0, 0);
    enfoca(f.gridArticulos);
    f.articulos().btnTeclado_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.articulos().composicion.front().descripcion, QStringLiteral("Leche entera"));

    g_respuestaTeclado = QString(60, u'n');
    f.gridAnotaciones->setCurrentCell(0, 1);
    enfoca(f.gridAnotaciones);
    f.articulos().btnTeclado_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(f.articulos().anotaciones.size(), 2u);
    EXPECT_EQ(f.articulos().anotaciones[0].descripcion, QString(50, u'n'));
    EXPECT_EQ(f.articulos().anotaciones[1].descripcion, QString(10, u'n'));

    // The name column of the families takes nothing.
    g_respuestaTeclado = QStringLiteral("Otro nombre");
    f.gridFamilias->setCurrentCell(0, 1);
    enfoca(f.gridFamilias);
    f.articulos().btnTeclado_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.gridFamilias->item(0, 1)->text(), QStringLiteral("Cafes"));

    // An editor's text is replaced within the column's width.
    g_respuestaTeclado = QString(30, u'f');
    f.gridAnotaciones->setCurrentCell(0, 0);
    pulsa(f.gridAnotaciones, Qt::Key_Space, QStringLiteral(" "));
    enfoca(txtEdit);
    f.articulos().btnTeclado_Click();
    EXPECT_EQ(txtEdit->text(), QString(kAnchoFechaNota, u'f'));
}

TEST_F(SubtablasArticulo, FocoTrasLosBotonesDeBusqueda)
{
    frmArticulos f;
    auto* buscaFamilias = f.findChild<QPushButton*>(QStringLiteral("btnFamiliasBuscar"));
    auto* buscaComponentes = f.findChild<QPushButton*>(QStringLiteral("btnArticulosBuscar"));
    const auto sale = [](QWidget* w, Qt::FocusReason razon) {
        QFocusEvent e(QEvent::FocusOut, razon);
        QCoreApplication::sendEvent(w, &e);
    };
    // The families' search button hands the focus to the components' new
    // line, unless that button cannot take it.
    auto* nuevoComponente = f.findChild<QPushButton*>(QStringLiteral("btnArticulosNuevo"));
    f.tabFichero->setCurrentIndex(2);
    nuevoComponente->setEnabled(false);
    sale(buscaFamilias, Qt::TabFocusReason);
    EXPECT_EQ(f.tabFichero->currentIndex(), 2);
    nuevoComponente->setEnabled(true);
    sale(buscaFamilias, Qt::TabFocusReason);
    EXPECT_EQ(f.tabFichero->currentIndex(), 3);
    // A dialog coming up is not leaving the button.
    f.tabFichero->setCurrentIndex(3);
    sale(buscaComponentes, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(f.tabFichero->currentIndex(), 3);
    sale(buscaComponentes, Qt::TabFocusReason);
    EXPECT_EQ(f.tabFichero->currentIndex(), 4);
}

} // namespace

// A component's price typed in its grid cell is the figure the cell shows in
// the main currency, or refused in words and the line keeps its price:
// under pesetas "1.500" is fifteen hundred and "1,5" holds a fraction they
// do not have; under euros "1.5" is no figure the program writes.
TEST_F(SubtablasArticulo, ElPrecioDeUnComponenteSeTomaComoSeVeOSeRechaza)
{
    struct Caso {
        int moneda;
        const char* texto;
        std::optional<double> precio; // none: refused, the line keeps its price
    };
    const Caso casos[] = {
        { 1, "1.500", 1500 },
        { 1, "1,5", std::nullopt },
        { 1, "1.5", std::nullopt },
        { 2, "2,5", 2.5 },
        { 2, "1.500,50", 1500.5 },
        // Stored as the cell shows it, to the cent.
        { 2, "1,555", 1.56 },
        { 2, "1.5", std::nullopt },
        { 2, "x2", std::nullopt },
    };
    const int16_t principal = estado().MonedaPrincipal;
    const auto decimales = std::pair(estado().DecimalesPesetas, estado().DecimalesEuros);
    estado().DecimalesPesetas = 0;
    estado().DecimalesEuros = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.moneda == 1 ? " pesetas" : " euros"));
        estado().MonedaPrincipal = int16_t(c.moneda);
        frmArticulos f;
        f.show();
        QCoreApplication::processEvents();
        f.gridArticulos->item(0, 0)->setText(QStringLiteral("LECHE"));
        QCoreApplication::processEvents();
        ASSERT_EQ(f.articulos().composicion.size(), 1u);
        const Currency antes = f.articulos().composicion.front().precio;
        auto* txtArticulos = f.findChild<QLineEdit*>(QStringLiteral("txtArticulos"));
        ASSERT_TRUE(txtArticulos);
        f.gridArticulos->setCurrentCell(0, 3);
        pulsa(f.gridArticulos, Qt::Key_Space, QStringLiteral(" "));
        txtArticulos->selectAll();
        QTest::keyClicks(txtArticulos, QString::fromUtf8(c.texto));
        env.windows().clear();
        pulsa(txtArticulos, Qt::Key_Return);
        QCoreApplication::processEvents();
        const Currency precio = f.articulos().composicion.front().precio;
        if (c.precio) {
            EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
            EXPECT_EQ(precio, Currency::fromDouble(*c.precio));
        } else {
            ASSERT_EQ(env.windows().messages().size(), 1);
            EXPECT_TRUE(env.windows().messages()[0].startsWith(QStringLiteral("La cifra «")))
                << env.windows().messages()[0].toStdString();
            EXPECT_EQ(precio, antes);
            EXPECT_EQ(f.gridArticulos->item(0, 3)->text(), forma_moneda(antes));
        }
    }
    estado().MonedaPrincipal = principal;
    std::tie(estado().DecimalesPesetas, estado().DecimalesEuros) = decimales;
}
