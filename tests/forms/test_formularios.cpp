/*
 * Drives the helpers shared by the forms with real widgets: list sorting, toolbars, checks of
 * typed dates and codes, opening a record's form, placing and closing windows, and the preview of
 * keys. Message boxes go through the test environment, which records what was shown and returns
 * the answers queued beforehand, so an answer must be set before the call that asks. Forms are
 * opened by name through factories registered in the test, and values are handed to them as widget
 * properties. The main window is reached through the global state.
 */
#include "core/consultas.h"
#include "core/estado.h"
#include "forms/formularios.h"
#include "forms/teclasventana.h"
#include "forms/ventanas.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"
#include "tests/support/worklog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>

using namespace vq;

TEST(Formularios, OrdenaListaPorColumna)
{
    QTreeWidget lista;
    lista.setColumnCount(2);
    for (const char* n : { "b", "c", "a" })
        new QTreeWidgetItem(&lista, { QString::fromUtf8(n), QStringLiteral("x") });
    auto primero = [&] { return lista.topLevelItem(0)->text(0); };

    // The header image tells the order: 1 ascending, 2 descending, 0 not the sorted column.
    // Repeated calls on one column alternate between the first two.
    ordena_lista_por_columna(&lista, 0);
    EXPECT_EQ(imagen_cabecera(&lista, 0), 1);
    EXPECT_EQ(primero(), QStringLiteral("a"));
    ordena_lista_por_columna(&lista, 0);
    EXPECT_EQ(imagen_cabecera(&lista, 0), 2);
    EXPECT_EQ(primero(), QStringLiteral("c"));
    ordena_lista_por_columna(&lista, 0);
    EXPECT_EQ(imagen_cabecera(&lista, 0), 1);
    EXPECT_EQ(primero(), QStringLiteral("a"));
    // A new column starts ascending, whatever the last order was, and the old header loses its
    // image.
    ordena_lista_por_columna(&lista, 1);
    EXPECT_EQ(imagen_cabecera(&lista, 0), 0);
    EXPECT_EQ(imagen_cabecera(&lista, 1), 1);
}

TEST(Formularios, BarraDeBotones)
{
    QToolBar barra;
    // Buttons are found by object name, so the names are the keys the helper looks for.
    for (const char* k : { "añadir", "guardar", "cancelar", "ayuda", "salir" })
        barra.addAction(QString::fromUtf8(k))->setObjectName(QString::fromUtf8(k));
    // Showing the bar lays out its buttons; the geometry read further down depends on it.
    barra.show();
    habilita_botones_barra(&barra, 2, false, false);
    habilita_botones_barra(&barra, 1, false, true);
    QStringList activos;
    for (QAction* a : barra.actions())
        if (a->isEnabled())
            activos << a->objectName();
    // The last argument decides the help button: passed as true it leaves it on while the others
    // are off, and the same call with false turns it off too.
    EXPECT_EQ(activos, QStringList({ QStringLiteral("ayuda") }));
    habilita_botones_barra(&barra, 1, false, false);
    EXPECT_FALSE(barra.actions()[3]->isEnabled());

    const QRect b1 = barra.widgetForAction(barra.actions()[0])->geometry();
    const QRect b2 = barra.widgetForAction(barra.actions()[1])->geometry();
    // Buttons count from 1, leaving 0 for a position on no button.
    EXPECT_EQ(dime_boton_barra(&barra, b1.left() + 1), 1);
    EXPECT_EQ(dime_boton_barra(&barra, b1.left()), 0); // the left edge itself is outside
    EXPECT_EQ(dime_boton_barra(&barra, b2.left() + 1), 2);
    EXPECT_EQ(dime_boton_barra(&barra, 100000), 0);

    QToolBar sinClaves;
    // A bar without the expected keys is an error, not a call without effect.
    EXPECT_THROW(habilita_botones_barra(&sinClaves, 1, true, false), VqError);
}

