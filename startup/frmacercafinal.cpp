/*
 * Shows a modal about box with a description, the version and two buttons, one of which starts the
 * updater. The constructor fixes the size, creates and connects the controls, then calls Form_Load
 * to centre the box and write its texts. The version text comes from a free function that needs no
 * window.
 */
#include "startup/frmacercafinal.h"

#include "controls/briskobutton.h"
#include "core/empresa.h"
#include "core/mdlglobal.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace vq {

// Always gives three numbers and a closing dot. A missing or non-numeric part becomes 0, so "3.1"
// ends in "3.1.0.".
QString texto_version_acerca(const QString& version)
{
    return QStringLiteral("Morvel V %1.%2.%3.")
        .arg(version.section(u'.', 0, 0).toInt())
        .arg(version.section(u'.', 1, 1).toInt())
        .arg(version.section(u'.', 2, 2).toInt());
}

frmAcercaFinal::frmAcercaFinal(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcercaFinal"));
    setModal(true);
    // The size has to be set before Form_Load runs, because the centring there uses width() and
    // height().
    setFixedSize(twipsToPixels(QRect(0, 0, 6000, 3300)).size());
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDescription->setGeometry(twipsToPixels(QRect(240, 240, 5500, 900)));
    lblVersion = new QLabel(QStringLiteral("Morvel V "), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(twipsToPixels(QRect(240, 1300, 5500, 400)));
    cmdActualizar = new controls::BriskoButton(this, QStringLiteral("cmdActualizar"));
    cmdActualizar->setCaption(QStringLiteral("A&ctualizar"));
    // Coordinates are twips within the 6000 x 3300 box. This button ends at 2400 + 1600 = 4000 and
    // the next starts at 4150, leaving a gap of 150; a wider caption needs both moved.
    cmdActualizar->setGeometry(twipsToPixels(QRect(2400, 2300, 1600, 600)));
    cmdSalir = new controls::BriskoButton(this, QStringLiteral("cmdSalir"));
    cmdSalir->setCaption(QStringLiteral("&Aceptar"));
    cmdSalir->setGeometry(twipsToPixels(QRect(4150, 2300, 1600, 600)));
    connect(cmdActualizar, &controls::BriskoButton::Click, this, &frmAcercaFinal::cmdActualizar_Click);
    connect(cmdSalir, &controls::BriskoButton::Click, this, &frmAcercaFinal::cmdSalir_Click);
    Form_Load();
}

void frmAcercaFinal::Form_Load()
{
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
    setWindowTitle(QStringLiteral("Acerca de ") + nombre_programa());
    lblDescription->setText(QStringLiteral("Sistema Profesional para gestión de un bar, cafetería o restaurante."));
    lblVersion->setText(texto_version_acerca(QStringLiteral(VENQUOR_VERSION)));
}

// Looks in the folder given by ruta_aplicacion(), not the current one, and passes the running
// program's file name to the updater as its argument.
void frmAcercaFinal::cmdActualizar_Click()
{
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const QString& nombre : { QStringLiteral("Trevolingax"), QStringLiteral("Trevolingax.exe") }) {
        const QFileInfo fi(QDir(ruta_aplicacion()).filePath(nombre));
        // A file that exists but does not start is passed over and the next name is tried. The
        // message below appears once neither name has started.
        if (fi.isFile() && services().startProgram(fi.absoluteFilePath(), { programa }, true))
            return;
    }
    msgBox(QStringLiteral("No se encuentra el programa de actualización Trevolingax."), MsgIcon::Exclamation);
}

void frmAcercaFinal::cmdSalir_Click() { accept(); }

} // namespace vq
