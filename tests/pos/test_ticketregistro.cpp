// Stored tickets on the ticket screen: loading and showing them, saving them
// (stock, cuts, gaps, the invoice above the limit), the lock that keeps a
// ticket on one terminal, the save command and a new ticket, deleting,
// moving through the till's tickets, searching and leaving the screen.
#include "tests/pos/empresa_registro.h"

#include "core/mantenimiento.h"
#include "documents/documentos.h"
#include "platform/context.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <set>

using namespace vq;
using namespace vq::test;
using pos::TicketPantalla;


// ---------------------------------------------------------------- loading

TEST_F(TicketRegistro, CargaFormatosClienteYVista)
{
    ticket_bd(123, { { "Cliente", 1 }, { "Entrega", 20.0 }, { "Descuento PP", 5.0 },
                       { "Cuenta", true }, { "Notas", "sin sal" }, { "Forma de Pago", "Tarjeta" } },
        { lin("CAFE", 2, 1.1), lin("AGUA", 1, 2.2, 21) });
    ticket_bd(100001, { { "Camarero", 9 }, { "Mesa", QVariant() } });
    ticket_bd(100002, { { "Camarero", QVariant() } });
    auto t = pantalla(0);
    muestra(*t, 123);
    EXPECT_EQ(t->bdCampo[0], u"00123");
    EXPECT_EQ(t->PanelTicket[1], u"Tickets: 00123");
    EXPECT_EQ(t->PanelTicket[2], u"01-12-2026");
    EXPECT_EQ(t->PanelTicket[3], u"13:05:09");
    EXPECT_EQ(t->PanelTicket[4], u"Cerrado");
    EXPECT_EQ(t->PanelTicket[5], u"Personas: 2");
    EXPECT_EQ(t->PanelTicket[6], u"Cliente: 1");
    EXPECT_EQ(t->PanelTicket[7], u"Caja: 0");
    EXPECT_EQ(t->PanelTicket[11], u"Tarjeta");
    EXPECT_EQ(t->NotasTicket, u"sin sal");
    EXPECT_TRUE(t->chkCuenta);
    EXPECT_EQ(t->bdCampo[20], u"5,00");
    EXPECT_EQ(t->comCamarero, u"3 - LUIS");
    EXPECT_EQ(t->comMesa, u"8 - MESA 8");
    EXPECT_EQ(t->etiCliente,
        QStringLiteral("Código: 1\nRazón Social: CONTADO\nDomicilio: C/ Mayor\nPoblación: \nProvincia: \n"
                       "Teléfono: \nNIF: \nObservaciones: "));
    EXPECT_EQ(t->gridArticulos.Rows(), 3);
    EXPECT_EQ(linea_de(*t, 1), (QStringList { "CAFE", "CAFE", "2,00", "1,10", "0,00", "2,20", "10" }));
    EXPECT_EQ(t->gridArticulos.TextMatrix(2, 11), u"No");
    // The text view: undiscounted amounts, then the dashes and the total.
    EXPECT_EQ(t->MuestraTicket[0], QStringLiteral("  CAFE\r\n  AGUA\r\n") + QString(44, u'-') + "\r\n TOTAL\r\n");
    EXPECT_EQ(t->MuestraTicket[1], QStringLiteral("  2,00\r\n  1,00\r\n") + QString(26, u'-') + "\r\n\r\n");
    EXPECT_EQ(t->MuestraTicket[3], QStringLiteral("  2,2\r\n  2,2\r\n") + QString(26, u'-') + "\r\n 4,4\r\n");
    // The stored amount given replaces the total, and the change follows it.
    EXPECT_EQ(t->etiImportes[3], u"20,00");
    EXPECT_FALSE(t->TicketModificado);
    EXPECT_FALSE(t->bdCampo0Habilitado);
    EXPECT_EQ(t->MarcaTicket, u"123");

    // Codes the combos lack: an entry that says so.
    t->CajaActual = 1;
    muestra(*t, 100001);
    EXPECT_EQ(t->bdCampo[0], u"100001");
    EXPECT_EQ(t->comCamarero, QStringLiteral("9 -  ¡¡ NO EXISTE !! "));
    EXPECT_EQ(t->comMesa, QStringLiteral(" -  ¡¡ NO EXISTE !! "));
    EXPECT_EQ(t->gridArticulos.Rows(), 2) << "no lines: one empty row";
    muestra(*t, 100002);
    EXPECT_EQ(t->comCamarero, QStringLiteral(" -  ¡¡ NO EXISTE !! "));
}

TEST_F(TicketRegistro, NivelDePrecioDeMesaYTarifaDelCliente)
{
    struct Caso {
        int mesa;
        int cliente;
        int nivel;
    };
    for (const Caso& c : { Caso { 7, 1, 1 }, Caso { 7, 15, 5 }, Caso { 7, 16, 3 }, Caso { 8, 16, 1 }, Caso { 7, 99, 1 } }) {
        SCOPED_TRACE(testing::Message() << c.mesa << " " << c.cliente);
        base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        ticket_bd(100001, { { "Mesa", c.mesa }, { "Cliente", c.cliente } });
        auto t = pantalla();
        muestra(*t, 100001);
        EXPECT_EQ(t->NivelPrecio, c.nivel);
        EXPECT_EQ(t->btnPreciosCaption, TicketPantalla::texto_nivel_precio(c.nivel));
    }
}

// A ticket saved with an empty row between lines has gaps in its numbers:
// every line still reaches the screen, and saving it again keeps them all.
TEST_F(TicketRegistro, HuecosEnLineasYMarcasDeCocina)
{
    ticket_bd(100001, { { "Aplazado", true } },
        { lin("CAFE", 1, 1.1), { { "Articulo", "AGUA" }, { "Linea", 4 }, { "Cantidad", 3 }, { "Impreso2", true },
                                   { "CantidadImpresa2", 2 } } });
    auto t = pantalla();
    t->PrimeraVez = false;
    muestra(*t, 100001);
    EXPECT_EQ(t->gridArticulos.Rows(), 3);
    EXPECT_EQ(t->gridArticulos.TextMatrix(2, 0), u"AGUA");
    EXPECT_EQ(t->gridArticulos.TextMatrix(2, 11), u"Si");
    EXPECT_EQ(t->gridArticulos.TextMatrix(2, 12), u"2");
    // Reopened parked: modified, with the cursor on the last row.
    EXPECT_TRUE(t->TicketModificado);
    EXPECT_TRUE(t->btnTerminarHabilitado);
    EXPECT_EQ(t->gridArticulos.Row, 2);
    t->guarda_ticket();
    EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|1|1,1", "2|AGUA|3|0" }));
    const QVariantMap l = [&] {
        auto c = base->openCursor(QStringLiteral("SELECT [Impreso2], [CantidadImpresa2] FROM [Lineas Tickets de Venta] "
                                                 "WHERE [Numero] = 100001 AND [Linea] = 2"));
        return QVariantMap { { "i", c->value(0) }, { "c", c->value(1) } };
    }();
    EXPECT_TRUE(l["i"].toBool());
    EXPECT_EQ(l["c"].toDouble(), 2.0);
}

// After a failed load the screen holds part of a ticket: the save refuses
// it until a ticket is shown whole again.
TEST_F(TicketRegistro, CargaFallidaNoSeGuarda)
{
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 1, 1.1) });
    auto t = pantalla();
    base->renameTable(kLineasRegistro, QStringLiteral("Apartada"));
    t->PrimeraVez = false;
    muestra(*t, 100001);
    EXPECT_TRUE(textos().last().startsWith(QStringLiteral("Se ha producido el error")));
    EXPECT_TRUE(t->CargaIncompleta);
    base->renameTable(QStringLiteral("Apartada"), kLineasRegistro);
    t->TicketModificado = true;
    t->guarda_ticket();
    EXPECT_TRUE(textos().last().startsWith(QStringLiteral("El ticket no se ha podido mostrar entero")));
    EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|1,1" });
    t->cargar_ticket();
    EXPECT_FALSE(t->CargaIncompleta);
}

