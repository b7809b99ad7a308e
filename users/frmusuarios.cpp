#include "users/frmusuarios.h"

#include "controls/briskobutton.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "forms/mensajeestado.h"
#include "core/utilidades.h"
#include "forms/formularios.h"
#include "forms/ventanas.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/secretbox.h"
#include "platform/twips.h"
#include "platform/windowservices.h"
#include "users/correo.h"
#include "users/usuarios.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace vq::usuarios {

namespace {
    const QString kCaption = QStringLiteral("Usuarios");
    const QString kPregunta
        = QStringLiteral("El usuario actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    const QStringList kProtegidos { kUsuarioProtegido };
    const QStringList kAutenticacion { QStringLiteral("None"), QStringLiteral("POP3"), QStringLiteral("AUTH LOGIN"),
        QStringLiteral("AUTH PLAIN") };

    // Columns of the boxes bdCampo(0..7).
    const std::array<QString, 8> kColumnas { QStringLiteral("Usuario"), QStringLiteral("Contraseña"),
        QStringLiteral("Nombre"), QStringLiteral("PASS CORREO"), QStringLiteral("SMTP"),
        QStringLiteral("USUARIO CORREO"), QStringLiteral("MAIL"), QStringLiteral("PUERTO") };
    const std::array<int, 8> kLongitudes { 20, 10, 50, 50, 50, 50, 200, 3 };

    struct Boton {
        const char* clave;
        const char* texto;
        const char* ayuda;
        QStyle::StandardPixmap imagen;
        QString pista;
    };

    void mensaje(const QString& texto, MsgIcon icono = MsgIcon::Information)
    {
        msgBox(texto, icono, MsgButtons::Ok, kCaption);
    }

    // A failure the form passes over while error trapping is on.
    template <class F> void atrapa(F&& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            if (!estado().CapturaErrores)
                muestra_error(e);
        }
    }
} // namespace

frmUsuarios::frmUsuarios(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    construye();
    Form_Load();
}

frmUsuarios::~frmUsuarios()
{
    if (m_cargado) {
        try {
            cierra_tabla();
        } catch (const std::exception&) {
        }
    }
}

QAction* frmUsuarios::accion(const QString& clave) const
{
    for (QAction* a : toolFichero->actions())
        if (a->objectName() == clave)
            return a;
    return nullptr;
}

