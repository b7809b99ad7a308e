// The answer to the kitchen's question at the charge of a ticket whose send
// a terminal left without its marks, on the real windows through the
// program's own start-up: "No" leaves the kitchen told exactly what the
// ticket holds (what was lowered or deleted on the screen before the charge
// is cancelled on paper), "Sí" keeps the send's record on file until the
// send it promises printed (a payment window cancelled, the screen left or
// the charging terminal killed leave it to be asked again), and the
// question names what each answer prints.
#include "core/actualizador.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "options/opcionesgenerales.h"
#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/frminicioticket.h"
#include "pos/ticket/ticketpantalla.h"
#include "pos/ticket/ticketrejilla.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/cocinaterminales.h"
#include "tests/backoffice/tecleotpv.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/hijomatado.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QPushButton>
#include <QTextStream>
#include <QThread>
#include <QToolButton>
#include <optional>
#include <utility>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::test::cocina;

namespace {

class CocinaCobro : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        tpv("TicketPuerto", puerto(QStringLiteral("recibos.txt")));
        tpv("PuertoTicket2", puerto(QStringLiteral("cocina.txt")));
        crea_ventana();
        w->show();
        terminal_b_con_anulaciones(*this);
    }

    QString puerto(const QString& fichero) const { return QDir(puertos.path()).filePath(fichero); }
    // What the kitchen's port holds, as the printer reads it, and emptied.
    QString cocina()
    {
        QFile f(puerto(QStringLiteral("cocina.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString texto = fromWindows1252(f.readAll());
        f.close();
        f.remove();
        return texto;
    }
    std::string lineas(int32_t numero) const
    {
        return filas(QStringLiteral("SELECT [Articulo], [Cantidad], [Impreso2], [CantidadImpresa2] FROM "
                                    "[Lineas Tickets de Venta] WHERE [Numero] = ? ORDER BY [Linea]"),
            { numero })
            .join(QStringLiteral(", "))
            .toStdString();
    }
    QString registros() const { return filas(QStringLiteral("SELECT Count(*) FROM [Envios Cocina]")).join(u','); }
    QString aplazado(int32_t numero) const
    {
        return filas(QStringLiteral("SELECT [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero })
            .join(u',');
    }
    // "Liberar Mesas de los Terminales", confirmed: what it said.
    QString libera_mesas()
    {
        env.windows().clear();
        env.windows().answerMessage(MsgResult::Yes);
        EXPECT_TRUE(QMetaObject::invokeMethod(w.get(), "mnuResetearMesasBloqueadas_Click"));
        return mensajes();
    }
    // The kitchen's question answered as given and every other box left to
    // its default, while the payment window, when it opens, takes 50 and
    // accepts (or, cancelada, is cancelled).
    struct Cobro {
        Cobro(test::TestEnvironment& env, MsgResult respuesta, bool cancelada = false)
            : env(env)
            , ventana([cancelada](pos::frmTerminarTicketso* f) {
                if (cancelada) {
                    f->reject();
                    return;
                }
                for (const int d : { 5, 0 })
                    f->btnNumero[d]->click();
                f->btnAceptar->click();
            })
        {
            env.windows().clear();
            env.windows().onMessage = [&env, respuesta](const QString& texto) {
                if (texto.contains(kPregunta))
                    env.windows().answerMessage(respuesta);
            };
        }
        ~Cobro() { env.windows().onMessage = nullptr; }
        QStringList preguntas() const { return env.windows().messages().filter(kPregunta); }
        test::TestEnvironment& env;
        test::EnCadaModal<pos::frmTerminarTicketso> ventana;
        static inline const QString kPregunta = QStringLiteral("¿Imprimirlas otra vez en cocina?");
    };
};

} // namespace

// B rings table 5 with two hamburgers (parked, or sent to the kitchen first);
// A adds one, its kitchen printer takes the order and A dies before the
// marks (the file refuses them); B frees the table, changes the line on the
// screen (lowered, or deleted with a coffee left) and charges it by each
// road that charges, answering the kitchen's question. The kitchen's port
// has, at the end, exactly what the ticket holds: "No" takes A's send as in
// the kitchen and cancels what the ticket no longer holds of it, "Sí" prints
// what the ticket holds beyond what the kitchen surely had; and the question
// says so.
TEST_F(CocinaCobro, CadaRespuestaDejaEnCocinaLoQueTieneElTicket)
{
    enum class Via { Cobrar, F12, CtrlG };
    const struct Caso {
        const char* nombre;
        bool enviadas; // B sent its two hamburgers before A's
        int quedan; // what the line holds on the screen at the charge (0: deleted)
        Via via;
        MsgResult respuesta;
        int pedidas, anuladas; // the hamburgers on the kitchen's port at the charge
        const char* enSi; // what the question says Sí prints (null: nothing)
        const char* enNo; // what it says No cancels (null: nothing)
        const char* marcas; // the hamburgers' line on file afterwards (null: gone)
    } casos[] = {
        { "bajada a una, Cobrar, No", false, 1, Via::Cobrar, MsgResult::No, 0, 2, "1 x Hamburguesa", "2 x Hamburguesa",
            "11|1|true|1" },
        { "bajada a una, Ctrl+G, No", false, 1, Via::CtrlG, MsgResult::No, 0, 2, "1 x Hamburguesa", "2 x Hamburguesa",
            "11|1|true|1" },
        { "bajada a una, F12, Sí", false, 1, Via::F12, MsgResult::Yes, 1, 0, "1 x Hamburguesa", "2 x Hamburguesa",
            "11|1|true|1" },
        { "borrada, Cobrar, No", false, 0, Via::Cobrar, MsgResult::No, 0, 3, nullptr, "3 x Hamburguesa", nullptr },
        { "enviadas dos, bajada a dos, Cobrar, Sí", true, 2, Via::Cobrar, MsgResult::Yes, 0, 0, nullptr,
            "1 x Hamburguesa", "11|2|true|2" },
        { "enviadas dos, bajada a dos, F12, No", true, 2, Via::F12, MsgResult::No, 0, 1, nullptr, "1 x Hamburguesa",
            "11|2|true|2" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : { "Lineas Tickets de Venta", "Cabecera Tickets de Venta", "Envios Cocina" })
            estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
        int32_t numero = 0;
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 5);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            test::teclea_tpv(t, "2");
            test::pulsa_tpv(t, "btnArtCantidad");
            numero = t->ticket().bdCampo[0].toInt();
            t->boton_comando(QString::fromUtf8(c.enviadas ? "btnImpresora2" : "btnAplazarTicket"))->click();
        });
        ASSERT_EQ(hamburguesas(cocina(), false), c.enviadas ? 2 : 0) << mensajes().toStdString();
        ASSERT_EQ(terminal_a_se_apaga(*this, false, false, Baja::No, true), numero);
        ASSERT_EQ(hamburguesas(cocina(), false), c.enviadas ? 1 : 3);
        ASSERT_EQ(lineas(numero), c.enviadas ? "11|3|true|2" : "11|3|false|0");
        ASSERT_EQ(registros(), "1");
        libera_mesas();
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?, [EliminarLinea] = ?"), { true, true });

        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 5);
            ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
            if (c.quedan == 0) {
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                test::tecla_tpv(t, Qt::Key_F11);
            } else {
                test::celda_tpv(t, pos::col_ticket::Descripcion, 1);
                test::teclea_tpv(t, QByteArray::number(c.quedan).constData());
                test::pulsa_tpv(t, "btnArtCantidad");
            }
            const Cobro cobro(env, c.respuesta);
            switch (c.via) {
            case Via::Cobrar:
                test::pulsa_tpv(t, "btnTerminar");
                break;
            case Via::F12:
                test::tecla_tpv(t, Qt::Key_F12);
                break;
            case Via::CtrlG:
                test::tecla_tpv(t, Qt::Key_G, Qt::ControlModifier);
                break;
            }
            const QStringList vistos = cobro.preguntas();
            ASSERT_EQ(vistos.size(), 1) << mensajes().toStdString();
            const QString pregunta = vistos.first();
            // What may be in the kitchen, then what each answer does.
            const QString si = pregunta.section(QStringLiteral("\nSí: "), 1).section(u'\n', 0, 0);
            const QString no = pregunta.section(QStringLiteral("\nNo: "), 1).section(u'\n', 0, 0);
            EXPECT_TRUE(pregunta.section(QStringLiteral("¿Imprimirlas"), 0, 0)
                            .contains(c.enviadas ? QStringLiteral("1 x Hamburguesa") : QStringLiteral("3 x Hamburguesa")))
                << pregunta.toStdString();
            if (c.enSi)
                EXPECT_TRUE(si.contains(QString::fromUtf8(c.enSi))) << si.toStdString();
            else
                EXPECT_TRUE(si.contains(QStringLiteral("no se imprime nada")) && !si.contains(QStringLiteral("de nuevo")))
                    << si.toStdString();
            EXPECT_TRUE(no.contains(QStringLiteral("anulación")) && no.contains(QString::fromUtf8(c.enNo)))
                << no.toStdString();
            EXPECT_EQ(cobro.ventana.veces, c.via == Via::CtrlG ? 0 : 1) << mensajes().toStdString();
        });
        const QString papel = cocina();
        EXPECT_EQ(hamburguesas(papel, false), c.pedidas) << papel.toStdString();
        EXPECT_EQ(hamburguesas(papel, true), c.anuladas) << papel.toStdString();
        if (c.anuladas)
            EXPECT_TRUE(papel.contains(QStringLiteral("MESA: 5 - Mesa 5"))) << papel.toStdString();
        if (c.marcas)
            EXPECT_EQ(lineas(numero).substr(0, 11), c.marcas) << mensajes().toStdString();
        else
            EXPECT_EQ(lineas(numero).find("11|"), std::string::npos) << lineas(numero);
        EXPECT_EQ(aplazado(numero), "false") << mensajes().toStdString();
        EXPECT_EQ(registros(), "0") << mensajes().toStdString();
    }
}

