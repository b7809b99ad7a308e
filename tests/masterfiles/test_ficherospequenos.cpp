// The small record files: line details, payment methods (instalments and
// usage lists), tax types, cash income and expenses; the record-form cases
// run over the three record forms, then each file's own rules.
#include "core/empresa.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/frmficharegistro.h"
#include "masterfiles/detalles.h"
#include "masterfiles/formaspago.h"
#include "masterfiles/frmformaspago.h"
#include "masterfiles/frmingresosgastos.h"
#include "masterfiles/frmtiposimpuestos.h"
#include "masterfiles/ingresosgastos.h"
#include "masterfiles/registro.h"
#include "masterfiles/tiposimpuestos.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/values.h"
#include "tests/documents/empresa_documentos.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace vq;
using maestros::LogicaDetalles;
using maestros::LogicaFormasPago;
using maestros::LogicaIngresosGastos;
using maestros::LogicaTiposImpuestos;

namespace {

// Each case starts from the company data of the base fixture, signed in as Supervisor and with the
// four record tables emptied. Cases can therefore count on a first code of 1 and on exact row
// counts. Tables not in that list, such as the tax types, keep whatever the base fixture put
// there.
class FicherosPequeños : public test::EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        // A second user for the refusal cases: a case switches UsuarioActual to Becario, tries an
        // action, and switches back when later steps need the rights again.
        carpeta.añade_usuario(QStringLiteral("Becario"), QStringLiteral("Becario"));
        estado().UsuarioActual = QStringLiteral("Supervisor");
        for (const char* t : { "Detalles", "Formas de Pago", "Ingresos", "Gastos" })
            base().execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
    }
    db::Database& base() { return *estado().BaseDatosEmpresa; }
    // Gives the first column of the first row, or an invalid QVariant when the query finds
    // nothing. It opens a new snapshot on each call, so it reads what is stored and not what a
    // form still holds in its boxes.
    QVariant valor(const QString& sql, const db::Params& p = {})
    {
        auto rs = base().openRecordset(sql, db::RecordsetType::Snapshot, p);
        return rs->eof() ? QVariant() : rs->value(0);
    }
    // The name goes in square brackets because some tables, such as Formas de Pago, have blanks in
    // theirs.
    qint64 cuenta(const QString& tabla)
    {
        return db::toLong(valor(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tabla)));
    }
    // The list grows until env.windows().clear() is called. A case that compares the whole list
    // clears it just before the step it tests; the others look only at the last entry.
    QStringList mensajes() { return env.windows().messages(); }
};

// A record form of the three, made and loaded, with what a valid new record needs.
struct CasoFicha {
    const char* nombre;
    // A factory and not a form, because the case needs a fresh, unloaded form four times: first
    // use, reopening, search by code and quick add.
    std::function<std::unique_ptr<FichaRegistro>()> crea;
    QString tabla;
    std::function<void(FichaRegistro&)> rellena; // the required boxes of a new record
    QString no_encontrado; // CodigoBusqueda 77 missing
    QString derecho_alta;
};

// Expenses stand for both kinds of LogicaIngresosGastos here, since the kind is only a constructor
// argument. Each form writes to its own table, so the records one case leaves behind do not shift
// the codes of the next.
std::vector<CasoFicha> casos_ficha()
{
    return {
        { "Detalles", [] { return std::make_unique<LogicaDetalles>(); }, QStringLiteral("Detalles"),
            [](FichaRegistro& f) { f.cambia_texto(LogicaDetalles::Detalle, QStringLiteral("Poco hecho")); },
            QStringLiteral("No se encontró el detalle  con código 77"), QStringLiteral("C52") },
        { "FormasPago", [] { return std::make_unique<LogicaFormasPago>(); }, QStringLiteral("Formas de Pago"),
            [](FichaRegistro& f) {
                // With 0 instalments there are no percentages to fill in, so the count and the
                // name are enough for the save to go through.
                f.cambia_texto(LogicaFormasPago::NumeroPagos, QStringLiteral("0"));
                f.cambia_texto(LogicaFormasPago::Nombre, QStringLiteral("Contado"));
            },
            QStringLiteral("No se encontró la forma de pago  con código 77"), QStringLiteral("C52") },
        { "Gastos", [] { return std::make_unique<LogicaIngresosGastos>(QStringLiteral("Gastos")); },
            QStringLiteral("Gastos"),
            [](FichaRegistro& f) { f.cambia_texto(LogicaIngresosGastos::Importe, QStringLiteral("12,5")); },
            QStringLiteral("No se encontró el gasto  con código 77"), QStringLiteral("C92") },
    };
}

