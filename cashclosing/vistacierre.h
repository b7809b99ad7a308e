#pragma once
// The cash-closing view of one till, without a window: the list rows of its
// tickets and cash movements, the texts of the value and caption labels
// (etiNombre / etiCampo by index), the messages to show, the state of the
// closing and printout buttons, and the closing's figures as exact numbers
// with the tickets and movements they cover. The closing window shows it;
// the storing of a closing and the printouts read the figures, never the
// label texts.
//
// Two periods: the open period (CierreConsultado < 0), every ticket of the
// till not yet taken by a closing ([Facturado] No), whatever its date, which
// is exactly the set that storing the closing stamps, and the cash movements
// of the till still marked -1; or a stored closing N, its tickets and
// movements stamped N and its stored figures. A parked ticket is listed,
// marked "APLAZADO. " and summed in "Suma Aplazados", but its amounts, counts,
// numbers and diners belong to the closing that later takes it.
//
// Every value reaches SQL bound; a failed read is a VqError to the caller.

#include "platform/currency.h"
#include "platform/windowservices.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vq::caja {

constexpr int kColumnasCierre = 13;
// The captions of the list's columns, in order.
const std::array<QString, kColumnasCierre>& cabeceras_lista_cierre();

// Kind texts of column 0 ("Documento").
inline const QString kFilaTicket = QStringLiteral("Ticket de Venta");

// One row of lvListados; celdas[0] is the kind ("Ticket de Venta", "Gasto"...).
struct FilaCierre {
    std::array<QString, kColumnasCierre> celdas;
    int32_t numero = 0; // the ticket's or the movement's number
};

// The six movement sections, in the order they run.
enum class SeccionMovimiento { Recibos, Ingresos, PagosProveedores, PagosRepresentantes, PagosCamareros, Gastos };
constexpr int kSeccionesMovimiento = 6;

struct FigurasCierre {
    // Tickets.
    // The cash and card sums are what each method took, tips included.
    Currency suma_efectivo; // etiNombre(2): "Suma Tickets Efectivo"
    Currency suma_tarjeta; // (3): "Suma Tickets Tarjeta"
    Currency suma_propinas; // (16): the tips within the two sums above
    Currency suma_pendientes; // (14)
    Currency suma_aplazados; // (13)
    int32_t num_efectivo = 0; // (80): cash rows
    int32_t num_tarjeta = 0; // (81): card rows
    int64_t personas = 0; // (12)
    std::optional<int32_t> ticket_inicial_efectivo; // (82)
    std::optional<int32_t> ticket_final_efectivo; // (83)
    std::optional<int32_t> ticket_inicial_tarjeta; // (84)
    std::optional<int32_t> ticket_final_tarjeta; // (85)
    bool hay_aplazados = false;
    std::vector<int32_t> tickets; // counted in this closing, in list order
    std::vector<int32_t> tickets_aplazados; // listed, parked, not counted

    // Movements (only when the view reached them: see movimientos_leidos).
    bool movimientos_leidos = false;
    std::array<Currency, kSeccionesMovimiento> sumas_movimientos {}; // (4) to (9)
    std::array<int32_t, kSeccionesMovimiento> num_movimientos {};
    std::array<std::vector<int32_t>, kSeccionesMovimiento> movimientos {}; // the numbers listed

    Currency saldo_inicial; // (10)
    Currency total; // (11): cash that should be in the drawer
};

struct MensajeCierre {
    QString texto;
    MsgIcon icono = MsgIcon::None;
    bool titulo_ventana = false; // titled with the window's caption (else the application title)
};

// What the window holds that the view reads.
struct EntradaVistaCierre {
    int32_t caja = 0; // CajaActual
    int32_t cierre_consultado = -1; // CierreConsultado
    bool dual = false; // chkDual ticked
    bool facturado = false; // chkFacturado ticked
    bool fac = false; // chkFac ticked
    bool franja_fecha = false; // chkFranjaFecha ticked
    QString fecha1; // txtFecha1
    QString fecha2; // txtFecha2
    QString importe_caja; // txtImporteCaja as typed
    QDate hoy = QDate::currentDate();
    // Without rows: only the figures and labels (the printouts, the benchmark).
    bool con_filas = true;
};

struct VistaCierre {
    std::vector<FilaCierre> filas;
    // The captions written by this run; labels not named keep what they showed.
    std::map<int, QString> etiNombre;
    std::map<int, QString> etiCampo;
    std::optional<QString> txtFecha;
    std::optional<QString> txtImporteCaja;
    std::optional<QString> txtCamarero;
    std::vector<MensajeCierre> mensajes; // in the order they are shown
    bool cierre_habilitado = false; // btnCierre(1) and (13)
    bool impresion_habilitada = false; // btnCierre(3) to (11): enabled when true, left as they were otherwise
    bool total_visible = false; // etiNombre(11) made visible (counted cash right in the hidden mode)
    FigurasCierre figuras;
};

// The view of the closing of one till (muestra_cierre_caja).
VistaCierre muestra_cierre_caja(const EntradaVistaCierre& entrada);

// Whether the current user sees the closing's sums: "MostrarDatosCierre" of
// "OpcionesTPV" is not "No", or the user holds the right "C151".
bool sumas_cierre_visibles();

// Column widths in twips: a measured column starts at its caption's width
// plus half a centimetre (567 twips to the centimetre, never rounded), and
// the first six widen to the widest cell the same way; columns 8 to 12 keep
// the list's default (nullopt). ancho gives a text's width in twips in the
// list's font.
std::array<std::optional<double>, kColumnasCierre> anchos_columnas_cierre(
    const std::vector<FilaCierre>& filas, const std::function<double(const QString&)>& ancho);

// The set-up of the window when it loads (comprueba_cierre_duplicado).
struct PreparacionCierre {
    QString caja; // etiNombre(0): "7 - Barra", or "7 -  ¡¡ NO EXISTE !! "
    QString fecha; // txtFecha and etiNombre(1): today, dd-mm-yyyy
    QStringList impresoras; // comImpresora
    int impresora_elegida = -1; // -1: none
    bool propiedades_habilitado = false; // btnPropiedades
    bool dual_visible = false; // chkDual
    QString dual_texto; // chkDual's caption
};
PreparacionCierre comprueba_cierre_duplicado(
    int32_t caja, const QStringList& impresoras, const QString& predeterminada, const QDate& hoy = QDate::currentDate());

} // namespace vq::caja
