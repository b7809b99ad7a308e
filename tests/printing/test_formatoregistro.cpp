// The print-format designer's logic on a company file: the catalogue of
// printable names against the field resolver, the cells and boxes as they
// are stored, item numbering per section, duplicates, a save that fails half
// way, and the edit state with its unsaved-change question.
#include "core/estado.h"
#include "forms/editorcelda.h"
#include "platform/db/values.h"
#include "printing/camposformato.h"
#include "printing/formatoregistro.h"
#include "printing/rejillaformato.h"
#include "schema/ficherosiniciales.h"
#include "tests/documents/empresa_documentos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using L = LogicaFormatosImpresion;

namespace {

// Fills a row from its first cell on and leaves the rest as a default Fila has them: { "Total",
// "", "15", "2" } sets cells 0 to 3. The index is not checked, so the list must not be longer than
// the row. The texts are read as UTF-8.
SeccionFormato::Fila fila_de(std::initializer_list<const char*> celdas)
{
    SeccionFormato::Fila f;
    size_t i = 0;
    for (const char* c : celdas)
        f[i++] = QString::fromUtf8(c);
    return f;
}

// One stored item. Linea is pulled out as a number for the numbering checks, while columnas holds
// the whole row by column name, Linea included.
struct ElementoLeido {
    int linea;
    QVariantMap columnas;
};

// Gives each test a company of its own and the readers that look at the tables directly. What a
// save stored is thus judged by the rows in the database and not by what the designer says about
// itself.
class FormatosImpresion : public test::EmpresaDocumentos {
protected:
    void SetUp() override
    {
        // The base runs first, so the two values below are set over whatever it leaves in the
        // shared state.
        EmpresaDocumentos::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        estado().CapturaErrores = true;
    }
    // A fresh designer that has read the database. Tests call it again after a save to see the
    // stored format instead of what an earlier object still holds in memory. With a single format
    // stored, that format is the one shown after carga().
    std::unique_ptr<L> abre()
    {
        auto l = std::make_unique<L>();
        l->carga();
        return l;
    }
    // A new format with the code and description given, added and saved.
    void alta(L& l, const QString& codigo, const QString& descripcion)
    {
        // The record is only begun here: the caller fills the kind and the sections and then calls
        // guarda_registro() itself. A failed ASSERT in a helper returns from the helper alone, so
        // the calling test still runs on.
        l.nuevo_registro();
        ASSERT_TRUE(l.añadiendo());
        l.cambia_texto(L::Codigo, codigo);
        l.cambia_texto(L::Descripcion, descripcion);
    }
    QVariant formato(int codigo, const QString& columna)
    {
        auto c = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT * FROM [Formatos Impresion Documentos] WHERE [Codigo] = ?"), { codigo });
        return c->eof() ? QVariant(QStringLiteral("<none>")) : c->value(columna);
    }
    // The items of one section, where ubicacion is the stored text "Cabecera", "Detalle" or "Pie".
    // The order by Linea is what lets the tests take index 0 as the section's first item.
    std::vector<ElementoLeido> elementos(int codigo, const QString& ubicacion)
    {
        std::vector<ElementoLeido> r;
        auto c = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [Campos Impresion Documentos] WHERE [Codigo] = ? AND [Ubicacion] = ? "
                           "ORDER BY [Linea]"),
            db::RecordsetType::Snapshot, { codigo, ubicacion });
        for (; !c->eof(); c->moveNext()) {
            ElementoLeido e { int(db::toLong(c->value(QStringLiteral("Linea")))), {} };
            for (int k = 0; k < c->fieldCount(); ++k)
                e.columnas.insert(c->fieldName(k), c->value(k));
            r.push_back(e);
        }
        return r;
    }
    // Only the field names, in Linea order. Comparing the whole list catches a lost, an extra and
    // a misplaced item in one check.
    QStringList campos(int codigo, const QString& ubicacion)
    {
        QStringList r;
        for (const ElementoLeido& e : elementos(codigo, ubicacion))
            r << db::toText(e.columnas.value(QStringLiteral("Campo")));
        return r;
    }
    // Format 3: two header items, one detail item, one footer item.
    void formato_guardado()
    {
        // The designer used here goes out of scope when the helper ends, so a test that calls
        // abre() afterwards works on a format read back from the tables.
        auto l = abre();
        alta(*l, QStringLiteral("3"), QStringLiteral("Factura"));
        l->elige_fichero(QStringLiteral("Facturas de Venta"));
        l->seccion(SeccionCabecera).pon_filas({ fila_de({ "Nombre Empresa", "", "1", "1" }),
            fila_de({ "Texto Fijo", "FACTURA", "10", "1" }) });
        l->seccion(SeccionDetalle).pon_filas({ fila_de({ "Articulo", "", "1" }), fila_de({ "Importe", "", "15" }) });
        l->seccion(SeccionPie).pon_filas({ fila_de({ "Total", "", "15", "2" }) });
        ASSERT_TRUE(l->guarda_registro());
    }
};

} // namespace

