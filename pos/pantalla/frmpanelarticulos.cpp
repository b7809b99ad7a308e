/*
 * Fills a tab widget with one family's articles and passes presses on them to the ticket. A family
 * press reaches carga_articulos_familia, which sets the ticket's family state, hides the cells of
 * the previous load, reads the articles and places them page by page. Cells are found by object
 * name through m_posiciones and m_controles, so a later load refills the same widgets. Article
 * presses go through a queue to the pulsar_articulo callback, while arrow presses only turn the
 * page. The pages must exist before a load, which the constructor ensures with the default layout.
 */
#include "pos/pantalla/frmpanelarticulos.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/formato.h"
#include "platform/twips.h"
#include "pos/pantalla/frmpanelfamilias.h"
#include "pos/ticket/ticketpantalla.h"

#include <QTabBar>

namespace vq::pos {

namespace {

    // Margin under an article caption at the foot of its cell.
    constexpr int kPieTituloArticulo = 25;

    bool es_celda_del_panel_articulos(const QString& nombre)
    {
        return nombre.startsWith(QStringLiteral("btnArticulo"))
            || nombre.startsWith(QStringLiteral("btnFlechaSiguiente"))
            || nombre.startsWith(QStringLiteral("btnFlechaAnterior"));
    }

} // namespace

PanelArticulos::PanelArticulos(QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("tabArticulos"));
    tabBar()->hide();
    pon_disposicion(m_disposicion);
}

void PanelArticulos::pon_disposicion(const DisposicionArticulos& d)
{
    // The values are stored even when cells exist, but the page count is then left alone, because
    // deleting a page would delete its child cells and leave dangling pointers in m_controles.
    m_disposicion = d;
    if (!m_controles.empty())
        return; // the pages already hold cells
    const int paginas = paginas_articulos(d.FactorAncho);
    while (count() > paginas) {
        QWidget* w = widget(count() - 1);
        removeTab(count() - 1);
        // removeTab only takes the page out of the tab widget; the page itself must be deleted
        // here.
        delete w;
    }
    while (count() < paginas) {
        auto* pagina = new QWidget(this);
        pagina->setObjectName(QStringLiteral("paginaArticulos%1").arg(count()));
        addTab(pagina, QStringLiteral(" "));
    }
    m_paginas.clear();
    for (int i = 0; i < count(); ++i)
        m_paginas.push_back(widget(i));
}

void PanelArticulos::enlaza_ticket(TicketPantalla* ticket)
{
    // The callback keeps the bare pointer, so the ticket must outlive the link or be unlinked with
    // nullptr. Without a ticket, presses are still taken from the queue but go nowhere.
    m_ticket = ticket;
    if (ticket)
        pulsar_articulo = [ticket](const QString& referencia) { ticket->pulsar_articulo(referencia); };
    else
        pulsar_articulo = nullptr;
}

int16_t PanelArticulos::indice_control(const QString& nombre) const { return m_posiciones.value(nombre, kSinControl); }

CeldaTactil* PanelArticulos::control(int16_t indice) const
{
    // The not-found index 9999 lies beyond the list while it holds fewer than 10000 cells, so
    // celda gives nullptr for an unknown name.
    return indice >= 0 && indice < int(m_controles.size()) ? m_controles[size_t(indice)] : nullptr;
}

CeldaTactil* PanelArticulos::celda(const QString& nombre) const { return control(indice_control(nombre)); }

CeldaTactil* PanelArticulos::toma_celda(const QString& nombre, int pagina)
{
    // A cell that already exists stays on the page it was made on; pagina counts only at its
    // creation.
    if (CeldaTactil* c = celda(nombre))
        return c;
    auto* c = new CeldaTactil(m_paginas[size_t(pagina)]);
    c->setObjectName(nombre);
    c->hide();
    // The position is taken before push_back, so it equals the index the cell is about to get: the
    // first cell gets 0.
    m_posiciones.insert(nombre, int16_t(m_controles.size()));
    m_controles.push_back(c);
    if (nombre.startsWith(QStringLiteral("btnArticulo")))
        connect(c, &CeldaTactil::pulsada, this, [this, c] { pulsa_articulo(c); });
    else
        connect(c, &CeldaTactil::pulsada, this,
            [this, c, paso = nombre.startsWith(QStringLiteral("btnFlechaSiguiente")) ? 1 : -1] {
                pulsa_flecha(c, paso);
            });
    return c;
}

