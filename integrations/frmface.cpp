/*
 * Builds and drives the window that prepares one invoice, m_factura, as an electronic invoice
 * file. Changes on the first and third tabs are not gathered for a later save: the optional
 * references and centre codes go to the invoice, and the tax, person and signature to the
 * settings, as they are made. The records of public bodies on the second tab are written only by
 * their own button. Two flags tell the code's changes from the user's: m_cargando stops filled-in
 * texts from being written back to the invoice, and CambioInterno stops a tab change from
 * reloading the second tab. m_factura must be set before the first show, which loads from it.
 */
#include "integrations/frmface.h"

#include "controls/briskobutton.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/sistema.h"
#include "forms/formularios.h"
#include "forms/registroscontroles.h"
#include "forms/ventanas.h"
#include "integrations/datosface.h"
#include "integrations/facturae.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace vq::integraciones {

namespace {
    // The signing tool's download page: an address the installer sets, none
    // built in.
    const QString kClavePaginaAutoFirma = QStringLiteral("PaginaAutoFirma");

    void aviso_face(const QString& texto) { msgBox(texto, MsgIcon::None, MsgButtons::Ok); }

    controls::BriskoButton* boton_face(QWidget* padre, const char* nombre, const QString& rotulo, const char* icono)
    {
        auto* b = new controls::BriskoButton(padre, QString::fromUtf8(nombre));
        b->setObjectName(QString::fromUtf8(nombre));
        b->setCaption(rotulo);
        const QIcon i = themeIcon(QString::fromUtf8(icono));
        // A theme without the icon leaves the button with its caption alone.
        if (!i.isNull())
            b->setPicture(i.pixmap(20, 20));
        // The width is the larger of 1800 twips and the caption plus 48 pixels, which leave room
        // for the 20-pixel picture. At 96 dots per inch 1800 twips are 120 pixels, so a caption
        // 140 pixels wide gives a button of at least 188.
        b->setMinimumSize(std::max(twipsToPixels(1800), b->fontMetrics().horizontalAdvance(rotulo) + 48),
            twipsToPixels(500));
        return b;
    }

    // Makes the sunken label beside a centre code; its text is set by comprueba_codigo_organismo
    // when the code is found.
    QLabel* nombre_centro(QWidget* padre, const char* nombre)
    {
        auto* l = new QLabel(padre);
        l->setObjectName(QString::fromUtf8(nombre));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(twipsToPixels(4000));
        return l;
    }
} // namespace

