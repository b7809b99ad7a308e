// The tills file's record form, driven through its logic on a company with
// three tills.
#include "cashclosing/cajas.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/currency.h"
#include "platform/db/values.h"
#include "tests/cashclosing/empresa_cajas.h"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vq;
using caja::LogicaCajas;

namespace {

// Drives the till form's logic without a window: a test seeds the tills table, gets a loaded
// LogicaCajas from abre(), makes the calls a form's events would make, and checks the texts, the
// listed rows, the recorded messages and the stored record. Tills, main currency and current user
// are set before abre(), so that loading already sees them. Answers to questions are queued in
// env.windows() before the call that asks, and are taken in the order they were queued. Clearing
// env.windows() between steps makes the next message check start from nothing.
class Cajas : public test::EmpresaCajas {
protected:
    // Builds a new logic object and loads it, and the caller owns it. Calling it again gives an
    // object without pending edits, which is how one test can look at the same file as another
    // user or under another currency.
    std::unique_ptr<LogicaCajas> abre()
    {
        auto l = std::make_unique<LogicaCajas>();
        l->carga();
        return l;
    }
};

// Answers at once with the text it was given plus "X".
class TecladoFalso : public QWidget {
public:
    // Counts constructions, so a test can tell that no keyboard was opened at all. It is static
    // because the widgets are gone when it is read, and it keeps its value until a test sets it
    // back to 0.
    static inline int abiertos = 0;
    TecladoFalso() { ++abiertos; }

protected:
    // The answer is in place before the window closes. The close is posted with a zero timer, so
    // it runs from the event loop after this show event has finished, and with this as its context
    // it is dropped if the widget is destroyed first.
    void showEvent(QShowEvent*) override
    {
        pon_salida(this, SalidaVentana::Eleccion, true);
        // The opener leaves the box's present text in the property TextoInicial, so Barra comes
        // back as BarraX. Without the property the result would be a lone X.
        pon_salida(this, SalidaVentana::Resultado1, property("TextoInicial").toString() + u'X');
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

} // namespace

TEST_F(Cajas, EmptyFileThenFirstTillIsCodeOneListedWithSixDigits)
{
    auto l = abre();
    ASSERT_TRUE(l->cargada());
    EXPECT_FALSE(l->hay_registros());
    // Every button is checked in both directions: with no records just these three may be enabled,
    // so a button added to the form later must be disabled here too or the test fails.
    for (const QString& b : l->botones())
        EXPECT_EQ(l->boton_habilitado(b), b == u"añadir" || b == u"ayuda" || b == u"salir") << b.toStdString();
    l->nuevo_registro();
    // On an empty file the proposed code is 1. The box shows it plain, while the list below pads
    // it to 000001.
    EXPECT_EQ(l->texto(LogicaCajas::Codigo), QStringLiteral("1"));
    l->cambia_texto(LogicaCajas::Nombre, QStringLiteral("Barra"));
    l->cambia_texto(LogicaCajas::SaldoInicial, QStringLiteral("150,25"));
    ASSERT_TRUE(l->guarda_registro());
    ASSERT_EQ(l->filas().size(), 1);
    EXPECT_EQ(l->filas()[0].codigo, QStringLiteral("000001"));
    EXPECT_EQ(l->fila_seleccionada(), 0);
    // Reads the record back from the database, so the test doesn't pass on the form's own copy of
    // the name.
    EXPECT_EQ(db::toText(campo(1, QStringLiteral("Nombre"))), QStringLiteral("Barra"));
}

// The words, rights and messages of the tills file.
TEST_F(Cajas, MessagesRightsAndProtectedTill)
{
    // Two tills with a gap between the codes. Loading lands on the last one, till 7 in row 1, and
    // the next new code is 8, one above the highest and not the first free number.
    tills({ { 0, "General" }, { 7, "Barra" } });
    carpeta.añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), {}, { QStringLiteral("C91") });
    {
        auto l = abre();
        EXPECT_EQ(l->texto(LogicaCajas::Codigo), QStringLiteral("7"));
        EXPECT_EQ(l->filas()[1].codigo, QStringLiteral("000007"));
        EXPECT_EQ(l->fila_seleccionada(), 1);
        // Button name and hint. The hints are compared letter for letter, the blank at the end of
        // two of them included.
        const std::pair<const char*, const char*> pistas[] = {
            { "guardar", "Guarda los datos de la caja actual en disco." },
            { "cancelar", "Cancela el proceso de añadir o modificar una caja " },
            { "añadir", "Permite añadir una caja nuevo." },
            { "eliminar", "Elimina la caja mostrada actualmente." },
            { "primero", "Muestra los datos de la primera caja del fichero." },
            { "siguiente", "Muestra los datos de la siguiente caja " },
            { "duplicar", "Guarda los datos de la caja actual con otro código." },
        };
        for (const auto& [clave, pista] : pistas)
            EXPECT_EQ(l->hint(QString::fromUtf8(clave)), QString::fromUtf8(pista)) << clave;

        // Saving a new till with a taken code, then with no name.
        l->nuevo_registro();
        EXPECT_EQ(l->texto(0), QStringLiteral("8"));
        // Code 7 belongs to Barra. The save is refused, the box goes back to the proposed 8 and
        // the form is still adding, so the user can go on with the same new till.
        l->cambia_texto(0, QStringLiteral("7"));
        l->cambia_texto(1, QStringLiteral("Otra"));
        l->guarda_registro();
        EXPECT_EQ(l->texto(0), QStringLiteral("8"));
        EXPECT_TRUE(l->añadiendo());
        l->cambia_texto(1, QString());
        l->guarda_registro();
        // Leaves the add mode without storing anything. The record moves and deletions that follow
        // need a stored till on show.
        l->cancela_cambios();

        // Till 0 cannot be deleted; No to the confirmation changes nothing.
        l->mueve_primer_registro();
        // The first record is till 0. It is refused with a message of its own before any
        // confirmation is asked, so the No queued below is for till 7.
        l->elimina_registro();
        l->mueve_ultimo_registro();
        env.windows().answerMessage(MsgResult::No);
        l->elimina_registro();
        // The record must still be in the database after the No.
        EXPECT_TRUE(campo(7, QStringLiteral("Codigo")).isValid());
        EXPECT_EQ(env.windows().messages(),
            QStringList({ "Este código ya existe.", "Nombre:. Campo a rellenar obligatorio.",
                "Imposible eliminar la caja con este código.", "Confirma la eliminación de la caja \n7 - Barra" }));
    }
    // Drops the messages of the first half, so the list checked at the end holds what ana's four
    // attempts gave and nothing else.
    env.windows().clear();
    estado().UsuarioActual = QStringLiteral("ana");
    auto l = abre();
    l->nuevo_registro();
    l->elimina_registro();
    l->duplica_registro();
    // Typing is not refused and gives no message. The right is checked when saving, so the edit
    // stays pending and the form still counts as modified.
    l->cambia_texto(1, QStringLiteral("Cambiada"));
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_TRUE(l->modificado());
    EXPECT_EQ(env.windows().messages(), QStringList(4, QStringLiteral("El usuario actual ana no tiene acceso a esta opción.")));
    EXPECT_EQ(env.windows().shown().first().title, QString()); // the application title
}

