// The two customer dialogs of the point of sale: the payment window's picker
// and the touch customer search with its quick add and write-back.
#include "core/consultas.h"
#include "empresa_pos.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/settings.h"
#include "pos/dialogos/clientetactil.h"
#include "pos/dialogos/frmclienteticket.h"
#include "pos/dialogos/frmclientetickettacss.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace vq;
using namespace vq::pos;

namespace {

// The search window's stand-in: answers one code.
class BuscadorFijo : public QDialog {
public:
    // The outputs are set in the constructor, so they are there whichever way the caller runs the
    // dialog. Resultado1 carries the code as text, and Eleccion true marks it as a real choice.
    explicit BuscadorFijo(QString codigo)
    {
        pon_salida(this, SalidaVentana::Eleccion, true);
        pon_salida(this, SalidaVentana::Resultado1, codigo);
    }
    // The accept is queued, so it runs from the event loop after the show event has finished. A
    // direct call would hide the dialog while it is still being shown.
    void showEvent(QShowEvent*) override { QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection); }
};

// Fixture with three known customers: 5 comes from the base fixture and is only updated here,
// while 7 has no name and 40000 has a warning text. Tests on new customers count on 40000 being
// the highest code.
class Clientes : public test::EmpresaPos {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the statements below go through its database and the
        // UPDATE needs row 5 to exist already.
        EmpresaPos::SetUp();
        // 40000 does not fit a signed 16-bit integer (32767 at most), so a code narrowed on its
        // way through a dialog would show up as a wrong row or result.
        cliente(40000, QStringLiteral("HOTEL GRANDE"), QStringLiteral("Paga a 30 días"));
        cliente(7, QString(), QString());
        base->execute(QStringLiteral("UPDATE [Clientes] SET [Poblacion] = 'SORIA', [NIF] = '123456789012345', "
                                     "[Codigo Postal] = 8001 WHERE [Codigo] = 5"));
    }
    // A null name is stored as SQL NULL, not as an empty string. That is how customer 7 comes to
    // be listed as "7 - ".
    void cliente(int codigo, const QString& nombre, const QString& aviso)
    {
        base->execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [Aviso]) VALUES (?, ?, ?)"),
            { codigo, nombre.isNull() ? QVariant() : QVariant(nombre), aviso });
    }
    // Reads one column of one customer. The column name is pasted into the text because SQL
    // parameters stand for values, not names; the code is bound. A missing row gives "<sin fila>",
    // so it can't be mistaken for a NULL column.
    QVariant campo(int codigo, const char* nombre)
    {
        auto c = base->openCursor(
            QStringLiteral("SELECT [%1] FROM [Clientes] WHERE [Codigo] = ?").arg(QString::fromLatin1(nombre)),
            { codigo });
        return c->eof() ? QVariant(QStringLiteral("<sin fila>")) : c->value(0);
    }
    int64_t cuantos()
    {
        auto c = base->openCursor(QStringLiteral("SELECT Count(*) FROM [Clientes]"));
        return int64_t(c->number(0));
    }
    // The code the dialogs store when a customer is accepted; empty as long as nothing has been
    // accepted.
    QString ultimo() { return settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoCliente")); }
};

TEST_F(Clientes, PickerListsEveryCustomerAndPreselectsLargeCodes)
{
    frmClienteTicket f;
    // The code is handed over before show(), and the matching row is expected to be selected as
    // soon as the window is up.
    f.idClientes = 40000;
    f.show();
    QStringList items;
    for (int i = 0; i < f.comCliente()->count(); ++i)
        items << f.comCliente()->itemText(i);
    // The order is numeric by code: sorted as text, "40000" would come before "5".
    EXPECT_EQ(items, (QStringList { "5 - BAR PEPE", "7 - ", "40000 - HOTEL GRANDE" }));
    EXPECT_EQ(f.comCliente()->currentIndex(), 2);
    f.btnAceptar_Click();
    EXPECT_EQ(f.Resultado1(), QStringLiteral("40000"));
    EXPECT_EQ(ultimo(), QStringLiteral("40000"));
}

