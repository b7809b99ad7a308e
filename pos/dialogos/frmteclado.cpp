/*
 * Runs an on-screen keyboard that also accepts the physical one. m_teclado holds the text, its
 * mask and the capitals state; the key handlers change it and then call etiNumero_Change to copy
 * it to the two labels. modelo, TextoInicial and VerDetalles must be set before exec(), because
 * Form_Load starts m_teclado and arranges the labels from them. Accepting asks m_teclado for
 * permission and returns the text in m_Resultado1. The details button opens frmElegirDetalle over
 * this dialog and takes its text back.
 */
#include "pos/dialogos/frmteclado.h"

#include "pos/dialogos/frmelegirdetalle.h"
#include "pos/dialogos/listasselector.h"
#include "core/errores.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace vq::pos {

namespace {
    QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto, const QRect& r, double puntos)
    {
        auto* b = new QPushButton(texto, padre);
        b->setObjectName(nombre);
        b->setGeometry(r);
        b->setFont(fuente_tactil(puntos));
        // Push buttons in a dialog are auto-default and would answer Enter when focused; here
        // Enter belongs to Form_KeyDown, which accepts the text.
        b->setAutoDefault(false);
        return b;
    }

    QLabel* etiqueta(QWidget* padre, const QString& nombre, const QRect& r)
    {
        auto* l = new QLabel(padre);
        l->setObjectName(nombre);
        l->setGeometry(r);
        l->setFont(fuente_tactil(24));
        l->setStyleSheet(QStringLiteral("background-color: rgb(128, 128, 128); color: rgb(255, 255, 255);"));
        return l;
    }
} // namespace

