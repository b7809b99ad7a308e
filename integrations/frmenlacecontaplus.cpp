/*
 * Builds and drives the window that exports a numbered range of documents of one kind to
 * ContaPlus. The constructor makes the controls in code, then loads the kinds and the saved
 * settings; a failure there is remembered in m_carga_ok and the window refuses to open when it is
 * shown. bdCampo is the state the methods share: its index also selects the entry in
 * kCamposVentana, in etiCampo and, below 10, in the campos of OpcionesContaplus, so settings
 * travel by position. The event filter handles the keys and the entering and leaving of fields.
 * btnProcesar_Click checks the range, asks, saves the settings and runs EnlaceContaplus, whose
 * questions come back through callbacks set beforehand.
 */
#include "integrations/frmenlacecontaplus.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/utilidades.h"
#include "forms/formularios.h"
#include "forms/ventanas.h"
#include "integrations/tabladbf.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace vq::integraciones {

namespace {
    const QString kTituloEnlace = QStringLiteral("Enlace Contable");

    // The label is kept as UTF-8 bytes and read back with fromUtf8; largo is the most characters
    // the field accepts.
    struct CampoVentana {
        const char* etiqueta;
        int largo;
    };
    // The position of an entry is the field number used throughout the window: 0 the folder, 1 to
    // 5 the account prefixes, 6 the level, 7 to 9 the three sub-accounts, 10 and 11 the range.
    // Moving an entry would give its label and length to another field. Entry 0 has no text
    // because its group box names it and no label is made for it.
    const std::array<CampoVentana, 12> kCamposVentana { {
        { "", 100 },
        { "Cuenta Clientes:", 3 },
        { "Cuenta Proveedores:", 3 },
        { "I.V.A. Repercutido:", 3 },
        { "I.V.A. Soportado:", 3 },
        { "Recargo Equivalencia:", 3 },
        { "Nivel Subcuenta:", 2 },
        { "Subcuenta Ventas:", 12 },
        { "Subcuenta Compras:", 12 },
        { "Subcuenta Tesorería:", 12 },
        { "Desde Número:", 13 },
        { "Hasta Número:", 13 },
    } };

    // The search of each kind: table, first and second column.
    struct BusquedaEnlace {
        QString tabla;
        QString numero;
        QString segunda;
    };
    // The kind's own text names the table: invoice kinds get "Cabecera " in front, the others use
    // it as it is. Whatever is not one of the three kinds tested here falls to the search by
    // payment number.
    BusquedaEnlace busqueda_de(const QString& tipo)
    {
        if (tipo == kFacturasVenta || tipo == kFacturasCompra)
            return { QStringLiteral("Cabecera ") + tipo, QStringLiteral("Numero"), QStringLiteral("Fecha") };
        if (tipo == kRecibosClientes)
            return { tipo, QStringLiteral("Numero Recibo"), QStringLiteral("Importe") };
        return { tipo, QStringLiteral("Numero Pago"), QStringLiteral("Importe") };
    }

    // Where the two import tables are: the working folder.
    QString carpeta_enlace()
    {
        return estado().CarpetaTrabajo.isEmpty() ? QDir::currentPath() : estado().CarpetaTrabajo;
    }

    // The error box; when an import table is missing, followed by what to do.
    void muestra_error_enlace(const std::exception& e)
    {
        // The tables are looked for again at each error, so a failure of another sort also gets
        // the explanation while one of them is missing. An empty answer means there is nothing to
        // add.
        const QString falta = falta_plantillas_contaplus(carpeta_enlace());
        if (falta.isEmpty()) {
            muestra_error(e);
            return;
        }
        services().setBusy(false);
        msgBox(texto_error(e) + QStringLiteral("\n\n") + falta, MsgIcon::Information, MsgButtons::Ok, kAppTitle);
    }
} // namespace

