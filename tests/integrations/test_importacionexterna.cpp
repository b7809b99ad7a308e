// The spreadsheet import: reading an .xls workbook as the window shows it,
// and the run into a master table under each policy, prices only, texts cut
// to their field, and a refused value that stops everything.

#include "core/estado.h"
#include "integrations/importacionexterna.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace vq::integraciones {
namespace {

    // The folder comes from a macro that has to expand to a plain string literal, because
    // QStringLiteral builds its data at compile time. The expected values in the workbook tests
    // mirror the cells of these files, so a workbook and its test must change together.
    QString hoja_prueba(const QString& nombre) { return QDir(QStringLiteral(VQ_HOJAS_PRUEBA)).filePath(nombre); }

    TEST(LibroXls, SheetsInOrderAndCellsAsShown)
    {
        LibroXls libro(hoja_prueba(QStringLiteral("articulos.xls")));
        EXPECT_EQ(libro.hojas(),
            (QStringList { QStringLiteral("Tarifa"), QStringLiteral("Familias"), QStringLiteral("Vacia") }));
        // The name is given in lower case while the workbook lists "Tarifa", so finding a sheet
        // has to ignore case.
        const HojaXls h = libro.lee_hoja(QStringLiteral("tarifa"));
        EXPECT_EQ(h.titulos,
            (QStringList { QStringLiteral("Ref"), QStringLiteral("Nombre"), QStringLiteral("Corta"),
                QStringLiteral("Precio"), QStringLiteral("Alta"), QStringLiteral("F6") }));
        ASSERT_EQ(h.filas.size(), 3); // the empty row is no record
        // Cells arrive as display text, not as typed values: a price has a decimal comma and a
        // date is day first, as the 31/12/2023 of the next record makes plain.
        EXPECT_EQ(h.filas[0],
            (QStringList { QStringLiteral("A1"), QStringLiteral("Café con leche"), QStringLiteral("Café"),
                QStringLiteral("1,2"), QStringLiteral("05/03/2024"), QStringLiteral("x") }));
        EXPECT_EQ(h.filas[1][3], QStringLiteral("2"));
        EXPECT_EQ(h.filas[1][4], QStringLiteral("31/12/2023"));
        EXPECT_EQ(h.filas[2][3], QStringLiteral("-0,25"));
        // Each entry is the sheet row of the record at the same index. Titles take row 1 and row 4
        // is the empty one, so filas[2] comes from row 5. Without this list an error message could
        // not name the right row once a row is skipped.
        EXPECT_EQ(h.numeros, (QList<int> { 2, 3, 5 }));
        // A sheet without records gives an empty list, while a sheet name the workbook does not
        // have is an error; callers can tell the two apart.
        EXPECT_TRUE(libro.lee_hoja(QStringLiteral("Vacia")).filas.isEmpty());
        EXPECT_THROW(libro.lee_hoja(QStringLiteral("Hoja1")), VqError);
    }

    // Formula cells give their kept results; error values and formulas
    // without one are listed as cells that cannot be read.
    TEST(LibroXls, FormulaResultsAndErrorCells)
    {
        LibroXls libro(hoja_prueba(QStringLiteral("calculadas.xls")));
        EXPECT_EQ(libro.hojas(), (QStringList { QStringLiteral("Precios"), QStringLiteral("Errores") }));
        const HojaXls p = libro.lee_hoja(QStringLiteral("Precios"));
        ASSERT_EQ(p.filas.size(), 3);
        // Reading keeps the blanks around the code. They are taken off only by the import, which
        // the workbook import test further down checks.
        EXPECT_EQ(p.filas[0], (QStringList { QStringLiteral(" A1 "), QStringLiteral("Uno"), QStringLiteral("7") }));
        EXPECT_EQ(p.filas[1][1], QStringLiteral("Dos y medio"));
        EXPECT_TRUE(p.ilegibles.isEmpty());
        const HojaXls e = libro.lee_hoja(QStringLiteral("Errores"));
        ASSERT_EQ(e.filas.size(), 3);
        EXPECT_EQ(e.filas[0][2], QStringLiteral("1"));
        // The error text still fills its place in the row, so later columns do not shift; the cell
        // is listed in ilegibles as well.
        EXPECT_EQ(e.filas[1][2], QStringLiteral("#DIV/0!"));
        EXPECT_EQ(e.filas[2][2], QStringLiteral("#N/A"));
        ASSERT_EQ(e.ilegibles.size(), 2);
        // Positions in ilegibles are those of the sheet, counted from 1. The cell at filas[1][2]
        // is therefore row 3, column 3: one row for the titles and one for counting from 1.
        EXPECT_EQ(e.ilegibles[0].fila, 3);
        EXPECT_EQ(e.ilegibles[0].columna, 3);
        EXPECT_EQ(e.ilegibles[0].valor, QStringLiteral("#DIV/0!"));
        EXPECT_EQ(e.ilegibles[1].fila, 4);
        // The row comes first and the column second, both from 1.
        EXPECT_EQ(nombre_celda(4, 3), QStringLiteral("C4"));
        // Columns after Z take two letters: 28 is 26 + 2, which gives A followed by B, the second
        // letter.
        EXPECT_EQ(nombre_celda(1, 28), QStringLiteral("AB1"));
    }

