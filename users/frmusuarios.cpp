/*
 * Builds the window where a user's data, rights and mail account are edited, and runs the mail
 * test. The constructor lays out the boxes, then the panels of the test, and only then starts the
 * load. Changes in the rights boxes, the authentication list and the SSL box go to the logic
 * object through signals; refresca_extras brings the logic's state back into the same controls
 * with their signals blocked. The mail test reads the account from the controls, sends through an
 * EnvioCorreo that lives for one test, and reports in the panel p laid over the form.
 */
#include "users/frmusuarios.h"

#include "controls/briskobutton.h"
#include "core/errores.h"
#include "platform/error.h"
#include "platform/twips.h"
#include "platform/windowservices.h"
#include "users/correo.h"
#include "users/usuarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

namespace vq::usuarios {

namespace {
    // A section heading: its text followed by a run of underscores.
    QLabel* seccion_usuarios(const QString& texto, QWidget* padre)
    {
        auto* e = new QLabel(texto + QString(60, QLatin1Char('_')), padre);
        e->setStyleSheet(QStringLiteral("font-weight: bold"));
        return e;
    }
} // namespace

// The base gets a LogicaUsuarios as its logic. usuarios() relies on this, since it casts logica()
// to that type with a static_cast that checks nothing at run time.
frmUsuarios::frmUsuarios(QWidget* parent)
    : frmFichaRegistro(new LogicaUsuarios, parent)
{
    // Both building steps come before the load: refresca_extras and resizeEvent use the rights
    // boxes, the mail controls and the panels without testing for null, so these must exist before
    // either can run.
    coloca_campos();
    construye_paneles_correo();
    construye_y_carga();
}

// Defined here and not in the header because oSMTP is a unique_ptr to a class the header only
// declares; destroying it needs the complete type.
frmUsuarios::~frmUsuarios() = default;

// The boxes in the form's sections: the user's data, the mail account with
// its choices and test, and the rights grid.
void frmUsuarios::coloca_campos()
{
    QGridLayout* g = general();
    QWidget* panel = g->parentWidget();
    btnTeclado->hide(); // the users form has no screen keyboard
    // Takes each label and box out of the cell the base gave it so that it can be placed again
    // below. removeWidget only drops the place in the layout; the widgets and their parent stay as
    // they are.
    for (size_t i = 0; i < bdCampo.size(); ++i) {
        g->removeWidget(etiCampo[i]);
        g->removeWidget(bdCampo[i]);
    }
    // Puts a label in the given column and its box in the next one, across ancho columns. Nombre,
    // with column 0 and width 3, has its label in column 0 and its box over columns 1 to 3, the
    // full four-column width of the headings.
    auto pon = [&](int caja, int fila, int columna, int ancho = 1) {
        g->addWidget(etiCampo[size_t(caja)], fila, columna);
        g->addWidget(bdCampo[size_t(caja)], fila, columna + 1, 1, ancho);
    };
    g->addWidget(seccion_usuarios(QStringLiteral("Datos de Usuario"), panel), 0, 0, 1, 4);
    pon(LogicaUsuarios::Codigo, 1, 0);
    pon(LogicaUsuarios::Clave, 1, 2);
    pon(LogicaUsuarios::Nombre, 2, 0, 3);
    g->addWidget(seccion_usuarios(QStringLiteral("Configuración Cuenta de Correo"), panel), 3, 0, 1, 4);
    pon(LogicaUsuarios::Smtp, 4, 0);
    pon(LogicaUsuarios::UsuarioCorreo, 4, 2);
    pon(LogicaUsuarios::Mail, 5, 0);
    pon(LogicaUsuarios::ClaveCorreo, 5, 2);
    pon(LogicaUsuarios::Puerto, 6, 0);

    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(new QLabel(QStringLiteral("Type"), panel));
    ddlAuthenticationType = new QComboBox(panel);
    ddlAuthenticationType->setObjectName(QStringLiteral("ddlAuthenticationType"));
    // The list is filled before its signal is connected: the first item added moves the current
    // index from -1 to 0, and with the connection in place that would reach the logic as a change.
    // The logic stores the choice by its index, so the order of the items matters.
    ddlAuthenticationType->addItems(LogicaUsuarios::autenticaciones());
    cuenta->addWidget(ddlAuthenticationType);
    chkSSL = new QCheckBox(QStringLiteral("Use secure SSL/TLS"), panel);
    chkSSL->setObjectName(QStringLiteral("chkSSL"));
    cuenta->addWidget(chkSSL);
    cmdProbarCorreo = new QPushButton(QStringLiteral("&Probar correo"), panel);
    cmdProbarCorreo->setObjectName(QStringLiteral("cmdProbarCorreo"));
    cuenta->addWidget(cmdProbarCorreo);
    // The list, the SSL box and the test button share one cell area, columns 2 and 3 of the port's
    // row.
    g->addLayout(cuenta, 6, 2, 1, 2);
    connect(ddlAuthenticationType, &QComboBox::currentIndexChanged, this,
        [this](int i) { usuarios().cambia_autenticacion(i); });
    connect(chkSSL, &QCheckBox::toggled, this, [this](bool v) { usuarios().cambia_ssl(v); });
    connect(cmdProbarCorreo, &QPushButton::clicked, this, [this] { cmdProbarCorreo_Click(); });

    // Enter and Tab go through the boxes as they read on screen.
    const int orden[] = { LogicaUsuarios::Codigo, LogicaUsuarios::Clave, LogicaUsuarios::Nombre, LogicaUsuarios::Smtp,
        LogicaUsuarios::UsuarioCorreo, LogicaUsuarios::Mail, LogicaUsuarios::ClaveCorreo, LogicaUsuarios::Puerto };
    // setTabOrder places its second widget right after its first, so the pairs must be chained in
    // reading order: the end of one call is the start of the next. The calls after the loop carry
    // the chain on from the port to the mail controls.
    for (size_t k = 1; k < std::size(orden); ++k)
        setTabOrder(bdCampo[size_t(orden[k - 1])], bdCampo[size_t(orden[k])]);
    setTabOrder(bdCampo[LogicaUsuarios::Puerto], ddlAuthenticationType);
    setTabOrder(ddlAuthenticationType, chkSSL);
    setTabOrder(chkSSL, cmdProbarCorreo);

    g->addWidget(seccion_usuarios(QStringLiteral("Permisos"), panel), 7, 0, 1, 4);
    construye_permisos(panel, g, 8);
}

// One row per area of the rights, one column per action; a box stands only
// where the area has that right.
void frmUsuarios::construye_permisos(QWidget* panel, QGridLayout* g, int fila)
{
    // The rights have a grid of their own, so their five columns do not have to line up with the
    // four columns of the form.
    auto* rejilla = new QGridLayout;
    rejilla->setVerticalSpacing(0);
    const QStringList cabeceras { QStringLiteral("Acceso y\nConsulta"), QStringLiteral("Añadir"),
        QStringLiteral("Modificar"), QStringLiteral("Eliminar") };
    // Column 0 belongs to the area labels, so the headings start at column 1, the same numbers
    // accion_permiso gives.
    for (int a = 0; a < 4; ++a) {
        auto* e = new QLabel(cabeceras[a], panel);
        e->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        rejilla->addWidget(e, 0, a + 1);
    }
    // Areas count from 1 as in area_permiso, which leaves row 0 to the headings; the list of
    // labels counts from 0, hence the - 1.
    for (int area = 1; area <= 16; ++area) {
        auto* e = new QLabel(etiquetas_areas()[area - 1], panel);
        e->setObjectName(QStringLiteral("etiCampo"));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMouseTracking(true);
        rejilla->addWidget(e, area, 0);
    }
    const QStringList& permisos = permisos_usuario();
    // The index i in permisos_usuario ties together the box in chkUsuarios, its object name and
    // the right in the logic; the place on screen comes from the column's name instead.
    for (int i = 0; i < kNumPermisos; ++i) {
        auto* c = new QCheckBox(panel);
        c->setObjectName(QStringLiteral("chkUsuarios_%1").arg(i));
        c->setToolTip(permisos[i]);
        // C43 goes to row 4, column 3 (Modificar) and C164 to row 16, column 4 (Eliminar). Cells
        // with no right in the list stay empty.
        rejilla->addWidget(c, area_permiso(permisos[i]), accion_permiso(permisos[i]), Qt::AlignHCenter);
        chkUsuarios[size_t(i)] = c;
        connect(c, &QCheckBox::toggled, this, [this, i](bool v) { usuarios().cambia_permiso(i, v); });
    }
    g->addLayout(rejilla, fila, 0, 1, 4);
}

// The mail test's panels, over the form.
void frmUsuarios::construye_paneles_correo()
{
    // The panel is a child of the window but in no layout: resizeEvent gives it its place, and it
    // stays hidden until a test starts.
    p = new QFrame(this);
    p->setObjectName(QStringLiteral("p"));
    p->setFrameShape(QFrame::Box);
    p->setAutoFillBackground(true);
    txtStatus = new QPlainTextEdit(p);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    cmdAceptar = new controls::BriskoButton(p);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setCaption(QStringLiteral("&Aceptar"));
    auto* columna = new QVBoxLayout(p);
    columna->addWidget(txtStatus, 1);
    cmdAceptar->setFixedSize(twipsToPixels(1065), twipsToPixels(1065));
    columna->addWidget(cmdAceptar, 0, Qt::AlignHCenter);
    p->hide();
    FrmLibreria = new QGroupBox(this);
    FrmLibreria->setObjectName(QStringLiteral("FrmLibreria"));
    // Fixed size, in twips like the positions of its children; resizeEvent only centres it. At 15
    // twips to the pixel this is 316 by 201 pixels.
    FrmLibreria->resize(twipsToPixels(4740), twipsToPixels(3015));
    Label4 = new QLabel(
        QStringLiteral("Su sistema no dispone de las librerías necesarias para el envío de correo"), FrmLibreria);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setGeometry(rectFromTwips(120, 300, 4500, 1200));
    CmdInstalar = new controls::BriskoButton(FrmLibreria);
    CmdInstalar->setObjectName(QStringLiteral("CmdInstalar"));
    CmdInstalar->setCaption(QStringLiteral("Instalar Libreria"));
    CmdInstalar->setGeometry(rectFromTwips(1125, 1650, 2415, 690));
    FrmLibreria->hide();
    connect(cmdAceptar, &controls::BriskoButton::Click, this, [this] { cmdAceptar_Click(); });
    connect(CmdInstalar, &controls::BriskoButton::Click, this, [this] { CmdInstalar_Click(); });
}

void frmUsuarios::resizeEvent(QResizeEvent* e)
{
    frmFichaRegistro::resizeEvent(e);
    // QRect::bottom() is the last row inside the rectangle, so the first free row is one further:
    // a tool bar 40 pixels high at the top ends at 39 and the panel starts at 40. The panel covers
    // everything below, leaving the tool bar visible.
    const int arriba = toolFichero->geometry().bottom() + 1;
    p->setGeometry(0, arriba, width(), height() - arriba);
    FrmLibreria->move((width() - FrmLibreria->width()) / 2, (height() - FrmLibreria->height()) / 2);
}

void frmUsuarios::refresca_extras()
{
    const LogicaUsuarios& l = usuarios();
    for (int i = 0; i < kNumPermisos; ++i) {
        QCheckBox* c = chkUsuarios[size_t(i)];
        // Without the blocker setChecked would emit toggled, and loading a record would come back
        // to the logic as a change made by the user. Each blocker ends with its scope, so later
        // clicks are heard again.
        const QSignalBlocker b(c);
        c->setChecked(l.permiso(i));
        c->setEnabled(l.controles_habilitados());
    }
    {
        const QSignalBlocker b(chkSSL);
        chkSSL->setChecked(l.ssl());
    }
    const QSignalBlocker b(ddlAuthenticationType);
    ddlAuthenticationType->setCurrentIndex(l.autenticacion());
}

// The mail account test.

void frmUsuarios::cmdProbarCorreo_Click()
{
    const QString donde = QStringLiteral("Prueba de correo");
    // The panel comes up before the port is checked, because a wrong port is reported in it too.
    p->show();
    p->raise();
    // A failure of the account's data: its line in the panel, the request to
    // check the data, the panel kept open until accepted.
    auto informa_error = [this](int32_t numero, const QString& descripcion) {
        // insertPlainText writes at the cursor, which a click in the text can have moved; going to
        // the end first keeps the lines in order.
        txtStatus->moveCursor(QTextCursor::End);
        txtStatus->insertPlainText(QStringLiteral("Error ") + QString::number(numero) + QStringLiteral(": ")
            + descripcion + QStringLiteral("\n"));
        msgBox(QStringLiteral("Compruebe los datos. El mensaje no pudo enviarse."));
        p->show();
        cmdAceptar->show();
    };
    bool numero = false;
    const QString texto_puerto = bdCampo[7]->text().trimmed();
    // toInt clears numero for an empty text, for one that is not a whole number and for one that
    // does not fit an int. " 25 " passes as 25 after the trim; "25a" ends the test here, before
    // any mail object is made.
    const int32_t puerto = texto_puerto.toInt(&numero);
    if (!numero) {
        const VqError e(err::TypeMismatch, QStringLiteral("El puerto no es un número: \"%1\"").arg(texto_puerto));
        escribe_causa_log(donde, e);
        informa_error(e.numero(), e.descripcion());
        return;
    }
    try {
        // Creating the object has a try of its own so that a failure here leads to the library
        // notice, while one while sending goes to the general error box below.
        oSMTP = std::make_unique<EnvioCorreo>();
    } catch (const std::exception& e) {
        // Only the mail library not starting means the component is missing.
        escribe_causa_log(donde, e);
        // When the constructor throws, the assignment does not take place and oSMTP keeps whatever
        // it held; the reset leaves it empty in any case.
        oSMTP.reset();
        p->hide();
        FrmLibreria->show();
        FrmLibreria->raise();
        cmdAceptar->show();
        return;
    }
    try {
        oSMTP->Port = puerto;
        oSMTP->Server = bdCampo[4]->text();
        oSMTP->AuthenticationType = ddlAuthenticationType->currentIndex();
        oSMTP->Username = bdCampo[5]->text();
        // The password comes from the logic and not from its box, unlike the other account data.
        oSMTP->Password = usuarios().contraseña_correo_prueba();
        oSMTP->UseSSL = chkSSL->isChecked();
        oSMTP->MailFrom = bdCampo[5]->text();
        oSMTP->SendTo = bdCampo[6]->text();
        oSMTP->MessageSubject = QStringLiteral("Morvel Quorvanta - Mensaje enviado con exito");
        oSMTP->MessageText = QStringLiteral("Prueba de correo");
        oSMTP->SegundosConexion = SegundosCorreo;
        // Sending gets three times the connection wait: with the default of 20 seconds, 60.
        oSMTP->SegundosEnvio = SegundosCorreo * 3;
        oSMTP->StatusChanged = [this](const QString& estado) {
            txtStatus->moveCursor(QTextCursor::End);
            txtStatus->insertPlainText(estado + QStringLiteral("\n"));
        };
        // The same report serves a wrong port, found before sending, and the errors the mail
        // object announces during it.
        oSMTP->ErrorSMTP = informa_error;
        oSMTP->SendSMTP = [this] {
            msgBox(QStringLiteral("Mensaje enviado satisfactoriamente"));
            p->show();
            cmdAceptar->show();
        };
        // The settings and callbacks must be in place before this call. The object is destroyed as
        // soon as it returns, so nothing may count on oSMTP afterwards.
        oSMTP->envia();
        oSMTP.reset();
    } catch (const std::exception& e) {
        escribe_causa_log(donde, e);
        // Drops the mail object and hides the panel before the error box opens, so the form is
        // back in view behind it.
        oSMTP.reset();
        p->hide();
        muestra_error(e);
    }
}

void frmUsuarios::cmdAceptar_Click()
{
    // The test only adds lines to txtStatus; clearing it here is what lets the next test start
    // with an empty panel.
    txtStatus->clear();
    p->hide();
}

void frmUsuarios::CmdInstalar_Click()
{
    // The mail library is part of this program: there is no installer to
    // start, so the notice is only closed.
    FrmLibreria->hide();
}

} // namespace vq::usuarios
