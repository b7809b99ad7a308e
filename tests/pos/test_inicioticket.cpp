// The shift-opening window: the tiles of this terminal's shifts, entering and
// opening a shift, the settings it hands on, and the drawer.
#include "cashclosing/frmintroducirimporte.h"
#include "cashclosing/registro.h"
#include "controls/briskobutton.h"
#include "core/estado.h"
#include "core/formato.h"
#include "empresa_pos.h"
#include "modal.h"
#include "forms/entradas.h"
#include "platform/settings.h"
#include "platform/ui/screenarea.h"
#include "pos/dialogos/frmcantidadprecio.h"
#include "pos/ticket/frminicioticket.h"
#include "pos/ticket/inicioticket.h"
#include "zumbel/pngbutton.h"
#include "tests/support/cifravista.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <random>

using namespace vq;
using namespace vq::pos;

namespace {

// Stands in for the drawer and the cash machines: each call adds its name to a list, so a test can
// check which devices were reached and in what order. No hardware is touched.
struct DispositivosFalsos : DispositivosTurno {
    QStringList* llamadas;
    QString saldo;
    // The default balance is text with a decimal comma, "45,10", so the code under test has to
    // turn it into an amount. A test can pass a malformed text instead.
    explicit DispositivosFalsos(QStringList* l, QString s = QStringLiteral("45,10"))
        : llamadas(l)
        , saldo(std::move(s))
    {
    }
    void abre_cajon() override { *llamadas << QStringLiteral("cajon"); }
    QString lee_saldo_cashkeeper() override
    {
        *llamadas << QStringLiteral("cashkeeper");
        return saldo;
    }
    void pide_saldo_cashlogy() override { *llamadas << QStringLiteral("cashlogy"); }
};

// Fixture of the shift tests: two tables holding just the rows a test inserts, recording devices
// in place of the real ones, and helpers that read results back from the database and the settings
// rather than from the object tested.
class Turnos : public test::EmpresaPos {
protected:
    void SetUp() override
    {
        // Runs first: the statements below need the company database that the base fixture
        // provides.
        EmpresaPos::SetUp();
        // Shifts already in the company would add tiles and move the indexes passed to toca, so
        // both tables are emptied before each test.
        base->execute(QStringLiteral("DELETE FROM [Turnos]"));
        base->execute(QStringLiteral("DELETE FROM [Camareros a Turnos]"));
        instala_dispositivos_turno(std::make_unique<DispositivosFalsos>(&llamadas));
    }
    // Inserts a shift with known traces: waiter "7 - ..." and till "3 - ..." as code and name, and
    // an opening balance of 99. None of the openings below gives 99, so finding it later means the
    // balance was not written. Terminal 0 makes the shift a shared one.
    void turno(int codigo, const QString& estado, int terminal = 0, bool con_camarero = true)
    {
        base->execute(QStringLiteral("INSERT INTO [Turnos] ([Codigo], [Nombre], [Estado], [Camarero], [Caja], "
                                     "[Terminal], [Saldo inicial]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { codigo, QStringLiteral("T%1").arg(codigo), estado, QStringLiteral("7 - PEPE"),
                QStringLiteral("3 - Caja Barra"), terminal, 99 });
        // Without this row the shift has no waiter assigned, and toca refuses to enter it even
        // when it is open.
        if (con_camarero)
            base->execute(
                QStringLiteral("INSERT INTO [Camareros a Turnos] ([Camarero], [Turno]) VALUES (7, ?)"), { codigo });
    }
    // Reads one column straight from the table. The column name is spliced in, since SQL cannot
    // bind an identifier, while the code is bound. A missing shift gives a null QVariant, which
    // turns into an empty string or 0 in the comparisons.
    QVariant campo(int codigo, const char* nombre)
    {
        auto c = base->openCursor(
            QStringLiteral("SELECT [%1] FROM [Turnos] WHERE [Codigo] = ?").arg(QString::fromLatin1(nombre)),
            { codigo });
        return c->eof() ? QVariant() : c->value(0);
    }
    QString ticket(const char* clave) { return settings().get(QStringLiteral("Tickets"), QString::fromLatin1(clave)); }
    // The stand-ins of the waiter picker and of the amount dialog: the amount
    // as the real dialog hands it over, a Currency.
    DialogosTurno dialogos(std::optional<QString> camarero, std::optional<Currency> importe)
    {
        DialogosTurno d;
        d.elige_camarero = [this, camarero] {
            llamadas << QStringLiteral("picker");
            return camarero;
        };
        d.pide_importe = [this, importe] {
            llamadas << QStringLiteral("importe");
            return importe;
        };
        d.muestra_turnos = [this] { llamadas << QStringLiteral("turnos"); };
        return d;
    }
    QStringList llamadas;
};

TEST_F(Turnos, TilesOfThisTerminalSixToARow)
{
    // Thirteen shifts: the odd codes 1 to 11 are shared (terminal 0), the six even ones belong to
    // terminal 2, and 13 belongs to terminal 3. Terminal 2 must therefore get 6 + 6 = 12 tiles,
    // without shift 13.
    for (int i = 1; i <= 13; ++i)
        turno(i, QStringLiteral("Cerrado"), i == 13 ? 3 : (i % 2 ? 0 : 2));
    // The terminal number is the part before " - ", here 2.
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("2 - Barra"));
    InicioTicket l;
    l.carga();
    ASSERT_EQ(l.terminal(), 2);
    ASSERT_EQ(l.turnos().size(), 12);
    // Tiles advance by 102 within a row. The second row starts at 2 and not at 0, so its positions
    // are the first row's plus 2.
    const int lefts[] = { 0, 102, 204, 306, 408, 510, 2, 104, 206, 308, 410, 512 };
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(l.turnos()[i].tile.left(), lefts[i]) << i;
        EXPECT_EQ(l.turnos()[i].tile.top(), i < 6 ? 0 : 140) << i;
        EXPECT_EQ(l.turnos()[i].topCodigo, i < 6 ? 100 : 242) << i;
        EXPECT_EQ(l.turnos()[i].topNombre, i < 6 ? 115 : 256) << i;
    }
    // Without " - " after its code the terminal is 0: only the shared shifts.
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("2"));
    // The same object is loaded again: the second carga has to replace the twelve tiles, not add
    // to them.
    l.carga();
    EXPECT_EQ(l.turnos().size(), 6);
}

