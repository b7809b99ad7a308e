// The reservations file without its window: numbers, day and time, the waiter
// and table lists with their pickers (stand-ins for the waiter picker and the
// room map), and the toolbar on an empty file.
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "masterfiles/reservas.h"
#include "platform/db/values.h"
#include "tests/masterfiles/empresa_mesas.h"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vq;
using maestros::LogicaReservas;

namespace {

// A picker that answers at once with a code, or is closed without a choice.
QString g_respuesta;
// Holds the VerTicket property of the last fake picker shown, so a test can check what the caller
// set on it.
bool g_verTicket = false;
// Stands in for both pickers. When shown it writes its two outputs, the choice made and its code,
// from g_respuesta, so a test sets that variable before pressing the button. An empty string plays
// a picker closed without choosing.
class SelectorFalso : public QWidget {
protected:
    void showEvent(QShowEvent*) override
    {
        g_verTicket = property("VerTicket").toBool();
        pon_salida(this, SalidaVentana::Eleccion, !g_respuesta.isEmpty());
        pon_salida(this, SalidaVentana::Resultado, g_respuesta);
        // Closing waits for the next turn of the event loop because the widget is still in the
        // middle of being shown. With this as context, the call is dropped if the widget is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

// The search window: notes its inputs and chooses reservation 3.
QVariantMap g_entradasBuscar;
class BuscarFalso : public QWidget {
protected:
    void showEvent(QShowEvent*) override
    {
        // dynamicPropertyNames() lists the properties added with setProperty(), so the map also
        // shows which inputs were not passed. They are copied before the outputs are written.
        for (const QByteArray& n : dynamicPropertyNames())
            g_entradasBuscar.insert(QString::fromLatin1(n), property(n));
        // The search answers in Resultado1, whereas the pickers answer in Resultado.
        pon_salida(this, SalidaVentana::Eleccion, true);
        pon_salida(this, SalidaVentana::Resultado1, QStringLiteral("3"));
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

class Reservas : public test::EmpresaMesas {
protected:
    void SetUp() override
    {
        // The base SetUp has to be called by hand, since this override replaces it, and the rows
        // below need the database it prepares.
        EmpresaMesas::SetUp();
        // Codes 1 and 10 begin with the same digit, to catch a match on the start of the text
        // alone. Waiter 4 is hidden from tickets and must not be offered in the list.
        for (const auto& [codigo, nombre, oculto] : { std::tuple { 1, "Ana", false }, { 4, "Oculto", true }, { 10, "Luis", false } })
            carpeta.añade_fila(QStringLiteral("Camareros"),
                test::m({ { "Codigo", codigo }, { "Nombre", QString::fromUtf8(nombre) }, { "No Mostrar en Tickets", oculto } }));
        registra_formulario(QStringLiteral("frmElegirCamarero"), [] { return new SelectorFalso; });
        registra_formulario(QStringLiteral("frmComedor"), [] { return new SelectorFalso; });
    }
    // No time is given, so these reservations show 00:00. The name is built from the number:
    // reservation 12 is "R12".
    void reserva(int numero, const QDate& dia, int camarero = 1, int mesa = 5)
    {
        carpeta.añade_fila(QStringLiteral("Reservas"),
            test::m({ { "Numero", numero }, { "Fecha", dia }, { "Nombre", QStringLiteral("R%1").arg(numero) },
                { "Camarero", camarero }, { "Mesa", mesa } }));
    }
    std::unique_ptr<LogicaReservas> abre()
    {
        auto l = std::make_unique<LogicaReservas>();
        l->carga();
        // Loading the records does not stand in for loading the waiter and table lists, so this
        // second step is needed before a test reads entradas() or seleccion().
        l->carga_listas_si_faltan();
        return l;
    }
    // Queries the table anew, so a test sees what was really saved; a missing reservation gives an
    // invalid QVariant.
    QVariant columna(int numero, const char* nombre)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM Reservas WHERE Numero = ?"), db::RecordsetType::Snapshot, { numero });
        return rs->eof() ? QVariant() : rs->value(QString::fromUtf8(nombre));
    }
};

TEST_F(Reservas, EmptyFileProposesOneAndTodayWithHelpDisabled)
{
    auto l = abre();
    EXPECT_TRUE(l->boton_habilitado(QStringLiteral("añadir")));
    EXPECT_TRUE(l->boton_habilitado(QStringLiteral("salir")));
    EXPECT_FALSE(l->boton_habilitado(QStringLiteral("ayuda")));
    EXPECT_FALSE(l->botones().contains(QStringLiteral("duplicar")));
    // The hidden waiter 4 is left out, so positions in the list do not follow the codes: code 10
    // is at index 1.
    EXPECT_EQ(l->entradas(LogicaReservas::ListaCamarero),
        (QStringList { QStringLiteral("1 - Ana"), QStringLiteral("10 - Luis") }));
    EXPECT_EQ(l->seleccion(LogicaReservas::ListaMesa), 0);

    l->nuevo_registro();
    EXPECT_EQ(l->texto(LogicaReservas::Numero), QStringLiteral("1"));
    EXPECT_EQ(l->texto(LogicaReservas::Fecha), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    // Cancelling in the empty file: "ayuda" stays disabled.
    l->cancela_cambios();
    EXPECT_FALSE(l->boton_habilitado(QStringLiteral("ayuda")));

    // The date is required in every case.
    l->nuevo_registro();
    // A new reservation comes with today's date, so it has to be emptied for the save to be
    // refused.
    l->cambia_texto(LogicaReservas::Fecha, QString());
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Fecha:. Campo a rellenar obligatorio."));
}

TEST_F(Reservas, NumbersTimesAndTheList)
{
    // The gaps at 6 to 8 and 10 to 11 tell the two ways of numbering apart: the highest plus one
    // gives 13, the first free number would give 6.
    for (int n : { 1, 2, 3, 4, 5, 9, 12 })
        reserva(n, QDate(2025, 12, 24));
    auto l = abre();
    // The list pads the number to six digits, puts the day in the second column and keeps time and
    // name in resto.
    EXPECT_EQ(l->filas().last().codigo, QStringLiteral("000012"));
    EXPECT_EQ(l->filas().last().nombre, QStringLiteral("24-12-2025"));
    EXPECT_EQ(l->filas().last().resto, (QStringList { QStringLiteral("00:00"), QStringLiteral("R12") }));
    EXPECT_EQ(l->texto(LogicaReservas::Numero), QStringLiteral("12"));

    // The highest plus one, not the first gap; a taken number is refused.
    l->nuevo_registro();
    EXPECT_EQ(l->texto(LogicaReservas::Numero), QStringLiteral("13"));
    l->cambia_texto(LogicaReservas::Numero, QStringLiteral("9"));
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Este número ya existe."));
    // The refusal puts the proposed number back but leaves the form adding, so the save further
    // down goes through as 13 without retyping it.
    EXPECT_EQ(l->texto(LogicaReservas::Numero), QStringLiteral("13"));
    EXPECT_TRUE(l->añadiendo());

    // 20 people, no time: stored without a warning; the time shows 00:00.
    l->cambia_texto(LogicaReservas::Personas, QStringLiteral("20"));
    l->cambia_texto(LogicaReservas::Hora, QStringLiteral("21:30"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toLong(columna(13, "Personas")), 20);
    EXPECT_EQ(l->texto(LogicaReservas::Hora), QStringLiteral("21:30"));
    // The row in the list must follow the save as well, not just the box.
    EXPECT_EQ(l->filas().last().resto.first(), QStringLiteral("21:30"));

    // The delete question names the number and the day.
    l->mueve_primer_registro();
    // The answer is queued before the deletion because the question is asked inside
    // elimina_registro(). No leaves the reservation alone.
    env.windows().answerMessage(MsgResult::No);
    l->elimina_registro();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Confirma la eliminación de la reserva \n1 - 24-12-2025"));
}

TEST_F(Reservas, HiddenWaiterKeepsItsBareCode)
{
    // Neither waiter 4 nor table 99 has an entry in the lists, so both codes must be carried along
    // without a name.
    reserva(1, QDate(2025, 5, 1), 4, 99);
    auto l = abre();
    EXPECT_EQ(l->entradas(LogicaReservas::ListaCamarero).last(), QStringLiteral("4"));
    // The bare "4" is added after "1 - Ana" and "10 - Luis", which puts it at index 2.
    EXPECT_EQ(l->seleccion(LogicaReservas::ListaCamarero), 2);
    // value() gives an empty string for an index out of range, so a missing selection fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(l->entradas(LogicaReservas::ListaMesa).value(l->seleccion(LogicaReservas::ListaMesa)), QStringLiteral("99"));
    // An unrelated field is changed so that there is something to save; both codes must survive it
    // even though their entries have no " - name" part to split off.
    l->cambia_texto(LogicaReservas::Telefono, QStringLiteral("600000000"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toLong(columna(1, "Camarero")), 4);
    EXPECT_EQ(db::toLong(columna(1, "Mesa")), 99);
}

TEST_F(Reservas, PickersChooseTheFirstEntryOfTheCode)
{
    // The reservation starts on waiter 10, index 1. The answer "1" moves it to 0, "10" brings it
    // back to 1, and the last two leave it there.
    reserva(1, QDate(2025, 5, 1), 10, 5);
    auto l = abre();
    struct Caso {
        const char* respuesta;
        int camarero; // the entry selected afterwards
    };
    // "1" picks "1 - Ana", not "10 - Luis"; a card text or no choice changes nothing.
    for (const Caso& c : { Caso { "1", 0 }, Caso { "10", 1 }, Caso { "7;Pepe", 1 }, Caso { "", 1 } }) {
        g_respuesta = QString::fromUtf8(c.respuesta);
        l->btnCamarero_Click();
        EXPECT_EQ(l->seleccion(LogicaReservas::ListaCamarero), c.camarero) << c.respuesta;
    }
    // The selection has ended on the waiter it began with, yet the changes on the way still count
    // as a modification.
    EXPECT_TRUE(l->modificado());

    g_respuesta = QStringLiteral("7");
    l->btnMesa_Click();
    // The table picker has to be opened with VerTicket set; the fake noted it when it was shown.
    EXPECT_TRUE(g_verTicket);
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toLong(columna(1, "Camarero")), 10);
    EXPECT_EQ(db::toLong(columna(1, "Mesa")), 7);

    // A new reservation starts with the waiter and table shown before.
    l->nuevo_registro();
    EXPECT_EQ(l->entradas(LogicaReservas::ListaMesa).value(l->seleccion(LogicaReservas::ListaMesa)),
        QStringLiteral("7 - Rincón"));
}

TEST_F(Reservas, SearchByNumberAndDay)
{
    // The form opens on 5, the highest number, so ending on 3 shows that the search result moved
    // it.
    for (int n : { 1, 3, 5 })
        reserva(n, QDate(2025, 6, n));
    registra_formulario(QStringLiteral("frmBuscar"), [] { return new BuscarFalso; });
    auto l = abre();
    l->busca_registro();
    EXPECT_EQ(l->texto(LogicaReservas::Numero), QStringLiteral("3"));
    EXPECT_EQ(g_entradasBuscar.value(QStringLiteral("tabla")).toString(), QStringLiteral("Reservas"));
    EXPECT_EQ(g_entradasBuscar.value(QStringLiteral("Campo1")).toString(), QStringLiteral("Numero"));
    EXPECT_EQ(g_entradasBuscar.value(QStringLiteral("Campo2")).toString(), QStringLiteral("Fecha"));
    // value() on a missing key converts to false as well, so this passes whether Actualiza was
    // sent as false or not at all. CampoBusqueda below must be absent outright.
    EXPECT_FALSE(g_entradasBuscar.value(QStringLiteral("Actualiza")).toBool());
    EXPECT_FALSE(g_entradasBuscar.contains(QStringLiteral("CampoBusqueda")));
}

} // namespace
