/*
 * Builds and runs the print dialog: the constructor creates and wires the controls, the first show
 * fills them, and the buttons turn their contents into work for m_logica. Printing goes through
 * peticion, which gathers the controls into one request; the PDF and mail buttons go through
 * con_pdf, which looks at the ticked list entries instead. The inputs have to be set before the
 * dialog first shows, because carga reads them once. Mail recipient and attachment travel in the
 * shared estado(), where carga clears them and btnEmail_Click sets them.
 */
#include "printing/frmimprimirdocumentos.h"

#include "core/dialogoimprimir.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/sistema.h"
#include "devices/impresoras.h"
#include "devices/salidatickets.h"
#include "forms/formularios.h"
#include "platform/windowservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vq::impresion {

frmImprimirDocumentos::frmImprimirDocumentos(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Imprimir Documentos"));
    auto* raiz = new QVBoxLayout(this);
    auto* formato = new QHBoxLayout;
    etiFormato1 = new QLabel(QStringLiteral("Formato:"), this);
    etiFormato2 = new QLabel(this);
    etiFormato2->setObjectName(QStringLiteral("etiFormato2")); // its caller writes the format there
    formato->addWidget(etiFormato1);
    formato->addWidget(etiFormato2, 1);
    raiz->addLayout(formato);

    // These four share the dialog as parent, so Qt lets only one of them be checked. They stay
    // without text until carga asks m_logica for it.
    optActual = new QRadioButton(this);
    optSeleccion = new QRadioButton(this);
    optBusqueda = new QRadioButton(this);
    optTodos = new QRadioButton(this);
    optActual->setChecked(true);

    raiz->addWidget(optActual);
    raiz->addWidget(optSeleccion);
    frameSeleccion = new QGroupBox(this);
    auto* sel = new QGridLayout(frameSeleccion);
    for (int i = 0; i < 2; ++i) {
        chkSeleccion[i] = new QCheckBox(frameSeleccion);
        comCampoSeleccion[i] = new QComboBox(frameSeleccion);
        comOperador1[i] = new QComboBox(frameSeleccion);
        texSeleccion[i] = new QLineEdit(frameSeleccion);
        sel->addWidget(chkSeleccion[i], i, 0);
        sel->addWidget(comCampoSeleccion[i], i, 1);
        sel->addWidget(comOperador1[i], i, 2);
        sel->addWidget(texSeleccion[i], i, 3);
        // i is captured by value: the lambda runs long after the loop has ended, and each check
        // box has to report its own row.
        connect(chkSeleccion[i], &QCheckBox::clicked, this, [this, i] { chkSeleccion_Click(i); });
    }
    comOperador2 = new QComboBox(frameSeleccion);
    sel->addWidget(comOperador2, 0, 4);
    raiz->addWidget(frameSeleccion);

    raiz->addWidget(optBusqueda);
    frameBusqueda = new QGroupBox(this);
    auto* bus = new QGridLayout(frameBusqueda);
    comCampoBusqueda = new QComboBox(frameBusqueda);
    texBusqueda = new QLineEdit(frameBusqueda);
    // Their parent is frameBusqueda, so they form a separate exclusive group: choosing one does
    // not uncheck the four main options.
    optBusEmpieza = new QRadioButton(QStringLiteral("Empieza por"), frameBusqueda);
    optBusContiene = new QRadioButton(QStringLiteral("Contiene"), frameBusqueda);
    optBusTermina = new QRadioButton(QStringLiteral("Termina por"), frameBusqueda);
    chkBusMayusculas = new QCheckBox(QStringLiteral("Mayus/Minus"), frameBusqueda);
    optBusEmpieza->setChecked(true);
    bus->addWidget(comCampoBusqueda, 0, 0);
    bus->addWidget(texBusqueda, 0, 1, 1, 3);
    bus->addWidget(optBusEmpieza, 1, 0);
    bus->addWidget(optBusContiene, 1, 1);
    bus->addWidget(optBusTermina, 1, 2);
    bus->addWidget(chkBusMayusculas, 1, 3);
    raiz->addWidget(frameBusqueda);
    raiz->addWidget(optTodos);

    lvRegistros = new QTreeWidget(this);
    lvRegistros->setRootIsDecorated(false);
    raiz->addWidget(lvRegistros);

    auto* pie = new QGridLayout;
    texCopias = new QLineEdit(this);
    // Only digits reach the box.
    texCopias->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), texCopias));
    texCopias->installEventFilter(this);
    updownCopias = new QSpinBox(this);
    updownCopias->setRange(0, 99);
    // Set before the connection below, so this value does not reach texCopias; carga writes the
    // first text there.
    updownCopias->setValue(1);
    // The link runs one way: stepping the spin box rewrites the text, but typing does not move the
    // spin box. That is why peticion reads the text.
    connect(updownCopias, &QSpinBox::valueChanged, this, [this](int v) { texCopias->setText(QString::number(v)); });
    comImpresora = new QComboBox(this);
    btnPropiedades = new QPushButton(QStringLiteral("Propiedades de la impresora"), this);
    pie->addWidget(new QLabel(QStringLiteral("Copias:"), this), 0, 0);
    pie->addWidget(texCopias, 0, 1);
    pie->addWidget(updownCopias, 0, 2);
    pie->addWidget(new QLabel(QStringLiteral("Impresora"), this), 1, 0);
    pie->addWidget(comImpresora, 1, 1, 1, 2);
    pie->addWidget(btnPropiedades, 1, 3);
    raiz->addLayout(pie);

    auto* botones = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnWeb = new QPushButton(QStringLiteral("Crear PDF"), this);
    btnEmail = new QPushButton(QStringLiteral("&E-Mail"), this);
    btnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    // With auto-default off, Enter in a text box does not press one of these four by accident.
    for (QPushButton* b : { btnImprimir, btnWeb, btnEmail, btnSalir }) {
        b->setFlat(true);
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    raiz->addLayout(botones);

    // One handler serves three options because it looks at whether optSeleccion is checked, not at
    // which button was clicked.
    connect(optActual, &QRadioButton::clicked, this, &frmImprimirDocumentos::optSeleccion_Click);
    connect(optSeleccion, &QRadioButton::clicked, this, &frmImprimirDocumentos::optSeleccion_Click);
    connect(optTodos, &QRadioButton::clicked, this, &frmImprimirDocumentos::optSeleccion_Click);
    connect(optBusqueda, &QRadioButton::clicked, this, &frmImprimirDocumentos::optBusqueda_Click);
    // activated fires for a choice made by the user, not for setCurrentIndex, so filling the list
    // in carga does not switch printers.
    connect(comImpresora, &QComboBox::activated, this, &frmImprimirDocumentos::comImpresora_Click);
    connect(btnPropiedades, &QPushButton::clicked, this, &frmImprimirDocumentos::btnPropiedades_Click);
    connect(btnImprimir, &QPushButton::clicked, this, &frmImprimirDocumentos::btnImprimir_Click);
    connect(btnWeb, &QPushButton::clicked, this, &frmImprimirDocumentos::btnWeb_Click);
    connect(btnEmail, &QPushButton::clicked, this, &frmImprimirDocumentos::btnEmail_Click);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

// The selection waits for a zero timer because the filter sees FocusIn before the box does, and a
// mouse click that brings the focus would place the cursor afterwards and drop the selection.
bool frmImprimirDocumentos::eventFilter(QObject* o, QEvent* e)
{
    // Entering the copies box selects what it holds.
    if (o == texCopias && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, texCopias, &QLineEdit::selectAll);
    return QDialog::eventFilter(o, e);
}

void frmImprimirDocumentos::showEvent(QShowEvent* e)
{
    // Hiding the dialog and showing it again skips the fill, so what the user entered is kept.
    if (!m_cargado)
        carga();
    QDialog::showEvent(e);
}

void frmImprimirDocumentos::carga()
{
    // Raised first, so a show event arriving during the fill cannot start it again.
    m_cargado = true;
    lvRegistros->clear();
    // Shared with the mail form: values left from an earlier document must not turn up in the next
    // mail.
    estado().DestinatarioCorreo.clear();
    estado().AdjuntoCorreo.clear();
    // In the main window; on the screen while there is none.
    centra_formulario(this, estado().FormularioPrincipal != nullptr);

    const ImprimirDocumentos::Textos t = m_logica.textos();
    setWindowTitle(t.ventana);
    optActual->setText(t.actual);
    optSeleccion->setText(t.seleccion);
    optBusqueda->setText(t.busqueda);
    optTodos->setText(t.todos);

    const QStringList campos = m_logica.campos();
    for (QComboBox* c : { comCampoSeleccion[0], comCampoSeleccion[1], comCampoBusqueda }) {
        c->clear();
        c->addItems(campos);
        // Starts on the second field where there is one. A single field stays at index 0, which
        // addItems has already made current.
        if (c->count() > 1)
            c->setCurrentIndex(1);
    }
    for (QComboBox* c : comOperador1) {
        c->clear();
        c->addItems(ImprimirDocumentos::operadores());
        c->setCurrentIndex(0);
    }
    comOperador2->clear();
    // peticion compares the current text with "Y", so a change of this wording has to be made
    // there too.
    comOperador2->addItems({ QStringLiteral("Y"), QStringLiteral("O") });
    comOperador2->setCurrentIndex(0);

    comImpresora->clear();
    // Only the branch that lists installed printers turns this on again; it stays off for a
    // receipt format or when no printer is installed.
    btnPropiedades->setEnabled(false);
    comImpresora->setEnabled(true);
    if (const QString recibo = m_logica.impresora_formato(); !recibo.isEmpty()) {
        // A receipt format prints where the receipt printer is set up.
        comImpresora->addItem(recibo, QString());
        // This entry carries an empty device name, so comImpresora_Click would select nothing and
        // peticion sends no printer name.
        comImpresora->setCurrentIndex(0);
        comImpresora->setEnabled(false);
    } else if (hay_impresoras_instaladas()) {
        const QString actual = nombre_impresora_actual();
        int elegida = 0;
        for (const ImpresoraInstalada& i : impresoras_sistema().lista()) {
            // The count before the item is added is the index it will get: a match on the third
            // printer gives 2. Without a match the first entry is chosen.
            if (i.DeviceName == actual)
                elegida = comImpresora->count();
            comImpresora->addItem(i.DeviceName + QStringLiteral(" en ") + i.Port, i.DeviceName);
        }
        comImpresora->setCurrentIndex(elegida);
        btnPropiedades->setEnabled(true);
    }

    lvRegistros->setHeaderLabels({ QStringLiteral("Num.") });
    lvRegistros->setColumnWidth(0, 70);
    // con_pdf reads the record number back from this column, and the tick decides whether it goes
    // into the PDF.
    auto* registro = new QTreeWidgetItem(lvRegistros, { m_logica.CodigoRegistro });
    registro->setCheckState(0, Qt::Checked);

    const int copias = m_logica.copias_iniciales();
    // The spin box goes first because its change signal overwrites the text. With 150 copies it
    // stops at 99 and writes "99", then the next line restores "150". With 1 copy it does not
    // change and sends no signal, so the text must be set anyway.
    updownCopias->setValue(std::min(copias, 99));
    texCopias->setText(QString::number(copias));

    frameSeleccion->setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        // Hidden as well as disabled: a row's field, operator and value appear when its check box
        // is ticked.
        chkSeleccion[i]->setEnabled(false);
        comCampoSeleccion[i]->setVisible(false);
        comOperador1[i]->setVisible(false);
        texSeleccion[i]->setVisible(false);
    }
    comOperador2->setVisible(false);
    frameBusqueda->setEnabled(false);
}

