#pragma once
// The inputs a window receives from whoever opens it, and the answers a
// dialog leaves for its caller: one list of every name exchanged.
//
// A window takes its inputs as QObject properties (a Q_PROPERTY or a dynamic
// property) set before it first shows, and reads them while it loads; a
// dialog leaves its answers the same way before it closes. The property name
// is the enumerator's own name, exactly ("NombreDocumento", "tabla"), so a
// window that declares Q_PROPERTY(int modelo ...) receives EntradaVentana::modelo.
// Callers and windows go through the enumerators, never through a string, so
// a misspelt name does not compile.

#include <QMetaEnum>
#include <QObject>
#include <QVariant>

namespace vq {

namespace entradas_ventana {
    Q_NAMESPACE

    enum class EntradaVentana {
        // Documents, record forms and their editors.
        NombreDocumento, // the kind of document ("Facturas de Venta", "Gastos")
        NumeroDocumento, // the number of that document (the bulk modification of its articles)
        CodigoBusqueda, // the record or document to show on opening
        NumDocumento, // the stored version a history viewer shows (its ID)
        CajaActual, // the till of the ticket opened
        intAncho, // the room the ticket screen takes, in twips
        intAlto,
        Caja, // the till whose history or parked tickets are listed
        VerTicket, // the dining-room map as a table picker
        AltaRapida, // a quick-add form: the code typed in the box that asked for it
        CreandoAlta, // the window whose code box opened a quick-add form: that box's index
        AltaTPV, // the customers form as the point of sale's quick add
        fichero, // the notes window: the owner's table ("Clientes", "Proveedores", "Camareros")
        Codigo, // the notes window: the owner record's code
        // Listings and selections.
        tabla, // the table listed, searched or modified
        tabla2, // the lines table of a document listing
        modelo, // the predefined listing or variant of the window
        ficheropersonalizado, // a custom listing file: its full path
        tipo, // sales or purchases, customer or supplier
        CompraVenta,
        // The search dialog.
        Campo1,
        Campo2,
        Actualiza,
        CampoBusqueda,
        SeleccionMultiple,
        SoloCompuestos,
        NoCompuestos,
        // The keyboards and the cash count: the text they start from.
        TextoInicial,
        // The question and folder dialogs.
        pregunta,
        titulo,
        defecto,
        carpeta,
        // The notes and document-template windows of a master record.
        // The document print dialog: the print format and the record on show.
        CodigoFormato,
        CodigoRegistro,
        // The FACe window: the number of the sales invoice it edits.
        Factura,
    };
    Q_ENUM_NS(EntradaVentana)

    enum class SalidaVentana {
        Eleccion, // true when the user chose (accepted) rather than cancelled
        Resultado,
        Resultado1,
        Resultado2,
        Entrada, // the shift window: a shift was entered
    };
    Q_ENUM_NS(SalidaVentana)

} // namespace entradas_ventana

using entradas_ventana::EntradaVentana;
using entradas_ventana::SalidaVentana;

// The property name of an input or answer.
inline const char* nombre_entrada(EntradaVentana e) { return QMetaEnum::fromType<EntradaVentana>().valueToKey(int(e)); }
inline const char* nombre_salida(SalidaVentana s) { return QMetaEnum::fromType<SalidaVentana>().valueToKey(int(s)); }

// Whether the window declares the input (a Q_PROPERTY, or a dynamic property
// it sets while it is built).
bool admite_entrada(const QObject* ventana, EntradaVentana e);
// Sets the input; a window that does not declare it gets it as a dynamic
// property.
void pon_entrada(QObject* ventana, EntradaVentana e, const QVariant& valor);
// The input as set; invalid when never set.
QVariant lee_entrada(const QObject* ventana, EntradaVentana e);

// A dialog leaves its answers; its caller reads them after it closed (a
// missing answer reads invalid: false, "").
void pon_salida(QObject* ventana, SalidaVentana s, const QVariant& valor);
QVariant lee_salida(const QObject* ventana, SalidaVentana s);

} // namespace vq
