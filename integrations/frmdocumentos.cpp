#include "integrations/frmdocumentos.h"

#include "controls/briskobutton.h"
#include "core/estado.h"
#include "core/sistema.h"
#include "forms/formularios.h"
#include "platform/windowservices.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vq::integraciones {

namespace {

    controls::BriskoButton* boton_documentos(QWidget* padre, const char* nombre, const QString& rotulo)
    {
        auto* b = new controls::BriskoButton(padre, QString::fromUtf8(nombre));
        b->setObjectName(QString::fromUtf8(nombre));
        b->setCaption(rotulo);
        b->setMinimumSize(130, 34);
        return b;
    }

    QLabel* etiqueta_registro(QWidget* padre, const char* nombre)
    {
        auto* l = new QLabel(padre);
        l->setObjectName(QString::fromUtf8(nombre));
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        l->setFont(f);
        l->setWordWrap(true);
        return l;
    }

} // namespace

frm_Documentos::frm_Documentos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Documentos"));
    setWindowTitle(QStringLiteral("Documentos Personalizados"));
    resize(640, 440);
    auto* raiz = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    raiz->addWidget(SSTab1);

    // Crear Documento
    auto* crear = new QWidget(SSTab1);
    auto* lc = new QVBoxLayout(crear);
    lbl_texto = etiqueta_registro(crear, "lbl_texto");
    lc->addWidget(lbl_texto);
    lc->addWidget(new QLabel(QStringLiteral("Plantillas:"), crear));
    FileRegistro = new QListWidget(crear);
    FileRegistro->setObjectName(QStringLiteral("FileRegistro"));
    lc->addWidget(FileRegistro, 1);
    auto* bc = new QHBoxLayout;
    btnAgregarPlantilla = boton_documentos(crear, "btnAgregarPlantilla", QStringLiteral("Agregar Plantilla"));
    cmdProcesar = boton_documentos(crear, "cmdProcesar", QStringLiteral("&Generar"));
    cmdExit = boton_documentos(crear, "cmdExit", QStringLiteral("Salir"));
    bc->addWidget(btnAgregarPlantilla);
    bc->addStretch(1);
    bc->addWidget(cmdProcesar);
    bc->addWidget(cmdExit);
    lc->addLayout(bc);
    SSTab1->addTab(crear, QStringLiteral("Crear Documento"));

    // Documentos Generados
    auto* creados = new QWidget(SSTab1);
    auto* lg = new QVBoxLayout(creados);
    lbl_texto2 = etiqueta_registro(creados, "lbl_texto2");
    lg->addWidget(lbl_texto2);
    FileCreados = new QListWidget(creados);
    FileCreados->setObjectName(QStringLiteral("FileCreados"));
    lg->addWidget(FileCreados, 1);
    auto* bg = new QHBoxLayout;
    btnVerPDF = boton_documentos(creados, "btnVerPDF", QStringLiteral("Ver PDF"));
    BtnEnviarMail = boton_documentos(creados, "BtnEnviarMail", QStringLiteral("&E-Mail"));
    bg->addStretch(1);
    bg->addWidget(btnVerPDF);
    bg->addWidget(BtnEnviarMail);
    lg->addLayout(bg);
    SSTab1->addTab(creados, QStringLiteral("Documentos Generados"));

    // The status panel, over the tabs while a generation runs and after it.
    FrmEstado = new QFrame(this);
    FrmEstado->setObjectName(QStringLiteral("FrmEstado"));
    FrmEstado->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    FrmEstado->setAutoFillBackground(true);
    auto* le = new QVBoxLayout(FrmEstado);
    le->addStretch(1);
    lblMensaje = new QLabel(QStringLiteral("Procesando..."), FrmEstado);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setAlignment(Qt::AlignCenter);
    QFont fm = lblMensaje->font();
    fm.setBold(true);
    fm.setPointSizeF(fm.pointSizeF() * 1.3);
    lblMensaje->setFont(fm);
    le->addWidget(lblMensaje);
    progreso = new QProgressBar(FrmEstado);
    progreso->setObjectName(QStringLiteral("progreso"));
    le->addWidget(progreso);
    le->addStretch(1);
    auto* be = new QHBoxLayout;
    btnEmail = boton_documentos(FrmEstado, "btnEmail", QStringLiteral("&E-Mail"));
    btnPDF = boton_documentos(FrmEstado, "btnPDF", QStringLiteral("Ver PDF"));
    cmdAceptar = boton_documentos(FrmEstado, "cmdAceptar", QStringLiteral("&Aceptar"));
    be->addStretch(1);
    be->addWidget(btnEmail);
    be->addWidget(btnPDF);
    be->addWidget(cmdAceptar);
    le->addLayout(be);
    FrmEstado->hide();

    connect(btnAgregarPlantilla, &controls::BriskoButton::Click, this, &frm_Documentos::btnAgregarPlantilla_Click);
    connect(cmdProcesar, &controls::BriskoButton::Click, this, &frm_Documentos::cmdProcesar_Click);
    connect(cmdExit, &controls::BriskoButton::Click, this, &frm_Documentos::cmdExit_Click);
    connect(btnVerPDF, &controls::BriskoButton::Click, this, &frm_Documentos::btnVerPDF_Click);
    connect(FileCreados, &QListWidget::itemDoubleClicked, this, &frm_Documentos::btnVerPDF_Click);
    connect(BtnEnviarMail, &controls::BriskoButton::Click, this, &frm_Documentos::BtnEnviarMail_Click);
    connect(btnPDF, &controls::BriskoButton::Click, this, &frm_Documentos::btnPDF_Click);
    connect(btnEmail, &controls::BriskoButton::Click, this, &frm_Documentos::btnEmail_Click);
    connect(cmdAceptar, &controls::BriskoButton::Click, this, &frm_Documentos::cmdAceptar_Click);
}

