// Charging the ticket on the screen through the payment window (a scripted
// stand-in registered under its name), the checks before it, the loyalty
// balance, the final tickets and kitchen orders, one write for the whole
// charge (a child killed in the middle of it, two terminals on one ticket),
// and the print buttons: kitchen order, bill, receipt, reprint, invoicing.
#include "tests/pos/empresa_registro.h"

#include "cashclosing/vistacierre.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "devices/cashdro.h"
#include "devices/cashlogy.h"
#include "documents/camposcalculados.h"
#include "documents/documentos.h"
#include "editors/editordocumento.h"
#include "editors/facturacionalbaranes.h"
#include "editors/facturacionticket.h"
#include "editors/perfildocumento.h"
#include "forms/formularios.h"
#include "masterfiles/cifrasmaestras.h"
#include "masterfiles/cifrasterceros.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/ui/screenarea.h"
#include "pos/pantalla/dialogosticket.h"
#include "printing/cocina.h"
#include "reports/seleccionventas.h"
#include "printing/lineasticket.h"
#include "tests/support/calculoexacto.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/worklog.h"

#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTimer>
#include <map>
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>

using namespace vq;
using namespace vq::test;
using pos::TicketPantalla;

namespace {

// What the scripted payment window answers, and what it was given.
struct GuionCobro {
    QVariantMap resultados;
    QVariantMap entradas;
    int abiertas = 0;
    std::function<void()> durante;
};

GuionCobro* g_guion = nullptr;

class CobroGuionado : public QDialog {
public:
    int exec() override
    {
        GuionCobro& g = *g_guion;
        ++g.abiertas;
        for (const char* p : { "NumeroTicket", "TotalTicket", "ClienteTicket", "EntregaCuenta", "MonedaTicket" })
            g.entradas.insert(QString::fromLatin1(p), property(p));
        g.entradas.insert(QStringLiteral("CobroEnCurso"), estado().CobroEnCurso);
        if (g.durante)
            g.durante();
        for (auto it = g.resultados.cbegin(); it != g.resultados.cend(); ++it)
            setProperty(it.key().toLatin1().constData(), it.value());
        return g.resultados.value(QStringLiteral("Eleccion")).toBool() ? Accepted : Rejected;
    }
};

// The ticket's dialogs with the real payment-window call over the
// registered stand-in.
struct DialogosCobro : DialogosTicketFalsos {
    pos::ResultadoCobro cobra_ticket(const pos::EntradaCobro& e) override
    {
        pedidos << QStringLiteral("cobro");
        return pos::DialogosTicketTactiles().cobra_ticket(e);
    }
    void factura_ticket(int32_t caja) override { pedidos << QStringLiteral("facturar %1").arg(caja); }
    bool abre_gastos() override
    {
        pedidos << QStringLiteral("gastos");
        return true;
    }
};

// The receipt printers: each job as "format|ticket|printer|second-printer
// mode|bar|mark|all"; a printer listed in fallan refuses its jobs. A job
// taken in kitchen mode marks its lines as sent, as the engine does.
struct ImpresorasFalsas : pos::ImpresionTicket {
    QStringList trabajos;
    std::set<int> fallan;
    std::function<void()> al_imprimir;
    bool imprime_ticket_formato(int32_t formato, int32_t numero, bool, bool propia, bool, bool, bool barra,
        int impresora, bool marcar, bool todo) override
    {
        trabajos << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(formato)
                        .arg(numero)
                        .arg(impresora)
                        .arg(int(propia))
                        .arg(int(barra))
                        .arg(int(marcar))
                        .arg(int(todo));
        if (al_imprimir)
            al_imprimir();
        if (fallan.count(impresora))
            return false;
        if (propia && marcar && !estado().ImprimiendoComprobante) {
            const QString filtro = barra ? QStringLiteral("(a.impresora = 2 OR l.Articulo LIKE '%+%')")
                                         : QStringLiteral("a.impresora = %1").arg(impresora == 2 ? 1 : impresora);
            estado().BaseDatosEmpresa->execute(
                QStringLiteral("UPDATE [Lineas Tickets de Venta] SET CantidadImpresa2 = Cantidad WHERE Numero = ? "
                               "AND Linea IN (SELECT l.Linea FROM [Lineas Tickets de Venta] l LEFT JOIN Articulos a "
                               "ON a.Referencia = l.Articulo WHERE l.Numero = ? AND %1)")
                    .arg(filtro),
                { numero, numero });
        }
        return true;
    }
    bool hay_lineas_sin_imprimir(int32_t numero, int codigo, bool combinados) override
    {
        return impresion::hay_lineas_sin_imprimir(numero, codigo, combinados);
    }
    void guarda_impresora_actual() override { trabajos << QStringLiteral("guarda"); }
    void selecciona_impresora2() override { trabajos << QStringLiteral("impresora2"); }
    void restaura_impresora() override { trabajos << QStringLiteral("restaura"); }
};

// How a sale is paid: all in cash, all by card, half of each, or owed.
enum class Via { Efectivo, Tarjeta, Mixto, Credito };

class TicketCobro : public TicketRegistro {
protected:
    void SetUp() override
    {
        TicketRegistro::SetUp();
        g_guion = &guion;
        registra_formulario(QStringLiteral("frmTerminarTicketso"), [] { return new CobroGuionado; });
        estado().ClienteTarjeta = 2;
        estado().ImporteMinimoFacSimpl = 400;
        fila(QStringLiteral("Clientes"), { { "Codigo", 2 }, { "Razon Social", "TARJETA" } });
        fila(QStringLiteral("Clientes"), { { "Codigo", 20 }, { "Razon Social", "FIEL" }, { "fidelizacion", 3.0 } });
        articulo({ { "Referencia", "COCIDO" }, { "Descripcion", "COCIDO" }, { "PVP 1", 9.0 }, { "Tipo Impuesto", 4 },
            { "impresora", 1 }, { "Stock", 100 } });
        articulo({ { "Referencia", "CAÑA" }, { "Descripcion", "CAÑA" }, { "PVP 1", 1.5 }, { "Tipo Impuesto", 4 },
            { "impresora", 2 }, { "Stock", 100 } });
        articulo({ { "Referencia", "POSTRE" }, { "Descripcion", "POSTRE" }, { "PVP 1", 4.0 }, { "Tipo Impuesto", 4 },
            { "impresora", 3 }, { "Stock", 100 } });
        for (const auto& [k, v] : { std::pair { "NoPreguntarFinalizarTickets", "Si" },
                 std::pair { "NoPreguntarContinuarTickets", "Si" }, std::pair { "FormatoImpresora2", "6 - Cocina" },
                 std::pair { "FormatoImpresora3", "7 - Postres" }, std::pair { "FormatoImpresoraBarra", "8 - Barra" },
                 std::pair { "FormatoImpresoraComprobante", "9 - Cuenta" }, std::pair { "FormatoImpresora1", "5 - Ticket" } })
            tpv(k, v);
        guion.resultados = { { "Eleccion", true }, { "Resultado1", "1" }, { "FormaPago", "Efectivo" },
            { "ImporteEntrega", "20,00 €" }, { "Cambio", "15,50 €" }, { "NombreFP1", "Efectivo" },
            { "ImporteFP1", "4,50" }, { "NombreFP2", "" }, { "ImporteFP2", "" }, { "NombreFP3", "" },
            { "ImporteFP3", "" }, { "ImprimirTicket1", true }, { "ImprimirModelo1", "EPSON TM-T20" },
            { "ImprimirFormato1", "5 - Ticket" }, { "ImprimirTicket2", false }, { "ImprimirModelo2", "" },
            { "ImprimirFormato2", "" }, { "CambiaModelo1", true }, { "CambiaModelo2", true } };
    }
    void TearDown() override
    {
        g_guion = nullptr;
        TicketRegistro::TearDown();
    }

    void tpv(const char* clave, const QString& valor)
    {
        entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), QString::fromUtf8(clave), valor);
    }
    QString ajuste(const char* clave) { return settings().get(QStringLiteral("OpcionesTPV"), QString::fromUtf8(clave)); }

    std::unique_ptr<TicketPantalla> caja(const QString& terminal = QStringLiteral("3"))
    {
        auto t = pantalla(1, terminal);
        t->dialogos = &cobro;
        t->impresion = &impresoras;
        return t;
    }
    // The till showing the stored ticket of that number.
    std::unique_ptr<TicketPantalla> caja_mostrando(int numero)
    {
        auto t = caja();
        t->PrimeraVez = false;
        muestra(*t, numero);
        return t;
    }
    // A new ticket of the till with these lines (reference, quantity, price).
    std::unique_ptr<TicketPantalla> ticket_nuevo(const QList<std::tuple<QString, QString, QString>>& lineas)
    {
        auto t = caja();
        t->nuevo_ticket(false);
        int fila = 0;
        for (const auto& [ref, cant, precio] : lineas)
            pon_linea(*t, ++fila, ref, cant, precio);
        t->calcula_totales();
        return t;
    }
    // "Operacion|Ticket|Descripcion|pvp" of each log row.
    QStringList registro()
    {
        QStringList r;
        auto c = base->openCursor(
            QStringLiteral("SELECT Operacion, Ticket, Descripcion, pvp FROM Logusuarios ORDER BY fecha, Hora"));
        for (; !c->eof(); c->moveNext())
            r << QStringLiteral("%1|%2|%3|%4").arg(c->text(0), c->text(1), c->text(2), vb::cstr(c->value(3)));
        return r;
    }
    double saldo(int cliente)
    {
        auto c = base->openCursor(QStringLiteral("SELECT fidelizacion FROM Clientes WHERE Codigo = ?"), { cliente });
        return c->number(0);
    }
    QStringList cantidades_impresas(int numero)
    {
        QStringList r;
        auto c = base->openCursor(QStringLiteral("SELECT Articulo, CantidadImpresa2 FROM [Lineas Tickets de Venta] "
                                                 "WHERE Numero = ? ORDER BY Linea"),
            { numero });
        for (; !c->eof(); c->moveNext())
            r << c->text(0) + u'/' + vb::cstr(c->value(1));
        return r;
    }

    static Currency centimos(int64_t c) { return Currency::fromRaw(c * 100); }
    // Cents as the screen writes an amount.
    static QString cent(int64_t c) { return formatea_valor(QVariant::fromValue(centimos(c)), 2); }
    static caja::FigurasCierre cierre()
    {
        caja::EntradaVistaCierre e;
        e.caja = 1;
        e.con_filas = false;
        return caja::muestra_cierre_caja(e).figuras;
    }
    // The payment window's answers for a sale paid that way (cents in cash
    // and by card, cents handed); the payment method it names.
    QString responde_cobro(Via via, int64_t efectivo, int64_t tarjeta, int64_t entregado)
    {
        const QString forma = via == Via::Tarjeta ? QStringLiteral("Tarjeta")
            : via == Via::Credito                 ? QStringLiteral("Pendiente")
                                                  : QStringLiteral("Efectivo");
        guion.resultados["Resultado1"] = QStringLiteral("20");
        guion.resultados["FormaPago"] = forma;
        guion.resultados["ImporteEntrega"] = cent(entregado) + QStringLiteral(" €");
        guion.resultados["Cambio"] = cent(entregado - efectivo - tarjeta) + QStringLiteral(" €");
        guion.resultados["NombreFP1"] = forma;
        guion.resultados["ImporteFP1"] = via == Via::Mixto ? cent(efectivo) : cent(efectivo + tarjeta);
        guion.resultados["NombreFP2"] = via == Via::Mixto ? QStringLiteral("Tarjeta") : QString();
        guion.resultados["ImporteFP2"] = via == Via::Mixto ? cent(tarjeta) : QString();
        return forma;
    }

    // The payment window's answers for a sale paid with just what it costs.
    void responde_cobro_justo(const QString& forma, double entregado)
    {
        guion.resultados["Resultado1"] = QStringLiteral("20");
        guion.resultados["FormaPago"] = forma;
        guion.resultados["ImporteEntrega"] = formatea_valor(entregado, 2) + QStringLiteral(" €");
        guion.resultados["Cambio"] = formatea_valor(0.0, 2) + QStringLiteral(" €");
        guion.resultados["NombreFP1"] = forma;
        guion.resultados["ImporteFP1"] = formatea_valor(entregado, 2);
    }

    GuionCobro guion;
    DialogosCobro cobro;
    ImpresorasFalsas impresoras;
};

} // namespace

// ---------------------------------------------------------------- the charge

TEST_F(TicketCobro, CobroCompletoDeUnTicketNuevo)
{
    tpv("chkCambio", "Si");
    auto t = ticket_nuevo({ { "CAFE", "3", "1,50" } });
    const QString numero = t->bdCampo[0];
    dispositivos::cashlogy().AvisoDevolucionCashlogy = QStringLiteral("de un cobro anterior");
    guion.durante = [] {
        EXPECT_TRUE(dispositivos::cashlogy().AvisoDevolucionCashlogy.isEmpty());
        dispositivos::cashlogy().AvisoDevolucionCashlogy = QStringLiteral("Se tiene que devolver Manualmente 0,50 €");
    };
    t->btnTerminar_Click();
    // What the cash machine left for the cashier comes first.
    EXPECT_EQ(textos().value(0), u"Se tiene que devolver Manualmente 0,50 €");

    EXPECT_EQ(guion.entradas.value("NumeroTicket").toString(), numero);
    EXPECT_EQ(guion.entradas.value("TotalTicket").toString(), u"4,5");
    EXPECT_EQ(guion.entradas.value("ClienteTicket").toInt(), 1);
    EXPECT_TRUE(guion.entradas.value("CobroEnCurso").toBool());
    const QVariantMap h = cabecera(numero.toInt());
    ASSERT_FALSE(h.isEmpty());
    EXPECT_FALSE(h["Aplazado"].toBool());
    EXPECT_EQ(h["Forma de Pago"].toString(), u"Efectivo");
    EXPECT_EQ(h["Entrega"].toDouble(), 20.0);
    EXPECT_EQ(h["FormaPago1"].toString(), u"Efectivo");
    EXPECT_EQ(h["Entrega1"].toDouble(), 4.5);
    EXPECT_EQ(h["flag"].toString(), u"0");
    EXPECT_EQ(lineas(numero.toInt()), QStringList { "1|CAFE|3|1,5" });
    // The final ticket on printer 1 with the chosen format, then its log row.
    EXPECT_EQ(impresoras.trabajos, QStringList { "5|" + numero + "|1|0|0|1|0" });
    EXPECT_EQ(registro(), QStringList { "8|" + numero + "|Tickets Final Impresora 1|4,5" });
    EXPECT_EQ(ajuste("TicketModelo"), u"EPSON TM-T20");
    // A receipt printer model is no connection: printer 1 stays on its port.
    EXPECT_EQ(ajuste("ConexionTicket1"), u"");
    EXPECT_EQ(ajuste("Impresora2Modelo"), u"");
    // The change shown without the euro sign over the next ticket.
    EXPECT_EQ(t->lblCambio, u"15,50 ");
    EXPECT_TRUE(t->FrmCambioVisible);
    EXPECT_EQ(t->PanelTicket[4], u"Abierto");
    EXPECT_NE(t->bdCampo[0], numero);
    EXPECT_FALSE(t->Cobrando);

    // Without a new ticket afterwards the charged one stays on the screen,
    // closed, and the last-ticket panel shows.
    tpv("NoAñadirTicketNuevo", "Si");
    tpv("MuestraUltimoTicket", "Si");
    pon_linea(*t, 1, QStringLiteral("AGUA"), QStringLiteral("1"), QStringLiteral("1"));
    t->calcula_totales();
    const QString segundo = t->bdCampo[0];
    t->btnTerminar_Click();
    EXPECT_EQ(t->bdCampo[0], segundo);
    EXPECT_EQ(t->PanelTicket[4], u"Cerrado");
    EXPECT_TRUE(t->MuestraTicketVisible);
    EXPECT_FALSE(cabecera(segundo.toInt())["Aplazado"].toBool());
}

// A stored ticket of the other currency is charged in its own: the payment
// window is told it; the limits above which a named customer is asked for
// are of the main currency, so 3,30 euros (549 pesetas) pass 400 pesetas.
TEST_F(TicketCobro, UnTicketDeLaOtraMonedaSeCobraEnLaSuya)
{
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    estado().ImporteMinimoFacSimpl = 400;
    estado().ImporteMinimoFactura = 3000;
    entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ChkLeyEsp"), QStringLiteral("0"));
    struct Caso {
        int principal, moneda;
        double precio;
        const char* total;
        bool limite;
    };
    int numero = 100000;
    for (const Caso& k : { Caso { 1, 2, 3.3, "3,3", true }, Caso { 1, 2, 2, "2", false }, Caso { 1, 1, 549, "549", true },
             Caso { 2, 1, 549, "549", false } }) {
        SCOPED_TRACE(k.principal * 10 + k.moneda);
        estado().MonedaPrincipal = int16_t(k.principal);
        entorno.windows().clear();
        guion.entradas.clear();
        guion.abiertas = 0;
        ticket_bd(++numero, { { "Aplazado", true }, { "Moneda", k.moneda }, { "Cliente", 1 } },
            { lin("CAFE", 1, k.precio) });
        auto t = caja();
        muestra(*t, numero);
        t->btnTerminar_Click();
        if (k.limite) {
            EXPECT_EQ(guion.abiertas, 0);
            EXPECT_TRUE(textos().value(0).startsWith(QStringLiteral("Debe seleccionar algún cliente para facturas")))
                << textos().join(u'|').toStdString();
        } else {
            EXPECT_EQ(guion.abiertas, 1) << textos().join(u'|').toStdString();
            EXPECT_EQ(guion.entradas.value("MonedaTicket").toInt(), k.moneda);
            EXPECT_EQ(guion.entradas.value("TotalTicket").toString(), QString::fromLatin1(k.total));
        }
    }
}