// A stored ticket of either currency is shown in the currency it is kept in,
// with that currency's decimals, and a line added to it takes the article's
// price (kept in the main currency) converted into it: 250 pesetas with 10 %
// are 275, 1,65 euros; 1,50 euros with 10 % are 1,65, 275 pesetas.
TEST_F(TicketRegistro, UnTicketSeMuestraYCreceEnSuMoneda)
{
    struct Caso {
        const char* nombre;
        int principal, moneda;
        double pvp, precio;
        QStringList linea, nueva;
        const char* total;
        const char* total_nuevo;
    };
    const Caso casos[] = {
        { "euros en pesetas", 1, 2, 250, 5.5, { "CAFE", "CAFE", "1,00", "5,50", "0,00", "5,50", "10" },
            { "CORT", "CORTADO", "1,00", "1,65", "0,00", "1,65", "10" }, "5,50", "7,15" },
        { "pesetas en euros", 2, 1, 1.5, 915, { "CAFE", "CAFE", "1,00", "915", "0,00", "915", "10" },
            { "CORT", "CORTADO", "1,00", "275", "0,00", "275", "10" }, "915", "1.190" },
        { "solo euros", 2, 2, 1.5, 5.5, { "CAFE", "CAFE", "1,00", "5,50", "0,00", "5,50", "10" },
            { "CORT", "CORTADO", "1,00", "1,65", "0,00", "1,65", "10" }, "5,50", "7,15" },
        { "solo pesetas", 1, 1, 250, 915, { "CAFE", "CAFE", "1,00", "915", "0,00", "915", "10" },
            { "CORT", "CORTADO", "1,00", "275", "0,00", "275", "10" }, "915,00", "1.190,00" },
    };
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    fila(QStringLiteral("Tipos de Impuestos"), { { "Codigo", 40 }, { "IVA", 10 } });
    articulo({ { "Referencia", "CORT" }, { "Descripcion", "CORTADO" }, { "Descripcion Corta", "CORTADO" },
        { "PVP 1", 1.0 }, { "Tipo Impuesto", 40 }, { "Stock", 100 } });
    int numero = 100000;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        estado().MonedaPrincipal = int16_t(k.principal);
        base->execute(QStringLiteral("UPDATE [Articulos] SET [PVP 1] = ? WHERE [Referencia] = 'CORT'"), { k.pvp });
        ticket_bd(++numero, { { "Aplazado", true }, { "Moneda", k.moneda }, { "Entrega", k.precio } },
            { lin("CAFE", 1, k.precio) });
        auto t = pantalla();
        muestra(*t, numero);
        EXPECT_EQ(t->MonedaTicket, k.moneda);
        EXPECT_EQ(t->etiNombre1, k.moneda == 1 ? t->NombreMonedaPrincipal : t->NombreMonedaSecundaria);
        EXPECT_EQ(linea_de(*t, 1), k.linea);
        EXPECT_EQ(t->etiImportes[8], QString::fromLatin1(k.total));
        EXPECT_EQ(t->etiImportes[3], QString::fromLatin1(k.total));
        t->pulsar_articulo(QStringLiteral("CORT"));
        int fila = 1;
        while (fila < t->gridArticulos.Rows() && t->gridArticulos.TextMatrix(fila, 0) != u"CORT")
            ++fila;
        ASSERT_LT(fila, t->gridArticulos.Rows());
        EXPECT_EQ(linea_de(*t, fila), k.nueva);
        EXPECT_EQ(t->etiImportes[8], QString::fromLatin1(k.total_nuevo));
    }
}

TEST_F(TicketRegistro, PaqueteDeEvento)
{
    fila(QStringLiteral("Tipos de Impuestos"), { { "Codigo", 40 }, { "IVA", 10 } });
    articulo({ { "Referencia", "PULS" }, { "Descripcion", "PULSERA" }, { "PVP 1", 12.0 }, { "Tipo Impuesto", 40 } });
    articulo({ { "Referencia", "TARTA" }, { "Descripcion", "TARTA" }, { "PVP 1", 20.0 }, { "Tipo Impuesto", 40 } });
    fila(QStringLiteral("eventos"), { { "idEvento", 5 }, { "PPulsera", "PULS" }, { "Tarta1", "TARTA" }, { "cTarta1", 1 },
                                        { "eCuenta", 50 }, { "AsistentesReal", 37 } });
    ticket_bd(100001, { { "Aplazado", true }, { "idEvento", 5 } });
    ticket_bd(100002, { { "Aplazado", true }, { "idEvento", 5 } }, { lin("PULS", 40, 10) });
    ticket_bd(100003, { { "Aplazado", false }, { "idEvento", 5 } }, { lin("PULS", 40, 10) });
    ticket_bd(100004, { { "Aplazado", true }, { "idEvento", 77 } }, { lin("CAFE", 1, 1.1) });
    auto t = pantalla();

    // No bracelet line: the package from row 1.
    muestra(*t, 100001);
    EXPECT_EQ(referencias_de(*t), (QStringList { "PULS", "TARTA", "eCuenta" }));
    EXPECT_EQ(linea_de(*t, 1), (QStringList { "PULS", "PULSERA", "37", "13,2", "0", "488,40", "10" }));
    EXPECT_EQ(linea_de(*t, 3), (QStringList { "eCuenta", "Entrega a cuenta", "-1", "50", "0", "-50,00", "21" }));

    // A stored bracelet line takes the attendance and today's price; the
    // text view's amount keeps the stored figures.
    muestra(*t, 100002);
    EXPECT_EQ(referencias_de(*t), QStringList { "PULS" });
    EXPECT_EQ(t->gridArticulos.TextMatrix(1, 5), u"37");
    EXPECT_EQ(t->gridArticulos.TextMatrix(1, 6), u"13,20");
    EXPECT_EQ(t->MuestraTicket[1].left(6), u"  37\r\n");
    EXPECT_TRUE(t->MuestraTicket[3].startsWith(QStringLiteral("  400\r\n")));

    // A closed ticket shows as stored; an event without its row is none.
    muestra(*t, 100003);
    EXPECT_EQ(t->gridArticulos.TextMatrix(1, 5), u"40,00");
    muestra(*t, 100004);
    EXPECT_EQ(referencias_de(*t), QStringList { "CAFE" });
    EXPECT_FALSE(t->CargaIncompleta);
}

// ---------------------------------------------------------------- saving

TEST_F(TicketRegistro, GuardarMueveSoloLasDiferenciasDeStock)
{
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 2, 1.1), lin("AGUA+NOSTK", 1, 2), lin("MENU", 1, 10) });
    base->execute(QStringLiteral("UPDATE [Articulos] SET [Stock] = [Stock] - 2 WHERE [Referencia] = 'CAFE'"));
    auto t = pantalla();
    t->PrimeraVez = false;
    muestra(*t, 100001);
    t->gridArticulos.setTextMatrix(1, 5, QStringLiteral("3"));
    pon_linea(*t, 3, QStringLiteral("MENU"), QStringLiteral("2"), QStringLiteral("10"));
    pon_linea(*t, 5, QStringLiteral("NOSTK+CAFE"), QStringLiteral("1"), QStringLiteral("1"));
    t->guarda_ticket();
    ASSERT_EQ(textos(), QStringList {});
    EXPECT_EQ(stock("CAFE"), 100 - 3 - 1);
    EXPECT_EQ(stock("NOSTK"), 50);
    EXPECT_EQ(stock("AGUA"), 100 - 2 * 1) << "the menu's components: one more menu of 2 waters";
    EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|3|1,1", "2|AGUA+NOSTK|1|2", "3|MENU|2|10", "5|NOSTK+CAFE|1|1" }));
    auto c = base->openCursor(QStringLiteral("SELECT [Referencia] FROM [Articulos] WHERE [ventaLocal] <> 0 ORDER BY [Referencia]"));
    QStringList marcados;
    for (; !c->eof(); c->moveNext())
        marcados << c->text(0);
    EXPECT_EQ(marcados, (QStringList { "AGUA", "CAFE", "MENU" }));
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0");
    EXPECT_FALSE(t->TicketModificado);
}

