// The options window on a company: its opening, the change mark and the
// keys that work whatever the toolbar shows, the closing question, the
// refusals, the reactions of the switches in the order they load, the one
// active cash machine, the company row and its password, the configuration
// import, the log viewers and the Cashlogy back office at a loopback peer.
#include "options/frmopcionesgenerales.h"
#include "options/opcionesgenerales.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "devices/cashlogy.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/passwordhash.h"
#include "platform/ui/ruedacontroles.h"
#include "core/errores.h"
#include "platform/db/dberrors.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::opciones;

namespace {

// A viewer or keyboard that closes as soon as it shows; it counts its openings.
class VentanaFalsa : public QWidget {
public:
    // Static, because the window under test creates the instances itself through the registered
    // factory and the test has no pointer to them. The count outlives a test, so it is set to 0
    // before openings are counted.
    static inline int abiertas = 0;
    // A null string makes the window close without leaving a result; a non-null string, even an
    // empty one, is handed back as the chosen value.
    static inline QString respuesta;

protected:
    // The results are put on the window before it closes, so the caller finds them once the modal
    // call returns.
    void showEvent(QShowEvent*) override
    {
        ++abiertas;
        if (!respuesta.isNull()) {
            pon_salida(this, SalidaVentana::Eleccion, true);
            pon_salida(this, SalidaVentana::Resultado1, respuesta);
        }
        // The close waits for the next turn of the event loop, so the show event ends first and a
        // modal loop has something to leave. With this as context, the call is dropped if the
        // window is destroyed before then.
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

// Shared ground of the tests: a company folder, the current user and the settings store. The two
// users differ in one right, C153, which JEFE has and CAMARERO lacks; the refusal tests rest on
// that difference.
class Opciones : public ::testing::Test {
protected:
    Opciones()
    {
        carpeta.abre();
        carpeta.añade_usuario(QStringLiteral("JEFE"), QStringLiteral("Jefe"), {}, { QStringLiteral("C151"), QStringLiteral("C153") });
        carpeta.añade_usuario(QStringLiteral("CAMARERO"), QStringLiteral("Camarero"), {}, { QStringLiteral("C151") });
        estado().UsuarioActual = QStringLiteral("JEFE");
        // Pesetas to the euro. The invoice limit test relies on it: 400 x 166.386 = 66554.4, shown
        // as 66554, and 3000 x 166.386 = 499158.
        estado().RelacionMonedas = 166.386;
    }
    // The body runs before the members are destroyed, so the user database is closed while the
    // company folder and the test environment still exist.
    ~Opciones() override { cierra_base_usuarios(); }

    // The window loads its values as it is built, so settings and company row must be prepared
    // before this call. Later changes to them need a reload or another window to be seen.
    std::unique_ptr<frmOpcionesGenerales> abre()
    {
        auto v = std::make_unique<frmOpcionesGenerales>();
        // The unique_ptr owns the window. If closing also deleted it, the visibility checks after
        // a close would read freed memory and the pointer would delete it a second time.
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        return v;
    }
    // Reads the store directly and not the window, so it tells what was really saved. A key that
    // was not stored compares equal to QString().
    QString ajuste(const char* seccion, const char* clave)
    {
        return env.settingsStore().get(QString::fromUtf8(seccion), QString::fromUtf8(clave));
    }
    void pon(const char* seccion, const char* clave, const char* valor)
    {
        env.settingsStore().save(QString::fromUtf8(seccion), QString::fromUtf8(clave), QString::fromUtf8(valor));
    }
    // Opens the table anew on each call, so it reads the row as stored now and not a value held by
    // the window. It goes through the connection currently in estado(), which a test may have
    // replaced.
    QVariant columna(const char* nombre)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(QStringLiteral("Datos Empresa"), db::RecordsetType::Table);
        rs->moveFirst();
        return rs->value(QString::fromUtf8(nombre));
    }
    // The key goes to the given widget and not to the window, which shows that the shortcut also
    // works from inside a field or a check box.
    static void ctrl(QWidget* w, Qt::Key k) { QTest::keyClick(w, k, Qt::ControlModifier); }

    // Declared before carpeta, which is built from it: members are constructed in this order and
    // destroyed in the reverse one.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

// The save key, the cloud folder button and the closing question are all expected to give this
// same text, so they are compared with one constant.
const QString kRefusal = QStringLiteral("El usuario actual CAMARERO no tiene acceso a esta opción.");

} // namespace

TEST_F(Opciones, AbreEnEmpresaSinMarcaYConLasCategorias)
{
    auto v = abre();
    EXPECT_EQ(v->windowTitle(), u"Configuración");
    EXPECT_EQ(v->lvCategorias->count(), 10);
    // Page numbers are not rows of the category list: below, row 5 leads to page 6 and row 10 to
    // page 14.
    EXPECT_EQ(v->pagina_actual(), 2);
    EXPECT_EQ(v->cabecera_pagina(2), u"Empresa");
    // Filling the boxes while loading must not count as an edit, or each window would ask about
    // changes when it closes.
    EXPECT_FALSE(v->marcado());
    EXPECT_FALSE(v->accion(QStringLiteral("cancelar"))->isEnabled());
    v->selecciona_categoria(5);
    EXPECT_EQ(v->pagina_actual(), 6);
    EXPECT_EQ(v->cabecera_pagina(6), u"Cajón Autocobro");

    // With this setting on, a window opened afterwards has an eleventh category, the calendar, at
    // row 10.
    pon("Opciones", "Tesoro", "1");
    auto con_calendario = abre();
    ASSERT_EQ(con_calendario->lvCategorias->count(), 11);
    con_calendario->selecciona_categoria(10);
    EXPECT_EQ(con_calendario->pagina_actual(), 14);
    EXPECT_EQ(con_calendario->cabecera_pagina(14), u"Calendario");
}

TEST_F(Opciones, LasTeclasDeControlFuncionanConLosBotonesApagados)
{
    auto v = abre();
    v->show();
    ASSERT_FALSE(v->marcado());
    // Ctrl+G saves although nothing was edited, also from inside a field.
    v->campo(7)->setFocus();
    ctrl(v->campo(7), Qt::Key_G);
    // Nothing was stored before, so these three values are the defaults the window showed. Saving
    // writes the whole configuration, not just the fields that were edited.
    EXPECT_EQ(ajuste("Opciones", "TextoImpuesto1"), u"IVA");
    EXPECT_EQ(ajuste("OpcionesTPV", "VerificaCamarero"), u"Si");
    EXPECT_EQ(ajuste("Opciones", "DecimalesTotalDocumento"), u"2");

    // Ctrl+C puts the stored values back and unmarks.
    v->campo(7)->setText(QStringLiteral("TVA"));
    // Text put in by code marks the window just as typing does, which lets the tests edit fields
    // without sending keys.
    EXPECT_TRUE(v->marcado());
    ctrl(v->campo(7), Qt::Key_C);
    EXPECT_EQ(v->campo(7)->text(), u"IVA");
    EXPECT_FALSE(v->marcado());

    // Ctrl+S closes an unmarked window without asking.
    ctrl(v->casilla(QStringLiteral("chkNIF")), Qt::Key_S);
    EXPECT_FALSE(v->isVisible());
    // An empty message list proves that the question was not asked; the closing alone would not
    // show it.
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(Opciones, LaPreguntaAlCerrarConCambios)
{
    const QString pregunta = QStringLiteral("La configuración actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    auto v = abre();
    v->show();
    v->casilla(QStringLiteral("chkNIF"))->setChecked(true);
    // The answer is queued before the close because the question is modal: cierra_opciones returns
    // after it has been answered.
    env.windows().answerMessage(MsgResult::Cancel);
    v->cierra_opciones();
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->marcado());
    ASSERT_EQ(env.windows().messages(), QStringList { pregunta });
    EXPECT_EQ(env.windows().shown().last().buttons, MsgButtons::YesNoCancel);

    env.windows().answerMessage(MsgResult::No);
    v->cierra_opciones();
    EXPECT_FALSE(v->isVisible());
    // Answering No closes the window and drops the edit, so the key is still unset.
    EXPECT_EQ(ajuste("Opciones", "ComprobarNIF"), QString());

    // A second window is opened for Yes because the first one is already closed. It loads from the
    // store, where the discarded tick left no trace.
    auto w = abre();
    w->show();
    w->casilla(QStringLiteral("chkNIF"))->setChecked(true);
    env.windows().answerMessage(MsgResult::Yes);
    w->cierra_opciones();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ajuste("Opciones", "ComprobarNIF"), u"Si");
}

TEST_F(Opciones, SinElDerechoDeGuardarNadaSeGuarda)
{
    estado().UsuarioActual = QStringLiteral("CAMARERO");
    auto v = abre();
    v->show();
    v->casilla(QStringLiteral("chkNIF"))->setChecked(true);
    ctrl(v->casilla(QStringLiteral("chkNIF")), Qt::Key_G);
    ASSERT_EQ(env.windows().messages(), QStringList { kRefusal });
    EXPECT_EQ(env.windows().shown().last().icon, MsgIcon::Critical);
    // A refused save keeps the edits and the mark, so the person can still cancel them or be asked
    // about them on closing.
    EXPECT_TRUE(v->marcado());
    // The whole section is checked and not just the edited key: the right is asked before the
    // first write, so no part of the configuration gets through.
    EXPECT_TRUE(env.settingsStore().sectionValues(kAppTitle, kSeccionOpciones).isEmpty());

    // The cloud folder is stored at once, so its button asks the right too.
    env.windows().clear();
    v->cmdExaminar_Click();
    EXPECT_EQ(env.windows().messages(), QStringList { kRefusal });
    EXPECT_TRUE(env.settingsStore().sectionValues(kAppTitle, kSeccionOpciones).isEmpty());

    // Yes to the closing question without the right: refused, then closed.
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Yes);
    v->cierra_opciones();
    EXPECT_FALSE(v->isVisible());
    // The closing question comes first in the list and the refusal after it, hence last().
    EXPECT_EQ(env.windows().messages().last(), kRefusal);
}

TEST_F(Opciones, LasReaccionesSeAplicanEnElOrdenDeCarga)
{
    {
        // Nothing stored: the waiter check ticks, so the change boxes are
        // cleared and disabled; the last ticket box loads after it, ticked.
        auto v = abre();
        EXPECT_TRUE(v->casilla(QStringLiteral("chkVerificaCamarero"))->isChecked());
        for (const char* n : { "chkCambio", "chkcambiogrande" }) {
            EXPECT_FALSE(v->casilla(QString::fromUtf8(n))->isChecked()) << n;
            EXPECT_FALSE(v->casilla(QString::fromUtf8(n))->isEnabled()) << n;
        }
        EXPECT_TRUE(v->casilla(QStringLiteral("chkUltimoTicket"))->isChecked());
        EXPECT_FALSE(v->casilla(QStringLiteral("chkUltimoTicket"))->isEnabled());
        // Field 30 shows "0" and txtNumeroCopias "5" with nothing stored. The 5 also reaches the
        // program's global on saving, as checked below.
        EXPECT_EQ(v->campo(30)->text(), u"0");
        EXPECT_EQ(v->valor(QStringLiteral("txtNumeroCopias")), QStringLiteral("5"));
        v->guarda_todas_opciones();
        // A disabled box is saved by its tick, not by whether it can be used: chkUltimoTicket is
        // disabled and ticked, so "Si" is stored.
        EXPECT_EQ(ajuste("OpcionesTPV", "MuestraUltimoTicket"), u"Si");
        EXPECT_EQ(ajuste("OpcionesTPV", "chkCambio"), u"No");
        EXPECT_EQ(estado().NumCopiasAutomaticas, 5);
    }
    // Two pairs in conflict. MostrarReferenciaArticulos on rules out UsarRefProveedor, and
    // TerminarTicketAutomatico on forces AsignarImporteEntrega, whatever was stored for the second
    // of each pair.
    pon("OpcionesTPV", "UsarRefProveedor", "Si");
    pon("OpcionesTPV", "MostrarReferenciaArticulos", "Si");
    pon("OpcionesTPV", "TerminarTicketAutomatico", "Si");
    pon("OpcionesTPV", "AsignarImporteEntrega", "No");
    auto v = abre();
    EXPECT_FALSE(v->casilla(QStringLiteral("chkRefProveedor"))->isChecked());
    EXPECT_FALSE(v->casilla(QStringLiteral("chkRefProveedor"))->isEnabled());
    EXPECT_TRUE(v->casilla(QStringLiteral("chkImporteEntrega"))->isChecked());
    EXPECT_FALSE(v->casilla(QStringLiteral("chkImporteEntrega"))->isEnabled());
    // Saving writes what the reactions left on screen, so the stored conflict disappears:
    // UsarRefProveedor goes from Si to No and AsignarImporteEntrega from No to Si.
    v->guarda_todas_opciones();
    EXPECT_EQ(ajuste("OpcionesTPV", "UsarRefProveedor"), u"No");
    EXPECT_EQ(ajuste("OpcionesTPV", "AsignarImporteEntrega"), u"Si");

    // Clearing the reference box by hand enables the supplier one, cleared.
    v->casilla(QStringLiteral("chkMostrarReferenciaArticulos"))->setChecked(false);
    EXPECT_TRUE(v->casilla(QStringLiteral("chkRefProveedor"))->isEnabled());
    EXPECT_FALSE(v->casilla(QStringLiteral("chkRefProveedor"))->isChecked());
    // A switch changed after loading marks the window, unlike the same reactions when they run
    // during the load.
    EXPECT_TRUE(v->marcado());
}

// Starts from a store with two machines active, which the window must resolve by itself, and then
// changes the boxes in several orders to show that no field stays disabled by mistake.
TEST_F(Opciones, SoloUnaMaquinaDeCobroActiva)
{
    pon("Opciones", "ActivarCashGuard", "Si");
    pon("Opciones", "ActivarCashLogy", "Si");
    auto v = abre();
    // Of the two stored as active, CashLogy stays and CashGuard is cleared, together with its
    // frame.
    EXPECT_TRUE(v->casilla(QStringLiteral("chkcashLogy"))->isChecked());
    EXPECT_FALSE(v->casilla(QStringLiteral("chkCashGuard"))->isChecked());
    EXPECT_FALSE(v->control(QStringLiteral("frmCashGuard"))->isEnabled());
    for (int c : { 2, 12, 13, 16 })
        EXPECT_FALSE(v->campo(c)->isEnabled()) << c;
    // The correction made while loading is not an edit of the person, so it leaves no mark. It
    // reaches the store with the next save.
    EXPECT_FALSE(v->marcado());
    v->guarda_todas_opciones();
    EXPECT_EQ(ajuste("Opciones", "ActivarCashGuard"), u"No");
    EXPECT_EQ(ajuste("Opciones", "ActivarCashLogy"), u"Si");

    v->casilla(QStringLiteral("chkcashLogy"))->setChecked(false);
    for (const char* m : { "frmCashGuard", "frmCashKeeper", "frmcashDro", "frmcashLogy" })
        EXPECT_TRUE(v->control(QString::fromUtf8(m))->isEnabled()) << m;
    v->casilla(QStringLiteral("chkCashdro"))->setChecked(true);
    // With CashDro on, the other four machines are cleared and disabled. Choosing another one
    // therefore means clearing this one first.
    for (const char* m : { "chkCashGuard", "chkCashKeeper", "chkcashLogy", "chkcashBIP" }) {
        EXPECT_FALSE(v->casilla(QString::fromUtf8(m))->isChecked()) << m;
        EXPECT_FALSE(v->casilla(QString::fromUtf8(m))->isEnabled()) << m;
    }
    EXPECT_FALSE(v->campo(16)->isEnabled());
    v->casilla(QStringLiteral("chkCashdro"))->setChecked(false);
    EXPECT_TRUE(v->casilla(QStringLiteral("chkCashGuard"))->isEnabled());
    // Clearing the active machine makes the others available again but ticks none of them; the
    // earlier choice is not restored.
    EXPECT_FALSE(v->casilla(QStringLiteral("chkCashGuard"))->isChecked());
    EXPECT_TRUE(v->campo(16)->isEnabled());
    // Whatever the order: CashKeeper, then CashDro, then none.
    v->casilla(QStringLiteral("chkCashKeeper"))->setChecked(true);
    EXPECT_FALSE(v->campo(2)->isEnabled());
    // setChecked also works on a disabled box, so CashDro can be ticked here while CashKeeper is
    // still on. CashKeeper must then be cleared, and its release must not undo what CashDro
    // disables.
    v->casilla(QStringLiteral("chkCashdro"))->setChecked(true);
    EXPECT_FALSE(v->casilla(QStringLiteral("chkCashKeeper"))->isChecked());
    // With no machine left, all four fields must be usable again, although two machines in turn
    // had disabled some of them.
    v->casilla(QStringLiteral("chkCashdro"))->setChecked(false);
    for (int c : { 2, 12, 13, 16 })
        EXPECT_TRUE(v->campo(c)->isEnabled()) << c;

    // The closing mode of the CashKeeper: by amount puts 300 in, by levels empties.
    EXPECT_TRUE(v->opcion(QStringLiteral("CierreCKNiveles"))->isChecked());
    EXPECT_FALSE(v->campo(24)->isEnabled());
    // Changing to the amount mode fills in 300. The 450 typed below is lost on going to levels, so
    // coming back gives 300 again and not 450.
    v->opcion(QStringLiteral("CierreCKImporte"))->setChecked(true);
    EXPECT_EQ(v->campo(24)->text(), u"300");
    v->campo(24)->setText(QStringLiteral("450"));
    v->opcion(QStringLiteral("CierreCKNiveles"))->setChecked(true);
    EXPECT_TRUE(v->campo(24)->text().isEmpty());
    v->opcion(QStringLiteral("CierreCKImporte"))->setChecked(true);
    EXPECT_EQ(v->campo(24)->text(), u"300");

    // Stored mode 2 is the one by amount. The 300 must not replace a stored amount while loading,
    // so 500 has to be on screen.
    pon("Opciones", "cierreCajaCashKeeper", "2");
    pon("Opciones", "cierreimporteCashKeeper", "500");
    auto w = abre();
    EXPECT_TRUE(w->opcion(QStringLiteral("CierreCKImporte"))->isChecked());
    EXPECT_EQ(w->campo(24)->text(), u"500");
}

TEST_F(Opciones, LaFilaDeLaEmpresaIdaYVuelta)
{
    // The row is prepared before the window is opened, with values that differ from the first
    // entry or from an empty box, so a column that was not loaded would show.
    carpeta.pon_datos_empresa({ { QStringLiteral("Moneda Principal"), 2 }, { QStringLiteral("Estado"), QStringLiteral("Remesa") },
        { QStringLiteral("Dual"), true }, { QStringLiteral("Caja Recibos"), 3 }, { QStringLiteral("Cliente Tickets"), 7 } });
    estado().BaseDatosEmpresa = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
    auto v = abre();
    // The list position is the stored currency less one: 2 is at index 1. The state, in contrast,
    // is stored as its text.
    EXPECT_EQ(v->lista(QStringLiteral("comMonedaPrincipal"))->currentIndex(), 1);
    EXPECT_EQ(v->lista(QStringLiteral("comEstado"))->currentText(), u"Remesa");
    EXPECT_TRUE(v->casilla(QStringLiteral("chkDual"))->isChecked());
    EXPECT_EQ(v->campo(22)->text(), u"3");
    EXPECT_EQ(v->campo(21)->text(), u"7");

    v->campo(19)->setText(QStringLiteral("3"));
    v->campo(29)->setText(QStringLiteral("FOTOS"));
    // Index 1 is "Pendiente", and that text is what the column receives below.
    v->lista(QStringLiteral("comEstado"))->setCurrentIndex(1);
    v->guarda_todas_opciones();
    EXPECT_FALSE(v->marcado());
    EXPECT_EQ(columna("Decimales Cantidades").toInt(), 3);
    EXPECT_EQ(columna("Carpeta Imagenes").toString(), u"FOTOS");
    EXPECT_EQ(columna("Estado").toString(), u"Pendiente");
    // Columns whose controls were not touched come back with the same value, here the currency,
    // still 2.
    EXPECT_EQ(columna("Moneda Principal").toInt(), 2);
    // The company globals are reloaded from what was stored.
    EXPECT_EQ(estado().CarpetaImagenes, u"FOTOS");
    EXPECT_EQ(estado().DecimalesCantidades, 3);

    // This terminal's customers: the column shows while the setting is
    // empty; saving writes the setting and leaves the column.
    v->casilla(QStringLiteral("chkClienteLocal"))->setChecked(true);
    EXPECT_EQ(v->campo(21)->text(), u"7");
    // Three values are in play: the column holds 7, the terminal's setting takes 9 on saving, and
    // the program then uses 9. The column keeps 7 for the terminals without the switch.
    v->campo(21)->setText(QStringLiteral("9"));
    v->campo(25)->clear();
    v->guarda_todas_opciones();
    EXPECT_EQ(ajuste("Opciones", "Cliente Tickets"), u"9");
    // The box was emptied, and an empty customer is stored as 0. An empty setting would mean unset
    // and would bring the column back.
    EXPECT_EQ(ajuste("Opciones", "Cliente Tarjeta"), u"0");
    EXPECT_EQ(columna("Cliente Tickets").toInt(), 7);
    EXPECT_EQ(estado().ClienteTickets, 9);
    v->casilla(QStringLiteral("chkClienteLocal"))->setChecked(false);
    // Without the switch the box shows the company's column again, so the 9 disappears from the
    // screen at once.
    EXPECT_EQ(v->campo(21)->text(), u"7");

    // An unknown state or main currency shows the first entry.
    carpeta.pon_datos_empresa({ { QStringLiteral("Moneda Principal"), 0 }, { QStringLiteral("Estado"), QStringLiteral("Otro") } });
    auto w = abre();
    EXPECT_EQ(w->lista(QStringLiteral("comMonedaPrincipal"))->currentIndex(), 0);
    EXPECT_EQ(w->lista(QStringLiteral("comEstado"))->currentText(), u"Pagado");
}

// The invoice limits are amounts of the main currency, which their boxes
// name. Unset, they show their default in it and stay unset when saved
// untouched; the main currency changed on the page moves a default to the
// new currency's, while a typed figure stays as typed.
TEST_F(Opciones, LosLimitesDeFacturaSonDeLaMonedaPrincipal)
{
    // One row is one trip through the window: the stored currency and limits, the currency chosen
    // on the page, what the boxes then show, and what the columns hold after saving.
    struct Caso {
        // 1 is the peseta and 2 the euro, in the same numbering as the company's column.
        int guardada, elegida;
        QVariant simplificada, factura;
        const char* mostrada_simplificada;
        const char* mostrada_factura;
        const char* moneda;
        const char* escrita_simplificada; // "" unset
        const char* escrita_factura;
    };
    // In the third row 400 is the default in euros, so it becomes 66554 in pesetas, while 2500 is
    // no default and stays. In the fourth an unset limit follows the currency to 400 and is still
    // saved as unset. In the last, 0 is a real figure and must not be taken for unset.
    const Caso casos[] = {
        { 1, 1, QVariant(), QVariant(), "66554", "499158", "Pesetas", "", "" },
        { 2, 2, QVariant(), QVariant(), "400", "3000", "Euros", "", "" },
        { 2, 1, 400, 2500, "66554", "2500", "Pesetas", "66554", "2500" },
        { 1, 2, QVariant(), 70000, "400", "70000", "Euros", "", "70000" },
        { 1, 1, 0, 500, "0", "500", "Pesetas", "0", "500" },
    };
    for (const Caso& c : casos) {
        // Names the failing row by both currencies, so 21 is stored in euros and changed to
        // pesetas.
        SCOPED_TRACE(c.guardada * 10 + c.elegida);
        carpeta.pon_datos_empresa({ { QStringLiteral("Moneda Principal"), c.guardada },
            { QStringLiteral("Importe minimo Fac Simpl"), c.simplificada }, { QStringLiteral("Importe minimo Fac"), c.factura } });
        estado().BaseDatosEmpresa = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
        auto v = abre();
        QComboBox* lista = v->lista(QStringLiteral("comMonedaPrincipal"));
        lista->setCurrentIndex(c.elegida - 1);
        // Qt sends activated when a person chooses an entry, not when setCurrentIndex is called,
        // so the test sends it itself. Without it the window would not learn of the choice.
        emit lista->activated(lista->currentIndex());
        EXPECT_EQ(v->campo(200)->text(), QString::fromUtf8(c.mostrada_simplificada));
        EXPECT_EQ(v->campo(0)->text(), QString::fromUtf8(c.mostrada_factura));
        // The names of these labels end in the number of the box they stand by, 200 and 0; both
        // must follow the currency just chosen.
        for (const char* nombre : { "etiMonedaLimite200", "etiMonedaLimite0" }) {
            auto* l = v->findChild<QLabel*>(QString::fromUtf8(nombre));
            ASSERT_TRUE(l) << nombre;
            EXPECT_EQ(l->text(), QString::fromUtf8(c.moneda));
        }
        v->guarda_todas_opciones();
        const QVariant simplificada = columna("Importe minimo Fac Simpl");
        const QVariant factura = columna("Importe minimo Fac");
        // A null column is compared as empty text, which keeps it apart from a stored 0, read as
        // "0".
        EXPECT_EQ(simplificada.isNull() ? QString() : simplificada.toString(), QString::fromUtf8(c.escrita_simplificada));
        EXPECT_EQ(factura.isNull() ? QString() : factura.toString(), QString::fromUtf8(c.escrita_factura));
    }
}

// A new terminal: its start writes the general switches it has not set, so
// the window shows what the program does, and saving it unchanged switches
// nothing on or off. A switch already set stays as it is.
TEST_F(Opciones, LoQueLaVentanaMuestraEsLoQueRige)
{
    pon("OpcionesTPV", "MostrarSala", "Si");
    // Must run before the window opens. Unset switches can load ticked: chkVerificaCamarero does
    // so with an empty store, whereas here it has "No" written and loads clear.
    escribe_ajustes_iniciales();
    // For each switch, the key, the box that shows it and the value expected after the start.
    // MostrarSala is the one set beforehand, to prove that the start does not overwrite it.
    const struct {
        const char* seccion;
        const char* clave;
        const char* control;
        const char* valor;
    } casos[] = {
        { "OpcionesTPV", "NoEliminarLineas", "chkNoEliminarLineas", "No" },
        { "OpcionesTPV", "SolicitarContraCamareros", "chkSolicitarContraCamareros", "No" },
        { "OpcionesTPV", "ObligaCuadreCaja", "chkObligaCuadre", "No" },
        { "OpcionesTPV", "EnvioDelCorreo", "chkEnvioCorreoCierre", "No" },
        { "OpcionesTPV", "PedirCierreCamarero", "chkCierreCamarero", "No" },
        { "OpcionesTPV", "VerificaCamarero", "chkVerificaCamarero", "No" },
        { "OpcionesTPV", "MuestraUltimoTicket", "chkUltimoTicket", "No" },
        { "OpcionesTPV", "CopiasSeguridadAutomaticas", "chkCopiasSeguridad", "Si" },
        { "OpcionesTPV", "NoMostrarSeleccionEmpresa", "chkSeleccionEmpresa", "Si" },
        { "OpcionesTPV", "MostrarDatosCierre", "chkDatosCierre", "Si" },
        { "OpcionesTPV", "MostrarSala", "chkMostrarSala", "Si" },
        { "OpcionesTPV", "Tarjeta", "chkTarjeta", "0" },
        { "Opciones", "ComprobarNIF", "chkNIF", "No" },
    };
    auto v = abre();
    v->show();
    for (const auto& c : casos) {
        EXPECT_EQ(ajuste(c.seccion, c.clave), QString::fromUtf8(c.valor)) << c.clave;
        // "Si" and "1" both stand for a ticked box, because Tarjeta is kept as a digit and the
        // others as words.
        EXPECT_EQ(v->casilla(QString::fromUtf8(c.control))->isChecked(),
            c.valor == std::string_view("Si") || c.valor == std::string_view("1"))
            << c.control;
    }
    QMap<QString, QString> antes;
    // Goes through the program's own list of general boxes, so a switch added there is checked
    // here without touching the table above. An empty value means that the start forgot to write
    // it.
    for (const CasillaAjuste& c : casillas_generales()) {
        antes[c.clave] = env.settingsStore().get(c.seccion, c.clave);
        EXPECT_FALSE(antes[c.clave].isEmpty()) << c.clave.toStdString();
    }
    // Saving without edits must give back the same text for each key, not just the same meaning: a
    // "0" turned into "No" would fail.
    v->guarda_todas_opciones();
    for (const CasillaAjuste& c : casillas_generales())
        EXPECT_EQ(env.settingsStore().get(c.seccion, c.clave), antes[c.clave]) << c.clave.toStdString();
}

TEST_F(Opciones, LaContraseñaDeLaEmpresaSeGuardaComoHuellaYNuncaSeMuestra)
{
    auto v = abre();
    EXPECT_FALSE(v->casilla(QStringLiteral("chkContraseña"))->isChecked());
    v->cmdContra_Click();
    auto* c1 = v->findChild<QLineEdit*>(QStringLiteral("txtContra1"));
    auto* c2 = v->findChild<QLineEdit*>(QStringLiteral("txtContra2"));
    c1->setText(QStringLiteral("Bar2024"));
    // Differs from the first entry in one capital letter, so the comparison must be case
    // sensitive.
    c2->setText(QStringLiteral("bar2024"));
    v->CmdConfirmar_Click();
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("No Coinciden las contraseñas") });
    // A mismatch empties the entry, so it has to be typed again before the next confirmation.
    EXPECT_TRUE(c1->text().isEmpty());
    EXPECT_FALSE(v->casilla(QStringLiteral("chkContraseña"))->isChecked());
    c1->setText(QStringLiteral("Bar2024"));
    c2->setText(QStringLiteral("Bar2024"));
    v->CmdConfirmar_Click();
    EXPECT_EQ(env.windows().messages().last(), u"La contraseña ha sido modificada");
    // Confirming ticks the box and marks the window. The column is read after the save that
    // follows.
    EXPECT_TRUE(v->casilla(QStringLiteral("chkContraseña"))->isChecked());
    EXPECT_TRUE(v->marcado());
    v->guarda_todas_opciones();
    const QString huella = columna("Contraseña").toString();
    EXPECT_TRUE(isHashed(huella));
    // The stored value is checked with verifyPassword because it is a hash and cannot be compared
    // with the typed text.
    EXPECT_TRUE(verifyPassword(huella, QStringLiteral("Bar2024")));

    // Opened again: the box is empty, and saving untouched keeps the hash.
    auto w = abre();
    // The tick tells that a password exists. The box itself stays empty, so an empty box at saving
    // has to mean unchanged and not removed.
    EXPECT_TRUE(w->casilla(QStringLiteral("chkContraseña"))->isChecked());
    EXPECT_TRUE(w->campo(26)->text().isEmpty());
    // An edit in another field makes this an ordinary save, in which the password was not touched.
    w->campo(7)->setText(QStringLiteral("TVA"));
    w->guarda_todas_opciones();
    EXPECT_EQ(columna("Contraseña").toString(), huella);

    // "Mostrar Contraseña": one entry is enough.
    w->cmdContra_Click();
    // With the password visible there is no second entry to compare, so txtContra2 is left empty.
    w->casilla(QStringLiteral("ChkMostrar"))->setChecked(true);
    w->findChild<QLineEdit*>(QStringLiteral("txtContra1"))->setText(QStringLiteral("Nueva"));
    w->CmdConfirmar_Click();
    w->guarda_todas_opciones();
    EXPECT_TRUE(verifyPassword(columna("Contraseña").toString(), QStringLiteral("Nueva")));

    // "Cancelar" of the frame, then saving, removes the password.
    w->cmdContra_Click();
    w->CmdCancelar_Click();
    EXPECT_FALSE(w->casilla(QStringLiteral("chkContraseña"))->isChecked());
    // The frame's button only clears the tick; the column is emptied when the window is saved.
    w->guarda_todas_opciones();
    EXPECT_TRUE(columna("Contraseña").toString().isEmpty());
}

