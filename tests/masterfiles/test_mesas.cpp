// The tables file without its window: the record behaviour on [Mesas], its
// defaults, price level and pictures, the tabs' filters, and opening a
// document of the list.
#include "core/estado.h"
#include "forms/formularios.h"
#include "masterfiles/mesas.h"
#include "platform/db/values.h"
#include "tests/masterfiles/empresa_mesas.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vq;
using maestros::LogicaMesas;

namespace {

// The tests here call on LogicaMesas the same kind of handlers a window would, then check two
// sides: what texto() shows and what columna() reads back from the stored row.
class Mesas : public test::EmpresaMesas {
protected:
    // Each call builds a separate object that the caller owns, already loaded. Tests that need
    // another user or company name set it in estado() before calling this.
    std::unique_ptr<LogicaMesas> abre()
    {
        auto l = std::make_unique<LogicaMesas>();
        l->carga();
        return l;
    }
    // Reads the row afresh from the database, so it sees what was saved and not what the logic
    // still holds in its boxes. A code with no row gives an invalid QVariant, which is how a test
    // tells a deleted table from one still there.
    QVariant columna(int codigo, const char* nombre)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM Mesas WHERE Codigo = ?"), db::RecordsetType::Snapshot, { codigo });
        return rs->eof() ? QVariant() : rs->value(QString::fromUtf8(nombre));
    }
    // A picture file of the given size in the program folder.
    QString imagen(const QString& nombre, int lado, Qt::GlobalColor color)
    {
        QImage i(lado, lado, QImage::Format_RGB32);
        i.fill(color);
        // QImage::save takes the format from the suffix of the name and creates no folders, so the
        // name needs a suffix Qt can write and any subfolder must exist already.
        const QString ruta = env.path(nombre);
        EXPECT_TRUE(i.save(ruta));
        return ruta;
    }
};