TEST(Formularios, FechasYHorasDeLasCajas)
{
    test::TestEnvironment env;
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Clientes"));
    auto* caja = new QLineEdit(&ventana);
    // Digits alone are read as day, month and year, with two or four digits for the year: 251224
    // becomes 25-12-2024. Four digits are too few and give the warning. A wrong text stays in the
    // box for the user to correct, and an empty box is accepted in silence.
    struct {
        const char* texto;
        const char* queda;
        bool aviso;
    } cases[]
        = { { "1/1/24", "01-01-2024", false }, { "251224", "25-12-2024", false }, { "25122024", "25-12-2024", false },
              { "2512", "2512", true }, { "", "", false }, { "32-13-2024", "32-13-2024", true } };
    for (const auto& c : cases) {
        // Forgets the boxes of the previous case, so the count below is this one's alone.
        env.windows().clear();
        caja->setText(QString::fromUtf8(c.texto));
        valida_fecha_control(caja);
        EXPECT_EQ(caja->text().toStdString(), std::string(c.queda)) << c.texto;
        EXPECT_EQ(env.windows().messages().size(), c.aviso ? 1 : 0) << c.texto;
        if (c.aviso) {
            EXPECT_EQ(env.windows().messages()[0], QStringLiteral("Fecha incorrecta."));
            // The box takes its title from the window that holds the control.
            EXPECT_EQ(env.windows().shown()[0].title, QStringLiteral("Clientes"));
        }
    }
    env.windows().clear();
    // One check completes the seconds and the other drops them, so the same box goes from 9:05 to
    // 9:05:00 and back.
    caja->setText(QStringLiteral("9:05"));
    valida_hora_control(caja);
    EXPECT_EQ(caja->text(), QStringLiteral("9:05:00"));
    valida_hora_corta_control(caja);
    EXPECT_EQ(caja->text(), QStringLiteral("9:05"));
    caja->setText(QStringLiteral("nueve"));
    valida_hora_control(caja);
    EXPECT_EQ(env.windows().messages(), QStringList({ QStringLiteral("Hora incorrecta.") }));
}

TEST(Formularios, CampoObligatorio)
{
    test::TestEnvironment env;
    QLineEdit campo;
    QLabel etiqueta(QStringLiteral("Nombre"));
    // True means that the field is missing and the user has been told, so a caller stops on true.
    // The message starts with the label's text.
    EXPECT_TRUE(comprueba_campo_obligatorio(&campo, &etiqueta, QStringLiteral("Clientes")));
    EXPECT_EQ(env.windows().messages(), QStringList({ QStringLiteral("Nombre. Campo a rellenar obligatorio.") }));
    campo.setText(QStringLiteral(" "));
    // A single blank counts as filled.
    EXPECT_FALSE(comprueba_campo_obligatorio(&campo, &etiqueta, QStringLiteral("Clientes")));
}

