/*
 * Builds a form that brings data from another company's file into the open company, by copying one
 * master table or by transferring pending payments, collections and delivery notes. The
 * constructor lays out widgets and signals, while the first show fills the lists and opens the
 * company database if the application state holds none. Both processes take the source path from
 * bdCampo0, ask for confirmation and write to the database in estado(), with progress returned
 * through callbacks that move a shared bar. One event filter handles Enter, Escape and the focus
 * of the path box for the whole form.
 */
#include "integrations/frmimportaciondatos.h"

#include "controls/briskobutton.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "forms/formularios.h"
#include "forms/mensajeestado.h"
#include "forms/ventanas.h"
#include "integrations/importacion.h"
#include "platform/paths.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vq::integraciones {

namespace {
    const QString kTituloImportacion = QStringLiteral("Importación de Datos de otras Empresas");
    const QString kSinOrigen = QStringLiteral("Debe elegir alguna empresa de origen para importar.");

    // Shared by the form's three large buttons. When the theme lacks the icon, the button is left
    // with its caption alone.
    controls::BriskoButton* boton_importacion(
        QWidget* padre, const QString& nombre, const QString& rotulo, const QString& imagen)
    {
        auto* b = new controls::BriskoButton(padre, nombre);
        b->setCaption(rotulo);
        const QIcon icono = themeIcon(imagen);
        if (!icono.isNull())
            b->setPicture(icono.pixmap(24, 24));
        b->setMinimumSize(twipsToPixels(1500), twipsToPixels(600));
        return b;
    }

} // namespace