TEST_F(Turnos, TouchingATile)
{
    // One touch of a tile: the state the shift starts in, what the user answers to each dialog,
    // and what must be left in the database, the settings and the call log. An empty respuesta
    // means that no question is expected.
    struct Caso {
        const char* nombre;
        const char* estado_inicial;
        std::optional<MsgResult> respuesta;
        std::optional<QString> camarero;
        std::optional<Currency> importe;
        bool entrado;
        const char* estado_final;
        double saldo;
        const char* ultimo_camarero;
        // Expected value of estado().CierreConsultado afterwards: 9999 when the user enters a
        // shift that stays closed, -1 otherwise.
        int cierre;
        QStringList llamadas;
    };
    // Currency raw values count ten-thousandths: 125000 is 12.5 and 1000 is 0.1. Declining to open
    // still enters the shift, closed, and takes waiter 7 from the row. Accepting and then
    // cancelling the picker or the amount does not enter and leaves the row as it was. The picker
    // comes first, so closing it means the amount is not asked for.
    const Caso casos[] = {
        { "open shift entered at once", "Abierto", std::nullopt, std::nullopt, std::nullopt, true, "Abierto", 99, "x",
            -1, {} },
        { "declined", "Cerrado", MsgResult::No, std::nullopt, std::nullopt, true, "Cerrado", 99, "7", 9999, {} },
        { "opened", "Cerrado", MsgResult::Yes, QStringLiteral("3"), Currency::fromRaw(125000), true, "Abierto", 12.5,
            "3", -1, { "picker", "importe" } },
        { "opened, cents", "Cerrado", MsgResult::Yes, QStringLiteral("3"), Currency::fromRaw(1000), true, "Abierto", 0.1,
            "3", -1, { "picker", "importe" } },
        { "no amount", "Cerrado", MsgResult::Yes, QStringLiteral("3"), std::nullopt, false, "Cerrado", 99, "x", -1,
            { "picker", "importe" } },
        { "picker closed", "Cerrado", MsgResult::Yes, std::nullopt, Currency::fromRaw(50000), false, "Cerrado", 99, "x",
            -1, { "picker" } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case starts from a single shift 4 and from fresh settings, log and messages;
        // otherwise a value left by the previous case could pass for a result of this one.
        base->execute(QStringLiteral("DELETE FROM [Turnos]"));
        base->execute(QStringLiteral("DELETE FROM [Camareros a Turnos]"));
        turno(4, QString::fromUtf8(c.estado_inicial));
        // Seeds that no touch of shift 4 would write: "x" for the waiter and "0" for shift and
        // till. Finding them afterwards proves that the setting was not saved.
        settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero"), QStringLiteral("x"));
        settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("0"));
        settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja"), QStringLiteral("0"));
        llamadas.clear();
        entorno.windows().clear();
        // An answer is queued only where a question is expected.
        if (c.respuesta)
            entorno.windows().answerMessage(*c.respuesta);
        InicioTicket l;
        l.carga();
        // The return value and the Entrada member must agree, as callers may look at either.
        EXPECT_EQ(l.toca(0, dialogos(c.camarero, c.importe)), c.entrado);
        EXPECT_EQ(l.Entrada, c.entrado);
        EXPECT_EQ(campo(4, "Estado").toString(), QString::fromUtf8(c.estado_final));
        // Compared with a tolerance because the column is read as a double, in which 0.1 has no
        // exact form.
        EXPECT_NEAR(campo(4, "Saldo inicial").toDouble(), c.saldo, 1e-6);
        EXPECT_EQ(ticket("UltimoCamarero"), QString::fromUtf8(c.ultimo_camarero));
        // The state is shared by all the cases. The one after "declined" expects -1 again, so the
        // 9999 must not carry over to the next shift.
        EXPECT_EQ(estado().CierreConsultado, c.cierre);
        EXPECT_EQ(llamadas, c.llamadas);
        // A question was asked exactly when the shift was not open.
        EXPECT_EQ(
            entorno.windows().messages().contains(QStringLiteral("¿Desea abrir el turno?")), c.respuesta.has_value());
        // On entering, the till is saved as the code alone: "3 - ..." gives "3". When the shift is
        // not entered the till setting keeps its "0". The shift setting is not checked in that
        // branch, because it may already hold the shift touched.
        if (c.entrado) {
            EXPECT_EQ(ticket("UltimoTurno"), QStringLiteral("4"));
            EXPECT_EQ(ticket("UltimaCaja"), QStringLiteral("3"));
        } else {
            EXPECT_EQ(ticket("UltimaCaja"), QStringLiteral("0"));
        }
        // Selects the cases where the touch itself opened the shift; the one that was open from
        // the start has no picked waiter. Opening replaces the stored waiter with the code picked
        // and dates the shift today.
        if (QString::fromUtf8(c.estado_final) == QLatin1String("Abierto") && c.camarero) {
            EXPECT_EQ(campo(4, "Camarero").toString(), *c.camarero);
            EXPECT_EQ(campo(4, "Fecha").toDateTime().date(), QDate::currentDate());
        }
    }
}

