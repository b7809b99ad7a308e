/*
 * Builds the search window, runs the search and hands back the chosen row. The constructor creates
 * the controls at their designed places; Form_Load then copies the caller's inputs into
 * m_buscador, which supplies the columns, captions, field names and rows. Each search goes through
 * busca_registros: lee_controles copies the state of the controls into m_buscador, busca() returns
 * the rows, and these become tree items sorted by m_orden. btnSeleccionar_Click turns the current
 * row into m_Resultado1 and m_Resultado2 and closes. The inputs have to be set before the form
 * loads, because later changes to most of them no longer reach m_buscador.
 */
#include "pos/dialogos/frmbuscar.h"

#include "core/errores.h"
#include "core/estado.h"
#include "forms/formularios.h"
#include "forms/ventanas.h"
#include "platform/ui/screenarea.h"
#include "platform/windowservices.h"
#include "pos/dialogos/frmteclado.h"
#include "zumbel/pngbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

namespace vq::pos {

namespace {
    QRadioButton* opcion_buscar(QWidget* padre, const char* nombre, const QString& texto, const QRect& r)
    {
        auto* o = new QRadioButton(texto, padre);
        o->setObjectName(QString::fromLatin1(nombre));
        o->setGeometry(r);
        return o;
    }
} // namespace

// Sizes and positions are in twips and pass through rectFromTwips or twipsToPixels. Captions that
// depend on the table are only stubs here ("&Búsqueda de "); pon_textos_busqueda puts in the full
// ones when the form loads.
frmBuscar::frmBuscar(QWidget* parent)
    : DialogoTactil(7960, 6620, QStringLiteral("Buscar Registros"), parent)
{
    setObjectName(QStringLiteral("frmBuscar"));
    m_optBusqueda
        = opcion_buscar(this, "optBusqueda", QStringLiteral("&Búsqueda de "), rectFromTwips(120, 120, 2600, 300));
    m_optSeleccion
        = opcion_buscar(this, "optSeleccion", QStringLiteral("&Selección de "), rectFromTwips(4140, 120, 2600, 300));
    m_optTodos = opcion_buscar(this, "optTodos", QStringLiteral("&Todos los "), rectFromTwips(120, 1740, 3800, 300));
    // Set before the toggled signals are connected further down, so opcion_Click does not run for
    // it; that is why m_frameSeleccion is disabled by hand below.
    m_optBusqueda->setChecked(true);

    // The frame is also the parent of the three matching options. Qt makes radio buttons exclusive
    // among those with the same parent, so choosing "Contiene" does not uncheck "Búsqueda", which
    // belongs to the window's own group.
    m_frameBusqueda = new QGroupBox(this);
    m_frameBusqueda->setObjectName(QStringLiteral("frameBusqueda"));
    m_frameBusqueda->setGeometry(rectFromTwips(120, 420, 3900, 1300));
    m_comCampoBusqueda = new QComboBox(m_frameBusqueda);
    m_comCampoBusqueda->setObjectName(QStringLiteral("comCampoBusqueda"));
    m_comCampoBusqueda->setGeometry(rectFromTwips(120, 120, 3600, 315));
    m_texBusqueda = new QLineEdit(m_frameBusqueda);
    m_texBusqueda->setObjectName(QStringLiteral("texBusqueda"));
    m_texBusqueda->setGeometry(rectFromTwips(120, 520, 3600, 315));
    m_optBusEmpieza = opcion_buscar(
        m_frameBusqueda, "optBusEmpieza", QStringLiteral("&Empieza por"), rectFromTwips(120, 900, 1200, 300));
    m_optBusContiene = opcion_buscar(
        m_frameBusqueda, "optBusContiene", QStringLiteral("&Contiene"), rectFromTwips(1320, 900, 1100, 300));
    m_optBusTermina = opcion_buscar(
        m_frameBusqueda, "optBusTermina", QStringLiteral("&Termina por"), rectFromTwips(2420, 900, 1300, 300));
    m_optBusContiene->setChecked(true);
    // Needs the frame's width and the three captions, so it comes after both are set.
    encaja_opciones_busqueda();

    m_frameSeleccion = new QGroupBox(this);
    m_frameSeleccion->setObjectName(QStringLiteral("frameSeleccion"));
    m_frameSeleccion->setGeometry(rectFromTwips(4140, 420, 3700, 1300));
    m_comCampoSeleccion = new QComboBox(m_frameSeleccion);
    m_comCampoSeleccion->setObjectName(QStringLiteral("comCampoSeleccion"));
    m_comCampoSeleccion->setGeometry(rectFromTwips(120, 120, 3400, 315));
    m_etiDesde = new QLabel(QStringLiteral("Desde:"), m_frameSeleccion);
    m_etiDesde->setGeometry(rectFromTwips(120, 520, 700, 315));
    m_desde = new QLineEdit(m_frameSeleccion);
    m_desde->setObjectName(QStringLiteral("texSeleccion0"));
    m_desde->setGeometry(rectFromTwips(850, 520, 2670, 315));
    m_etiHasta = new QLabel(QStringLiteral("Hasta:"), m_frameSeleccion);
    m_etiHasta->setGeometry(rectFromTwips(120, 900, 700, 315));
    m_hasta = new QLineEdit(m_frameSeleccion);
    m_hasta->setObjectName(QStringLiteral("texSeleccion1"));
    m_hasta->setGeometry(rectFromTwips(850, 900, 2670, 315));
    m_frameSeleccion->setEnabled(false);

    m_lvRegistros = new QTreeWidget(this);
    m_lvRegistros->setObjectName(QStringLiteral("lvRegistros"));
    m_lvRegistros->setGeometry(rectFromTwips(120, 2100, 7720, 3400));
    m_lvRegistros->setRootIsDecorated(false);
    m_lvRegistros->setAllColumnsShowFocus(true);
    m_lvRegistros->setUniformRowHeights(true);
    // Without sorting enabled on the tree its header is not clickable by itself, and
    // sectionClicked, connected below, would not arrive. The rows are sorted by ordena() instead.
    m_lvRegistros->header()->setSectionsClickable(true);
    // Lets a column be narrower than the style's usual minimum, so that the widths given by
    // m_buscador are respected.
    m_lvRegistros->header()->setMinimumSectionSize(1);
    m_etiRegistros = new QLabel(this);
    m_etiRegistros->setObjectName(QStringLiteral("etiCampo5"));
    m_etiRegistros->setGeometry(rectFromTwips(120, 5540, 4000, 300));

    m_btnSeleccionar = boton_color(this, QStringLiteral("btnSeleccionar"), QStringLiteral("&Seleccionar"),
        rectFromTwips(120, 5880, 1300, 640), 2, 121, 41);
    m_btnCancelar = boton_color(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"),
        rectFromTwips(1540, 5880, 1300, 640), 181, 26, 8);
    m_btnActualizar = boton_color(this, QStringLiteral("btnActualizar"), QStringLiteral("&Actualizar (F5)"),
        rectFromTwips(2960, 5880, 1700, 640), 49, 91, 165);
    m_btnTeclado = boton_color(this, QStringLiteral("btnTeclado"), QStringLiteral("TECLADO"),
        rectFromTwips(6540, 5880, 1300, 640), 49, 91, 165);

    // The three boxes start hidden and without a position; disposicion_tactil places and shows
    // them, so the ordinary layout never displays them.
    auto caja = [this](const char* nombre, const QString& texto) {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setFont(fuente_tactil(9.75));
        c->resize(twipsToPixels(3400), twipsToPixels(360));
        c->hide();
        return c;
    };
    m_chkCaja = caja("chkCaja", QStringLiteral("Mostrar Solo Caja Actual"));
    m_ChkIdMesa = caja("ChkIdMesa", QStringLiteral("Mostrar Id Mesa"));
    m_ChkIdCamarero = caja("ChkIdCamarero", QStringLiteral("Mostrar Id Camarero"));

    connect(m_btnSeleccionar, &zumbel::PNGButton::Click, this, &frmBuscar::btnSeleccionar_Click);
    connect(m_btnCancelar, &zumbel::PNGButton::Click, this, &frmBuscar::btnCancelar_Click);
    connect(m_btnActualizar, &zumbel::PNGButton::Click, this, &frmBuscar::btnActualizar_Click);
    connect(m_btnTeclado, &zumbel::PNGButton::Click, this, &frmBuscar::btnTeclado_Click);
    // The signal is clicked and not toggled: Form_Load sets these boxes with setChecked, which
    // does not emit clicked, and so loading does not start a search.
    connect(m_ChkIdMesa, &QCheckBox::clicked, this, &frmBuscar::busca_registros);
    connect(m_ChkIdCamarero, &QCheckBox::clicked, this, &frmBuscar::busca_registros);
    // A change of option emits toggled twice, once from the button that loses the mark and once
    // from the one that gains it. Only the second runs opcion_Click.
    for (QRadioButton* o : { m_optBusqueda, m_optSeleccion, m_optTodos })
        connect(o, &QRadioButton::toggled, this, [this](bool marcada) {
            if (marcada)
                opcion_Click();
        });
    connect(m_lvRegistros->header(), &QHeaderView::sectionClicked, this, &frmBuscar::cabecera_Click);
    // In a multiple selection the check box in column 0 leads and the row's highlight follows it:
    // ticking selects the row, clearing deselects it. Selecting a row does not change its data, so
    // this handler does not call itself again.
    connect(m_lvRegistros, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* item, int columna) {
        if (columna == 0 && (item->flags() & Qt::ItemIsUserCheckable))
            item->setSelected(item->checkState(0) == Qt::Checked);
    });
    // Runs last, when all the controls that eventFilter and Form_KeyDown compare against have been
    // created.
    vigila_teclas();
}

