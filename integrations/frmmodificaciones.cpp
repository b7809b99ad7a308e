/*
 * Changes one field across many records of a table, in three steps: the field, the new value or
 * formula, and the records. The first show runs carga, which creates m_logica, fills the widgets
 * from it, adapts them to m_modelo and only then connects the signals; m_tabla, m_modelo,
 * m_documento and m_numero must be set by then. aplica_modificacion_tabla collects the widgets
 * into plain structures and hands them to paso_lista when there is a document, else to paso_tabla,
 * as a simulation or a real pass. The resulting rows go into lvModificar, and m_pasoIncierto
 * carries a commit of unknown outcome over to the next real pass.
 */
#include "integrations/frmmodificaciones.h"
#include "core/monedas.h"

#include "controls/briskobutton.h"
#include "core/cifrarechazada.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/utilidades.h"
#include "forms/controlescompartidos.h"
#include "forms/formularios.h"
#include "forms/mensajeestado.h"
#include "forms/ventanas.h"
#include "platform/db/dberrors.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vq::integraciones {

namespace {
    int decimales_moneda_principal()
    {
        // Main currency 1 takes the decimals of the peseta; any other value takes those of the
        // euro.
        return estado().MonedaPrincipal == 1 ? estado().DecimalesPesetas : estado().DecimalesEuros;
    }
    // The text's width plus half a centimetre (567 twips to the centimetre).
    int ancho_columna(const QFont& fuente, const QString& texto)
    {
        // The sum is in twips and is converted once at the end. The margin is 283.5 twips, about
        // 19 pixels at 96 dots per inch.
        return twipsToPixels(ancho_texto(fuente, texto) + 0.5 * 567);
    }
} // namespace

frmModificar::frmModificar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmModificar"));
    // close() deletes the window, so it has to be created with new, and a pointer kept elsewhere
    // is no longer valid after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    construye();
}

// The pointer returns to normal however the window goes away.
frmModificar::~frmModificar() { services().setBusy(false); }

