// The incremental upgrade steps, each on a small company file: a new one
// (base tables only) and a partly upgraded one; running a step twice changes
// nothing.
#include "core/iban.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "schema/actualizaciones.h"
#include "schema/pasos.h"
#include "schema/pasos_incrementales_comun.h"
#include "schema/tablasbase.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::schema;
using db::FieldType;

namespace {

// Runs upgrade steps by name against a company database made anew for each test, then the driver
// that runs the whole list. SetUp brings the file to the state the steps expect, a test adds its
// own rows or columns, and ejecuta puts a step through its question and its transaction. The
// reading helpers then look at the schema, the data and the stored settings. The database helpers
// share the one connection in base, so a step sees what an earlier one committed. The last test
// does without the fixture, because the driver opens the file itself from its path.
class PasosIncrementales : public ::testing::Test {
protected:
    // Rows are left to the tests: a step that fills existing rows shows its effect only if the
    // test inserts them before running it.
    void SetUp() override
    {
        db::OpenOptions o;
        o.create = true;
        base = db::Database::open(env.path(QStringLiteral("01.MDB")), o);
        crea_tablas_base(*base, TipoBase::Empresa);
        // Tables and fields that earlier steps add before these run.
        base->execute(
            QStringLiteral("CREATE TABLE [Turnos] (Codigo AUTOINCREMENT, Nombre VarChar(50), Primary Key(Codigo))"));
        base->execute(QStringLiteral("CREATE TABLE [Salones] (Codigo Long, Nombre VarChar(40))"));
        base->execute(
            QStringLiteral("CREATE TABLE [Comandos TPV] (Comando VarChar(40), Texto VarChar(40), Tamaño Long)"));
        // Contra starts at 4 characters and Notas, below, at 25, so that the widening tests have
        // something to widen.
        base->execute(QStringLiteral("ALTER TABLE [Camareros] ADD COLUMN [Contra] text(4)"));
        base->execute(QStringLiteral("ALTER TABLE [Cabecera Tickets de Venta] ADD COLUMN [Notas] text(25)"));
        // comprueba_campos6 reads this Yes/No column to fill the articles' impresora, so it has to
        // exist before that step runs.
        base->execute(QStringLiteral("ALTER TABLE [Articulos] ADD COLUMN [No Segunda Impresora] yesno"));
    }

    // Finds a step by its log name. The list is static, so the returned reference stays valid
    // after the call. An unknown name throws, so a misspelt step fails the test instead of being
    // passed over.
    const PasoActualizacion& paso(const QString& nombre)
    {
        static const QList<PasoActualizacion> pasos = pasos_incrementales();
        for (const auto& p : pasos)
            if (p.nombre_log == nombre)
                return p;
        throw std::runtime_error("paso desconocido");
    }
    void ejecuta(const QString& nombre)
    {
        // As the driver runs it: its question first, then the step under
        // the write lock.
        const PasoActualizacion p = paso(nombre);
        // A step without a question leaves antes empty, and calling an empty std::function would
        // throw. The question has to come before the Transaction below: the IBAN test checks that
        // no window was shown inside one.
        if (p.antes)
            p.antes(*base);
        ContextoPaso c(*base, false);
        db::Transaction t(*base);
        p.ejecuta(c);
        // Reached only when the step returns normally; a step that throws leaves ejecuta before
        // its work is committed.
        t.commit();
    }
    // Returns a pointer into m_def, or nullptr when the table has no such field. The next call
    // overwrites m_def, so use the result at once and don't keep it across two calls.
    const db::FieldDef* campo(const QString& tabla, const QString& nombre)
    {
        m_def = base->tableDef(tabla);
        return m_def.field(nombre);
    }
    int64_t filas(const QString& tabla)
    {
        auto rs
            = base->openRecordset(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tabla), db::RecordsetType::Snapshot);
        return db::toLong(rs->value(0));
    }
    // Gives the first column of the first row. A query without rows gives an invalid QVariant, so
    // callers expecting 0 or an empty text pass another fallback (-1 or "x") to tell a stored
    // value from a missing one.
    QVariant valor(const QString& sql)
    {
        auto rs = base->openRecordset(sql, db::RecordsetType::Snapshot);
        return rs->eof() ? QVariant() : rs->value(0);
    }
    QString opcion(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }

    // Declared before base on purpose: members are destroyed in reverse order, so the database
    // closes before the environment that holds its path goes away.
    test::TestEnvironment env;
    std::unique_ptr<db::Database> base;
    // Keeps the definition alive for the pointer that campo hands out; a local one would leave it
    // dangling.
    db::TableDef m_def;
};

TEST_F(PasosIncrementales, DriverListHasEveryStepOfThisGroupInOrder)
{
    const auto pasos = pasos_incrementales();
    QStringList nombres;
    int anterior = 0;
    for (const auto& p : pasos) {
        // Strictly greater, starting from 0: every order number must be positive, and two steps
        // can't share one.
        EXPECT_GT(p.orden, anterior);
        anterior = p.orden;
        nombres << p.nombre_log;
        EXPECT_TRUE(bool(p.ejecuta)) << p.nombre_log.toStdString();
    }
    // Adding or removing a step in this group means changing this count.
    EXPECT_EQ(pasos.size(), 35);
    EXPECT_EQ(nombres.first(), QStringLiteral("HistoricoDocumentos"));
    // The guard closes the group, so a new step has to be numbered before it.
    EXPECT_EQ(nombres.last(), kGuardaActualizaciones);
    EXPECT_TRUE(nombres.contains(QStringLiteral("comprueba_NoImpTicketFinal")));
}

TEST_F(PasosIncrementales, ArticleColumnsAddedInOrderAndTwiceIsHarmless)
{
    // The second round runs the same five steps on columns that now exist; adding one again would
    // fail or change the list compared below.
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const char* n : { "comprueba_NoImpTicketFinal", "comprueba_enlaceWeb4", "comprueba_enlaceWeb",
                 "comprueba_enlaceWeb2", "AlergenosApi" })
            ejecuta(QString::fromUtf8(n));
    const auto def = base->tableDef(QStringLiteral("Articulos"));
    QStringList nombres;
    for (const auto& f : def.fields)
        nombres << f.name;
    const QStringList esperados = { "noImpFinal", "ventaLocal", "subidaweb", "modificadoWeb", "descripcionWeb",
        "descripcionCortaWeb", "gluten", "Pescado", "Huevos", "Frutos", "Cacahuetes", "Soja", "Sesamo", "Lacteos",
        "Apio", "Crustaceos", "Mostaza", "Moluscos", "Azufre", "Altramuces" };
    // Compares everything from noImpFinal to the end of the table, so a column out of place,
    // repeated or added after Altramuces fails too.
    EXPECT_EQ(nombres.mid(nombres.indexOf(QStringLiteral("noImpFinal"))), esperados);
    EXPECT_EQ(def.field(QStringLiteral("gluten"))->type, FieldType::Boolean);
    EXPECT_EQ(def.field(QStringLiteral("descripcionWeb"))->type, FieldType::Memo);
}

TEST_F(PasosIncrementales, PartlyUpgradedArticlesGetTheRest)
{
    // Two of the fourteen allergen columns are already there. The step has to test each column by
    // itself: stopping at the first one found would leave out Altramuces, the last.
    base->execute(QStringLiteral("ALTER TABLE [Articulos] ADD COLUMN [gluten] yesno"));
    base->execute(QStringLiteral("ALTER TABLE [Articulos] ADD COLUMN [Pescado] yesno"));
    ejecuta(QStringLiteral("AlergenosApi"));
    EXPECT_NE(campo(QStringLiteral("Articulos"), QStringLiteral("Altramuces")), nullptr);
}

TEST_F(PasosIncrementales, TurnosTerminalSetToZeroAndWaitsForTheTable)
{
    base->execute(QStringLiteral("INSERT INTO [Turnos] (Nombre) VALUES ('Turno 1')"));
    ejecuta(QStringLiteral("comprueba_TurnosCaja"));
    // The shift was inserted before the column existed, so the step must fill old rows and not
    // just declare the column. The -1 keeps a Null from passing as 0.
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Terminal FROM Turnos")), -1), 0);
    ejecuta(QStringLiteral("comprueba_TurnosCaja"));

    // Without the table the step must raise an error; returning quietly would look the same as
    // having done its work.
    base->execute(QStringLiteral("DROP TABLE [Turnos]"));
    EXPECT_THROW(ejecuta(QStringLiteral("comprueba_TurnosCaja")), VqError);
}