TEST_F(TicketCobro, CobrosQueNoLleganAGuardarse)
{
    struct Caso {
        const char* nombre;
        const char* leyEsp;
        int cliente;
        const char* precio;
        const char* mensaje; // the message shown, or "" for the payment window
    };
    const QString limite = QStringLiteral("Debe seleccionar algún cliente para facturas con valor superior a ");
    for (const Caso& c : std::vector<Caso> { { "limite simplificada", "0", 1, "400", "400 " },
             { "limite factura", "0", 1, "3000", "3000 " }, { "cliente tarjeta", "0", 2, "400", "400 " },
             { "otro cliente", "0", 20, "400", "" }, { "sin ley", "1", 1, "400", "" }, { "ley vacia", "", 1, "400", "" },
             { "por debajo", "0", 1, "399", "" } }) {
        SCOPED_TRACE(c.nombre);
        entorno.windows().clear();
        entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ChkLeyEsp"), QString::fromUtf8(c.leyEsp));
        guion.abiertas = 0;
        guion.resultados["Eleccion"] = false;
        auto t = ticket_nuevo({ { "CAFE", "1", QString::fromUtf8(c.precio) } });
        t->PanelTicket[6] = QStringLiteral("Cliente: %1").arg(c.cliente);
        t->OpcionVerificaCamarero = QStringLiteral("Si");
        cobro.pedidos.clear();
        const QStringList antes = numeros();
        t->btnTerminar_Click();
        // The waiter signs in again, except after the limit message.
        EXPECT_EQ(cobro.pedidos.contains(QStringLiteral("camarero")), !*c.mensaje);
        if (*c.mensaje) {
            EXPECT_EQ(textos().value(0), limite + QString::fromUtf8(c.mensaje));
            EXPECT_EQ(guion.abiertas, 0);
        } else {
            EXPECT_EQ(guion.abiertas, 1);
            // Cancelled: nothing stored, the screen as it was.
            EXPECT_EQ(t->PanelTicket[4], u"Abierto");
            EXPECT_TRUE(t->texFP[1].isEmpty());
        }
        EXPECT_EQ(numeros(), antes);
        EXPECT_TRUE(impresoras.trabajos.isEmpty());
    }

    // A payment the screen cannot read: told, and the ticket stays on the
    // screen unsaved instead of giving way to a new one.
    guion.resultados["Eleccion"] = true;
    guion.resultados["Resultado1"] = QStringLiteral("x");
    {
        auto t = ticket_nuevo({ { "CAFE", "1", "1" } });
        const QString numero = t->bdCampo[0];
        t->btnTerminar_Click();
        EXPECT_TRUE(textos().last().startsWith(QStringLiteral("Se ha producido el error")));
        EXPECT_EQ(t->bdCampo[0], numero);
        EXPECT_TRUE(cabecera(numero.toInt()).isEmpty());
    }

    // Answer No to the question, and a press while a charge runs: no window.
    tpv("NoPreguntarFinalizarTickets", "No");
    guion.abiertas = 0;
    auto t = ticket_nuevo({ { "CAFE", "1", "1" } });
    entorno.windows().answerMessage(MsgResult::No);
    t->btnTerminar_Click();
    EXPECT_EQ(textos().last(), u"¿Finalizar el ticket?");
    t->Cobrando = true;
    t->btnTerminar_Click();
    EXPECT_EQ(guion.abiertas, 0);
}

