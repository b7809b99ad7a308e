// The direct-debit remittance on 5,000 pending receipts of 500 customers,
// against hand-written SQLite calls on the same file: filling the list
// against one raw read of the same columns; "&Procesar" (the SEPA file and
// the marking of every receipt) against the raw reads of those receipts and
// their customers and their raw UPDATEs in one transaction. Prints the time
// of each side and the ratio ours/raw (aims: 2 or less for both).

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/scriptedwindowservices.h"
#include "treasury/remesa.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace vq;

namespace {

constexpr int kRecibos = 5000;
constexpr int kClientes = 500;
constexpr int kRondas = 5;
const QDate kInicio(2024, 1, 1);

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
        c->setValue(QStringLiteral("BIC"), i % 2 ? QStringLiteral("CAIXESBBXXX") : QString());
        c->update();
    }
    auto r = base.openRecordset(QStringLiteral("Recibos de Clientes"), db::RecordsetType::Table);
    for (int i = 1; i <= kRecibos; ++i) {
        r->addNew();
        r->setValue(QStringLiteral("Numero Recibo"), i);
        r->setValue(QStringLiteral("Moneda"), 2);
        r->setValue(QStringLiteral("Importe"), 10.0 + (i % 500) * 1.25);
        r->setValue(QStringLiteral("Cliente"), 1 + i % kClientes);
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

sqlite3_stmt* prepara(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    return st;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    EstadoGlobal& e = estado();
    e.MonedaPrincipal = 2;
    e.DecimalesEuros = 2;
    e.NombreEmpresa = QStringLiteral("BENCH");
    e.NifEmpresa = QStringLiteral("B00000000");
    añade_recibos(*e.BaseDatosEmpresa);
    sqlite3* crudo = bench::abre_crudo(empresa.fichero());
    ScriptedWindowServices ventanas;
    setServices(&ventanas);
    QTemporaryDir carpeta;
    const QDate fin = kInicio.addDays(27);

    tesoreria::Remesa remesa;
    const double llenaNuestro = bench::mejor(kRondas, [&] {
        if (!remesa.llena(kInicio, fin, tesoreria::kEstadoTodos) || remesa.NumeroFilas() != kRecibos)
            std::fprintf(stderr, "lista: %d filas\n", remesa.NumeroFilas());
    });
    const double llenaCrudo = bench::mejor(kRondas, [&] {
        sqlite3_stmt* st = prepara(crudo,
            "SELECT \"Numero Recibo\", Entidad, Sucursal, DC, Cuenta, Importe, Cliente, Factura, Vencimiento, "
            "Estado, IBAN FROM \"Recibos de Clientes\" WHERE Vencimiento BETWEEN ? AND ?");
        sqlite3_bind_double(st, 1, double(QDate(1899, 12, 30).daysTo(kInicio)));
        sqlite3_bind_double(st, 2, double(QDate(1899, 12, 30).daysTo(fin)));
        // The rows kept, as any list must keep them.
        struct Fila {
            qint64 numero, cliente, factura;
            double importe, vencimiento;
            QString textos[6];
        };
        std::vector<Fila> filas;
        filas.reserve(kRecibos);
        while (sqlite3_step(st) == SQLITE_ROW) {
            Fila f;
            f.numero = sqlite3_column_int64(st, 0);
            int t = 0;
            for (int c : { 1, 2, 3, 4, 9, 10 })
                f.textos[t++] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            f.importe = sqlite3_column_double(st, 5);
            f.cliente = sqlite3_column_int64(st, 6);
            f.factura = sqlite3_column_int64(st, 7);
            f.vencimiento = sqlite3_column_double(st, 8);
            filas.push_back(std::move(f));
        }
        sqlite3_finalize(st);
        if (int(filas.size()) != kRecibos)
            std::fprintf(stderr, "crudo: %d filas\n", int(filas.size()));
    });

    remesa.acreedor.Carpeta = carpeta.path();
    remesa.acreedor.Iban = QStringLiteral("ES91");
    remesa.acreedor.Entidad = QStringLiteral("2100");
    remesa.FechaVencimiento = fin;
    const double procesaNuestro = bench::mejor(kRondas, [&] {
        ventanas.answerInput(QStringLiteral("remesa"));
        ventanas.answerMessage(MsgResult::No);
        remesa.procesa(tesoreria::kFormato1914);
        if (ventanas.messages().last() != QStringLiteral("Proceso finalizado"))
            std::fprintf(stderr, "procesa: %s\n", qPrintable(ventanas.messages().last()));
        ventanas.clear();
    });
    sqlite3_stmt* leeRecibo = prepara(crudo, "SELECT * FROM \"Recibos de Clientes\" WHERE \"Numero Recibo\" = ?");
    sqlite3_stmt* leeCliente = prepara(crudo, "SELECT * FROM Clientes WHERE Codigo = ?");
    sqlite3_stmt* marca = prepara(crudo,
        "UPDATE \"Recibos de Clientes\" SET Estado = ?, Observaciones = coalesce(Observaciones, '') || ? WHERE "
        "\"Numero Recibo\" = ?");
    const double procesaCrudo = bench::mejor(kRondas, [&] {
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
            sqlite3_bind_text(marca, 1, "Remesa", -1, SQLITE_STATIC);
            sqlite3_bind_text(marca, 2, "Inlcuido en la remesa", -1, SQLITE_STATIC);
            sqlite3_bind_int64(marca, 3, i);
            if (sqlite3_step(marca) != SQLITE_DONE)
                std::fprintf(stderr, "update: %s\n", sqlite3_errmsg(crudo));
            sqlite3_reset(marca);
        }
        sqlite3_exec(crudo, "COMMIT", nullptr, nullptr, nullptr);
    });
    for (sqlite3_stmt* st : { leeRecibo, leeCliente, marca })
        sqlite3_finalize(st);
    sqlite3_close(crudo);
    setServices(nullptr);

    std::printf("Direct-debit remittance on %d receipts of %d customers against raw SQLite\n", kRecibos, kClientes);
    bench::informa("fill the list (best of 5)", llenaNuestro, llenaCrudo);
    bench::informa("process: SEPA file and marking (best of 5)", procesaNuestro, procesaCrudo);
    return 0;
}
