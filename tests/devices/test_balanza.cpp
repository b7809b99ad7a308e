/*
 * Drives the scale code over a pseudo-terminal pair, with a thread at the far end playing the
 * scale. abre_puerto_balanza is given the label, port, timer and request text; lee_peso_balanza
 * takes no arguments and works on what was opened, until cierra_puerto_balanza or a lost port ends
 * it. That state is shared between calls, so the fixture closes it when each test ends.
 */
#include "devices/balanza.h"
#include "devices/puertoserie.h"
#include "tests/devices/parpty.h"
#include "tests/support/testenv.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace vq;

namespace {
// Counts the writes as well as keeping the text, since writing the same weight twice would
// otherwise look like not writing it.
struct EtiquetaPrueba : EtiquetaPeso {
    QString t = QStringLiteral("sin leer");
    int escrituras = 0;
    QString texto() const override { return t; }
    void pon_texto(const QString& x) override
    {
        t = x;
        ++escrituras;
    }
};

// A scale at the far end of the pair: each request it receives is answered,
// a little later, with the reply of the moment.
class BasculaPar {
public:
    explicit BasculaPar(test::ParPty& pty)
        : m_pty(pty)
    {
        // Started in the constructor's body, when all members are already initialised, including
        // those declared after m_hilo that the thread uses.
        m_hilo = std::thread([this] {
            char buf[256];
            while (!m_fin) {
                pollfd p { m_pty.fd_lejano(), POLLIN, 0 };
                // The 20 ms limit makes the loop look at m_fin again, so the destructor's join
                // does not hang on a silent line.
                if (::poll(&p, 1, 20) <= 0)
                    continue;
                const ssize_t n = ::read(m_pty.fd_lejano(), buf, sizeof buf);
                if (n <= 0)
                    continue;
                QByteArray r;
                {
                    // The lock covers the note of the request and the copy of the reply, not the
                    // pause or the write, so the test can call responde or peticiones meanwhile.
                    // Each read counts as one request.
                    std::lock_guard l(m_mutex);
                    m_peticiones << QByteArray(buf, n);
                    r = m_respuesta;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                m_pty.escribe(r);
            }
        });
    }
    ~BasculaPar()
    {
        // The flag goes first, or join would wait for ever. The pair must outlive this object, so
        // tests declare the fixture before it.
        m_fin = true;
        m_hilo.join();
    }
    void responde(const QByteArray& r)
    {
        std::lock_guard l(m_mutex);
        m_respuesta = r;
    }
    QList<QByteArray> peticiones()
    {
        std::lock_guard l(m_mutex);
        return m_peticiones;
    }

private:
    test::ParPty& m_pty;
    std::thread m_hilo;
    std::mutex m_mutex;
    QByteArray m_respuesta;
    QList<QByteArray> m_peticiones;
    std::atomic<bool> m_fin { false };
};

struct BalanzaFixture {
    test::TestEnvironment env;
    test::ParPty pty;
    PuertoSerieQt puerto;
    QTimer temporizador;
    EtiquetaPrueba etiqueta;
    BalanzaFixture()
    {
        // Port number 1 is looked up in the settings as PuertoCOM1, which is how the code under
        // test reaches the pseudo-terminal.
        env.settingsStore().save(
            QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM1"), pty.extremo_dispositivo());
    }
    // Runs before the members are destroyed, so the scale code lets go of port, timer and label
    // while they still exist.
    ~BalanzaFixture() { cierra_puerto_balanza(); }
};
} // namespace

TEST(Balanza, LimpiaPeso)
{
    // Digits and commas are kept, points become commas and the rest goes. The comma of "ST,GS"
    // stays too, giving ",1,5", which is why a pattern picks out the weight before this filter
    // when reading.
    const std::pair<const char*, const char*> casos[] = {
        { "001.250", "001,250" },
        { "ST,GS 1.5kg", ",1,5" },
        { "\"12,30\"", "12,30" },
        { "kg", "" },
    };
    for (const auto& [entra, sale] : casos)
        EXPECT_EQ(limpia_peso_balanza(QString::fromUtf8(entra)), QString::fromUtf8(sale)) << entra;
}

TEST(Balanza, PesoDeLaRespuestaAlaEtiqueta)
{
    BalanzaFixture f;
    ASSERT_TRUE(f.pty.listo());
    BasculaPar bascula(f.pty);
    f.env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("Debug"), QStringLiteral("1"));

    // Opening empties the label, starts the 300 ms timer and sets the Debug option from 1 back to
    // 0.
    abre_puerto_balanza(f.etiqueta, 1, f.puerto, f.temporizador, QStringLiteral("$"));
    EXPECT_TRUE(f.puerto.abierto());
    EXPECT_EQ(f.puerto.Settings, u"9600,N,8,1");
    EXPECT_TRUE(f.temporizador.isActive());
    EXPECT_EQ(f.temporizador.interval(), 300);
    EXPECT_EQ(f.etiqueta.t, u"");
    EXPECT_EQ(f.env.settingsStore().get(QStringLiteral("Opciones"), QStringLiteral("Debug")), u"0");