TEST_F(Opciones, LoMalTecleadoNoSeGuardaYLaFilaBloqueadaSeDice)
{
    auto v = abre();
    // A relation of 0 between the currencies is refused. The check comes before the settings are
    // written, so the section is still empty after the attempt.
    v->campo(11)->setText(QStringLiteral("0"));
    v->guarda_todas_opciones();
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages().first().contains(QStringLiteral("mayor que 0")));
    EXPECT_TRUE(env.settingsStore().sectionValues(kAppTitle, kSeccionOpciones).isEmpty());
    EXPECT_TRUE(v->marcado());
    v->campo(11)->setText(QStringLiteral("2"));
    v->guarda_todas_opciones();
    // The typed "2" is stored with two decimals and a comma, while the global holds the plain
    // number, replacing the 166.386 of the fixture.
    EXPECT_EQ(ajuste("Opciones", "RelacionPrincipalSecundaria"), u"2,00");
    EXPECT_DOUBLE_EQ(estado().RelacionMonedas, 2);

    // The company row cannot be written (here: a read-only connection): the
    // error is shown, the row keeps its values and the window its mark.
    estado().BaseDatosEmpresa = abrir_base_datos(carpeta.ruta(test::kEmpresa01), true);
    env.windows().clear();
    auto w = abre();
    w->campo(29)->setText(QStringLiteral("OTRA"));
    w->guarda_todas_opciones();
    EXPECT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(w->marcado());
    // Back to an ordinary connection, so the row is read as it is stored and later code can write
    // again.
    estado().BaseDatosEmpresa = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
    EXPECT_NE(columna("Carpeta Imagenes").toString(), u"OTRA");
}