    // A cell of 30,000 characters does not make the workbook unreadable.
    TEST(LibroXls, AVeryLongCellIsRead)
    {
        LibroXls libro(hoja_prueba(QStringLiteral("largo.xls")));
        EXPECT_EQ(libro.hojas(), QStringList { QStringLiteral("Articulos") });
        const HojaXls h = libro.lee_hoja(QStringLiteral("Articulos"));
        EXPECT_EQ(h.titulos, (QStringList { QStringLiteral("Ref"), QStringLiteral("Nombre"), QStringLiteral("Precio") }));
        ASSERT_EQ(h.filas.size(), 2);
        // The whole text is compared, so a cell cut at some buffer size would fail here. The price
        // after it and the next record show that reading goes on at the right place behind the
        // long cell.
        EXPECT_EQ(h.filas[0][1], QString(30000, u'L'));
        EXPECT_EQ(h.filas[0][2], QStringLiteral("2,5"));
        EXPECT_EQ(h.filas[1], (QStringList { QStringLiteral("L2"), QStringLiteral("Corto"), QStringLiteral("1") }));
    }

    // A text cell holding a control character is read whole, through the
    // general reader and from the records alike: a NUL as a blank, every
    // other character as the cell keeps it. An 8-bit cell holding a byte
    // Windows-1252 leaves undefined gives the code page's "?" there, so
    // no file the company writes later carries the byte.
    TEST(LibroXls, ACellWithAControlCharacterIsReadWhole)
    {
        for (const char* fichero : { "controles.xls", "controles_largo.xls" }) {
            SCOPED_TRACE(fichero);
            const HojaXls h = LibroXls(hoja_prueba(QString::fromLatin1(fichero))).lee_hoja(QStringLiteral("Textos"));
            // This is an ASSERT because the loop below indexes the first 33 rows directly and
            // would run past the end of a shorter sheet.
            ASSERT_GE(h.filas.size(), 33);
            for (qsizetype f = 0; f < 33; ++f) {
                // Rows 0 to 31 hold the control characters of the same number and row 32 holds
                // 0x7f. The first column gives the code in decimal, so row 9 must read "9" and row
                // 32 must read "127".
                const char16_t c = f < 32 ? char16_t(f) : char16_t(0x7f);
                EXPECT_EQ(h.filas[f][0], QString::number(int(c)));
                // Text stands on both sides of the character, so a reader that ends the string at
                // a NUL would lose "Oculto" and fail.
                EXPECT_EQ(h.filas[f][1], QStringLiteral("Visible") + QChar(c == 0 ? u' ' : c) + QStringLiteral("Oculto"))
                    << int(c);
            }
            QStringList sin_byte;
            // These rows are picked by the code in their first column, not by position, so other
            // rows may stand between them. Sheet order is kept, and the comparison below relies on
            // it.
            for (const QStringList& fila : h.filas)
                if (QStringList { "129", "141", "143", "144", "157" }.contains(fila[0]))
                    sin_byte << fila[0] + u' ' + fila[1];
            EXPECT_EQ(sin_byte,
                (QStringList { "129 Café?Fin", "141 Café?Fin", "143 Café?Fin", "144 Café?Fin", "157 Café?Fin" }));
        }
    }

