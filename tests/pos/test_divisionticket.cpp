// Splitting a parked ticket: the moves between the source and the parts, the
// automatic division, and the finishing that writes part 1 back, makes the new
// tickets of the till and charges them through the payment window.
#include "tests/pos/empresa_registro.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "devices/salidatickets.h"
#include "forms/formularios.h"
#include "platform/currency.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/ui/screenarea.h"
#include "pos/division/divisionticket.h"
#include "pos/division/frmdividirticket.h"
#include "documents/documentos.h"
#include "pos/cobro/ventanacobro.h"
#include "tests/support/calculoexacto.h"
#include "tests/support/enlacecortable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <random>

namespace vq::test {

using pos::DivisionTicket;
using pos::FinDivision;
using pos::LineaDivision;

namespace {

    // The window opened as its opener opens it (exec); a window that refuses
    // opening but leaves exec() waiting is found hidden, shown and closed
    // after a bounded wait, and the test fails instead of hanging. Gives
    // exec()'s result, or -1 when it had to be freed.
    int abre_como_modal(QDialog& w)
    {
        bool colgada = false;
        QTimer guardia;
        guardia.setSingleShot(true);
        QObject::connect(&guardia, &QTimer::timeout, [&] {
            colgada = true;
            w.show();
            w.done(QDialog::Rejected);
        });
        guardia.start(10000);
        const int r = w.exec();
        guardia.stop();
        EXPECT_FALSE(colgada) << "exec() never came back";
        return colgada ? -1 : r;
    }

    // One payment window's answer: accepted or not, and its results.
    struct GuionCobro {
        bool acepta = false;
        QVariantMap resultados;
        // What happens while the window is up (the link cut).
        std::function<void()> mientras {};
        // The whole total it was given handed in its first payment row.
        bool paga_el_total = false;
    };

    // The payment window as the split sees it: it answers from the script
    // and records what it was given.
    class VentanaCobroFalsa : public QDialog {
    public:
        VentanaCobroFalsa(std::deque<GuionCobro>& guion, QStringList& registro, QList<int>& monedas)
            : m_guion(guion)
            , m_registro(registro)
            , m_monedas(monedas)
        {
        }

    protected:
        void showEvent(QShowEvent* e) override
        {
            QDialog::showEvent(e);
            QTimer::singleShot(0, this, [this] {
                m_registro << QStringLiteral("%1|%2|%3")
                                  .arg(property("NumeroTicket").toString(), property("TotalTicket").toString())
                                  .arg(estado().CobroEnCurso);
                m_monedas << property("MonedaTicket").toInt();
                GuionCobro g;
                if (!m_guion.empty()) {
                    g = m_guion.front();
                    m_guion.pop_front();
                }
                if (g.mientras)
                    g.mientras();
                for (auto it = g.resultados.cbegin(); it != g.resultados.cend(); ++it)
                    setProperty(it.key().toLatin1(), it.value());
                if (g.paga_el_total)
                    setProperty("ImporteFP1", property("TotalTicket"));
                setProperty("Eleccion", g.acepta);
                if (g.acepta)
                    estado().CobroEnCurso = false;
                done(g.acepta ? QDialog::Accepted : QDialog::Rejected);
            });
        }

    private:
        std::deque<GuionCobro>& m_guion;
        QStringList& m_registro;
        QList<int>& m_monedas;
    };

} // namespace

class DivisionTicketPrueba : public TicketRegistro {
protected:
    void SetUp() override
    {
        TicketRegistro::SetUp();
        registra_formulario(
            QStringLiteral("frmTerminarTicketso"), [this] { return new VentanaCobroFalsa(guion, cobros, monedas_cobro); });
        servicios = pos::ServiciosDivision::por_defecto();
        servicios.cobra = pos::cobra_ticket_ventana;
        servicios.imprime_ticket1 = [this](int32_t f, int32_t n) {
            impresiones << QStringLiteral("1:%1:%2").arg(f).arg(n);
            return true;
        };
        servicios.imprime_impresora2 = [this](int32_t f, const std::vector<int32_t>& ns) {
            for (int32_t n : ns)
                impresiones << QStringLiteral("2:%1:%2").arg(f).arg(n);
            return true;
        };
    }

    static QVariantMap linc(const char* art, double cant, double precio, double dto = 0, double enviada = 0)
    {
        QVariantMap l = lin(art, cant, precio);
        l.insert(QStringLiteral("Descuento"), dto);
        l.insert(QStringLiteral("CantidadImpresa2"), enviada);
        l.insert(QStringLiteral("Impreso2"), enviada != 0);
        return l;
    }
    // "Articulo cantidad precio importe" of each row of a grid.
    static QStringList filas(const pos::RejillaDivision& g)
    {
        QStringList r;
        for (const LineaDivision& l : g.filas)
            r << (l.vacia() ? QStringLiteral("-")
                            : QStringLiteral("%1 %2 %3 %4")
                                  .arg(l.Articulo)
                                  .arg(l.Cantidad)
                                  .arg(l.Precio.toString(), l.Importe.toString()));
        return r;
    }
    // "Linea|Articulo|Cantidad|Precio|Impreso2|CantidadImpresa2" of each stored line.
    QStringList lineas_cocina(int numero) const
    {
        QStringList r;
        auto c = base->openCursor(QStringLiteral("SELECT [Linea], [Articulo], [Cantidad], [Precio], [Impreso2], "
                                                 "[CantidadImpresa2] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? "
                                                 "ORDER BY [Linea]"),
            { numero });
        for (; !c->eof(); c->moveNext())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(c->text(0), c->text(1), vb::cstr(c->value(2)), vb::cstr(c->value(3)))
                     .arg(c->value(4).toBool())
                     .arg(vb::cstr(c->value(5)));
        return r;
    }
    DivisionTicket abre(int numero)
    {
        DivisionTicket d;
        EXPECT_TRUE(d.carga(numero));
        return d;
    }
    // Finishing without the question; ticket 100001 with CAFE 10 and AGUA 20
    // in parts 2 and 3 of three.
    DivisionTicket dos_cuentas_sin_preguntar()
    {
        entorno.settingsStore().save(
            QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
        ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 1, 10), linc("AGUA", 1, 20) });
        DivisionTicket d = abre(100001);
        d.pon_partes(3);
        d.mueve_a_parte(2);
        d.mueve_a_parte(3);
        return d;
    }
    FinDivision termina(DivisionTicket& d, std::vector<int32_t>* nuevos = nullptr)
    {
        return pos::termina_division(d, QStringLiteral("3"), servicios, nuevos);
    }

    // What a stored ticket comes to, by the reckoning that charges and
    // prints it.
    static Currency total_guardado(int numero)
    {
        return documentos::calcula_documento(numero, documentos::kTickets).imp_total;
    }
    // Every payment window accepted in cash, the whole total handed.
    void acepta_cobros(int n)
    {
        for (int i = 0; i < n; ++i)
            guion.push_back({ true, { { "FormaPago", "Efectivo" }, { "NombreFP1", "Efectivo" } }, {}, true });
    }
    // A stored amount column, as the till reads it back.
    Currency importe_guardado(int numero, const char* campo) const
    {
        return Currency::fromDouble(cabecera(numero)[QString::fromLatin1(campo)].toDouble()).roundHalfUp(2);
    }
    void vacia_tickets()
    {
        base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    }

    std::deque<GuionCobro> guion;
    QStringList cobros;
    QList<int> monedas_cobro;
    QStringList impresiones;
    pos::ServiciosDivision servicios;
};

// ---------------------------------------------------------------- loading and moves

TEST_F(DivisionTicketPrueba, CargaLasLineasPorSuNumeroConSuImporte)
{
    ticket_bd(
        100001, { { "Aplazado", true } }, { linc("CAFE", 5, 2, 10), linc("AGUA", 1, 1.5), linc("BOCA", 2, 3.25) });
    // Stored out of order: [Linea] gives the order.
    base->execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [Linea] = 9 WHERE [Articulo] = 'CAFE'"));
    DivisionTicket d = abre(100001);
    EXPECT_EQ(filas(d.origen), (QStringList { "AGUA 1 1.5 1.5", "BOCA 2 3.25 6.5", "CAFE 5 2 9" }));
    EXPECT_EQ(d.mesa(), u"8");

    ticket_bd(100002, { { "Aplazado", true } });
    DivisionTicket vacio = abre(100002);
    EXPECT_EQ(filas(vacio.origen), QStringList { "-" });
    EXPECT_FALSE(vacio.mueve_a_parte(2)); // nothing to move: the press does nothing
    EXPECT_EQ(filas(vacio.parte[2]), QStringList { "-" });

    DivisionTicket ninguno;
    EXPECT_FALSE(ninguno.carga(999));
}

TEST_F(DivisionTicketPrueba, MoverUnaLineaEnteraOUnaCantidadTecleada)
{
    struct Caso {
        const char* tecleado;
        QStringList origen;
        QStringList parte3;
        bool aviso;
    };
    const Caso casos[] = {
        { "2", { "CAFE 3 2 9", "AGUA 1 1 1" }, { "CAFE 2 2 3.6" }, false },
        { "5", { "AGUA 1 1 1" }, { "CAFE 5 2 9" }, false },
        { "", { "AGUA 1 1 1" }, { "CAFE 5 2 9" }, false },
        { "6", { "CAFE 5 2 9", "AGUA 1 1 1" }, { "-" }, true },
    };
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 5, 2, 10), linc("AGUA", 1, 1) });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        entorno.windows().clear();
        DivisionTicket d = abre(100001);
        for (QChar ch : QString::fromUtf8(c.tecleado))
            d.pulsa_digito(ch.digitValue());
        EXPECT_EQ(d.mueve_a_parte(3), !c.aviso);
        EXPECT_EQ(filas(d.origen), c.origen);
        EXPECT_EQ(filas(d.parte[3]), c.parte3);
        EXPECT_EQ(d.cantidad(), QString());
        EXPECT_EQ(textos(), c.aviso ? QStringList { "Cantidad introducida mayor a la disponible" } : QStringList {});
        EXPECT_EQ(d.origen.seleccionada, 0);
    }
}

TEST_F(DivisionTicketPrueba, DosPasosDanDosFilasYUnaFraccionSoloSeMueveEntera)
{
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 1.5, 2), linc("AGUA", 4, 1) });
    DivisionTicket d = abre(100001);
    d.pulsa_digito(1);
    d.mueve_a_parte(2);
    EXPECT_EQ(filas(d.origen), (QStringList { "CAFE 0.5 2 3", "AGUA 4 1 4" }));
    d.mueve_a_parte(2);
    EXPECT_EQ(filas(d.parte[2]), (QStringList { "CAFE 1 2 2", "CAFE 0.5 2 1" }));
    EXPECT_EQ(d.total_parte(2), Currency::fromInt(3));

    d.pulsa_digito(1);
    d.pulsa_digito(0);
    d.pulsa_digito(5);
    EXPECT_EQ(d.cantidad(), u"105");
    d.borra_cantidad();
    EXPECT_EQ(d.cantidad(), QString());
}

