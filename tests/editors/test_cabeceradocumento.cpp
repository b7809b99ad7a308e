// The header fields of a document: the keys each field takes, and what
// leaving a field looks up, fills in, says and asks to recompute.
#include "core/consultas.h"
#include "editors/cabeceradocumento.h"
#include "platform/error.h"
#include "tests/editors/empresa_clientes_articulos.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::editores;
namespace slotc = vq::editores::slot_cabecera;

namespace {

// Tells a slot that was not written from one written with an empty text, which the tests treat as
// different results.
const QString kCasillaSinTocar = QStringLiteral("<ninguno>");

// Each test leaves a field through sale() and examines the SalidaCampo it returns: texts for other
// slots, names, notices and the recalculation asked for. The context is a member, so a change to
// it holds for the later calls of the same test.
class CamposCabecera : public test::EmpresaClientesArticulos {
protected:
    void SetUp() override
    {
        // The base opens the company and fills it; the row added below needs that done.
        EmpresaClientesArticulos::SetUp();
        contexto.titulo_ventana = QStringLiteral("Facturas de Venta");
        contexto.tabla_cabecera = QStringLiteral("Cabecera Facturas de Venta");
        // A second method beside number 1, so that a customer or a typed code can pick one that is
        // not the first.
        carpeta.añade_fila(QStringLiteral("Formas de Pago"), m({ { "Codigo", 2 }, { "Nombre", "30 DIAS" } }));
    }

    SalidaCampo sale(int slot, const char* texto)
    {
        return sale_campo_cabecera(slot, QString::fromUtf8(texto), contexto);
    }

    // The text written into a slot, or kCasillaSinTocar when the slot is left alone.
    static QString campo(const SalidaCampo& r, int slot)
    {
        QString t = kCasillaSinTocar;
        // Runs to the end without a break: if a slot were written twice, the last text would
        // count.
        for (const auto& [i, texto] : r.campos)
            if (i == slot)
                t = texto;
        return t;
    }
    // Keeps the order and any repeats, so comparing the list checks the exact sequence of writes.
    static QList<int> casillas(const SalidaCampo& r)
    {
        QList<int> l;
        for (const auto& c : r.campos)
            l << c.first;
        return l;
    }

    // An invoice of the customer for that amount, without taxes.
    void factura(int numero, int cliente, double importe)
    {
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            m({ { "Numero", numero }, { "Cliente", cliente }, { "Moneda", 2 }, { "Fecha", QDate(2024, 3, 1) } }));
        // One unit at the whole amount makes the balance easy to set: an invoice of 100 lands
        // exactly on customer 12's limit of 100.
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
            m({ { "Numero", numero }, { "Linea", 1 }, { "Articulo", "A1" }, { "Cantidad", 1 },
                { "Precio", importe } }));
    }

    ContextoCabecera contexto;
};