TEST_F(TicketRegistro, CabeceraGuardadaRecortesYValoresVacios)
{
    entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("invitaciones"), QStringLiteral("1"));
    auto t = pantalla();
    t->nuevo_ticket(false);
    pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("1"), QStringLiteral("1,10"));
    pon_linea(*t, 2, QStringLiteral("AGUA"), QStringLiteral("1"), QStringLiteral("1"));
    t->gridArticulos.setTextMatrix(1, 10, QString());
    t->gridArticulos.setTextMatrix(2, 10, QStringLiteral("INV7"));
    t->PanelTicket[11] = QStringLiteral("TarjetaVisa1");
    t->texFP[2] = QStringLiteral("ValeRegalo99");
    t->etiFP[2] = QString();
    t->etiImportes[3] = QString();
    t->NotasTicket = QString(300, u'n');
    base->execute(QStringLiteral("UPDATE [Mesas] SET [alias] = 'Ventana' WHERE [Codigo] = 7"));
    t->guarda_ticket();
    const QVariantMap h = cabecera(100001);
    ASSERT_FALSE(h.isEmpty()) << textos().join(u'\n').toStdString();
    EXPECT_EQ(h["Forma de Pago"].toString(), u"TarjetaVis");
    EXPECT_EQ(h["FormaPago2"].toString(), u"ValeRegalo");
    EXPECT_EQ(h["Entrega"].toDouble(), 0.0);
    EXPECT_EQ(h["Entrega2"].toDouble(), 0.0);
    EXPECT_EQ(h["Notas"].toString().size(), 250);
    EXPECT_FALSE(h["Aplazado"].toBool());
    EXPECT_FALSE(h["Facturado"].toBool()) << "stored as False";
    EXPECT_EQ(h["Caja"].toInt(), 1);
    EXPECT_EQ(h["Camarero"].toInt(), 3);
    EXPECT_EQ(h["Mesa"].toInt(), 7);
    EXPECT_EQ(h["Fecha"].toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(h["Fecha"].toDateTime().time(), QTime(0, 0));
    EXPECT_EQ(settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimaMesa")), u"7");
    // A ticket stored without parking frees its table's alias.
    EXPECT_EQ(base->openCursor(QStringLiteral("SELECT [alias] FROM [Mesas] WHERE [Codigo] = 7"))->text(0), QString());
    // An empty invitation cell is no invitation (Null); a filled one is kept.
    auto inv = base->openCursor(QStringLiteral("SELECT [id_invitacion] FROM [Lineas Tickets de Venta] ORDER BY [Linea]"));
    EXPECT_FALSE(inv->value(0).isValid());
    inv->moveNext();
    EXPECT_EQ(inv->value(0).toString(), u"INV7");
    auto c = base->openCursor(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Tickets de Venta] WHERE [Facturado] = 0"));
    EXPECT_EQ(c->number(0), 1);
    // The shown ticket is the one stored, no longer new.
    EXPECT_EQ(t->bdCampo[0], u"100001");
    EXPECT_FALSE(t->TicketNuevo);
    EXPECT_FALSE(t->PrimeraVez);
}

TEST_F(TicketRegistro, NumeroTecleadoLibreOcupadoOInvalido)
{
    ticket_bd(100001);
    struct Caso {
        const char* tecleado;
        int esperado;
    };
    // A free number of the till is kept; a taken one, one of another till
    // or a text that is no number gets the next free one.
    for (const Caso& c : { Caso { "100050", 100050 }, Caso { "100001", 100051 }, Caso { "1 OR 1=1", 100052 },
             Caso { "200007", 100053 }, Caso { "100001; DELETE FROM Articulos", 100054 } }) {
        SCOPED_TRACE(c.tecleado);
        auto t = pantalla();
        t->nuevo_ticket(false);
        pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("1"), QStringLiteral("1,10"));
        t->bdCampo[0] = QString::fromUtf8(c.tecleado);
        t->guarda_ticket();
        EXPECT_EQ(t->bdCampo[0], QString::number(c.esperado));
        EXPECT_EQ(lineas(c.esperado), QStringList { "1|CAFE|1|1,1" });
    }
    EXPECT_EQ(numeros(), (QStringList { "100001", "100050", "100051", "100052", "100053", "100054" }));
    EXPECT_EQ(stock("CAFE"), 95);
}

// A save that fails half way through its lines leaves everything as before.
TEST_F(TicketRegistro, FalloAMitadDelGuardadoNoDejaNada)
{
    ticket_bd(100001, { { "Aplazado", true }, { "Notas", "antes" } }, { lin("CAFE", 1, 1.1), lin("AGUA", 1, 1) });
    auto t = pantalla();
    t->PrimeraVez = false;
    muestra(*t, 100001);
    pon_linea(*t, 3, QStringLiteral("CAFE"), QStringLiteral("5"), QStringLiteral("1,10"));
    t->NotasTicket = QStringLiteral("despues");
    t->tras_linea_grabada = [](int linea) {
        if (linea == 2)
            throw VqError(err::DatabaseLocked, QStringLiteral("disco lleno"));
    };
    t->guarda_ticket();
    EXPECT_TRUE(textos().last().contains(QStringLiteral("disco lleno")));
    EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|1|1,1", "2|AGUA|1|1" }));
    EXPECT_EQ(cabecera(100001)["Notas"].toString(), u"antes");
    EXPECT_EQ(stock("CAFE"), 100);
    EXPECT_EQ(stock("AGUA"), 100);
}

// Run by GuardadoInterrumpido in a child process: saves a ticket on the file
// named in the environment and stops for good half way through its lines.
TEST(TicketRegistroHijo, GuardaYSeDetiene)
{
    const QString ruta = qEnvironmentVariable("VQ_TICKET_FICHERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of GuardadoInterrumpido";
    TestEnvironment env;
    abre_empresa_hijo(ruta);
    TicketPantalla t;
    t.CajaActual = 1;
    t.configura_rejilla();
    t.Form_Load();
    t.TicketsNavegacion.findFirst(100001);
    t.PrimeraVez = false;
    t.cargar_ticket();
    for (int i = 1; i <= 20; ++i) {
        t.gridArticulos.setRows(i + 1);
        t.gridArticulos.setTextMatrix(i, 0, QStringLiteral("AGUA"));
        t.gridArticulos.setTextMatrix(i, 5, QStringLiteral("1"));
    }
    t.tras_linea_grabada = se_detiene_en_linea(10);
    t.guarda_ticket();
}

TEST_F(TicketRegistro, GuardadoInterrumpidoDejaElTicketAnterior)
{
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 2, 1.1) });
    base->execute(QStringLiteral("UPDATE [Articulos] SET [Stock] = 98 WHERE [Referencia] = 'CAFE'"));
    interrumpe_hijo(QStringLiteral("TicketRegistroHijo.*"), QStringLiteral("VQ_TICKET_FICHERO"));
    EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|2|1,1" });
    EXPECT_EQ(stock("CAFE"), 98);
    EXPECT_EQ(stock("AGUA"), 100);
}

// ---------------------------------------------------------------- invoice above the limit

