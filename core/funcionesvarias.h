#pragma once
// Small helpers the forms share: the local-sale mark of an article, the
// picture to show for an article or waiter, path tests, the name and alias of
// a dining table, the parked mark of a ticket, dates with a chosen separator
// and the customer-display line order.

#include <QString>

namespace vq {

// Marks the article as sold in the premises (ventaLocal true); an empty
// reference does nothing. Follows CapturaErrores.
void marca_venta_local_articulo(const QString& referencia);

// The picture file to show: the name itself when it exists in the program
// folder, else "nofoto.jpg", else "nofoto_.jpg", else the copy in
// "1ARTICULOS" of the file named after the first folder (its full path), else
// "". Any failure ends the search with "".
QString dime_foto_articulo(const QString& nombre);

// A file or folder matches the path; a path ending in a separator finds
// nothing. Follows CapturaErrores.
bool existe_ruta(const QString& ruta);
// A file matches the path (wildcards allowed). Follows CapturaErrores.
bool existe_archivo(const QString& ruta);

// The date text as dd<sep>mm<sep>yyyy; a text that is no date throws VqError.
QString formatea_fecha_separador(const QString& fecha, const QString& separador);

// Whether the ticket is parked; a ticket that does not exist, or any failure,
// gives true. The number is bound as a number.
bool dime_ticket_aplazado(const QString& numero);

// The name a dining table shows: its alias when it has one, else its name;
// "" for a code with no table. Errors go to the caller.
QString dime_nombre_mesa(const QString& codigo);
// Stores the alias as typed; an empty alias clears it.
void guarda_alias_mesa(const QString& codigo, const QString& alias);

// "chkInvertirLinVisor" of "OpcionesTPV" is exactly "Si".
bool dime_invertir_lineas_visor();

// Where guarda_imagen_redimensionada stores a picture: the folder (created by
// the caller), the target file and the name kept in the record. The company
// name part of a folder is made safe for a folder name (no separators, no
// "..", no characters the file systems refuse).
struct DestinoImagen {
    QString carpeta;
    QString fichero;
    QString nombre_guardado;
};
DestinoImagen destino_imagen(const QString& origen, const QString& nombre, const QString& carpeta, bool mantiene_nombre);
QString nombre_carpeta_seguro(const QString& nombre);

} // namespace vq