// The main-currency list names each stored value as the rest of the program
// prints it: 1 by "TextoMonedaPrincipal", 2 by "TextoMonedaSecundaria" (with
// nothing set, the names a first start writes). The example company keeps
// its amounts in currency 2, the euro: it shows "Euros", and saving it
// unchanged changes nothing.
TEST_F(Opciones, CadaMonedaPrincipalIdaYVueltaPorLaLista)
{
    {
        auto v = abre();
        QComboBox* lista = v->lista(QStringLiteral("comMonedaPrincipal"));
        EXPECT_EQ(columna("Moneda Principal").toInt(), 2);
        EXPECT_EQ(lista->currentText(), u"Euros");
        // The decimals of the euro are compared before and after because saving the page writes
        // the company row, and an untouched save must not alter them.
        const QVariant decimales = columna("Decimales Euros");
        v->guarda_todas_opciones();
        EXPECT_EQ(columna("Moneda Principal").toInt(), 2);
        EXPECT_EQ(columna("Decimales Euros"), decimales);
    }
    struct Caso {
        int guardada;
        const char* mostrada;
        const char* elegida;
        int escrita;
    };
    // Both stored currencies, each kept and each changed to the other. The list is ordered by
    // stored value, so "Pesetas" at index 0 is saved as 1 and "Euros" at index 1 as 2.
    const Caso casos[] = {
        { 2, "Euros", "Euros", 2 },
        { 2, "Euros", "Pesetas", 1 },
        { 1, "Pesetas", "Pesetas", 1 },
        { 1, "Pesetas", "Euros", 2 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardada);
        SCOPED_TRACE(c.elegida);
        carpeta.pon_datos_empresa({ { QStringLiteral("Moneda Principal"), c.guardada } });
        estado().BaseDatosEmpresa = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
        auto v = abre();
        QComboBox* lista = v->lista(QStringLiteral("comMonedaPrincipal"));
        ASSERT_EQ(lista->count(), 2);
        EXPECT_EQ(lista->itemText(0), u"Pesetas");
        EXPECT_EQ(lista->itemText(1), u"Euros");
        EXPECT_EQ(lista->currentText(), QString::fromUtf8(c.mostrada));
        // Chosen by name, as a person would, so the test does not itself assume the relation
        // between position and stored value.
        lista->setCurrentIndex(lista->findText(QString::fromUtf8(c.elegida)));
        emit lista->activated(lista->currentIndex());
        v->guarda_todas_opciones();
        EXPECT_EQ(columna("Moneda Principal").toInt(), c.escrita);
        EXPECT_EQ(estado().MonedaPrincipal, c.escrita);
        // A new window reads the row again, so this closes the trip: what was chosen is what the
        // next opening shows. The temporary window lives until the end of the expression.
        EXPECT_EQ(abre()->lista(QStringLiteral("comMonedaPrincipal"))->currentText(), QString::fromUtf8(c.elegida));
    }

    // The names rename their own entries and decimals labels at once, and
    // the chosen position keeps naming the main currency.
    auto v = abre();
    // The last case left the company in currency 2, so the second entry is the chosen one and must
    // go from "Euros" to "Pesos" without the choice moving.
    v->campo(9)->setText(QStringLiteral("Soles"));
    v->campo(10)->setText(QStringLiteral("Pesos"));
    QComboBox* lista = v->lista(QStringLiteral("comMonedaPrincipal"));
    EXPECT_EQ(lista->itemText(0), u"Soles");
    EXPECT_EQ(lista->itemText(1), u"Pesos");
    EXPECT_EQ(lista->currentText(), u"Pesos");
    EXPECT_EQ(v->etiqueta(QStringLiteral("etiCampo15"))->text(), u"Soles:");
    EXPECT_EQ(v->etiqueta(QStringLiteral("etiCampo20"))->text(), u"Pesos:");
    v->guarda_todas_opciones();
    // Renaming a currency must not change which one is the main currency: the column keeps 2.
    EXPECT_EQ(columna("Moneda Principal").toInt(), 2);
    auto w = abre();
    EXPECT_EQ(w->lista(QStringLiteral("comMonedaPrincipal"))->itemText(0), u"Soles");
    EXPECT_EQ(w->lista(QStringLiteral("comMonedaPrincipal"))->currentText(), u"Pesos");
    EXPECT_EQ(w->casilla(QStringLiteral("chkDual"))->text(), u"Informacion Dual (Soles y Pesos)");
}

