/*
 * Shows the tax types as a grid of text boxes and keeps it in step with LogicaTiposImpuestos,
 * which holds the texts and decides on saving, cancelling and closing. Typing goes from
 * textChanged to cambia_texto; the logic answers with its cambiado signal, and refresca() copies
 * its texts back into the boxes. The flag m_refrescando stops that copy from being taken for
 * typing. The event filter screens the keys of the rate boxes and remembers the last box left,
 * which the on-screen keyboard then fills.
 */
#include "masterfiles/frmtiposimpuestos.h"

#include "core/estado.h"
#include "core/utilidades.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/ventanas.h"
#include "masterfiles/tiposimpuestos.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "zumbel/pngbutton.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace vq::maestros {

frmTiposImpuestos::frmTiposImpuestos(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_logica(std::make_unique<LogicaTiposImpuestos>())
{
    setObjectName(QStringLiteral("frmTiposImpuestos"));
    setWindowTitle(QStringLiteral("Tipos de Impuestos"));
    auto* raiz = new QVBoxLayout(this);
    toolFichero = new QToolBar(this);
    toolFichero->setObjectName(QStringLiteral("toolFichero"));
    toolFichero->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The key becomes the action's object name. The toolbar handler and accion() both find a
    // button by it, so it must stay the same in all these places, while the visible text can
    // change freely.
    const auto boton = [&](const char* clave, const char* texto, const char* ayuda, const char* icono) {
        QAction* a = toolFichero->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromUtf8(clave));
        a->setToolTip(QString::fromUtf8(ayuda));
        setThemeIcon(a, QString::fromUtf8(icono), QString::fromUtf8(texto));
    };
    boton("guardar", "Guardar", "Guardar (F9, Ctrl+G)", "document-save");
    boton("cancelar", "Cancelar", "Cancelar (F10, Ctrl+C)", "dialog-cancel");
    boton("ayuda", "Ayuda", "Ayuda (F1)", "help-contents");
    boton("salir", "Salir", "Salir (F8, Ctrl+S)", "application-exit");
    connect(toolFichero, &QToolBar::actionTriggered, this, [this](QAction* a) {
        const QString clave = a->objectName();
        if (clave == u"guardar")
            m_logica->guarda_tipos_impuestos();
        else if (clave == u"cancelar")
            m_logica->cancela_tipos_impuestos();
        else if (clave == u"ayuda")
            muestra_ayuda(objectName());
        else if (clave == u"salir")
            close();
    });
    raiz->addWidget(toolFichero);

    auto* titulo = new QLabel(QStringLiteral("Tipos de Impuestos"), this);
    titulo->setObjectName(QStringLiteral("etiCampo_0"));
    titulo->setFont(QFont(QStringLiteral("Verdana"), 14, QFont::Bold));
    raiz->addWidget(titulo);
    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("DESCRIPCIÓN"), this), 0, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("IMPUESTO"), this), 0, 1, 1, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("RECARGO EQUIVALENCIA"), this), 0, 3, 1, 2);
    // Names come out as "bdCampoIVA_2" for the third row. The event filter tells description boxes
    // from rate boxes by the start of this name, so a renamed box would change which keys it
    // accepts.
    const auto caja = [&](const QString& nombre, int i, int largo, bool derecha, int ancho) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("%1_%2").arg(nombre).arg(i));
        c->setMaxLength(largo);
        c->setMinimumWidth(twipsToPixels(ancho));
        if (derecha)
            c->setAlignment(Qt::AlignRight);
        c->installEventFilter(this);
        return c;
    };
    using L = LogicaTiposImpuestos;
    // Grid row 0 holds the headings, so tax type i sits in row i + 1. Each rate takes two columns,
    // box and percent sign, which is why its heading spans two. The box arrays have four places,
    // so kFilas must not go beyond 4.
    for (int i = 0; i < L::kFilas; ++i) {
        bdCampoNombre[size_t(i)] = caja(QStringLiteral("bdCampoNombre"), i, 40, false, 3500);
        bdCampoIVA[size_t(i)] = caja(QStringLiteral("bdCampoIVA"), i, 6, true, 900);
        bdCampoRE[size_t(i)] = caja(QStringLiteral("bdCampoRE"), i, 6, true, 900);
        rejilla->addWidget(bdCampoNombre[size_t(i)], i + 1, 0);
        rejilla->addWidget(bdCampoIVA[size_t(i)], i + 1, 1);
        rejilla->addWidget(new QLabel(QStringLiteral("%"), this), i + 1, 2);
        rejilla->addWidget(bdCampoRE[size_t(i)], i + 1, 3);
        rejilla->addWidget(new QLabel(QStringLiteral("%"), this), i + 1, 4);
        for (const auto& [c, columna] : { std::pair { bdCampoNombre[size_t(i)], L::Nombre },
                 { bdCampoIVA[size_t(i)], L::IVA }, { bdCampoRE[size_t(i)], L::RE } })
            connect(c, &QLineEdit::textChanged, this, [this, i, col = columna](const QString& t) {
                // Text set by refresca() came from the logic already; sending it back would count
                // as a change by the user.
                if (!m_refrescando)
                    m_logica->cambia_texto(i, col, t);
            });
    }
    rejilla->setColumnStretch(0, 1);
    raiz->addLayout(rejilla);
    auto* teclado = new zumbel::PNGButton(this);
    teclado->setObjectName(QStringLiteral("btnTeclado"));
    teclado->setCaption(QStringLiteral("TECLADO"));
    teclado->setPicturePosition(1);
    teclado->setPImage(pictureBytes(QStringLiteral("input-keyboard"), 32));
    teclado->setMinimumSize(twipsToPixels(1800), twipsToPixels(900));
    connect(teclado, &zumbel::PNGButton::Click, this, [this] { btnTeclado_Click(); });
    btnTeclado = teclado;
    raiz->addWidget(teclado, 0, Qt::AlignRight);
    raiz->addStretch(1);

    // Connected only once the buttons and boxes exist, because refresca() uses them without
    // testing for null.
    connect(m_logica.get(), &LogicaTiposImpuestos::cambiado, this, [this] { refresca(); });
    asigna_fuente_barra(toolFichero, QFont(QStringLiteral("Tahoma"), 8));
    m_logica->carga();
    centra_formulario(this, qobject_cast<QWidget*>(estado().FormularioPrincipal) != nullptr);
    // Fills the grid and sets the buttons' first state, whether or not loading has sent cambiado.
    refresca();
}

