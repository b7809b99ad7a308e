/*
 * Checks the dated notes kept for a customer or supplier, from the text rules up to the window.
 * The first tests split descriptions and edit the lines in memory with no database. The fixture
 * then opens a company with known notes and drives the logic through load, edit and save,
 * comparing against rows read back from the table. The last two tests work the real form with
 * clicks and key presses, and look at the same logic object behind it.
 */
#include "core/consultas.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "masterfiles/anotaciones.h"
#include "masterfiles/frmanotaciones.h"
#include "platform/db/values.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::maestros;

namespace {

// The on-screen keyboard: adds 60 characters to the text it is given.
class TecladoNotas : public QWidget {
protected:
    // The results are set before the window closes, so the caller finds them once it is gone. The
    // close is queued with a zero timer because the window is still being shown here; passing this
    // as context drops the timer if the widget dies first.
    void showEvent(QShowEvent*) override
    {
        pon_salida(this, SalidaVentana::Eleccion, true);
        pon_salida(this, SalidaVentana::Resultado1, property("TextoInicial").toString() + QString(60, u'k'));
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

// Joins n copies with single blanks and none at the end, so the length is n * size + n - 1: 20
// words of 7 letters give 140 + 19 = 159.
QString palabras(int n, const QString& palabra)
{
    QStringList l;
    for (int k = 0; k < n; ++k)
        l << palabra;
    return l.join(u' ');
}

TEST(ParteDescripcion, CortaTrasElUltimoBlancoYNuncaPasaDelAncho)
{
    const QString cincuenta(50, u'a');
    const QString sin_blanco(60, u'b');
    const QString larga = palabras(20, QStringLiteral("palabra")); // 159 characters
    // An empty text still gives one empty part, and exactly 50 characters stay whole. The third
    // text has 46 + 5 = 51 characters, one too many, so it is cut after its blank: the first part
    // has 47 characters and keeps the blank.
    const struct {
        QString texto;
        QStringList esperado;
    } casos[] = {
        { QString(), { QString() } },
        { cincuenta, { cincuenta } },
        { QString(46, u'c') + QStringLiteral(" dddd"), { QString(46, u'c') + u' ', QStringLiteral("dddd") } },
        { sin_blanco, { QString(50, u'b'), QString(10, u'b') } }, // no blank: cut at the width
    };
    for (const auto& c : casos)
        EXPECT_EQ(parte_descripcion(c.texto), c.esperado) << c.texto.toStdString();

    // Each word with its blank takes 8 characters, so six words (48) fit in a part and a seventh
    // would not.
    const QStringList partes = parte_descripcion(larga);
    ASSERT_GE(partes.size(), 3);
    // Joining with nothing in between must restore the text, which holds only if the blanks stay
    // at the ends of the parts.
    EXPECT_EQ(partes.join(QString()), larga);
    for (const QString& p : partes) {
        EXPECT_LE(p.size(), 50);
    }
    // The last part is left out, as it ends where the text ends and has no blank there.
    for (int k = 0; k + 1 < partes.size(); ++k)
        EXPECT_TRUE(partes[k].endsWith(u' ')) << partes[k].toStdString();
}

TEST(RejillaNotas, InsertaYEliminaLineas)
{
    // Builds n lines dated "1" to "n" so that a line can be followed by its date after an edit.
    // The clear drops whatever lines a new grid starts with.
    const auto rejilla = [](int n, int actual) {
        RejillaNotas r;
        r.lineas.clear();
        for (int k = 1; k <= n; ++k)
            r.lineas.push_back({ QString::number(k), {} });
        r.actual = actual;
        return r;
    };
    const auto fechas = [](const RejillaNotas& r) {
        QStringList l;
        for (const LineaNota& n : r.lineas)
            l << n.fecha;
        return l.join(u',');
    };
    // The current line counts from 0, so { 4, 1 } stands on the line dated "2". An inserted line
    // has no date and shows as a gap between commas: "1,2,,3,4" has it at index 2, which becomes
    // the current line.
    const struct {
        int lineas, actual;
        bool inserta;
        QString esperado;
        int actual_final;
    } casos[] = {
        { 4, 1, true, "1,2,,3,4", 2 }, // after line 2 of 4
        { 1, 0, true, "1,", 1 },
        { 4, 1, false, "1,3,4", 1 }, // a middle line
        { 3, 2, false, "1,2", 1 }, // the last line: the current moves up
        { 1, 0, false, "", 0 }, // the only line is emptied, not removed
    };
    for (const auto& c : casos) {
        RejillaNotas r = rejilla(c.lineas, c.actual);
        c.inserta ? r.inserta_linea() : r.elimina_linea();
        EXPECT_EQ(fechas(r), c.esperado) << c.lineas << " " << c.actual << " " << c.inserta;
        EXPECT_EQ(r.actual, c.actual_final);
    }
}

TEST(RejillaNotas, DescripcionLargaSeReparteEnLineasSinFecha)
{
    RejillaNotas r;
    r.lineas = { { QStringLiteral("01-05"), {} }, { QStringLiteral("02-05"), QStringLiteral("sigue") } };
    r.actual = 0;
    // Nine letters and a blank make 10 characters, so the fifth blank falls exactly on the 50th:
    // the edge where a part is full and still ends in its blank.
    r.confirma_descripcion(palabras(12, QStringLiteral("abcdefghi"))); // 119 characters
    ASSERT_EQ(r.lineas.size(), 4u); // cut into 50 + 50 + 19
    EXPECT_EQ(r.lineas[0].fecha, QStringLiteral("01-05"));
    EXPECT_EQ(r.lineas[0].descripcion.size(), 50);
    // Only the first part keeps the date; the parts that follow go into new lines without one.
    EXPECT_EQ(r.lineas[1], (LineaNota { {}, palabras(5, QStringLiteral("abcdefghi")) + u' ' }));
    EXPECT_EQ(r.lineas[2], (LineaNota { {}, palabras(2, QStringLiteral("abcdefghi")) }));
    // The line that was at index 1 is pushed down by the two new lines, to 1 + 2 = 3, and keeps
    // its text.
    EXPECT_EQ(r.lineas[3].descripcion, QStringLiteral("sigue"));
    EXPECT_EQ(r.actual, 3); // the last line
}

class Anotaciones : public ::testing::Test {
protected:
    // The company must be open before base() is used. The three tables are emptied first so that
    // the counts below depend only on the rows added here. Customer and supplier share code 5 on
    // purpose: their notes can be told apart only by the file name.
    void SetUp() override
    {
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        base().execute(QStringLiteral("DELETE FROM [Anotaciones]"));
        base().execute(QStringLiteral("DELETE FROM [Clientes]"));
        base().execute(QStringLiteral("DELETE FROM [Proveedores]"));
        carpeta.añade_fila(QStringLiteral("Clientes"),
            { { QStringLiteral("Codigo"), 5 }, { QStringLiteral("Razon Social"), QStringLiteral("Bar Pepe") } });
        carpeta.añade_fila(QStringLiteral("Proveedores"),
            { { QStringLiteral("Codigo"), 5 }, { QStringLiteral("Razon Social"), QStringLiteral("Cervezas SA") } });
        guarda_notas(base(), QStringLiteral("Clientes"), QStringLiteral("5"),
            { { QStringLiteral("01-01-2026"), QStringLiteral("paga tarde") } });
        guarda_notas(base(), QStringLiteral("Proveedores"), QStringLiteral("5"),
            { { QStringLiteral("02-01-2026"), QStringLiteral("sirve lunes") }, { {}, QStringLiteral("y jueves") } });
    }
    // Dereferences the open company database, so it is valid only after carpeta.abre().
    db::Database& base() { return *estado().BaseDatosEmpresa; }
    // File and code are set before carga(), which needs them to find the notes. A failed load is
    // reported but does not stop the test, and the object is returned all the same.
    std::unique_ptr<LogicaAnotaciones> abre(const QString& fichero, const QString& codigo)
    {
        auto l = std::make_unique<LogicaAnotaciones>();
        l->fichero = fichero;
        l->Codigo = codigo;
        EXPECT_TRUE(l->carga());
        return l;
    }
    // Reads the stored notes, not the grid of a logic object, so unsaved edits do not show.
    std::vector<LineaNota> notas(const QString& fichero, const QString& codigo)
    {
        return lee_notas(base(), fichero, codigo);
    }
    // Reads the line numbers straight from the table, because a LineaNota does not carry its
    // number.
    QList<qint64> lineas(const QString& fichero, const QString& codigo)
    {
        QList<qint64> l;
        auto rs = base().openRecordset(
            QStringLiteral("SELECT [Linea] FROM [Anotaciones] WHERE [Fichero] = ? AND [Codigo] = ? ORDER BY [Linea]"),
            db::RecordsetType::Snapshot, { fichero, codigo });
        for (; !rs->eof(); rs->moveNext())
            l << db::toLong(rs->value(0));
        return l;
    }

    // Must stay declared before carpeta, which is built from it; members are built in this order
    // and destroyed in reverse.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

TEST_F(Anotaciones, ClienteYProveedorDelMismoCodigoTienenNotasAparte)
{
    auto cliente = abre(QStringLiteral("Clientes"), QStringLiteral("5"));
    EXPECT_EQ(cliente->titulo(), QStringLiteral("Anotaciones de Clientes: 5 - Bar Pepe"));
    EXPECT_EQ(cliente->etiqueta_nombre(), QStringLiteral("Razon Social:"));
    EXPECT_EQ(cliente->valor_nombre(), QStringLiteral(" Bar Pepe"));
    EXPECT_EQ(cliente->rejilla.lineas, (std::vector<LineaNota> { { QStringLiteral("01-01-2026"), QStringLiteral("paga tarde") } }));

    cliente->cambia_celda(0, 1, QStringLiteral("paga pronto"));
    ASSERT_TRUE(cliente->guarda());
    // The save of the customer must leave both supplier rows; a rewrite that matched on the code
    // alone would lose them.
    EXPECT_EQ(notas(QStringLiteral("Proveedores"), QStringLiteral("5")).size(), 2u);
    EXPECT_EQ(notas(QStringLiteral("Clientes"), QStringLiteral("5")).front().descripcion, QStringLiteral("paga pronto"));
}

TEST_F(Anotaciones, DuenoInexistenteSeMuestraYGuardaIgual)
{
    auto l = abre(QStringLiteral("Clientes"), QStringLiteral("77"));
    EXPECT_EQ(l->valor_nombre(), u' ' + kNoExiste);
    EXPECT_EQ(l->titulo(), QStringLiteral("Anotaciones de Clientes: 77 - ") + kNoExiste);
    ASSERT_EQ(l->rejilla.lineas.size(), 1u); // one empty line to type into
    // Loading does not count as a change: the save button comes on only after the first edit.
    EXPECT_FALSE(l->boton_habilitado(QStringLiteral("guardar")));
    l->cambia_celda(0, 0, QStringLiteral("hoy"));
    EXPECT_TRUE(l->boton_habilitado(QStringLiteral("guardar")));
    // The save does not need the owner to exist, so notes for code 77 are stored without a
    // customer row.
    ASSERT_TRUE(l->guarda());
    EXPECT_EQ(notas(QStringLiteral("Clientes"), QStringLiteral("77")),
        (std::vector<LineaNota> { { QStringLiteral("hoy"), QString() } }));
}

TEST_F(Anotaciones, GuardaLineasUnoANConLasVaciasYLaInsertada)
{
    auto l = abre(QStringLiteral("Proveedores"), QStringLiteral("5"));
    l->rejilla.actual = 0;
    l->inserta_linea(); // an empty line between the two
    // The first insert left the current line on the new one, index 1. Index 2 is now "y jueves",
    // so the second insert lands at index 3, the cell row filled next.
    l->rejilla.actual = 2;
    l->inserta_linea();
    l->cambia_celda(3, 1, QStringLiteral("nueva"));
    ASSERT_TRUE(l->guarda());
    // Numbers run from 1 without gaps, and the empty line takes number 2 like any other.
    EXPECT_EQ(lineas(QStringLiteral("Proveedores"), QStringLiteral("5")), (QList<qint64> { 1, 2, 3, 4 }));
    const auto n = notas(QStringLiteral("Proveedores"), QStringLiteral("5"));
    EXPECT_EQ(n[1], LineaNota {});
    EXPECT_EQ(n[2].descripcion, QStringLiteral("y jueves"));
    EXPECT_EQ(n[3].descripcion, QStringLiteral("nueva"));

    // Deleting the only line empties it; the save keeps one empty row.
    auto c = abre(QStringLiteral("Clientes"), QStringLiteral("5"));
    c->elimina_linea();
    ASSERT_TRUE(c->guarda());
    EXPECT_EQ(notas(QStringLiteral("Clientes"), QStringLiteral("5")), (std::vector<LineaNota> { LineaNota {} }));
}

TEST_F(Anotaciones, TextoDelTecladoSeLimitaAlAnchoGuardado)
{
    auto l = abre(QStringLiteral("Clientes"), QStringLiteral("5"));
    // Column 0 is the date and column 1 the description. Both texts are longer than their fields,
    // 30 against 20 and 80 against 50, and the sizes are checked on the stored row.
    l->cambia_celda(0, 0, QString(30, u'f'));
    l->cambia_celda(0, 1, QString(80, u'd'));
    ASSERT_TRUE(l->guarda());
    const auto n = notas(QStringLiteral("Clientes"), QStringLiteral("5"));
    EXPECT_EQ(n.front().fecha.size(), 20);
    EXPECT_EQ(n.front().descripcion.size(), 50);
}

TEST_F(Anotaciones, UnaFilaQueFallaDejaLasNotasGuardadas)
{
    // A second index makes the second of two equal descriptions fail half
    // way through the rewrite.
    base().execute(QStringLiteral("CREATE UNIQUE INDEX [PruebaUnica] ON [Anotaciones] ([Fichero], [Codigo], [Descripcion])"));
    // The index is made before the edit, and the two loaded descriptions differ, so only the save
    // can break it: the first "igual" goes in and the second is refused.
    auto l = abre(QStringLiteral("Proveedores"), QStringLiteral("5"));
    l->cambia_celda(0, 1, QStringLiteral("igual"));
    l->cambia_celda(1, 1, QStringLiteral("igual"));
    EXPECT_FALSE(l->guarda());
    // After a failed save the notes still count as modified, so the edits are not taken for
    // stored.
    EXPECT_TRUE(l->modificado());
    EXPECT_FALSE(env.windows().messages().isEmpty()); // the error box
    // Both old rows must be there again, although the rewrite had already begun: it takes effect
    // whole or not at all.
    const auto n = notas(QStringLiteral("Proveedores"), QStringLiteral("5"));
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].descripcion, QStringLiteral("sirve lunes"));
    EXPECT_EQ(n[1].descripcion, QStringLiteral("y jueves"));
}

TEST_F(Anotaciones, CerrarPreguntaYCancelarDejaAbierto)
{
    auto l = abre(QStringLiteral("Clientes"), QStringLiteral("5"));
    l->inserta_linea();
    // The answer has to be set before the call that asks. Cancel keeps the window open with its
    // changes; No lets it close and discards them, so the table still has its one row.
    env.windows().answerMessage(MsgResult::Cancel);
    EXPECT_FALSE(l->puede_cerrar(l->titulo()));
    EXPECT_TRUE(l->modificado());
    env.windows().answerMessage(MsgResult::No);
    EXPECT_TRUE(l->puede_cerrar(l->titulo()));
    EXPECT_EQ(notas(QStringLiteral("Clientes"), QStringLiteral("5")).size(), 1u);
    // One question for each of the two calls: a cancelled close asks again the next time.
    EXPECT_EQ(env.windows().messages().size(), 2);
}

TEST_F(Anotaciones, BotonTecladoEscribeLaCeldaActualSinPasarDelAncho)
{
    registra_formulario(QStringLiteral("frmTeclado"), [] { return new TecladoNotas; });
    frmAnotaciones f;
    // The inputs are set before show(), so the form has its file and code when it loads.
    pon_entrada(&f, EntradaVentana::fichero, QStringLiteral("Clientes"));
    pon_entrada(&f, EntradaVentana::Codigo, QStringLiteral("5"));
    f.show();
    QCoreApplication::processEvents();
    // Both cells start with 10 characters and come back with 70, over either limit, so the date
    // and the description are each cut at their own width.
    for (int columna : { 0, 1 }) {
        f.gridArticulos->setCurrentCell(0, columna);
        f.findChild<QPushButton*>(QStringLiteral("btnTeclado"))->click();
        QCoreApplication::processEvents();
    }
    const LineaNota& n = f.logica().rejilla.lineas.front();
    EXPECT_EQ(n.fecha.size(), kAnchoFechaNota); // the text shown, then the keyboard's
    // A final k shows that the keyboard's text reached the cell after the 10 characters of the
    // date already there.
    EXPECT_TRUE(n.fecha.endsWith(u'k'));
    EXPECT_EQ(n.descripcion.size(), kAnchoDescripcionNota);
    EXPECT_TRUE(f.logica().modificado());
}

TEST_F(Anotaciones, LaRejillaSeEditaConElEditorFlotante)
{
    frmAnotaciones f;
    pon_entrada(&f, EntradaVentana::fichero, QStringLiteral("Proveedores"));
    pon_entrada(&f, EntradaVentana::Codigo, QStringLiteral("5"));
    f.show();
    QCoreApplication::processEvents();
    // Sends the key straight to the widget, so the test does not depend on which one has the
    // focus, then runs the events the key has queued.
    const auto pulsa = [](QWidget* w, int tecla, const QString& texto = {}) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(w, &e);
        QCoreApplication::processEvents();
    };
    ASSERT_NE(f.txtEdit, nullptr);
    // The table's own editing is off, so txtEdit is the only way to type into a cell.
    EXPECT_EQ(f.gridArticulos->editTriggers(), QAbstractItemView::NoEditTriggers);