void frmImprimirDocumentos::optSeleccion_Click()
{
    const bool seleccion = optSeleccion->isChecked();
    frameSeleccion->setEnabled(seleccion);
    // The boxes were disabled one by one in carga, and enabling the frame does not undo that, so
    // each is switched explicitly.
    for (QCheckBox* c : chkSeleccion)
        c->setEnabled(seleccion);
    frameBusqueda->setEnabled(false);
}

void frmImprimirDocumentos::optBusqueda_Click()
{
    frameBusqueda->setEnabled(true);
    frameSeleccion->setEnabled(false);
    for (QCheckBox* c : chkSeleccion)
        c->setEnabled(false);
}

// Ticking a row resets its field and operator to the first entry; unticking only hides them. The
// typed value survives both.
void frmImprimirDocumentos::chkSeleccion_Click(int i)
{
    const bool marcado = chkSeleccion[i]->isChecked();
    if (marcado) {
        comCampoSeleccion[i]->setCurrentIndex(comCampoSeleccion[i]->count() > 0 ? 0 : -1);
        comOperador1[i]->setCurrentIndex(0);
        // The Y/O choice belongs to the first row: it is reset and shown with that row, and the
        // second row leaves it alone.
        if (i == 0)
            comOperador2->setCurrentIndex(0);
    }
    comCampoSeleccion[i]->setVisible(marcado);
    comOperador1[i]->setVisible(marcado);
    texSeleccion[i]->setVisible(marcado);
    if (i == 0)
        comOperador2->setVisible(marcado);
}

