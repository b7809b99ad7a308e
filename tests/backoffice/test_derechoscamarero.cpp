// The waiter's rights on the ticket screen, on the real windows, offscreen,
// with the program started as it starts (the example company, the first
// start's settings): the owner takes one right from waiter 1 in the waiters
// file, the till opens showing waiter 1, and the command is tried by every
// road a person has to it: its button, its key, the grid's cell, the keypad's
// figure then the button. The ticket is then parked and the file read: what
// the right keeps is as it was. Only the message boxes are answered from a
// script.
#include "backoffice/frmvenquor.h"
#include "core/estado.h"
#include "masterfiles/cifrasmaestras.h"
#include "options/opcionesgenerales.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/dialogos/frmtarifadescuento.h"
#include "pos/dialogos/frmteclado.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmrejillaticket.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/pantalla/panelescajon.h"
#include "pos/personal/frmelegircamarero.h"
#include "pos/ticket/frminicioticket.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/backoffice/tecleotpv.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace vq;

namespace {

const char* const kPermisos[] = { "EliminarLinea", "CambiarDescripcion", "CambiarPrecio", "CambiarCantidad",
    "EliminarTicket", "UsarNavegacion", "Abono", "BlocTarifa" };
const char* const kBloqueos[] = { "BloqCajon", "BloquearAplazados" };

class DerechosCamarero : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        recibos_al_puerto();
        tpv("NoMostrarMensajesAplazados", QStringLiteral("Si"));
        tpv("NoEliminarLineas", QStringLiteral("No"));
        crea_ventana();
        w->show();
    }

public:
    // What the file keeps of the ticket's lines.
    std::string lineas(int32_t numero) const
    {
        return filas(QStringLiteral("SELECT [Articulo], [Descripcion], [Cantidad], [Precio] FROM "
                                    "[Lineas Tickets de Venta] WHERE [Numero] = ? ORDER BY [Linea]"),
            { numero })
            .join(QStringLiteral(", "))
            .toStdString();
    }
    bool guardado(int32_t numero) const
    {
        return !filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero })
                    .isEmpty();
    }
    // The waiters file: every right given, the blocks off, then the changes.
    void derechos(int codigo, const QVariantMap& cambios)
    {
        db::Database& base = *estado().BaseDatosEmpresa;
        for (const char* c : kPermisos)
            base.execute(QStringLiteral("UPDATE [Camareros] SET [%1] = ? WHERE [Codigo] = ?").arg(QLatin1String(c)),
                { cambios.value(QLatin1String(c), true), codigo });
        for (const char* c : kBloqueos)
            base.execute(QStringLiteral("UPDATE [Camareros] SET [%1] = ? WHERE [Codigo] = ?").arg(QLatin1String(c)),
                { cambios.value(QLatin1String(c), false), codigo });
    }
    void borra_tickets()
    {
        db::Database& base = *estado().BaseDatosEmpresa;
        base.execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        base.execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    }

    // The person's moves, each through the window.
    static QPushButton* boton(pos::frmTicket1024So* t, const char* nombre) { return test::boton_tpv(t, nombre); }
    static void pulsa(pos::frmTicket1024So* t, const char* nombre) { test::pulsa_tpv(t, nombre); }
    static void teclea(pos::frmTicket1024So* t, const char* cifras) { test::teclea_tpv(t, cifras); }
    static void tecla(pos::frmTicket1024So* t, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        test::tecla_tpv(t, k, m);
    }
    static void mesa(pos::frmTicket1024So* t, int numero) { test::mesa_tpv(t, numero); }
    // A table with 3 coffees and a water, parked and touched again: the
    // parked ticket reopened, the coffees' line selected. Its number.
    static int32_t aplazado_con_lineas(pos::frmTicket1024So* t, int numero_mesa = 3)
    {
        pos::TicketPantalla& k = t->ticket();
        mesa(t, numero_mesa);
        t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
        teclea(t, "3");
        pulsa(t, "btnArtCantidad");
        t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
        const int32_t n = k.bdCampo[0].toInt();
        pulsa(t, "btnAplazarTicket");
        mesa(t, numero_mesa);
        EXPECT_EQ(k.bdCampo[0].toInt(), n) << "the parked ticket reopened";
        celda(t, 1);
        return n;
    }
    // The cell of that column on the coffees' line (or another), clicked.
    static void celda(pos::frmTicket1024So* t, int columna, int linea = 1) { test::celda_tpv(t, columna, linea); }
};

