#include "forms/frmficharegistro.h"
#include "platform/ui/iconos.h"

#include <QIcon>

#include "controls/briskobutton.h"
#include "core/estado.h"
#include "core/importetecleado.h"
#include "core/utilidades.h"
#include "forms/formularios.h"
#include "forms/mensajeestado.h"
#include "forms/teclasventana.h"
#include "forms/ventanas.h"
#include "platform/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QTimer>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vq {

namespace {
    struct BotonFicha {
        const char* clave;
        const char* texto;
        const char* ayuda;
        const char* imagen; // picture of the icon theme
        bool separador_antes;
    };
    const BotonFicha kBotonesVentana[] = {
        { "guardar", "Guardar", "Guardar (Ctrl+G)", "document-save", false },
        { "cancelar", "Cancelar", "Cancelar (Ctrl+C)", "dialog-cancel", false },
        { "añadir", "Añadir", "Añadir (Ctrl+D)", "document-new", true },
        { "eliminar", "Eliminar", "Eliminar (Ctrl+M)", "edit-delete", false },
        { "primero", "Primero", "Primero (Ctrl+Mayus+flecha izq.)", "go-first", true },
        { "anterior", "Anterior", "Anterior (Ctrl+flecha izq.)", "go-previous", false },
        { "siguiente", "Siguiente", "Siguiente (Ctrl+flecha der.)", "go-next", false },
        { "ultimo", "Ultimo", "Ultimo (Ctrl+Mayus+flecha der.)", "go-last", false },
        { "actualizar", "Actualiza", "Actualizar (Ctrl+Z)", "view-refresh", true },
        { "buscar", "Buscar", "Buscar (Ctrl+B)", "edit-find", false },
        { "duplicar", "Duplicar", "Duplicar", "edit-copy", true },
        { "ayuda", "Ayuda", "Ayuda (F1)", "help-contents", true },
        { "salir", "Salir", "Salir (Ctrl+S)", "application-exit", false },
    };
} // namespace