// The wheel over a list box of a page that scrolls leaves its value and
// scrolls the page, unless the person put the focus in the list box.
TEST_F(Opciones, LaRuedaSobreUnaListaSinFocoDesplazaLaPagina)
{
    installWheelFocusRule();
    auto v = abre();
    // Small on purpose: a page that fits whole has no scroll range, and then the wheel would have
    // nothing to move.
    v->resize(640, 260);
    v->show();
    v->activateWindow();
    // Focus and visibility need a window that is really on screen, so the test waits for it before
    // going on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get()));
    // Sends one notch of the wheel downwards, 120 units in Qt's measure, to the middle of the
    // widget.
    const auto gira = [](QWidget* w) {
        const QPointF dentro(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent giro(dentro, w->mapToGlobal(dentro), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &giro);
    };
    for (const char* nombre : { "comMonedaPrincipal", "comPrecios" }) {
        SCOPED_TRACE(nombre);
        QComboBox* lista = v->lista(QString::fromUtf8(nombre));
        ASSERT_TRUE(lista);
        // Goes through the categories until the list box is on the visible page, so the test does
        // not depend on which page holds it.
        for (int fila = 0; fila < v->lvCategorias->count() && !lista->isVisibleTo(v.get()); ++fila)
            v->selecciona_categoria(fila);
        ASSERT_TRUE(lista->isVisible());
        QScrollArea* pagina = nullptr;
        // Climbs from the list box to the nearest scroll area around it, the one that must move.
        for (QWidget* w = lista->parentWidget(); w && !pagina; w = w->parentWidget())
            pagina = qobject_cast<QScrollArea*>(w);
        ASSERT_TRUE(pagina);
        QScrollBar* barra = pagina->verticalScrollBar();
        ASSERT_GT(barra->maximum(), 0) << "the page does not scroll at this size";
        barra->setValue(0);
        // From the first entry a notch down would go to the second, so a wheel that got through
        // would be seen. Setting the index by code does not mark the window, as the check after
        // the turn requires.
        lista->setCurrentIndex(0);
        // The focus is placed outside the list box, which is the condition of the rule being
        // tested.
        v->lvCategorias->setFocus();

        gira(lista);
        EXPECT_EQ(lista->currentIndex(), 0);
        EXPECT_FALSE(v->marcado());
        EXPECT_GT(barra->value(), 0);
        EXPECT_FALSE(lista->hasFocus());

        // With the focus the person put there, the wheel is the list box's.
        lista->setFocus();
        // The same turn now moves the list from entry 0 to 1 and marks the window, since this time
        // it is the person's change.
        gira(lista);
        EXPECT_EQ(lista->currentIndex(), 1);
        EXPECT_TRUE(v->marcado());
        // Puts the stored values back and removes the mark, so the second list box starts from a
        // clean window.
        v->carga_todas_opciones();
    }
}

TEST_F(Opciones, LaCarpetaDeLaNubeSeGuardaEnSeguida)
{
    auto v = abre();
    const QString carpetaNube = env.path(QStringLiteral("nube"));
    QDir().mkpath(carpetaNube);
    env.windows().answerFolder(carpetaNube);
    v->cmdExaminar_Click();
    EXPECT_EQ(ajuste("Opciones", "DirectorioNube"), carpetaNube);
    // Both the setting and the folder the program uses change at once, without passing through the
    // general save.
    EXPECT_EQ(estado().CarpetaCopias, carpetaNube);
    // Cancelling the window's changes does not take it back.
    v->carga_todas_opciones();
    EXPECT_EQ(ajuste("Opciones", "DirectorioNube"), carpetaNube);

    v->campo(1)->clear();
    // The dialog is cancelled with the box empty. The empty folder is stored, and the program goes
    // back to its own folder, "COPIAS".
    env.windows().answerFolder(std::nullopt);
    v->cmdExaminar_Click();
    EXPECT_EQ(estado().CarpetaCopias, u"COPIAS");
    EXPECT_EQ(ajuste("Opciones", "DirectorioNube"), QString());
}

TEST_F(Opciones, ElFicheroDeConfiguracionSoloMarcaEnPantalla)
{
    const QString fichero = env.path(QStringLiteral("bar.config"));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Mixed on purpose: chkDC has "si" in small letters, which does not count as a tick, and
    // chkImporteEntrega says NO although chkTerminarAutomatico, ticked in the same file, forces it
    // on.
    f.write("[General]\r\nchkNIF=SI\r\nchkDC=si\r\nchkTerminarAutomatico=SI\r\nchkImporteEntrega=NO\r\n");
    f.close();
    auto v = abre();
    FileDialogResult r;
    r.files = QStringList { fichero };

    // Another page, or the left button: nothing.
    env.windows().answerFile(r);
    // The right button, but on the company page the window opened with. The queued file answer is
    // not used up here and serves the import that does open the dialog.
    v->importa_fichero_configuracion(Qt::RightButton);
    v->selecciona_categoria(0);
    v->importa_fichero_configuracion(Qt::LeftButton);
    EXPECT_TRUE(env.windows().shown().isEmpty());
    EXPECT_FALSE(v->marcado());

    v->importa_fichero_configuracion(Qt::RightButton);
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown().first().title, u"Abrir archivo de configuración");
    EXPECT_TRUE(v->casilla(QStringLiteral("chkNIF"))->isChecked());
    EXPECT_FALSE(v->casilla(QStringLiteral("chkDC"))->isChecked());
    // The reaction of chkTerminarAutomatico wins over the NO of the file, so the box ends ticked
    // and disabled, just as when loading from the store.
    EXPECT_TRUE(v->casilla(QStringLiteral("chkImporteEntrega"))->isChecked());
    EXPECT_FALSE(v->casilla(QStringLiteral("chkImporteEntrega"))->isEnabled());
    EXPECT_TRUE(v->marcado());
    // The import fills the screen and marks the window; the store stays empty until somebody
    // saves.
    EXPECT_TRUE(env.settingsStore().sectionValues(kAppTitle, kSeccionOpciones).isEmpty());

    // Cancelling the dialog changes nothing.
    v->carga_todas_opciones();
    env.windows().answerFile(std::nullopt);
    v->importa_fichero_configuracion(Qt::RightButton);
    EXPECT_FALSE(v->casilla(QStringLiteral("chkNIF"))->isChecked());
    EXPECT_FALSE(v->marcado());
}