void PanelArticulos::carga_articulos_familia(const QString& codigo, CeldaTactil* familia)
{
    // Stays 0 when the code's conversion assigns nothing.
    int32_t familiaActual = 0;
    paso([&] { familiaActual = texto_a_long(codigo); });
    if (m_ticket)
        m_ticket->FamiliaActual = familiaActual;

    // Cells outlive a load: after 20 articles, a family of 5 reuses cells 1 to 5, and 6 to 20 must
    // stay hidden.
    for (CeldaTactil* c : m_controles)
        if (es_celda_del_panel_articulos(c->objectName()))
            c->hide();

    const bool combinada = familia_combinada(codigo);
    if (m_ticket) {
        m_ticket->ModoCombinado = combinada;
        m_ticket->PermitirCombinar = combinada;
        m_ticket->NuevaLineaCombinada = combinada;
    }

    if (familia)
        paso([&] { marca_familia(familia); });

    const std::vector<ArticuloPanel> articulos = lee_articulos_familia(codigo);
    for (const BotonPanel& b : dispone_panel_articulos(int(articulos.size()), count())) {
        setCurrentIndex(b.celda.pagina);
        CeldaTactil* c = toma_celda(b.nombre, b.celda.pagina);
        // A negative familia marks a page arrow; otherwise it is the zero-based index into
        // articulos.
        if (b.familia < 0) {
            paso([&] {
                dibuja_flecha_articulos(c, int16_t(b.celda.fila), b.celda.columna,
                    b.siguiente ? QStringLiteral("Siguiente") : QStringLiteral("Anterior"), m_disposicion);
            });
        } else {
            paso([&] { coloca_articulo(c, b.celda, articulos[size_t(b.familia)]); });
        }
    }

    // Button names count from 1, unlike the vector. Article cells are hidden while being placed
    // and shown only here, once the whole layout is done.
    for (size_t i = 1; i <= articulos.size(); ++i) {
        if (CeldaTactil* c = celda(nombre_boton_articulo(int(i)))) {
            c->show();
            c->raise();
            c->update();
        }
    }
    setCurrentIndex(0);
}

void PanelArticulos::coloca_articulo(CeldaTactil* c, const CeldaPanel& celda, const ArticuloPanel& a)
{
    c->hide();
    // The reference first: a cell never carries the article of an earlier load.
    c->tag = a.referencia;
    c->setToolTip(tooltip_articulo(a));
    const RectTwips r = geometria_articulo(celda.fila, celda.columna, m_disposicion);
    c->setGeometry(rectFromTwips(r.left, r.top, r.width, r.height));
    dibuja_cara_tactil(c, a, a.descripcionCorta, kPieTituloArticulo);
}

void PanelArticulos::marca_familia(CeldaTactil* familia)
{
    const QString centrada = dime_campo_tabla(
        QStringLiteral("Familias"), familia->tag, QStringLiteral("Descripcion Centrada"), false, false);
    const QString nombre
        = dime_campo_tabla(QStringLiteral("Familias"), familia->tag, QStringLiteral("Nombre"), false, false);
    // The caption is bold when the field's text equals the formatted form of true, so both sides
    // must use the same formatting.
    marca_titulo_tactil(familia, nombre, centrada == formatea_valor(true));
}

void PanelArticulos::pulsa_articulo(CeldaTactil* boton)
{
    // The reference is the one the pressed cell shows now. A press that comes
    // while the line entry is still at work on an earlier one (it lets
    // events run) waits its turn and is entered after it.
    m_pendientes.push_back(boton->tag);
    // A nested press only queues its reference; the outer call's loop picks it up. If B and C are
    // pressed while A is being entered, the order stays A, B, C.
    if (m_pulsando)
        return;
    m_pulsando = true;
    while (!m_pendientes.empty()) {
        // Copied before pop_front, which destroys the queue's own string.
        const QString referencia = m_pendientes.front();
        m_pendientes.pop_front();
        try {
            if (pulsar_articulo)
                pulsar_articulo(referencia);
        } catch (const std::exception&) {
            // The line entry ends quietly on its own errors.
        }
    }
    m_pulsando = false;
}

void PanelArticulos::pulsa_flecha(CeldaTactil* flecha, int paso)
{
    try {
        pulsa_flecha_tactil(this, flecha, paso);
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
}

void enlaza_paneles_ticket(PanelFamilias& familias, PanelArticulos& articulos, TicketPantalla& ticket)
{
    articulos.enlaza_ticket(&ticket);
    // The panel is the connection's context object, so the link ends when either panel is
    // destroyed.
    QObject::connect(&familias, &PanelFamilias::familiaElegida, &articulos,
        [&familias, &articulos](const QString& codigo, const QString& boton) {
            try {
                articulos.carga_articulos_familia(codigo, familias.celda(boton));
            } catch (const std::exception& e) {
                muestra_error_lectura(e);
            }
        });
}

void carga_articulos_primera_familia(PanelFamilias& familias, PanelArticulos& articulos)
{
    CeldaTactil* primera = familias.celda(QStringLiteral("btnFamilia001"));
    // isHidden tells whether the button itself was hidden, so the test also works before the
    // window is on screen.
    if (!primera || primera->isHidden())
        return;
    try {
        articulos.carga_articulos_familia(primera->tag);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

} // namespace vq::pos
