/*
 * Exercises the helpers that tie widgets to table rows, fill grids and combos from queries, load
 * and store pictures, send keys to the focused widget and apply the answer of the print dialog. A
 * text box is tied to a column by its "Tag" property, and a grid column by its header. The fixture
 * opens a company folder before each of its tests; the print dialog test needs only the
 * environment. Steps inside a test build on each other: the row inserted first is the one later
 * loaded, updated and listed.
 */
#include "core/dialogoimprimir.h"
#include "core/estado.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "forms/registroscontroles.h"
#include "platform/db/recordset.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class RegistrosControles : public ::testing::Test {
protected:
    void SetUp() override { carpeta.abre(); }
    // Makes a box whose "Tag" names the column it stands for; an empty tag ties it to none.
    // ventana is its parent and deletes it.
    QLineEdit* caja(const char* tag, const QString& texto = {})
    {
        auto* e = new QLineEdit(&ventana);
        e->setProperty("Tag", QString::fromLatin1(tag));
        e->setText(texto);
        return e;
    }

    // The order of these members matters: carpeta is built from env, so env comes first. They are
    // destroyed in reverse, so ventana and its boxes go before the folder and the environment.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    QWidget ventana;
};

// Counts the keys a widget receives.
class Receptor : public QLineEdit {
public:
    QList<QPair<int, Qt::KeyboardModifiers>> teclas;

protected:
    // QLineEdit's own handling is left out, so a key is only noted and edits nothing.
    void keyPressEvent(QKeyEvent* e) override { teclas.append({ e->key(), e->modifiers() }); }
};

} // namespace

TEST_F(RegistrosControles, InsertaCargaYActualiza)
{
    // The apostrophes check that a value holding SQL's quote character is stored and read back
    // whole.
    QLineEdit* nombre = caja("Nombre", QStringLiteral("Barra 'norte'"));
    QLineEdit* ubicacion = caja("Ubicacion");
    QLineEdit* sin_tag = caja("", QStringLiteral("ignorado"));
    const QList<QWidget*> textos { nombre, ubicacion, sin_tag };
    // The new row's key comes back as text. The table has no rows yet, so the key is 1, which the
    // queries below rely on.
    EXPECT_EQ(inserta_registro_controles(textos, QStringLiteral("Cajas"), QStringLiteral("Codigo"), {}, QStringLiteral("Nulo")),
        QStringLiteral("1"));

    limpia_textos_controles(textos);
    EXPECT_TRUE(nombre->text().isEmpty());
    carga_controles_registro(textos, QStringLiteral("SELECT * FROM Cajas WHERE Codigo = ?"), {}, { 1 });
    EXPECT_EQ(nombre->text(), QStringLiteral("Barra 'norte'"));
    EXPECT_TRUE(ubicacion->text().isEmpty());
    // It began as "ignorado": a box without a tag loses its text as well, and no column fills it
    // again.
    EXPECT_TRUE(sin_tag->text().isEmpty());
    // No row: the controls keep what they show.
    carga_controles_registro(textos, QStringLiteral("SELECT * FROM Cajas WHERE Codigo = 7"));
    EXPECT_EQ(nombre->text(), QStringLiteral("Barra 'norte'"));

    ubicacion->setText(QStringLiteral("Terraza"));
    // An emptied box must blank its column. If the update skipped it, the load below would bring
    // back "Barra 'norte'".
    nombre->clear();
    actualiza_registro_controles(textos, QStringLiteral("Cajas"), QStringLiteral("WHERE Codigo = 1"));
    carga_controles_registro(textos, QStringLiteral("SELECT * FROM Cajas WHERE Codigo = 1"));
    EXPECT_EQ(ubicacion->text(), QStringLiteral("Terraza"));
    EXPECT_TRUE(nombre->text().isEmpty());

    QTableWidget rejilla(0, 2);
    // SELECT * returns more fields than the grid has columns, so the cell under a header must show
    // the field of that name.
    rejilla.setHorizontalHeaderLabels({ QStringLiteral("Codigo"), QStringLiteral("Ubicacion") });
    llena_rejilla_consulta(&rejilla, QStringLiteral("SELECT * FROM Cajas"));
    ASSERT_EQ(rejilla.rowCount(), 1);
    EXPECT_EQ(rejilla.item(0, 1)->text(), QStringLiteral("Terraza"));
    // Unlike the boxes above, which keep their text when no row is found, the grid is emptied.
    llena_rejilla_consulta(&rejilla, QStringLiteral("SELECT * FROM Cajas WHERE Codigo = 5"));
    EXPECT_EQ(rejilla.rowCount(), 0);
}

