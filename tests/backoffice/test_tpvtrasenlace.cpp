// The ticket screen on the real windows, offscreen, with the program started
// as it starts and its company on the test server behind a link that breaks
// inside a commit: a park whose end is unknown, an article touched once the
// server answers, and the park after it. The message boxes are the only
// thing scripted.
#include "backoffice/frmvenquor.h"
#include "cashclosing/frmturnos.h"
#include "cashclosing/turnos.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "editors/frmfacturarticket.h"
#include "editors/perfildocumento.h"
#include "forms/frmficharegistro.h"
#include "options/opcionesgenerales.h"
#include "platform/db/server.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/windowservices.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmrejillaticket.h"
#include "pos/dialogos/frmbuscar.h"
#include "pos/division/frmdividirticket.h"
#include "pos/dialogos/frmclientetickettacss.h"
#include "pos/dialogos/frmteclado.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/ticket/ticketregistro.h"
#include "pos/ticket/ticketrejilla.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/personal/frmcontrolpresencia.h"
#include "pos/ticket/frminicioticket.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QTableWidgetItem>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class TpvTrasEnlace : public test::ServidorTrasEnlace, public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        registra_actualizador([] { return QStringList(); });
        schema::crea_ficheros_iniciales(carpeta.carpeta());
        opciones::escribe_ajustes_iniciales();
        test::abre_empresa_del_arranque(carpeta);
        test::registra_carpetas_del_arranque();
        w = test::crea_ventana_principal();
        w->show();
    }
    void TearDown() override
    {
        env.windows().onMessage = nullptr;
        if (w)
            test::cierra_programa(w);
    }
    QString mensajes() { return env.windows().messages().join(QStringLiteral(" | ")); }
    // The link cut and the loss told by a read, as another window's read
    // tells it.
    void corta_y_avisa_perdida()
    {
        enlace().corta();
        try {
            estado().BaseDatosEmpresa->openCursor(QStringLiteral("SELECT [Codigo] FROM [Mesas]"));
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
    // The main window's sub-window of type T, once a menu opened it.
    template <class T> T* subventana()
    {
        QCoreApplication::processEvents();
        T* f = nullptr;
        for (QMdiSubWindow* sub : w->mdi->subWindowList())
            if (auto* v = qobject_cast<T*>(sub->widget()))
                f = v;
        return f;
    }
    // Every sub-window of the main window closed.
    void cierra_subventanas()
    {
        for (QMdiSubWindow* sub : w->mdi->subWindowList())
            sub->close();
        QCoreApplication::processEvents();
    }
    // "Facturas de Venta" opened from the menu, as a person opens it.
    editores::frmFacVentas* abre_facturas_venta()
    {
        return w->ejecuta_orden(QStringLiteral("mnuVenFacturas")) ? subventana<editores::frmFacVentas>() : nullptr;
    }
    // The shifts' window opened from the menu.
    caja::frmTurnos* abre_turnos()
    {
        return QMetaObject::invokeMethod(w.get(), "mnuFicTurnos_Click") ? subventana<caja::frmTurnos>() : nullptr;
    }
    static void pulsa_guardar_factura(editores::frmFacVentas* f)
    {
        QTest::mouseClick(f->toolFichero->widgetForAction(f->accion(QStringLiteral("guardar"))), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A cell of the first line typed into; its edit box left open (Guardar
    // pressed straight after) or closed with Enter.
    static void teclea_celda_factura(editores::frmFacVentas* f, int columna, Qt::Key tecla, bool intro)
    {
        f->gridArticulos->setFocus();
        f->gridArticulos->setCurrentCell(0, columna);
        QTest::keyClick(f->gridArticulos, tecla);
        ASSERT_TRUE(f->txtEdit->isVisible());
        if (intro)
            QTest::keyClick(f->txtEdit, Qt::Key_Return);
    }
    // A new invoice of customer 1 with a first line of article 5.
    static void nueva_factura_venta(editores::frmFacVentas* f)
    {
        QTest::keyClick(f->bdCampo[1], Qt::Key_D, Qt::ControlModifier);
        f->bdCampo[4]->setFocus();
        QTest::keyClicks(f->bdCampo[4], QStringLiteral("1"));
        QTest::keyClick(f->bdCampo[4], Qt::Key_Tab);
        teclea_celda_factura(f, 0, Qt::Key_5, true);
    }
    // The article of each row the screen's grid shows.
    static QStringList articulos_en_pantalla(pos::frmTicket1024So* t)
    {
        QStringList r;
        const QTableWidget* g = t->gridArticulos();
        for (int f = 0; f < g->rowCount(); ++f)
            if (const QTableWidgetItem* i = g->item(f, 0); i && !i->text().isEmpty())
                r << i->text();
        return r;
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env, schema::DatosEjemplo::Con };
    std::unique_ptr<backoffice::frmVenquor> w;
};

// The commits of a kitchen send before its marks' own: the record, before
// the print, of the lines it is to carry.
constexpr int kCommitsAntesDeLasMarcas = 1;

// What the write that lets a ticket go sends the server.
const char* const kSueltaMarca = R"(WHERE "flag" = $1 AND "Numero" IN ()";

// What a printer's port file received since it was last read; the file is
// removed for the next print.
QString toma_fichero_puerto(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString texto = fromWindows1252(f.readAll());
    f.close();
    QFile::remove(ruta);
    return texto;
}

} // namespace

// The outcome of the unknown park is told once, as one pair of boxes (the
// connection back, then "sí se guardó"), however many statements and saves
// learn it afterwards; the article touched when the server answers is on
// the screen before those boxes show, and a single touch stores it once.
TEST_F(TpvTrasEnlace, UnGuardadoInciertoSeDiceUnaVezYElArticuloTocadoSeVeAntes)
{
    int32_t numero = 0;
    QStringList vistos;
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            numero = k.bdCampo[0].toInt();
            ASSERT_GT(numero, 0);
            const int cortes = enlace().cortes();
            enlace().arma(test::EnlaceCortable::Commit::Llega);
            env.windows().clear();
            k.btnAplazarTicket_Click();
            ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
            ASSERT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó"))) << mensajes().toStdString();

            enlace().repara();
            env.windows().clear();
            env.windows().onMessage = [&](const QString& texto) {
                vistos << texto.left(20) + u':' + articulos_en_pantalla(t).join(u',');
            };
            t->tabArticulos()->pulsar_articulo(QStringLiteral("8"));
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            k.btnAplazarTicket_Click();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            env.windows().onMessage = nullptr;
        },
        [this] { return mensajes(); });
    const QStringList dichos = env.windows().messages();
    EXPECT_EQ(dichos.filter(QStringLiteral("sí se guardó")).size(), 1) << mensajes().toStdString();
    EXPECT_EQ(dichos.filter(texto_conexion_recuperada()).size(), 1) << mensajes().toStdString();
    EXPECT_LT(dichos.indexOf(texto_conexion_recuperada()), dichos.indexOf(texto_guardado_incierto(true)))
        << mensajes().toStdString();
    // Each box came with both articles already on the screen.
    EXPECT_FALSE(vistos.isEmpty());
    for (const QString& v : vistos)
        EXPECT_TRUE(v.endsWith(QStringLiteral(":5,8"))) << v.toStdString();
    EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                  QStringLiteral("SELECT [Articulo], [Cantidad] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? "
                                 "ORDER BY [Linea]"),
                  { numero }),
        (QStringList { "5|1", "8|1" }));
}

// A charge whose commit is lost or reaches the server unanswered: the
// payment stays on the screen. A number typed over it while the server is
// away is refused in words and the box gives the ticket's own back; once the
// check by itself told how the charge ended and the link is back, the
// refusal says so (not stored: Cobrar stores it; stored: Cobrar finishes
// it), and Cobrar stores the charge once, without the payment window.
TEST_F(TpvTrasEnlace, UnPagoRetenidoDiceLoQueSeSabeDeSuGuardado)
{
    const struct {
        test::EnlaceCortable::Commit corte;
        bool guardado;
        const char* dicho;
    } casos[] = {
        { test::EnlaceCortable::Commit::SePierde, false, "no se guardó, y el pago sigue en pantalla" },
        { test::EnlaceCortable::Commit::Llega, true, "sí se guardó" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado ? "guardado" : "no guardado");
        test::abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
            [&](pos::frmTicket1024So* t) {
                pos::TicketPantalla& k = t->ticket();
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                const QString numero = k.bdCampo[0];
                int ventanas = 0;
                test::EnCadaModal<pos::frmTerminarTicketso> cobro([&ventanas](pos::frmTerminarTicketso* v) {
                    ++ventanas;
                    v->btnNumero[2]->click();
                    v->btnNumero[0]->click();
                    v->btnAceptar->click();
                });
                const int cortes = enlace().cortes();
                enlace().arma(c.corte);
                env.windows().clear();
                t->boton_comando(QStringLiteral("btnTerminar"))->click();
                ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
                ASSERT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó el cobro")))
                    << mensajes().toStdString();
                ASSERT_EQ(ventanas, 1);

                enlace().corta();
                env.windows().clear();
                k.pon_bdCampo(0, QStringLiteral("1"));
                k.bdCampo_LostFocus(0);
                EXPECT_TRUE(mensajes().contains(QStringLiteral("Todavía no se sabe si se guardó el cobro de este ticket")))
                    << mensajes().toStdString();
                EXPECT_EQ(k.bdCampo[0], numero);

                env.windows().clear();
                enlace().repara();
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return env.windows().messages().join(u'|').contains(texto_guardado_incierto(c.guardado)); },
                    15000))
                    << mensajes().toStdString();
                env.windows().clear();
                t->boton_comando(QStringLiteral("btnNuevo"))->click();
                EXPECT_FALSE(mensajes().contains(QStringLiteral("Todavía no se sabe"))) << mensajes().toStdString();
                EXPECT_TRUE(mensajes().contains(QString::fromUtf8(c.dicho))) << mensajes().toStdString();
                EXPECT_TRUE(mensajes().contains(QStringLiteral("pulse Cobrar"))) << mensajes().toStdString();
                EXPECT_EQ(k.bdCampo[0], numero);

                env.windows().clear();
                t->boton_comando(QStringLiteral("btnTerminar"))->click();
                EXPECT_EQ(ventanas, 1) << "the payment was asked for again";
                EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                              QStringLiteral("SELECT [Aplazado], [Entrega] FROM [Cabecera Tickets de Venta] WHERE "
                                             "[Numero] = ?"),
                              { numero.toInt() }),
                    QStringList { QStringLiteral("false|20") })
                    << mensajes().toStdString();
                EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                              QStringLiteral("SELECT Count(*) FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"),
                              { numero.toInt() }),
                    QStringList { QStringLiteral("1") });
            },
            [this] { return mensajes(); });
    }
}
// The loss of the server told by a read, then a change pressed on the
// screen whose write meets the dead link: each says it stored nothing,
// and the file keeps what it held.
TEST_F(TpvTrasEnlace, TrasAvisarseLaPerdidaCadaCambioQueNoSeGuardaLoDice)
{
    const auto pierde_y_avisa = [this] { corta_y_avisa_perdida(); };
    struct Caso {
        const char* nombre;
        std::function<void(pos::frmTicket1024So*)> pulsa;
    };
    const Caso casos[] = {
        { "Incluir Ticket en otro aplazado",
            [&](pos::frmTicket1024So* t) {
                pos::TicketPantalla& k = t->ticket();
                k.btnNumero_Click(3);
                t->boton_comando(QStringLiteral("btnMesa"))->click();
                t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
                const int32_t otro = k.bdCampo[0].toInt();
                t->boton_comando(QStringLiteral("btnAplazarTicket"))->click();
                k.btnNumero_Click(4);
                t->boton_comando(QStringLiteral("btnMesa"))->click();
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                t->boton_comando(QStringLiteral("btnAplazarTicket"))->click();
                k.btnNumero_Click(4);
                t->boton_comando(QStringLiteral("btnMesa"))->click();
                test::al_abrirse_modal<pos::frmBuscar>([&, otro](pos::frmBuscar* b) {
                    QTreeWidget* l = b->lvRegistros();
                    for (int i = 0; i < l->topLevelItemCount(); ++i)
                        if (l->topLevelItem(i)->text(0).toInt() == otro)
                            l->setCurrentItem(l->topLevelItem(i));
                    pierde_y_avisa();
                    b->btnSeleccionar_Click();
                });
                QTest::mouseClick(t->control_otros(QStringLiteral("btnAñadir")), Qt::LeftButton);
            } },
        { "Cambiar Cliente con sus datos",
            [&](pos::frmTicket1024So* t) {
                t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
                test::al_abrirse_modal<pos::frmClienteTicketTacSS>([&](pos::frmClienteTicketTacSS* c) {
                    c->clientes(0)->setText(QStringLiteral("5"));
                    pierde_y_avisa();
                    c->btnAceptar_Click();
                    if (c->isVisible())
                        c->btnCancelar_Click();
                });
                t->boton_comando(QStringLiteral("btnCliente"))->click();
            } },
        { "alias de la mesa",
            [&](pos::frmTicket1024So* t) {
                test::al_abrirse_modal<pos::frmTeclado>([&](pos::frmTeclado* f) {
                    pierde_y_avisa();
                    f->btnAceptar_Click();
                });
                t->ticket().etiImportes_Click(20);
            } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        enlace().repara();
        test::abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
            [&](pos::frmTicket1024So* t) {
                env.windows().clear();
                c.pulsa(t);
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
                const QStringList dichos = env.windows().messages();
                EXPECT_EQ(dichos.filter(QStringLiteral("Se perdió la conexión con el servidor. ")).size(), 1)
                    << mensajes().toStdString();
                EXPECT_EQ(dichos.filter(QStringLiteral("No se pudo guardar")).size(), 1) << mensajes().toStdString();
                enlace().repara();
            },
            [this] { return mensajes(); });
    }
}

