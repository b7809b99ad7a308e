#pragma once
// Helpers of the record forms, document editors and list windows: list
// sorting by a clicked column, toolbar groups, required fields, date and time
// boxes, the question, folder and search dialogs, opening a record or document
// in its editor, code boxes checked against their table, keyboard moves
// between fields and form placement.
//
// Forms of other parts of the program are created by name from a registry,
// so these helpers need not know them: each window registers its factory.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace vq {

// Form registry: the name is the form's name ("frmArticulos", "frmBuscar"...).
using FabricaFormulario = std::function<QWidget*()>;
void registra_formulario(const QString& nombre, FabricaFormulario fabrica);
bool hay_formulario(const QString& nombre);
// A new instance; VqError when no form of that name is registered.
QWidget* crea_formulario(const QString& nombre);
// A new instance owned by the caller, who shows it and deletes it: a window
// that would delete itself on closing is told not to, so that it is deleted
// once, by its owner. Not for the forms that hand out one shared window.
std::unique_ptr<QWidget> crea_formulario_propio(const QString& nombre);
// Shows the window modally and returns when it closes (a dialog through its
// own loop).
void muestra_modal(QWidget* ventana);

// Column-click handler: ascending, then descending, then ascending again;
// the header of the sorted column shows picture 1 (ascending) or 2
// (descending) in its "imagen" data, every other header none.
void ordena_lista_por_columna(QTreeWidget* lista, int columna);
// The picture the header of a column shows: 0, 1 or 2.
int imagen_cabecera(const QTreeWidget* lista, int columna);

// Column-click sort by kind: columna counts from 1; tipo "NUMBER" sorts as
// numbers, "DATE" as dates and times (without regard to case), anything else
// as text. Each call reverses the list's order, whichever column; the header
// marks are those of ordena_lista_por_columna. The window does not repaint
// until the sort is done; the cells show their texts unchanged afterwards.
void ordena_lista_columna(QTreeWidget* lista, int columna, const QString& tipo, QWidget* ventana);
// Each digit d becomes 9 - d and each minus sign a blank.
QString invierte_digitos(const QString& texto);
// The text whose order is the value's order: numbers (negative ones as "&"
// and their inverted magnitude), dates as yyyyMMddHHmmss; "" for a text
// that is none.
QString clave_numero_lista(const QString& texto);
QString clave_fecha_lista(const QString& texto);

// Group 1: "añadir", "salir" and, unless mantener_ayuda, "ayuda"; group 2:
// "guardar" and "cancelar" (actions named so). A missing key throws VqError.
void habilita_botones_barra(QToolBar* barra, int grupo, bool habilitado, bool mantener_ayuda);
// The 1-based index of the toolbar button under the horizontal position
// (left edge < x <= right edge), 0 for none.
int dime_boton_barra(QToolBar* barra, double x);

// An empty field: "<label>. Campo a rellenar obligatorio.", the focus on the
// field, true.
bool comprueba_campo_obligatorio(QWidget* campo, QLabel* etiqueta, const QString& titulo);
// Lost-focus checks of date and time boxes ("Fecha incorrecta.", "Hora
// incorrecta."); a good value is written back as dd-mm-yyyy, h:nn:ss or h:nn.
void valida_fecha_control(QLineEdit* caja);
void valida_hora_control(QLineEdit* caja);
void valida_hora_corta_control(QLineEdit* caja);
// Lost-focus check of a box of an amount of moneda: a figure is written back
// as that currency writes it; a text that is no figure is refused in words
// (titled titulo), the box back to antes and the focus on it, and false.
// An empty box stays empty.
bool valida_importe_control(QLineEdit* caja, const QString& antes, int moneda, const QString& titulo);

// The question dialog "frmPreguntaContraseña": the answer, or "".
QString pide_respuesta(const QString& pregunta, const QString& titulo, const QString& defecto);
// The touch screen installs its question dialog here (startup cannot link it).
using PreguntaTactil = std::function<QString(const QString&, const QString&, const QString&)>;
void registra_pregunta(PreguntaTactil pregunta);
// The folder picker "frmCarpetas" on the box's folder; the working folder is
// made current again afterwards.
void elige_carpeta_control(QLineEdit* caja);
// The search window "frmBuscar"; a choice fills both boxes and moves on from
// the code box as a Tab would.
void abre_buscador(QLineEdit* codigo, QWidget* nombre, const QString& tabla, const QString& campo1,
    const QString& campo2, bool actualiza, const QString& campo_busqueda, bool seleccion_multiple,
    bool solo_compuestos);
// Opens the record or document of that code in the editor named (see
// dime_formulario_documento), modally. Anything missing shows "Error, falta por
// rellenar algún dato." and writes the real cause to LOG.
void abre_ficha_registro(const QString& formulario, const QString& codigo, const QString& nombre_documento);
// The till a ticket number belongs to: the first two digits of the number
// written with seven digits.
int caja_de_ticket(const QString& codigo);

// Lost-focus check of a code box: the name box gets the column's value, or,
// for a code with no record, the offer to add it (quick-add form) and
// kNoExiste.
void valida_codigo_tabla(QLineEdit* codigo, QWidget* nombre, const QString& tabla, const QString& campo);
// Fills the list with the table's column names and shows the second.
void carga_campos_tabla(QComboBox* lista, const QString& tabla);

// Key filters on the box that has the focus.
int filtra_tecla_decimal(int tecla, bool negativos);
int filtra_tecla_hora(int tecla, bool negativos);
// Enter moves to the next field, Esc to the previous one.
void tecla_intro_tabulador(int tecla);
// The box with the focus gets its whole text selected.
void selecciona_texto_activo();
// The keys "{TAB}", "+{TAB}", "{F1}", "{RIGHT}" and "{DOWN}" (any case), one
// after the other, to the widget with the focus (or the active window).
// espera: the keys are handled before the call returns.
void envia_teclas(const QString& teclas, bool espera = false);
// Repaints every control of the form and the form itself.
void refresca_controles_formulario(QWidget* formulario);
// The folder browser on the start folder; "" when cancelled.
QString elige_carpeta(const QString& inicial, QWidget* propietario, const QString& titulo);
// Called by forms on loading; does nothing.
inline void engancha_scroll_formulario(QWidget*) { }
// Centres the form in the main window's inner area or on the screen's
// available area, first fitted to it (ajusta_a_area in forms/ventanas.h): a
// form larger than the area scrolls inside and keeps its top left corner, its
// title bar and its commands in view. A form inside the main window's
// client area already moves with its frame.
void centra_formulario(QWidget* formulario, bool dentro_principal);

} // namespace vq
