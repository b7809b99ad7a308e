// The record-form base, driven on the offers file (its plainest member) and
// on a small member with a duplicate command.
#include "core/errores.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "masterfiles/ofertas.h"
#include "platform/db/server.h"
#include "platform/db/values.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vq;
using maestros::LogicaOfertas;

namespace {

const QString kPreguntaOferta = QStringLiteral("La oferta actual ha sufrido modificaciones. ¿Desea guardar los cambios?");

// The offers table with a duplicate command by input box.
class FichaConDuplicado : public FichaRegistro {
public:
    static DescripcionFicha descripcion_duplicado()
    {
        LogicaOfertas base;
        DescripcionFicha d = base.descripcion();
        d.campos.resize(2);
        d.duplicado = EstiloDuplicado::CajaEntrada;
        d.ancho_duplicado = 2;
        return d;
    }
    FichaConDuplicado()
        : FichaRegistro(descripcion_duplicado())
    {
    }
};

// Answers at once: closes as soon as it shows.
class BuscadorFalso : public QWidget {
protected:
    void showEvent(QShowEvent*) override
    {
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

class BaseFicha : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        for (int c : { 1, 2, 3 })
            carpeta.añade_fila(QStringLiteral("Ofertas"),
                { { QStringLiteral("Codigo"), c }, { QStringLiteral("Nombre"), QStringLiteral("O%1").arg(c) } });
    }
    QString nombre(int codigo)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT Nombre FROM Ofertas WHERE Codigo = ?"), db::RecordsetType::Snapshot, { codigo });
        return rs->eof() ? QString() : db::toText(rs->value(0));
    }
    // Another terminal: its own connection to the company file.
    void otro_puesto(const QString& sql, const QVariantList& valores)
    {
        auto otra = db::Database::open(carpeta.ruta(test::kEmpresa01));
        otra->execute(sql, valores);
    }
    // A row changed and a row deleted by another terminal since the form
    // showed it: while the form's box waits, that terminal saves again at
    // once, for the form holds no write lock then.
    void otro_puesto_guarda_mientras_avisa()
    {
        for (const bool borrado : { false, true }) {
            SCOPED_TRACE(borrado ? "eliminado" : "modificado");
            estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM Ofertas WHERE Codigo > 3"));
            estado().BaseDatosEmpresa->execute(
                QStringLiteral("INSERT INTO Ofertas (Codigo, Nombre) VALUES (4, 'O4')"));
            auto l = abre<LogicaOfertas>();
            ASSERT_EQ(l->texto(0), QStringLiteral("4"));
            if (borrado)
                otro_puesto(QStringLiteral("DELETE FROM Ofertas WHERE Codigo = ?"), { 4 });
            else
                otro_puesto(QStringLiteral("UPDATE Ofertas SET Nombre = ? WHERE Codigo = ?"), { QStringLiteral("Fuera"), 4 });
            l->cambia_texto(1, QStringLiteral("Dentro"));
            QString mientras;
            env.windows().onMessage = [&](const QString&) {
                db::OpenOptions o;
                o.busyTimeoutMs = 300;
                try {
                    auto otra = db::Database::open(carpeta.ruta(test::kEmpresa01), o);
                    db::Transaction t(*otra);
                    otra->execute(QStringLiteral("UPDATE Ofertas SET Nombre = 'Mientras' WHERE Codigo = 1"));
                    t.commit();
                    mientras = QStringLiteral("guardado");
                } catch (const std::exception& e) {
                    mientras = QString::fromUtf8(e.what());
                }
            };
            env.windows().clear();
            EXPECT_FALSE(l->guarda_registro());
            env.windows().onMessage = nullptr;
            ASSERT_EQ(env.windows().messages().size(), 1);
            EXPECT_TRUE(env.windows().messages()[0].startsWith(QStringLiteral("Otro puesto ha modificado")));
            EXPECT_EQ(mientras.toStdString(), "guardado");
            EXPECT_EQ(nombre(1), QStringLiteral("Mientras"));
            EXPECT_EQ(nombre(4), borrado ? QString() : QStringLiteral("Fuera"));
            EXPECT_TRUE(env.windows().shownInTransaction().isEmpty());
            estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE Ofertas SET Nombre = 'O1' WHERE Codigo = 1"));
        }
    }
    template <class F> std::unique_ptr<F> abre()
    {
        auto l = std::make_unique<F>();
        l->carga();
        return l;
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

} // namespace

// The answers to the unsaved-change question before a move.
TEST_F(BaseFicha, QuestionAnswers)
{
    auto l = abre<LogicaOfertas>();
    ASSERT_EQ(l->texto(0), QStringLiteral("3"));

    // Cancel: the user goes on editing; values and flags stay.
    l->cambia_texto(1, QStringLiteral("Editada"));
    env.windows().answerMessage(MsgResult::Cancel);
    l->mueve_primer_registro();
    EXPECT_EQ(l->texto(0), QStringLiteral("3"));
    EXPECT_EQ(l->texto(1), QStringLiteral("Editada"));
    EXPECT_TRUE(l->modificado());
    EXPECT_TRUE(l->boton_habilitado(QStringLiteral("guardar")));

    // Yes whose save fails: the command stops, the edit stays.
    l->cambia_texto(1, QString());
    env.windows().answerMessage(MsgResult::Yes);
    l->mueve_primer_registro();
    EXPECT_EQ(l->texto(0), QStringLiteral("3"));
    EXPECT_TRUE(l->modificado());
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Nombre:. Campo a rellenar obligatorio."));

    // Yes: saved, and the move goes on from the saved record.
    l->cambia_texto(1, QStringLiteral("Guardada"));
    env.windows().answerMessage(MsgResult::Yes);
    l->mueve_registro_anterior();
    EXPECT_EQ(nombre(3), QStringLiteral("Guardada"));
    EXPECT_EQ(l->texto(0), QStringLiteral("2"));
    EXPECT_FALSE(l->modificado());

    // No: dropped.
    l->cambia_texto(1, QStringLiteral("Perdida"));
    env.windows().answerMessage(MsgResult::No);
    l->mueve_registro_siguiente();
    EXPECT_EQ(nombre(2), QStringLiteral("O2"));
    EXPECT_EQ(l->texto(0), QStringLiteral("3"));
    EXPECT_EQ(env.windows().messages().count(kPreguntaOferta), 4);
}

TEST_F(BaseFicha, RightsAreCheckedPerAction)
{
    carpeta.añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), {}, { QStringLiteral("C51") });
    estado().UsuarioActual = QStringLiteral("ana");
    auto l = abre<LogicaOfertas>();
    l->nuevo_registro();
    EXPECT_FALSE(l->añadiendo());
    l->elimina_registro();
    l->cambia_texto(1, QStringLiteral("X"));
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_TRUE(l->modificado());
    EXPECT_EQ(env.windows().messages(),
        QStringList(3, QStringLiteral("El usuario actual ana no tiene acceso a esta opción.")));
    EXPECT_EQ(nombre(3), QStringLiteral("O3"));
}