// A record form of the back office: its change typed, the loss told by
// another window's read over a link cut, the link back; the first "Guardar"
// stores it, and the return is told once.
TEST_F(TpvTrasEnlace, ElPrimerGuardarDeUnaFichaTrasVolverLaConexionGuarda)
{
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "mnuFicMesas_Click"));
        frmFichaRegistro* ficha = subventana<frmFichaRegistro>();
        ASSERT_TRUE(ficha);
        const QString codigo = ficha->bdCampo[0]->text();
        const QString texto = QStringLiteral("TERRAZA");
        QLineEdit* nombre = ficha->bdCampo[1];
        nombre->setFocus();
        nombre->selectAll();
        QTest::keyClicks(nombre, texto);
        env.windows().clear();
        corta_y_avisa_perdida();
        ASSERT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() });
        enlace().repara();
        env.windows().clear();
        ficha->accion(QStringLiteral("guardar"))->trigger();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(env.windows().messages(), QStringList { texto_conexion_recuperada() }) << mensajes().toStdString();
        const QString columna = ficha->logica().descripcion().campos[1].columna;
        EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                      QStringLiteral("SELECT [%1] FROM [Mesas] WHERE [Codigo] = ?").arg(columna), { codigo.toInt() }),
            QStringList { texto });
        EXPECT_FALSE(ficha->logica().modificado());
        cierra_subventanas();
    }
}

// The loss of the server told by a read, then a press on the till that
// needs to read the server before it can show anything: each says, in its
// own box, that it could not read, and none opens a window empty or does
// nothing without a word.
TEST_F(TpvTrasEnlace, TrasAvisarseLaPerdidaCadaPulsacionQueNoPuedeLeerLoDice)
{
    const auto pierde_y_avisa = [this] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        env.windows().clear();
        corta_y_avisa_perdida();
        ASSERT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() }) << mensajes().toStdString();
        env.windows().clear();
    };
    const auto vuelve = [this] {
        enlace().repara();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 10000))
            << mensajes().toStdString();
    };
    // What the press said after the loss was told: one box that it could
    // not read, and nothing more.
    const auto dice_que_no_leyo = [this](const char* que, const char* texto = nullptr) {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QStringList dichos = env.windows().messages();
        EXPECT_EQ(dichos.size(), 1) << que << ": " << mensajes().toStdString();
        const QString dicho = texto ? QString::fromUtf8(texto)
                                    : QStringLiteral("No se pudieron leer los datos: se perdió la conexión con el servidor");
        EXPECT_EQ(dichos.filter(dicho).size(), 1) << que << ": " << mensajes().toStdString();
    };
    // Any window a press opens is closed again, as the person would.
    const auto cierra_modales = [](QWidget* salvo, QStringList* abiertas = nullptr) {
        return std::make_unique<test::EnCadaModal<QDialog>>(
            [abiertas](QDialog* d) {
                if (abiertas)
                    *abiertas << QString::fromLatin1(d->metaObject()->className());
                d->reject();
                if (d->isVisible())
                    d->done(QDialog::Rejected);
            },
            salvo);
    };
    struct Caso {
        const char* nombre;
        std::function<void(pos::frmTicket1024So*)> pulsa;
        bool conLinea = false; // a drink rung before the link goes
        const char* dice = nullptr; // what it says, when it is no read
        bool aparcado = false; // the drink parked, the till on a new ticket
    };
    const Caso casos[] = {
        { "Incluir Ticket",
            [](pos::frmTicket1024So* t) {
                QTest::mouseClick(t->control_otros(QStringLiteral("btnAñadir")), Qt::LeftButton);
            } },
        { "Cambiar Cliente", [](pos::frmTicket1024So* t) { t->boton_comando(QStringLiteral("btnCliente"))->click(); } },
        { "Mesas Ocupadas",
            [](pos::frmTicket1024So* t) { t->boton_comando(QStringLiteral("btnVerAplazados"))->click(); } },
        { "Camarero", [](pos::frmTicket1024So* t) { t->boton_comando(QStringLiteral("btnCamarero"))->click(); } },
        { "Sala (Ctrl+F2)",
            [](pos::frmTicket1024So* t) { QTest::keyClick(t->gridArticulos(), Qt::Key_F2, Qt::ControlModifier); } },
        { "Cobrar (F12)",
            [](pos::frmTicket1024So* t) { QTest::keyClick(t->gridArticulos(), Qt::Key_F12); }, true,
            "No se pudo guardar el cobro: se perdió la conexión con el servidor" },
        { "Facturar Ticket",
            [](pos::frmTicket1024So* t) { t->boton_comando(QStringLiteral("btnFacturarTicket"))->click(); } },
        { "Reservas", [](pos::frmTicket1024So* t) { t->boton_comando(QStringLiteral("btnReservas"))->click(); } },
        { "Buscar",
            [](pos::frmTicket1024So* t) {
                QTest::mouseClick(t->control_otros(QStringLiteral("btnEncontrar")), Qt::LeftButton);
            } },
        { "Mesa tecleada",
            [](pos::frmTicket1024So* t) {
                t->ticket().btnNumero_Click(4);
                t->boton_comando(QStringLiteral("btnMesa"))->click();
            } },
        // The stored ticket it goes to cannot be shown: never shown in part
        // without a word.
        { "Primer ticket",
            [](pos::frmTicket1024So* t) {
                QTest::mouseClick(t->control_otros(QStringLiteral("btnPrimero")), Qt::LeftButton);
            },
            true, nullptr, true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        enlace().repara();
        test::abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
            [&](pos::frmTicket1024So* t) {
                // Something on the ticket to charge.
                if (c.conLinea)
                    t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
                if (c.aparcado) {
                    t->ticket().btnAplazarTicket_Click();
                    ASSERT_TRUE(t->ticket().TicketNuevo) << mensajes().toStdString();
                    ASSERT_TRUE(t->ticket().HayTickets);
                }
                env.windows().clear();
                pierde_y_avisa();
                {
                    // A press that could not read stops there: no window
                    // opens empty after its box.
                    QStringList abiertas;
                    const auto cierra = cierra_modales(t, &abiertas);
                    c.pulsa(t);
                    dice_que_no_leyo(c.nombre, c.dice);
                    EXPECT_EQ(abiertas, QStringList()) << c.nombre;
                }
                // The till goes on once the server answers again.
                vuelve();
            },
            [this] { return mensajes(); });
    }

    // The shift tile and the clock-in, each after the loss was told.
    enlace().repara();
    bool tocado = false;
    test::al_abrirse_modal<pos::frmInicioTicket>([&](pos::frmInicioTicket* f) {
        pierde_y_avisa();
        f->pTurnos_Click(0);
        dice_que_no_leyo("el turno");
        tocado = true;
        vuelve();
        f->btnCancelar_Click();
    });
    w->ejecuta_orden(QStringLiteral("mnuVenTickets"));
    EXPECT_TRUE(tocado);

    tocado = false;
    test::al_abrirse_modal<pos::frmControlPresencia>([&](pos::frmControlPresencia* f) {
        pierde_y_avisa();
        f->s_Click(0);
        dice_que_no_leyo("el fichaje");
        tocado = true;
        vuelve();
        f->cmdSalir_Click();
    });
    w->ejecuta_orden(QStringLiteral("mnuControlPresencia"));
    EXPECT_TRUE(tocado);
}

// The invoice window: a change saved as the link breaks inside its commit
// (stored, its end unknown), another change typed while the link is down or
// once it is back (a quantity, with its cell left open or closed; a header
// box; another article), maybe Guardar pressed meanwhile, then the first
// "Guardar" once the link is back: it settles the earlier save and stores
// the change, and Guardar goes off. Each box is a window of its own while it
// shows (the editor loses the focus and is activated again).
TEST_F(TpvTrasEnlace, ElPrimerGuardarDeUnaFacturaTrasUnGuardadoInciertoGuardaElCambio)
{
    editores::frmFacVentas* f = abre_facturas_venta();
    ASSERT_TRUE(f);
    editores::EditorDocumento& l = *f->logica();
    const auto guardar = [f] { pulsa_guardar_factura(f); };
    const auto teclea = [f](int columna, Qt::Key tecla, bool intro) { teclea_celda_factura(f, columna, tecla, intro); };
    const auto nueva_factura = [f] { nueva_factura_venta(f); };
    enum class Cambio { Cantidad, Cabecera, Articulo };
    struct Caso {
        const char* nombre;
        bool nueva; // the save of unknown end created the invoice
        Cambio cambio;
        bool intro; // the cell closed before Guardar
        bool tras_volver; // the change typed once the link is back
        int guardar_caido; // Guardar pressed while the link is down: 1 before the change, 2 after it
    };
    const Caso casos[] = {
        { "guardada: cantidad, celda abierta", false, Cambio::Cantidad, false, false, 0 },
        { "guardada: cantidad tecleada con el enlace de vuelta", false, Cambio::Cantidad, true, true, 0 },
        { "guardada: cabecera", false, Cambio::Cabecera, false, false, 0 },
        { "guardada: otro artículo", false, Cambio::Articulo, true, false, 0 },
        { "guardada: Guardar pulsado sin enlace tras el cambio", false, Cambio::Cantidad, false, false, 2 },
        { "nueva: cantidad, celda abierta", true, Cambio::Cantidad, false, false, 0 },
        { "nueva: cabecera con el enlace de vuelta", true, Cambio::Cabecera, false, true, 0 },
        { "nueva: Guardar pulsado sin enlace antes del cambio", true, Cambio::Cantidad, true, false, 1 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        enlace().repara();
        if (c.nueva) {
            nueva_factura();
        } else {
            if (l.CreandoDocumento() || f->bdCampo[0]->text().isEmpty()) {
                nueva_factura();
                guardar();
                ASSERT_FALSE(l.CreandoDocumento()) << mensajes().toStdString();
            }
            teclea(editores::ColCantidad, Qt::Key_7, true);
        }
        const QString numero = f->bdCampo[0]->text();
        // What this save writes.
        const QStringList antes { QStringLiteral("%1|%2|%3")
                                      .arg(QString::number(l.linea(0).cantidad), l.texto_campo(12), l.linea(0).articulo) };
        const int cortes = enlace().cortes();
        enlace().arma(test::EnlaceCortable::Commit::Llega);
        env.windows().clear();
        guardar();
        ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
        ASSERT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó"))) << mensajes().toStdString();
        const auto guardada = [&] {
            return test::filas_consulta(*estado().BaseDatosEmpresa,
                QStringLiteral("SELECT L.[Cantidad], C.[%1], L.[Articulo] FROM [Lineas Facturas de Venta] L "
                               "JOIN [Cabecera Facturas de Venta] C ON C.[Numero] = L.[Numero] "
                               "WHERE L.[Numero] = ? ORDER BY L.[Linea]")
                    .arg(l.perfil().campo(12)->columna),
                { numero.toInt() });
        };

        if (c.guardar_caido == 1)
            guardar();
        if (c.tras_volver)
            enlace().repara();
        switch (c.cambio) {
        case Cambio::Cantidad:
            teclea(editores::ColCantidad, Qt::Key_9, c.intro);
            break;
        case Cambio::Cabecera:
            f->bdCampo[12]->setFocus();
            f->bdCampo[12]->selectAll();
            QTest::keyClicks(f->bdCampo[12], QStringLiteral("RX"));
            break;
        case Cambio::Articulo:
            teclea(0, Qt::Key_3, c.intro);
            break;
        }
        if (c.guardar_caido == 2)
            guardar();
        enlace().repara();
        env.windows().clear();
        env.windows().onMessage = [](const QString&) {
            QDialog caja;
            caja.show();
            caja.activateWindow();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            caja.close();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        };
        guardar();
        env.windows().onMessage = nullptr;
        EXPECT_EQ(env.windows().messages(), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(true) }))
            << mensajes().toStdString();
        // What the first save stored, with the change on it.
        QStringList esperado = antes.value(0).split(u'|');
        ASSERT_EQ(esperado.size(), 3) << antes.join(u',').toStdString();
        esperado[int(c.cambio)] = c.cambio == Cambio::Cantidad ? QStringLiteral("9")
            : c.cambio == Cambio::Articulo                     ? QStringLiteral("3")
                                                               : QStringLiteral("RX");
        EXPECT_EQ(guardada(), QStringList { esperado.join(u'|') });
        EXPECT_FALSE(l.DocumentoModificado());
        EXPECT_FALSE(l.CreandoDocumento());
        EXPECT_FALSE(f->accion(QStringLiteral("guardar"))->isEnabled());
    }
    cierra_subventanas();
}