// Makes the widgets and their fixed texts. What depends on the table, the mode or the currency is
// filled in by prepara_modificacion, and apart from the spin boxes the signals wait for conecta.
void frmModificar::construye()
{
    auto* raiz = new QVBoxLayout(this);
    etiTitulo = new QLabel(QStringLiteral("Modificación de Registros"), this);
    QFont grande = etiTitulo->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    etiTitulo->setFont(grande);
    raiz->addWidget(etiTitulo);

    auto* pasos = new QHBoxLayout;
    raiz->addLayout(pasos);

    // Step 1.
    auto* p1 = new QVBoxLayout;
    p1->addWidget(new QLabel(QStringLiteral("<b>PASO 1:</b>"), this));
    p1->addWidget(new QLabel(QStringLiteral("Campo a modificar:"), this));
    comCampoModificar = new QListWidget(this);
    comCampoModificar->setMinimumWidth(170);
    p1->addWidget(comCampoModificar);
    pasos->addLayout(p1, 1);

    // Step 2.
    auto* p2 = new QVBoxLayout;
    p2->addWidget(new QLabel(QStringLiteral("<b>PASO 2:</b>"), this));
    frameNuevoValor = new QGroupBox(QStringLiteral("Nuevo valor para el campo: "), this);
    auto* g = new QGridLayout(frameNuevoValor);
    // The button is taken by reference so that the member itself is set. i is the box's place in
    // bdCampo, and comprueba_valor works out that same place from CambioValor, so a new line must
    // keep both orders in step.
    auto linea = [&](int fila, QRadioButton*& opt, const QString& rotulo, int i, int largo) {
        opt = new QRadioButton(rotulo, frameNuevoValor);
        g->addWidget(opt, fila, 0);
        bdCampo[size_t(i)] = new QLineEdit(frameNuevoValor);
        bdCampo[size_t(i)]->setMaxLength(largo);
        g->addWidget(bdCampo[size_t(i)], fila, 1);
    };
    linea(0, optAumentaPorcentaje, QStringLiteral("Aumenta un Porcentaje:"), 0, 7);
    linea(1, optAumentaFijo, QStringLiteral("Aumenta un Valor Fijo:"), 1, 14);
    linea(2, optDisminuyePorcentaje, QStringLiteral("Disminuye un Porcentaje:"), 2, 7);
    linea(3, optDisminuyeFijo, QStringLiteral("Disminuye un Valor Fijo:"), 3, 14);
    linea(4, optEstableceFijo, QStringLiteral("Se establece en un valor fijo:"), 4, 14);
    // The percentage boxes start at 0 like their spin boxes, which emit nothing until their value
    // changes and so would leave the boxes empty.
    bdCampo[0]->setText(QStringLiteral("0"));
    bdCampo[2]->setText(QStringLiteral("0"));
    // k 0 and 1 stand for rows 0 and 2, the two percentages, hence k * 2 for both the row and the
    // box. The link goes one way: the spin box writes into the text, and a typed text does not
    // move the spin box. With 7 typed and the spin box still at 0, one step up writes 1.
    for (int k = 0; k < 2; ++k) {
        updownCampo[size_t(k)] = new QSpinBox(frameNuevoValor);
        updownCampo[size_t(k)]->setRange(-100, 1000);
        etiPorcentaje[size_t(k)] = new QLabel(QStringLiteral("%"), frameNuevoValor);
        g->addWidget(etiPorcentaje[size_t(k)], k * 2, 2);
        g->addWidget(updownCampo[size_t(k)], k * 2, 3);
        connect(updownCampo[size_t(k)], &QSpinBox::valueChanged, this,
            [this, k](int v) { bdCampo[size_t(k * 2)]->setText(QString::number(v)); });
    }
    optFuncion = new QRadioButton(QStringLiteral("Función:"), frameNuevoValor);
    comFuncion = new QComboBox(frameNuevoValor);
    comOperador = new QComboBox(frameNuevoValor);
    bdCampo[5] = new QLineEdit(frameNuevoValor);
    bdCampo[5]->setMaxLength(14);
    g->addWidget(optFuncion, 5, 0);
    auto* fun = new QHBoxLayout;
    fun->addWidget(comFuncion, 1);
    fun->addWidget(comOperador);
    fun->addWidget(bdCampo[5]);
    g->addLayout(fun, 5, 1, 1, 3);
    chk3valores = new QCheckBox(frameNuevoValor);
    // The third state shows that the records do not agree on a value. The box shares the frame
    // with the value controls, and comCampoModificar_Click shows one or the other.
    chk3valores->setTristate(true);
    chk3valores->hide();
    g->addWidget(chk3valores, 6, 0, 1, 4);
    p2->addWidget(frameNuevoValor);
    etiOpciones = new QLabel(QStringLiteral("Opciones:"), this);
    p2->addWidget(etiOpciones);
    chkRedondear = new QCheckBox(QStringLiteral("Redondear nuevos valores"), this);
    chkAjustar = new QCheckBox(QStringLiteral("Ajustar a la suma de sus componentes"), this);
    chkAjustar->hide();
    chkComercial = new QCheckBox(QStringLiteral("Ajustar a Precio Comercial"), this);
    p2->addWidget(chkRedondear);
    p2->addWidget(chkAjustar);
    p2->addWidget(chkComercial);
    frameComercial = new QGroupBox(this);
    auto* gc = new QGridLayout(frameComercial);
    optAjusteBaja = new QRadioButton(QStringLiteral("Ajuste de Precios a la Baja"), frameComercial);
    optAjusteAlza = new QRadioButton(QStringLiteral("Ajuste de Precios al Alza"), frameComercial);
    optAjusteBaja->setChecked(true);
    gc->addWidget(optAjusteBaja, 0, 0, 1, 3);
    gc->addWidget(optAjusteAlza, 1, 0, 1, 3);
    // Even places of etiComercial are the captions before the boxes; odd ones stand after them and
    // receive the currency name in prepara_modificacion. For k = 1 that is caption 2 and currency
    // 3.
    etiComercial[0] = new QLabel(QStringLiteral("Ajuste en tramos de"), frameComercial);
    etiComercial[2] = new QLabel(QStringLiteral("Terminación de Precio en "), frameComercial);
    for (int k = 0; k < 2; ++k) {
        texAjuste[size_t(k)] = new QLineEdit(k == 0 ? QStringLiteral("1,00") : QStringLiteral("0,99"), frameComercial);
        texAjuste[size_t(k)]->setMaxLength(13);
        etiComercial[size_t(k * 2 + 1)] = new QLabel(frameComercial);
        gc->addWidget(etiComercial[size_t(k * 2)], 2 + k, 0);
        gc->addWidget(texAjuste[size_t(k)], 2 + k, 1);
        gc->addWidget(etiComercial[size_t(k * 2 + 1)], 2 + k, 2);
    }
    // Out of use until chkComercial is ticked.
    frameComercial->setEnabled(false);
    p2->addWidget(frameComercial);
    chkResumen = new QCheckBox(QStringLiteral("Mostrar resumen"), this);
    p2->addWidget(chkResumen);
    p2->addStretch();
    pasos->addLayout(p2, 2);

    // Step 3.
    auto* p3 = new QVBoxLayout;
    p3->addWidget(new QLabel(QStringLiteral("<b>PASO 3:</b>"), this));
    etiRegistros = new QLabel(QStringLiteral("Registros donde se producirá la modificación:"), this);
    etiRegistros->setWordWrap(true);
    p3->addWidget(etiRegistros);
    etiDocumento = new QLabel(this);
    etiDocumento->hide();
    p3->addWidget(etiDocumento);
    optTodos = new QRadioButton(QStringLiteral("Todos los registros"), this);
    optTodos->setChecked(true);
    p3->addWidget(optTodos);
    optSeleccion = new QRadioButton(QStringLiteral("Selección de registros"), this);
    p3->addWidget(optSeleccion);
    frameSeleccion = new QGroupBox(this);
    auto* gs = new QGridLayout(frameSeleccion);
    // Each range takes two rows of the grid, the tick and the field on i * 2 and the limits on i *
    // 2 + 1; the second range is on rows 2 and 3.
    for (int i = 0; i < 2; ++i) {
        chkSeleccion[size_t(i)] = new QCheckBox(frameSeleccion);
        comSeleccion[size_t(i)] = new QComboBox(frameSeleccion);
        etiDesde[size_t(i)] = new QLabel(QStringLiteral("Desde:"), frameSeleccion);
        txtDesde[size_t(i)] = new QLineEdit(frameSeleccion);
        etiHasta[size_t(i)] = new QLabel(QStringLiteral("Hasta:"), frameSeleccion);
        txtHasta[size_t(i)] = new QLineEdit(frameSeleccion);
        txtDesde[size_t(i)]->setMaxLength(14);
        txtHasta[size_t(i)]->setMaxLength(14);
        gs->addWidget(chkSeleccion[size_t(i)], i * 2, 0);
        gs->addWidget(comSeleccion[size_t(i)], i * 2, 1, 1, 4);
        gs->addWidget(etiDesde[size_t(i)], i * 2 + 1, 1);
        gs->addWidget(txtDesde[size_t(i)], i * 2 + 1, 2);
        gs->addWidget(etiHasta[size_t(i)], i * 2 + 1, 3);
        gs->addWidget(txtHasta[size_t(i)], i * 2 + 1, 4);
        // The field and limits start hidden to match the unticked box; chkSeleccion_Click shows
        // them.
        for (QWidget* w : std::initializer_list<QWidget*> { comSeleccion[size_t(i)], etiDesde[size_t(i)],
                 txtDesde[size_t(i)], etiHasta[size_t(i)], txtHasta[size_t(i)] })
            w->hide();
    }
    frameSeleccion->setEnabled(false);
    p3->addWidget(frameSeleccion);
    optBusqueda = new QRadioButton(QStringLiteral("Busqueda de registros"), this);
    p3->addWidget(optBusqueda);
    frameBusqueda = new QGroupBox(this);
    auto* gb = new QGridLayout(frameBusqueda);
    comBusqueda = new QComboBox(frameBusqueda);
    texBusqueda = new QLineEdit(frameBusqueda);
    texBusqueda->setMaxLength(14);
    optBusEmpieza = new QRadioButton(QStringLiteral("Empieza por"), frameBusqueda);
    optBusContiene = new QRadioButton(QStringLiteral("Contiene"), frameBusqueda);
    optBusTermina = new QRadioButton(QStringLiteral("Termina por"), frameBusqueda);
    optBusContiene->setChecked(true);
    gb->addWidget(comBusqueda, 0, 0, 1, 3);
    gb->addWidget(texBusqueda, 1, 0, 1, 3);
    gb->addWidget(optBusEmpieza, 2, 0);
    gb->addWidget(optBusContiene, 2, 1);
    gb->addWidget(optBusTermina, 2, 2);
    p3->addWidget(frameBusqueda);
    p3->addStretch();
    pasos->addLayout(p3, 2);
    // Names the buttons that exclude one another: the records in one group, the kinds of change in
    // the other. The search and price adjustment buttons rely on sharing a parent instead.
    auto* registros = new QButtonGroup(this);
    for (QRadioButton* o : { optTodos, optSeleccion, optBusqueda })
        registros->addButton(o);
    auto* cambios = new QButtonGroup(this);
    for (QRadioButton* o : { optAumentaPorcentaje, optAumentaFijo, optDisminuyePorcentaje, optDisminuyeFijo,
             optEstableceFijo, optFuncion })
        cambios->addButton(o);

    etiListados = new QLabel(QStringLiteral("Registros listados:"), this);
    etiListados->hide();
    raiz->addWidget(etiListados);
    lvModificar = new QTreeWidget(this);
    lvModificar->setRootIsDecorated(false);
    lvModificar->setColumnCount(0);
    lvModificar->setMinimumHeight(90);
    lvModificar->header()->setSectionsClickable(true);
    raiz->addWidget(lvModificar, 1);
    pbModificar = new QProgressBar(this);
    pbModificar->setRange(0, 100);
    pbModificar->hide();
    raiz->addWidget(pbModificar);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    const char* nombres[] = { "&Iniciar Proceso", "&Salir", "&Simulación" };
    // The number is the button's identity, used for its name and in conecta: 0 starts, 1 leaves, 2
    // simulates. The order of this list is only how they stand on the screen, with the simulation
    // first.
    for (int i : { 2, 0, 1 }) {
        auto* b = new controls::BriskoButton(this, QStringLiteral("btnComando%1").arg(i));
        b->setCaption(QString::fromUtf8(nombres[i]));
        b->setMinimumSize(140, 30);
        btnComando[size_t(i)] = b;
        botones->addWidget(b);
    }
    raiz->addLayout(botones);
    resize(980, 600);
}