TEST_F(TicketRegistro, FacturaPorEncimaDelLimite)
{
    struct Caso {
        const char* total;
        const char* leyEsp;
        bool factura;
    };
    int facturas = 0;
    for (const Caso& c : { Caso { "3.000,00", "", true }, Caso { "2.999,00", "", false }, Caso { "-5.000,00", "", false },
             Caso { "9.000,00", "1", false } }) {
        SCOPED_TRACE(c.total);
        entorno.windows().clear();
        entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ChkLeyEsp"), QString::fromUtf8(c.leyEsp));
        auto t = pantalla();
        t->nuevo_ticket(false);
        pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("1"), QStringLiteral("22"));
        t->etiImportes[8] = QString::fromUtf8(c.total);
        const QStringList antes = numeros();
        t->guarda_ticket();
        if (c.factura) {
            ++facturas;
            EXPECT_EQ(textos(), QStringList { "La Cuenta excede de 3000Euros. Se creará una factura." });
            // The sale's ticket is stored too, linked to its invoice.
            ASSERT_EQ(numeros().size(), antes.size() + 1);
            EXPECT_EQ(cabecera(numeros().last().toInt())["FacturaTicket"].toInt(), facturas);
            EXPECT_EQ(lineas(facturas, QStringLiteral("Lineas Facturas de Venta")), QStringList { "1|CAFE|1|20" });
            const QVariantMap f = cabecera(facturas, QStringLiteral("Cabecera Facturas de Venta"));
            EXPECT_EQ(f["Tipo Portes"].toString(), u"D");
            EXPECT_EQ(f["Cliente"].toInt(), 1);
        } else {
            EXPECT_EQ(numeros().size(), antes.size() + 1);
        }
    }
    EXPECT_EQ(stock("CAFE"), 96) << "every save books its line";
}

// The invoice a sale over the limit becomes is of the amount the screen
// charged: 3.000,08 at 10 % has the net price 2.727,3455, whose base 2.727,35
// and its tax 272,74 would make 3.000,09.
// With a ticket discount, 3.400,10 less 10 % (340,01) is 3.060,09.
TEST_F(TicketRegistro, LaFacturaPorEncimaDelLimiteEsDelImporteCobrado)
{
    struct Caso {
        const char* precio;
        const char* descuento;
        const char* total;
        double importe;
    };
    int factura = 0;
    for (const Caso& c : { Caso { "3000,08", "", "3.000,08", 3000.08 }, Caso { "3400,10", "10", "3.060,09", 3060.09 } }) {
        SCOPED_TRACE(c.total);
        auto t = pantalla();
        t->nuevo_ticket(false);
        pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("1"), QString::fromUtf8(c.precio));
        t->bdCampo[20] = QString::fromUtf8(c.descuento);
        t->calcula_totales();
        ASSERT_EQ(t->etiImportes[8], QString::fromUtf8(c.total));
        t->guarda_ticket();
        ++factura;
        ASSERT_EQ(lineas(factura, QStringLiteral("Lineas Facturas de Venta")).size(), 1);
        EXPECT_EQ(documentos::importe_total(documentos::calcula_documento(factura, QStringLiteral("Facturas de Venta"))),
            Currency::fromDouble(c.importe));
    }
}

// The invoice limit is an amount of the main currency: a parked ticket of the
// other currency, finished, is compared converted to it. 46.006 pesetas are
// 276,50 €, far under 3.000 €; 3.000,00 € reach the 499.158 pesetas of a
// company kept in pesetas. The notice names the limit's currency.
TEST_F(TicketRegistro, ElLimiteDeFacturaSeComparaEnLaMonedaPrincipal)
{
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    struct Caso {
        int principal, moneda;
        int32_t limite;
        double precio;
        bool factura;
        const char* aviso;
    };
    int numero = 100000;
    for (const Caso& k : { Caso { 2, 1, 3000, 23003, false, "" },
             Caso { 2, 1, 3000, 249579, true, "La Cuenta excede de 3000Euros. Se creará una factura." },
             Caso { 1, 2, 499158, 1500, true, "La Cuenta excede de 499158Pesetas. Se creará una factura." },
             Caso { 1, 2, 499158, 1499.5, false, "" } }) {
        SCOPED_TRACE(k.precio);
        estado().MonedaPrincipal = int16_t(k.principal);
        estado().ImporteMinimoFactura = k.limite;
        entorno.windows().clear();
        ticket_bd(++numero, { { "Aplazado", true }, { "Moneda", k.moneda } }, { lin("CAFE", 1, k.precio) });
        auto t = pantalla();
        t->PrimeraVez = false;
        muestra(*t, numero);
        ASSERT_EQ(t->moneda_ticket(), k.moneda);
        t->gridArticulos.setTextMatrix(1, 5, QStringLiteral("2"));
        t->calcula_totales();
        t->pon_estado(pos::TicketPantalla::EstadoTicket::Cerrado);
        t->guarda_ticket();
        if (k.factura) {
            EXPECT_EQ(textos(), QStringList { QString::fromUtf8(k.aviso) });
            // The ticket is the sale, closed, and linked to the invoice it became.
            ASSERT_FALSE(cabecera(numero).isEmpty());
            EXPECT_FALSE(cabecera(numero)["Aplazado"].toBool());
            EXPECT_NE(cabecera(numero)["FacturaTicket"].toInt(), 0);
        } else {
            EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
            ASSERT_FALSE(cabecera(numero).isEmpty());
            EXPECT_FALSE(cabecera(numero)["Aplazado"].toBool());
        }
    }
}

// A parked ticket finished over the limit becomes an invoice: the ticket is
// the sale, closed with its lines and linked to the invoice, its stock booked
// once (by the ticket, not again by the invoice), and the invoice's payment
// method is the method's code.
TEST_F(TicketRegistro, TicketAplazadoQueSeFactura)
{
    fila(QStringLiteral("Formas de Pago"), { { "Codigo", 4 }, { "Nombre", "Tarjeta" } });
    ticket_bd(100001, { { "Aplazado", true }, { "flag", "3" }, { "Forma de Pago", "Tarjeta" } }, { lin("CAFE", 2, 1500) });
    base->execute(QStringLiteral("UPDATE [Articulos] SET [Stock] = 98 WHERE [Referencia] = 'CAFE'"));
    auto t = pantalla();
    t->PrimeraVez = false;
    muestra(*t, 100001);
    t->gridArticulos.setTextMatrix(1, 5, QStringLiteral("3"));
    t->calcula_totales();
    t->pon_estado(pos::TicketPantalla::EstadoTicket::Cerrado);
    t->guarda_ticket();
    EXPECT_FALSE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(cabecera(100001)["FacturaTicket"].toInt(), 1);
    EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|3|1500" });
    EXPECT_EQ(stock("CAFE"), 97);
    EXPECT_EQ(lineas(1, QStringLiteral("Lineas Facturas de Venta")).size(), 1);
    EXPECT_EQ(cabecera(1, QStringLiteral("Cabecera Facturas de Venta"))["Forma de Pago"].toInt(), 4);
    EXPECT_TRUE(t->HayTickets);
    // Closed without the payment window, the ticket counts in the closing
    // as handed whole by its method, and its invoice's one receipt is that
    // collection.
    auto r = base->openCursor(QStringLiteral("SELECT [Importe], [Estado], [Descripcion] FROM [Recibos de Clientes] "
                                             "WHERE [Factura] = 1"));
    ASSERT_FALSE(r->eof());
    EXPECT_EQ(db::toCurrency(r->value(0)), Currency::fromInt(4500));
    EXPECT_EQ(r->text(1), u"Pagado");
    EXPECT_TRUE(r->text(2).endsWith(QStringLiteral(" (Tarjeta)"))) << r->text(2).toStdString();
    r->moveNext();
    EXPECT_TRUE(r->eof());
}

