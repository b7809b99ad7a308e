#pragma once
// Program initialisation and the company files: opening a company into the
// global state, its password, the scan of the company files of the program
// folder, their identity, and retiring one of them.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace vq::db {
class Database;
}

class QObject;

namespace vq {

// The application under which the older product kept its settings.
inline const QString kAplicacionAnterior = QStringLiteral("Feldrana Quorvanta");

// Once per run, before the login and before any company is opened. The main
// window passes itself (it becomes FormularioPrincipal; nullptr keeps the one
// set). The regional separators are applied inside the program only.
void inicializa_programa(QObject* ventana_principal = nullptr);

// Reads the company record and the tax rates of FicheroEmpresa into the
// global state. The file is opened read-only: nothing is written to it until
// its password has been accepted (the schema upgrade runs afterwards, in
// abre_empresa_con_contraseña).
void abre_empresa();

// The two invoice limits a company keeps in its main currency: 400 € for the
// simplified invoice and 3.000 € for the invoice, converted once (pesetas:
// 66.554 and 499.158) under a company kept in pesetas. A limit the company
// leaves unset is its default; a stored one is read as it stands.
inline constexpr int32_t kLimiteFacturaSimplificadaEuros = 400;
inline constexpr int32_t kLimiteFacturaEuros = 3000;
int32_t limite_factura_en_moneda(int32_t euros, int moneda_principal);
// Reloads the options that the company form and the options window change;
// once a start has named the company in the main window's title, the title
// is built again as that start built it (titulo_principal_empresa).
void recarga_opciones_empresa();
// The main window's title of an open company: the program, the user and the
// company's code and name.
QString titulo_principal_empresa();
// The tax slot (1 to 4) that the row of [Tipos de Impuestos] at that
// position in key order (0 to 3) fills: 3, 2, 1 and 4; 0 for any other row.
int hueco_tipo_impuesto(int fila);
// True when the company has no password or the right one was typed.
bool pide_contraseña_empresa();

// The whole opening of a chosen company: remembers the open one, opens the
// chosen file, asks its password and, when refused, shows "Contraseña de
// empresa incorrecta." and reopens the previous company (if any). Accepted:
// the schema upgrade runs, "Empresa"/"ultima" is saved, the caption is set and
// the day's agenda is shown when "MostrarAgendaInicio" is "Si". titulo: title
// of the refusal message (empty: the application title).
bool abre_empresa_con_contraseña(const QString& fichero, const QString& titulo = {});

// What the main window's first activation does for the company: with one of
// the words "PDA", "IPAQ", "DOLPHIN", "640X480", "PDA640" as the whole command
// line nothing; the chooser (muestra_selector, shown modal) when
// "NoMostrarSeleccionEmpresa" is "No", when "Empresa"/"ultima" is empty or
// that file is missing, or once after pide_selector_al_iniciar; otherwise the
// last company is reopened. True when a company is open afterwards.
bool abre_empresa_inicial(const QString& linea_ordenes, const std::function<void()>& muestra_selector);

// The next start shows the company chooser whatever "NoMostrarSeleccionEmpresa"
// says (the person asked for it: Empresa > Selección de Empresa); that start
// takes the request back. False takes it back now.
void pide_selector_al_iniciar(bool pedir = true);

// The program name at the head of the caption: "Instalación"/"NombrePrograma",
// "Morvel" when empty.
QString nombre_programa();
// Sets the caption of FormularioPrincipal (nothing without one).
void pon_titulo_principal(const QString& titulo);

// Company files: a two-digit number and ".MDB" in the program folder.
bool existe_fichero_empresa(double numero);
QString primer_fichero_empresa_libre();
// What `parte` asks for: 1 the code, 2 the name, 3 the year, any other
// "code - name (file)". With a_traves_in false the source is a company file
// name; with it true a clause " IN <file> " run through the open
// BaseDatosEmpresa.
QString dime_datos_empresa_fichero(const QString& origen, bool a_traves_in, int parte);
// The same "code - name (file)" read from a company file already open (a
// pass of recorre_empresas), leaving the open company as it is.
QString datos_empresa_abierta(db::Database& base, const QString& fichero);

// The scan of the program folder.
bool es_fichero_empresa(const QString& nombre);
void carga_lista_empresas();
QString siguiente_fichero_empresa();
// A company file the scan gave, for reading: the open connection when it is
// the open company, else the file opened read-only. Only a bare company file
// name (two characters and ".MDB", no folder) is opened; anything else is
// VqError "file not found".
std::shared_ptr<db::Database> abre_fichero_empresa(const QString& fichero);
// The walk of the figures over companies: the open company file, or with
// otras every company file of the program folder (the open one included) in
// the order of the scan; each pass gets the file and its name. VqError when
// no company is open.
void recorre_empresas(bool otras, const std::function<void(db::Database&, const QString&)>& pasada);

// Retiring a company file: its new name, the moment written in full
// (yyyyMMddhhmmss, so no two moments share it), "_" and the old name.
QString nombre_empresa_retirada(const QString& fichero, const QDateTime& momento);
// Renames the file in the program folder; false (nothing changed) when it
// cannot, or when the new name is taken.
bool retira_fichero_empresa(const QString& fichero, const QDateTime& momento = QDateTime::currentDateTime());

// The day's agenda of AGENDA.MDB: one line per entry, each preceded by a line
// feed ("" with no entry).
QString texto_agenda_dia(const QDate& dia);
// Shows "AGENDA DEL DIA:" and the entries when there are any.
void chequea_agenda_dia();

} // namespace vq
