// The collection and payment entries without their window: the six kinds,
// showing and storing an entry with its own currency and state, the list,
// the checks on leaving a field, the IBAN button, printing and the
// remittance window.
#include "core/consultas.h"
#include "core/formato.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/settings.h"
#include "tests/treasury/empresa_tesoreria.h"
#include "treasury/recibos.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::tesoreria;
using R = LogicaRecibos;

namespace {

// Drives the entries' logic directly against the test company's tables. Questions and messages go
// to env.windows(), where a test queues its answers and reads what was shown.
class Recibos : public test::EmpresaTesoreria {
protected:
    // The constructor takes just the kind; carga() reads the table and shows the last entry, so a
    // test starts on entry 12 unless it moves.
    std::unique_ptr<LogicaRecibos> abre(const QString& tipo = QStringLiteral("Recibos de Clientes"))
    {
        auto l = std::make_unique<LogicaRecibos>(tipo);
        l->carga();
        return l;
    }
    // The entry of that number, as a click on its list row shows it.
    void muestra(LogicaRecibos& l, int numero)
    {
        // List rows carry the number padded with zeros to six digits, so 10 is looked for as
        // "000010", while the number field itself shows "10".
        const QString codigo = QString::number(numero).rightJustified(6, u'0');
        for (int r = 0; r < l.filas().size(); ++r)
            if (l.filas()[r].codigo == codigo)
                l.selecciona_fila(r);
        // A number that is not in the list selects nothing and is caught here. A failed ASSERT
        // leaves this helper but not the test that called it.
        ASSERT_EQ(l.texto(R::Numero), QString::number(numero));
    }
    QStringList mensajes() { return env.windows().messages(); }
};

// A window standing in for another part of the program: records its inputs
// when shown and closes.
class VentanaFalsa : public QWidget {
public:
    // Called with the window itself once its opener has set the inputs, so the function can read
    // them with lee_entrada.
    std::function<void(QWidget*)> al_mostrar;

protected:
    // Runs the hook first and then arranges the closing, so the inputs are read while the window
    // is certainly still there.
    void showEvent(QShowEvent*) override
    {
        if (al_mostrar)
            al_mostrar(this);
        // The close waits for the next turn of the event loop, so the show is completed first. An
        // opener that waits for the window then gets control back without anyone closing it.
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

TEST(TipoRecibo, EachKindItsTableFieldsAndWords)
{
    // One row per kind. The palabra ends in a blank because it is joined straight into sentences;
    // boton_banco is true for customer receipts alone.
    struct Caso {
        const char* nombre;
        const char* palabra;
        const char* numero;
        const char* tabla_parte;
        const char* parte;
        const char* nombre_parte;
        const char* documento;
        const char* etiqueta;
        bool banco;
    };
    const Caso casos[] = {
        { "Recibos de Clientes", "recibo ", "Numero Recibo", "Clientes", "Cliente", "Razon Social", "Factura",
            "Factura:", true },
        { "Cobros de Notas de Venta", "cobro ", "Numero Cobro", "Clientes", "Cliente", "Razon Social", "Factura",
            "Factura:", false },
        { "Pagos a Proveedores", "pago ", "Numero Pago", "Proveedores", "Proveedor", "Razon Social", "Factura",
            "Factura:", false },
        { "Pagos de Notas de Compra", "pago ", "Numero Pago", "Proveedores", "Proveedor", "Razon Social", "Factura",
            "Factura:", false },
        { "Pagos a Representantes", "pago ", "Numero Pago", "Representantes", "Representante", "Nombre", "Factura",
            "Factura:", false },
        { "Pagos a Camareros", "pago ", "Numero Pago", "Camareros", "Camarero", "Nombre", "Parte Trabajo",
            "P.Trabajo:", false },
    };
    for (const Caso& c : casos) {
        const TipoRecibo t = establece_tipo_recibo(QString::fromUtf8(c.nombre));
        // Adds the kind's name to each failure below, since the checks are the same for all six
        // rows.
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(t.tabla(), QString::fromUtf8(c.nombre));
        EXPECT_EQ(t.palabra(), QString::fromUtf8(c.palabra));
        EXPECT_EQ(t.campo_numero(), QString::fromUtf8(c.numero));
        EXPECT_EQ(t.tabla_parte(), QString::fromUtf8(c.tabla_parte));
        EXPECT_EQ(t.campo_parte(), QString::fromUtf8(c.parte));
        EXPECT_EQ(t.campo_nombre_parte(), QString::fromUtf8(c.nombre_parte));
        EXPECT_EQ(t.campo_documento(), QString::fromUtf8(c.documento));
        // The label is kept apart from the column name: for waiters the column is "Parte Trabajo"
        // but the label is "P.Trabajo:".
        EXPECT_EQ(t.etiqueta_documento, QString::fromUtf8(c.etiqueta));
        EXPECT_EQ(t.boton_banco, c.banco);
        // The words are numbered from 3, so k - 3 indexes the list: entrada(3) is "del " and
        // entrada(9) is "nuevo ". They end in a blank, like the palabra, so that "del " and "pago
        // " join into "del pago ".
        for (int k = 3; k <= 9; ++k)
            EXPECT_EQ(t.entrada(k),
                QStringList({ "del ", "un ", "el ", "mostrado ", "primer ", "ultimo ", "nuevo " })[k - 3]);
        // The generic description of the form is filled from the kind. The number and party labels
        // are the column names plus a colon, while the document label already brings its own.
        const DescripcionFicha d = LogicaRecibos::descripcion_recibos(t);
        EXPECT_EQ(d.campos[R::Numero].etiqueta, QString::fromUtf8(c.numero) + u':');
        EXPECT_EQ(d.campos[R::Parte].etiqueta, QString::fromUtf8(c.parte) + u':');
        EXPECT_EQ(d.campos[R::Documento].columna, QString::fromUtf8(c.documento));
        EXPECT_EQ(d.campos[R::Documento].etiqueta, QString::fromUtf8(c.etiqueta));
        EXPECT_EQ(d.columnas[2].cabecera, QString::fromUtf8(c.parte));
    }
    const TipoRecibo r = establece_tipo_recibo(QStringLiteral("Recibos de Clientes"));
    EXPECT_EQ(
        r.PreguntaCambios, QStringLiteral("El recibo actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
    EXPECT_EQ(r.PreguntaGuardar, QStringLiteral("¿Guardar los datos del recibo actual?"));
    // An unknown kind throws instead of falling back to one of the six, which would read and write
    // the wrong table.
    EXPECT_THROW(establece_tipo_recibo(QStringLiteral("Gastos")), std::exception);
}

// Two routines write amounts and must agree to the last character: importe_lista takes the number
// of decimals, formatea_valor takes the currency kind and reads its decimals from estado().
TEST(ImporteLista, WrittenAsFormateaValorWritesIt)
{
    // This test has no fixture, so it makes its own environment before touching the shared state.
    test::TestEnvironment env;
    estado().DecimalesPesetas = 0;
    estado().DecimalesEuros = 2;
    // The values sit on the edges of rounding. 0.5, 1.5 and 2.5 are ties with no decimals, 0.005
    // and 12.345 are ties with two, 999.995 can carry into the thousands, and -0.004 rounds to
    // zero from below. The large ones exercise the grouping.
    for (const double v : { 0.0, 0.005, 0.5, 1.5, 2.5, 12.345, -12.345, 999.995, 1234.5, -1234567.891, 1e9, -0.004 })
        for (const int tipo : { 1, 2 }) {
            const Currency c = Currency::fromDouble(v);
            // The decimals passed here, 0 for kind 1 and 2 for kind 2, must match the two set in
            // estado() above.
            EXPECT_EQ(importe_lista(c, tipo == 1 ? 0 : 2), formatea_valor(QVariant::fromValue(c), tipo))
                << v << " kind " << tipo;
        }
}

// The hints are one set of sentences with the kind's word put in. Where the word comes last its
// blank stays, which is why "cancelar" and "siguiente" end in one.
TEST_F(Recibos, HintsOfTheToolbarByTheKindWord)
{
    auto l = abre(QStringLiteral("Pagos a Proveedores"));
    const std::pair<const char*, const char*> casos[] = {
        { "guardar", "Guarda los datos del pago actual en disco." },
        { "cancelar", "Cancela el proceso de añadir o modificar un pago " },
        { "añadir", "Permite añadir un pago nuevo." },
        { "eliminar", "Elimina el pago mostrado actualmente." },
        { "primero", "Muestra los datos del primer pago del fichero." },
        { "anterior", "Muestra los datos del pago anterior." },
        { "siguiente", "Muestra los datos del siguiente pago " },
        { "ultimo", "Muestra los datos del ultimo pago del fichero." },
        { "imprimir", "Imprime el pago según el formato de impresión elegido." },
        { "banco", "Emisión de disco para Bancos según norma 19." },
        { "salir", "Cierra esta ventana y vuelve al menu principal." },
    };
    // The keys are converted as UTF-8 because "añadir" is not plain ASCII.
    for (const auto& [clave, pista] : casos)
        EXPECT_EQ(l->hint_boton(QString::fromUtf8(clave)), QString::fromUtf8(pista)) << clave;
}

TEST_F(Recibos, OpensOnTheLastEntryWithOneListOfAllInTheirOwnDecimals)
{
    auto l = abre();
    ASSERT_TRUE(l->cargada());
    EXPECT_EQ(l->texto(R::Numero), QStringLiteral("12"));
    ASSERT_EQ(l->filas().size(), 3);
    const auto& f = l->filas();
    EXPECT_EQ(f[0].codigo, QStringLiteral("000010"));
    EXPECT_EQ(f[0].nombre, QStringLiteral("120,50")); // currency 2: two decimals
    EXPECT_EQ(f[1].nombre, QStringLiteral("1.000")); // currency 1: none
    // The rest of the row is the party as "code. name" followed by the due date.
    EXPECT_EQ(f[0].resto, QStringList({ QStringLiteral("3. Hostal Mar"), QStringLiteral("10-05-2024") }));
    // Entry 12 points to party 99, which does not exist. The row is still listed, with the
    // not-found text in place of the name.
    EXPECT_EQ(f[2].resto[0], QStringLiteral("99. ") + kNoExiste);
    // The row selected is the entry shown: index 2 is entry 12.
    EXPECT_EQ(l->fila_seleccionada(), 2);
}

TEST_F(Recibos, ShowsTheEntryWithItsCurrencyStateAndNames)
{
    estado().MonedaDual = true;
    auto l = abre();
    muestra(*l, 11);
    EXPECT_EQ(l->texto(R::Importe), QStringLiteral("1.000"));
    EXPECT_EQ(l->texto_moneda(), QStringLiteral("Pesetas")); // code 1 by the default text
    EXPECT_EQ(l->importe_otra(), QStringLiteral("6,01")); // 1000 / 166.386 with two decimals
    EXPECT_EQ(l->texto(R::CodigoPostalBanco), QStringLiteral("00000"));
    EXPECT_EQ(l->nombre_parte(), QStringLiteral("Hostal Mar"));
    EXPECT_EQ(l->nombre_caja(), kNoExiste); // no till: code 0
    // "Remesa" is offered in the list of states just for an entry that already has it. Entry 11
    // gets three choices; entry 10, further down, gets two.
    EXPECT_EQ(l->Estado(), QStringLiteral("Remesa"));
    EXPECT_EQ(
        l->estados(), QStringList({ QStringLiteral("Pagado"), QStringLiteral("Pendiente"), QStringLiteral("Remesa") }));
    // Filling the fields to show an entry must not count as an edit, or moving on would ask to
    // save.
    EXPECT_FALSE(l->modificado());

    muestra(*l, 10);
    EXPECT_EQ(l->texto(R::Importe), QStringLiteral("120,50"));
    EXPECT_EQ(l->texto_moneda(), QStringLiteral("Euros"));
    EXPECT_EQ(l->importe_otra(), QStringLiteral("20.050")); // 120.5 x 166.386 = 20049.51, no decimals
    EXPECT_EQ(l->nombre_caja(), QStringLiteral("Barra"));
    EXPECT_EQ(l->estados(), QStringList({ QStringLiteral("Pagado"), QStringLiteral("Pendiente") }));
    // Typing the amount converts beside it.
    l->cambia_texto(R::Importe, QStringLiteral("2"));
    // 2 x 166.386 = 332.772, written without decimals. The conversion follows the typing and does
    // not wait for the field to be left.
    EXPECT_EQ(l->importe_otra(), QStringLiteral("333"));
}

TEST_F(Recibos, AChangedEntryKeepsItsCurrencyAndRemittanceState)
{
    auto l = abre();
    muestra(*l, 11);
    l->cambia_texto(R::Descripcion, QStringLiteral("Segundo plazo"));
    // Just the description was edited, but the save writes the entry back. The checks below make
    // sure that currency, amount and state come from the entry and not from the defaults.
    EXPECT_TRUE(l->guarda_registro());
    // The amount in currency 1 stays 1000 of currency 1, not of the main one.
    EXPECT_EQ(db::toLong(recibo_columna(11, "Moneda")), 1);
    EXPECT_EQ(db::toCurrency(recibo_columna(11, "Importe")), Currency::fromDouble(1000));
    EXPECT_EQ(db::toText(recibo_columna(11, "Estado")), QStringLiteral("Remesa"));
    EXPECT_EQ(db::toText(recibo_columna(11, "Descripcion")), QStringLiteral("Segundo plazo"));
    // Another state picked is stored.
    l->comEstado_Click(QStringLiteral("Pagado"));
    EXPECT_TRUE(l->modificado());
    EXPECT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toText(recibo_columna(11, "Estado")), QStringLiteral("Pagado"));
}

TEST_F(Recibos, OpenedOnANumberOnceAndAskedBeforeLeavingAChange)
{
    auto l = abre();
    // The code is set first and searched for by activa(), as when the window is activated.
    l->CodigoBusqueda = QStringLiteral("99");
    l->activa();
    // The two blanks in the message come from the kind's word, which ends in one, and from the
    // sentence that follows it.
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se encontró el recibo  con código 99"));
    // A failed search leaves the entry that was on show.
    EXPECT_EQ(l->texto(R::Numero), QStringLiteral("12"));

    l->cambia_texto(R::Descripcion, QStringLiteral("a medias"));
    // The answer is queued before the call, because the question is asked and answered inside
    // mueve_primer_registro().
    env.windows().answerMessage(MsgResult::Cancel);
    l->mueve_primer_registro();
    EXPECT_EQ(env.windows().shown().last().text,
        QStringLiteral("El recibo actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
    // Cancel: the edit and the flag stay, the record too.
    EXPECT_TRUE(l->modificado());
    EXPECT_EQ(l->texto(R::Descripcion), QStringLiteral("a medias"));
    EXPECT_EQ(l->texto(R::Numero), QStringLiteral("12"));
    env.windows().answerMessage(MsgResult::Yes);
    // With Yes the change is saved first and then the move is made, so entry 10 is on show while
    // the text is found in entry 12.
    l->mueve_primer_registro();
    EXPECT_EQ(l->texto(R::Numero), QStringLiteral("10"));
    EXPECT_EQ(db::toText(recibo_columna(12, "Descripcion")), QStringLiteral("a medias"));
}

TEST_F(Recibos, LeavingTheAmountKeepsTheDecimalsOfItsOwnCurrency)
{
    // A euro company (code 2), pesetas without decimals.
    auto l = abre();
    struct Caso {
        int numero;
        const char* tecleado;
        const char* mostrado;
        double guardado;
    };
    // The rows write to the table in order, and the last one matters further on: it leaves entry
    // 11 at 1234, the amount that the refused figure falls back to. "1.234" there means 1234 and
    // not one and a fraction.
    const Caso casos[] = {
        { 10, "12,34", "12,34", 12.34 }, // euros keep their cents
        { 10, "1234,5", "1.234,50", 1234.5 }, { 11, "1.234", "1.234", 1234 }, // the peseta's point groups thousands
    };
    // Each round shows the entry anew, types, leaves the box and saves, so both the text shown and
    // the amount stored are checked.
    for (const Caso& c : casos) {
        muestra(*l, c.numero);
        l->cambia_texto(R::Importe, QString::fromUtf8(c.tecleado));
        // The box is left as the window leaves it.
        l->sale_campo(R::Importe);
        l->comprueba_al_salir(R::Importe);
        EXPECT_EQ(l->texto(R::Importe), QString::fromUtf8(c.mostrado)) << c.tecleado;
        EXPECT_TRUE(l->guarda_registro());
        EXPECT_EQ(db::toCurrency(recibo_columna(c.numero, "Importe")), Currency::fromDouble(c.guardado)) << c.tecleado;
    }
    // A peseta fraction is refused in words, never rounded: the box goes
    // back to what it held and the entry keeps its amount.
    muestra(*l, 11);
    // The whole list of messages is compared below, so earlier ones must be gone.
    env.windows().clear();
    l->cambia_texto(R::Importe, QStringLiteral("12,34"));
    l->sale_campo(R::Importe);
    l->comprueba_al_salir(R::Importe);
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral(
            "La cifra «12,34» lleva decimales, y un importe en Pesetas no los tiene. La casilla vuelve a «1.234».") });
    EXPECT_EQ(l->texto(R::Importe), QStringLiteral("1.234"));
    l->cambia_texto(R::Importe, QStringLiteral("12,34"));
    env.windows().clear();
    // The fraction is typed again and saved without leaving the box, so the save has to refuse it
    // by itself, with a single message, and leave the stored 1234 alone.
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_EQ(env.windows().messages().size(), 1);
    EXPECT_EQ(db::toCurrency(recibo_columna(11, "Importe")), Currency::fromInt(1234));
    // An empty amount stays empty; a shown entry is not taken as changed.
    muestra(*l, 10);
    // Leaving a box nobody typed in writes the same amount again, and that must not set the
    // changed flag.
    l->comprueba_al_salir(R::Importe);
    EXPECT_FALSE(l->modificado());
}

TEST_F(Recibos, AnEmptyTableShowsNothingAndNamesTheCurrencyOfANewEntry)
{
    // The waiters' table has no rows in the test company, so there is no entry to show.
    auto l = abre(QStringLiteral("Pagos a Camareros"));
    EXPECT_FALSE(l->hay_registros());
    EXPECT_TRUE(l->filas().isEmpty());
    EXPECT_EQ(l->texto_moneda(), QString());
    EXPECT_FALSE(l->controles_habilitados());
    // Moving with no entries must do nothing, and the new entry after it starts as usual.
    l->mueve_registro_siguiente();
    l->nuevo_registro();
    // Numbering starts at 1 in an empty table; otherwise it goes on from the last number.
    EXPECT_EQ(l->texto(R::Numero), QStringLiteral("1"));
    EXPECT_EQ(l->texto_moneda(), QStringLiteral("Euros"));
    // Cancelling the first entry goes back to showing nothing, so the currency name is empty again
    // and no row has been stored.
    l->cancela_cambios();
    EXPECT_EQ(l->texto_moneda(), QString());
    EXPECT_FALSE(l->hay_registros());
}

TEST_F(Recibos, ANewEntryWithItsDefaultsRequiredDateAndTakenNumber)
{
    auto l = abre();
    l->nuevo_registro();
    ASSERT_TRUE(l->añadiendo());
    // The number proposed is one past the last entry, 12 + 1. It is not reserved: it can be taken
    // before the save.
    EXPECT_EQ(l->texto(R::Numero), QStringLiteral("13"));
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(l->texto(R::FechaLibramiento), hoy);
    EXPECT_EQ(l->texto(R::Vencimiento), hoy);
    EXPECT_EQ(l->Estado(), QStringLiteral("Pendiente"));
    EXPECT_EQ(l->texto_moneda(), QStringLiteral("Euros")); // the main currency is code 2

    // The due date starts as today but is required, so emptying it stops the save. The message
    // begins with the field's label, colon included.
    l->cambia_texto(R::Vencimiento, QString());
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_EQ(mensajes().last(), QStringLiteral("Vencimiento:. Campo a rellenar obligatorio."));

    // The number is taken meanwhile by another terminal.
    recibo(13, 1, 2, 3);
    l->cambia_texto(R::Vencimiento, QStringLiteral("30-06-2024"));
    l->cambia_texto(R::Importe, QStringLiteral("50"));
    l->cambia_texto(R::Parte, QStringLiteral("3"));
    // The party's name is handed over separately from its code; the list row checked at the end
    // shows both as "3. Hostal Mar".
    l->pon_nombre_parte(QStringLiteral("Hostal Mar"));
    // The save that meets the taken number stores nothing. It tells the user, moves the entry on
    // to 14 and keeps what was typed, so a second save succeeds with the amount of 50.
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_EQ(mensajes().last(), QStringLiteral("Este código ya existe."));
    EXPECT_EQ(l->texto(R::Numero), QStringLiteral("14"));
    EXPECT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toLong(recibo_columna(14, "Moneda")), 2);
    EXPECT_EQ(db::toText(recibo_columna(14, "Estado")), QStringLiteral("Pendiente"));
    EXPECT_EQ(db::toCurrency(recibo_columna(14, "Importe")), Currency::fromDouble(50));
    // The list gains the stored entry at its end without being loaded again by the test.
    EXPECT_EQ(l->filas().last().codigo, QStringLiteral("000014"));
    EXPECT_EQ(l->filas().last().resto, QStringList({ QStringLiteral("3. Hostal Mar"), QStringLiteral("30-06-2024") }));
}

TEST_F(Recibos, LeavingThePartyCopiesItsBankData)
{
    {
        auto l = abre();
        muestra(*l, 10);
        // Something else is put in the box first, to show that the copy replaces it and does not
        // just fill empty boxes.
        l->cambia_texto(R::Banco, QStringLiteral("typed over"));
        l->copia_banco_parte();
        EXPECT_EQ(l->texto(R::Banco), QStringLiteral("Caixa"));
        EXPECT_EQ(l->texto(R::CodigoPostalBanco), QStringLiteral("08001"));
        EXPECT_EQ(l->texto(R::PaisBanco), QStringLiteral("España"));
        // Joined, the four parts give the 20 digits of the account: 2100, 0418, 45 and 0200051332.
        EXPECT_EQ(l->texto(R::Entidad) + l->texto(R::Sucursal) + l->texto(R::DC) + l->texto(R::Cuenta),
            QStringLiteral("21000418450200051332"));
        // A party that does not exist empties them.
        l->cambia_texto(R::Parte, QStringLiteral("77"));
        l->copia_banco_parte();
        EXPECT_EQ(l->texto(R::Banco), QString());
        EXPECT_EQ(l->texto(R::Entidad), QString());
        // The postal code is the exception among the emptied boxes: with no value it shows five
        // zeros.
        EXPECT_EQ(l->texto(R::CodigoPostalBanco), QStringLiteral("00000"));
    }
    {
        // An agent has only the account: the other bank boxes stay, no error.
        auto l = abre(QStringLiteral("Pagos a Representantes"));
        l->nuevo_registro();
        l->cambia_texto(R::Banco, QStringLiteral("Banco tecleado"));
        l->cambia_texto(R::Parte, QStringLiteral("2"));
        l->copia_banco_parte();
        EXPECT_EQ(l->texto(R::Banco), QStringLiteral("Banco tecleado"));
        // Bank 0182 and account 0000000001; the branch and control digits between them are not
        // part of this check.
        EXPECT_EQ(l->texto(R::Entidad) + l->texto(R::Cuenta), QStringLiteral("01820000000001"));
        // The bank columns that an agent's table lacks are passed over quietly.
        EXPECT_TRUE(mensajes().isEmpty());
    }
}

TEST_F(Recibos, BankPostalCodeFillsTheProvinceOnlyWhenAsked)
{
    auto l = abre();
    muestra(*l, 10);
    l->cambia_texto(R::CodigoPostalBanco, QStringLiteral("28001"));
    l->comprueba_al_salir(R::CodigoPostalBanco);
    // With the option not set, leaving the postal code does not touch the province.
    EXPECT_EQ(l->texto(R::ProvinciaBanco), QString());
    // The option is saved after the entry was opened and still takes effect, so it is read at each
    // check and not once at loading.
    settings().save(QStringLiteral("Opciones"), QStringLiteral("ComprobarProvincia"), QStringLiteral("Si"));
    l->comprueba_al_salir(R::CodigoPostalBanco);
    // The first two digits of a Spanish postal code are the province: 28 is Madrid.
    EXPECT_EQ(l->texto(R::ProvinciaBanco), QStringLiteral("Madrid"));
}

TEST_F(Recibos, IbanButtonAsksTheCountryAndFillsTheStart)
{
    auto l = abre();
    muestra(*l, 10);
    // An account of all zeros makes the result easy to work out by hand. The country ES goes after
    // it as 1428 and then 00, which leaves 142800; that is 16 modulo 97, and 98 - 16 = 82.
    l->cambia_texto(R::Entidad, QStringLiteral("0000"));
    l->cambia_texto(R::Sucursal, QStringLiteral("0000"));
    l->cambia_texto(R::DC, QStringLiteral("00"));
    l->cambia_texto(R::Cuenta, QStringLiteral("0000000000"));
    // Typed in lower case, yet the result begins with "ES".
    env.windows().answerInput(QStringLiteral("es"));
    l->cmdCalculoIban_Click();
    EXPECT_EQ(l->texto(R::IBAN), QStringLiteral("ES82"));
    const auto& pedido = env.windows().shown().last();
    EXPECT_EQ(pedido.text, QStringLiteral("Codigo Del pais España = ES"));
    EXPECT_EQ(pedido.title, QStringLiteral("Calculo IBAN"));
    // The first argument is the answer proposed in the box, so accepting it unchanged means Spain.
    EXPECT_EQ(pedido.arguments.value(0), QStringLiteral("ES"));
    env.windows().answerInput(std::nullopt); // cancelled: the empty country
    l->cmdCalculoIban_Click();
    // Without a country the number is all zeros: the remainder is 0, the check digits are 98 - 0,
    // and no letters go before them.
    EXPECT_EQ(l->texto(R::IBAN), QStringLiteral("98"));
}

TEST_F(Recibos, PrintsTheEntryWithAFormatOfItsKind)
{
    // Two formats are stored, one for each of two kinds. The list must offer just the one whose
    // "Fichero" is the kind that is open.
    carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
        test::m({ { "Codigo", 7 }, { "Descripcion", QStringLiteral("Recibo banco") },
            { "Fichero", QStringLiteral("Recibos de Clientes") } }));
    carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
        test::m({ { "Codigo", 8 }, { "Descripcion", QStringLiteral("Pago") },
            { "Fichero", QStringLiteral("Pagos a Proveedores") } }));
    QVariantList recibido;
    // Stands in for the printing window and notes the three inputs it gets. They are read on being
    // shown, so they are already set by then.
    registra_formulario(QStringLiteral("frmImprimirDocumentos"), [&recibido] {
        auto* v = new VentanaFalsa;
        v->al_mostrar = [&recibido](QWidget* w) {
            recibido = { lee_entrada(w, EntradaVentana::tabla), lee_entrada(w, EntradaVentana::CodigoFormato),
                lee_entrada(w, EntradaVentana::CodigoRegistro) };
        };
        return v;
    });
    auto l = abre();
    ASSERT_EQ(l->formatos(), QStringList { QStringLiteral("7 - Recibo banco") });
    // Takes the text as it stands in the list, "7 - Recibo banco", and finds the format's code in
    // it: the window receives the number 7.
    l->imprime_con_formato(l->formatos().first());
    // The record goes as the text of its number, "12", the entry on show since opening.
    EXPECT_EQ(recibido, QVariantList({ QStringLiteral("Recibos de Clientes"), 7, QStringLiteral("12") }));