TEST(Formularios, CodigoValidadoContraSuTabla)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta(env);
    carpeta.añade_fila(QStringLiteral("Clientes"),
        { { QStringLiteral("Codigo"), 7 }, { QStringLiteral("Razon Social"), QStringLiteral("Bar Central") } });
    carpeta.abre();

    // The name starts with an old text to show that an empty code clears it, without asking
    // anything.
    QLineEdit codigo, nombre(QStringLiteral("viejo"));
    valida_codigo_tabla(&codigo, &nombre, QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
    EXPECT_EQ(nombre.text(), QString());
    EXPECT_TRUE(env.windows().shown().isEmpty());

    codigo.setText(QStringLiteral("7"));
    valida_codigo_tabla(&codigo, &nombre, QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
    EXPECT_EQ(nombre.text(), QStringLiteral("Bar Central"));

    codigo.setText(QStringLiteral("9"));
    // Queued before the call because the question is answered inside it. With No, the marker stays
    // in the name and no form opens.
    env.windows().answerMessage(MsgResult::No);
    valida_codigo_tabla(&codigo, &nombre, QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
    EXPECT_EQ(nombre.text(), kNoExiste);
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].text, QStringLiteral("El código 9 no existe.\n¿Desea darlo de alta?"));
    EXPECT_EQ(env.windows().shown()[0].title, QStringLiteral("Clientes"));

    // Yes opens the quick-add form with the code typed.
    QPointer<QWidget> alta;
    // The factory keeps a guarded pointer to the form it builds, so the test can tell whether the
    // form was opened and still exists once the call is over.
    registra_formulario(QStringLiteral("frmClientes"), [&alta] {
        auto* w = new QWidget;
        w->setProperty("AltaRapida", QString());
        alta = w;
        return w;
    });
    env.windows().answerMessage(MsgResult::Yes);
    valida_codigo_tabla(&codigo, &nombre, QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
    ASSERT_TRUE(alta);
    EXPECT_EQ(alta->property("AltaRapida").toString(), QStringLiteral("9"));
    // Opening the form registers nothing by itself: the name keeps the marker although the answer
    // was Yes.
    EXPECT_EQ(nombre.text(), kNoExiste);
    delete alta;

    // A table without a quick-add form: the marker, no question.
    env.windows().clear();
    valida_codigo_tabla(&codigo, &nombre, QStringLiteral("Zonas"), QStringLiteral("Nombre"));
    EXPECT_EQ(nombre.text(), kNoExiste);
    EXPECT_TRUE(env.windows().shown().isEmpty());

    QComboBox campos;
    carga_campos_tabla(&campos, QStringLiteral("Clientes"));
    EXPECT_EQ(campos.itemText(0), QStringLiteral("Codigo"));
    // The list starts with the code, but the field left selected is the name.
    EXPECT_EQ(campos.currentText(), QStringLiteral("Razon Social"));
}

TEST(Formularios, AbreFichaRegistro)
{
    test::TestEnvironment env;
    // A failure inside ends in a general message instead of an exception, and the busy state is
    // cleared on that path too.
    abre_ficha_registro(QStringLiteral("frmNoExiste"), QStringLiteral("1"), QString());
    EXPECT_EQ(env.windows().messages(), QStringList({ QStringLiteral("Error, falta por rellenar algún dato.") }));
    EXPECT_FALSE(env.windows().busy());

    QVariant codigo, documento;
    registra_formulario(QStringLiteral("frmFacVentas"), [&] {
        // The form declares both properties because the caller fills them in; a form without
        // CodigoBusqueda is refused with error 438. The zero timer fires only once events are
        // processed, when the values are already in place. They are compared right after the call,
        // so the form has to be shown and closed within it.
        auto* w = new QWidget;
        w->setProperty("CodigoBusqueda", QString());
        w->setProperty("NombreDocumento", QString());
        // Reads its inputs when shown, then closes at once.
        QTimer::singleShot(0, w, [w, &codigo, &documento] {
            codigo = w->property("CodigoBusqueda");
            documento = w->property("NombreDocumento");
            w->close();
        });
        return w;
    });
    env.windows().clear();
    abre_ficha_registro(QStringLiteral("frmFacVentas"), QStringLiteral("251"), QStringLiteral("Notas de Venta"));
    EXPECT_TRUE(env.windows().messages().isEmpty());
    EXPECT_EQ(codigo.toString(), QStringLiteral("251"));
    EXPECT_EQ(documento.toString(), QStringLiteral("Notas de Venta"));

    // The till is what stands before the last five digits: 300018 gives 3 and 1200001 gives 12, so
    // it may have more than one digit.
    EXPECT_EQ(caja_de_ticket(QStringLiteral("300018")), 3);
    EXPECT_EQ(caja_de_ticket(QStringLiteral("1200001")), 12);
}

TEST(Formularios, AbreFichaRegistroWritesTheRealCauseToTheLog)
{
    test::TestEnvironment env;
    test::WorkingFolderLog log(env.folder());
    // A registered editor that takes no record code.
    registra_formulario(QStringLiteral("frmArticulos"), [] { return new QWidget; });
    // Three different failures behind the same message: a name that is not known, a known name
    // with no factory registered, and a form that lacks the property for the code.
    const struct {
        const char* formulario;
        const char* causa;
    } casos[] = {
        { "frmNoExiste", "error 1000: Formulario desconocido: frmNoExiste" },
        { "frmClientes", "error 1000: No se encuentra el formulario frmClientes" },
        { "frmArticulos", "error 438: El objeto no admite esta propiedad o método (CodigoBusqueda)" },
    };
    for (const auto& c : casos) {
        env.windows().clear();
        abre_ficha_registro(QString::fromUtf8(c.formulario), QStringLiteral("7"), QString());
        // The user is told in general terms; the log says what went wrong.
        EXPECT_EQ(env.windows().messages(), QStringList({ QStringLiteral("Error, falta por rellenar algún dato.") }));
        // A line names the function, the form and the code before the cause, as in
        // "abre_ficha_registro frmArticulos 7: error 438: ...".
        const QString linea = QStringLiteral("abre_ficha_registro %1 7: %2")
                                  .arg(QString::fromUtf8(c.formulario), QString::fromUtf8(c.causa));
        EXPECT_TRUE(log.text().contains(linea)) << log.text().toStdString();
    }
}

TEST(Ventanas, ColoresYPestanas)
{
    // A plain colour comes back unchanged.
    EXPECT_EQ(convierte_color_sistema(0xFFFFFF), 0xFFFFFFu);
    const QColor cara = QApplication::palette().color(QPalette::Active, QPalette::Button);
    // The high bit marks a system colour, which is looked up in the palette. Red goes in the
    // lowest byte and blue in the third: red 0x10, green 0x20 and blue 0x30 give 0x302010.
    const uint32_t esperado = uint32_t(cara.red()) | (uint32_t(cara.green()) << 8) | (uint32_t(cara.blue()) << 16);
    EXPECT_EQ(convierte_color_sistema(int32_t(0x8000000F)), esperado);
    QWidget pestanas;
    asigna_estilo_pestañas(&pestanas, 0);
    asigna_color_pestañas(&pestanas, 0xFFFFFF);
    // Both settings are kept as properties on the widget, where any painting code can read them.
    EXPECT_EQ(pestanas.property("MyStyle").toInt(), 0);
    EXPECT_EQ(pestanas.property("MySolidColor").toUInt(), 0xFFFFFFu);
}

TEST(Ventanas, ListaDeComboYFuenteDeBarra)
{
    QComboBox combo;
    combo.resize(200, 24);
    // The result can be negative: an empty text gives -50, so it can't be used as a width
    // unchecked.
    EXPECT_EQ(mide_ancho_texto_combo(&combo, QString()), -50);
    ajusta_ancho_lista_combo(&combo); // empty: untouched
    combo.addItems({ QStringLiteral("corto"), QStringLiteral("otro") });
    ajusta_ancho_lista_combo(&combo);
    // Short texts need no wider list, and then the property is not set at all.
    EXPECT_FALSE(combo.property("AnchoHorizontal").isValid());
    // The longest text is chosen by its number of characters, not by its pixels. Both of these
    // have 120, and the first is kept.
    const QString larga(120, u'W');
    combo.addItem(larga);
    combo.addItem(QString(120, u'i')); // same length: the first one is measured
    ajusta_ancho_lista_combo(&combo);
    EXPECT_EQ(combo.property("AnchoHorizontal").toInt(), mide_ancho_texto_combo(&combo, larga));
    EXPECT_EQ(dime_info_combo(&combo).lista, combo.view());
    EXPECT_EQ(dime_info_scroll_horizontal(combo.view()).pagina, 200);

    QWidget formulario;
    auto* barra = new QToolBar(&formulario);
    // Looks for a toolbar inside the form and answers whether there was one to change.
    EXPECT_TRUE(asigna_fuente_barra(&formulario, QFont(QStringLiteral("Tahoma"), 8)));
    EXPECT_EQ(barra->font().pointSize(), 8);
    QWidget sinBarra;
    EXPECT_FALSE(asigna_fuente_barra(&sinBarra, QFont()));
}

TEST(Formularios, CentraFormularioFitsAndCentresTheFormInTheClientArea)
{
    test::TestEnvironment env;
    QMainWindow principal;
    principal.setCentralWidget(new QWidget);
    principal.centralWidget()->setFixedSize(800, 600);
    principal.show();
    // centra_formulario finds the client area through this pointer. It has to be cleared before
    // the test ends, since principal is a local and the global state would keep pointing at it.
    estado().FormularioPrincipal = &principal;
    QWidget* interior = principal.centralWidget();
    // In screen coordinates, the same ones in which a top-level form gives its position.
    const QRect area(interior->mapToGlobal(QPoint(0, 0)), interior->size());

    // A small form keeps its size and stands in the middle, frame included.
    QWidget pequeno;
    pequeno.resize(400, 200);
    centra_formulario(&pequeno, true);
    EXPECT_EQ(pequeno.size(), QSize(400, 200));
    // The main window's frame margins stand for those of the form. With no margins the offset
    // would be (800 - 400) / 2 = 200 across and (600 - 200) / 2 = 200 down.
    const QMargins m = principal.windowHandle()->frameMargins();
    const QSize exterior = pequeno.size() + QSize(m.left() + m.right(), m.top() + m.bottom());
    EXPECT_EQ(pequeno.pos(), area.topLeft() + QPoint((800 - exterior.width()) / 2, (600 - exterior.height()) / 2));

    // A form laid out larger than the area fits it and scrolls inside; its
    // controls keep their window.
    QWidget grande;
    auto* disposicion = new QVBoxLayout(&grande);
    auto* alto = new QLabel(QStringLiteral("alto"));
    alto->setMinimumSize(300, 900);
    disposicion->addWidget(alto);
    centra_formulario(&grande, true);
    EXPECT_LE(grande.width() + m.left() + m.right(), 800);
    EXPECT_LE(grande.height() + m.top() + m.bottom(), 600);
    // The label alone is 900 high, so the form takes the full height of the area and its vertical
    // offset is 0; only the width leaves something to centre.
    EXPECT_EQ(grande.pos(), area.topLeft() + QPoint((800 - grande.width() - m.left() - m.right()) / 2, 0));
    auto* desplazable = grande.findChild<AreaDesplazable*>();
    ASSERT_TRUE(desplazable);
    // The controls move into the scroll area's inner widget, but window() still gives the form, so
    // code that looks for its form from a control keeps working.
    EXPECT_TRUE(desplazable->widget()->isAncestorOf(alto));
    EXPECT_EQ(alto->window(), &grande);

    // One placed without a layout keeps its controls where they were.
    QWidget fijo;
    fijo.resize(1000, 700);
    auto* abajo = new QLabel(QStringLiteral("abajo"), &fijo);
    abajo->move(900, 650);
    centra_formulario(&fijo, true);
    EXPECT_LE(fijo.width(), 800);
    ASSERT_TRUE(fijo.findChild<AreaDesplazable*>());
    EXPECT_EQ(abajo->pos(), QPoint(900, 650));
    // The inner widget keeps the designed size as its minimum. Without it the area would have
    // nothing to scroll, and a label at 900, 650 could not be reached in a form at most 800 wide.
    EXPECT_EQ(abajo->parentWidget()->minimumSize(), QSize(1000, 700));
    estado().FormularioPrincipal = nullptr;
}

namespace {

// A form that counts the times it is asked to close and may refuse.
class FormaCierre : public QWidget {
public:
    int preguntas = 0;
    bool deja = true;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Counts refusals as well; a close event arrives accepted, so only the refusal needs a
        // call.
        ++preguntas;
        if (!deja)
            e->ignore();
    }
};

} // namespace

