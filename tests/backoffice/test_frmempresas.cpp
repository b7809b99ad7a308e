// The company form: its states, keys, logo and the creation of a new
// company file, driven on the company folder of the first start.
#include "backoffice/empresas.h"
#include "backoffice/frmempresas.h"
#include "core/consultas.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace vq;
using namespace vq::backoffice;
using C = LogicaEmpresas::Caja;

namespace {

// The fixture gives each test a folder with one company, BAR, and two users, of whom only JEFE
// gets the right "C13". SetUp writes the rows and the global state; the form itself is not built
// until a test calls abre(), so a test can still add rows or save settings that the form must
// find. Checks look at three places: the form's own boxes, the messages that env collected, and
// the file on disk through columna().
class Empresas : public ::testing::Test {
protected:
    // Declaration order matters here: members are built from top to bottom, and carpeta is
    // constructed from env, so env has to come first.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::unique_ptr<LogicaEmpresas> l;

    void SetUp() override
    {
        // The values are picked so that later checks can tell them apart: the postal code is a
        // plain number without its leading zero, the year 2020 differs from the current one, and
        // three decimals can be recognised again in a newly created company.
        carpeta.pon_datos_empresa({ { QStringLiteral("Codigo"), 1 }, { QStringLiteral("Nombre"), QStringLiteral("BAR") },
            { QStringLiteral("Razon Social"), QStringLiteral("BAR SL") }, { QStringLiteral("Codigo Postal"), 8001 },
            { QStringLiteral("Año"), 2020 }, { QStringLiteral("Decimales Euros"), 3 } });
        carpeta.añade_usuario(QStringLiteral("JEFE"), QStringLiteral("Jefe"), {}, { QStringLiteral("C13") });
        carpeta.añade_usuario(QStringLiteral("LUIS"), QStringLiteral("Luis"));
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("JEFE");
        estado().NombreEmpresa = QStringLiteral("BAR");
        estado().CarpetaTrabajo = env.folder();
    }
    void TearDown() override
    {
        // Members are destroyed after TearDown, so the form is dropped by hand here, before the
        // users' database is closed under it.
        l.reset();
        cierra_base_usuarios();
    }
    // Builds the form and brings it to the state the user first sees. AltaRapida is set before
    // carga() and activa(): with no text the form shows the open company, with a code such as "7"
    // it starts entering a new company under that code. The returned reference lasts until the
    // next abre() or TearDown.
    LogicaEmpresas& abre(const QString& alta = {})
    {
        l = std::make_unique<LogicaEmpresas>();
        l->AltaRapida = alta;
        l->carga();
        l->activa();
        return *l;
    }
    // Opens the file again by itself instead of asking the form, so a check sees what was really
    // stored and not what is still waiting in a box. No row is looked for: the value comes from
    // the one the recordset stands on when opened.
    QVariant columna(const QString& fichero, const QString& nombre)
    {
        auto base = db::Database::open(env.path(fichero));
        auto rs = base->openRecordset(QStringLiteral("Datos Empresa"), db::RecordsetType::Table);
        return rs->value(nombre);
    }
};

} // namespace

TEST_F(Empresas, NavegandoConLaBarraReducida)
{
    LogicaEmpresas& f = abre();
    EXPECT_EQ(f.botones(),
        (QStringList { QStringLiteral("guardar"), QStringLiteral("cancelar"), QStringLiteral("actualizar"),
            QStringLiteral("ayuda"), QStringLiteral("salir") }));
    EXPECT_EQ(f.texto(C::Nombre), u"BAR");
    // The number 8001 is shown filled up to five digits, as "08001".
    EXPECT_EQ(f.texto(C::CodigoPostal), u"08001");
    EXPECT_FALSE(f.campo_habilitado(C::Codigo));
    EXPECT_FALSE(f.boton_habilitado(QStringLiteral("guardar")));
    f.cambia_texto(C::Domicilio, QStringLiteral("Calle Nueva 2"));
    EXPECT_TRUE(f.modificado());
    EXPECT_TRUE(f.boton_habilitado(QStringLiteral("guardar")));
    f.cancela_cambios();
    EXPECT_EQ(f.texto(C::Domicilio), QString());
    EXPECT_FALSE(f.modificado());
}

