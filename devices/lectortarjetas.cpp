/*
 * Polls a contactless card reader through PC/SC and hands back the text stored in one block of the
 * waiter's card. Each poll drops the last card connection, refreshes the list of readers, connects
 * again and asks for the card's state; the card is authenticated and read only while
 * TarjetaPorLeer is set, and other polls repeat the number kept. The reader object talks to an
 * abstract service, implemented over the PC/SC library and by a scripted double that follows the
 * same result codes. Service and reader live in one shared state, where the reader refers to the
 * service and so must go first.
 */
#include "devices/lectortarjetas.h"

#include "platform/context.h"
#include "platform/textcodec.h"

#include <PCSC/winscard.h>
#include <PCSC/wintypes.h>

namespace vq {

ServicioTarjetas::~ServicioTarjetas() = default;

namespace {

    // A handle the service no longer knows: the context is set up again at
    // the next poll.
    bool contexto_perdido(uint32_t r)
    {
        return r == res_tarjeta::ManejadorNoValido || r == res_tarjeta::SinServicio
            || r == res_tarjeta::ServicioDetenido;
    }

    // Handles travel as 64-bit numbers and results as 32-bit ones, so the reader's logic needs no
    // PC/SC types. Cutting LONG to 32 bits gives the same code whether the platform's LONG is 32
    // or 64 bits wide, which lets results be compared with the res_tarjeta constants.
    class ServicioPcsc : public ServicioTarjetas {
    public:
        uint32_t establece_contexto(uint64_t& contexto) override
        {
            SCARDCONTEXT c = 0;
            const LONG r = SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &c);
            contexto = static_cast<uint64_t>(c);
            return static_cast<uint32_t>(r);
        }
        uint32_t libera_contexto(uint64_t contexto) override
        {
            return static_cast<uint32_t>(SCardReleaseContext(static_cast<SCARDCONTEXT>(contexto)));
        }
        uint32_t lista_lectores(uint64_t contexto, QByteArray& lista) override
        {
            // Asked for its length first, so no list is cut short.
            DWORD largo = 0;
            LONG r = SCardListReaders(static_cast<SCARDCONTEXT>(contexto), nullptr, nullptr, &largo);
            if (r != SCARD_S_SUCCESS)
                return static_cast<uint32_t>(r);
            // One byte more than the length reported, already zero, so the buffer ends in zero
            // whatever the second call writes.
            lista = QByteArray(static_cast<qsizetype>(largo) + 1, '\0');
            r = SCardListReaders(static_cast<SCARDCONTEXT>(contexto), nullptr, lista.data(), &largo);
            if (r != SCARD_S_SUCCESS)
                lista.clear();
            return static_cast<uint32_t>(r);
        }
        uint32_t conecta(uint64_t contexto, const QByteArray& lector, uint64_t& tarjeta, uint32_t& protocolo) override
        {
            SCARDHANDLE h = 0;
            DWORD p = 0;
            const QByteArray nombre = lector; // ended by its zero byte
            const LONG r = SCardConnect(static_cast<SCARDCONTEXT>(contexto), nombre.constData(), SCARD_SHARE_SHARED,
                SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &h, &p);
            tarjeta = static_cast<uint64_t>(h);
            protocolo = static_cast<uint32_t>(p);
            return static_cast<uint32_t>(r);
        }
        uint32_t estado(uint64_t tarjeta, uint32_t& protocolo) override
        {
            char nombre[256] = {};
            DWORD largo_nombre = sizeof nombre;
            DWORD estado = 0;
            DWORD p = 0;
            BYTE atr[MAX_ATR_SIZE] = {};
            DWORD largo_atr = sizeof atr;
            const LONG r
                = SCardStatus(static_cast<SCARDHANDLE>(tarjeta), nombre, &largo_nombre, &estado, &p, atr, &largo_atr);
            // The caller's protocol is replaced only on success; the reader name and the ATR are
            // asked for but not passed on.
            if (r == SCARD_S_SUCCESS)
                protocolo = static_cast<uint32_t>(p);
            return static_cast<uint32_t>(r);
        }
        uint32_t transmite(
            uint64_t tarjeta, uint32_t protocolo, const QByteArray& envio, QByteArray& respuesta, int maximo) override
        {
            // The header has to name the protocol agreed when connecting, since the transmission
            // is framed by it.
            SCARD_IO_REQUEST cabecera { static_cast<unsigned long>(protocolo), sizeof(SCARD_IO_REQUEST) };
            SCARD_IO_REQUEST vuelta = cabecera;
            respuesta = QByteArray(maximo, '\0');
            DWORD recibidos = static_cast<DWORD>(maximo);
            const LONG r = SCardTransmit(static_cast<SCARDHANDLE>(tarjeta), &cabecera,
                reinterpret_cast<const BYTE*>(envio.constData()), static_cast<DWORD>(envio.size()), &vuelta,
                reinterpret_cast<BYTE*>(respuesta.data()), &recibidos);
            // The buffer starts at its full size, so it is cut to what came: 2 bytes received out
            // of 18 leave 2, and a failure leaves it empty.
            respuesta.truncate(r == SCARD_S_SUCCESS ? static_cast<qsizetype>(recibidos) : 0);
            return static_cast<uint32_t>(r);
        }
        uint32_t desconecta(uint64_t tarjeta) override
        {
            return static_cast<uint32_t>(SCardDisconnect(static_cast<SCARDHANDLE>(tarjeta), SCARD_UNPOWER_CARD));
        }
    };

