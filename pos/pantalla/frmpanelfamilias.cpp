/*
 * Builds a tabbed panel of touch cells whose tab bar is hidden, so pages change through its arrow
 * cells or from code. Cells are made on first use and found again by object name. A load hides
 * them all, draws the ones the current layout asks for and shows the family cells. A press then
 * either emits familiaElegida or turns the page.
 */
#include "pos/pantalla/frmpanelfamilias.h"

#include "platform/twips.h"

#include <QTabBar>

namespace vq::pos {

PanelFamilias::PanelFamilias(QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("tabFamilias"));
    tabBar()->hide();
    // The loop below indexes this list up to kPaginasFamilias, so the list needs at least that
    // many names.
    const char* marcos[] = { "Frame14", "Frame16", "Frame19", "Frame21", "Frame1", "Frame15", "Frame17" };
    for (int i = 0; i < kPaginasFamilias; ++i) {
        m_paginas[size_t(i)] = new QWidget(this);
        m_paginas[size_t(i)]->setObjectName(QString::fromUtf8(marcos[i]));
        addTab(m_paginas[size_t(i)], QString::number(i));
    }
}

CeldaTactil* PanelFamilias::celda(const QString& nombre) const { return findChild<CeldaTactil*>(nombre); }

CeldaTactil* PanelFamilias::toma_celda(const QString& nombre, int pagina)
{
    CeldaTactil* c = celda(nombre);
    // A cell is created and connected only once. A second load reuses it, so a press never fires
    // twice, and pagina counts only at creation.
    if (!c) {
        c = new CeldaTactil(m_paginas[size_t(pagina)]);
        c->setObjectName(nombre);
        c->hide();
        if (nombre.startsWith(QStringLiteral("btnFamilia")))
            connect(c, &CeldaTactil::pulsada, this, [this, c] { emit familiaElegida(c->tag, c->objectName()); });
        else
            connect(c, &CeldaTactil::pulsada, this,
                [this, c, siguiente = nombre.startsWith(QStringLiteral("btnFamSiguiente"))] {
                    pulsa_flecha(c, siguiente);
                });
    }
    return c;
}

void PanelFamilias::carga_familias(double factorAncho, double factorAlto)
{
    // Cells left from a longer earlier list must not stay visible: after 12 families and then 9,
    // btnFamilia010 to btnFamilia012 remain hidden.
    for (CeldaTactil* c : findChildren<CeldaTactil*>())
        c->hide();
    const std::vector<FamiliaPanel> familias = lee_familias_panel();
    for (const BotonPanel& b : dispone_panel_familias(int(familias.size()))) {
        setCurrentIndex(b.celda.pagina);
        CeldaTactil* c = toma_celda(b.nombre, b.celda.pagina);
        if (b.familia < 0) {
            dibuja_flecha_familias(c, int16_t(b.celda.fila), b.celda.columna,
                b.siguiente ? QStringLiteral("Siguiente") : QStringLiteral("Anterior"), float(factorAncho),
                float(factorAlto));
        } else {
            const RectTwips r = geometria_celda(b.celda.fila, b.celda.columna, factorAncho, factorAlto);
            c->setGeometry(rectFromTwips(r.left, r.top, r.width, r.height));
            const FamiliaPanel& f = familias[size_t(b.familia)];
            // The press handler reads the tag when pressed, so a redraw needs no new connection.
            c->tag = f.codigo;
            c->setToolTip(tooltip_familia(f.nombre));
            dibuja_cara_tactil(c, f, f.nombre, 0);
        }
    }
    for (size_t n = 1; n <= familias.size(); ++n)
        if (CeldaTactil* c = celda(QStringLiteral("btnFamilia%1").arg(n, 3, 10, QLatin1Char('0'))))
            c->show();
    setCurrentIndex(0);
}

void PanelFamilias::pulsa_flecha(CeldaTactil* flecha, bool siguiente)
{
    pulsa_flecha_tactil(this, flecha, siguiente ? 1 : -1);
}

} // namespace vq::pos
