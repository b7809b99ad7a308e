/*
 * Shows a numeric keypad and returns the number typed. Buttons and physical keys end in the same
 * handlers, which change m_teclado, the holder of the text, and then call muestra() to copy it to
 * the label; the label is never read back. modelo and RefArticulo decide the title, the decimals
 * and the starting text when the form loads, so they must be set before loading. pide_numero wraps
 * the whole sequence for callers that need just the value.
 */
#include "pos/dialogos/frmcantidadprecio.h"

#include "controls/briskobutton.h"
#include "controls/olecolor.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace vq::pos {

namespace {
    QPushButton* tecla(QWidget* padre, const QString& texto, const QRect& r)
    {
        auto* b = new QPushButton(texto, padre);
        b->setGeometry(r);
        b->setFont(fuente_tactil(24));
        // In a dialog, push buttons are auto-default, and Enter would press the one with the
        // focus. Switched off, because Enter has to accept the number.
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
        return b;
    }
} // namespace

frmCantidadPrecio::frmCantidadPrecio(QWidget* parent)
    : DialogoTactil(4560, 4035, QStringLiteral("Cantidad"), parent)
{
    setObjectName(QStringLiteral("frmCantidadPrecio"));
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(224, 224, 224); }"));

    m_etiNumero = new QLabel(QStringLiteral("0"), this);
    m_etiNumero->setObjectName(QStringLiteral("etiNumero"));
    m_etiNumero->setGeometry(rectFromTwips(135, 180, 2925, 570));
    m_etiNumero->setFont(fuente_tactil(24));
    m_etiNumero->setStyleSheet(QStringLiteral("background-color: rgb(128, 128, 128); color: rgb(255, 255, 255);"));

    // Keys 1 to 9 in three rows from the top (7 8 9 / 4 5 6 / 1 2 3), then 0 and the decimal key.
    const int filas[3] = { 945, 1665, 2385 };
    const int columnas[3] = { 135, 1125, 2115 };
    // Fills the eleven places first, because the keys are then stored by index and not in order of
    // creation: 0 to 9 are the digits and 10 is the decimal key.
    for (int i = 0; i <= 10; ++i)
        m_btnNumero << nullptr;
    for (int cifra = 1; cifra <= 9; ++cifra) {
        // The rows count from the top but the digits grow from the bottom. For 7, (7 - 1) / 3 = 2
        // gives row 0 and 6 % 3 = 0 gives column 0; for 5 both come out as 1, at 1125, 1665.
        const int fila = 2 - (cifra - 1) / 3;
        const int columna = (cifra - 1) % 3;
        m_btnNumero[cifra]
            = tecla(this, QString::number(cifra), rectFromTwips(columnas[columna], filas[fila], 960, 690));
    }
    m_btnNumero[0] = tecla(this, QStringLiteral("0"), rectFromTwips(135, 3105, 1950, 690));
    m_btnNumero[10] = tecla(this, QStringLiteral("."), rectFromTwips(2115, 3105, 960, 690));
    for (int i = 0; i <= 10; ++i) {
        m_btnNumero[i]->setObjectName(QStringLiteral("btnNumero%1").arg(i));
        connect(m_btnNumero[i], &QPushButton::clicked, this, [this, i] { btnNumero_Click(i); });
    }

    m_btnBorrar = tecla(this, QString(), rectFromTwips(3225, 750, 1230, 690));
    m_btnBorrar->setObjectName(QStringLiteral("btnBorrar"));
    pon_imagen_tactil(m_btnBorrar, ImagenTactil::Borrar, QStringLiteral("Borrar"));
    m_btnLimpiar = tecla(this, QStringLiteral("C"), rectFromTwips(3225, 1500, 1230, 690));
    m_btnLimpiar->setObjectName(QStringLiteral("btnLimpiar"));
    m_btnCancelar = boton_plano(
        this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"), rectFromTwips(3225, 2250, 1215, 840),
        ImagenTactil::Cancelar);
    m_btnAceptar = boton_plano(
        this, QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"), rectFromTwips(3225, 3150, 1215, 840),
        ImagenTactil::Aceptar);
    connect(m_btnBorrar, &QPushButton::clicked, this, &frmCantidadPrecio::btnBorrar_Click);
    connect(m_btnLimpiar, &QPushButton::clicked, this, &frmCantidadPrecio::btnLimpiar_Click);
    connect(m_btnCancelar, &controls::BriskoButton::Click, this, &frmCantidadPrecio::btnCancelar_Click);
    connect(m_btnAceptar, &controls::BriskoButton::Click, this, &frmCantidadPrecio::btnAceptar_Click);

    // Key "0" first in the tab order, holding the focus at the start.
    setTabOrder(m_btnNumero[0], m_btnNumero[1]);
    for (int i = 1; i < 10; ++i)
        setTabOrder(m_btnNumero[i], m_btnNumero[i + 1]);
    m_btnNumero[0]->setFocus();
    vigila_teclas();
}

