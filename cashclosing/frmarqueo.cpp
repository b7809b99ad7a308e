/*
 * Runs the cash count window, where the user enters how many pieces of each coin and note there
 * are, by number pad, plus buttons or typing. The window does no arithmetic: handlers pass the
 * input to m_cuenta, and refresca then copies its quantities, amounts and total back to the
 * widgets. Form_Load starts the count from modelo and TextoInicial, so both must be set before it
 * runs. Accepting and cancelling both end in termina, which stores the outcome and closes.
 */
#include "cashclosing/frmarqueo.h"

#include "controls/briskobutton.h"
#include "forms/entradas.h"
#include "forms/formularios.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>

namespace vq::caja {

namespace {
    // Positions in pixels of 15 twips.
    QRect px(int x, int y, int w, int h) { return rectFromTwips(x * 15, y * 15, w * 15, h * 15); }

    // Tops of the rows in pixels. Both columns of plus buttons share the first table, while the
    // quantity boxes have one table for the eight coins and one for the seven notes. The row count
    // can therefore not exceed 15 without longer tables.
    constexpr int kSumaY[8] = { 56, 107, 160, 208, 260, 312, 360, 411 };
    constexpr int kMonedaY[8] = { 64, 112, 160, 208, 264, 312, 360, 408 };
    constexpr int kBilleteY[7] = { 64, 112, 160, 216, 264, 312, 360 };
} // namespace

frmArqueo::frmArqueo(QWidget* parent)
    : DialogoTactil(766 * 15, 461 * 15, QStringLiteral("Arqueo de Caja"), parent)
{
    setObjectName(QStringLiteral("frmArqueo"));
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(200, 225, 245); }"));
    auto* titulo = new QLabel(QStringLiteral("Arqueo de Caja"), this);
    titulo->setGeometry(px(8, 8, 225, 33));
    titulo->setFont(QFont(QStringLiteral("Arial"), 21, QFont::Bold));
    titulo->setStyleSheet(QStringLiteral("color: navy;"));
    // The column titles, each over its own column (one line of blanks
    // between them ran past the window in wider fonts).
    const struct {
        const char* texto;
        int x, ancho;
    } cabezas[] = { { "Moneda", 240, 60 }, { "Cantidad", 304, 80 }, { "Importe", 388, 68 }, { "Moneda", 498, 82 },
        { "Cantidad", 584, 80 }, { "Importe", 684, 76 } };
    for (const auto& c : cabezas) {
        auto* cabeza = new QLabel(QString::fromLatin1(c.texto), this);
        cabeza->setGeometry(px(c.x, 32, c.ancho, 17));
        cabeza->setAlignment(Qt::AlignCenter);
        cabeza->setFont(pos::fuente_tactil(9.75));
    }

    for (int i = 0; i <= 9; ++i) {
        auto* b = new QPushButton(QString::number(i), this);
        b->setObjectName(QStringLiteral("btnNumero%1").arg(i));
        b->setFont(pos::fuente_tactil(24));
        // Push buttons in a dialog are auto-default in Qt, so Enter could click one; here Enter
        // has to act as Tab.
        b->setAutoDefault(false);
        // Digits 1 to 9 fill a grid of three columns with a 64 pixel step, and 0 starts the fourth
        // row. For 5, column (5 - 1) % 3 = 1 gives x = 72 and row (5 - 1) / 3 = 1 gives y = 120.
        if (i == 0)
            b->setGeometry(px(8, 248, 60, 60));
        else
            b->setGeometry(px(8 + 64 * ((i - 1) % 3), 56 + 64 * ((i - 1) / 3), 60, 60));
        connect(b, &QPushButton::clicked, this, [this, i] { btnNumero_Click(i); });
        // Appended in digit order, so the list index is the digit that btnNumero_Click receives.
        btnNumero << b;
    }
    btnBorrar = new QPushButton(this);
    btnBorrar->setObjectName(QStringLiteral("btnBorrar"));
    btnBorrar->setGeometry(px(75, 248, 121, 60));
    btnBorrar->setAutoDefault(false);
    pos::pon_imagen_tactil(btnBorrar, pos::ImagenTactil::Borrar, QStringLiteral("Borrar"));
    connect(btnBorrar, &QPushButton::clicked, this, &frmArqueo::btnBorrar_Click);
    auto* cancelar = pos::boton_plano(this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"),
        px(8, 384, 82, 60), pos::ImagenTactil::Cancelar);
    auto* aceptar = pos::boton_plano(this, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"),
        px(105, 384, 84, 60), pos::ImagenTactil::Aceptar);
    connect(cancelar, &controls::BriskoButton::Click, this, &frmArqueo::btnCancelar_Click);
    connect(aceptar, &controls::BriskoButton::Click, this, &frmArqueo::btnAceptar_Click);
    // Clearing the count has no button in this layout; the shortcut is its way in.
    auto* limpiar = new QShortcut(QKeySequence(QStringLiteral("Alt+L")), this);
    connect(limpiar, &QShortcut::activated, this, &frmArqueo::btnLimpiar_Click);

