#pragma once
// Bulk modification: one field of many records of a company table changed
// (or simulated) in one pass, either over a selection of the table or over
// the articles of one purchase document. Window-less: frmModificar fills the
// choices, runs a pass and shows what the pass returns.

#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/error.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

namespace vq::integraciones {

// Modes of the window.
namespace modo_modificacion {
    constexpr int Libre = 0;
    constexpr int Tarifas = 9001;
    constexpr int Compuestos = 9002;
    constexpr int Euros = 9003;
    constexpr int EurosComponentes = 9004;
    constexpr int Beneficio = 9005;
    constexpr int Comerciales = 9006;
    constexpr int UnaColumna = 4001;
} // namespace modo_modificacion

// The three yes/no fields of articles that the window offers.
const QStringList& campos_si_no_modificables();
// The caption of the three-state box for a yes/no field ("" for any other).
QString dime_texto_campo_si_no(const QString& campo);
// A tax-included price entry ("PVP 1 con IVA"): longer than 7 characters,
// ending in "con IVA" (case-sensitive).
bool es_campo_con_iva(const QString& campo);
QString quita_sufijo_con_iva(const QString& campo);
// The caption of a mode ("" for modes 0 and 4001, which take the table's).
QString titulo_modo_modificacion(int modelo, const QString& tabla);

enum class CambioValor { Ninguno, AumentaPorcentaje, AumentaFijo, DisminuyePorcentaje, DisminuyeFijo, EstableceFijo, Funcion };

// What the window's step 1 and step 2 say, as the rules read them.
struct EleccionModificacion {
    QString campo; // target, as listed ("PVP 1 con IVA" for a tax-included price)
    int modelo = 0;
    CambioValor cambio = CambioValor::EstableceFijo;
    bool opciones_visibles = true; // false while the target is a yes/no field
    std::array<QString, 6> valores {}; // the texts of the six value boxes
    QString campo_funcion;
    QString operador = QStringLiteral("+");
    bool tres_estados_visible = false;
    int tres_estados = 0; // 0 unchecked, 1 checked, 2 grey
    bool redondear = false;
    bool ajustar = false; // components (9002) or margin (9005)
    bool comercial = false;
    bool alza = false; // commercial adjustment upwards (else downwards)
    QString tramo = QStringLiteral("1,00");
    QString terminacion = QStringLiteral("0,99");
    // The target holds an amount (a price, a cost): the amounts typed for
    // it are read as the main currency writes them.
    bool destino_importe = false;
};

// Whether value box `caja` (0 to 5) holds an amount of the main currency
// for this choice: the amounts added, taken away or set on a target that
// holds amounts, and the operand a function adds or takes away there. The
// percentages and the factor of "*" and "/" are rates, with the decimal
// comma.
bool valor_es_importe(const EleccionModificacion& e, int caja);

// How a pass applies the rules: the table pass, or the document-list pass
// (a chosen option counts even when hidden, no three-state step, and mode
// 9005 always prices as a markup on the cost).
struct ReglasPaso {
    bool lista = false;
    bool margen_comercial = false; // "UsarMargenComercial" (table pass only)
    bool simular = false;
    int decimales_moneda = 2; // of the main currency
    int decimales_euros = 2;
};

// A new value: none (no rule applied), a number, or a yes/no state.
struct NuevoValor {
    enum class Tipo { Ninguno, Numero, SiNo } tipo = Tipo::Ninguno;
    Currency numero;
    int si_no = 0; // 0 "No", 1 "Sí", 2 "N/A"
};

// What the rules give for one record.
struct ResultadoRegla {
    NuevoValor nuevo;
    QString antes; // the before value as shown
    QString campo_escrito; // the column written (the base of a tax-included price)
    QVariant valor_escrito; // invalid when nothing is to be written
    QString texto_nuevo; // the display text of the new value
};

// The record values the rules read, by column name; std::nullopt for a
// column the record lacks.
using LeeCampo = std::function<std::optional<QVariant>(const QString&)>;

// Tax rates and component sums the rules look up while a pass runs.
class ConsultasReglas {
public:
    explicit ConsultasReglas(db::Database& base);
    double tipo_iva(const QVariant& tipo_impuesto); // a missing row: 0
    Currency suma_componentes(const QString& referencia);

private:
    db::Database& m_base;
    QHash<int, double> m_tipos;
};

// The new value of one record by the rules: the rule chain, the before
// value, the rounding, the commercial price, the value to write and its
// display text. Errors (an empty or non-numeric amount, a division by zero,
// a column the record lacks) throw VqError.
ResultadoRegla aplica_reglas(
    const EleccionModificacion& e, const ReglasPaso& paso, const LeeCampo& campo, ConsultasReglas& consultas);

// The commercial price of v: the multiple of the step at or below v
// (downwards) or at or above it (upwards), less 1 - the ending, rounded.
// A price not above the step is only rounded.
Currency precio_comercial(Currency v, Currency tramo, Currency terminacion, bool alza, int decimales);

// ---------------------------------------------------------------------------
// The option lock: "Contraseña2" empty means none; "UltimaPwd2" remembers
// the last accepted password as a salted hash. Asks through the question
// dialog; false (after "Contraseña incorrecta. Acceso denegado.") when the
// answer is wrong or cancelled.
bool comprueba_contraseña_opcion(const QString& titulo);

// ---------------------------------------------------------------------------
enum class ModoSeleccion { Todos, Rangos, Busqueda };
enum class Coincidencia { Empieza, Contiene, Termina };

struct RangoSeleccion {
    bool activo = false;
    QString campo;
    QString desde;
    QString hasta;
};

struct SeleccionRegistros {
    ModoSeleccion modo = ModoSeleccion::Todos;
    std::array<RangoSeleccion, 2> rangos {};
    QString campo_busqueda;
    QString texto_busqueda;
    Coincidencia coincidencia = Coincidencia::Contiene;
};

struct ColumnaResultado {
    QString titulo;
    bool izquierda = true;
};

// What a pass leaves for the list.
struct ResultadoPaso {
    QList<ColumnaResultado> columnas;
    QList<QStringList> filas; // table pass: the rows; list pass: columns 3 and 4 of each listed row
    QList<bool> filas_tratadas; // list pass: the row's article was found
    int64_t seleccionados = 0;
    bool completo = false; // false: the pass failed and its writes were rolled back
    std::optional<VqError> fallo; // why it failed
    db::UnknownCommit commit_incierto = 0; // a commit of unknown end: the one to ask about
};

// Progress of a pass, 0 to 100.
using ProgresoPaso = std::function<void(int)>;

// One window's bulk modification on a table (or the articles of a document).
class Modificacion {
public:
    Modificacion(db::Database& base, QString tabla, int modelo);