TEST_F(RegistrosControles, CombosDeCodigoYDescripcion)
{
    carpeta.añade_filas(QStringLiteral("Cajas"), { { { "Codigo", 0 }, { "Nombre", "Cero" } }, { { "Codigo", 1 }, { "Nombre", "Barra" } } });
    QComboBox c;
    llena_lista_tabla(&c, QStringLiteral("Cajas"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), true, {}, false);
    // Two rows and the placeholder would make three: the placeholder takes the place of the
    // table's own code 0.
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(c.currentText(), QStringLiteral("0 - [Sin Seleccionar]"));
    // Refilling replaces the earlier items, and the last argument picks the item by its whole
    // text, "code - name". With no text, as in the next call, the first item is chosen.
    llena_combo_tabla(&c, QStringLiteral("Cajas"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), false, {}, true,
        QStringLiteral("1 - Barra"));
    EXPECT_EQ(c.currentText(), QStringLiteral("1 - Barra"));
    llena_combo_tabla(&c, QStringLiteral("Cajas"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), false, {}, true, {});
    EXPECT_EQ(c.currentIndex(), 0);
    // The filter leaves out codes 0 and 1, so the old items must go and nothing stays selected.
    llena_lista_tabla(&c, QStringLiteral("Cajas"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), false, QStringLiteral("Codigo > 9"), false);
    EXPECT_EQ(c.count(), 0);
    EXPECT_EQ(c.currentIndex(), -1);
}

TEST_F(RegistrosControles, Imagenes)
{
    QImage origen(40, 20, QImage::Format_RGB32);
    origen.fill(Qt::red);
    ASSERT_TRUE(origen.save(env.path(QStringLiteral("foto.jpg")), "JPG"));
    QLabel imagen, caja_foto;
    caja_foto.resize(30, 30);
    carga_imagen_ajustada(QStringLiteral("foto.jpg"), &imagen, &caja_foto, true);
    // imagen holds the picture at its full 40 x 20, although the box beside it is only 30 x 30.
    EXPECT_EQ(imagen.pixmap().size(), QSize(40, 20));
    EXPECT_FALSE(caja_foto.pixmap().isNull());
    // An empty name means no picture: the label is cleared without a word. A name whose file is
    // missing, as in "no.jpg" below, is told to the user.
    carga_imagen_ajustada(QString(), &imagen, &caja_foto, false);
    EXPECT_TRUE(imagen.pixmap().isNull());
    EXPECT_TRUE(env.windows().messages().isEmpty());
    carga_imagen_ajustada(QStringLiteral("no.jpg"), &imagen, nullptr, true);
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("No Se Encuentra la imagen, Puede estar Borrada") });

    // The slash would split the folder name in two, so it is stored as "_": "Bar/Pepe" with
    // "ARTICULOS" gives "Bar_PepeARTICULOS".
    estado().NombreEmpresa = QStringLiteral("Bar/Pepe");
    carga_imagen_ajustada(QStringLiteral("foto.jpg"), &imagen, nullptr, false);
    const QString nombre = guarda_imagen_redimensionada(env.path(QStringLiteral("foto.jpg")), QStringLiteral("12"), &imagen,
        QStringLiteral("ARTICULOS"), 10, 8, false);
    // The returned name uses a backslash whatever the platform, so it must be turned into "/"
    // before the file is opened here.
    EXPECT_EQ(nombre, QStringLiteral("Bar_PepeARTICULOS\\12.jpg"));
    const QString guardada = env.path(QStringLiteral("Bar_PepeARTICULOS/12.jpg"));
    // Written in the kind its name says, for whatever opens it by its name;
    // a kind that cannot be written is a bitmap named so.
    EXPECT_EQ(QImageReader(guardada).format(), QByteArray("jpeg"));
    // The size is taken exactly as asked: keeping the proportions of 40 x 20 would give 10 x 5.
    EXPECT_EQ(QImage(guardada).size(), QSize(10, 8));
    EXPECT_EQ(imagen.pixmap().size(), QSize(10, 8));
    // The test creates none of these source files, so the picture saved is the one imagen shows;
    // the path only lends its extension. A missing extension gives "bmp", and "BMP" keeps its
    // capitals in the name.
    const struct {
        const char* origen;
        const char* nombre;
        const char* formato;
    } tipos[] = { { "foto.png", "Bar_PepeARTICULOS\\14.png", "png" }, { "foto.gif", "Bar_PepeARTICULOS\\14.bmp", "bmp" },
        { "foto", "Bar_PepeARTICULOS\\14.bmp", "bmp" }, { "foto.BMP", "Bar_PepeARTICULOS\\14.BMP", "bmp" } };
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.origen);
        const QString n = guarda_imagen_redimensionada(
            env.path(QString::fromLatin1(t.origen)), QStringLiteral("14"), &imagen, QStringLiteral("ARTICULOS"), 10, 8, false);
        EXPECT_EQ(n, QString::fromLatin1(t.nombre));
        QImageReader leida(env.path(QString(n).replace(u'\\', u'/')));
        // Makes the reader judge by the bytes and ignore the suffix, so a file whose content
        // disagrees with its name is caught.
        leida.setDecideFormatFromContent(true);
        EXPECT_EQ(leida.format(), QByteArray(t.formato));
    }
    // Without a source path the returned name is empty.
    EXPECT_EQ(guarda_imagen_redimensionada(QString(), QStringLiteral("13"), &imagen, QStringLiteral("ARTICULOS"), 10, 8, false), QString());
}

