#pragma once
// The bracelet or card reader of the waiters file: a serial port at
// 9600,N,8,1 on the port of "OpcionesTPV"/"rediff" while "Tarjeta" is "1".
// The pieces received wait in a buffer until one holds a carriage return;
// the whole buffer, without carriage returns and line feeds, is then the
// code read. The lookup of the waiter that already carries a code goes with
// it.

#include "devices/puertoserie.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace vq::maestros {

// Who carries a bracelet code: nobody, a waiter (his name), or the lookup
// failed (the company file could not be opened or read).
struct ResultadoPulsera {
    enum Tipo { Libre, Asignada, Fallo };
    Tipo tipo = Libre;
    QString nombre; // the waiter's [Nombre] when Asignada
};

// The first waiter whose [rediff] is the code, on a connection of its own to
// the company file; the code is bound as a value.
ResultadoPulsera existePulsera(const QString& codigo);

class LectorPulseras {
public:
    // Without a port the real one over the serial layer is used.
    explicit LectorPulseras(std::unique_ptr<PuertoSerie> puerto = nullptr);
    ~LectorPulseras();

    // "OpcionesTPV"/"Tarjeta" is "1".
    static bool en_uso();
    // Opens the port when the reader is in use. A failure is passed over
    // while CapturaErrores is on (the form works without reader) and thrown
    // otherwise.
    void abre();
    // Closes the port when the reader is in use and the port is open.
    void cierra();
    bool abierto() const;

    // The port's receive event: reads every waiting character and hands the
    // piece to recibe. Failures are passed over while CapturaErrores is on.
    std::optional<QString> MSComm1_OnComm();
    // A piece received: the code when the piece completes one (the buffer is
    // then emptied), nullopt while it is still partial.
    std::optional<QString> recibe(const QByteArray& trozo);
    const QString& buffer() const { return m_buffer; }

    PuertoSerie& puerto() { return *m_puerto; }

private:
    std::unique_ptr<PuertoSerie> m_puerto;
    QString m_buffer;
};

} // namespace vq::maestros
