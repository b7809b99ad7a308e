/*
 * Tests the schema-update driver and its log on an old company file. Steps go in through
 * registra_paso; ejecuta_actualizaciones_bd runs the due ones by their order number, returns the
 * names it applied, and comprueba_actualizacion reads or writes those names in the Actualizaciones
 * table. The fixture's steps alter Familias and append their name to a list, so a test can compare
 * what the driver reports, what really ran and what the file holds. Errors depend on two things
 * together: the frame of the step and the CapturaErrores switch in the shared state. Later tests
 * cover a missing log, two terminals on one file and a run with no company named.
 */
#include "platform/error.h"
#include "tests/schema/empresa_antigua.h"

#include <QFile>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace vq;
using namespace vq::schema;

namespace {

// Familias starts with codes 1 and 2, and several tests lean on that: the row count of 2, the sum
// of 14 and the refused duplicate of code 1.
class Actualizaciones : public test::EmpresaAntigua {
protected:
    void SetUp() override
    {
        // An old company file: base tables only, a few rows.
        EmpresaAntigua::SetUp();
        auto base = abre();
        base->execute(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (1, 'BEBIDAS')"));
        base->execute(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (2, 'COMIDAS')"));
    }
    // The last argument chooses the mode: true asks whether the name is in the log and writes
    // nothing, false records it.
    bool registrado(const QString& nombre) { return comprueba_actualizacion(*abre(), nombre, true); }
    // Returns the first column of the first row as a number, read through a connection of its own,
    // so the query should be one that yields a row, such as a Count or Sum.
    int64_t cuenta(const QString& sql)
    {
        auto base = abre();
        return base->openRecordset(sql, db::RecordsetType::Snapshot)->value(0).toLongLong();
    }

    // A step that adds a Long field to Familias and notes its run.
    PasoActualizacion paso(int orden, const QString& nombre, QStringList* corridos, Marco marco = Marco::SalidaTrap)
    {
        PasoActualizacion p;
        p.orden = orden;
        p.procedimiento = QStringLiteral("prueba_") + nombre;
        p.nombre_log = nombre;
        p.marco = marco;
        // The driver calls this after paso() has returned, so the name is captured by value. The
        // list is captured as a bare pointer and must outlive the runs of the step.
        p.ejecuta = [=](ContextoPaso& c) {
            c.sql(QStringLiteral("ALTER TABLE Familias ADD COLUMN %1 Long").arg(nombre));
            // Comes after the ALTER, so a statement that throws leaves the name out of the list.
            if (corridos)
                *corridos << nombre;
        };
        return p;
    }
};

TEST_F(Actualizaciones, LogFindsNamesWithoutCaseAndKeepsOneRowPerName)
{
    auto base = abre();
    EXPECT_FALSE(comprueba_actualizacion(*base, QStringLiteral("comprueba_campos6"), true));
    EXPECT_TRUE(comprueba_actualizacion(*base, QStringLiteral("comprueba_campos6"), false));
    // Recording a name that is there already still answers true and adds no row; the count below
    // stays at 1.
    EXPECT_TRUE(comprueba_actualizacion(*base, QStringLiteral("comprueba_campos6"), false));
    EXPECT_TRUE(comprueba_actualizacion(*base, QStringLiteral("COMPRUEBA_Campos6"), true));
    // The whole name has to match: this is the recorded name without its final 6.
    EXPECT_FALSE(comprueba_actualizacion(*base, QStringLiteral("comprueba_campos"), true));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Actualizaciones")), 1);
    // A quote in a name is data, not SQL.
    EXPECT_FALSE(comprueba_actualizacion(*base, QStringLiteral("x' OR 'a'='a"), true));
}

TEST_F(Actualizaciones, LogKeepsNamesLongerThanItsColumn)
{
    const QString largo = QStringLiteral("comprueba_NoImpTicketFinal");
    // Guards the premise of the test: a name shortened by a later edit could fit the column and
    // the checks below would prove nothing.
    ASSERT_EQ(largo.size(), 26);
    auto base = abre();
    comprueba_actualizacion(*base, largo, false);
    EXPECT_TRUE(comprueba_actualizacion(*base, largo, true));
    // The second recording must recognise the long name as present, or the count would be 2.
    comprueba_actualizacion(*base, largo, false);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Actualizaciones")), 1);
}

TEST_F(Actualizaciones, FileWithoutLogAnswersNotRecordedAndRecordsNothing)
{
    abre()->dropTable(QStringLiteral("Actualizaciones"));
    auto base = abre();
    EXPECT_FALSE(comprueba_actualizacion(*base, QStringLiteral("notas"), true));
    // True here does not mean that a row was written: with no log table the call answers true, and
    // the table is not created on the way.
    EXPECT_TRUE(comprueba_actualizacion(*base, QStringLiteral("notas"), false));
    EXPECT_FALSE(base->tableExists(QStringLiteral("Actualizaciones")));
}

TEST_F(Actualizaciones, DriverRunsStepsInOrderOnceAndStopsAtTheGuard)
{
    QStringList corridos;
    // Registered out of order on purpose. The numbers 1, 2 and 38 decide the sequence, not the
    // calls.
    registra_paso(paso(38, kGuardaActualizaciones, &corridos));
    registra_paso(paso(2, QStringLiteral("notas"), &corridos));
    registra_paso(paso(1, QStringLiteral("almacen"), &corridos));
    registra_paso(paso(2, QStringLiteral("imagenPie"), &corridos)); // replaces "notas"

    const QStringList esperado { QStringLiteral("almacen"), QStringLiteral("imagenPie"), kGuardaActualizaciones };
    EXPECT_EQ(ejecuta_actualizaciones_bd(ruta), esperado);
    EXPECT_EQ(corridos, esperado);
    for (const QString& n : esperado)
        EXPECT_TRUE(registrado(n)) << n.toStdString();
    // Adding three columns must leave the two family rows in place.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Familias")), 2);

    // Again: nothing runs and nothing changes.
    corridos.clear();
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).isEmpty());
    EXPECT_TRUE(corridos.isEmpty());