// A result of 0 means the key is dropped. Any other result is the key to use, which may not be the
// one pressed: a point typed in the expenses comes back as a comma.
TEST_F(CamposCabecera, TeclasPorCampo)
{
    // The text is what the box holds before the key. It matters for the comma, refused in "1,5"
    // because there is one already.
    struct Caso {
        int slot;
        int tecla;
        const char* texto;
        int resultado;
    } casos[] = {
        // The number and the three codes: digits and control keys only.
        { slotc::Numero, '5', "", '5' },
        { slotc::Cliente, 'a', "", 0 },
        { slotc::Representante, ' ', "", 0 },
        { slotc::FormaPago, '-', "", 0 },
        { slotc::Cliente, 8, "12", 8 },
        { slotc::Cliente, 13, "12", 13 },
        // Percentages and amounts: negatives and one decimal comma.
        { slotc::Comision, '-', "", '-' },
        { slotc::DescuentoPP, '3', "-", '3' },
        { slotc::Gastos, '.', "12", ',' },
        { slotc::Portes, ',', "1,5", 0 },
        { slotc::Comision, 'a', "", 0 },
        { slotc::Gastos, '/', "", 0 },
        // Everything else takes any key.
        { slotc::Observaciones, 'a', "", 'a' },
        { slotc::CodigoPostal, 'x', "", 'x' },
        { slotc::Fecha, '-', "", '-' },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(filtra_tecla_cabecera(c.slot, c.tecla, QString::fromUtf8(c.texto)), c.resultado)
            << c.slot << " " << c.tecla;
}

// Customer 12 has both a fiscal and a shipping address, an agent, a payment method and a note, so
// one look-up goes through each source of header data.
TEST_F(CamposCabecera, ClienteRellenaLaCabecera)
{
    const SalidaCampo r = sale(slotc::Cliente, "12");
    EXPECT_EQ(r.texto, u"12");
    EXPECT_EQ(r.nombre, u"CAFE CENTRAL S.L.");
    // Compares the whole list, since the checks slot by slot below would not notice an extra field
    // being written.
    EXPECT_EQ(casillas(r), (QList<int> { 11, 12, 13, 14, 15, 16, 17, 20, 6, 7, 8 }));
    // The address comes from the shipping columns. The postal code is stored as the number 8001
    // and padded to five digits, "08001"; the commission is not the customer's but that of agent
    // 3, 12.5 shown as "12,50".
    const std::pair<int, const char*> esperados[]
        = { { slotc::RazonSocial, "CAFE CENTRAL S.L." }, { slotc::Domicilio, "PUERTO 9" },
              { slotc::CodigoPostal, "08001" }, { slotc::Poblacion, "BARCELONA" }, { slotc::Provincia, "Barcelona" },
              { slotc::Pais, "ESPAÑA" }, { slotc::Telefono, "910000000" }, { slotc::DescuentoPP, "2,50" },
              { slotc::Representante, "3" }, { slotc::Comision, "12,50" }, { slotc::FormaPago, "1" } };
    for (const auto& [slot, texto] : esperados)
        EXPECT_EQ(campo(r, slot), QString::fromUtf8(texto)) << slot;
    EXPECT_EQ(r.nombre_representante, u"LUIS");
    EXPECT_EQ(r.aplicar_comision, u"Base Imponible");
    EXPECT_EQ(r.nombre_forma_pago, u"Entrada");
    // From the "P" in the customer's Portes column; customers without a value there get
    // kPortesDebidos in the next test.
    EXPECT_EQ(r.tipo_portes, kPortesPagados);
    // Level 3, discount category 2 and regime "R" are what the article lines are priced with. For
    // "A1" they mean a price of 1.3, a discount of 12 from column C23, and 10 % IVA with 1.4 %
    // surcharge.
    EXPECT_EQ(r.cliente, (ClienteLineas { 3, 2, QStringLiteral("R") }));
    EXPECT_EQ(r.recalculo, SalidaCampo::Totales);
    // One notice, the customer's note: his limit of 100 plays no part while AvisarRiesgo is off.
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_EQ(r.avisos[0].texto, u"AVISO: PAGA A 90 DIAS");
    EXPECT_EQ(r.avisos[0].titulo, u"Cliente 12. CAFE CENTRAL S.L.");
}

// The shipping address is not taken or left as a block: each field falls back to its fiscal column
// by itself when the shipping one is missing.
TEST_F(CamposCabecera, DireccionDeEnvioCampoACampoYValoresPorDefecto)
{
    // Customer 20 has no shipping columns, 21 has some, and 22 has neither address. Their agents
    // differ too: code 0, a code with no row, and none.
    carpeta.añade_filas(QStringLiteral("Clientes"),
        { m({ { "Codigo", 20 }, { "Razon Social", "SOLO FISCAL" }, { "Domicilio", "MAYOR 1" },
              { "Codigo Postal", 28001 }, { "Poblacion", "MADRID" }, { "Provincia", "Madrid" }, { "Pais", "ESPAÑA" },
              { "Impuestos", "E" }, { "Tarifa", 0 }, { "Representante", 0 } }),
            m({ { "Codigo", 21 }, { "Razon Social", "MEDIO" }, { "Domicilio", "MAYOR 1" }, { "Codigo Postal", 45001 },
                { "Codigo Postal Envio", 0 }, { "Poblacion", "MADRID" }, { "Poblacion Envio", "TOLEDO" },
                { "Representante", 77 }, { "Forma de Pago", 2 } }),
            m({ { "Codigo", 22 }, { "Razon Social", "VACIO" } }) });

    // Customer 21 mixes both addresses: the street falls back to "MAYOR 1", a shipping code of 0
    // counts as missing and gives 45001, and the town is the shipping "TOLEDO". For 22 the absent
    // postal code is still formatted, as "00000".
    struct Caso {
        const char* codigo;
        const char* domicilio;
        const char* postal;
        const char* poblacion;
        const char* provincia;
    } casos[] = {
        { "20", "MAYOR 1", "28001", "MADRID", "Madrid" },
        { "21", "MAYOR 1", "45001", "TOLEDO", "" },
        { "22", "", "00000", "", "" },
    };
    for (const Caso& c : casos) {
        const SalidaCampo r = sale(slotc::Cliente, c.codigo);
        EXPECT_EQ(campo(r, slotc::Domicilio), QString::fromUtf8(c.domicilio)) << c.codigo;
        EXPECT_EQ(campo(r, slotc::CodigoPostal), QString::fromUtf8(c.postal)) << c.codigo;
        EXPECT_EQ(campo(r, slotc::Poblacion), QString::fromUtf8(c.poblacion)) << c.codigo;
        EXPECT_EQ(campo(r, slotc::Provincia), QString::fromUtf8(c.provincia)) << c.codigo;
        EXPECT_EQ(r.tipo_portes, kPortesDebidos) << c.codigo;
        EXPECT_TRUE(r.avisos.isEmpty()) << c.codigo;
    }

    // Regime, level and category: "" gives "I", level 0 gives 1, no category is 0.
    EXPECT_EQ(sale(slotc::Cliente, "20").cliente, (ClienteLineas { 1, 0, QStringLiteral("E") }));
    // Customer 22 has no level, category or regime stored, so the three values here are the
    // defaults.
    EXPECT_EQ(sale(slotc::Cliente, "22").cliente, (ClienteLineas { 1, 0, QStringLiteral("I") }));

    // An agent that names no row (0 included): his commission becomes 0 and
    // the combo is handed an empty text.
    for (const char* codigo : { "20", "21" }) {
        const SalidaCampo r = sale(slotc::Cliente, codigo);
        EXPECT_EQ(r.nombre_representante, kNoExiste) << codigo;
        EXPECT_EQ(campo(r, slotc::Comision), u"0,00") << codigo;
        // Holds a value, the empty text, unlike the result without an agent further down, which
        // holds none.
        EXPECT_EQ(r.aplicar_comision, u"") << codigo;
    }
    // The code is written as stored even though no agent has it; a missing code would leave the
    // box empty instead.
    EXPECT_EQ(campo(sale(slotc::Cliente, "20"), slotc::Representante), u"0");
    EXPECT_EQ(sale(slotc::Cliente, "21").nombre_forma_pago, u"30 DIAS");

    // No agent at all: the field empty, the name missing, the commission and
    // its base kept as they were; no payment method either.
    const SalidaCampo sin = sale(slotc::Cliente, "22");
    // A null agent, against the 0 of customer 20: the box is emptied, and the commission is not
    // touched.
    EXPECT_EQ(campo(sin, slotc::Representante), u"");
    EXPECT_EQ(sin.nombre_representante, kNoExiste);
    EXPECT_EQ(campo(sin, slotc::Comision), kCasillaSinTocar);
    // Checks that there is no value at all, which tells the caller to keep the base it has.
    EXPECT_FALSE(sin.aplicar_comision);
    EXPECT_EQ(campo(sin, slotc::FormaPago), u"");
    EXPECT_EQ(sin.nombre_forma_pago, kNoExiste);
    // A customer without a discount gets it formatted; when there is no customer the box gets a
    // plain "0", as the next test shows.
    EXPECT_EQ(campo(sin, slotc::DescuentoPP), u"0,00");
}

// An empty code and a code with no row clear the same fields, so nothing of the previous customer
// stays in the header. They differ just in the name shown: empty, or kNoExiste.
TEST_F(CamposCabecera, SinClienteSeVacianSusDatos)
{
    for (const char* codigo : { "", "999" }) {
        const SalidaCampo r = sale(slotc::Cliente, codigo);
        EXPECT_EQ(r.nombre, QString::fromUtf8(codigo).isEmpty() ? QString() : kNoExiste);
        // The same slots in the same order as for a customer that was found.
        EXPECT_EQ(casillas(r), (QList<int> { 11, 12, 13, 14, 15, 16, 17, 20, 6, 7, 8 })) << codigo;
        for (const auto& [slot, texto] : r.campos)
            EXPECT_EQ(texto, slot == slotc::DescuentoPP ? QStringLiteral("0") : QString()) << codigo << " " << slot;
        // Set to a definite value here, not left without one as for a customer who has no agent.
        EXPECT_EQ(r.aplicar_comision, kAplicarTotal);
        EXPECT_EQ(r.tipo_portes, kPortesDebidos);
        EXPECT_EQ(r.nombre_representante, u"");
        EXPECT_EQ(r.nombre_forma_pago, u"");
        // Default values, not an absent one: the lines must stop using the level and regime of the
        // customer before.
        EXPECT_EQ(r.cliente, ClienteLineas {});
        EXPECT_EQ(r.recalculo, SalidaCampo::Totales);
        EXPECT_TRUE(r.avisos.isEmpty());
    }
}

// Whether the customer exists is decided by his row, not by his name. A blank name is returned as
// blank instead of kNoExiste, and the address and regime are filled in.
TEST_F(CamposCabecera, ClienteSinNombreSeRellenaIgual)
{
    carpeta.añade_fila(
        QStringLiteral("Clientes"), m({ { "Codigo", 24 }, { "Impuestos", "E" }, { "Domicilio", "SOL 2" } }));
    const SalidaCampo r = sale(slotc::Cliente, "24");
    EXPECT_EQ(r.nombre, u"");
    EXPECT_EQ(r.cliente->impuestos, u"E");
    EXPECT_EQ(campo(r, slotc::Domicilio), u"SOL 2");
}

TEST_F(CamposCabecera, AvisoDeRiesgo)
{
    // Customer 12 has a limit of 100, so this invoice brings his balance exactly to it.
    factura(1, 12, 100);
    carpeta.añade_fila(QStringLiteral("Clientes"), m({ { "Codigo", 30 }, { "Razon Social", "SIN LIMITE" } }));
    // The smallest amount in euros, to show that a customer with no limit stored is treated as
    // having a limit of 0.
    factura(2, 30, 0.01);

    // Off: no balance is looked at.
    EXPECT_EQ(sale(slotc::Cliente, "12").avisos.size(), 1);
    // Customer 30 has no note either, so any notice here would have to come from the balance.
    EXPECT_TRUE(sale(slotc::Cliente, "30").avisos.isEmpty());

    estado().AvisarRiesgo = true;
    // A balance equal to the limit does not warn.
    EXPECT_EQ(sale(slotc::Cliente, "12").avisos.size(), 1);
    // One cent above it does, after the note.
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Clientes] SET [Riesgo] = 99.99 WHERE [Codigo] = 12"));
    const SalidaCampo r = sale(slotc::Cliente, "12");
    // The customer's note comes first and the limit after it; muestra_avisos() below shows them in
    // that same order.
    ASSERT_EQ(r.avisos.size(), 2);
    EXPECT_EQ(r.avisos[0].texto, u"AVISO: PAGA A 90 DIAS");
    EXPECT_EQ(r.avisos[1].texto,
        u"Riesgo máximo superado.\nRiesgo máximo del cliente: 99,99\nSaldo actual del cliente: 100,00");
    EXPECT_EQ(r.avisos[1].titulo, u"Cliente 12. CAFE CENTRAL S.L.");
    // A customer without a limit is warned for any balance above 0.
    const SalidaCampo sin = sale(slotc::Cliente, "30");
    ASSERT_EQ(sin.avisos.size(), 1);
    EXPECT_EQ(sin.avisos[0].texto,
        u"Riesgo máximo superado.\nRiesgo máximo del cliente: 0,00\nSaldo actual del cliente: 0,01");

    // A balance that cannot be worked out stops the look-up, unless errors
    // are trapped: then the warning is passed over and the data still filled.
    estado().BaseDatosEmpresa->dropTable(QStringLiteral("Recibos de Clientes"));
    // Working out the balance needs the receipts table, so dropping it makes the look-up fail with
    // the error reaching the caller.
    EXPECT_THROW(sale(slotc::Cliente, "12"), VqError);
    estado().CapturaErrores = true;
    const SalidaCampo atrapado = sale(slotc::Cliente, "12");
    // What remains is the note alone, though the balance is still above the limit.
    EXPECT_EQ(atrapado.avisos.size(), 1);
    // The payment method is the last slot written, so finding it shows that the filling went on to
    // its end after the trapped error.
    EXPECT_EQ(campo(atrapado, slotc::FormaPago), u"1");

    // Uses the result obtained before the table was dropped, which still holds both notices.
    muestra_avisos(r.avisos);
    EXPECT_EQ(env.windows().messages(), (QStringList { r.avisos[0].texto, r.avisos[1].texto }));
    EXPECT_EQ(env.windows().shown()[1].icon, MsgIcon::Information);
}

