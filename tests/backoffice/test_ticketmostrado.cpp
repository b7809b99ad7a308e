// What the till shows is what it stores and charges, on the real windows,
// offscreen, with the program started as it starts (the example company,
// the first start's settings): the customer chosen with "Cambiar Cliente"
// is the one the charged ticket keeps, whatever the payment; a discount
// typed before choosing a customer stays; an article rung again joins only
// a line at the price it would get; a figure too large for the ticket is
// refused; a quantity typed into its cell is taken as typed; a split part
// paid in either currency stores, credits and closes what was handed; a sale
// on credit is owed in the closing; and a charged ticket deleted gives its
// loyalty balance back. Only the message boxes are answered from a script.
#include "backoffice/frmvenquor.h"
#include "cashclosing/frmcierrecaja.h"
#include "cashclosing/vistacierre.h"
#include "controls/briskobutton.h"
#include "core/estado.h"
#include "core/formato.h"
#include "editors/frmfacturarticket.h"
#include "options/opcionesgenerales.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/dialogos/frmcantidadprecio.h"
#include "pos/dialogos/frmclienteticket.h"
#include "pos/dialogos/frmclientetickettacss.h"
#include "pos/division/frmdividirticket.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmrejillaticket.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/frminicioticket.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/backoffice/discolleno.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <vector>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class TicketMostrado : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        if (moneda_principal != 0) {
            // Any figure a ticket: no invoice limit; the totals with the
            // currency's own decimals.
            carpeta.pon_datos_empresa({ { QStringLiteral("Moneda Principal"), moneda_principal } });
            env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ChkLeyEsp"), QStringLiteral("1"));
            if (decimales_total >= 0)
                env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("DecimalesTotalDocumento"),
                    QString::number(decimales_total));
        }
        test::abre_empresa_del_arranque(carpeta);
        recibos_al_puerto();
        cobro_sin_preguntas();
        // The customer search answers Enter: search, choose, accept.
        tpv("ChkAutoBusqueda", QStringLiteral("0"));
        crea_ventana();
        // The main window's start puts the totals' decimals back to 2:
        // the company opened again reads its own.
        if (decimales_total >= 0)
            abre_empresa();
        w->show();
    }

public:
    // What the closed (not parked) ticket of that number stores as handed.
    Currency entrega_cerrada(int32_t numero) const
    {
        return Currency::fromDouble(
            filas(QStringLiteral(
                      "SELECT [Entrega] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ? AND [Aplazado] = 0"),
                { numero })
                .value(0)
                .toDouble());
    }
    void en_el_otro_terminal(const QString& sql) { db::Database::open(estado().FicheroEmpresa)->execute(sql, {}); }
    QStringList guardado(int32_t numero) const
    {
        return filas(QStringLiteral("SELECT [Aplazado], [Cliente], [Forma de Pago] FROM [Cabecera Tickets de Venta] "
                                    "WHERE [Numero] = ?"),
            { numero });
    }

    static void toca(pos::frmTicket1024So* t, const char* referencia)
    {
        t->tabArticulos()->pulsar_articulo(QString::fromLatin1(referencia));
    }
    static void pulsa(pos::frmTicket1024So* t, const char* boton)
    {
        QPushButton* b = t->boton_comando(QString::fromLatin1(boton));
        ASSERT_NE(b, nullptr) << boton;
        b->click();
    }
    // A key of the screen's keypad or line keys, by its name.
    static void tecla(pos::frmTicket1024So* t, const QString& nombre)
    {
        auto* b = t->findChild<QPushButton*>(nombre);
        ASSERT_NE(b, nullptr) << nombre.toStdString();
        b->click();
    }
    static void teclea(pos::frmTicket1024So* t, const char* cifras)
    {
        for (const char* c = cifras; *c; ++c)
            tecla(t, QStringLiteral("btnNumero%1").arg(*c == ',' ? 10 : *c - '0'));
    }
    static void mesa(pos::frmTicket1024So* t, int numero)
    {
        t->ticket().btnNumero_Click(numero);
        pulsa(t, "btnMesa");
    }
    // "Cambiar Cliente": the customer found by its name and accepted.
    static void cambia_cliente(pos::frmTicket1024So* t, const char* nombre)
    {
        bool elegido = false;
        test::al_abrirse_modal<pos::frmClienteTicketTacSS>([&elegido, nombre](pos::frmClienteTicketTacSS* f) {
            f->TxtBuscar()->setFocus();
            QTest::keyClicks(f->TxtBuscar(), QString::fromUtf8(nombre));
            for (int i = 0; i < 3 && f->isVisible(); ++i)
                QTest::keyClick(f->TxtBuscar(), Qt::Key_Return);
            elegido = !f->isVisible();
            if (f->isVisible())
                f->btnCancelar_Click();
        });
        pulsa(t, "btnCliente");
        EXPECT_TRUE(elegido);
    }
    // A header box clicked and the figure typed on its keypad.
    static void pon_en_caja(pos::frmTicket1024So* t, int caja, const char* cifras)
    {
        test::al_abrirse_modal<pos::frmCantidadPrecio>([cifras](pos::frmCantidadPrecio* f) {
            for (const char* c = cifras; *c; ++c)
                QTest::mouseClick(f->btnNumero(*c == ',' ? 10 : *c - '0'), Qt::LeftButton);
            QTest::mouseClick(f->btnAceptar(), Qt::LeftButton);
        });
        auto* b = t->findChild<QLineEdit*>(QStringLiteral("bdCampo%1").arg(caja));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    int moneda_principal = 0; // the example company's own
    int decimales_total = -1; // of the totals: the setting's default
};

// The payment window: 20 typed in the cash row, accepted.
void en_efectivo_mostrado(pos::frmTerminarTicketso* c)
{
    c->btnNumero[2]->click();
    c->btnNumero[0]->click();
    c->btnAceptar->click();
}

// The payment window: the "Pendiente" row touched, accepted.
void pendiente_mostrado(pos::frmTerminarTicketso* c)
{
    QTreeWidgetItem* fila = c->lvFormaPago->topLevelItem(2);
    ASSERT_NE(fila, nullptr);
    ASSERT_EQ(fila->text(0).toStdString(), "Pendiente");
    const QRect r = c->lvFormaPago->visualItemRect(fila);
    QTest::mouseClick(c->lvFormaPago->viewport(), Qt::LeftButton, {}, r.center());
    c->btnAceptar->click();
}

// The payment window of a charge: the row fila touched, the figures of teclas
// keyed on its pad (the comma too), accepted, and closed when it stays open.
// What the row proposed goes to `propuesto` when asked for.
void cobra_en_fila(pos::frmTerminarTicketso* c, int fila, const QString& teclas, QString* propuesto = nullptr)
{
    QTreeWidgetItem* item = c->lvFormaPago->topLevelItem(fila);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(c->lvFormaPago->viewport(), Qt::LeftButton, {}, c->lvFormaPago->visualItemRect(item).center());
    if (propuesto)
        *propuesto = item->text(1);
    for (const QChar d : teclas)
        c->btnNumero[size_t(d == u',' ? 10 : d.digitValue())]->click();
    c->btnAceptar->click();
    if (c->isVisible())
        c->reject();
}

// The split window: split in two automatically and finished; what each part
// totals, as the window shows it, goes to `partes` when asked for.
void divide_automaticamente(pos::frmDividirTicket* d, QStringList* partes = nullptr)
{
    d->btnAutomatica_Click();
    if (partes)
        *partes << d->etiTotalTicket(1)->text() << d->etiTotalTicket(2)->text();
    d->btnTerminar_Click();
    if (d->isVisible())
        d->btnSalir_Click();
}

} // namespace

// "Cambiar Cliente" and then the charge: the ticket is stored with the
// customer shown, new or parked, in cash or pending, and the pending charge
// asks for no customer.
TEST_F(TicketMostrado, ElClienteElegidoEsElQueSeCobra)
{
    struct Caso {
        const char* nombre;
        bool aparcado;
        void (*cobro)(pos::frmTerminarTicketso*);
        const char* forma;
    };
    const Caso casos[] = {
        { "nuevo, en efectivo", false, en_efectivo_mostrado, "Efectivo" },
        { "aparcado y reabierto, en efectivo", true, en_efectivo_mostrado, "Efectivo" },
        { "nuevo, pendiente", false, pendiente_mostrado, "Pendiente" },
        { "aparcado y reabierto, pendiente", true, pendiente_mostrado, "Pendiente" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abre_tpv([&](pos::frmTicket1024So* t) {
            mesa(t, 3);
            toca(t, "1");
            const int32_t numero = t->ticket().bdCampo[0].toInt();
            if (c.aparcado) {
                pulsa(t, "btnAplazarTicket");
                mesa(t, 3);
                ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero);
            }
            cambia_cliente(t, "puerto");
            ASSERT_EQ(t->ticket().PanelTicket[6].toStdString(), "Cliente: 2");
            if (c.aparcado) {
                EXPECT_TRUE(guardado(numero).value(0).startsWith(u"true|2|"))
                    << guardado(numero).join(u' ').toStdString();
            }
            env.windows().clear();
            // A picker that opens is closed without a choice, and the
            // payment window then left.
            int pickers = 0;
            test::EnCadaModal<pos::frmClienteTicket> picker([&pickers](pos::frmClienteTicket* f) {
                ++pickers;
                f->btnCancelar_Click();
            });
            int ventanas = 0;
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([&](pos::frmTerminarTicketso* v) {
                if (ventanas++ == 0)
                    c.cobro(v);
                else
                    v->reject();
            });
            pulsa(t, "btnTerminar");
            EXPECT_EQ(pickers, 0);
            EXPECT_FALSE(mensajes().contains(QStringLiteral("Tiene que asignar un cliente"))) << mensajes().toStdString();
            EXPECT_EQ(guardado(numero).join(u' ').toStdString(),
                QStringLiteral("false|2|%1").arg(QLatin1String(c.forma)).toStdString());
            EXPECT_EQ(t->ticket().PanelTicket[6].toStdString(), "Cliente: 2");
        });
    }
}