// A sale at or over the invoice limit is the sale that was charged: seeded
// sales (new or reopened from their table, with another table parked) paid
// in cash with change, by card, half and half, or on credit. Each is stored
// as its charged ticket linked to sales invoice N, which holds the same
// amount; no other ticket is printed, the screen says why none is; the
// closing counts what was handed, by cash and by card, once; the invoice's
// receipts are what was collected (the credit sale's one pending) and add up
// to its total; the loyalty credit is on the ticket, whose delete takes it
// back. Every figure against the exact sum of the rung lines.
TEST_F(TicketCobro, UnaVentaEnElLimiteEsLaVentaCobrada)
{
    tpv("fidelizacion", QStringLiteral("5"));
    tpv("NoMostrarMensajesAplazados", QStringLiteral("Si"));
    ticket_bd(100050, { { "Aplazado", true }, { "Mesa", 7 } }, { lin("CAFE", 400, 9.9) });
    std::mt19937 azar(151);
    const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    int aparcado = 0;
    int32_t ultimo = 0;
    for (int n = 0; n < 24; ++n) {
        const Via via = Via(n % 4);
        const bool reabierto = n % 3 == 1;
        SCOPED_TRACE(testing::Message() << "caso " << n << " via " << int(via) << (reabierto ? " reabierto" : ""));
        // Lines of whole cents, taxes included; the sale reaches 3.000.
        QList<std::tuple<QString, QString, QString>> lineas;
        int64_t exacto = 0;
        const int cuantas = entre(1, 4);
        for (int i = 0; i < cuantas || exacto < 300000; ++i) {
            const int cantidad = entre(1, 400);
            const int64_t precio = entre(50, 2500);
            exacto += cantidad * precio;
            lineas.push_back({ i % 2 ? QStringLiteral("AGUA") : QStringLiteral("CAFE"), QString::number(cantidad),
                cent(precio) });
        }
        std::unique_ptr<TicketPantalla> t;
        if (reabierto) {
            QList<QVariantMap> filas;
            for (const auto& [ref, cant, precio] : lineas)
                filas << lin(ref.toLatin1().constData(), cant.toDouble(), texto_a_double(precio));
            aparcado = numeros().last().toInt() + 1;
            ticket_bd(aparcado, { { "Aplazado", true }, { "Mesa", 8 } }, filas);
            t = caja();
            t->PrimeraVez = false;
            muestra(*t, aparcado);
        } else {
            t = ticket_nuevo(lineas);
        }
        ASSERT_EQ(t->etiImportes[8], cent(exacto));
        const int64_t efectivo = via == Via::Efectivo ? exacto : via == Via::Mixto ? exacto / 2 : 0;
        const int64_t tarjeta = via == Via::Tarjeta ? exacto : via == Via::Mixto ? exacto - exacto / 2 : 0;
        const int64_t entregado = via == Via::Efectivo ? exacto + entre(0, 100000) : efectivo + tarjeta;
        const QString forma = responde_cobro(via, efectivo, tarjeta, entregado);
        const caja::FigurasCierre antes = cierre();
        const double saldo_antes = saldo(20);
        const int32_t facturas = int32_t(numeros(QStringLiteral("Cabecera Facturas de Venta")).size());
        impresoras.trabajos.clear();
        entorno.windows().clear();

        t->btnTerminar_Click();

        const int32_t factura = facturas + 1;
        ASSERT_EQ(numeros(QStringLiteral("Cabecera Facturas de Venta")).size(), factura);
        EXPECT_EQ(documentos::importe_total(documentos::calcula_documento(factura, QStringLiteral("Facturas de Venta"))),
            centimos(exacto));
        // No ticket is printed as the sale's paper, nor any other, and the
        // screen says so.
        EXPECT_TRUE(impresoras.trabajos.filter(QRegularExpression(QStringLiteral("^5\\|"))).isEmpty())
            << impresoras.trabajos.join(u',').toStdString();
        EXPECT_TRUE(textos().contains(QStringLiteral("La venta se ha guardado como la factura nº %1. No se imprime "
                                                     "ticket: imprima la factura desde Facturas de Venta.")
                                          .arg(factura)))
            << textos().join(u'|').toStdString();
        // The sale's ticket, charged, linked to its invoice.
        auto c = base->openCursor(QStringLiteral("SELECT [Numero], [Fidelizacion], [Forma de Pago] FROM [Cabecera Tickets de Venta] "
                                                 "WHERE [FacturaTicket] = ? AND [Aplazado] = ?"),
            { factura, false });
        ASSERT_FALSE(c->eof()) << "the sale's ticket is stored";
        const int32_t ticket = int32_t(c->number(0));
        const Currency credito = db::toCurrency(c->value(1));
        // On credit it owes the invoice's receipt: no longer among the
        // customer's pending tickets to invoice.
        EXPECT_EQ(c->text(2), via == Via::Credito ? QStringLiteral("Facturado") : forma);
        c->close();
        if (reabierto)
            EXPECT_EQ(ticket, aparcado) << "the parked ticket is the one charged";
        ultimo = ticket;
        // The closing: what was handed, by cash and by card, once.
        const caja::FigurasCierre despues = cierre();
        EXPECT_EQ(despues.suma_efectivo - antes.suma_efectivo, centimos(efectivo));
        EXPECT_EQ(despues.suma_tarjeta - antes.suma_tarjeta, centimos(tarjeta));
        EXPECT_EQ(despues.suma_pendientes - antes.suma_pendientes,
            centimos(via == Via::Credito ? exacto : 0));
        EXPECT_EQ(despues.sumas_movimientos[0], antes.sumas_movimientos[0]) << "no receipt counted twice";
        // The invoice's receipts: what was collected, on no till, the rest
        // pending on the sale's till.
        Currency pagado, pendiente;
        const double caja_venta
            = base->openCursor(QStringLiteral("SELECT [Caja] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { ticket })
                  ->number(0);
        auto r = base->openCursor(
            QStringLiteral("SELECT [Importe], [Estado], [Caja] FROM [Recibos de Clientes] WHERE [Factura] = ?"), { factura });
        for (; !r->eof(); r->moveNext()) {
            (r->text(1) == u"Pagado" ? pagado : pendiente) += db::toCurrency(r->value(0));
            EXPECT_EQ(r->number(2), r->text(1) == u"Pagado" ? 0 : caja_venta);
        }
        EXPECT_EQ(pagado, centimos(efectivo + tarjeta));
        EXPECT_EQ(pagado + pendiente, centimos(exacto));
        EXPECT_EQ(documentos::dime_campo_calculado(QStringLiteral("Cabecera Facturas de Venta"), factura, QStringLiteral("Pendiente Cobro")),
            cent(via == Via::Credito ? exacto : 0));
        // The loyalty credit of the charge is kept on the ticket.
        EXPECT_EQ(credito.raw(), exacto * 5);
        EXPECT_NEAR(saldo(20) - saldo_antes, double(exacto) / 2000.0, 1e-6);
    }
    EXPECT_EQ(numeros(QStringLiteral("Cabecera Facturas de Venta")).size(), 24);
    // The other table's parked ticket is still parked, untouched.
    EXPECT_TRUE(cabecera(100050)["Aplazado"].toBool());
    // The invoiced sale's ticket shown again: Imprimir and the reprint print
    // nothing either, and say why.
    auto t = caja_mostrando(ultimo);
    ASSERT_EQ(t->PanelTicket[4], u"Cerrado");
    impresoras.trabajos.clear();
    entorno.windows().clear();
    t->btnImprimir_Click();
    t->reimprimir_ticket();
    EXPECT_TRUE(impresoras.trabajos.isEmpty()) << impresoras.trabajos.join(u',').toStdString();
    const QString dicho = QStringLiteral("La venta se ha guardado como la factura nº 24. No se imprime ticket: imprima "
                                         "la factura desde Facturas de Venta.");
    EXPECT_EQ(textos(), (QStringList { dicho, dicho }));
}

// Where ticket sales and invoice sales are added together (the article's
// and the customer's figures, their statistics windows), a sale at the
// invoice limit counts once, exactly as the same sale charged and then
// invoiced by hand (its ticket, the cancelling ticket, the invoice) counts.
TEST_F(TicketCobro, UnaVentaEnElLimiteCuentaUnaVezEnLasCifras)
{
    const auto cobra = [&](const QString& forma, double entregado) {
        auto t = ticket_nuevo({ { "CAFE", "400", "9,90" } });
        responde_cobro_justo(forma, entregado);
        t->btnTerminar_Click();
        return numeros().last().toInt();
    };
    // Every figure, as a number: the calculated fields and the statistics
    // windows' rows (dates, the first and last invoice and the count of
    // tickets left out: invoiced by hand a sale leaves two tickets).
    const auto cifras = [&] {
        std::map<std::string, double> r;
        for (const char* c : { "Stock Vendido", "Importe Total Ventas", "Beneficio Actual" })
            r[std::string("art ") + c] = texto_a_double(documentos::dime_campo_calculado(QStringLiteral("Articulos"), "CAFE", QString::fromUtf8(c)));
        {
            // As a listing reads them: every article's sums in one query.
            const documentos::LoteCamposCalculados lote;
            for (const char* c : { "Stock Vendido", "Importe Total Ventas" })
                r[std::string("lote art ") + c] = texto_a_double(
                    documentos::dime_campo_calculado(QStringLiteral("Articulos"), "CAFE", QString::fromUtf8(c)));
        }
        {
            // The selection of sales of the article: tickets, delivery notes and invoices.
            informes::PeticionSeleccion p;
            p.albaranes = p.facturas = true;
            p.criterios[1] = { true, QStringLiteral("CAFE"), QStringLiteral("CAFE") };
            const informes::ResultadoSeleccion sel = informes::ejecuta_seleccion(*base, p);
            r["sel cantidad"] = sel.cantidad;
            r["sel importe"] = sel.importe.toDouble();
        }
        for (const char* c : { "Saldo Actual", "Importe Total Facturas", "Importe Total Recibos", "Importe Total Tickets",
                 "Importe Cobrado Tickets" })
            r[std::string("cli ") + c] = texto_a_double(documentos::dime_campo_calculado(QStringLiteral("Clientes"), 20, QString::fromUtf8(c)));
        for (const auto& [ficha, codigo, nombre] : { std::tuple { maestros::FichaCifras::Articulo, "CAFE", "est art " },
                 std::tuple { maestros::FichaCifras::Cliente, "20", "est cli " } }) {
            maestros::PeticionCifras p;
            p.ficha = ficha;
            p.codigo = QString::fromUtf8(codigo);
            const QVector<maestros::FilaCifra> filas = ficha == maestros::FichaCifras::Cliente
                ? maestros::calcula_estadisticas_terceros(p)
                : maestros::calcula_estadisticas_cifras(p);
            for (const maestros::FilaCifra& f : filas)
                if (!f.concepto.contains(u"Fecha") && !f.concepto.contains(u"Ultim") && !f.concepto.contains(u"Primer")
                    && f.concepto != u"Nº Total Tickets")
                    r[nombre + f.concepto.toStdString()] = texto_a_double(f.valor);
        }
        return r;
    };
    const auto stock = [&] {
        return base->openCursor(QStringLiteral("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?"), { "CAFE" })->number(0);
    };
    const auto diferencia = [](const std::map<std::string, double>& a, const std::map<std::string, double>& b) {
        std::map<std::string, double> d;
        for (const auto& [k, v] : b)
            d[k] = v - a.at(k);
        return d;
    };

    // By hand: charged below the limit, then invoiced on its own.
    const auto c0 = cifras();
    estado().ImporteMinimoFactura = 100000;
    const int ticket = cobra(QStringLiteral("Efectivo"), 3960);
    estado().ImporteMinimoFactura = 3000;
    ASSERT_EQ(cabecera(ticket)["FacturaTicket"].toInt(), 0) << "charged as a ticket";
    const double s1 = stock();
    editores::PeticionFacturaTicket p;
    p.ticket = ticket;
    p.cliente = 20;
    ASSERT_TRUE(editores::escribe_factura_ticket(editores::opciones_factura_ticket_oficina(), p));
    EXPECT_EQ(stock(), s1) << "the invoice books no stock";
    const auto c1 = cifras();
    const auto a_mano = diferencia(c0, c1);
    double iva = 0;
    {
        auto c = base->openCursor(QStringLiteral("SELECT [IVA] FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"), { ticket });
        iva = c->number(0);
    }
    // The hand route's own figures: the sale once, as its invoice.
    EXPECT_DOUBLE_EQ(a_mano.at("art Stock Vendido"), 400);
    EXPECT_NEAR(a_mano.at("art Importe Total Ventas"), 400 * 9.9 / (1 + iva / 100), 0.005);
    EXPECT_NEAR(a_mano.at("cli Importe Total Facturas"), 3960, 0.005);
    EXPECT_NEAR(a_mano.at("cli Importe Total Tickets"), 0, 0.005);
    EXPECT_NEAR(a_mano.at("cli Saldo Actual"), 0, 0.005);

    // At the limit: the same sale, the same figures.
    const int limite = cobra(QStringLiteral("Efectivo"), 3960);
    ASSERT_NE(cabecera(limite)["FacturaTicket"].toInt(), 0) << "the sale became its invoice";
    EXPECT_DOUBLE_EQ(stock() - s1, -400) << "the ticket moved the stock, once";
    const auto c2 = cifras();
    const auto en_limite = diferencia(c1, c2);
    for (const auto& [k, v] : a_mano)
        EXPECT_NEAR(en_limite.at(k), v, 0.005) << k;

    // On credit: the customer owes the sale once.
    const int fiado = cobra(QStringLiteral("Pendiente"), 0);
    ASSERT_NE(cabecera(fiado)["FacturaTicket"].toInt(), 0);
    const auto debe = diferencia(c2, cifras());
    EXPECT_NEAR(debe.at("cli Saldo Actual"), 3960, 0.005);
    EXPECT_NEAR(debe.at("est cli Saldo Actual"), 3960, 0.005);
    EXPECT_DOUBLE_EQ(debe.at("art Stock Vendido"), 400);
    EXPECT_DOUBLE_EQ(debe.at("est art Stock Vendido"), 400);
    EXPECT_DOUBLE_EQ(debe.at("lote art Stock Vendido"), 400);
    EXPECT_DOUBLE_EQ(debe.at("sel cantidad"), 400);
}

// A ticket whose sale is an invoice (stored as it at the limit, invoiced on
// its own by hand, invoiced to its customer, or named by the lines of a
// customer's invoice of an earlier version) is not deleted alone: the delete
// says which invoice holds it and what to do, and nothing moves (the ticket,
// its stock, the loyalty balance, the invoice's receipts, the closing, the
// log). Once the invoice is deleted in Facturas de Venta the ticket deletes
// as any other: stock and loyalty credit back exactly once.
TEST_F(TicketCobro, UnTicketCuyaVentaEsUnaFacturaNoSeEliminaSolo)
{
    tpv("fidelizacion", QStringLiteral("5"));
    const auto cobra = [&](const QString& forma, double entregado) {
        auto t = ticket_nuevo({ { "CAFE", "400", "9,90" } });
        responde_cobro_justo(forma, entregado);
        const QString numero = t->bdCampo[0];
        t->btnTerminar_Click();
        return numero.toInt();
    };
    const auto cuenta = [&](const QString& sql, const QVariantList& p = {}) {
        return base->openCursor(sql, p)->number(0);
    };
    // Facturas de Venta is the back office's: its user deletes invoices.
    carpeta.añade_usuario(QStringLiteral("OFICINA"), {}, {}, { "C64", "C72", "C74" });
    const auto borra_factura = [&](int32_t factura) {
        const QString cajero = estado().UsuarioActual;
        estado().UsuarioActual = QStringLiteral("OFICINA");
        const auto vuelve = qScopeGuard([&] { estado().UsuarioActual = cajero; });
        editores::EditorDocumento e(editores::perfil_documento_venta(QStringLiteral("Facturas de Venta")));
        e.carga();
        ASSERT_TRUE(e.muestra_numero(factura));
        entorno.windows().answerMessage(MsgResult::Yes);
        entorno.windows().answerMessage(MsgResult::Yes);
        e.elimina_documento();
        ASSERT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"), { factura }), 0)
            << textos().join(u'|').toStdString();
    };
    struct Caso {
        const char* nombre;
        std::function<std::pair<int32_t, int32_t>()> vende; // the ticket and its invoice
        bool borra_factura; // the invoice is deleted through Facturas de Venta
    };
    const Caso casos[] = {
        { "en el limite", [&] {
             const int32_t ticket = cobra(QStringLiteral("Efectivo"), 3960);
             return std::pair { ticket, cabecera(ticket)["FacturaTicket"].toInt() };
         }, true },
        { "a mano", [&] {
             estado().ImporteMinimoFactura = 100000;
             const int32_t ticket = cobra(QStringLiteral("Efectivo"), 3960);
             estado().ImporteMinimoFactura = 3000;
             editores::PeticionFacturaTicket p;
             p.ticket = ticket;
             p.cliente = 20;
             const auto r = editores::escribe_factura_ticket(editores::opciones_factura_ticket_oficina(), p);
             return std::pair { ticket, r ? r->factura : 0 };
         }, true },
        { "a su cliente", [&] {
             estado().ImporteMinimoFactura = 100000;
             const int32_t ticket = cobra(QStringLiteral("Pendiente"), 0);
             estado().ImporteMinimoFactura = 3000;
             estado().UsuarioActual = QStringLiteral("OFICINA");
             const auto vuelve = qScopeGuard([] { estado().UsuarioActual = QStringLiteral("JEFE"); });
             editores::FacturacionAlbaranes f(editores::perfil_facturar_cliente_ticket());
             f.carga();
             f.opcion_impresion = QStringLiteral("No");
             f.cambia_campo(1, QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
             f.cambia_campo(4, QStringLiteral("20"));
             f.sale_campo(4);
             f.pon_fila_disponibles(0);
             f.agrega();
             const int32_t siguiente = int32_t(numeros(QStringLiteral("Cabecera Facturas de Venta")).size()) + 1;
             EXPECT_TRUE(f.crea_factura_seleccion()) << textos().join(u'|').toStdString();
             return std::pair { ticket, siguiente };
         }, true },
        // Invoices of an earlier version keep no currency of their own.
        { "a su cliente, sin marca", [&] {
             fila(QStringLiteral("Cabecera Facturas de Venta"), { { "Numero", 90 }, { "Cliente", 20 } });
             ticket_bd(100090, { { "Forma de Pago", "Facturado" }, { "Caja", 1 } }, { lin("CAFE", 4, 9.9) });
             fila(QStringLiteral("Lineas Facturas de Venta"),
                 { { "Numero", 90 }, { "Linea", 1 }, { "Descripcion", "Fecha: 01-12-2026 Fac. Simp. Nº: 100090" } });
             return std::pair { 100090, 90 };
         }, false },
        { "por articulo, sin marca", [&] {
             fila(QStringLiteral("Cabecera Facturas de Venta"), { { "Numero", 91 }, { "Cliente", 20 } });
             ticket_bd(100091, { { "Facturado", true }, { "Documento", "FACTURADO" }, { "Caja", 1 } },
                 { lin("CAFE", 4, 9.9) });
             fila(QStringLiteral("Lineas Facturas de Venta"),
                 { { "Numero", 91 }, { "Linea", 2 }, { "Articulo", "Alb. 100091" }, { "Cantidad", 4 } });
             return std::pair { 100091, 91 };
         }, false },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const double stock_antes = stock("CAFE");
        const double saldo_antes = saldo(20);
        const auto [ticket, factura] = c.vende();
        ASSERT_NE(factura, 0);
        const double stock_vendido = stock("CAFE");
        const double saldo_vendido = saldo(20);
        const caja::FigurasCierre figuras = cierre();
        const QVariantMap guardado = cabecera(ticket);
        const QStringList lineas_guardadas = lineas(ticket);
        const QStringList registro_antes = registro();
        const double recibos = cuenta(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ?"), { factura });

        auto t = caja_mostrando(ticket);
        entorno.windows().clear();
        entorno.windows().answerMessage(MsgResult::Yes);
        t->btnEliminar_Click();
        EXPECT_EQ(textos(),
            QStringList { QStringLiteral("El ticket nº %1 es la venta de la factura nº %2 y no se puede eliminar solo. "
                                         "Elimine antes la factura desde Facturas de Venta.")
                              .arg(ticket)
                              .arg(factura) });
        EXPECT_EQ(cabecera(ticket), guardado);
        EXPECT_EQ(lineas(ticket), lineas_guardadas);
        EXPECT_EQ(stock("CAFE"), stock_vendido);
        EXPECT_EQ(saldo(20), saldo_vendido);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ?"), { factura }), recibos);
        EXPECT_EQ(registro(), registro_antes);
        const caja::FigurasCierre tras = cierre();
        EXPECT_EQ(tras.suma_efectivo, figuras.suma_efectivo);
        EXPECT_EQ(tras.suma_pendientes, figuras.suma_pendientes);

        if (!c.borra_factura) {
            base->execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta] WHERE [Numero] = ?"), { factura });
            base->execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"), { factura });
            // Nothing names the ticket any more: by article it keeps the mark
            // that refuses it, as before.
            if (guardado.value(QStringLiteral("Facturado")).toBool())
                continue;
        } else {
            borra_factura(factura);
            EXPECT_EQ(stock("CAFE"), stock_vendido) << "the invoice's delete gives no stock back";
        }
        muestra(*t, ticket);
        entorno.windows().clear();
        entorno.windows().answerMessage(MsgResult::Yes);
        t->btnEliminar_Click();
        EXPECT_TRUE(cabecera(ticket).isEmpty()) << textos().join(u'|').toStdString();
        if (c.borra_factura) {
            // A sale of the till: what its charge booked comes back, once.
            EXPECT_EQ(stock_vendido, stock_antes - 400);
            EXPECT_EQ(stock("CAFE"), stock_antes) << "the stock back once";
            EXPECT_NEAR(saldo(20), saldo_antes, 1e-9) << "the loyalty credit back once";
        } else {
            EXPECT_EQ(stock("CAFE"), stock_vendido + 4) << "its lines back once";
        }
    }
}

// Invoiced by another terminal while the question was asked: the delete
// checks again under its write lock and refuses, with nothing moved.
TEST_F(TicketCobro, UnTicketFacturadoMientrasSePreguntaNoSeElimina)
{
    ticket_bd(100001, { { "Caja", 1 } }, { lin("CAFE", 4, 9.9) });
    fila(QStringLiteral("Cabecera Facturas de Venta"), { { "Numero", 5 }, { "Cliente", 20 } });
    const double antes = stock("CAFE");
    auto t = caja_mostrando(100001);
    entorno.windows().clear();
    entorno.windows().onMessage = [&](const QString& texto) {
        if (texto.startsWith(QStringLiteral("¿Confirma la eliminación")))
            base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [VentaEnFactura] = 5 WHERE [Numero] = 100001"));
    };
    entorno.windows().answerMessage(MsgResult::Yes);
    t->btnEliminar_Click();
    entorno.windows().onMessage = nullptr;
    EXPECT_EQ(textos().value(1), QStringLiteral("El ticket nº 100001 es la venta de la factura nº 5 y no se puede eliminar "
                                                "solo. Elimine antes la factura desde Facturas de Venta."))
        << textos().join(u'|').toStdString();
    EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|4|9,9" });
    EXPECT_EQ(stock("CAFE"), antes);
    EXPECT_TRUE(registro().isEmpty());
}

namespace {

// "3" typed into the quantity cell of the first line, then the cell left.
void cantidad_en_la_rejilla(TicketPantalla& t)
{
    t.pon_celda(1, pos::col_ticket::Cantidad);
    t.txtEdit.Text = QStringLiteral("3");
    t.txtEdit.Visible = true;
    t.foco = pos::FocoTicket::Edicion;
    t.da_foco_rejilla();
}

} // namespace

// A parked ticket that is already an invoice's (an older file invoiced it
// by hand before it was charged): no command of the till changes or
// charges it under its invoice, each refused in words that name the
// invoice, with nothing stored and no second invoice at the limit. A save
// of a ticket invoiced after this screen took it is refused under the
// write lock.
TEST_F(TicketCobro, UnTicketDeUnaFacturaNoCambiaPorNingunaOrden)
{
    estado().ImporteMinimoFactura = 1;
    ticket_bd(100001, { { "Aplazado", true }, { "Cliente", 20 }, { "FacturaTicket", 5 }, { "VentaEnFactura", 5 } },
        { lin("CAFE", 1, 4.95) });
    fila(QStringLiteral("Cabecera Facturas de Venta"), { { "Numero", 5 }, { "Cliente", 20 } });
    fila(QStringLiteral("Recibos de Clientes"),
        { { "Numero Recibo", 1 }, { "Factura", 5 }, { "Importe", 4.95 }, { "Estado", "Pendiente" } });
    const QString dicho = QStringLiteral("El ticket nº 100001 es la venta de la factura nº 5 y no se puede cambiar. "
                                         "Elimine antes la factura desde Facturas de Venta.");
    const auto en_fila = [](TicketPantalla& t) {
        t.pon_celda(1, 0);
        t.gridArticulos.seleccionaFilaActual();
    };
    struct Orden {
        const char* nombre;
        std::function<void(TicketPantalla&)> da;
    };
    const Orden ordenes[] = {
        { "tocar un artículo", [](TicketPantalla& t) { t.pulsar_articulo(QStringLiteral("CAFE")); } },
        { "cantidad",
            [&](TicketPantalla& t) {
                en_fila(t);
                t.etiNumero = QStringLiteral("2");
                t.btnArtCantidad_Click();
            } },
        { "precio",
            [&](TicketPantalla& t) {
                en_fila(t);
                t.etiNumero = QStringLiteral("9,9");
                t.btnArtPrecio_Click();
            } },
        { "quitar la línea", [](TicketPantalla& t) { t.eliminar_articulo(1); } },
        { "cantidad en la rejilla", cantidad_en_la_rejilla },
        { "descripción en la rejilla",
            [](TicketPantalla& t) {
                t.pon_celda(1, 1);
                t.txtEdit_Change(QStringLiteral("OTRO"));
            } },
        { "descuento",
            [](TicketPantalla& t) {
                t.bdCampo_Edit(20, QStringLiteral("10"));
                t.bdCampo_LostFocus(20);
            } },
        { "propina",
            [](TicketPantalla& t) {
                t.bdCampo_Edit(23, QStringLiteral("1"));
                t.bdCampo_LostFocus(23);
            } },
        { "cliente",
            [this](TicketPantalla& t) {
                cobro.clientes = { QStringLiteral("1") };
                t.cambiar_cliente();
            } },
        { "cobrar", [](TicketPantalla& t) { t.btnTerminar_Click(); } },
    };
    const auto recibos = [this] {
        QStringList r;
        auto c = base->openCursor(QStringLiteral("SELECT [Factura], [Importe], [Estado] FROM [Recibos de Clientes]"));
        for (; !c->eof(); c->moveNext())
            r << QStringLiteral("%1|%2|%3").arg(c->text(0), vb::cstr(c->value(1)), c->text(2));
        return r;
    };
    tpv("NoEliminarLineas", QStringLiteral("No"));
    const QVariantMap guardado = cabecera(100001);
    for (const Orden& o : ordenes) {
        SCOPED_TRACE(o.nombre);
        auto t = caja_mostrando(100001);
        entorno.windows().clear();
        o.da(*t);
        EXPECT_EQ(textos(), QStringList { dicho }) << textos().join(u'|').toStdString();
        EXPECT_EQ(t->etiImportes[8], QStringLiteral("4,95")) << "the screen shows the stored ticket";
        EXPECT_EQ(guion.abiertas, 0) << "no payment window";
        EXPECT_EQ(cabecera(100001), guardado);
        EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|4,95" });
        EXPECT_EQ(numeros(QStringLiteral("Cabecera Facturas de Venta")), QStringList { "5" });
        EXPECT_EQ(recibos(), QStringList { "5|4,95|Pendiente" });
    }

    // Invoiced after this screen took it: the customer's change and the park
    // are refused under the lock.
    ticket_bd(100002, { { "Aplazado", true } }, { lin("CAFE", 1, 4.95) });
    auto t = caja_mostrando(100002);
    t->pulsar_articulo(QStringLiteral("CAFE"));
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [VentaEnFactura] = 5 WHERE [Numero] = 100002"));
    entorno.windows().clear();
    cobro.clientes = { QStringLiteral("20") };
    t->cambiar_cliente();
    EXPECT_EQ(textos(), QStringList { QString(dicho).replace(QStringLiteral("100001"), QStringLiteral("100002")) })
        << textos().join(u'|').toStdString();
    EXPECT_EQ(cabecera(100002)["Cliente"].toInt(), 1);
    entorno.windows().clear();
    t->aplazar_ticket(false);
    EXPECT_EQ(textos().value(1), QString(dicho).replace(QStringLiteral("100001"), QStringLiteral("100002")))
        << textos().join(u'|').toStdString();
    EXPECT_EQ(lineas(100002), QStringList { "1|CAFE|1|4,95" });
}

// A charged ticket that is an invoice's: ringing an article by touch, by its
// code or from the search, a key of the keypad, F9 (on its line or after
// Bajar), a cell typed, the keypad's line discount and a line taken off are
// refused in the invoice's words, with the stored ticket left as it was on
// screen and on file and the keypad's figures gone. On a charged ticket of
// no invoice, ringing stays silent, as it was, and every key that would
// change a line says that a charged ticket is not changed.
TEST_F(TicketCobro, UnTicketCobradoDeUnaFacturaRechazaCadaLineaConSusPalabras)
{
    ticket_bd(100001, { { "Aplazado", false }, { "Cliente", 20 }, { "FacturaTicket", 1 }, { "VentaEnFactura", 1 } },
        { lin("CAFE", 1, 4.95) });
    ticket_bd(100002, { { "Aplazado", false } }, { lin("CAFE", 1, 4.95) });
    fila(QStringLiteral("Cabecera Facturas de Venta"), { { "Numero", 1 }, { "Cliente", 20 } });
    tpv("NoEliminarLineas", QStringLiteral("No"));
    const QString dicho = QStringLiteral("El ticket nº 100001 es la venta de la factura nº 1 y no se puede cambiar. "
                                         "Elimine antes la factura desde Facturas de Venta.");
    struct Orden {
        const char* nombre;
        std::function<void(TicketPantalla&)> da;
    };
    const Orden ordenes[] = {
        { "tocar un artículo", [](TicketPantalla& t) { t.pulsar_articulo(QStringLiteral("CAFE")); } },
        { "código tecleado",
            [](TicketPantalla& t) {
                t.pon_celda(1, 0);
                t.txtEdit.Text = QStringLiteral("CAFE");
                t.txtEdit.Visible = true;
                t.txtEdit_LostFocus();
            } },
        { "buscar artículos",
            [this](TicketPantalla& t) {
                cobro.busquedas = { QStringList { QStringLiteral("CAFE"), QStringLiteral("CAFE") } };
                t.pon_celda(1, 0);
                t.procesa_tecla_rejilla(Qt::Key_F4, 0);
            } },
        { "cantidad",
            [](TicketPantalla& t) {
                t.pon_celda(1, 0);
                t.etiNumero = QStringLiteral("25");
                t.btnArtCantidad_Click();
            } },
        { "precio",
            [](TicketPantalla& t) {
                t.pon_celda(1, 0);
                t.etiNumero = QStringLiteral("9,9");
                t.btnArtPrecio_Click();
            } },
        { "F9",
            [this](TicketPantalla& t) {
                t.pon_celda(1, 0);
                entorno.windows().answerInput(QStringLiteral("3"));
                t.procesa_tecla_rejilla(Qt::Key_F9, 0);
            } },
        { "Bajar y F9",
            [this](TicketPantalla& t) {
                t.pon_celda(1, 1);
                t.btnBajarLinea_Click();
                entorno.windows().answerInput(QStringLiteral("3"));
                t.procesa_tecla_rejilla(Qt::Key_F9, 0);
            } },
        { "cantidad en la rejilla", cantidad_en_la_rejilla },
        { "descuento del teclado",
            [this](TicketPantalla& t) {
                tpv("chkAtivarDescuentoLineal", QStringLiteral("Si"));
                t.pon_celda(1, 0);
                t.etiNumero = QStringLiteral("10");
                t.btnLimpiar_Click();
                tpv("chkAtivarDescuentoLineal", QStringLiteral("No"));
            } },
        { "F4 en la talla",
            [this](TicketPantalla& t) {
                cobro.tarifas = { std::pair { QStringLiteral("XL"), QStringLiteral("Grande") } };
                t.pon_celda(1, pos::col_ticket::Talla);
                t.procesa_tecla_rejilla(Qt::Key_F4, 0);
                t.da_foco_rejilla();
            } },
        { "quitar la línea", [](TicketPantalla& t) { t.eliminar_articulo(1); } },
    };
    // What the screen shows of the line: quantity, detail, size, discount,
    // amount.
    const auto linea_en_pantalla = [](const TicketPantalla& t) {
        const auto& g = t.gridArticulos;
        QStringList r;
        for (int c : { pos::col_ticket::Cantidad, pos::col_ticket::Talla, pos::col_ticket::Detalle,
                 pos::col_ticket::Descuento, pos::col_ticket::Importe })
            r << g.TextMatrix(1, c);
        return r.join(u'|');
    };
    const QVariantMap guardado = cabecera(100001);
    for (const Orden& o : ordenes) {
        SCOPED_TRACE(o.nombre);
        auto t = caja_mostrando(100001);
        ASSERT_EQ(t->PanelTicket[4], u"Cerrado");
        const QString mostrada = linea_en_pantalla(*t);
        entorno.windows().clear();
        o.da(*t);
        EXPECT_EQ(textos(), QStringList { dicho }) << textos().join(u'|').toStdString();
        EXPECT_EQ(t->etiImportes[8], QStringLiteral("4,95")) << "the screen shows the stored ticket";
        EXPECT_EQ(linea_en_pantalla(*t), mostrada);
        EXPECT_EQ(t->gridArticulos.Rows(), 2);
        EXPECT_TRUE(t->etiNumero.isEmpty()) << t->etiNumero.toStdString();
        EXPECT_EQ(cabecera(100001), guardado);
        EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|4,95" });
    }
    // Ringing onto a charged ticket of no invoice: nothing, as before; every
    // other key that would change a line says why not.
    for (const Orden& o : ordenes) {
        SCOPED_TRACE(std::string("sin factura: ") + o.nombre);
        auto t = caja_mostrando(100002);
        const QString mostrada = linea_en_pantalla(*t);
        entorno.windows().clear();
        o.da(*t);
        const size_t i = size_t(&o - ordenes);
        if (i < 3 || std::string(o.nombre) == "quitar la línea")
            EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
        else
            EXPECT_EQ(textos(), QStringList { QStringLiteral("Imposible modificar un ticket ya facturado.") })
                << textos().join(u'|').toStdString();
        EXPECT_EQ(t->etiImportes[8], QStringLiteral("4,95")) << "the screen shows the stored ticket";
        EXPECT_EQ(linea_en_pantalla(*t), mostrada);
        EXPECT_TRUE(t->etiNumero.isEmpty()) << t->etiNumero.toStdString();
        EXPECT_EQ(lineas(100002), QStringList { "1|CAFE|1|4,95" });
    }
}

// A waiter identified while a charged ticket stays on screen (after its
// charge) runs the till from then on: nothing is said of the charged ticket,
// which keeps its waiter on file and takes no change.
TEST_F(TicketCobro, UnCamareroIdentificadoSobreUnTicketCobradoNoLoCambia)
{
    ticket_bd(100002, { { "Aplazado", false } }, { lin("CAFE", 1, 4.95) });
    auto t = caja_mostrando(100002);
    const QVariantMap guardado = cabecera(100002);
    entorno.windows().clear();
    cobro.camareros = { QStringLiteral("4") };
    t->btnCamarero_Click();
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(t->comCamarero, QStringLiteral("4 - ANA"));
    EXPECT_FALSE(t->TicketModificado);
    EXPECT_EQ(cabecera(100002), guardado);
}

// F9 on a ticket that may change: the quantity typed and, at once, the
// line's amount and the ticket's total.
TEST_F(TicketCobro, LaCantidadDeF9CambiaElImporteDeLaLineaEnSeguida)
{
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 1, 4.95) });
    auto t = caja_mostrando(100001);
    t->pon_celda(1, 0);
    entorno.windows().clear();
    entorno.windows().answerInput(QStringLiteral("3"));
    t->procesa_tecla_rejilla(Qt::Key_F9, 0);
    EXPECT_EQ(t->gridArticulos.TextMatrix(1, pos::col_ticket::Cantidad), QStringLiteral("3"));
    EXPECT_EQ(t->gridArticulos.TextMatrix(1, pos::col_ticket::Importe), QStringLiteral("14,85"));
    EXPECT_EQ(t->etiImportes[8], QStringLiteral("14,85"));
}