TEST_F(FormatosImpresion, TheCatalogueHoldsItsGroupsAndEveryNameItOffersIsOneTheResolverValues)
{
    // Sizes alone would not notice two names that changed places, so some positions are checked by
    // their text as well.
    const CatalogoCampos c = catalogo_campos();
    EXPECT_EQ(c.empresa.size(), 18);
    EXPECT_EQ(c.cliente.size(), 25);
    EXPECT_EQ(c.proveedor.size(), 12);
    EXPECT_EQ(c.articulo.size(), 14);
    EXPECT_EQ(c.linea.size(), 7);
    EXPECT_EQ(c.totales.size(), 42);
    EXPECT_EQ(c.empresa[14], QStringLiteral("Código Turismo"));
    EXPECT_EQ(c.totales[2], QStringLiteral("% Dto. PP."));
    EXPECT_EQ(c.totales[3], QStringLiteral("Importe Dto. PP."));
    EXPECT_EQ(c.totales[14], QStringLiteral("Base Imponible 5"));
    EXPECT_EQ(c.totales[35], QStringLiteral("Total Base Imponible"));
    EXPECT_EQ(c.articulo[6], QStringLiteral("Ref. Proveedor Actual"));

    // Every name offered has a value of its own in the resolver, but for the
    // few the resolver reads as the document's own columns of that name.
    const QStringList columnas { QStringLiteral("Articulo"), QStringLiteral("Descripcion Larga"),
        QStringLiteral("Detalle"), QStringLiteral("Nombre Obra") };
    // Walks each kind, each of its sections and each name offered there, and names the kind and
    // the field when one fails. A name added to the catalogue needs a value in the resolver or a
    // place in columnas.
    for (const QString& fichero : ficheros_formato())
        for (int s = 0; s < kNumSecciones; ++s)
            for (const QString& campo : campos_seccion(c, fichero, s))
                EXPECT_TRUE(campo_formato_conocido(campo) || columnas.contains(campo))
                    << fichero.toStdString() << " / " << campo.toStdString();

    // The detail names depend on the kind: tickets offer 26, three more than the 23 offered for
    // "Gastos".
    const QStringList tickets = campos_seccion(c, QStringLiteral("Tickets de Venta"), SeccionDetalle);
    EXPECT_EQ(tickets.size(), 26);
    EXPECT_EQ(tickets[7], QStringLiteral("Detalle"));
    const QStringList otro = campos_seccion(c, QStringLiteral("Gastos"), SeccionDetalle);
    EXPECT_EQ(otro.size(), 23);
    EXPECT_EQ(otro.first(), QStringLiteral("Articulo"));
    EXPECT_EQ(otro.last(), QStringLiteral("Línea"));
    // 42 and 25 are the sizes checked above for totales and cliente, with two further names on
    // top. If either group grows, this sum has to follow.
    const QStringList pie = campos_seccion(c, QStringLiteral("Notas de Venta"), SeccionPie);
    EXPECT_EQ(pie.size(), 42 + 25 + 2);

    const DescripcionFicha d = L::descripcion_formatos();
    EXPECT_EQ(d.titulo, QStringLiteral("Formatos de Impresión de Documentos"));
    // The eight words are joined with nothing between them, so the spaces in the expected text,
    // the one at its end included, have to come from the words themselves.
    EXPECT_EQ(d.palabra(2) + d.palabra(3) + d.palabra(4) + d.palabra(5) + d.palabra(6) + d.palabra(7) + d.palabra(8)
            + d.palabra(9),
        QStringLiteral("formato del un el mostrado primer ultimo nuevo "));
    EXPECT_EQ(d.pregunta_guardar,
        QStringLiteral("El formato actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
}

TEST_F(FormatosImpresion, EachCellIsStoredAsItsColumnTakesIt)
{
    // One cell and what it must become. columna is the cell's index in the grid row and columna_bd
    // the name of the column it is stored in; the type of guardado decides below how the two are
    // compared.
    struct Caso {
        const char* que;
        int columna;
        QString celda;
        const char* columna_bd;
        QVariant guardado; // invalid: the column's default (Null)
    };
    const QString largo30 = QString(30, u'c');
    const QString largo300 = QString(300, u't');
    // The cases share one format, one row each, so a single save must take them all: an unusable
    // size gives Null and does not stop the rest. Texts are cut by length with no trimming, which
    // is why "Izquierda y algo" keeps its tenth character, a space. Two minus signs cancel out, so
    // "--3" gives 3. Only the exact text "Si" counts as yes.
    const Caso casos[] = {
        { "field cut to 25", 0, largo30, "Campo", QString(25, u'c') },
        { "text cut to 255", 1, largo300, "Texto", QString(255, u't') },
        { "alignment cut to 10", 4, QStringLiteral("Izquierda y algo"), "Alineacion", QStringLiteral("Izquierda ") },
        { "font cut to 25", 5, QString(30, u'f'), "Fuente", QString(25, u'f') },
        { "double minus", 2, QStringLiteral("--3"), "Horizontal", 3.0 },
        { "lone minus", 2, QStringLiteral("-"), "Horizontal", 0.0 },
        { "a word", 3, QStringLiteral("arriba"), "Vertical", 0.0 },
        { "decimal comma", 10, QStringLiteral("2,5"), "FinHorizontal", 2.5 },
        { "empty end", 11, QString(), "FinVertical", 0.0 },
        { "size", 6, QStringLiteral("12"), "Tamaño", 12 },
        { "size over 255", 6, QStringLiteral("300"), "Tamaño", QVariant() },
        { "size word", 6, QStringLiteral("grande"), "Tamaño", QVariant() },
        { "Si", 7, QStringLiteral("Si"), "Negrita", true },
        { "si", 7, QStringLiteral("si"), "Negrita", false },
        { "Sí", 8, QStringLiteral("Sí"), "Cursiva", false },
        { "No", 9, QStringLiteral("No"), "Subrayado", false },
        { "empty yes/no", 9, QString(), "Subrayado", false },
        { "colour as typed", 12, QStringLiteral("Morado"), "Color", QStringLiteral("Morado") },
    };
    QVector<SeccionFormato::Fila> filas;
    for (const Caso& c : casos) {
        SeccionFormato::Fila f;
        // A row with no field name is not stored and would shift the numbers of those after it, so
        // each row gets one first. The case for column 0 then replaces it with its own 30
        // characters.
        f[0] = QStringLiteral("Texto Fijo");
        f[size_t(c.columna)] = c.celda;
        filas << f;
    }
    auto l = abre();
    alta(*l, QStringLiteral("5"), QStringLiteral("Celdas"));
    l->seccion(SeccionCabecera).pon_filas(filas);
    ASSERT_TRUE(l->guarda_registro()) << env.windows().messages().join(u'|').toStdString();

    const std::vector<ElementoLeido> leidos = elementos(5, QStringLiteral("Cabecera"));
    // The loop below indexes both lists with the same i, so a different count has to end the test
    // here.
    ASSERT_EQ(leidos.size(), std::size(casos));
    for (size_t i = 0; i < leidos.size(); ++i) {
        const Caso& c = casos[i];
        EXPECT_EQ(leidos[i].linea, int(i + 1));
        const QVariant v = leidos[i].columnas.value(QString::fromUtf8(c.columna_bd));
        // An invalid variant matches none of the types tested below and would end in the text
        // comparison, so the Null case is taken first.
        if (!c.guardado.isValid())
            EXPECT_TRUE(db::isNull(v)) << c.que << ": " << v.toString().toStdString();
        else if (c.guardado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(db::toDouble(v), c.guardado.toDouble()) << c.que;
        else if (c.guardado.typeId() == QMetaType::Bool)
            EXPECT_EQ(db::toBool(v), c.guardado.toBool()) << c.que;
        else if (c.guardado.typeId() == QMetaType::Int)
            EXPECT_EQ(db::toLong(v), c.guardado.toInt()) << c.que;
        else
            EXPECT_EQ(db::toText(v), c.guardado.toString()) << c.que;
    }
}

// Checks values that depend on the kind of document. For tickets the description length is held
// between 1 and 40; for the other kinds tried here a new format stores 16, whatever was typed. The
// detail tick survives only on the two invoice kinds.
TEST_F(FormatosImpresion, TheBoxesAndCheckBoxesAreStoredByTheKindsRules)
{
    struct Caso {
        const char* fichero;
        const char* longitud;
        bool detalle;
        int longitud_guardada;
        bool detalle_guardado;
    };
    // For tickets "0", "-3" and an empty text all give 1, "55" gives 40 and "12" stays 12. For
    // "Facturas de Venta" the same "12" gives 16.
    const Caso casos[] = {
        { "Tickets de Venta", "0", false, 1, false },
        { "Tickets de Venta", "-3", false, 1, false },
        { "Tickets de Venta", "", false, 1, false },
        { "Tickets de Venta", "55", false, 40, false },
        { "Tickets de Venta", "12", false, 12, false },
        { "Facturas de Venta", "12", true, 16, true },
        { "Facturas Rectificativas de Venta", "", true, 16, true },
        { "Albaranes de Venta", "", true, 16, false },
    };
    auto l = abre();
    int codigo = 10;
    for (const Caso& c : casos) {
        alta(*l, QString::number(codigo), QStringLiteral("Caso"));
        // The detail box is ticked while a sales invoice is chosen, then
        // the kind of the case is chosen.
        l->elige_fichero(QStringLiteral("Facturas de Venta"));
        l->marca_detalle(c.detalle);
        // Changing the kind after the tick is what tests the rule: "Albaranes de Venta" must store
        // false although the box was ticked a moment before.
        l->elige_fichero(QString::fromUtf8(c.fichero));
        l->cambia_texto(L::LongitudDescripcion, QString::fromUtf8(c.longitud));
        l->marca_ticket(true);
        ASSERT_TRUE(l->guarda_registro()) << c.fichero;
        EXPECT_EQ(db::toLong(formato(codigo, QStringLiteral("Longitud Descripcion"))), c.longitud_guardada)
            << c.fichero << " " << c.longitud;
        EXPECT_EQ(db::toBool(formato(codigo, QStringLiteral("Detalle"))), c.detalle_guardado) << c.fichero;
        // Unlike the detail tick, the ticket mark is stored for each kind in the table, invoices
        // included.
        EXPECT_TRUE(db::toBool(formato(codigo, QStringLiteral("Ticket"))));
        ++codigo;
    }

    // The code as a number, the sizes, and a footer image place that is no
    // number keeps the column's 0.
    alta(*l, QStringLiteral("0007"), QStringLiteral("Siete"));
    // Neither a kind nor a length is chosen for this format, so it also shows what a new record
    // starts with. Its sizes are typed with a decimal comma: "29,7" must be stored as 29.7.
    l->cambia_texto(L::Ancho, QStringLiteral("21"));
    l->cambia_texto(L::Alto, QStringLiteral("29,7"));
    l->cambia_texto(L::VerticalImagenPie, QString());
    l->cambia_texto(L::HorizontalImagenPie, QStringLiteral("2,5"));
    l->marca_tamaño(true);
    l->seccion(SeccionPie).pon_filas({ fila_de({ "Total" }) });
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toText(formato(7, QStringLiteral("Descripcion"))), QStringLiteral("Siete"));
    EXPECT_DOUBLE_EQ(db::toDouble(formato(7, QStringLiteral("Alto"))), 29.7);
    EXPECT_DOUBLE_EQ(db::toDouble(formato(7, QStringLiteral("Horizontal Imagen Pie"))), 2.5);
    EXPECT_DOUBLE_EQ(db::toDouble(formato(7, QStringLiteral("Vertical Imagen Pie"))), 0.0);
    EXPECT_TRUE(db::toBool(formato(7, QStringLiteral("Pagina Predeterminada"))));
    EXPECT_EQ(campos(7, QStringLiteral("Pie")), QStringList { QStringLiteral("Total") });
    // The row is stored under the number 7, yet the list keeps the code as typed. It also stands
    // last, although 7 is lower than the codes 10 to 17 saved before it, so a new format is added
    // at the end of the list and not sorted in.
    EXPECT_EQ(l->filas().last().codigo, QStringLiteral("0007"));
    // The format saved just before ended on "Albaranes de Venta"; finding "Tickets de Venta" here
    // means that nuevo_registro() put the kind back.
    EXPECT_EQ(l->filas().last().resto, QStringList({ QStringLiteral("Tickets de Venta"), QStringLiteral("No") }));
}

TEST_F(FormatosImpresion, ItemsAreNumberedPerSectionWithoutGapsAndReloadOnTheirRows)
{
    auto l = abre();
    alta(*l, QStringLiteral("4"), QStringLiteral("Huecos"));
    // The middle row has a text but no field name, so it is dropped whole. "NIF Empresa", third in
    // the grid, must then be stored as Linea 2.
    l->seccion(SeccionCabecera).pon_filas({ fila_de({ "Nombre Empresa" }), fila_de({ "", "perdido" }),
        fila_de({ "NIF Empresa", "", "3" }) });
    l->seccion(SeccionDetalle).pon_filas({ fila_de({ "Articulo" }) });
    l->seccion(SeccionPie).pon_filas({ fila_de({ "Total", "", "", "", "Derecha", "Arial", "10", "Si" }) });
    ASSERT_TRUE(l->guarda_registro());

    EXPECT_EQ(campos(4, QStringLiteral("Cabecera")), QStringList({ QStringLiteral("Nombre Empresa"), QStringLiteral("NIF Empresa") }));
    const auto cab = elementos(4, QStringLiteral("Cabecera"));
    EXPECT_EQ(cab[1].linea, 2);
    // The count starts again at 1 in each section: with a running count the detail's item would be
    // 3 and the footer's 4.
    EXPECT_EQ(elementos(4, QStringLiteral("Detalle"))[0].linea, 1);
    EXPECT_EQ(elementos(4, QStringLiteral("Pie"))[0].linea, 1);

    auto otra = abre(); // the only format shows: 4
    ASSERT_EQ(otra->texto(L::Codigo), QStringLiteral("4"));
    ASSERT_EQ(otra->seccion(SeccionCabecera).filas(), 2);
    EXPECT_EQ(otra->seccion(SeccionCabecera).celda(1, 0), QStringLiteral("NIF Empresa"));
    EXPECT_EQ(otra->seccion(SeccionCabecera).celda(1, 2), QStringLiteral("3"));
    // The footer row was saved with eight cells filled or left empty. Read back, all thirteen have
    // a text: the empty positions show "0", the yes/no cells not given show "No" and the missing
    // colour shows "Negro".
    EXPECT_EQ(otra->seccion(SeccionPie).fila(0),
        fila_de({ "Total", "", "0", "0", "Derecha", "Arial", "10", "Si", "No", "No", "0", "0", "Negro" }));
}

// After a save the sections in memory must equal what lee_secciones() reads from the tables, cell
// by cell. Otherwise the screen would show "--3" or an uncut text until the format was loaded
// again.
TEST_F(FormatosImpresion, AfterASaveTheSectionsShowWhatReadingTheFormatBackShows)
{
    // A text cut at 255 inside a character, and a size the column defaults,
    // are shown as the file gives them back.
    const QString par = QString(254, u't') + QString::fromUtf8("\xF0\x9F\x98\x80");
    SeccionFormato::Fila partido = fila_de({ "Texto Fijo" });
    // 254 letters and one character that QString holds as two units make 256. The cut at 255
    // therefore falls between the two halves, and what the section shows must match what comes
    // back from the file.
    partido[1] = par;
    // The cases run one after another on the same format, each replacing the header of the one
    // before. The last one empties a header that had items, so leftovers in the table would show
    // as a difference in the row count.
    const struct {
        const char* que;
        QVector<SeccionFormato::Fila> cabecera;
    } casos[] = {
        { "numbers, cuts, yes/no and colours",
            { fila_de({ "Texto Fijo", "FACTURA", "2,50", "--3", "Izquierda y algo", "ffffffffffffffffffffffffffff",
                  "12", "Si", "si", "No", "1000", "-0", "" }),
                fila_de({ "", "perdido", "7" }),
                fila_de({ "Nombre Empresa", "", "1.000,25", "arriba", "", "", "0", "", "", "", "0,1", "2,50", "Rojo" }),
                fila_de({ "Línea", "", "0", "999", "", "", "9", "", "", "", "07", "1000", "Azul" }) } },
        { "a size the column defaults", { fila_de({ "Total", "", "1", "1", "", "", "300" }) } },
        { "a text cut inside a character", { partido } },
        { "no items", {} },
    };
    auto l = abre();
    alta(*l, QStringLiteral("6"), QStringLiteral("Vuelta"));
    // Set once and never touched again, but compared after each save, so rewriting the header must
    // leave the detail as it was.
    l->seccion(SeccionDetalle).pon_filas({ fila_de({ "Articulo", "", "1,5", "0" }) });
    bool primero = true;
    for (const auto& c : casos) {
        l->seccion(SeccionCabecera).pon_filas(c.cabecera);
        // Rows put straight into a section do not pass through a grid, whose signal would mark the
        // change, so the mark is set by hand. The first save needs none, as the record is still
        // being added.
        if (!primero)
            l->marca_cambio();
        primero = false;
        ASSERT_TRUE(l->guarda_registro()) << c.que;
        const auto leidas = lee_secciones(*estado().BaseDatosEmpresa, 6);
        for (int s = 0; s < kNumSecciones; ++s) {
            // The rows are read by index from both sides below, so a different count ends the test
            // before any is touched.
            ASSERT_EQ(l->seccion(s).filas(), leidas[size_t(s)].filas()) << c.que << " / " << s;
            for (int i = 0; i < leidas[size_t(s)].filas(); ++i)
                EXPECT_EQ(l->seccion(s).fila(i), leidas[size_t(s)].fila(i)) << c.que << " / " << s << " / " << i;
        }
    }
}

TEST_F(FormatosImpresion, SavingAfterDeletingADetailRowRewritesOnlyWhatTheGridsHold)
{
    // The format has items in all three sections, so the checks can tell the section that was
    // edited from the two that must come through the save unchanged.
    formato_guardado();
    // A column the designer does not show keeps its value.
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Formatos Impresion Documentos] SET [Archivo Imagen 2] = ? WHERE [Codigo] = 3"),
        { QStringLiteral("sello.png") });
    auto l = abre();
    ASSERT_EQ(l->texto(L::Codigo), QStringLiteral("3"));
    // Row 0 of the detail is "Articulo", which leaves "Importe" as the one item to be stored.
    int fila = 0, columna = 0;
    l->seccion(SeccionDetalle).elimina_fila(fila, columna);
    l->marca_cambio();
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(campos(3, QStringLiteral("Detalle")), QStringList { QStringLiteral("Importe") });
    EXPECT_EQ(campos(3, QStringLiteral("Cabecera")), QStringList({ QStringLiteral("Nombre Empresa"), QStringLiteral("Texto Fijo") }));
    EXPECT_EQ(db::toText(elementos(3, QStringLiteral("Cabecera"))[1].columnas.value(QStringLiteral("Texto"))),
        QStringLiteral("FACTURA"));
    EXPECT_EQ(campos(3, QStringLiteral("Pie")), QStringList { QStringLiteral("Total") });
    EXPECT_EQ(db::toText(formato(3, QStringLiteral("Archivo Imagen 2"))), QStringLiteral("sello.png"));
}