// Runs after prepara_modificacion, so filling the lists and ticking options there sets off no
// handlers; that is why the preparation calls some of them by hand. A second run would connect
// everything twice, which m_intento prevents.
void frmModificar::conecta()
{
    connect(comCampoModificar, &QListWidget::currentRowChanged, this, [this] { comCampoModificar_Click(); });
    connect(chkComercial, &QCheckBox::toggled, this, [this] { chkComercial_Click(); });
    // clicked comes from the user and not from setChecked, so a mode that picks an option does not
    // move the focus. With solo_libre the focus moves only when m_modelo is 0.
    auto foco = [this](QRadioButton* o, QWidget* destino, bool solo_libre) {
        connect(o, &QRadioButton::clicked, this, [this, destino, solo_libre] {
            if (!solo_libre || m_modelo == 0)
                destino->setFocus();
        });
    };
    foco(optAumentaPorcentaje, bdCampo[0], true);
    foco(optAumentaFijo, bdCampo[1], false);
    foco(optDisminuyePorcentaje, bdCampo[2], false);
    foco(optDisminuyeFijo, bdCampo[3], false);
    foco(optEstableceFijo, bdCampo[4], false);
    // toggled comes from the button being released as well as from the one taken; only the latter
    // is acted on, and it is passed along so that the handler need not ask which one is checked.
    for (QRadioButton* o : { optTodos, optSeleccion, optBusqueda })
        connect(o, &QRadioButton::toggled, this, [this, o](bool on) {
            if (on)
                elige_registros(o);
        });
    for (QRadioButton* o : { optBusEmpieza, optBusContiene, optBusTermina })
        connect(o, &QRadioButton::clicked, this, [this] { texBusqueda->setFocus(); });
    for (int i = 0; i < 2; ++i) {
        connect(chkSeleccion[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkSeleccion_Click(i); });
        connect(txtDesde[size_t(i)], &QLineEdit::editingFinished, this, [this, i] { sale_limite(txtDesde[size_t(i)], i); });
        connect(txtHasta[size_t(i)], &QLineEdit::editingFinished, this, [this, i] { sale_limite(txtHasta[size_t(i)], i); });
    }
    for (int k = 0; k < 2; ++k)
        connect(texAjuste[size_t(k)], &QLineEdit::editingFinished, this, [this, k] { sale_importe(texAjuste[size_t(k)]); });
    // A tristate box goes from unchecked to partially checked to checked. The first click on an
    // unchecked box therefore lands on the middle state and is pushed on to checked, and the next
    // click unchecks it. A mixed state set by code stays until the user clicks.
    connect(chk3valores, &QCheckBox::clicked, this, [this] {
        // The user switches between unchecked and checked only.
        if (chk3valores->checkState() == Qt::PartiallyChecked)
            chk3valores->setCheckState(Qt::Checked);
    });
    connect(lvModificar->header(), &QHeaderView::sectionClicked, this,
        [this](int c) { ordena_lista_por_columna(lvModificar, c); });
    connect(btnComando[0], &controls::BriskoButton::Click, this, [this] { aplica_modificacion_tabla(false); });
    connect(btnComando[2], &controls::BriskoButton::Click, this, [this] { aplica_modificacion_tabla(true); });
    connect(btnComando[1], &controls::BriskoButton::Click, this, [this] { close(); });
    // Placed on the window and on all the widgets made so far. Without it a box would have neither
    // key filtering nor a remembered text on entry.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void frmModificar::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Comes with each show; carga does its work the first time only.
    carga();
}

