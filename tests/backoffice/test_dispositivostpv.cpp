// The till's devices on the example company of a first start, with the
// program started as it starts (the folders' registrations, the switches
// the options window shows written as in force): the drawer opened from the
// shift window and from the ticket screen, the opening balance a cash
// machine gives the shift, the customer display while ringing up, and a
// family's picture on its touch button. The
// drawer and the display are real, on one end of a socat pty pair; the test
// reads the other.
#include "backoffice/frmvenquor.h"
#include "cashclosing/registro.h"
#include "core/actualizador.h"
#include "core/consultas.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "core/login.h"
#include "devices/cashkeeper.h"
#include "devices/cashlogy.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "editors/registro.h"
#include "masterfiles/familias.h"
#include "masterfiles/frmfamilias.h"
#include "masterfiles/registro.h"
#include "options/frmopcionesgenerales.h"
#include "options/opcionesgenerales.h"
#include "options/registro.h"
#include "platform/db/cursor.h"
#include "platform/settings.h"
#include "platform/ui/screenarea.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/dialogos/frmbuscar.h"
#include "pos/division/frmdividirticket.h"
#include "pos/pantalla/frmpanelfamilias.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/personal/frmelegircamarero.h"
#include "pos/registro.h"
#include "pos/ticket/frminicioticket.h"
#include "printing/frmimpresoras.h"
#include "printing/registro.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/devices/parpty.h"
#include "tests/devices/peercashlogy.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"
#include "zumbel/pngbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class DispositivosTpv : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.listo());
        registra_actualizador([] { return QStringList(); });
        test::abre_empresa_del_arranque(carpeta);
        // As the program starts: what this terminal has not set is written as
        // the options window shows it, then each folder registers itself.
        opciones::escribe_ajustes_iniciales();
        // The terminal the first start names.
        tpv("TerminalActivo", QStringLiteral("1 - Terminal Principal"));
        tpv("TicketPuerto", QDir(carpeta_puertos.path()).filePath(QStringLiteral("impresora.txt")));
        tpv("RetardoPuertoImpresion", QStringLiteral("0"));
        test::registra_carpetas_del_arranque();
        crea_principal();
    }
    // The main window, on the screen there is when it is made.
    void crea_principal()
    {
        w.reset();
        w = test::crea_ventana_principal();
        // As the start shows it: over the screen it opens on (offscreen no
        // window manager maximises it; its geometry says so).
        if (const QRect area = screenArea(w.get()); !area.isEmpty())
            w->setGeometry(area);
        w->show();
    }
    void TearDown() override { test::cierra_programa(w); }

    void tpv(const char* clave, const QString& valor)
    {
        env.settingsStore().save(QStringLiteral("OpcionesTPV"), QString::fromUtf8(clave), valor);
    }
    void opcion(const char* clave, const QString& valor)
    {
        env.settingsStore().save(QStringLiteral("Opciones"), QString::fromUtf8(clave), valor);
    }
    // The drawer on serial port 3, which is the pty's end.
    void cajon_en_el_pty(const QString& secuencia)
    {
        env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM3"), pty.extremo_dispositivo());
        tpv("PuertoCajon", QStringLiteral("COM 3"));
        tpv("Texto", secuencia);
    }
    QString mensajes() { return env.windows().messages().join(QStringLiteral(" | ")); }
    QString saldo_inicial_turno()
    {
        auto c = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT [Saldo inicial], [Estado] FROM [Turnos] WHERE [Codigo] = 1"));
        return c->eof() ? QString() : c->text(0) + u'|' + c->text(1);
    }

    // Ventas > TPV Táctil: the shift window, then, once it is entered, the
    // ticket screen, on which servicio runs before its own exit closes it.
    void abre_tpv(std::function<void(pos::frmInicioTicket*)> turno,
        std::function<void(pos::frmTicket1024So*)> servicio = {})
    {
        test::abre_tpv_del_menu(*w, std::move(turno), std::move(servicio), [this] { return mensajes(); });
    }
    // The closed example shift opened with its first waiter, Yes to
    // "¿Desea abrir el turno?".
    void abre_turno_cerrado(pos::frmInicioTicket* f)
    {
        env.windows().answerMessage(MsgResult::Yes);
        test::al_abrirse_modal<pos::frmElegirCamarero>([](pos::frmElegirCamarero* c) { c->s_Click(0); });
        f->pTurnos_Click(0);
        if (f->isVisible()) {
            ADD_FAILURE() << "the shift did not open: " << mensajes().toStdString();
            f->btnCancelar_Click();
        }
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env, schema::DatosEjemplo::Con };
    QTemporaryDir carpeta_puertos;
    test::ParPty pty;
    std::unique_ptr<backoffice::frmVenquor> w;
};

} // namespace

