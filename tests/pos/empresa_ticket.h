/*
 * Puts a ticket screen in front of a seeded company and replaces its dialogs, customer display,
 * scales and kitchen slips with fakes. A test queues the answers it wants, acts on the ticket, and
 * then reads what the fakes recorded, the grid, or the log rows in the database. SetUp has to run
 * first, since it opens the database, inserts the rows and hands the fakes to the screen as raw
 * pointers. Database and settings are reached through the shared estado() and the test
 * environment.
 */
#pragma once
// A company for the ticket screen's line entry: articles with prices at
// several levels and tax types, customers of each tax kind and tariff, an
// offer, a family that adds up combined prices, and a ticket on screen
// driven through fake dialogs and devices.

#include "core/estado.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "pos/ticket/ticketpantalla.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QVariantMap>
#include <deque>
#include <gtest/gtest.h>

namespace vq::test {

// Scripted answers for the dialogs the screen opens. A call first notes its name and inputs in
// pedidos and then takes the next answer from the queue of its own kind, so the order of calls can
// be checked across dialogs while the answers of one kind stay independent of the others.
struct DialogosTicketFalsos : pos::DialogosTicket {
    std::deque<std::optional<QStringList>> busquedas;
    std::deque<std::optional<std::pair<QString, QString>>> tarifas;
    std::deque<std::optional<QString>> textos;
    std::deque<std::optional<std::pair<QString, QString>>> detalles;
    std::deque<std::optional<int>> niveles;
    std::deque<std::optional<QString>> aplazados;
    std::deque<std::optional<QString>> numeros;
    std::deque<std::optional<QString>> clientes;
    QStringList pedidos; // what was opened, with its inputs

