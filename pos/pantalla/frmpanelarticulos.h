#pragma once
// The article panel widget of the ticket screen (tabArticulos): the chosen
// family's articles as touch cells on pages of 4 rows by 7 columns, with
// page arrows between the pages. Cells are made the first time a load needs
// them and reused for the screen's life. A press on a cell hands the
// article it shows to the line entry.

#include "pos/pantalla/celdatactil.h"
#include "pos/pantalla/panelarticulos.h"

#include <QHash>
#include <QTabWidget>
#include <deque>
#include <functional>
#include <vector>

namespace vq::pos {

class PanelFamilias;
class TicketPantalla;

class PanelArticulos : public QTabWidget {
    Q_OBJECT
public:
    explicit PanelArticulos(QWidget* parent = nullptr);

    // The screen's layout values; the number of pages follows FactorAncho.
    // Given once, before the first load.
    void pon_disposicion(const DisposicionArticulos& d);
    const DisposicionArticulos& disposicion() const { return m_disposicion; }

    // The ticket whose line entry takes the presses and whose family state
    // (FamiliaActual and the combination flags) the load sets.
    void enlaza_ticket(TicketPantalla* ticket);
    // Where a press hands its article; enlaza_ticket sets it to the ticket's
    // pulsar_articulo.
    std::function<void(const QString&)> pulsar_articulo;

    // Fills the pages with the family's articles and shows page 0. familia:
    // the family button that was pressed, which is marked with a bold
    // caption; none at the screen's first activation.
    void carga_articulos_familia(const QString& codigo, CeldaTactil* familia = nullptr);

    // The position of the panel's control of that name (letter case
    // counts) in the order the cells were made, or 9999.
    int16_t indice_control(const QString& nombre) const;
    CeldaTactil* control(int16_t indice) const;
    // The cell of that name, or nullptr.
    CeldaTactil* celda(const QString& nombre) const;
    int controles() const { return int(m_controles.size()); }

    // The press handlers: an article cell hands on its own tag; an arrow
    // turns one page forward (paso 1) or back (-1).
    void pulsa_articulo(CeldaTactil* boton);
    void pulsa_flecha(CeldaTactil* flecha, int paso);

private:
    CeldaTactil* toma_celda(const QString& nombre, int pagina);
    void coloca_articulo(CeldaTactil* c, const CeldaPanel& celda, const ArticuloPanel& a);
    void marca_familia(CeldaTactil* familia);

    DisposicionArticulos m_disposicion;
    TicketPantalla* m_ticket = nullptr;
    std::vector<QWidget*> m_paginas;
    std::vector<CeldaTactil*> m_controles; // in the order they were made
    QHash<QString, int16_t> m_posiciones; // each cell's name to its position
    std::deque<QString> m_pendientes; // presses waiting for the line entry
    bool m_pulsando = false;
};

// Connects the family panel, the article panel and the ticket: a family
// press loads its articles (marking the pressed button), an article press
// goes to the ticket's line entry.
void enlaza_paneles_ticket(PanelFamilias& familias, PanelArticulos& articulos, TicketPantalla& ticket);
// The screen's first activation: the articles of the first family button
// when it is shown (nothing marked); otherwise no article page is loaded.
void carga_articulos_primera_familia(PanelFamilias& familias, PanelArticulos& articulos);

} // namespace vq::pos