// The three ways of matching share one line of their frame: each takes the
// width its caption needs, one after the other, in a smaller type when the
// line is still too short for the three.
void frmBuscar::encaja_opciones_busqueda()
{
    // The usable width is the frame's less a margin of 120 twips on each side: 3900 - 240 = 3660
    // twips as designed, measured here in pixels.
    QRadioButton* opciones[] = { m_optBusEmpieza, m_optBusContiene, m_optBusTermina };
    const int izquierda = twipsToPixels(120);
    const int disponible = m_frameBusqueda->width() - 2 * izquierda;
    const auto necesario = [&] {
        int total = 0;
        for (QRadioButton* o : opciones)
            total += o->sizeHint().width();
        return total;
    };
    QFont letra = m_optBusEmpieza->font();
    // Goes down half a point at a time, measuring again after each change, and stops at 6 points
    // even if the captions still do not fit. A font defined in pixels reports -1 points, so it
    // skips the loop and keeps its size.
    while (necesario() > disponible && letra.pointSizeF() > 6.0) {
        letra.setPointSizeF(letra.pointSizeF() - 0.5);
        for (QRadioButton* o : opciones)
            o->setFont(letra);
    }
    // The spare width is shared between the two gaps. With a margin of 8, 244 pixels available and
    // captions of 80, 60 and 60, the gap is (244 - 200) / 2 = 22 and the options start at 8, 110
    // and 192, the last one ending at 252, the right margin. When nothing is spare the gap is 0,
    // so they never overlap.
    const int hueco = std::max(0, (disponible - necesario()) / 2);
    int x = izquierda;
    for (QRadioButton* o : opciones) {
        o->setGeometry(x, o->y(), o->sizeHint().width(), o->height());
        x += o->width() + hueco;
    }
}

