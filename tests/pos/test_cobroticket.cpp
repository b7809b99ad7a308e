// The payment window: its set-up, the keypad and row sequences, the accept
// with its checks and results, the cash machines that collect before or
// during the accept, and the window as its callers open it by name.
#include "core/estado.h"
#include "devices/cashguard.h"
#include "devices/cashkeeper.h"
#include "devices/cashlogy.h"
#include "devices/impresoras.h"
#include "empresa_pos.h"
#include "forms/formularios.h"
#include "platform/settings.h"
#include "pos/cobro/cobroticket.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/registro.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/ui/screenarea.h"
#include "tests/devices/peercashlogy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>

using namespace vq;
using namespace vq::pos;

namespace {

struct ServiciosFalsos : ServiciosCobro {
    QStringList pedidos;
    std::deque<QString> clientes;
    std::deque<bool> confirmaciones;
    // Runs while the customer picker counts as open, which lets a test press buttons in the middle
    // of an accept.
    std::function<void()> al_elegir;
    QString elige_cliente_ticket() override
    {
        // Noted before al_elegir runs, so a second picker opened from inside it would appear as a
        // second entry.
        pedidos << QStringLiteral("cliente");
        if (al_elegir)
            al_elegir();
        if (clientes.empty())
            return {};
        const QString c = clientes.front();
        clientes.pop_front();
        return c;
    }
    bool confirma_cobro_maquina() override
    {
        pedidos << QStringLiteral("error maquina");
        if (confirmaciones.empty())
            return false;
        const bool b = confirmaciones.front();
        confirmaciones.pop_front();
        return b;
    }
    void muestra_linea_visor(const QString& texto, int linea) override
    {
        pedidos << QStringLiteral("visor %1 %2").arg(linea).arg(texto);
    }
    void abre_cajon() override { pedidos << QStringLiteral("cajon"); }
    // The wait is noted and not slept, which keeps the tests fast and lets them check its length.
    void espera_milisegundos(int ms) override { pedidos << QStringLiteral("espera %1").arg(ms); }
};

// Fixture that drives CobroTicket directly, without a window. A test saves its settings, calls
// abre(), types with teclea() and then reads the rows, the result and cerrada.
class Cobro : public test::EmpresaPos {
protected:
    void SetUp() override
    {
        EmpresaPos::SetUp();
        estado().DecimalesTotal = 2;
        // The two fallback customers: a sale with no customer named ends as "1" when paid in cash
        // and as "2" when a card is used. The accept cases below rest on these values.
        estado().ClienteTickets = 1;
        estado().ClienteTarjeta = 2;
        // The table is emptied and filled out of code order on purpose: Bizum (1) must be listed
        // before Cheque (3), and Vale is not to be shown at the till at all.
        base->execute(QStringLiteral("DELETE FROM [Formas de Pago]"));
        for (const auto& [codigo, nombre, mostrar] : { std::tuple { 3, "Cheque", true }, std::tuple { 1, "Bizum", true },
                 std::tuple { 2, "Vale", false } })
            base->execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Mostrar en TPV], "
                                         "[Numero Pagos]) VALUES (?, ?, ?, 0)"),
                { codigo, QString::fromUtf8(nombre), mostrar });
        // Again out of order, and with one format of another document type. Only 1 and 2 belong to
        // sales tickets, so the lists must read "1 - Ticket", "2 - Ticket grande".
        base->execute(QStringLiteral("DELETE FROM [Formatos Impresion Documentos]"));
        for (const auto& [codigo, descripcion, fichero] : { std::tuple { 2, "Ticket grande", "Tickets de Venta" },
                 std::tuple { 1, "Ticket", "Tickets de Venta" }, std::tuple { 3, "Factura", "Facturas de Venta" } })
            base->execute(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] ([Codigo], [Descripcion], "
                                         "[Fichero]) VALUES (?, ?, ?)"),
                { codigo, QString::fromUtf8(descripcion), QString::fromUtf8(fichero) });
        // The system has a single printer queue, Barra, which the window lists as "[Windows].
        // Barra".
        instala_impresoras(std::make_unique<ImpresorasFalsas>(QStringList { QStringLiteral("Barra") }));
    }

    void ajuste(const char* seccion, const char* clave, const QString& valor)
    {
        entorno.settingsStore().save(QString::fromLatin1(seccion), QString::fromLatin1(clave), valor);
    }
    void tpv(const char* clave, const QString& valor) { ajuste("OpcionesTPV", clave, valor); }

    // Opens a fresh payment for ticket 100023. Everything carga() works from is set before it, and
    // cierra is connected before it too, so a close during loading would not be missed. Currency 0
    // stands for the main one.
    CobroTicket& abre(const QString& total, int32_t cliente = 0, int moneda = 0)
    {
        // Assigning the new object destroys the one before it, so a reference kept from an earlier
        // abre() must not be used after this call.
        cobro = std::make_unique<CobroTicket>();
        cobro->pon_servicios(servicios);
        cobro->NumeroTicket = QStringLiteral("100023");
        cobro->TotalTicket = total;
        cobro->ClienteTicket = cliente;
        cobro->MonedaTicket = moneda;
        connect_cierre();
        cobro->carga();
        return *cobro;
    }
    void connect_cierre()
    {
        // Back to "not closed", so what the previous window reported can't pass for an answer from
        // this one.
        cerrada.reset();
        QObject::connect(cobro.get(), &CobroTicket::cierra, [this](bool aceptado) { cerrada = aceptado; });
    }
    // Digits and "." are keypad keys, "<" erases, "C" clears, "@n" clicks row n.
    void teclea(const QString& secuencia)
    {
        // The loop variable also moves on inside the "@" branch, which takes the next character as
        // the row, so "@" needs a digit after it and reaches rows 0 to 9. Key number 10 is the
        // decimal point.
        for (qsizetype i = 0; i < secuencia.size(); ++i) {
            const QChar c = secuencia[i];
            if (c.isDigit())
                cobro->btnNumero_Click(c.digitValue());
            else if (c == u'.')
                cobro->btnNumero_Click(10);
            else if (c == u'<')
                cobro->btnBorrar_Click();
            else if (c == u'C')
                cobro->btnLimpiar_Click();
            else if (c == u'@')
                cobro->lvFormaPago_ItemClick(secuencia[++i].digitValue());
        }
    }
    QStringList importes() const
    {
        QStringList r;
        for (const FilaFormaPago& f : cobro->filas())
            r << f.importe;
        return r;
    }

    // Shared with the window, so the test can still read the notes and refill the queues while the
    // window uses them.
    std::shared_ptr<ServiciosFalsos> servicios = std::make_shared<ServiciosFalsos>();
    std::unique_ptr<CobroTicket> cobro;
    // Three states: empty while the window is open, true once accepted, false once cancelled.
    // Comparing it with false therefore fails for a window that has not closed.
    std::optional<bool> cerrada;
};

TEST_F(Cobro, PreparaFilasModelosFormatosYCasillas)
{
    CobroTicket& c = abre(QString());
    QStringList nombres;
    for (const FilaFormaPago& f : c.filas())
        nombres << f.nombre;
    // Three fixed rows come first, then the shown ones of the table by code. The "@n" clicks of
    // the later tests rely on this order: 0 cash, 1 card, 2 pending, 3 Bizum, 4 Cheque.
    EXPECT_EQ(nombres, (QStringList { "Efectivo", "Tarjeta", "Pendiente", "Bizum", "Cheque" }));
    EXPECT_EQ(c.ImportesFormaPago().size(), 5u);
    EXPECT_EQ(c.fila_seleccionada(), 0);
    // A ticket without a total shows an empty box, not "0,00".
    EXPECT_EQ(c.etiTotal, QString());
    // Eight built-in models and then the one system printer, which closes the list.
    EXPECT_EQ(c.comTicketModelo1.entradas.size(), 9);
    EXPECT_EQ(c.comTicketModelo1.entradas.last(), QStringLiteral("[Windows]. Barra"));
    EXPECT_EQ(c.comTicketModelo1.texto(), QStringLiteral("Epson TM-U200"));
    EXPECT_EQ(c.comTicketFormato1.entradas, (QStringList { "1 - Ticket", "2 - Ticket grande" }));
    EXPECT_EQ(c.comTicketFormato2.texto(), QStringLiteral("1 - Ticket"));
    EXPECT_TRUE(c.chkImpresora1); // ImprimirTickets empty counts as "Preguntar"
    EXPECT_FALSE(c.chkImpresora2);
    EXPECT_FALSE(c.chkCajon);
    EXPECT_FALSE(c.resultado().Eleccion);
}