void frmUsuarios::construye()
{
    setObjectName(QStringLiteral("frmUsuarios"));
    setWindowTitle(kCaption);
    setFixedSize(twipsToPixels(10680), twipsToPixels(8460));
    setMouseTracking(true);

    auto* titulo = new QLabel(kCaption, this);
    titulo->setFont(QFont(QStringLiteral("Verdana"), 14, QFont::Bold));
    titulo->setGeometry(rectFromTwips(90, 90, 3000, 450));

    // The toolbar.
    toolFichero = new QToolBar(this);
    toolFichero->setObjectName(QStringLiteral("toolFichero"));
    toolFichero->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolFichero->setGeometry(rectFromTwips(45, 570, 10590, 720));
    toolFichero->installEventFilter(this);
    const QString del = QStringLiteral("del "), us = QStringLiteral("usuario "), un = QStringLiteral("un "),
                  el = QStringLiteral("el ");
    const QList<Boton> botones {
        { "guardar", "Guardar", "Guardar (Ctrl+G)", QStyle::SP_DialogSaveButton,
            QStringLiteral("Guarda los datos ") + del + us + QStringLiteral("actual en disco.") },
        { "cancelar", "Cancelar", "Cancelar (Ctrl+C)", QStyle::SP_DialogCancelButton,
            QStringLiteral("Cancela el proceso de añadir o modificar ") + un + us },
        { nullptr, nullptr, nullptr, QStyle::SP_CustomBase, {} },
        { "añadir", "Añadir", "Añadir (Ctrl+D)", QStyle::SP_FileIcon,
            QStringLiteral("Permite añadir ") + un + us + QStringLiteral("nuevo.") },
        { "eliminar", "Eliminar", "Eliminar (Ctrl+M)", QStyle::SP_TrashIcon,
            QStringLiteral("Elimina ") + el + us + QStringLiteral("mostrado ") + QStringLiteral("actualmente.") },
        { nullptr, nullptr, nullptr, QStyle::SP_CustomBase, {} },
        { "primero", "Primero", "Primero (Ctrl+Mayus+flecha izq.)", QStyle::SP_MediaSkipBackward,
            QStringLiteral("Muestra los datos ") + del + QStringLiteral("primer ") + us
                + QStringLiteral("del fichero.") },
        { "anterior", "Anterior", "Anterior (Ctrl+flecha izq.)", QStyle::SP_MediaSeekBackward,
            QStringLiteral("Muestra los datos ") + del + us + QStringLiteral("anterior.") },
        { "siguiente", "Siguiente", "Siguiente (Ctrl+flecha der.)", QStyle::SP_MediaSeekForward,
            QStringLiteral("Muestra los datos ") + del + QStringLiteral("siguiente ") + us },
        { "ultimo", "Ultimo", "Ultimo (Ctrl+Mayus+flecha der.)", QStyle::SP_MediaSkipForward,
            QStringLiteral("Muestra los datos ") + del + QStringLiteral("ultimo ") + us
                + QStringLiteral("del fichero.") },
        { nullptr, nullptr, nullptr, QStyle::SP_CustomBase, {} },
        { "actualizar", "Actualiza", "Actualizar (Ctrl+Z)", QStyle::SP_BrowserReload, QStringLiteral("Actualizar.") },
        { nullptr, nullptr, nullptr, QStyle::SP_CustomBase, {} },
        { "duplicar", "Duplicar", "Duplicar", QStyle::SP_FileDialogNewFolder,
            QStringLiteral("Guarda los datos ") + del + us + QStringLiteral("actual con otro código.") },
        { nullptr, nullptr, nullptr, QStyle::SP_CustomBase, {} },
        { "ayuda", "Ayuda", "Ayuda (F1)", QStyle::SP_DialogHelpButton, QStringLiteral("Ayuda.") },
        { "salir", "Salir", "Salir (Ctrl+S)", QStyle::SP_DialogCloseButton,
            QStringLiteral("Cierra esta ventana y vuelve al menu principal.") },
    };
    toolFichero->addSeparator();
    for (const Boton& b : botones) {
        if (!b.clave) {
            toolFichero->addSeparator();
            continue;
        }
        QAction* a = toolFichero->addAction(style()->standardIcon(b.imagen), QString::fromUtf8(b.texto));
        a->setObjectName(QString::fromUtf8(b.clave));
        a->setToolTip(QString::fromUtf8(b.ayuda));
        const QString pista = b.pista;
        connect(a, &QAction::hovered, this, [pista] { escribe_mensaje_estado(pista); });
    }
    connect(accion(QStringLiteral("guardar")), &QAction::triggered, this, [this] { guarda_registro(); });
    connect(accion(QStringLiteral("cancelar")), &QAction::triggered, this, [this] { cancela_cambios(); });
    connect(accion(QStringLiteral("añadir")), &QAction::triggered, this, [this] { nuevo_registro(); });
    connect(accion(QStringLiteral("eliminar")), &QAction::triggered, this, [this] { elimina_registro(); });
    connect(accion(QStringLiteral("primero")), &QAction::triggered, this, [this] { mueve_primer_registro(); });
    connect(accion(QStringLiteral("anterior")), &QAction::triggered, this, [this] { mueve_registro_anterior(); });
    connect(accion(QStringLiteral("siguiente")), &QAction::triggered, this, [this] { mueve_registro_siguiente(); });
    connect(accion(QStringLiteral("ultimo")), &QAction::triggered, this, [this] { mueve_ultimo_registro(); });
    connect(accion(QStringLiteral("actualizar")), &QAction::triggered, this, [this] { recarga_tabla(); });
    connect(accion(QStringLiteral("duplicar")), &QAction::triggered, this, [this] { duplica_registro(); });
    connect(accion(QStringLiteral("ayuda")), &QAction::triggered, this,
        [] { muestra_ayuda(QStringLiteral("frmUsuarios")); });
    connect(accion(QStringLiteral("salir")), &QAction::triggered, this, [this] { cierra_ficha(); });

    // The list.
    auto* etiLista = new QLabel(QStringLiteral("Lista (F12)"), this);
    etiLista->setGeometry(rectFromTwips(45, 1620, 3000, 255));
    lvLista = new QTreeWidget(this);
    lvLista->setObjectName(QStringLiteral("lvLista"));
    lvLista->setRootIsDecorated(false);
    lvLista->setSelectionMode(QAbstractItemView::SingleSelection);
    lvLista->setGeometry(rectFromTwips(45, 1890, 3630, 6390));
    connect(lvLista, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { lvLista_ItemClick(i); });
    connect(
        lvLista->header(), &QHeaderView::sectionClicked, this, [this](int c) { ordena_lista_por_columna(lvLista, c); });

    auto seccion = [this](const QString& texto, int top) {
        auto* e = new QLabel(texto + QString(60, QLatin1Char('_')), this);
        e->setGeometry(rectFromTwips(3900, top, 6700, 255));
        e->setStyleSheet(QStringLiteral("font-weight: bold"));
    };
    auto etiqueta = [this](const QString& texto, int l, int t, int w) {
        auto* e = new QLabel(texto, this);
        e->setObjectName(QStringLiteral("etiCampo"));
        e->setGeometry(rectFromTwips(l, t + 30, w, 255));
        e->setMouseTracking(true);
        e->installEventFilter(this);
        return e;
    };
    auto caja = [this](int i, int l, int t, int w) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("bdCampo_%1").arg(i));
        c->setMaxLength(kLongitudes[size_t(i)]);
        c->setGeometry(rectFromTwips(l, t, w, 300));
        c->setMouseTracking(true);
        bdCampo[size_t(i)] = c;
    };

    seccion(QStringLiteral("Datos de Usuario"), 1350);
    etiUsuario = etiqueta(QStringLiteral("Usuario:"), 3900, 1680, 900);
    caja(0, 4860, 1680, 2300);
    etiqueta(QStringLiteral("Contraseña:"), 7300, 1680, 1000);
    caja(1, 8340, 1680, 2200);
    etiNombre = etiqueta(QStringLiteral("Nombre:"), 3900, 2040, 900);
    caja(2, 4860, 2040, 5680);
    bdCampo[1]->setEchoMode(QLineEdit::Password);

    seccion(QStringLiteral("Configuración Cuenta de Correo"), 2400);
    etiqueta(QStringLiteral("Servidor SMTP:"), 3900, 2700, 1300);
    caja(4, 5220, 2700, 2200);
    etiqueta(QStringLiteral("Usuario:"), 7500, 2700, 800);
    caja(5, 8340, 2700, 2200);
    etiqueta(QStringLiteral("Dirección:"), 3900, 3030, 1300);
    caja(6, 5220, 3030, 2200);
    etiqueta(QStringLiteral("Contraseña:"), 7500, 3030, 900);
    caja(3, 8340, 3030, 2200);
    bdCampo[3]->setEchoMode(QLineEdit::Password);
    etiqueta(QStringLiteral("Puerto"), 3900, 3360, 600);
    caja(7, 4500, 3360, 600);
    etiqueta(QStringLiteral("Type"), 5200, 3360, 450);
    ddlAuthenticationType = new QComboBox(this);
    ddlAuthenticationType->setObjectName(QStringLiteral("ddlAuthenticationType"));
    ddlAuthenticationType->setGeometry(rectFromTwips(5700, 3360, 1500, 300));
    chkSSL = new QCheckBox(QStringLiteral("Use secure SSL/TLS"), this);
    chkSSL->setObjectName(QStringLiteral("chkSSL"));
    chkSSL->setGeometry(rectFromTwips(7300, 3360, 1900, 300));
    cmdProbarCorreo = new QPushButton(QStringLiteral("&Probar correo"), this);
    cmdProbarCorreo->setObjectName(QStringLiteral("cmdProbarCorreo"));
    cmdProbarCorreo->setGeometry(rectFromTwips(9240, 3330, 1350, 360));

    // The rights grid.
    seccion(QStringLiteral("Permisos"), 3720);
    const QStringList cabeceras { QStringLiteral("Acceso y\nConsulta"), QStringLiteral("Añadir"),
        QStringLiteral("Modificar"), QStringLiteral("Eliminar") };
    const int columnas[] = { 6840, 7875, 8910, 9945 };
    for (int a = 0; a < 4; ++a) {
        auto* e = new QLabel(cabeceras[a], this);
        e->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        e->setGeometry(rectFromTwips(columnas[a] - 400, a == 0 ? 3405 : 3495, 1000, a == 0 ? 480 : 390));
    }
    for (int area = 1; area <= 16; ++area) {
        auto* e = new QLabel(etiquetas_areas()[area - 1], this);
        e->setObjectName(QStringLiteral("etiCampo"));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setGeometry(rectFromTwips(3900, 3945 + 270 * (area - 1) - 30, 6360 - 3900, 255));
        e->setMouseTracking(true);
        e->installEventFilter(this);
        auto* linea = new QFrame(this);
        linea->setObjectName(QStringLiteral("lineCampo"));
        linea->setFrameShape(QFrame::HLine);
        linea->setFrameShadow(QFrame::Sunken);
        linea->setGeometry(rectFromTwips(3900, 3945 + 270 * (area - 1) + 225, 6600, 30));
    }
    const QStringList& permisos = permisos_usuario();
    for (int i = 0; i < kNumPermisos; ++i) {
        const int area = area_permiso(permisos[i]);
        const int accionPermiso = accion_permiso(permisos[i]);
        auto* c = new QCheckBox(this);
        c->setObjectName(QStringLiteral("chkUsuarios_%1").arg(i));
        c->setToolTip(permisos[i]);
        c->setGeometry(rectFromTwips(columnas[accionPermiso - 1], 3945 + 270 * (area - 1), 195 + 60, 195 + 30));
        chkUsuarios[size_t(i)] = c;
        connect(c, &QCheckBox::toggled, this, [this] { marca_cambio(); });
    }

    // The mail test's panels.
    p = new QFrame(this);
    p->setObjectName(QStringLiteral("p"));
    p->setFrameShape(QFrame::Box);
    p->setAutoFillBackground(true);
    p->setGeometry(rectFromTwips(0, 750, 10590, 7710));
    txtStatus = new QPlainTextEdit(p);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    txtStatus->setGeometry(rectFromTwips(75, 75, 10380, 6420));
    cmdAceptar = new controls::BriskoButton(p);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setCaption(QStringLiteral("&Aceptar"));
    cmdAceptar->setGeometry(rectFromTwips(4815, 6525, 1065, 1065));
    p->hide();
    FrmLibreria = new QGroupBox(this);
    FrmLibreria->setObjectName(QStringLiteral("FrmLibreria"));
    FrmLibreria->setGeometry(rectFromTwips(3300, 3000, 4740, 3015));
    Label4 = new QLabel(
        QStringLiteral("Su sistema no dispone de las librerías necesarias para el envío de correo"), FrmLibreria);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setGeometry(rectFromTwips(120, 300, 4500, 1200));
    CmdInstalar = new controls::BriskoButton(FrmLibreria);
    CmdInstalar->setObjectName(QStringLiteral("CmdInstalar"));
    CmdInstalar->setCaption(QStringLiteral("Instalar Libreria"));
    CmdInstalar->setGeometry(rectFromTwips(1125, 1650, 2415, 690));
    FrmLibreria->hide();

    for (QLineEdit* c : bdCampo)
        connect(c, &QLineEdit::textChanged, this, [this] { marca_cambio(); });
    connect(chkSSL, &QCheckBox::toggled, this, [this] { marca_cambio(); });
    connect(ddlAuthenticationType, &QComboBox::currentIndexChanged, this, [this] { marca_cambio(); });
    connect(cmdProbarCorreo, &QPushButton::clicked, this, [this] { cmdProbarCorreo_Click(); });
    connect(cmdAceptar, &controls::BriskoButton::Click, this, [this] { cmdAceptar_Click(); });
    connect(CmdInstalar, &controls::BriskoButton::Click, this, [this] { CmdInstalar_Click(); });

    // The form sees the keys before its controls; boxes also report focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void frmUsuarios::Form_Load()
{
    try {
        asigna_fuente_barra(toolFichero, QFont(QStringLiteral("Tahoma"), 8));
        if (qobject_cast<QWidget*>(estado().FormularioPrincipal))
            centra_formulario(this, true);
        else
            centra_formulario(this, false);
        m_cargado = true;
        const QSignalBlocker bloqueo(ddlAuthenticationType);
        ddlAuthenticationType->addItems(kAutenticacion);
        ddlAuthenticationType->setCurrentIndex(0);
        m_base = abre_base_usuarios();
        m_tabla = abre_tabla_usuarios(*m_base);
        m_hayRegistros = m_tabla->recordCount() != 0;
        carga_lista_registros();
        services().setBusy(false);
        if (m_hayRegistros)
            m_tabla->moveLast();
        muestra_registro();
    } catch (const std::exception& e) {
        services().setBusy(false);
        m_cargado = false;
        muestra_error(e);
    }
}