// A's send of table 5's hamburger left without its marks (A killed once its
// printer took it), the table freed. On this terminal the charge asks, "Sí"
// is answered and the payment window cancelled: the send's record stays on
// file. The same screen charging again is not asked twice, and prints the
// hamburger once the ticket is charged; a screen left and the till opened
// again asks at Cobrar or at Cocina, and "Sí" prints it once.
TEST_F(CocinaCobro, ElEnvioPrometidoAlCobrarSigueAnotadoHastaImprimirse)
{
    enum class Luego { MismaPantalla, Cobrar, Cocina };
    const struct Caso {
        const char* nombre;
        Luego luego;
    } casos[] = {
        { "cobrado otra vez en la misma pantalla", Luego::MismaPantalla },
        { "pantalla dejada, Cobrar", Luego::Cobrar },
        { "pantalla dejada, Cocina", Luego::Cocina },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int32_t numero = terminal_a_se_apaga(*this, false, false);
        ASSERT_NE(numero, 0);
        ASSERT_EQ(hamburguesas(cocina(), false), 1);
        libera_mesas();
        abre_tpv([&](pos::frmTicket1024So* t) {
            test::mesa_tpv(t, 5);
            ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
            {
                const Cobro cobro(env, MsgResult::Yes, true);
                test::pulsa_tpv(t, "btnTerminar");
                EXPECT_EQ(cobro.preguntas().size(), 1) << mensajes().toStdString();
                EXPECT_EQ(cobro.ventana.veces, 1) << mensajes().toStdString();
            }
            EXPECT_EQ(registros(), "1");
            EXPECT_EQ(lineas(numero), "11|1|false|0");
            EXPECT_EQ(aplazado(numero), "true");
            if (c.luego == Luego::MismaPantalla) {
                const Cobro cobro(env, MsgResult::Yes);
                test::pulsa_tpv(t, "btnTerminar");
                EXPECT_EQ(cobro.preguntas().size(), 0) << mensajes().toStdString();
                EXPECT_EQ(cobro.ventana.veces, 1) << mensajes().toStdString();
            }
        });
        if (c.luego != Luego::MismaPantalla) {
            EXPECT_EQ(hamburguesas(cocina(), false), 0);
            EXPECT_EQ(registros(), "1");
            abre_tpv([&](pos::frmTicket1024So* t) {
                test::mesa_tpv(t, 5);
                ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
                const Cobro cobro(env, MsgResult::Yes);
                if (c.luego == Luego::Cobrar)
                    test::pulsa_tpv(t, "btnTerminar");
                else
                    t->boton_comando(QStringLiteral("btnImpresora2"))->click();
                EXPECT_EQ(cobro.preguntas().size(), 1) << mensajes().toStdString();
            });
        }
        EXPECT_EQ(hamburguesas(cocina(), false), 1) << mensajes().toStdString();
        EXPECT_EQ(lineas(numero), "11|1|true|1");
        EXPECT_EQ(registros(), "0");
        EXPECT_EQ(aplazado(numero), c.luego == Luego::Cocina ? "true" : "false");
    }
}