TEST_F(Cobro, PresetsDeImpresorasYCasillas)
{
    // Printer 1 is ticked for "Preguntar" and "Si" but not for "No", nor for "si" in small
    // letters. Printer 2 is ticked only in the case where TicketsAplazados and Impresora2Activar
    // are both "Si". A stored format that is not in the list, "9 - Otro", falls back to the first
    // one.
    struct Caso {
        const char* conexion1;
        const char* modelo1;
        const char* formato1;
        const char* imprimir;
        const char* aplazados;
        const char* segunda;
        const char* modelo_esperado;
        const char* formato_esperado;
        bool impresora1, impresora2;
    } casos[] = {
        { "", "Epson TM-U300", "2 - Ticket grande", "Preguntar", "Si", "No", "Epson TM-U300", "2 - Ticket grande", true,
            false },
        { "[Windows]. Barra", "Epson TM-U300", "9 - Otro", "No", "Si", "Si", "[Windows]. Barra", "1 - Ticket", false,
            true },
        // A queue the system does not list now stays the choice, at the
        // end of the list: its receipt fails and says so, rather than going
        // to a port nobody chose.
        { "[Windows]. Retirada", "", "", "si", "No", "Si", "[Windows]. Retirada", "1 - Ticket", false, false },
        // Printer 1 put on its port since an earlier charge chose a system
        // printer: the port is offered, not that printer.
        { "", "[Windows]. Barra", "", "Si", "No", "No", "Epson TM-U200", "1 - Ticket", true, false },
    };
    for (const Caso& k : casos) {
        tpv("ConexionTicket1", QString::fromUtf8(k.conexion1));
        tpv("TicketModelo", QString::fromUtf8(k.modelo1));
        tpv("FormatoImpresora1", QString::fromUtf8(k.formato1));
        tpv("ImprimirTickets", QString::fromUtf8(k.imprimir));
        tpv("TicketsAplazados", QString::fromUtf8(k.aplazados));
        tpv("Impresora2Activar", QString::fromUtf8(k.segunda));
        CobroTicket& c = abre(QStringLiteral("10"));
        SCOPED_TRACE(k.conexion1);
        EXPECT_EQ(c.comTicketModelo1.texto(), QString::fromUtf8(k.modelo_esperado));
        EXPECT_EQ(c.comTicketFormato1.texto(), QString::fromUtf8(k.formato_esperado));
        EXPECT_EQ(c.chkImpresora1, k.impresora1);
        EXPECT_EQ(c.chkImpresora2, k.impresora2);
    }
    // Printer 2 the same way, from its own keys.
    for (const auto& [modelo, esperado] : { std::pair { "[Windows]. Barra", "Epson TM-U200" }, std::pair { "BPM", "BPM" } }) {
        tpv("ConexionTicket2", QString());
        tpv("Impresora2Modelo", QString::fromUtf8(modelo));
        EXPECT_EQ(abre(QStringLiteral("10")).comTicketModelo2.texto(), QString::fromUtf8(esperado)) << modelo;
    }
}

TEST_F(Cobro, TecladoYFilas)
{
    // Change is the total less what is handed, so it is positive while money is missing and
    // negative when some goes back: 12,5 with 20 handed gives -7,50. A leading zero is replaced
    // ("05" gives 5), a second point is ignored, and erasing the last digit leaves "0", not an
    // empty row.
    struct Caso {
        const char* asignar;
        const char* total;
        const char* teclas;
        QStringList importes; // rows 0 to 4
        const char* entrega;
        const char* cambio;
    } casos[] = {
        { "Si", "12,5", "", { "12,5", "", "", "", "" }, "12,50", "0,00" },
        { "Si", "12,5", "20", { "20", "", "", "", "" }, "20,00", "-7,50" },
        { "", "25", "05", { "5", "", "", "", "" }, "5,00", "20,00" },
        { "", "25", "5.5.", { "5,5", "", "", "", "" }, "5,50", "19,50" },
        { "", "25", "7<", { "0", "", "", "", "" }, "0,00", "25,00" },
        { "", "25", "15<", { "1", "", "", "", "" }, "1,00", "24,00" },
        { "", "25", "15C", { "0", "", "", "", "" }, "0,00", "25,00" },
        // The remainder goes to the clicked row; the whole pre-filled total moves.
        { "", "25", "10@1", { "10", "15,00", "", "", "" }, "25,00", "0,00" },
        { "Si", "12,5", "@1", { "0", "12,50", "", "", "" }, "12,50", "0,00" },
        { "", "25", "10@1@1", { "10", "0,00", "", "", "" }, "10,00", "15,00" },
        // What the window filled in is replaced by the first key typed on it
        // (not "15,005"); erasing edits it.
        { "", "25", "10@15", { "10", "5", "", "", "" }, "15,00", "10,00" },
        { "", "25", "10@1.5", { "10", "0,5", "", "", "" }, "10,50", "14,50" },
        { "", "25", "10@1<", { "10", "15,0", "", "", "" }, "25,00", "0,00" },
        { "Si", "12,5", "@13", { "0", "3", "", "", "" }, "3,00", "9,50" },
        // A fourth amount pushes out the other amount nearest the end.
        { "", "40", "1@1C2@3C3@4C4", { "1", "2", "", "0", "4" }, "7,00", "33,00" },
        // "Pendiente": every amount shows 0 and the whole ticket is owed:
        // nothing handed, no change.
        { "", "25", "10@2", { "0", "0", "25,00", "0", "0" }, "0,00", "0,00" },
        { "Si", "12,5", "@2", { "0", "0", "12,50", "0", "0" }, "0,00", "0,00" },
        // A part left on "Pendiente" and the rest handed in cash: the change
        // is what was handed over the rest, the tendered box counts the part
        // owed as the rows name it.
        { "", "25", "@25@030", { "30", "0", "5", "0", "0" }, "35,00", "-10,00" },
        { "", "25", "@25@0", { "20,00", "0", "5", "0", "0" }, "25,00", "0,00" },
        // No more than twelve integer digits are typed.
        { "", "1", "1234567890123", { "123456789012", "", "", "", "" }, "123.456.789.012,00",
            "-123.456.789.011,00" },
    };
    // "Si" fills the cash row with the whole total on opening; otherwise it starts empty. For
    // "@25@030" on 25: row 2 takes 25,00, the 5 replaces it, row 0 is offered the 20,00 left, and
    // 30 replaces that. The box shows 30 + 5 = 35,00 and the change is 20 - 30 = -10,00.
    for (const Caso& k : casos) {
        tpv("AsignarImporteEntrega", QString::fromUtf8(k.asignar));
        abre(QString::fromUtf8(k.total));
        teclea(QString::fromUtf8(k.teclas));
        SCOPED_TRACE(k.teclas);
        EXPECT_EQ(importes(), k.importes);
        EXPECT_EQ(cobro->etiEntrega, QString::fromUtf8(k.entrega));
        EXPECT_EQ(cobro->etiCambio, QString::fromUtf8(k.cambio));
    }
}

TEST_F(Cobro, TeclasDelFormulario)
{
    abre(QStringLiteral("9"));
    // The row goes "4", "4,", "4,5", back to "4," and on to "4,2". The final 49 must add nothing,
    // since only the numeric keypad's digits are mapped.
    for (int codigo : { tecla_cobro::Numerico0 + 4, tecla_cobro::NumericoDecimal, tecla_cobro::Numerico0 + 5,
             tecla_cobro::Retroceso, tecla_cobro::Numerico0 + 2, 49 /* main-row "1": not mapped */ })
        cobro->Form_KeyDown(codigo);
    EXPECT_EQ(cobro->filas()[0].importe, QStringLiteral("4,2"));
    cobro->Form_KeyDown(tecla_cobro::LetraC);
    EXPECT_EQ(cobro->filas()[0].importe, QStringLiteral("0"));
    cobro->Form_KeyPress(tecla_cobro::Escape);
    EXPECT_EQ(cerrada, false);
}

TEST_F(Cobro, AceptarPorCasos)
{
    // An empty cierre means the window stays open, and then there must be no result either.
    // Customers 1 and 2 are the fallback ones and count as no customer, so a short payment or a
    // payment on account asks for a named one. The message starts with a line break when its first
    // sentence, about the short amount, does not apply.
    struct Caso {
        const char* nombre;
        const char* infetotal;
        int32_t cliente;
        bool cuenta;
        const char* teclas;
        std::deque<QString> elegidos;
        std::optional<bool> cierre;
        const char* resultado1;
        QStringList mensajes;
        QStringList pedidos;
    } casos[] = {
        { "efectivo sin cliente", "", 0, false, "25", {}, true, "1", {}, {} },
        { "tarjeta sin cliente", "", 0, false, "@1", {}, true, "2", {}, {} },
        { "cliente con nombre", "", 9, false, "25", {}, true, "9", {}, {} },
        { "corto con chkInfetotal", "Si", 9, false, "10", {}, std::nullopt, "",
            { "La cantidad entregada es menor que el total." }, {} },
        { "corto a credito", "", 9, false, "10", {}, true, "9", {}, {} },
        { "corto sin cliente, elegido", "", 1, false, "10", { "77" }, true, "77",
            { "La cantidad entregada es menor que el total.\nTiene que asignar un cliente para este ticket." },
            { "cliente" } },
        { "corto sin cliente, sin eleccion", "", 0, false, "10", {}, std::nullopt, "",
            { "La cantidad entregada es menor que el total.\nTiene que asignar un cliente para este ticket." },
            { "cliente" } },
        { "a cuenta completo", "", 2, true, "25", { "8" }, true, "8",
            { "\nTiene que asignar un cliente para este ticket." }, { "cliente" } },
        { "pendiente con chkInfetotal", "Si", 9, false, "@2", {}, std::nullopt, "",
            { "La cantidad entregada es menor que el total." }, {} },
        // A part owed on "Pendiente", the rest handed: the part is owed by
        // a named customer.
        { "parte pendiente sin cliente", "", 0, false, "@25@030", {}, std::nullopt, "",
            { "\nTiene que asignar un cliente para este ticket." }, { "cliente" } },
        { "parte pendiente con cliente", "", 9, false, "@25@0", {}, true, "9", {}, {} },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        tpv("chkInfetotal", QString::fromUtf8(k.infetotal));
        servicios->pedidos.clear();
        // Customers the picker will answer with, in order. With an empty queue the cashier chose
        // nobody and the accept is given up without closing.
        servicios->clientes = k.elegidos;
        entorno.windows().clear();
        CobroTicket& c = abre(QStringLiteral("25"), k.cliente);
        // Set after abre(), which has no parameter for it; it is in place before the accept that
        // looks at it.
        c.EntregaCuenta = k.cuenta;
        teclea(QString::fromUtf8(k.teclas));
        c.btnAceptar_Click();
        EXPECT_EQ(cerrada, k.cierre);
        EXPECT_EQ(c.resultado().Eleccion, k.cierre.has_value());
        EXPECT_EQ(c.resultado().Resultado1, QString::fromUtf8(k.resultado1));
        EXPECT_EQ(entorno.windows().messages(), k.mensajes);
        EXPECT_EQ(servicios->pedidos, k.pedidos);
    }
}

