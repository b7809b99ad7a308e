#pragma once
// The listings engine without its window: the computed fields a table or a
// document kind offers and their kinds, the predefined listings, the one
// query of a run (names from the table definition in brackets, bounds bound
// as values of the field's type), the walk over its rows into cell texts
// with the filters the query cannot express, the sums and the count, and the
// custom listing file. Only reads the company file.

#include "platform/currency.h"
#include "platform/db/schema.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vq::db {
class Database;
}

namespace vq::informes {

// ---- Computed fields -------------------------------------------------------

// A tax rate as the names show it: up to seven significant digits, no
// trailing zeros, decimal comma ("21", "5,2").
QString texto_tasa(double tasa);
// "Base r%" x5, "IVA r%" x5, "RE r%" x5 from the company's current rates.
QStringList nombres_tasas();
// The computed names of a master table, in list order (the notes names only
// while ModoB is on); none for any other table.
QStringList campos_calculados_tabla(const QString& tabla);
// The computed names of a document kind, in list order.
QStringList campos_calculados_documento(const QString& tabla2);
// One of the 25 document totals (the tax-rate names at the current rates).
bool es_total_documento(const QString& nombre);
// "importe", "cantidad", "fecha", "hora" or "".
QString dime_tipo_campo_calculado(const QString& nombre);
// The ten document kinds whose listings read the document number first.
bool es_tipo_documento_listado(const QString& tabla2);
// The ticket listings whose "Fecha" criterion carries a time range.
bool admite_filtro_hora(int modelo);

// ---- Criteria, presets ------------------------------------------------------

struct CriterioListado {
    bool activo = false;
    QString campo;
    QString desde;
    QString hasta;
    QString hora_desde = QStringLiteral("00:00:00");
    QString hora_hasta = QStringLiteral("23:59:59");
    int longitud = 0; // a preset's maximum length of both boxes; 0 none
};

struct PresetListado {
    QString titulo;
    QStringList campos; // names to select
    QList<std::pair<int, CriterioListado>> criterios; // row 0..3
    QString orden; // empty: keep the table's first field
    bool orden_bloqueado = false; // rankings
    bool sumas = false;
};

// The preset of a model number (dates from hoy, tax names from the current
// rates, the card customer from estado()); nullopt for a number without one.
std::optional<PresetListado> preset_listado(int modelo, const QString& tabla2, const QDate& hoy);

// The maximum length of a range box by the kind of its row's field: rows 0
// to 2 from the table definition, row 3 from the computed kind.
int longitud_criterio(const db::TableDef& def, int fila, const QString& campo);

// Whether a range row's field holds amounts: its bounds are typed and read
// as the main currency writes amounts ("1.000" pesetas is a thousand), the
// rest with the decimal comma.
bool criterio_importe(const db::TableDef& def, int fila, const QString& campo);

// ---- The run ---------------------------------------------------------------

// What the window holds when a run starts.
struct PeticionListado {
    QString tabla;
    QString tabla2;
    int modelo = 0;
    int campos_propios = 0; // own entries at the head of the field list
    QStringList lista; // every entry of the field list, in order
    QList<bool> elegidos; // selection of each entry
    std::array<CriterioListado, 4> criterios;
    QString orden;
    bool asociados = true;
    bool dual = false;
    bool sumas = false;
};

// A failure of the run that the window tells the user as it stands.
class ErrorListado : public std::runtime_error {
public:
    // numero 0: a message for the user as it stands; otherwise a failure
    // of the database or a calculator, for the standard error box.
    explicit ErrorListado(const QString& mensaje, int numero = 0)
        : std::runtime_error(mensaje.toStdString())
        , m_mensaje(mensaje)
        , m_numero(numero)
    {
    }
    const QString& mensaje() const { return m_mensaje; }
    int numero() const { return m_numero; }

private:
    QString m_mensaje;
    int m_numero = 0;
};

inline const QString kFaltaCampo = QStringLiteral("Falta por elegir al menos un campo.");

struct ConsultaListado {
    QString sql; // SELECT ... FROM ... WHERE ... ORDER BY ...
    QString sql_cuenta; // SELECT COUNT(*) with the same conditions
    QVariantList parametros;
    QStringList campos; // the listed table fields, in query order
    QStringList ocultos; // read after them for the filters, never listed
    QStringList totales; // document-total names
    QStringList calculados; // computed names
    int fila_hora = -1; // the criterion row carrying the time range
};

// Builds the query. ErrorListado: kFaltaCampo for an empty choice, a message
// naming the box of a bound that is no value of its field's type, or of a
// 41st total or computed name.
ConsultaListado construye_consulta(const db::TableDef& def, const PeticionListado& p);

struct ColumnaListado {
    QString nombre;
    bool derecha = false;
    bool suma = false;
    QString tipo; // computed kind ("" for a table field or a total)
};

// The rows of a run with every cell text in one buffer, so that a listing of
// 200,000 rows costs a few allocations rather than several per row. A row
// reads as a list of its cells (r.filas[i][c]); iterating gives each row's
// list in order.
class FilasListado {
public:
    qsizetype size() const { return m_filas; }
    bool isEmpty() const { return m_filas == 0; }
    int columnas() const { return m_columnas; }
    QStringList operator[](qsizetype fila) const;
    QStringView celda(qsizetype fila, int columna) const;

