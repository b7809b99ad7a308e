// The direct-debit remittance on 5,000 pending receipts of 500 customers,
// against hand-written SQLite calls on the same file: filling the list
// against one raw read of the same columns; "&Procesar" for a complete
// creditor (the SEPA file and the marking of every receipt, both checked
// after each round) against the raw reads of those receipts and their
// customers and their raw UPDATEs in one transaction. Prints the time of
// each side and the ratio ours/raw (aims: 2 or less for both); a refused
// or failed round ends the benchmark without a ratio.

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "treasury/remesa.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace vq;

namespace {

// Ten receipts for each of the 500 customers. The checks below expect all 5,000 in the list, in
// the file and in each state, so a receipt that falls outside the dates or the state asked for
// ends the run.
constexpr int kRecibos = 5000;
constexpr int kClientes = 500;
constexpr int kRondas = 5;
const QDate kInicio(2024, 1, 1);

// Replaces all customers and receipts with a fixed set, so the counts checked later are known
// beforehand. It all goes in one transaction, which spares a commit for each of the 5,500 rows.
void añade_recibos(db::Database& base)
{
    db::Transaction t(base);
    base.execute(QStringLiteral("DELETE FROM [Clientes]"));
    base.execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
    auto c = base.openRecordset(QStringLiteral("Clientes"), db::RecordsetType::Table);
    for (int i = 1; i <= kClientes; ++i) {
        c->addNew();
        c->setValue(QStringLiteral("Codigo"), i);
        c->setValue(QStringLiteral("Razon Social"), QStringLiteral("Cliente número %1, S.L.").arg(i));
        c->setValue(QStringLiteral("Domicilio"), QStringLiteral("Calle %1").arg(i));
        c->setValue(QStringLiteral("Codigo Postal"), 28000 + i);
        c->setValue(QStringLiteral("Poblacion"), QStringLiteral("Madrid"));
        // Customers with an odd code get a BIC and those with an even code an empty one, so the
        // remittance meets both cases.
        c->setValue(QStringLiteral("BIC"), i % 2 ? QStringLiteral("CAIXESBBXXX") : QString());
        c->update();
    }
    auto r = base.openRecordset(QStringLiteral("Recibos de Clientes"), db::RecordsetType::Table);
    for (int i = 1; i <= kRecibos; ++i) {
        r->addNew();
        r->setValue(QStringLiteral("Numero Recibo"), i);
        r->setValue(QStringLiteral("Moneda"), 2);
        // Runs from 10.00, when i is a multiple of 500, to 633.75 for i = 499. The amounts are
        // multiples of 0.25, which a double holds exactly.
        r->setValue(QStringLiteral("Importe"), 10.0 + (i % 500) * 1.25);
        // Gives codes 1 to 500, all of them added above: receipt 1 belongs to customer 2 and
        // receipt 500 to customer 1. The raw side of the process repeats this formula to find the
        // customer, so the two must stay equal.
        r->setValue(QStringLiteral("Cliente"), 1 + i % kClientes);
        // Due dates fall on days 0 to 27 after kInicio, from 1 to 28 January 2024. That is the
        // range main asks for, up to fin, so no receipt is left out.
        r->setValue(QStringLiteral("Vencimiento"), kInicio.addDays(i % 28));
        r->setValue(QStringLiteral("Estado"), QStringLiteral("Pendiente"));
        r->setValue(QStringLiteral("Factura"), i);
        r->setValue(QStringLiteral("IBAN"), QStringLiteral("ES91"));
        r->setValue(QStringLiteral("Entidad"), i % 2 ? QStringLiteral("2100") : QStringLiteral("0049"));
        r->setValue(QStringLiteral("Sucursal"), QStringLiteral("0418"));
        r->setValue(QStringLiteral("DC"), QStringLiteral("45"));
        r->setValue(QStringLiteral("Cuenta"), QStringLiteral("0200051332"));
        r->update();
    }
    t.commit();
}

// The caller owns the statement and must finalize it before the connection is closed.
sqlite3_stmt* prepara(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        bench::falla("%s", sqlite3_errmsg(db));
    }
    return st;
}

// How many receipts are in the state given.
int64_t en_estado(db::Database& base, const QString& estado)
{
    auto c = base.openCursor(
        QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Estado] = ?"), { estado });
    return int64_t(c->number(0));
}

// The charges (records "03") of a written SEPA file.
int cargos_fichero(const QString& ruta)
{
    QFile f(ruta);
    // -1 cannot be a real count, so a file that was not written fails the check and shows up
    // differently from one without charges, which gives 0.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int n = 0;
    // Each comparison adds 0 or 1. The empty piece that split leaves after a final line break does
    // not match.
    for (const QByteArray& linea : f.readAll().split('\n'))
        n += linea.startsWith("03");
    return n;
}

} // namespace