// A stored ticket keeps the currency its prices are in when it is saved
// again, also as the invoice its finished sale becomes; a ticket begun here
// takes the main one.
TEST_F(TicketRegistro, UnTicketGuardadoConservaSuMoneda)
{
    struct Caso {
        int principal;
        int moneda;
        double precio;
        bool factura;
    };
    // The limit is of the main currency: 3 × 166.386 pesetas are 3.000 €.
    estado().RelacionMonedas = 166.386;
    int numero = 100001;
    for (const Caso& c : { Caso { 2, 1, 1.5, false }, Caso { 1, 2, 1.5, false }, Caso { 2, 1, 166386, true } }) {
        SCOPED_TRACE(numero);
        estado().MonedaPrincipal = int16_t(c.principal);
        ticket_bd(numero, { { "Aplazado", true }, { "Moneda", c.moneda } }, { lin("CAFE", 2, c.precio) });
        auto t = pantalla();
        t->PrimeraVez = false;
        muestra(*t, numero);
        t->gridArticulos.setTextMatrix(1, 5, QStringLiteral("3"));
        t->calcula_totales();
        if (c.factura)
            t->pon_estado(pos::TicketPantalla::EstadoTicket::Cerrado);
        t->guarda_ticket();
        if (c.factura) { // finished over the limit: told, and made an invoice
            EXPECT_EQ(cabecera(numero)["Moneda"].toInt(), c.moneda);
            EXPECT_EQ(cabecera(1, QStringLiteral("Cabecera Facturas de Venta"))["Moneda"].toInt(), c.moneda);
            continue;
        }
        ASSERT_EQ(textos(), QStringList {});
        EXPECT_EQ(cabecera(numero)["Moneda"].toInt(), c.moneda);
        t->nuevo_ticket(false);
        pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("1"), QStringLiteral("1"));
        t->guarda_ticket();
        EXPECT_EQ(cabecera(t->bdCampo[0].toInt())["Moneda"].toInt(), c.principal);
        EXPECT_NE(t->bdCampo[0].toInt(), numero);
        numero += 10;
    }
}

// ---------------------------------------------------------------- terminal lock

TEST_F(TicketRegistro, BloqueoEntreTerminales)
{
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true }, { "flag", "" } });
    ticket_bd(100003, { { "Aplazado", true }, { "flag", "x" } });
    fila(QStringLiteral("Terminales"), { { "idTerminales", 3 }, { "Descripcion", "Barra" } });
    auto t3 = pantalla(1, QStringLiteral("3"));
    auto t5 = pantalla(1, QStringLiteral("5"));

    EXPECT_EQ(t3->devolverFlags(QStringLiteral("100001"), false), u"0") << "reading takes nothing";
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0");
    EXPECT_TRUE(t3->abre_ticket_reservado(100001));
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"3");
    EXPECT_TRUE(cabecera(100001)["FechaFlag"].isValid());
    EXPECT_TRUE(t3->abre_ticket_reservado(100001)) << "its own lock";

    EXPECT_FALSE(t5->abre_ticket_reservado(100001));
    EXPECT_EQ(textos(), QStringList { "Este ticket ya se encuentra en uso en \r\n\r\nBarra\r\n\r\nCierre el ticket para poder abrirlo aquí" });
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"3");

    // A save by another terminal of a ticket held here is refused.
    t5->TicketsNavegacion.findFirst(100001);
    t5->cargar_ticket();
    t5->TicketModificado = true;
    t5->pon_estado(pos::TicketPantalla::EstadoTicket::Aplazado);
    pon_linea(*t5, 1, QStringLiteral("AGUA"), QStringLiteral("9"), QStringLiteral("1"));
    t5->guarda_ticket();
    EXPECT_EQ(textos().size(), 2);
    EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|1,1" });

    // Empty and non-numeric marks are free; terminals above 9 fit.
    auto t12 = pantalla(1, QStringLiteral("12"));
    EXPECT_EQ(t12->devolverFlags(QStringLiteral("100002"), true), u"12");
    EXPECT_EQ(t12->devolverFlags(QStringLiteral("100003"), true), u"12");
    EXPECT_EQ(cabecera(100003)["flag"].toString(), u"12");
    EXPECT_EQ(t12->devolverFlags(QStringLiteral("999"), true), u"0") << "no ticket";
    t12->TicketsNavegacion.findFirst(100002);
    EXPECT_EQ(t12->devolverFlags(QStringLiteral("00"), false), u"12") << "the shown ticket";
    EXPECT_EQ(t12->comprobarFlags(QStringLiteral("7")), 0);

    // Terminal 3 parks its ticket: free again; leaving frees the others.
    t3->aplazar_ticket(false);
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0");
    t12->salir_ticket();
    EXPECT_EQ(cabecera(100002)["flag"].toString(), u"0");
    EXPECT_EQ(cabecera(100003)["flag"].toString(), u"0");

    // The back office's release frees every lock with its moment.
    t5->devolverFlags(QStringLiteral("100001"), true);
    EXPECT_EQ(libera_mesas_terminales(*base), 3);
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0");
    EXPECT_FALSE(cabecera(100001)["FechaFlag"].isValid());
}