// A parked ticket of customer 2 split: the part charged in cash keeps the
// customer, as the part left on the table does.
TEST_F(TicketMostrado, LaParteDeUnaDivisionSeCobraConSuCliente)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        mesa(t, 3);
        toca(t, "3");
        toca(t, "5");
        const int32_t numero = t->ticket().bdCampo[0].toInt();
        pulsa(t, "btnAplazarTicket");
        mesa(t, 3);
        cambia_cliente(t, "puerto");
        ASSERT_EQ(t->ticket().PanelTicket[6].toStdString(), "Cliente: 2");
        test::EnCadaModal<pos::frmTerminarTicketso> cobro(en_efectivo_mostrado);
        test::EnCadaModal<pos::frmDividirTicket> divide([](pos::frmDividirTicket* d) {
            d->gridArticulos()->setCurrentCell(1, 1);
            d->btnTicket_Click(2);
            d->btnTerminar_Click();
            if (d->isVisible())
                d->btnSalir_Click();
        });
        auto* dividir = t->control_otros(QStringLiteral("btnDividir"));
        ASSERT_NE(dividir, nullptr);
        QTest::mouseClick(dividir, Qt::LeftButton);
        EXPECT_EQ(divide.veces, 1) << mensajes().toStdString();
        EXPECT_EQ(cobro.veces, 1);
        EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado], [Cliente] FROM [Cabecera Tickets de Venta] ORDER BY [Numero]"))
                      .join(u' ')
                      .toStdString(),
            "true|2 false|2");
        EXPECT_EQ(guardado(numero).value(0).section(u'|', 0, 1).toStdString(), "true|2");
    });
}

// A 10 % typed on the ticket stays when the customer chosen has no discount
// of its own.
TEST_F(TicketMostrado, ElDescuentoTecleadoQuedaConUnClienteSinDescuento)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        mesa(t, 3);
        toca(t, "1");
        pon_en_caja(t, 20, "10");
        ASSERT_EQ(t->ticket().bdCampo[20].toStdString(), "10,00");
        cambia_cliente(t, "puerto");
        EXPECT_EQ(t->ticket().bdCampo[20].toStdString(), "10,00");
        EXPECT_EQ(t->ticket().bdCampo[21].toStdString(), "0,22");
        EXPECT_EQ(t->ticket().etiImportes[8].toStdString(), "1,98");
    });
}

// Agua at a price of its own (0,73, typed on the keypad): Agua rung again is
// a line of its own at the table's price.
TEST_F(TicketMostrado, UnArticuloNoSeJuntaConSuLineaAOtroPrecio)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        mesa(t, 3);
        toca(t, "1");
        ASSERT_EQ(k.gridArticulos.TextMatrix(1, 6).toStdString(), "2,20");
        teclea(t, "0,73");
        tecla(t, QStringLiteral("btnArtPrecio"));
        ASSERT_EQ(k.gridArticulos.TextMatrix(1, 6).toStdString(), "0,73");
        toca(t, "1");
        EXPECT_EQ(k.gridArticulos.TextMatrix(1, 5).toStdString(), "1");
        EXPECT_EQ(k.gridArticulos.TextMatrix(1, 6).toStdString(), "0,73");
        EXPECT_EQ(k.gridArticulos.TextMatrix(2, 0).toStdString(), "1");
        EXPECT_EQ(k.gridArticulos.TextMatrix(2, 6).toStdString(), "2,20");
        EXPECT_EQ(k.etiImportes[8].toStdString(), "2,93");
        // At the line's own price it joins it.
        toca(t, "1");
        EXPECT_EQ(k.gridArticulos.TextMatrix(2, 5).toStdString(), "2");
        EXPECT_EQ(k.etiImportes[8].toStdString(), "5,13");
    });
}

// A percentage of 15 digits on "% Dto": refused with words; the ticket's
// figures stay as they were.
TEST_F(TicketMostrado, UnaCifraQueNoCabeSeRechaza)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        mesa(t, 3);
        toca(t, "1");
        pon_en_caja(t, 20, "5");
        ASSERT_EQ(k.etiImportes[8].toStdString(), "2,09");
        env.windows().clear();
        pon_en_caja(t, 20, "930000000000000");
        EXPECT_TRUE(mensajes().contains(QStringLiteral("no cabe"))) << mensajes().toStdString();
        EXPECT_EQ(k.bdCampo[20].toStdString(), "5,00");
        EXPECT_EQ(k.etiImportes[8].toStdString(), "2,09");
    });
}

// A discount of 150 % typed into the line's cell, and -5 diners (the price
// key turning the keypad's 5 negative, as it does with prices locked): each
// is refused with words, and the ticket, parked, keeps what it had.
TEST_F(TicketMostrado, UnaCifraFueraDeSuMedidaSeRechaza)
{
    tpv("chkAtivarDescuentoLineal", QStringLiteral("Si"));
    tpv("chkNoModificarPrecio", QStringLiteral("Si"));
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        mesa(t, 3);
        toca(t, "1");
        const int32_t numero = k.bdCampo[0].toInt();
        ASSERT_EQ(k.etiImportes[8].toStdString(), "2,20");
        const QString personas = k.PanelTicket[5];

        pos::VistaRejillaTicket* rejilla = t->gridArticulos();
        const QRect celda = rejilla->visualRect(rejilla->model()->index(0, 7));
        ASSERT_TRUE(celda.isValid());
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, celda.center());
        env.windows().clear();
        // The first figure opens the cell's edit box, which takes the rest.
        QTest::keyClicks(rejilla, QStringLiteral("1"));
        ASSERT_TRUE(rejilla->txtEdit()->isVisible());
        QTest::keyClicks(rejilla->txtEdit(), QStringLiteral("50"));
        QTest::keyClick(rejilla->txtEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(mensajes().contains(QStringLiteral("La cifra «150» no vale: el descuento de una línea va de 0 a 100")))
            << mensajes().toStdString();
        EXPECT_EQ(k.etiImportes[8].toStdString(), "2,20");

        env.windows().clear();
        teclea(t, "5");
        tecla(t, QStringLiteral("btnArtPrecio"));
        ASSERT_EQ(k.etiNumero.toStdString(), "-5");
        pulsa(t, "btnPersonas");
        EXPECT_TRUE(mensajes().contains(QStringLiteral("no pueden ser menos de 0"))) << mensajes().toStdString();
        EXPECT_EQ(k.PanelTicket[5], personas);

        pulsa(t, "btnAplazarTicket");
        EXPECT_EQ(filas(QStringLiteral("SELECT [Descuento], [IVA] FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"),
                      { numero })
                      .join(u' ')
                      .toStdString(),
            "0|10");
        EXPECT_EQ(filas(QStringLiteral("SELECT [Personas] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                      { numero })
                      .value(0)
                      .toInt(),
            personas.section(u':', 1).trimmed().toInt());
    });
}

// A quantity typed into the line's "Cant." cell is taken as typed: the
// cell's edit box opened on the line's figure (a key it does not take opens
// it so) and "-5" typed makes a return of 5, the sign going in front of the
// figure; typed after the figure it goes in front too. The ticket, parked,
// stores what the screen shows.
TEST_F(TicketMostrado, LaCantidadTecleadaEnSuCeldaSeTomaComoSeTeclea)
{
    struct Caso {
        const char* nombre;
        const char* antes; // the line's quantity, typed first
        const char* abre; // the key that opens the box
        const char* teclas;
        const char* cantidad;
        const char* total;
    };
    const Caso casos[] = {
        { "abierta en 0, -5", "0", "x", "-5", "-5", "-11,00" },
        { "abierta en 2, -", "2", "x", "-", "-2", "-4,40" },
        { "5 y luego -", "1", "5", "-", "-5", "-11,00" },
        { "-3 tecleado", "1", "-", "3", "-3", "-6,60" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            mesa(t, 3);
            toca(t, "1");
            const int32_t numero = k.bdCampo[0].toInt();
            ASSERT_EQ(k.etiImportes[8].toStdString(), "2,20");
            pos::VistaRejillaTicket* rejilla = t->gridArticulos();
            const auto teclea_en_cantidad = [&](const char* abre, const char* teclas) {
                const QRect celda = rejilla->visualRect(rejilla->model()->index(0, 5));
                ASSERT_TRUE(celda.isValid());
                QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, celda.center());
                QTest::keyClicks(rejilla, QString::fromLatin1(abre));
                ASSERT_TRUE(rejilla->txtEdit()->isVisible());
                QTest::keyClicks(rejilla->txtEdit(), QString::fromLatin1(teclas));
                QTest::keyClick(rejilla->txtEdit(), Qt::Key_Return);
                QCoreApplication::processEvents();
            };
            teclea_en_cantidad(c.antes, "");
            ASSERT_EQ(k.gridArticulos.TextMatrix(1, 5).toStdString(), c.antes);
            env.windows().clear();
            teclea_en_cantidad(c.abre, c.teclas);
            EXPECT_EQ(k.gridArticulos.TextMatrix(1, 5).toStdString(), c.cantidad) << mensajes().toStdString();
            EXPECT_EQ(k.etiImportes[8].toStdString(), c.total);
            pulsa(t, "btnAplazarTicket");
            EXPECT_EQ(filas(QStringLiteral("SELECT [Cantidad] FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"),
                          { numero })
                          .join(u' ')
                          .toStdString(),
                c.cantidad);
        });
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    }
}

// With a 10 % loyalty credit, a 7,15 ticket of customer 2 split in two
// halves: the part charged in the split credits its own 10 %, and the part
// left on the table credits the rest when it is charged, 0,715 in all.
TEST_F(TicketMostrado, CadaParteCobradaDeUnaDivisionAbonaSuFidelizacion)
{
    tpv("fidelizacion", QStringLiteral("10"));
    const auto saldo = [this] {
        return Currency::fromDouble(
            filas(QStringLiteral("SELECT [fidelizacion] FROM [Clientes] WHERE [Codigo] = 2")).value(0).toDouble());
    };
    ASSERT_EQ(saldo(), Currency());
    abre_tpv([&](pos::frmTicket1024So* t) {
        mesa(t, 3);
        toca(t, "8");
        toca(t, "3");
        ASSERT_EQ(t->ticket().etiImportes[8].toStdString(), "7,15");
        const int32_t numero = t->ticket().bdCampo[0].toInt();
        pulsa(t, "btnAplazarTicket");
        mesa(t, 3);
        ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero);
        cambia_cliente(t, "puerto");
        ASSERT_EQ(t->ticket().PanelTicket[6].toStdString(), "Cliente: 2");

        QStringList partes;
        test::EnCadaModal<pos::frmDividirTicket> divide(
            [&partes](pos::frmDividirTicket* d) { divide_automaticamente(d, &partes); });
        test::EnCadaModal<pos::frmTerminarTicketso> cobro(en_efectivo_mostrado);
        auto* dividir = t->control_otros(QStringLiteral("btnDividir"));
        ASSERT_NE(dividir, nullptr);
        QTest::mouseClick(dividir, Qt::LeftButton);
        ASSERT_EQ(divide.veces, 1) << mensajes().toStdString();
        ASSERT_EQ(cobro.veces, 1) << mensajes().toStdString();
        EXPECT_EQ(partes.join(u' ').toStdString(), "3,58 3,57");
        EXPECT_EQ(saldo(), Currency::fromRaw(3570)) << "the part charged credits 10 % of 3,57";

        // The part left on the table, charged from the screen.
        ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero);
        pulsa(t, "btnTerminar");
        ASSERT_EQ(cobro.veces, 2) << mensajes().toStdString();
        EXPECT_EQ(guardado(numero).value(0).section(u'|', 0, 1).toStdString(), "false|2");
        EXPECT_EQ(saldo(), Currency::fromRaw(7150)) << "10 % of 7,15 in all";
    });
}