TEST_F(Clientes, PickerAcceptingNothingReturnsNothing)
{
    frmClienteTicket f;
    f.show();
    // With no idClientes given no row is preselected, and accepting then leaves the result,
    // Eleccion and the stored last customer untouched.
    EXPECT_EQ(f.comCliente()->currentIndex(), -1);
    f.btnAceptar_Click();
    EXPECT_TRUE(f.Resultado1().isEmpty());
    EXPECT_FALSE(f.Eleccion());
    EXPECT_TRUE(ultimo().isEmpty());
}

TEST_F(Clientes, PickerWarningsSearchAndRights)
{
    frmClienteTicket f;
    f.show();
    // Row 0 is customer 5, who has no warning text, so choosing it must stay silent.
    f.comCliente()->setCurrentIndex(0);
    f.comCliente_Click();
    EXPECT_TRUE(entorno.windows().messages().isEmpty());

    registra_formulario(QStringLiteral("frmBuscar"), [] { return new BuscadorFijo(QStringLiteral("40000")); });
    // The search answers 40000, which selects row 2 and shows that customer's warning. Exactly one
    // window is expected, so the warning must not be repeated by the change of selection.
    f.btnBuscar_Click();
    EXPECT_EQ(f.comCliente()->currentIndex(), 2);
    ASSERT_EQ(entorno.windows().shown().size(), 1);
    EXPECT_EQ(entorno.windows().shown()[0].text, QStringLiteral("AVISO: Paga a 30 días"));
    EXPECT_EQ(entorno.windows().shown()[0].title, QStringLiteral("Cliente 40000 - HOTEL GRANDE"));

    // A code not in the list selects nothing new.
    registra_formulario(QStringLiteral("frmBuscar"), [] { return new BuscadorFijo(QStringLiteral("99")); });
    f.btnBuscar_Click();
    EXPECT_EQ(f.comCliente()->currentIndex(), 2);

    // The flag is set inside the factory, so it tells whether the customer file was created at
    // all, not just whether it was shown.
    bool abierto = false;
    registra_formulario(QStringLiteral("frmClientes"), [&abierto] {
        abierto = true;
        return new BuscadorFijo(QStringLiteral("5"));
    });
    estado().UsuarioActual = QStringLiteral("NADIE");
    f.btnFicheroClientes_Click();
    EXPECT_FALSE(abierto);
    EXPECT_EQ(entorno.windows().messages().last(), texto_sin_acceso(QStringLiteral("NADIE")));
}

TEST_F(Clientes, SearchByNameLoyaltyNumberOrAnyField)
{
    struct Caso {
        const char* fidelizacion;
        const char* todos;
        const char* texto;
        QStringList codigos;
    };
    // With fidelizacion "0" the text is looked for in the name, so "pepe" finds BAR PEPE whatever
    // the case and "5" finds nothing. With "1" the code matches. Only chkTodosClientes "Si"
    // reaches the town SORIA, and "*" is no wildcard.
    const Caso casos[] = {
        { "0", "", "pepe", { "5" } },
        { "0", "", "5", {} },
        { "1", "", "5", { "5" } },
        { "1", "", "40000", { "40000" } },
        { "0", "", "SORIA", {} },
        { "0", "Si", "SORIA", { "5" } },
        { "0", "", "*", {} },
    };
    for (const Caso& c : casos) {
        settings().save(
            QStringLiteral("OpcionesTPV"), QStringLiteral("fidelizacion"), QString::fromLatin1(c.fidelizacion));
        settings().save(
            QStringLiteral("OpcionesTPV"), QStringLiteral("chkTodosClientes"), QString::fromLatin1(c.todos));
        // A new object for each case, loaded after the two settings are saved, so no option is
        // left over from the case before.
        ClienteTactil l;
        l.carga_opciones();
        QStringList codigos;
        for (const QStringList& fila : l.busca(QString::fromUtf8(c.texto)))
            codigos << fila[0];
        EXPECT_EQ(codigos, c.codigos) << c.texto << " " << c.fidelizacion << c.todos;
    }
    // The settings of the last case still apply here. With the flag on, eight characters do not
    // start a search and nine do; with the flag off, nine do not either.
    ClienteTactil l;
    l.carga_opciones();
    EXPECT_FALSE(l.busca_al_teclear(true, QStringLiteral("9"), QStringLiteral("12345678")));
    EXPECT_TRUE(l.busca_al_teclear(true, QStringLiteral("9"), QStringLiteral("123456789")));
    EXPECT_FALSE(l.busca_al_teclear(false, QStringLiteral("9"), QStringLiteral("123456789")));
}

