// Storing a closing: which rows the stamps take, the closing record, another
// terminal charging or closing meanwhile, bad input, and a store killed half
// way.
#include "cashclosing/guardacierre.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "documents/valores.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "tests/cashclosing/empresa_cierre.h"
#include "tests/support/hijomatado.h"

#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::caja;

namespace {

// Holds the helpers the cases below share. Figures are taken through muestra_cierre_caja, handed
// to guarda_cierre_caja inside the input, and the stored rows are then read back with plain SQL.
// The order matters: a case prepares its tickets and movements first and builds its input after,
// because the input carries the figures as they stood when it was built.
class GuardaCierre : public test::EmpresaCierre {
protected:
    // The figures the window shows for till 1.
    FigurasCierre figuras()
    {
        // Read afresh from the open company at each call, so calling it before and after a save
        // shows what the closing took away.
        EntradaVistaCierre e;
        e.caja = 1;
        e.importe_caja = QStringLiteral("150");
        return muestra_cierre_caja(e).figuras;
    }
    // A valid input for till 1. The figures are a snapshot: a ticket added after this call makes
    // the input out of date and the save answers Cambiado, so call it last or call it again.
    EntradaGuardaCierre entrada()
    {
        EntradaGuardaCierre e;
        e.caja = 1;
        e.fecha = QStringLiteral("10-03-2024");
        // A decimal comma, as typed in the box. It differs from the 150 given to the figures, so
        // the record test can tell that the stored amount comes from this field.
        e.importe_caja = QStringLiteral("150,5");
        e.camarero = QStringLiteral("Ana");
        e.hoy = QDate(2024, 3, 10);
        e.figuras = figuras();
        return e;
    }
    // First column of the first row, or a null QVariant when there is no row. Through toInt a
    // missing row therefore reads 0, which is neither the -1 of an open row nor a closing number.
    QVariant valor(const QString& sql, const db::Params& p = {})
    {
        auto c = base_empresa_abierta().openCursor(sql, p);
        return c->eof() ? QVariant() : c->value(0);
    }
    // The table name is pasted between brackets because a table cannot be bound as a parameter;
    // pass fixed names from the tests.
    int64_t cuenta(const QString& tabla)
    {
        return valor(QStringLiteral("SELECT Count(*) FROM [%1]").arg(tabla)).toLongLong();
    }
    // The stamp of one row: -1 while it is open, the closing's number once taken. Table and key
    // names go into the text, the row number is bound.
    int32_t historico(const QString& tabla, const QString& clave, int numero)
    {
        return valor(QStringLiteral("SELECT [Historico] FROM [%1] WHERE [%2]=?").arg(tabla, clave), { numero }).toInt();
    }
    int32_t historico_ticket(int numero) { return historico(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Numero"), numero); }
};

// One treasury table whose rows a closing stamps, with the name of its key column.
struct CasoSello {
    const char* tabla;
    const char* clave;
    // True where the table has an Estado and a pending row must stay open; false where rows carry
    // no state and so are taken whatever the test calls them.
    bool solo_pagados;
};

// The tables walked both to fill the rows and to check the stamps, so a table added here gets
// both. The names are UTF-8 literals and must match the database exactly.
const CasoSello kTablas[] = {
    { "Recibos de Clientes", "Numero Recibo", true },
    { "Ingresos", "Numero Ingreso", false },
    { "Cobros de Notas de Venta", "Numero Cobro", true },
    { "Pagos a Proveedores", "Numero Pago", true },
    { "Pagos a Representantes", "Numero Pago", true },
    { "Pagos a Camareros", "Numero Pago", true },
    { "Gastos", "Numero Gasto", false },
    { "Pagos de Notas de Compra", "Numero Pago", true },
};

} // namespace

TEST_F(GuardaCierre, LosSellosTomanSoloLoQueEsDeEsteCierre)
{
    // Tickets: open (stamped), parked, billed, another till, and one dated
    // before the shift (the open period is every unbilled ticket).
    ticket(1, 10);
    // Paid by card, so it is stamped like ticket 1 but its 20 stays out of the cash: the total
    // below counts 11, from tickets 1 and 6.
    ticket(2, 20, { { QStringLiteral("Forma de Pago"), QStringLiteral("Visa") } });
    ticket(3, 5, { { QStringLiteral("Aplazado"), true } });
    // Already billed in closing 1. It must keep that number, and it is the fourth billed ticket
    // counted further down.
    ticket(4, 7, { { QStringLiteral("Facturado"), true }, { QStringLiteral("Historico"), 1 } });
    ticket(5, 9, { { QStringLiteral("Caja"), 2 } });
    ticket(6, 1, { { QStringLiteral("Fecha"), QDate(2024, 1, 2) } });
    // Every treasury table: paid and open (1), pending (2), another till (3), closed (4).
    for (const CasoSello& t : kTablas) {
        const QString tabla = QString::fromUtf8(t.tabla);
        const QString clave = QString::fromUtf8(t.clave);
        // Incomes and expenses have no state.
        auto con = [&](const char* estado_fila, QVariantMap m) {
            // The map comes in by value, so adding the state changes this row's copy alone. For
            // tables without a state the word is dropped, and the "pending" row 2 is an ordinary
            // open one.
            if (t.solo_pagados)
                m.insert(QStringLiteral("Estado"), QString::fromLatin1(estado_fila));
            return m;
        };
        // Amounts 2, 3, 4 and 5 differ on purpose, so a sum tells which rows went in: 2 is the
        // paid row alone, 5 is the paid and the pending one together.
        movimiento_caja(tabla, clave, 1, 2, con("Pagado", { { QStringLiteral("Historico"), -1 } }));
        movimiento_caja(tabla, clave, 2, 3, con("Pendiente", { { QStringLiteral("Historico"), -1 } }));
        movimiento_caja(tabla, clave, 3, 4, con("Pagado", { { QStringLiteral("Historico"), -1 }, { QStringLiteral("Caja"), 2 } }));
        movimiento_caja(tabla, clave, 4, 5, con("Pagado", { { QStringLiteral("Historico"), 1 } }));
    }
    // The waiter code that ends up in the shift row. The closing record takes its waiter from the
    // input instead, "Ana".
    settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero"), QStringLiteral("3"));

    // Taken before the save, since afterwards these rows are no longer open; the stored Total is
    // compared with it.
    const FigurasCierre antes = figuras();
    // Opening 100, cash tickets 11, receipts 2 and incomes 5 make 118. Suppliers, representatives
    // and waiters take 2 each and expenses 5, which is 11 out, leaving 107.
    EXPECT_EQ(antes.total, Currency::fromInt(107)); // 100 + 11 + 2 + 5 - 2 - 2 - 2 - 5
    const ResultadoGuardaCierre r = guarda_cierre_caja(entrada());
    // An assert, because the checks that follow use the number of a closing that must exist.
    ASSERT_EQ(r.estado, EstadoGuardado::Guardado);
    const int n = r.numero;
    EXPECT_GT(n, 0);
    for (const CasoSello& t : kTablas) {
        const QString tabla = QString::fromUtf8(t.tabla);
        const QString clave = QString::fromUtf8(t.clave);
        EXPECT_EQ(historico(tabla, clave, 1), n) << t.tabla;
        // Row 2 is where the tables part: pending stays at -1 where there is a state, and is
        // stamped where there is none.
        EXPECT_EQ(historico(tabla, clave, 2), t.solo_pagados ? -1 : n) << t.tabla;
        EXPECT_EQ(historico(tabla, clave, 3), -1) << t.tabla;
        EXPECT_EQ(historico(tabla, clave, 4), 1) << t.tabla;
    }
    // Ticket number and expected stamp: 3 is parked and 5 belongs to till 2, so both stay open; 4
    // keeps its older closing; 6 is taken in spite of its January date.
    const std::pair<int, int> tickets[] = { { 1, n }, { 2, n }, { 3, -1 }, { 4, 1 }, { 5, -1 }, { 6, n } };
    for (const auto& [numero, esperado] : tickets)
        EXPECT_EQ(historico_ticket(numero), esperado) << numero;
    // A stamped ticket also carries the closing's document text, built from the closing date.
    EXPECT_EQ(valor(QStringLiteral("SELECT [Documento] FROM [Cabecera Tickets de Venta] WHERE [Numero]=1")).toString(),
        documento_cierre(QDate(2024, 3, 10)));
    // Tickets 1, 2 and 6 become billed with this closing and 4 already was, so four.
    EXPECT_EQ(valor(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta] WHERE [Facturado]=?"), { true })
                  .toInt(),
        4);
    // One row per stamped ticket, carrying only its number.
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Numero Ticket], [Numero Factura] FROM [Tickets en Facturas de Venta] ORDER BY 1"));
    QList<int> filas;
    for (; !c->eof(); c->moveNext()) {
        filas << c->value(0).toInt();
        EXPECT_TRUE(c->value(1).isNull());
    }
    // Ticket 4 was billed beforehand and gets no row from this closing.
    EXPECT_EQ(filas, (QList<int> { 1, 2, 6 }));