// A form's own exit closes its frame in the main window, or the window built
// around it, asking the form once; a refusal keeps it all open.
TEST(Ventanas, CierraVentanaDeCierraSuMarcoPreguntandoUnaVez)
{
    test::TestEnvironment env;
    QMdiArea area;
    area.resize(800, 600);
    area.show();

    auto* sola = new FormaCierre;
    // The area wraps the form in a frame of its own, and closing the form alone would leave that
    // frame behind. Closing the frame asks the form inside it.
    QMdiSubWindow* marco = area.addSubWindow(sola);
    marco->show();
    sola->deja = false;
    cierra_ventana_de(sola);
    // One question means that the form was not closed first and its frame afterwards, which would
    // ask twice.
    EXPECT_EQ(sola->preguntas, 1);
    EXPECT_TRUE(marco->isVisible());
    sola->deja = true;
    cierra_ventana_de(sola);
    EXPECT_EQ(sola->preguntas, 2);
    EXPECT_FALSE(marco->isVisible());

    // A form inside a window built around it: the outer frame closes, and
    // the inner form is not asked a second time by its own close.
    auto* envoltura = new FormaCierre;
    auto* dentro = new FormaCierre;
    // Now dentro is a plain child of the outer form, so the frame has to be found by going up
    // through its parents.
    dentro->setParent(envoltura);
    QMdiSubWindow* marco2 = area.addSubWindow(envoltura);
    marco2->show();
    cierra_ventana_de(dentro);
    EXPECT_EQ(envoltura->preguntas, 1);
    EXPECT_EQ(dentro->preguntas, 0);
    EXPECT_FALSE(marco2->isVisible());

    // A window on its own closes itself.
    FormaCierre suelta;
    // With no frame around it, the form receives the close directly, and again only once.
    suelta.show();
    cierra_ventana_de(&suelta);
    EXPECT_EQ(suelta.preguntas, 1);
    EXPECT_FALSE(suelta.isVisible());
}

