/*
 * Two timers drive the window. Tmcontrol polls the reader and either accepts with the waiter's
 * code or hands the reason for a refusal to Mensaje; MostrarMensaje takes that text down again and
 * stops itself. Accepting and rejecting both end in done, which stops the timers, releases the
 * reader and leaves the answer as outputs on the window.
 */
#include "pos/personal/frmelegircamarerotarjeta.h"

#include "core/errores.h"
#include "devices/lectortarjetas.h"
#include "forms/entradas.h"
#include "platform/twips.h"
#include "pos/dialogos/dialogotactil.h"
#include "pos/personal/elegircamarerotarjeta.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace vq::pos {

frmElegirCamareroTarjeta::frmElegirCamareroTarjeta(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmElegirCamareroTarjeta"));
    setWindowTitle(QStringLiteral("Selección de Camarero"));
    setModal(true);
    resize(twipsToPixels(12405), twipsToPixels(10050));

    QFont grande(QStringLiteral("Arial"));
    grande.setPointSizeF(18);
    grande.setBold(true);

    m_LblLector = new QLabel(kPaseTarjeta, this);
    m_LblLector->setObjectName(QStringLiteral("LblLector"));
    m_LblLector->setFont(grande);
    m_LblLector->setAlignment(Qt::AlignCenter);
    m_LblLector->setGeometry(rectFromTwips(3218, 4725, 5925, 555));

    m_lblMensaje = new QLabel(this);
    m_lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    m_lblMensaje->setFont(grande);
    m_lblMensaje->setAlignment(Qt::AlignCenter);
    m_lblMensaje->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    m_lblMensaje->setGeometry(rectFromTwips(1905, 5475, 8550, 555));
    m_lblMensaje->hide();

    m_Command1 = new QPushButton(QStringLiteral("Salir"), this);
    m_Command1->setObjectName(QStringLiteral("Command1"));
    m_Command1->setGeometry(rectFromTwips(9750, 9000, 2265, 840));
    connect(m_Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Drawn for 1024 x 768: on a larger touch screen the same window, bigger.
    const double factor = factor_pantalla_tactil(this);
    escala_controles_tactiles(this, factor);
    resize(size() * factor);

    m_Tmcontrol.setInterval(100);
    connect(&m_Tmcontrol, &QTimer::timeout, this, [this] { Tmcontrol_Timer(); });
    m_MostrarMensaje.setInterval(1000);
    connect(&m_MostrarMensaje, &QTimer::timeout, this, [this] { MostrarMensaje_Timer(); });

    // A card left on the reader from an earlier use is read again.
    pon_tarjeta_por_leer();
    m_Tmcontrol.start();
    m_MostrarMensaje.start();
}

frmElegirCamareroTarjeta::~frmElegirCamareroTarjeta()
{
    // Covers a window destroyed without passing through done; the flag keeps the reader from being
    // released twice.
    if (!m_desconectado)
        desconecta_lector_tarjetas();
}

void frmElegirCamareroTarjeta::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Only x changes: a label 400 wide in a window of 1000 goes to 300, and keeps its height on
    // the window.
    for (QLabel* l : { m_LblLector, m_lblMensaje })
        l->move((width() - l->width()) / 2, l->y());
}

void frmElegirCamareroTarjeta::done(int r)
{
    // The timers stop first, so that no poll reaches the reader once it is released.
    m_Tmcontrol.stop();
    m_MostrarMensaje.stop();
    if (!m_desconectado) {
        desconecta_lector_tarjetas();
        m_desconectado = true;
    }
    // Set before QDialog::done, which emits finished: whoever listens to it already finds the
    // outputs. After Salir they are false and an empty code.
    pon_salida(this, SalidaVentana::Eleccion, m_Eleccion);
    pon_salida(this, SalidaVentana::Resultado, m_Resultado);
    QDialog::done(r);
}

void frmElegirCamareroTarjeta::Mensaje(const QString& texto)
{
    m_lblMensaje->setText(texto);
    m_lblMensaje->show();
    m_MostrarMensaje.start();
}

void frmElegirCamareroTarjeta::Tmcontrol_Timer()
{
    try {
        const LecturaTarjeta l = interpreta_tarjeta_camarero(lee_tarjeta_camarero());
        switch (l.tipo) {
        case LecturaTarjeta::Elegido:
            // The code and the flag go in before accept, because accept runs done and done copies
            // them to the outputs.
            m_Resultado = l.codigo;
            m_Eleccion = true;
            accept();
            break;
        case LecturaTarjeta::NoActivada:
        case LecturaTarjeta::NoValida:
            Mensaje(l.mensaje);
            break;
        // Any other reading changes nothing, and the next poll tries again.
        default:
            break;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmElegirCamareroTarjeta::MostrarMensaje_Timer()
{
    // The tick that follows the opening hides an empty label and only sets the flag. From then on
    // a message lasts two ticks: the first, after one second, clears the flag, and the second
    // hides the text, sets the flag for the next message and stops the timer.
    if (m_MensajeVisto) {
        m_MensajeVisto = false;
        return;
    }
    m_lblMensaje->hide();
    m_lblMensaje->clear();
    m_MensajeVisto = true;
    m_MostrarMensaje.stop();
}

void frmElegirCamareroTarjeta::Command1_Click() { reject(); }

} // namespace vq::pos