// Imprimir and the reprint print the ticket of a sale invoiced by hand after
// its charge, as any charged ticket: only a sale stored as its invoice at the
// limit has no ticket of its own. Once that invoice is deleted the ticket is
// its paper again.
TEST_F(TicketCobro, UnTicketFacturadoAManoSeImprimeComoAntes)
{
    estado().ImporteMinimoFactura = 100000;
    auto t = ticket_nuevo({ { "CAFE", "400", "9,90" } });
    const int32_t ticket = t->bdCampo[0].toInt();
    t->btnTerminar_Click();
    estado().ImporteMinimoFactura = 3000;
    editores::PeticionFacturaTicket p;
    p.ticket = ticket;
    p.cliente = 20;
    ASSERT_TRUE(editores::escribe_factura_ticket(editores::opciones_factura_ticket_oficina(), p));
    ASSERT_NE(cabecera(ticket)["FacturaTicket"].toInt(), 0);

    t = caja();
    t->PrimeraVez = false;
    muestra(*t, ticket);
    ASSERT_EQ(t->PanelTicket[4], u"Cerrado");
    impresoras.trabajos.clear();
    entorno.windows().clear();
    t->btnImprimir_Click();
    t->reimprimir_ticket();
    EXPECT_EQ(impresoras.trabajos.size(), 2) << textos().join(u'|').toStdString();
    EXPECT_TRUE(impresoras.trabajos.filter(QStringLiteral("|%1|").arg(ticket)).size() == 2)
        << impresoras.trabajos.join(u',').toStdString();
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();

    // At the limit: nothing, and said; with its invoice deleted, printed.
    t = ticket_nuevo({ { "CAFE", "400", "9,90" } });
    const int32_t limite = t->bdCampo[0].toInt();
    t->btnTerminar_Click();
    const int32_t factura = cabecera(limite)["FacturaTicket"].toInt();
    ASSERT_NE(factura, 0);
    t = caja();
    t->PrimeraVez = false;
    muestra(*t, limite);
    impresoras.trabajos.clear();
    entorno.windows().clear();
    t->btnImprimir_Click();
    EXPECT_TRUE(impresoras.trabajos.isEmpty());
    EXPECT_EQ(textos(), QStringList { QStringLiteral("La venta se ha guardado como la factura nº %1. No se imprime ticket: imprima la factura desde Facturas de Venta.").arg(factura) });
    carpeta.añade_usuario(QStringLiteral("OFICINA"), {}, {}, { "C74" });
    estado().UsuarioActual = QStringLiteral("OFICINA");
    {
        editores::EditorDocumento e(editores::perfil_documento_venta(QStringLiteral("Facturas de Venta")));
        e.carga();
        ASSERT_TRUE(e.muestra_numero(factura));
        entorno.windows().answerMessage(MsgResult::Yes);
        entorno.windows().answerMessage(MsgResult::Yes);
        e.elimina_documento();
    }
    estado().UsuarioActual = QStringLiteral("JEFE");
    ASSERT_TRUE(cabecera(QStringLiteral("%1").arg(factura).toInt(), QStringLiteral("Cabecera Facturas de Venta")).isEmpty())
        << textos().join(u'|').toStdString();
    EXPECT_FALSE(cabecera(limite)["FacturaEnLimite"].toBool());
    muestra(*t, limite);
    impresoras.trabajos.clear();
    entorno.windows().clear();
    t->btnImprimir_Click();
    EXPECT_EQ(impresoras.trabajos.size(), 1) << textos().join(u'|').toStdString();
}