    // The record is written from numbers.
    auto rs = base_empresa_abierta().openRecordset(
        QStringLiteral("SELECT * FROM [Histórico Cierres Caja] WHERE [Numero]=?"), db::RecordsetType::Snapshot, { n });
    // Captures the snapshot by reference and converts the named field, so the amounts are compared
    // as Currency and not as text.
    auto importe = [&](const char* campo) { return documentos::importe_de(rs->value(QString::fromUtf8(campo))); };
    EXPECT_EQ(rs->value(QStringLiteral("Caja")).toInt(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("Fecha")).toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(importe("Suma Tickets Efectivo"), Currency::fromInt(11));
    EXPECT_EQ(importe("Suma Tickets Tarjeta"), Currency::fromInt(20));
    EXPECT_EQ(importe("Suma Ingresos"), Currency::fromInt(5)); // paid and pending alike
    EXPECT_EQ(importe("Suma Recibos Clientes"), Currency::fromInt(2));
    EXPECT_EQ(importe("Cobros N Venta"), Currency::fromInt(2));
    EXPECT_EQ(importe("Pagos N Compra"), Currency::fromInt(2));
    EXPECT_EQ(importe("Saldo Inicial Caja"), Currency::fromInt(100));
    // The raw value counts ten-thousandths: 150,5 x 10000 is 1505000.
    EXPECT_EQ(importe("Importe caja"), Currency::fromRaw(1505000));
    EXPECT_EQ(importe("Total"), antes.total);
    EXPECT_EQ(rs->value(QStringLiteral("Camarero")).toString(), QStringLiteral("Ana"));
    // First, last and count concern the cash tickets 1 and 6. The range 1 to 6 also spans the
    // numbers of tickets that are not in it, which is why the count is 2.
    EXPECT_EQ(rs->value(QStringLiteral("Ticket Inicial Efectivo")).toString(), QStringLiteral("1"));
    EXPECT_EQ(rs->value(QStringLiteral("Ticket Final Efectivo")).toString(), QStringLiteral("6"));
    EXPECT_EQ(rs->value(QStringLiteral("Ticket Inicial Tarjeta")).toString(), QStringLiteral("2"));
    EXPECT_EQ(rs->value(QStringLiteral("N Tickets Incluidos Efectivo")).toString(), QStringLiteral("2"));
    // The shift is closed.
    EXPECT_EQ(valor(QStringLiteral("SELECT [Estado] FROM [Turnos] WHERE [Codigo]=2")).toString(), QStringLiteral("Cerrado"));
    // The code saved in the settings above, not the name given in the input.
    EXPECT_EQ(valor(QStringLiteral("SELECT [Camarero] FROM [Turnos] WHERE [Codigo]=2")).toString(), QStringLiteral("3"));

    // Only the parked ticket is left for the next closing.
    const FigurasCierre despues = figuras();
    // Ticket 5 is still open too, but it belongs to till 2 and does not show in the figures of
    // till 1.
    EXPECT_TRUE(despues.tickets.empty());
    EXPECT_EQ(despues.tickets_aplazados, std::vector<int32_t> { 3 });
}


// The notes' collections and payments are stored in the main currency: 1.664
// pesetas paid are 10,00 euros.
TEST_F(GuardaCierre, LasNotasSeGuardanEnLaMonedaPrincipal)
{
    ticket(1, 10);
    const QString pagado = QStringLiteral("Pagado");
    movimiento_caja(QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Numero Cobro"), 1, 2,
        { { QStringLiteral("Estado"), pagado }, { QStringLiteral("Historico"), -1 } });
    // Currency 1 is the peseta: 500 / 166,386 is 3,005, rounded to 3,01, and with the 2,00 of the
    // first collection the record must hold 5,01.
    movimiento_caja(QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Numero Cobro"), 2, 500,
        { { QStringLiteral("Estado"), pagado }, { QStringLiteral("Historico"), -1 }, { QStringLiteral("Moneda"), 1 } });
    movimiento_caja(QStringLiteral("Pagos de Notas de Compra"), QStringLiteral("Numero Pago"), 1, 1664,
        { { QStringLiteral("Estado"), pagado }, { QStringLiteral("Historico"), -1 }, { QStringLiteral("Moneda"), 1 } });
    const ResultadoGuardaCierre r = guarda_cierre_caja(entrada());
    ASSERT_EQ(r.estado, EstadoGuardado::Guardado);
    auto rs = base_empresa_abierta().openRecordset(QStringLiteral("SELECT * FROM [Histórico Cierres Caja] WHERE [Numero]=?"),
        db::RecordsetType::Snapshot, { r.numero });
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(documentos::importe_de(rs->value(QStringLiteral("Cobros N Venta"))), Currency::fromDouble(5.01));
    EXPECT_EQ(documentos::importe_de(rs->value(QStringLiteral("Pagos N Compra"))), Currency::fromInt(10));
}
TEST_F(GuardaCierre, SinFilaDeTurnoSeGuardaYElTurnoNoCambia)
{
    ticket(1, 10);
    // A well-formed shift number with no row in Turnos. That does not stop the closing: the ticket
    // is stamped and no shift becomes closed. A shift that is no number at all is refused, as the
    // next test shows.
    settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("77"));
    const ResultadoGuardaCierre r = guarda_cierre_caja(entrada());
    EXPECT_EQ(r.estado, EstadoGuardado::Guardado);
    EXPECT_EQ(valor(QStringLiteral("SELECT Count(*) FROM [Turnos] WHERE [Estado]=?"), { QStringLiteral("Cerrado") }).toInt(), 0);
    EXPECT_EQ(historico_ticket(1), r.numero);
}

TEST_F(GuardaCierre, DatosQueNoSirvenNoGuardanNada)
{
    ticket(1, 10);
    struct Caso {
        const char* fecha;
        const char* turno;
    };
    // An impossible date, an empty date, an empty shift and a shift that is not a number. The
    // other value of each pair is good, so each failure has a single cause.
    const Caso casos[] = { { "31-02-2024", "2" }, { "", "2" }, { "10-03-2024", "" }, { "10-03-2024", "dos" } };
    // Built once, before the loop spoils the shift setting, so that the figures are the same in
    // the four cases.
    const EntradaGuardaCierre antes = entrada();
    for (const Caso& c : casos) {
        // The shift is not part of the input; the save reads it from the settings, hence the write
        // before each try.
        settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QString::fromLatin1(c.turno));
        EntradaGuardaCierre e = antes;
        e.fecha = QString::fromLatin1(c.fecha);
        // Bad data throws, unlike a refused or outdated closing, which comes back as a state.
        EXPECT_THROW(guarda_cierre_caja(e), VqError) << c.fecha << "/" << c.turno;
        // Checked after each case: neither a record nor a stamp may be left behind by the failed
        // save.
        EXPECT_EQ(cuenta(QStringLiteral("Histórico Cierres Caja")), 0);
        EXPECT_EQ(historico_ticket(1), -1);
    }
}

