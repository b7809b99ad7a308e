// The search window over the company tables: text patterns taken literally,
// ranges by the field's type, the ticket modes, the catalogue columns and the
// choice handed back to the caller.
#include "core/consultas.h"
#include "core/estado.h"
#include "empresa_pos.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "modal.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/ui/screenarea.h"
#include "pos/dialogos/buscador.h"
#include "pos/dialogos/frmbuscar.h"
#include "pos/dialogos/frmteclado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace vq;
using namespace vq::pos;

namespace {

// Adds to the company the articles whose descriptions contain pattern characters, a composite
// article and a known tax table. With the two from EmpresaPos there are five articles: CAM,
// O'NEIL, STAR, PROMO and COMBO. Buscador is tested directly for the search rules and frmBuscar
// for the window around it.
class Buscar : public test::EmpresaPos {
protected:
    void SetUp() override
    {
        EmpresaPos::SetUp();
        // Document totals depend on this rate; AFailingTotalLeavesItsColumnEmpty sets it to 0 to
        // make them fail.
        estado().RelacionMonedas = 166.386;
        // The tax types the company comes with are removed, so code 1 at 21 % is the one rate
        // there is and any other code has no row.
        base->execute(QStringLiteral("DELETE FROM [Tipos de Impuestos]"));
        base->execute(QStringLiteral("INSERT INTO [Tipos de Impuestos] ([Codigo], [IVA]) VALUES (1, 21)"));
        // Inserted before the updates below, which change rows that already exist. The order STAR,
        // PROMO, COMBO also differs from the alphabetical one, so a result sorted by code cannot
        // come from the order of insertion.
        articulo(QStringLiteral("STAR"), QStringLiteral("CAFE*SOLO"), 0);
        articulo(QStringLiteral("PROMO"), QStringLiteral("50% [OFERTA] #1?"), 0);
        articulo(QStringLiteral("COMBO"), QStringLiteral("MENU CAFE"), 0);
        base->execute(QStringLiteral("UPDATE [Articulos] SET [Tipo Impuesto] = 1, [Compuesto] = ? WHERE "
                                     "[Referencia] <> 'GORRA'"),
            { false });
        base->execute(QStringLiteral("UPDATE [Articulos] SET [Compuesto] = ? WHERE [Referencia] = 'COMBO'"), { true });
        // Code 9 has no row in the tax table; CatalogueColumns uses this article for a price
        // without a known rate. The doubled quote is the SQL way to write the one in O'NEIL.
        base->execute(QStringLiteral("UPDATE [Articulos] SET [Tipo Impuesto] = 9 WHERE [Referencia] = 'O''NEIL'"));
    }
    // Sets just the table and the two fields, leaving the other inputs at their defaults, so a
    // test states the one input it is about.
    Buscador articulos()
    {
        Buscador b;
        b.tabla = QStringLiteral("Articulos");
        b.Campo1 = QStringLiteral("Referencia");
        b.Campo2 = QStringLiteral("Descripcion");
        return b;
    }
    // The window over the articles, by code and description.
    static void articulos(frmBuscar& f)
    {
        f.tabla = QStringLiteral("Articulos");
        f.Campo1 = QStringLiteral("Referencia");
        f.Campo2 = QStringLiteral("Descripcion");
    }
    static QStringList codigos(const QList<QStringList>& filas)
    {
        QStringList r;
        // value(0) gives an empty text for a row without columns, where f[0] would be out of
        // range.
        for (const QStringList& f : filas)
            r << f.value(0);
        return r;
    }
    // Stores a ticket header without lines. The till is told by the number alone: 100001 belongs
    // to till 1 and 200001 to till 2. The time sits on 30 December 1899, the zero day of Access
    // dates, so it carries 13:05 and no real day. The note "n100001" lets a test recognise the
    // row.
    void ticket(int numero, bool aplazado, bool facturado, const QVariant& camarero = 1, const QVariant& mesa = 1)
    {
        base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] ([Numero], [Fecha], [Hora], [Mesa], "
                                     "[Camarero], [Aplazado], [Facturado], [Notas]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { numero, QDateTime(QDate(2026, 3, 4), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(13, 5)), mesa,
                camarero, aplazado, facturado, QStringLiteral("n%1").arg(numero) });
    }
};

