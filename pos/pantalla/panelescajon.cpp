/*
 * Builds two hidden frames as children of the screen widget, gives each a row of buttons and links
 * every button to a method of the ticket. The ticket's visibility flags decide what is shown:
 * refresca copies them onto the frames, so it has to run after a flag changes. The button actions
 * keep a reference to the ticket, which must therefore outlive the buttons.
 */
#include "pos/pantalla/panelescajon.h"

#include "pos/ticket/ticketpantalla.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

namespace vq::pos {

namespace {

    QGroupBox* crea_marco_cajon(QWidget* pantalla, const QString& nombre, const QString& titulo)
    {
        auto* marco = new QGroupBox(titulo, pantalla);
        marco->setObjectName(nombre);
        // A child widget paints no background of its own by default, and the screen underneath
        // would show through between the buttons.
        marco->setAutoFillBackground(true);
        // Installs itself on the frame; boton_marco_cajon adds its buttons through marco->layout()
        // and needs it there.
        new QHBoxLayout(marco);
        marco->hide();
        return marco;
    }

    QPushButton* boton_marco_cajon(QGroupBox* marco, const QString& nombre, const QString& texto, const char* icono)
    {
        auto* b = new QPushButton(texto, marco);
        b->setObjectName(nombre);
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icono)));
        b->setMinimumSize(110, 70);
        b->setFocusPolicy(Qt::NoFocus);
        marco->layout()->addWidget(b);
        return b;
    }

    void centra_marco_cajon(QGroupBox* marco, QWidget* pantalla)
    {
        // The frame takes its size from its buttons, so they must be added before this. A frame
        // 500 wide on a screen 1024 wide then starts at 262.
        marco->adjustSize();
        marco->move((pantalla->width() - marco->width()) / 2, (pantalla->height() - marco->height()) / 2);
    }

} // namespace

PanelesCajon crea_paneles_cajon(QWidget* pantalla, TicketPantalla& t,
    const std::function<void(QPushButton*, const std::function<void()>&)>& pulsacion)
{
    PanelesCajon p;
    p.frmCajon = crea_marco_cajon(pantalla, QStringLiteral("frmCajon"), QStringLiteral(" Motivo Apertura Cajon "));
    int indice = 0;
    for (const auto& [motivo, icono] : { std::pair { "Cambio", "view-refresh" }, std::pair { "Gastos", "wallet-open" },
             std::pair { "Ingresos", "list-add" }, std::pair { "Arqueo", "accessories-calculator" } }) {
        // The caption is also the reason handed to the ticket, so changing one changes the other.
        const QString texto = QString::fromLatin1(motivo);
        QPushButton* b = boton_marco_cajon(p.frmCajon, QStringLiteral("cmdMoCajon%1").arg(indice++), texto, icono);
        // texto is captured by copy because it ends with this turn of the loop.
        pulsacion(b, [&t, texto] { t.cmdMoCajon_Click(texto); });
    }
    pulsacion(boton_marco_cajon(p.frmCajon, QStringLiteral("cmdCJCerrar"), QStringLiteral("Cerrar"), "window-close"),
        [&t] { t.cmdCJCerrar_Click(); });
    centra_marco_cajon(p.frmCajon, pantalla);

    p.frmCashkeeper
        = crea_marco_cajon(pantalla, QStringLiteral("frmCashkeeper"), QStringLiteral("Gestion Cajón Inteligente"));
    pulsacion(boton_marco_cajon(p.frmCashkeeper, QStringLiteral("CmdCKIngresos"), QStringLiteral("Ingresos"), "list-add"),
        [&t] { t.CmdCKIngresos_Click(); });
    pulsacion(boton_marco_cajon(p.frmCashkeeper, QStringLiteral("CmdCKCambio"), QStringLiteral("Cambio"), "view-refresh"),
        [&t] { t.CmdCKCambio_Click(); });
    pulsacion(boton_marco_cajon(p.frmCashkeeper, QStringLiteral("cmdCKCerrar"), QStringLiteral("Cerrar"), "window-close"),
        [&t] { t.cmdCKCerrar_Click(); });
    centra_marco_cajon(p.frmCashkeeper, pantalla);
    return p;
}

void PanelesCajon::refresca(const TicketPantalla& t) const
{
    // The cash machine's change, under the waiter's right.
    if (frmCashkeeper)
        if (auto* cambio = frmCashkeeper->findChild<QPushButton*>(QStringLiteral("CmdCKCambio")))
            cambio->setEnabled(t.boton_habilitado(cambio->objectName()));
    for (const auto& [marco, visible] : { std::pair { frmCajon, t.frmCajonVisible },
             std::pair { frmCashkeeper, t.frmCashkeeperVisible } }) {
        if (!marco)
            continue;
        marco->setVisible(visible);
        // Puts the frame above its sibling widgets; with both flags set, frmCashkeeper comes last
        // and ends on top.
        if (visible)
            marco->raise();
    }
}

} // namespace vq::pos
