#pragma once
// What the general options window stores, without the window: the keys of
// its pages with the way each one is stored and its default, the reading of
// the settings store into the values the pages show, the writing of those
// values back (every key every time, one write of the store), the checks of
// what the user typed, the company options of [Datos Empresa] and the
// configuration files that tick a set of general switches.
//
// Values travel by the name of the control that shows them: a check box as
// a bool, a text box or a list as its text.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace vq::db {
class Database;
}

namespace vq::opciones {

inline const QString kSeccionOpciones = QStringLiteral("Opciones");
inline const QString kSeccionTPV = QStringLiteral("OpcionesTPV");

// The three ways a check box is kept in the store.
enum class ModoCasilla {
    SiNo, // "Si"/"No", ticked only by exactly "Si"
    SiNoActivada, // "Si"/"No", cleared only by exactly "No"
    UnoCero, // "1"/"0", ticked only by exactly "1"
};
bool casilla_cargada(ModoCasilla modo, const QString& guardado);
QString casilla_guardada(ModoCasilla modo, bool marcada);

// The value of a field left empty.
inline QString o_defecto(const QString& texto, const QString& defecto) { return texto.isEmpty() ? defecto : texto; }

// Values read from the store, in the order the page sets its controls
// (the order matters: setting a box runs its reactions).
using ValoresPagina = QList<QPair<QString, QVariant>>;
// The value a page shows now, by control name.
using LeeControl = std::function<QVariant(const QString& control)>;

// The keys a save-all writes, gathered by section so that each section of
// the store is written once.
class LoteAjustes {
public:
    void pon(const QString& seccion, const QString& clave, const QString& valor);
    // Writes every section that received keys, in one write of the store.
    void escribe();
    const QList<QPair<QString, QString>>& seccion(const QString& nombre) const;

private:
    QList<QPair<QString, QList<QPair<QString, QString>>>> m_secciones;
};

// One key of the store kept in a check box.
struct CasillaAjuste {
    QString control;
    QString seccion;
    QString clave;
    ModoCasilla modo;
};

// The general switches (pages "General", "TPV Tactil" and "Cajón Autocobro").
ValoresPagina lee_opciones_generales();
// Writes them; returns the number of backup archives kept, for
// NumCopiasAutomaticas.
int guarda_opciones_generales(const LeeControl& valor, LoteAjustes& lote);
// The check boxes of the general switches, in the order they are loaded.
const QList<CasillaAjuste>& casillas_generales();

// The general switches this terminal has not set yet, written with the value
// the program works with while they are unset, which the page then shows: a
// new terminal's page shows what is in force, and saving it changes nothing
// that was not changed on it. Keys already set are left as they are. So is
// the customer display's model with its codes (ajustes_iniciales_visor).
void escribe_ajustes_iniciales();
// The value written for a switch while unset ("Si"/"No" or "1"/"0").
QString ajuste_inicial(const QString& clave);

// Regional, currency and cloud-folder options. relacion: the ratio in force.
ValoresPagina lee_opciones_regionales(double relacion);
// Writes them; returns the ratio in force afterwards.
double guarda_opciones_regionales(const LeeControl& valor, double relacion, LoteAjustes& lote);
// The ratio as the page shows and stores it: two to six decimals.
QString formatea_relacion(double relacion);

// The settings of this terminal on the company page, then the cash machines.
ValoresPagina lee_ajustes_empresa();
void guarda_ajustes_empresa(const LeeControl& valor, LoteAjustes& lote);
ValoresPagina lee_cajones_autocobro(const QString& equipo);
void guarda_cajones_autocobro(const LeeControl& valor, const QString& equipo, LoteAjustes& lote);
// The host name of this machine, the default host of the CashKeeper service.
QString nombre_equipo();

// The company options of the one row of [Datos Empresa].
struct DatosEmpresaOpciones {
    int decimales_pesetas = 0;
    int decimales_euros = 0;
    int decimales_cantidades = 0;
    int decimales_descuento = 0;
    int moneda_principal = 1;
    bool dual = false;
    bool avisar_riesgo = false;
    bool actualizar_pvp = false;
    QString contraseña; // the stored value: a salted hash, never shown
    QString carpeta_imagenes;
    int32_t cliente_tickets = 0;
    int32_t cliente_tarjeta = 0;
    int32_t caja_recibos = 0;
    int32_t caja_pagos = 0;
    QString estado;
    // The invoice limits, in the main currency; unset, each is its default
    // in that currency (limite_factura_en_moneda).
    std::optional<int32_t> importe_minimo_fac_simpl;
    std::optional<int32_t> importe_minimo_fac;
};
// The row; nullopt when the table has none.
std::optional<DatosEmpresaOpciones> lee_datos_empresa(db::Database& base);

// An invoice limit's box: what it shows for the stored value (an unset one
// shows its default in the main currency, euros the default's own figure);
// what its text stores (a box that still shows the default of an unset
// limit leaves it unset; anything else is what was typed); and what it
// shows once the main currency chosen changes (the old currency's default
// becomes the new one's; a typed figure stays as typed).
QString texto_limite_factura(const std::optional<int32_t>& guardado, int32_t euros, int moneda);
std::optional<int32_t> limite_factura_tecleado(
    const QString& texto, const std::optional<int32_t>& guardado, int32_t euros, int moneda);
QString limite_factura_otra_moneda(const QString& texto, int32_t euros, int antes, int despues);
// Writes the columns the page handles in one transaction; the two customer
// columns only with columnas_cliente. Throws VqError when the row cannot be
// written (held by another terminal, no row); nothing is written then.
void guarda_datos_empresa(db::Database& base, const DatosEmpresaOpciones& datos, bool columnas_cliente);

// The password the company row keeps: empty for none, else a salted hash.
QString contraseña_guardada(const QString& tecleada);

// What the user typed, checked before anything is stored: the message for
// the first text that cannot be stored, or "".
QString valida_opciones(const LeeControl& valor);

// The check boxes a configuration file ticks: those of its section
// "General" whose value is exactly "SI", in the order of reading.
QStringList casillas_de_configuracion(const QString& fichero);

// The categories of the window: text and page, "Calendario" only when the
// setting "Tesoro" is exactly "1".
QList<QPair<QString, int>> categorias_opciones();

} // namespace vq::opciones