// The steps build on each other inside one pass: the two records saved first are what the reopened
// form shows, and the quick add then saves a third under a code of its own. A step moved or
// removed changes what the later ones find.
TEST_F(FicherosPequeños, TheRecordFormCasesHoldOnEachOfTheThreeForms)
{
    for (const CasoFicha& c : casos_ficha()) {
        SCOPED_TRACE(c.nombre);
        env.windows().clear();
        auto f = c.crea();
        f->carga();
        ASSERT_TRUE(f->cargada());
        // An empty table: only añadir, ayuda and salir, the boxes disabled.
        EXPECT_FALSE(f->hay_registros());
        EXPECT_TRUE(f->boton_habilitado(QStringLiteral("añadir")));
        EXPECT_FALSE(f->boton_habilitado(QStringLiteral("guardar")));
        EXPECT_FALSE(f->campo_habilitado(1));
        // The first record gets code 1; a second one 2.
        for (int n : { 1, 2 }) {
            // The new code is the highest one in the table plus one, or 1 when the table is empty.
            // The second turn of the loop gets 2 only because the first one was really saved.
            f->nuevo_registro();
            EXPECT_EQ(f->texto(0), QString::number(n));
            c.rellena(*f);
            // On failure the messages shown so far are printed, as they usually tell why the save
            // was refused.
            ASSERT_TRUE(f->guarda_registro()) << mensajes().join(u'|').toStdString();
        }
        EXPECT_EQ(cuenta(c.tabla), 2);
        // A new form opens on the highest code.
        f = c.crea();
        f->carga();
        EXPECT_EQ(f->texto(0), QStringLiteral("2"));
        // Cancel in the unsaved-change question keeps the edit and the flag.
        f->cambia_texto(LogicaIngresosGastos::Observaciones < f->num_campos() && c.tabla == u"Gastos"
                ? int(LogicaIngresosGastos::Causante)
                : 1,
            QStringLiteral("7"));
        // The answer is queued before the move because the question comes up during the call.
        // Without Cancel the form would go to record 1; the code still being 2 shows that the move
        // was given up.
        env.windows().answerMessage(MsgResult::Cancel);
        f->mueve_primer_registro();
        EXPECT_EQ(f->texto(0), QStringLiteral("2"));
        EXPECT_TRUE(f->modificado());
        f->cancela_cambios();
        // A missing code to show: the not-found message with two blanks.
        env.windows().clear();
        f = c.crea();
        // The code to look for is set before loading. The messages are read after both carga and
        // activa, so the list must hold the not-found text exactly once over the two steps.
        f->CodigoBusqueda = QStringLiteral("77");
        f->carga();
        f->activa();
        EXPECT_EQ(mensajes(), QStringList { c.no_encontrado });
        // Without the add right: the refusal, nothing started.
        estado().UsuarioActual = QStringLiteral("Becario");
        env.windows().clear();
        // The right is checked when the new record is asked for and not at the save, so añadiendo
        // stays false and the user never types into a record that could not be stored.
        f->nuevo_registro();
        EXPECT_FALSE(f->añadiendo());
        ASSERT_EQ(mensajes().size(), 1);
        EXPECT_TRUE(mensajes()[0].startsWith(QStringLiteral("El usuario actual Becario no tiene acceso")));
        // The rights have to come back here: the quick add below and the next form of the loop
        // both add records.
        estado().UsuarioActual = QStringLiteral("Supervisor");
        // A quick add starts with the code, once, and closes after its save.
        f = c.crea();
        f->AltaRapida = QStringLiteral("40");
        f->carga();
        f->activa();
        EXPECT_TRUE(f->añadiendo());
        EXPECT_EQ(f->texto(0), QStringLiteral("40"));
        // The typed 41 differs from the proposed 40 on purpose. If activa started the quick add
        // again, the box would go back to 40 and the typing would be lost.
        f->cambia_texto(0, QStringLiteral("41"));
        f->activa(); // a second activation keeps what was typed
        EXPECT_EQ(f->texto(0), QStringLiteral("41"));
        bool cierra = false;
        // The form logic has no window here, so the wish to close can only be seen through its
        // signal. The connection is made before the save because the signal comes during it.
        QObject::connect(f.get(), &FichaRegistro::pide_cierre, [&] { cierra = true; });
        c.rellena(*f);
        ASSERT_TRUE(f->guarda_registro());
        EXPECT_TRUE(cierra);
    }
}

// Covers the special code 0, which can be shown and copied but not deleted. Both rows are stored
// before the form loads, as the list is read from the table.
TEST_F(FicherosPequeños, ADetailWithCodeZeroCannotBeDeletedAndTheListHidesTheCode)
{
    carpeta.añade_fila(
        QStringLiteral("Detalles"), test::m({ { "Codigo", 0 }, { "Detalle", QStringLiteral("Sin sal") } }));
    carpeta.añade_fila(
        QStringLiteral("Detalles"), test::m({ { "Codigo", 3 }, { "Detalle", QStringLiteral("Al punto") } }));
    LogicaDetalles f;
    f.carga();
    EXPECT_EQ(f.descripcion().columnas[0].ancho, 8);
    ASSERT_EQ(f.filas().size(), 2);
    // The list pads codes with zeros to four places, so code 0 reads 0000; the box itself and the
    // table hold the plain number.
    EXPECT_EQ(f.filas()[0].codigo, QStringLiteral("0000"));
    // The form opens on the highest code, 3, so it has to move to the first record to stand on
    // code 0 before the deletion is tried.
    f.mueve_primer_registro();
    f.elimina_registro();
    EXPECT_EQ(mensajes().last(), QStringLiteral("Imposible eliminar el detalle con este código."));
    EXPECT_EQ(cuenta(QStringLiteral("Detalles")), 2);
    // The duplicate keeps four characters of the answer.
    env.windows().answerInput(QStringLiteral("12345"));
    // The answer 12345 is cut to 1234, the code the copy is then found under. Its text, Sin sal,
    // also shows that the refused deletion left the form on record 0.
    f.duplica_registro();
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Detalle FROM Detalles WHERE Codigo = 1234"))),
        QStringLiteral("Sin sal"));
}

