#pragma once
// One realistic company folder for the benchmarks: the program's own first
// start makes 01.MDB, USUARIOS.MDB and AGENDA.MDB, and the company file is
// filled with families, articles, waiters (all in shift 1), dining rooms and
// their tables on a grid, tills, zones, customers, tickets with their lines
// and payments (one to three methods) spread over months, sales invoices and
// delivery notes (some invoices carrying a note as a line), receipts, incomes
// and expenses, sized by the arguments. The same seed gives the same file.

#include "bench/ventanas.h"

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
// The size of a company of 10,000 articles in 500 families and few
// documents (what the point-of-sale screens read).
TamanoEmpresa tamano_articulos();
// That company made in carpeta, its program folder current; the path of its
// 01.MDB.
QString genera_empresa_articulos(const QString& carpeta);

// Opens that company file as the open company (estado(), read-only unless
// asked), its program folder current, with euros as the main currency: two
// decimals for euros, quantities, discounts and totals, 166.386 pesetas to the
// euro.
void abre_empresa_generada(const QString& carpeta, const QString& ruta, bool solo_lectura = true);

// How a generated company is left: opened read-only, opened writable, or
// closed (for a benchmark that alters the file first, then calls abre()).
enum class Apertura { SoloLectura, Escritura, Ninguna };

// A generated company in a temporary folder of its own: the line
// "Generando la empresa: <que>..." printed (que empty: the tickets and their
// lines), the company made in the folder's "programa" and that made the
// program folder, a settings file beside it made current, and the company
// opened as asked. The settings stop being current when this goes.
class EmpresaGenerada {
public:
    explicit EmpresaGenerada(
        const TamanoEmpresa& tamano, const QString& que = {}, Apertura apertura = Apertura::SoloLectura);
    ~EmpresaGenerada();
    EmpresaGenerada(const EmpresaGenerada&) = delete;
    EmpresaGenerada& operator=(const EmpresaGenerada&) = delete;

    // The program folder and the path of its 01.MDB.
    const QString& carpeta() const { return m_carpeta; }
    const QString& ruta() const { return m_ruta; }
    SettingsStore& ajustes() const { return *m_ajustes; }
    // The path of nombre in the temporary folder, beside the program folder.
    QString temporal(const QString& nombre) const { return m_dir.filePath(nombre); }
    // Opens the company as the open company (see abre_empresa_generada).
    void abre(bool solo_lectura = true) const;

private:
    QTemporaryDir m_dir;
    QString m_carpeta;
    QString m_ruta;
    std::unique_ptr<SettingsStore> m_ajustes;
};

// A writable company for a benchmark that saves documents: tickets and lines
// per ticket from the command line (2000 and 4 by default), no parked
// tickets, the given number of articles.
class EmpresaEscritura : public EmpresaGenerada {
public:
    EmpresaEscritura(int argc, char** argv, int articulos);
};

} // namespace vq::bench