TEST_F(Turnos, AmountNotNumericTellsTheUser)
{
    // A cash machine's balance that is no number: the shift stays closed.
    turno(4, QStringLiteral("Cerrado"));
    // Replaces the devices installed by SetUp. Two commas make "1,2,3" impossible to read as a
    // number.
    instala_dispositivos_turno(std::make_unique<DispositivosFalsos>(&llamadas, QStringLiteral("1,2,3")));
    settings().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashKeeper"), QStringLiteral("Si"));
    entorno.windows().answerMessage(MsgResult::Yes);
    InicioTicket l;
    l.carga();
    EXPECT_FALSE(l.toca(0, dialogos(QStringLiteral("3"), std::nullopt)));
    EXPECT_EQ(entorno.windows().messages().last(), QStringLiteral("Debe seleccionar un valor numérico"));
    // The last shift is saved before the balance is known, so it reads 4 although the shift was
    // neither opened nor entered.
    EXPECT_EQ(ticket("UltimoTurno"), QStringLiteral("4"));
    EXPECT_EQ(campo(4, "Estado").toString(), QStringLiteral("Cerrado"));
}

// The real amount dialog, answered as a person does, hands over what the
// stand-in of the tests above hands over: the same type, the same amount.
TEST_F(Turnos, AmountDialogStandInGivesWhatTheRealDialogGives)
{
    // With this call made, pide_importe opens frmIntroducirImporte. The keypad test further down
    // leaves it out.
    caja::registra_modulo();
    settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("4"));
    frmInicioTicket f;
    // The answer has to be arranged before pide_importe is called: that call does not return until
    // the modal window closes, so nothing after it could fill in the box.
    const auto teclea = [](const QString& texto) {
        test::en_ventana_modal([texto](QWidget* w) {
            auto* d = qobject_cast<caja::frmIntroducirImporte*>(w);
            ASSERT_TRUE(d);
            d->bdCampo->setText(texto);
            d->btnAceptar_Click();
        });
    };
    static_assert(std::is_same_v<decltype(f.dialogos.pide_importe()), decltype(dialogos({}, {}).pide_importe())>);
    // The "0" pair matters: a balance of zero is an amount, and must arrive as a filled optional
    // holding 0, not as the empty one that means cancelled.
    for (const auto& [texto, importe] : { std::pair { "12,5", Currency::fromRaw(125000) },
             std::pair { "0,10", Currency::fromRaw(1000) }, std::pair { "0", Currency() } }) {
        teclea(QString::fromLatin1(texto));
        const std::optional<Currency> real = f.dialogos.pide_importe();
        EXPECT_EQ(real, dialogos({}, importe).pide_importe()) << texto;
        // Two empty optionals would also compare equal, so the value is required before it is
        // dereferenced.
        ASSERT_TRUE(real);
        EXPECT_EQ(*real, importe) << texto;
    }
    EXPECT_TRUE(entorno.windows().messages().isEmpty()) << entorno.windows().messages().join(u'|').toStdString();
}

