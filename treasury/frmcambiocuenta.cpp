#include "treasury/frmcambiocuenta.h"

#include "core/errores.h"
#include "core/utilidades.h"
#include "forms/formularios.h"
#include "platform/windowservices.h"
#include "treasury/cambiocuenta.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vq::tesoreria {

frmCambioCuenta::frmCambioCuenta(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCambioCuenta"));
    setWindowTitle(QStringLiteral("Cambio de número de cuenta"));
    auto* raiz = new QVBoxLayout(this);
    auto* marco = new QGroupBox(QStringLiteral("&Datos Bancarios"), this);
    auto* rejilla = new QGridLayout(marco);
    const auto caja = [&](int columna, const char* nombre, const char* etiqueta, int ancho) {
        auto* e = new QLineEdit(marco);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(ancho);
        e->setText(QString(ancho, u'0'));
        e->setMinimumWidth(fontMetrics().horizontalAdvance(QString(ancho + 2, u'0')));
        e->installEventFilter(this);
        rejilla->addWidget(new QLabel(QString::fromUtf8(etiqueta), marco), 0, columna);
        rejilla->addWidget(e, 1, columna);
        return e;
    };
    txtEntidadFila = caja(0, "txtEntidadFila", "Entidad", 4);
    txtSucursalFila = caja(1, "txtSucursalFila", "Sucursal", 4);
    txtDCFila = caja(2, "txtDCFila", "DC", 2);
    txtCuentaFila = caja(3, "txtCuentaFila", "Cuenta", 10);
    raiz->addWidget(marco);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    raiz->addLayout(botones);
    connect(btnAceptar, &QPushButton::clicked, this, &frmCambioCuenta::btnAceptar_Click);
    connect(btnCancelar, &QPushButton::clicked, this, &frmCambioCuenta::btnCancelar_Click);
}

bool frmCambioCuenta::eventFilter(QObject* o, QEvent* e)
{
    // Only digits and control keys reach the four boxes.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int c = caracter_tecleado(k->text());
        if (c != 0 && !(k->modifiers() & Qt::ControlModifier) && filtra_tecla_numerica(c) == 0)
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmCambioCuenta::btnAceptar_Click()
{
    QString dc = txtDCFila->text();
    try {
        const ResultadoCambioCuenta r
            = guarda_cambio_cuenta(Recibo, txtEntidadFila->text(), txtSucursalFila->text(), dc, txtCuentaFila->text());
        txtDCFila->setText(dc);
        if (r == ResultadoCambioCuenta::DigitoIncorrecto)
            return; // the input stays for correction
        if (r == ResultadoCambioCuenta::NoExiste)
            msgBox(QStringLiteral("No se encontró el recibo %1. No se ha cambiado ninguna cuenta.").arg(Recibo),
                MsgIcon::Information, MsgButtons::Ok, windowTitle());
    } catch (const std::exception& e) {
        // Not stored: said, and the dialog stays for another try or Cancel.
        muestra_error_guardado(e);
        return;
    }
    accept();
}

void frmCambioCuenta::btnCancelar_Click() { reject(); }

} // namespace vq::tesoreria