    for (int f = 0; f < ArqueoCaja::kFilas; ++f) {
        // Rows 0 to 7 are coins on the left, the rest notes on the right, with k restarting at 0
        // for the notes. Row 10 is a note with k = 2, so its box sits at x = 584, y = 160.
        const bool moneda = f < 8;
        const int k = moneda ? f : f - 8;
        auto* suma = new QPushButton(QStringLiteral("+"), this);
        suma->setObjectName(QStringLiteral("cmdSuma_%1").arg(f));
        suma->setGeometry(px(moneda ? 203 : 461, kSumaY[k], 33, 33));
        suma->setAutoDefault(false);
        suma->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(0, 90, 200); color: white; "
                                           "border-radius: 8px; font-weight: bold; }"));
        connect(suma, &QPushButton::clicked, this, [this, f] { cmdSuma_Click(f); });
        auto* cantidad = new QLineEdit(this);
        cantidad->setObjectName(QStringLiteral("txtCantidad_%1").arg(f));
        const int y = moneda ? kMonedaY[k] : kBilleteY[k];
        cantidad->setGeometry(px(moneda ? 304 : 584, y, 80, 25));
        // Tab does not stop at the quantity boxes; a click is what brings the focus in.
        cantidad->setFocusPolicy(Qt::ClickFocus);
        // The filter tells m_cuenta which row is in use and keeps letters out of the box.
        cantidad->installEventFilter(this);
        // textEdited fires for the user's typing but not for setText, so the refresh made here
        // cannot call back into this handler.
        connect(cantidad, &QLineEdit::textEdited, this, [this, f](const QString& t) {
            m_cuenta.cambia_cantidad(f, t);
            refresca();
        });
        // The piece of the row, where the window's picture would show it.
        const Currency valor = ArqueoCaja::valor_facial(f);
        // Values below one euro are shown in cents: 0.50 reads "50 cént.", while 20 reads "20 €".
        // Printing with no decimals also rounds away any binary error of the multiplication.
        auto* pieza = new QLabel(valor < Currency::fromInt(1)
                ? QString::number(valor.toDouble() * 100, 'f', 0) + QStringLiteral(" cént.")
                : QString::number(valor.toDouble(), 'f', 0) + QStringLiteral(" €"),
            this);
        pieza->setObjectName(QStringLiteral("lblPieza_%1").arg(f));
        pieza->setGeometry(px(moneda ? 240 : 498, y, moneda ? 60 : 82, 25));
        pieza->setAlignment(Qt::AlignCenter);
        pieza->setFont(pos::fuente_tactil(8.25));
        auto* importe = new QLabel(this);
        importe->setObjectName(QStringLiteral("lblCantidad_%1").arg(f));
        importe->setGeometry(px(moneda ? 392 : 688, y, 60, 25));
        importe->setFrameShape(QFrame::Box);
        cmdSuma[size_t(f)] = suma;
        txtCantidad[size_t(f)] = cantidad;
        lblCantidad[size_t(f)] = importe;
    }
    auto* rotulo = new QLabel(QStringLiteral("TOTAL:"), this);
    rotulo->setGeometry(px(488, 416, 97, 33));
    rotulo->setFont(pos::fuente_tactil(18));
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etiNumero = new QLabel(this);
    etiNumero->setObjectName(QStringLiteral("etiNumero"));
    etiNumero->setGeometry(px(592, 408, 163, 38));
    etiNumero->setFont(pos::fuente_tactil(24));
    etiNumero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etiNumero->setFrameShape(QFrame::Box);
    etiNumero->setStyleSheet(QStringLiteral("background-color: black; color: rgb(0, 255, 0);"));
    // Lies over the title and the column headings, so it starts hidden and Form_Load shows it only
    // when modelo is "1".
    etiContraseña = new QLabel(this);
    etiContraseña->setObjectName(QStringLiteral("etiContrasena"));
    etiContraseña->setGeometry(px(16, 12, 747, 38));
    etiContraseña->setFont(pos::fuente_tactil(24));
    etiContraseña->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etiContraseña->setStyleSheet(QStringLiteral("background-color: grey; color: white;"));
    etiContraseña->hide();
    vigila_teclas();
}