TEST_F(Mesas, NewTableDuplicateAndProtectedCode)
{
    auto l = abre();
    // Opens on the highest code, its list row selected and padded to six.
    EXPECT_EQ(l->texto(LogicaMesas::Codigo), QStringLiteral("7"));
    ASSERT_GE(l->fila_seleccionada(), 0);
    EXPECT_EQ(l->filas()[l->fila_seleccionada()].codigo, QStringLiteral("000007"));
    EXPECT_EQ(l->tarifa(), 1); // "Precios Mesa"

    // The next code is the highest plus one, 7 giving 8. Nothing reaches the file until
    // guarda_registro, where price level 0 is stored as the words "Precios Barra" and the empty
    // Salon box reads back as 0.
    l->nuevo_registro();
    EXPECT_EQ(l->texto(LogicaMesas::Codigo), QStringLiteral("8"));
    EXPECT_EQ(l->texto(LogicaMesas::Personas), QStringLiteral("4"));
    EXPECT_EQ(l->tarifa(), 0);
    EXPECT_EQ(l->texto(LogicaMesas::Salon), QString());
    l->cambia_texto(LogicaMesas::Nombre, QStringLiteral("Nueva"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toText(columna(8, "Precios")), QStringLiteral("Precios Barra"));
    EXPECT_EQ(db::toLong(columna(8, "Salon")), 0);
    EXPECT_EQ(db::toLong(columna(8, "Personas")), 4);
    EXPECT_EQ(db::toText(columna(8, "Archivo Imagen")), QString());

    // Duplicating keeps the shown values with the next code.
    l->comPrecios_Click(2);
    EXPECT_TRUE(l->modificado());
    // The price level was just changed, so the record has an edit pending when it is duplicated;
    // the No has to be waiting before the call that asks.
    env.windows().answerMessage(MsgResult::No);
    l->duplica_registro();
    EXPECT_EQ(l->texto(LogicaMesas::Codigo), QStringLiteral("9"));
    EXPECT_EQ(l->texto(LogicaMesas::Nombre), QStringLiteral("Nueva"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toText(columna(9, "Nombre")), QStringLiteral("Nueva"));

    // The table with code 0 cannot be deleted.
    l->mueve_primer_registro();
    // The first record is the one with code 0. The refusal alone would not prove the row survived,
    // so the row is read again afterwards.
    l->elimina_registro();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Imposible eliminar la mesa con este código."));
    EXPECT_TRUE(columna(0, "Nombre").isValid());
}

TEST_F(Mesas, RightsAndWordsOfTheTablesFile)
{
    carpeta.añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), {}, { QStringLiteral("C51") });
    estado().UsuarioActual = QStringLiteral("ana");
    auto l = abre();
    l->nuevo_registro();
    l->duplica_registro();
    l->elimina_registro();
    l->cambia_texto(LogicaMesas::Nombre, QStringLiteral("X"));
    l->guarda_registro();
    // Five calls were made and four equal refusals are expected. Comparing the whole list fixes
    // the number as well as the words, so a refusal missing or said twice fails.
    EXPECT_EQ(env.windows().messages(),
        QStringList(4, QStringLiteral("El usuario actual ana no tiene acceso a esta opción.")));
    EXPECT_EQ(l->hint(QStringLiteral("añadir")), QStringLiteral("Permite añadir una mesa nuevo."));
    EXPECT_EQ(l->descripcion().pregunta_guardar,
        QStringLiteral("La mesa actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
}

TEST_F(Mesas, PicturesAreStoredAs64BitmapsUnderTheCompanyFolder)
{
    const QString libre = imagen(QStringLiteral("libre.gif.png"), 200, Qt::red);
    const QString gif = env.path(QStringLiteral("libre.gif"));
    // Qt writes no GIF, so the picture is saved as PNG and then renamed: the file has a .gif name
    // over PNG contents, and the preview must still load it.
    QFile::rename(libre, gif);
    auto l = abre();
    env.windows().answerFile(FileDialogResult { { gif }, 1 });
    l->btnAbrir_Click(LogicaMesas::ImagenLibre);
    // The preview keeps the 200 pixels of the source; the reduction to 64 by 64 shows only in the
    // file written by the save.
    EXPECT_EQ(l->vista(LogicaMesas::ImagenLibre).width(), 200);
    ASSERT_TRUE(l->guarda_registro());

    // A GIF cannot be written here: stored as the bitmap it is, named so.
    const QString guardada = QStringLiteral("Bar SolMesas\\mesa_libre_7.bmp");
    EXPECT_EQ(db::toText(columna(7, "Archivo Imagen")), guardada);
    EXPECT_EQ(db::toText(columna(7, "Archivo Imagen Ocupado")), QString());
    const QString fichero = env.path(QStringLiteral("Bar SolMesas/mesa_libre_7.bmp"));
    // The reader recognises the format from the contents, so a .bmp name over other data would not
    // pass.
    QImageReader lector(fichero);
    EXPECT_EQ(lector.format(), QByteArray("bmp"));
    EXPECT_EQ(QImage(fichero).size(), QSize(64, 64));
    EXPECT_EQ(l->texto(LogicaMesas::ImagenLibre), guardada);

    // Saving again from another working folder: the stored path still
    // resolves against the program folder and keeps its name.
    const QString antes = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    l->cambia_texto(LogicaMesas::Nombre, QStringLiteral("Otra"));
    // This must not be an ASSERT: a failure would leave the test before the working folder is put
    // back, and later tests in the same process would run from the temporary one.
    EXPECT_TRUE(l->guarda_registro());
    QDir::setCurrent(antes);
    EXPECT_EQ(db::toText(columna(7, "Archivo Imagen")), guardada);
    EXPECT_EQ(QImage(fichero).size(), QSize(64, 64));
}

TEST_F(Mesas, APreviewThatCouldNotLoadNeverOverwritesTheStoredCopy)
{
    // The stored copy is there; the source named in the box is gone.
    QDir().mkpath(env.path(QStringLiteral("Bar SolMesas")));
    imagen(QStringLiteral("Bar SolMesas/mesa_libre_7.jpg"), 64, Qt::blue);
    const QByteArray antes = test::huella(env.path(QStringLiteral("Bar SolMesas/mesa_libre_7.jpg")));
    auto l = abre();
    // Changing the text and leaving the box are separate steps; the preview is checked after the
    // second, and borrada.jpg was never created, so it is null.
    l->cambia_texto(LogicaMesas::ImagenLibre, env.path(QStringLiteral("borrada.jpg")));
    l->sale_imagen(LogicaMesas::ImagenLibre);
    EXPECT_TRUE(l->vista(LogicaMesas::ImagenLibre).isNull());
    estado().CapturaErrores = true;
    // The result of the save is not looked at: whatever it answers, the stored copy must keep the
    // same fingerprint.
    l->guarda_registro();
    EXPECT_EQ(test::huella(env.path(QStringLiteral("Bar SolMesas/mesa_libre_7.jpg"))), antes);
}

TEST_F(Mesas, ACompanyNameWithSeparatorsStaysInTheProgramFolder)
{
    estado().NombreEmpresa = QStringLiteral("../../Fuera");
    const QString origen = imagen(QStringLiteral("o.bmp"), 10, Qt::green);
    auto l = abre();
    env.windows().answerFile(FileDialogResult { { origen }, 1 });
    l->btnAbrir_Click(LogicaMesas::ImagenOcupada);
    ASSERT_TRUE(l->guarda_registro());
    const QString guardada = db::toText(columna(7, "Archivo Imagen Ocupado"));
    EXPECT_FALSE(guardada.contains(QStringLiteral(".."))) << guardada.toStdString();
    // The stored path uses backslashes, so they are turned round on a copy before it is resolved.
    // Cleaning both paths removes any ".." steps, and the added slash keeps a sibling folder whose
    // name merely starts the same from matching.
    const QString ruta = QDir::cleanPath(env.path(QString(guardada).replace(u'\\', u'/')));
    EXPECT_TRUE(ruta.startsWith(QDir::cleanPath(env.folder()) + u'/'));
    EXPECT_TRUE(QFile::exists(ruta));
}

TEST_F(Mesas, EditClearAndTheDesktopOpener)
{
    auto l = abre();
    l->btnEditar_Click(LogicaMesas::ImagenLibre);
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("No hay Imagen Asociada") });

    // Spaces and a semicolon in the name check that the opener receives the path whole and
    // unaltered.
    const QString ruta = imagen(QStringLiteral("a b;rm -rf x.bmp"), 10, Qt::green);
    l->cambia_texto(LogicaMesas::ImagenLibre, ruta);
    l->sale_imagen(LogicaMesas::ImagenLibre);
    l->btnEditar_Click(LogicaMesas::ImagenLibre);
    ASSERT_FALSE(env.windows().shown().isEmpty());
    EXPECT_EQ(env.windows().shown().last().kind, QStringLiteral("document"));
    EXPECT_EQ(env.windows().shown().last().text, ruta);

    l->btnBorrar_Click(LogicaMesas::ImagenLibre);
    EXPECT_EQ(l->texto(LogicaMesas::ImagenLibre), QString());
    EXPECT_TRUE(l->vista(LogicaMesas::ImagenLibre).isNull());
    // Clearing empties the box and the preview, but the person's own picture stays on disk.
    EXPECT_TRUE(QFile::exists(ruta));
}