// Defined here, where LogicaTiposImpuestos is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
frmTiposImpuestos::~frmTiposImpuestos() = default;

QAction* frmTiposImpuestos::accion(const QString& clave) const { return accion_barra(toolFichero, clave); }

// Writes only the boxes whose text differs from the logic's. Calling setText on the box being
// typed in would send its cursor to the end, so typing in the middle of a text would jump after
// each key.
void frmTiposImpuestos::refresca()
{
    m_refrescando = true;
    using L = LogicaTiposImpuestos;
    for (int i = 0; i < L::kFilas; ++i)
        for (const auto& [c, columna] : { std::pair { bdCampoNombre[size_t(i)], L::Nombre },
                 { bdCampoIVA[size_t(i)], L::IVA }, { bdCampoRE[size_t(i)], L::RE } })
            if (c->text() != m_logica->texto(i, columna))
                c->setText(m_logica->texto(i, columna));
    // Save and cancel are available only while there is a change pending.
    accion(QStringLiteral("guardar"))->setEnabled(m_logica->modificado());
    accion(QStringLiteral("cancelar"))->setEnabled(m_logica->modificado());
    m_refrescando = false;
}

void frmTiposImpuestos::btnTeclado_Click()
{
    // No box has been left yet, so there is nothing for the keyboard to fill.
    if (!m_ultimo)
        return;
    // Kept in a local because focus changes while the dialog is open can give m_ultimo another
    // value.
    QLineEdit* caja = m_ultimo;
    std::unique_ptr<QWidget> teclado(crea_formulario(QStringLiteral("frmTeclado")));
    pon_entrada(teclado.get(), EntradaVentana::modelo, 2);
    teclado->setProperty("TextoInicial", caja->text());
    muestra_modal(teclado.get());
    if (lee_salida(teclado.get(), SalidaVentana::Eleccion).toBool()) {
        // m_refrescando is off here, so setText reaches the logic through textChanged just as
        // typing does. A dialog closed without a choice leaves the box untouched.
        caja->setText(lee_salida(teclado.get(), SalidaVentana::Resultado1).toString());
        // The box must have the focus before the tab is sent, since the tab moves on from
        // whichever field holds it.
        caja->setFocus();
        envia_teclas(QStringLiteral("{TAB}"));
    }
}

bool frmTiposImpuestos::eventFilter(QObject* o, QEvent* e)
{
    auto* caja = qobject_cast<QLineEdit*>(o);
    // Losing the window's activation also counts as leaving the box, so m_ultimo is set after
    // switching to another window and back.
    if (caja && e->type() == QEvent::FocusOut)
        m_ultimo = caja;
    // Descriptions take any text; only the two rate columns are filtered.
    if (caja && e->type() == QEvent::KeyPress && !o->objectName().startsWith(u"bdCampoNombre")) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int codigo = caracter_tecleado(k->text());
        // Keys without a character, such as the arrows, and Ctrl combinations pass untouched, so
        // moving and copying still work.
        if (codigo != 0 && !(k->modifiers() & Qt::ControlModifier)) {
            // There are three outcomes: 0 swallows the key, the same code lets the box handle it
            // normally, and a different code replaces the character.
            const int r = filtra_tecla_decimal(codigo, true, caja->text());
            if (r == 0)
                return true;
            if (r != codigo) {
                // insert() replaces any selected text, as typing would; the original key is then
                // swallowed so that two characters don't appear.
                caja->insert(QString(QChar(r)));
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

bool frmTiposImpuestos::event(QEvent* e)
{
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate) {
        // A failed load is dealt with on activation, since a constructor has no result by which to
        // refuse the window.
        if (!m_logica->cargada())
            rehusa_apertura(this);
        else if (!m_ultimo)
            QTimer::singleShot(0, this, [this] { bdCampoIVA[0]->setFocus(); });
    }
    return r;
}

void frmTiposImpuestos::closeEvent(QCloseEvent* e)
{
    // The exit button calls close() and so passes through here too. An ignored event leaves the
    // window open with its texts.
    if (!m_logica->puede_cerrar()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace vq::maestros
