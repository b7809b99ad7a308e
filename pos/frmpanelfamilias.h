#pragma once
// The family panel widget of the ticket screen: seven pages of touch cells,
// one per family or page arrow, each drawn once into its own image. The
// ticket screen places it and connects familiaElegida to its article panel.

#include "pos/panelfamilias.h"

#include <QImage>
#include <QTabWidget>
#include <QWidget>

namespace vq::pos {

// One touch cell: a drawn image, a tag and a press.
class CeldaFamilia : public QWidget {
    Q_OBJECT
public:
    explicit CeldaFamilia(QWidget* parent = nullptr);

    QString tag;
    QImage imagen;
    bool borde = false;

signals:
    void pulsada();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
};

class PanelFamilias : public QTabWidget {
    Q_OBJECT
public:
    explicit PanelFamilias(QWidget* parent = nullptr);

    // Builds every button from [Familias] (once per screen; a second call
    // redraws them).
    void carga_familias(double factorAncho, double factorAlto);
    // The cell of that name, or nullptr.
    CeldaFamilia* celda(const QString& nombre) const;
    // A press on an arrow: border, 80 ms pause, next or previous page.
    void pulsa_flecha(CeldaFamilia* flecha, bool siguiente);

signals:
    void familiaElegida(const QString& codigo);

private:
    CeldaFamilia* toma_celda(const QString& nombre, int pagina);
    void dibuja_familia(CeldaFamilia* c, const FamiliaPanel& f, const RectTwips& r);
    void dibuja_flecha(CeldaFamilia* c, bool siguiente, const RectTwips& r);

    std::array<QWidget*, kPaginasFamilias> m_paginas {};
};

} // namespace vq::pos
