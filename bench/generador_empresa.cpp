/*
 * Builds a company file by running the program's first start in an emptied folder and then filling
 * the tables inside one transaction. Row values come from loop counters and from a generator with
 * a fixed seed, and later rows point at earlier ones by recomputing their codes, so the formulas
 * must agree with each other. The file is closed once filled; opening it is a separate step that
 * sets the shared estado() and the program folder. EmpresaGenerada ties both steps to a temporary
 * folder and to settings it owns.
 */
#include "bench/generador_empresa.h"

#include "platform/context.h"
#include "bench/empresa_primer_arranque.h"

#include <cstdio>
#include <cstdlib>

#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "schema/ficherosiniciales.h"
#include "schema/registro.h"

#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <algorithm>

namespace vq::bench {

namespace {

    // Only the values are bound; table and column names go into the text inside brackets. campos
    // and valores must match in number and order, since the marks are counted from campos: Codigo
    // and Nombre give ([Codigo], [Nombre]) VALUES (?, ?).
    void inserta(db::Database& base, const QString& tabla, const QStringList& campos, const QVariantList& valores)
    {
        QStringList marcas;
        for (int i = 0; i < campos.size(); ++i)
            marcas << QStringLiteral("?");
        base.execute(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (%3)")
                         .arg(tabla, campos.join(QStringLiteral("], [")), marcas.join(QStringLiteral(", "))),
            db::Params(valores));
    }

} // namespace

// familias, cajas and zonas are divisors below, so each must be at least 1 when rows that use it
// are asked for; clientes likewise for the movements.
QString genera_empresa(const QString& carpeta, const TamanoEmpresa& t)
{
    QDir dir(carpeta);
    // Deletes everything carpeta holds and the folder itself, so it must be a folder the caller
    // can lose; mkpath then makes it again.
    dir.removeRecursively();
    QDir().mkpath(carpeta);
    {
        // The first start's settings go to a file of its own; the caller's
        // settings are current again afterwards.
        SettingsStore* const anteriores = context().settings;
        SettingsStore ajustes(dir.filePath(QStringLiteral("ajustes.ini")));
        setSettings(&ajustes);
        schema::registra_modulo();
        schema::crea_ficheros_iniciales(carpeta);
        // Has to run before the block ends: ajustes is destroyed there, and the current settings
        // would otherwise point at a dead object.
        setSettings(anteriores);
    }
    const QString ruta = dir.filePath(schema::kPrimeraEmpresa);
    auto base = db::Database::open(ruta);
    // Each bounded() call takes the next number of this one sequence, so adding, removing or
    // moving a draw changes the random values of the rows after it.
    QRandomGenerator azar(18);
    // Spans the emptying and all the inserts, up to tx.commit() at the end.
    db::Transaction tx(*base);
    vacia_ejemplo(*base);

    for (int f = 1; f <= t.familias; ++f)
        inserta(*base, QStringLiteral("Familias"), { QStringLiteral("Codigo"), QStringLiteral("Nombre") },
            { f, QStringLiteral("Familia %1").arg(f) });
    // Article 45 with 20 families falls in family 1 + 45 % 20 = 6 and costs 1.0 + 5 * 0.25 = 2.25.
    // The document lines below repeat the price formula, so they charge the article's own price.
    for (int a = 1; a <= t.articulos; ++a)
        inserta(*base, QStringLiteral("Articulos"),
            { QStringLiteral("Referencia"), QStringLiteral("Descripcion"), QStringLiteral("Familia"), QStringLiteral("PVP 1"),
                QStringLiteral("Stock") },
            { QStringLiteral("ART%1").arg(a), QStringLiteral("Articulo %1").arg(a), 1 + a % t.familias,
                1.0 + (a % 40) * 0.25, 100 });
    for (int c = 1; c <= t.camareros; ++c)
        inserta(*base, QStringLiteral("Camareros"), { QStringLiteral("Codigo"), QStringLiteral("Nombre") },
            { c, QStringLiteral("Camarero %1").arg(c) });
    for (int c = 1; c <= t.camareros; ++c)
        inserta(*base, QStringLiteral("Camareros a Turnos"), { QStringLiteral("Camarero"), QStringLiteral("Turno") },
            { c, 1 });
    // Has no condition, so it also covers room 0, which vacia_ejemplo leaves; the rooms then run
    // from 1, as the tables expect.
    base->execute(QStringLiteral("DELETE FROM [Salones]"));
    for (int s = 1; s <= t.salones; ++s)
        inserta(*base, QStringLiteral("Salones"), { QStringLiteral("Codigo"), QStringLiteral("Nombre") },
            { s, QStringLiteral("Salon %1").arg(s) });
    // Tables are dealt to the rooms in turn, and puesto is the place within the room on a grid 12
    // wide. With 3 rooms, table 40 goes to room 1 at place 13: column 1, row 1.
    for (int m = 1; m <= t.mesas; ++m) {
        // The max avoids a division by zero when no rooms are asked for.
        const int salon = 1 + (m - 1) % std::max(1, t.salones);
        const int puesto = (m - 1) / std::max(1, t.salones);
        inserta(*base, QStringLiteral("Mesas"),
            { QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Salon"), QStringLiteral("Horizontal"),
                QStringLiteral("Vertical"), QStringLiteral("Personas") },
            { m, QStringLiteral("Mesa %1").arg(m), salon, puesto % 12, puesto / 12, 4 });
    }
    for (int c = 1; c <= t.cajas; ++c)
        inserta(*base, QStringLiteral("Cajas"), { QStringLiteral("Codigo"), QStringLiteral("Nombre") },
            { c, QStringLiteral("Caja %1").arg(c) });
    for (int z = 1; z <= t.zonas; ++z)
        inserta(*base, QStringLiteral("Zonas"), { QStringLiteral("Codigo"), QStringLiteral("Nombre") },
            { z, QStringLiteral("Zona %1").arg(z) });
    // Codes start at 1001; the documents below pick customers from that same range, and a ticket
    // without a customer carries 0.
    for (int c = 1; c <= t.clientes; ++c)
        inserta(*base, QStringLiteral("Clientes"), { QStringLiteral("Codigo"), QStringLiteral("Razon Social"), QStringLiteral("Zona") },
            { 1000 + c, QStringLiteral("Cliente %1").arg(c), 1 + c % t.zonas });

    const QDate inicio(2024, 1, 1);
    // The last six columns are the ones pago() fills, in this order; the ticket loop supplies the
    // eleven before them.
    const QStringList cabecera { QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Moneda"),
        QStringLiteral("Cliente"), QStringLiteral("Caja"), QStringLiteral("Camarero"), QStringLiteral("Mesa"),
        QStringLiteral("Cuenta"), QStringLiteral("Entrega"), QStringLiteral("Descuento PP"), QStringLiteral("Personas"),
        QStringLiteral("Forma de Pago"), QStringLiteral("FormaPago1"), QStringLiteral("FormaPago2"),
        QStringLiteral("Entrega2"), QStringLiteral("FormaPago3"), QStringLiteral("Entrega3") };
    // Payment: six in ten in cash, two by card, one in cash and card, one in three parts.
    const QString efectivo = QStringLiteral("Efectivo");
    const QString visa = QStringLiteral("Visa");
    // Depends on n alone and draws nothing from azar. Ticket 29 takes case 9: cash first, then 3
    // and 2 as the second and third amounts.
    auto pago = [&](int n) -> QVariantList {
        switch (n % 10) {
        case 6:
        case 7:
            return { visa, QVariant(), QVariant(), 0, QVariant(), 0 };
        case 8:
            return { efectivo, efectivo, visa, 5, QVariant(), 0 };
        case 9:
            return { efectivo, efectivo, visa, 3, QStringLiteral("Amex"), 2 };
        default:
            return { efectivo, QVariant(), QVariant(), 0, QVariant(), 0 };
        }
    };
    // Shared by the lines of tickets, delivery notes and invoices, so a column added here must
    // exist in all three tables.
    const QStringList linea { QStringLiteral("Numero"), QStringLiteral("Linea"), QStringLiteral("Articulo"),
        QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Descuento"), QStringLiteral("IVA"),
        QStringLiteral("RE"), QStringLiteral("Coste") };
    for (int n = 1; n <= t.tickets; ++n) {
        const int caja = 1 + n % t.cajas;
        // With 4 tills, ticket 6 belongs to till 3 and gets 300006. Below 100000 tickets the last
        // five digits are n, so no number repeats. The update that parks the newest tickets
        // rebuilds this number and must keep the same formula.
        const int numero = caja * 100000 + n;
        // Every fifth ticket has a customer, and only those take a draw here.
        const int cliente = n % 5 == 0 ? 1000 + 1 + int(azar.bounded(t.clientes)) : 0;
        // Dates grow with n: of 20000 tickets over 365 days, number 10000 falls on day 182, 1 July
        // 2024. The qint64 keeps the product from overflowing int with large counts.
        inserta(*base, QStringLiteral("Cabecera Tickets de Venta"), cabecera,
            QVariantList { numero, inicio.addDays(qint64(n) * t.dias_tickets / t.tickets), 2, cliente, caja,
                1 + int(azar.bounded(t.camareros)), 1 + int(azar.bounded(t.mesas)), false, 50, 0, 1 + n % 4 }
                + pago(n));
        for (int l = 1; l <= t.lineas_por_ticket; ++l) {
            const int articulo = 1 + int(azar.bounded(t.articulos));
            inserta(*base, QStringLiteral("Lineas Tickets de Venta"), linea,
                { numero, l, QStringLiteral("ART%1").arg(articulo), 1 + int(azar.bounded(3)), 1.0 + (articulo % 40) * 0.25,
                    0, l % 3 == 0 ? 21 : 10, 0, 0.5 });
        }
    }

    // Sales invoices and delivery notes; every tenth invoice also carries the
    // note of its number as a reference line.
    const QStringList cabecera_venta { QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
        QStringLiteral("Moneda"), QStringLiteral("Descuento PP") };
    // The type completes both table names, and the first letter tells invoices from delivery
    // notes. Both are numbered from 1 to t.facturas.
    for (const QString& tipo : { QStringLiteral("Albaranes de Venta"), QStringLiteral("Facturas de Venta") }) {
        const bool facturas = tipo.startsWith(u'F');
        for (int n = 1; n <= t.facturas; ++n) {
            inserta(*base, QStringLiteral("Cabecera ") + tipo, cabecera_venta,
                { n, inicio.addDays(n * 365 / t.facturas), 1001 + int(azar.bounded(t.clientes)), 2, n % 7 == 0 ? 2 : 0 });
            for (int l = 1; l <= t.lineas_por_factura; ++l) {
                const int articulo = 1 + int(azar.bounded(t.articulos));
                inserta(*base, QStringLiteral("Lineas ") + tipo, linea,
                    { n, l, QStringLiteral("ART%1").arg(articulo), 1 + int(azar.bounded(5)), 1.0 + (articulo % 40) * 0.25,
                        l % 4 == 0 ? 5 : 0, l % 3 == 0 ? 21 : 10, 0, 0.5 });
            }
            // Takes the line number after the ordinary ones, and its zero price adds nothing to
            // the amount. Invoice 10 names ALBARAN10, and note 10 exists because both types share
            // one count.
            if (facturas && n % 10 == 0)
                inserta(*base, QStringLiteral("Lineas ") + tipo, linea,
                    { n, t.lineas_por_factura + 1, QStringLiteral("ALBARAN%1").arg(n), 1, 0, 0, 0, 0, 0 });
        }
    }

    // One receipt, income and expense per turn, on the same till. With the default sizes, turn 100
    // gives till 1, customer 1101, amounts 20, 5 and 13, and a pending receipt, as every fourth
    // is.
    for (int i = 1; i <= t.movimientos; ++i) {
        const int caja = 1 + i % t.cajas;
        inserta(*base, QStringLiteral("Recibos de Clientes"),
            { QStringLiteral("Numero Recibo"), QStringLiteral("Moneda"), QStringLiteral("Importe"), QStringLiteral("Cliente"),
                QStringLiteral("Caja"), QStringLiteral("Estado"), QStringLiteral("Vencimiento") },
            { i, 2, 10.0 + i % 90, 1001 + i % t.clientes, caja, i % 4 ? QStringLiteral("Pagado") : QStringLiteral("Pendiente"),
                inicio.addDays(i % 365) });
        inserta(*base, QStringLiteral("Ingresos"),
            { QStringLiteral("Numero Ingreso"), QStringLiteral("Fecha"), QStringLiteral("Importe"), QStringLiteral("Moneda"),
                QStringLiteral("Caja") },
            { i, inicio.addDays(i % 365), 5.0 + i % 20, 2, caja });
        inserta(*base, QStringLiteral("Gastos"),
            { QStringLiteral("Numero Gasto"), QStringLiteral("Fecha"), QStringLiteral("Importe"), QStringLiteral("Moneda"),
                QStringLiteral("Caja") },
            { i, inicio.addDays(i % 365), 3.0 + i % 15, 2, caja });
    }
    // The newest tickets are still open, parked on their tables.
    for (int n = std::max(1, t.tickets - t.aplazados + 1); n <= t.tickets; ++n)
        base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = -1, [Personas] = 2 WHERE "
                                     "[Numero] = ?"),
            { (1 + n % t.cajas) * 100000 + n });
    tx.commit();
    base->close();
    return ruta;
}