frmImportacionDatos::frmImportacionDatos(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImportacionDatos"));
    setWindowTitle(kTituloImportacion);
    auto* raiz = new QVBoxLayout(this);

    auto* arriba = new QHBoxLayout;
    auto* marco = new QGroupBox(QStringLiteral("Empresa de origen"), this);
    auto* lo = new QGridLayout(marco);
    lo->addWidget(new QLabel(QStringLiteral("Fichero:"), marco), 0, 0);
    bdCampo0 = new QLineEdit(marco);
    bdCampo0->setObjectName(QStringLiteral("bdCampo0"));
    lo->addWidget(bdCampo0, 0, 1, 1, 3);
    btnAbrir = new QToolButton(marco);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir0"));
    btnAbrir->setToolTip(QStringLiteral("Busca un archivo de empresa"));
    // The theme may have no such icon; the dots then keep the button from appearing blank.
    const QIcon abrir = themeIcon(QStringLiteral("document-open"));
    if (abrir.isNull())
        btnAbrir->setText(QStringLiteral("..."));
    else
        btnAbrir->setIcon(abrir);
    lo->addWidget(btnAbrir, 0, 4);
    // Decoded as UTF-8 below because "Código:" and "Año:" hold multi-byte characters, so this
    // source must stay saved in that encoding. The order matches the indexes filled in
    // actualiza_emp_origen.
    const char* rotulos[] = { "Código:", "Nombre:", "R.Social:", "Año:" };
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(rotulos[i]), marco);
        etiNombre[size_t(i)] = new QLabel(marco);
        etiNombre[size_t(i)]->setObjectName(QStringLiteral("etiNombre%1").arg(i));
        etiNombre[size_t(i)]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        etiNombre[size_t(i)]->setMinimumWidth(twipsToPixels(i == 0 || i == 3 ? 900 : 3000));
        // Lays the four pairs out two per row below the path box. For i = 1, row 1 and column 2
        // hold the caption, and the value takes columns 3 and 4; for i = 2, row 2 and column 0
        // hold the caption, and the value takes column 1 alone.
        const int fila = 1 + i / 2;
        const int col = (i % 2) * 2;
        lo->addWidget(l, fila, col);
        lo->addWidget(etiNombre[size_t(i)], fila, col + 1, 1, col == 0 ? 1 : 2);
    }
    lo->setColumnStretch(3, 1);
    arriba->addWidget(marco, 1);
    btnCerrar = boton_importacion(
        this, QStringLiteral("btnCerrar"), QStringLiteral("Salir"), QStringLiteral("application-exit"));
    arriba->addWidget(btnCerrar, 0, Qt::AlignTop);
    raiz->addLayout(arriba);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* ficheros = new QWidget(SSTab1);
    auto* lf = new QHBoxLayout(ficheros);
    auto* marcoDatos = new QGroupBox(QStringLiteral("Datos a importar"), ficheros);
    auto* ld = new QVBoxLayout(marcoDatos);
    comFichero = new QComboBox(marcoDatos);
    comFichero->setObjectName(QStringLiteral("comFichero"));
    ld->addWidget(comFichero);
    ld->addStretch();
    lf->addWidget(marcoDatos, 1);
    auto* marcoOpciones = new QGroupBox(QStringLiteral("Opciones"), ficheros);
    auto* lp = new QVBoxLayout(marcoOpciones);
    lp->addWidget(
        new QLabel(QStringLiteral("Sobreescribir si el código del fichero de origen coincide:"), marcoOpciones));
    comSobreescribir = new QComboBox(marcoOpciones);
    comSobreescribir->setObjectName(QStringLiteral("comSobreescribir"));
    lp->addWidget(comSobreescribir);
    chkPrecios = new QCheckBox(QStringLiteral("Solo actualizar Precios de Venta"), marcoOpciones);
    chkPrecios->setObjectName(QStringLiteral("chkPrecios"));
    lp->addWidget(chkPrecios);
    chkResumen = new QCheckBox(QStringLiteral("Mostrar resumen al finalizar"), marcoOpciones);
    chkResumen->setObjectName(QStringLiteral("chkResumen"));
    chkResumen->setChecked(true);
    lp->addWidget(chkResumen);
    lf->addWidget(marcoOpciones, 2);
    btnProcesar = boton_importacion(
        ficheros, QStringLiteral("btnProcesar"), QStringLiteral("&Procesar"), QStringLiteral("document-import"));
    lf->addWidget(btnProcesar, 0, Qt::AlignBottom);
    SSTab1->addTab(ficheros, QStringLiteral("Ficheros"));

    auto* pendientes = new QWidget(SSTab1);
    auto* lq = new QVBoxLayout(pendientes);
    auto* marcoPendientes
        = new QGroupBox(QStringLiteral("Importar datos de Pago o Cobro Pendientes de otra Empresa"), pendientes);
    auto* lm = new QHBoxLayout(marcoPendientes);
    Label1 = new QLabel(
        QStringLiteral("Seleccione la empresa de origen a importar y después pulse el botón. En la actual empresa "
                       "abierta, se importarán todos los datos de Recibos de Clientes, Pagos a Empleados, Pagos a "
                       "Proveedores, Pagos a Representantes, Pagos de Notas de Compra y Cobros de Notas de Venta "
                       "que estén como Pendientes, así como los Albaranes de Compra y Venta aún no facturados. Los "
                       "datos que estén como Pagados o Facturados no se importarán. Los Albaranes, Pagos y Cobros "
                       "actuales no se eliminarán, es decir, los datos que se van a importar no serán sustituidos, "
                       "sino que se añadirán."),
        marcoPendientes);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    lm->addWidget(Label1, 1);
    cmdComenzar = boton_importacion(
        marcoPendientes, QStringLiteral("cmdComenzar"), QStringLiteral("&Procesar"), QStringLiteral("document-import"));
    lm->addWidget(cmdComenzar, 0, Qt::AlignBottom);
    lq->addWidget(marcoPendientes);
    SSTab1->addTab(pendientes, QStringLiteral("Pagos y Cobros Pendientes"));
    raiz->addWidget(SSTab1, 1);

    pbTraspaso = new QProgressBar(this);
    pbTraspaso->setObjectName(QStringLiteral("pbTraspaso"));
    // The progress callbacks pass their number straight to the bar, so it has to be a percentage:
    // QProgressBar ignores a value outside this range.
    pbTraspaso->setRange(0, 100);
    pbTraspaso->hide();
    raiz->addWidget(pbTraspaso);

    connect(btnAbrir, &QToolButton::clicked, this, &frmImportacionDatos::btnAbrir_Click);
    connect(btnCerrar, &controls::BriskoButton::Click, this, &frmImportacionDatos::btnCerrar_Click);
    connect(btnProcesar, &controls::BriskoButton::Click, this, &frmImportacionDatos::btnProcesar_Click);
    connect(cmdComenzar, &controls::BriskoButton::Click, this, &frmImportacionDatos::cmdComenzar_Click);
    connect(comFichero, &QComboBox::currentIndexChanged, this, [this] { comFichero_Click(); });
    // Must stay after the creation of the widgets: findChildren returns only the descendants that
    // exist now, and a control added later would miss the Enter and Escape handling.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

QSize frmImportacionDatos::sizeHint() const { return QSize(twipsToPixels(10500), twipsToPixels(5200)); }

