/*
 * Finds, edits or adds a customer from a touch screen and returns the code as text. The search
 * text feeds FuncionBuscar(), which fills a result list lying over the customer's boxes; choosing
 * a row hides the list and loads the boxes, which btnAceptar_Click() hands to m_logica to store.
 * m_logica does the reading and writing, while this class keeps the widgets and the focus. Two
 * pieces of state link the handlers: m_buscado, which tells Enter whether the current text has
 * already found something, and m_marcador, which tells the keyboard button which box to edit.
 */
#include "pos/dialogos/frmclientetickettacss.h"

#include "core/errores.h"
#include "core/formato.h"
#include "pos/dialogos/frmcantidadprecio.h"
#include "pos/dialogos/frmteclado.h"
#include "platform/windowservices.h"
#include "zumbel/pngbutton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <cmath>

namespace vq::pos {

namespace {
    // indice is the position in m_clientes, not the order on screen. Boxes 1 to 12 belong to
    // kCamposCliente[indice - 1]; 0 is the customer's code, which has no entry in that table.
    struct Caja {
        int indice;
        int x, y, ancho;
    };
    // Where each customer box stands (twips); its label 225 above.
    const Caja kCajas[] = {
        { 1, 225, 1800, 7215 },
        { 2, 225, 2625, 7215 },
        { 3, 225, 3450, 7215 },
        { 4, 225, 4350, 1125 },
        { 5, 1650, 4350, 5790 },
        { 6, 225, 5250, 3465 },
        { 7, 3975, 5250, 3465 },
        { 8, 225, 6075, 3465 },
        { 9, 3975, 6075, 3465 },
        { 10, 225, 6975, 3465 },
        { 12, 3975, 6975, 3465 },
        { 11, 225, 7800, 3465 },
        { 0, 3975, 7800, 3465 },
    };
    // The order Enter follows through the boxes.
    const int kOrdenIntro[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 0 };

    // Qt gives the main Enter key and the one on the numeric pad different codes, so both are
    // tested.
    bool es_intro(int k) { return k == Qt::Key_Return || k == Qt::Key_Enter; }
} // namespace

frmClienteTicketTacSS::frmClienteTicketTacSS(QWidget* parent)
    : DialogoTactil(10185, 8520, QStringLiteral("Cliente para Ticket"), parent)
{
    setObjectName(QStringLiteral("frmClienteTicketTacSS"));
    auto* busqueda = new QLabel(QStringLiteral("BUSQUEDA:"), this);
    busqueda->setFont(fuente_tactil(13.5));
    busqueda->setGeometry(rectFromTwips(225, 225, 3000, 375));
    m_TxtBuscar = new QLineEdit(this);
    m_TxtBuscar->setObjectName(QStringLiteral("TxtBuscar"));
    m_TxtBuscar->setFont(fuente_tactil(15));
    m_TxtBuscar->setGeometry(rectFromTwips(225, 600, 7215, 495));

    // Sized before the loop because the boxes are stored by indice, and kCajas does not list them
    // in that order: 12 comes before 11, and 0 comes last.
    m_clientes.resize(13);
    for (const Caja& c : kCajas) {
        auto* caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("clientes%1").arg(c.indice));
        caja->setFont(fuente_tactil(15));
        caja->setGeometry(rectFromTwips(c.x, c.y, c.ancho, 465));
        const QString rotulo
            = c.indice == 0 ? QStringLiteral("Codigo:") : QString::fromUtf8(kCamposCliente[c.indice - 1].etiqueta);
        auto* etiqueta = new QLabel(rotulo, this);
        // The label ends where its box begins: box 1 stands at 1800, so its label covers 1575 to
        // 1800.
        etiqueta->setGeometry(rectFromTwips(c.x, c.y - 225, c.ancho, 225));
        // These are starting limits; Form_Load() raises those of boxes 1 to 12 when the database
        // column is wider.
        caja->setMaxLength(c.indice == 0 ? 60 : kCamposCliente[c.indice - 1].longitud);
        m_clientes[c.indice] = caja;
    }
    m_clientes[4]->setAlignment(Qt::AlignRight);
    // Box 4 takes digits only, which is why btnTeclado_Click() opens the numeric keypad for it and
    // the text keyboard for the others.
    m_clientes[4]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // Enter moves through the boxes with focusNextChild(), so this chain is what makes it follow
    // kOrdenIntro. Changing one without the other would break that order.
    setTabOrder(m_TxtBuscar, m_clientes[kOrdenIntro[0]]);
    for (int i = 1; i < 13; ++i)
        setTabOrder(m_clientes[kOrdenIntro[i - 1]], m_clientes[kOrdenIntro[i]]);