TEST_F(DivisionTicketPrueba, TodoAMesaAplazadaEmpiezaPorLaElegidaYSeDetieneEnUnaRechazada)
{
    ticket_bd(100001, { { "Aplazado", true } },
        { linc("CAFE", 1, 1), linc("AGUA", 1, 1), linc("BOCA", 1, 1), linc("OFER", 1, 3) });
    DivisionTicket d = abre(100001);
    d.baja_linea();
    d.baja_linea();
    d.pulsa_digito(7); // emptied: every line moves whole
    d.mueve_todo_a_parte1();
    EXPECT_EQ(filas(d.parte[1]), (QStringList { "BOCA 1 1 1", "CAFE 1 1 1", "AGUA 1 1 1", "OFER 1 3 3" }));
    EXPECT_EQ(filas(d.origen), QStringList { "-" });

    // A refund line cannot move (nothing keyed counts as 0, above -1): the
    // move-all stops there and keeps it.
    ticket_bd(100002, { { "Aplazado", true } }, { linc("CAFE", 1, 1), linc("AGUA", -1, 1), linc("BOCA", 1, 1) });
    DivisionTicket r = abre(100002);
    entorno.windows().clear();
    r.mueve_todo_a_parte1();
    EXPECT_EQ(filas(r.parte[1]), (QStringList { "CAFE 1 1 1", "-" }));
    EXPECT_EQ(filas(r.origen), (QStringList { "AGUA -1 1 -1", "BOCA 1 1 1" }));
    EXPECT_EQ(textos(), QStringList { "Cantidad introducida mayor a la disponible" });
}

TEST_F(DivisionTicketPrueba, OcultarUnaParteNoLaVaciaYLimpiarLoDeshaceTodo)
{
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 2, 1), linc("AGUA", 1, 1) });
    DivisionTicket d = abre(100001);
    d.pon_partes(4);
    d.mueve_a_parte(4);
    d.pon_partes(2);
    EXPECT_EQ(filas(d.parte[4]), QStringList { "CAFE 2 1 2" });
    // On finishing it stays on the parked ticket, after part 1 and the source.
    d.mueve_a_parte(1);
    const auto aparcadas = d.lineas_aparcadas();
    ASSERT_EQ(aparcadas.size(), 2u);
    EXPECT_EQ(aparcadas[0].first, 1);
    EXPECT_EQ(aparcadas[0].second.Articulo, u"AGUA");
    EXPECT_EQ(aparcadas[1].first, 2);
    EXPECT_EQ(aparcadas[1].second.Articulo, u"CAFE");

    d.recarga();
    EXPECT_EQ(filas(d.origen), (QStringList { "CAFE 2 1 2", "AGUA 1 1 1" }));
    for (int p = 1; p <= pos::kPartesDivision; ++p)
        EXPECT_TRUE(d.parte[size_t(p)].sin_lineas()) << p;

    // Finished with a line in a hidden part and one still in the source:
    // both stay on the parked ticket; the one shown new part is empty.
    d.pon_partes(4);
    d.mueve_a_parte(4);
    d.pon_partes(2);
    std::vector<int32_t> nuevos;
    ASSERT_EQ(termina(d, &nuevos), FinDivision::Hecho);
    EXPECT_EQ(lineas(100001), (QStringList { "1|AGUA|1|1", "2|CAFE|2|1" }));
    ASSERT_EQ(nuevos.size(), 1u);
    EXPECT_EQ(lineas(nuevos[0]), QStringList {});
}

// ---------------------------------------------------------------- automatic division

TEST_F(DivisionTicketPrueba, DivisionAutomatica)
{
    struct Caso {
        const char* nombre;
        QList<QVariantMap> lineas;
        int partes;
        std::vector<QStringList> esperado;
        std::vector<double> totales;
    };
    const Caso casos[] = {
        { "tres partes", { linc("CAFE", 2, 3), linc("AGUA", 1, 10) }, 3,
            { { "CAFE 2 1 2", "AGUA 1 3.33 3.33" }, { "CAFE 2 1 2", "AGUA 1 3.33 3.33" },
                { "CAFE 2 1 2", "AGUA 1 3.34 3.34" } },
            { 5.33, 5.33, 5.34 } },
        { "con descuento", { linc("CAFE", 1, 9, 10) }, 3,
            { { "CAFE 1 3 2.7" }, { "CAFE 1 3 2.7" }, { "CAFE 1 3 2.7" } }, { 2.7, 2.7, 2.7 } },
        { "medio centimo", { linc("CAFE", 1, 0.05) }, 2, { { "CAFE 1 0.03 0.03" }, { "CAFE 1 0.02 0.02" } },
            { 0.03, 0.02 } },
        { "negativo", { linc("CAFE", 1, -0.05) }, 2, { { "CAFE 1 -0.03 -0.03" }, { "CAFE 1 -0.02 -0.02" } },
            { -0.03, -0.02 } },
    };
    int numero = 100000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ticket_bd(++numero, { { "Aplazado", true } }, c.lineas);
        DivisionTicket d = abre(numero);
        d.pon_partes(c.partes);
        d.division_automatica();
        EXPECT_EQ(filas(d.origen), QStringList { "-" });
        for (int p = 1; p <= c.partes; ++p) {
            EXPECT_EQ(filas(d.parte[size_t(p)]), c.esperado[size_t(p - 1)]) << p;
            EXPECT_EQ(d.total_parte(p), Currency::fromDouble(c.totales[size_t(p - 1)])) << p;
        }
    }
}

TEST_F(DivisionTicketPrueba, DivisionAutomaticaSumaAlLoMovidoYRespetaLaCocina)
{
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 1, 4, 0, 1), linc("AGUA", 2, 1), linc("BOCA", 1, 2) });
    DivisionTicket d = abre(100001);
    d.pon_partes(4);
    d.baja_linea();
    d.baja_linea();
    d.mueve_a_parte(3); // BOCA by hand to part 3
    d.pon_partes(2);
    d.division_automatica();
    EXPECT_EQ(filas(d.parte[1]), (QStringList { "CAFE 1 2 2", "AGUA 2 0.5 1" }));
    EXPECT_EQ(filas(d.parte[2]), (QStringList { "CAFE 1 2 2", "AGUA 2 0.5 1" }));
    EXPECT_EQ(filas(d.parte[3]), QStringList { "BOCA 1 2 2" });
    // The dish is ordered once: part 1 keeps the line's kitchen state, the
    // other shares count as sent.
    EXPECT_EQ(d.parte[1].filas[0].Enviada, 1);
    EXPECT_EQ(d.parte[1].filas[1].Enviada, 0);
    EXPECT_EQ(d.parte[2].filas[1].Enviada, 2);
}

// ---------------------------------------------------------------- the parts add up to the ticket

// Each part keeps the ticket's discount, is charged what its stored ticket
// comes to, and the parts add up to what the ticket came to, to the cent:
// the last part with lines takes what the others leave.
TEST_F(DivisionTicketPrueba, LasPartesCobranLoQueDebeElTicket)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
    struct Caso {
        const char* nombre;
        QList<QVariantMap> lineas;
        double descuento; // the ticket's
        int partes;
        std::function<void(DivisionTicket&)> reparte;
        QStringList totales; // stored: the parked ticket, then the new ones
        QStringList ultima {}; // the stored lines of the last part
    };
    const auto automatica = [](DivisionTicket& d) { d.division_automatica(); };
    const Caso casos[] = {
        // The last part's price in whole cents where one does; else one unit
        // of a row set apart at a price in whole cents.
        { "11,77 menos 10 % en tres", { linc("CAFE", 1, 11.77) }, 10, 3, automatica, { "3.53", "3.53", "3.53" },
            { "1|CAFE|1|3,92" } },
        { "dos de 1,32 menos 10 % en tres", { linc("CAFE", 2, 1.32) }, 10, 3, automatica, { "0.79", "0.79", "0.8" },
            { "1|CAFE|1|0,44", "2|CAFE|1|0,45" } },
        { "3 × 12,00 menos 10 % en dos", { linc("MENU", 3, 12) }, 10, 2, automatica, { "16.2", "16.2" } },
        { "6,00 menos 5 % en seis", { linc("CAFE", 1, 6) }, 5, 6, automatica,
            { "0.95", "0.95", "0.95", "0.95", "0.95", "0.95" } },
        { "4 × 2,20 menos 10 % de línea en cinco", { linc("CANA", 4, 2.2, 10) }, 0, 5, automatica,
            { "1.58", "1.58", "1.58", "1.58", "1.6" } },
        { "a mano, dos líneas de 1,05 menos 10 %", { linc("CAFE", 1, 1.05), linc("AGUA", 1, 1.05) }, 10, 2,
            [](DivisionTicket& d) { d.mueve_a_parte(2); }, { "0.94", "0.95" } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vacia_tickets();
        cobros.clear();
        ticket_bd(100001, { { "Aplazado", true }, { "Descuento PP", c.descuento } }, c.lineas);
        const Currency ticket = total_guardado(100001);
        DivisionTicket d = abre(100001);
        d.pon_partes(c.partes);
        c.reparte(d);
        acepta_cobros(c.partes - 1);
        std::vector<int32_t> nuevos;
        ASSERT_EQ(termina(d, &nuevos), FinDivision::Hecho);
        ASSERT_EQ(int(nuevos.size()), c.partes - 1);
        QStringList totales { total_guardado(100001).toString() };
        QStringList cobrados;
        Currency suma = total_guardado(100001);
        for (int32_t n : nuevos) {
            const Currency t = total_guardado(n);
            totales << t.toString();
            suma += t;
            cobrados << QStringLiteral("%1|%2|1").arg(n).arg(formatea_valor(QVariant(t.toDouble()), 2));
            EXPECT_DOUBLE_EQ(cabecera(n)["Descuento PP"].toDouble(), c.descuento) << n;
            EXPECT_FALSE(cabecera(n)["Aplazado"].toBool()) << n;
        }
        EXPECT_EQ(totales, c.totales);
        EXPECT_EQ(suma, ticket);
        if (!c.ultima.isEmpty()) {
            EXPECT_EQ(lineas(nuevos.back()), c.ultima);
        }
        // Each payment window was given what its stored ticket comes to.
        EXPECT_EQ(cobros, cobrados);
    }
}

