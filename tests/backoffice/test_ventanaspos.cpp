// The dining-room map and the command-bar editor opened from the back office:
// the menu entry opens the map modal in layout mode, the toolbar opens the
// editor once, not modal.
#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/login.h"
#include "forms/formularios.h"
#include "pos/frmcomedor.h"
#include "pos/organizarmenutpv.h"
#include "pos/registro.h"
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

class VentanasPos : public ::testing::Test {
protected:
    void SetUp() override
    {
        registra_actualizador([] { return QStringList(); });
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {}, { QStringLiteral("C51") });
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("ANA");
        estado().NombreEmpresa = QStringLiteral("BAR");
        pos::registra_modulo();
        w = std::make_unique<frmVenquor>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->fin_programa = [] {};
        w->selector_empresa = [] {};
    }
    void TearDown() override
    {
        w.reset();
        estado().BaseDatosEmpresa.reset();
        registra_login({});
        registra_actualizador({});
        cierra_base_usuarios();
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::unique_ptr<frmVenquor> w;
};

TEST_F(VentanasPos, ElMenuAbreElMapaEnModoDiseno)
{
    bool visto = false;
    bool modoEleccion = true;
    QTimer::singleShot(0, [&] {
        auto* mapa = qobject_cast<pos::frmComedor*>(QApplication::activeModalWidget());
        if (!mapa)
            return;
        visto = mapa->cargado();
        modoEleccion = mapa->VerTicket();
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
    w->toolAlquiler_ButtonClick(QStringLiteral("invitaciones"));
    const auto editores = w->findChildren<pos::OrganizarMenuTpv*>();
    ASSERT_EQ(editores.size(), 1);
    EXPECT_FALSE(editores[0]->isHidden());
    EXPECT_FALSE(editores[0]->isModal());
    EXPECT_EQ(editores[0]->organizador().boton(11).comando, QStringLiteral("Terminar"));
}

} // namespace
