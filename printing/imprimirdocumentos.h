#pragma once
// What the document print dialog does, without its window: the record on
// show, the records that meet up to two criteria, those whose field begins
// with, contains or ends with a text, or all of a table, printed through a
// print format in a number of copies; the record on show as a PDF, opened or
// handed to the e-mail form.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace vq::impresion {

class ImprimirDocumentos {
public:
    QString tabla; // the table whose records are printed
    int32_t CodigoFormato = 0; // the print format
    QString CodigoRegistro; // the key of the record on show

    // The table's name without its leading "Cabecera ".
    QString nombre() const;
    struct Textos {
        QString ventana, actual, seleccion, busqueda, todos;
    };
    Textos textos() const;
    // The table's field names in their stored order; none when there is no
    // such table.
    QStringList campos() const;
    // The copies a sales document opens with: its customer's "Copias", at
    // least 1; 1 for every other table.
    int copias_iniciales() const;
    // The copies typed: "" and "0" print one.
    static int copias(const QString& texto);
    static const QStringList& operadores(); // "=", ">=", "<=", ">", "<", "<>"

    enum class Modo { Actual, Seleccion, Busqueda, Todos };
    enum class Coincidencia { Empieza, Contiene, Termina };
    struct Criterio {
        bool marcado = false;
        QString campo;
        QString operador = QStringLiteral("=");
        QString valor;
    };
    struct Peticion {
        Modo modo = Modo::Actual;
        int copias = 1;
        std::array<Criterio, 2> criterios;
        bool y = true; // the two criteria joined by AND; false: OR
        QString campo_busqueda;
        QString texto_busqueda;
        Coincidencia coincidencia = Coincidencia::Empieza;
        bool mayusculas = false; // the search tells capitals from small letters
        QString impresora; // the printer chosen: made current before each copy of the first two modes
    };
    // The numbers of the records a request prints, in key order. A criterion
    // naming no field of the table, an unknown operator or a value that is no
    // value of the field's type selects nothing.
    QList<int32_t> documentos(const Peticion& p) const;
    // Prints them, each record with all its copies before the next; the
    // number of documents sent. With fallo, the cause of the first document
    // that did not go out ("" when all went).
    int imprime(const Peticion& p, QString* fallo = nullptr) const;
    // Where a receipt format prints: receipt printer 1's destination as the
    // box shows it ("Caja en socket://…", "Puerto /dev/usb/lp0"); "" for a
    // page format, which prints on the printer chosen in the box.
    QString impresora_formato() const;

    // The record on show as a PDF in the working folder: the file's name
    // (no folder), "" when no file was written. A file of that name left by
    // an earlier run is removed first, never shown or sent as this one.
    QString crea_pdf() const;
    // The same for the documents ticked in the dialog's list, in its order;
    // the file is named after the record on show.
    QString crea_pdf(const QList<int32_t>& marcados) const;
    // The e-mail address of the record's customer, or of its supplier for
    // purchase tables; "" for income and expense rows and parties without one.
    QString destinatario() const;
};

} // namespace vq::impresion