// Each part keeps the ticket's tip percentage and is charged its net plus its
// tip, as the ticket screen charges a ticket: each tip rounded once from its
// part's net, the last new ticket with rows taking what the others leave of
// the ticket's tip. What each window charged is what its ticket stores.
TEST_F(DivisionTicketPrueba, LasPartesCobranLaPropinaDelTicket)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
    struct Caso {
        const char* nombre;
        QList<QVariantMap> lineas;
        double descuento;
        double propina; // percent
        int partes;
        std::function<void(DivisionTicket&)> reparte;
        QStringList ventanas; // what each new ticket's payment window was given
        QStringList propinas; // stored: the parked ticket, then the new ones
    };
    const auto automatica = [](DivisionTicket& d) { d.division_automatica(); };
    const Caso casos[] = {
        // 3,92 + 3,92 + 3,93 each 0,39 of tip; the ticket's is 1,18.
        { "11,77 con 10 % en tres", { linc("CAFE", 1, 11.77) }, 0, 10, 3, automatica, { "4,31", "4,33" },
            { "0.39", "0.39", "0.4" } },
        // 3 × 3,53 each 0,35; the ticket's 10,59 gives 1,06.
        { "11,77 menos 10 % con 10 % en tres", { linc("CAFE", 1, 11.77) }, 10, 10, 3, automatica,
            { "3,88", "3,89" }, { "0.35", "0.35", "0.36" } },
        // 4,00 and 6,00: 0,50 and 0,75 add up to the ticket's 1,25.
        { "12,5 % en dos a mano", { linc("CAFE", 1, 4), linc("MENU", 1, 6) }, 0, 12.5, 2,
            [](DivisionTicket& d) {
                d.baja_linea();
                d.mueve_a_parte(2);
            },
            { "6,75" }, { "0.5", "0.75" } },
        // 0,05, 10,05 and 0,04: 0,01, 1,01 and 0 against the ticket's 1,01;
        // the last new ticket cannot give a cent, the one before it does.
        { "el último sin propina que dar", { linc("CAFE", 1, 0.05), linc("MENU", 1, 10.05), linc("AGUA", 1, 0.04) }, 0,
            10, 3,
            [](DivisionTicket& d) {
                d.baja_linea();
                d.mueve_a_parte(2);
                d.baja_linea();
                d.mueve_a_parte(3);
            },
            { "11,05", "0,04" }, { "0.01", "1", "0" } },
        // The last new ticket with rows takes the cent; an empty part none.
        { "1,05 y 1,05 con 10 % en tres, la tercera vacía", { linc("CAFE", 1, 1.05), linc("AGUA", 1, 1.05) }, 0, 10, 3,
            [](DivisionTicket& d) { d.mueve_a_parte(2); }, { "1,15", "0,00" }, { "0.11", "0.1", "0" } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vacia_tickets();
        cobros.clear();
        guion.clear();
        ticket_bd(100001,
            { { "Aplazado", true }, { "Descuento PP", c.descuento }, { "Porcentaje Propina", c.propina } }, c.lineas);
        DivisionTicket d = abre(100001);
        d.pon_partes(c.partes);
        c.reparte(d);
        QStringList mostrados;
        for (int p = 2; p <= c.partes; ++p)
            mostrados << formatea_valor(QVariant::fromValue(d.cobro_parte(p)), 2);
        EXPECT_EQ(mostrados, c.ventanas);
        acepta_cobros(c.partes - 1);
        std::vector<int32_t> nuevos;
        ASSERT_EQ(termina(d, &nuevos), FinDivision::Hecho);
        ASSERT_EQ(int(nuevos.size()), c.partes - 1);
        QStringList ventanas;
        QStringList propinas { importe_guardado(100001, "Importe Propina").toString() };
        for (size_t i = 0; i < nuevos.size(); ++i) {
            const int32_t n = nuevos[i];
            ventanas << cobros.value(int(i)).section(u'|', 1, 1);
            propinas << importe_guardado(n, "Importe Propina").toString();
            EXPECT_DOUBLE_EQ(cabecera(n)["Porcentaje Propina"].toDouble(), c.propina) << n;
            // Stored as charged: what was handed, and the stored total with
            // the stored tip, is the window's total.
            const Currency cobrado = Currency::fromDouble(texto_a_double(ventanas.back()));
            EXPECT_EQ(importe_guardado(n, "Entrega"), cobrado) << n;
            EXPECT_EQ(importe_guardado(n, "Entrega1"), cobrado) << n;
            EXPECT_EQ(total_guardado(n) + importe_guardado(n, "Importe Propina"), cobrado) << n;
        }
        EXPECT_EQ(ventanas, c.ventanas);
        EXPECT_EQ(propinas, c.propinas);
        EXPECT_DOUBLE_EQ(cabecera(100001)["Porcentaje Propina"].toDouble(), c.propina);
    }
}

// Many generated tickets, split automatically, by lines or both, with and
// without line and ticket discounts and tips, each charged through its
// payment window: what the window shows is what its part stores and is
// handed, and the stored parts and their tips add up to the ticket's as an
// exact calculation in cents gives them.
TEST_F(DivisionTicketPrueba, PropiedadLasPartesSumanElTicket)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
    std::mt19937 azar(133);
    const auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const int dtos_linea[] = { 0, 0, 0, 500, 1000, 1250, 1500, 3300 }; // hundredths of a percent
    const int dtos_ticket[] = { 0, 0, 500, 750, 1000, 1500 };
    const int propinas[] = { 0, 0, 500, 1000, 1250, 1500 }; // hundredths of a percent
    int fallos = 0;
    for (int caso = 0; caso < 1000 && fallos < 5; ++caso) {
        vacia_tickets();
        cobros.clear();
        guion.clear();
        const int dto = dtos_ticket[entre(0, 5)];
        const int propina = propinas[entre(0, 5)];
        QList<QVariantMap> lineas;
        int64_t suma_lineas = 0; // cents
        QString descripcion;
        const int nlineas = entre(1, 5);
        for (int i = 0; i < nlineas; ++i) {
            const int medios = entre(0, 9) == 0 ? 1 : 2 * entre(1, 6); // quantity in halves
            const int centimos = entre(5, 3000);
            const int dl = dtos_linea[entre(0, 7)];
            QVariantMap l = linc("ART", medios / 2.0, centimos / 100.0, dl / 100.0);
            l.insert(QStringLiteral("IVA"), entre(0, 1) ? 10 : 21);
            lineas << l;
            // quantity × price × (1 − discount), in 10^-7 of the currency
            suma_lineas += centimos_exactos(__int128(medios) * centimos * (10000 - dl) * 5, 7);
            descripcion += QStringLiteral("%1 × %2 − %3 %; ").arg(medios / 2.0).arg(centimos).arg(dl / 100.0);
        }
        const int64_t exacto = suma_lineas - centimos_exactos(__int128(suma_lineas) * dto, 6);
        // The tip: a percentage of the net, in cents.
        const auto propina_de = [propina](int64_t neto) { return centimos_exactos(__int128(neto) * propina, 6); };
        ticket_bd(100001,
            { { "Aplazado", true }, { "Descuento PP", dto / 100.0 }, { "Porcentaje Propina", propina / 100.0 } },
            lineas);
        DivisionTicket d = abre(100001);
        const int partes = entre(2, 6);
        d.pon_partes(partes);
        const int modo = entre(0, 2); // automatic, by lines, both
        if (modo != 0)
            for (int paso = entre(0, 6); paso > 0 && !d.origen.sin_lineas(); --paso) {
                d.origen.seleccionada = entre(0, int(d.origen.filas.size()) - 1);
                const double queda = d.origen.actual().Cantidad;
                if (queda >= 2 && entre(0, 1))
                    d.pulsa_digito(entre(1, int(queda)));
                d.mueve_a_parte(entre(1, partes));
            }
        if (modo != 1)
            d.division_automatica();
        descripcion += QStringLiteral("dto %1 %, propina %2 %, %3 partes, modo %4")
                           .arg(dto / 100.0)
                           .arg(propina / 100.0)
                           .arg(partes)
                           .arg(modo);
        SCOPED_TRACE(descripcion.toStdString());
        std::vector<Currency> mostrados;
        std::vector<Currency> a_cobrar;
        for (int p = 2; p <= partes; ++p) {
            mostrados.push_back(d.total_parte(p));
            a_cobrar.push_back(d.cobro_parte(p));
        }
        acepta_cobros(partes - 1);
        std::vector<int32_t> nuevos;
        ASSERT_EQ(termina(d, &nuevos), FinDivision::Hecho);
        ASSERT_EQ(int(nuevos.size()), partes - 1);
        Currency suma = total_guardado(100001);
        // Every tip is its own net's but the one that takes what the others
        // leave of the ticket's.
        const auto propina_guardada = [this](int32_t n) { return importe_guardado(n, "Importe Propina").raw() / 100; };
        int64_t propinas_suma = propina_guardada(100001);
        EXPECT_EQ(propinas_suma, propina_de(total_guardado(100001).raw() / 100));
        int tomadas = 0;
        QStringList cobrados;
        for (size_t i = 0; i < nuevos.size(); ++i) {
            const Currency t = total_guardado(nuevos[i]);
            const int64_t tip = propina_guardada(nuevos[i]);
            suma += t;
            propinas_suma += tip;
            if (tip != propina_de(t.raw() / 100))
                ++tomadas;
            const Currency cobrado = t + Currency::fromRaw(tip * 100);
            cobrados << QStringLiteral("%1|%2|1").arg(nuevos[i]).arg(formatea_valor(QVariant(cobrado.toDouble()), 2));
            EXPECT_EQ(importe_guardado(nuevos[i], "Entrega"), cobrado) << nuevos[i];
            if (t != mostrados[i] || cobrado != a_cobrar[i])
                ADD_FAILURE() << "part " << i + 2 << " shown " << mostrados[i].toString().toStdString() << " and "
                              << a_cobrar[i].toString().toStdString() << ", stored " << t.toString().toStdString()
                              << " and " << cobrado.toString().toStdString();
        }
        EXPECT_EQ(cobros, cobrados);
        // One new ticket at most takes the cents; none only when none can
        // without a tip below zero.
        EXPECT_LE(tomadas, 1);
        const int64_t falta = propina_de(exacto) - propinas_suma;
        if (falta != 0 && (tomadas != 0 || std::any_of(nuevos.begin(), nuevos.end(), [&](int32_t n) {
                return !this->lineas(n).isEmpty() && propina_guardada(n) + falta >= 0;
            }))) {
            ++fallos;
            ADD_FAILURE() << "tips " << propinas_suma << " cents, the ticket's " << propina_de(exacto);
        }
        // The receipt prints quantity × price beside each amount: a price
        // made up stays in whole cents where the quantities are whole.
        std::vector<int32_t> todos { 100001 };
        todos.insert(todos.end(), nuevos.begin(), nuevos.end());
        for (int32_t n : todos) {
            auto c = base->openCursor(
                QStringLiteral("SELECT [Cantidad], [Precio] FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"), { n });
            bool enteras = true;
            QStringList precios;
            for (; !c->eof(); c->moveNext()) {
                enteras = enteras && c->number(0) == std::round(c->number(0));
                precios << Currency::fromDouble(c->number(1)).toString();
            }
            if (enteras)
                for (const QString& p : precios)
                    EXPECT_EQ(Currency::fromDouble(p.toDouble()).roundHalfUp(2).toString(), p) << n;
        }
        if (suma.raw() != exacto * 100) {
            ++fallos;
            ADD_FAILURE() << "parts " << suma.toString().toStdString() << ", ticket " << exacto << " cents";
        }
    }
}