// A ticket is charged in the currency it is kept in, with its decimals: the
// total, the amount the window fills in and one typed take them, and both
// cover the total (a part of 3,30 euros under pesetas is no "3").
TEST_F(Cobro, UnTicketSeCobraEnSuMoneda)
{
    // Currency 1 is pesetas and 2 is euros, both as the main one and as the ticket's; a ticket
    // with 0 follows the main one. A 3,3 euro ticket under pesetas must read 3,30 although pesetas
    // have no decimals here.
    struct Caso {
        int principal, moneda;
        const char* total;
        const char* teclas;
        const char* rotulo, *entrega;
    };
    // Short payments are refused, so an amount rounded to the wrong decimals would leave a message
    // and keep the window open: 3 handed for 3,30 would be caught here.
    tpv("chkInfetotal", QStringLiteral("Si"));
    estado().DecimalesPesetas = 0;
    for (const Caso& k : { Caso { 1, 2, "3,3", "@1@0", "3,30", "3,30" }, Caso { 1, 2, "3,3", "3.30", "3,30", "3,30" },
             Caso { 2, 1, "549", "@1@0", "549", "549" }, Caso { 2, 2, "3,3", "@1@0", "3,30", "3,30" },
             Caso { 1, 1, "549", "549", "549", "549" }, Caso { 1, 0, "549", "@1@0", "549", "549" } }) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(k.principal).arg(k.moneda).arg(QString::fromLatin1(k.teclas)).toStdString());
        // Set before carga(), because the label checked straight after loading already depends on
        // the main currency.
        estado().MonedaPrincipal = int16_t(k.principal);
        entorno.windows().clear();
        cobro = std::make_unique<CobroTicket>();
        cobro->pon_servicios(servicios);
        cobro->NumeroTicket = QStringLiteral("100023");
        cobro->TotalTicket = QString::fromLatin1(k.total);
        cobro->ClienteTicket = 9;
        cobro->MonedaTicket = k.moneda;
        connect_cierre();
        cobro->carga();
        EXPECT_EQ(cobro->etiTotal, QString::fromLatin1(k.rotulo));
        // "@1@0" moves the remainder to the card row and back, so the cash amount is one the
        // window wrote itself; the other sequences type it by hand. Both ways have to cover the
        // total.
        teclea(QString::fromLatin1(k.teclas));
        EXPECT_EQ(cobro->etiEntrega, QString::fromLatin1(k.entrega));
        cobro->btnAceptar_Click();
        EXPECT_EQ(entorno.windows().messages(), QStringList());
        EXPECT_EQ(cerrada, std::optional<bool>(true));
    }
}

TEST_F(Cobro, ResultadosDelAceptar)
{
    // These two settings make the accept open the drawer and write to the customer display; the
    // calls are compared in order further down.
    tpv("AbrirTickets", QStringLiteral("Si"));
    tpv("ActivarVisor", QStringLiteral("Si"));
    CobroTicket& c = abre(QStringLiteral("25"));
    teclea(QStringLiteral("10@1"));
    c.comTicketModelo2.selecciona(QStringLiteral("BPM"));
    c.chkImpresora2 = true;
    // Raised by hand as a caller would do; a completed accept has to lower it again.
    estado().CobroEnCurso = true;
    c.btnAceptar_Click();
    const ResultadoCobro& r = c.resultado();
    EXPECT_TRUE(r.Eleccion);
    // Part of the ticket is on the card and no customer was given, so the result is the card's
    // fallback customer, 2, and not 1.
    EXPECT_EQ(r.Resultado1, QStringLiteral("2"));
    EXPECT_EQ(r.FormaPago, QStringLiteral("Tarjeta"));
    EXPECT_EQ(r.ImporteEntrega, QStringLiteral("25,00"));
    // Rows with an amount fill the three places from the top, in row order, and the places left
    // over stay empty. The amounts keep the text of their row: "10" as typed, "15,00" as filled
    // in.
    EXPECT_EQ(r.NombreFP, (std::array<QString, 3> { "Efectivo", "Tarjeta", "" }));
    EXPECT_EQ(r.ImporteFP, (std::array<QString, 3> { "10", "15,00", "" }));
    EXPECT_EQ(r.Cambio, QStringLiteral("0,00 €"));
    EXPECT_TRUE(r.ImprimirTicket1);
    EXPECT_EQ(r.ImprimirModelo1, QStringLiteral("Epson TM-U200"));
    EXPECT_EQ(r.ImprimirFormato1, QStringLiteral("1 - Ticket"));
    EXPECT_TRUE(r.ImprimirTicket2);
    EXPECT_EQ(r.ImprimirModelo2, QStringLiteral("BPM"));
    // Only the list the person changed is a choice of his.
    EXPECT_FALSE(r.CambiaModelo1);
    EXPECT_TRUE(r.CambiaModelo2);
    EXPECT_FALSE(estado().CobroEnCurso);
    // The display shows the total as the window does, as money.
    EXPECT_EQ(servicios->pedidos, (QStringList { "visor 1 TOTAL:", "visor 2 25,00", "visor 1 TOTAL", "visor 2 25,00",
                                      "cajon", "espera 100" }));

    // Change due shows as a negative amount.
    tpv("AsignarImporteEntrega", QStringLiteral("Si"));
    abre(QStringLiteral("12,5"));
    // The first digit replaces the pre-filled 12,5, so 20 is handed and 12,50 - 20 = -7,50 is to
    // be given back.
    teclea(QStringLiteral("20"));
    cobro->btnAceptar_Click();
    EXPECT_EQ(cobro->resultado().Cambio, QStringLiteral("-7,50 €"));
    EXPECT_EQ(cobro->resultado().ImporteEntrega, QStringLiteral("20,00"));

    // A part left on "Pendiente" and cash handed for the rest: the change
    // is what was handed over the rest; handed short, the pending row owes
    // all that was not handed.
    tpv("AsignarImporteEntrega", QString());
    // Cleared again, so the cash row starts empty for the two cases below.
    const struct {
        const char* teclas;
        const char* entrega;
        std::array<QString, 3> importes;
        const char* cambio;
    } partes[] = { { "@25@030", "35,00", { "30", "5", "" }, "-10,00 €" },
        { "@25@015", "20,00", { "15", "10,00", "" }, "5,00 €" } };
    // For "@25@015" on 25, 5 is left pending and 15 handed, and the box shows 20,00. On accepting,
    // the pending part grows to 25 - 15 = 10,00, while the amount tendered stays 20,00 and 5,00
    // shows as missing. Customer 9 is given because a pending part needs a named customer.
    for (const auto& k : partes) {
        SCOPED_TRACE(k.teclas);
        abre(QStringLiteral("25"), 9);
        teclea(QString::fromUtf8(k.teclas));
        cobro->btnAceptar_Click();
        const ResultadoCobro& p = cobro->resultado();
        EXPECT_TRUE(p.Eleccion);
        EXPECT_EQ(p.ImporteEntrega, QString::fromUtf8(k.entrega));
        EXPECT_EQ(p.NombreFP, (std::array<QString, 3> { "Efectivo", "Pendiente", "" }));
        EXPECT_EQ(p.ImporteFP, k.importes);
        EXPECT_EQ(p.Cambio, QString::fromUtf8(k.cambio));
    }
}

TEST_F(Cobro, ElAceptarNoCorreDosVecesYLaCancelacionLimpia)
{
    CobroTicket& c = abre(QStringLiteral("25"));
    teclea(QStringLiteral("10"));
    int cierres = 0;
    // A second connection next to the fixture's own, because cerrada keeps just the last answer
    // and would not show a window that closed twice.
    QObject::connect(&c, &CobroTicket::cierra, [&] { ++cierres; });
    // A machine reply or Enter arriving while the picker is open.
    servicios->al_elegir = [&] {
        // All three arrive inside the running accept and have to be ignored. Otherwise the picker
        // would open twice, or the cancel would close a window that is about to be accepted.
        c.btnAceptar_Click();
        c.Form_KeyPress(tecla_cobro::Intro);
        c.btnCancelar_Click();
    };
    // 10 of 25 with no customer makes the accept stop at the picker, which is where the nested
    // calls run.
    servicios->clientes = { QStringLiteral("7") };
    c.btnAceptar_Click();
    EXPECT_EQ(cierres, 1);
    EXPECT_EQ(servicios->pedidos, QStringList { "cliente" });
    EXPECT_TRUE(c.resultado().Eleccion);
    // After closing, both buttons are dead: no second signal, and the cancel must not wipe the
    // accepted result.
    c.btnAceptar_Click();
    c.btnCancelar_Click();
    EXPECT_EQ(cierres, 1);
    EXPECT_TRUE(c.resultado().Eleccion);

    // This destroys the window that c refers to, so the rest of the test goes through cobro.
    abre(QStringLiteral("25"));
    teclea(QStringLiteral("25"));
    cobro->btnCancelar_Click();
    EXPECT_EQ(cerrada, false);
    EXPECT_FALSE(cobro->resultado().Eleccion);
    EXPECT_EQ(cobro->resultado().Resultado1, QString());
}

TEST_F(Cobro, RepartoGuardaYRecupera)
{
    tpv("chkActReparto", QStringLiteral("Si"));
    CobroTicket& c = abre(QStringLiteral("5"));
    EXPECT_TRUE(c.reparto_visible);
    // With nothing stored, recalling the delivery set-up must leave the lists alone and not empty
    // them.
    c.cmdReparto_Click(); // nothing stored: the lists stay
    EXPECT_EQ(c.comTicketModelo1.texto(), QStringLiteral("Epson TM-U200"));
    c.comTicketModelo1.selecciona(QStringLiteral("BPM"));
    c.comTicketFormato2.selecciona(QStringLiteral("2 - Ticket grande"));
    // Saving asks first. After Cancel the setting must still be empty; the same click answered
    // with Ok stores the lists.
    entorno.windows().answerMessage(MsgResult::Cancel);
    c.cmdGuaReparto_Click();
    EXPECT_EQ(settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("RepartoTicket1")), QString());
    entorno.windows().answerMessage(MsgResult::Ok);
    c.cmdGuaReparto_Click();
    EXPECT_EQ(entorno.windows().shown().last().title, QStringLiteral("Guardar Configuración Reparto"));
    // Overwrites the stored printer 2 with a name that is in no list. Recalling it must keep the
    // current choice for that printer and still restore the others.
    tpv("RepartoTicket2", QStringLiteral("No existe"));

    // A new window, so what it recalls can come from the settings alone and not from the lists
    // changed above.
    CobroTicket& d = abre(QStringLiteral("5"));
    d.cmdReparto_Click();
    EXPECT_EQ(d.comTicketModelo1.texto(), QStringLiteral("BPM"));
    EXPECT_EQ(d.comTicketModelo2.texto(), QStringLiteral("Epson TM-U200"));
    EXPECT_EQ(d.comTicketFormato2.texto(), QStringLiteral("2 - Ticket grande"));
}

