/*
 * Checks the form for article families, mostly through its logic class and, where tabs, keys or
 * clicks matter, through the real window. The tests on the Familias fixture work on a company
 * database reached through the shared estado(), with the family and article tables emptied first.
 * A typical test adds its rows, opens the logic, queues the answer a dialog will give and only
 * then runs the command that asks. Results are read back from the tables, from the logic's own
 * state or from the record of boxes shown. The placing and drawing of button captions is tested
 * apart, without a database.
 */
#include "core/estado.h"
#include "masterfiles/botonpreview.h"
#include "masterfiles/anotaciones.h"
#include "masterfiles/familias.h"
#include "masterfiles/frmanotaciones.h"
#include "masterfiles/frmfamilias.h"
#include "masterfiles/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTableWidget>
#include <QTreeWidget>
#include <QChartView>
#include "platform/db/values.h"
#include "platform/settings.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::maestros;

namespace {

TEST(BotonPreview, LeyendaAbajoOCentrada)
{
    // Box 100 x 60, line height 10, line widths 40 and 20.
    const struct {
        bool dos, centrada;
        // Left and top of each line. Each is centred by its own width, (100 - 40) / 2 = 30 and
        // (100 - 20) / 2 = 40. A single line at the bottom has its top at 60 - 10 = 50, and
        // centred at (60 - 10) / 2 = 25.
        PosicionLineas esperado;
    } casos[] = {
        { false, false, { 30, 50, 0, 0 } }, // on the bottom edge
        { false, true, { 30, 25, 0, 0 } },
        { true, false, { 30, 40, 40, 50 } }, // both lines on the bottom edge
        { true, true, { 30, 20, 40, 30 } }, // just above and just below the middle
    };
    for (const auto& c : casos) {
        // A single line passes 0 as the second width and expects 0, 0 back for the second
        // position.
        const PosicionLineas p = coloca_lineas(100, 60, 40, c.dos ? 20 : 0, 10, c.dos, c.centrada);
        EXPECT_EQ(std::tie(p.x1, p.y1, p.x2, p.y2), std::tie(c.esperado.x1, c.esperado.y1, c.esperado.x2, c.esperado.y2))
            << c.dos << c.centrada;
    }
    // The background fills the box where neither picture nor text is.
    AspectoBoton a;
    // Red sits in the low byte, the reverse of Qt's own 0xRRGGBB, which would read this value as
    // blue.
    a.color_fondo = 0x0000FF; // red
    a.descripcion = QStringLiteral("CAFES");
    const QImage img = dibuja_boton(a, 80, 80);
    EXPECT_EQ(img.pixelColor(2, 2), QColor(255, 0, 0));
}

class Familias : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        estado().NombreEmpresa = QStringLiteral("Bar Sol");
        // Emptied so that the counts and next codes expected below depend only on the rows a test
        // adds itself.
        for (const char* t : { "Articulos", "Familias", "Articulos por Familias" })
            base().execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
    }
    // Runs before the members are destroyed, so the shared state lets go of the database while its
    // folder and environment still exist.
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }
    // Dereferences the shared pointer unchecked, so it may be used only between SetUp and
    // TearDown.
    db::Database& base() { return *estado().BaseDatosEmpresa; }
    // Family 7 is stored with summing on although it is not a family of combinations, a
    // contradiction the first test needs. The articles start with Arial, size 8 and printer 0, so
    // that a copied design or printer shows up as a change.
    void familias_y_articulos()
    {
        carpeta.añade_filas(QStringLiteral("Familias"),
            { { { QStringLiteral("Codigo"), 3 }, { QStringLiteral("Nombre"), QStringLiteral("Cafes") } },
                { { QStringLiteral("Codigo"), 7 }, { QStringLiteral("Nombre"), QStringLiteral("Bebidas") },
                    { QStringLiteral("Combinados"), false }, { QStringLiteral("Sumar Importes"), true } } });
        // The references are text: "10" sorts before "9", which the article list test relies on.
        for (const auto& [ref, familia] : std::vector<std::pair<QString, int>> { { "9", 7 }, { "10", 7 }, { "C1", 3 } })
            carpeta.añade_fila(QStringLiteral("Articulos"),
                { { QStringLiteral("Referencia"), ref }, { QStringLiteral("Descripcion"), ref + QStringLiteral(" desc") },
                    { QStringLiteral("Familia"), familia }, { QStringLiteral("Fuente"), QStringLiteral("Arial") },
                    { QStringLiteral("impresora"), 0 }, { QStringLiteral("Tamaño"), 8 } });
        // C1 is also listed under family 7 as an extra family.
        carpeta.añade_fila(QStringLiteral("Articulos por Familias"),
            { { QStringLiteral("Articulo"), QStringLiteral("C1") }, { QStringLiteral("Linea"), 1 },
                { QStringLiteral("Familia"), 7 } });
    }
    // Reads the stored row afresh, past anything the form holds. An article that does not exist
    // gives an invalid QVariant.
    QVariant campo(const QString& ref, const QString& columna)
    {
        auto rs = base().openRecordset(
            QStringLiteral("SELECT * FROM Articulos WHERE Referencia = ?"), db::RecordsetType::Snapshot, { ref });
        return rs->eof() ? QVariant() : rs->value(columna);
    }
    // The fonts are given before loading and are a fixed list, so the tests do not depend on those
    // installed. With the two families above, loading shows the last one, 7.
    std::unique_ptr<LogicaFamilias> abre()
    {
        auto l = std::make_unique<LogicaFamilias>();
        l->pon_fuentes({ QStringLiteral("Arial"), QStringLiteral("Tahoma"), QStringLiteral("Verdana") });
        l->carga();
        return l;
    }

    // Declared before the folder, which is built from it and therefore destroyed first.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

