/*
 * Provides two wait windows for long tasks and a dialog that picks a folder.
 * instala_ventana_espera registers the two wait objects, which live in the program context; each
 * builds its window on first use and follows it through a QPointer, so a window that has been
 * destroyed reads as null. In the picker the drive box and the folder list both move the current
 * path, m_ruta, through setRutaCarpetas. Aceptar copies that path into the result, and Eleccion
 * tells the caller whether the result counts.
 */
#include "startup/frmmensaje.h"
#include "platform/ui/iconos.h"

#include "platform/context.h"
#include "platform/settings.h"

#include "platform/windowservices.h"
#include "core/errores.h"
#include "core/estado.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vq {

// ---- Wait window

frmMensaje::frmMensaje(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmMensaje"));
    // About 4530 x 825 twips of client area.
    setFixedSize(302, 55);
    auto* fila = new QHBoxLayout(this);
    auto* icono = new QLabel(this);
    icono->setPixmap(themeIcon(QStringLiteral("dialog-information")).pixmap(32, 32));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    fila->addWidget(icono);
    fila->addWidget(Label1, 1);
}

void frmMensaje::showEvent(QShowEvent* e)
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
    QWidget::showEvent(e);
}

void VentanaEsperaQt::muestra(const QString& texto)
{
    if (!m_ventana)
        m_ventana = new frmMensaje;
    m_ventana->Label1->setText(texto);
    m_ventana->show();
    // repaint() draws at once. A task that starts right after this call keeps the event loop from
    // running, and the text would otherwise stay undrawn until the task ends.
    m_ventana->repaint();
}

void VentanaEsperaQt::oculta()
{
    // The QPointer turns null with the delete, so the next muestra builds a new window and a
    // second oculta does nothing.
    if (m_ventana)
        delete m_ventana.data();
}

VentanaEsperaQt::~VentanaEsperaQt() { delete m_ventana.data(); }

VentanaCancelableQt::~VentanaCancelableQt() { delete m_dialogo.data(); }

void VentanaCancelableQt::empieza(const QString& texto)
{
    if (!m_dialogo) {
        m_dialogo = new QProgressDialog(texto, QStringLiteral("Cancelar"), 0, 0);
        m_dialogo->setObjectName(QStringLiteral("frmEsperaCancelable"));
        m_dialogo->setWindowTitle(kAppTitle);
        m_dialogo->setWindowModality(Qt::ApplicationModal);
        // With a range of 0 to 0 the value 0 already equals the maximum, so with automatic reset
        // on, setValue(0) could reset and hide the dialog in the middle of the wait.
        m_dialogo->setAutoClose(false);
        m_dialogo->setAutoReset(false);
        m_dialogo->setMinimumWidth(420);
        // A short wait shows nothing; a longer one shows the dialog.
        m_dialogo->setMinimumDuration(400);
    }
    m_dialogo->setLabelText(texto);
    m_dialogo->setValue(0);
}

bool VentanaCancelableQt::sigue()
{
    // With no dialog, before empieza or after termina, the answer is true and the task goes on.
    if (!m_dialogo)
        return true;
    m_dialogo->setValue(0);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The events just handled may include the click on "Cancelar" or the end of the dialog itself,
    // so the pointer is tested again before it is used.
    return m_dialogo && !m_dialogo->wasCanceled();
}

void VentanaCancelableQt::termina() { delete m_dialogo.data(); }

void instala_ventana_espera()
{
    registra_ventana_espera(&context().part<VentanaEsperaQt>());
    registra_ventana_cancelable(&context().part<VentanaCancelableQt>());
}

// ---- Folder picker

QString unidad_de_carpeta(const QString& carpeta)
{
    // In "C:\Datos" the colon is at index 1, so left(2) gives "C:".
    const qsizetype p = carpeta.indexOf(u':');
    return p < 0 ? QString() : carpeta.left(p + 1);
}

frmCarpetas::frmCarpetas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCarpetas"));
    setWindowTitle(QStringLiteral("Seleccionar Carpeta"));
    setModal(true);

    driveCarpetas = new QComboBox(this);
    driveCarpetas->setObjectName(QStringLiteral("driveCarpetas"));
    for (const QFileInfo& d : QDir::drives())
        driveCarpetas->addItem(QDir::toNativeSeparators(d.absolutePath()));

    m_modelo = new QFileSystemModel(this);
    // Only "." is filtered out. The ".." entry stays and serves to go up: a double-click on it
    // gives a path such as "/datos/copias/..", which cleanPath shortens to "/datos".
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDot);
    m_modelo->setRootPath(QString());
    dirCarpetas = new QListView(this);
    dirCarpetas->setObjectName(QStringLiteral("dirCarpetas"));
    dirCarpetas->setModel(m_modelo);

    btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(driveCarpetas);
    v->addWidget(dirCarpetas, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    v->addLayout(botones);
    resize(360, 320);

    setRutaCarpetas(QDir::currentPath());
    connect(driveCarpetas, &QComboBox::currentIndexChanged, this, [this] { driveCarpetas_Change(); });
    connect(dirCarpetas, &QListView::doubleClicked, this, [this](const QModelIndex& i) {
        setRutaCarpetas(QDir::cleanPath(m_modelo->filePath(i)));
    });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
}

void frmCarpetas::setRutaCarpetas(const QString& ruta)
{
    // m_ruta keeps the text as it was passed, and that is what Aceptar returns; the absolute form
    // is used only to find the model index.
    m_ruta = ruta;
    dirCarpetas->setRootIndex(m_modelo->index(QDir(ruta).absolutePath()));
}

void frmCarpetas::showEvent(QShowEvent* e)
{
    // Centred in the main window's client area.
    if (auto* w = qobject_cast<QWidget*>(estado().FormularioPrincipal)) {
        const QRect r = w->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
    QDialog::showEvent(e);
    situa_carpeta_inicial();
}

void frmCarpetas::situa_carpeta_inicial()
{
    if (!m_carpeta.isEmpty()) {
        const QString unidad = unidad_de_carpeta(m_carpeta);
        if (!unidad.isEmpty()) {
            // Matching by prefix and without regard to case lets "c:" find the entry "C:\". The
            // signals are blocked because driveCarpetas_Change would first jump to the root of the
            // drive and might report an access error.
            const int i = driveCarpetas->findText(unidad, Qt::MatchStartsWith);
            if (i >= 0) {
                QSignalBlocker b(driveCarpetas);
                driveCarpetas->setCurrentIndex(i);
            }
        }
        setRutaCarpetas(m_carpeta);
    }
    services().processEvents();
}

void frmCarpetas::driveCarpetas_Change()
{
    const QString unidad = driveCarpetas->currentText();
    // A drive that cannot be reached leaves m_ruta and the folder list where they were.
    if (!QDir(unidad).exists()) {
        muestra_error(VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo ") + unidad));
        return;
    }
    setRutaCarpetas(unidad);
}

void frmCarpetas::btnAceptar_Click()
{
    m_resultado = m_ruta;
    m_eleccion = true;
    accept();
}

void frmCarpetas::btnCancelar_Click()
{
    // Clears what an earlier Aceptar on the same dialog may have left, so a cancelled choice never
    // returns an old folder.
    m_resultado.clear();
    m_eleccion = false;
    reject();
}

} // namespace vq
