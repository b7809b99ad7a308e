#pragma once
// One realistic company folder for the benchmarks: the program's own first
// start makes 01.MDB, USUARIOS.MDB and AGENDA.MDB, and the company file is
// filled with families, articles, waiters (all in shift 1), dining rooms and
// their tables on a grid, tills, zones, customers, tickets with their lines
// and payments (one to three methods) spread over months, sales invoices and
// delivery notes (some invoices carrying a note as a line), receipts, incomes
// and expenses, sized by the arguments. The same seed gives the same file.

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace vq {
class SettingsStore;
}

namespace vq::bench {

struct TamanoEmpresa {
    int tickets = 20000;
    int lineas_por_ticket = 10;
    int dias_tickets = 365; // the tickets spread over this many days from 1 January 2024
    int familias = 20;
    int articulos = 400;
    int camareros = 50;
    int mesas = 60;
    int cajas = 4;
    int zonas = 5;
    int clientes = 200;
    int movimientos = 2000; // receipts, incomes and expenses each
    int facturas = 1000; // sales invoices, and as many delivery notes
    int lineas_por_factura = 5;
    int salones = 3; // dining rooms; the tables are shared out among them
    int aplazados = 40; // the newest tickets, parked on their tables
};

// Makes the folder (emptied first) and returns the path of its 01.MDB.
QString genera_empresa(const QString& carpeta, const TamanoEmpresa& tamano = {});
// A company of 10,000 articles in 500 families and few documents (what the
// point-of-sale screens read), made in carpeta, its program folder current;
// the path of its 01.MDB.
QString genera_empresa_articulos(const QString& carpeta);

// Opens that company file as the open company (estado(), read-only unless
// asked), its program folder current, with euros as the main currency: two
// decimals for euros, quantities, discounts and totals, 166.386 pesetas to the
// euro.
void abre_empresa_generada(const QString& carpeta, const QString& ruta, bool solo_lectura = true);

// A writable company for a benchmark that saves documents: generated in a
// temporary folder of its own (tickets and lines per ticket from the command
// line, 2000 and 4 by default; no parked tickets), its settings file made
// current, and opened.
class EmpresaEscritura {
public:
    EmpresaEscritura(int argc, char** argv, int articulos);
    ~EmpresaEscritura();
    const QString& ruta() const { return m_ruta; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_ajustes;
    QString m_ruta;
};

} // namespace vq::bench