// The order matters: the inputs are copied first because columnas(), lista_tactil() and the
// captions are asked of m_buscador; the texts and the touch layout come next, at designed size;
// scaling and centring work on the finished layout.
void frmBuscar::Form_Load()
{
    m_buscador.tabla = tabla;
    m_buscador.Campo1 = Campo1;
    m_buscador.Campo2 = Campo2;
    m_buscador.Caja = Caja;
    m_buscador.Actualiza = Actualiza;
    m_buscador.CampoBusqueda = CampoBusqueda;
    m_buscador.SeleccionMultiple = SeleccionMultiple;
    m_buscador.NoCompuestos = NoCompuestos;
    m_buscador.SoloCompuestos = SoloCompuestos;
    m_buscador.modelo = modelo;
    m_buscador.TicketActual = TicketActual;

    pon_textos_busqueda();
    if (m_buscador.lista_tactil())
        escala_tactil();
    centra_formulario();
    // 99 stands for no text field visited yet, and makes btnTeclado_Click do nothing.
    m_CampoActivo = 99;

    // The fields of the table come first: a file that cannot be read opens
    // no window (the load's failure is told and the window refused).
    const QStringList campos = m_buscador.campos();
    m_buscador.carga(campos);
    m_ChkIdMesa->setChecked(m_buscador.ChkIdMesa);
    m_ChkIdCamarero->setChecked(m_buscador.ChkIdCamarero);
    m_chkCaja->setChecked(m_buscador.chkCaja);
    for (QComboBox* lista : { m_comCampoBusqueda, m_comCampoSeleccion }) {
        lista->clear();
        lista->addItems(campos);
    }
    // indexOf gives -1 when the remembered field is not among those of the table; the combo box
    // then has nothing selected and lee_controles reads an empty name from it.
    m_comCampoBusqueda->setCurrentIndex(int(campos.indexOf(m_buscador.campo_busqueda)));
    m_comCampoSeleccion->setCurrentIndex(int(campos.indexOf(m_buscador.campo_seleccion)));
}