// A right click on the General page, over a label deep inside it, opens the
// file dialog once: the release going up through the page's frames asks
// nothing more.
TEST_F(Opciones, ElClicDerechoSobreLaPaginaAbreElDialogoUnaVez)
{
    auto v = abre();
    v->show();
    v->selecciona_categoria(0);
    auto* hojas = v->findChild<QStackedWidget*>(QStringLiteral("tabFichero"));
    ASSERT_TRUE(hojas);
    QWidget* pagina = hojas->currentWidget();
    ASSERT_TRUE(pagina);
    QLabel* etiqueta = nullptr;
    // Looks for a visible label that is not a direct child of the page, so the release has to pass
    // through at least one frame in between on its way up.
    for (QLabel* l : pagina->findChildren<QLabel*>())
        if (l->isVisible() && l->parentWidget() != pagina && !etiqueta)
            etiqueta = l;
    ASSERT_TRUE(etiqueta);
    env.windows().answerFile(std::nullopt);
    // A release without a press is enough, since the page reacts to the button going up.
    QTest::mouseRelease(etiqueta, Qt::RightButton, {}, QPoint(2, 2));
    int dialogos = 0;
    // Counts just the file dialogs among all that was shown. If each frame answered the same
    // release, there would be more than one.
    for (const ScriptedWindowServices::Shown& s : env.windows().shown())
        dialogos += s.kind == u"open";
    EXPECT_EQ(dialogos, 1);
}