// A sale charged at the till and then invoiced, by any route (at the
// limit, by hand from the touch screen or the back office, with the
// customer's other tickets one block a ticket or one invoice an article),
// is the sale that was charged: the closing counts what was handed, by
// cash and by card, once, whatever the route (by hand, the second round
// first asks while the ticket is parked, and is refused with nothing
// written); the invoiced ticket takes no article nor a charge again; the invoice's receipts are
// what was handed, on no till, the rest owed; stock, loyalty and the
// figures take the sale once; invoicing it again is refused. Deleting the
// invoice gives no stock back and leaves the ticket as it was before it was
// invoiced; by article, deleting its invoices one at a time leaves it owing
// once all along. Every figure against
// the exact sum of the rung lines.
TEST_F(TicketCobro, UnaVentaFacturadaPorCualquierViaCuentaUnaVez)
{
    tpv("fidelizacion", QStringLiteral("5"));
    std::mt19937 azar(307);
    const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const auto campo = [](const char* tabla, const QVariant& codigo, const char* c) {
        return texto_a_double(documentos::dime_campo_calculado(QString::fromUtf8(tabla), codigo, QString::fromUtf8(c)));
    };
    const auto stock = [&](const char* art) {
        return base->openCursor(QStringLiteral("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?"),
                       { QString::fromUtf8(art) })
            ->number(0);
    };
    enum class Ruta { Limite, Tactil, Oficina, PorTicket, PorArticulo };
    const char* const nombres_ruta[] = { "limite", "tactil", "oficina", "por ticket", "por articulo" };
    struct Caso {
        Ruta ruta;
        Via via;
    };
    std::vector<Caso> casos;
    for (const Ruta r : { Ruta::Limite, Ruta::Tactil, Ruta::Oficina })
        for (const Via v : { Via::Efectivo, Via::Tarjeta, Via::Mixto, Via::Credito })
            casos.push_back({ r, v });
    // A customer's tickets to invoice are the ones on credit.
    casos.push_back({ Ruta::PorTicket, Via::Credito });
    casos.push_back({ Ruta::PorArticulo, Via::Credito });
    casos.push_back({ Ruta::PorArticulo, Via::Credito });
    for (size_t n = 0; n < casos.size() * 2; ++n) {
        const auto [ruta, via] = casos[n % casos.size()];
        SCOPED_TRACE(testing::Message() << "caso " << n << " " << nombres_ruta[int(ruta)] << " via " << int(via));
        // Lines of whole cents, taxes included; at the limit the sale reaches 3.000.
        QList<std::tuple<QString, QString, QString>> lineas;
        int64_t exacto = 0;
        double cafe = 0, agua = 0;
        const int cuantas = entre(1, 4);
        for (int i = 0; i < cuantas || (ruta == Ruta::Limite && exacto < 300000); ++i) {
            const int cantidad = entre(1, ruta == Ruta::Limite ? 400 : 5);
            const int64_t precio = entre(50, 2500);
            exacto += cantidad * precio;
            (i % 2 ? agua : cafe) += cantidad;
            lineas.push_back({ i % 2 ? QStringLiteral("AGUA") : QStringLiteral("CAFE"), QString::number(cantidad),
                cent(precio) });
        }
        estado().ImporteMinimoFactura = ruta == Ruta::Limite ? 3000 : 100000000;
        const int64_t efectivo = via == Via::Efectivo ? exacto : via == Via::Mixto ? exacto / 2 : 0;
        const int64_t tarjeta = via == Via::Tarjeta ? exacto : via == Via::Mixto ? exacto - exacto / 2 : 0;
        const int64_t entregado = via == Via::Efectivo ? exacto + entre(0, 5000) : efectivo + tarjeta;
        const QString forma = responde_cobro(via, efectivo, tarjeta, entregado);
        const caja::FigurasCierre antes = cierre();
        const double stock_cafe = stock("CAFE"), stock_agua = stock("AGUA");
        const double vendido = campo("Articulos", "CAFE", "Stock Vendido");
        const double saldo_cliente = campo("Clientes", 20, "Saldo Actual");
        const int32_t facturas = int32_t(numeros(QStringLiteral("Cabecera Facturas de Venta")).size());
        const int32_t tickets_antes = int32_t(numeros().size());

        auto t = ticket_nuevo(lineas);
        ASSERT_EQ(t->etiImportes[8], cent(exacto));
        const auto ventana_factura = [&](int32_t numero) {
            auto f = std::make_unique<editores::FacturacionTicket>(ruta == Ruta::Tactil
                    ? editores::opciones_factura_ticket_tactil()
                    : editores::opciones_factura_ticket_oficina());
            f->carga();
            f->CajaActual = 1;
            f->opcion_impresion = QStringLiteral("No");
            f->ticket = QString::number(numero);
            f->cliente = QStringLiteral("20");
            return f;
        };
        if ((ruta == Ruta::Tactil || ruta == Ruta::Oficina) && n >= casos.size()) {
            // Parked: the customer asks for the invoice before paying.
            t->aplazar_ticket(false);
            const int32_t aparcado = numeros().last().toInt();
            ASSERT_TRUE(cabecera(aparcado)["Aplazado"].toBool());
            entorno.windows().clear();
            const QString cajero = std::exchange(estado().UsuarioActual, QStringLiteral("Supervisor"));
            ventana_factura(aparcado)->acepta();
            estado().UsuarioActual = cajero;
            EXPECT_EQ(textos(),
                QStringList { QStringLiteral("El ticket nº %1 aún no está cobrado: cóbrelo antes de facturarlo.").arg(aparcado) });
            EXPECT_EQ(numeros(QStringLiteral("Cabecera Facturas de Venta")).size(), facturas);
            EXPECT_TRUE(cabecera(aparcado)["Aplazado"].toBool());
            t = caja_mostrando(aparcado);
            ASSERT_EQ(t->etiImportes[8], cent(exacto));
            entorno.windows().clear();
            responde_cobro(via, efectivo, tarjeta, entregado);
        }
        t->btnTerminar_Click();
        const int32_t ticket = numeros().last().toInt();
        const double saldo_fidelizacion = saldo(20);
        ASSERT_EQ(stock("CAFE"), stock_cafe - cafe);
        ASSERT_EQ(stock("AGUA"), stock_agua - agua);
        const caja::FigurasCierre cobrada = cierre();
        const QString forma_cobrada = cabecera(ticket)["Forma de Pago"].toString();

        // Invoiced by the route, by a user with the right to.
        entorno.windows().clear();
        const QString cajero = std::exchange(estado().UsuarioActual, QStringLiteral("Supervisor"));
        const auto vuelve = qScopeGuard([&cajero] { estado().UsuarioActual = cajero; });
        if (ruta == Ruta::Tactil || ruta == Ruta::Oficina) {
            const auto f = ventana_factura(ticket);
            f->sale_ticket(f->ticket);
            EXPECT_EQ(f->caja, QStringLiteral("1")) << "the till it was charged at";
            f->acepta();
        } else if (ruta == Ruta::PorTicket || ruta == Ruta::PorArticulo) {
            editores::FacturacionAlbaranes f(editores::perfil_facturar_cliente_ticket());
            f.carga();
            f.opcion_impresion = QStringLiteral("No");
            f.cambia_campo(4, QStringLiteral("20"));
            f.sale_campo(4);
            // This sale alone; the customer's earlier ones wait.
            for (size_t i = 0; i < f.disponibles().size(); ++i)
                if (f.disponibles()[i].numero == ticket) {
                    f.pon_fila_disponibles(int(i));
                    f.agrega();
                }
            ASSERT_EQ(f.seleccionados().size(), 1u);
            f.por_articulo = ruta == Ruta::PorArticulo;
            ASSERT_TRUE(f.crea_factura_seleccion()) << entorno.windows().messages().join(u'|').toStdString();
        }
        const QStringList todas = numeros(QStringLiteral("Cabecera Facturas de Venta"));
        ASSERT_GT(todas.size(), facturas) << entorno.windows().messages().join(u'|').toStdString();
        const int32_t factura = todas[facturas].toInt();
        EXPECT_EQ(numeros().size(), tickets_antes + 1) << "the sale is the one ticket charged";
        EXPECT_EQ(cabecera(ticket)["VentaEnFactura"].toInt(), factura);
        if (ruta != Ruta::PorTicket && ruta != Ruta::PorArticulo)
            EXPECT_EQ(cabecera(ticket)["FacturaTicket"].toInt(), factura);
        {
            // A drink rung on it, and a charge of it again, leave the sale
            // the invoice's.
            const QStringList vendidas = this->lineas(ticket);
            auto s = caja_mostrando(ticket);
            s->pulsar_articulo(QStringLiteral("CAFE"));
            s->btnTerminar_Click();
            EXPECT_EQ(this->lineas(ticket), vendidas);
            EXPECT_EQ(numeros(QStringLiteral("Cabecera Facturas de Venta")), todas);
        }
        EXPECT_EQ(cabecera(ticket)["Forma de Pago"].toString(), via == Via::Credito ? QStringLiteral("Facturado") : forma);
        // The invoice books no stock; the loyalty credit stays the ticket's.
        EXPECT_EQ(stock("CAFE"), stock_cafe - cafe);
        EXPECT_EQ(stock("AGUA"), stock_agua - agua);
        EXPECT_EQ(saldo(20), saldo_fidelizacion);
        // The closing as charged: what was handed, by cash and by card, once.
        const caja::FigurasCierre facturada = cierre();
        EXPECT_EQ(cobrada.suma_efectivo - antes.suma_efectivo, centimos(efectivo));
        EXPECT_EQ(cobrada.suma_tarjeta - antes.suma_tarjeta, centimos(tarjeta));
        EXPECT_EQ(cobrada.suma_pendientes - antes.suma_pendientes, centimos(via == Via::Credito ? exacto : 0));
        EXPECT_EQ(facturada.suma_efectivo, cobrada.suma_efectivo);
        EXPECT_EQ(facturada.suma_tarjeta, cobrada.suma_tarjeta);
        EXPECT_EQ(facturada.suma_pendientes, cobrada.suma_pendientes);
        EXPECT_EQ(facturada.sumas_movimientos, cobrada.sumas_movimientos) << "no receipt in the drawer";
        EXPECT_EQ(facturada.total, cobrada.total) << "the drawer holds what was handed";
        // Its receipts: what was handed, on no till, the rest owed on the
        // sale's till.
        const Currency total_factura
            = documentos::importe_total(documentos::calcula_documento(factura, QStringLiteral("Facturas de Venta")));
        if (ruta != Ruta::PorTicket && ruta != Ruta::PorArticulo) {
            EXPECT_EQ(total_factura, centimos(exacto));
            Currency pagado, pendiente;
            auto r = base->openCursor(
                QStringLiteral("SELECT [Importe], [Estado], [Caja] FROM [Recibos de Clientes] WHERE [Factura] = ?"),
                { factura });
            for (; !r->eof(); r->moveNext()) {
                (r->text(1) == u"Pagado" ? pagado : pendiente) += db::toCurrency(r->value(0));
                EXPECT_EQ(r->number(2), r->text(1) == u"Pagado" ? 0 : cabecera(ticket)["Caja"].toDouble());
            }
            EXPECT_EQ(pagado, centimos(efectivo + tarjeta));
            EXPECT_EQ(pendiente, centimos(exacto - efectivo - tarjeta));
        }
        // Invoiced again by hand, "Sí" to any question, on either window:
        // refused naming its invoice, and nothing is written.
        {
            const auto recibos = [&] {
                return base->openCursor(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes]"))->number(0);
            };
            const double recibos_antes = recibos();
            editores::FacturacionTicket f(
                n % 2 ? editores::opciones_factura_ticket_tactil() : editores::opciones_factura_ticket_oficina());
            f.carga();
            f.opcion_impresion = QStringLiteral("No");
            f.ticket = QString::number(ticket);
            f.cliente = QStringLiteral("20");
            entorno.windows().clear();
            entorno.windows().answerMessage(MsgResult::Yes);
            f.acepta();
            ASSERT_EQ(textos().size(), 1) << textos().join(u'|').toStdString();
            // Every invoice that holds it: by article, one an article.
            QStringList suyas;
            for (qsizetype i = facturas; i < todas.size(); ++i)
                suyas << todas[i];
            EXPECT_TRUE(textos()[0].contains(QStringLiteral("%1 nº %2 y no se puede facturar de nuevo")
                                                 .arg(suyas.size() > 1 ? QStringLiteral("las facturas") : QStringLiteral("la factura"),
                                                     suyas.join(QStringLiteral(", ")))))
                << textos()[0].toStdString();
            ASSERT_EQ(numeros(QStringLiteral("Cabecera Facturas de Venta")), todas);
            EXPECT_EQ(recibos(), recibos_antes);
            EXPECT_EQ(cabecera(ticket)["VentaEnFactura"].toInt(), factura);
            EXPECT_EQ(stock("CAFE"), stock_cafe - cafe);
            EXPECT_EQ(stock("AGUA"), stock_agua - agua);
        }
        // The figures: the sale once.
        EXPECT_DOUBLE_EQ(campo("Articulos", "CAFE", "Stock Vendido") - vendido, cafe);
        EXPECT_NEAR(campo("Clientes", 20, "Saldo Actual") - saldo_cliente,
            ruta == Ruta::PorTicket || ruta == Ruta::PorArticulo || via == Via::Credito ? double(exacto) / 100 : 0,
            0.005);

        // The invoice deleted, with its receipts: the sale is its ticket's
        // again. By article its invoices go one at a time, in any order:
        // until the last, the ticket owes the lines of those deleted and
        // the rest stay the others', which the till's refusal names.
        std::vector<int32_t> vivas;
        for (qsizetype i = facturas; i < todas.size(); ++i)
            vivas.push_back(todas[i].toInt());
        std::shuffle(vivas.begin(), vivas.end(), azar);
        while (!vivas.empty()) {
            if (ruta == Ruta::PorArticulo) {
                // Refused at the till, naming every invoice that holds it.
                std::vector<int32_t> en_orden = vivas;
                std::sort(en_orden.begin(), en_orden.end());
                QStringList nombradas;
                for (const int32_t v : en_orden)
                    nombradas << QString::number(v);
                const QString cuales = en_orden.size() > 1 ? QStringLiteral("las facturas") : QStringLiteral("la factura");
                auto c = caja();
                c->PrimeraVez = false;
                muestra(*c, ticket);
                entorno.windows().clear();
                entorno.windows().answerMessage(MsgResult::Yes);
                c->btnEliminar_Click();
                EXPECT_TRUE(textos().contains(QStringLiteral("El ticket nº %1 es la venta de %2 nº %3 y no se puede eliminar "
                                                             "solo. Elimine antes %2 desde Facturas de Venta.")
                                                  .arg(QString::number(ticket), cuales, nombradas.join(QStringLiteral(", ")))))
                    << textos().join(u'|').toStdString();
                EXPECT_FALSE(cabecera(ticket).isEmpty());
            }
            const int32_t borrada = vivas.back();
            vivas.pop_back();
            {
                editores::EditorDocumento e(*editores::perfil_documento(QStringLiteral("Facturas de Venta")));
                e.carga();
                ASSERT_TRUE(e.muestra_numero(borrada));
                entorno.windows().answerMessage(MsgResult::Yes);
                entorno.windows().answerMessage(MsgResult::Yes);
                e.elimina_documento();
            }
            ASSERT_EQ(numeros(QStringLiteral("Cabecera Facturas de Venta")).size(), facturas + qsizetype(vivas.size()))
                << entorno.windows().messages().join(u'|').toStdString();
            if (vivas.empty())
                break;
            EXPECT_EQ(cabecera(ticket)["Forma de Pago"].toString(), QStringLiteral("Pendiente"));
            EXPECT_EQ(cabecera(ticket)["VentaEnFactura"].toInt(), *std::min_element(vivas.begin(), vivas.end()));
            EXPECT_EQ(stock("CAFE"), stock_cafe - cafe);
            EXPECT_NEAR(campo("Clientes", 20, "Saldo Actual") - saldo_cliente, double(exacto) / 100, 0.005);
        }
        EXPECT_EQ(stock("CAFE"), stock_cafe - cafe) << "no stock given back";
        EXPECT_EQ(stock("AGUA"), stock_agua - agua);
        EXPECT_EQ(saldo(20), saldo_fidelizacion);
        const QVariantMap tras = cabecera(ticket);
        EXPECT_EQ(tras["VentaEnFactura"].toInt(), 0);
        EXPECT_EQ(tras["FacturaTicket"].toInt(), 0);
        EXPECT_EQ(tras["Forma de Pago"].toString(), via == Via::Credito ? QStringLiteral("Pendiente") : forma_cobrada);
        EXPECT_FALSE(tras["Facturado"].toBool());
        const caja::FigurasCierre borrada = cierre();
        EXPECT_EQ(borrada.suma_efectivo, cobrada.suma_efectivo);
        EXPECT_EQ(borrada.suma_tarjeta, cobrada.suma_tarjeta);
        EXPECT_EQ(borrada.suma_pendientes, cobrada.suma_pendientes);
        EXPECT_EQ(borrada.total, cobrada.total);
        EXPECT_DOUBLE_EQ(campo("Articulos", "CAFE", "Stock Vendido") - vendido, cafe);
        EXPECT_NEAR(campo("Clientes", 20, "Saldo Actual") - saldo_cliente, via == Via::Credito ? double(exacto) / 100 : 0,
            0.005);
        if (HasFailure())
            return;
    }
}

TEST_F(TicketCobro, TicketYaCobradoOtraVez)
{
    ticket_bd(100001, { { "Aplazado", false } }, { lin("CAFE", 1, 1.1) });
    auto t = caja();
    muestra(*t, 100001);
    ASSERT_EQ(t->PanelTicket[4], u"Cerrado");
    t->btnTerminar_Click();
    EXPECT_EQ(textos().last(), u"Tickets ya Cobrado no se puede modificar");
    EXPECT_EQ(guion.abiertas, 0);
    EXPECT_EQ(t->PanelTicket[4], u"Abierto");
}

TEST_F(TicketCobro, SaldoDeFidelizacion)
{
    struct Caso {
        const char* nombre;
        const char* porcentaje;
        const char* cliente;
        bool aplicado;
        double saldo20; // the balance of customer 20 afterwards
    };
    for (const Caso& c : std::vector<Caso> { { "credito", "5", "20", false, 4.0 }, { "sin porcentaje", "", "20", false, 3.0 },
             { "cliente contado", "5", "1", false, 3.0 }, { "saldo aplicado", "0", "20", true, 1.25 } }) {
        SCOPED_TRACE(c.nombre);
        base->execute(QStringLiteral("UPDATE Clientes SET fidelizacion = 3 WHERE Codigo = 20"));
        tpv("fidelizacion", QString::fromUtf8(c.porcentaje));
        guion.resultados["Resultado1"] = QString::fromUtf8(c.cliente);
        auto t = ticket_nuevo({ { "CAFE", "2", "10" } });
        t->SaldoAplicado = c.aplicado;
        t->btnCalculadora.Tag = QStringLiteral("1,25");
        t->btnTerminar_Click();
        EXPECT_EQ(saldo(20), c.saldo20);
        EXPECT_EQ(saldo(1), 0.0);
    }
}

TEST_F(TicketCobro, ImpresorasDelTicketFinal)
{
    // Neither printer: nothing prints or is logged, the choices are kept.
    guion.resultados["ImprimirTicket1"] = false;
    guion.resultados["ImprimirModelo2"] = QStringLiteral("[Windows]. Cocina HP");
    auto t = ticket_nuevo({ { "CAFE", "1", "2" } });
    t->btnTerminar_Click();
    EXPECT_TRUE(impresoras.trabajos.isEmpty());
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_EQ(ajuste("ConexionTicket2"), u"[Windows]. Cocina HP");
    EXPECT_EQ(ajuste("Impresora2Modelo"), u"[Windows]. Cocina HP");
    EXPECT_EQ(ajuste("TicketModelo"), u"EPSON TM-T20");

    // Printer 2 on a system printer: its model is printer 1's connection
    // while it prints; its format stays for the reprint.
    guion.resultados["ImprimirTicket2"] = true;
    guion.resultados["ImprimirFormato2"] = QStringLiteral("12 - Largo");
    QString conexion;
    impresoras.al_imprimir = [&] { conexion = ajuste("ConexionTicket1"); };
    t = ticket_nuevo({ { "CAFE", "1", "2" } });
    const QString numero = t->bdCampo[0];
    t->btnTerminar_Click();
    EXPECT_EQ(impresoras.trabajos, (QStringList { "guarda", "impresora2", "12|" + numero + "|1|0|0|1|0", "restaura" }));
    EXPECT_EQ(conexion, u"[Windows]. Cocina HP");
    EXPECT_EQ(ajuste("ConexionTicket1"), u"");
    EXPECT_EQ(registro(), QStringList { "8|" + numero + "|Tickets Final Impresora 2|2" });
    EXPECT_EQ(t->CodigoFormatoImpresora[1], 12);

    // A printer that refuses: told, not logged, and the charge goes on.
    impresoras.trabajos.clear();
    impresoras.fallan = { 1 };
    guion.resultados["ImprimirTicket1"] = true;
    t = ticket_nuevo({ { "CAFE", "1", "2" } });
    const QString otro = t->bdCampo[0];
    t->btnTerminar_Click();
    EXPECT_EQ(impresoras.trabajos.size(), 5);
    EXPECT_EQ(registro().size(), 1);
    EXPECT_EQ(textos().filter(QStringLiteral("No se ha podido imprimir en la impresora")).size(), 2);
    EXPECT_FALSE(cabecera(otro.toInt())["Aplazado"].toBool());

    // Receipt printer models picked while printer 1's connection is still a
    // system printer: each receipt on its printer's port, printer 2's with
    // its own port and codes; nothing of the old connection is kept.
    impresoras.trabajos.clear();
    impresoras.fallan.clear();
    tpv("ConexionTicket1", QStringLiteral("[Windows]. Caja"));
    guion.resultados["ImprimirModelo2"] = QStringLiteral("BPM");
    QStringList conexiones;
    impresoras.al_imprimir = [&] { conexiones << ajuste("ConexionTicket1"); };
    t = ticket_nuevo({ { "CAFE", "1", "2" } });
    const QString tercero = t->bdCampo[0];
    t->btnTerminar_Click();
    EXPECT_EQ(impresoras.trabajos,
        (QStringList { "5|" + tercero + "|1|0|0|1|0", "guarda", "impresora2", "12|" + tercero + "|2|0|0|1|0",
            "restaura" }));
    EXPECT_EQ(conexiones, (QStringList { "", "" }));
    EXPECT_EQ(ajuste("ConexionTicket1"), u"");
    EXPECT_EQ(ajuste("Impresora2Modelo"), u"BPM");
}

// A charge whose payment window was left as it opened, printer 1 on a queue
// the system did not list then: its receipt goes to that queue (its failure
// said), printer 2's through printer 1's keys while it prints, and the
// printer settings are afterwards as the options left them.
TEST_F(TicketCobro, UnCobroNoCambiaLasImpresorasQueNadieCambio)
{
    const std::vector<std::pair<const char*, QString>> guardados { { "ConexionTicket1", "[Windows]. Caja" },
        { "TicketModelo", "EPSON TM-T20" }, { "ConexionTicket2", "" }, { "Impresora2Modelo", "BPM" } };
    for (const auto& [k, v] : guardados)
        tpv(k, v);
    guion.resultados["ImprimirModelo1"] = QStringLiteral("[Windows]. Caja");
    guion.resultados["ImprimirTicket2"] = true;
    guion.resultados["ImprimirModelo2"] = QStringLiteral("BPM");
    guion.resultados["ImprimirFormato2"] = QStringLiteral("12 - Largo");
    guion.resultados["CambiaModelo1"] = false;
    guion.resultados["CambiaModelo2"] = false;
    impresoras.fallan = { 1 };
    QStringList conexiones;
    impresoras.al_imprimir = [&] { conexiones << ajuste("ConexionTicket1"); };
    auto t = ticket_nuevo({ { "CAFE", "1", "2" } });
    t->btnTerminar_Click();
    EXPECT_EQ(conexiones, (QStringList { "[Windows]. Caja", "" }));
    EXPECT_EQ(textos().filter(QStringLiteral("No se ha podido imprimir en la impresora 1")).size(), 1);
    for (const auto& [k, v] : guardados)
        EXPECT_EQ(ajuste(k), v) << k;
}