// The instalment percentages, the Part's examples and the mended ones.
TEST(CorrigePorcentajes, TheLastPercentageMakesThemAddUpToAHundred)
{
    struct Caso {
        QStringList porcentajes;
        // Tells whether the percentages as typed already add up to 100, that is, whether the last
        // one can stay as it is.
        bool suman_cien;
        // What the last percentage has to be: 100 less the sum of all the others. The typed last
        // value plays no part in it, so 60 and 50 give 40.
        double ultimo;
    };
    QStringList once;
    // Eleven times 8,33 is 91,63, which leaves exactly 8,37 for a twelfth. Sums in binary
    // fractions could miss 100 by a hair and ask for a correction that is not needed.
    for (int i = 0; i < 11; ++i)
        once << QStringLiteral("8,33");
    // The texts use the decimal comma, as typed in the boxes. Three times 33,33 gives 100 - 66,66
    // = 33,34; an empty text counts as 0, so it gets the full 100. With 80, 50 and 10 the first
    // two already make 130 and the result is -30: the function returns the negative value and
    // leaves the refusal to its caller.
    const Caso casos[] = {
        { { "50", "50" }, true, 50 },
        { { "30", "30", "30" }, false, 40 },
        { { "60", "50" }, false, 40 },
        { { "33,33", "33,33", "33,33" }, false, 33.34 },
        { { "33,33", "33,33", "33,34" }, true, 33.34 },
        { once + QStringList { "8,37" }, true, 8.37 }, // exact decimals: no correction
        { { "" }, false, 100 },
        { { "80", "50", "10" }, false, -30 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porcentajes.join(u' ').toStdString());
        const auto r = maestros::corrige_porcentajes(c.porcentajes);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->suman_cien, c.suman_cien);
        // Compared as Currency and not as double, so both sides must be the same decimal amount
        // and no tolerance is needed.
        EXPECT_EQ(r->ultimo, Currency::fromDouble(c.ultimo));
    }
    // One text that is no number leaves the whole result empty, even with good values beside it.
    // Callers have to test the result before reading it.
    EXPECT_FALSE(maestros::corrige_porcentajes({ QStringLiteral("50"), QStringLiteral("x") }));
}

// Follows one method through saving, lowering its count and two refused saves, then checks a
// stored method that was already wrong. The steps share record 1, so each one starts from what the
// last successful save left.
TEST_F(FicherosPequeños, APaymentMethodIsSavedWithItsInstalmentsCorrectedOrRefusedWhenItCannotBe)
{
    const QString aviso = QStringLiteral("Los porcentajes de los pagos han de sumar el 100%. Se asignará al último "
                                         "valor la cantidad tal que sumen 100%.");
    LogicaFormasPago f;
    f.carga();
    f.nuevo_registro();
    f.cambia_texto(LogicaFormasPago::NumeroPagos, QStringLiteral("3"));
    // Setting the text only stands for typing; the instalment boxes are opened or closed when the
    // count box is left. With 3 typed, the boxes of instalments 1 to 3 open and those from 4 on
    // stay shut.
    f.sale_caja(LogicaFormasPago::NumeroPagos);
    EXPECT_TRUE(f.campo_habilitado(LogicaFormasPago::caja_porcentaje(3)));
    EXPECT_FALSE(f.campo_habilitado(LogicaFormasPago::caja_dias(4)));
    f.cambia_texto(LogicaFormasPago::Nombre, QStringLiteral("30-60-90"));
    // Gives 30, 60 and 90 days at 30% each. The sum is 90, so the save has to raise the last one
    // to 100 - 60 = 40.
    for (int k = 1; k <= 3; ++k) {
        f.cambia_texto(LogicaFormasPago::caja_dias(k), QString::number(30 * k));
        f.cambia_texto(LogicaFormasPago::caja_porcentaje(k), QStringLiteral("30"));
    }
    f.ChkMostrar_Click(true);
    // A sum that can be mended does not stop the save: the notice is shown, with the critical
    // icon, and the corrected record is written in the same call.
    ASSERT_TRUE(f.guarda_registro());
    EXPECT_EQ(mensajes(), QStringList { aviso });
    EXPECT_EQ(env.windows().shown().last().icon, MsgIcon::Critical);
    // Reads a column of record 1, the code the new method got in the emptied table. It goes to the
    // database each time, so the same helper serves after every later save.
    const auto columna = [&](const char* c) {
        return valor(QStringLiteral("SELECT [%1] FROM [Formas de Pago] WHERE Codigo = 1").arg(QString::fromUtf8(c)));
    };
    EXPECT_DOUBLE_EQ(db::toDouble(columna("Porcentaje Pago 3")), 40);
    EXPECT_EQ(db::toLong(columna("Dias Pago 3")), 90);
    EXPECT_DOUBLE_EQ(db::toDouble(columna("Porcentaje Pago 4")), 0);
    EXPECT_TRUE(db::toBool(columna("Mostrar en TPV")));
    // The correction goes to the box as well as to the table, so the form and the stored record
    // still agree after the save.
    EXPECT_EQ(f.texto(LogicaFormasPago::caja_porcentaje(3)), QStringLiteral("40"));

    // Lowering the count empties the instalments above it; they store 0.
    f.cambia_texto(LogicaFormasPago::NumeroPagos, QStringLiteral("2"));
    f.sale_caja(LogicaFormasPago::NumeroPagos);
    EXPECT_TRUE(f.texto(LogicaFormasPago::caja_porcentaje(3)).isEmpty());
    EXPECT_FALSE(f.campo_habilitado(LogicaFormasPago::caja_porcentaje(3)));
    // With two instalments left, 30 + 70 makes 100, so this save must be silent. The third
    // instalment had 90 days stored and now has to read 0, which shows that the unused columns are
    // overwritten and not just skipped.
    f.cambia_texto(LogicaFormasPago::caja_porcentaje(2), QStringLiteral("70"));
    env.windows().clear();
    ASSERT_TRUE(f.guarda_registro());
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(db::toLong(columna("Dias Pago 3")), 0);

    // Bad input stops the save with a message and writes nothing.
    struct Malo {
        const char* cuenta;
        QStringList porcentajes;
        const char* mensaje;
    };
    // The first case is over the limit of 12 instalments. In the second, 80 + 50 is already 130,
    // so the last percentage would have to be -30; no correction can help and the save is refused.
    const Malo malos[] = {
        { "13", {}, "El número de pagos no puede ser mayor que 12." },
        { "3", { "80", "50", "10" },
            "Los porcentajes de los pagos suman más del 100%. Corrija los porcentajes antes de guardar." },
    };
    for (const Malo& m : malos) {
        SCOPED_TRACE(m.cuenta);
        // Goes back to the stored record, with its 2 instalments, so that the bad input of one
        // turn does not leak into the next.
        f.cancela_cambios();
        f.cambia_texto(LogicaFormasPago::NumeroPagos, QString::fromUtf8(m.cuenta));
        f.sale_caja(LogicaFormasPago::NumeroPagos);
        for (int k = 0; k < m.porcentajes.size(); ++k)
            f.cambia_texto(LogicaFormasPago::caja_porcentaje(k + 1), m.porcentajes[k]);
        // Clears whatever leaving the count box may have shown, so that the list compared below
        // holds only what the save itself says.
        env.windows().clear();
        EXPECT_FALSE(f.guarda_registro());
        EXPECT_EQ(mensajes(), QStringList { QString::fromUtf8(m.mensaje) });
        EXPECT_EQ(db::toLong(columna("Numero Pagos")), 2);
    }
    f.cancela_cambios();

    // A stored method adding up to 90, saved without an edit: corrected.
    carpeta.añade_fila(QStringLiteral("Formas de Pago"),
        test::m({ { "Codigo", 5 }, { "Numero Pagos", 2 }, { "Nombre", QStringLiteral("Mal") },
            { "Porcentaje Pago 1", 50 }, { "Porcentaje Pago 2", 40 } }));
    LogicaFormasPago g;
    // The form opens on code 5, the highest, and not on the record saved above. Saving it
    // untouched still checks the percentages: 50 + 40 is 90, so the second one becomes 50.
    g.carga();
    EXPECT_EQ(g.texto(0), QStringLiteral("5"));
    env.windows().clear();
    ASSERT_TRUE(g.guarda_registro());
    EXPECT_EQ(mensajes(), QStringList { aviso });
    EXPECT_DOUBLE_EQ(
        db::toDouble(valor(QStringLiteral("SELECT [Porcentaje Pago 2] FROM [Formas de Pago] WHERE Codigo = 5"))), 50);
}

