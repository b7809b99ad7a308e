#pragma once
// The dBASE tables other programs import (the ContaPlus journal and
// sub-accounts): a template file whose fields, widths and decimals are its
// own, filled with rows written whole. Values are written by us, never by the
// C library: numbers with a point and the field's decimals whatever the
// locale, dates as yyyymmdd, texts in Windows-1252, an empty value as a blank
// field. A value that does not fit its field is an error, never cut.

#include "platform/currency.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <vector>

namespace vq::integraciones {

struct CampoDbf {
    QString nombre;
    char tipo = 'C'; // C, N, F, D, L
    int ancho = 0;
    int decimales = 0;
    int indice = 0;
    int posicion = 0; // first byte in the record (after the deletion flag)
};

// One row to append: values by field name, in the order they were set. An
// invalid QVariant leaves the field blank. documento names the document the
// row belongs to, for the message of a value that does not fit.
struct FilaDbf {
    QString documento;
    QList<QPair<QString, QVariant>> valores;

    void pon(const QString& campo, const QVariant& valor);
    QVariant valor(const QString& campo) const;
};

class PlantillaDbf {
public:
    // The file of that name in the folder, the name matched without regard
    // to case. Missing or unreadable: VqError(err::FileNotFound) naming it.
    static PlantillaDbf abre(const QString& carpeta, const QString& nombre);

    QString ruta() const { return m_ruta; }
    QString nombre() const { return m_nombre; }
    const std::vector<CampoDbf>& campos() const { return m_campos; }
    // The field of that name (case ignored); missing: VqError(err::ItemNotFound) naming it.
    const CampoDbf& campo(const QString& nombre) const;

    // The bytes of a value in a field, padded to its width; VqError(err::FieldTooSmall)
    // naming field, document and value when it does not fit.
    QByteArray codifica(const CampoDbf& campo, const QVariant& valor, const QString& documento) const;

    // Writes the template's header (field descriptors, language driver and
    // every other byte but the row count) and these rows as `destino`: a
    // temporary file in the destination folder renamed over it at the end,
    // so the destination holds the old file or the new one, never a part.
    void escribe(const QString& destino, const std::vector<FilaDbf>& filas) const;

private:
    // codifica into the field's bytes at destino.
    void codifica_en(const CampoDbf& campo, const QVariant& valor, const QString& documento, char* destino) const;

    QString m_ruta;
    QString m_nombre;
    QByteArray m_cabecera;
    std::vector<CampoDbf> m_campos;
};

// The file of that name in the folder matched without regard to case, or
// the folder plus the name when there is none.
QString busca_fichero_sin_mayusculas(const QString& carpeta, const QString& nombre);

// Copies a file over another whole (temporary file beside it, then rename).
// A destination folder that does not exist: VqError(err::FileIo) naming it.
void copia_entera(const QString& origen, const QString& destino);

// The text of a number with that many decimals and a point.
QString texto_numero_dbf(Currency valor, int decimales);

} // namespace vq::integraciones
