// The company and maintenance commands of the main window: change of
// company, a new company, releasing tables, the repair, custom listings,
// remote assistance and closing every window.
#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/basedatos2.h"
#include "core/consultas.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "core/mantenimiento.h"
#include "core/mensajeespera.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/serverconfig.h"
#include "platform/db/values.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/pgtestdb.h"
#include "tests/support/testenv.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

using namespace vq;
using namespace vq::backoffice;

namespace {

const QString kSinAcceso = QStringLiteral(" no tiene acceso a esta opción.");

class Espera : public VentanaEspera {
public:
    QStringList textos;
    void muestra(const QString& t) override { textos << t; }
    void oculta() override { }
};

// A window that refuses to close while `cerrable` is false.
class Terca : public QWidget {
public:
    bool cerrable = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (cerrable)
            e->accept();
        else
            e->ignore();
    }
};

class Ordenes : public ::testing::Test {
protected:
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::unique_ptr<frmVenquor> w;
    Espera espera;
    int finales = 0;
    int ejecuciones = 0;
    bool logs_al_reiniciar = true;

    void SetUp() override
    {
        registra_actualizador([] { return QStringList(); });
        registra_ventana_espera(&espera);
        carpeta.añade_usuario(QStringLiteral("JEFE"), QStringLiteral("Jefe"), {},
            { QStringLiteral("C22"), QStringLiteral("C101"), QStringLiteral("C141") });
        carpeta.añade_usuario(QStringLiteral("LUIS"), QStringLiteral("Luis"));
        carpeta.añade_filas(QStringLiteral("Cabecera Tickets de Venta"),
            { { { QStringLiteral("Numero"), 100001 }, { QStringLiteral("Aplazado"), true },
                  { QStringLiteral("Facturado"), true }, { QStringLiteral("flag"), QStringLiteral("3") } },
                { { QStringLiteral("Numero"), 100002 }, { QStringLiteral("Aplazado"), true },
                    { QStringLiteral("Facturado"), false }, { QStringLiteral("flag"), QStringLiteral("2") } } });
        w = std::make_unique<frmVenquor>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->fin_programa = [this] { ++finales; };
        w->selector_empresa = [] {};
        w->nueva_ejecucion = [this] {
            ++ejecuciones;
            logs_al_reiniciar = QFileInfo::exists(env.path(QStringLiteral("LOG")));
        };
        carpeta.abre();
        estado().CarpetaTrabajo = env.folder();
        estado().UsuarioActual = QStringLiteral("JEFE");
    }
    void TearDown() override
    {
        w.reset();
        registra_ventana_espera(nullptr);
        registra_actualizador({});
        cierra_base_usuarios();
    }
    QStringList mensajes() { return env.windows().messages(); }
    // The windows of that name the commands create, noted in `abiertas`.
    QList<QWidget*> abiertas;
    void registra_abiertas(const QString& nombre)
    {
        registra_formulario(nombre, [this] {
            auto* v = new QWidget;
            abiertas << v;
            return v;
        });
        w->actualiza_disponibles();
    }
    QString flag(int numero)
    {
        auto base = db::Database::open(env.path(test::kEmpresa01));
        auto c = base->openCursor(
            QStringLiteral("SELECT flag, Aplazado FROM [Cabecera Tickets de Venta] WHERE Numero=?"), { numero });
        return c->text(0) + (c->value(1).toBool() ? QStringLiteral("+") : QStringLiteral("-"));
    }
};

} // namespace