TEST_F(Buscar, TextPatternsMatchTypedCharactersLiterally)
{
    struct Caso {
        const char* campo;
        const char* texto;
        Coincidencia c;
        QStringList esperado;
    };
    // As wildcards, "*", "%" and "_" would match all five descriptions, and "CAFE_SOLO" would
    // match "CAFE*SOLO" with "_" standing for the star; taken literally they find one row or none.
    // "cafe" finds STAR, so letter case does not count. "CAFE" gives COMBO before STAR, the order
    // of the codes and not of the descriptions.
    const Caso casos[] = {
        { "Referencia", "'", Coincidencia::Contiene, { "O'NEIL" } },
        { "Descripcion", "*", Coincidencia::Contiene, { "STAR" } },
        { "Descripcion", "[", Coincidencia::Contiene, { "PROMO" } },
        { "Descripcion", "#1?", Coincidencia::TerminaPor, { "PROMO" } },
        { "Descripcion", "?", Coincidencia::Contiene, { "PROMO" } },
        { "Descripcion", "%", Coincidencia::Contiene, { "PROMO" } },
        { "Descripcion", "50%", Coincidencia::EmpiezaPor, { "PROMO" } },
        { "Descripcion", "_", Coincidencia::Contiene, {} },
        { "Descripcion", "CAFE_SOLO", Coincidencia::Contiene, {} },
        { "Descripcion", "cafe", Coincidencia::EmpiezaPor, { "STAR" } },
        { "Descripcion", "CAFE", Coincidencia::Contiene, { "COMBO", "STAR" } },
        { "Descripcion", "SOLO", Coincidencia::TerminaPor, { "STAR" } },
        { "Descripcion", "ZZZ", Coincidencia::Contiene, {} },
    };
    for (const Caso& c : casos) {
        Buscador b = articulos();
        b.campo_busqueda = QString::fromUtf8(c.campo);
        b.texto = QString::fromUtf8(c.texto);
        b.coincidencia = c.c;
        // The typed text is added to the message because a failure in the loop would otherwise not
        // say which case it was.
        EXPECT_EQ(codigos(b.busca()), c.esperado) << c.texto;
    }
}

TEST_F(Buscar, CompositionFiltersBelongToTheTextSearchAlone)
{
    Buscador b = articulos();
    b.campo_busqueda = QStringLiteral("Descripcion");
    b.texto = QStringLiteral("CAFE");
    // CAFE appears in the descriptions of STAR and COMBO, and COMBO is the composite one, so each
    // filter must leave exactly one of the two.
    b.NoCompuestos = true;
    EXPECT_EQ(codigos(b.busca()), QStringList { QStringLiteral("STAR") });
    b.NoCompuestos = false;
    b.SoloCompuestos = true;
    EXPECT_EQ(codigos(b.busca()), QStringList { QStringLiteral("COMBO") });
    // The first search of a caller that set Actualiza lists every row.
    b.Actualiza = true;
    // The text CAFE and this filter are both still set, yet all five articles are expected: a
    // listing of every row ignores them both.
    b.NoCompuestos = true;
    b.SoloCompuestos = false;
    EXPECT_EQ(b.busca().size(), 5);
}

TEST_F(Buscar, RangesCompareByTheFieldsType)
{
    // Both tickets start on 4 March 2026; the second is moved to the 10th, so a range that begins
    // on the 5th separates them.
    ticket(100001, true, false);
    ticket(100002, false, false);
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Fecha] = ? WHERE [Numero] = 100002"),
        { QDateTime(QDate(2026, 3, 10), QTime(0, 0)) });
    // STAR costs 1500 and the other four keep 1.25, so a bound read with the wrong thousands or
    // decimal mark picks the wrong group.
    base->execute(QStringLiteral("UPDATE [Articulos] SET [PVP 1] = 1500 WHERE [Referencia] = 'STAR'"));
    struct Caso {
        const char* tabla;
        const char* campo1;
        const char* campo2;
        const char* campo;
        const char* desde;
        const char* hasta;
        QStringList esperado;
        // Null means the search must succeed and give esperado. Otherwise esperado is not looked
        // at and the text of the error must match exactly.
        const char* rechazo = nullptr; // the words of a bound refused
        // 2 for euros, 1 for pesetas; most cases leave the default.
        int moneda = 2;
    };
    // Examples of how bounds are read: "1.000" to "1.500" is 1000 to 1500 and finds STAR alone,
    // and "1.500,00 €" is accepted with its sign. "5-3-2026" is 5 March, which leaves ticket
    // 100002; read month first it would be 3 May, later than the upper bound, and nothing would be
    // found. A field the table lacks gives no rows and no error.
    const Caso casos[] = {
        // Both ends of a text range are included.
        { "Articulos", "Referencia", "Descripcion", "Descripcion", "GORRA", "MENU CAFE", { "COMBO", "O'NEIL" } },
        { "Articulos", "Referencia", "Descripcion", "Referencia", "O'NEIL", "O'NEIL", { "O'NEIL" } },
        // A bound that is no value of its field is refused in words.
        { "Articulos", "Referencia", "Descripcion", "PVP 1", "uno", "5", {}, "La cifra «uno» no es un número." },
        // Figures read as the program writes them: "." groups the
        // thousands, "," marks the decimals; "1.25" is no such figure.
        { "Articulos", "Referencia", "Descripcion", "PVP 1", "1,25", "1,25", { "CAM", "COMBO", "O'NEIL", "PROMO" } },
        { "Articulos", "Referencia", "Descripcion", "PVP 1", "1.000", "1.500", { "STAR" } },
        { "Articulos", "Referencia", "Descripcion", "PVP 1", "1.499,99", "1.500,00 €", { "STAR" } },
        { "Articulos", "Referencia", "Descripcion", "PVP 1", "1", "1.25", {}, "La cifra «1.25» no es un número." },
        // Under pesetas a price holds no fraction.
        { "Articulos", "Referencia", "Descripcion", "PVP 1", "1.000", "1.500", { "STAR" }, nullptr, 1 },
        { "Articulos", "Referencia", "Descripcion", "PVP 1", "1,5", "1.500", {},
            "La cifra «1,5» lleva decimales, y un importe en Pesetas no los tiene.", 1 },
        // A quantity keeps its decimal comma.
        { "Articulos", "Referencia", "Descripcion", "Stock", "1.5", "2", {}, "El valor «1.5» no es válido para Stock." },
        // Dates typed day-month-year.
        { "Cabecera Tickets de Venta", "Numero", "Fecha", "Fecha", "5-3-2026", "31-03-2026", { "100002" } },
        { "Cabecera Tickets de Venta", "Numero", "Fecha", "Fecha", "2026-03-04", "31-03-2026", {},
            "El valor «2026-03-04» no es válido para Fecha." },
        // A field the table lacks.
        { "Articulos", "Referencia", "Descripcion", "NoHay", "1", "2", {} },
    };
    for (const Caso& c : casos) {
        Buscador b;
        b.tabla = QString::fromUtf8(c.tabla);
        b.Campo1 = QString::fromUtf8(c.campo1);
        b.Campo2 = QString::fromUtf8(c.campo2);
        b.opcion = OpcionBusqueda::Seleccion;
        b.campo_seleccion = QString::fromUtf8(c.campo);
        b.desde = QString::fromUtf8(c.desde);
        b.hasta = QString::fromUtf8(c.hasta);
        // The currency is part of the shared state and not of the Buscador, so it has to be set
        // before busca() reads the bounds.
        estado().MonedaPrincipal = int16_t(c.moneda);
        if (c.rechazo) {
            try {
                b.busca();
                // Reached when busca() returns normally. Without it a bound wrongly accepted would
                // pass unnoticed, since the check of the message sits in the handler.
                ADD_FAILURE() << "not refused: " << c.campo << " " << c.desde;
            } catch (const VqError& e) {
                EXPECT_EQ(e.descripcion(), QString::fromUtf8(c.rechazo));
            }
        } else
            EXPECT_EQ(codigos(b.busca()), c.esperado) << c.campo << " " << c.desde;
    }
    // estado() is shared by the whole test program, so the currency goes back to euros for
    // whatever runs next.
    estado().MonedaPrincipal = 2;
}