// Without the amount dialog the keypad asks the opening balance; what it
// hands back is written as the main currency writes it ("1.500,00", "1.500"
// pesetas) and is taken as that amount.
TEST_F(Turnos, ElSaldoDelTecladoSeTomaComoLoEscribeSuMoneda)
{
    settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("4"));
    // The main currency lives in the shared state, so it is kept here and put back at the end for
    // the tests that follow.
    const int16_t principal = estado().MonedaPrincipal;
    struct Caso {
        int moneda;
        const char* teclas;
        int64_t raw;
    };
    // Currency 1 is the peseta and 2 the euro. The keys 1500 must give 1500 x 10000 = 15000000 in
    // both, whatever separators the formatted text carries. 999999 pesetas gives 9999990000, which
    // does not fit in 32 bits; hence the int64_t.
    for (const Caso& c : { Caso { 2, "1500", 15000000 }, Caso { 1, "1500", 15000000 }, Caso { 2, "12,5", 125000 },
             Caso { 1, "999999", 9999990000 } }) {
        SCOPED_TRACE(c.teclas);
        estado().MonedaPrincipal = int16_t(c.moneda);
        frmInicioTicket f;
        test::en_ventana_modal([&c](QWidget* w) {
            auto* d = qobject_cast<frmCantidadPrecio*>(w);
            ASSERT_TRUE(d);
            // Presses the keypad buttons one by one: a digit's button index is the digit itself,
            // and index 10 is the decimal comma. So "12,5" presses 1, 2, 10, 5.
            for (const char* t = c.teclas; *t; ++t)
                QTest::mouseClick(d->btnNumero(*t == ',' ? 10 : *t - '0'), Qt::LeftButton);
            QTest::mouseClick(d->btnAceptar(), Qt::LeftButton);
        });
        const std::optional<Currency> importe = f.dialogos.pide_importe();
        ASSERT_TRUE(importe) << entorno.windows().messages().join(u'|').toStdString();
        EXPECT_EQ(importe->raw(), c.raw);
    }
    estado().MonedaPrincipal = principal;
}

// A closed shift opened from its tile through the real amount dialog: the
// amount typed becomes the shift's opening balance.
TEST_F(Turnos, ClosedShiftOpensWithTheAmountTypedInTheRealDialog)
{
    caja::registra_modulo();
    turno(4, QStringLiteral("Cerrado"));
    entorno.windows().answerMessage(MsgResult::Yes);
    frmInicioTicket f;
    // Just the waiter picker is replaced; the amount still goes through the window's own dialog,
    // which is what this test is about.
    f.dialogos.elige_camarero = [] { return std::optional<QString>(QStringLiteral("3")); };
    f.show();
    // Arranged before the click, because pTurnos_Click runs the modal dialog inside itself and
    // returns after it closes.
    test::en_ventana_modal([](QWidget* w) {
        auto* d = qobject_cast<caja::frmIntroducirImporte*>(w);
        ASSERT_TRUE(d);
        d->bdCampo->setText(QStringLiteral("150,25"));
        d->btnAceptar_Click();
    });
    f.pTurnos_Click(0);
    EXPECT_EQ(campo(4, "Estado").toString(), QStringLiteral("Abierto"));
    EXPECT_NEAR(campo(4, "Saldo inicial").toDouble(), 150.25, 1e-4);
    // The window's result is read through lee_salida, after the click has finished with it.
    EXPECT_TRUE(lee_salida(&f, SalidaVentana::Entrada).toBool());
    EXPECT_FALSE(entorno.windows().messages().contains(QStringLiteral("Debe seleccionar un valor numérico")));
}

