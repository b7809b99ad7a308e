/*
 * Turns receipt lines, texts and control sequences into bytes for one of three sinks. A factory
 * fixes the sink and whether it is slow; the writing methods then go through Impl::escribe, which
 * passes pieces straight to the spooler or gathers them in retenido. Impl::envia empties that
 * buffer into the port, and pausa, termina and a full buffer call it. A failed write clears
 * completo for the rest of the job, so a caller can print on and ask once at the end.
 */
#include "devices/pintorbytes.h"

#include "core/formato.h"
#include "core/textoregistro.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "platform/context.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/windowservices.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <sys/stat.h>

namespace vq {

namespace {
    QString ajuste_pintor(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }

    struct PausaImpresionInstalada {
        std::function<void(int32_t)> pausa;
    };

    // "Impresora", in any case, stands for LPT1; other port texts pass through unchanged.
    QString puerto_normalizado(const QString& puerto)
    {
        return puerto.compare(QStringLiteral("Impresora"), Qt::CaseInsensitive) == 0 ? QStringLiteral("LPT1") : puerto;
    }
} // namespace

QString texto_sin_control(const QString& texto) { return blanquea_controles(texto); }

QByteArray bytes_texto_recibo(const QString& texto)
{
    // A character the code page lacks must not turn into a control byte
    // either.
    return blanquea_controles(toWindows1252(texto));
}

// Printer 1 has key names of its own pattern, so they are written out; the others are built from
// n: 3 gives "Impresora3Modelo" and "PuertoTicket3", where 1 gives "TicketModelo" and
// "TicketPuerto". Both lists fill the struct by position and must keep its field order.
ClavesImpresoraTicket ClavesImpresoraTicket::de(int n)
{
    if (n == 1)
        return { QStringLiteral("ConexionTicket1"), QStringLiteral("UsarCodigosControlTicket1"),
            QStringLiteral("TicketModelo"), QStringLiteral("TicketPuerto"), QStringLiteral("TicketInicioDatos"),
            QStringLiteral("TicketFinDatos"), QStringLiteral("TicketCortePapel"), QStringLiteral("TicketActivaGrande"),
            QStringLiteral("TicketQuitaGrande"), QStringLiteral("TicketActivaColor"),
            QStringLiteral("TicketQuitaColor"), QStringLiteral("TicketActivaSubrayado"),
            QStringLiteral("TicketQuitaSubrayado"), QStringLiteral("Ticket") };
    const QString t = QStringLiteral("Ticket") + QString::number(n);
    return { QStringLiteral("ConexionTicket") + QString::number(n),
        QStringLiteral("UsarCodigosControlTicket") + QString::number(n),
        QStringLiteral("Impresora") + QString::number(n) + QStringLiteral("Modelo"),
        QStringLiteral("PuertoTicket") + QString::number(n), t + QStringLiteral("InicioDatos"),
        t + QStringLiteral("FinDatos"), t + QStringLiteral("CortePapel"), t + QStringLiteral("ActivaGrande"),
        t + QStringLiteral("QuitaGrande"), t + QStringLiteral("ActivaColor"), t + QStringLiteral("QuitaColor"),
        t + QStringLiteral("ActivaSubrayado"), t + QStringLiteral("QuitaSubrayado"), t };
}

// Filled by position too: here underline comes before colour, while ClavesImpresoraTicket has
// colour first, so a swap would still compile and frame lines with the wrong sequences.
SecuenciasLinea SecuenciasLinea::de(const ClavesImpresoraTicket& c)
{
    return { dime_codigos_control(c.activa_grande), dime_codigos_control(c.quita_grande),
        dime_codigos_control(c.activa_subrayado), dime_codigos_control(c.quita_subrayado),
        dime_codigos_control(c.activa_color), dime_codigos_control(c.quita_color) };
}

QByteArray envuelve_linea(const LineaTicket& l, const SecuenciasLinea& s)
{
    // The text is blanked before the sequences are added, or their own control bytes would be
    // wiped out. An underlined line of size 12 becomes underline on, big on, text, big off,
    // underline off.
    QByteArray t = bytes_texto_recibo(l.texto);
    if (l.tamaño > 10)
        t = s.activa_grande + t + s.quita_grande;
    if (l.subrayado)
        t = s.activa_subrayado + t + s.quita_subrayado;
    if (l.color)
        t = s.activa_color + t + s.quita_color;
    return t;
}

void instala_pausa_impresion(std::function<void(int32_t)> pausa)
{
    context().part<PausaImpresionInstalada>().pausa = std::move(pausa);
}

void pausa_impresion(int32_t milisegundos)
{
    if (milisegundos <= 0)
        return;
    const auto& p = context().part<PausaImpresionInstalada>().pausa;
    if (p) {
        p(milisegundos);
        return;
    }
    // In short steps, so that the window repaints while the device drains.
    QElapsedTimer reloj;
    reloj.start();
    services().processEvents();
    // What is left is taken from the clock each time round, so time spent handling events counts
    // as part of the pause. With 25 ms and instant events the sleeps are about 10, 10 and 5 ms.
    for (qint64 falta = milisegundos; falta > 0; falta = milisegundos - reloj.elapsed()) {
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(falta, 10)));
        services().processEvents();
    }
}

int retardo_puerto_impresion()
{
    const QString r = ajuste_pintor(QStringLiteral("RetardoPuertoImpresion"));
    return r.isEmpty() ? 100 : texto_a_long(r);
}