frmFichaRegistro::frmFichaRegistro(FichaRegistro* logica, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_logica(logica)
{
    construye();
}

frmFichaRegistro::~frmFichaRegistro() = default;

QAction* frmFichaRegistro::accion(const QString& clave) const { return accion_barra(toolFichero, clave); }

void frmFichaRegistro::construye()
{
    const DescripcionFicha& d = m_logica->descripcion();
    setObjectName(d.formulario);
    setWindowTitle(d.titulo);
    setMouseTracking(true);

    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(d.titulo, this);
    titulo->setFont(QFont(QStringLiteral("Verdana"), 14, QFont::Bold));
    raiz->addWidget(titulo);

    toolFichero = new QToolBar(this);
    toolFichero->setObjectName(QStringLiteral("toolFichero"));
    toolFichero->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The status bar follows the pointer over the bar's gaps too.
    toolFichero->setMouseTracking(true);
    const QStringList claves = m_logica->botones();
    for (const BotonFicha& b : kBotonesVentana) {
        const QString clave = QString::fromUtf8(b.clave);
        if (!claves.contains(clave))
            continue;
        if (b.separador_antes)
            toolFichero->addSeparator();
        QAction* a = toolFichero->addAction(QString::fromUtf8(b.texto));
        setThemeIcon(a, QString::fromUtf8(b.imagen), QString::fromUtf8(b.texto));
        a->setObjectName(clave);
        a->setToolTip(QString::fromUtf8(b.ayuda));
        const QString pista = m_logica->hint(clave);
        connect(a, &QAction::hovered, this, [pista] { escribe_mensaje_estado(pista); });
        connect(a, &QAction::triggered, this, [this, clave] { ejecuta(clave); });
    }
    raiz->addWidget(toolFichero);

    // Below the toolbar the form scrolls where the screen is smaller than
    // its layout, so that the title and the commands stay in view.
    auto* desplazable = new AreaDesplazable(this);
    auto* contenido = new QWidget;
    contenido->setObjectName(QStringLiteral("contenidoFicha"));
    desplazable->setWidget(contenido);
    auto* cuerpo = new QHBoxLayout(contenido);
    cuerpo->setContentsMargins(0, 0, 0, 0);
    m_cuerpo = cuerpo;
    auto* izquierda = new QVBoxLayout;
    auto* etiqueta_lista = new QLabel(QStringLiteral("Lista (F12)"), this);
    izquierda->addWidget(etiqueta_lista);
    lvLista = new QTreeWidget(this);
    lvLista->setObjectName(QStringLiteral("lvLista"));
    lvLista->setRootIsDecorated(false);
    lvLista->setUniformRowHeights(true);
    lvLista->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList cabeceras;
    int ancho = 0;
    for (const ColumnaLista& c : d.columnas) {
        cabeceras << c.cabecera;
        ancho += twipsToPixels(c.ancho);
    }
    lvLista->setHeaderLabels(cabeceras);
    for (int i = 0; i < int(d.columnas.size()); ++i)
        lvLista->setColumnWidth(i, twipsToPixels(d.columnas[size_t(i)].ancho));
    lvLista->setMinimumWidth(ancho + 30);
    connect(lvLista, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* i) { m_logica->selecciona_fila(lvLista->indexOfTopLevelItem(i)); });
    connect(lvLista->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        ordena_lista_por_columna(lvLista, c);
        m_versionLista = -1; // rows are found by their code, whatever the order
    });
    izquierda->addWidget(lvLista);
    cuerpo->addLayout(izquierda);
    if (d.sin_lista) {
        etiqueta_lista->hide();
        lvLista->hide();
    }

    auto* derecha = new QWidget(this);
    m_general = new QGridLayout(derecha);
    const int n = int(d.campos.size());
    for (int i = 0; i < n; ++i) {
        const CampoFicha& c = d.campos[size_t(i)];
        auto* e = new QLabel(c.etiqueta, derecha);
        e->setObjectName(QStringLiteral("etiCampo_%1").arg(i));
        e->setMouseTracking(true);
        auto* caja = new QLineEdit(derecha);
        caja->setObjectName(QStringLiteral("bdCampo_%1").arg(i));
        caja->setMouseTracking(true);
        if (c.tipo == TipoCampo::Secreto)
            caja->setEchoMode(QLineEdit::Password);
        if (c.ultimo)
            caja->setProperty("Tag", QStringLiteral("ULTIMO"));
        caja->setProperty("Index", i);
        if (c.longitud > 0)
            caja->setMaxLength(std::max(c.longitud, c.longitud_caja));
        m_general->addWidget(e, i, 0);
        m_general->addWidget(caja, i, 1);
        etiCampo.push_back(e);
        bdCampo.push_back(caja);
        connect(caja, &QLineEdit::textChanged, this, [this, i](const QString& t) {
            if (!m_refrescando)
                m_logica->cambia_texto(i, t);
        });
    }
    auto* teclado = new controls::BriskoButton(derecha);
    teclado->setObjectName(QStringLiteral("btnTeclado"));
    teclado->setCaption(QStringLiteral("Teclado"));
    teclado->setPicture(themeIcon(QStringLiteral("input-keyboard")).pixmap(24, 24));
    teclado->setMinimumSize(twipsToPixels(1500), twipsToPixels(450));
    connect(teclado, &controls::BriskoButton::Click, this, [this] { m_logica->btnTeclado_Click(); });
    btnTeclado = teclado;
    m_general->addWidget(teclado, n + 50, 1, Qt::AlignLeft);
    m_general->setRowStretch(n + 51, 1);
    cuerpo->addWidget(derecha, 1);
    raiz->addWidget(desplazable, 1);

    connect(m_logica.get(), &FichaRegistro::cambiado, this, [this] { refresca(); });
    connect(m_logica.get(), &FichaRegistro::pide_foco, this, [this](int i) {
        // The box may be enabled by the same step (the code box of a new
        // record): the controls follow the logic first, or the focus stays.
        refresca();
        if (i >= 0 && i < int(bdCampo.size()))
            bdCampo[size_t(i)]->setFocus();
    });
    connect(m_logica.get(), &FichaRegistro::pide_cierre, this,
        [this] { QTimer::singleShot(0, this, [this] { cierra_ventana_de(this); }); });
}

void frmFichaRegistro::sustituye_general(QWidget* por) { m_cuerpo->replaceWidget(m_general->parentWidget(), por); }

void frmFichaRegistro::construye_y_carga()
{
    asigna_fuente_barra(toolFichero, QFont(QStringLiteral("Tahoma"), 8));
    // The form sees the keys before its controls; boxes report their focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    m_logica->carga();
    centra_formulario(this, qobject_cast<QWidget*>(estado().FormularioPrincipal) != nullptr);
    refresca();
}

