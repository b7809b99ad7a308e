#pragma once
// Calculated fields: named values of one record that are stored nowhere and
// computed at the moment they are asked for, from the documents, lines and
// treasury rows of the open company file ("Saldo Actual" of a customer,
// "Stock Vendido" of an article, "Total Cantidad" of a document...). Forms,
// listings, statistics and print formats ask for them by the same names.
//
// Only reads, shows nothing. Keys travel as bound values. Table and field
// names are matched exactly, letter case included; a name it does not answer
// gives the empty text. Database failures go to the caller.

#include <QString>
#include <QVariant>

namespace vq::documentos {

// tabla: a document header ("Cabecera Facturas de Venta"...) or a master
// table ("Clientes", "Articulos"...); codigo: the record's key (a number, or
// an article reference); campo: the field's name. The value as display text.
QString dime_campo_calculado(const QString& tabla, const QVariant& codigo, const QString& campo);

// For a pass that asks the same fields of many records (a listing, a
// statistics grid): while one lives, the line sums of articles and families
// ("Stock Vendido", "Importe Total Ventas"...) are read for every key in one
// grouped query per kind the first time they are asked for, and then served
// from memory. Only for a pass that writes nothing meanwhile. A second one
// made while one lives does nothing.
class LoteCamposCalculados {
public:
    LoteCamposCalculados();
    ~LoteCamposCalculados();
    LoteCamposCalculados(const LoteCamposCalculados&) = delete;
    LoteCamposCalculados& operator=(const LoteCamposCalculados&) = delete;

private:
    void* m_lote;
};

} // namespace vq::documentos