TEST_F(FormatosImpresion, ADuplicateUnderANewCodeLeavesTheSourceAsItWasAndDeletingItTakesItsItems)
{
    formato_guardado();
    auto l = abre();
    // These edits are made on format 3 and not saved before duplicating. They must end up in the
    // copy only: format 9 gets "Copia" and two footer items, while format 3 keeps "Factura" and
    // one.
    l->cambia_texto(L::Descripcion, QStringLiteral("Copia"));
    l->seccion(SeccionPie).pon_filas({ fila_de({ "Total" }), fila_de({ "Total IVA" }) });
    // The answer has to be waiting before the call, because duplica_registro() asks for the new
    // code while it runs.
    env.windows().answerInput(QStringLiteral("9"));
    l->duplica_registro();

    EXPECT_EQ(env.windows().shown().front().text, QStringLiteral("Introduzca el código del nuevo formato"));
    EXPECT_EQ(db::toText(formato(9, QStringLiteral("Descripcion"))), QStringLiteral("Copia"));
    EXPECT_EQ(db::toText(formato(9, QStringLiteral("Fichero"))), QStringLiteral("Facturas de Venta"));
    EXPECT_EQ(campos(9, QStringLiteral("Pie")), QStringList({ QStringLiteral("Total"), QStringLiteral("Total IVA") }));
    EXPECT_EQ(campos(9, QStringLiteral("Detalle")), QStringList({ QStringLiteral("Articulo"), QStringLiteral("Importe") }));
    EXPECT_EQ(db::toText(formato(3, QStringLiteral("Descripcion"))), QStringLiteral("Factura"));
    EXPECT_EQ(campos(3, QStringLiteral("Pie")), QStringList { QStringLiteral("Total") });
    // The designer now stands on the copy, which makes elimina_registro() below act on 9 and not
    // on 3.
    EXPECT_EQ(l->texto(L::Codigo), QStringLiteral("9"));

    // Deleting the copy takes its items with it and leaves the source's.
    env.windows().answerMessage(MsgResult::Yes);
    l->elimina_registro();
    EXPECT_EQ(db::toText(formato(9, QStringLiteral("Descripcion"))), QStringLiteral("<none>"));
    EXPECT_TRUE(elementos(9, QStringLiteral("Pie")).empty());
    EXPECT_EQ(campos(3, QStringLiteral("Pie")), QStringList { QStringLiteral("Total") });
}