const char* const kLineas = "3|Caña de cerveza|3|2.2, 5|Café solo|1|1.32";

} // namespace

// Each right taken from waiter 1, the waiter the till opens with, and each
// road to its command: the button is off from the opening and a press does
// nothing; the key, the cell and the keypad's figure then the key are
// refused in words; the file keeps the ticket as it was.
TEST_F(DerechosCamarero, CadaDerechoCierraCadaCaminoDeSuMando)
{
    struct Caso {
        const char* nombre;
        QVariantMap derecho; // what the owner changed for waiter 1
        // The road tried on the reopened ticket n.
        std::function<void(pos::frmTicket1024So*, DerechosCamarero&, int32_t)> prueba;
        const char* dicho; // what the screen says ("": nothing)
        const char* queda; // the lines the file keeps
    };
    const QVariantMap sinEliminar { { "EliminarLinea", false } };
    const QVariantMap sinPrecio { { "CambiarPrecio", false } };
    const QVariantMap sinDescripcion { { "CambiarDescripcion", false } };
    const QVariantMap sinCantidad { { "CambiarCantidad", false } };
    const QVariantMap sinAbono { { "Abono", false } };
    const QVariantMap sinTarifa { { "BlocTarifa", false } };
    const char* const sinPermiso = "no tiene permiso";
    const char* const menos = "No puedes introducir menos cantidades de las que hay ya";
    const auto apagado = [](const char* nombre) {
        return [nombre](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
            QPushButton* b = boton(t, nombre);
            ASSERT_NE(b, nullptr) << nombre;
            EXPECT_FALSE(b->isEnabled()) << nombre;
            pulsa(t, nombre);
        };
    };
    const Caso casos[] = {
        { "Eliminar, el botón", sinEliminar, apagado("btnArtEliminar"), "", kLineas },
        { "Eliminar, F11", sinEliminar,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) { tecla(t, Qt::Key_F11); }, sinPermiso, kLineas },
        { "Eliminar, Ctrl+E", sinEliminar,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) { tecla(t, Qt::Key_E, Qt::ControlModifier); },
            sinPermiso, kLineas },
        { "Precio, 9 y el botón", sinPrecio,
            [&](pos::frmTicket1024So* t, DerechosCamarero& f, int32_t n) {
                teclea(t, "9");
                apagado("btnArtPrecio")(t, f, n);
            },
            "", kLineas },
        { "Precio, 9 y F10", sinPrecio,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
                teclea(t, "9");
                tecla(t, Qt::Key_F10);
            },
            sinPermiso, kLineas },
        { "Precio, F4 en su celda", sinPrecio,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
                test::EnCadaModal<pos::frmTarifaDescuento> tarifas([](pos::frmTarifaDescuento* d) {
                    if (d->lvRegistros()->topLevelItemCount() > 1)
                        d->lvRegistros()->setCurrentItem(d->lvRegistros()->topLevelItem(1));
                    d->btnSeleccionar_Click();
                });
                celda(t, 6);
                tecla(t, Qt::Key_F4);
                if (t->gridArticulos()->txtEdit()->isVisible()) {
                    QTest::keyClicks(t->gridArticulos()->txtEdit(), QStringLiteral("9"));
                    QTest::keyClick(t->gridArticulos()->txtEdit(), Qt::Key_Return);
                }
                EXPECT_EQ(tarifas.veces, 0) << "the price list opened";
            },
            sinPermiso, kLineas },
        { "Descripción, el botón", sinDescripcion, apagado("btnArtDescripcion"), "", kLineas },
        { "Descripción, Ctrl+F3", sinDescripcion,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
                test::EnCadaModal<pos::frmTeclado> teclado([](pos::frmTeclado* k) { k->btnCancelar_Click(); });
                tecla(t, Qt::Key_F3, Qt::ControlModifier);
                EXPECT_EQ(teclado.veces, 0) << "the keyboard opened";
            },
            sinPermiso, kLineas },
        { "Cantidad, 1 y Cant.", sinCantidad,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
                teclea(t, "1");
                pulsa(t, "btnArtCantidad");
            },
            menos, kLineas },
        { "Cantidad, 1 y F3", sinCantidad,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
                teclea(t, "1");
                tecla(t, Qt::Key_F3);
            },
            menos, kLineas },
        { "Cantidad, 1 en su celda", sinCantidad,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
                celda(t, 5);
                QTest::keyClicks(t->gridArticulos(), QStringLiteral("1"));
                ASSERT_TRUE(t->gridArticulos()->txtEdit()->isVisible());
                QTest::keyClick(t->gridArticulos()->txtEdit(), Qt::Key_Return);
                QCoreApplication::processEvents();
            },
            menos, kLineas },
        { "Cantidad, 1 en la caja de F9", sinCantidad,
            [](pos::frmTicket1024So* t, DerechosCamarero& f, int32_t) {
                f.env.windows().answerInput(QStringLiteral("1"));
                celda(t, 1);
                tecla(t, Qt::Key_Left);
                tecla(t, Qt::Key_F9);
            },
            menos, kLineas },
        { "Abono, el botón", sinAbono,
            [&](pos::frmTicket1024So* t, DerechosCamarero& f, int32_t n) {
                pulsa(t, "btnMasDatos");
                QWidget* b = t->control_otros(QStringLiteral("btnAbono"));
                ASSERT_NE(b, nullptr);
                EXPECT_FALSE(b->isEnabled());
                QTest::mouseClick(b, Qt::LeftButton);
                (void)f;
                (void)n;
            },
            "", kLineas },
        { "Abono, Ctrl+F8", sinAbono,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) { tecla(t, Qt::Key_F8, Qt::ControlModifier); },
            sinPermiso, kLineas },
        { "Tarifa, el botón", sinTarifa, apagado("btnPrecios"), "", kLineas },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        derechos(1, c.derecho);
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            ASSERT_TRUE(k.comCamarero.startsWith(QStringLiteral("1 - "))) << k.comCamarero.toStdString();
            const int32_t n = aplazado_con_lineas(t);
            ASSERT_EQ(lineas(n), kLineas) << mensajes().toStdString();
            env.windows().clear();
            c.prueba(t, *this, n);
            const QString dichos = mensajes();
            if (*c.dicho)
                EXPECT_TRUE(dichos.contains(QString::fromUtf8(c.dicho))) << dichos.toStdString();
            else
                EXPECT_TRUE(dichos.isEmpty()) << dichos.toStdString();
            if (t->tabOtros()->isVisible())
                pulsa(t, "btnMasDatos");
            pulsa(t, "btnAplazarTicket");
            EXPECT_EQ(lineas(n), c.queda) << mensajes().toStdString();
        });
        borra_tickets();
    }
}