// Run by DosTerminalesALaVez in two child processes at once.
TEST(TicketRegistroHijo, TomaTickets)
{
    const QString ruta = qEnvironmentVariable("VQ_TICKET_BLOQUEO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of DosTerminalesALaVez";
    TestEnvironment env;
    estado().BaseDatosEmpresa = db::Database::open(ruta);
    estado().FicheroEmpresa = ruta;
    TicketPantalla t;
    t.TerminalActual = qEnvironmentVariable("VQ_TICKET_TERMINAL");
    DosTerminales::espera_salida(ruta);
    QTextStream out(stdout);
    for (int n = 100001; n <= 100150; ++n)
        if (t.devolverFlags(QString::number(n), true) == t.TerminalActual)
            out << n << Qt::endl;
    out << "FIN" << Qt::endl;
}

TEST_F(TicketRegistro, DosTerminalesALaVezNuncaTomanElMismoTicket)
{
    QList<QVariantMap> filas;
    for (int n = 100001; n <= 100150; ++n)
        filas << QVariantMap { { "Numero", n }, { "Caja", 1 }, { "Aplazado", true }, { "flag", "0" } };
    carpeta.añade_filas(kCabeceraRegistro, filas);
    const QString ruta = carpeta.ruta(kEmpresa01);
    estado().BaseDatosEmpresa.reset();
    base.reset();
    DosTerminales terminales(QStringLiteral("TicketRegistroHijo.TomaTickets"), QStringLiteral("VQ_TICKET_BLOQUEO"), ruta);
    ASSERT_TRUE(terminales.arrancados());
    ASSERT_TRUE(terminales.da_salida());
    std::set<int> ganados[2];
    for (int i = 0; i < 2; ++i) {
        QString error;
        const QString salida = terminales.salida(i, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        for (const QString& l : salida.split(u'\n'))
            if (l.toInt() > 0)
                ganados[i].insert(l.toInt());
    }
    base = db::Database::open(ruta);
    estado().BaseDatosEmpresa = base;
    EXPECT_EQ(ganados[0].size() + ganados[1].size(), 150u);
    for (int n = 100001; n <= 100150; ++n) {
        const bool de3 = ganados[0].count(n) > 0;
        EXPECT_NE(de3, ganados[1].count(n) > 0) << n;
        EXPECT_EQ(cabecera(n)["flag"].toString(), de3 ? u"3" : u"5") << n;
    }
}

// Run by DosTerminalesGuardanALaVez in two child processes at once: each
// takes new tickets on till 1 and saves them (one a line of water), and
// writes the number each stored ticket got.
TEST(TicketRegistroHijo, GuardaTickets)
{
    const QString ruta = qEnvironmentVariable("VQ_TICKET_GUARDADO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of DosTerminalesGuardanALaVez";
    TestEnvironment env;
    abre_empresa_hijo(ruta);
    estado().ImporteMinimoFactura = 3000;
    estado().ClienteTickets = 1;
    TicketPantalla t;
    t.CajaActual = 1;
    t.configura_rejilla();
    t.Form_Load();
    t.TerminalActual = qEnvironmentVariable("VQ_TICKET_TERMINAL");
    DosTerminales::espera_salida(ruta);
    QTextStream out(stdout);
    for (int i = 0; i < 25; ++i) {
        t.nuevo_ticket(false);
        t.gridArticulos.setRows(2);
        for (const auto& [col, texto] : { std::pair { 0, "AGUA" }, { 1, "AGUA" }, { 5, "1" }, { 6, "1" }, { 9, "10" } })
            t.gridArticulos.setTextMatrix(1, col, QString::fromLatin1(texto));
        t.calcula_totales();
        if (t.guarda_ticket())
            out << t.bdCampo[0].toInt() << Qt::endl;
        else
            out << "RECHAZADO " << env.windows().messages().join(u' ') << Qt::endl;
    }
    out << "FIN" << Qt::endl;
}

// Two terminals saving new tickets on one till at the same moment: every
// ticket is stored whole, each under a number of its own, and the stock
// takes every line once.
TEST_F(TicketRegistro, DosTerminalesGuardanALaVez)
{
    const QString ruta = carpeta.ruta(kEmpresa01);
    const double antes = stock("AGUA");
    estado().BaseDatosEmpresa.reset();
    base.reset();
    DosTerminales terminales(QStringLiteral("TicketRegistroHijo.GuardaTickets"), QStringLiteral("VQ_TICKET_GUARDADO"), ruta);
    ASSERT_TRUE(terminales.arrancados());
    ASSERT_TRUE(terminales.da_salida());
    std::set<int> guardados;
    int dichos = 0;
    for (int i = 0; i < 2; ++i) {
        QString error;
        const QString salida = terminales.salida(i, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_FALSE(salida.contains(QStringLiteral("RECHAZADO"))) << salida.toStdString();
        for (const QString& l : salida.split(u'\n'))
            if (l.toInt() > 0) {
                ++dichos;
                guardados.insert(l.toInt());
            }
    }
    base = db::Database::open(ruta);
    estado().BaseDatosEmpresa = base;
    EXPECT_EQ(dichos, 50);
    EXPECT_EQ(guardados.size(), 50u) << "a number given twice";
    EXPECT_EQ(numeros().size(), 50);
    for (int n : guardados)
        EXPECT_EQ(lineas(n), QStringList { "1|AGUA|1|1" }) << n;
    EXPECT_EQ(stock("AGUA"), antes - 50);
}

// ---------------------------------------------------------------- save command and new ticket

TEST_F(TicketRegistro, NuevoTicketConLosValoresDelTerminal)
{
    auto t = pantalla(3);
    entorno.settingsStore().save(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero"), QStringLiteral("4"));
    ajuste(QStringLiteral("TarifaPreciosDefecto"), QStringLiteral("PVP Terraza"));
    ajuste(QStringLiteral("ActivarVisor"), QStringLiteral("Si"));
    t->comMesaItems = { QStringLiteral("8 - MESA 8") };
    t->lee_ajustes_pantalla();
    t->nuevo_ticket(false);
    EXPECT_EQ(t->bdCampo[0], u"300001");
    EXPECT_TRUE(t->TicketNuevo);
    EXPECT_EQ(t->comCamarero, u"4 - ANA");
    EXPECT_EQ(t->comMesa, u"8 - MESA 8");
    EXPECT_EQ(t->NivelPrecio, 3) << "the table's Precios is empty: the setting's level stays";
    EXPECT_EQ(t->PanelTicket[5], u"Personas: 4");
    EXPECT_EQ(t->PanelTicket[4], u"Abierto");
    EXPECT_EQ(t->PanelTicket[6], u"Cliente: 1");
    EXPECT_EQ(t->PanelTicket[7], u"Caja: 3");
    EXPECT_TRUE(t->etiCliente.startsWith(QStringLiteral("Código: 1\nRazón Social: CONTADO\n")));
    EXPECT_EQ(visor.lineas, (QStringList { "1:Gracias", "2:Siguiente cliente" }));
    // A second press while new changes nothing.
    t->bdCampo[0] = QStringLiteral("300009");
    t->nuevo_ticket(true);
    EXPECT_EQ(t->bdCampo[0], u"300009");

    // Table "Precios Mesa" wins over the setting; no table: "Personas: 1";
    // empty combos get the settings' codes.
    auto u = pantalla(3);
    u->comMesaItems.clear();
    u->comCamareroItems.clear();
    u->nuevo_ticket(false);
    EXPECT_EQ(u->comCamarero, QStringLiteral("4 -  ¡¡ NO EXISTE !! "));
    EXPECT_EQ(u->comMesa, QStringLiteral(" -  ¡¡ NO EXISTE !! "));
    EXPECT_EQ(u->PanelTicket[5], u"Personas: 1");
    base->execute(QStringLiteral("UPDATE [Mesas] SET [Precios] = 'Precios Mesa' WHERE [Codigo] = 7"));
    auto v = pantalla(3);
    v->nuevo_ticket(false);
    EXPECT_EQ(v->NivelPrecio, 2);

    // Without the right nothing starts.
    estado().UsuarioActual = QStringLiteral("LUIS");
    auto w = pantalla(3);
    w->nuevo_ticket(false);
    EXPECT_FALSE(w->TicketNuevo);
    EXPECT_EQ(textos().last(), u"El usuario actual LUIS no tiene acceso a esta opción.");
}

TEST_F(TicketRegistro, ComprobacionesDelGuardado)
{
    ticket_bd(100001, { { "Aplazado", false } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true }, { "Mesa", 7 } });
    auto t = pantalla();
    // A charged ticket cannot be changed: a new ticket comes instead.
    muestra(*t, 100001);
    t->TicketModificado = true;
    t->guarda_ticket();
    EXPECT_EQ(textos().last(), u"Tickets ya Cobrado no se puede modificar");
    EXPECT_TRUE(t->TicketNuevo);
    EXPECT_EQ(t->bdCampo[0], u"100003");

    // A new ticket at a table with a parked ticket: the notice, then it is stored.
    t->comMesa = QStringLiteral("7 - MESA 7");
    pon_linea(*t, 1, QStringLiteral("AGUA"), QStringLiteral("1"), QStringLiteral("1"));
    t->guarda_ticket();
    EXPECT_EQ(textos().last(), u"Hay un ticket anterior aplazado en esta mesa.\n\rTicket nº 100002.  Mesa 7.");
    EXPECT_EQ(lineas(100003), QStringList { "1|AGUA|1|1" });

    // A stored ticket, not parked, whose screen does not read "Cerrado".
    muestra(*t, 100001);
    t->pon_estado(pos::TicketPantalla::EstadoTicket::Aplazado);
    t->TicketModificado = true;
    t->guarda_ticket();
    EXPECT_EQ(textos().last(), u"Imposible modificar un ticket ya facturado.");
    EXPECT_FALSE(t->TicketModificado);

    // An empty number box.
    t->nuevo_ticket(false);
    t->bdCampo[0].clear();
    t->guarda_ticket();
    EXPECT_EQ(textos().last(), u"Número. Campo a rellenar obligatorio.");

    // Without right C63 a change is not stored.
    estado().UsuarioActual = QStringLiteral("LUIS");
    muestra(*t, 100002);
    t->TicketModificado = true;
    pon_linea(*t, 1, QStringLiteral("AGUA"), QStringLiteral("1"), QStringLiteral("1"));
    t->guarda_ticket();
    EXPECT_EQ(textos().last(), u"El usuario actual LUIS no tiene acceso a esta opción.");
    EXPECT_TRUE(lineas(100002).isEmpty());
}

// ---------------------------------------------------------------- delete

TEST_F(TicketRegistro, BorrarTicket)
{
    ticket_bd(100001, { { "Facturado", true }, { "Historico", 12 } });
    ticket_bd(100002, {}, { lin("CAFE", 2.5, 1.1), lin("AGUA+MENU", 1, 2) });
    ticket_bd(100003, { { "flag", "5" } });
    auto t = pantalla();
    muestra(*t, 100001);
    t->borrar_ticket();
    EXPECT_EQ(textos().last(), u"Este ticket se encuentra ya en el cierre de caja Nº 12\nPor lo cual NO puede ser Borrado");
    muestra(*t, 100003);
    t->borrar_ticket();
    EXPECT_TRUE(textos().last().startsWith(QStringLiteral("Este ticket ya se encuentra en uso en ")));

    muestra(*t, 100002);
    entorno.windows().answerMessage(MsgResult::No);
    t->borrar_ticket();
    EXPECT_EQ(textos().last(), QStringLiteral("¿Confirma la eliminación  del Ticket de Venta\n nº 100002?"));
    EXPECT_EQ(lineas(100002).size(), 2);
    EXPECT_TRUE(log_usuarios().isEmpty());

    entorno.windows().answerMessage(MsgResult::Yes);
    t->borrar_ticket();
    EXPECT_TRUE(cabecera(100002).isEmpty());
    EXPECT_TRUE(lineas(100002).isEmpty());
    EXPECT_EQ(stock("CAFE"), 102.5);
    EXPECT_EQ(stock("AGUA"), 101 + 2) << "itself and the menu's two";
    EXPECT_EQ(log_usuarios(), QStringList { "1|3|100002| | |1|0|0|4.75" });
    EXPECT_TRUE(fichero_log(QStringLiteral("LOG")).contains(QStringLiteral("3 - LUIS ha borrado la FS: 100002 total: 4,75")));
    // The till's highest ticket is shown, from the descending set.
    EXPECT_EQ(t->bdCampo[0], u"100003");

    // Without the right, nothing.
    estado().UsuarioActual = QStringLiteral("LUIS");
    t->borrar_ticket();
    EXPECT_EQ(textos().last(), u"El usuario actual LUIS no tiene acceso a esta opción.");
}

TEST_F(TicketRegistro, BorrarElUnicoTicketDejaLaPantallaVacia)
{
    ticket_bd(100001);
    auto t = pantalla();
    muestra(*t, 100001);
    entorno.windows().answerMessage(MsgResult::Yes);
    t->borrar_ticket();
    EXPECT_FALSE(t->HayTickets);
    EXPECT_TRUE(t->bdCampo[0].isEmpty());
    t->mueve_ultimo_ticket();
    EXPECT_TRUE(t->bdCampo[0].isEmpty()) << "no moves without tickets";
    // A new ticket is never deleted.
    t->nuevo_ticket(false);
    t->borrar_ticket();
    EXPECT_EQ(t->bdCampo[0], u"100001");
}

// The fingerprint a load takes of the rows it shows is the one every write
// checks the stored ticket against: equal for the ticket as stored (Null
// fields, text and figures alike), different once a line changes.
TEST_F(TicketRegistro, LaHuellaDeLaCargaEsLaDelTicketGuardado)
{
    ticket_bd(100001, { { "Aplazado", true }, { "Mesa", QVariant() }, { "Notas", "sin sal" }, { "Entrega", 2.5 } },
        { lin("CAFE", 2, 1.1), lin("AGUA", 1, 2.2, 21) });
    auto t = pantalla(1);
    muestra(*t, 100001);
    db::Database& base = base_empresa_abierta();
    const QByteArray guardada = pos::huella_ticket_guardado(base, 100001);
    ASSERT_FALSE(guardada.isEmpty());
    EXPECT_EQ(t->NumeroHuella, 100001);
    EXPECT_EQ(t->HuellaTicket, guardada);
    base.execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Cantidad] = 3 WHERE [Numero] = 100001 AND [Articulo] = 'AGUA'"));
    EXPECT_NE(pos::huella_ticket_guardado(base, 100001), guardada);
    EXPECT_EQ(pos::comprueba_ticket_guardado(base, 100001, QString(), true, guardada).rechazo, pos::RechazoTicket::Cambiado);
}

// A save takes the stored ticket's fingerprint from what it wrote: it is the
// one the file gives for every kind of cell (empty texts, a signed zero, a
// code of digits, figures a float cannot hold), so the next save of the same
// screen goes through, for a parked ticket and for a new one.
TEST_F(TicketRegistro, LaHuellaDelGuardadoEsLaDelTicketGuardado)
{
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 2, 1.1) });
    auto t = pantalla(1);
    t->PrimeraVez = false;
    muestra(*t, 100001);
    pon_linea(*t, 1, QStringLiteral("007"), QStringLiteral("1,5"), QStringLiteral("1,1"), QStringLiteral("21"));
    pon_linea(*t, 2, QStringLiteral("CAFE"), QStringLiteral("-0"), QStringLiteral("0"), QStringLiteral("0"));
    t->gridArticulos.setTextMatrix(2, 1, QString());
    t->gridArticulos.setTextMatrix(2, 3, QStringLiteral("Pequeña"));
    t->gridArticulos.setTextMatrix(2, 7, QStringLiteral("-0"));
    pon_linea(*t, 3, QStringLiteral("AGUA"), QStringLiteral("3"), QStringLiteral("0,3333333"));
    t->gridArticulos.setTextMatrix(3, 4, QStringLiteral("sin hielo"));
    db::Database& base = base_empresa_abierta();
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        t->TicketModificado = true;
        ASSERT_TRUE(t->guarda_ticket()) << textos().join(u'\n').toStdString();
        EXPECT_EQ(textos(), QStringList {});
        EXPECT_EQ(t->NumeroHuella, 100001);
        EXPECT_EQ(t->HuellaTicket, pos::huella_ticket_guardado(base, 100001)) << "round " << vuelta;
    }

    t->nuevo_ticket(false);
    pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("2"), QStringLiteral("1,1"));
    t->AplazarAlGuardar = true;
    ASSERT_TRUE(t->guarda_ticket());
    const int32_t nuevo = t->UltimoTicketGuardado;
    EXPECT_EQ(t->NumeroHuella, nuevo);
    EXPECT_EQ(t->HuellaTicket, pos::huella_ticket_guardado(base, nuevo));
}