TEST_F(FicherosPequeños, TheUsageListsShowTheCustomersOfTheMethodAndOpenThemAfterTheRight)
{
    carpeta.añade_fila(QStringLiteral("Formas de Pago"),
        test::m({ { "Codigo", 7 }, { "Numero Pagos", 0 }, { "Nombre", QStringLiteral("Giro") } }));
    // Customers 10 and 2 use method 7, and customer 3 uses another and must stay out. Code 10 is
    // stored before 2, so the order 2, 10 below can come neither from the order of storing nor
    // from sorting the codes as text.
    for (const auto& [codigo, forma] : { std::pair { 10, 7 }, { 2, 7 }, { 3, 1 } })
        carpeta.añade_fila(QStringLiteral("Clientes"),
            test::m({ { "Codigo", codigo }, { "Razon Social", QStringLiteral("C%1").arg(codigo) },
                { "Forma de Pago", forma } }));
    QString abierto;
    // Puts a plain widget in the place of the customer window, so the case can see which code it
    // was opened with. The caller sets CodigoBusqueda after the widget has been made, hence the
    // property is read from a zero timer, once the event loop runs. The widget then closes itself
    // so that nothing waits for a user.
    registra_formulario(QStringLiteral("frmClientes"), [&abierto] {
        auto* w = new QWidget;
        w->setProperty("CodigoBusqueda", QString());
        QTimer::singleShot(0, w, [w, &abierto] {
            abierto = w->property("CodigoBusqueda").toString();
            w->close();
        });
        return w;
    });
    LogicaFormasPago f;
    f.carga();
    // Codes in the list of methods are padded to two places, unlike those in the usage lists.
    EXPECT_EQ(f.filas()[0].codigo, QStringLiteral("07"));
    EXPECT_TRUE(f.usos(true).isEmpty()); // filled on request only
    f.carga_usos(true);
    ASSERT_EQ(f.usos(true).size(), 2);
    EXPECT_EQ(f.usos(true)[0].codigo, QStringLiteral("2")); // by code, unpadded
    EXPECT_EQ(f.usos(true)[1].razon, QStringLiteral("C10"));
    EXPECT_EQ(f.titulo_usos(true), QStringLiteral("Clientes de la Forma de Pago: 7 - Giro"));
    f.carga_usos(false);
    // The usage lists belong to the record shown. Moving empties them even though there is only
    // one record to move to, so they must be asked for again before a customer can be opened.
    EXPECT_TRUE(f.usos(false).isEmpty());
    // Showing the record again empties them.
    f.mueve_ultimo_registro();
    EXPECT_TRUE(f.usos(true).isEmpty());
    f.carga_usos(true);
    estado().UsuarioActual = QStringLiteral("Becario");
    // Row 1 is the second customer, code 10. Without the right the refusal comes before any window
    // is made, so abierto is still empty.
    f.abre_uso(true, 1);
    EXPECT_TRUE(abierto.isEmpty());
    EXPECT_TRUE(mensajes().last().startsWith(QStringLiteral("El usuario actual Becario")));
    estado().UsuarioActual = QStringLiteral("Supervisor");
    f.abre_uso(true, 1);
    EXPECT_EQ(abierto, QStringLiteral("10"));
}