// Runs the opening work once per object. m_intento is set before the work starts, so a failed
// opening is not retried by a later show. On failure the error is shown first and then the opening
// is refused; m_cargado becomes true only when every required step has passed.
void frmImportacionDatos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_intento)
        return;
    m_intento = true;
    try {
        prepara_importacion_empresa();
        // Centring has its own handler because it is cosmetic: an exception here must not reach
        // the outer one, which would refuse the window.
        try {
            centra_formulario(this, true);
        } catch (const std::exception&) {
        }
        // A company database already open in the shared state is reused. Otherwise the file name
        // is resolved against the application folder, though QDir::filePath returns an absolute
        // name unchanged.
        if (!estado().BaseDatosEmpresa)
            estado().BaseDatosEmpresa
                = abrir_base_datos(QDir(ruta_aplicacion()).filePath(estado().FicheroEmpresa), false);
        m_cargado = true;
        services().setBusy(false);
    } catch (const std::exception& ex) {
        services().setBusy(false);
        m_cargado = false;
        muestra_error(ex);
        rehusa_apertura(this);
        return;
    }
    vuelve_carpeta_trabajo();
}

void frmImportacionDatos::prepara_importacion_empresa()
{
    // Clearing and refilling the list would emit currentIndexChanged and run comFichero_Click on a
    // half-built list. With signals blocked, the explicit call at the end of this method sets the
    // price option once, for the final selection.
    comFichero->blockSignals(true);
    comFichero->clear();
    comFichero->addItems(tablas_importacion());
    comFichero->setCurrentIndex(0);
    comFichero->blockSignals(false);
    comSobreescribir->clear();
    comSobreescribir->addItems(politicas_importacion());
    comSobreescribir->setCurrentIndex(0);
    comFichero_Click();
}

