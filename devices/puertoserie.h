#pragma once
// A serial port of the till as the device code drives it: port number,
// settings text ("9600,N,8,1"), open, empty the input, write, read, close.
// The real port is a QSerialPort on the device path that the terminal's
// settings give for "COM n"; the fake records what was done to it, for the
// tests of the windows and printouts that use the ports.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

class QSerialPort;

namespace vq {

// Error numbers of the serial port, as the classic communications control
// gave them.
namespace err_puerto {
    constexpr int PuertoNoValido = 8002; // "Número de puerto no válido"
    constexpr int PuertoYaAbierto = 8005; // "El puerto ya está abierto"
    constexpr int SinDispositivo = 8010; // "El hardware no está disponible": no device for the port
    constexpr int PuertoNoAbierto = 8012; // "El dispositivo no está abierto"
    constexpr int FalloLectura = 8020; // "Error al leer el dispositivo"
    constexpr int AjustesNoValidos = 380; // "Valor de propiedad no válido"
} // namespace err_puerto

// The four values of a settings text.
struct AjustesPuertoSerie {
    int velocidad = 9600;
    char paridad = 'N'; // N, E, O, M, S
    int datos = 8; // 5 to 8
    int parada = 1; // 1 or 2; 15 for one and a half
};
// nullopt-like: false when the text is not four valid values.
bool lee_ajustes_puerto(const QString& texto, AjustesPuertoSerie& ajustes);

// The device path of serial port n (1 to 9) of this terminal: the setting
// "Dispositivos"/"PuertoCOM<n>"; "" when the terminal maps no device to it
// (a port is never guessed: the machine's first serial device is seldom the
// printer's).
QString ruta_puerto_com(int numero);
// The text that says port n has no device on this terminal.
QString texto_puerto_sin_dispositivo(int numero);

class PuertoSerie {
public:
    virtual ~PuertoSerie();

    // What the next opening uses.
    int CommPort = 1;
    // A device path typed for the port (a serial adapter such as
    // /dev/ttyUSB0) instead of port CommPort's; empty: CommPort's.
    QString Ruta;
    QString Settings = QStringLiteral("9600,N,8,1");
    int InputLen = 0; // 0: a read takes everything waiting
    int RThreshold = 0;

    // Opens the port (VqError: a port that does not exist, is in use or is
    // already open, or settings that are not valid).
    virtual void abre() = 0;
    // Closes it; nothing when it is closed.
    virtual void cierra() = 0;
    virtual bool abierto() const = 0;
    // Throws away what has been received.
    virtual void vacia_entrada() = 0;
    // Writes the bytes as they are. VqError when the port is not open or has
    // been lost; false when not every byte went out.
    virtual bool escribe(const QByteArray& datos) = 0;
    // Everything received and not read yet. VqError when the port is not open
    // or has been lost.
    virtual QByteArray lee() = 0;
};

// The port over QSerialPort; no flow control.
class PuertoSerieQt : public PuertoSerie {
public:
    PuertoSerieQt();
    ~PuertoSerieQt() override;
    void abre() override;
    void cierra() override;
    bool abierto() const override;
    void vacia_entrada() override;
    bool escribe(const QByteArray& datos) override;
    QByteArray lee() override;

private:
    void comprueba_abierto() const;
    std::unique_ptr<QSerialPort> m_puerto;
};

// A port in memory. Records every step as a text ("abre COM3 9600,N,8,1",
// "vacia", "escribe", "cierra") and keeps the bytes written.
class PuertoSerieFalso : public PuertoSerie {
public:
    void abre() override;
    void cierra() override;
    bool abierto() const override { return m_abierto; }
    void vacia_entrada() override;
    bool escribe(const QByteArray& datos) override;
    QByteArray lee() override;

    QStringList pasos;
    QByteArray escrito;
    QList<QByteArray> escrituras;
    std::deque<QByteArray> respuestas; // what each read gives, in order
    bool falla_al_abrir = false;
    bool falla_al_leer = false;
    bool acepta_escrituras = true; // false: writes report that bytes were lost

private:
    bool m_abierto = false;
};

} // namespace vq
