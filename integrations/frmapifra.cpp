#include "integrations/frmapifra.h"

#include "forms/formularios.h"
#include "integrations/franquicia.h"
#include "platform/error.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vq::integraciones {

namespace apifra_detalle {

    template <class W> W* coloca(W* w, int izquierda, int arriba, int ancho, int alto)
    {
        w->setGeometry(rectFromTwips(izquierda, arriba, ancho, alto));
        return w;
    }

    QLabel* etiqueta(QWidget* padre, const QString& texto, int izquierda, int arriba, int ancho, int alto)
    {
        auto* l = coloca(new QLabel(texto, padre), izquierda, arriba, ancho, alto);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    }

} // namespace apifra_detalle

frmApifra::frmApifra(QWidget* padre)
    : QWidget(padre)
{
    using namespace apifra_detalle;
    setObjectName(QStringLiteral("Apifra"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Inicio"));

    auto* Frame1 = coloca(new QGroupBox(QStringLiteral("Login"), this), 150, 150, 6690, 3390);
    txtUrl = coloca(new QLineEdit(Frame1), 150, 225, 5535, 285);
    txtUrl->setObjectName(QStringLiteral("txtUrl"));
    auto* FrmToken = coloca(new QGroupBox(QStringLiteral("Acceso"), Frame1), 150, 525, 4440, 1965);
    etiqueta(FrmToken, QStringLiteral("Franquicia:"), 225, 375, 1200, 240);
    txtTokenFranquicia = coloca(new QLineEdit(FrmToken), 225, 600, 4035, 360);
    txtTokenFranquicia->setObjectName(QStringLiteral("txtTokenFranquicia"));
    txtTokenFranquicia->setEchoMode(QLineEdit::Password);
    etiqueta(FrmToken, QStringLiteral("Tienda:"), 225, 1125, 1200, 240);
    txtTokenTienda = coloca(new QLineEdit(FrmToken), 225, 1350, 4035, 360);
    txtTokenTienda->setObjectName(QStringLiteral("txtTokenTienda"));
    txtTokenTienda->setEchoMode(QLineEdit::Password);
    cmdInicio = coloca(new QPushButton(QStringLiteral("Conectar"), Frame1), 4950, 825, 1455, 720);
    lblTienda = etiqueta(Frame1, QStringLiteral("Tienda:"), 375, 2550, 6200, 240);
    etiqueta(Frame1, QStringLiteral("Dirección"), 375, 2790, 4290, 240);
    lblProvincia = etiqueta(Frame1, QStringLiteral("Poblacion"), 375, 3030, 4290, 240);
    lblProvincia->installEventFilter(this);

    frmTickets = coloca(new QGroupBox(QStringLiteral("Ficheros: "), this), 150, 3675, 6690, 4440);
    cmdArticulos = coloca(new QPushButton(QStringLiteral("Subir Articulos"), frmTickets), 450, 375, 2730, 585);

    etiqueta(this, QStringLiteral("URL Peticion:"), 7125, 75, 1500, 240);
    txtEndPoint = coloca(new QLineEdit(this), 7050, 300, 5535, 285);
    txtEndPoint->setReadOnly(true);
    etiqueta(this, QStringLiteral("Json Generado"), 7125, 675, 1500, 240);
    txtJson = coloca(new QPlainTextEdit(this), 7050, 975, 5490, 2790);
    txtJson->setReadOnly(true);
    etiqueta(this, QStringLiteral("Json Respuesta"), 7200, 3900, 1665, 240);
    TxtRespuesta = coloca(new QPlainTextEdit(this), 7050, 4125, 5490, 3840);
    TxtRespuesta->setReadOnly(true);

    connect(cmdInicio, &QPushButton::clicked, this, &frmApifra::cmdInicio_Click);
    connect(cmdArticulos, &QPushButton::clicked, this, &frmApifra::cmdArticulos_Click);

    EstadoFranquicia& ef = estado_franquicia();
    ef.eco = [this](const QString& direccion, const QString& cuerpo, const QString& respuesta) {
        txtEndPoint->setText(direccion);
        txtJson->setPlainText(cuerpo);
        TxtRespuesta->setPlainText(respuesta);
    };
    ef.muestra_empresa = [this](const QString& texto) { lblTienda->setText(texto); };

    // Loading: the stored connection, the narrow window, no upload yet.
    bool ilegible_franquicia = false, ilegible_tienda = false;
    txtUrl->setText(dime_dato_franquicia(QStringLiteral("Url")));
    txtTokenFranquicia->setText(dime_dato_franquicia(QStringLiteral("tkFranquicia"), &ilegible_franquicia));
    txtTokenTienda->setText(dime_dato_franquicia(QStringLiteral("tkTienda"), &ilegible_tienda));
    pon_ancho(kAnchoEstrecho);
    frmTickets->setVisible(false);
    frmTickets->setEnabled(false);
    if (ilegible_franquicia || ilegible_tienda)
        msgBox(QStringLiteral("Los tokens guardados no se pueden leer en este equipo: falta la clave de la "
                              "instalación con la que se guardaron. Escríbalos de nuevo."),
            MsgIcon::Exclamation);

    const bool primera = !ef.consola_creada;
    ef.consola_creada = true;
    if (primera && !txtUrl->text().isEmpty() && !txtTokenFranquicia->text().isEmpty()
        && !txtTokenTienda->text().isEmpty())
        cmdInicio_Click();
}

frmApifra::~frmApifra()
{
    EstadoFranquicia& ef = estado_franquicia();
    ef.eco = nullptr;
    ef.muestra_empresa = nullptr;
}

void frmApifra::pon_ancho(int twips)
{
    m_ancho = twips;
    setFixedSize(twipsToPixels(twips), twipsToPixels(8400));
    // Inside the main window's workspace the frame follows.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
        marco->adjustSize();
}

void frmApifra::cmdInicio_Click()
{
    try {
        guarda_franquicia(txtUrl->text(), txtTokenFranquicia->text(), txtTokenTienda->text());
    } catch (const VqError& e) {
        msgBox(e.descripcion(), MsgIcon::Exclamation);
    }
    const QString empresa
        = comprueba_empresa_franquicia(txtTokenFranquicia->text(), txtTokenTienda->text(), txtUrl->text());
    frmTickets->setVisible(true);
    frmTickets->setEnabled(true);
    if (empresa.isEmpty())
        msgBox(QStringLiteral("No se pudo comprobar la empresa de la franquicia. ") + estado_franquicia().motivo,
            MsgIcon::Exclamation);
}

void frmApifra::cmdArticulos_Click()
{
    if (envia_carta_franquicia())
        msgBox(QStringLiteral("subido"));
    else
        msgBox(QStringLiteral("No se pudo subir la carta. ") + estado_franquicia().motivo, MsgIcon::Exclamation);
}

void frmApifra::lblProvincia_Click()
{
    pon_ancho(m_ancho == kAnchoEstrecho ? kAnchoAncho : kAnchoEstrecho);
}

bool frmApifra::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == lblProvincia && e->type() == QEvent::MouseButtonRelease)
        lblProvincia_Click();
    return QWidget::eventFilter(objeto, e);
}

void registra_franquicia()
{
    registra_formulario(QStringLiteral("Apifra"), [] { return new frmApifra; });
}

} // namespace vq::integraciones