TEST_F(Buscar, OccupiedTablesKeepToParkedTicketsOfTheTill)
{
    // The four tickets differ in one thing at a time from the first: 100002 is also invoiced,
    // 100003 is not parked and 200001 is of another till.
    ticket(100001, true, false);
    ticket(100002, true, true);
    ticket(100003, false, false);
    ticket(200001, true, false);
    struct Caso {
        int modelo;
        bool soloCaja;
        QStringList esperado;
        const char* actual = ""; // the ticket on screen
    };
    // Occupied tables drop the invoiced 100002 and, with the till box ticked, 200001 too.
    // Including a ticket keeps both even with that box ticked, and leaves out the ticket on
    // screen. In the last case 100001 is on screen but stays listed, because that exclusion does
    // not apply to occupied tables.
    const Caso casos[] = {
        { kModeloMesasOcupadas, true, { "100001" } },
        { kModeloMesasOcupadas, false, { "100001", "200001" } },
        { kModeloIncluirTicket, true, { "100001", "100002", "200001" } },
        // The ticket on screen is not offered to be included in itself.
        { kModeloIncluirTicket, true, { "100001", "200001" }, "100002" },
        { kModeloMesasOcupadas, true, { "100001" }, "100001" },
    };
    for (const Caso& c : casos) {
        Buscador b;
        b.tabla = QStringLiteral("Cabecera Tickets de Venta");
        b.Campo1 = QStringLiteral("Numero");
        b.Campo2 = QStringLiteral("Fecha");
        b.Caja = QStringLiteral("1");
        b.modelo = c.modelo;
        b.Actualiza = true;
        // Called once modelo is known and before chkCaja is assigned, so the value of the case is
        // the last one written and the one busca() sees.
        b.prepara_modo_tickets();
        b.chkCaja = c.soloCaja;
        b.TicketActual = QString::fromLatin1(c.actual);
        EXPECT_EQ(codigos(b.busca()), c.esperado) << c.modelo << c.soloCaja << c.actual;
    }
}

TEST_F(Buscar, AFailingTotalLeavesItsColumnEmpty)
{
    ticket(100001, true, false);
    // Set after the ticket is stored and before the search, which is where the totals are worked
    // out.
    estado().RelacionMonedas = 0; // the document totals cannot be worked out
    Buscador b;
    b.tabla = QStringLiteral("Cabecera Tickets de Venta");
    b.Campo1 = QStringLiteral("Numero");
    b.Campo2 = QStringLiteral("Fecha");
    b.Actualiza = true;
    const QList<QStringList> filas = b.busca();
    // The row must still be there: a total that fails costs its own cell and not the ticket. The
    // fatal check also protects the indexing below.
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][0], QStringLiteral("100001"));
    EXPECT_TRUE(filas[0][3].isEmpty());
}