    m_btnTeclado = boton_color(this, QStringLiteral("btnTeclado"), QStringLiteral("TECLADO"),
        rectFromTwips(7725, 600, 2340, 1065), 49, 91, 165, 9.75);
    m_cmdNuevo = boton_color(this, QStringLiteral("cmdNuevo"), QStringLiteral("NUEVO"),
        rectFromTwips(7725, 1800, 2340, 1065), 2, 121, 41, 9.75);
    auto* marco = new QGroupBox(QStringLiteral(" Auto Busqueda"), this);
    marco->setObjectName(QStringLiteral("Frame1"));
    marco->setGeometry(rectFromTwips(7725, 3150, 2340, 1890));
    m_ChkAutoBusqueda = new QCheckBox(QStringLiteral("Activar"), marco);
    m_ChkAutoBusqueda->setObjectName(QStringLiteral("ChkAutoBusqueda"));
    m_ChkAutoBusqueda->setGeometry(rectFromTwips(200, 400, 1900, 400));
    auto* etiCaracteres = new QLabel(QStringLiteral("Caracteres:"), marco);
    etiCaracteres->setAlignment(Qt::AlignCenter);
    etiCaracteres->setGeometry(rectFromTwips(200, 900, 1900, 300));
    m_txtCaracteres = new QLineEdit(marco);
    m_txtCaracteres->setObjectName(QStringLiteral("txtCaracteres"));
    m_txtCaracteres->setMaxLength(2);
    m_txtCaracteres->setAlignment(Qt::AlignCenter);
    m_txtCaracteres->setGeometry(rectFromTwips(800, 1250, 700, 400));
    m_btnCancelar = boton_color(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"),
        rectFromTwips(7725, 7200, 1095, 1065), 181, 26, 8);
    m_btnAceptar = boton_color(this, QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"),
        rectFromTwips(9000, 7200, 1065, 1065), 2, 121, 41);

    m_frmBuscar = new QGroupBox(QStringLiteral("  Resultados Busquedas "), this);
    m_frmBuscar->setObjectName(QStringLiteral("frmBuscar"));
    m_frmBuscar->setGeometry(rectFromTwips(225, 1500, 7215, 6840));
    m_ubGrid1 = new QTableWidget(m_frmBuscar);
    m_ubGrid1->setObjectName(QStringLiteral("ubGrid1"));
    m_ubGrid1->setGeometry(rectFromTwips(75, 225, 7065, 6540));
    // It lies over the customer's boxes, which do not show through it.
    m_frmBuscar->setAutoFillBackground(true);
    m_frmBuscar->hide();

    // textChanged also fires when code changes the text, so a search text set from the on-screen
    // keyboard goes through the same check as one typed by hand.
    connect(m_TxtBuscar, &QLineEdit::textChanged, this, &frmClienteTicketTacSS::TxtBuscar_Change);
    connect(m_cmdNuevo, &zumbel::PNGButton::Click, this, &frmClienteTicketTacSS::cmdNuevo_Click);
    connect(m_btnAceptar, &zumbel::PNGButton::Click, this, &frmClienteTicketTacSS::btnAceptar_Click);
    connect(m_btnCancelar, &zumbel::PNGButton::Click, this, &frmClienteTicketTacSS::btnCancelar_Click);
    connect(m_btnTeclado, &zumbel::PNGButton::Click, this, &frmClienteTicketTacSS::btnTeclado_Click);
    connect(m_ubGrid1, &QTableWidget::cellClicked, this, [this](int fila, int) { elige_fila(fila); });
    vigila_teclas();
}

void frmClienteTicketTacSS::Form_Load()
{
    // The options are read first because the check box and the character count are filled from
    // them, and clearing TxtBuscar further down may run TxtBuscar_Change(), which uses both.
    m_logica.carga_opciones();
    m_ChkAutoBusqueda->setChecked(m_logica.auto_busqueda);
    m_txtCaracteres->setText(m_logica.caracteres);
    m_buscado = false;
    limpia_clientes();
    m_TxtBuscar->clear();
    escala_tactil();
    centra_formulario();
    // A box holds at least what its column holds, so nothing loaded is cut.
    for (int i = 1; i <= 12; ++i) {
        // The limit is only ever raised: a column of 80 over a box limit of 50 gives 80, while a
        // column of 30 leaves 50.
        const int columna = m_logica.tamano_campo(kCamposCliente[i - 1].campo);
        if (columna > m_clientes[i]->maxLength())
            m_clientes[i]->setMaxLength(columna);
    }
    iniciarGrid();
    m_TxtBuscar->setFocus();
}