namespace {

// The rows of the closing of the open period, as "Forma de Pago|Numero|Importe",
// and its "Suma Pendientes:" and cash sum: "Cierre Caja" of the till, its
// figures shown, then left.
struct CierreVisto {
    QStringList filas;
    QString pendientes;
    QString efectivo;
    QString tarjeta;
    QString recibos; // "Suma Recibos Clientes"
    QString total; // what should be in the drawer
};

CierreVisto cierre_visto(pos::frmTicket1024So* t)
{
    CierreVisto r;
    bool visto = false;
    test::al_abrirse_modal<pos::frmInicioTicket>([&](pos::frmInicioTicket* f) {
        test::al_abrirse_modal<caja::frmCierreCaja>([&](caja::frmCierreCaja* c) {
            c->btnCierre[0]->click();
            const QAbstractItemModel* m = c->lvListados->model();
            for (int i = 0; i < m->rowCount(); ++i)
                r.filas << QStringList { m->index(i, 1).data().toString(), m->index(i, 2).data().toString(),
                    m->index(i, 4).data().toString() }
                               .join(u'|');
            r.pendientes = c->etiNombre.value(14)->text();
            r.efectivo = c->etiNombre.value(2)->text();
            r.tarjeta = c->etiNombre.value(3)->text();
            r.recibos = c->etiNombre.value(4)->text();
            r.total = c->etiNombre.value(11)->text();
            visto = true;
            c->btnCierre_Click(2);
        });
        f->pTurnos_Click(0);
    });
    t->btnCierreCaja_Click();
    EXPECT_TRUE(visto) << "the closing did not show";
    return r;
}

Currency importe_de(const QString& texto)
{
    QString t = texto;
    t.remove(u'.').remove(QStringLiteral("€")).replace(u',', u'.');
    return Currency::fromDouble(t.trimmed().toDouble());
}

} // namespace

// A named customer's tickets accepted on credit: with nothing typed, with a
// part handed in cash, and with that part handed on account. Each is stored as owing what was not handed, and the
// closing lists that part as pending: in "Suma Pendientes", not in the cash,
// and the rows of each ticket add up to its total.
TEST_F(TicketMostrado, UnaVentaAFiadoQuedaPendienteEnElCierre)
{
    struct Caso {
        const char* nombre;
        const char* entregado; // typed in the cash row; empty: nothing
        bool cuenta; // "Entrega a Cuenta" ticked
        const char* guardado; // Forma de Pago|Entrega|FormaPago1|FormaPago2|Entrega2
        QStringList filas; // of the ticket in the closing
    };
    const Caso casos[] = {
        { "nada entregado", "", false, "Pendiente|0|Pendiente||0", { "Pendiente|4,95" } },
        { "2 entregados en efectivo", "2", false, "Efectivo|2|Efectivo|Pendiente|2.95",
            { "Efectivo|2,00", "Pendiente|2,95" } },
        { "2 entregados a cuenta", "2", true, "Efectivo|2|Efectivo|Pendiente|2.95", { "Efectivo|2,00", "Pendiente|2,95" } },
    };
    abre_tpv([&](pos::frmTicket1024So* t) {
        std::vector<int32_t> numeros;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            mesa(t, 3);
            toca(t, "8");
            ASSERT_EQ(t->ticket().etiImportes[8].toStdString(), "4,95");
            const int32_t numero = t->ticket().bdCampo[0].toInt();
            cambia_cliente(t, "puerto");
            ASSERT_EQ(t->ticket().PanelTicket[6].toStdString(), "Cliente: 2");
            if (c.cuenta) {
                auto* cuenta = qobject_cast<QAbstractButton*>(t->control_otros(QStringLiteral("chkCuenta")));
                ASSERT_NE(cuenta, nullptr);
                cuenta->click();
                ASSERT_TRUE(t->ticket().chkCuenta);
            }
            env.windows().clear();
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([&c](pos::frmTerminarTicketso* v) {
                for (const char* d = c.entregado; *d; ++d)
                    v->btnNumero[size_t(*d - '0')]->click();
                v->btnAceptar->click();
            });
            pulsa(t, "btnTerminar");
            ASSERT_EQ(cobro.veces, 1) << mensajes().toStdString();
            EXPECT_FALSE(mensajes().contains(QStringLiteral("Tiene que asignar un cliente"))) << mensajes().toStdString();
            EXPECT_EQ(filas(QStringLiteral("SELECT [Forma de Pago], [Entrega], [FormaPago1], [FormaPago2], [Entrega2] "
                                           "FROM [Cabecera Tickets de Venta] WHERE [Numero] = ? AND [Aplazado] = 0"),
                          { numero })
                          .join(u' ')
                          .toStdString(),
                c.guardado);
            numeros.push_back(numero);
            t->ticket().nuevo_ticket(false);
        }

        const CierreVisto v = cierre_visto(t);
        Currency pendientes, efectivo;
        for (const QString& f : v.filas) {
            if (f.section(u'|', 0, 0) == u"Pendiente")
                pendientes += importe_de(f.section(u'|', 2));
            else if (f.section(u'|', 0, 0) == u"Efectivo")
                efectivo += importe_de(f.section(u'|', 2));
        }
        for (size_t i = 0; i < std::size(casos); ++i) {
            SCOPED_TRACE(casos[i].nombre);
            QStringList delTicket;
            for (const QString& f : v.filas)
                if (f.section(u'|', 1, 1).toInt() == numeros[i])
                    delTicket << f.section(u'|', 0, 0) + u'|' + f.section(u'|', 2);
            EXPECT_EQ(delTicket.join(u' ').toStdString(), casos[i].filas.join(u' ').toStdString())
                << v.filas.join(u' ').toStdString();
        }
        // What the pending rows owe is "Suma Pendientes:", and only the cash
        // taken is in the cash sum.
        EXPECT_EQ(importe_de(v.pendientes), pendientes) << v.pendientes.toStdString();
        EXPECT_GE(pendientes, Currency::fromRaw(108500)) << "4,95 and twice 2,95 owed";
        EXPECT_EQ(importe_de(v.efectivo), efectivo) << v.efectivo.toStdString();
    });
}

// A ticket charged by card and one on credit, then invoiced by hand from
// the till's "Facturar Ticket": each stays the sale the closing counts by
// how it was paid, the card once as card, the credit as owed; no receipt
// enters the drawer, whose total is what was handed in cash. The invoice's
// receipts are what was handed, on no till, and the rest owed on the till.
TEST_F(TicketMostrado, UnTicketFacturadoAManoQuedaEnElCierreComoSeCobro)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        const CierreVisto antes = cierre_visto(t);
        struct Caso {
            const char* nombre;
            int fila; // of the payment window: 1 card, 2 on credit
            const char* teclas;
            const char* recibo; // the invoice's: Estado|Caja|Importe
            const char* forma; // of the ticket afterwards
        } casos[] = { { "tarjeta", 1, "4,95", "Pagado|0|4.95", "Tarjeta" },
            { "a fiado", 2, "", "Pendiente|1|4.95", "Facturado" } };
        std::vector<int32_t> numeros;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            mesa(t, 3);
            toca(t, "8");
            ASSERT_EQ(t->ticket().etiImportes[8].toStdString(), "4,95");
            const int32_t numero = t->ticket().bdCampo[0].toInt();
            cambia_cliente(t, "puerto");
            test::EnCadaModal<pos::frmTerminarTicketso> cobro(
                [&c](pos::frmTerminarTicketso* v) { cobra_en_fila(v, c.fila, QString::fromUtf8(c.teclas)); });
            pulsa(t, "btnTerminar");
            ASSERT_EQ(cobro.veces, 1) << mensajes().toStdString();
            numeros.push_back(numero);
            t->ticket().nuevo_ticket(false);

            env.windows().clear();
            bool abierta = false;
            test::al_abrirse_modal<editores::frmFacturarTicket>([&](editores::frmFacturarTicket* f) {
                abierta = true;
                f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
                f->bdCampo1->setText(QString::number(numero));
                f->bdCampo5->setText(QStringLiteral("2"));
                f->btnAceptar_Click();
                if (f->isVisible())
                    f->close();
            });
            pulsa(t, "btnFacturarTicket");
            ASSERT_TRUE(abierta) << mensajes().toStdString();
            const QStringList factura = filas(
                QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero });
            ASSERT_EQ(factura.size(), 1);
            ASSERT_NE(factura[0], QStringLiteral("0")) << mensajes().toStdString();
            EXPECT_EQ(filas(QStringLiteral("SELECT [Estado], [Caja], [Importe] FROM [Recibos de Clientes] WHERE [Factura] = ?"),
                          { factura[0].toInt() }),
                QStringList { QString::fromUtf8(c.recibo) });
            EXPECT_EQ(filas(QStringLiteral("SELECT [Forma de Pago] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                          { numero }),
                QStringList { QString::fromUtf8(c.forma) });
        }
        EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta] WHERE [Entrega] < 0")),
            QStringList { "0" })
            << "no cancelling ticket";

        const CierreVisto v = cierre_visto(t);
        QStringList delTicket;
        for (const QString& f : v.filas)
            for (const int32_t n : numeros)
                if (f.section(u'|', 1, 1).toInt() == n)
                    delTicket << f.section(u'|', 0, 0) + u'|' + f.section(u'|', 2);
        EXPECT_EQ(delTicket.join(u' ').toStdString(), "Tarjeta|4,95 Pendiente|4,95") << v.filas.join(u' ').toStdString();
        EXPECT_EQ(importe_de(v.tarjeta) - importe_de(antes.tarjeta), Currency::fromDouble(4.95)) << v.tarjeta.toStdString();
        EXPECT_EQ(importe_de(v.pendientes) - importe_de(antes.pendientes), Currency::fromDouble(4.95));
        EXPECT_EQ(importe_de(v.efectivo), importe_de(antes.efectivo)) << v.efectivo.toStdString();
        EXPECT_EQ(importe_de(v.recibos), importe_de(antes.recibos)) << v.recibos.toStdString();
        EXPECT_EQ(importe_de(v.total), importe_de(antes.total)) << "the drawer holds only the cash handed";
    });
}

