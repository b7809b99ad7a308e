// A first service on the example company of a first start, as a new user
// goes through it: the shift of the till, three articles rung up on a table,
// the ticket parked and reopened from the table, charged in cash through the
// payment window, the whole receipt on the receipt printer's port (a plain
// file here), and the till closed at the end of the day.
#include "cashclosing/guardacierre.h"
#include "cashclosing/vistacierre.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "pos/cobro/cobroticket.h"
#include "pos/ticket/inicioticket.h"
#include "pos/ticket/ticketpantalla.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::test;

namespace {

// The dialogs of the ticket screen as the person answers them: the table
// chosen on the map, the waiter, and the payment window, run through its own
// logic with 20 euros typed in the cash row.
struct DialogosPrimerServicio : pos::DialogosTicket {
    std::deque<QString> mesas;
    std::optional<QString> elige_mesa() override
    {
        if (mesas.empty())
            return std::nullopt;
        const QString m = mesas.front();
        mesas.pop_front();
        return m;
    }
    std::optional<QString> elige_camarero() override { return QStringLiteral("1 - Ana"); }
    pos::ResultadoCobro cobra_ticket(const pos::EntradaCobro& e) override
    {
        pos::CobroTicket cobro;
        cobro.NumeroTicket = e.NumeroTicket;
        cobro.TotalTicket = e.TotalTicket;
        cobro.ClienteTicket = e.ClienteTicket;
        cobro.EntregaCuenta = e.EntregaCuenta;
        cobro.carga();
        cobro.activa();
        formatos = cobro.comTicketFormato1.entradas;
        cobro.btnNumero_Click(2);
        cobro.btnNumero_Click(0);
        cobro.btnAceptar_Click();
        return cobro.resultado();
    }
    QStringList formatos; // the print formats the payment window offered
};

class PrimerServicio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(puertos.isValid());
        // As the program runs: error trapping on since the splash window.
        estado().CapturaErrores = true;
        carpeta.abre();
        abre_empresa();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        // The terminal the first start names.
        tpv("TerminalActivo", QStringLiteral("1 - Terminal Principal"));
        // The receipt printer on a plain file, without the pause a slow
        // printer needs after each line.
        tpv("TicketPuerto", puerto());
        tpv("RetardoPuertoImpresion", QStringLiteral("0"));
    }

    void tpv(const QString& clave, const QString& valor)
    {
        entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), clave, valor);
    }
    QString puerto() const { return puertos.filePath(QStringLiteral("impresora.txt")); }
    QStringList recibo() const
    {
        QFile f(puerto());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString texto = fromWindows1252(f.readAll());
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lineas = texto.split(u'\n');
        if (!lineas.isEmpty() && lineas.last().isEmpty())
            lineas.removeLast();
        return lineas;
    }
    // "code - name" of each row, as the screen's lists show them.
    static QStringList lista(const QString& sql)
    {
        QStringList r;
        auto c = estado().BaseDatosEmpresa->openCursor(sql);
        for (; !c->eof(); c->moveNext())
            r << c->text(0) + QStringLiteral(" - ") + c->text(1);
        return r;
    }
    QStringList filas(const QString& sql, int32_t numero) const
    {
        return filas_consulta(*estado().BaseDatosEmpresa, sql, { numero });
    }
    // The shift entered, the till's screen with the file's waiters and
    // tables, a new ticket at table 3 with a coffee, a sandwich and a beer
    // (8,47). Gives the till, or 0 when the shift could not be entered.
    int sirve_la_mesa_3(pos::TicketPantalla& t)
    {
        pos::InicioTicket turno;
        turno.carga();
        pos::DialogosTurno dialogos_turno;
        if (!turno.toca(0, dialogos_turno))
            return 0;
        const int caja = settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja")).toInt();
        t.CajaActual = caja;
        t.dialogos = &dialogos;
        t.configura_rejilla();
        t.Form_Load();
        t.comCamareroItems = lista(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Camareros] ORDER BY [Codigo]"));
        t.comMesaItems = lista(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Mesas] ORDER BY [Codigo]"));
        t.comCamarero = t.comCamareroItems.first();
        t.OpcionMostrarSala = QStringLiteral("No");
        t.nuevo_ticket(false);
        dialogos.mesas = { QStringLiteral("3") };
        t.btnComedor_Click();
        for (const char* articulo : { "5", "8", "3" })
            t.pulsar_articulo(QString::fromLatin1(articulo));
        return caja;
    }

    TestEnvironment entorno;
    CarpetaEmpresa carpeta { entorno, schema::DatosEjemplo::Con };
    QTemporaryDir puertos;
    DialogosPrimerServicio dialogos;
};

} // namespace

