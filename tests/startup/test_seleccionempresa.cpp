/*
 * Drives the company selection window and the small helper windows against a real folder of
 * company files. Entorno puts the files in place, and a test sets estado() and the settings it
 * needs before it builds the window; results are checked in the widgets, in estado(), on disk and
 * in the messages the environment records. The wait windows are registered as pointers to locals,
 * so those tests deregister them before they return.
 */
#include "core/empresa.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "startup/frmmensaje.h"
#include "startup/frmseleccionempresa.h"
#include "platform/ui/iconos.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;

namespace {
// The member order matters: carpeta is built from env, so env must come first; on the way out
// carpeta goes first and restores the working folder while env still exists.
struct Entorno {
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    void empresa(const char* fichero, int codigo, const char* nombre, int anyo)
    {
        carpeta.añade_empresa(QString::fromUtf8(fichero), codigo, QString::fromUtf8(nombre), anyo);
    }
};

// Reads a column from top to bottom, so that a comparison checks both the texts and the row order;
// an empty list gives an empty result.
QStringList columna(QTreeWidget* lv, int c)
{
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        r << lv->topLevelItem(i)->text(c);
    return r;
}
} // namespace

TEST(SeleccionEmpresa, ListsAndOpens)
{
    Entorno t;
    // Taken from the clock so that one company is of the current year whenever the test runs; the
    // checks on anyoActual need one.
    const int anyo = QDate::currentDate().year();
    t.empresa("01.MDB", 1, "BAR", anyo);
    t.empresa("03.MDB", 3, "CAFE", 2020);
    t.empresa("02.MDB", 2, "PUB", 2024);
    estado().SinEmpresaElegida = true;
    // As in the running program, where the start window has turned error
    // trapping on: the columns the company comes without are passed over.
    estado().CapturaErrores = true;

    installIconTheme();
    frmSeleccionEmpresa w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u"Selección de Empresa");
    // The files were added as 01, 03, 02, so this order is the window's own.
    EXPECT_EQ(columna(w.lvEmpresas, 3), QStringList({ QStringLiteral("03.MDB"), QStringLiteral("02.MDB"), QStringLiteral("01.MDB") }));
    EXPECT_EQ(columna(w.lvEmpresas, 1), QStringList({ QStringLiteral("CAFE"), QStringLiteral("PUB"), QStringLiteral("BAR") }));
    ASSERT_EQ(w.s.size(), 3);
    EXPECT_EQ(w.s[0]->text(), u"2020");
    EXPECT_EQ(w.l[2]->text(), u"BAR");
    EXPECT_TRUE(w.s[2]->property("anyoActual").toBool());
    EXPECT_FALSE(w.s[0]->property("anyoActual").toBool());
    EXPECT_EQ(w.s[0]->icon().name(), u"folder-database");
    EXPECT_EQ(w.s[2]->icon().name(), u"server-database");
    // The first button at 290, 2700 twips, the next 320 twips to its right
    // (1975 twips: 131.7 pixels, to the nearest pixel).
    EXPECT_EQ(w.s[0]->geometry().topLeft(), QPoint(19, 180));
    // At 15 twips to the pixel 1975 gives 131.67, so 132. Adding up rounded parts would give 19 +
    // 91 + 21 = 131, hence the sum is made in twips and rounded once.
    EXPECT_EQ(w.s[1]->x(), 132);
    EXPECT_FALSE(estado().SinEmpresaElegida);

    // A company button opens its company and closes the window.
    w.s_Click(3);
    // 02.MDB is in the second row yet opens on 3, so the argument is no row index.
    EXPECT_EQ(estado().FicheroEmpresa, u"02.MDB");
    // Despite the field's name this is the company's code, not "PUB".
    EXPECT_EQ(estado().NombreEmpresa, u"2");
    EXPECT_EQ(t.env.settingsStore().get(QStringLiteral("Empresa"), QStringLiteral("ultima")), u"02.MDB");
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST(SeleccionEmpresa, ByYearAndDeleteMode)
{
    Entorno t;
    t.empresa("01.MDB", 1, "BAR", 2023);
    t.empresa("02.MDB", 2, "PUB", 2025);
    t.empresa("03.MDB", 3, "CAFE", 2021);
    t.env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("NoMostrarSeleccionEmpresa"), QStringLiteral("No"));
    estado().FicheroEmpresa = QStringLiteral("02.MDB");

    frmSeleccionEmpresa w;
    // As the menu entry that retires a company sets it.
    pon_entrada(&w, EntradaVentana::modelo, 1);
    // Without the delete mode the double clicks below would not test deletion, so the test stops
    // here.
    ASSERT_EQ(w.modelo(), 1);
    w.show();
    EXPECT_EQ(w.windowTitle(), u"Eliminar Empresa");
    // Newest year first, files 02, 01, 03: no order by file name gives this.
    EXPECT_EQ(columna(w.lvEmpresas, 2), QStringList({ QStringLiteral("2025"), QStringLiteral("2023"), QStringLiteral("2021") }));

    // The open company is refused; another one is retired after Yes.
    t.env.windows().answerMessage(MsgResult::Yes);
    // No row is chosen yet: the click acts on 02.MDB, first in the list and also the open company.
    w.lvEmpresas_DblClick();
    EXPECT_EQ(t.env.windows().messages().last(), u"Imposible eliminar la empresa activa.");
    EXPECT_TRUE(QFile::exists(t.env.path(QStringLiteral("02.MDB"))));

    t.env.windows().answerMessage(MsgResult::No);
    // Row 2 is 03.MDB of 2021; it stays current after the No, so the next double click asks about
    // it again.
    w.lvEmpresas->setCurrentItem(w.lvEmpresas->topLevelItem(2));
    w.lvEmpresas_DblClick();
    EXPECT_TRUE(QFile::exists(t.env.path(QStringLiteral("03.MDB"))));

    t.env.windows().answerMessage(MsgResult::Yes);
    w.lvEmpresas_DblClick();
    EXPECT_FALSE(QFile::exists(t.env.path(QStringLiteral("03.MDB"))));
    EXPECT_EQ(t.env.windows().messages().last(), u"Empresa 3 - CAFE eliminada correctamente.");
    EXPECT_EQ(QDir(t.env.folder()).entryList({ QStringLiteral("*_03.MDB") }).size(), 1);
}