// A save is all or nothing. Whichever step fails, the tables must hold the old format in full, and
// the designer must keep the edits and the change mark so that the person can try again.
TEST_F(FormatosImpresion, ASaveThatFailsHalfWayLeavesTheStoredFormatAndKeepsTheEdits)
{
    formato_guardado();
    const auto cabecera_antes = campos(3, QStringLiteral("Cabecera"));
    // A way to make the save fail. prepara runs on a designer that already has its edits and puts
    // the cause in place just before the save.
    struct Fallo {
        const char* que;
        std::function<void(L&)> prepara;
    };
    const Fallo fallos[] = {
        // A colour longer than its column: the insert is refused.
        { "insert refused",
            [](L& l) {
                // The colour is the last of the thirteen cells, hence the row of empty ones before
                // it. It is stored as typed and not cut to length as the field, text, alignment
                // and font are, so one that is too long reaches the insert.
                l.seccion(SeccionPie).pon_filas({ fila_de({ "Total", "", "", "", "", "", "", "", "", "", "", "",
                    "Aguamarina muy muy claro" }) });
            } },
        // The detail's old items are gone when the write stops.
        { "stop after a delete",
            [](L& l) {
                // The hook is told which section has just had its old items deleted and throws for
                // the detail alone. "Articulo" and "Importe" can be found afterwards only if that
                // delete is undone.
                l.tras_borrar_seccion = [](int s) {
                    if (s == SeccionDetalle)
                        throw std::runtime_error("parada");
                };
            } },
    };
    for (const Fallo& f : fallos) {
        // A new designer for each case, so that neither the edits nor the hook of one reach the
        // next.
        auto l = abre();
        l->cambia_texto(L::Descripcion, QStringLiteral("Cambiada"));
        l->seccion(SeccionCabecera).pon_filas({ fila_de({ "Hora Impresion" }) });
        f.prepara(*l);
        // Empties the record of windows, so the one message counted below is the one put up by the
        // failed save.
        env.windows().clear();
        EXPECT_FALSE(l->guarda_registro()) << f.que;
        EXPECT_EQ(env.windows().messages().size(), 1) << f.que;
        EXPECT_EQ(db::toText(formato(3, QStringLiteral("Descripcion"))), QStringLiteral("Factura")) << f.que;
        EXPECT_EQ(campos(3, QStringLiteral("Cabecera")), cabecera_antes) << f.que;
        EXPECT_EQ(campos(3, QStringLiteral("Detalle")), QStringList({ QStringLiteral("Articulo"), QStringLiteral("Importe") }))
            << f.que;
        EXPECT_EQ(campos(3, QStringLiteral("Pie")), QStringList { QStringLiteral("Total") }) << f.que;
        EXPECT_TRUE(l->modificado()) << f.que;
        EXPECT_EQ(l->texto(L::Descripcion), QStringLiteral("Cambiada")) << f.que;
        EXPECT_EQ(l->seccion(SeccionCabecera).celda(0, 0), QStringLiteral("Hora Impresion")) << f.que;
    }
}