TEST_F(Familias, MuestraLaFamiliaConSuCodigoRellenoEnLaLista)
{
    familias_y_articulos();
    auto l = abre();
    ASSERT_TRUE(l->cargada());
    EXPECT_EQ(l->texto(LogicaFamilias::Codigo), QStringLiteral("7"));
    ASSERT_EQ(l->filas().size(), 2);
    // The list pads the code to four digits while the box above shows it as plain 7.
    EXPECT_EQ(l->filas()[1].codigo, QStringLiteral("0007"));
    // Not a family of combinations: summing is off and disabled whatever is stored.
    EXPECT_FALSE(l->marcada(QStringLiteral("Sumar Importes")));
    EXPECT_FALSE(l->sumar_habilitado());
    EXPECT_EQ(l->impresora(), 0);
    EXPECT_EQ(l->impresoras().first(), QStringLiteral("Ninguna"));
    EXPECT_EQ(l->impresoras().size(), 6);
}

TEST_F(Familias, CopiarDisenoSoloALosArticulosDeSuFamiliaPropia)
{
    familias_y_articulos();
    auto l = abre();
    env.windows().answerColor(0x00FF00);
    l->btnColorFondo_Click();
    env.windows().answerColor(std::nullopt); // the dialog's Cancel changes nothing
    l->btnColorTexto_Click();
    // Still the starting value: the cancelled dialog must not store a colour of its own.
    EXPECT_EQ(l->color_texto(), 0u);
    l->comFuente_Click(QStringLiteral("Verdana"));
    l->marca(QStringLiteral("Negrita"), true);
    // Leaves the size box empty, which the copy below writes to the articles as 0.
    l->cambia_texto(LogicaFamilias::Tamano, QString());

    // The answer has to be queued before the command, which asks and goes on within the same call.
    // After Cancel article 9 must still have its Arial.
    env.windows().answerMessage(MsgResult::Cancel);
    l->cmdCopiarDiseno_Click();
    EXPECT_EQ(db::toText(campo(QStringLiteral("9"), QStringLiteral("Fuente"))), QStringLiteral("Arial"));
    const auto& pregunta = env.windows().shown().last();
    EXPECT_EQ(pregunta.title, QStringLiteral("Reordenar Artículos."));
    EXPECT_EQ(pregunta.text,
        QStringLiteral("   ¿Desea Copiar el diseño a los Artículos de Esta familia? \r\n"
                       "                       Este Proceso no se puede deshacerse"));

    env.windows().answerMessage(MsgResult::Ok);
    // The design comes from the screen, not from the stored family: Verdana, bold and the colour
    // were never saved, yet they reach the articles.
    l->cmdCopiarDiseno_Click();
    for (const char* ref : { "9", "10" }) {
        EXPECT_EQ(db::toLong(campo(ref, QStringLiteral("Color Fondo"))), 0x00FF00);
        EXPECT_EQ(db::toText(campo(ref, QStringLiteral("Fuente"))), QStringLiteral("Verdana"));
        EXPECT_EQ(db::toLong(campo(ref, QStringLiteral("Tamaño"))), 0); // an empty size box
        EXPECT_TRUE(db::toBool(campo(ref, QStringLiteral("Negrita"))));
    }
    // An extra-family member keeps its own design.
    EXPECT_EQ(db::toText(campo(QStringLiteral("C1"), QStringLiteral("Fuente"))), QStringLiteral("Arial"));
    // The family itself is not saved by the copy.
    EXPECT_TRUE(l->modificado());
}