TEST_F(GuardaCierre, ImporteContadoQueNoEsNumeroGuardaCero)
{
    // The prompt text left in the box counts as no number, and so does an empty box. Dots for
    // thousands with a decimal comma are accepted.
    EXPECT_FALSE(importe_caja_numerico(QStringLiteral("Introduzca importe caja")));
    EXPECT_FALSE(importe_caja_numerico(QString()));
    EXPECT_TRUE(importe_caja_numerico(QStringLiteral("1.234,50")));
    ticket(1, 10);
    EntradaGuardaCierre e = entrada();
    e.importe_caja = QStringLiteral("Introduzca importe caja");
    const ResultadoGuardaCierre r = guarda_cierre_caja(e);
    ASSERT_EQ(r.estado, EstadoGuardado::Guardado);
    // The closing goes through all the same, with zero as the counted amount.
    EXPECT_EQ(documentos::importe_de(valor(QStringLiteral("SELECT [Importe caja] FROM [Histórico Cierres Caja]"))), Currency());
}

TEST_F(GuardaCierre, ReglasDelCierreSobreElImporteContado)
{
    cajero_sin_sumas();
    ticket(1, 10);
    EntradaGuardaCierre e = entrada();
    // The till should hold 100 of opening plus the ticket's 10, which is 110; one euro less is
    // refused with a message.
    e.importe_caja = QStringLiteral("109,00");
    const ResultadoGuardaCierre r = guarda_cierre_caja(e);
    EXPECT_EQ(r.estado, EstadoGuardado::Rechazado);
    ASSERT_EQ(r.mensajes.size(), 1u);
    EXPECT_EQ(r.mensajes[0].texto, QStringLiteral("Dinero en caja distinto al contabilizado revisar cierre o caja!!!"));
    EXPECT_EQ(cuenta(QStringLiteral("Histórico Cierres Caja")), 0);
    // The same input serves again with its figures untouched: the refused save wrote nothing, so
    // they still match the database.
    e.importe_caja = QStringLiteral("110,00");
    EXPECT_EQ(guarda_cierre_caja(e).estado, EstadoGuardado::Guardado);
}