// The rights on the ticket as a whole: deleting it, moving to another, parking
// it, and the cash machine's change.
TEST_F(DerechosCamarero, LosDerechosDelTicketEnteroTambien)
{
    struct Caso {
        const char* nombre;
        QVariantMap derecho;
        std::function<void(pos::frmTicket1024So*, DerechosCamarero&, int32_t)> prueba;
        const char* dicho;
        // What the screen then shows, and whether the ticket is still on file.
        bool mismo = true;
        bool enFichero = true;
    };
    const char* const sinPermiso = "no tiene permiso";
    const auto otros_apagado = [](const char* nombre) {
        return [nombre](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
            pulsa(t, "btnMasDatos");
            QWidget* b = t->control_otros(QString::fromLatin1(nombre));
            ASSERT_NE(b, nullptr) << nombre;
            EXPECT_FALSE(b->isEnabled()) << nombre;
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
        };
    };
    const QVariantMap sinEliminar { { "EliminarTicket", false } };
    const QVariantMap sinNavegar { { "UsarNavegacion", false } };
    const QVariantMap sinAplazar { { "BloquearAplazados", true } };
    const Caso casos[] = {
        { "Eliminar Ticket, el botón", sinEliminar, otros_apagado("btnEliminar"), "" },
        { "Eliminar Ticket, Ctrl+M", sinEliminar,
            [](pos::frmTicket1024So* t, DerechosCamarero& f, int32_t) {
                f.env.windows().answerMessage(MsgResult::Yes);
                tecla(t, Qt::Key_M, Qt::ControlModifier);
            },
            sinPermiso },
        { "Navegación, los botones", sinNavegar,
            [&](pos::frmTicket1024So* t, DerechosCamarero& f, int32_t n) {
                for (const char* b : { "btnSiguiente", "btnUltimo", "btnAnterior" })
                    EXPECT_FALSE(t->control_otros(QString::fromLatin1(b))->isEnabled()) << b;
                otros_apagado("btnPrimero")(t, f, n);
            },
            "" },
        { "Navegación, Ctrl+Izquierda", sinNavegar,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) { tecla(t, Qt::Key_Left, Qt::ControlModifier); },
            sinPermiso },
        { "Navegación, Ctrl+Mayús+Izquierda", sinNavegar,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
                tecla(t, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
            },
            sinPermiso },
        { "Aplazar, los botones", sinAplazar,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                for (const char* b : { "btnAplazarTicket", "btnBarra" }) {
                    EXPECT_FALSE(boton(t, b)->isEnabled()) << b;
                    pulsa(t, b);
                }
            },
            "" },
        { "Aplazar, F7", sinAplazar,
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
                t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
                tecla(t, Qt::Key_F7);
            },
            sinPermiso },
        { "Cambio del cajón inteligente", { { "BloqCajon", true } },
            [](pos::frmTicket1024So* t, DerechosCamarero&, int32_t) {
                QPushButton* b = t->panelesCajon().frmCashkeeper->findChild<QPushButton*>(QStringLiteral("CmdCKCambio"));
                ASSERT_NE(b, nullptr);
                EXPECT_FALSE(b->isEnabled());
            },
            "" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        derechos(1, c.derecho);
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            // Table 4 first, then table 3, each parked; table 3 reopened.
            mesa(t, 4);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            k.btnAplazarTicket_Click();
            const int32_t n = c.derecho.contains(QStringLiteral("BloquearAplazados"))
                ? k.bdCampo[0].toInt()
                : aplazado_con_lineas(t);
            env.windows().clear();
            c.prueba(t, *this, n);
            const QString dichos = mensajes();
            if (*c.dicho)
                EXPECT_TRUE(dichos.contains(QString::fromUtf8(c.dicho))) << dichos.toStdString();
            else
                EXPECT_TRUE(dichos.isEmpty()) << dichos.toStdString();
            EXPECT_EQ(k.bdCampo[0].toInt(), n) << "another ticket shown";
            if (c.derecho.contains(QStringLiteral("BloquearAplazados")))
                EXPECT_FALSE(guardado(n)) << "parked";
            else
                EXPECT_EQ(lineas(n), kLineas) << mensajes().toStdString();
        });
        borra_tickets();
    }
}