// Saving a change needs "C13"; without it the change stays in the form.
TEST_F(Empresas, GuardarCambiosPideElDerecho)
{
    // The form is opened as JEFE and the user changed afterwards, so the refusal naming LUIS shows
    // that the right is looked up at the moment of saving.
    LogicaEmpresas& f = abre();
    estado().UsuarioActual = QStringLiteral("LUIS");
    f.cambia_texto(C::RazonSocial, QStringLiteral("OTRA SL"));
    EXPECT_FALSE(f.guarda_registro());
    EXPECT_EQ(env.windows().messages().last(), u"El usuario actual LUIS no tiene acceso a esta opción.");
    EXPECT_EQ(columna(test::kEmpresa01, QStringLiteral("Razon Social")).toString(), u"BAR SL");
    EXPECT_TRUE(f.modificado());

    // The change typed before the refusal is still pending, so the same form can save it once the
    // user has the right, without typing it again.
    estado().UsuarioActual = QStringLiteral("JEFE");
    EXPECT_TRUE(f.guarda_registro());
    EXPECT_EQ(columna(test::kEmpresa01, QStringLiteral("Razon Social")).toString(), u"OTRA SL");
    EXPECT_FALSE(f.modificado());
}

// Saving the company's data builds the main window's title again as the
// start built it: the user and the company's code stay, the new name shows.
TEST_F(Empresas, GuardarLosDatosRehaceElTituloComoElInicio)
{
    QWidget principal;
    // An ordinary widget serves as the main window, because the title is all that is read from it.
    estado().FormularioPrincipal = &principal;
    estado().CapturaErrores = true; // as in the running program
    estado().FicheroEmpresa.clear();
    ASSERT_TRUE(abre_empresa_con_contraseña(test::kEmpresa01, QString()));
    const QString inicio = principal.windowTitle();
    ASSERT_TRUE(inicio.contains(QStringLiteral("Usuario: JEFE"))) << inicio.toStdString();
    ASSERT_TRUE(inicio.endsWith(QStringLiteral("Empresa: 1 - BAR"))) << inicio.toStdString();

    LogicaEmpresas& f = abre();
    f.cambia_texto(C::Nombre, QStringLiteral("BAR LA PLAZA"));
    ASSERT_TRUE(f.guarda_registro());
    // The company's name is the last part of the title, so "Empresa: 1 - BAR" must become
    // "Empresa: 1 - BAR LA PLAZA": the starting title plus " LA PLAZA". A difference anywhere
    // earlier in the title fails the comparison too.
    EXPECT_EQ(principal.windowTitle(), inicio + QStringLiteral(" LA PLAZA"));
    estado().FormularioPrincipal = nullptr;
}

TEST_F(Empresas, NuevaEmpresaConCodigoSiete)
{
    carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"), { { QStringLiteral("Numero"), 100001 } });
    LogicaEmpresas& f = abre(QStringLiteral("7"));
    // The spy is attached before saving, since the request to close is sent during
    // guarda_registro(). The count of 1 further down also proves that the first, refused save did
    // not ask for it.
    QSignalSpy cierre(&f, &FichaRegistro::pide_cierre);
    EXPECT_TRUE(f.añadiendo());
    EXPECT_TRUE(f.campo_habilitado(C::Codigo));
    EXPECT_EQ(f.texto(C::Codigo), u"7");
    EXPECT_EQ(f.texto(C::Nombre), QString());
    EXPECT_EQ(f.texto(C::Anyo), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(f.texto(C::RazonSocial), u"BAR SL"); // the open company's values stay
    EXPECT_TRUE(f.boton_habilitado(QStringLiteral("guardar")));

    // The name is required.
    EXPECT_FALSE(f.guarda_registro());
    EXPECT_TRUE(env.windows().messages().last().startsWith(QStringLiteral("Nombre:")));
    // The missing name is found before the file is made, so a refused save leaves no half-made
    // 07.MDB behind that would later count as a taken code.
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("07.MDB"))));

    f.cambia_texto(C::Nombre, QStringLiteral("CAFE"));
    EXPECT_TRUE(f.guarda_registro());
    EXPECT_EQ(env.windows().messages().last(), u"Nueva Empresa 7 - CAFE\ncreada correctamente.");
    EXPECT_EQ(env.windows().shown().last().title, u"Crear Nueva Empresa");
    EXPECT_EQ(cierre.count(), 1);
    // The one-digit code 7 gives the two-digit file name 07.MDB. Code and name in it come from the
    // form, while the three decimals are carried over from the open company.
    EXPECT_EQ(columna(QStringLiteral("07.MDB"), QStringLiteral("Codigo")).toInt(), 7);
    EXPECT_EQ(columna(QStringLiteral("07.MDB"), QStringLiteral("Nombre")).toString(), u"CAFE");
    EXPECT_EQ(columna(QStringLiteral("07.MDB"), QStringLiteral("Decimales Euros")).toInt(), 3);
    // The open company is untouched and the form shows it again.
    EXPECT_EQ(columna(test::kEmpresa01, QStringLiteral("Nombre")).toString(), u"BAR");
    EXPECT_FALSE(f.añadiendo());
    EXPECT_EQ(f.texto(C::Nombre), u"BAR");
}