// The server tells by itself how a save of unknown end came out, before the
// person saves again (the press may be lost under its box): an invoice
// changed since says that the change is not stored yet, and the first
// "Guardar" then stores it without telling the outcome again; one not
// changed since is told as before.
TEST_F(TpvTrasEnlace, ElDesenlaceDichoPorSiSoloDiceQueElCambioNoEstaGuardado)
{
    editores::frmFacVentas* f = abre_facturas_venta();
    ASSERT_TRUE(f);
    editores::EditorDocumento& l = *f->logica();
    const auto guardar = [f] { pulsa_guardar_factura(f); };
    const auto cantidad = [f](Qt::Key tecla) { teclea_celda_factura(f, editores::ColCantidad, tecla, true); };
    nueva_factura_venta(f);
    guardar();
    ASSERT_FALSE(l.CreandoDocumento()) << mensajes().toStdString();
    const QString numero = f->bdCampo[0]->text();
    const auto guardada = [&] {
        return test::filas_consulta(*estado().BaseDatosEmpresa,
            QStringLiteral("SELECT [Cantidad] FROM [Lineas Facturas de Venta] WHERE [Numero] = ? ORDER BY [Linea]"),
            { numero.toInt() });
    };
    for (const bool cambiada : { true, false }) {
        SCOPED_TRACE(cambiada ? "cambiada después" : "sin cambios después");
        cantidad(Qt::Key_7);
        enlace().arma(test::EnlaceCortable::Commit::Llega);
        env.windows().clear();
        guardar();
        ASSERT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó"))) << mensajes().toStdString();
        if (cambiada)
            cantidad(Qt::Key_9);
        enlace().repara();
        env.windows().clear();
        // The server answers again: a read of anything, then the boxes the
        // listener holds.
        test::filas_consulta(*estado().BaseDatosEmpresa, QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta]"));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QString dicho = texto_guardado_incierto(true)
            + (cambiada ? QStringLiteral(" ") + texto_pantalla_sin_guardar(true) : QString());
        EXPECT_TRUE(env.windows().messages().contains(dicho)) << mensajes().toStdString();
        env.windows().clear();
        guardar();
        EXPECT_FALSE(mensajes().contains(QStringLiteral("sí se guardó"))) << mensajes().toStdString();
        EXPECT_EQ(guardada(), QStringList { cambiada ? QStringLiteral("9") : QStringLiteral("7") });
        EXPECT_FALSE(l.DocumentoModificado());
        EXPECT_FALSE(f->accion(QStringLiteral("guardar"))->isEnabled());
    }
    cierra_subventanas();
}

// The shifts' window: the shift's name saved as the link breaks inside its
// commit (stored, its end unknown), then a choice that lives outside its
// boxes (a waiter marked, the terminal) made once the link is back: the first
// "Guardar" settles the earlier save and stores the choice too.
TEST_F(TpvTrasEnlace, ElPrimerGuardarDeUnTurnoTrasUnGuardadoInciertoGuardaLoElegidoFueraDeSusCasillas)
{
    caja::frmTurnos* f = abre_turnos();
    ASSERT_TRUE(f);
    caja::LogicaTurnos& l = f->turnos();
    const QString codigo = f->bdCampo[0]->text();
    ASSERT_FALSE(codigo.isEmpty());
    ASSERT_GE(f->lstCamareros->count(), 1);
    ASSERT_GE(f->cmbTerminal->count(), 2);
    const auto guardar = [f] {
        QTest::mouseClick(f->toolFichero->widgetForAction(f->accion(QStringLiteral("guardar"))), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    const auto guardado = [&] {
        return test::filas_consulta(*estado().BaseDatosEmpresa,
                   QStringLiteral("SELECT [Terminal] FROM [Turnos] WHERE [Codigo] = ?"), { codigo.toInt() })
            + test::filas_consulta(*estado().BaseDatosEmpresa,
                QStringLiteral("SELECT [Camarero] FROM [Camareros a Turnos] WHERE [Turno] = ? ORDER BY [Camarero]"),
                { codigo.toInt() });
    };
    enum class Eleccion { Camarero, Terminal };
    struct Caso {
        const char* nombre;
        Eleccion eleccion;
    };
    const Caso casos[] = { { "un camarero marcado", Eleccion::Camarero }, { "el terminal", Eleccion::Terminal } };
    int vez = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        enlace().repara();
        QLineEdit* nombre = f->bdCampo[caja::LogicaTurnos::Nombre];
        nombre->setFocus();
        nombre->selectAll();
        QTest::keyClicks(nombre, QStringLiteral("TARDE%1").arg(++vez));
        const int cortes = enlace().cortes();
        enlace().arma(test::EnlaceCortable::Commit::Llega);
        env.windows().clear();
        guardar();
        ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
        ASSERT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó"))) << mensajes().toStdString();
        enlace().repara();
        switch (c.eleccion) {
        case Eleccion::Camarero: {
            QListWidgetItem* item = f->lstCamareros->item(0);
            item->setSelected(!item->isSelected());
            emit f->lstCamareros->itemClicked(item);
            break;
        }
        case Eleccion::Terminal: {
            const int i = f->cmbTerminal->currentIndex() == 1 ? 0 : 1;
            f->cmbTerminal->setCurrentIndex(i);
            emit f->cmbTerminal->activated(i);
            break;
        }
        }
        // The codes in front of the entries' "-".
        const auto codigo_de = [](const QString& entrada) { return entrada.section(u'-', 0, 0).trimmed(); };
        QStringList esperado { codigo_de(l.cmbTerminal()) };
        for (int i = 0; i < l.camareros().size(); ++i)
            if (l.marcado(i))
                esperado << codigo_de(l.camareros()[i]);
        env.windows().clear();
        guardar();
        EXPECT_EQ(env.windows().messages(), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(true) }))
            << mensajes().toStdString();
        EXPECT_EQ(guardado(), esperado);
        EXPECT_FALSE(l.modificado());
    }
    cierra_subventanas();
}

// A save of unknown end on the till, the link back, then saves in another
// window reached without leaving the till (the invoice window, the till's
// own customers' form), the last of them of unknown end too: the till's
// next "Aplazar" is answered by its own save's outcome, whichever of the two
// the server stored, and the ticket is on file once.
TEST_F(TpvTrasEnlace, CadaGuardadoInciertoSeSabePorSuPropioCommit)
{
    using Commit = test::EnlaceCortable::Commit;
    enum class Ventana { Factura, FichaClientes };
    struct Caso {
        const char* nombre;
        Commit ticket;
        Commit otra;
        Ventana ventana;
    };
    const Caso casos[] = {
        { "factura: el ticket no llega, la factura sí", Commit::SePierde, Commit::Llega, Ventana::Factura },
        { "factura: el ticket llega, la factura no", Commit::Llega, Commit::SePierde, Ventana::Factura },
        { "clientes: el ticket no llega, la ficha sí", Commit::SePierde, Commit::Llega, Ventana::FichaClientes },
        { "clientes: el ticket llega, la ficha no", Commit::Llega, Commit::SePierde, Ventana::FichaClientes },
    };
    const auto tickets = [] {
        return test::filas_consulta(
            *estado().BaseDatosEmpresa, QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta]"));
    };
    // Saves made in the other window, the last one as the link breaks
    // inside its commit.
    const auto guarda_en_otra = [this](Commit c, const std::function<void(int vez)>& guarda) {
        for (int vez = 0; vez < 3; ++vez)
            guarda(vez);
        const int cortes = enlace().cortes();
        enlace().arma(c);
        env.windows().clear();
        guarda(3);
        ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
        ASSERT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó"))) << mensajes().toStdString();
        enlace().repara();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        enlace().repara();
        const int antes = tickets().value(0).toInt();
        int32_t numero = 0;
        test::abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
            [&](pos::frmTicket1024So* t) {
                pos::TicketPantalla& k = t->ticket();
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                numero = k.bdCampo[0].toInt();
                enlace().arma(c.ticket);
                env.windows().clear();
                k.btnAplazarTicket_Click();
                ASSERT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó"))) << mensajes().toStdString();
                enlace().repara();

                if (c.ventana == Ventana::Factura) {
                    editores::frmFacVentas* f = abre_facturas_venta();
                    ASSERT_TRUE(f);
                    guarda_en_otra(c.otra, [&](int) {
                        nueva_factura_venta(f);
                        pulsa_guardar_factura(f);
                    });
                    f->parentWidget()->close();
                    QCoreApplication::processEvents();
                } else {
                    bool abierta = false;
                    test::al_abrirse_modal<frmFichaRegistro>([&](frmFichaRegistro* ficha) {
                        abierta = true;
                        guarda_en_otra(c.otra, [&](int vez) {
                            QLineEdit* nombre = ficha->bdCampo[1];
                            nombre->setFocus();
                            nombre->selectAll();
                            QTest::keyClicks(nombre, QStringLiteral("CLIENTE %1").arg(vez));
                            ficha->accion(QStringLiteral("guardar"))->trigger();
                            for (int i = 0; i < 5; ++i)
                                QCoreApplication::processEvents();
                        });
                        ficha->close();
                    });
                    QTest::mouseClick(t->control_otros(QStringLiteral("btnFicheroClientes")), Qt::LeftButton);
                    ASSERT_TRUE(abierta) << mensajes().toStdString();
                }

                k.btnAplazarTicket_Click();
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
            },
            [this] { return mensajes(); });
        EXPECT_EQ(tickets(), QStringList { QString::number(antes + 1) }) << mensajes().toStdString();
        EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                      QStringLiteral("SELECT [Articulo], [Cantidad] FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"),
                      { numero }),
            QStringList { QStringLiteral("5|1") });
    }
}

// After a save of unknown end the link comes back and nothing is pressed:
// the server is asked by itself, and its answer is told within a few seconds,
// saying that what was changed since is not stored yet (an invoice, the
// shifts' window); the first "Guardar" then stores the change without telling
// the outcome again.
TEST_F(TpvTrasEnlace, ElDesenlaceSeCompruebaAlVolverElEnlaceSinPulsarNada)
{
    const QString dicho = texto_guardado_incierto(true) + QStringLiteral(" ") + texto_pantalla_sin_guardar(true);
    // The save of unknown end, a change after it, the link back and the
    // answer waited for with nothing pressed.
    const auto espera_desenlace = [&](const std::function<void()>& guardar, const std::function<void()>& cambia) {
        const int cortes = enlace().cortes();
        enlace().arma(test::EnlaceCortable::Commit::Llega);
        env.windows().clear();
        guardar();
        ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
        ASSERT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó"))) << mensajes().toStdString();
        cambia();
        env.windows().clear();
        enlace().repara();
        EXPECT_TRUE(QTest::qWaitFor([&] { return env.windows().messages().contains(dicho); }, 15000))
            << mensajes().toStdString();
        EXPECT_EQ(env.windows().messages().filter(texto_conexion_recuperada()).size(), 1) << mensajes().toStdString();
        env.windows().clear();
        guardar();
        EXPECT_FALSE(mensajes().contains(QStringLiteral("sí se guardó"))) << mensajes().toStdString();
    };
    {
        SCOPED_TRACE("una factura");
        editores::frmFacVentas* f = abre_facturas_venta();
        ASSERT_TRUE(f);
        nueva_factura_venta(f);
        pulsa_guardar_factura(f);
        ASSERT_FALSE(f->logica()->CreandoDocumento()) << mensajes().toStdString();
        const QString numero = f->bdCampo[0]->text();
        teclea_celda_factura(f, editores::ColCantidad, Qt::Key_7, true);
        espera_desenlace([f] { pulsa_guardar_factura(f); },
            [f] { teclea_celda_factura(f, editores::ColCantidad, Qt::Key_9, true); });
        EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                      QStringLiteral("SELECT [Cantidad] FROM [Lineas Facturas de Venta] WHERE [Numero] = ?"),
                      { numero.toInt() }),
            QStringList { QStringLiteral("9") });
        EXPECT_FALSE(f->logica()->DocumentoModificado());
        f->parentWidget()->close();
        QCoreApplication::processEvents();
    }
    {
        SCOPED_TRACE("un turno");
        caja::frmTurnos* f = abre_turnos();
        ASSERT_TRUE(f);
        const QString codigo = f->bdCampo[0]->text();
        QLineEdit* nombre = f->bdCampo[caja::LogicaTurnos::Nombre];
        const auto teclea = [nombre](const QString& texto) {
            nombre->setFocus();
            nombre->selectAll();
            QTest::keyClicks(nombre, texto);
        };
        teclea(QStringLiteral("TARDE1"));
        espera_desenlace(
            [f] {
                QTest::mouseClick(
                    f->toolFichero->widgetForAction(f->accion(QStringLiteral("guardar"))), Qt::LeftButton);
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
            },
            [&] { teclea(QStringLiteral("TARDE2")); });
        EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                      QStringLiteral("SELECT [Nombre] FROM [Turnos] WHERE [Codigo] = ?"), { codigo.toInt() }),
            QStringList { QStringLiteral("TARDE2") });
        EXPECT_FALSE(f->turnos().modificado());
        f->parentWidget()->close();
        QCoreApplication::processEvents();
    }
}