void frmModificar::carga()
{
    if (m_intento)
        return;
    // Set before the work, so an opening that failed is not tried again.
    m_intento = true;
    try {
        // Thrown to reach the handler below, which shows the error and refuses to open the window,
        // as for any other failure in the preparation.
        if (!estado().BaseDatosEmpresa)
            throw VqError(err::ObjectClosed, QStringLiteral("No hay ninguna empresa abierta"));
        // This order matters: the widgets are filled first and connected afterwards.
        prepara_modificacion();
        conecta();
        m_cargado = true;
        // A window that cannot be centred is still usable, so this error is dropped.
        try {
            centra_formulario(this, qobject_cast<QWidget*>(estado().FormularioPrincipal) != nullptr);
        } catch (const std::exception&) {
        }
        // The lists are measured by their entries, so this follows the preparation that adds them.
        for (QComboBox* c : { comFuncion, comSeleccion[0], comSeleccion[1], comBusqueda })
            ajusta_ancho_lista_combo(c);
        if (m_modelo == modo_modificacion::UnaColumna)
            bdCampo[4]->setFocus();
    } catch (const std::exception& ex) {
        services().setBusy(false);
        m_cargado = false;
        muestra_error(ex);
        rehusa_apertura(this);
    }
    services().setBusy(false);
}