namespace {

const char* const kCarpetaTerminalC = "VQ_COBRO_CARPETA_C";
const char* const kPuertosTerminalC = "VQ_COBRO_PUERTOS_C";
// How terminal C's charge ends: "ventana", C stops with the payment window
// open; on the server, "llega" or "pierde", its own link is cut at the
// charge's COMMIT, after handing it to the server or before.
const char* const kFinTerminalC = "VQ_COBRO_FIN_C";
// The mark terminal C prints where it stops for good.
const QByteArray kCobroParado = "COBRO PARADO";

} // namespace

// Terminal C, run as a child on the parent's company: the program started
// as it starts, table 5 charged with "Sí" to the kitchen's question, and
// stopped as kFinTerminalC says, waiting to be killed.
TEST(CocinaCobroTerminalC, CobraLaMesa5YSeApaga)
{
    const QString carpeta = qEnvironmentVariable(kCarpetaTerminalC);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only as the child of a test";
    test::TestEnvironment env;
    const QString fin = qEnvironmentVariable(kFinTerminalC);
    std::optional<test::EnlaceCortable> propio;
    if (fin != u"ventana" && db::onServer()) {
        propio.emplace(db::server().port);
        db::ServerSettings s = db::server();
        s.port = propio->puerto();
        db::setServer(s);
    }
    test::cocina::primer_arranque_en(env, carpeta, qEnvironmentVariable(kPuertosTerminalC));
    auto w = test::cocina::abre_empresa_en(carpeta);
    const auto para = [&env] {
        QTextStream(stdout) << kCobroParado << " " << env.windows().messages().join(u'|') << Qt::endl;
        for (;;)
            QThread::sleep(1);
    };
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            test::elige_mesa_del_mapa(k, QStringLiteral("Mesa 5"));
            env.windows().onMessage = [&env](const QString& texto) {
                if (texto.contains(QStringLiteral("¿Imprimirlas otra vez en cocina?")))
                    env.windows().answerMessage(MsgResult::Yes);
            };
            test::EnCadaModal<pos::frmTerminarTicketso> ventana([&](pos::frmTerminarTicketso* f) {
                if (!propio)
                    para();
                for (const int d : { 5, 0 })
                    f->btnNumero[d]->click();
                f->btnAceptar->click();
            });
            if (propio)
                k.durante_cobro = [&] {
                    propio->arma(
                        fin == u"pierde" ? test::EnlaceCortable::Commit::SePierde : test::EnlaceCortable::Commit::Llega);
                };
            test::pulsa_tpv(t, "btnTerminar");
            para();
        },
        [&] { return env.windows().messages().join(u'|'); });
}