namespace {

// A box that records the keys that reach it.
class CajaTeclas : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QList<int> recibidas;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Noted before the line edit handles it, so keys that it ignores are recorded too.
        recibidas << e->key();
        QLineEdit::keyPressEvent(e);
    }
};

// A window that sees its keys before its controls: its filter on itself and
// on every control, the box deep inside a tab.
class VentanaTeclas : public QWidget {
public:
    VentanaTeclas()
    {
        auto* pestañas = new QTabWidget(this);
        auto* hoja = new QWidget;
        caja = new CajaTeclas(hoja);
        pestañas->addTab(hoja, QStringLiteral("1"));
        // The filters go in after the tab and the box exist, since findChildren, which goes down
        // through all levels, sees only the controls present at that moment.
        installEventFilter(this);
        for (QWidget* w : findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    CajaTeclas* caja = nullptr;
    std::function<bool(int)> maneja; // true: the window takes the key
    // Counts the times the handler is really called, not the events that pass the filter.
    int vistas = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Key releases and other events pass untouched, as does everything until a test sets
        // maneja.
        if (e->type() != QEvent::KeyPress || !maneja)
            return false;
        // A key that the box ignores goes on to its parents, each with this same filter, so one
        // press can arrive here several times. vista_previa_tecla receives the object and the
        // event and has to call the handler for just one of them.
        return vista_previa_tecla(this, o, e, [&] {
            ++vistas;
            return maneja(static_cast<QKeyEvent*>(e)->key());
        });
    }
};

} // namespace

