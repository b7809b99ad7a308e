#pragma once
// Small rules the forms share: days of a month, dates for SQL, the editor of
// a document kind, the key filters of number, amount and time boxes, the
// Spanish singular and gender of table and document names, and the help key.

#include <QString>
#include <cstdint>

namespace vq {

// Gregorian leap year: every fourth year, except the centuries not divisible
// by 400 (1900 and 2100 are not leap years, 2000 is).
bool es_bisiesto(int anyo);
// 28 to 31; 30 for a month outside 1 to 12.
int dias_del_mes(int mes, int anyo);

// "#mm/dd/yyyy#" of a date typed day-month-year ("25-12-2024" gives
// "#12/25/2024#"). A text that is no date throws VqError.
QString formatea_fecha_sql(const QString& fecha);
// "#" + text + "#".
QString encierra_almohadillas(const QString& texto);

// The editor form of a document kind ("Facturas de Venta" gives
// "frmFacVentas"); "" for any other kind.
QString dime_formulario_documento(const QString& nombre_documento);

// Key filters: the key code to let through, or 0 to swallow it. texto_activo
// is the text of the box the key goes to (a second comma is refused). A typed
// point becomes a comma unless "NoConfiguracionRegional" of "Opciones" is "Si".
int filtra_tecla_numerica(int tecla);
int filtra_tecla_decimal(int tecla, bool negativos, const QString& texto_activo);
int filtra_tecla_hora(int tecla, bool negativos, const QString& texto_activo);
// The key code a key press types, as the filters above take it, from the
// press's text: 0 for a key that types nothing: no text, or the DEL character
// the system gives the Delete key (the box deletes; no character goes in).
int caracter_tecleado(const QString& texto);

// "Facturas" gives "Factura", "Albaranes" "Albaran", "Clientes" "Client":
// the last character goes, and an "e" before it too. An empty word throws.
QString singular_palabra(const QString& palabra);
// The name with its first word in the singular ("Albaranes de Venta" gives
// "Albaran de Venta"); "" for a name of one word.
QString singular_nombre_documento(const QString& nombre);
// False when the singular ends in "a" ("Facturas", "Notas").
bool es_nombre_masculino(const QString& palabra);

// Settings of the installation (section "Instalación") that name the support
// page and the local manual, with their defaults.
inline const QString kClavePaginaSoporte = QStringLiteral("PaginaSoporte");
inline const QString kClaveManual = QStringLiteral("ManualAyuda");
QString pagina_soporte();
QString fichero_manual();
// The help key: the support page when there is a connection, otherwise the
// manual of the working folder, otherwise "No se encuentra el fichero de
// ayuda.". The form's name chooses nothing.
void muestra_ayuda(const QString& formulario);
// Whether the machine reaches the internet; the program installs its test at
// start (until then: no connection).
void registra_prueba_conexion(bool (*prueba)());
// The installed connection test; false when none is installed.
bool hay_conexion_internet();

} // namespace vq