// Keys as a person types them into a box: "<" Backspace, "#" Delete, "^"
// Home, ">" Right; any other character is typed.
void teclea_en(QWidget* caja, const QString& teclas)
{
    // The four marks stand for editing keys, so they cannot be typed as text through this helper.
    // The cast to char is enough for the digits, points and commas used here.
    for (const QChar c : teclas) {
        if (c == u'<')
            QTest::keyClick(caja, Qt::Key_Backspace);
        else if (c == u'#')
            QTest::keyClick(caja, Qt::Key_Delete);
        else if (c == u'^')
            QTest::keyClick(caja, Qt::Key_Home);
        else if (c == u'>')
            QTest::keyClick(caja, Qt::Key_Right);
        else
            QTest::keyClick(caja, char(c.unicode()));
    }
}

// The opening balance typed in its window is the amount its box shows, in
// both currencies: under pesetas a point typed is the thousands mark, as in
// every figure the program writes; a text that is no figure, or a fraction
// of a peseta, is refused in words and the window stays, the shift closed.
TEST_F(Turnos, ElSaldoTecleadoEnSuVentanaSeTomaComoSeVe)
{
    caja::registra_modulo();
    const int16_t principal = estado().MonedaPrincipal;
    // Pesetas without decimals: this is what makes "1,5" a refusal and leaves the point free to be
    // the thousands mark.
    estado().DecimalesPesetas = 0;
    struct Caso {
        int moneda;
        const char* teclas;
        const char* caja; // the box after the keys
        std::optional<int64_t> raw; // the balance stored; none: refused
        const char* palabras; // the refusal begins so
    };
    // Traces of the edited ones, from "1.500" in pesetas: Home and Delete leave ".500"; two steps
    // right and Delete remove the 5 and leave "1.00", whose last group has two digits, so it is
    // refused instead of being read as 1 or 100; two steps right and Backspace remove the point
    // and leave "1500", a valid figure. In euros "1500,50" loses its 1 and becomes 500.50, raw
    // 5005000.
    const Caso casos[] = {
        { 2, "1500.5", "1500,5", 15005000, "" },
        { 2, "1.500", "1,500", 15000, "" }, // the point typed is the comma
        { 1, "1.500", "1.500", 15000000, "" },
        { 1, "2.412.000", "2.412.000", int64_t(2412000) * 10000, "" },
        { 1, "1500", "1500", 15000000, "" },
        { 1, "1.500^#", ".500", std::nullopt, "Debe seleccionar un valor numérico" },
        { 1, "1.500^>>#", "1.00", std::nullopt, "Debe seleccionar un valor numérico" },
        { 1, "1.500^>><", "1500", 15000000, "" },
        { 1, "1,5", "1,5", std::nullopt, "La cifra «1,5» lleva decimales, y un importe en Pesetas no los tiene." },
        { 2, "1500,50^#", "500,50", 5005000, "" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.teclas) + (c.moneda == 1 ? " pesetas" : " euros"));
        estado().MonedaPrincipal = int16_t(c.moneda);
        base->execute(QStringLiteral("DELETE FROM [Turnos]"));
        base->execute(QStringLiteral("DELETE FROM [Camareros a Turnos]"));
        turno(4, QStringLiteral("Cerrado"));
        entorno.windows().clear();
        entorno.windows().answerMessage(MsgResult::Yes);
        frmInicioTicket f;
        f.dialogos.elige_camarero = [] { return std::optional<QString>(QStringLiteral("3")); };
        f.show();
        // Filled in while the dialog is open and checked after pTurnos_Click returns, when the
        // dialog's own widgets should no longer be relied on.
        QString en_caja;
        QStringList dichos;
        bool abierto_al_rechazar = false;
        test::en_ventana_modal([&](QWidget* w) {
            auto* d = qobject_cast<caja::frmIntroducirImporte*>(w);
            ASSERT_TRUE(d);
            teclea_en(d->bdCampo, QString::fromUtf8(c.teclas));
            en_caja = d->bdCampo->text();
            // The question about opening the shift has already been logged by now. Counting the
            // messages first leaves in dichos what the press of the accept button adds.
            const qsizetype antes = entorno.windows().messages().size();
            QTest::mouseClick(d->btnAceptar, Qt::LeftButton);
            dichos = entorno.windows().messages().mid(antes);
            // A window still visible is the sign of a refusal. It must then be given a valid
            // figure, since pTurnos_Click would otherwise go on waiting for the modal window to
            // close.
            if (d->isVisible()) {
                // Refused: the window stays and nothing is stored yet; the
                // person types a figure.
                abierto_al_rechazar = campo(4, "Estado").toString() == QStringLiteral("Abierto");
                d->bdCampo->setText(QStringLiteral("7"));
                QTest::mouseClick(d->btnAceptar, Qt::LeftButton);
            }
        });
        f.pTurnos_Click(0);
        EXPECT_EQ(en_caja, QString::fromUtf8(c.caja));
        if (c.raw) {
            EXPECT_TRUE(dichos.isEmpty()) << dichos.join(u'|').toStdString();
            EXPECT_EQ(campo(4, "Estado").toString(), QStringLiteral("Abierto"));
            // The stored double is turned back into a Currency so that the comparison is exact in
            // ten-thousandths.
            EXPECT_EQ(Currency::fromDouble(campo(4, "Saldo inicial").toDouble()).raw(), *c.raw);
        } else {
            ASSERT_EQ(dichos.size(), 1);
            EXPECT_TRUE(dichos[0].startsWith(QString::fromUtf8(c.palabras))) << dichos[0].toStdString();
            EXPECT_FALSE(abierto_al_rechazar);
            // The balance is the 7 typed after the refusal, so nothing of the refused text reached
            // the shift.
            EXPECT_EQ(campo(4, "Saldo inicial").toInt(), 7);
        }
    }
    estado().MonedaPrincipal = principal;
}