    // The guard alone stops the driver, whatever else the log lacks.
    abre()->execute(
        QStringLiteral("DELETE FROM Actualizaciones WHERE [Numero Actualizacion] <> ?"), { kGuardaActualizaciones });
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).isEmpty());
    EXPECT_TRUE(corridos.isEmpty());
}

TEST_F(Actualizaciones, RecordedStepsAreSkippedUntilTheGuard)
{
    QStringList corridos;
    registra_paso(paso(1, QStringLiteral("almacen"), &corridos));
    registra_paso(paso(38, kGuardaActualizaciones, &corridos));
    // Recorded in capitals while the step is called "almacen": the driver's lookup ignores case
    // too, so just the guard is left to run.
    comprueba_actualizacion(*abre(), QStringLiteral("ALMACEN"), false);
    EXPECT_EQ(ejecuta_actualizaciones_bd(ruta), QStringList { kGuardaActualizaciones });
}

TEST_F(Actualizaciones, StepsAfterTheGuardReachFilesThatRecordedIt)
{
    QStringList corridos;
    registra_paso(paso(1, QStringLiteral("almacen"), &corridos));
    registra_paso(paso(38, kGuardaActualizaciones, &corridos));
    PasoActualizacion propio = paso(39, QStringLiteral("notas"), &corridos);
    // Lets the step run in a file where the guard is already recorded; without it the driver would
    // stop before reaching order 39.
    propio.tras_guarda = true;
    registra_paso(propio);
    // Now the file looks finished but lacks "almacen", which must stay unapplied because its step
    // comes before the guard.
    comprueba_actualizacion(*abre(), kGuardaActualizaciones, false);

    EXPECT_EQ(ejecuta_actualizaciones_bd(ruta), QStringList { QStringLiteral("notas") });
    // A step after the guard is still logged under its own name, and that keeps it from running
    // twice.
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).isEmpty());
    EXPECT_EQ(corridos, QStringList { QStringLiteral("notas") });
    EXPECT_FALSE(registrado(QStringLiteral("almacen")));
}