// Navigation shows a ticket without holding it. Whatever another terminal
// did with it meanwhile is never overwritten: a save of the stale screen is
// refused and the stored ticket shown again, the first change takes the hold,
// a change to a ticket held elsewhere is refused, and a delete of a ticket
// charged meanwhile is refused.
TEST_F(TicketRegistro, UnTicketVistoPorNavegacionNoPisaAOtroTerminal)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 3 }, { "Descripcion", "Barra" } });
    fila(QStringLiteral("Terminales"), { { "idTerminales", 4 }, { "Descripcion", "Terraza" } });
    ajuste(QStringLiteral("NoMostrarMensajesAplazados"), QStringLiteral("Si"));
    ticket_bd(100001, { { "Aplazado", true }, { "Mesa", 7 } }, { lin("CAFE", 1, 1.1) });
    auto t = pantalla(1, QStringLiteral("3"));
    auto u = pantalla(1, QStringLiteral("4"));
    t->PrimeraVez = false;
    muestra(*t, 100001);
    ASSERT_TRUE(t->TicketModificado) << "a parked ticket comes up ready to park again";
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0");

    // Terminal 4 opens it, adds a line and parks it.
    u->PrimeraVez = false;
    ASSERT_TRUE(u->abre_ticket_reservado(100001));
    pon_linea(*u, 2, QStringLiteral("AGUA"), QStringLiteral("2"), QStringLiteral("1"));
    u->aplazar_ticket(false);
    const QStringList deU { "1|CAFE|1|1,1", "2|AGUA|2|1" };
    ASSERT_EQ(lineas(100001), deU);

    // Terminal 3 parks what it shows: refused, the stored ticket comes back.
    entorno.windows().clear();
    t->aplazar_ticket(false);
    ASSERT_FALSE(textos().isEmpty());
    EXPECT_EQ(textos().last(), u"Otro terminal ha cambiado el ticket 100001. Se muestra de nuevo como está guardado.");
    EXPECT_EQ(lineas(100001), deU);
    EXPECT_EQ(referencias_de(*t).mid(0, 2), (QStringList { "CAFE", "AGUA" }));

    // Its first change takes the ticket: terminal 4 cannot open it now.
    t->pulsar_articulo(QStringLiteral("BOCA"));
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"3");
    EXPECT_FALSE(u->abre_ticket_reservado(100001));
    ASSERT_FALSE(textos().isEmpty());
    EXPECT_EQ(textos().last(), u"Este ticket ya se encuentra en uso en \r\n\r\nBarra\r\n\r\nCierre el ticket para poder abrirlo aquí");
    t->aplazar_ticket(false);
    const QStringList conBoca = lineas(100001);
    ASSERT_EQ(conBoca.size(), 3);
    EXPECT_EQ(conBoca.mid(0, 2), deU);
    EXPECT_TRUE(conBoca[2].startsWith(QStringLiteral("3|BOCA|1|"))) << conBoca[2].toStdString();

    // A change to a ticket another terminal holds is refused at once.
    ticket_bd(100002, { { "Aplazado", true }, { "flag", "4" } }, { lin("CAFE", 1, 1.1) });
    muestra(*t, 100002);
    t->pulsar_articulo(QStringLiteral("BOCA"));
    ASSERT_FALSE(textos().isEmpty());
    EXPECT_EQ(textos().last(), u"Este ticket ya se encuentra en uso en \r\n\r\nTerraza\r\n\r\nCierre el ticket para poder abrirlo aquí");
    EXPECT_EQ(referencias_de(*t), QStringList { "CAFE" });
    EXPECT_EQ(cabecera(100002)["flag"].toString(), u"4");

    // Charged by another terminal after it was shown: the delete is refused.
    ticket_bd(100003, { { "Aplazado", true } }, { lin("CAFE", 1, 1.1) });
    muestra(*t, 100003);
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = 0 WHERE [Numero] = 100003"));
    entorno.windows().answerMessage(MsgResult::Yes);
    t->borrar_ticket();
    ASSERT_FALSE(textos().isEmpty());
    EXPECT_EQ(textos().last(), u"Tickets ya Cobrado no se puede modificar");
    EXPECT_EQ(lineas(100003), QStringList { "1|CAFE|1|1,1" });
    EXPECT_FALSE(cabecera(100003).isEmpty());
}

