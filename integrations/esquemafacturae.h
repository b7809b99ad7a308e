#pragma once
// The check of a Facturae file against the official Facturae 3.2.2 schema
// and the W3C signature schema it imports, both compiled into the program
// and read offline (nothing is ever fetched), through libxml2.

#include <QByteArray>
#include <QString>

namespace vq::integraciones {

struct ComprobacionFacturae {
    bool valido = false;
    bool esquema_leido = true; // false: the schema itself could not be read, the file was not checked
    // The schema's first objection in words the person can act on (which
    // element, its value and what the format wants there); "" when valid.
    QString motivo;
    // The line of the file and libxml2's own words for it, for LOG.
    QString detalle;
};

// Checks one whole Facturae document.
ComprobacionFacturae comprueba_esquema_facturae(const QByteArray& xml);

} // namespace vq::integraciones