void frmFichaRegistro::refresca()
{
    if (m_refrescando)
        return;
    m_refrescando = true;
    const FichaRegistro& l = *m_logica;
    const DescripcionFicha& d = l.descripcion();
    for (int i = 0; i < int(bdCampo.size()); ++i) {
        QLineEdit* caja = bdCampo[size_t(i)];
        const QString t = l.texto(i);
        if (caja->text() != t) {
            // A loaded value is never cut by the box's limit.
            const int limite = std::max(d.campos[size_t(i)].longitud, d.campos[size_t(i)].longitud_caja);
            caja->setMaxLength(limite > 0 ? std::max<int>(limite, int(t.size())) : 32767);
            caja->setText(t);
            // A value longer than its box shows its beginning, not its tail.
            if (!caja->hasFocus())
                caja->home(false);
        }
        caja->setEnabled(l.campo_habilitado(i));
    }
    for (QAction* a : toolFichero->actions())
        if (!a->isSeparator())
            a->setEnabled(l.boton_habilitado(a->objectName()));
    btnTeclado->setEnabled(l.controles_habilitados());
    if (m_versionLista != l.version_lista()) {
        m_versionLista = l.version_lista();
        lvLista->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(l.filas().size());
        for (const auto& f : l.filas())
            items << new QTreeWidgetItem(QStringList { f.codigo, f.nombre } + f.resto);
        lvLista->addTopLevelItems(items);
    }
    const int fila = l.fila_seleccionada();
    if (fila >= 0 && fila < l.filas().size()) {
        const auto hallados = lvLista->findItems(l.filas()[fila].codigo, Qt::MatchFixedString, 0);
        if (!hallados.isEmpty()) {
            lvLista->setCurrentItem(hallados.first());
            lvLista->scrollToItem(hallados.first());
        }
    } else {
        lvLista->setCurrentItem(nullptr);
    }
    refresca_extras();
    m_refrescando = false;
}

void frmFichaRegistro::ejecuta(const QString& clave)
{
    FichaRegistro& l = *m_logica;
    // A command whose button the form does not have does nothing.
    if (!l.botones().contains(clave))
        return;
    if (clave == u"guardar")
        l.guarda_registro();
    else if (clave == u"cancelar")
        l.cancela_cambios();
    else if (clave == u"añadir")
        l.nuevo_registro();
    else if (clave == u"eliminar")
        l.elimina_registro();
    else if (clave == u"primero")
        l.mueve_primer_registro();
    else if (clave == u"anterior")
        l.mueve_registro_anterior();
    else if (clave == u"siguiente")
        l.mueve_registro_siguiente();
    else if (clave == u"ultimo")
        l.mueve_ultimo_registro();
    else if (clave == u"actualizar")
        l.recarga_tabla();
    else if (clave == u"buscar")
        l.busca_registro();
    else if (clave == u"duplicar")
        l.duplica_registro();
    else if (clave == u"ayuda")
        muestra_ayuda(l.descripcion().formulario);
    else if (clave == u"salir")
        l.cierra_ficha();
}

int frmFichaRegistro::indice_campo(const QObject* o) const
{
    for (int i = 0; i < int(bdCampo.size()); ++i)
        if (bdCampo[size_t(i)] == o)
            return i;
    return -1;
}

