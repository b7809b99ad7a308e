/*
 * Builds the window and moves values between its boxes and the machine's shared state. Starting
 * and paying first gather the boxes into that state and then run its action. No click redraws the
 * window itself: the machine's al_cambiar callback does, and it is set here and cleared when the
 * window goes.
 */
#include "devices/ui/frmcashguard.h"

#include "devices/cashguard.h"
#include "platform/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vq::dispositivos {

namespace {
    // One row of a group: label at the left, box at the right. y is in twips from the top of
    // padre, not of the window.
    QLineEdit* caja_texto(QWidget* padre, const char* nombre, const QString& etiqueta, int y)
    {
        auto* l = new QLabel(etiqueta, padre);
        l->setGeometry(twipsToPixels(QRect(120, y, 2600, 300)));
        auto* t = new QLineEdit(padre);
        t->setObjectName(QString::fromLatin1(nombre));
        t->setGeometry(twipsToPixels(QRect(2800, y, 2400, 300)));
        return t;
    }
    QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QRect& twips)
    {
        auto* b = new QPushButton(texto, padre);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setGeometry(twipsToPixels(twips));
        return b;
    }
} // namespace

frmCashGuard::frmCashGuard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCashGuard"));
    setWindowTitle(QStringLiteral("CashGuard"));
    setFixedSize(twipsToPixels(QRect(0, 0, 5700, 4500)).size());

    auto* configuracion = new QGroupBox(QStringLiteral("Configuración"), this);
    configuracion->setGeometry(twipsToPixels(QRect(120, 120, 5400, 1900)));
    txtPort = caja_texto(configuracion, "txtPort", QStringLiteral("Puerto o Ruta para conectarse:"), 300);
    txtWsid = caja_texto(configuracion, "txtWsid", QStringLiteral("CR Id"), 700);
    txtCsid = caja_texto(configuracion, "txtCsid", QStringLiteral("Cashier Id"), 1100);
    cmdIniciarOcx
        = boton(configuracion, "cmdIniciarOcx", QStringLiteral("Inicar Cajon oxc"), QRect(120, 1480, 2500, 330));
    cmdSalirOcx = boton(configuracion, "cmdSalirOcx", QStringLiteral("Salir ocx"), QRect(2800, 1480, 2400, 330));

    auto* pagos = new QGroupBox(QStringLiteral("Pagos: "), this);
    pagos->setGeometry(twipsToPixels(QRect(120, 2160, 5400, 2200)));
    TxtDeuda = caja_texto(pagos, "TxtDeuda", QStringLiteral("Deuda:"), 300);
    txtNumFactura = caja_texto(pagos, "txtNumFactura", QStringLiteral("Numero de Factura:"), 700);
    txtDineroCajon = caja_texto(pagos, "txtDineroCajon", QStringLiteral("Dinero en Cajon:"), 1100);
    cmdPagar = boton(pagos, "cmdPagar", QStringLiteral("Pagar"), QRect(2800, 1600, 2400, 400));

    // The boxes are gathered first because the action works on the shared state. Leaving, below,
    // takes nothing from the boxes and skips this step.
    connect(cmdIniciarOcx, &QPushButton::clicked, this, [this] {
        recoge();
        frmCashGuard_datos().cmdIniciarOcx_Click();
    });
    connect(cmdSalirOcx, &QPushButton::clicked, this, [] { frmCashGuard_datos().cmdSalirOcx_Click(); });
    connect(cmdPagar, &QPushButton::clicked, this, [this] {
        recoge();
        frmCashGuard_datos().cmdPagar_Click();
    });
    // The window state loads once per run (Form_Load); the window shows it.
    frmCashGuard_datos();
    // The callback holds a bare pointer to this window and is a single slot: a window built later
    // takes it over from an earlier one.
    cashguard().al_cambiar = [this] { muestra(); };
    muestra();
}

// Without this the machine would call muestra on a destroyed window at its next change.
frmCashGuard::~frmCashGuard() { cashguard().al_cambiar = nullptr; }

// The money in the drawer is left out: it is only shown, never taken from its box.
void frmCashGuard::recoge()
{
    VentanaCashGuard& v = frmCashGuard_datos();
    v.txtPort = txtPort->text();
    v.txtWsid = txtWsid->text();
    v.txtCsid = txtCsid->text();
    v.TxtDeuda = TxtDeuda->text();
    v.txtNumFactura = txtNumFactura->text();
}

// The state also decides whether paying is possible, so the button is enabled or disabled here and
// nowhere else in the window.
void frmCashGuard::muestra()
{
    const VentanaCashGuard& v = cashguard().ventana;
    txtPort->setText(v.txtPort);
    txtWsid->setText(v.txtWsid);
    txtCsid->setText(v.txtCsid);
    TxtDeuda->setText(v.TxtDeuda);
    txtNumFactura->setText(v.txtNumFactura);
    txtDineroCajon->setText(v.txtDineroCajon);
    cmdPagar->setEnabled(v.cmdPagar_habilitado);
}

} // namespace vq::dispositivos