// The loss of the server told, then the same press again and again: each
// press that cannot act says so in a box of its own ("Dividir" on the till,
// the till and the articles from the menu).
TEST_F(TpvTrasEnlace, TrasAvisarseLaPerdidaCadaPulsacionRepetidaLoDice)
{
    const auto pierde_y_avisa = [this] {
        corta_y_avisa_perdida();
        ASSERT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() }) << mensajes().toStdString();
    };
    // Three presses, one box each.
    const auto tres_veces = [this](const char* que, const std::function<void()>& pulsa) {
        for (int vez = 1; vez <= 3; ++vez) {
            env.windows().clear();
            pulsa();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(env.windows().messages().size(), 1) << que << " vez " << vez << ": " << mensajes().toStdString();
        }
    };
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            k.btnAplazarTicket_Click();
            k.btnUltimo_Click();
            ASSERT_EQ(k.PanelTicket[4], QStringLiteral("Aplazado")) << mensajes().toStdString();
            env.windows().clear();
            pierde_y_avisa();
            tres_veces(
                "Dividir", [t] { QTest::mouseClick(t->control_otros(QStringLiteral("btnDividir")), Qt::LeftButton); });
            enlace().repara();
            ASSERT_TRUE(QTest::qWaitFor(
                [this] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 10000))
                << mensajes().toStdString();
        },
        [this] { return mensajes(); });
    env.windows().clear();
    pierde_y_avisa();
    tres_veces("TPV Táctil", [this] { w->ejecuta_orden(QStringLiteral("mnuVenTickets")); });
    tres_veces("Artículos", [this] { w->ejecuta_orden(QStringLiteral("mnuFicArticulos")); });
    enlace().repara();
}

// A save of unknown end, then the invoice window moved to another invoice
// and a change saved there: that invoice is saved as any other, never taken
// for another terminal's change of the first one, and the first save's
// outcome is told once.
TEST_F(TpvTrasEnlace, TrasUnGuardadoInciertoOtraFacturaSeGuardaComoCualquiera)
{
    editores::frmFacVentas* f = abre_facturas_venta();
    ASSERT_TRUE(f);
    editores::EditorDocumento& l = *f->logica();
    const auto guardar = [f] { pulsa_guardar_factura(f); };
    const auto cantidad = [f](Qt::Key tecla) { teclea_celda_factura(f, editores::ColCantidad, tecla, true); };
    const auto cantidades = [](const QString& numero) {
        return test::filas_consulta(*estado().BaseDatosEmpresa,
            QStringLiteral("SELECT [Cantidad] FROM [Lineas Facturas de Venta] WHERE [Numero] = ?"), { numero.toInt() });
    };
    nueva_factura_venta(f);
    guardar();
    const QString primera = f->bdCampo[0]->text();
    nueva_factura_venta(f);
    guardar();
    const QString segunda = f->bdCampo[0]->text();
    ASSERT_NE(primera, segunda) << mensajes().toStdString();
    cantidad(Qt::Key_7);
    enlace().arma(test::EnlaceCortable::Commit::Llega);
    env.windows().clear();
    guardar();
    ASSERT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó"))) << mensajes().toStdString();
    enlace().repara();
    env.windows().clear();
    // The change of unknown end is not saved again on the way.
    env.windows().answerMessage(MsgResult::No);
    f->accion(QStringLiteral("anterior"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(f->bdCampo[0]->text(), primera) << mensajes().toStdString();
    cantidad(Qt::Key_9);
    guardar();
    EXPECT_EQ(env.windows().messages().mid(1),
        (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(true) }))
        << mensajes().toStdString();
    EXPECT_EQ(cantidades(primera), QStringList { QStringLiteral("9") });
    EXPECT_EQ(cantidades(segunda), QStringList { QStringLiteral("7") });
    EXPECT_FALSE(l.DocumentoModificado());
    f->parentWidget()->close();
    QCoreApplication::processEvents();
}

// A round rung on a new ticket and carried onto the ticket parked on its
// table, whose park then ends unknown; the link back, the next press (an
// article, or Aplazar at once) settles that park by its own commit before it
// compares the ticket with the file: no other terminal is told, and the
// ticket is on file once with each line once. Another terminal's change made
// meanwhile is still told as one.
TEST_F(TpvTrasEnlace, TrasElAplazadoInciertoDeUnaRondaTraidaElSiguienteGuardadoNoVeOtroTerminal)
{
    using Commit = test::EnlaceCortable::Commit;
    struct Caso {
        const char* nombre;
        Commit corte;
        bool articulo; // an article rung before Aplazar
        bool otro; // another terminal changes the ticket meanwhile
        bool elimina = false; // Eliminar in place of Aplazar
    };
    const Caso casos[] = {
        { "guardado, Aplazar", Commit::Llega, false, false },
        { "guardado, un articulo y Aplazar", Commit::Llega, true, false },
        { "no guardado, Aplazar", Commit::SePierde, false, false },
        { "no guardado, un articulo y Aplazar", Commit::SePierde, true, false },
        { "guardado, otro terminal, un articulo", Commit::Llega, true, true },
        { "guardado, Eliminar", Commit::Llega, false, false, true },
    };
    const QString otroTerminal = QStringLiteral("Otro terminal ha cambiado el ticket");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        enlace().repara();
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        int32_t numero = 0;
        test::abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
            [&](pos::frmTicket1024So* t) {
                pos::TicketPantalla& k = t->ticket();
                const auto mesa = [&] {
                    k.btnNumero_Click(4);
                    t->boton_comando(QStringLiteral("btnMesa"))->click();
                    QCoreApplication::processEvents();
                };
                // Table 4's ticket, parked.
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                mesa();
                k.btnAplazarTicket_Click();
                numero = test::filas_consulta(*estado().BaseDatosEmpresa,
                    QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Mesa] = 4"))
                             .value(0)
                             .toInt();
                ASSERT_GT(numero, 0) << mensajes().toStdString();
                // A round on a new ticket, carried onto it by its table.
                t->tabArticulos()->pulsar_articulo(QStringLiteral("8"));
                mesa();
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
                ASSERT_EQ(articulos_en_pantalla(t), (QStringList { "5", "8" })) << mensajes().toStdString();
                const int cortes = enlace().cortes();
                enlace().arma(c.corte);
                env.windows().clear();
                k.btnAplazarTicket_Click();
                ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
                ASSERT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó"))) << mensajes().toStdString();
                enlace().repara();
                if (c.otro)
                    ASSERT_EQ(test::PgTestDatabase::exec(base_servidor().settings().conninfo(),
                                  QStringLiteral("UPDATE %1.\"Lineas Tickets de Venta\" SET \"Cantidad\" = 3 WHERE "
                                                 "\"Numero\" = %2 AND \"Articulo\" = '5'")
                                      .arg(db::schemaForFile(estado().FicheroEmpresa))
                                      .arg(numero)),
                        QString());
                env.windows().clear();
                if (c.articulo)
                    t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
                if (c.elimina)
                    QTest::mouseClick(t->control_otros(QStringLiteral("btnEliminar")), Qt::LeftButton);
                else if (!c.otro)
                    k.btnAplazarTicket_Click();
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
            },
            [this] { return mensajes(); });
        const QStringList dichos = env.windows().messages();
        EXPECT_EQ(dichos.filter(otroTerminal).size(), c.otro ? 1 : 0) << mensajes().toStdString();
        if (c.otro)
            continue;
        EXPECT_EQ(dichos.filter(texto_guardado_incierto(c.corte == Commit::Llega)).size(), 1)
            << mensajes().toStdString();
        EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                      QStringLiteral("SELECT [Articulo], [Cantidad] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? "
                                     "ORDER BY [Linea]"),
                      { numero }),
            (c.elimina        ? QStringList()
                    : c.articulo ? QStringList { "5|1", "8|1", "3|1" }
                                 : QStringList { "5|1", "8|1" }))
            << mensajes().toStdString();
        EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                      QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta] WHERE [Aplazado] = -1")),
            QStringList { c.elimina ? "0" : "1" });
    }
}

// "Cocina" on a parked table whose marks' write loses its commit, whether the
// commit reached the server or not: the kitchen got the order, so the till
// says it went, the screen shows its lines sent, and the next "Cocina" (which
// parks the ticket on the way) sends nothing again; the file ends with the
// lines sent.
TEST_F(TpvTrasEnlace, UnaComandaImpresaQuedaEnviadaAunqueSusMarcasNoSeGuarden)
{
    QTemporaryDir puertos;
    ASSERT_TRUE(puertos.isValid());
    const QString cocina_txt = QDir(puertos.path()).filePath(QStringLiteral("cocina.txt"));
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("TicketPuerto"),
        QDir(puertos.path()).filePath(QStringLiteral("recibos.txt")));
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("PuertoTicket2"), cocina_txt);
    const auto toma_cocina = [&] { return toma_fichero_puerto(cocina_txt); };
    const auto marcas = [](int32_t numero) {
        return test::filas_consulta(*estado().BaseDatosEmpresa,
            QStringLiteral("SELECT [Articulo], [Impreso2], [CantidadImpresa2] FROM [Lineas Tickets de Venta] "
                           "WHERE [Numero] = ? ORDER BY [Linea]"),
            { numero })
            .join(QStringLiteral(", "))
            .toStdString();
    };
    for (const auto commit : { test::EnlaceCortable::Commit::SePierde, test::EnlaceCortable::Commit::Llega }) {
        SCOPED_TRACE(commit == test::EnlaceCortable::Commit::Llega ? "el COMMIT llega" : "el COMMIT se pierde");
        int32_t numero = 0;
        test::abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
            [&](pos::frmTicket1024So* t) {
                pos::TicketPantalla& k = t->ticket();
                QPushButton* cocina = t->boton_comando(QStringLiteral("btnImpresora2"));
                ASSERT_NE(cocina, nullptr);
                const auto mesa_3 = [&k] { test::elige_mesa_del_mapa(k, QStringLiteral("Mesa 3")); };
                // Table 3: a sandwich and chips, parked and brought back.
                mesa_3();
                t->tabArticulos()->pulsar_articulo(QStringLiteral("8"));
                t->tabArticulos()->pulsar_articulo(QStringLiteral("9"));
                numero = k.bdCampo[0].toInt();
                k.btnAplazarTicket_Click();
                mesa_3();
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();

                // "Cocina", its park declined: the order is printed and the
                // marks' own commit is the one cut.
                const int cortes = enlace().cortes();
                enlace().arma(commit, "COMMIT", kCommitsAntesDeLasMarcas);
                env.windows().clear();
                env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
                cocina->click();
                ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
                const QString comanda = toma_cocina();
                EXPECT_TRUE(comanda.contains(QStringLiteral("Bocadillo mixto"))) << comanda.toStdString();
                EXPECT_FALSE(mensajes().contains(QStringLiteral("No se ha podido imprimir"))) << mensajes().toStdString();
                EXPECT_FALSE(mensajes().contains(QStringLiteral("vuelva a imprimir"))) << mensajes().toStdString();
                for (int fila : { 1, 2 }) {
                    EXPECT_EQ(k.gridArticulos.TextMatrix(fila, pos::col_ticket::Impreso2), QStringLiteral("Si"));
                    EXPECT_EQ(k.gridArticulos.TextMatrix(fila, pos::col_ticket::CantidadImpresa2), QStringLiteral("1"));
                }

                // The server back, "Cocina" again parks the ticket: nothing
                // goes out twice.
                enlace().repara();
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
                env.windows().clear();
                cocina->click();
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
                EXPECT_EQ(toma_cocina().toStdString(), "") << mensajes().toStdString();
            },
            [this] { return mensajes(); });
        EXPECT_EQ(marcas(numero), "8|true|1, 9|true|1") << mensajes().toStdString();
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    }
}