    // Members are destroyed in reverse order, so the reader goes before the service its destructor
    // still calls. Keep servicio declared first.
    struct EstadoLectorTarjetas {
        std::unique_ptr<ServicioTarjetas> servicio;
        std::unique_ptr<LectorTarjetas> lector;
    };

    EstadoLectorTarjetas& estado_lector_tarjetas() { return context().part<EstadoLectorTarjetas>(); }

} // namespace

std::unique_ptr<ServicioTarjetas> crea_servicio_pcsc() { return std::make_unique<ServicioPcsc>(); }

// The card is let go before the context it was opened in, and the service must still exist at this
// point.
LectorTarjetas::~LectorTarjetas()
{
    if (m_conectada)
        m_servicio.desconecta(m_conexion);
    if (m_hay_contexto)
        m_servicio.libera_contexto(m_contexto);
}

// Meant to be called again and again. With a card left in place for three polls, the first
// authenticates and reads, the other two return m_numero without touching the block. Once it is
// lifted the poll gives kNoHayTarjeta and sets the flag, so the next card is read afresh.
QString LectorTarjetas::lee_tarjeta_camarero()
{
    // conecta_lector_tarjetas returns true on failure, so the state is asked only on a connection
    // just made.
    if (conecta_lector_tarjetas() || !comprueba_estado_tarjeta()) {
        TarjetaPorLeer = true;
        return kNoHayTarjeta;
    }
    if (TarjetaPorLeer) {
        autentica_bloque_tarjeta();
        m_numero = lee_bloque_tarjeta();
        // Cleared whatever the read gave: an empty result is also kept until the card leaves or
        // pon_tarjeta_por_leer is called.
        TarjetaPorLeer = false;
    }
    return m_numero;
}

// Ends only the card connection; the context, the reader's name and the number read stay for the
// next poll.
void LectorTarjetas::desconecta_lector_tarjetas()
{
    UltimoResultado = m_servicio.desconecta(m_conexion);
    m_conectada = false;
}

// The list is names each ended by a zero byte, with an empty name closing it. For "X\0Y\0\0" the
// names start at 0 and 2, and the empty one at 4 stops the search. The first match wins; no match
// gives an empty name.
QByteArray LectorTarjetas::busca_lector_acr122(const QByteArray& lista)
{
    qsizetype inicio = 0;
    while (inicio < lista.size()) {
        qsizetype fin = lista.indexOf('\0', inicio);
        if (fin < 0)
            fin = lista.size();
        const QByteArray nombre = lista.mid(inicio, fin - inicio);
        if (nombre.isEmpty())
            break;
        if (nombre.contains("ACR122"))
            return nombre;
        inicio = fin + 1;
    }
    return {};
}

// True means failure, the reverse of comprueba_estado_tarjeta. The previous connection is closed
// first, so polling doesn't pile up card handles.
bool LectorTarjetas::conecta_lector_tarjetas()
{
    if (m_conectada) {
        m_servicio.desconecta(m_conexion);
        m_conectada = false;
    }
    abre_contexto_tarjetas();
    if (!m_hay_contexto) {
        UltimoResultado = res_tarjeta::SinServicio;
        return true;
    }
    uint64_t conexion = 0;
    uint32_t protocolo = 0;
    UltimoResultado = m_servicio.conecta(m_contexto, m_lector, conexion, protocolo);
    if (UltimoResultado == res_tarjeta::Exito) {
        m_conexion = conexion;
        m_protocolo = protocolo;
        m_conectada = true;
    } else if (contexto_perdido(UltimoResultado)) {
        // Leaves UltimoResultado alone, so the return below still reports the failed connection
        // while the next poll starts with a new context.
        suelta_contexto();
    }
    return UltimoResultado != res_tarjeta::Exito;
}