void frmModificar::prepara_modificacion()
{
    // The amounts are in the company's main currency.
    const QString moneda = texto_de_moneda(estado().MonedaPrincipal);
    etiComercial[1]->setText(moneda);
    etiComercial[3]->setText(moneda);
    lvModificar->clear();
    lvModificar->setColumnCount(0);

    // From here on the handlers can ask about fields. The methods that test m_logica do so because
    // the widgets exist before it does.
    m_logica = std::make_unique<Modificacion>(*estado().BaseDatosEmpresa, m_tabla, m_modelo);
    m_logica->carga(m_documento, m_numero);

    // The table whose records change (the compound articles' in mode 9004).
    const QString tabla = m_logica->tabla();
    const QString titulo = QStringLiteral("Modificación de ") + tabla;
    setWindowTitle(titulo);
    etiTitulo->setText(titulo);
    etiRegistros->setText(tabla + QStringLiteral(" donde se producirá la modificación:"));
    optSeleccion->setText(QStringLiteral("Selección de ") + tabla);
    optBusqueda->setText(QStringLiteral("Búsqueda de ") + tabla);
    optTodos->setText((es_nombre_masculino(tabla) ? QStringLiteral("Todos los ") : QStringLiteral("Todas las ")) + tabla);

    comOperador->addItems({ QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/") });
    comOperador->setCurrentIndex(0);
    comFuncion->addItems(m_logica->campos_funcion());
    // The closed boxes, not only their lists, fit their longest entry; the
    // operator box takes no more than that.
    for (QComboBox* c : { comFuncion, comOperador }) {
        // Takes the widest entry and lets the style add its frame and arrow, so the width holds
        // under any style. A combo without entries is measured with a text width of 0.
        int texto = 0;
        for (int i = 0; i < c->count(); ++i)
            texto = std::max(texto, c->fontMetrics().horizontalAdvance(c->itemText(i)));
        QStyleOptionComboBox opcion;
        opcion.initFrom(c);
        const QSize medida
            = c->style()->sizeFromContents(QStyle::CT_ComboBox, &opcion, QSize(texto, c->fontMetrics().height()), c);
        c->setMinimumWidth(medida.width());
    }
    // Equal minimum and maximum fix the width, leaving the rest of the row to comFuncion.
    comOperador->setMaximumWidth(comOperador->minimumWidth());
    for (QComboBox* c : { comSeleccion[0], comSeleccion[1], comBusqueda })
        c->addItems(m_logica->campos_todos());
    comCampoModificar->addItems(m_logica->campos_modificables());
    etiListados->setText(tabla + QStringLiteral(" listados: "));
    // The starting choice; aplica_modo may replace it.
    optEstableceFijo->setChecked(true);
    if (comCampoModificar->count() > 0)
        comCampoModificar->setCurrentRow(0);
    // The signals are not connected yet, so choosing row 0 above has not updated step 2.
    comCampoModificar_Click();
    aplica_modo();
    comCampoModificar_Click(); // the field a mode chose names the frame
    // Comes last because it sets the window title again over the one given by the table or the
    // mode.
    if (!m_documento.isEmpty())
        modo_documento();
}

// Presets and locks the widgets for the mode. It runs before conecta, so it calls what has to
// follow from a tick itself. A mode that none of the branches names keeps everything free.
void frmModificar::aplica_modo()
{
    const int m = m_modelo;
    if (m == modo_modificacion::Compuestos || m == modo_modificacion::Beneficio) {
        // Rounding and adjusting to the sum of the components are part of these modes: ticked and
        // locked, and still read by eleccion as any other tick.
        chkRedondear->setChecked(true);
        chkRedondear->setEnabled(false);
        chkAjustar->show();
        chkAjustar->setChecked(true);
        chkAjustar->setEnabled(false);
        // No value is entered in these modes. Disabling the boxes also makes comprueba_valor skip
        // them, so their contents cannot stop a pass.
        for (QWidget* w : std::initializer_list<QWidget*> { comFuncion, comOperador, bdCampo[5], optFuncion,
                 optAumentaPorcentaje, optAumentaFijo, optDisminuyePorcentaje, optDisminuyeFijo, optEstableceFijo,
                 bdCampo[0], bdCampo[1], bdCampo[2], bdCampo[3], bdCampo[4], updownCampo[0], updownCampo[1] })
            w->setEnabled(false);
    } else if (m == modo_modificacion::Euros || m == modo_modificacion::EurosComponentes) {
        // Turns the change into a fixed formula: the function field divided by the figure below,
        // with operator and divisor locked.
        optFuncion->setChecked(true);
        comOperador->setCurrentText(QStringLiteral("/"));
        comOperador->setEnabled(false);
        // The pesetas in one euro: a price of 1000 gives 1000 / 166,386, about 6,01.
        bdCampo[5]->setText(QStringLiteral("166,386"));
        bdCampo[5]->setEnabled(false);
        etiOpciones->hide();
        chkRedondear->setChecked(false);
        chkRedondear->setEnabled(false);
        chkAjustar->hide();
        if (m == modo_modificacion::EurosComponentes) {
            const auto items = comCampoModificar->findItems(QStringLiteral("Precio"), Qt::MatchExactly);
            // When the table has no such field the first row stays selected.
            if (!items.isEmpty())
                comCampoModificar->setCurrentItem(items.first());
            // The price is divided by itself: the source of the formula and the field changed are
            // both "Precio", and both are locked.
            comFuncion->setCurrentText(QStringLiteral("Precio"));
            comCampoModificar->setEnabled(false);
            comFuncion->setEnabled(false);
        }
    } else if (m == modo_modificacion::Comerciales) {
        const auto items = comCampoModificar->findItems(QStringLiteral("PVP 1 con IVA"), Qt::MatchExactly);
        if (!items.isEmpty())
            comCampoModificar->setCurrentItem(items.first());
        optAumentaPorcentaje->setChecked(true);
        chkRedondear->setChecked(true);
        chkComercial->setChecked(true);
        // The tick above reaches no handler yet, so the price adjustment frame is enabled through
        // this call.
        chkComercial_Click();
    }
    // The modes in this range have a title of their own, which replaces the one made from the
    // table's name.
    if (m >= modo_modificacion::Tarifas && m <= modo_modificacion::Comerciales)
        setWindowTitle(titulo_modo_modificacion(m, m_tabla));
}

// The records are the articles of the document, so the controls that choose records are hidden.
// aplica_modificacion_tabla makes the same distinction by m_documento.
void frmModificar::modo_documento()
{
    for (QWidget* w : std::initializer_list<QWidget*> { optTodos, optSeleccion, frameSeleccion, optBusqueda, frameBusqueda })
        w->hide();
    etiDocumento->setText(m_logica->cabecera_documento());
    etiDocumento->show();
    setWindowTitle(m_logica->titulo_documento());
    carga_articulos_documento();
}

void frmModificar::carga_articulos_documento()
{
    lvModificar->clear();
    lvModificar->setSortingEnabled(false);
    // The columns have to exist before the rows, because ensancha compares with their widths.
    pon_columnas(Modificacion::columnas_documento());
    try {
        const auto articulos = m_logica->articulos_documento();
        for (const auto& a : articulos) {
            // Built with the list as parent, the item adds itself to it and belongs to it.
            auto* it = new QTreeWidgetItem(lvModificar, { a.codigo, a.descripcion });
            Q_UNUSED(it);
            ensancha(0, a.codigo);
            ensancha(1, a.descripcion);
        }
    } catch (const std::exception& ex) {
        // The error is shown and the window stays open, with the list as far as it got.
        muestra_error(ex);
    }
}

// Adds columns to the right of those present. After the two columns of a document the first result
// is column 2; on an emptied list it is column 0. The width comes from the title, and ensancha may
// enlarge it later.
void frmModificar::pon_columnas(const QList<ColumnaResultado>& columnas)
{
    const int desde = lvModificar->columnCount();
    lvModificar->setColumnCount(desde + int(columnas.size()));
    auto* cab = lvModificar->headerItem();
    for (int i = 0; i < columnas.size(); ++i) {
        cab->setText(desde + i, columnas[i].titulo);
        cab->setTextAlignment(desde + i, columnas[i].izquierda ? Qt::AlignLeft : Qt::AlignRight);
        lvModificar->setColumnWidth(desde + i, ancho_columna(lvModificar->font(), columnas[i].titulo));
    }
}

void frmModificar::ensancha(int columna, const QString& texto)
{
    const int w = ancho_columna(lvModificar->font(), texto);
    // Only ever widens, so after a series of rows the column fits the longest text.
    if (w > lvModificar->columnWidth(columna))
        lvModificar->setColumnWidth(columna, w);
}

// Switches step 2 between the value controls and the yes/no box. Which of them is visible is not
// only appearance: eleccion reads it to tell the two kinds of change apart.
void frmModificar::comCampoModificar_Click()
{
    const QString campo = comCampoModificar->currentItem() ? comCampoModificar->currentItem()->text() : QString();
    frameNuevoValor->setTitle(QStringLiteral("Nuevo valor para el campo ") + campo);
    const bool si_no = campos_si_no_modificables().contains(campo);
    for (QWidget* w : std::initializer_list<QWidget*> { optAumentaPorcentaje, optAumentaFijo, optDisminuyePorcentaje,
             optDisminuyeFijo, optEstableceFijo, optFuncion, updownCampo[0], updownCampo[1], comFuncion, comOperador,
             bdCampo[0], bdCampo[1], bdCampo[2], bdCampo[3], bdCampo[4], bdCampo[5], etiPorcentaje[0], etiPorcentaje[1] })
        w->setVisible(!si_no);
    chk3valores->setVisible(si_no);
    if (si_no) {
        chk3valores->setText(dime_texto_campo_si_no(campo));
        const int e = m_logica ? m_logica->estado_si_no(campo) : 0;
        // 0 is no, 1 is yes and anything else is mixed. Without m_logica the field reads as no.
        chk3valores->setCheckState(e == 0 ? Qt::Unchecked : (e == 1 ? Qt::Checked : Qt::PartiallyChecked));
    } else
        chk3valores->setText(QString());
}

void frmModificar::chkComercial_Click()
{
    const bool on = chkComercial->isChecked();
    frameComercial->setEnabled(on);
    // The focus moves only in the free mode and with the window on screen, so the call made from
    // aplica_modo during the opening leaves it alone.
    if (on && m_modelo == 0 && isVisible())
        texAjuste[0]->setFocus();
}

void frmModificar::elige_registros(QRadioButton* elegida)
{
    // The button just chosen: the one it replaces may still read as checked.
    if (elegida == optSeleccion) {
        // The ranges become available but stay unticked until the user ticks them.
        frameSeleccion->setEnabled(true);
        for (QCheckBox* c : chkSeleccion)
            c->setEnabled(true);
        frameBusqueda->setEnabled(false);
        return;
    }
    frameSeleccion->setEnabled(false);
    for (QCheckBox* c : chkSeleccion) {
        // Unticking emits toggled, and chkSeleccion_Click then hides the field and limits of that
        // range. Disabling alone would leave them on show.
        c->setChecked(false);
        c->setEnabled(false);
    }
    if (elegida == optBusqueda) {
        frameBusqueda->setEnabled(true);
        comBusqueda->setFocus();
    }
}

// Hides the range without emptying it, so its texts come back when it is ticked again. seleccion
// sends the tick with each range to tell whether it is in use.
void frmModificar::chkSeleccion_Click(int i)
{
    const bool on = chkSeleccion[size_t(i)]->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> { comSeleccion[size_t(i)], etiDesde[size_t(i)], txtDesde[size_t(i)],
             etiHasta[size_t(i)], txtHasta[size_t(i)] })
        w->setVisible(on);
}

// Tidies a range limit according to the field chosen beside it: an amount by the currency rules, a
// decimal number by reformatting, a date by its own check. Other types stay as typed.
void frmModificar::sale_limite(QLineEdit* caja, int i)
{
    if (!m_logica)
        return;
    const db::FieldType t = m_logica->tipo_campo(comSeleccion[size_t(i)]->currentText());
    // Tested before the type, so an amount field follows the currency rules whatever its numeric
    // type.
    if (caja_importe(caja)) {
        sale_importe(caja);
    } else if ((t == db::FieldType::Single || t == db::FieldType::Double) && !caja->text().isEmpty()) {
        try {
            // A text that cannot be read as a number raises an error, which is dropped, and the
            // box keeps what was typed.
            caja->setText(formatea_valor(texto_a_single(caja->text())));
        } catch (const std::exception&) {
        }
    } else if (t == db::FieldType::Date)
        valida_fecha_control(caja);
}

// Tells whether a box holds money, which decides both the key filter and the check on leaving. The
// answer can change while the window is open: for the value boxes it depends on the current
// choice, for the limits on the field picked in their combo. The two price adjustment boxes are
// always amounts.
bool frmModificar::caja_importe(const QLineEdit* caja) const
{
    if (!m_logica)
        return false;
    for (int i = 0; i < 6; ++i)
        if (caja == bdCampo[size_t(i)])
            return valor_es_importe(eleccion(), i);
    if (std::find(texAjuste.begin(), texAjuste.end(), caja) != texAjuste.end())
        return true;
    for (size_t i = 0; i < 2; ++i)
        if (caja == txtDesde[i] || caja == txtHasta[i])
            return m_logica->campo_importe(comSeleccion[i]->currentText());
    return false;
}

void frmModificar::sale_importe(QLineEdit* caja)
{
    const int moneda = moneda_principal();
    // The text noted when the box took the focus; a box with no entry gives an empty one.
    const QString antes = m_alEntrar.value(caja);
    // A text the box held before that is no figure is left for the pass to
    // refuse.
    if (caja->text() == antes && !lee_importe_tecleado(antes, moneda))
        return;
    valida_importe_control(caja, antes, moneda, windowTitle());
}

// Checks the one box that the chosen change uses before a pass starts. It returns true when there
// is nothing to check, as with a yes/no field or no change chosen; otherwise it shows why the text
// was refused and returns false.
bool frmModificar::comprueba_valor()
{
    const EleccionModificacion e = eleccion();
    if (!e.opciones_visibles || e.tres_estados_visible || e.cambio == CambioValor::Ninguno)
        return true;
    // Relies on CambioValor listing the changes in the order of bdCampo: the fixed value is box 4
    // and the operand of the function is box 5.
    const int i = int(e.cambio) - int(CambioValor::AumentaPorcentaje);
    // A mode that prices by its own rule keeps the boxes out of use.
    if (i < 0 || i > 5 || !bdCampo[size_t(i)]->isEnabled())
        return true;
    const QString t = bdCampo[size_t(i)]->text();
    const int moneda = moneda_principal();
    const bool importe = valor_es_importe(e, i);
    // An amount is read by the rules of the main currency, anything else as a plain number. The
    // two refusals have different texts for the same reason.
    if (importe ? lee_importe_tecleado(t, moneda).has_value() : lee_importe(t).has_value())
        return true;
    msgBox((importe ? texto_importe_rechazado(t, moneda) : texto_cifra_rechazada(t, CifraRechazada::NoNumerica))
            + QStringLiteral(" No se ha modificado ningún registro."),
        MsgIcon::Exclamation, MsgButtons::Ok, windowTitle());
    // Leaves the user in the box that has to be corrected.
    bdCampo[size_t(i)]->setFocus();
    return false;
}

// Sees the keys before the widgets do. Ctrl+S, Enter and Escape are handled first, then single
// characters typed into a line edit are filtered; returning true keeps the key from the box.
bool frmModificar::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_S && k->modifiers() == Qt::ControlModifier) {
            close();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            tecla_intro_tabulador(13);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            tecla_intro_tabulador(27);
            return true;
        }
        // The key filters of the value and range boxes.
        auto* caja = qobject_cast<QLineEdit*>(o);
        const QString texto = k->text();
        // 0 means there is nothing to filter: arrows, function keys and other keys without a
        // single character go through untouched.
        const int codigo = texto.size() == 1 ? caracter_tecleado(texto) : 0;
        if (caja && codigo != 0) {
            int filtrado = codigo;
            // An amount follows the main currency; a rate or a quantity
            // takes the decimal comma.
            const bool decimal = std::find(bdCampo.begin(), bdCampo.end(), caja) != bdCampo.end()
                || std::find(texAjuste.begin(), texAjuste.end(), caja) != texAjuste.end();
            if (decimal)
                filtrado = filtra_tecla_cifra(codigo, caja_importe(caja), caja->text(), moneda_principal());
            // The limits are filtered by the type of the field they apply to: figures for amounts
            // and decimals, digits for whole numbers, and no filter for texts and dates. Without
            // m_logica the field counts as text.
            for (int i = 0; i < 2 && !decimal; ++i)
                if (caja == txtDesde[size_t(i)] || caja == txtHasta[size_t(i)]) {
                    const db::FieldType t = m_logica ? m_logica->tipo_campo(comSeleccion[size_t(i)]->currentText())
                                                     : db::FieldType::Text;
                    if (caja_importe(caja) || t == db::FieldType::Single || t == db::FieldType::Double)
                        filtrado = filtra_tecla_cifra(codigo, caja_importe(caja), caja->text(), moneda_principal());
                    else if (t == db::FieldType::Integer || t == db::FieldType::Long)
                        filtrado = filtra_tecla_numerica(codigo);
                }
            // A filter answers 0 to reject the character.
            if (filtrado == 0)
                return true;
            // The filter may answer with another character. It is inserted in place of the one
            // typed, replacing any selection as normal typing would.
            if (filtrado != codigo) {
                caja->insert(QString(QChar(filtrado)));
                return true;
            }
        }
    } else if (e->type() == QEvent::FocusIn) {
        if (auto* caja = qobject_cast<QLineEdit*>(o)) {
            // sale_importe compares with this text when the box is left, so it is renewed on each
            // entry.
            m_alEntrar.insert(caja, caja->text());
            // Waits until the event is over, since the mouse press that brought the focus would
            // clear the selection. The box is the timer's context, so nothing runs if it is
            // deleted first.
            QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
        }
    }
    return QWidget::eventFilter(o, e);
}