TEST_F(BaseFicha, OtherTerminals)
{
    auto l = abre<LogicaOfertas>();
    // A code taken meanwhile: the message and the next free code.
    l->nuevo_registro();
    ASSERT_EQ(l->texto(0), QStringLiteral("4"));
    l->cambia_texto(1, QStringLiteral("Mia"));
    otro_puesto(QStringLiteral("INSERT INTO Ofertas (Codigo, Nombre) VALUES (?, ?)"), { 4, QStringLiteral("Suya") });
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Este código ya existe."));
    EXPECT_EQ(l->texto(0), QStringLiteral("5"));
    EXPECT_EQ(nombre(4), QStringLiteral("Suya"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(nombre(5), QStringLiteral("Mia"));
    EXPECT_EQ(l->filas().size(), 4);

    // A row changed elsewhere since it was shown is not overwritten.
    otro_puesto(QStringLiteral("UPDATE Ofertas SET Nombre = ? WHERE Codigo = ?"), { QStringLiteral("Fuera"), 5 });
    l->cambia_texto(1, QStringLiteral("Dentro"));
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_TRUE(env.windows().messages().last().startsWith(QStringLiteral("Otro puesto ha modificado")));
    EXPECT_EQ(nombre(5), QStringLiteral("Fuera"));
    EXPECT_TRUE(l->modificado());
    l->cancela_cambios();
    EXPECT_EQ(l->texto(1), QStringLiteral("Fuera"));

    // Nor one deleted elsewhere.
    otro_puesto(QStringLiteral("DELETE FROM Ofertas WHERE Codigo = ?"), { 5 });
    l->cambia_texto(1, QStringLiteral("Otra vez"));
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_TRUE(env.windows().messages().last().startsWith(QStringLiteral("Otro puesto ha modificado")));
    EXPECT_TRUE(nombre(5).isEmpty());
}

TEST_F(BaseFicha, ElAvisoDeOtroPuestoNoRetieneElBloqueo) { otro_puesto_guarda_mientras_avisa(); }

TEST_F(BaseFicha, DeleteAndAddingEdges)
{
    auto l = abre<LogicaOfertas>();
    l->mueve_primer_registro();
    env.windows().answerMessage(MsgResult::Yes);
    l->elimina_registro();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Confirma la eliminación de la oferta \n1 - O1"));
    EXPECT_EQ(l->texto(0), QStringLiteral("2"));
    EXPECT_EQ(l->filas().size(), 2);
    // Adding: delete and add do nothing; an existing code typed shows that record.
    l->nuevo_registro();
    l->nuevo_registro();
    l->elimina_registro();
    EXPECT_EQ(env.windows().shown().size(), 1);
    l->cambia_texto(0, QStringLiteral("3"));
    l->sale_campo(0);
    EXPECT_FALSE(l->añadiendo());
    EXPECT_EQ(l->texto(1), QStringLiteral("O3"));
    // A text longer than its box is told, not cut.
    l->cambia_texto(1, QString(41, QLatin1Char('x')));
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Nombre: admite como máximo 40 caracteres."));
}

TEST_F(BaseFicha, QuickAddAndCodeToShowActOnFirstActivationOnly)
{
    {
        auto l = abre<LogicaOfertas>();
        bool cerrada = false;
        QObject::connect(l.get(), &FichaRegistro::pide_cierre, [&] { cerrada = true; });
        l->AltaRapida = QStringLiteral("9");
        l->activa();
        EXPECT_TRUE(l->añadiendo());
        EXPECT_EQ(l->texto(0), QStringLiteral("9"));
        l->cambia_texto(1, QStringLiteral("Rápida"));
        l->activa(); // again after a dialog: the edit stays
        EXPECT_EQ(l->texto(1), QStringLiteral("Rápida"));
        EXPECT_TRUE(l->guarda_registro());
        EXPECT_TRUE(cerrada);
        EXPECT_EQ(nombre(9), QStringLiteral("Rápida"));
    }
    auto l = abre<LogicaOfertas>();
    l->CodigoBusqueda = QStringLiteral("7");
    l->activa();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("No se encontró la oferta  con código 7"));
    l->activa();
    EXPECT_EQ(env.windows().shown().size(), 1);
}

// A code that finds nothing leaves the form on the record it showed, and
// every command goes on from there.
TEST_F(BaseFicha, ACodeNotFoundKeepsTheShownRecord)
{
    auto l = abre<LogicaOfertas>();
    l->CodigoBusqueda = QStringLiteral("7");
    l->activa();
    ASSERT_EQ(env.windows().messages().last(), QStringLiteral("No se encontró la oferta  con código 7"));
    EXPECT_EQ(l->texto(0), QStringLiteral("3"));
    l->mueve_registro_anterior();
    EXPECT_EQ(l->texto(0), QStringLiteral("2"));
    EXPECT_EQ(l->texto(1), QStringLiteral("O2"));
    EXPECT_EQ(env.windows().messages().size(), 1);

    // A row picked from the list that is gone meanwhile: likewise.
    otro_puesto(QStringLiteral("DELETE FROM Ofertas WHERE Codigo = ?"), { 1 });
    l->selecciona_fila(0);
    EXPECT_TRUE(env.windows().messages().last().startsWith(QStringLiteral("No se encontró")));
    EXPECT_EQ(l->texto(0), QStringLiteral("2"));
    env.windows().answerMessage(MsgResult::Yes);
    l->elimina_registro();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Confirma la eliminación de la oferta \n2 - O2"));
    EXPECT_TRUE(nombre(2).isEmpty());
    EXPECT_EQ(nombre(3), QStringLiteral("O3"));
    EXPECT_EQ(l->texto(0), QStringLiteral("3"));
}

TEST_F(BaseFicha, SearchThroughTheRegistry)
{
    // A stand-in for the search window answers code 1.
    registra_formulario(QStringLiteral("frmBuscar"), [] {
        auto* w = new BuscadorFalso;
        pon_salida(w, SalidaVentana::Eleccion, true);
        pon_salida(w, SalidaVentana::Resultado1, QStringLiteral("1"));
        return w;
    });
    auto l = abre<LogicaOfertas>();
    l->busca_registro();
    EXPECT_EQ(l->texto(1), QStringLiteral("O1"));
}

TEST_F(BaseFicha, DuplicateGetsItsOwnListRow)
{
    auto l = abre<FichaConDuplicado>();
    env.windows().answerInput(QStringLiteral("x"));
    env.windows().answerInput(QStringLiteral("2"));
    l->duplica_registro();
    EXPECT_EQ(env.windows().messages(),
        (QStringList { QStringLiteral("Solo se permiten códigos numéricos"),
            QStringLiteral("Ya existe una oferta con ese código.") }));
    env.windows().answerInput(QStringLiteral("123"));
    l->duplica_registro();
    EXPECT_EQ(nombre(12), QStringLiteral("O3"));
    EXPECT_EQ(l->texto(0), QStringLiteral("12"));
    EXPECT_EQ(l->filas().size(), 4);
    EXPECT_EQ(l->filas()[l->fila_seleccionada()].codigo, QStringLiteral("12"));
    EXPECT_EQ(l->filas()[2].codigo, QStringLiteral("03"));
    env.windows().answerInput(std::nullopt);
    l->duplica_registro();
    EXPECT_EQ(l->filas().size(), 4);
}

namespace {

// The offers file on the test server, behind a link that breaks inside a commit.
class FichaTrasEnlace : public test::ServidorTrasEnlace, public BaseFicha {
protected:
    void SetUp() override
    {
        if (!hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        BaseFicha::SetUp();
    }
};

} // namespace

// A save whose commit cannot learn its end, of a new record and of a change,
// then changed again on the screen and saved once the server answers: one
// record under its code holding the last change, never a second record, a
// "code taken" or another terminal's change.
TEST_F(FichaTrasEnlace, LoCambiadoTrasUnGuardadoInciertoSeGuardaEnElMismoRegistro)
{
    struct Caso {
        bool alta;
        test::EnlaceCortable::Commit corte;
        bool guardado;
    };
    for (const Caso& c : { Caso { true, test::EnlaceCortable::Commit::Llega, true },
             Caso { true, test::EnlaceCortable::Commit::SePierde, false },
             Caso { false, test::EnlaceCortable::Commit::Llega, true },
             Caso { false, test::EnlaceCortable::Commit::SePierde, false } }) {
        SCOPED_TRACE(testing::Message() << (c.alta ? "alta" : "cambio") << (c.guardado ? " guardado" : " no guardado"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM Ofertas WHERE Codigo > 3"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE Ofertas SET Nombre = 'O3' WHERE Codigo = 3"));
        auto l = abre<LogicaOfertas>();
        if (c.alta) {
            l->nuevo_registro();
            ASSERT_EQ(l->texto(0), QStringLiteral("4"));
        }
        const int codigo = c.alta ? 4 : 3;
        l->cambia_texto(1, QStringLiteral("PRIMERA"));
        const int cortes = enlace().cortes();
        enlace().arma(c.corte);
        env.windows().clear();
        EXPECT_FALSE(l->guarda_registro());
        ASSERT_EQ(enlace().cortes(), cortes + 1);
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages()[0].contains(QStringLiteral("No se sabe si se guardó")));

        l->cambia_texto(1, QStringLiteral("CAMBIADA"));
        env.windows().clear();
        EXPECT_FALSE(l->guarda_registro());
        EXPECT_EQ(env.windows().messages(),
            QStringList { QStringLiteral("Todavía no se sabe si se guardó la oferta: se comprobará cuando vuelva la "
                                         "conexión con el servidor.") });

        enlace().repara();
        env.windows().clear();
        EXPECT_TRUE(l->guarda_registro());
        EXPECT_EQ(env.windows().messages(), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(c.guardado) }));
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT Codigo, Nombre FROM Ofertas WHERE Codigo > 2 ORDER BY Codigo"), db::RecordsetType::Snapshot);
        QStringList filas;
        for (; !rs->eof(); rs->moveNext())
            filas << QStringLiteral("%1 %2").arg(db::toLong(rs->value(0))).arg(db::toText(rs->value(1)));
        EXPECT_EQ(filas, (c.alta ? QStringList { "3 O3", "4 CAMBIADA" } : QStringList { "3 CAMBIADA" }));
        EXPECT_FALSE(l->añadiendo());
        EXPECT_FALSE(l->modificado());
        EXPECT_EQ(l->texto(0), QString::number(codigo));
        EXPECT_EQ(l->texto(1), QStringLiteral("CAMBIADA"));
        EXPECT_EQ(l->filas().size(), c.alta ? 4 : 3);

        // And it goes on as any stored record.
        l->cambia_texto(1, QStringLiteral("OTRA"));
        env.windows().clear();
        EXPECT_TRUE(l->guarda_registro()) << env.windows().messages().join(u'|').toStdString();
        EXPECT_EQ(nombre(codigo), QStringLiteral("OTRA"));
    }
}

