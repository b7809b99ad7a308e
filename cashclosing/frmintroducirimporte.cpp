#include "cashclosing/frmintroducirimporte.h"

#include "cashclosing/importeinicial.h"
#include "controls/briskobutton.h"
#include "core/estado.h"
#include "core/importetecleado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/context.h"
#include "platform/twips.h"
#include "platform/windowservices.h"
#include "pos/dialogos/dialogotactil.h"
#include "pos/dialogos/frmcantidadprecio.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace vq::caja {

namespace {
    struct VentanaImporteInicial {
        QPointer<frmIntroducirImporte> ventana;
    };
    QRect px_importe(int x, int y, int w, int h) { return rectFromTwips(x * 15, y * 15, w * 15, h * 15); }
} // namespace

frmIntroducirImporte::frmIntroducirImporte(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIntroducirImporte"));
    setWindowTitle(QStringLiteral("Elija el importe inicial de la caja"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(338 * 15), twipsToPixels(151 * 15));
    setModal(true);
    bdCampo = new QLineEdit(QStringLiteral("0"), this);
    bdCampo->setObjectName(QStringLiteral("bdCampo_0"));
    bdCampo->setGeometry(px_importe(55, 30, 163, 40));
    QFont f = bdCampo->font();
    f.setPointSizeF(13.5);
    bdCampo->setFont(f);
    bdCampo->installEventFilter(this);
    btnAceptar = pos::boton_plano(
        this, QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"), px_importe(80, 80, 116, 61), pos::ImagenTactil::Aceptar);
    btnTeclado = pos::boton_plano(
        this, QStringLiteral("btnTeclado"), QStringLiteral("Teclado"), px_importe(225, 20, 101, 66), pos::ImagenTactil::Teclado);
    connect(btnAceptar, &controls::BriskoButton::Click, this, &frmIntroducirImporte::btnAceptar_Click);
    connect(btnTeclado, &controls::BriskoButton::Click, this, &frmIntroducirImporte::btnTeclado_Click);
    // The field is never empty: a "0" put there is replaced by the next key.
    connect(bdCampo, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) {
            bdCampo->setText(QStringLiteral("0"));
            m_mostrado = true;
        }
    });
}

void frmIntroducirImporte::Form_Load()
{
    bdCampo->setText(importe_inicial_guardado());
    m_cargado = true;
}

void frmIntroducirImporte::showEvent(QShowEvent* e)
{
    if (!m_cargado)
        Form_Load();
    m_aceptado = false;
    m_mostrado = true;
    pon_salida(this, SalidaVentana::Eleccion, false);
    centra_formulario(this, false);
    QDialog::showEvent(e);
}

void frmIntroducirImporte::btnAceptar_Click()
{
    Currency importe;
    switch (lee_importe_inicial(bdCampo->text(), importe)) {
    case LecturaImporte::NoNumerico:
        msgBox(kDebeSerNumerico, MsgIcon::None, MsgButtons::Ok);
        return;
    case LecturaImporte::Negativo:
        msgBox(kDebeSerPositivo, MsgIcon::None, MsgButtons::Ok);
        return;
    case LecturaImporte::ConFraccion:
        msgBox(texto_importe_rechazado(bdCampo->text(), estado().MonedaPrincipal), MsgIcon::None, MsgButtons::Ok);
        return;
    case LecturaImporte::Valido:
        break;
    }
    m_resultado = importe;
    m_aceptado = true;
    pon_salida(this, SalidaVentana::Resultado, QVariant::fromValue(importe));
    pon_salida(this, SalidaVentana::Eleccion, true);
    done(QDialog::Accepted); // hidden, still loaded
}

void frmIntroducirImporte::btnTeclado_Click()
{
    if (const auto r = pos::pide_numero(QStringLiteral("2"), QString(), std::nullopt, this)) {
        bdCampo->setText(*r);
        bdCampo->setFocus();
    }
}

void frmIntroducirImporte::closeEvent(QCloseEvent* e)
{
    Currency importe;
    const LecturaImporte lectura = lee_importe_inicial(bdCampo->text(), importe);
    const bool rechazado = lectura == LecturaImporte::NoNumerico || lectura == LecturaImporte::ConFraccion;
    if (lectura == LecturaImporte::NoNumerico)
        msgBox(kDebeSerNumerico, MsgIcon::None, MsgButtons::Ok);
    else if (lectura == LecturaImporte::ConFraccion)
        msgBox(texto_importe_rechazado(bdCampo->text(), estado().MonedaPrincipal), MsgIcon::None, MsgButtons::Ok);
    guarda_importe_inicial(bdCampo->text());
    if (rechazado) {
        e->ignore();
        return;
    }
    m_aceptado = false;
    m_cargado = false; // unloaded: the next showing reads the setting again
    QDialog::closeEvent(e);
}

bool frmIntroducirImporte::eventFilter(QObject* o, QEvent* e)
{
    if (o == bdCampo && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // An editing or moving key (delete, the cursor keys) edits the
        // amount shown; a key that neither types nor moves (Ctrl, Alt, the
        // locks) leaves the first key to replace it.
        switch (k->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            m_mostrado = false;
            break;
        default:
            break;
        }
        if (t.size() == 1 && t[0].isPrint()) {
            // An amount of the main currency: under one without decimals
            // the point typed is the thousands mark.
            const int r = filtra_tecla_importe(t[0].unicode(), true, bdCampo->text(), estado().MonedaPrincipal);
            if (r == 0)
                return true;
            if (m_mostrado) {
                m_mostrado = false;
                bdCampo->setText(QString(QChar(r)));
                return true;
            }
            if (r != t[0].unicode()) {
                bdCampo->insert(QString(QChar(r)));
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

frmIntroducirImporte& importe_inicial_compartido()
{
    auto& p = context().part<VentanaImporteInicial>();
    if (!p.ventana)
        p.ventana = new frmIntroducirImporte;
    return *p.ventana;
}

} // namespace vq::caja