    TEST(LibroXls, AFileThatIsNoWorkbookIsAnError)
    {
        test::TestEnvironment env;
        const QString ruta = env.path(QStringLiteral("texto.xls"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Ref;Precio\nA1;2\n");
        // Closing flushes the buffered text to disk; the reader opens the file by its path and
        // must find it complete.
        f.close();
        // The constructor itself throws, both for content that is no workbook and for a missing
        // file, so a LibroXls that exists has been opened.
        EXPECT_THROW(LibroXls { ruta }, VqError);
        EXPECT_THROW(LibroXls { env.path(QStringLiteral("no-existe.xls")) }, VqError);
        // Numbers become text with a decimal comma and no thousands separator.
        EXPECT_EQ(texto_numero_celda(1234567.5), QStringLiteral("1234567,5"));
    }

    // Gives each test a company of its own holding a single article, A1. Its old values,
    // "Antiguo", 1 and "Barra", are what the tests look for when a field must stay untouched.
    class ImportaHoja : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // The company has to be open before the row is added and before base() is used, since
            // base() dereferences the database held in the global state.
            carpeta.abre();
            QVariantMap a;
            a.insert(QStringLiteral("Referencia"), QStringLiteral("A1"));
            a.insert(QStringLiteral("Descripcion"), QStringLiteral("Antiguo"));
            a.insert(QStringLiteral("PVP 1"), 1);
            a.insert(QStringLiteral("Ubicacion"), QStringLiteral("Barra"));
            carpeta.añade_fila(QStringLiteral("Articulos"), a);
        }
        db::Database& base() { return *estado().BaseDatosEmpresa; }
        // A sheet of articles: Ref, Nombre, Precio, Corta; rows numbered from 2.
        static HojaXls hoja(const QList<QStringList>& filas)
        {
            HojaXls h;
            h.nombre = QStringLiteral("Tarifa");
            h.titulos = { QStringLiteral("Ref"), QStringLiteral("Nombre"), QStringLiteral("Precio"),
                QStringLiteral("Corta") };
            h.filas = filas;
            for (int i = 0; i < filas.size(); ++i)
                h.numeros << i + 2;
            return h;
        }
        static OpcionesImportacionExterna opciones(Politica p, bool precios = false)
        {
            OpcionesImportacionExterna o;
            o.tabla = QStringLiteral("Articulos");
            o.politica = p;
            o.solo_precios = precios;
            o.titulo = QStringLiteral("Importación de Datos Externos");
            // Each pair is the table field first and the sheet title second. The key field's pair
            // must stay at index 0, because the key column test changes it by position.
            o.asignaciones = { { QStringLiteral("Referencia"), QStringLiteral("Ref") },
                { QStringLiteral("Descripcion"), QStringLiteral("Nombre") },
                { QStringLiteral("PVP 1"), QStringLiteral("Precio") },
                { QStringLiteral("Descripcion Corta"), QStringLiteral("Corta") },
                { QStringLiteral("Ubicacion"), QStringLiteral("Sitio") } };
            return o;
        }
        QVariant campo(const QString& ref, const QString& columna)
        {
            // The column name is joined into the SQL in brackets because names such as PVP 1
            // contain a blank. The code is bound as a parameter, so " A1 " is searched with its
            // blanks. A missing record gives "<ninguno>", which keeps it apart from a record whose
            // field is empty.
            auto rs = base().openRecordset(
                QStringLiteral("SELECT [") + columna + QStringLiteral("] FROM Articulos WHERE Referencia=?"),
                db::RecordsetType::Snapshot, { ref });
            return rs->eof() ? QVariant(QStringLiteral("<ninguno>")) : rs->value(0);
        }
        int64_t articulos()
        {
            return db::toLong(
                base()
                    .openRecordset(QStringLiteral("SELECT Count(*) FROM Articulos"), db::RecordsetType::Snapshot)
                    ->value(0));
        }

        // Members are built in declaration order and destroyed in reverse. The company folder is
        // constructed from env, so env has to come first.
        test::TestEnvironment env;
        test::CarpetaEmpresa carpeta { env };
    };

