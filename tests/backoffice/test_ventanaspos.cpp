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
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {}, { QStringLiteral("C51"), QStringLiteral("C41") });
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("ANA");
        estado().NombreEmpresa = QStringLiteral("BAR");
        pos::registra_modulo();
        maestros::registra_modulo();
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

TEST_F(VentanasPos, MenuAndToolbarOpenTheArticlesFile)
{
    carpeta.añade_fila(QStringLiteral("Articulos"),
        { { QStringLiteral("Referencia"), QStringLiteral("ZZ9") }, { QStringLiteral("Descripcion"), QStringLiteral("Ultimo") } });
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

} // namespace
