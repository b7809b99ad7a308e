#pragma once
// The six kinds of collection and payment entries: customer receipts,
// collections of sales notes, supplier payments, payments of purchase notes,
// agent payments and waiter payments. Each is a table of its own, named as
// the kind, with one layout; the kind decides the number field, the party
// and the linked document, and the words of the window's messages.

#include <QString>
#include <QStringList>
#include <array>

namespace vq::tesoreria {

struct TipoRecibo {
    // Entries 1 to 14: table, document word ("recibo ", "cobro ", "pago "),
    // "del ", "un ", "el ", "mostrado ", "primer ", "ultimo ", "nuevo ",
    // number field, party table, party field, party name field, linked field.
    std::array<QString, 14> textos;
    QString etiqueta_documento; // "Factura:" or "P.Trabajo:"
    bool boton_banco = false; // the remittance button shows (customer receipts)
    QString PreguntaCambios;
    QString PreguntaGuardar;

    const QString& entrada(int n) const { return textos[size_t(n - 1)]; }
    const QString& tabla() const { return entrada(1); }
    const QString& palabra() const { return entrada(2); }
    const QString& campo_numero() const { return entrada(10); }
    const QString& tabla_parte() const { return entrada(11); }
    const QString& campo_parte() const { return entrada(12); }
    const QString& campo_nombre_parte() const { return entrada(13); }
    const QString& campo_documento() const { return entrada(14); }
};

// The six kind names, in the order of the treasury menu's table.
const QStringList& nombres_tipos_recibo();

// The kind of that name; VqError for a name that is none of the six.
TipoRecibo establece_tipo_recibo(const QString& NombreDocumento);

} // namespace vq::tesoreria