TEST_F(Cajas, DuplicateAsksASixDigitNumericCode)
{
    tills({ { 3, "Barra" } });
    auto l = abre();
    // Saved before duplicating, so the copy can be checked for its balance as well as its name.
    l->cambia_texto(LogicaCajas::SaldoInicial, QStringLiteral("10"));
    ASSERT_TRUE(l->guarda_registro());
    // Two answers for one duplication: abc is turned down with a message and the question comes
    // again, then 1234567 is taken.
    env.windows().answerInput(QStringLiteral("abc"));
    env.windows().answerInput(QStringLiteral("1234567"));
    l->duplica_registro();
    EXPECT_EQ(env.windows().shown()[0].text, QStringLiteral("Introduzca el código de la nueva caja "));
    // The code offered in the question is 4, one above till 3.
    EXPECT_EQ(env.windows().shown()[0].arguments, QStringList { QStringLiteral("4") });
    EXPECT_EQ(env.windows().shown()[1].text, QStringLiteral("Solo se permiten códigos numéricos"));
    // The seven digits typed are cut to the first six, 1234567 to 123456, the width the list
    // shows.
    EXPECT_EQ(l->texto(0), QStringLiteral("123456"));
    EXPECT_EQ(db::toText(campo(123456, QStringLiteral("Nombre"))), QStringLiteral("Barra"));
    EXPECT_EQ(db::toCurrency(campo(123456, QStringLiteral("Saldo Inicial"))), Currency::fromInt(10));
    EXPECT_EQ(l->filas().last().codigo, QStringLiteral("123456"));

    env.windows().clear();
    // Till 3 exists, so nothing is copied and the form stays on 123456.
    env.windows().answerInput(QStringLiteral("3"));
    l->duplica_registro();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Ya existe una caja con ese código."));
    EXPECT_EQ(l->texto(0), QStringLiteral("123456"));
    // An empty optional stands for a cancelled question. The list still has two rows, 3 and
    // 123456, so neither attempt left a record behind.
    env.windows().answerInput(std::nullopt);
    l->duplica_registro();
    EXPECT_EQ(l->filas().size(), 2);
}

