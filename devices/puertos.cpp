#include "devices/puertos.h"

#include "platform/context.h"

#include <QSerialPort>

namespace vq {

namespace {
    struct Puertos {
        QSerialPort impresora;
        QSerialPort visor;
        QSerialPort ticket;
    };
    Puertos& puertos() { return context().part<Puertos>(); }
} // namespace

QSerialPort& comImpresora() { return puertos().impresora; }
QSerialPort& comVisor() { return puertos().visor; }
QSerialPort& comTicket() { return puertos().ticket; }

} // namespace vq