// The order inside matters: carga_opciones comes last because it fills comFichero and bdCampo,
// which must exist by then.
frmEnlaceContaplus::frmEnlaceContaplus(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmEnlaceContaplus"));
    setWindowTitle(kTituloEnlace);
    // Without tracking, Qt sends move events only while a button is held down, and mouseMoveEvent
    // could not clear the hint on a plain movement.
    setMouseTracking(true);
    auto* raiz = new QVBoxLayout(this);

    auto* arriba = new QHBoxLayout;
    auto* marcoDatos = new QGroupBox(QStringLiteral("Datos a Exportar"), this);
    auto* ld = new QVBoxLayout(marcoDatos);
    comFichero = new QComboBox(marcoDatos);
    comFichero->setObjectName(QStringLiteral("comFichero"));
    comFichero->setEditable(false);
    ld->addWidget(comFichero);
    arriba->addWidget(marcoDatos, 1);

    auto* marcoCarpeta = new QGroupBox(QStringLiteral("Carpeta de Enlace"), this);
    auto* lc = new QHBoxLayout(marcoCarpeta);
    // The twelve fields start as children of the window; adding one to the layout of a group box
    // later moves it under that box. etiCampo[0] stays null, so a loop over the labels has to
    // begin at 1.
    for (int i = 0; i < 12; ++i) {
        bdCampo[size_t(i)] = new QLineEdit(this);
        bdCampo[size_t(i)]->setObjectName(QStringLiteral("bdCampo%1").arg(i));
        bdCampo[size_t(i)]->setMaxLength(kCamposVentana[size_t(i)].largo);
        bdCampo[size_t(i)]->installEventFilter(this);
        if (i > 0) {
            etiCampo[size_t(i)] = new QLabel(QString::fromUtf8(kCamposVentana[size_t(i)].etiqueta), this);
            etiCampo[size_t(i)]->setObjectName(QStringLiteral("etiCampo%1").arg(i));
            etiCampo[size_t(i)]->setBuddy(bdCampo[size_t(i)]);
        }
    }
    lc->addWidget(bdCampo[0], 1);
    btnAbrir = new QPushButton(QStringLiteral("Examinar ..."), marcoCarpeta);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir0"));
    lc->addWidget(btnAbrir);
    arriba->addWidget(marcoCarpeta, 2);
    raiz->addLayout(arriba);

    auto* marcoSeleccion = new QGroupBox(QStringLiteral("Selección de datos"), this);
    auto* ls = new QGridLayout(marcoSeleccion);
    // Only 10 and 11 get a search button and a description label. The other slots of btnBuscar and
    // etiNombre stay null and must not be used.
    for (int i : { 10, 11 }) {
        const int fila = i - 10;
        ls->addWidget(etiCampo[size_t(i)], fila, 0);
        bdCampo[size_t(i)]->setMaximumWidth(twipsToPixels(1500));
        ls->addWidget(bdCampo[size_t(i)], fila, 1);
        btnBuscar[size_t(i)] = new QPushButton(marcoSeleccion);
        btnBuscar[size_t(i)]->setObjectName(QStringLiteral("btnBuscar%1").arg(i));
        const QIcon icono = themeIcon(QStringLiteral("edit-find"));
        // An icon theme without this icon gives a null QIcon; the dots keep the button from being
        // blank.
        if (icono.isNull())
            btnBuscar[size_t(i)]->setText(QStringLiteral("..."));
        else
            btnBuscar[size_t(i)]->setIcon(icono);
        btnBuscar[size_t(i)]->setToolTip(QStringLiteral("Buscar"));
        // The button takes no focus from a click or the Tab key, so pressing it does not count as
        // leaving a field, and it stays out of the tab order set below.
        btnBuscar[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        ls->addWidget(btnBuscar[size_t(i)], fila, 2);
        etiNombre[size_t(i)] = new QLabel(marcoSeleccion);
        etiNombre[size_t(i)]->setObjectName(QStringLiteral("etiNombre%1").arg(i));
        etiNombre[size_t(i)]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        etiNombre[size_t(i)]->setMinimumWidth(twipsToPixels(5000));
        ls->addWidget(etiNombre[size_t(i)], fila, 3);
        connect(btnBuscar[size_t(i)], &QPushButton::clicked, this, [this, i] { btnBuscar_Click(i); });
    }
    ls->setColumnStretch(3, 1);
    raiz->addWidget(marcoSeleccion);

    auto* marcoCuentas = new QGroupBox(QStringLiteral("Definición de Cuentas"), this);
    auto* lq = new QGridLayout(marcoCuentas);
    // Four rows: level, customers, suppliers; the three tax prefixes; sales
    // and purchases; treasury.
    const int filas[4][3] = { { 6, 1, 2 }, { 3, 4, 5 }, { 7, 8, -1 }, { 9, -1, -1 } };
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 3; ++c) {
            const int i = filas[f][c];
            // A -1 marks an empty cell of the table.
            if (i < 0)
                continue;
            // Each cell fills two grid columns, label and field: for f = 1, c = 2 the index is 5,
            // with its label in column 4 and its field in column 5.
            lq->addWidget(etiCampo[size_t(i)], f, c * 2);
            lq->addWidget(bdCampo[size_t(i)], f, c * 2 + 1);
        }
    raiz->addWidget(marcoCuentas);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnProcesar = new QPushButton(QStringLiteral("&Procesar"), this);
    btnProcesar->setObjectName(QStringLiteral("btnProcesar"));
    btnProcesar->setIcon(themeIcon(QStringLiteral("document-export")));
    btnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    btnSalir->setIcon(themeIcon(QStringLiteral("application-exit")));
    botones->addWidget(btnProcesar);
    botones->addWidget(btnSalir);
    raiz->addLayout(botones);

    PanelFichero = new QStatusBar(this);
    PanelFichero->setObjectName(QStringLiteral("PanelFichero"));
    PanelFichero->setSizeGripEnabled(false);
    panelHint = new QLabel(PanelFichero);
    PanelFichero->addWidget(panelHint, 1);
    raiz->addWidget(PanelFichero);

    // Started when a range field gains the focus and stopped when sale_campo runs for one.
    // Rewriting the hint every 250 ms brings it back a quarter of a second after a mouse movement
    // has cleared it.
    timerBuscar = new QTimer(this);
    timerBuscar->setInterval(250);
    connect(timerBuscar, &QTimer::timeout, this, &frmEnlaceContaplus::timerBuscar_Timer);

    // Focus order: folder, range, level, the prefixes, the three accounts.
    const int orden[] = { 0, 10, 11, 6, 1, 2, 3, 4, 5, 7, 8, 9 };
    QWidget::setTabOrder(comFichero, bdCampo[0]);
    // setTabOrder links two widgets at a time, so the chain is made of neighbours: 0 to 10, 10 to
    // 11, 11 to 6 and so on to 8 to 9. Twelve entries give eleven links, hence the k + 1 in the
    // condition.
    for (size_t k = 0; k + 1 < std::size(orden); ++k)
        QWidget::setTabOrder(bdCampo[size_t(orden[k])], bdCampo[size_t(orden[k + 1])]);
    QWidget::setTabOrder(bdCampo[9], btnProcesar);
    QWidget::setTabOrder(btnProcesar, btnSalir);
    // These four are not in bdCampo, so eventFilter finds no index for them and gives them the
    // shared keys only.
    for (QWidget* w : { static_cast<QWidget*>(comFichero), static_cast<QWidget*>(btnAbrir),
             static_cast<QWidget*>(btnProcesar), static_cast<QWidget*>(btnSalir) })
        w->installEventFilter(this);

    connect(btnProcesar, &QPushButton::clicked, this, &frmEnlaceContaplus::btnProcesar_Click);
    connect(btnSalir, &QPushButton::clicked, this, &frmEnlaceContaplus::btnSalir_Click);
    connect(btnAbrir, &QPushButton::clicked, this, &frmEnlaceContaplus::btnAbrir_Click);

    carga_opciones();
}

