/*
 * Builds the about dialog and fills it from the installation's settings, the version macro and the
 * running program's file name. The constructor creates the widgets with placeholder texts,
 * connects the two buttons and ends with Form_Load, which centres the window and replaces the
 * label texts. titulo_acerca and bloque_contacto_acerca read their settings through instalacion
 * and use a fixed text where o_defecto finds an empty value; neither needs a window to exist.
 */
#include "startup/frmacerca.h"

#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "core/sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace vq {

namespace {
QString instalacion(const char* clave)
{
    return settings().get(QStringLiteral("Instalación"), QString::fromUtf8(clave));
}
// An empty value counts as unset, so a setting stored blank also gets the default. A single space
// is not empty and is kept.
QString o_defecto(const QString& valor, const QString& defecto) { return valor.isEmpty() ? defecto : valor; }
} // namespace

QString titulo_acerca()
{
    return QStringLiteral("Acerca de ") + o_defecto(instalacion("NombrePrograma"), QStringLiteral("Morvel"))
        + QStringLiteral(" Quorvanta");
}

// Joins six entries in a fixed order: name, three address lines, phone and e-mail. The fax has no
// line of its own: it follows the phone after two spaces, and is not even read when the phone is
// empty.
QString bloque_contacto_acerca()
{
    QStringList lineas;
    lineas << o_defecto(instalacion("NombreEmpresa"), QStringLiteral("Morvel Quorvanta"));
    lineas << o_defecto(instalacion("DomicilioEmpresa1"), QStringLiteral("Servicio de atención a clientes"));
    lineas << o_defecto(instalacion("DomicilioEmpresa2"), QStringLiteral("Consulte a su distribuidor"));
    lineas << o_defecto(instalacion("DomicilioEmpresa3"), QStringLiteral(" "));
    const QString telefono = instalacion("TelefonoContacto");
    lineas << (telefono.isEmpty() ? QStringLiteral("Teléfono: consulte a su distribuidor")
                                  : telefono + QStringLiteral("  ") + instalacion("FaxContacto"));
    lineas << o_defecto(instalacion("EmailContacto"), QStringLiteral("soporte@venquor.invalid"));
    return lineas.join(u'\n');
}

// Positions are in pixels, at 15 twips each: 5730 / 15 = 382 wide and 3750 / 15 = 250 high.
frmAcerca::frmAcerca(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcerca"));
    // 5730 x 3750 twips
    resize(382, 250);
    lblVersion = new QLabel(QStringLiteral("Versión"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(70, 40, 290, 18);
    lblTitle = new QLabel(QStringLiteral("Fecha:"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(70, 12, 290, 22);
    lblDescription = new QLabel(QStringLiteral("Programa para Gestión de un Bar, Cafetería o Restaurante."), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setGeometry(70, 64, 290, 36);
    lblDescription->setWordWrap(true);
    lblDisclaimer = new QLabel(QStringLiteral("Advertencia: ..."), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setGeometry(12, 106, 250, 130);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdOK = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(276, 170, 94, 28);
    cmdOK->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("A&ctualizar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(276, 206, 94, 28);
    connect(cmdOK, &QPushButton::clicked, this, &frmAcerca::cmdOK_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAcerca::Command1_Click);
    // Must stay last: Form_Load writes to the labels created above and centres by the size set at
    // the top.
    Form_Load();
}

void frmAcerca::Form_Load()
{
    // Without a primary screen the window keeps its position. On a 1920 x 1080 screen at the
    // origin, the corner lands at (1920 - 382) / 2 = 769 and (1080 - 250) / 2 = 415; left and top
    // are added for a screen that starts elsewhere.
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
    const QString version = QStringLiteral(VENQUOR_VERSION);
    // Each part goes through toInt, so a missing or non-numeric part shows as 0 and leading zeros
    // go: "2.05" becomes "2.5.0".
    lblVersion->setText(QStringLiteral("Versión %1.%2.%3")
                            .arg(version.section(u'.', 0, 0).toInt())
                            .arg(version.section(u'.', 1, 1).toInt())
                            .arg(version.section(u'.', 2, 2).toInt()));
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    lblTitle->setText(dime_fichero_existente(QDir(programFolder()).filePath(programa)));
    lblDescription->setText(QStringLiteral("Sistema Profesional para gestión de un bar, cafetería o restaurante."));
    setWindowTitle(titulo_acerca());
    lblDisclaimer->setText(bloque_contacto_acerca());
}

void frmAcerca::cmdOK_Click() { accept(); }

// Searches the current folder, which Main sets to the program folder at start, so a later change
// of current folder moves the search too. The first executable match ends it, whatever
// startProgram returns.
void frmAcerca::Command1_Click()
{
    // The updater is an outside program; a missing one starts nothing.
    for (const QString& nombre : { QStringLiteral("Trevolingax"), QStringLiteral("Trevolingax.exe") }) {
        const QFileInfo fi(QDir::current().filePath(nombre));
        if (fi.isFile() && fi.isExecutable()) {
            services().startProgram(fi.absoluteFilePath(), {}, true);
            return;
        }
    }
}

void frmAcerca::StartSysInfo()
{
    MessageRequest m;
    m.text = QStringLiteral("System Information Is Unavailable At This Time");
    m.buttons = MsgButtons::Ok;
    services().messageBox(m);
}

bool frmAcerca::GetKeyValue(const QString&, const QString&, const QString&, QString& valor)
{
    // Cleared so that the caller does not go on using text left from an earlier call.
    valor.clear();
    return false;
}

} // namespace vq