// A's send of table 5's hamburger left without its marks, the table freed;
// then terminal C charges it, answers "Sí" to the kitchen's question and is
// killed before the send it promised: with its payment window open, or, on
// the server, once its link was cut at the charge's COMMIT (the server took
// it and charged the ticket, or never saw it). The send's record is still on
// file: "Liberar Mesas" names its line, and this terminal's next charge (or,
// of the charged ticket, Cocina) asks and prints it once.
TEST_F(CocinaCobro, ElEnvioPrometidoSobreviveAlTerminalQueCobraba)
{
    const struct Caso {
        const char* nombre;
        const char* fin;
        bool servidor, cobrado;
    } casos[] = {
        { "parado con la ventana de cobro abierta", "ventana", false, false },
        { "COMMIT del cobro cortado tras llegar al servidor", "llega", true, true },
        { "COMMIT del cobro cortado antes de llegar", "pierde", true, false },
    };
    for (const Caso& c : casos) {
        if (c.servidor && !db::onServer())
            continue;
        SCOPED_TRACE(c.nombre);
        const int32_t numero = terminal_a_se_apaga(*this, false, false);
        ASSERT_NE(numero, 0);
        ASSERT_EQ(hamburguesas(cocina(), false), 1);
        libera_mesas();
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        estado().BaseDatosEmpresa.reset();
        qputenv(kPuertosTerminalC, puertos.path().toUtf8());
        qputenv(kFinTerminalC, c.fin);
        const bool matado = test::mata_hijo_en_marca(QStringLiteral("CocinaCobroTerminalC.*"),
            QString::fromUtf8(kCarpetaTerminalC), carpeta.carpeta(), kCobroParado);
        qunsetenv(kPuertosTerminalC);
        qunsetenv(kFinTerminalC);
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        ASSERT_TRUE(matado);
        EXPECT_EQ(aplazado(numero), c.cobrado ? "false" : "true");
        EXPECT_EQ(lineas(numero), "11|1|false|0");
        EXPECT_EQ(registros(), "1");
        EXPECT_EQ(hamburguesas(cocina(), false), 0);

        EXPECT_TRUE(libera_mesas().contains(QStringLiteral("1 x Hamburguesa"))) << mensajes().toStdString();
        abre_tpv([&](pos::frmTicket1024So* t) {
            const Cobro cobro(env, MsgResult::Yes);
            if (c.cobrado) {
                t->ticket().mueve_ultimo_ticket();
                ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
                t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            } else {
                test::mesa_tpv(t, 5);
                ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
                test::pulsa_tpv(t, "btnTerminar");
                EXPECT_EQ(cobro.ventana.veces, 1) << mensajes().toStdString();
            }
            EXPECT_EQ(cobro.preguntas().size(), 1) << mensajes().toStdString();
        });
        EXPECT_EQ(hamburguesas(cocina(), false), 1) << mensajes().toStdString();
        EXPECT_EQ(lineas(numero), "11|1|true|1");
        EXPECT_EQ(registros(), "0");
        EXPECT_EQ(aplazado(numero), "false");
    }
}