TEST_F(Cobro, CashKeeperRechazadoNoDejaResultados)
{
    ajuste("Opciones", "ActivarCashKeeper", QStringLiteral("Si"));
    // The raw pointer is kept to steer the simulated client and read its calls; reset() below
    // takes ownership, so the test must not delete it.
    auto* maquina = new dispositivos::ClienteCashKeeperSimulado;
    maquina->exito = false;
    dispositivos::cashkeeper().cliente.reset(maquina);
    dispositivos::cashkeeper().CashKeeperConectado = true;
    estado().CobroEnCurso = true;
    CobroTicket& c = abre(QStringLiteral("12,34"));
    teclea(QStringLiteral("12.34"));
    c.btnAceptar_Click();
    // The machine failed, so the sale is not closed: no result, and the charge still counts as in
    // progress. The cashier can try again or cancel.
    EXPECT_EQ(cerrada, std::nullopt);
    EXPECT_FALSE(c.resultado().Eleccion);
    EXPECT_TRUE(estado().CobroEnCurso);
    EXPECT_EQ(entorno.windows().messages(), QStringList { "Hay algun error al cobrar con el CashKeeper" });
    c.btnCancelar_Click();
    EXPECT_FALSE(c.resultado().Eleccion);

    maquina->exito = true;
    // Drops the call of the failed attempt, so the count below belongs to the second charge alone.
    maquina->llamadas.clear();
    abre(QStringLiteral("12,34"));
    teclea(QStringLiteral("12.34"));
    cobro->btnAceptar_Click();
    ASSERT_EQ(maquina->llamadas.size(), 1u);
    // The machine is asked in hundredths: 12,34 becomes 1234.
    EXPECT_EQ(maquina->llamadas[0].importe, 1234);
    // The text is "00,00 €" on this path, not the "0,00 €" of an ordinary accept, and the
    // comparison is exact.
    EXPECT_EQ(cobro->resultado().Cambio, QStringLiteral("00,00 €"));
}

TEST_F(Cobro, CashGuardLlenaElEfectivoYCobraAlAceptar)
{
    ajuste("Opciones", "ActivarCashGuard", QStringLiteral("Si"));
    auto* control = new dispositivos::ControlCashGuardSimulado;
    dispositivos::cashguard().control.reset(control);
    CobroTicket& c = abre(QStringLiteral("25"));
    // The cash row is selected on opening, so the window starts polling the machine at once and
    // takes the keypad away: the cash amount is the machine's to fill in.
    EXPECT_TRUE(c.sondeando_cashguard());
    EXPECT_FALSE(c.teclado_habilitado);
    // The amount taken so far, in hundredths. 2000 puts 20 in the cash row, 5,00 is still missing
    // and accepting stays blocked; 3000 covers the 25 and releases it.
    estado().ImporteCashGuard = 2000;
    c.Timer1_Timer();
    EXPECT_EQ(c.filas()[0].importe, QStringLiteral("20"));
    EXPECT_EQ(c.etiCambio, QStringLiteral("5,00"));
    EXPECT_FALSE(c.aceptar_habilitado);
    estado().ImporteCashGuard = 3000;
    c.Timer1_Timer();
    EXPECT_EQ(c.filas()[0].importe, QStringLiteral("30"));
    EXPECT_EQ(c.etiCambio, QStringLiteral("-5,00"));
    EXPECT_TRUE(c.aceptar_habilitado);
    // Change to give: the machine is told the whole total.
    c.btnAceptar_Click();
    ASSERT_EQ(control->llamadas.size(), 1u);
    EXPECT_EQ(control->llamadas[0].miembro, QStringLiteral("amountDueCG"));
    // Total in hundredths and ticket number. Only these first two arguments are compared.
    EXPECT_EQ(control->llamadas[0].argumentos.mid(0, 2), (QStringList { "2500", "100023" }));

    CobroTicket& d = abre(QStringLiteral("25"));
    // Leaving the cash row stops the polling and gives back the keypad and the accept button;
    // returning to it reverses all three. A card sale is thus not held up by the machine.
    d.lvFormaPago_ItemClick(1);
    EXPECT_FALSE(d.sondeando_cashguard());
    EXPECT_TRUE(d.teclado_habilitado);
    EXPECT_TRUE(d.aceptar_habilitado);
    d.lvFormaPago_ItemClick(0);
    EXPECT_TRUE(d.sondeando_cashguard());
    EXPECT_FALSE(d.teclado_habilitado);
    EXPECT_FALSE(d.aceptar_habilitado);
}

// A ticket of the other currency (as a company keeps them after changing its
// main one) is asked of the machine in the machine's currency, the main one,
// converted once; what the machine reports comes back into the ticket's
// currency converted once.
struct CasoMonedaMaquina {
    const char* nombre;
    int principal, moneda;
    const char* total;
    // Hundredths of the machine's currency, even when that currency is used without decimals: 549
    // pesetas are asked as 54900.
    int64_t centimos; // what the machine is asked
    int64_t metido; // what the machine reports taken in
    const char* entrega; // that amount as the ticket's row shows it
};
const CasoMonedaMaquina kCasosMonedaMaquina[] = {
    // 575 pesetas are 3,4558 euros: 3,46; 5 euros are 831,93 pesetas: 832.
    { "pesetas bajo euros", 2, 1, "575", 346, 500, "832" },
    // 3,30 euros are 549,07 pesetas: 549; 550 pesetas are 3,3055 euros: 3,31.
    { "euros bajo pesetas", 1, 2, "3,3", 54900, 55000, "3,31" },
    { "en la moneda principal", 2, 0, "3,3", 330, 500, "5" },
    // Just what it was asked: the ticket's own amount, not 3,46 x 166,386 = 576.
    { "justo lo pedido", 2, 1, "575", 346, 346, "575" },
};

TEST_F(Cobro, CashGuardYCashKeeperEnLaMonedaDeLaMaquina)
{
    // Pesetas per euro. The expected figures of the shared table depend on this rate and on
    // pesetas being rounded to whole units.
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    for (const CasoMonedaMaquina& k : kCasosMonedaMaquina) {
        SCOPED_TRACE(k.nombre);
        estado().MonedaPrincipal = int16_t(k.principal);
        // The round before left the other machine switched on, so it is turned off here; each half
        // of the loop must run with one machine.
        entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashKeeper"), QString());
        ajuste("Opciones", "ActivarCashGuard", QStringLiteral("Si"));
        // A new control in each round, owned by the global state through reset(), so its list of
        // calls starts empty.
        auto* control = new dispositivos::ControlCashGuardSimulado;
        dispositivos::cashguard().control.reset(control);
        CobroTicket& c = abre(QString::fromLatin1(k.total), 9, k.moneda);
        estado().ImporteCashGuard = int32_t(k.metido);
        // The poll converts what was taken into the ticket's currency: 500 hundredths of a euro
        // times 166,386 are 831,93, shown as 832 in a peseta ticket.
        c.Timer1_Timer();
        EXPECT_EQ(c.filas()[0].importe, QString::fromLatin1(k.entrega));
        c.btnAceptar_Click();
        ASSERT_EQ(control->llamadas.size(), 1u);
        // What is asked is the ticket's total, not the amount taken in: 346 in the first case,
        // although 500 went into the machine.
        EXPECT_EQ(control->llamadas[0].argumentos.value(0), QString::number(k.centimos));

        ajuste("Opciones", "ActivarCashGuard", QString());
        ajuste("Opciones", "ActivarCashKeeper", QStringLiteral("Si"));
        auto* maquina = new dispositivos::ClienteCashKeeperSimulado;
        dispositivos::cashkeeper().cliente.reset(maquina);
        dispositivos::cashkeeper().CashKeeperConectado = true;
        abre(QString::fromLatin1(k.total), 9, k.moneda);
        // Going to the card row and back makes the window itself write the whole total in the cash
        // row, in the ticket's currency.
        cobro->lvFormaPago_ItemClick(1);
        cobro->lvFormaPago_ItemClick(0);
        cobro->btnAceptar_Click();
        ASSERT_EQ(maquina->llamadas.size(), 1u);
        EXPECT_EQ(maquina->llamadas[0].importe, k.centimos);
        EXPECT_EQ(cerrada, true);
    }
}

