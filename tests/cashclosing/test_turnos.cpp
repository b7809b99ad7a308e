// The shifts file through its logic: the only shift, a new shift keeping what
// was shown, the waiters written with the shift, bad dates and times, the
// point of sale's changes, and a save killed half way.
#include "cashclosing/turnos.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/values.h"
#include "platform/paths.h"
#include "tests/cashclosing/empresa_cajas.h"
#include "tests/support/hijomatado.h"
#include "tests/documents/empresa_documentos.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

using namespace vq;
using caja::LogicaTurnos;
using test::m;

namespace {

// Fixture over a company file with two tills and three waiters. The helpers read the tables back
// with their own queries, so a test checks what reached the file and not what the logic object
// holds.
class Turnos : public test::EmpresaCajas {
protected:
    void SetUp() override
    {
        EmpresaCajas::SetUp();
        // Till 1 is "Barra", so the text "1 - Caja Principal" stored in the shipped shift matches
        // no till; the first test depends on that.
        tills({ { 1, "Barra" }, { 2, "Terraza" } });
        // Codes 1, 2 and 3 take positions 0, 1 and 2 in the waiters' list. marcado and
        // marca_camarero take the position, so 2 means Eva.
        for (const auto& [codigo, nombre] : { std::pair { 1, "Ana" }, { 2, "Luis" }, { 3, "Eva" } })
            carpeta.añade_fila(QStringLiteral("Camareros"), m({ { "Codigo", codigo }, { "Nombre", QString::fromUtf8(nombre) } }));
        // The file ships with terminal 1, "Terminal Principal".
    }
    // Shift 2, open, with waiters 1 and 2.
    void segundo_turno()
    {
        // The time sits on 30-12-1899, day zero of OLE dates, so only 16:30 counts. Camarero is a
        // single waiter's code as text, apart from the waiters marked in the next table.
        carpeta.añade_fila(QStringLiteral("Turnos"),
            m({ { "Codigo", 2 }, { "Nombre", QStringLiteral("Tarde") }, { "Estado", QStringLiteral("Abierto") },
                { "Hora", QDateTime(QDate(1899, 12, 30), QTime(16, 30)) }, { "Fecha", QDate(2024, 12, 20) },
                { "Camarero", QStringLiteral("2") }, { "Saldo inicial", 50.5 }, { "Caja", QStringLiteral("2 - Terraza") },
                { "Terminal", 1 } }));
        carpeta.añade_filas(QStringLiteral("Camareros a Turnos"),
            { m({ { "Camarero", 1 }, { "Turno", 2 } }), m({ { "Camarero", 2 }, { "Turno", 2 } }) });
    }
    // carga_listas goes first, so the lists are filled when carga shows a record. After
    // segundo_turno that record is shift 2, and the tests that save it count on that.
    std::unique_ptr<LogicaTurnos> abre()
    {
        auto l = std::make_unique<LogicaTurnos>();
        l->carga_listas();
        l->carga();
        return l;
    }
    // Sorted and without DISTINCT, so the order of writing does not matter and a waiter written
    // twice would show as a repeated code.
    QList<int> camareros_de(int turno)
    {
        QList<int> r;
        auto c = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT [Camarero] FROM [Camareros a Turnos] WHERE [Turno]=? ORDER BY [Camarero]"), { turno });
        for (; !c->eof(); c->moveNext())
            r << int(db::toLong(c->value(0)));
        return r;
    }
    // A shift that is not in the table gives an invalid QVariant, for which isNull() is true just
    // as for an empty column.
    QVariant turno(int codigo, const QString& columna)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM Turnos WHERE Codigo = ?"), db::RecordsetType::Snapshot, { codigo });
        return rs->eof() ? QVariant() : rs->value(columna);
    }
};

} // namespace