// The result tells the caller whether to stop: true after Cancel or after a Yes whose save failed,
// false when there was nothing to ask or the answer was No.
TEST_F(FormatosImpresion, TheUnsavedChangeQuestion)
{
    formato_guardado();
    auto l = abre();
    // No change: nothing is asked.
    env.windows().clear();
    EXPECT_FALSE(l->pregunta_guardar_cambios());
    EXPECT_TRUE(env.windows().shown().empty());

    // Cancel keeps both the edits and the mark: asking again asks again.
    l->cambia_texto(L::Descripcion, QStringLiteral("Otra"));
    env.windows().answerMessage(MsgResult::Cancel);
    EXPECT_TRUE(l->pregunta_guardar_cambios());
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown().front().text,
        QStringLiteral("El formato actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
    EXPECT_EQ(env.windows().shown().front().title, QStringLiteral("Formatos de Impresión de Documentos"));
    EXPECT_TRUE(l->modificado());
    env.windows().answerMessage(MsgResult::Cancel);
    EXPECT_TRUE(l->pregunta_guardar_cambios());
    // The windows were not cleared between the two questions, so the count goes from 1 to 2. Had
    // Cancel dropped the change mark, the second call would have asked nothing.
    EXPECT_EQ(env.windows().shown().size(), 2);

    // Yes whose save stores nothing stops the caller, edits kept.
    l->seccion(SeccionPie).pon_filas({ fila_de({ "Total", "", "", "", "", "", "", "", "", "", "", "",
        "Aguamarina muy muy claro" }) });
    env.windows().answerMessage(MsgResult::Yes);
    EXPECT_TRUE(l->pregunta_guardar_cambios());
    EXPECT_TRUE(l->modificado());
    EXPECT_EQ(db::toText(formato(3, QStringLiteral("Descripcion"))), QStringLiteral("Factura"));

    // No drops the edits and lets the caller go on.
    env.windows().answerMessage(MsgResult::No);
    EXPECT_FALSE(l->pregunta_guardar_cambios());
    EXPECT_FALSE(l->modificado());
}

TEST_F(FormatosImpresion, ClearingAndSwitchingTheControls)
{
    formato_guardado();
    auto l = abre();
    l->marca_ticket(true);
    l->marca_tamaño(true);
    // Clearing empties the texts, takes the ticket mark off and goes back to the first kind. Each
    // section is left with one blank row, not with none.
    l->limpia_todo();
    for (int i = 0; i < l->num_campos(); ++i)
        EXPECT_EQ(l->texto(i), QString()) << i;
    EXPECT_FALSE(l->chkTicket());
    EXPECT_EQ(l->comFichero(), QStringLiteral("Tickets de Venta"));
    for (int s = 0; s < kNumSecciones; ++s) {
        EXPECT_EQ(l->seccion(s).filas(), 1);
        EXPECT_EQ(l->seccion(s).fila(0), SeccionFormato::Fila {});
    }

    l->inhabilita_todo();
    EXPECT_FALSE(l->fichero_habilitado());
    EXPECT_FALSE(l->campo_habilitado(L::Descripcion));
    EXPECT_FALSE(l->boton_habilitado(QStringLiteral("guardar")));
    // This box was ticked before limpia_todo() and is still on after both calls, whereas the
    // ticket mark went off with the clearing.
    EXPECT_TRUE(l->chkTamaño()) << "the check boxes stay as they were";
    l->habilita_todo();
    EXPECT_TRUE(l->fichero_habilitado());
    EXPECT_TRUE(l->campo_habilitado(L::Descripcion));
    EXPECT_TRUE(l->campo_habilitado(L::LongitudDescripcion)) << "the first kind takes a description length";
    EXPECT_TRUE(l->boton_habilitado(QStringLiteral("añadir")));
}

TEST_F(FormatosImpresion, AFormatIsWrittenReloadedAndEditedThroughTheGrids)
{
    // The members are destroyed from last to first, so the window, with the callbacks that hold a
    // pointer to the logic, is gone before the logic is. The grids and editors are plain pointers
    // to objects created with the window as parent and are not deleted here.
    struct Pantalla {
        std::unique_ptr<L> logica;
        std::unique_ptr<QWidget> ventana; // goes before the logic it shows
        std::array<RejillaFormato*, kNumSecciones> rejillas {};
        EditoresFormato* editores = nullptr;
    };
    // The designer's logic with its three grids and the shared editors.
    const auto pantalla = [&](Pantalla& p) {
        // Fills the caller's Pantalla in place. The callbacks hold the raw pointer l, so the logic
        // must stay alive for as long as the window does.
        p.logica = abre();
        L* l = p.logica.get();
        p.ventana = std::make_unique<QWidget>();
        QWidget& ventana = *p.ventana;
        ventana.resize(1400, 800);
        // Changes reach the logic by two ways, this callback from the editors and the cambiada
        // signal of each grid. Both end in marca_cambio().
        p.editores = new EditoresFormato(&ventana, [l] { l->marca_cambio(); });
        for (int s = 0; s < kNumSecciones; ++s) {
            p.rejillas[size_t(s)] = new RejillaFormato(l->seccion(s), s == SeccionCabecera, &ventana);
            p.rejillas[size_t(s)]->setGeometry(0, s * 250, 1400, 240);
            p.editores->añade_rejilla(p.rejillas[size_t(s)]);
            QObject::connect(p.rejillas[size_t(s)], &RejillaFormato::cambiada, l, [l] { l->marca_cambio(); });
        }
        // The window redraws the grids whenever the logic's state changes.
        QObject::connect(l, &FichaRegistro::cambiado, &ventana, [r = p.rejillas] {
            for (RejillaFormato* g : r)
                g->muestra();
        });
        ventana.show();
    };
    // A list entry chosen for a cell, then Enter.
    const auto elige = [](Pantalla& p, int s, int fila, int columna, const QString& entrada) {
        RejillaFormato* r = p.rejillas[size_t(s)];
        // The names offered in column 0 depend on the section and on the kind chosen, so they are
        // loaded each time before the list opens. The other columns need no such step.
        if (columna == 0)
            p.editores->pon_campos(p.logica->campos(s));
        r->setCurrentCell(fila, columna);
        p.editores->editor(r)->abre_desde_rejilla(32);
        QComboBox* lista = p.editores->lista_columna(columna);
        // findText() gives -1 for a text that is not in the list, which leaves the box with no
        // choice, so the entry has to be written exactly as it is offered.
        lista->setCurrentIndex(lista->findText(entrada));
        QTest::keyClick(lista, Qt::Key_Return);
    };
    // A text typed into a cell, then Enter.
    const auto escribe = [](Pantalla& p, int s, int fila, int columna, const QString& texto) {
        RejillaFormato* r = p.rejillas[size_t(s)];
        r->setCurrentCell(fila, columna);
        // The first character goes to the grid, which opens the editor with it, and the rest goes
        // to the editor itself. For "10.5" the grid gets "1" and the editor "0.5".
        QTest::keyClicks(r, texto.left(1));
        QTest::keyClicks(p.editores->txtEdit, texto.mid(1));
        QTest::keyClick(p.editores->txtEdit, Qt::Key_Return);
    };

    {
        // The block ends the first screen, window and logic together, before the tables are read
        // and a second screen loads the format.
        Pantalla p;
        pantalla(p);
        p.logica->nuevo_registro();
        p.logica->cambia_texto(L::Codigo, QStringLiteral("8"));
        p.logica->cambia_texto(L::Descripcion, QStringLiteral("Albarán"));
        p.logica->elige_fichero(QStringLiteral("Albaranes de Venta"));
        elige(p, SeccionCabecera, 0, 0, QStringLiteral("Texto Fijo"));
        escribe(p, SeccionCabecera, 0, 1, QStringLiteral("ALBARÁN"));
        escribe(p, SeccionCabecera, 0, 2, QStringLiteral("10.5"));
        elige(p, SeccionCabecera, 0, 7, QStringLiteral("Si"));
        // With row 0 current, the inserted row comes in below it as row 1. Were it put above, the
        // next choice would overwrite "Texto Fijo".
        p.rejillas[SeccionCabecera]->setCurrentCell(0, 0);
        p.rejillas[SeccionCabecera]->inserta_fila();
        elige(p, SeccionCabecera, 1, 0, QStringLiteral("Razon Social Cliente"));
        elige(p, SeccionDetalle, 0, 0, QStringLiteral("Descripcion"));
        elige(p, SeccionPie, 0, 0, QStringLiteral("Total"));
        elige(p, SeccionPie, 0, 12, QStringLiteral("Rojo"));
        ASSERT_TRUE(p.logica->guarda_registro()) << env.windows().messages().join(u'|').toStdString();
    }
    EXPECT_EQ(campos(8, QStringLiteral("Cabecera")),
        QStringList({ QStringLiteral("Texto Fijo"), QStringLiteral("Razon Social Cliente") }));
    const auto cab = elementos(8, QStringLiteral("Cabecera"));
    EXPECT_EQ(db::toText(cab[0].columnas.value(QStringLiteral("Texto"))), QStringLiteral("ALBARÁN"));
    EXPECT_DOUBLE_EQ(db::toDouble(cab[0].columnas.value(QStringLiteral("Horizontal"))), 10.5);
    EXPECT_TRUE(db::toBool(cab[0].columnas.value(QStringLiteral("Negrita"))));
    EXPECT_EQ(campos(8, QStringLiteral("Detalle")), QStringList { QStringLiteral("Descripcion") });
    EXPECT_EQ(db::toText(elementos(8, QStringLiteral("Pie"))[0].columnas.value(QStringLiteral("Color"))),
        QStringLiteral("Rojo"));

    // Reloaded: the grids show the stored items; one edit through them is
    // stored over the same format.
    Pantalla p;
    pantalla(p);
    ASSERT_EQ(p.logica->texto(L::Codigo), QStringLiteral("8"));
    EXPECT_EQ(p.rejillas[SeccionCabecera]->rowCount(), 2);
    // Typed with a point as "10.5", stored as the number 10.5 and shown with a decimal comma.
    EXPECT_EQ(p.rejillas[SeccionCabecera]->item(0, 2)->text(), QStringLiteral("10,5"));
    EXPECT_EQ(p.rejillas[SeccionPie]->item(0, 12)->text(), QStringLiteral("Rojo"));
    // Loading a format and filling the grids must not count as an edit, or the unsaved-change
    // question would come up for a format that nobody touched.
    EXPECT_FALSE(p.logica->modificado());
    escribe(p, SeccionDetalle, 0, 2, QStringLiteral("3"));
    EXPECT_TRUE(p.logica->modificado());
    p.rejillas[SeccionCabecera]->setCurrentCell(0, 0);
    // Row 0 is "Texto Fijo". Once it is gone, "Razon Social Cliente" moves up and is stored again
    // with Linea 1 instead of 2.
    p.rejillas[SeccionCabecera]->elimina_fila();
    ASSERT_TRUE(p.logica->guarda_registro());
    EXPECT_EQ(campos(8, QStringLiteral("Cabecera")), QStringList { QStringLiteral("Razon Social Cliente") });
    EXPECT_EQ(db::toLong(elementos(8, QStringLiteral("Cabecera"))[0].columnas.value(QStringLiteral("Linea"))), 1);
    EXPECT_DOUBLE_EQ(db::toDouble(elementos(8, QStringLiteral("Detalle"))[0].columnas.value(QStringLiteral("Horizontal"))), 3.0);
    EXPECT_EQ(p.rejillas[SeccionCabecera]->rowCount(), 1) << "the screen shows the stored format again";
}

namespace {

// The example company's formats, as a first start writes them.
class FormatosEjemplo : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        estado().CapturaErrores = true;
    }
    // Runs before the members are destroyed, so the database is let go while carpeta and env still
    // exist.
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }
    // The format's row and its items' rows, every column.
    QList<QVariantMap> filas(int codigo)
    {
        QList<QVariantMap> r;
        for (const char* sql : { "SELECT * FROM [Formatos Impresion Documentos] WHERE [Codigo] = ?",
                 "SELECT * FROM [Campos Impresion Documentos] WHERE [Codigo] = ? ORDER BY [Ubicacion], [Linea]" }) {
            auto c = estado().BaseDatosEmpresa->openCursor(QString::fromUtf8(sql), { codigo });
            for (; !c->eof(); c->moveNext()) {
                QVariantMap f;
                for (int k = 0; k < c->fieldCount(); ++k)
                    f.insert(c->fieldName(k), c->value(k));
                r << f;
            }
        }
        return r;
    }
    // The designer on that format.
    static bool muestra(L& l, int codigo)
    {
        l.mueve_primer_registro();
        for (int i = 0; i < 20 && l.texto(L::Codigo) != QString::number(codigo); ++i)
            l.mueve_registro_siguiente();
        return l.texto(L::Codigo) == QString::number(codigo);
    }

    test::TestEnvironment env;
    // Takes env by reference and so has to be declared after it, which also means that it is
    // destroyed first.
    test::CarpetaEmpresa carpeta { env, schema::DatosEjemplo::Con };
};

} // namespace