// A waiter who may lower quantities may from the till's opening, without
// being chosen again; and one with every right meets no refusal anywhere.
TEST_F(DerechosCamarero, ConTodosLosDerechosNadaSeRehusa)
{
    derechos(1, {});
    abre_tpv([&](pos::frmTicket1024So* t) {
        const int32_t n = aplazado_con_lineas(t);
        for (const char* b : { "btnArtEliminar", "btnArtDescripcion", "btnArtPrecio", "btnArtCantidad", "btnPrecios",
                 "btnAplazarTicket", "btnBarra" })
            EXPECT_TRUE(boton(t, b)->isEnabled()) << b;
        for (const char* b : { "btnEliminar", "btnPrimero", "btnAnterior", "btnSiguiente", "btnUltimo", "btnAbono" })
            EXPECT_TRUE(t->control_otros(QString::fromLatin1(b))->isEnabled()) << b;
        env.windows().clear();
        teclea(t, "1");
        pulsa(t, "btnArtCantidad");
        celda(t, 1);
        teclea(t, "2");
        tecla(t, Qt::Key_F10);
        celda(t, 1, 2);
        tecla(t, Qt::Key_F11);
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().toStdString();
        pulsa(t, "btnAplazarTicket");
        EXPECT_EQ(lineas(n), "3|Caña de cerveza|1|2") << mensajes().toStdString();
    });
}