TEST_F(PasosIncrementales, GuardStepCatchesUpTheShiftTerminal)
{
    base->execute(QStringLiteral("INSERT INTO [Comandos TPV] VALUES ('Nuevo Ticket', 'Nuevo Ticket', 1)"));
    base->execute(QStringLiteral("INSERT INTO [Comandos TPV] VALUES ('Impresora 2', 'Impresora 2', 1)"));
    base->execute(QStringLiteral("INSERT INTO [Comandos TPV] VALUES ('Comprobante', 'Comprobante', 1)"));
    // comprueba_TurnosCaja hasn't run on this file, so the Terminal column and the record checked
    // below can come only from the guard step.
    ejecuta(kGuardaActualizaciones);
    EXPECT_NE(campo(QStringLiteral("Turnos"), QStringLiteral("Terminal")), nullptr);
    EXPECT_TRUE(comprueba_actualizacion(*base, QStringLiteral("comprueba_TurnosCaja"), true));
    // The rows are found by Comando, which stays as it was; only the shown text changes, here to
    // one with three blanks between the words.
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Texto FROM [Comandos TPV] WHERE Comando='Nuevo Ticket'"))),
        QStringLiteral("Nuevo   Ticket"));
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Texto FROM [Comandos TPV] WHERE Comando='Impresora 2'"))),
        QStringLiteral("Cocina"));
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Tamaño FROM [Comandos TPV] WHERE Comando='Comprobante'"))), 6);
}

TEST_F(PasosIncrementales, TerminalesOneRowAndSettingKeptWhenChosen)
{
    ejecuta(QStringLiteral("comprueba_Terminales"));
    ejecuta(QStringLiteral("comprueba_Terminales"));
    // Still one row after two runs: the step must not add its terminal again.
    EXPECT_EQ(filas(QStringLiteral("Terminales")), 1);
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Descripcion FROM Terminales WHERE idTerminales=1"))),
        QStringLiteral("Terminal Principal"));
    // The setting joins the terminal's number and its description, "1" and "Terminal Principal",
    // with " - ".
    EXPECT_EQ(opcion(QStringLiteral("TerminalActivo")), QStringLiteral("1 - Terminal Principal"));
}

TEST_F(PasosIncrementales, FlagOfTicketsDefaultsToZero)
{
    base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero) VALUES (1)"));
    ejecuta(QStringLiteral("noEditar"));
    ejecuta(QStringLiteral("noEditar"));
    // Ticket 1 was there before the step and had to be filled; ticket 2, inserted afterwards
    // without the column, gets its "0" from the column's default. Both ways are needed.
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT flag FROM [Cabecera Tickets de Venta] WHERE Numero=1"))), "0");
    base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero) VALUES (2)"));
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT flag FROM [Cabecera Tickets de Venta] WHERE Numero=2"))), "0");
    EXPECT_EQ(campo(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("flag"))->size, 1);
}

TEST_F(PasosIncrementales, ColoursAndReaderPortKeepWhatTheUserChose)
{
    // Saved before the steps run, as a user's own choices would be. The two background colours are
    // left unset, so those must receive the steps' defaults.
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("rediff"), QStringLiteral("COM3"));
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ColorTextoTactil"), QStringLiteral("255"));
    ejecuta(QStringLiteral("coloresFondo"));
    ejecuta(QStringLiteral("tarjetaRdif"));
    ejecuta(QStringLiteral("imagenPuestos"));
    EXPECT_EQ(opcion(QStringLiteral("rediff")), QStringLiteral("COM3"));
    EXPECT_EQ(opcion(QStringLiteral("ColorTextoTactil")), QStringLiteral("255"));
    EXPECT_EQ(opcion(QStringLiteral("ColorFondoTactil")), QStringLiteral("16744448"));
    EXPECT_EQ(opcion(QStringLiteral("ColorFondoBotones")), QStringLiteral("16578498"));
    // rediff names two things: the reader's port in the settings and a column of Camareros 40
    // characters wide.
    EXPECT_EQ(campo(QStringLiteral("Camareros"), QStringLiteral("rediff"))->size, 40);
    EXPECT_EQ(campo(QStringLiteral("Mesas"), QStringLiteral("Archivo Imagen Ocupado"))->size, 100);
}