// A copy of step 2 as it stands, taken afresh for a pass, for comprueba_valor and for deciding
// whether a value box holds money. The texts go as typed and are not converted here.
EleccionModificacion frmModificar::eleccion() const
{
    EleccionModificacion e;
    e.campo = comCampoModificar->currentItem() ? comCampoModificar->currentItem()->text() : QString();
    e.modelo = m_modelo;
    // The buttons exclude one another, so at most one test is true; Ninguno remains when none of
    // them is checked.
    e.cambio = optAumentaPorcentaje->isChecked() ? CambioValor::AumentaPorcentaje
        : optAumentaFijo->isChecked()            ? CambioValor::AumentaFijo
        : optDisminuyePorcentaje->isChecked()    ? CambioValor::DisminuyePorcentaje
        : optDisminuyeFijo->isChecked()          ? CambioValor::DisminuyeFijo
        : optEstableceFijo->isChecked()          ? CambioValor::EstableceFijo
        : optFuncion->isChecked()                ? CambioValor::Funcion
                                                 : CambioValor::Ninguno;
    // isVisibleTo asks whether the box would show if the window did, so the answer also holds
    // before the window is on screen, where isVisible would say no. It takes a non-const widget,
    // hence the cast.
    e.opciones_visibles = !chk3valores->isVisibleTo(const_cast<frmModificar*>(this));
    for (size_t i = 0; i < 6; ++i)
        e.valores[i] = bdCampo[i]->text();
    e.campo_funcion = comFuncion->currentText();
    e.operador = comOperador->currentText();
    e.tres_estados_visible = chk3valores->isVisibleTo(const_cast<frmModificar*>(this));
    // The same code as estado_si_no: 0 no, 1 yes, 2 mixed.
    e.tres_estados = chk3valores->checkState() == Qt::Checked ? 1 : (chk3valores->checkState() == Qt::PartiallyChecked ? 2 : 0);
    e.redondear = chkRedondear->isChecked();
    e.ajustar = chkAjustar->isChecked();
    e.comercial = chkComercial->isChecked();
    e.alza = optAjusteAlza->isChecked();
    e.tramo = texAjuste[0]->text();
    e.terminacion = texAjuste[1]->text();
    // Says whether the field being changed is an amount, apart from whether the figure typed is
    // one.
    e.destino_importe = m_logica && m_logica->campo_importe(e.campo);
    return e;
}