TEST_F(Buscar, TouchTicketListFollowsTheIdBoxes)
{
    base->execute(QStringLiteral("INSERT INTO [Camareros] ([Codigo], [Nombre]) VALUES (1, 'ANA')"));
    base->execute(QStringLiteral("INSERT INTO [Mesas] ([Codigo], [Nombre], [alias]) VALUES (4, 'MESA 4', 'TERRAZA')"));
    // Waiter 77 has no row in Camareros, while table 4 has both a name and an alias, so one ticket
    // covers a missing name and the two ways to show a table.
    ticket(100001, true, false, 77, 4);
    base->execute(QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (2, 'Barra')"));
    // [flag] holds the number of the terminal that has the ticket open, and "0" when none has.
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '2' WHERE [Numero] = 100001"));
    Buscador b;
    b.tabla = QStringLiteral("Cabecera Tickets de Venta");
    b.Campo1 = QStringLiteral("Numero");
    b.Campo2 = QStringLiteral("Fecha");
    b.Caja = QStringLiteral("1");
    b.modelo = kModeloMesasOcupadas;
    b.prepara_modo_tickets();
    ASSERT_TRUE(b.lista_tactil());
    // value(0) gives an empty list when nothing is found, so the size check below fails cleanly
    // instead of the indexing going out of range.
    QStringList fila = b.busca().value(0);
    ASSERT_EQ(fila.size(), 8);
    EXPECT_EQ(fila[1], QStringLiteral("04-03-26"));
    EXPECT_EQ(fila[2], QStringLiteral("13:05"));
    EXPECT_EQ(fila[3], QStringLiteral("4 - MESA 4"));
    EXPECT_EQ(fila[4], QStringLiteral("77 - ") + kNoExiste);
    EXPECT_EQ(fila[5], QStringLiteral("2 - Barra")) << "the terminal that holds it";
    EXPECT_EQ(fila[7], QStringLiteral("n100001"));
    // A free ticket names no terminal.
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0' WHERE [Numero] = 100001"));
    EXPECT_EQ(b.busca().value(0).value(5), QString());
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '2' WHERE [Numero] = 100001"));
    // Without the id boxes the code is left out. The table then shows its alias, TERRAZA, instead
    // of "4 - MESA 4", and the unknown waiter shows the bare kNoExiste text.
    b.ChkIdMesa = b.ChkIdCamarero = false;
    fila = b.busca().value(0);
    EXPECT_EQ(fila[3], QStringLiteral("TERRAZA"));
    EXPECT_EQ(fila[4], kNoExiste);

    // Saved after the Buscador was prepared, so columnas() has to take the stored width when it is
    // called. The waiter column has nothing stored here and shows its default of 4000.
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("colMesa"), QStringLiteral("2500"));
    const QList<ColumnaBuscador> columnas = b.columnas();
    EXPECT_EQ(columnas[0].titulo, QStringLiteral("Ticket"));
    EXPECT_EQ(columnas[1].titulo, QStringLiteral("Fecha"));
    EXPECT_EQ(columnas[3].ancho, 2500);
    EXPECT_EQ(columnas[4].ancho, 4000);
}

TEST_F(Buscar, CatalogueColumns)
{
    Buscador b = articulos();
    b.Actualiza = true;
    // Keyed by code, so the price checks do not depend on the order of the rows.
    QHash<QString, QStringList> filas;
    for (const QStringList& f : b.busca())
        filas.insert(f[0], f);
    // PVP 1 of 1,25 at 21 %: 1,5125, rounded to the cents of the euro.
    EXPECT_EQ(filas[QStringLiteral("CAM")].value(2), QStringLiteral("1,51"));
    // A tax type with no row counts as rate 0.
    EXPECT_EQ(filas[QStringLiteral("O'NEIL")].value(2), QStringLiteral("1,25"));
    // 10,05 plus 10 % is 11,055, exactly half a cent, and it goes up to 11,06.
    EXPECT_EQ(precio_con_iva(QVariant::fromValue(Currency::fromDouble(10.05)), 10), QStringLiteral("11,06"));

    // Invoice 1 belongs to customer 5, who exists, and invoice 2 to customer 404, who does not;
    // the second must still be listed, with the code and the text for a missing name.
    for (int cliente : { 5, 404 })
        base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Fecha], [Cliente]) VALUES "
                                     "(?, ?, ?)"),
            { cliente == 5 ? 1 : 2, QDateTime(QDate(2026, 1, 1), QTime(0, 0)), cliente });
    Buscador f;
    f.tabla = QStringLiteral("Cabecera Facturas de Venta");
    f.Campo1 = QStringLiteral("Numero");
    f.Campo2 = QStringLiteral("Fecha");
    f.Actualiza = true;
    // The shown name drops the leading "Cabecera", which is part of the table name and means
    // nothing to the user.
    EXPECT_EQ(f.nombre_mostrado(), QStringLiteral("Facturas de Venta"));
    // The article follows the full table name ("Cabecera ... Venta").
    EXPECT_EQ(f.rotulo_todos(), QStringLiteral("&Todos los Facturas de Venta"));
    const QList<QStringList> facturas = f.busca();
    ASSERT_EQ(facturas.size(), 2);
    EXPECT_EQ(facturas[0][2], QStringLiteral("5 - BAR PEPE"));
    EXPECT_EQ(facturas[1][2], QStringLiteral("404 - ") + kNoExiste);

    // The catalogue is matched with its letter case: two columns only.
    Buscador minusculas;
    minusculas.tabla = QStringLiteral("clientes");
    minusculas.Campo1 = QStringLiteral("Codigo");
    minusculas.Campo2 = QStringLiteral("Razon Social");
    EXPECT_EQ(minusculas.columnas().size(), 2);
    EXPECT_EQ(minusculas.columnas()[1].ancho, 3700);
}

