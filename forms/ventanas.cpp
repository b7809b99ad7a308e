#include "forms/ventanas.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <cmath>

namespace vq {

bool asigna_fuente_barra(QWidget* barra, const QFont& fuente)
{
    if (!barra)
        return false;
    QToolBar* destino = qobject_cast<QToolBar*>(barra);
    if (!destino)
        destino = barra->findChild<QToolBar*>();
    if (!destino)
        return false;
    QFont f = fuente;
    f.setPointSize(std::max(1, int(std::lround(fuente.pointSizeF()))));
    destino->setFont(f);
    destino->adjustSize();
    return true;
}

InfoCombo dime_info_combo(QComboBox* combo)
{
    QStyleOptionComboBox o;
    o.initFrom(combo);
    o.editable = combo->isEditable();
    InfoCombo r;
    r.elemento = combo->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, combo);
    r.boton = combo->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, combo);
    r.lista = combo->view();
    return r;
}

InfoScroll dime_info_scroll_horizontal(QWidget* ventana)
{
    InfoScroll r;
    auto* area = qobject_cast<QAbstractScrollArea*>(ventana);
    if (!area)
        return r;
    const QScrollBar* b = area->horizontalScrollBar();
    r.minimo = b->minimum();
    r.maximo = b->maximum() + b->pageStep(); // as the classic bar: the whole extent
    r.pagina = b->pageStep();
    r.posicion = b->value();
    return r;
}

int32_t mide_ancho_texto_combo(QComboBox* combo, const QString& texto)
{
    try {
        if (!combo)
            return 0;
        return QFontMetrics(combo->font()).horizontalAdvance(texto) - 50;
    } catch (const std::exception&) {
        return 0;
    }
}

void ajusta_ancho_lista_combo(QComboBox* combo)
{
    QString mas_larga;
    int largo = 0;
    for (int i = 0; i < combo->count(); ++i) {
        const QString t = combo->itemText(i);
        if (t.size() > largo) {
            largo = int(t.size());
            mas_larga = t;
        }
    }
    const int medida = mide_ancho_texto_combo(combo, mas_larga);
    const InfoCombo info = dime_info_combo(combo);
    const int ancho_lista = std::max(combo->width(), info.lista ? info.lista->minimumWidth() : 0);
    if (medida <= ancho_lista)
        return;
    combo->setProperty("AnchoHorizontal", medida);
    if (auto* vista = qobject_cast<QAbstractItemView*>(info.lista)) {
        vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        vista->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        QScrollBar* b = vista->horizontalScrollBar();
        b->setPageStep(combo->width());
        b->setRange(0, std::max(0, medida - combo->width()));
    }
}

uint32_t convierte_color_sistema(int32_t color)
{
    if (color >= 0)
        return uint32_t(color);
    const int indice = int(uint32_t(color) & 0x7FFFFFFFu) & 0xFF;
    const QPalette p = QApplication::palette();
    QColor c;
    switch (indice) {
    case 1: // desktop
    case 4: // menu
    case 15: // button face
        c = indice == 15 ? p.color(QPalette::Active, QPalette::Button) : p.color(QPalette::Active, QPalette::Window);
        break;
    case 2: // active caption
    case 13: // highlight
        c = p.color(QPalette::Active, QPalette::Highlight);
        break;
    case 3: // inactive caption
        c = p.color(QPalette::Inactive, QPalette::Highlight);
        break;
    case 5: // window
        c = p.color(QPalette::Active, QPalette::Base);
        break;
    case 6: // window frame
    case 21: // 3D dark shadow
        c = p.color(QPalette::Active, QPalette::Shadow);
        break;
    case 7: // menu text
    case 8: // window text
        c = p.color(QPalette::Active, QPalette::WindowText);
        break;
    case 9: // caption text
    case 14: // highlight text
        c = p.color(QPalette::Active, QPalette::HighlightedText);
        break;
    case 12: // application workspace
    case 16: // button shadow
        c = p.color(QPalette::Active, QPalette::Dark);
        break;
    case 17: // grey text
        c = p.color(QPalette::Disabled, QPalette::Text);
        break;
    case 18: // button text
        c = p.color(QPalette::Active, QPalette::ButtonText);
        break;
    case 20: // button highlight
        c = p.color(QPalette::Active, QPalette::Light);
        break;
    case 22: // 3D light
        c = p.color(QPalette::Active, QPalette::Midlight);
        break;
    case 23: // tooltip text
        c = p.color(QPalette::Active, QPalette::ToolTipText);
        break;
    case 24: // tooltip background
        c = p.color(QPalette::Active, QPalette::ToolTipBase);
        break;
    default:
        c = Qt::black; // what the system gives for an index it does not know
        break;
    }
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

void asigna_estilo_pestañas(QWidget* ventana, int32_t estilo) { ventana->setProperty("MyStyle", estilo); }

void asigna_color_pestañas(QWidget* ventana, int32_t color)
{
    ventana->setProperty("MySolidColor", convierte_color_sistema(color));
}

} // namespace vq