void frmImprimirDocumentos::comImpresora_Click()
{
    const QString nombre = comImpresora->currentData().toString();
    if (!nombre.isEmpty())
        selecciona_impresora(nombre);
}

void frmImprimirDocumentos::btnPropiedades_Click()
{
    int32_t flags = 0x10004C;
    muestra_dialogo_imprimir(flags, 1);
}

// Reads the controls of every mode, hidden or disabled ones included; modo tells which of them
// count.
ImprimirDocumentos::Peticion frmImprimirDocumentos::peticion() const
{
    ImprimirDocumentos::Peticion p;
    p.modo = optActual->isChecked() ? ImprimirDocumentos::Modo::Actual
        : optSeleccion->isChecked() ? ImprimirDocumentos::Modo::Seleccion
        : optBusqueda->isChecked()  ? ImprimirDocumentos::Modo::Busqueda
                                    : ImprimirDocumentos::Modo::Todos;
    // Taken from the text, which can exceed the 99 of the spin box or be empty;
    // ImprimirDocumentos::copias turns it into a number.
    p.copias = ImprimirDocumentos::copias(texCopias->text());
    for (int i = 0; i < 2; ++i)
        p.criterios[i] = { chkSeleccion[i]->isChecked(), comCampoSeleccion[i]->currentText(),
            comOperador1[i]->currentText(), texSeleccion[i]->text() };
    p.y = comOperador2->currentText() == u"Y";
    p.campo_busqueda = comCampoBusqueda->currentText();
    p.texto_busqueda = texBusqueda->text();
    p.coincidencia = optBusContiene->isChecked() ? ImprimirDocumentos::Coincidencia::Contiene
        : optBusTermina->isChecked()             ? ImprimirDocumentos::Coincidencia::Termina
                                                 : ImprimirDocumentos::Coincidencia::Empieza;
    p.mayusculas = chkBusMayusculas->isChecked();
    // The item data holds the bare device name, while the visible text also has " en " and the
    // port.
    p.impresora = comImpresora->currentData().toString();
    return p;
}