// The same field serves other kinds of party: the context names the table where the code is looked
// up and the word that begins the titles of the notices.
TEST_F(CamposCabecera, ParteDeOtraTabla)
{
    carpeta.añade_fila(QStringLiteral("Proveedores"),
        m({ { "Codigo", 5 }, { "Razon Social", "BODEGAS" }, { "Domicilio", "VIÑA 1" }, { "Impuestos", "R" },
            { "Tabla Descuento", 4 }, { "Descuento PP", 3 }, { "Aviso", "SOLO MAÑANAS" } }));
    contexto.tabla_parte = QStringLiteral("Proveedores");
    contexto.titulo_parte = QStringLiteral("Proveedor");
    const SalidaCampo r = sale(slotc::Cliente, "5");
    EXPECT_EQ(r.nombre, u"BODEGAS");
    EXPECT_EQ(campo(r, slotc::Domicilio), u"VIÑA 1");
    EXPECT_EQ(campo(r, slotc::DescuentoPP), u"3,00");
    // The supplier has no level stored, so level 1 is used; category and regime come from his row.
    EXPECT_EQ(r.cliente, (ClienteLineas { 1, 4, QStringLiteral("R") }));
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_EQ(r.avisos[0].titulo, u"Proveedor 5. BODEGAS");
    // Code 12 exists among the customers but not among the suppliers, which proves that the
    // look-up moved to the other table.
    EXPECT_EQ(sale(slotc::Cliente, "12").nombre, kNoExiste);
}