void frmClienteTicketTacSS::Form_Activate()
{
    CreandoAlta = false;
    m_TxtBuscar->setFocus();
}

void frmClienteTicketTacSS::iniciarGrid()
{
    m_ubGrid1->setColumnCount(5);
    m_ubGrid1->setHorizontalHeaderLabels({ QStringLiteral("id"), QStringLiteral("Razón Social"),
        QStringLiteral("Direccion"), QStringLiteral("Telefono 1"), QStringLiteral("Telefono 2") });
    // Within the list's width, the phone headers whole.
    const int anchos[] = { 0, 90, 214, 80, 80 };
    // The widths are for a scale of 1 and grow with factor_tactil(): at 1.5 the name column goes
    // from 90 to 135 pixels.
    for (int i = 0; i < 5; ++i)
        m_ubGrid1->setColumnWidth(i, int(std::lround(anchos[i] * factor_tactil())));
    // The id is hidden but still needed: elige_fila() and cliente_tecleado() read the customer's
    // code from column 0.
    m_ubGrid1->setColumnHidden(0, true);
    m_ubGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ubGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ubGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ubGrid1->verticalHeader()->hide();
    m_ubGrid1->verticalHeader()->setDefaultSectionSize(
        int(std::lround(m_ubGrid1->verticalHeader()->defaultSectionSize() * factor_tactil())));
    m_ubGrid1->setShowGrid(true);
    m_ubGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(192, 192, 192); font-weight: bold; }"));
}

void frmClienteTicketTacSS::limpia_clientes()
{
    for (QLineEdit* c : m_clientes)
        c->clear();
}

// Box i goes to position i - 1, the same order in which seleccionarCliente() reads the list that
// carga() returns.
QStringList frmClienteTicketTacSS::valores() const
{
    QStringList v;
    for (int i = 1; i <= 12; ++i)
        v << m_clientes[i]->text();
    return v;
}

// The decision uses the check box and the character count as they stand on screen, not as last
// saved. When no search is due the list is hidden, since its rows would belong to an earlier text.
void frmClienteTicketTacSS::TxtBuscar_Change()
{
    if (m_logica.busca_al_teclear(m_ChkAutoBusqueda->isChecked(), m_txtCaracteres->text(), m_TxtBuscar->text()))
        FuncionBuscar();
    else
        m_frmBuscar->hide();
}

void frmClienteTicketTacSS::FuncionBuscar()
{
    m_frmBuscar->move(pixeles_tactiles(225), pixeles_tactiles(1500));
    m_frmBuscar->show();
    m_frmBuscar->raise();
    QList<QStringList> filas;
    // Cleared before each search and set only in the catch, so that cliente_tecleado() can tell a
    // failed read from a search without matches; both leave the table with no rows.
    m_busquedaFallida = false;
    try {
        filas = m_logica.busca(m_TxtBuscar->text());
    } catch (const std::exception& e) {
        m_busquedaFallida = true;
        muestra_error_lectura(e);
    }
    m_ubGrid1->clearContents();
    m_ubGrid1->setRowCount(int(filas.size()));
    for (int f = 0; f < filas.size(); ++f) {
        // value(c) gives an empty text when a row has fewer than five columns, so every cell gets
        // an item and item(fila, 0) is not null for a listed row.
        for (int c = 0; c < 5; ++c)
            m_ubGrid1->setItem(f, c, new QTableWidgetItem(filas[f].value(c)));
    }
    if (!filas.isEmpty()) {
        // Once something is found, the code is to come from a row and not from typing, so its box
        // is closed to input. A search without matches changes neither the box nor m_buscado.
        m_clientes[0]->setEnabled(false);
        m_buscado = true;
    }
}

void frmClienteTicketTacSS::elige_fila(int fila)
{
    // currentRow() is -1 when the grid has no current cell, and Enter on the grid passes it on
    // unchecked.
    if (fila < 0 || fila >= m_ubGrid1->rowCount())
        return;
    // A named variable is needed because seleccionarCliente() takes its argument by non-const
    // reference.
    double codigo = m_ubGrid1->item(fila, 0)->text().toDouble();
    seleccionarCliente(codigo);
    m_TxtBuscar->setFocus();
}