// ---------------------------------------------------------------- finishing

TEST_F(DivisionTicketPrueba, TerminarEscribeLaMesaYElNuevoTicketDeLaCaja)
{
    ticket_bd(100001,
        { { "Aplazado", true }, { "Personas", 4 }, { "Notas", "Ventana" }, { "Cliente", 16 }, { "Moneda", 2 } },
        { linc("CAFE", 1, 1.2, 0, 1), linc("AGUA", 2, 1.5, 10, 1), linc("BOCA", 3, 4, 0, 2), linc("OFER", 1, 3) });
    ticket_bd(100009, {}, { linc("CAFE", 1, 1) }); // the till's last number
    ticket_bd(300050, {}, { linc("CAFE", 1, 1) }); // another till's range
    DivisionTicket d = abre(100001);
    d.baja_linea();
    d.mueve_a_parte(2); // AGUA × 2, discount 10
    d.baja_linea();
    d.pulsa_digito(2);
    d.mueve_a_parte(2); // 2 of the 3 BOCA: both already sent
    std::vector<int32_t> nuevos;
    EXPECT_EQ(termina(d, &nuevos), FinDivision::Hecho);
    ASSERT_EQ(nuevos, std::vector<int32_t> { 100010 });

    // Part 1: what was left, in part order, each with its own kitchen state.
    EXPECT_EQ(lineas_cocina(100001), (QStringList { "1|CAFE|1|1,2|1|1", "2|BOCA|1|4|0|0", "3|OFER|1|3|0|0" }));
    EXPECT_EQ(cabecera(100001)["Personas"].toInt(), 2);
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(lineas_cocina(100010), (QStringList { "1|AGUA|2|1,5|1|1", "2|BOCA|2|4|1|2" }));
    const QVariantMap h = cabecera(100010);
    EXPECT_EQ(h["Personas"].toInt(), 1);
    EXPECT_EQ(h["Fecha"], cabecera(100001)["Fecha"]);
    EXPECT_EQ(h["Hora"], cabecera(100001)["Hora"]);
    EXPECT_EQ(h["Mesa"].toInt(), 8);
    EXPECT_EQ(h["Caja"].toInt(), 1);
    EXPECT_EQ(h["Camarero"].toInt(), 3);
    EXPECT_EQ(h["Cliente"].toInt(), 16);
    EXPECT_EQ(h["Notas"].toString(), u"Ventana");
    EXPECT_EQ(h["Moneda"].toInt(), 2); // the split ticket's, whose prices it carries
    EXPECT_EQ(h["Forma de Pago"].toString(), QString());
    EXPECT_TRUE(h["Aplazado"].toBool());
    // Its payment window showed the stored ticket's total (2 × 1,5 − 10 % + 2 × 4).
    EXPECT_EQ(cobros, QStringList { "100010|10,70|1" });
    EXPECT_TRUE(cabecera(100010)["Aplazado"].toBool()); // cancelled: still parked
}


// A split that moves every line to the other parts is the whole ticket
// moved: no ticket without lines stays parked on the table. An automatic
// split leaves part 1 its share of every line, on the parked ticket.
TEST_F(DivisionTicketPrueba, UnaDivisionQueLoMueveTodoNoDejaUnTicketVacio)
{
    DivisionTicket d = dos_cuentas_sin_preguntar();
    std::vector<int32_t> nuevos;
    EXPECT_EQ(termina(d, &nuevos), FinDivision::Hecho);
    EXPECT_EQ(nuevos, (std::vector<int32_t> { 100002, 100003 }));
    EXPECT_EQ(numeros(), (QStringList { "100002", "100003" }));
    EXPECT_EQ(lineas(100002), QStringList { "1|CAFE|1|10" });
    EXPECT_EQ(lineas(100003), QStringList { "1|AGUA|1|20" });
    EXPECT_TRUE(cabecera(100002)["Aplazado"].toBool());

    base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
    base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 1, 10), linc("AGUA", 1, 20) });
    DivisionTicket a = abre(100001);
    a.pon_partes(2);
    a.division_automatica();
    EXPECT_EQ(termina(a, &nuevos), FinDivision::Hecho);
    EXPECT_EQ(numeros(), (QStringList { "100001", "100002" }));
    EXPECT_EQ(lineas(100001).size(), 2);
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
}
// The new tickets keep the currency of the prices they carry, whichever is
// the main one.
// The parts keep the currency of the split ticket's prices: their shares are
// rounded to its decimals, and each part's payment window is given its total
// in it, as the ticket screen charges a ticket, so that what is handed is
// stored beside prices of the same currency.
TEST_F(DivisionTicketPrueba, LasPartesGuardanLaMonedaDelTicket)
{
    struct Caso {
        int principal;
        int moneda;
        int partes;
        double precio;
        const char* parte; // the share of parts 1 to n - 1
        const char* cobro; // the total their payment window is given
    };
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    estado().DecimalesEuros = 2;
    int caja = 0;
    for (const Caso& c : { Caso { 1, 2, 2, 1.5, "0,75", "0,75" }, Caso { 2, 1, 3, 150, "50", "50" },
             Caso { 2, 2, 2, 1.5, "0,75", "0,75" }, Caso { 1, 1, 2, 150, "75", "75,00" } }) {
        SCOPED_TRACE(c.principal * 10 + c.moneda);
        estado().MonedaPrincipal = int16_t(c.principal);
        const int numero = ++caja * 100000 + 1;
        ticket_bd(numero, { { "Aplazado", true }, { "Moneda", c.moneda } }, { linc("CAFE", 1, c.precio) });
        DivisionTicket d = abre(numero);
        d.pon_partes(c.partes);
        d.division_automatica();
        std::vector<int32_t> nuevos;
        cobros.clear();
        monedas_cobro.clear();
        ASSERT_EQ(termina(d, &nuevos), FinDivision::Hecho);
        ASSERT_EQ(int(nuevos.size()), c.partes - 1);
        // Each part's payment window shows and takes it in its currency.
        EXPECT_EQ(monedas_cobro, QList<int>(c.partes - 1, c.moneda));
        EXPECT_EQ(cabecera(numero)["Moneda"].toInt(), c.moneda);
        QStringList esperados;
        for (int32_t n : nuevos) {
            EXPECT_EQ(cabecera(n)["Moneda"].toInt(), c.moneda);
            esperados << QStringLiteral("%1|%2|1").arg(n).arg(QString::fromLatin1(c.cobro));
        }
        EXPECT_EQ(lineas(numero), QStringList { QStringLiteral("1|CAFE|1|") + QString::fromLatin1(c.parte) });
        EXPECT_EQ(cobros, esperados);
    }
}

TEST_F(DivisionTicketPrueba, PersonasQueQuedanEnLaMesa)
{
    struct Caso {
        int personas;
        int partes;
        int quedan;
    };
    int caja = 0;
    for (const Caso& c : { Caso { 4, 2, 2 }, Caso { 2, 3, 1 }, Caso { 6, 3, 3 }, Caso { 3, 3, 1 }, Caso { 0, 2, 1 } }) {
        SCOPED_TRACE(c.personas * 10 + c.partes);
        // One till each, so that the new tickets of one case take no number of the next.
        const int numero = ++caja * 100000 + 1;
        ticket_bd(numero, { { "Aplazado", true }, { "Personas", c.personas } }, { linc("CAFE", 1, 1) });
        DivisionTicket d = abre(numero);
        d.pon_partes(c.partes);
        std::vector<int32_t> nuevos;
        ASSERT_EQ(termina(d, &nuevos), FinDivision::Hecho);
        EXPECT_EQ(cabecera(numero)["Personas"].toInt(), c.quedan);
        EXPECT_EQ(int(nuevos.size()), c.partes - 1);
        for (int32_t n : nuevos)
            EXPECT_EQ(cabecera(n)["Personas"].toInt(), 1);
    }
}

TEST_F(DivisionTicketPrueba, SinConfirmarNoSeEscribeNadaYConLaOpcionNoSePregunta)
{
    ticket_bd(100001, { { "Aplazado", true }, { "Personas", 4 } }, { linc("CAFE", 2, 1), linc("AGUA", 1, 1) });
    DivisionTicket d = abre(100001);
    d.mueve_a_parte(2);
    entorno.windows().answerMessage(MsgResult::No);
    EXPECT_EQ(termina(d), FinDivision::NoConfirmado);
    EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|2|1", "2|AGUA|1|1" }));
    EXPECT_EQ(cabecera(100001)["Personas"].toInt(), 4);
    EXPECT_EQ(numeros(), QStringList { "100001" });
    EXPECT_EQ(entorno.windows().shown().last().title, u"Dividir Ticket");

    entorno.windows().clear();
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
    EXPECT_EQ(termina(d), FinDivision::Hecho);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(numeros(), (QStringList { "100001", "100002" }));
}

TEST_F(DivisionTicketPrueba, UnTicketDeOtroTerminalNoSeDivide)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 5 }, { "Descripcion", "Terraza" } });
    ticket_bd(100001, { { "Aplazado", true }, { "flag", "5" } }, { linc("CAFE", 2, 1) });
    const pos::BloqueoDivision b = pos::toma_ticket_division(100001, QStringLiteral("3"));
    EXPECT_FALSE(b.concedido);
    EXPECT_EQ(b.otro, u"5");

    // Free when opened, taken by another terminal before "Terminar".
    ticket_bd(100002, { { "Aplazado", true } }, { linc("CAFE", 2, 1) });
    const pos::BloqueoDivision mio = pos::toma_ticket_division(100002, QStringLiteral("3"));
    EXPECT_TRUE(mio.concedido);
    EXPECT_TRUE(mio.tomado);
    EXPECT_EQ(cabecera(100002)["flag"].toString(), u"3");
    DivisionTicket d = abre(100002);
    d.mueve_a_parte(2);
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '5' WHERE [Numero] = 100002"));
    entorno.windows().clear();
    EXPECT_EQ(termina(d), FinDivision::Fallido);
    EXPECT_EQ(textos().last(),
        u"Este ticket ya se encuentra en uso en \r\n\r\nTerraza\r\n\r\nCierre el ticket para poder abrirlo aquí");
    EXPECT_EQ(lineas(100002), QStringList { "1|CAFE|2|1" });
    EXPECT_EQ(numeros(), (QStringList { "100001", "100002" }));
    EXPECT_TRUE(cobros.isEmpty());

    // Giving it back only frees what this terminal holds.
    pos::libera_ticket_division(100002, QStringLiteral("3"));
    EXPECT_EQ(cabecera(100002)["flag"].toString(), u"5");
}