// "Cocina" on table 3 whose marks' commit is lost before it reaches the
// server: the marks are stored by themselves when the server answers again,
// or, with the link still cut, Salir asks (the other terminal would send the
// order again) and "No" stays; once they are stored, Salir leaves without a
// word, and the till opened again (as another terminal opens it) sends
// nothing twice.
TEST_F(TpvTrasEnlace, LasMarcasDeUnaComandaSeGuardanCuandoVuelveLaConexion)
{
    QTemporaryDir puertos;
    ASSERT_TRUE(puertos.isValid());
    const QString cocina_txt = QDir(puertos.path()).filePath(QStringLiteral("cocina.txt"));
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("TicketPuerto"),
        QDir(puertos.path()).filePath(QStringLiteral("recibos.txt")));
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("PuertoTicket2"), cocina_txt);
    const auto toma_cocina = [&] { return toma_fichero_puerto(cocina_txt); };
    const auto marcas = [](int32_t numero) {
        return test::filas_consulta(*estado().BaseDatosEmpresa,
            QStringLiteral("SELECT [Articulo], [Impreso2], [CantidadImpresa2] FROM [Lineas Tickets de Venta] "
                           "WHERE [Numero] = ? ORDER BY [Linea]"),
            { numero })
            .join(QStringLiteral(", "))
            .toStdString();
    };
    const QString pregunta = QStringLiteral("ya salió a cocina");
    for (const bool vuelve : { true, false }) {
        SCOPED_TRACE(vuelve ? "el enlace vuelve" : "Salir con el enlace cortado");
        enlace().repara();
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        int32_t numero = 0;
        test::abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
            [&](pos::frmTicket1024So* t) {
                pos::TicketPantalla& k = t->ticket();
                const auto mesa_3 = [&k] { test::elige_mesa_del_mapa(k, QStringLiteral("Mesa 3")); };
                mesa_3();
                t->tabArticulos()->pulsar_articulo(QStringLiteral("8"));
                t->tabArticulos()->pulsar_articulo(QStringLiteral("9"));
                numero = k.bdCampo[0].toInt();
                k.btnAplazarTicket_Click();
                mesa_3();
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();

                const int cortes = enlace().cortes();
                enlace().arma(test::EnlaceCortable::Commit::SePierde, "COMMIT", kCommitsAntesDeLasMarcas);
                env.windows().clear();
                env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
                t->boton_comando(QStringLiteral("btnImpresora2"))->click();
                ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
                ASSERT_TRUE(toma_cocina().contains(QStringLiteral("Bocadillo mixto"))) << mensajes().toStdString();

                if (vuelve) {
                    // Nothing pressed: the server's return stores them.
                    enlace().repara();
                    for (int i = 0; i < 100 && !mensajes().contains(texto_conexion_recuperada()); ++i)
                        QTest::qWait(100);
                    ASSERT_TRUE(mensajes().contains(texto_conexion_recuperada())) << mensajes().toStdString();
                    QCoreApplication::processEvents();
                    EXPECT_EQ(marcas(numero), "8|true|1, 9|true|1") << mensajes().toStdString();
                    // How the lost commit came out is told as the file now
                    // holds the marks: stored by the till once it could.
                    for (int i = 0; i < 100 && !mensajes().contains(QStringLiteral("comprobado")); ++i)
                        QTest::qWait(100);
                    EXPECT_FALSE(mensajes().contains(texto_guardado_incierto(false))) << mensajes().toStdString();
                    EXPECT_TRUE(mensajes().contains(QStringLiteral("este terminal lo guardó después")))
                        << mensajes().toStdString();
                } else {
                    env.windows().clear();
                    env.windows().answerMessage(MsgResult::No);
                    t->boton_comando(QStringLiteral("btnSalir"))->click();
                    EXPECT_TRUE(mensajes().contains(pregunta)) << mensajes().toStdString();
                    ASSERT_TRUE(t->isVisible());
                    enlace().repara();
                }
                env.windows().clear();
            },
            [this] { return mensajes(); });
        EXPECT_FALSE(mensajes().contains(QStringLiteral("¿Salir sin guardarlo?"))) << mensajes().toStdString();
        EXPECT_EQ(marcas(numero), "8|true|1, 9|true|1") << mensajes().toStdString();
        test::abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
            [&](pos::frmTicket1024So* t) {
                test::elige_mesa_del_mapa(t->ticket(), QStringLiteral("Mesa 3"));
                ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero) << mensajes().toStdString();
                t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            },
            [this] { return mensajes(); });
        EXPECT_EQ(toma_cocina().toStdString(), "") << mensajes().toStdString();
    }
}

// A dish the kitchen had, deleted (or two sandwiches lowered to one), and
// the park that stores it losing its commit; the screen then cancelled
// before the end is known. The kitchen is told of the cancellation when, and
// only when, the server tells the park was stored, and the file's mark of
// the lowered line then goes down by what the slip cancelled: the bill, the
// kitchen and the mark agree either way.
// "Cocina" on table 3 whose record of what goes out loses its commit, first
// of the send, whether the commit reached the server or not: nothing is
// printed and the till says so; this terminal, which knows it printed
// nothing, takes the record back once the server answers, so the next
// "Cocina" asks nothing and the kitchen gets the order once.
TEST_F(TpvTrasEnlace, UnaComandaCuyoRegistroNoSeConfirmaNoSeDaPorImpresa)
{
    QTemporaryDir puertos;
    ASSERT_TRUE(puertos.isValid());
    const QString cocina_txt = QDir(puertos.path()).filePath(QStringLiteral("cocina.txt"));
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("TicketPuerto"),
        QDir(puertos.path()).filePath(QStringLiteral("recibos.txt")));
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("PuertoTicket2"), cocina_txt);
    const auto toma_cocina = [&] { return toma_fichero_puerto(cocina_txt); };
    const auto filas = [](const QString& sql, const QVariantList& p = {}) {
        return test::filas_consulta(*estado().BaseDatosEmpresa, sql, p).join(QStringLiteral(", ")).toStdString();
    };
    for (const auto commit : { test::EnlaceCortable::Commit::Llega, test::EnlaceCortable::Commit::SePierde }) {
        SCOPED_TRACE(commit == test::EnlaceCortable::Commit::Llega ? "el COMMIT llega" : "el COMMIT se pierde");
        enlace().repara();
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        int32_t numero = 0;
        test::abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
            [&](pos::frmTicket1024So* t) {
                pos::TicketPantalla& k = t->ticket();
                QPushButton* cocina = t->boton_comando(QStringLiteral("btnImpresora2"));
                const auto mesa_3 = [&k] { test::elige_mesa_del_mapa(k, QStringLiteral("Mesa 3")); };
                mesa_3();
                t->tabArticulos()->pulsar_articulo(QStringLiteral("8"));
                t->tabArticulos()->pulsar_articulo(QStringLiteral("9"));
                numero = k.bdCampo[0].toInt();
                k.btnAplazarTicket_Click();
                mesa_3();
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();

                // The send's first commit, its record, is the one cut.
                const int cortes = enlace().cortes();
                enlace().arma(commit, "COMMIT", 0);
                env.windows().clear();
                env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
                cocina->click();
                ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
                EXPECT_EQ(toma_cocina().toStdString(), "") << mensajes().toStdString();
                EXPECT_TRUE(mensajes().contains(QStringLiteral("No se ha impreso nada"))) << mensajes().toStdString();

                enlace().repara();
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000))
                    << mensajes().toStdString();
                // How the record came out is told as what it is: nothing went
                // out, the lines are still to send.
                EXPECT_TRUE(QTest::qWaitFor([&] { return mensajes().contains(QStringLiteral("comprobado")); }, 15000))
                    << mensajes().toStdString();
                EXPECT_TRUE(mensajes().contains(QStringLiteral("sus líneas siguen por enviar a cocina")))
                    << mensajes().toStdString();
                QCoreApplication::processEvents();
                EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Envios Cocina]")), "0") << mensajes().toStdString();

                mesa_3();
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
                env.windows().clear();
                env.windows().answerMessage(MsgResult::No); // "¿Aplazar el ticket?"
                env.windows().answerMessage(MsgResult::No);
                cocina->click();
                EXPECT_FALSE(mensajes().contains(QStringLiteral("¿Imprimirlas otra vez"))) << mensajes().toStdString();
                const QString comanda = toma_cocina();
                EXPECT_EQ(comanda.count(QStringLiteral("Bocadillo mixto")), 1) << comanda.toStdString();
            },
            [this] { return mensajes(); });
        EXPECT_EQ(filas(QStringLiteral("SELECT [Articulo], [Impreso2], [CantidadImpresa2] FROM [Lineas Tickets de Venta] "
                                       "WHERE [Numero] = ? ORDER BY [Linea]"),
                      { numero }),
            "8|true|1, 9|true|1")
            << mensajes().toStdString();
    }
}

// A dish the kitchen had, deleted, and the park that stores its removal
// losing its commit; the screen then cancelled before the end is known. The
// kitchen is told of the cancellation when, and only when, the server tells
// the park was stored: the bill and the kitchen agree either way.
TEST_F(TpvTrasEnlace, UnPlatoAnuladoEnUnAplazadoInciertoSeAnulaSiSeGuardo)
{
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Camareros] SET [CambiarCantidad] = ?"), { true });
    QTemporaryDir puertos;
    ASSERT_TRUE(puertos.isValid());
    const QString cocina_txt = QDir(puertos.path()).filePath(QStringLiteral("cocina.txt"));
    for (const char* clave : { "TicketPuerto", "PuertoTicket2" })
        env.settingsStore().save(QStringLiteral("OpcionesTPV"), QString::fromLatin1(clave), cocina_txt);
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("chkImprAnulaciones"), QStringLiteral("Si"));
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("NoEliminarLineas"), QStringLiteral("No"));
    const auto toma_cocina = [&] { return toma_fichero_puerto(cocina_txt); };
    for (const bool baja : { false, true })
    for (const auto commit : { test::EnlaceCortable::Commit::Llega, test::EnlaceCortable::Commit::SePierde }) {
        const bool llega = commit == test::EnlaceCortable::Commit::Llega;
        SCOPED_TRACE(llega ? "el COMMIT llega" : "el COMMIT se pierde");
        SCOPED_TRACE(baja ? "bajado" : "borrado");
        int32_t numero = 0;
        test::abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
            [&](pos::frmTicket1024So* t) {
                pos::TicketPantalla& k = t->ticket();
                const auto mesa_3 = [&k] { test::elige_mesa_del_mapa(k, QStringLiteral("Mesa 3")); };
                // Table 3: chips and a sandwich, sent to the kitchen, brought back.
                mesa_3();
                t->tabArticulos()->pulsar_articulo(QStringLiteral("9"));
                t->tabArticulos()->pulsar_articulo(QStringLiteral("8"));
                if (baja)
                    t->tabArticulos()->pulsar_articulo(QStringLiteral("8"));
                numero = k.bdCampo[0].toInt();
                t->boton_comando(QStringLiteral("btnImpresora2"))->click();
                ASSERT_TRUE(toma_cocina().contains(QStringLiteral("Bocadillo mixto"))) << mensajes().toStdString();
                mesa_3();
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();

                // The sandwich deleted or lowered; the park's commit cut; Cancelar.
                if (baja) {
                    k.comCamarero_Click(); // the waiter's rights
                    k.gridArticulos.Row = 2;
                    k.etiNumero = QStringLiteral("1");
                    k.btnArtCantidad_Click();
                    ASSERT_EQ(k.gridArticulos.TextMatrix(2, pos::col_ticket::Cantidad), QStringLiteral("1"))
                        << mensajes().toStdString();
                } else {
                    k.eliminar_articulo(2);
                }
                enlace().arma(commit);
                env.windows().clear();
                k.btnAplazarTicket_Click();
                ASSERT_TRUE(mensajes().contains(QStringLiteral("No se sabe si se guardó"))) << mensajes().toStdString();
                QWidget* cancelar = t->control_otros(QStringLiteral("btnCancelar"));
                ASSERT_NE(cancelar, nullptr);
                QTest::mouseClick(cancelar, Qt::LeftButton);
                EXPECT_FALSE(toma_cocina().contains(QStringLiteral("ANULADA")));

                // The server back tells how the park ended, by itself.
                enlace().repara();
                for (int i = 0; i < 100 && !mensajes().contains(texto_guardado_incierto(llega)); ++i)
                    QTest::qWait(100);
                ASSERT_TRUE(mensajes().contains(texto_guardado_incierto(llega))) << mensajes().toStdString();
            },
            [this] { return mensajes(); });
        const QString cocina = toma_cocina();
        EXPECT_EQ(cocina.contains(QStringLiteral("COMANDA ANULADA")), llega) << cocina.toStdString();
        const QStringList quedan = test::filas_consulta(*estado().BaseDatosEmpresa,
            QStringLiteral("SELECT [Articulo], [Cantidad], [CantidadImpresa2] FROM [Lineas Tickets de Venta] "
                           "WHERE [Numero] = ? ORDER BY [Linea]"),
            { numero });
        if (baja)
            EXPECT_EQ(quedan, llega ? (QStringList { "9|1|1", "8|1|1" }) : (QStringList { "9|1|1", "8|2|2" }));
        else
            EXPECT_EQ(quedan, llega ? QStringList { "9|1|1" } : (QStringList { "9|1|1", "8|1|1" }));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    }
}