// With the setting at "Si" the ticket of the open company is also found in the new file: one row
// goes in before the form opens and one row is counted in 08.MDB.
TEST_F(Empresas, NuevaEmpresaConservandoMovimientosSegunAjuste)
{
    carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"), { { QStringLiteral("Numero"), 100001 } });
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("NoTraspasarNuevaEmpresa"), QStringLiteral("Si"));
    LogicaEmpresas& f = abre(QStringLiteral("8"));
    f.cambia_texto(C::Nombre, QStringLiteral("CAFE"));
    ASSERT_TRUE(f.guarda_registro());
    auto base = db::Database::open(env.path(QStringLiteral("08.MDB")));
    auto c = base->openCursor(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Tickets de Venta]"));
    EXPECT_EQ(c->number(0), 1);
}

TEST_F(Empresas, CodigosTomadosOFueraDeRangoSeRechazan)
{
    carpeta.añade_empresa(QStringLiteral("02.MDB"));
    // The fingerprint is taken before any attempt; comparing it at the end shows that trying to
    // create company 2 did not change a byte of the file already there.
    const QByteArray antes = test::huella(env.path(QStringLiteral("02.MDB")));
    LogicaEmpresas& f = abre(QStringLiteral("3"));
    f.cambia_texto(C::Nombre, QStringLiteral("CAFE"));
    // Code 2 is refused because 02.MDB exists, and code 0 because it lies just under the lowest
    // allowed value, 1. Each case has its own message.
    const std::pair<const char*, const char*> casos[] = { { "2", "Este código ya existe." },
        { "0", "El código de empresa ha de estar entre 1 y 99." } };
    for (const auto& [codigo, mensaje] : casos) {
        f.cambia_texto(C::Codigo, QString::fromUtf8(codigo));
        EXPECT_FALSE(f.guarda_registro());
        EXPECT_EQ(env.windows().messages().last(), QString::fromUtf8(mensaje));
        // A refusal must leave the form entering the new company; the next code is tried in the
        // same form, and the name typed at the start is not entered again.
        EXPECT_TRUE(f.añadiendo());
    }
    EXPECT_EQ(test::huella(env.path(QStringLiteral("02.MDB"))), antes);
    // Cancel goes back to the open company's row.
    f.cancela_cambios();
    EXPECT_FALSE(f.añadiendo());
    EXPECT_EQ(f.texto(C::Codigo), u"1");
    EXPECT_EQ(f.texto(C::Anyo), u"2020");
}