    TEST_F(ImportaHoja, PoliciesEmptyKeysAndRepeatedKeys)
    {
        // A1 exists; B2 appears twice; one row has no key.
        const HojaXls h = hoja({ { QStringLiteral("A1"), QStringLiteral("Nuevo A1"), QStringLiteral("2,5"), {} },
            { QStringLiteral("B2"), QStringLiteral("Primero"), QStringLiteral("3"), {} },
            { {}, QStringLiteral("Sin código"), QStringLiteral("9"), {} },
            { QStringLiteral("b2"), QStringLiteral("Segundo"), QStringLiteral("4"), {} } });
        // One run of the same sheet: the policy, the answers queued for its questions in the order
        // they are asked, and the expected outcome.
        struct Caso {
            Politica politica;
            QList<MsgResult> respuestas;
            int guardados;
            const char* a1;
            const char* b2;
            int preguntas;
        };
        // Under Si, A1 is overwritten, B2 added and then overwritten by "b2", which matches it
        // ignoring case: 3 saved. Under No only the first B2 is stored: 1. Under Preguntar a new
        // code is added without a question, so there are two questions, for A1 and for "b2"; one
        // yes plus the added B2 makes 2. The row without a key is never counted.
        const QList<Caso> casos {
            { Politica::Si, {}, 3, "Nuevo A1", "Segundo", 0 },
            { Politica::No, {}, 1, "Antiguo", "Primero", 0 },
            { Politica::Preguntar, { MsgResult::No, MsgResult::Yes }, 2, "Antiguo", "Segundo", 2 },
            { Politica::Preguntar, { MsgResult::Yes, MsgResult::No }, 2, "Nuevo A1", "Primero", 2 },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(int(c.politica));
            // The cases share one database, so the table goes back to its starting state first.
            // After the delete only A1 is left, which is why the update needs no condition.
            base().execute(QStringLiteral("DELETE FROM Articulos WHERE Referencia<>'A1'"));
            base().execute(QStringLiteral("UPDATE Articulos SET Descripcion='Antiguo', [PVP 1]=1"));
            // Cleared before the answers are queued, so the message count below covers this run
            // alone.
            env.windows().clear();
            for (MsgResult r : c.respuestas)
                env.windows().answerMessage(r);
            const ResultadoImportacionExterna r = importa_hoja(base(), h, opciones(c.politica));
            EXPECT_EQ(r.guardados, c.guardados);
            EXPECT_EQ(campo(QStringLiteral("A1"), QStringLiteral("Descripcion")).toString(), QString::fromUtf8(c.a1));
            EXPECT_EQ(campo(QStringLiteral("B2"), QStringLiteral("Descripcion")).toString(), QString::fromUtf8(c.b2));
            // The total is the same under every policy: the keyless row is not stored and "b2"
            // never becomes a second record.
            EXPECT_EQ(articulos(), 2);
            EXPECT_EQ(env.windows().messages().size(), c.preguntas);
        }
        // The list still holds the questions of the last case, and the first of them was about A1.
        EXPECT_EQ(env.windows().messages().value(0),
            QStringLiteral("El registro con código A1 ya existe.\n¿Lo desea sobreescribir?"));
    }

    TEST_F(ImportaHoja, ValuesTextsCutAndUnmappedFields)
    {
        const QString treinta = QStringLiteral("123456789012345678901234567890");
        const HojaXls h = hoja({ { QStringLiteral("N1"), QStringLiteral("Nuevo"), QStringLiteral("1,25"), treinta },
            { QStringLiteral("A1"), QStringLiteral("Cambiado"), {}, {} } });
        const ResultadoImportacionExterna r = importa_hoja(base(), h, opciones(Politica::Si));
        EXPECT_EQ(r.guardados, 2);
        // The field takes 25 characters, so the 30 digits lose their last five and the row is
        // still saved, not refused.
        EXPECT_EQ(campo(QStringLiteral("N1"), QStringLiteral("Descripcion Corta")).toString(), treinta.left(25));
        EXPECT_DOUBLE_EQ(db::toDouble(campo(QStringLiteral("N1"), QStringLiteral("PVP 1"))), 1.25);
        // "Sitio" is no title of the sheet: a new record takes the default, an existing one keeps its value.
        EXPECT_TRUE(campo(QStringLiteral("N1"), QStringLiteral("Ubicacion")).toString().isEmpty());
        EXPECT_EQ(campo(QStringLiteral("A1"), QStringLiteral("Ubicacion")).toString(), QStringLiteral("Barra"));
        // An empty price cell leaves the price alone.
        EXPECT_DOUBLE_EQ(db::toDouble(campo(QStringLiteral("A1"), QStringLiteral("PVP 1"))), 1);
        EXPECT_EQ(texto_fin_importacion_externa(true, QStringLiteral("Articulos"), r, false),
            QStringLiteral("Importación finalizada correctamente.\nTotal de Articulos importados: 2"));
    }