// The labels are emptied before reading, so a file that can't be read leaves them blank instead of
// showing the previous company's details. Read errors are reported here and not passed on, so the
// callers carry on with their next step.
void frmImportacionDatos::actualiza_emp_origen()
{
    for (QLabel* l : etiNombre)
        l->clear();
    try {
        const DatosEmpresaOrigen d = lee_empresa_origen(bdCampo0->text());
        etiNombre[0]->setText(d.codigo);
        etiNombre[1]->setText(d.nombre);
        etiNombre[2]->setText(d.razon_social);
        etiNombre[3]->setText(d.año);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmImportacionDatos::btnAbrir_Click()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Abrir Empresa");
    // Two characters before the extension; the dialog matches names without regard to case.
    r.filter = QStringLiteral("Archivos de empresa (*.mdb)|??.mdb");
    r.fileName = bdCampo0->text();
    const std::optional<FileDialogResult> elegido = services().openFile(r, false);
    // A cancelled dialog and an empty file list both become an empty path, which the code below
    // treats as having no source: the box is cleared and both process buttons are disabled.
    const QString ruta = elegido && !elegido->files.isEmpty() ? elegido->files.first() : QString();
    if (!ruta.isEmpty()) {
        bdCampo0->setText(ruta);
        actualiza_emp_origen();
        btnProcesar->setEnabled(true);
        cmdComenzar->setEnabled(true);
    } else {
        bdCampo0->clear();
        btnProcesar->setEnabled(false);
        cmdComenzar->setEnabled(false);
    }
    vuelve_carpeta_trabajo();
}

void frmImportacionDatos::btnCerrar_Click() { cierra_ventana_de(this); }

void frmImportacionDatos::comFichero_Click()
{
    // The visible text is also the table name handed to copia_tabla_maestra, so it works as a key:
    // changing its spelling in the list would disable the price option.
    const bool articulos = comFichero->currentText() == QLatin1String("Articulos");
    chkPrecios->setEnabled(articulos);
    // The mark does not survive a change of table: tick it on Articulos, choose another table and
    // return, and the box is enabled again but unticked.
    if (!articulos)
        chkPrecios->setChecked(false);
}

// Undoes what the inicio callback shows. It is also called when nothing was started, as when the
// user declines the confirmation.
void frmImportacionDatos::fin_proceso()
{
    borra_mensaje_estado();
    pbTraspaso->hide();
    services().setBusy(false);
}

void frmImportacionDatos::btnProcesar_Click()
{
    if (bdCampo0->text().isEmpty()) {
        msgBox(kSinOrigen, MsgIcon::Information, MsgButtons::Ok, kTituloImportacion);
        return;
    }
    if (msgBox(QStringLiteral("¿Confirma el inicio del proceso?"), MsgIcon::Question, MsgButtons::YesNo,
            kTituloImportacion)
        != MsgResult::Yes) {
        fin_proceso();
        return;
    }
    OpcionesCopiaMaestra o;
    o.tabla = comFichero->currentText();
    o.politica = politica_de(comSobreescribir->currentText());
    o.solo_precios = chkPrecios->isEnabled() && chkPrecios->isChecked();
    o.titulo = kTituloImportacion;
    // The busy pointer once the questions, if any, are answered.
    AvisosImportacion avisos;
    avisos.inicio = [this](const QString& tabla) {
        services().setBusy(true);
        pbTraspaso->setValue(0);
        pbTraspaso->show();
        escribe_mensaje_estado(QStringLiteral("Importando ") + tabla + QStringLiteral(" ... "));
    };
    avisos.progreso = [this](int p) { pbTraspaso->setValue(p); };
    int cuenta = 0;
    try {
        // Thrown inside the try so that a missing database follows the same clean-up and message
        // path as a failed copy.
        if (!estado().BaseDatosEmpresa)
            throw VqError(err::ObjectClosed, QStringLiteral("No hay ninguna empresa abierta"));
        cuenta = copia_tabla_maestra(bdCampo0->text(), *estado().BaseDatosEmpresa, o, avisos);
    } catch (const std::exception& e) {
        // Clean-up comes before the error message, so the dialog does not appear under a busy
        // pointer with the bar still showing.
        fin_proceso();
        muestra_error_guardado(e);
        return;
    }
    // Only the pointer is released before the message; the bar and the status text stay until it
    // is closed. chkResumen affects the wording alone, as the message box appears either way.
    services().setBusy(false);
    msgBox(texto_fin_importacion(chkResumen->isChecked(), o.tabla, cuenta), MsgIcon::Information, MsgButtons::Ok,
        kTituloImportacion);
    fin_proceso();
}

// Sets no inicio callback, unlike btnProcesar_Click, so the bar is shown here before the transfer
// begins. No status text or busy pointer is set in this method, and hiding the bar is all its
// clean-up on both exits.
void frmImportacionDatos::cmdComenzar_Click()
{
    if (bdCampo0->text().isEmpty()) {
        msgBox(kSinOrigen, MsgIcon::Information, MsgButtons::Ok, kTituloImportacion);
        return;
    }
    if (msgBox(QStringLiteral("¿Confirma el inicio del proceso?"), MsgIcon::Question, MsgButtons::YesNo,
            kTituloImportacion)
        != MsgResult::Yes)
        return;
    pbTraspaso->setValue(0);
    pbTraspaso->show();
    AvisosImportacion avisos;
    avisos.progreso = [this](int p) { pbTraspaso->setValue(p); };
    try {
        if (!estado().BaseDatosEmpresa)
            throw VqError(err::ObjectClosed, QStringLiteral("No hay ninguna empresa abierta"));
        traspasa_pendientes(bdCampo0->text(), *estado().BaseDatosEmpresa, avisos);
    } catch (const std::exception& e) {
        pbTraspaso->hide();
        muestra_error_guardado(e);
        return;
    }
    pbTraspaso->hide();
    msgBox(QStringLiteral("Importación finalizada correctamente."), MsgIcon::Information, MsgButtons::Ok,
        kTituloImportacion);
}

// Returning true consumes Enter and Escape before the focused control sees them, passing them on
// as codes 13 and 27. The focus branches don't consume their event, so the path box still does its
// own focus handling.
bool frmImportacionDatos::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            tecla_intro_tabulador(13);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            tecla_intro_tabulador(27);
            return true;
        }
    } else if (o == bdCampo0 && e->type() == QEvent::FocusIn) {
        // Deferred to the event loop because a mouse click places the cursor after FocusIn, which
        // would undo an immediate selection. With bdCampo0 as context, the call is dropped if the
        // box is destroyed first.
        QTimer::singleShot(0, bdCampo0, &QLineEdit::selectAll);
    } else if (o == bdCampo0 && e->type() == QEvent::FocusOut) {
        // The path is not compared with the last one read, so each loss of focus with text in the
        // box reads the source again, including when the window is deactivated.
        if (!bdCampo0->text().isEmpty()) {
            actualiza_emp_origen();
            vuelve_carpeta_trabajo();
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace vq::integraciones