// Fixture for the machine that talks through files in a shared folder. The window leaves V plus
// the ticket number with .TXT as its request, and the answer comes as the same name with .OK or
// .KO. The tests play the machine by removing and writing these files.
class CobroCashDro : public Cobro {
protected:
    void SetUp() override
    {
        Cobro::SetUp();
        ajuste("Opciones", "ActivarCashDro", QStringLiteral("Si"));
        ajuste("Opciones", "EnlaceCashDrop", maquina.path());
        tpv("ChkCashDropEliminarLogs", QStringLiteral("1"));
        // Comes after the folder has been saved in the settings, as it prepares the folder named
        // there.
        dispositivos::prepara_carpeta_cashdro();
    }
    QString ruta(const QString& nombre) const { return QDir(maquina.path()).filePath(nombre); }
    // Returns void because ASSERT_TRUE can only be used in such a function. The file is closed
    // when f goes out of scope, so its content is complete on return.
    void deja(const QString& nombre, const QByteArray& contenido)
    {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    // Sorted by name, so the lists compare the same way on each run and a refund file starting
    // with P comes before the V files.
    QStringList ficheros() const { return QDir(maquina.path()).entryList(QDir::Files, QDir::Name); }
    // A file that can't be opened gives empty bytes, which fails a comparison with expected
    // content instead of stopping the test.
    QByteArray lee(const QString& nombre) const
    {
        QFile f(ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A folder of its own for each test, removed with the fixture.
    QTemporaryDir maquina;
};

TEST_F(CobroCashDro, SinEfectivoAceptaSinPeticion)
{
    CobroTicket& c = abre(QStringLiteral("25"));
    EXPECT_TRUE(c.cmdlcashdro_visible);
    // Digits typed on the cash row are dropped, since the amount has to come from the machine.
    teclea(QStringLiteral("7")); // the cash row is the machine's
    EXPECT_EQ(c.filas()[0].importe, QString());
    teclea(QStringLiteral("@1"));
    // With everything on the card there is nothing for the machine to collect, so Enter accepts at
    // once and no request file appears.
    c.Form_KeyPress(tecla_cobro::Intro);
    EXPECT_EQ(cerrada, true);
    EXPECT_EQ(ficheros(), QStringList());
    EXPECT_EQ(servicios->pedidos, QStringList { "espera 200" });
}

TEST_F(CobroCashDro, RespuestaCorrectaPoneLaEntregaYAcepta)
{
    CobroTicket& c = abre(QStringLiteral("25"));
    // 20 in cash, 5 on card.
    teclea(QStringLiteral("@1C5@0"));
    EXPECT_EQ(importes().mid(0, 2), (QStringList { "20,00", "5" }));
    c.cmdlcashdro_Click();
    c.cmdlcashdro_Click(); // pressed twice: one request
    EXPECT_EQ(ficheros(), QStringList { "V100023.TXT" });
    // Only the cash part is asked, 20,00 as 2000 on the first line, and both lines end in CR LF.
    EXPECT_EQ(lee(QStringLiteral("V100023.TXT")), QByteArray("2000\r\n1\r\n"));
    // No answer file yet, so the poll must leave the window open and waiting.
    c.tmrDrop_Timer();
    EXPECT_EQ(cerrada, std::nullopt);
    QStringList entregas;
    // Collects the successive texts of the tendered box without repeats, because the steps on the
    // way to the final amount matter here and not just the last one.
    QObject::connect(&c, &CobroTicket::cambiado, [&] {
        if (entregas.isEmpty() || entregas.last() != c.etiEntrega)
            entregas << c.etiEntrega;
    });
    deja(QStringLiteral("V100023.OK"), "<ImporteCobrado>2000</ImporteCobrado>");
    c.tmrDrop_Timer();
    // The collected cash is entered first, "20", and the 5 on the card is then added to reach
    // "25".
    EXPECT_EQ(entregas.mid(0, 2), (QStringList { "20", "25" }));
    EXPECT_EQ(cerrada, true);
    EXPECT_EQ(c.resultado().ImporteEntrega, QStringLiteral("25"));
    EXPECT_EQ(c.resultado().Cambio, QStringLiteral("0,00 €"));
    EXPECT_TRUE(servicios->pedidos.contains(QStringLiteral("espera 300")));
}

TEST_F(CobroCashDro, PideYLeeEnLaMonedaDeLaMaquina)
{
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    for (const CasoMonedaMaquina& k : kCasosMonedaMaquina) {
        SCOPED_TRACE(k.nombre);
        // All cases use ticket 100023 and so the same file names; an answer left by the round
        // before would be read as this one's.
        for (const QString& f : ficheros())
            QFile::remove(ruta(f));
        estado().MonedaPrincipal = int16_t(k.principal);
        CobroTicket& c = abre(QString::fromLatin1(k.total), 9, k.moneda);
        c.lvFormaPago_ItemClick(1);
        c.lvFormaPago_ItemClick(0);
        c.cmdlcashdro_Click();
        EXPECT_EQ(lee(QStringLiteral("V100023.TXT")), QByteArray::number(k.centimos) + "\r\n1\r\n");
        // Removing the request is how the machine shows that it has taken it.
        QFile::remove(ruta(QStringLiteral("V100023.TXT")));
        deja(QStringLiteral("V100023.OK"),
            "<ImporteCobrado>" + QByteArray::number(k.metido) + "</ImporteCobrado>");
        c.tmrDrop_Timer();
        EXPECT_EQ(cerrada, true);
        EXPECT_EQ(c.resultado().ImporteEntrega, QString::fromLatin1(k.entrega));
    }
}

TEST_F(CobroCashDro, FallosPreguntanAlCajero)
{
    // For ok and ko a null value means that no such file is written, while "" writes an empty one.
    // Each of these answers leaves the charge in doubt, so the cashier is asked in all of them,
    // and cobrado is what he replies.
    struct Caso {
        const char* nombre;
        QByteArray ok, ko;
        bool cobrado;
        std::optional<bool> cierre;
        QStringList despues; // files left after the answer
        QByteArray devolucion;
    } casos[] = {
        { "KO cancelado con devolucion", {}, "<ImporteCobrado>-500</ImporteCobrado>", false, std::nullopt,
            { "P161226350_053007.TXT", "V100023.KO" }, "500\r\n" },
        { "KO cancelado sin devolucion", {}, "<ImporteCobrado>500</ImporteCobrado>", false, std::nullopt,
            { "V100023.KO" }, {} },
        { "KO confirmado", {}, "", true, true, { "V100023.KO" }, {} },
        { "OK y KO a la vez", "<ImporteCobrado>1000</ImporteCobrado>", "", false, std::nullopt,
            { "V100023.KO", "V100023.OK" }, {} },
        { "OK sin importe legible", "<ImporteCobrado>", {}, true, true, { "V100023.OK" }, {} },
    };
    // The clock is fixed because the refund request is named after it: 16-12-26, day 350 of the
    // year, then 05:30:07 gives P161226350_053007.TXT.
    dispositivos::cashdro().reloj = [] { return QDateTime(QDate(2026, 12, 16), QTime(5, 30, 7)); };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        for (const QString& f : ficheros())
            QFile::remove(ruta(f));
        servicios->pedidos.clear();
        // One answer per case. A "not collected" keeps the window open, and only a negative amount
        // in the .KO then leads to a refund request: -500 is written as 500.
        servicios->confirmaciones = { k.cobrado };
        CobroTicket& c = abre(QStringLiteral("10"));
        teclea(QStringLiteral("@1"));
        c.lvFormaPago_ItemClick(0);
        c.cmdlcashdro_Click();
        QFile::remove(ruta(QStringLiteral("V100023.TXT"))); // the machine took it
        if (!k.ok.isNull())
            deja(QStringLiteral("V100023.OK"), k.ok);
        if (!k.ko.isNull())
            deja(QStringLiteral("V100023.KO"), k.ko);
        c.tmrDrop_Timer();
        EXPECT_TRUE(servicios->pedidos.contains(QStringLiteral("error maquina")));
        EXPECT_EQ(cerrada, k.cierre);
        EXPECT_EQ(c.resultado().Eleccion, k.cierre.has_value());
        // After "not collected" the request is no longer pending, so a new one can be sent; after
        // "collected" the flag is still up when the window closes.
        EXPECT_EQ(c.PeticionCashDroPendiente, k.cierre.has_value());
        EXPECT_EQ(ficheros(), k.despues);
        // The refund file is the first of the sorted list.
        if (!k.devolucion.isEmpty())
            EXPECT_EQ(lee(k.despues[0]), k.devolucion);
    }
}

TEST_F(CobroCashDro, ImporteQueElTicketNoPuedeTenerSeRechazaConPalabras)
{
    // Figures that can be read but not used: one too large for the ticket, a negative amount
    // collected, and a negative one in the .KO too large to be refunded. Each has to be named in
    // the message and then settled by the cashier.
    struct Caso {
        const char* fichero;
        QByteArray contenido;
        const char* palabras;
    } casos[] = {
        { "V100023.OK", "<ImporteCobrado>99999999999999999</ImporteCobrado>",
            "Desbordamiento: la cifra «99999999999999999» no cabe en el ticket." },
        { "V100023.OK", "<ImporteCobrado>-2000</ImporteCobrado>", "La cifra «-2000» no puede ser negativa." },
        { "V100023.KO", "<ImporteCobrado>-99999999999999999</ImporteCobrado>",
            "Desbordamiento: la cifra «-99999999999999999» no cabe en el ticket." },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.contenido.toStdString());
        for (const QString& f : ficheros())
            QFile::remove(ruta(f));
        entorno.windows().clear();
        servicios->pedidos.clear();
        servicios->confirmaciones = { false };
        CobroTicket& c = abre(QStringLiteral("10"));
        teclea(QStringLiteral("@1"));
        c.lvFormaPago_ItemClick(0);
        c.cmdlcashdro_Click();
        QFile::remove(ruta(QStringLiteral("V100023.TXT")));
        deja(QString::fromLatin1(k.fichero), k.contenido);
        c.tmrDrop_Timer();
        EXPECT_EQ(cerrada, std::nullopt);
        EXPECT_TRUE(servicios->pedidos.contains(QStringLiteral("error maquina")));
        ASSERT_EQ(entorno.windows().messages().size(), 1);
        // Only the beginning is compared, so the message may go on after these words.
        EXPECT_TRUE(entorno.windows().messages()[0].startsWith(QString::fromUtf8(k.palabras)))
            << entorno.windows().messages()[0].toStdString();
        // The answer file is still there and nothing was added: an amount that does not fit must
        // not turn into a refund request.
        EXPECT_EQ(ficheros(), QStringList { QString::fromLatin1(k.fichero) }); // no refund asked
    }
}

TEST_F(CobroCashDro, LaRespuestaTardiaDeUnCobroAbandonadoNoCierraElSiguiente)
{
    // 12,34 asked; the machine takes the request; the cashier gives up.
    servicios->confirmaciones = { false };
    CobroTicket& c = abre(QStringLiteral("12,34"));
    teclea(QStringLiteral("@1"));
    c.lvFormaPago_ItemClick(0);
    c.cmdlcashdro_Click();
    // The test plays the machine taking the request; the assertion also proves that the request
    // had been written.
    ASSERT_TRUE(QFile::remove(ruta(QStringLiteral("V100023.TXT"))));
    // The machine already has the request, so cancelling asks the cashier, who answers from the
    // queue that nothing was collected. The window closes as cancelled while an answer may still
    // arrive.
    c.btnCancelar_Click();
    EXPECT_EQ(cerrada, false);

    // The same ticket again, for 5: its request has the same name.
    CobroTicket& d = abre(QStringLiteral("5"));
    teclea(QStringLiteral("@1"));
    d.lvFormaPago_ItemClick(0);
    d.cmdlcashdro_Click();
    EXPECT_EQ(lee(QStringLiteral("V100023.TXT")), QByteArray("500\r\n1\r\n"));
    ASSERT_TRUE(QFile::remove(ruta(QStringLiteral("V100023.TXT"))));
    deja(QStringLiteral("V100023.OK"), "<ImporteCobrado>1234</ImporteCobrado>"); // the 12,34 answer, late
    // The answer of the abandoned charge is used up, its file removed, and the new charge goes on
    // waiting. A differing amount alone is no reason for that: in the currency cases an answer of
    // 500 to a request for 346 is accepted.
    d.tmrDrop_Timer();
    EXPECT_EQ(cerrada, std::nullopt);
    EXPECT_EQ(ficheros(), QStringList());
    deja(QStringLiteral("V100023.OK"), "<ImporteCobrado>500</ImporteCobrado>");
    d.tmrDrop_Timer();
    EXPECT_EQ(cerrada, true);
    EXPECT_EQ(d.resultado().ImporteEntrega, QStringLiteral("5"));
}

TEST_F(CobroCashDro, ClienteAntesDeCobrarYCancelacion)
{
    // A payment on account needs a customer: asked before the machine collects.
    CobroTicket& c = abre(QStringLiteral("25"), 0);
    // On account with no customer: the picker opens before any request is written, and as nobody
    // is chosen no money is asked for.
    c.EntregaCuenta = true;
    teclea(QStringLiteral("@1@0"));
    c.cmdlcashdro_Click();
    EXPECT_EQ(servicios->pedidos, QStringList { "cliente" });
    EXPECT_EQ(ficheros(), QStringList());
    EXPECT_FALSE(c.PeticionCashDroPendiente);

    // Cancelled before the machine took the request: withdrawn, no question.
    abre(QStringLiteral("25"));
    cobro->lvFormaPago_ItemClick(1);
    cobro->lvFormaPago_ItemClick(0);
    // Forgets the picker call from the first part, so the empty list below proves that this cancel
    // asked nothing.
    servicios->pedidos.clear();
    cobro->cmdlcashdro_Click();
    ASSERT_EQ(ficheros().size(), 1);
    // The request file is still in the folder, so nothing can have been collected: it is taken
    // back and the window closes as cancelled.
    cobro->btnCancelar_Click();
    EXPECT_EQ(cerrada, false);
    EXPECT_EQ(ficheros(), QStringList());
    EXPECT_EQ(servicios->pedidos, QStringList());

    // Cancelled once the machine has it: the cashier confirms it collected.
    abre(QStringLiteral("25"));
    cobro->lvFormaPago_ItemClick(1);
    cobro->lvFormaPago_ItemClick(0);
    cobro->cmdlcashdro_Click();
    for (const QString& f : ficheros())
        QFile::remove(ruta(f));
    servicios->confirmaciones = { true };
    // Here the cancel turns into an accept, because the cashier says the money was collected.
    // Dropping the sale would leave cash in the machine without a ticket.
    cobro->btnCancelar_Click();
    EXPECT_EQ(cerrada, true);
    EXPECT_TRUE(cobro->resultado().Eleccion);
}

TEST_F(CobroCashDro, MaquinaOcupada)
{
    // Any content will do: a .blc file in the folder is the sign that another operation holds the
    // machine, and no request may be left pending then.
    deja(QStringLiteral("x.blc"), "");
    CobroTicket& c = abre(QStringLiteral("25"));
    c.lvFormaPago_ItemClick(1);
    c.lvFormaPago_ItemClick(0);
    c.cmdlcashdro_Click();
    EXPECT_FALSE(c.PeticionCashDroPendiente);
    EXPECT_EQ(entorno.windows().messages(), QStringList { "Cajón ocupado con otra operación" });
}

// Fixture for the machine reached over a socket. The peer plays the connector program on the local
// host, reads what the window sends and answers by hand.
class CobroCashlogy : public Cobro {
protected:
    void SetUp() override
    {
        Cobro::SetUp();
        ajuste("Opciones", "ActivarCashLogy", QStringLiteral("Si"));
        ajuste("Opciones", "IpcashLogy", QStringLiteral("127.0.0.1"));
        // The peer is a member, so it exists before SetUp runs and its port can go into the
        // settings.
        ajuste("Opciones", "PuertocashLogy", QString::number(peer.puerto()));
        dispositivos::EstadoCashlogy& e = dispositivos::cashlogy();
        // The two hooks keep a real connector from being started or looked for.
        e.lanza_conector = [](const QString&) { return true; };
        e.conector_en_marcha = [] { return true; };
        e.silencio_ms = 40;
    }
    // Opens the connection the way the program does: the window side sends #I#, the peer answers,
    // and the test waits until the driver reports itself active. A failed assertion in here leaves
    // only this function, not the test that called it.
    void conecta()
    {
        dispositivos::conexion_cashlogy().bntConnect_Click();
        ASSERT_TRUE(peer.espera_conexion(1));
        ASSERT_TRUE(peer.espera("#I#"));
        peer.envia("#0#2.1#");
        ASSERT_TRUE(QTest::qWaitFor([] { return dispositivos::cashlogy().CashlogyActivo; }, 3000));
        // Forgets the greeting and any window shown while connecting, so the tests see just their
        // own traffic.
        peer.olvida();
        entorno.windows().clear();
    }
    // Waits for the window to stop polling (the reply seen).
    bool espera_fin() { return QTest::qWaitFor([this] { return !cobro->esperando_cashlogy(); }, 3000); }
    test::PeerCashlogy peer;
};

TEST_F(CobroCashlogy, SinConexionNoEnvia)
{
    CobroTicket& c = abre(QStringLiteral("12,34"));
    teclea(QStringLiteral("12.34"));
    // conecta() has not been called, so the charge must stop with a message and leave the window
    // open.
    c.Form_KeyPress(tecla_cobro::Intro);
    EXPECT_EQ(entorno.windows().messages(), QStringList { "Cajón No iniciado Espere" });
    EXPECT_EQ(cerrada, std::nullopt);
}

TEST_F(CobroCashlogy, RespuestasDelCobro)
{
    conecta();
    // An answer of 0 or a WR: warning closes the sale without a question. An ER: error, an unknown
    // code or an unreadable reply puts the question to the cashier, and the window closes only if
    // he says the money was collected.
    struct Caso {
        QByteArray respuesta;
        bool cobrado; // the cashier's answer to the error dialog
        std::optional<bool> cierre;
        bool pregunta;
    } casos[] = {
        { "#0#1234#0#0#0#", false, true, false },
        { "#WR:LEVEL#1234#0#0#0#", false, true, false },
        { "#ER:GENERIC#0#0#0#0#", false, std::nullopt, true },
        { "#ER:GENERIC#1234#0#0#0#", true, true, true },
        { "#XX:RARO#", false, std::nullopt, true },
        // Replies that cannot be read: uncertain, never a success, never waited on.
        { "ruido#", false, std::nullopt, true },
        { "XX#0#1234#0#0#0#", true, true, true },
        // No answer: the driver gives the charge up as uncertain (last: its
        // answer stays owed on the connection).
        { {}, false, std::nullopt, true },
    };
    // Shortened for the last case, where no answer comes and the test has to sit out the whole
    // wait.
    dispositivos::cashlogy().espera_respuesta_ms = 150;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.respuesta.toStdString());
        servicios->pedidos.clear();
        servicios->confirmaciones = { k.cobrado };
        CobroTicket& c = abre(QStringLiteral("12,34"));
        teclea(QStringLiteral("12.34"));
        // Forgets the request of the round before, which has the same text and would satisfy the
        // check below.
        peer.olvida();
        c.Form_KeyPress(tecla_cobro::Intro);
        // The charge carries the amount in hundredths, 12,34 as 1234. The assertion prints what
        // did arrive when it fails.
        ASSERT_TRUE(peer.espera("#C#1700001#1#1234#0#0#0#0#0#1#0#0#")) << peer.recibido().toStdString();
        EXPECT_TRUE(c.esperando_cashlogy());
        c.cmdlogyc_Click(); // waiting: nothing more goes out
        if (!k.respuesta.isEmpty())
            peer.envia(k.respuesta);
        ASSERT_TRUE(espera_fin());
        EXPECT_EQ(cerrada, k.cierre);
        EXPECT_EQ(servicios->pedidos.contains(QStringLiteral("error maquina")), k.pregunta);
        // The cashier's answer settles an uncertain charge.
        EXPECT_FALSE(dispositivos::cashlogy().CobroInciertoCashlogy);
    }
}