// Over seeded amounts in both main currencies, typed as a person types them
// or written as the program writes them and then edited with Delete or
// Backspace at any place, the window hands back exactly the figure its box
// shows, by a reckoning of the text in whole units written here, or refuses
// the text in words.
TEST_F(Turnos, CadaSaldoTecleadoEsLaCifraQueSeVe)
{
    const int16_t principal = estado().MonedaPrincipal;
    estado().DecimalesPesetas = 0;
    estado().DecimalesEuros = 2;
    using test::cifra_vista;
    // One window serves all 600 rounds, so an amount or an accepted flag surviving from an earlier
    // round would show up as a failure.
    caja::frmIntroducirImporte d;
    // A fixed seed repeats the same draws on each run, so a failing round can be reproduced.
    std::mt19937 azar(152);
    int tomadas = 0, rechazadas = 0;
    for (int n = 0; n < 600; ++n) {
        // Even rounds use euros with two decimals, odd rounds pesetas with none.
        const int moneda = n % 2 ? 1 : 2;
        const int decimales = moneda == 1 ? 0 : 2;
        estado().MonedaPrincipal = int16_t(moneda);
        // The amount is counted in the smallest unit shown, cents or whole pesetas. Shifting right
        // by 0 to 27 bits spreads the sizes: without it nearly all the draws would have eight or
        // nine digits, and with the full 27 bits at most 7 remains.
        const int64_t unidades = std::uniform_int_distribution<int64_t>(0, 999999999)(azar) >> (azar() % 28);
        // Typed: the digits, with the point where a person puts it (the
        // peseta's thousands mark; the euro's decimal key), or written as the
        // program writes it and then edited.
        QString teclas;
        // From smallest units to ten-thousandths: 1234 cents x 100 = 123400, that is 12.34; 1234
        // pesetas x 10000 = 12340000.
        const QString escrito = formatea_valor(
            QVariant::fromValue(Currency::fromRaw(unidades * (decimales ? 100 : 10000))), moneda);
        QString esperado_en_caja;
        if (azar() % 2) {
            // The draw for the points happens only where they can go.
            const bool con_puntos = !decimales && azar() % 2;
            const test::TecleoImporte tecleo = test::tecleo_de_persona(unidades, decimales, con_puntos);
            teclas = tecleo.teclas;
            esperado_en_caja = tecleo.visto;
            d.show();
            teclea_en(d.bdCampo, teclas);
        } else {
            d.show();
            d.bdCampo->setText(escrito);
            // The position runs from 0 to the length inclusive. Delete at the end and Backspace at
            // the start are thus drawn too, and both must leave the text alone.
            const int sitio = int(azar() % (escrito.size() + 1));
            const bool suprime = azar() % 2;
            teclas = QStringLiteral("^") + QString(sitio, u'>') + (suprime ? u'#' : u'<');
            esperado_en_caja = escrito;
            // The same edit done on a plain string: from "1.500" with sitio 2, Delete takes the
            // character at index 2 and leaves "1.00", while Backspace takes the one at index 1 and
            // leaves "1500".
            if (suprime && sitio < escrito.size())
                esperado_en_caja.remove(sitio, 1);
            else if (!suprime && sitio > 0)
                esperado_en_caja.remove(sitio - 1, 1);
            teclea_en(d.bdCampo, teclas);
            if (esperado_en_caja.isEmpty())
                esperado_en_caja = QStringLiteral("0"); // the box is never empty
        }
        SCOPED_TRACE((escrito + u' ' + teclas + (moneda == 1 ? QStringLiteral(" pesetas") : QStringLiteral(" euros")))
                         .toStdString());
        // Checked before accepting: the expected amount is worked out from this text, so it means
        // something only if the box really shows it.
        ASSERT_EQ(d.bdCampo->text(), esperado_en_caja);
        // An empty result means that the text is no valid figure in this currency, and the window
        // has to refuse it.
        const std::optional<int64_t> esperado = cifra_vista(esperado_en_caja, decimales);
        entorno.windows().clear();
        QTest::mouseClick(d.btnAceptar, Qt::LeftButton);
        if (esperado) {
            ++tomadas;
            ASSERT_TRUE(d.Aceptado()) << entorno.windows().messages().join(u'|').toStdString();
            EXPECT_EQ(d.Resultado().raw(), *esperado);
            EXPECT_TRUE(entorno.windows().messages().isEmpty());
        } else {
            ++rechazadas;
            EXPECT_FALSE(d.Aceptado());
            ASSERT_EQ(entorno.windows().messages().size(), 1);
            // A refusal leaves the window open, so it is hidden here for the next round to show it
            // afresh.
            d.hide();
        }
    }
    // Guards the test itself: if the draws drifted so that almost all texts were accepted, or
    // almost all refused, one of the two branches would hardly be tried.
    EXPECT_GT(tomadas, 300);
    EXPECT_GT(rechazadas, 20);
    estado().MonedaPrincipal = principal;
}