frm_Documentos::~frm_Documentos() = default;

void frm_Documentos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
}

void frm_Documentos::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (FrmEstado && SSTab1)
        FrmEstado->setGeometry(SSTab1->geometry());
}

void frm_Documentos::Form_Load()
{
    m_logica = std::make_unique<LogicaDocumentos>(m_tabla, m_codigo);
    try {
        m_logica->carga();
    } catch (const std::exception& e) {
        msgBox(QString::fromUtf8(e.what()), MsgIcon::Critical);
    }
    FrmEstado->setGeometry(SSTab1->geometry());
    carga_creados();
    cargarRegistros();
    lbl_texto->setText(m_logica->etiqueta());
    lbl_texto2->setText(m_logica->etiqueta());
}

void frm_Documentos::cargarRegistros()
{
    FileRegistro->clear();
    if (!m_logica)
        return;
    FileRegistro->addItems(m_logica->plantillas());
    if (FileRegistro->count() > 0)
        FileRegistro->setCurrentRow(0);
}

void frm_Documentos::carga_creados()
{
    FileCreados->clear();
    if (!m_logica)
        return;
    FileCreados->addItems(m_logica->documentos());
    if (FileCreados->count() > 0)
        FileCreados->setCurrentRow(0);
}

QString frm_Documentos::creado_elegido() const
{
    const QListWidgetItem* i = FileCreados->currentItem();
    if (!i || !m_logica)
        return {};
    return une_ruta(m_logica->CarpetaDocumentos, i->text());
}

void frm_Documentos::btnAgregarPlantilla_Click()
{
    if (!m_logica)
        return;
    FileDialogRequest r;
    r.title = QStringLiteral("Agregar Plantilla");
    r.filter = QStringLiteral("Archivos Word (*.doc)|*.doc");
    const auto elegido = services().openFile(r, false);
    if (!elegido || elegido->files.isEmpty())
        return;
    if (!m_logica->agrega_plantilla(elegido->files.first())) {
        msgBox(QStringLiteral("No se puede copiar la plantilla %1.").arg(QDir::toNativeSeparators(elegido->files.first())),
            MsgIcon::Critical);
        return;
    }
    cargarRegistros();
    vuelve_carpeta_trabajo();
}

void frm_Documentos::cmdProcesar_Click()
{
    if (!m_logica)
        return;
    btnEmail->hide();
    cmdAceptar->hide();
    btnPDF->hide();
    progreso->setRange(0, 0);
    progreso->setValue(0);
    lblMensaje->setText(m_logica->Mensaje);
    FrmEstado->setGeometry(SSTab1->geometry());
    FrmEstado->show();
    FrmEstado->raise();
    services().setBusy(true);
    services().processEvents();
    const QListWidgetItem* elegida = FileRegistro->currentItem();
    try {
        m_logica->genera(elegida ? elegida->text() : QString(), [this](int maximo, int valor) {
            progreso->setRange(0, std::max(0, maximo));
            progreso->setValue(valor);
        });
    } catch (const std::exception& e) {
        services().setBusy(false);
        msgBox(QString::fromUtf8(e.what()), MsgIcon::Critical);
    }
    services().setBusy(false);
    lblMensaje->setText(m_logica->Mensaje);
    if (progreso->maximum() == 0)
        progreso->setRange(0, 1);
    carga_creados();
    btnEmail->show();
    btnPDF->show();
    cmdAceptar->show();
}

void frm_Documentos::cmdExit_Click() { close(); }

void frm_Documentos::btnVerPDF_Click()
{
    const QString f = creado_elegido();
    if (!f.isEmpty())
        abre_con_shell(f, QStringLiteral("open"));
}

void frm_Documentos::btnPDF_Click()
{
    if (m_logica && !m_logica->UltimoPdf.isEmpty())
        abre_con_shell(m_logica->UltimoPdf, QStringLiteral("open"));
}

void frm_Documentos::envia_correo(const QString& adjunto)
{
    if (!m_logica)
        return;
    estado().DestinatarioCorreo = m_logica->correo();
    estado().AdjuntoCorreo = adjunto;
    // The mail window may delete itself when it closes.
    QPointer<QWidget> w = crea_formulario(QStringLiteral("frmCorreos"));
    if (auto* d = qobject_cast<QDialog*>(w.data()))
        d->exec();
    delete w.data();
}

void frm_Documentos::btnEmail_Click() { envia_correo(m_logica ? m_logica->UltimoPdf : QString()); }

void frm_Documentos::BtnEnviarMail_Click() { envia_correo(creado_elegido()); }

void frm_Documentos::cmdAceptar_Click() { FrmEstado->hide(); }

} // namespace vq::integraciones