// Leaving either field by itself, without going through the customer.
TEST_F(CamposCabecera, RepresentanteYFormaDePago)
{
    const SalidaCampo luis = sale(slotc::Representante, "3");
    EXPECT_EQ(luis.nombre, u"LUIS");
    // Compares the complete list: the agent changes the commission box and no other.
    EXPECT_EQ(luis.campos, (QList<std::pair<int, QString>> { { slotc::Comision, QStringLiteral("12,50") } }));
    EXPECT_EQ(luis.aplicar_comision, u"Base Imponible");
    // Nothing is asked for here, whereas leaving the commission box itself asks for
    // SalidaCampo::Comision.
    EXPECT_EQ(luis.recalculo, SalidaCampo::Nada);

    const SalidaCampo nadie = sale(slotc::Representante, "9");
    EXPECT_EQ(nadie.nombre, kNoExiste);
    // A code with no agent sets the commission to zero, while an empty code, checked next, leaves
    // the box as it was.
    EXPECT_EQ(campo(nadie, slotc::Comision), u"0,00");
    EXPECT_EQ(nadie.aplicar_comision, u"");

    const SalidaCampo vacio = sale(slotc::Representante, "");
    EXPECT_EQ(vacio.nombre, u"");
    EXPECT_TRUE(vacio.campos.isEmpty());
    // No value, so the base already chosen stays.
    EXPECT_FALSE(vacio.aplicar_comision);

    const std::pair<const char*, QString> formas[] = { { "1", QStringLiteral("Entrada") },
        { "2", QStringLiteral("30 DIAS") }, { "5", kNoExiste }, { "", QString() } };
    for (const auto& [codigo, nombre] : formas) {
        const SalidaCampo r = sale(slotc::FormaPago, codigo);
        EXPECT_EQ(r.nombre, nombre) << codigo;
        // Asked for whatever the code is, found, unknown or empty, because the due dates depend on
        // the method.
        EXPECT_EQ(r.recalculo, SalidaCampo::Vencimientos);
    }
}