TEST_F(PasosIncrementales, ReaderPortWrittenWhenNoneSet)
{
    ejecuta(QStringLiteral("tarjetaRdif"));
    // With nothing saved beforehand, the step writes COM1; the test above shows that it leaves an
    // existing COM3 alone.
    EXPECT_EQ(opcion(QStringLiteral("rediff")), QStringLiteral("COM1"));
}

TEST_F(PasosIncrementales, WaiterPermissionsInOrderAndContraWidenedKeepingValues)
{
    // A value filling all 4 characters of the old Contra shows that going to 12 keeps the data.
    base->execute(QStringLiteral("INSERT INTO Camareros (Codigo, Contra) VALUES (1, '1234')"));
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const char* n : { "accesoCamareros", "accesohistor", "BloquearAplazados", "accesoCamareros3" })
            ejecuta(QString::fromUtf8(n));
    const auto def = base->tableDef(QStringLiteral("Camareros"));
    QStringList nombres;
    for (const auto& f : def.fields)
        nombres << f.name;
    // The order comes from the four steps run in sequence; swapping two of them in the list above
    // would change it.
    const QStringList esperados
        = { "EliminarLinea", "CambiarDescripcion", "CambiarCantidad", "CambiarPrecio", "EliminarTicket",
              "UsarNavegacion", "Abono", "Destacado", "BlocTarifa", "BlocIngreso", "BloquearAplazados", "BloqCajon" };
    EXPECT_EQ(nombres.mid(nombres.indexOf(QStringLiteral("EliminarLinea"))), esperados);
    EXPECT_EQ(def.field(QStringLiteral("Contra"))->size, 12);
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Contra FROM Camareros WHERE Codigo=1"))), "1234");
}

TEST_F(PasosIncrementales, WideningNeverNarrows)
{
    // Wider than the 40 characters that combinados_ok gives the column elsewhere, so a step that
    // set the size without comparing would shrink it.
    base->execute(QStringLiteral("ALTER TABLE [Lineas Tickets de Venta] ALTER COLUMN Articulo varchar(60)"));
    // 55 characters fit in 60 but not in 40: had the column been narrowed, the text could not come
    // back whole.
    base->execute(QStringLiteral("INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo) VALUES (1, 1, ?)"),
        { QString(55, QLatin1Char('A')) });
    ejecuta(QStringLiteral("combinados_ok"));
    EXPECT_EQ(campo(QStringLiteral("Lineas Tickets de Venta"), QStringLiteral("Articulo"))->size, 60);
    EXPECT_EQ(campo(QStringLiteral("Lineas Facturas de Venta"), QStringLiteral("Articulo"))->size, 40);
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Articulo FROM [Lineas Tickets de Venta]"))).size(), 55);

    ejecuta(QStringLiteral("notas"));
    // Ten times the 25 characters that Notas had in SetUp, so this text fits only after the step
    // has widened the column.
    const QString nota(250, QLatin1Char('n'));
    base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Notas) VALUES (5, ?)"), { nota });
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Notas FROM [Cabecera Tickets de Venta] WHERE Numero=5"))), nota);
}

TEST_F(PasosIncrementales, NewTablesHoldOneSeedRow)
{
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const char* n : { "comprueba_Configuracion", "comprueba_impresoras", "ControlAcceso" })
            ejecuta(QString::fromUtf8(n));
    EXPECT_EQ(filas(QStringLiteral("Configuracion")), 1);
    // The seed row holds an empty text in ReceverEmail but Null in ReceverToken, and the two must
    // not be confused.
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT ReceverEmail FROM Configuracion")), "x"), QString());
    EXPECT_TRUE(db::isNull(valor(QStringLiteral("SELECT ReceverToken FROM Configuracion"))));
    EXPECT_EQ(filas(QStringLiteral("impresoras")), 1);
    EXPECT_EQ(
        db::toText(valor(QStringLiteral("SELECT impresora2 FROM impresoras"))), QStringLiteral("Impresora Cocina"));
    // Unlike the other tables here, this one starts empty. Two inserts then reach ID 2, which
    // shows that the column numbers itself from 1.
    EXPECT_EQ(filas(QStringLiteral("MotivoSalidas")), 0);
    base->execute(QStringLiteral("INSERT INTO MotivoSalidas (Motivo) VALUES ('Comida')"));
    base->execute(QStringLiteral("INSERT INTO MotivoSalidas (Motivo) VALUES ('Fin')"));
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT MAX(ID) FROM MotivoSalidas"))), 2);
    EXPECT_EQ(campo(QStringLiteral("ControlPersonal"), QStringLiteral("Hora"))->type, FieldType::Date);
}