void LectorTarjetas::abre_contexto_tarjetas()
{
    // One context for the whole run, set up again once the service lost it.
    if (!m_hay_contexto) {
        uint64_t c = 0;
        UltimoResultado = m_servicio.establece_contexto(c);
        if (UltimoResultado != res_tarjeta::Exito)
            return;
        m_contexto = c;
        m_hay_contexto = true;
    }
    QByteArray lista;
    UltimoResultado = m_servicio.lista_lectores(m_contexto, lista);
    if (UltimoResultado != res_tarjeta::Exito) {
        if (contexto_perdido(UltimoResultado))
            suelta_contexto();
        return; // the reader chosen before stays
    }
    // Looked up at every connection, so a reader plugged in later is found; when the list holds no
    // match, the name becomes empty.
    m_lector = busca_lector_acr122(lista);
}

// The release result is ignored because the service may have forgotten the handle already;
// clearing the flag is what makes abre_contexto_tarjetas ask for a new one.
void LectorTarjetas::suelta_contexto()
{
    if (m_hay_contexto)
        m_servicio.libera_contexto(m_contexto);
    m_hay_contexto = false;
    m_contexto = 0;
}

bool LectorTarjetas::comprueba_estado_tarjeta()
{
    uint32_t protocolo = m_protocolo;
    UltimoResultado = m_servicio.estado(m_conexion, protocolo);
    if (UltimoResultado == res_tarjeta::Exito)
        m_protocolo = protocolo;
    return UltimoResultado == res_tarjeta::Exito;
}

void LectorTarjetas::autentica_bloque_tarjeta()
{
    // General Authenticate: block 0 of the first sector with key A from the
    // reader's key slot 1. A refusal shows up as a failed read.
    QByteArray respuesta;
    // Room for 2 bytes: the answer is just the status word. It must go out right before the read,
    // on the same connection.
    envia_apdu_tarjeta(QByteArray::fromHex("FF860000050100006001"), respuesta, 2);
}

QString LectorTarjetas::lee_bloque_tarjeta()
{
    // Read Binary of block 1, 16 bytes, and the status word.
    QByteArray respuesta;
    // 18 is the 16 data bytes plus the 2 of the status word.
    if (envia_apdu_tarjeta(QByteArray::fromHex("FFB0000110"), respuesta, 18) != res_tarjeta::Exito)
        return {};
    if (respuesta.size() < 2 || respuesta.right(2).toHex().toUpper() != "9000")
        return {};
    // A full answer of 18 bytes ending in 90 00 gives its first 16, with no padding trimmed; a
    // bare 63 00 has already given "".
    return fromWindows1252(respuesta.left(respuesta.size() - 2));
}

uint32_t LectorTarjetas::envia_apdu_tarjeta(const QByteArray& envio, QByteArray& respuesta, int esperados)
{
    UltimoResultado = m_servicio.transmite(m_conexion, m_protocolo, envio, respuesta, esperados);
    return UltimoResultado;
}

// The old reader is destroyed while its service is still there, as its destructor disconnects and
// releases through it. The next lector_tarjetas() builds a reader on the new service.
void instala_servicio_tarjetas(std::unique_ptr<ServicioTarjetas> servicio)
{
    auto& e = estado_lector_tarjetas();
    e.lector.reset();
    e.servicio = std::move(servicio);
}

// Both are made on first use, and the PC/SC service only if none was installed before.
LectorTarjetas& lector_tarjetas()
{
    auto& e = estado_lector_tarjetas();
    if (!e.servicio)
        e.servicio = crea_servicio_pcsc();
    if (!e.lector)
        e.lector = std::make_unique<LectorTarjetas>(*e.servicio);
    return *e.lector;
}

QString lee_tarjeta_camarero() { return lector_tarjetas().lee_tarjeta_camarero(); }

void desconecta_lector_tarjetas() { lector_tarjetas().desconecta_lector_tarjetas(); }

// Makes the next poll read the block again even if the same card never left.
void pon_tarjeta_por_leer() { lector_tarjetas().TarjetaPorLeer = true; }

// The scripted service.

