#pragma once
// The staff card reader: a contactless reader on the PC/SC smart-card
// service. The first reader whose name holds "ACR122" is used; the card's
// first sector is opened with the key kept in the reader's slot 1 and block 1
// (16 bytes, the waiter code in digits) is read once per stay on the reader.
//
// The smart-card calls sit behind ServicioTarjetas: the real one speaks to
// pcsc-lite, the fake (ServicioTarjetasFalso) is scripted by the tests. The
// reader state lives for the whole run as a part of the program context.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace vq {

// Result codes of the smart-card service that the reader acts on.
namespace res_tarjeta {
    constexpr uint32_t Exito = 0;
    constexpr uint32_t ManejadorNoValido = 0x80100003; // SCARD_E_INVALID_HANDLE
    constexpr uint32_t Tiempo = 0x8010000A; // SCARD_E_TIMEOUT
    constexpr uint32_t SinServicio = 0x8010001D; // SCARD_E_NO_SERVICE
    constexpr uint32_t ServicioDetenido = 0x8010001E; // SCARD_E_SERVICE_STOPPED
    constexpr uint32_t LectorDesconocido = 0x80100009; // SCARD_E_UNKNOWN_READER
    constexpr uint32_t SinLectores = 0x8010002E; // SCARD_E_NO_READERS_AVAILABLE
    constexpr uint32_t SinTarjeta = 0x8010000C; // SCARD_E_NO_SMARTCARD
    constexpr uint32_t TarjetaRetirada = 0x80100069; // SCARD_W_REMOVED_CARD
    constexpr uint32_t FalloComunicacion = 0x80100013; // SCARD_F_COMM_ERROR
} // namespace res_tarjeta

// The smart-card calls the reader makes. Handles are opaque numbers.
class ServicioTarjetas {
public:
    virtual ~ServicioTarjetas();
    // User scope.
    virtual uint32_t establece_contexto(uint64_t& contexto) = 0;
    virtual uint32_t libera_contexto(uint64_t contexto) = 0;
    // The reader names of every group as the service gives them: each name
    // ended by a zero byte, the list by an empty name.
    virtual uint32_t lista_lectores(uint64_t contexto, QByteArray& lista) = 0;
    // Shared mode, T=0 or T=1.
    virtual uint32_t conecta(uint64_t contexto, const QByteArray& lector, uint64_t& tarjeta, uint32_t& protocolo) = 0;
    // Whether the card is still there; the protocol it reports.
    virtual uint32_t estado(uint64_t tarjeta, uint32_t& protocolo) = 0;
    // Sends the command and receives at most `maximo` answer bytes.
    virtual uint32_t transmite(
        uint64_t tarjeta, uint32_t protocolo, const QByteArray& envio, QByteArray& respuesta, int maximo)
        = 0;
    // Unpowers the card.
    virtual uint32_t desconecta(uint64_t tarjeta) = 0;
};

// pcsc-lite.
std::unique_ptr<ServicioTarjetas> crea_servicio_pcsc();

// The answer while no card can be read.
inline const QString kNoHayTarjeta = QStringLiteral("No hay Tarjeta en el lector.");

// The reader with its state between polls.
class LectorTarjetas {
public:
    explicit LectorTarjetas(ServicioTarjetas& servicio)
        : m_servicio(servicio)
    {
    }
    ~LectorTarjetas();

    // The number on the card lying on the reader (16 characters as read,
    // zero characters included; empty when the card would not be read), or
    // kNoHayTarjeta. The card is read only the first time it is found.
    QString lee_tarjeta_camarero();
    // Closes the card connection (the window that polled closes).
    void desconecta_lector_tarjetas();
    // The first reader named with "ACR122" (letter case as written) of a
    // list of zero-ended names; empty when none.
    static QByteArray busca_lector_acr122(const QByteArray& lista);

    // True: the next card found is read afresh.
    bool TarjetaPorLeer = true;
    uint32_t UltimoResultado = 0;
    const QByteArray& lector() const { return m_lector; }
    bool tiene_contexto() const { return m_hay_contexto; }

private:
    bool conecta_lector_tarjetas();
    void abre_contexto_tarjetas();
    void suelta_contexto();
    bool comprueba_estado_tarjeta();
    void autentica_bloque_tarjeta();
    QString lee_bloque_tarjeta();
    uint32_t envia_apdu_tarjeta(const QByteArray& envio, QByteArray& respuesta, int esperados);

    ServicioTarjetas& m_servicio;
    bool m_hay_contexto = false;
    uint64_t m_contexto = 0;
    QByteArray m_lector;
    uint64_t m_conexion = 0;
    uint32_t m_protocolo = 0;
    bool m_conectada = false;
    QString m_numero;
};

// The program's reader (a part of the context), on pcsc-lite unless a test
// installed another service.
void instala_servicio_tarjetas(std::unique_ptr<ServicioTarjetas> servicio);
LectorTarjetas& lector_tarjetas();
QString lee_tarjeta_camarero();
void desconecta_lector_tarjetas();
// Set by the windows that poll when they open, so that a card left on the
// reader is read again.
void pon_tarjeta_por_leer();

// A smart-card service the tests script: readers, the card on each one and
// what its block 1 answers.
class ServicioTarjetasFalso : public ServicioTarjetas {
public:
    struct Tarjeta {
        QByteArray bloque; // the 16 data bytes
        QByteArray estado = QByteArray::fromHex("9000"); // status word of the read
    };
    bool hay_servicio = true;
    QStringList lectores;
    // The card lying on each reader (by name).
    QMap<QString, Tarjeta> tarjetas;

    // What was done.
    int contextos_abiertos = 0;
    int contextos_liberados = 0;
    int lecturas = 0;
    int autenticaciones = 0;
    QString ultimo_lector; // of the last connection attempt

    uint32_t establece_contexto(uint64_t& contexto) override;
    uint32_t libera_contexto(uint64_t contexto) override;
    uint32_t lista_lectores(uint64_t contexto, QByteArray& lista) override;
    uint32_t conecta(uint64_t contexto, const QByteArray& lector, uint64_t& tarjeta, uint32_t& protocolo) override;
    uint32_t estado(uint64_t tarjeta, uint32_t& protocolo) override;
    uint32_t transmite(
        uint64_t tarjeta, uint32_t protocolo, const QByteArray& envio, QByteArray& respuesta, int maximo) override;
    uint32_t desconecta(uint64_t tarjeta) override;

private:
    bool contexto_vivo(uint64_t contexto) const;
    QString lector_de(uint64_t tarjeta) const;
    uint64_t m_siguiente = 1;
    QMap<uint64_t, bool> m_contextos; // handle -> alive
    QMap<uint64_t, QString> m_conexiones; // card handle -> reader
};

} // namespace vq