// The window runs its command once per press, wherever the focus is; a key
// it leaves reaches the box after the command, once, and a key it takes does
// not reach it. A command that shows a modal window runs once, not again
// when that window closes.
TEST(Formularios, LaVentanaVeCadaTeclaUnaVezYLaQueDejaSigueAlControl)
{
    struct Caso {
        const char* nombre;
        int tecla;
        bool tomada;
        bool modal;
    };
    const Caso casos[] = {
        { "F6 dejada", Qt::Key_F6, false, false },
        { "una letra dejada", Qt::Key_A, false, false },
        { "Esc tomada", Qt::Key_Escape, true, false },
        { "F7 con una ventana modal", Qt::Key_F7, false, true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new window for each case, so the counters and the box start empty.
        VentanaTeclas v;
        v.show();
        v.activateWindow();
        // The focus set below takes effect only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        v.caja->setFocus();
        int ordenes = 0;
        v.maneja = [&](int tecla) {
            if (tecla != c.tecla)
                return false;
            ++ordenes;
            if (c.modal) {
                QDialog d(&v);
                // Closes the dialog as soon as its own event loop runs; without it exec would wait
                // forever. That loop runs while the key is still being handled, which is where a
                // second run of the command could slip in.
                QTimer::singleShot(0, &d, &QDialog::reject);
                d.exec();
            }
            return c.tomada;
        };
        QTest::keyClick(v.caja, Qt::Key(c.tecla));
        EXPECT_EQ(ordenes, 1);
        EXPECT_EQ(v.vistas, 1);
        // A key left by the window must be in the list exactly once, and one it takes must not be
        // there. For the letter, a second delivery would also show in the box, as "aa".
        EXPECT_EQ(v.caja->recibidas, c.tomada ? QList<int> {} : QList<int> { c.tecla });
        if (c.tecla == Qt::Key_A)
            EXPECT_EQ(v.caja->text(), QStringLiteral("a"));
    }
}