TEST_F(GuardaCierre, UnTicketCobradoEnOtroPuesto)
{
    ticket(1, 10);
    // Must be built before the other terminal charges; its figures know ticket 1 alone.
    const EntradaGuardaCierre e = entrada();
    // Charged on another terminal after the window showed the closing:
    // nothing is stored.
    {
        // A second connection to the same file plays the other terminal. Swapping it into the
        // global state makes ticket() write through it, and the second swap gives this terminal
        // its own connection back before the save.
        auto otra = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
        estado().BaseDatosEmpresa.swap(otra);
        ticket(2, 4);
        estado().BaseDatosEmpresa.swap(otra);
    }
    EXPECT_EQ(guarda_cierre_caja(e).estado, EstadoGuardado::Cambiado);
    EXPECT_EQ(cuenta(QStringLiteral("Histórico Cierres Caja")), 0);
    // Ticket 1, which was on screen, is not stamped either: the save takes the closing whole or
    // not at all.
    EXPECT_EQ(historico_ticket(1), -1);

    // Shown again, it closes with both; one charged after the commit stays
    // for the next closing.
    const ResultadoGuardaCierre r = guarda_cierre_caja(entrada());
    ASSERT_EQ(r.estado, EstadoGuardado::Guardado);
    // Added after the save has returned, so it belongs to no closing yet and turns up alone in the
    // next figures.
    ticket(3, 6);
    EXPECT_EQ(historico_ticket(2), r.numero);
    EXPECT_EQ(historico_ticket(3), -1);
    EXPECT_EQ(figuras().tickets, std::vector<int32_t> { 3 });
}