TEST_F(PasosIncrementales, FooterPictureStoreAliasLoyaltyAndRoomColours)
{
    base->execute(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] (Codigo) VALUES (1)"));
    base->execute(QStringLiteral("INSERT INTO Clientes (Codigo) VALUES (1)"));
    base->execute(QStringLiteral("INSERT INTO Salones (Codigo) VALUES (1)"));
    // This table already has almacen, so the step must pass over it and still add the column to
    // the others, such as the purchase delivery note lines checked below.
    base->execute(QStringLiteral("ALTER TABLE [Lineas Pedidos a Proveedores] ADD COLUMN [almacen] single"));
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const char* n : { "imagenPie", "almacen", "comprueba_alias", "fidelizacion", "salonColor" })
            ejecuta(QString::fromUtf8(n));
    EXPECT_EQ(
        db::toLong(valor(QStringLiteral("SELECT [Vertical Imagen Pie] FROM [Formatos Impresion Documentos]")), -1), 0);
    EXPECT_EQ(campo(QStringLiteral("Formatos Impresion Documentos"), QStringLiteral("Archivo Imagen Pie"))->size, 100);
    EXPECT_NE(campo(QStringLiteral("Lineas Albaranes de Compra"), QStringLiteral("almacen")), nullptr);
    EXPECT_EQ(campo(QStringLiteral("Mesas"), QStringLiteral("alias"))->size, 40);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT fidelizacion FROM Clientes")), -1), 0);
    EXPECT_EQ(opcion(QStringLiteral("fidelizacion")), QStringLiteral("0"));
    // Room 1 existed before the step and room 2 is added after it, so the colour has to come both
    // from filling old rows and from the column's default.
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT [Color Fondo] FROM Salones"))), -2147483633LL);
    base->execute(QStringLiteral("INSERT INTO Salones (Codigo) VALUES (2)"));
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT [Color Fondo] FROM Salones WHERE Codigo=2"))), -2147483633LL);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT [Color Texto] FROM Salones WHERE Codigo=2")), -1), 0);
}

TEST_F(PasosIncrementales, ArticleOrderFollowsFirstIndexAndHistoricoIsZero)
{
    // Inserted out of order on purpose: by Referencia the order is A, B, C, so A gets 1 and C gets
    // 3, while numbering by insertion would give C 1 and A 2.
    for (const char* r : { "C", "A", "B" })
        base->execute(QStringLiteral("INSERT INTO Articulos (Referencia) VALUES (?)"), { QString::fromUtf8(r) });
    base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero) VALUES (1)"));
    // Ingresos has Historico beforehand, so the steps must accept a table that already holds the
    // column and go on to the rest.
    base->execute(QStringLiteral("ALTER TABLE [Ingresos] ADD COLUMN [Historico] integer"));
    ejecuta(QStringLiteral("comprueba_campos10"));
    ejecuta(QStringLiteral("comprueba_campos11"));
    ejecuta(QStringLiteral("comprueba_campos10"));
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Orden FROM Articulos WHERE Referencia='A'"))), 1);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Orden FROM Articulos WHERE Referencia='C'"))), 3);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Historico FROM [Cabecera Tickets de Venta]")), -1), 0);
    EXPECT_NE(campo(QStringLiteral("Recibos de Clientes"), QStringLiteral("Historico")), nullptr);
}