    // T is itself an optional. An empty queue answers nullopt, the same value a test queues to
    // have a dialog return no choice, so an unexpected dialog does not stop the test: it shows up
    // as an extra entry in pedidos.
    template <typename T> static T saca(std::deque<T>& cola)
    {
        if (cola.empty())
            return std::nullopt;
        // Copied out before pop_front, which destroys the front element.
        T r = cola.front();
        cola.pop_front();
        return r;
    }
    std::optional<QStringList> busca_articulos() override
    {
        pedidos << QStringLiteral("buscar");
        return saca(busquedas);
    }
    std::optional<std::pair<QString, QString>> elige_tarifa(int modelo, const QString& ref, int32_t cliente) override
    {
        pedidos << QStringLiteral("tarifa %1 %2 %3").arg(modelo).arg(ref).arg(cliente);
        return saca(tarifas);
    }
    std::optional<QString> pide_texto(const QString& inicial, bool verDetalles) override
    {
        pedidos << QStringLiteral("teclado %1 %2").arg(inicial).arg(verDetalles);
        return saca(textos);
    }
    std::optional<std::pair<QString, QString>> elige_detalle(
        const QString& tabla, const QString& c1, const QString& c2, const QString& inicial) override
    {
        // The four texts are substituted in one call, so a "%1" inside a table name or a typed
        // text is not replaced again.
        pedidos << QStringLiteral("detalle %1 %2 %3 %4").arg(tabla, c1, c2, inicial);
        return saca(detalles);
    }
    std::deque<std::optional<QString>> mesas;
    // Runs while the dialog is supposedly open, after the request is noted and before the answer
    // is taken. The hook may therefore change the database under the screen, or queue the very
    // answer that this call then returns. It may be left empty.
    std::function<void()> al_elegir_mesa;
    std::optional<QString> elige_mesa() override
    {
        pedidos << QStringLiteral("comedor");
        if (al_elegir_mesa)
            al_elegir_mesa();
        return saca(mesas);
    }
    std::deque<std::optional<QString>> camareros;
    std::function<void()> al_elegir_camarero;
    std::optional<QString> elige_camarero() override
    {
        pedidos << QStringLiteral("camarero");
        if (al_elegir_camarero)
            al_elegir_camarero();
        return saca(camareros);
    }
    void abre_reservas() override { pedidos << QStringLiteral("reservas"); }
    std::function<void(const QString&)> al_dividir;
    void divide_ticket(const QString& numero) override
    {
        pedidos << QStringLiteral("dividir %1").arg(numero);
        // This dialog returns nothing, so whatever a division does to the stored ticket has to be
        // done by the hook, which receives the ticket number.
        if (al_dividir)
            al_dividir(numero);
    }
    std::optional<QString> elige_cliente(int32_t inicial) override
    {
        pedidos << QStringLiteral("cliente %1").arg(inicial);
        return saca(clientes);
    }
    std::optional<QString> pide_numero(int modelo, const QString& actual) override
    {
        pedidos << QStringLiteral("teclado numerico %1 %2").arg(modelo).arg(actual);
        return saca(numeros);
    }
    std::optional<QString> busca_tickets_aplazados(int modelo, int32_t caja, const QString& actual) override
    {
        // The "+" binds before "<<", so the text and its ending form one entry: "aplazados 1 1 sin
        // 100001" with a ticket on screen, "aplazados 1 1" when actual is empty.
        pedidos << QStringLiteral("aplazados %1 %2").arg(modelo).arg(caja)
                + (actual.isEmpty() ? QString() : QStringLiteral(" sin ") + actual);
        return saca(aplazados);
    }
    std::optional<int> elige_nivel_precio() override
    {
        pedidos << QStringLiteral("niveles");
        return saca(niveles);
    }
};

struct VisorFalso : pos::VisorTicket {
    QStringList lineas;
    void muestra_linea_visor(const QString& texto, int linea) override
    {
        lineas << QStringLiteral("%1:%2").arg(linea).arg(texto);
    }
};

struct BalanzaFalsa : pos::BalanzaTicket {
    std::deque<std::optional<QString>> lecturas;
    std::optional<QString> lee_peso_balanza() override
    {
        // Unlike the dialogs, scales with nothing queued answer an empty text inside a filled
        // optional, not nullopt. A test that wants nullopt has to queue it.
        if (lecturas.empty())
            return QString();
        auto r = lecturas.front();
        lecturas.pop_front();
        return r;
    }
};

// Slips are reported as printable and printing succeeds in both methods, so this fake covers the
// successful path. Each slip is kept as "articulo|camarero|mesa|linea".
struct AnulacionesFalsas : pos::AnulacionesCocina {
    QStringList comandas;
    bool se_imprimen() const override { return true; }
    bool imprime_comanda_anulada(
        const QString& articulo, const QString& camarero, const QString& mesa, const QString& linea) override
    {
        comandas << QStringList { articulo, camarero, mesa, linea }.join(QStringLiteral("|"));
        return true;
    }
};

class EmpresaTicket : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado().MonedaPrincipal = 2;
        estado().DecimalesEuros = 2;
        estado().DecimalesDescuento = 2;
        estado().DecimalesTotal = 2;
        estado().DecimalesCantTicket = 2;
        carpeta.abre();
        // Second owner of the open database, for the inserts and reads of the tests. The screen is
        // not given this pointer.
        base = estado().BaseDatosEmpresa;