TEST_F(GuardaCierre, DosPuestosCierranLaMismaCaja)
{
    ticket(1, 10);
    movimiento_caja(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), 1, 3, { { QStringLiteral("Historico"), -1 } });
    const EntradaGuardaCierre e = entrada();
    auto otra = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
    // Kept in a variable so this terminal's connection stays open while the global points at the
    // other one.
    auto propia = estado().BaseDatosEmpresa;
    // The other terminal closes first...
    estado().BaseDatosEmpresa = otra;
    const ResultadoGuardaCierre primero = guarda_cierre_caja(e);
    ASSERT_EQ(primero.estado, EstadoGuardado::Guardado);
    // ...and this one, with the same closing on screen, stores nothing.
    estado().BaseDatosEmpresa = propia;
    EXPECT_EQ(guarda_cierre_caja(e).estado, EstadoGuardado::Cambiado);
    // One record, one ticket row and the expense still under the first number: the second save
    // neither duplicated nor restamped anything.
    EXPECT_EQ(cuenta(QStringLiteral("Histórico Cierres Caja")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Tickets en Facturas de Venta")), 1);
    EXPECT_EQ(historico(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), 1), primero.numero);
}

// Run by UnGuardadoInterrumpido in a child process: stores the closing and
// stops for good once every stamp is written, before the commit.
TEST(GuardaCierreHijo, Guarda)
{
    // The parent passes the company file through this variable. In an ordinary run it is empty and
    // the test skips itself; otherwise it would sleep for ever.
    const QString ruta = qEnvironmentVariable("VQ_CIERRE_FICHERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of UnGuardadoInterrumpido";
    // The child is a plain TEST without the fixture, so it sets up by hand the state the save
    // needs: folder, user, currency, open file and shift.
    test::TestEnvironment env;
    setProgramFolder(QFileInfo(ruta).absolutePath());
    estado().UsuarioActual = QStringLiteral("Supervisor");
    estado().DecimalesEuros = 2;
    estado().MonedaPrincipal = 2;
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("2"));
    EntradaGuardaCierre e;
    e.caja = 1;
    e.fecha = QStringLiteral("10-03-2024");
    e.importe_caja = QStringLiteral("5");
    EntradaVistaCierre v;
    v.caja = 1;
    e.figuras = muestra_cierre_caja(v).figuras;
    // The callback runs with the stamps written and the transaction still open. It prints the mark
    // the parent waits for, flushed by endl so it arrives at once, and then never returns, so the
    // commit is not reached.
    guarda_cierre_caja(e, [] {
        QTextStream(stdout) << "SELLADO" << Qt::endl;
        for (;;)
            QThread::sleep(1);
    });
}