TEST_F(Familias, AsignarImpresoraEscribeLaPosicionElegida)
{
    familias_y_articulos();
    auto l = abre();
    l->lstImpresora_Click(2); // the entry showing printer 1
    env.windows().answerMessage(MsgResult::Ok);
    l->cmdAsignarImpresora_Click();
    // What is stored is the position in the list, here 2, and not the number its text shows.
    EXPECT_EQ(db::toLong(campo(QStringLiteral("9"), QStringLiteral("impresora"))), 2);
    EXPECT_EQ(db::toLong(campo(QStringLiteral("10"), QStringLiteral("impresora"))), 2);
    // C1 belongs to family 3 and is only listed as an extra under 7, so it keeps printer 0.
    EXPECT_EQ(db::toLong(campo(QStringLiteral("C1"), QStringLiteral("impresora"))), 0);
    EXPECT_EQ(env.windows().shown().last().title, QStringLiteral("Reordenar Artículos."));
}

// A keyboard that counts its openings and answers at once.
class TecladoContado : public QWidget {
public:
    // Keeps a reference to the caller's counter, which must outlive every keyboard made with it.
    explicit TecladoContado(int& veces)
        : m_veces(veces)
    {
    }

protected:
    // The outputs are set before the window closes, ready for whoever opened it. The close itself
    // waits for the event loop, so that showing is finished first, and having this object as its
    // context drops it if the widget is destroyed earlier.
    void showEvent(QShowEvent*) override
    {
        ++m_veces;
        pon_salida(this, SalidaVentana::Eleccion, true);
        pon_salida(this, SalidaVentana::Resultado1, QStringLiteral("7"));
        QTimer::singleShot(0, this, [this] { close(); });
    }

private:
    int& m_veces;
};

TEST_F(Familias, UnClicEnUnCampoAbreElTecladoSoloConElAjusteTactil)
{
    familias_y_articulos();
    int veces = 0;
    // Both names lead to the same counter, so the test holds whichever of the two keyboards a
    // field opens.
    for (const QString n : { QStringLiteral("frmTeclado"), QStringLiteral("frmCantidadPrecio") })
        registra_formulario(n, [&veces] { return new TecladoContado(veces); });
    frmFamilias f;
    f.show();
    QLineEdit* nombre = f.bdCampo[1];
    QTest::mouseClick(nombre, Qt::LeftButton);
    EXPECT_EQ(veces, 0);
    // "Si": each click opens it once; the release of a press made elsewhere
    // (on the keyboard that just closed) opens nothing.
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("TecladoTactil"), QStringLiteral("Si"));
    // The setting was changed with the form already open and must count from this very click, so
    // it cannot be read just once when the form is built.
    QTest::mouseClick(nombre, Qt::LeftButton);
    EXPECT_EQ(veces, 1);
    // The keyboard's result is expected in the field at once; the test itself does no waiting
    // between the click and this check.
    EXPECT_EQ(nombre->text(), QStringLiteral("7"));
    // A release without its press. Reacting to it alone would open the keyboard again as soon as
    // it had closed.
    QTest::mouseRelease(nombre, Qt::LeftButton);
    EXPECT_EQ(veces, 1);
    QTest::mouseClick(f.bdCampo[5], Qt::LeftButton);
    EXPECT_EQ(veces, 2);
}