// Another terminal charges, closes or deletes the parked ticket while it is
// being split (it only browsed to it, so the split's hold did not stop it):
// "Terminar" refuses it and writes nothing, so a charged ticket never becomes
// parked again to be charged twice.
TEST_F(DivisionTicketPrueba, UnTicketCobradoCerradoOBorradoMientrasSeDivideNoSeEscribe)
{
    struct Caso {
        const char* nombre;
        const char* cambio;
        const char* mensaje;
    };
    for (const Caso& c : std::vector<Caso> {
             { "cobrado", "UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = 0, [Forma de Pago] = 'Tarjeta' "
                          "WHERE [Numero] = 100001",
                 "Solo se pueden dividir tickets aplazados." },
             { "en un cierre", "UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = 0, [Facturado] = -1, "
                               "[Historico] = 12 WHERE [Numero] = 100001",
                 "Este ticket se encuentra ya en el cierre de caja Nº 12" },
             { "borrado", "DELETE FROM [Cabecera Tickets de Venta] WHERE [Numero] = 100001",
                 "El ticket 100001 ya no existe; otro terminal lo ha borrado" } }) {
        SCOPED_TRACE(c.nombre);
        base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        DivisionTicket d = dos_cuentas_sin_preguntar();
        ASSERT_TRUE(pos::toma_ticket_division(100001, QStringLiteral("3")).concedido);
        // The other terminal's charge writes the mark back to free.
        base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0' WHERE [Numero] = 100001"));
        base->execute(QString::fromUtf8(c.cambio));
        const QVariantMap antes = cabecera(100001);
        entorno.windows().clear();
        EXPECT_EQ(termina(d), FinDivision::Fallido);
        ASSERT_FALSE(textos().isEmpty());
        EXPECT_EQ(textos().last(), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(cabecera(100001), antes);
        EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|1|10", "2|AGUA|1|20" }));
        EXPECT_EQ(numeros().size(), antes.isEmpty() ? 0 : 1) << "no new ticket";
        EXPECT_TRUE(cobros.isEmpty());
    }
}

// The screen showed the ticket parked after another terminal charged it: the
// split window refuses it when it opens, gives back the hold it took, and
// its opener goes on.
TEST_F(DivisionTicketPrueba, LaVentanaRechazaUnTicketYaCobrado)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("3 - Barra"));
    ticket_bd(100001, { { "Aplazado", false } }, { linc("CAFE", 5, 2) });
    pos::frmDividirTicket w;
    w.CodigoBusqueda = QStringLiteral("100001");
    EXPECT_EQ(abre_como_modal(w), QDialog::Rejected);
    EXPECT_FALSE(w.isVisible());
    ASSERT_FALSE(textos().isEmpty());
    EXPECT_EQ(textos().last(), u"Solo se pueden dividir tickets aplazados.");
    EXPECT_TRUE(w.division().origen.sin_lineas());
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0");
    EXPECT_FALSE(cabecera(100001)["Aplazado"].toBool());
}

// A split writes the parked ticket's lines anew, or deletes it when every
// line leaves: a parked ticket whose sale is an invoice (invoiced by hand
// while parked, or charged and invoiced by another terminal) is not shared
// out, and is refused in the invoice's words. The window says so when it
// opens and gives back its hold; a mark written after it opened stops the
// finish under the write lock, with nothing written.
TEST_F(DivisionTicketPrueba, UnTicketDeUnaFacturaNoSeDivide)
{
    const QString dicho = QStringLiteral("El ticket nº 100001 es la venta de la factura nº 7 y no se puede dividir. "
                                         "Elimine antes la factura desde Facturas de Venta.");
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("3 - Barra"));
    for (const bool cobrado : { false, true }) {
        SCOPED_TRACE(cobrado ? "charged" : "parked");
        vacia_tickets();
        ticket_bd(100001, { { "Aplazado", !cobrado }, { "FacturaTicket", 7 } }, { linc("CAFE", 5, 2) });
        pos::frmDividirTicket w;
        w.CodigoBusqueda = QStringLiteral("100001");
        EXPECT_EQ(abre_como_modal(w), QDialog::Rejected);
        EXPECT_EQ(textos().value(textos().size() - 1), dicho);
        EXPECT_TRUE(w.division().origen.sin_lineas());
        EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0");
    }

    for (const auto& [todo, cobrado] : { std::pair { true, false }, { false, false }, { true, true } }) {
        SCOPED_TRACE(todo ? "every line to the parts" : "some lines stay");
        SCOPED_TRACE(cobrado ? "charged" : "parked");
        vacia_tickets();
        DivisionTicket d = dos_cuentas_sin_preguntar();
        if (!todo) {
            base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
            base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
            ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 1, 10), linc("AGUA", 1, 20) });
            d = abre(100001);
            d.pon_partes(2);
            d.division_automatica();
        }
        base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [FacturaTicket] = 7, [Aplazado] = ? "
                                     "WHERE [Numero] = 100001"),
            { !cobrado });
        const QVariantMap antes = cabecera(100001);
        entorno.windows().clear();
        EXPECT_EQ(termina(d), FinDivision::Fallido);
        EXPECT_EQ(textos(), QStringList { dicho });
        EXPECT_EQ(cabecera(100001), antes);
        EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|1|10", "2|AGUA|1|20" }));
        EXPECT_EQ(numeros(), QStringList { "100001" }) << "no new ticket";
        EXPECT_TRUE(cobros.isEmpty());
    }
}

// A ticket with a line whose kitchen send, or cancellation slip, is not
// settled (its record left without its marks) is not split, in the same
// words wherever it is met: the window refuses it as it opens, before a line
// is moved, and gives back its hold; a record written after the window
// opened stops the finish under the write lock, with nothing written.
TEST_F(DivisionTicketPrueba, UnTicketConCocinaSinAsentarNoSeDivide)
{
    static const char* const kAnulacion
        = "El ticket 100001 no se ha dividido: tiene líneas de las que no consta si llegó a cocina su anulación (una "
          "anulación que no se terminó de guardar). Pulse Cocina en su mesa, responda qué hacer con ellas y vuelva a "
          "dividirlo.";
    static const char* const kEnvio
        = "El ticket 100001 no se ha dividido: tiene líneas de las que no consta si llegaron a cocina (un envío que "
          "no se terminó de guardar). Pulse Cocina en su mesa, responda qué hacer con ellas y vuelva a dividirlo.";
    const struct Caso {
        const char* nombre;
        double registro; // what the record took CAFE's sent mark to (a deleted line's: the units it cancels)
        double marcada; // CAFE's sent mark on file (below 0: the record is a deleted line's)
        const char* dicho;
        const char* sufijo = ""; // the record's key: the line's, with this mark (a slip's own: ":1")
    } casos[] = {
        { "envío", 1, 0, kEnvio },
        { "anulación", 0, 1, kAnulacion },
        // A line's slip under the line's key and a mark of its own.
        { "anulación bajo la clave de su línea", 0, 1, kAnulacion, ":1" },
        // The slip of a line taken off: no line carries its key.
        { "anulación de una línea borrada", -1, -1, kAnulacion },
        // A send under way of a line taken off, kept with the ticket.
        { "envío de una línea borrada", 1, -1, kEnvio },
    };
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("3 - Barra"));
    const auto sin_asentar = [this](const Caso& c) {
        const QString clave = QStringLiteral("0b7c3e3e-6a4f-4c55-9d5e-2f1a8c9b0d11");
        const bool borrada = c.marcada < 0;
        if (!borrada)
            base->execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [EnvioCocina] = ?, "
                                         "[CantidadImpresa2] = ?, [Impreso2] = ? WHERE [Numero] = 100001 AND "
                                         "[Articulo] = 'CAFE'"),
                { clave, c.marcada, c.marcada != 0 });
        base->execute(QStringLiteral("INSERT INTO [Envios Cocina] ([Clave], [Numero], [Linea], [Articulo], [Cantidad], "
                                     "[Impresora], [Terminal], [Fecha]) VALUES (?, 100001, ?, ?, ?, 0, '1', ?)"),
            { clave + QString::fromLatin1(c.sufijo), borrada ? 0 : 1,
                borrada ? QStringLiteral("TE") : QStringLiteral("CAFE"), c.registro, QDateTime::currentDateTime() });
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vacia_tickets();
        base->execute(QStringLiteral("DELETE FROM [Envios Cocina]"));
        ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 1, 10), linc("AGUA", 1, 20) });
        sin_asentar(c);
        {
            pos::frmDividirTicket w;
            w.CodigoBusqueda = QStringLiteral("100001");
            entorno.windows().clear();
            EXPECT_EQ(abre_como_modal(w), QDialog::Rejected);
            EXPECT_EQ(textos(), QStringList { QString::fromUtf8(c.dicho) });
            EXPECT_TRUE(w.division().origen.sin_lineas());
            EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0");
        }

        vacia_tickets();
        base->execute(QStringLiteral("DELETE FROM [Envios Cocina]"));
        DivisionTicket d = dos_cuentas_sin_preguntar();
        sin_asentar(c);
        const QStringList antes = lineas_cocina(100001);
        entorno.windows().clear();
        EXPECT_EQ(termina(d), FinDivision::Fallido);
        EXPECT_EQ(textos(), QStringList { QString::fromUtf8(c.dicho) });
        EXPECT_EQ(lineas_cocina(100001), antes);
        EXPECT_EQ(numeros(), QStringList { "100001" }) << "no new ticket";
        EXPECT_TRUE(cobros.isEmpty());
    }
}

TEST_F(DivisionTicketPrueba, UnFalloAMitadNoDejaNadaEscrito)
{
    // A till outside 1 to 99 has no number series: the first new ticket
    // cannot be numbered once part 1 has been written over the parked one.
    ticket_bd(100001, { { "Aplazado", true }, { "Personas", 4 }, { "Caja", 0 } },
        { linc("CAFE", 2, 1), linc("AGUA", 1, 1), linc("BOCA", 1, 1) });
    DivisionTicket d = abre(100001);
    d.pon_partes(3);
    d.mueve_a_parte(2);
    d.mueve_a_parte(3);
    entorno.windows().clear();
    EXPECT_EQ(termina(d), FinDivision::Fallido);
    EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|2|1", "2|AGUA|1|1", "3|BOCA|1|1" }));
    EXPECT_EQ(cabecera(100001)["Personas"].toInt(), 4);
    EXPECT_EQ(numeros(), QStringList { "100001" });
    EXPECT_EQ(textos().size(), 2); // the question, then what failed
    EXPECT_TRUE(cobros.isEmpty());
    EXPECT_TRUE(impresiones.isEmpty());
    EXPECT_FALSE(estado().CobroEnCurso);
}