TEST_F(GuardaCierre, UnGuardadoInterrumpidoNoDejaNada)
{
    ticket(1, 10);
    movimiento_caja(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 1, 3, { { QStringLiteral("Historico"), -1 } });
    const QString ruta = carpeta.ruta(test::kEmpresa01);
    // Lets go of this process's connection before the child opens the same file.
    estado().BaseDatosEmpresa.reset();
    // Runs the child test with the variable set to the file's path and kills it when the mark
    // appears. If the mark never came, the checks below would prove nothing, hence the assert.
    ASSERT_TRUE(test::mata_hijo_en_marca(QStringLiteral("GuardaCierreHijo.*"), QStringLiteral("VQ_CIERRE_FICHERO"), ruta, "SELLADO"));

    // A new connection, so what follows is read from the file the killed process left.
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    EXPECT_EQ(cuenta(QStringLiteral("Histórico Cierres Caja")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Tickets en Facturas de Venta")), 0);
    EXPECT_EQ(historico_ticket(1), -1);
    EXPECT_EQ(historico(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 1), -1);
    // The shift must not be closed either: it changes together with the record and the stamps.
    EXPECT_EQ(valor(QStringLiteral("SELECT [Estado] FROM [Turnos] WHERE [Codigo]=2")).toString(), QString());
    // The same closing then stores whole (on a server the closing number the
    // killed save drew stays used, as a counter does).
    const ResultadoGuardaCierre r = guarda_cierre_caja(entrada());
    EXPECT_EQ(r.estado, EstadoGuardado::Guardado);
    EXPECT_EQ(historico_ticket(1), r.numero);
}