// A date is accepted as eight digits or with dashes or slashes, and is rewritten as dd-mm-yyyy:
// "1-3-2024" becomes "01-03-2024". A wrong one stays as typed, so that it can be corrected.
TEST_F(CamposCabecera, Fechas)
{
    // "32132024" has the right length but would be day 32 of month 13, so it is refused by its
    // value and not by its form.
    struct Caso {
        int slot;
        const char* texto;
        const char* queda;
        QDate fecha;
        bool incorrecta;
    } casos[] = {
        { slotc::Fecha, "01032024", "01-03-2024", QDate(2024, 3, 1), false },
        { slotc::Fecha, "1-3-2024", "01-03-2024", QDate(2024, 3, 1), false },
        { slotc::Fecha, "29/02/2024", "29-02-2024", QDate(2024, 2, 29), false },
        { slotc::Fecha, "", "", QDate(), false },
        { slotc::Fecha, "32132024", "32132024", QDate(), true },
        { slotc::FechaCaducidad, "mañana", "mañana", QDate(), true },
        { slotc::FechaCaducidad, "31122025", "31-12-2025", QDate(2025, 12, 31), false },
    };
    for (const Caso& c : casos) {
        const SalidaCampo r = sale(c.slot, c.texto);
        EXPECT_EQ(r.texto, QString::fromUtf8(c.queda)) << c.texto;
        // Both an empty and a wrong text give an invalid date; what tells them apart is the notice
        // and the return of the focus, checked next.
        EXPECT_EQ(r.fecha, c.fecha) << c.texto;
        EXPECT_EQ(r.vuelve_foco, c.incorrecta) << c.texto;
        // Stops this test on a wrong count, because the notice is read by its index below.
        ASSERT_EQ(r.avisos.size(), c.incorrecta ? 1 : 0) << c.texto;
        if (c.incorrecta) {
            EXPECT_EQ(r.avisos[0].texto, u"Fecha incorrecta.");
            EXPECT_EQ(r.avisos[0].titulo, u"Facturas de Venta");
        }
        // The document date rebuilds the receipt schedule, even when wrong.
        EXPECT_EQ(r.recalculo, c.slot == slotc::Fecha ? SalidaCampo::Vencimientos : SalidaCampo::Nada);
    }
}