// The tabs are added in an order other methods rely on by number: Form_Load opens 0 or 2,
// comprueba_codigo_organismo opens 1 and SSface_Click acts on 1 only. The invoice is not read here
// but at the first show; only the certificate list is asked for, once its combo box is connected.
Face::Face(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Face"));
    setWindowTitle(QStringLiteral("Factura Electronica"));
    auto* raiz = new QVBoxLayout(this);
    SSface = new QTabWidget(this);
    SSface->setObjectName(QStringLiteral("SSface"));
    raiz->addWidget(SSface);

    // Datos Factura
    auto* datos = new QWidget(SSface);
    auto* ld = new QVBoxLayout(datos);
    auto* cabecera = new QGridLayout;
    lblFactura = new QLabel(datos);
    lblFactura->setObjectName(QStringLiteral("lblFactura"));
    lblCliente = new QLabel(datos);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    for (QLabel* l : { lblFactura, lblCliente }) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    cabecera->addWidget(new QLabel(QStringLiteral("Factura:"), datos), 0, 0);
    cabecera->addWidget(lblFactura, 0, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Cliente:"), datos), 1, 0);
    cabecera->addWidget(lblCliente, 1, 1);
    cabecera->setColumnStretch(1, 1);
    ld->addLayout(cabecera);

    auto* opcionales = new QGroupBox(QStringLiteral("Opcionales"), datos);
    auto* lo = new QVBoxLayout(opcionales);
    // Stacks a label, the box and an italic note, and returns the box for the caller to keep. The
    // limit of 200 is the length campo_face cuts to as well.
    const auto caja_face = [&](const char* nombre, const char* rotulo, const char* nota) {
        lo->addWidget(new QLabel(QString::fromUtf8(rotulo), opcionales));
        auto* c = new QLineEdit(opcionales);
        c->setObjectName(QString::fromUtf8(nombre));
        c->setMaxLength(200);
        lo->addWidget(c);
        auto* n = new QLabel(QString::fromUtf8(nota), opcionales);
        n->setWordWrap(true);
        QFont f = n->font();
        f.setItalic(true);
        n->setFont(f);
        lo->addWidget(n);
        return c;
    };
    TxtExpedienteFace = caja_face(
        "TxtExpedienteFace", "Numero de Expediente:", "Se añadirá en el campo FileReference del fichero");
    txtOperacionFace = caja_face("txtOperacionFace", "Ref. operación / nº pedido / nº contrato receptor",
        "Se añadirá en el campo ReceiverTransactionReference del fichero");
    ld->addWidget(opcionales);

    chkEntidadPublica = new QCheckBox(QStringLiteral("Factura para una Entidad Pública"), datos);
    chkEntidadPublica->setObjectName(QStringLiteral("chkEntidadPublica"));
    ld->addWidget(chkEntidadPublica);

    // The four centre rows share this frame so that the check box can show or hide them together.
    FrmPublico = new QFrame(datos);
    FrmPublico->setObjectName(QStringLiteral("FrmPublico"));
    FrmPublico->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* lp = new QGridLayout(FrmPublico);
    // The name label is made beforehand and only placed here, while the box is created and
    // returned.
    const auto fila_centro = [&](int fila, const QString& rotulo, const char* caja, QLabel* nombre) {
        auto* c = new QLineEdit(FrmPublico);
        c->setObjectName(QString::fromUtf8(caja));
        c->setMaxLength(200);
        c->setMaximumWidth(twipsToPixels(2200));
        lp->addWidget(new QLabel(rotulo, FrmPublico), fila, 0);
        lp->addWidget(c, fila, 1);
        lp->addWidget(nombre, fila, 2);
        return c;
    };
    lblOficinaContable = nombre_centro(FrmPublico, "lblOficinaContable");
    lblOrganoGestor = nombre_centro(FrmPublico, "lblOrganoGestor");
    lbltUnidadTramitadorra = nombre_centro(FrmPublico, "lbltUnidadTramitadorra");
    lblOrganoproponente = nombre_centro(FrmPublico, "lblOrganoproponente");
    txtOficinaContable = fila_centro(0, QStringLiteral("Oficina Contable:"), "txtOficinaContable", lblOficinaContable);
    txtOrganoGestor = fila_centro(1, QStringLiteral("Órgano Gestor:"), "txtOrganoGestor", lblOrganoGestor);
    txtUnidadTramitadora
        = fila_centro(2, QStringLiteral("Unidad Tramitadora:"), "txtUnidadTramitadora", lbltUnidadTramitadorra);
    txtOrganoproponente
        = fila_centro(3, QStringLiteral("Órgano Proponente"), "txtOrganoproponente", lblOrganoproponente);
    lp->setColumnStretch(2, 1);
    ld->addWidget(FrmPublico);
    ld->addStretch();

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    cmdProcesar = boton_face(datos, "cmdProcesar", QStringLiteral("&Gernerar Factura"), "document-export");
    cmdVerCarpeta = boton_face(datos, "cmdVerCarpeta", QStringLiteral("Ver Carpeta"), "folder-open");
    botones->addWidget(cmdProcesar);
    botones->addWidget(cmdVerCarpeta);
    ld->addLayout(botones);
    SSface->addTab(datos, QStringLiteral("Datos Factura"));

    // Organismos Públicos
    auto* centros = new QWidget(SSface);
    auto* lc = new QVBoxLayout(centros);
    cmbOrganismos = new QComboBox(centros);
    cmbOrganismos->setObjectName(QStringLiteral("cmbOrganismos"));
    lc->addWidget(cmbOrganismos);
    auto* campos = new QGridLayout;
    // largo is the most characters the box takes: 200 for six of the fields and 3 for the country
    // code.
    const auto campo_centro = [&](int fila, const char* nombre, const QString& rotulo, int largo) {
        auto* c = new QLineEdit(centros);
        c->setObjectName(QString::fromUtf8(nombre));
        c->setMaxLength(largo);
        campos->addWidget(new QLabel(rotulo, centros), fila, 0);
        campos->addWidget(c, fila, 1);
        return c;
    };
    txtCentreCode = campo_centro(0, "txtCentreCode", QStringLiteral("Código Centro:"), 200);
    txtName = campo_centro(1, "txtName", QStringLiteral("Nombre:"), 200);
    txtAdress = campo_centro(2, "txtAdress", QStringLiteral("Dirección:"), 200);
    txtcp = campo_centro(3, "txtcp", QStringLiteral("Código Postal:"), 200);
    txtTown = campo_centro(4, "txtTown", QStringLiteral("Ciudad:"), 200);
    txtProvince = campo_centro(5, "txtProvince", QStringLiteral("Provincia:"), 200);
    txtCountryCode = campo_centro(6, "txtCountryCode", QStringLiteral("Código Pais:"), 3);
    txtCountryCode->setMaximumWidth(twipsToPixels(900));
    lc->addLayout(campos);
    lc->addStretch();
    auto* botonesCentro = new QHBoxLayout;
    botonesCentro->addStretch();
    cmdNuevo = boton_face(centros, "cmdNuevo", QStringLiteral("Nuevo"), "document-new");
    btnGuardarOrganismo = boton_face(centros, "btnGuardarOrganismo", QStringLiteral("Guardar"), "document-save");
    botonesCentro->addWidget(cmdNuevo);
    botonesCentro->addWidget(btnGuardarOrganismo);
    lc->addLayout(botonesCentro);
    SSface->addTab(centros, QStringLiteral("Organismos Públicos"));

    // Configuración y Firma
    auto* firma = new QWidget(SSface);
    auto* lf = new QGridLayout(firma);
    cmbImpuesto = new QComboBox(firma);
    cmbImpuesto->setObjectName(QStringLiteral("cmbImpuesto"));
    // The order of the entries decides the code: entry i of the first five stands for "0" followed
    // by i + 1, so IGIC, entry 2, is "03". The sixth lets the user type one. An entry moved or
    // inserted here would change the codes cmbImpuesto_Click gives.
    cmbImpuesto->addItems({ QStringLiteral("IVA: Impuesto sobre el valor añadido"),
        QStringLiteral("IPSI:\u00A0Ceuta y Melilla"), QStringLiteral("IGIC:\u00A0Canarias"),
        QStringLiteral("IRPF: Personas Físicas"), QStringLiteral("Otros"), QStringLiteral("Personalizado") });
    txtImpuesto = new QLineEdit(firma);
    txtImpuesto->setObjectName(QStringLiteral("txtImpuesto"));
    txtImpuesto->setMaximumWidth(twipsToPixels(900));
    cmdPersona = new QComboBox(firma);
    cmdPersona->setObjectName(QStringLiteral("cmdPersona"));
    cmdPersona->addItems({ QStringLiteral("Fisica"), QStringLiteral("Juridica") });
    txtNombreFirma = new QLineEdit(firma);
    txtNombreFirma->setObjectName(QStringLiteral("txtNombreFirma"));
    comLista = new QComboBox(firma);
    comLista->setObjectName(QStringLiteral("comLista"));
    // Editable so that an alias can be typed when the list is empty or lacks it.
    comLista->setEditable(true);
    CmdRecargarLista = boton_face(firma, "CmdRecargarLista", QStringLiteral("Recargar Certificados"), "view-refresh");
    btnAutofirma = boton_face(firma, "btnAutofirma", QStringLiteral("Descargar AutoFirma"), "download");
    lf->addWidget(new QLabel(QStringLiteral("Codigo Impuesto:"), firma), 0, 0);
    lf->addWidget(cmbImpuesto, 0, 1);
    lf->addWidget(txtImpuesto, 0, 2);
    lf->addWidget(new QLabel(QStringLiteral("Persona:"), firma), 1, 0);
    lf->addWidget(cmdPersona, 1, 1);
    lf->addWidget(new QLabel(QStringLiteral("Nombre Firma:"), firma), 2, 0);
    lf->addWidget(txtNombreFirma, 2, 1, 1, 2);
    lf->addWidget(comLista, 3, 1, 1, 2);
    auto* botonesFirma = new QHBoxLayout;
    botonesFirma->addStretch();
    botonesFirma->addWidget(CmdRecargarLista);
    botonesFirma->addWidget(btnAutofirma);
    lf->addLayout(botonesFirma, 4, 0, 1, 3);
    auto* nota = new QLabel(QStringLiteral("Para poder Firmar tienes que tener instalado el software de autofirma, "
                                           "sino tendrás que firmarlo manualmente, Se recomienda instalar la "
                                           "version de 32bits."),
        firma);
    nota->setWordWrap(true);
    lf->addWidget(nota, 5, 0, 1, 3);
    lf->setColumnStretch(1, 1);
    lf->setRowStretch(6, 1);
    SSface->addTab(firma, QStringLiteral("Configuración y Firma"));

    // Every change of a FACe field goes to the invoice at once.
    campo_face(TxtExpedienteFace, 0);
    // The number is the position of the column in kColumnasFace. Position 2 is skipped here
    // because it is the public-body mark, which chkEntidadPublica_Click writes.
    campo_face(txtOperacionFace, 1);
    campo_face(txtOficinaContable, 3);
    campo_face(txtOrganoGestor, 4);
    campo_face(txtUnidadTramitadora, 5);
    campo_face(txtOrganoproponente, 6);
    const std::pair<QLineEdit*, QLabel*> cajas[] = { { txtOficinaContable, lblOficinaContable },
        { txtOrganoGestor, lblOrganoGestor }, { txtUnidadTramitadora, lbltUnidadTramitadorra },
        { txtOrganoproponente, lblOrganoproponente } };
    for (const auto& [caja, nombre] : cajas)
        caja->installEventFilter(this);
    // clicked is not emitted by setChecked, so Form_Load can show the invoice's mark without this
    // handler writing it again.
    connect(chkEntidadPublica, &QCheckBox::clicked, this, &Face::chkEntidadPublica_Click);
    // Unlike clicked or activated, this signal also follows changes made by code, which is why
    // Form_Load blocks it.
    connect(cmbImpuesto, &QComboBox::currentIndexChanged, this, &Face::cmbImpuesto_Click);
    // Saves at each change of the text, whether typed or set by code.
    connect(txtImpuesto, &QLineEdit::textChanged, this,
        [](const QString& t) { settings().save(kSeccionFace, kClaveImpuesto, t); });
    // activated follows a choice of the user only, so restoring the saved person in Form_Load
    // writes nothing.
    connect(cmdPersona, &QComboBox::activated, this, &Face::cmdPersona_Click);
    connect(txtNombreFirma, &QLineEdit::textChanged, this,
        [](const QString& t) { settings().save(kSeccionFace, kClaveNombreFirma, t); });
    // txtNombreFirma is the one box that is saved; a choice or typing in the list only passes
    // through it. When a choice arrives by both signals, the second setText brings the same text
    // and emits no change.
    connect(comLista, &QComboBox::textActivated, txtNombreFirma, &QLineEdit::setText);
    connect(comLista, &QComboBox::editTextChanged, txtNombreFirma, &QLineEdit::setText);
    connect(CmdRecargarLista, &controls::BriskoButton::Click, this, &Face::CmdRecargarLista_Click);
    connect(btnAutofirma, &controls::BriskoButton::Click, this, &Face::btnAutofirma_Click);
    connect(cmdVerCarpeta, &controls::BriskoButton::Click, this, &Face::cmdVerCarpeta_Click);
    connect(cmdProcesar, &controls::BriskoButton::Click, this, &Face::cmdProcesar_Click);
    // Connected after the three tabs are in place, since adding the first one already changes the
    // current tab and would call the handler.
    connect(SSface, &QTabWidget::currentChanged, this, &Face::SSface_Click);
    connect(cmbOrganismos, &QComboBox::currentIndexChanged, this, &Face::cmbOrganismos_Click);
    connect(cmdNuevo, &controls::BriskoButton::Click, this, &Face::cmdNuevo_Click);
    connect(btnGuardarOrganismo, &controls::BriskoButton::Click, this, &Face::btnGuardarOrganismo_Click);

    CmdRecargarLista_Click();
}

QSize Face::sizeHint() const { return QSize(twipsToPixels(10500), twipsToPixels(7800)); }

// Ties a box to a column of the invoice: each change of its text, so each keystroke, is one write.
// m_cargando is looked at when the text changes, not when the signal is connected, so code that
// fills or clears the boxes must set it around the change.
void Face::campo_face(QLineEdit* caja, int columna)
{
    connect(caja, &QLineEdit::textChanged, this, [this, columna](const QString& texto) {
        if (m_cargando)
            return;
        // The error is shown here because an exception must not travel back through the Qt signal
        // that called this.
        try {
            actualiza_campo_factura(m_factura, kColumnasFace[size_t(columna)], texto.left(200));
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    });
}

void Face::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_cargada) {
        // Set before Form_Load and not after: its message boxes run an event loop, and another
        // show event arriving meanwhile must not load a second time.
        m_cargada = true;
        Form_Load();
        // Form_Load has already refused the opening, so there is nothing to centre.
        if (m_factura == 0)
            return;
    }
    if (!m_centrada) {
        m_centrada = true;
        centra_formulario(this, estado().FormularioPrincipal != nullptr);
    }
}