// A save writes what the person changed: each example format saved as the
// designer shows it stays the stored rows, column for column; an item of
// "4 - Factura" moved changes that item's place and nothing else (its
// description length among them, on a kind whose box is off).
TEST_F(FormatosEjemplo, UnGuardadoSinCambiosDejaLasFilasComoEstaban)
{
    L l;
    l.carga();
    for (int codigo = 1; codigo <= 7; ++codigo) {
        SCOPED_TRACE(codigo);
        ASSERT_TRUE(muestra(l, codigo));
        const auto antes = filas(codigo);
        // Nothing was edited, so the mark is set by hand to have the save run on a record that
        // counts as changed.
        l.marca_cambio();
        ASSERT_TRUE(l.guarda_registro());
        const auto despues = filas(codigo);
        ASSERT_EQ(despues.size(), antes.size());
        for (qsizetype i = 0; i < antes.size(); ++i)
            for (auto it = antes[i].cbegin(); it != antes[i].cend(); ++it)
                EXPECT_EQ(despues[i].value(it.key()), it.value())
                    << "row " << i << " " << it.key().toStdString() << ": "
                    << despues[i].value(it.key()).toString().toStdString() << " for "
                    << it.value().toString().toStdString();
    }

    ASSERT_TRUE(muestra(l, 4));
    // Read before the edit and then altered in the one value that should change, so the comparison
    // at the end covers all the other columns too.
    auto esperadas = filas(4);
    // The detail's description, second item of its grid: one column on.
    ASSERT_EQ(l.seccion(SeccionDetalle).celda(1, 0), QStringLiteral("Descripcion"));
    // Cell 2 is the one stored in Horizontal. The change goes straight to the section, hence the
    // mark set by hand after it.
    l.seccion(SeccionDetalle).pon_celda(1, 2, QStringLiteral("9"));
    l.marca_cambio();
    ASSERT_TRUE(l.guarda_registro());
    for (QVariantMap& f : esperadas)
        if (db::toText(f.value(QStringLiteral("Ubicacion"))) == u"Detalle"
            && db::toText(f.value(QStringLiteral("Campo"))) == u"Descripcion")
            f[QStringLiteral("Horizontal")] = 9;
    const auto despues = filas(4);
    // A new format of an invoice kind gets 16 in the test of the boxes. Finding 20 here shows that
    // saving an existing format leaves its stored length alone.
    EXPECT_EQ(db::toLong(despues.first().value(QStringLiteral("Longitud Descripcion"))), 20);
    ASSERT_EQ(despues.size(), esperadas.size());
    for (qsizetype i = 0; i < esperadas.size(); ++i)
        for (auto it = esperadas[i].cbegin(); it != esperadas[i].cend(); ++it)
            EXPECT_EQ(db::toText(despues[i].value(it.key())), db::toText(it.value()))
                << "row " << i << " " << it.key().toStdString();
}