QSize frmEnlaceContaplus::sizeHint() const { return QSize(twipsToPixels(11000), twipsToPixels(5600)); }

// Opens both import tables just to learn whether that fails; what the calls return is not kept. It
// runs from the constructor, before there is a window to refuse, so a failure is shown at once but
// only noted in m_carga_ok for showEvent to act on.
void frmEnlaceContaplus::carga_opciones()
{
    try {
        m_carga_ok = true;
        // The two import tables must be in the working folder.
        const QString carpeta = carpeta_enlace();
        PlantillaDbf::abre(carpeta, kFicheroDiario);
        PlantillaDbf::abre(carpeta, kFicheroSubcuentas);
        comFichero->clear();
        comFichero->addItems(tipos_enlace());
        comFichero->setCurrentIndex(0);
        // The loop ends with the saved settings, so the range fields 10 and 11 start empty.
        // setText cuts a value to the field's maximum length: a prefix saved as "4300" would show
        // as "430".
        const OpcionesContaplus o = carga_opciones_contaplus();
        for (size_t i = 0; i < o.campos.size(); ++i)
            bdCampo[i]->setText(o.campos[i]);
    } catch (const std::exception& e) {
        m_carga_ok = false;
        muestra_error_enlace(e);
    }
}

// A show event also comes when the window returns from being hidden or minimised. Centring only
// the first time leaves it where the user has moved it since.
void frmEnlaceContaplus::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_carga_ok) {
        rehusa_apertura(this);
        return;
    }
    if (!m_centrada) {
        m_centrada = true;
        centra_formulario(this, true);
    }
}

