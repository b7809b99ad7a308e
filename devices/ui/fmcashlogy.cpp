/*
 * Builds the console in code and ties it to the one shared connection object, which holds the real
 * state. A click copies the text to send into the connection, runs the button's method on it and
 * redraws the boxes. Changes that start in the connection arrive by its cambiado signal and redraw
 * them too.
 */
#include "devices/ui/fmcashlogy.h"

#include "devices/cashlogy.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vq::dispositivos {

fmCashLogy::fmCashLogy(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fmCashLogy"));
    setWindowTitle(QStringLiteral("CashLogy"));
    setFixedSize(twipsToPixels(QRect(0, 0, 8400, 6600)).size());
    auto etiqueta = [this](const QString& t, const QRect& r) { (new QLabel(t, this))->setGeometry(twipsToPixels(r)); };
    auto caja = [this](const char* nombre, const QRect& r) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setGeometry(twipsToPixels(r));
        return c;
    };
    etiqueta(QStringLiteral("IP remota"), QRect(120, 120, 1200, 300));
    txtIP = caja("txtIP", QRect(1400, 120, 2400, 300));
    etiqueta(QStringLiteral("Puerto"), QRect(4000, 120, 900, 300));
    txtPort = caja("txtPort", QRect(5000, 120, 1200, 300));
    TxtRespuesta = caja("TxtRespuesta", QRect(6300, 120, 1900, 300));
    TxtRespuesta->setReadOnly(true);
    txtSend = caja("txtSend", QRect(120, 540, 6000, 300));
    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    txtLog->setGeometry(twipsToPixels(QRect(120, 960, 8100, 3600)));

    ConexionCashlogy& c = conexion_cashlogy();
    // One row per button: object name, caption and the connection method it runs, so a new button
    // needs only a new row.
    struct Boton {
        const char* nombre;
        const char* texto;
        void (ConexionCashlogy::*accion)();
    };
    const Boton botones[] = {
        { "bntConnect", "Conectar", &ConexionCashlogy::bntConnect_Click },
        { "bntSend", "Enviar", &ConexionCashlogy::bntSend_Click },
        { "Command1", "INICIAR", &ConexionCashlogy::Command1_Click },
        { "Command2", "FINALIZAR", &ConexionCashlogy::Command2_Click },
        { "CmdAgregarCambio", "AÑADIR CAMBIO", &ConexionCashlogy::CmdAgregarCambio_Click },
        { "cmdCobrar2", "COBRAR", &ConexionCashlogy::cmdCobrar2_Click },
        { "CmdBackOffice", "BACKOFFICE", &ConexionCashlogy::CmdBackOffice_Click },
        { "cmdCerrarCaja", "Cerrar Caja", &ConexionCashlogy::cmdCerrarCaja_Click },
        { "CerrarCashlogy", "cerrar", &ConexionCashlogy::CerrarCashlogy_Click },
        { "Command4", "Command4", &ConexionCashlogy::Command4_Click },
    };
    int i = 0;
    for (const Boton& b : botones) {
        auto* boton = new QPushButton(QString::fromUtf8(b.texto), this);
        boton->setObjectName(QString::fromLatin1(b.nombre));
        // Five buttons to a row, in twips. The eighth has i = 7, so column 2 and row 1: x = 120 +
        // 2 * 1640 = 3400, y = 4700 + 600 = 5300.
        boton->setGeometry(twipsToPixels(QRect(120 + (i % 5) * 1640, 4700 + (i / 5) * 600, 1560, 480)));
        // Copied because the table is local to the constructor and is gone by the time a button is
        // clicked.
        const auto accion = b.accion;
        connect(boton, &QPushButton::clicked, this, [this, accion] {
            ConexionCashlogy& c = conexion_cashlogy();
            // Must come before the action, which sees the connection's fields and not the box.
            c.txtSend = txtSend->text();
            (c.*accion)();
            muestra();
        });
        ++i;
    }
    // With the window as receiver, Qt drops this link when the window is destroyed, though the
    // connection lives on.
    connect(&c, &ConexionCashlogy::cambiado, this, &fmCashLogy::muestra);
    muestra();
}

// Goes one way, from connection to window: whatever the boxes held is replaced.
void fmCashLogy::muestra()
{
    const ConexionCashlogy& c = conexion_cashlogy();
    txtIP->setText(c.txtIP);
    txtPort->setText(c.txtPort);
    TxtRespuesta->setText(c.TxtRespuesta);
    txtSend->setText(c.txtSend);
    txtLog->setPlainText(c.txtLog);
}

} // namespace vq::dispositivos