// The opening balance: shown without a kind, rewritten with the main
// currency's decimals on leaving, stored exactly, mirrored in the other
// currency.
TEST_F(Cajas, OpeningBalanceTable)
{
    // One row of the table: main currency (1 pesetas, 2 euros), text typed, text after leaving the
    // box, amount in the other currency, and amount stored, written with a decimal point for
    // Currency::parse.
    struct Caso {
        int moneda;
        const char* tecleado;
        const char* al_salir;
        const char* otra_moneda;
        const char* guardado;
    };
    // At 166,386 pesetas to the euro, 1500 euros are 249.579 pesetas and 1000 pesetas are 6,01
    // euros. Euros are rewritten with two decimals and pesetas with none. An empty box stays empty
    // on leaving, yet mirrors and stores 0.
    const Caso casos[] = {
        { 2, "1500", "1.500,00", "249.579", "1500" },
        { 2, "1234567,89", "1.234.567,89", "205.414.813", "1234567.89" },
        { 2, "-0,5", "-0,50", "-83", "-0.5" },
        { 1, "1000", "1.000", "6,01", "1000" },
        { 2, "", "", "0", "0" },
    };
    tills({ { 1, "Barra" } });
    for (const Caso& c : casos) {
        // Set before abre(), so the form loads under this currency. The rounds share till 1, and
        // each starts from the balance the one before it stored.
        estado().MonedaPrincipal = int16_t(c.moneda);
        auto l = abre();
        l->cambia_texto(LogicaCajas::SaldoInicial, QString::fromUtf8(c.tecleado));
        // Checked before sale_saldo(), because the other currency has to follow the typing and not
        // wait for the box to be left.
        EXPECT_EQ(l->etiEuro(), QString::fromUtf8(c.otra_moneda)) << c.tecleado;
        l->sale_saldo();
        EXPECT_EQ(l->texto(LogicaCajas::SaldoInicial), QString::fromUtf8(c.al_salir)) << c.tecleado;
        ASSERT_TRUE(l->guarda_registro());
        Currency esperado;
        // The expected amount is parsed from text into Currency, so both sides of the comparison
        // are exact and no double stands between them.
        ASSERT_TRUE(Currency::parse(QString::fromUtf8(c.guardado), esperado));
        EXPECT_EQ(db::toCurrency(campo(1, QStringLiteral("Saldo Inicial"))), esperado) << c.tecleado;
    }
}