    // Checks the table (and in document mode its lines table) against the
    // file's definitions; VqError(err::TableNotFound) otherwise.
    void carga(const QString& nombre_documento = {}, const QString& numero_documento = {});

    // The table whose records change: the opener's, but the compound
    // articles' in mode 9004 (their component prices).
    const QString& tabla() const { return m_tabla; }
    static QString tabla_componentes() { return QStringLiteral("Articulos Compuestos"); }
    // The columns a pass finds each record by when it writes it.
    const QStringList& clave() const { return m_clave; }
    int modelo() const { return m_modelo; }
    bool modo_documento() const { return !m_documento.isEmpty(); }

    // The field lists, in table order: the targets (numeric fields, the offered
    // yes/no fields, then "PVP 1 con IVA".."PVP 9 con IVA" for articles), the
    // source fields of a function, and every field (ranges and search).
    const QStringList& campos_modificables() const { return m_modificables; }
    const QStringList& campos_funcion() const { return m_funcion; }
    const QStringList& campos_todos() const { return m_todos; }
    db::FieldType tipo_campo(const QString& campo) const; // Text for an unknown name
    // Whether a field (a target as listed, "PVP 1 con IVA" included, or a
    // range's field) holds amounts.
    bool campo_importe(const QString& campo) const;
    // The yes/no state over every article: 0 none set, 1 all, 2 some.
    int estado_si_no(const QString& campo) const { return m_estados.value(campo, 0); }

    // Document mode: the kind texts ("del Albarán de Compra", "Albarán de Compra").
    static QString tipo_con_articulo(const QString& nombre_documento);
    static QString tipo_documento(const QString& nombre_documento);
    QString titulo_documento() const;
    QString cabecera_documento() const;

    struct ArticuloDocumento {
        QString codigo;
        QString descripcion;
    };
    // The distinct articles on the document's lines (empty codes left out).
    QList<ArticuloDocumento> articulos_documento() const;
    static QList<ColumnaResultado> columnas_documento();

    // The table pass over a selection. Writes unless simulating, all in one
    // transaction; a failure rolls it back and throws nothing (see completo).
    ResultadoPaso paso_tabla(const EleccionModificacion& e, const SeleccionRegistros& s, const ReglasPaso& paso,
        const ProgresoPaso& progreso = {});
    // The list pass over the codes listed (one seek per code).
    ResultadoPaso paso_lista(const EleccionModificacion& e, const QStringList& codigos, const ReglasPaso& paso,
        const ProgresoPaso& progreso = {});

    // Called after each record is written and before the commit (tests stop a
    // pass there).
    std::function<void(int64_t)> tras_escribir_registro;

private:
    QString consulta_seleccion(const SeleccionRegistros& s, const EleccionModificacion& e, db::Params& parametros) const;
    QString columnas_leidas(const EleccionModificacion& e) const;
    QVariant limite(const QString& campo, const QString& texto) const;

    db::Database& m_base;
    QString m_tabla;
    int m_modelo;
    QString m_documento;
    QString m_numero;
    db::TableDef m_def;
    QStringList m_clave;
    QStringList m_modificables, m_funcion, m_todos;
    QHash<QString, int> m_estados;
};

// The columns' left alignment: text, memo and date types, and the names
// "Codigo", "Numero" and "Numero Ingreso".
bool columna_izquierda(const QString& nombre, db::FieldType tipo);

} // namespace vq::integraciones