// Leaving one of the four centre boxes checks its code.
bool Face::eventFilter(QObject* objeto, QEvent* e)
{
    // The event is cast only when its type is FocusOut, as no other type handled here is a
    // QFocusEvent; for the rest the reason is a filler that the next test never uses.
    const auto razon = e->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(e)->reason() : Qt::OtherFocusReason;
    // Losing the focus to another window or to a popup is not leaving the box. The message box of
    // the check itself therefore does not start a new check.
    if (e->type() == QEvent::FocusOut && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
        const std::pair<QLineEdit*, QLabel*> cajas[] = { { txtOficinaContable, lblOficinaContable },
            { txtOrganoGestor, lblOrganoGestor }, { txtUnidadTramitadora, lbltUnidadTramitadorra },
            { txtOrganoproponente, lblOrganoproponente } };
        for (const auto& [caja, nombre] : cajas)
            if (objeto == caja) {
                // After the focus has moved, so that a message box does not
                // fight the focus change.
                QTimer::singleShot(0, this, [this, c = QPointer<QLineEdit>(caja), n = QPointer<QLabel>(nombre)] {
                    // Box and label may have been destroyed before the timer fires, which leaves
                    // the QPointers null. The text is read now and not when the focus left.
                    if (c && n)
                        comprueba_codigo_organismo(c->text(), n);
                });
            }
    }
    return QWidget::eventFilter(objeto, e);
}

