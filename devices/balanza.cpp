/*
 * Polls a scale over a serial port and shows its weight in a label. Opening stores the window's
 * label, port, timer and request text in one shared state, and each lee_peso_balanza call then
 * sends the request, waits, extracts the weight and restarts the timer. Failures in opening or
 * polling end in gestiona_error_balanza, which stops the polling.
 */
#include "devices/balanza.h"

#include "core/sistema.h"
#include "devices/puertoserie.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/windowservices.h"

#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace vq {

EtiquetaPeso::~EtiquetaPeso() = default;

namespace {
    // Label and port are borrowed pointers, so suelta_puerto_balanza has to run before the window
    // destroys them. The timer's QPointer becomes null by itself when the timer is deleted.
    struct EstadoBalanza {
        EtiquetaPeso* etiqueta = nullptr;
        PuertoSerie* puerto = nullptr;
        QPointer<QTimer> temporizador;
        QString peticion;
        QString ultimo_peso;
    };
    EstadoBalanza& estado_balanza() { return context().part<EstadoBalanza>(); }

    // Reads the text with the Spanish decimal comma whatever the system locale: "001,250" is 1.25.
    bool es_peso_numerico(const QString& texto)
    {
        bool ok = false;
        QLocale(QLocale::Spanish, QLocale::Spain).toDouble(texto, &ok);
        return ok;
    }
} // namespace

void abre_puerto_balanza(
    EtiquetaPeso& etiqueta, int16_t puerto, PuertoSerie& control, QTimer& temporizador, const QString& peticion)
{
    if (settings().get(QStringLiteral("Opciones"), QStringLiteral("Debug")) == u"1")
        settings().save(QStringLiteral("Opciones"), QStringLiteral("Debug"), QStringLiteral("0"));
    auto& b = estado_balanza();
    b.etiqueta = &etiqueta;
    b.puerto = &control;
    b.temporizador = &temporizador;
    b.peticion = peticion;
    try {
        // The new label, timer and request are already stored by now; an open port only skips the
        // port settings, the clearing of the label and the timer start.
        if (control.abierto())
            return;
        control.CommPort = puerto;
        control.Settings = QStringLiteral("9600,N,8,1");
        control.RThreshold = 1;
        control.InputLen = 0;
        control.abre();
        etiqueta.pon_texto(QString());
        temporizador.setInterval(300);
        temporizador.start();
    } catch (const std::exception&) {
        gestiona_error_balanza();
    }
}

void lee_peso_balanza()
{
    auto& b = estado_balanza();
    if (!b.puerto || !b.etiqueta)
        return;
    try {
        // Stopped for the length of the poll, so the interval to the next one runs from the end of
        // this one.
        if (b.temporizador)
            b.temporizador->stop();
        QByteArray peticion = toWindows1252(b.peticion);
        if (settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("chkNoIntrobascula")) != u"Si")
            peticion += '\r';
        if (!b.puerto->escribe(peticion))
            throw VqError(8020, QStringLiteral("No se ha podido enviar la petición a la báscula"));
        QString patron = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("txtPatronBascula"));
        if (patron.isEmpty())
            patron = kPatronBascula;
        const QRegularExpression re(patron);
        if (!re.isValid())
            throw VqError(5, QStringLiteral("Patrón de la báscula no válido"));
        b.puerto->lee(); // what came before the request
        espera_milisegundos(200);
        const QString respuesta = fromWindows1252(b.puerto->lee());
        // Stays "0" when nothing matches. With the default pattern, a reply containing "001.250"
        // gives "001,250".
        b.ultimo_peso = QStringLiteral("0");
        if (const auto m = re.match(respuesta); m.hasMatch())
            b.ultimo_peso = limpia_peso_balanza(m.captured(0).remove(u'"'));
        // The label is written only when the text changes; a result that is not a number leaves
        // the old weight on show, though ultimo_peso keeps the new text.
        if (b.etiqueta->texto() != b.ultimo_peso && !b.ultimo_peso.isEmpty() && es_peso_numerico(b.ultimo_peso))
            b.etiqueta->pon_texto(b.ultimo_peso);
        if (b.temporizador)
            b.temporizador->start();
    } catch (const std::exception&) {
        gestiona_error_balanza();
    }
}

void cierra_puerto_balanza()
{
    auto& b = estado_balanza();
    if (!b.puerto || !b.puerto->abierto())
        return;
    b.puerto->cierra();
    if (b.temporizador)
        b.temporizador->stop();
}

void suelta_puerto_balanza(const PuertoSerie& control)
{
    auto& b = estado_balanza();
    if (b.puerto != &control)
        return;
    // Closing needs the stored port and timer, so they are cleared only afterwards.
    cierra_puerto_balanza();
    b.puerto = nullptr;
    b.etiqueta = nullptr;
    b.temporizador = nullptr;
}

QString limpia_peso_balanza(const QString& texto)
{
    QString r;
    for (const QChar c : texto) {
        if ((c >= u'0' && c <= u'9') || c == u',' || c == u'.')
            r += c;
    }
    return r.replace(u'.', u',');
}

// Whatever was running is stopped before the message is shown, so a second call finds nothing to
// undo and stays silent. An opening that fails before port and timer are running shows no message
// either. During a poll the timer is already stopped, and the open port is what triggers the
// message.
void gestiona_error_balanza()
{
    auto& b = estado_balanza();
    bool deshecho = false;
    if (b.temporizador && b.temporizador->isActive()) {
        b.temporizador->stop();
        deshecho = true;
    }
    if (b.puerto && b.puerto->abierto()) {
        b.puerto->cierra();
        deshecho = true;
    }
    if (deshecho) {
        msgBox(QStringLiteral("No Se ha podido conectar con la bascula"));
        if (b.etiqueta)
            b.etiqueta->pon_texto(QString());
    }
}

QString ultimo_peso_balanza() { return estado_balanza().ultimo_peso; }

} // namespace vq