TEST_F(Opciones, LosVisoresYElTecladoAbrenModalesSinTocarLaMarca)
{
    // The three forms are replaced by name with the false window, so the buttons open something
    // that closes by itself and the modal call returns.
    for (const char* nombre : { "frmHistoricoLog", "FrmHistoricoLey", "frmTeclado" })
        registra_formulario(QString::fromUtf8(nombre), [] { return new VentanaFalsa; });
    VentanaFalsa::abiertas = 0;
    VentanaFalsa::respuesta = QString();
    auto v = abre();
    v->cmdHistoricoLog_Click();
    v->cmdTransaciones_Click();
    EXPECT_EQ(VentanaFalsa::abiertas, 2);
    EXPECT_FALSE(v->marcado());
    // With an edit pending, opening a viewer must not remove the mark either.
    v->campo(7)->setText(QStringLiteral("TVA"));
    v->cmdHistoricoLog_Click();
    EXPECT_TRUE(v->marcado());

    // The keyboard before any field lost the focus changes nothing.
    VentanaFalsa::respuesta = QStringLiteral("IGIC");
    // Reloading removes the mark left by the edit, so a mark found after the keyboard could come
    // only from the keyboard.
    v->carga_todas_opciones();
    v->btnTeclado_Click();
    // Two viewers at first, one more with the edit pending and then the keyboard: 2 + 1 + 1 = 4.
    EXPECT_EQ(VentanaFalsa::abiertas, 4);
    EXPECT_FALSE(v->marcado());
    // The answer is static and would reach the next test that opens a false window.
    VentanaFalsa::respuesta = QString();
}