TEST_F(DivisionTicketPrueba, CobrosCanceladosYAceptadosConSusImpresoras)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("TicketModelo"), QStringLiteral("ANTES"));
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 1, 10), linc("AGUA", 1, 20), linc("BOCA", 1, 30) });
    DivisionTicket d = abre(100001);
    d.pon_partes(4);
    for (int p = 2; p <= 4; ++p)
        d.mueve_a_parte(p);
    guion.push_back(
        { false, { { "ImprimirTicket1", true }, { "ImprimirModelo1", "NO" }, { "ImprimirFormato1", "9 - X" } } });
    guion.push_back({ true,
        { { "FormaPago", "Tarjeta" }, { "ImporteEntrega", "25,50" }, { "NombreFP1", "Tarjeta" },
            { "ImporteFP1", "20,50" }, { "NombreFP2", "Efectivo de caja" }, { "ImporteFP2", "1.005,00 €" },
            { "Resultado1", "16" }, { "ImprimirTicket1", true }, { "ImprimirModelo1", "EPSON" },
            { "ImprimirFormato1", "3 - Ticket" }, { "ImprimirTicket2", true }, { "ImprimirModelo2", "P2" },
            { "ImprimirFormato2", "4 - Cocina" }, { "CambiaModelo1", true }, { "CambiaModelo2", true } } });
    guion.push_back({ true,
        { { "FormaPago", "Efectivo" }, { "ImporteEntrega", "30,00" }, { "NombreFP1", "Efectivo" },
            { "ImporteFP1", "30,00" }, { "ImprimirTicket1", true }, { "ImprimirModelo1", "OTRA" },
            { "ImprimirFormato1", "7 - Otro" }, { "ImprimirTicket2", true }, { "ImprimirModelo2", "LASER" },
            { "ImprimirFormato2", "5 - Copia" }, { "CambiaModelo1", true }, { "CambiaModelo2", true } } });
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
    std::vector<int32_t> nuevos;
    ASSERT_EQ(termina(d, &nuevos), FinDivision::Hecho);
    ASSERT_EQ(nuevos, (std::vector<int32_t> { 100002, 100003, 100004 }));

    // Each window was opened with the payment under way.
    EXPECT_EQ(cobros, (QStringList { "100002|10,00|1", "100003|20,00|1", "100004|30,00|1" }));
    const QVariantMap cancelado = cabecera(100002);
    EXPECT_TRUE(cancelado["Aplazado"].toBool());
    EXPECT_EQ(cancelado["Forma de Pago"].toString(), QString());
    EXPECT_EQ(cancelado["Entrega"].toDouble(), 0);

    const QVariantMap tarjeta = cabecera(100003);
    EXPECT_FALSE(tarjeta["Aplazado"].toBool());
    EXPECT_EQ(tarjeta["Forma de Pago"].toString(), u"Tarjeta");
    EXPECT_DOUBLE_EQ(tarjeta["Entrega"].toDouble(), 25.5);
    EXPECT_EQ(tarjeta["FormaPago1"].toString(), u"Tarjeta");
    EXPECT_DOUBLE_EQ(tarjeta["Entrega1"].toDouble(), 20.5);
    EXPECT_EQ(tarjeta["FormaPago2"].toString(), u"Efectivo d"); // ten characters, as the charge stores it
    EXPECT_DOUBLE_EQ(tarjeta["Entrega2"].toDouble(), 1005);
    EXPECT_EQ(tarjeta["Cliente"].toInt(), 16);

    const QVariantMap efectivo = cabecera(100004);
    EXPECT_FALSE(efectivo["Aplazado"].toBool());
    EXPECT_DOUBLE_EQ(efectivo["Entrega1"].toDouble(), 30);
    EXPECT_EQ(efectivo["Cliente"].toInt(), 1);

    // Printer 1 takes the format of the first accepted window; printer 2 the
    // last window's, for every new ticket.
    EXPECT_EQ(impresiones, (QStringList { "1:3:100003", "1:3:100004", "2:5:100002", "2:5:100003", "2:5:100004" }));
    EXPECT_EQ(entorno.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("TicketModelo")), u"EPSON");
    EXPECT_EQ(entorno.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("Impresora2Modelo")), u"LASER");
    EXPECT_FALSE(estado().CobroEnCurso);
}

// A split part charged at the invoice limit is the sale it charged, as the
// screen's own charge: stored as its charged ticket linked to the sales
// invoice it becomes, whose receipt is what was collected and which names
// the company's immediate payment method, as it was paid on the spot; no
// ticket of it is printed (the screen says so), the other part prints as any.
TEST_F(DivisionTicketPrueba, UnaParteEnElLimiteEsLaFacturaCobrada)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
    fila(QStringLiteral("Formas de Pago"), { { "Codigo", 6 }, { "Nombre", "A 60 días" }, { "Numero Pagos", 1 },
                                               { "Dias Pago 1", 60 }, { "Porcentaje Pago 1", 100 } });
    fila(QStringLiteral("Formas de Pago"), { { "Codigo", 7 }, { "Nombre", "Contado" }, { "Numero Pagos", 1 },
                                               { "Dias Pago 1", 0 }, { "Porcentaje Pago 1", 100 } });
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 350, 10), linc("AGUA", 1, 20) });
    DivisionTicket d = abre(100001);
    d.pon_partes(3);
    d.mueve_a_parte(2);
    d.mueve_a_parte(3);
    for (int i = 0; i < 2; ++i)
        guion.push_back({ true,
            { { "FormaPago", "Efectivo" }, { "NombreFP1", "Efectivo" }, { "ImprimirTicket1", true },
                { "ImprimirFormato1", "3 - Ticket" } },
            {}, true });
    std::vector<int32_t> nuevos;
    ASSERT_EQ(termina(d, &nuevos), FinDivision::Hecho);
    ASSERT_EQ(nuevos, (std::vector<int32_t> { 100002, 100003 }));
    EXPECT_EQ(cabecera(100002)["FacturaTicket"].toInt(), 1);
    EXPECT_FALSE(cabecera(100002)["Aplazado"].toBool());
    EXPECT_EQ(cabecera(100003)["FacturaTicket"].toInt(), 0);
    EXPECT_EQ(documentos::importe_total(documentos::calcula_documento(1, QStringLiteral("Facturas de Venta"))),
        Currency::fromInt(3500));
    auto r = base->openCursor(QStringLiteral("SELECT [Importe], [Estado] FROM [Recibos de Clientes] WHERE [Factura] = 1"));
    ASSERT_FALSE(r->eof());
    EXPECT_EQ(db::toCurrency(r->value(0)), Currency::fromInt(3500));
    EXPECT_EQ(r->text(1), u"Pagado");
    auto f = base->openCursor(QStringLiteral("SELECT [Forma de Pago] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 1"));
    ASSERT_FALSE(f->eof());
    EXPECT_EQ(db::toLong(f->value(0)), 7);
    EXPECT_EQ(impresiones, QStringList { "1:3:100003" });
    EXPECT_TRUE(textos().contains(QStringLiteral(
        "La venta se ha guardado como la factura nº 1. No se imprime ticket: imprima la factura desde Facturas de Venta.")))
        << textos().join(u'|').toStdString();
}

// The shift this terminal serves was closed by another terminal's cash
// closing: the parts are not charged, nothing is written, and the split
// says so as the screen's own charge does.
TEST_F(DivisionTicketPrueba, ConElTurnoCerradoNoSeCobraNiSeEscribe)
{
    fila(QStringLiteral("Turnos"), { { "Codigo", 4 }, { "Nombre", "Turno Noche" }, { "Estado", "Abierto" } });
    entorno.settingsStore().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("4"));
    DivisionTicket d = dos_cuentas_sin_preguntar();
    base->execute(QStringLiteral("UPDATE [Turnos] SET [Estado] = 'Cerrado' WHERE [Codigo] = 4"));
    guion.push_back({ true, { { "FormaPago", "Efectivo" } } });
    EXPECT_EQ(termina(d), FinDivision::Fallido);
    ASSERT_FALSE(textos().isEmpty());
    EXPECT_TRUE(textos().last().startsWith(QStringLiteral("El turno «Turno Noche» está cerrado")))
        << textos().last().toStdString();
    EXPECT_TRUE(cobros.isEmpty());
    EXPECT_EQ(numeros(), QStringList { "100001" });
    EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|1|10", "2|AGUA|1|20" }));
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
}

TEST_F(DivisionTicketPrueba, LaSegundaImpresoraSoloLaDecideLaUltimaVentana)
{
    DivisionTicket d = dos_cuentas_sin_preguntar();
    guion.push_back({ true,
        { { "NombreFP1", "Efectivo" }, { "ImporteFP1", "10,00" }, { "ImprimirTicket2", true },
            { "ImprimirFormato2", "4 - Cocina" } } });
    guion.push_back({ false, {} });
    ASSERT_EQ(termina(d), FinDivision::Hecho);
    EXPECT_TRUE(impresiones.isEmpty());
    EXPECT_EQ(cabecera(100002)["Forma de Pago"].toString(), u"Efectivo");
    EXPECT_DOUBLE_EQ(cabecera(100002)["Entrega"].toDouble(), 10);
}

// The printers a split's payment window picks print its receipts there,
// whatever an earlier charge or the printers window left: a system printer
// as the connection, a receipt printer model as the printer's port. Lists
// the person left as they opened write nothing: the queues stay.
TEST_F(DivisionTicketPrueba, LosRecibosSalenPorLasImpresorasElegidas)
{
    const struct {
        const char *conexion1, *conexion2, *modelo1, *modelo2, *en_1, *en_2;
        bool cambia;
        const char *ticket_modelo, *impresora2_modelo;
    } casos[] = {
        { "", "", "[Windows]. PDF", "[Windows]. Cocina", "[Windows]. PDF", "[Windows]. Cocina", true, "[Windows]. PDF",
            "[Windows]. Cocina" },
        { "[Windows]. PDF", "[Windows]. Cocina", "Epson TM-U200", "BPM", "", "", true, "Epson TM-U200", "BPM" },
        { "[Windows]. Caja", "[Windows]. Cocina", "[Windows]. Caja", "[Windows]. Cocina", "[Windows]. Caja",
            "[Windows]. Cocina", false, "Epson TM-U200", "BPM" },
    };
    const auto ajuste = [this](const char* clave) {
        return entorno.settingsStore().get(QStringLiteral("OpcionesTPV"), QString::fromLatin1(clave));
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.modelo1);
        base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionTicket1"), QString::fromUtf8(k.conexion1));
        entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionTicket2"), QString::fromUtf8(k.conexion2));
        QStringList conexiones;
        servicios.imprime_ticket1 = [&](int32_t, int32_t) {
            conexiones << QStringLiteral("1:") + ajuste("ConexionTicket1");
            return true;
        };
        servicios.imprime_impresora2 = [&](int32_t, const std::vector<int32_t>&) {
            conexiones << QStringLiteral("2:") + ajuste("ConexionTicket2");
            return true;
        };
        DivisionTicket d = dos_cuentas_sin_preguntar();
        for (int i = 0; i < 2; ++i)
            guion.push_back({ true,
                { { "NombreFP1", "Efectivo" }, { "ImprimirTicket1", true }, { "ImprimirModelo1", k.modelo1 },
                    { "ImprimirFormato1", "3 - Ticket" }, { "ImprimirTicket2", true }, { "ImprimirModelo2", k.modelo2 },
                    { "ImprimirFormato2", "4 - Cocina" }, { "CambiaModelo1", k.cambia },
                    { "CambiaModelo2", k.cambia } } });
        ASSERT_EQ(termina(d), FinDivision::Hecho);
        const QString en_1 = QStringLiteral("1:") + QString::fromUtf8(k.en_1);
        EXPECT_EQ(conexiones, (QStringList { en_1, en_1, QStringLiteral("2:") + QString::fromUtf8(k.en_2) }));
        EXPECT_EQ(ajuste("TicketModelo"), QString::fromUtf8(k.ticket_modelo));
        EXPECT_EQ(ajuste("Impresora2Modelo"), QString::fromUtf8(k.impresora2_modelo));
    }
}