// Takes the texts as typed, untrimmed. The range is not among them: it belongs to one run and is
// passed to procesa apart.
OpcionesContaplus frmEnlaceContaplus::opciones() const
{
    OpcionesContaplus o;
    for (size_t i = 0; i < o.campos.size(); ++i)
        o.campos[i] = bdCampo[i]->text();
    return o;
}

// The settings are saved after the confirmation, so a run that is turned down leaves the stored
// ones as they were. The busy state is on during the run; each callback lifts it while its box
// waits for an answer and sets it again before the run goes on.
void frmEnlaceContaplus::btnProcesar_Click()
{
    // A true result means the field failed the check. The || stops at the first one, so an empty
    // range brings one message and not two.
    if (comprueba_campo_obligatorio(bdCampo[10], etiCampo[10], kTituloEnlace)
        || comprueba_campo_obligatorio(bdCampo[11], etiCampo[11], kTituloEnlace))
        return;
    if (msgBox(QStringLiteral("¿Confirma el inicio del proceso?"), MsgIcon::Question, MsgButtons::YesNo, kTituloEnlace)
        != MsgResult::Yes)
        return;
    const OpcionesContaplus o = opciones();
    guarda_opciones_contaplus(o);
    const QString tipo = comFichero->currentText();
    int documentos = 0;
    services().setBusy(true);
    EnlaceContaplus enlace(o, estado().CarpetaTrabajo);
    enlace.traspasa_de_nuevo = [](const QString& pregunta) {
        services().setBusy(false);
        // No is the default: passing them again is what must be asked for.
        const bool si = msgBox(pregunta, MsgIcon::Question, MsgButtons::YesNo, kTituloEnlace, 2) == MsgResult::Yes;
        services().setBusy(true);
        return si;
    };
    enlace.elige_traspasadas = [](const QString& pregunta) {
        services().setBusy(false);
        // Yes, the default, passes only the invoices not passed yet.
        const MsgResult r = msgBox(pregunta, MsgIcon::Question, MsgButtons::YesNoCancel, kTituloEnlace, 1);
        services().setBusy(true);
        // Whatever is neither Yes nor No, Cancel included, becomes Ninguna.
        if (r == MsgResult::Yes)
            return Traspasadas::SoloNuevas;
        return r == MsgResult::No ? Traspasadas::Todas : Traspasadas::Ninguna;
    };
    // A manager may free what a program that ended left: the lock of its
    // run, a run of this machine's given up as handed. Another user is
    // told who can.
    const auto pregunta_encargado = [](const QString& dicho, const QString& pregunta) -> std::optional<bool> {
        services().setBusy(false);
        // nullopt is kept apart from false: it says that nobody was asked, where false is a
        // manager's No.
        if (!es_encargado()) {
            services().setBusy(true);
            return std::nullopt;
        }
        // No is the default: freeing is what must be asked for.
        const bool si
            = msgBox(dicho + QStringLiteral("\n\n") + pregunta, MsgIcon::Question, MsgButtons::YesNo, kTituloEnlace, 2)
            == MsgResult::Yes;
        services().setBusy(true);
        return si;
    };
    // The capture is by reference to a local of this method, so this callback and the next must
    // not outlive it; enlace, which holds them, is a local too.
    enlace.libera_cerrojo = [&](const QString& dicho) {
        return pregunta_encargado(dicho,
            QStringLiteral("¿Libera los ficheros? Hágalo solo si el programa de ese equipo ya no está exportando "
                           "(se cerró, se apagó o se colgó). Los ficheros que ese equipo haya dejado retenidos "
                           "siguen siendo suyos: solo él los deja con su nombre o los descarta."));
    };
    enlace.da_por_entregado = [&](const QString& dicho) {
        return pregunta_encargado(dicho,
            QStringLiteral(
                "¿Da por entregado ese traspaso? Hágalo solo si sabe que ContaPlus ya importó sus ficheros.\n"
                "Sí: no se vuelven a buscar, y se traspasa lo pedido; si sus ficheros retenidos aparecen más "
                "tarde, se dejan con su nombre.\nNo: sigue retenido y no se traspasa nada."));
    };
    // Called on both ways out, because a run that ends in an exception may have left notices
    // before it. The busy state has to be off first, as each notice waits for the user.
    const auto avisa = [&enlace] {
        for (const QString& a : enlace.avisos())
            msgBox(a, MsgIcon::Information, MsgButtons::Ok, kTituloEnlace);
    };
    try {
        documentos = enlace.procesa(tipo, bdCampo[10]->text(), bdCampo[11]->text());
    } catch (const std::exception& e) {
        services().setBusy(false);
        avisa();
        muestra_error_enlace(e);
        return;
    }
    services().setBusy(false);
    avisa();
    // Asked before the count is looked at: a stopped run that returns 0 would otherwise be
    // reported as a range without documents.
    if (enlace.detenida())
        return;
    if (documentos == 0) {
        msgBox(texto_enlace_vacio(tipo, bdCampo[10]->text(), bdCampo[11]->text()), MsgIcon::Exclamation,
            MsgButtons::Ok, kTituloEnlace);
        return;
    }
    msgBox(texto_fin_enlace(documentos, tipo), MsgIcon::Information, MsgButtons::Ok, kTituloEnlace);
}