TEST_F(Empresas, LogoGuardadoSinPortapapelesYConNombreSeguro)
{
    QImage imagen(300, 200, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    const QString origen = env.path(QStringLiteral("origen.png"));
    ASSERT_TRUE(imagen.save(origen));
    // The name holds characters that have a meaning in a path. Each of the four in "/../" becomes
    // an underscore, which gives "BAR____X" and keeps the picture a plain file in the company
    // folder.
    estado().NombreEmpresa = QStringLiteral("BAR/../X");

    LogicaEmpresas& f = abre();
    QSignalSpy salida(&f, &LogicaEmpresas::pide_salida);
    // Answers are queued before the call, because the click asks for the file and goes on within
    // the same call.
    env.windows().answerFile(FileDialogResult { { origen }, 1 });
    f.btnAbrir_Click();
    EXPECT_TRUE(f.modificado());
    EXPECT_FALSE(f.logo().isNull());
    ASSERT_TRUE(f.guarda_registro());
    const QString nombre = columna(test::kEmpresa01, QStringLiteral("Archivo Imagen")).toString();
    EXPECT_EQ(nombre, u"empresaBAR____X.bmp");
    // The stored picture has a size of its own: 300 by 200 becomes 136 by 92. Keeping the
    // proportions exactly would have given about 91 rows.
    EXPECT_EQ(QImage(env.path(nombre)).size(), QSize(136, 92));
    // Saving a logo under the company's name does not ask to leave the program; below, the save
    // that stores LOGO.bmp does, exactly once.
    EXPECT_EQ(salida.count(), 0);

    // "Usar en Facturas": Cancel leaves it off; OK stores LOGO.bmp and closes.
    env.windows().answerMessage(MsgResult::Cancel);
    f.chkLogo_Click(true);
    EXPECT_FALSE(f.usar_en_facturas());
    env.windows().answerMessage(MsgResult::Ok);
    f.chkLogo_Click(true);
    EXPECT_TRUE(f.usar_en_facturas());
    EXPECT_FALSE(f.modificado()); // ticking is no change of the row
    // Since the tick does not mark the row as changed, a box is edited as well so that the form
    // has a change to save.
    f.cambia_texto(C::Fax, QStringLiteral("975000"));
    ASSERT_TRUE(f.guarda_registro());
    EXPECT_EQ(columna(test::kEmpresa01, QStringLiteral("Archivo Imagen")).toString(), u"LOGO.bmp");
    EXPECT_TRUE(QFileInfo::exists(env.path(QStringLiteral("LOGO.bmp"))));
    EXPECT_EQ(env.windows().messages().last(), u"Se va a Proceder a Cerrar el programa para que acepte los cambios.");
    EXPECT_EQ(salida.count(), 1);

    // Opening the logo goes to the desktop, never to a program.
    f.btnEditar_Click();
    EXPECT_EQ(env.windows().shown().last().kind, u"document");
    // Deleting empties both the picture and the box with its file name. After that the open button
    // has nothing to hand to the desktop and answers with a message.
    f.btnBorrar_Click();
    EXPECT_TRUE(f.logo().isNull());
    EXPECT_EQ(f.texto(C::ArchivoImagen), QString());
    f.btnEditar_Click();
    EXPECT_EQ(env.windows().messages().last(), u"no hay ninguna imagen que mostrar");
}

// The first two digits of a Spanish postal code name the province, 42 being Soria. The same code
// is left twice: without the setting the province stays empty, with "Si" it is filled in. The form
// was already open when the setting changed, so it is read on leaving the box.
TEST_F(Empresas, ProvinciaSegunAjuste)
{
    LogicaEmpresas& f = abre();
    f.cambia_texto(C::CodigoPostal, QStringLiteral("42001"));
    f.sale_codigo_postal();
    EXPECT_EQ(f.texto(C::Provincia), QString());
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ComprobarProvincia"), QStringLiteral("Si"));
    f.sale_codigo_postal();
    EXPECT_EQ(f.texto(C::Provincia), u"Soria");
}

// The window: the figures tabs cannot be chosen while a new company is
// entered, and the keys of each tab act on it.
TEST_F(Empresas, VentanaPestañasYTeclas)
{
    QList<PeticionLista> impresas;
    int filas_impresas = 0;
    // Printing is caught here instead of reaching a printer. The row count is taken inside the
    // call, while the list handed over is at hand.
    instala_impresion_listas([&](QTreeWidget& lista, const PeticionLista& p) {
        impresas << p;
        filas_impresas = lista.topLevelItemCount();
    });
    auto* w = new frmEmpresas;
    w->setAltaRapida(QStringLiteral("5"));
    w->logica().activa();
    EXPECT_FALSE(w->tabFichero->isTabEnabled(1));
    EXPECT_FALSE(w->tabFichero->isTabEnabled(2));
    // The test does not show the window, so isVisible() would be false for every child. isHidden()
    // tells whether the child itself was hidden.
    EXPECT_TRUE(w->lvLista->isHidden());
    w->logica().cancela_cambios();
    EXPECT_TRUE(w->tabFichero->isTabEnabled(1));

    w->tabFichero->setCurrentIndex(1);
    // The keys are sent straight to the list, which needs neither a shown window nor the focus.
    // One event object serves several sends.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(w->lvEstadisticas, &f5);
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Error, ha de seleccionar las fechas.") });
    w->texFecha[0]->setText(QStringLiteral("01-01-2020"));
    w->texFecha[1]->setText(QStringLiteral("31-12-2030"));
    QCoreApplication::sendEvent(w->lvEstadisticas, &f5);
    EXPECT_EQ(w->lvEstadisticas->topLevelItemCount(), estado().ModoB ? 30 : 22);
    w->chkFecha->click(); // any filter change empties the list
    EXPECT_EQ(w->lvEstadisticas->topLevelItemCount(), 0);
    // The click on the filter has emptied the list, so it is filled once more to have rows for
    // printing.
    QCoreApplication::sendEvent(w->lvEstadisticas, &f5);
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(w->lvEstadisticas, &f9);
    ASSERT_EQ(impresas.size(), 1);
    EXPECT_EQ(impresas[0].titulo, u"Estadísticas de la empresa : BAR");
    EXPECT_TRUE(impresas[0].solo_seleccionadas);
    EXPECT_EQ(impresas[0].subtitulo1, u"Desde 01-01-2020 Hasta 31-12-2030");
    EXPECT_FALSE(impresas[0].con_datos_empresa);

    w->tabFichero->setCurrentIndex(2);
    QCoreApplication::sendEvent(w->lvAcumulados, &f5);
    EXPECT_GE(w->lvAcumulados->topLevelItemCount(), 3); // this month, "Suma", "Media Mensual"
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QCoreApplication::sendEvent(w->lvAcumulados, &f3);
    EXPECT_TRUE(w->lvAcumulados->isHidden());
    EXPECT_FALSE(w->graAcumulados->isHidden());
    // Printing while the chart shows prints the table.
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QCoreApplication::sendEvent(w->graAcumulados, &f8);
    ASSERT_EQ(impresas.size(), 2);
    EXPECT_EQ(impresas[1].titulo, u"Acumulados de la empresa : BAR");
    EXPECT_FALSE(impresas[1].solo_seleccionadas);
    // The chart had the key, yet the rows handed to the printer are those of the hidden table.
    EXPECT_EQ(filas_impresas, w->lvAcumulados->topLevelItemCount());
    // The handler is called by hand after the entry is set, so the check does not depend on which
    // signal of the combo box it hangs from. Entry 3 must give chart type 7.
    w->comAcumulados2->setCurrentIndex(3);
    w->comAcumulados2_Click();
    EXPECT_EQ(w->tipo_grafico_actual(), 7);
    w->chkIncluir[1]->click();
    EXPECT_EQ(w->lvAcumulados->topLevelItemCount(), 0);
    delete w;
    // The installed function refers to local variables of this test, so it is taken out before
    // they disappear.
    instala_impresion_listas({});
}

namespace {
// The numeric keypad: notes what it was given and accepts "2031".
class TecladoFalso : public QWidget {
public:
    // The two strings belong to the test and are kept by reference, so what was noted can still be
    // read after the keypad has closed.
    TecladoFalso(QString& modo, QString& numero)
        : modo(modo)
        , numero(numero)
    {
    }
    QString& modo;
    QString& numero;

protected:
    // By the time it is shown the keypad has its inputs, so they are read here. The results are
    // set before closing, for the caller to collect. Closing waits for the event loop through a
    // timer of zero: a close from inside the show event would come before a modal wait has begun.
    void showEvent(QShowEvent*) override
    {
        modo = lee_entrada(this, EntradaVentana::modelo).toString();
        numero = property("etiNumero").toString();
        pon_salida(this, SalidaVentana::Eleccion, true);
        pon_salida(this, SalidaVentana::Resultado1, QStringLiteral("2031"));
        QTimer::singleShot(0, this, [this] { close(); });
    }
};
} // namespace

// The code of the open company typed while a new one is entered does not
// show the open company's row: the file decides, and it is taken.
TEST_F(Empresas, CodigoDeLaEmpresaAbiertaAlCrearSeRechazaAlGuardar)
{
    LogicaEmpresas& f = abre(QStringLiteral("4"));
    f.cambia_texto(C::Nombre, QStringLiteral("CAFE"));
    f.cambia_texto(C::Codigo, QStringLiteral("1"));
    // Leaving the code box is the step that could fetch the row of company 1. The name must still
    // be "CAFE" and not "BAR" afterwards; the refusal comes later, from guarda_registro().
    f.sale_campo(C::Codigo);
    EXPECT_TRUE(f.añadiendo());
    EXPECT_EQ(f.texto(C::Nombre), u"CAFE");
    EXPECT_FALSE(f.guarda_registro());
    EXPECT_EQ(env.windows().messages().last(), u"Este código ya existe.");
}

TEST_F(Empresas, ElAnyoSeEscribeConElTecladoNumerico)
{
    int abiertos = 0;
    QString modo, numero;
    registra_formulario(QStringLiteral("frmCantidadPrecio"), [&] {
        ++abiertos;
        return new TecladoFalso(modo, numero);
    });
    LogicaEmpresas& f = abre();
    f.btnTeclado_Click(); // no box had the focus yet: nothing opens
    EXPECT_EQ(abiertos, 0);
    // Entering a box makes it the one the keypad writes to. It is told to the form directly, with
    // no real focus involved.
    f.entra_campo(C::Anyo);
    f.btnTeclado_Click();
    EXPECT_EQ(abiertos, 1);
    EXPECT_EQ(modo, u"99");
    // The keypad starts from the box's present value, 2020, and its result, 2031, replaces it and
    // counts as a change of the row.
    EXPECT_EQ(numero, u"2020");
    EXPECT_EQ(f.texto(C::Anyo), u"2031");
    EXPECT_TRUE(f.modificado());
}