TEST_F(CobroCashlogy, LaRespuestaTardiaDeUnCobroAbandonadoNoCierraElSiguiente)
{
    conecta();
    dispositivos::cashlogy().espera_respuesta_ms = 150;
    servicios->confirmaciones = { false };
    CobroTicket& c = abre(QStringLiteral("12,34"));
    teclea(QStringLiteral("12.34"));
    peer.olvida();
    c.cmdlogyc_Click();
    ASSERT_TRUE(peer.espera("#C#1700001#1#1234#0#0#0#0#0#1#0#0#"));
    // Nobody answers, so the short wait runs out and the charge is given up as not collected,
    // while the machine still owes its reply.
    ASSERT_TRUE(espera_fin());
    EXPECT_TRUE(servicios->pedidos.contains(QStringLiteral("error maquina")));
    EXPECT_EQ(cerrada, std::nullopt);

    // Long again, so the second charge can't run out of time during the pause below and seem to
    // have reacted to the late answer.
    dispositivos::cashlogy().espera_respuesta_ms = 5000;
    CobroTicket& siguiente = abre(QStringLiteral("5"));
    teclea(QStringLiteral("5"));
    peer.olvida();
    siguiente.cmdlogyc_Click();
    ASSERT_TRUE(peer.espera("#C#1700001#1#500#0#0#0#0#0#1#0#0#"));
    peer.envia("#0#1234#0#0#0#"); // the 12,34 answer, late
    // A fixed pause with the event loop running, as the expected outcome is that nothing happens.
    // The first reply belongs to the abandoned charge and has to be skipped, leaving the window
    // waiting for its own.
    QTest::qWait(400);
    EXPECT_EQ(cerrada, std::nullopt);
    EXPECT_TRUE(siguiente.esperando_cashlogy());
    peer.envia("#0#500#0#0#0#");
    ASSERT_TRUE(espera_fin());
    EXPECT_EQ(cerrada, true);
}