    // Workbooks as a spreadsheet program writes them: formula results are
    // imported, codes without their blanks, a long text cut to its field,
    // and a cell with an error stops the import before anything is stored.
    TEST_F(ImportaHoja, FormulasErrorsAndLongCellsFromWorkbooks)
    {
        OpcionesImportacionExterna o = opciones(Politica::Si);
        const HojaXls precios = LibroXls(hoja_prueba(QStringLiteral("calculadas.xls"))).lee_hoja(QStringLiteral("Precios"));
        // The code " A1 " is matched as A1, so this row updates the article made in SetUp, whose
        // price goes from 1 to 7.
        EXPECT_EQ(importa_hoja(base(), precios, o).guardados, 3);
        EXPECT_EQ(campo(QStringLiteral("A1"), QStringLiteral("PVP 1")).toDouble(), 7);
        EXPECT_EQ(campo(QStringLiteral("A1"), QStringLiteral("Descripcion")).toString(), QStringLiteral("Uno"));
        EXPECT_EQ(campo(QStringLiteral("A2"), QStringLiteral("Descripcion")).toString(), QStringLiteral("Dos y medio"));
        EXPECT_EQ(campo(QStringLiteral(" A1 "), QStringLiteral("PVP 1")).toString(), QStringLiteral("<ninguno>"));

        const HojaXls errores = LibroXls(hoja_prueba(QStringLiteral("calculadas.xls"))).lee_hoja(QStringLiteral("Errores"));
        try {
            importa_hoja(base(), errores, o);
            ADD_FAILURE() << "no error";
        } catch (const VqError& e) {
            // The message must place the cell twice, by name and by numbers: C3 is row 3, column
            // 3. It also carries the sheet name and the error text, so the user can find the cell.
            for (const char* t : { "C3", "'Errores'", "fila 3", "columna 3", "#DIV/0!" })
                EXPECT_TRUE(e.descripcion().contains(QString::fromUtf8(t))) << e.descripcion().toStdString();
        }
        EXPECT_EQ(campo(QStringLiteral("B1"), QStringLiteral("PVP 1")).toString(), QStringLiteral("<ninguno>"));
        // The error's column left out of the mapping: the rest imports.
        o.asignaciones.removeIf([](const AsignacionCampo& a) { return a.titulo == QStringLiteral("Precio"); });
        // An unreadable cell only matters when its column is mapped; with Precio gone, all three
        // rows are saved from the same sheet.
        EXPECT_EQ(importa_hoja(base(), errores, o).guardados, 3);

        const HojaXls largo = LibroXls(hoja_prueba(QStringLiteral("largo.xls"))).lee_hoja(QStringLiteral("Articulos"));
        // Fresh options are used here because o has lost its price mapping, and the price of L1 is
        // checked below.
        EXPECT_EQ(importa_hoja(base(), largo, opciones(Politica::Si)).guardados, 2);
        // The width is read from the table definition, so the expected text follows the field if
        // its size changes.
        const int ancho = base().tableDef(QStringLiteral("Articulos")).field(QStringLiteral("Descripcion"))->size;
        EXPECT_EQ(campo(QStringLiteral("L1"), QStringLiteral("Descripcion")).toString(), QString(ancho, u'L'));
        EXPECT_EQ(campo(QStringLiteral("L1"), QStringLiteral("PVP 1")).toDouble(), 2.5);
    }

    TEST_F(ImportaHoja, PricesOnlyTouchesPricesOfKnownCodes)
    {
        const HojaXls h = hoja({ { QStringLiteral("A1"), QStringLiteral("Otro"), QStringLiteral("7,5"), {} },
            { QStringLiteral("Z9"), QStringLiteral("Nadie"), QStringLiteral("3"), {} } });
        // With prices only, even Politica::Si adds no record: the unknown Z9 goes to
        // no_encontrados. The name of A1 stays as it was although its column is mapped and filled.
        const ResultadoImportacionExterna r = importa_hoja(base(), h, opciones(Politica::Si, true));
        EXPECT_EQ(r.guardados, 1);
        EXPECT_EQ(r.no_encontrados, 1);
        EXPECT_DOUBLE_EQ(db::toDouble(campo(QStringLiteral("A1"), QStringLiteral("PVP 1"))), 7.5);
        EXPECT_EQ(campo(QStringLiteral("A1"), QStringLiteral("Descripcion")).toString(), QStringLiteral("Antiguo"));
        EXPECT_EQ(articulos(), 1);
        EXPECT_EQ(texto_fin_importacion_externa(false, QStringLiteral("Articulos"), r, true),
            QStringLiteral(
                "Importación finalizada correctamente.\nCódigos no encontrados en Articulos (no importados): 1"));
    }