TEST_F(Actualizaciones, FailedStepLeavesNothingAndRunsAgain)
{
    for (const bool captura : { true, false }) {
        SCOPED_TRACE(captura);
        // The first round uses the file from the fixture. The second finds it deleted by the end
        // of the loop and builds it again.
        if (!QFile::exists(ruta))
            SetUp();
        estado().CapturaErrores = captura;
        bool falla = true;
        QStringList corridos;
        PasoActualizacion roto = paso(1, QStringLiteral("almacen"), &corridos);
        // Captures by reference, so changing falla later alters the registered step. The next
        // round registers new steps under orders 1 and 2 before it runs the driver, replacing the
        // ones that refer to this round's variables.
        roto.ejecuta = [&](ContextoPaso& c) {
            c.sql(QStringLiteral("ALTER TABLE Familias ADD COLUMN almacen Long"));
            c.sql(QStringLiteral("UPDATE Familias SET almacen = 7"));
            // Fails after two statements have succeeded, so the checks below show that both the
            // new column and the update are undone.
            if (falla)
                c.sql(QStringLiteral("ALTER TABLE NoExiste ADD COLUMN x Long"));
            corridos << QStringLiteral("almacen");
        };
        registra_paso(roto);
        registra_paso(paso(2, QStringLiteral("notas"), &corridos));

        // The exit-trap frame keeps the failure inside the step, trapping on or off.
        EXPECT_EQ(ejecuta_actualizaciones_bd(ruta), QStringList { QStringLiteral("notas") });
        EXPECT_FALSE(abre()->fieldExists(QStringLiteral("Familias"), QStringLiteral("almacen")));
        EXPECT_FALSE(registrado(QStringLiteral("almacen")));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Familias")), 2);

        falla = false;
        EXPECT_EQ(ejecuta_actualizaciones_bd(ruta), QStringList { QStringLiteral("almacen") });
        // Two rows with 7 in each give 14.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Sum(almacen) FROM Familias")), 14);
        TearDown();
        // The database's write-ahead and shared-memory files go with it, so that the next round
        // does not open a new file beside old leftovers.
        for (const char* sufijo : { "", "-wal", "-shm" })
            QFile::remove(ruta + QLatin1String(sufijo));
    }
}

TEST_F(Actualizaciones, ContinueOnErrorFrameFollowsTheTrappingSwitch)
{
    QStringList corridos;
    PasoActualizacion p = paso(1, QStringLiteral("notas"), &corridos, Marco::ContinuaError);
    p.ejecuta = [&](ContextoPaso& c) {
        c.sql(QStringLiteral("ALTER TABLE Familias ADD COLUMN Nombre Text(10)")); // exists already
        c.sql(QStringLiteral("ALTER TABLE Familias ADD COLUMN notas Long"));
        corridos << QStringLiteral("notas");
    };
    registra_paso(p);
    registra_paso(paso(2, QStringLiteral("imagenPie"), &corridos));

    // Off: the failure leaves the step, ends the run and reaches the caller.
    estado().CapturaErrores = false;
    EXPECT_THROW(ejecuta_actualizaciones_bd(ruta), VqError);
    // The first statement threw, so the lambda never reached its append.
    EXPECT_TRUE(corridos.isEmpty());
    EXPECT_FALSE(registrado(QStringLiteral("notas")));
    EXPECT_FALSE(registrado(QStringLiteral("imagenPie")));

    // On: the failing statement is skipped and the step is recorded.
    estado().CapturaErrores = true;
    const QStringList todos { QStringLiteral("notas"), QStringLiteral("imagenPie") };
    EXPECT_EQ(ejecuta_actualizaciones_bd(ruta), todos);
    // This column comes from the statement after the failing one, which shows that the step
    // carried on past it.
    EXPECT_TRUE(abre()->fieldExists(QStringLiteral("Familias"), QStringLiteral("notas")));
}

TEST_F(Actualizaciones, ErrorBoxFrameShowsTheErrorAndMayRecordAnyway)
{
    PasoActualizacion caja = paso(1, QStringLiteral("accesoCamareros"), nullptr, Marco::CajaError);
    // The failed step goes into the log even so, yet the driver does not list it among the applied
    // names: the result is empty while registrado() answers true.
    caja.registra_tras_fallo = true;
    caja.ejecuta = [](ContextoPaso& c) { c.sql(QStringLiteral("ALTER TABLE NoExiste ADD COLUMN x Long")); };
    registra_paso(caja);
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).isEmpty());
    EXPECT_EQ(env.windows().shown().size(), 1);
    // Shown once the run let the write lock go.
    EXPECT_TRUE(env.windows().shownInTransaction().isEmpty());
    EXPECT_TRUE(registrado(QStringLiteral("accesoCamareros")));
}