// The final tickets through the real print engine to a receipt port that is
// a plain file, with a receipt format of the test's own.
TEST_F(TicketCobro, TicketsFinalesAUnFicheroDelPuerto)
{
    impresion::instala_pausa_impresion([](int32_t) {});
    estado().CapturaErrores = true; // as the program runs
    fila(QStringLiteral("Formatos Impresion Documentos"),
        { { "Codigo", 905 }, { "Descripcion", "Recibo" }, { "Fichero", "Tickets de Venta" }, { "Ticket", true },
            { "Longitud Descripcion", 10 } });
    int n = 0;
    for (const auto& [ubicacion, campo, texto, v, h] :
        { std::tuple { "Cabecera", "Texto Fijo", "BAR PEPE", 1, 1 }, std::tuple { "Detalle", "Cantidad", "", 0, 3 },
            std::tuple { "Detalle", "Descripcion", "", 0, 5 }, std::tuple { "Pie", "Texto Fijo", "GRACIAS", 1, 1 } })
        fila(QStringLiteral("Campos Impresion Documentos"),
            { { "Codigo", 905 }, { "Linea", ++n }, { "Ubicacion", ubicacion }, { "Campo", campo }, { "Texto", texto },
                { "Vertical", v }, { "Horizontal", h }, { "Alineacion", "Izquierda" }, { "Fuente", "Courier New" },
                { "Tamaño", 8 }, { "Color", "Negro" } });
    const QString ruta = entorno.path(QStringLiteral("tickets.prn"));
    tpv("TicketPuerto", ruta);
    tpv("RetardoPuertoImpresion", QStringLiteral("0"));
    guion.resultados["ImprimirFormato1"] = QStringLiteral("905 - Recibo");
    auto cobra = [&] {
        auto t = ticket_nuevo({ { "CAFE", "1", "1,50" } });
        t->impresion = nullptr;
        t->btnTerminar_Click();
    };

    // Two charges: both receipts whole, one after the other.
    cobra();
    cobra();
    EXPECT_TRUE(textos().filter(QStringLiteral("No se ha podido imprimir")).isEmpty())
        << textos().join(u'|').toStdString();
    EXPECT_EQ(ajuste("ConexionTicket1"), u"");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The footer ends with the paper cut, none on this printer.
    const QByteArray recibo("BAR PEPE\r\n1,00  CAFE\r\nGRACIAS\r\n\r\n");
    const QByteArray todo = f.readAll();
    EXPECT_EQ(todo, recibo + recibo) << todo.toStdString();
    EXPECT_EQ(registro().filter(QStringLiteral("Tickets Final Impresora 1")).size(), 2);

    // What cannot print says why, in the box and in LOG.
    WorkingFolderLog log(entorno.folder());
    struct Caso {
        QString formato, puerto, causa;
    } casos[] = {
        { QString(), ruta, QStringLiteral("No hay formato de impresión elegido para la impresora 1.") },
        { QStringLiteral("77 - Borrado"), ruta, QStringLiteral("No existe el formato de impresión 77.") },
        { QStringLiteral("905 - Recibo"), entorno.path(QStringLiteral("no/hay/tickets.prn")),
            entorno.path(QStringLiteral("no/hay/tickets.prn")) },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.causa.toStdString());
        entorno.windows().clear();
        guion.resultados["ImprimirFormato1"] = k.formato;
        tpv("TicketPuerto", k.puerto);
        cobra();
        const QStringList avisos = textos().filter(QStringLiteral("No se ha podido imprimir en la impresora 1"));
        ASSERT_EQ(avisos.size(), 1) << textos().join(u'|').toStdString();
        EXPECT_TRUE(avisos[0].contains(k.causa)) << avisos[0].toStdString();
        EXPECT_TRUE(log.text().contains(k.causa));
    }
}

TEST_F(TicketCobro, ComandasPendientesTrasCobrar)
{
    tpv("chkImprimirComan", "Si");
    guion.resultados["ImprimirTicket1"] = false;
    struct Caso {
        const char* copias;
        QStringList trabajos; // after the ticket's number: printer|mode|bar|mark|all
    };
    for (const Caso& c : std::vector<Caso> { { "3", { "6|2|1|0|0|0", "6|2|1|0|0|0", "6|2|1|0|1|0", "7|3|1|0|1|0" } },
             { "x", { "6|2|1|0|1|0", "7|3|1|0|1|0" } } }) {
        SCOPED_TRACE(c.copias);
        tpv("CopiasCocina", QString::fromUtf8(c.copias));
        impresoras.trabajos.clear();
        auto t = ticket_nuevo({ { "COCIDO", "2", "9" }, { "POSTRE", "1", "4" }, { "CAFE", "1", "1" } });
        const int numero = t->bdCampo[0].toInt();
        t->btnTerminar_Click();
        QStringList esperado;
        for (const QString& s : c.trabajos)
            esperado << s.section(u'|', 0, 0) + u'|' + QString::number(numero) + u'|' + s.section(u'|', 1);
        EXPECT_EQ(impresoras.trabajos, esperado);
        EXPECT_EQ(cantidades_impresas(numero), (QStringList { "COCIDO/2", "POSTRE/1", "CAFE/0" }));
    }
    // A combination line sends the bar order when no bar article is pending.
    impresoras.trabajos.clear();
    auto t = ticket_nuevo({ { "CAFE+AGUA", "1", "2" } });
    const QString numero = t->bdCampo[0];
    t->btnTerminar_Click();
    EXPECT_EQ(impresoras.trabajos, QStringList { "8|" + numero + "|1|1|1|1|0" });
}

// The payment is taken but the save fails: the screen says so and keeps
// the payment, and the next press stores it without a second payment.
TEST_F(TicketCobro, GuardadoFallidoConservaElPago)
{
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 1, 1.1), lin("AGUA", 1, 1) });
    auto t = caja();
    muestra(*t, 100001);
    t->tras_linea_grabada = [](int linea) {
        if (linea == 2)
            throw VqError(err::DatabaseLocked, QStringLiteral("disco lleno"));
    };
    t->btnTerminar_Click();
    EXPECT_TRUE(textos().filter(QStringLiteral("disco lleno")).size() == 1);
    EXPECT_TRUE(textos().last().startsWith(QStringLiteral("El cobro no se ha podido guardar")));
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(t->PanelTicket[4], u"COBRANDO");
    EXPECT_EQ(t->texFP[1], u"Efectivo");
    EXPECT_TRUE(registro().isEmpty());

    t->tras_linea_grabada = nullptr;
    t->btnTerminar_Click();
    EXPECT_EQ(guion.abiertas, 1);
    EXPECT_FALSE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(cabecera(100001)["Entrega"].toDouble(), 20.0);
    EXPECT_FALSE(t->CobroPendiente.has_value());

    // A kept payment never pays another ticket: once the screen moves on,
    // the next charge asks for its payment.
    t->tras_linea_grabada = [](int) { throw VqError(err::DatabaseLocked, QStringLiteral("disco lleno")); };
    pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("1"), QStringLiteral("2"));
    t->calcula_totales();
    t->btnTerminar_Click();
    ASSERT_TRUE(t->CobroPendiente.has_value());
    t->tras_linea_grabada = nullptr;
    t->cancela_ticket();
    pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("1"), QStringLiteral("2"));
    t->calcula_totales();
    t->btnTerminar_Click();
    EXPECT_EQ(guion.abiertas, 3);
}

// Two terminals show one parked ticket they only browsed to. The ticket is
// taken before a payment window opens (a cash machine may take the money in
// it): the second terminal's charge is refused before its window, never after
// the money was taken, and the ticket is charged once.
TEST_F(TicketCobro, DosTerminalesCobranElMismoTicket)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 4 }, { "Descripcion", "Terraza" } });
    ticket_bd(100001, { { "Aplazado", true }, { "Cliente", 20 } }, { lin("CAFE", 2, 10) });
    tpv("fidelizacion", QStringLiteral("5"));
    guion.resultados["Resultado1"] = QStringLiteral("20");
    const QString ruta = carpeta.ruta(kEmpresa01);
    std::shared_ptr<db::Database> otraConexion = db::Database::open(ruta);
    auto a = caja(QStringLiteral("3"));
    auto b = caja(QStringLiteral("4"));
    muestra(*a, 100001);
    estado().BaseDatosEmpresa = otraConexion;
    muestra(*b, 100001);
    guion.durante = [&] {
        guion.durante = nullptr;
        const auto propia = estado().BaseDatosEmpresa;
        estado().BaseDatosEmpresa = base;
        a->btnTerminar_Click();
        estado().BaseDatosEmpresa = propia;
    };
    guion.resultados["ImporteEntrega"] = QStringLiteral("50,00");
    b->btnTerminar_Click();
    estado().BaseDatosEmpresa = base;

    EXPECT_EQ(guion.abiertas, 1) << "terminal 3 opened no payment window";
    EXPECT_TRUE(textos().contains(
        QStringLiteral("Este ticket ya se encuentra en uso en \r\n\r\nTerraza\r\n\r\nCierre el ticket para poder abrirlo aquí")));
    EXPECT_FALSE(textos().join(u'|').contains(QStringLiteral("El cobro no se ha podido guardar")));
    EXPECT_FALSE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(cabecera(100001)["Entrega"].toDouble(), 50.0);
    EXPECT_EQ(saldo(20), 4.0) << "credited once";
    EXPECT_EQ(registro().size(), 1);
    EXPECT_FALSE(a->CobroPendiente.has_value());
    EXPECT_FALSE(b->CobroPendiente.has_value());
}

// A ticket another terminal holds, shown here by navigation: the charge is
// refused before the payment window, and the ticket stays parked and held.
TEST_F(TicketCobro, TicketEnUsoNoAbreLaVentanaDeCobro)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 5 }, { "Descripcion", "Barra" } });
    ticket_bd(100001, { { "Aplazado", true }, { "flag", "5" } }, { lin("CAFE", 2, 10) });
    auto t = caja(QStringLiteral("3"));
    muestra(*t, 100001);
    t->btnTerminar_Click();
    EXPECT_EQ(guion.abiertas, 0);
    ASSERT_FALSE(textos().isEmpty());
    EXPECT_EQ(textos().last(),
        QStringLiteral("Este ticket ya se encuentra en uso en \r\n\r\nBarra\r\n\r\nCierre el ticket para poder abrirlo aquí"));
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"5");
    EXPECT_FALSE(t->CobroPendiente.has_value());
}

// The refusal of a ticket another terminal holds is said even when the name
// of that terminal cannot be read (the server gone as the charge asks): the
// terminal is named by its number and nothing escapes the button.
TEST_F(TicketCobro, TicketEnUsoSeRehusaAunqueNoSeLeaElTerminal)
{
    ticket_bd(100001, { { "Aplazado", true }, { "flag", "5" } }, { lin("CAFE", 2, 10) });
    auto t = caja(QStringLiteral("3"));
    muestra(*t, 100001);
    base->execute(QStringLiteral("DROP TABLE [Terminales]"));
    EXPECT_NO_THROW(t->btnTerminar_Click());
    EXPECT_EQ(guion.abiertas, 0);
    ASSERT_FALSE(textos().isEmpty());
    EXPECT_EQ(textos().last(),
        QStringLiteral("Este ticket ya se encuentra en uso en \r\n\r\nel terminal 5\r\n\r\nCierre el ticket para poder "
                       "abrirlo aquí"));
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"5");
}

// Message boxes as scripted, with an action run when one shows a text.
struct MensajesConAccion : ScriptedWindowServices {
    QString texto;
    std::function<void()> accion;
    MsgResult messageBox(const MessageRequest& request) override
    {
        if (accion && request.text.startsWith(texto))
            std::exchange(accion, nullptr)();
        return ScriptedWindowServices::messageBox(request);
    }
};

// Another terminal charges the ticket between the checks of the save and its
// write (here while the invoice notice is on screen): the check made again
// inside the write refuses it, and neither the ticket, the invoice nor the
// balance is written.
TEST_F(TicketCobro, CobradoPorOtroTerminalAntesDeEscribir)
{
    ticket_bd(100001, { { "Aplazado", true }, { "Cliente", 20 } }, { lin("CAFE", 1, 3000) });
    tpv("fidelizacion", QStringLiteral("5"));
    guion.resultados["Resultado1"] = QStringLiteral("20");
    MensajesConAccion mensajes;
    mensajes.texto = QStringLiteral("La Cuenta excede de ");
    mensajes.accion = [&] {
        base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = 0, [Entrega] = 77 "
                                     "WHERE [Numero] = 100001"));
    };
    setServices(&mensajes);
    auto t = caja();
    muestra(*t, 100001);
    t->btnTerminar_Click();
    setServices(&entorno.windows());

    EXPECT_TRUE(mensajes.messages().contains(QStringLiteral("Tickets ya Cobrado no se puede modificar")));
    EXPECT_EQ(cabecera(100001)["Entrega"].toDouble(), 77.0);
    EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|3000" });
    EXPECT_TRUE(numeros(QStringLiteral("Cabecera Facturas de Venta")).isEmpty());
    EXPECT_EQ(saldo(20), 3.0);
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_FALSE(t->CobroPendiente.has_value());
}

// Another terminal writes to the file while the payment window is open,
// after the ticket was taken here: the save goes on with the ticket and the
// articles as they are stored now, not as the hold read them. A line
// changed meanwhile refuses the charge; an article that keeps no stock since
// moves none.
TEST_F(TicketCobro, LoEscritoPorOtroTerminalDuranteElCobroCuenta)
{
    ticket_bd(100001, { { "Aplazado", true } }, { lin("COCIDO", 1, 9) });
    ticket_bd(100002, { { "Aplazado", true } }, { lin("COCIDO", 1, 9) });
    std::shared_ptr<db::Database> otra = db::Database::open(carpeta.ruta(kEmpresa01));
    const auto escribe_alli = [&](const char* sql) {
        guion.durante = [&otra, sql] { otra->execute(QString::fromUtf8(sql)); };
    };
    auto t = caja();

    muestra(*t, 100001);
    escribe_alli("UPDATE [Lineas Tickets de Venta] SET Precio = 8 WHERE Numero = 100001");
    t->btnTerminar_Click();
    EXPECT_TRUE(textos().contains(
        QStringLiteral("Otro terminal ha cambiado el ticket 100001. Se muestra de nuevo como está guardado.")));
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(lineas(100001), QStringList { "1|COCIDO|1|8" });
    EXPECT_EQ(stock("COCIDO"), 100.0);

    // Three on the screen where one was stored.
    muestra(*t, 100002);
    pon_linea(*t, 1, QStringLiteral("COCIDO"), QStringLiteral("3"), QStringLiteral("9"));
    t->calcula_totales();
    escribe_alli("UPDATE Articulos SET [No Actualizar Stock] = True WHERE Referencia = 'COCIDO'");
    t->btnTerminar_Click();
    EXPECT_FALSE(cabecera(100002)["Aplazado"].toBool());
    EXPECT_EQ(lineas(100002), QStringList { "1|COCIDO|3|9" });
    EXPECT_EQ(stock("COCIDO"), 100.0);
}

// Run by CobroInterrumpido in a child process: charges the parked ticket on
// the file named in the environment and stops for good in the middle of
// writing its lines.
TEST(TicketCobroHijo, CobraYSeDetiene)
{
    const QString ruta = qEnvironmentVariable("VQ_COBRO_FICHERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of CobroInterrumpido";
    TestEnvironment env;
    abre_empresa_hijo(ruta);
    estado().ClienteTickets = 1;
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("fidelizacion"), QStringLiteral("5"));
    GuionCobro guion;
    guion.resultados = { { "Eleccion", true }, { "Resultado1", "20" }, { "FormaPago", "Tarjeta" },
        { "ImporteEntrega", "20,00" } };
    g_guion = &guion;
    registra_formulario(QStringLiteral("frmTerminarTicketso"), [] { return new CobroGuionado; });
    DialogosCobro dialogos;
    ImpresorasFalsas impresoras;
    TicketPantalla t;
    t.CajaActual = 1;
    t.dialogos = &dialogos;
    t.impresion = &impresoras;
    t.configura_rejilla();
    t.Form_Load();
    t.TerminalActual = QStringLiteral("3");
    t.TicketsNavegacion.findFirst(100001);
    t.PrimeraVez = false;
    t.cargar_ticket();
    t.tras_linea_grabada = se_detiene_en_linea(2);
    t.btnTerminar_Click();
}

TEST_F(TicketCobro, CobroInterrumpidoDejaElTicketAplazado)
{
    ticket_bd(100001, { { "Aplazado", true }, { "Cliente", 20 } }, { lin("CAFE", 2, 10), lin("AGUA", 1, 1), lin("CAFE", 1, 1) });
    base->execute(QStringLiteral("UPDATE [Articulos] SET [Stock] = 97 WHERE [Referencia] = 'CAFE'"));
    const QString ruta = carpeta.ruta(kEmpresa01);
    estado().BaseDatosEmpresa.reset();
    base.reset();
    ASSERT_NO_FATAL_FAILURE(mata_hijo_a_mitad("VQ_COBRO_FICHERO", ruta, QStringLiteral("TicketCobroHijo.*")));

    base = db::Database::open(ruta);
    estado().BaseDatosEmpresa = base;
    const QVariantMap h = cabecera(100001);
    EXPECT_TRUE(h["Aplazado"].toBool());
    EXPECT_EQ(h["Forma de Pago"].toString(), u"Efectivo");
    EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|2|10", "2|AGUA|1|1", "3|CAFE|1|1" }));
    EXPECT_EQ(saldo(20), 3.0);
    EXPECT_EQ(stock("CAFE"), 97);
}

// ---------------------------------------------------------------- print buttons