// A charge of customer 2 (balance 3,00, 5 % loyalty) deleted from the till,
// by "Eliminar" and by Ctrl+M: the ticket goes, its stock comes back, and so
// does the balance: the credit the charge gave is taken back, the balance it
// spent ("SALDO" pressed before the charge) given back. A ticket parked with
// the balance spent keeps it spent when it is reopened and charged.
TEST_F(TicketMostrado, BorrarUnTicketCobradoDevuelveSuFidelizacion)
{
    tpv("fidelizacion", QStringLiteral("5"));
    const auto saldo = [this] {
        return Currency::fromDouble(
            filas(QStringLiteral("SELECT [fidelizacion] FROM [Clientes] WHERE [Codigo] = 2")).value(0).toDouble());
    };
    const auto stock = [this] {
        return filas(QStringLiteral("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = '8'")).value(0);
    };
    struct Caso {
        const char* nombre;
        bool gasta; // "SALDO" pressed before the charge
        bool aparca; // and the ticket parked and reopened before it
        std::function<void(pos::frmTicket1024So*)> borra;
        Currency tras_cobro;
    };
    const auto eliminar = [](pos::frmTicket1024So* t) {
        QWidget* b = t->control_otros(QStringLiteral("btnEliminar"));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    };
    const auto ctrl_m
        = [](pos::frmTicket1024So* t) { QTest::keyClick(t->gridArticulos(), Qt::Key_M, Qt::ControlModifier); };
    const Caso casos[] = {
        { "Eliminar", false, false, eliminar, Currency::fromRaw(33575) }, // 3,00 + 5 % of 7,15
        { "Ctrl+M", false, false, ctrl_m, Currency::fromRaw(33575) },
        { "saldo gastado, Eliminar", true, false, eliminar, Currency() },
        { "saldo gastado, aparcado y reabierto, Ctrl+M", true, true, ctrl_m, Currency() },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Clientes] SET [fidelizacion] = 3 WHERE [Codigo] = 2"));
        const QString antes = stock();
        abre_tpv([&](pos::frmTicket1024So* t) {
            mesa(t, 3);
            toca(t, "8");
            toca(t, "3");
            const int32_t numero = t->ticket().bdCampo[0].toInt();
            cambia_cliente(t, "puerto");
            ASSERT_EQ(t->ticket().PanelTicket[6].toStdString(), "Cliente: 2");
            if (c.gasta) {
                pulsa(t, "btnCalculadora");
                ASSERT_EQ(t->ticket().etiImportes[8].toStdString(), "4,15");
            }
            if (c.aparca) {
                // The balance spent stays spent on the reopened ticket: a
                // second press spends nothing more.
                pulsa(t, "btnAplazarTicket");
                mesa(t, 3);
                ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero);
                env.windows().clear();
                pulsa(t, "btnCalculadora");
                EXPECT_EQ(t->ticket().etiImportes[8].toStdString(), "4,15");
                EXPECT_TRUE(mensajes().contains(QStringLiteral("Ya has usado el descuento"))) << mensajes().toStdString();
            }
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* v) {
                v->btnNumero[1]->click();
                v->btnNumero[0]->click();
                v->btnAceptar->click();
            });
            pulsa(t, "btnTerminar");
            ASSERT_EQ(cobro.veces, 1) << mensajes().toStdString();
            ASSERT_EQ(filas(QStringLiteral("SELECT [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                          { numero }),
                QStringList { "false" })
                << mensajes().toStdString();
            EXPECT_EQ(saldo(), c.tras_cobro) << t->ticket().etiImportes[8].toStdString();
            ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero);

            env.windows().answerMessage(MsgResult::Yes); // "¿Confirma la eliminación ...?"
            c.borra(t);
            EXPECT_TRUE(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                            { numero })
                            .isEmpty())
                << mensajes().toStdString();
        });
        EXPECT_EQ(stock(), antes);
        EXPECT_EQ(saldo(), Currency::fromInt(3)) << "the balance before the charge";
    }

    // A part charged in a split, shown with "Último" and deleted: the credit
    // of that part goes back; the part left on the table keeps its lines.
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Clientes] SET [fidelizacion] = 3 WHERE [Codigo] = 2"));
    abre_tpv([&](pos::frmTicket1024So* t) {
        mesa(t, 3);
        toca(t, "8");
        toca(t, "3");
        const int32_t numero = t->ticket().bdCampo[0].toInt();
        pulsa(t, "btnAplazarTicket");
        mesa(t, 3);
        cambia_cliente(t, "puerto");
        test::EnCadaModal<pos::frmDividirTicket> divide([](pos::frmDividirTicket* d) { divide_automaticamente(d); });
        test::EnCadaModal<pos::frmTerminarTicketso> cobro(en_efectivo_mostrado);
        auto* dividir = t->control_otros(QStringLiteral("btnDividir"));
        ASSERT_NE(dividir, nullptr);
        QTest::mouseClick(dividir, Qt::LeftButton);
        ASSERT_EQ(cobro.veces, 1) << mensajes().toStdString();
        EXPECT_EQ(saldo(), Currency::fromRaw(31785)) << "3,00 + 5 % of 3,57";
        const QStringList parte = filas(QStringLiteral(
            "SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Aplazado] = 0 AND [Numero] <> ?"), { numero });
        ASSERT_EQ(parte.size(), 1);
    });
    const QStringList parte = filas(
        QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Aplazado] = 0 ORDER BY [Numero]"));
    const QStringList aparcado = filas(
        QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Aplazado] <> 0 ORDER BY [Numero]"));
    ASSERT_EQ(parte.size(), 1);
    ASSERT_EQ(aparcado.size(), 1);
    abre_tpv([&](pos::frmTicket1024So* t) {
        const int32_t numero = aparcado.value(0).toInt();
        pulsa(t, "btnMasDatos");
        QMetaObject::invokeMethod(t->control_otros(QStringLiteral("btnUltimo")), "Click");
        ASSERT_EQ(t->ticket().bdCampo[0].toInt(), parte.value(0).toInt()) << mensajes().toStdString();
        env.windows().answerMessage(MsgResult::Yes); // "¿Confirma la eliminación ...?"
        eliminar(t);
        EXPECT_TRUE(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                        { parte.value(0).toInt() })
                        .isEmpty())
            << mensajes().toStdString();
        EXPECT_EQ(saldo(), Currency::fromInt(3));
        EXPECT_FALSE(filas(QStringLiteral("SELECT [Linea] FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"), { numero })
                         .isEmpty());
    });
}

// What "SALDO" shows is the balance stored for the customer on the screen,
// after every route that moves it: a cancelled ticket whose balance was
// spent, a charge that credits it, the delete of that charge (the till then
// empty: no customer, no balance), and a split part charged.
TEST_F(TicketMostrado, ElSaldoMostradoEsElGuardado)
{
    tpv("fidelizacion", QStringLiteral("5"));
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Clientes] SET [fidelizacion] = 3 WHERE [Codigo] = 2"));
    const auto guardado = [this](int cliente) {
        return Currency::fromDouble(filas(QStringLiteral("SELECT [fidelizacion] FROM [Clientes] WHERE [Codigo] = ?"),
            { cliente })
                                        .value(0)
                                        .toDouble());
    };
    const auto mostrado = [](pos::frmTicket1024So* t) {
        QPushButton* b = t->boton_comando(QStringLiteral("btnCalculadora"));
        return b ? b->property("Cifra").toString() : QStringLiteral("?");
    };
    // The figure on the button against the customer the screen shows.
    const auto comprueba = [&](pos::frmTicket1024So* t, const char* paso) {
        SCOPED_TRACE(paso);
        const int cliente = t->ticket().PanelTicket[6].section(u' ', 1).toInt();
        ASSERT_NE(cliente, 0) << t->ticket().PanelTicket[6].toStdString();
        EXPECT_EQ(Currency::fromDouble(texto_a_double(mostrado(t))), guardado(cliente))
            << "shown " << mostrado(t).toStdString() << ", customer " << cliente;
    };
    abre_tpv([&](pos::frmTicket1024So* t) {
        mesa(t, 3);
        toca(t, "8");
        toca(t, "3");
        cambia_cliente(t, "puerto");
        comprueba(t, "customer chosen");
        pulsa(t, "btnCalculadora");
        QWidget* cancelar = t->control_otros(QStringLiteral("btnCancelar"));
        ASSERT_NE(cancelar, nullptr);
        QTest::mouseClick(cancelar, Qt::LeftButton);
        comprueba(t, "spent and cancelled");

        mesa(t, 3);
        toca(t, "8");
        toca(t, "3");
        const int32_t numero = t->ticket().bdCampo[0].toInt();
        cambia_cliente(t, "puerto");
        test::EnCadaModal<pos::frmTerminarTicketso> cobro(en_efectivo_mostrado);
        pulsa(t, "btnTerminar");
        ASSERT_EQ(cobro.veces, 1) << mensajes().toStdString();
        ASSERT_EQ(guardado(2), Currency::fromRaw(33575)) << "3,00 + 5 % of 7,15";
        ASSERT_EQ(t->ticket().bdCampo[0].toInt(), numero);
        comprueba(t, "charged");

        env.windows().answerMessage(MsgResult::Yes); // "¿Confirma la eliminación ...?"
        QWidget* eliminar = t->control_otros(QStringLiteral("btnEliminar"));
        ASSERT_NE(eliminar, nullptr);
        QTest::mouseClick(eliminar, Qt::LeftButton);
        ASSERT_EQ(guardado(2), Currency::fromInt(3));
        ASSERT_TRUE(t->ticket().bdCampo[0].isEmpty()) << "the till's only ticket was deleted";
        EXPECT_EQ(mostrado(t).toStdString(), "") << "an empty screen shows no balance";

        mesa(t, 3);
        toca(t, "8");
        toca(t, "3");
        pulsa(t, "btnAplazarTicket");
        mesa(t, 3);
        cambia_cliente(t, "puerto");
        test::EnCadaModal<pos::frmDividirTicket> divide([](pos::frmDividirTicket* d) { divide_automaticamente(d); });
        QWidget* dividir = t->control_otros(QStringLiteral("btnDividir"));
        ASSERT_NE(dividir, nullptr);
        QTest::mouseClick(dividir, Qt::LeftButton);
        ASSERT_EQ(cobro.veces, 2) << mensajes().toStdString();
        ASSERT_EQ(guardado(2), Currency::fromRaw(31785)) << "3,00 + 5 % of 3,57";
        comprueba(t, "split part charged");
    });
}

