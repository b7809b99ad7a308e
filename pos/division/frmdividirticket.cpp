/*
 * Runs the window where a parked table ticket is shared out among up to six parts; the reckoning
 * stays with m_division and the writing with termina_division. Form_Activate loads once per
 * opening: it takes the ticket for this terminal, checks that it can be split and then reads its
 * lines. Button presses that change the division go through ejecuta, which runs one action and
 * then has muestra redraw the whole window from the division; the grid cells are output and are
 * not read back. m_ocupado drops presses made while a handler runs, and m_mostrando keeps a redraw
 * from passing for a pick of the user. Closing ends in done, which gives back a ticket that this
 * opening took.
 */
#include "pos/division/frmdividirticket.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/ventafactura.h"
#include "forms/mensajeestado.h"
#include "forms/ventanas.h"
#include "platform/twips.h"
#include "platform/ui/screenarea.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "pos/cobro/ventanacobro.h"
#include "pos/pantalla/disposicionticket.h"
#include "pos/ticket/ticketregistro.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <utility>
#include <vector>

namespace vq::pos {

namespace {

    // One grid column: its caption, its width in twips in the source grid and in the part grids,
    // and whether its cells are right-aligned.
    struct ColumnaDivision {
        const char* cabecera;
        int anchoOrigen;
        int anchoParte;
        bool derecha;
    };
    // The window's size on a 1024 x 768 screen, its frame left in view.
    constexpr int kAnchoDivision = 14400;
    // At 96 dpi a pixel is 15 twips, so the two sizes come to 960 x 680 pixels before the window's
    // factor is applied.
    constexpr int kAltoDivision = 10200;

    // A width of 2 twips hides a column that carries the line's data.
    const ColumnaDivision kColumnasDivision[10] = {
        { " ", 2, 2, false },
        { "Descripción", 1850, 1450, false },
        { " ", 2, 2, true },
        { " ", 2, 2, false },
        { " ", 2, 2, false },
        { "Ct.", 320, 320, true },
        { "Precio", 600, 600, true },
        { " ", 2, 2, true },
        { "Importe", 600, 600, true },
        { " ", 2, 2, true },
    };

    // Source and part grids share the same ten columns and differ in widths alone, so one row
    // builder (celdas_division) serves both. Which columns are hidden is settled here; the later
    // resizing steps skip the hidden ones.
    QTableWidget* rejilla_division(QWidget* padre, const QString& nombre, bool origen)
    {
        auto* g = new QTableWidget(1, 10, padre);
        g->setObjectName(nombre);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        for (int c = 0; c < 10; ++c) {
            const ColumnaDivision& col = kColumnasDivision[c];
            auto* h = new QTableWidgetItem(QString::fromUtf8(col.cabecera));
            h->setTextAlignment(Qt::AlignCenter);
            g->setHorizontalHeaderItem(c, h);
            const int ancho = origen ? col.anchoOrigen : col.anchoParte;
            // Widths up to 2 twips become 0 and the column is hidden as well; the others are
            // converted, so 1850 twips give about 123 pixels at 96 dpi.
            g->setColumnWidth(c, ancho <= 2 ? 0 : twipsToPixels(ancho));
            g->setColumnHidden(c, ancho <= 2);
        }
        return g;
    }

    // The visible columns at their drawn width times the window's factor,
    // and never narrower than their header's caption.
    void ajusta_columnas_division(QTableWidget* g, bool origen, double factor)
    {
        // This comes before the loop below because sectionSizeHint measures each caption in the
        // header's current font; enlarging the font afterwards would leave columns too narrow for
        // their captions.
        if (factor > 1.0) {
            // The platform may give headers letters of their own.
            QFont cabecera = QApplication::font(g->horizontalHeader());
            cabecera.setPointSizeF(cabecera.pointSizeF() * factor);
            g->horizontalHeader()->setFont(cabecera);
        }
        for (int c = 0; c < 10; ++c) {
            const ColumnaDivision& col = kColumnasDivision[c];
            const int ancho = origen ? col.anchoOrigen : col.anchoParte;
            // The larger of two widths wins: "Ct." at factor 1.5 is 320 x 1.5 = 480 twips, 32
            // pixels at 96 dpi, but a caption that needs 38 pixels gets 38.
            if (ancho > 2)
                g->setColumnWidth(
                    c, std::max(twipsToPixels(ancho * factor), g->horizontalHeader()->sectionSizeHint(c)));
        }
        QHeaderView* filas = g->verticalHeader();
        // The row height also takes the larger of two values: a default of 30 pixels at factor 1.5
        // gives 45, while letters 44 pixels high would need 48 and win.
        filas->setDefaultSectionSize(std::max(int(filas->defaultSectionSize() * factor), g->fontMetrics().height() + 4));
    }