TEST(SeleccionEmpresa, EmptyFolder)
{
    Entorno t;
    // The users and agenda files are left alone, so the empty list also shows that they are not
    // taken for companies.
    QFile::remove(t.env.path(test::kEmpresa01));
    frmSeleccionEmpresa w;
    w.show();
    EXPECT_EQ(w.lvEmpresas->topLevelItemCount(), 0);
    EXPECT_TRUE(w.s.isEmpty());
    w.lvEmpresas_DblClick(); // nothing happens
    EXPECT_TRUE(estado().FicheroEmpresa.isEmpty());
}

// The wait that can be cancelled: shown once the work lasts, modal, with
// "Cancelar"; a press on it ends the wait as cancelled and the dialog goes.
TEST(VentanasAuxiliares, CancellableWaitShowsAndCancels)
{
    Entorno t;
    VentanaCancelableQt ventana;
    registra_ventana_cancelable(&ventana);
    QElapsedTimer reloj;
    reloj.start();
    bool visto = false;
    const FinEspera fin = espera_cancelable(QStringLiteral("Esperando la respuesta del servicio de la franquicia…"),
        [&](int ms) {
            QThread::msleep(ms);
            QProgressDialog* d = ventana.dialogo();
            if (d && d->isVisible() && !visto) {
                visto = true;
                EXPECT_EQ(d->labelText(), u"Esperando la respuesta del servicio de la franquicia…");
                EXPECT_TRUE(d->isModal());
                auto* boton = d->findChild<QPushButton*>();
                EXPECT_TRUE(boton && boton->text() == u"Cancelar");
                EXPECT_LE(d->width(), 1024);
            }
            // Long enough to be seen; then the person presses "Cancelar".
            if (visto && reloj.elapsed() > 1500)
                d->cancel();
            // True means the work is done. The 20-second limit keeps a cancel that fails from
            // hanging the test: the wait would end as Hecho and fail the check on fin.
            return reloj.elapsed() > 20000;
        });
    EXPECT_TRUE(visto);
    EXPECT_EQ(fin, FinEspera::Cancelado);
    EXPECT_FALSE(ventana.dialogo());
    EXPECT_FALSE(t.env.windows().busy());
    // Work that ends first shows no dialog at all.
    EXPECT_EQ(espera_cancelable(QStringLiteral("x"), [](int) { return true; }), FinEspera::Hecho);
    EXPECT_FALSE(ventana.dialogo());
    registra_ventana_cancelable(nullptr);
}

TEST(VentanasAuxiliares, WaitWindowAndFolderPicker)
{
    Entorno t;
    VentanaEsperaQt espera;
    registra_ventana_espera(&espera);
    oculta_mensaje_espera(); // not shown: no error
    muestra_mensaje_espera(QStringLiteral("Uno"));
    muestra_mensaje_espera(QStringLiteral("Haciendo copia de seguridad automática."));
    ASSERT_TRUE(espera.ventana());
    EXPECT_EQ(espera.ventana()->Label1->text(), u"Haciendo copia de seguridad automática.");
    EXPECT_TRUE(t.env.windows().busy());
    // Two messages, one hide: the calls are not counted.
    oculta_mensaje_espera();
    EXPECT_FALSE(espera.ventana());
    EXPECT_FALSE(t.env.windows().busy());
    registra_ventana_espera(nullptr);

    EXPECT_EQ(unidad_de_carpeta(QStringLiteral("C:\\DATOS")), u"C:");
    EXPECT_EQ(unidad_de_carpeta(QStringLiteral("DATOS")), u"");

    QDir().mkpath(t.env.path(QStringLiteral("DATOS")));
    {
        frmCarpetas f;
        f.setCarpeta(t.env.path(QStringLiteral("DATOS")));
        f.show();
        EXPECT_EQ(f.rutaCarpetas(), t.env.path(QStringLiteral("DATOS")));
        f.btnAceptar->click();
        EXPECT_TRUE(f.Eleccion());
        EXPECT_EQ(f.Resultado(), t.env.path(QStringLiteral("DATOS")));
    }
    {
        frmCarpetas f;
        f.show();
        // With no setCarpeta call the picker starts here, which carpeta has made the test folder.
        EXPECT_EQ(f.rutaCarpetas(), QDir::currentPath()); // the working folder
        f.btnCancelar->click();
        EXPECT_FALSE(f.Eleccion());
        EXPECT_TRUE(f.Resultado().isEmpty());
    }
}