TEST_F(Turnos, TheOnlyShiftIsListedAndCannotBeDeleted)
{
    auto l = abre();
    ASSERT_EQ(l->filas().size(), 1);
    // The list pads the code to six digits; the Codigo field shows it plain, as "2" for shift 2.
    EXPECT_EQ(l->filas()[0].codigo, QStringLiteral("000001"));
    EXPECT_EQ(l->filas()[0].nombre, QStringLiteral("Turno 1"));
    EXPECT_EQ(l->texto(LogicaTurnos::Fecha), QString()) << "the first shift has no date";
    EXPECT_EQ(l->texto(LogicaTurnos::Hora), QStringLiteral("00:00:00"));
    EXPECT_EQ(l->cmbCaja(), QStringLiteral("1 - Caja Principal")) << "the stored text, though no till has it";
    EXPECT_EQ(l->terminales().first(), QStringLiteral("0 - [Sin Seleccionar]"));
    l->elimina_registro();
    EXPECT_EQ(env.windows().messages(), QStringList({ "Imposible eliminar, debe existir al menos un turno." }));
    // Saved as shown, the empty date stays empty and the till text unchanged.
    l->cambia_texto(LogicaTurnos::Nombre, QStringLiteral("Mañana"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_TRUE(turno(1, QStringLiteral("Fecha")).isNull());
    EXPECT_EQ(db::toText(turno(1, QStringLiteral("Caja"))), QStringLiteral("1 - Caja Principal"));
}

TEST_F(Turnos, ANewShiftIsClosedAndKeepsWhatWasShown)
{
    segundo_turno();
    auto l = abre();
    ASSERT_EQ(l->texto(LogicaTurnos::Codigo), QStringLiteral("2"));
    EXPECT_TRUE(l->marcado(0) && l->marcado(1) && !l->marcado(2));
    EXPECT_EQ(l->cmbTerminal(), QStringLiteral("1 - Terminal Principal"));
    // nuevo_registro takes the next code (2 + 1 = 3), sets Cerrado and moves the till to "1 -
    // Barra" and the terminal to 0. Time, date, waiter, opening balance and marked waiters stay as
    // shift 2 showed them.
    l->nuevo_registro();
    EXPECT_EQ(l->texto(LogicaTurnos::Codigo), QStringLiteral("3"));
    EXPECT_EQ(l->texto(LogicaTurnos::Estado), QStringLiteral("Cerrado"));
    EXPECT_EQ(l->cmbCaja(), QStringLiteral("1 - Barra"));
    EXPECT_EQ(l->cmbTerminal(), QStringLiteral("0 - [Sin Seleccionar]"));
    EXPECT_EQ(l->texto(LogicaTurnos::Hora), QStringLiteral("16:30:00"));
    EXPECT_EQ(l->texto(LogicaTurnos::Fecha), QStringLiteral("20-12-2024"));
    EXPECT_EQ(l->texto(LogicaTurnos::Camarero), QStringLiteral("2"));
    EXPECT_EQ(l->texto(LogicaTurnos::SaldoInicial), QStringLiteral("50,5"));
    l->cambia_texto(LogicaTurnos::Nombre, QStringLiteral("Noche"));
    ASSERT_TRUE(l->guarda_registro()) << env.windows().messages().join(u'|').toStdString();
    EXPECT_EQ(db::toText(turno(3, QStringLiteral("Estado"))), QStringLiteral("Cerrado"));
    EXPECT_EQ(turno(3, QStringLiteral("Fecha")).toDate(), QDate(2024, 12, 20));
    EXPECT_EQ(turno(3, QStringLiteral("Hora")).toDateTime().time(), QTime(16, 30));
    EXPECT_EQ(db::toLong(turno(3, QStringLiteral("Terminal"))), 0);
    EXPECT_EQ(camareros_de(3), QList<int>({ 1, 2 }));
    EXPECT_EQ(l->filas().last().codigo, QStringLiteral("000003"));
}

TEST_F(Turnos, TheWaitersAreRewrittenWithTheShift)
{
    segundo_turno();
    // Waiter 9 has no row in Camareros, so no mark stands for it. The save deletes the shift's
    // rows and writes the marks: {1, 2, 9} with Ana unmarked and Eva marked becomes {2, 3}.
    carpeta.añade_fila(QStringLiteral("Camareros a Turnos"), m({ { "Camarero", 9 }, { "Turno", 2 } }));
    auto l = abre();
    l->marca_camarero(0, false);
    l->marca_camarero(2, true);
    EXPECT_TRUE(l->modificado());
    // Terminal 5 is not in the file; the save stores the number read from the typed text.
    l->elige_terminal(QStringLiteral("5 - Tecleado"), false);
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(camareros_de(2), QList<int>({ 2, 3 }));
    EXPECT_EQ(db::toLong(turno(2, QStringLiteral("Terminal"))), 5);
}

TEST_F(Turnos, BadDateOrTimeStopsTheSave)
{
    segundo_turno();
    struct Caso {
        int campo;
        const char* texto;
        const char* mensaje;
    };
    // 31-02-2024 has the right form but is no day of the calendar, and 20-12-2024 is a good date
    // in the wrong field.
    const Caso casos[] = {
        { LogicaTurnos::Fecha, "31-02-2024", "Fecha incorrecta." },
        { LogicaTurnos::Fecha, "mañana", "Fecha incorrecta." },
        { LogicaTurnos::Hora, "25:00", "Hora incorrecta." },
        { LogicaTurnos::Hora, "20-12-2024", "Hora incorrecta." },
    };
    for (const Caso& c : casos) {
        auto l = abre();
        env.windows().clear();
        l->cambia_texto(c.campo, QString::fromUtf8(c.texto));
        EXPECT_FALSE(l->guarda_registro()) << c.texto;
        EXPECT_EQ(env.windows().messages(), QStringList({ QString::fromUtf8(c.mensaje) })) << c.texto;
        EXPECT_EQ(db::toText(turno(2, QStringLiteral("Nombre"))), QStringLiteral("Tarde"));
    }
    auto l = abre();
    l->cambia_texto(LogicaTurnos::Hora, QStringLiteral("8:05"));
    l->cambia_texto(LogicaTurnos::Fecha, QStringLiteral("01-01-2025"));
    l->cambia_texto(LogicaTurnos::SaldoInicial, QStringLiteral("12,5"));
    // sale_saldo rewrites the text with two decimals, "12,5" to "12,50"; the stored number is 12.5
    // either way.
    l->sale_saldo();
    EXPECT_EQ(l->texto(LogicaTurnos::SaldoInicial), QStringLiteral("12,50"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_DOUBLE_EQ(db::toDouble(turno(2, QStringLiteral("Saldo inicial"))), 12.5);
    EXPECT_EQ(turno(2, QStringLiteral("Hora")).toDateTime().time(), QTime(8, 5));
    EXPECT_EQ(turno(2, QStringLiteral("Fecha")).toDate(), QDate(2025, 1, 1));
}

TEST_F(Turnos, WhatThePointOfSaleChangedIsNotOverwritten)
{
    segundo_turno();
    auto l = abre();
    // The closing closes the shift while the form shows it open.
    auto otra = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
    // A second connection writes after the shift was loaded, so the form still holds Abierto and
    // waiter 2. The save is refused as a whole: the new name is not stored either, though the
    // other connection left that column alone.
    otra->execute(QStringLiteral("UPDATE [Turnos] SET [Estado]='Cerrado', [Camarero]='3' WHERE [Codigo]=2"));
    l->cambia_texto(LogicaTurnos::Nombre, QStringLiteral("Tarde larga"));
    EXPECT_FALSE(l->guarda_registro());
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].startsWith(QStringLiteral("Otro puesto ha modificado")));
    EXPECT_EQ(db::toText(turno(2, QStringLiteral("Estado"))), QStringLiteral("Cerrado"));
    EXPECT_EQ(db::toText(turno(2, QStringLiteral("Nombre"))), QStringLiteral("Tarde"));
}

// Run by UnGuardadoInterrumpido in a child process: saves shift 2 with other
// waiters and stops for good once the old ones are deleted.
TEST(GuardadoTurnoHijo, Guarda)
{
    // The variable carries the path of the parent's file. In an ordinary run it is empty and the
    // test skips, since the loop below has no end.
    const QString ruta = qEnvironmentVariable("VQ_TURNOS_FICHERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of UnGuardadoInterrumpido";
    test::TestEnvironment env;
    setProgramFolder(QFileInfo(ruta).absolutePath());
    estado().UsuarioActual = QStringLiteral("Supervisor");
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    LogicaTurnos l;
    l.carga_listas();
    l.carga();
    l.cambia_texto(LogicaTurnos::Nombre, QStringLiteral("Cambiado"));
    l.marca_camarero(2, true);
    // The hook runs inside the save, after the old waiters are deleted. Qt::endl flushes the mark
    // that the parent waits for, and the loop holds the save there, so it can neither finish nor
    // undo itself before the process is killed.
    l.tras_borrar_camareros = [] {
        QTextStream(stdout) << "BORRADOS" << Qt::endl;
        for (;;)
            QThread::sleep(1);
    };
    l.guarda_registro();
}

TEST_F(Turnos, ASaveKilledHalfWayLeavesTheShiftAsItWas)
{
    segundo_turno();
    const QString ruta = carpeta.ruta(test::kEmpresa01);
    // The parent closes its connection before the child opens the file and opens a new one
    // afterwards, so the checks read what the killed process left on disk.
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(test::mata_hijo_en_marca(QStringLiteral("GuardadoTurnoHijo.*"), QStringLiteral("VQ_TURNOS_FICHERO"), ruta, "BORRADOS"));

    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    // A save done in part would show the name "Cambiado" or no waiters. Both old values together
    // show that the shift and its waiters are stored as one unit.
    EXPECT_EQ(db::toText(turno(2, QStringLiteral("Nombre"))), QStringLiteral("Tarde"));
    EXPECT_EQ(camareros_de(2), QList<int>({ 1, 2 }));
}