// Fields not set here keep their defaults, so the 200 tickets still have 10 lines each. The
// articles spread evenly, 20 to a family.
TamanoEmpresa tamano_articulos()
{
    TamanoEmpresa tamano;
    tamano.articulos = 10000;
    tamano.familias = 500;
    tamano.tickets = 200;
    tamano.facturas = 10;
    tamano.movimientos = 10;
    return tamano;
}

// The company is left closed, and estado() is not touched; only the program folder changes.
QString genera_empresa_articulos(const QString& carpeta)
{
    const TamanoEmpresa tamano = tamano_articulos();
    std::printf("Generando la empresa: %d articulos, %d familias...\n", tamano.articulos, tamano.familias);
    const QString ruta = genera_empresa(carpeta, tamano);
    setProgramFolder(carpeta);
    return ruta;
}

void abre_empresa_generada(const QString& carpeta, const QString& ruta, bool solo_lectura)
{
    setProgramFolder(carpeta);
    auto& e = estado();
    e.BaseDatosEmpresa = abrir_base_datos(ruta, solo_lectura);
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    // The same 2 that genera_empresa writes as Moneda in its documents.
    e.MonedaPrincipal = 2;
    e.RelacionMonedas = 166.386;
    e.DecimalesEuros = 2;
    e.DecimalesCantidades = 2;
    e.DecimalesDescuento = 2;
    e.DecimalesTotal = 2;
}