TEST_F(CobroCashlogy, PideElImporteEnLaMonedaDeLaMaquina)
{
    conecta();
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    for (const CasoMonedaMaquina& k : kCasosMonedaMaquina) {
        SCOPED_TRACE(k.nombre);
        estado().MonedaPrincipal = int16_t(k.principal);
        CobroTicket& c = abre(QString::fromLatin1(k.total), 9, k.moneda);
        c.lvFormaPago_ItemClick(1);
        c.lvFormaPago_ItemClick(0);
        peer.olvida();
        c.cmdlogyc_Click();
        ASSERT_TRUE(peer.espera("#C#1700001#1#" + QByteArray::number(k.centimos) + "#0#0#0#0#0#1#0#0#"))
            << peer.recibido().toStdString();
        // The peer reports exactly what was asked, so the amount covers the ticket and the sale
        // closes without a question.
        peer.envia("#0#" + QByteArray::number(k.centimos) + "#0#0#0#");
        ASSERT_TRUE(espera_fin());
        EXPECT_EQ(cerrada, true);
    }
}

TEST_F(CobroCashlogy, CeroAceptaYCancelarPendientePregunta)
{
    conecta();
    CobroTicket& c = abre(QStringLiteral("5"));
    // With the total on the card the cash part is nothing, so the button accepts straight away and
    // the socket stays silent.
    c.lvFormaPago_ItemClick(1);
    c.cmdlogyc_Click();
    EXPECT_EQ(cerrada, true);
    EXPECT_EQ(peer.recibido(), QByteArray());

    abre(QStringLiteral("5"));
    teclea(QStringLiteral("5"));
    cobro->cmdlogyc_Click();
    ASSERT_TRUE(peer.espera("#C#1700001#1#500#0#0#0#0#0#1#0#0#"));
    servicios->confirmaciones = { false };
    // The request is out and unanswered, so cancelling has to ask whether the money was taken. On
    // "no" the window closes without a result.
    cobro->btnCancelar_Click();
    EXPECT_TRUE(servicios->pedidos.contains(QStringLiteral("error maquina")));
    EXPECT_EQ(cerrada, false);
    EXPECT_FALSE(cobro->resultado().Eleccion);
}

// ---- The window ----

class VentanaCobro : public Cobro {
protected:
    void SetUp() override
    {
        Cobro::SetUp();
        // Makes the forms known by name; without it crea_formulario() below would have nothing to
        // create under that name.
        registra_modulo();
    }
};

TEST_F(VentanaCobro, SeAbrePorNombreYAceptaSola)
{
    // Together these two settings let the window finish alone: the cash row gets the whole total
    // and the accept follows. If either stopped working, exec() would wait for a user and the test
    // would hang.
    tpv("TerminarTicketAutomatico", QStringLiteral("Si"));
    tpv("AsignarImporteEntrega", QStringLiteral("Si"));
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmTerminarTicketso")));
    auto* d = qobject_cast<QDialog*>(w.get());
    ASSERT_TRUE(d);
    // The ticket goes in and the result comes out through Qt properties, so their names are part
    // of the contract with callers. A misspelt name is no error to setProperty(), which then just
    // adds a dynamic property.
    d->setProperty("NumeroTicket", QStringLiteral("100023"));
    d->setProperty("TotalTicket", QStringLiteral("12,5"));
    d->setProperty("ClienteTicket", 0);
    d->setProperty("EntregaCuenta", false);
    estado().CobroEnCurso = true;
    EXPECT_EQ(d->exec(), QDialog::Accepted);
    EXPECT_TRUE(d->property("Eleccion").toBool());
    EXPECT_EQ(d->property("Resultado1").toString(), QStringLiteral("1"));
    EXPECT_EQ(d->property("FormaPago").toString(), QStringLiteral("Efectivo"));
    EXPECT_EQ(d->property("ImporteFP1").toString(), QStringLiteral("12,5"));
    EXPECT_EQ(d->property("Cambio").toString(), QStringLiteral("0,00 €"));
    EXPECT_FALSE(estado().CobroEnCurso);
}

TEST_F(VentanaCobro, TeclasYSoloImpresion)
{
    frmTerminarTicketso f;
    f.pon_servicios(servicios);
    f.setTotalTicket(QStringLiteral("25"));
    f.show();
    // The keypad modifier matters: the window tells the numeric keypad's digits from those of the
    // main row.
    QTest::keyClick(f.lvFormaPago, Qt::Key_1, Qt::KeypadModifier);
    QTest::keyClick(f.lvFormaPago, Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(f.lvFormaPago->topLevelItem(0)->text(1), QStringLiteral("10"));
    // The item's rectangle is in the coordinates of the viewport, so the click has to go there and
    // not to the tree widget itself.
    QTest::mouseClick(f.lvFormaPago->viewport(), Qt::LeftButton, {},
        f.lvFormaPago->visualItemRect(f.lvFormaPago->topLevelItem(1)).center());
    EXPECT_EQ(f.lvFormaPago->topLevelItem(1)->text(1), QStringLiteral("15,00"));
    EXPECT_EQ(f.etiCambio->text(), QStringLiteral("0,00"));
    f.close(); // only the two buttons close it
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(f.lvFormaPago, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Eleccion());

    frmTerminarTicketso completa, impresion;
    // Model "100" is the print-only form and is set before show(). The payment rows and the keys
    // are hidden, while the frame that held the keys stays.
    impresion.setModelo(QStringLiteral("100"));
    completa.show();
    impresion.show();
    EXPECT_FALSE(impresion.lvFormaPago->isVisible());
    EXPECT_FALSE(impresion.btnNumero[5]->isVisible());
    EXPECT_TRUE(impresion.frmNumeros->isVisible());
    // The height that the hidden part took up. The window shrinks by it and the controls below
    // move up by the same amount, so the button and the check box keep their distance from the
    // bottom edge.
    const int d = twipsToPixels(4365);
    EXPECT_EQ(impresion.height(), completa.height() - d);
    EXPECT_EQ(impresion.btnAceptar->y(), completa.btnAceptar->y() - d);
    EXPECT_EQ(impresion.chkCajon->y(), completa.chkCajon->y() - d);
}

TEST_F(VentanaCobro, CabeEnLaPantallaConSusRotulosEnteros)
{
    for (const QRect& pantalla : { QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080) }) {
        SCOPED_TRACE(pantalla.width());
        // Replaces the real screen area, and is set before the window is built so that its size
        // and place are worked out for this one.
        setScreenAreaOverride(pantalla);
        frmTerminarTicketso f;
        f.pon_servicios(servicios);
        f.setTotalTicket(QStringLiteral("25"));
        f.show();
        EXPECT_TRUE(pantalla.contains(f.geometry()));
        // Centred across the screen, with a few pixels allowed for the frame and for rounding.
        EXPECT_LE(std::abs(f.frameGeometry().center().x() - pantalla.center().x()), 4);
        // Each check box shows its whole caption inside the window; the two
        // printers' captions differ.
        for (QCheckBox* c : { f.chkImpresora1, f.chkImpresora2, f.chkCajon }) {
            SCOPED_TRACE(c->text().toStdString());
            EXPECT_GE(c->width(), c->sizeHint().width());
            EXPECT_TRUE(f.rect().contains(c->geometry()));
        }
        EXPECT_EQ(f.chkImpresora1->text(), QStringLiteral("Imprimir en Impresora Tickets 1"));
        EXPECT_EQ(f.chkImpresora2->text(), QStringLiteral("Imprimir en Impresora Tickets 2"));
    }
}