TEST_F(Buscar, WindowListsNoneChoosesAndRemembersTheField)
{
    frmBuscar f;
    articulos(f);
    f.CampoBusqueda = QStringLiteral("Descripcion");
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Buscar Articulos"));
    EXPECT_EQ(f.comCampoBusqueda()->currentText(), QStringLiteral("Descripcion"));
    // No article matches, so the list gets a "[Ninguno]" row instead of staying empty, and the
    // counter below it counts that row as one.
    f.texBusqueda()->setText(QStringLiteral("NADA"));
    f.busca_registros();
    ASSERT_EQ(f.lvRegistros()->topLevelItemCount(), 1);
    EXPECT_EQ(f.lvRegistros()->topLevelItem(0)->text(0), QStringLiteral("[Ninguno]"));
    EXPECT_EQ(f.etiRegistros()->text(), QStringLiteral("Registros mostrados: 1"));
    // Put there to prove that a window without multiple selection leaves the shared list of chosen
    // codes alone.
    estado().CodigosSeleccionados = { QStringLiteral("previo") };
    f.comCampoBusqueda()->setCurrentText(QStringLiteral("Ubicacion"));
    f.btnSeleccionar_Click();
    // Taking "[Ninguno]" counts as a choice, with an empty result. A caller must therefore look at
    // Eleccion() to tell it from a cancelled window, not at whether Resultado1() is empty.
    EXPECT_TRUE(f.Eleccion());
    EXPECT_TRUE(f.Resultado1().isEmpty());
    EXPECT_EQ(estado().CodigosSeleccionados, QStringList { QStringLiteral("previo") });
    // Choosing stores the current search field under the name of the table, which is what the next
    // window over the same table reads.
    EXPECT_EQ(settings().get(QStringLiteral("Empresa"), QStringLiteral("Articulos")), QStringLiteral("Ubicacion"));

    // The remembered field wins over the caller's; the range list keeps the caller's.
    frmBuscar g;
    articulos(g);
    g.CampoBusqueda = QStringLiteral("Descripcion");
    g.Actualiza = true;
    g.show();
    EXPECT_EQ(g.comCampoBusqueda()->currentText(), QStringLiteral("Ubicacion"));
    EXPECT_EQ(g.comCampoSeleccion()->currentText(), QStringLiteral("Descripcion"));
    // Rows sorted by the text of their first column.
    QStringList vistos;
    for (int i = 0; i < g.lvRegistros()->topLevelItemCount(); ++i)
        vistos << g.lvRegistros()->topLevelItem(i)->text(0);
    EXPECT_EQ(vistos, (QStringList { "CAM", "COMBO", "O'NEIL", "PROMO", "STAR" }));
    // The list is already sorted by this column, so the click reverses it: STAR comes first. Row 2
    // is the middle of five and is O'NEIL in both directions.
    g.cabecera_Click(0);
    EXPECT_EQ(g.lvRegistros()->topLevelItem(0)->text(0), QStringLiteral("STAR"));
    g.lvRegistros()->setCurrentItem(g.lvRegistros()->topLevelItem(2));
    g.btnSeleccionar_Click();
    EXPECT_EQ(g.Resultado1(), QStringLiteral("O'NEIL"));
    EXPECT_EQ(g.Resultado2(), QStringLiteral("GORRA"));
}

TEST_F(Buscar, OptionCaptionsShowWhole)
{
    frmBuscar f;
    articulos(f);
    f.show();
    // Every option holds its caption and lies inside its frame or the window.
    for (QRadioButton* o : f.findChildren<QRadioButton*>()) {
        SCOPED_TRACE(o->objectName().toStdString());
        // sizeHint() is the room the button needs for its mark and its caption in the current
        // font, so a narrower button would cut the text.
        EXPECT_GE(o->width(), o->sizeHint().width());
        // geometry() is measured from the parent's corner and rect() starts at that corner, so the
        // two can be compared directly.
        EXPECT_TRUE(o->parentWidget()->rect().contains(o->geometry()));
    }
    // Options side by side do not overlap.
    const auto opcion = [&](const char* n) { return f.findChild<QRadioButton*>(QString::fromLatin1(n))->geometry(); };
    EXPECT_FALSE(opcion("optBusEmpieza").intersects(opcion("optBusContiene")));
    EXPECT_FALSE(opcion("optBusContiene").intersects(opcion("optBusTermina")));
    EXPECT_FALSE(opcion("optBusqueda").intersects(opcion("optSeleccion")));
}

