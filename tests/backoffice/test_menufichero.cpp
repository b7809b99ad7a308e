// The "Fichero" entries of the tables and reservations files open the real
// windows: the tables file beside the others, the reservations file modally.
#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/login.h"
#include "core/menusempresa.h"
#include "masterfiles/frmmesas.h"
#include "masterfiles/frmreservas.h"
#include "masterfiles/registro.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vq;

// Triggers two entries of the main window for a user who holds right C51 and checks which window
// comes up. The module is registered and the company opened before the main window is built. That
// window has an inner scope of its own, so it is destroyed before the company database is released
// and the updater is unregistered.
TEST(MenuFichero, MesasAndReservasOpenTheirFiles)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    registra_actualizador([] { return QStringList(); });
    carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {}, { QStringLiteral("C51") });
    carpeta.abre();
    estado().UsuarioActual = QStringLiteral("ANA");
    maestros::registra_modulo();
    {
        backoffice::frmVenquor w;
        // The window lives on the stack, so Qt must not delete it when it closes.
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.fin_programa = [] {};
        w.selector_empresa = [] {};
        muestra_menus_empresa();
        w.show();
        w.actualiza_disponibles();

        ASSERT_TRUE(w.entrada(QStringLiteral("mnuFicMesas"))->isEnabled());
        w.entrada(QStringLiteral("mnuFicMesas"))->trigger();
        ASSERT_EQ(w.mdi->subWindowList().size(), 1);
        EXPECT_NE(qobject_cast<maestros::frmMesas*>(w.mdi->subWindowList().first()->widget()), nullptr);

        bool reservas = false;
        // Armed before the trigger because a modal window holds trigger() until it closes. The
        // timer fires inside that window's event loop, records its type and closes it so the test
        // can go on.
        QTimer::singleShot(200, [&] {
            if (auto* f = qobject_cast<maestros::frmReservas*>(QApplication::activeModalWidget())) {
                reservas = true;
                f->close();
            }
        });
        ASSERT_TRUE(w.entrada(QStringLiteral("mnuFicReservas"))->isEnabled());
        w.entrada(QStringLiteral("mnuFicReservas"))->trigger();
        EXPECT_TRUE(reservas);
        EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
    }
    estado().BaseDatosEmpresa.reset();
    registra_actualizador({});
    cierra_base_usuarios();
}