bool frmFichaRegistro::eventFilter(QObject* o, QEvent* e)
{
    const int i = indice_campo(o);
    switch (e->type()) {
    case QEvent::KeyPress:
        // Once per press, where the key first meets the form; what it leaves
        // goes on to that control.
        return vista_previa_tecla(this, o, e, [&] { return tecla(o, static_cast<QKeyEvent*>(e)); });
    case QEvent::FocusIn:
        if (i >= 0) {
            m_logica->entra_campo(i);
            QTimer::singleShot(0, this, [] { selecciona_texto_activo(); });
        }
        break;
    case QEvent::FocusOut:
        if (i >= 0 && !m_logica->rechazando() && m_logica->sale_campo(i))
            al_salir_campo(i);
        break;
    case QEvent::MouseButtonPress:
        if (i >= 0)
            m_campoPulsado = i;
        break;
    case QEvent::MouseButtonRelease:
        // A release whose press went elsewhere (a keyboard that closed under
        // the finger) is no click into the box.
        if (i >= 0 && i == m_campoPulsado) {
            m_campoPulsado = -1;
            m_logica->clic_campo(i);
        }
        break;
    case QEvent::MouseMove:
        if (o == this || i >= 0 || qobject_cast<QLabel*>(o))
            borra_mensaje_estado();
        else if (o == toolFichero) {
            // The bar itself under the pointer: a gap or a separator, no button.
            QAction* a = toolFichero->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (!a || a->isSeparator())
                borra_mensaje_estado();
        }
        break;
    case QEvent::Enter:
        // A separator of the bar has no hint of its own: none stays.
        if (auto* w = qobject_cast<QWidget*>(o); w && w->parentWidget() == toolFichero && !qobject_cast<QToolButton*>(w))
            borra_mensaje_estado();
        break;
    case QEvent::Leave:
        if (o == toolFichero)
            borra_mensaje_estado();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

bool frmFichaRegistro::tecla_funcion_ficha(const QKeyEvent* k)
{
    if ((k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) != Qt::NoModifier)
        return false;
    FichaRegistro& l = *m_logica;
    switch (k->key()) {
    case Qt::Key_F9:
        l.guarda_registro();
        return true;
    case Qt::Key_F10:
        l.cancela_cambios();
        return true;
    case Qt::Key_F2:
        l.nuevo_registro();
        return true;
    case Qt::Key_F7:
        l.elimina_registro();
        return true;
    case Qt::Key_F3:
        l.busca_registro();
        return true;
    case Qt::Key_F8:
        l.cierra_ficha();
        return true;
    case Qt::Key_PageUp:
        l.mueve_registro_anterior();
        return true;
    case Qt::Key_PageDown:
        l.mueve_registro_siguiente();
        return true;
    default:
        return false;
    }
}

bool frmFichaRegistro::tecla(QObject* o, QKeyEvent* e)
{
    FichaRegistro& l = *m_logica;
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int k = e->key();
    if (k == Qt::Key_F1) {
        muestra_ayuda(l.descripcion().formulario);
        return true;
    }
    if (mods == Qt::ControlModifier) {
        static const QList<QPair<int, const char*>> kTeclas { { Qt::Key_G, "guardar" }, { Qt::Key_C, "cancelar" },
            { Qt::Key_D, "añadir" }, { Qt::Key_M, "eliminar" }, { Qt::Key_Left, "anterior" },
            { Qt::Key_Right, "siguiente" }, { Qt::Key_Z, "actualizar" }, { Qt::Key_B, "buscar" },
            { Qt::Key_S, "salir" } };
        for (const auto& [tecla, clave] : kTeclas)
            if (k == tecla) {
                const QString c = QString::fromUtf8(clave);
                if (c != u"buscar" || l.descripcion().busca)
                    ejecuta(c);
                return true;
            }
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (k == Qt::Key_Left || k == Qt::Key_Right)) {
        ejecuta(k == Qt::Key_Left ? QStringLiteral("primero") : QStringLiteral("ultimo"));
        return true;
    }
    if (k == Qt::Key_F12 && !l.descripcion().sin_lista) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w != lvLista && !lvLista->isAncestorOf(w))
            lvLista->setFocus();
        else if (l.hay_registros())
            bdCampo[size_t(l.descripcion().campo_nombre)]->setFocus();
        return true;
    }
    const int i = indice_campo(o);
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && mods == Qt::NoModifier) {
        if (i >= 0 && l.descripcion().teclas_completas) {
            if (l.descripcion().campos[size_t(i)].longitud == 0 && !bdCampo[size_t(i)]->text().isEmpty()
                && l.AltaRapida.isEmpty())
                return false;
            if (l.intro_ultimo_campo(i))
                return true;
        }
        tecla_intro_tabulador(13);
        return true;
    }
    if (k == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (i == 0 || (i == 1 && !l.añadiendo()))
            l.cancela_cambios();
        else
            tecla_intro_tabulador(27);
        return true;
    }
    // Key filters of the boxes.
    const int codigo = caracter_tecleado(e->text());
    if (i >= 0 && codigo != 0 && mods != Qt::ControlModifier) {
        const FiltroTecla filtro = l.descripcion().campos[size_t(i)].filtro;
        if (filtro == FiltroTecla::Ninguno)
            return false;
        const QString activo = bdCampo[size_t(i)]->text();
        const int r = filtro == FiltroTecla::Numerico ? filtra_tecla_numerica(codigo)
            : filtro == FiltroTecla::Importe          ? filtra_tecla_importe(codigo, true, activo, l.moneda_importe(i))
                                                      : filtra_tecla_decimal(codigo, true, activo);
        if (r == 0)
            return true;
        if (r != codigo) {
            bdCampo[size_t(i)]->insert(QString(QChar(r)));
            return true;
        }
    }
    return false;
}

bool frmFichaRegistro::event(QEvent* e)
{
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate)
        m_logica->activa();
    // Inside the main window's work area the form becomes the active window
    // when its frame does: the main window, already active, sends it no
    // activation of its own.
    if (e->type() == QEvent::Show) {
        auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (marco && marco != m_marco) {
            m_marco = marco;
            connect(marco, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                    if ((ahora & Qt::WindowActive) && !(antes & Qt::WindowActive))
                        m_logica->activa();
                });
            if (marco->mdiArea() && marco->mdiArea()->activeSubWindow() == marco)
                m_logica->activa();
        }
    }
    return r;
}

void frmFichaRegistro::closeEvent(QCloseEvent* e)
{
    // Every way of closing asks about unsaved changes.
    if (!m_logica->puede_cerrar()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace vq