void frmImprimirDocumentos::btnImprimir_Click()
{
    try {
        QString fallo;
        m_logica.imprime(peticion(), &fallo);
        // A failed print reports through fallo and is shown with the printer's name; an exception
        // goes to muestra_error. The dialog stays open either way.
        if (!fallo.isEmpty())
            msgBox(QStringLiteral("No se ha podido imprimir en ") + comImpresora->currentText()
                    + QStringLiteral(".\r\n") + fallo,
                MsgIcon::Exclamation);
    } catch (const std::exception& e) {
        // Caught here because Qt does not support exceptions leaving a slot into its event loop.
        muestra_error(e);
    }
}

// uso runs only with a non-empty name and inside the try, so errors while opening or mailing the
// file are reported too.
void frmImprimirDocumentos::con_pdf(const std::function<void(const QString&)>& uso)
{
    try {
        // The ticked entries of the list, in its order.
        QList<int32_t> marcados;
        for (int i = 0; i < lvRegistros->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* e = lvRegistros->topLevelItem(i);
            if (e->checkState(0) == Qt::Checked)
                marcados << texto_a_long(e->text(0));
        }
        // The radio options play no part here. If the user has unticked the entry, the list passed
        // is empty.
        const QString nombre = m_logica.crea_pdf(marcados);
        if (nombre.isEmpty())
            msgBox(QStringLiteral("No se ha podido crear el documento PDF."), MsgIcon::Information);
        else
            uso(nombre);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmImprimirDocumentos::btnWeb_Click()
{
    // The name is resolved against CarpetaTrabajo: "a.pdf" in "C:/trabajo" opens
    // "C:/trabajo/a.pdf".
    con_pdf([](const QString& nombre) { abre_con_shell(QDir(estado().CarpetaTrabajo).filePath(nombre)); });
}

void frmImprimirDocumentos::btnEmail_Click()
{
    con_pdf([this](const QString& nombre) {
        // Both values are in place before the mail form is created, so it can find them from its
        // construction on.
        estado().DestinatarioCorreo = m_logica.destinatario();
        estado().AdjuntoCorreo = nombre;
        // The mail window deletes itself when it closes; a window that
        // does not is deleted here.
        QPointer<QWidget> w = crea_formulario(QStringLiteral("frmCorreos"));
        // exec blocks until the mail window closes. A null pointer or a widget that is not a
        // dialog skips it.
        if (auto* d = qobject_cast<QDialog*>(w.data()))
            d->exec();
        // QPointer becomes null once the window has deleted itself, and deleting null does
        // nothing.
        delete w.data();
    });
}

} // namespace vq::impresion
