#pragma once
// Pictures of records (articles, families, waiters, customers, tables):
// loading one into an image or picture box, and storing a resized copy in
// the picture folders of the program folder.

#include <QString>
#include <QStringList>
#include <optional>

class QImage;
class QLabel;
class QPixmap;
class QPushButton;
class QWidget;

namespace vq {

// Loads the picture (a name relative to the program folder) into the image
// control (its own size) and the picture box (stretched over its inner
// area). A missing picture clears both, after "No Se Encuentra la imagen,
// Puede estar Borrada" when avisa.
void carga_imagen_ajustada(const QString& nombre, QLabel* imagen, QLabel* caja, bool avisa);

// Where a picture named in a record or typed in a box is read from: a path
// relative to the program folder (as the records keep them, with either
// separator) resolved against it; a full path as it is.
QString ruta_imagen(const QString& nombre);

// Stores the image control's picture, resized to ancho x alto, in the kind
// its file name says: with mantiene_nombre in <program>/<carpeta>/<nombre>,
// otherwise in <program>/<company name><carpeta>/<nombre><extension of
// origen> (the folder made when missing). A name of a kind that cannot be
// written (GIF) or of none is stored as a bitmap under ".bmp". Returns the name to keep in the record, relative to
// the program folder; "" for an empty origen. The control shows the resized
// picture afterwards. Follows CapturaErrores.
QString guarda_imagen_redimensionada(const QString& origen, const QString& nombre, QLabel* imagen,
    const QString& carpeta, int ancho, int alto, bool mantiene_nombre);
// The same from a picture held by the caller (a preview): an empty one is
// read from origen; a picture that cannot be read stores nothing, so a
// stored copy is never overwritten with an empty picture. vista receives the
// resized picture.
QString guarda_imagen_redimensionada(const QString& origen, const QString& nombre, QImage& vista,
    const QString& carpeta, int ancho, int alto, bool mantiene_nombre);

// The file dialog "Abrir imagen" (bmp, gif, jpg) on the current name: the
// chosen file when it exists. The working folder is made current again.
std::optional<QString> pide_fichero_imagen(const QString& actual);

// "Editar ..." of a record's picture: the file opened by the program the
// desktop gives it (never a command line); an empty name only says "No Hay
// Ninguna Imagen Que Mostrar". The working folder is made current again.
void abre_imagen_registro(const QString& nombre);

// A picture button of a record form: the icon theme's picture of that name
// with the hint as its tooltip, or the hint as its caption when the theme
// has no such picture.
QPushButton* boton_imagen_tema(QWidget* padre, const QString& nombre, const char* icono, const char* ayuda);

// The pictures of the second currency, one table for the options window's
// list and the marker beside other-currency amounts: position 1 to 9, the
// entry's text and its picture ("Ninguno", 9, has none).
QStringList monedas_imagen();
// Picture N of that table, 16 x 16; transparent for "Ninguno" or an N out of
// range.
QPixmap imagen_moneda(int posicion);
// The currency marker shown beside the other-currency amounts: picture N of
// the table above, N the setting "ImagenMonedaSecundaria" of "Opciones" (1
// when empty).
QPixmap imagen_moneda_secundaria();
// The picture of the currency of that name (an entry of the table above, or
// "Pesetas"), without regard to case or blanks around it; null for a name
// that has none.
QPixmap imagen_nombre_moneda(const QString& nombre);
// The marker beside an amount in currency n (1 or 2). Currency 2 takes the
// picture above; currency 1, which has no picture of its own to choose,
// the picture of the table (or the peseta's) whose entry is its name, and
// its name as the label's caption when no entry is.
void pon_marca_moneda(QLabel* marca, int moneda);

} // namespace vq