// The rights in force are those of the waiter chosen: another chosen on the
// waiter button brings his own; a stored ticket of another waiter, opened,
// shows its waiter and leaves the rights of the one who opened it.
TEST_F(DerechosCamarero, ElegirOtroCamareroTraeSusDerechos)
{
    derechos(1, { { "EliminarLinea", false } });
    derechos(2, {});
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        const auto elige = [&](int indice) {
            test::al_abrirse_modal<pos::frmElegirCamarero>([indice](pos::frmElegirCamarero* c) { c->s_Click(indice); });
            pulsa(t, "btnCamarero");
        };
        EXPECT_FALSE(boton(t, "btnArtEliminar")->isEnabled()) << "from the opening";
        elige(1);
        ASSERT_TRUE(k.comCamarero.startsWith(QStringLiteral("2 - "))) << k.comCamarero.toStdString();
        EXPECT_TRUE(boton(t, "btnArtEliminar")->isEnabled());
        // Waiter 2 parks table 3; waiter 1, chosen again, opens it.
        const int32_t n = aplazado_con_lineas(t);
        pulsa(t, "btnAplazarTicket");
        elige(0);
        ASSERT_TRUE(k.comCamarero.startsWith(QStringLiteral("1 - "))) << k.comCamarero.toStdString();
        EXPECT_FALSE(boton(t, "btnArtEliminar")->isEnabled());
        mesa(t, 3);
        ASSERT_EQ(k.bdCampo[0].toInt(), n);
        EXPECT_TRUE(k.comCamarero.startsWith(QStringLiteral("2 - "))) << "the ticket's waiter shown";
        celda(t, 1);
        EXPECT_FALSE(boton(t, "btnArtEliminar")->isEnabled()) << "the opener's rights stay";
        env.windows().clear();
        tecla(t, Qt::Key_F11);
        EXPECT_TRUE(mensajes().contains(QStringLiteral("no tiene permiso"))) << mensajes().toStdString();
        pulsa(t, "btnAplazarTicket");
        EXPECT_EQ(lineas(n), kLineas);
        // Waiter 2 chosen again deletes the line.
        elige(1);
        mesa(t, 3);
        celda(t, 1);
        tecla(t, Qt::Key_F11);
        pulsa(t, "btnAplazarTicket");
        EXPECT_EQ(lineas(n), "5|Café solo|1|1.32") << mensajes().toStdString();
    });
}