void frmArqueo::Form_Load()
{
    centra_formulario();
    // Must come before refresca, which shows whatever m_cuenta holds.
    m_cuenta.inicia(modelo, TextoInicial);
    etiContraseña->setVisible(modelo == u"1");
    refresca();
}

// Redraws every row and the total from m_cuenta, so a handler need not know which widgets its
// change affected.
void frmArqueo::refresca()
{
    for (int f = 0; f < ArqueoCaja::kFilas; ++f) {
        const QSignalBlocker b(txtCantidad[size_t(f)]);
        // Setting the text moves the caret to the end. Skipping equal text lets the user edit in
        // the middle of a quantity without losing the place.
        if (txtCantidad[size_t(f)]->text() != m_cuenta.cantidad(f))
            txtCantidad[size_t(f)]->setText(m_cuenta.cantidad(f));
        lblCantidad[size_t(f)]->setText(m_cuenta.importe(f));
    }
    etiNumero->setText(m_cuenta.display());
    etiContraseña->setText(m_cuenta.mascara());
}

void frmArqueo::btnNumero_Click(int indice)
{
    carga_formulario();
    // The caption itself is what is sent to the count, so it must remain the bare digit. The index
    // has to be 0 to 9, as value() gives a null pointer beyond the list.
    m_cuenta.pulsa_tecla(btnNumero.value(indice)->text());
    refresca();
}

void frmArqueo::cmdSuma_Click(int fila)
{
    carga_formulario();
    m_cuenta.suma(fila);
    refresca();
}

void frmArqueo::btnBorrar_Click()
{
    m_cuenta.borra();
    refresca();
}

void frmArqueo::btnLimpiar_Click()
{
    m_cuenta.limpia();
    refresca();
}

// Stores the outcome twice, in the members and as window outputs, and does so before closing.
// Accepting returns the total as displayed text; cancelling returns an empty one.
void frmArqueo::termina(bool eleccion)
{
    m_Eleccion = eleccion;
    m_Resultado1 = eleccion ? m_cuenta.display() : QString();
    m_Resultado2.clear();
    pon_salida(this, SalidaVentana::Eleccion, eleccion);
    pon_salida(this, SalidaVentana::Resultado1, m_Resultado1);
    pon_salida(this, SalidaVentana::Resultado2, QString());
    cierra_dialogo();
}

void frmArqueo::btnAceptar_Click()
{
    // m_cuenta may refuse, and then the window stays open with the count untouched by this
    // handler.
    if (!m_cuenta.pide_aceptar())
        return;
    termina(true);
}

void frmArqueo::btnCancelar_Click() { termina(false); }

// Once the dialog result is Accepted, the outputs stored by termina are kept; any other way of
// closing overwrites them with no choice and an empty result.
void frmArqueo::closeEvent(QCloseEvent* e)
{
    // The close box: no choice.
    if (result() != QDialog::Accepted) {
        m_Eleccion = false;
        m_Resultado1.clear();
        pon_salida(this, SalidaVentana::Eleccion, false);
        pon_salida(this, SalidaVentana::Resultado1, QString());
    }
    DialogoTactil::closeEvent(e);
}

// Returns true for the keys it has dealt with and false for those left to normal handling.
bool frmArqueo::Form_KeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace:
        btnBorrar_Click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on like Tab and does not accept the count, so a stray Enter cannot close the
        // window.
        envia_teclas(QStringLiteral("{TAB}"), false);
        return true;
    case Qt::Key_Escape:
        btnCancelar_Click();
        return true;
    case Qt::Key_Space:
        m_cuenta.espacio();
        refresca();
        return true;
    case Qt::Key_CapsLock:
        m_cuenta.cambia_mayusculas();
        return true;
    default:
        break;
    }
    return false;
}

bool frmArqueo::eventFilter(QObject* o, QEvent* e)
{
    for (int f = 0; f < ArqueoCaja::kFilas; ++f) {
        if (o != txtCantidad[size_t(f)])
            continue;
        // Both events are needed: pressing on a box that already has the focus brings no FocusIn,
        // yet its row must be chosen again.
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress)
            m_cuenta.elige_fila(f);
        // A count takes digits and control keys only (the space is the window's).
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const QString texto = k->text();
            // Swallows printable characters that are not digits: "7" passes, "a" and "-" do not.
            // Backspace passes because its text is not printable, and arrow keys because they have
            // no text.
            if (k->key() != Qt::Key_Space && !texto.isEmpty() && texto[0].isPrint() && !texto[0].isDigit())
                return true;
        }
    }
    // Choosing a row does not consume the event, so the box still gets its focus and caret as
    // usual.
    return DialogoTactil::eventFilter(o, e);
}

} // namespace vq::caja