TEST_F(Buscar, MultipleSelectionInListedOrder)
{
    frmBuscar f;
    articulos(f);
    f.SeleccionMultiple = true;
    f.Actualiza = true;
    f.show();
    f.cabecera_Click(1); // by description: GORRA, MENU CAFE, CAMISETA... in text order
    QStringList esperado;
    // The expected codes are read from the list as it is sorted at that moment, so the check is
    // about the listed order and holds whichever way the column sorts.
    for (int i : { 0, 2, 4 }) {
        f.lvRegistros()->topLevelItem(i)->setCheckState(0, Qt::Checked);
        esperado << f.lvRegistros()->topLevelItem(i)->text(0);
    }
    // Row 1 is current but not ticked. The ticked codes go to the shared list while Resultado1()
    // still gives the current row, so the two answers need not agree.
    f.lvRegistros()->setCurrentItem(f.lvRegistros()->topLevelItem(1));
    f.btnSeleccionar_Click();
    EXPECT_EQ(estado().CodigosSeleccionados, esperado);
    EXPECT_EQ(f.Resultado1(), f.lvRegistros()->topLevelItem(1)->text(0));

    frmBuscar g;
    articulos(g);
    g.SeleccionMultiple = true;
    g.Actualiza = true;
    g.show();
    // With nothing ticked the current row alone is taken. By code the rows are CAM, COMBO, O'NEIL,
    // PROMO and STAR, so index 3 is PROMO, and it replaces the three codes left by the first
    // window.
    g.lvRegistros()->setCurrentItem(g.lvRegistros()->topLevelItem(3));
    g.btnSeleccionar_Click();
    EXPECT_EQ(estado().CodigosSeleccionados, QStringList { QStringLiteral("PROMO") });
}

TEST_F(Buscar, DatabaseFailureShowsTheErrorNotNone)
{
    frmBuscar f;
    articulos(f);
    f.show();
    // The window searches through estado(), so dropping that pointer is enough to make the search
    // fail, although the fixture still holds the database in base.
    estado().BaseDatosEmpresa.reset();
    // Clears the messages so far, so the single one counted below comes from this search.
    entorno.windows().clear();
    f.busca_registros();
    // "[Ninguno]" would be wrong here: it could be chosen and would hand the caller an empty
    // result as if the user had wanted none. With no row at all, selecting leaves Eleccion()
    // false.
    EXPECT_EQ(f.lvRegistros()->topLevelItemCount(), 0);
    ASSERT_EQ(entorno.windows().messages().size(), 1);
    EXPECT_TRUE(entorno.windows().messages()[0].startsWith(QStringLiteral("Se ha producido el error")));
    f.btnSeleccionar_Click();
    EXPECT_FALSE(f.Eleccion());
}

// The occupied tables show every column whole on the screen they open on
// (the notes, last, may be cut): no ticket number or time ends in "…".
TEST_F(Buscar, OccupiedTablesFitTheirColumnsAndNameTheTerminal)
{
    base->execute(QStringLiteral("INSERT INTO [Camareros] ([Codigo], [Nombre]) VALUES (1, 'ANA')"));
    base->execute(QStringLiteral("INSERT INTO [Mesas] ([Codigo], [Nombre]) VALUES (12, 'MESA 12')"));
    base->execute(
        QStringLiteral("INSERT INTO [Terminales] ([idTerminales], [Descripcion]) VALUES (7, 'Terminal de la Terraza')"));
    ticket(100001, true, false, 1, 12);
    ticket(100002, true, false, 1, 12);
    // Only the first ticket is held by a terminal. Its long description sets the width the column
    // needs, and the second ticket must show nothing there.
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '7' WHERE [Numero] = 100001"));
    frmBuscar f;
    f.tabla = QStringLiteral("Cabecera Tickets de Venta");
    f.Campo1 = QStringLiteral("Numero");
    f.Campo2 = QStringLiteral("Fecha");
    f.Caja = QStringLiteral("1");
    f.modelo = kModeloMesasOcupadas;
    f.Actualiza = true;
    f.show();
    QTreeWidget* l = f.lvRegistros();
    ASSERT_EQ(l->topLevelItemCount(), 2);
    ASSERT_EQ(l->columnCount(), 8);
    EXPECT_EQ(l->headerItem()->text(5), QStringLiteral("Terminal"));
    EXPECT_EQ(l->topLevelItem(0)->text(5), QStringLiteral("7 - Terminal de la Terraza"));
    EXPECT_EQ(l->topLevelItem(1)->text(5), QString());
    // Measured with the list's own font, since the ticket lists use larger type than the rest of
    // the window.
    const QFontMetrics m(l->font());
    int total = 0;
    for (int c = 0; c < l->columnCount(); ++c) {
        total += l->columnWidth(c);
        // The width of the last column is already in the total at this point; only the checks on
        // its texts are skipped, because the notes may be cut.
        if (c == l->columnCount() - 1)
            break;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            EXPECT_LE(m.horizontalAdvance(l->topLevelItem(i)->text(c)) + 6, l->columnWidth(c))
                << c << " " << l->topLevelItem(i)->text(c).toStdString();
        EXPECT_LE(m.horizontalAdvance(l->headerItem()->text(c)) + 6, l->columnWidth(c)) << c;
    }
    // All the columns before the notes, plus room for the caption "Notas", must fit in the visible
    // part. The width of the notes column is taken out again because it may run past the edge.
    EXPECT_LE(total - l->columnWidth(l->columnCount() - 1) + m.horizontalAdvance(QStringLiteral("Notas")),
        l->viewport()->width());
    // Closing stores the column widths even when the window is cancelled.
    f.btnCancelar_Click();
    EXPECT_FALSE(settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("colTerminal")).isEmpty());
}