TEST_F(RegistrosControles, TeclasAlControlConElFoco)
{
    ventana.show();
    // The only widget in the window that can take the focus. With a second one, Qt would use Tab
    // to move the focus and the key would not reach keyPressEvent.
    auto* r = new Receptor;
    r->setParent(&ventana);
    r->show();
    ventana.activateWindow();
    r->setFocus();
    // Activation and focus arrive as events, so they must be processed before asking who has the
    // focus.
    QApplication::processEvents();
    if (QApplication::focusWidget() != r)
        GTEST_SKIP() << "the platform gives no focus";
    // Key names go in braces, in capitals or not, and "+" holds Shift for the key after it.
    envia_teclas(QStringLiteral("{TAB}+{TAB}{f1}{RIGHT}{down}"), true);
    ASSERT_EQ(r->teclas.size(), 5);
    EXPECT_EQ(r->teclas[0].first, Qt::Key_Tab);
    // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still set.
    EXPECT_EQ(r->teclas[1], qMakePair(int(Qt::Key_Backtab), Qt::KeyboardModifiers(Qt::ShiftModifier)));
    EXPECT_EQ(r->teclas[2].first, Qt::Key_F1);
    EXPECT_EQ(r->teclas[3].first, Qt::Key_Right);
    EXPECT_EQ(r->teclas[4].first, Qt::Key_Down);
}

TEST(DialogoImprimir, EligeImpresoraYAjustes)
{
    test::TestEnvironment env;
    env.windows().setPrinterNames({ QStringLiteral("Cocina"), QStringLiteral("Oficina HP") });
    impresora_actual().nombre = QStringLiteral("Cocina");
    int32_t flags = 0;
    // No answer has been scripted yet, which counts as a cancelled dialog.
    EXPECT_FALSE(muestra_dialogo_imprimir(flags, 1)); // cancelled: nothing changes
    EXPECT_EQ(impresora_actual().nombre, QStringLiteral("Cocina"));
    EXPECT_EQ(impresora_actual().orientacion, 1);

    PrintDialogRequest r;
    // Written in other capitals than the installed "Oficina HP": the match ignores case, and the
    // installed spelling is what gets stored.
    r.printerName = QStringLiteral("OFICINA HP");
    r.copies = 3;
    r.orientation = 2;
    r.duplex = 2;
    r.paperSize = 9;
    r.printQuality = 600;
    env.windows().answerPrint(r);
    EXPECT_TRUE(muestra_dialogo_imprimir(flags, 1));
    EXPECT_EQ(impresora_actual().nombre, QStringLiteral("Oficina HP"));
    EXPECT_EQ(impresora_actual().copias, 3);
    EXPECT_EQ(impresora_actual().orientacion, 2);
    EXPECT_EQ(impresora_actual().duplex, 2);
    EXPECT_EQ(impresora_actual().papel, 9);
    EXPECT_EQ(impresora_actual().calidad, 600);
    EXPECT_EQ(env.windows().shown().last().text, QStringLiteral("Cocina")); // opened on the current printer
}
