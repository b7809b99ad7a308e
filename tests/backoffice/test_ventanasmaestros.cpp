// The articles file opened from the back office: the menu entry and the
// toolbar button open it modal, on the last article.
#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/login.h"
#include "masterfiles/articulos.h"
#include "masterfiles/frmarticulos.h"
#include "masterfiles/registro.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::backoffice;

namespace {

// Opens the articles form through the main window's two routes and compares the reference it shows
// with that of a row added in SetUp. The form is modal, so a timer queued before the command reads
// and closes it from inside its event loop. The window is never shown, and TearDown releases it
// before the company database.
class VentanasMaestros : public ::testing::Test {
protected:
    void SetUp() override
    {
        registra_actualizador([] { return QStringList(); });
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {}, { QStringLiteral("C41") });
        carpeta.abre();
        // The tests expect the form to open on this row, so its reference is what both routes must
        // return.
        carpeta.añade_fila(QStringLiteral("Articulos"),
            { { QStringLiteral("Referencia"), QStringLiteral("ZZ9") }, { QStringLiteral("Descripcion"), QStringLiteral("Ultimo") } });
        estado().UsuarioActual = QStringLiteral("ANA");
        estado().NombreEmpresa = QStringLiteral("BAR");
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
    // Runs the command and returns the reference the modal form showed.
    QString abre_con(const std::function<void()>& orden)
    {
        // Stays empty if no articles form is the active modal widget, and the comparison with ZZ9
        // then fails.
        QString visto;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<maestros::frmArticulos*>(QApplication::activeModalWidget());
            if (!f)
                return;
            // Field 0 is read while the form is still open; closing it then lets the command
            // return.
            visto = f->articulos().texto(0);
            f->close();
        });
        // Blocks until the timer's function has closed the form, so the captured local is filled
        // and still alive when it is returned.
        orden();
        return visto;
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::unique_ptr<frmVenquor> w;
};

TEST_F(VentanasMaestros, MenuAndToolbarOpenTheArticlesFile)
{
    EXPECT_EQ(abre_con([&] { w->ejecuta_orden(QStringLiteral("mnuFicArticulos")); }), QStringLiteral("ZZ9"));
    EXPECT_EQ(abre_con([&] { w->toolAlquiler_ButtonClick(QStringLiteral("articulos")); }), QStringLiteral("ZZ9"));
    // Neither route may have raised a message box; if one did, its text is printed with the
    // failure.
    EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
}

} // namespace
