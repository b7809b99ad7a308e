#pragma once
// The scale on a serial port: asked for its weight on every tick of the
// opening window's timer; the weight is found in the reply with the pattern
// of the settings and shown in the window's label. One scale at a time.

#include <QString>
#include <cstdint>

class QTimer;

namespace vq {

class PuertoSerie;

// Where the weight is shown (the window's label).
class EtiquetaPeso {
public:
    virtual ~EtiquetaPeso();
    virtual QString texto() const = 0;
    virtual void pon_texto(const QString& texto) = 0;
};

// Opens the port (number 1 for the first serial port, at 9600,N,8,1) and
// starts polling every 300 ms; the window's timer calls lee_peso_balanza. A
// port already open keeps its label and timer as they are.
void abre_puerto_balanza(
    EtiquetaPeso& etiqueta, int16_t puerto, PuertoSerie& control, QTimer& temporizador, const QString& peticion);
// One poll: the request, a 200 ms wait, the reply read and the weight shown.
void lee_peso_balanza();
// Closes the port and stops polling.
void cierra_puerto_balanza();
// A window that goes away forgets its label and port: when the scale in use
// is that port, it is closed and nothing of the window is kept.
void suelta_puerto_balanza(const PuertoSerie& control);
// Only the digits, commas and points of the text, the points made commas.
QString limpia_peso_balanza(const QString& texto);
// After a failure: stops polling, closes the port and, when either was
// running, tells the user and empties the label.
void gestiona_error_balanza();
// The weight of the last poll ("0" when the reply held none).
QString ultimo_peso_balanza();

// The pattern used when "txtPatronBascula" is empty.
inline const QString kPatronBascula = QStringLiteral("[0-9]{3}[\\.0][0-9]{3}");

} // namespace vq