QString frmCantidadPrecio::etiNumero() const { return m_teclado.texto(); }

// Loads the form before showing the text: in the discount and tip modes Form_Load writes
// RefArticulo to the display and would otherwise replace this text later.
void frmCantidadPrecio::setEtiNumero(const QString& texto)
{
    carga_formulario();
    m_teclado.muestra(texto);
    muestra();
}

void frmCantidadPrecio::muestra() { m_etiNumero->setText(m_teclado.texto()); }

void frmCantidadPrecio::Form_Load()
{
    setWindowTitle(titulo_teclado_numerico(modelo, RefArticulo));
    // Set before any starting text is shown, so that m_teclado already knows whether the amount
    // takes decimals.
    m_teclado.sin_decimales(es_importe_sin_decimales(modelo));
    if (es_modo_descuento_propina(modelo)) {
        m_teclado.muestra(RefArticulo);
        muestra();
    }
    escala_tactil();
    centra_formulario(DesplazamientoHorizontalTeclado, desplazamiento_vertical_teclado(modelo));
}

void frmCantidadPrecio::btnNumero_Click(int indice)
{
    if (indice == 10)
        m_teclado.decimal();
    else
        m_teclado.digito(indice);
    muestra();
}

void frmCantidadPrecio::btnBorrar_Click()
{
    m_teclado.borra();
    muestra();
}

void frmCantidadPrecio::btnLimpiar_Click()
{
    m_teclado.limpia();
    muestra();
}

void frmCantidadPrecio::btnAceptar_Click()
{
    // When the conversion gives no value, m_Resultado1 stays as it was; the dialog still closes as
    // accepted.
    if (const auto resultado = resultado_teclado_numerico(modelo, m_teclado.texto()))
        m_Resultado1 = *resultado;
    m_Resultado2.clear();
    m_Eleccion = true;
    cierra_dialogo();
}

void frmCantidadPrecio::btnCancelar_Click() { cancela_eleccion(); }

bool frmCantidadPrecio::Form_KeyDown(QKeyEvent* e)
{
    const int k = e->key();
    // Digits and the decimal sign are taken only from the numeric keypad. Qt numbers Key_0 to
    // Key_9 consecutively, so the subtraction gives the digit: Key_7 - Key_0 is 7. Other keypad
    // keys, such as its Enter, go on to the switch.
    if (e->modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) {
            btnNumero_Click(k - Qt::Key_0);
            return true;
        }
        if (k == Qt::Key_Period || k == Qt::Key_Comma) {
            btnNumero_Click(10);
            return true;
        }
    }
    switch (k) {
    case Qt::Key_C:
        btnLimpiar_Click();
        return true;
    case Qt::Key_Backspace:
        btnBorrar_Click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnAceptar_Click();
        return true;
    case Qt::Key_Escape:
        btnCancelar_Click();
        return true;
    default:
        return false;
    }
}

std::optional<QString> pide_numero(
    const QString& modelo, const QString& refArticulo, const std::optional<QString>& display, QWidget* parent)
{
    frmCantidadPrecio f(parent);
    // Both are set before setEtiNumero, which loads the form and so reads them.
    f.modelo = modelo;
    f.RefArticulo = refArticulo;
    if (display)
        f.setEtiNumero(*display);
    f.exec();
    // Cancelling gives nullopt, so the caller can tell it from an accepted result, even an empty
    // one.
    if (!f.Eleccion())
        return std::nullopt;
    return f.Resultado1();
}

} // namespace vq::pos