// Runs once, from the first show. The settings come first, then the invoice, and the centre codes
// last, because checking them can open message boxes and change the tab. If the invoice cannot be
// read the error is shown and the window stays open with the settings in place.
void Face::Form_Load()
{
    // Returning before m_cargando is set leaves the flag down.
    if (m_factura == 0) {
        aviso_face(QStringLiteral("Tienes que elegir una Factura"));
        rehusa_apertura(this);
        return;
    }
    m_cargando = true;
    SSface->setCurrentIndex(0);

    const QString alias = settings().get(kSeccionFace, kClaveNombreFirma);
    if (!alias.isEmpty()) {
        txtNombreFirma->setText(alias);
    } else {
        // Without a signature name the user is taken to the third tab, where it is entered.
        aviso_face(QStringLiteral("Si no esta configurada la firma no se firmará la factura de manera automatica"));
        SSface->setCurrentIndex(2);
    }

    const QString persona = settings().get(kSeccionFace, kClavePersona);
    // An empty setting counts as "Fisica"; whatever else is stored selects the second entry.
    cmdPersona->setCurrentIndex(persona.isEmpty() || persona == u"Fisica" ? 0 : 1);

    const QString impuesto = settings().get(kSeccionFace, kClaveImpuesto);
    {
        // Text and entry are set one after the other; the blocker keeps cmbImpuesto_Click from
        // running between the two.
        const QSignalBlocker b(cmbImpuesto);
        if (impuesto.isEmpty()) {
            txtImpuesto->setText(QStringLiteral("01"));
            cmbImpuesto->setCurrentIndex(0);
        } else {
            txtImpuesto->setText(impuesto);
            cmbImpuesto->setCurrentIndex(entrada_impuesto(impuesto));
        }
    }
    // Called by hand because the signal was blocked. It settles whether the code can be edited,
    // which is needed even when the entry has not changed from 0.
    cmbImpuesto_Click();

    lblFactura->setText(QString::number(m_factura));
    // Stays empty when reading throws; the invoice fields are then not filled and the centre codes
    // are not checked.
    std::optional<DatosFace> d;
    try {
        d = lee_datos_face(m_factura);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    if (d) {
        lblCliente->setText(d->razon_social);
        TxtExpedienteFace->setText(d->columnas[0]);
        txtOperacionFace->setText(d->columnas[1]);
        chkEntidadPublica->setChecked(d->entidad_publica());
    }
    // setChecked does not call the click handler, so the frame has to follow the mark here.
    FrmPublico->setVisible(chkEntidadPublica->isChecked());
    m_cargando = false;
    if (d && d->entidad_publica()) {
        const std::tuple<QLineEdit*, QLabel*, int> centros[] = { { txtOficinaContable, lblOficinaContable, 3 },
            { txtOrganoGestor, lblOrganoGestor, 4 }, { txtUnidadTramitadora, lbltUnidadTramitadorra, 5 },
            { txtOrganoproponente, lblOrganoproponente, 6 } };
        // The four texts are set with the flag up, so they are not written back to the invoice
        // they came from. The checks wait for a second loop, when the boxes are complete and the
        // flag is down again, since an unknown code opens a message box and moves to another tab.
        m_cargando = true;
        for (const auto& [caja, nombre, columna] : centros)
            caja->setText(d->columnas[size_t(columna)]);
        m_cargando = false;
        for (const auto& [caja, nombre, columna] : centros)
            comprueba_codigo_organismo(caja->text(), nombre);
    }
}

// Ticking the box writes the mark alone; clearing it also empties the four centre codes, on screen
// and in the invoice.
void Face::chkEntidadPublica_Click()
{
    const bool publica = chkEntidadPublica->isChecked();
    FrmPublico->setVisible(publica);
    try {
        if (!publica) {
            // The four codes go, as empty texts in their columns.
            m_cargando = true;
            // With m_cargando up, clearing the boxes does not cause four separate writes through
            // campo_face; the single write below covers them.
            for (QLineEdit* c : { txtOficinaContable, txtOrganoGestor, txtUnidadTramitadora, txtOrganoproponente })
                c->clear();
            m_cargando = false;
        }
        // The mark, and the four codes gone with it, in one write.
        std::vector<std::pair<QString, QString>> campos;
        // Positions 3 to 6 are the centre columns, the same numbers the constructor gives to
        // campo_face. Clearing the mark therefore sends five pairs, ticking it sends one.
        if (!publica)
            for (size_t i = 3; i < 7; ++i)
                campos.emplace_back(kColumnasFace[i], QStringLiteral(""));
        campos.emplace_back(kColumnasFace[2], publica ? QStringLiteral("1") : QStringLiteral("0"));
        actualiza_campos_factura(m_factura, campos);
    } catch (const std::exception& e) {
        // Were the flag left up after an error, campo_face would go on ignoring what the user
        // types.
        m_cargando = false;
        muestra_error(e);
    }
}

// Keeps the code box in step with the chosen entry and makes it read-only while the entry fixes
// the code. Form_Load also calls it to set that state at the start.
void Face::cmbImpuesto_Click()
{
    const int i = cmbImpuesto->currentIndex();
    if (i >= 0 && i < 5) {
        txtImpuesto->setReadOnly(true);
        // Entry 0 gives "01" and entry 4 gives "05".
        const QString codigo = QStringLiteral("0%1").arg(i + 1);
        if (txtImpuesto->text() != codigo)
            txtImpuesto->setText(codigo);
    } else {
        // Reached by the sixth entry and by no entry at all, whose index is -1. The box keeps the
        // code it had as a starting point for typing.
        txtImpuesto->setReadOnly(false);
    }
    // Needed besides the save on textChanged, which does not happen when the code is already the
    // right one.
    settings().save(kSeccionFace, kClaveImpuesto, txtImpuesto->text());
}

// The text is stored, not the index, because Form_Load compares it with "Fisica".
void Face::cmdPersona_Click() { settings().save(kSeccionFace, kClavePersona, cmdPersona->currentText()); }

// Asks the signing tool for its certificate names and returns without the answer, which fills the
// list later in the callback. If the tool does not start, the list stays empty and names can still
// be typed.
void Face::CmdRecargarLista_Click()
{
    {
        // comLista passes its text on to txtNombreFirma, which saves it. Unblocked, emptying the
        // list would also empty the stored signature name.
        const QSignalBlocker b(comLista);
        comLista->clear();
    }
    QPointer<QComboBox> lista = comLista;
    services().readProgramOutput(kProgramaAutoFirma, { QStringLiteral("listaliases") }, this,
        [lista](bool iniciado, const QByteArray& salida) {
            // The window may have been closed before the answer came, in which case the pointer is
            // null.
            if (!lista || !iniciado)
                return;
            const QSignalBlocker b(lista);
            lista->clear();
            lista->addItems(alias_de_listado(salida));
            // Adding entries to an empty combo box selects the first. Removing the selection and
            // the text avoids showing a certificate as chosen when txtNombreFirma holds another.
            lista->setCurrentIndex(-1);
            lista->setEditText(QString());
        });
}

// Works from the invoice number alone and reads none of the boxes, which is enough because their
// changes have already been written.
void Face::cmdProcesar_Click()
{
    services().setBusy(true);
    const ResultadoFacturae r = genera_factura_facturae(m_factura);
    services().setBusy(false);
    // Without a saved file r.error is the message to show, and signing is not mentioned.
    if (!r.guardado) {
        aviso_face(r.error);
        return;
    }
    aviso_face(QStringLiteral("Factura Generada"));
    // The invoice counts as generated even when signing could not start; this second message
    // appears only if signing had been asked for.
    if (r.firma_pedida && !r.firma_iniciada)
        aviso_face(QStringLiteral("No se ha podido iniciar %1: la factura queda guardada sin firmar.")
                       .arg(kProgramaAutoFirma));
}

void Face::cmdVerCarpeta_Click() { abre_con_shell(QDir(programFolder()).filePath(QStringLiteral("Face")), QStringLiteral("Open")); }

void Face::btnAutofirma_Click()
{
    const QString pagina = settings().get(kSeccionFace, kClavePaginaAutoFirma);
    if (pagina.isEmpty()) {
        aviso_face(QStringLiteral("No hay configurada la dirección de descarga de AutoFirma."));
        return;
    }
    abre_con_shell(pagina);
}

// Refills the list whenever the user opens the second tab. With CambioInterno up the change comes
// from comprueba_codigo_organismo, which has just put an unknown code in txtCentreCode; reloading
// would replace it with the data of the selected entry.
void Face::SSface_Click()
{
    if (CambioInterno || SSface->currentIndex() != 1)
        return;
    try {
        // Filling the list changes its current entry, and each change would read a record. The
        // call at the end does it once for the entry that remains, also after an error.
        const QSignalBlocker b(cmbOrganismos);
        llena_lista_tabla(cmbOrganismos, QStringLiteral("ORGANISMOS"), QStringLiteral("CentreCode"),
            QStringLiteral("Name"), true, QString(), false);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    cmbOrganismos_Click();
}

void Face::limpia_organismo()
{
    for (QLineEdit* c : { txtCentreCode, txtName, txtAdress, txtcp, txtTown, txtProvince, txtCountryCode })
        c->clear();
}

// Shows the record of a code. An empty code, a failed read and a code without a record end alike,
// with the seven boxes empty.
void Face::pon_organismo_en_campos(const QString& codigo)
{
    std::optional<Organismo> o;
    if (!codigo.isEmpty()) {
        try {
            o = lee_organismo(codigo);
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
    if (!o) {
        limpia_organismo();
        return;
    }
    txtCentreCode->setText(o->CentreCode);
    txtName->setText(o->Name);
    txtAdress->setText(o->Address);
    txtcp->setText(o->PostCode);
    txtTown->setText(o->Town);
    txtProvince->setText(o->Province);
    txtCountryCode->setText(o->CountryCode);
}

// The entry is plain text, so the code has to be taken out of it before the record can be read.
void Face::cmbOrganismos_Click() { pon_organismo_en_campos(codigo_entrada_organismo(cmbOrganismos->currentText())); }

// Only clears the boxes; nothing is written until btnGuardarOrganismo_Click.
void Face::cmdNuevo_Click() { limpia_organismo(); }

void Face::btnGuardarOrganismo_Click()
{
    try {
        // The values are matched by position: code, name, address, post code, town, province and
        // country. A change in the order of Organismo's members has to be repeated here.
        guarda_organismo({ txtCentreCode->text(), txtName->text(), txtAdress->text(), txtcp->text(), txtTown->text(),
            txtProvince->text(), txtCountryCode->text() });
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
    }
}

// A known code puts its name in the label beside the box; an unknown one takes the user to the
// second tab to register it. An empty code is accepted without a message and leaves the label as
// it is.
void Face::comprueba_codigo_organismo(const QString& codigo, QLabel* nombre)
{
    if (codigo.isEmpty())
        return;
    std::optional<Organismo> o;
    try {
        o = lee_organismo(codigo);
    } catch (const std::exception& e) {
        // CapturaErrores silences the message, but the method returns in either case: a read that
        // failed says nothing about whether the code exists, so it is not reported as unknown.
        if (!estado().CapturaErrores)
            muestra_error(e);
        return;
    }
    if (o) {
        nombre->setText(o->Name);
        return;
    }
    aviso_face(QStringLiteral("No Existe datos de este codigo, Tienes que darlo de alta"));
    txtCentreCode->setText(codigo);
    // setCurrentIndex calls SSface_Click before it returns, so the flag needs to be up only around
    // this change; lowered afterwards, it lets the user's next visit to the tab reload the list.
    CambioInterno = true;
    SSface->setCurrentIndex(1);
    // The code is already filled in, so the name is the next thing to type.
    if (isVisible())
        txtName->setFocus();
    CambioInterno = false;
}

} // namespace vq::integraciones