TEST_F(FichaTrasEnlace, ElAvisoDeOtroPuestoNoRetieneElBloqueo) { otro_puesto_guarda_mientras_avisa(); }

// A save left unknown and settled by the next press, once the watch off the
// window's thread already asked the server: at each of the two outages that
// follow, the return is told only once the server answers again, and it is
// told by itself, the second time as the first.
TEST_F(FichaTrasEnlace, LaVueltaSoloSeAvisaCuandoVuelveEnCadaCorte)
{
    vigila_conexion_servidor();
    const auto espera = [&](int ms, int mensajes) {
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < ms && env.windows().messages().size() < mensajes)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    auto l = abre<LogicaOfertas>();
    l->cambia_texto(1, QStringLiteral("PRIMERA"));
    enlace().arma(test::EnlaceCortable::Commit::Llega);
    EXPECT_FALSE(l->guarda_registro());
    ASSERT_TRUE(db::unknownCommitsPending());
    enlace().repara();
    // The watch learns how it ended; the press that comes before the watch
    // tells it settles it itself.
    QElapsedTimer reloj;
    reloj.start();
    while (db::unknownCommitsPending() && reloj.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    env.windows().clear();
    EXPECT_TRUE(l->guarda_registro());
    EXPECT_EQ(env.windows().messages(), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(true) }));
    espera(2500, 100);
    for (int corte = 1; corte <= 2; ++corte) {
        SCOPED_TRACE(corte);
        enlace().corta();
        env.windows().clear();
        l->recarga_tabla();
        ASSERT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() });
        espera(4500, 2);
        EXPECT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() });
        enlace().repara();
        espera(20000, 2);
        EXPECT_EQ(env.windows().messages(), (QStringList { texto_conexion_perdida(), texto_conexion_recuperada() }));
        espera(2500, 100);
    }
}

// The server gone and its loss told by a read: "Guardar", pressed twice, and
// "Eliminar" each say the save failed, and the form keeps the edit.
TEST_F(FichaTrasEnlace, UnGuardadoFallidoSeDiceTrasAvisarseLaPerdida)
{
    auto l = abre<LogicaOfertas>();
    enlace().corta();
    env.windows().clear();
    l->recarga_tabla();
    ASSERT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() });
    const QString fallo
        = QStringLiteral("Se ha producido el error nº 3043.\nNo se pudo guardar: se perdió la conexión con el servidor.");
    l->cambia_texto(1, QStringLiteral("Sin guardar"));
    for (int vez = 0; vez < 2; ++vez) {
        env.windows().clear();
        EXPECT_FALSE(l->guarda_registro());
        EXPECT_EQ(env.windows().messages(), QStringList { fallo }) << vez;
        EXPECT_TRUE(l->modificado());
    }
    l->cancela_cambios();
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Yes);
    l->elimina_registro();
    EXPECT_EQ(env.windows().messages().filter(QStringLiteral("No se pudo guardar")), QStringList { fallo })
        << env.windows().messages().join(u'|').toStdString();
    enlace().repara();
    EXPECT_EQ(nombre(3), QStringLiteral("O3"));
}