TEST_F(Turnos, ShiftOpenedMeanwhileElsewhereIsEnteredNotReopened)
{
    turno(4, QStringLiteral("Cerrado"));
    InicioTicket l;
    l.carga();
    // The loaded tile says closed, and it goes on saying so after the update below, which changes
    // the table alone.
    ASSERT_FALSE(l.turnos()[0].abierto());
    // Another terminal opens it with its own balance.
    base->execute(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Abierto', [Saldo inicial] = 150 WHERE [Codigo] = 4"));
    // toca has to look at the stored state again instead of trusting its tile. Going by the tile,
    // it would ask for a balance and write 0 over the other terminal's 150.
    EXPECT_TRUE(l.toca(0, dialogos(QStringLiteral("3"), Currency())));
    EXPECT_NEAR(campo(4, "Saldo inicial").toDouble(), 150, 1e-6);
    EXPECT_TRUE(llamadas.isEmpty());
}

TEST_F(Turnos, ShiftDeletedMeanwhileOrWithoutWaiters)
{
    turno(4, QStringLiteral("Abierto"));
    // Open, but with no waiter assigned.
    turno(5, QStringLiteral("Abierto"), 0, false);
    InicioTicket l;
    l.carga();
    // Tile 1 is shift 5. Being open is not enough: the user is told to assign a waiter and the
    // shifts window is shown, which is the "turnos" entry in the log.
    EXPECT_FALSE(l.toca(1, dialogos(std::nullopt, std::nullopt)));
    EXPECT_EQ(llamadas, QStringList { QStringLiteral("turnos") });
    EXPECT_EQ(entorno.windows().messages().last(),
        QStringLiteral("No hay ningún camarero asignado para este turno, debe asignar al menos un camarero"));
    // Deleted after carga, so the tile is still there to be touched while its row is gone.
    base->execute(QStringLiteral("DELETE FROM [Turnos] WHERE [Codigo] = 4"));
    EXPECT_FALSE(l.toca(0, dialogos(std::nullopt, std::nullopt)));
    EXPECT_FALSE(l.Entrada);
    EXPECT_TRUE(entorno.windows().messages().last().startsWith(QStringLiteral("Este turno ya no existe")));
}

TEST_F(Turnos, CashKeeperGivesTheOpeningBalance)
{
    turno(4, QStringLiteral("Cerrado"));
    settings().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashKeeper"), QStringLiteral("Si"));
    entorno.windows().answerMessage(MsgResult::Yes);
    InicioTicket l;
    l.carga();
    EXPECT_TRUE(l.toca(0, dialogos(QStringLiteral("3"), std::nullopt)));
    // The waiter is picked before the machine is read, and there is no "importe" entry: the
    // machine's balance takes the place of the dialog.
    EXPECT_EQ(llamadas, (QStringList { QStringLiteral("picker"), QStringLiteral("cashkeeper") }));
    EXPECT_NEAR(campo(4, "Saldo inicial").toDouble(), 45.1, 1e-4);
}

TEST_F(Turnos, DrawerLogsTheOperationAndOpens)
{
    InicioTicket l;
    l.abre_cajon();
    EXPECT_EQ(llamadas, QStringList { QStringLiteral("cajon") });
    auto c = base->openCursor(QStringLiteral("SELECT [Operacion], [Descripcion], [Referencia], [fecha] FROM "
                                             "[Logusuarios]"));
    ASSERT_FALSE(c->eof());
    // Opening the drawer must leave its row in the user log, as operation 6, as well as move the
    // device.
    EXPECT_EQ(c->value(0).toInt(), 6);
    EXPECT_EQ(c->value(1).toString(), QStringLiteral("Abrir TPV"));
    EXPECT_EQ(c->value(3).toDateTime().date(), QDate::currentDate());
}

TEST_F(Turnos, WindowShowsTilesAndEntersAShift)
{
    turno(4, QStringLiteral("Abierto"));
    turno(5, QStringLiteral("Cerrado"));
    frmInicioTicket f;
    f.show();
    ASSERT_EQ(f.tiles(), 2);
    EXPECT_EQ(f.lCodigo(1)->text(), QStringLiteral("5"));
    EXPECT_EQ(f.lNombre(1)->text(), QStringLiteral("T5"));
    // The same grid as in InicioTicket: the second tile starts at 102.
    EXPECT_EQ(f.pTurnos(1)->geometry(), QRect(102, 0, 100, 100));
    // The colour tells the state: green for the open shift, red for the closed one.
    EXPECT_TRUE(f.pTurnos(0)->styleSheet().contains(QStringLiteral("0, 255, 0")));
    EXPECT_TRUE(f.pTurnos(1)->styleSheet().contains(QStringLiteral("255, 0, 0")));
    // Made as the window first shows, and shown with it.
    EXPECT_TRUE(f.pTurnos(1)->isVisible());
    EXPECT_TRUE(f.lNombre(1)->isVisible());
    // Escape must not close this window, as it would close an ordinary QDialog.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    // Tile 0 is the open shift, so it is entered without a question and the window closes itself.
    f.pTurnos_Click(0);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(lee_salida(&f, SalidaVentana::Entrada).toBool());

    // No shift at all: the designed tile alone.
    base->execute(QStringLiteral("DELETE FROM [Turnos]"));
    // A second window is needed, because the tiles are made when a window first shows.
    frmInicioTicket g;
    g.show();
    ASSERT_EQ(g.tiles(), 1);
    EXPECT_EQ(g.lCodigo(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(g.lNombre(0)->text(), QStringLiteral("Turno"));
    g.btnCancelar_Click();
    EXPECT_FALSE(g.Entrada());
}

// Drawn for 1024 x 768: on a 1920 x 1080 touch screen the same window,
// bigger (its tiles, buttons and letters alike), whole on the screen.
TEST_F(Turnos, WindowGrowsWithALargeScreen)
{
    turno(4, QStringLiteral("Abierto"));
    turno(5, QStringLiteral("Cerrado"));
    // A screen and the scale expected on it. 1920 x 1080 offers 1920/1024 = 1.875 in width and
    // 1080/768 = 1.40625 in height; the smaller one applies, or the window would outgrow the
    // screen's height.
    struct Caso {
        QRect pantalla;
        double factor;
    };
    for (const Caso& c : { Caso { QRect(0, 0, 1024, 768), 1.0 }, Caso { QRect(0, 0, 1920, 1080), 1080.0 / 768.0 } }) {
        SCOPED_TRACE(c.pantalla.width());
        // Set before the window is built, so that its size is worked out for this screen.
        setScreenAreaOverride(c.pantalla);
        frmInicioTicket f;
        f.show();
        EXPECT_DOUBLE_EQ(f.factor_tactil(), c.factor);
        // Each measure is scaled and rounded on its own: with 1.40625, 102 becomes 143 (143.44)
        // and 100 becomes 141 (140.63). Scaling a sum instead of its parts could be one pixel off.
        const auto e = [&c](int v) { return int(std::lround(v * c.factor)); };
        EXPECT_EQ(f.size(), QSize(e(628), e(394)));
        EXPECT_EQ(f.pTurnos(1)->geometry(), QRect(e(102), 0, e(100), e(100)));
        EXPECT_EQ(f.cmdAbrirCajon()->geometry(), QRect(e(5), e(310), e(90), e(76)));
        // Font sizes are fractional and not rounded, hence a tolerance instead of an exact match.
        EXPECT_NEAR(f.lNombre(1)->font().pointSizeF(), QApplication::font().pointSizeF() * c.factor, 0.01);
        EXPECT_TRUE(c.pantalla.contains(f.frameGeometry()));
        f.btnCancelar_Click();
    }
}

} // namespace