// A ticket charged at this till and held meanwhile by another terminal: the
// till's "Facturar Ticket" of it is refused under the write lock, and the
// server goes just as that write is given up (the link breaks at its
// ROLLBACK). The loss is told as a read's, as is a press while the server is
// away; once it is back, and its return told, every charge that follows is
// stored, and no box says that a save failed.
TEST_F(TpvTrasEnlace, UnaFacturaRehusadaAlIrseElServidorNoDejaElTpvSinServicio)
{
    const auto tickets = [] {
        return test::filas_consulta(
            *estado().BaseDatosEmpresa, QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta]"))
            .value(0)
            .toInt();
    };
    const auto cobra = [](pos::frmTicket1024So* t) {
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* v) {
            v->btnNumero[2]->click();
            v->btnNumero[0]->click();
            v->btnAceptar->click();
        });
        t->boton_comando(QStringLiteral("btnTerminar"))->click();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    int cobros = 0;
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            const int32_t numero = t->ticket().bdCampo[0].toInt();
            cobra(t);
            ASSERT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                          QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                          { numero }),
                QStringList { "1" })
                << mensajes().toStdString();
            // The other terminal, on a connection of its own, takes it.
            auto otro = db::Database::open(estado().FicheroEmpresa);
            ASSERT_EQ(pos::marca_terminal_ticket(*otro, numero, QStringLiteral("5"), true), u"5");

            env.windows().clear();
            enlace().arma(test::EnlaceCortable::Commit::SePierde, std::string("ROLLBACK\0", 9));
            bool abierta = false;
            test::al_abrirse_modal<editores::frmFacturarTicket>([&](editores::frmFacturarTicket* f) {
                abierta = true;
                f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
                f->bdCampo1->setText(QString::number(numero));
                f->bdCampo5->setText(QStringLiteral("1"));
                f->btnAceptar_Click();
                if (f->isVisible())
                    f->close();
            });
            t->boton_comando(QStringLiteral("btnFacturarTicket"))->click();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            ASSERT_TRUE(abierta) << mensajes().toStdString();
            ASSERT_EQ(enlace().cortes(), 1) << mensajes().toStdString();
            // The name of the terminal that holds it could not be read: the
            // loss is told, as a read's (and so is any read of the till after).
            EXPECT_TRUE(env.windows().messages().contains(texto_conexion_perdida())) << mensajes().toStdString();
            EXPECT_FALSE(mensajes().contains(QStringLiteral("No se pudo guardar"))) << mensajes().toStdString();

            // A press while the server is away.
            env.windows().clear();
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            EXPECT_FALSE(mensajes().contains(QStringLiteral("No se pudo guardar"))) << mensajes().toStdString();

            enlace().repara();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000))
                << mensajes().toStdString();
            env.windows().clear();
            t->ticket().nuevo_ticket(false);
            const int antes = tickets();
            for (int vez = 0; vez < 3; ++vez)
                cobra(t);
            cobros = tickets() - antes;
            EXPECT_FALSE(mensajes().contains(QStringLiteral("No se pudo guardar"))) << mensajes().toStdString();
        },
        [this] { return mensajes(); });
    EXPECT_EQ(cobros, 3) << mensajes().toStdString();
}

// This terminal shows table 3's parked ticket as the file holds it and goes
// to table 5 (its number typed and "Mesa", or the map) while the link breaks
// in the write that lets table 3 go, made by the server or not: the screen
// shows table 5 as asked, in its room and at its room's prices, and the loss
// is told once; table 3 is let go when the server answers again, with nothing
// pressed, and the other terminal then takes it; a soft drink rung then
// takes the room's price. Each case on a connection of its own, so that the
// write goes out whole.
enum class RutaMesa { Tecleada, Mapa };

class MesasTrasEnlace : public TpvTrasEnlace {
protected:
    static QString marca(int32_t numero)
    {
        return test::filas_consulta(*estado().BaseDatosEmpresa,
            QStringLiteral("SELECT [flag] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero })
            .value(0);
    }
    static void mesa(pos::frmTicket1024So* t, int m)
    {
        t->ticket().btnNumero_Click(m);
        t->boton_comando(QStringLiteral("btnMesa"))->click();
        QCoreApplication::processEvents();
    }
    // The table typed and "Mesa", or touched on the map opened by the room
    // button; antes runs just before the choice.
    static void ve_a_mesa(pos::frmTicket1024So* t, int m, RutaMesa ruta, const std::function<void()>& antes)
    {
        if (ruta == RutaMesa::Tecleada) {
            t->ticket().btnNumero_Click(m);
            antes();
            t->boton_comando(QStringLiteral("btnMesa"))->click();
            QCoreApplication::processEvents();
            return;
        }
        test::al_abrirse_modal<pos::frmComedor>([m, antes](pos::frmComedor* f) {
            antes();
            test::toca_mesa_del_mapa(f, QStringLiteral("Mesa %1").arg(m));
        });
        t->ticket().btnMuestraSala_Click();
        QCoreApplication::processEvents();
    }
    // Table 5's water and table 3's sandwich, parked; then table 3's
    // ticket, shown as it was parked. The parked tickets by table.
    std::map<int, int32_t> aparca_mesas_3_y_5(pos::frmTicket1024So* t)
    {
        pos::TicketPantalla& k = t->ticket();
        std::map<int, int32_t> aparcado;
        for (const auto& [m, articulo] : { std::pair { 5, "5" }, { 3, "8" } }) {
            mesa(t, m);
            t->tabArticulos()->pulsar_articulo(QString::fromLatin1(articulo));
            aparcado[m] = k.bdCampo[0].toInt();
            k.btnAplazarTicket_Click();
        }
        mesa(t, 3);
        EXPECT_EQ(k.bdCampo[0].toInt(), aparcado[3]) << mensajes().toStdString();
        EXPECT_EQ(marca(aparcado[3]), k.TerminalActual);
        return aparcado;
    }
    // Table 5 as the screen names it: its room and its room's prices.
    static void es_mesa_5_del_comedor(const pos::TicketPantalla& k)
    {
        EXPECT_EQ(k.PanelTicket[8], QStringLiteral("Mesa: 5"));
        EXPECT_EQ(k.PanelTicket[9], QStringLiteral("Salón: 0"));
        EXPECT_EQ(k.etiImportes[20], QStringLiteral("Mesa: Mesa 5"));
        EXPECT_EQ(k.NivelPrecio, 2);
        EXPECT_EQ(k.btnPreciosCaption, QStringLiteral("PVP Mesa"));
    }
    // The article of each line the ticket holds.
    static QStringList articulos_del_ticket(const pos::TicketPantalla& k)
    {
        QStringList r;
        for (int f = 1; f < k.gridArticulos.Rows(); ++f)
            if (const QString a = k.gridArticulos.TextMatrix(f, pos::col_ticket::Referencia); !a.isEmpty())
                r << a;
        return r;
    }
    // The price of the last line on the screen.
    static QString precio_ultima_linea(const pos::TicketPantalla& k)
    {
        for (int f = k.gridArticulos.Rows() - 1; f >= 1; --f)
            if (!k.gridArticulos.TextMatrix(f, pos::col_ticket::Referencia).isEmpty())
                return k.gridArticulos.TextMatrix(f, pos::col_ticket::Precio);
        return {};
    }
};

class TpvTrasEnlaceMesaDejada
    : public MesasTrasEnlace,
      public ::testing::WithParamInterface<std::tuple<test::EnlaceCortable::Commit, RutaMesa>> {};

TEST_P(TpvTrasEnlaceMesaDejada, SeSueltaCuandoVuelveElEnlace)
{
    const auto [corte, ruta] = GetParam();
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&, corte = corte, ruta = ruta](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            std::map<int, int32_t> aparcado = aparca_mesas_3_y_5(t);

            env.windows().clear();
            ve_a_mesa(t, 5, ruta, [&, corte = corte] { enlace().arma(corte, kSueltaMarca); });
            ASSERT_EQ(enlace().cortes(), 1) << mensajes().toStdString();
            EXPECT_EQ(k.bdCampo[0].toInt(), aparcado[5]);
            EXPECT_EQ(articulos_del_ticket(k), QStringList { "5" });
            es_mesa_5_del_comedor(k);
            EXPECT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() });

            env.windows().clear();
            enlace().repara();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000))
                << mensajes().toStdString();
            EXPECT_EQ(marca(aparcado[3]), u"0");
            EXPECT_EQ(marca(aparcado[5]), k.TerminalActual);
            EXPECT_EQ(pos::marca_terminal_ticket(
                          *db::Database::open(estado().FicheroEmpresa), aparcado[3], QStringLiteral("2"), true),
                u"2");
            es_mesa_5_del_comedor(k);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("2"));
            EXPECT_EQ(articulos_del_ticket(k), (QStringList { "5", "2" })) << mensajes().toStdString();
            EXPECT_EQ(precio_ultima_linea(k), QStringLiteral("2,75"));
        },
        [this] { return mensajes(); });
}

// The link breaks while table 5's ticket is read, its answer lost: once the
// loss is known and told, the press asks the server for no connection again
// (no fingerprint of what it showed, no release of table 3, no second read
// of the table), so it ends with its box and not after more waits on a dead
// link; table 5 still shows its room and prices, and table 3 is let go when
// the server answers again.
class TpvTrasEnlaceLecturaCortada : public MesasTrasEnlace, public ::testing::WithParamInterface<RutaMesa> {};

TEST_P(TpvTrasEnlaceLecturaCortada, TrasSaberseLaPerdidaNoSeVuelveAlServidor)
{
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            std::map<int, int32_t> aparcado = aparca_mesas_3_y_5(t);

            // The definitions changed by another connection: the load's
            // statements go to the server spelt out again, with their text.
            db::Database::open(estado().FicheroEmpresa)
                ->execute(QStringLiteral("CREATE TABLE [Prueba Enlace] ([Codigo] LONG)"));
            std::optional<uint64_t> intentos;
            env.windows().onMessage = [&](const QString& texto) {
                if (texto == texto_conexion_perdida() && !intentos)
                    intentos = db::connectionAttemptsOnThisThread();
            };
            env.windows().clear();
            ve_a_mesa(t, 5, GetParam(),
                [&] { enlace().arma(test::EnlaceCortable::Commit::Llega, R"(FROM "Lineas Tickets de Venta")"); });
            env.windows().onMessage = nullptr;
            ASSERT_EQ(enlace().cortes(), 1) << mensajes().toStdString();
            ASSERT_TRUE(intentos.has_value()) << mensajes().toStdString();
            EXPECT_EQ(db::connectionAttemptsOnThisThread(), *intentos);
            EXPECT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() });
            EXPECT_EQ(k.bdCampo[0].toInt(), aparcado[5]);
            es_mesa_5_del_comedor(k);

            env.windows().clear();
            enlace().repara();
            EXPECT_TRUE(QTest::qWaitFor([&] { return marca(aparcado[3]) == u"0"; }, 15000))
                << mensajes().toStdString();
        },
        [this] { return mensajes(); });
}

// Table 5 rung and sent by "Cocina", which parks it and shows a new ticket;
// the link breaks at the marks' commit (made by the server or not) or once it
// was answered, at a statement after it: the send's note taken back, or the
// write that lets table 5 go, made by the server or not. The loss is told
// once, not a new ticket without a word;
// table 5 is let go when the server answers again, with nothing pressed, and
// the other terminal then takes it.
struct CorteTrasMarcas {
    const char* nombre;
    test::EnlaceCortable::Commit corte;
    const char* texto;
    int saltos; // the messages of the same words before it (the park's and the note's commits)
};