TEST_F(DivisionTicketPrueba, UnaImpresionFallidaNoDejaSinCobrarLosDemas)
{
    DivisionTicket d = dos_cuentas_sin_preguntar();
    servicios.imprime_ticket1
        = [](int32_t, int32_t) -> bool { throw VqError(err::Generic, QStringLiteral("sin papel")); };
    for (int i = 0; i < 2; ++i)
        guion.push_back({ true, { { "NombreFP1", "Efectivo" }, { "ImprimirTicket1", true } } });
    ASSERT_EQ(termina(d), FinDivision::Hecho);
    EXPECT_EQ(cobros.size(), 2);
    EXPECT_FALSE(cabecera(100002)["Aplazado"].toBool());
    EXPECT_FALSE(cabecera(100003)["Aplazado"].toBool());
    EXPECT_EQ(textos().filter(QStringLiteral("sin papel")).size(), 2);
}

// A receipt that did not go out (no port, a printer that took nothing) is
// said for each part, with the cause the printing noted, as at the till;
// and so is the second printer's.
TEST_F(DivisionTicketPrueba, UnTicketQueNoSeImprimeLoDice)
{
    DivisionTicket d = dos_cuentas_sin_preguntar();
    servicios.imprime_ticket1 = [](int32_t, int32_t) {
        anota_fallo_impresora(QStringLiteral("No hay puerto para la impresora de tickets."));
        return false;
    };
    servicios.imprime_impresora2 = [](int32_t, const std::vector<int32_t>&) { return false; };
    for (int i = 0; i < 2; ++i)
        guion.push_back({ true,
            { { "NombreFP1", "Efectivo" }, { "ImprimirTicket1", true }, { "ImprimirTicket2", true },
                { "ImprimirFormato2", "4 - Cocina" } } });
    ASSERT_EQ(termina(d), FinDivision::Hecho);
    EXPECT_EQ(cobros.size(), 2);
    EXPECT_EQ(textos().filter(QStringLiteral("No se ha podido imprimir en la impresora 1. No hay puerto para la "
                                             "impresora de tickets.\r\nRevise la impresora y vuelva a imprimir."))
                  .size(),
        2)
        << textos().join(u'|').toStdString();
    EXPECT_EQ(textos().filter(QStringLiteral("No se ha podido imprimir en la impresora 2. Revise la impresora")).size(), 1)
        << textos().join(u'|').toStdString();
}

// A payment window that cannot open leaves its part uncharged, told by its
// number; the split is not called done.
TEST_F(DivisionTicketPrueba, UnaVentanaDeCobroQueFallaDejaLaParteSinCobrar)
{
    DivisionTicket d = dos_cuentas_sin_preguntar();
    servicios.cobra = [](int32_t, const QString&, const QString&) -> std::optional<pos::ResultadoCobro> {
        throw VqError(err::Generic, QStringLiteral("sin ventana"));
    };
    std::vector<int32_t> nuevos;
    ASSERT_EQ(termina(d, &nuevos), FinDivision::SinCobrar);
    ASSERT_FALSE(nuevos.empty());
    for (int32_t n : nuevos) {
        EXPECT_TRUE(cabecera(n)["Aplazado"].toBool());
        EXPECT_EQ(textos().filter(QStringLiteral("El ticket %1 no se ha cobrado").arg(n)).size(), 1) << textos().join(u'|').toStdString();
    }
}

TEST_F(DivisionTicketPrueba, LosNuevosTicketsSiguenLaSerieDeSuCaja)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
    ticket_bd(100007, {}, { linc("CAFE", 1, 1) });
    ticket_bd(200003, { { "Aplazado", true } }, { linc("CAFE", 1, 1), linc("AGUA", 1, 1), linc("BOCA", 1, 1) });
    ticket_bd(300001, {}, { linc("CAFE", 1, 1) });
    DivisionTicket d = abre(200003);
    d.pon_partes(3);
    std::vector<int32_t> nuevos;
    ASSERT_EQ(termina(d, &nuevos), FinDivision::Hecho);
    EXPECT_EQ(nuevos, (std::vector<int32_t> { 200004, 200005 }));
    EXPECT_EQ(cabecera(200004)["Caja"].toInt(), 2);
}

TEST(DivisionTicketImportes, ImporteDeUnaVentanaDeCobro)
{
    struct Caso {
        const char* texto;
        std::optional<double> importe;
    };
    for (const Caso& c : { Caso { "25,50", 25.5 }, Caso { "2.412", 2412 }, Caso { "25.50", std::nullopt },
             Caso { "1.234,56 €", 1234.56 },
             Caso { "1.234.567", 1234567 }, Caso { "", 0 }, Caso { "-3,10", -3.1 }, Caso { "doce", std::nullopt } }) {
        SCOPED_TRACE(c.texto);
        const auto r = pos::importe_texto_cobro(QString::fromUtf8(c.texto));
        ASSERT_EQ(r.has_value(), c.importe.has_value());
        if (r)
            EXPECT_EQ(*r, Currency::fromDouble(*c.importe));
    }
}

// ---------------------------------------------------------------- one transaction

// Run by TerminarInterrumpido in a child process: finishes a split on the
// file named in the environment and stops for good between two line rows.
TEST(DivisionTicketHijo, TerminaYSeDetiene)
{
    const QString ruta = qEnvironmentVariable("VQ_DIVISION_FICHERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of TerminarInterrumpidoDejaElFicheroComoEstaba";
    TestEnvironment env;
    setProgramFolder(QFileInfo(ruta).absolutePath());
    estado().BaseDatosEmpresa = db::Database::open(ruta);
    estado().MonedaPrincipal = 2;
    estado().DecimalesEuros = 2;
    env.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
    DivisionTicket d;
    d.carga(100001);
    d.pon_partes(3);
    d.mueve_a_parte(2);
    d.mueve_a_parte(3);
    pos::ServiciosDivision s;
    s.cobrar = false;
    s.tras_linea_escrita = [](int32_t numero, int) {
        if (numero != 100001) {
            QTextStream(stdout) << "MITAD" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        }
    };
    pos::termina_division(d, QStringLiteral("3"), s);
}

TEST_F(DivisionTicketPrueba, TerminarInterrumpidoDejaElFicheroComoEstaba)
{
    ticket_bd(100001, { { "Aplazado", true }, { "Personas", 5 } },
        { linc("CAFE", 2, 1), linc("AGUA", 1, 1), linc("BOCA", 1, 1) });
    interrumpe_hijo(QStringLiteral("DivisionTicketHijo.*"), QStringLiteral("VQ_DIVISION_FICHERO"));
    EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|2|1", "2|AGUA|1|1", "3|BOCA|1|1" }));
    EXPECT_EQ(cabecera(100001)["Personas"].toInt(), 5);
    EXPECT_EQ(numeros(), QStringList { "100001" });
}

// ---------------------------------------------------------------- the window

TEST_F(DivisionTicketPrueba, LaVentanaMuestraMueveYNoRecargaAlVolverAActivarse)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("3 - Barra"));
    fila(QStringLiteral("Formas de Pago"), { { "Codigo", 4 }, { "Nombre", "Vale" }, { "Mostrar en TPV", true } });
    fila(QStringLiteral("Formas de Pago"), { { "Codigo", 5 }, { "Nombre", "Oculta" }, { "Mostrar en TPV", false } });
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 5, 2, 10), linc("AGUA", 1, 1) });
    pos::frmDividirTicket w;
    w.CodigoBusqueda = QStringLiteral("100001");
    w.show();
    EXPECT_EQ(w.etiNumero()->text(), u"100001");
    EXPECT_EQ(w.etiMesa()->text(), u"8");
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"3"); // held while it is open
    EXPECT_EQ(w.gridArticulos()->rowCount(), 2);
    EXPECT_EQ(w.gridArticulos()->item(0, 8)->text(), u"9,00");
    QStringList formas;
    for (int i = 0; i < w.comFPTicket(3)->count(); ++i)
        formas << w.comFPTicket(3)->itemText(i);
    EXPECT_EQ(formas.mid(0, 2), (QStringList { "Efectivo", "Tarjeta" }));
    EXPECT_TRUE(formas.contains(QStringLiteral("Vale")));
    EXPECT_FALSE(formas.contains(QStringLiteral("Oculta")));
    EXPECT_TRUE(w.gridTicket(2)->isVisible());
    EXPECT_FALSE(w.gridTicket(3)->isVisible());

    w.comDividir()->setCurrentText(QStringLiteral("3"));
    EXPECT_TRUE(w.gridTicket(3)->isVisible());
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btn2")), Qt::LeftButton);
    EXPECT_EQ(w.txtCantidad()->text(), u"2");
    QTest::mouseClick(w.btnTicket(3), Qt::LeftButton);
    EXPECT_EQ(w.gridArticulos()->item(0, 5)->text(), u"3,00");
    EXPECT_EQ(w.gridTicket(3)->item(0, 5)->text(), u"2,00");
    EXPECT_EQ(w.etiTotalTicket(3)->text(), u"3,60");
    EXPECT_EQ(w.txtCantidad()->text(), QString());

    // A row picked in the source grid is the one the next press moves.
    w.gridArticulos()->setCurrentCell(1, 1);
    QTest::mouseClick(w.btnTicket(2), Qt::LeftButton);
    EXPECT_EQ(w.gridTicket(2)->item(0, 0)->text(), u"AGUA");
    EXPECT_EQ(w.gridArticulos()->rowCount(), 1);

    // A later activation keeps the moves.
    w.hide();
    w.show();
    EXPECT_EQ(w.gridArticulos()->item(0, 5)->text(), u"3,00");
    EXPECT_EQ(w.division().parte[3].filas.size(), 1u);

    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|5|2", "2|AGUA|1|1" }));
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0"); // given back
}