TEST_F(Opciones, BackofficeDeCashlogyAUnPuertoLocal)
{
    auto v = abre();
    // Before there is a connection the button gives a message and sends nothing.
    v->cmdBackOfiicelogy_Click();
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Cajón no activo espere a que se conecte") });

    QTcpServer servidor;
    // No port is given, so the system picks a free one. It is stored as the setting below, before
    // the connection reads it.
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    pon("Opciones", "IpcashLogy", "127.0.0.1");
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("PuertocashLogy"), QString::number(servidor.serverPort()));
    // The connector program is outside: here it is taken as running.
    dispositivos::cashlogy().lanza_conector = [](const QString&) { return true; };
    // With the connector's start and its running check both answered true, the connection goes
    // straight to the local server.
    dispositivos::cashlogy().conector_en_marcha = [] { return true; };
    dispositivos::conexion_cashlogy().bntConnect_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.hasPendingConnections(); }, 3000));
    QTcpSocket* par = servidor.nextPendingConnection();
    QByteArray recibido;
    // Gathers what arrives until it ends as expected, because TCP may deliver one message in
    // several pieces. The wait runs the event loop, which moves both ends of the connection in
    // this one thread.
    auto espera = [&](const QByteArray& fin) {
        return QTest::qWaitFor([&] {
            recibido += par->readAll();
            return recibido.endsWith(fin);
        }, 3000);
    };
    ASSERT_TRUE(espera("#I#"));
    // The answer to the opening message. The device counts as active once it has been read, and
    // the back office button needs that state.
    par->write("#0#2.1#");
    ASSERT_TRUE(QTest::qWaitFor([] { return dispositivos::cashlogy().CashlogyActivo; }, 3000));
    // Drops the opening exchange, so the check on the beginning of the text sees the back office
    // command alone.
    recibido.clear();
    v->cmdBackOfiicelogy_Click();
    ASSERT_TRUE(espera("#1#"));
    EXPECT_TRUE(recibido.startsWith("#G#1#1#1#1#1#1#1#1#1#1#1#")) << recibido.toStdString();
    // The connection belongs to the whole program and not to this test, so it is closed here,
    // while the local server still exists.
    dispositivos::cierra_conexion_cashlogy();
}