TEST_F(TicketCobro, ComandaDeCocinaConCopiasYReenvio)
{
    tpv("CopiasCocina", "2");
    tpv("chkCopiaCocina3", "Si");
    tpv("NoMostrarMensajesAplazados", "Si");
    tpv("NoAñadirAplazados", "Si");
    ticket_bd(100001, { { "Aplazado", true } }, { lin("COCIDO", 2, 9), lin("POSTRE", 1, 4) });
    auto t = caja();
    muestra(*t, 100001);
    t->btnImpresora2_Click();
    EXPECT_EQ(impresoras.trabajos, (QStringList { "6|100001|3|1|0|0|1", "6|100001|2|1|0|0|1", "6|100001|2|1|0|1|0",
                                       "7|100001|3|1|0|1|0" }));
    EXPECT_EQ(cantidades_impresas(100001), (QStringList { "COCIDO/2", "POSTRE/1" }));
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());

    // Nothing new: nothing prints. A line added later goes alone, and a
    // kitchen printer that refuses it leaves it to send and says so.
    impresoras.trabajos.clear();
    t->btnImpresora2_Click();
    EXPECT_TRUE(impresoras.trabajos.isEmpty());
    pon_linea(*t, 3, QStringLiteral("COCIDO"), QStringLiteral("1"), QStringLiteral("9"));
    t->calcula_totales();
    impresoras.fallan = { 2 };
    const qsizetype antes = textos().size();
    t->btnImpresora2_Click();
    EXPECT_EQ(cantidades_impresas(100001), (QStringList { "COCIDO/2", "POSTRE/1", "COCIDO/0" }));
    EXPECT_TRUE(textos().last().startsWith(QStringLiteral("No se ha podido imprimir en la impresora 2")));
    // Said once for the press, not once more after the copies.
    EXPECT_EQ(textos().mid(antes).filter(QStringLiteral("No se ha podido imprimir en la impresora 2")).size(), 1)
        << textos().mid(antes).join(u'|').toStdString();
    impresoras.fallan.clear();
    impresoras.trabajos.clear();
    t->btnImpresora2_Click();
    EXPECT_EQ(impresoras.trabajos.last(), u"6|100001|2|1|0|1|0");
    EXPECT_EQ(cantidades_impresas(100001), (QStringList { "COCIDO/2", "POSTRE/1", "COCIDO/1" }));
    EXPECT_TRUE(registro().isEmpty());

    // A printer that refuses both the copy of the kitchen order and its own
    // order is said once for the press too.
    pon_linea(*t, 4, QStringLiteral("COCIDO"), QStringLiteral("1"), QStringLiteral("9"));
    pon_linea(*t, 5, QStringLiteral("POSTRE"), QStringLiteral("1"), QStringLiteral("4"));
    t->calcula_totales();
    impresoras.fallan = { 3 };
    const qsizetype antes3 = textos().size();
    t->btnImpresora2_Click();
    EXPECT_EQ(textos().mid(antes3).filter(QStringLiteral("No se ha podido imprimir en la impresora 3")).size(), 1)
        << textos().mid(antes3).join(u'|').toStdString();
    EXPECT_EQ(cantidades_impresas(100001), (QStringList { "COCIDO/2", "POSTRE/1", "COCIDO/1", "COCIDO/1", "POSTRE/0" }));
}

TEST_F(TicketCobro, CuentaDeUnTicketAplazado)
{
    tpv("chkImpresora2Comprobante", "Si");
    tpv("NoMostrarMensajesAplazados", "Si");
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 2, 1.5) });
    auto t = caja();
    muestra(*t, 100001);
    bool modo = false;
    impresoras.al_imprimir = [&] { modo = estado().ImprimiendoComprobante; };
    t->btnComprobante_Click();
    EXPECT_EQ(impresoras.trabajos, QStringList { "9|100001|2|1|0|1|0" });
    EXPECT_TRUE(modo);
    EXPECT_FALSE(estado().ImprimiendoComprobante);
    EXPECT_EQ(cabecera(100001)["Documento"].toString(), u"Comprobante");
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(registro(), QStringList { "8|100001|Comprobante|3" });
    EXPECT_TRUE(t->SeguirTrasAplazar);

    // A printer that refuses the bill: told, nothing logged.
    muestra(*t, 100001);
    impresoras.fallan = { 2 };
    t->btnComprobante_Click();
    EXPECT_TRUE(textos().last().startsWith(QStringLiteral("No se ha podido imprimir en la impresora 2")));
    EXPECT_EQ(registro().size(), 1);
}

TEST_F(TicketCobro, ReciboYReimpresion)
{
    ticket_bd(100001, { { "Aplazado", false } }, { lin("CAFE", 2, 1.5) });
    ticket_bd(100002, { { "Aplazado", true } }, { lin("CAFE", 1, 1.5) });
    auto t = caja();
    t->CodigoFormatoImpresora[1] = 12;
    muestra(*t, 100001);
    // The receipt of a closed ticket: the bill format on printer 1, no log
    // row, and the ticket stays charged.
    t->btnComprobante_Click();
    t->btnImprimir_Click();
    EXPECT_EQ(impresoras.trabajos, (QStringList { "9|100001|1|0|0|1|0", "12|100001|1|0|0|1|0" }));
    EXPECT_FALSE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_TRUE(textos().isEmpty());

    // A parked ticket is reprinted only when the settings allow it, with the
    // bar format the settings hold at that moment.
    impresoras.trabajos.clear();
    muestra(*t, 100002);
    t->btnImprimir_Click();
    EXPECT_EQ(textos().last(), u"Solo se pueden imprimir tickets cerrados.");
    tpv("ImprimirAplazados", "Si");
    tpv("FormatoImpresoraBarra", "14 - Barra nueva");
    t->btnImprimir_Click();
    EXPECT_EQ(impresoras.trabajos, QStringList { "14|100002|1|0|0|1|0" });
    EXPECT_EQ(registro(), QStringList { "8|100002|Reimpresion Aplazados|1,5" });

    t->btnFacturarTicket_Click();
    EXPECT_EQ(cobro.pedidos.last(), u"facturar 1");
}

TEST_F(TicketCobro, AtajoDeReimpresionConLaSegundaImpresora)
{
    ticket_bd(100001, { { "Aplazado", false } }, { lin("CAFE", 2, 1.5) });
    ticket_bd(100002, { { "Aplazado", true } }, { lin("CAFE", 1, 1.5) });
    struct Caso {
        const char* nombre;
        int numero;
        const char* segunda; // Impresora2Activar
        const char* noFinales2; // NoTicketsFinales2
        bool sinLineasSegunda; // every article kept off the second printer
        QStringList trabajos;
    };
    const QStringList una { "12|100001|1|0|0|0|0" };
    const QStringList dos { "12|100001|1|0|0|0|0", "guarda", "impresora2", "6|100001|1|0|0|0|0", "restaura" };
    for (const Caso& c : std::vector<Caso> {
             { "aplazado: nada", 100002, "Si", "", false, {} },
             { "sin segunda impresora", 100001, "No", "", false, una },
             { "con segunda impresora", 100001, "Si", "", false, dos },
             { "finales fuera de la segunda", 100001, "Si", "Si", false, una },
             { "lineas fuera de la segunda", 100001, "Si", "", true, una },
         }) {
        SCOPED_TRACE(c.nombre);
        tpv("Impresora2Activar", QString::fromLatin1(c.segunda));
        tpv("NoTicketsFinales2", QString::fromLatin1(c.noFinales2));
        base->execute(QStringLiteral("UPDATE [Articulos] SET [No Segunda Impresora] = ?"), { c.sinLineasSegunda });
        auto t = caja();
        t->CodigoFormatoImpresora[1] = 12;
        t->CodigoFormatoImpresora[2] = 6;
        muestra(*t, c.numero);
        impresoras.trabajos.clear();
        t->reimprimir_ticket();
        EXPECT_EQ(impresoras.trabajos, c.trabajos);
        EXPECT_TRUE(textos().isEmpty());
    }
    // A second printer that refuses the job is told, and the first printer
    // is current again.
    tpv("Impresora2Activar", QStringLiteral("Si"));
    tpv("NoTicketsFinales2", QString());
    base->execute(QStringLiteral("UPDATE [Articulos] SET [No Segunda Impresora] = ?"), { false });
    auto t = caja();
    t->CodigoFormatoImpresora[1] = 12;
    muestra(*t, 100001);
    impresoras.fallan = { 1 };
    impresoras.trabajos.clear();
    t->reimprimir_ticket();
    EXPECT_EQ(impresoras.trabajos.last(), u"restaura");
    EXPECT_TRUE(textos().value(0).startsWith(QStringLiteral("No se ha podido imprimir en la impresora 1")));
    EXPECT_TRUE(textos().value(1).startsWith(QStringLiteral("No se ha podido imprimir en la impresora 2")));

    // A second printer whose job stops on an error says it once.
    impresoras.fallan.clear();
    impresoras.al_imprimir = [&] {
        if (impresoras.trabajos.contains(QStringLiteral("impresora2")))
            throw VqError(err::Generic, QStringLiteral("Impresora fuera de línea"));
    };
    impresoras.trabajos.clear();
    const qsizetype antes = textos().size();
    t->reimprimir_ticket();
    impresoras.al_imprimir = nullptr;
    EXPECT_EQ(impresoras.trabajos.last(), u"restaura");
    const QStringList dichos = textos().mid(antes);
    ASSERT_EQ(dichos.filter(QStringLiteral("Impresora fuera de línea")).size(), 1) << dichos.join(u'|').toStdString();
    EXPECT_EQ(dichos.size(), 1) << dichos.join(u'|').toStdString();
}

// ---------------------------------------------------------------- the drawer button

TEST_F(TicketCobro, BotonDelCajon)
{
    struct Caso {
        const char* maquina; // the machine switched on, or ""
        bool motivos; // the reasons panel, else the machine's
    };
    for (const Caso& c : std::vector<Caso> { { "", true }, { "ActivarCashKeeper", false }, { "ActivarCashdro", false },
             { "ActivarCashLogy", false }, { "ActivarCashBIP", false } }) {
        SCOPED_TRACE(c.maquina);
        for (const char* m : { "ActivarCashKeeper", "ActivarCashdro", "ActivarCashLogy", "ActivarCashBIP" })
            entorno.settingsStore().save(QStringLiteral("Opciones"), QString::fromLatin1(m),
                qstrcmp(m, c.maquina) == 0 ? QStringLiteral("Si") : QStringLiteral("No"));
        auto t = caja();
        t->btnCajon_Click();
        EXPECT_EQ(t->frmCajonVisible, c.motivos);
        EXPECT_EQ(t->frmCashkeeperVisible, !c.motivos);
    }
    // Cashlogy not connected yet: its change waits for it.
    entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashLogy"), QStringLiteral("Si"));
    auto t = caja();
    dispositivos::cashlogy().CashlogyActivo = false;
    t->CmdCKCambio_Click();
    EXPECT_EQ(textos(), QStringList { "espere que se inicie el cajón" });
    t->cmdCKCerrar_Click();
    EXPECT_FALSE(t->frmCashkeeperVisible);
}

TEST_F(TicketCobro, MotivoDelCajonQuedaEnElRegistro)
{
    auto t = caja();
    t->CajaActual = 2;
    t->comCamarero = QStringLiteral("3 - LUIS");
    t->btnCajon_Click();
    t->cmdMoCajon_Click(QStringLiteral("Arqueo"));
    EXPECT_FALSE(t->frmCajonVisible);
    auto c = base->openCursor(QStringLiteral("SELECT [Operacion], [Camarero], [Ticket], [Referencia], "
                                             "[Descripcion], [Cantidad] FROM [Logusuarios]"));
    ASSERT_FALSE(c->eof());
    EXPECT_EQ(c->value(0).toInt(), 6);
    EXPECT_EQ(c->value(1).toInt(), 3);
    EXPECT_EQ(c->value(2).toInt(), 0);
    EXPECT_EQ(c->value(3).toString(), QStringLiteral(" "));
    EXPECT_EQ(c->value(4).toString(), QStringLiteral("Arqueo Caja: 2"));
    EXPECT_EQ(c->value(5).toInt(), 0);
}