    class const_iterator {
    public:
        const_iterator(const FilasListado* f, qsizetype i)
            : m_f(f)
            , m_i(i)
        {
        }
        QStringList operator*() const { return (*m_f)[m_i]; }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }

    private:
        const FilasListado* m_f;
        qsizetype m_i;
    };
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, m_filas }; }

    // Filling, a row at a time: empieza once, then for each row the cells
    // of every column and cierra_fila, or descarta_fila to drop what the
    // row has written so far.
    void empieza(int columnas, qsizetype filas_previstas);
    void anade(QStringView texto);
    void anade_entero(qint64 n);
    void cierra_fila();
    void descarta_fila();
    // The rows in this order (indices of the rows as they were filled).
    void reordena(const std::vector<int>& orden);

private:
    qsizetype indice(qsizetype fila) const { return m_orden.empty() ? fila : m_orden[size_t(fila)]; }

    int m_columnas = 0;
    qsizetype m_filas = 0;
    QString m_texto; // every cell, one after another
    std::vector<qsizetype> m_fin; // where each cell ends in m_texto
    std::vector<int> m_orden; // empty: the rows in filling order
};

struct ResultadoListado {
    QList<ColumnaListado> columnas;
    FilasListado filas;
    QStringList separadores; // sums area, first row ("" under unmarked columns)
    QStringList sumas; // sums area, second row
    int columna_orden = -1; // the order field's column (ascending mark)
    int columna_ranking = -1; // rankings: the descending column
    bool cancelado = false;
    qint64 total = 0; // the rows the query gives, before the row filters
};

// Called every few rows with the rows read and the query's count; false
// stops the run (the rows read stay).
using AvanceListado = std::function<bool(qint64 leidos, qint64 total)>;

// The whole run. ErrorListado as construye_consulta, for a risk listing
// without "Riesgo" in the table, and for a database failure (its text).
ResultadoListado ejecuta_listado(db::Database& bd, const PeticionListado& p, const AvanceListado& avance = {});

// The count line: "Facturas de Venta listados: 25".
QString linea_cuenta(const QString& tabla, const QString& tabla2, qint64 filas);
// The selection line of the first criterion: "Fecha Desde:01-03-2026 Hasta:31-03-2026".
QString linea_seleccion(const CriterioListado& c);
// "Listado de " + the kind, or the table.
QString nombre_listado(const QString& tabla, const QString& tabla2);

// ---- Custom listing file ----------------------------------------------------

struct ListadoPersonalizado {
    QString tabla;
    QString tabla2;
    QStringList campos; // selected entries, in list order
    std::array<CriterioListado, 4> criterios; // activo, campo, desde, hasta
    QString orden;
    bool cabecera = false;
    bool asociados = false;
    bool sumas = false;
    bool dual = false;
};

// Writes the file anew: it holds only these choices, and a file that cannot
// be written leaves the old one as it was and gives false, the reason in
// *error.
bool guarda_listado_personalizado(const QString& ruta, const ListadoPersonalizado& l, QString* error = nullptr);
// "Tabla" and "Tabla2"; an empty value keeps what tabla / tabla2 held.
void lee_tablas_listado_personalizado(const QString& ruta, QString& tabla, QString& tabla2);
// The choices, for the given entries of the field list: campos holds the
// entries marked "SI" exactly; options only "SI" exactly.
ListadoPersonalizado lee_listado_personalizado(const QString& ruta, const QStringList& lista);

} // namespace vq::informes