namespace {

// The company on the test server, behind a link the test cuts.
class OpcionesTrasEnlace : public test::ServidorTrasEnlace, public Opciones {
protected:
    void SetUp() override
    {
        // The skip is placed in SetUp because GoogleTest then leaves out the test body; in a
        // constructor it could not.
        if (!hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
    }
};

} // namespace

// The server gone and its loss told by a read elsewhere: "Guardar", pressed
// twice, says each time that the options were not saved, and the window
// keeps its edits and its mark.
TEST_F(OpcionesTrasEnlace, UnGuardadoFallidoSeDiceTrasAvisarseLaPerdida)
{
    auto v = abre();
    // The edit is made while the link still works, so what fails later is the save and not the
    // loading.
    v->campo(29)->setText(QStringLiteral("FOTOS"));
    ASSERT_TRUE(v->marcado());
    enlace().corta();
    try {
        // Another part of the program reads through the same connection, finds it lost and tells
        // the person. The save is tried after that, when the loss is already known.
        estado().BaseDatosEmpresa->openRecordset(QStringLiteral("SELECT * FROM [Datos Empresa]"), db::RecordsetType::Snapshot);
        FAIL() << "el servidor sigue respondiendo";
    } catch (const VqError& e) {
        // Another error number would mean that the read failed for a different reason, and the
        // rest would prove nothing.
        ASSERT_EQ(e.numero(), db::dberr::NetworkError);
        env.windows().clear();
        muestra_error(e);
        ASSERT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() });
    }
    // Twice, because a failure told once must not silence the next: a quiet second attempt would
    // look like a successful save.
    for (int vez = 0; vez < 2; ++vez) {
        env.windows().clear();
        v->guarda_todas_opciones();
        // The list is emptied before each attempt, so exactly one message must come from this
        // press. Other texts may appear beside it, hence the filter.
        EXPECT_EQ(env.windows().messages().filter(QStringLiteral("No se pudo guardar")).size(), 1)
            << vez << ": " << env.windows().messages().join(u'|').toStdString();
        EXPECT_TRUE(v->marcado());
    }
    // The row can be read only with the link restored. It must not hold "FOTOS", as no attempt
    // reached the server.
    enlace().repara();
    EXPECT_NE(columna("Carpeta Imagenes").toString(), u"FOTOS");
}