// Prepares everything that depends on the table: columns, starting order, captions and, in the
// touch modes, the layout. It reads m_buscador, so Form_Load calls it only after copying the
// inputs.
void frmBuscar::pon_textos_busqueda()
{
    const bool multiple = SeleccionMultiple;
    m_lvRegistros->setSelectionMode(multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    m_lvRegistros->clear();
    const QList<ColumnaBuscador> columnas = m_buscador.columnas();
    QStringList titulos;
    for (const ColumnaBuscador& c : columnas)
        titulos << c.titulo;
    m_lvRegistros->setColumnCount(int(columnas.size()));
    m_lvRegistros->setHeaderLabels(titulos);
    for (int i = 0; i < columnas.size(); ++i) {
        m_lvRegistros->setColumnWidth(i, twipsToPixels(columnas[i].ancho));
        m_lvRegistros->headerItem()->setTextAlignment(
            i, (columnas[i].derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // The list starts ordered by column 0, ascending, with one image entry per column. m_orden is
    // kept between searches, so refreshing the list does not lose the order chosen by the user.
    m_orden = OrdenCabeceras { std::vector<int>(size_t(columnas.size()), 0), 0, false };
    m_orden.imagenes[0] = 1;
    muestra_flechas_orden(m_lvRegistros, m_orden);
    if (m_buscador.lista_tactil())
        disposicion_tactil();
    setWindowTitle(QStringLiteral("Buscar ") + m_buscador.nombre_mostrado());
    m_optSeleccion->setText(m_buscador.rotulo_seleccion());
    m_optBusqueda->setText(m_buscador.rotulo_busqueda());
    m_optTodos->setText(m_buscador.rotulo_todos());
    // A caption longer than its designed width takes the room up to the next
    // control (or the window's edge), so that it shows whole.
    const auto ensancha = [](QRadioButton* o, int diseño, int tope) {
        o->resize(std::min(std::max(o->sizeHint().width(), twipsToPixels(diseño)), twipsToPixels(tope)), o->height());
    };
    // Each limit is the room from the option's left edge to the next obstacle, less 120.
    // m_optBusqueda starts at 120 and may take 3900, ending at 4020, short of the 4140 where
    // m_optSeleccion begins. A caption that needs 3000 gets 3000; one that needs 4500 gets 3900
    // and is cut.
    ensancha(m_optBusqueda, 2600, 4140 - 120 - 120);
    ensancha(m_optSeleccion, 2600, 7960 - 4140 - 120);
    ensancha(m_optTodos, 3800, 7960 - 240);
}

// The large-type layout of the ticket modes, drawn for 1024 x 768 (a larger
// touch screen grows it by its factor, a smaller one gets a smaller window):
// the list over the whole width, the count of its rows under it, and the
// buttons at the bottom with the three boxes beside them.
void frmBuscar::disposicion_tactil()
{
    // Below 12500 twips of screen width the window is 9960 x 7320; otherwise it is 11960 x 9620.
    const bool pequena = pixelsToTwips(screenArea(this).width()) < 12500;
    const int ancho = 7960 + (pequena ? 2000 : 4000);
    const int alto = 6620 + (pequena ? 700 : 3000);
    // Hiding a frame also hides the fields inside it, but their values remain: lee_controles still
    // reads them, and Form_Activate fills in the selection range this way.
    for (QWidget* w : { static_cast<QWidget*>(m_btnTeclado), static_cast<QWidget*>(m_frameBusqueda),
             static_cast<QWidget*>(m_optBusqueda), static_cast<QWidget*>(m_frameSeleccion),
             static_cast<QWidget*>(m_optSeleccion), static_cast<QWidget*>(m_optTodos) })
        w->hide();
    QFont f = m_lvRegistros->font();
    f.setPointSize(24);
    m_lvRegistros->setFont(f);
    fija_tamano(ancho, alto);
    // The three boxes stand 25, 400 and 750 below the buttons' top, 360 tall.
    const int botones = alto - 120 - 1110;
    const int cuenta = botones - 60 - 300;
    m_lvRegistros->setGeometry(rectFromTwips(120, 90, ancho - 240, cuenta - 60 - 90));
    m_etiRegistros->setGeometry(rectFromTwips(120, cuenta, ancho - 240, 300));
    for (QWidget* b : { m_btnSeleccionar, m_btnCancelar, m_btnActualizar })
        b->move(b->x(), twipsToPixels(botones));
    const int izquierda = m_btnActualizar->x() + m_btnActualizar->width() + twipsToPixels(400);
    m_chkCaja->move(izquierda, twipsToPixels(botones + 25));
    m_ChkIdMesa->move(izquierda, twipsToPixels(botones + 400));
    m_ChkIdCamarero->move(izquierda, twipsToPixels(botones + 750));
    m_chkCaja->setChecked(true);
    for (QCheckBox* caja : { m_chkCaja, m_ChkIdMesa, m_ChkIdCamarero })
        caja->show();
}

// The touch list of tickets shows every column whole in the room the
// screen gives it: each as wide as its widest text, in the largest letter
// (up to the designed one) with which they all fit; the notes, last, take
// what is left.
void frmBuscar::ajusta_columnas_tactiles()
{
    QTreeWidget* l = m_lvRegistros;
    const int n = l->columnCount();
    if (n == 0)
        return;
    // The width of the vertical scroll bar is set aside even when the bar is not showing, so the
    // columns still fit once there are enough rows to need it.
    const int sitio = l->width() - 2 * l->frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QFont f = l->font();
    const qreal mayor = f.pointSizeF() > 0 ? f.pointSizeF() : 24;
    std::vector<int> anchos(size_t(n), 0);
    int rotuloNotas = 0;
    // Tries whole-point steps downwards, measuring every cell of every row each time, and stops at
    // the first size that fits or at the last one not below 8. anchos and rotuloNotas then hold
    // the widths for the letter left in f. The rows must already be in the list, which is why
    // busca_registros calls this after adding them.
    for (qreal puntos = mayor; puntos >= 8; puntos -= 1) {
        f.setPointSizeF(puntos);
        const QFontMetrics m(f);
        const int margen = m.horizontalAdvance(QStringLiteral("  "));
        int total = 0;
        // The captions measured as the header draws them, in this letter.
        l->header()->setFont(f);
        for (int c = 0; c < n; ++c) {
            int a = std::max(m.horizontalAdvance(l->headerItem()->text(c)) + margen, l->header()->sectionSizeHint(c));
            for (int i = 0; i < l->topLevelItemCount(); ++i)
                a = std::max(a, m.horizontalAdvance(l->topLevelItem(i)->text(c)) + margen);
            anchos[size_t(c)] = a;
            // The notes need only their caption: their text may be cut.
            if (c == n - 1)
                rotuloNotas
                    = std::max(m.horizontalAdvance(l->headerItem()->text(c)) + margen, l->header()->sectionSizeHint(c));
            total += c == n - 1 ? rotuloNotas : anchos[size_t(c)];
        }
        if (total <= sitio || puntos - 1 < 8)
            break;
    }
    l->setFont(f);
    l->header()->setFont(f);
    int usado = 0;
    for (int c = 0; c < n - 1; ++c) {
        l->setColumnWidth(c, anchos[size_t(c)]);
        usado += anchos[size_t(c)];
    }
    // The notes take what is left and no more (a longer text is cut), so
    // the list does not scroll sideways.
    l->setColumnWidth(n - 1, std::max(rotuloNotas, sitio - usado));
}

// For the two ticket modes named here it prepares a fixed search, field "Aplazado" from -1 to -1,
// before the search below reads the controls. Then it either searches at once, when the caller set
// Actualiza, or just puts the focus where the user starts.
void frmBuscar::Form_Activate()
{
    if (modelo == kModeloMesasOcupadas || modelo == kModeloIncluirTicket) {
        setWindowTitle(m_buscador.titulo_ventana());
        m_optSeleccion->setChecked(true);
        // Called directly as well, because setChecked emits nothing if the option was already
        // checked, and the frames must be switched in that case too.
        opcion_Click();
        // MatchFixedString compares the whole text without regard to case. If the field is
        // missing, the combo box keeps its selection.
        const int i = m_comCampoSeleccion->findText(QStringLiteral("Aplazado"), Qt::MatchFixedString);
        if (i >= 0)
            m_comCampoSeleccion->setCurrentIndex(i);
        m_desde->setText(QStringLiteral("-1"));
        m_hasta->setText(QStringLiteral("-1"));
        QApplication::processEvents();
    }
    if (Actualiza) {
        // A list that could not be read is not shown empty: the box said
        // why, and the window closes with nothing chosen.
        if (!busca_registros()) {
            Actualiza = false;
            m_buscador.Actualiza = false;
            rehusa_apertura(this);
            return;
        }
        QApplication::processEvents();
        // Cleared in both places, so that a later activation does not repeat the search and
        // replace the list the user is working on.
        Actualiza = false;
        m_buscador.Actualiza = false;
        m_lvRegistros->setFocus();
    } else if (tabla == QLatin1String("Ofertas")) {
        m_lvRegistros->setFocus();
    } else {
        m_texBusqueda->setFocus();
    }
}

void frmBuscar::opcion_Click()
{
    if (m_optBusqueda->isChecked()) {
        m_frameBusqueda->setEnabled(true);
        m_frameSeleccion->setEnabled(false);
        m_comCampoBusqueda->setFocus();
    } else if (m_optSeleccion->isChecked()) {
        m_frameSeleccion->setEnabled(true);
        m_frameBusqueda->setEnabled(false);
        // These two modes fill in the range themselves, so the focus is not sent to the field
        // list.
        if (modelo != kModeloMesasOcupadas && modelo != kModeloIncluirTicket)
            m_comCampoSeleccion->setFocus();
    } else {
        m_frameSeleccion->setEnabled(false);
    }
}

void frmBuscar::lee_controles()
{
    // The single point where the controls' state passes to m_buscador. Searching, selecting and
    // closing all call it first, so what is searched or saved matches the window at that moment.
    // Busqueda and Contiene are the values used when neither of the other two options is checked.
    Buscador& b = m_buscador;
    b.opcion = m_optSeleccion->isChecked() ? OpcionBusqueda::Seleccion
        : m_optTodos->isChecked()          ? OpcionBusqueda::Todos
                                           : OpcionBusqueda::Busqueda;
    b.coincidencia = m_optBusEmpieza->isChecked() ? Coincidencia::EmpiezaPor
        : m_optBusTermina->isChecked()            ? Coincidencia::TerminaPor
                                                  : Coincidencia::Contiene;
    b.campo_busqueda = m_comCampoBusqueda->currentText();
    b.campo_seleccion = m_comCampoSeleccion->currentText();
    b.texto = m_texBusqueda->text();
    b.desde = m_desde->text();
    b.hasta = m_hasta->text();
    b.chkCaja = m_chkCaja->isChecked();
    b.ChkIdMesa = m_ChkIdMesa->isChecked();
    b.ChkIdCamarero = m_ChkIdCamarero->isChecked();
    b.Actualiza = Actualiza;
}

bool frmBuscar::busca_registros()
{
    m_lvRegistros->clear();
    lee_controles();
    QList<QStringList> filas;
    bool fallo = false;
    try {
        filas = m_buscador.busca();
    } catch (const std::exception& e) {
        // A failure of the file is no empty result: it is reported, and the
        // list stays empty so that nothing can be chosen from it.
        fallo = true;
        muestra_error_lectura(e);
    }
    const QList<ColumnaBuscador> columnas = m_buscador.columnas();
    QList<QTreeWidgetItem*> items;
    items.reserve(filas.size());
    for (const QStringList& fila : filas) {
        auto* item = new QTreeWidgetItem(fila);
        for (int i = 0; i < columnas.size(); ++i) {
            if (columnas[i].derecha)
                item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Giving column 0 a check state is what makes its box appear. The item is not in the tree
        // yet, so itemChanged is not emitted.
        if (SeleccionMultiple)
            item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    // Until the function returns, the tree emits none of its own signals while rows are added,
    // sorted and made current.
    const QSignalBlocker bloqueo(m_lvRegistros);
    m_lvRegistros->addTopLevelItems(items);
    // The placeholder row is added only when the search worked and found nothing. After a failure
    // the list has no rows at all, and btnSeleccionar_Click then reports no choice.
    if (!fallo && items.isEmpty())
        new QTreeWidgetItem(m_lvRegistros, { texto_ninguno() });
    ordena();
    if (m_buscador.lista_tactil())
        ajusta_columnas_tactiles();
    m_etiRegistros->show();
    m_etiRegistros->setText(
        QStringLiteral("Registros mostrados: ") + QString::number(m_lvRegistros->topLevelItemCount()));
    // NoUpdate makes the first row current without selecting it: Enter can take it straight away,
    // and a multiple selection does not start with a marked row.
    if (m_lvRegistros->topLevelItemCount() > 0)
        m_lvRegistros->setCurrentItem(m_lvRegistros->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    m_lvRegistros->setFocus();
    return !fallo;
}

void frmBuscar::ordena()
{
    // The cells were built from strings, so the rows are compared as text.
    m_lvRegistros->sortItems(m_orden.columna, m_orden.descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmBuscar::cabecera_Click(int columna)
{
    // m_orden is brought up to date first; both the arrows and the sort read it.
    ordena_lista_por_columna(m_orden, columna);
    muestra_flechas_orden(m_lvRegistros, m_orden);
    ordena();
}

void frmBuscar::btnActualizar_Click() { busca_registros(); }

// Three outcomes: a real row fills both results; the placeholder row clears them but still counts
// as a choice; a list without rows clears them and leaves m_Eleccion false. The window closes in
// all three.
void frmBuscar::btnSeleccionar_Click()
{
    if (m_lvRegistros->topLevelItemCount() > 0) {
        QTreeWidgetItem* actual = m_lvRegistros->currentItem();
        if (!actual)
            actual = m_lvRegistros->topLevelItem(0);
        if (actual->text(0) != texto_ninguno()) {
            if (SeleccionMultiple)
                estado().CodigosSeleccionados = codigos_marcados(m_lvRegistros, actual);
            m_Resultado1 = actual->text(0);
            // The second result comes from column 3 for the agenda and from column 1 for other
            // tables, so those columns must keep their place in columnas().
            m_Resultado2 = actual->text(m_buscador.es_agenda() ? 3 : 1);
        } else {
            m_Resultado1.clear();
            m_Resultado2.clear();
        }
        m_Eleccion = true;
    } else {
        m_Resultado1.clear();
        m_Resultado2.clear();
        m_Eleccion = false;
    }
    lee_controles();
    try {
        // Failing to save the search field is reported, but it does not undo the choice or keep
        // the window open.
        m_buscador.guarda_campo_busqueda();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    cierra_dialogo();
}

void frmBuscar::btnCancelar_Click() { cancela_eleccion(); }

void frmBuscar::btnTeclado_Click()
{
    // Pressing the button moves the focus away from the field, so the target comes from
    // m_CampoActivo, which eventFilter recorded when the field got the focus.
    QLineEdit* destino = m_CampoActivo == 0 ? m_desde
        : m_CampoActivo == 1                ? m_hasta
        : m_CampoActivo == 2                ? m_texBusqueda
                                            : nullptr;
    if (!destino)
        return;
    frmTeclado teclado(this);
    teclado.modelo = QStringLiteral("2");
    teclado.TextoInicial = destino->text();
    teclado.exec();
    if (teclado.Eleccion())
        destino->setText(teclado.Resultado1());
    QApplication::processEvents();
    // Only the search text starts a search on return, and it does so even if the keyboard was
    // cancelled. After editing a range limit the user starts it.
    if (m_CampoActivo == 2)
        busca_registros();
}

void frmBuscar::Form_QueryUnload()
{
    if (modelo != kModeloMesasOcupadas)
        return;
    // Column widths are converted back to twips, the unit in which columnas() gives them, so they
    // do not depend on the screen's pixel size.
    QList<int> anchos;
    for (int i = 0; i < m_lvRegistros->columnCount(); ++i)
        anchos << qRound(double(pixelsToTwips(m_lvRegistros->columnWidth(i))));
    lee_controles();
    try {
        m_buscador.guarda_al_cerrar(anchos);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmBuscar::done(int r)
{
    // The flag is set before saving and is not cleared, so the closing work is done once per
    // window even if done() is called again.
    if (!m_cerrado) {
        m_cerrado = true;
        Form_QueryUnload();
    }
    DialogoTactil::done(r);
}

bool frmBuscar::Form_KeyDown(QKeyEvent* e)
{
    const int k = e->key();
    if (k == Qt::Key_F5) {
        // F5 with Shift, Ctrl or Alt is consumed without searching.
        if (!(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            busca_registros();
        return true;
    }
    const bool intro = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (!intro && k != Qt::Key_Escape)
        return false;
    QWidget* foco = focusWidget();
    if (intro && foco == m_lvRegistros) {
        btnSeleccionar_Click();
        return true;
    }
    // Enter in the last field of either group searches instead of moving on. The order of these
    // tests matters: m_hasta is also in the next group, where only Esc can still reach it, to go
    // back to m_desde.
    if (intro && (foco == m_texBusqueda || foco == m_hasta)) {
        busca_registros();
        return true;
    }
    if (foco == m_desde || foco == m_hasta || foco == m_comCampoBusqueda || foco == m_comCampoSeleccion) {
        // The argument is the direction: Enter passes true and goes forward, Esc passes false and
        // goes back.
        focusNextPrevChild(intro);
        return true;
    }
    return false;
}

bool frmBuscar::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == m_optBusEmpieza || o == m_optBusContiene || o == m_optBusTermina) {
            // Reaching a matching option with the focus, by Tab or by touch, already chooses it,
            // and the focus then goes to the search text.
            static_cast<QRadioButton*>(o)->setChecked(true);
            QTimer::singleShot(0, m_texBusqueda, qOverload<>(&QWidget::setFocus));
        } else if (o == m_optBusqueda && m_optBusqueda->isChecked()) {
            QTimer::singleShot(0, m_comCampoBusqueda, qOverload<>(&QWidget::setFocus));
        } else if (o == m_texBusqueda || o == m_desde || o == m_hasta) {
            auto* caja = static_cast<QLineEdit*>(o);
            m_CampoActivo = o == m_desde ? 0 : o == m_hasta ? 1 : 2;
            // Delayed until the current event is finished: with a mouse press the focus arrives
            // first and the press then places the cursor, which would remove a selection made
            // right here.
            QTimer::singleShot(0, caja, &QLineEdit::selectAll);
        }
    }
    return DialogoTactil::eventFilter(o, e);
}

} // namespace vq::pos