TEST_F(Buscar, OccupiedTablesStoreTheirColumnsAndBoxesOnClosing)
{
    // Set before the window opens, because the company name is the prefix of the keys that hold
    // the boxes: BAR and ChkIdMesa give "BARChkIdMesa".
    estado().NombreEmpresa = QStringLiteral("BAR");
    frmBuscar f;
    f.tabla = QStringLiteral("Cabecera Tickets de Venta");
    f.Campo1 = QStringLiteral("Numero");
    f.Campo2 = QStringLiteral("Fecha");
    f.Caja = QStringLiteral("1");
    f.modelo = kModeloMesasOcupadas;
    f.Actualiza = true;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mesas Ocupadas"));
    EXPECT_TRUE(f.chkCaja()->isChecked() && f.ChkIdMesa()->isChecked() && f.ChkIdCamarero()->isChecked());
    // One box is changed and another left as it was, so the stored "0" and "1" show that the state
    // on closing is written and not a fixed value.
    f.ChkIdMesa()->setChecked(false);
    f.btnCancelar_Click();
    EXPECT_EQ(settings().get(QStringLiteral("Opciones"), QStringLiteral("BARChkIdMesa")), QStringLiteral("0"));
    EXPECT_EQ(settings().get(QStringLiteral("Opciones"), QStringLiteral("BARchkCaja")), QStringLiteral("1"));
    // The widths, unlike the boxes, are stored without the company name, so companies share them.
    EXPECT_FALSE(settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("colnotas")).isEmpty());
}

// The large type of the ticket lists: every column shows its caption and
// its texts whole (the ticket number, the hour), at 1024 x 768 and on a
// larger screen.
TEST_F(Buscar, TicketListColumnsShowTheirTextsWhole)
{
    ticket(100001, true, false);
    ticket(100123, true, false);
    for (const QRect& pantalla : { QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080) }) {
        SCOPED_TRACE(pantalla.width());
        // Must come before the window is made, as the widths depend on the screen it opens on.
        setScreenAreaOverride(pantalla);
        frmBuscar f;
        f.tabla = QStringLiteral("Cabecera Tickets de Venta");
        f.Campo1 = QStringLiteral("Numero");
        f.Campo2 = QStringLiteral("Fecha");
        f.Caja = QStringLiteral("1");
        f.modelo = kModeloIncluirTicket;
        // The ticket on screen is not offered for inclusion in itself, so of the two parked
        // tickets only 100123 is listed.
        f.TicketActual = QStringLiteral("100001");
        f.Actualiza = true;
        f.show();
        QTreeWidget* l = f.lvRegistros();
        ASSERT_EQ(l->topLevelItemCount(), 1);
        EXPECT_EQ(l->topLevelItem(0)->text(0), QStringLiteral("100123"));
        const QFontMetrics letra(l->font());
        for (int c = 0; c < l->columnCount(); ++c) {
            const QString texto = l->topLevelItem(0)->text(c);
            EXPECT_GT(l->columnWidth(c), letra.horizontalAdvance(texto)) << texto.toStdString();
            // sectionSizeHint() covers the caption together with the margins of the header, which
            // can need more room than the texts below it.
            EXPECT_GE(l->columnWidth(c), l->header()->sectionSizeHint(c)) << l->headerItem()->text(c).toStdString();
        }
        f.btnCancelar_Click();
    }
}

TEST_F(Buscar, RecordFormsReachItByName)
{
    // Callers that know the window by name alone get it from this factory and talk to it through
    // pon_entrada and lee_salida, without its header. The cast further down is there for the test
    // to press the button.
    registra_formulario(QStringLiteral("frmBuscar"), [] { return new frmBuscar; });
    QWidget* w = crea_formulario(QStringLiteral("frmBuscar"));
    pon_entrada(w, EntradaVentana::tabla, QStringLiteral("Clientes"));
    pon_entrada(w, EntradaVentana::Campo1, QStringLiteral("Codigo"));
    pon_entrada(w, EntradaVentana::Campo2, QStringLiteral("Razon Social"));
    pon_entrada(w, EntradaVentana::Actualiza, true);
    auto* f = qobject_cast<frmBuscar*>(w);
    ASSERT_TRUE(f);
    f->show();
    // No row is picked by hand, so this also relies on the window having a current row once it has
    // listed the customers.
    f->btnSeleccionar_Click();
    EXPECT_TRUE(lee_salida(w, SalidaVentana::Eleccion).toBool());
    EXPECT_EQ(lee_salida(w, SalidaVentana::Resultado1).toString(), QStringLiteral("5"));
    EXPECT_EQ(lee_salida(w, SalidaVentana::Resultado2).toString(), QStringLiteral("BAR PEPE"));
    // The window was made without a parent, so nothing else deletes it.
    delete w;
}

} // namespace