void PrintTo(const CorteTrasMarcas& c, std::ostream* o) { *o << c.nombre; }

class TpvTrasEnlaceMesaEnviada : public MesasTrasEnlace, public ::testing::WithParamInterface<CorteTrasMarcas> {};

TEST_P(TpvTrasEnlaceMesaEnviada, SeSueltaCuandoVuelveElEnlace)
{
    QTemporaryDir puertos;
    ASSERT_TRUE(puertos.isValid());
    const QString cocina_txt = QDir(puertos.path()).filePath(QStringLiteral("cocina.txt"));
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("TicketPuerto"),
        QDir(puertos.path()).filePath(QStringLiteral("recibos.txt")));
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("PuertoTicket2"), cocina_txt);
    const CorteTrasMarcas& c = GetParam();
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            mesa(t, 5);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("11"));
            const int32_t numero = k.bdCampo[0].toInt();

            env.windows().clear();
            enlace().arma(c.corte, c.texto, c.saltos);
            t->boton_comando(QStringLiteral("btnImpresora2"))->click();
            ASSERT_EQ(enlace().cortes(), 1) << mensajes().toStdString();
            EXPECT_TRUE(toma_fichero_puerto(cocina_txt).contains(QStringLiteral("Hamburguesa")))
                << mensajes().toStdString();
            EXPECT_NE(k.bdCampo[0].toInt(), numero);
            // One box tells the loss: the marks' own when their commit was
            // cut, the loss itself otherwise.
            EXPECT_EQ(
                env.windows().messages().filter(QStringLiteral("se perdió la conexión"), Qt::CaseInsensitive).size(), 1)
                << mensajes().toStdString();

            env.windows().clear();
            enlace().repara();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000))
                << mensajes().toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return marca(numero) == u"0"; }, 5000)) << mensajes().toStdString();
            EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                          QStringLiteral("SELECT [Articulo], [Impreso2], [CantidadImpresa2] FROM "
                                         "[Lineas Tickets de Venta] WHERE [Numero] = ?"),
                          { numero }),
                QStringList { "11|true|1" });
            EXPECT_EQ(pos::marca_terminal_ticket(
                          *db::Database::open(estado().FicheroEmpresa), numero, QStringLiteral("2"), true),
                u"2");
        },
        [this] { return mensajes(); });
}

INSTANTIATE_TEST_SUITE_P(Corte, TpvTrasEnlaceMesaEnviada,
    ::testing::Values(CorteTrasMarcas { "NotaNoBorrada", test::EnlaceCortable::Commit::SePierde,
                          R"(DELETE FROM "Envios Cocina")", 1 },
        CorteTrasMarcas { "SueltaNoHecha", test::EnlaceCortable::Commit::SePierde, kSueltaMarca, 0 },
        CorteTrasMarcas { "SueltaHecha", test::EnlaceCortable::Commit::Llega, kSueltaMarca, 0 },
        CorteTrasMarcas { "MarcasNoHechas", test::EnlaceCortable::Commit::SePierde, "COMMIT", 2 },
        CorteTrasMarcas { "MarcasHechas", test::EnlaceCortable::Commit::Llega, "COMMIT", 2 }),
    [](const ::testing::TestParamInfo<CorteTrasMarcas>& i) { return std::string(i.param.nombre); });

// What Salir sends the server to let go of every ticket of the terminal.
const char* const kLiberaTerminal = R"(WHERE "flag" = $1)";

// Table 5 parked and shown again, held by this terminal, and Salir while the
// link breaks in the write that lets the terminal's tickets go (made by the
// server or not): the loss is told, the screen closes, and table 5 is let go
// when the server answers again, with no ticket screen open; the other
// terminal then takes it.
class TpvTrasEnlaceSalida : public MesasTrasEnlace, public ::testing::WithParamInterface<test::EnlaceCortable::Commit> {
protected:
    // Table 5 rung, parked and shown again: its number.
    int32_t mesa_5_tomada(pos::frmTicket1024So* t)
    {
        pos::TicketPantalla& k = t->ticket();
        mesa(t, 5);
        t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
        const int32_t numero = k.bdCampo[0].toInt();
        k.btnAplazarTicket_Click();
        mesa(t, 5);
        EXPECT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
        EXPECT_EQ(marca(numero), k.TerminalActual);
        return numero;
    }
};

TEST_P(TpvTrasEnlaceSalida, LaMesaSeSueltaCuandoVuelveElEnlace)
{
    int32_t numero = 0;
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            numero = mesa_5_tomada(t);
            env.windows().clear();
            enlace().arma(GetParam(), kLiberaTerminal);
        },
        [this] { return mensajes(); });
    ASSERT_EQ(enlace().cortes(), 1) << mensajes().toStdString();
    EXPECT_TRUE(mensajes().contains(QStringLiteral("se perdió la conexión"), Qt::CaseInsensitive))
        << mensajes().toStdString();

    env.windows().clear();
    enlace().repara();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000))
        << mensajes().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return marca(numero) == u"0"; }, 5000)) << mensajes().toStdString();
    EXPECT_EQ(
        pos::marca_terminal_ticket(*db::Database::open(estado().FicheroEmpresa), numero, QStringLiteral("2"), true),
        u"2");
}

// The same Salir, and the till opened again as soon as the link is back,
// before its return is told, taking table 5: the release the closed screen
// left for the return leaves it held by the screen that shows it, and the
// other terminal is refused it. Leaving the program with a release
// still to make says which table stays held and how to free it.
TEST_F(TpvTrasEnlaceSalida, LaMesaTomadaOtraVezAntesDeLaVueltaSigueTomada)
{
    int32_t numero = 0;
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            numero = mesa_5_tomada(t);
            enlace().arma(test::EnlaceCortable::Commit::SePierde, kLiberaTerminal);
        },
        [this] { return mensajes(); });
    ASSERT_EQ(enlace().cortes(), 1) << mensajes().toStdString();

    env.windows().clear();
    enlace().repara();
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            mesa(t, 5);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000))
                << mensajes().toStdString();
            QTest::qWait(500);
            EXPECT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            EXPECT_EQ(marca(numero), k.TerminalActual) << mensajes().toStdString();
            EXPECT_EQ(pos::marca_terminal_ticket(
                          *db::Database::open(estado().FicheroEmpresa), numero, QStringLiteral("2"), true),
                k.TerminalActual);
            // Left again with the link down.
            enlace().corta();
        },
        [this] { return mensajes(); });

    // Left while the release is still to make: said, by its table's ticket.
    env.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("CopiasSeguridadAutomaticas"), QStringLiteral("No"));
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Yes);
    w->mnuFicSalir_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(mensajes().contains(QStringLiteral("Liberar Mesas"))) << mensajes().toStdString();
    EXPECT_TRUE(mensajes().contains(QString::number(numero))) << mensajes().toStdString();
    enlace().repara();
}

INSTANTIATE_TEST_SUITE_P(Corte, TpvTrasEnlaceSalida,
    ::testing::Values(test::EnlaceCortable::Commit::SePierde, test::EnlaceCortable::Commit::Llega),
    [](const ::testing::TestParamInfo<test::EnlaceCortable::Commit>& i) {
        return std::string(i.param == test::EnlaceCortable::Commit::Llega ? "Hecha" : "NoHecha");
    });

INSTANTIATE_TEST_SUITE_P(Corte, TpvTrasEnlaceMesaDejada,
    ::testing::Combine(::testing::Values(test::EnlaceCortable::Commit::SePierde, test::EnlaceCortable::Commit::Llega),
        ::testing::Values(RutaMesa::Tecleada, RutaMesa::Mapa)),
    [](const ::testing::TestParamInfo<std::tuple<test::EnlaceCortable::Commit, RutaMesa>>& i) {
        return std::string(std::get<0>(i.param) == test::EnlaceCortable::Commit::Llega ? "Hecha" : "NoHecha")
            + (std::get<1>(i.param) == RutaMesa::Mapa ? "Mapa" : "Tecleada");
    });

INSTANTIATE_TEST_SUITE_P(Ruta, TpvTrasEnlaceLecturaCortada, ::testing::Values(RutaMesa::Tecleada, RutaMesa::Mapa),
    [](const ::testing::TestParamInfo<RutaMesa>& i) { return i.param == RutaMesa::Mapa ? "Mapa" : "Tecleada"; });

// A new ticket made as the server is lost (Cancelar over terrace table 11's
// parked ticket, the link dropping at its table's read) never keeps the last
// ticket's table or prices: its table unread, a line rung is refused in
// words; once the server answers, the next line reads the table and rings
// at its prices, as a new ticket made with the link whole does.
TEST_F(MesasTrasEnlace, UnTicketNuevoSinSuMesaNoTomaLaDeAntes)
{
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            // What a new ticket shows and rings with the link whole.
            t->tabArticulos()->pulsar_articulo(QStringLiteral("2"));
            const QString precio = precio_ultima_linea(k);
            const QStringList suMesa { k.PanelTicket[8], k.PanelTicket[9], k.etiImportes[20], k.btnPreciosCaption };
            QTest::mouseClick(t->control_otros(QStringLiteral("btnCancelar")), Qt::LeftButton);

            const auto terraza = [&] {
                k.btnNumero_Click(1);
                mesa(t, 1);
            };
            terraza();
            t->tabArticulos()->pulsar_articulo(QStringLiteral("2"));
            k.btnAplazarTicket_Click();
            terraza();
            ASSERT_EQ(k.btnPreciosCaption, QStringLiteral("PVP Terraza")) << mensajes().toStdString();
            ASSERT_NE(precio_ultima_linea(k), precio);

            // The link drops at the new ticket's read of its table (spelt
            // out again to the server, the definitions changed meanwhile).
            db::Database::open(estado().FicheroEmpresa)
                ->execute(QStringLiteral("CREATE TABLE [Prueba Mesa Nueva] ([Codigo] LONG)"));
            enlace().arma(test::EnlaceCortable::Commit::Llega, R"(SELECT "Precios", "Salon")");
            env.windows().clear();
            QTest::mouseClick(t->control_otros(QStringLiteral("btnCancelar")), Qt::LeftButton);
            ASSERT_EQ(enlace().cortes(), 1) << mensajes().toStdString();
            EXPECT_TRUE(k.TicketNuevo);
            EXPECT_EQ(k.PanelTicket[8], suMesa[0]);
            EXPECT_NE(k.etiImportes[20], QStringLiteral("Mesa: Terraza 1"));
            EXPECT_NE(k.btnPreciosCaption, QStringLiteral("PVP Terraza"));
            EXPECT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() });

            env.windows().clear();
            t->tabArticulos()->pulsar_articulo(QStringLiteral("2"));
            EXPECT_TRUE(articulos_del_ticket(k).isEmpty());
            EXPECT_TRUE(mensajes().contains(QStringLiteral("No se pudo leer la mesa del ticket nuevo")))
                << mensajes().toStdString();

            enlace().repara();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000))
                << mensajes().toStdString();
            env.windows().clear();
            t->tabArticulos()->pulsar_articulo(QStringLiteral("2"));
            EXPECT_EQ(articulos_del_ticket(k), QStringList { "2" }) << mensajes().toStdString();
            EXPECT_EQ(precio_ultima_linea(k), precio);
            EXPECT_EQ((QStringList { k.PanelTicket[8], k.PanelTicket[9], k.etiImportes[20], k.btnPreciosCaption }),
                suMesa);
        },
        [this] { return mensajes(); });
}