// ---------------------------------------------------------------- navigation, search, exit

TEST_F(TicketRegistro, NavegacionYBusqueda)
{
    for (int n : { 100003, 100005, 100009, 100015 })
        ticket_bd(n);
    ticket_bd(200001);
    auto t = pantalla();
    t->cargar_ticket();
    EXPECT_EQ(t->bdCampo[0], u"100003");
    struct Paso {
        void (TicketPantalla::*mueve)();
        const char* numero;
    };
    for (const Paso& p : { Paso { &TicketPantalla::mueve_ticket_anterior, "100003" },
             Paso { &TicketPantalla::mueve_ticket_siguiente, "100005" },
             Paso { &TicketPantalla::mueve_ultimo_ticket, "100015" },
             Paso { &TicketPantalla::mueve_ticket_siguiente, "100015" },
             Paso { &TicketPantalla::mueve_ticket_anterior, "100009" },
             Paso { &TicketPantalla::mueve_primer_ticket, "100003" } }) {
        (t.get()->*p.mueve)();
        EXPECT_EQ(t->bdCampo[0], QString::fromUtf8(p.numero));
    }
    // Previous on a new ticket: the last stored one.
    t->nuevo_ticket(false);
    EXPECT_EQ(t->bdCampo[0], u"100016");
    t->mueve_ticket_anterior();
    EXPECT_EQ(t->bdCampo[0], u"100015");

    // After a delete the set is descending; the next move goes back to
    // the ascending one, on the shown ticket.
    muestra(*t, 100009);
    entorno.windows().answerMessage(MsgResult::Yes);
    t->borrar_ticket();
    EXPECT_EQ(t->bdCampo[0], u"100015");
    t->mueve_ticket_anterior();
    EXPECT_EQ(t->bdCampo[0], u"100005");

    // Search: another till's ticket, one of this till, cancelled.
    buscador.respuesta = QStringLiteral("200001");
    t->buscar_ticket();
    EXPECT_EQ(textos().last(), u"Este ticket corresponde a otra caja");
    EXPECT_EQ(buscador.pedidos.last(), u"Cabecera Tickets de Venta|Numero|Fecha|0");
    ticket_bd(100020); // stored by another terminal meanwhile
    buscador.respuesta = QStringLiteral("100020");
    t->buscar_ticket();
    EXPECT_EQ(t->bdCampo[0], u"100020");
    buscador.respuesta.reset();
    t->buscar_ticket();
    EXPECT_EQ(t->bdCampo[0], u"100020");
}

TEST_F(TicketRegistro, SalirAparcaSegunElAjuste)
{
    ajuste(QStringLiteral("ActivarVisor"), QStringLiteral("Si"));
    bool descargada = false;
    {
        auto t = pantalla();
        t->lee_ajustes_pantalla();
        t->Descargar = [&] { descargada = true; };
        t->nuevo_ticket(false);
        pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("1"), QStringLiteral("1,10"));
        visor.lineas.clear();
        t->salir_ticket();
        EXPECT_TRUE(descargada);
        EXPECT_EQ(visor.lineas, (QStringList { "1: ", "2: " }));
        EXPECT_TRUE(numeros().isEmpty()) << "without the setting a new ticket is dropped";
    }
    ajuste(QStringLiteral("chkAplazarAlSalir"), QStringLiteral("Si"));
    base->execute(QStringLiteral("UPDATE [Mesas] SET [alias] = 'Ventana' WHERE [Codigo] = 7"));
    auto t = pantalla();
    t->nuevo_ticket(false);
    pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("1"), QStringLiteral("1,10"));
    t->salir_ticket();
    EXPECT_EQ(numeros(), QStringList { "100001" });
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(base->openCursor(QStringLiteral("SELECT [alias] FROM [Mesas] WHERE [Codigo] = 7"))->text(0), u"Ventana")
        << "a parked ticket keeps its table's alias";
}

// A ticket's whole life: created, parked, reopened under the lock, saved,
// browsed and deleted.
TEST_F(TicketRegistro, VidaCompletaDeUnTicket)
{
    auto barra = pantalla(1, QStringLiteral("3"));
    auto sala = pantalla(1, QStringLiteral("5"));
    barra->nuevo_ticket(false);
    barra->pulsar_articulo(QStringLiteral("CAFE"));
    barra->aplazar_ticket(false);
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(stock("CAFE"), 99);

    ASSERT_TRUE(sala->abre_ticket_reservado(100001));
    EXPECT_TRUE(sala->TicketModificado);
    EXPECT_FALSE(barra->abre_ticket_reservado(100001));
    sala->pulsar_articulo(QStringLiteral("AGUA"));
    sala->calcula_totales();
    sala->pon_estado(pos::TicketPantalla::EstadoTicket::Cerrado);
    sala->guarda_ticket();
    EXPECT_FALSE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0");
    EXPECT_EQ(lineas(100001).size(), 2);
    EXPECT_EQ(stock("AGUA"), 99);

    barra->nuevo_ticket(false);
    barra->mueve_ticket_anterior();
    EXPECT_EQ(barra->bdCampo[0], u"100001");
    entorno.windows().answerMessage(MsgResult::Yes);
    barra->borrar_ticket();
    EXPECT_TRUE(numeros().isEmpty());
    EXPECT_EQ(stock("CAFE"), 100);
    EXPECT_EQ(stock("AGUA"), 100);
}