// A copy of step 3. The ranges and the search are always filled in, and modo says which of them
// applies.
SeleccionRegistros frmModificar::seleccion() const
{
    SeleccionRegistros s;
    s.modo = optSeleccion->isChecked() ? ModoSeleccion::Rangos
        : optBusqueda->isChecked()     ? ModoSeleccion::Busqueda
                                       : ModoSeleccion::Todos;
    for (size_t i = 0; i < 2; ++i)
        s.rangos[i] = { chkSeleccion[i]->isChecked(), comSeleccion[i]->currentText(), txtDesde[i]->text(), txtHasta[i]->text() };
    s.campo_busqueda = comBusqueda->currentText();
    s.texto_busqueda = texBusqueda->text();
    // "Contiene" is the case left over when neither of the other two is checked.
    s.coincidencia = optBusEmpieza->isChecked() ? Coincidencia::Empieza
        : optBusTermina->isChecked()            ? Coincidencia::Termina
                                                : Coincidencia::Contiene;
    return s;
}

ReglasPaso frmModificar::reglas(bool simular) const
{
    ReglasPaso r;
    r.simular = simular;
    // Only the exact text "Si" turns the margin on; a missing setting counts as no.
    r.margen_comercial = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("UsarMargenComercial")) == QStringLiteral("Si");
    r.decimales_moneda = decimales_moneda_principal();
    r.decimales_euros = estado().DecimalesEuros;
    return r;
}