TEST_F(Actualizaciones, IdiomsCheckExactNamesAndSkipDuplicateKeys)
{
    auto base = abre();
    // Built without the second argument, so errors leave the context as exceptions.
    ContextoPaso c(*base);
    EXPECT_TRUE(c.existe_tabla(QStringLiteral("Familias")));
    // Unlike the log, these checks respect letter case.
    EXPECT_FALSE(c.existe_tabla(QStringLiteral("familias")));
    EXPECT_TRUE(c.existe_campo(QStringLiteral("Familias"), QStringLiteral("Nombre")));
    EXPECT_FALSE(c.existe_campo(QStringLiteral("Familias"), QStringLiteral("nombre")));
    EXPECT_THROW(c.existe_campo(QStringLiteral("NoExiste"), QStringLiteral("x")), VqError);
    EXPECT_TRUE(c.existe_indice(QStringLiteral("Actualizaciones"), QStringLiteral("ACT_NUM")));
    EXPECT_FALSE(c.existe_indice(QStringLiteral("Actualizaciones"), QStringLiteral("act_num")));

    // A duplicate key is skipped quietly; with fail-on-error it is refused.
    EXPECT_EQ(c.sql(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (1, 'OTRA')")), 0);
    EXPECT_THROW(c.sql(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (1, 'OTRA')"), true), VqError);
    EXPECT_THROW(c.sql(QStringLiteral("ALTER TABLE Familias ADD COLUMN Nombre Long")), VqError);

    // With true the context continues on error: a failing statement returns 0 instead of throwing.
    ContextoPaso sigue(*base, true);
    // The question itself fails, since the table is missing, and the answer becomes true. A step
    // that adds a field when the answer is false therefore skips the addition.
    EXPECT_TRUE(sigue.existe_campo(QStringLiteral("NoExiste"), QStringLiteral("x")));
    EXPECT_EQ(sigue.sql(QStringLiteral("ALTER TABLE Familias ADD COLUMN Nombre Long")), 0);
}

TEST_F(Actualizaciones, SecondTerminalWaitsAndAppliesNothingTwice)
{
    std::atomic<int> ejecuciones { 0 };
    PasoActualizacion lento;
    lento.orden = 1;
    lento.nombre_log = QStringLiteral("almacen");
    lento.ejecuta = [&](ContextoPaso& c) {
        ++ejecuciones;
        c.sql(QStringLiteral("ALTER TABLE Familias ADD COLUMN almacen Long"));
        // Keeps the first run busy for 300 ms. The second thread starts about 50 ms after the
        // first, so it normally arrives while the step is still in progress.
        QThread::msleep(300);
    };
    registra_paso(lento);
    PasoActualizacion guarda = paso(38, kGuardaActualizaciones, nullptr);
    registra_paso(guarda);

    QStringList a, b;
    std::thread t1([&] { a = ejecuta_actualizaciones_bd(ruta); });
    QThread::msleep(50);
    std::thread t2([&] { b = ejecuta_actualizaciones_bd(ruta); });
    t1.join();
    t2.join();
    EXPECT_EQ(ejecuciones.load(), 1);
    // Two names in total, "almacen" and the guard, whichever thread applied them. The lists are
    // read after both joins, so no thread is still writing to them.
    EXPECT_EQ(a.size() + b.size(), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Actualizaciones")), 2);
}

TEST_F(Actualizaciones, NoCompanyNamed)
{
    registra_paso(paso(1, QStringLiteral("almacen"), nullptr));
    estado().CapturaErrores = true;
    EXPECT_TRUE(ejecuta_actualizaciones_bd().isEmpty());
    estado().CapturaErrores = false;
    EXPECT_THROW(ejecuta_actualizaciones_bd(), VqError);
    // Without an argument the driver takes the company from FicheroEmpresa. While that is unset,
    // the trapping switch decides between an empty result and an exception.
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    EXPECT_EQ(ejecuta_actualizaciones_bd(), QStringList { QStringLiteral("almacen") });
}

} // namespace