    // The default pattern: three digits, a point, three digits.
    bascula.responde("ST,GS,  001.250kg\r\n");
    lee_peso_balanza();
    EXPECT_EQ(f.etiqueta.t, u"001,250");
    EXPECT_TRUE(f.temporizador.isActive());
    // The same weight again: the label is not written again.
    const int escrituras = f.etiqueta.escrituras;
    lee_peso_balanza();
    EXPECT_EQ(f.etiqueta.escrituras, escrituras);

    // No match: "0".
    bascula.responde("ERR\r\n");
    lee_peso_balanza();
    EXPECT_EQ(f.etiqueta.t, u"0");
    EXPECT_EQ(ultimo_peso_balanza(), u"0");

    // A pattern of the settings, with quotes in its match.
    f.env.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("txtPatronBascula"), QStringLiteral("\"[0-9]+\\.[0-9]+\""));
    // The pattern is read from the settings at each poll, so the change works with the port open.
    // The match "2.75" loses its quotes and becomes 2,75.
    bascula.responde("W=\"2.75\"\r\n");
    lee_peso_balanza();
    EXPECT_EQ(f.etiqueta.t, u"2,75");

    // A match that keeps nothing after the filter leaves the label alone.
    f.env.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("txtPatronBascula"), QStringLiteral("[A-Z]+"));
    // ERR now matches [A-Z]+, unlike under the default pattern, but no digit or comma is left.
    // That case keeps the old weight, whereas no match at all writes "0".
    bascula.responde("ERR\r\n");
    lee_peso_balanza();
    EXPECT_EQ(f.etiqueta.t, u"2,75");

    // Every request went with its carriage return, unless told otherwise.
    f.env.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("chkNoIntrobascula"), QStringLiteral("Si"));
    lee_peso_balanza();
    const auto peticiones = bascula.peticiones();
    // Six polls were made, the repeated weight included: an unchanged label does not save the
    // request.
    ASSERT_EQ(peticiones.size(), 6);
    EXPECT_EQ(peticiones.first(), "$\r");
    EXPECT_EQ(peticiones.last(), "$");
    EXPECT_TRUE(f.env.windows().messages().isEmpty());
}

TEST(Balanza, AbrirConElPuertoYaAbierto)
{
    BalanzaFixture f;
    ASSERT_TRUE(f.pty.listo());
    abre_puerto_balanza(f.etiqueta, 1, f.puerto, f.temporizador, QStringLiteral("A"));
    // Text and timer are altered by hand so that any effect of the second opening would show. It
    // does nothing: the first label is not emptied, the new one is not touched and the timer stays
    // stopped.
    f.etiqueta.t = QStringLiteral("1,000");
    f.temporizador.stop();
    EtiquetaPrueba otra;
    abre_puerto_balanza(otra, 1, f.puerto, f.temporizador, QStringLiteral("B"));
    EXPECT_EQ(f.etiqueta.t, u"1,000");
    EXPECT_EQ(otra.t, u"sin leer");
    EXPECT_FALSE(f.temporizador.isActive());
    cierra_puerto_balanza();
    EXPECT_FALSE(f.puerto.abierto());
}

TEST(Balanza, PuertoPerdido)
{
    BalanzaFixture f;
    ASSERT_TRUE(f.pty.listo());
    abre_puerto_balanza(f.etiqueta, 1, f.puerto, f.temporizador, QStringLiteral("$"));
    f.etiqueta.t = QStringLiteral("1,000");
    // Ending socat takes away the device's end of the pair, so the next poll fails on a port that
    // had opened well. It reports once, empties the label, closes the port and stops the timer.
    f.pty.detiene();
    lee_peso_balanza();
    EXPECT_EQ(f.env.windows().messages(), QStringList { QStringLiteral("No Se ha podido conectar con la bascula") });
    EXPECT_EQ(f.etiqueta.t, u"");
    EXPECT_FALSE(f.puerto.abierto());
    EXPECT_FALSE(f.temporizador.isActive());
    // Closed now: a later poll has nothing to undo and says nothing more.
    lee_peso_balanza();
    EXPECT_EQ(f.env.windows().messages().size(), 1);
}

TEST(Balanza, PuertoQueNoAbreNoDiceNada)
{
    test::TestEnvironment env;
    env.settingsStore().save(
        QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM2"), env.path(QStringLiteral("no-hay")));
    PuertoSerieQt puerto;
    QTimer temporizador;
    EtiquetaPrueba etiqueta;
    // A port that fails to open leaves label and timer as they were and shows no message, unlike
    // one lost while in use.
    abre_puerto_balanza(etiqueta, 2, puerto, temporizador, QStringLiteral("$"));
    EXPECT_TRUE(env.windows().messages().isEmpty());
    EXPECT_EQ(etiqueta.t, u"sin leer");
    EXPECT_FALSE(temporizador.isActive());
}