// The drawer and "Gastos" through a CashDro in a temporary folder.
class CajonCashDro : public TicketCobro {
protected:
    void SetUp() override
    {
        TicketCobro::SetUp();
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {}, { QStringLiteral("C91") });
        estado().UsuarioActual = QStringLiteral("ANA");
        entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("EnlaceCashDrop"), maquina.path());
        dispositivos::prepara_carpeta_cashdro();
        dispositivos::cashdro().reloj = [] { return QDateTime(QDate(2026, 12, 16), QTime(5, 30, 7)); };
        t = caja();
        t->CajaActual = 2;
        t->comCamarero = QStringLiteral("3 - LUIS");
    }
    void maquina_activa(const char* clave)
    {
        entorno.settingsStore().save(QStringLiteral("Opciones"), QString::fromLatin1(clave), QStringLiteral("Si"));
    }
    QStringList ficheros() const { return QDir(maquina.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir maquina;
    std::unique_ptr<TicketPantalla> t;
};

TEST_F(CajonCashDro, SoloBipMuestraElPanelYNoHaceNada)
{
    entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashDro"), QStringLiteral("si"));
    t->btnCajon_Click();
    EXPECT_TRUE(t->frmCajonVisible); // a switch is on only with "Si"
    maquina_activa("ActivarCashBIP");
    t->btnCajon_Click();
    EXPECT_TRUE(t->frmCashkeeperVisible);
    // BIP: change and pay-in do nothing, nor does "Gastos".
    t->CmdCKCambio_Click();
    t->CmdCKIngresos_Click();
    t->btnTeclado_Click();
    EXPECT_EQ(cobro.pedidos, QStringList());
    EXPECT_EQ(ficheros(), QStringList());
    EXPECT_EQ(textos(), QStringList());
}

TEST_F(CajonCashDro, GastosPorMaquinaYDerecho)
{
    // Without a machine: the expenses file, only with the right.
    t->btnTeclado_Click();
    EXPECT_EQ(cobro.pedidos, QStringList { "gastos" });
    estado().UsuarioActual = QStringLiteral("LUIS");
    cobro.pedidos.clear();
    t->btnTeclado_Click();
    EXPECT_EQ(cobro.pedidos, QStringList());
    EXPECT_EQ(textos(), QStringList { "El usuario actual LUIS no tiene acceso a esta opción." });

    // Through the CashDro: the right too, then the pad and the keyboard, and
    // the whole amount in cents (past the 327,67 of a 16-bit count).
    maquina_activa("ActivarCashDro");
    cobro.numeros = { QStringLiteral("500"), QStringLiteral("500") };
    cobro.textos = { QStringLiteral("Hielo"), QStringLiteral("Hielo") };
    t->btnTeclado_Click();
    EXPECT_EQ(ficheros(), QStringList());
    EXPECT_EQ(cobro.pedidos, QStringList());
    estado().UsuarioActual = QStringLiteral("ANA");
    t->btnTeclado_Click();
    EXPECT_EQ(cobro.pedidos, (QStringList { "teclado numerico 3 ", "teclado  0" }));
    ASSERT_EQ(ficheros(), QStringList { "P161226350_053007.TXT" });
    QFile f(QDir(maquina.path()).filePath(ficheros()[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("50000\r\n"));
    EXPECT_EQ(dispositivos::cashdro().ConceptoPagoCashDro, QStringLiteral("Hielo"));
    ASSERT_TRUE(t->tmrDrop);
    EXPECT_TRUE(t->tmrDrop->activa());

    // A cancelled pad pays nothing.
    f.remove();
    cobro.numeros.clear();
    t->btnTeclado_Click();
    EXPECT_EQ(ficheros(), QStringList());
}

TEST_F(CajonCashDro, IngresoConEsperaLimitadaYMaquinaOcupada)
{
    maquina_activa("ActivarCashDro");
    t->CmdCKIngresos_Click();
    ASSERT_EQ(ficheros().size(), 1);
    ASSERT_TRUE(t->tmrDrop);
    EXPECT_TRUE(t->tmrDrop->activa());
    // No reply: the screen stops waiting once the limit has passed, and says so.
    for (int i = 0; i < 501 && t->tmrDrop->activa(); ++i)
        t->tmrDrop->comprueba();
    EXPECT_FALSE(t->tmrDrop->activa());
    EXPECT_EQ(textos(), QStringList { "El CashDro no ha respondido: se ha retirado la petición." });
    EXPECT_EQ(ficheros(), QStringList());

    // The machine busy with another operation: nothing is written and the
    // screen does not wait for a reply that cannot come.
    QFile ocupado(QDir(maquina.path()).filePath(QStringLiteral("x.blc")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    t->CmdCKIngresos_Click();
    EXPECT_EQ(ficheros(), QStringList { "x.blc" });
    EXPECT_FALSE(t->tmrDrop->activa());
    EXPECT_EQ(textos().last(), QStringLiteral("Cajón ocupado con otra operación"));
}

// ---------------------------------------------------------------- a commit whose end is unknown

namespace {

// The company on the test server, behind a link that breaks inside a commit.
class TicketTrasEnlace : public ServidorTrasEnlace, public TicketCobro {
protected:
    void SetUp() override
    {
        if (!hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        TicketCobro::SetUp();
    }
    // The commit reaches the server before the link breaks (stored), or
    // is lost with it (not stored).
    static constexpr std::pair<EnlaceCortable::Commit, bool> kCortes[]
        = { { EnlaceCortable::Commit::Llega, true }, { EnlaceCortable::Commit::SePierde, false } };
    // The same, of a new ticket and of a parked one this terminal holds.
    struct Caso {
        int aplazado; // the parked ticket's number; 0: a new ticket
        EnlaceCortable::Commit corte;
        bool guardado;
    };
    static constexpr Caso kCasos[] = {
        { 0, EnlaceCortable::Commit::Llega, true },
        { 0, EnlaceCortable::Commit::SePierde, false },
        { 100050, EnlaceCortable::Commit::Llega, true },
        { 100051, EnlaceCortable::Commit::SePierde, false },
    };
};

} // namespace

// The save of a new ticket whose commit cannot learn its end: the ticket
// stays new on the screen, told as not known (also at a press while the
// server cannot be asked), and once the server answers it is saved only if
// it was not stored: one ticket under its number, its stock taken once,
// shown as stored.
TEST_F(TicketTrasEnlace, UnTicketNuevoDeGuardadoInciertoSeGuardaUnaVez)
{
    for (const auto& [corte, guardado] : kCortes) {
        SCOPED_TRACE(guardado ? "guardado" : "no guardado");
        auto t = ticket_nuevo({ { "CAFE", "3", "1,50" } });
        const QString numero = t->bdCampo[0];
        const qsizetype tickets = numeros().size();
        const double antes = stock("CAFE");
        const int cortes = enlace().cortes();
        entorno.windows().clear();
        enlace().arma(corte);
        EXPECT_FALSE(t->guarda_ticket());
        ASSERT_EQ(enlace().cortes(), cortes + 1);
        ASSERT_EQ(textos().size(), 1);
        EXPECT_TRUE(textos()[0].contains(QStringLiteral("No se sabe si se guardó"))) << textos()[0].toStdString();
        EXPECT_TRUE(t->TicketNuevo);

        entorno.windows().clear();
        EXPECT_FALSE(t->guarda_ticket());
        EXPECT_EQ(textos(),
            QStringList { QStringLiteral("Todavía no se sabe si se guardó el ticket: se comprobará cuando vuelva la "
                                         "conexión con el servidor.") });

        enlace().repara();
        entorno.windows().clear();
        EXPECT_TRUE(t->guarda_ticket());
        EXPECT_EQ(textos(), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(guardado) }))
            << textos().join(u'|').toStdString();
        EXPECT_FALSE(t->TicketNuevo);
        EXPECT_EQ(t->bdCampo[0], numero);
        EXPECT_EQ(numeros().size(), tickets + 1);
        EXPECT_EQ(lineas(numero.toInt()), QStringList { "1|CAFE|3|1,5" });
        EXPECT_EQ(stock("CAFE"), antes - 3);
    }
}

// What is changed on the screen after a save whose end is unknown is never
// thrown away: once the server answers it is saved on the ticket that save
// stored, or with the ticket when that save stored nothing; each line and
// its stock once. A new ticket and a parked one, each parked again.
TEST_F(TicketTrasEnlace, LoCambiadoTrasUnGuardadoInciertoSeGuardaAlVolver)
{
    EmpresaTicket::ajuste(QStringLiteral("NoMostrarMensajesAplazados"), QStringLiteral("Si"));
    EmpresaTicket::ajuste(QStringLiteral("NoAñadirAplazados"), QStringLiteral("Si"));
    const auto pon_ronda = [](TicketPantalla& t, const QString& cantidad) {
        int fila = 1;
        while (fila < t.gridArticulos.Rows() && !t.gridArticulos.TextMatrix(fila, 0).isEmpty())
            ++fila;
        pon_linea(t, fila, QStringLiteral("AGUA"), cantidad, QStringLiteral("1"));
        t.gridArticulos.Row = 1;
        t.gridArticulos.Col = 0;
        t.TicketModificado = true;
    };
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(testing::Message() << c.aplazado << (c.guardado ? " guardado" : " no guardado"));
        std::unique_ptr<TicketPantalla> t;
        QStringList esperadas { "1|CAFE|3|1,5" };
        if (c.aplazado != 0) {
            ticket_bd(c.aplazado, { { "Aplazado", true } }, { lin("CAFE", 3, 1.5) });
            t = caja();
            muestra(*t, c.aplazado);
            pon_ronda(*t, QStringLiteral("1"));
            esperadas << "2|AGUA|1|1";
        } else {
            t = ticket_nuevo({ { "CAFE", "3", "1,50" } });
            t->gridArticulos.Row = 1;
        }
        const int numero = t->bdCampo[0].toInt();
        const double cafe = stock("CAFE"), agua = stock("AGUA");
        const int cortes = enlace().cortes();
        enlace().arma(c.corte);
        t->aplazar_ticket(false);
        ASSERT_EQ(enlace().cortes(), cortes + 1);

        // A round added while the server is away.
        pon_ronda(*t, QStringLiteral("2"));
        esperadas << QStringLiteral("%1|AGUA|2|1").arg(esperadas.size() + 1);
        enlace().repara();
        entorno.windows().clear();
        t->aplazar_ticket(false);
        EXPECT_EQ(textos(), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(c.guardado) }))
            << textos().join(u'|').toStdString();
        EXPECT_EQ(lineas(numero), esperadas);
        EXPECT_TRUE(cabecera(numero).value("Aplazado").toBool());
        EXPECT_EQ(stock("CAFE"), c.aplazado != 0 ? cafe : cafe - 3);
        EXPECT_EQ(stock("AGUA"), agua - (c.aplazado != 0 ? 3 : 2));
        EXPECT_EQ(t->bdCampo[0].toInt(), numero);
        EXPECT_FALSE(t->TicketNuevo);
    }
}

// While the server is away, and its loss told already: parking says it
// could not save the ticket, and an article touched leaves no row without a
// price; the ticket stays as it was.
TEST_F(TicketTrasEnlace, SinServidorAplazarLoDiceYUnArticuloNoDejaFila)
{
    auto t = ticket_nuevo({ { "CAFE", "3", "1,50" } });
    const QString total = t->etiImportes[8];
    enlace().corta();
    entorno.windows().clear();
    try {
        base->openCursor(QStringLiteral("SELECT [Referencia] FROM [Articulos]"));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    ASSERT_EQ(textos(), QStringList { texto_conexion_perdida() });

    entorno.windows().clear();
    const int filas = t->gridArticulos.Rows();
    t->pulsar_articulo(QStringLiteral("AGUA"));
    EXPECT_EQ(t->gridArticulos.Rows(), filas);
    for (int r = 2; r < t->gridArticulos.Rows(); ++r)
        for (int c : { 0, 1, 6 })
            EXPECT_EQ(t->gridArticulos.TextMatrix(r, c), QString()) << r << "," << c;
    EXPECT_EQ(t->etiImportes[8], total);

    t->gridArticulos.Row = 1;
    t->gridArticulos.Col = 0;
    t->aplazar_ticket(false);
    ASSERT_EQ(textos().size(), 2) << textos().join(u'|').toStdString();
    EXPECT_EQ(textos()[0], u"¿Aplazar el ticket?");
    EXPECT_TRUE(textos()[1].contains(QStringLiteral("No se pudo guardar el ticket"))) << textos()[1].toStdString();
    EXPECT_TRUE(t->TicketNuevo);
    EXPECT_EQ(t->PanelTicket[4], u"Abierto");
    EXPECT_EQ(linea_de(*t, 1).mid(0, 2), (QStringList { "CAFE", "CAFE" }));
    enlace().repara();
}

// While the server is away, and its loss told already: a charge says
// plainly that it was not stored, as a park does, of a new ticket and of a
// parked one; nothing is charged and the ticket stays as it was.
TEST_F(TicketTrasEnlace, SinServidorCobrarDiceQueNoSeCobro)
{
    for (const int aplazado : { 0, 100060 }) {
        SCOPED_TRACE(aplazado);
        std::unique_ptr<TicketPantalla> t;
        if (aplazado != 0) {
            ticket_bd(aplazado, { { "Aplazado", true } }, { lin("CAFE", 3, 1.5) });
            t = caja();
            muestra(*t, aplazado);
        } else {
            t = ticket_nuevo({ { "CAFE", "3", "1,50" } });
        }
        const QString estado = t->PanelTicket[4];
        guion.abiertas = 0;
        enlace().corta();
        entorno.windows().clear();
        try {
            base->openCursor(QStringLiteral("SELECT [Referencia] FROM [Articulos]"));
        } catch (const std::exception& e) {
            muestra_error(e);
        }
        ASSERT_EQ(textos(), QStringList { texto_conexion_perdida() });

        entorno.windows().clear();
        t->btnTerminar_Click();
        ASSERT_EQ(textos().size(), 1) << textos().join(u'|').toStdString();
        EXPECT_TRUE(textos()[0].contains(QStringLiteral("No se pudo guardar el cobro"))) << textos()[0].toStdString();
        // The parked ticket is read before any money is taken.
        if (aplazado != 0)
            EXPECT_EQ(guion.abiertas, 0);
        EXPECT_EQ(t->PanelTicket[4], estado);
        enlace().repara();
        if (aplazado != 0)
            EXPECT_TRUE(cabecera(aplazado).value("Aplazado").toBool());
    }
}

// A charge whose commit cannot learn its end is told as not known, never as
// failed; the payment stays on the screen. The next press of Terminar once
// the server answers settles it without a second payment window: a charge
// stored is finished (its final ticket printed once, the next ticket
// begun), one not stored is saved once with the payment kept. Of a new
// ticket and of a parked one this terminal holds.
TEST_F(TicketTrasEnlace, UnCobroDeGuardadoInciertoSeDiceInciertoYSeResuelveAlVolver)
{
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(testing::Message() << c.aplazado << (c.guardado ? " guardado" : " no guardado"));
        std::unique_ptr<TicketPantalla> t;
        if (c.aplazado != 0) {
            ticket_bd(c.aplazado, { { "Aplazado", true } }, { lin("CAFE", 3, 1.5) });
            t = caja();
            muestra(*t, c.aplazado);
        } else {
            t = ticket_nuevo({ { "CAFE", "3", "1,50" } });
        }
        const QString numero = t->bdCampo[0];
        guion.abiertas = 0;
        impresoras.trabajos.clear();
        const int cortes = enlace().cortes();
        entorno.windows().clear();
        // Once the ticket is taken and the payment accepted: the commit of
        // the charge's save.
        guion.durante = [&] { enlace().arma(c.corte); };
        t->btnTerminar_Click();
        guion.durante = nullptr;
        ASSERT_EQ(enlace().cortes(), cortes + 1);
        EXPECT_EQ(textos(),
            QStringList { QStringLiteral("Se ha producido el error nº 3044.\nNo se sabe si se guardó el cobro: se "
                                         "perdió la conexión con el servidor mientras se confirmaba. El pago queda en "
                                         "pantalla: cuando vuelva la conexión pulse de nuevo Cobrar, que comprobará "
                                         "si se guardó antes de guardar nada.") });
        EXPECT_EQ(t->PanelTicket[4], u"COBRANDO");
        EXPECT_TRUE(t->CobroPendiente.has_value());

        entorno.windows().clear();
        t->btnTerminar_Click();
        EXPECT_EQ(textos(),
            QStringList { QStringLiteral("Todavía no se sabe si se guardó el cobro: se comprobará cuando vuelva la "
                                         "conexión con el servidor. El pago queda en pantalla.") });
        EXPECT_TRUE(impresoras.trabajos.isEmpty());

        enlace().repara();
        entorno.windows().clear();
        t->btnTerminar_Click();
        EXPECT_EQ(textos(), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(c.guardado) }))
            << textos().join(u'|').toStdString();
        EXPECT_EQ(guion.abiertas, 1);
        const QVariantMap h = cabecera(numero.toInt());
        EXPECT_FALSE(h.value("Aplazado").toBool());
        EXPECT_EQ(h.value("Entrega").toDouble(), 20.0);
        EXPECT_EQ(h.value("flag").toString(), u"0");
        EXPECT_EQ(lineas(numero.toInt()), QStringList { "1|CAFE|3|1,5" });
        EXPECT_EQ(impresoras.trabajos, QStringList { "5|" + numero + "|1|0|0|1|0" });
        EXPECT_NE(t->bdCampo[0], numero);
        EXPECT_FALSE(t->CobroPendiente.has_value());
    }
}

// A charge, also one over the invoice limit that makes an invoice, whose end
// is unknown: the ticket on the screen takes no article and no remark until
// the server tells, saying why; what the next press stores or finds stored is
// the ticket as it was charged or invoiced, once, and nothing is dropped
// without a word.
TEST_F(TicketTrasEnlace, UnCobroOUnaFacturaDeGuardadoInciertoNoAdmitenCambios)
{
    EmpresaTicket::ajuste(QStringLiteral("NoMostrarMensajesAplazados"), QStringLiteral("Si"));
    EmpresaTicket::ajuste(QStringLiteral("NoAñadirAplazados"), QStringLiteral("Si"));
    const QString lineasFacturas = QStringLiteral("Lineas Facturas de Venta");
    for (const bool factura : { false, true }) {
        for (const auto& [corte, guardado] : kCortes) {
            SCOPED_TRACE(testing::Message() << (factura ? "factura" : "cobro") << (guardado ? " guardado" : " no guardado"));
            estado().ImporteMinimoFactura = factura ? 4 : 3000;
            auto t = ticket_nuevo({ { "CAFE", "3", "1,50" } });
            t->gridArticulos.Row = 1;
            const QString numero = t->bdCampo[0];
            const qsizetype facturadas = numeros(QStringLiteral("Cabecera Facturas de Venta")).size();
            const int cortes = enlace().cortes();
            guion.durante = [&, c = corte] { enlace().arma(c); };
            t->btnTerminar_Click();
            guion.durante = nullptr;
            ASSERT_EQ(enlace().cortes(), cortes + 1);
            const QString total = t->etiImportes[8];

            const QString refusado
                = QStringLiteral("Todavía no se sabe si se guardó el cobro de este ticket: no admite cambios hasta "
                                 "saberlo. Cuando vuelva la conexión con el servidor pulse Cobrar, que lo comprobará.");
            for (const bool servidor : { false, true }) {
                if (servidor)
                    enlace().repara();
                entorno.windows().clear();
                t->pulsar_articulo(QStringLiteral("AGUA"));
                cobro.textos.push_back(QStringLiteral("nota 32"));
                t->editar_notas_ticket();
                EXPECT_EQ(textos(), (QStringList { refusado, refusado })) << textos().join(u'|').toStdString();
                EXPECT_EQ(t->etiImportes[8], total);
                EXPECT_NE(t->NotasTicket, u"nota 32");
            }

            entorno.windows().clear();
            t->btnTerminar_Click();
            const QStringList dichos = textos();
            EXPECT_EQ(dichos.filter(QStringLiteral("se guardó")).size(), 1) << dichos.join(u'|').toStdString();
            EXPECT_TRUE(dichos.contains(texto_guardado_incierto(guardado))) << dichos.join(u'|').toStdString();
            EXPECT_EQ(dichos.filter(QStringLiteral("lo cambiado después")).size(), 0) << dichos.join(u'|').toStdString();
            if (factura) {
                const QStringList hechas = numeros(QStringLiteral("Cabecera Facturas de Venta"));
                ASSERT_EQ(hechas.size(), facturadas + 1);
                EXPECT_EQ(lineas(hechas.last().toInt(), lineasFacturas).size(), 1);
                EXPECT_TRUE(lineas(hechas.last().toInt(), lineasFacturas).value(0).contains(u"|CAFE|3|"));
                guion.abiertas = 0;
            } else {
                EXPECT_EQ(lineas(numero.toInt()), QStringList { "1|CAFE|3|1,5" });
                EXPECT_NE(cabecera(numero.toInt()).value("Notas").toString(), u"nota 32");
                EXPECT_EQ(guion.abiertas, 1);
                guion.abiertas = 0;
            }
        }
    }
}

// Another terminal's cash closing closes the shift this screen serves: the
// next charge is refused, saying so and how to go on; nothing is stored and
// the ticket stays on the screen.
TEST_F(TicketCobro, CobroEnUnTurnoCerradoPorOtroTerminal)
{
    fila(QStringLiteral("Turnos"), { { "Codigo", 4 }, { "Nombre", "Turno Noche" }, { "Estado", "Abierto" },
                                       { "Caja", "1 - Caja" }, { "Terminal", 0 } });
    entorno.settingsStore().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("4"));
    auto t = ticket_nuevo({ { "CAFE", "3", "1,50" } });
    const QString primero = t->bdCampo[0];
    t->btnTerminar_Click();
    ASSERT_FALSE(cabecera(primero.toInt()).isEmpty());

    // The other terminal's Z, on its own connection.
    db::Database::open(estado().FicheroEmpresa)
        ->execute(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Cerrado' WHERE [Codigo] = 4"));
    pon_linea(*t, 1, QStringLiteral("AGUA"), QStringLiteral("1"), QStringLiteral("1"));
    t->calcula_totales();
    const QString segundo = t->bdCampo[0];
    guion.entradas.clear();
    entorno.windows().clear();
    t->btnTerminar_Click();
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos()[0].startsWith(QStringLiteral("El turno «Turno Noche» está cerrado"))) << textos()[0].toStdString();
    EXPECT_TRUE(textos()[0].contains(QStringLiteral("Ventas > TPV Táctil")));
    EXPECT_TRUE(guion.entradas.isEmpty()) << "the payment window never opened";
    EXPECT_TRUE(cabecera(segundo.toInt()).isEmpty());
    EXPECT_EQ(t->bdCampo[0], segundo);
    EXPECT_EQ(t->gridArticulos.TextMatrix(1, 0), u"AGUA");
    EXPECT_FALSE(t->Cobrando);
}

namespace {

// Stands for the invoice window: notes where it opens and closes at once.
class FacturaQueSeMide : public QWidget {
public:
    explicit FacturaQueSeMide(QPoint& donde)
        : m_donde(donde)
    {
        resize(400, 300);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        m_donde = pos();
        QTimer::singleShot(0, this, &QWidget::close);
    }

private:
    QPoint& m_donde;
};

} // namespace

// The till's invoice button opens its window in the middle of the screen,
// not over the ticket's corner, at either screen size.
TEST_F(TicketCobro, LaFacturaDelTicketSeAbreEnMedioDeLaPantalla)
{
    const auto restaura = qScopeGuard([] { setScreenAreaOverride(QRect()); });
    for (const QRect& pantalla : { QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080) }) {
        SCOPED_TRACE(pantalla.width());
        setScreenAreaOverride(pantalla);
        QPoint donde(-1, -1);
        registra_formulario(QStringLiteral("frmFacturarTicket2"), [&donde] { return new FacturaQueSeMide(donde); });
        pos::DialogosTicketTactiles().factura_ticket(1);
        EXPECT_EQ(donde, QPoint((pantalla.width() - 400) / 2, (pantalla.height() - 300) / 2));
    }
}
