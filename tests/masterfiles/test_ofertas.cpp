/*
 * Runs the offers logic, LogicaOfertas, against a company database that the fixture opens anew for
 * each test, then drives the real window frmOfertas once. A test writes its rows straight into the
 * Ofertas table, loads the logic with carga(), acts on it as a user would by typing in boxes and
 * pressing buttons, and checks both what the logic shows and what was stored. Rows must be in
 * place before abre(), because the record shown first is chosen at load. Messages and answers pass
 * through env.windows(), so no real dialog appears and an answer has to be queued before the call
 * that asks for it.
 */
#include "core/estado.h"
#include "core/formato.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "masterfiles/frmofertas.h"
#include "masterfiles/ofertas.h"
#include "platform/currency.h"
#include "platform/db/values.h"
#include "platform/ui/iconos.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;
using maestros::LogicaOfertas;

namespace {

class Ofertas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is opened before anything else, since the tests add rows to it and read them
        // back through estado().BaseDatosEmpresa.
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        // The user, currency and decimals live in the shared estado(), so they are set again
        // before each test. SecondCurrencyLabel changes the main currency to 1 after this has run.
        estado().MonedaPrincipal = 2;
        estado().DecimalesEuros = 2;
        estado().DecimalesPesetas = 0;
    }
    void oferta(int codigo, const QString& nombre, const QVariantMap& mas = {})
    {
        QVariantMap fila { { QStringLiteral("Codigo"), codigo }, { QStringLiteral("Nombre"), nombre } };
        // Extra columns are laid over the two basic ones, so a key repeated in mas replaces the
        // code or the name.
        for (auto it = mas.begin(); it != mas.end(); ++it)
            fila[it.key()] = it.value();
        carpeta.añade_fila(QStringLiteral("Ofertas"), fila);
    }
    QVariant campo(int codigo, const QString& columna)
    {
        // A new snapshot is opened on each call, so the value comes from the table and not from
        // what the logic holds in memory. A code with no row gives an invalid QVariant, which is
        // what existe() tests for.
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM Ofertas WHERE Codigo = ?"), db::RecordsetType::Snapshot, { codigo });
        return rs->eof() ? QVariant() : rs->value(columna);
    }
    bool existe(int codigo) { return campo(codigo, QStringLiteral("Codigo")).isValid(); }
    std::unique_ptr<LogicaOfertas> abre()
    {
        auto l = std::make_unique<LogicaOfertas>();
        l->carga();
        return l;
    }
    void escribe(LogicaOfertas& l, int caja, const QString& texto) { l.cambia_texto(caja, texto); }

    // carpeta is built from env, so env has to be declared first: members are constructed in this
    // order and destroyed in the reverse one.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

} // namespace