TEST(TiposImpuestos, RowsFillTheSlotsThreeTwoOneFour)
{
    // The position in the array is the row, counted from 0. A fifth row has no slot of its own and
    // gives 0.
    const int esperados[] = { 3, 2, 1, 4, 0 };
    for (int fila = 0; fila < 5; ++fila)
        EXPECT_EQ(hueco_tipo_impuesto(fila), esperados[fila]) << fila;
}

// A tax-types editor whose third row fails as it is written.
class ImpuestosQueFallan : public LogicaTiposImpuestos {
protected:
    // Rows count from 0, so 2 is the third. By then two rows have been written through the base
    // class, and the case can show that these are undone too.
    void escribe_fila(db::Recordset& rs, int fila, double iva, double re) override
    {
        if (fila == 2)
            throw std::runtime_error("disco lleno");
        LogicaTiposImpuestos::escribe_fila(rs, fila, iva, re);
    }
};

// Either all four rates and the slots in the global state change, or none of them does. Two failed
// saves come first, one while writing and one while checking, and each is compared with the rates
// read at the start.
TEST_F(FicherosPequeños, TheFourTaxTypesAreStoredTogetherAndSetTheSlots)
{
    // Gives each stored row as rate/surcharge, in code order. QString::number writes a decimal
    // point, so a typed 5,2 comes back here as 5.2.
    const auto tasas = [&] {
        QStringList r;
        auto rs = base().openRecordset(QStringLiteral("SELECT IVA, Recargo FROM [Tipos de Impuestos] ORDER BY Codigo"),
            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            r << QString::number(db::toDouble(rs->value(0))) + u'/' + QString::number(db::toDouble(rs->value(1)));
        return r;
    };
    const QStringList antes = tasas();
    // The editor fills four rows, and the base fixture has to supply at least that many. More are
    // allowed, which is why only the first four are compared after the save.
    ASSERT_GE(antes.size(), 4);
    const auto rellena = [](LogicaTiposImpuestos& l) {
        const char* iva[] = { "21", "10", "4", "5,5" };
        const char* re[] = { "5,2", "1,4", "0,5", "0" };
        for (int i = 0; i < 4; ++i) {
            l.cambia_texto(i, LogicaTiposImpuestos::IVA, QString::fromUtf8(iva[i]));
            l.cambia_texto(i, LogicaTiposImpuestos::RE, QString::fromUtf8(re[i]));
        }
    };
    // A copy of the array and not a reference, so it still holds the old rates if the save changes
    // the state.
    const auto slots_antes = estado().PorcentajeIva;

    // The third row fails: nothing is stored, the slots stay, the edits stay.
    ImpuestosQueFallan falla;
    falla.carga();
    rellena(falla);
    // The exception thrown while writing does not leave the call; it comes back as false. The form
    // stays modified, so the user can try again without typing the rates once more.
    EXPECT_FALSE(falla.guarda_tipos_impuestos());
    EXPECT_EQ(tasas(), antes);
    EXPECT_EQ(estado().PorcentajeIva, slots_antes);
    EXPECT_TRUE(falla.modificado());

    // A rate that is no number is told before anything is written.
    LogicaTiposImpuestos l;
    l.carga();
    EXPECT_FALSE(l.modificado());
    rellena(l);
    // Row 1 counted from 0 is row 2 in the message, since users count from 1.
    l.cambia_texto(1, LogicaTiposImpuestos::RE, QStringLiteral("abc"));
    env.windows().clear();
    EXPECT_FALSE(l.guarda_tipos_impuestos());
    EXPECT_EQ(mensajes(), QStringList { QStringLiteral("El recargo de equivalencia de la fila 2 no es un número.") });
    EXPECT_EQ(tasas(), antes);

    l.cambia_texto(1, LogicaTiposImpuestos::RE, QStringLiteral("1,4"));
    ASSERT_TRUE(l.guarda_tipos_impuestos());
    EXPECT_EQ(tasas().mid(0, 4), (QStringList { "21/5.2", "10/1.4", "4/0.5", "5.5/0" }));
    // The rates go by slot and not by row: row 0 (21) goes to slot 3, row 1 (10) to slot 2, row 2
    // (4) to slot 1 and row 3 (5.5) to slot 4. Slot 0 stays at 0.
    EXPECT_EQ(estado().PorcentajeIva, (std::array<double, 5> { 0, 4, 10, 21, 5.5 }));
    EXPECT_EQ(estado().PorcentajeRe, (std::array<double, 5> { 0, 0.5, 1.4, 5.2, 0 }));
    EXPECT_FALSE(l.modificado());
    EXPECT_EQ(l.texto(3, LogicaTiposImpuestos::IVA), QStringLiteral("5,5"));

    // Without the save right: the refusal, the edit kept.
    estado().UsuarioActual = QStringLiteral("Becario");
    l.cambia_texto(0, LogicaTiposImpuestos::Nombre, QStringLiteral("General"));
    EXPECT_FALSE(l.guarda_tipos_impuestos());
    EXPECT_TRUE(l.modificado());
    // Closing asks; Cancel keeps the window, No drops the edit.
    env.windows().answerMessage(MsgResult::Cancel);
    // The refused edit is still pending, so closing has to ask. Each answer is queued just before
    // the call that puts the question.
    EXPECT_FALSE(l.puede_cerrar());
    env.windows().answerMessage(MsgResult::No);
    EXPECT_TRUE(l.puede_cerrar());
}

TEST(IngresosGastos, TheWordsFollowTheKind)
{
    struct Caso {
        const char* documento;
        const char* entidad;
        const char* clave;
    };
    // An unknown kind gives empty words and no error. The entity word carries its own trailing
    // blank, which the delete confirmation also shows before its line break.
    for (const Caso& c : { Caso { "Ingresos", "ingreso ", "Numero Ingreso" },
             Caso { "Gastos", "gasto ", "Numero Gasto" }, Caso { "Otros", "", "" } }) {
        const auto p = maestros::palabras_ingresos_gastos(QString::fromUtf8(c.documento));
        EXPECT_EQ(p.entidad, QString::fromUtf8(c.entidad));
        EXPECT_EQ(p.clave, QString::fromUtf8(c.clave));
    }
}

// Runs one old entry in pesetas and one new entry in euros through the same form, because an entry
// keeps the currency it was stored with while a new one takes the main currency. The old entry
// points at cash desk 9, which does not exist, to show what the name then reads.
TEST_F(FicherosPequeños, IncomeAndExpensesKeepTheirCurrencyAndOpenForTheClosing)
{
    estado().MonedaDual = true;
    carpeta.añade_fila(QStringLiteral("Cajas"), test::m({ { "Codigo", 1 }, { "Nombre", QStringLiteral("Barra") } }));
    carpeta.añade_fila(QStringLiteral("Ingresos"),
        test::m({ { "Numero Ingreso", 4 }, { "Fecha", QDate(2026, 3, 2) }, { "Importe", 1500 }, { "Moneda", 1 },
            { "Caja", 9 } }));
    LogicaIngresosGastos l(QStringLiteral("Ingresos"));
    l.carga();
    EXPECT_EQ(l.hint(QStringLiteral("guardar")), QStringLiteral("Guarda los datos del ingreso actual en disco."));
    EXPECT_EQ(l.pista(QStringLiteral("imprimir")),
        QStringLiteral("Imprime el ingreso según el formato de impresión elegido."));
    // An entry in pesetas shows without decimals, the list row too.
    EXPECT_EQ(l.texto(LogicaIngresosGastos::Importe), QStringLiteral("1.500"));
    EXPECT_EQ(l.filas()[0].resto, QStringList { QStringLiteral("1.500") });
    EXPECT_EQ(l.filas()[0].codigo, QStringLiteral("000004"));
    EXPECT_EQ(l.filas()[0].nombre, QStringLiteral("02-03-2026"));
    // Currency 1 takes the name of "TextoMonedaPrincipal" (unset: "Pesetas").
    EXPECT_EQ(l.nombre_moneda(), QStringLiteral("Pesetas"));
    // 1500 / 166.386 is 9.0152, shown with two decimals as 9,02.
    EXPECT_EQ(l.importe_otra(), QStringLiteral("9,02")); // 1500 / 166.386
    EXPECT_EQ(l.nombre_caja(), QStringLiteral(" ¡¡ NO EXISTE !! "));

    // Changed, it keeps its currency: a peseta amount holds no fraction
    // (refused in words, never rounded), and its point is the thousands mark.
    env.windows().clear();
    l.cambia_texto(LogicaIngresosGastos::Importe, QStringLiteral("2000,4"));
    // Leaving the box is what checks the amount. A refused one is replaced by the last accepted
    // amount, here 1.500, so the box never keeps a figure that cannot be stored.
    l.sale_importe();
    EXPECT_EQ(mensajes(),
        QStringList { QStringLiteral(
            "La cifra «2000,4» lleva decimales, y un importe en Pesetas no los tiene. La casilla vuelve a «1.500».") });
    EXPECT_EQ(l.texto(LogicaIngresosGastos::Importe), QStringLiteral("1.500"));
    l.cambia_texto(LogicaIngresosGastos::Importe, QStringLiteral("2.000"));
    l.sale_importe();
    EXPECT_EQ(l.texto(LogicaIngresosGastos::Importe), QStringLiteral("2.000"));
    ASSERT_TRUE(l.guarda_registro());
    // The entry still has currency 1 after the change, so the 2000 below means pesetas.
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Moneda FROM Ingresos WHERE [Numero Ingreso] = 4"))), 1);
    EXPECT_DOUBLE_EQ(
        db::toDouble(valor(QStringLiteral("SELECT Importe FROM Ingresos WHERE [Numero Ingreso] = 4"))), 2000);

    // An amount that is no number is told and not stored.
    l.cambia_texto(LogicaIngresosGastos::Importe, QStringLiteral("1-2"));
    env.windows().clear();
    // The box was not left this time, so the save has to check the amount itself. It goes back to
    // 2.000, the amount accepted last, and not to the 1.500 first loaded.
    EXPECT_FALSE(l.guarda_registro());
    EXPECT_EQ(mensajes(), QStringList { QStringLiteral("La cifra «1-2» no es un número. La casilla vuelve a «2.000».") });
    EXPECT_DOUBLE_EQ(
        db::toDouble(valor(QStringLiteral("SELECT Importe FROM Ingresos WHERE [Numero Ingreso] = 4"))), 2000);
    l.cancela_cambios();

    // A new entry: main currency, today, open for the closing.
    l.nuevo_registro();
    EXPECT_EQ(l.texto(0), QStringLiteral("5"));
    EXPECT_EQ(l.nombre_moneda(), QStringLiteral("Euros")); // currency 2, "TextoMonedaSecundaria"
    EXPECT_EQ(l.texto(LogicaIngresosGastos::Fecha), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    l.cambia_texto(LogicaIngresosGastos::Importe, QStringLiteral("10,555"));
    // In euros a third decimal is rounded, 10,555 to 10,56, whereas a fraction in pesetas is
    // refused.
    l.sale_importe();
    EXPECT_EQ(l.texto(LogicaIngresosGastos::Importe), QStringLiteral("10,56"));
    l.cambia_texto(LogicaIngresosGastos::Caja, QStringLiteral("1"));
    // Printing an unsaved new entry is refused.
    env.windows().clear();
    // The new entry has number 5 on screen but no row in the table yet, so there is nothing to
    // print until it is saved.
    l.imprime_documento(QStringLiteral("2 - Vale"));
    EXPECT_EQ(mensajes(),
        QStringList {
            QStringLiteral("No existe ninguna ingreso activa.\nDebe de guardar la ingreso que se está creando.") });
    ASSERT_TRUE(l.guarda_registro());
    auto rs = base().openRecordset(
        QStringLiteral("SELECT Moneda, Historico, Importe FROM Ingresos WHERE [Numero Ingreso] = 5"),
        db::RecordsetType::Snapshot);
    EXPECT_EQ(db::toLong(rs->value(0)), 2);
    EXPECT_EQ(db::toLong(rs->value(1)), -1);
    // The amount comes back as a double, so it is compared within a small margin.
    EXPECT_NEAR(db::toDouble(rs->value(2)), 10.56, 1e-5);
    EXPECT_EQ(l.filas().last().resto, QStringList { QStringLiteral("10,56") });
    EXPECT_EQ(l.nombre_caja(), QStringLiteral("Barra"));

    // The delete confirmation names the number and the amount.
    env.windows().clear();
    // No is queued as the answer, since only the wording of the question is tested here; the title
    // of the entry is its number and its formatted amount.
    env.windows().answerMessage(MsgResult::No);
    l.elimina_registro();
    EXPECT_EQ(mensajes(), QStringList { QStringLiteral("Confirma la eliminación del ingreso \n5 - 10,56") });
}

TEST_F(FicherosPequeños, ThePrintMenuListsTheKindsFormatsByCode)
{
    // The codes are stored as 5, 2, 9 so that the sorted menu differs from the order of storing,
    // and the format with code 3 belongs to the other kind and must not show up.
    for (const auto& [codigo, fichero] :
        { std::pair { 5, "Gastos" }, { 2, "Gastos" }, { 9, "Gastos" }, { 3, "Ingresos" } })
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
            test::m({ { "Codigo", codigo }, { "Descripcion", QStringLiteral("F%1").arg(codigo) },
                { "Fichero", QString::fromUtf8(fichero) } }));
    LogicaIngresosGastos l(QStringLiteral("Gastos"));
    l.carga();
    l.carga_formatos();
    EXPECT_EQ(l.formatos(), (QStringList { "2 - F2", "5 - F5", "9 - F9" }));
    LogicaIngresosGastos vacio(QStringLiteral("Ingresos"));
    // The formats are deleted after the form has loaded, yet the list comes out empty:
    // carga_formatos reads the table when it is called.
    vacio.carga();
    base().execute(QStringLiteral("DELETE FROM [Formatos Impresion Documentos] WHERE Fichero = 'Ingresos'"));
    vacio.carga_formatos();
    EXPECT_TRUE(vacio.formatos().isEmpty());
}

// The status bar shows the hint of the button under the pointer, and nothing
// once the pointer is on a separator or a gap of the bar.
TEST_F(FicherosPequeños, TheStatusBarDropsAButtonsHintOnTheBarsSeparators)
{
    QMainWindow principal;
    auto* barra = new QStatusBar(&principal);
    barra->setObjectName(QStringLiteral("PanelMensaje"));
    principal.setStatusBar(barra);
    auto* mensaje = new QLabel(barra);
    barra->addWidget(mensaje, 1);
    // The global state holds a bare pointer to a window on the stack, so it has to be cleared
    // before this case ends.
    estado().FormularioPrincipal = &principal;
    // Has to come before crea_formulario, which finds the window by its registered name.
    maestros::registra_modulo();
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmIngresosGastos")));
    // The one window class serves both kinds, so it must be told which one it is before its form
    // is used.
    pon_entrada(w.get(), EntradaVentana::NombreDocumento, QStringLiteral("Gastos"));
    auto* ficha = static_cast<maestros::frmIngresosGastos*>(w.get())->ficha();
    ASSERT_TRUE(ficha);
    // Wide enough for the whole bar.
    w->resize(1600, 700);
    w->show();
    // Pointer moves need widgets that are really on screen with their final positions, so the case
    // waits for the window to be exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QToolBar* herramientas = ficha->toolFichero;
    const auto acciones = herramientas->actions();
    for (int i = 1; i < acciones.size(); ++i) {
        // Looks for each separator with a button right before it; the loop starts at 1 because it
        // looks back one place.
        if (!acciones[i]->isSeparator() || acciones[i - 1]->isSeparator())
            continue;
        SCOPED_TRACE(acciones[i - 1]->objectName().toStdString());
        QWidget* boton = herramientas->widgetForAction(acciones[i - 1]);
        // A bar too narrow for its buttons hides the last ones, and a pointer move would not reach
        // them. This check tells that apart from a wrong hint.
        ASSERT_TRUE(boton->isVisible() && herramientas->widgetForAction(acciones[i])->isVisible());
        QTest::mouseMove(boton);
        QTest::qWait(10);
        // The hint must have appeared first; otherwise the empty text checked after the next move
        // would prove nothing.
        ASSERT_FALSE(mensaje->text().isEmpty());
        QTest::mouseMove(herramientas->widgetForAction(acciones[i]));
        QTest::qWait(10);
        EXPECT_EQ(mensaje->text(), QString());
    }
    // A gap of the bar, past its last button.
    QTest::mouseMove(herramientas->widgetForAction(acciones.first()));
    QTest::qWait(10);
    ASSERT_FALSE(mensaje->text().isEmpty());
    // Aims 3 pixels from the right edge at half height, on the bar itself, which the width set
    // above leaves free of buttons.
    QTest::mouseMove(herramientas, QPoint(herramientas->width() - 3, herramientas->height() / 2));
    QTest::qWait(10);
    EXPECT_EQ(mensaje->text(), QString());
    // The entry window goes first, while the main window is still known to the state; only then is
    // the pointer cleared.
    w.reset();
    estado().FormularioPrincipal = nullptr;
}

TEST_F(FicherosPequeños, TheWindowsOpenByNameWithTheirControls)
{
    maestros::registra_modulo();
    for (const char* nombre : { "frmDetalles", "frmFormasPago", "frmTiposImpuestos" }) {
        std::unique_ptr<QWidget> w(crea_formulario(QString::fromUtf8(nombre)));
        ASSERT_TRUE(w) << nombre;
        EXPECT_EQ(w->objectName(), QString::fromUtf8(nombre));
    }
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmIngresosGastos")));
    pon_entrada(w.get(), EntradaVentana::NombreDocumento, QStringLiteral("Gastos"));
    auto* g = static_cast<maestros::frmIngresosGastos*>(w.get());
    ASSERT_TRUE(g->ficha());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Gastos"));
    QStringList claves;
    // Writes the bar as one line of object names with | for a separator, so a button moved, added
    // or lost shows up in a single comparison.
    for (QAction* a : g->ficha()->toolFichero->actions())
        claves << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    EXPECT_EQ(claves.join(u' '),
        QStringLiteral("guardar cancelar | añadir eliminar | primero anterior siguiente ultimo | actualizar buscar | "
                       "imprimir | ayuda salir"));

    // The payment methods window: F5 fills the list of the tab shown only.
    carpeta.añade_fila(QStringLiteral("Formas de Pago"),
        test::m({ { "Codigo", 3 }, { "Numero Pagos", 0 }, { "Nombre", QStringLiteral("Giro") } }));
    carpeta.añade_fila(QStringLiteral("Clientes"),
        test::m({ { "Codigo", 8 }, { "Razon Social", QStringLiteral("Bar Sol") }, { "Forma de Pago", 3 } }));
    {
        maestros::frmFormasPago v;
        v.show();
        // F5 is pressed while the record tab is in front, so the customer list must stay empty.
        // After changing to tab 1 the same key fills it with the one customer using method 3.
        QTest::keyClick(v.bdCampo[1], Qt::Key_F5);
        EXPECT_EQ(v.lvClientes->topLevelItemCount(), 0);
        v.tabFichero->setCurrentIndex(1);
        QTest::keyClick(v.lvClientes, Qt::Key_F5);
        ASSERT_EQ(v.lvClientes->topLevelItemCount(), 1);
        EXPECT_EQ(v.lvClientes->topLevelItem(0)->text(1), QStringLiteral("Bar Sol"));
        EXPECT_TRUE(v.tabFichero->isTabEnabled(1));
    }
    // Ctrl+I with no print format prints nothing and says nothing.
    env.windows().clear();
    QTest::keyClick(g->ficha()->bdCampo[0], Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(env.windows().shown().isEmpty());

    // The payment methods window: the usage tabs off during a quick add.
    maestros::frmFormasPago f;
    // The quick-add code is set before activa, which is what starts the new record. That record is
    // not stored yet, so no customer can be using it and both usage tabs are shut.
    f.setAltaRapida(QStringLiteral("9"));
    f.logica().activa();
    EXPECT_FALSE(f.tabFichero->isTabEnabled(1));
    EXPECT_FALSE(f.tabFichero->isTabEnabled(2));
    EXPECT_EQ(f.logica().texto(0), QStringLiteral("9"));
}

} // namespace