// "Abrir cajón" of the shift window, then, on the ticket screen, the drawer
// button with a reason and the drawer key (Ctrl+Shift+F8): each sends the
// drawer's sequence once.
TEST_F(DispositivosTpv, ElCajonSeAbreDesdeElTurnoYDesdeLaPantalla)
{
    cajon_en_el_pty(QStringLiteral("27,112,0,25,250"));
    const QByteArray secuencia("\x1b\x70\x00\x19\xfa", 5);
    QByteArray desde_turno;
    QList<QByteArray> desde_pantalla;
    abre_tpv(
        [&](pos::frmInicioTicket* f) {
            QTest::mouseClick(f->cmdAbrirCajon(), Qt::LeftButton);
            desde_turno = pty.lee();
            f->pTurnos_Click(0);
        },
        [&](pos::frmTicket1024So* t) {
            QPushButton* cajon = t->boton_comando(QStringLiteral("btnCajon"));
            ASSERT_NE(cajon, nullptr);
            cajon->click();
            ASSERT_TRUE(t->panelesCajon().frmCajon->isVisible());
            t->panelesCajon().frmCajon->findChild<QPushButton*>(QStringLiteral("cmdMoCajon0"))->click();
            desde_pantalla << pty.lee();
            QTest::keyClick(t, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
            desde_pantalla << pty.lee();
        });
    EXPECT_EQ(desde_turno, secuencia);
    EXPECT_EQ(desde_pantalla, (QList<QByteArray> { secuencia, secuencia }));
    EXPECT_FALSE(comTicket().abierto());
    EXPECT_TRUE(env.windows().messages().isEmpty()) << mensajes().toStdString();
}

// The receipt printer moved from a page printer's queue (the PDF printer an
// earlier charge chose) to a serial port in "Configurar Impresoras": the
// next charge offers and prints on that port; a charge whose payment window
// picks the queue prints there, and the next one, picking a receipt printer
// model, on the port again. Each receipt on one way out only.
TEST_F(DispositivosTpv, ElReciboSaleDondeLoDejaLaVentanaDeImpresoras)
{
    auto impresoras = std::make_unique<ImpresorasFalsas>(QStringList { QStringLiteral("PDF") });
    impresoras->instaladas[0].pagina = true;
    ImpresorasFalsas& cola = *impresoras;
    instala_impresoras(std::move(impresoras));
    instala_objeto_impresora(std::make_unique<ObjetoImpresoraFalso>());
    auto& paginas = static_cast<ObjetoImpresoraFalso&>(objeto_impresora());
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM1"), pty.extremo_dispositivo());
    // What an earlier charge on the PDF printer left.
    tpv("ConexionTicket1", QStringLiteral("[Windows]. PDF"));
    tpv("TicketModelo", QStringLiteral("[Windows]. PDF"));
    QString descripcion;
    {
        auto c = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT [Descripcion] FROM [Articulos] WHERE [Referencia] = '5'"));
        ASSERT_FALSE(c->eof());
        descripcion = c->text(0);
    }

    // Options > Configurar Impresoras: printer 1 on its port "Com 1".
    {
        opciones::frmOpcionesGenerales o;
        test::al_abrirse_modal<impresion::FrmImpresoras>([](impresion::FrmImpresoras* v) {
            v->optDirecto[1]->click();
            QComboBox* puerto = v->comPuerto[1];
            puerto->setFocus();
            puerto->lineEdit()->selectAll();
            QTest::keyClicks(puerto->lineEdit(), QStringLiteral("Com 1"));
            v->btnAceptar->click();
            if (v->isVisible()) {
                ADD_FAILURE() << "the printers window stayed open";
                v->close();
            }
        });
        o.btnImprimir_Click();
    }
    ASSERT_EQ(env.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("TicketPuerto")), u"Com 1");
    ASSERT_EQ(env.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionTicket1")), u"");

    struct Cobro {
        QString ofrecido, receptor;
        QByteArray puerto;
        int hojas = 0;
        QString conexion;
    };
    // One charge of article 5 in cash; elegido: the model picked in the
    // payment window ("" leaves the one it offers).
    const auto cobra = [&](pos::frmTicket1024So* t, const QString& elegido) {
        Cobro r;
        pos::TicketPantalla& k = t->ticket();
        k.pulsar_articulo(QStringLiteral("5"));
        pty.lee(50);
        const int antes = int(paginas.documentos.size());
        env.windows().answerMessage(MsgResult::Yes); // "¿Finalizar el ticket?"
        env.windows().answerMessage(MsgResult::No); // "¿Seguir haciendo tickets?"
        test::al_abrirse_modal<pos::frmTerminarTicketso>([&](pos::frmTerminarTicketso* c) {
            r.ofrecido = c->comTicketModelo1->currentText();
            EXPECT_TRUE(c->chkImpresora1->isChecked());
            if (!elegido.isEmpty()) {
                const int i = c->comTicketModelo1->findText(elegido);
                EXPECT_GE(i, 0) << elegido.toStdString();
                c->comTicketModelo1->setCurrentIndex(i);
                emit c->comTicketModelo1->activated(i);
            }
            for (const QChar d : QStringLiteral("20"))
                c->btnNumero[size_t(d.digitValue())]->click();
            c->btnAceptar->click();
        });
        k.btnTerminar_Click();
        r.puerto = pty.lee();
        r.hojas = int(paginas.documentos.size()) - antes;
        if (r.hojas > 0)
            r.receptor = paginas.documentos.last().impresora;
        r.conexion = env.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionTicket1"));
        k.nuevo_ticket(false);
        return r;
    };
    std::vector<Cobro> cobros;
    abre_tpv([](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            cobros.push_back(cobra(t, {}));
            cobros.push_back(cobra(t, QStringLiteral("[Windows]. PDF")));
            cobros.push_back(cobra(t, QStringLiteral("Epson TM-U200")));
        });
    ASSERT_EQ(cobros.size(), 3u) << mensajes().toStdString();
    const QByteArray articulo = descripcion.toLatin1();
    // The port the printers window set, offered and printed on.
    EXPECT_EQ(cobros[0].ofrecido, u"Epson TM-U200");
    EXPECT_TRUE(cobros[0].puerto.contains(articulo)) << cobros[0].puerto.toStdString();
    EXPECT_EQ(cobros[0].hojas, 0);
    EXPECT_EQ(cobros[0].conexion, u"");
    // The PDF printer picked for one charge: that receipt on it, as a page.
    EXPECT_EQ(cobros[1].puerto, QByteArray());
    EXPECT_EQ(cobros[1].hojas, 1);
    EXPECT_EQ(cobros[1].receptor, u"PDF");
    EXPECT_EQ(cobros[1].conexion, u"[Windows]. PDF");
    // The next window offers it again; a receipt printer model picked
    // prints this charge on the port.
    EXPECT_EQ(cobros[2].ofrecido, u"[Windows]. PDF");
    EXPECT_TRUE(cobros[2].puerto.contains(articulo)) << cobros[2].puerto.toStdString();
    EXPECT_EQ(cobros[2].hojas, 0);
    EXPECT_EQ(cobros[2].conexion, u"");
    EXPECT_TRUE(cola.documentos.isEmpty()) << "no raw job on a page printer";
    for (const QString& m : env.windows().messages())
        EXPECT_FALSE(m.contains(QStringLiteral("mpresora")) || m.contains(QStringLiteral("Error"))) << m.toStdString();
}

// The drawer and the display on a queue the system no longer lists (their
// printer removed), the receipts on "Recibos": the till says so in words,
// the display once as the screen opens, the drawer at each press; ringing
// two lines, "Cajón" > "Cambio" and the drawer key send nothing to
// "Recibos", raw or as pages.
TEST_F(DispositivosTpv, CajonYVisorSinSuColaNoImprimenEnOtra)
{
    auto impresoras = std::make_unique<ImpresorasFalsas>(QStringList { QStringLiteral("Recibos") });
    ImpresorasFalsas& recibos = *impresoras;
    instala_impresoras(std::move(impresoras));
    instala_objeto_impresora(std::make_unique<ObjetoImpresoraFalso>());
    auto& paginas = static_cast<ObjetoImpresoraFalso&>(objeto_impresora());
    tpv("ConexionTicket1", QStringLiteral("[Windows]. Recibos"));
    tpv("ConexionCajon", QStringLiteral("[Windows]. PDF"));
    tpv("UsarCodigosControlCajon", QStringLiteral("Si"));
    tpv("Texto", QStringLiteral("27,112,0,25,250"));
    tpv("ActivarVisor", QStringLiteral("Si"));
    tpv("ConexionVisor", QStringLiteral("[Windows]. PDF"));
    tpv("UsarCodigosControlVisor", QStringLiteral("Si"));
    QStringList al_abrir;
    abre_tpv([](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            al_abrir = env.windows().messages();
            env.windows().clear();
            t->ticket().pulsar_articulo(QStringLiteral("5"));
            t->ticket().pulsar_articulo(QStringLiteral("5"));
            t->boton_comando(QStringLiteral("btnCajon"))->click();
            t->panelesCajon().frmCajon->findChild<QPushButton*>(QStringLiteral("cmdMoCajon0"))->click();
            QTest::keyClick(t, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
        });
    const QString cola = QStringLiteral("La impresora «PDF» no está entre las impresoras del sistema.");
    EXPECT_EQ(al_abrir,
        QStringList { QStringLiteral("No se ha podido comunicar con el visor. Revise su configuración.\n") + cola });
    const QString cajon
        = QStringLiteral("Error de cajón, por favor, revise la configuración de su cajón portamonedas.\n") + cola;
    // The two lines were never stored: leaving the till asks before they go.
    EXPECT_EQ(env.windows().messages(),
        (QStringList { cajon, cajon,
            QStringLiteral("Este ticket no se ha guardado: si sale, se perderán sus líneas. ¿Salir sin guardarlo?") }));
    EXPECT_TRUE(recibos.intentos.isEmpty()) << recibos.intentos.join(u' ').toStdString();
    EXPECT_TRUE(recibos.documentos.isEmpty());
    EXPECT_TRUE(paginas.documentos.isEmpty());
    EXPECT_EQ(env.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionCajon")),
        u"[Windows]. PDF");
}

// "Configurar Impresoras" opened from the options with printer 1 on a system
// printer over its stored port "Com 2", and printer 2 on a queue the system
// no longer lists: "Aceptar" after a change on another tab stores that
// change alone, every other key of the terminal as it was.
TEST_F(DispositivosTpv, LaVentanaDeImpresorasGuardaSoloLoCambiado)
{
    instala_impresoras(std::make_unique<ImpresorasFalsas>(QStringList { QStringLiteral("Recibos") }));
    tpv("ConexionTicket1", QStringLiteral("[Windows]. Recibos"));
    tpv("TicketPuerto", QStringLiteral("Com 2"));
    tpv("ConexionTicket2", QStringLiteral("[Windows]. PDF"));
    const auto seccion = [this] {
        QMap<QString, QString> r;
        for (const auto& [clave, valor] : env.settingsStore().sectionValues(kAppTitle, QStringLiteral("OpcionesTPV")))
            r.insert(clave, valor);
        return r;
    };
    const QMap<QString, QString> antes = seccion();
    QString puerto, modelo;
    {
        opciones::frmOpcionesGenerales o;
        test::al_abrirse_modal<impresion::FrmImpresoras>([&](impresion::FrmImpresoras* v) {
            puerto = v->comPuerto[1]->currentText();
            modelo = v->comControlador[2]->currentText();
            v->tabs->setCurrentIndex(2);
            QLineEdit* velocidad = v->velocidad[3];
            velocidad->setFocus();
            velocidad->selectAll();
            QTest::keyClicks(velocidad, QStringLiteral("19200"));
            v->btnAceptar->click();
            if (v->isVisible()) {
                ADD_FAILURE() << "the printers window stayed open";
                v->close();
            }
        });
        o.btnImprimir_Click();
    }
    EXPECT_EQ(puerto, u"Com 2");
    EXPECT_EQ(modelo, u"PDF (no instalada)");
    QMap<QString, QString> esperado = antes;
    esperado.insert(QStringLiteral("Ticket3VelocidadPuerto"), QStringLiteral("19200"));
    EXPECT_EQ(seccion(), esperado);
    EXPECT_TRUE(env.windows().messages().isEmpty()) << mensajes().toStdString();
}

// A shift opened with a cash machine on takes its opening balance from the
// machine: the amount the CashKeeper holds, or the level the Cashlogy
// connector answers to "#T#".
TEST_F(DispositivosTpv, ElTurnoAbreConElSaldoDeLaMaquina)
{
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Cerrado', [Saldo inicial] = 0"));
    opcion("ActivarCashKeeper", QStringLiteral("Si"));
    dispositivos::instala_cliente_cashkeeper([] {
        auto c = std::make_unique<dispositivos::ClienteCashKeeperSimulado>();
        c->nivel = 4510;
        return c;
    });
    abre_tpv([this](pos::frmInicioTicket* f) { abre_turno_cerrado(f); });
    EXPECT_EQ(saldo_inicial_turno().toStdString(), "45.1|Abierto") << mensajes().toStdString();

    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Cerrado', [Saldo inicial] = 0"));
    opcion("ActivarCashKeeper", QStringLiteral("No"));
    opcion("ActivarCashLogy", QStringLiteral("Si"));
    test::PeerCashlogy peer;
    opcion("IpcashLogy", QStringLiteral("127.0.0.1"));
    opcion("PuertocashLogy", QString::number(peer.puerto()));
    dispositivos::EstadoCashlogy& logy = dispositivos::cashlogy();
    logy.lanza_conector = [](const QString&) { return true; };
    logy.conector_en_marcha = [] { return true; };
    logy.silencio_ms = 60;
    dispositivos::conexion_cashlogy().bntConnect_Click();
    ASSERT_TRUE(peer.espera_conexion(1));
    ASSERT_TRUE(peer.espera("#I#"));
    peer.envia("#0#2.1#");
    ASSERT_TRUE(QTest::qWaitFor([] { return dispositivos::cashlogy().CashlogyActivo; }, 3000));
    peer.olvida();
    abre_tpv([this](pos::frmInicioTicket* f) { abre_turno_cerrado(f); });
    ASSERT_TRUE(peer.espera("#T#")) << peer.recibido().toStdString();
    peer.envia("#0#15075#");
    EXPECT_TRUE(QTest::qWaitFor([this] { return saldo_inicial_turno() == QStringLiteral("150.75|Abierto"); }, 3000))
        << saldo_inicial_turno().toStdString();
}

// A first start leaves the display ready to speak: its page shows the model
// whose codes are in force, so ticking "Activar Visor" and saving is all it
// takes for a rung-up article to show on it.
TEST_F(DispositivosTpv, ElVisorHablaTrasElPrimerArranque)
{
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM2"), pty.extremo_dispositivo());
    {
        opciones::frmOpcionesGenerales o;
        EXPECT_EQ(o.lista(QStringLiteral("comVisorModelo"))->currentText(), QStringLiteral("Visor Mc200"));
        EXPECT_EQ(o.lista(QStringLiteral("comVisor"))->currentText(), QStringLiteral("COM 2"));
        const std::pair<int, const char*> codigos[] = { { 35, "4,2" }, { 36, "24" }, { 37, "67,49,88" },
            { 71, "73,55" }, { 38, "2" }, { 39, "20" }, { 72, "80,49" }, { 73, "80,69" } };
        for (const auto& [campo, texto] : codigos)
            EXPECT_EQ(o.campo(campo)->text(), QString::fromLatin1(texto)) << campo;
        o.casilla(QStringLiteral("chkVisor"))->setChecked(true);
        o.guarda_todas_opciones();
        ASSERT_FALSE(o.marcado()) << mensajes().toStdString();
    }
    QString descripcion;
    {
        auto c = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT [Descripcion] FROM [Articulos] WHERE [Referencia] = '5'"));
        ASSERT_FALSE(c->eof());
        descripcion = c->text(0);
    }
    QByteArray al_abrir, al_marcar;
    abre_tpv([](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            al_abrir = pty.lee();
            t->ticket().pulsar_articulo(QStringLiteral("5"));
            al_marcar = pty.lee();
        });
    // The screen sets the character set and clears the display; the article
    // goes to line 1, its price to line 2, each line 20 characters wide.
    EXPECT_TRUE(al_abrir.contains(QByteArray("\x04\x02\x49\x37\x18\x04\x02\x43\x31\x58\x18")))
        << al_abrir.toHex().toStdString();
    EXPECT_TRUE(al_marcar.contains(QByteArray("\x04\x02\x50\x31\x18") + descripcion.leftJustified(20).toLatin1()))
        << al_marcar.toStdString();
    EXPECT_TRUE(al_marcar.contains(QByteArray("\x04\x02\x50\x45\x18PVP: "))) << al_marcar.toStdString();
}

// A picture chosen in the families file shows on the family's touch button:
// stored under the company's families folder with the record's separator
// ("1FAMILIAS\\<code>.png") and in the kind its name says.
TEST_F(DispositivosTpv, LaImagenDeLaFamiliaSeVeEnSuBotonTactil)
{
    const QColor azul(0, 96, 255);
    QImage foto(64, 64, QImage::Format_RGB32);
    foto.fill(azul);
    QTemporaryDir origen;
    const QString fichero = QDir(origen.path()).filePath(QStringLiteral("cafes.png"));
    ASSERT_TRUE(foto.save(fichero));
    QString codigo;
    {
        maestros::frmFamilias f;
        maestros::LogicaFamilias& l = f.familias();
        l.mueve_primer_registro();
        codigo = l.texto(maestros::LogicaFamilias::Codigo);
        env.windows().answerFile(FileDialogResult { { fichero } });
        l.btnExaminar_Click();
        ASSERT_TRUE(l.guarda_registro()) << mensajes().toStdString();
    }
    auto c = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT [Archivo Imagen] FROM [Familias] WHERE [Codigo] = ?"), { codigo.toInt() });
    ASSERT_FALSE(c->eof());
    const QString guardada = c->text(0);
    c.reset();
    EXPECT_EQ(guardada, QStringLiteral("1FAMILIAS\\") + codigo + QStringLiteral(".png"));
    QImageReader lector(env.path(QString(guardada).replace(u'\\', u'/')));
    lector.setDecideFormatFromContent(true);
    EXPECT_EQ(lector.format(), QByteArray("png"));

    QColor arriba;
    abre_tpv([](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            for (pos::CeldaTactil* celda : t->tabFamilias()->findChildren<pos::CeldaTactil*>())
                if (celda->tag == codigo && !celda->imagen.isNull())
                    arriba = celda->imagen.pixelColor(celda->imagen.width() / 2, 4);
        });
    EXPECT_EQ(arriba, azul);
}

// On a 1920 x 1080 touch screen the ticket screen's split and merge windows
// are the ones drawn for 1024 x 768, bigger, and read whole: "Dividir
// Ticket" with its letters grown and every column's caption whole, and the
// list of "Cambiar Mesa" with the ticket number and the hour whole and
// without the ticket already on screen.
TEST_F(DispositivosTpv, DividirEIncluirEnUnaPantallaGrande)
{
    setScreenAreaOverride(QRect(0, 0, 1920, 1080));
    crea_principal();
    const double letra = QApplication::font().pointSizeF();
    QString primero, segundo;
    QStringList ofrecidos;
    abre_tpv([](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            for (const auto& [mesa, articulo] : { std::pair { "Mesa 3", "5" }, std::pair { "Mesa 4", "8" } }) {
                const QString nombre = QString::fromLatin1(mesa);
                test::al_abrirse_modal<pos::frmComedor>([nombre](pos::frmComedor* m) { test::toca_mesa_del_mapa(m, nombre); });
                k.btnComedor_Click();
                k.pulsar_articulo(QString::fromLatin1(articulo));
                (primero.isEmpty() ? primero : segundo) = k.bdCampo[0];
                k.btnAplazarTicket_Click();
            }
            test::al_abrirse_modal<pos::frmComedor>([](pos::frmComedor* m) { test::toca_mesa_del_mapa(m, QStringLiteral("Mesa 3")); });
            k.btnComedor_Click();
            ASSERT_EQ(k.bdCampo[0], primero) << mensajes().toStdString();

            test::al_abrirse_modal<pos::frmDividirTicket>([letra](pos::frmDividirTicket* d) {
                EXPECT_GT(d->width(), 1024);
                EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(d->frameGeometry())) << d->width() << "x" << d->height();
                EXPECT_NEAR(d->gridArticulos()->font().pointSizeF(), letra * 1080 / 768, 0.01);
                QTableWidget* g = d->gridArticulos();
                for (int c = 0; c < g->columnCount(); ++c)
                    if (!g->isColumnHidden(c))
                        EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c))
                            << g->horizontalHeaderItem(c)->text().toStdString();
                d->btnSalir_Click();
            });
            QWidget* dividir = t->control_otros(QStringLiteral("btnDividir"));
            ASSERT_NE(dividir, nullptr);
            QTest::mouseClick(dividir, Qt::LeftButton);

            test::al_abrirse_modal<pos::frmBuscar>([&ofrecidos](pos::frmBuscar* b) {
                QTreeWidget* l = b->lvRegistros();
                const QFontMetrics medida(l->font());
                for (int i = 0; i < l->topLevelItemCount(); ++i) {
                    ofrecidos << l->topLevelItem(i)->text(0);
                    for (int c : { 0, 2 })
                        EXPECT_GT(l->columnWidth(c), medida.horizontalAdvance(l->topLevelItem(i)->text(c)))
                            << l->topLevelItem(i)->text(c).toStdString();
                }
                b->btnCancelar_Click();
            });
            QWidget* cambiar_mesa = t->control_otros(QStringLiteral("btnAñadir"));
            ASSERT_NE(cambiar_mesa, nullptr);
            QTest::mouseClick(cambiar_mesa, Qt::LeftButton);
        });
    EXPECT_EQ(ofrecidos, QStringList { segundo }) << primero.toStdString();
}
