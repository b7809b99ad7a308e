/*
 * Puts up a frameless window in the middle of the primary screen, showing either a configured
 * picture or a gradient with drawn titles, and closes it after one timeout or on a click or key.
 * The constructor runs Form_Load before it starts Timer1, so the five seconds count from the end
 * of the load work. Form_Load fills lblVersion and m_imagen, which paintEvent reads at each
 * drawing. Both ways out end in accept, so the dialog result does not tell a timeout from a key.
 */
#include "startup/frminicio.h"

#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "core/estado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace vq {

frmInicio::frmInicio(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmInicio"));
    setModal(true);
    // 7200 x 4800 twips
    resize(480, 320);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmInicio::Timer1_Timer);
    Form_Load();
    Timer1->start();
}

void frmInicio::Form_Load()
{
    estado().CapturaErrores = true;
    QDir::setCurrent(programFolder());

    // From here on a failing step is skipped.
    for (const QString& nombre : { QStringLiteral("Trevolingax"), QStringLiteral("Trevolingax.exe") }) {
        const QString ruta = inProgramFolder(nombre);
        QFileInfo fi(ruta);
        // A file without execute permission is passed over and the next name is tried. The first
        // that qualifies ends the loop, so at most one updater starts.
        if (fi.isFile() && fi.isExecutable()) {
            services().startProgram(ruta, {}, true);
            break;
        }
    }

    const QString version = QStringLiteral(VENQUOR_VERSION);
    // toInt() turns each part into a plain number and a missing part into 0, so "4.07" is shown as
    // "Versión 4.7.0".
    lblVersion = QStringLiteral("Versión %1.%2.%3")
                     .arg(version.section(u'.', 0, 0).toInt())
                     .arg(version.section(u'.', 1, 1).toInt())
                     .arg(version.section(u'.', 2, 2).toInt());

    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }

    // A picture of the installation's choice replaces the built-in face.
    m_imagen = QPixmap();
    const QString grafico = settings().get(QStringLiteral("Instalación"), QStringLiteral("GraficoInicio"));
    // A file that cannot be decoded leaves m_imagen null, and paintEvent then draws the gradient.
    if (!grafico.isEmpty() && QFileInfo(grafico).isFile())
        m_imagen.load(grafico);
    update();
}

void frmInicio::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_imagen.isNull()) {
        p.drawPixmap(rect(), m_imagen);
    } else {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
        g.setColorAt(1, QColor(0x0b, 0x16, 0x26));
        p.fillRect(rect(), g);
        p.setPen(Qt::white);
        QFont f = font();
        f.setPointSize(28);
        f.setBold(true);
        p.setFont(f);
        p.drawText(rect().adjusted(0, 0, 0, -60), Qt::AlignCenter, QStringLiteral("Venquor"));
        f.setPointSize(11);
        f.setBold(false);
        p.setFont(f);
        p.drawText(rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, QStringLiteral("Morvel Quorvanta"));
    }
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(12, 0, -12, -10), Qt::AlignRight | Qt::AlignBottom, lblVersion);
}

void frmInicio::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    update();
}

void frmInicio::mousePressEvent(QMouseEvent*) { Form_Click(); }

void frmInicio::keyPressEvent(QKeyEvent*) { Form_Click(); }

void frmInicio::Form_Click()
{
    // Without this stop, Timer1_Timer could accept the dialog while the queued accept is still
    // waiting.
    Timer1->stop();
    // Closed from the event loop: a click or key that reaches the window
    // before its modal loop runs would otherwise hide it with nothing left
    // to end that loop.
    QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
}

void frmInicio::Timer1_Timer() { accept(); }

} // namespace vq