frmTeclado::frmTeclado(QWidget* parent)
    : DialogoTactil(11490, 6105, QStringLiteral("Teclado"), parent)
{
    setObjectName(QStringLiteral("frmTeclado"));
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(224, 224, 224); }"));

    m_etiNumero = etiqueta(this, QStringLiteral("etiNumero"), rectFromTwips(135, 180, 11205, 570));
    m_etiContraseña = etiqueta(this, QStringLiteral("etiContraseña"), rectFromTwips(135, 810, 11205, 570));
    // Stays hidden unless Form_Load finds mode "1".
    m_etiContraseña->hide();

    // Right column.
    m_btnLimpiar = boton(
        this, QStringLiteral("btnLimpiar"), QStringLiteral("&Limpiar"), rectFromTwips(10125, 945, 1230, 960), 9.75);
    m_btnBorrar = boton(this, QStringLiteral("btnBorrar"), QString(), rectFromTwips(10125, 1935, 1230, 960), 9.75);
    pon_imagen_tactil(m_btnBorrar, ImagenTactil::Borrar, QStringLiteral("Borrar"));
    m_toolMayus = new QToolBar(this);
    m_toolMayus->setObjectName(QStringLiteral("toolMayus"));
    m_toolMayus->setGeometry(rectFromTwips(10125, 2970, 1230, 840));
    m_mayus = m_toolMayus->addAction(imagen_tactil(ImagenTactil::Mayusculas), QStringLiteral("Mayúsculas"));
    m_mayus->setObjectName(QStringLiteral("mayus"));
    // The checked state of this action is the capitals state; the toggled signal carries it to
    // m_teclado.
    m_mayus->setCheckable(true);
    m_btnCancelar = boton(
        this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"), rectFromTwips(10125, 3915, 1230, 960), 9.75);
    pon_imagen_tactil(m_btnCancelar, ImagenTactil::Cancelar, QString());
    m_btnAceptar = boton(
        this, QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"), rectFromTwips(10125, 4905, 1230, 960), 9.75);
    pon_imagen_tactil(m_btnAceptar, ImagenTactil::Aceptar, QString());
    m_btnDetalles = boton(
        this, QStringLiteral("btnDetalles"), QStringLiteral("&Detalles"), rectFromTwips(135, 30, 1230, 870), 9.75);
    m_btnDetalles->hide();

    // The key array: index 0 the space bar, then the rows of the keyboard.
    const QStringList& teclas = teclas_teclado();
    // The index of a button is the index that pulsa_tecla receives, so the order of teclas_teclado
    // must match the positions given below. Those use indexes 0 to 47, so the list needs at least
    // 48 entries. The buttons start with an empty rectangle until coloca places them.
    for (int i = 0; i < teclas.size(); ++i) {
        auto* b = boton(this, QStringLiteral("btnNumero%1").arg(i), teclas[i], QRect(), 24);
        b->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
        connect(b, &QPushButton::clicked, this, [this, i] { btnNumero_Click(i); });
        m_btnNumero << b;
    }
    auto coloca = [this](int indice, int left, int top, int width) {
        m_btnNumero[indice]->setGeometry(rectFromTwips(left, top, width, 960));
    };
    // Three rows of ten keys, 960 twips wide with a gap of 30. The last key starts at 135 + 9 *
    // 990 = 9045 and ends at 10005, before the right column at 10125.
    for (int i = 0; i < 10; ++i) {
        coloca(1 + i, 135 + 990 * i, 945, 960);
        coloca(11 + i, 135 + 990 * i, 1935, 960);
        coloca(21 + i, 135 + 990 * i, 2925, 960);
    }
    for (int i = 0; i < 7; ++i)
        coloca(31 + i, 135 + 990 * i, 3915, 960);
    // Four narrower keys follow the seven full ones, whose last ends at 7035, and finish at 9975.
    coloca(38, 7065, 3915, 720);
    coloca(39, 7800, 3915, 720);
    coloca(40, 8530, 3915, 720);
    coloca(41, 9270, 3915, 705);
    coloca(42, 135, 4905, 960);
    coloca(43, 1125, 4905, 960);
    coloca(44, 2115, 4905, 960);
    // The space bar has index 0 but sits in the bottom row. It covers the room of four keys with
    // their gaps, 4 * 960 + 3 * 30 = 3930.
    coloca(0, 3105, 4905, 3930);
    coloca(45, 7065, 4905, 960);
    coloca(46, 8055, 4905, 960);
    coloca(47, 9045, 4905, 960);

    connect(m_btnLimpiar, &QPushButton::clicked, this, &frmTeclado::btnLimpiar_Click);
    connect(m_btnBorrar, &QPushButton::clicked, this, &frmTeclado::btnBorrar_Click);
    connect(m_btnCancelar, &QPushButton::clicked, this, &frmTeclado::btnCancelar_Click);
    connect(m_btnAceptar, &QPushButton::clicked, this, &frmTeclado::btnAceptar_Click);
    connect(m_btnDetalles, &QPushButton::clicked, this, &frmTeclado::btnDetalles_Click);
    connect(m_mayus, &QAction::toggled, this, [this](bool pulsada) { m_teclado.setMayusculas(pulsada); });

    // The accept button first in the tab order and focused at the start; the space bar second.
    setTabOrder(m_btnAceptar, m_btnNumero[0]);
    m_btnAceptar->setFocus();
    vigila_teclas();
}

QString frmTeclado::etiContraseña() const { return m_etiContraseña->text(); }

void frmTeclado::Form_Load()
{
    centra_formulario();
    // Must come before etiNumero_Change below, which shows the starting text for the first time.
    m_teclado.inicia(modelo, TextoInicial);
    if (modelo == QStringLiteral("1")) {
        // Places the mask label at the height of the text label and raises it, so the mask covers
        // the typed text.
        m_etiContraseña->move(m_etiContraseña->x(), twipsToPixels(180));
        m_etiContraseña->show();
        m_etiContraseña->raise();
    }
    if (VerDetalles) {
        m_btnDetalles->show();
        // The details button would lie over the labels, so they give way by its width plus 180
        // twips. In twips, the left edge goes from 135 to 1545 and the width from 11205 to 9795;
        // the right edge stays at 11340.
        const int corrimiento = m_btnDetalles->width() + twipsToPixels(180);
        m_etiNumero->setGeometry(m_etiNumero->x() + corrimiento, m_etiNumero->y(), m_etiNumero->width() - corrimiento,
            m_etiNumero->height());
        // Copies the new left edge and width from the text label but keeps the mask label's own
        // height on the form. The difference is 630 twips normally and 0 in mode "1", where both
        // share the same place.
        m_etiContraseña->setGeometry(m_etiNumero->geometry().adjusted(
            0, m_etiContraseña->y() - m_etiNumero->y(), 0, m_etiContraseña->y() - m_etiNumero->y()));
    }
    etiNumero_Change();
    // Scaling comes after the moves above, which are in unscaled units; the size may have changed,
    // so the dialog is centred again.
    escala_tactil();
    centra_formulario();
}

// The labels do not follow m_teclado by themselves, so each handler that changes its text calls
// this afterwards.
void frmTeclado::etiNumero_Change()
{
    m_etiNumero->setText(m_teclado.texto());
    m_etiContraseña->setText(m_teclado.mascara());
}

void frmTeclado::btnNumero_Click(int indice)
{
    m_teclado.pulsa_tecla(indice);
    etiNumero_Change();
}

void frmTeclado::btnBorrar_Click()
{
    m_teclado.borra();
    etiNumero_Change();
    // The physical Backspace also comes through here, so the focus moves to the space bar in that
    // case too.
    m_btnNumero[0]->setFocus();
}

void frmTeclado::btnLimpiar_Click()
{
    m_teclado.limpia();
    etiNumero_Change();
    m_btnNumero[0]->setFocus();
}

void frmTeclado::btnAceptar_Click()
{
    // When m_teclado refuses, the dialog stays open with its text and no result is set.
    if (!m_teclado.pide_aceptar())
        return;
    m_Resultado1 = m_teclado.texto();
    m_Resultado2.clear();
    m_Eleccion = true;
    cierra_dialogo();
}

void frmTeclado::btnCancelar_Click() { cancela_eleccion(); }

void frmTeclado::btnDetalles_Click()
{
    const QString actual = m_teclado.texto();
    CamposDetalle campos;
    try {
        campos = campos_de_tabla(base_datos_empresa(), QStringLiteral("Detalles"));
    } catch (const std::exception& e) {
        // Without the field names the picker cannot be set up, so the error is shown and the typed
        // text stays as it was.
        muestra_error_lectura(e);
        return;
    }
    frmElegirDetalle picker(this);
    picker.tabla = QStringLiteral("Detalles");
    picker.Campo1 = campos.campo1;
    picker.Campo2 = campos.campo2;
    picker.Actualiza = true;
    // The picker was opened from a keyboard; hiding its own keyboard button keeps a second one
    // from being opened on top.
    picker.OcultarTeclado = true;
    // Makes the row whose text equals the typed one current when the picker opens.
    picker.TextoInicial = actual;
    picker.exec();
    if (picker.Eleccion()) {
        // The chosen text replaces the whole typed text and is not added to it. The picker's
        // "none" row therefore hands over an empty text.
        m_teclado.setTexto(picker.Resultado2());
        etiNumero_Change();
    }
    QApplication::processEvents();
}

bool frmTeclado::Form_KeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_CapsLock:
        // Flips the on-screen button, whose signal updates m_teclado; the lock state of the
        // physical keyboard is not consulted.
        m_mayus->toggle();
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
        break;
    }
    const QString texto = e->text();
    // Tab, arrows and most Ctrl combinations carry no printable text, so they return false and are
    // not taken as typing. Just the first character is tested.
    if (texto.isEmpty() || !texto[0].isPrint())
        return false;
    // One key event can carry several characters, so they are passed on one by one and the labels
    // are refreshed once at the end.
    for (QChar c : texto)
        m_teclado.caracter_fisico(c);
    etiNumero_Change();
    return true;
}

std::optional<QString> pide_texto(const QString& modelo, const QString& textoInicial, bool verDetalles, QWidget* parent)
{
    frmTeclado f(parent);
    f.modelo = modelo;
    f.TextoInicial = textoInicial;
    f.VerDetalles = verDetalles;
    f.exec();
    // A cancel gives nothing, which the caller can tell apart from an accepted empty text.
    if (!f.Eleccion())
        return std::nullopt;
    return f.Resultado1();
}

} // namespace vq::pos