    // The texts of one row in the order of kColumnasDivision. There must be ten of them, since
    // muestra_rejilla indexes 0 to 9 without checking; a column added to the table needs its cell
    // here too.
    QStringList celdas_division(const LineaDivision& l, int16_t moneda)
    {
        // A blank row shows ten empty cells rather than zeros. A row without article and
        // description that does carry a quantity is still written out.
        if (l.vacia() && l.Cantidad == 0)
            return QStringList(10, QString());
        // A ticket with currency 0 has none of its own, so cost, price and amount are formatted in
        // the main currency.
        const int monedaPrecio = moneda == 0 ? estado().MonedaPrincipal : moneda;
        return { l.Articulo, l.Descripcion, formatea_valor(QVariant::fromValue(l.Coste), monedaPrecio), l.Talla,
            l.Color, formatea_valor(QVariant(l.Cantidad), tipo_valor::CantidadTicket),
            formatea_valor(QVariant::fromValue(l.Precio), monedaPrecio),
            formatea_valor(QVariant(l.Descuento), tipo_valor::Descuento),
            formatea_valor(QVariant::fromValue(l.Importe), monedaPrecio), formatea_valor(QVariant(l.IVA)) };
    }

} // namespace

// Builds and sizes the window without touching a ticket; that waits for Form_Activate, since
// CodigoBusqueda is read there. The order at the end matters: fonts before columns, columns before
// the window size, lists before their signal is connected.
frmDividirTicket::frmDividirTicket(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDividirTicket"));
    setWindowTitle(QStringLiteral("Dividir Ticket"));
    setModal(true);
    m_terminal = terminal_activo_ajustes();
    servicios.cobra = cobra_ticket_ventana;

    auto* rejilla = new QGridLayout(this);
    // Left column: the ticket, the source lines, the keyed quantity and keypad.
    auto* izquierda = new QGridLayout;
    izquierda->addWidget(new QLabel(QStringLiteral("Ticket:"), this), 0, 0);
    m_etiNumero = new QLabel(this);
    m_etiNumero->setObjectName(QStringLiteral("etiNumero"));
    izquierda->addWidget(m_etiNumero, 0, 1);
    izquierda->addWidget(new QLabel(QStringLiteral("Mesa:"), this), 0, 2);
    m_etiMesa = new QLabel(this);
    m_etiMesa->setObjectName(QStringLiteral("etiMesa"));
    izquierda->addWidget(m_etiMesa, 0, 3);
    m_gridArticulos = rejilla_division(this, QStringLiteral("gridArticulos"), true);
    izquierda->addWidget(m_gridArticulos, 1, 0, 1, 4);
    auto* subir = new QPushButton(QStringLiteral("▲"), this);
    subir->setObjectName(QStringLiteral("btnSubirLinea"));
    subir->setToolTip(QStringLiteral("Activar la línea superior en la lista de Artículos"));
    auto* bajar = new QPushButton(QStringLiteral("▼"), this);
    bajar->setObjectName(QStringLiteral("btnBajarLinea"));
    bajar->setToolTip(QStringLiteral("Activar la línea inferior en la lista de Artículos"));
    izquierda->addWidget(subir, 2, 0, 1, 2);
    izquierda->addWidget(bajar, 2, 2, 1, 2);
    connect(subir, &QPushButton::clicked, this, [this] { btnSubirLinea_Click(); });
    connect(bajar, &QPushButton::clicked, this, [this] { btnBajarLinea_Click(); });
    izquierda->addWidget(new QLabel(QStringLiteral("Cantidad"), this), 3, 0);
    m_txtCantidad = new QLineEdit(this);
    m_txtCantidad->setObjectName(QStringLiteral("txtCantidad"));
    // The field only mirrors m_division.cantidad(); quantities come in through the keypad buttons,
    // so typing here would change nothing in the division.
    m_txtCantidad->setReadOnly(true);
    izquierda->addWidget(m_txtCantidad, 3, 1, 1, 3);
    for (int d = 0; d <= 9; ++d) {
        auto* b = new QPushButton(QString::number(d), this);
        b->setObjectName(QStringLiteral("btn%1").arg(d));
        // Digits 1 to 9 fill three rows and 0 goes below them: 1 gives i = 0 (row 4, column 0), 9
        // gives i = 8 (row 6, column 2), 0 gives i = 9 (row 7, column 0), beside BORRAR, which
        // starts at column 1 of that row.
        const int i = d == 0 ? 9 : d - 1;
        izquierda->addWidget(b, 4 + i / 3, i % 3);
        connect(b, &QPushButton::clicked, this, [this, d] { btnNumero_Click(d); });
    }
    auto* borrar = new QPushButton(QStringLiteral("BORRAR"), this);
    borrar->setObjectName(QStringLiteral("Command1"));
    izquierda->addWidget(borrar, 7, 1, 1, 3);
    connect(borrar, &QPushButton::clicked, this, [this] { Command1_Click(); });
    rejilla->addLayout(izquierda, 0, 0, 4, 1);

    // The part count, the payment lists and the commands.
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Dividir en "), this));
    m_comDividir = new QComboBox(this);
    m_comDividir->setObjectName(QStringLiteral("comDividir"));
    arriba->addWidget(m_comDividir);
    arriba->addWidget(new QLabel(QStringLiteral("tickets"), this));
    arriba->addStretch();
    const std::pair<const char*, const char*> ordenes[] = { { "btnAutomatica", "División Automática" },
        { "btnLimpiar", "Limpiar" }, { "btnSalir", "Salir" }, { "btnTerminar", "Terminar" } };
    for (const auto& [nombre, texto] : ordenes) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QLatin1String(nombre));
        arriba->addWidget(b);
        const QString n = QLatin1String(nombre);
        // The name decides the action, and the last branch takes whatever is left. A new entry in
        // ordenes needs a branch of its own here, otherwise its button would finish the split.
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == u"btnAutomatica")
                btnAutomatica_Click();
            else if (n == u"btnLimpiar")
                btnLimpiar_Click();
            else if (n == u"btnSalir")
                btnSalir_Click();
            else
                btnTerminar_Click();
        });
    }
    rejilla->addLayout(arriba, 0, 1, 1, 2);

    // The panels: part grids 1 to 6 in two columns of three.
    static const char* const kRotulos[]
        = { "", "Mesa Aplazada >", "A Ticket 1 >", "A Ticket 2 >", "A Ticket 3 >", "A Ticket 4 >", "A Ticket 5 >" };
    for (int n = 1; n <= kPartesDivision; ++n) {
        auto* panel = new QGridLayout;
        if (n == 1)
            panel->addWidget(new QLabel(QStringLiteral("Aplazado en mesa actual"), this), 0, 0, 1, 3);
        if (n == 2)
            panel->addWidget(new QLabel(QStringLiteral("Cuentas a cobrar"), this), 0, 0, 1, 3);
        auto* b = new QPushButton(QString::fromUtf8(kRotulos[n]), this);
        b->setObjectName(QStringLiteral("btnTicket%1").arg(n));
        connect(b, &QPushButton::clicked, this, [this, n] { btnTicket_Click(n); });
        m_btnTicket[size_t(n)] = b;
        // New tickets are numbered from 1 although their parts start at 2, so part n shows n - 1;
        // part 1 stays on the table and has no number.
        m_label6[size_t(n)] = new QLabel(n == 1 ? QString()
                : n == 2                        ? QStringLiteral("1")
                                                : QStringLiteral(" %1").arg(n - 1),
            this);
        m_comFP[size_t(n)] = new QComboBox(this);
        m_comFP[size_t(n)]->setObjectName(QStringLiteral("comFPTicket%1").arg(n));
        m_etiTotal[size_t(n)] = new QLabel(this);
        m_etiTotal[size_t(n)]->setObjectName(QStringLiteral("etiTotalTicket%1").arg(n));
        m_gridTicket[size_t(n)] = rejilla_division(this, QStringLiteral("gridTicket%1").arg(n), false);
        panel->addWidget(b, 1, 0);
        panel->addWidget(m_label6[size_t(n)], 1, 1);
        panel->addWidget(m_comFP[size_t(n)], 1, 2);
        panel->addWidget(m_gridTicket[size_t(n)], 2, 0, 1, 3);
        panel->addWidget(m_etiTotal[size_t(n)], 3, 2);
        // Parts run down the first column and then the second: part 1 lands at row 1, column 1,
        // part 3 at row 3, column 1, part 4 at row 1, column 2. Column 0 belongs to the source
        // side.
        rejilla->addLayout(panel, 1 + (n - 1) % 3, 1 + (n - 1) / 3);
    }
    // The connections keep references to the grids inside m_division, so those objects must stay
    // in place while the window lives; their rows may be replaced freely.
    sigue_seleccion(m_gridArticulos, m_division.origen);
    for (int n = 1; n <= kPartesDivision; ++n)
        sigue_seleccion(m_gridTicket[size_t(n)], m_division.parte[size_t(n)]);
    // Without tracking, Qt sends mouse moves only while a button is down, and mouseMoveEvent would
    // not clear the status message on a plain move.
    setMouseTracking(true);

    // Drawn for 1024 x 768: on a larger touch screen (the room the ticket
    // screen was given, or the screen it opens on) the same window, bigger,
    // its letters, columns and rows alike.
    const QRect pantalla = screenArea(this);
    m_factor = factor_sala_tactil(
        sala_pantalla(estado().AnchoPantallaTpv, estado().AltoPantallaTpv, pixelsToTwips(pantalla.size())));
    // The enlarged font must be set before the columns are adjusted, because their row heights and
    // caption widths are measured from it.
    if (m_factor > 1.0) {
        QFont letra = font();
        letra.setPointSizeF(letra.pointSizeF() * m_factor);
        setFont(letra);
    }
    ajusta_columnas_division(m_gridArticulos, true, m_factor);
    for (int n = 1; n <= kPartesDivision; ++n)
        ajusta_columnas_division(m_gridTicket[size_t(n)], false, m_factor);
    // The drawn size times the factor, raised to what the layout needs and then cut to the screen,
    // so the screen has the last word. At factor 1.25 the start is 18000 x 12750 twips, 1200 x 850
    // pixels at 96 dpi.
    QSize tamano = QSize(twipsToPixels(kAnchoDivision * m_factor), twipsToPixels(kAltoDivision * m_factor))
                       .expandedTo(minimumSizeHint());
    if (!pantalla.isEmpty())
        tamano = tamano.boundedTo(pantalla.size());
    resize(tamano);

    // The lists are filled before currentIndexChanged is connected: adding the first entry to an
    // empty list already changes its index and would run comDividir_Click halfway. The direct call
    // after the connection then applies the starting count once.
    prepara_division();
    connect(m_comDividir, &QComboBox::currentIndexChanged, this, [this] { comDividir_Click(); });
    comDividir_Click();
}