TEST_F(PasosIncrementales, IbanAskedOnceAndFilled)
{
    // Lower case on purpose: the codes stored below must still begin with ES.
    env.windows().answerInput(QStringLiteral("es"));
    base->execute(QStringLiteral(
        "INSERT INTO Clientes (Codigo, Entidad, Sucursal, DC, Cuenta) VALUES (1, '2100', '0418', '45', '0200051332')"));
    base->execute(QStringLiteral("INSERT INTO Clientes (Codigo) VALUES (2)"));
    base->execute(QStringLiteral("INSERT INTO Articulos (Referencia, [No Segunda Impresora]) VALUES ('A', -1)"));
    base->execute(QStringLiteral("INSERT INTO Articulos (Referencia, [No Segunda Impresora]) VALUES ('B', 0)"));
    ejecuta(QStringLiteral("comprueba_campos6"));
    // The second run must not ask again, as the count of input windows below shows.
    ejecuta(QStringLiteral("comprueba_campos6"));
    int preguntas = 0;
    for (const auto& s : env.windows().shown())
        if (s.kind == QStringLiteral("input")) {
            ++preguntas;
            EXPECT_EQ(s.title, QStringLiteral("Calculo IBAN"));
        }
    EXPECT_EQ(preguntas, 1);
    // Asked with no write lock held.
    EXPECT_TRUE(env.windows().shownInTransaction().isEmpty());
    // Only the country and the two check digits are stored, not the account. Customer 2 has no
    // account and gets an empty text.
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT IBAN FROM Clientes WHERE Codigo=1"))), QStringLiteral("ES91"));
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT IBAN FROM Clientes WHERE Codigo=2")), "x"), QString());
    EXPECT_NE(campo(QStringLiteral("Camareros"), QStringLiteral("IBAN")), nullptr);
    // Yes in the old column (-1) becomes printer 1 and No (0) becomes 0.
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT impresora FROM Articulos WHERE Referencia='A'"))), 1);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT impresora FROM Articulos WHERE Referencia='B'")), -1), 0);
}

TEST(CalculaIban, CheckDigitsOfTheAccountAsTyped)
{
    // Account, country, expected result. The country's letters count as numbers (E is 14, S is 28)
    // and go after the account, followed by 00. With an account of zeros that leaves 142800; its
    // remainder by 97 is 16, and 98 - 16 gives 82. With no country the remainder is 0, which gives
    // 98.
    const std::tuple<const char*, const char*, const char*> casos[] = {
        { "", "ES", "" },
        { "", "", "" },
        { "00000000000000000000", "ES", "ES82" },
        { "0000 0000 00 0000000000", "es", "ES82" },
        { "00000000000000000000", "", "98" },
        // Only blanks: not empty, so the check of nothing but the country.
        { " ", "ES", "ES82" },
        { "    ", "es", "ES82" },
    };
    for (const auto& [cuenta, pais, esperado] : casos)
        EXPECT_EQ(vq::calcula_iban(QString::fromUtf8(cuenta), QString::fromUtf8(pais)),
            QString::fromUtf8(esperado))
            << '"' << cuenta << "\" " << pais;
}

TEST_F(PasosIncrementales, BicTableSeededWithItsRowsAndCustomersFilled)
{
    base->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Entidad) VALUES (1, '0049')"));
    // Same number without its leading zeros: codes are matched as text, so '49' finds no bank and
    // the BIC becomes empty, while customer 3, with no Entidad, keeps Null.
    base->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Entidad) VALUES (2, '49')"));
    base->execute(QStringLiteral("INSERT INTO Clientes (Codigo) VALUES (3)"));
    ejecuta(QStringLiteral("comprueba_campos7"));
    ejecuta(QStringLiteral("comprueba_campos7"));
    // The full seed once, though the step ran twice.
    EXPECT_EQ(filas(QStringLiteral("BIC")), 97);
    // Compared to the letter: this name keeps its final blank, and the next one ends in the middle
    // of a word.
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Nombre FROM BIC WHERE NRBE='0049'"))),
        QStringLiteral("BANCO SANTANDER, S.A. "));
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Nombre FROM BIC WHERE NRBE='3056'"))),
        QStringLiteral("CAJA RURAL DE ALBACETE, SOCIEDAD COO"));
    EXPECT_EQ(
        db::toText(valor(QStringLiteral("SELECT BIC FROM Clientes WHERE Codigo=1"))), QStringLiteral("BSCHESMMXXX"));
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT BIC FROM Clientes WHERE Codigo=2")), "x"), QString());
    EXPECT_TRUE(db::isNull(valor(QStringLiteral("SELECT BIC FROM Clientes WHERE Codigo=3"))));
    EXPECT_EQ(campo(QStringLiteral("Clientes"), QStringLiteral("FechaFirma"))->type, FieldType::Date);
    EXPECT_EQ(campo(QStringLiteral("Articulos"), QStringLiteral("Articulo Bascula"))->type, FieldType::Boolean);
}