        articulo({ { "Referencia", "CAFE" }, { "Descripcion", "CAFE SOLO" }, { "Descripcion Corta", "CAFE" },
            { "PVP 1", 1.0 }, { "PVP 2", 1.2 }, { "PVP 3", 1.5 }, { "Tipo Impuesto", 2 }, { "impresora", 0 },
            { "Tabla Descuento", 1 }, { "Precio Medio Compra", 0.3 }, { "Stock", 100 } });
        articulo({ { "Referencia", "AGUA" }, { "Descripcion", "AGUA MINERAL" }, { "Descripcion Corta", "AGUA" },
            { "PVP 1", 1.0 }, { "PVP 3", 2.0 }, { "Tipo Impuesto", 1 }, { "impresora", 1 }, { "Stock", 100 } });
        // Tax type 99 stands apart from the types 1, 2 and 4 that the other articles use.
        articulo({ { "Referencia", "BOCA" }, { "Descripcion", "BOCADILLO" }, { "Descripcion Corta", "BOCADILLO" },
            { "PVP 1", 1.0 }, { "Tipo Impuesto", 99 }, { "Stock", 100 } });
        articulo({ { "Referencia", "OFER" }, { "Descripcion", "CERVEZA" }, { "Descripcion Corta", "CERVEZA" },
            { "PVP 1", 3.0 }, { "Tipo Impuesto", 4 }, { "Oferta", 7 }, { "Stock", 100 } });
        articulo({ { "Referencia", "NOIMP" }, { "Descripcion", "TAPA" }, { "Descripcion Corta", "TAPA" },
            { "PVP 1", 2.0 }, { "Tipo Impuesto", 4 }, { "noImpFinal", true }, { "Stock", 100 } });
        articulo({ { "Referencia", "PESO" }, { "Descripcion", "QUESO" }, { "Descripcion Corta", "QUESO" },
            { "PVP 1", 10.0 }, { "Tipo Impuesto", 4 }, { "Articulo Bascula", true }, { "Stock", 100 } });
        articulo({ { "Referencia", "MIN" }, { "Descripcion", "CHUPITO" }, { "Descripcion Corta", "CHUPITO" },
            { "PVP 1", 1.0 }, { "Tipo Impuesto", 4 }, { "Minimo Vender", 2 }, { "Stock", 100 } });
        articulo({ { "Referencia", "STK" }, { "Descripcion", "VINO" }, { "Descripcion Corta", "VINO" },
            { "PVP 1", 4.0 }, { "Tipo Impuesto", 4 }, { "Stock", 1 }, { "Stock Minimo", 1 } });
        // A short description of 25 letters, longer than those of the other articles, for texts
        // that have to be cut or fitted.
        articulo({ { "Referencia", "LARGO" }, { "Descripcion", "LARGO" }, { "Descripcion Corta", QString(25, u'L') },
            { "PVP 1", 5.0 }, { "Tipo Impuesto", 4 }, { "Stock", 100 } });

        fila(QStringLiteral("Clientes"), { { "Codigo", 10 }, { "Razon Social", "EXENTO" }, { "Impuestos", "E" } });
        fila(QStringLiteral("Clientes"), { { "Codigo", 11 }, { "Razon Social", "RECARGO" }, { "Impuestos", "R" } });
        fila(QStringLiteral("Clientes"),
            { { "Codigo", 12 }, { "Razon Social", "TERRAZA" }, { "Tarifa", 3 }, { "Tabla Descuento", 1 } });
        fila(QStringLiteral("Ofertas"),
            { { "Codigo", 7 }, { "Validez", false }, { "Dia Semana", 0 }, { "Cantidad 1", 3 }, { "Cantidad 2", 2 } });
        fila(QStringLiteral("Familias"), { { "Codigo", 5 }, { "Nombre", "MENUS" }, { "Sumar Importes", true } });
        fila(QStringLiteral("Familias"), { { "Codigo", 6 }, { "Nombre", "COMBINA" }, { "Sumar Importes", false } });
        // There is no WHERE, so the cell is set in whatever rows the table holds. CAFE and
        // customer 12 both carry discount table 1.
        base->execute(QStringLiteral("UPDATE [Tabla Descuentos] SET [C11] = 5"));