// m_carpeta is built from m_dir, which therefore has to stay declared before it. The programa
// folder need not exist yet, as genera_empresa makes it.
EmpresaGenerada::EmpresaGenerada(const TamanoEmpresa& tamano, const QString& que, Apertura apertura)
    : m_carpeta(m_dir.filePath(QStringLiteral("programa")))
{
    const QString texto
        = que.isEmpty() ? QString::asprintf("%d tickets de %d lineas", tamano.tickets, tamano.lineas_por_ticket) : que;
    std::printf("Generando la empresa: %s...\n", qPrintable(texto));
    m_ruta = genera_empresa(m_carpeta, tamano);
    // After generating: the first start makes settings of its own and leaves
    // none current.
    m_ajustes = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("ajustes.ini")));
    setSettings(m_ajustes.get());
    setProgramFolder(m_carpeta);
    if (apertura != Apertura::Ninguna)
        abre(apertura == Apertura::SoloLectura);
}

EmpresaGenerada::~EmpresaGenerada()
{
    // Clears the settings only if they are still this object's own, so a store made current later
    // stays in place. This runs before m_ajustes is destroyed.
    if (&settings() == m_ajustes.get())
        setSettings(nullptr);
}

// Is const because it changes estado() and the program folder, not this object.
void EmpresaGenerada::abre(bool solo_lectura) const { abre_empresa_generada(m_carpeta, m_ruta, solo_lectura); }

namespace {
    TamanoEmpresa tamano_escritura(int argc, char** argv, int articulos)
    {
        // Arguments 500 8 give 500 tickets of 8 lines, and 500 alone keeps 4 lines. atoi turns
        // text that is not a number into 0, which makes no tickets.
        TamanoEmpresa tamano;
        tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 2000;
        tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 4;
        tamano.articulos = articulos;
        // With 0 the parking loop starts at tickets + 1 and never runs.
        tamano.aplazados = 0;
        return tamano;
    }
} // namespace

// The size is worked out in a free function because the base needs it before this object exists.
// The empty text makes the base print the ticket and line counts.
EmpresaEscritura::EmpresaEscritura(int argc, char** argv, int articulos)
    : EmpresaGenerada(tamano_escritura(argc, argv, articulos), {}, Apertura::Escritura)
{
}

} // namespace vq::bench
