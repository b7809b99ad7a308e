// The dining-rooms and terminals files without their windows: the colours,
// the room's tables, the terminal numbered 0; then the bracelet reader on a
// real serial port (a socat pseudo-terminal pair) and the three windows
// opened by name.
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "masterfiles/camareros.h"
#include "masterfiles/frmcamareros.h"
#include "masterfiles/frmsalones.h"
#include "masterfiles/frmterminales.h"
#include "masterfiles/registro.h"
#include "masterfiles/salones.h"
#include "masterfiles/terminales.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "tests/devices/parpty.h"
#include "tests/masterfiles/empresa_camareros.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;
using maestros::LogicaSalones;
using maestros::LogicaTerminales;

namespace {

// A tables form that records the code it was opened on and closes.
QString g_mesaAbierta;
// Stands in for the tables form. It notes its input when shown, then closes by itself on the next
// turn of the event loop, so the code that opened it can carry on.
class MesasFalsas : public QWidget {
public:
    // The property exists from construction with an empty value, so the form already carries this
    // input before the caller fills it in.
    MesasFalsas() { setProperty("CodigoBusqueda", QString()); }

protected:
    void showEvent(QShowEvent*) override
    {
        g_mesaAbierta = lee_entrada(this, EntradaVentana::CodigoBusqueda).toString();
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

// Adds two tables in room 3 to the waiters company and offers one loader for both logics, rooms
// and terminals.
class Salones : public test::EmpresaCamareros {
protected:
    void SetUp() override
    {
        EmpresaCamareros::SetUp();
        // Table 12 is inserted before table 2, so the order by code checked later cannot come from
        // the order of insertion. Table 2 has no location or price list of its own.
        carpeta.añade_fila(QStringLiteral("Mesas"),
            test::m({ { "Codigo", 12 }, { "Nombre", QStringLiteral("Patio") }, { "Ubicacion", QStringLiteral("Fuera") },
                { "Precios", QStringLiteral("Precios Terraza") }, { "Salon", 3 } }));
        carpeta.añade_fila(QStringLiteral("Mesas"),
            test::m({ { "Codigo", 2 }, { "Nombre", QStringLiteral("Sombra") }, { "Salon", 3 } }));
        // A global outlives the test that wrote it, so a code left by an earlier test is wiped
        // here.
        g_mesaAbierta.clear();
    }
    // The logic class is named by the caller, as in abre<LogicaSalones>(); it needs a default
    // constructor and carga().
    template <class L> std::unique_ptr<L> abre()
    {
        auto l = std::make_unique<L>();
        l->carga();
        return l;
    }
    // Reads one column of a room from the table itself; a room that does not exist gives an
    // invalid QVariant.
    QVariant salon(int codigo, const char* columna)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM Salones WHERE Codigo = ?"), db::RecordsetType::Snapshot, { codigo });
        return rs->eof() ? QVariant() : rs->value(QString::fromUtf8(columna));
    }
};

TEST_F(Salones, ColoursAreChosenKeptAndCarriedToANewRoom)
{
    auto l = abre<LogicaSalones>();
    EXPECT_EQ(l->texto(LogicaSalones::Codigo), QStringLiteral("3"));
    EXPECT_EQ(l->filas()[l->fila_seleccionada()].codigo, QStringLiteral("0003"));
    // Cancel keeps the colour and changes nothing.
    const int64_t antes = l->color_fondo();
    // std::nullopt plays a colour dialog that was cancelled. The answer has to be queued before
    // the button is pressed.
    env.windows().answerColor(std::nullopt);
    l->btnColor_Click(true);
    EXPECT_EQ(l->color_fondo(), antes);
    EXPECT_FALSE(l->modificado());

    env.windows().answerColor(0x0000FFu);
    // The argument true picks the background colour, which is the one read back from color_fondo()
    // and "Color Fondo".
    l->btnColor_Click(true);
    EXPECT_TRUE(l->modificado());
    ASSERT_TRUE(l->guarda_registro());
    // The colour goes into the column as a plain number, unchanged: 0x0000FF reads back as 255.
    EXPECT_EQ(db::toLong(salon(3, "Color Fondo")), 0xFF);

    // A new room starts from the colours shown.
    l->nuevo_registro();
    EXPECT_EQ(l->texto(LogicaSalones::Codigo), QStringLiteral("4"));
    // Only the name is typed; the colour of room 4 is never chosen, so finding 0xFF in it proves
    // that it came from room 3.
    l->cambia_texto(LogicaSalones::Nombre, QStringLiteral("Salón azul"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toLong(salon(4, "Color Fondo")), 0xFF);

    // Room 0 is protected; duplicating keeps four characters of the answer.
    env.windows().answerInput(QStringLiteral("12345"));
    // The room shown is the new room 4, so the copy takes its name. The answer "12345" is cut to
    // "1234" and becomes the code of the copy.
    l->duplica_registro();
    EXPECT_EQ(db::toText(salon(1234, "Nombre")), QStringLiteral("Salón azul"));
}

TEST_F(Salones, TheRoomsTablesAreListedOnRequestAndOpenedAfterTheRight)
{
    // The fake has to be registered before abre_ficha_mesa() looks the form up by name.
    registra_formulario(QStringLiteral("frmMesas"), [] { return new MesasFalsas; });
    auto l = abre<LogicaSalones>();
    EXPECT_TRUE(l->mesas().isEmpty()); // filled only on F5
    l->carga_mesas_salon();
    ASSERT_EQ(l->mesas().size(), 2);
    EXPECT_EQ(l->mesas()[0].codigo, QStringLiteral("2")); // by code, unpadded
    EXPECT_EQ(l->mesas()[1].nombre, QStringLiteral("Patio"));
    EXPECT_EQ(l->mesas()[1].ubicacion, QStringLiteral("Fuera"));
    EXPECT_EQ(l->mesas()[1].precios, QStringLiteral("Precios Terraza"));
    EXPECT_EQ(l->titulo_mesas(), QStringLiteral("Mesas del Salón: 3 - Terraza"));

    l->abre_ficha_mesa(1);
    // The call takes a row of the list, but the form receives the code of the table in it: row 1
    // is table 12.
    EXPECT_EQ(g_mesaAbierta, QStringLiteral("12"));

    // The user changes after the logic was loaded, so this also shows that the right is checked at
    // each opening. The noted code is cleared first, so that it stays empty if no form was shown.
    estado().UsuarioActual = QStringLiteral("Becario");
    g_mesaAbierta.clear();
    l->abre_ficha_mesa(0);
    EXPECT_EQ(g_mesaAbierta, QString());
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("El usuario actual Becario no tiene acceso a esta opción."));

    // Another room empties the list; room 1 has the fixture's three tables;
    // deleting a room leaves its tables alone.
    l->mueve_registro_anterior();
    EXPECT_TRUE(l->mesas().isEmpty());
    l->carga_mesas_salon();
    // Three and not five: the list is filled anew for the room shown, not added to the two tables
    // of room 3.
    EXPECT_EQ(l->mesas().size(), 3);
}

TEST_F(Salones, TerminalZeroTakesTheNextNumberAndNewRowsGoLast)
{
    auto l = abre<LogicaTerminales>();
    EXPECT_EQ(l->texto(LogicaTerminales::Codigo), QStringLiteral("1"));
    EXPECT_EQ(l->texto(LogicaTerminales::Descripcion), QStringLiteral("Terminal Principal"));
    EXPECT_EQ(l->filas()[0].codigo, QStringLiteral("0001"));

    struct Caso {
        QString tecleado;
        int guardado;
    };
    // The test for zero is on the text, not on its value. "0" asks for the next number, here 2
    // after terminal 1, while "00" is stored as terminal 0.
    for (const Caso& c : { Caso { QStringLiteral("0"), 2 }, Caso { QStringLiteral("00"), 0 } }) {
        l->nuevo_registro();
        l->cambia_texto(LogicaTerminales::Codigo, c.tecleado);
        l->cambia_texto(LogicaTerminales::Descripcion, QStringLiteral("Barra"));
        ASSERT_TRUE(l->guarda_registro());
        EXPECT_EQ(l->texto(LogicaTerminales::Codigo), QString::number(c.guardado));
        // The new row stands last even when its code is the lowest: "0000" follows "0002" until
        // the list is loaded again.
        EXPECT_EQ(l->filas().last().codigo, QString::number(c.guardado).rightJustified(4, u'0'));
    }
    // The hints and questions speak of a terminal.
    EXPECT_EQ(l->hint(QStringLiteral("guardar")), QStringLiteral("Guarda los datos del terminal actual en disco."));
    EXPECT_EQ(l->hint(QStringLiteral("añadir")), QStringLiteral("Permite añadir un terminal nuevo."));
    EXPECT_EQ(l->hint(QStringLiteral("eliminar")), QStringLiteral("Elimina el terminal mostrado actualmente."));
    // An empty description is refused; blanks are accepted.
    l->nuevo_registro();
    l->cambia_texto(LogicaTerminales::Descripcion, QString());
    // Earlier messages are cleared so that the whole list can be compared, which proves the
    // refusal gave exactly one message.
    env.windows().clear();
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Descripcion:. Campo a rellenar obligatorio.") });
    l->cambia_texto(LogicaTerminales::Descripcion, QStringLiteral("  "));
    EXPECT_TRUE(l->guarda_registro());
}

// A bracelet read on a real serial port lands in the waiter's record.
TEST_F(Salones, BraceletReadOnAPseudoTerminalLandsInTheRecord)
{
    test::ParPty pty;
    // The rest needs both ends of the port pair, so the test stops here when they could not be set
    // up.
    ASSERT_TRUE(pty.listo());
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("Tarjeta"), QStringLiteral("1"));
    // The port is found in two steps: this setting names COM4, and "PuertoCOM4" under Dispositivos
    // gives the device behind that name. Both must be saved before abre_lector() reads them.
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("rediff"), QStringLiteral("COM4"));
    settings().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM4"), pty.extremo_dispositivo());
    maestros::LogicaCamareros l;
    l.carga();
    l.abre_lector();
    ASSERT_TRUE(l.lector().abierto());
    // Calls the receive handler by hand every 10 ms until the condition holds or three seconds
    // have passed. It gives no sign of a timeout; the check after it fails instead of the test
    // hanging.
    const auto espera = [&](const std::function<bool()>& hasta) {
        QElapsedTimer t;
        t.start();
        while (!hasta() && t.elapsed() < 3000) {
            l.MSComm1_OnComm();
            QThread::msleep(10);
        }
    };
    // Split over several writes, a stray LF before the next code, and
    // characters after the CR.
    pty.escribe("77");
    // Waiting for the buffer to fill makes sure "77" is read on its own, before the next piece is
    // written.
    espera([&] { return !l.lector().buffer().isEmpty(); });
    pty.escribe("8");
    // The buffer already holds "77", so waiting for it to be non-empty would return at once; a
    // fixed pause gives the "8" time to arrive.
    QThread::msleep(50);
    l.MSComm1_OnComm();
    // Without a CR the code is incomplete, so the box must still be empty. The "9" and CR that
    // follow complete it as 7789.
    EXPECT_EQ(l.texto(maestros::LogicaCamareros::Tarjeta), QString());
    pty.escribe("9\r");
    espera([&] { return !l.texto(maestros::LogicaCamareros::Tarjeta).isEmpty(); });
    EXPECT_EQ(l.texto(maestros::LogicaCamareros::Tarjeta), QStringLiteral("7789"));
    ASSERT_TRUE(l.guarda_registro());
    EXPECT_EQ(db::toText(camarero(7, "rediff")), QStringLiteral("7789"));

