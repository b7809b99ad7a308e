/*
 * Shows the terminal's shifts as touchable tiles and turns a touch into entering or opening one.
 * The window holds only widgets and dialogs; InicioTicket reads the shifts, decides what a touch
 * does and writes the result. The constructor fills the dialogos callbacks, Form_Load asks the
 * logic for its tiles and builds one button and two labels for each, and a touch passes the tile's
 * index back together with those callbacks. The window closes as a choice only when the logic
 * reports that a shift was entered.
 */
#include "pos/ticket/frminicioticket.h"

#include "core/errores.h"
#include "core/formato.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/currency.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "pos/dialogos/frmcantidadprecio.h"
#include "pos/personal/frmelegircamarero.h"
#include "zumbel/pngbutton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace vq::pos {

namespace {
    // The opening amount: the shifts' own amount dialog when it is there (one
    // window for the whole run, never deleted here), otherwise the touch
    // keypad, starting from the amount last typed for the shift
    // ("Tickets"/"saldoinicial" and the shift's code).
    std::optional<Currency> pide_importe_inicial(QWidget* padre)
    {
        // This branch always yields an amount, so only the keypad below can return nothing and
        // stop the opening. The dialog belongs to the form registry, hence the plain pointer.
        if (hay_formulario(QStringLiteral("frmIntroducirImporte"))) {
            QWidget* d = crea_formulario(QStringLiteral("frmIntroducirImporte"));
            d->setWindowTitle(QStringLiteral("Elija el importe inicial de la caja"));
            muestra_modal(d);
            // The amount of its last Accept, 0 before any.
            const QVariant r = lee_salida(d, SalidaVentana::Resultado);
            return r.canConvert<Currency>() ? r.value<Currency>() : Currency();
        }
        // InicioTicket::toca stores UltimoTurno before it calls this, so the key names the shift
        // being opened: for code 3 it is "saldoinicial3".
        const QString clave
            = QStringLiteral("saldoinicial") + settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"));
        QString inicial = settings().get(QStringLiteral("Tickets"), clave);
        if (inicial.isEmpty())
            inicial = QStringLiteral("0");
        const std::optional<QString> r = pide_numero(QStringLiteral("2"), {}, inicial, padre);
        if (!r)
            return std::nullopt;
        // Stored as typed and before it is parsed, so even text that is not an amount is offered
        // again the next time.
        settings().save(QStringLiteral("Tickets"), clave, *r);
        // The keypad writes the amount as its currency does ("1.500,00").
        const std::optional<Currency> importe = lee_importe(*r);
        // The message is shown here because toca ends silently when this function returns nothing.
        if (!importe)
            msgBox(QStringLiteral("Debe seleccionar un valor numérico"));
        return importe;
    }
} // namespace

frmInicioTicket::frmInicioTicket(QWidget* parent)
    : DialogoTactil(pixelsToTwips(628), pixelsToTwips(394), QStringLiteral("Entrada de Turno"), parent)
{
    setObjectName(QStringLiteral("frmInicioTicket"));
    setFixedSize(628, 394);
    m_p = new QWidget(this);
    m_p->setObjectName(QStringLiteral("p"));
    m_p->setGeometry(5, 0, 618, 303);
    m_p->setAutoFillBackground(true);
    QPalette pal = m_p->palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    m_p->setPalette(pal);
    m_cmdAbrirCajon = boton_color(
        this, QStringLiteral("cmdAbrirCajon"), QStringLiteral("A&brir cajón"), QRect(5, 310, 90, 76), 100, 0, 81);
    m_btnCancelar = boton_color(
        this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), QRect(535, 310, 90, 76), 181, 26, 8);
    connect(m_cmdAbrirCajon, &zumbel::PNGButton::Click, this, &frmInicioTicket::cmdAbrirCajon_Click);
    connect(m_btnCancelar, &zumbel::PNGButton::Click, this, &frmInicioTicket::btnCancelar_Click);
    // Plain function members rather than direct calls, so a test can replace them after
    // construction; toca receives them with each touch.
    dialogos.elige_camarero = [this] { return elige_camarero(this); };
    dialogos.pide_importe = [this] { return pide_importe_inicial(this); };
    dialogos.muestra_turnos = [] {
        if (!hay_formulario(QStringLiteral("frmTurnos")))
            return;
        // Unlike the amount dialog, this window is created for one showing and destroyed when the
        // callback returns.
        std::unique_ptr<QWidget> t = crea_formulario_propio(QStringLiteral("frmTurnos"));
        muestra_modal(t.get());
    };
}

void frmInicioTicket::Form_Load()
{
    m_logica.carga();
    // A working copy: the placeholder added below never reaches the logic, whose own list stays
    // empty.
    QVector<TurnoTile> turnos = m_logica.turnos();
    if (turnos.isEmpty()) {
        // The designed tile alone, uncoloured.
        TurnoTile t { QStringLiteral("0"), QStringLiteral("Turno"), QString() };
        coloca_tile(t, 0, nullptr);
        turnos << t;
    }
    // Tile i is entry i of the logic's list, and the click handler captures that index by value.
    // Position and order must therefore stay the same in both.
    for (int i = 0; i < turnos.size(); ++i) {
        const TurnoTile& t = turnos[i];
        auto* tile = new QPushButton(m_p);
        tile->setObjectName(QStringLiteral("pTurnos%1").arg(i));
        tile->setGeometry(t.tile);
        tile->setFlat(true);
        // Asks the logic's list, not the copy, which by now always has at least one entry.
        if (!m_logica.turnos().isEmpty())
            tile->setStyleSheet(t.abierto() ? QStringLiteral("background-color: rgb(0, 255, 0); border: none;")
                                            : QStringLiteral("background-color: rgb(255, 0, 0); border: none;"));
        auto* codigo = new QLabel(t.codigo, m_p);
        codigo->setGeometry(t.tile.left(), t.topCodigo, 100, 16);
        auto* nombre = new QLabel(t.nombre, m_p);
        nombre->setGeometry(t.tile.left(), t.topNombre, 100, 16);
        connect(tile, &QPushButton::clicked, this, [this, i] { pTurnos_Click(i); });
        m_pTurnos << tile;
        m_lCodigo << codigo;
        m_lNombre << nombre;
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    escala_tactil();
    centra_formulario();
    vigila_teclas();
}

void frmInicioTicket::pTurnos_Click(int i)
{
    bool entrado = false;
    try {
        // Stays false if the call throws, so after a read or write error the window remains open
        // and the shift can be touched again.
        entrado = m_logica.toca(i, dialogos);
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
    if (entrado) {
        // Set before closing, so that the dialog ends as a choice made and not as a cancellation.
        m_Eleccion = true;
        cierra_dialogo();
    }
}

void frmInicioTicket::cmdAbrirCajon_Click()
{
    try {
        m_logica.abre_cajon();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmInicioTicket::btnCancelar_Click()
{
    // Entrada is what the caller reads after the window closes, so it is cleared explicitly on
    // this way out.
    m_logica.Entrada = false;
    cancela_eleccion();
}

bool frmInicioTicket::Form_KeyDown(QKeyEvent* e) { return mueve_foco_intro_esc(e); }

} // namespace vq::pos