void frmEnlaceContaplus::btnSalir_Click() { cierra_ventana_de(this); }

// An empty answer means that no folder was picked, and the field keeps its text.
// vuelve_carpeta_trabajo is called in either case.
void frmEnlaceContaplus::btnAbrir_Click()
{
    const QString carpeta = elige_carpeta(bdCampo[0]->text(), this, QStringLiteral("Seleccione una carpeta:"));
    if (!carpeta.isEmpty())
        bdCampo[0]->setText(carpeta);
    vuelve_carpeta_trabajo();
    services().processEvents();
}

// indice must be 10 or 11, the only ones with a description label. The field is given the focus by
// hand because its button takes none; that also starts the hint timer.
void frmEnlaceContaplus::btnBuscar_Click(int indice)
{
    const BusquedaEnlace b = busqueda_de(comFichero->currentText());
    bdCampo[size_t(indice)]->setFocus();
    abre_buscador(bdCampo[size_t(indice)], etiNombre[size_t(indice)], b.tabla, b.numero, b.segunda, false, {}, false,
        false);
}

void frmEnlaceContaplus::limpia_panel_fichero() { panelHint->clear(); }

void frmEnlaceContaplus::timerBuscar_Timer()
{
    panelHint->setText(QStringLiteral("  F4 Buscar ") + comFichero->currentText());
}