// A new ticket stored, whose screen reload after the commit meets a dead
// link: it was stored once and is never told failed, by a park or a charge;
// the screen keeps it under its number.
TEST_F(MesasTrasEnlace, UnTicketGuardadoCuyaRecargaNoLeeNoSeDiceFallido)
{
    const struct {
        const char* ruta;
        bool cobro;
        const char* guardado; // the stored header's [Aplazado]
    } casos[] = { { "Aplazar", false, "true" }, { "Cobrar", true, "false" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta);
        enlace().repara();
        int32_t numero = 0;
        test::abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
            [&](pos::frmTicket1024So* t) {
                pos::TicketPantalla& k = t->ticket();
                mesa(t, 4);
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                numero = k.bdCampo[0].toInt();
                // The reload's read goes to the server spelt out again.
                db::Database::open(estado().FicheroEmpresa)
                    ->execute(QStringLiteral("CREATE TABLE [Prueba Recarga %1] ([Codigo] LONG)").arg(c.cobro));
                env.windows().clear();
                const int cortes = enlace().cortes();
                enlace().arma(test::EnlaceCortable::Commit::Llega,
                    R"(SELECT "Numero" FROM "Cabecera Tickets de Venta" WHERE "Numero" BETWEEN)");
                if (c.cobro) {
                    test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* v) {
                        v->btnNumero[2]->click();
                        v->btnNumero[0]->click();
                        v->btnAceptar->click();
                    });
                    t->boton_comando(QStringLiteral("btnTerminar"))->click();
                } else {
                    k.btnAplazarTicket_Click();
                }
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
                ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
                EXPECT_FALSE(mensajes().contains(QStringLiteral("No se pudo guardar"))) << mensajes().toStdString();
                EXPECT_FALSE(mensajes().contains(QStringLiteral("No se sabe"))) << mensajes().toStdString();
                if (!c.cobro)
                    EXPECT_TRUE(mensajes().contains(QStringLiteral("Ticket número %1 aplazado").arg(numero)))
                        << mensajes().toStdString();
                else
                    EXPECT_EQ(k.bdCampo[0].toInt(), numero);
                enlace().repara();
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000))
                    << mensajes().toStdString();
            },
            [this] { return mensajes(); });
        EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                      QStringLiteral("SELECT [Numero], [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Mesa] = 4"),
                      {}),
            QStringList { QStringLiteral("%1|%2").arg(numero).arg(QString::fromLatin1(c.guardado)) });
        EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                      QStringLiteral("SELECT [Articulo] FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"), { numero }),
            QStringList { "5" });
        // The next case starts from no ticket on table 4.
        auto otro = db::Database::open(estado().FicheroEmpresa);
        otro->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"), { numero });
        otro->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE [Mesa] = 4"));
    }
}

// Every route that starts a new ticket over terrace table 11's parked ticket
// (Cancelar, Nuevo Ticket, a free table typed, a park of it) while the link
// drops at the read of the right to start one: the new ticket is refused in
// words, and the screen keeps the parked ticket as it was, its lines, its
// table, its prices and its state; Cancelar, which drops it first, leaves a
// screen with no ticket, none of the old one's state, table or prices, that
// takes no line. Never an empty screen under the old ticket's state that
// rings lines. With the server back Nuevo Ticket starts the new one.
TEST_F(MesasTrasEnlace, UnTicketNuevoRehusadoDejaLaPantallaComoEstaba)
{
    enum class Ruta { Cancelar, Nuevo, MesaLibre, Aplazar };
    const struct {
        const char* nombre;
        Ruta ruta;
    } casos[] = { { "Cancelar", Ruta::Cancelar }, { "Nuevo Ticket", Ruta::Nuevo },
        { "Mesa libre", Ruta::MesaLibre }, { "Aplazar", Ruta::Aplazar } };
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            const auto terraza = [&] {
                k.btnNumero_Click(1);
                mesa(t, 1);
            };
            terraza();
            t->tabArticulos()->pulsar_articulo(QStringLiteral("2"));
            const int32_t numero = k.bdCampo[0].toInt();
            k.btnAplazarTicket_Click();
            for (const auto& c : casos) {
                SCOPED_TRACE(c.nombre);
                terraza();
                ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
                if (c.ruta == Ruta::Aplazar)
                    t->tabArticulos()->pulsar_articulo(QStringLiteral("2"));
                const QStringList lineas = articulos_del_ticket(k);
                const QString total = k.etiImportes[8];
                // The right's read goes to the server spelt out again, on a
                // connection of its own.
                cierra_base_usuarios();
                env.windows().clear();
                const int cortes = enlace().cortes();
                enlace().arma(test::EnlaceCortable::Commit::Llega, R"(SELECT "C62")");
                switch (c.ruta) {
                case Ruta::Cancelar:
                    QTest::mouseClick(t->control_otros(QStringLiteral("btnCancelar")), Qt::LeftButton);
                    break;
                case Ruta::Nuevo:
                    t->boton_comando(QStringLiteral("btnNuevo"))->click();
                    break;
                case Ruta::MesaLibre:
                    mesa(t, 4);
                    break;
                case Ruta::Aplazar:
                    k.btnAplazarTicket_Click();
                    break;
                }
                QCoreApplication::processEvents();
                ASSERT_EQ(enlace().cortes(), cortes + 1) << mensajes().toStdString();
                EXPECT_TRUE(mensajes().contains(texto_conexion_perdida())) << mensajes().toStdString();
                EXPECT_FALSE(k.TicketNuevo);
                if (c.ruta == Ruta::Cancelar) {
                    EXPECT_TRUE(k.bdCampo[0].isEmpty());
                    EXPECT_EQ((QStringList { k.PanelTicket[4], k.PanelTicket[8], k.PanelTicket[9], k.etiImportes[20],
                                  k.btnPreciosCaption }),
                        QStringList(5));
                    env.windows().clear();
                    t->tabArticulos()->pulsar_articulo(QStringLiteral("2"));
                    EXPECT_TRUE(articulos_del_ticket(k).isEmpty());
                    EXPECT_TRUE(mensajes().contains(QStringLiteral("No hay ningún ticket en pantalla")))
                        << mensajes().toStdString();
                    enlace().repara();
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000))
                        << mensajes().toStdString();
                    continue;
                }
                EXPECT_EQ(k.bdCampo[0].toInt(), numero);
                EXPECT_EQ(articulos_del_ticket(k), lineas);
                EXPECT_EQ(k.etiImportes[8], total);
                EXPECT_EQ(k.PanelTicket[4], QStringLiteral("Aplazado"));
                EXPECT_EQ(k.PanelTicket[8], QStringLiteral("Mesa: 11"));
                EXPECT_EQ(k.btnPreciosCaption, QStringLiteral("PVP Terraza"));

                enlace().repara();
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000))
                    << mensajes().toStdString();
            }
            EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                          QStringLiteral("SELECT [Mesa], [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                          { numero }),
                QStringList { "11|true" });
            // With the server back, Nuevo Ticket starts the new ticket.
            terraza();
            env.windows().clear();
            t->boton_comando(QStringLiteral("btnNuevo"))->click();
            EXPECT_TRUE(k.TicketNuevo) << mensajes().toStdString();
            EXPECT_EQ(k.PanelTicket[4], QStringLiteral("Abierto"));
            EXPECT_TRUE(articulos_del_ticket(k).isEmpty());
        },
        [this] { return mensajes(); });
}


// Table 5's parked ticket with a beer and a water, shown by the arrows (which
// hold nothing), and "Dividir": the split window takes it and is left, by
// Salir or once the water went to a part charged in cash, while the link
// breaks in the write that lets the ticket go. The person mends the link
// while the box telling the loss is up, or only once it is closed: either
// way the ticket is let go when the server answers again, with nothing
// pressed, and the other terminal then takes it.
struct SalidaDivision {
    const char* nombre;
    bool termina; // Terminar with a part charged, or Salir
    bool vuelveEnElAviso; // the link mended while the loss is told
};

void PrintTo(const SalidaDivision& c, std::ostream* o) { *o << c.nombre; }

class TpvTrasEnlaceDivisionDejada : public MesasTrasEnlace, public ::testing::WithParamInterface<SalidaDivision> {};

TEST_P(TpvTrasEnlaceDivisionDejada, LaDivisionSeSueltaCuandoVuelveElEnlace)
{
    const SalidaDivision& c = GetParam();
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            mesa(t, 5);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
            t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            const int32_t numero = k.bdCampo[0].toInt();
            k.btnAplazarTicket_Click();
            k.mueve_ultimo_ticket();
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            ASSERT_EQ(marca(numero), u"0");

            bool reparado = false;
            env.windows().onMessage = [&](const QString& texto) {
                if (!c.vuelveEnElAviso || reparado || !texto.contains(QStringLiteral("se perdió la conexión"), Qt::CaseInsensitive))
                    return;
                reparado = true;
                enlace().repara();
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000));
            };
            env.windows().clear();
            QString tomada;
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* f) {
                f->btnNumero[2]->click();
                f->btnNumero[0]->click();
                f->btnAceptar->click();
            });
            test::al_abrirse_modal<pos::frmDividirTicket>([&](pos::frmDividirTicket* d) {
                tomada = marca(numero);
                if (c.termina) {
                    d->btnBajarLinea_Click();
                    d->btnTicket_Click(2);
                }
                enlace().arma(test::EnlaceCortable::Commit::SePierde, kSueltaMarca);
                if (c.termina)
                    d->btnTerminar_Click();
                if (d->isVisible())
                    d->btnSalir_Click();
            });
            QTest::mouseClick(t->control_otros(QStringLiteral("btnDividir")), Qt::LeftButton);
            env.windows().onMessage = nullptr;
            ASSERT_EQ(tomada, k.TerminalActual);
            ASSERT_EQ(enlace().cortes(), 1) << mensajes().toStdString();
            EXPECT_EQ(cobro.veces, c.termina ? 1 : 0) << mensajes().toStdString();
            EXPECT_TRUE(mensajes().contains(QStringLiteral("se perdió la conexión"), Qt::CaseInsensitive))
                << mensajes().toStdString();
            EXPECT_FALSE(mensajes().contains(QStringLiteral("No se pudo guardar"))) << mensajes().toStdString();
            EXPECT_EQ(reparado, c.vuelveEnElAviso);
            if (!c.vuelveEnElAviso) {
                enlace().repara();
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return env.windows().messages().contains(texto_conexion_recuperada()); }, 15000))
                    << mensajes().toStdString();
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return marca(numero) == u"0"; }, 5000)) << mensajes().toStdString();
            EXPECT_EQ(pos::marca_terminal_ticket(
                          *db::Database::open(estado().FicheroEmpresa), numero, QStringLiteral("2"), true),
                u"2");
            if (c.termina)
                EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                              QStringLiteral("SELECT [Aplazado], [flag] FROM [Cabecera Tickets de Venta] WHERE "
                                             "[Numero] <> ?"),
                              { numero }),
                    QStringList { "false|0" });
        },
        [this] { return mensajes(); });
}

INSTANTIATE_TEST_SUITE_P(Salida, TpvTrasEnlaceDivisionDejada,
    ::testing::Values(SalidaDivision { "SalirVuelveDespues", false, false },
        SalidaDivision { "SalirVuelveEnElAviso", false, true },
        SalidaDivision { "TerminarVuelveEnElAviso", true, true }, SalidaDivision { "TerminarVuelveDespues", true, false }),
    [](const ::testing::TestParamInfo<SalidaDivision>& i) { return std::string(i.param.nombre); });

// Table 5's parked ticket with a beer and a water, shown by the arrows, and
// "Dividir": the water to a part charged in cash, while the link breaks in
// the write that lets the ticket go, so that the screen cannot show what the
// split left. "Nuevo Ticket" is refused while the server is away and, once
// it is back, because the screen is behind the file: said as this
// terminal's own split, never as another terminal's change, and the ticket
// is shown as stored.
TEST_F(MesasTrasEnlace, LaDivisionPropiaNoSeAchacaAOtroTerminal)
{
    test::abre_tpv_del_menu(
        *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            mesa(t, 5);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
            t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            const int32_t numero = k.bdCampo[0].toInt();
            k.btnAplazarTicket_Click();
            k.mueve_ultimo_ticket();
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* f) {
                f->btnNumero[2]->click();
                f->btnNumero[0]->click();
                f->btnAceptar->click();
            });
            test::al_abrirse_modal<pos::frmDividirTicket>([&](pos::frmDividirTicket* d) {
                d->btnBajarLinea_Click();
                d->btnTicket_Click(2);
                enlace().arma(test::EnlaceCortable::Commit::SePierde, kSueltaMarca);
                d->btnTerminar_Click();
                if (d->isVisible())
                    d->btnSalir_Click();
            });
            QTest::mouseClick(t->control_otros(QStringLiteral("btnDividir")), Qt::LeftButton);
            ASSERT_EQ(enlace().cortes(), 1) << mensajes().toStdString();
            ASSERT_EQ(cobro.veces, 1) << mensajes().toStdString();
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            t->boton_comando(QStringLiteral("btnNuevo"))->click();
            enlace().repara();
            env.windows().clear();
            t->boton_comando(QStringLiteral("btnNuevo"))->click();
            const QString dicho = mensajes();
            EXPECT_FALSE(dicho.contains(QStringLiteral("Otro terminal"))) << dicho.toStdString();
            EXPECT_TRUE(dicho.contains(QStringLiteral("El ticket %1 se dividió en este terminal").arg(numero)))
                << dicho.toStdString();
            EXPECT_EQ(k.bdCampo[0].toInt(), numero) << dicho.toStdString();
            EXPECT_EQ(articulos_del_ticket(k), QStringList { "3" }) << dicho.toStdString();
        },
        [this] { return mensajes(); });
}