bool frmUsuarios::event(QEvent* e)
{
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return r;
}

void frmUsuarios::Form_Activate()
{
    if (!m_cargado) {
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    atrapa([&] {
        if (CreandoAlta != 0) {
            const int i = CreandoAlta;
            CreandoAlta = 0;
            if (i >= 0 && i < int(bdCampo.size()))
                bdCampo[size_t(i)]->setFocus();
            return;
        }
        if (!AltaRapida.isEmpty()) {
            nuevo_registro();
            services().processEvents();
            bdCampo[0]->setText(AltaRapida);
            bdCampo[1]->setFocus();
            return;
        }
        if (!CodigoBusqueda.isEmpty()) {
            if (busca_usuario(CodigoBusqueda))
                muestra_registro();
            else
                mensaje(QStringLiteral("No se encontró ") + QStringLiteral("el ") + QStringLiteral("usuario ")
                    + QStringLiteral(" con código ") + CodigoBusqueda);
        }
        if (m_hayRegistros)
            bdCampo[2]->setFocus();
    });
}

QString frmUsuarios::usuario_actual_tabla() const
{
    try {
        if (m_tabla && !m_tabla->eof() && !m_tabla->bof())
            return db::toText(m_tabla->value(QStringLiteral("Usuario")));
    } catch (const std::exception&) {
    }
    return {};
}

bool frmUsuarios::busca_usuario(const QString& codigo)
{
    m_tabla->seek(QStringLiteral("="), QVariantList { codigo });
    return !m_tabla->noMatch();
}

void frmUsuarios::grupo(int g, bool habilitado) { habilita_botones_barra(toolFichero, g, habilitado, false); }

void frmUsuarios::muestra_registro()
{
    try {
        if (m_hayRegistros) {
            bdCampo[0]->setText(formatea_valor(m_tabla->value(QStringLiteral("Usuario"))));
            bdCampo[2]->setText(formatea_valor(m_tabla->value(QStringLiteral("Nombre"))));
            bdCampo[1]->clear();
            bdCampo[3]->clear();
            m_contraseñaMostrada = db::toText(m_tabla->value(QStringLiteral("Contraseña")));
            m_passCorreoMostrada = db::toText(m_tabla->value(QStringLiteral("PASS CORREO")));
            const QStringList& permisos = permisos_usuario();
            for (int i = 0; i < kNumPermisos; ++i)
                chkUsuarios[size_t(i)]->setChecked(db::toBool(m_tabla->value(permisos[i])));
            bdCampo[4]->setText(formatea_valor(m_tabla->value(QStringLiteral("SMTP"))));
            bdCampo[5]->setText(formatea_valor(m_tabla->value(QStringLiteral("USUARIO CORREO"))));
            bdCampo[6]->setText(formatea_valor(m_tabla->value(QStringLiteral("MAIL"))));
            // Rows never saved here may hold no SSL or AUTH: read as 0.
            chkSSL->setChecked(db::toLong(m_tabla->value(QStringLiteral("SSL"))) != 0);
            const qint64 auth = db::toLong(m_tabla->value(QStringLiteral("AUTH")));
            ddlAuthenticationType->setCurrentIndex(auth >= 0 && auth < kAutenticacion.size() ? int(auth) : 0);
            bdCampo[7]->setText(formatea_valor(m_tabla->value(QStringLiteral("PUERTO"))));
            m_posicion = m_tabla->bookmark();
            m_modificado = false;
            m_añadiendo = false;
            bdCampo[0]->setEnabled(false);
            grupo(2, false);
            selecciona_en_lista(bdCampo[0]->text());
        } else {
            muestra_ficha_vacia();
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmUsuarios::muestra_ficha_vacia()
{
    limpia_todo();
    deshabilita_controles_ficha();
    m_modificado = false;
    m_añadiendo = false;
    grupo(1, true);
}

void frmUsuarios::selecciona_en_lista(const QString& codigo)
{
    const auto hallados = lvLista->findItems(codigo, Qt::MatchFixedString, 0);
    if (hallados.isEmpty())
        return;
    lvLista->setCurrentItem(hallados.first());
    lvLista->scrollToItem(hallados.first());
}

void frmUsuarios::marca_cambio()
{
    if (m_modificado || m_añadiendo)
        return;
    m_modificado = true;
    bdCampo[0]->setEnabled(false);
    if (accion(QStringLiteral("guardar")))
        grupo(2, true);
}

void frmUsuarios::limpia_pestaña_general()
{
    for (QLineEdit* c : bdCampo)
        c->clear();
    for (QCheckBox* c : chkUsuarios)
        c->setChecked(false);
}

void frmUsuarios::limpia_todo() { limpia_pestaña_general(); }

void frmUsuarios::habilita_controles(bool habilitado)
{
    for (QAction* a : toolFichero->actions())
        a->setEnabled(habilitado);
    for (QLineEdit* c : bdCampo)
        c->setEnabled(habilitado);
    for (QCheckBox* c : chkUsuarios)
        c->setEnabled(habilitado);
}

void frmUsuarios::deshabilita_controles_ficha() { habilita_controles(false); }

void frmUsuarios::habilita_controles_ficha() { habilita_controles(true); }

void frmUsuarios::bdCampo_LostFocus(int index)
{
    if (index != 0)
        return;
    atrapa([&] {
        const QString codigo = bdCampo[0]->text();
        if (codigo.isEmpty() || !existe_usuario(kTablaUsuarios, codigo))
            return;
        m_añadiendo = false;
        if (busca_usuario(codigo))
            muestra_registro();
    });
}

void frmUsuarios::nuevo_registro()
{
    if (m_añadiendo)
        return;
    if (!comprueba_acceso_o_avisa(QStringLiteral("C162")))
        return;
    if (!pregunta_guardar_cambios())
        return;
    if (!m_hayRegistros)
        habilita_controles_ficha();
    limpia_todo();
    m_añadiendo = true;
    bdCampo[0]->setEnabled(true);
    grupo(2, true);
    bdCampo[0]->setFocus();
}

void frmUsuarios::guarda_registro()
{
    if (m_añadiendo && comprueba_campo_obligatorio(bdCampo[0], etiUsuario, kCaption))
        return;
    if (comprueba_campo_obligatorio(bdCampo[2], etiNombre, kCaption))
        return;
    try {
        if (!m_añadiendo) {
            if (!m_modificado)
                return;
            if (!comprueba_acceso_o_avisa(QStringLiteral("C163")))
                return;
            m_tabla->edit();
            escribe_campos_registro(false, m_contraseñaMostrada, m_passCorreoMostrada);
            m_modificado = false;
            grupo(2, false);
            muestra_registro();
            return;
        }
        if (existe_usuario(kTablaUsuarios, bdCampo[0]->text())) {
            mensaje(QStringLiteral("Este usuario ya existe."));
            bdCampo[0]->clear();
            bdCampo[0]->setFocus();
            return;
        }
        añade_registro(QString(), QString());
        if (!AltaRapida.isEmpty())
            QTimer::singleShot(0, this, [this] { close(); });
    } catch (const std::exception& e) {
        falla_escritura(e);
    }
}

void frmUsuarios::añade_registro(const QString& contraseñaBase, const QString& passCorreoBase)
{
    m_tabla->addNew();
    escribe_campos_registro(true, contraseñaBase, passCorreoBase);
    m_hayRegistros = true;
    m_tabla->setBookmark(m_tabla->lastModified());
    muestra_registro();
}

// A failed save leaves no edit pending on the recordset.
void frmUsuarios::falla_escritura(const std::exception& e)
{
    if (m_tabla && m_tabla->editMode() != db::EditMode::None)
        m_tabla->cancelUpdate();
    muestra_error(e);
}

void frmUsuarios::escribe_campos_registro(bool nuevo, const QString& contraseñaBase, const QString& passCorreoBase)
{
    db::Recordset& rs = *m_tabla;
    paso([&] { rs.setValue(QStringLiteral("Usuario"), bdCampo[0]->text()); });
    paso([&] {
        if (nuevo || !bdCampo[1]->text().isEmpty())
            rs.setValue(QStringLiteral("Contraseña"), contraseña_para_guardar(bdCampo[1]->text(), contraseñaBase));
    });
    paso([&] { rs.setValue(QStringLiteral("Nombre"), bdCampo[2]->text()); });
    const QStringList& permisos = permisos_usuario();
    for (int i = 0; i < kNumPermisos; ++i)
        paso([&] { rs.setValue(permisos[i], chkUsuarios[size_t(i)]->isChecked()); });
    paso([&] { rs.setValue(QStringLiteral("SMTP"), bdCampo[4]->text()); });
    paso([&] { rs.setValue(QStringLiteral("USUARIO CORREO"), bdCampo[5]->text()); });
    paso([&] {
        // Typed text replaces the password; an older clear one is kept
        // encrypted from this save on.
        const QString guardado = pass_correo_para_guardar(bdCampo[3]->text(), passCorreoBase);
        if (nuevo || guardado != passCorreoBase)
            rs.setValue(QStringLiteral("PASS CORREO"), guardado);
    });
    paso([&] { rs.setValue(QStringLiteral("MAIL"), bdCampo[6]->text()); });
    paso([&] { rs.setValue(QStringLiteral("AUTH"), ddlAuthenticationType->currentIndex()); });
    paso([&] { rs.setValue(QStringLiteral("SSL"), chkSSL->isChecked() ? 1 : 0); });
    paso([&] { rs.setValue(QStringLiteral("PUERTO"), bdCampo[7]->text()); });
    rs.update();
    paso([&] { actualiza_item_lista(nuevo); });
}

void frmUsuarios::actualiza_item_lista(bool nuevo)
{
    if (nuevo) {
        auto* item = new QTreeWidgetItem(lvLista);
        item->setText(0, bdCampo[0]->text());
        item->setText(1, bdCampo[2]->text());
    } else if (QTreeWidgetItem* item = lvLista->currentItem()) {
        item->setText(0, bdCampo[0]->text());
        item->setText(1, bdCampo[2]->text());
    }
}

void frmUsuarios::cancela_cambios()
{
    try {
        if (m_añadiendo) {
            if (m_hayRegistros) {
                m_tabla->setBookmark(m_posicion);
                m_añadiendo = false;
                muestra_registro();
            } else {
                muestra_ficha_vacia();
            }
        } else if (m_modificado) {
            m_modificado = false;
            muestra_registro();
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmUsuarios::elimina_registro()
{
    if (m_añadiendo)
        return;
    if (!comprueba_acceso_o_avisa(QStringLiteral("C164")))
        return;
    try {
        const QString guardado = db::toText(m_tabla->value(QStringLiteral("Usuario")));
        if (kProtegidos.contains(guardado)) {
            mensaje(QStringLiteral("Imposible eliminar ") + QStringLiteral("el ") + QStringLiteral("usuario ")
                + QStringLiteral("con este código."));
            return;
        }
        const QString pregunta = QStringLiteral("Confirma la eliminación ") + QStringLiteral("del ")
            + QStringLiteral("usuario ") + QLatin1Char('\n') + bdCampo[0]->text() + QStringLiteral(" - ")
            + bdCampo[2]->text();
        if (msgBox(pregunta, MsgIcon::Question, MsgButtons::YesNo, kCaption) != MsgResult::Yes)
            return;
        m_tabla->deleteRecord();
        delete lvLista->currentItem();
        m_tabla->movePrevious();
        if (m_tabla->bof() && m_tabla->recordCount() > 0)
            m_tabla->moveNext();
        if (m_tabla->recordCount() == 0)
            m_hayRegistros = false;
        muestra_registro();
    } catch (const VqError& e) {
        if (e.numero() == err::NoCurrentRecord)
            limpia_todo();
        else
            muestra_error(e);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmUsuarios::mueve_registro(const std::function<void(db::Recordset&)>& mover)
{
    if (!m_hayRegistros || !pregunta_guardar_cambios())
        return;
    atrapa([&] {
        mover(*m_tabla);
        muestra_registro();
    });
}

void frmUsuarios::mueve_primer_registro()
{
    mueve_registro([](db::Recordset& rs) { rs.moveFirst(); });
}

void frmUsuarios::mueve_registro_anterior()
{
    mueve_registro([](db::Recordset& rs) {
        rs.movePrevious();
        if (rs.bof())
            rs.moveFirst();
    });
}

void frmUsuarios::mueve_registro_siguiente()
{
    mueve_registro([](db::Recordset& rs) {
        rs.moveNext();
        if (rs.eof())
            rs.moveLast();
    });
}

void frmUsuarios::mueve_ultimo_registro()
{
    mueve_registro([](db::Recordset& rs) { rs.moveLast(); });
}

void frmUsuarios::recarga_tabla()
{
    if (!pregunta_guardar_cambios())
        return;
    try {
        if (m_tabla)
            m_tabla->close();
        m_tabla = abre_tabla_usuarios(*m_base);
    } catch (const std::exception& e) {
        services().setBusy(true);
        muestra_error(e);
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    atrapa([&] {
        m_tabla->moveLast();
        m_hayRegistros = m_tabla->recordCount() != 0;
        if (m_hayRegistros) {
            m_tabla->seek(QStringLiteral(">="), QVariantList { bdCampo[0]->text() });
            if (m_tabla->noMatch())
                m_tabla->moveFirst();
        }
        muestra_registro();
    });
}

void frmUsuarios::duplica_registro()
{
    if (!comprueba_acceso_o_avisa(QStringLiteral("C162")))
        return;
    if (m_añadiendo && comprueba_campo_obligatorio(bdCampo[0], etiUsuario, kCaption))
        return;
    if (comprueba_campo_obligatorio(bdCampo[2], etiNombre, kCaption))
        return;
    try {
        const auto respuesta
            = services().inputBox(QStringLiteral("Introduzca el nuevo usuario: "), kCaption, QString());
        const QString codigo = respuesta.value_or(QString()).left(20);
        if (codigo.isEmpty())
            return;
        if (existe_usuario(kTablaUsuarios, codigo)) {
            mensaje(QStringLiteral("Ya existe ") + QStringLiteral("un ") + QStringLiteral("usuario ")
                + QStringLiteral("con ese código."));
            return;
        }
        // The copy keeps the stored passwords of the row shown (none when
        // that row is itself new and unsaved).
        const QString contraseña = m_añadiendo ? QString() : m_contraseñaMostrada;
        const QString passCorreo = m_añadiendo ? QString() : m_passCorreoMostrada;
        bdCampo[0]->setText(codigo);
        m_añadiendo = true;
        añade_registro(contraseña, passCorreo);
    } catch (const std::exception& e) {
        falla_escritura(e);
    }
}

bool frmUsuarios::pregunta_guardar_cambios()
{
    if (!m_añadiendo && !m_modificado)
        return true;
    const MsgResult r = msgBox(kPregunta, MsgIcon::Question, MsgButtons::YesNoCancel, kCaption);
    if (r == MsgResult::Cancel) {
        m_añadiendo = false;
        m_modificado = false;
        return false;
    }
    if (r == MsgResult::Yes) {
        guarda_registro();
        atrapa([&] {
            QTreeWidgetItem* seleccionado = lvLista->currentItem();
            const int fila = seleccionado ? lvLista->indexOfTopLevelItem(seleccionado) : -1;
            carga_lista_registros();
            QTreeWidgetItem* item = fila >= 0 ? lvLista->topLevelItem(fila) : nullptr;
            // Without a selected row the form goes back to the row last shown.
            if (item && busca_usuario(item->text(0)))
                muestra_registro();
            else if (m_hayRegistros) {
                m_tabla->setBookmark(m_posicion);
                muestra_registro();
            }
        });
    }
    m_añadiendo = false;
    m_modificado = false;
    return true;
}

void frmUsuarios::carga_lista_registros()
{
    lvLista->clear();
    lvLista->setColumnCount(2);
    lvLista->setHeaderLabels({ QStringLiteral("Usuario"), QStringLiteral("Nombre") });
    lvLista->setColumnWidth(0, twipsToPixels(1250));
    lvLista->setColumnWidth(1, twipsToPixels(2450));
    if (!m_hayRegistros)
        return;
    m_tabla->moveFirst();
    while (!m_tabla->eof()) {
        auto* item = new QTreeWidgetItem(lvLista);
        item->setText(0, formatea_valor(m_tabla->value(QStringLiteral("Usuario"))));
        item->setText(1, formatea_valor(m_tabla->value(QStringLiteral("Nombre"))));
        m_tabla->moveNext();
    }
}

void frmUsuarios::lvLista_ItemClick(QTreeWidgetItem* item)
{
    if (!item || !pregunta_guardar_cambios())
        return;
    atrapa([&] {
        if (busca_usuario(item->text(0)))
            muestra_registro();
        else
            mensaje(QStringLiteral("No se encontró ") + QStringLiteral("el ") + QStringLiteral("usuario ")
                + item->text(0) + QStringLiteral(" - ") + item->text(1));
    });
}

void frmUsuarios::cierra_ficha()
{
    if (!pregunta_guardar_cambios())
        return;
    m_cerrando = true;
    close();
}

void frmUsuarios::cierra_tabla()
{
    if (m_tabla)
        m_tabla->close();
    m_tabla.reset();
    if (m_base)
        m_base->close();
    m_base.reset();
}

void frmUsuarios::closeEvent(QCloseEvent* e)
{
    if (m_cargado) {
        try {
            cierra_tabla();
        } catch (const std::exception& ex) {
            muestra_error(ex);
        }
        m_cargado = false;
    }
    QWidget::closeEvent(e);
}

bool frmUsuarios::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        return tecla(o, static_cast<QKeyEvent*>(e));
    case QEvent::FocusIn:
        if (qobject_cast<QLineEdit*>(o))
            QTimer::singleShot(0, this, [] { selecciona_texto_activo(); });
        break;
    case QEvent::FocusOut:
        if (o == bdCampo[0])
            bdCampo_LostFocus(0);
        break;
    case QEvent::MouseMove:
        if (o == this || qobject_cast<QLineEdit*>(o) || o->objectName() == u"etiCampo")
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

bool frmUsuarios::tecla(QObject* o, QKeyEvent* e)
{
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int k = e->key();
    if (k == Qt::Key_F1 && mods == Qt::NoModifier) {
        muestra_ayuda(QStringLiteral("frmUsuarios"));
        return true;
    }
    if (mods == Qt::ControlModifier) {
        switch (k) {
        case Qt::Key_G:
            guarda_registro();
            return true;
        case Qt::Key_C:
            cancela_cambios();
            return true;
        case Qt::Key_D:
            nuevo_registro();
            return true;
        case Qt::Key_M:
            elimina_registro();
            return true;
        case Qt::Key_Left:
            mueve_registro_anterior();
            return true;
        case Qt::Key_Right:
            mueve_registro_siguiente();
            return true;
        case Qt::Key_Z:
            recarga_tabla();
            return true;
        case Qt::Key_S:
            cierra_ficha();
            return true;
        default:
            break;
        }
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (k == Qt::Key_Left) {
            mueve_primer_registro();
            return true;
        }
        if (k == Qt::Key_Right) {
            mueve_ultimo_registro();
            return true;
        }
    }
    if (k == Qt::Key_F12 && mods == Qt::NoModifier) {
        if (o != lvLista && !lvLista->isAncestorOf(qobject_cast<QWidget*>(o)))
            lvLista->setFocus();
        else if (m_hayRegistros)
            bdCampo[2]->setFocus();
        return true;
    }
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && mods == Qt::NoModifier) {
        tecla_intro_tabulador(13);
        return true;
    }
    if (k == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (o == bdCampo[0] || (o == bdCampo[1] && !m_añadiendo))
            cancela_cambios();
        else
            tecla_intro_tabulador(27);
        return true;
    }
    return false;
}

// The mail account test.

QString frmUsuarios::contraseña_correo_prueba() const
{
    if (!bdCampo[3]->text().isEmpty())
        return bdCampo[3]->text();
    if (m_añadiendo)
        return {};
    return decryptSecret(m_passCorreoMostrada);
}

void frmUsuarios::cmdProbarCorreo_Click()
{
    const QString donde = QStringLiteral("Prueba de correo");
    p->show();
    p->raise();
    // A failure of the account's data: its line in the panel, the request to
    // check the data, the panel kept open until accepted.
    auto informa_error = [this](int32_t numero, const QString& descripcion) {
        txtStatus->moveCursor(QTextCursor::End);
        txtStatus->insertPlainText(QStringLiteral("Error ") + QString::number(numero) + QStringLiteral(": ")
            + descripcion + QStringLiteral("\n"));
        msgBox(QStringLiteral("Compruebe los datos. El mensaje no pudo enviarse."));
        p->show();
        cmdAceptar->show();
    };
    bool numero = false;
    const QString texto_puerto = bdCampo[7]->text().trimmed();
    const int32_t puerto = texto_puerto.toInt(&numero);
    if (!numero) {
        const VqError e(err::TypeMismatch, QStringLiteral("El puerto no es un número: \"%1\"").arg(texto_puerto));
        escribe_causa_log(donde, e);
        informa_error(e.numero(), e.descripcion());
        return;
    }
    try {
        oSMTP = std::make_unique<EnvioCorreo>();
    } catch (const std::exception& e) {
        // Only the mail library not starting means the component is missing.
        escribe_causa_log(donde, e);
        oSMTP.reset();
        p->hide();
        FrmLibreria->show();
        FrmLibreria->raise();
        cmdAceptar->show();
        return;
    }
    try {
        oSMTP->Port = puerto;
        oSMTP->Server = bdCampo[4]->text();
        oSMTP->AuthenticationType = ddlAuthenticationType->currentIndex();
        oSMTP->Username = bdCampo[5]->text();
        oSMTP->Password = contraseña_correo_prueba();
        oSMTP->UseSSL = chkSSL->isChecked();
        oSMTP->MailFrom = bdCampo[5]->text();
        oSMTP->SendTo = bdCampo[6]->text();
        oSMTP->MessageSubject = QStringLiteral("Morvel Quorvanta - Mensaje enviado con exito");
        oSMTP->MessageText = QStringLiteral("Prueba de correo");
        oSMTP->SegundosConexion = SegundosCorreo;
        oSMTP->SegundosEnvio = SegundosCorreo * 3;
        oSMTP->StatusChanged = [this](const QString& estado) {
            txtStatus->moveCursor(QTextCursor::End);
            txtStatus->insertPlainText(estado + QStringLiteral("\n"));
        };
        oSMTP->ErrorSMTP = informa_error;
        oSMTP->SendSMTP = [this] {
            msgBox(QStringLiteral("Mensaje enviado satisfactoriamente"));
            p->show();
            cmdAceptar->show();
        };
        oSMTP->envia();
        oSMTP.reset();
    } catch (const std::exception& e) {
        escribe_causa_log(donde, e);
        oSMTP.reset();
        p->hide();
        muestra_error(e);
    }
}

void frmUsuarios::cmdAceptar_Click()
{
    txtStatus->clear();
    p->hide();
}

void frmUsuarios::CmdInstalar_Click()
{
    // The mail library is part of this program: there is no installer to
    // start, so the notice is only closed.
    FrmLibreria->hide();
}

} // namespace vq::usuarios