bool ServicioTarjetasFalso::contexto_vivo(uint64_t contexto) const { return m_contextos.value(contexto, false); }

QString ServicioTarjetasFalso::lector_de(uint64_t tarjeta) const { return m_conexiones.value(tarjeta); }

uint32_t ServicioTarjetasFalso::establece_contexto(uint64_t& contexto)
{
    if (!hay_servicio)
        return res_tarjeta::SinServicio;
    // Contexts and card connections take their numbers from one counter, so a handle of one kind
    // never equals one of the other.
    contexto = m_siguiente++;
    m_contextos[contexto] = true;
    ++contextos_abiertos;
    return res_tarjeta::Exito;
}

uint32_t ServicioTarjetasFalso::libera_contexto(uint64_t contexto)
{
    // Counts every call, also those refused for a dead context.
    ++contextos_liberados;
    if (!contexto_vivo(contexto))
        return res_tarjeta::ManejadorNoValido;
    m_contextos[contexto] = false;
    return res_tarjeta::Exito;
}

uint32_t ServicioTarjetasFalso::lista_lectores(uint64_t contexto, QByteArray& lista)
{
    if (!hay_servicio) {
        // The service went away: every context it gave is gone.
        for (auto it = m_contextos.begin(); it != m_contextos.end(); ++it)
            it.value() = false;
        return res_tarjeta::SinServicio;
    }
    if (!contexto_vivo(contexto))
        return res_tarjeta::ManejadorNoValido;
    if (lectores.isEmpty())
        return res_tarjeta::SinLectores;
    lista.clear();
    for (const QString& l : lectores)
        lista += l.toLatin1() + '\0';
    lista += '\0';
    return res_tarjeta::Exito;
}

uint32_t ServicioTarjetasFalso::conecta(
    uint64_t contexto, const QByteArray& lector, uint64_t& tarjeta, uint32_t& protocolo)
{
    // Noted before the checks, so a refused attempt shows which reader was asked for.
    ultimo_lector = QString::fromLatin1(lector);
    if (!hay_servicio)
        return res_tarjeta::SinServicio;
    if (!contexto_vivo(contexto))
        return res_tarjeta::ManejadorNoValido;
    if (lector.isEmpty() || !lectores.contains(ultimo_lector))
        return res_tarjeta::LectorDesconocido;
    if (!tarjetas.contains(ultimo_lector))
        return res_tarjeta::SinTarjeta;
    tarjeta = m_siguiente++;
    m_conexiones[tarjeta] = ultimo_lector;
    protocolo = 2; // T=1
    return res_tarjeta::Exito;
}

uint32_t ServicioTarjetasFalso::estado(uint64_t tarjeta, uint32_t& protocolo)
{
    const QString lector = lector_de(tarjeta);
    if (lector.isEmpty())
        return res_tarjeta::ManejadorNoValido;
    // The connection outlives the card: taking the card out of tarjetas turns later calls into
    // TarjetaRetirada until desconecta forgets the handle.
    if (!tarjetas.contains(lector))
        return res_tarjeta::TarjetaRetirada;
    protocolo = 2;
    return res_tarjeta::Exito;
}

uint32_t ServicioTarjetasFalso::transmite(
    uint64_t tarjeta, uint32_t, const QByteArray& envio, QByteArray& respuesta, int maximo)
{
    const QString lector = lector_de(tarjeta);
    if (lector.isEmpty() || !tarjetas.contains(lector))
        return res_tarjeta::TarjetaRetirada;
    const Tarjeta& t = tarjetas[lector];
    if (envio == QByteArray::fromHex("FF860000050100006001")) {
        ++autenticaciones;
        respuesta = QByteArray::fromHex("9000");
    } else if (envio == QByteArray::fromHex("FFB0000110")) {
        ++lecturas;
        // Data goes with the status only when that is 90 00; any other status travels alone, as a
        // refused read.
        respuesta = (t.estado == QByteArray::fromHex("9000") ? t.bloque : QByteArray()) + t.estado;
    } else {
        respuesta = QByteArray::fromHex("6D00");
    }
    // Cut to the caller's room as a real buffer would be: a 16-byte block and its status just fit
    // in 18.
    respuesta.truncate(maximo);
    return res_tarjeta::Exito;
}

uint32_t ServicioTarjetasFalso::desconecta(uint64_t tarjeta)
{
    if (!m_conexiones.remove(tarjeta))
        return res_tarjeta::ManejadorNoValido;
    return res_tarjeta::Exito;
}

} // namespace vq