TEST_F(Familias, SinFamiliaEnPantallaLasCopiasNoHacenNada)
{
    // An article with family 0 is the one at risk: if "no family shown" were taken as code 0, the
    // commands below would treat it as a member and overwrite its printer 4.
    carpeta.añade_fila(QStringLiteral("Articulos"),
        { { QStringLiteral("Referencia"), QStringLiteral("X") }, { QStringLiteral("Descripcion"), QStringLiteral("x") },
            { QStringLiteral("Familia"), 0 }, { QStringLiteral("impresora"), 4 } });
    auto l = abre(); // an empty table: no family shown
    // Picks an entry other than the stored 4, so that a wrong assignment would be seen.
    l->lstImpresora_Click(1);
    l->cmdAsignarImpresora_Click();
    l->cmdCopiarDiseno_Click();
    l->carga_lista_articulos_familia();
    EXPECT_EQ(db::toLong(campo(QStringLiteral("X"), QStringLiteral("impresora"))), 4);
    for (const auto& s : env.windows().shown())
        EXPECT_NE(s.title, QStringLiteral("Reordenar Artículos.")) << "no confirmation is asked";
    // One message for each of the three refused commands: assigning the printer, copying the
    // design and filling the list.
    ASSERT_EQ(env.windows().messages().size(), 3);
    EXPECT_EQ(env.windows().messages().first(), QStringLiteral("No hay ninguna familia en pantalla."));
    EXPECT_TRUE(l->articulos().empty());
}

TEST_F(Familias, ListaDeArticulosPorReferenciaYSuTitulo)
{
    familias_y_articulos();
    auto l = abre();
    EXPECT_TRUE(l->articulos().empty()); // filled only on request
    l->carga_lista_articulos_familia();
    ASSERT_EQ(l->articulos().size(), 2u); // not C1, an extra member only
    // Ordered as text, not as numbers, so "10" comes before "9".
    EXPECT_EQ(l->articulos()[0].referencia, QStringLiteral("10"));
    EXPECT_EQ(l->articulos()[1].referencia, QStringLiteral("9"));
    EXPECT_EQ(l->titulo_articulos(), QStringLiteral("Artículos de la Familia: 7 - Bebidas"));
    // Moves from family 7 to 3. The articles of 7 must not stay under another family's name.
    l->mueve_primer_registro();
    EXPECT_TRUE(l->articulos().empty()); // another family shown empties it
}