TEST_F(Cajas, BalanceShownWithoutAKindAndLeavingItDoesNotEditTheTill)
{
    carpeta.añade_filas(QStringLiteral("Cajas"),
        { { { QStringLiteral("Codigo"), 1 }, { QStringLiteral("Nombre"), QStringLiteral("A") },
              { QStringLiteral("Saldo Inicial"), 1500.5 } },
            { { QStringLiteral("Codigo"), 2 }, { QStringLiteral("Nombre"), QStringLiteral("B") },
                { QStringLiteral("Saldo Inicial"), 1500 } } });
    auto l = abre();
    // Till 2 is the last and so the one shown. Its stored 1500 reads 1.500, without decimals,
    // until the box is left.
    EXPECT_EQ(l->texto(LogicaCajas::SaldoInicial), QStringLiteral("1.500"));
    EXPECT_EQ(l->etiEuro(), QStringLiteral("249.579"));
    l->sale_saldo();
    EXPECT_EQ(l->texto(LogicaCajas::SaldoInicial), QStringLiteral("1.500,00"));
    // Leaving the box rewrote 1.500 as 1.500,00, which is a change of looks. If it counted as an
    // edit, passing through the box would leave the till marked as modified.
    EXPECT_FALSE(l->modificado());
    l->mueve_primer_registro();
    // A stored 1500,5 is shown with the decimals it has and without a thousands point.
    EXPECT_EQ(l->texto(LogicaCajas::SaldoInicial), QStringLiteral("1500,5"));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// Each input of the statistics empties the figures; the inputs of the other
// tabs leave them.
TEST_F(Cajas, StatisticsAreEmptiedWhenTheirInputsChange)
{
    tills({ { 1, "Barra" }, { 2, "Terraza" } });
    auto l = abre();
    // The names steer the checks in the loop: one ending in (kept) expects the figures to stay,
    // and one containing till expects both clearing signals. Renaming an entry changes what is
    // tested.
    const std::pair<const char*, std::function<void(LogicaCajas&)>> cambios[] = {
        { "texFecha 2", [](LogicaCajas& c) { c.texFecha_Change(2, QStringLiteral("01-01-2024")); } },
        { "texFecha 3", [](LogicaCajas& c) { c.texFecha_Change(3, QStringLiteral("01")); } },
        { "chkFecha 1", [](LogicaCajas& c) { c.chkFecha_Click(1, false); } },
        { "chkIncluir 0", [](LogicaCajas& c) { c.chkIncluir_Click(0, false); } },
        { "another till", [](LogicaCajas& c) { c.mueve_primer_registro(); } },
        { "new till", [](LogicaCajas& c) { c.nuevo_registro(); } },
        { "texFecha 0 (kept)", [](LogicaCajas& c) { c.texFecha_Change(0, QStringLiteral("x")); } },
        { "chkIncluir 1 (kept)", [](LogicaCajas& c) { c.chkIncluir_Click(1, true); } },
        { "chkIncluir 2 (kept)", [](LogicaCajas& c) { c.chkIncluir_Click(2, true); } },
        { "chkFecha 0 (kept)", [](LogicaCajas& c) { c.chkFecha_Click(0, true); } },
    };
    for (const auto& [nombre, cambio] : cambios) {
        // The new till round leaves the form adding. It is cancelled before the figures are worked
        // out and before the signals are connected, so the cancellation is not counted.
        if (l->añadiendo())
            l->cancela_cambios();
        l->calcula_estadisticas();
        // The figures must be there before the change, or finding them empty afterwards would
        // prove nothing.
        ASSERT_EQ(l->estadisticas().size(), 15) << nombre;
        int acumulados = 0, documentos = 0;
        // Both lambdas write to counters that live for one round, so they are disconnected at its
        // end. Left connected, a later signal would write to variables that no longer exist.
        const auto c1 = QObject::connect(l.get(), &LogicaCajas::pide_limpiar_acumulados, [&] { ++acumulados; });
        const auto c2 = QObject::connect(l.get(), &LogicaCajas::pide_limpiar_documentos, [&] { ++documentos; });
        cambio(*l);
        const bool kept = QString::fromUtf8(nombre).endsWith(u"(kept)");
        EXPECT_EQ(l->estadisticas().isEmpty(), !kept) << nombre;
        if (QString::fromUtf8(nombre).contains(u"till")) {
            EXPECT_EQ(acumulados, 1) << nombre;
            EXPECT_EQ(documentos, 1) << nombre;
        }
        QObject::disconnect(c1);
        QObject::disconnect(c2);
    }
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(Cajas, PrintedTitles)
{
    tills({ { 3, "Barra" } });
    auto l = abre();
    EXPECT_EQ(l->titulo_estadisticas(), QStringLiteral("Estadísticas de la caja : 3 - Barra"));
    EXPECT_EQ(l->titulo_acumulados(), QStringLiteral("Acumulados de la caja : 3 - Barra"));
    // There is no subtitle until the date filter is switched on. With the filter on and both dates
    // empty the words are still there, each followed by its blank.
    EXPECT_EQ(l->subtitulo_estadisticas(), QString());
    l->chkFecha_Click(1, true);
    EXPECT_EQ(l->subtitulo_estadisticas(), QStringLiteral("Desde  Hasta "));
    l->texFecha_Change(2, QStringLiteral("01-01-2024"));
    l->texFecha_Change(3, QStringLiteral("31-12-2024"));
    EXPECT_EQ(l->subtitulo_estadisticas(), QStringLiteral("Desde 01-01-2024 Hasta 31-12-2024"));
}

TEST_F(Cajas, BadDatesShowTheMessageAndNoFigures)
{
    tills({ { 1, "Barra" } });
    auto l = abre();
    l->chkFecha_Click(1, true);
    // Box 2 is the start date and box 3 the end date. Only the start is given, so the period is
    // incomplete.
    l->texFecha_Change(2, QStringLiteral("01-01-2024"));
    l->calcula_estadisticas();
    ASSERT_EQ(env.windows().messages(), QStringList { caja::kFaltanFechasCaja });
    EXPECT_EQ(env.windows().shown().first().icon, MsgIcon::None);
    // The table keeps its 15 rows and their labels after the message, with the value of the
    // checked row blank.
    ASSERT_EQ(l->estadisticas().size(), 15);
    EXPECT_EQ(l->estadisticas()[1].concepto, QStringLiteral("Nº Total Tickets"));
    EXPECT_EQ(l->estadisticas()[1].valor, QString());
}

// The keyboard writes only into a box that can be edited: the code of a
// stored till stays as it is.
TEST_F(Cajas, KeyboardNeverWritesIntoADisabledBox)
{
    // Registered under the keyboard form's name, so that the button opens the fake. This comes
    // before the first btnTeclado_Click().
    registra_formulario(QStringLiteral("frmTeclado"), [] { return new TecladoFalso; });
    tills({ { 5, "Barra" } });
    auto l = abre();
    TecladoFalso::abiertos = 0;
    // Entering a box makes it the target of the keyboard button. The code box of a stored till is
    // disabled, so the button must not even open the keyboard.
    l->entra_campo(LogicaCajas::Codigo);
    l->btnTeclado_Click();
    EXPECT_EQ(TecladoFalso::abiertos, 0);
    EXPECT_EQ(l->texto(LogicaCajas::Codigo), QStringLiteral("5"));
    EXPECT_FALSE(l->modificado());
    l->entra_campo(LogicaCajas::Nombre);
    l->btnTeclado_Click();
    EXPECT_EQ(TecladoFalso::abiertos, 1);
    EXPECT_EQ(l->texto(LogicaCajas::Nombre), QStringLiteral("BarraX"));
    EXPECT_TRUE(l->modificado());
}

TEST_F(Cajas, TabSetUpFollowsNotesMode)
{
    EXPECT_EQ(LogicaCajas::tipos_documentos(false).size(), 8);
    // Notes mode appends two kinds after the first eight, so the positions of those eight do not
    // move.
    EXPECT_EQ(LogicaCajas::tipos_documentos(true).mid(8),
        QStringList({ "Cobros de Notas de Venta", "Pagos de Notas de Compra" }));
    EXPECT_EQ(LogicaCajas::columnas_acumulados(false).size(), 15);
    const QStringList b = LogicaCajas::columnas_acumulados(true);
    ASSERT_EQ(b.size(), 19);
    EXPECT_EQ(b.mid(0, 3), QStringList({ "Mes y Año", "Nº Tickets", "Importe Tickets" }));
    // The four extra columns are a count and an amount for each of the two kinds of notes, 15 + 2
    // x 2 = 19, again added at the end.
    EXPECT_EQ(b.mid(15), QStringList({ "Nº Cobros Notas Venta", "Importe Cobros Notas Venta", "Nº Pagos Notas Compra",
                             "Importe Pagos Notas Compra" }));
    EXPECT_EQ(LogicaCajas::series_acumulados(true).last().item, QStringLiteral("Pagos Notas de Compra"));
    EXPECT_EQ(LogicaCajas::tipos_grafico(), QStringList({ "B. Verticales", "Líneas", "Area", "Paso" }));
}