namespace {

TEST_F(Buscar, PhoneBookOfTheAgenda)
{
    {
        // The phone book lives in its own file in the program folder, not in the company database.
        // The block closes this handle before the search opens the file.
        auto agenda = db::Database::open(inProgramFolder(QStringLiteral("AGENDA.MDB")));
        // The table is made again from nothing, so rows left in the file cannot change the result.
        if (agenda->tableExists(QStringLiteral("Telefonos")))
            agenda->dropTable(QStringLiteral("Telefonos"));
        agenda->execute(QStringLiteral(
            "CREATE TABLE Telefonos (Nombre TEXT(50), Telefono TEXT(20), Correo TEXT(50), Letra TEXT(1))"));
        agenda->execute(QStringLiteral("INSERT INTO Telefonos (Nombre, Telefono, Correo, Letra) VALUES ('ANA', "
                                       "'600', 'ana@x.es', 'A')"));
        agenda->execute(QStringLiteral("INSERT INTO Telefonos (Nombre, Telefono, Correo, Letra) VALUES ('LUIS', "
                                       "'700', 'l@x.es', 'L')"));
    }
    Buscador b;
    b.tabla = QStringLiteral("Telefonos");
    b.Campo1 = QStringLiteral("Nombre");
    b.Campo2 = QStringLiteral("Telefono");
    const QStringList campos = b.campos();
    // Loading the fields chooses the first search field, which here has to be Campo1.
    b.carga(campos);
    EXPECT_EQ(b.campo_busqueda, QStringLiteral("Nombre"));
    // The range is ignored for the phone book: every row.
    b.opcion = OpcionBusqueda::Seleccion;
    b.campo_seleccion = QStringLiteral("Nombre");
    // No name lies in the range ZZZ to ZZZ, so if the range were applied the list would be empty.
    b.desde = b.hasta = QStringLiteral("ZZZ");
    EXPECT_EQ(codigos(b.busca()), (QStringList { "ANA", "LUIS" }));

    frmBuscar f;
    f.tabla = QStringLiteral("Telefonos");
    f.Campo1 = QStringLiteral("Nombre");
    f.Campo2 = QStringLiteral("Telefono");
    f.show();
    // Lower case finds LUIS, so letter case does not count here either.
    f.texBusqueda()->setText(QStringLiteral("lu"));
    f.busca_registros();
    ASSERT_EQ(f.lvRegistros()->topLevelItemCount(), 1);
    EXPECT_EQ(f.lvRegistros()->topLevelItem(0)->text(2), QStringLiteral("l@x.es"));
    f.btnSeleccionar_Click();
    EXPECT_EQ(f.Resultado1(), QStringLiteral("LUIS"));
    // The second result is the Letra of the entry and not the telephone, although Campo2 names
    // Telefono. A caller of the phone book must not expect the number there.
    EXPECT_EQ(f.Resultado2(), QStringLiteral("L"));
}

TEST_F(Buscar, KeyboardAndKeys)
{
    frmBuscar f;
    articulos(f);
    f.show();
    f.activateWindow();
    // The window opens without Actualiza and so starts empty; F5 with Shift must leave it that
    // way, while F5 alone searches at the end of the test.
    QTest::keyClick(f.lvRegistros(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(f.lvRegistros()->topLevelItemCount(), 0);

    // Cancelling the keyboard of a range box searches nothing...
    f.optSeleccion()->setChecked(true);
    f.texSeleccion(0)->setFocus();
    // Focus changes arrive as events, so they have to be processed before CampoActivo() can know
    // which box is active: 0 is the first range box and 2 the search text.
    QApplication::processEvents();
    ASSERT_EQ(f.CampoActivo(), 0);
    // Prepared before the click because btnTeclado_Click does not return until the keyboard
    // closes. The search window is passed as the one to ignore, so the action cannot run on it by
    // mistake and the cast to frmTeclado holds.
    test::en_ventana_modal([](QWidget* w) { static_cast<frmTeclado*>(w)->btnCancelar_Click(); }, &f);
    f.btnTeclado_Click();
    EXPECT_EQ(f.lvRegistros()->topLevelItemCount(), 0);
    // ...that of the search text still searches.
    QApplication::processEvents();
    // The window has to be active again after the keyboard closes, or setFocus() would not bring
    // the focus events that CampoActivo() depends on.
    f.activateWindow();
    QApplication::processEvents();
    f.optBusqueda()->setChecked(true);
    f.texBusqueda()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(f.CampoActivo(), 2);
    test::en_ventana_modal([](QWidget* w) { static_cast<frmTeclado*>(w)->btnCancelar_Click(); }, &f);
    f.btnTeclado_Click();
    EXPECT_GT(f.lvRegistros()->topLevelItemCount(), 0);
    // Emptied so that the rows found below can only come from the F5 key.
    f.lvRegistros()->clear();
    QTest::keyClick(f.lvRegistros(), Qt::Key_F5);
    EXPECT_GT(f.lvRegistros()->topLevelItemCount(), 0);
}

} // namespace