bool puerto_es_dispositivo(const QString& puerto)
{
    const QString p = puerto_normalizado(puerto);
    if (numero_puerto_serie(p, 8))
        return true;
    // stat follows symbolic links, so a link to a character device counts as one; a path that
    // cannot be examined counts as not slow.
    const QByteArray camino = QFile::encodeName(ruta_puerto(p));
    struct stat st { };
    return !camino.isEmpty() && ::stat(camino.constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

namespace {
    // What a serial port or a port file holds before it is sent anyway.
    constexpr qsizetype kTopeRetenido = 1 << 20;
} // namespace

// At most one of serie and fichero is set, matching sumidero; with Cola both stay null and
// retenido stays empty.
struct PintorBytes::Impl {
    SumideroBytes sumidero = SumideroBytes::Cola;
    bool lento = false;
    bool completo = true;
    std::unique_ptr<SalidaPuertoSerie> serie;
    std::unique_ptr<SalidaPuertoFichero> fichero;
    // The bytes not yet sent to the serial port or the port file, each piece
    // with its line end.
    QByteArray retenido;

    void escribe(const QByteArray& bytes, bool fin_linea)
    {
        switch (sumidero) {
        case SumideroBytes::Cola:
            // The write stands before completo in the condition, so a piece is still sent after an
            // earlier one failed.
            completo = escribe_impresora_raw(fin_linea ? bytes + kFinLineaRecibo : bytes, false) && completo;
            return;
        case SumideroBytes::Serie:
            retenido += bytes;
            if (fin_linea)
                retenido += kFinLineaRecibo;
            break;
        case SumideroBytes::Fichero:
            // Every piece of a port file ends in CR LF.
            retenido += bytes;
            retenido += kFinLineaFichero;
            break;
        }
        if (retenido.size() >= kTopeRetenido)
            envia();
    }

    void envia()
    {
        if (retenido.isEmpty())
            return;
        bool ok = false;
        if (serie)
            ok = serie->escribe(retenido);
        else if (fichero)
            ok = fichero->escribe_seguido(retenido);
        completo = completo && ok;
        // Emptied after a failed write too: the bytes are not tried again, and completo keeps the
        // loss.
        retenido.clear();
    }
};

PintorBytes::PintorBytes(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
}
PintorBytes::PintorBytes(PintorBytes&&) noexcept = default;
PintorBytes& PintorBytes::operator=(PintorBytes&&) noexcept = default;
PintorBytes::~PintorBytes()
{
    // A painter that was moved from has no Impl and nothing to finish.
    if (d)
        termina();
}

PintorBytes PintorBytes::cola()
{
    auto d = std::make_unique<Impl>();
    d->sumidero = SumideroBytes::Cola;
    return PintorBytes(std::move(d));
}

PintorBytes PintorBytes::serie(int numero, const QString& prefijo) { return serie(comImpresora(), numero, prefijo); }

PintorBytes PintorBytes::serie(PuertoSerie& puerto, int numero, const QString& prefijo)
{
    auto d = std::make_unique<Impl>();
    d->sumidero = SumideroBytes::Serie;
    d->lento = true;
    d->serie = std::make_unique<SalidaPuertoSerie>(puerto, numero, prefijo);
    return PintorBytes(std::move(d));
}

PintorBytes PintorBytes::fichero(const QString& puerto)
{
    auto d = std::make_unique<Impl>();
    d->sumidero = SumideroBytes::Fichero;
    d->lento = puerto_es_dispositivo(puerto);
    d->fichero = std::make_unique<SalidaPuertoFichero>(ruta_puerto(puerto_normalizado(puerto)));
    return PintorBytes(std::move(d));
}

SumideroBytes PintorBytes::sumidero() const { return d->sumidero; }

void PintorBytes::secuencia(const QByteArray& bytes, bool vacia_cuenta)
{
    if (bytes.isEmpty() && !(vacia_cuenta && d->sumidero == SumideroBytes::Fichero))
        return;
    d->escribe(bytes, false);
}

void PintorBytes::linea(const LineaTicket& l, const SecuenciasLinea& s) { d->escribe(envuelve_linea(l, s), true); }

void PintorBytes::linea(const QString& texto) { d->escribe(bytes_texto_recibo(texto), true); }

void PintorBytes::texto(const QString& texto) { d->escribe(bytes_texto_recibo(texto), false); }

void PintorBytes::linea_compuesta(const QByteArray& bytes) { d->escribe(bytes, true); }

void PintorBytes::pausa(int32_t milisegundos)
{
    // Returns before envia, so on a sink that is not slow a pause does not split the held bytes
    // into smaller writes.
    if (!d->lento || milisegundos <= 0)
        return;
    // The device drains during the pause what it was given before it.
    d->envia();
    pausa_impresion(milisegundos);
}

void PintorBytes::envia() { d->envia(); }

bool PintorBytes::lento() const { return d->lento; }

bool PintorBytes::completo() const { return d->completo; }

bool PintorBytes::termina()
{
    d->envia();
    // The port's own completo is read after closing, so whatever closing changes in it is
    // included. Resetting serie and fichero lets a second call, such as the destructor's after an
    // explicit one, just return the result.
    if (d->serie) {
        services().processEvents();
        d->serie->cierra();
        services().processEvents();
        d->completo = d->completo && d->serie->completo();
        d->serie.reset();
    }
    if (d->fichero) {
        // cierra comes first in the condition so that an earlier loss cannot skip the closing.
        d->completo = d->fichero->cierra() && d->completo;
        d->fichero.reset();
    }
    return d->completo;
}

} // namespace vq