TEST_F(PasosIncrementales, RectifyingInvoiceTablesMatchTheirLayout)
{
    ejecuta(QStringLiteral("comprueba_campos9"));
    ejecuta(QStringLiteral("comprueba_campos9"));
    // These counts pin the layout of both header tables; a column added to either has to be
    // counted here.
    EXPECT_EQ(base->tableDef(QStringLiteral("Cabecera Facturas Rectificativas de Compra")).fields.size(), 16);
    EXPECT_EQ(base->tableDef(QStringLiteral("Cabecera Facturas Rectificativas de Venta")).fields.size(), 38);
    EXPECT_EQ(base->tableDef(QStringLiteral("Lineas Facturas Rectificativas de Venta")).indexes.first().name,
        QStringLiteral("LFV_NUM"));
    // Only Numero is given, so Matricula "0" and Moneda 1 below are the columns' own defaults.
    base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] (Numero) VALUES (1)"));
    EXPECT_EQ(
        db::toText(valor(QStringLiteral("SELECT Matricula FROM [Cabecera Facturas Rectificativas de Venta]"))), "0");
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Moneda FROM [Cabecera Facturas Rectificativas de Venta]"))), 1);
    // Leaving Matricula out is fine, but giving it an empty text is refused.
    EXPECT_ANY_THROW(base->execute(
        QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] (Numero, Matricula) VALUES (2, '')"),
        {}, db::ExecuteOptions { true }));
    base->execute(
        QStringLiteral("INSERT INTO [Lineas Facturas Rectificativas de Compra] (Numero, Linea) VALUES (1, 1)"));
    EXPECT_EQ(
        db::toText(valor(QStringLiteral("SELECT Matricula FROM [Lineas Facturas Rectificativas de Compra]"))), "0");
}

TEST_F(PasosIncrementales, HistoryFaceAndFranchiseTablesAndColumns)
{
    // comprueba_campos9 belongs in the round because it makes the rectifying invoice tables, one
    // of which is checked for its subido column below.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const char* n :
            { "HistoricoDocumentos", "historicoLogDb", "CamposFace", "comprueba_campos9", "ApiControles" })
            ejecuta(QString::fromUtf8(n));
    }
    EXPECT_EQ(base->tableDef(QStringLiteral("Historico_Cabecera")).fields.size(), 38);
    EXPECT_EQ(base->tableDef(QStringLiteral("Historico_Lineas")).fields.size(), 15);
    EXPECT_EQ(base->tableDef(QStringLiteral("Logusuarios")).fields.size(), 12);
    EXPECT_EQ(campo(QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("EntidadPublica"))->size, 1);
    EXPECT_TRUE(base->tableExists(QStringLiteral("ORGANISMOS")));
    EXPECT_NE(campo(QStringLiteral("Cabecera Facturas Rectificativas de Compra"), QStringLiteral("subido")), nullptr);
    EXPECT_NE(campo(QStringLiteral("Cabecera Pedidos a Proveedores"), QStringLiteral("subido")), nullptr);
    // One row after two rounds, so the seed isn't inserted again.
    EXPECT_EQ(filas(QStringLiteral("Franquicia")), 1);
}

} // namespace

namespace {

TEST(PasosDriver, NewCompanyFileRecordsEveryStep)
{
    test::TestEnvironment env;
    const QString ruta = env.path(QStringLiteral("02.MDB"));
    {
        // The inner block closes this connection before the driver opens the same file by its
        // path.
        db::OpenOptions o;
        o.create = true;
        auto base = db::Database::open(ruta, o);
        crea_tablas_base(*base, TipoBase::Empresa);
    }
    // Has to be set before the run, which asks for the country once.
    env.windows().answerInput(QStringLiteral("ES"));
    // The steps have to be registered before the driver is called, and not just this group: no one
    // adds Turnos by hand here, yet it must exist with its Terminal column at the end.
    registra_todos_los_pasos();
    ejecuta_actualizaciones_bd(ruta);
    // The country of the accounts was asked before the run took the lock.
    EXPECT_EQ(env.windows().shown().size(), 1);
    EXPECT_TRUE(env.windows().shownInTransaction().isEmpty());
    auto base = db::Database::open(ruta);
    for (const auto& p : pasos_incrementales())
        EXPECT_TRUE(comprueba_actualizacion(*base, p.nombre_log, true)) << p.nombre_log.toStdString();
    EXPECT_NE(base->tableDef(QStringLiteral("Turnos")).field(QStringLiteral("Terminal")), nullptr);
    // An empty list means that no step ran at the second opening, since all of them were recorded
    // at the first.
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).isEmpty());
}

} // namespace
