/*
 * Makes the windows of the point of sale available by name, so that callers can open them without
 * knowing their classes. registra_modulo first installs the question dialog and the shift devices,
 * then hands over one creating function per name. The two keyboards need more than creation:
 * EntradasDialogoTactil carries properties set by the caller into the dialog at its first show,
 * and the answers back out when it finishes.
 */
#include "pos/registro.h"

#include "forms/formularios.h"
#include "pos/dialogos/frmbuscar.h"
#include "pos/dialogos/frmclienteticket.h"
#include "pos/dialogos/frmclientetickettacss.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/personal/frmcontrolpresencia.h"
#include "pos/division/frmdividirticket.h"
#include "pos/personal/frmelegircamarero.h"
#include "pos/ticket/frminicioticket.h"
#include "pos/ticket/inicioticket.h"
#include "pos/personal/frmelegircamarerotarjeta.h"
#include "pos/personal/frminformecontrolpersonal.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/pantalla/organizarmenutpv.h"
#include "pos/dialogos/frmcantidadprecio.h"
#include "pos/dialogos/frmpreguntacontrasena.h"
#include "pos/dialogos/frmteclado.h"
#include "pos/cobro/frmterminarticketso.h"
#include "forms/entradas.h"

#include <QEvent>
#include <functional>

namespace vq::pos {

namespace {
    // A touch dialog opened by name: the inputs its caller set as properties
    // are taken as it first shows, and its answers are left as the outputs
    // Eleccion and Resultado1 when it closes.
    class EntradasDialogoTactil : public QObject {
    public:
        // The dialog is the parent and owns this object, which is why the functions below can
        // create it without keeping the pointer.
        EntradasDialogoTactil(DialogoTactil* dialogo, std::function<void()> aplica)
            : QObject(dialogo)
            , m_aplica(std::move(aplica))
        {
            // An event filter sees the Show event before the dialog's own handler does, so the
            // inputs are in place when that handler runs.
            dialogo->installEventFilter(this);
            // finished is emitted on accepting and on rejecting alike, so the outputs are written
            // in both cases and Eleccion tells them apart.
            connect(dialogo, &QDialog::finished, this, [dialogo] {
                pon_salida(dialogo, SalidaVentana::Eleccion, dialogo->Eleccion());
                pon_salida(dialogo, SalidaVentana::Resultado1, dialogo->Resultado1());
            });
        }

    protected:
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show && m_aplica) {
                // Taken out and cleared before the call: a later show, or one raised while the
                // function runs, does not apply the inputs again over what the user has typed.
                auto aplica = std::move(m_aplica);
                m_aplica = nullptr;
                aplica();
            }
            // The event is only watched; returning false lets it go on to the dialog.
            return false;
        }

    private:
        std::function<void()> m_aplica;
    };

    QWidget* teclado_numerico_por_nombre()
    {
        auto* d = new frmCantidadPrecio;
        // Reading waits for the first show because the caller can set its properties only after
        // this function has returned the window.
        new EntradasDialogoTactil(d, [d] {
            d->modelo = lee_entrada(d, EntradaVentana::modelo).toString();
            const QVariant numero = d->property("etiNumero");
            // An invalid value means that the property was never set; the dialog then keeps the
            // label it has.
            if (numero.isValid())
                d->setEtiNumero(numero.toString());
        });
        return d;
    }

    QWidget* teclado_por_nombre()
    {
        auto* d = new frmTeclado;
        new EntradasDialogoTactil(d, [d] {
            d->modelo = lee_entrada(d, EntradaVentana::modelo).toString();
            // Taken without a check: if the property was not set, the conversion gives an empty
            // text.
            d->TextoInicial = d->property("TextoInicial").toString();
        });
        return d;
    }
} // namespace

void registra_modulo()
{
    // Passes a question, its title and its default answer on to pide_respuesta and returns what
    // that gives.
    registra_pregunta([](const QString& pregunta, const QString& titulo, const QString& defecto) {
        return pide_respuesta(pregunta, titulo, defecto);
    });
    // The drawer and the cash machines that the shift window and the ticket
    // screen's drawer button reach.
    instala_dispositivos_turno(dispositivos_turno_reales());
    // The text is the key a window is asked for by, so it must stay the same if a class is
    // renamed. Each function makes a new window per call.
    registra_formulario(QStringLiteral("frmCantidadPrecio"), teclado_numerico_por_nombre);
    registra_formulario(QStringLiteral("frmTeclado"), teclado_por_nombre);
    registra_formulario(QStringLiteral("frmBuscar"), [] { return new frmBuscar; });
    registra_formulario(QStringLiteral("frmClienteTicket"), [] { return new frmClienteTicket; });
    registra_formulario(QStringLiteral("frmClienteTicketTacSS"), [] { return new frmClienteTicketTacSS; });
    registra_formulario(QStringLiteral("frmComedor"), [] { return new frmComedor; });
    registra_formulario(QStringLiteral("frmInicioTicket"), [] { return new frmInicioTicket; });
    registra_formulario(QStringLiteral("frmTicket1024So"), [] { return new frmTicket1024So; });
    registra_formulario(QStringLiteral("frmTerminarTicketso"), [] { return new frmTerminarTicketso; });
    registra_formulario(QStringLiteral("frmCashDroERROR"), [] { return new frmCashDroERROR; });
    registra_formulario(QStringLiteral("frmDividirTicket"), [] { return new frmDividirTicket; });
    registra_formulario(QStringLiteral("frmElegirCamarero"), [] { return new frmElegirCamarero; });
    registra_formulario(QStringLiteral("frmElegirCamareroTarjeta"), [] { return new frmElegirCamareroTarjeta; });
    registra_formulario(QStringLiteral("frmControlPresencia"), [] { return new frmControlPresencia; });
    registra_formulario(QStringLiteral("FrmInformeControlPersonal"), [] { return new FrmInformeControlPersonal; });
    registra_formulario(QStringLiteral("OrganizarMenuTpv"), [] { return new OrganizarMenuTpv; });
}

} // namespace vq::pos