// Runs one pass, simulated or real. The checks come in order: password, outcome of an earlier
// pass, value typed, confirmation. Any of them may end it before a record is touched.
void frmModificar::aplica_modificacion_tabla(bool simular)
{
    if (!m_logica)
        return;
    // Asked for a simulation as well.
    if (!comprueba_contraseña_opcion(windowTitle()))
        return;
    const bool documento = !m_documento.isEmpty();
    if (!simular && m_pasoIncierto) {
        // Run again before it is known, a relative change (prices + 10 %)
        // would land twice on the records it already changed.
        const std::optional<bool> aplicada = desenlace_guardado_incierto(*estado().BaseDatosEmpresa, m_pasoIncierto,
            QStringLiteral("aplicó la modificación anterior"), windowTitle());
        // Still unknown: nothing runs, and m_pasoIncierto keeps its value so that the next attempt
        // asks again.
        if (!aplicada)
            return;
        // exchange hands over the number and leaves 0 behind, so a settled commit is not asked
        // about twice.
        avisa_guardado_incierto(std::exchange(m_pasoIncierto, 0), *aplicada);
        // If the earlier pass did reach the records the work is done and this one stops. If it did
        // not, the code carries on and runs it as a new pass.
        if (*aplicada) {
            msgBox(QStringLiteral("La modificación anterior quedó aplicada: no se aplica otra vez."),
                MsgIcon::Information, MsgButtons::Ok, windowTitle());
            return;
        }
    }
    // Before the confirmation, so the user is not asked to confirm a change that would then be
    // refused.
    if (!comprueba_valor())
        return;
    if (!simular
        && msgBox(QStringLiteral("¿Confirma el inicio del proceso?"), MsgIcon::Question, MsgButtons::YesNo, windowTitle())
            != MsgResult::Yes)
        return;
    services().setBusy(true);
    pbModificar->setValue(0);
    pbModificar->show();
    auto progreso = [this](int p) { pbModificar->setValue(p); };
    ResultadoPaso r;
    if (documento) {
        // Removes the result columns of the previous pass and keeps code and description. A list
        // of 5 columns goes back to 2, and pon_columnas adds the new ones from column 2.
        while (lvModificar->columnCount() > 2)
            lvModificar->setColumnCount(lvModificar->columnCount() - 1);
        lvModificar->setSortingEnabled(false);
        QStringList codigos;
        // The codes are taken in the order shown, which the user may have changed by sorting.
        // Result i belongs to code i, so the rows must not move until the results are written;
        // sorting is off for that reason.
        for (int i = 0; i < lvModificar->topLevelItemCount(); ++i)
            codigos << lvModificar->topLevelItem(i)->text(0);
        r = m_logica->paso_lista(eleccion(), codigos, reglas(simular), progreso);
        pon_columnas(r.columnas);
        // Bounded by both counts, so a pass that returns fewer rows leaves the remaining articles
        // without results.
        for (int i = 0; i < r.filas.size() && i < lvModificar->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = lvModificar->topLevelItem(i);
            for (int c = 0; c < r.filas[i].size(); ++c)
                it->setText(2 + c, r.filas[i][c]);
        }
    } else {
        lvModificar->clear();
        // Back to no columns, so that pon_columnas starts at 0 and not after those of the last
        // pass.
        lvModificar->setColumnCount(0);
        lvModificar->setSortingEnabled(false);
        r = m_logica->paso_tabla(eleccion(), seleccion(), reglas(simular), progreso);
        pon_columnas(r.columnas);
        for (const QStringList& f : std::as_const(r.filas)) {
            new QTreeWidgetItem(lvModificar, f);
            // Widens only the first two columns; the others keep the width of their title. value()
            // gives an empty text when a row is shorter.
            if (m_modelo != modo_modificacion::UnaColumna) {
                ensancha(0, f.value(0));
                ensancha(1, f.value(1));
            }
        }
        if (chkResumen->isChecked()) {
            // Counts the records selected by the pass, not the rows in the list.
            etiListados->setText(m_logica->tabla() + QStringLiteral(" modificados: ") + formatea_valor(qlonglong(r.seleccionados)));
            etiListados->show();
        } else
            etiListados->hide();
    }
    // The bar and the busy pointer go before any message about a failure appears.
    pbModificar->hide();
    services().setBusy(false);
    if (r.fallo) {
        if (simular)
            muestra_error(*r.fallo);
        else
            muestra_error_guardado(*r.fallo);
        // With the outcome of the commit unknown it cannot be said that nothing changed, so the
        // message below is skipped. The commit's number is kept, and the next real pass asks about
        // it first.
        if (!simular && r.fallo->numero() == db::dberr::CommitUnknown) {
            m_pasoIncierto = r.commit_incierto;
            return;
        }
        // For the other failures of a real pass the user is told that no record was modified; a
        // simulation needs no such notice.
        if (!simular)
            msgBox(QStringLiteral("No se ha modificado ningún registro."), MsgIcon::Information, MsgButtons::Ok,
                windowTitle());
        return;
    }
    lvModificar->setFocus();
}

} // namespace vq::integraciones