// Filling in the province from the postal code depends on a setting, so the first check runs
// before it is saved.
TEST_F(CamposCabecera, ProvinciaDelCodigoPostal)
{
    EXPECT_TRUE(sale(slotc::CodigoPostal, "28001").campos.isEmpty());
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ComprobarProvincia"), QStringLiteral("Si"));
    // nullptr stands for a province that is not written at all; a code that gives none must not
    // erase what the box holds.
    const std::pair<const char*, const char*> casos[] = { { "28001", "Madrid" }, { "08800", "Barcelona" },
        { "52001", nullptr }, { "", nullptr }, { "28A", nullptr } };
    for (const auto& [postal, provincia] : casos) {
        const SalidaCampo r = sale(slotc::CodigoPostal, postal);
        // The code stays as typed, even "28A", with no padding or correction.
        EXPECT_EQ(r.texto, QString::fromUtf8(postal));
        EXPECT_EQ(campo(r, slotc::Provincia), provincia ? QString::fromUtf8(provincia) : kCasillaSinTocar) << postal;
    }
}

// Leaving a number box reformats the text and returns its value. A text that is not a number, or
// does not fit the currency, is refused with a notice, and the box goes back to what it held on
// entry.
TEST_F(CamposCabecera, PorcentajesEImportes)
{
    // Percentages keep two decimals in either currency: "-3" gives "-3,00" in pesetas. The text is
    // rounded but the number is not: "7,456" shows "7,46" and returns 7.456. A point groups
    // thousands, so "1.234" in pesetas is 1234, and an empty box stays empty and counts as 0.
    struct Caso {
        int slot;
        int moneda; // the document's: 1 pesetas without decimals, 2 euros with two
        const char* texto;
        const char* queda;
        double numero;
        SalidaCampo::Recalculo recalculo;
        const char* aviso = ""; // a text refused: the notice begins so, and the box goes back to "7"
    } casos[] = {
        { slotc::Comision, 2, "12,5", "12,50", 12.5, SalidaCampo::Comision },
        { slotc::Comision, 1, "", "", 0, SalidaCampo::Comision },
        { slotc::DescuentoPP, 1, "-3", "-3,00", -3, SalidaCampo::Totales },
        { slotc::DescuentoPP, 2, "", "", 0, SalidaCampo::Totales },
        { slotc::DescuentoPP, 2, ",00", "0,00", 0, SalidaCampo::Totales },
        { slotc::DescuentoPP, 2, "1,2,", "7", 7, SalidaCampo::Totales, "La cifra «1,2,» no es un número." },
        { slotc::Gastos, 2, "12,5", "12,50", 12.5, SalidaCampo::Totales },
        { slotc::Gastos, 2, "7,456", "7,46", 7.456, SalidaCampo::Totales },
        { slotc::Gastos, 2, "", "", 0, SalidaCampo::Totales },
        { slotc::Gastos, 2, ".500,50", "7", 7, SalidaCampo::Totales, "La cifra «.500,50» no es un número." },
        { slotc::Portes, 2, "1234,5", "1.234,50", 1234.5, SalidaCampo::Totales },
        { slotc::Portes, 1, "1.234", "1.234", 1234, SalidaCampo::Totales },
        // A peseta holds no fraction: never rounded to another amount.
        { slotc::Portes, 1, "1234,5", "7", 7, SalidaCampo::Totales,
            "La cifra «1234,5» lleva decimales, y un importe en Pesetas no los tiene." },
        { slotc::Gastos, 1, "-", "7", 7, SalidaCampo::Totales, "La cifra «-» no es un número." },
    };
    // What the box held on entry. The refused cases return to it, so their expected text is "7"
    // and their number 7.
    contexto.texto_al_entrar = QStringLiteral("7");
    for (const Caso& c : casos) {
        // Set in each turn, because the context outlives the call and would carry the currency of
        // the case before.
        contexto.moneda = c.moneda;
        const SalidaCampo r = sale(c.slot, c.texto);
        EXPECT_EQ(r.texto, QString::fromUtf8(c.queda)) << c.slot << " " << c.texto;
        EXPECT_DOUBLE_EQ(r.numero, c.numero) << c.slot << " " << c.texto;
        // Checked for refused texts as well: the recalculation is asked for with the value
        // restored.
        EXPECT_EQ(r.recalculo, c.recalculo) << c.slot << " " << c.texto;
        // An empty expected notice means that the text is accepted.
        if (*c.aviso) {
            ASSERT_EQ(r.avisos.size(), 1) << c.texto;
            // The start gives the reason and the end the value restored; what may lie between them
            // is not checked.
            EXPECT_TRUE(r.avisos[0].texto.startsWith(QString::fromUtf8(c.aviso))) << r.avisos[0].texto.toStdString();
            EXPECT_TRUE(r.avisos[0].texto.endsWith(QStringLiteral("La casilla vuelve a «7»."))) << c.texto;
            EXPECT_TRUE(r.vuelve_foco);
        } else {
            EXPECT_TRUE(r.avisos.isEmpty()) << c.texto;
        }
    }
}

