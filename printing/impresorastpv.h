#pragma once
// The five POS printers of a terminal: their names (table Impresoras of the
// company file, shared by the terminals), the last stored ticket, the model
// presets of the receipt printers, and what the set-up window loads from and
// stores into the terminal's settings (section "OpcionesTPV").

#include <QString>
#include <QStringList>
#include <array>

namespace vq::impresion {

inline constexpr int kImpresorasTpv = 5;
// The connection value of a printer reached through the system's printers
// is this prefix and the printer's device name; a direct port is "".
inline const QString kPrefijoWindows = QStringLiteral("[Windows]. ");

// The name of POS printer n: column "Impresora<n>" of the first row of
// Impresoras, read through a connection of its own; "Impresora <n>" when the
// table is empty.
QString dime_nombre_impresora(double n);
// The names of POS printers 1 to 5 (index 0 is printer 1), each as
// dime_nombre_impresora gives it, read through one connection of their own:
// for the forms that list the five at once.
std::array<QString, kImpresorasTpv> dime_nombres_impresoras();
// The highest ticket number of the company file (every till); -1 with none.
double dime_ultimo_ticket();
// Rewrites the one row of Impresoras: "Impresora Barra", "Impresora Cocina"
// and the three names given, in one transaction (the old row stays when the
// insert fails).
void guarda_nombres_impresoras(const QString& nombre3, const QString& nombre4, const QString& nombre5);

// One preset of the model box: the port and the nine control sequences.
struct ModeloImpresora {
    QString nombre;
    QString puerto;
    std::array<QString, 9> secuencias; // in the order of kClavesSecuencias
};
const QList<ModeloImpresora>& modelos_impresora();
// The preset of that exact name; nullptr for any other text.
const ModeloImpresora* busca_modelo_impresora(const QString& nombre);
// What a sequence box of a device page holds once a model is chosen. A
// value the person set (typed, or stored) stays where the model has none,
// and "Personalizado", the person's own codes, never replaces it; a value a
// model filled gives way to the next model's, even to none.
QString secuencia_de_modelo(
    const QString& modelo, const QString& del_modelo, const QString& en_la_caja, bool puesta_por_modelo);

// The names the nine sequences are stored under after "Ticket" + suffix.
inline const std::array<QString, 9> kClavesSecuencias
    = { QStringLiteral("InicioDatos"), QStringLiteral("FinDatos"), QStringLiteral("CortePapel"),
          QStringLiteral("ActivaGrande"), QStringLiteral("QuitaGrande"), QStringLiteral("ActivaColor"),
          QStringLiteral("QuitaColor"), QStringLiteral("ActivaSubrayado"), QStringLiteral("QuitaSubrayado") };
// The port list of the port boxes.
QStringList puertos_impresora();
// "" for printer 1, its digit for the others: "Ticket" + this + key.
QString sufijo_impresora(int n);

// The settings of the five printers as the window shows and stores them.
struct AjustesImpresora {
    QString puerto; // TicketPuerto / PuertoTicket<n>
    QString conexion; // ConexionTicket<n>
    QString formato; // FormatoImpresora<n>
    bool codigos_control = false; // UsarCodigosControlTicket<n>
    QString velocidad = QStringLiteral("9600");
    QString datos = QStringLiteral("8");
    QString parada = QStringLiteral("1");
    QString paridad = QStringLiteral("N");
    std::array<QString, 9> secuencias;
};

struct ConfiguracionImpresoras {
    std::array<AjustesImpresora, kImpresorasTpv> impresora; // index 0 is printer 1
    // Printer 1.
    QString formato_comprobante; // FormatoImpresoraComprobante
    QString formato_barra; // FormatoImpresoraBarra
    QString formato_entrega_cuenta; // comEntregaCuenta
    QString imprimir_tickets; // ImprimirTickets
    bool imprimir_aplazados = false;
    bool agrupar_ticket_final = false; // ImprimirAgrupadoTicketFinal
    bool activar_reparto = false; // chkActReparto
    // Printer 2.
    bool segunda_activa = false; // Impresora2Activar
    bool no_tickets_finales = false; // NoTicketsFinales2
    bool solo_articulos_nuevos = false; // SoloArticulosNuevos
    bool comprobante_en_segunda = false; // chkImpresora2Comprobante
    bool imprimir_anulaciones = false; // chkImprAnulaciones
    bool imprimir_comandas = false; // chkImprimirComan
    // Names of printers 3 to 5.
    std::array<QString, 3> nombres;
};

// What the settings hold (check boxes ticked only for "Si"; the serial
// values' defaults for empty keys; the rest as stored, "" when unset).
ConfiguracionImpresoras lee_configuracion_impresoras();
// Stores only what differs between the two: the keys whose value changed,
// in the window's order, and the names when one of them changed. A key the
// person did not change keeps what the settings hold, whatever the window
// showed for it. True when something was written.
bool guarda_cambios_impresoras(const ConfiguracionImpresoras& antes, const ConfiguracionImpresoras& ahora);

// The entries of the format lists: code, " - " and description of every
// print format of "Tickets de Venta", by code.
QStringList entradas_formatos_tickets();

} // namespace vq::impresion