    // Emptied so that a list still empty below proves that the printing window was not opened.
    recibido.clear();
    l->nuevo_registro();
    // A new entry has no stored record to print, so the user is told to save it first.
    l->imprime_con_formato(l->formatos().first());
    EXPECT_TRUE(recibido.isEmpty());
    EXPECT_EQ(mensajes().last(),
        QStringLiteral("No existe ningún recibo activo.\nDebe de guardar el recibo que se está creando."));
}

TEST_F(Recibos, RemittanceWindowNeedsItsRight)
{
    auto l = abre(QStringLiteral("Pagos a Proveedores"));
    // This fixture does not register the module's windows, so the remittance window counts as
    // absent until the test registers one under its name.
    EXPECT_FALSE(LogicaRecibos::hay_emision_recibos());
    l->abre_emision_recibos(); // not part of the program: nothing
    EXPECT_TRUE(mensajes().isEmpty());
    int abiertas = 0;
    // A window that closes itself, so opening it cannot hold up the test.
    registra_formulario(QStringLiteral("frmEmisionRecibos"), [&abiertas] {
        ++abiertas;
        return new VentanaFalsa;
    });
    carpeta.añade_usuario(QStringLiteral("Becario"), QStringLiteral("Becario"));
    estado().UsuarioActual = QStringLiteral("Becario");
    // The right is looked at before anything is opened: the count stays at 0 and the message names
    // the user.
    l->abre_emision_recibos();
    EXPECT_EQ(abiertas, 0);
    EXPECT_EQ(mensajes().last(), QStringLiteral("El usuario actual Becario no tiene acceso a esta opción."));
    estado().UsuarioActual = QStringLiteral("Supervisor");
    l->abre_emision_recibos();
    // The kind here is supplier payments, which has no bank button. The window opens all the same,
    // because the call depends on the window being registered and on the user's right.
    EXPECT_EQ(abiertas, 1);
}

} // namespace