    // A letter typed on a cell starts the editor with that letter and marks
    // the notes modified at once; Enter writes it and moves one column right.
    f.gridArticulos->setCurrentCell(0, 0);
    pulsa(f.gridArticulos, Qt::Key_H, QStringLiteral("h"));
    EXPECT_TRUE(f.txtEdit->isVisibleTo(f.gridArticulos));
    EXPECT_EQ(f.txtEdit->text(), QStringLiteral("h"));
    EXPECT_EQ(f.txtEdit->maxLength(), kAnchoFechaNota);
    EXPECT_TRUE(f.logica().modificado());
    pulsa(f.txtEdit, Qt::Key_Return);
    EXPECT_FALSE(f.txtEdit->isVisibleTo(f.gridArticulos));
    EXPECT_EQ(f.gridArticulos->currentColumn(), 1);
    EXPECT_EQ(f.logica().rejilla.lineas[0].fecha, QStringLiteral("h"));

    // A click opens the description with its text, held to 50 characters;
    // Esc drops what was typed, Down writes it and moves one line.
    f.gridArticulos->setCurrentCell(0, 1);
    // setCurrentCell() does not emit cellClicked, so the signal is raised by hand to stand for the
    // mouse.
    emit f.gridArticulos->cellClicked(0, 1);
    EXPECT_EQ(f.txtEdit->text(), QStringLiteral("sirve lunes"));
    EXPECT_EQ(f.txtEdit->maxLength(), kAnchoDescripcionNota);
    // QLineEdit cuts the text to its maxLength here, so the editor holds 50 of the 60 characters
    // before any key is pressed.
    f.txtEdit->setText(QString(60, u'd'));
    pulsa(f.txtEdit, Qt::Key_Escape);
    EXPECT_EQ(f.logica().rejilla.lineas[0].descripcion, QStringLiteral("sirve lunes"));
    EXPECT_EQ(f.gridArticulos->currentRow(), 0); // the cell stays current
    EXPECT_EQ(f.gridArticulos->currentColumn(), 1);
    // Typing a blank opens the editor again after Esc; its text is then replaced, so the blank
    // does not reach the note.
    pulsa(f.gridArticulos, Qt::Key_Space, QStringLiteral(" "));
    f.txtEdit->setText(QString(60, u'd'));
    pulsa(f.txtEdit, Qt::Key_Down);
    EXPECT_EQ(f.logica().rejilla.lineas[0].descripcion, QString(kAnchoDescripcionNota, u'd'));
    EXPECT_EQ(f.gridArticulos->currentRow(), 1);

    // A new line goes below the current one with its date column current.
    f.findChild<QPushButton*>(QStringLiteral("btnArtNuevo"))->click();
    // Down had left row 1 current, so the new line is row 2 of 3. It is saved though still empty,
    // which makes three stored rows.
    EXPECT_EQ(f.gridArticulos->rowCount(), 3);
    EXPECT_EQ(f.gridArticulos->currentRow(), 2);
    EXPECT_EQ(f.gridArticulos->currentColumn(), 0);
    ASSERT_TRUE(f.logica().guarda());
    EXPECT_EQ(notas(QStringLiteral("Proveedores"), QStringLiteral("5")).size(), 3u);
}

} // namespace