// For a supplier the balance comes from the purchase documents and the message says "proveedor".
// An invoice of 150 against a limit of 100 gives the warning.
TEST_F(CamposCabecera, AvisoDeRiesgoDeUnProveedorConSusPalabras)
{
    carpeta.añade_fila(
        QStringLiteral("Proveedores"), m({ { "Codigo", 5 }, { "Razon Social", "MAYORISTA" }, { "Riesgo", 100 } }));
    // The party is in the column Proveedor here, not in Cliente as in the sales documents.
    carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Compra"),
        m({ { "Numero", 1 }, { "Proveedor", 5 }, { "Moneda", 2 }, { "Fecha", QDate(2024, 3, 1) } }));
    carpeta.añade_fila(QStringLiteral("Lineas Facturas de Compra"),
        m({ { "Numero", 1 }, { "Linea", 1 }, { "Articulo", "A1" }, { "Cantidad", 1 }, { "Precio", 150 } }));
    // The header table and the party's table are changed together, so that the code and its
    // balance belong to the same kind of document.
    contexto.titulo_ventana = QStringLiteral("Facturas de Compra");
    contexto.tabla_cabecera = QStringLiteral("Cabecera Facturas de Compra");
    contexto.tabla_parte = QStringLiteral("Proveedores");
    contexto.titulo_parte = QStringLiteral("Proveedor");
    estado().AvisarRiesgo = true;
    const SalidaCampo r = sale(slotc::Cliente, "5");
    // The supplier has no note, so the limit's notice is the first and only one.
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_EQ(r.avisos[0].texto,
        u"Riesgo máximo superado.\nRiesgo máximo del proveedor: 100,00\nSaldo actual del proveedor: 150,00");
    EXPECT_EQ(r.avisos[0].titulo, u"Proveedor 5. MAYORISTA");
}