// Luis, chosen on the waiter button, opens Ana's table and parks it: the
// ticket opened shows Ana, its waiter, and says whose rights are in force;
// the new ticket after it is Luis's on every count (the waiter list, the
// status bar, the rights), so the sale he rings then is stored under him
// and the waiters' figures credit him with it. By every road that leaves
// Ana's ticket for a new one.
TEST_F(DerechosCamarero, ElTicketNuevoEsDelCamareroQueAtiende)
{
    struct Caso {
        const char* nombre;
        std::function<void(pos::frmTicket1024So*, DerechosCamarero&)> deja;
    };
    const Caso casos[] = {
        { "Aplazar", [](pos::frmTicket1024So* t, DerechosCamarero&) { pulsa(t, "btnAplazarTicket"); } },
        { "Nuevo Ticket", [](pos::frmTicket1024So* t, DerechosCamarero&) { pulsa(t, "btnNuevo"); } },
        { "Cobrar",
            [](pos::frmTicket1024So* t, DerechosCamarero&) {
                test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) {
                    c->btnNumero[2]->click();
                    c->btnNumero[0]->click();
                    c->btnAceptar->click();
                });
                pulsa(t, "btnTerminar");
                EXPECT_EQ(cobro.veces, 1);
            } },
    };
    derechos(1, { { "EliminarLinea", false } });
    derechos(2, {});
    tpv("NoPreguntarFinalizarTickets", QStringLiteral("Si"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        borra_tickets();
        // The till opens with Ana, the last waiter identified on it.
        settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero"), QStringLiteral("1"));
        int32_t deAna = 0, deLuis = 0;
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            ASSERT_TRUE(k.comCamarero.startsWith(QStringLiteral("1 - "))) << k.comCamarero.toStdString();
            // Ana's table 3, parked.
            deAna = aplazado_con_lineas(t);
            pulsa(t, "btnAplazarTicket");
            // Luis takes the till and opens it.
            test::al_abrirse_modal<pos::frmElegirCamarero>([](pos::frmElegirCamarero* e) { e->s_Click(1); });
            pulsa(t, "btnCamarero");
            ASSERT_TRUE(k.comCamarero.startsWith(QStringLiteral("2 - "))) << k.comCamarero.toStdString();
            mesa(t, 3);
            ASSERT_EQ(k.bdCampo[0].toInt(), deAna);
            EXPECT_TRUE(k.comCamarero.startsWith(QStringLiteral("1 - "))) << "the ticket's waiter";
            EXPECT_EQ(k.PanelTicket[10], QStringLiteral("Camarero: 1 (permisos de 2)"));
            EXPECT_TRUE(boton(t, "btnArtEliminar")->isEnabled()) << "Luis's rights";
            // The waiter picker opened and left without a choice: Luis is
            // still the waiter identified on the till.
            test::al_abrirse_modal<pos::frmElegirCamarero>([](pos::frmElegirCamarero* e) { e->reject(); });
            pulsa(t, "btnCamarero");
            EXPECT_EQ(settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero")), QStringLiteral("2"));

            env.windows().clear();
            c.deja(t, *this);
            ASSERT_NE(k.bdCampo[0].toInt(), deAna) << mensajes().toStdString();
            EXPECT_TRUE(k.comCamarero.startsWith(QStringLiteral("2 - "))) << k.comCamarero.toStdString();
            EXPECT_EQ(k.PanelTicket[10], QStringLiteral("Camarero: 2"));
            EXPECT_TRUE(
                t->findChild<QLabel*>(QStringLiteral("PanelTicket"))->text().contains(QStringLiteral("Camarero: 2")));
            EXPECT_TRUE(boton(t, "btnArtEliminar")->isEnabled()) << "Luis's rights";
            // Luis's sale, on table 4.
            mesa(t, 4);
            t->tabArticulos()->pulsar_articulo(QStringLiteral("5"));
            deLuis = k.bdCampo[0].toInt();
            pulsa(t, "btnAplazarTicket");
        });
        const auto camarero = [&](int32_t n) {
            return filas(QStringLiteral("SELECT [Camarero] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { n })
                .join(QStringLiteral(","))
                .toStdString();
        };
        EXPECT_EQ(camarero(deAna), "1");
        EXPECT_EQ(camarero(deLuis), "2");
        EXPECT_EQ(settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero")), QStringLiteral("2"));
        // The waiters' figures: each ticket counts for its own waiter.
        const auto tickets_de = [](const char* codigo) {
            maestros::PeticionCifras p;
            p.ficha = maestros::FichaCifras::Camarero;
            p.codigo = QString::fromLatin1(codigo);
            return maestros::calcula_estadisticas_cifras(p).value(0).valor.toStdString();
        };
        EXPECT_EQ(tickets_de("1"), "1");
        EXPECT_EQ(tickets_de("2"), "1");
    }
}
