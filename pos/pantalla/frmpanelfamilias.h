#pragma once
// The family panel widget of the ticket screen: seven pages of touch cells,
// one per family or page arrow, each drawn once into its own image. The
// ticket screen places it and connects familiaElegida to its article panel.

#include "pos/pantalla/celdatactil.h"
#include "pos/pantalla/panelfamilias.h"

#include <QTabWidget>
#include <array>

namespace vq::pos {

class PanelFamilias : public QTabWidget {
    Q_OBJECT
public:
    explicit PanelFamilias(QWidget* parent = nullptr);

    // Builds every button from [Familias] (once per screen; a second call
    // redraws them).
    void carga_familias(double factorAncho, double factorAlto);
    // The cell of that name, or nullptr.
    CeldaTactil* celda(const QString& nombre) const;
    // A press on an arrow: border, 80 ms pause, next or previous page.
    void pulsa_flecha(CeldaTactil* flecha, bool siguiente);

signals:
    // A family button was pressed: its family's code and the button's name.
    void familiaElegida(const QString& codigo, const QString& boton);

private:
    CeldaTactil* toma_celda(const QString& nombre, int pagina);

    std::array<QWidget*, kPaginasFamilias> m_paginas {};
};

} // namespace vq::pos