// Leaving the number asks for the document to be shown just when one is stored under it. Number 7
// is; 8 and an empty box are not, and so no document is asked for.
TEST_F(CamposCabecera, NumeroDeUnDocumentoGuardado)
{
    factura(7, 12, 10);
    EXPECT_TRUE(sale(slotc::Numero, "7").muestra_documento);
    EXPECT_FALSE(sale(slotc::Numero, "8").muestra_documento);
    EXPECT_FALSE(sale(slotc::Numero, "").muestra_documento);
    // Fields of their own work do nothing.
    const SalidaCampo r = sale(slotc::Observaciones, "hola");
    EXPECT_EQ(r.texto, u"hola");
    EXPECT_TRUE(r.campos.isEmpty());
    EXPECT_EQ(r.recalculo, SalidaCampo::Nada);
}

// A tab taken on credit is owed: a customer without a limit whose only
// ticket was charged "Pendiente" with the tendered box showing its total
// (what an earlier payment window handed back) is warned of that balance.
// A table still open, its total kept as handed, is no sale of the customer
// until it is charged: it warns of nothing.
TEST_F(CamposCabecera, AvisoDeRiesgoDeUnaCuentaACredito)
{
    estado().AvisarRiesgo = true;
    // Both cases have the same amounts and differ in the payment method and in Aplazado. The null
    // notice means that none is expected.
    const struct {
        const char* nombre;
        const char* forma;
        bool aplazado;
        const char* aviso;
    } casos[] = { { "a credito", "Pendiente", false,
                      "Riesgo máximo superado.\nRiesgo máximo del cliente: 0,00\nSaldo actual del cliente: 12,50" },
        { "mesa abierta", "Efectivo", true, nullptr } };
    // Raised before use, so the customers are 41 and 42 and their tickets 100041 and 100042. With
    // one customer for both, the debt of the first case would show up in the second.
    int codigo = 40;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++codigo;
        carpeta.añade_fila(QStringLiteral("Clientes"), m({ { "Codigo", codigo }, { "Razon Social", "BAR" } }));
        // Entrega equals the ticket's total in both cases, so the warning for the first shows that
        // this amount is not taken as a payment when the method is "Pendiente".
        carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"),
            m({ { "Numero", 100000 + codigo }, { "Cliente", codigo }, { "Moneda", 2 }, { "Fecha", QDate(2024, 3, 1) },
                { "Forma de Pago", c.forma }, { "Aplazado", c.aplazado }, { "Cuenta", false }, { "Entrega", 12.5 } }));
        carpeta.añade_fila(QStringLiteral("Lineas Tickets de Venta"),
            m({ { "Numero", 100000 + codigo }, { "Linea", 1 }, { "Articulo", "A1" }, { "Cantidad", 1 },
                { "Precio", 12.5 } }));
        // The byte array is a temporary that lives until the end of this statement, long enough
        // for sale() to read the text. Keeping the pointer in a variable for a later call would
        // leave it dangling.
        const SalidaCampo r = sale(slotc::Cliente, QByteArray::number(codigo).constData());
        ASSERT_EQ(r.avisos.size(), c.aviso ? 1 : 0);
        if (c.aviso)
            EXPECT_EQ(r.avisos[0].texto, QString::fromUtf8(c.aviso));
    }
}

} // namespace