// On the server, A's send of table 5's hamburger left without its marks and
// the table freed; this terminal charges it with "Sí", its own link cut at
// the charge's COMMIT, which the server took. The charge's end is unknown
// and the send it promised waits with its record on file; the next Cobrar
// learns the charge was stored and prints the hamburger then, without
// asking again.
TEST_F(CocinaCobro, ElEnvioPrometidoEsperaAQueSeSepaComoAcaboElCobro)
{
    if (!db::onServer())
        GTEST_SKIP() << "the link is cut on the server only";
    const int32_t numero = terminal_a_se_apaga(*this, false, false);
    ASSERT_NE(numero, 0);
    ASSERT_EQ(hamburguesas(cocina(), false), 1);
    libera_mesas();
    const db::ServerSettings directo = db::server();
    test::EnlaceCortable enlace(directo.port);
    db::ServerSettings s = directo;
    s.port = enlace.puerto();
    db::setServer(s);
    const QString ruta = carpeta.ruta(test::kEmpresa01);
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    abre_tpv([&](pos::frmTicket1024So* t) {
        test::mesa_tpv(t, 5);
        ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
        t->ticket().durante_cobro = [&enlace] { enlace.arma(test::EnlaceCortable::Commit::Llega); };
        {
            const Cobro cobro(env, MsgResult::Yes);
            test::pulsa_tpv(t, "btnTerminar");
            EXPECT_EQ(cobro.preguntas().size(), 1) << mensajes().toStdString();
            EXPECT_EQ(cobro.ventana.veces, 1) << mensajes().toStdString();
        }
        t->ticket().durante_cobro = nullptr;
        EXPECT_EQ(enlace.cortes(), 1);
        EXPECT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó el cobro"))) << mensajes().toStdString();
        enlace.repara();
        EXPECT_EQ(hamburguesas(cocina(), false), 0);
        EXPECT_EQ(registros(), "1");
        const Cobro cobro(env, MsgResult::Yes);
        test::pulsa_tpv(t, "btnTerminar");
        EXPECT_EQ(cobro.preguntas().size(), 0) << mensajes().toStdString();
        EXPECT_EQ(cobro.ventana.veces, 0) << mensajes().toStdString();
        EXPECT_EQ(hamburguesas(cocina(), false), 1) << mensajes().toStdString();
    });
    EXPECT_EQ(lineas(numero), "11|1|true|1");
    EXPECT_EQ(registros(), "0");
    EXPECT_EQ(aplazado(numero), "false");
    estado().BaseDatosEmpresa.reset();
    db::setServer(directo);
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
}