void frmEnlaceContaplus::sale_campo(int indice)
{
    if (indice == 6) {
        const QString t = bdCampo[6]->text().trimmed();
        // An empty or unreadable level leaves the limits of the three accounts as they were.
        if (t.isEmpty())
            return;
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            return;
        // A level of "8" limits fields 7 to 9 to eight characters, and setMaxLength also cuts what
        // they hold: "7000000001" becomes "70000000". A zero lifts the limit to 32767, the default
        // of QLineEdit. Until field 6 is left for the first time the twelve characters of
        // kCamposVentana hold.
        const int largo = int(std::nearbyint(v));
        for (int i : { 7, 8, 9 })
            bdCampo[size_t(i)]->setMaxLength(largo == 0 ? 32767 : largo);
        return;
    }
    if (indice != 10 && indice != 11)
        return;
    try {
        etiNombre[size_t(indice)]->setText(
            descripcion_documento_contaplus(comFichero->currentText(), bdCampo[size_t(indice)]->text()));
    } catch (const std::exception&) {
        // A description that cannot be made leaves the label as it was.
    }
    // Clearing the label is not enough, since a running timer would write the hint again at its
    // next tick.
    timerBuscar->stop();
    limpia_panel_fichero();
}

void frmEnlaceContaplus::mouseMoveEvent(QMouseEvent* e)
{
    limpia_panel_fichero();
    QWidget::mouseMoveEvent(e);
}

// Returning true ends the event here, before the control sees it. The index is that of the field
// in bdCampo, or -1 for the combo box and the buttons.
bool frmEnlaceContaplus::eventFilter(QObject* o, QEvent* e)
{
    const int indice = [&] {
        for (size_t i = 0; i < bdCampo.size(); ++i)
            if (bdCampo[i] == o)
                return int(i);
        return -1;
    }();
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // 13 and 27 are the character codes of Enter and Escape, which is what
        // tecla_intro_tabulador is given in place of Qt's key values.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            tecla_intro_tabulador(13);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            tecla_intro_tabulador(27);
            return true;
        }
        // The keypad flag is masked out and the rest must be Control alone, so Ctrl+Shift+S does
        // not close the window.
        if (k->key() == Qt::Key_S && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            btnSalir_Click();
            return true;
        }
        // Swallowed even where there is nothing to search, because a QComboBox opens its list on
        // F4.
        if (k->key() == Qt::Key_F4) {
            if (indice == 10 || indice == 11)
                btnBuscar_Click(indice);
            return true;
        }
        // Every field but the folder takes digits and control keys only.
        const int c = caracter_tecleado(k->text());
        // The test indice > 0 leaves out the folder as well as the controls with -1. Combinations
        // with Control pass, so that copy and paste still reach the field.
        if (indice > 0 && c != 0 && !(k->modifiers() & Qt::ControlModifier) && filtra_tecla_numerica(c) == 0)
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (indice >= 0) {
            // Put off to the next turn of the event loop: when the focus comes from a click, the
            // line edit handles the mouse press afterwards and would drop the selection.
            QTimer::singleShot(0, bdCampo[size_t(indice)], &QLineEdit::selectAll);
            if (indice == 10 || indice == 11)
                timerBuscar->start();
        }
        break;
    case QEvent::FocusOut:
        // Another window taking the focus (the search, a message) is no
        // leaving of the field: a cancelled search changes nothing.
        if (indice >= 0 && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason
            && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            sale_campo(indice);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

} // namespace vq::integraciones