// Stands in for the ticket screen: records what it was asked to open.
QString g_abierto;
class TicketFalso : public QWidget {
public:
    TicketFalso()
    {
        for (const char* p : { "CajaActual", "CodigoBusqueda", "NombreDocumento" })
            setProperty(p, QString());
    }

protected:
    void showEvent(QShowEvent*) override
    {
        // The search code is read when the window is shown, so the opener has to set the property
        // before that.
        g_abierto = property("CodigoBusqueda").toString();
        // The close waits for the event loop, after the show event has finished; with this object
        // as context, the timer is dropped if the widget is destroyed first.
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

TEST_F(Mesas, DocumentsTabSumsAndOpensOnlyRowsOfTheOpenFile)
{
    // Table 7 is the record abre() lands on. The three tickets add up to 10 + 2,50 + 4 = 16,50,
    // the last one coming from another company's file.
    ticket(100001, 7, QDate(2024, 3, 1), 1, 10);
    ticket(100002, 7, QDate(2024, 3, 2), 1, 2.5);
    carpeta.añade_empresa(QStringLiteral("02.MDB"), 2, QStringLiteral("Bar Luna"), 2024);
    ticket(100003, 7, QDate(2024, 3, 3), 1, 4, QStringLiteral("02.MDB"));
    registra_formulario(QStringLiteral("frmTicket1024So"), [] { return new TicketFalso; });
    auto l = abre();

    // Both dates are needed, with or without the filter.
    l->actualiza_documentos();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Error, ha de introducir los valores de las fechas."));
    l->texFecha_Change(0, QStringLiteral("01-01-2024"));
    l->texFecha_Change(1, QStringLiteral("31-12-2024"));
    l->chkIncluir_Click(2, true);
    l->actualiza_documentos();
    ASSERT_EQ(l->documentos().filas.size(), 3);
    EXPECT_EQ(texto_suma(l->documentos().suma), QStringLiteral("16,50"));
    // The first row of the walk is the selected one.
    EXPECT_EQ(l->suma_seleccion(), texto_suma(l->documentos().filas.first().valor));
    l->selecciona_documentos({ 0, 1, 2 });
    EXPECT_EQ(l->suma_seleccion(), QStringLiteral("16,50"));
    EXPECT_EQ(l->rotulo_suma(), QStringLiteral("Saldo:"));

    int otra = -1, propia = -1;
    // Finds one row of each file whatever order the list has; with two tickets in the open file,
    // propia ends on the later of them.
    for (int k = 0; k < l->documentos().filas.size(); ++k)
        (l->documentos().filas[k].fichero == u"02.MDB" ? otra : propia) = k;
    env.windows().clear();
    // The foreign row goes first because g_abierto is never reset: only while it is still empty
    // does it prove that no ticket window was shown.
    l->abre_documento(otra);
    EXPECT_TRUE(g_abierto.isEmpty());
    EXPECT_TRUE(env.windows().messages().last().contains(QStringLiteral("02.MDB")));
    l->abre_documento(propia);
    EXPECT_EQ(g_abierto, l->documentos().filas[propia].numero);

    // Another filter empties the tab.
    l->comTipDocumentos_Click(1);
    EXPECT_TRUE(l->documentos().filas.isEmpty());
    EXPECT_EQ(l->rotulo_suma(), QStringLiteral("Suma:"));
}

} // namespace
