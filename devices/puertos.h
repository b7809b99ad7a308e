#pragma once
// The three serial ports of the till (receipt printer, customer display,
// cash drawer), one object each for the whole run; set up, opened and
// written by the device code.

class QSerialPort;

namespace vq {

QSerialPort& comImpresora();
QSerialPort& comVisor();
QSerialPort& comTicket();

} // namespace vq