// Seeds the data, times the filling of the list, and then times the process on that same filled
// list. The second part depends on the first, because procesa works with the receipts that llena
// left marked.
int main(int argc, char** argv)
{
    // Has to be set before QApplication is built, which is when Qt picks its platform plugin. With
    // offscreen the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    EstadoGlobal& e = estado();
    e.MonedaPrincipal = 2;
    e.DecimalesEuros = 2;
    e.NombreEmpresa = QStringLiteral("BENCH");
    e.NifEmpresa = QStringLiteral("B00000000");
    e.RazonSocialEmpresa = QStringLiteral("Banco de Pruebas, S.L.");
    añade_recibos(*e.BaseDatosEmpresa);
    // A second connection to the same file, opened once the seeded rows are committed and so
    // visible to it.
    sqlite3* crudo = bench::abre_crudo(empresa.fichero());
    bench::VentanasBench& ventanas = bench::ventanas();
    QTemporaryDir carpeta;
    const QDate fin = kInicio.addDays(27);

    tesoreria::Remesa remesa;
    sqlite3_stmt* lista = prepara(crudo,
        "SELECT \"Numero Recibo\", Entidad, Sucursal, DC, Cuenta, Importe, Cliente, Factura, Vencimiento, "
        "Estado, IBAN FROM \"Recibos de Clientes\" WHERE Vencimiento BETWEEN ? AND ?");
    const auto llena = bench::mejores_alternos(kRondas, [&] {
        // The row count is checked within our timed round, as the raw round checks its own.
        if (!remesa.llena(kInicio, fin, tesoreria::kEstadoTodos) || remesa.NumeroFilas() != kRecibos)
            bench::falla("the list holds %d receipts of %d", remesa.NumeroFilas(), kRecibos);
    }, [&] {
        // Dates are stored as days since 30 December 1899, so the bounds are 45292 and 45319.
        // BETWEEN includes both ends.
        sqlite3_bind_double(lista, 1, double(QDate(1899, 12, 30).daysTo(kInicio)));
        sqlite3_bind_double(lista, 2, double(QDate(1899, 12, 30).daysTo(fin)));
        // The rows kept, as any list must keep them.
        struct Fila {
            qint64 numero, cliente, factura;
            double importe, vencimiento;
            QString textos[6];
        };
        std::vector<Fila> filas;
        filas.reserve(kRecibos);
        while (sqlite3_step(lista) == SQLITE_ROW) {
            Fila f;
            f.numero = sqlite3_column_int64(lista, 0);
            int t = 0;
            // The pointer SQLite returns is good only until the next step, so the text is copied
            // into a QString. A NULL column gives a null pointer, which fromUtf8 turns into an
            // empty string.
            for (int c : { 1, 2, 3, 4, 9, 10 })
                f.textos[t++] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lista, c)));
            f.importe = sqlite3_column_double(lista, 5);
            f.cliente = sqlite3_column_int64(lista, 6);
            f.factura = sqlite3_column_int64(lista, 7);
            f.vencimiento = sqlite3_column_double(lista, 8);
            filas.push_back(std::move(f));
        }
        // Without the reset, the next round could not bind its dates again.
        sqlite3_reset(lista);
        if (int(filas.size()) != kRecibos)
            bench::falla("raw list: %d receipts of %d", int(filas.size()), kRecibos);
    });
    sqlite3_finalize(lista);
    // Filling the list must leave every receipt marked, because the checks after procesa expect
    // all of them in the file and paid.
    if (remesa.NumeroMarcados() != kRecibos)
        bench::falla("%d receipts marked for the remittance of %d", remesa.NumeroMarcados(), kRecibos);

    // A creditor the files can be made for: identifier (from the company's
    // NIF), name, IBAN prefix and the whole account.
    remesa.lee_ajustes();
    // A reference, so the values go straight into remesa. They are set after lee_ajustes so that
    // they prevail over what it reads.
    tesoreria::DatosAcreedor& a = remesa.acreedor;
    a.Carpeta = carpeta.path();
    a.Iban = QStringLiteral("ES91");
    a.Entidad = QStringLiteral("2100");
    a.Sucursal = QStringLiteral("0418");
    a.DC = QStringLiteral("45");
    a.Cuenta = QStringLiteral("0200051332");
    // The name is not given here, so it must already be in place after lee_ajustes.
    if (a.NombreAcreedor.isEmpty())
        bench::falla("the creditor has no name");
    remesa.FechaVencimiento = fin;
    // The same name that is given as the answer to the input box below. The two must agree, or the
    // check looks for the wrong file.
    const QString fichero = QDir(carpeta.path()).filePath(QStringLiteral("remesa"));

    sqlite3_stmt* leeRecibo = prepara(crudo, "SELECT * FROM \"Recibos de Clientes\" WHERE \"Numero Recibo\" = ?");
    sqlite3_stmt* leeCliente = prepara(crudo, "SELECT * FROM Clientes WHERE Codigo = ?");
    // In SQL, NULL joined to a text is NULL, so coalesce is what lets the note reach receipts
    // without remarks. The text is appended, so the remarks grow with each round.
    sqlite3_stmt* marca = prepara(crudo,
        "UPDATE \"Recibos de Clientes\" SET Estado = ?, Observaciones = coalesce(Observaciones, '') || ? WHERE "
        "\"Numero Recibo\" = ?");
    // In turns: ours marks every receipt paid, raw puts them back pending
    // (a receipt goes to the bank only while it is pending); each round of
    // ours is checked outside its time (the file written whole, every
    // receipt marked).
    double procesaNuestro = 1e9, procesaCrudo = 1e9;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        // Otherwise a round that wrote nothing would pass on the file left by the round before.
        QFile::remove(fichero);
        // Clears the messages of earlier rounds, so that the last one read below belongs to this
        // round. The answers are given anew each time.
        ventanas.clear();
        ventanas.answerInput(QStringLiteral("remesa"));
        ventanas.answerMessage(MsgResult::Yes);
        procesaNuestro = std::min(procesaNuestro, bench::segundos([&] { remesa.procesa(tesoreria::kFormato1914); }));
        // The empty list is tested first because last() needs at least one element.
        if (ventanas.messages().isEmpty() || ventanas.messages().last() != QStringLiteral("Proceso finalizado"))
            bench::falla("process: %s", qPrintable(ventanas.messages().join(u" / ")));
        if (const int n = cargos_fichero(fichero); n != kRecibos)
            bench::falla("the file holds %d charges of %d", n, kRecibos);
        if (const int64_t n = en_estado(*e.BaseDatosEmpresa, QStringLiteral("Pagado")); n != kRecibos)
            bench::falla("%lld receipts marked paid of %d", static_cast<long long>(n), kRecibos);

        // The raw side does the work receipt by receipt: it reads the receipt and its customer,
        // every column of each, and then updates the receipt. All of it goes in one transaction,
        // commit included in the time.
        procesaCrudo = std::min(procesaCrudo, bench::segundos([&] {
            sqlite3_exec(crudo, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (int i = 1; i <= kRecibos; ++i) {
                sqlite3_bind_int64(leeRecibo, 1, i);
                if (sqlite3_step(leeRecibo) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(leeRecibo); ++c)
                        sqlite3_column_value(leeRecibo, c);
                sqlite3_reset(leeRecibo);
                sqlite3_bind_int64(leeCliente, 1, 1 + i % kClientes);
                if (sqlite3_step(leeCliente) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(leeCliente); ++c)
                        sqlite3_column_value(leeCliente, c);
                sqlite3_reset(leeCliente);
                // SQLITE_STATIC spares a copy, and is right here because literals live as long as
                // the program.
                sqlite3_bind_text(marca, 1, "Pendiente", -1, SQLITE_STATIC);
                sqlite3_bind_text(marca, 2, "Inlcuido en la remesa", -1, SQLITE_STATIC);
                sqlite3_bind_int64(marca, 3, i);
                // An UPDATE that finds no row also ends in SQLITE_DONE, so only the count after
                // the round shows that every receipt was changed.
                if (sqlite3_step(marca) != SQLITE_DONE)
                    bench::falla("raw update: %s", sqlite3_errmsg(crudo));
                sqlite3_reset(marca);
            }
            if (sqlite3_exec(crudo, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
                bench::falla("raw commit: %s", sqlite3_errmsg(crudo));
        }));
        // Our next round needs all receipts pending again, so this guards its starting point as
        // well as the raw work.
        if (const int64_t n = en_estado(*e.BaseDatosEmpresa, QStringLiteral("Pendiente")); n != kRecibos)
            bench::falla("%lld receipts pending again of %d", static_cast<long long>(n), kRecibos);
    }
    for (sqlite3_stmt* st : { leeRecibo, leeCliente, marca })
        sqlite3_finalize(st);
    sqlite3_close(crudo);

    std::printf("Direct-debit remittance on %d receipts of %d customers against raw SQLite\n", kRecibos, kClientes);
    // The "best of 5" in both texts is written by hand and must follow kRondas.
    bench::informa("fill the list (best of 5, in turns)", llena.nuestro, llena.crudo, 2);
    bench::informa("process: SEPA file and marking (best of 5)", procesaNuestro, procesaCrudo, 2);
    return bench::resultado();
}