        // The screen keeps plain pointers to the fakes and does not own them; they are members of
        // this fixture and must stay alive as long as the ticket does.
        ticket.dialogos = &dialogos;
        ticket.visor = &visor;
        ticket.balanza = &balanza;
        ticket.anulaciones = &anulaciones;
        // Fixed so that anything depending on the weekday or the date gives the same result
        // whatever day the tests run.
        ticket.fechaHoy = QDate(2026, 12, 16); // a Wednesday
        ticket.configura_rejilla();
        ticket.PanelTicket[6] = QStringLiteral("Cliente: ");
        ticket.comCamarero = QStringLiteral("3 - LUIS");
        ticket.comMesa = QStringLiteral("7 - MESA 7");
        // By the numbering ticket_bd uses, the till is the number divided by 100000, so 100001 is
        // a ticket of till 1.
        ticket.bdCampo[0] = QStringLiteral("100001");
    }
    void TearDown() override
    {
        // Drops the reference in estado() as well as base; the global one would otherwise keep the
        // database open after the test.
        estado().BaseDatosEmpresa.reset();
        base.reset();
    }

    // Inserts one row. Table and column names become part of the SQL text while the values are
    // bound, so a quote in a value is harmless but a "]" in a name is not. The map needs at least
    // one entry, as an empty one gives a statement without columns.
    void fila(const QString& tabla, const QVariantMap& valores)
    {
        QStringList campos, marcas;
        QVariantList v;
        // Columns, marks and values are filled in the same pass, so they keep matching positions
        // although QVariantMap walks its keys in sorted order and not as written.
        for (auto it = valores.begin(); it != valores.end(); ++it) {
            campos << QStringLiteral("[%1]").arg(it.key());
            marcas << QStringLiteral("?");
            v << it.value();
        }
        base->execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                          .arg(tabla, campos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
            v);
    }
    void articulo(const QVariantMap& valores) { fila(QStringLiteral("Articulos"), valores); }
    void ajuste(const QString& clave, const QString& valor)
    {
        entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), clave, valor);
    }

    // A line of the grid as its columns 0, 1, 5, 6, 7, 8 and 9.
    QStringList linea(int r) const
    {
        const pos::RejillaTexto& g = ticket.gridArticulos;
        // Columns 5, 6 and 9 hold quantity, price and tax rate, as pon_linea fills them; 2 to 4
        // are left out.
        return { g.TextMatrix(r, 0), g.TextMatrix(r, 1), g.TextMatrix(r, 5), g.TextMatrix(r, 6), g.TextMatrix(r, 7),
            g.TextMatrix(r, 8), g.TextMatrix(r, 9) };
    }
    QStringList referencias() const
    {
        QStringList r;
        // Row 0 is skipped, so a grid with a single row gives an empty list.
        for (int i = 1; i < ticket.gridArticulos.Rows(); ++i)
            r << ticket.gridArticulos.TextMatrix(i, 0);
        return r;
    }
    // The rows of [Logusuarios]: operation, waiter, ticket, reference,
    // description, quantity, price, modified price, total.
    QStringList log_usuarios() const
    {
        QStringList r;
        auto c = base->openCursor(QStringLiteral("SELECT [Operacion], [Camarero], [Ticket], [Referencia], "
                                                 "[Descripcion], [Cantidad], [pvp], [Modificado], [Total] "
                                                 "FROM [Logusuarios] ORDER BY [Id]"));
        // The order by [Id] makes the list comparable entry by entry. A null field turns into an
        // empty text and leaves two bars together, so the nine positions do not shift.
        for (; !c->eof(); c->moveNext()) {
            QStringList f;
            for (int i = 0; i < 9; ++i)
                f << c->value(i).toString();
            r << f.join(QStringLiteral("|"));
        }
        return r;
    }
    QString fichero_log(const QString& nombre) const
    {
        QFile f(carpeta.ruta(nombre));
        // A file that cannot be opened reads as empty, so a test cannot tell a missing log from an
        // empty one by this result.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll());
    }

    TestEnvironment entorno;
    CarpetaEmpresa carpeta { entorno };
    std::shared_ptr<db::Database> base;
    DialogosTicketFalsos dialogos;
    VisorFalso visor;
    BalanzaFalsa balanza;
    AnulacionesFalsas anulaciones;
    // The slips the screen holds for the kitchen until the ticket is stored
    // without the lines taken off, as the fake printer writes them.
    QStringList anulaciones_por_imprimir() const
    {
        QStringList r;
        // Joined in the same order and with the same bar as AnulacionesFalsas::comandas, so a held
        // slip and a printed one can be compared as texts.
        for (const auto& a : ticket.AnulacionesPorImprimir)
            r << QStringList { a.articulo, a.camarero, a.mesa, a.linea }.join(QStringLiteral("|"));
        return r;
    }
    // Declared after the fakes and therefore destroyed before them, which keeps its pointers to
    // them valid for its whole life. Moving it above them would break that.
    pos::TicketPantalla ticket;
};

} // namespace vq::test