// "Cambiar Cliente" accepted with only a code or a search typed: the code
// typed in its box is that customer's; a search is run and its only match
// taken; a code of no customer, a search with no match or with several are
// told in words and the dialog stays for the choice. Nothing typed is the
// default customer.
TEST_F(TicketMostrado, CambiarClienteConSoloUnCodigoOUnaBusqueda)
{
    struct Caso {
        const char* nombre;
        int caja; // 0 the code box, -1 the search box
        const char* tecleado;
        const char* cliente; // on the ticket afterwards
        const char* aviso; // in the message; empty: none, and the dialog closed
    };
    const Caso casos[] = {
        { "code of customer 2", 0, "2", "Cliente: 2", "" },
        { "code of no customer", 0, "99", "Cliente: 1", "No existe ningún cliente con el código 99" },
        { "one match", -1, "puerto", "Cliente: 2", "" },
        { "two matches", -1, "es", "Cliente: 1", "Hay 2 clientes" },
        { "no match", -1, "zzz", "Cliente: 1", "No se ha encontrado ningún cliente" },
        { "nothing typed", -1, "", "Cliente: 1", "" },
    };
    abre_tpv([&](pos::frmTicket1024So* t) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            mesa(t, 3);
            toca(t, "8");
            ASSERT_EQ(t->ticket().PanelTicket[6].toStdString(), "Cliente: 1");
            env.windows().clear();
            bool abierto = false;
            test::al_abrirse_modal<pos::frmClienteTicketTacSS>([&](pos::frmClienteTicketTacSS* f) {
                QLineEdit* caja = c.caja < 0 ? f->TxtBuscar() : f->clientes(c.caja);
                caja->setFocus();
                QTest::keyClicks(caja, QString::fromUtf8(c.tecleado));
                QMetaObject::invokeMethod(f, [f] { f->btnAceptar_Click(); });
                QCoreApplication::processEvents();
                abierto = f->isVisible();
                if (abierto)
                    f->btnCancelar_Click();
            });
            pulsa(t, "btnCliente");
            EXPECT_EQ(t->ticket().PanelTicket[6].toStdString(), c.cliente) << mensajes().toStdString();
            if (*c.aviso) {
                EXPECT_TRUE(mensajes().contains(QString::fromUtf8(c.aviso))) << mensajes().toStdString();
                EXPECT_TRUE(abierto);
            } else {
                EXPECT_EQ(mensajes().toStdString(), "");
                EXPECT_FALSE(abierto);
            }
            // The ticket goes: the next case starts on a new one.
            QWidget* cancelar = t->control_otros(QStringLiteral("btnCancelar"));
            ASSERT_NE(cancelar, nullptr);
            QTest::mouseClick(cancelar, Qt::LeftButton);
        }
    });
}

namespace {

// A company whose main currency is `principal` (1 pesetas, 2 euros), with
// tickets kept in `moneda`: the payment window writes amounts with that
// currency's decimals ("2.412" pesetas) and the split stores them.
struct Monedas {
    const char* nombre;
    int principal;
    int moneda;
    int decimales_total = -1;
};
void PrintTo(const Monedas& m, std::ostream* os) { *os << m.nombre; }

class TicketEnMoneda : public TicketMostrado, public ::testing::WithParamInterface<Monedas> {
protected:
    TicketEnMoneda()
    {
        moneda_principal = GetParam().principal;
        decimales_total = GetParam().decimales_total;
    }
};

// Worked in integers: an amount in units of its currency's last decimal
// (whole pesetas, cents of euro).
int64_t redondea(__int128 n, __int128 d)
{
    __int128 q = n / d;
    const __int128 r = n % d;
    if ((r < 0 ? -r : r) * 2 >= d)
        q += n < 0 ? -1 : 1;
    return int64_t(q);
}
// 166,386 pesetas to the euro, rounded once to the other currency's units.
int64_t en_principal(int64_t unidades, int moneda, int principal)
{
    if (moneda == principal)
        return unidades;
    return moneda == 1 ? redondea(__int128(unidades) * 100000, 166386) : redondea(__int128(unidades) * 166386, 100000);
}
Currency de_unidades(int64_t unidades, int moneda)
{
    return Currency::fromRaw(unidades * (moneda == 1 ? Currency::Scale : Currency::Scale / 100));
}
// Figures compared as text, so that a failure reads.
std::string texto(const std::optional<Currency>& c) { return c ? c->toString().toStdString() : "(ninguna)"; }
std::string texto(Currency c) { return c.toString().toStdString(); }
QString cifras(int64_t unidades, int moneda)
{
    if (moneda == 1)
        return QString::number(unidades);
    return QStringLiteral("%1,%2").arg(unidades / 100).arg(unidades % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

// Seeded tickets of two units of one article at a price of 1 to 999.999
// units of their currency (pesetas, cents of euro), split automatically in
// two: the part charged in the split, at the amount the payment window
// proposes or at one typed on its keypad, stores what was handed; the part
// left on the table, charged from the screen, stores its own; each credits
// 10 % of its amount to the customer, and the closing lists and sums both in
// the main currency, against a calculation worked here in integers.
TEST_P(TicketEnMoneda, LasPartesSeGuardanYSeCierranConLoEntregado)
{
    const Monedas m = GetParam();
    tpv("fidelizacion", QStringLiteral("10"));
    std::mt19937 azar(1480 + unsigned(m.principal * 10 + m.moneda));
    const auto importe_azar = [&azar] {
        const int cifras_n = std::uniform_int_distribution<int>(1, 6)(azar);
        int64_t tope = 1;
        for (int i = 0; i < cifras_n; ++i)
            tope *= 10;
        return std::uniform_int_distribution<int64_t>(std::max<int64_t>(1, tope / 10), tope - 1)(azar);
    };
    db::Database& base = *estado().BaseDatosEmpresa;
    const auto saldo = [this] {
        return Currency::fromDouble(
            filas(QStringLiteral("SELECT [fidelizacion] FROM [Clientes] WHERE [Codigo] = 2")).value(0).toDouble());
    };
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        caja::EntradaVistaCierre cierre;
        cierre.caja = k.CajaActual;
        cierre.con_filas = true;
        for (int caso = 0; caso < 10; ++caso) {
            const int64_t precio = importe_azar();
            // Every third part charged to the card row, the others in cash.
            const bool tarjeta = caso % 3 == 2;
            const bool tecleado = caso % 2 == 1 && !tarjeta;
            SCOPED_TRACE(QStringLiteral("%1 a %2%3")
                             .arg(caso)
                             .arg(cifras(precio, m.moneda), tecleado ? " tecleado" : tarjeta ? " tarjeta" : "")
                             .toStdString());
            mesa(t, 3);
            toca(t, "1");
            toca(t, "1");
            const int32_t numero = k.bdCampo[0].toInt();
            pulsa(t, "btnAplazarTicket");
            base.execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Precio] = ? WHERE [Numero] = ?"),
                { de_unidades(precio, m.moneda).toDouble(), numero });
            base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Moneda] = ?, [Cliente] = 2 WHERE [Numero] = ?"),
                { m.moneda, numero });
            mesa(t, 3);
            ASSERT_EQ(k.bdCampo[0].toInt(), numero);

            // Each part holds both units at half the price, the remainder of
            // the rounding on the last one.
            const int64_t mitad = redondea(precio, 2);
            const int64_t parte1 = 2 * mitad;
            const int64_t parte2 = 2 * (precio - mitad);
            const int64_t entregado = tecleado ? parte2 + importe_azar() % 5000 : parte2;
            const Currency saldo_antes = saldo();
            const caja::FigurasCierre antes = caja::muestra_cierre_caja(cierre).figuras;

            QStringList partes;
            test::EnCadaModal<pos::frmDividirTicket> divide(
                [&partes](pos::frmDividirTicket* d) { divide_automaticamente(d, &partes); });
            int ventanas = 0;
            QString propuesto;
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([&](pos::frmTerminarTicketso* c) {
                const bool primera = ventanas++ == 0;
                cobra_en_fila(c, primera && tarjeta ? 1 : 0,
                    primera && tecleado ? cifras(entregado, m.moneda) : QString(), primera ? &propuesto : nullptr);
            });
            QTest::mouseClick(t->control_otros(QStringLiteral("btnDividir")), Qt::LeftButton);
            ASSERT_EQ(divide.veces, 1) << mensajes().toStdString();
            ASSERT_EQ(ventanas, 1) << mensajes().toStdString();
            ASSERT_EQ(partes.size(), 2);
            EXPECT_EQ(texto(lee_importe(partes[1])), texto(de_unidades(parte2, m.moneda))) << partes[1].toStdString();
            EXPECT_EQ(texto(lee_importe(partes[0]).value_or(Currency()) + lee_importe(partes[1]).value_or(Currency())),
                texto(de_unidades(2 * precio, m.moneda)));
            EXPECT_EQ(texto(lee_importe(propuesto)), texto(de_unidades(parte2, m.moneda))) << propuesto.toStdString();
            const QStringList nueva = filas(QStringLiteral("SELECT [Numero], [Entrega], [Entrega1], [FormaPago1] FROM "
                                                           "[Cabecera Tickets de Venta] WHERE [Numero] <> ? AND "
                                                           "[Aplazado] = 0 ORDER BY [Numero] DESC"),
                { numero });
            ASSERT_FALSE(nueva.isEmpty());
            const QStringList n = nueva.first().split(u'|');
            EXPECT_EQ(texto(Currency::fromDouble(n[1].toDouble())), texto(de_unidades(entregado, m.moneda))) << "Entrega";
            EXPECT_EQ(texto(Currency::fromDouble(n[2].toDouble())), texto(de_unidades(entregado, m.moneda))) << "Entrega1";
            // A part of nothing (one peseta shared by two) records no payment row.
            EXPECT_EQ(n[3].toStdString(), entregado == 0 ? "" : tarjeta ? "Tarjeta" : "Efectivo");
            const int64_t principal2 = en_principal(parte2, m.moneda, m.principal);
            EXPECT_EQ(texto(saldo() - saldo_antes), texto(de_unidades(principal2, m.principal) / Currency::fromInt(10)))
                << "the loyalty credit of the part charged in the split";

            // The part left on the table, charged from the screen as shown.
            ASSERT_EQ(k.bdCampo[0].toInt(), numero);
            pulsa(t, "btnTerminar");
            ASSERT_EQ(ventanas, 2) << mensajes().toStdString();
            EXPECT_EQ(texto(entrega_cerrada(numero)),
                texto(de_unidades(parte1, m.moneda)));
            const int64_t principal1 = en_principal(parte1, m.moneda, m.principal);
            EXPECT_EQ(texto(saldo() - saldo_antes), texto(de_unidades(principal1 + principal2, m.principal) / Currency::fromInt(10)));