TEST_F(Ofertas, EmptyTableOpensDisabledAndFirstAddProposesOne)
{
    auto l = abre();
    ASSERT_TRUE(l->cargada());
    EXPECT_FALSE(l->hay_registros());
    EXPECT_FALSE(l->controles_habilitados());
    // The expected state is worked out per button: with no record, adding, help and leaving stay
    // enabled and the rest must be disabled. The button's name is printed on a failure.
    for (const QString& b : l->botones())
        EXPECT_EQ(l->boton_habilitado(b), b == u"añadir" || b == u"ayuda" || b == u"salir") << b.toStdString();
    l->mueve_registro_siguiente(); // nothing to move to
    l->nuevo_registro();
    EXPECT_TRUE(l->añadiendo());
    EXPECT_EQ(l->texto(0), QStringLiteral("1"));
    EXPECT_TRUE(l->campo_habilitado(0));
    l->cancela_cambios();
    EXPECT_FALSE(l->añadiendo());
    EXPECT_FALSE(l->controles_habilitados());
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(Ofertas, OpensOnHighestCodeWithPaddedListAndBrowsesWithinBounds)
{
    // The codes leave a gap at 4 and are loaded in ascending order, so row 0 is "03", row 1 is
    // "05", and the form opens on row 1.
    oferta(3, QStringLiteral("Tres"));
    oferta(5, QStringLiteral("Cinco"));
    auto l = abre();
    EXPECT_EQ(l->texto(0), QStringLiteral("5"));
    ASSERT_EQ(l->filas().size(), 2);
    EXPECT_EQ(l->filas()[0].codigo, QStringLiteral("03"));
    EXPECT_EQ(l->fila_seleccionada(), 1);
    EXPECT_FALSE(l->campo_habilitado(0));
    // Already on the last record, so moving on must leave 5 in place. The same is tried below at
    // the other end, where moving back from the first record stays on "Tres".
    l->mueve_registro_siguiente();
    EXPECT_EQ(l->texto(0), QStringLiteral("5"));
    l->mueve_primer_registro();
    l->mueve_registro_anterior();
    EXPECT_EQ(l->texto(1), QStringLiteral("Tres"));
    l->selecciona_fila(1);
    EXPECT_EQ(l->texto(1), QStringLiteral("Cinco"));
}

// Exactly one kind is stored, whatever the other boxes hold.
TEST_F(Ofertas, KindTable)
{
    struct Caso {
        int caja_tecleada; // the box typed last chooses the kind
        double importe, descuento, c1, c2;
    };
    // The numbers are what the table must hold after the save. For CajaCantidad2 that is 3 and 2
    // in the quantity columns and 0 for amount and discount, although 5 and 10 were typed too.
    const Caso casos[] = {
        { LogicaOfertas::CajaImporte, 5, 0, 0, 0 },
        { LogicaOfertas::CajaDescuento, 0, 10, 0, 0 },
        { LogicaOfertas::CajaCantidad2, 0, 0, 3, 2 },
    };
    int codigo = 10;
    for (const Caso& c : casos) {
        // Each kind gets a freshly loaded logic and its own code, 10, 11 and 12, so one case
        // cannot be refused as a duplicate of the one before.
        auto l = abre();
        l->nuevo_registro();
        escribe(*l, 0, QString::number(codigo));
        escribe(*l, 1, QStringLiteral("Oferta"));
        const QList<QPair<int, QString>> valores { { LogicaOfertas::CajaImporte, QStringLiteral("5") },
            { LogicaOfertas::CajaDescuento, QStringLiteral("10") },
            { LogicaOfertas::CajaCantidad1, QStringLiteral("3") }, { LogicaOfertas::CajaCantidad2, QStringLiteral("2") } };
        // The other three boxes are filled first because the last one typed decides the kind; the
        // box under test follows after the loop.
        for (const auto& [caja, texto] : valores)
            if (caja != c.caja_tecleada)
                escribe(*l, caja, texto);
        // The box number minus 2 is the position in valores, so the lookup holds only while the
        // four box constants run from 2 to 5 in the order listed there.
        escribe(*l, c.caja_tecleada, valores[c.caja_tecleada - 2].second);
        ASSERT_TRUE(l->guarda_registro());
        EXPECT_DOUBLE_EQ(db::toDouble(campo(codigo, QStringLiteral("Importe"))), c.importe);
        EXPECT_DOUBLE_EQ(db::toDouble(campo(codigo, QStringLiteral("Descuento"))), c.descuento);
        EXPECT_DOUBLE_EQ(db::toDouble(campo(codigo, QStringLiteral("Cantidad 1"))), c.c1);
        EXPECT_DOUBLE_EQ(db::toDouble(campo(codigo, QStringLiteral("Cantidad 2"))), c.c2);
        // Shown again, only the boxes of the stored kind are filled.
        EXPECT_EQ(l->tipo(), c.caja_tecleada == LogicaOfertas::CajaCantidad2 ? 3 : c.caja_tecleada - 1);
        // An expected 0 means the box must be empty, not show a zero.
        EXPECT_EQ(l->texto(LogicaOfertas::CajaImporte).isEmpty(), c.importe == 0);
        EXPECT_EQ(l->texto(LogicaOfertas::CajaDescuento).isEmpty(), c.descuento == 0);
        ++codigo;
    }
    // An amount is stored exactly as typed.
    auto l = abre();
    l->nuevo_registro();
    escribe(*l, 0, QStringLiteral("20"));
    escribe(*l, 1, QStringLiteral("Precio"));
    // The comma is the decimal separator: "1,25" has to reach the table as 1.25 and come back
    // formatted with two decimals.
    escribe(*l, LogicaOfertas::CajaImporte, QStringLiteral("1,25"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_DOUBLE_EQ(db::toDouble(campo(20, QStringLiteral("Importe"))), 1.25);
    EXPECT_EQ(l->texto(LogicaOfertas::CajaImporte), formatea_valor(QVariant::fromValue(Currency::fromDouble(1.25)), 2));
}

TEST_F(Ofertas, ValidityAndWeekday)
{
    oferta(1, QStringLiteral("Lunes a domingo"),
        { { QStringLiteral("Validez"), true }, { QStringLiteral("Desde"), QDate(2024, 3, 1) },
            { QStringLiteral("Hasta"), QDate(2024, 3, 31) }, { QStringLiteral("Dia Semana"), 7 } });
    oferta(2, QStringLiteral("Sin fechas"));
    // The form opens on offer 2, the highest code, so the case without dates is checked before
    // moving to offer 1.
    auto l = abre();
    EXPECT_FALSE(l->validez());
    EXPECT_TRUE(l->texto(LogicaOfertas::Desde).isEmpty());
    EXPECT_FALSE(l->campo_habilitado(LogicaOfertas::Desde));
    l->mueve_primer_registro();
    EXPECT_TRUE(l->validez());
    EXPECT_EQ(l->texto(LogicaOfertas::Desde), QStringLiteral("01-03-2024"));
    EXPECT_TRUE(l->campo_habilitado(LogicaOfertas::Hasta));
    EXPECT_TRUE(l->dia_semana_activo());
    // The stored weekday counts from 1 while dia_semana() is an index from 0, so the stored 7
    // shows as "Domingo". A stored 0 means no weekday, as the save below checks.
    EXPECT_EQ(LogicaOfertas::dias_semana()[l->dia_semana()], QStringLiteral("Domingo"));

    // Unticking empties both dates at once; the weekday goes back to Monday.
    l->chkValidez_Click(false);
    EXPECT_TRUE(l->texto(LogicaOfertas::Desde).isEmpty());
    EXPECT_TRUE(l->modificado());
    l->chkDiaSemana_Click(false);
    EXPECT_EQ(l->dia_semana(), 0);
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_FALSE(db::toBool(campo(1, QStringLiteral("Validez"))));
    EXPECT_EQ(db::toLong(campo(1, QStringLiteral("Dia Semana"))), 0);
    // The end of the validity clears the stored date as well as the box, so the column reads as
    // 0.0.
    EXPECT_EQ(db::toDouble(campo(1, QStringLiteral("Desde"))), 0.0);

    // A new offer keeps the ticks of the one shown, with empty dates; a
    // ticked validity without its dates is refused, not stored as date 0.
    l->chkValidez_Click(true);
    l->chkDiaSemana_Click(true);
    l->comDiaSemana_Click(2);
    EXPECT_FALSE(l->guarda_registro()); // the dates are required once ticked
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Validez desde. Campo a rellenar obligatorio."));
    escribe(*l, LogicaOfertas::Desde, QStringLiteral("01-05-2024"));
    escribe(*l, LogicaOfertas::Hasta, QStringLiteral("02-05-2024"));
    ASSERT_TRUE(l->guarda_registro());
    l->nuevo_registro();
    EXPECT_TRUE(l->validez());
    EXPECT_TRUE(l->campo_habilitado(LogicaOfertas::Desde));
    EXPECT_TRUE(l->texto(LogicaOfertas::Desde).isEmpty());
    // The name is filled in so that the missing date is the reason for the refusal.
    escribe(*l, 1, QStringLiteral("Nueva"));
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Validez desde. Campo a rellenar obligatorio."));
    EXPECT_TRUE(l->añadiendo());
    // Offers 1 and 2 exist, so the new one would have been stored as number 3.
    EXPECT_FALSE(existe(3));
}

TEST_F(Ofertas, SecondCurrencyLabel)
{
    estado().MonedaPrincipal = 1;
    // With main currency 1 the label shows the amount divided by this rate: 1000 / 166.386 is
    // about 6.0101, shown with two decimals.
    estado().RelacionMonedas = 166.386;
    auto l = abre();
    l->nuevo_registro();
    escribe(*l, LogicaOfertas::CajaImporte, QStringLiteral("1000"));
    EXPECT_EQ(l->etiEuro(), formatea_valor(QVariant::fromValue(Currency::fromDouble(6.0101)), 2));
}

// The window on the base: the menu's form name, the inputs it declares, a
// quick add that closes after its save.
TEST_F(Ofertas, WindowRegisteredForQuickAdd)
{
    oferta(1, QStringLiteral("Una"));
    // The icon theme goes in before the window is built, so that the toolbar actions checked below
    // can find their pictures.
    ASSERT_TRUE(installIconTheme());
    auto* f = new maestros::frmOfertas;
    EXPECT_TRUE(admite_entrada(f, EntradaVentana::AltaRapida));
    // Every toolbar button shows the picture of what it does.
    for (const char* clave : { "guardar", "cancelar", "añadir", "eliminar", "primero", "ultimo", "buscar", "salir" })
        EXPECT_FALSE(f->accion(QString::fromUtf8(clave))->icon().isNull()) << clave;
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(f->lvLista->topLevelItemCount(), 1);
    EXPECT_EQ(f->lvLista->topLevelItem(0)->text(0), QStringLiteral("01"));
    EXPECT_FALSE(f->accion(QStringLiteral("guardar"))->isEnabled());
    EXPECT_EQ(f->accion(QStringLiteral("duplicar")), nullptr);
    // Changing the text from code counts as an edit too and enables saving. The code box stays
    // locked because an existing offer is shown.
    f->bdCampo[1]->setText(QStringLiteral("Otra"));
    EXPECT_TRUE(f->accion(QStringLiteral("guardar"))->isEnabled());
    EXPECT_FALSE(f->bdCampo[0]->isEnabled());
    // Closing asks the question; Cancel keeps the window and the edit.
    env.windows().answerMessage(MsgResult::Cancel);
    // close() returns false when the window refuses to close, which is how the Cancel answer is
    // seen here. Answering No then drops the edit and lets it close.
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->logica().modificado());
    env.windows().answerMessage(MsgResult::No);
    EXPECT_TRUE(f->close());
    // The window was made with plain new and has no parent, so the test deletes it itself.
    delete f;
}