    TEST_F(ImportaHoja, ARefusedValueStopsEverythingAndNamesTheRow)
    {
        QList<QStringList> filas;
        for (int i = 1; i <= 8; ++i)
            filas << QStringList { QStringLiteral("N%1").arg(i), QStringLiteral("Uno"), QStringLiteral("%1").arg(i),
                {} };
        // Index 5 is the sixth record, N6, and hoja() numbers it 5 + 2 = 7. Five valid rows come
        // before it, so the run has something to undo.
        filas[5][2] = QStringLiteral("doce"); // sheet row 7
        try {
            importa_hoja(base(), hoja(filas), opciones(Politica::Si));
            ADD_FAILURE() << "the run went on";
        } catch (const VqError& e) {
            const QString t = QString::fromUtf8(e.what());
            // The blank after the 7 keeps a row such as 70 from matching. The message names the
            // table field, PVP 1, not the sheet title Precio.
            EXPECT_TRUE(t.contains(QStringLiteral("fila 7 ")) && t.contains(QStringLiteral("'PVP 1'"))) << e.what();
        }
        // Only A1 remains, so N1 to N5 are gone too: the import is all or nothing.
        EXPECT_EQ(articulos(), 1);
        // The failed run must also close its transaction; one left open would take in whatever is
        // written next.
        EXPECT_EQ(base().transactionDepth(), 0);
    }

    TEST_F(ImportaHoja, KeyColumnAndTitleOnlySheet)
    {
        EXPECT_EQ(campo_clave_importacion(base(), QStringLiteral("Articulos")), QStringLiteral("Referencia"));
        EXPECT_FALSE(campos_importacion(base(), QStringLiteral("Articulos")).contains(QStringLiteral("Linea")));
        EXPECT_EQ(campos_importacion(base(), QStringLiteral("Familias")).value(0), QStringLiteral("Codigo"));
        OpcionesImportacionExterna o = opciones(Politica::Si);
        const QStringList titulos { QStringLiteral("Precio"), QStringLiteral("Ref"), QStringLiteral("Ref") };
        // Positions count from 0. The key field maps to "Ref", which appears at 1 and 2, and the
        // first one wins.
        EXPECT_EQ(columna_clave(titulos, o.asignaciones, QStringLiteral("Referencia")), 1);
        o.asignaciones[0].titulo = QStringLiteral("Codigo");
        // The key is now mapped to a title the sheet does not have, and -1 reports that there is
        // no key column.
        EXPECT_EQ(columna_clave(titulos, o.asignaciones, QStringLiteral("Referencia")), -1);
        // A sheet with titles and no rows is a normal run that saves nothing, not an error.
        EXPECT_EQ(importa_hoja(base(), hoja({}), opciones(Politica::Si)).guardados, 0);
    }

    TEST_F(ImportaHoja, FamiliesFromTheWorkbook)
    {
        LibroXls libro(hoja_prueba(QStringLiteral("articulos.xls")));
        // Only the table and the mapping are set; the policy and the prices-only switch keep their
        // defaults.
        OpcionesImportacionExterna o;
        o.tabla = QStringLiteral("Familias");
        o.asignaciones = { { QStringLiteral("Codigo"), QStringLiteral("Codigo") },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre") } };
        EXPECT_EQ(importa_hoja(base(), libro.lee_hoja(QStringLiteral("Familias")), o).guardados, 2);
        // The sheet gives the code as text, yet the record is found by the number 2.
        EXPECT_EQ(base()
                      .openRecordset(
                          QStringLiteral("SELECT Nombre FROM Familias WHERE Codigo=2"), db::RecordsetType::Snapshot)
                      ->value(0)
                      .toString(),
            QStringLiteral("Comidas"));
    }

} // namespace
} // namespace vq::integraciones