            const caja::VistaCierre v = caja::muestra_cierre_caja(cierre);
            EXPECT_EQ(texto(v.figuras.suma_efectivo - antes.suma_efectivo),
                texto(de_unidades(principal1 + (tarjeta ? 0 : principal2), m.principal)))
                << "Suma Tickets Efectivo";
            EXPECT_EQ(texto(v.figuras.suma_tarjeta - antes.suma_tarjeta), texto(de_unidades(tarjeta ? principal2 : 0, m.principal)))
                << "Suma Tickets Tarjeta";
            for (const caja::FilaCierre& f : v.filas)
                if (f.numero == n[0].toInt())
                    EXPECT_EQ(texto(lee_importe(f.celdas[4])), texto(de_unidades(principal2, m.principal))) << "the part's row";
        }
    });
}

// Seeded tickets of two cafés (one line of two, or two lines of one) at a
// tax-included price of 1 to 999.999 units of their currency, with the
// fraction a price without tax and its IVA leave in every other case: one
// café moved by hand to the new part, touched in the grid (the line of two
// with 1 keyed). The new part is proposed and charged at its lines' amount
// in its currency's units, the part left on the table stores its own, and
// the two add up to the ticket, in the stored lines and in the closing.
TEST_P(TicketEnMoneda, UnCafeMovidoAManoSeCobraPorSusLineas)
{
    const Monedas m = GetParam();
    std::mt19937 azar(2480 + unsigned(m.principal * 10 + m.moneda));
    const int64_t unidad = m.moneda == 1 ? Currency::Scale : Currency::Scale / 100;
    db::Database& base = *estado().BaseDatosEmpresa;
    // The lines of a stored ticket, each amount rounded once to the units
    // of the ticket's currency, added up.
    const auto suma_lineas = [&](int32_t numero) {
        int64_t suma = 0;
        for (const QString& f : filas(QStringLiteral("SELECT [Cantidad], [Precio] FROM [Lineas Tickets de Venta] "
                                                     "WHERE [Numero] = ? ORDER BY [Linea]"),
                 { numero })) {
            const QStringList c = f.split(u'|');
            const int64_t cantidad = std::llround(c[0].toDouble() * 10000);
            suma += redondea(__int128(cantidad) * Currency::fromDouble(c[1].toDouble()).raw(), __int128(10000) * unidad);
        }
        return suma;
    };
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        caja::EntradaVistaCierre cierre;
        cierre.caja = k.CajaActual;
        for (int caso = 0; caso < 6; ++caso) {
            const int cifras_n = std::uniform_int_distribution<int>(1, 6)(azar);
            int64_t tope = 1;
            for (int i = 0; i < cifras_n; ++i)
                tope *= 10;
            const int64_t unidades = std::uniform_int_distribution<int64_t>(std::max<int64_t>(1, tope / 10), tope - 1)(azar);
            // A price with its tax, to the ten-thousandth: in every other
            // case with a fraction, mostly one where two cafés round to
            // other than twice one (a quarter to three quarters of a unit).
            const bool fraccion = caso % 2 == 0;
            const int64_t precio = unidades * unidad
                + (!fraccion  ? 0
                        : caso == 2 ? std::uniform_int_distribution<int64_t>(1, unidad - 1)(azar)
                                    : std::uniform_int_distribution<int64_t>(unidad / 4, 3 * unidad / 4 - 1)(azar));
            const bool dos_lineas = caso % 4 >= 2;
            SCOPED_TRACE(QStringLiteral("%1 a %2%3")
                             .arg(caso)
                             .arg(Currency::fromRaw(precio).toString(), dos_lineas ? " dos líneas" : " una línea de dos")
                             .toStdString());
            mesa(t, 3);
            toca(t, "1");
            toca(t, dos_lineas ? "3" : "1");
            const int32_t numero = k.bdCampo[0].toInt();
            pulsa(t, "btnAplazarTicket");
            base.execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Precio] = ?, [Descuento] = 0, [IVA] = 10 "
                                        "WHERE [Numero] = ?"),
                { Currency::fromRaw(precio).toDouble(), numero });
            base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Moneda] = ? WHERE [Numero] = ?"),
                { m.moneda, numero });
            ASSERT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"), { numero }),
                QStringList { dos_lineas ? "2" : "1" });
            const int64_t ticket = suma_lineas(numero);
            // One café's amount; the part that keeps the other takes what
            // the ticket leaves.
            const int64_t un_cafe = redondea(precio, unidad);
            const int64_t nueva = ticket - un_cafe;
            mesa(t, 3);
            ASSERT_EQ(k.bdCampo[0].toInt(), numero);
            const caja::FigurasCierre antes = caja::muestra_cierre_caja(cierre).figuras;

            QStringList partes;
            test::EnCadaModal<pos::frmDividirTicket> divide([&](pos::frmDividirTicket* d) {
                QTableWidget* g = d->gridArticulos();
                const int fila = dos_lineas ? 1 : 0;
                ASSERT_NE(g->item(fila, 1), nullptr);
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(fila, 1)).center());
                if (!dos_lineas)
                    d->btnNumero_Click(1);
                d->btnTicket(2)->click();
                // What is left stays on the table.
                d->btnTicket(1)->click();
                partes << d->etiTotalTicket(1)->text() << d->etiTotalTicket(2)->text();
                d->btnTerminar_Click();
                if (d->isVisible())
                    d->btnSalir_Click();
            });
            QString propuesto;
            int ventanas = 0;
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([&](pos::frmTerminarTicketso* c) {
                cobra_en_fila(c, 0, QString(), ventanas++ == 0 ? &propuesto : nullptr);
            });
            QTest::mouseClick(t->control_otros(QStringLiteral("btnDividir")), Qt::LeftButton);
            ASSERT_EQ(divide.veces, 1) << mensajes().toStdString();
            ASSERT_EQ(ventanas, 1) << mensajes().toStdString();
            ASSERT_EQ(partes.size(), 2);
            EXPECT_EQ(texto(lee_importe(partes[0])), texto(de_unidades(un_cafe, m.moneda))) << partes[0].toStdString();
            EXPECT_EQ(texto(lee_importe(partes[1])), texto(de_unidades(nueva, m.moneda))) << partes[1].toStdString();
            EXPECT_EQ(texto(lee_importe(propuesto)), texto(de_unidades(nueva, m.moneda))) << propuesto.toStdString();
            const QStringList n = filas(QStringLiteral("SELECT [Numero], [Entrega], [Entrega1] FROM [Cabecera Tickets "
                                                       "de Venta] WHERE [Numero] <> ? AND [Aplazado] = 0 ORDER BY "
                                                       "[Numero] DESC"),
                { numero })
                                      .value(0)
                                      .split(u'|');
            ASSERT_EQ(n.size(), 3);
            EXPECT_EQ(suma_lineas(n[0].toInt()), nueva) << "the new part's lines";
            EXPECT_EQ(suma_lineas(numero), un_cafe) << "the lines left on the table";
            EXPECT_EQ(texto(Currency::fromDouble(n[1].toDouble())), texto(de_unidades(nueva, m.moneda))) << "Entrega";
            EXPECT_EQ(texto(Currency::fromDouble(n[2].toDouble())), texto(de_unidades(nueva, m.moneda))) << "Entrega1";

            ASSERT_EQ(k.bdCampo[0].toInt(), numero);
            pulsa(t, "btnTerminar");
            ASSERT_EQ(ventanas, 2) << mensajes().toStdString();
            EXPECT_EQ(texto(entrega_cerrada(numero)),
                texto(de_unidades(un_cafe, m.moneda)));
            const caja::VistaCierre v = caja::muestra_cierre_caja(cierre);
            EXPECT_EQ(texto(v.figuras.suma_efectivo - antes.suma_efectivo),
                texto(de_unidades(en_principal(un_cafe, m.moneda, m.principal) + en_principal(nueva, m.moneda, m.principal),
                    m.principal)))
                << "Suma Tickets Efectivo";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Monedas, TicketEnMoneda,
    ::testing::Values(Monedas { "Pesetas", 1, 1 }, Monedas { "Euros", 2, 2 }, Monedas { "PesetasBajoEuros", 2, 1 },
        Monedas { "EurosBajoPesetas", 1, 2 }, Monedas { "PesetasConTotalesSinDecimales", 1, 1, 0 },
        Monedas { "PesetasBajoEurosConTotalesSinDecimales", 2, 1, 0 }),
    [](const ::testing::TestParamInfo<Monedas>& i) { return std::string(i.param.nombre); });

// Customer 2 (balance 3,00, 5 % loyalty) on table 3's reopened ticket, a beer
// rung and its charge's save refused by a full file: the payment stays on
// screen. Pressing Cobrar again, or Ctrl+G, the close-and-save key, stores
// that payment once as the charge does: the ticket closed with what was
// handed, the customer's credit, the final receipt; the payment window is not
// asked again.
TEST_F(TicketMostrado, ElPagoQueQuedaEnPantallaSeGuardaEnteroConCobrarOCtrlG)
{
    tpv("fidelizacion", QStringLiteral("5"));
    struct Caso {
        const char* nombre;
        std::function<void(pos::frmTicket1024So*)> guarda;
    };
    const Caso casos[] = {
        { "Cobrar", [](pos::frmTicket1024So* t) { pulsa(t, "btnTerminar"); } },
        { "Ctrl+G", [](pos::frmTicket1024So* t) { QTest::keyClick(t->gridArticulos(), Qt::Key_G, Qt::ControlModifier); } },
    };
    const QString recibos = QDir(puertos.path()).filePath(QStringLiteral("recibos.txt"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Clientes] SET [fidelizacion] = 3 WHERE [Codigo] = 2"));
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            mesa(t, 3);
            toca(t, "8");
            const int32_t numero = k.bdCampo[0].toInt();
            pulsa(t, "btnAplazarTicket");
            mesa(t, 3);
            ASSERT_EQ(k.bdCampo[0].toInt(), numero);
            toca(t, "3");
            cambia_cliente(t, "puerto");
            test::disco_lleno();
            {
                test::EnCadaModal<pos::frmTerminarTicketso> cobro(en_efectivo_mostrado);
                env.windows().clear();
                pulsa(t, "btnTerminar");
                ASSERT_EQ(cobro.veces, 1);
            }
            test::disco_libre();
            ASSERT_TRUE(mensajes().contains(QStringLiteral("El pago queda en pantalla"))) << mensajes().toStdString();
            ASSERT_EQ(guardado(numero).value(0).section(u'|', 0, 0), QStringLiteral("true"));
            QFile::remove(recibos);

            test::EnCadaModal<pos::frmTerminarTicketso> cobro(en_efectivo_mostrado);
            env.windows().clear();
            c.guarda(t);
            EXPECT_EQ(cobro.veces, 0) << "the payment was asked for again";
            EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado], [Cliente], [Entrega] FROM [Cabecera Tickets de Venta] "
                                           "WHERE [Numero] = ?"),
                          { numero }),
                QStringList { "false|2|20" })
                << mensajes().toStdString();
            EXPECT_EQ(filas(QStringLiteral("SELECT [Articulo] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? "
                                           "ORDER BY [Linea]"),
                          { numero }),
                (QStringList { "8", "3" }));
            EXPECT_EQ(Currency::fromDouble(
                          filas(QStringLiteral("SELECT [fidelizacion] FROM [Clientes] WHERE [Codigo] = 2")).value(0).toDouble()),
                Currency::fromRaw(33575))
                << "3,00 + 5 % of 7,15";
            QFile f(recibos);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll().contains("Bocadillo")) << "the final receipt";
        });
    }
}