TEST_F(PrimerServicio, SirveCobraImprimeYCierraLaCaja)
{
    // The shift of the till: open, with waiters assigned, entered at once.
    pos::InicioTicket turno;
    turno.carga();
    ASSERT_EQ(turno.turnos().size(), 1);
    bool sin_camareros = false;
    pos::DialogosTurno dialogos_turno;
    dialogos_turno.muestra_turnos = [&] { sin_camareros = true; };
    ASSERT_TRUE(turno.toca(0, dialogos_turno));
    EXPECT_FALSE(sin_camareros);
    const int caja = settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja")).toInt();
    ASSERT_EQ(caja, 1);

    // The ticket screen of that till, with the waiters and tables of the file.
    pos::TicketPantalla t;
    t.CajaActual = caja;
    t.dialogos = &dialogos;
    t.configura_rejilla();
    t.Form_Load();
    t.comCamareroItems = lista(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Camareros] ORDER BY [Codigo]"));
    t.comMesaItems = lista(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Mesas] ORDER BY [Codigo]"));
    ASSERT_EQ(t.comCamareroItems, (QStringList { "1 - Ana", "2 - Luis" }));
    ASSERT_EQ(t.comMesaItems.size(), 10);
    t.comCamarero = t.comCamareroItems.first();
    t.OpcionMostrarSala = QStringLiteral("No");
    t.nuevo_ticket(false);

    // Table 3 of the dining room, at the table price; three articles.
    dialogos.mesas = { QStringLiteral("3") };
    t.btnComedor_Click();
    for (const char* articulo : { "5", "8", "3" }) // coffee, sandwich, beer
        t.pulsar_articulo(QString::fromLatin1(articulo));
    const int32_t numero = t.bdCampo[0].toInt();
    ASSERT_GT(numero, 100000);

    // Parked on the table, then reopened from the map.
    t.btnAplazarTicket_Click();
    const QString lineas_sql = QStringLiteral(
        "SELECT [Articulo], [Descripcion], [Cantidad], [Precio] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? "
        "ORDER BY [Linea]");
    const QStringList aparcadas { "5|Café solo|1|1.32", "8|Bocadillo mixto|1|4.95", "3|Caña de cerveza|1|2.2" };
    EXPECT_EQ(filas(lineas_sql, numero), aparcadas);
    EXPECT_EQ(
        filas(QStringLiteral("SELECT [Mesa], [Aplazado] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), numero),
        QStringList { "3|true" });
    dialogos.mesas = { QStringLiteral("3") };
    t.btnComedor_Click();
    ASSERT_EQ(t.bdCampo[0].toInt(), numero);

    // Charged in cash: 20 euros given for 8,47.
    entorno.windows().clear();
    t.btnTerminar_Click();
    EXPECT_EQ(dialogos.formatos, (QStringList { "1 - Ticket", "2 - Comprobante", "3 - Comanda Cocina" }));
    EXPECT_EQ(filas(QStringLiteral("SELECT [Aplazado], [Forma de Pago], [Entrega] FROM [Cabecera Tickets de Venta] "
                                   "WHERE [Numero] = ?"),
                  numero),
        QStringList { "false|Efectivo|20" });
    EXPECT_EQ(filas(lineas_sql, numero), aparcadas);
    for (const QString& m : entorno.windows().messages())
        EXPECT_FALSE(m.contains(QStringLiteral("No se ha podido imprimir"))) << m.toStdString();

    // The whole receipt, line by line, on the port.
    const QStringList esperado {
        "EMPRESA DE EJEMPLO", "Calle del Ejemplo 1", "Madrid", "NIF: B12345674", "",
        QStringLiteral("Ticket:   %1 +\\S+").arg(numero),
        "Mesa:     Mesa 3 +\\S+", "Camarero: Ana", "-{40}", " Uds  Descripción +Precio Importe", "-{40}",
        " +1  Café solo +1,32 +1,32", " +1  Bocadillo mixto +4,95 +4,95", " +1  Caña de cerveza +2,20 +2,20", "-{40}",
        "Descuento +0,00% +0,00", "Propina +0,00", "TOTAL +8,47", "Entregado +20,00", "Cambio +11,53", "", "Base imponible +7,70", "IVA incluido +0,77", "",
        " {9}Gracias por su visita",
        "", // the paper cut, no sequence set
    };
    const QStringList r = recibo();
    ASSERT_EQ(r.size(), esperado.size()) << r.join(u'\n').toStdString();
    for (qsizetype i = 0; i < esperado.size(); ++i) {
        const QRegularExpression patron(QStringLiteral("^(?:%1)\\s*$").arg(esperado[i]));
        EXPECT_TRUE(patron.match(r[i]).hasMatch()) << i << ": " << r[i].toStdString();
        EXPECT_LE(r[i].trimmed().size(), 40) << r[i].toStdString();
    }

    // The till closed: the ticket counted in cash, 20 euros in the drawer
    // less the change, and the ticket stamped with the closing.
    caja::EntradaVistaCierre v;
    v.caja = caja;
    const caja::VistaCierre vista = caja::muestra_cierre_caja(v);
    EXPECT_EQ(vista.figuras.tickets, std::vector<int32_t> { numero });
    EXPECT_EQ(vista.figuras.suma_efectivo, Currency::fromRaw(84700));
    caja::EntradaGuardaCierre e;
    e.caja = caja;
    e.fecha = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    e.importe_caja = QStringLiteral("8,47");
    e.camarero = QStringLiteral("Ana");
    e.figuras = vista.figuras;
    const caja::ResultadoGuardaCierre cierre = caja::guarda_cierre_caja(e);
    ASSERT_EQ(cierre.estado, caja::EstadoGuardado::Guardado);
    EXPECT_EQ(filas(QStringLiteral("SELECT [Historico] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), numero),
        QStringList { QString::number(cierre.numero) });
    auto h = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT [Suma Tickets Efectivo], [Ticket Inicial Efectivo], [Ticket Final Efectivo] "
                       "FROM [Histórico Cierres Caja] WHERE [Caja] = ?"),
        { caja });
    ASSERT_FALSE(h->eof());
    EXPECT_EQ(db::toCurrency(h->value(0)), Currency::fromRaw(84700));
    EXPECT_EQ(h->text(1), QString::number(numero));
    EXPECT_EQ(h->text(2), QString::number(numero));
    h->moveNext();
    EXPECT_TRUE(h->eof());
}

// The same three articles with a 5 % ticket discount: the screen, the
// payment window, the stored ticket, the receipt and the closing all say the
// one amount charged, and the receipt's lines less its discount make it.
TEST_F(PrimerServicio, UnTicketConDescuentoCobraImprimeYCierraLoMismo)
{
    pos::TicketPantalla t;
    const int caja = sirve_la_mesa_3(t);
    ASSERT_GT(caja, 0);
    const int32_t numero = t.bdCampo[0].toInt();

    // 8,47 less 5 % (0,4235): 0,42 off, 8,05 to pay, of which 7,32 base
    // (8,05 / 1,10) and 0,73 tax.
    t.bdCampo[20] = QStringLiteral("5");
    t.calcula_totales();
    EXPECT_EQ(t.bdCampo[21], QStringLiteral("0,42"));
    EXPECT_EQ(t.etiImportes[4], QStringLiteral("8,05"));
    EXPECT_EQ(t.etiImportes[8], QStringLiteral("8,05"));
    EXPECT_EQ(t.etiImportes[5], QStringLiteral("7,32"));
    EXPECT_EQ(t.etiImportes[6], QStringLiteral("0,73"));

    t.btnTerminar_Click();
    EXPECT_EQ(filas(QStringLiteral("SELECT [Forma de Pago], [Entrega], [Descuento PP] FROM [Cabecera Tickets de Venta] "
                                   "WHERE [Numero] = ?"),
                  numero),
        QStringList { "Efectivo|20|5" });
    const QStringList esperado {
        " +1  Café solo +1,32 +1,32", " +1  Bocadillo mixto +4,95 +4,95", " +1  Caña de cerveza +2,20 +2,20", "-{40}",
        "Descuento +5,00% +0,42", "Propina +0,00", "TOTAL +8,05", "Entregado +20,00", "Cambio +11,95", "", "Base imponible +7,32",
        "IVA incluido +0,73",
    };
    const QStringList r = recibo();
    const qsizetype primera = r.indexOf(QRegularExpression(QStringLiteral(" +1  Café solo .*")));
    ASSERT_GE(primera, 0) << r.join(u'\n').toStdString();
    ASSERT_GE(r.size(), primera + esperado.size()) << r.join(u'\n').toStdString();
    for (qsizetype i = 0; i < esperado.size(); ++i) {
        const QRegularExpression patron(QStringLiteral("^(?:%1)\\s*$").arg(esperado[i]));
        EXPECT_TRUE(patron.match(r[primera + i]).hasMatch()) << i << ": " << r[primera + i].toStdString();
    }

    caja::EntradaVistaCierre v;
    v.caja = caja;
    const caja::VistaCierre vista = caja::muestra_cierre_caja(v);
    EXPECT_EQ(vista.figuras.tickets, std::vector<int32_t> { numero });
    EXPECT_EQ(vista.figuras.suma_efectivo, Currency::fromRaw(80500));
}

// A 10 % tip on the same three articles: 8,47 and 0,85 make 9,32 charged,
// and the receipt prints the tip on its own row and the total charged,
// while its taxes stay those of the sale; the closing counts the 9,32.
TEST_F(PrimerServicio, UnTicketConPropinaImprimeLoCobrado)
{
    pos::TicketPantalla t;
    const int caja = sirve_la_mesa_3(t);
    ASSERT_GT(caja, 0);
    t.bdCampo[22] = QStringLiteral("10");
    t.calcula_totales();
    ASSERT_EQ(t.etiImportes[8], QStringLiteral("9,32"));

    t.btnTerminar_Click();
    const QStringList esperado {
        "Descuento +0,00% +0,00", "Propina +0,85", "TOTAL +9,32", "Entregado +20,00", "Cambio +10,68", "",
        "Base imponible +7,70", "IVA incluido +0,77",
    };
    const QStringList r = recibo();
    const qsizetype primera = r.indexOf(QRegularExpression(QStringLiteral("Descuento .*")));
    ASSERT_GE(primera, 0) << r.join(u'\n').toStdString();
    ASSERT_GE(r.size(), primera + esperado.size()) << r.join(u'\n').toStdString();
    for (qsizetype i = 0; i < esperado.size(); ++i) {
        const QRegularExpression patron(QStringLiteral("^(?:%1)\\s*$").arg(esperado[i]));
        EXPECT_TRUE(patron.match(r[primera + i]).hasMatch()) << i << ": " << r[primera + i].toStdString();
    }

    caja::EntradaVistaCierre v;
    v.caja = caja;
    const caja::VistaCierre vista = caja::muestra_cierre_caja(v);
    EXPECT_EQ(vista.figuras.suma_efectivo, Currency::fromRaw(93200));
}

// After the README's set-up, with only the port written into the settings
// file, "Comprobante" prints the bill's own format, not a paid receipt.
TEST_F(PrimerServicio, ComprobanteConSoloElPuerto)
{
    pos::TicketPantalla t;
    ASSERT_GT(sirve_la_mesa_3(t), 0);
    t.btnComprobante_Click();
    const QString cuenta = recibo().join(u'\n');
    EXPECT_TRUE(cuenta.contains(QStringLiteral("8,47"))) << cuenta.toStdString();
    EXPECT_FALSE(cuenta.contains(QStringLiteral("Entregado"))) << cuenta.toStdString();
    EXPECT_FALSE(cuenta.contains(QStringLiteral("Gracias por su visita"))) << cuenta.toStdString();
}