// Drawn for 1024 x 768: on a 1920 x 1080 touch screen with no size given the
// same window, bigger (its keys, amounts and letters alike), still whole on
// the screen; at 1024 x 768 as drawn.
TEST_F(VentanaCobro, EnUnaPantallaGrandeSeVeMayorYEntera)
{
    struct Caso {
        QRect pantalla;
        double factor;
    };
    // The buttons with their pictures, as the program shows them.
    ASSERT_TRUE(installIconTheme());
    // Shows the delivery buttons too, so they are measured along with the rest.
    tpv("chkActReparto", QStringLiteral("Si"));
    // The factor is the smaller of the two ratios: 1920 / 1024 is 1,875 but 1080 / 768 is 1,40625,
    // and the larger one would push the window off the bottom.
    for (const Caso& c : { Caso { QRect(0, 0, 1024, 768), 1.0 }, Caso { QRect(0, 0, 1920, 1080), 1080.0 / 768.0 } }) {
        SCOPED_TRACE(c.pantalla.width());
        setScreenAreaOverride(c.pantalla);
        frmTerminarTicketso f;
        f.pon_servicios(servicios);
        f.setTotalTicket(QStringLiteral("25"));
        f.show();
        // Each image button holds its picture and its whole caption apart
        // (a caption beside the picture, wider than the button, runs over it).
        for (QAbstractButton* b : f.findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->icon().isNull() || b->text().isEmpty())
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            // The caption is measured in a rectangle far larger than needed, so nothing limits it,
            // and without the "&" that marks the shortcut key and is not drawn.
            const QSize texto = QFontMetrics(b->font())
                                    .boundingRect(QRect(0, 0, 10000, 10000), 0, QString(b->text()).remove(u'&'))
                                    .size();
            const QSize icono = b->iconSize();
            const auto* t = qobject_cast<QToolButton*>(b);
            const bool debajo = t && t->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
            // With the caption under the picture the heights add up and the wider of the two sets
            // the width. Beside it, the widths add up with a gap of 4 and the taller one sets the
            // height. The 12 and 8 pixels are left for the button's border.
            EXPECT_LE(debajo ? std::max(texto.width(), icono.width()) : texto.width() + icono.width() + 4, b->width() - 12);
            EXPECT_LE(debajo ? icono.height() + texto.height() : std::max(icono.height(), texto.height()), b->height() - 8);
        }
        EXPECT_DOUBLE_EQ(f.factor(), c.factor);
        EXPECT_EQ(f.width(), twipsToPixels(9015 * c.factor));
        EXPECT_EQ(f.btnNumero[5]->height(), twipsToPixels(690 * c.factor));
        EXPECT_EQ(f.btnAceptar->geometry(),
            QRect(twipsToPixels(3450 * c.factor), twipsToPixels(7350 * c.factor), twipsToPixels(1065 * c.factor),
                twipsToPixels(1065 * c.factor)));
        // Letters grow with the window: 24 points become 33,75 on the large screen. A small
        // tolerance covers the rounding of the font size.
        EXPECT_NEAR(f.etiTotal->font().pointSizeF(), 24 * c.factor, 0.01);
        EXPECT_TRUE(c.pantalla.contains(f.geometry()));
        for (QWidget* w : std::initializer_list<QWidget*> { f.lvFormaPago, f.frmNumeros, f.etiTotal, f.etiEntrega,
                 f.btnAceptar, f.btnCancelar, f.comTicketFormato2 })
            EXPECT_TRUE(f.rect().contains(w->geometry())) << w->objectName().toStdString();
        // The amount fits its box.
        f.etiTotal->setText(QStringLiteral("1.234,56"));
        EXPECT_LE(QFontMetrics(f.etiTotal->font()).horizontalAdvance(f.etiTotal->text()), f.etiTotal->width());
    }
}

// A big sale handed in full (touching "Efectivo"): the total, the amount
// handed and the change, in their boxes and in the row, read whole on both
// screens, not with their first figures cut or their last ones elided.
TEST_F(VentanaCobro, UnImporteGrandeSeLeeEnteroEnSusCajasYSuFila)
{
    for (const QRect& pantalla : { QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080) }) {
        setScreenAreaOverride(pantalla);
        for (const char* total : { "3960", "99999,99" }) {
            SCOPED_TRACE(std::to_string(pantalla.width()) + " " + total);
            frmTerminarTicketso f;
            f.pon_servicios(servicios);
            f.setTotalTicket(QString::fromLatin1(total));
            f.show();
            QTreeWidgetItem* efectivo = f.lvFormaPago->topLevelItem(0);
            // No setting fills in the total here, so the touch on the cash row is what writes it
            // there.
            QTest::mouseClick(f.lvFormaPago->viewport(), Qt::LeftButton, {},
                f.lvFormaPago->visualItemRect(efectivo).center());
            EXPECT_EQ(f.etiEntrega->text(), f.etiTotal->text());
            for (QLabel* l : { f.etiTotal, f.etiEntrega, f.etiCambio }) {
                SCOPED_TRACE(l->objectName().toStdString());
                // Measured against the inside of the label, without its frame, since that is where
                // the text is drawn.
                EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width());
            }
            EXPECT_EQ(efectivo->text(1), f.etiTotal->text());
            // Eight pixels are kept for the cell's margins; a text wider than that would be
            // elided.
            EXPECT_LE(QFontMetrics(efectivo->font(1)).horizontalAdvance(efectivo->text(1)),
                f.lvFormaPago->columnWidth(1) - 8);
        }
    }
}

// Under pesetas the keypad's point is the thousands mark it is in every
// figure the program writes: "2 . 4 1 2" hands 2.412, never 2; a figure the
// window proposed keeps reading as the row shows it when a key edits it. A
// euro ticket keeps its decimal point under pesetas too.
TEST_F(VentanaCobro, BajoPesetasElPuntoDelTecladoEsElDeLosMillares)
{
    // Pesetas without decimals are the main currency, and euros keep two. All of it is set before
    // the windows below are built.
    estado().DecimalesPesetas = 0;
    estado().DecimalesEuros = 2;
    estado().MonedaPrincipal = 1;
    estado().DecimalesTotal = 0;
    struct Caso {
        int moneda;
        const char* total;
        const char* teclas; // keypad digits and ".", "<" Backspace, "@n" a click on row n
        const char* fila0;
        const char* fila1;
        const char* entrega, *entregado;
    };
    // The rest offered for 10 of 2412 is 2402. One Backspace leaves 240, so 10 + 240 = 250 are
    // handed; three leave 2, so 12. Reading the shown "2.402" as a decimal figure would give quite
    // other sums.
    const Caso casos[] = {
        { 0, "2000", "2.412", "2412", "", "2.412", "2.412" },
        { 1, "2000", "2.4.1.2", "2412", "", "2.412", "2.412" },
        { 0, "2000", "2412", "2412", "", "2.412", "2.412" },
        // The rest proposed on row 1 is 2.402; Backspace leaves 240 of it.
        { 0, "2412", "10@1<", "10", "240", "250", "" },
        { 0, "2412", "10@1<<<", "10", "2", "12", "" },
        { 2, "3,3", "3.30", "3,30", "", "3,30", "3,30" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        frmTerminarTicketso f;
        f.pon_servicios(servicios);
        f.setTotalTicket(QString::fromLatin1(c.total));
        f.setProperty("MonedaTicket", c.moneda);
        f.show();
        // Plays the sequence through real key and mouse events. "@" moves the pointer on to its
        // digit, which must follow it.
        for (const char* t = c.teclas; *t; ++t) {
            if (*t == '@') {
                ++t;
                QTest::mouseClick(f.lvFormaPago->viewport(), Qt::LeftButton, {},
                    f.lvFormaPago->visualItemRect(f.lvFormaPago->topLevelItem(*t - '0')).center());
            } else if (*t == '<') {
                QTest::keyClick(f.lvFormaPago, Qt::Key_Backspace);
            } else if (*t == '.') {
                QTest::keyClick(f.lvFormaPago, Qt::Key_Period, Qt::KeypadModifier);
            } else {
                QTest::keyClick(f.lvFormaPago, Qt::Key(Qt::Key_0 + (*t - '0')), Qt::KeypadModifier);
            }
        }
        EXPECT_EQ(f.lvFormaPago->topLevelItem(0)->text(1), QString::fromLatin1(c.fila0));
        EXPECT_EQ(f.lvFormaPago->topLevelItem(1)->text(1), QString::fromLatin1(c.fila1));
        EXPECT_EQ(f.etiEntrega->text(), QString::fromLatin1(c.entrega));
        // The cases with an empty value hand less than the total, so they end here without
        // accepting.
        if (*c.entregado) { // handed at least the total: accepted
            QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
            EXPECT_EQ(f.ImporteEntrega(), QString::fromLatin1(c.entregado));
        }
    }
}

TEST_F(VentanaCobro, DialogoDeErrorDeLaMaquina)
{
    for (bool cobrado : { true, false }) {
        frmCashDroERROR d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Dialog Caption"));
        // Called by hand instead of waiting for the timer: each call swaps the background, first
        // to black and then to red.
        d.tmrParpadear_Timer();
        EXPECT_EQ(d.palette().color(QPalette::Window), QColor(Qt::black));
        d.tmrParpadear_Timer();
        EXPECT_EQ(d.palette().color(QPalette::Window), QColor(255, 0, 0));
        // Queued before exec(), so the click comes from inside the dialog's own loop; after exec()
        // it would be too late, as that call returns only once the dialog is closed.
        QTimer::singleShot(0, &d, [&] { (cobrado ? d.cmdlCasDdro : d.btnCancelar)->click(); });
        d.exec();
        EXPECT_EQ(d.property("bolCobrado").toBool(), cobrado);
    }
    frmCashDroERROR cerrado;
    // Closing the dialog without pressing either button must count as not collected.
    QTimer::singleShot(0, &cerrado, [&] { cerrado.reject(); });
    cerrado.exec();
    EXPECT_FALSE(cerrado.bolCobrado);
}

TEST(CobroImportes, LecturaYEscrituraExactas)
{
    // The raw value counts ten-thousandths: 1.234,56 is 12345600 and -7,5 is -75000.
    EXPECT_EQ(lee_importe_cobro(QStringLiteral("1.234,56")), Currency::fromRaw(12345600));
    EXPECT_EQ(lee_importe_cobro(QStringLiteral("-7,5")), Currency::fromRaw(-75000));
    // Holds because amounts are scaled integers; in binary floating point 0,1 + 0,2 is not equal
    // to 0,3.
    EXPECT_EQ(lee_importe_cobro(QStringLiteral("0,1")).value() + *lee_importe_cobro(QStringLiteral("0,2")),
        *lee_importe_cobro(QStringLiteral("0,3")));
    // Empty and unreadable texts give no value at all, so a caller can tell them from an amount of
    // zero.
    EXPECT_EQ(lee_importe_cobro(QString()), std::nullopt);
    EXPECT_EQ(lee_importe_cobro(QStringLiteral("12a")), std::nullopt);
    // Writes as few decimals as the amount needs: 12,5 without a second digit and 20 without a
    // comma. An amount between -1 and 0 keeps both its sign and the leading zero.
    EXPECT_EQ(texto_numero_cobro(Currency::fromRaw(125000)), QStringLiteral("12,5"));
    EXPECT_EQ(texto_numero_cobro(Currency::fromRaw(-2500)), QStringLiteral("-0,25"));
    EXPECT_EQ(texto_numero_cobro(Currency::fromRaw(200000)), QStringLiteral("20"));
}

} // namespace