namespace {

// The keyboard's focus in a box, as a person's touch gives it: the box's
// window active first (a focus asked for in a window that is not active yet
// is only noted, and Tab would then leave nothing), then the box.
void enfoca(QWidget* caja)
{
    QWidget* ventana = caja->window();
    if (!ventana->isActiveWindow()) {
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    }
    caja->setFocus();
    ASSERT_TRUE(caja->hasFocus());
}

// Ctrl and a letter as a keyboard sends them: the control character as the
// key's text (Ctrl+A, 0x01; Ctrl+V, 0x16).
void con_control(QWidget* w, Qt::Key letra)
{
    const QString texto(QChar(char16_t(letra - Qt::Key_A + 1)));
    QKeyEvent pulsada(QEvent::KeyPress, letra, Qt::ControlModifier, texto);
    QCoreApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, letra, Qt::ControlModifier, texto);
    QCoreApplication::sendEvent(w, &soltada);
}

} // namespace

// A point typed into the line's "Cant." cell is its decimal point, as the
// keypad's is: the box shows the decimal comma and the line takes the
// figure the box shows. A fraction the ticket's quantities do not write
// (none, with the example company's 0 decimals) is refused in words and the
// line keeps its quantity; a pasted "1.5" is one and a half. Parked, the
// ticket stores what the screen shows.
TEST_F(TicketMostrado, UnPuntoEnLaCantidadEsSuComaDecimal)
{
    struct Caso {
        const char* nombre;
        int decimales; // of the ticket's quantities
        const char* teclas; // after the "1" that opens the box
        const char* pegado; // pasted over the whole box instead
        const char* caja; // what the box shows before it is left
        const char* cantidad;
        const char* total;
        const char* guardada;
        const char* mensaje;
    };
    const Caso casos[] = {
        { "1.5", 2, ".5", nullptr, "1,5", "1,50", "3,30", "1.5", nullptr },
        { "1.2.3: the second point is no mark", 2, ".2.3", nullptr, "1,23", "1,23", "2,71", "1.23", nullptr },
        { "1.5 sin decimales", 0, ".5", nullptr, "1,5", "1", "2,20", "1",
            "La cifra «1,5» no vale: la cantidad de una línea va sin decimales" },
        { "1,555 con dos decimales", 2, ",555", nullptr, "1,555", "1,00", "2,20", "1",
            "la cantidad de una línea lleva como mucho 2 decimales" },
        { "1.5 pegado", 2, nullptr, "1.5", "1.5", "1,50", "3,30", "1.5", nullptr },
        { "1.2.3 pegado", 2, nullptr, "1.2.3", "1.2.3", "1,00", "2,20", "1",
            "La cifra «1.2.3» no vale: no es un número" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        estado().DecimalesCantTicket = uint8_t(c.decimales);
        abre_tpv([&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            mesa(t, 3);
            toca(t, "1");
            const int32_t numero = k.bdCampo[0].toInt();
            ASSERT_EQ(k.etiImportes[8].toStdString(), "2,20");
            pos::VistaRejillaTicket* rejilla = t->gridArticulos();
            const QRect celda = rejilla->visualRect(rejilla->model()->index(0, 5));
            ASSERT_TRUE(celda.isValid());
            QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, celda.center());
            env.windows().clear();
            QLineEdit* caja = rejilla->txtEdit();
            if (c.pegado) {
                // A key the cell takes no figure from opens the box on it.
                QTest::keyClicks(rejilla, QStringLiteral("x"));
                ASSERT_TRUE(caja->isVisible());
                QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pegado));
                con_control(caja, Qt::Key_A);
                con_control(caja, Qt::Key_V);
            } else {
                QTest::keyClicks(rejilla, QStringLiteral("1"));
                ASSERT_TRUE(caja->isVisible());
                QTest::keyClicks(caja, QString::fromLatin1(c.teclas));
            }
            EXPECT_EQ(caja->text().toStdString(), c.caja);
            QTest::keyClick(caja, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(k.gridArticulos.TextMatrix(1, 5).toStdString(), c.cantidad) << mensajes().toStdString();
            EXPECT_EQ(k.etiImportes[8].toStdString(), c.total);
            if (c.mensaje)
                EXPECT_TRUE(mensajes().contains(QString::fromUtf8(c.mensaje))) << mensajes().toStdString();
            else
                EXPECT_EQ(mensajes().toStdString(), "");
            pulsa(t, "btnAplazarTicket");
            EXPECT_EQ(filas(QStringLiteral("SELECT [Cantidad] FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"),
                          { numero })
                          .join(u' ')
                          .toStdString(),
                c.guardada);
        });
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        en_el_otro_terminal(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    }
}

// The ticket's "% Dto" box on an Agua of 2,20: "15" typed shows its
// discount and total at once, before the box is left; Home and Delete turn
// "15,00" into "5,00" and the totals follow at once too; F7 straight from
// the box parks a header that agrees with itself ([Descuento PP] 5 and the
// 5 % total handed), and the ticket reopened reads that total.
TEST_F(TicketMostrado, CadaEdicionDelDescuentoDelTicketLlevaSusCifras)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        mesa(t, 3);
        toca(t, "1");
        const int32_t numero = k.bdCampo[0].toInt();
        ASSERT_EQ(k.etiImportes[8].toStdString(), "2,20");
        auto* dto = t->findChild<QLineEdit*>(QStringLiteral("bdCampo20"));
        auto* importe = t->findChild<QLineEdit*>(QStringLiteral("bdCampo21"));
        ASSERT_NE(dto, nullptr);
        ASSERT_NE(importe, nullptr);
        // Focused without a click, which would bring the keypad over it; the
        // "0,00" of a new ticket typed over.
        enfoca(dto);
        ASSERT_EQ(dto->text().toStdString(), "0,00");
        con_control(dto, Qt::Key_A);
        QTest::keyClicks(dto, QStringLiteral("15"));
        EXPECT_EQ(importe->text().toStdString(), "0,33");
        EXPECT_EQ(k.etiImportes[8].toStdString(), "1,87");
        QTest::keyClick(dto, Qt::Key_Tab);
        EXPECT_EQ(dto->text().toStdString(), "15,00");
        enfoca(dto);
        QTest::keyClick(dto, Qt::Key_Home);
        QTest::keyClick(dto, Qt::Key_Delete);
        ASSERT_EQ(dto->text().toStdString(), "5,00");
        EXPECT_EQ(importe->text().toStdString(), "0,11");
        EXPECT_EQ(k.etiImportes[8].toStdString(), "2,09");
        QTest::keyClick(dto, Qt::Key_F7);
        EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado], [Descuento PP], [Entrega] FROM [Cabecera Tickets de Venta] "
                                       "WHERE [Numero] = ?"),
                      { numero })
                      .join(u' ')
                      .toStdString(),
            "true|5|2.09")
            << mensajes().toStdString();
        mesa(t, 3);
        ASSERT_EQ(k.bdCampo[0].toInt(), numero);
        EXPECT_EQ(k.etiImportes[8].toStdString(), "2,09");
        EXPECT_EQ(k.bdCampo[20].toStdString(), "5,00");

        // 7 % of 2,20 is 0,154, shown 0,15: passing through "Importe Dto"
        // without a change leaves the 7 % (0,15 of 2,20 would be 6,82 %).
        enfoca(dto);
        con_control(dto, Qt::Key_A);
        QTest::keyClicks(dto, QStringLiteral("7"));
        QTest::keyClick(dto, Qt::Key_Tab);
        ASSERT_EQ(dto->text().toStdString(), "7,00");
        enfoca(importe);
        ASSERT_TRUE(importe->hasFocus());
        QTest::keyClick(importe, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(dto->text().toStdString(), "7,00");
        EXPECT_EQ(importe->text().toStdString(), "0,15");
        EXPECT_EQ(k.etiImportes[8].toStdString(), "2,05");
    });
}

namespace {

// A percentage as the box shows it, in hundredths, read here on its own:
// "." groups thousands in threes where it can, a lone point otherwise is the
// decimal point, "," marks the decimals (two, as the box writes them; zeros
// past them change nothing), and the figure is 100 at most; the empty box is
// none. Nothing for any other text.
std::optional<int64_t> centesimas_tecleadas(QString t)
{
    if (t.isEmpty())
        return 0;
    const auto digitos = [](const QString& s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.isDigit(); });
    };
    const auto agrupado = [&digitos](const QString& s) {
        const QStringList g = s.split(u'.');
        for (qsizetype i = 0; i < g.size(); ++i)
            if (g[i].isEmpty() || g[i].size() > 3 || (i > 0 && g[i].size() != 3) || !digitos(g[i]))
                return false;
        return true;
    };
    if (!t.contains(u',') && t.count(u'.') == 1 && !agrupado(t))
        t.replace(u'.', u',');
    if (t.count(u',') > 1)
        return std::nullopt;
    QString entero = t.section(u',', 0, 0);
    const QString fraccion = t.contains(u',') ? t.section(u',', 1) : QString();
    if (entero.contains(u'.')) {
        if (!agrupado(entero))
            return std::nullopt;
        entero.remove(u'.');
    }
    // Zeros past the second decimal change nothing ("9,030" is 9,03).
    if ((entero.isEmpty() && fraccion.isEmpty()) || !digitos(entero) || !digitos(fraccion)
        || fraccion.mid(2).count(u'0') != fraccion.mid(2).size())
        return std::nullopt;
    // A part of the ticket: 100 % at most.
    const int64_t c = (entero.isEmpty() ? 0 : entero.toLongLong()) * 100 + fraccion.left(2).leftJustified(2, u'0').toLongLong();
    return c <= 10000 ? std::optional<int64_t>(c) : std::nullopt;
}

} // namespace

