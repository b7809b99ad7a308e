#pragma once
// Where a POS printer's output goes: the one choice of every printing route
// (receipts, bills, kitchen and bar orders, documents on a receipt format,
// the cancelled-order slip, the test receipt, the closing printouts, the
// drawer) and what the print box shows. From printer n's settings (section
// "OpcionesTPV"): its connection, its control-codes switch, its model and
// its port.
//
// - Cola: a "[Windows]" connection with control codes: the installed
//   printer's raw queue, one raw job per document, sequences and all (a
//   printer's queue that makes pages, such as a PDF printer, is Pagina
//   instead, its codes off: a raw job would print a blank sheet);
// - Pagina: a connection without control codes: a page printer, the receipt
//   laid out by character cells in a fixed-pitch font, without sequences,
//   one job;
// - without a connection, the port: Serie for "COM 1" to "COM 8" ("COM 9"
//   for the drawer), Fichero for any other port, opened as a file
//   ("Impresora" is LPT1). The model is no way out: a "[Windows]" model
//   the payment window stored is the printer of that charge.
//
// The drawer has keys of its own ("ConexionCajon", "UsarCodigosControlCajon",
// "PuertoCajon", "CajonNombreUnico") and its serial port on the till's serial
// control, with the unprefixed serial keys; its destination is chosen the
// same way, as printer 0.

#include "devices/pintorbytes.h"

#include <QString>

namespace vq {

enum class FormaDestino { Cola, Pagina, Serie, Fichero };

struct Destino {
    int impresora = 1; // 0: the cash drawer
    FormaDestino forma = FormaDestino::Fichero;
    QString conexion; // the connection text (or the "[Windows]" model)
    bool codigos = false;
    // Cola and Pagina through a "[Windows]" text: the installed printer it
    // names ("" when none answers to it).
    QString cola;
    // Serie and Fichero: the port text ("Impresora" read as "LPT1").
    QString puerto;
    ClavesImpresoraTicket claves;

    // The serial port number of a Serie destination.
    int numero_serie() const;
    // What the print box shows: "Caja en socket://10.0.0.5", "Puerto
    // /dev/usb/lp0", "Puerto COM 1", "Puerto sin escribir".
    QString descripcion() const;
};

// The installed printer that the name of a "[Windows]" connection names:
// the one of exactly that name, else the longest whose whole name begins it;
// with a unique name (printer 1's "ImpresoraNombreUnico1", the drawer's
// "CajonNombreUnico") instead the first listed whose name contains it; ""
// when none.
QString impresora_de_conexion(const QString& nombre, const QString& nombre_unico = {});

// Whether the installed printer of that device name makes pages of what it
// prints (a PDF printer, an office printer); false for "" and for one not
// installed.
bool es_impresora_de_paginas(const QString& cola);

// Printer n's destination (n 0: the cash drawer's); with conexion_de another
// printer's connection and codes switch count (a bar order goes out through
// printer 1's). The drawer's "[Programa]" connection is no printer: the
// drawer starts that program itself.
Destino elige_destino(int n, int conexion_de = 0);
// The destination with the connection and codes switch given.
Destino destino_de(int n, const QString& conexion, const QString& codigos);

// Makes the destination's printer the current one when it names one; false
// when it names one that is not installed.
bool selecciona_destino(const Destino& d);
// Why a printout for a connection ("[Windows]. " and a name) whose printer
// the system does not list now is not made: "La impresora «name» no está
// entre las impresoras del sistema." It never goes to another printer.
QString texto_cola_no_listada(const QString& conexion);

// The bytes painter of a destination other than Pagina (Cola: the raw job
// that is open now; the drawer's serial port on the till's serial control).
PintorBytes abre_pintor(const Destino& d);

} // namespace vq