TEST_F(Clientes, QuickNewCustomer)
{
    ClienteTactil l;
    l.carga_opciones();
    const int64_t antes = cuantos();
    // An empty search text makes no nameless customer.
    auto vacio = l.nuevo(QString());
    // The result holds a value with an empty code: nothing was created, yet it is no refusal. A
    // refusal is the empty optional, as for the taken code further down.
    ASSERT_TRUE(vacio);
    EXPECT_TRUE(vacio->codigo.isEmpty());
    EXPECT_EQ(cuantos(), antes);

    // The apostrophe would end a quoted SQL text if the name were pasted into the statement. The
    // code is the highest one plus one: 40000 gives 40001.
    auto nuevo = l.nuevo(QStringLiteral("CASA O'HARA"));
    ASSERT_TRUE(nuevo);
    EXPECT_EQ(nuevo->codigo, QStringLiteral("40001"));
    EXPECT_EQ(campo(40001, "Razon Social").toString(), QStringLiteral("CASA O'HARA"));

    // Loyalty mode: the number typed is the code; a taken one is told.
    l.fidelizacion = true;
    auto fiel = l.nuevo(QStringLiteral("123"));
    ASSERT_TRUE(fiel);
    EXPECT_EQ(fiel->codigo, QStringLiteral("123"));
    // No name was typed, so a single space is stored instead of an empty name.
    EXPECT_EQ(campo(123, "Razon Social").toString(), QStringLiteral(" "));
    EXPECT_FALSE(l.nuevo(QStringLiteral("123")));
    EXPECT_EQ(entorno.windows().messages().last(), QStringLiteral("Ya existe un cliente con el código 123."));
    EXPECT_EQ(cuantos(), antes + 2);
}

TEST_F(Clientes, AcceptingWritesTheFieldsBack)
{
    ClienteTactil l;
    // The list holds the fields without the code: 0 is the name, 3 the postal code and 10 the NIF.
    // The postal code was stored as the number 8001 and comes back as text.
    const QStringList cargado = *l.carga(5);
    EXPECT_EQ(cargado[0], QStringLiteral("BAR PEPE"));
    EXPECT_EQ(cargado[3], QStringLiteral("8001"));
    EXPECT_EQ(cargado[10], QStringLiteral("123456789012345"));

    // No name: "1", nothing written.
    EXPECT_EQ(l.acepta(QStringLiteral("5"), QStringList(12, QString())), QStringLiteral("1"));
    EXPECT_EQ(campo(5, "Razon Social").toString(), QStringLiteral("BAR PEPE"));

    struct Caso {
        int indice;
        QString texto;
        bool escrito;
    };
    const Caso casos[] = {
        { 0, QString(41, QLatin1Char('X')), false }, // Razon Social holds 40
        { 2, QString(41, QLatin1Char('D')), false }, // so does Domicilio
        { 3, QStringLiteral("08A"), false },
        { 3, QString(), true }, // an empty postal code stays empty
        { 0, QStringLiteral("BAR PEPE'S"), true },
    };
    for (const Caso& c : casos) {
        // Each case starts again from the loaded values, so one field differs at a time. The last
        // case therefore also puts back the postal code that the case before it emptied.
        QStringList v = cargado;
        v[c.indice] = c.texto;
        entorno.windows().clear();
        const auto r = l.acepta(QStringLiteral("5"), v);
        // A refusal gives both an empty optional and a message; a successful write gives the code
        // and stays silent.
        EXPECT_EQ(r.has_value(), c.escrito) << c.indice;
        EXPECT_EQ(entorno.windows().messages().isEmpty(), c.escrito) << c.indice;
        if (c.escrito) {
            EXPECT_EQ(*r, QStringLiteral("5"));
            // kCamposCliente uses the same index as the list and gives the column to read back. An
            // emptied field must be NULL there, not an empty text.
            const QVariant guardado = campo(5, kCamposCliente[c.indice].campo);
            if (c.texto.isEmpty())
                EXPECT_TRUE(guardado.isNull());
            else
                EXPECT_EQ(guardado.toString(), c.texto);
        }
    }
    // The fields not edited are rewritten as shown; NIF keeps its 15 characters.
    EXPECT_EQ(campo(5, "NIF").toString(), QStringLiteral("123456789012345"));

    // An empty code takes the next one.
    QStringList v(12, QString());
    // A name alone is enough for a new customer; the other eleven fields stay empty.
    v[0] = QStringLiteral("NUEVO BAR");
    EXPECT_EQ(l.acepta(QString(), v), QStringLiteral("40001"));
    EXPECT_EQ(campo(40001, "Razon Social").toString(), QStringLiteral("NUEVO BAR"));
}