TEST_F(Familias, NuevaFamiliaConSusValoresDeInicioYLaUltimaFuente)
{
    familias_y_articulos();
    settings().save(QStringLiteral("Opciones"), QStringLiteral("UltimaFuenteFamilias"), QStringLiteral("Verdana"));
    auto l = abre();
    l->marca(QStringLiteral("Negrita"), true);
    // Drops the bold mark, so the new record starts with no change pending. The check below then
    // shows that bold does not carry over from what was on screen.
    l->cancela_cambios();
    l->nuevo_registro();
    // One more than the highest code, 7 + 1, and not the first gap, which would be 1.
    EXPECT_EQ(l->texto(LogicaFamilias::Codigo), QStringLiteral("8"));
    EXPECT_EQ(l->texto(LogicaFamilias::Tamano), QStringLiteral("9"));
    EXPECT_EQ(l->fuente(), QStringLiteral("Verdana"));
    EXPECT_EQ(l->color_fondo(), 0x8000000Fu);
    EXPECT_FALSE(l->marcada(QStringLiteral("Negrita")));
    l->cambia_texto(LogicaFamilias::Nombre, QStringLiteral("Postres"));
    // Differs from the remembered Verdana, so the check after saving can tell that the setting was
    // updated to the font last used.
    l->comFuente_Click(QStringLiteral("Arial"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(settings().get(QStringLiteral("Opciones"), QStringLiteral("UltimaFuenteFamilias")), QStringLiteral("Arial"));
    // Read from the table itself. The size was never touched after the record was started, so this
    // also shows that a starting value is stored and not merely displayed.
    auto rs = base().openRecordset(QStringLiteral("SELECT [Fuente], [Tamaño] FROM [Familias] WHERE [Codigo] = 8"),
        db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(db::toText(rs->value(0)), QStringLiteral("Arial"));
    EXPECT_EQ(db::toLong(rs->value(1)), 9);
}

TEST_F(Familias, VentanasAbiertasPorSuNombre)
{
    familias_y_articulos();
    maestros::registra_modulo();
    // The factory hands back a plain QWidget that the test owns; the cast below proves that the
    // name leads to the right class.
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmFamilias")));
    auto* f = qobject_cast<frmFamilias*>(w.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lstImpresora->count(), 6);
    EXPECT_EQ(f->lstImpresora->currentIndex(), 0);
    // Called on the logic, not on the window: the rows must reach the window's list without any
    // further call.
    f->familias().carga_lista_articulos_familia();
    EXPECT_EQ(f->lvArticulos->topLevelItemCount(), 2);

    std::unique_ptr<QWidget> n(crea_formulario(QStringLiteral("frmAnotaciones")));
    auto* a = qobject_cast<frmAnotaciones*>(n.get());
    ASSERT_NE(a, nullptr);
    // The inputs say whose notes to show, here waiter 1, and are set before show() so the window
    // has them when it appears.
    pon_entrada(a, EntradaVentana::fichero, QStringLiteral("Camareros"));
    pon_entrada(a, EntradaVentana::Codigo, QStringLiteral("1"));
    a->show();
    EXPECT_EQ(a->logica().fichero, QStringLiteral("Camareros"));
    EXPECT_EQ(a->Label3->text(), QStringLiteral("Nombre:"));
    EXPECT_EQ(a->gridArticulos->rowCount(), 1);
    a->logica().cambia_celda(0, 1, QStringLiteral("turno de noche"));
    // Closing with a changed note asks first. Yes saves it and lets the close go ahead, so close()
    // returns true and the note can be read back from the database.
    env.windows().answerMessage(MsgResult::Yes);
    EXPECT_TRUE(a->close());
    EXPECT_EQ(lee_notas(base(), QStringLiteral("Camareros"), QStringLiteral("1")).front().descripcion,
        QStringLiteral("turno de noche"));
}

TEST_F(Familias, ImagenDeLaFamiliaSeEligeAbreYBorra)
{
    familias_y_articulos();
    auto l = abre();
    // "Editar ..." with no picture only says so.
    l->cambia_texto(LogicaFamilias::ArchivoImagen, QString());
    // Leaves the form unmodified, so the check after the button shows that asking for a missing
    // picture does not mark the record as changed.
    l->cancela_cambios();
    l->btnEditar_Click();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("No Hay Ninguna Imagen Que Mostrar"));
    EXPECT_FALSE(l->modificado());

    // A chosen picture fills the box; a cancelled dialog changes nothing.
    const QString fichero = env.path(QStringLiteral("cafe.jpg"));
    // Only has to be a file that loads as a picture; its pixels are never looked at.
    QImage(8, 8, QImage::Format_RGB32).save(fichero);
    env.windows().answerFile(std::nullopt);
    l->btnExaminar_Click();
    EXPECT_TRUE(l->texto(LogicaFamilias::ArchivoImagen).isEmpty());
    EXPECT_FALSE(l->modificado());
    env.windows().answerFile(FileDialogResult { { fichero } });
    l->btnExaminar_Click();
    EXPECT_EQ(l->texto(LogicaFamilias::ArchivoImagen), fichero);
    EXPECT_TRUE(l->modificado());
    l->btnEditar_Click();
    // The record of shown windows has the kind "document" last, so the picture was handed over to
    // be opened and not reported in a message.
    EXPECT_EQ(env.windows().shown().last().kind, QStringLiteral("document"));

    EXPECT_FALSE(l->imagen().isNull());

    // A typed path that cannot be loaded brings the error box when the box is
    // left; the preview keeps its picture.
    const int mensajes = env.windows().messages().size();
    l->cambia_texto(LogicaFamilias::ArchivoImagen, env.path(QStringLiteral("no-esta.jpg")));
    // Changing the text alone does not load anything; leaving the box is the step that tries the
    // path and reports the failure.
    l->sale_imagen();
    EXPECT_EQ(env.windows().messages().size(), mensajes + 1);
    EXPECT_FALSE(l->imagen().isNull());

    // "Borrar" empties the path and the preview and leaves the file where it is.
    l->btnBorrar_Click();
    EXPECT_TRUE(l->texto(LogicaFamilias::ArchivoImagen).isEmpty());
    EXPECT_TRUE(l->imagen().isNull());
    EXPECT_TRUE(QFileInfo::exists(fichero));
    // Same count as after the failed load: deleting neither asks nor complains, although the path
    // it clears could not be loaded.
    EXPECT_EQ(env.windows().messages().size(), mensajes + 1);
}

TEST_F(Familias, TeclasDeLaListaDeArticulosSoloEnSuPestana)
{
    familias_y_articulos();
    frmFamilias f;
    // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
    // and be sent a second time below.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &f5);
    EXPECT_EQ(f.lvArticulos->topLevelItemCount(), 0); // F5 on the general tab does nothing
    f.tabFichero->setCurrentIndex(1);
    QCoreApplication::sendEvent(&f, &f5);
    // Family 7, shown first, has 9 and 10 as its own; C1 is only an extra member.
    EXPECT_EQ(f.lvArticulos->topLevelItemCount(), 2);
}

TEST_F(Familias, PestanasDeEstadisticasYAcumulados)
{
    familias_y_articulos();
    frmFamilias f;
    ASSERT_EQ(f.tabFichero->count(), 4);
    EXPECT_EQ(f.tabFichero->tabText(2), QStringLiteral("&3. Estadísticas"));
    EXPECT_EQ(f.tabFichero->tabText(3), QStringLiteral("&4. Acumulados"));
    EXPECT_EQ(f.lvAcumulados->headerItem()->text(2), QStringLiteral("Importe Ventas"));
    // The pointer exists in this window but stays null, so code that uses the documents list has
    // to check it first.
    EXPECT_EQ(f.lvDocumentos, nullptr); // no documents tab here
    for (int t = 1; t < 4; ++t)
        EXPECT_TRUE(f.tabFichero->isTabEnabled(t)) << t;

    // F2 and F3 switch the monthly totals between list and chart, only on
    // their own tab.
    const auto pulsa = [&](int tecla) {
        // Sent straight to the list, whichever tab is in front, so it is the form that must look
        // at the current tab before it reacts.
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(f.lvAcumulados, &e);
    };
    f.tabFichero->setCurrentIndex(2);
    pulsa(Qt::Key_F3);
    // isHidden() tells whether a widget was hidden explicitly. The form is never shown here, so
    // isVisible() would be false for list and chart alike and prove nothing.
    EXPECT_FALSE(f.lvAcumulados->isHidden());
    f.tabFichero->setCurrentIndex(3);
    pulsa(Qt::Key_F3);
    EXPECT_TRUE(f.lvAcumulados->isHidden());
    EXPECT_FALSE(f.graAcumulados->isHidden());
    pulsa(Qt::Key_F2);
    EXPECT_FALSE(f.lvAcumulados->isHidden());

    // Figures on the tabs go when another family is shown.
    new QTreeWidgetItem(f.lvEstadisticas, { QStringLiteral("Ventas"), QStringLiteral("3") });
    // The row above was put in by hand, so no sales need to be calculated; the tree owns it and
    // deletes it when cleared. Left in place, it would pass for a figure of family 3.
    f.familias().mueve_primer_registro();
    EXPECT_EQ(f.lvEstadisticas->topLevelItemCount(), 0);

    // A quick add leaves only the general tab usable.
    frmFamilias alta;
    // Set before the new record is started, since that is when the form has to know it is a quick
    // add and disable tabs 1 to 3.
    alta.familias().AltaRapida = QStringLiteral("12");
    alta.familias().nuevo_registro();
    for (int t = 1; t < 4; ++t)
        EXPECT_FALSE(alta.tabFichero->isTabEnabled(t)) << t;
}

} // namespace