// Drawn for 1024 x 768: on a 1920 x 1080 touch screen with no size given the
// same window, bigger (letters, columns and rows alike), whole on the
// screen; every column's caption and amounts read whole at either size.
TEST_F(DivisionTicketPrueba, LaVentanaCreceConLaPantallaYSusColumnasSeLeen)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("3 - Barra"));
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 12, 1234.5), linc("AGUA", 1, 1) });
    QSize base;
    double letra_base = 0;
    for (const QRect& pantalla : { QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080) }) {
        SCOPED_TRACE(pantalla.width());
        setScreenAreaOverride(pantalla);
        const double factor = pantalla.width() == 1024 ? 1.0 : 1080.0 / 768.0;
        pos::frmDividirTicket w;
        w.CodigoBusqueda = QStringLiteral("100001");
        w.show();
        EXPECT_DOUBLE_EQ(w.factor(), factor);
        EXPECT_TRUE(pantalla.contains(w.geometry())) << w.geometry().x() << "," << w.geometry().y() << " "
                                                     << w.width() << "x" << w.height();
        if (factor == 1.0) {
            base = w.size();
            letra_base = w.gridArticulos()->font().pointSizeF();
        } else {
            EXPECT_GE(w.width(), int(base.width() * factor) - 2);
            EXPECT_GE(w.height(), int(base.height() * factor) - 2);
            EXPECT_NEAR(w.gridTicket(2)->font().pointSizeF(), letra_base * factor, 0.01);
        }
        QTest::mouseClick(w.btnTicket(2), Qt::LeftButton);
        for (QTableWidget* g : { w.gridArticulos(), w.gridTicket(2) }) {
            SCOPED_TRACE(g->objectName().toStdString());
            for (int c = 0; c < g->columnCount(); ++c) {
                if (g->isColumnHidden(c))
                    continue;
                EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c))
                    << g->horizontalHeaderItem(c)->text().toStdString();
                for (int f = 0; f < g->rowCount(); ++f)
                    if (g->item(f, c))
                        EXPECT_GT(g->columnWidth(c), g->fontMetrics().horizontalAdvance(g->item(f, c)->text()))
                            << g->item(f, c)->text().toStdString();
            }
            EXPECT_GE(g->rowHeight(0), g->fontMetrics().height());
        }
        w.btnSalir_Click();
    }
}

// Held by another terminal: the window says so and refuses opening, and
// exec() comes back to its opener.
TEST_F(DivisionTicketPrueba, LaVentanaRechazaUnTicketDeOtroTerminal)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("3 - Barra"));
    ticket_bd(100001, { { "Aplazado", true }, { "flag", "5" } }, { linc("CAFE", 5, 2) });
    pos::frmDividirTicket w;
    w.CodigoBusqueda = QStringLiteral("100001");
    EXPECT_EQ(abre_como_modal(w), QDialog::Rejected);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(textos().last().startsWith(QStringLiteral("Este ticket ya se encuentra en uso en ")));
    EXPECT_TRUE(w.division().origen.sin_lineas());
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"5");
}

TEST_F(DivisionTicketPrueba, LaVentanaTerminaYCobra)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("3 - Barra"));
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 2, 1), linc("AGUA", 1, 1) });
    pos::frmDividirTicket w;
    w.servicios = servicios;
    w.CodigoBusqueda = QStringLiteral("100001");
    w.show();
    QTest::mouseClick(w.btnTicket(2), Qt::LeftButton);
    guion.push_back({ true, { { "NombreFP1", "Efectivo" }, { "ImporteFP1", "2,00" } } });
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnTerminar")), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(lineas(100001), QStringList { "1|AGUA|1|1" });
    EXPECT_EQ(lineas(100002), QStringList { "1|CAFE|2|1" });
    EXPECT_FALSE(cabecera(100002)["Aplazado"].toBool());
    EXPECT_EQ(cobros, QStringList { "100002|2,00|1" });
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0");
}

// ---------------------------------------------------------------- a commit whose end is unknown

namespace {

    // The company on the test server, behind a link that breaks inside a commit.
    class DivisionTrasEnlace : public ServidorTrasEnlace, public DivisionTicketPrueba {
    protected:
        void SetUp() override
        {
            if (!hay_servidor())
                GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
            DivisionTicketPrueba::SetUp();
        }
    };

} // namespace

// A finish whose commit cannot learn its end is told so; the next
// "Finalizar" asks the server first: a split that was stored is never made
// a second time (its new tickets go on to their payment windows, once), one
// that was not is written once. A move made in between is said, not dropped
// without a word.
TEST_F(DivisionTrasEnlace, UnaDivisionDeGuardadoInciertoSeHaceUnaVez)
{
    struct Caso {
        EnlaceCortable::Commit corte;
        bool guardado;
        bool cambiada; // a part hidden before the second press
    };
    for (const Caso& c : { Caso { EnlaceCortable::Commit::Llega, true, false },
             Caso { EnlaceCortable::Commit::SePierde, false, false },
             Caso { EnlaceCortable::Commit::Llega, true, true } }) {
        SCOPED_TRACE(testing::Message() << (c.guardado ? "guardada" : "no guardada") << (c.cambiada ? " cambiada" : ""));
        base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        DivisionTicket d = dos_cuentas_sin_preguntar();
        cobros.clear();
        const int cortes = enlace().cortes();
        entorno.windows().clear();
        enlace().arma(c.corte);
        EXPECT_EQ(termina(d), FinDivision::Fallido);
        ASSERT_EQ(enlace().cortes(), cortes + 1);
        ASSERT_EQ(textos().size(), 1);
        EXPECT_TRUE(textos()[0].contains(QStringLiteral("No se sabe si se guardó"))) << textos()[0].toStdString();

        entorno.windows().clear();
        EXPECT_EQ(termina(d), FinDivision::Fallido);
        EXPECT_EQ(textos(),
            QStringList { QStringLiteral("Todavía no se sabe si se guardó la división del ticket: se comprobará "
                                         "cuando vuelva la conexión con el servidor.") });

        if (c.cambiada)
            d.pon_partes(2);
        enlace().repara();
        entorno.windows().clear();
        std::vector<int32_t> nuevos;
        EXPECT_EQ(termina(d, &nuevos), FinDivision::Hecho);
        QStringList esperados { texto_conexion_recuperada(), texto_guardado_incierto(c.guardado) };
        if (c.cambiada)
            esperados << QStringLiteral("La división se guardó tal como estaba al pulsar Finalizar: lo cambiado "
                                        "después no se ha guardado.");
        EXPECT_EQ(textos(), esperados) << textos().join(u'|').toStdString();
        // Every line moved: the split ticket is no more.
        EXPECT_EQ(numeros(), (QStringList { "100002", "100003" }));
        EXPECT_EQ(nuevos, (std::vector<int32_t> { 100002, 100003 }));
        EXPECT_EQ(lineas(100002), QStringList { "1|CAFE|1|10" });
        EXPECT_EQ(lineas(100003), QStringList { "1|AGUA|1|20" });
        EXPECT_EQ(cobros, (QStringList { "100002|10,00|1", "100003|20,00|1" }));
    }
}

// A part's payment window takes the money while the link dies: the person is
// told that ticket was not charged (also when a read had told the loss
// already), the next part is told likewise, and the split is not called done.
// Both tickets stay parked on the table, to be charged from there.
TEST_F(DivisionTrasEnlace, UnCobroQueNoSeGuardaSeDice)
{
    for (const bool leido : { false, true }) {
        SCOPED_TRACE(leido ? "la pérdida dicha por una lectura" : "la pérdida sin decir");
        enlace().repara();
        vacia_tickets();
        DivisionTicket d = dos_cuentas_sin_preguntar();
        entorno.windows().clear();
        cobros.clear();
        guion.clear();
        guion.push_back({ true, { { "FormaPago", "Efectivo" }, { "NombreFP1", "Efectivo" }, { "ImporteFP1", "10,00" } },
            [&] {
                enlace().corta();
                if (!leido)
                    return;
                try {
                    base_empresa_abierta().openCursor(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta]"));
                } catch (const std::exception& e) {
                    muestra_error(e);
                }
            } });
        acepta_cobros(1);
        std::vector<int32_t> nuevos;
        EXPECT_EQ(termina(d, &nuevos), FinDivision::SinCobrar);
        ASSERT_EQ(nuevos, (std::vector<int32_t> { 100002, 100003 }));
        QStringList dichos = textos();
        // The return of the link mended for the case before.
        dichos.removeAll(texto_conexion_recuperada());
        if (leido) {
            ASSERT_FALSE(dichos.isEmpty());
            EXPECT_EQ(dichos.takeFirst(), texto_conexion_perdida());
        }
        ASSERT_EQ(dichos.size(), 2) << textos().join(u'|').toStdString();
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(dichos[i].contains(QStringLiteral("No se pudo guardar el cobro"))) << dichos[i].toStdString();
            EXPECT_TRUE(dichos[i].contains(
                QStringLiteral("El ticket %1 no se ha cobrado y sigue aplazado en la mesa").arg(nuevos[size_t(i)])))
                << dichos[i].toStdString();
        }
        // Part 3's window never opened: its total could not be read.
        EXPECT_EQ(cobros.size(), 1);
        EXPECT_FALSE(estado().CobroEnCurso);
        enlace().repara();
        for (int32_t n : nuevos)
            EXPECT_TRUE(cabecera(n)["Aplazado"].toBool()) << n;
    }
}

// The split window opened after the loss of the server was told: the press
// takes the ticket for this terminal (a write), so it is told, and the
// window does not open.
// A finish whose commit was stored though the split could not learn it, then
// the window left: the new tickets it wrote, held for their charge, are let
// go with the ticket split, so that any terminal may charge them from their
// table.
TEST_F(DivisionTrasEnlace, SalirTrasUnGuardadoInciertoSueltaLasPartes)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("3 - Barra"));
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets"), QStringLiteral("Si"));
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 1, 10), linc("AGUA", 1, 20) });
    pos::frmDividirTicket w;
    w.servicios = servicios;
    w.CodigoBusqueda = QStringLiteral("100001");
    w.show();
    QTest::mouseClick(w.btnTicket(2), Qt::LeftButton);
    enlace().arma(EnlaceCortable::Commit::Llega);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnTerminar")), Qt::LeftButton);
    ASSERT_TRUE(w.isVisible()) << textos().join(u'|').toStdString();
    enlace().repara();
    w.btnSalir_Click();
    EXPECT_TRUE(cobros.isEmpty());
    EXPECT_EQ(cabecera(100002)["Aplazado"].toBool(), true);
    EXPECT_EQ(cabecera(100002)["flag"].toString(), u"0");
    EXPECT_EQ(cabecera(100001)["flag"].toString(), u"0");
}

TEST_F(DivisionTrasEnlace, LaVentanaSinServidorLoDice)
{
    entorno.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("3 - Barra"));
    ticket_bd(100001, { { "Aplazado", true } }, { linc("CAFE", 5, 2) });
    enlace().corta();
    try {
        base_empresa_abierta().openCursor(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta]"));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    ASSERT_EQ(textos(), QStringList { texto_conexion_perdida() });
    pos::frmDividirTicket w;
    w.CodigoBusqueda = QStringLiteral("100001");
    EXPECT_EQ(abre_como_modal(w), QDialog::Rejected);
    ASSERT_EQ(textos().size(), 2);
    EXPECT_TRUE(textos().last().contains(QStringLiteral("No se pudo guardar"))) << textos().last().toStdString();
    enlace().repara();
}

} // namespace vq::test