void frmClienteTicketTacSS::seleccionarCliente(double& codigo)
{
    const auto n = int32_t(codigo);
    m_clientes[0]->setText(QString::number(n));
    m_frmBuscar->hide();
    try {
        if (const std::optional<QStringList> v = m_logica.carga(n)) {
            for (int i = 1; i <= 12; ++i)
                m_clientes[i]->setText(v->value(i - 1));
        }
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
}

void frmClienteTicketTacSS::cmdNuevo_Click()
{
    limpia_clientes();
    m_frmBuscar->hide();
    std::optional<ClienteTactil::Nuevo> nuevo;
    try {
        nuevo = m_logica.nuevo(m_TxtBuscar->text());
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
    // Nothing comes back either when the read failed, already told, or when m_logica offers no new
    // customer; the user returns to the search text in both cases.
    if (!nuevo) {
        m_TxtBuscar->setFocus();
        return;
    }
    m_clientes[0]->setText(nuevo->codigo);
    m_clientes[1]->setText(nuevo->nombre);
    m_clientes[1]->setEnabled(true);
    // Without a code, or with loyalty numbers in use, typing starts at the name in box 1;
    // otherwise the name is taken as given and the focus goes on to box 3.
    if (nuevo->codigo.isEmpty() || m_logica.fidelizacion)
        m_clientes[1]->setFocus();
    else
        m_clientes[3]->setFocus();
}

std::optional<QString> frmClienteTicketTacSS::cliente_tecleado()
{
    // A code typed in its box: that customer, when there is one.
    const QString codigo = m_clientes[0]->text().trimmed();
    if (!codigo.isEmpty()) {
        const int32_t n = texto_a_long(codigo);
        // The load serves only to check that the customer exists; the details are not put in the
        // boxes. An exception from it reaches the catch in btnAceptar_Click().
        if (!m_logica.carga(n)) {
            msgBox(QStringLiteral("No existe ningún cliente con el código %1.").arg(codigo), MsgIcon::Exclamation);
            m_clientes[0]->setFocus();
            return std::nullopt;
        }
        return QString::number(n);
    }
    // A search typed and not run, or run and nothing chosen from it: its
    // only match, or the list to choose from.
    const QString texto = m_TxtBuscar->text();
    FuncionBuscar();
    // FuncionBuscar() has already told the error, so no second message follows.
    if (m_busquedaFallida)
        return std::nullopt;
    const int encontrados = m_ubGrid1->rowCount();
    // A single match is taken at once, without loading its details or writing anything back to it.
    if (encontrados == 1)
        return QString::number(texto_a_long(m_ubGrid1->item(0, 0)->text()));
    if (encontrados == 0) {
        m_frmBuscar->hide();
        msgBox(QStringLiteral("No se ha encontrado ningún cliente con «%1».").arg(texto), MsgIcon::Exclamation);
    } else {
        // The number is filled in before the typed text, so a percent sign followed by a digit in
        // that text is not taken for a place to fill.
        msgBox(QStringLiteral("Hay %1 clientes con «%2»: elija uno de la lista.").arg(encontrados).arg(texto),
            MsgIcon::Information);
    }
    m_TxtBuscar->setFocus();
    return std::nullopt;
}

void frmClienteTicketTacSS::btnAceptar_Click()
{
    std::optional<QString> r;
    // A name in box 1 counts as a customer being chosen. With box 1 empty and "12" in the code
    // box, cliente_tecleado() looks up 12 and elegido becomes true; with all boxes and the search
    // empty, acepta() gets blank values and elegido stays false.
    bool elegido = !m_clientes[1]->text().isEmpty();
    try {
        // With no details typed, a code or a search typed names the customer;
        // with nothing typed at all the ticket keeps the default one.
        if (!elegido && (!m_clientes[0]->text().trimmed().isEmpty() || !m_TxtBuscar->text().trimmed().isEmpty())) {
            r = cliente_tecleado();
            if (!r)
                return;
            elegido = true;
        } else {
            r = m_logica.acepta(m_clientes[0]->text(), valores());
        }
    } catch (const std::exception& e) {
        // The customer's details were not stored: told even while the loss
        // of the server was told already.
        muestra_error_guardado(e);
        return;
    }
    // With no code returned the dialog stays open and the result is left untouched.
    if (!r)
        return;
    m_Resultado1 = *r;
    m_Eleccion = true;
    // The customer is settled by now, so failing to save the options is told but does not keep the
    // dialog open. The last customer is remembered only when one was really named, not when the
    // default is used.
    try {
        m_logica.guarda_opciones(m_ChkAutoBusqueda->isChecked(), m_txtCaracteres->text());
        if (elegido)
            guarda_ultimo_cliente(*r);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    cierra_dialogo();
}

void frmClienteTicketTacSS::btnCancelar_Click() { cancela_eleccion(); }

void frmClienteTicketTacSS::btnTeclado_Click()
{
    // Pressing the button can take the focus away from the box, so the target comes from
    // m_marcador, which eventFilter() records. It starts at 0, which matches no box, and then
    // nothing opens.
    QLineEdit* destino = nullptr;
    if (m_marcador >= 1 && m_marcador <= 12)
        destino = m_clientes[m_marcador];
    else if (m_marcador == 98)
        destino = m_txtCaracteres;
    else if (m_marcador == 99)
        destino = m_TxtBuscar;
    if (!destino)
        return;
    std::optional<QString> r = m_marcador == 4 ? pide_numero(QStringLiteral("99"), {}, destino->text(), this)
                                               : pide_texto(QStringLiteral("2"), destino->text(), false, this);
    // A cancelled keyboard returns nothing and the box keeps its text.
    if (r) {
        destino->setText(*r);
        destino->setFocus();
    }
}

// Sees the key before the search box does; true means it was dealt with here, false lets it go on
// to be typed.
bool frmClienteTicketTacSS::TxtBuscar_KeyDown(QKeyEvent* e)
{
    const int k = e->key();
    // With automatic search off, three presses can finish a sale's customer: the first runs the
    // search, the second takes the first row and returns the focus here, and the third accepts,
    // because m_buscado is set and the code box is filled.
    if (es_intro(k)) {
        if (m_frmBuscar->isVisible()) {
            if (m_ubGrid1->rowCount() >= 1) {
                m_ubGrid1->setFocus();
                m_ubGrid1->setCurrentCell(0, 1);
                elige_fila(0);
            }
        } else if (!m_buscado && !m_ChkAutoBusqueda->isChecked()) {
            FuncionBuscar();
        } else if (m_buscado && !m_clientes[0]->text().isEmpty()) {
            btnAceptar_Click();
        }
        return true;
    }
    // Escape does not close the dialog here: it empties the boxes and starts a new customer from
    // the search text.
    if (k == Qt::Key_Escape) {
        m_frmBuscar->hide();
        limpia_clientes();
        cmdNuevo_Click();
        return true;
    }
    if (k == Qt::Key_Down) {
        if (m_frmBuscar->isVisible()) {
            m_ubGrid1->setFocus();
            // Rows count from 0, so this goes to the second match; the first is the one Enter
            // takes from the search box.
            m_ubGrid1->setCurrentCell(1, 1);
        }
        return true;
    }
    // Any other key, even one that types nothing, makes the earlier search count as out of date,
    // so Enter will not accept on the strength of it.
    m_buscado = false;
    // Before the character goes in: a loyalty number grows to 6 digits at most.
    const int limite = m_logica.limite_busqueda(m_TxtBuscar->text());
    // A limit of 0 or less means none, and 32767 is QLineEdit's own default. It is set again at
    // each key because the text decides whether a limit applies.
    m_TxtBuscar->setMaxLength(limite > 0 ? limite : 32767);
    return false;
}

bool frmClienteTicketTacSS::Form_KeyDown(QKeyEvent* e)
{
    QWidget* foco = focusWidget();
    // The search box comes first because Enter, Escape and Down have their own meaning there.
    if (foco == m_TxtBuscar)
        return TxtBuscar_KeyDown(e);
    if (foco == m_ubGrid1 && es_intro(e->key())) {
        elige_fila(m_ubGrid1->currentRow());
        return true;
    }
    if (es_intro(e->key())) {
        for (int i = 0; i < 13; ++i) {
            if (foco == m_clientes[kOrdenIntro[i]]) {
                // focusNextChild() passes over disabled widgets, so the code box is skipped once a
                // search has closed it.
                focusNextChild();
                return true;
            }
        }
    }
    return false;
}

bool frmClienteTicketTacSS::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == m_TxtBuscar) {
            m_marcador = 99;
        } else if (o == m_txtCaracteres) {
            m_marcador = 98;
        } else {
            for (int i = 1; i <= 12; ++i) {
                if (o == m_clientes[i]) {
                    m_marcador = i;
                    // Leaves the cursor after the last character with nothing selected; the box
                    // then still handles the focus event itself.
                    m_clientes[i]->end(false);
                }
            }
        }
    }
    // The event is only observed here, so the base class gets it in every case and decides whether
    // it goes on.
    return DialogoTactil::eventFilter(o, e);
}

} // namespace vq::pos