frmDividirTicket::~frmDividirTicket() = default;

// Common path of the actions on the division. A handler may open messages or payment windows that
// keep processing events, which is how a second press can arrive before the first has ended. An
// exception is shown and the redraw still follows, so the grids match whatever state the division
// was left in.
template <typename F> void frmDividirTicket::ejecuta(F&& f)
{
    // Presses that arrive while a handler runs are dropped.
    if (m_ocupado)
        return;
    m_ocupado = true;
    try {
        f();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    m_ocupado = false;
    // The busy mark is already cleared here; during the redraw it is m_mostrando that keeps
    // sigue_seleccion quiet.
    muestra();
}

// Carries the user's pick in a grid over to the division, whose moves work on the selected row.
void frmDividirTicket::sigue_seleccion(QTableWidget* g, RejillaDivision& r)
{
    connect(g, &QTableWidget::currentCellChanged, this, [this, &r](int fila) {
        // The row is -1 when the table has no current cell. The upper bound is needed because a
        // part grid shows parte_mostrada, which can hold one row more than the stored part when a
        // unit is set apart for the remainder.
        if (!m_ocupado && !m_mostrando && fila >= 0 && fila < int(r.filas.size()))
            r.seleccionada = fila;
    });
}

void frmDividirTicket::eliminar_articulo(int fila)
{
    ejecuta([this, fila] { m_division.eliminar_articulo(fila); });
}

void frmDividirTicket::nueva_linea_ticket(int n)
{
    // Parts are indexed 1 to 6 and index 0 is unused, so any other number is ignored instead of
    // reaching the array.
    if (n >= 1 && n <= kPartesDivision)
        ejecuta([this, n] { m_division.nueva_linea_ticket(n); });
}

void frmDividirTicket::mouseMoveEvent(QMouseEvent* e)
{
    borra_mensaje_estado();
    QDialog::mouseMoveEvent(e);
}

// Fills the part count and the payment lists. Index 0 is the entry "2", which agrees with the
// count the division starts with.
void frmDividirTicket::prepara_division()
{
    m_comDividir->clear();
    for (int n = 2; n <= kPartesDivision; ++n)
        m_comDividir->addItem(QString::number(n));
    m_comDividir->setCurrentIndex(0);
    // These two remain as the choice when the payment methods cannot be read: the assignment
    // happens only after the call has returned, so the window still opens with usable lists.
    QStringList formas { QStringLiteral("Efectivo"), QStringLiteral("Tarjeta") };
    try {
        formas = DivisionTicket::formas_pago_division();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    for (int n = 1; n <= kPartesDivision; ++n) {
        m_comFP[size_t(n)]->clear();
        m_comFP[size_t(n)]->addItems(formas);
        m_comFP[size_t(n)]->setCurrentIndex(0);
    }
}

void frmDividirTicket::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // In the middle of the screen it opens on, the first time.
    if (const QRect g = screenArea(this); !m_cargado && !g.isEmpty())
        move(g.x() + std::max(0, (g.width() - width()) / 2), g.y() + std::max(0, (g.height() - height()) / 2));
    // This must follow the centring, which relies on m_cargado still being false the first time;
    // Form_Activate sets it.
    Form_Activate();
}

void frmDividirTicket::Form_Activate()
{
    // The lines load once per opening: a later activation (after a payment
    // window or a message) keeps the moves made.
    if (m_cargado || CodigoBusqueda.isEmpty())
        return;
    // Set before anything can fail or open a message, so that an activation arriving in the
    // meantime does not start a second load.
    m_cargado = true;
    try {
        const int32_t numero = texto_a_long(CodigoBusqueda);
        // The ticket is taken first and checked afterwards, so the state examined is that of a
        // ticket already held here and not one another terminal could still take in between.
        const BloqueoDivision b = toma_ticket_division(numero, m_terminal);
        if (!b.concedido) {
            msgBox(texto_ticket_en_uso(b.otro));
            rehusa_apertura(this);
            return;
        }
        // False when this terminal already held the ticket before the window opened; done then
        // leaves that hold alone.
        m_tomado = b.tomado;
        // The screen may have shown the ticket parked after another terminal
        // charged it.
        const EstadoTicketGuardado e = comprueba_ticket_guardado(base_empresa_abierta(), numero, m_terminal, true);
        // A ticket whose sale is an invoice is not shared out: said before
        // a line is moved, in the invoice's words also when it was charged.
        const std::vector<int32_t> facturas = e.aceptado() || e.rechazo == RechazoTicket::Cobrado
            ? documentos::facturas_de_venta_ticket(base_empresa_abierta(), numero)
            : std::vector<int32_t> {};
        // Nor one whose kitchen send or slip is not settled: said before the
        // person builds a split that the finish would refuse.
        const QString cocina
            = e.aceptado() && facturas.empty() ? rechazo_division_cocina(base_empresa_abierta(), numero) : QString();
        if (!e.aceptado() || !facturas.empty() || !cocina.isEmpty()) {
            // Released with the number read above, because m_division has none until carga runs.
            // The mark is cleared first, so done does not release the ticket a second time.
            if (m_tomado) {
                m_tomado = false;
                // Its refusal is said whatever the release meets.
                try {
                    libera_ticket_division(numero, m_terminal);
                } catch (const std::exception& ex) {
                    muestra_error(ex);
                }
            }
            // The kitchen question is asked only when the other checks passed, so a text here
            // means it is the sole reason. Otherwise an invoice is named ahead of the general
            // refusal.
            if (!cocina.isEmpty())
                avisa_division_cocina(cocina);
            else
                msgBox(facturas.empty()
                        ? texto_rechazo_division(e)
                        : documentos::texto_ticket_en_factura(numero, facturas, documentos::UsoTicketFacturado::Dividir));
            rehusa_apertura(this);
            return;
        }
        if (m_division.carga(numero)) {
            m_etiNumero->setText(CodigoBusqueda);
            m_etiMesa->setText(m_division.mesa());
        }
    } catch (const std::exception& e) {
        // A window that could not load closes itself. Opening takes the
        // ticket for this terminal, a write: its failure is told even when
        // the loss of the server was told already.
        muestra_error_guardado(e);
        rehusa_apertura(this);
        return;
    }
    muestra();
    m_comDividir->setFocus();
}

// Salir, Ctrl+S, Escape and a completed finish all pass through here, since QDialog's accept and
// reject call done. That makes it the one place for giving things back on closing.
void frmDividirTicket::done(int r)
{
    // A finish whose write is still unknown may have stored the new tickets
    // it held for their charge: none is charged here now.
    if (m_division.incierta)
        suelta_partes_division(std::exchange(m_division.incierta, std::nullopt)->nuevos, m_terminal);
    if (m_tomado) {
        // Cleared before the release is tried, so a failure or a second pass through done does not
        // repeat it.
        m_tomado = false;
        // A release that meets a loss is made when the server answers
        // again: nothing was being saved, and the loss is told as any.
        try {
            libera_ticket_division(m_division.numero(), m_terminal);
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
    QDialog::done(r);
}

// Lowering the count hides parts without emptying them: going from 4 to 3 keeps the rows of part
// 4, which return when the count is raised again and otherwise stay on the parked ticket at the
// finish.
void frmDividirTicket::comDividir_Click()
{
    m_division.pon_partes(int(texto_a_entero(m_comDividir->currentText())));
    muestra();
}

// Button 1 sends all the source lines to the table's part in one press; the others send just the
// selected line, or the keyed quantity of it.
void frmDividirTicket::btnTicket_Click(int n)
{
    ejecuta([this, n] {
        if (n == 1)
            m_division.mueve_todo_a_parte1();
        else
            m_division.mueve_a_parte(n);
    });
}

void frmDividirTicket::btnNumero_Click(int digito)
{
    ejecuta([this, digito] { m_division.pulsa_digito(digito); });
}

void frmDividirTicket::Command1_Click()
{
    ejecuta([this] { m_division.borra_cantidad(); });
}

void frmDividirTicket::btnSubirLinea_Click()
{
    ejecuta([this] { m_division.sube_linea(); });
}

void frmDividirTicket::btnBajarLinea_Click()
{
    ejecuta([this] { m_division.baja_linea(); });
}

// Each part keeps the whole quantity and the price is what gets shared: one unit at 10,00 euros in
// three parts becomes 3,33, 3,33 and 3,34.
void frmDividirTicket::btnAutomatica_Click()
{
    ejecuta([this] { m_division.division_automatica(); });
}

void frmDividirTicket::btnLimpiar_Click()
{
    ejecuta([this] { m_division.recarga(); });
}

void frmDividirTicket::btnSalir_Click() { reject(); }

void frmDividirTicket::btnTerminar_Click()
{
    // No ticket has been loaded, so there is nothing to confirm or write.
    if (m_division.numero() == 0)
        return;
    // The payment methods are copied just before the finish, which starts each payment window on
    // them. Any answer but Fallido closes the window, including NoConfirmado, where nothing was
    // written. accept leads to done, so the ticket is given back while the handler is still
    // running.
    ejecuta([this] {
        for (int n = 1; n <= kPartesDivision; ++n)
            m_division.FormaPago[size_t(n)] = m_comFP[size_t(n)] ? m_comFP[size_t(n)]->currentText() : QString();
        // A failed write leaves the moves in the grids to try again or leave.
        if (termina_division(m_division, m_terminal, servicios) != FinDivision::Fallido)
            accept();
    });
}

void frmDividirTicket::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+S is the shortcut of Salir, not a save: it closes the window and drops the moves made.
    if (e->key() == Qt::Key_S && (e->modifiers() & Qt::ControlModifier)) {
        e->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Rewrites a grid from its rows. setItem hands each new item to the table, which deletes the one
// it replaces, so redrawing again and again does not pile items up.
void frmDividirTicket::muestra_rejilla(QTableWidget* g, const RejillaDivision& r)
{
    g->setRowCount(int(r.filas.size()));
    for (int f = 0; f < int(r.filas.size()); ++f) {
        const QStringList celdas = celdas_division(r.filas[size_t(f)], m_division.moneda());
        for (int c = 0; c < 10; ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            item->setTextAlignment((kColumnasDivision[c].derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            g->setItem(f, c, item);
        }
    }
    // A column widens to what it holds (an amount, a long description).
    for (int c = 0; c < 10; ++c) {
        if (g->isColumnHidden(c))
            continue;
        // Columns grow and do not shrink back: at 40 pixels, contents needing 55 widen the column
        // to 55, and contents needing 30 leave it as it was. This keeps the scaled minimum widths
        // and stops columns jumping between redraws.
        const int ancho = g->columnWidth(c);
        g->resizeColumnToContents(c);
        if (g->columnWidth(c) < ancho)
            g->setColumnWidth(c, ancho);
    }
    // Fires currentCellChanged, which sigue_seleccion ignores because m_mostrando is set by
    // muestra.
    g->selectRow(r.seleccionada);
}

// Redraws all six parts after any change, not just the one touched: the last part with rows
// absorbs the rounding remainder, so a move into one part can alter the prices shown in another.
void frmDividirTicket::muestra()
{
    // Filling the grids moves their current cell: that is no pick of the user.
    m_mostrando = true;
    // The guard resets the mark even when formatting or reckoning throws; left set, it would make
    // the grids ignore the user's picks from then on.
    const auto fin = qScopeGuard([this] { m_mostrando = false; });
    muestra_rejilla(m_gridArticulos, m_division.origen);
    m_txtCantidad->setText(m_division.cantidad());
    for (int n = 1; n <= kPartesDivision; ++n) {
        // Each part as it will be written and charged.
        const RejillaDivision r = m_division.parte_mostrada(n);
        muestra_rejilla(m_gridTicket[size_t(n)], r);
        // The total is what the part is charged, tip included, so it can exceed the sum of the
        // amounts in the grid. A part without lines shows an empty label instead of a zero.
        m_etiTotal[size_t(n)]->setText(r.sin_lineas()
                ? QString()
                : formatea_valor(QVariant::fromValue(m_division.cobro_parte(n)), tipo_valor::Total));
        // The part count alone decides this, so a part within it is shown even while it is empty
        // and can receive lines.
        const bool visible = n <= m_division.partes();
        for (QWidget* w : { static_cast<QWidget*>(m_gridTicket[size_t(n)]),
                 static_cast<QWidget*>(m_btnTicket[size_t(n)]), static_cast<QWidget*>(m_comFP[size_t(n)]),
                 static_cast<QWidget*>(m_etiTotal[size_t(n)]), static_cast<QWidget*>(m_label6[size_t(n)]) }) {
            w->setVisible(visible);
            w->setEnabled(visible);
        }
    }
}

} // namespace vq::pos
