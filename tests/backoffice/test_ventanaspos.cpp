// Windows opened from the back office: the menu entry opens the dining-room
// map modal in layout mode, the toolbar opens the command-bar editor once,
// not modal; the menu entry and the toolbar button open the articles file
// modal, on the last article.
#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/login.h"
#include "forms/formularios.h"
#include "masterfiles/articulos.h"
#include "masterfiles/frmarticulos.h"
#include "masterfiles/registro.h"
#include "controls/briskobutton.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/personal/frmcontrolpresencia.h"
#include "pos/personal/informecontrolpersonal.h"
#include "pos/pantalla/organizarmenutpv.h"
#include "pos/registro.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::backoffice;

namespace {

// Drives the point-of-sale forms and the articles form through the main window's commands, with
// the company open and both modules registered. Modal forms are handled by a zero timer queued
// before the command, which runs inside the form's event loop, notes what the test needs and ends
// the form. The command editor is not modal, so it is looked up directly among the window's
// children.
class VentanasPos : public ::testing::Test {
protected:
    void SetUp() override
    {
        registra_actualizador([] { return QStringList(); });
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {}, { QStringLiteral("C51"), QStringLiteral("C41") });
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("ANA");
        estado().NombreEmpresa = QStringLiteral("BAR");
        pos::registra_modulo();
        maestros::registra_modulo();
        w = test::crea_ventana_principal();
    }
    void TearDown() override { test::cierra_programa(w); }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::unique_ptr<frmVenquor> w;
};

TEST_F(VentanasPos, ElMenuAbreElMapaEnModoDiseno)
{
    bool visto = false;
    // Starts as true, the opposite of what is expected, so the test also fails if the map never
    // opens and nothing is read.
    bool modoEleccion = true;
    QTimer::singleShot(0, [&] {
        auto* mapa = qobject_cast<pos::frmComedor*>(QApplication::activeModalWidget());
        if (!mapa)
            return;
        visto = mapa->cargado();
        modoEleccion = mapa->VerTicket();
        // Leaves through the toolbar's own exit command, which must end the modal form for the
        // order below to return.
        mapa->toolFichero_ButtonClick(QStringLiteral("salir"));
    });
    w->ejecuta_orden(QStringLiteral("mnuFicComedor"));
    EXPECT_TRUE(visto);
    EXPECT_FALSE(modoEleccion);
    EXPECT_TRUE(env.windows().shown().isEmpty());
}

TEST_F(VentanasPos, LaBarraAbreUnSoloEditorDeComandos)
{
    w->toolAlquiler_ButtonClick(QStringLiteral("invitaciones"));
    // The second click must not make another editor: the search below has to find exactly one.
    w->toolAlquiler_ButtonClick(QStringLiteral("invitaciones"));
    const auto editores = w->findChildren<pos::OrganizarMenuTpv*>();
    ASSERT_EQ(editores.size(), 1);
    EXPECT_FALSE(editores[0]->isHidden());
    EXPECT_FALSE(editores[0]->isModal());
    EXPECT_EQ(editores[0]->organizador().boton(11).comando, QStringLiteral("Terminar"));
}

TEST_F(VentanasPos, MenuAndToolbarOpenTheArticlesFile)
{
    carpeta.añade_fila(QStringLiteral("Articulos"),
        { { QStringLiteral("Referencia"), QStringLiteral("ZZ9") }, { QStringLiteral("Descripcion"), QStringLiteral("Ultimo") } });
    // Returns the reference shown by the modal form, or an empty string if another form or none
    // was active.
    const auto abre_con = [&](const std::function<void()>& orden) {
        QString visto;
        QTimer::singleShot(0, [&] {
            if (auto* f = qobject_cast<maestros::frmArticulos*>(QApplication::activeModalWidget())) {
                visto = f->articulos().texto(0);
                f->close();
            }
        });
        orden();
        return visto;
    };
    EXPECT_EQ(abre_con([&] { w->ejecuta_orden(QStringLiteral("mnuFicArticulos")); }), QStringLiteral("ZZ9"));
    EXPECT_EQ(abre_con([&] { w->toolAlquiler_ButtonClick(QStringLiteral("articulos")); }), QStringLiteral("ZZ9"));
    EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
}

TEST_F(VentanasPos, ElPersonalFichaDesdeElMenuYElInformeSumaSusHoras)
{
    // Clears the clock-in records and the staff, so that the total at the end comes only from the
    // two records made here.
    estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM ControlPersonal"));
    estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM Camareros"));
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("INSERT INTO Camareros (Codigo, Nombre, Contra) VALUES (?, ?, ?)"),
        { 4, QStringLiteral("Marta"), QStringLiteral("4321") });
    // Taken once, so the entry, the exit and the report's filter share one date even if midnight
    // passes during the test.
    const QDate hoy = QDate::currentDate();
    auto ficha = [&](const QTime& hora, int operacion) {
        QString ofrecida;
        // The hour and the operation are copied into the timer's function; what it writes to is
        // captured by reference, as ficha waits until the form has ended.
        QTimer::singleShot(0, [&, hora, operacion] {
            auto* reloj = qobject_cast<pos::frmControlPresencia*>(QApplication::activeModalWidget());
            if (!reloj)
                return;
            // Replaces the form's clock before any key is pressed, so the recorded times are exact
            // and do not depend on when the test runs.
            reloj->reloj = [hoy, hora] { return QDateTime(hoy, hora); };
            // The digits spell the password 4321 stored above for Marta, typed one key at a time.
            for (int d : { 4, 3, 2, 1 })
                reloj->btnNumero_Click(d);
            reloj->s_Click(0);
            // Read before the operation is chosen: a hidden first button means that the form
            // offers the exit, a visible one the entry.
            ofrecida = reloj->CmdOperacion(0)->isHidden() ? pos::kSalida : pos::kEntrada;
            reloj->CmdOperacion_Click(operacion);
        });
        // The answer is queued beforehand because the message box comes up while the command is
        // still running.
        env.windows().answerMessage(MsgResult::Ok);
        w->ejecuta_orden(QStringLiteral("mnuControlPresencia"));
        return ofrecida;
    };
    EXPECT_EQ(ficha(QTime(8, 0), 0), pos::kEntrada);
    // The exit is offered only because the first call left an entry open, so the order of these
    // two calls matters.
    EXPECT_EQ(ficha(QTime(16, 30), 1), pos::kSalida);
    EXPECT_EQ(env.windows().messages(),
        (QStringList { QStringLiteral("Ha Realizado la Entrada\r\n              Con Exito"),
            QStringLiteral("Ha Realizado la Salida\r\n              Con Exito") }));

    // First and last day are the same, so the report covers just today.
    pos::FiltroInformeHoras filtro;
    filtro.inicio = hoy;
    filtro.fin = hoy;
    // From 8:00 to 16:30 there are 8 hours and 30 minutes: 8 × 60 + 30 = 510.
    EXPECT_EQ(pos::carga_informe_horas(filtro).minutos_totales, 510);
}

} // namespace