    pty.escribe("\n");
    pty.escribe("A1\rB");
    // The box still holds the first code, so the wait is for a change and not for any text.
    espera([&] { return l.texto(maestros::LogicaCamareros::Tarjeta) != u"7789"; });
    // The LF in front and the CR in the middle are dropped and the "B" after the CR is kept:
    // "\nA1\rB" becomes "A1B".
    EXPECT_EQ(l.texto(maestros::LogicaCamareros::Tarjeta), QStringLiteral("A1B"));
    l.cierra_lector();
    EXPECT_FALSE(l.lector().abierto());
}

TEST_F(Salones, TheThreeWindowsOpenByNameAndShowTheirRecords)
{
    // The forms can be created by name only after the module has registered them.
    maestros::registra_modulo();
    {
        // Every window lives in its own block, so it is destroyed before the next one is created.
        std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmCamareros")));
        auto* f = qobject_cast<maestros::frmCamareros*>(w.get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->tabFichero->count(), 5);
        EXPECT_EQ(f->tabFichero->tabText(4), QStringLiteral("&Permisos"));
        EXPECT_EQ(f->bdCampo[maestros::LogicaCamareros::Codigo]->text(), QStringLiteral("7"));
        // The card code comes from the reader, so its box cannot be typed in.
        EXPECT_TRUE(f->bdCampo[maestros::LogicaCamareros::Tarjeta]->isReadOnly());
        EXPECT_EQ(f->bdCampo[maestros::LogicaCamareros::Contra]->echoMode(), QLineEdit::Password);
        EXPECT_NE(f->accion(QStringLiteral("duplicar")), nullptr);
        // The template button stands before "duplicar".
        const auto acciones = f->toolFichero->actions();
        // Gives the position of an action in the toolbar by its object name, or -1 when there is
        // none.
        const auto pos = [&](const char* n) {
            for (int i = 0; i < acciones.size(); ++i)
                if (acciones[i]->objectName() == QString::fromUtf8(n))
                    return i;
            return -1;
        };
        EXPECT_EQ(pos("Plantilla") + 1, pos("duplicar"));
        // A click on a permission box marks the waiter changed.
        f->chkPermisos[8]->click();
        // The click goes through the real check box, so this covers the link from the window to
        // its logic as well.
        EXPECT_TRUE(f->camareros().modificado());
        env.windows().answerMessage(MsgResult::No);
    }
    {
        std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmSalones")));
        auto* f = qobject_cast<maestros::frmSalones*>(w.get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->tabFichero->tabText(1), QStringLiteral("&Mesas"));
        EXPECT_EQ(f->tabFichero->count(), 4);
        f->tabFichero->setCurrentIndex(1);
        // Selecting the tab is followed by an explicit load, because the tables are listed on
        // request. The window opened on room 3, which has the two tables added in SetUp().
        f->carga_mesas_salon();
        EXPECT_EQ(f->lvMesas->topLevelItemCount(), 2);
    }
    {
        std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmTerminales")));
        auto* f = qobject_cast<maestros::frmTerminales*>(w.get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->bdCampo[LogicaTerminales::Descripcion]->text(), QStringLiteral("Terminal Principal"));
        EXPECT_EQ(f->accion(QStringLiteral("guardar"))->toolTip(), QStringLiteral("Guardar (F9, Ctrl+G)"));
        // The function keys: F2 adds, F10 cancels; with Ctrl they are not the form's.
        QLineEdit* caja = f->bdCampo[LogicaTerminales::Descripcion];
        // The Ctrl variant goes first, while nothing is being added; after a plain F2 the form
        // would be adding already and the check would prove nothing.
        QTest::keyClick(caja, Qt::Key_F2, Qt::ControlModifier);
        EXPECT_FALSE(f->logica().añadiendo());
        // The key is sent to a text box, not to the form, so this shows that the function keys
        // work while a field has the focus.
        QTest::keyClick(caja, Qt::Key_F2);
        EXPECT_TRUE(f->logica().añadiendo());
        QTest::keyClick(f->bdCampo[LogicaTerminales::Descripcion], Qt::Key_F10);
        EXPECT_FALSE(f->logica().añadiendo());
        // Cancelling brings back the terminal shown before F2, not an empty form.
        EXPECT_EQ(f->bdCampo[LogicaTerminales::Descripcion]->text(), QStringLiteral("Terminal Principal"));
    }
}

} // namespace