TEST_F(Clientes, TouchSearchWindowKeys)
{
    // Automatic search is off, so typing alone must not open the results; the value is checked
    // again after the window closes.
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ChkAutoBusqueda"), QStringLiteral("0"));
    frmClienteTicketTacSS f;
    f.show();
    f.activateWindow();
    f.TxtBuscar()->setFocus();
    EXPECT_FALSE(f.frameResultados()->isVisible());
    QTest::keyClicks(f.TxtBuscar(), QStringLiteral("pepe"));
    // Not ticked: the first Enter searches, the second chooses, the third accepts.
    QTest::keyClick(f.TxtBuscar(), Qt::Key_Return);
    ASSERT_TRUE(f.frameResultados()->isVisible());
    EXPECT_EQ(f.ubGrid1()->rowCount(), 1);
    QTest::keyClick(f.TxtBuscar(), Qt::Key_Return);
    EXPECT_FALSE(f.frameResultados()->isVisible());
    EXPECT_EQ(f.clientes(0)->text(), QStringLiteral("5"));
    // The window's boxes are one ahead of the list from carga(), because box 0 is the code: the
    // NIF is 10 there and 11 here.
    EXPECT_EQ(f.clientes(11)->text(), QStringLiteral("123456789012345"));
    f.TxtBuscar()->setFocus();
    QTest::keyClick(f.TxtBuscar(), Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Resultado1(), QStringLiteral("5"));
    EXPECT_EQ(ultimo(), QStringLiteral("5"));
    EXPECT_EQ(settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ChkAutoBusqueda")), QStringLiteral("0"));

    // Esc with a name typed creates that customer and moves on to the address.
    frmClienteTicketTacSS g;
    g.show();
    g.activateWindow();
    g.TxtBuscar()->setFocus();
    QTest::keyClicks(g.TxtBuscar(), QStringLiteral("LA TASCA"));
    QTest::keyClick(g.TxtBuscar(), Qt::Key_Escape);
    EXPECT_EQ(g.clientes(0)->text(), QStringLiteral("40001"));
    EXPECT_EQ(campo(40001, "Razon Social").toString(), QStringLiteral("LA TASCA"));
    // Box 3 is Domicilio, index 2 in the list plus one for the code.
    EXPECT_EQ(g.focusWidget(), g.clientes(3));
    // Cancelling gives no result but does not undo the quick add: the customer was written at the
    // Esc key and stays.
    g.btnCancelar_Click();
    EXPECT_TRUE(g.Resultado1().isEmpty());
    EXPECT_EQ(campo(40001, "Razon Social").toString(), QStringLiteral("LA TASCA"));
}

} // namespace