// Seeded edits of the ticket's "% Dto" box on one line of a seeded price,
// keys sent as a person types them: digits, the point, the comma, Delete and
// Backspace at any place, a pasted figure. After every edit the discount
// amount and the total shown are those of the figure the box shows, worked
// here in whole units of the currency; a text that is no figure leaves them
// at the last figure shown. Each run of keys ends leaving the box (a text
// that is no figure is refused in words and the figures of before the run
// come back) or with F7 straight from the box, whose parked header agrees
// with the screen.
TEST_P(TicketEnMoneda, CadaEdicionDelDescuentoDelTicketLlevaLosTotales)
{
    const Monedas m = GetParam();
    std::mt19937 azar(1520 + unsigned(m.principal * 10 + m.moneda));
    const auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    db::Database& base = *estado().BaseDatosEmpresa;
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        mesa(t, 3);
        toca(t, "1");
        const int32_t numero = k.bdCampo[0].toInt();
        pulsa(t, "btnAplazarTicket");
        const int64_t precio = entre(1, 999999);
        base.execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Precio] = ? WHERE [Numero] = ?"),
            { de_unidades(precio, m.moneda).toDouble(), numero });
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Moneda] = ? WHERE [Numero] = ?"),
            { m.moneda, numero });
        mesa(t, 3);
        ASSERT_EQ(k.bdCampo[0].toInt(), numero);
        ASSERT_EQ(texto(lee_importe(k.etiImportes[8])), texto(de_unidades(precio, m.moneda)));
        auto* dto = t->findChild<QLineEdit*>(QStringLiteral("bdCampo20"));
        auto* importe = t->findChild<QLineEdit*>(QStringLiteral("bdCampo21"));
        ASSERT_NE(dto, nullptr);
        ASSERT_NE(importe, nullptr);
        const auto descuento = [precio](int64_t centesimas) { return redondea(__int128(precio) * centesimas, 10000); };
        const auto comprueba = [&](int64_t centesimas, const std::string& donde) {
            const int64_t d = descuento(centesimas);
            EXPECT_EQ(texto(lee_importe(importe->text())), texto(de_unidades(d, m.moneda)))
                << donde << " «" << dto->text().toStdString() << "»";
            EXPECT_EQ(texto(lee_importe(k.etiImportes[8])), texto(de_unidades(precio - d, m.moneda)))
                << donde << " «" << dto->text().toStdString() << "»";
        };
        const QString pegados[] = { QStringLiteral("1.5"), QStringLiteral("2,25"), QStringLiteral("7"),
            QStringLiteral("0.5"), QStringLiteral("x") };
        int64_t alEntrar = 0;
        for (int caso = 0; caso < 30; ++caso) {
            SCOPED_TRACE(caso);
            enfoca(dto);
            int64_t tomado = alEntrar;
            std::string teclas;
            const int n = entre(1, 7);
            for (int i = 0; i < n; ++i) {
                const int que = entre(0, 9);
                if (dto->text().isEmpty() || que < 5) {
                    const char c = "0123456789,."[entre(0, 11)];
                    dto->setCursorPosition(entre(0, int(dto->text().size())));
                    QTest::keyClicks(dto, QString(QChar(c)));
                    teclas += c;
                } else if (que < 7) {
                    dto->setCursorPosition(entre(0, int(dto->text().size())));
                    QTest::keyClick(dto, Qt::Key_Delete);
                    teclas += "<Supr>";
                } else if (que < 9) {
                    dto->setCursorPosition(entre(0, int(dto->text().size())));
                    QTest::keyClick(dto, Qt::Key_Backspace);
                    teclas += "<Retroceso>";
                } else {
                    const QString p = pegados[entre(0, 4)];
                    QGuiApplication::clipboard()->setText(p);
                    con_control(dto, Qt::Key_A);
                    con_control(dto, Qt::Key_V);
                    teclas += "<pega " + p.toStdString() + ">";
                }
                if (const std::optional<int64_t> c = centesimas_tecleadas(dto->text()))
                    tomado = *c;
                comprueba(tomado, teclas);
            }
            env.windows().clear();
            const std::optional<int64_t> final = centesimas_tecleadas(dto->text());
            if (caso % 4 == 3) {
                QTest::keyClick(dto, Qt::Key_F7);
                const QStringList fila = filas(QStringLiteral("SELECT [Aplazado], [Descuento PP], [Entrega] FROM "
                                                              "[Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                    { numero })
                                             .value(0)
                                             .split(u'|');
                ASSERT_EQ(fila.size(), 3) << teclas;
                EXPECT_EQ(fila[0].toStdString(), "true") << teclas;
                EXPECT_EQ(texto(Currency::fromDouble(fila[1].toDouble())), texto(Currency::fromRaw(tomado * 100)))
                    << teclas;
                EXPECT_EQ(texto(Currency::fromDouble(fila[2].toDouble())),
                    texto(de_unidades(precio - descuento(tomado), m.moneda)))
                    << teclas;
                mesa(t, 3);
                ASSERT_EQ(k.bdCampo[0].toInt(), numero);
                EXPECT_EQ(texto(lee_importe(k.etiImportes[8])), texto(de_unidades(precio - descuento(tomado), m.moneda)))
                    << teclas;
                alEntrar = tomado;
            } else {
                QTest::keyClick(dto, Qt::Key_Tab);
                if (final) {
                    EXPECT_EQ(texto(lee_importe(dto->text().isEmpty() ? QStringLiteral("0") : dto->text())),
                        texto(Currency::fromRaw(*final * 100)))
                        << teclas;
                    EXPECT_EQ(mensajes().toStdString(), "") << teclas;
                    alEntrar = *final;
                } else {
                    EXPECT_TRUE(mensajes().contains(QStringLiteral("La cifra «"))) << teclas << mensajes().toStdString();
                    EXPECT_EQ(texto(lee_importe(dto->text().isEmpty() ? QStringLiteral("0") : dto->text())),
                        texto(Currency::fromRaw(alEntrar * 100)))
                        << teclas;
                }
                comprueba(alEntrar, teclas + " <Tab>");
            }
        }
    });
}

// The keypad's point is a decimal point, and a figure it gives is taken as
// it reads or refused in words, never rounded to another: "1,5" units with
// the example company's quantities of no decimals, "2,5" diners, a price of
// three decimals in euros. A price of "1,5" is 1,50.
TEST_F(TicketMostrado, UnaCifraDelTecladoQueSuCasillaNoEscribeSeRechaza)
{
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        mesa(t, 3);
        toca(t, "1");
        ASSERT_EQ(k.etiImportes[8].toStdString(), "2,20");
        const QString personas = k.PanelTicket[5];
        struct Caso {
            const char* cifras;
            const char* tecla;
            const char* mensaje;
        };
        const Caso casos[] = {
            { "1,5", "btnArtCantidad", "La cifra «1,5» no vale: la cantidad de una línea va sin decimales" },
            { "2,5", "btnPersonas", "La cifra «2,5» no vale: las personas de un ticket se cuentan sin decimales" },
            { "1,555", "btnArtPrecio", "La cifra «1,555» no vale: el precio de una línea lleva como mucho 2 decimales" },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.tecla);
            env.windows().clear();
            teclea(t, c.cifras);
            if (std::string_view(c.tecla) == "btnPersonas")
                pulsa(t, c.tecla);
            else
                tecla(t, QString::fromLatin1(c.tecla));
            EXPECT_TRUE(mensajes().contains(QString::fromUtf8(c.mensaje))) << mensajes().toStdString();
            EXPECT_EQ(k.gridArticulos.TextMatrix(1, 5).toStdString(), "1");
            EXPECT_EQ(k.PanelTicket[5], personas);
            EXPECT_EQ(k.etiImportes[8].toStdString(), "2,20");
        }
        env.windows().clear();
        teclea(t, "1,5");
        tecla(t, QStringLiteral("btnArtPrecio"));
        EXPECT_EQ(k.gridArticulos.TextMatrix(1, 6).toStdString(), "1,50") << mensajes().toStdString();
        EXPECT_EQ(k.etiImportes[8].toStdString(), "1,50");
    });
}

// The "Importe Dto" box on a line of 5.000 units of the ticket's currency:
// in pesetas, a currency without decimals, a typed point groups the
// thousands as everywhere the program writes pesetas ("1.000" is a thousand,
// 20 %) and a fraction is refused in words; in euros the point is the
// decimal comma ("1.5" is 1,50, 3 %) and a third decimal is refused. The
// percentage and the total follow each key, and the refused text gives the
// box the figure it held back.
TEST_P(TicketEnMoneda, UnPuntoEnElImporteDelDescuentoSeLeeComoSuMoneda)
{
    const Monedas m = GetParam();
    const bool pesetas = m.moneda == 1;
    db::Database& base = *estado().BaseDatosEmpresa;
    abre_tpv([&](pos::frmTicket1024So* t) {
        pos::TicketPantalla& k = t->ticket();
        mesa(t, 3);
        toca(t, "1");
        const int32_t numero = k.bdCampo[0].toInt();
        pulsa(t, "btnAplazarTicket");
        base.execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Precio] = ? WHERE [Numero] = ?"),
            { de_unidades(5000, m.moneda).toDouble(), numero });
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Moneda] = ? WHERE [Numero] = ?"),
            { m.moneda, numero });
        mesa(t, 3);
        ASSERT_EQ(texto(lee_importe(k.etiImportes[8])), texto(de_unidades(5000, m.moneda)));
        auto* dto = t->findChild<QLineEdit*>(QStringLiteral("bdCampo20"));
        auto* importe = t->findChild<QLineEdit*>(QStringLiteral("bdCampo21"));
        ASSERT_NE(importe, nullptr);
        enfoca(importe);
        con_control(importe, Qt::Key_A);
        QTest::keyClicks(importe, QString::fromLatin1(pesetas ? "1.000" : "1.5"));
        EXPECT_EQ(importe->text().toStdString(), pesetas ? "1.000" : "1,5");
        const char* porcentaje = pesetas ? "20,00" : "3,00";
        EXPECT_EQ(dto->text().toStdString(), porcentaje);
        const Currency total = de_unidades(pesetas ? 4000 : 4850, m.moneda);
        EXPECT_EQ(texto(lee_importe(k.etiImportes[8])), texto(total));
        QTest::keyClick(importe, Qt::Key_Tab);
        const std::string tomado = pesetas ? "1.000" : "1,50";
        EXPECT_EQ(importe->text().toStdString(), tomado);

        env.windows().clear();
        enfoca(importe);
        con_control(importe, Qt::Key_A);
        QTest::keyClicks(importe, QString::fromLatin1(pesetas ? "2,5" : "2,555"));
        QTest::keyClick(importe, Qt::Key_Tab);
        EXPECT_TRUE(mensajes().contains(QString::fromUtf8(pesetas
                                                              ? "no vale: el importe del descuento va sin decimales"
                                                              : "no vale: el importe del descuento lleva como mucho 2 decimales")))
            << mensajes().toStdString();
        EXPECT_EQ(importe->text().toStdString(), tomado);
        EXPECT_EQ(dto->text().toStdString(), porcentaje);
        EXPECT_EQ(texto(lee_importe(k.etiImportes[8])), texto(total));
    });
}