TEST_F(Ordenes, SeleccionDeEmpresaCancelSigueYAceptarReiniciaTrasLaCopia)
{
    env.windows().answerMessage(MsgResult::Cancel);
    w->mnuEmpSeleccion_Click();
    ASSERT_EQ(env.windows().shown().size(), 1);
    const auto& pregunta = env.windows().shown().first();
    EXPECT_EQ(pregunta.text, frmVenquor::pregunta_cambio_empresa());
    EXPECT_TRUE(pregunta.text.startsWith(QStringLiteral("    Puede cerrar esta empresa")));
    EXPECT_TRUE(pregunta.text.endsWith(QStringLiteral("diferente. \r\n\r\n¿Desea que cerremos el programa?")));
    EXPECT_EQ(pregunta.title, u"Confirmar Cambio empresa");
    EXPECT_EQ(pregunta.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(finales, 0);
    EXPECT_EQ(ejecuciones, 0);

    // OK: no exit question; the logs are archived before the new run starts.
    QFile log(env.path(QStringLiteral("LOG")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("Bd:01.MDB linea\n");
    log.close();
    env.windows().answerMessage(MsgResult::Ok);
    w->show();
    w->mnuEmpSeleccion_Click();
    EXPECT_EQ(mensajes().size(), 2); // only the two change questions
    EXPECT_EQ(finales, 1);
    EXPECT_EQ(ejecuciones, 1);
    EXPECT_FALSE(logs_al_reiniciar);
}

// The chooser the person asked for shows at the new run, although the first
// start's switch says not to show it at start; the run after that goes
// straight into the last company again.
TEST_F(Ordenes, SeleccionDeEmpresaMuestraElSelectorAlReiniciarAunqueNoSeMuestreAlIniciar)
{
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("NoMostrarSeleccionEmpresa"), QStringLiteral("Si"));
    env.settingsStore().save(QStringLiteral("Empresa"), QStringLiteral("ultima"), test::kEmpresa01);
    env.windows().answerMessage(MsgResult::Ok);
    w->show();
    w->mnuEmpSeleccion_Click();
    ASSERT_EQ(ejecuciones, 1);

    int selectores = 0;
    const auto arranca = [&selectores] {
        estado().FicheroEmpresa.clear();
        estado().SinEmpresaElegida = true;
        // Only the choice counts here, not the reopening of the company
        // (which this bare program state cannot finish).
        try {
            abre_empresa_inicial(QString(), [&selectores] { ++selectores; });
        } catch (const std::exception&) {
        }
    };
    arranca();
    EXPECT_EQ(selectores, 1);
    arranca();
    EXPECT_EQ(selectores, 1);
}

TEST_F(Ordenes, CrearNuevaEmpresaPideElDerechoYDaElPrimerCodigoLibre)
{
    registra_abiertas(QStringLiteral("frmEmpresas"));
    estado().UsuarioActual = QStringLiteral("LUIS");
    w->mnuEmpCrearNueva_Click();
    EXPECT_EQ(mensajes(), QStringList { QStringLiteral("El usuario actual LUIS") + kSinAcceso });
    EXPECT_TRUE(abiertas.isEmpty());

    estado().UsuarioActual = QStringLiteral("JEFE");
    carpeta.añade_empresa(QStringLiteral("02.MDB"));
    w->mnuEmpCrearNueva_Click();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(lee_entrada(abiertas[0], EntradaVentana::AltaRapida).toString(), u"3");
    w->cierra_ventanas();
}

// Each release shows its message only once it has done its work.
TEST_F(Ordenes, LiberarMesas)
{
    w->libera_mesas_facturadas();
    EXPECT_EQ(mensajes(), QStringList { QStringLiteral("Se han liberado las mesas pendientes facturadas.") });
    EXPECT_EQ(flag(100001), u"3-");
    EXPECT_EQ(flag(100002), u"2+");

    // The holds are listed with their tables and terminals and freed only
    // when the answer is Yes.
    {
        auto base = db::Database::open(env.path(test::kEmpresa01));
        base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Mesa] = 12 WHERE [Numero] = 100002"));
        base->execute(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Barra')"));
    }
    env.windows().answerMessage(MsgResult::No);
    w->mnuResetearMesasBloqueadas_Click();
    const QString pregunta = QStringLiteral(
        "Estas mesas están retenidas por los terminales:\n\nMesa 0 (ticket 100001): 3\nMesa 12 (ticket 100002): 2 - "
        "Barra\n\nUn terminal que aún trabaja con una de ellas la perderá: otro podrá abrirla y cobrarla. ¿Desea "
        "liberarlas?");
    ASSERT_FALSE(env.windows().shown().isEmpty());
    EXPECT_EQ(env.windows().shown().last().text, pregunta);
    EXPECT_EQ(flag(100001), u"3-");
    EXPECT_EQ(flag(100002), u"2+");
    env.windows().answerMessage(MsgResult::Yes);
    w->mnuResetearMesasBloqueadas_Click();
    EXPECT_EQ(mensajes().last(), u"Mesas liberadas correctamente.");
    EXPECT_EQ(flag(100001), u"0-");
    EXPECT_EQ(flag(100002), u"0+");
    // Nothing held: said so, nothing asked.
    w->mnuResetearMesasBloqueadas_Click();
    EXPECT_EQ(mensajes().last(), u"Ningún terminal tiene mesas retenidas.");

    // A failing update shows the error box and no success message.
    db::Database::open(env.path(test::kEmpresa01))
        ->renameTable(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Apartada"));
    const qsizetype antes = mensajes().size();
    w->mnuEliminarMesasPendientes3_Click();
    w->mnuResetearMesasBloqueadas_Click();
    ASSERT_EQ(mensajes().size(), antes + 2);
    for (qsizetype i = antes; i < mensajes().size(); ++i)
        EXPECT_TRUE(mensajes()[i].startsWith(QStringLiteral("Se ha producido el error"))) << mensajes()[i].toStdString();

    // Without a company nothing happens and nothing is shown.
    estado().FicheroEmpresa.clear();
    w->mnuResetearMesasBloqueadas_Click();
    EXPECT_EQ(mensajes().size(), antes + 2);
}

TEST_F(Ordenes, ReparacionSoloConSiYConElFicheroLibre)
{
    const QString ruta = env.path(test::kEmpresa01);
    const QByteArray antes = test::huella(ruta);
    struct Caso {
        const char* usuario;
        MsgResult respuesta;
        bool pregunta;
    };
    for (const Caso& c : { Caso { "LUIS", MsgResult::Yes, false }, Caso { "JEFE", MsgResult::No, true },
             Caso { "JEFE", MsgResult::Cancel, true } }) {
        SCOPED_TRACE(c.usuario);
        estado().UsuarioActual = QString::fromUtf8(c.usuario);
        env.windows().answerMessage(c.respuesta);
        const qsizetype n = mensajes().size();
        w->mnuHerReparar_Click();
        EXPECT_EQ(mensajes().size(), n + 1);
        EXPECT_EQ(mensajes().last().contains(u"¿Quiere realmente reparar la Base de Datos?"), c.pregunta);
        EXPECT_TRUE(espera.textos.isEmpty());
        EXPECT_EQ(test::huella(ruta), antes);
    }
    // Another terminal holds the file: the error box, and the file stays.
    {
        auto otro = db::Database::open(ruta);
        otro->openCursor(QStringLiteral("SELECT COUNT(*) FROM [Datos Empresa]"));
        env.windows().answerMessage(MsgResult::Yes);
        w->mnuHerReparar_Click();
        EXPECT_TRUE(mensajes().last().contains(kEmpresaEnUso)) << mensajes().last().toStdString();
        EXPECT_EQ(test::huella(ruta), antes);
    }
    // Free: repaired, and the company works on afterwards.
    env.windows().answerMessage(MsgResult::Yes);
    w->mnuHerReparar_Click();
    EXPECT_EQ(mensajes().last(), u"La base de datos se reparó con éxito.");
    EXPECT_EQ(espera.textos.last(), u"Reparando Base de Datos.");
    EXPECT_FALSE(QFileInfo::exists(env.path(kFicheroReparacion)));
    w->libera_mesas_facturadas();
    EXPECT_EQ(mensajes().last(), u"Se han liberado las mesas pendientes facturadas.");
}

namespace {

class ReparacionEnMotor : public test::MotorDeLaPrueba, public Ordenes {
protected:
    void SetUp() override
    {
        if (falta_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        Ordenes::SetUp();
    }
    int64_t tickets(db::Database& base)
    {
        return db::toLong(base.openCursor(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Tickets de Venta]"))->value(0));
    }
};

} // namespace

// The program's own connections to the company (its own and the second one
// the record helpers use) are no other terminal: the repair closes them,
// repairs, and the company is open again afterwards. Another terminal still
// stops it, and the company is open again too.
TEST_P(ReparacionEnMotor, LasConexionesPropiasNoDetienenLaReparacion)
{
    ASSERT_EQ(tickets(base_empresa_abierta()), 2);
    ASSERT_EQ(tickets(conexion_secundaria()), 2);
    env.windows().answerMessage(MsgResult::Yes);
    w->mnuHerReparar_Click();
    EXPECT_EQ(mensajes().last(), u"La base de datos se reparó con éxito.") << mensajes().join(u'|').toStdString();
    ASSERT_TRUE(estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->isOpen());
    EXPECT_EQ(tickets(base_empresa_abierta()), 2);
    EXPECT_EQ(tickets(conexion_secundaria()), 2);

    {
        auto otro = db::Database::open(env.path(test::kEmpresa01));
        ASSERT_EQ(tickets(*otro), 2);
        env.windows().answerMessage(MsgResult::Yes);
        w->mnuHerReparar_Click();
        EXPECT_TRUE(mensajes().last().contains(kEmpresaEnUso)) << mensajes().last().toStdString();
    }
    ASSERT_TRUE(estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->isOpen());
    EXPECT_EQ(tickets(base_empresa_abierta()), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Motores, ReparacionEnMotor, ::testing::Values(false, true), test::MotorDeLaPrueba::nombre_motor);

TEST_F(Ordenes, CopiaAlServidorPideElDerechoYElServidorDeLosAjustes)
{
    if (db::onServer())
        GTEST_SKIP() << "una terminal que trabaja con ficheros";
    estado().UsuarioActual = QStringLiteral("LUIS");
    w->mnuUtiCopiaServidor_Click();
    EXPECT_TRUE(mensajes().last().endsWith(kSinAcceso));
    estado().UsuarioActual = QStringLiteral("JEFE");

    // No server in the settings: how to name one.
    w->mnuUtiCopiaServidor_Click();
    EXPECT_TRUE(mensajes().last().contains(u"clave Servidor")) << mensajes().last().toStdString();

    // A server named but not answering: asked first, then the error; the
    // program goes on with its files.
    db::ServerSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = 1;
    s.database = QStringLiteral("venquor");
    db::saveServerSettings(s);
    env.windows().answerMessage(MsgResult::No);
    const qsizetype n = mensajes().size();
    w->mnuUtiCopiaServidor_Click();
    EXPECT_EQ(mensajes().size(), n + 1);
    EXPECT_TRUE(mensajes().last().contains(u"¿Quiere continuar?"));
    env.windows().answerMessage(MsgResult::Yes);
    w->mnuUtiCopiaServidor_Click();
    EXPECT_TRUE(mensajes().last().contains(u"No se pudo conectar con el servidor")) << mensajes().last().toStdString();
    EXPECT_EQ(espera.textos.last(), u"Copiando la empresa.");
    EXPECT_FALSE(db::onServer());
    EXPECT_TRUE(QFile::exists(env.path(test::kEmpresa01)));
}

TEST_F(Ordenes, UnaVentanaQueNoSeCierraDetieneLaReparacion)
{
    registra_formulario(QStringLiteral("frmTerca"), [] { return new Terca; });
    QWidget* terca = crea_formulario(QStringLiteral("frmTerca"));
    terca->setObjectName(QStringLiteral("frmTerca"));
    terca->show();
    w->mnuHerReparar_Click();
    EXPECT_EQ(mensajes(), QStringList { QStringLiteral("Cierre todas las ventanas antes de reparar la base de datos.") });
    static_cast<Terca*>(terca)->cerrable = true;
    delete terca;
}

// "&Cerrar Todas" also closes the windows other windows opened and the
// hidden ones; the shortcuts panel stays.
TEST_F(Ordenes, CerrarTodasCierraOcultasYAbiertasPorOtras)
{
    registra_formulario(QStringLiteral("frmOtra"), [] { return new QWidget; });
    registra_formulario(QStringLiteral("frmAccesosDirectos"), [] { return new QWidget; });
    QPointer<QWidget> visible = crea_formulario(QStringLiteral("frmOtra"));
    QPointer<QWidget> oculta = crea_formulario(QStringLiteral("frmOtra"));
    QPointer<QWidget> panel = crea_formulario(QStringLiteral("frmAccesosDirectos"));
    for (QWidget* v : { visible.data(), oculta.data(), panel.data() })
        v->setAttribute(Qt::WA_DeleteOnClose);
    visible->setObjectName(QStringLiteral("frmOtra"));
    oculta->setObjectName(QStringLiteral("frmOtra"));
    panel->setObjectName(QStringLiteral("frmAccesosDirectos"));
    visible->show();
    panel->show();
    EXPECT_TRUE(w->cierra_ventanas());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(visible.isNull());
    EXPECT_TRUE(oculta.isNull());
    ASSERT_FALSE(panel.isNull());
    delete panel.data();
}

TEST_F(Ordenes, ListadosPersonalizados)
{
    registra_abiertas(QStringLiteral("frmListados"));
    QDir(env.folder()).mkdir(QStringLiteral("listados"));
    const QString fichero = QDir(env.folder()).filePath(QStringLiteral("listados/ventas.ini"));

    // Cancelled: nothing opens, and the working folder comes back.
    QDir::setCurrent(QDir::tempPath());
    env.windows().answerFile(std::nullopt);
    w->mnuLisPersonalizados_Click();
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(QDir::current().absolutePath(), QDir(env.folder()).absolutePath());
    const auto& dialogo = env.windows().shown().last();
    EXPECT_EQ(dialogo.kind, u"open");
    EXPECT_EQ(dialogo.title, u"Abrir listado personalizado");

    QDir::setCurrent(QDir(env.folder()).filePath(QStringLiteral("listados")));
    env.windows().answerFile(FileDialogResult { { fichero }, 1 });
    w->mnuLisPersonalizados_Click();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(lee_entrada(abiertas[0], EntradaVentana::ficheropersonalizado).toString(), fichero);
    EXPECT_FALSE(lee_entrada(abiertas[0], EntradaVentana::tabla).isValid());
    EXPECT_EQ(QDir::current().absolutePath(), QDir(env.folder()).absolutePath());
    w->cierra_ventanas();

    estado().UsuarioActual = QStringLiteral("LUIS");
    w->mnuLisPersonalizados_Click();
    EXPECT_EQ(mensajes().last(), QStringLiteral("El usuario actual LUIS") + kSinAcceso);
}

// Without a verified support program nothing is started, and the message
// says why.
TEST_F(Ordenes, AsistenciaRemotaSinProgramaVerificadoNoArrancaNada)
{
    QFile programa(env.path(QStringLiteral("REMOTO.exe")));
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.write("no verificado");
    programa.close();
    w->mnuAyuConexion_Click();
    for (const auto& s : env.windows().shown())
        EXPECT_NE(s.kind, u"program");
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().first().startsWith(QStringLiteral("No se puede iniciar la asistencia remota")));
}
